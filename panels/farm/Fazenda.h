#pragma once
// The farm ("Minha Roça", key "fazenda"): plots that are opened, planted,
// watered, tended and harvested, animals in pens that eat from the farm store
// and produce goods, the store, customer orders, the fair and the weekly
// ring. The service holds every rule: the panel asks for the whole farm as
// one document, sends each move as one "fazendaAct" call and replaces its
// copy with the document every answer carries. The scene is markup of a few
// layers, rebuilt when its signature changes; per frame only styles and
// texts move.
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// A rising text after a harvest or a collection (panel dp, game clock).
struct FarmFloatText {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    double born = 0.0;
};

// The walking state of one animal: a place in the pen's unit square, the
// target it walks to and the scene position written every frame.
struct FarmWalker {
    float x = 0.5f, y = 0.5f;
    float tx = 0.5f, ty = 0.5f;
    double nextMove = 0.0;
    int dir = 1;
    bool moving = false;
    float sx = 0.0f, sy = 0.0f;
    std::string decor;
    // The motion frame asked for last ("dir|frame"); asked again only when it changes.
    std::string frameKey;
};

struct FarmPoint {
    float x, y;
};

// One place of the fixed isometric plot layout, in scene units (2 per dp):
// its centre, its picture box, the four corners of its tile (left, bottom,
// right, top: the tap area) and where its three plants stand.
struct FarmPlotSlot {
    float cx, cy;
    int boxX, boxY, boxW, boxH;
    FarmPoint corners[4];
    FarmPoint plants[3];
};

struct FarmRefImage {
    const char* name;
    int width, height;
};

inline constexpr int kFarmPlotSlots = 18;
extern const FarmPlotSlot farmPlotSlots[kFarmPlotSlots];
extern const FarmRefImage farmRefImages[15];
extern const char* const cropStageNames[4];

// The scene point of a place (x, y) in the pen's unit square.
FarmPoint farmPenPoint(float x, float y);
// Whether the point lies inside the quadrilateral (even-odd crossing rule).
bool farmQuadContains(const FarmPoint (&corners)[4], float x, float y);
// "1h02m", "2m05s", "59s" of a duration in seconds (negative counts as 0).
std::string fmtFarmDuration(double seconds);

class Fazenda : public SysPanel {
public:
    static constexpr float kWidth = 754.0f;
    static constexpr float kHeight = 522.0f;

    Fazenda() = default;
    ~Fazenda() override;

    const char* documentFile() override { return "fazenda.rml"; }
    float width() override { return kWidth; }
    float height() override { return kHeight; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;
    void pointer(int phase, float x, float y) override;
    bool wheelScroll() override { return false; }

    // ---- protocol ----
    void sendAct(nlohmann::json args);
    void sendActChain(std::vector<nlohmann::json> chain);
    void applyResult(const nlohmann::json& result, bool fromAct);
    void syncWalkers();
    float nextRandom();

    // ---- moves ----
    void tapPlot(int i);
    void tapAnimal(int a);
    void plantAt(int p, const std::string& crop);

    // ---- document readers ----
    const nlohmann::json& dataArray(const char* name) const;
    const nlohmann::json& dataObject(const char* name) const;
    const nlohmann::json& fairArray(const char* name) const;
    int storeCount(const std::string& key) const;
    int seedCount(const std::string& key) const;
    double serverNowMs() const;
    std::string goodsName(const std::string& key) const;
    std::string goodsIcon(const std::string& key) const;
    int goodsToBag(const std::string& key) const;
    int penCapacity() const;
    std::string animalImage(const std::string& key) const;
    std::vector<std::string> storeKeys() const;
    std::pair<int, int> fairPriceRange(const std::string& key) const;
    void pickFairItem(const std::string& selector);

    // ---- window ----
    void renderWindow();
    std::string coinButton(const std::string& cls, const std::string& act, const std::string& id, float x, float y,
                           float w, const std::string& label) const;
    std::string tabStrip(const std::vector<std::pair<std::string, std::string>>& tabs) const;
    // One stepper of the new-listing form: label, -10 -1 value +1 +10.
    std::string stepperRow(const std::string& act, const std::string& label, float y, int value) const;
    // The weekly ring ("anel") and the history ("log"): subtitle and body of each.
    std::pair<std::string, std::string> ringView() const;
    std::pair<std::string, std::string> historyView() const;
    // A column of reward items ([id, count] pairs) with their icons and names, rows 34 dp apart.
    std::string rewardItemList(const nlohmann::json& icons, const nlohmann::json& names, const nlohmann::json& items,
                               float x, float y) const;
    // The image of a service icon code, or "" when the code may not make a path.
    static std::string safeIconPath(const std::string& code);

    // ---- scene ----
    int cropStage(const nlohmann::json& plot) const;
    std::string cropPlants(const std::string& crop, int stage, int plot) const;
    std::string refImg(const std::string& name, float x, float y, float scale, float anchor) const;
    // A status bubble's picture; `id`, when given, names its element (a plot's
    // bubble is "bb<plot>", which the step script's picture waits watch).
    std::string bubbleImg(const std::string& name, float x, float y, const std::string& id = {}) const;
    static const FarmRefImage* refImageSize(const std::string& name);
    float walkerSize(int i) const;
    std::string signature() const;
    void moveWalkers(double dt);
    void animateWalkers();
    void renderFloatTexts();
    void renderInfoTip();
    void renderScene();
    void renderHeader();
    void renderTimers();
    // The markup of the three scene layers as renderScene sets them.
    struct SceneLayers {
        std::string plots, bubbles, pets;
    };
    SceneLayers buildScene();

    nlohmann::json data = nlohmann::json::object();
    double syncClock = 0.0;
    double syncServerMs = 0.0;
    double lastFetch = 0.0;
    double tipUntil = 0.0;
    double selUntil = 0.0;
    double lastFrame = 0.0;
    std::string tab;
    std::string seedTier;
    std::string seedSel;
    std::string sceneSig;
    std::string tip;
    std::int32_t targetPlot = -1;
    std::int32_t selPlot = -1;
    std::int32_t selAnimal = -1;
    float pressX = 0.0f, pressY = 0.0f;
    float fxX = -1.0f, fxY = 0.0f;
    bool pressed = false;
    std::uint32_t rngState = 12345;
    std::vector<FarmFloatText> floatTexts;
    std::vector<FarmWalker> walkers;
    std::deque<nlohmann::json> actQueue;
    nlohmann::json fair = nlohmann::json::object();
    std::string fairItem;
    std::int32_t fairQty = 0;
    std::int32_t fairPrice = 0;
    std::int32_t fairPage = 0;
    // The floating-text markup set last (the layer is written only on change).
    std::string fxMarkup;

private:
    void refresh();
    void openTab(const std::string& key);
    double clock() const;
};

}  // namespace qz
