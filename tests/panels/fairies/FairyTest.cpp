// The fairy raising panel: the list it adopts and the fairy it selects, its
// acts and their local refusals, the security password around a paid
// training, the answers of its calls, and the markup of the frame and of the
// overview, feeding and growth pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "panels/fairies/Fairy.h"
#include "support/ShellMouse.h"
#include "tests/panels/fairies/ElfPanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The tests drive the panel the way the game does: act() stands for a click, result() for the
// service's answer and push() for a message nobody asked for, and calls() lists what the panel
// sent. openWith() opens the panel and answers its first list request, after which a test reads
// either the panel's fields or the markup of the element "dyn" through has() and texts(). Calls
// pile up over a whole test and a toast stays until it is cleared, so the looping tests take
// counts beforehand or empty the toast first.
class FairyTest : public PanelFixture<Fairy> {
protected:
    FairyTest() : PanelFixture("fairy") {}

    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal check inside the base SetUp only leaves that function, so without this test the
        // code below would go on with a half-built game.
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 130);
        // A second of the clock past entering; the checks read state and
        // markup, so these frames are not drawn.
        for (int i = 0; i < 4; ++i) stepUndrawn(0.25);
    }
    Fairy& openWith(const json& list, long long activeId = 0) {
        EXPECT_TRUE(game->openSysPanel("fairy"));
        Fairy* p = panel();
        // The fatal ASSERT macros need a function returning void, so a missing panel is reported
        // by throwing, before the reference is formed from a null pointer.
        if (!p) throw std::runtime_error("no fairy raising panel");
        view();
        result("initCharFairy", true, json{{"list", list}, {"activeId", activeId}});
        return *p;
    }
    // The items go in as given, which lets a test add entries with missing fields or of the wrong
    // type.
    void bag(const json& items) {
        game->handleEvent({"qz:inventory", json{{"inventory", {{"items", items}}}}});
        view();
    }
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        // A missing element gives a marker text, so a failed comparison shows that cause instead
        // of crashing on null.
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::vector<std::string> texts(const std::string& selector) {
        std::vector<Rml::Element*> found;
        panel()->document->QuerySelectorAll(found, selector);
        std::vector<std::string> out;
        for (Rml::Element* e : found) out.push_back(e->GetInnerRML());
        return out;
    }
    bool has(const std::string& text) { return dyn().find(text) != std::string::npos; }
};

// The second number falls while the id rises, so the ids run in list order: numbered(3) gives 100,
// 101 and 102 with 50, 49 and 48.
json numbered(int n) {
    json list = json::array();
    for (int i = 0; i < n; ++i) list.push_back(fairy(100 + i, 50 - i, 0, "F"));
    return list;
}

TEST_F(FairyTest, AdoptedListsSelectTheGuardThenTheActiveThenTheFirst) {
    // The guard is the eighth in order: selected, list on page 2.
    json list = numbered(12);
    // Index 7 is id 107. It must win over the "activeId" 103 passed below, and with five fairies a
    // page it lies at page index 7 / 5 = 1, counted from 0.
    list[7]["state"] = 1;
    Fairy& p = openWith(list, 103);
    EXPECT_EQ(calls("initCharFairy").size(), 1u);
    EXPECT_EQ(p.selectedId, 107);
    EXPECT_EQ(p.listPage, 1);
    // Later lists keep the selection while it exists, else take "activeId", else the first.
    result("initCharFairy", true, json{{"list", numbered(12)}, {"activeId", 103}});
    // The selection made from the first list outlives the new one, even though "activeId" names
    // another fairy.
    EXPECT_EQ(p.selectedId, 107);
    json without = numbered(12);
    // Removes id 107, the selected one, so that the choice falls to "activeId".
    without.erase(7);
    result("initCharFairy", true, json{{"list", without}, {"activeId", 103}});
    EXPECT_EQ(p.selectedId, 103);
    // Removes id 103 as well. "activeId" now names a fairy that is not in the list, which leaves
    // the first one, 100.
    without.erase(3);
    // The same reply wrapped in "_result" must be read like the bare one.
    result("initCharFairy", true, json{{"_result", {{"list", without}, {"activeId", 103}}}});
    EXPECT_EQ(p.selectedId, 100);
    // An empty list selects the reply's "activeId"; then no fairy act sends anything.
    result("initCharFairy", true, json{{"list", json::array()}, {"activeId", 9}});
    EXPECT_EQ(p.selectedId, 9);
    // Id 9 is selected but has no record, so each of these acts has to stop before it sends a call
    // or opens a question.
    for (const char* a : {"state", "grow", "feed", "fuse", "learn", "up", "save"}) act(a, "1");
    for (const char* m : {"changeFairyState", "fairyGrowUp", "addFairyExp", "onSkill", "upFairySkill",
                          "fairySkillConfigChange"})
        EXPECT_TRUE(calls(m).empty()) << m;
    EXPECT_FALSE(game->isModalOpen());
    // The pushes that change the fairies ask for them again, open or not.
    act("close");
    EXPECT_FALSE(p.open);
    push("onAddFairy", json::array({{{"name", "Nova"}}}));
    push("onDelFairy", json::array());
    push("onFairyOn", json::array());
    // The total includes the request made on opening. Three pushes bring it from one to three, so
    // a push does not always mean a request of its own.
    EXPECT_EQ(calls("initCharFairy").size(), 3u);
}

TEST_F(FairyTest, PagesSkinsAndSequencePositionsReadTheirIds) {
    Fairy& p = openWith(numbered(6));
    // Six fairies fill two pages, so the second and third step have nowhere to go and the index
    // stays at 1. A large step back stops at 0 in the same way.
    for (int step : {1, 1, 1}) act("page", std::to_string(step));
    EXPECT_EQ(p.listPage, 1);
    act("page", "-5");
    EXPECT_EQ(p.listPage, 0);
    // A shorter list takes the second page away: five fairies fit on one.
    result("initCharFairy", true, json{{"list", numbered(5)}});
    act("page", "1");
    EXPECT_EQ(p.listPage, 0);

    // tid x 10 + operation: 1 asks for the gold first, the others go at once.
    act("skin", "371");
    // 371 is tid 37 with operation 1, and nothing is sent until the question about the price is
    // confirmed.
    EXPECT_NE(modalMessage(*game).find("188 Ouro"), std::string::npos);
    ASSERT_TRUE(clickModal(*game, "go"));
    result("setFairyRes", true, json{{"flag", true}});  // frees the repeat guard and asks for the looks
    act("skin", "370");
    result("setFairyRes", true, json{{"flag", true}});
    act("skin", "372");
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(calls("setFairyRes"), std::vector<json>({json::array({nullptr, 37, 1}), json::array({nullptr, 37, 0}),
                                                      json::array({nullptr, 37, 2})}));
    // One request for the looks per accepted answer: the third call, for 372, has not been
    // answered yet.
    EXPECT_EQ(calls("getFairyResAndList").size(), 2u);

    // row x 10 + position; a skill may stand once in a row.
    act("pickskill", "501");
    // Ids that name no place change nothing, so their rows look at a place already filled: "15"
    // would be position 5 of 0..4 and "30" row 3 of 0..2. "12" is refused because 501 already
    // stands in row 1, clicking "14" again keeps it, and "2" is accepted because row 0 is another
    // row.
    const struct {
        const char* id;
        int row, pos;
        long long expect;
    } slots[] = {{"14", 1, 4, 501}, {"15", 1, 4, 501}, {"30", 1, 4, 501}, {"12", 1, 2, 0}, {"14", 1, 4, 501}, {"2", 0, 2, 501}};
    for (const auto& s : slots) {
        act("slot", s.id);
        EXPECT_EQ(p.skillSlots[s.row][s.pos], s.expect) << s.id;
    }
    // This is still the toast of the refused "12"; the two accepted clicks after it did not
    // replace it.
    EXPECT_EQ(toast(), "A mesma magia nao pode repetir na sequencia.");
    EXPECT_TRUE(p.configChanged);
    act("pickskill", "501");  // unpicked: a click empties the position
    act("slot", "14");
    EXPECT_EQ(p.skillSlots[1][4], 0);
    act("use", "2");
    act("save");
    // All three rows are sent, empty places as 0, with the row chosen by "use" under "select".
    // Only row 0 still holds 501, since row 1 was emptied just above.
    EXPECT_EQ(calls("fairySkillConfigChange").back(),
              json::array({nullptr, 100, {{"0", {0, 0, 501, 0, 0}}, {"1", {0, 0, 0, 0, 0}}, {"2", {0, 0, 0, 0, 0}}, {"select", 2}}}));
    result("fairySkillConfigChange", true, json{{"flag", true}});
    // Once the service has accepted the sequences, the mark for unsaved changes must be gone.
    EXPECT_FALSE(p.configChanged);
}

// Each act names a skill by its place in this list, not by its id. Level 1 needs one book, level 2
// needs three, and level 3 is the top whatever the bag holds.
TEST_F(FairyTest, LevellingASkillCountsTheBooksItsLevelNeeds) {
    json f = fairy(1, 5, 0, "F");
    f["skills"] = json::array({{{"id", 11}, {"level", 1}}, {{"id", 12}, {"level", 2}}, {{"id", 13}, {"level", 3}}, {{"id", 14}}});
    openWith(json::array({f}));
    const struct {
        const char* index;
        int books;  // books in the bag
        const char* said;
        bool asks;
    } cases[] = {
        {"0", 0, "Itens insuficientes: precisa de 1 Livro(s) de treino de herança.", false},
        {"0", 1, "", true},
        {"1", 2, "Itens insuficientes: precisa de 3 Livro(s) de treino de herança.", false},
        {"1", 3, "", true},
        {"2", 9, "A magia ja esta no nivel maximo.", false},
        {"3", 1, "", true},   // no level reads as 1
        {"9", 1, "", true},   // no such skill: level 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " with " + std::to_string(c.books));
        // Having no books must be an empty bag and not a stack of 0, because the panel counts a
        // stack below 1 as one item.
        bag(c.books ? json::array({{{"templateId", kSkillLevelBook}, {"stackNum", c.books}}}) : json::array());
        // A toast would otherwise live on from the case before and break the rows that expect
        // none.
        game->hud->toastText.clear();
        act("up", c.index);
        EXPECT_EQ(toast(), c.said);
        EXPECT_EQ(game->isModalOpen(), c.asks);
        if (c.asks) {
            EXPECT_NE(modalMessage(*game).find("Livro(s) de treino"), std::string::npos);
            ASSERT_TRUE(clickModal(*game, "go"));
            // The place is sent as clicked, even "9", for which the fairy has no skill.
            EXPECT_EQ(calls("upFairySkill").back(), json::array({nullptr, 1, std::atoi(c.index)}));
            // Answering here frees the method for the next case; a call still waiting would hold
            // back the same one.
            result("upFairySkill", true, json{{"flag", true}});
        }
    }
}

TEST_F(FairyTest, FruitButtonsAndTheFeedingPageFeedWhatTheBagHolds) {
    json low = fairy(1, 5, 0, "Baixa");
    low["level"] = 3;
    json top = fairy(2, 4, 0, "Topo");
    top["level"] = 20;
    Fairy& p = openWith(json::array({low, top}));
    // The entries differ on purpose: the type stands under "itemType" or "type", the colour under
    // "color" or "colorCode", one item comes twice, one has no name, and the last entry is not an
    // object and must be skipped.
    bag(json::array({{{"templateId", 3391}, {"stackNum", 0}}, {{"templateId", 3392}, {"stackNum", 2}},
                     {{"templateId", 7001}, {"itemType", 603}, {"name", "Jade"}, {"color", 3}},
                     {{"templateId", 7002}, {"type", 601}, {"colorCode", 1}},
                     {{"templateId", 7001}, {"itemType", 603}}, 5}));
    EXPECT_EQ(p.bagCount(3391), 1);  // a stack below 1 still counts one
    // Two entries without a "stackNum" count one each.
    EXPECT_EQ(p.bagCount(7001), 2);
    // Only types 603 and 601 are listed here, each template once. The repeated 7001 keeps the name
    // and colour of its first entry, and the nameless item gets a name made from its template.
    EXPECT_EQ(p.feedMaterials(), json::parse(R"([{"tpl":7001,"name":"Jade","color":3},{"tpl":7002,"name":"Item 7002","color":1}])"));
    // Fruit 0 is missing; 2 is fed one at a time, as on the feeding page.
    act("feed", "0");
    EXPECT_EQ(toast(), "Itens insuficientes");
    act("feed", "2");
    // The bag holds two of this fruit, yet the amount sent, the third argument, is 1.
    EXPECT_EQ(calls("addFairyExp"), std::vector<json>({json::array({nullptr, 1, 1, 3392})}));
    result("addFairyExp", true, json{{"flag", true}});
    // There is no fruit with index 7, so nothing is sent. The call before was answered first, so a
    // waiting call cannot be what holds this one back.
    act("feed", "7");
    EXPECT_EQ(calls("addFairyExp").size(), 1u);
    act("sel", "2");
    // The same fruit as above, refused this time because the selected fairy is at level 20.
    act("feed", "2");
    EXPECT_EQ(toast(), "elf atingiu o nível mais alto");

    // The feeding page: a mode change drops the pick; a rich material asks first.
    act("sel", "1");
    act("tab", "3");
    act("fpick", "3392");
    act("fmode", "0");
    EXPECT_EQ(p.feedItem, 0);
    act("fuse");
    // With the pick dropped there is nothing to fuse, and the panel says so instead of sending
    // template 0.
    EXPECT_EQ(toast(), "Itens insuficientes");
    act("fpick", "7002");
    act("fuse");
    // Jade's colour is 3 and this item's is 1, so this one goes out without a question.
    EXPECT_EQ(calls("fairyRaise").back(), json::array({nullptr, 1, 1, 7002}));
    result("fairyRaise", true, json{{"flag", true}});
    act("fpick", "7001");
    act("fuse");
    EXPECT_NE(modalMessage(*game).find("qualidade alta"), std::string::npos);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("fairyRaise").back(), json::array({nullptr, 1, 1, 7001}));
    EXPECT_EQ(texts("button.row.sel[data-act=\"fpick\"][data-id=\"7001\"]").size(), 1u);
    EXPECT_TRUE(has("Jade"));
}

// The full path is question, call, a reply that wants the password, a second dialog, the unlock
// call, and only then the same training again. A refused password ends it, whether the refusal is
// an object or a bare false.
TEST_F(FairyTest, APaidTrainingWaitsForTheSecurityPassword) {
    openWith(json::array({fairy(4, 5, 0, "F")}));
    const struct {
        const char* typed;
        json unlockReply;
        bool resent;
    } cases[] = {
        {"1234", json{{"ok", true}}, true},
        {"0000", json{{"ok", false}, {"success", false}}, false},
        {"0000", json(false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlockReply.dump());
        // Calls add up over the cases, so each case compares with the count it started from.
        const std::size_t grows = calls("fairyGrowUp").size();
        act("grow", "2");
        EXPECT_NE(modalMessage(*game).find("200 de ouro"), std::string::npos);
        ASSERT_TRUE(clickModal(*game, "go"));
        ASSERT_EQ(calls("fairyGrowUp").size(), grows + 1);
        EXPECT_EQ(calls("fairyGrowUp").back(), json::array({nullptr, 4, 2}));
        result("fairyGrowUp", true, json{{"needSecurityPassword", true}});
        ASSERT_TRUE(game->isModalOpen());
        // The password goes into the field of the dialog opened by the reply above; it is a
        // different dialog from the one that asked about the gold.
        setValueById(game->characterState->modalDoc, "m-in", c.typed);
        ASSERT_TRUE(clickModal(*game, "go"));
        EXPECT_EQ(calls("unlockMoney").back(), json::array({nullptr, c.typed}));
        game->hud->toastText.clear();
        result("unlockMoney", true, c.unlockReply);
        // A right password makes two trainings in this case, the first try and its repeat. A wrong
        // one leaves only the first.
        EXPECT_EQ(calls("fairyGrowUp").size(), grows + (c.resent ? 2 : 1));
        if (c.resent) EXPECT_EQ(calls("fairyGrowUp").back(), json::array({nullptr, 4, 2}));
        else EXPECT_EQ(toast(), "Senha de seguranca incorreta.");
        // Ends the training with a normal answer, so that the next case can send the method again.
        result("fairyGrowUp", true, json{{"flag", true}, {"gexpGained", 5}});
    }
    // An unlock this panel did not ask for changes nothing.
    const std::size_t grows = calls("fairyGrowUp").size();
    game->hud->toastText.clear();
    result("unlockMoney", false, json(false));
    // Another toast may well appear for a failed call, so only this panel's password text is ruled
    // out.
    EXPECT_NE(toast(), "Senha de seguranca incorreta.");
    EXPECT_EQ(calls("fairyGrowUp").size(), grows);
}

TEST_F(FairyTest, RepliesMergeRecordsAndSayWhatTheirMethodShows) {
    json f = fairy(1, 5, 0, "Luz");
    f["level"] = 3;
    Fairy& p = openWith(json::array({f}));
    // The rows share one fairy and build on each other. The first full record has exp 130 and a
    // gain of 30, so the stored value before it was 100. The next record repeats the exp with
    // level 4 instead of 3, and the level message takes the place of the gain. When both crits are
    // present the big one is named.
    const struct {
        const char* method;
        json reply;
        const char* said;
    } cases[] = {
        {"changeFairyState", json{{"flag", true}, {"message", "Guardando"}}, ""},
        {"addFairyExp", json{{"flag", true}, {"message", "Comeu"}}, "Comeu"},
        {"addFairyExp", json{{"flag", false}}, "O servidor recusou."},
        {"addFairyExp", json{{"flag", false}, {"message", "Cheio"}}, "Cheio"},
        {"onSkill", json("x"), "O servidor enviou dados inválidos."},
        {"addFairyExp", json::array(), "O servidor enviou dados inválidos."},
        {"addFairyExp", json{{"id", 1}, {"name", "Luz"}, {"exp", 130}, {"level", 3}}, "Luz obter 30 experiência"},
        {"addFairyExp", json{{"id", 1}, {"name", "Luz"}, {"exp", 130}, {"level", 4}}, "Luz level to 4 level!"},
        {"fairyGrowUp", json{{"flag", true}, {"smallCrits", 1}}, "small crit, desta vez para obter dez vezes o ponto de crescimento"},
        {"fairyGrowUp", json{{"flag", true}, {"smallCrits", 1}, {"bigCrits", 1}}, "Great crit, elf level +1"},
        {"notOurs", json{{"message", "Outro"}}, ""},
    };
    for (const auto& c : cases) {
        game->hud->toastText.clear();
        result(c.method, true, c.reply);
        EXPECT_EQ(toast(), c.said) << c.method << " " << c.reply.dump();
    }
    // The last reply to one of the panel's own methods had no message, so the stored one is empty
    // again, and the text of "notOurs" was not taken.
    EXPECT_EQ(p.message, "");
    // The records with id 1 were merged into the existing fairy and not added beside it.
    EXPECT_EQ(p.fairies.size(), 1u);
    EXPECT_EQ(p.fairies[0]["level"], 4);
    // A record not in the list is appended; the looks reply leaves the fairies alone.
    result("onSkill", true, json{{"id", 2}, {"name", "Nova"}});
    ASSERT_EQ(p.fairies.size(), 2u);
    EXPECT_EQ(p.fairies[1]["name"], "Nova");
    // This reply also has a "list" key, but the method decides where it goes: into the looks, with
    // the fairies left as they were.
    result("getFairyResAndList", true, json{{"list", {{{"tid", 7}}}}, {"activateGold", 250}});
    EXPECT_EQ(p.looks.size(), 1u);
    EXPECT_EQ(p.activateGold, 250);
    EXPECT_EQ(p.fairies.size(), 2u);
    // The foot shows the last reply's message.
    result("onSkill", true, json{{"flag", true}, {"message", "Aprendeu <tudo>"}});
    EXPECT_TRUE(has("Aprendeu &lt;tudo&gt;"));
}

TEST_F(FairyTest, TheFrameShowsTabsListPagerAndEscapedNames) {
    Fairy& p = openWith(json::array());
    EXPECT_TRUE(has("Elfo guardiao"));
    EXPECT_TRUE(has("Voce ainda nao tem um elfo."));
    // All six tabs are there even without a fairy, and the class "off" marks the page being shown.
    EXPECT_EQ(texts("button[data-act=\"tab\"]"),
              std::vector<std::string>({"Elfo", "Alimentar", "Crescendo", "Aprender", "Competências", "Vestir"}));
    EXPECT_EQ(texts("button.off[data-act=\"tab\"]"), std::vector<std::string>({"Elfo"}));
    // An empty list has no pager at all, while a single page does have one.
    EXPECT_TRUE(texts("button[data-act=\"page\"]").empty());

    json list = numbered(11);
    list[0]["name"] = "A<b>&";
    // Qualities outside 0..4 are held to the nearest end: 7 takes the colour of 4 and -2 that of
    // 0. The names in the list have colours of their own, since qualityColour(4) is #fa5a05 and
    // not the #ffa83c expected here.
    list[0]["quality"] = 7;
    list[1]["quality"] = -2;
    result("initCharFairy", true, json{{"list", list}});
    EXPECT_TRUE(has("A&lt;b&gt;&amp;"));
    EXPECT_TRUE(has("color:#ffa83c; text-align:left; font-weight: bold;\">A&lt;b"));
    EXPECT_TRUE(has("color:#e8e8e8"));
    EXPECT_TRUE(has(">1/3<"));
    for (int i = 0; i < 3; ++i) act("page", "1");
    EXPECT_TRUE(has(">3/3<"));
    // Eleven fairies make pages of 5, 5 and 1, so the last page has a single row.
    EXPECT_EQ(texts("button.row").size(), 1u);
    // A tab's id is not its place in the row: 4 is "Crescendo", which stands third.
    act("tab", "4");
    EXPECT_EQ(texts("button.off[data-act=\"tab\"]"), std::vector<std::string>({"Crescendo"}));
    // A selection outside the list: list and pager, no page, no message line.
    result("onSkill", true, json{{"flag", true}, {"message", "Pronto"}});
    act("sel", "999");
    EXPECT_TRUE(has(">3/3<"));
    EXPECT_FALSE(has("nível de crescimento"));
    EXPECT_FALSE(has("Pronto"));
    EXPECT_EQ(p.selectedId, 999);
}

// The pager's arrows are drawn enabled, and the one with no page to turn to
// carries the disabled mark: both on the list's only page; after the mouse
// turns to the second page the marks change ends.
TEST_F(FairyTest, PagerArrowsWithNoPageToTurnToAreMarkedInert) {
    Fairy& p = openWith(numbered(3));
    ASSERT_TRUE(mapDrawn()) << "the loading screen lies over the window until the map is ready";
    // Looks the arrow up afresh after a redraw and a frame, because an element found earlier may
    // have been replaced.
    const auto arrow = [&](const char* id) {
        view();
        frame(0);
        return p.document->QuerySelector(std::string("[data-act=\"page\"][data-id=\"") + id + "\"]");
    };
    const auto inert = [&](const char* id) {
        Rml::Element* e = arrow(id);
        EXPECT_NE(e, nullptr) << id;
        // The null check is repeated because EXPECT_NE reports a missing arrow but does not stop
        // the function.
        return e && e->HasAttribute("disabled");
    };
    EXPECT_TRUE(inert("-1")) << "the only page";
    EXPECT_TRUE(inert("1")) << "the only page";
    // The inert state is the attribute "disabled" and not the class "off", so a test for the class
    // alone would miss it.
    EXPECT_TRUE(texts("button.off[data-act=\"page\"]").empty()) << "drawn enabled";
    result("initCharFairy", true, json{{"list", numbered(6)}});
    EXPECT_TRUE(inert("-1"));
    EXPECT_FALSE(inert("1")) << "a second page";
    // This click goes through the shell's mouse handling, unlike act(), so it also shows that the
    // unmarked arrow can be reached with the pointer.
    ASSERT_TRUE(shellClickElement(ui, *game, arrow("1")));
    view();
    EXPECT_EQ(p.listPage, 1);
    EXPECT_TRUE(has(">2/2<"));
    EXPECT_FALSE(inert("-1"));
    EXPECT_TRUE(inert("1")) << "the last page";
}

TEST_F(FairyTest, OverviewAndGrowthPagesShowTheFairysNumbers) {
    json f = fairy(1, 5, 2, "Brisa");
    f.update({{"expWithin", 12345}, {"expSpan", 100000}, {"steG", 1.25}, {"staG", 2}, {"ste", 100}, {"doh", 3750},
              {"colorEffect", 20}, {"growBonus", 0.5}, {"growLevel", 7}, {"growWithin", 250}, {"growSpan", 1000}});
    openWith(json::array({f}));
    bag(json::array({{{"templateId", 3391}, {"stackNum", 4}}}));
    // Numbers are grouped with dots, as in 12.345, while growth values are cut to one decimal
    // place: 1.25 shows as 1.3 and 2 stays 2.
    EXPECT_TRUE(has("experiência 12.345/100.000"));
    EXPECT_TRUE(has(">1.3<span"));
    EXPECT_TRUE(has(">2<span"));
    EXPECT_TRUE(has(">+0.5</span>"));
    EXPECT_TRUE(has(">guardião<"));
    // Only the fruit the bag holds can be fed from its button.
    EXPECT_EQ(texts("button.off[data-act=\"feed\"]").size(), 2u);
    EXPECT_EQ(texts("button[data-act=\"feed\"][data-id=\"1\"]"), std::vector<std::string>({"Fruto meio<br/>x4"}));
    act("detail");
    // The result is 20 x 38 / 75 = 10.13, shown without decimals.
    EXPECT_TRUE(has(">+ 10<"));  // 100 x 20 x (1 - 37/75) / 100
    act("tab", "4");
    EXPECT_TRUE(has("nível de crescimento:7"));
    EXPECT_TRUE(has(">1.4</span>"));
    EXPECT_TRUE(has(">1.6</span>"));
    // The bar is 248dp wide when full, and 250 of 1,000 is a quarter of it: 62.
    EXPECT_TRUE(has("width:62.00dp"));
    EXPECT_TRUE(has("250 / 1.000"));
    // A training's gain rises for two seconds, rebuilt every frame, then goes.
    result("fairyGrowUp", true, json{{"flag", true}, {"gexpGained", 35}});
    EXPECT_TRUE(has(">+35<"));
    EXPECT_TRUE(has("top:112.00dp"));
    frame(1.0);
    view();
    EXPECT_TRUE(has(">+35<"));
    // After one second the gain is still shown but has left its starting height.
    EXPECT_FALSE(has("top:112.00dp; width:100.00dp"));
    // Brings the time to 2.5 seconds, past the two for which the gain is shown.
    frame(1.5);
    view();
    EXPECT_FALSE(has(">+35<"));
}

TEST_F(FairyTest, TheLooksPagePagesTheLooksWithOneButtonByState) {
    json guard = fairy(7, 40, 2, "Lua", 1);
    Fairy& p = openWith(json::array({guard}));
    act("sel", "7");
    act("tab", "2");
    // Turning to this tab is what asks for the looks, and until they arrive the page must draw
    // without them.
    EXPECT_EQ(calls("getFairyResAndList"), std::vector<json>({json::array({nullptr})}));
    EXPECT_TRUE(has(">Elfo Vestir<")) << dyn();
    EXPECT_TRUE(has(">1/1<")) << "no looks: one page";
    EXPECT_TRUE(has("class=\"bt off\" data-act=\"spage\" data-id=\"-1\""));
    EXPECT_TRUE(has("class=\"bt off\" data-act=\"spage\" data-id=\"1\""));
    // "unlocked" and "showing" come both as booleans and as 0 or 1, and are missing from the third
    // look. Either form must be read, and a missing flag counts as not set.
    json looks = json::array({{{"tid", 5}, {"name", "Brisa"}, {"unlocked", true}, {"showing", 0}},
                              {{"tid", 6}, {"name", "Chama"}, {"unlocked", 1}, {"showing", true}},
                              {{"tid", 8}, {"name", "Gelo"}}});
    // With the three above this makes thirteen looks, so the pages hold 6, 6 and 1.
    for (int i = 0; i < 10; ++i) looks.push_back({{"tid", 20 + i}, {"name", "L" + std::to_string(i)}});
    result("getFairyResAndList", true, json{{"list", looks}});
    view();
    EXPECT_TRUE(has(">1/3<")) << "thirteen looks, six a page\n" << dyn();
    const auto skinButton = [&](const char* id) {
        Rml::Element* b = panel()->document->QuerySelector(std::string("[data-act=skin][data-id=\"") + id + "\"]");
        return b ? b->GetInnerRML() : std::string("<none>");
    };
    // The last digit of the id is the operation the button will ask for: 50 shows look 5, 62 hides
    // look 6 and 81 unlocks look 8.
    EXPECT_EQ(skinButton("50"), "Mostrar") << "unlocked (a boolean), not shown (0): tid x 10";
    EXPECT_EQ(skinButton("62"), "Ocultar");
    EXPECT_EQ(skinButton("81"), "Ativar");
    EXPECT_TRUE(has("class=\"row sel\"")) << "the shown look's row is marked";
    act("spage", "5");
    view();
    EXPECT_EQ(p.looksPage, 2) << "held to the last page";
    const std::vector<std::string> lastPage = texts("[data-act=skin]");
    // The last page has a single look, and as it has no "unlocked" its button offers to activate
    // it.
    EXPECT_EQ(std::count(lastPage.begin(), lastPage.end(), std::string("Ativar")), 1);

    // At rest: the title asks for guard and every look button is off.
    json rest = guard;
    // The same fairy with only its state changed, so the state alone must switch the page.
    rest["state"] = 0;
    result("initCharFairy", true, json{{"list", json::array({rest})}, {"activeId", 0}});
    view();
    EXPECT_TRUE(has(">Ponha o elfo em guarda para vestir<")) << dyn();
    std::vector<Rml::Element*> buttons;
    panel()->document->QuerySelectorAll(buttons, "[data-act=skin]");
    // Without this the loop below would pass on a page that has no buttons.
    ASSERT_FALSE(buttons.empty());
    for (Rml::Element* b : buttons) EXPECT_TRUE(b->IsClassSet("off"));
}

TEST_F(FairyTest, TheSkillPagesListSkillsSpellsSequencesAndBooks) {
    json f = fairy(7, 40, 2, "Lua", 1);
    json skills = json::array();
    // Nine skills: the first seven are of kind 1 and the last two of kind 2, and only the first is
    // at its top level of 3.
    for (int i = 0; i < 9; ++i)
        skills.push_back({{"id", 900 + i}, {"kind", i < 7 ? 1 : 2}, {"level", i == 0 ? 3 : 1}, {"maxLevel", 3},
                          {"name", i == 1 ? "Raio" : "Magia " + std::to_string(i)}});
    f["skills"] = skills;
    Fairy& p = openWith(json::array({f}));
    act("sel", "7");
    act("tab", "5");
    EXPECT_TRUE(has(">Magia 0  Nv 3<")) << dyn();
    Rml::Element* top = panel()->document->QuerySelector("[data-act=up][data-id=\"0\"]");
    ASSERT_NE(top, nullptr) << dyn();
    EXPECT_TRUE(top->IsClassSet("off")) << "level 3 is the top";
    Rml::Element* next = panel()->document->QuerySelector("[data-act=up][data-id=\"1\"]");
    ASSERT_NE(next, nullptr);
    // No bag was sent, yet the button is on: on this page it depends on the level alone, and the
    // books are counted when it is clicked.
    EXPECT_FALSE(next->IsClassSet("off"));
    EXPECT_TRUE(has(">máximo<"));
    EXPECT_TRUE(has(">Sem itens de habilidade do elfo na bolsa.<"));
    act("stab", "2");
    view();
    EXPECT_TRUE(has(">Magia 8  Nv 1<")) << "page 3 holds the ninth skill";
    std::vector<std::string> shown = texts(".tx");
    // A page has four places, so the ninth skill leaves three of them empty.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string("vazio")), 3);
    // A page beyond the last skill is still drawn, with all four places empty.
    act("stab", "4");
    view();
    shown = texts(".tx");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string("vazio")), 4);

    act("tab", "1");
    view();
    EXPECT_TRUE(has(">1/3<")) << "seven spells, three a page\n" << dyn();
    EXPECT_TRUE(has("Talentos: 2<")) << "talents are counted, not listed";
    EXPECT_FALSE(has("Magia 7  Nv")) << dyn();
    // The pick is made by skill id, while the click on a place uses row x 10 + position.
    act("pickskill", "901");
    act("slot", "0");  // "Raio" into row 0, place 0
    view();
    EXPECT_TRUE(has(">Raio<")) << "a four-letter name without an icon shows whole\n" << dyn();
    // The star marks sequences that have been changed and not yet saved.
    EXPECT_TRUE(has(">Salvar *<"));
    act("pickskill", "902");
    act("slot", "1");
    view();
    // "Magia 2" becomes "Magi"; "Raio" is exactly four bytes long and so loses nothing.
    EXPECT_TRUE(has(">Magi<")) << "a longer name is cut after four bytes";
    (void)p;
}

}  // namespace
}  // namespace qz::test
