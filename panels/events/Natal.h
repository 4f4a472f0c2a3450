#pragma once
// The advent calendar of the Christmas event: 25 doors, one a day, each with
// a task and a reward, kept by the game service. The panel keeps the
// service's state as it arrives (asking again every 20 s while it shows),
// draws the doors, the selected door's card and the event's counters, and
// sends the player's two requests: open a door whose task is done, or
// recover a missed door for silver after a question.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

class Natal : public SysPanel {
public:
    static constexpr double kInfoPeriod = 20.0;  // seconds of game clock between state requests
    static constexpr double kToastSeconds = 6.0;

    Natal() = default;
    ~Natal() override;

    const char* documentFile() override { return "natal.rml"; }
    float width() override { return 760.0f; }
    float height() override { return 480.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    void requestInfo();
    // Takes a state (a call's result or a push; only a result shows its message).
    void applyResult(const nlohmann::json& value, bool fromCall);

    // The image of one reward item, and the reward of a door in its box.
    static std::string itemIcon(const nlohmann::json& item);
    std::string rewardMarkup(const nlohmann::json& reward, float x, float y, float w, int maxRows);
    // The markup of "dyn"; also settles `selDay` on a door.
    std::string buildView();

    nlohmann::json data = nlohmann::json::object();
    int selDay = 0;
    std::string toastText;
    double toastUntil = 0.0;
    double lastInfoAt = 0.0;

private:
    double clock() const;
    void send(nlohmann::json request);
};

}  // namespace qz
