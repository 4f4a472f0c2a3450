// The quest detail card built from quest records: the whole card of a bare
// quest, titles and tags, requirement lines and their groups, NPC links named
// through the world-map table, money and experience, the six reward slots
// with choice mode and the item-tip table, and the NPC portrait. Data texts
// are escaped; the card parses as a document.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "quests/record/MarkupPen.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Three no-break spaces open every requirement line.
const std::string kIndent = "\xC2\xA0\xC2\xA0\xC2\xA0";

// Fixture for tests that build a card through the game object and then check it in two ways: as
// text, cut up by body() and requirementLines(), or as a parsed document, queried through all().
// The tip table and the loaded documents live in the fixture, so they carry over from one card()
// call to the next within a test, but not between tests.
class QuestDetailTest : public GameTest {
protected:
    // card() and sendMapNames() dereference game, so makeGame() has to run here, before any test
    // body.
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }

    // The defaults describe a card that cannot be picked from, with no selection and its origin at
    // 0, 0. The call passes the tips member itself, so a test can seed the table beforehand and
    // read what the card wrote afterwards; entries stay until the test clears them.
    std::string card(const json& quest, bool pickable = false, std::int64_t selected = -1, float ox = 0,
                     float oy = 0) {
        return game->questDetailMarkup(quest, ox, oy, pickable, selected, tips);
    }
    // The scroll area's inner markup.
    static std::string body(const std::string& markup) {
        // The marker stops inside the style attribute, so the next "> closes the opening tag and
        // the content starts two characters later.
        const std::string open = "<div id=\"qinfo\" class=\"scroll\" style=\"";
        const auto start = markup.find(open);
        if (start == std::string::npos) return {};
        const auto content = markup.find("\">", start) + 2;
        // The content ends where the money bar begins, and that bar is found by its coordinates at
        // origin 0, 0. A card built with another ox or oy moves the bar to other numbers, so
        // body() returns an empty string for it.
        const auto end = markup.find("</div><div class=\"area\" style=\"left:75.0dp; top:224.0dp;", content);
        return end == std::string::npos ? std::string() : markup.substr(content, end - content);
    }
    // The requirement lines between the heading and the gap that follows them.
    static std::string requirementLines(const std::string& markup) {
        const std::string b = body(markup);
        const std::string head = "<div>Requisitos da Missão:</div>";
        const auto start = b.find(head);
        // No heading gives an empty string, the same result as a heading with nothing under it. A
        // test that needs to tell the two apart must search body() for the heading itself.
        if (start == std::string::npos) return {};
        const auto from = start + head.size();
        // The cut keeps the whole div of each line, so order and wrapping are compared too. It
        // stops at the first blank-line div after the heading, which leaves the description out.
        return b.substr(from, b.find("<div><br/></div>", from) - from);
    }
    // The card inside a document, as the windows that show it hold it.
    Rml::ElementDocument* parse(const std::string& markup) {
        // The card is a run of sibling elements without a root, so it needs the rml and body
        // wrapper to load. The result is stored even when loading fails and returns null; callers
        // assert on it before use.
        Rml::ElementDocument* doc = ui.context()->LoadDocumentFromMemory("<rml><body>" + markup + "</body></rml>");
        loaded.push_back(doc);
        return doc;
    }
    // Tests index the result and expect entry i to be the i-th match from the start of the card,
    // as when picks[i] must carry the id 1000 + i.
    static std::vector<Rml::Element*> all(Rml::ElementDocument* doc, const std::string& selector) {
        std::vector<Rml::Element*> out;
        doc->QuerySelectorAll(out, selector);
        return out;
    }
    // Feeds the map table in as a game event instead of setting it directly. It must come before
    // card(), because the names are looked up while the markup is built.
    void sendMapNames(const json& destinations) {
        game->handleEvent({"qz:mapnames", json{{"worldMap", {{"destinations", destinations}}}}});
    }
    void TearDown() override {
        // The documents belong to the UI context, so they are unloaded before the base class tears
        // down. Null entries left by a failed load are skipped.
        for (Rml::ElementDocument* doc : loaded)
            if (doc) ui.context()->UnloadDocument(doc);
        GameTest::TearDown();
    }

    // Item-tip table, keyed by the slot number as text: "0" is the first reward slot. The value is
    // the reward's own record.
    std::map<std::string, json> tips;
    // Every document parse() loaded, null ones included, kept so that TearDown can unload them.
    std::vector<Rml::ElementDocument*> loaded;
};

// Builds the expected markup of one text box. The shadow comes last in the style, and one space
// joins box and rest. The text goes in as given, so a caller must pass it already escaped.
std::string tx(const std::string& box, const std::string& rest, const std::string& text) {
    return "<div class=\"tx\" style=\"" + box + " " + rest + " font-effect: shadow(1dp 1dp #000000);\">" + text +
           "</div>";
}

TEST_F(QuestDetailTest, ABareQuestHasLabelsZeroRowsSilverIconAndSixEmptySlots) {
    // The comparison is exact, so attribute order, the one-decimal dp format and the order of the
    // boxes all count. The six slots start at 71, 111, 150, 190, 229 and 269: the steps alternate
    // between 40 and 39, so that the last slot ends at 269 + 34 = 303, the same right edge as the
    // panel (70 + 233) and both bars (75 + 228).
    const std::string expected =
        "<div class=\"side\" style=\"left:0.0dp; top:2.0dp; width:65.0dp; height:28.0dp;\">Detalhe<br/>da Missão</div>" +
        tx("left:0.0dp; top:223.0dp; width:65.0dp; height:18.0dp;",
           "line-height:18.0dp; font-size:11.0dp; color:#ffe9a6; text-align:center;", "Dinheiro") +
        tx("left:0.0dp; top:246.0dp; width:65.0dp; height:18.0dp;",
           "line-height:18.0dp; font-size:11.0dp; color:#ffe9a6; text-align:center;", "Exp") +
        tx("left:0.0dp; top:277.0dp; width:65.0dp; height:18.0dp;",
           "line-height:18.0dp; font-size:11.0dp; color:#ffe9a6; text-align:center;", "Item") +
        "<div class=\"area\" style=\"left:70.0dp; top:0.0dp; width:233.0dp; height:215.0dp;\"></div>"
        "<div id=\"qinfo\" class=\"scroll\" style=\"left:78.0dp; top:8.0dp; width:219.0dp; height:201.0dp;\">"
        "<div style=\"font-size:12dp; line-height:16dp; font-weight:bold; margin-bottom:6dp;\">"
        "<span style=\"color:#4ea8ff;\"></span><span style=\"color:#FFFFFF;\">[Missão #5]</span></div>"
        "<div></div><div><br/></div>"
        "<div style=\"color:#ff4040;\">Aceitar ao usar itens especiais</div></div>"
        "<div class=\"area\" style=\"left:75.0dp; top:224.0dp; width:228.0dp; height:18.0dp;\"></div>"
        "<div class=\"area\" style=\"left:75.0dp; top:246.0dp; width:228.0dp; height:18.0dp;\"></div>"
        "<img class=\"piece\" src=\"web/npc-hub-sym-prata.png\" style=\"left:81.0dp; top:227.0dp; width:10.0dp; "
        "height:12.0dp;\"/>" +
        tx("left:96.0dp; top:224.0dp; width:200.0dp; height:18.0dp;",
           "line-height:18.0dp; font-size:11.0dp; color:#ffe28a; text-align:left;", "0") +
        tx("left:79.0dp; top:246.0dp; width:24.0dp; height:18.0dp;",
           "line-height:18.0dp; font-size:11.0dp; color:#9ad8ff; text-align:left;", "EXP") +
        tx("left:105.0dp; top:246.0dp; width:190.0dp; height:18.0dp;",
           "line-height:18.0dp; font-size:11.0dp; color:#ffe28a; text-align:left;", "0") +
        "<div class=\"slot\" style=\"left:71.0dp; top:270.0dp; width:34.0dp; height:34.0dp;\"></div>"
        "<div class=\"slot\" style=\"left:111.0dp; top:270.0dp; width:34.0dp; height:34.0dp;\"></div>"
        "<div class=\"slot\" style=\"left:150.0dp; top:270.0dp; width:34.0dp; height:34.0dp;\"></div>"
        "<div class=\"slot\" style=\"left:190.0dp; top:270.0dp; width:34.0dp; height:34.0dp;\"></div>"
        "<div class=\"slot\" style=\"left:229.0dp; top:270.0dp; width:34.0dp; height:34.0dp;\"></div>"
        "<div class=\"slot\" style=\"left:269.0dp; top:270.0dp; width:34.0dp; height:34.0dp;\"></div>";
    EXPECT_EQ(card(json{{"qid", 5}}), expected);
    // An empty slot has no data-tip and must leave no entry in the table either.
    EXPECT_TRUE(tips.empty());

    // Each caller's origin moves every box; anything that is not an object is a bare quest too.
    const std::string moved = card(json::array({1, 2}), false, -1, 181, 55);
    // The origin is added to each box's own position: the side label goes from 0, 2 to 0 + 181, 2
    // + 55 = 181, 57, and the last slot from 269, 270 to 450, 325.
    EXPECT_NE(moved.find("<div class=\"side\" style=\"left:181.0dp; top:57.0dp;"), std::string::npos);
    EXPECT_NE(moved.find("<div class=\"slot\" style=\"left:450.0dp; top:325.0dp;"), std::string::npos);
    // An array has no id to read, so the fallback title keeps its number sign with nothing after
    // it.
    EXPECT_NE(moved.find("[Missão #]"), std::string::npos);
    Rml::ElementDocument* doc = parse(moved);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(all(doc, ".slot").size(), 6u);
    EXPECT_NE(doc->GetElementById("qinfo"), nullptr);
}

TEST_F(QuestDetailTest, TitleTagAndColourFollowTheRecord) {
    struct Case {
        const char* record;
        const char* titleLine;
    };
    // An empty name falls back to the quest id, and a qid of 0 still wins over questId 9 because
    // it is present. Type 6 reads [diário] only when lm is 1 and id is above 2766: 2766 itself
    // stays [atividade], and so does 2767 with lm 0. Colour 12 is clamped to the last table entry
    // and -3 to the first. Numbers sent as text, such as "12" and "4", count as numbers.
    const Case cases[] = {
        {R"({"questId": 57, "name": ""})", "<span style=\"color:#4ea8ff;\"></span><span style=\"color:#FFFFFF;\">[Missão #57]</span>"},
        {R"({"qid": 0, "questId": 9})", "<span style=\"color:#4ea8ff;\"></span><span style=\"color:#FFFFFF;\">[Missão #0]</span>"},
        {R"({"qid": 1, "type": 6, "lm": 1, "id": 2766, "name": "Caça"})", "<span style=\"color:#4ea8ff;\">[atividade]</span><span style=\"color:#FFFFFF;\">[Caça]</span>"},
        {R"({"qid": 1, "type": 6, "lm": 1, "id": 2767, "name": "Caça"})", "<span style=\"color:#4ea8ff;\">[diário]</span><span style=\"color:#FFFFFF;\">[Caça]</span>"},
        {R"({"qid": 1, "type": 6, "lm": 0, "id": 2767, "name": "Caça"})", "<span style=\"color:#4ea8ff;\">[atividade]</span><span style=\"color:#FFFFFF;\">[Caça]</span>"},
        {R"({"qid": 1, "type": 2, "color": 12, "name": "Rei"})", "<span style=\"color:#4ea8ff;\">[linha principal]</span><span style=\"color:#FFAE17;\">[Rei]</span>"},
        {R"({"qid": 1, "type": 5, "color": -3, "name": "Troca"})", "<span style=\"color:#4ea8ff;\"></span><span style=\"color:#FFFFFF;\">[Troca]</span>"},
        {R"({"qid": 1, "type": "12", "color": "4", "name": "<b>A & B</b>"})", "<span style=\"color:#4ea8ff;\">[Aventura]</span><span style=\"color:#FA5B05;\">[&lt;b&gt;A &amp; B&lt;/b&gt;]</span>"},
    };
    for (const Case& c : cases) {
        const std::string b = body(card(json::parse(c.record)));
        // Position 0 is required, not just a match, so nothing may come before the title line in
        // the scroll area.
        EXPECT_EQ(b.find(std::string("<div style=\"font-size:12dp; line-height:16dp; font-weight:bold; "
                                     "margin-bottom:6dp;\">") + c.titleLine + "</div>"),
                  0u)
            << c.record << "\n" << b;
    }
}

TEST_F(QuestDetailTest, TimeAndDescriptionLines) {
    struct Case {
        const char* record;
        const char* afterTitle;  // the body after the title line, up to the first NPC line or note
    };
    // 3661 seconds is 1 hour, 1 minute and 1 second, while 90000 is past a full day and shows 1dia
    // with the remaining 3600 seconds dropped. Zero or negative time gives no time line. The
    // description is used only when info is empty, so "A" hides "B". posInfo follows after a line
    // break, and that break stays even when there is no text before it.
    const Case cases[] = {
        {R"({"lastTime": 3661, "info": "Vá"})",
         "<div id=\"qtime\" style=\"color:#ff0000;\">Vence em: 1hora1minuto1segundo</div><div>Vá</div><div><br/></div>"},
        {R"({"lastTime": 0, "info": "", "description": "Só a descrição"})", "<div>Só a descrição</div><div><br/></div>"},
        {R"({"lastTime": -4, "info": "A", "description": "B", "posInfo": "Perto <da> ponte"})",
         "<div>A<br/>Perto &lt;da&gt; ponte</div><div><br/></div>"},
        {R"({"lastTime": 90000, "posInfo": "Cais"})",
         "<div id=\"qtime\" style=\"color:#ff0000;\">Vence em:1dia</div><div><br/>Cais</div><div><br/></div>"},
    };
    for (const Case& c : cases) {
        json quest = json::parse(c.record);
        quest["type"] = 3;  // no note after the text
        const std::string b = body(card(quest));
        // 13 is the length of the closing span and div tags searched for. The first span of the
        // title is followed by another span, so the first match is the end of the title line.
        const auto titleEnd = b.find("</span></div>") + 13;
        EXPECT_EQ(b.substr(titleEnd), c.afterTitle) << c.record;
    }
}

TEST_F(QuestDetailTest, RequirementLinesByKindInGroupOrder) {
    // The keys run a to h while the kinds are mixed, so the output shows the grouping: kind 1,
    // then 3, then 2, then the rest, with key order kept inside a group. Entry e is not an object
    // and is skipped. Entry d has no name and is called after its itemId; g has neither and takes
    // its key.
    const json quest = json::parse(R"({"qid": 3, "type": 3, "needGold": 2.5, "requirementProgress": {
        "a": {"kind": 2, "name": "Lobo【Floresta】", "color": 3, "type": 12, "itemId": 501, "c": 5, "n": 5},
        "b": {"kind": 9, "name": "Carta & selo", "c": 0, "n": 1},
        "c": {"kind": 3, "name": "Fada", "color": 2, "type": 12, "itemId": 77, "c": 1, "n": 3},
        "d": {"kind": 1, "itemId": 88, "color": 1, "c": 3, "n": 10},
        "e": "not an entry",
        "f": {"kind": 2, "name": "Urso", "type": 12, "itemId": 0, "c": 5, "n": 0},
        "g": {"kind": 1, "color": 12, "c": 1.5, "n": 2},
        "h": {"kind": 3, "name": "<Slime>", "color": 7, "c": 0, "n": 1}
    }})");
    // Lobo loses the bracketed place from its name and is drawn red although its colour is 3. Its
    // 5 of 5 reads (Completa), but Urso's 5 of 0 stays a count, since a target of zero is never
    // complete. Urso also has itemId 0, so its name is no link. Fada's colour 2 adds [Azul], while
    // colour 7 on <Slime> has no quality name to add.
    const std::string expected =
        // group A: kind 1
        "<div>" + kIndent + "<span style=\"color:#00FF00;\">Alvo 88</span> (3/10)</div>" +
        "<div>" + kIndent + "<span style=\"color:#FFAE17;\">g</span> (1.5/2)</div>" +
        // group B: kind 3, quality only for colours 1 to 4
        "<div>" + kIndent + "Capturar <span class=\"link\" data-act=\"mob\" data-id=\"77\" style=\"color:#0066FF; "
        "text-decoration:underline;\">Fada</span><span style=\"color:#FFCC00;\">[Azul]</span> (1/3)"
        "[É preciso mudar para o mesmo nome]</div>" +
        "<div>" + kIndent + "Capturar <span style=\"color:#33CCAA;\">&lt;Slime&gt;</span> (0/1)"
        "[É preciso mudar para o mesmo nome]</div>" +
        // group C: kind 2 in red, done or counted
        "<div>" + kIndent + "Perseguir e matar <span class=\"link\" data-act=\"mob\" data-id=\"501\" "
        "style=\"color:#FF0000; text-decoration:underline;\">Lobo</span>(Completa)</div>" +
        "<div>" + kIndent + "Perseguir e matar <span style=\"color:#FF0000;\">Urso</span> (5/0)</div>" +
        // group D: other kinds, then the gold asked for
        "<div>" + kIndent + "Carta &amp; selo (0/1)</div>" + "<div>" + kIndent + "2.5 ouros</div>";
    EXPECT_EQ(requirementLines(card(quest)), expected);
}

TEST_F(QuestDetailTest, RequirementObjectFallsBackToTheRawData) {
    struct Case {
        const char* record;
        const char* lines;  // empty: no requirement heading at all
    };
    // The raw data under d.d is read only when requirementProgress is empty or not an object. Once
    // it has an entry it is used alone: Osso appears and Pena does not, so the two sources are not
    // merged. Missing counts read as 0/0. A name that is nothing but a bracketed place is empty
    // after the cut, so the line falls back to the target's id, here Alvo 4.
    const Case cases[] = {
        {R"({"requirementProgress": {}, "d": {"d": {"x": {"kind": 1, "name": "Pena", "c": 1, "n": 2}}}})",
         "<span style=\"color:#FFFFFF;\">Pena</span> (1/2)"},
        {R"({"requirementProgress": [1], "d": {"d": {"x": {"kind": 1, "name": "Pena", "c": 1, "n": 2}}}})",
         "<span style=\"color:#FFFFFF;\">Pena</span> (1/2)"},
        {R"({"requirementProgress": {"y": {"kind": 1, "name": "Osso", "c": 0, "n": 1}},
             "d": {"d": {"x": {"kind": 1, "name": "Pena"}}}})",
         "<span style=\"color:#FFFFFF;\">Osso</span> (0/1)"},
        {R"({"d": {"d": [1, 2]}})", ""},
        {R"({"d": "x"})", ""},
        {R"({"requirementProgress": {"x": 5}})", ""},
        {R"({"requirementProgress": {"k7": {"kind": 4}}})", "k7 (0/0)"},
        {R"({"needGold": 0, "requirementProgress": {"z": {"kind": 2, "name": "【Só lugar】", "itemId": 4, "type": 12, "c": 0, "n": 2}}})",
         "Perseguir e matar <span class=\"link\" data-act=\"mob\" data-id=\"4\" style=\"color:#FF0000; "
         "text-decoration:underline;\">Alvo 4</span> (0/2)"},
    };
    for (const Case& c : cases) {
        const std::string markup = card(json::parse(c.record));
        const std::string lines = requirementLines(markup);
        // requirementLines() would also return an empty string for a heading with no lines, so
        // these cases search the body for the heading itself.
        if (*c.lines == 0) {
            EXPECT_EQ(body(markup).find("Requisitos da Missão"), std::string::npos) << c.record;
        } else {
            EXPECT_EQ(lines, "<div>" + kIndent + c.lines + "</div>") << c.record;
        }
    }
}

TEST_F(QuestDetailTest, NpcLinksNameTheirMapsFromTheWorldMapTable) {
    // Map 13 is in the table with an empty name and map 99 is not in it at all. Both must leave
    // the NPC line without a map name or a trailing space.
    sendMapNames(json::array({json{{"mapId", 12}, {"name", "Vila <Alta>"}, {"level", 5}},
                              json{{"mapId", 13}, {"name", ""}, {"level", 1}}}));
    struct Case {
        const char* record;
        const char* npcLines;  // the body's end after the description gap
    };
    // The red note stands in for a missing start NPC: type 2 with startNpc 0 shows it, and types
    // 3, 7, 9 and 11 stay blank. An NPC without a name still gets its link, with empty brackets.
    // The map id "12.7" is read as a number and cut to 12, so it finds Vila <Alta>, whose name is
    // escaped on the way out.
    const Case cases[] = {
        {R"({"type": 2, "startNpc": 40, "startNpcName": "Ana & Bia", "startNpcMap": 12,
             "finishNpc": 41, "finishNpcName": "Rui", "finishNpcMap": 99})",
         "<div>Aceitar Missões do NPC:<span class=\"link\" data-act=\"walk\" data-id=\"start\">[Ana &amp; Bia]</span>"
         " Vila &lt;Alta&gt;</div>"
         "<div>Missões Completas do NPC:<span class=\"link\" data-act=\"walk\" data-id=\"finish\">[Rui]</span></div>"},
        {R"({"type": 9, "finishNpc": 41, "finishNpcName": "Rui", "finishNpcMap": 13})",
         "<div>Missões Completas do NPC:<span class=\"link\" data-act=\"walk\" data-id=\"finish\">[Rui]</span></div>"},
        {R"({"type": 2, "startNpc": 0})", "<div style=\"color:#ff4040;\">Aceitar ao usar itens especiais</div>"},
        {R"({"type": 3})", ""},
        {R"({"type": 7})", ""},
        {R"({"type": 9})", ""},
        {R"({"type": 11})", ""},
        {R"({"type": 12, "startNpc": "40", "startNpcMap": "12.7"})",
         "<div>Aceitar Missões do NPC:<span class=\"link\" data-act=\"walk\" data-id=\"start\">[]</span>"
         " Vila &lt;Alta&gt;</div>"},
    };
    for (const Case& c : cases) {
        const std::string b = body(card(json::parse(c.record)));
        const std::string gap = "<div></div><div><br/></div>";
        const auto at = b.find(gap);
        // The test has to stop here when the gap is missing, because npos plus the gap's length
        // wraps round to a small offset and substr would compare unrelated text.
        ASSERT_NE(at, std::string::npos) << c.record;
        EXPECT_EQ(b.substr(at + gap.size()), c.npcLines) << c.record;
    }
}

TEST_F(QuestDetailTest, MoneyAndExperienceTakeTheFirstNonZeroKey) {
    struct Case {
        const char* record;
        const char* icon;
        const char* money;
        const char* exp;
    };
    // Zero means absent and the search goes on: rewardGold 0 gives way to rewardGoldBind 150, and
    // exp 1200.5 is reached after two zeros. A negative value ends the search and is shown as 0,
    // so -5 hides the 10 in rewardMoney. A currency that is not text gets the silver icon. The
    // icons differ in size but share the centre line of the money bar: 227.5 + 11 / 2 = 227 + 12 /
    // 2 = 233 = 224 + 18 / 2.
    const Case cases[] = {
        {R"({"rewardGold": 0, "rewardGoldBind": 150, "rewardMoney": 9, "rewardCurrency": "goldBind",
             "rewardExp": 0, "expSkill": 0, "exp": 1200.5, "xp": 7})",
         "src=\"web/npc-quest-coin-gold.png\" style=\"left:80.0dp; top:227.5dp; width:11.0dp; height:11.0dp;\"",
         "150", "1200.5"},
        {R"({"moneyNum": 40, "rewardCurrency": "gold", "xp": "30"})",
         "src=\"web/npc-hub-sym-ouro.png\" style=\"left:82.0dp; top:227.5dp; width:8.0dp; height:11.0dp;\"", "40",
         "30"},
        {R"({"rewardGold": -5, "rewardMoney": 10, "rewardCurrency": "silver", "rewardExp": -1, "xp": 9})",
         "src=\"web/npc-hub-sym-prata.png\" style=\"left:81.0dp; top:227.0dp; width:10.0dp; height:12.0dp;\"", "0",
         "0"},
        {R"({"rewardGold": 12, "rewardCurrency": 5})",
         "src=\"web/npc-hub-sym-prata.png\" style=\"left:81.0dp; top:227.0dp; width:10.0dp; height:12.0dp;\"", "12",
         "0"},
    };
    for (const Case& c : cases) {
        const std::string markup = card(json::parse(c.record));
        EXPECT_NE(markup.find(std::string("<img class=\"piece\" ") + c.icon + "/>"), std::string::npos) << c.record;
        // Money and experience boxes share the same style ending, so each is recognised by what
        // follows it: the EXP label at left 79 comes right after the money.
        EXPECT_NE(markup.find(std::string("text-align:left; font-effect: shadow(1dp 1dp #000000);\">") + c.money +
                              "</div>" + "<div class=\"tx\" style=\"left:79.0dp;"),
                  std::string::npos)
            << c.record;
        // The experience box is the last one before the reward slots.
        EXPECT_NE(markup.find(std::string("text-align:left; font-effect: shadow(1dp 1dp #000000);\">") + c.exp +
                              "</div><div class=\"slot"),
                  std::string::npos)
            << c.record;
    }
}

// Makes n plain rewards with ids from 1000 upwards and no picture or amount, so their slots have
// no inner markup and slot i can be told by the id 1000 + i.
json rewardItems(int n) {
    json items = json::array();
    for (int i = 0; i < n; ++i) items.push_back(json{{"itemId", 1000 + i}, {"name", "Item " + std::to_string(i)}});
    return items;
}

TEST_F(QuestDetailTest, SevenRewardsFillSixSlotsAndTheTipTable) {
    // Key "9" lies outside the six slots and must survive, while the stale "0" must be
    // overwritten. The card updates its own keys in the caller's table and does not clear it.
    tips["9"] = json{{"keep", true}};
    tips["0"] = json{{"old", true}};
    json items = rewardItems(7);
    // The three insertions run in rising order, so each index already counts the ones before it.
    // The list ends up as 1000, the zero ids, 42, Só nome, then 1001 to 1006.
    items.insert(items.begin() + 1, json{{"itemId", 0}, {"id", 0}});     // names no item: skipped
    items.insert(items.begin() + 2, json(42));                           // not an object: skipped
    items.insert(items.begin() + 3, json{{"name", "Só nome"}, {"num", 3}});  // a name is enough
    const std::string markup = card(json{{"qid", 1}, {"rewardItems", items}});
    Rml::ElementDocument* doc = parse(markup);
    ASSERT_NE(doc, nullptr);
    const std::vector<Rml::Element*> slots = all(doc, ".slot");
    ASSERT_EQ(slots.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(slots[i]->GetAttribute("data-tip"), std::to_string(i));
        // This card is not pickable, so its slots carry tips but no click action.
        EXPECT_FALSE(slots[i]->HasAttribute("data-act"));
    }
    ASSERT_EQ(tips.size(), 7u);  // "0" to "5" and the caller's own "9"
    // Skipped entries use up no slot, so slot numbers and list positions drift apart: slot 1 holds
    // items[3], slot 2 items[4] and slot 5 items[7], which is id 1004. The rewards 1005 and 1006
    // find no slot and get no tip.
    EXPECT_EQ(tips["0"], items[0]);
    EXPECT_EQ(tips["1"], items[3]);
    EXPECT_EQ(tips["2"], items[4]);
    EXPECT_EQ(tips["5"], items[7]);
    EXPECT_EQ(tips["9"], json({{"keep", true}}));
    EXPECT_EQ(tips.count("6"), 0u);
    EXPECT_NE(markup.find("<div class=\"qt\">3</div>"), std::string::npos);
}

TEST_F(QuestDetailTest, ChoiceModeNeedsTheDialogAFinishableQuestAndTwoItems) {
    struct Case {
        const char* label;
        bool pickable;
        int state;
        int at;
        int items;
        std::int64_t selected;
        int picks;
        int selectedSlot;  // -1: none
    };
    // Each of the last four cases breaks one condition and keeps the rest, so choice mode needs
    // all of them: a pickable card, a finishable state, at equal to 2 and at least two items.
    // Those cases also pass 1000, the id of the first reward, to show that a selection is not
    // marked outside choice mode.
    const Case cases[] = {
        {"dialog, state 104, at 2, two items", true, 104, 2, 2, -1, 2, -1},
        {"short state 3 counts as finishable", true, 3, 2, 3, 1001, 3, 1},
        {"selection that matches no item", true, 104, 2, 2, 5555, 2, -1},
        {"one item only", true, 104, 2, 1, 1000, 0, -1},
        {"still running", true, 103, 2, 2, 1000, 0, -1},
        {"quest tip", false, 104, 2, 2, 1000, 0, -1},
        {"not a choice quest", true, 104, 1, 2, 1000, 0, -1},
    };
    for (const Case& c : cases) {
        tips.clear();
        const std::string markup =
            card(json{{"state", c.state}, {"at", c.at}, {"rewardItems", rewardItems(c.items)}}, c.pickable, c.selected);
        Rml::ElementDocument* doc = parse(markup);
        ASSERT_NE(doc, nullptr) << c.label;
        const std::vector<Rml::Element*> picks = all(doc, "[data-act=\"pick\"]");
        ASSERT_EQ(static_cast<int>(picks.size()), c.picks) << c.label;
        // A pick sends the reward's id, not its slot number; the slot number is in data-tip.
        for (int i = 0; i < c.picks; ++i) EXPECT_EQ(picks[i]->GetAttribute("data-id"), std::to_string(1000 + i));
        const std::vector<Rml::Element*> sel = all(doc, ".sel");
        if (c.selectedSlot < 0) {
            EXPECT_TRUE(sel.empty()) << c.label;
        } else {
            ASSERT_EQ(sel.size(), 1u) << c.label;
            // The selection is matched by reward id: 1001 is the second reward, so slot 1 is
            // marked.
            EXPECT_EQ(sel[0]->GetAttribute("data-tip"), std::to_string(c.selectedSlot)) << c.label;
        }
    }
    // The exact slot markup in choice mode.
    tips.clear();
    const std::string markup =
        card(json{{"state", 104}, {"at", 2}, {"rewardItems", rewardItems(2)}}, true, 1001);
    EXPECT_NE(markup.find("<div class=\"slot sel\" data-tip=\"1\" data-act=\"pick\" data-id=\"1001\" "
                          "style=\"left:111.0dp; top:270.0dp; width:34.0dp; height:34.0dp;\"></div>"),
              std::string::npos);
}

TEST_F(QuestDetailTest, RewardIdsPicturesAndAmounts) {
    struct Case {
        json item;
        const char* id;
        const char* inner;  // the slot's content
    };
    // awardId is preferred, then itemId, then id; 0 and a negative awardId are passed over, but a
    // lone id of -4 is kept as it is. iconUrl wins over iconPath. An amount of 1 gets no badge,
    // 1.5 does, and num "4" wins over count 3. An iconHue of 2 adds #cf=h2000 to the picture path,
    // and a quote in the path is escaped because it sits inside an attribute.
    const Case cases[] = {
        {json{{"awardId", 7}, {"itemId", 8}, {"id", 9}, {"iconUrl", "http://x/a.png"}, {"iconPath", "img/b.png"}},
         "7", "<img src=\"http://x/a.png\"/>"},
        {json{{"awardId", 0}, {"itemId", 8}, {"id", 9}, {"iconPath", "img/b.png"}, {"num", 1}}, "8",
         "<img src=\"img/b.png\"/>"},
        {json{{"awardId", -1}, {"itemId", 0}, {"id", 9}, {"iconCode", "img/c.png"}, {"count", 2}}, "9",
         "<img src=\"img/c.png\"/><div class=\"qt\">2</div>"},
        {json{{"id", -4}, {"name", "Negativo"}, {"quantity", 1.5}, {"num", 1}}, "-4", "<div class=\"qt\">1.5</div>"},
        {json{{"itemId", 5}, {"iconUrl", "img/h.png"}, {"iconHue", 2}}, "5", "<img src=\"img/h.png#cf=h2000\"/>"},
        {json{{"itemId", "12"}, {"iconUrl", "img/q\".png"}, {"num", "4"}, {"count", 3}}, "12",
         "<img src=\"img/q&quot;.png\"/><div class=\"qt\">4</div>"},
    };
    for (const Case& c : cases) {
        tips.clear();
        // The second reward is there only to reach the two items choice mode needs; without it the
        // slot would have no data-id to check.
        const json items = json::array({c.item, json{{"itemId", 1}}});
        const std::string markup = card(json{{"state", 3}, {"at", 2}, {"rewardItems", items}}, true, -1);
        const std::string open = std::string("<div class=\"slot\" data-tip=\"0\" data-act=\"pick\" data-id=\"") +
                                 c.id + "\" style=\"left:71.0dp; top:270.0dp; width:34.0dp; height:34.0dp;\">";
        EXPECT_NE(markup.find(open + c.inner + "</div>"), std::string::npos) << c.item.dump() << "\n" << markup;
    }
}

TEST_F(QuestDetailTest, PortraitShowsTheSceneNpcsIconOrItsInitial) {
    std::string out;
    // The origin keeps pointers to these two locals, so they must outlive the portrait. A box
    // drawn at 5, 6 lands at 10 + 5 = 15 and 20 + 6 = 26.
    float ox = 10, oy = 20;
    const MarkupOrigin origin{&ox, &oy};
    // The portrait and its pen hold the same output pointer, so their markup lands in one string
    // in drawing order, and clearing out between draws is enough to reuse both.
    const NpcPortrait portrait{&out, &origin, game.get(), MarkupPen{&out, &origin}, "Ç"};

    // No NPC clicked, or one not in the scene: the initial at 0.45 of the box.
    portrait.draw(5, 6, 50);
    EXPECT_EQ(out,
              "<div class=\"area\" style=\"left:15.0dp; top:26.0dp; width:50.0dp; height:50.0dp;\"></div>"
              "<div class=\"tx\" style=\"left:15.0dp; top:26.0dp; width:50.0dp; height:50.0dp; line-height:50.0dp; "
              "font-size:22.5dp; color:#ffe28a; text-align:center; font-effect: shadow(1dp 1dp #000000);\">Ç</div>");

    // An NPC of the scene without an icon keeps the initial.
    game->handleEvent({"onNpcOn", json::array({json{{"nid", 4242}, {"name", "Sem ícone"}, {"x", 10}, {"y", 10}}})});
    // The NPC has to be in the scene before the click, since the portrait looks for the clicked
    // NPC there.
    game->clickNpc(4242);
    out.clear();
    portrait.draw(5, 6, 50);
    EXPECT_NE(out.find("font-size:22.5dp;"), std::string::npos);
    EXPECT_EQ(out.find("<img"), std::string::npos);

    // With its icon: the picture inside the frame, one dp in from each side.
    game->handleEvent({"onNpcOn", json::array({json{{"nid", 4243}, {"name", "Com ícone"}, {"iconCode", "img/npc&1.png"},
                                                    {"x", 10}, {"y", 10}}})});
    // The second click replaces the first, and the same portrait object picks up the new NPC on
    // its next draw.
    game->clickNpc(4243);
    out.clear();
    portrait.draw(5, 6, 50);
    // The picture starts at 15 + 1 = 16 and 26 + 1 = 27 and measures 50 - 2 = 48 each way. It
    // replaces the initial, so there is no text box, and the & in its path is escaped.
    EXPECT_EQ(out,
              "<div class=\"area\" style=\"left:15.0dp; top:26.0dp; width:50.0dp; height:50.0dp;\"></div>"
              "<img class=\"piece\" src=\"img/npc&amp;1.png\" style=\"left:16.0dp; top:27.0dp; width:48.0dp; "
              "height:48.0dp;\"/>");
}

}  // namespace
}  // namespace qz::test
