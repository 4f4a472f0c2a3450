// The gem socket page: which item it shows (a picked bag item, the picked
// worn slot, else the lowest worn slot), its holes read from the seal data
// or the bag item, the gems drawn in them, the hole ring and the page's
// click areas and drop targets.
#include "ForgeFixture.h"

#include "app/ui/DragPicture.h"
#include "app/ui/WindowDrag.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "support/PanelOnScreen.h"

#include <string>
#include <vector>

namespace qz::test::gem_page {
namespace {

using json = nlohmann::json;

const json& templatesDoc() {
    static const json doc = {{"4021", {{"name", "Rubi"}, {"iconCode", "4030010000150"}, {"color", 3}}},
                             {"4022", {{"name", "Opala"}}}};
    return doc;
}

json bagSword(const json& holeGems, const json& holeNum, int iid = 41) {
    json e = {{"instanceId", iid}, {"templateType", "18"}, {"kind", 1}, {"name", "Espada"}, {"holeGems", holeGems}};
    if (!holeNum.is_null()) e["holeNum"] = holeNum;
    return e;
}

const json& wornThreeAndOne() {
    static const json doc = {{"slots", json::array({{{"position", 3}, {"instanceId", 30}, {"name", "Anel"}},
                                                          {{"position", 1}, {"instanceId", 10}, {"name", "Elmo"}}})}};
    return doc;
}

class ForgeGemPageTest : public ForgeViewTest {
protected:
    // The gem page with forge data holding two gem templates; the seal data
    // request of the opening answered by `seal` (null: left unanswered).
    Forge& gemPage(const json& bag, const json& worn, const json& seal) {
        Forge& p = open();
        EXPECT_TRUE(until([&] { return !p.dataPending && !p.sealDataPending; })) << "the opening's requests never ended";
        for (int i = 0; i < 4; ++i) stepUndrawn(0.1);  // past the quarter second that swallows clicks
        result("getForgeData", true, {{"recipes", json::array()}, {"materialTemplates", templatesDoc()}});
        inventory({{"items", bag}});
        game->handleEvent({"qz:equipment", json{{"equipment", worn}}});
        if (!seal.is_null()) result("stoneSealGetData", true, {{"data", seal}});
        act(p, "tab", "1");
        act(p, "side", "gem");
        return p;
    }
    static std::vector<std::string> holeTargets(const Forge& p) {
        std::vector<std::string> out;
        for (const Forge::DropTarget& t : p.dropTargets)
            if (t.act == "mat") out.push_back(t.id);
        return out;
    }
    static std::vector<std::string> holeIds(int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back("hole:" + std::to_string(i));
        return out;
    }
};

// The page's slots dropped on with the player's mouse, queued and routed
// by the shell at the client's window sizes: a worn item dragged onto the
// equipment slot shows its holes, a gem dragged onto a hole is picked for
// it, and the set button sends that gem into that hole of that item.
class ForgeGemShellDragTest : public ForgeGemPageTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
    // Window pixels of a point of the panel (its own dp), as the hub places it.
    SDL_FPoint onScreen(Forge& p, float lx, float ly) {
        return panelPointOnScreen(ui, p, lx, ly);
    }
    SDL_FPoint cellAt(Forge& p, const std::string& act, const std::string& id) {
        for (const Forge::DragItem& d : p.dragItems)
            if (d.act == act && d.id == id) return onScreen(p, d.x + d.w / 2, d.y + d.h / 2);
        ADD_FAILURE() << "no side-list cell " << act << " " << id;
        return {-1, -1};
    }
    SDL_FPoint slotAt(Forge& p, const std::string& act, const std::string& id) {
        for (const Forge::DropTarget& t : p.dropTargets)
            if (t.act == act && t.id == id) return onScreen(p, t.x + t.w / 2, t.y + t.h / 2);
        ADD_FAILURE() << "no drop target " << act << " " << id;
        return {-1, -1};
    }
};

TEST_P(ForgeGemShellDragTest, AWornItemAndAGemDraggedOntoTheirSlotsAreSetTogether) {
    ASSERT_TRUE(mapDrawn());
    const json gems = json::array({{{"instanceId", 700}, {"templateId", 4021}, {"itemType", 503}, {"stackNum", 2},
                                    {"iconCode", "4030010000150"}, {"name", "Rubi"}, {"color", 3}}});
    Forge& p = gemPage(gems, wornThreeAndOne(),
                       {{"1", {{"equip", {{"holeNum", 2}}}}}, {"3", {{"equip", {{"holeNum", 4}}}}}});
    ASSERT_EQ(p.auxSlotId, 1) << "the lowest worn slot first";
    QueuedMouse mouse(ui, *game, [&] {
        stepUndrawn(0.05);
        view();
    });
    mouse.drag(cellAt(p, "auxeq", "3"), slotAt(p, "eq", ""));
    EXPECT_FALSE(p.dragging);
    EXPECT_EQ(p.auxSlotId, 3);
    EXPECT_EQ(holeTargets(p), holeIds(4)) << "the dropped item's holes are shown";
    stepUndrawn(0.3);  // past the click guard of the drop
    mouse.drag(cellAt(p, "aux", "700"), slotAt(p, "mat", "hole:3"));
    EXPECT_FALSE(p.dragging);
    EXPECT_EQ(p.sealHole, 3);
    EXPECT_EQ(p.sealStone, 700);
    EXPECT_FALSE(dragPictureElement(&ui)->IsVisible(true)) << "the ghost goes with the drag";
    stepUndrawn(0.3);
    Rml::Element* set = p.document->QuerySelector("[data-act=\"sealset\"]");
    ASSERT_NE(set, nullptr);
    const ScreenBox box = screenBox(set);
    mouse.click({(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f});
    // The worn slot dropped, the hole dropped on, the gem dropped (a worn
    // item has no bag instance).
    EXPECT_EQ(calls("equipJewelSet"), (std::vector<json>{json::array({nullptr, 3, 3, 700, 0})}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ForgeGemShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

TEST_F(ForgeGemPageTest, WithNothingPickedTheLowestWornSlotIsShownAndPicked) {
    Forge& p = gemPage(json::array(), wornThreeAndOne(),
                       {{"1", {{"equip", {{"holeNum", 2}}}}}, {"3", {{"equip", {{"holeNum", 5}}}}}});
    EXPECT_EQ(p.auxSlotId, 1);
    EXPECT_EQ(p.auxInstanceId, 0);
    EXPECT_EQ(holeTargets(p), holeIds(2)) << "the holes of slot 1, not of slot 3";
    bool slotTarget = false;
    for (const Forge::DropTarget& t : p.dropTargets) slotTarget |= t.act == "eq" && t.id.empty() && t.x == 277 && t.y == 204;
    EXPECT_TRUE(slotTarget) << "the equipment slot takes a dropped item";
    EXPECT_EQ(hits(markup(p), "data-act=\"sealpick\""), 1);
    EXPECT_EQ(hits(markup(p), "data-act=\"sealset\""), 1);
    EXPECT_EQ(hits(markup(p), "data-act=\"sealrm\""), 1);

    pick(p, "auxeq", "3");
    EXPECT_EQ(p.auxSlotId, 3);
    EXPECT_EQ(holeTargets(p), holeIds(5)) << "a picked worn slot is kept";
}

TEST_F(ForgeGemPageTest, HoleCountOfAWornItemIsHeldToTenAndNeverBelowNone) {
    const struct {
        json holeNum;
        int active;
    } cases[] = {{12, 10}, {10, 10}, {3.9, 3}, {-3, 0}, {"x", 0}, {json(), 0}, {1e300, 10}, {-1e300, 0}};
    Forge& p = gemPage(json::array(), wornThreeAndOne(), json::object());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holeNum.dump());
        json equip = {{"t1", 4021}, {"t2", 1e300}, {"t3", -1e300}};
        if (!c.holeNum.is_null()) equip["holeNum"] = c.holeNum;
        result("stoneSealGetData", true, {{"data", {{"1", {{"equip", equip}}}}}});
        EXPECT_EQ(holeTargets(p), holeIds(c.active));
        EXPECT_EQ(hits(markup(p), "data-act=\"sealhole\""), c.active);
        EXPECT_EQ(p.sealHoleGems(1).size(), static_cast<std::size_t>(c.active));
        EXPECT_EQ(hits(markup(p), "opacity:0.35;"), 10 - c.active) << "each missing hole is dimmed";
    }
}

TEST_F(ForgeGemPageTest, ABagItemShowsItsOwnGemsPaddedToItsHoleCount) {
    Forge& p = gemPage(json::array({bagSword({0, 4021}, 4)}), wornThreeAndOne(),
                       {{"1", {{"equip", {{"holeNum", 1}}}}}});
    pick(p, "auxbag", "41");
    EXPECT_EQ(p.auxInstanceId, 41);
    EXPECT_EQ(holeTargets(p), holeIds(4)) << "holes 1 to 4 exist; the worn item's seal data is not read";
    EXPECT_EQ(hits(markup(p), "4030010000150"), 1) << "hole 2 shows the gem of template 4021";
    EXPECT_EQ(hits(markup(p), "opacity:0.35;"), 6);

    // More gems than the hole count: the gems count, up to ten.
    inventory({{"items", json::array({bagSword({4021, "7", nullptr, 4021, 0, 0, 0, 0, 0, 0, 4021, 4021}, 2, 42)})}});
    pick(p, "auxbag", "42");
    EXPECT_EQ(holeTargets(p), holeIds(10));
    EXPECT_EQ(hits(markup(p), "4030010000150"), 2) << "a text or null is an empty hole; the 11th gem is not drawn";
    // A bag item without gems but with holes shows them empty.
    inventory({{"items", json::array({bagSword(json::array(), 99, 43)})}});
    pick(p, "auxbag", "43");
    EXPECT_EQ(holeTargets(p), holeIds(10));
    EXPECT_EQ(hits(markup(p), "4030010000150"), 0);
}

TEST_F(ForgeGemPageTest, AGemWithoutTemplateOrStackShowsThePlaceholderAndTheBagStackWins) {
    const json bag = json::array({{{"instanceId", 700}, {"templateId", 4022}, {"itemType", 503}, {"stackNum", 2},
                                   {"iconCode", "4030010000177"}, {"name", "Opala da bolsa"}, {"color", 4}}});
    Forge& p = gemPage(json::array(), wornThreeAndOne(),
                       {{"1", {{"equip", {{"holeNum", 3}, {"t1", 9999}, {"t2", 4022}, {"t3", 0}}}}}});
    EXPECT_EQ(hits(markup(p), ">Gema<"), 2) << "template 9999 has no entry, 4022 no icon, and no stack of either";
    inventory({{"items", bag}});
    EXPECT_EQ(hits(markup(p), ">Gema<"), 1) << "the stack gives 4022 its icon; 9999 keeps the placeholder";
    EXPECT_GE(hits(markup(p), "4030010000177"), 2) << "hole 2 and the side list draw the bag stack's icon";
}

TEST_F(ForgeGemPageTest, TheRingMarksOnlyAPickedHoleThatExists) {
    const json seal = {{"1", {{"equip", {{"holeNum", 5}}}}}};
    const std::string ring = "border-color:#ffe28a;";
    const struct {
        const char* hole;
        int rings;
    } cases[] = {{"3", 1}, {"5", 1}, {"7", 0}, {"0", 0}, {"-2", 0}};
    Forge& p = gemPage(json::array(), wornThreeAndOne(), seal);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hole);
        act(p, "sealhole", c.hole);
        EXPECT_EQ(hits(markup(p), ring), c.rings);
    }
}

TEST_F(ForgeGemPageTest, BeforeTheSealDataTheHolesAreInactiveAndTheDataIsAskedOnce) {
    // A second opening asks again; its reply is not drained before the page is drawn.
    Forge& p = gemPage(json::array(), wornThreeAndOne(), json());
    act(p, "close");
    ASSERT_TRUE(game->openSysPanel("forge"));
    game->handleEvent({"qz:equipment", json{{"equipment", wornThreeAndOne()}}});
    act(p, "side", "gem");
    ASSERT_TRUE(p.sealDataPending);
    ASSERT_EQ(hits(markup(p), "data-act=\"sealpick\""), 1) << "the gem page is drawn";
    EXPECT_TRUE(holeTargets(p).empty());
    EXPECT_EQ(hits(markup(p), "opacity:0.35;"), 10);
    act(p, "sealhole", "2");
    act(p, "side", "gem");
    EXPECT_EQ(calls("stoneSealGetData").size(), 2u) << "one per opening: rebuilds while the request is pending ask nothing";
}

}  // namespace
}  // namespace qz::test::gem_page
