// The player's long buffs: one buff record into the buff list.
#include "game/Game.h"
#include "battle/BattleState.h"

#include <cstdint>

#include "inventory/InventoryJson.h"
#include "util/Json.h"

namespace qz {

using namespace inventory_json;

void Game::readBuffList(const json& buff) {
    if (!buff.is_object()) return;
    const std::int64_t id = buff.contains("bid") ? jsonId(buff, "bid") : jsonId(buff, "id");
    if (id <= 0) return;
    const double timeLeft = jsonDouble(buff, "timeLeft", 0.0, kJsonDecimalText);
    const int battles = jsonInt(buff, "battles", 0, kJsonDecimalText);
    const bool permanent = (buff.contains("permanent") && buff["permanent"].is_boolean() && buff["permanent"].get<bool>()) ||
                           timeLeft >= 2592000.0;
    const bool timed = !permanent && battles <= 0;
    if (timed && !(timeLeft > 0.0)) {
        battle->playerBuffs.erase(id);
        return;
    }
    PlayerBuff& entry = battle->playerBuffs[id];
    if (buff.contains("iconCode")) entry.iconCode = iconCodeText(buff);
    if (buff.contains("name")) entry.name = jsonString(buff, "name");
    if (buff.contains("desc")) entry.description = jsonString(buff, "desc");
    else if (buff.contains("description")) entry.description = jsonString(buff, "description");
    if (buff.contains("emblem") && buff["emblem"].is_object()) entry.emblem = buff["emblem"].dump();
    if (buff.contains("removable") && buff["removable"].is_boolean()) entry.removable = buff["removable"].get<bool>();
    entry.negative = (buff.contains("negative") && buff["negative"].is_boolean() && buff["negative"].get<bool>()) ||
                     (buff.contains("debuff") && buff["debuff"].is_boolean() && buff["debuff"].get<bool>());
    entry.permanent = permanent && battles <= 0;
    entry.battles = battles;
    entry.endTime = timed ? gameTime + timeLeft : 0.0;
}

}  // namespace qz
