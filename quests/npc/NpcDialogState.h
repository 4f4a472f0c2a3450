#pragma once
// The NPC dialog: whom the player talks to, what the NPC offers (quests,
// function buttons, teleport destinations), the page shown and the drag
// state of its scrollable parts. The world click, the NPC info push, the
// dialog's acts and its view all share it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct HeldPointer;

// One teleport destination of a transport NPC.
struct NpcTeleport {
    int id = 0;          // position of its entry in "funcInfo", skipped entries counted; sent back when chosen
    std::string name;    // the label
    std::string cost;    // digits only, may be empty
    int mapId = 0;
};

struct NpcDialogState {
    std::string npcName;
    std::int64_t npcId = 0;        // set only by the world click
    double npcClickTime = 0.0;     // game clock at the last click on an NPC
    Rml::ElementDocument* npcDoc = nullptr;
    bool npcOpen = false;
    bool npcDirty = true;
    bool npcBusy = false;          // a take, hand-in or give-up request waits for its result
    // The last NPC click was answered by an NPC info, a shop or a panel
    // (then no fallback service opens).
    bool npcClickAnswered = false;
    std::string npcFocusQid;       // the next NPC info reopens the dialog on this quest
    nlohmann::json npcInfo;
    std::vector<nlohmann::json> npcQuests;  // in dialog order
    int npcQuestSel = 0;
    std::int64_t npcRewardChoice = -1;      // -1: none picked
    std::string npcGiveUpQid;
    bool mapNamesRequested = false;         // the world-map names are fetched once per run
    std::vector<NpcTeleport> npcTeleports;
    int npcMode = 0;               // 0 quest view, 1 teleport list, 2 NPC menu
    float npcZoom = 1.0f;
    std::string npcSpeech;         // replaces the greeting after a hand-in
    std::string npcBalloonText;
    std::int64_t npcBalloonNpcId = 0;
    double npcBalloonUntil = 0.0;
    std::string npcScrollElemId;
    std::map<std::string, nlohmann::json> npcItemTips;  // data-tip key -> reward item
    std::vector<std::pair<std::string, std::string>> npcFuncs;  // (key, label)
    float npcScroll = 0.0f;
    float npcScrollMax = 0.0f;
    float npcPressY = 0.0f;
    float npcScrollStart = 0.0f;
    bool npcPressed = false;
    bool npcDragging = false;
    // The dialog's presses, moves and releases on their way to its drag;
    // while a press of a scrolling part is held the dialog takes the whole
    // pointer, so the drag follows it past the window's edge.
    std::shared_ptr<HeldPointer> pointerRoute;
};

}  // namespace qz
