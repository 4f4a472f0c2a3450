// The update kit: the four keys and their systems, the typed numbers, the
// action payloads, the drag that pans the canvas (and swallows the click
// that ends it), the states kept and the messages of the action results,
// and the view's log, balances, crane slots, diary calendar and style cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/vip/UpdateKitPanel.h"
#include "rml/Rml.h"
#include "support/ScrollBarPixels.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The default state mixes good values with ones the view must handle: a fractional negative
// balance, a number and an empty text among the slots, one slot more than the four shown, and an
// empty log. Tests that look for "1.234.567" rely on this gold.
json kitState() {
    return {{"player", {{"gold", 1234567}, {"goldPaper", -2.5}, {"points", 40}}},
            {"crane", {{"slots", json::array({"Urso", 7, "", "Gato", "Quinto"})}, {"drawCostCoins", 4}}},
            {"activity", json::array()}};
}

// Key is both the window opened and the type's only difference, so each alias below is a suite of
// its own. PanelFixture supplies the game, the recorded calls and the replies.
template <const char* Key>
class KitFixture : public PanelFixture<UpdateKit> {
protected:
    KitFixture() : PanelFixture(Key) {}
    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // enterMap would run on a game that failed to start.
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 40);
    }
    // Opens the window and answers its state request with the given state, so a test starts from
    // drawn markup. It returns a reference, and gtest's ASSERT macros need a void function, hence
    // EXPECT here. A test that needs another state passes it whole, since nothing is merged with
    // kitState.
    UpdateKit& open(const json& state = kitState()) {
        EXPECT_TRUE(game->openSysPanel(Key));
        view();
        result("getUpdateSystemsState", true, state);
        return *panel();
    }
    // The callers use the result without a null check, so the id must exist in the document.
    Rml::Element* element(const char* id) { return panel()->document->GetElementById(id); }
    std::string dyn() { return element("dyn")->GetInnerRML(); }
    // Typing into one of the document's inputs, as its change event reports it.
    void type(const char* id, const char* text) {
        element(id)->DispatchEvent("change", {{"value", std::string(text)}});
    }
    static bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
};

// Named arrays rather than literals, because a template argument of pointer type needs an object
// with static storage. The key is not always the system's name: "daily-diary" opens the system
// "daily".
constexpr char kCrane[] = "crane";
constexpr char kDaily[] = "daily-diary";
constexpr char kStyle[] = "style-star";
using CraneKitTest = KitFixture<kCrane>;
using DiaryKitTest = KitFixture<kDaily>;
using StyleKitTest = KitFixture<kStyle>;

TEST_F(CraneKitTest, TypedNumbersAreHeldToTheirRanges) {
    UpdateKit& p = open();
    EXPECT_EQ(p.system, "crane");
    struct Case {
        const char* crane;
        int times;
        const char* gold;
        int amount;
    };
    // Pulls are held to 1..10 and gold to 10..2147483647. Text that does not start with a number
    // falls to the minimum ("abc" gives 1, "x500" gives 10), a leading space is skipped (" 7"
    // gives 7), and a number too large for an int ends at the upper limit instead of wrapping.
    const Case cases[] = {{"0", 1, "5", 10},          {"-3", 1, "10", 10},       {"abc", 1, "11", 11},
                          {"25", 10, "500", 500},     {" 7", 7, "x500", 10},     {"10", 10, "-500", 10},
                          {"99999999999999999999", 10, "99999999999999999999", 2147483647}};
    for (const Case& c : cases) {
        type("in-crane", c.crane);
        type("in-gold", c.gold);
        EXPECT_EQ(p.craneTimes, c.times) << c.crane;
        EXPECT_EQ(p.goldAmount, c.amount) << c.gold;
    }
    // These two values must come back in the payloads below, 4 as times and 75 as gold. The
    // purchases keep an amount of 1 whatever is typed.
    type("in-crane", "4");
    type("in-gold", "75");
    // Each payload is null, the action's name and an object of arguments, which is empty for the
    // claim but still present. A number after the colon of an id becomes entryId, so
    // "style.vote:812" sends 812. Style and diary actions go out from the crane's window too.
    const std::vector<std::pair<const char*, json>> sent = {
        {"crane.buy.gold", json::array({nullptr, "crane.buy", {{"amount", 1}, {"currency", "gold"}}})},
        {"crane.buy.points", json::array({nullptr, "crane.buy", {{"amount", 1}, {"currency", "points"}}})},
        {"crane.pull", json::array({nullptr, "crane.pull", {{"times", 4}}})},
        {"goldPaper.exchange", json::array({nullptr, "goldPaper.exchange", {{"gold", 75}}})},
        {"style.vote:812", json::array({nullptr, "style.vote", {{"entryId", 812}}})},
        {"daily.claim", json::array({nullptr, "daily.claim", json::object()})},
    };
    for (const auto& [id, args] : sent) {
        act("do", id);
        EXPECT_EQ(calls("runUpdateSystemAction").back(), args) << id;
        result("runUpdateSystemAction", true, json{{"ok", true}});  // the answer frees the next call
    }
    // "refresh" is a read: two quick clicks send two requests.
    const std::size_t before = calls("getUpdateSystemsState").size();
    act("refresh");
    act("refresh");
    EXPECT_EQ(calls("getUpdateSystemsState").size(), before + 2);
}

TEST_F(CraneKitTest, ADragPansTheCanvasAndSwallowsItsClick) {
    UpdateKit& p = open();
    // Kept to compare at the end: a pan should only move the "inner" element, so this child must
    // still be the same object after all the steps.
    Rml::Element* first = element("dyn")->GetFirstChild();
    struct Step {
        float fromX, fromY, toX, toY;
        float scrollX, scrollY;
        bool clickActs;
    };
    // The steps share one pan, so their order matters. Movement counts as the sum of both axes: 3
    // + 2 = 5 stays a click, 4 + 3 = 7 is a drag. Each drag subtracts its movement from the pan
    // and clamps it: from (0, 3), moving by (-300, -200) gives (300, 203), held at (263.5, 196.8).
    // The last step then gives 263.5 - 50 = 213.5, while 206.8 is held at 196.8 again.
    const Step steps[] = {
        {200, 100, 203, 98, 0, 0, true},          // 5 dp: still a click
        {200, 100, 204, 97, 0, 3, false},         // 7 dp: a drag (no pan left of 0)
        {300, 200, 0, 0, 263.5f, 196.8f, false},  // held at the canvas's right and bottom
        {10, 10, 300, 200, 263.5f, 196.8f, true}, // above the drag area: no pan
        {100, 250, 150, 240, 213.5f, 196.8f, false},
    };
    for (const Step& s : steps) {
        // The three calls are press, move and release. The click is sent after the release, as a
        // real one would arrive, so the panel must remember that the gesture was a drag.
        p.pointer(0, s.fromX, s.fromY);
        p.pointer(1, s.toX, s.toY);
        p.pointer(2, s.toX, s.toY);
        EXPECT_FLOAT_EQ(p.scrollX, s.scrollX) << s.toX;
        EXPECT_FLOAT_EQ(p.scrollY, s.scrollY) << s.toY;
        // The canvas moves against the pan, so its offset is the negated scroll. stof reads the
        // leading number and ignores a unit after it.
        EXPECT_FLOAT_EQ(std::stof(element("inner")->GetProperty("left")), -s.scrollX) << s.toX;
        EXPECT_FLOAT_EQ(std::stof(element("inner")->GetProperty("top")), -s.scrollY) << s.toY;
        const std::size_t before = calls("runUpdateSystemAction").size();
        act("do", "crane.pull");
        EXPECT_EQ(calls("runUpdateSystemAction").size(), before + (s.clickActs ? 1 : 0)) << s.toX;
        // Only a click that acted has a call waiting, and its answer frees the next one. Without
        // it a later step could find no new call for the wrong reason.
        if (s.clickActs) result("runUpdateSystemAction", true, json{{"ok", true}});
    }
    EXPECT_EQ(element("dyn")->GetFirstChild(), first) << "panning rebuilt the markup";
    // After a drag "close" still acts; a new state keeps the pan.
    result("getUpdateSystemsState", true, kitState());
    EXPECT_FLOAT_EQ(std::stof(element("inner")->GetProperty("left")), -213.5f);
    act("close");
    EXPECT_FALSE(p.open);
    // The window was closed with a pan of 213.5, so a zero here can only come from the reset on
    // opening.
    ASSERT_TRUE(game->openSysPanel(kCrane));
    view();
    EXPECT_EQ(p.scrollX, 0.0f) << "an opening starts at the origin";
}

TEST_F(DiaryKitTest, TheDiaryPansFurtherDown) {
    UpdateKit& p = open({{"daily", json::object()}});
    EXPECT_EQ(p.system, "daily");
    p.pointer(0, 200, 250);
    p.pointer(1, 200, -400);
    // The drag is 650 upwards, far past the end, so this reads the diary's own lower limit, 271.5
    // against the crane's 196.8.
    EXPECT_FLOAT_EQ(p.scrollY, 271.5f);
}

TEST_F(CraneKitTest, StatesAreKeptOnlyWithTheirKeysAndResultsSpeak) {
    open();
    ASSERT_TRUE(has(dyn(), "1.234.567")) << dyn();
    // None of these may replace the state on show: an empty object, a log alone, a plain text that
    // equals a key's name, an array, a style wrapped in "state", and an error. Each is tried both
    // as a reply and as a push, since both routes must apply the same check.
    for (const json& bad : {json::object(), json{{"activity", json::array()}}, json("player"), json::array(),
                            json{{"state", {{"style", json::object()}}}}, json{{"error", "x"}}}) {
        result("getUpdateSystemsState", true, bad);
        push("onUpdateSystemsState", json::array({bad}));
        EXPECT_TRUE(has(dyn(), "1.234.567")) << bad.dump();
    }
    // The state itself would be acceptable here, so only the failed flag can be what rejects it.
    // Action results differ: below, a failed call's state is still taken.
    result("getUpdateSystemsState", false, {{"player", {{"gold", 1}}}});
    EXPECT_TRUE(has(dyn(), "1.234.567")) << "a failed read changes nothing";
    push("onUpdateSystemsState", json::array({{{"player", {{"gold", 55}}}}}));
    EXPECT_TRUE(has(dyn(), ">55<")) << dyn();
    struct Case {
        bool ok;
        json reply;
        const char* toast;
        const char* shown;
    };
    // The cases run in order on one panel, so the 67 of the third and fourth is what the second
    // left. A refusal still applies the state it carries, "message" goes before "error", and a
    // default text covers a reply with neither. Only a boolean false refuses: the text "false"
    // counts as success. The state may sit in "state", in "_result" or at the top level, and an
    // empty crane falls back to a cost of 1.
    const Case cases[] = {
        {true, {{"state", {{"player", {{"gold", 66}}}}}}, "Sistema atualizado.", ">66<"},
        {true, {{"ok", false}, {"error", "Sem moedas."}, {"state", {{"player", {{"gold", 67}}}}}}, "Sem moedas.", ">67<"},
        {true, {{"ok", false}, {"message", "Recusado."}, {"error", "x"}}, "Recusado.", ">67<"},
        {true, {{"ok", false}}, "Sistema recusou a acao.", ">67<"},
        {true, {{"ok", "false"}, {"_result", {{"player", {{"gold", 68}}}}}}, "Sistema atualizado.", ">68<"},
        {false, {{"player", {{"gold", 69}}}}, "Sistema recusou a acao.", ">69<"},
        {true, {{"_result", {{"message", "Feito!"}, {"crane", json::object()}}}}, "Feito!", "-1<"},
    };
    for (const Case& c : cases) {
        // Cleared so that the text compared below comes from this reply and not from the case
        // before.
        game->hud->toastText.clear();
        result("runUpdateSystemAction", c.ok, c.reply);
        EXPECT_EQ(toast(), c.toast) << c.reply.dump();
        EXPECT_TRUE(has(dyn(), c.shown)) << c.reply.dump() << "\n" << dyn();
    }
}

TEST_F(CraneKitTest, TheLogBalancesAndSlotsReadWithDefaults) {
    open();
    std::string text = dyn();
    EXPECT_TRUE(has(text, "[Sistema] --:-- sistema: aguardando acao")) << text;
    // The gold paper of -2.5 is shown rounded to -3, and the balance the state lacks reads 0.
    EXPECT_TRUE(has(text, ">1.234.567<") && has(text, ">-3<") && has(text, ">40<") && has(text, ">0<")) << text;
    EXPECT_TRUE(has(text, ">Urso<") && has(text, ">Gato<") && !has(text, ">Quinto<")) << text;
    EXPECT_TRUE(has(text, ">-4<")) << "the draw cost";
    // A number and an empty text in the slots show "-": two of the four.
    std::size_t dashes = 0;
    // The search includes the end of the slot's style, so a "-" elsewhere in the markup is not
    // counted. Starting again one past the last hit keeps the loop from finding the same one
    // forever.
    for (std::size_t at = text.find("color:#bffcff; text-align:center;\">-<"); at != std::string::npos;
         at = text.find("color:#bffcff; text-align:center;\">-<", at + 1))
        ++dashes;
    EXPECT_EQ(dashes, 2u);
    // Both inputs are in the document all the time, and the open system decides which one is
    // displayed.
    EXPECT_EQ(element("in-crane")->GetProperty("display"), "block");
    EXPECT_EQ(element("in-gold")->GetProperty("display"), "none");

    json activity = json::array();
    // Ten entries, t0 to t9, the last with an empty system that must read as "sistema". The log
    // keeps seven, newest first, so t9 leads, t3 closes it and t2 is gone.
    for (int i = 0; i < 10; ++i) activity.push_back({{"at", "10:0" + std::to_string(i)}, {"system", i == 9 ? "" : "crane"}, {"text", "t" + std::to_string(i)}});
    result("getUpdateSystemsState", true, {{"crane", {{"drawCostCoins", 0}}}, {"activity", activity}});
    text = dyn();
    EXPECT_TRUE(has(text, ">-1<")) << "a draw cost of 0 shows 1";
    const std::size_t newest = text.find("[Sistema] 10:09 sistema: t9"), oldest = text.find("[Sistema] 10:03 crane: t3");
    // Both positions must be real before they are compared: npos is the largest value, so a
    // missing oldest line would pass the order check.
    ASSERT_NE(newest, std::string::npos) << text;
    ASSERT_NE(oldest, std::string::npos) << text;
    EXPECT_LT(newest, oldest);
    EXPECT_FALSE(has(text, ": t2<")) << "only the last seven";
}

TEST(UpdateKitCalendar, TheFirstWeekdayOfAMonth) {
    struct Case {
        int year, month, weekday;
    };
    // Weekdays count from Sunday as 0: 1 February 2024 was a Thursday, so 4. Month 0 gives the
    // answer for January, a Monday in 2024, rather than for the December before.
    const Case cases[] = {{2024, 2, 4}, {2026, 12, 2}, {2023, 1, 0}, {2025, 6, 0}, {2024, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(ukitFirstWeekday(c.year, c.month), c.weekday) << c.year << "-" << c.month;
}

TEST_F(DiaryKitTest, TheCalendarMarksClaimedDays) {
    // February 2024 starts in column 4, so day d lies in cell d + 3: day 1 in cell 4 and day 29 in
    // cell 32. The claimed values mix booleans and numbers to show that both kinds are read by
    // truth.
    open({{"daily",
           {{"today", "2024-02-10"},
            {"daysInMonth", 29},
            {"claimedDays", {{"2024-02-01", true}, {"2024-02-02", 0}, {"2024-02-03", false}, {"2024-02-04", 2}}},
            {"claimedToday", 0}}},
          {"player", {{"critChance", 12}}}});
    const std::string text = dyn();
    // The frame and the day number drawn in cell i (empty when none).
    auto piece = [&](int i, const char* opening) {
        // Rebuilds the box of a cell from the grid's origin and steps, seven cells to a row: cell
        // 32 is column 4 of row 4, at x = 223 and y = 262.6. The style must match the panel's text
        // exactly, so a change to the grid there has to be repeated here.
        const float x = 94 + 32.25f * static_cast<float>(i % 7), y = 138.2f + 31.1f * static_cast<float>(i / 7);
        const std::size_t at = text.find(opening + ukitBoxStyle(x, y, 27.8f, 26.6f));
        return at == std::string::npos ? std::string() : text.substr(at, text.find("</div>", at) - at);
    };
    auto frame = [&](int i) { return piece(i, "<div style=\""); };
    auto day = [&](int i) { return piece(i, "<div class=\"tx\" style=\""); };
    EXPECT_TRUE(has(frame(4), "#f2a136")) << frame(4);
    EXPECT_TRUE(has(day(4), "color:#ffffff; text-align:center;\">1")) << day(4);
    EXPECT_TRUE(has(frame(5), "#11b8b2") && has(day(5), "color:#062f3a; text-align:center;\">2")) << "0 leaves it unclaimed";
    EXPECT_TRUE(has(frame(6), "#11b8b2")) << "false leaves it unclaimed";
    EXPECT_TRUE(has(frame(7), "#f2a136")) << "2 claims it";
    EXPECT_TRUE(has(day(32), ">29")) << day(32);
    // Cells 0 and 3 come before the 1st, 33 and 41 after the 29th. They keep an unclaimed frame
    // but get no number.
    for (int i : {0, 3, 33, 41}) {
        EXPECT_TRUE(has(frame(i), "#11b8b2")) << i;
        EXPECT_EQ(day(i), "") << i;
    }
    EXPECT_TRUE(has(text, "{Diario}"));
    EXPECT_TRUE(has(text, "Chance de Crit: 12%"));
    EXPECT_TRUE(has(text, "data-id=\"daily.claim\""));
    // The claim is offered through its data-id, so once today is claimed the id must be gone from
    // the markup, not merely covered by the dark layer.
    result("getUpdateSystemsState", true, {{"daily", {{"claimedToday", 1}}}});
    EXPECT_FALSE(has(dyn(), "data-id=\"daily.claim\"")) << "a claimed day dims both claim buttons";
    EXPECT_TRUE(has(dyn(), "background-color:#00000073"));
}

TEST_F(StyleKitTest, StyleCardsVoteByTheirId) {
    open({{"player", json::object()}, {"style", {{"entries", json::array()}}}});
    EXPECT_TRUE(has(dyn(), "Ranking de estilo ainda sem participantes."));
    // The second entry lacks a name, a role and votes, and its id is text, which reads as 0. That
    // is why a button for "style.vote:0" is expected below.
    result("getUpdateSystemsState", true,
           {{"player", json::object()},
            {"style",
             {{"entries", json::array({{{"id", 12}, {"name", "Lia"}, {"role", "Maga"}, {"votes", 1500}},
                                       {{"id", "x"}, {"server", "Mundo 2"}}})}}}});
    const std::string text = dyn();
    // Each card's lines in order, the defaults for what the entry lacks.
    EXPECT_TRUE(has(text, ">Servidor: Mundo Vila Vedev<br/>Nome: Lia<br/>Classe: Maga<br/>")) << text;
    EXPECT_TRUE(has(text, ">Servidor: Mundo 2<br/>Nome: Personagem<br/>Classe: Classe<br/>")) << text;
    EXPECT_TRUE(has(text, "data-id=\"style.vote:12\"") && has(text, "data-id=\"style.vote:0\"")) << text;
    EXPECT_TRUE(has(text, ">Votos: 1.500<") && has(text, ">Votos: 0<")) << "the count fits the card";
    EXPECT_FALSE(has(text, "sem participantes"));
    act("do", "style.vote:12");
    EXPECT_EQ(calls("runUpdateSystemAction").back(), json::array({nullptr, "style.vote", {{"entryId", 12}}}));
}

// Laid out and drawn: every line of a style card shows whole inside its card,
// the default server's name on two lines; a name too long for two lines is
// cut with "..." rather than by the card's edge.
TEST_F(StyleKitTest, StyleCardLinesShowWholeInsideTheirCards) {
    const std::string longName(60, 'W');
    open({{"player", json::object()},
          {"style", {{"entries", json::array({{{"id", 12}, {"role", "Guerreira"}, {"votes", 1234567}},
                                              {{"id", 13}, {"name", longName}, {"server", "Mundo 2"}}})}}}});
    // The checks below read boxes and drawn texts, so the new markup has to go through frames
    // first.
    frame();
    frame();
    Rml::ElementDocument* doc = panel()->document;
    std::vector<Rml::Element*> wrapped, cards;
    element("dyn")->QuerySelectorAll(wrapped, ".tx.wrap");
    for (Rml::Element* e : wrapped)
        if (e->GetInnerRML().rfind("Servidor: ", 0) == 0) cards.push_back(e);
    ASSERT_EQ(cards.size(), 2u);
    std::vector<std::string> lines[2];
    for (const ReadText& t : readableTexts(doc))
        for (int c = 0; c < 2; ++c)
            if (t.element == cards[c] || t.element->GetParentNode() == cards[c]) {
                lines[c].push_back(t.text);
                const ScreenBox card = screenBox(cards[c]);
                // Half a pixel of tolerance absorbs rounding in the layout.
                EXPECT_TRUE(t.box.left >= card.left - 0.5f && t.box.right <= card.right + 0.5f &&
                            t.box.bottom <= card.bottom + 0.5f)
                    << "\"" << t.text << "\" runs out of its card";
            }
    auto joined = [](const std::vector<std::string>& v) {
        std::string out;
        for (const std::string& s : v) out += (out.empty() ? "" : " ") + s;
        return out;
    };
    // Whole, in order, the default server over two lines.
    EXPECT_EQ(joined(lines[0]), "Servidor: Mundo Vila Vedev Nome: Personagem Classe: Guerreira Votos: 1.234.567");
    // Finding this half as a line of its own proves that the server's name wrapped after "Mundo";
    // the joined text above would look the same without the wrap.
    EXPECT_NE(std::find(lines[0].begin(), lines[0].end(), "Vila Vedev"), lines[0].end()) << joined(lines[0]);
    // The long name takes at most its two lines and ends in "...".
    ASSERT_GE(lines[1].size(), 4u) << joined(lines[1]);
    EXPECT_EQ(lines[1].front(), "Servidor: Mundo 2");
    EXPECT_EQ(lines[1].back(), "Votos: 0");
    // Server first, class and votes last: what lies between is the name, on one line or more. The
    // check for at least four lines keeps this range valid.
    const std::string name = joined({lines[1].begin() + 1, lines[1].end() - 2});
    EXPECT_EQ(name.substr(0, 7), "Nome: W") << joined(lines[1]);
    EXPECT_EQ(name.substr(name.size() - 3), "...") << joined(lines[1]);
    EXPECT_LE(lines[1].size(), 6u) << joined(lines[1]);
    // A box can lie inside its card while its text is still clipped, so each line is also looked
    // up among the texts reported as cut.
    std::vector<std::string> cut = cutTexts(doc);
    for (const auto& card : lines)
        for (const std::string& line : card)
            EXPECT_EQ(std::find(cut.begin(), cut.end(), line), cut.end()) << "\"" << line << "\" is cut";
}

}  // namespace
}  // namespace qz::test
