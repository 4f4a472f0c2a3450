// Washing the magic weapon's random attributes: activating empty slots,
// locking, single and ten-fold washes, saving or refusing the result, and
// what the service's answers change.
#include "character/CharacterState.h"
#include "game/Game.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <SDL.h>

#include "app/ui/Ui.h"
#include "character/WeaponViews.h"
#include "character/EquipmentLookups.h"
#include "character/JsonLookups.h"
#include "character/LayoutMarkup.h"
#include "util/Json.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {

namespace {

// Turns clicks on the washing view into confirmations and service calls, and folds the answers
// back into WeaponState. lavAction takes the window's clicks, sets mwMode to 2 and passes them on
// through mwForward; washAction toggles locks and payment or sends the request; washRpcResult
// stores what came back. Answers redraw the view only while mwMode is 2. A single wash waits as an
// object in mwPending and a ten-fold one as an array in mwBatch, and null in either means that
// nothing waits.
constexpr int kRefineStoneTemplate = 3740;

// Gold asked before a wash paid with gold, by free slots (1..3); fixed by the service.
constexpr int kWashGold[3] = {25, 20, 15};

bool washRefused(const nlohmann::json& result) {
    // Only an explicit boolean false counts as a refusal; an answer without "flag", or with a flag
    // of another type, is taken as accepted.
    const nlohmann::json* flag = jsonFind(result, "flag");
    return flag && flag->is_boolean() && !jsonAsBool(*flag);
}

bool lavVisible(const WeaponState& w) { return w.lavDoc && w.lavDoc->IsVisible(); }

int slotIndex(const std::string& id) {
    const std::int64_t n = jsonAsInt64(nlohmann::json(id), 0, kJsonIntegerText);
    // The clamp keeps the result a valid index into the three-element lock array: "7" gives 2 and
    // "-1" gives 0.
    return static_cast<int>(std::clamp<std::int64_t>(n, 0, 2));
}

}  // namespace

double jsonNumberParsed(const nlohmann::json& value, const char* key, double fallback) {
    const nlohmann::json* m = jsonFind(value, key);
    if (!m) return fallback;
    if (m->is_number()) return jsonAsDouble(*m, fallback);
    if (!m->is_string()) return fallback;
    const std::string held = jsonAsString(*m);
    const char* text = held.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a leftover ERANGE
    // would reject a good number.
    errno = 0;
    const double v = std::strtod(text, &end);  // skips leading blanks, ignores what follows the number
    // "12abc" yields 12, while "abc" leaves end at the start and takes the fallback, as do
    // overflowing numbers, "inf" and "nan".
    if (end == text || errno == ERANGE || !std::isfinite(v)) return fallback;
    return v;
}

int lavFreeSlots(const Game& game) {
    const WeaponState& w = game.characterState->weapon;
    int n = 0;
    // An empty slot is null rather than an object, so it is not counted whether locked or not.
    for (std::size_t i = 0; i < 3; ++i)
        if (w.mwSlots[i].is_object() && !w.mwLocks[i]) ++n;
    return n;
}

int lavStoneCost(const Game& game, int n) {
    if (n <= 0) return 0;
    // The default falls as more slots are free: 5 stones for one, 4 for two, 3 for three or more.
    return game.lavConfigInt("costStone", n, 6 - std::min(n, 3));
}

int lavGoldCost(const Game& game, int n) {
    if (n <= 0) return 0;
    // The defaults here are 25, 20 and 15 gold for one, two and three free slots.
    return game.lavConfigInt("costGold", n, 30 - 5 * std::min(n, 3));
}

int Game::lavConfigInt(const std::string& name, int freeSlots, int fallback) const {
    const nlohmann::json& table = jsonMember(characterState->weapon.mwInfo, name);
    if (!table.is_object()) return fallback;
    // The cost tables are keyed by the free-slot count written as text, so two free slots read the
    // member "2".
    const double v = jsonNumberParsed(table, std::to_string(freeSlots).c_str(), static_cast<double>(fallback));
    return jsonAsInt(nlohmann::json(v), fallback);
}

int Game::refineStoneCount() const {
    const nlohmann::json& items = jsonMember(inventory, "items");
    // Both shapes work below, because iterating a JSON object visits its values.
    if (!items.is_array() && !items.is_object()) return 0;
    long long total = 0;
    for (const nlohmann::json& item : items) {
        if (!item.is_object()) continue;
        double templateId = jsonNumOr(item, "templateId", 0.0);
        // The second spelling is tried when the first is missing or zero.
        if (templateId == 0.0) templateId = jsonNumOr(item, "template_id", 0.0);
        if (templateId != kRefineStoneTemplate) continue;
        // Starting at 1 makes a record without any count stand for one stone. The largest of the
        // four spellings wins, so stackNum 0 with count 12 gives 12.
        double count = 1.0;
        for (const char* key : {"stackNum", "stack_num", "num", "count"})
            count = std::max(count, jsonNumOr(item, key, 0.0));
        // Both terms stay far below the 64-bit range, so the sum cannot overflow.
        const long long stack = std::min<long long>(jsonAsInt64(nlohmann::json(count), 1), 1LL << 40);
        total = std::min<long long>(total + stack, 1LL << 40);
    }
    // The total may reach 2^40, so it is cut to 2^30 before narrowing to int.
    return static_cast<int>(std::min<long long>(total, 1 << 30));
}

void Game::lavAction(const std::string& act, const std::string& id) {
    CharacterState& cs = *characterState;
    WeaponState& w = cs.weapon;
    if (act == "none") return;
    if (act == "close") {
        // Closing answers a waiting wash with -1 before forgetting it. The choice is recorded too,
        // so that the service's reply is not taken for a save.
        if (w.mwPending.is_object()) {
            w.mwSureChoice = -1;
            sendRpc("onSureSuccinctMW", json::array({nullptr, -1}));
            w.mwPending = nullptr;
        }
        if (w.mwBatch.is_array()) {
            sendRpc("pickSuccinctMW", json::array({nullptr, -1}));
            w.mwBatch = nullptr;
        }
        if (w.lavDoc && ui) ui->hideDocument(w.lavDoc);
        // With the mode at 0, answers still on their way no longer redraw the washing view.
        cs.mwMode = 0;
        w.mwForward = nullptr;
        return;
    }
    if (!w.mwForward) return;
    // The mode must be set before forwarding, since washRpcResult ignores showMWInfo answers in
    // other modes.
    cs.mwMode = 2;
    const auto forward = w.mwForward;  // the handler may replace it
    forward(act, id);
}

void Game::mwWashSend(const std::string& method, std::int64_t instanceId, const json& locks, bool payGold) {
    // A confirmation may be accepted after the window was hidden; the wash is still sent, but the
    // mode is left alone.
    if (lavVisible(characterState->weapon)) characterState->mwMode = 2;
    sendRpc(method.c_str(), json::array({nullptr, instanceId, locks, payGold}));
}

void washAction(Game& game, const std::string& act, const std::string& id) {
    CharacterState& cs = *game.characterState;
    WeaponState& w = cs.weapon;
    const bool pending = w.mwPending.is_object();
    if (act == "lock") {
        const std::size_t slot = static_cast<std::size_t>(slotIndex(id));
        w.mwLocks[slot] = !w.mwLocks[slot];
        if (!pending) game.mwRender();
    } else if (act == "gold") {
        w.mwPayGold = !w.mwPayGold;
        if (!pending) game.mwRender();
    } else if (act == "activate") {
        // The id is copied now, so the confirmed activation goes to the weapon chosen at the click
        // even if the state changes meanwhile.
        const std::int64_t instanceId = w.mwInstanceId;
        const std::int64_t slot = jsonAsInt64(nlohmann::json(id), 0, kJsonIntegerText);
        game.goldSpendConfirm(w.mwActivateGold, [&game, instanceId, slot] {
            if (lavVisible(game.characterState->weapon)) game.characterState->mwMode = 2;
            game.sendRpc("activateMWPro", nlohmann::json::array({nullptr, instanceId, slot}));
        });
    } else if (act == "reroll" || act == "batch") {
        const int n = lavFreeSlots(game);
        const std::string method = act == "reroll" ? "succinctMW" : "succinctMWBatch";
        // Locks, weapon and payment are captured together, so what is sent after the confirmation
        // matches what was asked for.
        const nlohmann::json locks = nlohmann::json::array({w.mwLocks[0], w.mwLocks[1], w.mwLocks[2]});
        const std::int64_t instanceId = w.mwInstanceId;
        const bool payGold = w.mwPayGold;
        auto send = [&game, method, instanceId, locks, payGold] { game.mwWashSend(method, instanceId, locks, payGold); };
        if (payGold && n > 0) {
            // The n > 0 test above keeps the index within 0..2. Two free slots cost 20 gold, or
            // 200 for a ten-fold wash.
            const int gold = kWashGold[std::min(n, 3) - 1] * (act == "batch" ? 10 : 1);
            game.goldSpendConfirm(gold, send);
        } else {
            send();
        }
    } else if (act == "pick") {
        // The options stay in mwBatch until the answer arrives, whereas a discard clears them at
        // once.
        game.sendRpc("pickSuccinctMW", nlohmann::json::array({nullptr, jsonAsInt64(nlohmann::json(id), 0, kJsonIntegerText)}));
    } else if (act == "batch-discard") {
        game.sendRpc("pickSuccinctMW", nlohmann::json::array({nullptr, -1}));
        w.mwBatch = nullptr;
        game.mwRender();
    } else if (act == "save") {
        if (pending) {
            // The choice is set before sending, because the onSureSuccinctMW branch relies on it
            // to tell a save from a discard. mwPending is kept until that answer.
            w.mwSureChoice = 1;
            game.sendRpc("onSureSuccinctMW", nlohmann::json::array({nullptr, 1}));
        } else {
            game.showToast("Lave primeiro: nao ha refino para salvar.");
        }
    } else if (act == "discard") {
        w.mwSureChoice = -1;
        game.sendRpc("onSureSuccinctMW", nlohmann::json::array({nullptr, -1}));
        w.mwPending = nullptr;
        game.mwRender();
    }
}

bool washRpcResult(Game& game, const std::string& method, const nlohmann::json& result) {
    CharacterState& cs = *game.characterState;
    WeaponState& w = cs.weapon;
    const std::string message = jsonString(result, "message");
    auto toast = [&](const char* fallback) { game.showToast(message.empty() ? fallback : message); };
    // Shared end of every change that took effect: asks for the weapon's info again, because
    // mwSlots is filled only from showMWInfo, and schedules an equipment refresh 0.2 seconds
    // ahead.
    auto applied = [&] {
        if (cs.mwMode == 2) game.sendRpc("showMWInfo", nlohmann::json::array({nullptr, w.mwInstanceId}));
        cs.equipRefreshAt = game.gameTime + 0.2;
        cs.charDirty = true;
    };
    if (method == "showMWInfo") {
        if (cs.mwMode != 2 || !result.is_object()) {
            if (!result.is_object()) SDL_Log("[arma] resposta invalida de showMWInfo");
            return true;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            const nlohmann::json& attr = jsonMember(result, "succ" + std::to_string(i));
            // A missing attribute is stored as null, which lavFreeSlots treats as an empty slot.
            w.mwSlots[i] = attr.is_object() ? attr : nlohmann::json();
        }
        // Ranges and the activation price keep their earlier values when the answer omits them.
        if (const nlohmann::json& ranges = jsonMember(result, "ranges"); ranges.is_object()) w.mwRanges = ranges;
        if (const nlohmann::json* gold = jsonFind(result, "activateGold"); gold && !gold->is_null())
            w.mwActivateGold = jsonAsInt(nlohmann::json(jsonNumOr(result, "activateGold", 20.0)), 20);
        // The whole answer is kept because lavConfigInt reads the cost tables from it; it must be
        // in place before the redraw.
        w.mwInfo = result;
        game.mwRender();
    } else if (method == "activateMWPro") {
        if (washRefused(result)) {
            toast("Falha ao ativar.");
            return false;
        }
        if (result.is_object() && jsonNumOr(result, "starUp", 0.0) != 0.0) toast("Atributo laranja! +1 estrela.");
        w.mwPending = nullptr;
        applied();
    } else if (method == "succinctMW") {
        if (washRefused(result)) {
            toast("Falha ao lavar.");
            return false;
        }
        const nlohmann::json& fresh = jsonMember(result, "newPro");
        // Maps newPro's "succ0".."succ2" to the keys "0".."2". The result is an object even when
        // all three entries are null, and being an object is what marks a wash as waiting.
        nlohmann::json pendingResult = nlohmann::json::object();
        for (int i = 0; i < 3; ++i) {
            const nlohmann::json& attr = jsonMember(fresh, "succ" + std::to_string(i));
            pendingResult[std::to_string(i)] = attr.is_object() ? attr : nlohmann::json();
        }
        w.mwPending = std::move(pendingResult);
        if (cs.mwMode == 2) game.mwRender();
    } else if (method == "succinctMWBatch") {
        if (washRefused(result)) {
            toast("Falha na lavagem em lote.");
            return false;
        }
        const nlohmann::json& options = jsonMember(result, "options");
        if (!options.is_array()) SDL_Log("[arma] lavagem em lote sem opcoes");
        // Without options the batch becomes an empty array, not null, so it still counts as
        // waiting and closing the window still answers it with -1.
        w.mwBatch = options.is_array() ? options : nlohmann::json::array();
        if (cs.mwMode == 2) game.mwRender();
    } else if (method == "pickSuccinctMW") {
        w.mwBatch = nullptr;
        if (!washRefused(result) && result.is_object() && jsonNumOr(result, "saved", 0.0) != 0.0) {
            toast("Opção aplicada.");
            applied();
        } else if (cs.mwMode == 2) {
            game.mwRender();
        }
    } else if (method == "onSureSuccinctMW") {
        if (w.mwSureChoice == 1) {
            w.mwPending = nullptr;
            game.showToast("Refino aplicado ao acessorio.");
            applied();
        }
        // Resetting the choice keeps a repeated answer from being applied a second time.
        w.mwSureChoice = 0;
    }
    return true;
}

}  // namespace qz
