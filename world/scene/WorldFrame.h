#pragma once
// The world frame: the view onto the map and the passes that draw it.
#include <functional>
#include <vector>

namespace qz {

class Game;
struct Actor;
struct Npc;
struct SceneObject;

// The map's top-left point shown at the window's corner and the scale from
// map units to window pixels; the camera is clamped into the map.
struct WorldView {
    float left = 0, top = 0, scale = 1;
};
WorldView worldView(Game& game);
// The start of every world frame: the view is written where the frame's
// drawing reads it (camera, hit tests, label placement) and the label pool
// is emptied for the frame's labels. Returns the scale used (1 when the
// view's is not a positive number).
float beginWorldView(Game& game);

// One element of a frame's draw list; exactly one pointer is set.
struct DepthEntry {
    float depth = 0.0f;  // smaller is drawn first (further back)
    Actor* actor = nullptr;
    Npc* npc = nullptr;
    SceneObject* object = nullptr;
};

using DepthEntryDrawer = std::function<void(const DepthEntry&)>;
// Sorts the list by depth (unstable: equal depths keep no order) and draws
// it back to front; the hovered actor or NPC is drawn twice, first as an
// outline (the outline pass flag set) and then normally.
void drawDepthList(Game& game, std::vector<DepthEntry>& list, const Actor* hoverActor, const Npc* hoverNpc,
                   const DepthEntryDrawer& draw);

// Whether another player is near enough the view to be drawn (margins for
// its balloon, height and labels); outside a battle one that is not loses
// its pick record. Always true with QZ_CULL=0.
bool actorInView(Game& game, Actor& actor);
// The entries of the ground pass (objects sorted by depth, actors on the
// ground, NPCs) and of the air pass, unsorted.
void buildGroundPass(Game& game, std::vector<DepthEntry>& list);
void buildAirPass(Game& game, std::vector<DepthEntry>& list);
// Shows the walk marker at the world point from now on (it runs 0.52 s).
void showMoveMarker(Game& game, float x, float y);
// The ring of chevrons where the player clicked to walk.
void drawMoveMarker(Game& game);
// The HUD layout editor's frame over the screen.
void drawHudEditorOverlay(Game& game);

// What the last world frame wrote, for the drawing of actors and labels: the
// hover outline is an NPC's, world units per dp of a label, screen pixels per
// world unit.
bool outlineNpc(const Game& game);
float labelScale(const Game& game);
float worldZoom(const Game& game);
// The night factors the frame chose for scene objects (red and green, blue)
// and whether it lit the scene for the night.
float sceneObjectLight(Game& game);
float sceneObjectBlue(Game& game);
bool sceneNightLit(Game& game);

}  // namespace qz
