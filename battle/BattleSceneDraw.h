#pragma once
// The steps of one battle scene frame shared by its files: the frame's view
// and the per-combatant drawing, hit boxes and labels.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace qz {

class Game;
struct Combatant;

// What one frame of the battle scene has worked out before its combatants.
struct SceneFrame {
    float dp = 1.0f;                 // pixels per dp
    float widthDp = 0.0f, heightDp = 0.0f;
    double now = 0.0;
    bool ultimate = false;           // the ultimate overlay shows
    float scale = 1.0f;              // combatant scale s
    float zoom = 1.0f, zoomX = 0.0f, zoomY = 0.0f;  // camera punch, centre in dp
    float shakeX = 0.0f, shakeY = 0.0f;
    std::int64_t ownId = 0;
    std::string labels;              // this frame's labels markup
    std::map<int, std::pair<float, float>> heads;  // head points by position
};

// A colour from RGBA bytes (red in the low byte).
constexpr std::uint32_t sceneRgba(unsigned r, unsigned g, unsigned b, unsigned a) {
    return (r & 255u) | (g & 255u) << 8 | (b & 255u) << 16 | (a & 255u) << 24;
}

// The pointer questions: the target a pending command would take and the
// hovered detail card, from last frame's hit boxes (which are then cleared).
void battlePointerQuestions(Game& game, SceneFrame& frame);
// One entry of the draw list: shadows to labels.
void drawCombatant(Game& game, const Combatant& c, SceneFrame& frame);
// The hit box of a drawn combatant, in dp.
void addBattleHitBox(Game& game, int position, float x, float y, float width, float height);
// The labels of one combatant (badges, chain label, detail card, name tag)
// appended to the frame's labels.
void appendCombatantLabels(Game& game, const Combatant& c, SceneFrame& frame);
// The name tag's text: whole up to 16 bytes, else the first 13 (never
// splitting a character) and " ...".
std::string battleNameText(const std::string& name);
// The name tag's colour.
std::string battleNameColour(const Combatant& c);

}  // namespace qz
