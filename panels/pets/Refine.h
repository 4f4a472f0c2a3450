#pragma once
// The refine panel (key "refine"): the player improves a pet with items and
// with other pets in eight tabs (stars, fusion, aptitude restoration,
// rebirth, attribute restitution, skill books, Miragem transfer, element).
// Each tab has fixed pet and item places filled from the bag picker on the
// right; the tab's main button checks what is placed, confirms where it
// must and sends the operation; the result is shown shortly after and the
// pets and the bag are asked for again.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

inline constexpr int kRefineTabs = 8;
inline constexpr int kRefineMaxStars = 12;
inline constexpr std::int64_t kElfTemplateId = 3014;

// Readers of pets and bag items as the refine panel reads them.
// The first of `keys` present with a non-null value in the object, then in
// its "property" object, read as jsonNumOr; else `fallback`.
double petNum(const nlohmann::json& pet, std::initializer_list<const char*> keys, double fallback);
double petBaseQuality(const nlohmann::json& pet);
double petStars(const nlohmann::json& pet);
// 0 white, 1 green, 2 blue, 3 purple, 4 orange, by the base quality.
int petBand(const nlohmann::json& pet);
const char* bandColour(int band);
std::string petDisplayName(const nlohmann::json& pet);
int stackSize(const nlohmann::json& item);
// The item's instance id: "instanceId", else "id".
std::int64_t refineItemId(const nlohmann::json& item);

// The four-element argument array of the pet-and-item calls.
nlohmann::json refineArgs(std::int64_t pet, std::int64_t item, const nlohmann::json& extra);

struct AdvancedFusionRule {
    int band = 0;
    const char* name = "";
    int maxSecondaries = 0;
    int elvesPerSecondary = 0;
    std::map<int, int> chanceBySecondaries;
};
const AdvancedFusionRule* advancedFusionRule(int band);
// One pet's share of the Miragem chance.
double miragemWeight(const nlohmann::json& pet);

struct RefineOffer {
    std::int64_t templateId = 0;
    const char* name = "";
    const char* iconCode = "";
    double gold = 0;
    double bonus = 0;
    int kind = 0;
};
const std::vector<RefineOffer>& refineShopOffers(int tab);

class Refine : public SysPanel {
public:
    Refine();
    ~Refine() override;

    const char* documentFile() override { return "refine.rml"; }
    float width() override { return 760.0f; }
    float height() override { return 392.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    bool wheelScroll() override { return false; }
    float panelScale() override;
    // The smallest text the written document holds, in dp: the views keep
    // their own sizes and smaller ones are raised to it as they are written.
    static constexpr float kMinFontDp = 9.0f;

    // ---- lookups ----
    const nlohmann::json* findPet(std::int64_t id) const;
    std::vector<nlohmann::json> allPets() const;
    std::vector<nlohmann::json> bagItems() const;
    nlohmann::json findItem(std::int64_t id) const;
    int countInBag(std::int64_t templateId, std::int64_t* firstInstance = nullptr) const;
    static bool itemFitsPlace(int tab, int place, const nlohmann::json& item);
    bool itemFitsTab(const nlohmann::json& item) const;
    bool petFitsTab(const nlohmann::json& pet) const;
    void placePet(std::int64_t id);
    void placeItem(std::int64_t id);
    std::vector<std::int64_t> fusionSecondaries() const;
    bool isPlaced(std::int64_t petId) const;
    void reloadData();
    void sendTracked(const std::string& method, nlohmann::json args);

    // ---- operations ----
    void run(const std::string& id);
    const AdvancedFusionRule* activeAdvancedRule() const;
    std::string fusionProblem() const;
    int miragemChance() const;

    // ---- results ----
    void queueFlash(const std::string& text);
    void applyPetEat(std::int64_t petId, bool yes);

    // ---- view ----
    void watchData();
    void pruneSlots();
    std::string buildView();

    int tab = 0;
    std::array<std::vector<std::int64_t>, kRefineTabs> petSlots;
    std::array<std::vector<std::int64_t>, kRefineTabs> itemSlots;
    bool advancedFusion = false;
    int luckCount = 1;
    int aptType = 0;
    int chosenElement = 0;
    int colourFilter = -1;
    int petPage = 0;
    int itemPage = 0;
    int renderedTab = -1;
    std::string lastSay;
    double lastSendTime = 0;
    double flashAt = 0;
    std::string flashText;
    bool flashPending = false;
    std::int64_t dataStamp = 0;

    // One row of an information box; a null colour is the default.
    struct InfoRow {
        std::string label;
        std::string value;
        const char* colour = nullptr;
    };
    struct ButtonSpec {
        std::string act;
        std::string id;
        std::string label;
        float width = 0;
        std::string style;
    };

    // ---- markup builders of the views ----
    std::string infoBox(const std::string& title, const std::vector<InfoRow>& rows, float x, float y, float w, float h,
                        const std::string& emptyText) const;
    std::string statusLine(const std::string& text, const char* colour) const;
    std::string buttonRow(const std::vector<ButtonSpec>& buttons, float leadWidth, const std::string& leadMarkup) const;
    std::vector<InfoRow> aptitudeRows(const nlohmann::json* pet, int mode) const;
    std::string slotCard(bool isPet, int index, const std::string& title, float x, float y, float w);
    std::string petPortrait(const nlohmann::json* pet, float x, float y, float size) const;
    static std::string petImage(const nlohmann::json& pet);
    std::string itemIcon(const nlohmann::json& item, float x, float y, float size, int countOverride);

    void viewStars(std::string& out);
    void viewRebirth(std::string& out);
    void viewFusion(std::string& out);
    void viewMiragem(std::string& out);
    void viewRestore(std::string& out);
    void viewRestitution(std::string& out);
    void viewSkillBook(std::string& out);
    void viewElement(std::string& out);
    void bagPicker(std::string& out);

private:
    void toast(const std::string& text);
    void pickAptitude();
    void pickElement();
    void sendPetItemOp(int tabIndex, const char* method);
    void sendPetEat(std::int64_t mainId, std::int64_t secondId, std::int64_t luckItem, int luck, int apt);
    std::int64_t resolveBagId(const std::string& act, const std::string& id) const;
    void petEatResult(bool success, const nlohmann::json& obj, const std::string& message);
};

// The refine texts every test and view share: the tab labels and the
// description texts of the "intro" element.
const char* refineTabLabel(int tab);
const std::string& refineIntroText(int tab);

}  // namespace qz
