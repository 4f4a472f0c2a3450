// The automatic dungeon panel: its reading of the service's task data, the
// per-slot task state, the cards with their countdown and the confirmations
// in front of every call that spends silver or gold.
#include "panels/bosses/AutoDungeon.h"

#include "panels/bosses/BossDaily.h"

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace qz {

using json = nlohmann::json;

// The position in this list is also the offset of a task's id from its slot's base id, so the
// order must not change. Indexes go through difficultyIndex or a loop from 0 to 2.
const char* const kAutoDgDifficultyNames[3] = {"Fácil", "Normal", "Difícil"};

// This text goes into the panel as markup, without escaping, so its tags must stay balanced and a
// literal special character has to be written as an entity.
const char* const kAutoDgDescription =
    "Descrição:<br/>1.<b>Cópia Automática</b>, consome um certo valor de <b>Pratas</b> e o item para entrada no "
    "labirinto conseguido no Mensageiro de Cópia na <b>Cidade de Xian Duo</b>.<br/>2. No nível <b>100</b> os "
    "jogadores recebem <b>1 chance</b> de labirinto automático grátis; já os jogadores de nível <b>120</b> recebem "
    "<b>2</b> chances de labirinto automático grátis.<br/>3.Também pode fazer consumindo <b>Pergaminhos de Cópia "
    "Automática</b>, pode receber um diariamente a partir do Diamante <b>Roxo</b>.<br/>4.Ao selecionar vários labs "
    "ao mesmo tempo, um começará automaticamente após o outro terminar.<br/>5.<b>Outras operações podem ser "
    "realizadas durante a limpeza automática.</b> <b>Continuará a contar o tempo caso fique</b> Offline, e pode "
    "gastar uma certa quantidade de ouro para completar imediatamente.<br/>6.Depois de completar você recebe todas "
    "as recompensas; se cancelar no meio, receberá um pouco da experiência adquirida pelo <b>tempo</b>.<br/>"
    "7.Durante o processo o painel pode ser fechado e outras operações como combate podem ser executadas.<br/>"
    "8.Durante alguns eventos PVP e outros eventos, não é possível fazer o labirinto automático.";

namespace {

constexpr const char* kTitle = "Cópia automática";
constexpr const char* kRefused = "O servidor recusou a acao.";

// These are the calls that change a task. Their replies share one path in rpc: show a message,
// take over any data and ask for the full state again.
bool isTaskMethod(const std::string& method) {
    return method == "autoTaskStart" || method == "autoTaskCancel" || method == "autoTaskCompleteByGold" ||
           method == "autoTaskGetAward";
}

// The leading decimal integer of a clicked element's id (0 when it has none).
std::int64_t idNumber(const std::string& text) { return jsonInt64(json(text)); }

// a + b and a - b held to the 64-bit range: ids come from outside.
std::int64_t addHeld(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    // A sum can overflow only when both numbers have the same sign, so the sign of b tells which
    // end of the range was passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}
std::int64_t subHeld(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    // For a difference the sign is reversed: subtracting a negative number can pass the upper end,
    // subtracting a positive one the lower end.
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// The value is clamped before the cast, so even a huge id difference gives a valid index into the
// difficulty names.
int difficultyIndex(std::int64_t d) { return static_cast<int>(std::clamp<std::int64_t>(d, 0, 2)); }

// A member of the panel data read as an object (an object's text too).
json dataObject(const json& data, const char* key) {
    return jsonAsObject(data.is_object() && data.contains(key) ? data[key] : json());
}

std::string label(float x, float y, float w, float h, float fontSize, const char* colour, const std::string& text,
                  const char* align, bool bold = false) {
    return textDiv(x, y, w, h, fontSize, colour, text, align, bold, 1, false, "");
}

}  // namespace

std::string fmtClock(double seconds) {
    // Past 10^15 seconds a double no longer holds whole seconds; no run lasts
    // that long, and the cap keeps the rounding inside long long.
    const double s = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e15) : 0.0;
    // Rounding comes before the split into minutes and seconds, so 59.6 becomes 01:00 and the
    // seconds part cannot read 60. Minutes run past an hour: 3725 seconds give 62:05.
    const long long whole = std::llround(s);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", whole / 60, whole % 60);
    return buf;
}

std::string redButton(float x, float y, float w, const std::string& label, const std::string& act,
                      const std::string& id) {
    // The main class goes to the one button that moves an idle or finished card forward. The label
    // is inserted as markup here, so text from the data would have to be escaped first.
    const bool main = act == "start" || act == "award";
    return std::string("<button class=\"red hit") + (main ? " main" : "") + "\" data-act=\"" + act +
           "\" data-id=\"" + id + "\" style=\"" + boxStyle(x, y, w, 28, 1) + "\">" + label + "</button>";
}

AutoDg::~AutoDg() = default;

// Without a game the clock stands at 0, so time differences stay 0 and the countdowns do not move.
double AutoDg::now() const { return game ? game->gameTime : 0.0; }

float AutoDg::panelScale() {
    const HudColumnDp column = hudColumnBeside(*this);
    return readableBossPanelScale(width(), height(), screenWidthDp(), screenHeightDp(), autoEnlarge(), &column);
}

void AutoDg::opened() {
    // -1 stands for no open list. The value is compared with the base id of each slot while the
    // cards are built.
    openDifficultyTask = -1;
    requestData();
}

// The calls of this panel have null as their first argument, and those about one task put its id
// second.
void AutoDg::requestData() { sendRpc("getAutoTaskData", json::array({nullptr})); }

void AutoDg::adoptData(const json& payload) {
    const json unwrapped = unwrapResultCopy(payload);
    if (!unwrapped.is_object()) return;
    auto it = unwrapped.find("neo");
    // Only a payload that carries neo replaces the data. Any other reply leaves the last known
    // state, its time and the dirty flag as they were.
    if (it == unwrapped.end()) return;
    data = jsonAsObject(*it);
    // The time is stored together with the data because leftTime counts from this moment. New data
    // without a new time would make the countdowns jump.
    receivedAt = now();
    dirty = true;
}

json AutoDg::taskInfo(std::int64_t taskId) const {
    const json tasks = dataObject(data, "tasks");
    auto it = tasks.find(std::to_string(taskId));
    // Tasks are keyed by the decimal text of their id. An unknown task gives an empty object, so
    // callers get the defaults they pass for cost or duration.
    return it == tasks.end() ? json::object() : jsonAsObject(*it);
}

// Finds the one task that stands for a slot and its state: 0 idle, 1 running, 2 waiting, 3
// finished. The entry returned with it is the matching record, which is where the card reads
// leftTime from.
AutoDg::TaskState AutoDg::taskState(const json& slot) const {
    const json ids = jsonArrayOrEmpty(slot.is_object() && slot.contains("ids") ? slot["ids"] : json());
    const json running = dataObject(data, "data"), waiting = dataObject(data, "queue"),
               finished = dataObject(data, "finish");
    const std::int64_t runningId = clampToInt<std::int64_t>(std::trunc(jsonNumOr(running, "id", -1)), -1);
    // Ids are tried from the last to the first and the first hit wins. With ids 40, 41 and 42,
    // where 41 waits and 42 is finished, the slot counts as finished with id 42.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        const std::int64_t id = jsonInt64(*it);
        if (id == runningId) return {1, id, running};
        const std::string key = std::to_string(id);
        if (auto w = waiting.find(key); w != waiting.end()) return {2, id, jsonAsObject(*w)};
        if (auto f = finished.find(key); f != finished.end()) return {3, id, jsonAsObject(*f)};
    }
    // An idle slot reports its first id, or 0 when it has none. The card does not use that id and
    // works out its own from the base and the chosen difficulty.
    return {0, ids.empty() ? 0 : jsonInt64(ids.front()), json()};
}

void AutoDg::confirmThenSend(const std::string& method, const std::string& text, std::int64_t taskId) {
    // The arguments are fixed now: a later rebuild or click changes nothing
    // about the call the player is confirming.
    json args = json::array({nullptr, taskId});
    // The callback runs after this method has returned, so it takes its own copies of method and
    // arguments. It also holds this, so the panel must still exist when the answer comes. Any
    // answer but yes sends nothing.
    confirmBox(
        kTitle, text, "Sim",
        [this, method, args](bool yes) {
            if (yes) sendRpc(method, args);
        },
        false, "Cancelar");
}

void AutoDg::action(const std::string& act, const std::string& id) {
    dirty = true;
    if (act == "close") {
        open = false;
        return;
    }
    if (act == "dif") {
        const std::int64_t base = idNumber(id);
        // A click on the slot whose list is open closes it, and a click on another slot moves the
        // list there. This case has to return before the line below, which closes the list for the
        // remaining actions.
        openDifficultyTask = openDifficultyTask == base ? -1 : base;
        return;
    }
    openDifficultyTask = -1;
    if (act == "page") {
        // The page may leave the valid range here, because render clamps it against the current
        // number of slots. The addition saturates, so it cannot overflow either.
        page = saturatingAdd(page, clampToInt<int>(static_cast<double>(idNumber(id))));
    } else if (act == "difpick") {
        // The id holds the slot's base and the picked index, so 40,2 stores the hardest level for
        // base 40. Without a comma nothing is stored. The choice is kept per base and lasts
        // through new data.
        const std::size_t comma = id.find(',');
        if (comma == std::string::npos) return;
        const std::int64_t index = idNumber(id.substr(comma + 1));
        chosenDifficulty[idNumber(id.substr(0, comma))] = difficultyIndex(index);
    } else if (act == "start") {
        const std::int64_t task = idNumber(id);
        // The price comes from the task's own record. The id already includes the difficulty, so
        // the amount belongs to the level shown on the card.
        confirmThenSend("autoTaskStart",
                        "Tem certeza que quer gastar " + fmtThousands(jsonNumOr(taskInfo(task), "money", 0)) +
                            " pratas para começar um labirinto automático?",
                        task);
    } else if (act == "cancel") {
        confirmThenSend("autoTaskCancel", "Tem certeza que quer cancelar este labirinto automático?", idNumber(id));
    } else if (act == "gold") {
        const std::int64_t task = idNumber(id);
        confirmThenSend("autoTaskCompleteByGold",
                        "Completar imediatamente custará " + fmtThousands(jsonNumOr(taskInfo(task), "gold", 0)) +
                            " ouros, quer continuar?",
                        task);
    } else if (act == "award") {
        // Collecting a reward is sent at once, without the confirmation the other three calls
        // have.
        sendRpc("autoTaskGetAward", json::array({nullptr, idNumber(id)}));
    }
}

void AutoDg::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "getAutoTaskData") {
        // A failed refresh is passed over silently and the last known state stays on screen.
        if (ok) adoptData(result);
        return;
    }
    if (!isTaskMethod(method)) return;
    const json& inner = unwrapResult(result);
    const std::string message = inner.is_object() ? jsonStr(inner, "message") : std::string();
    // The service's own message goes first, whether the call succeeded or not. The general refusal
    // is for failures without a message, and a success without one says nothing.
    if (!message.empty()) {
        say(message);
    } else if (!ok) {
        say(kRefused);
    }
    // The reply may already carry the new state, which is shown at once, and the request then
    // fetches it in full. This does not loop, because the answer to that request is handled by the
    // branch at the top and returns there.
    adoptData(result);
    requestData();
}

void AutoDg::event(const std::string& name, const json& payload) {
    if (name != "onGetAutoTaskData") return;
    // When the event brings a list of arguments, the data is taken from the last one.
    adoptData(payload.is_array() && !payload.empty() ? payload.back() : payload);
}

// Returns the card itself, but hands the open difficulty list and the line about the running task
// back through lists and runLine, because render places them elsewhere in the markup.
std::string AutoDg::card(const json& slot, int position, std::string& lists, std::string& runLine) const {
    // Cards fill three columns, row by row. Position 4 is column 1 of row 1 and stands at 246,
    // 154.
    const float x0 = 20.0f + 226.0f * static_cast<float>(position % 3);
    const float y0 = 49.0f + 105.0f * static_cast<float>(position / 3);
    const TaskState st = taskState(slot);
    const std::int64_t base = clampToInt<std::int64_t>(std::trunc(jsonNumOr(slot, "base", 0)));
    const bool hasDifficulty = jsonNumOr(slot, "hasDifficulty", 0) != 0;
    int d = 0;
    std::int64_t taskId = base;
    if (st.state != 0) {
        taskId = st.id;
        // For a task under way the difficulty is read back from its id: base 40 and id 42 give 2.
        // The player's own choice counts only while the slot is idle.
        d = difficultyIndex(subHeld(st.id, base));
    } else if (hasDifficulty) {
        auto it = chosenDifficulty.find(base);
        d = difficultyIndex(it == chosenDifficulty.end() ? 0 : it->second);
        taskId = addHeld(base, d);
    }
    const json info = taskInfo(taskId);
    // The level can be changed just while the slot is idle, since afterwards it is fixed by the
    // running, waiting or finished task.
    const bool pickable = hasDifficulty && st.state == 0;
    const std::string tid = std::to_string(taskId);

    std::string out = boxDiv(x0, y0, 222, 97, "st");
    // The labels are a few dp wider than their words at 11 and 9 dp need,
    // so that no colon is cut; the name box gives up the difference.
    out += label(x0 + 8, y0 + 10, 42, 18, 11, "#ffff00", "Copiar: ", "left");
    out += "<div class=\"nm\" style=\"" + boxStyle(x0 + 50, y0 + 4, 58, 28, 1) + "\">" +
           escRml(jsonStr(slot, "label")) + "</div>";
    // 9 dp where 8.5 was planned: at the panel's readable scale 8.5 dp falls
    // under the smallest legible size on an 800 x 600 window.
    out += label(x0 + 108, y0 + 10, 55, 18, 9, "#ffff00", "Dificuldade:", "left");
    out += std::string("<div class=\"cb") + (pickable ? "" : " off") + "\" style=\"" +
           boxStyle(x0 + 163, y0 + 6, 54, 20, 1) + "\">" + (hasDifficulty ? kAutoDgDifficultyNames[d] : "Fácil") +
           (pickable ? " v" : "") + "</div>";
    if (pickable) out += hitButton(x0 + 163, y0 + 6, 54, 20, "dif", std::to_string(base), 1);
    out += boxDiv(x0 + 55, y0 + 33, 100, 27, "tm");
    // The service sends the time left at the moment of the reply, and the time since then is taken
    // off here. A leftTime of 100 shows 70 after 30 seconds, and it stops at 0 until new data
    // arrives.
    const double left = std::max(0.0, jsonNumOr(st.entry, "leftTime", 0) - (now() - receivedAt));
    std::string status;
    switch (st.state) {
        case 1: status = fmtClock(left); break;
        case 2: status = "Esperando"; break;
        case 3: status = "Concluido"; break;
        // An idle card shows the full duration of the selected level, so the time can change with
        // the difficulty.
        default: status = fmtClock(jsonNumOr(info, "totalTime", 0)); break;
    }
    // States 0 and 1 show a clock in large digits. The words of the other two need the smaller
    // size to fit the same box.
    out += label(x0 + 55, y0 + 32, 100, 29, st.state <= 1 ? 22.0f : 15.0f, "#ff6600", status, "center", true);
    if (st.state == 0) {
        out += redButton(x0 + 36, y0 + 63, 150, "Iniciar Automaticamente", "start", tid);
    } else if (st.state == 3) {
        out += redButton(x0 + 46, y0 + 63, 130, "Receber recompensa", "award", tid);
    } else {
        // A waiting task has the same two buttons as a running one, so it can be cancelled or
        // completed with gold before it starts.
        out += redButton(x0 + 12, y0 + 63, 72, "Parar auto", "cancel", tid);
        out += redButton(x0 + 88, y0 + 63, 128, "Concluir Imediatamente", "gold", tid);
    }
    // The options begin 1 dp under the box and reach over the card's buttons and whatever lies
    // below, so they are collected apart and added after all cards.
    if (pickable && openDifficultyTask == base) {
        for (int k = 0; k < 3; ++k) {
            lists += "<button class=\"opt hit\" data-act=\"difpick\" data-id=\"" + std::to_string(base) + "," +
                     std::to_string(k) + "\" style=\"" +
                     boxStyle(x0 + 163, y0 + 27 + 19.0f * static_cast<float>(k), 54, 19, 1) + "\">" +
                     kAutoDgDifficultyNames[k] + "</button>";
        }
    }
    if (st.state == 1) {
        const double total = jsonNumOr(info, "totalTime", 0);
        // At least one battle is assumed, because the clamp below needs an upper bound that is not
        // under its lower bound of 1.
        const int battles = std::max(1, clampToInt<int>(jsonNumOr(info, "battleCount", 6)));
        // The battle number is worked out from the elapsed time, not sent by the service. The
        // clamp holds it between 1 and the battle count even if the time left is greater than the
        // total or the run takes longer than planned.
        const int current =
            std::clamp(saturatingAdd(1, clampToInt<int>((total - left) / kAutoDgBattleSeconds)), 1, battles);
        runLine = "<br/><span class=\"run\">" + escRml(jsonStr(info, "name")) + ": batalha " +
                  std::to_string(current) + " de " + std::to_string(battles) + " em andamento...</span>";
    }
    return out;
}

void AutoDg::render() {
    const double s = std::floor(now() - receivedAt);
    // Comparing whole seconds rebuilds the panel about once a second for the countdowns, whatever
    // the frame rate. New data moves receivedAt and can trigger it too.
    if (s != lastSecond) {
        lastSecond = s;
        dirty = true;
    }
    // Without a document the flag stays set, so the panel is drawn as soon as there is one.
    if (!dirty || !document) return;
    dirty = false;
    std::string markup, lists, runLine;
    const json slots = jsonArrayOrEmpty(data.is_object() && data.contains("slots") ? data["slots"] : json());
    // Half the int range leaves room for the addition that rounds the page count up.
    const int n = static_cast<int>(std::min<std::size_t>(slots.size(), std::numeric_limits<int>::max() / 2));
    // Rounds up, so one slot more than a page holds opens a second page. No slots at all still
    // give one empty page, which keeps the clamp below valid.
    const int pages = std::max(1, (n + kAutoDgSlotsPerPage - 1) / kAutoDgSlotsPerPage);
    page = std::clamp(page, 0, pages - 1);
    for (int i = 0; i < kAutoDgSlotsPerPage; ++i) {
        const int index = page * kAutoDgSlotsPerPage + i;
        if (index >= n) break;
        markup += card(jsonAsObject(slots[static_cast<std::size_t>(index)]), i, lists, runLine);
    }
    // At either end the button just looks disabled. A click still changes the page by one, and the
    // clamp above undoes it at the next build.
    markup += std::string("<button class=\"pg hit") + (page < 1 ? " off" : "") +
              "\" data-act=\"page\" data-id=\"-1\" style=\"" + boxStyle(300, 258, 44, 20, 1) + "\">Subir</button>";
    markup +=
        label(346, 258, 28, 20, 11, "#ffffff", std::to_string(page + 1) + "/" + std::to_string(pages), "center");
    markup += std::string("<button class=\"pg hit") + (page < pages - 1 ? "" : " off") +
              "\" data-act=\"page\" data-id=\"1\" style=\"" + boxStyle(376, 258, 52, 20, 1) + "\">Descer</button>";
    markup += label(440, 258, 85, 20, 11, "#ffff00", "Tempos livres: ", "left");
    // Free runs left are the day's allowance minus those used, so 2 and 1 show 1. The result does
    // not go below 0.
    markup += label(521, 258, 14, 20, 11, "#ffffff",
                    fmtNumber(std::max(0.0, jsonNumOr(data, "todayNum", 0) - jsonNumOr(data, "useNum", 0))), "left");
    // 140 dp: "Número de pergaminhos: " at 11 dp is wider than 134.
    markup += label(538, 258, 140, 20, 11, "#ffff00", "Número de pergaminhos: ", "left");
    markup += label(680, 258, 26, 20, 11, "#ffffff", fmtNumber(jsonNumOr(data, "scrollNum", 0)), "left");
    markup += "<div class=\"intro hit\" style=\"" + boxStyle(20, 284, 680, 132, 1) + "\">" + kAutoDgDescription +
              runLine + "</div>";
    // The lists come after the cards and the description so that an open one is drawn over them
    // and receives the clicks.
    markup += lists;
    markup += "<button class=\"x hit\" data-act=\"close\" style=\"" + boxStyle(688, 4, 28, 28, 1) + "\"></button>";

    // The element is looked up anew on each use because replacing the markup destroys the old one.
    // The pointer taken before must not be used after that.
    auto intro = [this]() -> Rml::Element* {
        Rml::Element* dyn = document ? document->GetElementById("dyn") : nullptr;
        return dyn ? dyn->QuerySelector(".intro") : nullptr;
    };
    Rml::Element* before = intro();
    const float oldOffset = before ? before->GetScrollTop() : 0.0f;
    setRmlById(document, "dyn", markup);
    // The text changes with the battle number, not with each second, so the panel scrolls down to
    // it just when there is something new. On the other rebuilds the player's own scroll position
    // is put back.
    const bool lineChanged = runLine != lastRunLine;
    lastRunLine = runLine;
    Rml::Element* after = intro();
    if (!after) return;
    if (lineChanged && !runLine.empty()) {
        // The new markup has to be laid out first, since the scroll position is limited by the
        // content's height. The large value then simply ends at the bottom.
        document->UpdateDocument();
        after->SetScrollTop(9999);
    } else if (oldOffset > 0) {
        document->UpdateDocument();
        after->SetScrollTop(oldOffset);
    }
}

}  // namespace qz
