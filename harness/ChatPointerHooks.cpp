// Test hooks that use the chat log the way a player's mouse does, through
// SDL's event queue and the application's whole event routing:
//   QZ_CHAT_LINKTEST=click  once the log shows an item link, a left click
//                           (motion, press, release) on it; logs
//                           "QZ_CHAT_LINKTEST: clique em X,Y TOKEN" and, once
//                           the link popup shows, "QZ_CHAT_LINKTEST: popup aberto".
//   QZ_CHAT_WHEEL=1         once the log overflows and follows its end, one
//                           wheel notch away from the user over the log, then
//                           one over the middle of the map; logs the log's
//                           scroll top before and after each
//                           ("QZ_CHAT_WHEEL: log A -> B", "QZ_CHAT_WHEEL: mapa A -> B").
// Nothing happens when neither is set.
#include "harness/Harness.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/PointerEvents.h"
#include "app/ui/Ui.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/HudGeometry.h"
#include "hud/HudState.h"
#include "hud/chat/Chat.h"
#include "hud/chat/Links.h"
#include "rml/Rml.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

constexpr int kChatBlock = 9;
constexpr double kWheelSettle = 1.0;  // game seconds for the routing to deliver a notch

float dpOf(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

// Where a point of the chat's document box lands on screen, in window
// pixels: the chat block is laid out unscaled and grows with the window.
void toScreen(Game& game, float docX, float docY, float& x, float& y) {
    const float s = dpOf(game);
    const HudPoint p = hudAnchoredPoint(game, kChatBlock, docX / s, docY / s);
    x = p.x * s;
    y = p.y * s;
}

SDL_Window* chatWindow(const Game& game) { return game.ui ? game.ui->window() : nullptr; }

void pushClick(const Game& game, float x, float y) {
    pushPointerMove(chatWindow(game), x, y);
    pushPointerClick(chatWindow(game), x, y);
}

void pushWheelUp(const Game& game, float x, float y) {
    pushPointerMove(chatWindow(game), x, y);
    pushPointerWheel(chatWindow(game), x, y, 1);
}

// Whether the element the pointer would reach at the point (the topmost
// one that takes it, in any document) is `target` or lies inside it: the
// map's loading screen, a window or a toast may cover the log for a while.
bool pointerReaches(Game& game, Rml::Element* target, float x, float y) {
    Rml::Context* context = game.ui->context();
    for (Rml::Element* e = context ? context->GetElementAtPoint({x, y}) : nullptr; e; e = e->GetParentNode())
        if (e == target) return true;
    return false;
}

// The first item link the log shows, with the screen point of its first row's centre.
Rml::Element* itemLinkOnShow(Game& game, float& x, float& y) {
    Rml::Element* log = game.hudDoc ? game.hudDoc->GetElementById("clog") : nullptr;
    if (!log || !log->IsVisible(true)) return nullptr;
    const std::vector<std::string>& actions = game.hud->chat.chatLinkActions;
    std::vector<Rml::Element*> links;
    log->QuerySelectorAll(links, ".lk.hit");
    for (Rml::Element* link : links) {
        const long index = std::strtol(link->GetAttribute("data-id").c_str(), nullptr, 10);
        if (index < 0 || static_cast<std::size_t>(index) >= actions.size()) continue;
        if (actions[static_cast<std::size_t>(index)].rfind("[item:", 0) != 0 || link->GetNumBoxes() < 1) continue;
        const Rml::Vector2f at = link->GetAbsoluteOffset();
        const Rml::LineBox box = link->GetBox(0);
        toScreen(game, at.x + box.offset.x + box.size.x / 2.0f, at.y + box.offset.y + box.size.y / 2.0f, x, y);
        if (chatLinkAt(game, x, y) == link && pointerReaches(game, link, x, y)) return link;
    }
    return nullptr;
}

void runClickHook(Game& game) {
    const char* const mode = testHooks().chatLinktest.get();
    if (!mode || std::string(mode) != "click") return;
    ChatHookState& hook = game.hud->links.pointerHooks;
    Rml::ElementDocument* popup = game.hud->links.linkPopupDoc;
    const bool popupShown = popup && game.ui->isDocumentVisible(popup);
    if (!hook.clicked) {
        float x = 0.0f, y = 0.0f;
        Rml::Element* link = popupShown ? nullptr : itemLinkOnShow(game, x, y);
        if (!link) return;
        hook.clicked = true;
        const std::vector<std::string>& actions = game.hud->chat.chatLinkActions;
        const std::string token = actions[static_cast<std::size_t>(std::strtol(link->GetAttribute("data-id").c_str(), nullptr, 10))];
        SDL_Log("QZ_CHAT_LINKTEST: clique em %.0f,%.0f %s", static_cast<double>(x), static_cast<double>(y), token.c_str());
        pushClick(game, x, y);
    } else if (!hook.popupReported && popupShown) {
        hook.popupReported = true;
        SDL_Log("QZ_CHAT_LINKTEST: popup aberto");
    }
}

float logScrollTop(Game& game) {
    Rml::Element* log = game.hudDoc ? game.hudDoc->GetElementById("clog") : nullptr;
    return log ? log->GetScrollTop() : -1.0f;
}

void runWheelHook(Game& game) {
    const char* const wheel = testHooks().chatWheel.get();
    if (!wheel || !*wheel || !game.hudDoc || !game.renderer) return;
    ChatHookState& hook = game.hud->links.pointerHooks;
    Rml::Element* log = game.hudDoc->GetElementById("clog");
    if (!log || !log->IsVisible(true) || hook.wheelStep >= 4) return;
    if (hook.wheelStep == 0 || hook.wheelStep == 2) {
        if (hook.wheelStep == 0) {
            // A log that overflows and shows its end, so a notch up has room to move it.
            const bool atEnd = log->GetScrollTop() + log->GetClientHeight() >= log->GetScrollHeight() - 1.0f;
            if (!(log->GetScrollHeight() > log->GetClientHeight() + 40.0f) || !atEnd || game.hud->chat.chatDirty) return;
        }
        float x = 0.0f, y = 0.0f;
        if (hook.wheelStep == 0) {
            const Rml::Vector2f at = log->GetAbsoluteOffset();
            toScreen(game, at.x + log->GetOffsetWidth() / 2.0f, at.y + log->GetOffsetHeight() / 2.0f, x, y);
            if (!log->IsPointWithinElement({x, y}) || game.ui->isCoveredAt(game.hudDoc, x, y)) return;
        } else {
            x = static_cast<float>(game.renderer->windowWidth) / 2.0f;
            y = static_cast<float>(game.renderer->windowHeight) / 2.0f;
            if (log->IsPointWithinElement({x, y})) return;
        }
        hook.wheelTopBefore = log->GetScrollTop();
        hook.wheelAt = game.gameTime;
        pushWheelUp(game, x, y);
        ++hook.wheelStep;
        return;
    }
    if (game.gameTime - hook.wheelAt < kWheelSettle) return;
    SDL_Log("QZ_CHAT_WHEEL: %s %.0f -> %.0f", hook.wheelStep == 1 ? "log" : "mapa", static_cast<double>(hook.wheelTopBefore),
            static_cast<double>(logScrollTop(game)));
    ++hook.wheelStep;
}

}  // namespace

void runChatPointerHooks(Game& game) {
    if (!game.ui || game.screenState != kScreenMap) return;
    runClickHook(game);
    runWheelHook(game);
}

}  // namespace qz
