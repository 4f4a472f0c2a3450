// The dye panel's body: target tabs, the comparison row, the two ink boxes,
// the palette, the scheme cards, the cost and the commands, placed in dp
// inside the 760 x 421 panel and rebuilt only after a change. The drawn
// preview lies over the left part (DyePreview.cpp).
#include <string>

#include "app/ui/UiHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/appearance/DyeCodes.h"
#include "panels/appearance/DyePanel.h"
#include "rml/Rml.h"

namespace qz {

namespace {

std::string dyeBox(float x, float y, float w, float h) { return plainBoxStyle(x, y, w, h); }

std::string imageDiv(const std::string& path, float x, float y, float w, float h) {
    return "<div style=\"" + dyeBox(x, y, w, h) + " decorator: image(" + path + " fill);\"></div>";
}

// The text is inserted as markup, which lets the cost line use a line break. Callers must escape
// whatever is not a literal.
std::string dyeTextDiv(const std::string& cls, const std::string& text, float x, float y, float w, float h) {
    return "<div class=\"t " + cls + "\" style=\"" + dyeBox(x, y, w, h) + "\">" + text + "</div>";
}

// The act and id are the strings DyePanel::action branches on, so a new control needs a matching
// branch there.
std::string dyeHit(const std::string& act, const std::string& id, float x, float y, float w, float h) {
    return "<button class=\"hit\" data-act=\"" + act + "\" data-id=\"" + id + "\" style=\"" + dyeBox(x, y, w, h) +
           "\"></button>";
}

// Already escaped; escaping the result again would show the entities as text.
std::string pairName(const int* inks) { return escRml(dyeInkName(inks[0]) + " + " + dyeInkName(inks[1])); }

}  // namespace

// Builds the markup purely from the panel's state and changes none of it. Within a control the
// order is image, text, then hit button, so that the button lies on top and receives the click.
std::string DyePanel::bodyMarkup() const {
    const bool withPet = petId > 0;
    const bool fashion = !visualRes.empty();
    const int* inks = currentInks();
    std::string out;
    out.reserve(12000);

    // Target tabs.
    out += imageDiv(std::string("web/praca-seg0-") + (petTab ? "off" : "on") + ".png", 15, 42, 106, 30);
    // The pet tab has a third picture for when there is no pet. The matching button below is then
    // inert, and action() refuses the switch as well.
    out += imageDiv(withPet ? std::string("web/praca-seg1-") + (petTab ? "on" : "off") + ".png"
                            : std::string("web/praca-seg1-dis.png"),
                    125, 42, 104, 30);
    out += dyeTextDiv(std::string("tab ") + (petTab ? "" : "on"), fashion ? "Moda equipada" : "Personagem", 15, 42, 106,
                   30);
    out += dyeTextDiv(std::string("tab ") + (!withPet ? "off" : petTab ? "on" : ""), "Mascote", 125, 42, 104, 30);
    // A control whose click would set what is shown already is marked so:
    // the tab shown, the pet tab without a pet, the ink box and the swatch
    // being edited, a scheme that holds the inks shown.
    out += markedInertIf(!petTab, dyeHit("tab", "0", 15, 42, 106, 30));
    out += markedInertIf(!withPet || petTab, dyeHit("tab", "1", 125, 42, 104, 30));

    // Comparison row.
    out += imageDiv("web/praca-compare.png", 15, 314, 134.1f, 28);
    // The label names what a click will do, not the present state: while comparing, it offers the
    // result alone.
    out += dyeTextDiv("cmp", compare ? "Ver só o resultado" : "Comparar antes / depois", 15, 314, 134.1f, 28);
    out += dyeHit("compare", "", 15, 314, 134.1f, 28);
    out += dyeTextDiv("sum", pairName(inks), 152, 315, 77, 26);
    if (compare) {
        out += dyeTextDiv("lbl", "ANTES", 18, 286, 104, 14);
        out += dyeTextDiv("lbl after", "DEPOIS", 122, 286, 104, 14);
    }
    // matchPet keeps its value while this row is hidden on the pet tab, so the cost text and
    // applyDye test the tab and the pet again rather than trusting the flag alone.
    if (!petTab && withPet) {
        out += imageDiv(std::string("web/praca-match-") + (matchPet ? "on" : "off") + ".png", 15, 353, 214, 32);
        out += dyeTextDiv("mt", matchPet ? "Pintar o mascote igual: sim" : "Pintar o mascote igual: não", 15, 353, 214, 32);
        out += dyeHit("match", "", 15, 353, 214, 32);
    }

    // Ink boxes.
    const float xs[2] = {238.0f, 404.9f}, ws[2] = {160.9f, 159.1f};
    // The loop index serves as the channel number, the index into the ink pair and the id sent by
    // the click, so the three must keep the same order.
    for (int i = 0; i < 2; ++i) {
        const std::string id = std::to_string(i);
        out += imageDiv("web/praca-ch" + id + (channel == i ? "-on" : "-off") + ".png", xs[i], 42, ws[i], 66);
        // A legacy hue has no swatch and yields an empty path. The image is skipped, while the
        // name still appears, for example "Tom antigo (120)".
        if (const std::string sw = dyeSwatchPath(inks[i]); !sw.empty()) out += imageDiv(sw, xs[i] + 9, 63, 24, 24);
        out += dyeTextDiv("chl", i == 0 ? "Principal" : "Detalhe", xs[i] + 9, 45, ws[i] - 18, 15);
        out += dyeTextDiv("chv", escRml(dyeInkName(inks[i])), xs[i] + ws[i] - 74, 64, 66, 22);
        out += markedInertIf(channel == i, dyeHit("ch", id, xs[i], 42, ws[i], 66));
    }
    out += dyeTextDiv("nm",
                   escRml(std::string(channel == 0 ? "Principal" : "Detalhe") + ": " + dyeInkName(inks[channel])),
                   238, 116, 326, 16);
    out += dyeTextDiv("tg",
                   petTab   ? "Pinta o mascote ativo."
                   : fashion ? "Pinta só esta moda. Ao tirar a moda, o personagem volta com a cor dele."
                             : "Pinta o personagem sem moda. Modas têm cor própria: equipe a moda para pintá-la.",
                   238, 136, 326, 26);

    // Palette: the undyed swatch and the 24 colours, rows of nine.
    for (int i = 0; i <= 24; ++i) {
        // Cell 10 falls in column 1 of row 1, at x 280.2 and y 233.2. Cell 24, the last, falls in
        // column 6 of row 2, at x 456.2 and y 268.4.
        const float x = 245.0f + 35.2f * static_cast<float>(i % 9), y = 198.0f + 35.2f * static_cast<float>(i / 9);
        // Cell 0 is the undyed ink and cell i is colour 1000 + i, the same numbering dyeSwatchPath
        // uses for the image names.
        const int ink = i == 0 ? 0 : 1000 + i;
        out += imageDiv("web/praca-sw" + std::to_string(i) + ".png", x, y, 30.2f, 30.2f);
        // The ring follows the channel being edited. A legacy hue equals no cell's ink, so then no
        // ring is drawn and the whole palette stays clickable.
        if (ink == inks[channel]) out += imageDiv("web/praca-sw-ring.png", x, y, 30.2f, 30.2f);
        out += markedInertIf(ink == inks[channel], dyeHit("ink", std::to_string(ink), x, y, 30.2f, 30.2f));
    }

    // Scheme cards.
    for (int k = 0; k < 3; ++k) {
        const float y = 63.0f + 85.0f * static_cast<float>(k);
        const std::string id = std::to_string(k);
        // An unset slot never counts as holding the inks shown, even when both are zero. Saving an
        // undyed pair into an empty slot therefore stays possible.
        const bool holdsShown = schemeSet[k] && schemes[k][0] == inks[0] && schemes[k][1] == inks[1];
        out += imageDiv("web/praca-scheme" + id + (schemeSet[k] ? "-filled" : "-empty") + ".png", 573, y, 172, 77);
        out += dyeTextDiv("sh", "Esquema " + std::to_string(k + 1), 582, y + 8, 110, 14);
        if (schemeSet[k]) {
            // The two swatches stand at x 706 and 723; a legacy hue leaves its place blank.
            for (int j = 0; j < 2; ++j)
                if (const std::string sw = dyeSwatchPath(schemes[k][j]); !sw.empty())
                    out += imageDiv(sw, 706.0f + 17.0f * static_cast<float>(j), y + 8.5f, 13, 13);
            out += dyeTextDiv("ss", pairName(schemes[k]), 582, y + 27, 154, 13);
            out += dyeTextDiv("bl", "Usar", 582, y + 45, 76.9f, 24);
            out += markedInertIf(holdsShown, dyeHit("load", id, 582, y + 45, 76.9f, 24));
        } else {
            out += dyeTextDiv("ss", "Vazio", 582, y + 27, 154, 13);
        }
        out += dyeTextDiv("bl", "Salvar", 663.9f, y + 45, 72.1f, 24);
        // Saving is offered for empty slots too, but is inert when it would write back the pair
        // the slot already holds.
        out += markedInertIf(holdsShown, dyeHit("save", id, 663.9f, y + 45, 72.1f, 24));
    }

    // Cost and commands.
    out += imageDiv("web/praca-cost.png", 573, 314, 180, 54);
    // The double price appears under the same condition that makes applyDye owe a follow-up: 200
    // for the character plus 150 for the pet gives 350, with one flower for each. This is display
    // text only, as the request carries no price.
    out += dyeTextDiv("cost",
                   !petTab && matchPet && withPet
                       ? "Custo: 2x Flor de Sete Cores<br/>+ 350 papel de ouro (personagem e mascote)"
                       : std::string("Custo: 1x Flor de Sete Cores<br/>+ ") + (petTab ? "150" : "200") +
                             " papel de ouro",
                   578, 316, 170, 50);
    // "cancel" and "close" take the same branch in action(): both close the panel without sending
    // anything. Inks not saved as a scheme are replaced at the next opening.
    out += dyeHit("cancel", "", 573, 373.9f, 83.3f, 32);
    out += dyeHit("go", "", 662.3f, 372.9f, 91.4f, 32);
    out += dyeHit("close", "", 731, 4, 22, 22);
    return out;
}

// Without a document the flag stays set, so the change is not lost and the body is built by the
// first render that has one. Code that changes what the body shows must set dirty, or the old
// markup remains.
void DyePanel::render() {
    if (!dirty || !document) return;
    dirty = false;
    setRmlById(document, "dyn", bodyMarkup());
}

}  // namespace qz
