// The prayer panel: attribute lines, tables and the attribute reader on
// tables of cases, and the panel opened by its key against the fake service,
// fed the bag, the worn pieces, the call results and the pushes the way the
// network thread delivers them and clicked through its document.
#include "ForjaFixture.h"

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "panels/PanelText.h"
#include "panels/enhance/QiLing.h"
#include "support/ModalClicks.h"
#include "support/ScreenText.h"
#include "support/TextFit.h"

#include <limits>

namespace qz::test {
namespace {

using json = nlohmann::json;

// Builds the payload shape that parsePrayerProps takes: an object keyed "0", "1", "2", not an
// array. attrs({{4, 10, 100}}) gives a member "0" with t 4.0, v 10.0 and max 100.0. The kind is
// stored as a floating-point number too, because the triples hold doubles.
json attrs(std::initializer_list<std::array<double, 3>> list) {
    json out = json::object();
    int i = 0;
    for (const auto& a : list) out[std::to_string(i++)] = {{"t", a[0]}, {"v", a[1]}, {"max", a[2]}};
    return out;
}

// The reader is all or nothing: it gives three entries when "0", "1" and "2" are all objects,
// otherwise an empty list. Members absent inside an entry do not make it fail, they read as 0.
// JSON held in a text value is not parsed.
TEST(PrayerHelpers, AttributeObjectsGiveAllThreeOrNothing) {
    const struct {
        const char* name;
        json value;
        std::size_t size;
    } cases[] = {
        {"three", attrs({{4, 10, 100}, {62, 0.01, 0.05}, {9, 3.5, 40}}), 3},
        {"missing 2", json{{"0", {{"t", 4}}}, {"1", {{"t", 5}}}}, 0},
        {"2 not an object", json{{"0", json::object()}, {"1", json::object()}, {"2", 7}}, 0},
        {"an array", json::array({json::object(), json::object(), json::object()}), 0},
        {"null", json(), 0},
        {"text", json("{\"0\":{}}"), 0},
        {"empty members default to 0", json{{"0", json::object()}, {"1", json::object()}, {"2", json::object()}}, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(parsePrayerProps(c.value).size(), c.size) << c.name;
    // The keys are written as 0, 2, 1 to show that the result follows the key and not the order of
    // writing: p[1] must be the entry with kind -3. Entry 0 mixes a text "0.05" with a numeric
    // 0.05, and the two must compare as equal for it to count as complete.
    const auto p = parsePrayerProps(json{{"0", {{"t", "62.9"}, {"v", "0.05"}, {"max", 0.05}}},
                                         {"2", {{"t", 1e300}, {"v", true}, {"max", "x"}}},
                                         {"1", {{"t", -3}, {"v", 1}, {"max", 2}}}});
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].t, 62);  // strings read, truncated
    EXPECT_TRUE(p[0].complete());
    EXPECT_EQ(p[1].t, -3);
    EXPECT_EQ(p[2].t, std::numeric_limits<int>::max());  // saturates
    EXPECT_FALSE(p[2].complete());  // no maximum
}

// The range runs from a tenth of the maximum to the maximum, so 2000 gives 200-2000. Kinds such as
// 1, 6 and 11 show whole numbers rounded up (1234.2 becomes 1235), 59 and 62 show percentages, and
// the rest show three decimals. The colour follows value divided by maximum: 0.1 is still white,
// 0.12 green, 0.25 blue, 0.617 violet, and a full value orange with "(Completo)". A maximum of 0
// stays white and is not complete.
TEST(PrayerHelpers, AttributeLinesFormatValueRangeColourAndSize) {
    const struct {
        int t;
        double v, m;
        const char *name, *value, *range, *colour;
        bool small;
    } cases[] = {
        {1, 1234.2, 2000, "Limite de HP", "1235", "200-2000", "#FF33FF", false},
        {62, 0.05, 0.05, "Aumento de dano final Físico", "5.000%(Completo)", "0.5%-5%", "#FA5B05", true},
        {9, 3.5, 0, "Esquiva", "3.500", "0-0", "#FFFFFF", false},
        {3, 1.2, 10, "", "1.200", "1-10", "#00FF00", false},
        {3, 1, 10, "", "1.000", "1-10", "#FFFFFF", false},
        {11, 5, 20, "Velocidade", "5", "2-20", "#0066FF", false},
        {6, 1, 100, "Defesa Física", "1", "10-100", "#FFFFFF", false},
        {71, 40, 40, "Acerto Crítico", "40.000(Completo)", "4-40", "#FA5B05", false},
        {59, 0.01, 0.04, "Redução de dano final físico", "1.000%", "0.4%-4%", "#0066FF", true},
    };
    for (const auto& c : cases) {
        const std::string row = prayerAttrRow(42, 117, 244, PrayerProp{c.t, c.v, c.m});
        EXPECT_EQ(prayerAttrName(c.t), std::string(c.name));
        // The name is escaped with the same helper the panel's markup needs, and the match runs
        // from the end of the opening tag to the closing one. An extra suffix or a wrong colour
        // therefore fails, while the position attributes stay out of the comparison.
        const std::string want = std::string(">") + escRml(c.name) + "&nbsp; <span style=\"color:" + c.colour +
                                 ";\">" + c.value + "</span> (" + c.range + ")</div>";
        EXPECT_NE(row.find(want), std::string::npos) << c.t << "\n" << row << "\n" << want;
        // The two long "dano final" names must not carry the usual 10.50dp size; every other row
        // must. The check does not fix which size the long ones get instead.
        EXPECT_EQ(row.find("font-size:10.50dp") != std::string::npos, !c.small) << c.t << row;
    }
    EXPECT_EQ(fmtFixed3(2.0005), "2.001");
    // In doubles 0.1 * 3 is 0.30000000000000004; the formatter has to drop that tail, or it would
    // show up in the printed ranges.
    EXPECT_EQ(fmtGeneral10(0.1 * 3), "0.3");
}

// Groups 0 to 5 each have a pool of attribute kinds, and a group outside that range gives an empty
// pool instead of failing. The table pins only the size and both ends of each pool.
TEST(PrayerHelpers, GroupPoolsAndNames) {
    const struct {
        int group;
        std::size_t size;
        int first, last;
    } cases[] = {{0, 10, 32, 2}, {1, 11, 62, 2}, {2, 10, 32, 2}, {3, 10, 14, 2}, {4, 11, 14, 2}, {5, 10, 71, 34}};
    for (const auto& c : cases) {
        const auto& pool = prayerGroupAttrs(c.group);
        ASSERT_EQ(pool.size(), c.size) << c.group;
        EXPECT_EQ(pool.front(), c.first);
        EXPECT_EQ(pool.back(), c.last);
        // Kinds without a name exist (3 gives an empty text), so a pool that listed one would
        // offer the player a blank line.
        for (int kind : pool) EXPECT_STRNE(prayerAttrName(kind), "") << c.group << " " << kind;
    }
    EXPECT_TRUE(prayerGroupAttrs(-1).empty());
    EXPECT_TRUE(prayerGroupAttrs(6).empty());
    EXPECT_EQ(&prayerGroupAttrs(2), &prayerGroupAttrs(2));  // built once
}

// Makes one equipment entry. templateType is text by default, and kind and type are the two fields
// the cases vary to decide whether a piece can be prayed over.
json qilingPiece(std::int64_t iid, int kind, const char* type = "18") {
    return {{"instanceId", iid}, {"kind", kind}, {"templateType", type}, {"iconCode", "40300001"},
            {"name", "Peça " + std::to_string(iid)}, {"templateId", 30000 + iid}};
}

// The count is a json value, not an int, so that a case can also send it as text, as with "7".
json stonesStack(json n) { return {{"instanceId", 9100}, {"templateId", 5974}, {"stackNum", std::move(n)}}; }

// Shared driver for the panel's tests. Each helper that feeds an event calls view() afterwards, so
// that the checks that follow read the panel after it has taken the event in.
class QiLingTest : public ForjaTest {
protected:
    QiLing& openPray() { return open<QiLing>("pray"); }
    void wear(const json& slots) {
        game->handleEvent({"qz:equipment", json{{"equipment", {{"slots", slots}}}}});
        view();
    }
    void bag(const json& items) {
        game->handleEvent({"qz:inventory", json{{"inventory", {{"items", items}}}}});
        view();
    }
    void push(const std::string& name, const json& payload) {
        game->handleEvent({name, payload});
        view();
    }
    int count(const std::string& selector) {
        std::vector<Rml::Element*> found;
        doc()->QuerySelectorAll(found, selector);
        return static_cast<int>(found.size());
    }
    // Searches the raw markup, not the visible text. Expected strings often include a neighbouring
    // "<" or ">" for that reason: "11<" cannot match 110.
    bool has(const std::string& text) { return dyn().find(text) != std::string::npos; }
    // Gives an empty text when no box is open, so a failed search reports a mismatch instead of
    // crashing.
    std::string modalText() {
        Rml::ElementDocument* m = game->characterState->modalDoc;
        return m ? m->GetInnerRML() : std::string();
    }
    // A piece chosen in the current tab and its attributes answered.
    void choose(std::int64_t iid, const json& props, int group = 0) {
        act("pick", std::to_string(iid));
        // Each tab has its own request, so the reply must carry the name that belongs to the
        // current tab. Switch tabs before calling this helper. The iid repeats the chosen piece,
        // because a reply for another one is dropped.
        result(panelRef().tab == 1 ? "getChongZhuProp" : "getQiLingProp", true,
               json{{"iid", iid}, {"group", group}, {"props", props}});
    }
    // The panel must already be open, because the result of the cast is dereferenced at once.
    QiLing& panelRef() { return *dynamic_cast<QiLing*>(panel("pray")); }
};

TEST_F(QiLingTest, CandidatesAreWornPiecesThenBagEquipmentAndStonesAreCounted) {
    QiLing& p = openPray();
    EXPECT_EQ(p.countStones(), -1);  // no inventory yet
    EXPECT_TRUE(has("Tem uma pedra espiritual: <")) << dyn();
    // Of the worn entries, 12 drops out for kind 5, the next for instanceId 0, and "x" for not
    // being an object. 13 stays although its type is "3": the type is checked only for pieces in
    // the bag.
    wear(json::array({qilingPiece(11, 1), qilingPiece(12, 5), qilingPiece(0, 2), qilingPiece(13, 4, "3"), "x"}));
    // In the bag, 22 drops out for type "17", while 24 stays because 18.5 is read as 18. The
    // stacks count 3, then 1 for the stack of 0, then 7 for the text "7", making 11. The last
    // entry has no instanceId and adds neither a piece nor its 50 stones.
    bag(json::array({qilingPiece(21, 2), qilingPiece(22, 3, "17"), qilingPiece(23, 1, "18"),
                     json{{"instanceId", 24}, {"kind", 4}, {"templateType", 18.5}}, stonesStack(3), stonesStack(0),
                     stonesStack("7"), json{{"templateId", 5974}, {"templateType", "18"}, {"stackNum", 50}}}));
    std::vector<std::int64_t> ids;
    std::vector<bool> worn;
    for (const auto& [w, item] : p.collectEquipment()) {
        ids.push_back(item["instanceId"].get<std::int64_t>());
        worn.push_back(w);
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{11, 13, 21, 23, 24}));
    EXPECT_EQ(worn, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(p.countStones(), 3 + 1 + 7);
    EXPECT_TRUE(has("Tem uma pedra espiritual: 11<")) << dyn();
    bag(json::array({stonesStack(5)}));
    // A malformed inventory takes the count back to -1, the "not known" value, and does not leave
    // the 5 from the bag before it.
    game->handleEvent({"qz:inventory", json{{"inventory", {{"items", "nada"}}}}});
    view();
    EXPECT_EQ(p.countStones(), -1);
}

TEST_F(QiLingTest, ListWidensThePanelAndLaysOutSectionsInRowsOfSix) {
    QiLing& p = openPray();
    Rml::Element* win = doc()->GetElementById("win");
    EXPECT_EQ(win->GetLocalProperty("width"), "600dp");
    json slots = json::array();
    for (int i = 0; i < 7; ++i) slots.push_back(qilingPiece(100 + i, 1 + i % 4));
    wear(slots);
    bag(json::array({qilingPiece(201, 1), qilingPiece(202, 2)}));
    click("[data-act=slot]");  // an empty slot opens the list
    EXPECT_TRUE(p.bagShown);
    EXPECT_EQ(win->GetLocalProperty("width"), "850dp");
    // The margin is half the new width, negated, which keeps the widened panel centred.
    EXPECT_EQ(win->GetLocalProperty("margin-left"), "-425dp");
    EXPECT_EQ(count("[data-act=pick]"), 9);
    EXPECT_TRUE(has("top:0.00dp; width:220.00dp; height:16.00dp;")) << dyn();  // "Equipados"
    // Cells step by 38dp from a left edge of 2, so the sixth sits at 2 + 5 * 38 = 192. The seventh
    // wraps to the next row at 18 + 38 = 56. With two rows of worn pieces the "Bolsa" heading
    // falls at 18 + 2 * 38 = 94, and its cells start 18 lower, at 112.
    EXPECT_TRUE(has("<div class=\"slot eq\" style=\"left:192.00dp; top:18.00dp;\""));
    EXPECT_TRUE(has("<div class=\"slot eq\" style=\"left:2.00dp; top:56.00dp;\""));
    EXPECT_TRUE(has("top:94.00dp; width:220.00dp;")) << dyn();  // "Bolsa"
    EXPECT_TRUE(has("<div class=\"slot eq\" style=\"left:40.00dp; top:112.00dp;\""));
    EXPECT_EQ(p.bagScrollMax, 0.0f);
    EXPECT_TRUE(has("top:0.00dp; width:230.00dp; height:250.00dp;")) << "no -0 offset";
    EXPECT_FALSE(has("src=\"\"")) << "a code without a picture draws no image";
    EXPECT_TRUE(has("close\" style=\"left:570dp; top:0dp;"));
    // Forty pieces scroll by the list's height less the window.
    json many = json::array();
    for (int i = 0; i < 40; ++i) many.push_back(qilingPiece(300 + i, 2));
    bag(many);
    // Seven worn pieces take two rows and forty bag pieces take seven, each section under an 18dp
    // heading: 18 + 76 + 18 + 266 = 378, less the 250dp window, leaves 128 to scroll.
    EXPECT_FLOAT_EQ(p.bagScrollMax, 18 + 38 * 2 + 18 + 38 * 7 - 250);
    // Press, move and release are phases 0, 1 and 2. The move covers 600, far beyond the 128
    // available, so the offset has to stop at its maximum.
    p.pointer(0, 700, 200);
    p.pointer(1, 700, -400);
    EXPECT_FLOAT_EQ(p.bagScroll, p.bagScrollMax);
    p.pointer(2, 700, -400);
    act("pick", "300");  // the click that ends a drag picks nothing
    EXPECT_TRUE(calls("getQiLingProp").empty());
    bag(json::array({qilingPiece(201, 1)}));
    EXPECT_EQ(p.bagScroll, 0.0f);  // clamped to the shorter list
    click("[data-act=bag]");
    EXPECT_EQ(win->GetLocalProperty("width"), "600dp");
    EXPECT_EQ(count("[data-act=pick]"), 0);
}

// The panel at its widest, its list open, as drawn at each window size:
// every label reads at the floor and none is cut or laid over another,
// though at 800 x 600 the scale that fits the wide panel on the screen is
// below the one that reads its smallest labels as written.
struct PrayWindow {
    int width, height;
    float floorPx;
};

class QiLingListOpenReadsTest : public QiLingTest, public ::testing::WithParamInterface<PrayWindow> {
protected:
    // Hands the case's window size to the fixture, so the same panel is laid out at each size.
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }
};

TEST_P(QiLingListOpenReadsTest, EveryLabelReadsAtTheFloor) {
    QiLing& p = openPray();
    wear(json::array({qilingPiece(11, 1)}));
    bag(json::array({qilingPiece(201, 1), stonesStack(3)}));
    click("[data-act=bag]");
    ASSERT_TRUE(p.bagShown);
    std::vector<std::string> small;
    // Proves that the scan really reached the panel's labels. Without it, an empty list of texts
    // would pass the size check.
    bool autoBuyRead = false;
    for (const ReadText& t : readableTexts(doc())) {
        autoBuyRead = autoBuyRead || t.text.find("Compra automática") != std::string::npos;
        // The 0.05 allowance absorbs rounding in the scaled font size. Offending labels are
        // collected with their sizes, so one failure names them all.
        if (t.px + 0.05f < GetParam().floorPx) small.push_back(t.text + " @" + std::to_string(t.px));
    }
    EXPECT_TRUE(autoBuyRead);
    EXPECT_EQ(small, std::vector<std::string>{});
    EXPECT_EQ(textsCutAcross(doc()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Windows, QiLingListOpenReadsTest,
                         ::testing::Values(PrayWindow{800, 600, 9.0f}, PrayWindow{1280, 720, 11.0f}),
                         [](const ::testing::TestParamInfo<PrayWindow>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(QiLingTest, PickAsksTheAttributesAndOnlyTheMatchingReplyLoadsThem) {
    QiLing& p = openPray();
    wear(json::array({qilingPiece(11, 1)}));
    bag(json::array({qilingPiece(21, 2)}));
    // act sends the action by name, so a piece can be picked while the list is closed and no cell
    // is drawn. The id is still looked up among the candidates, and 99 sends nothing.
    act("pick", "99");  // no such piece
    EXPECT_TRUE(calls("getQiLingProp").empty());
    act("pick", "21");
    EXPECT_EQ(calls("getQiLingProp"), std::vector<json>{json::array({21})});
    EXPECT_EQ(count("[data-act=go]"), 0);  // not loaded: disabled
    EXPECT_FALSE(has(">Não<"));
    EXPECT_FALSE(has("Acerto de Debuff"));  // no pool before the group
    result("getQiLingProp", true, json{{"iid", 11}, {"group", 0}, {"props", attrs({{4, 1, 10}, {5, 1, 10}, {6, 1, 10}})}});
    EXPECT_FALSE(p.tabs[0].loaded) << "a reply for another piece is dropped";
    result("getQiLingProp", false, json{{"iid", 21}, {"group", 0}});
    EXPECT_FALSE(p.tabs[0].loaded);
    // A successful reply without "props" still counts as loaded: the piece has never been prayed
    // over, so the button comes alive and placeholders stand where the attributes would be.
    result("getQiLingProp", true, json{{"iid", 21}, {"group", 0}});
    EXPECT_TRUE(p.tabs[0].loaded);
    EXPECT_EQ(count("[data-act=go]"), 1);
    // The first and last match lie at different places only if the text occurs more than once.
    EXPECT_NE(dyn().find(">Não<"), dyn().rfind(">Não<"));  // three placeholders
    EXPECT_TRUE(has("Acerto de Debuff"));
    // A refused piece leaves the tab with the service's message.
    act("pick", "11");
    // A negative group means refusal even though the call itself succeeded. The reply below, with
    // no group at all, is treated the same way and falls back to the panel's own text.
    result("getQiLingProp", true, json{{"iid", 11}, {"group", -1}, {"message", "Nível insuficiente."}});
    EXPECT_EQ(toast(), "Nível insuficiente.");
    EXPECT_EQ(p.tabs[0].instanceId, 0);
    act("pick", "11");
    result("getQiLingProp", true, json{{"iid", 11}});
    EXPECT_EQ(toast(), "O equipamento não atende aos requisitos.");
    // A filled slot is emptied by a click.
    choose(21, attrs({{4, 1, 10}, {5, 1, 10}, {6, 1, 10}}));
    click("[data-act=slot]");
    EXPECT_EQ(p.tabs[0].instanceId, 0);
}

// The questions come in a fixed order: first whether to replace a complete attribute (here 10 of
// 10), then the gold for the missing stones. The call goes out only after both are accepted, and a
// cancel at the first stops everything.
TEST_F(QiLingTest, GoChecksCompleteAttributesBuysStonesAndResendsWithThePassword) {
    QiLing& p = openPray();
    bag(json::array({qilingPiece(21, 2), stonesStack(1)}));
    choose(21, attrs({{4, 10, 10}, {5, 1, 10}, {6, 1, 10}}));
    click("[data-act=auto]");
    EXPECT_TRUE(p.autoBuy[0]);
    click("[data-act=go]");
    EXPECT_NE(modalText().find("re-orar"), std::string::npos) << modalText();
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_TRUE(calls("updateQiLingProp").empty());
    click("[data-act=go]");
    ASSERT_TRUE(clickModal(*game, "go"));  // yes, pray again
    EXPECT_NE(modalText().find("18"), std::string::npos) << "3 stones short, 6 gold each: " << modalText();
    EXPECT_TRUE(calls("updateQiLingProp").empty());
    ASSERT_TRUE(clickModal(*game, "go"));
    view();
    EXPECT_EQ(calls("updateQiLingProp"), std::vector<json>{json::array({21, "auto"})});
    EXPECT_EQ(count("[data-act=go]"), 0) << "disabled while the call is out";
    // A non-boolean password request is a malformed reply: nothing asked.
    result("updateQiLingProp", true, json{{"needSecurityPassword", "true"}, {"flag", 1}});
    EXPECT_FALSE(game->isModalOpen());
    // The malformed reply has to free the button again, otherwise this click would find nothing.
    // Both questions are asked anew, as the attributes and the stones have not changed.
    click("[data-act=go]");
    ASSERT_TRUE(clickModal(*game, "go"));
    ASSERT_TRUE(clickModal(*game, "go"));
    result("updateQiLingProp", true, json{{"needSecurityPassword", true}, {"message", "Digite a senha."}});
    Rml::Element* field = game->characterState->modalDoc->GetElementById("m-in");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetAttribute("type"), "password");
    field->SetAttribute("value", "4321");
    ASSERT_TRUE(clickModal(*game, "go"));
    const auto sent = calls("updateQiLingProp");
    // Three calls in all: the first, the one after the malformed reply, and the resend, which
    // repeats the same arguments with the password added at the end.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], json::array({21, "auto", "4321"}));
    result("updateQiLingProp", false, json());
    EXPECT_EQ(toast(), "O servidor não respondeu.");
    // The pushed attributes replace the piece's.
    push("onQiLingRes", json::array({attrs({{1, 2000, 2000}, {9, 3, 40}, {62, 0.02, 0.05}})}));
    EXPECT_TRUE(has("2000(Completo)")) << dyn();
    EXPECT_TRUE(has("2.000%"));
}

TEST_F(QiLingTest, ReforgeCountsLockedStonesAndCongratulatesOnceForAnUnlockedCompleteValue) {
    QiLing& p = openPray();
    bag(json::array({qilingPiece(21, 2), stonesStack(10)}));
    act("tab", "1");
    // Locks, attributes and the chosen piece are checked on the second tab here. An empty props
    // object loads the piece without attributes, and reforging then stops at a message before any
    // question or call.
    choose(21, json::object());
    click("[data-act=go]");
    EXPECT_EQ(toast(), "Este equipamento ainda não foi abençoado: use o Espírito de oração.");
    EXPECT_TRUE(calls("updateChongZhu").empty());
    choose(21, attrs({{4, 10, 10}, {5, 1, 10}, {6, 1, 10}}));
    const struct {
        const char* lock;
        const char* need;
    } steps[] = {{"0", "Precisa rezar: 11"}, {"1", "Precisa rezar: 16"}, {"7", "Precisa rezar: 16"}};
    // Locks add up over the steps: one lock needs 11 stones, two need 16, and "7" is outside the
    // three attributes and changes nothing.
    for (const auto& s : steps) {
        act("lock", s.lock);
        EXPECT_TRUE(has(s.need)) << s.lock;
    }
    click("[data-act=auto]");
    click("[data-act=go]");  // attribute 1 is complete but locked: no question
    // Two locks need 16 stones and the bag holds 10, so 6 are bought at 6 gold each, 36 in all.
    EXPECT_NE(modalText().find("36"), std::string::npos) << modalText();
    ASSERT_TRUE(clickModal(*game, "go"));
    // The three middle arguments stand for the attributes by position, with an empty text for the
    // unlocked third one.
    EXPECT_EQ(calls("updateChongZhu"), std::vector<json>{json::array({21, "lock", "lock", "", "auto"})});
    // All three values in "cz" are complete, but attributes 0 and 1 are locked, so only the third
    // earns the congratulation. "cz" fills reformed and "use" replaces props.
    push("onChongZhuRes", json{{"cz", attrs({{4, 10, 10}, {5, 10, 10}, {6, 10, 10}})},
                               {"use", attrs({{4, 10, 10}, {5, 3, 10}, {6, 10, 10}})}});
    EXPECT_NE(modalText().find("Parabéns por lavar um novo atributo completo."), std::string::npos);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_FALSE(game->isModalOpen()) << "one box per push";
    EXPECT_EQ(p.tabs[1].reformed.size(), 3u);
    // A push without "use" empties the attributes, a malformed one changes nothing.
    push("onChongZhuRes", json::array({json{{"cz", attrs({{4, 1, 10}, {5, 1, 10}, {6, 1, 10}})}}}));
    EXPECT_TRUE(p.tabs[1].props.empty());
    push("onChongZhuRes", json::array({"nada"}));
    push("onQiLingRes", 42);
    EXPECT_EQ(p.tabs[1].reformed.size(), 3u);
    // A prayer on the reforge tab's piece asks the reforge tab again.
    act("tab", "0");
    choose(21, json::object());
    act("tab", "1");
    result("getChongZhuProp", true, json{{"iid", 21}, {"group", 0}, {"props", attrs({{4, 1, 10}, {5, 1, 10}, {6, 1, 10}})}});
    EXPECT_TRUE(p.tabs[1].reformed.empty()) << "the reply empties the last reforge";
    // Pushes are accepted both as a bare object, as here, and wrapped in a one-element array. Both
    // tabs hold piece 21 at this point, which is why a prayer makes the reforge tab's data stale.
    push("onQiLingRes", attrs({{4, 2, 10}, {5, 2, 10}, {6, 2, 10}}));
    EXPECT_FALSE(p.tabs[1].loaded);
}

TEST_F(QiLingTest, TabsAndLocksReadTheirIdsStrictly) {
    QiLing& p = openPray();
    const struct {
        const char* id;
        int tab;
    } tabs[] = {{"1", 1}, {"01", 0}, {"2", 0}, {"", 0}};
    // The order matters: "1" moves to the second tab first, so "01" shows that an id not read
    // exactly falls back to tab 0 and does not leave the tab as it was.
    for (const auto& t : tabs) {
        act("tab", t.id);
        EXPECT_EQ(p.tab, t.tab) << t.id;
    }
    act("lock", "-1");
    act("lock", "3");
    EXPECT_EQ(p.locks, (std::array<bool, 3>{false, false, false}));
    act("help", "");
    EXPECT_NE(modalText().find("6.Quando o número"), std::string::npos);
    ASSERT_TRUE(clickModal(*game, "go"));
    click("[data-act=close]");
    EXPECT_FALSE(p.open);
}

}  // namespace
}  // namespace qz::test
