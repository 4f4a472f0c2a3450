#pragma once
// The alchemy game (key "alchemy"): five rounds of up to nine prize slots.
// The service decides each round; the panel runs a highlight over the
// round's prizes until it lands on the one the service chose, and keeps
// whatever the service sends meanwhile until the run has finished.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// The slot where a spin stops: the first position (in slot steps) past at
// least one more full turn of `slotCount` slots from `position` that shows
// `target`.
double alchemySpinTarget(double position, int slotCount, int target);

class Alchemy : public SysPanel {
public:
    Alchemy() = default;
    ~Alchemy() override;

    const char* documentFile() override { return "alchemy.rml"; }
    float width() override { return 660; }
    float height() override { return 440; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    // The (slot index, slot record) of every prize slot of the round number.
    std::vector<std::pair<int, nlohmann::json>> slotsOfRound(int round) const;
    // The highlight's position in slot steps at the current game time.
    double spinPosition() const;
    // The whole markup of the view as it stands.
    std::string buildView();

    nlohmann::json data = nlohmann::json::object();
    int round = 0;
    bool running = false;
    bool lost = false;
    int targetSlot = -1;
    int slotCount = 9;
    double playTime = 0.0;
    double spinStart = -1.0;
    double spinFrom = 0.0;
    double spinTo = 0.0;
    double runEnd = -1.0;
    nlohmann::json pendingPanel;
    std::vector<std::string> pendingMessages;
    std::string bannerText;
    double bannerTime = -100.0;

private:
    void loadPanelData();
    void applyPanelData(const nlohmann::json& payload);
    void startSpin(const nlohmann::json& result);
    void finishRun();
    void showPrize(const nlohmann::json& prize, const std::string& text);
    void animateBanner();
    std::string slotHighlight(const std::vector<std::pair<int, nlohmann::json>>& list, int index, const char* cls,
                              float opacity) const;
    double now() const;
    void buildRows();

    // The rows and their prize slots change only with the data, so they are
    // built once per data: each piece is a slot's frame (or a row), then its
    // icon; the pulsing frame of the held prize goes between the two.
    struct RowPiece {
        std::string frame, icon;
        int row = 0;
        double templateId = 0;
        float x = 0, y = 0;
    };
    std::vector<RowPiece> rowPieces;
    int currentFilled = 0;
    bool rowsStale = true;
};

}  // namespace qz
