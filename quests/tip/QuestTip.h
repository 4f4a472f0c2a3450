#pragma once
// The quest tip popup of the HUD's quest guide: one quest's detail card next
// to the pointer, with a countdown of the time the quest has left.

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// Fills "tipquest.rml" with the quest's detail card and shows it beside the
// point (window pixels); nothing for a value that is not an object or when
// the document cannot be loaded.
void questTipOpen(Game& game, const nlohmann::json& quest, float x, float y);

// The popup's top-left corner in dp for a click at (x, y) window pixels on
// an output of outWidth x outHeight pixels at `ratio` pixels per dp: 30 dp
// right of the click (or 340 dp left of it when it would leave the output)
// and 10 dp below it, kept on the output and never below 0.
struct QuestTipPlace {
    float left = 0.0f, top = 0.0f;
};
QuestTipPlace questTipPlace(float x, float y, float outWidth, float outHeight, float ratio);

}  // namespace qz
