#pragma once
// The help panel: one class behind three keys ("activities", "help",
// "notice"), each key its own instance with its own starting page. It keeps
// the day's activity state and the help document exactly as the service
// sends them, shows the activity page (points, chests, daily tasks), the
// help tabs with their tables and the notices, confirms a chest before
// claiming it and takes the player to a task's panel or NPC.
//
// Every position of its markup is written in design units, which
// kDesignScale turns into dp.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/DragScroll.h"
#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

class Help : public SysPanel {
public:
    static constexpr float kDesignScale = 0.7607f;

    struct Rect {
        float x, y, w, h;
    };

    explicit Help(std::string startMode) : mode(std::move(startMode)) {}
    ~Help() override;

    const char* documentFile() override { return "help.rml"; }
    float width() override { return 457.0f; }
    float height() override { return 319.0f; }
    // Its smallest text is 7.6 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 7.6f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    // Asks before claiming the chest of that milestone index.
    void askChest(int index);
    // Opens the panel of the task or walks to its NPC.
    void goToTask(int id);
    // The material exchange is open to the player.
    bool exchangeOpen() const;

    // The page builders; each returns the design y at which its content ends.
    void activitiesPage(std::string frame);
    float helpRows(std::string& content, float originX, float y) const;
    float noticeList(std::string& content, float originX, float y) const;
    float welfareBlock(std::string& content, float originX, float originY) const;
    // The bottom line every page shares: the source, the refresh button and
    // the close control.
    std::string footer() const;

    // The design-unit markup builders.
    static std::string designBox(float x, float y, float w, float h);
    static std::string fontStyle(float size, const char* colour, const char* align);
    static std::string designText(float x, float y, float w, float h, float size, const char* colour,
                                  const std::string& text, const char* align, bool bold, bool wrap,
                                  const std::string& extraStyle = "");
    static std::string designHitButton(float x, float y, float w, float h, const std::string& act,
                                       const std::string& id);
    static std::string designDiv(const std::string& cls, float x, float y, float w, float h,
                                 const std::string& extra = "");
    static std::string tableCell(float x, float y, const std::string& text, const char* colour,
                                 const char* background);
    static const char* gradeColor(int grade);
    static const char* gradeName(int grade);

    nlohmann::json helpDoc = nlohmann::json::object();
    nlohmann::json daily = nlohmann::json::object();
    std::string mode;
    std::string category = "Todas";
    float scroll = 0.0f;
    float contentHeight = 0.0f;
    Rect viewport{128.1f, 56.1f, 465.6f, 322.6f};
    DragScroll drag;

private:
    void requestState();
    void openOrSay(const std::string& key);
    void showView(const std::string& content);
};

}  // namespace qz
