// The bank panel: tabs of stored items beside the bag, moves inside the bank
// and back to the bag, unlocking tabs and sorting.
#include "inventory/Bank.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/render/Renderer.h"
#include "app/ui/DragPicture.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "hud/chat/LinkTokens.h"
#include "inventory/BagGeometry.h"
#include "inventory/InventoryState.h"
#include "net/NetThread.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "util/Escape.h"
#include "util/Json.h"


namespace qz {

using json = nlohmann::json;

constexpr std::int32_t kDefaultBankCapacity = 60;
// Slots over all open tabs: two tabs of 30 until "onBankInfo" brings the real number.
// moveBagItemToBank reads it as its limit, so it is shared beyond the panel itself.
std::int32_t bankCapacity = kDefaultBankCapacity;

void resetBankSlotCount() { bankCapacity = kDefaultBankCapacity; }

namespace {

constexpr int kBankColumns = 6;
// Cells of one tab, 6 columns by 5 rows. Slot ids run on from tab to tab in steps of this number.
constexpr int kBankCells = 30;
constexpr int kMaxTabs = 5;
// In dp. The pitch is 2 larger than the side, and slotAt treats that gap as no cell.
constexpr float kCellLeft = 19.0f, kCellTop = 62.0f, kCellPitch = 52.0f, kCellSide = 50.0f;
constexpr double kSortCooldown = 30.0;
constexpr double kDoubleClick = 0.45;
// Distance a press must exceed to become a drag: a shift of 4 by 4 is about 5.7 and stays a click,
// 5 by 4 is about 6.4 and drags.
constexpr float kDragStart = 6.0f;
// templateId of the bag item that lockedTab looks for and offers to use.
constexpr int kExpansionTemplate = 324;

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
std::int32_t clampInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// An item without a slotId reads as slot 0, the value this code uses for "no slot".
std::int32_t slotOf(const json& item) { return clampInt32(jsonInt64(item, "slotId", 0, kJsonNumbersOnly)); }

// The leading decimal number of a text, white space skipped; 0 without one.
double leadingNumber(const std::string& text) {
    const double v = std::strtod(text.c_str(), nullptr);
    // strtod also accepts words such as "inf" and "nan"; these become 0 here.
    return std::isfinite(v) ? v : 0.0;
}

// A count value: a number, or a non-empty text's leading number; else 0.
std::int64_t countValue(const json* v) {
    if (!v) return 0;
    if (v->is_number()) return jsonAsInt64(*v);
    if (v->is_string() && !jsonAsString(*v).empty())
        return jsonAsInt64(json(leadingNumber(jsonAsString(*v))));
    return 0;
}

// Changes the object: a missing member is created, and one of another type is replaced by an empty
// array. Use it where writing is intended.
json& arrayMemberFor(json& object, const char* key) {
    json& member = object[key];
    if (!member.is_array()) member = json::array();
    return member;
}

// The lowest free slot of [first, first + count), or the preferred one when
// it lies there and is free; 0 when all are used.
std::int32_t freeSlot(const json& array, std::int32_t first, std::int32_t count, std::int32_t preferred) {
    const std::set<std::int32_t> used = usedSlotIds(array);
    // Computed in 64 bits so that a first slot near the top of its type cannot overflow. A count
    // of 0 puts last below first, and the result is 0.
    const std::int64_t last = static_cast<std::int64_t>(first) + count - 1;
    // With first 300, count 60 and slots 300 and 301 used, a preferred 310 is returned as it is;
    // without a preference the loop below gives 302.
    if (preferred != 0 && preferred >= first && preferred <= last && !used.count(preferred)) return preferred;
    for (std::int64_t s = first; s <= last; ++s)
        if (!used.count(static_cast<std::int32_t>(s))) return static_cast<std::int32_t>(s);
    return 0;
}

}  // namespace

std::string bankFieldText(const json& object, const char* key) {
    const json* v = jsonFind(object, key);
    if (!v) return {};
    if (v->is_string()) return jsonAsString(*v);
    if (v->is_number_integer()) return v->dump();
    if (v->is_number_float()) {
        const double d = jsonAsDouble(*v, std::nan(""));
        // A fractional number is written as an integer, and one that is not finite gives empty
        // text.
        return std::isfinite(d) ? std::to_string(jsonAsInt64(*v)) : std::string();
    }
    return {};
}

double bankNumberField(const json& object, const char* key, double fallback) {
    const json* v = jsonFind(object, key);
    if (!v) return fallback;
    if (v->is_number()) return jsonAsDouble(*v, fallback);
    const std::string text = bankFieldText(object, key);
    // Text without a leading number gives 0, not the fallback; the fallback is for a missing field
    // or one that yields no text.
    return text.empty() ? fallback : leadingNumber(text);
}

// Takes the first of the three fields that is positive: stackNum 0 with count 5 gives 5. With none
// of them the item counts as 1, so the result is never below 1.
std::int32_t itemCount(const json& item) {
    for (const char* key : {"stackNum", "count", "num"}) {
        const std::int64_t n = countValue(jsonFind(item, key));
        if (n > 0) return clampInt32(n);
    }
    return 1;
}

// Tries a ready path, then a URL, then a path built from the icon code. When all are empty
// gridMarkup draws the first letter of the name.
std::string bankItemIconPath(const json& item) {
    std::string path = bankFieldText(item, "iconPath");
    if (path.empty()) path = bankFieldText(item, "iconUrl");
    if (path.empty()) {
        const std::string code = bankFieldText(item, "iconCode");
        if (!code.empty()) path = iconPath(code);
    }
    return path;
}

json takeItemBySlot(json& array, std::int32_t slot) {
    if (!array.is_array()) return nullptr;
    for (auto it = array.begin(); it != array.end(); ++it)
        if (slotOf(*it) == slot) {
            // The item is moved out before its place is erased, and the function returns at once
            // because the erase invalidates the iterator. A null result means that no item had the
            // slot.
            json item = std::move(*it);
            array.erase(it);
            return item;
        }
    return nullptr;
}

std::set<std::int32_t> usedSlotIds(const json& array) {
    std::set<std::int32_t> used;
    if (array.is_array())
        for (const json& item : array) used.insert(slotOf(item));
    return used;
}

// Takes one whole UTF-8 character: bytes of the form 10xxxxxx continue the one before. "É" is the
// two bytes C3 89, so cutting after one byte would leave broken text.
std::string firstCharacter(const std::string& text) {
    if (text.empty()) return {};
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
    return text.substr(0, n);
}

// Edits the local inventory only and returns the bank slot taken, or 0 when nothing moved. Telling
// the server is left to the caller.
std::int32_t moveBagItemToBank(json& inventory, std::int32_t bagSlot, std::int32_t preferredBankSlot) {
    if (!inventory.is_object() || bagSlot <= 0) return 0;
    const std::int32_t first = clampInt32(jsonInt64(inventory, "bankFirstSlot", 300, kJsonNumbersOnly));
    json& bank = arrayMemberFor(inventory, "bankItems");
    // Counts the items of all tabs together against the capacity of all open tabs.
    if (static_cast<std::int64_t>(bank.size()) >= bankCapacity) return 0;
    const std::int32_t target = freeSlot(bank, first, std::max(bankCapacity, 0), preferredBankSlot);
    if (target == 0) return 0;
    // The item is taken only after a free slot is known, so a full bank leaves it in the bag. The
    // bank reference survives a newly created "items", because the json object is a std::map.
    json item = takeItemBySlot(arrayMemberFor(inventory, "items"), bagSlot);
    if (item.is_null()) return 0;
    item["slotId"] = target;
    bank.push_back(std::move(item));
    return target;
}

// The mirror of moveBagItemToBank, with the same rule that a target is found before anything is
// removed.
std::int32_t moveBankItemToBag(json& inventory, std::int32_t bankSlot, std::int32_t preferredBagSlot) {
    if (!inventory.is_object() || bankSlot <= 0) return 0;
    const std::int32_t first = clampInt32(jsonInt64(inventory, "firstSlotId", 2101, kJsonNumbersOnly));
    std::int64_t count = jsonInt64(inventory, "openSlotCapacity", 0, kJsonNumbersOnly);
    // The open slots decide when they are given, even if they are 0; otherwise the whole capacity
    // does, and with neither field the bag counts as 49 slots.
    if (!jsonFind(inventory, "openSlotCapacity")) count = jsonInt64(inventory, "slotCapacity", 49, kJsonNumbersOnly);
    if (!jsonFind(inventory, "openSlotCapacity") && !jsonFind(inventory, "slotCapacity")) count = 49;
    json& items = arrayMemberFor(inventory, "items");
    const std::int32_t target = freeSlot(items, first, clampInt32(std::max<std::int64_t>(count, 0)), preferredBagSlot);
    if (target == 0) return 0;
    json item = takeItemBySlot(arrayMemberFor(inventory, "bankItems"), bankSlot);
    if (item.is_null()) return 0;
    item["slotId"] = target;
    items.push_back(std::move(item));
    return target;
}

// ---- the panel ----

// The storage follows the bag it opens beside, but never so small that its
// 11 dp texts read below the floor while the window has room for them.
float Bank::panelScale() {
    const float bag = game ? game->bagScale() : 1.0f;
    const float fit = fitScale();
    const float legible = std::min(legiblePanelScale(*this, 11.0f), fit);
    // With fit 1.2, bag 0.7 and legible 0.8 the result is 0.8. The legible size is capped by fit
    // first, so it cannot push the panel past the window; the floor of 0.5 is applied last and
    // can.
    return std::max(0.5f, std::max(std::min(fit, bag), legible));
}

const json& Bank::bankItems() {
    // A shared empty array stands in when there is no game or no list, so callers can loop without
    // checking.
    static const json kEmpty = json::array();
    const json* items = game ? jsonFind(game->inventory, "bankItems") : nullptr;
    return items && items->is_array() ? *items : kEmpty;
}

const json* Bank::itemInSlot(std::int64_t slot) {
    for (const json& item : bankItems())
        if (slotOf(item) == slot) return &item;
    return nullptr;
}

std::int32_t Bank::slotAt(float x, float y) {
    const float u = x - kCellLeft, v = y - kCellTop;
    // Tested before the cast, because casting -0.5 to int gives 0 and would count a point left of
    // the grid as column 0.
    if (u / kCellPitch < 0.0f || v / kCellPitch < 0.0f) return 0;
    // The cap at 100 keeps a far-off point within the range of int; the column check below still
    // rejects it.
    const int c = static_cast<int>(std::min(u / kCellPitch, 100.0f));
    const int r = static_cast<int>(std::min(v / kCellPitch, 100.0f));
    if (c >= kBankColumns || r >= 5) return 0;
    // Rejects the gaps. At 130, 120 the offsets are 111 and 58, so column 2 with 7 left over and
    // row 1 with 6. On tab 1 with first slot 300 that is 300 + 6 + 30 + 2 = 338.
    if (u - kCellPitch * static_cast<float>(c) > kCellSide || v - kCellPitch * static_cast<float>(r) > kCellSide) return 0;
    const std::int32_t first =
        game ? clampInt32(jsonInt64(game->inventory, "bankFirstSlot", 300, kJsonNumbersOnly)) : 300;
    // A first slot at the edge of its type (bad data) must not overflow.
    return clampInt32(static_cast<std::int64_t>(first) + 6 * r + kBankCells * tab + c);
}

void Bank::opened() {
    tab = std::clamp(tab, 0, std::max(openTabs - 1, 0));
    // Makes render place the panel again, as the bag may have moved or changed scale since the
    // last opening.
    placed = false;
    viewKey.clear();
    dirty = true;
    dragging = false;
    dragSlot = 0;
    if (game && game->net) game->net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
    // The answer arrives as "onBankInfo" and sets the number of open tabs; the request above
    // refreshes the items.
    sendRpc("getBankInfo", json::array({nullptr}));
    // placeBesideBag needs an open bag, so the bank opens it when it is shut.
    if (game && !game->inventoryState->bagOpen) game->openBag();
}

bool Bank::placeBesideBag(Rml::ElementDocument* doc, float panelWidth, float scale) {
    // On false render leaves placed unset and tries again on its next call.
    if (!game || !game->inventoryState->bagDocument || !game->inventoryState->bagOpen) return false;
    const float ratio = game->ui ? game->ui->dpRatio() : 1.0f;
    const float screen = (game->renderer ? static_cast<float>(game->renderer->pixelWidth()) : 0.0f) / ratio;
    const float b = game->bagScale();
    // The bag itself is shifted too, so that both windows fit next to each other.
    applyDocOffsetIfPresent(game->inventoryState->bagDocument, {bagOffsetBesideDp(screen, b), 0.0f});
    // Beside the whole bag window, kept inside the screen; when it does not
    // fit the screen edge wins.
    const float x = std::min(std::max(besideBagLeftDp(b), kBesideBagMarginDp),
                             std::max(screen - panelWidth * scale - kBesideBagMarginDp, kBesideBagMarginDp));
    // Turns a left edge into an offset from the screen centre. A scaled width of 360 at x 20 on a
    // 1280 dp screen gives 180 + 20 - 640 = -440.
    applyDocOffsetIfPresent(doc, {panelWidth * scale * 0.5f + x - screen * 0.5f, 0.0f});
    return true;
}

void Bank::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        // Text that is no number gives tab 0; larger values stop at the last tab.
        const int n = static_cast<int>(std::clamp<long long>(std::strtoll(id.c_str(), nullptr, 10), 0, kMaxTabs - 1));
        if (n < openTabs) {
            tab = n;
            viewKey.clear();
        } else {
            lockedTab();
        }
    } else if (act == "sort") {
        // Measured from the last confirmed sort. If that was at 100 and it is now 112.4, 17.6 s
        // remain and the message says 18.
        const double left = kSortCooldown - (game->gameTime - sortedAt);
        if (left > 0.0) {
            say("Aguarde " + std::to_string(static_cast<long long>(std::ceil(left))) + " s para organizar de novo.");
            return;
        }
        confirmBox("Banco", "Tem certeza de que quer organizar o armazém?", "Organizar",
                   [this](bool yes) {
                       if (!yes) return;
                       // The cooldown starts with the confirmation, so a cancelled question costs
                       // no waiting time.
                       sortedAt = game->gameTime;
                       sendRpc("bankSort", json::array({nullptr}));
                       viewKey.clear();
                       dirty = true;
                   },
                   false, "Cancelar");
    } else if (act == "cell") {
        const long long v = std::atoll(id.c_str());
        // A second click on the same slot within 0.45 s sends the item to the bag. The slot is
        // then forgotten, so a third quick click starts a new pair instead of acting again.
        if (v > 0 && v == lastCellSlot && game->gameTime - lastCellAt < kDoubleClick) {
            lastCellSlot = 0;
            if (itemInSlot(v)) bankToBag(clampInt32(v));
        } else {
            lastCellSlot = v;
            lastCellAt = game->gameTime;
        }
    }
}

void Bank::lockedTab() {
    const json* found = nullptr;
    if (const json* items = jsonFind(game->inventory, "items"); items && items->is_array())
        for (const json& item : *items)
            if (jsonInt64(item, "templateId", 0, kJsonNumbersOnly) == kExpansionTemplate) {
                found = &item;
                break;
            }
    // The instance id may also come as integer text. Without the item, or with an id that is not
    // positive, the player is only told what is needed.
    const std::int64_t instance = found ? jsonInt64(*found, "instanceId", 0, kJsonIntegerText) : 0;
    if (instance <= 0) {
        say("Para aumentar a capacidade do armazém, você precisará do pergaminho do armazém encontrado no Mercado.");
        return;
    }
    // The answer comes later, so the callback keeps a copy of the id and not the found pointer,
    // which an inventory reload could leave dangling.
    confirmBox("Expansão de Armazém", "Usar 1 Expansão de Armazém e liberar mais uma aba do Banco?", "Usar",
               [this, instance](bool yes) {
                   if (!yes) return;
                   sendRpc("useItem", json::array({nullptr, {{"instanceId", instance}}}));
                   // Asked for right after the use, so that the new number of tabs arrives through
                   // "onBankInfo".
                   sendRpc("getBankInfo", json::array({nullptr}));
                   if (game->net) game->net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
               },
               false, "Cancelar");
}

// For local edits made ahead of the server. The bag draws from the same inventory, so it must be
// redrawn as well.
void Bank::markInventoryChanged() {
    if (game->net) game->net->setRevision("");
    game->inventoryState->bagDirty = true;
}

void Bank::bankToBag(std::int32_t slot) {
    // The local move comes first so the panel changes at once. Its result is sent along as the
    // target slot, and is 0 when no local move took place.
    const std::int32_t bagSlot = moveBankItemToBag(game->inventory, slot, 0);
    if (bagSlot > 0) markInventoryChanged();
    if (game->net) game->net->rpc("bankToBag", json::array({nullptr, slot, bagSlot}));
    viewKey.clear();
}

void Bank::bankMove(std::int32_t from, std::int32_t to) {
    json& items = arrayMemberFor(game->inventory, "bankItems");
    // One pass swaps both ends. From 303 to 310, the item in 303 gets 310 and the item in 310 gets
    // 303; an empty target changes only the first. The else matters: without it the item just
    // moved would be sent straight back.
    for (json& item : items) {
        const std::int32_t s = slotOf(item);
        if (s == from)
            item["slotId"] = to;
        else if (s == to)
            item["slotId"] = from;
    }
    markInventoryChanged();
    if (game->net) game->net->rpc("bankMove", json::array({nullptr, from, to}));
    viewKey.clear();
}

void Bank::reloadInventory() {
    if (game->net) game->net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
    game->scheduleInventoryReload(0.0);
}

void Bank::event(const std::string& name, const json& payload) {
    if (name == "onBankInfo") {
        static const json kEmpty = json::array();
        const json& list = payload.is_array() ? payload : kEmpty;
        // A payload of [3] opens three tabs and gives a capacity of 90. The count is held between
        // 2 and 5; without a number it stays as it was.
        if (!list.empty() && list[0].is_number())
            openTabs = static_cast<std::int32_t>(std::clamp<std::int64_t>(jsonAsInt64(list[0]), 2, kMaxTabs));
        bankCapacity = openTabs * kBankCells;
        // The selected tab must stay among the open ones, since slotAt and gridMarkup compute slot
        // ids from it.
        tab = std::clamp(tab, 0, openTabs - 1);
        dirty = true;
    } else if (name == "onBagToBank" || name == "onBankToBag" || name == "onBankMove") {
        reloadInventory();
        dirty = true;
    }
}

// The other two arguments are ignored: whichever way the call went, the inventory is fetched again
// to bring local moves in line with the server.
void Bank::rpc(const std::string& method, bool, const json&) {
    if (method == "bankToBag" || method == "bagToBank" || method == "bankSort" || method == "bankMove") {
        reloadInventory();
        dirty = true;
    }
}

// Phase 0 is press, 1 move and 2 release, in the same panel coordinates slotAt uses. dragSlot
// links them: it stays 0 unless the press hit an occupied cell, and then moves and releases are
// ignored.
void Bank::pointer(int phase, float x, float y) {
    if (!document) return;
    if (phase == 0) {
        dragging = false;
        dragSlot = 0;
        const std::int32_t s = slotAt(x, y);
        if (s != 0 && itemInSlot(s)) {
            dragSlot = s;
            pressX = x;
            pressY = y;
        }
        return;
    }
    if (dragSlot == 0) return;
    if (phase == 1) {
        if (!dragging && std::hypot(x - pressX, y - pressY) > kDragStart) {
            // A reload during the press may have removed the item; the press is then dropped.
            const json* item = itemInSlot(dragSlot);
            if (!item) {
                dragSlot = 0;
                return;
            }
            dragging = true;
        }
        // 50 dp, a little see-through, centred on the pointer.
        const json* item = dragging && document ? itemInSlot(dragSlot) : nullptr;
        if (item)
            showDragPictureIn(game ? game->ui : nullptr, document->GetElementById("win"), bankItemIconPath(*item),
                              x - 25.0f, y - 25.0f, {50.0f, 50.0f, 0.8f});
        return;
    }
    if (phase != 2) return;
    const std::int32_t s = dragSlot;
    dragSlot = 0;
    // A release without a drag does nothing here; clicks are handled by the "cell" action.
    if (!dragging) return;
    dragging = false;
    hideDragPicture(game ? game->ui : nullptr, document);
    // Forgets the last click, so one made before the drag cannot pair with one after it.
    lastCellSlot = 0;
    // Another cell receives the item or swaps with its own. A release outside the panel sends it
    // to the bag; a gap, the same cell or other ground inside the panel leaves it in place.
    const std::int32_t t = slotAt(x, y);
    if (t != 0 && t != s)
        bankMove(s, t);
    else if (x < 0.0f || y < 0.0f || x > kWidth || y > kHeight)
        bankToBag(s);
}

std::string Bank::tabsMarkup() {
    // Affects only the look of the sort button; the action checks the cooldown again.
    const bool cooling = game->gameTime - sortedAt < kSortCooldown;
    std::string out;
    for (int i = 0; i < kMaxTabs; ++i) {
        const bool isOpen = i < openTabs;
        out += "<button class=\"tab hit";
        if (i == tab && isOpen) out += " on";
        // A locked tab keeps its action, so clicking it leads to lockedTab.
        if (!isOpen) out += " lock";
        out += "\" data-act=\"tab\" data-id=\"" + std::to_string(i) + "\" style=\"left:" +
               fmtFloat2(kCellLeft + kCellPitch * static_cast<float>(i)) + "dp;\">";
        out += isOpen ? std::to_string(i + 1) : std::string("<img src=\"img/bag-lock.png\"/>");
        out += "</button>";
    }
    out += std::string("<button class=\"sortb hit") + (cooling ? " off" : "") + "\" data-act=\"sort\" style=\"left:" +
           fmtFloat2(279.0f) + "dp;\"><img src=\"img/bag-fl-sort.png\"/></button>";
    return out;
}

std::string Bank::gridMarkup() {
    const std::int32_t first = clampInt32(jsonInt64(game->inventory, "bankFirstSlot", 300, kJsonNumbersOnly));
    std::string out;
    for (int k = 0; k < kBankCells; ++k) {
        // Must number cells exactly as slotAt does. On tab 1 with first slot 300, k 8 is slot 338
        // at column 2, row 1, drawn at 123 dp by 114 dp.
        const std::int32_t s = clampInt32(static_cast<std::int64_t>(first) + kBankCells * tab + k);
        const std::string slot = std::to_string(s);
        const std::string style = " style=\"left:" +
                                  fmtFloat2(kCellLeft + kCellPitch * static_cast<float>(k % kBankColumns)) +
                                  "dp; top:" + fmtFloat2(kCellTop + kCellPitch * static_cast<float>(k / kBankColumns)) +
                                  "dp;\"";
        const json* item = itemInSlot(s);
        if (!item) {
            // Empty cells carry their slot but no action, so clicks on them never reach the
            // double-click check.
            out += "<div class=\"cell empty\" data-slot=\"" + slot + "\"" + style + "></div>";
            continue;
        }
        out += "<button class=\"cell hit\" data-act=\"cell\" data-id=\"" + slot + "\" data-slot=\"" + slot + "\"" +
               tipAttr(*item) + style + ">";
        const std::string icon = bankItemIconPath(*item);
        if (!icon.empty()) {
            // Item data goes into markup, so it is escaped; a quote or bracket in it would
            // otherwise break the element.
            out += "<img src=\"" + escapeRml(icon) + "\"/>";
        } else {
            std::string name = bankFieldText(*item, "name");
            if (name.empty()) name = bankFieldText(*item, "itemName");
            out += "<div class=\"ini\">" + escapeRml(firstCharacter(name)) + "</div>";
        }
        const std::int64_t colour = jsonInt64(*item, "color", 0, kJsonNumbersOnly);
        // Values outside 1 to 6 get no coloured border.
        if (colour >= 1 && colour <= 6)
            out += std::string("<div class=\"q\" style=\"border-color:") + qualityColor(static_cast<int>(colour)) +
                   ";\"></div>";
        const std::int64_t stars =
            std::max(jsonInt64(*item, "upgradeNum", 0, kJsonNumbersOnly), jsonInt64(*item, "starLevel", 0, kJsonNumbersOnly));
        if (stars > 0) out += "<div class=\"st\">+" + std::to_string(stars) + "</div>";
        const std::int32_t count = itemCount(*item);
        if (count > 1) out += "<div class=\"num\">" + std::to_string(count) + "</div>";
        out += "</button>";
    }
    return out;
}

void Bank::render() {
    if (!game) return;
    if (!placed && document) placed = placeBesideBag(document, kWidth, panelScale());
    // The key holds what the markup depends on, including a dump of all bank items, so a change
    // that nobody announced still redraws. The clamp keeps sortedAt inside the range of the
    // integer cast.
    const std::string key = std::to_string(tab) + "|" + std::to_string(openTabs) + "|" +
                            std::to_string(static_cast<long long>(std::clamp(sortedAt, -1e15, 1e15))) + "|" +
                            bankItems().dump() +
                            // The sort button's "off" look ends with the cooldown, so the view
                            // changes then too.
                            (game->gameTime - sortedAt < kSortCooldown ? "|c" : "");
    if (key != viewKey) {
        viewKey = key;
        dirty = true;
    }
    // An event can set dirty while the key stays the same, so both ways lead to a redraw.
    if (!dirty) return;
    dirty = false;
    setRmlById(document, "tabs", tabsMarkup());
    setRmlById(document, "grid", gridMarkup());
    // Counts the items of all tabs, not just the one shown.
    setTextById(document, "foot", "Armazém " + std::to_string(bankItems().size()) + " / " +
                                      std::to_string(openTabs * kBankCells) + "  ·  arraste para organizar");
}

}  // namespace qz
