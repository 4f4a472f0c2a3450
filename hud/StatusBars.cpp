// The status block at the HUD's top-left corner and the gauge tooltips: the
// bars are rewritten only when the status-dirty flag says the player's or the
// pet's data changed; the tooltip follows the pointer (a tap on mobile) and
// writes only when its text changes.
#include "hud/StatusBars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/menus/Menus.h"
#include "panels/pets/PetsState.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "world/scene/SceneHelpers.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr float kBarWidthDp = 76.0f;
// How long a tapped gauge's tooltip stays up on mobile, in game time.
constexpr double kTapTipSeconds = 2.5;

// The active pet's document, or null when the player has none.
const json* activePet(const Game& game) {
    // An empty object counts as no pet, just like a value that is not an object.
    const json& pet = game.petsState->activePet;
    return pet.is_object() && !pet.empty() ? &pet : nullptr;
}

// The first of the keys that the pet has as a number (or numeric text).
bool petNumber(const json& pet, std::initializer_list<const char*> keys, double& out) {
    // A key whose value is not a finite number does not end the search; the next key is tried.
    // When none fits, out keeps its value, so callers set their default in it first.
    for (const char* key : keys) {
        const json* v = jsonFind(pet, key);
        if (!v) continue;
        const double d = jsonAsDouble(*v, NAN, kJsonDecimalText);
        if (std::isfinite(d)) {
            out = d;
            return true;
        }
    }
    return false;
}

// Empty texts are passed over like missing ones, so a blank "petName" still lets "name" supply the
// label.
std::string petText(const json& pet, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        std::string s = jsonString(pet, key);
        if (!s.empty()) return s;
    }
    return {};
}

// The pet's current and maximum HP or MP.
void petGauge(const json& pet, bool mana, double& current, double& maximum) {
    // The current value must be read first because it is the default for the maximum: a pet with
    // 80 HP and no maximum reads as 80 / 80, a full bar.
    current = 0.0;
    petNumber(pet, {mana ? "currentMp" : "currentHp"}, current);
    maximum = current;
    petNumber(pet, {mana ? "MP" : "HP", mana ? "maxMp" : "maxHp"}, maximum);
}

// A ready-made URL wins over the icon code, which may be a number or text. An empty result makes
// syncStatusBlock hide the portrait.
std::string petIconPath(const json& pet) {
    std::string src = jsonString(pet, "iconUrl");
    if (!src.empty()) return src;
    std::string code;
    if (const json* c = jsonFind(pet, "iconCode")) {
        if (c->is_number()) code = std::to_string(jsonAsInt64(*c));
        else if (c->is_string()) code = jsonAsString(*c);
    }
    return code.empty() ? std::string() : resCodePath(code);
}

// Alternative names for one stat. The lists do not own their arrays; those live as long as the
// namespace-scope constants below, so a StatKeys assembled from temporary lists elsewhere could
// dangle.
struct StatKeys {
    std::initializer_list<const char*> current, maximum;
};
const StatKeys kHpKeys{{"hp", "currentHp", "curHp"}, {"hpMax", "maxHp", "mhp"}};
const StatKeys kMpKeys{{"mp", "currentMp", "curMp"}, {"mpMax", "maxMp", "mmp"}};
const StatKeys kSpKeys{{"sp", "currentSp", "curSp"}, {"spMax", "maxSp", "msp"}};

// The tooltip text for a gauge key: key + "|" + body, or empty.
std::string gaugeTipText(const Game& game, const std::string& key) {
    // The key is put in front so that syncGaugeTip sees a change of gauge even when the bodies
    // match: the player and the pet may both read "HP: 100 / 100". Unknown keys, and pet keys
    // without a pet, give an empty text, which hides the tooltip.
    std::string text;
    if (key == "hp" || key == "mp") {
        const StatKeys& k = key == "hp" ? kHpKeys : kMpKeys;
        const float cur = statByNames(game, k.current, 0.0f);
        text = gaugeText(key == "hp" ? "HP" : "MP", cur, statByNames(game, k.maximum, cur));
    } else if (key == "sp") {
        text = gaugeText("SP", statByNames(game, kSpKeys.current, 0.0f), statByNames(game, kSpKeys.maximum, 150.0f));
    } else if (key == "exp") {
        // statValue answers -1 for a missing stat, so a missing span takes the same branch as a
        // span of 0 and shows the maximum-level text.
        const double within = statValue(game, "expWithin"), span = statValue(game, "expSpan");
        if (span > 0.0) {
            double missing = statValue(game, "expMissing");
            // A negative value means the service's figure is absent, so it is worked out: 300
            // within a span of 1000 leaves 700.
            if (missing < 0.0) missing = span - within;
            text = groupThousands(within) + " de " + groupThousands(span) + "<br/>Falta: " + groupThousands(missing);
        } else {
            text = "EXP: nível máximo";
        }
    } else if (key == "php" || key == "pmp") {
        if (const json* pet = activePet(game)) {
            double current = 0.0, maximum = 0.0;
            petGauge(*pet, key == "pmp", current, maximum);
            text = gaugeText(key == "php" ? "HP" : "MP", current, maximum);
        }
    }
    return text.empty() ? text : key + "|" + text;
}

// The last value serves "pmp": syncGaugeTip asks only when there is a body to show, so unknown
// keys do not get here.
const char* gaugeTipTop(const std::string& key) {
    if (key == "hp") return "30dp";
    if (key == "mp") return "37dp";
    if (key == "sp") return "42.5dp";
    if (key == "exp") return "48.5dp";
    if (key == "php") return "75.5dp";
    return "83.5dp";
}

}  // namespace

void setBarFill(Game& game, const std::string& elementId, float current, float maximum, float fullDp) {
    // Raising the maximum to at least 1 prevents a division by zero, and a NaN ratio becomes an
    // empty bar. With 50 of 200 and a full width of 76 the fill is "19.0dp"; values above the
    // maximum stop at the full width.
    float ratio = current / std::max(maximum, 1.0f);
    ratio = std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f);
    char width[32];
    std::snprintf(width, sizeof width, "%.1fdp", static_cast<double>(fullDp * ratio));
    setPropertyById(game.hudDoc, elementId, "width", width);
}

std::string groupThousands(double value) {
    // Past 1e18 the digits stop meaning anything; keep the conversion defined.
    const double r = std::round(std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1e18));
    const std::string digits = std::to_string(static_cast<long long>(r));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in wherever the digits left are a multiple of three, but not at the front:
        // 1234567 gets one with 6 and with 3 digits left, giving 1.234.567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

std::string gaugeText(const std::string& label, double current, double maximum) {
    // A current value above the maximum lifts the shown maximum: 120 of 100 reads "120 / 120".
    return label + ": " + groupThousands(current) + " / " + groupThousands(std::max(maximum, current));
}

double statValue(const Game& game, const std::string& key) {
    // playerProps comes before playerData, and the first object holding the key decides: an
    // unusable value there gives -1 without a look at the second. Text goes through atof, which
    // yields 0 when it does not start with a number.
    for (const json* source : {&game.playerProps, &game.playerData}) {
        const json* v = jsonFind(*source, key);
        if (!v) continue;
        if (v->is_string()) {
            const double d = std::atof(jsonAsString(*v).c_str());
            return std::isfinite(d) ? d : -1.0;
        }
        if (v->is_number()) return jsonAsDouble(*v, -1.0);
        return -1.0;
    }
    return -1.0;
}

void syncStatusBlock(Game& game) {
    Rml::ElementDocument* doc = game.hudDoc;
    // Leaving before the flag is cleared keeps the block marked dirty until a document exists to
    // write into.
    if (!doc) return;
    game.hud->statusDirty = false;
    setTextById(doc, "pname", game.player.name);
    const float levelValue = statByNames(game, {"level", "lev", "lv"}, static_cast<float>(game.playerLevel));
    // Truncating and limiting the value first keeps the conversion to int in range for extreme
    // levels.
    const int level = static_cast<int>(std::clamp(std::trunc(levelValue), -1e9f, 1e9f));
    setTextById(doc, "lvl", std::to_string(level));
    // This level is shared beyond the block, so it is updated together with the label.
    hudPlayerLevel = level;
    if (Rml::Element* portrait = doc->GetElementById("portrait"))
        portrait->SetAttribute("src", classPortraitPath(game.player.classId, game.player.gender));

    // The fallbacks decide how missing stats look: HP and MP become 1 of 1, a full bar, while SP
    // becomes 1 of 150, nearly empty.
    const float hp = statByNames(game, kHpKeys.current, 1.0f), hpMax = statByNames(game, kHpKeys.maximum, hp);
    const float mp = statByNames(game, kMpKeys.current, 1.0f), mpMax = statByNames(game, kMpKeys.maximum, mp);
    const float sp = statByNames(game, kSpKeys.current, 1.0f), spMax = statByNames(game, kSpKeys.maximum, 150.0f);
    setBarFill(game, "f-hp", hp, hpMax, kBarWidthDp);
    setBarFill(game, "f-mp", mp, mpMax, kBarWidthDp);
    setBarFill(game, "f-sp", sp, spMax, kBarWidthDp);
    // Without EXP stats this is 0 of 0, which setBarFill turns into an empty bar.
    setBarFill(game, "f-exp", statByNames(game, {"expWithin"}, 0.0f), statByNames(game, {"expSpan"}, 0.0f),
               kBarWidthDp);
    game.detectRecoveryFx(hp, hpMax, mp, mpMax);

    const json* pet = activePet(game);
    // Without a pet its frame stays out of the way of the map.
    setClassById(doc, "b-pet", "nopet", pet == nullptr);
    if (Rml::Element* portrait = doc->GetElementById("petportrait")) {
        // With no icon the old src stays on the element, so hiding it is what keeps a former pet's
        // picture from showing.
        const std::string src = pet ? petIconPath(*pet) : std::string();
        if (!src.empty()) portrait->SetAttribute("src", src);
        setPropertyById(doc, "petportrait", "display", src.empty() ? "none" : "block");
    }
    // The pet fields are blanked before leaving; otherwise the name, level and bars of the
    // previous pet would remain.
    if (!pet) {
        setTextById(doc, "petname", "");
        setTextById(doc, "petlvl", "");
        setBarFill(game, "f-php", 0.0f, 1.0f, kBarWidthDp);
        setBarFill(game, "f-pmp", 0.0f, 1.0f, kBarWidthDp);
        return;
    }
    setTextById(doc, "petname", petText(*pet, {"petName", "name", "n"}));
    // petNumber leaves this 1 in place when the pet carries no usable level.
    double petLevel = 1.0;
    petNumber(*pet, {"level", "lev", "lv"}, petLevel);
    setTextById(doc, "petlvl", std::to_string(static_cast<long long>(std::clamp(std::trunc(petLevel), -1e9, 1e9))));
    for (const bool mana : {false, true}) {
        double current = 0.0, maximum = 0.0;
        petGauge(*pet, mana, current, maximum);
        setBarFill(game, mana ? "f-pmp" : "f-php", static_cast<float>(current), static_cast<float>(maximum),
                   kBarWidthDp);
    }
}

void syncGaugeTip(Game& game) {
    HudState& hud = *game.hud;
    std::string key;
    if (game.mobile) {
        // Once the time is up the key stays empty, which leads to an empty text and so hides the
        // tooltip.
        if (game.gameTime - hud.gaugeTipTime < kTapTipSeconds) key = hud.gaugeTipKey;
    } else if (game.ui) {
        // The pointer often rests on a child of the gauge, so the nearest ancestor with a "data-g"
        // value supplies the key.
        for (Rml::Element* e = game.ui->hoverElement(); e; e = e->GetParentNode()) {
            std::string g = e->GetAttribute("data-g", std::string());
            if (!g.empty()) {
                key = std::move(g);
                break;
            }
        }
    }
    std::string text = gaugeTipText(game, key);
    // Key and numbers are both compared, so a tooltip on screen also refreshes when its values
    // change under a resting pointer.
    if (text == hud.gaugeTipShown) return;
    hud.gaugeTipShown = text;
    const std::size_t bar = text.find('|');
    const std::string body = bar == std::string::npos ? std::string() : text.substr(bar + 1);
    const bool petKey = key == "php" || key == "pmp";
    // Both tooltip elements are set in one pass, at most one of them visible. Moving from a player
    // gauge straight to a pet gauge thus hides the first while showing the second.
    for (const bool petTip : {false, true}) {
        const char* id = petTip ? "gtip-pet" : "gtip";
        const bool shown = !body.empty() && petTip == petKey;
        if (shown) {
            setRmlById(game.hudDoc, id, body);
            setPropertyById(game.hudDoc, id, "top", gaugeTipTop(key));
        }
        setPropertyById(game.hudDoc, id, "display", shown ? "block" : "none");
    }
}

}  // namespace qz
