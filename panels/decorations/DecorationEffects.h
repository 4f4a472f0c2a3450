#pragma once
// Decoration effects drawn around a character: a layer behind the body
// (slot 4), a large layer split into a back half and a front half (slot 2),
// a small layer above the head (slot 1) and, for the own character, a trail
// of short-lived puffs left while walking (slot 3). Each effect is a frame
// sequence played at 24 frames a second whose frame count comes from its
// metadata, fetched once.
#include <string>

namespace qz {

class Game;
struct Actor;

// One built-in decoration: its slot and six level codes; level index
// 2L - 1 is the main layer of show level L, 2L its back layer.
struct DecoDef {
    int id;
    int slot;
    const char* codes[6];
};

// The rectangle of one layer of a slot, in unscaled character units from
// the character's anchor (dx, dy is the top-left corner).
struct DecoSlotBox {
    float dx, dy, w, h;
};

// The twenty built-in decorations, and the row of an id (null when unknown).
extern const DecoDef decorationTable[20];
const DecoDef* decorationById(int id);
// The box of a slot 1 to 4 (slot 1's for anything else).
const DecoSlotBox& decoSlotBox(int slot);
// The code of a level index 1 to 6, or "" when it is outside that range or
// the cell is empty or only zeros.
std::string decoLevelCode(const DecoDef& row, int index);

// Effects without a usable frame count play this many frames.
inline constexpr int kDecoDefaultFrames = 30;
// Whether a layer code names an effect's frames: one or more decimal digits.
bool isDecoFrameCode(const std::string& code);
// The image of frame `frame` of the effect `code`.
std::string decoFramePath(const std::string& code, int frame);

// Draws one pass of the actor's decoration layers: `behind` before the
// body, else after it. `baseY` is the body's baseline; `headTop` the screen
// y of the top of the drawn body frame, or at most -1e8 when there is none.
void drawDecorationEffects(Game& game, const Actor& actor, bool behind, float baseY, float headTop);

}  // namespace qz
