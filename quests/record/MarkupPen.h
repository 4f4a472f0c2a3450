#pragma once
// Writers of absolutely placed markup for the NPC dialog and the quest
// detail card: boxes in dp measured from a movable origin, shadowed texts,
// buttons with or without an action, and the NPC portrait. They build RML
// text only.
#include <cstdint>
#include <string>

namespace qz {

class Game;

// Read each time a box is placed, so pens may be made before the origin is set.
struct MarkupOrigin {
    const float* x = nullptr;
    const float* y = nullptr;
};

struct MarkupPen {
    std::string* out = nullptr;
    const MarkupOrigin* origin = nullptr;
};

// "left:{x+ox}dp; top:{y+oy}dp; width:{w}dp; height:{h}dp;" with one decimal.
std::string originBoxStyle(const MarkupOrigin& origin, float x, float y, float w, float h);
// A shadowed text block (class "tx") whose line height is the box height.
void penText(const MarkupPen& pen, const std::string& text, float x, float y, float w, float h, float fontSize,
             const std::string& colour, const std::string& align);
// A text block at an unshifted box with an extra style appended verbatim.
std::string textBlock(const std::string& text, float x, float y, float w, float h, float fontSize,
                      const std::string& colour, const std::string& align, const std::string& extra);
// A 22 dp button; disabled it carries no action.
void penButton(const MarkupPen& pen, const std::string& label, const std::string& act, const std::string& id, float x,
               float y, float w, bool enabled);

// The dialog NPC's picture from the scene, or its initial.
struct NpcPortrait {
    std::string* out = nullptr;
    const MarkupOrigin* origin = nullptr;
    Game* game = nullptr;
    MarkupPen letterPen;
    std::string initial;

    void draw(float x, float y, float size) const;
};

}  // namespace qz
