#pragma once
// The pet evolution window (key "pet-evolution"): evolution, feather,
// contract and the evolution handbook under one frame with four tabs. The
// service owns every game value and pushes two documents after the panel
// asks for them; the panel keeps both whole plus the player's selections,
// and draws the pets' idle animations over its markup.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

// One pet figure drawn over the panel: the pet's motion resource code and
// its box in panel-local dp.
struct PetFigure {
    std::string resCode;
    float x = 0, y = 0, w = 0, h = 0;
};

// The fitted draw box of a figure image of `sourceW` x `sourceH` pixels at
// the image's own scale inside the box (x, y, w, h): never enlarged beyond
// kPetFigureMaxZoom times its natural size, centred, standing on the bottom.
struct FigureRect {
    float x = 0, y = 0, w = 0, h = 0;
};
FigureRect fitPetFigure(float sourceW, float sourceH, float spriteScale, float x, float y, float w, float h);
inline constexpr float kPetFigureMaxZoom = 1.8118519f;
inline constexpr int kPetFigureFrames = 26;

class PetEvolution : public SysPanel {
public:
    PetEvolution();
    ~PetEvolution() override;

    const char* documentFile() override { return "petevolution.rml"; }
    float width() override { return 580; }
    float height() override { return 410; }
    // Its smallest text is 9.5 dp (the handbook's series counts and monster
    // names): it reads at the floor even where that takes the window over
    // the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 9.5f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    bool hasDrawOver() override { return true; }
    void drawOver(float x, float y, float scale) override;

    // ---- lookups the views share ----
    // The pets of the evolution document holding `key`, strongest first.
    std::vector<const nlohmann::json*> eligiblePets(const char* key) const;
    // The selected pet of that list, falling back to (and selecting) the first.
    const nlohmann::json* selectedPet(const char* key, std::int64_t& selectedId) const;
    const nlohmann::json* findBookMonster(std::int64_t id) const;
    const nlohmann::json* findBookSeries(int kind) const;
    void addFigure(const std::string& resCode, float x, float y, float w, float h);

    // ---- the tab bodies (markup appended to `out`) ----
    void renderEvolution(std::string& out);
    void renderFeather(std::string& out);
    void renderContract(std::string& out);
    void renderBook(std::string& out);
    // The handbook's right pane: the whole book, one series or one monster.
    void renderBookOverview(std::string& out, float x, float y, float w);
    void renderBookSeries(std::string& out, float x, float y, float w);
    void renderBookMonster(std::string& out, float x, float y, float w);
    // The bonus text of contract kind `kind` (1-4) at `level` from the level
    // table, with the class's extra amount for class 5; empty without a row.
    static std::string contractPropText(const nlohmann::json& table, int kind, int level, double classId);
    // A paged grid of pet icons with the selection framed; `page` is clamped
    // to the pages the list fills and written back.
    std::string renderPetPicker(const std::vector<const nlohmann::json*>& pets, std::int64_t selected, int& page,
                                int perPage, int columns, float gridX, float gridY, float pagerX, float pagerY,
                                const char* act);

    void requestData();
    void requestBook();

    nlohmann::json data = nlohmann::json::object();
    int tab = 0;
    int evoPage = 0;
    int featherPage = 0;
    int contractType = 1;
    std::int64_t evoPetId = 0;
    std::int64_t featherPetId = 0;
    bool protect = false;
    bool autoBuy = false;
    bool autoTab = true;
    int featherRound = 0;
    int featherStage = 0;
    nlohmann::json book = nlohmann::json::object();
    int bookKind = 0;
    std::int64_t bookMonsterId = 0;
    std::vector<PetFigure> figures;

private:
    void bookActivation(bool gold);
    void evolve();
    void feather(bool next);
    void contract(const std::string& id);
    void featherResult(const nlohmann::json& result);
    void contractResult(const nlohmann::json& result);
    // Image paths of the idle frames and the still, made once a figure is recorded.
    struct FigurePaths {
        std::vector<std::string> frames;
        std::string still;
    };
    std::vector<FigurePaths> figurePaths_;
};

// Markup pieces of the tab bodies.
// An empty div at (x, y, w, h) followed by the style text.
std::string evoBox(float x, float y, float w, float h, const std::string& style);
// A label at scale 1: left-aligned, normal weight and unwrapped unless asked.
std::string evoLabel(float x, float y, float w, float h, float font, const char* colour, const std::string& text,
                     const char* align = "left", bool bold = false, bool wrap = false);
// A member as a number: numbers as they are, numeric texts parsed; booleans
// and everything else 0.
double evoNumField(const nlohmann::json& value, const char* key);
void evoDetailRow(std::string& out, float x, float& y, float width, const std::string& label, const std::string& value);
std::string evoProgressBar(float x, float y, float w, float h, double value, double maximum, const char* fill);
std::string evoBonusText(const nlohmann::json& bonus);
double jsonArrayNum(const nlohmann::json& array, std::size_t index);

// Help texts of the four tabs, index as the tab.
const char* petEvolutionHelpTitle(int tab);
std::string petEvolutionHelpText(int tab);

}  // namespace qz
