#pragma once
// Name plates kept clear of each other: the labels drawn while a LabelPlate
// lives belong to one plate, which the end of the frame lifts as a unit
// above the plates that claimed their places first.
#include <cstdint>

namespace qz {

class Game;
struct LabelStackState;

// Keys that tell the plates of players and NPCs apart across frames.
inline std::uint64_t actorPlateKey(std::int64_t id) { return static_cast<std::uint64_t>(id) << 1; }
inline std::uint64_t npcPlateKey(std::int64_t id) { return (static_cast<std::uint64_t>(id) << 1) | 1u; }

class LabelPlate {
public:
    LabelPlate(Game& game, std::uint64_t key);
    ~LabelPlate();
    LabelPlate(const LabelPlate&) = delete;
    LabelPlate& operator=(const LabelPlate&) = delete;

private:
    Game& game_;
};

// The lift that the open plate's labels are drawn with: what it was given
// last frame, 0 for a label outside a plate.
float openPlateLift(const LabelStackState& s);

// Gives every plate with a box its lift for this frame: plates that stood
// lower last frame choose first, and each moves up, onto the top of a plate
// placed before it that it overlaps, until it overlaps none of them. Keeps the lifts for the next frame.
void stackLabelPlates(LabelStackState& s);

}  // namespace qz
