#pragma once
// The wing workshop: nine tabs of work on the character's wings and
// feathers. Items from the service's lists are placed into named work slots
// (by a drag from the side view or a double click), and the tab's buttons
// send the service's methods; every answer only asks for the whole data
// again, which arrives with the data push and replaces the panel's copy.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

// A square item cell of the side view, in panel dp, that a drag may start on.
struct WingDragCell {
    std::int64_t itemId = 0;
    float x = 0, y = 0, size = 0;
};

// A square work slot that takes drops, in panel dp.
struct WingDropSlot {
    std::string key;
    float x = 0, y = 0, size = 0;
};

// A wing is an item record with "itemId"; a feather is any other item whose
// "type" lies in 1401..1404. Anything that is not an object is neither.
bool isWing(const nlohmann::json& item);
bool isFeather(const nlohmann::json& item);
// One 34 x 34 item cell (a null item: an empty cell). A count below 0 is
// worked out from the item; withTip registers the item's tooltip record.
std::string wingItemCell(SysPanel& panel, float x, float y, const nlohmann::json& item, const std::string& stateClass,
                         const std::string& act, const std::string& id, int count, bool withTip);
// The record the shared item tooltip shows for a wing panel item.
nlohmann::json wingTipJson(const nlohmann::json& item);
// Previous arrow, "page/pages", next arrow; each arrow live only when it can move.
std::string wingPager(float x, float y, int page, int pages, const std::string& act);

// A value box with "+" and "-" buttons, live only when `live`.
std::string wingStepper(float x, float y, int value, const std::string& act, bool live);

// The number under a text key of an object (or of a text holding one):
// numbers as they are, texts through atof, anything else (or what is not
// finite) the default.
double jsonNumByKey(const nlohmann::json& value, const std::string& key, double fallback);

// A growth or drilling material as the panel data describes it; empty
// fields when the data does not.
struct MaterialInfo {
    std::int64_t templateId = 0;
    std::string name;
    std::string iconCode;
    int color = 0;
};

// A wing's holes: open positions of the top and bottom rows, and the
// materials the next hole needs (0 when no further hole can be opened).
struct HoleInfo {
    int topHoles = 0;
    int bottomHoles = 0;
    int materialsNeeded = 0;
};

// The feathers of one mosaic row: how many of each kind 1401-1404, and
// their property codes.
struct MosaicTally {
    std::array<int, 4> kinds{};
    std::set<std::int64_t> codes;
};
// Counts one feather of `kind` and the numeric codes of `codes` (an array;
// anything else counts as empty).
void tallyMosaicFeather(MosaicTally& tally, int kind, const nlohmann::json& codes);

class WingFunc : public SysPanel {
public:
    WingFunc();
    ~WingFunc() override;

    const char* documentFile() override { return "wingfunc.rml"; }
    float width() override { return bagOpen ? 743.0f : 500.0f; }
    float height() override { return 350.0f; }
    // Its smallest text is 10.92 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 10.92f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;
    bool hasDrawOver() override;
    void drawOver(float x, float y, float scale) override;

    // --- frame ---------------------------------------------------------------
    void requestData();
    void applyFrameSize();
    // The markup of one redraw ("dyn"); fills dropSlots and dragCells.
    std::string buildMarkup();
    static std::string workArea();
    // The help text of a tab ("" for tab 7 and values outside 0..8).
    static std::string helpText(int tab);
    static const char* tabLabel(int tab);

    // --- work slots ----------------------------------------------------------
    static const std::vector<std::string>& tabSlotKeys(int tab);
    std::vector<nlohmann::json> listItems(const char* listName) const;
    nlohmann::json findItem(std::int64_t id) const;
    std::int64_t slotId(const std::string& key) const;
    nlohmann::json slotItem(const std::string& key) const;
    nlohmann::json mosaicWing() const;
    nlohmann::json mountedFeather(int n) const;
    bool mosaicHoleOpen(int n) const;
    bool slotAccepts(const std::string& key, const nlohmann::json& item) const;
    void autoPlace(std::int64_t id);
    void slotAction(const std::string& key);
    void clearSlots();
    bool isDoubleClick(const std::string& key);
    int mixLuckMax() const;
    // Every road into a slot: the slot's acceptance, then the tab's rule.
    void putItem(const std::string& key, std::int64_t id);
    // The chosen feather-synthesis formula ("mixFormulas" entry of formulaId).
    nlohmann::json currentFormula() const;

    // --- side view ------------------------------------------------------------
    std::string sideView();
    std::vector<nlohmann::json> categoryItems() const;
    std::vector<nlohmann::json> bagItems() const;
    std::string itemGrid(const std::vector<nlohmann::json>& items, int& page, float x, float y,
                         const std::string& pagerAct);

    // --- order, holes, attribute reset and binding tabs -------------------------
    std::string growthView();
    std::string holeView();
    std::string attrView(bool binding);
    std::string starView();
    // --- wing synthesis --------------------------------------------------------
    std::string joinView();
    // Why the five slots cannot be merged ("" when they can); rate is the
    // success chance in whole percent, -1 with a reason.
    std::string joinCheck(int& rate) const;
    bool joinSlotsFull() const;
    void doJoin();
    void sendJoin();
    // --- feather mosaic --------------------------------------------------------
    std::string mosaicView();
    // Why the feather may not go on position n ("" when it may).
    std::string mosaicCheck(int n, const nlohmann::json& feather) const;
    void delFeather(int n);
    void sendFeatherDel(bool yes, int n, double price);
    // --- feather mix -----------------------------------------------------------
    std::string mixView();
    // A formula's list text: its name without the last two characters.
    static std::string mixFormulaName(const std::string& name);
    std::int64_t featherIdByTid(std::int64_t tid) const;
    void doMix();
    void sendMix(const nlohmann::json& materials, std::int64_t luckId, int luckCount, bool luckBound);
    void autoPutMix();
    MaterialInfo materialInfo(std::int64_t templateId) const;
    HoleInfo holeInfo(const nlohmann::json& wing) const;
    // A cell showing a material the player must supply, with that count.
    std::string materialCell(float x, float y, std::int64_t templateId, int count);

    // --- feather upgrade -----------------------------------------------------
    std::string featherUpView();
    // One work slot: a drop target while active, highlighted under a drag.
    std::string slotCell(const std::string& key, float x, float y, bool active);
    int featherRate(const nlohmann::json& item) const;
    int featherLuckMax() const;
    static int stackCount(const nlohmann::json& item);

    // --- rolled attribute results ---------------------------------------------
    // The comparison of a reset ("o" old, "n" new values) or of the bound
    // values ("b1", "b2" old, "b11", "b12" new), with the names of the wing
    // in the reset or binding slot, in a dialog whose answer is sent.
    void prefixAlert(const nlohmann::json& before, const nlohmann::json& after);
    void bindAlert(const nlohmann::json& payload);
    std::string prefixAlertText(const nlohmann::json& before, const nlohmann::json& after) const;
    std::string bindAlertText(const nlohmann::json& payload) const;
    void sendPrefixAnswer(bool yes);
    void sendBindAnswer(bool yes);

    // --- state -----------------------------------------------------------------
    nlohmann::json data = nlohmann::json::object();
    bool loaded = false;
    int tab = 0;
    bool bagOpen = false;
    int category = 0;
    int listPage = 0;
    int bagPage = 0;
    std::map<std::string, std::int64_t> slots;
    int starMaterials = 5;
    int starTarget = 1;
    int featherLuck = 5;
    int mixLuck = 1;
    std::int64_t formulaId = 0;
    bool deleteMode = false;
    bool useCrit = false;
    bool viewBoxOpen = false;
    int buyQty = 0;
    int viewIndex = 0;
    std::vector<WingDropSlot> dropSlots;
    std::vector<WingDragCell> dragCells;
    std::int64_t dragItemId = 0;
    float pressX = 0, pressY = 0;
    float dragX = 0, dragY = 0;
    bool dragging = false;
    double lastDropTime = 0.0;
    std::string lastClickKey;
    double lastClickTime = 0.0;
    int shownIntroTab = -1;
    std::string formulaListKey;
    double refreshAt = 0.0;
    float previewX = 0, previewY = 0;

private:
    double now() const;
    void paidChange(const char* mainKey, const char* priceKey, double defaultPrice, const char* method);
    void starUpgrade(bool all);
    void featherUpgrade(bool one);
    void featherMount();
    void applyIntro();
};

}  // namespace qz
