#pragma once
// Casino logic shared with the casino view.
#include <random>
#include <string>

namespace qz {

struct CasinoFx;
struct CasinoSynth;

// Sets up the celebration of a result (now: the game clock; lines: paying
// lines; feature: the bonus feature ran).
void casinoStartFx(CasinoFx& fx, CasinoSynth& synth, std::mt19937& rng, double now, double mult,
                   const std::string& tier, int lines, bool feature, bool celebrate);

}  // namespace qz
