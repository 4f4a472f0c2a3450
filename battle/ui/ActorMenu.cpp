// The menu on another player: portrait, name, class, level and title, and
// the actions on that player; challenging needs the button held for 1 s.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "panels/records/PlayerInfo.h"
#include "game/Game.h"
#include "hud/chat/Chat.h"
#include "market/trade/Trade.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Shows the menu for one chosen actor and carries out the action picked in it. openActorMenu
// records the target in combatWindows, actorMenuDetails adds class, level and group if they belong
// to that same target, and actorMenuAction closes the menu and acts on the stored id and name.
// syncActorMenu copies this state into the document and has to be called repeatedly, because it
// also times the challenge hold that ChallengeHold starts. Code that changes the shared state sets
// actorMenuDirty, and syncActorMenu clears it when it redraws.
constexpr float kMenuWidth = 260.0f, kMenuHeight = 256.0f;
constexpr float kFillWidth = 104.0f;  // the challenge button's progress fill when full

// Holding the challenge button: pressed starts the second, released or left
// early only explains. Owned by the button; deleted when it lets go.
class ChallengeHold final : public Rml::EventListener {
public:
    explicit ChallengeHold(Game& game) : game_(game) {}
    void ProcessEvent(Rml::Event& event) override {
        CombatWindowsState& w = game_.battle->combatWindows;
        if (event.GetType() == "mousedown") {
            // A start of 0.0 stands for no hold, so the tests elsewhere are for a value above
            // zero. syncActorMenu measures the elapsed time from here and sends the challenge
            // itself; that clears the start, so the mouseup that follows a completed hold shows no
            // hint.
            w.actorMenuHoldStart = game_.gameTime;
        } else if (w.actorMenuHoldStart > 0.0) {
            w.actorMenuHoldStart = 0.0;
            game_.showToast("Segure o Desafiar por 1 s para lutar.");
        }
        w.actorMenuDirty = true;
    }
    // Attached once per event type; deleted when the last one lets go.
    void OnAttach(Rml::Element*) override { ++attached_; }
    void OnDetach(Rml::Element*) override {
        // Three event types are attached to one listener, so the count goes to 3 and the object
        // may go only when it is back at 0. Nothing may touch a member after this line.
        if (--attached_ <= 0) delete this;
    }

private:
    Game& game_;
    int attached_ = 0;
};

bool playerInBattle(const Game& game) { return game.battle->inBattle || game.player.inBattle; }

// One decimal and the dp unit, as style properties take it: 52 gives "52.0dp".
std::string fixed1dp(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1fdp", static_cast<double>(v));
    return buf;
}

// The actor of the map whose id is `id`; null when the map does not show it.
const Actor* mapActor(const Game& game, std::int64_t id) {
    // The result points into scenePlayers, so use it at once and don't keep it; runTestHooks
    // copies the actor before opening the menu with it.
    if (!game.world) return nullptr;
    const auto it = game.world->scenePlayers.find(id);
    return it == game.world->scenePlayers.end() ? nullptr : &it->second;
}

void sendCall(Game& game, const char* method, std::int64_t id) {
    // Sends the arguments as [null, id] and waits for no answer; without a network thread the call
    // is dropped silently.
    if (game.net) game.net->rpc(method, json::array({nullptr, id}));
}

// Drives the menu, the player information and the replay from test settings. The done flags in
// combatWindows let each hook fire once, although this runs on every sync that finds the map on
// screen.
void runTestHooks(Game& game) {
    CombatWindowsState& w = game.battle->combatWindows;
    if (game.screenState != kScreenMap) return;
    const char* const actorTest = testHooks().actorTest.get();
    const char* const actorCid = testHooks().actorCid.get();
    if (actorTest && !w.actorTestOpened && game.gameTime > 7.0) {
        w.actorTestOpened = true;
        w.actorTestOpenedAt = game.gameTime;
        const Actor* target = nullptr;
        if (actorCid) target = mapActor(game, std::strtoll(actorCid, nullptr, 10));
        // Falls back to the player's own actor when no id is given or the map does not show that
        // id, so the menu opens in either case.
        const Actor chosen = target ? *target : game.player;
        game.openActorMenu(chosen, 466.0f, 215.0f);
    }
    // The action waits 4 s after the opening, which leaves the menu on screen for a while first.
    // The setting holds the action without its prefix: "trade" runs "am-trade".
    if (actorTest && w.actorTestOpened && !w.actorTestActed && game.gameTime >= w.actorTestOpenedAt + 4.0) {
        w.actorTestActed = true;
        SDL_Log("MENU acao %s", actorTest);
        game.actorMenuAction(std::string("am-") + actorTest);
    }
    const char* const infoTest = testHooks().pinfoTest.get();
    if (infoTest && !w.playerInfoTestDone && game.gameTime > 8.0) {
        w.playerInfoTestDone = true;
        long long id = 0;
        int mode = 0;
        // "42:3" gives id 42 and mode 3, "42" alone keeps mode 0, and text that does not start
        // with a number gives id 0.
        if (std::sscanf(infoTest, "%lld:%d", &id, &mode) < 1) id = 0;
        openPlayerInfo(game, id, "Teste", mode);
    }
    const char* const replayTest = testHooks().replayTest.get();
    if (replayTest && !w.replayTestDone && game.gameTime > 8.0) {
        w.replayTestDone = true;
        SDL_Log("REPLAY teste %s", replayTest);
        game.watchReplay(std::strtoll(replayTest, nullptr, 10));
    }
}

}  // namespace

void Game::openActorMenu(const Actor& actor, float x, float y) {
    CombatWindowsState& w = battle->combatWindows;
    w.actorMenuTargetId = actor.id;
    w.actorMenuName = actor.name.empty() ? "Cid " + std::to_string(actor.id) : actor.name;
    w.actorMenuX = x;
    w.actorMenuY = y;
    w.actorMenuOpen = true;
    w.actorMenuDirty = true;
    w.actorMenuPortrait = actor.classId > 0 ? classPortrait(*this, actor.classId, actor.gender) : std::string();
    w.actorMenuTitle = actor.activeTitleName;
    // Class and level are not taken from the actor, so they are blanked here; otherwise the
    // previous target's values would stay until actorMenuDetails brings new ones.
    w.actorMenuClass.clear();
    w.actorMenuLevel = 0;
    w.actorMenuInGroup = actor.isPartyLeader;
    w.actorMenuHoldStart = 0.0;
    if (actor.id > 0 && actor.id != player.id) sendCall(*this, "createChatPanel", actor.id);
}

void Game::actorMenuDetails(const json& details) {
    CombatWindowsState& w = battle->combatWindows;
    std::int64_t id = jsonInt64(details, "id", 0);
    // The id may come under either key; "cid" is read when "id" is missing or not positive.
    if (id <= 0) id = jsonInt64(details, "cid", 0);
    // Details can arrive after the menu was closed or moved to another actor. Comparing ids keeps
    // them from being shown under the wrong name.
    if (!w.actorMenuOpen || id != w.actorMenuTargetId) return;
    if (const json* name = jsonFind(details, "className"); name && name->is_string()) w.actorMenuClass = jsonAsString(*name);
    // The level may come under either key and the larger one counts: lv 0 with level 57 gives 57.
    // The clamp comes before the cast so that the value fits an int.
    const std::int64_t level = std::max(jsonInt64(details, "lv", 0), jsonInt64(details, "level", 0));
    w.actorMenuLevel = static_cast<int>(std::clamp<std::int64_t>(level, 0, 1000000));
    if (const json* group = jsonFind(details, "inGroup"); group && group->is_boolean()) w.actorMenuInGroup = jsonAsBool(*group);
    w.actorMenuDirty = true;
}

void Game::actorMenuAction(const std::string& act) {
    CombatWindowsState& w = battle->combatWindows;
    // The menu closes before the action runs, whichever action it is. Closing alone leaves
    // lastTargetName as it was.
    w.actorMenuOpen = false;
    w.actorMenuDirty = true;
    if (act == "am-close") return;
    w.lastTargetName = w.actorMenuName;
    w.actorMenuHoldStart = 0.0;
    const std::int64_t target = w.actorMenuTargetId;
    const std::string& name = w.actorMenuName;
    if (act == "am-pvp") {
        // Sending through the game clears the last system message, so the
        // answer's text is the one the service gives for this challenge.
        sendRpc("assassinate", json::array({nullptr, target}));
    } else if (act == "am-watch") {
        // An actor the map does not show gives null, and then the request is still sent, since
        // nothing here tells whether that actor is fighting. watchPending holds back a second
        // request while it is set.
        const Actor* shown = mapActor(*this, target);
        if (playerInBattle(*this)) {
            showToast("Termine sua batalha antes de assistir.");
        } else if (shown && !shown->inBattle) {
            showToast(name + " nao esta em batalha.");
        } else if (!battle->watchPending) {
            battle->watchPending = true;
            sendCall(*this, "watchBattle", target);
        }
    } else if (act == "am-trade") {
        tradeRequest(*this, target, name);
    } else if (act == "am-whisper") {
        startWhisper(*this, name);
    } else if (act == "am-chat") {
        if (prefEnabled("allowPrivateMessages")) openPrivateChat(target, name);
        else showToast("Mensagens privadas estao desativadas nas configuracoes.");
    } else if (act == "am-team") {
        // The same test picks the button's label in syncActorMenu; change both together, or the
        // label will announce the other action.
        if (w.actorMenuInGroup && !hasOwnTeam()) requestGroupJoin(target);
        else inviteToGroup(target);
    } else if (act == "am-join") {
        requestGroupJoin(target);
    } else if (act == "am-friend") {
        addFriend(target);
    } else if (act == "am-block") {
        sendCall(*this, "blackList", target);
        showToast(name + " foi para a lista de bloqueados.");
    } else if (act == "am-info") {
        openPlayerInfo(*this, target, name, 0);
    }
}

void Game::syncActorMenu() {
    CombatWindowsState& w = battle->combatWindows;
    // A document that failed to load stays null and is tried again on the next call.
    if (!w.actorMenuDoc && ui) {
        w.actorMenuDoc = ui->loadDocument("actor.rml");
        if (w.actorMenuDoc) {
            bindActions(w.actorMenuDoc, "", [this](const std::string& act, const std::string&) { actorMenuAction(act); });
            if (Rml::Element* button = w.actorMenuDoc->GetElementById("am-pvp")) {
                auto* hold = new ChallengeHold(*this);
                button->AddEventListener("mousedown", hold);
                button->AddEventListener("mouseup", hold);
                button->AddEventListener("mouseout", hold);
            }
        }
    }
    // Runs before visibility is worked out, so a menu opened by a hook appears in this same call.
    runTestHooks(*this);
    if (!w.actorMenuDoc) return;
    // A battle or another screen only hides the menu: actorMenuOpen stays set, and the menu
    // returns once the map is free again.
    const bool visible = w.actorMenuOpen && screenState == kScreenMap && !playerInBattle(*this);
    if (visible != w.actorMenuDoc->IsVisible()) {
        if (visible) w.actorMenuDoc->Show();
        else w.actorMenuDoc->Hide();
    }
    if (!visible) {
        w.actorMenuHoldStart = 0.0;
        return;
    }
    // Stands before the dirty test because the fill grows with time and not with a change of
    // state. After 0.5 s it is 0.5 x 104 = 52.0dp wide.
    if (w.actorMenuHoldStart > 0.0) {
        const double t = gameTime - w.actorMenuHoldStart;
        setPropertyById(w.actorMenuDoc, "am-pvp-f", "width",
                        fixed1dp(static_cast<float>(std::min(t, 1.0)) * kFillWidth));
        if (t >= 1.0) {
            actorMenuAction("am-pvp");
            return;
        }
    }
    if (!w.actorMenuDirty) return;
    w.actorMenuDirty = false;
    // Empties the fill after a release; ChallengeHold marks the menu dirty so that this line is
    // reached.
    if (w.actorMenuHoldStart <= 0.0) setPropertyById(w.actorMenuDoc, "am-pvp-f", "width", "0dp");
    const float d = ui ? ui->dpRatio() : 1.0f;
    const float wd = renderer ? static_cast<float>(renderer->windowWidth) / d : 800.0f;
    const float hd = renderer ? static_cast<float>(renderer->windowHeight) / d : 600.0f;
    // The menu opens on the side with more room. In an 800 x 600 dp window, an actor at 466, 215
    // is right of the middle, so x = 466 - 44 - 260 = 162 and y = 215 - 158 = 57.
    float x = w.actorMenuX < wd / 2.0f ? w.actorMenuX + 44.0f : w.actorMenuX - 44.0f - kMenuWidth;
    float y = w.actorMenuY - 158.0f;
    // Keeps 8 dp free at the edges. The inner max stops the upper bound from falling below 8 in a
    // tiny window, which std::clamp does not allow.
    x = std::clamp(x, 8.0f, std::max(8.0f, wd - kMenuWidth - 8.0f));
    y = std::clamp(y, 8.0f, std::max(8.0f, hd - kMenuHeight - 8.0f));
    setPropertyById(w.actorMenuDoc, "am", "left", fixed1dp(x));
    setPropertyById(w.actorMenuDoc, "am", "top", fixed1dp(y));
    setTextById(w.actorMenuDoc, "am-t", w.actorMenuName);
    setRmlById(w.actorMenuDoc, "am-pf",
               w.actorMenuPortrait.empty() ? std::string() : "<img src=\"" + escapeRml(w.actorMenuPortrait) + "\"/>");
    std::string sub = w.actorMenuClass;
    // Level 0 means not known and is left out, and the dot appears only between two parts: "Mago"
    // with 57 reads "Mago · Nv 57".
    if (w.actorMenuLevel > 0) {
        if (!sub.empty()) sub += " · ";
        sub += "Nv " + std::to_string(w.actorMenuLevel);
    }
    setTextById(w.actorMenuDoc, "am-s", sub);
    setTextById(w.actorMenuDoc, "am-ti", w.actorMenuTitle);
    setTextById(w.actorMenuDoc, "am-team-l", w.actorMenuInGroup && !hasOwnTeam() ? "Entrar" : "Equipe");
}

}  // namespace qz
