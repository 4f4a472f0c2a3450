// The star game's document, calls and actions: the document replaced whole
// by every accepted result or push, the selection, the pick and combo pushes
// that start the effect layer's animations, and the drag of the records list.
#include "panels/events/NaturePower.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "panels/events/NaturePowerRead.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// The records box in panel dp, where a press starts a drag of the list.
constexpr float kRecLeft = 32.966942f, kRecRight = 234.04626f;
// These edges are the box (16, 314, 252, 126) that buildView gives "rec", turned into dp: 35 +
// 0.7979339 * 314 is about 285.55. If that box moves, these four numbers must move with it, or
// presses will miss the list.
constexpr float kRecTop = 285.55124f, kRecBottom = 386.09091f;

}  // namespace

NaturePower::~NaturePower() = default;

// Without a game the time is 0, so the animations stand still.
double NaturePower::clock() const { return game ? game->gameTime : 0.0; }

void NaturePower::requestData() { sendRpc("getAstrologicData", json::array({nullptr})); }

// The last document is kept and stays on show until the answer replaces it; only the selection is
// cleared.
void NaturePower::opened() {
    selectedStar = 0;
    requestData();
}

std::string NaturePower::rulesText() {
    return "Acenda elementos na constelacao e Colete (+12 Ponto NP). "
           "Monte na ordem uma das 6 combinacoes ocultas do dia para ganhar o bonus — o 1o a completar leva x10! "
           "Atualizar re-sorteia os elementos acesos. "
           "\"Ver\" revela uma combinacao por ouro. "
           "Tudo reinicia 12:00.";
}

// The act and id strings are those buildView puts on its hit buttons. Selecting a star is local
// and needs just a rebuild; the calls leave the document alone, and it changes when an answer or a
// push arrives.
void NaturePower::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "node") {
        selectedStar = naturepower::idFromText(id);
        dirty = true;
    } else if (act == "peek") {
        sendRpc("lookFormula", json::array({nullptr, naturepower::idFromText(id)}));
    } else if (act == "refresh") {
        sendRpc("refreshStars", json::array({nullptr}));
    } else if (act == "collect") {
        // 0 means that no star is selected, so there is nothing to send.
        if (selectedStar != 0) sendRpc("pickStar", json::array({nullptr, selectedStar}));
    } else if (act == "rules") {
        say(rulesText());
    } else if (act == "fakecomb") {
        // Fills in a sample combo: a queue of 2, then three consumed elements in slots 2 to 4. The
        // id gives the age at which effectsMarkup freezes it, so "0.3" holds the picture at 0.3 s.
        // A negative age lifts the freeze.
        comboSlots = {1, 2, 3, 4, 5};
        comboQueueLen = 2;
        comboSize = 3;
        comboMult = 2;
        comboAward = 360;
        const double age = std::atof(id.c_str());
        fakeComboAge = std::isfinite(age) ? age : -1.0;
    }
}

// A failed document request keeps the old document. The other three calls ask for a new one
// whether they succeeded or not, so the panel ends up showing the service's own state.
void NaturePower::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "getAstrologicData") {
        if (ok) storeData(jsonAsObject(unwrapResult(result)));
        return;
    }
    if (method != "refreshStars" && method != "lookFormula" && method != "pickStar") return;
    if (method == "pickStar") {
        selectedStar = 0;
        dirty = true;
    }
    requestData();
}

void NaturePower::event(const std::string& name, const json& payload) {
    if (name != "onGetAstrologicData" && name != "onPickStar") return;
    // The arguments may come as an array, of which the last one is the value.
    const json value = jsonAsObject(payload.is_array() && !payload.empty() ? payload.back() : payload);
    if (name == "onGetAstrologicData") storeData(value);
    else pickResult(value);
}

void NaturePower::storeData(const json& doc) {
    // A document with only "flag" is let in because buildView shows its message when there are no
    // elements.
    if (!doc.is_object() || (!doc.contains("elements") && !doc.contains("flag"))) return;
    data = doc;
    dirty = true;
}

void NaturePower::pickResult(const json& payload) {
    const json r = jsonAsObject(payload.is_object() && payload.contains("result") ? payload["result"] : json());
    if (!jsonBoolStrict(r, "ok")) {
        const std::string message = jsonStr(payload, "message");
        if (!message.empty()) say(message);
        return;
    }
    const json completions = jsonArrayOrEmpty(r.contains("completions") ? r["completions"] : json());
    const std::vector<std::int32_t> queue =
        naturepower::idList(jsonArrayOrEmpty(r.contains("queue") ? r["queue"] : json()));
    // With no combination completed, the newest element pops in at the queue's last slot: slot 2
    // for three ids, slot 0 for an empty queue.
    if (completions.empty()) {
        pickSlot = std::max(static_cast<std::int32_t>(queue.size()) - 1, 0);
        pickTime = clock();
        say("+" + fmtNumber(naturepower::shown(r, "pickAward", 0.0)) + " Ponto NP");
        return;
    }
    // One pick may complete several combinations; the largest gives the size and multiplier shown.
    // On a tie the first stays, since the comparison is strict. The award comes from the whole
    // result.
    const json* best = &completions.front();
    for (const json& c : completions)
        if (naturepower::finite(c, "size", 0.0) > naturepower::finite(*best, "size", 0.0)) best = &c;
    // The strip shows what is left in the queue first, then the consumed elements, cut to the five
    // slots. comboQueueLen marks the border: effectsMarkup animates the slots from there on.
    comboSlots = queue;
    if (r.contains("consumedElements") && r["consumedElements"].is_array())
        for (std::int32_t id : naturepower::idList(r["consumedElements"])) comboSlots.push_back(id);
    if (comboSlots.size() > 5) comboSlots.resize(5);
    comboQueueLen = static_cast<std::int32_t>(std::min<std::size_t>(queue.size(), 1000000));
    comboStart = clock();
    comboAward = naturepower::shown(r, "award", 0.0);
    comboSize = naturepower::clampedInt(naturepower::finite(*best, "size", 0.0));
    comboMult = naturepower::shown(*best, "mult", 1.0);
}

void NaturePower::pointer(int phase, float x, float y) {
    if (phase == 0) {
        recordDrag.press(y, recordScroll, x >= kRecLeft && x <= kRecRight && y >= kRecTop && y <= kRecBottom);
        return;
    }
    // No upper limit is given here because the list's height is known only to buildView, which
    // clamps recordScroll during the rebuild.
    if (recordDrag.move(y, recordScroll, DragScroll::kNoLimit, kUnit)) dirty = true;
    // The last move is applied before the drag ends, so the final position counts.
    if (phase == 2) recordDrag.release();
}

}  // namespace qz
