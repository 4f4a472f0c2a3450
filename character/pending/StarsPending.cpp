// Bodies of the layout builders the star palace needs, written to their
// contract until their owner's versions land.
#include "character/pending/StarsPending.h"

#include <cstdlib>

#include "util/Escape.h"
#include "world/scene/SceneHelpers.h"

namespace qz {

std::string boxStyleFixed1(float x, float y, float w, float h) {
    return "left:" + formatFixed1(x) + "dp; top:" + formatFixed1(y) + "dp; width:" + formatFixed1(w) + "dp; height:" + formatFixed1(h) +
           "dp;";
}

std::string textBox(const std::string& text, float x, float y, float w, float h, float fontSize, const char* colour,
                    const char* align, bool wrap, bool bold) {
    return std::string("<div class=\"vt") + (wrap ? " vw" : "") + "\" style=\"" + boxStyleFixed1(x, y, w, h) +
           " line-height:" + formatFixed1(wrap ? fontSize + 2.5f : h) + "dp; font-size:" + formatFixed1(fontSize) +
           "dp; color:" + colour + "; text-align:" + align + ";" +
           (bold ? " font-weight:bold;" : " font-weight:normal;") + "\">" + escapeRml(text) + "</div>";
}

std::string smallActButton(const char* act, const std::string& label, float x, float y, float w, float h,
                           float fontSize) {
    float lineHeight = h - 2.0f;
    std::string labelRml = escapeRml(label);
    if (label.size() > 11) {
        const long middle = static_cast<long>(label.size() / 2);
        long best = -1;
        for (std::size_t i = 0; i < label.size(); ++i) {
            if (label[i] != ' ') continue;
            const long pos = static_cast<long>(i);
            if (best < 0 || std::labs(pos - middle) < std::labs(best - middle)) best = pos;
        }
        if (best >= 0) {
            const std::size_t cut = static_cast<std::size_t>(best);
            labelRml = escapeRml(label.substr(0, cut)) + "<br/>" + escapeRml(label.substr(cut + 1));
            lineHeight = (h - 6.0f) * 0.5f;
        }
    }
    return std::string("<button class=\"sbt hit\" data-act=\"") + act + "\" data-id=\"\" style=\"" +
           boxStyleFixed1(x, y, w, h) + " font-size:" + formatFixed1(fontSize) + "dp; line-height:" + formatFixed1(lineHeight) +
           "dp;\">" + labelRml + "</button>";
}

std::string remainTextBox(const std::string& text, float x, float y, float w, float h, float fontSize) {
    std::string rml = textBox(text, x, y, w, h, fontSize, "#00ff00", "left", false, false);
    return rml.insert(5, "id=\"st-remain\" ");
}

}  // namespace qz

// The buy dialog's opening for an item sold outside the catalogue, until the
// market's own lands: it only says what was asked.
#include <SDL.h>

#include "game/Game.h"

namespace qz {

void Game::marketBuyOpen(std::int64_t shopSlotId, const std::string& name, const std::string& iconCode, double gold,
                         double bonus, int color) {
    (void)iconCode, (void)color;
    SDL_Log("[loja] compra de %s (vaga %lld, ouro %.0f, bonus %.0f) ainda sem janela", name.c_str(),
            static_cast<long long>(shopSlotId), gold, bonus);
}

}  // namespace qz

// The open character window's per-frame step, reduced to the constellation
// work it runs until the window's own step lands.
#include "character/CharacterState.h"

namespace qz {

void Game::characterTick() {
    if (characterState->charTab == 2) starPalaceTick();
    starFinishCheck();
    starWindowRefresh();
}

}  // namespace qz
