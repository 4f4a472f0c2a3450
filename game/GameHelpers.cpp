/*
 * Turns numeric resource codes into icon file paths, works out the colour suffix for item icons,
 * and offers small helpers for actors and push payloads. A code is split by its decimal digits,
 * and two lookup tables plus an extension array supply the parts of the path. The hue suffix is a
 * separate string, taken from the item's own field or from a table sorted by template id. The
 * lookup tables are constant, so the only shared state that can change is the atomic skill icon
 * flag. Unusable input gives an empty string or null instead of an error.
 */
#include "game/GameHelpers.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <map>

#include "game/Actor.h"
#include "util/Json.h"

namespace qz {

// Read afresh by each resCodePath call, so a path built earlier does not follow a later change of
// the flag. Being atomic, it can be read and written from different threads without a lock.
std::atomic<bool> altSkillIcons{false};

namespace {

// Two pieces of a path: the folder, which carries its own trailing slash, and the start of the
// file name.
struct FolderEntry {
    const char* folder;
    const char* prefix;
};

// The table is built on the first call and shared afterwards; the language makes that first
// construction thread-safe.
const std::map<int, FolderEntry>& folderTable() {
    static const std::map<int, FolderEntry> table = {
        {10, {"", ""}},           {15, {"scene/", "SCENE_"}},   {20, {"item/", "SITEM_"}},
        {30, {"item/", "ITEM_"}}, {40, {"tile/", "TILE_"}},     {50, {"creature/", "PC_"}},
        {60, {"creature/", "NPC_"}}, {70, {"equip/", "EQUIP_"}}, {80, {"effect/", "EFF_"}},
        {90, {"sound/", "WAV_"}}, {100, {"bullet/", "BLT_"}},   {110, {"emotion/", "EM_"}},
        {120, {"state/", "ST_"}}, {130, {"ui/", "UI_"}},        {140, {"skill/", "SKILL_"}},
    };
    return table;
}

// The second part of the file name, placed between the folder's prefix and the serial digits. Sub
// kind 10 adds nothing, which is different from an unlisted number, for which no path is built.
const std::map<int, const char*>& subKindTable() {
    static const std::map<int, const char*> table = {
        {10, ""},          {15, "FOLDER_"},  {16, "FLOWER_"}, {20, "TREE_"},    {30, "HOUSE_"},
        {40, "SPAWN_"},    {50, "DESERT_"},  {60, "FOREST_"}, {70, "MALE_"},    {80, "FEMALE_"},
        {90, "FUNC_"},     {100, "CRE_"},    {110, "WEAPON_"}, {120, "SCENE_"}, {130, "PLAYER_"},
        {140, "SIDE_"},    {150, "SCREEN_"}, {160, "NPC_"},   {170, "UI_"},     {180, "EFF_"},
        {190, "FIRE_"},    {200, "NORMAL_"}, {210, "LOCAL_"}, {220, "GLOBAL_"}, {230, "STAGE_"},
        {240, "BATTLE_"},  {250, "LOADING_"}, {260, "FC1_"},  {270, "FC2_"},    {280, "FC3_"},
        {290, "FC4_"},     {300, "FC5_"},    {310, "FC6_"},   {320, "MC1_"},    {330, "MC2_"},
        {340, "MC3_"},     {350, "MC4_"},    {360, "MC5_"},   {370, "MC6_"},    {380, "FLY_"},
        {390, "WING_"},
    };
    return table;
}

// Indexed by the leading part of the code. Kind 1 gives a path without extension, and resCodePath
// turns away anything outside 1 to 7 before indexing.
const char* const kExtensions[8] = {"", "", ".swf", ".jpg", ".png", ".wav", ".mp3", ".ogg"};

// Item template id -> icon hue in degrees, sorted by id: the eleven templates
// whose hue the item tables give. A template not listed reads hue 0 (its
// icon's own colours), whether or not its icon is meant to be recoloured.
struct HueRow {
    int id;
    int hue;
};
// Rows must stay in ascending id order, because the lookup is a binary search and would miss rows
// out of place.
constexpr HueRow kIconHueTable[] = {
    {17, 180}, {20, 180}, {39, 4}, {40, 129}, {41, 153}, {71, 104}, {128, 77},
    {7039, 20}, {7040, 20}, {7041, 20}, {8006, 180},
};

}  // namespace

// For id 41 the search probes rows 5 (71), 2 (39), 3 (40) and 4 (41), and returns 153.
int iconHueForTemplate(std::int64_t templateId) {
    int low = 0;
    int high = static_cast<int>(sizeof(kIconHueTable) / sizeof(kIconHueTable[0])) - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (kIconHueTable[mid].id == templateId) return kIconHueTable[mid].hue;
        if (kIconHueTable[mid].id < templateId) low = mid + 1;
        else high = mid - 1;
    }
    return 0;
}

// Reads the code from the right as six serial digits, three of sub kind, three of folder, and the
// rest as kind. So 4140200171401 splits into 4, 140, 200 and 171401, giving
// "/icon/skill/SKILL_NORMAL_171401.png".
std::string resCodePath(const std::string& code) {
    if (code.empty()) return {};
    unsigned long long v = std::strtoull(code.c_str(), nullptr, 10);
    // strtoull also accepts leading spaces and a sign, and would wrap a negative number to a huge
    // one, so a code must begin with a digit.
    if (!std::isdigit(static_cast<unsigned char>(code[0]))) v = 0;
    // The alternative icons sit 1000 serials higher: 171401 becomes 172401. Codes outside this
    // range are unaffected by the flag.
    if (altSkillIcons.load() && v >= 4140200171401ULL && v <= 4140200171699ULL) v += 1000;
    if (v == 0) return {};
    const unsigned long long kind = v / 1000000000000ULL;
    const int folder = static_cast<int>((v / 1000000000ULL) % 1000);
    const int sub = static_cast<int>((v / 1000000ULL) % 1000);
    const int serial = static_cast<int>(v % 1000000ULL);
    // This also catches overflow: strtoull then returns its largest value, whose kind is far above
    // 7.
    if (kind < 1 || kind > 7) return {};
    auto f = folderTable().find(folder);
    auto s = subKindTable().find(sub);
    if (f == folderTable().end() || s == subKindTable().end()) return {};
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06d", serial);
    return std::string("/icon/") + f->second.folder + f->second.prefix + s->second + digits + kExtensions[kind];
}

// Paths that already start with "img/" pass through unchanged; anything else must be a valid
// resource code or the result is empty.
std::string iconPath(const std::string& code) {
    if (code.size() >= 4 && code.compare(0, 4, "img/") == 0) return code;
    if (code.empty()) return {};
    return resCodePath(code);
}

std::string itemIconHueSuffix(const nlohmann::json& item) {
    if (!item.is_object()) return {};
    // A non-empty text code must start with 4030, that is kind 4 (.png) and folder 30
    // (item/ITEM_), to be recoloured. A missing, empty or numeric code does not stop the work
    // here.
    auto ic = item.find("iconCode");
    if (ic != item.end() && ic->is_string() && !jsonAsString(*ic).empty()) {
        const std::string& code = jsonAsString(*ic);
        if (code.size() < 4 || code.compare(0, 4, "4030") != 0) return {};
    }
    int hue = static_cast<int>(static_cast<std::int32_t>(jsonId(item, "iconHue")));
    bool type18 = false;
    if (auto tt = item.find("templateType"); tt != item.end()) {
        if (tt->is_string()) type18 = jsonAsString(*tt) == "18";
        else if (tt->is_number()) type18 = jsonAsDouble(*tt) == 18.0;
    }
    // The table is only a fallback: an iconHue field that is present, even as 0, wins over it, and
    // template type 18 never consults it.
    if (hue == 0 && !item.contains("iconHue") && !type18) {
        for (const char* key : {"templateId", "tid", "itemId", "tplId"}) {
            const std::int64_t id = jsonId(item, key);
            // The first positive id decides, even if the table has no row for it; later keys are
            // not tried.
            if (id > 0) {
                hue = iconHueForTemplate(id);
                break;
            }
        }
    }
    if (hue == 0) return {};
    // Multiplying as unsigned keeps an extreme hue from being a signed overflow. A hue of 180
    // gives "#cf=h180000".
    const std::int32_t thousandths = static_cast<std::int32_t>(static_cast<std::uint32_t>(hue) * 1000u);
    return "#cf=h" + std::to_string(thousandths);
}

// Dropping the path and the moving flag with the new position keeps the actor from resuming a walk
// that was planned from the old one.
void placeActorAt(Actor& actor, float x, float y) {
    actor.x = x;
    actor.y = y;
    actor.path.clear();
    actor.moving = false;
}

// The pointer refers into the caller's document, so it is valid only while that document lives and
// is not changed.
const nlohmann::json* firstRecord(const nlohmann::json& data) {
    if (data.is_array() && !data.empty() && data[0].is_object()) return &data[0];
    return nullptr;
}

const nlohmann::json* firstElement(const nlohmann::json& data) {
    if (data.is_array() && !data.empty()) return &data[0];
    return nullptr;
}

}  // namespace qz
