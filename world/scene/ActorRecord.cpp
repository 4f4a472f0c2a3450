// The player record: merging the service's JSON into qz::Actor, the flyer,
// guild emblem and pet readers, the appearance update, the derived colours
// and the idle timers.
//
// Reading rules: a number is a JSON number or a string read by its leading
// decimal number; any other type counts as a missing key. A flag is true for
// boolean true and a non-zero number. A text is a JSON string, else empty.
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>

#include "hud/ServerText.h"
#include "panels/decorations/CoreAttributes.h"
#include "panels/guild/GuildEmblem.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/ActorRecord.h"
#include "world/scene/SceneHelpers.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Merges JSON player records into an Actor and derives a few values from the result.
// applyActorJson drives the merge step by step and hands flyer, pet and emblem to their own
// readers; applyAppearanceJson narrows an update to three keys and takes the same path. When a
// mount, fairy or pet code changes, the sprite pointer kept for the old code is dropped with it.
// The dye hue and the drawn name colour are worked out on demand from the merged fields, while
// updateIdleTimers restamps idleSince from the game clock.
constexpr std::uint32_t kDefaultTitleColor = 0xff63e0ffu;
constexpr std::uint32_t kDefaultSpecialTitleColor = 0xffff7dffu;

// A number of the record, or nothing when the key is missing or holds
// another type. Values that are not finite read as 0.
std::optional<double> number(const json& record, const char* key) {
    const json* v = jsonFind(record, key);
    if (!v || !(v->is_number() || v->is_string())) return std::nullopt;
    // Text always yields a value, with 0 as the fallback, so a key holding text stops firstNumber
    // from trying the later keys.
    return jsonAsDouble(*v, 0.0, kJsonDecimalText);
}

// The first of `keys` that holds a number.
std::optional<double> firstNumber(const json& record, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (auto v = number(record, key)) return v;
    return std::nullopt;
}

// Text reads as false here, even "1" or "true"; wingHide adds its own test for those two.
bool flag(const json& v) {
    if (v.is_boolean()) return jsonAsBool(v);
    if (v.is_number()) return jsonAsDouble(v, 0.0) != 0.0;
    return false;
}

std::string recordText(const json& record, const char* key) { return jsonString(record, key); }

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Half away from zero, held to the int range.
int rounded(double v) { return clampToInt<int>(std::round(v)); }

// A resource code given as a number (its decimal digits) or as text.
std::string codeOf(const json& v) {
    if (v.is_string()) return jsonAsString(v);
    if (v.is_number()) return std::to_string(jsonAsInt64(v, 0));
    return {};
}

// The own actor may be the player object itself or another Actor carrying the same id. Id 0 is
// left out of the id test, or each actor whose id is still 0 would count as the own one.
bool isOwnActor(const Game& game, const Actor& actor) {
    return &actor == &game.player || (game.player.id != 0 && actor.id == game.player.id);
}

// QZ_TEST_SELF_BODY "class:gender" gives the own actor a plain body of that
// class; read once.
void applySelfBodyHook(Actor& actor) {
    static const struct Hook {
        bool on = false;
        int classId = 0, gender = 0;
        Hook() {
            const char* v = testHooks().testSelfBody.get();
            if (!v) return;
            int c = 0, g = 0;
            const int n = std::sscanf(v, "%d:%d", &c, &g);
            // "3:1" gives class 3 and gender 1, "3" alone gives gender 0, and text without a
            // positive class leaves the hook off.
            if (n >= 1 && c > 0) on = true, classId = c, gender = n >= 2 ? g : 0;
        }
    } hook;
    if (!hook.on) return;
    actor.classId = hook.classId;
    actor.gender = hook.gender;
    actor.dressResCode.clear();
    actor.weaponResCode.clear();
    actor.visibleWingResCode.clear();
}

// Needs an attack value: without one, or with a negative one, the stored power stays. Other stats
// missing from the record count as 0, since the -1 fallback is raised to 0. Level 10, attack 100,
// defence 50 and 1000 hit points give 1000 + 30 + 100 + 120 = 1250.
void readCombatPower(Actor& actor, const json& record) {
    const auto attack = firstNumber(record, {"AF", "attack", "finalAttack"});
    if (!attack || *attack < 0.0) return;
    auto first = [&record](std::initializer_list<const char*> keys) {
        const auto v = firstNumber(record, keys);
        return v ? *v : -1.0;
    };
    const double p = std::max(first({"AM", "mAttack", "finalMAttack"}), 0.0) + *attack;
    const double d = std::max(first({"DF", "defence", "finalDefence"}), 0.0);
    const double m = std::max(first({"DM", "mDefence", "finalMDefence"}), 0.0);
    const double h = std::max(first({"hpMax", "maxHp", "mhp", "finalHp", "HP"}), 0.0);
    const double q = std::max(first({"mpMax", "maxMp", "mmp", "finalMp", "MP"}), 0.0);
    const double i = std::max(first({"Ace", "hit", "finalHit"}), 0.0);
    const double e = std::max(first({"Eva", "dodge", "finalDodge"}), 0.0);
    const double s = std::max(first({"Vel", "speed", "finalSpeed"}), 0.0);
    const double c = std::max(first({"CH", "critical", "finalCritical"}), 0.0);
    const double l = std::max(first({"level", "lv"}), 0.0);
    // With neither attack nor defence the power is 0, whatever the level and hit points would add.
    if (p + d + m <= 0.0) {
        actor.combatPower = 0;
        return;
    }
    const double power =
        l * 100.0 + (m + d) * 0.6 + p + h * 0.12 + q * 0.05 + (e + i) * 4.0 + s * 0.4 + c * 0.25;
    actor.combatPower = clampToInt<std::int64_t>(std::round(power));
}

}  // namespace

// The order of steps matters in places: wingHide is read after wingResCode so that the visible
// wing reflects both, and the test body is applied after dress, weapon, wings and gender so that
// the record cannot overwrite it.
void applyActorJson(Game& game, Actor& actor, const json& record) {
    if (!record.is_object()) {
        SDL_Log("[cena] registro de jogador ignorado: %s em vez de objeto", record.type_name());
        return;
    }
    // 1. Decorations.
    applyDecoShow(game, actor, record);

    // 2. Name.
    if (const json* v = jsonFind(record, "name"); v && v->is_string()) {
        std::string name = jsonAsString(*v);
        shortenDevTag(name);
        // Tested after the tag was shortened, so a name that ends up empty keeps the old one.
        if (!name.empty()) actor.name = std::move(name);
    }
    // 3. Balloon skin.
    for (const char* key : {"dialogBalloonTheme", "activeDialogBalloonTheme"}) {
        // The first text that is not empty wins; if both are empty the present skin stays.
        std::string theme = recordText(record, key);
        if (!theme.empty()) {
            actor.dialogBalloonTheme = std::move(theme);
            break;
        }
    }
    // 4-5.
    if (const json* v = jsonFind(record, "dead")) actor.dead = flag(*v);
    if (auto v = number(record, "classId"); v && *v > 0.0) {
        const int cls = clampToInt<int>(*v);
        // A fraction such as 0.4 passes the first test but converts to 0, so the whole number is
        // tested again.
        if (cls > 0) actor.classId = cls;
    }
    // 6-8. Dress and dyes.
    if (record.contains("dressResCode")) {
        const std::string code = recordText(record, "dressResCode");
        // A present key whose value is not text starting with 2060 undresses the actor, and dyeHue
        // then falls back to the body's hue.
        actor.dressResCode = startsWith(code, "2060") ? code : std::string();
    }
    if (const json* v = jsonFind(record, "bodyDyeHue")) actor.bodyDyeHue = jsonAsInt(*v, 0, kJsonIntegerText);
    if (const json* v = jsonFind(record, "visualDyes"); v && v->is_object()) {
        // The map is replaced as a whole, so a dress absent from the new one loses its dye.
        actor.visualDyes.clear();
        for (const auto& [key, hue] : v->items())
            if (hue.is_number()) actor.visualDyes[key] = jsonAsInt(hue, 0);
    }
    // 9-10. Battle, party, player killing.
    if (const json* v = jsonFind(record, "inBattle")) actor.inBattle = flag(*v);
    if (const json* v = jsonFind(record, "isPartyLeader")) actor.isPartyLeader = flag(*v);
    else if (const json* w = jsonFind(record, "partyLeader")) actor.isPartyLeader = flag(*w);
    if (auto v = number(record, "pkPoints")) actor.pkPoints = clampToInt<int>(*v);
    // Stricter than the other flags: a number here changes nothing.
    if (const json* v = jsonFind(record, "pkRed"); v && v->is_boolean()) actor.pkRed = jsonAsBool(*v);

    // 11. Flight.
    if (const json* v = jsonFind(record, "isFlying")) actor.isFlying = flag(*v);
    readFlyerJson(game, actor, record);

    // 12. Mount.
    if (auto v = number(record, "mountResCode")) {
        const std::int64_t n = clampToInt<std::int64_t>(*v);
        const std::string code = n < 1 ? std::string() : std::to_string(n);
        // The sprite is dropped only on a real change, so repeated records keep the one already
        // found. A number below 1 gives an empty code, which dismounts the actor.
        if (code != actor.mountResCode) {
            actor.mountResCode = code;
            actor.mountSprite = nullptr;
        }
    }
    // 13. Name colour by the service's colour number.
    if (auto v = number(record, "nameColor")) {
        const int c = clampToInt<int>(*v);
        // Numbers outside this list leave the present colour as it is.
        if (c >= 320) actor.nameColor = 0xffb9a096u;
        else if (c == 150) actor.nameColor = 0xffff5c9bu;
        else if (c == 180) actor.nameColor = 0xff4444efu;
        else if (c == -100) actor.nameColor = 0xfff6823bu;
        else if (c == 2) actor.nameColor = 0xff84c716u;
    }
    // 14. VIP level, from the level or from the VIP title.
    if (record.contains("vipDmLevel") || record.contains("vipTitleId") || record.contains("activeVipTitleId")) {
        // One of the three keys is enough to recompute the level from this record alone. A level
        // of 1 to 9 wins; otherwise a title such as 9003 gives level 3, and with neither the level
        // becomes 0. The active title is looked at only when vipTitleId is missing or below 1.
        const auto level = number(record, "vipDmLevel");
        const int l = level ? rounded(*level) : 0;
        const auto title = number(record, "vipTitleId");
        int t = title ? rounded(*title) : 0;
        if (t < 1) {
            const auto active = number(record, "activeVipTitleId");
            t = active ? rounded(*active) : 0;
        }
        if (l >= 1 && l <= 9) actor.vipLevel = l;
        else if (t >= 9001 && t <= 9009) actor.vipLevel = t - 9000;
        else actor.vipLevel = 0;
    }
    // 15.
    if (auto v = number(record, "memberType")) actor.memberType = std::max(rounded(*v), 0);

    // 16-17. Titles.
    if (record.contains("activeTitleName")) {
        actor.activeTitleName = filterDisplayText(recordText(record, "activeTitleName"));
        // The colour is read only together with the name, and a new title without a colour takes
        // the default instead of keeping the previous title's.
        actor.activeTitleColor = jsonColorOr(record, "activeTitleColor", kDefaultTitleColor);
    }
    const char* specialKey = record.contains("activeSpecialTitleName") ? "activeSpecialTitleName"
                             : record.contains("actTitleName")       ? "actTitleName"
                                                                     : nullptr;
    if (specialKey) {
        actor.specialTitleName = filterDisplayText(recordText(record, specialKey));
        // Chosen apart from the name key, so a name under one spelling may be paired with a colour
        // under the other.
        const char* colourKey = record.contains("activeSpecialTitleColor") ? "activeSpecialTitleColor" : "actTitleColor";
        actor.specialTitleColor = jsonColorOr(record, colourKey, kDefaultSpecialTitleColor);
    }
    // 18. Weapon: the first valid of the two keys; an invalid one clears the layer.
    for (const char* key : {"weaponResCode", "primaryWeaponResCode"}) {
        if (!record.contains(key)) continue;
        const std::string code = recordText(record, key);
        // Codes starting with 2070390 share the weapon prefix but belong to the wings read below,
        // so they are refused as weapons.
        actor.weaponResCode = startsWith(code, "2070") && !startsWith(code, "2070390") ? code : std::string();
        if (!actor.weaponResCode.empty()) break;
    }
    // 19. Wings.
    if (record.contains("wingResCode") || record.contains("wingHide")) {
        if (record.contains("wingResCode")) {
            const std::string code = recordText(record, "wingResCode");
            // The code is kept even while the wings are hidden, so a later record carrying only a
            // false wingHide brings them back.
            actor.wingResCode = code.size() >= 7 && startsWith(code, "2070390") ? code : std::string();
        }
        if (const json* v = jsonFind(record, "wingHide")) {
            actor.wingHide = flag(*v) || (v->is_string() && (*v == "1" || *v == "true"));
        }
        actor.visibleWingResCode = actor.wingHide ? std::string() : actor.wingResCode;
    }
    // 20.
    if (auto v = firstNumber(record, {"gender", "sex"})) actor.gender = clampToInt<int>(*v);

    // 21.
    if (isOwnActor(game, actor)) applySelfBodyHook(actor);

    // 22.
    readCombatPower(actor, record);

    // 23. Fairy.
    if (const json* v = jsonFind(record, "fairyResCode")) {
        std::string code = codeOf(*v);
        // A fairy code of 0, as number or text, means no fairy, the same as an empty one.
        if (code == "0") code.clear();
        if (code != actor.fairyResCode) {
            actor.fairyResCode = std::move(code);
            actor.fairySprite = nullptr;
            // Without this reset the new fairy would pass for one whose frames were already
            // requested.
            actor.fairyFramesRequested = false;
        }
    }
    // 24-26.
    if (const json* v = jsonFind(record, "showPetObj")) readShownPetJson(actor, *v);
    if (record.contains("nucleusAttr")) {
        const std::string attr = recordText(record, "nucleusAttr");
        // What is stored is the result of nucleusAttrColor, not the attribute; a present key
        // without text clears it.
        actor.nucleusAttr = attr.empty() ? std::string() : nucleusAttrColor(attr);
    }
    if (const json* v = jsonFind(record, "guildEmblemDisplay")) readGuildEmblemJson(game, actor, *v);
}

void readFlyerJson(Game&, Actor& actor, const json& record) {
    const std::string back = jsonResCode(record, "flyerResCode");
    const std::string front = jsonResCode(record, "flyerFrontResCode");
    if (back.empty() && front.empty()) return;
    // Both codes are written together, so a record naming only one sheet clears the other.
    actor.flyerResCode = back;
    actor.flyerFrontResCode = front;
    // Defaults go in before the style is read, so a flyer with a partial style, or none, inherits
    // nothing from the one before it.
    actor.flyerFrames = 26;
    actor.flyerFps = 15.0f;
    actor.flyerLift = 105.0f;
    actor.flyerArtX = 0.0f;
    actor.flyerArtY = 0.0f;
    actor.flyerRiderY = 0.0f;
    actor.flyerScale = 1.0f;
    const json* style = jsonFind(record, "flyerStyle");
    if (!style || !style->is_object()) return;
    // A key that is missing or not a number keeps the default just set. Others are held to the
    // range: 200 frames become 88, a scale of 0.1 becomes 0.3.
    auto read = [style](const char* key, double lo, double hi, auto& field) {
        const json* v = jsonFind(*style, key);
        if (!v || !v->is_number()) return;
        const double d = jsonAsDouble(*v, static_cast<double>(field));
        using Field = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_integral_v<Field>) field = clampToInt<Field>(std::clamp(d, lo, hi));
        else field = static_cast<Field>(std::clamp(d, lo, hi));
    };
    read("frames", 1.0, 88.0, actor.flyerFrames);
    read("fps", 1.0, 30.0, actor.flyerFps);
    read("lift", 0.0, 200.0, actor.flyerLift);
    read("artX", -200.0, 200.0, actor.flyerArtX);
    read("artY", -200.0, 200.0, actor.flyerArtY);
    read("riderY", -120.0, 160.0, actor.flyerRiderY);
    read("scale", 0.3, 2.5, actor.flyerScale);
}

void readGuildEmblemJson(Game&, Actor& actor, const json& display) {
    const json* visible = jsonFind(display, "visible");
    const json* emblem = jsonFind(display, "emblem");
    if (visible && flag(*visible) && emblem) actor.guildEmblemRml = guildEmblemInline(*emblem, 16.0f);
    else actor.guildEmblemRml.clear();
}

void readShownPetJson(Actor& actor, const json& pet) {
    std::string code;
    std::int64_t id = 0;
    int hue = 0;
    if (pet.is_object()) {
        if (const json* v = jsonFind(pet, "resCode")) code = codeOf(*v);
        id = jsonId(pet, "id");
        hue = jsonInt(pet, "dyeHue", 0);
    }
    actor.petDyeHue = hue;
    if (code == "0") code.clear();
    // Must be compared before the new code is moved in. The same pet with a new dye keeps its
    // sprite and its place; a different one is placed afresh.
    if (code != actor.petResCode) {
        actor.petSprite = nullptr;
        actor.petPlaced = false;
    }
    actor.petResCode = std::move(code);
    // The id is kept only beside a code, so an actor without a pet has id 0.
    actor.petId = actor.petResCode.empty() ? 0 : id;
}

// Copies just these keys, so a name, title or stat in the same update has no effect. An update
// with none of them skips the merge.
void Game::applyAppearanceJson(Actor& actor, const json& update) {
    if (!update.is_object()) return;
    json picked = json::object();
    for (const char* key : {"dressResCode", "wingResCode", "wingHide"})
        if (const json* v = jsonFind(update, key)) picked[key] = *v;
    if (!picked.empty()) applyActorJson(*this, actor, picked);
}

// A dressed actor never uses the body's hue: a dress without an entry in visualDyes is drawn with
// hue 0.
int Actor::dyeHue() const {
    if (dressResCode.empty()) return bodyDyeHue;
    auto it = visualDyes.find(dressResCode);
    return it == visualDyes.end() ? 0 : it->second;
}

std::uint32_t Actor::drawnNameColor() const {
    if (pkRed) return 0xff6b6bffu;
    if (pkPoints > 0) {
        // The cap keeps the subtraction inside the lower two bytes: 200 * 174 = 34800 is just
        // below 0x8800 = 34816, so the leading ff stays whole. With 100 points v is 0xff4408.
        const std::uint32_t v = 0xff8800u - static_cast<std::uint32_t>(std::min(pkPoints, 200)) * 174u;
        // Swaps the outer bytes, since the result holds red lowest: 0xff4408 becomes 0xff0844ff.
        return 0xff000000u | ((v >> 16) & 0xffu) | (v & 0xff00u) | ((v & 0xffu) << 16);
    }
    return nameColor;
}

namespace {

// QZ_FAKE_SPEECH: a sample balloon over the own actor, 6 s after the first
// map frame and then every 3 s, eleven times, each shown for 2.9 s.
void fakeSpeechTick(Game& game) {
    static const bool on = testHooks().fakeSpeech.get() != nullptr;
    if (!on || game.screenState != kScreenMap) return;
    ActorFrameState& f = game.world->frame;
    // A negative value means the start has not been stamped yet.
    if (f.fakeSpeechFirstFrame < 0.0) f.fakeSpeechFirstFrame = game.gameTime;
    if (f.fakeSpeechShown >= 11) return;
    // The count sets the schedule: the first balloon is due at 6 s, the fourth at 15 s and the
    // last at 36 s.
    if (game.gameTime < f.fakeSpeechFirstFrame + 6.0 + 3.0 * f.fakeSpeechShown) return;
    static const char* const kSamples[] = {"Ola!", "Alguem para o grupo?", "Vendo asas raras", "Boa caçada!"};
    game.player.speechText = kSamples[f.fakeSpeechShown % 4];
    game.player.speechUntil = game.gameTime + 2.9;
    // Speaking counts as activity, so the idle time starts over.
    game.player.idleSince = game.gameTime;
    ++f.fakeSpeechShown;
}

// A negative idleSince means not yet stamped. Restamping on each call while the actor is busy or
// the map is not shown makes the time since idleSince the length of the current rest.
void touchIdle(const Game& game, Actor& actor, bool inMap) {
    if (actor.idleSince < 0.0 || actor.moving || actor.inBattle || actor.dead || !inMap)
        actor.idleSince = game.gameTime;
}

}  // namespace

void updateIdleTimers(Game& game) {
    const bool inMap = game.screenState == kScreenMap;
    touchIdle(game, game.player, inMap);
    for (auto& [id, actor] : game.world->scenePlayers) touchIdle(game, actor, inMap);
    fakeSpeechTick(game);
}

}  // namespace qz
