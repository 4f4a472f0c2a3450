#pragma once
// The casino cabinet's decorative animations and win celebrations, drawn
// from the game clock and the timestamps of the celebration record.
#include <random>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct CasinoFx;

// Once per shown frame, from the casino view: builds the embers on the
// record's first call, then writes the idle and event animations for time t
// (game clock). busy: a spin is in progress. Missing elements are skipped.
void syncCasinoFx(Rml::ElementDocument* doc, CasinoFx& fx, std::mt19937& rng, double t, bool busy);

}  // namespace qz
