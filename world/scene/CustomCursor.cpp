// The game's own mouse cursor and the chat panel's fading, once per frame.
// The cursor is a magic wand of eight frames at ten frames per second that
// becomes a sword over an NPC the player can talk to, and a pin over the
// bag's grid while the bag is in its fix mode. The cursors are made once per
// run from "img/cursor/" under the interface directory and kept until the
// game ends; a frame that fails to load leaves its slot empty.
#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/Ui.h"
#include "assets/ImageDecode.h"
#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "rml/Rml.h"
#include "util/Files.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"

namespace qz {

namespace {

constexpr int kCursorFrames = 8;
constexpr int kCursorSlots = 2 * kCursorFrames;  // wand 0..7, sword 8..15
// Cursor pictures are tiny; anything past this is not one.
constexpr std::size_t kMaxCursorFileBytes = 256 * 1024;
constexpr int kBagFixMode = kBagToolBind;
// The chat fades after this long without the pointer or the focus in it.
constexpr double kChatFadeSeconds = 1.0;

struct CursorSet {
    std::array<SDL_Cursor*, kCursorSlots> frames{};
    bool framesLoaded = false;
    SDL_Cursor* fix = nullptr;
    bool fixLoaded = false;
    SDL_Cursor* current = nullptr;
    bool restored = false;

    CursorSet() = default;
    CursorSet(const CursorSet&) = delete;
    CursorSet& operator=(const CursorSet&) = delete;
    ~CursorSet() {
        // The interface must not keep asking for a cursor that is gone.
        if (current) {
            setCustomCursor(nullptr);
            if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetCursor(SDL_GetDefaultCursor());
        }
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return;  // freed with the video subsystem already
        for (SDL_Cursor* c : frames)
            if (c) SDL_FreeCursor(c);
        if (fix) SDL_FreeCursor(fix);
    }
};

CursorSet& cursorsOf(Game& game) {
    std::shared_ptr<void>& holder = game.world->layout.cursors;
    if (!holder) holder = std::make_shared<CursorSet>();
    return *static_cast<CursorSet*>(holder.get());
}

SDL_Cursor* loadCursor(const Game& game, const std::string& relative, int hotX, int hotY) {
    if (!game.ui) return nullptr;
    const std::string path = game.ui->uiDir + relative;
    std::vector<std::uint8_t> bytes;
    const FileRead got = readRegularFile(path, bytes, {.maxBytes = kMaxCursorFileBytes, .links = FileLinks::Follow});
    if (!got.ok()) {
        SDL_Log("[cursor] %s nao carregado (%s)", path.c_str(), got.reason.empty() ? "ausente" : got.reason.c_str());
        return nullptr;
    }
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    if (!decodeImageRgba(bytes.data(), bytes.size(), rgba, w, h, &error)) {
        SDL_Log("[cursor] %s invalido (%s)", path.c_str(), error.c_str());
        return nullptr;
    }
    // Bytes R, G, B, A in memory.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    if (!cursor) SDL_Log("[cursor] %s: %s", path.c_str(), SDL_GetError());
    return cursor;
}

void makeCurrent(CursorSet& set, SDL_Cursor* cursor) {
    if (cursor == set.current) return;
    set.current = cursor;
    setCustomCursor(cursor);
    SDL_SetCursor(cursor);
}

// The mouse position in drawable pixels of the window under the mouse.
void pointerPixels(float& x, float& y) {
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    float density = 1.0f;
    if (SDL_Window* w = SDL_GetMouseFocus()) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        SDL_GL_GetDrawableSize(w, &dw, &dh);
        if (ww > 0 && dw > 0) density = static_cast<float>(dw) / static_cast<float>(ww);
    }
    if (!(density > 0.0f)) density = 1.0f;
    x = static_cast<float>(mx) * density;
    y = static_cast<float>(my) * density;
}

void fadeChat(Game& game) {
    if (!game.hudDoc || game.mobile) return;
    Rml::Element* panel = game.hudDoc->GetElementById("chatpanel");
    if (!panel) return;
    bool active = false;
    if (game.ui) {
        for (Rml::Element* e = game.ui->hoverElement(); e && !active; e = e->GetParentNode()) active = e == panel;
        if (Rml::Element* focus = game.ui->focusElement(); focus && focus->GetId() == "cinput") active = true;
    }
    HudLayoutState& s = game.world->layout;
    if (active) s.lastChatActivity = game.gameTime;
    const bool faded = game.gameTime - s.lastChatActivity > kChatFadeSeconds;
    if (panel->IsClassSet("ghost") != faded) panel->SetClass("ghost", faded);
}

}  // namespace

int customCursorSlot(double clock, bool hoverTalk, const std::array<bool, 16>& loaded) {
    const double tenths = std::isfinite(clock) ? std::floor(std::fabs(clock) * 10.0) : 0.0;
    const int n = static_cast<int>(std::fmod(tenths, static_cast<double>(kCursorFrames)));
    int slot = hoverTalk ? kCursorFrames + n : n;
    if (!loaded[static_cast<std::size_t>(slot)]) slot = n;
    return loaded[static_cast<std::size_t>(slot)] ? slot : -1;
}

void updateCustomCursor(Game& game) {
    CursorSet& set = cursorsOf(game);
    // 1. The sixteen frames, once.
    if (!set.framesLoaded) {
        set.framesLoaded = true;
        for (int i = 0; i < kCursorSlots; ++i) {
            const std::string name = i < kCursorFrames ? "wand" : "sword";
            set.frames[static_cast<std::size_t>(i)] =
                loadCursor(game, "img/cursor/" + name + std::to_string(i % kCursorFrames) + ".png", 1, 1);
        }
    }
    // 2. The pin over the bag grid in fix mode.
    bool pinned = false;
    const InventoryState& bag = *game.inventoryState;
    if (!game.mobile && bag.bagOpen && bag.bagToolMode == kBagFixMode && game.screenState == kScreenMap) {
        if (!set.fixLoaded) {
            set.fixLoaded = true;
            set.fix = loadCursor(game, "img/cursor/fixar.png", 21, 1);
        }
        float x = 0.0f, y = 0.0f;
        pointerPixels(x, y);
        if (set.fix && game.isOverBagGrid(x, y)) {
            set.restored = false;
            makeCurrent(set, set.fix);
            pinned = true;
        }
    }
    // 3. The animated cursor, or the system's once the preference is off.
    if (!pinned) {
        if (game.prefEnabled("customCursor")) {
            set.restored = false;
            std::array<bool, 16> loaded{};
            for (std::size_t i = 0; i < loaded.size(); ++i) loaded[i] = set.frames[i] != nullptr;
            const int slot = customCursorSlot(game.gameTime, game.world->frame.hoverTalk, loaded);
            if (slot >= 0) makeCurrent(set, set.frames[static_cast<std::size_t>(slot)]);
        } else if (!set.restored) {
            set.restored = true;
            set.current = nullptr;
            setCustomCursor(nullptr);
            SDL_SetCursor(SDL_GetDefaultCursor());
        }
    }
    // 4. The chat fades when left alone.
    fadeChat(game);
}

}  // namespace qz
