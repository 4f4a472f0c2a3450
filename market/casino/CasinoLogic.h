#pragma once
// Casino logic shared with the casino view: the celebration of a win, the
// volume of the casino's own sounds and the stake rules.
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;
struct CasinoFx;
struct CasinoSynth;

// Sets up the celebration of a result (now: the game clock; lines: paying
// lines; feature: the bonus feature ran).
void casinoStartFx(CasinoFx& fx, CasinoSynth& synth, std::mt19937& rng, double now, double mult,
                   const std::string& tier, int lines, bool feature, bool celebrate);

// The gain of every casino sound: the effects volume while effects are on
// and the casino is not muted, else 0.
float casinoVolume(const Game& game);

// The allowed stakes of an info reply: its "bets" entries that are numbers
// above 0, truncated to int, in reply order.
std::vector<int> casinoStakeList(const nlohmann::json& info);

// The stake a step of `step` list positions moves to from `bet`; a stake not
// in the list moves to the last entry, an empty list keeps the stake.
int casinoSteppedStake(const std::vector<int>& stakes, int bet, long long step);

}  // namespace qz
