// The advanced wing synthesis: main wing choices, material ticks, the count
// checks before the request, the chance and count shown, and what a data
// push or the answer changes.
#include <gtest/gtest.h>

#include "panels/wings/WingAdvanced.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "support/ShellMouse.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Purple main wings 1 and 2 (1 may lead), eleven purple materials of its
// template (one bound), an orange one of another template.
json advancedData() {
    // Wings 1 and 2 mark seniorMain once as true and once as 1, and both count as leading. The
    // entry with id 0 and the plain text are there to be skipped, so they must never show up as a
    // row.
    json wings = json::array({{{"id", 1}, {"tid", 800}, {"color", 3}, {"name", "Asa <Rei>"}, {"seniorMain", true}},
                              {{"id", 2}, {"tid", 801}, {"color", 4}, {"name", "Asa Solar"}, {"seniorMain", 1}},
                              {{"id", 0}, {"tid", 800}, {"color", 3}, {"seniorMain", true}},
                              "not a wing"});
    // Ids run from 10 to 20. Only the last, id 20, has b set to 1, and the confirmation case below
    // relies on that id.
    for (int i = 0; i < 11; ++i)
        wings.push_back({{"id", 10 + i}, {"tid", 800}, {"color", 3}, {"name", "Asa " + std::to_string(i)}, {"b", i == 10 ? 1 : 0}});
    wings.push_back({{"id", 30}, {"tid", 802}, {"color", 3}});
    // The minimum is one number for every colour, while the maximum and the chances are keyed by
    // colour as text, and the chances then by count. Colour 3 with 4 wings gives 40, with 5 gives
    // 55.
    return {{"wings", wings}, {"seniorMin", 4}, {"seniorMax", {{"3", 6}}}, {"seniorRate", {{"3", {{"4", 40}, {"5", 55}}}}}};
}

// Drives the panel through pushes and named actions, then reads its fields and the markup inside
// "dyn". The markup follows the last drawn view, so a check made after a bare push needs view()
// first.
class WingAdvancedTest : public PanelFixture<WingAdvanced> {
protected:
    WingAdvancedTest() : PanelFixture("wing-advanced") {}
    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this test
        // the map would be entered on a half-prepared game.
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 130);
    }
    WingAdvanced& openWith(const json& data) {
        EXPECT_TRUE(game->openSysPanel("wing-advanced"));
        push("updateNewWingPro", json::array({data}));
        view();
        return *panel();
    }
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string();
    }
    bool dynHas(const std::string& part) { return dyn().find(part) != std::string::npos; }
    int rows() {
        const std::string d = dyn();
        int n = 0;
        // Counts the rows in the markup, so only those of the page on show.
        for (std::size_t at = d.find("class=\"row hit\""); at != std::string::npos; at = d.find("class=\"row hit\"", at + 1)) ++n;
        return n;
    }
};

TEST_F(WingAdvancedTest, WithoutAMainWingTheListOffersTheLeadingWings) {
    WingAdvanced& p = openWith(advancedData());
    EXPECT_EQ(calls("getWingFuncData"), std::vector<json>({json::array({nullptr})}));
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(dynHas("data-act=\"pick\" data-id=\"1\""));
    EXPECT_TRUE(dynHas("Asa &lt;Rei&gt;")) << dyn();
    EXPECT_FALSE(dynHas("left:122.00dp; top:8.00dp")) << "no tick boxes in the rows without a main wing";
    EXPECT_FALSE(dynHas("data-act=\"all\"")) << "no count, the select-all box takes no click";
    act("go");
    EXPECT_EQ(toast(), "Por favor, coloque as asas principais");
    EXPECT_EQ(p.minMaterials(), 4);
    // The table for colour 3 holds only the counts 4 and 5, so 7 finds no entry.
    EXPECT_EQ(p.successRate(3, 7), 100) << "a missing chance reads 100";
}

// The list's arrows with no page to turn to carry the disabled mark: both on
// a single page, and after the mouse turns to the second of two pages the
// next arrow there.
TEST_F(WingAdvancedTest, PagerArrowsWithNoPageToTurnToAreMarkedInert) {
    WingAdvanced& p = openWith(advancedData());
    ASSERT_TRUE(mapDrawn()) << "the loading screen lies over the window until the map is ready";
    // Looks the arrow up again on each call, after a fresh view, because redrawn markup may
    // replace the elements and leave an older pointer dangling.
    const auto arrow = [&](const char* id) {
        view();
        frame(0);
        return p.document->QuerySelector(std::string("[data-act=\"page\"][data-id=\"") + id + "\"]");
    };
    const auto inert = [&](const char* id) {
        Rml::Element* e = arrow(id);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a lambda that returns a value; the
        // return line guards against null itself.
        EXPECT_NE(e, nullptr) << id;
        return e && e->HasAttribute("disabled");
    };
    EXPECT_TRUE(inert("-1")) << "two leading wings, one page";
    EXPECT_TRUE(inert("1"));
    act("pick", "1");
    ASSERT_EQ(rows(), 8) << "eleven candidates, eight a page";
    EXPECT_TRUE(inert("-1"));
    EXPECT_FALSE(inert("1"));
    ASSERT_TRUE(shellClickElement(ui, *game, arrow("1")));
    view();
    EXPECT_EQ(p.page, 1);
    EXPECT_FALSE(inert("-1"));
    EXPECT_TRUE(inert("1")) << "the last page";
}

TEST_F(WingAdvancedTest, TicksCountsChecksAndTheRequest) {
    json data = advancedData();
    WingAdvanced& p = openWith(data);
    act("pick", "1");
    EXPECT_EQ(rows(), 8) << "eleven candidates, eight a page";
    EXPECT_TRUE(dynHas("left:122.00dp; top:8.00dp")) << "each row has its tick box";
    EXPECT_TRUE(dynHas(">0/6<")) << dyn();
    // Three ticks, one short of seniorMin 4, so the request is refused with the minimum in its
    // message.
    for (const char* id : {"10", "11", "12"}) act("row", id);
    act("go");
    EXPECT_EQ(toast(), "pelo menos 4 asas");
    act("row", "13");
    EXPECT_TRUE(dynHas(">40%<")) << dyn();
    act("row", "14");
    EXPECT_TRUE(dynHas(">55%<"));
    EXPECT_TRUE(dynHas("color:#7CFC9B;\">5/6<")) << dyn();
    act("row", "30");  // not a candidate: never counted or sent
    // Five of eleven are ticked here, so the action completes the set; it clears only when every
    // candidate is already ticked.
    act("all");        // not all ticked: tick every candidate
    EXPECT_EQ(p.pickedMaterials().size(), 11u);
    EXPECT_TRUE(dynHas("color:#ff3030;\">11/6<")) << dyn();
    act("go");
    EXPECT_EQ(toast(), "mais do que o número máximo de síntese, remova o excesso de asas");
    act("all");  // all ticked: clear
    EXPECT_TRUE(p.pickedMaterials().empty());

    for (const char* id : {"10", "11", "12", "13"}) act("row", id);
    act("go");
    EXPECT_EQ(calls("wingSeniorJoin"), std::vector<json>({json::array({nullptr, 1, {10, 11, 12, 13}})}));
    // The choice is emptied on sending, before any answer arrives.
    EXPECT_EQ(p.mainId, 0);
    EXPECT_TRUE(p.picked.empty());
    result("wingSeniorJoin", false, json::object());
    EXPECT_EQ(calls("getWingFuncData").size(), 2u) << "asked again whatever the answer";

    // A bound material asks first; without a yes the choice stays.
    act("pick", "1");
    // Four ticks meet the minimum, so the bound id 20 alone brings up the question.
    for (const char* id : {"10", "11", "12", "20"}) act("row", id);
    act("go");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_EQ(p.mainId, 1);
    EXPECT_EQ(calls("wingSeniorJoin").size(), 1u);
}

TEST_F(WingAdvancedTest, APushWithoutTheMainWingDropsTheChoiceAndTheRenderClampsThePage) {
    json data = advancedData();
    WingAdvanced& p = openWith(data);
    act("pick", "1");
    act("page", "1");
    EXPECT_EQ(rows(), 3);
    // Eleven candidates at eight a page make pages 0 and 1, so 1 is the highest index.
    act("page", "5");
    EXPECT_EQ(p.page, 1) << "a page past the end comes back";
    // One tick, so that the empty selection checked after the push proves it was cleared.
    act("row", "10");
    json without = data;
    // Index 0 is wing 1, the chosen main wing; wing 2 stays as the one leading wing.
    without["wings"].erase(0);
    push("updateNewWingPro", json::array({without}));
    EXPECT_EQ(p.mainId, 0);
    EXPECT_TRUE(p.picked.empty());
    view();
    EXPECT_EQ(p.page, 0) << "one leading wing left: one page";
    act("page", "-1");
    EXPECT_EQ(p.page, 0);
    // Unusable values: a minimum of 0 is raised to 1, and wings that are not an array read as an
    // empty list.
    json odd = data;
    odd["seniorMin"] = 0;
    odd["wings"] = "x";
    push("updateNewWingPro", json::array({odd}));
    EXPECT_EQ(p.minMaterials(), 1);
    EXPECT_TRUE(p.wings().empty());
}

}  // namespace
}  // namespace qz::test
