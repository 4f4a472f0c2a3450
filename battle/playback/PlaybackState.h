#pragma once
// What the round playback keeps: the play list being played, the per-position draw states, the floating texts and the step timing.
namespace qz {

struct PlaybackState {
};

}  // namespace qz
