#pragma once
// What the world scene keeps between frames: the map and its background,
// the other players and NPCs, movement and the view, labels, weapon and wing
// frames and the environment's queued announcements.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Actor.h"
#include "game/SceneTypes.h"
#include "world/env/EnvPanelsState.h"
#include "world/env/EnvironmentState.h"
#include "world/scene/ActorDrawState.h"
#include "world/scene/ActorFrameState.h"
#include "world/scene/FrameSheetState.h"
#include "world/scene/HudLayoutState.h"
#include "world/scene/LabelStackState.h"
#include "world/scene/MovementState.h"
#include "world/scene/NpcSceneState.h"
#include "world/scene/WalkMask.h"

namespace qz {

// The largest map side and the farthest coordinate the scene takes from the
// service. Maps are a few thousand units wide; a value past this bound is
// broken data, and held to it no grid, pixel or path arithmetic overflows.
inline constexpr float kWorldLimit = 32768.0f;

// A coordinate of the scene (a position, a draw point) held to the bound;
// not a number gives 0.
inline float worldCoordinate(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -kWorldLimit, kWorldLimit); }
// A map side held to 0 .. the bound.
inline float worldExtent(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, kWorldLimit); }

// A line said on the local channel and the game-clock time it lapses at.
struct SpeechEntry {
    std::string text;
    double until = 0.0;
};

struct WorldState {
    // Map scene.
    int mapId = 0;
    bool mapLocked = false;
    std::string mapName;
    float mapWidth = 2000.0f;
    float mapHeight = 1500.0f;
    std::vector<SceneObject> sceneObjects;
    std::string backgroundPath;
    std::uint64_t backgroundRequestId = 0;
    double backgroundRetryAt = 0.0;
    double maskRetryAt = 0.0;
    std::string maskPath;
    std::uint64_t maskRequestId = 0;
    int maskWidth = 0;
    int maskHeight = 0;
    WalkMask walkMask;
    int groundCols = 0;
    int groundRows = 0;
    std::vector<int> groundCellsA;
    std::vector<int> groundCellsB;
    bool backgroundArrived = false;
    bool maskArrived = false;
    std::vector<BackgroundTile> backgroundTiles;
    std::map<int, std::pair<std::string, int>> mapNames;
    bool mapNamesLoaded = false;
    bool bodyBundlesLoaded = false;

    // Movement and view.
    float cameraX = 0.0f;
    float cameraY = 0.0f;
    double playerIdleTime = 0.0;
    float viewLeft = 0.0f, viewTop = 0.0f, viewScale = 1.0f;
    float zoom = 1.0f;
    float zoomTarget = 1.0f;
    double positionSyncTime = 0.0;
    double encounterBuffEnd = 0.0;

    // Other players and NPCs of the scene.
    std::map<std::int64_t, Actor> scenePlayers;
    std::map<std::int64_t, Npc> sceneNpcs;
    // Whether the client's own NPC corrections and extra NPCs are on; read
    // from QZ_NPC_PREVIEW the first time it is asked (-1: not yet).
    int npcPreview = -1;
    double firstNpcTime = -1.0;  // game clock of the map's first NPC batch
    // The local channel's lines of the last seconds under their speakers'
    // ids, whether or not the speaker is drawn on the map: the battle view
    // shows its fighters' lines from here.
    std::unordered_map<std::int64_t, SpeechEntry> speechEntries;
    double sysSayToastUntil = 0.0;

    // Labels placed above the actors this frame.
    std::vector<LabelSlot> labelSlots;
    std::size_t labelsUsed = 0;
    bool outlinePass = false;
    // Name plates lifted clear of each other.
    LabelStackState labelStack;

    // Caller key -> URL of the wing frame last returned for it.
    std::unordered_map<std::uint64_t, std::string> lastBundleFrame;
    // Bundle code and facing -> the URLs of its idle frames in frame order,
    // built once instead of on every draw of a wing, and the world frame in
    // which every one of them was last asked for (and whether that refreshed
    // their use times). Many actors wear the same wing: within one frame the
    // image cache answers them all alike, so one asking is enough.
    struct BundleFrames {
        std::vector<std::string> urls;
        std::uint64_t askedInFrame = 0;
        bool askedTouching = false;
    };
    std::unordered_map<std::string, BundleFrames> bundleFrames;
    // Odd while a world frame is being drawn, a new value for every frame.
    std::uint64_t worldFrameSerial = 0;

    // Environment: queued banner records.
    std::vector<nlohmann::json> announcements;

    // The world frame: view, hover and actor timers.
    ActorFrameState frame;

    // Actor drawing: mounts, pets, fairies, titles, bubbles.
    ActorDrawState actorDraw;

    // NPCs and placed objects.
    NpcSceneState npcScene;

    // Frame sheets, recolouring and atlas recycling.
    FrameSheetState sheets;

    // Path finding, movement and world input.
    MovementState movement;

    // HUD layout, client settings, cursor and fallback screens.
    HudLayoutState layout;

    // Window offsets, loading screen, banner and world-map panel.
    EnvPanelsState panels;

    // Weather, day cycle, ambient effects and festive art.
    EnvironmentState env;
};

}  // namespace qz
