#pragma once
// The brave battlefield panel (registry key "brave-battlefield", document
// "bravos.rml"): the PvP arena's group rooms. A lobby lists the open rooms
// and last week's ranking; a room seats its owner and two members, who get
// ready before the owner starts the search for a fight; the service sends
// the points of every fight and, at the end of the arena, the placing.
//
// Sources: Bravos.cpp (state, server methods, answers and pushes),
// BravosActions.cpp (clicks, prompts, the lobby drag, the seated figures)
// and BravosViews.cpp (the frame, the lobby, the room and the result box).
#include "panels/SysPanel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// The room's level limit under "limit"."lev"[key] ("min" or "max"), or the
// fallback when the room has none.
int bravosLevelLimit(const nlohmann::json& room, const char* key, int fallback);
// The room password as text: a string as it is, a number in decimal (0 is
// no password), anything else empty.
std::string bravosRoomPass(const nlohmann::json& room);
// A seat's member is ready: "state" true or a non-zero number.
bool bravosMemberReady(const nlohmann::json& member);
// One of the room's taken seats has that character id.
bool bravosHasMember(const nlohmann::json& room, std::int64_t characterId);
// At most n of the text's digits, in their order; everything else dropped.
std::string bravosDigitsOnly(const std::string& text, std::size_t n);
// An optional sign and the leading digits of the text (0 without digits),
// held to the range of the type.
std::int64_t bravosLeadingInt(const std::string& text);

class Bravos : public SysPanel {
public:
    ~Bravos() override;
    const char* documentFile() override;
    float width() override;
    float height() override;
    void opened() override;
    void closed() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;
    bool wheelScroll() override;
    bool hasDrawOver() override;
    void drawOver(float x, float y, float scale) override;
    bool staysOpen() override;
    bool survivesCloseAll() override;
    float panelScale() override;

    // --- state helpers ---------------------------------------------------------
    bool inRoom() const;
    bool isLeader();
    void send(const std::string& method, nlohmann::json args);
    // A server or panel message: a toast while a dialog is up, else a box.
    void notice(const std::string& text);
    void setRoomMode(bool on);
    void enterRoom(const nlohmann::json& doc);
    void resetRoom();
    void showArenaResult(const nlohmann::json& payload);
    void join(const std::string& id);
    void showRoomInfo(const std::string& id);
    float roomOriginX();
    float roomOriginY();

    // --- views -------------------------------------------------------------------
    float stageWidth();
    float stageHeight();
    static nlohmann::json membersBySlot(const nlohmann::json& room);
    static std::string textButton(float x, float y, float w, const std::string& label, const std::string& act,
                                  const std::string& id, bool off, float h, float fontSize);
    static std::string rule(float x, float y, float w);
    static std::string textBox(float x, float y, float w, float h, const std::string& text, const char* cls,
                               const std::string& extra);
    static std::string smallButton(float x, float y, float w, const std::string& label, const std::string& act,
                                   const std::string& id);
    static std::string titleBox(float x, float y, float w, const std::string& text, float fontSize);
    static std::string classLabel(int classId);
    static std::string clockText(int seconds);
    void resultView(std::string& out);
    void lobbyView(std::string& out);
    void roomView(std::string& out, std::string& steps);
    bool selfReady();

    // --- state -------------------------------------------------------------------
    nlohmann::json rooms = nlohmann::json::object();  // room id text -> room document
    nlohmann::json room;                              // the player's room; null outside one
    nlohmann::json lastWeekRank = nlohmann::json::array();
    bool searching = false;
    double searchStart = 0.0;
    int page = 0;
    int myRank = 0;
    int shownSeconds = -1;
    int crownFrame = -1;
    double myPoints = 0.0;
    std::vector<std::string> reportLines;  // newest first, at most 30
    std::string resultText;
    bool resultOnly = false;
    double requestAt = -100.0;
    double noticeAt = -100.0;
    double readyUntil = 0.0;
    double inviteUntil = 0.0;
    double modifyUntil = 0.0;
    std::string appliedInputs;
    float lobbyX = -1.0f, lobbyY = -1.0f;
    bool dragging = false;
    float dragStartX = 0.0f, dragStartY = 0.0f;
    float dragLobbyX = 0.0f, dragLobbyY = 0.0f;
    float cachedWidth = 0.0f, cachedHeight = 0.0f;
    bool hiddenInBattle = false;
    bool closingOthers = false;
    bool roomMode = false;

private:
    void infoRow(std::string& out, float column, float dy, const std::string& label, float dx, float valueWidth,
                 const std::string& value);
    void placeInput(const char* id, float x, float y, float w);
    void stepButtons(std::string& steps, const char* key, float x, float w);
    std::int64_t selfId() const;
    void roomListUpdate(const nlohmann::json& doc);
    void memberRemoved(const nlohmann::json& payload);
    void roomSettingsUpdate(const nlohmann::json& payload);
    void queueUpdate(const nlohmann::json& payload);
    void reportLine(const nlohmann::json& payload);
    void invitation(const nlohmann::json& payload);
    void readyToggle(double now);
    void modifyRoom(double now);
    void quickEntry();
};

}  // namespace qz
