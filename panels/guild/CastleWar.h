#pragma once
// The castle war: a weekly war of two teams over the castles of 39 areas,
// met through eight panels that stack over one another (keys beginning with
// "castle-war") and share one CastleWarState on qz::Game. This header holds
// their common base, the lookups into an area's state document and the
// markup builders the views share.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "panels/SysPanel.h"

namespace qz {

struct CastleWarState;

// Every castle war panel shares the scale of a 955 x 600 dp panel, so the
// views line up over the map whatever their own size.
inline constexpr float kCastleRefWidth = 955.0f;
inline constexpr float kCastleRefHeight = 600.0f;

class CastleBase : public SysPanel {
public:
    ~CastleBase() override;

    // Stores the war documents a successful reply brings (for every castle
    // panel alike), then calls afterRpc with the raw reply.
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    // "onBattleStart" hides the panel.
    void event(const std::string& name, const nlohmann::json& payload) override;
    bool wheelScroll() override { return false; }
    float panelScale() override;
    virtual void afterRpc(const std::string& method, const nlohmann::json& result) { (void)method, (void)result; }

    void requestSingleState();
    void requestTotalState();
    // "how", "award", "news" and "rank"; false for any other action.
    bool sharedAction(const std::string& act, int n);
    void howTo();
    // The frame picture and its close button at the panel's width less 30.
    std::string frameMarkup(const char* image);

    // The shared state; the panel must have its game.
    CastleWarState& war();
    // The castle war panels open now with their documents, every one but the
    // world view, looked up in the game's panels at each call (a world left
    // behind took its panels with it).
    std::vector<SysPanel*> openCastlePanels();

    int seenRevision = -1;

protected:
    CastleBase() = default;
    // The panel's document on top of the other windows.
    void raiseOnTop();
    // A document is shown only by the frame after its opening, and a hidden
    // one cannot be raised: the raise asked for then is done on the first
    // frame that shows it (every view's render starts with this).
    void raiseWhenShown();
    bool raisePending = false;
};

// The scale rule on plain sizes: the 955 x 600 reference fitted into the
// window less 24 dp, held to 0.5 .. 1.2.
float castleScaleFor(float screenWidthDp, float screenHeightDp);

// ---- lookups into an area's state (the "singleState" document) ----
bool castleStateReady(const nlohmann::json& single);
int castleCount(const nlohmann::json& single);
int castleGrade(const nlohmann::json& single, int n);
std::string castleName(const nlohmann::json& single, int n);
const nlohmann::json* castleDetail(const nlohmann::json& single, int n);
// The cell of castle n on the area picture; a short or non-numeric entry reads as 0.
std::pair<float, float> castlePosition(const nlohmann::json& single, int n);
std::string castleTeamName(const nlohmann::json& single, double id);
const nlohmann::json* castleBossEntry(const nlohmann::json& single);

// ---- the grade tables ----
const char* castleGradeName(int grade);
const char* castleGradeColour(int grade);
const char* castlePictureCode(int grade);
float castleIconSize(int grade);
inline constexpr const char* kCastleAreaPicture = "4130220000300";

// Whole seconds until the next attack of a kind ("PVE" or "PVP") may be
// made, at game clock `clock`, from the counters stored at `flagTime`.
int nextAttackSeconds(const nlohmann::json& flags, double flagTime, const char* kind, double clock);
// "Ataques restantes" of a kind: validnum less fightnum, never below 0;
// -1 when the counters hold no entry of the kind.
int attacksLeft(const nlohmann::json& flags, const char* kind);
// <button class="link hit" data-act="ACT" style="BOX"><span>TEXT</span></button>, 18 dp high.
std::string linkButton(float x, float y, float w, const std::string& text, const std::string& act);

// A service number as an int: truncated toward zero, NaN 0, held to the int range.
int castleInt(double value);
// An action id read as a decimal integer (leading sign and digits; 0 when
// the text does not begin with a number).
int castleActionId(const std::string& id);

// The help text of the castle war, its seven lines joined by newlines.
const std::string& castleHelpText();

// Registers the eight castle war keys (called from the guild folder's registration).
void registerCastleWarPanels(PanelRegistry& registry);

}  // namespace qz
