// Where a dragged bag item lands besides the bag itself, as the player's mouse
// carries it there, at the client's window sizes, signed in to the fake
// service: into the trade window opened with another player (an item and a
// pet place, both in the offer that is then locked), onto the automatic
// combat window's item slot, into the pet window and the character window
// (equipped), wherever those two windows were dragged to, and onto another
// tab's button of the bag.
#include <gtest/gtest.h>
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/DragPicture.h"
#include "app/ui/WindowDrag.h"
#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "inventory/BagGeometry.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "panels/pets/PetsState.h"
#include "rml/Rml.h"
#include "social/SocialState.h"
#include "support/FakeService.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"
#include "util/Json.h"
#include "world/WorldState.h"

namespace qz::test::bag_drop_targets {
namespace {

using json = nlohmann::json;

// The fake service's bag of the bot with a pet's collar added: the potion
// (5001, slot 2101, the first cell), the sword that the character wears
// (5002, slot 2102) and the collar that a pet wears (5006, slot 2103).
json botInventory() {
    auto icon = [](int tid) { return "/img/bag-icons/" + std::to_string(tid) + ".png"; };
    return json{
        {"items",
         json::array({
             {{"instanceId", 5001}, {"templateId", 21001}, {"slotId", 2101}, {"name", "Poção de Vida"},
              {"itemType", 501}, {"useType", "1"}, {"stackNum", 12}, {"color", 1}, {"iconPath", icon(21001)}},
             {{"instanceId", 5002}, {"templateId", 21002}, {"slotId", 2102}, {"name", "Espada Curta"},
              {"templateType", "18"}, {"position", 1}, {"stackNum", 1}, {"color", 3}, {"iconPath", icon(21002)}},
             {{"instanceId", 5006}, {"templateId", 21003}, {"slotId", 2103}, {"name", "Coleira de Couro"},
              {"templateType", "18"}, {"position", 50}, {"stackNum", 1}, {"color", 2}, {"iconPath", icon(21003)}},
         })},
        {"questItems", json::array()},
        {"petItems", json::array()},
        {"firstSlotId", 2101},
        {"slotCapacity", 294},
        {"openSlotCapacity", 120},
        {"tempBag", json::array()},
        {"currencies", {{"money", 1500}, {"gold", 40}}},
    };
}

class BagDropTargetsTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        service.control(json{{"op", "bag-set"}, {"cid", 101}, {"inventory", botInventory()}}.dump());
        setEnv("QZ_BOT_USER", "ana");
        setEnv("QZ_BOT_PASS", "segredo1");
        makeGame(service.baseUrl());
        ASSERT_TRUE(pumpUntil([&] {
            return game->screenState == kScreenMap && !game->world->panels.loading.active &&
                   jsonFind(game->inventory, "items") != nullptr;
        }));
        frame();
    }

    // Frames until `done` holds, laid out and not drawn while the replies
    // are awaited (drawing is most of what a frame costs), then the
    // pictures they asked for taken in and one frame drawn, as the frames
    // of a drawn wait would have left them; the wall-clock limit only
    // guards a reply that never comes.
    bool pumpUntil(const std::function<bool()>& done) {
        const Uint64 giveUpAt = SDL_GetTicks64() + 60000;
        while (SDL_GetTicks64() < giveUpAt) {
            stepUndrawn(0.1);
            if (done()) {
                awaitDownloads(0.0);
                frame(0.0);
                return true;
            }
            SDL_Delay(2);
        }
        return done();
    }

    static SDL_FPoint centreOf(const ScreenBox& box) {
        return {(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
    }
    // The middle of an element where it is drawn; (-1, -1) without one.
    static SDL_FPoint centreOf(Rml::Element* e) {
        if (!e || e->GetOffsetWidth() <= 0.0f) return {-1.0f, -1.0f};
        return centreOf(screenBox(e));
    }

    float dp() const { return std::max(ui.dpRatio(), 0.5f); }
    // The pixel point of a bag window point (unscaled bag dp).
    SDL_FPoint bagPoint(float wx, float wy) {
        const float s = game->bagScale();
        float ox = 0.0f, oy = 0.0f;
        game->bagWindowOrigin(ox, oy);
        return {(ox + wx * s) * dp(), (oy + wy * s) * dp()};
    }
    SDL_FPoint cellCentre(int cell) {
        return bagPoint(kBagGridLeft + 25.0f + kBagCellPitch * static_cast<float>(cell % kBagColumns),
                        kBagGridTop + 25.0f + kBagCellPitch * static_cast<float>(cell / kBagColumns));
    }
    SDL_FPoint tabCentre(int tab) {
        return bagPoint(kBagTabLeft + kBagTabPitch * static_cast<float>(tab) + kBagTabWidth / 2.0f, 42.0f);
    }
    SDL_FPoint petPlaceCentre(int place) {
        return bagPoint(kBagPetLeft + 25.0f + kBagCellPitch * static_cast<float>(place % kBagColumns),
                        kBagPetTop + 25.0f + kBagCellPitch * static_cast<float>(place / kBagColumns));
    }
    // The markup of the bag cell drawn under the point.
    std::string cellMarkupAt(SDL_FPoint p) {
        Rml::Element* e = ui.context()->GetElementAtPoint({p.x, p.y});
        while (e && e->GetAttribute("data-act") != "cell") e = e->GetParentNode();
        return e ? e->GetInnerRML() : std::string("(no cell)");
    }

    // A HUD button clicked with the mouse, the side bar unfolded first when
    // it holds the button folded away.
    bool clickHud(QueuedMouse& mouse, const char* act) {
        Rml::Element* button = shownHudButton(act);
        if (!button) {
            mouse.click(centreOf(game->hudDoc->QuerySelector("[data-act=\"side-toggle\"]")));
            frame();
            button = shownHudButton(act);
        }
        if (!button) return false;
        mouse.click(centreOf(button));
        frame();
        return true;
    }
    Rml::Element* shownHudButton(const char* act) {
        std::vector<Rml::Element*> found;
        game->hudDoc->QuerySelectorAll(found, std::string("[data-act=\"") + act + "\"]");
        for (Rml::Element* e : found)
            if (e->IsVisible(true) && e->GetOffsetWidth() > 0.0f) return e;
        return nullptr;
    }

    // A drag whose one move goes straight from the bag to the drop point,
    // over the window that lies above the bag there: the dragged picture is
    // under the pointer before the release.
    void dragStraight(QueuedMouse& mouse, SDL_FPoint from, SDL_FPoint to) {
        mouse.move(from);
        mouse.press(from);
        mouse.move(to, SDL_BUTTON_LMASK);
        Rml::Element* ghost = dragPictureElement(&ui);
        ASSERT_NE(ghost, nullptr);
        EXPECT_TRUE(bag().bagDragging);
        EXPECT_TRUE(ghost->IsVisible(true)) << "the dragged picture is shown";
        const ScreenBox box = screenBox(ghost);
        EXPECT_NEAR(box.left, to.x - 14.5f * dp(), 2.0f) << "the dragged picture follows the pointer";
        EXPECT_NEAR(box.top, to.y - 14.5f * dp(), 2.0f) << "the dragged picture follows the pointer";
        mouse.release(to);
        EXPECT_FALSE(ghost->IsVisible(true)) << "the dragged picture went with the drop";
    }

    std::vector<json> calls(const std::string& method) { return rpcArgsOf(*game, service, method); }
    BagState& bag() { return *game->inventoryState; }
    const std::string& toast() { return game->hud->toastText; }

    FakeService service;
};

// The other player asks to trade, the player accepts on the request's card;
// the potion and then the first pet place are dragged into the trade window,
// which shows both in the player's offer, and the lock sends them.
TEST_P(BagDropTargetsTest, TheTradeWindowTakesAnItemAndAPet) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    service.control(R"({"op": "trade-request", "cid": 101})");
    ASSERT_TRUE(pumpUntil([&] { return !game->socialState->socialRequests.empty(); }));
    Rml::ElementDocument*& social = game->socialState->socialDocument;
    ASSERT_TRUE(pumpUntil(
        [&] { return social && centreOf(social->QuerySelector("[data-act=\"rq-ok\"]")).x >= 0.0f; }));
    mouse.click(centreOf(social->QuerySelector("[data-act=\"rq-ok\"]")));
    ASSERT_TRUE(pumpUntil([&] { return game->marketState->tradeOpen; }));
    ASSERT_TRUE(bag().bagOpen) << "the trade opens the bag beside it";
    ASSERT_TRUE(pumpUntil([&] {
        const json& pets = game->petsState->pets;
        return pets.is_array() && !pets.empty();
    }));
    frame();
    Rml::ElementDocument* trade = game->marketState->tradeDoc;
    ASSERT_NE(trade, nullptr);
    const SDL_FPoint into = centreOf(trade->GetElementById("win"));
    ASSERT_GE(into.x, 0.0f);

    dragStraight(mouse, cellCentre(0), into);
    EXPECT_FALSE(bag().bagPressed);
    EXPECT_EQ(game->marketState->tradeItems, (std::vector<std::int64_t>{5001}));
    Rml::Element* grid = trade->GetElementById("me-grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(grid->GetInnerRML().find("21001.png"), std::string::npos) << grid->GetInnerRML();

    const std::int64_t petId = jsonInt64(game->petsState->pets[0], "id", 0);
    Rml::Element* place = ui.context()->GetElementAtPoint({petPlaceCentre(0).x, petPlaceCentre(0).y});
    ASSERT_TRUE(place && place->GetOwnerDocument() == bag().bagDocument) << "the pet's place is in sight";
    dragStraight(mouse, petPlaceCentre(0), into);
    EXPECT_EQ(bag().bagDragPet, -1);
    ASSERT_EQ(game->marketState->tradePets.size(), 1u);
    EXPECT_EQ(jsonInt64(game->marketState->tradePets[0], "id", 0), petId);
    // The pet's place of the offer shows its level and can be taken back.
    const std::string level = "Lv" + std::to_string(jsonInt64(game->petsState->pets[0], "level", 0));
    EXPECT_NE(grid->GetInnerRML().find(level), std::string::npos) << grid->GetInnerRML();
    EXPECT_NE(grid->QuerySelector("[data-act=\"rm-pet\"]"), nullptr) << grid->GetInnerRML();

    mouse.click(centreOf(trade->GetElementById("b-lock")));
    const std::vector<json> locks = calls("tradeLock");
    ASSERT_EQ(locks.size(), 1u);
    const json offer = locks[0].size() > 1 ? locks[0][1] : json();
    EXPECT_EQ(jsonInt64(jsonMember(jsonMember(offer, "itemList"), "0"), "instanceId", 0), 5001) << offer.dump();
    EXPECT_EQ(jsonInt64(jsonMember(offer, "petIds"), "0", 0), petId) << offer.dump();
    EXPECT_EQ(jsonMember(offer, "petIds").size(), 1u) << offer.dump();
}

// The combat window opened from the side bar; the potion dropped on its mana
// item slot takes that place, the slot shows it and the settings are saved.
TEST_P(BagDropTargetsTest, TheCombatWindowTakesAnItemOnItsSlot) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    ASSERT_TRUE(clickHud(mouse, "Combate"));
    ASSERT_TRUE(clickHud(mouse, "Bolsa"));
    ASSERT_TRUE(pumpUntil([&] { return bag().bagOpen && game->combatWindowOpen(); }));
    Rml::ElementDocument* combat = game->battle->combatWindows.combatDoc;
    ASSERT_NE(combat, nullptr);
    std::vector<Rml::Element*> slots;
    combat->QuerySelectorAll(slots, ".slot");
    ASSERT_GE(slots.size(), 3u);
    const SDL_FPoint slot = centreOf(slots[2]);  // the character's mana item
    ASSERT_GE(slot.x, 0.0f);

    mouse.drag(cellCentre(0), slot);
    EXPECT_FALSE(bag().bagPressed);
    EXPECT_EQ(jsonInt64(game->battle->autoBattle.autoBattleSettings, "playerMpItemId", 0), 21001);
    Rml::Element* shown = ui.context()->GetElementAtPoint({slot.x, slot.y});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetOwnerDocument(), combat);
    EXPECT_NE(shown->GetAttribute("src").find("21001"), std::string::npos) << elementPath(shown);
    const std::vector<json> saved = calls("saveAutoBattleConfig");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(jsonInt64(saved.back().size() > 1 ? saved.back()[1] : json(), "playerMpItemId", 0), 21001);
}

// A bag tab's button takes the potion: it goes to that tab's first free
// slot, the first cell empties, and the tab opened by a click shows it. A
// locked tab's button takes nothing and says why.
TEST_P(BagDropTargetsTest, AnotherTabsButtonTakesAnItem) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    ASSERT_TRUE(clickHud(mouse, "Bolsa"));
    ASSERT_TRUE(pumpUntil([&] { return bag().bagOpen; }));
    ASSERT_NE(cellMarkupAt(cellCentre(0)).find("21001.png"), std::string::npos) << cellMarkupAt(cellCentre(0));

    mouse.drag(cellCentre(0), tabCentre(1));
    EXPECT_FALSE(bag().bagPressed);
    EXPECT_EQ(calls("moveItem"), (std::vector<json>{json::array({nullptr, 2101, 2150})}));
    EXPECT_EQ(toast(), "Item movido para a aba 2.");
    EXPECT_EQ(cellMarkupAt(cellCentre(0)).find("21001.png"), std::string::npos) << cellMarkupAt(cellCentre(0));

    // 120 open slots: the fourth tab is still locked.
    mouse.drag(cellCentre(1), tabCentre(3));
    EXPECT_EQ(toast(), "Esta aba ainda está trancada.");
    EXPECT_EQ(calls("moveItem").size(), 1u);
    EXPECT_NE(cellMarkupAt(cellCentre(1)).find("21002.png"), std::string::npos) << cellMarkupAt(cellCentre(1));

    mouse.click(tabCentre(1));
    ASSERT_TRUE(pumpUntil([&] { return bag().bagTab == 1; }));
    EXPECT_NE(cellMarkupAt(cellCentre(0)).find("21001.png"), std::string::npos) << cellMarkupAt(cellCentre(0));
}

// The pet window and the character window, each opened from the HUD over
// the bag and dragged aside by its title strip: the pet's collar dropped in
// the pet window goes on the pet the player picked there (not the one the
// window showed first), and the sword dropped in the character window is put
// on, the open window then showing it in its slot. The drop lands where the
// window was moved to, outside the box the window filled before the move.
// The sword goes with a flick: its press, move and release all come before
// the next frame.
TEST_P(BagDropTargetsTest, ThePetAndCharacterWindowsEquipWhatIsDroppedInThem) {
    struct Case {
        const char* act;
        float boxHalfWidth;  // dp
        int cell;            // the item's bag cell
        bool flick;          // no frame between the drag's events
        const char* method;
        json args;
    };
    const Case cases[] = {
        {"Mascote", 263.0f, 2, false, "petEquipOn", json::array({nullptr, 7002, 5006})},
        {"Perso", 255.0f, 1, true, "equipOn", json::array({5002})},
    };
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    QueuedMouse quick(ui, *game);
    ASSERT_TRUE(clickHud(mouse, "Bolsa"));
    ASSERT_TRUE(pumpUntil([&] { return bag().bagOpen; }));
    const float d = dp();
    const float W = static_cast<float>(GetParam().x) / d, H = static_cast<float>(GetParam().y) / d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.act);
        ASSERT_TRUE(clickHud(mouse, c.act));
        const bool pet = std::string(c.act) == "Mascote";
        Rml::ElementDocument* doc = pet ? game->petsState->petDoc : game->characterState->charDoc;
        ASSERT_NE(doc, nullptr);
        // The equipment slot of the character window that shows an item.
        auto showsInASlot = [doc](const char* id) {
            return doc->QuerySelector(std::string("[data-act=\"slot\"][data-id=\"") + id + "\"]") != nullptr;
        };
        // The pet window shows the pets the service sent.
        if (pet) {
            ASSERT_TRUE(pumpUntil([&] { return jsonInt64(game->petsState->activePet, "id", 0) == 7001; }));
            // The player picks the second pet in the window's list.
            Rml::Element* row = doc->QuerySelector("[data-act=\"pick\"][data-id=\"7002\"]");
            const SDL_FPoint at = centreOf(row);
            Rml::Element* under = ui.context()->GetElementAtPoint({at.x, at.y});
            ASSERT_TRUE(under && under->GetOwnerDocument() == doc) << "the second pet's row is in sight";
            mouse.click(at);
            ASSERT_EQ(game->petsState->selectedPetId, 7002);
        } else {
            // The window shows what the character wears before the drop; every
            // equipment document asked for after it holds the sword in the
            // first slot.
            ASSERT_TRUE(pumpUntil([&] { return showsInASlot("7001"); }));
            ASSERT_FALSE(showsInASlot("5002"));
            const json worn = {{"instanceId", 5002}, {"position", 1}, {"name", "Espada Curta"}, {"color", 3}};
            service.script(json::array({{{"path", "/api/bootstrap/equipment"},
                                         {"times", 1000},
                                         {"json", {{"ok", true}, {"equipment", {{"slots", json::array({worn})}}}}}}})
                               .dump());
        }
        frame();
        Rml::Element* win = doc->GetElementById("win");
        ASSERT_NE(win, nullptr);
        const ScreenBox before = screenBox(win);
        const SDL_FPoint grip{(before.left + before.right) / 2.0f, before.top + 8.0f * d};
        mouse.drag(grip, {grip.x + 300.0f * d, grip.y});
        const WindowOffset offset = windowDragOffset(doc);
        ASSERT_GT(offset.x, c.boxHalfWidth + 10.0f) << "the window was not moved aside";

        // The middle of the window where it stands now, off the bag's grid
        // and tabs: the box it filled before does not reach it.
        const SDL_FPoint to{(W / 2.0f + offset.x) * d, (H / 2.0f + offset.y) * d};
        Rml::Element* under = ui.context()->GetElementAtPoint({to.x, to.y});
        ASSERT_TRUE(under && under->GetOwnerDocument() == doc) << (under ? elementPath(under) : "nothing");
        ASSERT_EQ(game->bagCellAt(to.x, to.y), -1);
        ASSERT_EQ(game->bagTabAt(to.x, to.y), -1);
        const SDL_FPoint from = cellCentre(c.cell);
        Rml::Element* item = ui.context()->GetElementAtPoint({from.x, from.y});
        ASSERT_TRUE(item && item->GetOwnerDocument() == bag().bagDocument) << "the item's cell is in sight";

        if (c.flick) {
            quick.move(from);
            quick.press(from);
            quick.move(to, SDL_BUTTON_LMASK);
            quick.release(to);
            frame();
        } else {
            dragStraight(mouse, from, to);
        }
        EXPECT_FALSE(bag().bagPressed);
        EXPECT_EQ(bag().bagDialog, kBagDialogNone) << "no discard asked";
        EXPECT_EQ(calls(c.method), (std::vector<json>{c.args})) << toast();
        if (!pet) {
            EXPECT_TRUE(pumpUntil([&] { return showsInASlot("5002"); }))
                << "the open window never showed the sword it put on";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BagDropTargetsTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test::bag_drop_targets
