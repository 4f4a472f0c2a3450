#pragma once
// State of the start screens and the session around them: the screen and
// connection flags, the frame counters, the lobby side data, the background
// music, the start-screen backdrop and the shell's last input. Owned by the
// game object (Game::start).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/GameShared.h"
#include "game/SceneTypes.h"

namespace qz {

struct StartState {
    // Screens and session.
    ScreenState lastScreenState = kScreenLogin;
    bool bannedNotice = false;
    bool inWorld = false;
    bool offline = false;
    int currentLine = 0;
    bool registerMode = false;
    bool savedAccountsShown = false;
    std::vector<WorldEntry> worlds;
    bool connectionLost = false;
    bool updateCheckRequested = false;
    double noAnswerToastAt = 0.0;  // game clock of the last "no answer from the server" toast
    bool leaveHookFired = false;  // the leave test hook went off
    // Poll reports handled: a poll's pushes come in before its report, so
    // whatever the service queued before a poll went out is in once the
    // count has moved past it.
    std::uint64_t pollReports = 0;

    // Frame.
    float loginStageScale = 0.0f;
    int fps = 0;
    int fpsFrames = 0;
    double fpsTime = 0.0;
    double blinkClock = 0.0;
    double beaconTimer = 0.0;

    // Input (application shell).
    bool keyRepeat = false;
    int lastMouseButton = 0;
    int lastMouseClicks = 0;
    bool lastMouseShift = false;

    // Lobby side data: shared with every fetch thread, so a late reply
    // outlives the game object safely.
    std::shared_ptr<LobbyStats> lobbyStats;
    std::shared_ptr<LoginSide> loginSide;
    // The login document wants the side panel's documents; they are fetched
    // from the first frame on, so a game that never draws one asks nothing.
    bool loginSideWanted = false;
    double lobbyStatsAt = 0.0;
    int lobbyStatsShown = 0;
    double loginSideAt = 0.0;

    // Background music: "LISTA", "batalha", "BOSS" or empty.
    std::string musicTrack;
    bool musicPlaying = false;
    int musicVolumeApplied = -1;
    int musicListIndex = 0;
    double musicCheckAt = 0.0;

    // Start-screen backdrop: built flags of the login, world-list and lobby documents.
    bool backdropBuilt[3] = {false, false, false};
};

}  // namespace qz
