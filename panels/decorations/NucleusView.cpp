// The nucleus panel's markup: the menu of its three parts and the footer
// the views share.
#include <string>

#include "app/ui/UiHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/decorations/Nucleus.h"
#include "rml/Rml.h"

namespace qz {

namespace {

// Chooses which view's markup fills the panel and builds the menu that leads to the other three.
// `render` does nothing until `dirty` is set, then replaces the content of the "dyn" element with
// a complete new string. Every view ends with `nucleusFooter`, so the close area comes last in the
// markup whichever view is shown.
const char* const kNucleusShadow = " font-effect: shadow(0 1dp #000);";

// The id serves twice, as the argument of the "menu" click and as part of the picture's name:
// "fort" loads img/scroll/menu-fort.png. Renaming one means changing both.
struct MenuCard {
    const char* id;
    const char* title;
    const char* description;
};
const MenuCard kCards[3] = {
    {"loja", "Loja", "Compre e ative os Núcleos e seus elementos."},
    {"fort", "Fortificação", "Fortaleça os seus Núcleos."},
    {"hab", "Habilidades", "Pergaminhos que viram buff no início de cada batalha."},
};

std::string nucleusPanelBox(float x, float y, float w, float h, const char* style) {
    return "<div style=\"" + boxStyle(x, y, w, h, 1.0f) + style + "\"></div>";
}

}  // namespace

// The back button when asked for, and always the close area, last.
std::string nucleusFooter(bool withBack) {
    std::string out;
    // The menu passes false, as it has no view to go back to.
    if (withBack) {
        out += styledImgBox("web/nc-voltar.png", 300.8f, 378.1f, 44.3f, 20, "");
        out += textDiv(300.8f, 378.1f, 44.3f, 20, 11.592f, "#ffe9a6", "Voltar", "center", true, 1.0f, false, "");
        out += hitButton(300.8f, 378.1f, 44.3f, 20, "back", "", 1.0f);
    }
    out += hitButton(615, 3, 26, 26, "close", "", 1.0f);
    return out;
}

std::string Nucleus::menuView() {
    std::string out = nucleusPanelBox(7, 30, 632, 336,
                               "background-color:#06121bf2; border-width:1dp; border-color:#a8873e; border-radius:8dp;");
    out += textDiv(7, 40, 632, 22, 16.422f, "#ffe28a", "Agente do Núcleo", "center", true, 1.0f, false, kNucleusShadow);
    out += textDiv(7, 64, 632, 14, 10.626f, "#9af8ff", "Escolha uma opção", "center", true, 1.0f, false, "");
    for (int i = 0; i < 3; ++i) {
        const MenuCard& card = kCards[i];
        // Cards are 180 wide with gaps of 26, so they start at 27, 233 and 439 and the last ends
        // at 619, inside the box's right edge at 639.
        const float x = 27.0f + 206.0f * static_cast<float>(i);
        out += nucleusPanelBox(x, 92, 180, 252,
                        "background-color:#0c2230; border-width:1.5dp; border-color:#c9a14a; border-radius:10dp;");
        out += styledImgBox(std::string("img/scroll/menu-") + card.id + ".png", x + 34, 110, 112, 112, "");
        out += textDiv(x, 232, 180, 20, 14.49f, "#ffe28a", card.title, "center", true, 1.0f, false, kNucleusShadow);
        out += textDiv(x + 14, 258, 152, 40, 10.143f, "#c9f8fb", card.description, "center", false, 1.0f, true, "");
        out += styledImgBox("web/nc-bopen.png", x + 52, 308, 76, 24, "");
        out += textDiv(x + 52, 308, 76, 24, 10.626f, "#ffe28a", "Abrir", "center", true, 1.0f, false, kNucleusShadow);
        // The whole card takes the click; the "Abrir" button is just drawn on it.
        out += hitButton(x, 92, 180, 252, "menu", card.id, 1.0f);
    }
    return out + nucleusFooter(false);
}

// The scroll cards' short texts are the panel's smallest labels;
// the panel keeps one size for all its views.
float Nucleus::panelScale() { return readablePanelScale(*this, 7.685f); }

void Nucleus::render() {
    if (!dirty) return;
    // Cleared before the markup is built, because `shopView` may set it again to ask for another
    // pass. Clearing it afterwards would lose that request.
    dirty = false;
    // 0, 2 and 3 are matched by number and everything else falls to the shop, which `pointer`
    // knows as view 1.
    const std::string m = view == 0 ? menuView() : view == 2 ? fortView() : view == 3 ? scrollView() : shopView();
    setRmlById(document, "dyn", m);
}

}  // namespace qz
