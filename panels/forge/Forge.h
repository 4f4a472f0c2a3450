#pragma once
// The equipment workshop (key "forge", document "forge.rml", 750 x 410 dp):
// six tabs of operations on equipment - crafting, sockets, seals, gems and
// stars, material synthesis, jewel upgrades, the celestial weapon and the
// pet's equipment. It decides nothing itself: it shows what the service's
// forge data and the game's inventory and equipment documents hold, sends
// the service's methods with positional arguments and shows their results.
// Created once by the registry and kept for the run. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

class Forge : public SysPanel {
public:
    // A drag source of the view being built (dp of the panel space).
    struct DragItem {
        std::string act;
        std::string id;
        std::string iconPath;
        float x = 0, y = 0, w = 0, h = 0;
    };
    // A slot of the view that accepts a dropped cell.
    struct DropTarget {
        std::string act;
        std::string id;
        float x = 0, y = 0, w = 0, h = 0;
    };
    // One material an operation consumes, with the count the bag holds.
    struct MaterialNeed {
        int templateId = 0;
        int required = 0;
        int have = 0;
        std::string name;
        std::string iconCode;
        int color = 0;
        nlohmann::json tip;
    };

    // Items per page of a titled item block.
    static constexpr int kPageCells = 18;
    // Seconds after which an unanswered forge data request is given up.
    static constexpr double kDataGiveUp = 6.0;

    Forge();
    ~Forge() override;

    const char* documentFile() override { return "forge.rml"; }
    float width() override { return 750.0f; }
    float height() override { return 410.0f; }
    void opened() override;
    void preload() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;

    // ---- data requests ----
    // Forge data (light when not full and the data already has "recipes"),
    // the bag, the equipment, the temporary bag and, on the pet tab, the pets.
    void reloadAll(bool full);
    // The bag and the temporary bag.
    void reloadBags();
    void askSealData();
    // ---- slot table and operation lists (fixed, built once) ----
    struct Slot {
        std::string key;
        int type = 0;
        std::string name;
    };
    struct SlotGroup {
        std::string key;
        std::string name;
        std::vector<Slot> slots;
    };
    struct Operation {
        std::string key;
        std::string title;
        bool tall = false;
    };
    static const std::vector<SlotGroup>& slotGroups();
    // The slot of that key in any group; its group's key into `group` when given.
    static const Slot* findSlot(const std::string& key, std::string* group = nullptr);
    static const std::vector<Operation>& operationsOf(int tab);
    // Keeps `side` (and on the crafting tab `subSlot`) valid for the tab.
    void checkSide(int forTab);
    const Slot* checkCraftSelection();
    // The replies of the temporary bag; true when the method was one of them.
    bool tempBagRpc(const std::string& method, bool ok, const nlohmann::json& result);

    // Index of the first item of the stored page of a titled block of
    // `count` items; clamps and stores the page under `key`.
    int pageStart(const std::string& key, int count);

    // ---- state, in declaration order ----
    nlohmann::json data;
    bool dataLoaded = false;
    bool dataPending = false;
    int tab = 0;
    std::string side = "primary";
    std::string subSlot;
    std::int64_t recipeId = 0;
    int profession = -1;
    std::array<int, 4> makePer{};
    bool canMake = false;
    std::string makeColorKey;
    std::map<int, int> matColor;
    std::int64_t pickedItem = 0;
    std::array<std::int64_t, 3> prefixMats{};
    int prefixSlot = 0;
    int prefixMinColor = -1;
    std::vector<MaterialNeed> prefixNeeds;
    float recipeScroll = 0;
    float listScroll = 0;
    bool classPickOpen = false;
    double craftStart = -1;
    nlohmann::json craftArgs;
    std::string craftId;
    bool craftSent = false;
    double craftSentAt = -1;
    std::vector<DragItem> dragItems;
    std::vector<DragItem> listCells;
    std::vector<DropTarget> dropTargets;
    int dragIndex = -1;
    bool dragging = false;
    float dragX = 0, dragY = 0;
    int pressKind = 0;
    float pressY = 0, pressScroll = 0;
    bool pressMoved = false;
    double dragEndAt = 0;
    double dataAskedAt = -1;
    float pressX = 0;
    bool autoAux = false;
    std::string lastAuxAct, lastAuxId;
    double lastAuxAt = 0;
    int mixQty = 5;
    int gemQty = 5;
    int pickedTemplate = 0;
    int pickedColor = -1;
    bool mixPending = false, jewelPending = false;
    int auxSlotId = 0;
    std::int64_t auxInstanceId = 0;
    std::array<std::int64_t, 3> upgradeMats{};
    int upgradeSlot = 0;
    int soulMode = 1;
    nlohmann::json upgradePreview;
    nlohmann::json sealData;
    bool sealDataPending = false;
    std::int64_t auxStarItem = 0;
    int starQty = 2;
    int starTarget = 12;
    int sealHole = 0;
    std::int64_t sealStone = 0;
    int sealStoneTemplate = 0;
    int sealStoneColor = -1;
    std::int64_t petPick = 0;
    std::map<std::string, int> bagPage;
    int bagCount = -1;
    nlohmann::json tempBag = nlohmann::json::object();
    int pullTemplate = 0, pullColor = 0, pullHave = 0;
    double pullAt = -1;
    std::string sealPrevText;
    int sealReqValue = 0, sealReqSlot = 0;
    std::int64_t sealReqInstance = 0;
    std::string lastOpKey;
    std::int64_t celPick = 0, celPkg = 0, mwFrom = 0, mwTo = 0;
    std::int64_t petResetPick = 0, petSublimePick = 0, petContainPick = 0;
    int petElement = 0;
    int petStarQty = 5;
    int petStarTarget = 1;
    std::int64_t invStamp = 0;
    std::string lastMarkup;

private:
    double now() const;
    void forgeDataReply(bool ok, const nlohmann::json& result);
    void makeColorReply(bool ok, const nlohmann::json& result);
    void craftReply(bool ok, const nlohmann::json& result);
    void batchReply(const std::string& method, bool ok, const nlohmann::json& result);
};

}  // namespace qz
