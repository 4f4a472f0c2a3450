/*
 * Plays rounds in which a highlight runs over the filled slots of a row and stops on the slot
 * chosen from the server's reply. Accepted panel data replaces the member data whole; buildRows
 * turns it into cached markup pieces and buildView lays the moving parts over them. A run goes
 * from the play action through a waiting phase to startSpin, once the reply decides the round, and
 * then to finishRun, which render calls when runEnd has passed. Panel data and messages that
 * events bring during a run wait in pendingPanel and pendingMessages until finishRun. The phases
 * are told apart by running and by spinStart, which is negative while the reply is awaited.
 */
#include "panels/growth/Alchemy.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/JsonFile.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Rows stand 54 dp apart from y = 70, so the fifth row's box ends at 336 dp, just above the status
// line at 342. A sixth row would run over that line and the buttons.
constexpr int kRows = 5;
// Slots stand 52 dp apart from x = 135. The ninth frame ends at 601 dp, inside the row box that
// ends at 620; a tenth would stick out.
constexpr int kMaxColumns = 9;
constexpr double kSpinSeconds = 1.9;
// Seconds without a deciding reply after which render gives the run up and loads the panel data
// again. It no longer counts once the spin has started.
constexpr double kWaitLimit = 12.0;
constexpr double kWaitSpeed = 16.0;  // slot steps per second while the result is awaited
// Labels are never drawn below the smallest size a player reads at 1280 x 720.
constexpr float kLegibleFont = 11.0f;

bool alchemyHolds(const json& value, const char* key) { return value.is_object() && value.contains(key); }

int intOf(const json& object, const char* key, double fallback) {
    return clampToInt<int>(jsonNumOr(object, key, fallback));
}

// "roundIndex", else "round", else the record's 1-based position.
int roundNumberOf(const json& record, int position) {
    if (alchemyHolds(record, "roundIndex")) return intOf(record, "roundIndex", position);
    return intOf(record, "round", position);
}

// Returns a reference into the given object, or to a static empty array when the key is missing or
// holds another type, so callers can loop without checks. The key is tested first because the
// const operator[] of the JSON library must not be used on a missing key.
const json& membersOf(const json& object, const char* key) {
    static const json kNone = json::array();
    return alchemyHolds(object, key) && object[key].is_array() ? object[key] : kNone;
}

const json& alchemyObjectAt(const json& object, const char* key) {
    static const json kNone = json::object();
    return alchemyHolds(object, key) && object[key].is_object() ? object[key] : kNone;
}

std::string alchemyLabel(float x, float y, float w, float h, float fontSize, const char* colour, const std::string& text,
                  const char* align, bool bold, bool wrap = false, const char* extra = "") {
    return textDiv(x, y, w, h, std::max(fontSize, kLegibleFont), colour, text, align, bold, 1.0f, wrap, extra);
}

// A number the server sent, read defensively; texts the program writes use fmtNumber.
std::string numberText(const json& object, const char* key, double fallback) {
    return fmtNumber(jsonNumOr(object, key, fallback));
}

json readFakeFile(const char* path) { return readJsonTestFile(path, "[alquimia]"); }

}  // namespace

// Gives the position at which the spin ends: a whole number that leaves the remainder target when
// divided by the slot count, more than one full turn ahead of the start. With position 20.5, nine
// slots and target 4, c is 20 + 18 = 38, its remainder 2 is taken off and 4 added, which gives 40,
// and 40 % 9 is 4. The target must lie between 0 and slotCount - 1.
double alchemySpinTarget(double position, int slotCount, int target) {
    const long long n = std::max(1, slotCount);
    const long long g = clampToInt<long long>(std::floor(position));
    const long long c = g + 2 * n;
    // The remainder is taken twice so that it stays between 0 and n - 1 even for a negative c.
    double to = static_cast<double>(c - ((c % n) + n) % n + target);
    if (static_cast<double>(n) + position > to) to += static_cast<double>(n);
    return to;
}

Alchemy::~Alchemy() = default;

// Game time drives the waiting, the spin, the end of the run and the banner. Without a game it
// stays at 0 and none of them advances.
double Alchemy::now() const { return game ? game->gameTime : 0.0; }

void Alchemy::opened() { loadPanelData(); }

void Alchemy::loadPanelData() {
    if (const char* path = testHooks().alchemyFake.nonEmpty()) {
        const json fake = readFakeFile(path);
        // A test file that can't be parsed or holds null falls through to the normal request.
        if (!fake.is_discarded() && !fake.is_null()) {
            applyPanelData(fake);
            return;
        }
    }
    sendRpc("initAlchemyPanelData", json::array({nullptr}));
}

void Alchemy::applyPanelData(const json& payload) {
    const json& value = unwrapResult(payload);
    // Data without "rounds" is refused as a whole, so a bad or partial answer leaves the last good
    // panel on screen.
    if (!value.is_object() || !value.contains("rounds")) {
        SDL_Log("[alquimia] dados do painel sem \"rounds\": mantidos os anteriores");
        return;
    }
    data = value;
    // Both flags are needed: dirty alone would redraw the view from the row pieces cached for the
    // old data.
    rowsStale = true;
    dirty = true;
}

void Alchemy::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    if (act == "fakeprize") {
        showPrize(json{{"roundIndex", 5}, {"quantity", 2}, {"itemName", "Pedra Orvel"}}, "");
        return;
    }
    // Closing is handled above this line and so works during a run, while a second play or a stop
    // is dropped until the run has ended.
    if (running) return;
    if (act == "stop") {
        sendRpc("stopAlchemyRun", json::array({nullptr}));
        return;
    }
    if (act != "play") return;
    round = clampToInt<int>(static_cast<double>(std::strtoll(id.c_str(), nullptr, 10)));
    running = true;
    lost = false;
    targetSlot = -1;
    playTime = now();
    // A negative spinStart marks the waiting phase, and a negative runEnd keeps render from
    // finishing the run before startSpin sets a real end.
    spinStart = -1.0;
    runEnd = -1.0;
    // Leftovers of an earlier run are dropped here, so that finishRun can't apply them to this
    // one.
    pendingPanel = nullptr;
    pendingMessages.clear();
    slotCount = std::max<int>(1, static_cast<int>(slotsOfRound(round).size()));
    dirty = true;
    sendRpc("playAlchemyRound", json::array({nullptr, round}));
}

void Alchemy::rpc(const std::string& method, bool ok, const json& reply) {
    if (method == "initAlchemyPanelData") {
        if (ok) applyPanelData(reply);
        return;
    }
    if (method == "stopAlchemyRun") {
        const json& value = unwrapResult(reply);
        // The ok flag is not looked at: the panel in the reply is used if there is one, and
        // otherwise the data is loaded again, so the view follows the server after a failed stop
        // too.
        if (alchemyHolds(value, "panel"))
            applyPanelData(value["panel"]);
        else
            loadPanelData();
        return;
    }
    if (method != "playAlchemyRound") return;
    // A reply to another client's play never moves this run.
    if (!running) return;
    const json& value = unwrapResult(reply);
    // A reply decides the round only if the call succeeded, its own "ok" is not false and it holds
    // "win" or "failed". Any other reply ends the run at once, without a spin, and shows a
    // message.
    const bool decided = ok && value.is_object() && jsonBool(value, "ok", true) &&
                         (value.contains("win") || value.contains("failed"));
    if (decided) {
        // The new panel is held back until finishRun, since applying it now would show the outcome
        // before the highlight has stopped.
        if (value.contains("panel")) pendingPanel = value["panel"];
        startSpin(value);
        return;
    }
    running = false;
    if (alchemyHolds(value, "panel"))
        applyPanelData(value["panel"]);
    else
        loadPanelData();
    const std::string message = value.is_object() ? jsonStr(value, "message") : std::string();
    say(message.empty() ? std::string("Falha ao jogar a Alquimia.") : message);
    dirty = true;
}

void Alchemy::event(const std::string& name, const json& payload) {
    if (name != "onAlchemyPanelData" && name != "onAlchemyRoundResult") return;
    // A payload in the form of an argument list is reduced to its last element. An empty list is
    // kept as it is and is refused further down, because it is not an object.
    const json& value = payload.is_array() && !payload.empty() ? payload.back() : payload;
    if (name == "onAlchemyPanelData") {
        if (running)
            pendingPanel = value;
        else
            applyPanelData(value);
        return;
    }
    if (!value.is_object()) {
        SDL_Log("[alquimia] resultado de rodada que nao e um objeto: ignorado");
        return;
    }
    const std::string message = jsonStr(value, "message");
    // During a run this event only stores its panel and message; the spin itself is started by the
    // reply to the play call. A later panel replaces an earlier one, while messages add up in
    // order.
    if (running) {
        if (value.contains("panel")) pendingPanel = value["panel"];
        if (!message.empty()) pendingMessages.push_back(message);
        return;
    }
    if (value.contains("panel")) applyPanelData(value["panel"]);
    say(message.empty() ? std::string("Rodada de Alquimia finalizada.") : message);
}

// Returns the filled slots of a round as pairs of slot number and record. The index in this list
// is not the slot number: if only slots 1, 3 and 7 are filled, index 1 stands for slot 3.
// targetSlot and the spin position count in list indexes, so the highlight skips empty slots, and
// slotHighlight turns the index back into a slot number.
std::vector<std::pair<int, json>> Alchemy::slotsOfRound(int r) const {
    std::vector<std::pair<int, json>> out;
    int position = 0;
    for (const json& record : membersOf(data, "rounds")) {
        // Counted before the test, so that a record without its own number still gets its true
        // place in the array.
        ++position;
        if (roundNumberOf(record, position) != r) continue;
        int slotPosition = 0;
        for (const json& slot : membersOf(record, "slots")) {
            ++slotPosition;
            if (jsonNumOr(slot, "templateId", 0) > 0) out.emplace_back(intOf(slot, "slotIndex", slotPosition), slot);
        }
    }
    return out;
}

void Alchemy::startSpin(const json& result) {
    const auto slots = slotsOfRound(round);
    slotCount = std::max<int>(1, static_cast<int>(slots.size()));
    // A reply that has "failed" but no "win" counts as lost.
    lost = jsonNumOr(result, "win", 0) == 0;
    // One branch is a temporary, so the expression makes a copy, and the reference keeps that copy
    // alive until the function ends.
    const json& reward = alchemyHolds(result, "reward") ? result["reward"] : json::object();
    std::vector<int> candidates;
    if (reward.is_object() && reward.contains("templateId"))
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i].second.contains("templateId") && slots[i].second["templateId"] == reward["templateId"])
                candidates.push_back(static_cast<int>(i));
    // If several slots hold the rewarded item, one of them is picked at random; if none does, any
    // slot of the list may be chosen. slotCount is at least 1, which keeps the remainder valid for
    // an empty round.
    targetSlot = candidates.empty() ? std::rand() % slotCount
                                    : candidates[static_cast<std::size_t>(std::rand()) % candidates.size()];
    // Must be read before spinStart is set: until then spinPosition gives the waiting position,
    // and starting from it lets the highlight slow down without a jump.
    const double cur = spinPosition();
    spinFrom = cur;
    spinTo = alchemySpinTarget(cur, slotCount, targetSlot);
    spinStart = now();
    // The highlight rests on its slot and blinks for 0.9 s after a loss and 0.6 s after a win
    // before the run is finished.
    runEnd = spinStart + kSpinSeconds + (lost ? 0.9 : 0.6);
    dirty = true;
}

// While waiting, the position grows evenly by 16 slots a second. During the spin it follows a
// cubic slow-down: at half the time u is 0.5, so 1 - 0.125 = 87.5 % of the way is already done.
// From the end of the spin on it stays at spinTo.
double Alchemy::spinPosition() const {
    if (spinStart < 0) return (now() - playTime) * kWaitSpeed;
    const double t = std::clamp((now() - spinStart) / kSpinSeconds, 0.0, 1.0);
    const double u = 1.0 - t;
    return spinFrom + (spinTo - spinFrom) * (1.0 - u * u * u);
}

void Alchemy::finishRun() {
    running = false;
    // Read before the pending panel is applied, because new data may fill the round with other
    // slots.
    const auto list = slotsOfRound(round);
    const int landed = targetSlot >= 0 && targetSlot < static_cast<int>(list.size())
                           ? list[static_cast<std::size_t>(targetSlot)].first
                           : targetSlot + 1;
    SDL_Log("[alquimia] rodada %d: o destaque parou no espaço %d (%s)", round, landed, lost ? "perdeu" : "ganhou");
    if (pendingPanel.is_object()) applyPanelData(pendingPanel);
    for (const std::string& message : pendingMessages) say(message);
    pendingMessages.clear();
    pendingPanel = nullptr;
    requestApi("/api/bootstrap/inventory", "qz:inventory");
    dirty = true;
}

void Alchemy::showPrize(const json& prize, const std::string& text) {
    const double roundNo = alchemyHolds(prize, "roundIndex") ? jsonNumOr(prize, "roundIndex", 0) : jsonNumOr(prize, "round", 0);
    const double quantity = alchemyHolds(prize, "quantity") ? jsonNumOr(prize, "quantity", 1) : jsonNumOr(prize, "count", 1);
    std::string item = jsonStr(prize, "itemName");
    if (item.empty()) item = jsonStr(prize, "name");
    if (item.empty()) item = "item raro";
    // The given text wins, then the prize's own message, then a line built from the parts. Round
    // 5, quantity 2 and the name "Pedra Orvel" give "RODADA 5: 2x Pedra Orvel".
    if (!text.empty())
        bannerText = text;
    else if (!jsonStr(prize, "message").empty())
        bannerText = jsonStr(prize, "message");
    else
        bannerText = "RODADA " + fmtNumber(roundNo) + ": " + fmtNumber(std::max(quantity, 1.0)) + "x " + item;
    bannerTime = now();
    dirty = true;
}

// ---- view ---------------------------------------------------------------------

std::string Alchemy::slotHighlight(const std::vector<std::pair<int, json>>& list, int index, const char* cls,
                                   float opacity) const {
    // The list can shrink under a run when new panel data arrives: the
    // highlight then stays on the last slot there is.
    int slot = index + 1;
    // The clamp is only valid for a list with at least one entry; an empty list keeps index + 1 as
    // the slot number.
    if (!list.empty()) slot = list[static_cast<std::size_t>(std::clamp<int>(index, 0, static_cast<int>(list.size()) - 1))].first;
    const float yr = static_cast<float>(round - 1) * 54.0f + 70.0f;
    // The box starts 5 dp before the slot and is 58 dp wide, so it shows 3 dp around the 52 dp
    // frame on every side.
    return "<div class=\"" + std::string(cls) + "\" style=\"" +
           boxStyle(static_cast<float>(slot - 1) * 52.0f + 135.0f - 5.0f, yr - 5.0f, 58, 58, 1.0f) + " opacity:" +
           fmtFloat2(opacity) + ";\"></div>";
}

// Builds the markup that depends on the panel data alone. The view is rebuilt on every frame of a
// run, so this part is cached and made again only after applyPanelData. It also sets
// currentFilled, which buildView needs to enable the play button.
void Alchemy::buildRows() {
    rowsStale = false;
    rowPieces.clear();
    std::map<int, const json*> roundMap;
    int position = 0;
    for (const json& record : membersOf(data, "rounds")) {
        ++position;
        // The map holds pointers into data, valid because data does not change while the rows are
        // built. If a round number comes twice, the later record is shown.
        roundMap[roundNumberOf(record, position)] = &record;
    }
    const json& run = alchemyObjectAt(data, "run");
    const bool runActive = jsonNumOr(run, "active", 0) != 0;
    const bool runFailed = jsonNumOr(run, "failed", 0) != 0;
    const int currentRow = runActive ? std::clamp(intOf(run, "nextRound", 1), 1, kRows) : 1;
    const int lastRow = std::clamp(intOf(run, "lastRound", 0), 0, kRows);
    const int shownSlots = std::clamp(intOf(data, "slotsPerRound", 9), 1, kMaxColumns);
    static const json kNoRow;
    currentFilled = 0;
    for (int i = 1; i <= kRows; ++i) {
        const float y = static_cast<float>(i - 1) * 54.0f + 70.0f;
        const auto found = roundMap.find(i);
        const json& row = found == roundMap.end() ? kNoRow : *found->second;
        std::map<int, const json*> slotMap;
        int slotPosition = 0;
        for (const json& slot : membersOf(row, "slots")) {
            ++slotPosition;
            slotMap[intOf(slot, "slotIndex", slotPosition)] = &slot;
        }
        int filled = 0;
        for (const auto& [number, slot] : slotMap)
            if (jsonNumOr(*slot, "templateId", 0) > 0) ++filled;
        // A "configured" count from the server replaces the number of filled slots found here. It
        // affects the dimming of the row label and the play button, not which slots are drawn.
        if (alchemyHolds(row, "configured")) filled = intOf(row, "configured", 0);
        if (i == currentRow) currentFilled = filled;
        // The order of the tests matters. With an active run, lastRound 2 and nextRound 3, rows 1
        // and 2 are done, 3 is current, 4 and 5 are locked. After a failure in row 2 with no
        // active run, row 1 is current again, row 2 is failed and the rows from 3 on are locked.
        const char* state = runFailed && i == lastRow ? "failed"
                            : i == currentRow         ? "current"
                            : i > lastRow             ? "locked"
                                                      : "done";
        std::string rowLabel = jsonStr(row, "label");
        if (rowLabel.empty()) rowLabel = "RODADA " + std::to_string(i);
        RowPiece header;
        header.frame = "<div class=\"row " + std::string(state) + "\" style=\"" + boxStyle(40, y - 2, 580, 52, 1.0f) +
                       "\"><div class=\"rl\" style=\"" + boxStyle(4, 5, 80, 40, 1.0f) + "line-height:40dp;" +
                       (filled <= 0 ? " opacity:0.55;" : "") + "\">" + escRml(rowLabel) + "</div></div>";
        rowPieces.push_back(std::move(header));
        for (int j = 1; j <= shownSlots; ++j) {
            const float x = static_cast<float>(j - 1) * 52.0f + 135.0f;
            const auto at = slotMap.find(j);
            if (at == slotMap.end()) continue;
            const json& slot = *at->second;
            const double templateId = jsonNumOr(slot, "templateId", 0);
            if (templateId <= 0) continue;
            // Frame and icon are kept apart so that buildView can put the mark of a held prize
            // between them, over the frame and under the icon.
            RowPiece piece;
            piece.row = i;
            piece.templateId = templateId;
            piece.x = x;
            piece.y = y;
            piece.frame = "<div class=\"sf\" style=\"" + boxStyle(x - 2, y - 2, 52, 52, 1.0f) + "\"></div>";
            std::string icon = jsonStr(slot, "iconUrl");
            if (icon.empty() && !jsonStr(slot, "iconCode").empty()) icon = iconImagePath(jsonStr(slot, "iconCode"));
            if (!icon.empty()) {
                std::string img = "<img src=\"" + escRml(icon) + "\" style=\"" + boxStyle(x + 4, y + 4, 40, 40, 1.0f) +
                                  "\"/>";
                img = withItemLink(std::move(img), itemLinkFromJson(slot));
                const json tip = {{"templateId", templateId},
                                  {"templateType", alchemyHolds(slot, "templateType") ? slot["templateType"] : json()},
                                  {"name", jsonStr(slot, "itemName")},
                                  {"itemName", jsonStr(slot, "itemName")},
                                  {"iconCode", alchemyHolds(slot, "iconCode") ? slot["iconCode"] : json()},
                                  {"description", jsonStr(slot, "description")},
                                  {"stackNum", jsonNumOr(slot, "quantity", 1)}};
                piece.icon = withTip(std::move(img), tip);
            }
            const double quantity = jsonNumOr(slot, "quantity", 1);
            if (quantity > 1)
                piece.icon += alchemyLabel(x + 2, y + 1, 44, 14, 11, "#ffffff", fmtNumber(quantity), "right", true, false,
                                    " font-effect: shadow(0 1dp #000000);");
            rowPieces.push_back(std::move(piece));
        }
    }
}

std::string Alchemy::buildView() {
    // Must come first, because the loop over rowPieces and the test of currentFilled below rely on
    // up-to-date rows.
    if (rowsStale) buildRows();
    const json& run = alchemyObjectAt(data, "run");
    const bool runActive = jsonNumOr(run, "active", 0) != 0;
    const int currentRow = runActive ? std::clamp(intOf(run, "nextRound", 1), 1, kRows) : 1;
    const double currency = jsonNumOr(data, "currencyCount", 0);
    std::string currencyLabel = jsonStr(data, "currencyName");
    if (currencyLabel.empty()) currencyLabel = "Orvel Alchemy";
    const json& pending = alchemyObjectAt(run, "pending");
    const bool hasPending = alchemyHolds(run, "pending") && run["pending"].is_object();
    const int pendingRound = hasPending ? intOf(pending, "roundIndex", 0) : 0;
    const double pendingTemplate = hasPending ? jsonNumOr(pending, "templateId", 0) : 0;
    const bool held = runActive && hasPending && pendingTemplate > 0;
    bool heldDrawn = false;
    const double clock = now();

    std::string out;
    out.reserve(24576);
    out += alchemyLabel(0, 22, 660, 26, 18, "#ffd25a", "Alquimia", "center", true, false,
                 " font-effect: shadow(0 1dp #000000);");
    for (const RowPiece& piece : rowPieces) {
        out += piece.frame;
        // The held item is found by round and template, and heldDrawn limits the mark to the first
        // match when the row holds the same item more than once.
        if (piece.row > 0 && piece.row == pendingRound && pendingTemplate > 0 && piece.templateId == pendingTemplate &&
            !heldDrawn) {
            heldDrawn = true;
            out += "<div class=\"held\" style=\"" + boxStyle(piece.x - 4, piece.y - 4, 56, 56, 1.0f) + " opacity:" +
                   fmtFloat2(static_cast<float>(std::sin(clock * 5.0) * 0.35 + 0.65)) + ";\"></div>";
        }
        out += piece.icon;
    }
    if (running && round >= 1 && round <= kRows) {
        const float yr = static_cast<float>(round - 1) * 54.0f + 70.0f;
        out += "<div class=\"spdim\" style=\"" + boxStyle(132, yr - 2, 486, 52, 1.0f) + "\"></div>";
        const auto list = slotsOfRound(round);
        const int n = std::max<int>(1, static_cast<int>(list.size()));
        const long long p = clampToInt<long long>(std::floor(spinPosition()));
        // Turns the growing position into a list index: with nine slots, position 40 gives 4 and
        // the trailing highlight is at 3. Adding n before the second remainder also lets the trail
        // step back from 0 to 8.
        const int cur = static_cast<int>(((p % n) + n) % n);
        const int prev = (cur - 1 + n) % n;
        if (spinStart >= 0 && clock - spinStart >= kSpinSeconds) {
            const float blink = static_cast<float>(std::fabs(std::sin(clock * 9.0)) * 0.4 + 0.6);
            out += slotHighlight(list, targetSlot < 0 ? cur : targetSlot, lost ? "spx" : "spl", blink);
        } else {
            out += slotHighlight(list, prev, "spt", 0.35f);
            out += slotHighlight(list, cur, "spl", 1.0f);
        }
    }
    if (held)
        out += alchemyLabel(40, 342, 580, 18, 11, "#ffd25a",
                     "Guardado: x" + numberText(pending, "quantity", 1) + " " + jsonStr(pending, "itemName") +
                         " (RODADA " + numberText(pending, "roundIndex", 1) + ")",
                     "center", true);
    else
        out += alchemyLabel(40, 342, 580, 18, 11, "#cfe6ff", currencyLabel + ": " + fmtNumber(currency) + " disponivel(is)",
                     "center", true);
    // Currency is asked for only when a new run is started; an active run can be continued with
    // none left.
    const bool disabled = running || currentFilled <= 0 || (!runActive && currency <= 0);
    out += "<div class=\"bt" + std::string(disabled ? " off" : "") + "\" style=\"" +
           boxStyle(172, 364, 150, 40, 1.0f) + "\"></div>";
    out += alchemyLabel(172, 364, 150, 40, 15, disabled ? "#e8ecf0" : "#3a1600",
                 runActive ? "CONTINUAR R" + std::to_string(currentRow) : std::string("JOGAR"), "center", true);
    // The click area is left out when the button is disabled, since the "off" class changes only
    // its look. The id carries the round that action will play.
    if (!disabled) out += hitButton(172, 364, 150, 40, "play", std::to_string(currentRow), 1.0f);
    out += "<div class=\"bt " + std::string(held ? "stop" : "off") + "\" style=\"" +
           boxStyle(338, 364, 150, 40, 1.0f) + "\"></div>";
    out += alchemyLabel(338, 364, 150, 40, 15, "#ffffff", "PEGAR", "center", true);
    if (held && !running) out += hitButton(338, 364, 150, 40, "stop", "", 1.0f);
    out += "<div class=\"xb\" style=\"" + boxStyle(604, 20, 28, 28, 1.0f) + "\">X</div>";
    out += hitButton(600, 16, 36, 36, "close", "", 1.0f);
    out += "<div id=\"pb\" style=\"" + boxStyle(56, 70, 548, 92, 1.0f) + " display:none;\"><img src=\"web/alch-prize.png\" style=\"" +
           boxStyle(0, 0, 548, 92, 1.0f) + "\"/>";
    out += alchemyLabel(36, 18, 476, 56, 18, "#ff9f22", bannerText, "center", true, true,
                 " padding-top:16dp; font-effect: shadow(0 1dp #000000);");
    out += "</div>";
    return out;
}

void Alchemy::render() {
    if (running) {
        // Forces a redraw on every frame of a run, as the highlight's place is written into the
        // markup.
        dirty = true;
        const double clock = now();
        if (spinStart < 0 && clock - playTime > kWaitLimit) {
            running = false;
            loadPanelData();
        } else if (runEnd > 0 && clock >= runEnd) {
            // Runs before the view is built, so this same frame already shows the new panel data
            // without the highlight.
            finishRun();
        }
    }
    if (!dirty) {
        animateBanner();
        return;
    }
    dirty = false;
    setRmlById(document, "dyn", buildView());
    // The rebuilt markup contains the banner hidden, so its opacity, place and display have to be
    // set again after each rebuild.
    animateBanner();
}

void Alchemy::animateBanner() {
    Rml::Element* banner = document ? document->GetElementById("pb") : nullptr;
    if (!banner) return;
    const double d = now() - bannerTime;
    // Fades in over 0.16 s, stays full until 5.2 s and fades out by 5.36 s. The top edge follows
    // the same value: 0.08 s after the start a is 0.5 and the banner stands at 65 dp, on its way
    // from 60 to 70.
    const double a = d < 0.16 ? d / 0.16 : d <= 5.2 ? 1.0 : std::max(0.0, 1.0 - (d - 5.2) / 0.16);
    banner->SetProperty("opacity", fmtFloat2(static_cast<float>(a)));
    banner->SetProperty("top", fmtFloat2(static_cast<float>(70.0 - (1.0 - a) * 10.0)) + "dp");
    banner->SetProperty("display", d < 5.4 ? "block" : "none");
}

}  // namespace qz
