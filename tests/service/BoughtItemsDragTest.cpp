// A bought item is an ordinary item of the bag: bought through the client's
// own call, it is paid once from the purse the client shows, lies on one
// cell, keeps the binding its payment gave (paper binds, coins do not, and
// the two do not share a stack), and the player's mouse, through the shell,
// carries it to another cell where it stays, however the other items of the
// bag move afterwards.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "inventory/BagGeometry.h"
#include "inventory/InventoryState.h"
#include "net/NetThread.h"
#include "support/QueuedMouse.h"
#include "support/SignedInMap.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class BoughtItemsDragTest : public SignedInMapTest {
protected:
    // The pixel point of a point of the bag window (its own unscaled dp).
    SDL_FPoint windowPoint(float wx, float wy) {
        const float d = std::max(ui.dpRatio(), 0.5f);
        const float s = game->bagScale();
        float ox = 0.0f, oy = 0.0f;
        game->bagWindowOrigin(ox, oy);
        return {(ox + wx * s) * d, (oy + wy * s) * d};
    }
    SDL_FPoint cellCentre(int cell) {
        return windowPoint(kBagGridLeft + 25.0f + kBagCellPitch * static_cast<float>(cell % 7),
                           kBagGridTop + 25.0f + kBagCellPitch * static_cast<float>(cell / 7));
    }
    void buy(int shopSlot, const char* gold) {
        game->net->rpc("buySystemItemClient",
                       json::array({nullptr, {{"shopSlotId", shopSlot},
                                              {"buyNum", 1},
                                              {"bagCurrency", {{"gold", gold}, {"silver", "paper"}}}}}));
    }
    // The client's own records of the bag with that name, in slot order.
    std::vector<json> held(const std::string& name) {
        std::vector<json> out;
        const json items = game->inventory.value("items", json::array());
        for (const json& i : items.is_array() ? items : json::array())
            if (i.is_object() && i.value("name", "") == name) out.push_back(i);
        std::sort(out.begin(), out.end(), [](const json& a, const json& b) { return a.value("slotId", 0) < b.value("slotId", 0); });
        return out;
    }
    int slotOfName(const std::string& name) {
        const std::vector<json> all = held(name);
        return all.size() == 1 ? all[0].value("slotId", 0) : -1;
    }
    int firstSlot() { return game->inventory.value("firstSlotId", 2101); }
};

TEST_F(BoughtItemsDragTest, ABoughtItemKeepsItsBindingAndStaysWhereTheMouseCarriedIt) {
    ASSERT_NE(game->net, nullptr);
    buy(105, "paper");  // Asa de Fênix, paid with gold paper
    buy(106, "coin");   // Livro de Magia with gold coins
    buy(106, "paper");  // and again with paper
    ASSERT_TRUE(pumpUntil([&] { return held("Asa de Fênix").size() == 1 && held("Livro de Magia").size() == 2; }))
        << game->inventory.dump();
    EXPECT_EQ(held("Asa de Fênix")[0].value("binded", 0), 1) << held("Asa de Fênix")[0].dump();
    int bound = 0, loose = 0;
    for (const json& book : held("Livro de Magia")) {
        (book.value("binded", 0) ? bound : loose) += 1;
        EXPECT_EQ(book.value("stackNum", 0), 1) << book.dump();
    }
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(loose, 1);
    // The purse the client holds paid each price once: the wing 480 and a
    // book 75 of gold paper, the other book 75 of gold.
    const json purse = game->inventory.value("currencies", json::object());
    EXPECT_EQ(purse.value("goldBind", 0), 1000 - 480 - 75) << purse.dump();
    EXPECT_EQ(purse.value("gold", 0), 50000 - 75) << purse.dump();

    game->openBag();
    ui.update();
    frame();
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    const int wing = slotOfName("Asa de Fênix");
    ASSERT_GE(wing, firstSlot());
    ASSERT_LT(wing - firstSlot(), 35);
    const std::vector<json> booksBefore = held("Livro de Magia");

    // The wing onto the empty cell 20: the service hears it and the bag
    // shows it there once its next document comes.
    mouse.drag(cellCentre(wing - firstSlot()), cellCentre(20));
    EXPECT_FALSE(game->inventoryState->bagPressed);
    EXPECT_TRUE(pumpUntil([&] { return slotOfName("Asa de Fênix") == firstSlot() + 20; }))
        << "the wing lies on " << slotOfName("Asa de Fênix");

    // Another item moves (the potions of the first cell onto cell 21): the
    // bought ones stay where they lie.
    mouse.drag(cellCentre(0), cellCentre(21));
    EXPECT_TRUE(pumpUntil([&] {
        const json items = game->inventory.value("items", json::array());
        for (const json& i : items.is_array() ? items : json::array())
            if (i.is_object() && i.value("instanceId", 0) == 5001) return i.value("slotId", 0) == firstSlot() + 21;
        return false;
    })) << game->inventory.dump();
    for (int settle = 0; settle < 8; ++settle) stepUndrawn(0.25);
    EXPECT_EQ(slotOfName("Asa de Fênix"), firstSlot() + 20);
    const std::vector<json> booksAfter = held("Livro de Magia");
    ASSERT_EQ(booksAfter.size(), booksBefore.size());
    for (std::size_t i = 0; i < booksAfter.size(); ++i)
        EXPECT_EQ(booksAfter[i].value("slotId", 0), booksBefore[i].value("slotId", 0)) << booksAfter[i].dump();
}

}  // namespace
}  // namespace qz::test
