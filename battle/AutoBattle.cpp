// The automatic battle: the settings of each character (a file in the cache
// directory plus the copy the game service keeps), the per-pet part of them,
// the mode switch with its turn allowance, and the automatic command that
// answers a command prompt.
#include "battle/AutoBattle.h"

#include "rml/Rml.h"
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ui/UiHelpers.h"
#include "battle/AutoBattleState.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/pets/PetsState.h"
#include "util/Files.h"
#include "util/Json.h"
#include "util/PrivateFile.h"
#include "world/WorldState.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Keeps one character's automatic-battle settings in memory, on disk and on the game service, and
// turns them into the command that answers a prompt. Loading layers the file and then the
// service's copy over the defaults; saving writes the file and, after that merge, the service too.
// The fighting pet's values sit flat beside the player's and are swapped in from "pets" when
// another pet becomes active. autoBattleStep reloads on a character change, follows the pet, then
// queues a paced command and counts the turn.
constexpr int kTurnAllowance = 150;
constexpr double kStepPace = 0.9;
constexpr std::size_t kMaxSettingsFileBytes = 256 * 1024;
const char* const kTurnsOver = "Combate automático encerrado: os turnos acabaram.";

// The keys that follow the fighting pet, in the order they are stored.
constexpr const char* kPetKeys[] = {"petSkillId",         "petAutoDefence",    "petHpThreshold", "petSelfHealId",
                                    "petSelfHealKind",    "petMpThreshold",    "petMpItemId",    "petAllyHpThreshold",
                                    "petAllyHealId",      "petAllyHealKind",   "petPetHealThreshold",
                                    "petPetHealId",       "petPetHealKind"};

// A number member truncated to an integer; `fallback` when missing or not a number.
std::int64_t wholeNumber(const json& obj, const char* key, std::int64_t fallback) {
    // The value passes through a double, so 12.7 becomes 12 and whole numbers are sure to be exact
    // only up to 2^53. Converting a double outside the 64-bit range is undefined, hence the clamp
    // to 9.0e18, just below the limit of about 9.22e18.
    const double v = jsonNumOr(obj, key, static_cast<double>(fallback));
    if (!std::isfinite(v)) return fallback;
    return static_cast<std::int64_t>(std::clamp(v, -9.0e18, 9.0e18));
}

// Typed reads of a setting, as the JSON library reads them: a value of
// another type gives the default.
int settingInt(const json& settings, const char* key, int fallback) {
    const json* v = jsonFind(settings, key);
    if (!v || !v->is_number()) return fallback;
    return jsonAsInt(*v, fallback);
}

bool settingBool(const json& settings, const char* key, bool fallback) {
    const json* v = jsonFind(settings, key);
    return v && v->is_boolean() ? jsonAsBool(*v) : fallback;
}

std::string settingText(const json& settings, const char* key, const std::string& fallback) {
    const json* v = jsonFind(settings, key);
    return v && v->is_string() ? jsonAsString(*v) : fallback;
}

json settingOr(const json& settings, const char* key, const json& fallback) {
    const json* v = jsonFind(settings, key);
    return v ? *v : fallback;
}

// Replaces the known settings by the values `source` holds for them.
void takeKnownKeys(json& settings, const json& source) {
    // Values are copied without a type check, so the typed readers above are what guards against a
    // wrong type. "pets" is replaced as a whole, not merged pet by pet.
    for (auto it = source.begin(); it != source.end(); ++it)
        if (settings.contains(it.key())) settings[it.key()] = it.value();
}

std::int64_t currentCharacter(const Game& game) { return game.player.id; }

}  // namespace

// Doubles as the list of known keys: takeKnownKeys drops a loaded key that is absent here, so a
// new setting must be added to this table to survive a reload. A per-pet setting also belongs in
// kPetKeys.
json defaultAutoBattleSettings() {
    return json{{"enabled", false},
                {"playerSkillId", 0},
                {"playerAutoDefence", false},
                {"playerHpThreshold", 50},
                {"playerHealId", 0},
                {"playerHealKind", "item"},
                {"playerMpThreshold", 35},
                {"playerMpItemId", 0},
                {"allyHpThreshold", 0},
                {"allyHealId", 0},
                {"allyHealKind", "skill"},
                {"petHealThreshold", 0},
                {"petHealId", 0},
                {"petHealKind", "skill"},
                {"petSkillId", 0},
                {"petAutoDefence", false},
                {"petHpThreshold", 50},
                {"petSelfHealId", 0},
                {"petSelfHealKind", "item"},
                {"petMpThreshold", 35},
                {"petMpItemId", 0},
                {"petAllyHpThreshold", 0},
                {"petAllyHealId", 0},
                {"petAllyHealKind", "skill"},
                {"petPetHealThreshold", 0},
                {"petPetHealId", 0},
                {"petPetHealKind", "skill"},
                {"petId", 0},
                {"pets", json::object()}};
}

std::string autoBattleSettingsPath(const std::string& cacheDir, std::int64_t characterId) {
    return cacheDir + "auto_battle_" + std::to_string(characterId) + ".json";
}

// Later layers win: a playerHpThreshold of 60 in the file and 70 in the service's copy ends as 70.
void Game::loadAutoBattleSettings() {
    AutoBattleState& a = battle->autoBattle;
    const std::int64_t cid = currentCharacter(*this);
    a.autoBattleSettingsChar = cid;
    a.autoBattleSettings = defaultAutoBattleSettings();
    if (cid > 0) {
        const std::string path = autoBattleSettingsPath(cacheDir, cid);
        std::string text;
        const FileRead got = readRegularFile(path, text, {.maxBytes = kMaxSettingsFileBytes});
        if (got.ok()) {
            json file = jsonParse(text);
            text.clear();
            text.shrink_to_fit();
            if (file.is_object()) {
                takeKnownKeys(a.autoBattleSettings, file);
            } else {
                SDL_Log("[batalha] configuracao de auto combate ilegivel em %s", path.c_str());
            }
        } else if (got.unusable()) {
            SDL_Log("[batalha] configuracao de auto combate ignorada (%s): %s", path.c_str(), got.reason.c_str());
        }
    }
    bool upload = false;
    // A later load with autoBattleMerged still set skips this and takes just the file. When the
    // service holds no settings object, local settings that differ from the defaults are marked
    // for upload.
    if (a.autoBattleServerSeen && !a.autoBattleMerged && cid > 0) {
        if (a.autoBattleServerCopy.is_object())
            takeKnownKeys(a.autoBattleSettings, a.autoBattleServerCopy);
        else
            upload = a.autoBattleSettings != defaultAutoBattleSettings();
        a.autoBattleMerged = true;
    }
    a.autoBattleOn = settingBool(a.autoBattleSettings, "enabled", false);
    a.autoTurnsLeft = kTurnAllowance;
    hud->statusDirty = true;
    // Before the merge the file is left as it was read. Afterwards it is rewritten, so it also
    // holds what came from the service.
    if (a.autoBattleMerged) {
        std::string why;
        if (!replacePrivateFile(autoBattleSettingsPath(cacheDir, cid), a.autoBattleSettings.dump(), &why))
            SDL_Log("[batalha] falha ao gravar a configuracao de auto combate: %s", why.c_str());
        if (upload && net) net->rpc("saveAutoBattleConfig", json::array({nullptr, a.autoBattleSettings}));
    }
}

void Game::saveAutoBattleSettings() {
    AutoBattleState& a = battle->autoBattle;
    const std::int64_t cid = currentCharacter(*this);
    if (cid <= 0) return;
    if (!a.autoBattleSettings.is_object()) a.autoBattleSettings = defaultAutoBattleSettings();
    json& s = a.autoBattleSettings;
    s["enabled"] = a.autoBattleOn;
    const std::int64_t pet = wholeNumber(s, "petId", 0);
    if (pet > 0) {
        // The pet's entry keeps just what differs from the defaults: with petHpThreshold at 70 and
        // the rest untouched it is {"petHpThreshold": 70}. A missing key compares as its default.
        // The new entry replaces the old one, so a value set back to its default disappears.
        const json defaults = defaultAutoBattleSettings();
        json entry = json::object();
        for (const char* key : kPetKeys)
            if (settingOr(s, key, defaults[key]) != defaults[key]) entry[key] = s[key];
        if (!s["pets"].is_object()) s["pets"] = json::object();
        s["pets"][std::to_string(pet)] = std::move(entry);
    }
    std::string why;
    if (!replacePrivateFile(autoBattleSettingsPath(cacheDir, cid), s.dump(), &why))
        SDL_Log("[batalha] falha ao gravar a configuracao de auto combate: %s", why.c_str());
    // Sending before the merge could replace the service's copy with settings that never took it
    // in. The character test keeps one character's record from being sent for another.
    if (a.autoBattleMerged && cid == a.autoBattleSettingsChar && net)
        net->rpc("saveAutoBattleConfig", json::array({nullptr, s}));
}

std::int64_t Game::activePetId() const {
    const BattleMembers& b = *battle;
    // In the player's own battle the combatant at position 15 decides; a watched or replayed
    // battle falls through to the pet list.
    if (b.battleOpen && !b.spectating && !b.replaying) {
        if (const auto it = b.combatants.find(15); it != b.combatants.end() && it->second.id > 0) return it->second.id;
    }
    const json& pets = petsState->pets;
    const auto idOf = [](const json& pet) {
        return wholeNumber(pet, "id", wholeNumber(pet, "petId", 0));
    };
    if (pets.is_array())
        for (const json& pet : pets)
            if (jsonNumOr(pet, "state", 0.0) > 0.0) return idOf(pet);
    const json& current = petsState->activePet;
    if (jsonNumOr(current, "state", 0.0) > 0.0) return idOf(current);
    return 0;
}

void Game::syncAutoBattlePet() {
    AutoBattleState& a = battle->autoBattle;
    if (!a.autoBattleMerged || currentCharacter(*this) != a.autoBattleSettingsChar) return;
    if (!a.autoBattleSettings.is_object()) return;
    const std::int64_t active = activePetId();
    json& s = a.autoBattleSettings;
    if (active <= 0 || active == wholeNumber(s, "petId", 0)) return;
    if (!s["pets"].is_object()) s["pets"] = json::object();
    // With no stored pets and no petId, the flat values belong to no pet yet, so the first active
    // pet inherits them. Otherwise they are replaced: for pet 8 without an entry, petHpThreshold
    // returns to 50. What the previous pet keeps is the entry from its last save.
    if (!s["pets"].empty() || wholeNumber(s, "petId", 0) > 0) {
        const json defaults = defaultAutoBattleSettings();
        const json& entry = jsonMember(s["pets"], std::to_string(active));
        for (const char* key : kPetKeys) s[key] = entry.is_object() && entry.contains(key) ? entry[key] : defaults[key];
    }
    // Must come before the save, which files the flat values under petId.
    s["petId"] = active;
    saveAutoBattleSettings();
    a.combatWindowDirty = true;
}

json Game::autoBattleCommand() const {
    const json& s = battle->autoBattle.autoBattleSettings;
    // The settings go out under their own names, and several of the player's are repeated under a
    // second name, such as hpThreshold for playerHpThreshold. The flat pet values stay in; the
    // per-pet store and petId are stripped.
    json command = s.is_object() ? s : defaultAutoBattleSettings();
    command.erase("pets");
    command.erase("petId");
    command["enabled"] = true;
    command["autoBattle"] = true;
    command["hpThreshold"] = settingInt(s, "playerHpThreshold", 50);
    command["mpThreshold"] = settingInt(s, "playerMpThreshold", 35);
    // A healing skill's id must not pass as an item: with playerHealKind "skill" and playerHealId
    // 12 this is 0, while playerHealId still carries 12.
    command["hpItemInstanceId"] =
        settingText(s, "playerHealKind", "item") == "item" ? settingOr(s, "playerHealId", 0) : json(0);
    command["mpItemInstanceId"] = settingOr(s, "playerMpItemId", 0);
    command["autoDefence"] = settingBool(s, "playerAutoDefence", false);
    return command;
}

int Game::autoBattleTurnsLeft() const { return battle->autoBattle.autoTurnsLeft; }

void Game::setAutoBattle(bool on, const char* message) {
    AutoBattleState& a = battle->autoBattle;
    // Loading also sets autoBattleOn from the stored "enabled", so it has to happen before the new
    // state is assigned.
    if (currentCharacter(*this) != a.autoBattleSettingsChar) loadAutoBattleSettings();
    // Switching on while already on keeps the turns that are left.
    if (on && !a.autoBattleOn) a.autoTurnsLeft = kTurnAllowance;
    a.autoBattleOn = on;
    saveAutoBattleSettings();
    if (message) showToast(message);
    battle->battleDirty = true;
    hud->statusDirty = true;
}

void Game::autoBattleStep() {
    AutoBattleState& a = battle->autoBattle;
    const std::int64_t cid = currentCharacter(*this);
    if (cid > 0 && cid != a.autoBattleSettingsChar) loadAutoBattleSettings();
    syncAutoBattlePet();
    if (hudDoc && (a.autoBattleOn ? 1 : 0) != a.hudBadgeApplied) {
        setClassById(hudDoc, "auto", "on", a.autoBattleOn);
        a.hudBadgeApplied = a.autoBattleOn ? 1 : 0;
    }
    const BattleMembers& b = *battle;
    if (!a.autoBattleOn || !b.battleOpen || !b.cmdReady || b.spectating || b.battleEnded || b.playing ||
        b.cmdQueued || b.cmdSent)
        return;
    if (b.cmdSendAt > 0.0 || battleIntroPlaying()) return;
    if (gameTime - a.autoBattleLastStep < kStepPace) return;
    if (a.autoTurnsLeft <= 0) {
        setAutoBattle(false, kTurnsOver);
        return;
    }
    // Stamped before queueing, so a refused command also waits out the pace before the next try,
    // though it uses up no turn.
    a.autoBattleLastStep = gameTime;
    json command = autoBattleCommand();
    clearBattlePick();
    if (!queueBattleCommands(json::array({std::move(command)}))) return;
    a.autoTurnsLeft = std::max(a.autoTurnsLeft - 1, 0);
    // While the encounter buff runs, the allowance returns to 150 after a queued command. Without
    // the buff, a count of 1 drops to 0 and the mode ends in this step, with its last command
    // already queued.
    if (world->encounterBuffEnd > gameTime && a.autoTurnsLeft < kTurnAllowance)
        a.autoTurnsLeft = kTurnAllowance;
    else if (a.autoTurnsLeft == 0)
        setAutoBattle(false, kTurnsOver);
    battle->battleDirty = true;
}

void Game::autoBattleTick() {
    // Answers the open prompt at once: this method neither checks the mode or the pace nor uses up
    // a turn.
    if (!battleCanCommand()) return;
    if (currentCharacter(*this) != battle->autoBattle.autoBattleSettingsChar) loadAutoBattleSettings();
    json list = json::array();
    // In the pet's phase a held command goes first and the automatic one second; it is copied into
    // the list before clearBattlePick runs.
    if (battle->petPhase && !battle->heldCommand.is_null()) list.push_back(battle->heldCommand);
    list.push_back(autoBattleCommand());
    clearBattlePick();
    queueBattleCommands(std::move(list));
}

}  // namespace qz
