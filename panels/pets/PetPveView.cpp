// The carved space's frame: title, close button, the two tabs, the loading
// text, the overlay while a challenge is under way and the windows over the
// tab view, rebuilt only when the panel is dirty.
#include <algorithm>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "panels/pets/PetPve.h"
#include "panels/pets/PetPveMarkup.h"
#include "rml/core/ElementDocument.h"

namespace qz {

// Makes an empty rectangle; text and pictures are added after it as siblings with panel
// coordinates, not as children. A null border leaves the border out.
std::string pveBox(float x, float y, float w, float h, const char* background, const char* border, float radius) {
    std::string out = "<div style=\"" + boxStyle(x, y, w, h, 1.0f) + " background-color:" + background +
                      "; border-radius:" + fmtFloat2(radius) + "dp;";
    if (border) out += std::string(" border-width:1dp; border-color:") + border + ";";
    return out + "\"></div>";
}

// Stacks a box, a text and a hit area on one rectangle. Being disabled wins over being active in
// the choice of colours.
std::string pveButton(float x, float y, float w, float h, const std::string& label, const std::string& act,
                      const std::string& id, bool enabled, bool active, float fontSize) {
    const char* background = !enabled ? "#2a2f3c" : active ? "#3b5ea8" : "#2c4378";
    std::string out = pveBox(x, y, w, h, background, enabled ? "#d9b24a" : "#555a66", 5);
    // A line as high as the button centres a single line of text vertically.
    const std::string lineHeight = " line-height:" + fmtFloat2(h) + "dp;";
    out += textDiv(x, y, w, h, fontSize, enabled ? "#ffe9a6" : "#8a8f9c", label, "center", true, 1.0f, false,
                   lineHeight.c_str());
    // A disabled button gets no hit area, so its action cannot be sent from here and callers need
    // no second check for presses on it.
    if (enabled) out += hitButton(x, y, w, h, act, id, 1.0f);
    return out;
}

// Passes the size through pveFont, unlike pveText, which takes its size as given; that is why the
// log calls pveFont itself before handing a size to pveText.
std::string pveLabel(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                     const char* align, bool bold, const char* extra) {
    return textDiv(x, y, w, h, pveFont(size), colour, text, align, bold, 1.0f, false, extra);
}

std::string pveCard(float x, float y, float w, float h) { return pveBox(x, y, w, h, "#08122acc", "#4a78b0", 5); }

std::string pveText(float x, float y, float w, float h, float fontSize, const char* colour, const std::string& text) {
    // Wrapping text with a line height of 1.3 times the font: size 10 gives lines of 13 dp, so a
    // box 168 high shows 12 full lines and clips the rest.
    return "<div class=\"tx\" style=\"" + boxStyle(x, y, w, h, 1.0f) + " line-height:" + fmtFloat2(fontSize * 1.3f) +
           "dp; font-size:" + fmtFloat2(fontSize) + "dp; color:" + colour +
           "; white-space: normal; overflow:hidden;\">" + nlToHtmlBr(text) + "</div>";
}

// The name enters the path unescaped, so pass plain fixed names and not text from the panel data.
std::string pveImage(const std::string& name, float x, float y, float w, float h, const std::string& extraStyle) {
    return "<img src=\"web/pve-" + name + ".png\" style=\"" + boxStyle(x, y, w, h, 1.0f) + extraStyle + "\"/>";
}

float PetPve::panelScale() {
    return readablePanelScale(*this, kPveMinFont);
}

void PetPve::render() {
    const double now = game ? game->gameTime : 0;
    // Ends the wait for a challenge by itself after kChallengeWaitSecs. It must stand before the
    // dirty test, because it marks the panel dirty and the overlay would otherwise stay until
    // something else changed.
    if (challenging && now - challengeAt > kChallengeWaitSecs) {
        challenging = false;
        dirty = true;
    }
    if (!dirty) return;
    dirty = false;
    std::string out = pveBox(0, 0, 700, 460, "#0b1428", "#b8923a", 8);
    out += pveImage("bg", 20, 63, 660, 387, "");
    out += textDiv(0, 5, 700, 24, 16, "#ffe3a0", "Espaço Esculpido", "center", true, 1.0f, false, "");
    out += pveButton(660, 4, 30, 24, "X", "close", "", true, false, 12);
    out += pveButton(23, 36, 140, 24, "Desafio espacial", "tab", "0", true, tab == 0, 12);
    out += pveButton(165, 36, 160, 24, "Atualização de grãos", "tab", "1", true, tab == 1, 12);
    // Until the data is there, only the content is replaced by the loading text; the title, tabs
    // and close button remain usable.
    if (loaded)
        out += tab != 0 ? carveView() : challengeView();
    else
        out += textDiv(0, 230, 700, 20, 13, "#ffffff", "Carregando...", "center", false, 1.0f, false, "");
    if (challenging) {
        // Covers the whole 700 x 460 panel, tabs and close button included, while the dark box
        // covers just the content. It has to come after the tab view to lie over its buttons.
        out += hitButton(0, 0, 700, 460, "noop", "", 1.0f);
        out += pveBox(20, 63, 660, 387, "#000000b0", nullptr, 4);
        out += textDiv(20, 232, 660, 24, 16, "#ffffff", "Desafiador..........", "center", true, 1.0f, false, "");
    }
    if (cfgOpen) out += teamWindow();
    // Added last, so the behaviour editor lies over the team window when both are open.
    if (aiOpen) out += aiEditor();
    if (document) setRmlById(document, "dyn", out);
}

}  // namespace qz
