// How long running skill effects last, how the angel-faith caster turns
// around and which aura a buffs list names.
#include "battle/fx/EffectTiming.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/playback/SkillFxState.h"
#include "util/Json.h"

namespace qz {

namespace {
// Answers from the arguments alone, with no state kept, so callers get the same result for the
// same clock. Expiry adds a family's tail to the base time; the caster's turn scales its whole
// schedule with the duration.
constexpr double kPiDouble = 3.14159265358979323846;
}

double skillFxTail(int family, double duration) {
    switch (family) {
        case 6:
        case 11: return 1.9;
        case 7: return 1.25;
        case 12: return 1.5;
        case 13: return 1.0;
        case 15: return 1.65;
        case 16: return 0.5;
        case 17: return 0.7;
        case 18: return 0.95;
        // Scales with the duration: 0.36 s gives 2.9, 0.72 s gives 5.8.
        case 19: return duration / 0.36 * 2.9;
        default: return 0.75;
    }
}

bool isSkillFxExpired(const SkillFx& fx, double now) {
    return now - fx.start > fx.duration + skillFxTail(fx.family, fx.duration);
}

float casterTurnAt(double duration, double elapsed, float casterX, float firstX, float secondX) {
    // A turn needs the targets on opposite sides and the second more than 10 units away.
    const bool apart = std::fabs(secondX - casterX) > 10.0f;
    const bool opposite = (firstX - casterX) * (secondX - casterX) < 0.0f;
    if (!apart || !opposite) return 1.0f;
    // With a duration of 0.36, f is 1: the caster turns from 1.08 to 1.26, stays turned until 2.65
    // and is back at 2.83, before the effect ends at 3.26.
    const double f = duration / 0.36, h = 0.18 * f;
    const double t1 = duration + 0.72 * f, t2 = duration + 2.29 * f;
    double factor = 1.0;
    if (elapsed < t1)
        factor = 1.0;
    else if (elapsed < t1 + h)
        factor = std::cos((elapsed - t1) * kPiDouble / h);
    else if (elapsed < t2)
        factor = -1.0;
    else if (elapsed < t2 + h)
        factor = -std::cos((elapsed - t2) * kPiDouble / h);
    // A body never shrinks to nothing while it turns.
    if (std::fabs(factor) < 0.04) factor = factor < 0.0 ? -0.04 : 0.04;
    return static_cast<float>(factor);
}

// The first recognised aura in list order wins; unknown names are passed over.
int auraKindOfBuffs(const nlohmann::json& buffs) {
    if (!buffs.is_array()) return 0;
    for (const auto& buff : buffs) {
        const nlohmann::json* aura = jsonFind(buff, "aura");
        if (!aura || !aura->is_string()) continue;
        const std::string& text = jsonAsString(*aura);
        if (text == "anjo:neg") return 1;
        if (text == "anjo:pos") return 2;
        if (text == "anjo:posFogo") return 3;
    }
    return 0;
}

}  // namespace qz
