#pragma once
// The aura altar: one piece of the red armour set, worn or in the bag, gets
// its aura grade raised (I to X) or its inscription lines rewritten, one line
// at most kept locked. The service decides every outcome, cost and chance;
// the panel shows its altar document, sends the player's choices and keeps a
// short log of the last outcomes. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// The grade's name ("Prata" ... "Prismática"; "" for 0); grades below 0 read
// as 0 and above 10 as 10.
const char* auraGradeName(int grade);
// "%.1f" of the value with a decimal comma ("12,5").
std::string fmtDecimalComma(double value);
// A copy of the value when it is an object, else an empty object (a string
// holding an object's text is not read).
nlohmann::json jsonObjectOrEmpty(const nlohmann::json& value);
// The tooltip of an altar material: name, icon code and held count.
nlohmann::json materialTipJson(const std::string& code, const std::string& name, double count);

class AuraAltar : public SysPanel {
public:
    struct HistoryLine {
        bool ok = false;
        std::string text;
    };

    AuraAltar() = default;
    ~AuraAltar() override;

    const char* documentFile() override { return "aura.rml"; }
    float width() override { return 760.0f; }
    float height() override { return 486.0f; }
    float panelScale() override;
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;

    void requestData();
    // Worn pieces (free slots left out), then every bag piece.
    std::vector<nlohmann::json> armourPieces() const;
    // The picked piece; when it is gone, the first eligible candidate, else
    // the first one, and the pick follows it. Null without candidates.
    nlohmann::json selectedItem();

    std::string itemCell(const nlohmann::json& item, float x, float y, float size, bool big);
    void armourRow(std::string& out, const nlohmann::json& entry, float& y);
    std::string altarMarkup(const nlohmann::json& sel);
    std::string inscriptionsMarkup(const nlohmann::json& sel);

    nlohmann::json data;
    bool loaded = false;
    std::int64_t pickSlot = -1;
    std::int64_t pickInstance = 0;
    bool useSeal = false;
    bool untilUp = false;
    std::string lockedLine;
    std::vector<HistoryLine> history;
};

}  // namespace qz
