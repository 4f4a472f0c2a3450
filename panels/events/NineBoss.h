#pragma once
// The nine-floor challenge: a tower of nine boss battles, where beating a
// floor unlocks the next and the floors beaten in a day give one reward a
// day (or, for a player who has not fought today, the highest unlocked
// floor's reward for gold). The service keeps the floors, battles and
// rewards; the panel shows the player's progress, starts a floor's battle
// (closing itself when it begins) and claims rewards.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

class NineBoss : public SysPanel {
public:
    static constexpr double kDirectClaimGold = 20.0;

    NineBoss() = default;
    ~NineBoss() override;

    const char* documentFile() override { return "nineboss.rml"; }
    float width() override { return 500.0f; }
    float height() override { return 440.0f; }
    // Its smallest text is 10.2 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 10.2f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    // The highest floor reached, 0 to 9.
    int highestFloor() const;
    // Entry i of the day's figures "df", or null when there is none.
    const nlohmann::json* dfEntry(std::size_t i) const;
    bool awardReceived() const;
    // The floors beaten today as the service words them ("" for none).
    std::string beatenToday() const;
    bool awardClaimable() const;
    // The markup of "dyn".
    std::string buildView() const;

    nlohmann::json data = nlohmann::json::object();
    int tab = 0;
    bool busy = false;
};

}  // namespace qz
