// The wardrobe's document as the service keeps it current (pushes, the
// worn-dress change, the results of the wardrobe's own calls), its drag
// scrolling, and the gallery tab drawn from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/appearance/Modas.h"
#include "rml/Rml.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// `extra` goes in last and wins over the defaults, which is how a case gives its own "resCode" or
// marks the entry as worn.
json dress(long long id, const char* name, bool owned, json extra = json::object()) {
    json d = {{"id", id}, {"name", name}, {"owned", owned}, {"iconCode", "4130220000601"}, {"resCode", "1200"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) d[it.key()] = it.value();
    return d;
}

// Odd ids are owned and even ones are not, so nine entries give five owned, and entry 2 is there
// to be activated. Flying ids start at 101 to stay clear of the normal ones and carry type 2, by
// which the panel tells the kinds apart.
json wardrobeOf(int normal, int flying = 1) {
    json doc = {{"normal", json::array()}, {"fly", json::array()}};
    for (int i = 1; i <= normal; ++i) doc["normal"].push_back(dress(i, "Traje", i % 2 == 1));
    for (int i = 1; i <= flying; ++i) doc["fly"].push_back(dress(100 + i, "Asa", true, {{"type", 2}}));
    return doc;
}

class ModasWardrobe : public PanelFixture<Modas> {
protected:
    ModasWardrobe() : PanelFixture("modas") {}
    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 85);
    }
    // May be called again within a test: it opens the panel once more and answers with the new
    // document, as the page test does for its short list.
    Modas& openWith(const json& doc) {
        game->openSysPanel("modas");
        Modas* p = panel();
        if (!p) throw std::runtime_error("no wardrobe panel");
        view();
        result("getModasWardrobe", true, doc);
        return *p;
    }
    // Text of the current tab's content only, which the checks search as RML. The placeholder
    // keeps a missing element from looking like an empty tab.
    std::string dyn() {
        Rml::Element* e = panel()->document ? panel()->document->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    bool shows(const std::string& text) { return dyn().find(text) != std::string::npos; }
    // Whether the tab shows a click area with that action and id.
    bool button(const std::string& act, const std::string& id = "") {
        // An empty id leaves the id out of the selector, so `button("page")` matches a page button
        // of either list and its absence means there is none at all.
        std::string selector = "#dyn [data-act=\"" + act + "\"]";
        if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
        return panel()->document && panel()->document->QuerySelector(selector) != nullptr;
    }
    // The style of every element the selector finds, in document order.
    std::vector<std::string> stylesOf(const std::string& selector) {
        std::vector<std::string> out;
        std::vector<Rml::Element*> list;
        if (panel()->document) panel()->document->QuerySelectorAll(list, selector);
        for (Rml::Element* e : list) out.push_back(e->GetAttribute("style"));
        return out;
    }
};

// --- the worn-dress change -------------------------------------------------

struct WornCase {
    const char* name;
    json entry;
    // `active` also stands for canRemove: what is worn is what can be taken off.
    bool active, canApply;
};
void PrintTo(const WornCase& c, std::ostream* os) { *os << c.name; }

class ModasWornChange : public ModasWardrobe, public ::testing::WithParamInterface<WornCase> {};

TEST_P(ModasWornChange, EveryEntryFollowsTheWornIds) {
    const WornCase& c = GetParam();
    // The case's entry sits between two well-formed ones, so that a bad one
    // can be seen not to stop the update of the others.
    Modas& p = openWith(json{{"normal", json::array({dress(7, "A", true), c.entry, dress(8, "B", true), "x"})},
                             {"fly", json::array({dress(9, "C", true, {{"type", 2}})})}});
    // Dress 7 is worn among the normal ones and 9 among the flying ones. The entry of each case is
    // measured against one of the two.
    push("onModasActiveChanged", json::array({json{{"activeDress", 7}, {"activeFlyDress", 9}}}));
    const json& e = p.data["normal"][1];
    // The fallback is the opposite of what is expected, so a missing key fails as surely as a
    // wrong value: for an expected false, an absent "active" reads true.
    EXPECT_EQ(e.value("active", !c.active), c.active) << e.dump();
    EXPECT_EQ(e.value("canRemove", !c.active), c.active) << e.dump();
    EXPECT_EQ(e.value("canApply", !c.canApply), c.canApply) << e.dump();
    EXPECT_EQ(p.data["normal"][0].value("active", false), true);
    EXPECT_EQ(p.data["normal"][2].value("canApply", false), true);
    // An element that is not an object is left as it was, neither dropped nor turned into an
    // entry.
    EXPECT_EQ(p.data["normal"][3], "x");
    EXPECT_EQ(p.data["fly"][0].value("active", false), true);
    EXPECT_EQ(p.data["activeDress"], 7.0);
    // A JSON 7 equals 7.0, so the comparison above cannot tell how the number is kept; the stored
    // type is checked on its own here.
    EXPECT_TRUE(p.data["activeFlyDress"].is_number_float());
}

// An entry's type picks the worn id to compare with, not the list it stands in: type 2 with id 9
// is worn although it sits in "normal", while id 9 without a type is compared with 7 and is not.
// "dressId" serves when "id" is absent. Only a real true counts as owned, so the text "yes" does
// not, and only a real false makes the art unavailable, so 0 still allows wearing. An owned entry
// with no id matches nothing worn and can be applied.
INSTANTIATE_TEST_SUITE_P(
    Entries, ModasWornChange,
    ::testing::Values(
        WornCase{"flyingWornById", {{"id", 9}, {"type", 2}, {"owned", true}}, true, false},
        WornCase{"dressIdWithoutTypeIsNormal", {{"dressId", 7}, {"owned", true}}, true, false},
        WornCase{"flyingIdOnANormalEntry", {{"id", 9}, {"owned", true}}, false, true},
        WornCase{"unavailableArtCannotBeWorn", {{"id", 3}, {"owned", true}, {"assetAvailable", false}}, false, false},
        WornCase{"notOwned", {{"id", 3}}, false, false},
        WornCase{"noId", {{"owned", true}}, false, true},
        WornCase{"ownedAsTextReadsNotOwned", {{"id", 3}, {"owned", "yes"}}, false, false},
        WornCase{"availabilityAsNumberReadsAvailable", {{"id", 3}, {"owned", true}, {"assetAvailable", 0}}, false,
                 true}),
    [](const ::testing::TestParamInfo<WornCase>& info) { return std::string(info.param.name); });

// --- documents -------------------------------------------------------------

struct DocCase {
    const char* name;
    bool asPush;
    // Used for results only; a push has no outcome flag, and its cases leave this true.
    bool ok;
    json payload;
    // When true, the payload carries a "mark" of 1, by which the new document is recognised.
    bool taken;
};
void PrintTo(const DocCase& c, std::ostream* os) { *os << c.name; }

class ModasDocuments : public ModasWardrobe, public ::testing::WithParamInterface<DocCase> {};

// A refused payload must leave the old document equal in full, so nothing may be merged from it
// before it has been judged.
TEST_P(ModasDocuments, OnlyAWardrobeReplacesTheDocument) {
    const DocCase& c = GetParam();
    Modas& p = openWith(wardrobeOf(2));
    const json before = p.data;
    if (c.asPush)
        push("onModasWardrobe", c.payload);
    else
        result("getModasWardrobe", c.ok, c.payload);
    if (c.taken)
        EXPECT_EQ(p.data.value("mark", 0), 1) << p.data.dump();
    else
        EXPECT_EQ(p.data, before);
}

// What makes a document a wardrobe is a list of entries, under "normal" or "items"; a score alone
// is not enough, even with the mark. A push gives its arguments as an array and the last one
// counts, so the leading 1 is passed over. Documents may also come as JSON text or, for a result,
// inside "_result". Text that breaks off, a bare number and an empty object are left aside.
INSTANTIATE_TEST_SUITE_P(
    Payloads, ModasDocuments,
    ::testing::Values(
        DocCase{"pushOfAnEmptyObject", true, true, json::array({json::object()}), false},
        DocCase{"pushOfNothing", true, true, json::array(), false},
        DocCase{"pushTakesTheLastElement", true, true, json::array({1, {{"items", json::array()}, {"mark", 1}}}), true},
        DocCase{"pushAsText", true, true, json::array({R"({"normal": [], "mark": 1})"}), true},
        DocCase{"pushOfANumber", true, true, json::array({42}), false},
        DocCase{"wrappedResultWithNormal", false, true, {{"_result", {{"normal", json::array()}, {"mark", 1}}}}, true},
        DocCase{"resultWithoutEntries", false, true, {{"score", 5}, {"mark", 1}}, false},
        DocCase{"failedResult", false, false, {{"normal", json::array()}, {"mark", 1}}, false},
        DocCase{"resultAsBrokenText", false, true, "{\"normal\": [", false}),
    [](const ::testing::TestParamInfo<DocCase>& info) { return std::string(info.param.name); });

// --- results of the wardrobe's calls -----------------------------------------

struct ResultCase {
    const char* name;
    const char* act;
    const char* actId;
    const char* method;
    // Whether the call itself went through. The reply can still refuse with its own "ok" set to
    // false.
    bool ok;
    json reply;
    // Compared in full, so a case with no text also fails if anything is said.
    const char* toast;   // empty: nothing said
    bool asksAgain;      // a fresh wardrobe is requested
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class ModasResults : public ModasWardrobe, public ::testing::WithParamInterface<ResultCase> {};

// The act sends the call and the result then answers it, in that order, since the panel ignores a
// reply to a call it did not make.
TEST_P(ModasResults, EachOutcomeIsToldAndTheWardrobeFollows) {
    const ResultCase& c = GetParam();
    Modas& p = openWith(wardrobeOf(2));
    act("tab", "3");
    act("cpick", "501");
    act(c.act, c.actId);
    // Cleared after the act, so that only the reply's message is left to read.
    game->hud->toastText.clear();
    // Opening has already asked for the wardrobe, so the number of requests is compared with this
    // count and not with zero.
    const std::size_t asked = calls("getModasWardrobe").size();
    result(c.method, c.ok, c.reply);
    EXPECT_EQ(toast(), c.toast);
    EXPECT_EQ(calls("getModasWardrobe").size(), asked + (c.asksAgain ? 1 : 0));
    // These extra checks hang on the case's name, so a case that is renamed must be renamed here
    // too.
    if (std::string(c.name) == "transformAllEmptiesThePicks") EXPECT_TRUE(p.chosenRecipes.empty());
    if (std::string(c.name) == "extractionWithPointsShowsItsResult") EXPECT_TRUE(p.overlayOpen);
    if (std::string(c.name) == "extractionOfNothingShowsNoResult") EXPECT_FALSE(p.overlayOpen);
}

// A reply can fail in two ways, through the call or through its own "ok", and both lead to a
// message and a fresh wardrobe. The reply's message is used if it has one, otherwise the general
// refusal text. Wearing is the one success that asks for nothing new. An extraction without items
// opens its result for 120 points but not for 0, and a refused one does not, whatever points it
// names. In the last case only a tab was chosen, so no call is waiting and the failed reply is
// passed over.
INSTANTIATE_TEST_SUITE_P(
    Replies, ModasResults,
    ::testing::Values(
        ResultCase{"wearOnlyRedraws", "apply", "1", "applyModa", true, {{"ok", true}}, "", false},
        ResultCase{"wearRefused", "apply", "1", "applyModa", true, {{"ok", false}}, "O servidor recusou a acao.", true},
        ResultCase{"wearFailedWithItsMessage", "remove", "1", "removeModa", false, {{"message", "Sem moda."}},
                   "Sem moda.", true},
        ResultCase{"receiveAsksAgain", "receive", "1", "neoReceive", true, {{"ok", true}}, "", true},
        ResultCase{"activationCongratulates", "activate", "2", "neoActivate", true, {{"ok", true}},
                   "Parabéns pela sua aquisição", true},
        ResultCase{"activationRefusedSaysWhy", "activate", "2", "neoActivate", true,
                   {{"ok", false}, {"message", "Receita insuficiente."}}, "Receita insuficiente.", true},
        ResultCase{"transformAllEmptiesThePicks", "transform", "all", "neoTransform", true, {{"ok", true}, {"all", true}},
                   "", true},
        ResultCase{"extractionWithPointsShowsItsResult", "extract", "free", "neoExtract", true,
                   {{"extract", {{"items", json::array()}, {"points", 120}}}}, "", true},
        ResultCase{"extractionOfNothingShowsNoResult", "extract", "free", "neoExtract", true,
                   {{"extract", {{"items", json::array()}, {"points", 0}}}}, "", true},
        ResultCase{"refusedExtractionShowsNoResult", "extract", "free", "neoExtract", true,
                   {{"ok", false}, {"extract", {{"points", 120}}}}, "O servidor recusou a acao.", true},
        ResultCase{"anotherWindowsCallIsNotOurs", "tab", "3", "applyModa", false, {{"message", "Alheio."}}, "", false}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// --- drag scrolling ----------------------------------------------------------

struct DragCase {
    const char* name;
    bool exchange;
    // The pointer goes down at `pressX`, `pressY` and is let go at the same x and `toY`.
    float pressX, pressY, toY;
    // Both offsets are checked in each case, so a drag that moves the wrong list is caught.
    float list, exchangeList;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class ModasDrag : public ModasWardrobe, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ModasDrag, OnlyADragInsideTheListScrollsIt) {
    const DragCase& c = GetParam();
    // 24 entries and 2 headers make 26 rows of 16.5 dp, 429 dp in a 313 dp box. That leaves 116 dp
    // to scroll, more than the 6 and 7 the tree cases end on.
    Modas& p = openWith(wardrobeOf(12, 12));
    act("tab", "1");  // the activation tree scrolls by dragging
    // Opened over the activation tab: the press lands at the same x as in the tree cases, yet the
    // exchange list must take the drag.
    if (c.exchange) act("exopen");
    p.pointer(0, c.pressX, c.pressY);
    // First far up, then back to the end point. The offset has to follow the distance from the
    // press and not the path, so 300 down to 294 ends at 6 whatever came between.
    p.pointer(1, c.pressX, c.pressY - 200.0f);
    p.pointer(1, c.pressX, c.toY);
    p.pointer(2, c.pressX, c.toY);
    // Read with no view after the drag. Zero already holds as the lower limit here, while the
    // exchange case reaches 50 with no offers in its document.
    EXPECT_FLOAT_EQ(p.listScroll, c.list);
    EXPECT_FLOAT_EQ(p.exchangeScroll, c.exchangeList);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, ModasDrag,
    ::testing::Values(DragCase{"outsideNeverScrolls", false, 500, 300, 100, 0, 0},
                      DragCase{"sixDpBackDoesNotCountAsADrag", false, 100, 300, 294, 6, 0},
                      DragCase{"sevenDpUp", false, 100, 300, 293, 7, 0},
                      DragCase{"downPastTheTopStaysAtZero", false, 100, 100, 300, 0, 0},
                      DragCase{"theExchangeListScrollsAlone", true, 100, 300, 250, 0, 50}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// --- the gallery -------------------------------------------------------------

TEST_F(ModasWardrobe, PagesAreClampedAndTheNextChipFollowsThePageText) {
    Modas& p = openWith(wardrobeOf(9));
    // Four entries fill a page, so nine make three pages, numbered 0 to 2 inside and shown from 1.
    // Page 7 is brought back to 2, which reads "3/3".
    act("page", "0:7");
    EXPECT_EQ(p.listPage[0], 2);
    EXPECT_TRUE(shows("Modas (5/9)"));
    EXPECT_TRUE(shows(">3/3<"));
    // The selection made on the first page stays while it is listed.
    EXPECT_EQ(p.picked[0], 1);
    // The last page keeps only the way back.
    EXPECT_FALSE(button("page", "0:1"));
    EXPECT_TRUE(button("page", "0:-1"));
    // "3/3" is three characters wide, so the next chip's frame is at 252.8 + 20.4 + 4 - 1.
    const std::vector<std::string> chips = stylesOf("#dyn img[src=\"web/qzg-chip-off.png\"]");
    // Stops here if the picture is not found, because `front()` on an empty vector is undefined.
    ASSERT_FALSE(chips.empty());
    EXPECT_NE(chips.front().find("left:276.20dp"), std::string::npos) << chips.front();
    act("page", "0:-1");
    act("page", "0:-1");
    EXPECT_EQ(p.listPage[0], 0);
    // A list of four has one page and no page buttons.
    openWith(wardrobeOf(4, 0));
    EXPECT_TRUE(shows("Aeronaves (0/0)"));
    EXPECT_FALSE(button("page"));
}

TEST_F(ModasWardrobe, TheSelectionPrefersTheListedThenTheLastWornEntry) {
    json doc = wardrobeOf(6);
    // Positions count from 0 and ids from 1, so these two are entries 2 and 5.
    doc["normal"][1]["active"] = true;
    doc["normal"][4]["active"] = true;
    Modas& p = openWith(doc);
    EXPECT_EQ(p.picked[0], 5);
    act("pick", "0:2");
    EXPECT_EQ(p.picked[0], 2);
    // Again a position: this takes out entry 2, just picked. With the pick gone the selection
    // returns to the last worn entry, 5, and not to the first in the list.
    doc["normal"].erase(1);  // the picked entry leaves the list
    result("getModasWardrobe", true, doc);
    EXPECT_EQ(p.picked[0], 5);
    // The flying list keeps its own selection. Nothing there is worn, so it is the first entry.
    EXPECT_EQ(p.picked[1], 101);
}

struct MotionCase {
    const char* name;
    // Kept as JSON because the document may give the code as text, as a number or as null.
    json resCode;
    const char* shown;  // the preview's path, or empty for the "select" label
};
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class ModasPreview : public ModasWardrobe, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(ModasPreview, TheMotionCodeOfTheSelectedFashion) {
    const MotionCase& c = GetParam();
    openWith(json{{"normal", json::array({dress(1, "A", true, {{"resCode", c.resCode}})})}});
    // One step back from direction 0 gives 7, the number expected in the path. This shows that the
    // preview follows the turn and does not merely draw the first direction.
    act("turn", "-1");
    if (*c.shown) {
        EXPECT_TRUE(shows(std::string("/npc-motions/") + c.shown + "/idle/7/0.png")) << dyn();
        EXPECT_FALSE(shows("Selecione uma moda"));
    } else {
        EXPECT_TRUE(shows("Selecione uma moda"));
        EXPECT_FALSE(shows("/npc-motions/"));
    }
}

// Trailing ".0" endings come off one after another, so "1.0.0" becomes "1", but a bare ".0" stays
// because nothing would be left of it. A number loses its fraction: 1200.7 gives 1200. Zero and
// null mean no figure. The code becomes part of a picture's path, so one with a slash or with ".."
// is refused and the label asking for a choice is shown instead.
INSTANTIATE_TEST_SUITE_P(Codes, ModasPreview,
                         ::testing::Values(MotionCase{"text", "1200", "1200"}, MotionCase{"textWithZero", "1200.0", "1200"},
                                           MotionCase{"twoZeros", "1.0.0", "1"}, MotionCase{"tooShort", ".0", ".0"},
                                           MotionCase{"number", 1200.7, "1200"}, MotionCase{"zero", "0", ""},
                                           MotionCase{"missing", nullptr, ""},
                                           MotionCase{"leavesItsFolder", "../../x", ""},
                                           MotionCase{"withASlash", "12/0", ""}),
                         [](const ::testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.name); });

TEST_F(ModasWardrobe, BonusesCollectionAndMilestones) {
    json doc = wardrobeOf(2);
    // Two values for the same property must not add up: the check expects 25 and not 35. The
    // unknown property 99 and the text must not stop the rest from being drawn.
    doc["bonus"] = json::array({{{"prop", 4}, {"value", 10}}, {{"prop", 4}, {"value", 25}}, {{"prop", 99}, {"value", 3}},
                                "bad"});
    // More than the total on purpose: the text shows 30/20 as it is, while the bar has to stop at
    // its end.
    doc["collectionCount"] = 30;
    doc["collectionTotal"] = 20;
    // The first milestone is reached and the second leaves "reached" out, which reads as not
    // reached and makes it the next one, with its two bonuses spelled out.
    doc["milestones"] = json::array({{{"count", 10}, {"reached", true}},
                                     {{"count", 40}, {"bonus", json::array({{{"prop", 1}, {"value", 500}},
                                                                            {{"prop", 5}, {"value", 20}}})}}});
    openWith(doc);
    EXPECT_TRUE(shows(">Ataque Fisico + 25<"));
    // A property without a bonus is still listed, with zero.
    EXPECT_TRUE(shows(">HP + 0<"));
    EXPECT_TRUE(shows("Coleção <b>30/20</b>"));
    // Either spelling is accepted, because the ">" of the arrow may come back escaped when the
    // content is read as RML.
    EXPECT_TRUE(shows("Próximo marco: <b>40</b> modas -&gt; +500 HP +20 Atq.M") ||
                shows("Próximo marco: <b>40</b> modas -> +500 HP +20 Atq.M"))
        << dyn();
    // A count over the total fills the bar only to its end and a mark past
    // it sits at the end.
    const std::vector<std::string> fill = stylesOf("#dyn .fill");
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_NE(fill[0].find("width:445.70dp"), std::string::npos) << fill[0];
    EXPECT_EQ(stylesOf("#dyn img[src=\"web/qzg-tick-on.png\"]").size(), 1u);
    const std::vector<std::string> open = stylesOf("#dyn img[src=\"web/qzg-tick.png\"]");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NE(open[0].find("left:673.60dp"), std::string::npos) << open[0];
    // Given as a number and not as true; it must count as reached all the same, which leaves no
    // next milestone to name.
    doc["milestones"][1]["reached"] = 1;
    result("getModasWardrobe", true, doc);
    EXPECT_TRUE(shows("<b>Todos os marcos alcançados!</b>"));
}

struct ButtonCase {
    const char* name;
    // Null stands for an empty list; the one entry of the other cases is the selected one.
    json entry;
    // Words starting with a colon form such as "apply:4" are looked up as click areas; see the
    // test for how they are told from text.
    std::vector<const char*> present, absent;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class ModasButtons : public ModasWardrobe, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ModasButtons, TheSelectedEntrysButtonsFollowItsState) {
    const ButtonCase& c = GetParam();
    // A null entry must not be put into the list, where it would be an element and not an absence.
    json doc = {{"normal", c.entry.is_null() ? json::array() : json::array({c.entry})}, {"fly", json::array()}};
    openWith(doc);
    // A "act:id" names a click area, anything else a text or picture.
    auto has = [this](const std::string& what) {
        // The space settles the doubtful cases: a shown text may hold a colon too, but a click
        // area's name has no space. With nothing after the colon, as in "apply:", any id matches.
        const std::size_t colon = what.find(':');
        return colon != std::string::npos && what.find(' ') == std::string::npos
                   ? button(what.substr(0, colon), what.substr(colon + 1))
                   : shows(what);
    };
    for (const char* s : c.present) EXPECT_TRUE(has(s)) << s << "\n" << dyn();
    for (const char* s : c.absent) EXPECT_FALSE(has(s)) << s << "\n" << dyn();
}

// Owning decides between wearing and activating, and being worn turns wearing into taking off.
// Receiving is offered for an owned entry, worn or not. With no entry the activation label is
// still drawn, but as a picture without a click area, and the page text stays at 1/1 and not 1/0.
INSTANTIATE_TEST_SUITE_P(
    States, ModasButtons,
    ::testing::Values(
        ButtonCase{"worn", dress(4, "A", true, {{"active", true}}), {"remove:4", "receive:4", ">Vestida<"},
                   {"apply:", "Vestir a Ilustração"}},
        ButtonCase{"owned", dress(4, "A", true), {"apply:4", ">Vestir a Ilustração<", ">Ativado<", "web/qzg-rcv.png"},
                   {"remove:", "goto-activate:"}},
        ButtonCase{"notOwned", dress(4, "A", false), {"goto-activate:4", ">Ativar ilustração<", ">Não Ativado<"},
                   {"receive:", "apply:"}},
        ButtonCase{"emptyList", json(), {">Ativar ilustração<", "Modas (0/0)", ">1/1<"},
                   {"goto-activate:", "receive:", "pick:"}}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// --- the extraction tab -------------------------------------------------------

struct ExtractCase {
    const char* name;
    json extra;         // merged into the document
    // The bag opens on fragments, so a case needs this only for the other side.
    bool recipesBag;    // the bag shows recipes instead of fragments
    std::vector<const char*> present, absent;  // "act:id" click areas, else texts
};
void PrintTo(const ExtractCase& c, std::ostream* os) { *os << c.name; }

class ModasExtraction : public ModasWardrobe, public ::testing::WithParamInterface<ExtractCase> {};

TEST_P(ModasExtraction, DrawsAndComposeFollowTheDocument) {
    const ExtractCase& c = GetParam();
    json doc = wardrobeOf(2);
    // The costs shown on the gold buttons come from here, which is why the cases look for 30 and
    // 288.
    doc["extractCosts"] = {{"gold", {{"cost", 30}}}, {"gold10", {{"cost", 288}}}, {"point", {{"cost", 300}}},
                           {"point10", {{"cost", 2880}}}};
    // Enough for one point draw at 300 and short of ten at 2880, so the two buttons differ by
    // default.
    doc["score"] = 300;
    doc["freeAvailable"] = true;
    // Laid on last, so a case can replace the score, the costs or the free draw set just above.
    for (auto it = c.extra.begin(); it != c.extra.end(); ++it) doc[it.key()] = it.value();
    openWith(doc);
    act("tab", "2");
    if (c.recipesBag) act("bagtab", "recipe");
    // Reads the lists as the gallery's button test does. Here the space matters: ">Pontos de Moda:
    // 300<" has a colon but is text.
    auto has = [this](const std::string& what) {
        const std::size_t colon = what.find(':');
        return colon != std::string::npos && what.find(' ') == std::string::npos
                   ? button(what.substr(0, colon), what.substr(colon + 1))
                   : shows(what);
    };
    for (const char* s : c.present) EXPECT_TRUE(has(s)) << s << "\n" << dyn();
    for (const char* s : c.absent) EXPECT_FALSE(has(s)) << s << "\n" << dyn();
}

// A draw is live when the score covers its cost. With the costs null both read as 0, so even a
// score of 0 pays for one or ten. A fragment without a "need" takes ten, so a count of 10 can
// compose; a need of 0 is raised to 1, which a single piece meets. Recipes do not compose however
// many are held, and their side of the bag offers the conversion instead.
INSTANTIATE_TEST_SUITE_P(
    Tab, ModasExtraction,
    ::testing::Values(
        ExtractCase{"freeDrawAvailable", json::object(), false, {"extract:free", ">Grátis<", ">30 Ouro<", ">288 Ouro<"}, {}},
        ExtractCase{"freeDrawUsed", {{"freeAvailable", false}}, false, {">Usada hoje<", "web/qze-gbtn-off.png"},
                    {"extract:free"}},
        ExtractCase{"pointsForOneDrawOnly", json::object(), false, {"extract:point", "web/qze-pbtn-off.png"},
                    {"extract:point10"}},
        ExtractCase{"missingCostsAreFree", {{"extractCosts", nullptr}, {"score", 0}}, false,
                    {">0 Ouro<", "extract:point", "extract:point10"}, {}},
        ExtractCase{"fragmentsEnoughWithoutANeed", {{"recipes", json::array({{{"type", 2}, {"count", 10}}})}}, false,
                    {"compose:", ">Síntese com um clique<"}, {"goconvert:"}},
        ExtractCase{"aNeedOfZeroCountsAsOne",
                    {{"recipes", json::array({{{"type", 2}, {"count", 1}, {"need", 0}}})}}, false, {"compose:"}, {}},
        ExtractCase{"recipesNeverCompose", {{"recipes", json::array({{{"type", 1}, {"count", 99}}})}}, false,
                    {"web/qze-bagbtn-off.png"}, {"compose:"}},
        ExtractCase{"theRecipesBagConverts", json::object(), true, {"goconvert:", ">Converter<"}, {"compose:"}},
        ExtractCase{"dailyBonusBadge", {{"goldDailyBonus", 1}}, false, {"web/qze-daily.png"}, {}},
        ExtractCase{"noDailyBonus", json::object(), false, {"exopen:", ">Pontos de Moda: 300<"}, {"web/qze-daily.png"}}),
    [](const ::testing::TestParamInfo<ExtractCase>& info) { return std::string(info.param.name); });

TEST_F(ModasWardrobe, TheExchangeListsTheKindScrollsWithinItsRowsAndPricesByScore) {
    json doc = wardrobeOf(2);
    // Pays for the offers at 100 but not for 500, which costs 2000.
    doc["score"] = 1000;
    doc["exchange"] = json::array();
    for (int i = 0; i < 10; ++i)
        doc["exchange"].push_back({{"recipeId", 500 + i}, {"name", "Receita"}, {"money", i == 0 ? 2000 : 100},
                                   {"color", i == 1 ? 3 : i == 2 ? 6 : 2}});
    // The one flying offer: it must stay out of the first list and be the only row of the second.
    doc["exchange"].push_back({{"recipeId", 900}, {"kind", 2}, {"name", "Asa"}, {"money", 10}});
    Modas& p = openWith(doc);
    act("tab", "2");
    act("exopen");
    // Ten of the eleven offers: those that name no kind.
    EXPECT_EQ(stylesOf("#dyn .clip .row").size(), 10u) << "an offer without a kind is a fashion's";
    EXPECT_EQ(stylesOf("#dyn .row.p").size(), 1u);
    // Colour 6 is drawn with the orange row class, which `recipe()`-style colour 4 also gets for
    // cells in the extraction grid.
    EXPECT_EQ(stylesOf("#dyn .row.o").size(), 1u);
    EXPECT_FALSE(button("exchange", "500")) << "more points than the player has";
    EXPECT_TRUE(button("exchange", "501"));
    // A drag far past the end stops at the last row: 10 rows of 38 dp in a 234 dp window.
    p.pointer(0, 300, 340);
    p.pointer(1, 300, -160);
    p.pointer(2, 300, -160);
    // The limit at the far end is applied on the redraw: ten rows make 380 dp, less the 234 dp
    // window leaves 146, although the pointer moved 500.
    view();
    EXPECT_FLOAT_EQ(p.exchangeScroll, 146.0f);
    act("exkind", "2");
    EXPECT_EQ(stylesOf("#dyn .clip .row").size(), 1u);
    EXPECT_TRUE(button("exchange", "900"));
    doc["exchange"] = json::array();
    // The document changes while the exchange is open. The window stays, still on the flying kind,
    // and says that it is empty.
    result("getModasWardrobe", true, doc);
    EXPECT_TRUE(shows(">Nenhuma receita.<"));
    act("exclose");
    EXPECT_FALSE(shows("Conversão de receitas"));
}

}  // namespace
}  // namespace qz::test
