#pragma once
// The hard-stone seal: each of the twelve worn pieces carries a seal of up to
// ten holes, hole k belonging to the piece's socket k. Holes are bored in
// order once the socket is open, a bored hole takes one gem of the bag, and
// the seal's level is refined with stone powder. The service keeps every
// rule; the panel draws the state it sends, turns clicks into calls and asks
// for the whole state again after each answer. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

// The state of hole k (1 to 10) of a seal whose bored holes hold `holes`
// (above 0 a stone): "locked" beyond the bored ones, "gem" or "empty".
std::string pdHoleState(const std::vector<int>& holes, int k);

class PedraDura : public SysPanel {
public:
    PedraDura() = default;
    ~PedraDura() override;

    const char* documentFile() override { return "pedradura.rml"; }
    float width() override { return 520.0f; }
    float height() override { return 297.0f; }
    // Its smallest text is 7.8 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 7.8f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;

    void requestData();
    // The piece record of an equipment position (an empty object without one).
    nlohmann::json pieceRecord(int position) const;
    // The sockets opened on the piece's equipment, 0 to 10.
    int readHoleNum(int position) const;
    // The bored holes' values, in hole order, and the seal level (at least 1).
    void readSealStones(int position, std::vector<int>& holes, int& level) const;
    // The record of column k of the piece (an empty object without one).
    nlohmann::json readHoleInfo(int position, int k) const;
    // The positions 1 to 12 that hold a worn item, in increasing order.
    std::vector<int> listEquippedPositions() const;
    // The gems of the bag, in bag order.
    std::vector<nlohmann::json> collectBagGems() const;
    // Whether an item of the bag counts as a gem.
    static bool isBagGem(const nlohmann::json& item);

    nlohmann::json data;
    double powder = 0.0;
    bool loaded = false;
    int piece = 0;
    int column = 0;
    int pickHole = 0;

private:
    void clickHole(int h);
    std::string gemChooser() const;
};

}  // namespace qz
