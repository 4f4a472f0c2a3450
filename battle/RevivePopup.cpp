// The revive popup after a defeat: revive with a doll, pay gold, or go back
// to the safe point. Its content is drawn again only when what it shows
// changes; whether it shows is decided every frame.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "battle/BattleUi.h"
#include "battle/BattleUiState.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "net/NetThread.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// QZ_REVIVE_DO: the action the popup takes by itself every 2 s while it shows.
const char* reviveDoHook() {
    const char* value = testHooks().reviveDo.get();
    return value;
}

}  // namespace

void Game::syncRevive() {
    BattleMembers& b = *battle;
    BattleUiState& u = b.ui;
    // Loaded on the first call that has a `ui`; if loading fails the pointer stays null and the
    // next call tries again. The handler captures `this`, so the bindings must not outlive the
    // Game.
    if (!b.reviveDoc && ui) {
        b.reviveDoc = ui->loadDocument("revive.rml");
        if (b.reviveDoc)
            bindActions(b.reviveDoc, "", [this](const std::string& act, const std::string&) { reviveAction(act); });
    }
    Rml::ElementDocument* doc = b.reviveDoc;
    if (!doc) return;
    // Away from the map the popup is hidden but reviveOpen stays set, so it comes back when the
    // map does.
    const bool wanted = b.reviveOpen && screenState == kScreenMap;
    if (wanted != ui->isDocumentVisible(doc)) {
        if (wanted) ui->showDocument(doc);
        else ui->hideDocument(doc);
    }
    if (!wanted) return;

    if (const char* hook = reviveDoHook()) {
        // Zero means the timer is not armed. Shown at gameTime 10.0, it is armed for 12.0, fires
        // on the first frame at or after that, and is armed again one frame later.
        if (u.reviveDoAt <= 0.0) {
            u.reviveDoAt = gameTime + 2.0;
        } else if (gameTime >= u.reviveDoAt) {
            u.reviveDoAt = 0.0;
            SDL_Log("REVIVER toque %s", hook);
            reviveAction(hook);
            // The action may have closed the popup through `send`; its content then needs no
            // drawing.
            if (!b.reviveOpen) return;
        }
    }

    ReviveInput in;
    in.hasDoll = b.reviveHasDoll;
    in.canPayGold = b.reviveCanPayGold;
    in.dollTimed = b.reviveDollTimed;
    in.dollCount = b.reviveDollCount;
    in.gold = b.reviveGold;
    in.goldCost = b.reviveGoldCost;
    in.killer = b.reviveKiller;
    ReviveView view = reviveView(in);
    // The key stands for everything drawn below, so an equal key means the document already shows
    // this content.
    if (view.key == b.reviveKey) return;
    b.reviveKey = view.key;
    setPropertyById(doc, "rv", "decorator", view.decorator);
    setRmlById(doc, "rv-k", view.killerRml);
    setTextById(doc, "rv-ni", view.dollNote);
    setTextById(doc, "rv-ng", view.goldNote);
    setTextById(doc, "rv-cg", view.cost);
    setClassById(doc, "rv-ri", "off", view.itemOff);
    setClassById(doc, "rv-rg", "off", view.goldOff);
}

void Game::reviveAction(const std::string& action) {
    BattleMembers& b = *battle;
    if (b.reviveBusy) return;
    // The method depends on the action and on what the player can pay with; an empty name means
    // there is nothing to send.
    const std::string method = reviveMethod(action, b.reviveHasDoll, b.reviveCanPayGold);
    if (method.empty()) return;
    // Captures the method by value because the confirmation may run it after reviveAction has
    // returned. The busy flag is checked again inside, since another request may have started in
    // between.
    auto send = [this, method] {
        BattleMembers& s = *battle;
        if (s.reviveBusy) return;
        s.reviveOpen = false;
        s.reviveBusy = true;
        if (net) net->rpc(method, nlohmann::json::array({nullptr}));
    };
    // Only the gold method asks first, with the cost shown; the others are sent at once.
    if (method == "reliveUseGold") goldSpendConfirm(b.reviveGoldCost, send);
    else send();
}

}  // namespace qz
