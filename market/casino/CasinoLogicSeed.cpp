// Smallest forms of the casino logic until it lands.
#include "game/Game.h"
#include "market/casino/CasinoLogic.h"
#include "market/casino/CasinoState.h"

namespace qz {

// Gives every declared casino function a body that does nothing, so callers link and run without
// any effect. Arguments are only cast to void, which marks them as used; no state changes, no
// request goes out and no markup is written. The functions that return something give neutral
// values, a zero duration and an empty string.
void Game::openCasino(bool silverRoom) { (void)silverRoom; }

void Game::casinoRpcResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

bool casinoSilverAssets = false;

void Game::casinoAction(const std::string& act, const std::string& id) { (void)act, (void)id; }
void Game::casinoSpin() {}
// The comma expression evaluates the casts first and yields its last operand, so the reported spin
// length is 0.0 seconds.
double Game::casinoSpinReels(const std::vector<std::string>& target, const std::vector<int>& held) {
    return (void)target, (void)held, 0.0;
}
void Game::casinoReelRml(int reel, const std::vector<std::string>& strip, const std::vector<int>& held, bool withHits) {
    (void)reel, (void)strip, (void)held, (void)withHits;
}
std::string Game::casinoCellRml(const std::string& key, float top, bool hit, bool locked) {
    return (void)key, (void)top, (void)hit, (void)locked, std::string();
}
void Game::casinoRedrawReels() {}
void casinoStartFx(CasinoFx& fx, CasinoSynth& synth, std::mt19937& rng, double now, double mult,
                   const std::string& tier, int lines, bool feature, bool celebrate) {
    (void)fx, (void)synth, (void)rng, (void)now, (void)mult, (void)tier, (void)lines, (void)feature, (void)celebrate;
}

}  // namespace qz
