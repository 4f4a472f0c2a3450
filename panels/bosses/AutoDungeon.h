#pragma once
// The automatic dungeon: the player picks a dungeon slot (and its difficulty
// where the slot offers one), pays silver to have the service clear it in the
// background, watches the running task count down, stops it or completes it
// for gold, and collects the reward of a finished one. Every task state lives
// on the service; the panel shows its last data, counts the running task down
// on the game clock between replies and turns clicks into calls. Created once
// by the registry and kept for the run. Main thread only.
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// "MM:SS" of the seconds rounded to the nearest whole second (halves away
// from zero); negative and non-finite values count as 0, minutes are not
// limited (7500 gives "125:00").
std::string fmtClock(double seconds);
// One red action button 28 dp high ("red hit", with " main" for the start
// and award actions); label and id go in as they stand.
std::string redButton(float x, float y, float w, const std::string& label, const std::string& act,
                      const std::string& id);

inline constexpr int kAutoDgSlotsPerPage = 6;
// Seconds one battle of a run lasts, for the running line's battle number.
inline constexpr double kAutoDgBattleSeconds = 180.0;
extern const char* const kAutoDgDifficultyNames[3];
extern const char* const kAutoDgDescription;

class AutoDg : public SysPanel {
public:
    // What a slot shows: 0 idle, 1 running, 2 waiting, 3 finished, the task
    // id found (for idle the slot's first id, 0 without any) and the entry
    // (the running object, the waiting or finished member; null when idle).
    struct TaskState {
        int state = 0;
        std::int64_t id = 0;
        nlohmann::json entry;
    };

    AutoDg() = default;
    ~AutoDg() override;

    const char* documentFile() override { return "autodg.rml"; }
    float width() override { return 720.0f; }
    float height() override { return 450.0f; }
    // Large enough that the card's small labels stay legible.
    float panelScale() override;
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    void requestData();
    // Takes the "neo" member of a reply or push (an object, or an object's
    // JSON text); anything without one changes nothing.
    void adoptData(const nlohmann::json& payload);
    nlohmann::json taskInfo(std::int64_t taskId) const;
    TaskState taskState(const nlohmann::json& slot) const;

    nlohmann::json data = nlohmann::json::object();
    int page = 0;
    double receivedAt = 0;
    double lastSecond = -1;
    std::int64_t openDifficultyTask = -1;
    std::map<std::int64_t, int> chosenDifficulty;
    std::string lastRunLine;

private:
    double now() const;
    void confirmThenSend(const std::string& method, const std::string& text, std::int64_t taskId);
    std::string card(const nlohmann::json& slot, int position, std::string& lists, std::string& runLine) const;
};

}  // namespace qz
