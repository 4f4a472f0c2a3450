#pragma once
// The casino window's whole state: the room, the stake, the reels, the queue
// of presentation steps of a spin, the win celebration and the sound mixer.
// Times are game-clock seconds.
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qz {

struct CasinoReel {
    bool spinning = false;
    double startedAt = 0.0;
    double duration = 0.0;
    double landedAt = -1.0;            // start of the landing bounce; -1: none running
    std::vector<std::string> strip;    // random filler, then the three final symbols
    std::vector<int> heldCells;        // the locked cells when the spin began
    float travel = 0.0f;               // scroll distance in dp
};

struct CasinoEmber {
    float x = 0.0f;                    // percent of the width
    float scale = 0.0f;
    float period = 0.0f;
    float phase = 0.0f;
    float drift = 0.0f;
    int colour = 0;                    // 0..4
    bool small = false;
};

struct CasinoCoin {
    float x = 0.0f, y = 0.0f, spin = 0.0f, delay = 0.0f;
};
struct CasinoBulb {
    float x = 0.0f, y = 0.0f, delay = 0.0f;
    bool even = false;
};
struct CasinoStar {
    float u = 0.0f, v = 0.0f, size = 0.0f, delay = 0.0f;
    int variant = 0;
};
struct CasinoSpark {
    float x = 0.0f, y = 0.0f, dx = 0.0f, dy = 0.0f, delay = 0.0f;
    int colour = 0;
};
struct CasinoConfetti {
    float x = 0.0f, delay = 0.0f, size = 0.0f;
};

// The win celebration. Timestamps start at -10 so that nothing shows before
// the first win.
struct CasinoFx {
    std::vector<CasinoEmber> embers;
    bool embersBuilt = false;
    double bannerUntil = 0.0;
    int level = 0;                     // 0..3
    double shakeAt = -10.0;
    double hopAt = -10.0;
    double leverAt = -10.0;
    double vinesAt = -10.0;
    double flashAt = -10.0;
    double coinsAt = -10.0;
    double glowAt = -10.0;
    double sparksAt = -10.0;
    double celebrateAt = -10.0;
    double glowDuration = 0.0;
    int glowLevel = 1;
    bool celebrate = false;
    std::vector<CasinoCoin> coins;
    std::vector<CasinoBulb> bulbs;
    std::vector<CasinoStar> stars;
    std::vector<CasinoSpark> sparks;
    std::vector<CasinoConfetti> confetti;
    std::string label;                 // "big" or "won"
    std::string confettiTier;          // the coin rain runs while not empty
    double confettiAt = -10.0;
};

// The casino's procedural sounds: mono samples at 22050 per second composed
// since the last flush.
struct CasinoSynth {
    std::vector<float> samples;
    std::mt19937 rng{std::random_device{}()};

    void tone(double frequency, double duration, char waveform, double peak, double delay, double glide);
    void noise(double duration, double volume, double delay);
    // Plays what was composed at that volume and empties the buffer.
    void flush(float volume);
    void fanfare(int level);
    void coinClink(double delay);
};

struct CasinoState {
    bool open = false;
    nlohmann::json info = nlohmann::json::object();  // the last accepted "casinoSlotInfo" result
    int bet = 0;
    bool turbo = false;
    bool muted = false;
    bool showPays = false;
    bool busy = false;                 // from the spin request to its last presentation step
    bool awaitingSpin = false;         // the spin request has no reply yet
    int autoSpins = 0;
    // Visible symbol keys row by row; reel c shows cells c, c+3, c+6.
    std::vector<std::string> grid{"s1", "s2", "s3", "s4", "W", "s5", "s6", "s7", "s3"};
    CasinoReel reels[3];
    std::vector<int> hitCells;
    std::vector<int> lockedCells;
    // Presentation steps: each returns the seconds to wait before the next.
    // A step reaches the state through the game each time it runs, so one
    // queued before the state was replaced acts on the new state.
    std::deque<std::function<double()>> steps;
    double nextStepAt = 0.0;
    std::string message = "Boa sorte!";
    bool countUp = false;
    double countUpTarget = 0.0;
    double countUpStart = 0.0;
    double countUpDuration = 0.0;
    nlohmann::json winLines = nlohmann::json::array();
    double linesShownAt = -1.0;        // -1: no lines; -2: drawn in full
    int lineCount = 0;
    double lineCycleAt = 0.0;
    bool featureBanner = false;
    bool multBanner = false;
    std::string bannerText;
    std::string bigWinTier;            // "big", "mega" or "super" while the banner shows
    double bigWinAmount = 0.0;
    double bigWinStart = 0.0;
    double bigWinDuration = 0.0;
    bool bigWinHold = false;
    int tigerFrame = -1;               // -1 restarts the mascot
    double tigerFrameAt = 0.0;
    double spinStartedAt = 0.0;
    bool silver = false;
    nlohmann::json lastResult;
    std::mt19937 rng{std::random_device{}()};
    bool dirty = true;
    CasinoFx fx;
    CasinoSynth synth;
};

// The room of the last casino opened past its room check (true: silver).
extern bool casinoSilverAssets;

}  // namespace qz
