#pragma once
// The name plates of the map that would cover one another are stacked: a
// plate (an actor's or NPC's labels, drawn together) moves up by its own
// height until it is clear of the plates placed before it. What one frame
// decided is kept for the next, so a plate keeps its place while its
// neighbours stand still, and the vectors are reused, so a frame allocates
// nothing once the scene's plates have been seen.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qz {

struct LabelStackState {
    struct Plate {
        std::uint64_t key = 0;          // the actor or NPC it belongs to
        std::size_t first = 0, end = 0;  // its labels: label slots first .. end - 1
        float carried = 0.0f;            // the lift it was drawn with, last frame's
        bool known = false;              // on screen last frame
        // Its labels' union at their anchors (window pixels); empty when none shows.
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        float lift = 0.0f;  // this frame's
    };
    // This frame's plates in drawing order; the last one is open while its
    // labels are being drawn.
    std::vector<Plate> plates;
    bool open = false;
    // Plate indices in the order they claim their places.
    std::vector<std::size_t> order;
    // The lifts of the plates that showed last frame, sorted by key, and the
    // list being built for the next frame.
    struct Kept {
        std::uint64_t key = 0;
        float lift = 0.0f;
    };
    std::vector<Kept> kept;
    std::vector<Kept> nextKept;
};

}  // namespace qz
