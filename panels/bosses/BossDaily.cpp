// The daily boss bestiary: its data and counters, filters, calls and
// actions, the rebuild of the page and the per-frame hover, tooltip and
// figure updates.
#include "panels/bosses/BossDaily.h"

#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelSort.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace qz {

using json = nlohmann::json;

// A row's index is also the id its click area sends and the value kept in `filter`, so the order
// here must match the row tests in filterIndices(). The ranges of rows 0 and 1 are placeholders
// that no test reads.
const BossFilterRow bossFilterRows[kBossFilterRows] = {
    {"Recompensa do desafio", 0, 0}, {"Bosses Avançados", 0, 0},  {"Lv0 ~ Lv49", 0, 49},
    {"Lv50 ~ Lv79", 50, 79},         {"Lv80 ~ Lv99", 80, 99},     {"Lv100 ~ Lv119", 100, 119},
    {"Lv120 ~ Lv139", 120, 139},     {"Lv140 ~ Lv150", 140, 150}, {"Lv151 ~ Lv170", 151, 170},
};

// The index comes from the boss's entry in kDropTips, not from the chosen filter row; the two
// tables merely share their length. hoverUpdate() turns the "\n" into line breaks.
const char* const bossDropTipTexts[kBossFilterRows] = {
    "Probabilidade:\n    Material, Gemas, Adereços raros",
    "Probabilidade:\n    Material, Gemas, Artefato secundário, Adereços raros",
    "Probabilidade:\n    Material, Gemas, Artefato secundário, Adereços raros\n    Poeira infinita, Poeira mágica",
    "Probabilidade:\n    Material, Penas, Artefato secundário, Adereços raros\n    Poeira infinita, Poeira mágica",
    "Probabilidade:\n    Material, Adereços raros, Asa da luz\n    Poeira infinita, Poeira mágica",
    "Probabilidade:\n    Material, Gemas, Adereços raros, Asa da luz\n    Poeira infinita, Poeira mágica",
    "Probabilidade:\n    Adereços raros, Asa da luz\n    Poeira infinita, Poeira mágica",
    "Probabilidade:\n    Material, Adereços raros, Artefato secundário, Asa da luz\n    Poeira infinita, Poeira mágica",
    "Obter::\n    Material, Jóia, Ferramenta, Asas\n    Poeira infinita, Pó Mágico",
};

namespace {

// Both helpers assign, so an id listed twice would keep its last tip. The lists below do not
// overlap, and between them they cover 2204 to 2275 without a gap.
std::unordered_map<int, int> makeDropTips() {
    std::unordered_map<int, int> tips;
    // Both ends are included when the step reaches them.
    auto range = [&tips](int from, int to, int step, int tip) {
        for (int id = from; id <= to; id += step) tips[id] = tip;
    };
    auto list = [&tips](std::initializer_list<int> ids, int tip) {
        for (int id : ids) tips[id] = tip;
    };
    range(2204, 2209, 1, 0);
    range(2210, 2217, 1, 1);
    list({2218, 2219, 2220, 2222, 2224}, 2);
    // Step 2 takes the odd ids 2225 to 2247; the even ids 2226 to 2248 get tip 3 further down.
    // Widening either range by one with step 1 would mix the two groups.
    range(2225, 2247, 2, 2);
    list({2249, 2250, 2253, 2256, 2259, 2260}, 2);
    list({2221, 2223}, 3);
    range(2226, 2248, 2, 3);
    list({2251, 2252, 2254, 2255, 2257, 2258, 2261}, 3);
    range(2455, 2458, 1, 3);
    list({2262, 2263, 2264, 2271}, 4);
    list({2265, 2270, 2275, 2468}, 5);
    list({2266, 2267, 2268}, 6);
    list({2269, 2272, 2273, 2274}, 7);
    list({2567, 2568}, 8);
    return tips;
}

// Built with the program, as the other constant tables.
const std::unordered_map<int, int> kDropTips = makeDropTips();

// Being listed is not enough for the reward label: rebuild() also looks at the times used and the
// level gap.
constexpr int kRewardLabelBosses[] = {2262, 2263, 2264, 2269, 2270, 2271, 2272, 2273, 2274, 2275, 2468};

constexpr const char* kShadow = " font-effect: shadow(0 1dp #000000e6);";

// An action id read as an integer: leading blanks, a sign and digits, held
// to the int range; 0 without digits.
int idInt(const std::string& text) {
    // strtoll stops at its own limits on very long input, so the clamp still sees a valid number:
    // "99999999999" gives 2147483647.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// The page the auto-page hook last turned to, for the whole process.
int autoPageShown = -1;

// Returns a reference and never a copy: either into `object`, which must outlive its use, or to
// one shared null. A missing key, a null member and a non-object therefore look the same to
// callers.
const json& member(const json& object, const char* key) {
    static const json kNull;
    if (!object.is_object()) return kNull;
    auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

bool isNonEmptyArray(const json& value) { return value.is_array() && !value.empty(); }

}  // namespace

const std::unordered_map<int, int>& bossDropTips() { return kDropTips; }

bool isRewardLabelBoss(int bossId) {
    return std::find(std::begin(kRewardLabelBosses), std::end(kRewardLabelBosses), bossId) !=
           std::end(kRewardLabelBosses);
}

// The object order outranks the key order: the last key of the first object wins over the first
// key of the second. A member that is present but not a number still ends the search, and
// jsonNumOr settles its value with the same fallback.
double firstNumber(std::initializer_list<const json*> objects, std::initializer_list<const char*> keys,
                   double fallback) {
    for (const json* object : objects) {
        if (!object || !object->is_object()) continue;
        for (const char* key : keys) {
            auto it = object->find(key);
            if (it != object->end() && !it->is_null()) return jsonNumOr(*object, key, fallback);
        }
    }
    return fallback;
}

double bossLevel(const json& entry) { return firstNumber({&entry}, {"originalLevel", "requiredLevel", "level"}, 0); }

// Since act, hv and tip are joined in without escaping, they must hold no quotes or markup.
// Callers here pass fixed words, short icon ids and comma-separated numbers.
std::string hoverHitButton(float x, float y, float w, float h, const std::string& act, const std::string& id,
                           const std::string& hv, const std::string& tip) {
    return "<button class=\"hit\" data-act=\"" + act + "\" data-id=\"" + escRml(id) + "\" data-hv=\"" + hv +
           "\" data-tip=\"" + tip + "\" style=\"" + boxStyle(x, y, w, h, 1) + "\"></button>";
}

float readableBossPanelScale(float w, float h, float screenWidthDp, float screenHeightDp, bool autoEnlarge,
                             const HudColumnDp* column) {
    // The factor that brings 8.5 dp text to 11 dp, about 1.294. With a base of 1.0, a fit of 2.0
    // gives 1.294 and a fit of 1.2 gives 1.2; a base of 1.5 stays 1.5.
    constexpr float kReadable = 11.0f / 8.5f;
    const float base = basePanelScale(w, h, screenWidthDp, screenHeightDp, autoEnlarge, column);
    const float fit = panelFitScale(w, h, screenWidthDp, screenHeightDp);
    return std::max(base, std::min(fit, kReadable));
}

// The size repeats width() and height() of the class, so a change there has to be made here too.
float bossDailyPanelScale(float screenWidthDp, float screenHeightDp, const HudColumnDp* column) {
    return readableBossPanelScale(660.0f, 500.0f, screenWidthDp, screenHeightDp, true, column);
}

// ---- data ------------------------------------------------------------------

BossDaily::~BossDaily() = default;

float BossDaily::panelScale() {
    const HudColumnDp column = hudColumnBeside(*this);
    return bossDailyPanelScale(screenWidthDp(), screenHeightDp(), &column);
}

// The answer comes back through rpc() under the same method name; until then the panel goes on
// showing the data it has.
void BossDaily::requestData() { sendRpc("bossDailyGetData", json::array({nullptr})); }

void BossDaily::adoptData(const json& payload) {
    // An empty object is what a reply without usable data turns into, so ignoring it keeps the
    // last good page on screen.
    if (!payload.is_object() || payload.empty()) return;
    data = payload;
    dirty = true;
}

// The configuration in place when it is an object member, else parsed into
// `scratch` (a member sent as object text); an empty object when none is.
const json& BossDaily::configView(json& scratch) const {
    // The first key with a non-empty configuration wins; an empty object counts as absent and the
    // search moves on.
    for (const char* key : {"bossConfig", "config", "dailyBossConfig"}) {
        const json& m = member(data, key);
        if (m.is_object()) {
            // This reference points into `data` and dies when adoptData() replaces it; the other
            // returns point into the caller's `scratch`, which must live as long as the result is
            // used.
            if (!m.empty()) return m;
            continue;
        }
        scratch = jsonAsObject(m);
        if (!scratch.empty()) return scratch;
    }
    scratch = json::object();
    return scratch;
}

// Copies the view, because it may refer to the local `scratch`, which ends with this call.
json BossDaily::config() const {
    json scratch;
    return configView(scratch);
}

// Gathers boss records from the configuration or the data document, joins them with the usage
// counts by id, and writes the results under fixed names so that rebuild() need not know the
// alternative keys.
std::vector<json> BossDaily::bossEntries() const {
    json scratch;
    const json& cfg = configView(scratch);
    const json rules = jsonAsObject(member(cfg, "rules"));
    const double maxTickets = firstNumber({&rules}, {"maxPerBossTickets", "maxTimes"}, 2);
    const json inner = jsonAsObject(member(data, "data"));
    // Usage maps a boss id, as text, to its record. The top-level "list" is preferred, and the
    // nested data.data serves when that is empty.
    json usage = jsonAsObject(member(data, "list"));
    if (usage.empty()) usage = jsonAsObject(member(inner, "data"));

    // A pointer rather than a copy, moved along until one of the three places holds a non-empty
    // array. It may point into `scratch` or `data`, both of which stay untouched in this method.
    const json* bosses = &member(cfg, "bosses");
    if (!isNonEmptyArray(*bosses)) bosses = &member(data, "bosses");
    if (!isNonEmptyArray(*bosses)) bosses = &member(data, "dailyBosses");

    std::vector<json> candidates;
    if (isNonEmptyArray(*bosses)) {
        candidates.reserve(bosses->size());
        for (const json& b : *bosses) candidates.push_back(jsonAsObject(b));
    } else {
        // With no boss list at all, the usage map stands in for it: its keys become the ids. A key
        // without leading digits reads as 0 and is dropped by the id test below.
        for (auto it = usage.begin(); it != usage.end(); ++it) {
            json e = jsonAsObject(it.value());
            e["id"] = clampToInt<int>(static_cast<double>(std::strtoll(it.key().c_str(), nullptr, 10)));
            candidates.push_back(std::move(e));
        }
    }

    std::vector<json> out;
    out.reserve(candidates.size());
    for (json& e : candidates) {
        const double id = firstNumber({&e}, {"id", "bossId", "npcId", "mid"}, 0);
        // Written as a negation so that a NaN id is dropped along with zero and negative ones.
        if (!(id > 0)) continue;
        const json u = jsonAsObject(member(usage, fmtNumber(id).c_str()));
        // The boss's own count comes before the usage record. With 2 tickets allowed and a usage
        // record of {"n": 1}, one is left; with {"n": 3} the difference is -1 and is stored as 0.
        const double used = firstNumber({&e, &u}, {"usedTimes", "used", "n"}, 0);
        // A "leftTimes" sent with the boss overrides the subtraction.
        const double left = firstNumber({&e}, {"leftTimes"}, maxTickets - used);
        e["id"] = id;
        e["usedTimes"] = used;
        e["leftTimes"] = left < 0 ? 0.0 : left;
        out.push_back(std::move(e));
    }
    sortById(out.begin(), out.end());
    return out;
}

// Gives copies of the entries; rebuild() works with filterIndices() instead and so avoids copying
// them.
std::vector<json> BossDaily::filterEntries(const std::vector<json>& entries) const {
    std::vector<json> out;
    for (std::size_t i : filterIndices(entries)) out.push_back(entries[i]);
    return out;
}

// Keeps the order of `entries`, so a list sorted by id stays sorted. Positions are valid only for
// the very list passed in.
std::vector<std::size_t> BossDaily::filterIndices(const std::vector<json>& entries) const {
    const int row = std::clamp(filter, 0, kBossFilterRows - 1);
    // Without a game the level is 0, which the first row takes as unknown and then keeps all
    // bosses.
    const double L = game ? game->playerLevel : 0;
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const json& e = entries[i];
        const double level = bossLevel(e);
        bool keep;
        // Keeps bosses at most 10 levels below the player and those of higher level: a player at
        // 60 sees level 50 and up, but not 49.
        if (row == 0)
            keep = L <= 0 || L - level <= 10;
        else if (row == 1)
            keep = jsonTruthy(e, "isSuper");
        else
            keep = bossFilterRows[row].lowest <= level && level <= bossFilterRows[row].highest;
        if (keep) out.push_back(i);
    }
    return out;
}

BossDaily::DayCounters BossDaily::dayCounters() const {
    json scratch;
    const json rules = jsonAsObject(member(configView(scratch), "rules"));
    const json inner = jsonAsObject(member(data, "data"));
    DayCounters c;
    // The data document outranks the configuration's rules, and 20 applies when neither gives a
    // total.
    c.total = firstNumber({&data, &rules}, {"totalTimes", "maxDailyTickets", "total"}, 20);
    const double used0 = firstNumber({&inner}, {"n"}, 0);
    c.used = firstNumber({&data}, {"usedTimes"}, used0);
    // An explicit "leftTimes" is taken as sent; otherwise the difference is used, never below
    // zero. A total of 20 with a nested "n" of 3 leaves 17.
    c.left = firstNumber({&data}, {"leftTimes"}, std::max(0.0, c.total - c.used));
    return c;
}

// ---- calls and actions -----------------------------------------------------

void BossDaily::opened() {
    // The window's own button looks go first: the figures queue 26 frames
    // each, and buttons waiting behind them would show late.
    for (const char* stem : {"stone", "black"})
        for (int state = 1; state <= 4; ++state)
            preloadUiImage("web/bdf-" + std::string(stem) + std::to_string(state) + ".png");
    preloadUiImage("web/bdf-left.png");
    preloadUiImage("web/bdf-pageno.png");
    // The object outlives its window, so the state of the previous visit has to be cleared here.
    challengePending = false;
    filter = 0;
    page = 0;
    requestData();
    // Read after the reset above, which would otherwise overwrite the chosen row.
    if (const char* value = testHooks().bdFilter.get())
        filter = static_cast<int>(std::clamp<long long>(std::strtoll(value, nullptr, 10), 0, kBossFilterRows - 1));
}

void BossDaily::action(const std::string& act, const std::string& id) {
    // What the number means depends on the action: a row for "filter", a signed step for "page", a
    // boss id for "fight" and "quick". Other actions, such as the "none" of a card that only shows
    // a tip, match no branch and do nothing.
    const int n = idInt(id);
    if (act == "close") {
        open = false;
    } else if (act == "filter") {
        filter = std::clamp(n, 0, kBossFilterRows - 1);
        // The new filter may have fewer pages, so the view starts again from the first.
        page = 0;
        dirty = true;
    } else if (act == "page") {
        // Added in 64 bits, so the sum cannot overflow. The result may lie outside the real pages,
        // and rebuild() brings it back into range.
        page = static_cast<int>(std::clamp<long long>(static_cast<long long>(page) + n, INT32_MIN, INT32_MAX));
        dirty = true;
    } else if (act == "fight") {
        // The callback runs later and holds `this`, so it relies on the panel being kept for the
        // run. `n` is captured by value, which keeps the boss chosen at the click.
        confirmBox(
            "Notas Mágicas", "Tem certeza que quer desafiar?", "Sim",
            [this, n](bool yes) {
                if (!yes) return;
                // Set before the call goes out, so that a battle event arriving ahead of the reply
                // already closes the panel.
                challengePending = true;
                sendRpc("challengeBossDaily", json::array({nullptr, n}));
            },
            false, "Não");
    } else if (act == "quick") {
        confirmBox(
            "Notas Mágicas", "Gastar 1 Cupom de Combate Rápido do Bestiário para pegar a recompensa?", "Sim",
            [this, n](bool yes) {
                if (yes) sendRpc("bossDailyFinishByCard", json::array({nullptr, n}));
            },
            false, "Não");
    }
}

void BossDaily::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "bossDailyGetData") {
        // A failed call leaves the shown data as it was.
        if (ok) adoptData(jsonAsObject(unwrapResult(result)));
    } else if (method == "challengeBossDaily") {
        const json r = jsonAsObject(unwrapResult(result));
        const std::string message = jsonStr(r, "message");
        // Shown for failures as well as successes, since `ok` is not consulted here.
        if (!message.empty()) say(message);
        // A failed or empty reply withdraws the challenge, so that a later battle started
        // elsewhere does not close the panel.
        challengePending = ok && !r.empty();
        // Fetches fresh counters for the visible page; a closed panel asks again in opened().
        if (open) requestData();
    }
}

void BossDaily::event(const std::string& name, const json& payload) {
    if (name == "onOpenBossDailyPanel") {
        // The payload may be an argument list, in which case its last element carries the data.
        const json& value = isNonEmptyArray(payload) ? payload.back() : payload;
        adoptData(jsonAsObject(value));
    } else if (name == "onBattleStart" || name == "onBattlePlayList" || name == "onCmdReady") {
        // Battles not started from this panel leave it open. The first of these events clears the
        // flag, so those that follow it do nothing.
        if (!challengePending) return;
        challengePending = false;
        open = false;
    }
}

void BossDaily::pointer(int phase, float x, float y) {
    (void)x, (void)y;
    // Phase 0 presses and phase 2 releases; other phases change nothing. hoverUpdate() reads the
    // flag to choose between the hovered and the pressed look.
    if (phase == 0) pointerHeld = true;
    if (phase == 2) pointerHeld = false;
}

std::string BossDaily::stateIcon(const std::string& id, const std::string& name, bool enabled, float x, float y,
                                 float w, float h) {
    // Besides returning markup, this registers the icon for hoverUpdate(). It belongs inside
    // rebuild(), after the list is cleared, or the list would gather icons that are no longer on
    // the page.
    stateIcons.push_back({id, name, enabled});
    return "<img id=\"sk_" + id + "\" src=\"web/bdf-" + name + (enabled ? "1" : "4") + ".png\" style=\"" +
           boxStyle(x, y, w, h, 1) + "\"/>";
}

// ---- view ------------------------------------------------------------------

void BossDaily::rebuild() {
    const double L = game ? game->playerLevel : 0;
    const std::vector<json> entries = bossEntries();
    const std::vector<std::size_t> shown = filterIndices(entries);
    const DayCounters day = dayCounters();
    const int n = static_cast<int>(shown.size());
    // Rounds up, with at least one page: 0 and 8 bosses give 1 page, 9 give 2.
    const int pages = std::max(1, (n + 7) / 8);
    // The list may have shrunk since the page was chosen, through a filter, new data or a large
    // step, so the page is limited here, where the count is known.
    page = std::clamp(page, 0, pages - 1);

    // The markup set at the end replaces the elements these records describe. Kept over, they
    // would hold pointers to old elements, and cached looks would stop hoverUpdate() from setting
    // the new images.
    for (BossFigureSlot& slot : figureSlots) slot = BossFigureSlot{};
    figureTopsSet.fill(nullptr);
    stateIcons.clear();
    iconStates.clear();

    const json inner = jsonAsObject(member(data, "data"));
    const json& dfdMember = member(inner, "dfd");
    const json dfd = jsonAsObject(dfdMember);
    // An empty object counts too: the cards then carry the second button, greyed as "Não
    // desafiado". Without the object that button is left out.
    const bool hasDfd = dfdMember.is_object();

    std::string out;
    out.reserve(8192);
    // The second row first, so that the first row's markup is drawn over it.
    for (int p : {4, 5, 6, 7, 0, 1, 2, 3}) {
        const int index = page * 8 + p;
        // Skips rather than stops, because the second row comes first: with 3 bosses, places 4 to
        // 7 are empty while 0 to 2 are still to be drawn.
        if (index >= n) continue;
        const json& e = entries[shown[static_cast<std::size_t>(index)]];
        // Four columns 125 dp apart and two rows 180 dp apart: place 6 is column 2 of row 1, at x
        // 254, y 220.
        const float x = static_cast<float>((p % 4) * 125 + 4), y = static_cast<float>((p / 4) * 180 + 40);
        const double idNumber = jsonNumOr(e, "id", 0);
        const int id = clampToInt<int>(idNumber);
        const double left = jsonNumOr(e, "leftTimes", 0), used = jsonNumOr(e, "usedTimes", 0);
        // Both limits must allow it: the boss's own tickets and the day's total.
        const bool canFight = left > 0 && day.left > 0;
        const std::string idText = fmtNumber(id);

        placeBossFigure(out, figureSlots, figureFrames, e, p, x, y);

        std::string name = jsonStr(e, "name");
        if (name.empty()) name = jsonStr(e, "title");
        if (name.empty()) name = "Boss " + idText;
        out += textDiv(x + 2.5f, y + 145, 120, 16, 11, "#ffffff", ellipsizeText(name, 116, 11), "center", true, 1,
                       false, kShadow);

        // Needs exactly one use, a known player level and a boss more than 10 levels above it: for
        // a player at 100, level 111 qualifies and 110 does not.
        const bool reward = isRewardLabelBoss(id) && used == 1 && L >= 1 && bossLevel(e) > L + 10;
        // Shows 0 whenever the fight is barred, even if the boss has tickets left but the day has
        // none.
        const std::string label =
            std::string(reward ? "Recompensa" : "Desafio") + "(" + fmtNumber(canFight ? left : 0) + ")";
        std::string tip;
        // Packs tip index and position as "index,x,y" for hoverUpdate() to parse: boss 2262 in the
        // first place gives "4,4,130".
        if (auto t = kDropTips.find(id); t != kDropTips.end())
            tip = std::to_string(t->second) + "," + fmtNumber(x) + "," + fmtNumber(y + 90);
        // The area over the figure also serves bosses that cannot be fought, so that their tip
        // still appears. It names no icon, so hovering the figure does not light the stone.
        if (!tip.empty() || canFight)
            out += hoverHitButton(x, y + 20, 125, 138, canFight ? "fight" : "none", idText, "", tip);
        // The place number makes the icon id unique on the page; "s" marks the challenge stones,
        // "q" the quick ones, and "pp" and "pn" the page buttons.
        const std::string sp = "s" + std::to_string(p);
        out += stateIcon(sp, "stone", canFight, x - 3, y + 159, 58, 26);
        // On the stone and inside it: at 10.5 dp "Desafio(2)" ran 62 dp, past its 58.
        out += textDiv(x - 3, y + 165, 58, 14, reward ? 9.0f : 9.5f, canFight ? "#ffff00" : "#888888", label, "center",
                       true, 1, false, kShadow);
        if (canFight) out += hoverHitButton(x - 3, y + 159, 58, 26, "fight", idText, sp, tip);
        if (hasDfd) {
            // The entry must repeat the id as its value, as in {"2262": 2262}; any other number
            // leaves the button off.
            const bool quick = dfd.contains(idText) && jsonNumOr(dfd, idText, 0) == id;
            const std::string qp = "q" + std::to_string(p);
            out += stateIcon(qp, "stone", quick, x + 60, y + 159, 58, 26);
            out += textDiv(x + 60, y + 160, 60, 24, 9, quick ? "#ffff00" : "#888888",
                           quick ? "Combate rápido" : "Não desafiado", "center", true, 1, true, "");
            if (quick) out += hoverHitButton(x + 60, y + 159, 58, 26, "quick", idText, qp, "");
        }
    }
    if (shown.empty())
        out += textDiv(10, 200, 480, 16, 12, "#ffffff",
                       entries.empty() ? "Nenhum boss diario sincronizado." : "Nenhum boss neste filtro.", "center",
                       false, 1, false, "");

    out += "<img src=\"web/bdf-left.png\" style=\"" + boxStyle(2, 37, 154, 18, 1) + "\"/>";
    out += textDiv(160, 39, 60, 16, 12, "#ffffff", fmtNumber(day.left), "left", true, 1, false, "");

    const bool up = page >= 1, down = page < pages - 1;
    out += stateIcon("pp", "black", up, 199, 409, 45, 25);
    out += textDiv(199, 414, 45, 15, 12, up ? "#ffe378" : "#d5c0b7", "Subir", "center", false, 1, false, "");
    out += "<img src=\"web/bdf-pageno.png\" style=\"" + boxStyle(249, 411.5f, 50, 16, 1) + "\"/>";
    out += textDiv(249, 411.5f, 50, 16, 10, "#ffffff", std::to_string(page + 1) + " / " + std::to_string(pages),
                   "center", false, 1, false, "");
    out += stateIcon("pn", "black", down, 304, 409, 45, 25);
    out += textDiv(304, 414, 45, 15, 12, down ? "#ffe378" : "#d5c0b7", "Descer", "center", false, 1, false, "");
    // The click area exists only where there is a page to turn to; its id is the step that
    // action() adds.
    if (up) out += hoverHitButton(199, 409, 45, 25, "page", "-1", "pp", "");
    if (down) out += hoverHitButton(304, 409, 45, 25, "page", "1", "pn", "");

    for (int i = 0; i < kBossFilterRows; ++i) {
        const float ry = 77.0f + 30.0f * static_cast<float>(i);
        out += "<div style=\"" + boxStyle(512, ry + 3, 14, 14, 1) +
               "border-radius:7dp; background-color:#4a2a10; border:1dp #2a1406;\"></div>";
        if (i == filter)
            out += "<div style=\"" + boxStyle(515, ry + 6, 8, 8, 1) +
                   "border-radius:4dp; background-color:#ffd54a;\"></div>";
        // The first filter's label is longer than the column: it goes on two
        // lines centred on its row, at the size of the others.
        if (i == 0)
            out += textDiv(530, ry + 10 - 11.875f, 104, 23.75f, 9.5f, "#3b1d08", bossFilterRows[i].label, "left", true,
                           1, true, "");
        else
            out += textDiv(530, ry, 104, 20, 9.5f, "#3b1d08", bossFilterRows[i].label, "left", true, 1, false, "");
        out += hitButton(511, ry, 124, 20, "filter", std::to_string(i), 1);
    }

    // A zero-size box that moves the origin, so the coordinates above are relative to 11, 37.
    // hoverUpdate() adds the same offsets to the tip and must change with them. The close button
    // lies outside the box, in window coordinates.
    std::string rml = "<div style=\"left:11dp; top:37dp; width:0dp; height:0dp;\">" + out + "</div>" +
                      hoverHitButton(629, 9, 19, 18, "close", "", "", "");
    setRmlById(document, "dyn", rml);
}

// Finds what the pointer is over, then touches only the icons and the tip box whose state differs
// from the last frame. `document` must not be null; render() checks that.
void BossDaily::hoverUpdate() {
    std::string hv, tip;
    if (Rml::Context* context = document->GetContext()) {
        // Climbs from the hovered element towards the root and takes the nearest non-empty value
        // of each attribute separately, so the two may come from different elements.
        for (Rml::Element* e = context->GetHoverElement(); e && (hv.empty() || tip.empty()); e = e->GetParentNode()) {
            if (hv.empty()) hv = e->GetAttribute("data-hv", std::string());
            if (tip.empty()) tip = e->GetAttribute("data-tip", std::string());
        }
    }
    for (const BossStateIcon& icon : stateIcons) {
        // A disabled icon keeps look 4 even under the pointer; an enabled one shows 3 while
        // pressed, 2 when hovered and 1 otherwise.
        const int state = !icon.enabled ? 4 : icon.id == hv ? (pointerHeld ? 3 : 2) : 1;
        // Remembers the look last set, so the image source is not written again on each frame.
        // After a rebuild the map is empty and the icons are set once.
        auto it = iconStates.find(icon.id);
        if (it != iconStates.end() && it->second == state) continue;
        iconStates[icon.id] = state;
        if (Rml::Element* e = document->GetElementById("sk_" + icon.id))
            e->SetAttribute("src", "web/bdf-" + icon.name + std::to_string(state) + ".png");
    }
    if (tip == shownTip) return;
    shownTip = tip;
    Rml::Element* box = document->GetElementById("tip");
    if (!box) return;
    int index = -1;
    float tx = 0, ty = 0;
    // All three numbers must parse and the index must lie inside the text table before it is used.
    // An empty or malformed tip hides the box instead.
    if (!tip.empty() && std::sscanf(tip.c_str(), "%d,%f,%f", &index, &tx, &ty) == 3 && index >= 0 &&
        index < kBossFilterRows) {
        // Escaped before the line breaks go in; the other way round, the tags themselves would be
        // escaped and shown as text.
        std::string text = escRml(bossDropTipTexts[index]);
        std::string html;
        for (char c : text) {
            if (c == '\n')
                html += "<br/>";
            else
                html += c;
        }
        box->SetInnerRML(html);
        // Places the box 8 dp right of the card's left edge, with a cap on the right: a card at x
        // 129 gives 129 + 8 + 11 = 148 dp.
        box->SetProperty("left", fmtFloat2(std::min(tx + 8.0f, 447.0f) + 11.0f) + "dp");
        box->SetProperty("top", fmtFloat2(ty + 37.0f) + "dp");
        box->SetProperty("display", "block");
    } else {
        box->SetProperty("display", "none");
    }
}

void BossDaily::render() {
    if (testHooks().bdAutopage) {
        const double t = game ? game->gameTime : 0.0;
        // Stays on the first page until game time 22, then advances one page per 4 seconds: at 30
        // the value is 2.
        const double turned = (t - 22.0) * 0.25;
        const int a = turned > 0 ? clampToInt<int>(std::floor(turned)) : 0;
        // Compares with the page last requested, not with `page`, which rebuild() may have
        // limited; otherwise a value past the last page would force a rebuild on each frame.
        if (a != autoPageShown) {
            autoPageShown = a;
            page = a;
            dirty = true;
        }
    }
    if (!dirty) {
        // Hover and figure steps run only on frames without a rebuild, so new markup gets its
        // first update on the next clean frame.
        if (document) hoverUpdate();
        stepBossFigures(document, figureSlots, figureFrames, lastFigureStep, game ? game->gameTime : 0.0,
                        &figureTopsSet);
        return;
    }
    // Cleared before the rebuild, so that a mark set while it runs is kept for the next frame.
    dirty = false;
    rebuild();
}

}  // namespace qz
