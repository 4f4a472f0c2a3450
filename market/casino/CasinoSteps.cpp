// The spin presentation: each step changes the casino state, may compose
// sounds and returns the seconds the machine waits before the next one. A
// step reaches the state through the game every time it runs, so a step
// queued before the room changed acts on the new room's state.
#include "market/casino/CasinoSteps.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "market/MarketState.h"
#include "market/casino/CasinoHelpers.h"
#include "market/casino/CasinoLogic.h"
#include "market/casino/CasinoState.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Turns one spin reply into a queue of closures and holds the code they run. The reels, or a bonus
// sequence of intro, respins and multiplier, come first, then the result step and last the
// automatic-spin step. Steps pass data on through CasinoState: a respin holds the cells the
// previous lock step stored, and the result and automatic-spin steps read lastResult, which has to
// be set before they run. A big win puts its own steps at the front of the queue, ahead of what is
// waiting. When the market or casino record is gone, a step does nothing and returns 0.
CasinoState* casinoStepState(Game* game) {
    return game->marketState ? game->marketState->casinoState.get() : nullptr;
}

bool casinoIsBigTier(const std::string& tier) { return tier == "big" || tier == "mega" || tier == "super"; }

// A bonus frame the reels can show: exactly 9 entries, strings as they are
// and anything else as an empty text.
bool casinoUsableFrame(const json& frame, std::vector<std::string>& out) {
    // The check comes before the clear, so a refused frame leaves `out` as it was, and the caller
    // drops that frame instead of padding it.
    if (!frame.is_array() || frame.size() != 9) return false;
    out.clear();
    for (const json& cell : frame) out.push_back(cell.is_string() ? jsonAsString(cell) : std::string());
    return true;
}

// Turbo overrides the tier: a "super" win takes 1.2 s instead of 4.0. The value serves both as the
// count-up time of the amount and as the wait of the banner step.
double casinoBigWinDuration(const std::string& tier, bool turbo) {
    if (turbo) return 1.2;
    if (tier == "super") return 4.0;
    if (tier == "mega") return 3.2;
    return 2.4;
}

// The level sets the confetti count and the fanfare. "big" and any unknown text give 0.
int casinoTierLevel(const std::string& tier) {
    if (tier == "super") return 2;
    if (tier == "mega") return 1;
    return 0;
}

// ---- the steps ----

double casinoReelStep(Game* game, const std::vector<std::string>& target) {
    if (!casinoStepState(game)) return 0.0;
    // The empty second argument is the list of held cells, so a plain spin or the opening bonus
    // frame rolls with nothing locked.
    return game->casinoSpinReels(target, {});
}

double casinoFeatureIntroStep(Game* game, const std::string& symbol, bool turbo) {
    CasinoState* cs = casinoStepState(game);
    if (!cs) return 0.0;
    cs->featureBanner = true;
    cs->bannerText = symbol;
    cs->dirty = true;
    // Ten triangle tones climb from 90 to 144 Hz. They start 0.06 s apart and last 0.07 s, so the
    // last ends at 0.61 s, inside even the turbo wait of 0.7 s.
    for (int k = 0; k < 10; ++k) cs->synth.tone(90.0 + 6.0 * k, 0.07, 't', 0.14, 0.06 * k, 0.0);
    cs->synth.flush(casinoVolume(*game));
    return turbo ? 0.7 : 1.4;
}

double casinoFeatureIntroEndStep(Game* game) {
    CasinoState* cs = casinoStepState(game);
    if (!cs) return 0.0;
    cs->featureBanner = false;
    // Drops old locks so that the first respin, which reads this list, holds nothing.
    cs->lockedCells.clear();
    cs->dirty = true;
    return 0.0;
}

double casinoHeldRespinStep(Game* game, const std::vector<std::string>& frame) {
    CasinoState* cs = casinoStepState(game);
    if (!cs) return 0.0;
    // A copy, so that the list handed over stays the same even if lockedCells changes during the
    // call.
    const std::vector<int> held = cs->lockedCells;
    return game->casinoSpinReels(frame, held);
}

double casinoLockStep(Game* game, const std::vector<std::string>& frame, const std::string& symbol, bool turbo) {
    CasinoState* cs = casinoStepState(game);
    if (!cs) return 0.0;
    std::vector<int> locked;
    for (int cell = 0; cell < 9 && cell < static_cast<int>(frame.size()); ++cell)
        if (frame[static_cast<std::size_t>(cell)] == symbol || frame[static_cast<std::size_t>(cell)] == "W")
            locked.push_back(cell);
    // The chime sounds only for a newly locked cell: {0, 2} after {0} rings, {0} after {0} is
    // silent. This has to be worked out before lockedCells is overwritten below.
    const bool added = std::any_of(locked.begin(), locked.end(), [cs](int cell) {
        return std::find(cs->lockedCells.begin(), cs->lockedCells.end(), cell) == cs->lockedCells.end();
    });
    if (added) {
        cs->synth.tone(880.0, 0.1, 's', 0.12, 0.0, 0.0);
        cs->synth.tone(1320.0, 0.12, 's', 0.08, 0.05, 0.0);
        cs->synth.flush(casinoVolume(*game));
    }
    // The list is replaced, not merged, so a cell that no longer matches in this frame loses its
    // lock.
    cs->lockedCells = std::move(locked);
    game->casinoRedrawReels();
    return turbo ? 0.12 : 0.35;
}

double casinoMultiplierStep(Game* game, double mult) {
    CasinoState* cs = casinoStepState(game);
    if (!cs) return 0.0;
    cs->multBanner = true;
    // The feature intro keeps its symbol key in the same field. That banner is already off by now,
    // so the refresh does not look this number up as a symbol.
    cs->bannerText = casinoNumberText(mult);
    cs->dirty = true;
    cs->synth.fanfare(0);
    cs->synth.flush(casinoVolume(*game));
    return 1.1;
}

double casinoMultiplierEndStep(Game* game) {
    CasinoState* cs = casinoStepState(game);
    if (!cs) return 0.0;
    cs->multBanner = false;
    cs->dirty = true;
    return 0.0;
}

double casinoBigWinBannerStep(Game* game, const std::string& tier, double payout, double duration) {
    CasinoState* cs = casinoStepState(game);
    if (!cs) return 0.0;
    cs->bigWinTier = tier;
    cs->bigWinAmount = payout;
    cs->bigWinStart = game->gameTime;
    cs->bigWinDuration = duration;
    cs->bigWinHold = false;
    cs->dirty = true;
    const int c = casinoTierLevel(tier);
    CasinoFx& fx = cs->fx;
    fx.confetti.clear();
    // Gives 26, 42 or 58 pieces for levels 0, 1 and 2.
    for (int i = 0; i < 26 + 16 * c; ++i) {
        CasinoConfetti piece;
        piece.x = randRange(cs->rng, 0.0f, 100.0f);
        piece.delay = randRange(cs->rng, 0.0f, 1.2f);
        piece.size = randRange(cs->rng, 0.7f, 1.5f);
        fx.confetti.push_back(piece);
    }
    fx.confettiTier = tier;
    fx.confettiAt = game->gameTime;
    cs->synth.fanfare(c);
    cs->synth.flush(casinoVolume(*game));
    // The wait equals bigWinDuration, so the hold step comes due when the count-up time is over.
    return duration;
}

double casinoBigWinHoldStep(Game* game) {
    CasinoState* cs = casinoStepState(game);
    if (!cs) return 0.0;
    cs->bigWinHold = true;
    // autoSpins is still the count from before this spin's decrement, because the automatic-spin
    // step runs after the banner steps. Automatic play therefore gets the short hold even though a
    // big win is about to end it.
    return cs->autoSpins != 0 ? 1.4 : 3.5;
}

double casinoBigWinEndStep(Game* game) {
    CasinoState* cs = casinoStepState(game);
    if (!cs) return 0.0;
    cs->bigWinHold = false;
    cs->bigWinTier.clear();
    cs->fx.confettiTier.clear();
    cs->dirty = true;
    return 0.0;
}

double casinoResultStep(Game* game, const std::vector<std::string>& grid, bool turbo) {
    CasinoState* cs = casinoStepState(game);
    if (!cs) return 0.0;
    const double now = game->gameTime;
    cs->grid = grid;
    cs->lockedCells.clear();
    const json& result = cs->lastResult;
    if (!cs->info.is_object()) cs->info = json::object();
    // A reply without a "gold" number keeps the balance already shown.
    cs->info["gold"] = jsonNumberOr(result, "gold", jsonNumberOr(cs->info, "gold", 0.0));
    const double payout = jsonNumberOr(result, "payout", 0.0);
    const double mult = jsonNumberOr(result, "mult", 0.0);
    const std::string tier = jsonText(result, "tier");
    const bool big = casinoIsBigTier(tier);
    const json* linesMember = jsonFind(result, "lines");
    const json lines = linesMember && linesMember->is_array() ? *linesMember : json::array();

    if (payout <= 0.0) {
        cs->message = "Não foi dessa vez";
        cs->countUp = false;
        cs->dirty = true;
        return 0.0;
    }
    cs->winLines = lines;
    cs->linesShownAt = now;
    cs->hitCells.clear();
    for (const json& line : lines) {
        const json* cells = jsonFind(line, "cells");
        if (!cells || !cells->is_array()) continue;
        // An entry that is not a number counts as cell 0, as in the line drawing. A cell shared by
        // two lines is listed twice.
        for (const json& cell : *cells) cs->hitCells.push_back(cell.is_number() ? jsonAsInt(cell, 0, kJsonNumbersOnly) : 0);
    }
    // Seven lines still give a lineCount of 5. The combo picture stays up until lineCycleAt, 1.6 s
    // from now.
    if (lines.size() >= 2) {
        cs->lineCount = static_cast<int>(std::min<std::size_t>(lines.size(), 5));
        cs->lineCycleAt = now + 1.6;
    }
    cs->message = "Ganho ";
    cs->countUp = true;
    cs->countUpTarget = payout;
    cs->countUpStart = now;
    cs->countUpDuration = turbo ? 0.35 : 0.8;
    game->casinoRedrawReels();
    const json* featureMember = jsonFind(result, "feature");
    const bool feature = featureMember && featureMember->is_object();
    // Two lines at 5x celebrate, while a single line at 12x does so only with a bonus or a big
    // tier.
    const bool celebrate = feature || big || (lines.size() > 1 && mult >= 5.0);
    cs->dirty = true;
    casinoStartFx(cs->fx, cs->synth, cs->rng, now, mult, tier, static_cast<int>(lines.size()), feature, celebrate);
    cs->synth.flush(casinoVolume(*game));
    if (big) {
        // The banner, its wait and its end run before the automatic spin.
        const double duration = casinoBigWinDuration(tier, turbo);
        // Pushed in reverse, since each push_front goes ahead of the one before: banner, hold and
        // end then run in that order.
        cs->steps.push_front([game] { return casinoBigWinEndStep(game); });
        cs->steps.push_front([game] { return casinoBigWinHoldStep(game); });
        cs->steps.push_front([game, tier, payout, duration] { return casinoBigWinBannerStep(game, tier, payout, duration); });
        return cs->countUpDuration;
    }
    // A celebration lengthens the wait from 0.8 to 2.4 s, or from 0.35 to 1.05 s in turbo.
    if (celebrate) return cs->countUpDuration + (turbo ? 0.7 : 1.6);
    return cs->countUpDuration;
}

double casinoAutoSpinStep(Game* game, bool turbo) {
    CasinoState* cs = casinoStepState(game);
    if (!cs) return 0.0;
    cs->busy = false;
    cs->fx.celebrate = false;
    cs->dirty = true;
    if (cs->autoSpins <= 0) return 0.0;
    const json* feature = jsonFind(cs->lastResult, "feature");
    // A bonus or a big win ends automatic play.
    const bool stop = (feature && feature->is_object()) || casinoIsBigTier(jsonText(cs->lastResult, "tier"));
    // A count of 3 becomes 2 and another spin is queued; a count of 1 becomes 0 and play ends
    // here.
    cs->autoSpins = stop ? 0 : cs->autoSpins - 1;
    if (cs->autoSpins <= 0) return 0.0;
    // The spin is a step of its own so that the wait returned below falls before it.
    cs->steps.push_back([game] {
        game->casinoSpin();
        return 0.0;
    });
    return turbo ? 0.25 : 0.7;
}

}  // namespace

// The closures run in later frames, so they copy the frames, grid and flags and keep only the Game
// by pointer; it has to outlive the queue.
void queueCasinoSpinSteps(Game& game, const json& data, const std::vector<std::string>& grid, bool turbo) {
    CasinoState* cs = casinoStepState(&game);
    if (!cs) return;
    Game* g = &game;
    std::deque<std::function<double()>>& steps = cs->steps;
    const json* feature = jsonFind(data, "feature");
    const json* frames = feature && feature->is_object() ? jsonFind(*feature, "frames") : nullptr;
    if (frames && frames->is_array() && !frames->empty()) {
        std::vector<std::vector<std::string>> usable;
        for (const json& frame : *frames) {
            std::vector<std::string> keys;
            if (casinoUsableFrame(frame, keys)) usable.push_back(std::move(keys));
        }
        const std::string symbol = jsonText(*feature, "symbol");
        const double mult = jsonNumberOr(*feature, "mult", 10.0);
        if (!usable.empty()) {
            // The first frame is used twice: once as a free spin before the intro, then as the
            // first respin in the loop. Frames A and B give: reels A, intro, intro end, respin A,
            // lock A, respin B, lock B, multiplier, multiplier end, result, automatic spin.
            const std::vector<std::string> first = usable.front();
            steps.push_back([g, first] { return casinoReelStep(g, first); });
        }
        steps.push_back([g, symbol, turbo] { return casinoFeatureIntroStep(g, symbol, turbo); });
        steps.push_back([g] { return casinoFeatureIntroEndStep(g); });
        for (const std::vector<std::string>& frame : usable) {
            steps.push_back([g, frame] { return casinoHeldRespinStep(g, frame); });
            steps.push_back([g, frame, symbol, turbo] { return casinoLockStep(g, frame, symbol, turbo); });
        }
        steps.push_back([g, mult] { return casinoMultiplierStep(g, mult); });
        steps.push_back([g] { return casinoMultiplierEndStep(g); });
    } else {
        steps.push_back([g, grid] { return casinoReelStep(g, grid); });
    }
    steps.push_back([g, grid, turbo] { return casinoResultStep(g, grid, turbo); });
    steps.push_back([g, turbo] { return casinoAutoSpinStep(g, turbo); });
}

}  // namespace qz
