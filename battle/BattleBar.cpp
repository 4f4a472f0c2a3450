// The battle document's command bar, redone every frame from the battle
// state: the command menu and the pet's bar, the turn countdown, the target
// prompt's box, the per-combatant layers, the automatic-battle badge, the
// one-line alert and the speed indicator. Also the battle scene's scale
// setting and the speed slider.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "battle/BattleUi.h"
#include "battle/BattleUiState.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "hud/HudState.h"
#include "util/Format.h"

namespace qz {

namespace {

// Brings the battle document's command bar, badge, alert and speed indicator in line with the
// battle state, with syncBattleWindow running the steps in turn. A step derives what to show from
// BattleMembers and writes it into elements by id. Larger markup and seldom-changing values are
// first compared with the copy last written, kept in BattleMembers or BattleUiState, and skipped
// when equal. Positions are in dp, from the window size divided by the interface's ratio. The
// scale and speed setters save the settings when the value changes.
std::string barDp(double value) { return formatFixed1(value) + "dp"; }

// Writes `markup` into the element when it differs from what was written last.
void writeBlock(Rml::ElementDocument* doc, const char* id, const std::string& markup, std::string& cache) {
    // The cache stands for what the element shows, so code that fills the same element without
    // updating it would cause later markup to be skipped wrongly.
    if (markup == cache) return;
    cache = markup;
    setRmlById(doc, id, markup);
}

}  // namespace

float Game::battleWidthDp() const {
    // The floor of 0.5 keeps the division away from zero. A window 1920 pixels wide at ratio 1.5
    // gives 1280 dp, and without a renderer the width is 0.
    const float ratio = ui ? std::max(ui->dpRatio(), 0.5f) : 1.0f;
    return static_cast<float>(renderer ? renderer->windowWidth : 0) / ratio;
}

float Game::battleHeightDp() const {
    const float ratio = ui ? std::max(ui->dpRatio(), 0.5f) : 1.0f;
    return static_cast<float>(renderer ? renderer->windowHeight : 0) / ratio;
}

void Game::setBattleScale(int percent) {
    const int value = battleScaleStep(percent);
    if (value == battleZoom) return;
    battleZoom = value;
    hud->settings.editorViewDirty = true;
    battle->battleDirty = true;
    saveSettings();
}

void Game::battleSpeedChanged(const std::string& value) {
    BattleUiState& u = battle->ui;
    const int wanted = battleSpeedFromText(value);
    // Noted before the equality test, so choosing the current speed again also keeps an open panel
    // open for another 5 seconds.
    u.speedTouchedAt = gameTime;
    if (wanted == speed) return;
    speed = wanted;
    saveSettings();
}

void Game::syncBattleCommandBar() {
    BattleMembers& b = *battle;
    BattleUiState& u = b.ui;
    Rml::ElementDocument* doc = b.battleDoc;
    if (!doc) return;
    const float W = battleWidthDp(), H = battleHeightDp();

    const float top = commandBarTop(H);
    setPropertyById(doc, "menu", "top", barDp(top));
    setPropertyById(doc, "petbar", "top", barDp(top));
    setPropertyById(doc, "timer", "top", barDp(top - 30.0f));

    // The countdown runs while the turn's watchdog does and nothing is queued.
    const bool watchdog = b.cmdReady && !b.battleEnded && !b.spectating && !b.playing && !battleIntroPlaying();
    // For a downed player the countdown shows just while the pet still has to act.
    const bool timerShown = watchdog && !b.cmdQueued && !b.spectating && (!selfDown() || petMustAct());
    setPropertyById(doc, "timer", "display", timerShown ? "block" : "none");
    if (timerShown) {
        const int n = countdownSeconds(b.turnDeadline, gameTime);
        setTextById(doc, "timer-n", std::to_string(n));
        setClassById(doc, "timer", "urgent", n <= 10);
        // Placed from the right edge: at a width of 1280 dp this is 1144.
        setPropertyById(doc, "timer", "left", barDp(W - 34.0f - 96.0f - 6.0f));
    }

    const bool canChoose = battleCanCommand();
    const bool promptShown = canChoose && (b.choiceMode != 0 || (b.petPhase && (b.petAttackArmed || b.petSkillChosen)));
    // Differs from promptShown in one case: with choiceMode 0, an armed pet attack shows the
    // prompt but leaves the hotbar visible.
    const bool hotbarHidden = canChoose && (b.choiceMode != 0 || (b.petPhase && b.petSkillChosen));
    // The cache changes together with the HUD element, so without a HUD document the change stays
    // pending.
    if (hudDoc && hotbarHidden != b.hotbarHiddenCache) {
        b.hotbarHiddenCache = hotbarHidden;
        setPropertyById(hudDoc, "b-hotbar", "visibility", hotbarHidden ? "hidden" : "visible");
    }

    const bool menuShown = canChoose && !b.petPhase && b.choiceMode == 0 && !selfDown();
    setPropertyById(doc, "menu", "display", menuShown ? "block" : "none");
    setPropertyById(doc, "menu", "left", barDp(W - 30.0f - 104.0f - 6.0f));
    const bool petbarShown = canChoose && b.petPhase;
    setPropertyById(doc, "petbar", "display", petbarShown ? "block" : "none");
    if (petbarShown) {
        // With the player down, the pet's bar offers the flee button.
        const bool alone = selfDown();
        setPropertyById(doc, "petbar", "left", barDp(W - 30.0f - 104.0f - 6.0f));
        setClassById(doc, "petbar", "flee", alone);
        setClassById(doc, "petbar", "magic", false);
        setPropertyById(doc, "p-flee", "display", alone ? "block" : "none");
    }

    setPropertyById(doc, "prompt", "display", promptShown ? "block" : "none");
    if (promptShown) syncTargetPrompt();

    writeBlock(doc, "names", u.battleNamesRml, b.namesRmlCache);
    std::string floats;
    syncBattleActors(floats);
    writeBlock(doc, "floats", floats, b.floatsRmlCache);
    std::string bubbles;
    battleBubblesRml(bubbles);
    writeBlock(doc, "bubbles", bubbles, u.bubblesRml);
}

void Game::syncAutoBattleBadge() {
    BattleMembers& b = *battle;
    BattleUiState& u = b.ui;
    Rml::ElementDocument* doc = b.battleDoc;
    if (!doc) return;
    const bool on = b.autoBattle.autoBattleOn;
    const int turns = autoBattleTurnsLeft();
    // Tests the turn count as well as the switch, since both texts carry the number: 150 turns
    // read "Auto ON (150 rdd)".
    if ((on ? 1 : 0) != u.badgeOn || turns != u.badgeTurns) {
        u.badgeOn = on ? 1 : 0;
        u.badgeTurns = turns;
        setPropertyById(doc, "menu-auto", "display", on && !b.spectating ? "block" : "none");
        setTextById(doc, "menu-auto-t", "Auto ON (" + std::to_string(turns) + " rdd)");
        setTextById(doc, "autoovl-n", std::to_string(turns));
    }
    setPropertyById(doc, "autoovl", "display", on && !b.spectating ? "block" : "none");
    // Starts 117 dp left of the middle: at a width of 1280 this is 523.
    if (on) setPropertyById(doc, "autoovl", "left", barDp(battleWidthDp() * 0.5f - 117.0f));
}

void Game::syncBattleAlertAndSpeed() {
    BattleMembers& b = *battle;
    BattleUiState& u = b.ui;
    Rml::ElementDocument* doc = b.battleDoc;
    if (!doc) return;
    const bool alert = b.alertUntil > gameTime;
    setPropertyById(doc, "topalert", "display", alert ? "block" : "none");
    if (alert) setTextById(doc, "topalert", b.alertText);

    // The panel closes by itself after more than 5 seconds without a speed choice; the class below
    // follows in the same call.
    if (u.speedPanelOpen && gameTime - u.speedTouchedAt > 5.0) u.speedPanelOpen = false;
    if (speed != u.speedShown) {
        u.speedShown = speed;
        setTextById(doc, "spd-n", std::to_string(speed));
        setTextById(doc, "spd-v", std::to_string(speed));
    }
    if ((u.speedPanelOpen ? 1 : 0) != u.speedOpenShown) {
        u.speedOpenShown = u.speedPanelOpen ? 1 : 0;
        setClassById(doc, "spd", "open", u.speedPanelOpen);
    }
}

// Without a battle document, the command bar, badge, alert and banner steps return at once.
void Game::syncBattleWindow() {
    syncBattleCommandBar();
    syncPetPanels();
    syncAutoBattleBadge();
    syncWatchBar();
    syncTopBuffs();
    syncBattleAlertAndSpeed();
    syncBattleBanners();
}

}  // namespace qz
