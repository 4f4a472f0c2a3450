// The three overlays of the bag window brought in line with the bag state on
// every rebuild: the item tooltip box, the item menu and the operation
// dialog (confirmations, quantities and the security password).
#include "inventory/BagViews.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "inventory/Items.h"
#include "panels/pets/PetsState.h"
#include "inventory/PetReaders.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "world/WorldState.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Kind 2 asks how many units to move to another cell, kind 7 how many times to use the item. Both
// show the number field and its step buttons.
bool isQuantityKind(int kind) { return kind == 2 || kind == 7; }
// These kinds show the password field and replace their text with the password hint.
bool isPasswordKind(int kind) { return kind == 3 || kind == 4 || kind == 9; }
// Input dialogs are labelled "Confirmar" and "Cancelar"; the plain questions say "Sim" and "Não".
bool isInputKind(int kind) { return isQuantityKind(kind) || isPasswordKind(kind); }

// A missing instanceId reads as 0, a value tipItemOf refuses to look for.
std::int64_t overlayItemId(const json& item) { return clampToInt<std::int64_t>(jsonNumOr(item, "instanceId", 0.0)); }

// The item of the tooltip, searched in the bag, the quest items and the pet items.
const json* tipItemOf(const json& inventory, std::int64_t id) {
    // Without this test an id of 0 would match the first item that has no instanceId.
    if (id <= 0 || !inventory.is_object()) return nullptr;
    // The lists are tried in this order and the first match wins; a list that is missing or not an
    // array is skipped.
    for (const char* list : {"items", "questItems", "petItems"}) {
        const json* items = jsonFind(inventory, list);
        if (!items || !items->is_array()) continue;
        for (const json& item : *items)
            if (overlayItemId(item) == id) return &item;
    }
    return nullptr;
}

// The password hint shown in the security dialogs; the default it names is
// a client setting.
std::string passwordHint(const Game& game) {
    // This text is inserted as markup, so the configured value is escaped: a "<" in it would
    // otherwise be read as a tag.
    return "<span class=\"ipred\">Proteja sua senha(Padrão é: " +
           escapeRml(game.world->layout.securityPasswordDefault) + ")</span>";
}

const char* dialogTitle(int kind) {
    switch (kind) {
    case 1: return "Jogar item fora";
    case 5: return "Liberar slot de mascote";
    case 6: return "Liberar suporte";
    case 8: return "Vender item";
    case 10: return "Desmontar";
    case 11: return "Usar bolsa";
    case 12: return "Substituir bolsa";
    case 13: return "Escolha a bolsa";
    case 14: return "Abrir todos";
    // Kinds 2, 3, 4, 7 and 9 share this title; an unlisted kind gets an empty one.
    default: return isInputKind(kind) ? "Por favor, digite" : "";
    }
}

std::string dialogText(Game& game, int kind) {
    const InventoryState& bag = *game.inventoryState;
    const json* item = game.findBagItem(bag.bagDialogItem);
    // Dialogs about a slot have no item, and an item can disappear while its dialog is open; the
    // name then reads "Item".
    const std::string name = item ? itemDisplayName(*item) : std::string("Item");
    const std::string quoted = "\"" + name + "\"";
    // Follows the same setting that bagCurrencyChoice sends, so the question names the currency
    // the call will ask for.
    const std::string paper = game.world->layout.bagGoldPaper ? "papel de ouro" : "moeda de ouro";
    switch (kind) {
    case 1: return "Jogar fora " + quoted + "? Esta ação não pode ser desfeita.";
    case 2:
        return "Quantas unidades de " + quoted + " levar para a casa escolhida? (1 a " + std::to_string(bag.bagDialogMax) +
               ")";
    case 5:
        // A cost that is not positive counts as not known and 20 is shown in its place.
        return "Comprar uma Expansão de Mascotes por " + std::to_string(game.petsState->petSlotCost > 0 ? game.petsState->petSlotCost : 20) +
               " de " + paper + " e liberar este slot?";
    // In this dialog bagDialogQty holds the price, not a number of units.
    case 6: return "Gastar " + std::to_string(bag.bagDialogQty) + " de " + paper + " para liberar este suporte?";
    case 7: return "Digite o número de uso:";
    case 8: return "Tem certeza que deseja vender " + quoted + "?";
    case 10: return "Desmontar " + quoted + "? O equipamento some e você recebe parte dos materiais da receita.";
    case 11: return "Tem certeza que deseja usar a bolsa? Depois de colocada ela fica presa no suporte.";
    case 12: return "Substituir a bolsa vai destruir a original [" + game.supportBagName() + "]. Continuar?";
    case 13: return "Escolha a bolsa";
    case 14: return "Usar todos os portadores de coração guardados? Os corações vão para a Mochila Mágica.";
    default: return {};
    }
}

void syncTooltip(Game& game, Rml::ElementDocument* doc) {
    InventoryState& bag = *game.inventoryState;
    const json* content = nullptr;
    bool auxiliary = false;
    if (bag.bagTipItem > 0 && game.inventory.is_object()) {
        content = tipItemOf(game.inventory, bag.bagTipItem);
        if (!content) {
            // The id is dropped only when the item list is present; before it has loaded, a
            // missing item proves nothing.
            if (game.inventory.contains("items")) bag.bagTipItem = 0;  // used up or moved away
            if (!game.mobile && bag.auxTip.is_object() && !bag.auxTip.empty()) {
                content = &bag.auxTip;
                auxiliary = true;
            }
        }
    }
    // A drag, an open dialog or another modal hides the box, but its content below is still kept
    // up to date.
    const bool shown = content && !bag.bagDragging && bag.bagDialog == 0 && !game.isModalOpen();
    setPropertyById(doc, "tip", "display", shown ? "block" : "none");
    std::string key;
    if (content) {
        const std::string count = std::to_string(itemStackCount(*content));
        // The key joins the item and its count: using one of five turns "812:5" into "812:4" and
        // the text is written anew. The "mb:" prefix keeps the auxiliary bags' keys apart from
        // plain ids.
        key = auxiliary ? "mb:" + bag.auxHoverKey + ":" + count : std::to_string(bag.bagTipItem) + ":" + count;
    }
    // Building the tooltip markup on every rebuild is avoided while item and count stay the same.
    if (key != bag.bagTipKey) {
        bag.bagTipKey = key;
        setRmlById(doc, "tip-in", content ? game.itemTooltipRml(*content) : std::string());
    }
}

void syncMenu(Game& game, Rml::ElementDocument* doc) {
    InventoryState& bag = *game.inventoryState;
    const json* item = game.findBagItem(bag.bagMenuItem);
    // As with the tooltip, the menu forgets its item only if a loaded list no longer holds it.
    if (!item && game.inventory.is_object() && game.inventory.contains("items")) bag.bagMenuItem = 0;
    setPropertyById(doc, "menu", "display", item ? "block" : "none");
    if (!item) return;
    // Stays null for items that can be neither worn nor used; the menu then has no first button.
    const char* useCaption = nullptr;
    if (isWearableItem(*item) || isPetEquipmentItem(*item))
        useCaption = "Equipar";
    else if (isUsableItem(*item) || clampToInt<int>(jsonNumOr(*item, "itemType", 0.0)) == 517)
        useCaption = "Usar";
    // Top of "Linkar" in dp. With a use button at 26 it moves down to 55, "Excluir" to 84, and the
    // menu is 116 high; without one they are 26, 55 and 87.
    const int t = useCaption ? 55 : 26;
    std::string rml = "<div class=\"mt\">" + escapeRml(itemDisplayName(*item)) + "</div>";
    if (useCaption)
        rml += std::string("<button class=\"mb hit\" data-act=\"m-use\" style=\"top:26dp;\">") + useCaption + "</button>";
    rml += "<button class=\"mb hit\" data-act=\"m-link\" style=\"top:" + std::to_string(t) + "dp;\">Linkar</button>";
    rml += "<button class=\"mb red hit\" data-act=\"m-del\" style=\"top:" + std::to_string(t + 29) + "dp;\">Excluir</button>";
    setRmlById(doc, "menu", rml);

    // Pointer and screen sizes come in pixels and are divided by this ratio to get dp; the lower
    // bound rules out a division by zero.
    const float d = std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f);
    const float w = (game.renderer ? static_cast<float>(game.renderer->pixelWidth()) : 0.0f) / d;
    const float h = (game.renderer ? static_cast<float>(game.renderer->pixelHeight()) : 0.0f) / d;
    const WindowOffset drag = windowDragOffset(doc);
    const float x = bag.bagPressX / d + 12.0f;
    // Keeps the menu on the screen. At a width of 1280 dp a press at 1200 asks for 1212 and gets
    // 1126; a press near the left edge gets at least 4.
    const float left = x > w - 154.0f ? w - 154.0f : std::max(x, 4.0f);
    const float menuHeight = static_cast<float>(t + 61);
    const float y = bag.bagPressY / d - 20.0f;
    const float limit = h - menuHeight - 4.0f;
    const float top = y > limit ? limit : std::max(y, 4.0f);
    char text[32];
    // The position was worked out on the screen, while the menu moves with the dragged bag window,
    // so the drag offset is taken off again.
    std::snprintf(text, sizeof text, "%.0fdp", static_cast<double>(left - drag.x));
    setPropertyById(doc, "menu", "left", text);
    std::snprintf(text, sizeof text, "%.0fdp", static_cast<double>(top - drag.y));
    setPropertyById(doc, "menu", "top", text);
    std::snprintf(text, sizeof text, "%ddp", t + 61);
    setPropertyById(doc, "menu", "height", text);
}

void syncDialog(Game& game, Rml::ElementDocument* doc) {
    InventoryState& bag = *game.inventoryState;
    const int kind = bag.bagDialog;
    setPropertyById(doc, "veil", "display", kind != 0 ? "block" : "none");
    setPropertyById(doc, "modal", "display", kind != 0 ? "block" : "none");
    if (kind == 0) {
        // With no dialog open both memories are cleared, so the next one writes its quantity and
        // takes the focus afresh.
        bag.bagQtyShown = 0;
        bag.bagPassFocused = 0;
        return;
    }
    setTextById(doc, "m-title", dialogTitle(kind));
    // The hint contains markup. The other texts can contain item names and are set as plain text,
    // which needs no escaping.
    if (isPasswordKind(kind))
        setRmlById(doc, "m-text", passwordHint(game));
    else
        setTextById(doc, "m-text", dialogText(game, kind));
    setPropertyById(doc, "m-qty", "display", "none");
    setPropertyById(doc, "m-max-row", "display", "none");
    setPropertyById(doc, "m-step", "display", isQuantityKind(kind) ? "block" : "none");
    // Written only when the state changed, so a number the player is typing survives the rebuilds
    // in between.
    if (isQuantityKind(kind) && bag.bagDialogQty != bag.bagQtyShown) {
        setValueById(doc, "m-qin", std::to_string(bag.bagDialogQty));
        bag.bagQtyShown = bag.bagDialogQty;
    }
    if (isPasswordKind(kind)) {
        // Focus is taken once for each password dialog; repeating it on every rebuild would pull
        // it back from wherever the player moved it.
        if (kind != bag.bagPassFocused)
            if (Rml::Element* pass = doc->GetElementById("m-pass")) pass->Focus();
        bag.bagPassFocused = kind;
    } else {
        bag.bagPassFocused = 0;
    }
    setPropertyById(doc, "m-pass", "display", isPasswordKind(kind) ? "block" : "none");
    setClassById(doc, "modal", "flash", true);
    setClassById(doc, "modal", "ip", isInputKind(kind));
    // Kind 13 is answered by choosing from the list, so it has no confirm button.
    setPropertyById(doc, "m-list", "display", kind == 13 ? "block" : "none");
    setPropertyById(doc, "m-ok", "display", kind == 13 ? "none" : "inline-block");
    setTextById(doc, "m-cancel", isInputKind(kind) || kind == 13 ? "Cancelar" : "Não");
    setTextById(doc, "m-val", std::to_string(bag.bagDialogQty));
    setTextById(doc, "m-ok", isInputKind(kind) ? "Confirmar" : "Sim");
}

}  // namespace

void syncBagOverlays(Game& game) {
    // Without a document there is nothing to bring in line, and the state is left untouched.
    Rml::ElementDocument* doc = game.inventoryState->bagDocument;
    if (!doc) return;
    syncTooltip(game, doc);
    syncMenu(game, doc);
    syncDialog(game, doc);
}

}  // namespace qz
