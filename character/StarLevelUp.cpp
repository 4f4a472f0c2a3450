// The constellation practice flow: begin, cancel and finish requests, the
// answers and the qualification push that replace the constellation state,
// the per-frame finish check and the one rebuild of an open constellation
// window, and the two small dialogs the constellation features ask with.
#include "game/Game.h"
#include "character/CharacterState.h"
#include "character/StarModel.h"
#include "character/StarViews.h"

#include <SDL.h>

#include <algorithm>

#include "app/ui/Ui.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Utf8.h"

namespace qz {

namespace {

// "Touro Lv.3", or the level-1 row's name with " Lv.0", or nothing.
std::string starLevelName(int starType, const StarEntry& entry) {
    // Touro at tid 15 is row (2 - 1) * 12 + 3, so this returns its name with level 3.
    if (const StarLevel* row = starLevelRow(entry.tid)) return std::string(row->name) + " Lv." + std::to_string(row->level);
    // With no current row, the name is borrowed from the level-1 row: starType 2 with tid 0 gives
    // next tid 13. A starType outside 1..12 gives next tid 0, no row and an empty name.
    if (const StarLevel* next = starLevelRow(nextStarTid(starType, entry.tid))) return std::string(next->name) + " Lv.0";
    return {};
}

}  // namespace

// The keys are tried in order, and the first value that is positive and at least the minimum wins;
// one that fails passes the choice to the next key. Values of 2e9 and above are capped before the
// cast, since an int could not hold a larger double.
int starHeldCount(const nlohmann::json* item, double minimum) {
    if (!item) return 0;
    for (const char* key : {"stackNum", "count", "num"}) {
        const double v = jsonNumOr(*item, key, 0.0);
        if (v >= minimum && v > 0.0) return v < 2e9 ? static_cast<int>(v) : 2000000000;
    }
    return 0;
}

std::int64_t starItemInstance(const nlohmann::json* item) { return item ? jsonId(*item, "instanceId") : 0; }

// Only sends the request. The local state stays as it is until starsRpcResult receives the answer,
// so nothing here marks the practice as started.
void Game::beginStarLvUp() {
    CharacterState& cs = *characterState;
    // One practice at a time across all twelve constellations, so this comes before the selection
    // is looked at.
    if (runningStarType(cs.starsData) > 0) {
        starAlert("Já existem constelações sendo atualizadas");
        return;
    }
    if (cs.starSel > 0) {
        const StarEntry entry = starEntry(cs.starsData, cs.starSel);
        sendRpc("beginStarLvUp", json::array({nullptr, nextStarTid(cs.starSel, entry.tid)}));
        return;
    }
    starAlert("Você não escolheu atualizar a constelação");
}

// Nothing running at all and the selected constellation not running are answered by different
// toasts. With no selection, starEntry returns its defaults, and finishDate -1 leads to the second
// toast.
void Game::starCancel() {
    CharacterState& cs = *characterState;
    if (runningStarType(cs.starsData) == 0) {
        showToast("Nenhuma constelação sendo praticada");
        return;
    }
    const int selected = cs.starSel;
    const StarEntry entry = starEntry(cs.starsData, selected);
    const std::string name = starLevelName(selected, entry);
    if (entry.finishDate < 0) {
        showToast("'" + name + "'não práticado，Não é possível cancelar a prática");
        return;
    }
    // The handler keeps its own copy of the selection, so choosing another constellation while the
    // dialog is open does not change which practice is cancelled.
    starConfirm("Ok para cancelar'" + utf8Prefix(name, 3) + "' A prática disso?",
                [this, selected] { sendRpc("cancelStarLvUp", json::array({nullptr, selected})); });
}

void Game::starFinishCheck() {
    CharacterState& cs = *characterState;
    // Busy means a finish request is still unanswered. starFinishAt holds retries back for three
    // seconds after an answer without state.
    if (cs.starFinishBusy || cs.starFinishAt > gameTime) return;
    const double now = nowMs();
    for (int t = 1; t <= 12; ++t) {
        const StarEntry entry = starEntry(cs.starsData, t);
        if (entry.finishDate > 0 && now >= entry.finishDate) {
            // Set before sending, because the finish date stays in the past and the next frame
            // would otherwise send the same request again.
            cs.starFinishBusy = true;
            sendRpc("finishStarLvUp", json::array({nullptr, t}));
            return;
        }
    }
}

void Game::starWindowRefresh() {
    CharacterState& cs = *characterState;
    if (!(cs.starRefreshAt > 0 && cs.starRefreshAt <= gameTime)) return;
    // Cleared before the view is checked, so a due refresh is used up even if its window has been
    // closed, and it runs once.
    cs.starRefreshAt = 0;
    if (cs.starView == 1 && cs.starAddDoc && ui && ui->isDocumentVisible(cs.starAddDoc)) {
        starAddRender();
    } else if (cs.starView == 2 && cs.modalDoc && ui && ui->isDocumentVisible(cs.modalDoc)) {
        starSpeedRender();
    }
}

void Game::starAlert(const std::string& message) {
    confirmModal("", escapeRml(message), "OK", "", [this](const std::string&, const std::string&) { modalClose(); },
                 "");
}

// Any answer closes the dialog, but only "go" runs the callback. Closing comes first, so the
// callback may open a dialog of its own without having it closed here.
void Game::starConfirm(const std::string& question, std::function<void()> onYes) {
    buttonModal(
        escapeRml(question), {{"go", "Sim"}, {"cancel", "Não"}},
        [this, onYes = std::move(onYes)](const std::string& act, const std::string&) {
            const std::function<void()> yes = onYes;  // closing drops this handler
            modalClose();
            if (act == "go" && yes) yes();
        },
        300.0f, "", "");
}

void Game::starsRpcResult(const std::string& method, bool ok, const json& result) {
    CharacterState& cs = *characterState;
    const auto sayToast = [&] {
        if (!cs.lastSayText.empty()) showToast(cs.lastSayText);
    };
    // A failed call carries no state, whatever its body holds.
    const bool stateObject = ok && result.is_object() && !result.empty();
    if (method == "beginStarLvUp" || method == "cancelStarLvUp") {
        if (stateObject) {
            // The answer is the complete state for all constellations, so it replaces the old one
            // instead of being merged.
            cs.starsData = result;
            cs.starFinishBusy = false;
            cs.charDirty = true;
        } else {
            sayToast();
        }
    } else if (method == "finishStarLvUp") {
        cs.starFinishBusy = false;
        if (!stateObject) {
            // The finished practice is still in the local state, so without this delay
            // starFinishCheck would ask again on the next frame.
            cs.starFinishAt = gameTime + 3.0;
            SDL_Log("[estrelas] fim da pratica sem estado; nova tentativa em 3 s");
            return;
        }
        cs.starsData = result;
        cs.charDirty = true;
        showToast("Absorva o poder das estrelas para completar");
        // The speed-up window belongs to the practice that has just ended, so it is closed rather
        // than refreshed.
        if (cs.starView == 2) {
            modalClose();
            cs.starView = 0;
        }
    } else if (method == "speedUpStarLvUp") {
        // This answer wraps the state in "d", unlike begin, cancel and finish, whose result is the
        // state itself.
        const json* d = ok ? jsonFind(result, "d") : nullptr;
        if (d && d->is_object() && !d->empty()) {
            cs.starsData = *d;
            cs.starFinishBusy = false;
        } else {
            sayToast();
        }
        scheduleInventoryReload(0.2);
        // The rebuild is set for 0.6 s, later than the inventory reload requested for 0.2 s.
        if (cs.starView == 2) cs.starRefreshAt = gameTime + 0.6;
        cs.charDirty = true;
    } else if (method == "addStarAddition") {
        // The outcome is read from starAddResult, not from this call's own result. If no object is
        // stored there, the last message text is shown instead.
        if (cs.starAddResult.is_object()) {
            const json& outcome = cs.starAddResult;
            if (jsonNumOr(outcome, "f", 0.0) != 0.0) {
                showToast("melhorar o sucesso da qualificação");
                const json* d = jsonFind(outcome, "d");
                if (d && d->is_object() && !d->empty()) {
                    const double t = jsonNumOr(outcome, "t", cs.starAddSel);
                    // Checked before the cast: 12.9 becomes 12, while 13 and NaN are refused.
                    if (t >= 1.0 && t < 13.0) {
                        // Indexing a JSON array or number by a string key throws, so anything but
                        // an object is replaced first.
                        if (!cs.starsData.is_object()) cs.starsData = json::object();
                        // Only this constellation's entry changes. The key is the decimal text,
                        // such as "3", which starEntry looks up.
                        cs.starsData[std::to_string(static_cast<int>(t))] = *d;
                        cs.charDirty = true;
                    } else {
                        SDL_Log("[estrelas] qualificacao com constelacao invalida ignorada");
                    }
                }
            } else {
                showToast("Capacidade de atualização falhou");
            }
        } else {
            sayToast();
        }
        // Dropped once used, so a later answer cannot apply the same outcome twice.
        cs.starAddResult = nullptr;
        scheduleInventoryReload(0.2);
        if (cs.starView == 1) cs.starRefreshAt = gameTime + 0.6;
    } else if (method == "getStarEffect") {
        // Emptied so that a later failure does not show a text left over from this call.
        cs.lastSayText.clear();
        if (ok) applyStarMults(result);
    }
}

}  // namespace qz
