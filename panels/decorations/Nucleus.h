#pragma once
// The nucleus panel (key "nucleus"): cores bought and activated per
// attribute, the fortification that adds points to the active core's
// attribute, and the skill scrolls that become buffs at the start of a
// battle. A menu leads to the shop, the fortification and the scrolls; the
// service owns every record and answers each call with fresh documents.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/DragScroll.h"
#include "panels/SysPanel.h"

namespace qz {

// One core attribute: its key, its code, its Portuguese label and number.
struct NucleusAttribute {
    const char* key;
    const char* code;
    const char* label;
    int number;
};
extern const NucleusAttribute nucleusAttributes[6];

// The primary button of a core: its act and label.
struct NucleusButton {
    std::string act;
    std::string label;
};

// A band of panel y coordinates where an expanded core list lies.
struct NucleusListRegion {
    float top = 0.0f;
    float height = 0.0f;
};

// True for a boolean true, a number other than 0 (NaN too) or a string other
// than "", "0" and "false".
bool nucleusFlag(const nlohmann::json& object, const char* key);
bool nucleusOwned(const nlohmann::json& core);
int nucleusCoreId(const nlohmann::json& core);
// "categoryKey", else "familyKey", else "solar".
std::string nucleusCategoryOf(const nlohmann::json& core);
// The first non-empty of the attribute keys, "agility" when none.
std::string nucleusAttributeKeyOf(const nlohmann::json& core);
// The row of a key, a code or an alias; the agility row for anything else.
const NucleusAttribute& nucleusAttribute(const std::string& text);
// The title of a category, null for a key without one.
const char* nucleusCategoryTitle(const std::string& key);
NucleusButton nucleusButtonFor(const nlohmann::json& core);
const char* nucleusScrollColor(const std::string& key);
// The views' footer: the back button when asked for, and the close area.
std::string nucleusFooter(bool withBack);
// The attribute badge of a core ("web/nc-sw<number>.png") in a square box.
std::string nucleusAttrBadge(const nlohmann::json& core, float x, float y, float size);
// Appends a click area cut to the band [bandTop, bandBottom]; nothing when
// 4 dp or less of it remain.
void nucleusClippedHit(std::string& markup, float x, float y, float w, float h, float bandTop, float bandBottom,
                       const std::string& act, const std::string& id);

// What the core preview draws over the shop and the fortification, in window
// pixels: a pulsing glow, the player's own figure without its fashion and,
// in front of it, the selected core's effect.
struct NucleusPreview {
    bool shown = false;  // nothing at all is drawn when clear
    float glowX = 0, glowY = 0, glowSize = 0, glowAlpha = 0;
    float figureX = 0, figureY = 0, figureSize = 0;
    int facing = 0;
    bool core = false;  // the figure stands alone when clear
    std::string kind, attribute;
    float coreX = 0, coreY = 0, coreSize = 0;
    double timeMs = 0, startMs = 0;
    bool compact = false;
};
// The preview of a view (1 the shop, 2 the fortification) with the panel's
// top-left corner at (x, y) and its scale; `clock` and `selectedAt` in
// seconds, `core` the selected core or null.
NucleusPreview nucleusPreviewOf(int view, const nlohmann::json* core, double clock, double selectedAt, int facing,
                                float x, float y, float scale);

class Nucleus : public SysPanel {
public:
    Nucleus() = default;
    ~Nucleus() override = default;

    const char* documentFile() override { return "nucleus.rml"; }
    float width() override { return 646; }
    float height() override { return 410; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    // Drags scroll the shop's section list, or the core list under the press.
    void pointer(int phase, float x, float y) override;
    // The base scale, enlarged until the smallest labels are readable.
    float panelScale() override;
    // The core preview beside the player's figure, on the shop and the
    // fortification.
    bool hasDrawOver() override { return true; }
    void drawOver(float x, float y, float scale) override;

    void run(const nlohmann::json& core, const std::string& op);
    void scrollDo(const std::string& key);
    void loadPanelData(const nlohmann::json& doc);
    void loadScrolls(const nlohmann::json& doc);
    void ensureSelection();
    const nlohmann::json* findCore(int id) const;
    const nlohmann::json* findScroll(const std::string& key) const;
    std::vector<const nlohmann::json*> coresInCategory(const std::string& key) const;
    std::vector<std::string> categoryKeys() const;

    std::string menuView();
    std::string shopView();
    std::string fortView();
    std::string scrollView();

    nlohmann::json data = nlohmann::json::object();
    std::vector<nlohmann::json> cores;
    int selectedId = 0;
    std::string category = "solar";
    std::set<std::string> openCategories = {"solar"};
    std::map<std::string, float> listScroll;
    float scroll = 0.0f;
    double selectedAt = 0.0;
    int dragMode = 0;
    std::string dragKey;
    DragScroll drag;
    double dragEndedAt = -10.0;
    std::map<std::string, NucleusListRegion> listRegions;
    int view = 0;
    nlohmann::json fort = nlohmann::json::object();
    std::vector<nlohmann::json> scrolls;
    std::string selectedScroll;
    std::string lastScrollTap;
    double lastScrollTapAt = -10.0;

private:
    double now() const;
};

}  // namespace qz
