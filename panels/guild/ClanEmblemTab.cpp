// The emblem tab: the working emblem's preview with its name and the right
// to show it beside the character's name, and the editor in its two styles
// (shape, symbol and colours, or one of the ready-made arts).
#include "panels/guild/Clan.h"

#include <string>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/guild/GuildEmblem.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// The drawing loop in emblemTab counts to 12 by itself, so adding or removing a colour means
// changing that loop too.
constexpr const char* kEmblemPalette[] = {"#274f36", "#10261b", "#e6c66a", "#8c1f1f", "#1f3c84", "#4e1f74",
                                          "#c86a1c", "#2f8f8f", "#e8e8e8", "#3a3a3a", "#d4448a", "#101418"};
// Indexed by slot number, so the order must stay primary, secondary, accent, as in slotColour.
constexpr const char* kEmblemSlotNames[] = {"Principal", "Secundária", "Borda/Símbolo"};

// The reading side of colourOfSlot in the actions. It returns a reference into e, which has to
// outlive the result.
const std::string& slotColour(const GuildEmblem& e, int slot) {
    return slot == 0 ? e.primaryColor : slot == 1 ? e.secondaryColor : e.accentColor;
}

}  // namespace

// Draws from the working emblem and the editor's fields and changes none of them; every edit goes
// through action, and the next build of the tab shows it. The left card is the preview with the
// display right, the right card is the editor, and the foot depends on canManage.
std::string Clan::emblemTab() {
    // Taken from the symbol and not from emblemArtStyle: the player may have the art grid open
    // while the preview still shows a classic emblem.
    const bool art = emblemArtIndex(emblemWork.symbol) != 0;
    std::string out = boxDivStyled("card2", 26, 84, 236, 368, "");
    out += guildSectionTitle("Prévia", 38, 92, 212);
    out += guildEmblemFitted(emblemWork, 64, 122, 160, 168);
    // An art is named alone, because the shape takes part only in a classic emblem's name.
    out += fitTextDiv(art ? emblemLabel(emblemWork.symbol)
                          : emblemLabel(emblemWork.shape) + " · " + emblemLabel(emblemWork.symbol),
                      38, 296, 212, 20, 12.5f, "#ffe9a6", "center", true);
    out += boxDivStyled("hline", 38, 324, 212, 1, "");
    out += fitTextDiv("Insígnia ao lado do nome", 38, 330, 212, 20, 12, "#f2d27a", "left", true);
    const json& display = jsonObjectAt(data, "emblemDisplay");
    // There are three states: unlocked and shown, unlocked but hidden, and locked. The first two
    // offer the opposite state, and the last leads to the market.
    if (jsonHasValue(display, "unlocked")) {
        const bool shown = jsonHasValue(display, "enabled");
        out += fitTextDiv(shown ? "Equipada: aparece ao lado do seu nome." : "Liberada, mas oculta.", 38, 352, 212, 20,
                          11.5f, shown ? "#7fe0a0" : "#d8dce6", "left", false);
        // The button carries the state it asks for, so the one that hides sends "0", which action
        // turns into enabled false.
        out += shown ? guildButton("em-display", "0", "Ocultar do nome", 38, 380, 212, "b", 28)
                     : guildButton("em-display", "1", "Mostrar no nome", 38, 380, 212, "", 28);
    } else {
        out += wrapTextDiv("Bloqueada. Compre a Licença de Insígnia no Mercado (aba LIMIT) para mostrar o emblema ao "
                           "lado do seu nome.",
                           38, 352, 212, 52, 11, "#d8dce6", "left");
        out += guildButton("em-buy", "", "Abrir Mercado LIMIT", 38, 410, 212, "", 28);
    }

    out += boxDivStyled("card2", 274, 84, 460, 368, "");
    out += fitTextDiv("Estilo", 286, 94, 60, 24, 12, "#f2d27a", "left", true);
    // "b on" marks the style in use. Both buttons stay clickable, unlike the "off" kind.
    out += guildButton("em-style", "classic", "Clássico (cores)", 344, 94, 150, emblemArtStyle ? "b" : "b on", 24);
    out += guildButton("em-style", "art", "Emblema pronto (42)", 502, 94, 160, emblemArtStyle ? "b on" : "b", 24);
    if (emblemArtStyle) {
        // Eleven columns in 436 dp give tiles of (436 - 60) / 11, about 34 dp, so the 42 arts fill
        // four rows.
        out += guildArtGrid(emblemWork.symbol, "em-art", 286, 128, 436, 11);
    } else {
        out += fitTextDiv("Formato", 286, 128, 80, 24, 12, "#b9c4d0", "left", false);
        int i = 0;
        // Buttons step by 92 dp from 354, so the four shapes end at 630 + 88 = 718, inside the
        // card's right edge at 734. A fifth shape would not fit on this line.
        for (std::string_view key : guildEmblemShapes()) {
            const std::string shape(key);
            out += guildButton("em-shape", shape, emblemLabel(shape), 354 + 92.0f * i, 128, 88,
                               shape == emblemWork.shape ? "b on" : "b", 24);
            ++i;
        }
        out += fitTextDiv("Símbolo", 286, 160, 80, 20, 12, "#b9c4d0", "left", false);
        int j = 0;
        for (std::string_view key : guildEmblemSymbols()) {
            const std::string symbol(key);
            // Nine tiles to a row: symbol 10, counted from 0, lands in column 1 of row 1, at 334,
            // 230. The 18 symbols fill two rows that end at 272, just above the colours at 284; a
            // third row would run into them.
            const float cx = 286.0f + 48.0f * (j % 9), cy = 182.0f + 48.0f * (j / 9);
            out += std::string("<div class=\"tile") + (symbol == emblemWork.symbol ? " on" : "") + "\" style=\"" +
                   plainBoxStyle(cx, cy, 42, 42) + "\"></div>";
            // Each tile draws the working emblem with only its symbol changed, so the player sees
            // every symbol in the shape and colours chosen so far.
            GuildEmblem choice = emblemWork;
            choice.symbol = symbol;
            out += guildEmblemFitted(choice, cx + 6, cy + 4, 30, 34);
            // Added after the tile and the emblem so that it lies over both and takes the click
            // for the whole square.
            out += hitButtonAt("em-symbol", symbol, cx, cy, 42, 42);
            ++j;
        }
        out += fitTextDiv("Cores", 286, 284, 80, 24, 12, "#b9c4d0", "left", false);
        for (int k = 0; k < 3; ++k) {
            const float x = 354.0f + 124.0f * k;
            const bool current = k == colorSlot;
            // The label is left empty because the swatch and the slot's name are drawn over the
            // button separately.
            out += guildButton("em-slot", std::to_string(k), "", x, 284, 118, current ? "b on" : "b", 24);
            out += boxDivStyled("sw", x + 6, 289, 14, 14, " background-color:" + slotColour(emblemWork, k) + ";");
            out += fitTextDiv(kEmblemSlotNames[k], x + 24, 284, 90, 24, 11, current ? "#0e2414" : "#f6dc8c", "left",
                              true);
        }
        // Safe to index by name only because action keeps colorSlot within 0 to 2; the palette
        // marks the colour of this slot alone.
        const std::string& editing = slotColour(emblemWork, colorSlot);
        for (int p = 0; p < 12; ++p) {
            const float x = 286.0f + 34.0f * p;
            // The mark needs the same text, letter case included, so a colour that is not in the
            // palette leaves every swatch unmarked.
            out += boxDivStyled(editing == kEmblemPalette[p] ? "sw on" : "sw", x, 316, 28, 24,
                                std::string(" background-color:") + kEmblemPalette[p] + ";");
            out += hitButtonAt("em-color", kEmblemPalette[p], x, 316, 28, 24);
        }
        // Its label does not fit beside the palette: the button has a line of its own.
        out += guildButton("em-hex", "", "Outra cor...", 286, 350, 120, "b", 24);
    }
    if (canManage()) {
        // Undo and save are live only after an edit. The "off" in the kind makes guildButton leave
        // out the hit class.
        out += guildButton("em-reset", "", "Desfazer", 286, 412, 110, emblemEdited ? "b" : "b off", 30);
        out += guildButton("em-save", "", "Salvar emblema do clã", 502, 412, 220, emblemEdited ? "" : "off", 32);
    } else {
        out += wrapTextDiv("Só o líder e os oficiais salvam o emblema. Aqui você pode ver como fica.", 286, 412, 436, 32,
                           11, "#9aa6b4", "center");
    }
    return out;
}

}  // namespace qz
