#pragma once
// The experience ranking: a podium of the first three players drawn with
// their looks, a scrolling list of the others, and on each entry the
// inspect, message, friend and team actions.
#include <string>

#include "game/Actor.h"
#include "panels/DragScroll.h"
#include "panels/SysPanel.h"

namespace qz {

class Rank : public SysPanel {
public:
    const char* documentFile() override { return "rank2.rml"; }
    float width() override { return 640; }
    float height() override { return 460; }
    float panelScale() override;
    void opened() override { requestRanking(); }
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;
    void pointer(int phase, float x, float y) override;
    bool hasDrawOver() override;
    void drawOver(float x, float y, float scale) override;

    void requestRanking();
    std::int64_t entryId(std::size_t index) const;
    std::string entryName(std::size_t index) const;
    std::string topMarkup();
    std::string innerMarkup();
    std::string rowRml(std::size_t index, float y);
    std::string podiumCard(std::size_t index);
    std::string fashionNote(std::size_t index) const;
    std::string actionButtons(std::size_t index, float x, float y, bool grid);

    nlohmann::json entries = nlohmann::json::array();
    bool loading = true;
    bool failed = false;
    float scroll = 0;
    float contentHeight = 0;
    DragScroll drag{.slop = 4.0f};  // a shorter travel than most lists makes it a drag
    Actor podiumLooks[3];
    bool lookReady[3] = {false, false, false};
    std::size_t ownPlace = 0;  // the own entry's place in the last reply; 0 when absent

private:
    bool isOwn(std::size_t index) const;
    std::string classText(const nlohmann::json& entry);
    std::string portraitBox(const nlohmann::json& entry, float x, float y, float size, const std::string& classes);
};

}  // namespace qz
