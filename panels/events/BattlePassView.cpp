// The battle pass's view: the reward of each tier (the service's, else the
// built-in table), the reward cards of the track, the header with the
// premium offer and its animated call to action, the page tabs, the strip of
// the next legendary premium reward and the mission rows.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/events/BattlePass.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// The smallest text the pass draws: the panel is shown at scale 1 on a
// 1280 x 720 window, where a player cannot read less than 11 px.
constexpr float kSmallText = 11.0f;

// One built-in reward. A row names its picture either by path in icon, with iconCode 0, or by
// iconCode, with an empty icon that rewardIcon turns into a path. Rarity runs from 1 to 4.
struct RewardRow {
    int tier;
    const char* type;
    const char* name;
    const char* icon;
    std::int64_t iconCode;
    std::int64_t quantity;
    int rarity;
};

// Sparse on purpose: a tier with no row gets the silver formula in defaultPassReward. The search
// stops at the first match, so a second row for the same tier would not be used.
const RewardRow kFreeRewards[] = {
    {1, "silver", "Papel de Prata", "img/bag-silver.png", 0, 50000, 1},
    {3, "gold", "Papel de Ouro", "img/bag-gold.png", 0, 20, 1},
    {6, "silver", "Papel de Prata", "img/bag-silver.png", 0, 100000, 1},
    {9, "bonus", "Bonus", "img/bag-bonus.png", 0, 200, 2},
    {12, "gold", "Pacote de Papel de Ouro", "img/bag-gold.png", 0, 50, 2},
    {16, "silver", "Papel de Prata", "img/bag-silver.png", 0, 200000, 1},
    {20, "vip", "Medalha VIP 3", "img/vip.png", 0, 1, 2},
    {25, "wing", "Asas da Luz", "", 4070200180001, 1, 3},
    {30, "gold", "Pacote de Papel de Ouro", "img/bag-gold.png", 0, 100, 2},
    {35, "bonus", "Bonus", "img/bag-bonus.png", 0, 500, 2},
    {40, "silver", "Papel de Prata", "img/bag-silver.png", 0, 500000, 2},
    {45, "gold", "Pacote de Papel de Ouro", "img/bag-gold.png", 0, 200, 3},
    {50, "wing", "Asas dos Ceus", "", 4070200180002, 1, 4},
};

// The rows of rarity 4 also feed nextLegendaryTier wherever the service gives no premium reward:
// from tier 25 the next one found is 35, from tier 36 it is 38.
const RewardRow kPremiumRewards[] = {
    {1, "gold", "Pacote de Papel de Ouro", "img/bag-gold.png", 0, 100, 2},
    {2, "bonus", "Bonus", "img/bag-bonus.png", 0, 300, 2},
    {5, "vip", "Medalha VIP 5", "img/vip.png", 0, 1, 3},
    {8, "gold", "Pacote de Papel de Ouro", "img/bag-gold.png", 0, 150, 2},
    {10, "wing", "Asas do Anjo", "", 4070200180004, 1, 3},
    {14, "bonus", "Bonus", "img/bag-bonus.png", 0, 800, 3},
    {18, "gold", "Pacote de Papel de Ouro", "img/bag-gold.png", 0, 300, 3},
    {20, "wing", "Asas de Demonio", "", 4070200180003, 1, 3},
    {24, "celestial", "Arma Celestial da sua classe", "img/bp-celestial.png", 0, 1, 4},
    {28, "bonus", "Bonus", "img/bag-bonus.png", 0, 1500, 3},
    {32, "gold", "Pacote de Papel de Ouro", "img/bag-gold.png", 0, 500, 3},
    {35, "wing", "Asas de Ares", "", 4070200180005, 1, 4},
    {38, "vip", "Medalha VIP 6", "img/vip.png", 0, 1, 4},
    {42, "gold", "Pacote de Papel de Ouro", "img/bag-gold.png", 0, 800, 4},
    {45, "wing", "Asas de Fogo Extremas III", "", 4070200189002, 1, 4},
    {48, "bonus", "Bonus", "img/bag-bonus.png", 0, 3000, 4},
    {50, "vip", "Medalha VIP 7", "img/vip.png", 0, 1, 4},
};

// The colour must stay in the six-digit #rrggbb form, because rewardCard appends two alpha digits
// to it.
struct Rarity {
    const char* colour;
    const char* word;
};
// Indexed by rarity - 1. The number of entries and the upper bound in rarityOf must change
// together, or the index runs past the array.
const Rarity kRarities[] = {{"#6f7f8a", "COMUM"}, {"#4a8ab8", "RARO"}, {"#8a5cb0", "ÉPICO"}, {"#c9a24a", "LENDÁRIO"}};

// A service number's integer part held inside [lo, hi] (NaN gives lo).
std::int64_t passClampedInt(double value, double lo, double hi) {
    // std::clamp hands NaN back unchanged, and converting NaN to an integer is undefined, so it is
    // caught first.
    if (std::isnan(value)) return static_cast<std::int64_t>(lo);
    // The clamp comes before the cast because a double outside the integer's range has no defined
    // conversion. The cast drops the fraction: 3.9 gives 3.
    return static_cast<std::int64_t>(std::clamp(value, lo, hi));
}

// Always lands in 1..4, which makes it a valid index for kRarities after subtracting one: a rarity
// of 0 gives 1 and a rarity of 7 gives 4.
int rarityOf(const json& reward) {
    return static_cast<int>(passClampedInt(jsonNumOr(reward, "rarity", 1.0), 1, 4));
}

// Returns a reference, either into the object or to a shared null, so lookups can be chained
// without checks in between. The reference lasts only as long as the object: do not pass a
// temporary or keep the result across applyData, which replaces the document.
const json& passMember(const json& object, const char* key) {
    static const json kNull;
    if (!object.is_object()) return kNull;
    auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

bool passNonZero(const json& object, const char* key) { return jsonNumOr(object, key, 0.0) != 0.0; }

std::string f2(float v) { return fmtFloat2(v); }

// An empty styled box. The extra text goes unescaped into the style attribute, so it must be fixed
// CSS and not text from the service.
std::string div(const char* cls, float x, float y, float w, float h, const std::string& extra = "") {
    return std::string("<div class=\"") + cls + "\" style=\"" + plainBoxStyle(x, y, w, h) + extra + "\"></div>";
}

}  // namespace

// Looks for a row of exactly this tier, then falls back to a formula, so any tier number gets a
// reward, including those past the last row at 50.
json defaultPassReward(int tier, bool premium) {
    // The two tables differ in length, so the code picks begin and end pointers, which have the
    // same type for both.
    const auto rows = premium ? std::begin(kPremiumRewards) : std::begin(kFreeRewards);
    const auto end = premium ? std::end(kPremiumRewards) : std::end(kFreeRewards);
    for (auto row = rows; row != end; ++row)
        if (row->tier == tier)
            return {{"type", row->type},         {"name", row->name},         {"icon", row->icon},
                    {"iconCode", row->iconCode}, {"quantity", row->quantity}, {"rarity", row->rarity}};
    // Premium tiers without a row give gold that grows by 2 a tier: tier 3 gives 3 * 2 + 20 = 26
    // at rarity 1, tier 21 gives 62 at rarity 2. No iconCode is set, as the icon path is enough.
    if (premium)
        return {{"type", "gold"},
                {"name", "Papel de Ouro"},
                {"icon", "img/bag-gold.png"},
                {"quantity", tier * 2 + 20},
                {"rarity", tier < 20 ? 1 : 2}};
    // Free tiers without a row give silver: tier 2 gives 2 * 2000 + 20000 = 24000. The tier is
    // widened before the product so that it cannot overflow an int.
    return {{"type", "silver"},
            {"name", "Papel de Prata"},
            {"icon", "img/bag-silver.png"},
            {"quantity", static_cast<std::int64_t>(tier) * 2000 + 20000},
            {"rarity", 1}};
}

std::string passLabel(const std::string& text, float x, float y, float w, float h, float size, const char* colour,
                      const char* align) {
    // The line height equals the box height, which centres a single line vertically. Only the text
    // is escaped; colour and align go in as given.
    return "<div class=\"t\" style=\"" + plainBoxStyle(x, y, w, h) + " line-height:" + f2(h) + "dp; font-size:" +
           f2(size) + "dp; color:" + colour + "; text-align:" + align + ";\">" + escRml(text) + "</div>";
}

// The entry may be null or an empty object, as it is for a tier the service did not list; the
// built-in reward then stands in.
json BattlePass::tierReward(const json& entry, bool premium, int tier) {
    const json& r = passMember(entry, premium ? "premiumReward" : "freeReward");
    if (r.is_object() && !r.empty()) {
        // An object flagged "empty" counts as no reward at all, so the card shows the built-in one
        // rather than a blank.
        if (jsonBool(r, "empty")) return defaultPassReward(tier, premium);
        // The service's reward is taken whole. Fields it leaves out are not filled from the
        // built-in table.
        return r;
    }
    return defaultPassReward(tier, premium);
}

// Finds the entry through firstEntryOfTier, where the first of a repeated tier number counts;
// trackMarkup goes through trackEntryOfTier, where the last one does.
json BattlePass::premiumRewardAt(int tier) const {
    const json& tiers = passMember(data, "tiers");
    if (tiers.is_array()) {
        auto it = firstEntryOfTier.find(tier);
        // The stored position belongs to the document applyData last accepted. It is checked
        // against the array because data is public and could be changed without refreshing the
        // map.
        if (it != firstEntryOfTier.end() && it->second < tiers.size()) return tierReward(tiers[it->second], true, tier);
    }
    return defaultPassReward(tier, true);
}

// An explicit path wins over iconUrl, and both win over a path built from iconCode. The result is
// empty when none is given, and callers then draw no image.
std::string BattlePass::rewardIcon(const json& reward) {
    std::string icon = jsonStr(reward, "icon");
    if (icon.empty()) icon = jsonStr(reward, "iconUrl");
    if (icon.empty()) {
        // The upper bound lies below 2^53, where a double still holds whole numbers exactly, so
        // long codes such as 4070200180001 keep all their digits.
        const std::int64_t code = passClampedInt(jsonNumOr(reward, "iconCode", 0.0), 0, 9.0e15);
        if (code > 0) icon = iconPath(std::to_string(code));
    }
    return icon;
}

json BattlePass::rewardTipItem(const json& reward) {
    json item = {{"name", jsonStr(reward, "name")}};
    const std::int64_t code = passClampedInt(jsonNumOr(reward, "iconCode", 0.0), 0, 9.0e15);
    const std::string icon = rewardIcon(reward);
    // The code goes into the tooltip item only when it is also what the card's picture comes from.
    // With an explicit path the tooltip gets that path, so both show the same image.
    if (code > 0 && jsonStr(reward, "icon").empty() && jsonStr(reward, "iconUrl").empty())
        item["iconCode"] = std::to_string(code);
    else if (!icon.empty())
        item["iconPath"] = icon;
    const double quantity = jsonNumOr(reward, "quantity", 1.0);
    // A single piece carries no stack number, just as rewardCard prints no "x1".
    if (quantity > 1.0) item["stackNum"] = passClampedInt(quantity, 1, 9.0e15);
    const std::string description = jsonStr(reward, "description");
    if (!description.empty()) item["description"] = description;
    return item;
}

// x and y are dp inside the track window. Locked and claimed are independent marks, so a card can
// carry both the lock and the tick.
std::string BattlePass::rewardCard(const json& reward, float x, float y, bool locked, bool claimed, bool current) {
    const int rarity = rarityOf(reward);
    const Rarity& look = kRarities[rarity - 1];
    std::string out = "<div class=\"card";
    if (current) out += " curcol";
    out += "\" style=\"left:" + f2(x) + "dp; top:" + f2(y) + "dp;";
    // An inline border colour would override the one from the stylesheet, so the current tier's
    // card leaves it out and keeps its curcol look. The appended 88 is the alpha, about half.
    if (!current) out += std::string(" border-color:") + look.colour + "88;";
    out += "\">";
    out += std::string("<div class=\"strip\" style=\"background-color:") + look.colour + ";\"></div>";
    // Only rarities 3 and 4 get the halo, in the rarity's colour at alpha 26 hex, about 15%.
    if (rarity >= 3) out += std::string("<div class=\"halo\" style=\"background-color:") + look.colour + "26;\"></div>";
    const std::string icon = rewardIcon(reward);
    if (!icon.empty())
        out += withTip(std::string("<img class=\"ic") + (locked ? " dim" : "") + "\" src=\"" + escRml(icon) + "\"/>",
                       rewardTipItem(reward));
    const std::string name = jsonStr(reward, "name");
    if (jsonStr(reward, "type") == "vip" && !name.empty()) {
        // The badge shows what follows the last blank of the name: "Medalha VIP 5" gives "5". A
        // name without a blank is shown whole.
        const std::size_t blank = name.rfind(' ');
        out += "<div class=\"vip\">" + escRml(blank == std::string::npos ? name : name.substr(blank + 1)) + "</div>";
    }
    const double quantity = jsonNumOr(reward, "quantity", 1.0);
    if (quantity > 1.0) out += "<div class=\"q\">x" + fmtNumber(quantity) + "</div>";
    out += "<div class=\"nm\">" + escRml(name) + "</div>";
    out += std::string("<div class=\"rt\" style=\"color:") + look.colour + ";\">" + look.word + "</div>";
    if (locked) out += "<img class=\"lk\" src=\"img/bag-lock.png\"/>";
    if (claimed) out += "<div class=\"ok\">&#10003;</div>";
    return out + "</div>";
}

// Builds just the columns in view, so the cost does not grow with the season. It reads
// trackScroll, which must be settled before the call.
std::string BattlePass::trackMarkup() {
    const int t = currentTier();
    const bool premium = premiumOwned();
    const int last = maxTier();
    const json& tiers = passMember(data, "tiers");
    // Only the columns inside the window (and a 4 dp margin on the left):
    // the range follows from the offset, whatever the number of tiers.
    const int from = std::max(1, static_cast<int>(std::floor((trackScroll - 104.0f) / kColumnWidth)) + 1);
    // At offset 0 this gives floor(638 / 106) + 1 = 7, and column 7 starts at 636, just inside the
    // window. A shorter season ends the range at its last tier.
    const int to = std::min(last, static_cast<int>(std::floor((trackScroll + 638.0f) / kColumnWidth)) + 1);
    std::string out;
    for (int j = from; j <= to; ++j) {
        const float x = static_cast<float>(j - 1) * kColumnWidth - trackScroll;
        // The first column of the range may be one too early. At offset 212 the range starts at
        // column 2, whose x is -106; its right edge at -6 lies beyond the 4 dp margin, so it is
        // skipped.
        if (x + 100.0f < -4.0f || x > 638.0f) continue;
        static const json kNoEntry = json::object();
        // A tier with no entry uses the empty object, which gives built-in rewards and no claimed
        // marks.
        auto found = trackEntryOfTier.find(j);
        const json& entry =
            found != trackEntryOfTier.end() && tiers.is_array() && found->second < tiers.size() ? tiers[found->second]
                                                                                                : kNoEntry;
        // The line is as wide as the column step rather than the card, so neighbouring pieces join
        // into one bar.
        out += std::string("<div class=\"tline") + (j < t ? " got" : "") + "\" style=\"left:" + f2(x) +
               "dp; top:9dp; width:" + f2(kColumnWidth) + "dp;\"></div>";
        out += std::string("<div class=\"tn") + (j == t ? " cur" : j < t ? " got" : "") + "\" style=\"left:" + f2(x) +
               "dp; top:0;\">" + std::to_string(j) + "</div>";
        // The tier just reached is already unlocked: only tiers above t are locked.
        out += rewardCard(tierReward(entry, false, j), x, 28.0f, t < j, passNonZero(entry, "claimedFree"), j == t);
        // Without the premium pass this whole row is locked, reached tiers included.
        out += rewardCard(tierReward(entry, true, j), x, 146.0f, t < j || !premium, passNonZero(entry, "claimedPremium"),
                          j == t);
    }
    return out;
}

// Builds all that lies outside the two scrolling areas. The part up to the view tabs is common to
// both views; what follows depends on the view.
std::string BattlePass::headerMarkup() {
    const int t = currentTier();
    const bool premium = premiumOwned();
    const json& progress = passMember(data, "progress");
    const json& season = passMember(data, "season");
    const json& shop = passMember(data, "premiumShop");

    std::string out = div("panel", 14, 34, 470, 84) + "<div class=\"medal\" style=\"left:22dp; top:40dp;\"></div>";
    out += passLabel("TIER", 22, 58, 70, 14, kSmallText, "#c9a24a", "center");
    out += passLabel(std::to_string(t), 22, 70, 70, 34, 26, "#f6ecd0", "center");
    out += passLabel("Temporada 1 · Passe Diamante", 100, 40, 370, 22, 15, "#ffd86a", "left");

    const double cur = jsonNumOr(progress, "xpForCurrentTier", 0.0);
    // The next threshold is at least one above the current one, so the span below does not become
    // zero for ordinary values. With no threshold sent, a tier is taken as 100 XP long.
    const double next = std::max(jsonNumOr(progress, "xpForNextTier", cur + 100.0), cur + 1.0);
    // The presence of totalXp decides, not its value: a totalXp of 0 is used and xp is then not
    // read.
    const double total = progress.is_object() && progress.contains("totalXp") ? jsonNumOr(progress, "totalXp", 0.0)
                                                                              : jsonNumOr(progress, "xp", 0.0);
    const double into = total - cur, span = next - cur;
    // With thresholds 300 and 400 and a total of 350, into is 50, span is 100 and fill is 0.5,
    // which draws a bar of 184 dp.
    double fill = into / span;
    // At huge thresholds adding 1 is lost in rounding and the span can be 0; the result of that
    // division must not reach the style.
    fill = std::isfinite(fill) ? std::clamp(fill, 0.0, 1.0) : 0.0;
    out += div("xpbar", 100, 68, 370, 12) + div("xpfill", 101, 69, static_cast<float>(fill) * 368.0f, 10);
    out += passLabel(fmtNumber(into) + " / " + fmtNumber(span) + " XP para o tier " +
                         std::to_string(std::min(t + 1, maxTier())),
                     100, 84, 370, 16, kSmallText, "#cfe7ee", "left");
    const std::int64_t days = passClampedInt(jsonNumOr(season, "days", 22.0), -1.0e9, 1.0e9);
    out += passLabel(std::to_string(days) + " dias de temporada · " + std::to_string(maxTier()) + " tiers", 100, 100,
                     370, 16, kSmallText, "#9fb4c0", "left");

    out += div("panel", 494, 34, 252, 84, " border-color:#ffd86a88;");
    if (premium) {
        out += div("cta owned", 504, 42, 232, 40);
        out += passLabel("PREMIUM ATIVO", 504, 42, 232, 40, 16, "#eaffef", "center");
    } else {
        // The ids in this branch are the ones animate() looks up, so rename them in both places.
        // This first box matches the pulse at g = 4: 504 - 4, 42 - 4, 232 + 8 and 40 + 8.
        out += "<div id=\"ctaglow\" class=\"ctaglow\" style=\"" + plainBoxStyle(500, 38, 240, 48) + "\"></div>";
        out += "<button id=\"ctabtn\" class=\"cta hit\" data-act=\"acquire\" style=\"" + plainBoxStyle(504, 42, 232, 40) +
               "\"><div id=\"shine\" class=\"shine\"></div></button>";
        out += "<img id=\"ctacrown\" class=\"crown\" src=\"img/bp-crown.png\" style=\"left:518dp; top:50dp; "
               "width:24dp; height:24dp;\"/>";
        // The number of sparks must match the loop in animate(), which builds the same ids from 0
        // to 3.
        const float sparks[4][2] = {{508, 38}, {724, 40}, {716, 74}, {512, 72}};
        for (int i = 0; i < 4; ++i)
            out += "<img id=\"ctaspark" + std::to_string(i) + "\" class=\"ctaspark\" src=\"img/star-on.png\" style=\"left:" +
                   fmtNumber(sparks[i][0]) + "dp; top:" + fmtNumber(sparks[i][1]) + "dp;\"/>";
        out += passLabel("DESBLOQUEAR PREMIUM", 540, 42, 190, 40, 12.5f, "#1e1406", "center");
    }
    std::string highlight = jsonStr(shop, "highlight");
    if (highlight.empty()) highlight = "Asas de Fogo · Arma Celestial · VIP 7";
    // A long text of the service is cut short rather than clipped mid-letter
    // (bold letters run about a tenth wider than the estimate).
    out += passLabel(ellipsizeText(highlight, 244.0f / 1.1f, kSmallText), 498, 86, 244, 15, kSmallText, "#d8c68e",
                     "center");
    // The price appears only while the sale is open. The button above is drawn either way, and
    // buyPremium answers a press before the opening with a notice. The line is written by hand
    // because passLabel sets no id, and animate() needs one to recolour it.
    if (!premium && passNonZero(shop, "open")) {
        out += "<div id=\"ctaprice\" style=\"" + plainBoxStyle(504, 101, 232, 14) +
               " line-height:14dp; text-align:center; font-size:11dp; font-weight:bold; color:#ffd86a; font-effect: "
               "shadow(1dp 1dp #000000);\">Desbloqueie agora · " +
               fmtNumber(jsonNumOr(shop, "price", 0.0)) + " de Ouro</div>";
    } else {
        out += passLabel("+ 50 recompensas exclusivas", 504, 101, 232, 14, kSmallText, "#9fb4c0", "center");
    }
    out += div("ubase", 14, 157, 660, 1);

    out += std::string("<button class=\"utab hit") + (view == 0 ? " on" : "") + "\" data-act=\"view\" data-id=\"0\" style=\"" +
           plainBoxStyle(14, 126, 150, 30) + "\">RECOMPENSAS</button>";
    out += std::string("<button class=\"utab hit") + (view == 1 ? " on" : "") + "\" data-act=\"view\" data-id=\"1\" style=\"" +
           plainBoxStyle(168, 126, 120, 30) + "\">MISSÕES</button>";
    // The underline sits 10 dp in from both ends of the chosen tab: the tab from 14 to 164 gets a
    // bar from 24 to 154.
    out += view == 0 ? div("ubar on", 24, 155, 130, 3) : div("ubar on", 178, 155, 100, 3);

    if (view == 1) {
        static const char* const kGroups[] = {"Diárias", "Semanais", "Mensais"};
        // The order must follow the daily, weekly, season order in tabMissions, since j is sent
        // back as the tab number. The buttons start at 14, 260 and 506.
        for (int j = 0; j < 3; ++j)
            out += std::string("<button class=\"mtab hit") + (j == tab ? " on" : "") + "\" data-act=\"tab\" data-id=\"" +
                   std::to_string(j) + "\" style=\"" + plainBoxStyle(14.0f + 246.0f * j, 166, 238, 30) + "\">" +
                   kGroups[j] + "</button>";
        out += "<button class=\"bbtn hit\" data-act=\"claimall\" style=\"" + plainBoxStyle(546, 436, 200, 32) +
               "\">Resgatar tudo</button>";
        // The page arrows, row labels and legendary strip below belong to the rewards view only.
        return out;
    }
    // The ids are page steps: action() multiplies them by five columns and adds them to the offset
    // the track is easing towards.
    out += "<button class=\"arrow hit\" data-act=\"page\" data-id=\"-1\" style=\"left:684dp; top:128dp;\">&lt;</button>"
           "<button class=\"arrow hit\" data-act=\"page\" data-id=\"1\" style=\"left:716dp; top:128dp;\">&gt;</button>";
    out += "<div class=\"rowlbl free\" style=\"left:14dp; top:194dp;\"></div>";
    out += passLabel("GRÁTIS", 14, 230, 92, 20, 13, "#a8d8b4", "center");
    out += passLabel("para todos", 14, 250, 92, 16, kSmallText, "#7f9f88", "center");
    out += "<div class=\"rowlbl prem\" style=\"left:14dp; top:312dp;\"></div>";
    out += "<img class=\"crown\" src=\"img/bp-crown.png\" style=\"left:44dp; top:322dp; width:32dp; height:32dp;\"/>";
    out += passLabel("PREMIUM", 14, 354, 92, 20, 13, "#e2c378", "center");
    out += passLabel(premium ? "ativo" : "bloqueado", 14, 374, 92, 16, kSmallText, premium ? "#a8d8b4" : "#c89a8a",
                     "center");

    // The next legendary premium reward from the current tier on.
    if (legendaryTier > 0) {
        // applyData found legendaryTier through this same function, so the strip shows the very
        // reward that matched the search.
        const json reward = premiumRewardAt(legendaryTier);
        out += div("ribbon", 140, 436, 240, 34) + div("ribbon2", 380, 436, 240, 34);
        out += passLabel("PRÓXIMO LENDÁRIO", 150, 436, 130, 34, kSmallText, "#c9a24a", "center");
        const std::string icon = rewardIcon(reward);
        if (!icon.empty())
            out += withTip("<img class=\"rbic\" src=\"" + escRml(icon) + "\" style=\"left:286dp; top:440dp;\"/>",
                           rewardTipItem(reward));
        out += passLabel(jsonStr(reward, "name"), 318, 436, 220, 34, 12.5f, "#f0e2b8", "left");
        out += "<div class=\"tierpill\" style=\"" + plainBoxStyle(548, 443, 62, 20) + "\">TIER " +
               std::to_string(legendaryTier) + "</div>";
    }
    return out;
}

// The current tier itself counts. The search reads data and firstEntryOfTier, so applyData must
// fill both before calling it. With built-in rewards only and a season of 60 tiers, tier 51 finds
// nothing and gives 0.
int BattlePass::nextLegendaryTier() const {
    for (int n = currentTier(), last = maxTier(); n <= last; ++n)
        if (passClampedInt(jsonNumOr(premiumRewardAt(n), "rarity", 0.0), -1.0, 1.0e6) > 3) return n;
    return 0;
}

// Writes all rows of the group, including those scrolled out of view. An empty result is what
// tells rebuild to show the "empty" element.
std::string BattlePass::missionRows() const {
    const json missions = tabMissions();
    std::string out;
    int k = 0;
    for (const json& m : missions) {
        // A goal below 1 is raised to 1, so the division for the bar cannot be by zero.
        const double goal = std::max(jsonNumOr(m, "goal", 1.0), 1.0);
        const double progress = std::clamp(jsonNumOr(m, "progress", 0.0), 0.0, goal);
        const bool done = passNonZero(m, "done"), claimed = passNonZero(m, "claimed");
        std::string name = jsonStr(m, "name");
        if (name.empty()) name = "Missão";
        // The full bar is 478 dp wide: progress 3 of 12 gives 119.5 dp.
        double width = progress / goal * 478.0;
        if (!std::isfinite(width)) width = 0.0;
        // Rows are placed by the same kRowHeight that maxListScroll uses, so the last row can be
        // scrolled fully into view.
        out += std::string("<div class=\"row") + (done ? " done" : "") + (claimed ? " claimed" : "") +
               "\" style=\"top:" + f2(static_cast<float>(k) * kRowHeight - listScroll) + "dp;\"><div class=\"nm\">" +
               escRml(name) + "</div>";
        out += "<div class=\"ds\">" + escRml(jsonStr(m, "desc")) + "</div><div class=\"pb\"><div class=\"pf\" style=\"width:" +
               f2(static_cast<float>(width)) + "dp;\"></div><div class=\"pt\">" + fmtNumber(progress) + " / " +
               fmtNumber(goal) + "</div></div><div class=\"rw\">+" + fmtNumber(jsonNumOr(m, "points", 0.0)) +
               " XP</div>";
        // The button needs a mission that is done and not yet claimed. Its data-id is the mission
        // id that action() sends to the service; an empty id is ignored there.
        if (done && !claimed)
            out += "<button class=\"cl ok hit\" data-act=\"claim\" data-id=\"" + escRml(jsonStr(m, "id")) +
                   "\">Resgatar</button>";
        else
            out += std::string("<div class=\"cl ") + (claimed ? "done\">Resgatado" : "prog\">Em progresso") + "</div>";
        out += "</div>";
        ++k;
    }
    return out;
}

// render() calls this on every frame, before any rebuild. It sets properties directly and leaves
// dirty alone, so the animation by itself rewrites no markup. All values follow from t, with no
// state to reset.
void BattlePass::animate(double t) {
    if (!document) return;
    const auto len = [](double v) { return fmtFloat2(static_cast<float>(v)) + "dp"; };
    // The shine moves 160 dp a second from -60 to 460 and starts over after 520 / 160 = 3.25
    // seconds. Past 232 it is beyond the button's right edge, which leaves a pause between sweeps.
    setPropertyById(document, "shine", "left", len(std::fmod(t * 160.0, 520.0) - 60.0));
    // Swings between 0 and 1 about every 1.5 seconds and drives the glow and both colour changes,
    // which keeps them in step.
    const double pulse = std::sin(t * 4.2) * 0.5 + 0.5;
    const double g = pulse * 5.0 + 3.0;
    // The glow grows by g on all four sides and so stays centred on the button: at g = 3 it is 238
    // x 46 from (501, 39), at g = 8 it is 248 x 56 from (496, 34).
    setPropertyById(document, "ctaglow", "left", len(504.0 - g));
    setPropertyById(document, "ctaglow", "top", len(42.0 - g));
    setPropertyById(document, "ctaglow", "width", len(2.0 * g + 232.0));
    setPropertyById(document, "ctaglow", "height", len(2.0 * g + 40.0));
    setPropertyById(document, "ctaglow", "opacity", fmtFloat2(static_cast<float>(pulse * 0.55 + 0.25)));
    setPropertyById(document, "ctabtn", "border-color", pulse > 0.5 ? "#fff6c8" : "#f0dca0");
    setPropertyById(document, "ctacrown", "top", len(std::sin(t * 3.0) * 2.5 + 50.0));
    setPropertyById(document, "ctacrown", "transform",
                    "rotate(" + fmtFloat2(static_cast<float>(std::sin(t * 2.2) * 10.0)) + "deg)");
    for (int i = 0; i < 4; ++i) {
        // A triangle wave, shifted by 0.27 per spark so that they do not twinkle together. A phase
        // of 0.75 folds to 0.25 and gives opacity 0.5; the peak of 1 comes at phase 0.5.
        double a = std::fmod(i * 0.27 + t * 1.3, 1.0);
        if (a >= 0.5) a = 1.0 - a;
        setPropertyById(document, "ctaspark" + std::to_string(i), "opacity", fmtFloat2(static_cast<float>(a * 2.0)));
    }
    setPropertyById(document, "ctaprice", "color", pulse > 0.5 ? "#fff2a8" : "#ffc84a");
}

void BattlePass::rebuild() {
    // Runs once per opening, as opened() clears the flag, and waits for a document because the
    // tier is unknown before. It must precede trackMarkup, which reads the offset.
    if (!trackPositioned && !data.empty()) {
        trackPositioned = true;
        // Puts the current tier in the third column: tier 10 gives an offset of 7 * 106 = 742, and
        // its column then starts at 954 - 742 = 212. Tiers 1 to 3 stay at offset 0.
        trackScroll = std::clamp(static_cast<float>(currentTier() - 3) * kColumnWidth, 0.0f, maxTrackScroll());
    }
    setRmlById(document, "dyn", headerMarkup());
    setPropertyById(document, "track", "display", view == 0 ? "block" : "none");
    setPropertyById(document, "list", "display", view == 1 ? "block" : "none");
    // Only the visible view is written. The hidden one keeps its old markup until a switch of view
    // sets dirty and brings the code back here.
    if (view == 1) {
        const std::string rows = missionRows();
        setRmlById(document, "list-in", rows);
        setPropertyById(document, "empty", "display", rows.empty() ? "block" : "none");
    } else {
        setRmlById(document, "track-in", trackMarkup());
        setPropertyById(document, "empty", "display", "none");
    }
}

}  // namespace qz
