#pragma once
// The quiz contest: a scheduled live event in which registered players answer
// a series of timed multiple-choice questions. The panel keeps the contest
// state the service reports (asking again every 30 s, 20 s while a contest
// runs), follows each question through its reading and answering stages on
// the game clock, and sends every player request through one call.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

class Concurso : public SysPanel {
public:
    static constexpr double kPollIdle = 30.0;     // seconds between state requests
    static constexpr double kPollRunning = 20.0;  // the same while a contest runs
    static constexpr double kNoticeSeconds = 6.0;
    static constexpr double kTickSeconds = 0.25;  // countdowns redraw four times a second
    static constexpr double kReadSeconds = 5.0;   // reading stage when the push gives none
    static constexpr double kWriteSeconds = 15.0; // answering stage when the state gives none

    Concurso() = default;
    ~Concurso() override;

    const char* documentFile() override { return "concurso.rml"; }
    float width() override { return 560.0f; }
    float height() override { return 440.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    bool staysOpen() override { return phase == "run"; }

    void sendAct(nlohmann::json args);
    void showNotice(const std::string& text);
    void applyState(const nlohmann::json& reply);
    // The markup of "dyn".
    std::string buildView();

    nlohmann::json data = nlohmann::json::object();
    nlohmann::json question;
    nlohmann::json top = nlohmann::json::array();
    nlohmann::json self = nlohmann::json::object();
    std::string phase = "idle";
    std::string stage;
    std::string right;
    std::string notice;
    double stageEnd = 0.0;
    double startAt = 0.0;
    double lastSync = 0.0;
    double lastTick = 0.0;
    double noticeUntil = 0.0;
    std::int64_t pickedCid = 0;
    bool joined = false;
    bool dropped = false;
    bool star = false;
    std::string answer;

    // "M:SS" under an hour, "HhMMmin" from there; seconds rounded up, below 0 as 0.
    static std::string countdownText(double seconds);

private:
    double clock() const;
    std::string actionButton(float x, float y, float w, float h, const std::string& label, const char* act,
                             const std::string& id, bool enabled, const char* cls, float fontSize,
                             bool twoLines = false) const;
    std::string questionScreen(double now) const;
    std::string registrationScreen(double now) const;
    std::string idleScreen(double now) const;
    std::string rankingAndHelps() const;
};

}  // namespace qz
