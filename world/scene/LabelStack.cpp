// Stacking of the map's name plates (see LabelStack.h).
#include "world/scene/LabelStack.h"

#include <algorithm>

#include "game/Game.h"
#include "world/WorldState.h"

namespace qz {

namespace {

// A plate climbs over at most this many others; a crowd taller than that
// keeps its top plates overlapping rather than sending them off the screen.
constexpr int kMostSteps = 8;
// Boxes that merely touch (or overlap by less) do not cover each other's text.
constexpr float kSlack = 0.5f;

bool hasBox(const LabelStackState::Plate& p) { return p.right > p.left && p.bottom > p.top; }

bool covers(const LabelStackState::Plate& a, float liftA, const LabelStackState::Plate& b) {
    return a.left < b.right - kSlack && b.left < a.right - kSlack && a.top - liftA < b.bottom - b.lift - kSlack &&
           b.top - b.lift < a.bottom - liftA - kSlack;
}

}  // namespace

LabelPlate::LabelPlate(Game& game, std::uint64_t key) : game_(game) {
    WorldState& w = *game.world;
    LabelStackState& s = w.labelStack;
    LabelStackState::Plate plate;
    plate.key = key;
    plate.first = plate.end = w.labelsUsed;
    auto it = std::lower_bound(s.kept.begin(), s.kept.end(), key,
                               [](const LabelStackState::Kept& k, std::uint64_t v) { return k.key < v; });
    if (it != s.kept.end() && it->key == key) plate.carried = it->lift, plate.known = true;
    s.plates.push_back(plate);
    s.open = true;
}

LabelPlate::~LabelPlate() {
    WorldState& w = *game_.world;
    LabelStackState& s = w.labelStack;
    if (s.open && !s.plates.empty()) s.plates.back().end = w.labelsUsed;
    s.open = false;
}

float openPlateLift(const LabelStackState& s) { return s.open && !s.plates.empty() ? s.plates.back().carried : 0.0f; }

void stackLabelPlates(LabelStackState& s) {
    s.order.clear();
    for (std::size_t i = 0; i < s.plates.size(); ++i)
        if (hasBox(s.plates[i])) s.order.push_back(i);
    // Lower plates of last frame first, then those that were already shown,
    // then by key: the same scene gives the same places every frame.
    std::sort(s.order.begin(), s.order.end(), [&](std::size_t a, std::size_t b) {
        const LabelStackState::Plate& x = s.plates[a];
        const LabelStackState::Plate& y = s.plates[b];
        if (x.carried != y.carried) return x.carried < y.carried;
        if (x.known != y.known) return x.known;
        return x.key < y.key;
    });
    s.nextKept.clear();
    for (std::size_t k = 0; k < s.order.size(); ++k) {
        LabelStackState::Plate& p = s.plates[s.order[k]];
        // Each step sets the plate's bottom on the top of the highest plate
        // it still covers, so that it ends right above the one it clears
        // (a climb by whole heights could leave up to a line between them).
        float lift = 0.0f;
        for (int n = 0; n < kMostSteps; ++n) {
            float above = lift;
            for (std::size_t j = 0; j < k; ++j) {
                const LabelStackState::Plate& q = s.plates[s.order[j]];
                if (covers(p, lift, q)) above = std::max(above, p.bottom - (q.top - q.lift));
            }
            if (above <= lift) break;
            lift = above;
        }
        p.lift = lift;
        s.nextKept.push_back({p.key, lift});
    }
    std::sort(s.nextKept.begin(), s.nextKept.end(),
              [](const LabelStackState::Kept& a, const LabelStackState::Kept& b) { return a.key < b.key; });
    s.kept.swap(s.nextKept);
}

}  // namespace qz
