// The casino slot machine's talk with the game service and its window
// actions: opening a room, the stake, the switches, starting a spin and
// turning the service's replies into balance changes and a queue of
// presentation steps. The service decides every outcome; the client only
// animates it.
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "market/MarketState.h"
#include "market/casino/CasinoLogic.h"
#include "market/casino/CasinoState.h"
#include "market/casino/CasinoSteps.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

bool casinoSilverAssets = false;

namespace {

using json = nlohmann::json;

// A silver room puts its currency in every request; the gold room sends the
// service's default.
json casinoInfoArgs(bool silver) {
    return silver ? json::array({nullptr, {{"currency", "silver"}}}) : json::array({nullptr});
}

json casinoSpinArgs(bool silver, int bet) {
    json options = {{"bet", bet}};
    if (silver) options["currency"] = "silver";
    return json::array({nullptr, options});
}

// The leading decimal integer of a data-id, with an optional sign; 0 when it
// has none. Saturates instead of overflowing.
long long casinoStepOfId(const std::string& id) {
    std::size_t i = 0;
    bool negative = false;
    if (i < id.size() && (id[i] == '+' || id[i] == '-')) negative = id[i++] == '-';
    long long value = 0;
    constexpr long long kCasinoStepLimit = std::numeric_limits<int>::max();
    for (; i < id.size() && id[i] >= '0' && id[i] <= '9'; ++i) value = std::min(value * 10 + (id[i] - '0'), kCasinoStepLimit);
    return negative ? -value : value;
}

// The reply's payload: {"_result": x} gives x, and an array whose first
// element is an object gives that object.
json casinoUnwrap(const json& result) {
    json data = result;
    if (data.is_object()) {
        if (const json* inner = jsonFind(data, "_result")) data = *inner;
    }
    if (data.is_array() && !data.empty() && data.front().is_object()) data = json(data.front());
    return data;
}

// The reply's grid as symbol keys: strings as they are, numbers truncated
// toward zero in decimal. Anything else is not a grid the reels can show.
bool casinoReadGrid(const json& data, std::vector<std::string>& grid) {
    const json* g = jsonFind(data, "grid");
    if (!g || !g->is_array() || g->size() != 9) return false;
    std::vector<std::string> out;
    for (const json& cell : *g) {
        if (cell.is_string()) out.push_back(jsonAsString(cell));
        else if (cell.is_number()) out.push_back(std::to_string(jsonAsInt64(cell, 0, kJsonNumbersOnly)));
        else return false;
    }
    grid = std::move(out);
    return true;
}

}  // namespace

float casinoVolume(const Game& game) {
    const CasinoState* cs = game.marketState ? game.marketState->casinoState.get() : nullptr;
    if (!game.sfxOn || !cs || cs->muted) return 0.0f;
    return static_cast<float>(game.sfxVolume) / 100.0f;
}

std::vector<int> casinoStakeList(const json& info) {
    std::vector<int> out;
    const json* bets = jsonFind(info, "bets");
    if (!bets || !bets->is_array()) return out;
    for (const json& b : *bets)
        if (b.is_number() && jsonAsDouble(b, 0.0, kJsonNumbersOnly) > 0.0) {
            const int stake = jsonAsInt(b, 0, kJsonNumbersOnly);
            if (stake > 0) out.push_back(stake);
        }
    return out;
}

int casinoSteppedStake(const std::vector<int>& stakes, int bet, long long step) {
    if (stakes.empty()) return bet;
    const auto at = std::find(stakes.begin(), stakes.end(), bet);
    const long long p = static_cast<long long>(at - stakes.begin());
    const long long last = static_cast<long long>(stakes.size()) - 1;
    const long long n = std::clamp(p + step, 0LL, last);
    return stakes[static_cast<std::size_t>(n)];
}

void Game::openCasino(bool silverRoom) {
    std::shared_ptr<CasinoState>& slot = marketState->casinoState;
    if (slot && slot->silver != silverRoom) {
        // The other room waits until the running spin is over.
        if (slot->busy) return;
        slot.reset();
    }
    if (!slot) {
        slot = std::make_shared<CasinoState>();
        slot->silver = silverRoom;
        if (silverRoom) slot->bet = 10000;
    }
    casinoSilverAssets = silverRoom;
    Rml::ElementDocument*& doc = marketState->casinoDoc;
    if (!doc && ui) {
        doc = ui->loadDocument("casino.rml");
        if (doc)
            bindActions(doc, "", [this](const std::string& act, const std::string& id) { casinoAction(act, id); });
    }
    if (!doc) return;
    if (Rml::Element* win = doc->GetElementById("win")) win->SetClass("prata", silverRoom);
    if (Rml::Element* tiger = doc->GetElementById("tiger"))
        tiger->SetAttribute("src", silverRoom ? "web/prata/tigre/0.png" : "web/speed.png");
    CasinoState& cs = *slot;
    cs.open = true;
    cs.showPays = false;
    cs.dirty = true;
    cs.tigerFrame = -1;
    if (net) net->rpc("casinoSlotInfo", casinoInfoArgs(silverRoom));
}

void Game::casinoAction(const std::string& act, const std::string& id) {
    CasinoState* cs = marketState->casinoState.get();
    if (!cs) return;
    cs->dirty = true;
    if (act == "close") {
        cs->open = false;
        cs->autoSpins = 0;
        cs->steps.clear();
        // A pending reply still has to come back before the machine is free.
        cs->busy = cs->awaitingSpin;
        for (CasinoReel& reel : cs->reels) reel.spinning = false;
    } else if (act == "pays") {
        cs->showPays = !cs->showPays;
    } else if (act == "mute") {
        cs->muted = !cs->muted;
    } else if (act == "turbo") {
        cs->turbo = !cs->turbo;
    } else if (act == "bw") {
        if (!cs->bigWinHold) return;
        cs->bigWinHold = false;
        cs->bigWinTier.clear();
        cs->fx.confettiTier.clear();
        cs->nextStepAt = gameTime;
    } else if (act == "bet") {
        if (cs->busy) return;
        cs->bet = casinoSteppedStake(casinoStakeList(cs->info), cs->bet, casinoStepOfId(id));
    } else if (act == "auto") {
        if (cs->autoSpins != 0) {
            cs->autoSpins = 0;
            return;
        }
        cs->autoSpins = 10;
        if (!cs->busy) casinoSpin();
    } else if (act == "spin") {
        if (!cs->busy) casinoSpin();
    }
}

void Game::casinoSpin() {
    CasinoState* cs = marketState->casinoState.get();
    if (!cs || cs->busy || !cs->open) return;
    const double balance = jsonNumberOr(cs->info, "gold", 0.0);
    if (balance < cs->bet) {
        cs->autoSpins = 0;
        // The refusal in the machine's own message bar, which holds it: a
        // notice over the screen would run past the machine's box.
        cs->message = cs->silver ? "Prata insuficiente" : "Ouro insuficiente";
        SDL_Log("CASSINO: aposta de %d acima do saldo de %.0f", cs->bet, balance);
        cs->countUp = false;
        cs->dirty = true;
        return;
    }
    cs->busy = true;
    cs->awaitingSpin = true;
    cs->spinStartedAt = gameTime;
    cs->winLines = json::array();
    cs->linesShownAt = -1.0;
    cs->hitCells.clear();
    cs->lockedCells.clear();
    cs->bigWinTier.clear();
    cs->bigWinHold = false;
    cs->featureBanner = false;
    cs->multBanner = false;
    cs->lineCycleAt = 0.0;
    cs->message = "Girando...";
    cs->countUp = false;
    CasinoFx& fx = cs->fx;
    fx.label.clear();
    fx.celebrate = false;
    fx.sparks.clear();
    fx.coins.clear();
    fx.glowAt = -10.0;
    fx.vinesAt = gameTime;
    fx.leverAt = gameTime;
    cs->synth.tone(220.0, 0.18, 'w', 0.05, 0.0, 2.2);
    cs->synth.noise(0.25, 0.05, 0.0);
    cs->synth.flush(casinoVolume(*this));
    // The stake leaves the balance at once; a failed spin gives it back.
    if (!cs->info.is_object()) cs->info = json::object();
    cs->info["gold"] = balance - cs->bet;
    cs->dirty = true;
    setRmlById(marketState->casinoDoc, "lines", "");
    casinoRedrawReels();
    if (net) net->rpc("casinoSlotSpin", casinoSpinArgs(cs->silver, cs->bet));
}

void Game::casinoRpcResult(const std::string& method, bool ok, const json& result) {
    if (method != "casinoSlotInfo" && method != "casinoSlotSpin") return;
    CasinoState* cs = marketState->casinoState.get();
    if (!cs) return;
    const json data = casinoUnwrap(result);
    cs->dirty = true;

    if (method == "casinoSlotInfo") {
        if (!ok || !data.is_object()) {
            SDL_Log("CASSINO: resposta de casinoSlotInfo ignorada (%s)", ok ? "sem objeto" : "falhou");
            return;
        }
        if (const json* currency = jsonFind(data, "currency"); currency && currency->is_string()) {
            // A reply for the room the player just left.
            if ((jsonAsString(*currency) == "silver") != cs->silver) return;
        }
        json info = data;
        if (cs->silver) {
            if (info.contains("symbols") && info["symbols"].is_array())
                for (json& symbol : info["symbols"])
                    if (symbol.is_object() && jsonText(symbol, "key") == "s7") {
                        symbol["name"] = "Tigre de Prata";
                        symbol["iconUrl"] = "web/prata/tigre-icone.png";
                        symbol["iconCode"] = "";
                    }
        }
        cs->info = std::move(info);
        const std::vector<int> stakes = casinoStakeList(cs->info);
        if (!stakes.empty() && std::find(stakes.begin(), stakes.end(), cs->bet) == stakes.end())
            cs->bet = stakes[std::min<std::size_t>(stakes.size() - 1, 2)];
        if (!cs->busy) casinoRedrawReels();
        return;
    }

    // "casinoSlotSpin". A reply that comes when no spin waits for one (the
    // watchdog already failed it, or it is a repeat) would refund the stake
    // twice or play a spin already given up.
    if (!cs->awaitingSpin) {
        SDL_Log("CASSINO: resposta de giro fora de hora ignorada");
        return;
    }
    cs->awaitingSpin = false;
    const json* okMember = jsonFind(data, "ok");
    const bool refused = okMember && okMember->is_boolean() && !jsonAsBool(*okMember);
    if (!ok || !data.is_object() || refused) {
        cs->info["gold"] = jsonNumberOr(cs->info, "gold", 0.0) + cs->bet;
        const std::string text = jsonText(data, "message");
        cs->message = text.empty() ? "Falha ao girar." : text;
        cs->autoSpins = 0;
        cs->busy = false;
        SDL_Log("CASSINO: giro falhou (%s)", cs->message.c_str());
        return;
    }
    const json* lines = jsonFind(data, "lines");
    const json* feature = jsonFind(data, "feature");
    const bool hasFeature = feature && feature->is_object();
    const double replyGold = jsonNumberOr(data, "gold", jsonNumberOr(cs->info, "gold", 0.0));
    if (testHooks().casinoDo.get()) {
        SDL_Log("CASSINO giro payout=%.0f mult=%.2f tier=%s linhas=%d feature=%d ouro=%.0f",
                jsonNumberOr(data, "payout", 0.0), jsonNumberOr(data, "mult", 0.0), jsonText(data, "tier").c_str(),
                lines && lines->is_array() ? static_cast<int>(lines->size()) : 0, hasFeature ? 1 : 0,
                jsonNumberOr(data, "gold", 0.0));
    }
    if (!cs->open) {
        // The window was closed while the reply was on its way: only the
        // balance changes.
        cs->info["gold"] = replyGold;
        cs->busy = false;
        return;
    }
    cs->lastResult = data;
    std::vector<std::string> grid = cs->grid;
    if (!casinoReadGrid(data, grid)) {
        if (jsonFind(data, "grid")) SDL_Log("CASSINO: grade do giro ilegivel; os rolos voltam a grade atual");
        grid = cs->grid;
    }
    queueCasinoSpinSteps(*this, data, grid, cs->turbo);
    cs->nextStepAt = gameTime;
}

}  // namespace qz
