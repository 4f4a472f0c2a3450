// The farm's pop-up window: the frame every tab shares (subtitle, second
// strip, background, body placement), the seed shop's body, and the small
// helpers the tabs, the moves and the scene share.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <utility>

#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/farm/Fazenda.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

// Cuts to whole seconds and shows at most two units: 45.9 gives "45s", 90 gives "1m30s", 3725
// gives "1h02m". From an hour up the seconds are dropped, not rounded, and hours run on past 24
// instead of turning into days.
std::string fmtFarmDuration(double seconds) {
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0 along
    // with the negatives. A wait that has already run out therefore reads "0s".
    if (!(seconds > 0)) seconds = 0;
    // Converting a double beyond the range of a 64-bit integer is undefined, so huge values and
    // infinity are pinned first. The threshold sits just under INT64_MAX, about 9.22e18, leaving
    // only values that fit to reach the cast.
    const long long s = seconds >= 9.2e18 ? INT64_MAX : static_cast<long long>(seconds);
    char buf[48];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%lldh%02lldm", s / 3600, (s % 3600) / 60);
    else if (s < 60)
        std::snprintf(buf, sizeof buf, "%llds", s);
    else
        std::snprintf(buf, sizeof buf, "%lldm%02llds", s / 60, s % 60);
    return buf;
}

// A key the goods table doesn't know comes back unchanged, so a caller has something to show. The
// result is plain text from the reply or the key itself; the tabs pass it through escRml before it
// enters markup.
std::string Fazenda::goodsName(const std::string& key) const {
    const json* good = jsonFind(dataObject("goods"), key);
    return good ? jsonStr(*good, "name") : key;
}

namespace {

// Service texts that become part of a path: letters, digits, '-' and '_'
// only (an "img/" icon may add '/' and '.', never "..").
bool isCode(const std::string& text) {
    // Empty text is refused too: find_first_not_of finds nothing wrong in it, and it would
    // otherwise pass and yield a path with a hole in it.
    return !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") ==
                                std::string::npos;
}
// Accepts either a bare code or a path below "img/". So "img/a/b.png" passes, while "img/../b.png"
// fails on the dots and "a/b.png" fails because a slash needs the prefix.
bool isIconText(const std::string& text) {
    if (isCode(text)) return true;
    return text.rfind("img/", 0) == 0 && text.find("..") == std::string::npos &&
           text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_/.") ==
               std::string::npos;
}

}  // namespace

// Refused text gives an empty path rather than a substitute picture, so a caller has to be ready
// for an empty result. goodsIcon and animalImage fall back to an image instead.
std::string Fazenda::safeIconPath(const std::string& code) { return isIconText(code) ? iconPath(code) : std::string(); }

// Tries sources in a fixed order: four keys with their own pictures, then the icon named by the
// goods table, then a picture named after the key. The early return for those four means an icon
// in the table has no effect on them.
std::string Fazenda::goodsIcon(const std::string& key) const {
    if (key == "trigo" || key == "abobora" || key == "tomate" || key == "repolho")
        return "img/fazenda/ref/" + key + ".png";
    if (const json* good = jsonFind(dataObject("goods"), key)) {
        const std::string icon = jsonStr(*good, "icon");
        // An icon that is empty or fails the check is not an error; control drops through to the
        // picture built from the key.
        if (!icon.empty() && isIconText(icon)) return iconPath(icon);
    }
    // The key may itself come from a reply, so it is checked before it becomes a file name. Keys
    // that fail share one fixed picture, which keeps an image in every slot.
    return isCode(key) ? "img/fazenda/prod/" + key + ".png" : "img/fazenda/prod/ovo.png";
}

// Zero stands for "no bag item": it is the result for an unknown good and for one without an
// "item" field. The store tab shows its bag button only for a nonzero value.
int Fazenda::goodsToBag(const std::string& key) const {
    const json* good = jsonFind(dataObject("goods"), key);
    return good ? jsonIntField(*good, "item", 0) : 0;
}

int Fazenda::penCapacity() const {
    // Summed wide and held to an int: pens of the largest capacity a reply
    // can give must not overflow the total, and none holds less than nothing.
    std::int64_t total = 0;
    // A pen with no kind in "t" adds nothing, and one without "cap" counts as 2, the same default
    // the pen cards use. Capacities 3, missing and -1 give 3 + 2 + 0 = 5.
    for (const json& pen : dataArray("pens"))
        if (!jsonStr(pen, "t").empty()) total += std::max(jsonIntField(pen, "cap", 2), 0);
    return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

// Builds the path from the "res" code of the animal's definition. A missing definition leaves the
// code empty, which isCode refuses, so it ends at the same fallback picture as a malformed code.
// Slashes and dots are not accepted here, unlike in goodsIcon.
std::string Fazenda::animalImage(const std::string& key) const {
    const json* def = jsonFind(dataObject("animalDefs"), key);
    const std::string res = def ? jsonStr(*def, "res") : std::string();
    // The code goes into a path and a decorator.
    return isCode(res) ? "/npc-motions/" + res + "/idle/1/0.png?v=npc-hd-v35" : "img/fazenda/prod/ovo.png";
}

std::vector<std::string> Fazenda::storeKeys() const {
    std::vector<std::string> keys;
    // The begin and end iterators come from two separate calls, so dataObject has to return a
    // reference to the same object both times. Returning a copy would make the comparison
    // meaningless.
    for (auto it = dataObject("store").begin(); it != dataObject("store").end(); ++it)
        if (jsonAsDouble(it.value()) > 0) keys.push_back(it.key());
    return keys;  // nlohmann orders object keys bytewise already
}

// Returns the lowest and highest price for one unit. The fair reply's own range wins when it is an
// array of exactly two entries; otherwise the range is derived from the good's sale price.
std::pair<int, int> Fazenda::fairPriceRange(const std::string& key) const {
    if (const json* range = jsonFind(fair, "range"); range && range->is_object())
        if (const json* r = jsonFind(*range, key); r && r->is_array() && r->size() == 2)
            return {jsonAsInt((*r)[0]), jsonAsInt((*r)[1])};
    const json* good = jsonFind(dataObject("goods"), key);
    // A good that is listed without a sale price counts as 0, an unknown one as 1. Both end up at
    // 1 to 10 through the lower limits below, while a sale price of 5 gives 5 to 50.
    const int s = good ? jsonIntField(*good, "sell", 0) : 1;
    return {std::max(s, 1), std::max(10 * s, 10)};
}

// Chooses the good for the new-listing form and resets price and quantity to defaults for it. The
// selector is either "prev" or "next", stepping through the held goods in key order, or a key
// taken as it stands. With an empty store the choice is cleared and the old price and quantity
// stay.
void Fazenda::pickFairItem(const std::string& selector) {
    const std::vector<std::string> keys = storeKeys();
    if (keys.empty()) {
        fairItem.clear();
        return;
    }
    if (selector == "prev" || selector == "next") {
        const int k = static_cast<int>(keys.size());
        const auto at = std::find(keys.begin(), keys.end(), fairItem);
        // A current item that is no longer held counts as position 0, so "next" then moves to the
        // second key and "prev" to the last.
        const int p = at == keys.end() ? 0 : static_cast<int>(at - keys.begin());
        // Adding k before the remainder keeps the sum from going negative, since % keeps the sign
        // in C++. With 4 keys at position 0, "prev" gives (4 + 0 - 1) % 4 = 3, the last key;
        // "next" from 3 gives 8 % 4 = 0.
        fairItem = keys[static_cast<std::size_t>((k + p + (selector == "prev" ? -1 : 1)) % k)];
    } else {
        fairItem = selector;
    }
    const auto [lo, hi] = fairPriceRange(fairItem);
    const json* good = jsonFind(dataObject("goods"), fairItem);
    // The suggested price is twice the sale price, then held to the range. A sale price of 5
    // suggests 10, within the derived 5 to 50.
    const int d = 2 * (good ? jsonIntField(*good, "sell", 0) : 1);
    fairPrice = d > hi ? hi : d < lo ? lo : d;
    // Suggests up to ten units. It can be 0 when the chosen key is not held, so mineTab raises it
    // to at least 1 before showing it.
    fairQty = std::min(storeCount(fairItem), 10);
}

// The extra classes are joined straight onto "btn hit", so cls must be empty or start with a
// space, as in " gray". Only the id is escaped; act and label are inserted as markup, and the
// callers here build them from fixed text and formatted numbers.
std::string Fazenda::coinButton(const std::string& cls, const std::string& act, const std::string& id, float x, float y,
                                float w, const std::string& label) const {
    // The id comes from the service's documents: escaped, so a key cannot leave the attribute.
    return "<button class=\"btn hit" + cls + "\" data-act=\"" + act + "\" data-id=\"" + escRml(id) +
           "\" style=\"left:" + fmtFloat2(x) + "dp; top:" + fmtFloat2(y) + "dp; width:" + fmtFloat2(w) +
           "dp;\"><div class=\"cn\"></div>" + label + "</button>";
}

// Each tab is 176dp wide and starts 182dp after the one before, leaving a 6dp gap. Three tabs
// start at 0, 182 and 364 and end at 540, inside the 552dp the bodies use. The tab matching the
// open one is marked "on".
std::string Fazenda::tabStrip(const std::vector<std::pair<std::string, std::string>>& tabs) const {
    std::string out;
    float x = 0;
    for (const auto& [key, label] : tabs) {
        out += "<button class=\"ttab hit" + std::string(key == tab ? " on" : "") + "\" data-act=\"go\" data-id=\"" +
               escRml(key) + "\" style=\"left:" + fmtFloat2(x) + "dp; width:176dp;\">" + escRml(label) + "</button>";
        x += 182;
    }
    return out;
}

namespace {

// What a tab builder hands to renderWindow. The subtitle is set as plain text and must not be
// escaped, while strip and body are set as markup, so text from replies has to be escaped when
// they are built. An empty strip makes the window give its room to the body.
struct TabView {
    std::string subtitle, strip, body;
};

// The seed shop: tier tabs, then one card per crop of the chosen tier.
TabView seedShop(const Fazenda& f) {
    TabView v;
    v.subtitle = f.targetPlot < 0 ? "Compre sementes e toque em Plantar; depois toque nos canteiros vazios."
                                  : "Escolha a semente para este canteiro (sem semente, compra 1 e planta).";
    const int level = jsonIntField(f.data, "level", 1);
    const double coins = jsonNumOr(f.data, "coins", 0);
    const json& tiers = f.dataArray("seedTiers");
    // The tiers share the 552dp width equally, each button 4dp narrower than its share: three
    // tiers get 184dp steps and 180dp buttons. The lower limit of 1 avoids dividing by zero when
    // no tiers have arrived.
    const float w = 552.0f / static_cast<float>(std::max<std::size_t>(tiers.size(), 1));
    // seedTier is text, and atoi turns anything that isn't a number into 0, so an empty choice
    // opens the first tier. The value is compared with the tier's position in the array, not with
    // its level.
    const int t = std::atoi(f.seedTier.c_str());
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const double lv = jsonNumOr(tiers[i], "lv", 0);
        const bool locked = level < lv;
        const int index = static_cast<int>(i);
        // The chosen tier keeps its "on" look even when locked; the level hint still appears in
        // its label. A locked tier keeps its action, so its crops can be looked at ahead of time.
        v.strip += "<button class=\"ttab hit" + std::string(index == t ? " on" : locked ? " off" : "") +
                   "\" data-act=\"sub\" data-id=\"" + std::to_string(i) + "\" style=\"left:" +
                   fmtFloat2(static_cast<float>(i) * w) + "dp; width:" + fmtFloat2(w - 4) + "dp; font-size:11dp;\">" +
                   escRml(jsonStr(tiers[i], "name")) + (locked ? " (Nv " + fmtNumber(lv) + ")" : "") + "</button>";
    }
    std::vector<std::pair<long long, std::string>> crops;
    const json& cropDefs = f.dataObject("crops");
    // Keeps the crops of the chosen tier and leaves out those marked "fest". Pairing growing
    // minutes with the key sorts the quickest first and settles equal times by key, so cards hold
    // their order between redraws.
    for (auto it = cropDefs.begin(); it != cropDefs.end(); ++it)
        if (jsonIntField(it.value(), "tier", 0) == t && !jsonIsSet(it.value(), "fest"))
            crops.emplace_back(jsonInt64(it.value(), "min", 0, kJsonLoose), it.key());
    std::sort(crops.begin(), crops.end());
    int n = 0;
    for (const auto& [minutes, key] : crops) {
        (void)minutes;
        // Indexing a const json object with an absent key is undefined in nlohmann. It holds here
        // because the keys were gathered from this same object just above.
        const json& crop = cropDefs[key];
        const double lv = jsonNumOr(crop, "lv", 0);
        const bool locked = level < lv;
        const int owned = f.seedCount(key);
        std::string& b = v.body;
        // Locked wins over selected, so a chosen seed above the player's level is still drawn as
        // off. Cards run three to a row: card 4 lands in column 1, row 1, at left 187dp and top
        // 272dp.
        b += "<div class=\"it card" + std::string(locked ? " off" : key == f.seedSel ? " sel" : "") +
             "\" style=\"left:" + fmtFloat2(static_cast<float>(n % 3) * 187) + "dp; top:" +
             fmtFloat2(static_cast<float>(n / 3) * 272) + "dp;\">";
        b += "<div class=\"slot\"><img src=\"" + escRml(f.goodsIcon(key)) + "\"/></div>";
        if (owned != 0) b += "<div class=\"own\">x" + std::to_string(owned) + "</div>";
        b += "<div class=\"nm\">" + escRml(jsonStr(crop, "name")) + "</div>";
        // Growing time is given in minutes, and the formatter wants seconds.
        b += "<div class=\"d1\">Cresce em " + fmtFarmDuration(jsonNumOr(crop, "min", 0) * 60) + "</div>";
        b += "<div class=\"d2\">Colhe " + fmtNumber(jsonNumOr(crop, "yield", 0)) + " • +" +
             fmtNumber(jsonNumOr(crop, "xp", 0)) + " XP</div>";
        if (locked) {
            b += "<div class=\"d3\" style=\"color:#ff9c7c;\">Libera no nível " + fmtNumber(lv) + "</div>";
        } else {
            const double seed = jsonNumOr(crop, "seed", 0);
            b += "<div class=\"d3\">Semente: " + fmtThousands(seed) + " moedas</div>";
            // Grey is only a look: the button keeps its action when the coins fall short. The
            // button for ten compares ten times the price, so with 50 coins and a seed at 10 the
            // single purchase is lit and the other grey.
            b += f.coinButton(seed > coins ? " gray" : "", "buySeed", key, 8, 166, 162,
                              "Comprar 1  •  " + fmtThousands(seed));
            b += f.coinButton(seed * 10 > coins ? " gray" : "", "buySeed10", key, 8, 198, 162,
                              "Comprar 10  •  " + fmtThousands(seed * 10));
            // The button is written out for every unlocked crop and hidden by its display style.
            // It shows when seeds are owned, or when a plot is already targeted, since that case
            // can buy the missing seed.
            b += "<button class=\"btn gold hit\" data-act=\"seed\" data-id=\"" + escRml(key) +
                 "\" style=\"left:8dp; top:232dp; width:162dp; display:" +
                 std::string(owned != 0 || f.targetPlot >= 0 ? "block" : "none") + ";\">Plantar</button>";
        }
        b += "</div>";
        ++n;
    }
    return v;
}

// The pens: one card per pen kind, to build it, stock it or enlarge it.
TabView pensTab(const Fazenda& f) {
    TabView v;
    const json& animals = f.dataArray("animals");
    v.subtitle = "Construa um cercado para cada mascote. Eles comem a colheita do Armazém e produzem. Mascotes: " +
                 std::to_string(animals.size()) + "/" + std::to_string(f.penCapacity()) + ".";
    const int level = jsonIntField(f.data, "level", 1);
    const double coins = jsonNumOr(f.data, "coins", 0);
    const int maxCap = jsonIntField(f.data, "penCapMax", 4);
    const json& defs = f.dataObject("penDefs");
    const json& pens = f.dataArray("pens");
    std::vector<std::pair<int, std::string>> kinds;
    // Sorting pairs of unlock level and key puts the earliest pens first, with the key settling
    // ties.
    for (auto it = defs.begin(); it != defs.end(); ++it) kinds.emplace_back(jsonIntField(it.value(), "lv", 0), it.key());
    std::sort(kinds.begin(), kinds.end());
    // A stand-alone empty object that outlives the loop, so the reference below always has
    // something to bind to. Pens whose animal has no definition then read defaults instead of
    // needing checks at each field.
    static const json kNone = json::object();
    int j = 0;
    for (const auto& [lv, key] : kinds) {
        const json& def = defs[key];
        const std::string animal = jsonStr(def, "animal");
        const json* found = jsonFind(f.dataObject("animalDefs"), animal);
        const json& a = found && found->is_object() ? *found : kNone;
        // Finds the first pen of this kind; -1 means it hasn't been built. The position in the
        // pens array also serves as the pen's identity: animals refer to it in "pen", and the
        // purchase buttons send it, so the array must not be reordered or filtered before this
        // point.
        int idx = -1;
        for (std::size_t i = 0; i < pens.size() && idx < 0; ++i)
            if (jsonStr(pens[i], "t") == key) idx = static_cast<int>(i);
        const bool locked = jsonNumOr(def, "lv", 0) > level;
        std::string& b = v.body;
        b += "<div class=\"pen card" + std::string(locked ? " off" : "") + "\" style=\"left:" +
             fmtFloat2(static_cast<float>(j % 2) * 280) + "dp; top:" + fmtFloat2(static_cast<float>(j / 2) * 90) +
             "dp;\">";
        b += "<div class=\"slot\" style=\"left:6dp; top:6dp; width:64dp; height:70dp; overflow:hidden;\"><div "
             "style=\"left:-24dp; top:-30dp; width:112dp; height:112dp; decorator: image(" +
             escRml(f.animalImage(animal)) + " contain center);\"></div></div>";
        b += "<div class=\"nm\">" + escRml(jsonStr(def, "name")) + "</div>";
        const std::string food = escRml(f.goodsName(jsonStr(a, "food"))), prod = escRml(f.goodsName(jsonStr(a, "prod")));
        if (idx < 0) {
            b += "<div class=\"d1\">Para " + escRml(jsonStr(a, "name")) + " • come " + food + "</div>";
            b += "<div class=\"d2\">Produz " + prod + "</div>";
            const double price = jsonNumOr(def, "price", 0);
            if (locked)
                b += "<div class=\"d2\" style=\"top:56dp; color:#ff9c7c; font-weight:bold;\">Libera no nível " +
                     fmtNumber(jsonNumOr(def, "lv", 0)) + "</div>";
            else
                b += f.coinButton(coins < price ? " gray" : " gold", "buyPen", key, 78, 54, 186,
                                  "Construir cercado  •  " + fmtThousands(price));
        } else {
            const int cap = jsonIntField(pens[idx], "cap", 2);
            int k = 0;
            // Occupancy is counted from the animals rather than read from the pen. An animal
            // without a "pen" field reads as -1 and matches nothing, since idx is at least 0 here.
            for (const json& an : animals) k += jsonIntField(an, "pen", -1) == idx ? 1 : 0;
            b += "<div class=\"d1\">" + escRml(jsonStr(a, "name")) + ": " + std::to_string(k) + "/" +
                 std::to_string(cap) + " vagas</div>";
            b += "<div class=\"d2\">Come " + fmtNumber(jsonNumOr(a, "eat", 0)) + "x " + food + " • " + prod + " x" +
                 fmtNumber(jsonNumOr(a, "yield", 0)) + "</div>";
            // Two buttons share the row when there is both a free place and room to enlarge: 92dp
            // each, at 78 and 172, with 2dp between. A button on its own takes the full 186dp.
            const float w = cap < maxCap && k < cap ? 92.0f : 186.0f;
            const std::string id = std::to_string(idx);
            if (k < cap) {
                const double price = jsonNumOr(a, "price", 0);
                b += "<button class=\"btn hit" + std::string(coins < price ? " gray" : " gold") +
                     "\" data-act=\"buyAnimal\" data-id=\"" + id + "\" style=\"left:78dp; top:54dp; width:" +
                     fmtFloat2(w) + "dp; font-size:11dp;\">Comprar • " + fmtThousands(price) + "</button>";
            }
            if (cap < maxCap) {
                // Each further place costs more: the pen's price times its current capacity less
                // one. A pen priced 500 asks 500 to go from 2 places to 3, and 1000 to go from 3
                // to 4.
                const double u = jsonNumOr(def, "price", 0) * (cap - 1);
                b += "<button class=\"btn hit" + std::string(coins < u ? " gray" : " blue") +
                     "\" data-act=\"upgradePen\" data-id=\"" + id + "\" style=\"left:" + (k < cap ? "172" : "78") +
                     "dp; top:54dp; width:" + fmtFloat2(w) + "dp; font-size:11dp;\">+1 vaga • " + fmtThousands(u) +
                     "</button>";
            } else if (k >= cap) {
                b += "<div class=\"d2\" style=\"top:60dp; color:#9fe07a; font-weight:bold;\">Cercado completo!</div>";
            }
        }
        b += "</div>";
        ++j;
    }
    return v;
}

// The store: one row per good held, with its sale and bag buttons.
TabView storeTab(const Fazenda& f) {
    TabView v;
    v.subtitle = "Venda por Moedas da Roça ou mande para a Bolsa (os itens do jogo servem na Produção/cozinha).";
    const json& store = f.dataObject("store");
    int i = 0;
    for (auto it = store.begin(); it != store.end(); ++it) {
        if (!it.value().is_number()) continue;
        // Fractions are cut before the test, so 2.9 shows as 2 and 0.9 gets no row. The negated
        // comparison skips NaN as well.
        const double count = std::trunc(jsonAsDouble(it.value()));
        if (!(count >= 1)) continue;
        const std::string& key = it.key();
        const json* good = jsonFind(f.dataObject("goods"), key);
        const double price = good ? jsonNumOr(*good, "sell", 0) : 0;
        const bool bag = f.goodsToBag(key) != 0;
        const std::string id = escRml(key);
        std::string& b = v.body;
        b += "<div class=\"ln card\" style=\"left:0; top:" + fmtFloat2(static_cast<float>(i) * 51) + "dp;\">";
        b += "<div class=\"slot\"><img src=\"" + escRml(f.goodsIcon(key)) + "\"/></div>";
        b += "<div class=\"a\">" + escRml(f.goodsName(key)) + "  x" + fmtThousands(count) + "</div>";
        b += "<div class=\"b\">Vende por " + fmtNumber(price) + " cada" + (bag ? " • pode ir para a Bolsa" : "") +
             "</div>";
        b += "<button class=\"btn hit\" data-act=\"sell10\" data-id=\"" + id +
             "\" style=\"left:252dp; top:10dp; width:72dp;\">Vender 10</button>";
        b += "<button class=\"btn gold hit\" data-act=\"sell\" data-id=\"" + id +
             "\" style=\"left:328dp; top:10dp; width:82dp;\">Vender tudo</button>";
        b += "<button class=\"btn hit\" data-act=\"sellFeira\" data-id=\"" + id +
             "\" style=\"left:414dp; top:10dp; width:58dp; color:#ffd27a;\">Feira</button>";
        if (bag)
            b += "<button class=\"btn blue hit\" data-act=\"toBag\" data-id=\"" + id +
                 "\" style=\"left:476dp; top:10dp; width:72dp;\">Bolsa</button>";
        b += "</div>";
        // Counts drawn rows, not entries, so skipped ones leave no gap in the 51dp spacing. If it
        // is still 0 after the loop, the empty-store message is shown instead.
        ++i;
    }
    if (i == 0)
        v.body = "<div class=\"lg\" style=\"top:40dp; text-align:center;\">O Armazém está vazio. Colha a plantação e os "
                 "mascotes!</div>";
    return v;
}

// The orders: one card per customer slot, with what it asks against what is held.
TabView ordersTab(const Fazenda& f) {
    TabView v;
    v.subtitle = "Entregue as encomendas e ganhe Moedas da Roça, XP da roça e Prata.";
    const json& orders = f.dataArray("orders");
    for (std::size_t j = 0; j < orders.size(); ++j) {
        const json& order = orders[j];
        std::string& b = v.body;
        b += "<div class=\"ord card\" style=\"left:" + fmtFloat2(static_cast<float>(j) * 188) + "dp; top:0;\">";
        const json* items = jsonFind(order, "items");
        // An order without "items" is a slot waiting for its next customer. "at" is in seconds and
        // the server clock in milliseconds, so they are matched before subtracting; a time already
        // past shows as "0s". This branch closes the card itself because continue skips the
        // closing tag below.
        if (!items) {
            b += "<div class=\"who\">Aguardando</div>";
            b += "<div class=\"rw\" style=\"top:110dp; text-align:center; white-space:normal; height:40dp;\">Um novo "
                 "cliente chega em " +
                 fmtFarmDuration((jsonNumOr(order, "at", 0) * 1000 - f.serverNowMs()) / 1000) + "</div></div>";
            continue;
        }
        b += "<div class=\"who\">" + escRml(jsonStr(order, "who")) + "</div>";
        bool ready = true;
        if (items->is_array())
            for (std::size_t i = 0; i < items->size(); ++i) {
                const json& item = (*items)[i];
                const std::string k = jsonStr(item, "k");
                const int n = jsonIntField(item, "n", 0), have = f.storeCount(k);
                // One short item is enough to clear the flag, and later items can't set it again.
                // The loop still runs to the end, so each item gets its line with its own colour.
                ready = ready && have >= n;
                b += "<div class=\"ri\" style=\"top:" + fmtFloat2(static_cast<float>(i) * 42 + 30) +
                     "dp;\"><div class=\"slot\"><img src=\"" + escRml(f.goodsIcon(k)) + "\"/></div><span>" +
                     escRml(f.goodsName(k)) + "<br/><span style=\"left:0; top:14dp; width:110dp; color:" +
                     (have < n ? "#e88a70" : "#8fd46a") + ";\">" + std::to_string(have) + " / " + std::to_string(n) +
                     "</span></span></div>";
            }
        b += "<div class=\"rw\" style=\"top:150dp; font-weight:bold; color:#ffe28a;\">Recompensa:</div>";
        b += "<div class=\"rw\" style=\"top:166dp;\">" + fmtThousands(jsonNumOr(order, "coins", 0)) +
             " Moedas da Roça</div>";
        b += "<div class=\"rw\" style=\"top:181dp;\">" + fmtThousands(jsonNumOr(order, "xp", 0)) + " XP da roça</div>";
        b += "<div class=\"rw\" style=\"top:196dp;\">" + fmtThousands(jsonNumOr(order, "prata", 0)) + " Prata</div>";
        // The order's position in the array is what both buttons send. An order that isn't ready
        // only greys the delivery button; its action stays.
        b += "<button class=\"btn hit" + std::string(ready ? " gold" : " gray") + "\" data-act=\"deliver\" data-id=\"" +
             std::to_string(j) + "\" style=\"left:18dp; top:212dp; width:140dp;\">Entregar</button>";
        b += "<button class=\"btn red hit\" data-act=\"skipOrder\" data-id=\"" + std::to_string(j) +
             "\" style=\"left:18dp; top:242dp; width:140dp; height:22dp; line-height:21dp; font-size:11dp;\">Trocar "
             "pedido</button>";
        b += "</div>";
    }
    return v;
}

// The fair's highlights are a dark gold and its labels brown: the light
// tones would vanish on the farm's cream cards.
#define kFairGold "#8a5a08"
// These are macros rather than constants so that they join the neighbouring string literals at
// compile time; a const char* could not be written between them. They are undefined after
// stepperRow, their last user.
#define kFairLabel "#4a3018"

// The fair: four listings of other players a page, each with its buy button.
TabView feiraTab(Fazenda& f) {
    TabView v;
    v.subtitle = "Compre colheitas de outros jogadores com Moedas da Roça.";
    const json& list = f.fairArray("list");
    // The cap keeps the later n + 3 and page arithmetic within an int whatever the list's length.
    const int n = static_cast<int>(std::min<std::size_t>(list.size(), 1u << 30));
    const int pages = std::max(1, (n + 3) / 4);
    // Pulls the page back into range when the list has shrunk or a step went too far. Nine
    // listings make three pages, so page 5 becomes 2, counting from 0; an empty list gives page 0.
    f.fairPage = std::max(0, std::min(f.fairPage, std::max((n + 3) / 4 - 1, 0)));
    std::string& b = v.body;
    if (n == 0)
        b += "<div class=\"t2\" style=\"left:0; top:90dp; width:552dp; text-align:center;\">A Feira está vazia "
             "agora.</div><div class=\"t3\" style=\"left:0; top:112dp; width:552dp; text-align:center;\">Seja o "
             "primeiro: anuncie seus itens em Meus anúncios!</div>";
    const double coins = jsonNumOr(f.data, "coins", 0);
    for (int i = 0; i < 4 && f.fairPage * 4 + i < n; ++i) {
        const json& e = list[static_cast<std::size_t>(f.fairPage * 4 + i)];
        const std::string k = jsonStr(e, "k");
        const double q = jsonNumOr(e, "qty", 0), p = jsonNumOr(e, "price", 0);
        b += "<div class=\"ln card\" style=\"left:0; top:" + fmtFloat2(static_cast<float>(i) * 51) + "dp;\">";
        b += "<div class=\"slot\"><img src=\"" + escRml(f.goodsIcon(k)) + "\"/></div>";
        b += "<div class=\"a\">" + escRml(f.goodsName(k)) + "  x" + fmtThousands(q) + "</div>";
        b += "<div class=\"b\">de " + escRml(jsonStr(e, "seller")) + " • sai em " +
             fmtFarmDuration(jsonNumOr(e, "left", 0)) + "</div>";
        b += "<div class=\"t2\" style=\"left:262dp; top:4dp; width:170dp; color:" kFairGold "; font-weight:bold;\">" +
             fmtThousands(p) + " moedas cada</div>";
        b += "<div class=\"t3\" style=\"left:262dp; top:23dp; width:170dp;\">Total: " + fmtThousands(p * q) +
             " moedas</div>";
        // Affordability is judged on the whole listing, price times quantity. The button sends the
        // listing's id rather than its position, so it doesn't depend on the page shown.
        b += "<button class=\"btn hit" + std::string(coins < p * q ? " gray" : " gold") +
             "\" data-act=\"fBuy\" data-id=\"" + std::to_string(jsonId(e, "id")) +
             "\" style=\"left:440dp; top:10dp; width:104dp;\">Comprar</button></div>";
    }
    if (pages > 1) {
        b += "<button class=\"btn hit" + std::string(f.fairPage < 1 ? " gray" : "") +
             "\" data-act=\"fPage\" data-id=\"prev\" style=\"left:186dp; top:212dp; width:40dp;\">&lt;</button>";
        b += "<div class=\"t2\" style=\"left:226dp; top:216dp; width:100dp; text-align:center;\">Página " +
             std::to_string(f.fairPage + 1) + "/" + std::to_string(pages) + "</div>";
        b += "<button class=\"btn hit" + std::string(f.fairPage + 1 < pages ? "" : " gray") +
             "\" data-act=\"fPage\" data-id=\"next\" style=\"left:326dp; top:212dp; width:40dp;\">&gt;</button>";
    }
    b += "<div class=\"t3\" style=\"left:0; top:248dp; width:552dp; text-align:center;\">O vendedor paga " +
         fmtNumber(jsonNumOr(f.fair, "tax", 5)) + "% de taxa. Cada anúncio fica " +
         fmtNumber(jsonNumOr(f.fair, "hours", 48)) + "h na Feira e depois volta para o Armazém.</div>";
    return v;
}

// Expects a <= b. The upper limit is tested first, so any v above b gives b.
int clampInt(int v, int a, int b) { return v > b ? b : v < a ? a : v; }

// The player's own listings beside the form of a new listing.
TabView mineTab(Fazenda& f) {
    TabView v;
    v.subtitle = "Anuncie itens do Armazém para outros jogadores comprarem.";
    const json& mine = f.fairArray("mine");
    const double max = jsonNumOr(f.fair, "max", 6), tax = jsonNumOr(f.fair, "tax", 5);
    std::string& b = v.body;
    b += "<div class=\"h1\" style=\"left:2dp; top:0; width:266dp;\">Meus anúncios (" + std::to_string(mine.size()) +
         "/" + fmtNumber(max) + ")</div>";
    if (mine.empty())
        b += "<div class=\"t3\" style=\"left:2dp; top:30dp; width:266dp; white-space:normal; height:40dp;\">Nada à "
             "venda ainda. Monte um anúncio ao lado.</div>";
    // Six rows are the most that fit: the last starts at 5 * 41 + 24 = 229dp and ends at 266dp.
    // The heading still counts all listings, including those not drawn.
    for (std::size_t i = 0; i < mine.size() && i < 6; ++i) {
        const json& e = mine[i];
        const std::string k = jsonStr(e, "k");
        const double left = jsonNumOr(e, "left", 0);
        b += "<div class=\"card\" style=\"left:0; top:" + fmtFloat2(static_cast<float>(i) * 41 + 24) +
             "dp; width:268dp; height:37dp;\">";
        b += "<div class=\"slot\" style=\"left:3dp; top:2dp; width:32dp; height:32dp;\"><img src=\"" +
             escRml(f.goodsIcon(k)) + "\" style=\"left:3dp; top:3dp; width:25dp; height:25dp;\"/></div>";
        b += "<div class=\"t2\" style=\"left:42dp; top:1dp; width:150dp; font-weight:bold; color:" kFairGold ";\">" +
             escRml(f.goodsName(k)) + " x" + fmtThousands(jsonNumOr(e, "qty", 0)) + "</div>";
        b += "<div class=\"t3\" style=\"left:42dp; top:19dp; width:150dp;\">" + fmtThousands(jsonNumOr(e, "price", 0)) +
             " cada • " + (left > 0 ? "sai em " + fmtFarmDuration(left) : std::string("venceu")) + "</div>";
        b += "<button class=\"btn red hit\" data-act=\"fCancel\" data-id=\"" + std::to_string(jsonId(e, "id")) +
             "\" style=\"left:192dp; top:6dp; width:70dp; height:24dp; line-height:23dp; "
             "font-size:10.5dp;\">Cancelar</button></div>";
    }
    if (!f.fairItem.empty() && f.storeCount(f.fairItem) < 1) f.fairItem.clear();
    if (f.fairItem.empty()) {
        // Offers the first held good in key order, and pickFairItem sets its default price and
        // quantity. If nothing is held, fairItem stays empty and the form below is replaced by a
        // note.
        const std::vector<std::string> keys = f.storeKeys();
        if (!keys.empty()) f.pickFairItem(keys.front());
    }
    b += "<div class=\"card\" style=\"left:280dp; top:0; width:272dp; height:268dp;\">";
    b += "<div class=\"h1\" style=\"left:0; top:6dp; width:272dp; text-align:center;\">Novo anúncio</div>";
    if (f.fairItem.empty()) {
        b += "<div class=\"t3\" style=\"left:10dp; top:110dp; width:252dp; text-align:center;\">O Armazém está "
             "vazio.</div></div>";
        return v;
    }
    const auto [lo, hi] = f.fairPriceRange(f.fairItem);
    const int have = f.storeCount(f.fairItem);
    // Stock may have dropped since the quantity was chosen, so it is held to what is there now.
    // The inner max keeps the upper limit from falling below the lower one.
    f.fairQty = clampInt(f.fairQty, 1, std::max(have, 1));
    f.fairPrice = clampInt(f.fairPrice, lo, hi);
    // Multiplied as double, because price times quantity could exceed an int.
    const double gross = static_cast<double>(f.fairPrice) * f.fairQty;
    // The fee is rounded down, in the seller's favour: 3 units at 15 make 45, 5% of that is 2.25,
    // so the fee is 2 and the form promises 43.
    const double fee = std::floor(tax * gross / 100);
    b += "<button class=\"btn hit\" data-act=\"fPick\" data-id=\"prev\" style=\"left:62dp; top:44dp; "
         "width:32dp;\">&lt;</button>";
    b += "<div class=\"slot\" style=\"left:110dp; top:30dp;\"><img src=\"" + escRml(f.goodsIcon(f.fairItem)) +
         "\"/></div>";
    b += "<button class=\"btn hit\" data-act=\"fPick\" data-id=\"next\" style=\"left:178dp; top:44dp; "
         "width:32dp;\">&gt;</button>";
    b += "<div class=\"t2\" style=\"left:10dp; top:86dp; width:252dp; text-align:center; font-weight:bold; "
         "color:" kFairGold ";\">" +
         escRml(f.goodsName(f.fairItem)) + "</div>";
    b += "<div class=\"t3\" style=\"left:10dp; top:104dp; width:252dp; text-align:center;\">Você tem " +
         fmtThousands(have) + " no Armazém</div>";
    b += f.stepperRow("fQty", "Quantidade", 128, f.fairQty);
    b += f.stepperRow("fPrice", "Preço cada", 160, f.fairPrice);
    b += "<div class=\"t3\" style=\"left:10dp; top:192dp; width:252dp; text-align:center;\">Preço permitido: " +
         fmtThousands(lo) + " a " + fmtThousands(hi) + " moedas cada</div>";
    b += "<div class=\"t2\" style=\"left:10dp; top:209dp; width:252dp; text-align:center; color:" kFairGold "; "
         "font-weight:bold;\">Você recebe " +
         fmtThousands(gross - fee) + " moedas (taxa " + fmtNumber(tax) + "%)</div>";
    const bool full = max <= static_cast<double>(mine.size());
    b += "<button class=\"btn hit" + std::string(full ? " gray" : " gold") +
         "\" data-act=\"fList\" style=\"left:10dp; top:236dp; width:252dp;\">" +
         (full ? "Limite de anúncios" : "Anunciar na Feira") + "</button></div>";
    return v;
}

}  // namespace

// Draws a label, four step buttons and the value between them. act tells which value is being
// changed, and each step's text is both the button's caption and the data-id it sends, so
// rewording a caption changes what is sent. The buttons leave 146 to 198dp free for the 48dp value
// at 148.
std::string Fazenda::stepperRow(const std::string& act, const std::string& label, float y, int value) const {
    static const struct {
        const char* id;
        float left, width;
    } kSteps[] = {{"-10", 84, 32}, {"-1", 118, 28}, {"+1", 198, 28}, {"+10", 228, 34}};
    std::string r = "<div class=\"t3\" style=\"left:10.00dp; top:" + fmtFloat2(y + 5) +
                    "dp; width:74.00dp; color:" kFairLabel ";\">" + escRml(label) + "</div>";
    for (const auto& s : kSteps)
        r += "<button class=\"btn hit\" data-act=\"" + act + "\" data-id=\"" + s.id + "\" style=\"left:" +
             fmtFloat2(s.left) + "dp; top:" + fmtFloat2(y) + "dp; width:" + fmtFloat2(s.width) +
             "dp; font-size:10.50dp;\">" + s.id + "</button>";
    r += "<div class=\"qty\" style=\"left:148.00dp; top:" + fmtFloat2(y) + "dp; width:48.00dp;\">" +
         fmtThousands(value) + "</div>";
    return r;
}

#undef kFairGold
#undef kFairLabel

// Draws the open tab into the shared frame. An empty tab hides the window and stops there, leaving
// its old contents in place. Feira and mine may change the farm's fair fields as they are built,
// so calling this is not purely a redraw.
void Fazenda::renderWindow() {
    Rml::ElementDocument* doc = document;
    setPropertyById(doc, "pop", "display", tab.empty() ? "none" : "block");
    if (tab.empty()) return;
    TabView v;
    if (tab == "plant") v = seedShop(*this);
    else if (tab == "animals") v = pensTab(*this);
    else if (tab == "store") v = storeTab(*this);
    else if (tab == "orders") v = ordersTab(*this);
    else if (tab == "feira") v = feiraTab(*this);
    else if (tab == "mine") v = mineTab(*this);
    else if (tab == "anel") std::tie(v.subtitle, v.body) = ringView();
    else if (tab == "log") std::tie(v.subtitle, v.body) = historyView();
    // Related tabs share a strip of links, added after the builder has run. The seed shop fills
    // its own strip and is in neither group, so its tier tabs are left alone.
    if (tab == "store" || tab == "feira" || tab == "mine")
        v.strip += tabStrip({{"store", "Armazém"},
                             {"feira", "Feira"},
                             {"mine", "Meus anúncios (" + std::to_string(fairArray("mine").size()) + ")"}});
    else if (tab == "orders" || tab == "anel")
        v.strip += tabStrip({{"orders", "Pedidos"}, {"anel", "Anel do Fazendeiro"}});
    // Must list the same keys as the chain above. A tab added there but not here would get its
    // body but no background picture.
    static const char* const kTabs[] = {"plant", "animals", "store", "orders", "feira", "mine", "anel", "log"};
    const bool known = std::find_if(std::begin(kTabs), std::end(kTabs), [&](const char* k) { return tab == k; }) !=
                       std::end(kTabs);
    // Only the fixed tab keys name a picture: a key from elsewhere never makes a path.
    const std::string picture = tab == "mine" ? "feira" : known ? tab : std::string();
    setRmlById(doc, "pop-bg",
               picture.empty() ? std::string()
                               : "<img src=\"img/fazenda/janela/" + picture +
                                     ".png\" style=\"left:0dp; top:0dp; width:580dp; height:372dp;\"/>");
    setTextById(doc, "pop-sub", v.subtitle);
    setRmlById(doc, "pop-tabs", v.strip);
    const bool strip = !v.strip.empty();
    setPropertyById(doc, "pop-line", "display", strip ? "block" : "none");
    // Both layouts end at the same bottom edge: 84 + 272 and 54 + 302 are each 356dp. Changing one
    // pair alone would shift that edge when switching tabs.
    setPropertyById(doc, "pop-body", "top", strip ? "84dp" : "54dp");
    setPropertyById(doc, "pop-body", "height", strip ? "272dp" : "302dp");
    setRmlById(doc, "pop-body", v.body);
}

}  // namespace qz
