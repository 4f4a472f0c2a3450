// The trade window drawn through the real renderer: placed right of the bag
// (moved to the left edge) and scaled to the room left, its grids, coins,
// badges, buttons and password box built from the trade state, clicks
// through the document, and the hit box the bag's drags test. With
// QZ_TEST_SHOTS set the windows are also kept as pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/WindowDrag.h"
#include "inventory/BagGeometry.h"
#include "rml/Rml.h"
#include "tests/market/trade/TradeFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// One window size and what the trade window should look like in it. The expected scale, left and
// top are kept as text because they are compared with attribute and property text.
struct TradeGeometry {
    int width, height;
    const char* scale;
    const char* left;
    const char* top;
    // Counted from the bag's usual place; a negative value means to the left.
    float bagShift;  // dp the bag is moved by
};

class TradeWindowTest : public TradeTest, public ::testing::WithParamInterface<TradeGeometry> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }
    // The tests do not lean on a live server: the replies and partner messages they need are
    // handed in through result() and push().
    std::string serverUrl() override { return "http://127.0.0.1:9"; }

    // The base set-up has to run first, as the interface is scaled right after it. Dividing by the
    // current ratio cancels it: a stage fit of 1.5 gets a scale of 1/1.5, so dp figures can be
    // compared with pixels.
    void SetUp() override {
        TradeTest::SetUp();
        // One dp to one pixel, whatever the window's stage fit.
        ui.setUiScale(1.0f / ui.dpRatio());
        for (int i = 0; i < 20; ++i) stepUndrawn(1.0);  // past the map's loading screen
    }

    Rml::Element* element(const std::string& id) { return trade().tradeDoc->GetElementById(id); }
    // A missing element gives a text that matches no expected content, so the check fails with a
    // readable message instead of reading through a null pointer.
    std::string inner(const std::string& id) {
        Rml::Element* e = element(id);
        return e ? e->GetInnerRML() : "<missing>";
    }
    // The frames before the request let pending changes reach the screen, and the one after it
    // draws the picture asked for. The size is part of the file name, as in "troca-640x480.png",
    // so the parameter sets do not overwrite each other's pictures. Without the variable only the
    // frames are drawn.
    void shot(const std::string& name) {
        for (int i = 0; i < 3; ++i) frame();
        if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
            renderer.requestScreenshot(std::string(dir) + "/" + name + "-" + std::to_string(GetParam().width) + "x" +
                                       std::to_string(GetParam().height) + ".png");
        frame();
    }
};

TEST_P(TradeWindowTest, SitsRightOfTheBagScaledToTheRoomLeft) {
    const TradeGeometry& g = GetParam();
    openTrade();
    stepUndrawn();
    ASSERT_NE(trade().tradeDoc, nullptr);
    EXPECT_TRUE(ui.isDocumentVisible(trade().tradeDoc));
    Rml::Element* win = element("win");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->GetAttribute("data-scale"), g.scale);
    EXPECT_TRUE(win->IsPropertyUnchanged("left", g.left)) << win->GetLocalProperty("left");
    EXPECT_TRUE(win->IsPropertyUnchanged("top", g.top)) << win->GetLocalProperty("top");
    EXPECT_TRUE(win->IsPropertyUnchanged("transform", std::string("scale(") + g.scale + ")"));
    EXPECT_NEAR(windowDragOffset(game->inventoryState->bagDocument).x, g.bagShift, 0.1f);
    EXPECT_TRUE(game->inventoryState->bagOpen);
    shot("troca");
    // Closing the trade must also undo the move of the bag, so its offset is expected at exactly
    // 0, not just near it.
    act("cancel");
    stepUndrawn();
    EXPECT_FALSE(ui.isDocumentVisible(trade().tradeDoc));
    EXPECT_EQ(windowDragOffset(game->inventoryState->bagDocument).x, 0.0f);
}

// The tops fit a window 392dp high, centred: (480 - 392) / 2 = 44, (800 - 392) / 2 = 204, and at
// scale 1.918 it is about 752 high, so (1080 - 752) / 2 = 164. The lefts 306 and 166 both leave
// 334dp to the right edge; at width 300 the left stops at 6. The bag's shift is 8 minus the left
// edge of a centred bag at its own scale (1, 0.6 or 0.851), which brings that edge to 8dp.
INSTANTIATE_TEST_SUITE_P(Sizes, TradeWindowTest,
                         ::testing::Values(TradeGeometry{1920, 1080, "1.918", "560.0dp", "164.0dp", 8.0f - (960.0f - kBagWindowWidth / 2.0f)},
                                           TradeGeometry{640, 480, "1.000", "306.0dp", "44.0dp", 8.0f - (320.0f - 0.6f * kBagWindowWidth / 2.0f)},
                                           TradeGeometry{500, 800, "1.000", "166.0dp", "204.0dp", 8.0f - (250.0f - 0.851f * kBagWindowWidth / 2.0f)},
                                           TradeGeometry{300, 800, "1.000", "6.0dp", "204.0dp", 8.0f - (150.0f - 0.851f * kBagWindowWidth / 2.0f)}),
                         [](const ::testing::TestParamInfo<TradeGeometry>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters, digits or underscores; two rows of the same size
                             // would clash.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// An own suite, so that these tests run with their own list of sizes while sharing the fixture; an
// instantiation applies to all tests of its suite.
class TradeViewTest : public TradeWindowTest {};

// One trade is followed from building the offer to the confirmation. The steps build on each
// other: the confirm button only opens up once the partner's push and the own lock have both
// arrived.
TEST_P(TradeViewTest, GridsCoinsBadgesAndButtonsFollowTheState) {
    loadPets(json::array({{{"id", 301}, {"name", "Lobo"}, {"level", 9}, {"color", 2}, {"iconPath", "img/card-icon.png"}}}));
    openTrade();
    stepUndrawn();
    EXPECT_EQ(inner("title"), "Negociar com Outro");
    EXPECT_EQ(inner("pa-n"), "Outro");
    EXPECT_EQ(inner("me-st"), "MONTANDO");
    EXPECT_EQ(inner("b-lock"), "Travar");
    EXPECT_TRUE(element("b-conf")->IsClassSet("off"));
    EXPECT_EQ(inner("hint"),
              "Toque 2 vezes (ou arraste) um item ou mascote da Bolsa para a vaga. Digite o valor das moedas.");

    // Items through the bag's taps, a pet through the bag's pet action.
    game->bagTapItem(5001, 2101);
    game->bagTapItem(5002, 2102);
    game->bagItemAction("pet", "0");
    stepUndrawn();
    const std::string mine = inner("me-grid");
    EXPECT_NE(mine.find("data-act=\"rm-item\" data-id=\"0\" style=\"left:0dp; top:0dp;\""), std::string::npos) << mine;
    // Items fill a column downwards before the next one starts: index 1 is at row 1 of column 0,
    // and index 9 would be at 9 / 5 = 1, 9 % 5 = 4, the cell still empty at left 29, top 116.
    EXPECT_NE(mine.find("data-act=\"rm-item\" data-id=\"1\" style=\"left:0dp; top:29dp;\""), std::string::npos);
    EXPECT_NE(mine.find("data-act=\"rm-pet\" data-id=\"0\" style=\"left:66dp; top:0dp;\""), std::string::npos);
    // An element without content is written back by the document as a self-closing tag, so this
    // text differs from the "></div>" that the cell builder returns.
    EXPECT_NE(mine.find("<div class=\"c\" style=\"left:29dp; top:116dp;\"/>"), std::string::npos) << mine;
    EXPECT_NE(mine.find("<div class=\"lv\">Lv9</div>"), std::string::npos);

    // A click on a filled cell of the document takes the item back.
    Rml::Element* cell = trade().tradeDoc->QuerySelector("[data-act=\"rm-item\"][data-id=\"1\"]");
    ASSERT_NE(cell, nullptr);
    cell->Click();
    // Checked without a step in between: the click changes the offer at once. Index 1 was item
    // 5002, so 5001 remains.
    EXPECT_EQ(trade().tradeItems, (std::vector<std::int64_t>{5001}));

    // The partner's offer: an object in key order, read-only, the 11th item left out.
    json items = json::array();
    // Counts run from 2 to 12, as a count of 1 would not be shown. The tenth item has 11 and the
    // eleventh 12, so finding "11" but no "12" proves the cut after ten cells.
    for (int i = 0; i < 11; ++i) items.push_back({{"instanceId", 7000 + i}, {"stackNum", i + 2}});
    push("onTargetLock", json::array({json{{"itemList", items}, {"money", 1234567}, {"gold", -3}}}));
    stepUndrawn();
    const std::string theirs = inner("pa-grid");
    EXPECT_EQ(theirs.find("data-act"), std::string::npos) << theirs;
    EXPECT_NE(theirs.find("<div class=\"n\">2</div>"), std::string::npos);
    EXPECT_NE(theirs.find("<div class=\"n\">11</div>"), std::string::npos);
    EXPECT_EQ(theirs.find("<div class=\"n\">12</div>"), std::string::npos);
    EXPECT_EQ(inner("p-money"), "1.234.567");
    EXPECT_EQ(inner("p-gold"), "0");
    EXPECT_EQ(inner("pa-st"), "TRAVADA");
    EXPECT_TRUE(element("pa-st")->IsClassSet("trav"));

    // Lock through the document's own button.
    type("c-gold", "1.500 ouro");
    // The label goes through a waiting state: the click alone gives "Travando...", and only the
    // reply handed in below turns it into "Travada".
    element("b-lock")->Click();
    stepUndrawn();
    EXPECT_EQ(inner("b-lock"), "Travando...");
    result("tradeLock", true, {{"flag", true}});
    stepUndrawn();
    EXPECT_EQ(inner("b-lock"), "Travada");
    EXPECT_TRUE(element("b-lock")->IsClassSet("off"));
    EXPECT_EQ(inner("v-gold"), "1.500");
    // Once locked, the input gives way to a plain text element holding the parsed and grouped
    // amount.
    EXPECT_EQ(element("c-gold")->GetProperty("display"), "none");
    EXPECT_EQ(element("v-gold")->GetProperty("display"), "block");
    EXPECT_EQ(inner("me-grid").find("data-act"), std::string::npos);  // locked: no actions
    EXPECT_TRUE(element("b-conf")->IsClassSet("gold"));
    EXPECT_FALSE(element("b-conf")->IsClassSet("off"));
    EXPECT_EQ(inner("hint"), "Os dois travaram. Confira a oferta e confirme com a senha.");
    shot("troca-travada");

    element("b-conf")->Click();
    stepUndrawn();
    EXPECT_EQ(element("modal")->GetProperty("display"), "block");
    EXPECT_EQ(element("veil")->GetProperty("display"), "block");
    EXPECT_EQ(inner("m-text"), "Informe a senha de segurança para confirmar a troca com Outro.");
    shot("troca-senha");
    type("m-pass", "1234");
    element("m-ok")->Click();
    stepUndrawn();
    EXPECT_EQ(element("modal")->GetProperty("display"), "none");
    // No reply is fed in for the confirmation; the state shows as soon as the password is sent.
    EXPECT_EQ(inner("me-st"), "CONFIRMOU");
    EXPECT_TRUE(element("me-st")->IsClassSet("conf"));
    EXPECT_FALSE(element("me-st")->IsClassSet("trav"));
    EXPECT_EQ(inner("hint"), "Esperando Outro confirmar.");
    // The password must not stay behind in the input after the box closes.
    EXPECT_EQ(getValueById(trade().tradeDoc, "m-pass"), "");
}

TEST_P(TradeViewTest, AnOfferedItemThatLeftTheBagShowsAnEmptyCell) {
    openTrade();
    game->bagTapItem(5004, 2105);
    json inventory = bagTestInventory();
    inventory["items"].erase(3);  // 5004 is gone
    game->handleEvent({"qz:inventory", json{{"inventory", inventory}}});
    act("nada");  // any action redraws
    stepUndrawn();
    EXPECT_EQ(inner("me-grid").find("data-act"), std::string::npos);
    // The offer itself still lists the item; only its cell is empty. Its position is therefore
    // kept, in line with the gap tradeOfferJson leaves for a missing record.
    EXPECT_EQ(trade().tradeItems, (std::vector<std::int64_t>{5004}));
}

TEST_P(TradeViewTest, TheHitBoxIsTheScaledWindowEdgesIncluded) {
    openTrade();
    stepUndrawn();
    Rml::Element* win = element("win");
    ASSERT_NE(win, nullptr);
    const Rml::Vector2f at = win->GetAbsoluteOffset();
    const float k = win->GetAttribute("data-scale", 1.0f);
    // The layout size does not include the transform, so the scale is applied by hand: a window
    // 200 wide at x 100 with scale 1.5 ends at 100 + 300 = 400.
    const float right = at.x + win->GetOffsetWidth() * k, bottom = at.y + win->GetOffsetHeight() * k;
    EXPECT_TRUE(game->isOverTradeWindow(right, bottom));
    EXPECT_TRUE(game->isOverTradeWindow(at.x, at.y));
    EXPECT_FALSE(game->isOverTradeWindow(right + 0.5f, bottom));
    EXPECT_FALSE(game->isOverTradeWindow(at.x - 0.5f, at.y));
    // Without the attribute the scale counts as 1, so the hit box ends at the unscaled width.
    win->RemoveAttribute("data-scale");
    EXPECT_FALSE(game->isOverTradeWindow(at.x + win->GetOffsetWidth() + 0.5f, at.y));
    EXPECT_TRUE(game->isOverTradeWindow(at.x + win->GetOffsetWidth(), at.y));
    act("cancel");
    // A closed trade is never hit, even at a point that was inside it a moment ago.
    EXPECT_FALSE(game->isOverTradeWindow(at.x + 1.0f, at.y + 1.0f));
}

// Only the size is used by these tests, so the expected geometry stays blank.
INSTANTIATE_TEST_SUITE_P(Sizes, TradeViewTest,
                         ::testing::Values(TradeGeometry{800, 600, "", "", "", 0.0f},
                                           TradeGeometry{1920, 1080, "", "", "", 0.0f}),
                         [](const ::testing::TestParamInfo<TradeGeometry>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test
