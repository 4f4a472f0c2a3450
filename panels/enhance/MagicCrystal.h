#pragma once
// The magic crystals: sixteen crystals, one per attribute, activated, charged
// with points of one of two stocks (permanent and temporary points), raised a
// level and emptied again. The service keeps every crystal's state and
// pushes it ("onInitMagicCrystalData") with the stocks ("onUPP"); the panel
// draws it and turns clicks into calls, asking for the state after each
// answer. Two keys open it, each with its own instance. Main thread only.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/DragScroll.h"
#include "panels/SysPanel.h"

namespace qz {

// The attribute names of the crystals, by index 0 to 15.
extern const char* const crystalStatNames[16];
// The bonus a crystal gives for its points at its level (held to 0..9), cut
// to four decimals; 0 for an index outside 0..15 or no points.
double crystalBonus(int index, int level, double points);
// The number cut to four decimals, "%.4f".
std::string fmtFloor4(double value);
// The number truncated toward zero (held to the 64-bit range), in decimal.
std::string fmtInt(double value);

class MagicCrystal : public SysPanel {
public:
    MagicCrystal() = default;
    ~MagicCrystal() override;

    const char* documentFile() override { return "magiccrystal.rml"; }
    float width() override { return 506.0f; }
    float height() override { return 410.0f; }
    float panelScale() override;
    void opened() override;
    // Every open writes the whole view, the amount field's value included;
    // a new document's field is bound at its open.
    bool reloadsDocument() override { return true; }
    void documentReloaded() override { amountBound = false; }
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    void requestData();
    // The largest charge the chosen stock allows, 1 to 9999.
    int maxAmount() const;
    std::string crystalButton(float x, float y, float w, float h, const std::string& label, const std::string& act,
                              const std::string& id, float fontSize) const;

    nlohmann::json crystals = nlohmann::json::object();
    nlohmann::json props = nlohmann::json::object();
    int page = 0;
    int amount = 100;
    std::string pointKind = "1";
    bool amountBound = false;
    float listScroll = 0.0f;
    DragScroll drag;
};

}  // namespace qz
