// The quest manager panel: its registration, the pushed quest-manager object
// and the lists read from it, the small quest readers its views share, the
// clicks and the results of its remote calls.
#include "quests/manager/QuestManager.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>

#include "character/EquipmentLookups.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "hud/HudState.h"
#include "hud/chat/Links.h"
#include "panels/PanelText.h"
#include "quests/record/QuestRecord.h"
#include "util/Files.h"
#include "util/Json.h"
#include "util/TestHooks.h"
#include "world/WorldState.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Above this many available quests a push carries the whole list, never a part of it.
constexpr std::size_t kQuestMgrWholeAvailable = 50;
// The fake-quest file of the test hook is small; anything larger is refused.
constexpr std::size_t kQuestMgrFakeFileLimit = 4u << 20;

// A list under `key` counts when it is an array or an object with an element.
bool questMgrListPresent(const json& object, const char* key) {
    // An empty list counts as absent, so storeQuestData treats a push with an empty "accepted"
    // like one without that key.
    const json* list = jsonFind(object, key);
    return list && (list->is_array() || list->is_object()) && !list->empty();
}

std::int64_t questMgrParseInt64(const std::string& text) {
    return static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

int questMgrParseInt(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    // Clamped before narrowing, so an oversized id cannot wrap round to a valid small one:
    // "99999999999" becomes 2147483647, which the tab check then refuses. Text without leading
    // digits gives 0.
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The first of the keys whose number is above 0, else 0.
double questMgrFirstPositive(const json& quest, std::initializer_list<const char*> keys) {
    // The order of the keys is their priority. With "rewardGold" 0 and "rewardGoldBind" 50 the
    // result is 50; values are never added together.
    for (const char* key : keys) {
        const double v = jsonNumOr(quest, key, 0.0);
        if (std::isfinite(v) && v > 0.0) return v;
    }
    return 0.0;
}

int questMgrState(const json& quest) { return jsonInt(quest, "state", 0, kJsonLoose); }

}  // namespace

// ---- quest readers ----------------------------------------------------------

std::string questTitle(const json& quest) {
    std::string text = jsonStr(quest, "name");
    // Removes one tag per pass: "[A][B] Nome" becomes "[B] Nome", then " Nome". A bracket that is
    // never closed ends the loop and stays in the title; without that break the loop would not
    // end.
    while (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos) break;
        text.erase(0, close + 1);
    }
    // A name of nothing but spaces is erased whole here, so it reaches the numbered fallback below
    // just like a missing name.
    const std::size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
    if (text.empty()) return "Missão #" + jsonStr(quest, "qid");
    return text;
}

std::string questTypeTag(const json& quest) {
    const int type = jsonInt(quest, "type", 0, kJsonLoose);
    if (type == 6 && jsonNumOr(quest, "lm", 0.0) > 0.0 && jsonInt64(quest, "id", 0, kJsonLoose) != 2766)
        return "[diário]";
    return questTypeLabel(type);
}

bool isNewQuest(const json& quest) {
    const int s = questMgrState(quest);
    return s == 1 || s == 102;
}

bool isReadyQuest(const json& quest) {
    const int s = questMgrState(quest);
    return s == 3 || s == 104;
}

bool isLockedQuest(const json& quest) { return questMgrState(quest) == 101; }

double questRewardExp(const json& quest) {
    return questMgrFirstPositive(quest, {"rewardExp", "expSkill", "exp", "xp"});
}

double questRewardGold(const json& quest) {
    return questMgrFirstPositive(quest, {"rewardGold", "rewardGoldBind", "rewardMoney", "moneyNum"});
}

std::string rewardIconUrl(const json& item) {
    std::string url = jsonStr(item, "iconUrl");
    if (!url.empty()) return url;
    const std::string path = jsonStr(item, "iconPath");
    if (!path.empty()) return iconUrlWithHue(path, item);
    return iconUrlWithHue(iconPath(jsonStr(item, "iconCode")), item);
}

float tabLabelWidth(const std::string& text) {
    std::size_t count = 0;
    // Counts UTF-8 characters, not bytes, by skipping continuation bytes (binary 10xxxxxx).
    // "Missões aceitas" has 16 bytes but 15 characters, so its width is 15 * 6.3 + 25 = 119.5.
    for (unsigned char c : text)
        if ((c & 0xc0u) != 0x80u) ++count;
    return static_cast<float>(static_cast<double>(count) * 6.3 + 25.0);
}

// ---- registration -------------------------------------------------------------

// Called by the registry on first use (panels/PanelFeatures.inc), which also
// keeps this file's object in the program.
void registerQuestManagerPanels(PanelRegistry& registry) {
    registry["quests"] = [] { return std::make_shared<Quests>(); };
}

Quests::Quests() = default;
Quests::~Quests() = default;

// ---- pushed data --------------------------------------------------------------

void Quests::storeQuestData(const json& args) {
    // The payload is an argument list whose first element is the quest-manager object. Anything
    // else is logged and the stored data stays.
    if (!args.is_array() || args.empty() || !args.front().is_object()) {
        SDL_Log("[missoes] dados do gerenciador ignorados: o primeiro argumento nao e um objeto");
        return;
    }
    // For the partial case below, a push with 3 available quests and nothing else is dropped while
    // accepted quests are stored. With 50 available quests, or with no accepted ones stored yet,
    // it goes through.
    const json& pushed = args.front();
    // A push of only some of the available quests: the stored lists stay.
    if (!questMgrListPresent(pushed, "accepted") && !questMgrListPresent(pushed, "completed") &&
        questMgrListPresent(pushed, "available") && pushed["available"].size() < kQuestMgrWholeAvailable &&
        questMgrListPresent(data, "accepted"))
        return;
    // Replaces the whole object and merges nothing, so keys absent from the push are gone
    // afterwards. Pointers into the old data, such as StageRow::stage, must not be used past this
    // point.
    data = pushed;

    const TestHooks& hooks = testHooks();
    // The test hook runs after each stored push, so its list replaces the accepted quests again
    // every time real data arrives.
    if (const char* path = hooks.fakeQuest.get()) {
        std::string text;
        const FileRead read = readRegularFile(path, text, FileLimits{kQuestMgrFakeFileLimit});
        // A failed read becomes a null value, so an unreadable file and a file that holds no array
        // share the log branch below.
        json fake = read.ok() ? jsonParse(text) : json(nullptr);
        if (fake.is_array())
            data["accepted"] = std::move(fake);
        else
            SDL_Log("[missoes] QZ_FAKE_QUEST sem efeito: %s", read.ok() ? "nao e uma lista" : read.reason.c_str());
        if (const char* sel = hooks.fakeQuestSel.get()) selectedId = questMgrParseInt64(sel);
    }
    dirty = true;
}

// Returns copies, so the result stays usable when a later push replaces the stored data.
std::vector<json> Quests::collectQuests(const char* key) const {
    std::vector<json> out;
    const json* list = jsonFind(data, key);
    if (!list || !(list->is_array() || list->is_object())) return out;
    std::set<std::int64_t> seen;
    for (const json& quest : *list) {
        if (!quest.is_object()) continue;
        const std::int64_t qid = jsonInt64(quest, "qid", 0, kJsonLoose);
        // Ids start at 1, which leaves 0 free to mean "nothing selected" in selectedId. Of several
        // records with one id the first wins: ids 5, 0, 5, 8 yield 5, 8.
        if (qid < 1 || !seen.insert(qid).second) continue;
        out.push_back(quest);
    }
    return out;
}

std::vector<json> Quests::tabQuests() const {
    if (tab == 0) return collectQuests("accepted");
    // The stages tab has no quest list of its own here; renderList and action branch off to the
    // stage code for it.
    if (tab != 1) return {};
    std::vector<json> out = collectQuests("available");
    // Of the available quests, the types listed here are shown, and locked ones are dropped. A
    // lock mark can therefore appear in the accepted list but not in this one.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const json& q) {
                                 const int type = jsonInt(q, "type", 0, kJsonLoose);
                                 const bool shown = type == 1 || type == 2 || type == 4 || type == 10;
                                 return !shown || isLockedQuest(q);
                             }),
              out.end());
    return out;
}

// The result points into the list passed in, so callers must keep that list alive while they use
// it. An id that is not found, including 0 for a collected list, gives null.
const json* Quests::findQuest(const std::vector<json>& list, std::int64_t id) {
    for (const json& quest : list)
        if (jsonInt64(quest, "qid", 0, kJsonLoose) == id) return &quest;
    return nullptr;
}

// ---- lifecycle and events -----------------------------------------------------

void Quests::opened() {
    // setRmlCached writes nothing when the markup equals its cache, so stale caches would keep the
    // first draw after opening from filling the elements.
    tabsCache.clear();
    listCache.clear();
    detailCache.clear();
    buttonsKey.clear();
    rewardsCache.clear();
    tab = 0;
    openGroup = -1;
    selectedId = 0;
    // The request's own result is ignored by rpc(); the lists come back as a push through event().
    sendRpc("initQuestManager", json::array({nullptr}));
    mapName(0);  // asks for the map names once per run
}

void Quests::event(const std::string& name, const json& payload) {
    if (name == "onManuallyShowQuestPanel" || name == "onQuestGuideSync") storeQuestData(payload);
}

void Quests::rpc(const std::string& method, bool ok, const json& result) {
    const bool giveUp = method == "giveUpQuest";
    if (!giveUp && method != "takeQuest" && method != "finishQuest") return;
    const json& r = unwrapResult(result);
    // The answer to giving up carries its verdict under "flag", the other two calls under "ok".
    const json* verdict = jsonFind(r, giveUp ? "flag" : "ok");
    // A refusal is a failed call or an explicit boolean false. A missing verdict, or one that is
    // not a boolean, counts as success.
    const bool refused = !ok || (verdict && verdict->is_boolean() && !jsonAsBool(*verdict));
    if (refused) {
        std::string message = jsonStr(r, "message");
        // The server's own message has priority; the texts below stand in when it sends none.
        if (message.empty())
            message = method == "takeQuest"     ? "Nao foi possivel aceitar a missao."
                      : method == "finishQuest" ? "Nao foi possivel concluir a missao."
                                                : "Não foi possível desistir da missão.";
        say(message);
    } else if (giveUp) {
        say("Você desistiu da missão.");
        // A quest given up is deselected at once, before the refreshed list arrives. After a
        // refusal the selection stays.
        selectedId = 0;
    }
    dirty = true;
    // Asked for after success and refusal alike, since the results handled here do not update the
    // stored lists.
    sendRpc("initQuestManager", json::array({nullptr}));
}

// ---- clicks -------------------------------------------------------------------

void Quests::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    if (act == "tab") {
        const int next = questMgrParseInt(id);
        if (next < 0 || next > 2) {
            SDL_Log("[missoes] aba desconhecida: %s", id.c_str());
            return;
        }
        // selectedId holds a quest id or a stage id depending on the tab, so it must be cleared
        // with every switch, or one would be taken for the other.
        tab = next;
        selectedId = 0;
        if (tab == 1) sendRpc("initQuestManager", json::array({nullptr}));
        return;
    }
    if (act == "ref") {
        sendRpc("initQuestManager", json::array({nullptr}));
        return;
    }
    if (act == "grp") {
        const int group = questMgrParseInt(id);
        // At most one group is open. With group 4 open, a click on 4 closes it (-1), while a click
        // on 2 moves the opening to 2.
        openGroup = group == openGroup ? -1 : group;
        selectedId = 0;
        return;
    }
    if (act == "guide") {
        if (!game || !game->world || !game->hud) return;
        HudLayoutState& layout = game->world->layout;
        // Read before the toggle, because showing the guide again must also unfold it; otherwise
        // it could come back collapsed.
        const bool wasClosed = layout.guideClosed;
        layout.guideClosed = !layout.guideClosed;
        if (wasClosed) layout.guideCollapsed = false;
        game->hud->hudDirty = true;
        game->saveSettings();
        tabsCache.clear();
        return;
    }
    if (act == "sel") {
        // Stored unchecked; on the quest tabs renderList resets it to 0 when the list has no such
        // quest.
        selectedId = questMgrParseInt64(id);
        return;
    }
    if (act == "mob") {
        if (game) requestMonsterCard(*game, questMgrParseInt64(id));
        return;
    }
    // Must come before the quest commands: on this tab selectedId is a stage id and must not be
    // looked up among quests.
    if (tab == 2) {
        if (act == "lgo" || act == "quit") stageAction(act);
        return;
    }
    if (act != "go" && act != "quit" && act != "fin") return;

    // The list is built again from the current data, because a push may have changed it since the
    // buttons were drawn. The quest pointer below lives no longer than this local list.
    const std::vector<json> list = tabQuests();
    const json* quest = findQuest(list, selectedId);
    if (!quest) return;
    if (act == "go") {
        goNpc(*quest, id == "finish");
    } else if (act == "quit") {
        // renderList gives the button the class "off" for type 1 but still shows it, so the
        // refusal itself has to happen here.
        if (tab != 0 || isNewQuest(*quest) || jsonInt(*quest, "type", 0, kJsonLoose) == 1) return;
        // The id is copied as text for the callback, which runs after this function's list is gone
        // and when the selection may have changed.
        const std::string qid = std::to_string(selectedId);
        Game* g = game;
        confirmBox("Desistir", "Você tem certeza que quer desistir da missão:" + questTitle(*quest) + "?", "Desistir",
                   [g, qid](bool yes) {
                       if (!yes || !g) return;
                       // The panel is looked up again: the world may have been left meanwhile.
                       auto it = g->sysPanels.find("quests");
                       if (it != g->sysPanels.end() && it->second)
                           it->second->sendRpc("giveUpQuest", json::array({nullptr, qid}));
                   },
                   false, "Cancelar");
    } else {
        // Handing in from the panel is meant for ready quests without a finishing NPC. The
        // condition matches the one that shows the button in renderList, so change both together.
        if (tab != 0 || !isReadyQuest(*quest) || jsonInt64(*quest, "finishNpc", 0, kJsonLoose) >= 1) return;
        sendRpc("finishQuest",
                json::array({nullptr, json{{"s", -1}, {"n", 0}, {"i", std::to_string(selectedId)}}}));
    }
}

}  // namespace qz
