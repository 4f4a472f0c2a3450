// The rows below the bag's item grid: the player's pet places (21 a page),
// the function icons, the pet page arrows and the currencies with their
// paper-or-coin switches.
#include "inventory/BagViews.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "game/GameHelpers.h"
#include "hud/chat/LinkTokens.h"
#include "inventory/BagGeometry.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "panels/pets/PetsState.h"
#include "world/WorldState.h"
#include "inventory/Items.h"
#include "inventory/PetReaders.h"
#include "panels/ItemTipText.h"
#include "panels/PanelMarkup.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/Format.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Three rows of seven: petPlace works out the column as k % 7 and the row as k / 7. A fourth row
// would start at 622dp and run into the page arrows, which bagSideRml puts at 627dp.
constexpr int kPetPlacesPerPage = 21;
// Six pages of 21 places cover list positions 0 to 125. Both petPlace and bagSideRml clamp the
// page against this count.
constexpr int kPetPages = 6;
// Stands in for the number of owned places while petSlotCount is zero or negative.
constexpr int kDefaultPetPlaces = 14;

struct ToolIcon {
    const char* action;
    const char* image;
    const char* caption;
    int toolMode;  // the tool mode that marks it on; 0: none, -1: the use mode
};
// Table order is the order on screen from top to bottom. The loop in bagSideRml runs to a literal
// 8, so adding or removing an entry means changing that bound too.
constexpr ToolIcon kToolIcons[] = {
    {"sort", "img/bag-fl-sort.png", "Organizar", 0},       {"use", "img/bag-fl-use.png", "Usar", -1},
    {"discard", "img/bag-fl-discard.png", "Lixo", 1},      {"resolve", "img/bag-fl-resolve.png", "Desmontar", 5},
    {"repair", "img/bag-fl-repair.png", "Reparar", 4},     {"split", "img/bag-t-split.png", "Dividir", 2},
    {"bind", "img/bag-t-bind.png", "Fixar", 3},            {"lock", "img/bag-fl-lock.png", "Trancar", 0},
};

struct CurrencyRow {
    const char* key;
    const char* caption;
    const char* image;
    int left, top;
    // Also sent as the data-id of the "cur" action, so the numbers must agree with the cases in
    // currencyOn.
    int switchId;  // -1: no switch
};
constexpr CurrencyRow kCurrencyRows[] = {
    {"moneyBind", "Pap. Prata", "cur-silver_paper", 19, 660, 0},
    {"goldBind", "Pap. Ouro", "cur-gold_paper", 206, 660, 1},
    {"money", "Prata", "cur-silver", 19, 686, 2},
    {"gold", "Ouro", "bag-gold", 206, 686, 3},
    {"bonus", "Bônus", "cur-bonus", 112, 712, -1},
};

// Two flags drive four switches, so each paper and coin pair is exclusive. With bagSilverPaper
// set, switch 0 is on and switch 2 is off. An id of -1 falls through to false.
bool currencyOn(const HudLayoutState& settings, int switchId) {
    switch (switchId) {
    case 0: return settings.bagSilverPaper;
    case 1: return settings.bagGoldPaper;
    case 2: return !settings.bagSilverPaper;
    case 3: return !settings.bagGoldPaper;
    default: return false;
    }
}

// Builds place k (0 to 20) of the current page as an owned, empty or locked place. Owned and
// locked places are buttons with an action; an empty one is a plain div.
std::string petPlace(Game& game, int k) {
    const InventoryState& bag = *game.inventoryState;
    const json& list = game.petsState->pets;
    // Anything but an array counts as no pets, and the cap keeps the narrowing to int in range.
    const int n = list.is_array() ? static_cast<int>(std::min<std::size_t>(list.size(), 1u << 20)) : 0;
    const int owned = game.petsState->petSlotCount > 0 ? game.petsState->petSlotCount : kDefaultPetPlaces;
    // Taking the larger count keeps a pet from being drawn as locked: 16 pets with 14 owned places
    // give 16 usable ones.
    const int usable = std::max(n, owned);
    // Position in the whole pet list, not on the page: page 2 (counted from 0) and k = 3 give 45.
    // The data-id of the buttons carries this position, not the pet's own id.
    const int p = k + kPetPlacesPerPage * std::clamp(bag.bagPetPage, 0, kPetPages - 1);
    const char* state = p < n ? "owned" : p < usable ? "empty" : "locked";

    char position[64];
    // For k = 10 the column is 3 and the row 1, giving left 176 and top 518.
    std::snprintf(position, sizeof position, "left:%.1fdp; top:%.1fdp;", 20.0 + 52.0 * (k % 7), 466.0 + 52.0 * (k / 7));
    std::string style = position;
    // Stays null past the end of the list, so the tests on pet below also guard the indexing.
    const json* pet = p < n ? &list[static_cast<std::size_t>(p)] : nullptr;
    // A pet already in the open trade offer is dimmed, as is the one being dragged.
    if (pet && game.marketState->tradeOpen && game.tradeOfferHasPet(clampToInt<std::int64_t>(jsonNumOr(*pet, "id", 0.0))))
        style += " opacity: 0.35;";
    else if (p == bag.bagDragPet && bag.bagDragging)
        style += " opacity: 0.35;";

    std::string out;
    if (pet)
        out = "<button class=\"pet hit\" data-act=\"pet\" data-id=\"" + std::to_string(p) + "\"" +
              dataLinkAttr(petLinkTokenFromJson(*pet)) + " style=\"" + style + "\">";
    else if (p < usable)
        out = "<div class=\"pet\" style=\"" + style + "\">";
    else
        out = "<button class=\"pet hit\" data-act=\"pet-buy\" data-id=\"" + std::to_string(p) + "\" style=\"" + style + "\">";
    out += std::string("<img class=\"piece\" src=\"web/bag-petslot-") + state +
           ".png\" style=\"left:0; top:0; width:48.000000dp; height:48.000000dp;\"/>";
    if (pet) {
        std::string icon = jsonFieldText(*pet, "iconUrl");
        if (icon.empty()) icon = iconPath(jsonFieldText(*pet, "iconCode"));
        if (!icon.empty()) out += "<img class=\"ic\" src=\"" + escapeRml(icon) + "\"/>";
        const std::string colour = petQualityOf(*pet).colour;
        // Two hex digits added to a #rrggbb colour become its alpha, here about 35%, so this form
        // of colour is required.
        out += "<div class=\"pq-glow\" style=\"border-color: " + colour + "59;\"></div>";
        out += "<div class=\"pq\" style=\"border-color: " + colour + ";\"></div>";
        out += "<div class=\"lv\">" + numberText(jsonNumOr(*pet, "level", jsonNumOr(*pet, "lv", 1.0))) + "</div>";
    }
    // Must pick the same tag as the opening branches above; only an empty place was opened as a
    // div.
    out += pet || p >= usable ? "</button>" : "</div>";
    return out;
}

}  // namespace

std::string bagPetPlacesRml(Game& game) {
    std::string out;
    out.reserve(6000);
    for (int k = 0; k < kPetPlacesPerPage; ++k) out += petPlace(game, k);
    return out;
}

std::string bagSideRml(Game& game) {
    const InventoryState& bag = *game.inventoryState;
    std::string out;
    out.reserve(4000);
    char style[96];
    for (int i = 0; i < 8; ++i) {
        const ToolIcon& icon = kToolIcons[i];
        // A negative toolMode follows bagUseMode and a positive one must equal bagToolMode. Zero
        // never lights up, even while bagToolMode is 0 itself.
        const bool on = icon.toolMode < 0 ? bag.bagUseMode : icon.toolMode > 0 && bag.bagToolMode == icon.toolMode;
        std::snprintf(style, sizeof style, "left:%.1fdp; top:%.1fdp;", static_cast<double>(kBagToolLeft),
                      static_cast<double>(kBagToolTop + kBagToolPitch * static_cast<float>(i)));
        out += std::string("<button class=\"vico hit") + (on ? " on" : "") + "\" data-act=\"" + icon.action +
               "\" style=\"" + style + "\"><img src=\"" + icon.image + "\"/><div class=\"tt\">" + icon.caption +
               "</div></button>";
    }
    // The same clamp as in petPlace, so that the page label and the places drawn agree when
    // bagPetPage is out of range.
    const int page = std::clamp(bag.bagPetPage, 0, kPetPages - 1);
    // An arrow at its end of the pages has no page to turn to.
    out += markedInertIf(page == 0, "<button class=\"varr hit\" data-act=\"pet-prev\" style=\"left:146dp; top:627dp;\">"
                                    "<img src=\"img/bag-arrow-l.png\"/></button>");
    out += "<div class=\"vtx\" style=\"left:180dp; top:630dp; width:40dp; height:22dp; line-height:22dp; "
           "text-align:center;\">" +
           std::to_string(page + 1) + "/" + std::to_string(kPetPages) + "</div>";
    out += markedInertIf(page == kPetPages - 1,
                         "<button class=\"varr hit\" data-act=\"pet-next\" style=\"left:222dp; top:627dp;\">"
                         "<img src=\"img/bag-arrow-r.png\"/></button>");
    const json& currencies = jsonMember(game.inventory, "currencies");
    for (const CurrencyRow& row : kCurrencyRows) {
        const bool on = currencyOn(game.world->layout, row.switchId);
        const std::string place =
            " style=\"left:" + std::to_string(row.left) + "dp; top:" + std::to_string(row.top) + "dp;\">";
        if (row.switchId >= 0)
            out += std::string("<button class=\"vcur hit") + (on ? " on" : "") + "\" data-act=\"cur\" data-id=\"" +
                   std::to_string(row.switchId) + "\"" + place;
        else
            out += "<div class=\"vcur paid\"" + place;
        out += std::string("<img class=\"ci ") + row.image + "\" src=\"img/" + row.image + ".png\"/>";
        // The lock marks the switched-off half of a pair; the row without a switch never gets one.
        if (row.switchId >= 0 && !on) out += "<img class=\"lk\" src=\"img/bag-lock.png\"/>";
        out += std::string("<div class=\"vl\">") + row.caption + "</div><div class=\"vv\">" +
               numberText(jsonNumOr(currencies, row.key, 0.0)) + "</div>";
        out += row.switchId >= 0 ? "</button>" : "</div>";
    }
    return out;
}

}  // namespace qz
