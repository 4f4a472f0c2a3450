// The player's world buffs (scrolls, item bonuses, guild blessings shown as
// HUD icons): one server record merged into the list, and the prompt that
// removes a buff the server marked removable.
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "battle/BattleState.h"
#include "game/Game.h"
#include "net/NetThread.h"
#include "panels/guild/GuildEmblem.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "world/World.h"

namespace qz {

namespace {

// A buff with at least this much time left (300 days) never runs out.
constexpr double kPermanentSeconds = 25920000.0;
// Time left beyond any buff; keeps the end time a sane clock value.
constexpr double kMaxSecondsLeft = 1e10;

// Leading decimal digits of a text as a 64-bit integer; 0 when there are none
// or the value does not fit.
std::int64_t leadingInteger(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE) return 0;
    return static_cast<std::int64_t>(v);
}

// A JSON number truncated, or a string read as a decimal integer; 0 otherwise.
std::int64_t wholeId(const nlohmann::json* v) {
    if (!v) return 0;
    if (v->is_number_integer()) return jsonAsInt64(*v);
    if (v->is_number()) {
        const double d = jsonAsDouble(*v);
        return d > -9.2e18 && d < 9.2e18 ? static_cast<std::int64_t>(d) : 0;
    }
    if (v->is_string()) return leadingInteger(jsonAsString(*v));
    return 0;
}

bool isTrue(const nlohmann::json& record, const char* key) {
    const nlohmann::json* v = jsonFind(record, key);
    return v && v->is_boolean() && jsonAsBool(*v);
}

}  // namespace

void Game::readBuffList(const json& record) {
    if (!record.is_object()) {
        SDL_Log("[buff] registro de buff invalido (%s), ignorado", record.type_name());
        return;
    }
    // 1. The id.
    const json* idValue = jsonFind(record, "bid");
    if (!idValue) idValue = jsonFind(record, "id");
    const std::int64_t id = wholeId(idValue);
    if (id <= 0) {
        SDL_Log("[buff] registro de buff sem id valido, ignorado");
        return;
    }
    // 2. Time left, in seconds.
    double timeLeft = jsonDouble(record, "timeLeft", 0.0, kJsonDecimalText);
    timeLeft = std::isnan(timeLeft) ? 0.0 : std::clamp(timeLeft, -kMaxSecondsLeft, kMaxSecondsLeft);
    // 3. The entry and its catalogue texts.
    PlayerBuff& buff = battle->playerBuffs[id];
    const auto known = battle->buffInfo.find(id);
    const BuffDef* catalogue = known == battle->buffInfo.end() ? nullptr : &known->second;
    // 4-6. Icon, name and description: the record's, else the catalogue's, else unchanged.
    std::string icon;
    if (const json* code = jsonFind(record, "iconCode"); code && code->is_number())
        icon = std::to_string(wholeId(code));
    else
        icon = jsonString(record, "iconCode");
    if (!icon.empty()) buff.iconCode = icon;
    else if (catalogue && !catalogue->iconCode.empty()) buff.iconCode = catalogue->iconCode;
    const std::string name = jsonString(record, "name");
    if (!name.empty()) buff.name = name;
    else if (catalogue && !catalogue->name.empty()) buff.name = catalogue->name;
    std::string text = jsonString(record, "desc");
    if (text.empty()) text = jsonString(record, "description");
    if (!text.empty()) buff.description = text;
    else if (catalogue && !catalogue->description.empty()) buff.description = catalogue->description;
    // 7-11. Kind, counters and end time.
    bool permanent = timeLeft >= kPermanentSeconds;
    if (const json* p = jsonFind(record, "permanent"); p && p->is_boolean()) permanent = jsonAsBool(*p) || permanent;
    buff.negative = isTrue(record, "negative") || isTrue(record, "debuff");
    const json* removable = jsonFind(record, "removable");
    buff.removable = removable && removable->is_boolean() && jsonAsBool(*removable);
    const json* battles = jsonFind(record, "battles");
    buff.battles = battles && battles->is_number()
                       ? static_cast<int>(std::clamp(std::trunc(jsonAsDouble(*battles)), -1e9, 1e9))
                       : 0;
    buff.endTime = permanent ? 0.0 : std::max(timeLeft, 0.0) + gameTime;
    buff.permanent = permanent;
    // 12. A guild emblem drawn in the icon.
    if (const json* emblem = jsonFind(record, "emblem"); emblem && emblem->is_object() && !emblem->empty())
        buff.emblemRml = guildEmblemBox(*emblem, 0.5f, 0.5f, 13.8f, 13.8f);
    // 13. Buffs counted in battles have no end time; a timed one with no time left is gone.
    if (buff.battles > 0) {
        buff.permanent = false;
        buff.endTime = 0.0;
    } else if (!buff.permanent && timeLeft <= 0.0) {
        battle->playerBuffs.erase(id);
    }
}

void askRemoveWorldBuff(Game& game, const std::string& buffId) {
    const std::int64_t id = leadingInteger(buffId);
    if (id < 1) return;
    const auto it = game.battle->playerBuffs.find(id);
    if (it == game.battle->playerBuffs.end() || !it->second.removable) return;
    const std::string name = it->second.name.empty() ? std::string("Buff") : it->second.name;
    const std::string message = escapeRml("Remover o efeito \"" + name + "\"? O tempo restante será perdido.");
    game.confirmModal(
        "Remover efeito", message, "Remover", "Cancelar",
        [&game, id](const std::string& answer, const std::string&) {
            game.modalClose();
            // Straight to the network thread: a second removal of the same
            // buff is the server's to refuse, not the panels' to swallow.
            // The shared modal's confirm button answers "go" (the panels'
            // dialogs rely on it); "ok" is taken too.
            if ((answer == "ok" || answer == "go") && game.net) game.net->rpc("removeScrollBuff", nlohmann::json::array({id}));
        },
        "");
}

}  // namespace qz
