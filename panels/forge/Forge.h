#pragma once
// The equipment workshop (key "forge", document "forge.rml", 750 x 410 dp):
// six tabs of operations on equipment - crafting, sockets, seals, gems and
// stars, material synthesis, jewel upgrades, the celestial weapon and the
// pet's equipment. It decides nothing itself: it shows what the service's
// forge data and the game's inventory and equipment documents hold, sends
// the service's methods with positional arguments and shows their results.
// Created once by the registry and kept for the run. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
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
    // An equipment candidate of a page: the item, where it is (slot id 0 and
    // source "bag" for the bag) and its state text.
    struct EquipEntry {
        nlohmann::json item;
        std::int64_t instanceId = 0;
        int slotId = 0;
        std::string source;
        std::string state;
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

    // One titled block of a side list: its key (the shown title before any
    // "|"), the markup of its page of cells, how many cells the page holds,
    // those cells as drag sources (block coordinates) and the items over all
    // pages.
    struct ItemBlock {
        std::string title;
        std::string cells;
        int shown = 0;
        std::vector<DragItem> cellItems;
        int total = 0;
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
    // Grown, as far as the window lets it, until the smallest drawn text
    // (kMinFontDp) reads at 9 px on a small window and 11 px on a larger one.
    float panelScale() override;
    void opened() override;
    void preload() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;
    // Presses, moves and releases (panel dp): the two lists scroll by
    // dragging, and a side-list cell is dragged onto a slot of the page.
    void pointer(int phase, float x, float y) override;
    // A released cell on a slot: the kind check, then what a click on the
    // cell does for that slot.
    void dropItem(const DropTarget& target, DragItem item);
    // The dragged cell's icon under the pointer (panel dp), above every window.
    void showDragGhost(float x, float y);

    // ---- text measure (em widths times the font size in dp) ----
    static float glyphWidth(std::uint32_t codePoint);
    static float textWidth(const std::string& text, float size);
    // The text, cut and ended with an ellipsis when wider than `width`.
    static std::string fitText(const std::string& text, float width, float size);
    // Lines of at most `width` (a word wider than that stands alone, uncut).
    static std::vector<std::string> wrapText(const std::string& text, float width, float size);
    // The table counts the regular face: bold letters of the interface's
    // face run up to about 15 % wider, so a bold text is measured against
    // its width divided by this.
    static constexpr float kBoldWidth = 1.15f;
    // Runs of spaces as one, none at the ends.
    static std::string squeezeSpaces(const std::string& text);
    // Decodes the UTF-8 character at `at` (a lead byte says its length; a
    // stray byte is one character of its own value); the next position.
    static std::size_t nextCodePoint(const std::string& text, std::size_t at, std::uint32_t& codePoint);

    // ---- list orders (a before b) ----
    static bool slotOrder(const EquipEntry& a, const EquipEntry& b);
    static bool materialOrder(const nlohmann::json& a, const nlohmann::json& b);
    static bool candidateOrder(const nlohmann::json& a, const nlohmann::json& b);
    static bool recipeOrder(const nlohmann::json& a, const nlohmann::json& b);
    static bool colorOrder(const nlohmann::json& a, const nlohmann::json& b);

    // ---- item readers ----
    // The first of `keys` that holds a game-data number, else the fallback.
    static double readNum(const nlohmann::json& item, std::initializer_list<const char*> keys, double fallback);
    // The integer part of a server number, held to the type's range.
    static std::int64_t wholeNumber(double value);
    static int wholeInt(double value);
    static std::int64_t itemTemplateId(const nlohmann::json& item);
    static int itemStackCount(const nlohmann::json& item);
    static int itemQuality(const nlohmann::json& item);

    // ---- markup builders (dp of the 750 x 410 panel, font sizes in units of 0.62 dp) ----
    static std::string qualityColor(int quality);
    // The Forge graphic "web/fg-NAME.png".
    static std::string fgImgBox(const std::string& name, float x, float y, float w, float h, const std::string& extra);
    static std::string textShadow(float size);
    // A 34 dp cell of the side lists; registers itself in listCells.
    std::string bagCell(const nlohmann::json& item, float x, float y, bool dim, const std::string& act,
                        const std::string& id, const std::string& countText);
    // A 34 dp work slot of an operation page, without click area.
    std::string slotCell(const std::string& frameName, const nlohmann::json& item, float x, float y, float opacity,
                         const std::string& placeholder);
    // An item's icon with its chat link and tooltip; empty without "iconCode".
    std::string itemIcon(const nlohmann::json& item, float x, float y, float size, const std::string& extra);
    // An item's icon (size by 0.97 of it) with an optional count badge whose
    // right edge stays at badgeX + 13.6; the chat link and tooltip when asked.
    std::string itemIcon(const nlohmann::json& item, float x, float y, float size, const std::string& badge,
                         float badgeX, float badgeY, bool withLink);
    static std::string frameBox(float x, float y, float w, float h, const std::string& background);
    static std::string pageChip(float x, float y, bool active, const std::string& glyph);
    // A 26 dp button; a disabled one cannot be clicked.
    static std::string actionButton(float x, float y, float w, const std::string& label, bool enabled,
                                    const std::string& act);
    // Opens the clip of the central work area; the caller closes two divs.
    static std::string workAreaClip();
    static std::string textLines(float x, float y, float w, float pitch, float units, const std::string& colour,
                                 const std::vector<std::string>& lines, const char* align, bool bold,
                                 const std::string& extra);
    static std::string centerLabel(float x, float y, float w, const std::string& text, const std::string& colour);
    // A bold text wrapped to the box's width as it is drawn (at least
    // kMinFontDp, bold letters), its lines centred in the box's height;
    // lines past the second are joined into it and cut.
    static std::string boldLines(float x, float y, float w, float h, float size, const char* colour,
                                 const std::string& text, const char* align, const std::string& extra);
    static std::string infoText(float x, float y, float w, const std::string& text, const char* align);
    // A wrapping paragraph of the program's own markup: plain runs outside
    // spans are wrapped in spans of class "in".
    static std::string richText(float x, float y, float w, float lineHeight, float units, const std::string& markup,
                                const std::string& colour, const char* align, bool bold);
    static std::string label(float x, float y, float w, float h, float units, const char* colour,
                             const std::string& text, const char* align, bool bold, const std::string& extra);
    // An operation title in one line (a short row, cut) or two (a tall row).
    // The lists' titles start 2 dp inside their rows and end 1 dp before
    // the rows' right side.
    static constexpr float kOpLabelX = 17.0f;
    static constexpr float kOpLabelW = 91.0f;
    static std::string operationLabel(float x, float y, float w, float h, const std::string& title, bool selected);

    // ---- side item lists ----
    ItemBlock makeItemBlock(const std::string& title, const std::string& cells, int count);
    // The scrolling list of blocks; registers the visible cells in dragItems.
    std::string itemBlocksView(const std::vector<ItemBlock>& blocks);
    std::string itemListView(const nlohmann::json& items, const std::string& title);
    std::string auxEquipCells(const std::vector<EquipEntry>& entries, const std::string& title);
    // The page of material cells, with the temporary bag's usable stacks
    // unless the block is the equipment one.
    std::string auxMaterialCells(const nlohmann::json& items, const std::string& title);
    std::string auxListView(const std::vector<EquipEntry>& entries, const nlohmann::json& materials,
                            const std::vector<std::pair<std::string, nlohmann::json>>& extraGroups);
    // Whether the open operation takes a temporary-bag stack of the template and type.
    bool tempBagAccepts(std::int64_t templateId, int itemType) const;
    nlohmann::json tempBagMaterials() const;
    // Asks the service to move the temporary bag's stack at `position` into the bag.
    void pullTempBagItem(int position);

    // ---- crafting page ----
    std::string craftingPage();
    std::string classChooser() const;
    static const char* className(int classId);

    // ---- synthesis and jewel tabs ----
    static const std::string& helpText(const std::string& key);
    // The font size (units) at which the help text fits the height.
    static float helpFontSize(const std::string& text, float height);
    std::string helpTextBox(const std::string& key, float x, float y, float width, float height);
    // The help text of the key in the frame graphic. Sized to its text, the
    // box grows below its height `h` until every line drawn at the smallest
    // readable size (kMinFontDp) stands inside it; otherwise the text takes
    // the size that fits `h` by its estimate, and what does not fit is cut.
    static std::string helpBox(const std::string& frameName, const std::string& key, float x, float y, float w, float h,
                               bool sizedToText = true);
    // How many lines the help text takes drawn at `size` dp in `width` dp.
    static int helpLinesDrawn(const std::string& text, float width, float size);
    // The height of the key's box sized to its text, at least `h`.
    static float helpBoxSizedHeight(const std::string& key, float w, float h);
    std::string synthTabView();
    std::string jewelTabView();
    // The jewel an upgrade of this one gives, or null at the end of its chain.
    nlohmann::json nextJewel(const nlohmann::json& jewel) const;

    // ---- view ----
    std::string tabBody();
    // Writes the markup into "dyn" when it differs from the last one written.
    void applyMarkup(const std::string& markup);
    // The smallest text the forge draws, in dp: the builders keep their own
    // sizes, and the written document raises every smaller one to this.
    static constexpr float kMinFontDp = 8.7f;
    // The whole view as one text.
    std::string buildView();

    // ---- materials of a recipe or operation ----
    // One stack a craft takes: the stack, the pieces used, its template.
    struct UsedStack {
        nlohmann::json stack;
        int pieces = 0;
        int templateId = 0;
    };
    // The operation's "requirements" with names, icons, colours and the
    // counts the bag holds, in their order; unreadable ones left out.
    std::vector<MaterialNeed> materialNeeds(const nlohmann::json& operation) const;
    // The material object of a craft ({"1": {"id", "num", "tid", "color"}, ...})
    // for the colours in matColor; what cannot be served goes to `missing`
    // (and, without a colour, to `uncoloured` when given).
    nlohmann::json assignCraftMaterials(const nlohmann::json& recipe, std::vector<UsedStack>& used,
                                        std::vector<std::string>& missing,
                                        std::vector<std::string>* uncoloured = nullptr) const;
    // The chosen slot's recipes for the chosen class, lowest level first.
    nlohmann::json slotRecipes() const;
    // The recipe of recipeId in the list, or null.
    nlohmann::json currentRecipe(const nlohmann::json& recipes) const;
    static std::int64_t recipeIdOf(const nlohmann::json& recipe);
    // One stack of the template and colour holds at least `required` (at least 1).
    bool hasStack(std::int64_t templateId, int colour, int required) const;

    // ---- crafting rules ----
    // The highest colour 0 to 4 of which one stack holds `required`; -1 for none.
    int bestStackColor(std::int64_t templateId, int required) const;
    // bestStackColor, else the colour holding the most pieces; -1 without stacks.
    int defaultMatColor(std::int64_t templateId, int required) const;
    // The recipe's count of the template; 1 without a recipe or requirement.
    int requiredOf(const nlohmann::json& recipe, std::int64_t templateId) const;
    // The server's allowances hold and the bag holds every requirement.
    bool canCraft(const nlohmann::json& recipe) const;

    // ---- celestial weapons and the readers the tabs share ----
    // The player's celestial weapons: forged entries (merged with the bag's
    // copy), then bag weapons, then worn ones; each listed once.
    std::vector<nlohmann::json> celWeaponList() const;
    // The forge data's forged equipment without a bag, else the bag's forged items.
    std::vector<nlohmann::json> forgedItems() const;
    static std::int64_t itemInstanceId(const nlohmann::json& item);
    static int itemStarLevel(const nlohmann::json& item);
    // A yes/no member: booleans, non-zero numbers and a few words of text.
    static bool jsonYes(const nlohmann::json& obj, const std::string& key);
    static bool isCelTemplate(std::int64_t templateId);
    static bool isSpiritStone(const nlohmann::json& item);
    static const std::set<int>& celPackageTemplates();
    // Santidade the growth to `level` (0 to 20) costs.
    static double celGrowthCost(int level);
    static int growCapForLevel(int level);
    // The id after `current` in the list (wrapping; the first without it); 0 when empty.
    static std::int64_t nextCelId(const std::vector<nlohmann::json>& list, const nlohmann::json* current);
    int charLevel() const;
    double spirituality() const;
    int celGrowCap() const;
    static std::string colorSpan(const std::string& text, const std::string& colour);
    // Red for a value the player lacks, gold for one they have.
    static std::string warnSpan(const std::string& text, bool lacking);
    void openMwWindow(int mode, std::int64_t id, const std::string& name, const std::string& icon, int colour);
    // The tab's clicks; true when the act is one of them.
    bool celAction(const std::string& act, const std::string& id);
    // The replies of the tab's methods; true when the method is one of them.
    bool celRpc(const std::string& method, bool ok, const nlohmann::json& result);

    // ---- equipment operations tab (sockets, seals, gems and stars) ----
    // The refine level (at least 1) and seal values of a worn item.
    struct SealSlot {
        int level = 1;
        std::vector<int> values;
    };
    // The worn equipment of slots 1 to 12, in slot order.
    std::vector<EquipEntry> equippedItems() const;
    SealSlot sealSlotInfo(int slotId) const;
    // The gem template ids of the holes of the worn item in that slot (0 for
    // an empty hole), at most ten, from the seal data.
    std::vector<int> sealHoleGems(int slotId) const;
    // One row of cells of a stone-seal page: its name, its requirement note
    // and how many cells it has.
    struct SealRow {
        std::string title;
        std::string note;
        int cells = 1;
    };
    // One stone-seal operation: its key, its word (the button's), a verb for
    // the two without a material row ("bore", "resolve"), whether the page
    // shows the coin line, and its rows top to bottom.
    struct SealOp {
        std::string key;
        std::string title;
        std::string verb;
        bool showsCost = false;
        std::vector<SealRow> rows;
    };
    static const std::vector<SealOp>& sealOps();
    static const SealOp* findSealOp(const std::string& key);
    // The operations with a row where materials are placed.
    static bool isSealOp(const std::string& key);
    // The element's name (1 to 6), or null.
    static const char* elementName(int element);
    // Checks the picks of the chosen stone-seal operation and sends it.
    void sockGo();
    // The forge data, the bags and the seal data again.
    void reloadAfterSeal();
    // The body of the equipment operations tab for the chosen operation.
    std::string sealTabView();
    // The page of a stone-seal operation (any key but the gem and star ones).
    std::string sealOpPage();
    static float helpBoxHeight(const std::string& key);
    // A cell's top left corner before the work area's offset (110, 65).
    static std::pair<float, float> sealCellPos(const std::string& key, int row, int cell);
    // The seal material type (601 to 605) an equipment item takes, or 0.
    static int materialTypeOf(const nlohmann::json& item);
    // materialTypeOf the picked worn item; 0 without one.
    int pickedMaterialType() const;
    // The seal materials of the picked worn item's type (all without one).
    nlohmann::json typedMaterials() const;
    // The holes of an item: the seal data's for a worn slot it has, else "holeNum".
    int holeCount(const nlohmann::json& item, int slotId, bool fromBag) const;
    static std::string dustName(const std::string& key, const nlohmann::json& item);
    static int dustTemplate(const std::string& key);
    // The gem socket page: the equipment slot, its ten holes, the set and
    // remove buttons and the side list.
    std::string gemSocketView();
    // Worn, then bag equipment, each instance once.
    std::vector<EquipEntry> starCandidates() const;
    int starStoneCount() const;
    // The star fortification page: the equipment and stone slots, the star
    // value, the chance, the two steppers, the warning and the two buttons.
    std::string starTabView();
    // The chance in percent of one try from the star level with the stones spent.
    static int starChance(int level, int stones);
    // The highest target of the picked star item: its "starMax", never below 12.
    int starTargetMax() const;
    static std::string starStepper(float x, int value, bool atLow, bool atHigh, const std::string& act);
    // The tab's clicks; true when the act is one of them.
    bool sockAction(const std::string& act, const std::string& id);
    // The replies of the tab's methods and of the seal data; true when the method is one of them.
    bool sockRpc(const std::string& method, bool ok, const nlohmann::json& result);

    // ---- pet equipment tab ----
    // The colour material an item's colour change takes.
    struct PetColorNeed {
        std::vector<int> templateIds;
        int count = 0;
        std::string name;
    };
    // The placed item of a pet page and what the rules read of it.
    struct PetPlaced {
        EquipEntry entry;
        bool placed = false;
        bool isPet = false;
        bool bound = false;
        int colour = 0;
        int position = 0;
        int level = 0;
    };
    // What an operation takes and whether its button may be pressed.
    struct PetRule {
        int templateId = 0;
        int need = 0;
        int held = 0;
        std::int64_t silver = 0;
        bool enabled = false;
    };
    // Bag items first ("items", then "petItems"), then what the pets carry; each instance once.
    std::vector<EquipEntry> petEquipList() const;
    // Appends the bag item when it is pet equipment not listed yet.
    static void addBagPetEquip(const nlohmann::json& item, std::vector<EquipEntry>& list, std::set<std::int64_t>& seen);
    // The pick field of the open pet operation.
    std::int64_t& petPickRef();
    PetPlaced petPlaced(const std::vector<EquipEntry>& list);
    static PetColorNeed petColorNeed(const nlohmann::json& item);
    static bool isUpperPetSlot(const nlohmann::json& item);
    static std::int64_t petOpCost(const nlohmann::json& item);
    static bool hasClassList(const nlohmann::json& item);
    // The value of the greatest level key not above `level`, else `fallback`.
    static int petLevelTable(const std::vector<std::pair<int, int>>& table, int level, int fallback);
    static int petBaseItems(int level);
    static int petBindItems(int level);
    double playerMoney() const;
    // The rule of the operation key for the placed item.
    PetRule petRule(const std::string& key, const PetPlaced& placed) const;
    // The star value ("starLevel", else "star"); false when neither is there.
    static bool petStarValue(const nlohmann::json& item, int& star);
    static int petStarChance(int star, int stones);
    // The chance of a colour change of the placed item.
    static int petColorChance(const PetPlaced& placed);
    static const char* petElementName(int element);
    static const char* petElementColour(int element);
    // The tab's clicks; true when the act is one of them.
    bool petAction(const std::string& act, const std::string& id);
    // The replies of the tab's methods; true when the method is one of them.
    bool petRpc(const std::string& method, bool ok, const nlohmann::json& result);
    // One line of the bind question: the label, the old and the new percentage.
    static std::string bindChangeLine(const std::string& label, long long oldValue, long long newValue);
    // One line of the reset question: "label: old -> label: new".
    static std::string attrChangeLine(const nlohmann::json& entry);
    // The tab's body for the open operation.
    std::string petTabView();
    // The reset, enchantment and containment pages; they set the hint and the button's label.
    std::string petAttributePage(const PetPlaced& placed, const PetRule& rule, std::string& hint, std::string& button);
    // A material cell dimmed while the bag holds less than `need`, with the count held.
    std::string petMaterialCell(int templateId, int need, float x, float y);
    // The cell of the placed item, a drop target; a click on a placed item takes it out.
    std::string petPickCell(const PetPlaced& placed, float x, float y);
    static std::string petResetColumn(float x, const std::string& title, const nlohmann::json& attributes,
                                      const nlohmann::json& bindAttributes);
    // "label +value[%]" of each entry joined by " · "; "-" for none.
    static std::string petAttrSummary(const nlohmann::json& list);
    // The tinted glyph "web/fg-g-NAME.png", `h` high.
    static std::string fgGlyphImg(const std::string& name, float x, float y, float h, const std::string& colour);

    // ---- celestial weapon tab view ----
    // The values every page of the tab reads, computed once per build.
    struct CelPage {
        const nlohmann::json* pick = nullptr;
        std::string name;
        std::string next;
        std::string pickAct;
        double sp = 0;
        int upg = 0;
        bool empty = true;
    };
    std::string celTabView();
    // The 34 dp pick slot at (a + 110, b + 65); a drop target except on the transfer.
    std::string celPickSlot(const nlohmann::json* item, float a, float b, const std::string& act, const std::string& id);
    std::string celReqCell(const nlohmann::json& item, float a, float b, int count);
    std::string celWeaponPage(const CelPage& page);
    std::string celAdvancePage(const CelPage& page);
    std::string celDismantlePage(const CelPage& page);
    std::string celRepairPage(const CelPage& page);
    std::string celPracticePage(const CelPage& page);
    std::string celResetPage(const CelPage& page);
    std::string celAttributePage(const CelPage& page);
    // The transfer page, with its own list and pair of slots (drop targets "mwfrom" and "mwto").
    std::string celTransferView(double sp);

    // ---- actions ----
    // Finishes a pull from the temporary bag by picking the stack that arrived.
    void autoPickPulled();

    // ---- item sources (derived from the game's inventory on every call) ----
    nlohmann::json bagItems() const;
    // Fingerprint of the bag's stacks; the view rebuilds when it changes.
    std::int64_t bagStamp() const;
    int bagCountOf(std::int64_t templateId) const;
    nlohmann::json bagItemsWithIds(const std::vector<int>& ids) const;
    std::vector<EquipEntry> bagEquipment() const;
    // The player's material stacks with normalised keys, in materialOrder.
    nlohmann::json materialItems() const;
    // The same list without a copy: the one made for the view being built,
    // else a fresh one kept in `own`.
    const nlohmann::json& materialsView(nlohmann::json& own) const;
    int materialCount(std::int64_t templateId) const;
    nlohmann::json sealMaterials() const;
    nlohmann::json jewelItems() const;
    nlohmann::json synthMaterials() const;
    // The picked entry of the list (found again by template and colour when
    // asked to reselect), or null; refreshes the pick fields.
    nlohmann::json pickFrom(const nlohmann::json& list, bool reselect);
    void pickSealStone(std::int64_t instanceId);
    std::int64_t currentSealStone();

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
    // The "<br/>" form of the six names that have one, or null.
    static const std::string* twoLineName(const std::string& name);
    static bool hasTwoLineName(const std::string& name);
    // A title that gets a tall row in the current tab's list.
    bool isTallTitle(const std::string& title) const;
    // The groups and slots the crafting tree shows for the chosen class.
    bool groupShown(const SlotGroup& group) const;
    std::vector<Slot> groupSlots(const SlotGroup& group) const;
    static bool recipeAllowsClass(const nlohmann::json& recipe, int classId);
    bool hasRecipeOfType(int type, int classId) const;
    static std::string slotLabel(float x, float y, float w, float rowHeight, const std::string& name);
    std::string craftingTree() const;
    // Drops the chosen slot when the tree no longer shows it for the class.
    void keepSlotForClass();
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
    // The material list of the view being built, made on first use (every
    // rule the page asks reads it many times) and dropped after the rebuild.
    bool buildingView = false;
    mutable bool materialMemoMade = false;
    mutable nlohmann::json materialMemo;
    nlohmann::json freshMaterialItems() const;
    double now() const;
    nlohmann::json character() const;
    void celGo();
    void equipmentPickList(const std::string& act);
    void materialPickList();
    void fortify(const std::string& act);
    const nlohmann::json& inventoryItems() const;
    std::string operationList();
    void dropPick();
    void placePrefixMaterial(std::int64_t instanceId);
    // The crafting tab's pick of a recipe material; false when the item is
    // not one, so that it is picked as an item.
    bool pickRecipeMaterial(std::int64_t instanceId);
    void cycleColor(std::int64_t templateId);
    void autoColors();
    void startCraft();
    void startMix(bool all);
    void startJewelUpgrade(bool all);
    void forgeDataReply(bool ok, const nlohmann::json& result);
    void makeColorReply(bool ok, const nlohmann::json& result);
    void craftReply(bool ok, const nlohmann::json& result);
    void batchReply(const std::string& method, bool ok, const nlohmann::json& result);
};

}  // namespace qz
