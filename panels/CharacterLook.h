#pragma once
// The figure copies and measures behind the character looks that panels
// draw over their documents (players in rankings, the own figure in dye,
// decoration, core and wing previews).
#include "game/Actor.h"

#include <optional>
#include <string>

namespace qz {

class Game;
struct MotionSet;
struct Sprite;

// The stripped copy of a figure a panel draws: no name, titles, speech,
// emblem, flyer, mount, elf, core or pet, standing at (0, 0) facing dir,
// with the id's bit 59 inverted so that it animates apart from the original.
Actor characterLookCopy(const Actor& actor, int dir, const std::optional<std::string>& weapon);
// The copy of the player's own figure for a preview (flyer, mount, pet and
// core stay); dyeHue -1 keeps the dyes; a non-empty wing replaces the shown one.
Actor selfPreviewCopy(const Actor& player, int dir, bool keepFashion, int dyeHue, const std::string& previewWing);
// The overhang above standard height of a figure frame drawn at frameHeight.
float overhangOfFrame(float frameHeight, const Sprite& frame);
// Where the preview of drawSelfPreview puts the figure's anchor (ax, ay,
// window pixels) and its zoom s for a box `width` pixels wide at (x, y);
// the default body geometry without a motion entry. False for no zoom.
bool selfPreviewPlacement(const MotionSet* motion, float x, float y, float width, float& ax, float& ay, float& s);
// The box width that draws a figure `height` pixels high: the frame's
// width to height (the default 200 x 200 body without a motion entry);
// 0 when the frame has no usable size, so that nothing is drawn.
float selfPreviewWidthForHeight(const MotionSet* motion, float height);
// The same for the player's own body, as SysPanel::drawSelfPreview draws it.
float selfPreviewWidthForHeight(const Game& game, float height);
// The id of a look copy: bit 59 inverted.
std::int64_t lookCopyId(std::int64_t id);

}  // namespace qz
