#pragma once
// The fashion wardrobe panel (registry key "modas", document "modas.rml",
// 700 x 410 dp): wardrobe, activation, extraction and conversion tabs, and
// the entry readers and markup builders its views share.
#include "panels/DragScroll.h"
#include "panels/SysPanel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// An entry's id: "id", else "dressId", as a number truncated toward zero.
std::int64_t dressIdOf(const nlohmann::json& entry);
// The image path of an entry's "iconCode" (text as it is, a number in
// decimal), or empty when it has none.
std::string entryIconPath(const nlohmann::json& entry);
// The tooltip record of an entry; a count below 0 is read from the entry
// ("num", else "count", else 1).
nlohmann::json entryTipJson(const nlohmann::json& entry, double count);
// The interface image "web/NAME.png" drawn one dp beyond the box on every side.
std::string framedImage(const std::string& name, float x, float y, float w, float h);
// The "cost" of one extraction kind in the cost table; 0 when absent.
double extractCostOf(const nlohmann::json& table, const std::string& kind);
// Recipes and fragments as the grids list them: most held first ("count"),
// then the higher "color", then the lower "recipeId"; missing keys read as 0.
void introsortByCount(std::vector<nlohmann::json>::iterator first, std::vector<nlohmann::json>::iterator last);
// The view fade's easing, the CSS curve cubic-bezier(0.22, 1, 0.36, 1), for x in 0..1.
double viewEase(double x);

class Modas : public SysPanel {
public:
    ~Modas() override;
    const char* documentFile() override;
    float width() override;
    float height() override;
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;
    // Large enough for its smallest text to stay readable, within the screen.
    float panelScale() override;

    // --- entries of the wardrobe document ---------------------------------------
    // Category 0 normal, 1 flying, in document order, each with a positive id.
    std::vector<nlohmann::json> dressList(int category);
    // dressList(0) followed by dressList(1).
    std::vector<nlohmann::json> allEntries();
    // A copy of the first entry with that id; an empty object when none.
    nlohmann::json findDress(std::int64_t id);
    // The recipes (1) or fragments (2) that pass the colour filter, sorted.
    std::vector<nlohmann::json> recipeList(int type);

    // --- the document -----------------------------------------------------------
    // Asks the service for the wardrobe document (every call goes out).
    void requestWardrobe();
    // A change of the worn dresses: the document's worn ids and every entry's
    // "active", "canRemove" and "canApply" follow it.
    void applyActiveChange(const nlohmann::json& change);

    // --- views -------------------------------------------------------------------
    // Tab 0: the turning preview, the bonuses, the collection and both dress
    // lists; corrects the pages and selections it shows.
    std::string galleryView();
    // Tab 2: the draws, the fragment and recipe bag and the exchange.
    std::string extractView();
    // The recipe exchange over the extraction tab; clamps its scroll and
    // sets the drag area to its list.
    std::string exchangeOverlay();
    std::string activationView();
    std::string bagGrid(const std::vector<nlohmann::json>& list, bool fragments, float x, float y, float w, float h,
                        bool pick);
    std::string conversionView();
    std::string filterBar();
    // Every frame: the tab fade, the daily pulse and the result overlay.
    void animate();
    // The extraction result overlay at the game clock `now`: rebuilt every
    // frame while open, its buttons rewritten only when they change.
    void updateExtractOverlay(double now);

    // --- state -------------------------------------------------------------------
    nlohmann::json data = nlohmann::json::object();  // the wardrobe document
    int tab = 0;                                     // 0 wardrobe, 1 activation, 2 extraction, 3 conversion
    int listPage[2] = {0, 0};                        // page of the normal and flying lists
    std::int64_t picked[3] = {0, 0, 0};              // selection in both lists, then the activation tab
    bool bookOpen[2] = {true, true};                 // activation tree: fashions, aircraft
    bool bagShowsFragments = true;
    bool autoBuy = false;
    bool exchangeOpen = false;
    int colorFilter = 0;                             // 0 all, 1 purple (3), 2 orange (4 and up)
    int turn = 0;                                    // facing 0-7 of the preview
    int exchangeKind = 1;
    std::vector<std::int64_t> chosenRecipes;         // at most 3, in choice order
    float listScroll = 0.0f;
    float exchangeScroll = 0.0f;
    DragScroll drag;
    float dragZone[4] = {0.0f, 0.0f, 0.0f, 0.0f};    // x min, x max, y min, y max
    double tabSwitchTime = -10.0;
    bool openFade = true;
    nlohmann::json extractResult;
    double extractTime = -10.0;
    std::string lastExtractKind;
    bool overlayOpen = false;
    std::string overlayButtons;
};

}  // namespace qz
