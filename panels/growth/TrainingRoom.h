#pragma once
// The phantom tower's training rooms (key "training-formation"): five
// advanced rooms of one seat each, which another player may take over by a
// fight of saved pet teams, and a public room with unlimited seats. The
// service runs rooms, timers, rewards and fights; the panel keeps its data
// document and a log of the messages the service pushes, fight results with
// links to the opponent and to the replay among them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// The label and state of one room button.
struct RoomButton {
    std::string label;
    bool enabled = true;
};

// The fixed rules text of the training rooms, seven lines joined by line feeds.
const std::string& trainingRoomRules();
// "MM:SS" under an hour, "HH:MM:SS" from an hour on, empty for no time (a
// value truncated to whole seconds; negative counts as none).
std::string formatDuration(double seconds);
// The header of the view for the data document (maintenance, the tower band,
// or the hint to climb the tower first).
std::string trainingRoomHeader(const nlohmann::json& data);

class Hmtxls : public SysPanel {
public:
    Hmtxls() = default;
    ~Hmtxls() override;

    const char* documentFile() override { return "hmtxls.rml"; }
    float width() override { return 750; }
    float height() override { return 520; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    // The occupant entry of advanced room 1 to 5, null when the room is empty.
    nlohmann::json advRoomEntry(int room) const;
    RoomButton advRoomButton(int room) const;
    RoomButton pubButton() const;
    // A portrait path of a room entry's icon code: "c:CLASS:GENDER" is the
    // class portrait, anything else an icon code.
    std::string portraitPath(const std::string& iconCode);
    // The markup of the element "dyn".
    std::string buildView();

    nlohmann::json data = nlohmann::json::object();
    std::vector<std::string> messages;  // RML lines, oldest first
    std::int64_t loadedCharacterId = 0;
    double dataTime = 0.0;
    int lastSecond = -1;
    float logScroll = 0.0f;
    float rulesScroll = 0.0f;
    float dragStartY = 0.0f;
    float dragStartScroll = 0.0f;
    bool logFollow = true;
    bool logChanged = true;
    bool rulesFilled = false;
    int dragTarget = 0;  // 0 none, 1 the log, 2 the rules

    static constexpr std::size_t kMaxMessages = 60;

private:
    void alert(const std::string& text);
    void ask(const std::string& text, std::function<void()> onYes);
    void characterCheck();
    void applyData(const nlohmann::json& reply);
    void addMessage(const std::string& text);
    void addFightMessage(const nlohmann::json& payload);
    void applyClipScroll(const char* clipId, const char* contentId, float clipHeight, float& scroll, bool follow);
    std::string seatMarkup(const nlohmann::json& entry, float portraitX, float nameX);
};

}  // namespace qz
