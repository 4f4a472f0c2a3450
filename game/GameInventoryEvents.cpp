// The player's bag, equipment and pets as documents and pushes: storing
// them, marking the views to rebuild, asking the service for more, the
// skill and buff definitions, the long buffs, the quest guide, and the
// test and dump hooks that act on the bag and the pet view.
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "game/GameHelpers.h"
#include "net/NetThread.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

// An icon code as text: a number written as a decimal integer, else the text field.
std::string iconCodeText(const json& obj) {
    // Numeric codes go through a double, which holds integers of this size exactly, and come out
    // as plain digits without exponent or fraction, the form resCodePath can read.
    auto it = obj.find("iconCode");
    if (it != obj.end() && it->is_number()) return std::to_string(static_cast<long long>(it->get<double>()));
    return jsonString(obj, "iconCode");
}

// The order of the keys is their priority; a key that is present but empty is passed over like a
// missing one.
std::string firstNonEmptyText(const json& obj, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        std::string text = jsonString(obj, key);
        if (!text.empty()) return text;
    }
    return {};
}

// Writes a value to the file a dump hook names, one space of indent per level.
void dumpJsonTo(const char* path, const json& value) {
    // The replace handler substitutes invalid UTF-8, where the default one would throw in the
    // middle of a dump.
    const std::string text = value.dump(1, ' ', false, json::error_handler_t::replace);
    SDL_RWops* out = SDL_RWFromFile(path, "wb");
    if (!out) {
        SDL_Log("Despejo: nao abriu %s", path);
        return;
    }
    SDL_RWwrite(out, text.data(), 1, text.size());
    SDL_RWclose(out);
}


}  // namespace

// The result tells whether the name belongs here, not whether the payload was usable: a known
// event with a malformed payload also returns true and leaves the stored state as it was, with
// onInitViewPetMngP as the exception.
bool Game::handleInventoryEvent(const std::string& name, const json& data) {
    if (name == "qz:equipment") {
        if (!data.is_object() || !data.contains("equipment") || !data["equipment"].is_object()) return true;
        equipment = data["equipment"];
        characterDirty = true;
        if (const char* path = testHooks().dumpEq.get())
            dumpJsonTo(path, json{{"equipment", equipment}, {"props", playerProps}, {"cdata", playerData}});
        return true;
    }
    if (name == "qz:inventory") {
        if (!data.is_object() || !data.contains("inventory") || !data["inventory"].is_object()) return true;
        const json& fresh = data["inventory"];
        // An inventory that arrives mid-drag would pull the dragged item out
        // from under the pointer; the next reload brings it again.
        if (!bagDragging) {
            // This must come before the assignment, while the inventory member still holds the
            // previous contents beside the fresh ones.
            flyInventoryGains(fresh);
            inventory = fresh;
            bagDirty = true;
            marketBagRefresh = true;
            const auto rev = data.find("rev");
            // A push without a text revision sets an empty one, so the revision of an older
            // document is not kept for the new contents.
            if (net) net->setRevision(rev != data.end() && rev->is_string() ? rev->get<std::string>() : std::string());
            // Runs after the assignment because it counts in the stored inventory. The guide is
            // asked for again only when a count that some accepted quest needs has changed, not on
            // every bag push.
            std::string signature = collectRewardItems();
            if (signature != hud->questItemSignature) {
                hud->questItemSignature = std::move(signature);
                if (net) net->rpc("syncQuestGuide", json::array({nullptr}));
            }
        }
        // The hooks below sit outside the drag check, so they act on whatever inventory is stored,
        // even when the push itself was not taken over.
        if (const char* fake = testHooks().tempbagFake.get()) {
            if (inventory.is_object() && inventory.contains("items") && inventory["items"].is_array()) {
                const json& items = inventory["items"];
                // Text that is not a number reads as 0 and a negative count is raised to 0; both
                // produce an empty temporary bag.
                const long long n = std::max(0LL, std::atoll(fake));
                json temp = json::array();
                for (std::size_t i = 0; i < items.size() && static_cast<long long>(i) < n; ++i) {
                    json copy = items[i];
                    // Expiry times fall by 4800 per entry, 85620, 80820 and so on, until the floor
                    // of 600 takes over at index 18.
                    if (copy.is_object())
                        copy["tempExpiresIn"] = std::max(85620 - 4800 * static_cast<long long>(i), 600LL);
                    temp.push_back(std::move(copy));
                }
                inventory["tempBag"] = std::move(temp);
            }
        }
        if (const char* script = testHooks().bagDo.get(); script && !bagScriptDone) {
            // Set before the command runs, so the reloads it schedules, which lead to another
            // inventory push, do not run the script again.
            bagScriptDone = true;
            char word[16] = {0};
            long long a = 0, b = 0;
            // The form is word:a:b, and numbers left out stay 0. The width of 15 leaves room for
            // the terminator in the 16-byte buffer. "move:3:7" calls moveItem with null, 3 and 7.
            if (std::sscanf(script, "%15[a-z]:%lld:%lld", word, &a, &b) >= 1) {
                const std::string command = word;
                if (command == "use") {
                    bagUse(a, false);
                } else if (command == "move" || command == "split") {
                    if (net) net->rpc(command == "move" ? "moveItem" : "splitBagSlot", json::array({nullptr, a, b}));
                    scheduleInventoryReload(0.4);
                } else if (command == "drop") {
                    // The prompt's fields have to be filled before the confirming action is sent,
                    // since here no click has opened the prompt.
                    bagPromptOpen = true;
                    bagPromptKind = 1;
                    bagPromptItem = a;
                    bagItemAction("m-ok", "");
                } else if (command == "sort") {
                    bagItemAction("sort", "");
                }
            }
        }
        // Writes the pushed document, not the stored one, so the made-up temporary bag is absent
        // from it and a push held back by a drag still shows up.
        if (const char* path = testHooks().dumpInv.get()) dumpJsonTo(path, fresh);
        return true;
    }
    if (name == "onNewDataPackage") {
        const json* rec = firstRecord(data);
        if (!rec) return true;
        const int kind = jsonInt(*rec, "type", 0, kJsonDecimalText);
        const std::int64_t key = jsonId(*rec, "index");
        auto instIt = rec->find("inst");
        if (instIt == rec->end() || !instIt->is_object()) return true;
        const json& inst = *instIt;
        // Kinds 52 and 140 fill the skill table and 66 the buff table; any other kind is consumed
        // without effect.
        if (kind == 52 || kind == 140) {
            SkillDef skill;
            skill.iconCode = iconCodeText(inst);
            // The inner read is the default of the outer one: "level" first, then "lv", then 0.
            skill.level = jsonInt(inst, "level", jsonInt(inst, "lv", 0, kJsonDecimalText), kJsonDecimalText);
            skill.name = jsonString(inst, "name");
            skill.description = firstNonEmptyText(inst, {"description", "desc", "info"});
            skill.kind = jsonInt(inst, "kind", 0, kJsonDecimalText);
            skill.type = jsonInt(inst, "type", 0, kJsonDecimalText);
            skill.targetType = jsonInt(inst, "targetType", 0, kJsonDecimalText);
            // An absent target count means one target, while an absent areaAttack becomes -1 and
            // so stays distinct from a sent 0.
            skill.targetNum = jsonInt(inst, "targetNum", 1, kJsonDecimalText);
            skill.areaAttack = jsonInt(inst, "areaAttack", -1, kJsonDecimalText);
            skill.useMp = jsonDouble(inst, "useMp", 0.0, kJsonDecimalText);
            skill.useSp = jsonDouble(inst, "useSp", 0.0, kJsonDecimalText);
            // Replaces the whole entry: a field missing from a later definition falls back to its
            // default rather than keeping its earlier value.
            battle->skillTable[key] = std::move(skill);
            battle->hotbarDirty = true;
        } else if (kind == 66) {
            BuffDef def{iconCodeText(inst), jsonString(inst, "name"),
                        firstNonEmptyText(inst, {"description", "desc", "info"})};
            // A buff can be running before its definition arrives. Only its empty texts are
            // filled, so what came with the buff itself wins. This has to precede the move of def
            // into buffInfo, which leaves def's strings unspecified.
            auto own = battle->playerBuffs.find(key);
            if (own != battle->playerBuffs.end()) {
                if (own->second.iconCode.empty()) own->second.iconCode = def.iconCode;
                if (own->second.name.empty()) own->second.name = def.name;
                if (own->second.description.empty()) own->second.description = def.description;
            }
            battle->buffInfo[key] = std::move(def);
        }
        return true;
    }
    if (name == "onInitPetSolt") {
        const json* rec = firstRecord(data);
        if (!rec) return true;
        double slots = jsonDouble(*rec, "openNum", 0.0, kJsonDecimalText);
        // Written as a negated comparison so that NaN also falls through to petMaxNum. If neither
        // count is positive, the earlier slot count stays, and the cost below follows the same
        // rule.
        if (!(slots > 0.0)) slots = jsonDouble(*rec, "petMaxNum", 0.0, kJsonDecimalText);
        if (slots > 0.0) petSlotCount = static_cast<int>(slots);
        const double cost = jsonDouble(*rec, "openCost", 0.0, kJsonDecimalText);
        if (cost > 0.0) petSlotCost = static_cast<int>(cost);
        bagDirty = true;
        scheduleInventoryReload(0.3);
        return true;
    }
    if (name == "onBagPagesOpen") {
        scheduleInventoryReload(0.1);
        return true;
    }
    if (name == "onAddPet") {
        // Sets a time, not a request; another pet added before it is reached pushes the refresh
        // back, so a burst shares one.
        petListRefreshAt = gameTime + 0.6;
        return true;
    }
    if (name == "onInitViewPetMngP") {
        // Cleared even when no record follows, so an empty push leaves no active pet while the pet
        // list stays untouched.
        activePet = json::object();
        if (const json* rec = firstRecord(data)) {
            const json& r = *rec;
            json list = json::array();
            if (auto it = r.find("list"); it != r.end() && it->is_array()) list = *it;
            // The "data" object is used only when "list" is missing or empty.
            if (list.empty()) {
                if (auto d = r.find("data"); d != r.end() && d->is_object()) {
                    // JSON object keys iterate in text order, which puts "10" before "2", so the
                    // entries are sorted by their numeric value. The pointers refer into r, which
                    // is not changed while they are in use.
                    std::vector<std::pair<long long, const json*>> keyed;
                    for (auto m = d->begin(); m != d->end(); ++m)
                        if (m.value().is_object()) keyed.emplace_back(std::atoll(m.key().c_str()), &m.value());
                    // Keys that read as the same number keep their text order.
                    std::stable_sort(keyed.begin(), keyed.end(),
                                     [](const auto& x, const auto& y) { return x.first < y.first; });
                    for (const auto& [number, value] : keyed) list.push_back(*value);
                }
            }
            bool needDetails = false;
            for (json& p : list) {
                if (!p.is_object()) continue;
                // Checked on what was sent, before the merge below, so a short record asks for
                // details even if older ones are still held.
                if (!p.contains("attStrength") && !p.contains("property")) needDetails = true;
                if (!pets.is_array()) continue;
                const std::int64_t id = jsonId(p, "id");
                // Lays the new fields over the stored pet so that a short record does not wipe
                // details already held. A stored {id 5, attStrength 12, name A} and a sent {id 5,
                // name B} give id 5, attStrength 12, name B. Pets missing from the new list
                // disappear.
                for (const json& old : pets) {
                    if (!old.is_object() || jsonId(old, "id") != id) continue;
                    json merged = old;
                    for (auto m = p.begin(); m != p.end(); ++m) merged[m.key()] = m.value();
                    p = std::move(merged);
                    break;
                }
            }
            pets = std::move(list);
            sortPets();
            // Only while the pet view is shown and no request is already due, so repeated pushes
            // do not keep moving the time.
            if (needDetails && petShown && petDetailsAt <= 0.0) petDetailsAt = gameTime + 3.2;
            bagDirty = true;
            battle->hotbarDirty = true;
            petView = r;
            petsDirty = true;
            if (const char* path = testHooks().dumpPets.get()) dumpJsonTo(path, r);
            const std::int64_t activeId = jsonId(r, "activePetId");
            // Only pets with a state above 0 qualify. The first one is taken provisionally, and
            // the one whose id is activePetId replaces it. With pets 4 and 9 both qualifying and
            // activePetId 9, the result is 9 in either order.
            if (pets.is_array()) {
                for (const json& p : pets) {
                    if (!p.is_object() || !(jsonDouble(p, "state", 0.0, kJsonDecimalText) > 0.0)) continue;
                    if (activePet.empty() || jsonId(p, "id") == activeId) activePet = p;
                }
            }
        }
        statsDirty = true;
        return true;
    }
    if (name == "onUpdatePet") {
        // The payload is positional: pet id, field name, new value. So [9, "level", 12] sets one
        // field of pet 9, and elements after the third are ignored.
        if (!data.is_array() || data.size() < 3 || !data[1].is_string()) return true;
        const std::int64_t id = jsonAsId(data[0]);
        const std::string& key = data[1].get_ref<const std::string&>();
        // activePet is a copy of its entry in pets, not a reference, so the change has to be
        // written to both to keep them in step.
        if (!activePet.empty() && id == jsonId(activePet, "id")) {
            activePet[key] = data[2];
            statsDirty = true;
        }
        if (pets.is_array()) {
            for (json& p : pets) {
                if (!p.is_object() || jsonId(p, "id") != id) continue;
                p[key] = data[2];
                petsDirty = true;
                bagDirty = true;
                break;
            }
        }
        return true;
    }
    if (name == "onAddLongBuff" || name == "upLongBuff") {
        // Accepts the buff either wrapped in an array or as a bare object.
        if (const json* rec = firstRecord(data)) readBuffList(*rec);
        else if (data.is_object()) readBuffList(data);
        return true;
    }
    if (name == "onManuallyShowQuestPanel" || name == "onQuestGuideSync") {
        const json* rec = firstRecord(data);
        if (!rec || !rec->contains("accepted")) return true;
        hud->questGuide = (*rec)["accepted"];
        renderQuestGuide();
        // Recorded together with the new guide, so the next inventory push with the same counts
        // does not ask for the guide again.
        hud->questItemSignature = collectRewardItems();
        return true;
    }
    return false;
}

// For every item requirement of the accepted quests, the item id and how
// many of it the bag holds: "id:count;" in quest and requirement order.
std::string Game::collectRewardItems() const {
    // The result serves as a fingerprint: equal strings mean that no needed count changed. An item
    // required twice appears twice, and without a stored inventory the items are still listed,
    // with count 0.
    if (!hud->questGuide.is_array() && !hud->questGuide.is_object()) return {};
    auto countOf = [this](std::int64_t id, std::int64_t type) {
        std::int64_t count = 0;
        if (!inventory.is_object()) return count;
        for (const char* listName : {"items", "questItems", "petItems"}) {
            auto list = inventory.find(listName);
            if (list == inventory.end() || !list->is_array()) continue;
            for (const json& entry : *list) {
                if (!entry.is_object() || jsonId(entry, "templateId") != id) continue;
                // The template id alone is not enough; the type must match too. Entries without a
                // type count as 28.
                if (jsonInt64(entry, "templateType", 28, kJsonDecimalText) != type) continue;
                // The amount comes from "stackNum", then "count", then "num", then 1.
                const double stack =
                    jsonDouble(entry, "stackNum",
                               jsonDouble(entry, "count", jsonDouble(entry, "num", 1.0, kJsonDecimalText), kJsonDecimalText),
                               kJsonDecimalText);
                // Each matching entry counts at least once, even if its stack reads 0.
                count += std::max<std::int64_t>(1, static_cast<std::int64_t>(stack));
            }
        }
        return count;
    };
    std::string out;
    for (const json& quest : hud->questGuide) {
        if (!quest.is_object()) continue;
        auto progress = quest.find("requirementProgress");
        if (progress == quest.end() || !(progress->is_object() || progress->is_array())) continue;
        for (const json& req : *progress) {
            if (!req.is_object() || !req.contains("kind")) continue;
            const json& kind = req["kind"];
            // The requirement kind may arrive as a number or as text, so 1 and "1" both select an
            // item requirement.
            const bool itemKind = (kind.is_number() && kind.get<double>() == 1.0) ||
                                  (kind.is_string() && std::atof(kind.get_ref<const std::string&>().c_str()) == 1.0);
            if (!itemKind) continue;
            const std::int64_t id = jsonId(req, "itemId");
            // Requirement type 19 is looked up in the bag as template type 18, and everything else
            // as 28.
            const std::int64_t type = jsonInt(req, "type", 0, kJsonDecimalText) == 19 ? 18 : 28;
            out += std::to_string(id) + ":" + std::to_string(countOf(id, type)) + ";";
        }
    }
    return out;
}

void Game::renderQuestGuide() {
    // The quest guide view belongs to the HUD; it reads questGuide itself.
}

void Game::bagUse(std::int64_t instanceId, bool flag) {
    // The bag window's use command (item checks, messages, the use call)
    // lives with the bag; until then the request is only logged.
    (void)flag;
    SDL_Log("Bolsa: usar item %lld", static_cast<long long>(instanceId));
}

void Game::sortPets() {
    // Favourites first; otherwise the order the service gave.
    if (!pets.is_array()) return;
    // Works on a copy and writes it back. The stable partition keeps the given order within both
    // groups, and entries that are not objects fall in with the non-favourites.
    std::vector<json> list(pets.begin(), pets.end());
    std::stable_partition(list.begin(), list.end(), [](const json& p) {
        if (!p.is_object()) return false;
        auto it = p.find("favorite");
        return it != p.end() && ((it->is_boolean() && it->get<bool>()) || (it->is_number() && it->get<double>() != 0));
    });
    pets = json(list);
}

// Creates, updates or removes one running buff. Exactly one path removes: a buff that is neither
// permanent nor counted in battles and has no time left.
void Game::readBuffList(const json& buff) {
    if (!buff.is_object()) return;
    // "bid" takes precedence whenever it is present, so an unusable "bid" drops the record instead
    // of falling back to "id".
    const std::int64_t id = buff.contains("bid") ? jsonId(buff, "bid") : jsonId(buff, "id");
    if (id <= 0) return;
    const double timeLeft = jsonDouble(buff, "timeLeft", 0.0, kJsonDecimalText);
    const int battles = jsonInt(buff, "battles", 0, kJsonDecimalText);
    // Either the flag or a remaining time of at least 2592000 makes a buff permanent, so such a
    // long time produces no end time.
    const bool permanent = (buff.contains("permanent") && buff["permanent"].is_boolean() && buff["permanent"].get<bool>()) ||
                           timeLeft >= 2592000.0;
    const bool timed = !permanent && battles <= 0;
    if (timed && !(timeLeft > 0.0)) {
        battle->playerBuffs.erase(id);
        return;
    }
    // Creates the entry if needed. The fields below are overwritten only when sent, so an update
    // carrying just a new time keeps the texts, including those filled in from the definition.
    PlayerBuff& entry = battle->playerBuffs[id];
    if (buff.contains("iconCode")) entry.iconCode = iconCodeText(buff);
    if (buff.contains("name")) entry.name = jsonString(buff, "name");
    if (buff.contains("desc")) entry.description = jsonString(buff, "desc");
    else if (buff.contains("description")) entry.description = jsonString(buff, "description");
    if (buff.contains("emblem") && buff["emblem"].is_object()) entry.emblem = buff["emblem"].dump();
    if (buff.contains("removable") && buff["removable"].is_boolean()) entry.removable = buff["removable"].get<bool>();
    // Unlike the texts, this is worked out anew on each update: a record with neither flag makes
    // the buff not negative.
    entry.negative = (buff.contains("negative") && buff["negative"].is_boolean() && buff["negative"].get<bool>()) ||
                     (buff.contains("debuff") && buff["debuff"].is_boolean() && buff["debuff"].get<bool>());
    // A battle count outranks permanence: a record marked permanent with 3 battles is stored as
    // not permanent, with battles 3 and end time 0.
    entry.permanent = permanent && battles <= 0;
    entry.battles = battles;
    // Turns the remaining time into a point on the game clock: 60 left at gameTime 100 ends at
    // 160. For untimed buffs 0 means no end time, not one that has passed.
    entry.endTime = timed ? gameTime + timeLeft : 0.0;
}

}  // namespace qz
