#pragma once
// The pet arena (key "pet-arena"): an asynchronous ranking arena of pet
// teams. The player registers a team, challenges opponents of the same level
// group (the service decides the fight at once), watches replays, browses the
// rankings and spends arena points in the shop. One document, several views
// ("modes"): each render writes the current view into "dyn" and sizes "win".
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/DragScroll.h"
#include "panels/SysPanel.h"

namespace qz {

// The views of the arena; mode 1 is never entered.
enum PetArenaMode : int {
    kArenaHome = 0,
    kArenaTeam = 2,
    kArenaHistory = 3,
    kArenaReplay = 4,
    kArenaRanks = 5,
    kArenaLastRanks = 6,
    kArenaHelp = 7,
};

// The longest cool-down the home view counts down (a week); a service end
// time beyond it, or not a number, is held to this range.
inline constexpr double kArenaMaxCooldownSecs = 7.0 * 24 * 3600;

// Markup shared by the arena views (dp, scale 1).
// The smallest font the arena writes: its panel is shown at about one dp per
// pixel on the smallest screens, where a smaller text cannot be read.
inline constexpr float kArenaMinFont = 9.0f;
inline float arenaFont(float size) { return size < kArenaMinFont ? kArenaMinFont : size; }
// A text label at a legible size; a one-line box lower than its text grows
// about its middle, so the text is not cut by the box.
std::string arenaText(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                      const char* align, bool bold = false, bool wrap = false, const char* extraStyle = nullptr);
// The stripe and frame element of the arena tables.
std::string arenaRowBox(float x, float y, float w, float h);
// The image "web/<name>.png" drawn one dp outside the box.
std::string webFrame(const std::string& name, float x, float y, float w, float h);
// A framed button with its label; a disabled one is dimmed and has no click area.
std::string arenaButton(float x, float y, float w, float h, const std::string& label, const std::string& act,
                        float fontSize, bool enabled, const std::string& id);

// The piece of a quality frame's name: "q1" .. "q5" ("q3" for 4 too), "q0"
// for anything else.
std::string qualityClass(double quality);

// One column of an arena table: its header, width in dp and the row key it shows.
struct ArenaColumn {
    std::string label;
    float width = 0;
    std::string key;
};
// The header row of a table at (x, y).
std::string arenaTableHeader(float x, float y, const std::vector<ArenaColumn>& columns);
// The striped rows of a list from y 0; contentHeight grows by each row drawn.
std::string arenaTableRows(const nlohmann::json& list, const std::vector<ArenaColumn>& columns, float& contentHeight);
// A bold label and the image "web/pa-g-<icon>.png", centred together in the width.
std::string labelWithIcon(float x, float y, float w, float h, const std::string& icon, const std::string& text,
                          bool iconAfter, const char* extraStyle);

// The image path of one frame of a body's motion at a facing.
std::string motionFrameUrl(const std::string& bodyCode, const std::string& motion, int facing, int frame);

// A pet of a replay is known by its side, a colon and its slot ("a:0", "b:3").
std::string petActorKey(const std::string& side, int index);

class PetArena : public SysPanel {
public:
    struct ReplayEffect {
        int kind = 0;  // 0 projectile, 1 burst, 2 slash, 3 damage number
        double startedAt = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool magic = false;
        std::string text;
        bool crit = false;
    };
    struct ActorAnim {
        std::string bodyCode;
        int facing = 6;
        std::string motion = "idle";
        double motionStart = 0;
        double frameDuration = 0.15;
        bool dead = false;
    };

    PetArena();
    ~PetArena() override;

    const char* documentFile() override { return "petarena.rml"; }
    float width() override;
    float height() override;
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;
    float panelScale() override;

    void setMode(int m);
    void refreshHome();
    void applyWindowSize();
    // The fight sent by the service becomes the replay of the replay view.
    void loadFight(const nlohmann::json& fightDocument);

    // Views; the home view reads the wall clock the caller gives (Unix ms).
    std::string renderHome(double nowMs);
    std::string renderShop();
    std::string renderTeamEditor();
    std::string renderHistory();
    std::string renderRanks();
    std::string renderLastRanks();
    std::string renderHelp();
    void renderReplay();
    void teamEditorAction(const std::string& act, const std::string& id);

    // ---- the team editor ----
    // The editor's state from the team document.
    void loadTeamState();
    void togglePetInTeam(std::int64_t petId);
    // The pet's skill slots, created on first use and always skillSlotCount long.
    std::vector<std::int64_t>& loadoutFor(std::int64_t petId);
    // The owned pet of that id in the team document; none without one.
    const nlohmann::json* findOwnedPet(std::int64_t petId) const;
    void readTeamNameInput();
    int skillSlotCount() const;
    int teamMax() const;

    // ---- the fight replay ----
    void replayAction(const std::string& act, const std::string& id);
    void beginRound();
    // Advances the active round (and starts the next auto-played one); once a frame.
    void stepReplay();
    void restartReplay();
    int roundCount() const;
    std::vector<nlohmann::json> teamOf(const std::string& side) const;
    static std::pair<float, float> slotOrigin(const std::string& side, int index, int teamSize);
    std::pair<float, float> strikePoint(const std::string& side, int index) const;
    double hpAfterRounds(const std::string& side, int index, int rounds) const;
    void setMotion(const std::string& key, const std::string& motion, double lengthMs);
    int motionFrameCount(const ActorAnim& anim, const std::string& motion, int maximum);
    double replayNow() const;

    // The own record of the home document: the first member, in key order,
    // that holds "rid" or "max"; an empty object without one.
    nlohmann::json ownRecord() const;
    // The seconds left of the cool-down ending at the Unix time `cdMs`,
    // rounded up and held to 0 .. kArenaMaxCooldownSecs.
    static double cooldownSecondsLeft(double cdMs, double nowMs);
    // The toast of a fight result push.
    static std::string fightMessage(const nlohmann::json& payload);

    nlohmann::json arenaData;
    nlohmann::json shopData = nlohmann::json::object();
    bool shopOpen = false;
    bool arenaLoaded = false;
    int mode = kArenaHome;
    nlohmann::json teamData;
    nlohmann::json historyData = nlohmann::json::array();
    nlohmann::json fight;
    nlohmann::json sysMsgData = nlohmann::json::object();
    nlohmann::json rankData = nlohmann::json::object();
    nlohmann::json lastRankData = nlohmann::json::object();
    bool autoReplay = false;
    // A replay was asked for and its fight has not come yet: the accepted
    // answer closes the panel, and the fight's arrival opens it again on the
    // replay view.
    bool replayAsked = false;
    int rankGroup = 0;
    double cooldownSecs = 0;
    double dailyMax = 20;
    bool teamLoaded = false;
    bool historyLoaded = false;
    // The team editor: the name being edited, whether the service locked it,
    // the chosen pets in order (the leader first), each pet's skill slots
    // (0 an empty slot), the pet whose skills are edited (0 none), the page of
    // the owned pets and the last click on a team slot (game clock, pet id).
    std::string teamName;
    bool teamNameLocked = false;
    std::vector<std::int64_t> teamPetIds;
    std::map<std::int64_t, std::vector<std::int64_t>> loadouts;
    std::int64_t skillPetId = 0;
    int listPage = 0;
    bool teamStateLoaded = false;
    double lastSlotClickAt = -10;
    std::int64_t lastSlotClickId = 0;
    // The rounds of the fight being replayed (an empty array when its log
    // is not a list).
    nlohmann::json fightLog = nlohmann::json::array();
    std::vector<ReplayEffect> effects;
    std::map<std::string, ActorAnim> actorAnims;
    std::map<std::string, double> hpShown, hpFrom, hpChangedAt, hitAt;
    int roundsDone = 0;
    bool autoPlay = false;
    bool stepActive = false;
    bool finished = false;
    double speed = 1.0;
    double finishedAt = -10;
    double stepStartedAt = -10;
    double nextStepAt = -1;
    nlohmann::json round;
    std::string logLine;
    std::string lungeKey;
    double lungeAt = -10;
    float lungeDx = 0, lungeDy = 0;
    bool lungeReturning = false;
    int stepPhase = 0;
    float scrollY = 0;
    DragScroll drag;
    double shownSecond = -1;
    // The replay scene's markup, rebuilt every frame in place.
    std::string sceneMarkup;
};

}  // namespace qz
