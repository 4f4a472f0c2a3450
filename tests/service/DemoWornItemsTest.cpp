// The demo's items as a player handles them with the mouse, the program in
// process against the fake service with the demo's art folder given (a
// generated stand-in), its mouse driven through SDL's queue and the shell's
// routing (support/QueuedMouse.h). From the character list, JOGAR; then the
// smith's helmet and shield are bought in his shop, the helmet worn by a drag
// from the bag onto the character window and the shield by a right click,
// the worn breastplate taken off by a double click on its slot, four of the
// twelve potions used at once through the bag's quantity dialog, and Mestra
// Iara's reward quest handed in with the sword chosen; the bag and the open
// character window follow each change. Back at the character
// list through Ajustes › Personagens and JOGAR again, every item lies where
// the player put it: the helmet worn before on the helmet's old cell, the
// breastplate on the cell it was taken off to, the rest of the potions on
// theirs, the chosen sword in the bag, and the character window shows the
// helmet and the shield on their slots.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cmath>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "inventory/BagGeometry.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "quests/QuestsState.h"
#include "rml/Rml.h"
#include "support/DemoArtFolder.h"
#include "support/FakeService.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

struct WornItemsArt : DemoArtFiles {
    WornItemsArt() : DemoArtFiles("qz-demo-worn") {
        write("tilesetdefs/tileset_grassland.txt", "img=images/tilesets/grass.png\ntile=16,0,0,64,32,32,16\n");
        write("images/tilesets/grass.png", solidPng(64, 32, 60, 170, 50, 255));
        write("images/portraits/male01.png", solidPng(8, 8, 200, 160, 120, 255));  // the townsfolk's faces
    }
};

constexpr long long kWornTestSmith = 501, kWornTestIara = 5201;
constexpr int kWornTestQuest = 8104;   // "Recompensa do mestre": a sword or a shield
constexpr int kWornTestSword = 20011;  // the reward's id as the dialog offers it
constexpr long long kWornTestPotions = 5001;  // twelve "Poção de Vida" on the first cell
constexpr long long kWornTestBreastplate = 7003;  // worn at the start, on slot 4

class DemoWornItemsTest : protected WornItemsArt, public GameTest {
protected:
    SDL_Point windowSize() const override { return {1280, 720}; }
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        setEnv("QZ_BOT_USER", "ana");
        setEnv("QZ_BOT_PASS", "segredo1");
        setEnv("QZ_STAY_LOBBY", "1");  // signed in, the bot stops at the character list
        makeGame(service.baseUrl());
    }

    // Undrawn frames until `done` holds; the wall-clock limit only guards a
    // reply that never comes.
    bool pumpUntil(const std::function<bool()>& done) {
        const Uint64 giveUpAt = SDL_GetTicks64() + 90000;
        while (SDL_GetTicks64() < giveUpAt) {
            stepUndrawn(0.25);
            if (done()) return true;
            SDL_Delay(2);
        }
        return done();
    }
    bool middleOf(Rml::Element* e, SDL_FPoint& at) {
        if (!e || !e->IsVisible(true) || e->GetOffsetWidth() <= 0.0f) return false;
        const ScreenBox box = screenBox(e);
        at = {(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
        return true;
    }
    // Waits for the element to be drawn, then clicks its middle.
    void clickWhenShown(QueuedMouse& mouse, const std::function<Rml::Element*()>& find, const std::string& what) {
        SDL_FPoint at{};
        ASSERT_TRUE(pumpUntil([&] {
            frame();
            return middleOf(find(), at);
        })) << "no " << what << " on the screen";
        mouse.click(at);
    }
    Rml::Element* inDoc(Rml::ElementDocument* doc, const std::string& selector) {
        return doc ? doc->QuerySelector(selector) : nullptr;
    }

    void playFromTheLobby(QueuedMouse& mouse) {
        SDL_FPoint play{};
        ASSERT_TRUE(pumpUntil([&] {
            return game->screenState == kScreenCharacters && game->lobbyDoc &&
                   middleOf(game->lobbyDoc->GetElementById("play"), play);
        })) << "no character list with its JOGAR";
        mouse.click(play);
        ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenMap && !game->world->panels.loading.active; }))
            << "JOGAR did not take the character into the map";
    }

    // A townsperson clicked where the player sees it: on its figure, 40
    // units above its feet, through the camera.
    void clickNpc(QueuedMouse& mouse, long long id) {
        ASSERT_TRUE(pumpUntil([&] { return game->world->sceneNpcs.count(id) > 0; })) << "no NPC " << id;
        frame();  // the camera follows the player as a frame is drawn
        const Npc& npc = game->world->sceneNpcs.at(id);
        const float z = game->world->viewScale;
        const SDL_FPoint at = {(npc.x - game->world->viewLeft) * z, (npc.y - 40.0f - game->world->viewTop) * z};
        ASSERT_TRUE(at.x > 0.0f && at.x < 1280.0f && at.y > 0.0f && at.y < 720.0f)
            << "NPC " << id << " out of view at " << at.x << ", " << at.y;
        mouse.click(at);
    }

    // The bag's items as the client holds them.
    const json* item(const std::function<bool(const json&)>& match) {
        const json& items = game->inventory.is_object() ? game->inventory["items"] : game->inventory;
        if (!items.is_array()) return nullptr;
        for (const json& i : items)
            if (i.is_object() && match(i)) return &i;
        return nullptr;
    }
    const json* named(const std::string& name) {
        return item([&](const json& i) { return i.value("name", "") == name && i.value("slotId", 0) > 0; });
    }
    const json* byId(long long id) {
        return item([&](const json& i) { return i.value("instanceId", 0LL) == id; });
    }
    int slotOf(const json* i) { return i ? i->value("slotId", 0) : 0; }
    int firstSlot() { return game->inventory.value("firstSlotId", 2101); }

    // The pixel point of a bag cell's middle (a cell of the first tab).
    SDL_FPoint cellMiddle(int slot) {
        const int cell = slot - firstSlot();
        const float d = std::max(ui.dpRatio(), 0.5f);
        const float s = game->bagScale();
        float ox = 0.0f, oy = 0.0f;
        game->bagWindowOrigin(ox, oy);
        const float wx = kBagGridLeft + 25.0f + kBagCellPitch * static_cast<float>(cell % 7);
        const float wy = kBagGridTop + 25.0f + kBagCellPitch * static_cast<float>(cell / 7);
        return {(ox + wx * s) * d, (oy + wy * s) * d};
    }

    // A worn piece's slot in the character window, drawn, with its middle.
    Rml::Element* wornSlot(long long id) {
        return inDoc(game->characterState->charDoc, "[data-act=\"slot\"][data-id=\"" + std::to_string(id) + "\"]");
    }
    long long wornAt(int position) {
        const json* worn = game->equipAtPosition(position);
        return worn ? worn->value("instanceId", 0LL) : 0;
    }

    // The bag opened anew, so that it lies over the character window.
    void reopenBag(QueuedMouse& mouse) {
        if (game->inventoryState->bagOpen) {
            clickWhenShown(mouse, [&] { return inDoc(game->inventoryState->bagDocument, "#x"); }, "bag close button");
            ASSERT_TRUE(pumpUntil([&] { return !game->inventoryState->bagOpen; }));
        }
        clickWhenShown(mouse, [&] { return inDoc(game->hudDoc, "[data-act=\"Bolsa\"]"); }, "bag button");
        ASSERT_TRUE(pumpUntil([&] {
            frame();
            return game->inventoryState->bagOpen && game->inventoryState->bagDocument &&
                   game->inventoryState->bagDocument->IsVisible();
        }));
    }

    // One of the smith's goods bought through his shop: its buy button and
    // the dialog's confirmation.
    void buy(QueuedMouse& mouse, const std::string& name) {
        const auto& entries = game->marketState->catalogue.marketEntries;
        int index = -1;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == name) index = static_cast<int>(i);
        ASSERT_GE(index, 0) << "the smith sells no " << name;
        clickWhenShown(
            mouse,
            [&] {
                return inDoc(game->marketState->npcShop.npcShopWindow,
                             "[data-act=\"buy\"][data-id=\"" + std::to_string(index) + "\"]");
            },
            "buy button of " + name);
        clickWhenShown(mouse, [&] { return inDoc(game->marketState->buyDoc, "[data-act=\"go\"]"); },
                       "confirmation of " + name);
        ASSERT_TRUE(pumpUntil([&] { return named(name) != nullptr; }))
            << name << " never reached the bag; the dialog said "
            << (game->marketState->buyDoc ? game->marketState->buyDoc->GetInnerRML() : std::string("nothing"));
    }

    FakeService service;
};

TEST_F(DemoWornItemsTest, EveryItemIsWhereThePlayerPutItAfterTheCharacterList) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    // Silver paper enough for the shield (the purse starts with 320 of it).
    service.control(R"({"op": "market-set", "wallet": {"moneyBind": 5000}})");
    ASSERT_NO_FATAL_FAILURE(playFromTheLobby(mouse));

    // The smith's shop: the helmet and the shield bought.
    ASSERT_NO_FATAL_FAILURE(clickNpc(mouse, kWornTestSmith));
    ASSERT_TRUE(pumpUntil([&] { return game->marketState->npcShopMode && !game->marketState->catalogue.marketEntries.empty(); }))
        << "the smith opened no shop";
    ASSERT_NO_FATAL_FAILURE(buy(mouse, "Elmo de Couro"));
    ASSERT_NO_FATAL_FAILURE(buy(mouse, "Escudo de Madeira"));
    const long long helmet = named("Elmo de Couro")->value("instanceId", 0LL);
    const long long shield = named("Escudo de Madeira")->value("instanceId", 0LL);
    const int helmetCell = slotOf(named("Elmo de Couro"));
    const int shieldCell = slotOf(named("Escudo de Madeira"));
    clickWhenShown(mouse, [&] { return inDoc(game->marketState->npcShop.npcShopWindow, "[data-act=\"close\"]"); },
                   "shop close button");
    ASSERT_TRUE(pumpUntil([&] { return !game->marketState->npcShopMode; }));

    // The character window, and the bag over it.
    clickWhenShown(mouse, [&] { return inDoc(game->hudDoc, "[data-act=\"Perso\"]"); }, "character button");
    ASSERT_TRUE(pumpUntil([&] {
        frame();
        return game->characterState->charOpen && wornSlot(kWornTestBreastplate) != nullptr;
    })) << "the character window shows no worn breastplate";
    const long long helmetBefore = wornAt(1);
    ASSERT_GT(helmetBefore, 0) << "no helmet worn at the start";
    ASSERT_NO_FATAL_FAILURE(reopenBag(mouse));

    // The bought helmet dragged onto the character window, beside the bag:
    // worn, and the helmet worn before lies on its cell.
    const float d = std::max(ui.dpRatio(), 0.5f);
    const SDL_FPoint onCharacter = {(1280.0f / d / 2.0f - 200.0f) * d, 720.0f / 2.0f};
    mouse.drag(cellMiddle(helmetCell), onCharacter, 6);
    ASSERT_TRUE(pumpUntil([&] { return byId(helmet) == nullptr; }))
        << "the dragged helmet is still in the bag; the service heard " << service.control(R"({"op": "sheet-log"})");
    EXPECT_TRUE(pumpUntil([&] { return slotOf(byId(helmetBefore)) == helmetCell; }))
        << "the helmet worn before is not on the bought one's cell: " << game->inventory.dump();
    EXPECT_TRUE(pumpUntil([&] {
        frame();
        return wornSlot(helmet) != nullptr && wornSlot(helmetBefore) == nullptr;
    })) << "the open character window does not show the dragged helmet on its slot";

    // The shield with a right click: worn, its cell empty.
    mouse.rightClick(cellMiddle(shieldCell));
    ASSERT_TRUE(pumpUntil([&] { return byId(shield) == nullptr; }))
        << "the right-clicked shield is still in the bag; the service heard " << service.control(R"({"op": "sheet-log"})");
    EXPECT_TRUE(pumpUntil([&] {
        frame();
        return wornSlot(shield) != nullptr;
    })) << "the open character window does not show the right-clicked shield";

    // The breastplate taken off with a double click on its slot, the bag
    // closed (it lies over the slot): it goes to the first free cell, the
    // one the shield left.
    clickWhenShown(mouse, [&] { return inDoc(game->inventoryState->bagDocument, "#x"); }, "bag close button");
    ASSERT_TRUE(pumpUntil([&] { return !game->inventoryState->bagOpen; }));
    SDL_FPoint breastplate{};
    ASSERT_TRUE(pumpUntil([&] {
        frame();
        return middleOf(wornSlot(kWornTestBreastplate), breastplate);
    }));
    mouse.doubleClick(breastplate);
    ASSERT_TRUE(pumpUntil([&] { return slotOf(byId(kWornTestBreastplate)) > 0; }))
        << "the breastplate never reached the bag; clicked at " << breastplate.x << ", " << breastplate.y << " on "
        << [&] {
               Rml::Element* at = game->characterState->charDoc->GetContext()->GetElementAtPoint({breastplate.x, breastplate.y});
               std::string path;
               for (; at; at = at->GetParentNode()) path += at->GetTagName() + "#" + at->GetId() + "<";
               return path;
           }()
        << "; the service heard " << service.control(R"({"op": "sheet-log"})");
    EXPECT_EQ(slotOf(byId(kWornTestBreastplate)), shieldCell) << game->inventory.dump();
    EXPECT_TRUE(pumpUntil([&] {
        frame();
        return wornSlot(kWornTestBreastplate) == nullptr;
    })) << "the character window still shows the breastplate taken off";
    ASSERT_NO_FATAL_FAILURE(reopenBag(mouse));
    const int breastplateCell = slotOf(byId(kWornTestBreastplate));

    // Four potions at once: a right click on the stack, the quantity dialog
    // raised to four, confirmed.
    const int potionCell = slotOf(byId(kWornTestPotions));
    ASSERT_EQ(byId(kWornTestPotions)->value("stackNum", 0), 12);
    mouse.rightClick(cellMiddle(potionCell));
    for (int more = 0; more < 3; ++more)
        clickWhenShown(mouse, [&] { return inDoc(game->inventoryState->bagDocument, "[data-act=\"n+1\"]"); },
                       "the quantity's +");
    clickWhenShown(mouse, [&] { return inDoc(game->inventoryState->bagDocument, "#m-ok"); }, "the quantity's Confirmar");
    EXPECT_TRUE(pumpUntil([&] { return byId(kWornTestPotions) && byId(kWornTestPotions)->value("stackNum", 0) == 8; }))
        << "four uses did not leave eight potions: " << (byId(kWornTestPotions) ? byId(kWornTestPotions)->dump() : "none");

    // Mestra Iara's reward quest, the sword chosen.
    clickWhenShown(mouse, [&] { return inDoc(game->inventoryState->bagDocument, "#x"); }, "bag close button");
    clickWhenShown(mouse, [&] { return inDoc(game->characterState->charDoc, "[data-act=\"close\"]"); },
                   "character close button");
    ASSERT_TRUE(pumpUntil([&] { return !game->characterState->charOpen && !game->inventoryState->bagOpen; }));
    ASSERT_NO_FATAL_FAILURE(clickNpc(mouse, kWornTestIara));
    QuestsState& q = *game->questsState;
    auto questIndex = [&] {
        for (std::size_t i = 0; i < q.npcQuests.size(); ++i)
            if (q.npcQuests[i].value("qid", 0) == kWornTestQuest) return static_cast<int>(i);
        return -1;
    };
    ASSERT_TRUE(pumpUntil([&] { return q.npcOpen && questIndex() >= 0; })) << "Mestra Iara offers no reward quest";
    clickWhenShown(mouse, [&] { return inDoc(q.npcDoc, "[data-act=\"open\"][data-id=\"" + std::to_string(questIndex()) + "\"]"); },
                   "the reward quest's row");
    clickWhenShown(mouse, [&] { return inDoc(q.npcDoc, "[data-act=\"pick\"][data-id=\"" + std::to_string(kWornTestSword) + "\"]"); },
                   "the sword among the rewards");
    clickWhenShown(mouse, [&] { return inDoc(q.npcDoc, "[data-act=\"run\"]"); }, "the hand-in button");
    ASSERT_TRUE(pumpUntil([&] {
        return item([](const json& i) { return i.value("templateId", 0) == kWornTestSword && i.value("slotId", 0) > 0; });
    })) << "the chosen sword never reached the bag: " << game->inventory.dump();
    const json* sword = item([](const json& i) { return i.value("templateId", 0) == kWornTestSword; });
    const long long swordId = sword->value("instanceId", 0LL);
    const int swordCell = slotOf(sword);

    // Ajustes › Personagens, and JOGAR again.
    clickWhenShown(mouse, [&] { return inDoc(game->hudDoc, "#q-cfg"); }, "Ajustes");
    clickWhenShown(mouse, [&] { return inDoc(game->configDoc, "[data-act=\"chars\"]"); }, "Personagens");
    ASSERT_TRUE(pumpUntil([&] { return game->screenState != kScreenMap; })) << "Personagens left no map";
    ASSERT_NO_FATAL_FAILURE(playFromTheLobby(mouse));

    // The bag as the player left it.
    ASSERT_NO_FATAL_FAILURE(reopenBag(mouse));
    ASSERT_TRUE(pumpUntil([&] { return byId(kWornTestPotions) != nullptr; })) << game->inventory.dump();
    EXPECT_EQ(slotOf(byId(helmetBefore)), helmetCell) << game->inventory.dump();
    EXPECT_EQ(slotOf(byId(kWornTestBreastplate)), breastplateCell) << game->inventory.dump();
    EXPECT_EQ(slotOf(byId(kWornTestPotions)), potionCell);
    EXPECT_EQ(byId(kWornTestPotions)->value("stackNum", 0), 8);
    EXPECT_EQ(slotOf(byId(swordId)), swordCell) << game->inventory.dump();
    EXPECT_EQ(byId(helmet), nullptr) << "the worn helmet is in the bag";
    EXPECT_EQ(byId(shield), nullptr) << "the worn shield is in the bag";

    // The character window shows what is worn.
    clickWhenShown(mouse, [&] { return inDoc(game->hudDoc, "[data-act=\"Perso\"]"); }, "character button");
    EXPECT_TRUE(pumpUntil([&] {
        frame();
        return wornSlot(helmet) != nullptr && wornSlot(shield) != nullptr;
    })) << "the character window shows the helmet " << (wornSlot(helmet) != nullptr) << ", the shield "
        << (wornSlot(shield) != nullptr);
    EXPECT_EQ(wornAt(1), helmet);
    EXPECT_EQ(wornAt(7), shield);
    EXPECT_EQ(wornAt(4), 0) << "the breastplate is still worn";
    EXPECT_EQ(wornSlot(kWornTestBreastplate), nullptr) << "the character window still shows the breastplate";
    EXPECT_EQ(wornSlot(helmetBefore), nullptr) << "the character window still shows the old helmet";
}

}  // namespace
}  // namespace qz::test
