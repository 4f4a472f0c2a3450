// The storage's drags as the player's mouse makes them, queued and routed by
// the shell, at the client's window sizes: an item dragged to another cell
// of the storage, one dragged out onto the bag beside it, and one of the
// bag's dragged into the storage; the service hears each move and the cells
// show where the items went.
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/DragPicture.h"
#include "inventory/Bank.h"
#include "inventory/BagGeometry.h"
#include "inventory/InventoryState.h"
#include "support/FakeService.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"
#include "util/Json.h"

namespace qz::test::bank_shell_drag {
namespace {

using json = nlohmann::json;

class BankShellDragTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        setEnv("QZ_PANEL_OFFLINE", "1");
        makeGame(service.baseUrl());
        bankCapacity = 60;
    }
    void step() {
        frame();
        game->syncSysPanels();
    }
    // The middle of the storage's cell of that slot, where it is drawn.
    SDL_FPoint bankCell(Bank& bank, int slot) {
        Rml::Element* e =
            bank.document->QuerySelector("[data-slot=\"" + std::to_string(slot) + "\"]");
        if (!e) return {-1.0f, -1.0f};
        const ScreenBox box = screenBox(e);
        return {(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
    }
    SDL_FPoint bagCell(int cell) {
        const float d = std::max(ui.dpRatio(), 0.5f);
        const float s = game->bagScale();
        float ox = 0.0f, oy = 0.0f;
        game->bagWindowOrigin(ox, oy);
        return {(ox + (kBagGridLeft + 25.0f + kBagCellPitch * static_cast<float>(cell % kBagColumns)) * s) * d,
                (oy + (kBagGridTop + 25.0f + kBagCellPitch * static_cast<float>(cell / kBagColumns)) * s) * d};
    }
    std::vector<int> slots(const char* list) {
        std::vector<int> out;
        for (const json& i : jsonMemberOr(game->inventory, list, json::array())) out.push_back(i.value("slotId", 0));
        return out;
    }

    FakeService service;
};

TEST_P(BankShellDragTest, ItemsMoveInsideTheStorageAndToAndFromTheBag) {
    game->handleEvent({"qz:entered", {{"characterId", "101"}, {"state", {{"posX", 500}, {"posY", 400}}}}});
    ASSERT_TRUE(passLoadingScreen());
    game->handleEvent({"qz:inventory",
                       {{"inventory",
                         {{"items", {{{"instanceId", 7001}, {"templateId", 21001}, {"slotId", 2101}, {"name", "Erva"},
                                      {"stackNum", 1}}}},
                          {"bankItems", {{{"instanceId", 7300}, {"slotId", 300}, {"name", "Pedra"}},
                                         {{"instanceId", 7301}, {"slotId", 301}, {"name", "Osso"}}}}}}}});
    ASSERT_TRUE(game->openSysPanel("bank"));
    Bank* bank = dynamic_cast<Bank*>(game->sysPanels.at("bank").get());
    ASSERT_NE(bank, nullptr);
    for (int i = 0; i < 4; ++i) step();
    ASSERT_TRUE(game->inventoryState->bagOpen);
    QueuedMouse mouse(ui, *game, [&] { step(); });

    // The stone from slot 300 to the free cell of slot 308.
    const SDL_FPoint to = bankCell(*bank, 308);
    ASSERT_GE(to.x, 0.0f);
    mouse.drag(bankCell(*bank, 300), to);
    EXPECT_EQ(slots("bankItems"), (std::vector<int>{308, 301}));
    Rml::Element* moved = bank->document->QuerySelector("[data-slot=\"308\"]");
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved->GetInnerRML().find(">P<"), std::string::npos) << moved->GetInnerRML();
    EXPECT_EQ(rpcArgsOf(*game, service, "bankMove"), (std::vector<json>{json::array({nullptr, 300, 308})}));
    Rml::Element* ghost = dragPictureElement(&ui);
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->IsVisible(true)) << "the dragged picture went with the drop";

    // The bone out of the storage onto the bag's window.
    mouse.drag(bankCell(*bank, 301), bagCell(20));
    EXPECT_EQ(slots("bankItems"), (std::vector<int>{308}));
    EXPECT_EQ(rpcArgsOf(*game, service, "bankToBag").size(), 1u);
    EXPECT_EQ(slots("items").size(), 2u) << "the bag holds the bone now";

    // The herb of the bag's first cell (slot 2101) into the storage's first cell.
    mouse.drag(bagCell(0), bankCell(*bank, 300));
    const std::vector<json> toBank = rpcArgsOf(*game, service, "bagToBank");
    ASSERT_EQ(toBank.size(), 1u);
    EXPECT_EQ(toBank[0], json::array({nullptr, 2101, 300}));
    EXPECT_EQ(slots("bankItems"), (std::vector<int>{308, 300}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BankShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test::bank_shell_drag
