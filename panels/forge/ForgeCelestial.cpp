// The celestial weapon tab's data and behaviour: the one list of the
// player's celestial weapons (forged, in the bag and worn), the readers of
// the forge data it shares with the other tabs, the tab's clicks with their
// confirmations, and the results of its server methods.
#include "panels/forge/Forge.h"

#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelText.h"
#include "util/Json.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace qz {

namespace {

using json = nlohmann::json;

// The declared size has to match the number of ids: a missing one would be filled with 0, which is
// also what celTemplateOf gives for an item without a template, so such items would pass as
// celestial weapons.
constexpr std::array<int, 23> kCelTemplates = {1348, 1349, 1350, 1351, 1352, 1353, 1418, 1421,  1422,  1423,  1424, 1425,
                                                1426, 1427, 1428, 1429, 1430, 1431, 1661, 1662, 1663, 170130, 170201};
// Santidade the growth to each level costs (index = level).
constexpr std::array<double, 21> kGrowthCost = {
    0,        400000,   792000,   1440000,  2470000,  4032000,   6300000,   9472000,   13770000,  19440000, 26752000,
    36000000, 47502000, 61600000, 78660000, 99072000, 111360000, 124416000, 138240000, 152832000, 168192000};

// Reads the template under the key names different records use. An item with none of them yields
// 0, which is in neither the weapon list nor the spirit stone range.
std::int64_t celTemplateOf(const json& item) {
    return Forge::wholeNumber(Forge::readNum(item, {"templateId", "itemId", "tid"}, 0));
}

// A weapon entry as the tab's pages read it.
json asCelEntry(const json& item, std::int64_t iid) {
    // The marks are written after the copy so that they replace whatever the item carried. They
    // are texts because the readers compare them as "18" and "1", and the id is stored under the
    // one key name whatever key it came from.
    json entry = item;
    entry["templateType"] = "18";
    entry["celestialWeapon"] = "1";
    entry["instanceId"] = iid;
    return entry;
}

// Accepts a null weapon, so celGo can ask for a name before it knows whether the pick was found.
// The order is name, then itemName, then the generic title.
std::string weaponName(const json* weapon) {
    if (weapon) {
        std::string name = jsonText(*weapon, "name");
        if (name.empty()) name = jsonText(*weapon, "itemName");
        if (!name.empty()) return name;
    }
    return "Arma Celestial";
}

}  // namespace

// Templates the dismantling page offers as packages, next to the spirit stones. The set is built
// once on the first call and the same reference is handed out afterwards.
const std::set<int>& Forge::celPackageTemplates() {
    static const std::set<int> ids = {3849, 3850, 3851, 3852, 3853, 3854, 3855, 3856, 3857, 3858, 4905, 4906, 4907};
    return ids;
}

// The search compares in 64 bits, so a large id is not narrowed into a match.
bool Forge::isCelTemplate(std::int64_t templateId) {
    return std::find(kCelTemplates.begin(), kCelTemplates.end(), templateId) != kCelTemplates.end();
}

// Templates 1661 and 1662 are in the celestial list as well, so the range alone does not decide:
// an item of template 1661 with type "18" is no stone here, while the same template with another
// type is one.
bool Forge::isSpiritStone(const json& item) {
    const std::int64_t t = celTemplateOf(item);
    return t >= 1659 && t <= 1662 && jsonText(item, "templateType") != "18";
}

// The level is clamped before it becomes an index, so level 25 costs what level 20 does and a
// negative level costs 0.
double Forge::celGrowthCost(int level) { return kGrowthCost[static_cast<std::size_t>(std::clamp(level, 0, 20))]; }

// The highest threshold has to be tested first. Level 29 gives 0, 30 to 49 give 10, 50 to 99 give
// 16, and from 100 on the cap is the full 20.
int Forge::growCapForLevel(int level) {
    if (level >= 100) return 20;
    if (level >= 50) return 16;
    if (level >= 30) return 10;
    return 0;
}

// A tolerant yes/no reader for fields that may come as boolean, number or text. The texts are
// matched exactly, so "True" with a capital counts as no, and so do null, arrays, objects and a
// missing key.
bool Forge::jsonYes(const json& obj, const std::string& key) {
    if (!obj.is_object()) return false;
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    if (it->is_boolean() || it->is_number()) return jsonAsBool(*it, false, JsonTruth::Numeric);
    if (it->is_string()) {
        const std::string s = jsonAsString(*it);
        return s == "true" || s == "1" || s == "yes" || s == "sim" || s == "on";
    }
    return false;
}

// Gives 0 when the item has no id; the callers treat 0 and below as no item.
std::int64_t Forge::itemInstanceId(const json& item) { return wholeNumber(readNum(item, {"instanceId", "id"}, 0)); }

// A starLevel that is present wins even when it is 0; upgradeNum is read when starLevel is missing
// or null.
int Forge::itemStarLevel(const json& item) {
    if (!item.is_object()) return 0;
    auto it = item.find("starLevel");
    return wholeInt(it != item.end() && !it->is_null() ? jsonNumOr(item, "starLevel", 0) : jsonNumOr(item, "upgradeNum", 0));
}

// Falls back to an empty object while the forge data is not loaded, so the level and Santidade
// readers return 0 instead of failing.
json Forge::character() const { return jsonAsObject(data.is_object() ? jsonMemberOr(data, "character", json::object()) : json::object()); }

int Forge::charLevel() const { return wholeInt(jsonNumOr(character(), "level", 0)); }

double Forge::spirituality() const { return jsonNumOr(character(), "spirituality", 0); }

// A cap sent with the character overrides the level rule: a level 35 character with mwGrowCap 16
// may grow to 16, not 10. The clamp keeps the result within the levels the cost table covers.
int Forge::celGrowCap() const {
    const json c = character();
    const int cap = c.contains("mwGrowCap") ? wholeInt(jsonNumOr(c, "mwGrowCap", 0)) : growCapForLevel(charLevel());
    return std::clamp(cap, 0, 20);
}

// Returns finished markup: the text is escaped here, so callers pass it raw and must not escape
// the result again. The colour goes in unescaped and has to be a plain colour value.
std::string Forge::colorSpan(const std::string& text, const std::string& colour) {
    return "<span class=\"in\" style=\"color:" + colour + "; font-weight:bold;\">" + escRml(text) + "</span>";
}

std::string Forge::warnSpan(const std::string& text, bool lacking) {
    return colorSpan(text, lacking ? "#ff7a7a" : "#ffe28a");
}

// Takes the forged items from the bag, and from forgedEquipment when the bag is empty. The second
// source is returned without a type check, which is why celWeaponList tests type and celestial
// mark itself.
std::vector<json> Forge::forgedItems() const {
    std::vector<json> out;
    const json bag = bagItems();
    if (bag.empty()) {
        for (const json& e : jsonArrayOrEmpty(data.is_object() ? jsonMember(data, "forgedEquipment") : json()))
            out.push_back(jsonAsObject(e));
        return out;
    }
    for (const json& item : bag)
        if (jsonText(item, "templateType") == "18" && jsonYes(item, "forged")) out.push_back(item);
    return out;
}

// Builds the list in a fixed order: forged weapons, other celestial items in the bag, stage fields
// added to both, then worn weapons. The set of listed ids carries over between the passes, so a
// weapon in the bag and in a slot appears once, from the earlier pass.
std::vector<json> Forge::celWeaponList() const {
    const json bag = bagItems();
    // The map holds pointers into the local bag copy, so that copy must stay alive and unchanged
    // while the map is used.
    std::map<std::int64_t, const json*> byId;
    for (const json& item : bag) {
        const std::int64_t iid = itemInstanceId(item);
        if (iid > 0) byId[iid] = &item;  // a later item of the same id wins
    }
    std::set<std::int64_t> listed;
    std::vector<json> list;
    for (const json& forged : forgedItems()) {
        if (!forged.is_object() || jsonText(forged, "templateType") != "18" || jsonText(forged, "celestialWeapon") != "1")
            continue;
        json entry = forged;
        const std::int64_t iid = itemInstanceId(forged);
        auto it = byId.find(iid);
        if (it != byId.end() && it->second->is_object()) {
            // The bag's values overwrite the forged record's, key by key. The two marks are then
            // set again, because a bag item may carry other values for them and the entry would
            // stop reading as a celestial weapon.
            for (const auto& [key, value] : it->second->items()) entry[key] = value;
            entry["celestialWeapon"] = "1";
            entry["templateType"] = "18";
        }
        listed.insert(iid);
        list.push_back(std::move(entry));
    }
    for (const json& item : bag) {
        if (!item.is_object()) continue;
        const std::string type = jsonText(item, "templateType");
        const std::int64_t iid = itemInstanceId(item);
        // The insert stands last in the condition on purpose: it runs for items that passed the
        // other tests. Placed earlier, an unrelated item could reserve an id and keep a worn
        // weapon with that id out of the list.
        if ((type.empty() || type == "18") && isCelTemplate(celTemplateOf(item)) && iid > 0 && listed.insert(iid).second)
            list.push_back(asCelEntry(item, iid));
    }
    // Copies the mwStage fields from forgedEquipment into the entry of the same id. Fields the
    // entry already has are kept, so this fills gaps and replaces nothing.
    for (const json& raw : jsonArrayOrEmpty(data.is_object() ? jsonMember(data, "forgedEquipment") : json())) {
        const json stage = jsonAsObject(raw);
        const std::int64_t iid = itemInstanceId(stage);
        if (iid <= 0) continue;
        for (json& entry : list) {
            if (itemInstanceId(entry) != iid) continue;
            for (const auto& [key, value] : stage.items())
                if (key.rfind("mwStage", 0) == 0 && !entry.contains(key)) entry[key] = value;
        }
    }
    // A lasting empty object stands in when there is no game, so the reference below stays valid
    // and the test for slots fails.
    static const json kNoEquipment = json::object();
    const json& equipment = game ? playerEquipment(*game) : kNoEquipment;
    if (equipment.is_object() && equipment.contains("slots") && equipment["slots"].is_array())
        for (const json& slot : equipment["slots"]) {
            if (!slot.is_object()) continue;
            const double pos = readNum(slot, {"position", "pos"}, 0);
            // One sign is enough: the explicit mark, a position from 15 to 20, or a known
            // template. A slot without a position reads as 0 and depends on the other two.
            const bool celestial = jsonText(slot, "celestialWeapon") == "1" || (pos >= 15 && pos <= 20) ||
                                   isCelTemplate(celTemplateOf(slot));
            const std::int64_t iid = itemInstanceId(slot);
            if (!celestial || iid <= 0 || !listed.insert(iid).second) continue;
            json entry = asCelEntry(slot, iid);
            // The dismantling and transfer pages use this mark to leave worn weapons out.
            entry["equipped"] = true;
            list.push_back(std::move(entry));
        }
    return list;
}

// Steps through the list and wraps at its end. With ids 7, 9 and 12, current 9 gives 12 and
// current 12 gives 7; a null current, or one no longer listed, gives 7. An empty list gives 0.
std::int64_t Forge::nextCelId(const std::vector<json>& list, const json* current) {
    if (list.empty()) return 0;
    std::size_t at = list.size();
    if (current) {
        const std::int64_t iid = itemInstanceId(*current);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (itemInstanceId(list[i]) == iid) at = i;
    }
    return itemInstanceId(list[at == list.size() ? 0 : (at + 1) % list.size()]);
}

void Forge::openMwWindow(int mode, std::int64_t id, const std::string& name, const std::string& icon, int colour) {
    if (game) game->mwOpen(mode, id, name, icon, colour);
}

// Handles one click or drop of this tab. It returns false for an unknown act, leaving everything
// untouched, so the caller can tell that the act was not handled here. Requests that consume a
// weapon or package go out from the confirmation's callback, not from the click itself.
bool Forge::celAction(const std::string& act, const std::string& id) {
    // Text that does not start with a number becomes 0, which the branches below read as no item.
    const std::int64_t v = std::strtoll(id.c_str(), nullptr, 10);
    if (act == "auxcel") {
        // On the transfer page a click in the side list fills the source first, then the target. A
        // weapon already in either slot is ignored, and with both slots full the click changes
        // nothing until one is emptied.
        if (side == "transfer") {
            if (v >= 1 && v != mwFrom && v != mwTo) {
                if (mwFrom == 0)
                    mwFrom = v;
                else if (mwTo == 0)
                    mwTo = v;
            }
        } else if (v >= 1) {
            celPick = v;
        }
    } else if (act == "celpick") {
        celPick = v;
    } else if (act == "celpkg") {
        // Choosing the chosen package again clears it. With a single package of id 5 the slot's
        // next id is also 5, so clicks switch between 5 and none.
        celPkg = v == celPkg ? 0 : v;
    } else if (act == "celmatclear") {
    } else if (act == "mwpickfrom" || act == "mwpickto") {
        // The reference lets one branch serve both slots. Dropping the weapon that already lies in
        // the slot takes it out; an id below 1 is ignored.
        std::int64_t& slot = act == "mwpickfrom" ? mwFrom : mwTo;
        if (v >= 1) slot = v == slot ? 0 : v;
    } else if (act == "mwfromclear") {
        mwFrom = 0;
    } else if (act == "mwtoclear") {
        mwTo = 0;
    } else if (act == "mwapply") {
        if (mwFrom < 1 || mwTo < 1) {
            say("Por favor, coloque os equipamentos e materiais corretos!");
        } else if (mwFrom == mwTo) {
            say("Origem e destino devem ser armas diferentes.");
        } else {
            // The ids are copied now because the slots can change while the question is open; the
            // request must name the pair the player was asked about.
            const std::int64_t from = mwFrom, to = mwTo;
            confirmBox("Transferência de Atributos",
                       "Após a transferência, o artefato da esquerda desaparecerá enquanto o da direita será fundido. "
                       "Você tem certeza que deseja transferir o artefato?",
                       "Transferir", [this, from, to](bool yes) {
                           if (yes) sendRpc("MWTrans", json::array({from, to, nullptr}));
                       });
        }
    } else if (act == "celdesmw") {
        if (celPick <= 0) {
            say("Escolha a Arma Celestial.");
        } else {
            const std::int64_t pick = celPick;
            confirmBox("Desmontar Arma Celestial",
                       "Desmontar esta arma? Ela sera CONSUMIDA e voce recebe material em troca.", "Desmontar",
                       [this, pick](bool yes) {
                           if (!yes) return;
                           // Weapons and packages are dismantled through the same server method,
                           // so this key is what tells celRpc which selection to clear and which
                           // message to show. It has to be set before the request goes out.
                           lastOpKey = "desmw";
                           // The third value selects what is dismantled: 0 a weapon, 1 a package,
                           // 2 a spirit stone, which adds the count as a fourth value.
                           sendRpc("magicWeaponResolve", json::array({pick, "", 0}));
                       });
        }
    } else if (act == "celdespkg") {
        if (celPkg <= 0) {
            say("Escolha o pacote de artefato.");
        } else {
            const std::int64_t pkg = celPkg;
            const json* found = nullptr;
            // The bag copy is declared outside the loop because found points into it. The
            // callbacks capture the id and count instead of the pointer, since they may run after
            // this function has returned.
            const json bag = bagItems();
            for (const json& item : bag)
                if (itemInstanceId(item) == pkg) {
                    found = &item;
                    break;
                }
            if (found && isSpiritStone(*found)) {
                // The whole stack goes at once, and a stack count of 0 is raised to 1 so that the
                // text and the request name at least one stone.
                const int n = std::max(itemStackCount(*found), 1);
                const std::string count = std::to_string(n);
                confirmBox("Desmontar Pedra Espiritual",
                           "Desmontar " + count + "x Pedra Espiritual? Elas serão CONSUMIDAS e você recebe " + count +
                               "x Estrela de Safira (repara a Arma Celestial).",
                           "Desmontar", [this, pkg, n](bool yes) {
                               if (!yes) return;
                               lastOpKey = "despkg";
                               sendRpc("magicWeaponResolve", json::array({pkg, "", 2, n}));
                           });
            } else {
                confirmBox("Desmontar Pacote",
                           "Desmontar este pacote? Ele sera CONSUMIDO e voce recebe material em troca.", "Desmontar",
                           [this, pkg](bool yes) {
                               if (!yes) return;
                               lastOpKey = "despkg";
                               sendRpc("magicWeaponResolve", json::array({pkg, "", 1}));
                           });
            }
        }
    } else if (act == "celgo") {
        celGo();
    } else {
        return false;
    }
    // Reached by every recognised act, including those that just showed a message, so the panel is
    // redrawn.
    dirty = true;
    return true;
}

// Runs the main button of the current page. The washing and the skill reset need just a picked id
// and open the magic-weapon window; the remaining operations need the weapon to be found in the
// list and send a request.
void Forge::celGo() {
    const std::vector<json> list = celPick > 0 ? celWeaponList() : std::vector<json>{};
    const json* weapon = nullptr;
    for (const json& w : list)
        if (itemInstanceId(w) == celPick) {
            weapon = &w;
            break;
        }
    const std::string name = weaponName(weapon);
    if (side == "practice") {
        if (celPick > 0)
            openMwWindow(2, celPick, name, weapon ? jsonText(*weapon, "iconCode") : std::string(),
                         weapon ? wholeInt(jsonNumOr(*weapon, "color", 0)) : 0);
        else
            say("Escolha o artefato secundário na bolsa.");
        return;
    }
    if (side == "reset") {
        if (celPick > 0)
            openMwWindow(3, celPick, name, "", 0);
        else
            say("Escolha a Arma Celestial.");
        return;
    }
    if (!weapon) {
        say("Escolha a Arma Celestial.");
        return;
    }
    // The id is copied out because weapon points into the local list, which is gone by the time
    // the confirmation below is answered.
    const std::int64_t iid = itemInstanceId(*weapon);
    if (side == "weapon")
        sendRpc("mWeaponUpgrade", json::array({nullptr, iid}));
    else if (side == "advanced")
        sendRpc("magicWeaponStage", json::array({nullptr, iid}));
    else if (side == "repair")
        sendRpc("magicWeaponRepair", json::array({nullptr, iid}));
    else if (side == "attribute")
        confirmBox("Reset do Atributo",
                   "Re-sortear os 2 atributos principais? Consome 5 Pedras da alma da estrela + 40000 de Santidade.",
                   "Resetar", [this, iid](bool yes) {
                       if (yes) sendRpc("magicWeaponResetProp", json::array({nullptr, iid}));
                   });
}

// Returns true for the tab's methods even when the reply is dropped as another window's. On
// success the common end reloads the data; a failure shows its message and returns early, except
// for the transfer, which reloads either way.
bool Forge::celRpc(const std::string& method, bool ok, const json& result) {
    static const std::set<std::string> methods = {"magicWeaponResolve", "mWeaponUpgrade",       "magicWeaponStage",
                                                  "magicWeaponRepair",  "magicWeaponResetProp", "MWTrans"};
    if (!methods.count(method)) return false;
    // The magic-weapon window sends some of these too; its replies are its own.
    if (!replyIsOwn) return true;
    const json r = jsonAsObject(result);
    auto isFalse = [&](const char* key) { return !jsonBool(r, key, true); };
    // Both fields default to true, so a reply without them counts as a success if the call itself
    // was ok, while an explicit false in either makes it a failure.
    const bool success = ok && !isFalse("flag") && !isFalse("succ");
    const std::string message = jsonText(r, "message");
    auto tell = [&](const std::string& fallback) { say(message.empty() ? fallback : message); };
    dirty = true;
    if (method == "MWTrans") {
        std::string text = jsonText(r, "msg");
        if (text.empty()) text = message;
        if (text.empty()) text = success ? "Estrela transferida." : "Falha ao transferir a estrela.";
        say(text);
        // The source weapon is consumed by the transfer, so its slot is emptied; the target stays
        // in place.
        if (success) mwFrom = 0;
        reloadAll(false);
        return true;
    }
    if (method == "magicWeaponResolve") {
        const bool package = lastOpKey == "despkg";
        if (!success) {
            tell(package ? "Nao foi possivel desmontar o pacote." : "Nao foi possivel desmontar a arma.");
            return true;
        }
        // The matching selection is then set to 0, so the id of the consumed item does not stay
        // picked.
        tell(package ? "Pacote desmontado!" : "Arma desmontada!");
        (package ? celPkg : celPick) = 0;
    } else if (method == "mWeaponUpgrade") {
        if (!success) {
            tell("Nao foi possivel aprimorar a Arma Celestial.");
            return true;
        }
        tell("Arma Celestial cresceu para " + fmtNumber(jsonNumOr(r, "level", 0)) + "/" +
             fmtNumber(jsonNumOr(r, "maxLevel", 20)) + ".");
    } else if (method == "magicWeaponStage") {
        if (!success) {
            tell("Nao foi possivel avancar o artefato.");
            return true;
        }
        // Here a request can be accepted and the advance still fail: flag and succ tell whether
        // the request went through, success tells the outcome. Both outcomes go on to the reload.
        tell(jsonYes(r, "success") ? "Artefato avancado!" : "A evolucao do artefato falhou.");
    } else if (method == "magicWeaponRepair") {
        if (!success) {
            tell("Nao foi possivel reparar a Arma Celestial.");
            return true;
        }
        tell("Arma Celestial reparada!");
    } else {
        if (!success) {
            tell("Nao foi possivel resetar os atributos da Arma Celestial.");
            return true;
        }
        tell("Atributos re-sorteados!");
    }
    reloadAll(false);
    return true;
}

}  // namespace qz
