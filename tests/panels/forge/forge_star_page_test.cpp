// The star fortification page: the chance of one try, the star value and
// chance shown for the chosen item, the stone count, the steppers' graphics,
// the warning for high stars, which fortify buttons can be clicked, and the
// slots, drop target and side list of the page.
#include "ForgeFixture.h"

#include "panels/PanelMarkup.h"

#include <string>
#include <vector>

namespace qz::test::star_page {
namespace {

using json = nlohmann::json;

json starItem(std::int64_t iid, const json& level, const json& maxStar) {
    json e = {{"instanceId", iid}, {"templateType", "18"}, {"kind", 1}, {"name", "Espada"}};
    if (!level.is_null()) e["starLevel"] = level;
    if (!maxStar.is_null()) e["starMax"] = maxStar;
    return e;
}

json stones(std::int64_t iid, int count) {
    return {{"instanceId", iid}, {"templateId", 5},         {"itemType", 508},
            {"stackNum", count}, {"iconCode", "4030010000005"}, {"name", "Pedra de Estrela"}};
}

const char* const kLitButton = "border-color:#e5bd5e; background-color:#2a2440;";
const char* const kDimButton = "border-color:#4a4f60; background-color:#141826;";

// The text of the div drawn at the box, or "(none)" when the page has none there.
std::string textAt(const std::string& m, float x, float y, float w, float h) {
    const std::size_t at = m.find(qz::plainBoxStyle(x, y, w, h));
    if (at == std::string::npos) return "(none)";
    const std::size_t open = m.find("\">", at);
    const std::size_t close = m.find("</div>", open);
    return m.substr(open + 2, close - open - 2);
}

class ForgeStarPageTest : public ForgeViewTest {
protected:
    Forge& starPage(const json& bag) {
        Forge& p = loaded();
        inventory({{"items", bag}});
        game->handleEvent({"qz:equipment", json{{"equipment", {{"slots", json::array()}}}}});
        act(p, "tab", "1");
        act(p, "side", "star");
        EXPECT_EQ(p.side, "star");
        return p;
    }
    void steps(Forge& p, const char* a, int n) {
        for (int i = 0; i < (n < 0 ? -n : n); ++i) act(p, a, n < 0 ? "-1" : "1");
    }
    // The panel keeps its steppers between openings: each case starts them
    // from two stones a try and a target of 12, then moves them.
    void steppers(Forge& p, int qtySteps, int targetSteps) {
        act(p, "starqty", "-9");
        act(p, "startarget", "20");
        steps(p, "starqty", qtySteps);
        steps(p, "startarget", targetSteps);
    }
};

TEST(ForgeStarChance, FollowsTheRateOfTheCurrentStarAndStaysAPercentage) {
    const struct {
        int level, stones, percent;
    } cases[] = {
        {3, 3, 81},    // 0.9 x 0.9
        {11, 5, 39},   // 38.5 rounds away from zero
        {0, 5, 100},   // 110 held to 100
        {1, 5, 100},   {2, 2, 76},  {6, 4, 70}, {10, 2, 32},
        {40, 2, 28},   // every level above 11 takes the last rate
        {-4, 2, 80},   // a level below 0 takes the first
        {5, 9, 88},    // stones held to 5
        {5, -1, 64},   // and to 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " with " + std::to_string(c.stones));
        EXPECT_EQ(Forge::starChance(c.level, c.stones), c.percent);
    }
}

TEST_F(ForgeStarPageTest, ValueChanceButtonsAndWarningFollowTheItemAndTheStones) {
    const struct {
        const char* name;
        json level, maxStar;
        int stoneCount, qtySteps, targetSteps;
        bool pick;
        const char *current, *chance;
        int autoButton, fortifyButton, warning;
    } cases[] = {
        {"nothing chosen", 3, nullptr, 3, 0, 0, false, "-", "-", 0, 0, 0},
        {"star 3 of 15 with three stones a try", 3, 15, 5, 1, 0, true, "3", "81%", 1, 1, 0},
        {"star 11 with five stones", 11, nullptr, 5, 3, 0, true, "11", "39%", 1, 1, 1},
        {"star 0 held to 100", 0, nullptr, 5, 3, 0, true, "0", "100%", 1, 1, 0},
        {"star 1 held to 100", 1, nullptr, 5, 3, 0, true, "1", "100%", 1, 1, 0},
        {"star 12 is the top without starMax", 12, nullptr, 5, 0, 0, true, "12", "-", 0, 0, 0},
        {"a starMax below 12 counts as 12", 12, 9, 5, 0, 0, true, "12", "-", 0, 0, 0},
        {"star 12 of 15 can still grow", 12, 15, 5, 0, 0, true, "12", "28%", 0, 1, 1},
        {"star 7: the 8th is next", 7, nullptr, 2, 0, 0, true, "7", "48%", 1, 1, 1},
        {"star 6: no warning", 6, nullptr, 2, 0, 0, true, "6", "56%", 1, 1, 0},
        {"fewer stones than a try takes", 3, nullptr, 3, 3, 0, true, "3", "99%", 0, 0, 0},
        {"target reached: only the single try", 4, nullptr, 5, 0, -8, true, "4", "68%", 0, 1, 0},
        {"no star yet reads 0", nullptr, nullptr, 2, 0, 0, true, "0", "80%", 1, 1, 0},
        {"a huge star level is held", 1e300, nullptr, 2, 0, 0, true, "2147483647", "-", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Forge& p = starPage(json::array({starItem(41, c.level, c.maxStar), stones(500, c.stoneCount)}));
        steppers(p, c.qtySteps, c.targetSteps);
        if (c.pick) pick(p, "auxstar", "41");
        const std::string& m = markup(p);
        EXPECT_EQ(textAt(m, 220, 267, 40, 10), c.current);
        EXPECT_EQ(textAt(m, 440, 269, 40, 10), c.chance);
        EXPECT_EQ(textAt(m, 390, 247, 32, 10), std::to_string(c.stoneCount));
        EXPECT_EQ(hits(m, "data-act=\"fortifyauto\""), c.autoButton);
        EXPECT_EQ(hits(m, "data-act=\"fortify\""), c.fortifyButton);
        EXPECT_EQ(hits(m, "falhar zera todas as estrelas!"), c.warning);
        EXPECT_EQ(hits(m, kLitButton), c.autoButton + c.fortifyButton);
        EXPECT_EQ(hits(m, kDimButton), 2 - c.autoButton - c.fortifyButton) << "a disabled button is still drawn";
    }
}

TEST_F(ForgeStarPageTest, StepperGraphicsDimAtTheirEndsAndTheValuesShow) {
    const struct {
        json maxStar;
        int qtySteps, targetSteps;
        const char *qty, *target;
        int minusOff, plusOff;
    } cases[] = {
        {nullptr, 0, 0, "2", "12", 1, 1},    // Q at its floor, T at the top
        {nullptr, 1, -1, "3", "11", 0, 0},
        {nullptr, 3, -11, "5", "1", 1, 1},   // Q at its top, T at its floor
        {nullptr, 9, -40, "5", "1", 1, 1},   // clicks past the ends change nothing
        {15, 0, 0, "2", "12", 1, 0},         // T may not reach 15, but its plus is lit below it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.qty) + "/" + c.target);
        Forge& p = starPage(json::array({starItem(41, 3, c.maxStar), stones(500, 9)}));
        pick(p, "auxstar", "41");
        steppers(p, c.qtySteps, c.targetSteps);
        const std::string& m = markup(p);
        EXPECT_EQ(textAt(m, 147 + 15.8f, 324, 19.8f, 14.1f), c.qty);
        EXPECT_EQ(textAt(m, 390 + 15.8f, 324, 19.8f, 14.1f), c.target);
        EXPECT_EQ(hits(m, "fg-qty-minus-off.png"), c.minusOff);
        EXPECT_EQ(hits(m, "fg-qty-minus-on.png"), 2 - c.minusOff);
        EXPECT_EQ(hits(m, "fg-qty-plus-off.png"), c.plusOff);
        EXPECT_EQ(hits(m, "fg-qty-plus-on.png"), 2 - c.plusOff);
        EXPECT_EQ(hits(m, "data-act=\"starqty\""), 2) << "both ends stay clickable";
        EXPECT_EQ(hits(m, "data-act=\"startarget\""), 2);
    }
}

TEST_F(ForgeStarPageTest, SlotsDropTargetAndSideListOfThePage) {
    // Two stone stacks, one of them counted as one although it says 0.
    Forge& p = starPage(json::array({starItem(41, 2, nullptr), starItem(42, 5, nullptr), stones(500, 4),
                                     stones(501, 0), {{"instanceId", 600}, {"templateId", 8001}, {"itemType", 503}}}));
    std::string m = markup(p);
    EXPECT_EQ(textAt(m, 390, 247, 32, 10), "5");
    EXPECT_EQ(hits(m, "web/fg-skdb-star.png"), 1) << "the rules frame";
    EXPECT_EQ(hits(m, "web/fg-star-slot.png"), 2) << "the equipment and stone slots";
    EXPECT_EQ(hits(m, "data-act=\"auxstar\" data-id=\"41\""), 1);
    EXPECT_EQ(hits(m, "data-act=\"auxstar\" data-id=\"42\""), 1);
    EXPECT_EQ(hits(m, "data-id=\"600\""), 0) << "only star stones are listed as materials";
    int eq = 0;
    for (const Forge::DropTarget& t : p.dropTargets) eq += t.act == "eq" && t.id.empty() && t.x == 163 && t.y == 225;
    EXPECT_EQ(eq, 1) << "the equipment slot takes a dropped item, once";

    // A picked item that leaves the bag is no longer shown.
    pick(p, "auxstar", "42");
    EXPECT_EQ(textAt(markup(p), 220, 267, 40, 10), "5");
    inventory({{"items", json::array({starItem(41, 2, nullptr)})}});
    m = markup(p);
    EXPECT_EQ(textAt(m, 220, 267, 40, 10), "-");
    EXPECT_EQ(textAt(m, 390, 247, 32, 10), "(none)") << "no stones, no count";
    EXPECT_EQ(hits(m, "data-act=\"fortify\""), 0);
}

}  // namespace
}  // namespace qz::test::star_page
