// The fairy raising panel's state, the dispatch of its clicks, the calls it
// sends, the security-password prompt, and what it does with the answers,
// the fairy pushes and the bag.
#include "panels/fairies/Fairy.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "game/BadData.h"
#include "game/Game.h"
#include "panels/PanelText.h"
#include "panels/fairies/FairyRecords.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Methods whose answers this panel handles; rpc() drops the others. A new call sent from here
// needs its name added, or its answer is ignored.
constexpr const char* kMethods[] = {"initCharFairy", "getFairyResAndList", "changeFairyState", "setFairyRes",
                                    "addFairyExp",   "fairyRaise",         "fairyGrowUp",      "onSkill",
                                    "upFairySkill",  "fairySkillConfigChange", "unlockMoney"};
constexpr const char* kNoItems = "Itens insuficientes";
constexpr const char* kLevelCap = "elf atingiu o nível mais alto";
constexpr const char* kWrongPassword = "Senha de seguranca incorreta.";

bool isPanelMethod(const std::string& m) {
    return std::any_of(std::begin(kMethods), std::end(kMethods), [&](const char* k) { return m == k; });
}

// Returns 0 for a record without an id.
std::int64_t fairyIdOf(const json& record) { return jsonInt64(record, "id", 0, kJsonLoose); }
// Clamps before the cast, because a double outside int's range has no defined conversion.
int intOf(const json& record, const char* key, double fallback) {
    return static_cast<int>(std::clamp(jsonNumOr(record, key, fallback), double(INT_MIN), double(INT_MAX)));
}

// The leading decimal integer of an act's id (0 when it has none).
std::int64_t fairyLeading64(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }
// Reads the leading number and ignores what follows: "12:3" gives 12 and "abc" gives 0. Larger
// values are held at the limits of 32 bits.
int fairyLeading32(const std::string& text) {
    return static_cast<int>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
}

bool isTrue(const json& object, const char* key) {
    return jsonBool(object, key);
}
// The default is true, so a missing key is not a refusal; only a value that reads as false is.
// This is more than the negation of isTrue().
bool isFalse(const json& object, const char* key) {
    return !jsonBool(object, key, true);
}

// Runs a dialog's answer on the panel only while it still exists.
template <class F>
auto onFairyPanel(Game* game, F f) {
    // The callback keeps the game pointer and looks the panel up again when the answer arrives,
    // instead of holding a panel pointer. If the "fairy" entry is gone or has another type, the
    // answer is dropped.
    return [game, f](auto... args) {
        if (!game) return;
        auto it = game->sysPanels.find("fairy");
        if (it == game->sysPanels.end()) return;
        if (auto* p = dynamic_cast<Fairy*>(it->second.get())) f(*p, args...);
    };
}

// Template ids of the items that teach a skill. They match kSkillItems in ElfSkillsPage.cpp.
bool isSkillBook(std::int64_t tpl) {
    return (tpl >= 3577 && tpl <= 3582) || tpl == 3986 || tpl == 3987 || (tpl >= 3995 && tpl <= 3998) ||
           (tpl >= 4000 && tpl <= 4009);
}

// The bag items the inventory document holds (objects only), or none.
template <class F>
void forEachBagItem(const Game* game, F f) {
    // Without a game or a well-formed inventory the callback simply never runs, so counts come out
    // as 0 and lists come out empty.
    if (!game || !game->inventory.is_object()) return;
    auto items = game->inventory.find("items");
    if (items == game->inventory.end() || !items->is_array()) return;
    for (const json& item : *items)
        if (item.is_object()) f(item);
}

// Prefers templateId and falls back to itemId, with 0 when neither is there.
std::int64_t templateOf(const json& item) {
    return jsonInt64(item, "templateId", jsonInt64(item, "itemId", 0, kJsonLoose), kJsonLoose);
}

// One {"tpl", "name"(, "color")} per template the filter keeps, in bag order.
template <class Keep>
json distinctItems(const Game* game, Keep keep, bool withColour) {
    json out = json::array();
    std::vector<std::int64_t> seen;
    forEachBagItem(game, [&](const json& item) {
        const std::int64_t tpl = templateOf(item);
        // Later stacks of a template already seen are skipped, so the name and colour come from
        // the first stack in the bag.
        if (!keep(item, tpl) || std::find(seen.begin(), seen.end(), tpl) != seen.end()) return;
        seen.push_back(tpl);
        std::string name = jsonStr(item, "name");
        if (name.empty()) name = "Item " + std::to_string(tpl);
        json entry{{"tpl", tpl}, {"name", name}};
        if (withColour) entry["color"] = jsonInt64(item, "color", jsonInt64(item, "colorCode", 0, kJsonLoose), kJsonLoose);
        out.push_back(std::move(entry));
    });
    return out;
}

}  // namespace

Fairy::Fairy() = default;
Fairy::~Fairy() = default;

double Fairy::clock() const { return game ? game->gameTime : 0.0; }

// Returns a copy, so the result stays valid when the list is replaced or reordered afterwards.
// Empty when the selected id is not in the list.
std::optional<json> Fairy::selectedFairy() const {
    for (const json& f : fairies)
        if (fairyIdOf(f) == selectedId) return f;
    return std::nullopt;
}

// Adds up the stacks of a template across the bag. A stack with no size, or one below 1, counts as
// one item: stacks of 5 and of unknown size give 6. The upper limit keeps the cast in range.
std::int64_t Fairy::bagCount(std::int64_t templateId) const {
    std::int64_t total = 0;
    forEachBagItem(game, [&](const json& item) {
        if (templateOf(item) != templateId) return;
        const double stack = jsonNumOr(item, "stackNum", jsonNumOr(item, "count", jsonNumOr(item, "num", 1)));
        total += stack < 1 ? 1 : static_cast<std::int64_t>(std::min(stack, 1e12));
    });
    return total;
}

// Feeding materials are the items with a type from 601 to 605. The colour is included because the
// "fuse" action asks for confirmation based on it.
json Fairy::feedMaterials() const {
    return distinctItems(
        game,
        [](const json& item, std::int64_t) {
            const double type = jsonNumOr(item, "itemType", jsonNumOr(item, "type", 0));
            return type >= 601 && type <= 605;
        },
        true);
}

json Fairy::skillBooks() const {
    return distinctItems(game, [](const json&, std::int64_t tpl) { return isSkillBook(tpl); }, false);
}

std::optional<json> Fairy::skillById(const json& fairy, std::int64_t skillId) {
    if (!fairy.is_object()) return std::nullopt;
    auto skills = fairy.find("skills");
    if (skills == fairy.end() || !skills->is_array()) return std::nullopt;
    for (const json& s : *skills)
        if (s.is_object() && jsonInt64(s, "id", 0, kJsonLoose) == skillId) return s;
    return std::nullopt;
}

// Resets the view and any training waiting for a password, then requests the fairies. firstList
// makes the next list select the guard fairy. The calls this panel sends begin with a null,
// followed by their own arguments.
void Fairy::opened() {
    tab = 0;
    growMode = -1;
    passwordSent = false;
    message.clear();
    firstList = true;
    sendRpc("initCharFairy", json::array({nullptr}));
}

// Copies the selected fairy's sequences into the editing state, dropping unsaved edits. Everything
// is cleared first and configFairyId is set before the early returns, so a fairy without a
// configuration counts as loaded, with empty slots.
void Fairy::loadSkillConfig() {
    for (auto& row : skillSlots)
        for (std::int64_t& slot : row) slot = 0;
    selectedRow = -1;
    pickedSkill = 0;
    configChanged = false;
    configFairyId = selectedId;
    const std::optional<json> fairy = selectedFairy();
    if (!fairy || !fairy->is_object()) return;
    auto config = fairy->find("skillConfig");
    if (config == fairy->end() || !config->is_object()) return;
    selectedRow = intOf(*config, "select", -1);
    // The rows are stored under the keys "0" to "2", the form the "save" action writes. Short rows
    // leave the remaining slots at 0, extra entries are ignored, and an entry that is not a number
    // becomes 0.
    for (int r = 0; r < 3; ++r) {
        auto row = config->find(std::to_string(r));
        if (row == config->end() || !row->is_array()) continue;
        for (std::size_t p = 0; p < 5 && p < row->size(); ++p) {
            const json& v = (*row)[p];
            skillSlots[r][p] = v.is_number() ? jsonAsInt64(v) : 0;
        }
    }
}

// Replaces the fairy list and then repairs whatever depends on it: the selection, the page and the
// editing state. Data without a list array changes nothing.
void Fairy::adoptFairyList(const json& data) {
    auto list = data.find("list");
    if (list == data.end() || !list->is_array()) return;
    fairies.assign(list->begin(), list->end());
    // Sorting has to come before the search below, which turns a position in the sorted list into
    // a page number.
    std::stable_sort(fairies.begin(), fairies.end(), fairyOrder);
    // Only the first list after opening jumps to the guard fairy; later ones keep the player's
    // selection and page. A guard at index 7 opens page 7 / 5 = 1, the second.
    if (firstList) {
        firstList = false;
        for (std::size_t i = 0; i < fairies.size(); ++i)
            if (intOf(fairies[i], "state", 0) == 1) {
                selectedId = fairyIdOf(fairies[i]);
                listPage = static_cast<int>(i / 5);
                break;
            }
    }
    // When the selected fairy is not in the list, the reply's activeId is tried, then the first
    // fairy.
    if (!selectedFairy()) {
        selectedId = jsonInt64(data, "activeId", 0, kJsonLoose);
        if (!selectedFairy() && !fairies.empty()) selectedId = fairyIdOf(fairies.front());
    }
    // Reloads only for a different fairy, so a refreshed list does not wipe unsaved edits of the
    // one being edited.
    if (selectedId != configFairyId) loadSkillConfig();
}

// Takes in a single updated record. An unknown id is appended at the end without sorting; a known
// one is compared with the old record for messages and then replaces it.
void Fairy::mergeFairy(const json& record) {
    const std::int64_t id = fairyIdOf(record);
    auto it = std::find_if(fairies.begin(), fairies.end(), [&](const json& f) { return fairyIdOf(f) == id; });
    if (it == fairies.end()) {
        fairies.push_back(record);
        return;
    }
    const std::string name = jsonStr(record, "name");
    // Has to be read before the old record is overwritten at the end. Going from 120 to 170
    // announces 50 experience; a drop or no change says nothing.
    const double gain = jsonNumOr(record, "exp", 0) - jsonNumOr(*it, "exp", 0);
    if (gain > 0) say(name + " obter " + std::to_string(static_cast<std::int64_t>(std::min(gain, 9.2e18))) + " experiência");
    const int level = intOf(record, "level", 0);
    if (level > intOf(*it, "level", 0)) say(name + " level to " + std::to_string(level) + " level!");
    *it = record;
}

// Asks for the password and sends it. passwordSent marks the coming unlockMoney answer as this
// panel's own, and growMode stays set so that finishUnlock() can repeat the training.
void Fairy::askPassword() {
    askText("Senha de segurança", "Digite a senha de segurança para usar ouro.",
            onFairyPanel(game, [](Fairy& p, const std::string& text) {
                p.passwordSent = true;
                p.sendRpc("unlockMoney", json::array({nullptr, text}));
            }),
            true);
}

// Asks before paying for a training. The fairy's id is captured when the dialog opens, so
// selecting another fairy meanwhile does not change which one is trained. growMode is set only on
// a yes and remembers the mode in case a password is demanded.
void Fairy::growAsk(int mode) {
    const std::optional<json> fairy = selectedFairy();
    if (!fairy) return;
    const std::int64_t id = fairyIdOf(*fairy);
    const char* text = mode == 0   ? "Cultura geral: 100.000 de prata."
                       : mode == 1 ? "Cultura intensiva: 10 de ouro."
                                   : "Cultura avancada (20 vezes): 200 de ouro.";
    confirmBox("Cultivar elfo", text, "Cultivar", onFairyPanel(game, [id, mode](Fairy& p, bool yes) {
                   if (!yes) return;
                   p.growMode = mode;
                   p.sendRpc("fairyGrowUp", json::array({nullptr, id, mode}));
               }),
               false, "Cancelar");
}

// Feeds one fruit after checking the stock and then the level cap, so a player lacking both hears
// about the items. An id below 1, meaning nothing picked, is treated as a missing item.
void Fairy::feedFruit(const json& fairy, std::int64_t fruit) {
    if (fruit < 1 || bagCount(fruit) < 1) {
        say(kNoItems);
        return;
    }
    if (intOf(fairy, "level", 0) >= intOf(fairy, "levelMax", 20)) {
        say(kLevelCap);
        return;
    }
    sendRpc("addFairyExp", json::array({nullptr, fairyIdOf(fairy), 1, fruit}));
}

// Handles the panel's clicks. Acts that need no fairy come first and return; the rest run after
// the selection has been looked up. Those that cost something or bind the fairy mostly go through
// a confirmation whose callback sends the call.
void Fairy::action(const std::string& act, const std::string& id) {
    const int value = fairyLeading32(id);
    // Some ids pack two numbers, the last digit being the second: slot "23" is row 2, index 3, and
    // skin "121" is look 12 with action 1.
    const int row = value / 10, index = value % 10;
    dirty = true;  // every click rebuilds the markup
    if (act == "close") {
        open = false;
        return;
    }
    if (act == "tab") {
        tab = value;
        // The editing state is loaded on entering the tab only if it belongs to another fairy,
        // which keeps unsaved edits when switching tabs.
        if (tab == 1 && selectedId != configFairyId) loadSkillConfig();
        if (tab == 2) sendRpc("getFairyResAndList", json::array({nullptr}));
        return;
    }
    if (act == "spage") {
        looksPage = std::max(0, looksPage + value);
        return;
    }
    if (act == "skin") {
        // Last digit 1 is the activation that costs gold, so it asks first; other values are sent
        // at once.
        if (index == 1) {
            confirmBox("Elfo Vestir",
                       "Certifique-se de gastar " + std::to_string(activateGold) + " Ouro Ativar esse estilo genial？",
                       "Ativar", onFairyPanel(game, [row](Fairy& p, bool yes) {
                           if (yes) p.sendRpc("setFairyRes", json::array({nullptr, row, 1}));
                       }),
                       false, "Cancelar");
        } else {
            sendRpc("setFairyRes", json::array({nullptr, row, index}));
        }
        return;
    }
    if (act == "page") {
        // Index of the last page with five fairies each: 11 fairies give (11 - 1) / 5 = 2. An
        // empty list gives 0.
        const int last = std::max(0, (static_cast<int>(fairies.size()) - 1) / 5);
        listPage = std::clamp(listPage + value, 0, last);
        return;
    }
    if (act == "lpage") {
        skillPage = std::max(0, skillPage + value);
        return;
    }
    if (act == "sel") {
        // Selecting loads the configuration unconditionally, so clicking the fairy already
        // selected also discards its unsaved edits.
        selectedId = fairyLeading64(id);
        loadSkillConfig();
        return;
    }
    if (act == "refresh") {
        sendRpc("initCharFairy", json::array({nullptr}));
        return;
    }
    // The acts below need a fairy and do nothing without one. The reference taken next points into
    // this local copy, not into the list.
    const std::optional<json> picked = selectedFairy();
    if (!picked) return;
    const json& fairy = *picked;
    const std::int64_t fairyId = fairyIdOf(fairy);
    if (act == "state") {
        // Toggles between guard (1) and not guard (0). A fairy already bound is switched at once;
        // otherwise the player confirms first, because activating binds it.
        const int next = intOf(fairy, "state", 0) != 1 ? 1 : 0;
        if (jsonNumOr(fairy, "binded", 0) != 0) {
            sendRpc("changeFairyState", json::array({nullptr, fairyId, next}));
        } else {
            confirmBox("Ativar elfo", "A ativação do elf será automaticamente vinculada para se certificar de ativar?",
                       "Ativar", onFairyPanel(game, [fairyId, next](Fairy& p, bool yes) {
                           if (yes) p.sendRpc("changeFairyState", json::array({nullptr, fairyId, next}));
                       }),
                       false, "Cancelar");
        }
    } else if (act == "detail") {
        guardEffectView = !guardEffectView;
    } else if (act == "fmode") {
        // Changing the mode clears the pick, so an item chosen in one mode is not used up in the
        // other.
        feedMode = value;
        feedItem = 0;
    } else if (act == "fpick") {
        feedItem = fairyLeading64(id);
    } else if (act == "feed") {
        // The overview's fruit buttons feed one fruit, as the feeding page does.
        if (value >= 0 && value <= 2) feedFruit(fairy, kFairyFruits[value]);
    } else if (act == "fuse") {
        // The count is checked again here because the bag may have changed since the item was
        // picked.
        if (feedItem < 1 || bagCount(feedItem) < 1) {
            say(kNoItems);
        } else if (feedMode == 1) {
            feedFruit(fairy, feedItem);
        } else {
            // An item not found among the materials keeps colour 0 and so is used without a
            // question; only colours above 2 ask first.
            std::int64_t colour = 0;
            for (const json& m : feedMaterials())
                if (jsonInt64(m, "tpl", 0, kJsonLoose) == feedItem) colour = jsonInt64(m, "color", 0, kJsonLoose);
            // Copied for the callback, since feedItem can change while the dialog is open.
            const std::int64_t item = feedItem;
            if (colour > 2) {
                confirmBox("Alimentar", "Certifique-se de usar um item de qualidade alta para adicionar comida completa",
                           "Usar", onFairyPanel(game, [fairyId, item](Fairy& p, bool yes) {
                               if (yes) p.sendRpc("fairyRaise", json::array({nullptr, fairyId, 1, item}));
                           }),
                           false, "Cancelar");
            } else {
                sendRpc("fairyRaise", json::array({nullptr, fairyId, 1, item}));
            }
        }
    } else if (act == "stab") {
        // Drops the picked book along with the page change.
        learnPage = value;
        pickedBook = 0;
    } else if (act == "lpick") {
        pickedBook = fairyLeading64(id);
    } else if (act == "grow") {
        growAsk(value);
    } else if (act == "learn") {
        const std::int64_t book = fairyLeading64(id);
        if (book < 1) {
            say("Use os itens corretos!");
        } else if (fairySkillList(fairy).size() >= 20) {
            say("As habilidades do assistente atingiram o teto！");
        } else {
            sendRpc("onSkill", json::array({nullptr, fairyId, book}));
        }
    } else if (act == "up") {
        // The value is a position in the skill list, not a skill id, and it is sent as such. A
        // position outside the list is treated as level 1.
        const json skills = fairySkillList(fairy);
        int level = 1;
        if (value >= 0 && static_cast<std::size_t>(value) < skills.size()) level = intOf(skills[value], "level", 1);
        if (level > 2) {
            say("A magia ja esta no nivel maximo.");
            return;
        }
        // Level 1 costs one book and level 2 costs three; higher levels were turned away above.
        const int books = level == 2 ? 3 : 1;
        if (bagCount(kSkillLevelBook) < books) {
            say("Itens insuficientes: precisa de " + std::to_string(books) + " Livro(s) de treino de herança.");
            return;
        }
        confirmBox("Subir magia", "Gastar " + std::to_string(books) + " Livro(s) de treino de herança para subir esta magia?",
                   "Subir", onFairyPanel(game, [fairyId, value](Fairy& p, bool yes) {
                       if (yes) p.sendRpc("upFairySkill", json::array({nullptr, fairyId, value}));
                   }),
                   false, "Cancelar");
    } else if (act == "pickskill") {
        const std::int64_t skill = fairyLeading64(id);
        pickedSkill = skill == pickedSkill ? 0 : skill;
    } else if (act == "slot") {
        // Rejects ids that do not fall in the 3 by 5 grid: "7" decodes to row 0, index 7. Without
        // this the array access below could go out of bounds.
        if (row < 0 || row > 2 || index < 0 || index > 4) return;
        std::int64_t& slot = skillSlots[row][index];
        if (pickedSkill != 0) {
            // A skill may stand once in a row but can repeat in other rows. The clicked slot
            // itself is skipped, so putting the same skill there again is allowed.
            for (int p = 0; p < 5; ++p)
                if (p != index && skillSlots[row][p] == pickedSkill) {
                    say("A mesma magia nao pode repetir na sequencia.");
                    return;
                }
            slot = pickedSkill;
            configChanged = true;
        } else if (slot != 0) {
            slot = 0;
            configChanged = true;
        }
    } else if (act == "use") {
        // Clicking the chosen row again clears the choice; -1 stands for no row.
        selectedRow = value == selectedRow ? -1 : value;
        configChanged = true;
    } else if (act == "save") {
        // Writes the layout loadSkillConfig() reads, with empty slots as 0 and the chosen row
        // under "select". configChanged is not cleared here but in rpc() once the save is
        // accepted, so a refused save still counts as unsaved.
        json config = json::object();
        for (int r = 0; r < 3; ++r) {
            json ids = json::array();
            for (int p = 0; p < 5; ++p) ids.push_back(skillSlots[r][p]);
            config[std::to_string(r)] = std::move(ids);
        }
        config["select"] = selectedRow;
        sendRpc("fairySkillConfigChange", json::array({nullptr, fairyId, config}));
    }
}

void Fairy::finishUnlock(bool ok, const json& data) {
    // The service answers a wrong password with a false value or with an
    // object whose "ok" or "success" is false.
    const bool wrong = !ok || !jsonAsBool(data, true) || isFalse(data, "ok") || isFalse(data, "success");
    // Taken and cleared before any return, so a wrong password cancels the waiting training and
    // one confirmation is repeated at most once.
    const int mode = growMode;
    growMode = -1;
    if (wrong) {
        say(kWrongPassword);
        return;
    }
    // No training was waiting, so unlocking is all there was to do.
    if (mode < 0) return;
    if (const std::optional<json> fairy = selectedFairy())
        sendRpc("fairyGrowUp", json::array({nullptr, fairyIdOf(*fairy), mode}));
}

// Handles answers in a fixed order: foreign methods, the password answer, failed calls, malformed
// data, a password demand, a refusal, and only then the fairy data. State is adopted from a reply
// only after these checks have passed.
void Fairy::rpc(const std::string& method, bool ok, const json& reply) {
    if (!isPanelMethod(method)) return;
    if (method == "unlockMoney") {
        // An unlockMoney answer is taken only when this panel sent the password; otherwise it is
        // ignored.
        if (!passwordSent) return;
        passwordSent = false;
    }
    const json& data = unwrapResult(reply);
    // The remembered mode survives only an answer that asks for the password. This stands before
    // the failure check so that a failed call clears it as well.
    if (method == "fairyGrowUp" && !isTrue(data, "needSecurityPassword")) growMode = -1;
    // Handled before the object check below, because this answer may be a bare true or false.
    if (method == "unlockMoney") {
        finishUnlock(ok, data);
        return;
    }
    if (!ok) {
        say("Falha na conexao com o Elfo.");
        return;
    }
    // The call went through; what came back is not the fairy's data.
    if (!data.is_object()) {
        say(kBadDataText);
        return;
    }
    // Tested before the flag, so a reply that also carries a false flag brings up the prompt
    // instead of a refusal message.
    if (isTrue(data, "needSecurityPassword")) {
        askPassword();
        return;
    }
    if (isFalse(data, "flag")) {
        message = jsonStr(data, "message");
        say(message.empty() ? "O servidor recusou." : message);
        dirty = true;
        return;
    }
    // The looks reply also has a "list", but of looks; without this test it would replace the
    // fairies. For the others a full list takes precedence over a single record.
    if (method != "getFairyResAndList") {
        if (data.contains("list")) adoptFairyList(data);
        else if (data.contains("id")) mergeFairy(data);
    }
    if (method == "fairySkillConfigChange") configChanged = false;
    if (method == "getFairyResAndList") {
        auto list = data.find("list");
        if (list != data.end() && list->is_array()) looks.assign(list->begin(), list->end());
        // Price shown in the activation question, 188 when the reply has none. The clamp keeps the
        // cast within 64 bits.
        activateGold = static_cast<std::int64_t>(std::clamp(jsonNumOr(data, "activateGold", 188), -9.2e18, 9.2e18));
        dirty = true;
        return;
    }
    message = jsonStr(data, "message");
    if (method == "fairyGrowUp") {
        // Text and time of the latest training gain, stored for display. A missing value shows as
        // "+0".
        growGainText = "+" + std::to_string(static_cast<std::int64_t>(std::clamp(jsonNumOr(data, "gexpGained", 0), -9.2e18, 9.2e18)));
        growShownAt = clock();
        // A big critical takes precedence, so a training with both kinds announces only the big
        // one.
        if (jsonNumOr(data, "bigCrits", 0) > 0) say("Great crit, elf level +1");
        else if (jsonNumOr(data, "smallCrits", 0) > 0) say("small crit, desta vez para obter dez vezes o ponto de crescimento");
        dirty = true;
        return;
    }
    // The looks on hand are outdated after a change, so they are requested again; that answer
    // refills them.
    if (method == "setFairyRes") {
        sendRpc("getFairyResAndList", json::array({nullptr}));
        dirty = true;
        return;
    }
    // Messages from loading the list and from changing the guard state are stored but not
    // announced.
    if (!message.empty() && method != "initCharFairy" && method != "changeFairyState") say(message);
    // What the bag holds changed with the item the call used up.
    if (method == "addFairyExp" || method == "fairyRaise" || method == "onSkill" || method == "upFairySkill")
        requestApi("/api/bootstrap/inventory", "qz:inventory");
    dirty = true;
}

void Fairy::event(const std::string& name, const json&) {
    // Reloads the full list instead of patching it. firstList is already false after the first
    // load, so the selection stays unless that fairy is gone.
    if (name == "onAddFairy" || name == "onDelFairy") sendRpc("initCharFairy", json::array({nullptr}));
    // The counts of fruits, materials and books follow the bag.
    else if (name == "qz:inventory" && open) dirty = true;
}

}  // namespace qz
