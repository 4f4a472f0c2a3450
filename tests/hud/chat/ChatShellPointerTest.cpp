// The chat log as the player's mouse uses it, at the client's window sizes:
// queued mouse events through the shell's routing tap a pet link (its card
// shows and the service is asked for the pet), a sender's name and a
// player's link in the pinned strip (the player menu shows), press on a link and move past the tap's tolerance
// (the log scrolls, the link runs nothing, nothing is asked), drag the log
// by its lines to scroll it, and drag it out onto the map and onto a window
// above, where the drag ends.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "hud/chat/Chat.h"
#include "hud/chat/LinkTokens.h"
#include "hud/chat/Links.h"
#include "inventory/InventoryState.h"
#include "panels/GameLinks.h"
#include "world/WorldState.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test::chat_shell_pointer {
namespace {

using json = nlohmann::json;

constexpr long long kPetId = 7321;
constexpr long long kSenderId = 55;

class ChatShellPointerTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        GameTest::SetUp();
        makeGame(service.baseUrl());
        // Entering the map opens the chat on a desktop. The map is large
        // enough that a walk never meets its edge here.
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"state", {{"posX", 4000}, {"posY", 4000}}},
                                              {"scene", {{"mapId", 1001}, {"width", 8000}, {"height", 8000}}}}});
        if (game->loginDoc) ui.hideDocument(game->loginDoc);
        game->gameTime = 20.0;
        ASSERT_TRUE(passLoadingScreen());
        ASSERT_TRUE(game->hud->chat.chatOpen);
        // Enough lines that the log overflows; the newest, on show at the
        // end, carries a pet link and comes from a player.
        for (int i = 0; i < 24; ++i) game->addChatLine(1, "Ana", "linha " + std::to_string(i), 0, 0);
        game->addChatLine(1, "Fulano", "meu " + formatLinkToken("pet", kPetId, 3, "Tigrinho", ""), kSenderId, 0);
        frame();
        frame();
        log = game->hudDoc->GetElementById("clog");
        ASSERT_NE(log, nullptr);
        ASSERT_GT(log->GetScrollHeight(), log->GetClientHeight() + 40.0f) << "the log overflows";
    }

    // The window point of the middle of the link's first row, where it is
    // drawn (the HUD block may be moved and scaled), checked to be the link.
    SDL_FPoint pointOn(Rml::Element* link) {
        if (!link || link->GetNumBoxes() < 1) return {-1.0f, -1.0f};
        const Rml::Vector2f at = link->GetAbsoluteOffset();
        const Rml::LineBox box = link->GetBox(0);
        const Rml::Vector2f p = screenTransform(link).apply(
            {at.x + box.offset.x + box.size.x / 2.0f, at.y + box.offset.y + box.size.y / 2.0f});
        if (chatLinkAt(*game, p.x, p.y) != link) return {-1.0f, -1.0f};
        return {p.x, p.y};
    }
    // The newest line's links: its sender's name, then the pet.
    SDL_FPoint linkPoint(bool name) {
        std::vector<Rml::Element*> links;
        log->QuerySelectorAll(links, ".lk.hit");
        Rml::Element* link = nullptr;
        for (Rml::Element* e : links)
            if (e->IsClassSet("nm") == name) link = e;
        return pointOn(link);
    }
    SDL_FPoint petLink() { return linkPoint(false); }
    SDL_FPoint senderName() { return linkPoint(true); }

    bool popupShown() {
        Rml::ElementDocument* popup = game->hud->links.linkPopupDoc;
        return popup && ui.isDocumentVisible(popup);
    }
    bool boxShown(const char* id) {
        Rml::Element* e = popupShown() ? game->hud->links.linkPopupDoc->GetElementById(id) : nullptr;
        return e && e->IsVisible(true);
    }
    std::vector<json> petAsks() { return rpcArgsOf(*game, service, "getLinkedPet"); }

    FakeService service;
    Rml::Element* log = nullptr;
};

TEST_P(ChatShellPointerTest, ATapRunsTheLinkAndADragScrollsTheLog) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    const float d = std::max(ui.dpRatio(), 0.5f);

    // A tap on the pet link: its card shows and the service is asked for it.
    const SDL_FPoint pet = petLink();
    ASSERT_GE(pet.x, 0.0f) << "the pet link is on show";
    const float top = log->GetScrollTop();
    mouse.click(pet);
    EXPECT_TRUE(boxShown("lpet")) << "the pet's card";
    EXPECT_EQ(petAsks(), (std::vector<json>{json::array({nullptr, kPetId})}));
    EXPECT_NEAR(log->GetScrollTop(), top, 0.5f) << "a tap scrolls nothing";
    EXPECT_FALSE(game->hud->chat.chatLinkRunning);
    closeLinkPopup(*game);
    frame();
    ASSERT_FALSE(popupShown());

    // A tap on the sender's name: the player menu with that player.
    const SDL_FPoint name = senderName();
    ASSERT_GE(name.x, 0.0f);
    mouse.click(name);
    EXPECT_TRUE(boxShown("lmenu")) << "the player menu";
    EXPECT_EQ(game->hud->links.linkMenuPlayerId, kSenderId);
    EXPECT_EQ(game->hud->links.linkMenuPlayerName, "Fulano");
    closeLinkPopup(*game);
    frame();
    ASSERT_FALSE(popupShown());

    // A press on the pet link that moves on past the tap's tolerance drags
    // the log with it and runs no link.
    const float way = 40.0f * d;
    mouse.drag(pet, {pet.x, pet.y + way}, 4);
    EXPECT_NEAR(log->GetScrollTop(), top - way, 2.0f) << "the log moves as far as the pointer";
    EXPECT_FALSE(popupShown()) << "the drag ran the link";
    EXPECT_EQ(petAsks().size(), 1u) << "the drag asked for the pet again";
    EXPECT_FALSE(game->hud->chat.chatPress.armed);

    // A drag on the lines back down scrolls the log back to its end.
    const ScreenBox box = screenBox(log);
    const SDL_FPoint mid{box.left + box.width() * 0.75f, (box.top + box.bottom) / 2.0f};
    mouse.drag(mid, {mid.x, mid.y - way * 2.0f}, 4);
    const float end = log->GetScrollHeight() - log->GetClientHeight();
    EXPECT_NEAR(log->GetScrollTop(), end, 2.0f);
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(petAsks().size(), 1u);

    // A tap on a player's link in the super speaker's strip pinned above
    // the log: that player's menu.
    game->handleEvent({"onSuperSpeaker", json::array({{{"name", "Bia"}, {"msg", "fale com @player:77[Ciclano]"},
                                                        {"seconds", 60}}})});
    frame();
    Rml::Element* pinned = game->hudDoc->QuerySelector("#cpin .lk.hit");
    ASSERT_TRUE(pinned && pinned->IsVisible(true));
    const SDL_FPoint pin = pointOn(pinned);
    ASSERT_GE(pin.x, 0.0f);
    mouse.click(pin);
    EXPECT_TRUE(boxShown("lmenu"));
    EXPECT_EQ(game->hud->links.linkMenuPlayerId, 77);
}

// Drags of the log that leave it: from a link or from its lines, let go
// over the open map beside the chat or over a window above the HUD (the
// bag). Over the map the lines follow the pointer all the way; wherever it
// is let go the drag ends there, so that the pointer moving on with no
// button held leaves the log alone; no link runs.
struct LeavingDrag {
    const char* name;
    bool fromLink;  // the press on the sender's name, else on the line's text before it
    bool overBag;   // let go over the bag, else over the map
};

constexpr LeavingDrag kLeavingDrags[] = {
    {"from the link onto the map", true, false},
    {"from the lines onto the map", false, false},
    {"from the link onto the bag", true, true},
    {"from the lines onto the bag", false, true},
};

TEST_P(ChatShellPointerTest, ADragThatLeavesTheLogEndsWhereItIsLetGo) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    const float d = std::max(ui.dpRatio(), 0.5f);
    Rml::Element* allTab = game->hudDoc->QuerySelector(".ctab[data-id=\"0\"]");
    ASSERT_NE(allTab, nullptr);
    for (const LeavingDrag& c : kLeavingDrags) {
        SCOPED_TRACE(c.name);
        // The log at its end: the first tab clicked shows it so.
        const ScreenBox tab = screenBox(allTab);
        mouse.click({(tab.left + tab.right) / 2.0f, (tab.top + tab.bottom) / 2.0f});
        const float end = log->GetScrollHeight() - log->GetClientHeight();
        ASSERT_NEAR(log->GetScrollTop(), end, 1.0f);

        const ScreenBox box = screenBox(log);
        // The sender's name, or the channel's tag before it.
        SDL_FPoint from = senderName();
        ASSERT_GE(from.x, 0.0f);
        if (!c.fromLink) from.x = box.left + 8.0f * d;
        ASSERT_EQ(chatLinkAt(*game, from.x, from.y) != nullptr, c.fromLink);

        const float down = 30.0f * d;
        // Beside the chat, a little below the press.
        SDL_FPoint to{box.right + 40.0f * d, from.y + down / 3.0f};
        Rml::ElementDocument* bagDoc = nullptr;
        if (c.overBag) {
            game->openBag();
            frame();
            bagDoc = game->inventoryState->bagDocument;
            ASSERT_TRUE(bagDoc && ui.isDocumentVisible(bagDoc));
            const ScreenBox bag = screenBox(bagDoc->GetElementById("win"));
            to = {(bag.left + bag.right) / 2.0f, (bag.top + bag.bottom) / 2.0f};
            ASSERT_LT(from.x, bag.left) << "the press is on the log, clear of the bag";
            ASSERT_FALSE(log->IsPointWithinElement({to.x, to.y})) << "the bag stands clear of the log";
        } else {
            Rml::Element* there = ui.context()->GetElementAtPoint({to.x, to.y});
            ASSERT_EQ(there, nullptr) << "the map shows there, not #" << (there ? there->GetId() : std::string());
        }

        // Down first, which shows earlier lines, then away from the log.
        mouse.move(from);
        mouse.press(from);
        mouse.move({from.x, from.y + down / 2.0f}, SDL_BUTTON_LMASK);
        mouse.move({from.x, from.y + down}, SDL_BUTTON_LMASK);
        EXPECT_NEAR(log->GetScrollTop(), end - down, 2.0f) << "the lines follow the pointer";
        mouse.move({(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f}, SDL_BUTTON_LMASK);
        mouse.move(to, SDL_BUTTON_LMASK);
        mouse.release(to);
        if (!c.overBag)
            EXPECT_NEAR(log->GetScrollTop(), end - (to.y - from.y), 2.0f) << "the lines followed the pointer over the map";
        const float left = log->GetScrollTop();
        EXPECT_FALSE(game->hud->chat.chatPress.armed);

        // The pointer goes back over the log and the map with no button held.
        for (const SDL_FPoint p : {SDL_FPoint{from.x, from.y + down}, from, SDL_FPoint{from.x, box.bottom + 4.0f}})
            mouse.move(p);
        EXPECT_NEAR(log->GetScrollTop(), left, 0.5f) << "the log follows a pointer let go";
        EXPECT_FALSE(popupShown()) << "the drag ran the link";
        if (bagDoc) {
            closeEveryWindow(*game, false);
            frame();
        }
    }
}

// On the map a press on the log's lines is also the world's press, which
// walks to the point pressed; the release that ends the log's drag is the
// chat's, and the world's hold ends with it: once there, the character
// stands instead of walking on toward where the pointer was held.
TEST_P(ChatShellPointerTest, ADragOfTheLinesLeavesNoWalkHeld) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    const float d = std::max(ui.dpRatio(), 0.5f);
    const ScreenBox box = screenBox(log);
    const SDL_FPoint from{box.left + box.width() * 0.85f, (box.top + box.bottom) / 2.0f};
    ASSERT_EQ(chatLinkAt(*game, from.x, from.y), nullptr);
    const float top = log->GetScrollTop();
    mouse.drag(from, {from.x, from.y + 30.0f * d}, 3);
    EXPECT_NEAR(log->GetScrollTop(), top - 30.0f * d, 2.0f) << "the drag scrolled the log";
    EXPECT_FALSE(game->world->movement.pointerHeld) << "the hold outlived the release";

    // Time for the walk to the pressed point, then the character stands
    // (drawn frames: the view follows the character).
    for (int i = 0; i < 20; ++i) frame(0.25);
    const float x = game->player.x, y = game->player.y;
    for (int i = 0; i < 8; ++i) frame(0.25);
    EXPECT_NEAR(game->player.x, x, 1.0f) << "the character walks on";
    EXPECT_NEAR(game->player.y, y, 1.0f) << "the character walks on";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChatShellPointerTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test::chat_shell_pointer
