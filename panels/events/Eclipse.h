#pragma once
// The eclipse night: a timed event in which teams descend a tower of cursed
// floors and earn fragments that buy items in a shop open only during the
// night. The service keeps every rule; the panel keeps the last state it
// sent (asking again every 20 s while it shows), follows its pushes, runs the
// countdown to the night's end or the next night from that state, and sends
// a purchase after the player confirms it.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/HeldCall.h"
#include "panels/SysPanel.h"

namespace qz {

class Eclipse : public SysPanel {
public:
    static constexpr double kInfoPeriod = 20.0;  // seconds of game clock between state requests
    static constexpr double kToastSeconds = 6.0;

    Eclipse() = default;
    ~Eclipse() override;

    const char* documentFile() override { return "eclipse.rml"; }
    float width() override { return 760.0f; }
    float height() override { return 480.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    void sendAct(nlohmann::json args);
    // Takes a state that carries "active"; a call's result also shows its "msg".
    void applyState(const nlohmann::json& value, bool showMessage);
    // "HH:MM:SS" below a day, "Dd HHh MMmin" from there, to the night's end
    // while one runs, else to the next one, moved on by the game time since
    // the state arrived.
    std::string countdownText() const;
    // The markup of "dyn".
    std::string buildView();

    nlohmann::json data = nlohmann::json::object();
    std::string toastText;
    double toastUntil = 0.0;
    double lastInfoAt = 0.0;
    double dataAt = 0.0;

    // The state poll and a purchase share one method: a purchase made while
    // the poll is out waits for that reply and goes then.
    HeldCall heldCall{"noiteEclipse"};

private:
    double clock() const;
    std::string towerOrCurses(bool active) const;
    std::string shop(bool active);
    std::string records(bool active) const;
};

}  // namespace qz
