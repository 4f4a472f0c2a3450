#pragma once
// The pet guard windows: the outer panel ("pet-guard": five outer positions,
// the pets that may be placed, guard 0's upgrade and the doors to guards
// 1-4) and the inner panel ("pet-guard-inside": the chosen guard's five
// slots and its upgrade), shown side by side over one shared GuardCache.
// Every position is in design units: design point (x, y) lies at panel dp
// (originX + x * designScale, originY + y * designScale).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

struct GuardCache;

// The guard pair's shared state on the game (null without a game).
GuardCache* guardCache(Game* game);

struct GuardPoint {
    float x = 0, y = 0;
};
// Top-left design corner of outer slot i (clamped to 0-4).
GuardPoint outerSlotPos(int i);
// Top-left design y of inner slot k (0-4) of the chosen guard.
float innerSlotTop(int k);
// The pet's "iconUrl", or the icon path of its "iconCode".
std::string petIconPath(const nlohmann::json& pet);
// The image is ready in the interface cache, with or without a leading "/".
bool imageReady(const std::string& path);
// Names of the guards 0-4.
const char* guardName(int sid);
// Growth grade 0-4 of a growth rate (thresholds 1.1, 1.3, 1.6, 2.0; NaN 4).
int growGrade(double rate);
// Frame colour of a grade (clamped to 0-4).
const char* gradeColour(int grade);
std::string fmtFloat4(double value);
// A percentage with four decimals, trailing zeros and point dropped.
std::string guardFactorText(double pct);
// Texts and maxima of the guard bonus attributes by attribute id; null for
// an id the tables lack.
const char* guardPropName(int id);
const char* guardPropMax(int id);

class GuardBase : public SysPanel {
public:
    ~GuardBase() override;

    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    bool wheelScroll() override { return true; }
    bool hasDrawOver() override { return true; }
    bool autoEnlarge() override { return true; }

    // Pet id placed on the slot; below 1 means empty.
    std::int64_t slotPetId(int slot) const;
    // The player's pet with that id, or null.
    const nlohmann::json* petById(std::int64_t id) const;
    // The panel point (x, y) lies in the 36 x 36 design square at (sx, sy).
    bool inSlotBox(float x, float y, float sx, float sy) const;
    void putUp(int slot, std::int64_t petId);
    // Upgrades guard sid with tokens, or asks to pay the rest in gold.
    void ask(int sid);
    // Shows the document once every image the view lists is ready (three
    // passes), or after 700 ms.
    void revealWhenReady(const std::vector<std::string>& images);
    void mergeGuardData(const nlohmann::json& r);
    void markBothDirty();

    // ---- markup in design units ----
    std::string hitAt(float x, float y, float w, float h, const char* act, const std::string& id) const;
    std::string imageAt(const std::string& path, float x, float y, float w, float h) const;
    std::string textAt(float x, float y, float w, float h, float font, const char* colour, const std::string& text,
                       const char* align, bool wrap) const;
    std::string shadeBox(float x, float y, float w, float h) const;
    std::string backdrop(const std::string& image);
    // One guard slot whose square has its top-left design corner at (x, y).
    std::string slotMarkup(int slot, float x, float y, bool noButtons);
    int petGrade(std::int64_t petId);
    // The document's folder followed by name.
    std::string docRelativePath(const std::string& name) const;

    int lastUpgradeSid = -1;
    float originX = 0, originY = 0, designScale = 1;
    bool revealing = false;
    std::int64_t revealStart = 0;
    int readyFrames = 0;

    // The shared state, joined on first use (the game is set after
    // construction); a panel without a game keeps a state of its own.
    GuardCache& cache();

protected:
    explicit GuardBase(bool outer) : outer_(outer) {}
    void hideUntilReady();
    void setWinOpacity(float v);

private:
    bool outer_;
    std::shared_ptr<GuardCache> cache_;
};

class PetGuardOut : public GuardBase {
public:
    PetGuardOut();
    ~PetGuardOut() override;

    const char* documentFile() override { return "petguard.rml"; }
    float width() override { return 405.52f; }
    float height() override { return 264.1f; }
    // Enlarged until the smallest text, the pet grid's page counter, reads at
    // the floor, as far as the window allows.
    float panelScale() override;
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void pointer(int phase, float x, float y) override;
    bool hasDrawOver() override { return false; }

    void raiseInside();
    void render() override;
    // The pets the grid may show: not placed, eligible, of the chosen grade,
    // strongest first. Pointers into the player's pet list.
    std::vector<const nlohmann::json*> candidatePets();

    // The page counter's font in design units, the smallest the panel draws.
    static constexpr float kCounterFont = 11;

    float pressX = 0, pressY = 0;
    float lastDragY = 0;
    std::int64_t pressedPetId = 0;
    bool scrollingList = false;
    std::vector<std::int64_t> cardPetIds;

private:
    void doAction(const std::string& act, const std::string& id);
};

class PetGuardIn : public GuardBase {
public:
    PetGuardIn();
    ~PetGuardIn() override;

    const char* documentFile() override { return "petguardin.rml"; }
    float width() override { return 405.52f; }
    float height() override { return 239.31f; }
    // Its smallest text is 7.15 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 7.15f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void pointer(int phase, float x, float y) override;
    // The inner panel takes a pointer release before the outer one, so that
    // a pet dragged from the outer grid can land on an inner slot.
    bool dropOnSlot(float x, float y);
    // The chosen guard's picture, pet, level, cost, five slots with their
    // factors and its bonus lines.
    void render() override;
};

}  // namespace qz
