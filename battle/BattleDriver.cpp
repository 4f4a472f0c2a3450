// The battle's per-frame driver: it keeps the network thread in battle pace,
// sends the queued commands when their time comes, asks for a resync when the
// picture is inconsistent, defends when a turn's time runs out, closes the
// battle once its end has played, and then shows the battle document.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/PointerEvents.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "battle/WorldBattleCalls.h"
#include "game/Game.h"
#include "game/HarnessDoor.h"
#include "hud/HudState.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "rml/paint/HitTest.h"
#include "util/Json.h"
#include "world/WorldState.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr double kResyncExpiry = 8.0;
constexpr double kMissingCheckGap = 1.4;
constexpr double kTurnSeconds = 25.0;
constexpr double kTapKeepSeconds = 8.0;
constexpr double kSpectatorSilence = 90.0;
constexpr double kCloseAfterPlayEnd = 6.0;
constexpr double kCloseWithoutPlayEnd = 0.3;
constexpr double kHookStartDelay = 8.0;
constexpr double kDoAfterPlayList = 0.3;
constexpr double kUiStepGap = 0.8;
// How long a click step waits for what it clicks to show: game seconds, and
// frames, since a loaded machine's long frames pass the game seconds before
// the battle window has drawn the button at all.
constexpr double kUiStepWait = 5.0;
constexpr int kUiStepWaitFrames = 40;
constexpr double kNpcLogEvery = 5.0;

bool noPlayEnd() {
    static const bool on = testHooks().testNoPlayend.get() != nullptr;
    return on;
}

std::string env(const EnvHook& hook) {
    const char* v = hook.get();
    return v ? v : "";
}

std::vector<std::string> splitList(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(sep, start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) out.push_back(part);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

std::int64_t parseId(const std::string& text) {
    const double v = jsonAsNumber(json(text), 0.0);
    return v > 0.0 && v < 9.0e18 ? static_cast<std::int64_t>(v) : 0;
}

json command(int tid, int action, std::int64_t id = 0, int level = 0) {
    return json{{"tid", tid}, {"action", action}, {"id", id}, {"level", level}};
}

// ---- the scripted battle of QZ_BATTLE_DO ----

struct DoHook {
    std::string script;       // the variable's value
    std::vector<std::string> uiSteps;  // the "ui:" list
    std::size_t uiNext = 0;
    double uiNextAt = 0.0;
    double uiWaitSince = -1.0;  // game time the due step began waiting for its target; -1 none
    int uiWaitFrames = 0;       // frames the due step has waited for its target
};

DoHook& doHook() {
    static DoHook hook = [] {
        DoHook h;
        h.script = env(testHooks().battleDo);
        if (h.script.rfind("ui:", 0) == 0) h.uiSteps = splitList(h.script.substr(3), ',');
        return h;
    }();
    return hook;
}

int skillLevelOf(const Game& game, std::int64_t id) {
    const auto it = game.battle->skillTable.find(id);
    return it != game.battle->skillTable.end() && it->second.level > 0 ? it->second.level : 1;
}

// The commands one scripted word stands for: the player's, and the pet's
// when the pet must act too.
json scriptedCommands(Game& game, const std::string& word) {
    const int target = game.firstLivingOpponent();
    const bool pet = game.petMustAct();
    json list = json::array();
    auto attack = [&](int tid) {
        json c = command(tid, -10);
        c["lockTarget"] = true;
        return c;
    };
    auto skill = [&](int tid, std::int64_t id) {
        json c = command(tid, -50, id, skillLevelOf(game, id));
        c["lockTarget"] = true;
        return c;
    };
    if (word == "attack") {
        list.push_back(attack(target));
        if (pet) list.push_back(attack(target));
    } else if (word == "catch") {
        list.push_back(command(target, -70));
        if (pet) list.push_back(command(0, -20));
    } else if (word == "flee") {
        list.push_back(command(0, -30));
        if (pet) list.push_back(command(0, -20));
    } else if (word == "defend") {
        list.push_back(command(0, -20));
        if (pet) list.push_back(command(0, -20));
    } else if (word.rfind("skill:", 0) == 0) {
        const std::vector<std::string> ids = splitList(word.substr(6), ',');
        const std::int64_t first = ids.empty() ? 0 : parseId(ids[0]);
        list.push_back(first > 0 ? skill(target, first) : attack(target));
        if (pet) {
            const std::int64_t second = ids.size() > 1 ? parseId(ids[1]) : 0;
            list.push_back(second > 0 ? skill(target, second) : attack(target));
        }
    } else if (word.rfind("defend+pet:", 0) == 0) {
        const std::vector<std::string> ids = splitList(word.substr(11), ',');
        list.push_back(command(0, -20));
        if (pet) {
            const std::int64_t id = ids.empty() ? 0 : parseId(ids[0]);
            list.push_back(id > 0 ? skill(target, id) : attack(target));
        }
    }
    return list;
}

// The first bag item that may be used in battle; 0 when none.
std::int64_t firstPotion(const Game& game) {
    const json& items = jsonMember(game.inventory, "items");
    if (!items.is_array()) return 0;
    for (const json& item : items) {
        const std::int64_t id = jsonId(item, "instanceId");
        if (id > 0 && potionKind(item)) return id;
    }
    return 0;
}

// A mouse click through the event queue at a point in window pixels, paced
// as a hand's: the move there now, the press a few frames later (the
// screen has drawn the pointer over the point), the release a few after.
struct HandClick {
    int frames = -1;  // frames left until the release; -1 none under way
    float x = 0.0f, y = 0.0f;
};

HandClick& handClick() {
    static HandClick click;
    return click;
}

constexpr int kPressAfterFrames = 3, kReleaseAfterFrames = 3;

void pushClick(Game& game, float x, float y) {
    pushPointerMove(game.ui ? game.ui->window() : nullptr, x, y);
    handClick() = {kPressAfterFrames + kReleaseAfterFrames, x, y};
}

// The press and the release of a click under way, each in its frame; true
// while one is under way.
bool handClickFrame(Game& game) {
    HandClick& c = handClick();
    if (c.frames < 0) return false;
    SDL_Window* window = game.ui ? game.ui->window() : nullptr;
    if (c.frames == kReleaseAfterFrames) pushPointerButton(window, true, c.x, c.y);
    if (c.frames == 0) pushPointerButton(window, false, c.x, c.y);
    --c.frames;
    return true;
}

// Runs one "ui:" step; false while a click's target is not shown yet (the
// step is tried again on the next frame).
bool runUiStep(Game& game, const std::string& step) {
    BattleMembers& b = *game.battle;
    const std::size_t colon = step.find(':');
    const std::string act = step.substr(0, colon);
    const std::string arg = colon == std::string::npos ? std::string() : step.substr(colon + 1);
    if (act == "click") {
        // A mouse click on the middle of that opponent's figure (the first
        // living one by default) where it was last drawn.
        const int target = arg.empty() ? game.firstLivingOpponent() : static_cast<int>(parseId(arg));
        const float d = game.ui ? std::max(game.ui->dpRatio(), 0.0001f) : 1.0f;
        for (auto it = b.battleHitBoxes.rbegin(); it != b.battleHitBoxes.rend(); ++it) {
            if (it->position != target) continue;
            const float x = (it->x + it->width / 2.0f) * d, y = (it->y + it->height / 2.0f) * d;
            if (testHooks().battleLog) SDL_Log("BATALHA clique %d em %.0f,%.0f", target, static_cast<double>(x),
                                               static_cast<double>(y));
            pushClick(game, x, y);
            return true;
        }
        return false;
    } else if (act == "btn" || act == "skill") {
        // A mouse click on the middle of the battle window's button of that
        // action, or of the skills window's first level button that may be used.
        Rml::ElementDocument* doc = act == "btn" ? b.battleDoc : b.skills.skillsDocument;
        const std::string selector = act == "btn" ? "[data-act=\"" + arg + "\"]" : std::string(".lb.en");
        Rml::Element* button = doc && doc->IsVisible() ? doc->QuerySelector(selector) : nullptr;
        if (!button || !button->IsVisible(true) || button->GetOffsetWidth() <= 0.0f) return false;
        // The middle of the button as drawn: a scaled window draws its
        // buttons away from their layout boxes.
        const Rml::Vector2f at = button->GetAbsoluteOffset();
        Rml::Rectanglef box{at.x, at.y, button->GetOffsetWidth(), button->GetOffsetHeight()};
        Rml::Paint::elementScreenBox(button, box);
        if (testHooks().battleLog) SDL_Log("BATALHA botao %s", selector.c_str());
        pushClick(game, box.x + box.width / 2.0f, box.y + box.height / 2.0f);
    } else if (act == "tap") {
        // A tap on the first living opponent where it was last drawn.
        const int target = game.firstLivingOpponent();
        if (testHooks().battleLog) SDL_Log("BATALHA toque %d", target);
        for (auto it = b.battleHitBoxes.rbegin(); it != b.battleHitBoxes.rend(); ++it) {
            if (it->position != target) continue;
            game.battleTap(it->x + it->width / 2.0f, it->y + it->height / 2.0f);
            return true;
        }
        if (target >= 0) game.battleTarget(target);
    } else if (act == "me") {
        if (testHooks().battleLog) SDL_Log("BATALHA toque %d", kOwnPosition);
        game.battleTarget(kOwnPosition);
    } else if (act == "sel") {
        const int position = arg.empty() ? game.firstLivingOpponent() : static_cast<int>(parseId(arg));
        if (testHooks().battleLog) SDL_Log("BATALHA toque %d", position);
        if (position >= 0) game.battleTarget(position);
    } else if (act == "item") {
        const std::int64_t id = firstPotion(game);
        if (id == 0) {
            if (testHooks().battleLog) SDL_Log("BATALHA sem item de vida/mana");
            return true;
        }
        if (testHooks().battleLog) SDL_Log("BATALHA item %lld", static_cast<long long>(id));
        game.battleUseItem(id);
    } else if (act == "hot") {
        game.battleUseShortcut(static_cast<int>(parseId(arg)));
    } else if (act == "press") {
        // A key pressed and released through the event queue, as a keyboard would.
        const SDL_Keycode key = SDL_GetKeyFromName(arg.c_str());
        if (testHooks().battleLog) SDL_Log("BATALHA tecla %s", arg.c_str());
        SDL_Window* window = game.ui ? game.ui->window() : nullptr;
        for (Uint32 type : {static_cast<Uint32>(SDL_KEYDOWN), static_cast<Uint32>(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = window ? SDL_GetWindowID(window) : 0;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = key;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
            SDL_PushEvent(&e);
        }
    } else {
        game.battleAction(act, arg);
    }
    return true;
}

void battleDoHook(Game& game) {
    DoHook& hook = doHook();
    if (hook.script.empty()) return;
    BattleMembers& b = *game.battle;
    if (!b.battleOpen || b.spectating) return;
    if (!hook.uiSteps.empty()) {
        if (handClickFrame(game)) return;
        if (hook.uiNext >= hook.uiSteps.size() || game.gameTime < hook.uiNextAt) return;
        if (!game.battleCanCommand() && !b.petPhase) return;
        if (game.gameTime - b.playListAt <= kDoAfterPlayList) return;
        const std::string& step = hook.uiSteps[hook.uiNext];
        if (hook.uiWaitSince < 0.0) {
            hook.uiWaitSince = game.gameTime;
            hook.uiWaitFrames = 0;
        }
        const bool done = runUiStep(game, step);
        ++hook.uiWaitFrames;
        if (!done && (game.gameTime - hook.uiWaitSince < kUiStepWait || hook.uiWaitFrames < kUiStepWaitFrames)) return;
        if (!done && testHooks().battleLog) SDL_Log("BATALHA %s: nada para clicar", step.c_str());
        ++hook.uiNext;
        hook.uiWaitSince = -1.0;
        hook.uiNextAt = game.gameTime + kUiStepGap;
        return;
    }
    if (!game.battleCanCommand() || b.petPhase) return;
    if (game.gameTime - b.playListAt <= kDoAfterPlayList) return;
    const json list = scriptedCommands(game, hook.script);
    if (list.empty()) return;
    if (game.queueBattleCommands(list) && testHooks().battleLog)
        SDL_Log("BATALHA comando roteirizado %s", list.dump().c_str());
}

// ---- QZ_BATTLE_REPLAY and QZ_BATTLE_NPC ----

struct OnceHooks {
    double mapSince = -1.0;
    bool replayDone = false;
    bool npcDone = false;
    double npcLogAt = 0.0;
};

OnceHooks& onceHooks() {
    static OnceHooks hooks;
    return hooks;
}

void replayAndNpcHooks(Game& game) {
    static const std::string replayFile = env(testHooks().battleReplay);
    static const std::string npcText = env(testHooks().battleNpc);
    if (replayFile.empty() && npcText.empty()) return;
    OnceHooks& h = onceHooks();
    if (game.screenState != kScreenMap) {
        h.mapSince = -1.0;
        return;
    }
    if (h.mapSince < 0.0) h.mapSince = game.gameTime;
    const bool due = game.gameTime - h.mapSince >= kHookStartDelay;
    if (!replayFile.empty() && due && !h.replayDone) {
        h.replayDone = true;
        std::ifstream in(replayFile);
        std::string line;
        if (in && std::getline(in, line) && line.rfind("START ", 0) == 0) {
            const json body = jsonParse(line.substr(6));
            if (body.is_discarded()) SDL_Log("[batalha] QZ_BATTLE_REPLAY: linha START invalida");
            else game.battleEvent("onBattleStart", json::array({body}));
        }
    }
    if (npcText.empty()) return;
    const std::int64_t npcId = parseId(npcText);
    const auto& npcs = game.world->sceneNpcs;
    if (due && !h.npcDone && npcs.count(npcId)) {
        h.npcDone = true;
        game.sendRpc("clickNpc", json::array({nullptr, npcId}));
    }
    if (testHooks().battleLog && game.gameTime >= h.npcLogAt) {
        h.npcLogAt = game.gameTime + kNpcLogEvery;
        std::string list;
        for (const auto& [id, npc] : npcs) list += " " + std::to_string(id) + "(" + npc.name + ")";
        SDL_Log("BATALHA npcs de luta:%s", list.c_str());
    }
}

// ---- the driver's steps ----

void sendQueued(Game& game) {
    BattleMembers& b = *game.battle;
    if (!(b.cmdSendAt > 0.0 && game.gameTime >= b.cmdSendAt)) return;
    // A resend still due waits for the poll that would have brought its round.
    if (b.cmdRetry && b.cmdRetryAwaitsPoll && b.cmdRetrySeq == b.battleSeq && b.cmdReady) return;
    b.cmdSendAt = 0.0;
    const bool retry = b.cmdRetry;
    b.cmdRetry = false;
    if (retry && (b.cmdRetrySeq != b.battleSeq || !b.cmdReady)) {
        b.cmdQueued = false;
        b.cmdQueue = nullptr;
        b.battleDirty = true;
        return;
    }
    if (!b.inBattle || b.battleEnded) {
        b.cmdQueued = false;
        return;
    }
    json copy = b.cmdQueue.is_array() ? b.cmdQueue : json::array();
    if (b.battleTurn >= 1) {
        for (json& c : copy) {
            if (c.is_object()) c["turn"] = b.battleTurn;
        }
    }
    b.cmdSentSeq = b.battleSeq;
    b.cmdSentTurn = b.battleTurn;
    b.cmdSent = true;
    for (const json& c : copy) {
        if (c.is_object() && jsonNumOr(c, "action", 0.0) == -100.0) b.petSwapSeq = b.battleSeq;
    }
    if (testHooks().battleLog)
        SDL_Log("BATALHA envia %s (seq %d turno %d)", copy.dump(-1, ' ', false, json::error_handler_t::replace).c_str(),
                b.cmdSentSeq, b.cmdSentTurn);
    game.sendRpc("battleUpdateCmd", json::array({nullptr, std::move(copy)}));
}

bool opponentsAllDown(const BattleMembers& b) {
    for (const auto& [position, c] : b.combatants) {
        if (position < 10 && !c.dead && !c.vanished) return false;
    }
    return true;
}

// Whether the scripted hand of a "ui:" list has steps left or a click under
// way.
bool scriptedHandBusy() {
    const DoHook& hook = doHook();
    return !hook.uiSteps.empty() && (hook.uiNext < hook.uiSteps.size() || handClick().frames >= 0);
}

void turnWatchdog(Game& game) {
    BattleMembers& b = *game.battle;
    if (!b.cmdReady || b.battleEnded || b.spectating || b.playing || game.battleIntroPlaying()) return;
    const std::string key = b.battleId + ":" + std::to_string(b.battleSeq) + ":" + std::to_string(b.battleTurn);
    if (key != b.turnKey) {
        b.turnKey = key;
        b.turnDeadline = game.gameTime + kTurnSeconds;
    }
    // The scripted hand paces its clicks by frames, as a hand waits to see
    // the pointer over its target; on a loaded machine, or a fast test clock,
    // a frame is a long stretch of game time and its clicks would outlast
    // the turn. The turn's end stays a whole turn away while it has steps
    // left, so that its own commands end the turn, not the automatic defence.
    // So does the step script's next step on the battle screen: a step an
    // interval after the wait that saw its button is several long frames,
    // and at a fast clock those outlast the turn.
    if (scriptedHandBusy() || callHarness(game, HarnessPoint::BattleTurn)) {
        b.turnDeadline = std::max(b.turnDeadline, game.gameTime + kTurnSeconds);
        return;
    }
    if (game.gameTime < b.turnDeadline || key == b.autoDefendKey) return;
    b.autoDefendKey = key;
    if (b.cmdQueued || b.cmdSent || b.cmdSendAt > 0.0) return;
    const json defence = command(0, -20);
    const json list = b.petPhase ? json::array({b.heldCommand, defence}) : json::array({defence});
    game.clearBattlePick();
    if (!game.queueBattleCommands(list)) game.showToast("Nao foi possivel defender automaticamente ao fim do turno.");
}

// Loads, binds and shows or hides the battle document; false when the frame
// step ends here.
bool battleDocument(Game& game) {
    BattleMembers& b = *game.battle;
    if (!b.battleDoc && game.ui) {
        b.battleDoc = game.ui->loadDocument("battle.rml");
        if (b.battleDoc) {
            bindActions(b.battleDoc, "", [&game](const std::string& act, const std::string& id) {
                game.battleAction(act, id);
            });
            bindChange(b.battleDoc, "spd-r", [&game](const std::string& value) { game.battleSpeedChanged(value); });
        }
    }
    if (!b.battleDoc) return false;
    const bool preview = !b.battleOpen && game.hud->hudEditorOpen && game.hud->hudEditBattleSet &&
                         game.screenState == kScreenMap;
    const bool wanted = b.battleOpen || preview;
    if (wanted != game.ui->isDocumentVisible(b.battleDoc)) {
        if (wanted) game.ui->showDocument(b.battleDoc);
        else game.ui->hideDocument(b.battleDoc);
        if (game.hudDoc) game.hud->hudLayoutDirty = true;
    }
    if (preview) {
        game.showBattleLayoutPreview();
        return false;
    }
    if (b.layoutPreviewShown) game.clearBattleLayoutPreview();
    return b.battleOpen;
}

}  // namespace

void Game::syncBattle() {
    BattleMembers& b = *battle;
    // 1. The network thread polls faster while the battle screen is up.
    if (net) net->inBattle.exchange(static_cast<std::uint8_t>(b.battleOpen ? 1 : 0));
    // 2.
    if (b.battleOpen) syncBattleBuffs();
    autoBattleStep();
    // 3. Test hooks.
    battleDoHook(*this);
    replayAndNpcHooks(*this);
    // 4. A queue left from an earlier round is stale.
    if (b.cmdQueued && !b.cmdSent && b.cmdSendAt <= 0.0 && b.cmdQueuedSeq != b.battleSeq) b.cmdQueued = false;
    // 5.
    sendQueued(*this);
    // 6.
    if (b.resyncPending && gameTime - b.resyncAt > kResyncExpiry) b.resyncPending = false;
    // 7. After a pet swap the service's picture of the own side may differ.
    if (b.petSwapSeq >= 0 && b.petSwapSeq != b.battleSeq && !b.playing) {
        b.petSwapSeq = -1;
        if (b.inBattle && !b.battleEnded && !b.spectating) requestBattleState(false, "battle-pet-swap");
    }
    // 8. A running battle without a standing opponent is a wrong picture.
    if (b.battleOpen && b.inBattle && !b.battleEnded && !b.spectating && !b.playing && b.battleEndAt <= 0.0 &&
        gameTime - b.resyncAt > kMissingCheckGap && opponentsAllDown(b))
        requestBattleState(true, "missing-combatants");
    // 9. A new turn forgets the last turn's half-made choice.
    if (b.choiceSeq != b.battleSeq || !b.cmdReady || b.battleEnded) {
        if (b.choiceMode != 0 || b.petPhase || !b.heldCommand.is_null()) clearBattlePick();
        b.choiceSeq = b.battleSeq;
    }
    // 10.
    if (battleCanCommand()) {
        if (!b.petPhase && selfDown() && petMustAct()) {
            b.petPhase = true;
            b.petAttackArmed = true;
            b.heldCommand = nullptr;
            b.battleDirty = true;
        }
        if (b.pendingTapPos >= 0) {
            const int position = b.pendingTapPos;
            b.pendingTapPos = -1;
            if (gameTime - b.pendingTapAt <= kTapKeepSeconds) battleTarget(position);
        }
    }
    // 11.
    turnWatchdog(*this);
    // 12. A watched battle closes when its end has played.
    if (b.battleEnded && b.spectating && b.battleEndAt > 0.0 && gameTime >= b.battleEndAt) {
        b.watchPending = false;
        closeBattle();
        return;
    }
    // 13.
    if (b.spectating && b.battleOpen && !b.battleEnded && !b.playing && b.spectatorSeenAt > 0.0 &&
        gameTime - b.spectatorSeenAt > kSpectatorSilence) {
        showToast("A batalha assistida parou de responder.");
        battleAction("spect-leave", "");
        return;
    }
    // 14. The own battle's end has played: tell the service once.
    if (b.battleEnded && !b.playEndSent && b.battleEndAt > 0.0 && gameTime >= b.battleEndAt) {
        b.playEndSent = true;
        if (!noPlayEnd()) {
            if (net) net->rpc("battlePlayEnd", json::array({nullptr}));
            b.battleCloseAt = gameTime + kCloseAfterPlayEnd;
        } else {
            b.battleCloseAt = gameTime + kCloseWithoutPlayEnd;
        }
    }
    // 15.
    if (b.playEndSent && b.battleCloseAt > 0.0 && gameTime >= b.battleCloseAt && b.battleOpen) closeBattle();
    // 16-17.
    if (!battleDocument(*this)) return;
    // 18.
    syncBattleWindow();
}

}  // namespace qz
