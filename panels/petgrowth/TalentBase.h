#pragma once
// What the pet talent panel and the talent stone bag share: the talent
// document (each panel keeps its own copy, both take every reload), the
// reload after every talent action, the display scale and side-by-side
// placement of the pair, and the drag of a stone from one panel to the other.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"
#include "panels/petgrowth/PetgrowthState.h"

namespace qz {

// A stone in the bag: its template id and how many there are.
struct BagStone {
    std::int64_t stone = 0;
    int count = 0;
};

// The smallest text either talent panel draws, in dp at scale 1: the scale
// that keeps it at the floor is small enough for the pair to stand side by
// side on a window of 800 x 600.
constexpr float kTalentSmallestTextDp = 12.0f;

class TalentBase : public SysPanel {
public:
    ~TalentBase() override;

    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    bool wheelScroll() override { return false; }
    float panelScale() override;

    // Called after a new document was stored.
    virtual void dataLoaded() {}
    // Called after the result of a talent action call.
    virtual void actionDone(const std::string& method, bool success) { (void)method, (void)success; }

    void requestData();
    // Places this panel beside its partner; true when the talent panel calls.
    void placePair(bool talentSide);
    // Brings this panel in front of its partner while both are open, for a
    // press at (x, y) of this panel that the partner does not cover.
    void raiseInPair(float x, float y);
    BagStone stoneAt(int position) const;
    nlohmann::json infoOf(std::int64_t id) const;
    // The summed energy of the stones set into stone slots.
    int stoneEnergy() const;
    // The drag image of a stone picked in the panel of `source`.
    void dragMove(int source, float x, float y);
    void hideGhost();

    // Markup pieces both views draw with (panel dp, scale 1).
    // An image of the icon code in the box; nothing for an empty code.
    std::string imageAt(const std::string& code, float x, float y, float w, float h) const;
    // One 34 dp cell: its frame image (when it differs from the icon), the
    // icon, a count above 0, the click area and the tip opening to the left
    // or right, above or below; an inert click area (nothing its click
    // could change) carries the disabled mark.
    std::string slotCell(float x, float y, const std::string& icon, const std::string& tip, const std::string& act,
                         const std::string& id, int count, bool tipLeft, bool tipAbove,
                         const std::string& frame, bool inert = false) const;
    // The name in its quality colour, the level and the description of a
    // stone; nothing when the stone has no record.
    std::string stoneTip(std::int64_t stone) const;

    bool hasTalents() const { return data.is_object() && data.contains("tal"); }
    // Both talent panels exist and are open.
    bool bothOpen() const;
    // The pet talent panel's width while both talent panels are open, else 0.
    float talentPanelWidth() const;
    TalentDrag& drag();

    nlohmann::json data = nlohmann::json::object();

protected:
    TalentBase() = default;
    // Joins the pair's shared record (the game's one) on first use.
    TalentShared& shared();
    // Forgets this panel in the shared record; a drag in progress ends.
    void leavePair();

private:
    std::shared_ptr<TalentShared> shared_;
};

// The pair's display scale: the plain fit with 24 dp of margin, limited by
// the two widths side by side (12 dp of margin) when `pairWidth` is above 0,
// held to 0.5..1.2666667.
float talentPanelScale(float width, float height, float screenWidthDp, float screenHeightDp, float pairWidth);

// The id of a clicked element as a decimal integer (held to +-1000000); 0
// for anything that is not one.
int talentIdNumber(const std::string& id);

// The talent action methods whose results reload the document.
bool isTalentActionMethod(const std::string& method);

}  // namespace qz
