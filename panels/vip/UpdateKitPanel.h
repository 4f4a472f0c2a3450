#pragma once
// The update kit: four small activities the service runs (the crane
// machine, the daily diary, the gold-paper exchange and the style ranking),
// each under its own key and panel object, sharing one state, one action
// call and one push. The view is a picture of the activity larger than the
// panel, panned by dragging, with the live values and transparent hit
// areas over the picture's buttons.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

// Every box on the canvas, shifted 4 dp right and down.
std::string ukitBoxStyle(float x, float y, float w, float h);
// A transparent button over a drawn one; the id is escaped.
std::string ukitHitButton(float x, float y, float w, float h, const std::string& act, const std::string& id);
// A text of the canvas; `size` is the picture's size, written at 0.74 of it.
std::string ukitTextDiv(float x, float y, float w, float h, float size, const std::string& colour,
                        const std::string& text, const std::string& align, bool wrap);
// The text of a style card under its picture: server, name, class and
// votes, each on its own lines, wrapped inside the card; a server, name or
// class longer than two lines is cut with "...".
std::string ukitCardText(float cardX, float cardY, const std::string& server, const std::string& name,
                         const std::string& role, const std::string& votes);
// The weekday (0 Sunday) of the first day of that month, by the local calendar.
int ukitFirstWeekday(int year, int month);

class UpdateKit : public SysPanel {
public:
    explicit UpdateKit(std::string systemName);
    ~UpdateKit() override;
    const char* documentFile() override { return "updatekit.rml"; }
    float width() override { return 405.5f; }
    float height() override { return 297.5f; }
    // Its smallest text is 8.87 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 8.87f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    // Takes a state that holds "player", "crane" or "daily"; anything else
    // is ignored.
    void storeState(const nlohmann::json& value);
    void runAction(const std::string& name, const nlohmann::json& payload);
    // The canvas height of this system, in dp.
    float contentHeight() const;
    // The whole markup of "dyn" for the state held.
    std::string markup();

    const std::string system;
    nlohmann::json data = nlohmann::json::object();
    float scrollX = 0;
    float scrollY = 0;
    bool dragArmed = false;
    bool dragMoved = false;
    bool inputsBound = false;
    float dragStartX = 0, dragStartY = 0;
    float dragStartScrollX = 0, dragStartScrollY = 0;
    int craneTimes = 1;
    int goldAmount = 10;

private:
    void placeInput(const char* id, float left, float top, float width, float height);
    void applyPan();
    std::string craneRegion();
    std::string dailyRegion() const;
    std::string goldPaperRegion();
    std::string styleRegion() const;
};

}  // namespace qz
