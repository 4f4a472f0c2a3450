// The player's bag, equipment and pets as documents and pushes: storing
// them, marking the views to rebuild, asking the service for more, the
// skill and buff definitions, the long buffs, the quest guide, and the
// test and dump hooks that act on the bag and the pet view. One small
// function per push, found through a name table.
#include "game/Game.h"
#include "panels/pets/PetsState.h"
#include "hud/HudState.h"
#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "inventory/InventoryState.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/GameHelpers.h"
#include "inventory/InventoryJson.h"
#include "net/NetThread.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"

namespace qz {

using namespace inventory_json;

namespace {

using json = nlohmann::json;

// Writes a value to the file a dump hook names, one space of indent per level.
void dumpJsonTo(const char* path, const json& value) {
    // The replace handler swaps invalid UTF-8 for a replacement character; the default strict
    // handler would throw on such text.
    const std::string text = value.dump(1, ' ', false, json::error_handler_t::replace);
    SDL_RWops* out = SDL_RWFromFile(path, "wb");
    if (!out) {
        SDL_Log("Despejo: nao abriu %s", path);
        return;
    }
    SDL_RWwrite(out, text.data(), 1, text.size());
    SDL_RWclose(out);
}


// Takes the equipment document whole, so pieces absent from the push disappear from the stored
// copy too. A payload without an "equipment" object leaves the old state and its dirty flag alone.
void onEquipment(Game& g, const json& data) {
    if (!data.is_object() || !data.contains("equipment") || !data["equipment"].is_object()) return;
    g.characterState->equipment = data["equipment"];
    g.characterState->charDirty = true;
    if (const char* path = testHooks().dumpEq.get())
        dumpJsonTo(path, json{{"equipment", g.characterState->equipment}, {"props", g.playerProps}, {"cdata", g.playerData}});
}

// The bag is replaced only when no drag is under way, but the test hooks below run either way.
// `fresh` is a reference into the push, so it stays valid and unchanged throughout.
void onInventory(Game& g, const json& data) {
    if (!data.is_object() || !data.contains("inventory") || !data["inventory"].is_object()) return;
    const json& fresh = data["inventory"];
    // An inventory that arrives mid-drag would pull the dragged item out
    // from under the pointer; the next reload brings it again.
    if (!g.inventoryState->bagDragging) {
        // Must come before the assignment: at this point g.inventory still holds the previous bag,
        // while `fresh` holds the new one.
        g.flyInventoryGains(fresh);
        g.inventory = fresh;
        g.inventoryState->bagDirty = true;
        g.inventoryState->marketBagRefresh = true;
        // An item on the hotbar shows its picture from the bag: a bag that
        // comes after the hotbar was drawn would leave the slot empty.
        g.battle->hotbarDirty = true;
        // The revision moves together with the stored bag, so an inventory skipped during a drag
        // does not advance it. A missing or non-text "rev" sets an empty revision instead of
        // keeping the old one.
        const auto rev = data.find("rev");
        if (g.net) g.net->setRevision(rev != data.end() && rev->is_string() ? jsonAsString(*rev) : std::string());
        // The quest guide is asked for again only when the quest item counts differ from the last
        // signature. Storing the signature before the call keeps further inventories with the same
        // counts from repeating the request.
        std::string signature = g.questItemCounts();
        if (signature != g.hud->questItemSignature) {
            g.hud->questItemSignature = std::move(signature);
            if (g.net) g.net->rpc("syncQuestGuide", json::array({nullptr}));
        }
    }
    if (const char* fake = testHooks().tempbagFake.get()) {
        if (g.inventory.is_object() && g.inventory.contains("items") && g.inventory["items"].is_array()) {
            const json& items = g.inventory["items"];
            // A negative count becomes 0, which gives an empty temporary bag; a count above the
            // number of items stops at the last item.
            const long long n = std::max(0LL, std::atoll(fake));
            json temp = json::array();
            for (std::size_t i = 0; i < items.size() && static_cast<long long>(i) < n; ++i) {
                json copy = items[i];
                // Staggers the remaining times so the entries differ: the first gets 85620, the
                // second 80820. From index 18 on, 85620 - 86400 would be negative, so the floor of
                // 600 applies.
                if (copy.is_object())
                    copy["tempExpiresIn"] = std::max(85620 - 4800 * static_cast<long long>(i), 600LL);
                temp.push_back(std::move(copy));
            }
            g.inventory["tempBag"] = std::move(temp);
        }
    }
    // The flag is set before the script is parsed, so the command runs at most once even when it
    // is malformed. Without it, the reload that a move schedules would come back here and move
    // again.
    if (const char* script = testHooks().bagDo.get(); script && !g.inventoryState->bagScriptDone) {
        g.inventoryState->bagScriptDone = true;
        char word[16] = {0};
        long long a = 0, b = 0;
        // "move:3:7" gives the word "move", a = 3 and b = 7. One match is enough, so "sort" works
        // without numbers and a and b stay 0. The width of 15 leaves room for the terminator in
        // the 16-byte buffer.
        if (std::sscanf(script, "%15[a-z]:%lld:%lld", word, &a, &b) >= 1) {
            const std::string command = word;
            if (command == "use") {
                g.bagUse(a, false);
                // A stack asks how many first: the script takes the dialog's default.
                if (g.inventoryState->bagDialog != kBagDialogNone) g.bagItemAction("m-ok", "");
            } else if (command == "move" || command == "split") {
                if (g.net) g.net->rpc(command == "move" ? "moveItem" : "splitBagSlot", json::array({nullptr, a, b}));
                g.scheduleInventoryReload(0.4);
            } else if (command == "drop") {
                // Fills in the discard dialog's state by hand and then confirms it, so the drop
                // goes through the same "m-ok" action as the use command above.
                g.inventoryState->bagDialog = kBagDialogDiscard;
                g.inventoryState->bagDialogItem = a;
                g.bagItemAction("m-ok", "");
            } else if (command == "sort") {
                g.bagItemAction("sort", "");
            }
        }
    }
    // Writes the inventory as it was pushed, without the made-up "tempBag", and also when a drag
    // kept it from being stored.
    if (const char* path = testHooks().dumpInv.get()) dumpJsonTo(path, fresh);
}

// Files a definition under its "index": types 52 and 140 go to the skill table, type 66 to the
// buff table. Other types, and records without an "inst" object, change nothing.
void onNewDataPackage(Game& g, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec) return;
    const int kind = jsonInt(*rec, "type", 0, kJsonDecimalText);
    const std::int64_t key = jsonId(*rec, "index");
    auto instIt = rec->find("inst");
    if (instIt == rec->end() || !instIt->is_object()) return;
    const json& inst = *instIt;
    if (kind == 52 || kind == 140) {
        SkillInfo skill;
        skill.iconCode = iconCodeText(inst);
        // "level" wins over "lv"; with neither, the level is 0.
        skill.level = jsonInt(inst, "level", jsonInt(inst, "lv", 0, kJsonDecimalText), kJsonDecimalText);
        skill.name = jsonString(inst, "name");
        skill.description = firstNonEmptyText(inst, {"description", "desc", "info"});
        skill.kind = jsonInt(inst, "kind", 0, kJsonDecimalText);
        skill.type = jsonInt(inst, "type", 0, kJsonDecimalText);
        skill.targetType = jsonInt(inst, "targetType", 0, kJsonDecimalText);
        skill.targetNum = jsonInt(inst, "targetNum", 1, kJsonDecimalText);
        skill.areaAttack = jsonInt(inst, "areaAttack", -1, kJsonDecimalText);
        skill.useMp = jsonDouble(inst, "useMp", 0.0, kJsonDecimalText);
        skill.useSp = jsonDouble(inst, "useSp", 0.0, kJsonDecimalText);
        g.battle->skillTable[key] = std::move(skill);
        g.battle->hotbarDirty = true;
    } else if (kind == 66) {
        BuffDef def{iconCodeText(inst), jsonString(inst, "name"),
                    firstNonEmptyText(inst, {"description", "desc", "info"})};
        // A buff may already be running before its definition arrives. Its empty fields are filled
        // from the definition and texts it already has are kept. This has to happen before `def`
        // is moved into the table, which leaves its strings unspecified.
        auto own = g.battle->playerBuffs.find(key);
        if (own != g.battle->playerBuffs.end()) {
            if (own->second.iconCode.empty()) own->second.iconCode = def.iconCode;
            if (own->second.name.empty()) own->second.name = def.name;
            if (own->second.description.empty()) own->second.description = def.description;
        }
        g.battle->buffInfo[key] = std::move(def);
    }
}

// Updates the slot count and the price of a slot, each only from a value above 0, so a push that
// lacks one keeps the known number. The reload is scheduled even when neither changed.
void onPetSlots(Game& g, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec) return;
    double slots = jsonDouble(*rec, "openNum", 0.0, kJsonDecimalText);
    // Written as a negated comparison so that a NaN also falls through to "petMaxNum".
    if (!(slots > 0.0)) slots = jsonDouble(*rec, "petMaxNum", 0.0, kJsonDecimalText);
    if (slots > 0.0) g.petsState->petSlotCount = clampToInt<int>(slots);
    const double cost = jsonDouble(*rec, "openCost", 0.0, kJsonDecimalText);
    if (cost > 0.0) g.petsState->petSlotCost = clampToInt<int>(cost);
    g.inventoryState->bagDirty = true;
    g.scheduleInventoryReload(0.3);
}

void onBagPagesOpen(Game& g, const json&) { g.scheduleInventoryReload(0.1); }

void onAddPet(Game& g, const json&) { g.petsState->petListRefreshAt = g.gameTime + 0.6; }

// Rebuilds the pet list from a push, keeping details that earlier pushes brought, then picks the
// active pet again. The active pet is cleared first, so a push without a record leaves no active
// pet while the stored list stays.
void onPetList(Game& g, const json& data) {
    g.petsState->activePet = json::object();
    if (const json* rec = firstRecord(data)) {
        const json& r = *rec;
        json list = json::array();
        if (auto it = r.find("list"); it != r.end() && it->is_array()) list = *it;
        // The pets may come as an object keyed by number instead of an array. Object keys iterate
        // in text order, which puts "10" before "2", so they are sorted by numeric value. The
        // pointers stay valid because the push is not modified.
        if (list.empty()) {
            if (auto d = r.find("data"); d != r.end() && d->is_object()) {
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
            // Tested on the entry as pushed, before the merge, so a short entry asks for details
            // even when older ones are about to be carried over.
            if (!p.contains("attStrength") && !p.contains("property")) needDetails = true;
            if (!g.petsState->pets.is_array()) continue;
            const std::int64_t id = jsonId(p, "id");
            for (const json& old : g.petsState->pets) {
                if (!old.is_object() || jsonId(old, "id") != id) continue;
                // Starts from the stored pet and lets the pushed keys win. A stored {id 7, level
                // 4, attStrength 12} and a pushed {id 7, level 5} give level 5 with attStrength
                // still 12. Stored pets that the push does not list are dropped.
                json merged = old;
                for (auto m = p.begin(); m != p.end(); ++m) merged[m.key()] = m.value();
                p = std::move(merged);
                break;
            }
        }
        g.petsState->pets = std::move(list);
        g.sortPets();
        // A refresh time already above 0 is left alone, so a run of short lists cannot keep
        // pushing the refresh back.
        if (needDetails && g.petsState->petShown && g.petsState->petRefreshAt <= 0.0) g.petsState->petRefreshAt = g.gameTime + 3.2;
        g.inventoryState->bagDirty = true;
        g.battle->hotbarDirty = true;
        g.petsState->petPayload = r;
        g.petsState->petDirty = true;
        if (const char* path = testHooks().dumpPets.get()) dumpJsonTo(path, r);
        const std::int64_t activeId = jsonId(r, "activePetId");
        // Reads the merged list, so it has to follow the assignment above. The first pet with a
        // state above 0 is taken, and a later one replaces it only if its id is "activePetId".
        // With pets 3 and 8 both in such a state and an active id of 8, pet 8 wins.
        if (g.petsState->pets.is_array()) {
            for (const json& p : g.petsState->pets) {
                if (!p.is_object() || !(jsonDouble(p, "state", 0.0, kJsonDecimalText) > 0.0)) continue;
                if (g.petsState->activePet.empty() || jsonId(p, "id") == activeId) g.petsState->activePet = p;
            }
        }
    }
    g.characterState->charStatsChanged = true;
    // The HUD's pet card shows the fighting pet, which the list may have
    // changed or removed.
    g.hud->statusDirty = true;
}

// The push is an array of pet id, field name and new value; anything shorter, or with a non-text
// name, is ignored.
void onUpdatePet(Game& g, const json& data) {
    if (!data.is_array() || data.size() < 3 || !data[1].is_string()) return;
    const std::int64_t id = jsonAsId(data[0]);
    const std::string& key = jsonAsString(data[1]);
    // The active pet is a separate copy of its list entry, so the field is written in both places.
    // Updating one alone would let the HUD and the pet window disagree.
    if (!g.petsState->activePet.empty() && id == jsonId(g.petsState->activePet, "id")) {
        g.petsState->activePet[key] = data[2];
        g.characterState->charStatsChanged = true;
        g.hud->statusDirty = true;
    }
    if (g.petsState->pets.is_array()) {
        for (json& p : g.petsState->pets) {
            if (!p.is_object() || jsonId(p, "id") != id) continue;
            p[key] = data[2];
            g.petsState->petDirty = true;
            g.inventoryState->bagDirty = true;
            break;
        }
    }
}

// The buffs come either inside a record or as a bare object; both forms go to the same reader.
void onLongBuff(Game& g, const json& data) {
    if (const json* rec = firstRecord(data)) g.readBuffList(*rec);
    else if (data.is_object()) g.readBuffList(data);
}

void onQuestGuide(Game& g, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec || !rec->contains("accepted")) return;
    g.hud->questGuide = (*rec)["accepted"];
    g.renderQuestGuide();
    // Records the counts this guide belongs to, so the next inventory with equal counts does not
    // ask for the guide again.
    g.hud->questItemSignature = g.questItemCounts();
}

using PushHandler = void (*)(Game&, const json&);
// The keys are views of string literals, which live as long as the program; a key built at run
// time would dangle here.
const std::unordered_map<std::string_view, PushHandler> kPushes = {
    {"qz:equipment", onEquipment},
    {"qz:inventory", onInventory},
    {"onNewDataPackage", onNewDataPackage},
    {"onInitPetSolt", onPetSlots},
    {"onBagPagesOpen", onBagPagesOpen},
    {"onAddPet", onAddPet},
    {"onInitViewPetMngP", onPetList},
    {"onUpdatePet", onUpdatePet},
    {"onAddLongBuff", onLongBuff},
    {"upLongBuff", onLongBuff},
    {"onManuallyShowQuestPanel", onQuestGuide},
    {"onQuestGuideSync", onQuestGuide},
};

}  // namespace

// The result tells whether the name belongs to this table, not whether the payload was usable: a
// handler that ignores a malformed push still yields true.
bool Game::handleInventoryEvent(const std::string& name, const json& data) {
    auto it = kPushes.find(name);
    if (it == kPushes.end()) return false;
    it->second(*this, data);
    return true;
}

}  // namespace qz
