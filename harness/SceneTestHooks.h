#pragma once
// Test and preview hooks of the map scene, switched on by environment
// variables (each read once and kept for the run); with none set they do
// nothing at all.
//   QZ_WING_TEST         the own character's visible wing is this code
//   QZ_FAKE_FLY          the own character flies on a flyer with this code
//   QZ_HX_TEST           "id:level,id:level" decorations for an undecorated own character
//   QZ_FAKE_BOTS         simulated players that wander, talk, duel and post system lines
//   QZ_FAKE_BOTS_SPREAD  they start anywhere on the map instead of near its centre
//   QZ_WING_GALLERY      wing codes shown in turn on twelve models, then the program quits
//   QZ_WING_SHOTS        directory for one screenshot per code and facing
//   QZ_WING_STEP         seconds per facing in the gallery (1.5)
//   QZ_WING_WAIT         seconds before the first code and between codes (6)
#include <string>
#include <utility>
#include <vector>

namespace qz {

class Game;

// What the variables ask for, read together.
struct SceneHookConfig {
    std::string wingTest;
    std::string fakeFly;
    std::vector<std::pair<int, int>> decorations;
    int fakeBots = 0;
    bool botsSpread = false;
    bool gallery = false;
    std::vector<std::string> galleryCodes;
    std::string shotsDir;
    double wingStep = 1.5;
    double wingWait = 6.0;
};
// Reads the variables now (the hooks themselves read them once per run).
SceneHookConfig sceneHookConfigFromEnvironment();
// One frame of the hooks for a given set of variables.
void runSceneTestHooksWith(Game& game, const SceneHookConfig& config);

// Runs the wing gallery for this frame; true while QZ_WING_GALLERY is set.
bool runWingGallery(Game& game);
// Number of simulated players asked for by QZ_FAKE_BOTS.
int fakeBotCount();
// The same for a given text: 0 for none or a text beginning with "0", 15 for
// a number that is not positive, else the number capped at 18.
int fakeBotCountFrom(const char* text);
// "id:level" pairs separated by commas; malformed pairs are skipped.
std::vector<std::pair<int, int>> parseDecorationPairs(const std::string& text);
// Comma-separated codes, empty items dropped.
std::vector<std::string> parseCodeList(const std::string& text);

}  // namespace qz
