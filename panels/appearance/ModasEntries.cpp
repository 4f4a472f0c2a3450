// The wardrobe document's readers the views share: the dress lists of both
// categories, a dress by id, the filtered and sorted recipe bag, and the
// rarity filter chips.
#include "panels/appearance/Modas.h"

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// "id" is read first and "dressId" stands in when it gives no number. An entry with neither reads
// as 0 and is dropped by the callers below.
bool positiveId(const json& entry) { return jsonNumOr(entry, "id", jsonNumOr(entry, "dressId", 0.0)) > 0.0; }

}  // namespace

// Reads two layouts of the document: a separate array for each category, or one mixed "items" list
// that is split here.
std::vector<json> Modas::dressList(int category) {
    std::vector<json> out;
    // An array under the category's own key wins even when it is empty; "items" is then not looked
    // at.
    if (const json* list = jsonFind(data, category != 0 ? "fly" : "normal"); list && list->is_array()) {
        for (const json& element : *list)
            if (json entry = jsonAsObject(element); positiveId(entry)) out.push_back(std::move(entry));
        return out;
    }
    for (const json& element : jsonArrayOrEmpty(jsonMemberOr(data, "items", json::array()))) {
        json entry = jsonAsObject(element);
        // Either mark makes an entry a flying one, so an entry with neither lands in category 0.
        const bool flying = jsonStr(entry, "kind") == "fly" || jsonNumOr(entry, "type", 0.0) == 2.0;
        if (positiveId(entry) && flying == (category == 1)) out.push_back(std::move(entry));
    }
    return out;
}

json Modas::findDress(std::int64_t id) {
    // Id 0 stands for no selection. It gets the same empty object as an unknown id, so callers
    // read defaults instead of testing for a failure.
    if (id == 0) return json::object();
    for (json& e : allEntries())
        if (dressIdOf(e) == id) return std::move(e);
    return json::object();
}

// Type 1 gives recipes and type 2 fragments. Filtering comes before sorting, so only the kept
// entries are ordered.
std::vector<json> Modas::recipeList(int type) {
    std::vector<json> out;
    for (const json& element : jsonArrayOrEmpty(jsonMemberOr(data, "recipes", json::array()))) {
        json item = jsonAsObject(element);
        if (jsonNumOr(item, "type", 0.0) != static_cast<double>(type)) continue;
        const double colour = jsonNumOr(item, "color", 0.0);
        // Filter 1 keeps exactly colour 3, filter 2 keeps 4 and above, and 0 keeps everything.
        // Colour 5 therefore shows under 0 and 2; the negated test also drops a NaN colour under
        // 2.
        if ((colorFilter == 1 && colour != 3.0) || (colorFilter == 2 && !(colour >= 4.0))) continue;
        out.push_back(std::move(item));
    }
    introsortByCount(out.begin(), out.end());
    return out;
}

// A chip's index is also its colorFilter value and its button id, so the order of the names must
// match the tests in recipeList.
std::string Modas::filterBar() {
    static constexpr const char* kNames[3] = {"Todos", "Roxo", "Laranja"};
    std::string out;
    for (int i = 0; i < 3; ++i) {
        // The chips start at 398.7, 491.65 and 584.6; the last one ends at 674.6, level with the
        // right edge of the bag grid.
        const float x = static_cast<float>(i) * 92.95f + 398.7f;
        const bool current = i == colorFilter;
        out += framedImage(current ? "qze-fil-on" : "qze-fil", x, 96.6f, 90, 17.9f);
        out += textDiv(x, 96.6f, 90, 17.9f, 11, current ? "#ffe48a" : "#bfe8fb", kNames[i], "center", true, 1.0f,
                       false, "");
        out += hitButton(x, 96.6f, 90, 17.9f, "filter", std::to_string(i), 1.0f);
    }
    return out;
}

}  // namespace qz
