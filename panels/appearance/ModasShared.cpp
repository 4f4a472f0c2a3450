// The wardrobe's entry readers and markup builders that both halves of the
// panel and the skin wardrobe share.
#include "panels/appearance/Modas.h"

#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

// Reads "id" first and takes "dressId" as its default, the same order applyActiveChange uses to
// match worn dresses; 0 stands for an entry with neither.
std::int64_t dressIdOf(const nlohmann::json& entry) {
    return clampToInt<std::int64_t>(jsonNumOr(entry, "id", jsonNumOr(entry, "dressId", 0.0)));
}

std::string entryIconPath(const nlohmann::json& entry) {
    if (!entry.is_object()) return {};
    auto it = entry.find("iconCode");
    if (it == entry.end()) return {};
    // The code may come as text or as a number; both end as the text iconPath takes.
    const std::string code = it->is_string() ? jsonAsString(*it) : jsonAsIntegerText(*it);
    return code.empty() ? std::string() : iconPath(code);
}

nlohmann::json entryTipJson(const nlohmann::json& entry, double count) {
    nlohmann::json tip = {{"name", jsonStr(entry, "name")}};
    if (std::string icon = jsonStr(entry, "iconCode"); !icon.empty()) tip["iconCode"] = icon;
    const double colour = jsonNumOr(entry, "color", 0.0);
    // The range is tested before the cast, so 6.5 becomes 6, while 0, 7 and NaN leave the colour
    // out.
    if (colour >= 1.0 && colour < 7.0) tip["color"] = static_cast<int>(colour);
    std::string description = jsonStr(entry, "description");
    if (description.empty()) description = jsonStr(entry, "desc");
    if (!description.empty()) tip["description"] = description;
    // The negated test catches NaN as well as negatives: a caller passes -1 to have the entry's
    // own "num" or "count" used. A count of 0 is kept, and like 1 it writes no "stackNum".
    if (!(count >= 0.0)) count = jsonNumOr(entry, "num", jsonNumOr(entry, "count", 1.0));
    if (count > 1.0) tip["stackNum"] = clampToInt<std::int64_t>(count);
    return tip;
}

double extractCostOf(const nlohmann::json& table, const std::string& kind) {
    if (!table.is_object()) return 0.0;
    auto it = table.find(kind);
    if (it == table.end()) return 0.0;
    // An entry may come as the text of an object; anything else has no cost.
    return jsonNumOr(jsonAsObject(*it), "cost", 0.0);
}

std::string framedImage(const std::string& name, float x, float y, float w, float h) {
    // Grows the box by one on each side: x 10, w 50 is drawn at 9 with width 52.
    return styledImgBox("web/" + name + ".png", x - 1.0f, y - 1.0f, w + 2.0f, h + 2.0f, "");
}

}  // namespace qz
