// The bag window's overlays brought in line with the bag state: the
// multi-use dialog that item use opens, and the tooltip box hidden while no
// item is pointed at. Runs once the bag's document is among the interface
// files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "inventory/BagViews.h"
#include "inventory/InventoryState.h"
#include "net/NetEvent.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"

namespace qz {
namespace {

using json = nlohmann::json;

class BagOverlaysTest : public test::GameTest {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(test::sourceDir() + "/ui/bag.rml")) GTEST_SKIP() << "no bag.rml yet";
        GameTest::SetUp();
        makeGame();
        game->setScreenState(kScreenMap);  // the bag shows only in the map
    }
    Rml::ElementDocument* doc() { return game->inventoryState->bagDocument; }
    std::string inner(const char* id) {
        Rml::Element* e = doc() ? doc()->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string();
    }
    std::string display(const char* id) {
        Rml::Element* e = doc() ? doc()->GetElementById(id) : nullptr;
        return e ? e->GetProperty("display") : std::string();
    }
};

TEST_F(BagOverlaysTest, MultiUseDialogAndHiddenTooltip) {
    game->handleEvent(NetEvent{"qz:inventory", json{{"inventory", {{"items", json::array({{{"instanceId", 40},
        {"templateId", 5400}, {"stackNum", 7}, {"name", "Caixa"}}})}}}}});
    game->openBag();
    ASSERT_NE(doc(), nullptr);
    syncBagOverlays(*game);
    EXPECT_EQ(display("veil"), "none");
    EXPECT_EQ(display("tip"), "none");
    game->bagUse(40, false);
    syncBagOverlays(*game);
    EXPECT_EQ(display("veil"), "block");
    EXPECT_EQ(display("modal"), "block");
    EXPECT_EQ(inner("m-title"), "Por favor, digite");
    EXPECT_EQ(inner("m-text"), "Digite o número de uso:");
    EXPECT_EQ(display("m-step"), "block");
    EXPECT_EQ(display("m-pass"), "none");
    EXPECT_EQ(inner("m-ok"), "Confirmar");
    EXPECT_EQ(inner("m-cancel"), "Cancelar");
    EXPECT_EQ(getValueById(doc(), "m-qin"), "7");
    EXPECT_EQ(game->inventoryState->bagQtyShown, 7);
}

}  // namespace
}  // namespace qz
