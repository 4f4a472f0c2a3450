#pragma once
// The pet stone window (key "pet-stone"): combining five equal gems into one
// of the next level, setting gems into the holes of pet equipment and
// taking them out, and dismantling gems into stone dust. The service owns
// every value and sends one document, kept whole; the panel keeps the tab,
// pages, chosen gems and piece, the quantity and a gem catalogue merged from
// every document.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

class PetStone : public SysPanel {
public:
    PetStone();
    ~PetStone() override;

    const char* documentFile() override { return "petstone.rml"; }
    float width() override { return 600; }
    float height() override { return 400; }
    // Its smallest text is 9.5 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 9.5f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    bool wheelScroll() override { return false; }
    bool autoEnlarge() override { return true; }

    void requestPanel();
    // Applies a document that holds "bag"; anything else changes nothing.
    void applyPanelData(const nlohmann::json& document);
    void resolveWithPassword(int gem, int count, const std::string& password);
    // The quantity field's change: the typed text, kept within 1..maxQuantity.
    void quantityTyped(const std::string& text);

    int bagCount(int gem) const;
    std::vector<std::pair<int, int>> bagEntries() const;
    std::vector<const nlohmann::json*> equipEntries() const;
    nlohmann::json currentEquip() const;
    nlohmann::json catalogEntry(int gem) const;
    int gemLevel(int gem) const;
    int maxQuantity() const;

    // ---- markup pieces (dp, scale 1) ----
    std::string buttonMarkup(float x, float y, float w, float h, const std::string& label, const std::string& act,
                             const std::string& id, bool active = false,
                             bool inert = false) const;
    std::string gemCellMarkup(float x, float y, float size, int gem, int count, bool selected, const std::string& act,
                              const std::string& id) const;
    std::string quantityRow(float top, const std::string& label);
    std::string bonusText(int gem) const;

    nlohmann::json data = nlohmann::json::object();
    std::map<int, nlohmann::json> catalog;
    int tab = 0;
    int bagPage = 0;
    int equipPage = 0;
    int quantity = 1;
    int composeGem = 0;
    int resolveGem = 0;
    int inlayGem = 0;
    std::int64_t selectedEquip = 0;
    bool quantityBound = false;

private:
    void clampQuantity();
    std::string composeBench();
    std::string resolveBench();
    std::string inlayBench();
};

// Colour of a gem level (clamped to 0-6).
const char* petStoneLevelColour(int level);
// A whole number as an integer, any other with up to two decimals and a
// decimal comma (2.5 is "2,5").
std::string petStoneBonus(double value);
// The label as a cell shows it: up to 6 bytes whole, a longer one cut to at
// most 5 bytes on a whole character, followed by ".".
std::string petStoneCellLabel(const std::string& label);

}  // namespace qz
