// The active HUD layout written onto the documents: every block gets a
// transform about its anchored screen corner, so that its outer corner stays
// where the built-in layout put it while the player's scale grows or shrinks
// it around that corner; hidden blocks vanish in play and show faintly while
// the editor is open.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/HudGeometry.h"
#include "hud/HudState.h"
#include "rml/Rml.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"

namespace qz {

namespace {

// The pattern must take exactly two floating-point values; text longer than the buffer is cut.
std::string fmt(const char* pattern, float a, float b) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, static_cast<double>(a), static_cast<double>(b));
    return text;
}

// The same rule as in the editor's pointer code, so offsets stored there in dp mean the same
// distance here.
float uiScale(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

// While the editor is open its tab alone decides, even during a battle; otherwise the open battle
// does.
bool battleSetShown(const Game& game) {
    const bool editing = game.hud->hudEditorOpen;
    return (editing && game.hud->hudEditBattleSet) || (!editing && game.battle->battleOpen);
}

// Writes only on a difference, so applying an unchanged layout again does not touch the element's
// properties.
void setProperty(Rml::Element* e, const char* name, const std::string& value) {
    if (!e->IsPropertyUnchanged(name, value)) e->SetProperty(name, value);
}

void setClass(Rml::Element* e, const char* name, bool on) {
    if (e->IsClassSet(name) != on) e->SetClass(name, on);
}

}  // namespace

void applyHudLayout(Game& game) {
    HudState& hud = *game.hud;
    hud.hudLayoutDirty = false;
    // A missing renderer counts as width 0 and takes the early return, so the code below can use
    // the renderer without a check.
    const int widthPx = game.renderer ? game.renderer->windowWidth : 0;
    if (!game.hudDoc || widthPx <= 0) {
        hud.hudLayoutDirty = true;  // the next refresh tries again
        return;
    }
    hud.mailPlacePending = true;
    const float s = uiScale(game);
    const float W = static_cast<float>(widthPx) / s;
    // The bottom inset shortens the usable height, which raises the blocks anchored to the bottom.
    // A negative inset counts as 0.
    const float H = static_cast<float>(game.renderer->windowHeight) / s - std::max(hud.bottomInset, 0.0f);
    const bool editing = hud.hudEditorOpen;
    const bool battleShown = battleSetShown(game);
    const HudLayoutState& layout = game.world->layout;

    for (int i = 0; i < kHudBlockCount; ++i) {
        Rml::Element* block = game.hudDoc->GetElementById(hudBlockTable[static_cast<std::size_t>(i)].elementId);
        if (!block) continue;
        const HudLayoutItem& u = hudLayoutItem(game, i);
        float px = 0.0f, py = 0.0f, cx = 0.0f;
        hudBlockDefaultRect(game, i, px, py, cx);
        const int anchor = hudBlockTable[static_cast<std::size_t>(i)].anchor;
        // Anchors run clockwise from the top left: 0 top left, 1 top right, 2 bottom right, 3
        // bottom left.
        const float ox = anchor == 1 || anchor == 2 ? W : 0.0f;
        const float oy = anchor == 2 || anchor == 3 ? H : 0.0f;
        const float Z = hudElementScale(game, i);
        setProperty(block, "transform-origin", fmt("%.1fdp %.1fdp", ox, oy));
        const float total = u.scale * Z;
        // This share of the translation cancels what the player's scale does to the corner's
        // distance from the anchor. With W 1280, px 1180, Z 1 and a scale of 1.5, tx is -100 *
        // -0.5 = 50, and 1280 + 50 - 150 lands on 1180 again, before dx is added.
        const float k = (1.0f - u.scale) * Z;
        const float tx = (px - ox) * k + u.dx;
        // The lift is multiplied by the total scale so that it grows and shrinks with the block.
        const float ty = (py - oy) * k + u.dy - hudBlockLift(game, i) * total;
        char transform[160];
        // The innermost pair of transforms reflects the block about its own centre cx before it is
        // scaled. With origin 0 and cx 100, a point at 80 goes to 200 - 80 = 120, so the block
        // keeps its place.
        if (u.mirror)
            std::snprintf(transform, sizeof transform, "translate(%.1fdp, %.1fdp) scale(%.3f) translateX(%.1fdp) scaleX(-1)",
                          static_cast<double>(tx), static_cast<double>(ty), static_cast<double>(total),
                          static_cast<double>(2.0f * (cx - ox)));
        else
            std::snprintf(transform, sizeof transform, "translate(%.1fdp, %.1fdp) scale(%.3f)", static_cast<double>(tx),
                          static_cast<double>(ty), static_cast<double>(total));
        setProperty(block, "transform", transform);
        setClass(block, "mir", u.mirror);
        // Block 5 also steers elements outside itself: mail, tcard and hmtact follow its
        // direction, and the first two are shut when it is hidden or collapsed. While editing,
        // these classes keep their last values.
        if (i == 5 && !editing) {
            const bool horiz = u.horiz;
            const bool shut = u.hidden || layout.sideCollapsed;
            setClassById(game.hudDoc, "side", "hz", horiz);
            setClassById(game.hudDoc, "side-toggle", "hz", horiz);
            for (const char* id : {"mail", "tcard", "hmtact"}) setClassById(game.hudDoc, id, "sidehz", horiz);
            for (const char* id : {"mail", "tcard"}) setClassById(game.hudDoc, id, "sideshut", shut);
        }
        // In battle only the hotbar, the chat icon and the chat stay.
        const bool none = (u.hidden && !editing) || (battleShown && i != 6 && i != 8 && i != 9);
        // The battle rule also holds while the editor shows its battle tab, so there even a block
        // that would be shown faintly disappears.
        setProperty(block, "display", none ? "none" : "block");
        setProperty(block, "opacity", u.hidden && editing ? "0.35" : "1");
    }
    setClass(game.hudDoc, "editing", editing);
    // Returns by itself when there is no battle document, so the ping and fps switches below are
    // still applied.
    applyBattleHudLayout(game);
    setPropertyById(game.hudDoc, "ping", "display", layout.showPing ? "block" : "none");
    setPropertyById(game.hudDoc, "fps", "display", layout.showFps ? "block" : "none");
}

void applyBattleHudLayout(Game& game) {
    Rml::ElementDocument* doc = game.battle->battleDoc;
    if (!doc || !game.renderer) return;
    const float s = uiScale(game);
    const float W = static_cast<float>(game.renderer->windowWidth) / s;
    const float H = static_cast<float>(game.renderer->windowHeight) / s;
    const bool editing = game.hud->hudEditorOpen;
    for (int i = 0; i < 7; ++i) {
        Rml::Element* block = doc->GetElementById("bl-" + std::to_string(i));
        if (!block) continue;
        // Battle block i is element "bl-i", and its layout item has the id 100 + i, apart from the
        // map blocks' 0 to 11.
        const HudLayoutItem& g = hudLayoutItem(game, 100 + i);
        const HudBox r = hudItemRect(game, i, false);
        const float centre = r.x + r.width / 2.0f;
        float ox = 0.0f;
        // A block centred within 1 dp scales about its centre, others about their outer edge. With
        // W 1280, a block at x 40 and 200 wide has its centre at 140, so its left edge at 40 stays
        // put.
        if (std::fabs(centre - W / 2.0f) <= 1.0f) ox = centre;
        else ox = centre < W / 2.0f ? r.x : r.x + r.width;
        // Likewise the top edge in the upper half and the bottom edge otherwise, including exactly
        // in the middle.
        const float oy = H / 2.0f > r.y + r.height / 2.0f ? r.y : r.y + r.height;
        setProperty(block, "transform-origin", fmt("%.1fdp %.1fdp", ox, oy));
        char transform[128];
        // The origin lies on the block itself, so scaling does not shift that point and the
        // offsets need no correction as on the map blocks.
        std::snprintf(transform, sizeof transform, "translate(%.1fdp, %.1fdp) scale(%.3f)", static_cast<double>(g.dx),
                      static_cast<double>(g.dy), static_cast<double>(g.scale));
        setProperty(block, "transform", transform);
        // A hidden flag on a block that may not be hidden is ignored, so that block stays visible.
        const bool hidden = hudBlockHideable(100 + i) && g.hidden;
        setProperty(block, "display", hidden && !editing ? "none" : "block");
        setProperty(block, "opacity", hidden && editing ? "0.35" : "1");
    }
    setClass(doc, "editing", editing);
}

}  // namespace qz
