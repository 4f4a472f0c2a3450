#pragma once
// The harvest festival ("festival"): a timed farm event. The player grows
// golden fruit on the farm, delivers it for points, waters neighbours'
// farms, claims point chests, opens a daily chest of seeds and climbs a
// ranking. The panel shows the service's festival document (replaced whole
// by every answer and push), sends each move as one act of
// "festivalColheita", asks again every 30 s and leads to the farm with the
// golden seed in hand.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

class Festival : public SysPanel {
public:
    static constexpr float kWidth = 760.0f;
    static constexpr float kHeight = 480.0f;

    ~Festival() override;
    const char* documentFile() override { return "festival.rml"; }
    float width() override { return kWidth; }
    float height() override { return kHeight; }
    // Large enough that the smallest text reads at the floor of the window.
    float panelScale() override;
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    void send(nlohmann::json args);
    void apply(const nlohmann::json& result, bool fromAct);
    std::string buildView() const;
    std::string rewardRow(const nlohmann::json& reward, float x, float y, float size) const;
    static std::string rewardText(const nlohmann::json& reward);
    // The deliver button's points: points a fruit times fruits, with the
    // animals' bonus, rounded half away from zero.
    static double deliverPoints(double perFruit, double fruits, double petBonus);

    nlohmann::json data = nlohmann::json::object();
    std::string toastText;
    double toastUntil = 0.0;
    double lastFetch = 0.0;

private:
    double clock() const;
};

}  // namespace qz
