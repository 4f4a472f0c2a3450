#pragma once
// The monster hearts: hearts from the magic bag are set into the seven holes
// of five containers, taken out again, the locked holes opened with gold or
// the hole material and the containers raised; on the second tab copies of a
// heart are fused into the next colour and hearts resolved into magic
// energy; the third lists the combinations the set hearts activate. The
// service decides every outcome: the panel keeps its last data document,
// turns clicks into calls and asks for the document again after each answer.
// Created once by the registry and kept for the run. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/DragScroll.h"
#include "panels/SysPanel.h"

namespace qz {

// The member as an object: an object member copied, a string member holding
// object text parsed; an empty object for anything else or a missing key.
nlohmann::json jsonChildObject(const nlohmann::json& value, const std::string& key);
// "/flash-hud/monster-heart/" + name.
std::string heartPanelImage(const std::string& name);
// The picture of a heart icon number (its integer part, saturating).
std::string heartImagePath(double icon);
// The name shown for an attribute code ("Atributo N" for an unknown code).
std::string heartAttrName(int code);
// An attribute bonus: "0"; below 1 in size up to four decimals without
// trailing zeros; otherwise rounded to two decimals.
std::string fmtAttrValue(double value);
// The tooltip item of a heart catalogue entry (empty without a name).
nlohmann::json heartTipItem(const nlohmann::json& heart, int count);
// The quality colour of a heart colour (held to 0..5).
const char* heartQualityColour(double colour);
// The success rate of a fuse in percent: 0 without a source heart.
int heartFuseRate(bool haveSource, double colour, int copies);
// A button picture "web/NAME.png", one dp larger on every side than its
// click area (x, y, w, h).
std::string buttonImage(const std::string& name, float x, float y, float w, float h);

class MonsterHeart : public SysPanel {
public:
    MonsterHeart() = default;
    ~MonsterHeart() override;

    const char* documentFile() override { return "monsterheart.rml"; }
    float width() override;
    float height() override { return 410.0f; }
    float panelScale() override;
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    struct HoleRequirement {
        double num = 0;
        double owned = 0;
        double gold = 0;
        std::string name;
    };
    struct BagEntry {
        long long key = 0;
        std::int64_t itemId = 0;
        int count = 0;
    };

    void requestData();
    void openHole(int hole);
    void sendClosingMenu(const std::string& method, nlohmann::json args);
    HoleRequirement holeRequirement(int hole) const;
    nlohmann::json heartInfo(std::int64_t id) const;
    std::vector<BagEntry> bagHearts() const;

    // Builders in the current tab's design units.
    std::string boxAt(float x, float y, float w, float h) const;
    std::string hitAt(float x, float y, float w, float h, const std::string& act, const std::string& id) const;
    std::string textAt(float x, float y, float w, float h, float fontSize, const char* colour, const std::string& text,
                       const char* align, bool bold, const char* extraStyle) const;
    std::string richTextAt(float x, float y, float w, float h, float fontSize, const std::string& markup,
                           const char* align, const char* colour) const;
    std::string heartCell(float x, float y, float size, const nlohmann::json& heart, const std::string& emptyLabel);

    std::string renderBag();
    std::string renderCombos();
    std::string renderBoxTab();
    std::string renderFuseTab();

    nlohmann::json data = nlohmann::json::object();
    int tab = 0;
    int box = 1;
    int heartType = 1;
    int bagPage = 0;
    int fuseCount = 2;
    int resolveCount = 1;
    std::int64_t bagSelection = 0;
    std::int64_t fuseHeart = 0;
    std::int64_t resolveHeart = 0;
    bool useSpar = false;
    bool autoBuyGold = false;
    bool inputsBound = false;
    int payHole = 0;
    float scroll = 0.0f;
    DragScroll drag;

private:
    void placeCountInput(const char* id, bool visible, float x, float y, float w, float h);
    void clickHole(int hole);
    bool hasDocument() const { return data.is_object() && data.contains("data"); }
};

}  // namespace qz
