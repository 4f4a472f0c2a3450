#pragma once
// The battle document's generated parts as plain functions of what they
// show: the command bar's numbers, the pet panels, the spectator bar, the
// buff strip and its tooltip, the banners' curves and the revive popup's
// texts. The frame step feeds them from the battle state and writes what
// changed into the documents.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qz {

// ---- command bar ----
// The battle scene scale a slider value stores: the nearest multiple of 5
// (halves up), kept within 50..130.
int battleScaleStep(int percent);
// The battle speed a slider's value text stores: rounded, kept within 1..10.
int battleSpeedFromText(const std::string& text);
// The countdown's number: whole seconds left, rounded up, never below 0.
int countdownSeconds(double deadline, double now);
// Top of the command menu for a window `heightDp` high.
float commandBarTop(float heightDp);

// ---- pet swap and pet magic panels ----
struct PetSwapView {
    std::string markup;  // frame images and one slot per pet
    float heightDp = 106.0f;
};
// The swap grid for the pet list (entries read leniently) with the fighting
// pet `currentId` marked.
PetSwapView petSwapGrid(const nlohmann::json& petList, std::int64_t currentId);
// The pet magic panel's content: three tabs, the skills of `tab` (already
// clamped to 0..2) and their level buttons; `chosen` is the picked skill id.
std::string petMagicRml(const nlohmann::json& petSkills, int tab, std::int64_t chosen);

// ---- spectator and replay bar ----
struct WatchBarInput {
    bool spectating = false;
    bool replaying = false;
    std::int64_t replayId = 0;
    int replayRound = 0;
    int replayRounds = 0;
    std::string replaySide, sideAName, sideBName;
    const nlohmann::json* players = nullptr;  // [{"side", "cid", "name"}], or none
    std::int64_t targetCid = 0;
    int spectatorCount = 0;
};
std::string watchBarRml(const WatchBarInput& in);

// ---- top buff strip and its tooltip ----
// An active element chain on one combatant, as the round playback keeps it.
struct ChainEntry {
    std::string name, iconCode, description;
    int links = 0;
    double start = 0.0, duration = 0.0;
};
// The strip entry of an active chain on a combatant at `position`.
nlohmann::json chainBuffEntry(const ChainEntry& chain, int position);
// Merges `list` into `combined`: an entry with the name and icon of one
// already there only raises that one's rounds.
void mergeBuffEntries(nlohmann::json& combined, const nlohmann::json& list);
// The tooltip of one strip entry; empty when there is nothing to show.
std::string buffTipRml(const nlohmann::json& entry);
// Left edge of the tooltip under a badge at `x` (width `w`) in a window `W` dp wide.
float buffTipLeft(float x, float w, float W);

// ---- banners ----
struct KoSkinRow {
    const char* name;
    const char* title;
    const char* outline;
    const char* shadow;
};
// The row of a knock-out skin name; the first row ("classic") for an unknown one.
const KoSkinRow& koSkinRow(const std::string& name);
struct KoBannerFrame {
    bool shown = false;
    double opacity = 0.0, scale = 1.0, dx = 0.0, dy = 0.0;
};
// The knock-out banner `elapsed` seconds into a knock-out with that skin.
KoBannerFrame koBannerAt(double elapsed, const std::string& skin);
struct IntroBandFrame {
    bool shown = false, running = false;
    double opacity = 0.0, scale = 1.0;
};
// The intro band for `introStartAt` (game clock, -2 while not started)
// with the animation speed factor `speedFactor`.
IntroBandFrame introBandAt(double introStartAt, double now, double speedFactor);
// Opacity of the start banner `remaining` seconds before it ends (not clamped).
double startBannerOpacity(double remaining);
// Opacity of the skill-name flash `d` seconds after it began; negative when hidden.
double skillNameOpacity(double d);

// ---- revive popup ----
struct ReviveInput {
    bool hasDoll = false, canPayGold = false, dollTimed = false;
    std::int64_t dollCount = 0, gold = 0;
    int goldCost = 18;
    std::string killer;
};
struct ReviveView {
    std::string key, decorator, killerRml, dollNote, goldNote, cost;
    bool itemOff = false, goldOff = false;
};
ReviveView reviveView(const ReviveInput& in);
// The server method of a popup action, or empty when that choice is not open.
std::string reviveMethod(const std::string& action, bool hasDoll, bool canPayGold);

}  // namespace qz
