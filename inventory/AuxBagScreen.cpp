// The auxiliary bag screen beside the bag window: supports, stored slots,
// backpack candidates, paging and filter tabs, and the hover that feeds the
// bag window's tooltip box.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "hud/chat/LinkTokens.h"
#include "inventory/AuxBag.h"
#include "inventory/AuxBagState.h"
#include "inventory/BagGeometry.h"
#include "inventory/Bank.h"
#include "inventory/InventoryState.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "rml/paint/HitTest.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// The pause between two requests for the document while the bag is open.
constexpr double kPollEvery = 1.2;
// Seven columns give 7 stored rows and 3 backpack rows. The fixed positions in auxBagMarkup rely
// on this: the stored grid starts at 112 and takes 7 times 52, ending at 476, just above the label
// at 482.
constexpr int kStoredPerPage = 49, kBackpackPerPage = 21, kColumns = 7;
// Indexed by auxTab. Entries 1 to 5 must stay in the order of auxFilterTab's results; entry 0
// shows everything.
const char* const kTabNames[] = {"Todos", "Materiais", "Pedras", "Penas", "Coleta", "Outros"};

// Guards the conversion as AuxBag.cpp does: non-finite numbers give 0 and huge ones are held
// inside the 64-bit range.
std::int64_t whole(double v) { return std::isfinite(v) ? static_cast<std::int64_t>(std::clamp(v, -9.0e18, 9.0e18)) : 0; }

std::string dp1(double v) { return formatFixed1(v) + "dp"; }

std::string placed(double left, double top) { return "left:" + dp1(left) + "; top:" + dp1(top) + ";"; }

const json& screenEntryOf(const json& side, const char* list, std::int64_t number) {
    return jsonMember(jsonMember(side, list), std::to_string(number));
}

// The icon of an entry or item: its "iconCode" image, else its initial.
std::string iconMarkup(const json& object) {
    // Path and initial come from item data and are escaped, since a character such as "<" would
    // otherwise break the markup. With neither image nor name the letter "I" stands in.
    const std::string path = iconPath(bankFieldText(object, "iconCode"));
    if (!path.empty()) return "<img src=\"" + escapeRml(path) + "\"/>";
    const std::string initial = firstCharacter(bankFieldText(object, "name"));
    return "<div class=\"ml\">" + (initial.empty() ? std::string("I") : escapeRml(initial)) + "</div>";
}

// `page` counts from 0 and is shown from 1. "off" is only a class: the button keeps its action, so
// a click on it still reaches auxBagAction, and the clamp in auxBagMarkup keeps the page in range.
// The prefix must be two characters long, because auxBagAction reads the direction from position
// 3.
std::string pageControl(const std::string& prefix, int page, int pages, double top) {
    std::string out = std::string("<button class=\"mpg hit") + (page < 1 ? " off" : "") +
                      "\" data-act=\"mb-pg\" data-id=\"" + prefix + ":prev\" style=\"" + placed(305, top) + "\">‹</button>";
    out += "<div class=\"mpgn\" style=\"" + placed(329, top) + "\">" + std::to_string(page + 1) + "/" +
           std::to_string(pages) + "</div>";
    out += std::string("<button class=\"mpg hit") + (page >= pages - 1 ? " off" : "") +
           "\" data-act=\"mb-pg\" data-id=\"" + prefix + ":next\" style=\"" + placed(359, top) + "\">›</button>";
    return out;
}

// Rounds up and never goes below 1: with 49 per page, 49 entries give 1 page, 50 give 2 and none
// give 1. The callers' clamp to pages - 1 therefore always has a valid range.
int pagesFor(std::size_t count, int perPage) {
    return std::max(1, static_cast<int>((count + static_cast<std::size_t>(perPage) - 1) / static_cast<std::size_t>(perPage)));
}

int itemTab(const json& item) { return auxFilterTab(whole(auxNumber(item, "kind")), auxItemType(item)); }

// The backpack candidates of the shown side that pass the filter tab.
std::vector<const json*> shownCandidates(Game& game) {
    // The tab is ignored on the heart side, which has no filter buttons.
    const AuxBagState& aux = game.inventoryState->aux;
    std::vector<const json*> out;
    for (const json* item : game.auxBagCandidates(false))
        if (aux.auxHeartSide || aux.auxTab == 0 || itemTab(*item) == aux.auxTab) out.push_back(item);
    return out;
}

// Text that changes whenever the listed inputs change, so syncAuxBag can tell whether to rebuild.
// Backpack items enter as id, count and colour: item 812 with a stack of 3 and colour 2 adds
// ";812:3:2". Anything new that the markup should react to by itself must be added here or set
// auxDirty.
std::string signature(Game& game) {
    const AuxBagState& aux = game.inventoryState->aux;
    std::string out = aux.tempBagDoc.dump() + "|" + std::to_string(aux.tempListPage) + "|" +
                      std::to_string(aux.bagListPage) + "|" + std::to_string(aux.auxTab) + "|" +
                      std::to_string(game.auxBagCandidates(true).size());
    if (aux.auxHeartSide) out += "|mx";
    for (const json* item : game.auxBagCandidates(false))
        out += ";" + bankFieldText(*item, "instanceId") + ":" + std::to_string(auxItemCount(*item)) + ":" +
               std::to_string(auxItemColour(*item));
    return out;
}

}  // namespace

// Builds the whole inner screen from the document and the backpack. It also writes to the state:
// both page numbers are brought into range here, because only here are the page counts known.
std::string auxBagMarkup(Game& game) {
    AuxBagState& aux = game.inventoryState->aux;
    const bool heart = aux.auxHeartSide;
    const json& side = tempBagSide(aux.tempBagDoc, heart);
    // A missing or negative count becomes 0, which the code below treats as "no active bag".
    const std::int64_t cap = std::max<std::int64_t>(whole(auxNumber(side, "tempSlotNum")), 0);
    const std::int64_t used = std::max<std::int64_t>(whole(auxNumber(side, "curNum")), 0);
    const std::int64_t unlocked = std::max<std::int64_t>(whole(auxNumber(side, "tempbagNum")), 0);
    std::string out;
    // 1. Sort and close.
    out += "<button class=\"msort hit\" data-act=\"mb-sort\"><img src=\"img/bag-t-sort.png\"/></button>";
    out += "<button class=\"mclose hit\" data-act=\"mb-close\"/>";
    // 2. Sides.
    out += std::string("<button class=\"mside hit") + (heart ? "" : " on") +
           "\" data-act=\"mb-side\" data-id=\"0\" style=\"left:" + dp1(88) + ";\">Materiais</button>";
    out += std::string("<button class=\"mside hit") + (heart ? " on" : "") +
           "\" data-act=\"mb-side\" data-id=\"1\" style=\"left:" + dp1(202) + ";\">Coração Monstro</button>";
    // 3. Supports.
    for (int i = 1; i <= 5; ++i) {
        // Supports stand 50 apart, at 78, 128, 178, 228 and 278.
        const std::string at = " style=\"" + placed(78 + 50 * (i - 1), 32) + "\"";
        const json& e = screenEntryOf(side, "tempBag", i);
        // Tested before the unlocked count, so a support that holds a bag is drawn as filled even
        // if "tempbagNum" is lower than its number.
        if (auxNumber(e, "tid") > 0.0) {
            const bool expired = auxNumber(e, "ot") != 0.0;
            out += std::string("<button class=\"msup filled hit") + (expired ? " ot" : "") +
                   "\" data-act=\"mb-place\" data-id=\"" + std::to_string(i) + "\" data-tip=\"s:" + std::to_string(i) +
                   "\"" + at + ">" + iconMarkup(e) + "<div class=\"mnum gold\">" +
                   std::to_string(whole(auxNumber(e, "slotNum"))) + "</div>";
            // The expiry mark takes precedence over the days, and a remainder below one day shows
            // no number.
            const std::int64_t days = whole(auxNumber(e, "daysLeft"));
            if (expired)
                out += "<div class=\"mdays\">venc.</div>";
            else if (days >= 1)
                out += "<div class=\"mdays\">" + std::to_string(days) + "d</div>";
            out += "</button>";
        } else if (i <= unlocked) {
            out += "<button class=\"msup free hit\" data-act=\"mb-place\" data-id=\"" + std::to_string(i) + "\"" + at + "/>";
        } else if (i == unlocked + 1) {
            // Only the next support in line can be bought: with 2 unlocked, the third is a button
            // priced 100 while the fourth and fifth are plain boxes without an action. The
            // button's id carries the price, not the support number, and auxAskUnlock receives it
            // that way.
            const std::string price = std::to_string(supportUnlockPrice(static_cast<int>(unlocked)));
            out += "<button class=\"msup locked hit\" data-act=\"mb-unlock\" data-id=\"" + price + "\"" + at +
                   "><div class=\"mplus\">+</div><div class=\"mcost\">" + price + "</div></button>";
        } else {
            out += "<div class=\"msup lockedoff\"" + at + "><div class=\"mplus\">+</div></div>";
        }
    }
    // 4. Filter tabs.
    if (!heart)
        for (int j = 0; j < 6; ++j)
            out += std::string("<button class=\"mtab hit") + (j == aux.auxTab ? " on" : "") +
                   "\" data-act=\"mb-tab\" data-id=\"" + std::to_string(j) + "\" style=\"" + placed(19 + 61 * j, 84) +
                   "\">" + kTabNames[j] + "</button>";
    // 5-6. Stored slots.
    const bool filtered = !heart && aux.auxTab != 0;
    // With a filter the matching slots are packed together, so the screen needs their real numbers
    // for clicks and tooltips. Without one each slot keeps its place and gaps stay visible.
    std::vector<std::int64_t> listed;  // the filtered slot numbers
    std::int64_t count = cap;
    const json& list = jsonMember(side, "tempList");
    if (list.is_object())
        for (const auto& [key, entry] : list.items()) {
            // Keys that are not numbers read as 0 and are skipped together with empty slots.
            const std::int64_t k = std::atoll(key.c_str());
            if (k < 1 || auxNumber(entry, "t") <= 0.0) continue;
            if (filtered) {
                if (auxFilterTab(whole(auxNumber(entry, "kind")), whole(auxNumber(entry, "type"))) == aux.auxTab)
                    listed.push_back(k);
            } else {
                // Stretches the list past the capacity to the highest filled slot. With a capacity
                // of 20 and goods in slot 60 there are 2 pages, so those goods can still be
                // reached and taken out.
                count = std::max(count, k);
            }
        }
    // The object is walked in text order, where "10" comes before "2", so the numbers have to be
    // sorted.
    std::sort(listed.begin(), listed.end());
    if (filtered) count = static_cast<std::int64_t>(listed.size());
    // The upper limit keeps the page count well inside an int whatever the document says.
    const int storedPages = pagesFor(static_cast<std::size_t>(std::min<std::int64_t>(count, 1000000)), kStoredPerPage);
    // The paging buttons may have stepped to -1 or past the end, and the list may have shrunk
    // since the last build.
    aux.tempListPage = std::clamp(aux.tempListPage, 0, storedPages - 1);
    // Warns on the same condition under which auxStoreItem refuses to store: more used than the
    // capacity allows.
    out += std::string("<div class=\"mlbl") + (cap < used ? " warn" : "") + "\" style=\"top:" + dp1(482) +
           ";\">Guardados <span class=\"mcount\">" + std::to_string(used) + "/" + std::to_string(cap) + "</span></div>";
    out += pageControl("st", aux.tempListPage, storedPages, 482);
    for (int c = 0; c < kStoredPerPage; ++c) {
        // The cell's place in the whole list, from 0. On the second page cell 0 is position 49,
        // which is slot 50 without a filter and listed[49] with one. k stays 0 when the filtered
        // list has run out.
        const std::int64_t position = static_cast<std::int64_t>(kStoredPerPage) * aux.tempListPage + c;
        std::int64_t k = 0;
        if (!filtered)
            k = position + 1;
        else if (position < static_cast<std::int64_t>(listed.size()))
            k = listed[static_cast<std::size_t>(position)];
        // Cell 8 is column 1, row 1, and so lies at left 71, top 164.
        std::string style = placed(19 + 52 * (c % kColumns), 112 + 52 * (c / kColumns));
        const json& e = k >= 1 ? screenEntryOf(side, "tempList", k) : jsonMember(json(), "");
        if (k >= 1 && auxNumber(e, "t") > 0.0) {
            const std::int64_t q = whole(auxNumber(e, "c"));
            // Outside 1 to 6 the slot keeps its normal border and no colour is looked up.
            if (q >= 1 && q <= 6) style += std::string(" border: 2dp ") + qualityColor(static_cast<int>(q)) + ";";
            out += "<button class=\"mslot hit\" data-act=\"mb-temp\" data-id=\"" + std::to_string(k) + "\" data-tip=\"t:" +
                   std::to_string(k) + "\" style=\"" + style + "\">" + iconMarkup(e);
            const std::int64_t n = whole(auxNumber(e, "n"));
            // A single item shows no number.
            if (n >= 2) out += "<div class=\"mnum\">" + std::to_string(n) + "</div>";
            out += "</button>";
        } else {
            // The extra class marks places beyond the capacity. It has no meaning in a filtered
            // list, where the cells do not stand for fixed slots.
            out += std::string("<div class=\"mslot") + (!filtered && k > cap ? " empty" : "") + "\" style=\"" + style +
                   "\"/>";
        }
    }
    // 7-8. Backpack candidates.
    const std::vector<const json*> candidates = shownCandidates(game);
    const int bagPages = pagesFor(candidates.size(), kBackpackPerPage);
    aux.bagListPage = std::clamp(aux.bagListPage, 0, bagPages - 1);
    out += std::string("<div class=\"mlbl") + (cap < 1 ? " warn" : "") + "\" style=\"top:" + dp1(506) + ";\">" +
           (cap < 1 ? "Ative uma bolsa nos suportes ↑" : heart ? "Corações da mochila" : "Materiais da mochila") + "</div>";
    out += pageControl("mt", aux.bagListPage, bagPages, 506);
    // Without capacity the grid is only marked "off": its buttons still work, and auxStoreItem
    // answers a click with the hint to activate a bag first.
    out += std::string("<div class=\"mmats") + (cap < 1 ? " off" : "") + "\">";
    for (int c = 0; c < kBackpackPerPage; ++c) {
        const std::size_t index = static_cast<std::size_t>(kBackpackPerPage) * static_cast<std::size_t>(aux.bagListPage) +
                                  static_cast<std::size_t>(c);
        std::string style = placed(19 + 52 * (c % kColumns), 530 + 52 * (c / kColumns));
        // Cells past the last candidate are drawn as blanks, so the grid always has its 21 places.
        if (index >= candidates.size()) {
            out += "<div class=\"mslot\" style=\"" + style + "\"/>";
            continue;
        }
        const json& item = *candidates[index];
        const std::int32_t q = auxItemColour(item);
        if (q >= 1 && q <= 6) style += std::string(" border: 2dp ") + qualityColor(q) + ";";
        // The same id serves the click and, behind "m:", the hover, and auxBagAction and
        // auxBagHover both turn it back into a number.
        const std::string id = escapeRml(bankFieldText(item, "instanceId"));
        out += "<button class=\"mslot hit\" data-act=\"mb-mat\" data-id=\"" + id + "\" data-tip=\"m:" + id +
               "\" style=\"" + style + "\">" + iconMarkup(item);
        const std::int32_t n = auxItemCount(item);
        if (n >= 2) out += "<div class=\"mnum\">" + std::to_string(n) + "</div>";
        out += "</button>";
    }
    out += "</div>";
    // 9. Side button.
    if (heart)
        out += "<button class=\"mopenall hit\" data-act=\"mb-openall\">Abrir todos</button>";
    else
        out += std::string("<button class=\"mdire hit\" data-act=\"mb-dire\"><div class=\"mbox") +
               (auxNumber(aux.tempBagDoc, "dire") != 0.0 ? " on" : "") + "\"/><div class=\"mdl\">guardar direto</div></button>";
    return out;
}

// Works in a fixed order: find room for the storage, set its side and its open state, poll, and
// rebuild the markup only when something changed. Position and the "open" class are handled before
// the early return, so closing the bag takes effect on the screen too.
void Game::syncAuxBag() {
    InventoryState& state = *inventoryState;
    AuxBagState& aux = state.aux;
    Rml::ElementDocument* doc = state.bagDocument;
    if (!doc) return;
    // Runs before the check for an open bag, so that a script can open it by itself.
    auxBagTestTick();
    const float s = bagScale();
    float ox = 0.0f, oy = 0.0f;
    bagWindowOrigin(ox, oy);
    // Converts pixels to dp below; the lower limit keeps the division away from zero.
    const float ratio = std::max(ui ? ui->dpRatio() : 1.0f, 0.5f);
    const float width = (renderer ? static_cast<float>(renderer->pixelWidth()) : 0.0f) / ratio;
    // Where neither side of the bag has room for the storage (a centred bag
    // in a narrow window), the storage would be cut by the left edge: the
    // bag moves right as far as the storage needs and the window allows, as
    // if the player had dragged it there.
    const float panel = kAuxBagWidth * kAuxBagScale;  // the storage's width in bag dp
    if (inventoryState->auxOpen) {
        const float storage = (panel + 1.0f) * s, right = width - (kBagWindowWidth * s + ox);
        // Moves only when both sides are too narrow. Needing 300 with 100 free on the left and 250
        // on the right, the bag shifts by 200 and the storage then fits on the left. With only 50
        // free on the right it shifts by 50 and goes no further.
        if (right < storage && ox < storage) {
            const float shift = std::min(storage - ox, std::max(right, 0.0f));
            if (shift > 0.05f) {
                // The shift is added to the offset the window already has, so an earlier drag by
                // the player is kept.
                WindowOffset drag = windowDragOffset(doc);
                drag.x += shift;
                applyDocOffset(doc, drag);
                // The side test below must see the new position, or it would judge the room from
                // before the move.
                ox += shift;
            }
        }
    }
    // The right side is preferred; the storage goes left only when the right has too little room
    // for it.
    const bool flipped = inventoryState->auxOpen && width - (kBagWindowWidth * s + ox) < panel * s;
    // The properties are written only when the side or the scale differs from the last one
    // applied. auxScale holds a copy of the same constant, so the exact comparison is reliable.
    if (flipped != aux.auxFlipped || aux.auxScale != kAuxBagScale) {
        aux.auxFlipped = flipped;
        aux.auxScale = kAuxBagScale;
        setPropertyById(doc, "mb", "left", dp1(flipped ? -1 : kBagWindowWidth - 1.0f));
        setPropertyById(doc, "mb", "transform", "scale(" + formatFixed(kAuxBagScale, 3) + ")");
        setPropertyById(doc, "mb-h", "left", dp1(flipped ? 400.0f : 0.0f));
        setPropertyById(doc, "mb-p", "left", dp1(flipped ? 0 : 18));
        setClassById(doc, "mb", "flip", flipped);
    }
    setClassById(doc, "mb", "open", inventoryState->auxOpen);
    if (!inventoryState->auxOpen) return;
    // Polls only while open, and independently of the change block. The next time is set before
    // sending, so a slow answer does not lead to a request on every call.
    if (gameTime >= aux.tempBagPollAt) {
        aux.tempBagPollAt = gameTime + kPollEvery;
        if (net) net->rpc("getTBag", json::array({nullptr}));
    }
    std::string sig = signature(*this);
    // A new document sets auxDirty by itself; the signature catches what does not, such as a
    // changed backpack.
    if (!aux.auxDirty && sig == aux.auxSignature) return;
    aux.auxDirty = false;
    // Stored before the markup is built. If auxBagMarkup then corrects a page number, the next
    // signature differs and causes one more rebuild, after which both agree.
    aux.auxSignature = std::move(sig);
    setRmlById(doc, "mb-in", aux.auxLoaded ? auxBagMarkup(*this)
                                           : std::string("<div class=\"mhint\" style=\"top: 200dp;\">Carregando…</div>"));
}

// Claims every action that starts with "mb-", known or not, and returns false for the rest so the
// caller can handle them. An id that is not a number reads as 0.
bool Game::auxBagAction(const std::string& act, const std::string& id) {
    if (act.rfind("mb-", 0) != 0) return false;
    AuxBagState& aux = inventoryState->aux;
    const long long number = std::atoll(id.c_str());
    if (act == "mb-toggle") {
        requestTempBag();
    } else if (act == "mb-close") {
        // Closes without a request; a document arriving later is still stored.
        inventoryState->auxOpen = false;
        inventoryState->auxTip = nullptr;
        aux.auxDirty = true;
        bagClearSelection();
    } else if (act == "mb-side") {
        const bool heart = id == "1";
        // A click on the side already shown keeps its tab and pages.
        if (heart != aux.auxHeartSide) {
            aux.auxHeartSide = heart;
            // Tab and pages belong to the side being left. The heart side offers no tabs, so a
            // filter kept here could not be seen there.
            aux.auxTab = 0;
            aux.tempListPage = 0;
            aux.bagListPage = 0;
            inventoryState->auxTip = nullptr;
            aux.auxDirty = true;
        }
    } else if (act == "mb-tab") {
        aux.auxTab = static_cast<int>(std::clamp<long long>(number, 0, 5));
        // Another filter gives lists of other lengths, so both start again at the first page.
        aux.tempListPage = 0;
        aux.bagListPage = 0;
        inventoryState->auxTip = nullptr;
        aux.auxDirty = true;
    } else if (act == "mb-pg") {
        // The id looks like "st:next": two letters and a colon, so the direction starts at
        // position 3. Anything but "next" steps back. The length test comes first because compare
        // throws when the position lies past the end.
        const int step = id.size() >= 4 && id.compare(3, std::string::npos, "next") == 0 ? 1 : -1;
        int& page = id.rfind("st", 0) == 0 ? aux.tempListPage : aux.bagListPage;
        // Only a rough limit that rules out overflow; auxBagMarkup turns -1 into 0 and brings a
        // page past the end back to the last one.
        page = static_cast<int>(std::clamp<long long>(static_cast<long long>(page) + step, -1, 1000000));
        aux.auxDirty = true;
    } else if (act == "mb-sort") {
        auxSort(*this);
    } else if (act == "mb-dire") {
        auxSwitchStoreDirect(*this);
    } else if (act == "mb-temp") {
        auxTakeSlot(*this, number);
    } else if (act == "mb-mat") {
        auxStoreItem(*this, number);
    } else if (act == "mb-place") {
        // Forced into the five supports, so an unreadable id means support 1.
        pickExpansionBag(static_cast<int>(std::clamp<long long>(number, 1, 5)));
    } else if (act == "mb-pick") {
        // The list dialog is closed before chooseSupport runs, because that may open the
        // confirmation in the same field; closing afterwards would wipe it out.
        inventoryState->bagDialog = kBagDialogNone;
        inventoryState->bagDirty = true;
        // The id is an index into expansionChoices. An empty one would read as 0 and pick the
        // first bag, so it is excluded.
        if (!id.empty() && number >= 0 && static_cast<std::size_t>(number) < aux.expansionChoices.size())
            chooseSupport(aux.chosenSupport, aux.expansionChoices[static_cast<std::size_t>(number)]);
    } else if (act == "mb-unlock") {
        auxAskUnlock(*this, number);
    } else if (act == "mb-openall") {
        auxAskOpenAll(*this);
    }
    return true;
}

// With no bag it only tells the player, with one it goes straight to chooseSupport, and with
// several it fills the list from which "mb-pick" chooses.
void Game::pickExpansionBag(int support) {
    const std::vector<const json*> bags = auxBagCandidates(true);
    if (bags.empty()) {
        showToast("Nenhuma \"Bolsa de Expansão\" na mochila.");
        return;
    }
    if (bags.size() == 1) {
        chooseSupport(support, jsonAsId(jsonMember(*bags[0], "instanceId")));
        return;
    }
    AuxBagState& aux = inventoryState->aux;
    // Holds instance ids, not pointers, since the choice comes in a later action and the inventory
    // may have been replaced by then.
    aux.expansionChoices.clear();
    std::string out;
    for (const json* bag : bags) {
        // Taken before the push, so button 0 belongs to element 0.
        const std::string index = std::to_string(aux.expansionChoices.size());
        aux.expansionChoices.push_back(jsonAsId(jsonMember(*bag, "instanceId")));
        std::string name = bankFieldText(*bag, "name");
        name = name.empty() ? std::string("Bolsa de Expansão") : escapeRml(name);
        out += "<button class=\"mopt hit\" data-act=\"mb-pick\" data-id=\"" + index + "\">" + name;
        const std::int32_t size = expansionBagSize(*bag);
        // A bag that gives no usable size is still offered, just without the number.
        if (size >= 1) out += "<span class=\"mopts\">" + std::to_string(size) + " espaços</span>";
        out += "</button>";
    }
    setRmlById(inventoryState->bagDocument, "m-list", out);
    // "mb-pick" sends only the index of the bag, so the support has to be remembered until then.
    aux.chosenSupport = support;
    inventoryState->bagDialog = kBagDialogChooseSupportBag;
    inventoryState->bagDialogItem = 0;
    inventoryState->bagMenuItem = 0;
    inventoryState->bagDirty = true;
}

// Looks up the bag now on the chosen support of the shown side, and falls back to the general name
// when that support is free or its entry has no name. The text is not escaped here, unlike the
// names in pickExpansionBag.
std::string Game::supportBagName() {
    const AuxBagState& aux = inventoryState->aux;
    const std::string name =
        bankFieldText(screenEntryOf(tempBagSide(aux.tempBagDoc, aux.auxHeartSide), "tempBag", aux.chosenSupport), "name");
    return name.empty() ? std::string("Bolsa de Expansão") : name;
}

// Returns whether the pointer is over something with a tooltip, and fills auxTip only when that
// something changes.
bool Game::auxBagHover(float x, float y) {
    AuxBagState& aux = inventoryState->aux;
    if (!inventoryState->auxOpen || !inventoryState->bagDocument || !ui || !ui->context()) return false;
    std::string tip;
    // The topmost element may be the icon or the number inside a button, so the search climbs
    // until an ancestor carries "data-tip".
    for (Rml::Element* e = ui->context()->GetElementAtPoint({x, y}); e && tip.empty(); e = e->GetParentNode())
        tip = e->GetAttribute("data-tip", std::string());
    // Over the same target only the position is updated. The tooltip's content and bagDirty are
    // left alone, which avoids a rebuild for every movement.
    if (tip == inventoryState->auxHoverKey) {
        if (!tip.empty()) {
            inventoryState->auxHoverX = x;
            inventoryState->auxHoverY = y;
        }
        return !tip.empty();
    }
    inventoryState->auxHoverKey = tip;
    // Cleared first, so leaving a slot, or pointing at an item that is no longer found, leaves no
    // old tooltip behind.
    inventoryState->auxTip = nullptr;
    // Drops the two-character prefix: "t:12" leaves "12", the key of the slot.
    const std::string rest = tip.size() > 2 ? tip.substr(2) : std::string();
    const json& side = tempBagSide(aux.tempBagDoc, aux.auxHeartSide);
    if (tip.rfind("m:", 0) == 0) {
        if (const json* item = findBagItem(std::atoll(rest.c_str()))) inventoryState->auxTip = *item;
    } else if (tip.rfind("t:", 0) == 0) {
        const json& e = jsonMember(jsonMember(side, "tempList"), rest);
        // A stored slot uses short member names, so it is rewritten with those of a backpack item:
        // "t" becomes "templateId", "c" "color", "n" "stackNum" and "b" "binded".
        inventoryState->auxTip = {{"name", bankFieldText(e, "name")},   {"iconCode", bankFieldText(e, "iconCode")},
                      {"templateId", auxNumber(e, "t")},     {"color", auxNumber(e, "c")},
                      {"stackNum", auxNumber(e, "n")},       {"binded", auxNumber(e, "b")}};
    } else if (tip.rfind("s:", 0) == 0) {
        const json& e = jsonMember(jsonMember(side, "tempBag"), rest);
        // For a support only name, icon and template are passed on; its "tid" takes the place of a
        // slot's "t".
        inventoryState->auxTip = {{"name", bankFieldText(e, "name")},
                      {"iconCode", bankFieldText(e, "iconCode")},
                      {"templateId", auxNumber(e, "tid")}};
    }
    inventoryState->auxHoverX = x;
    inventoryState->auxHoverY = y;
    inventoryState->bagDirty = true;
    return !tip.empty();
}

// QZ_MBAG_SEQ: "command:argument" steps separated by ";", step k at 4 + 3k s
// after the first frame with an inventory.
void Game::auxBagTestTick() {
    struct Script {
        bool read = false;
        std::vector<std::string> steps;
        std::size_t next = 0;
        double start = -1.0;
    };
    // Static, so the text is read once and the steps run once per program run.
    static Script script;
    if (!script.read) {
        script.read = true;
        const char* text = testHooks().mbagSeq.get();
        std::string current;
        // The end of the text closes the last step just as ";" does, and empty steps are dropped:
        // "a:1;;b:2;" gives two.
        for (const char* p = text ? text : ""; ; ++p) {
            if (*p == ';' || *p == '\0') {
                if (!current.empty()) script.steps.push_back(current);
                current.clear();
                if (*p == '\0') break;
            } else {
                current += *p;
            }
        }
    }
    if (script.steps.empty() || script.next >= script.steps.size()) return;
    // The clock starts only when the inventory has its items, since steps with FIRST or PACK need
    // them.
    if (script.start < 0.0) {
        if (!jsonFind(inventory, "items")) return;
        script.start = gameTime;
    }
    // Steps fall due at 4, 7 and 10 after the start, and so on. A call runs at most one, so after
    // a long pause overdue steps follow in successive calls.
    if (gameTime < script.start + 4.0 + 3.0 * static_cast<double>(script.next)) return;
    // Advanced before the step runs, so one that returns early is not tried again.
    const std::string step = script.steps[script.next++];
    const std::size_t colon = step.find(':');
    // Without a colon the position is npos, and substr then takes the whole step as the command.
    const std::string command = step.substr(0, colon);
    std::string argument = colon == std::string::npos ? std::string() : step.substr(colon + 1);
    // FIRST stands for the first backpack candidate of the shown side, PACK for the first
    // expansion bag; with none the argument becomes "0".
    if (argument == "FIRST" || argument == "PACK") {
        const std::vector<const json*> list = auxBagCandidates(argument == "PACK");
        argument = list.empty() ? std::string("0") : bankFieldText(*list.front(), "instanceId");
    }
    SDL_Log("teste bolsa auxiliar: %s %s", command.c_str(), argument.c_str());
    if (command == "hover") {
        Rml::Element* grid = inventoryState->bagDocument ? inventoryState->bagDocument->GetElementById("mb-in") : nullptr;
        if (!grid) return;
        // The screen drawn through the bag's scale and its own.
        Rml::Rectanglef box;
        if (!Rml::Paint::elementScreenBox(grid, box)) return;
        // Cells are given from 1, and smaller or unreadable numbers mean the first.
        const long long cell = std::max(std::atoll(argument.c_str()), 1LL) - 1;
        // Aims at the middle of a slot, using the layout numbers of auxBagMarkup, and scales by
        // the box as drawn. Argument "9" is column 1, row 1: 19 + 52 + 25 = 96 of 400 across and
        // 112 + 52 + 25 = 189 down. If the grid there moves, these numbers must follow.
        const float x = box.x + (19.0f + 52.0f * static_cast<float>(cell % kColumns) + 25.0f) / 400.0f * box.width;
        // The row wraps after seven, so cell 50 lands on the first row again.
        const float y = box.y + (112.0f + 52.0f * static_cast<float>(cell / kColumns % 7) + 25.0f) / kAuxBagHeight * box.height;
        bagPointer(1, x, y);
    } else if (command == "bag-ok") {
        bagItemAction("m-ok", "");
    } else if (command == "use") {
        bagUse(std::atoll(argument.c_str()), false);
    } else {
        // Every other command is passed on as an action name with its argument, so a step can be
        // written like a button's "data-act" and "data-id".
        bagItemAction(command, argument);
    }
}

}  // namespace qz
