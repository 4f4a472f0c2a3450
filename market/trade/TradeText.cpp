// Pure pieces of the trade: amounts, pet identity, bound marks, cell markup
// and the offer sent with the lock.
#include "market/trade/TradeText.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "character/EquipmentLookups.h"
#include "game/GameHelpers.h"
#include "inventory/Items.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

using json = nlohmann::json;

// The value below which another typed digit is still taken.
constexpr std::int64_t kTradeAmountCap = 99999999999LL;

// A missing value reads as 0, and one beyond the 64-bit range is clamped rather than overflowing
// in the conversion.
std::int64_t tradeTruncated(const json& record, const char* key) {
    return clampToInt<std::int64_t>(jsonNumOr(record, key, 0.0));
}

// The opening tag of a cell: a button with its action, or a plain div.
void tradeCellOpen(std::string& out, const std::string& style, const std::string& act, int index) {
    if (!act.empty()) {
        out += "<button class=\"c hit\" data-act=\"" + act + "\" data-id=\"" + std::to_string(index) +
               "\" style=\"" + style + "\">";
    } else {
        out += "<div class=\"c\" style=\"" + style + "\">";
    }
}

// Needs the same act that tradeCellOpen got: both choose button or div by whether it is empty, and
// a different one would leave the tags unmatched.
void tradeCellClose(std::string& out, const std::string& act) { out += act.empty() ? "</div>" : "</button>"; }

void tradeCellIcon(std::string& out, const std::string& src) {
    if (!src.empty()) out += "<img src=\"" + escapeRml(src) + "\"/>";
}

void tradeCellQuality(std::string& out, int quality) {
    if (const char* colour = tradeQualityColour(quality))
        out += "<div class=\"q\" style=\"border-color: " + std::string(colour) + ";\"></div>";
}

// The pet's own data: "data", or "data"."data", when those are objects.
const json& tradePetData(const json& pet) {
    // The result refers into pet itself, so it is valid only while that record lives. A record
    // without nested data comes back unchanged, so callers need no special case.
    const json& first = jsonMember(pet, "data");
    if (!first.is_object()) return pet;
    const json& second = jsonMember(first, "data");
    return second.is_object() ? second : first;
}

}  // namespace

std::int64_t tradeAmountFromText(const std::string& text) {
    std::int64_t value = 0;
    for (const char c : text) {
        // Skipping other characters lets the grouped form from tradeAmountText be read back:
        // "1.500" gives 1500. A minus sign is skipped too, so the result is never negative.
        if (c < '0' || c > '9') continue;
        // The check comes before the digit is added: 99,999,999,998 still takes one and can reach
        // 999,999,999,989, while 99,999,999,999 takes none. This keeps the product far below the
        // 64-bit limit.
        if (value < kTradeAmountCap) value = value * 10 + (c - '0');
    }
    return value;
}

std::string tradeAmountText(std::int64_t amount) {
    if (amount <= 0) return "0";
    const std::string digits = std::to_string(amount);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in where a multiple of three digits remains: for 1234567 that is before index
        // 1 (6 left) and index 4 (3 left), giving "1.234.567". The i > 0 test keeps "123" from
        // starting with a dot.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

std::int64_t tradePetId(const json& pet) {
    for (const char* key : {"id", "petId", "pid"}) {
        // A key holding 0 or less does not end the search: "id" 0 with "petId" 77 gives 77.
        const std::int64_t id = tradeTruncated(pet, key);
        if (id >= 1) return id;
    }
    return 0;
}

bool tradeItemBound(const json& item) { return jsonNumOr(item, "binded", 0.0) != 0.0; }

bool tradePetBound(const json& pet) {
    for (const char* key : {"binded", "bound", "isBinded"})
        if (jsonNumOr(pet, key, 0.0) != 0.0) return true;
    return false;
}

std::string tradeCellStyle(int column, int row) {
    // Column 2, row 3 gives left 2 * 29 + 8 = 66 and top 3 * 29 = 87.
    const int left = column * 29 + (column >= 2 ? 8 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "left:%ddp; top:%ddp;", left, row * 29);
    return text;
}

const char* tradeQualityColour(int quality) {
    return quality >= 1 && quality <= 6 ? itemQualityBorder(quality) : nullptr;
}

std::string tradeItemCellRml(const json* item, const std::string& style, const std::string& act, int index) {
    std::string out;
    tradeCellOpen(out, style, act, index);
    if (item && item->is_object()) {
        std::string path = jsonText(*item, "iconPath");
        if (path.empty()) path = iconPath(jsonText(*item, "iconCode"));
        tradeCellIcon(out, iconUrlWithHue(path, *item));
        tradeCellQuality(out, itemQuality(*item));
        const std::int64_t count = itemStackCount(*item);
        if (count > 1) out += "<div class=\"n\">" + std::to_string(count) + "</div>";
    }
    tradeCellClose(out, act);
    return out;
}

std::string tradePetCellRml(const json* pet, const std::string& style, const std::string& act, int index) {
    std::string out;
    tradeCellOpen(out, style, act, index);
    if (pet && pet->is_object()) {
        const json& d = tradePetData(*pet);
        std::string src;
        // Ready paths from the record and then from its inner data win over icon codes; the codes
        // are tried only when neither holds a path. Within each pass the first non-empty text
        // stays.
        for (const json* from : {pet, &d}) {
            for (const char* key : {"iconUrl", "iconPath"}) {
                if (src.empty()) src = jsonText(*from, key);
            }
        }
        for (const json* from : {pet, &d}) {
            for (const char* key : {"iconCode", "headIcon", "imgCode"}) {
                if (src.empty()) src = iconPath(jsonText(*from, key));
            }
        }
        tradeCellIcon(out, src);
        std::int64_t quality = 0;
        // The two colour keys may stand in the record or in its inner data; the greatest value
        // found is used.
        for (const json* from : {pet, &d})
            for (const char* key : {"color", "colorCode"}) quality = std::max(quality, tradeTruncated(*from, key));
        // The range is tested on the 64-bit value before the cast, so a huge number cannot narrow
        // into a valid quality. A 9 becomes 0 and draws no border.
        tradeCellQuality(out, quality >= 1 && quality <= 6 ? static_cast<int>(quality) : 0);
        const std::int64_t level = std::max({tradeTruncated(*pet, "level"), tradeTruncated(d, "level"),
                                             tradeTruncated(d, "lv")});
        if (level > 0) out += "<div class=\"lv\">Lv" + std::to_string(level) + "</div>";
    }
    tradeCellClose(out, act);
    return out;
}

std::vector<json> jsonElements(const json& value) {
    std::vector<json> out;
    if (value.is_array() || value.is_object()) {
        out.reserve(value.size());
        // Iterating an object yields its values in text order of the keys, where "10" would come
        // before "2"; keys "0" to "9" keep their numeric order.
        for (const json& element : value) out.push_back(element);
    }
    return out;
}

json tradeOfferJson(const std::vector<std::pair<std::int64_t, const json*>>& items, const std::vector<json>& pets,
                    const std::string coinTexts[4]) {
    json offer = json::object();
    json itemList = json::object();
    // The list position is the key, so with the second of three items gone the keys are "0" and
    // "2".
    for (std::size_t i = 0; i < items.size(); ++i) {
        const json* item = items[i].second;
        if (!item) continue;  // gone from the bag: a gap in the keys
        std::string type = jsonText(*item, "type");
        if (type.empty()) type = "28";
        itemList[std::to_string(i)] = {{"instanceId", items[i].first},
                                       {"itemId", items[i].first},
                                       {"type", type},
                                       {"stackNum", itemStackCount(*item)}};
    }
    json petIds = json::object();
    for (std::size_t j = 0; j < pets.size(); ++j) petIds[std::to_string(j)] = tradePetId(pets[j]);
    offer["itemList"] = std::move(itemList);
    offer["petIds"] = std::move(petIds);
    // coinTexts must follow the order of kTradeCoinKeys. All four keys are written, with 0 for a
    // text without digits.
    for (int k = 0; k < 4; ++k) offer[kTradeCoinKeys[k]] = tradeAmountFromText(coinTexts[k]);
    return offer;
}

}  // namespace qz
