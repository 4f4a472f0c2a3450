// The casino window's automation hooks: a script of window commands
// (QZ_CASINO_DO) with made-up replies for runs without the service, and a
// series of screenshots while the window shows (QZ_CASINO_SHOTS).
#include "harness/Harness.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "game/Game.h"
#include "market/MarketState.h"
#include "market/casino/CasinoState.h"
#include "market/casino/CasinoView.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The time the game needs to settle before a script command runs.
constexpr double kCasinoScriptStart = 8.0;
// The least game seconds between two script commands.
constexpr double kCasinoScriptGap = 1.5;
// Ends the series at c89, so the number in the file name keeps two digits.
constexpr int kCasinoMaxShots = 90;

// Makes up the slot's information: seven ordinary symbols s1 to s7, the wild W, two big wins, and
// the balance and bets of the chosen currency. Only the silver table carries a "currency" key.
json casinoFakeInfo(bool silver) {
    static const char* kNames[7] = {"Raposa de Fogo", "Coruja Lunar", "Dragão Jade", "Fênix Rubra",
                                    "Lobo Prateado", "Serpente Azul", "Tigre Dourado"};
    static const double kPays[7] = {5, 8, 10, 15, 20, 30, 50};
    json symbols = json::array();
    for (int i = 0; i < 7; ++i)
        symbols.push_back({{"key", "s" + std::to_string(i + 1)},
                           {"name", kNames[i]},
                           {"iconUrl", "web/casino-pet" + std::to_string(i + 1) + ".png"},
                           {"pay3", kPays[i]}});
    symbols.push_back({{"key", "W"}, {"name", "Curinga"}, {"wild", 1}, {"pay3", 100}});
    json info = {{"symbols", symbols},
                 {"bigWins", json::array({{{"name", "Aurora"}, {"payout", silver ? 2500000 : 25000}, {"mult", 25}},
                                          {{"name", "Bento"}, {"payout", silver ? 1000000 : 10000}, {"mult", 10}}})}};
    if (silver) {
        info["currency"] = "silver";
        // The balance goes under "gold" for silver too, the key casinoFakeSpin reads it from.
        info["gold"] = 5000000;
        info["bets"] = json::array({10000, 50000, 100000, 500000});
    } else {
        info["gold"] = 250000;
        info["bets"] = json::array({100, 500, 1000, 5000, 10000});
    }
    return info;
}

// A spin reply for `kind` ("fakesmall", "fakebig", other "fake...") from
// three symbol keys; null when the symbol table has fewer than three.
json casinoFakeSpin(const CasinoState& st, const std::string& kind) {
    std::vector<std::string> keys;
    const json& symbols = jsonMember(st.info, "symbols");
    if (symbols.is_array())
        for (const json& s : symbols) {
            // Takes the first three keys that are neither empty nor the wild; from
            // casinoFakeInfo's table these are s1, s2 and s3.
            const std::string key = jsonText(s, "key");
            if (!key.empty() && key != "W" && keys.size() < 3) keys.push_back(key);
        }
    if (keys.size() < 3) return json();
    const std::string a = keys[0], b = keys[1], c = keys[2];
    // With no bet chosen, the spin counts as one of 100.
    const double bet = st.bet > 0 ? st.bet : 100;
    const double balance = jsonNumberOr(st.info, "gold", 0.0);
    json r = {{"ok", true}};
    double mult;
    if (kind == "fakesmall") {
        mult = 4;
        r["tier"] = "small";
        // The cells of a line are indices into this array: 3, 4, 5 hold a, a, a, and so do 0, 4,
        // 8.
        r["grid"] = {a, b, c, a, a, a, c, b, a};
        r["lines"] = json::array({{{"cells", {3, 4, 5}}}, {{"cells", {0, 4, 8}}}});
    } else if (kind == "fakebig") {
        mult = 25;
        r["tier"] = "mega";
        r["grid"] = {b, c, b, a, a, a, c, b, c};
        r["lines"] = json::array({{{"cells", {3, 4, 5}}}});
    } else {
        mult = 10;
        r["tier"] = "big";
        r["grid"] = {a, "W", b, a, a, "W", c, a, b};
        r["lines"] = json::array({{{"cells", {3, 4, 5}}}, {{"cells", {0, 4, 8}}}, {{"cells", {6, 4, 2}}}});
        // The last of the three frames equals the grid above, so the sequence ends on the result.
        r["feature"] = {{"symbol", a},
                        {"mult", 10},
                        {"frames", json::array({json({b, c, a, a, b, c, c, b, a}), json({a, "W", b, a, a, c, c, a, b}),
                                                json({a, "W", b, a, a, "W", c, a, b})})}};
    }
    r["mult"] = mult;
    r["payout"] = bet * mult;
    // The bet is taken and the win added: a balance of 250000 with a bet of 100 and a multiplier
    // of 25 ends at 252400.
    r["gold"] = balance - bet + bet * mult;
    return r;
}

// Handles three forms of command: open and openp open the window for gold or silver, names
// starting with "fake" feed in a made-up spin, and the rest goes to casinoAction.
void casinoRunCommand(Game& game, const std::string& command, bool offline) {
    MarketState& m = *game.marketState;
    if (command == "open" || command == "openp") {
        const bool silver = command == "openp";
        game.openCasino(silver);
        // Offline no service answers the window, so the made-up information is handed in as if it
        // were the reply.
        if (offline && m.casinoState) game.casinoRpcResult("casinoSlotInfo", true, casinoFakeInfo(silver));
        return;
    }
    if (command.rfind("fake", 0) == 0) {
        CasinoState* st = m.casinoState.get();
        // A fake spin needs the casino's state; without it the command is dropped with no log line
        // of its own.
        if (!st) return;
        const json reply = casinoFakeSpin(*st, command);
        if (reply.is_null()) {
            SDL_Log("CASSINO %s ignorado: a tabela de simbolos tem menos de tres simbolos", command.c_str());
            return;
        }
        // Marks a spin as under way first, so that the reply handed in below meets a window that
        // awaits one.
        st->busy = true;
        st->awaitingSpin = true;
        st->message = "Girando...";
        st->countUp = false;
        st->dirty = true;
        game.casinoRpcResult("casinoSlotSpin", true, reply);
        return;
    }
    const std::size_t colon = command.find(':');
    // Only the first colon splits: "x:5:6" gives the action x with the argument 5:6. Without a
    // colon the argument is empty.
    game.casinoAction(command.substr(0, colon), colon == std::string::npos ? std::string() : command.substr(colon + 1));
}

}  // namespace

void casinoViewHooks(Game& game, bool offline) {
    // Copied from the switch on the first call and then eaten from the front, so a script runs
    // once per process.
    static std::string script = [] {
        const char* s = testHooks().casinoDo.get();
        return std::string(s ? s : "");
    }();
    static double nextAt = 0.0;
    if (script.empty() || game.gameTime <= kCasinoScriptStart || game.gameTime < nextAt) return;
    // Away from the map an online run keeps its script untouched until the map shows.
    if (game.screenState != kScreenMap && !offline) return;
    const std::size_t semi = script.find(';');
    // Without a semicolon the whole rest is the last command. "open;fakebig" runs open, then
    // fakebig at least 1.5 game seconds later.
    const std::string command = script.substr(0, semi);
    script = semi == std::string::npos ? std::string() : script.substr(semi + 1);
    nextAt = game.gameTime + kCasinoScriptGap;
    SDL_Log("CASSINO comando %s", command.c_str());
    casinoRunCommand(game, command, offline);
}

// Asks for one numbered screenshot per period while it is being called. Count and clock are
// static, so the numbering runs on for the whole process.
void casinoViewShots(Game& game) {
    const char* dir = testHooks().casinoShots.get();
    static double period = -1.0;
    static double nextAt = 0.0;
    static int taken = 0;
    if (!dir || !*dir || taken >= kCasinoMaxShots || !game.renderer) return;
    // The negative start marks a period not read yet. Milliseconds become seconds, so 250 gives
    // 0.25; a missing, zero, negative or non-numeric value gives 0.15.
    if (period < 0.0) {
        const char* ms = testHooks().casinoShotsMs.get();
        const double v = ms && *ms ? std::atof(ms) / 1000.0 : 0.15;
        period = v > 0.0 ? v : 0.15;
    }
    if (game.gameTime < nextAt) return;
    char name[16];
    std::snprintf(name, sizeof name, "/c%02d.bmp", taken);
    game.renderer->requestScreenshot(std::string(dir) + name);
    ++taken;
    nextAt = game.gameTime + period;
}

}  // namespace qz
