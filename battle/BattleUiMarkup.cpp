// The battle document's generated parts as plain functions of what they show.
#include "battle/BattleUi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/GameHelpers.h"
#include "character/JsonLookups.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

std::string markupDp(double value) { return formatFixed1(value) + "dp"; }

// A lenient 64-bit number of `key`, else of `second`, else 0.
std::int64_t numOr(const json& obj, const char* key, const char* second) {
    // The second key is read first and becomes the default for the first, so `key` wins when both
    // are present.
    return jsonInt64(obj, key, second ? jsonInt64(obj, second, 0, kJsonLoose) : 0, kJsonLoose);
}

// An icon code as text: a string as it is, a number in decimal.
std::string iconCodeText(const json& obj) {
    // Any other JSON type, or a missing member, gives an empty code.
    const json* v = jsonFind(obj, "iconCode");
    if (!v) return {};
    if (v->is_string()) return jsonAsString(*v);
    if (v->is_number()) return std::to_string(jsonAsInt64(*v, 0, kJsonLoose));
    return {};
}

// A code without a path yields no tag at all. The path is escaped but `style` is inserted as it
// stands, so pass only literals that are valid inside the attribute.
std::string iconImg(const std::string& code, const char* style) {
    const std::string path = iconPath(code);
    if (path.empty()) return {};
    return "<img src=\"" + escapeRml(path) + "\"" + (style ? std::string(" style=\"") + style + "\"" : "") + "/>";
}

// Indexed by a quality clamped to 0..5; the two highest qualities share the orange slot picture.
constexpr const char* kQualityNames[] = {"white", "green", "blue", "purple", "orange", "orange"};

// A level entry counts as learned unless "learned" says otherwise.
bool entryLearned(const json& entry) {
    // Missing and null both count as learned. A boolean is taken directly, and anything else is
    // read as a number with 1.0 as the default, so only a value read as 0 means not learned.
    const json* v = jsonFind(entry, "learned");
    if (!v || v->is_null()) return true;
    if (v->is_boolean()) return jsonAsBool(*v);
    return jsonAsDouble(*v, 1.0, kJsonLoose) != 0.0;
}

// NaN becomes 0 here because std::clamp would let it through unchanged.
double clamp01(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

}  // namespace

// ---- command bar ----

int battleScaleStep(int percent) {
    const std::int64_t p = std::clamp<std::int64_t>(percent, -100000, 100000);
    // Adding 2 before the integer division rounds to the nearest 5: 97 gives 99 / 5 * 5 = 95,
    // while 98 gives 100. Negative input truncates towards zero, which does not matter because the
    // next clamp lifts it to 50.
    const std::int64_t rounded = (p + 2) / 5 * 5;
    return static_cast<int>(std::clamp<std::int64_t>(rounded, 50, 130));
}

// Text without a leading number parses as 0 and ends up as 1. NaN is caught first, and the clamp
// comes before the cast, since converting NaN or an out-of-range double to int is undefined. "2.5"
// gives 3.
int battleSpeedFromText(const std::string& text) {
    const double raw = std::atof(text.c_str());
    if (std::isnan(raw)) return 1;
    return static_cast<int>(std::clamp(std::round(raw), 1.0, 10.0));
}

int countdownSeconds(double deadline, double now) {
    // With 2.2 seconds left this is 3, so the number reaches 0 only once the deadline has come.
    const double left = std::ceil(deadline - now);
    // Written as a negated comparison so that NaN also returns 0; the cap below keeps the cast
    // within int range.
    if (!(left > 0.0)) return 0;
    return static_cast<int>(std::min(left, 1.0e6));
}

// Half of the height beyond 273: a 600 dp window gives 163.5. At 337 dp and below, the floor of 32
// applies.
float commandBarTop(float heightDp) { return std::max(32.0f, (heightDp - 273.0f) * 0.5f); }

// ---- pet panels ----

PetSwapView petSwapGrid(const json& petList, std::int64_t currentId) {
    PetSwapView view;
    const std::size_t count = petList.is_array() ? petList.size() : 0;
    // Rounds up to rows of seven, with one row even for an empty list: 7 pets need 1 row, 8 need
    // 2.
    const std::size_t rows = std::max<std::size_t>(1, (count + 6) / 7);
    std::string& out = view.markup;
    out += "<img class=\"swb\" src=\"web/battle-swap-top.png\" style=\"top:" + markupDp(0) + "; height:" + markupDp(74.67) + ";\"/>";
    // Each row after the first adds one band, and the bottom piece follows the last band. With
    // three rows the bands start at 74.67 and 116.34 and the bottom at 158.01.
    for (std::size_t k = 1; k < rows; ++k)
        out += "<img class=\"swb\" src=\"web/battle-swap-band.png\" style=\"top:" +
               markupDp(74.67 + 41.67 * static_cast<double>(k - 1)) + "; height:" + markupDp(41.67) + ";\"/>";
    out += "<img class=\"swb\" src=\"web/battle-swap-bottom.png\" style=\"top:" +
           markupDp(74.67 + 41.67 * static_cast<double>(rows - 1)) + "; height:" + markupDp(31.33) + ";\"/>";
    // 106 is the top piece plus the bottom piece (74.67 + 31.33), the same as the view's default
    // height. Change these together with the offsets above, or the reported height no longer
    // matches the frame.
    view.heightDp = static_cast<float>(41.67 * static_cast<double>(rows - 1) + 106.0);
    for (std::size_t j = 0; j < count; ++j) {
        const json& pet = petList[j];
        const std::int64_t id = numOr(pet, "id", "petId");
        const std::int64_t quality = numOr(pet, "quality", "q");
        const std::int64_t level = numOr(pet, "lv", "level");
        const bool current = id == currentId;
        // The fighting pet gets the active slot whatever its quality. For the others the clamp
        // keeps an odd quality from indexing outside the name table.
        const std::string slot = current ? "active" : kQualityNames[std::clamp<std::int64_t>(quality, 0, 5)];
        // Column is j % 7 and row is j / 7: pet 9 sits in column 2 of row 1, at left 97.2 and top
        // 72.3.
        const double left = 13.8 + 41.7 * static_cast<double>(j % 7);
        const double top = 30.6 + 41.7 * static_cast<double>(j / 7);
        out += "<button class=\"ps hit\" data-act=\"swap-pick\" data-id=\"" + std::to_string(id) + "\" style=\"left:" +
               markupDp(left) + "; top:" + markupDp(top) + "; decorator:image(web/battle-swap-slot-" + slot + ".png fill);\">";
        out += iconImg(iconCodeText(pet), current ? "opacity:0.55;" : nullptr);
        if (current) out += "<div class=\"pb\"></div>";
        else out += "<div class=\"pl\">" + std::to_string(level) + "</div>";
        out += "</button>";
    }
    return view;
}

std::string petMagicRml(const json& petSkills, int tab, std::int64_t chosen) {
    // A static array lets the conditional below yield a reference in both cases, so the skill list
    // is not copied and nothing dangles.
    static const json kEmpty = json::array();
    const json& skills = petSkills.is_array() ? petSkills : kEmpty;
    std::string out;
    for (int i = 0; i < 3; ++i) {
        const bool on = i == tab;
        out += std::string("<button class=\"pmtab hit") + (on ? " on" : "") + "\" data-act=\"pm-tab\" data-id=\"" +
               std::to_string(i) + "\" style=\"left:" + markupDp(29) + "; top:" + markupDp(35 + 66 * i) +
               ";\"><img src=\"web/fs-ptab" + std::to_string(i) + (on ? "-s" : "") + ".png\"/></button>";
    }
    // Shown only when the whole list is empty; a tab past the end of a shorter list just has no
    // rows.
    if (skills.empty()) out += "<div class=\"pmempty\">Este mascote não tem magias.</div>";
    for (int i = 0; i < 5; ++i) {
        // Five skills per tab, so tab 1 covers indices 5 to 9. A negative tab would wrap to a huge
        // index, which is why the caller clamps it.
        const std::size_t index = static_cast<std::size_t>(i) + 5u * static_cast<std::size_t>(tab);
        if (index >= skills.size()) break;
        const json& skill = skills[index];
        const std::int64_t skillId = numOr(skill, "skillId", "id");
        const json& track = jsonMember(skill, "levelTrack");
        std::int64_t shown = skillId;
        // The last learned entry in track order wins, not the one with the highest level number,
        // so the tooltip relies on the track being in ascending order. If the entries are learned,
        // learned, not learned, the second one's skill id is used.
        if (track.is_array())
            for (const json& entry : track)
                if (entryLearned(entry)) shown = jsonInt64(entry, "skillId", 0, kJsonLoose);
        out += "<div class=\"pmrow\"";
        // An id below 1 leaves the row without a tooltip attribute.
        if (shown >= 1) out += " data-skilltip=\"" + std::to_string(shown) + "\" data-skilltip-pet=\"1\"";
        out += " style=\"top:" + markupDp(34 + 42 * i) + ";\">";
        out += "<div class=\"pmico\">" + iconImg(iconCodeText(skill), nullptr) + "</div>";
        out += "<div class=\"pmn\">" + escapeRml(jsonText(skill, "name")) + "</div>";
        // A skill without a usable track is shown as a single learned level 1 carrying its own id,
        // so it can still be picked.
        json levels = track.is_array() && !track.empty()
                          ? track
                          : json::array({json{{"level", 1}, {"skillId", skillId}, {"learned", true}}});
        for (std::size_t k = 0; k < std::min<std::size_t>(3, levels.size()); ++k) {
            const json& entry = levels[k];
            const std::int64_t sid = jsonInt64(entry, "skillId", 0, kJsonLoose);
            // An entry without a level takes its position, counted from 1.
            const std::int64_t level = jsonInt64(entry, "level", static_cast<std::int64_t>(k) + 1, kJsonLoose);
            const json* learnedValue = jsonFind(entry, "learned");
            const bool learned = learnedValue && learnedValue->is_boolean()
                                     ? jsonAsBool(*learnedValue)
                                     : jsonNumOr(entry, "learned", 1.0) != 0.0;
            // The class uses the level clamped to 1..3, because it picks a style, while data-id
            // carries the unclamped value as "skillId:level". Buttons are 16 dp apart, so the
            // third starts at 132.35.
            out += "<button class=\"pml pl" + std::to_string(std::clamp<std::int64_t>(level, 1, 3)) +
                   (learned ? " en" : " dis") + (sid == chosen ? " sel" : "") +
                   " hit\" data-act=\"pm-lv\" data-id=\"" + std::to_string(sid) + ":" + std::to_string(level) +
                   "\" data-skilltip=\"" + std::to_string(sid) + "\" data-skilltip-pet=\"1\" style=\"left:" +
                   markupDp(100.35 + 16.0 * static_cast<double>(k)) + ";\"></button>";
        }
        out += "</div>";
    }
    return out;
}

// ---- spectator bar ----

std::string watchBarRml(const WatchBarInput& in) {
    std::string out;
    if (in.spectating && in.replaying) {
        const int rounds = in.replayRounds;
        // Keeps the shown round within 1 and the round count: round 0 of 5 reads 1/5 and round 7
        // of 5 reads 5/5.
        const int round = std::min(std::max(in.replayRound, 1), std::max(rounds, 1));
        out += "<span class=\"wt\">Replay · rodada " + std::to_string(round) + "/" + std::to_string(rounds) + "</span>";
        // The side buttons need a replay id of at least 1; without one only the round text
        // appears.
        if (in.replayId >= 1) {
            for (const char* letter : {"A", "B"}) {
                std::string label = letter[0] == 'A' ? in.sideAName : in.sideBName;
                if (label.empty()) label = std::string("Lado ") + letter;
                out += std::string("<button class=\"wb hit") + (in.replaySide == letter ? " sel" : "") +
                       "\" data-act=\"wb-side\" data-id=\"" + letter + "\">Visão de " + escapeRml(label) + "</button>";
            }
        }
    } else if (in.spectating && in.players && in.players->is_array() && in.players->size() >= 2) {
        // Reached only with two or more players, as a single one leaves nothing to choose.
        out += "<span class=\"wt\">Visão:</span>";
        std::string previous;
        for (const json& entry : *in.players) {
            const std::string side = jsonText(entry, "side");
            // The separator appears wherever the side changes, so players must come grouped by
            // side: A, A, B gives one, A, B, A gives two. An entry without a side still gets its
            // button, but it can itself draw a separator.
            if (!previous.empty() && side != previous) out += "<span class=\"wv\">x</span>";
            if (!side.empty()) previous = side;
            const std::int64_t cid = jsonInt64(entry, "cid", 0, kJsonLoose);
            out += std::string("<button class=\"wb hit") + (cid == in.targetCid ? " sel" : "") +
                   "\" data-act=\"wb-watch\" data-id=\"" + std::to_string(cid) + "\">" +
                   escapeRml(jsonText(entry, "name")) + "</button>";
        }
    }
    // Independent of the branches above, so the count also appears when not spectating.
    if (in.spectatorCount >= 1) out += "<span class=\"wc\">" + std::to_string(in.spectatorCount) + " assistindo</span>";
    return out;
}

// ---- buff strip ----

json chainBuffEntry(const ChainEntry& chain, int position) {
    const bool many = chain.links >= 2;
    std::string name = "Cadeia: " + chain.name;
    if (many) name += " ×" + std::to_string(chain.links);
    std::string description = many ? std::to_string(chain.links) + " elos. " : std::string();
    description += !chain.description.empty() ? chain.description : "Cadeia elementar ativa (" + chain.name + ").";
    // Rounds stay 0 because a chain is timed in seconds; the tooltip then has no rounds line
    // unless the duration is over 60 and the chain counts as permanent.
    return json{{"name", name},
                {"iconCode", chain.iconCode},
                {"negative", position < 10},
                {"description", description},
                {"permanent", chain.duration > 60.0},
                {"rounds", 0}};
}

// `combined` is turned into an array first, even when `list` turns out to be unusable, so callers
// can iterate over it afterwards.
void mergeBuffEntries(json& combined, const json& list) {
    if (!combined.is_array()) combined = json::array();
    if (!list.is_array()) return;
    for (const json& entry : list) {
        const std::string name = jsonText(entry, "name");
        // Icons are compared as JSON values, not as text, so the number 12 and the string "12"
        // count as different icons.
        const json& icon = jsonMember(entry, "iconCode");
        json* same = nullptr;
        // The search includes entries appended earlier in this call, so duplicates within `list`
        // merge as well.
        for (json& have : combined)
            if (jsonText(have, "name") == name && jsonMember(have, "iconCode") == icon) {
                same = &have;
                break;
            }
        if (!same) {
            combined.push_back(entry);
            continue;
        }
        const double rounds = jsonNumOr(entry, "rounds", 0.0);
        // Only a larger count replaces the old one: 3 then 5 gives 5, and 5 then 3 stays 5. The
        // other members keep the values of the first entry.
        if (rounds > jsonNumOr(*same, "rounds", 0.0) && same->is_object()) (*same)["rounds"] = jsonMember(entry, "rounds");
    }
}

std::string buffTipRml(const json& entry) {
    const bool negative = jsonBool(entry, "negative", false);
    std::string name = jsonString(entry, "name");
    if (name.empty()) name = negative ? "Debuff" : "Buff";
    const std::string description = jsonString(entry, "description");
    const bool permanent = jsonBool(entry, "permanent", false);
    const double roundsRaw = jsonNumOr(entry, "rounds", 0.0);
    // NaN and huge values are dealt with before the cast, which would otherwise be undefined.
    const std::int64_t rounds =
        std::isnan(roundsRaw) ? 0 : static_cast<std::int64_t>(std::clamp(roundsRaw, -1.0e9, 1.0e9));
    std::string third;
    // Permanent takes precedence over any round count; a count below 1 adds no line.
    if (permanent) third = "Até o fim da luta";
    else if (rounds >= 1) third = std::to_string(rounds) + (rounds == 1 ? " rodada" : " rodadas");
    std::string out = std::string("<span class=\"tn") + (negative ? " neg" : "") + "\">" + escapeRml(name) + "</span>";
    // A description that only repeats the name is left out.
    if (!description.empty() && description != name)
        out += "<br/><span class=\"td\">" + escapeRml(description) + "</span>";
    if (!third.empty()) out += "<br/><span class=\"tr\">" + escapeRml(third) + "</span>";
    return out;
}

float buffTipLeft(float x, float w, float W) {
    // Centres a box 220 wide under the badge: x 300 and w 20 give 200 in an 800 dp window. The
    // inner max keeps the upper bound from falling below 4 in a narrow window, which std::clamp
    // does not allow.
    return std::clamp(x + w * 0.5f - 110.0f, 4.0f, std::max(4.0f, W - 220.0f - 4.0f));
}

// ---- banners ----

namespace {
// The first row is the fallback of the lookup, so its position matters. The table has static
// storage, so returned references stay valid.
constexpr KoSkinRow kKoSkins[] = {
    {"classic", "#ffd84a", "6dp #b01000", "#2a0300"},  {"gojo", "#f2fbff", "6dp #2f5dff", "#14003a"},
    {"sukuna", "#fff1ea", "6dp #c80a00", "#1c0000"},   {"akatsuki", "#ffffff", "6dp #b00000", "#000000"},
    {"buma", "#fff4b0", "6dp #d06a00", "#1a0e00"},     {"sakura", "#fff0f6", "6dp #18a060", "#3a0018"},
    {"maki", "#ffffff", "6dp #c00028", "#0a0004"},     {"madara", "#ffe2b0", "6dp #c03000", "#140400"},
};
}  // namespace

const KoSkinRow& koSkinRow(const std::string& name) {
    for (const KoSkinRow& row : kKoSkins)
        if (name == row.name) return row;
    return kKoSkins[0];
}

KoBannerFrame koBannerAt(double D, const std::string& skin) {
    KoBannerFrame f;
    // The akatsuki skin has a row in the table but never shows this banner.
    f.shown = D >= 0.35 && D < 1.3 && skin != "akatsuki";
    if (!f.shown) return f;
    const double t = clamp01((D - 0.35) / 0.16);
    const double b = t - 1.0;
    // An ease that runs from 0 at t = 0 to 1 at t = 1 and overshoots on the way. At t = 0.5 it is
    // 1.15, so the scale drops from 3.2 to 0.67 before settling at 1.
    const double e = 1.0 + 3.2 * b * b * b + 2.2 * b * b;
    // The shake starts when the scaling ends, and its amplitude falls linearly from 4 to 0 over
    // 0.2 seconds; at 0.61 it is 2.
    if (D >= 0.51 && D < 0.71) {
        const double a = (1.0 - (D - 0.51) / 0.2) * 4.0;
        f.dx = a * std::sin(130.0 * D);
        f.dy = a * std::cos(170.0 * D);
    }
    double opacity = 1.0;
    if (D < 0.41) opacity = (D - 0.35) / 0.06;
    else if (D > 1.15) opacity = (1.3 - D) / 0.15;
    f.opacity = clamp01(opacity);
    f.scale = 3.2 - 2.2 * e;
    return f;
}

IntroBandFrame introBandAt(double introStartAt, double now, double speedFactor) {
    IntroBandFrame f;
    double j = 99.0;
    if (introStartAt >= 0.0) {
        // The factor stretches elapsed time, so all limits below are in scaled seconds: with a
        // factor of 2 the band shows from 0.225 to 0.8 real seconds.
        j = speedFactor * (now - introStartAt);
        f.shown = j >= 0.45 && j < 1.6;
        // Running is already true during the lead-in before 0.45, when nothing is drawn yet.
        f.running = j < 1.6;
    } else {
        // Among negative start values, only exactly -2 counts as running.
        f.running = introStartAt == -2.0;
    }
    if (!f.shown) return f;
    const double u = clamp01((j - 0.45) / 0.35);
    const double b = u - 1.0;
    // The same kind of overshooting ease, from 0 to 1, which takes the scale from 1.6 to 1.
    const double e = 1.0 + 2.7 * b * b * b + 1.7 * b * b;
    f.scale = 1.6 - 0.6 * e;
    double opacity = 1.0;
    if (j < 0.6) opacity = (j - 0.45) / 0.15;
    else if (j > 1.35) opacity = (1.6 - j) * 4.0;
    f.opacity = clamp01(opacity);
    return f;
}

double startBannerOpacity(double remaining) {
    // Treats the banner as lasting one second: it fades in over the first 0.12 and out over the
    // last 0.2. With 0.1 remaining the result is 0.5. More than one second remaining gives a
    // negative value, so clamp before use.
    const double r = 1.0 - remaining;
    if (r < 0.12) return r / 0.12;
    if (r > 0.8) return (1.0 - r) / 0.2;
    return 1.0;
}

double skillNameOpacity(double d) {
    // The negated range test also hides the text for NaN.
    if (!(d >= 0.0 && d < 2.0)) return -1.0;
    // Rises for half a second, holds until 1, then falls until 2, with a peak opacity of 0.6; at
    // 1.5 the result is 0.3.
    const double f = d < 0.5 ? 2.0 * d : d < 1.0 ? 1.0 : 2.0 - d;
    return clamp01(0.6 * f);
}

// ---- revive popup ----

ReviveView reviveView(const ReviveInput& in) {
    ReviveView v;
    // A compact text to compare one state with another: a doll, too little gold, 3 dolls, 500 gold
    // and no killer give "10|3|500|".
    v.key = std::string(in.hasDoll ? "1" : "0") + (in.canPayGold ? "1" : "0") + "|" + std::to_string(in.dollCount) +
            "|" + std::to_string(in.gold) + "|" + in.killer + (in.dollTimed ? "|t" : "");
    // The two flags select one of four pictures; "nogold" means that a doll is still available.
    const char* state = in.hasDoll ? (in.canPayGold ? "ok" : "nogold") : (in.canPayGold ? "nodoll" : "none");
    v.decorator = std::string("image(web/revive-") + state + ".png fill)";
    v.killerRml = in.killer.empty() ? std::string("Escolha como continuar:")
                                    : "Derrotado por <span>" + escapeRml(in.killer) + "</span>";
    // A timed doll is described as not being used up, so its count is not shown. Otherwise at
    // least 1 is shown, so the text never contradicts `hasDoll`.
    if (!in.hasDoll) v.dollNote = "Você não tem nenhuma";
    else if (in.dollTimed) v.dollNote = "Boneca de Fuga ativa · não gasta";
    else v.dollNote = "Revive com HP cheio · você tem " + groupedInt(static_cast<double>(std::max<std::int64_t>(in.dollCount, 1)));
    v.goldNote = "Revive com HP cheio · seu saldo: " + groupedInt(static_cast<double>(in.gold));
    v.cost = groupedInt(in.goldCost);
    v.itemOff = !in.hasDoll;
    v.goldOff = !in.canPayGold;
    return v;
}

std::string reviveMethod(const std::string& action, bool hasDoll, bool canPayGold) {
    // Each paid choice checks its own flag again, so a click on a disabled button yields no
    // method; going to safety has no condition.
    if (action == "rv-item") return hasDoll ? "reliveUseItem" : "";
    if (action == "rv-gold") return canPayGold ? "reliveUseGold" : "";
    if (action == "rv-safe") return "toSafe";
    return {};
}

}  // namespace qz
