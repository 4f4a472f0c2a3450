#pragma once
// The weekly mystery: a case read over the week, clues gathered by playing
// and one accusation a day, beside the daily hunt for the hidden Pedrinha.
// The service keeps every rule; the panel keeps the last case state it sent
// (asking again every 30 s while it shows), redraws its countdowns once a
// second and sends an accusation after the player confirms it.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/HeldCall.h"
#include "panels/SysPanel.h"

namespace qz {

class Misterio : public SysPanel {
public:
    static constexpr double kInfoPeriod = 30.0;  // seconds of game clock between state requests
    static constexpr double kTickSeconds = 1.0;  // countdowns redraw once a second
    static constexpr double kToastSeconds = 8.0;

    Misterio() = default;
    ~Misterio() override;

    const char* documentFile() override { return "misterio.rml"; }
    float width() override { return 760.0f; }
    float height() override { return 480.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;

    void sendCase(nlohmann::json args);
    // The markup of "dyn".
    std::string buildView();
    // "Dd Hh" from a day, "HhMMmin" from an hour, "M:SS" below; under a second 0:00.
    static std::string fmtCountdown(double seconds);

    nlohmann::json data = nlohmann::json::object();
    std::string toastText;
    double toastUntil = 0.0;
    double lastInfoAt = 0.0;
    double lastTickAt = 0.0;
    double dataAt = 0.0;
    int selected = -1;

    // The state poll and an accusation share one method: an accusation made
    // while the poll is out waits for that reply and goes then.
    HeldCall heldCall{"misterioSemana"};

private:
    double clock() const;
    std::string caseAndSuspects(bool solved, bool accusedToday, int lastWrong) const;
    std::string pedrinha(double elapsed, double serverNow) const;
    std::string clues(double serverNow) const;
    std::string bottomBar(bool solved, bool accusedToday) const;
};

}  // namespace qz
