// The Santidade series as the client keeps it: the server's popups queued and
// shown one at a time, the automatic repair's timer with its end poll, the
// follow-up walk after "IR ATÉ LÁ", the repair offer from the NPC dialog and
// the test samples.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "net/NetThread.h"
#include "quests/QuestsState.h"
#include "quests/sant/SantGear.h"
#include "quests/sant/SantText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/TestHooks.h"
#include "world/World.h"
#include "world/WorldState.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Limits only what santEvent appends; the offer and the popup that santAutoOffer puts at the head
// are not counted.
constexpr std::size_t kSantQueueLimit = 10;
constexpr double kSantPollEvery = 5.0;
// The three times are seconds of the game clock: the gap between end polls, the delay before
// walking after a teleport, and how long a walk waits for its map.
constexpr double kSantTeleportWait = 1.5;
constexpr double kSantWalkGiveUp = 20.0;

// A push's argument: the first element of a non-empty array, else the value itself.
const json& santPushArgument(const json& data) {
    // An empty array is returned as it is, because front() needs an element. The result refers
    // into `data` and lives no longer than it.
    return data.is_array() && !data.empty() ? data.front() : data;
}

// A cell coordinate as the walk takes it; a value beyond a float's range is
// held to it rather than converted out of range.
float santCellCoordinate(double v) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(v, -kLargest, kLargest));
}

// rfind with start 0 can match only at the beginning, so the rest of the text is not searched.
bool santStartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Without a network object the request is dropped silently, and callers get no sign of it.
void santRpc(Game& game, const char* method, json args) {
    if (game.net) game.net->rpc(method, std::move(args));
}

void santShowWindow(SantState& s, const char* display) {
    setPropertyById(s.santDoc, "ov", "display", display);
    setPropertyById(s.santDoc, "win", "display", display);
}

// Runs once per SantState. The popup sample needs the offline hook as well, while the gear sample
// works without it.
void santReadHooks(SantState& s) {
    if (s.santHooksRead) return;
    s.santHooksRead = true;
    const char* fake = testHooks().fakeSant.get();
    s.santFakeOn = fake && testHooks().panelOffline.get();
    s.santFakeKind = s.santFakeOn ? fake : "";
    s.santFakeGear = testHooks().fakeSantGear.get() != nullptr;
}

// The magic-weapon washing window filled with a sample weapon, to look at it
// without the service.
void santFillWashingSample(Game& game) {
    WeaponState& w = game.characterState->weapon;
    w.mwInstanceId = 9001;
    w.mwName = "Lâmina do Minerador";
    w.mwIcon = "img/sant-gear.png";
    w.mwQuality = 5;
    w.mwResetStones = 12;
    const int tiers[3] = {1, 3, 0};
    for (int i = 0; i < 3; ++i)
        w.mwSlots[static_cast<std::size_t>(i)] =
            json{{"propType", i + 1}, {"propVal", 120 + 40 * i}, {"tier", tiers[i]}};
    game.lavRender();
}

// Popup samples go through the same queue as pushed ones, so santTakeNextPopup shows them under
// the usual conditions. An unknown kind adds nothing but still counts as done.
void santApplyFakeSample(Game& game, SantState& s) {
    const std::string& kind = s.santFakeKind;
    const json crystal = "img/sant-crystal.png";
    if (kind == "ring") {
        s.santQueue.push_back(json{{"kind", "ring"}, {"ring", 4}, {"rings", 10}, {"mapName", "Floresta Sombria"},
                                   {"x", 1234}, {"y", 567}, {"canGo", true}, {"crystalIcon", crystal}});
    } else if (kind == "complete") {
        s.santQueue.push_back(json{{"kind", "complete"}, {"rings", 10}, {"ring", 10}, {"reward", 150000},
                                   {"cooldownMin", 10}, {"crystalIcon", crystal}});
    } else if (kind == "auto_confirm") {
        s.santQueue.push_back(
            json{{"kind", "auto_confirm"}, {"total", 900}, {"amount", 400000}, {"crystalIcon", crystal}});
    } else if (kind == "error_vip") {
        s.santQueue.push_back(json{{"kind", "error"}, {"vip", true},
                                   {"text", "A Reparação Automática é exclusiva para VIP 4 ou superior."}});
    } else if (kind == "auto_start") {
        s.santAuto = true;
        s.santAutoTotal = 900;
        // 873 of the 900 seconds remain, matching the `left` value of the popup queued below.
        s.santAutoEnd = game.gameTime + 873;
        s.santQueue.push_back(json{{"kind", "auto_busy"}, {"left", 873}, {"crystalIcon", crystal}});
    } else if (kind == "gain") {
        s.santGain = json{{"amount", 25000}, {"total", 1462300}, {"iconCode", ""}};
        s.santGainStart = game.gameTime;
    } else if (santStartsWith(kind, "lav")) {
        santFillWashingSample(game);
    }
    s.santFakeDone = true;
}

// Takes the next popup when nothing is on screen and nothing else has the
// player's attention; a delivery followed by the next ring shows as one window.
void santTakeNextPopup(Game& game, SantState& s) {
    // A popup stays queued while another is open, a battle runs or a modal is up; the next step
    // tries again.
    if (s.santPopup.is_object() || s.santQueue.empty() || game.battleBusy() || game.isModalOpen()) return;
    json popup = std::move(s.santQueue.front());
    s.santQueue.pop_front();
    // Only a ring directly behind the delivery is merged. A delivery with reward 5000 followed by
    // ring 4 becomes one ring popup with deliveredReward 5000; a ring that arrives after the
    // delivery was taken gets its own window.
    if (jsonString(popup, "kind") == "delivered" && !s.santQueue.empty() &&
        jsonString(s.santQueue.front(), "kind") == "ring") {
        json ring = std::move(s.santQueue.front());
        s.santQueue.pop_front();
        ring["deliveredReward"] = santNumber(popup, "reward", 0);
        popup = std::move(ring);
    }
    // santNumber is used because this runs inside the frame step: an unreadable `left` counts as 0
    // instead of throwing.
    if (jsonString(popup, "kind") == "cooldown") s.santCooldownEnd = game.gameTime + santNumber(popup, "left", 0);
    SDL_Log("SANTIDADE: janela %s (%zu esperando)", jsonString(popup, "kind").c_str(), s.santQueue.size());
    s.santPopup = std::move(popup);
    s.santDirty = true;
    santShowWindow(s, "block");
}

}  // namespace

// Stores what the server pushed and leaves the showing to santTick. Unknown event names are
// ignored.
void santEvent(Game& game, const std::string& name, const nlohmann::json& data) {
    SantState& s = *game.questsState;
    const json& arg = santPushArgument(data);
    if (name == "onSantidadePopup") {
        if (!arg.is_object()) {
            SDL_Log("SANTIDADE: popup recusado (nao e um objeto)");
        } else if (s.santQueue.size() >= kSantQueueLimit) {
            SDL_Log("SANTIDADE: popup descartado, %zu esperando", s.santQueue.size());
        } else {
            s.santQueue.push_back(arg);
        }
    } else if (name == "onSantidadeAuto") {
        // Every member is read before any is kept: a bad one leaves the state as it was.
        const bool active = jsonBool(arg, "active");
        // jsonNumField may throw here, before any state is changed. fmax also turns a NaN into 1,
        // so the stored length is at least 1.
        const double total = std::fmax(jsonNumField(arg, "total", 900), 1.0);
        const double left = jsonNumField(arg, "left", 0);
        s.santAuto = active;
        s.santAutoTotal = total;
        s.santAutoEnd = game.gameTime + left;
        // Clears the wait left by an earlier poll, so the first poll goes out as soon as the new
        // end time is reached.
        s.santNextPoll = 0;
        if (s.santPopup.is_object() && santStartsWith(jsonString(s.santPopup, "kind"), "auto")) s.santDirty = true;
    } else if (name == "onSantidadeGain") {
        s.santGain = arg;
        s.santGainStart = game.gameTime;
    }
}

// One frame of the series, in a fixed order: test data, document, repair poll, pending walk, next
// popup, redraw, toast. The document must exist before a popup is taken, since taking one changes
// the display of its elements.
void santTick(Game& game) {
    SantState& s = *game.questsState;
    santReadHooks(s);
    if (game.screenState != kScreenMap && !s.santFakeOn) return;
    // The sample waits until the game clock passes 2 seconds and is applied once.
    if (s.santFakeOn && !s.santFakeDone && game.gameTime > 2.0) santApplyFakeSample(game, s);
    if (!s.santDoc) {
        if (!game.ui) return;
        s.santDoc = game.ui->loadDocument("santidade.rml");
        if (!s.santDoc) return;  // logged by the loader; tried again next frame
        // The callback keeps a reference to `game`, which therefore has to outlive the document.
        bindActions(s.santDoc, "win", [&game](const std::string& act, const std::string&) { game.santAction(act); });
        game.ui->showDocument(s.santDoc);
    }
    if (s.santFakeGear && !s.santAuto && !s.santFakeDone) {
        s.santAuto = true;
        s.santAutoEnd = game.gameTime + 873;
        s.santAutoTotal = 900;
        // Puts the next poll a million seconds away, so the sample repair asks the server nothing
        // when it runs out.
        s.santNextPoll = game.gameTime + 1000000;
        s.santFakeDone = true;
    }
    // The repair's time ran out: ask every few seconds until the server ends it.
    if (s.santAuto && game.gameTime >= s.santAutoEnd && game.gameTime >= s.santNextPoll) {
        // The next time is set before sending, so an unanswered poll is repeated at the interval:
        // a repair ending at 100 is polled at about 100, 105 and 110 until santAuto is cleared.
        s.santNextPoll = game.gameTime + kSantPollEvery;
        santRpc(game, "santidadeAutoState", json::array({nullptr}));
    }
    // The walk starts only once the player is on the target map. Clearing santNavMap makes it a
    // single order, whether it was carried out or given up.
    if (s.santNavMap > 0 && game.gameTime >= s.santNavTime) {
        if (game.world->mapId == s.santNavMap) {
            walkTo(game, s.santNavX, s.santNavY);
            s.santNavMap = 0;
        } else if (game.gameTime - s.santNavTime > kSantWalkGiveUp) {
            SDL_Log("SANTIDADE: o mapa %d nao chegou; caminhada cancelada", s.santNavMap);
            s.santNavMap = 0;
        }
    }
    // A popup taken here is marked dirty and so is drawn within the same step.
    santTakeNextPopup(game, s);
    if (s.santPopup.is_object()) {
        const std::string kind = jsonString(s.santPopup, "kind");
        if (kind == "auto_start" || kind == "auto_busy" || kind == "cooldown") {
            // These kinds show running time, so the window is rebuilt when the whole second
            // changes rather than in each frame.
            const int second = santTruncInt(game.gameTime);
            if (second != s.santLastSecond) {
                s.santLastSecond = second;
                s.santDirty = true;
            }
        }
        if (s.santDirty) {
            // Cleared before rendering, so a redraw requested during santRender is kept for the
            // next step.
            s.santDirty = false;
            game.santRender();
        }
    }
    santGainToastStep(game);
}

// Handles the reply to the request sent by the "go" action. A failed reply, or one that is not an
// object, leaves any pending walk as it was.
void Game::santNavigateResult(const std::string& method, bool ok, const json& result) {
    if (method != "santidadeNavigate" || !ok || !result.is_object()) return;
    SantState& s = *questsState;
    // All three numbers are read into locals first, because jsonNumField may throw and a
    // half-stored target would mix two walks. A missing map gives 0, which means no walk.
    const int map = santTruncInt(jsonNumField(result, "map", 0));
    const double x = jsonNumField(result, "x", 0);
    const double y = jsonNumField(result, "y", 0);
    s.santNavMap = map;
    s.santNavX = santCellCoordinate(x);
    s.santNavY = santCellCoordinate(y);
    // With a teleport at clock 50 the walk may start from 51.5, and it is given up after 71.5 if
    // the map has not come.
    s.santNavTime = gameTime + (jsonBool(result, "teleport") ? kSantTeleportWait : 0.0);
}

// Any action closes the window, including one with no request of its own.
void Game::santAction(const std::string& act) {
    if (act == "go") santRpc(*this, "santidadeNavigate", json::array({nullptr}));
    else if (act == "accept") santRpc(*this, "takeQuest", json::array({nullptr, "16", 929}));
    santClose();
}

void Game::santClose() {
    SantState& s = *questsState;
    // With santPopup null, the next santTick may take the following popup.
    s.santPopup = nullptr;
    santShowWindow(s, "none");
}

void Game::santAutoOffer() {
    SantState& s = *questsState;
    // A running repair needs no confirmation, so the quest request goes out directly; otherwise
    // the offer is queued as a popup.
    if (s.santAuto) {
        santRpc(*this, "takeQuest", json::array({nullptr, "16", 929}));
        return;
    }
    s.santQueue.push_front(json{{"kind", "auto_confirm"}, {"total", 900}, {"amount", 400000}});
    // The popup on screen comes back first; the offer follows when it is closed.
    if (s.santPopup.is_object()) {
        // Pushed after the offer and therefore ahead of it: the queue becomes current popup,
        // offer, then the rest.
        s.santQueue.push_front(std::move(s.santPopup));
        s.santPopup = nullptr;
    }
}

// With the flag off, santTick sends no end polls and santGearBadge draws nothing.
void Game::santEnteredWorld() { questsState->santAuto = false; }

// santDoc is kept, so the next world uses the document already loaded.
void Game::santForgetWorld() {
    SantState& s = *questsState;
    s.santQueue.clear();
    s.santPopup = nullptr;
    s.santGain = nullptr;
}

}  // namespace qz
