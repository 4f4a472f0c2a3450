// HUD block geometry: built-in boxes, automatic scale, layout placement and
// the overlap test of the layout editor.
#include "hud/HudGeometry.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "hud/Hud.h"
#include "panels/GameLinks.h"
#include "world/WorldState.h"

namespace qz {

const std::array<HudBlockRow, kHudBlockCount> hudBlockTable = {{
    {"b-player", "Personagem", 0, 28, 4, 199, 51, 1.66f, false},
    {"b-pet", "Mascote", 0, 28, 46, 197, 44, 1.66f, false},
    {"b-loc", "Local e ping", 0, 28, 88, 238, 38, 1.66f, false},
    {"b-guide", "Guia de missão", 1, 190, 140, 160, 198, 1.5f, false},
    {"b-quick", "Atalhos e Mercado", 1, 48, 2, 166, 93, 1.25f, false},
    {"b-side", "Barra lateral", 1, 16, 77, 116, 268, 1.63f, true},
    {"b-hotbar", "Hotbar", 2, 27, 31, 356, 40, 1.47f, false},
    {"b-nav", "Barra de navegação", 2, 27, 0, 332, 33, 1.52f, false},
    {"b-chaticon", "Ícone do chat", 3, 32, 8, 40, 42, 1.4f, false},
    {"b-chat", "Chat", 3, 28, 3, 294, 132, 1.6f, false},
    {"b-buffs", "Buffs", 0, 32, 52, 168, 16, 1.66f, false},
    {"b-favs", "Sistemas fixados", 0, 316, 3, 300, 40, 1.66f, false},
}};

namespace {

constexpr int kGuide = 3;
constexpr int kSideBar = 5;
constexpr int kHotbar = 6;
constexpr int kNav = 7;
constexpr int kChat = 9;
constexpr int kFavs = 11;
constexpr float kBottomGapDp = 8.0f;

bool validIndex(int index) { return index >= 0 && index < kHudBlockCount; }

float dpOf(const HudMetrics& m) { return std::max(m.dpRatio, 0.5f); }

HudPoint anchorCorner(const HudMetrics& m, int anchor) {
    return {anchor == 1 || anchor == 2 ? hudWidthDp(m) : 0.0f, anchor == 2 || anchor == 3 ? hudHeightDp(m) : 0.0f};
}

}  // namespace

float hudWidthDp(const HudMetrics& m) { return m.windowWidthPx / dpOf(m); }

float hudHeightDp(const HudMetrics& m) { return m.windowHeightPx / dpOf(m) - std::max(m.bottomInset, 0.0f); }

namespace {

// The factor every block's scale shares, as the window's width alone gives it:
// the window against the display it is on, between 0.4 and 1.3.
float widthScale(const HudMetrics& m) {
    const float widthDp = m.windowWidthPx / std::max(m.dpRatio * m.contentFactor, 0.5f);
    const float display = m.displayWidthPx > 0 ? static_cast<float>(std::max(m.displayWidthPx, 900)) : 1920.0f;
    const float r = std::min(widthDp / display, 1.0f);
    const float k = std::max(0.92f - (1.0f - r) * 0.42f, 0.78f);
    return std::clamp(widthDp / (k * display), 0.4f, 1.3f);
}

float blockScale(const HudMetrics& m, float s, int index) {
    return s * hudBlockTable[static_cast<std::size_t>(index)].baseScale / 0.98f * m.contentFactor;
}

// The chat's height above the bottom edge, in the dp of its own row. It
// stands on its row beside the hotbar and the navigation bar while the
// window holds all three at the scale they take; in a narrower window it
// rises above them instead of lying under the hotbar, keeping its size.
float chatRowY(const HudMetrics& m, float s, float rowY) {
    const auto row = [](int i) -> const HudBlockRow& { return hudBlockTable[static_cast<std::size_t>(i)]; };
    const auto reach = [&](int i) { return (row(i).x + row(i).width) * blockScale(m, s, i); };
    const auto top = [&](int i) { return (row(i).y + row(i).height) * blockScale(m, s, i); };
    if (reach(kChat) + std::max(reach(kHotbar), reach(kNav)) + kBottomGapDp <= hudWidthDp(m)) return rowY;
    const float above = std::max(top(kHotbar), top(kNav)) + kBottomGapDp;
    return std::max(rowY, above / std::max(blockScale(m, s, kChat), 0.01f));
}

float liftAt(const HudMetrics& m, float s, int index) {
    if (index != kChat || m.mobile) return 0.0f;
    const float y = hudBlockTable[static_cast<std::size_t>(kChat)].y;
    return chatRowY(m, s, y) - y;
}

HudBox defaultBoxAt(const HudMetrics& m, float s, int index, bool horizontal) {
    const HudBlockRow& row = hudBlockTable[static_cast<std::size_t>(index)];
    float x = row.x, y = row.y, w = row.width, h = row.height;
    if (index == kSideBar && horizontal) x = 18, y = 77, w = 509, h = 44;
    y += liftAt(m, s, index);
    HudBox box;
    box.width = w;
    box.height = h;
    box.x = row.anchor == 1 || row.anchor == 2 ? hudWidthDp(m) - x - w : x;
    box.y = row.anchor == 2 || row.anchor == 3 ? hudHeightDp(m) - y - h : y;
    return box;
}

HudBox scaledBoxAt(const HudMetrics& m, float s, int index) {
    const HudBox box = defaultBoxAt(m, s, index, false);
    const float t = blockScale(m, s, index);
    const auto [cx, cy] = anchorCorner(m, hudBlockTable[static_cast<std::size_t>(index)].anchor);
    return {(box.x - cx) * t + cx, (box.y - cy) * t + cy, box.width * t, box.height * t};
}

// Pairs of blocks whose built-in boxes already meet on a full-HD desktop (the
// cards stacked in the top-left corner, the hotbar over the navigation bar,
// the chat icon inside the chat); they may go on meeting anywhere.
bool meetAtFullHd(int a, int b) {
    static const auto pairs = [] {
        HudMetrics ref;
        ref.windowWidthPx = 1920;
        ref.windowHeightPx = 1080;
        ref.displayWidthPx = 1920;
        const float s = widthScale(ref);
        std::array<std::array<bool, kHudBlockCount>, kHudBlockCount> meet{};
        for (int i = 0; i < kHudBlockCount; ++i)
            for (int j = 0; j < kHudBlockCount; ++j)
                meet[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                    i != j && hudBoxesOverlap(scaledBoxAt(ref, s, i), scaledBoxAt(ref, s, j));
        return meet;
    }();
    return pairs[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
}

// The mission guide and the pinned systems show only on demand (a followed
// quest, systems the player pinned) and the player moves them where they
// suit; the scale does not shrink the whole HUD for them.
bool shownOnDemand(int index) { return index == kGuide || index == kFavs; }

bool builtInPlacesApart(const HudMetrics& m, float s) {
    std::array<HudBox, kHudBlockCount> boxes;
    for (int i = 0; i < kHudBlockCount; ++i) boxes[static_cast<std::size_t>(i)] = scaledBoxAt(m, s, i);
    for (int i = 0; i < kHudBlockCount; ++i)
        for (int j = i + 1; j < kHudBlockCount; ++j)
            if (!shownOnDemand(i) && !shownOnDemand(j) && !meetAtFullHd(i, j) &&
                hudBoxesOverlap(boxes[static_cast<std::size_t>(i)], boxes[static_cast<std::size_t>(j)]))
                return false;
    return true;
}

// The shared factor the blocks take: the width's, unless the built-in places
// would then meet (the ones always shown). The width alone does not see the height: a window that
// fills a small or a 4:3 display (where the legible floor of the interface
// scale keeps its dp few) grows the HUD until the side column runs into the
// bottom bar. Then the largest factor down to 0.4 at which they stay apart is
// taken. The answer is kept for the last window asked about: it is asked for
// every block, every frame.
float sharedScale(const HudMetrics& m) {
    struct Memo {
        HudMetrics m;
        float s = 0;
        bool set = false;
    };
    static Memo memo;
    const auto same = [](const HudMetrics& a, const HudMetrics& b) {
        return a.windowWidthPx == b.windowWidthPx && a.windowHeightPx == b.windowHeightPx && a.dpRatio == b.dpRatio &&
               a.contentFactor == b.contentFactor && a.displayWidthPx == b.displayWidthPx &&
               a.bottomInset == b.bottomInset && a.mobile == b.mobile;
    };
    if (memo.set && same(memo.m, m)) return memo.s;
    float s = widthScale(m);
    if (!builtInPlacesApart(m, s)) {
        float lo = 0.4f, hi = s;
        for (int i = 0; i < 20 && hi - lo > 1e-4f; ++i) {
            const float mid = (lo + hi) / 2.0f;
            (builtInPlacesApart(m, mid) ? lo : hi) = mid;
        }
        s = lo;
    }
    memo = {m, s, true};
    return s;
}

}  // namespace

float hudAutoScale(const HudMetrics& m, int index) {
    if (m.mobile || !validIndex(index)) return 1.0f;
    return blockScale(m, sharedScale(m), index);
}

float hudBlockLift(const HudMetrics& m, int index) {
    if (!validIndex(index) || m.mobile) return 0.0f;
    return liftAt(m, sharedScale(m), index);
}

HudBox hudDefaultBox(const HudMetrics& m, int index, bool horizontal) {
    if (!validIndex(index)) return {};
    return defaultBoxAt(m, m.mobile ? 1.0f : sharedScale(m), index, horizontal);
}

HudBox hudDefaultScaledBox(const HudMetrics& m, int index) {
    if (!validIndex(index)) return {};
    const HudBox box = hudDefaultBox(m, index, false);
    const float t = hudAutoScale(m, index);
    const auto [cx, cy] = anchorCorner(m, hudBlockTable[static_cast<std::size_t>(index)].anchor);
    return {(box.x - cx) * t + cx, (box.y - cy) * t + cy, box.width * t, box.height * t};
}

HudPoint hudLayoutPoint(const HudMetrics& m, int index, const HudLayoutItem& item, float px, float py) {
    if (!validIndex(index)) return {px, py};
    py -= hudBlockLift(m, index);  // the block's own points stand where its lifted box stands
    const float t = hudAutoScale(m, index);
    const HudBox box = hudDefaultBox(m, index, item.horiz);
    const auto [cx, cy] = anchorCorner(m, hudBlockTable[static_cast<std::size_t>(index)].anchor);
    // The player's zoom grows the block about the edge facing the nearer border.
    const float ex = hudWidthDp(m) / 2.0f > box.x + box.width / 2.0f ? box.x : box.x + box.width;
    const float ey = hudHeightDp(m) / 2.0f > box.y + box.height / 2.0f ? box.y : box.y + box.height;
    const float rx = (ex - cx) * t + cx, ry = (ey - cy) * t + cy;
    return {((px - cx) * t + cx - rx) * item.scale + rx + static_cast<float>(item.dx),
            ((py - cy) * t + cy - ry) * item.scale + ry + static_cast<float>(item.dy)};
}

HudBox hudLaidOutBox(const HudMetrics& m, int index, const HudLayoutItem& item, bool applyLayout) {
    HudBox box = hudDefaultBox(m, index, item.horiz);
    if (!applyLayout || !validIndex(index)) return box;
    const float t = hudAutoScale(m, index) * item.scale;
    const HudPoint corner = hudLayoutPoint(m, index, item, box.x, box.y + hudBlockLift(m, index));
    box.x = corner.x;
    box.y = corner.y;
    box.width *= t;
    box.height *= t;
    return box;
}

HudBox hudSideColumnBox(const HudMetrics& m, const HudLayoutItem& item) {
    const HudBox buttons = hudLaidOutBox(m, kSideBar, item, true);
    // The toggle that shuts the column is drawn with the block, left of its
    // buttons (hud.rml: right 134 dp, top 77 dp, 14 x 32 dp inside a 1 dp
    // border), and moves, scales and mirrors with it.
    constexpr float kToggleRight = 134.0f, kToggleTop = 77.0f, kToggleWidth = 16.0f, kToggleHeight = 34.0f;
    float x = hudWidthDp(m) - kToggleRight - kToggleWidth;
    if (item.mirror) {
        const HudBox base = hudDefaultBox(m, kSideBar, item.horiz);
        x = 2.0f * base.x + base.width - x - kToggleWidth;
    }
    const HudPoint corner = hudLayoutPoint(m, kSideBar, item, x, kToggleTop + hudBlockLift(m, kSideBar));
    const float t = hudAutoScale(m, kSideBar) * item.scale;
    const float left = std::min(buttons.x, corner.x), top = std::min(buttons.y, corner.y);
    const float right = std::max(buttons.x + buttons.width, corner.x + kToggleWidth * t);
    const float bottom = std::max(buttons.y + buttons.height, corner.y + kToggleHeight * t);
    return {left, top, right - left, bottom - top};
}

bool hudBoxesOverlap(const HudBox& a, const HudBox& b) {
    return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
           b.y < a.y + a.height - 0.5f;
}

int hudDisplayWidth(SDL_Window* window) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    const int index = window ? std::max(SDL_GetWindowDisplayIndex(window), 0) : 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(index, &mode) != 0) return 0;
    int windowWidth = 0, windowHeight = 0;
    if (window) SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    return std::max(mode.w, windowWidth);
}

namespace {

HudMetrics metricsOf(const Game& game) {
    HudMetrics m;
    if (game.renderer) {
        m.windowWidthPx = static_cast<float>(game.renderer->windowWidth);
        m.windowHeightPx = static_cast<float>(game.renderer->windowHeight);
    }
    if (game.ui) {
        m.dpRatio = game.ui->dpRatio();
        m.contentFactor = game.ui->contentFactor;
    }
    m.displayWidthPx = hudDisplayWidth(game.ui ? game.ui->window() : nullptr);
    m.bottomInset = game.hud->bottomInset;
    m.mobile = game.mobile;
    return m;
}

}  // namespace

HudBox hudSlotRect(Game& game, int index, bool applyLayout) {
    if (index >= 100) return hudItemRect(game, index - 100, applyLayout);
    return hudLaidOutBox(metricsOf(game), index, hudLayoutItem(game, index), applyLayout);
}

HudColumnDp hudSideColumn(Game& game) {
    HudColumnDp column;
    if (!game.hudDoc || !game.ui || !game.ui->isDocumentVisible(game.hudDoc) || !game.hud) return column;
    // The block shows as the layout applies it: faintly even when hidden
    // while the layout is edited, and not at all on the battle set.
    const bool editing = game.hud->hudEditorOpen;
    if (editing ? game.hud->hudEditBattleSet : game.battle && game.battle->battleOpen) return column;
    if (!editing && (hudLayoutItem(game, kSideBar).hidden || (game.world && game.world->layout.sideCollapsed)))
        return column;
    const HudBox box = hudSideColumnBox(metricsOf(game), hudLayoutItem(game, kSideBar));
    if (!(box.width > 0.0f) || !(box.height > 0.0f)) return column;
    column.shown = true;
    column.x = box.x;
    column.y = box.y;
    column.width = box.width;
    column.height = box.height;
    return column;
}

HudBox hudDefaultScaledRect(Game& game, int index) { return hudDefaultScaledBox(metricsOf(game), index); }

float hudElementScale(Game& game, int index) { return hudAutoScale(metricsOf(game), index); }

float hudBlockLift(Game& game, int index) { return hudBlockLift(metricsOf(game), index); }

HudPoint hudAnchoredPoint(Game& game, int index, float px, float py) {
    return hudLayoutPoint(metricsOf(game), index, hudLayoutItem(game, index), px, py);
}

bool hudItemOverlaps(Game& game, int index) {
    if ((game.hud->hudEditorOpen && game.hud->hudEditBattleSet) || index < 0 || index >= kHudBlockCount) return false;
    if (hudLayoutItem(game, index).hidden) return false;
    const HudMetrics m = metricsOf(game);
    const HudBox a = hudLaidOutBox(m, index, hudLayoutItem(game, index), true);
    const HudBox a0 = hudDefaultScaledBox(m, index);
    for (int i = 0; i < kHudBlockCount; ++i) {
        if (i == index || hudLayoutItem(game, i).hidden) continue;
        if (!hudBoxesOverlap(a, hudLaidOutBox(m, i, hudLayoutItem(game, i), true))) continue;
        // Blocks that already overlap in the built-in layout may keep doing so.
        if (!hudBoxesOverlap(a0, hudDefaultScaledBox(m, i))) return true;
    }
    return false;
}

bool hudBlockDefaultRect(Game& game, int index, float& px, float& py, float& cx) {
    if (!validIndex(index)) return false;
    const HudMetrics m = metricsOf(game);
    const HudBox box = hudDefaultBox(m, index, hudLayoutItem(game, index).horiz);
    cx = box.x + box.width / 2.0f;
    px = cx < hudWidthDp(m) / 2.0f ? box.x : box.x + box.width;
    py = box.y + box.height / 2.0f < hudHeightDp(m) / 2.0f ? box.y : box.y + box.height;
    return true;
}

std::vector<int> hudBlockIds(int layoutSet) {
    if (layoutSet == 1) return {100, 101, 102, 103, 104, 105, 106, 6, 8, 9};
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

void clampHudItem(Game& game, int index) {
    HudLayoutItem* item = editedLayoutItem(game, index);
    if (!item) return;
    const HudMetrics m = metricsOf(game);
    const float W = hudWidthDp(m);
    // Battle blocks use the whole window height, the others stop above the safe area.
    const float H = index >= 100 ? m.windowHeightPx / dpOf(m) : hudHeightDp(m);
    HudBox r = hudSlotRect(game, index, true);
    if (validIndex(index) && hudBlockTable[static_cast<std::size_t>(index)].sideAnchor && !item->horiz) {
        // The side bar keeps to the nearer side, at its default distance from it.
        const HudBlockRow& row = hudBlockTable[static_cast<std::size_t>(index)];
        const float g = row.anchor == 1 || row.anchor == 2 ? W - row.x - row.width : row.x;
        const float margin = std::max(2.0f, std::min(g, W - g - row.width));
        if (r.x + r.width / 2.0f < W / 2.0f) item->dx += margin - r.x;
        else item->dx += (W - margin) - (r.x + r.width);
        r = hudSlotRect(game, index, true);
    }
    if (r.width > W - 4.0f || r.x < 2.0f) item->dx += 2.0f - r.x;
    else if (r.x + r.width > W - 2.0f) item->dx += (W - 2.0f) - (r.x + r.width);
    if (r.height > H - 4.0f || r.y < 2.0f) item->dy += 2.0f - r.y;
    else if (r.y + r.height > H - 2.0f) item->dy += (H - 2.0f) - (r.y + r.height);
}

HudBox hudItemRect(Game& game, int kind, bool applyLayout) {
    if (kind < 0 || kind >= kBattleHudBlockCount) kind = kBattleHudBlockCount - 1;
    const HudMetrics m = metricsOf(game);
    const float W = hudWidthDp(m);
    const float H = m.windowHeightPx / dpOf(m);
    const float C = std::max((H - 273.0f) / 2.0f, 32.0f);
    HudBox r;
    switch (kind) {
        case 0: r = {W - 140.0f, C, 116.0f, 273.0f}; break;
        case 1: r = {W - 136.0f, C - 30.0f, 108.0f, 36.0f}; break;
        case 2: r = {64.0f, 8.0f, 34.0f, 34.0f}; break;
        case 3: r = {W / 2.0f - 237.5f, H - 56.0f - 105.8f, 469.0f, 105.8f}; break;
        case 4: r = {W / 2.0f - 117.0f, 0.0f, 234.0f, 96.0f}; break;
        case 5: r = {W - 417.0f, 0.4f, 255.0f, 272.0f}; break;
        default: r = {W / 2.0f - 160.8f, 0.0f, 321.6f, 106.1f}; break;
    }
    if (!applyLayout) return r;
    const HudLayoutItem& item = hudLayoutItem(game, 100 + kind);
    // Centred blocks grow about their centre, the others about the edges
    // facing the nearer sides of the window.
    const float cx = r.x + r.width / 2.0f;
    float pivotX = cx;
    if (std::fabs(cx - W / 2.0f) > 1.0f) pivotX = cx < W / 2.0f ? r.x : r.x + r.width;
    const float pivotY = r.y + r.height / 2.0f < H / 2.0f ? r.y : r.y + r.height;
    const float s = item.scale;
    r.x = pivotX + (r.x - pivotX) * s + item.dx;
    r.y = pivotY + (r.y - pivotY) * s + item.dy;
    r.width *= s;
    r.height *= s;
    return r;
}

}  // namespace qz
