#include "harness/ScriptedDrag.h"
#include "harness/Harness.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/DragPicture.h"
#include "app/ui/PointerEvents.h"
#include "app/ui/Ui.h"
#include "game/Game.h"
#include "panels/SystemsWindow.h"
#include "rml/Rml.h"
#include "rml/paint/HitTest.h"

namespace qz {

namespace {

// How long a drag waits for its points to show, in wall milliseconds.
constexpr Uint64 kFindMs = 10000;

struct DragState {
    std::string route;    // "FROM|TO"; empty while no drag runs
    Uint64 sinceTicks = 0;
    int frame = 0;        // events sent so far
    float fromX = 0.0f, fromY = 0.0f, toX = 0.0f, toY = 0.0f;  // window pixels
};

DragState drag;

// The point one side of the route names, in window pixels; false while it
// cannot be found.
bool pointOf(Game& game, const std::string& where, float& x, float& y) {
    const float ratio = game.ui ? game.ui->dpRatio() : 1.0f;
    if (!where.empty() && where[0] == '@') {
        const std::size_t colon = where.find(':');
        if (colon == std::string::npos) return false;
        x = static_cast<float>(std::atof(where.c_str() + 1)) * ratio;
        y = static_cast<float>(std::atof(where.c_str() + colon + 1)) * ratio;
        return true;
    }
    const std::size_t colon = where.find(':');
    if (colon == std::string::npos) return false;
    Rml::ElementDocument* document = scriptDocument(game, where.substr(0, colon));
    if (!document || !document->IsVisible(true)) return false;
    std::string selector = where.substr(colon + 1);
    std::size_t index = 0;
    if (const std::size_t caret = selector.rfind('^'); caret != std::string::npos) {
        index = static_cast<std::size_t>(std::strtoul(selector.c_str() + caret + 1, nullptr, 10));
        selector.erase(caret);
    }
    std::vector<Rml::Element*> found;
    document->QuerySelectorAll(found, selector);
    std::vector<Rml::Element*> shown;
    for (Rml::Element* e : found)
        if (e && e->IsVisible(true) && e->GetOffsetWidth() > 0.0f) shown.push_back(e);
    if (index >= shown.size()) return false;
    Rml::Element* target = shown[index];
    Rml::Rectanglef box;
    if (Rml::Paint::elementScreenBox(target, box)) {
        x = box.x + box.width / 2.0f;
        y = box.y + box.height / 2.0f;
    } else {
        const Rml::Vector2f at = target->GetAbsoluteOffset();
        x = at.x + target->GetOffsetWidth() / 2.0f;
        y = at.y + target->GetOffsetHeight() / 2.0f;
    }
    return true;
}

// The window whose drag picture is shown now, by the name the steps give
// it ("hud", "skills", "combat", or "janela" for another), or "nenhum".
std::string shownGhosts(Game& game) {
    Rml::ElementDocument* owner = dragPictureShownFor(game.ui);
    if (!owner) return "nenhum";
    for (const char* name : {"skills", "hud", "combat"})
        if (scriptDocument(game, name) == owner) return name;
    return "janela";
}

// The shown drag picture's window, as shownGhosts names it, and the middle
// of the picture as drawn, in window pixels: "skills 640,690", or "nenhum".
std::string ghostWhereDrawn(Game& game) {
    const std::string owner = shownGhosts(game);
    Rml::Element* ghost = dragPictureElement(game.ui);
    if (owner == "nenhum" || !ghost) return "nenhum";
    if (Rml::ElementDocument* document = ghost->GetOwnerDocument()) document->UpdateDocument();
    Rml::Rectanglef box;
    if (!Rml::Paint::elementScreenBox(ghost, box)) return owner;
    char at[64];
    std::snprintf(at, sizeof at, " %.0f,%.0f", static_cast<double>(box.x + box.width / 2.0f),
                  static_cast<double>(box.y + box.height / 2.0f));
    return owner + at;
}

}  // namespace

void startScriptedDrag(Game& game, const std::string& route) {
    (void)game;
    drag = DragState{};
    drag.route = route;
    drag.sinceTicks = SDL_GetTicks64();
}

bool scriptedDragFrame(Game& game) {
    if (drag.route.empty()) return false;
    SDL_Window* window = game.ui ? game.ui->window() : nullptr;
    if (drag.frame == 0) {
        const std::size_t bar = drag.route.find('|');
        const bool found = bar != std::string::npos && pointOf(game, drag.route.substr(0, bar), drag.fromX, drag.fromY) &&
                           pointOf(game, drag.route.substr(bar + 1), drag.toX, drag.toY);
        if (!found) {
            if (SDL_GetTicks64() - drag.sinceTicks < kFindMs) return true;
            SDL_Log("OPEN mdrag:%s: nada para arrastar", drag.route.c_str());
            drag = DragState{};
            return false;
        }
    }
    const auto at = [](float part, float& x, float& y) {
        x = drag.fromX + (drag.toX - drag.fromX) * part;
        y = drag.fromY + (drag.toY - drag.fromY) * part;
    };
    float x = 0.0f, y = 0.0f;
    switch (drag.frame++) {
        case 0:
            pushPointerMove(window, drag.fromX, drag.fromY);
            break;
        case 1:
            pushPointerButton(window, true, drag.fromX, drag.fromY);
            break;
        case 2:
        case 3:
        case 4:
            at(static_cast<float>(drag.frame - 2) / 3.0f, x, y);
            pushPointerMove(window, x, y, SDL_BUTTON_LMASK);
            break;
        case 5:
            // The moves are all taken in: where the dragged picture stands
            // as the button is let go.
            SDL_Log("OPEN mdrag fantasma no fim: %s", ghostWhereDrawn(game).c_str());
            pushPointerButton(window, false, drag.toX, drag.toY);
            break;
        default:
            // The release was handled in the frame before.
            SDL_Log("OPEN mdrag solto %.0f,%.0f -> %.0f,%.0f fantasmas: %s", static_cast<double>(drag.fromX),
                    static_cast<double>(drag.fromY), static_cast<double>(drag.toX), static_cast<double>(drag.toY),
                    shownGhosts(game).c_str());
            drag = DragState{};
            return false;
    }
    return true;
}

void resetScriptedDrag() { drag = DragState{}; }

}  // namespace qz
