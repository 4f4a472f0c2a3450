#pragma once
// The daily maze "Arranjo louco": small windows that share one state (the
// chest data, the running maze, the current question, shop offer and
// lottery) and rebuild whenever any of it changes. The chest window picks
// and upgrades the treasure chest and enters the maze.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

namespace maze {

// What the maze windows share. Every writer replaces a whole value (or one
// member) and then adds 1 to `gen`, which makes every shown window rebuild.
struct SharedState {
    nlohmann::json chestData;  // "preData" of the chest replies
    nlohmann::json runData;    // the running maze
    nlohmann::json quizData;
    nlohmann::json shopData;
    nlohmann::json lotData;
    int discType = 0;
    std::array<bool, 3> shopBought{};
    std::string quizResult;
    int gen = 0;
};

SharedState& shared();
// Back to the start: a new world or character sees nothing of the last one.
void resetShared();

// x + 14, y + 12: the windows measure their content from this inner origin.
std::string innerBox(float x, float y, float w, float h);
std::string innerText(float x, float y, float w, float h, float fontSize, const char* colour,
                      const std::string& text, const char* align, bool bold);
// A labelled button ("bbtn" or "rbtn", " off" only styles it).
std::string mazeButton(float x, float y, float w, const std::string& label, const std::string& act,
                       const std::string& id, bool off, bool bStyle, float h);
// "_result" taken, then a one-element array replaced by its element.
nlohmann::json unwrapReply(const nlohmann::json& data);
// The payload when it is an object, else the first object of an array,
// else a shared empty object.
const nlohmann::json& firstObjectArg(const nlohmann::json& payload);
// Members of the lottery's "drop" object; 0 without one.
int lotDropCount();

}  // namespace maze

class MazeWin : public SysPanel {
public:
    MazeWin(float width, float height);
    ~MazeWin() override;

    float width() override { return widthDp; }
    float height() override { return heightDp; }
    void render() override;
    virtual std::string body() = 0;

    // The game's confirmation titled "Confirmar" with "Sim" and "Cancelar".
    void ask(const std::string& text, std::function<void()> onYes);
    std::string closeButton() const;

    int seenGen = -1;
    float widthDp;
    float heightDp;
    // The run window's fold and whether it has hidden the HUD's side bar.
    bool collapsed = false;
    bool sideBarHidden = false;
};

class ChestPanel : public MazeWin {
public:
    ChestPanel();
    static std::shared_ptr<SysPanel> makePanel();

    const char* documentFile() override { return "enigma.rml"; }
    // Its smallest text is 10.0 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 10.0f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    std::string body() override;

    // "level" as a whole number held to 1..5.
    int chestLevel() const;

    bool loading = true;

private:
    // Closes the chest for the run window; the chest stays when that
    // window cannot open.
    void toRunWindow();
};

namespace maze {

// The room a step goes to from `cur` (the next one in its row, or the one
// below at the row's end), or -1 when that leaves the 6 x 9 board.
int stepTarget(int cur);

}  // namespace maze

// The side window of a run through the maze. It receives every maze push,
// keeps the run state, opens the windows the pushes name and hands the
// player back to the chest when the run ends.
class RunPanel : public MazeWin {
public:
    RunPanel();
    static std::shared_ptr<SysPanel> makePanel();

    const char* documentFile() override { return "enigmarun.rml"; }
    bool staysOpen() override { return true; }
    bool autoEnlarge() override { return false; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    std::string body() override;

    void setSideBarVisible(bool visible);
};

namespace maze {

// The event of a discovery as the discovery window names and explains it;
// a type below 0 reads as the empty type 0, one above 14 as 14.
const char* discName(int type);
const char* discEffect(int type);

}  // namespace maze

// The discovery of a new room: the event waiting there, to let happen or to
// skip with a jump.
class DiscPanel : public MazeWin {
public:
    DiscPanel();
    static std::shared_ptr<SysPanel> makePanel();

    const char* documentFile() override { return "enigmadisc.rml"; }
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    std::string body() override;
};

// The quiz of the maze: the current question and its four options, the
// progress and the right answers so far; closes after the last answer.
class QuizPanel : public MazeWin {
public:
    QuizPanel();
    static std::shared_ptr<SysPanel> makePanel();

    const char* documentFile() override { return "enigmaquiz.rml"; }
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    std::string body() override;
};

// The maze's discount shop: two offers at their full and discounted gold
// price, each bought after a question; closes when both are bought.
class ShopPanel : public MazeWin {
public:
    ShopPanel();
    static std::shared_ptr<SysPanel> makePanel();

    const char* documentFile() override { return "enigmashop.rml"; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    std::string body() override;
};

// The maze's card lottery: five prizes, paid discards up to a limit, then a
// draw whose card is framed for a moment before the window closes.
class LotPanel : public MazeWin {
public:
    LotPanel();
    static std::shared_ptr<SysPanel> makePanel();

    const char* documentFile() override { return "enigmalot.rml"; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;
    std::string body() override;

    // The price of the next discard.
    static double nextDropPrice();

    int drawSlot = 0;
    double drawStart = 0;
};

// The maze's rules, with the actions a run gives.
class RulePanel : public MazeWin {
public:
    RulePanel();
    static std::shared_ptr<SysPanel> makePanel();

    const char* documentFile() override { return "enigmarule.rml"; }
    void action(const std::string& act, const std::string& id) override;
    std::string body() override;
};

// The fourteen kinds of room event with their icons and what they do.
class EvtPanel : public MazeWin {
public:
    EvtPanel();
    static std::shared_ptr<SysPanel> makePanel();

    const char* documentFile() override { return "enigmaevt.rml"; }
    void action(const std::string& act, const std::string& id) override;
    std::string body() override;
};

}  // namespace qz
