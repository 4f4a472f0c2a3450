#pragma once
// The decoration panel (key "horcrux"): the four soul slots whose shown
// decoration is drawn around the character, the holes that carry runes, the
// rune bags and the mystery-treasure maker, in four tabs. The service owns
// every record; the panel asks for its whole data again after each changing
// call and rebuilds its markup from it.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/DragScroll.h"
#include "panels/SysPanel.h"

namespace qz {

struct DecoSlotBox;

// ---- readers of decoration records ----
// The soul slot of a decoration: "position", else "slotId", else 0, truncated.
int decoSlotOf(const nlohmann::json& record);
// The id of a decoration: "id", else "did", else 0, truncated.
int decoIdOf(const nlohmann::json& record);
// The member `first` as an integer when present, else `second` (when given
// and present), else `fallback`.
int decoIntEither(const nlohmann::json& record, const char* first, const char* second, int fallback = 0);
// Whether the player can use a decoration: owned or active.
bool decoUsable(const nlohmann::json& record);
// Whether the panel's data holds nothing yet: null, or an empty object or array.
bool decoDataEmpty(const nlohmann::json& data);
// `text` without the first occurrence of `part`.
std::string withoutFirstOf(std::string text, const std::string& part);
// The action a decoration's button performs and its label: remove an equipped
// usable one, equip a usable one, activate any other.
std::pair<std::string, std::string> decoActionOf(const nlohmann::json& record);

// ---- text and markup of the panel ----
// textDiv with the font size times 0.866 (the panel's text scale).
std::string decoTextDiv(float x, float y, float w, float h, float fontSize, const char* colour, const std::string& text,
                        const char* align, bool bold, float scale, bool wrap, const char* extraStyle);
// The colour of a rune's quality ("quality", 2 when missing, truncated).
const char* runeQualityColor(const nlohmann::json& rune);
// The bonus text of a record's "props": "Label +value" pieces two blanks
// apart ("%" after each when "per" is above 0), "Sem efeito" when none.
std::string runeEffectText(const nlohmann::json& record);
// A rune's title line: its name (or "Runa de <attribute>" for a single
// bonus) followed by " Nv" and its level.
std::string runeTitle(const nlohmann::json& rune);
// A number rounded, its digits grouped by "." in threes.
std::string numberTextOf(double value);
// The plain text of a service markup text: line breaks become " | ", tags go,
// white space runs become one blank, the ends are trimmed.
std::string stripMarkup(const std::string& text);

// The stage of a hole level: its tens, 0 to 5; it picks the hole's picture
// and the glow behind its rune ring.
int holeStage(double level);

// ---- the panel preview's layer codes ----
// Whether the record is an object holding "resCode" + n.
bool hasResCodeKey(const nlohmann::json& record, int n);
// The code of one layer: "resCode" + index exactly when `exact`; otherwise
// the first non-empty of that key, the fallback indexes' keys and "resCode".
std::string previewLayerCode(const nlohmann::json& record, bool exact, int index, const std::vector<int>& fallbacks);

// One layer of the preview: its effect code, its slot box and whether it is
// drawn before the character.
struct DecoPreviewLayer {
    std::string code;
    const DecoSlotBox* box = nullptr;
    bool behind = false;
};

class Horcrux : public SysPanel {
public:
    Horcrux() = default;
    ~Horcrux() override = default;

    const char* documentFile() override { return "horcrux.rml"; }
    float width() override { return 574; }
    float height() override { return 410; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;
    bool hasDrawOver() override;
    void drawOver(float x, float y, float scale) override;
    // The base scale, enlarged (as far as the window allows) until the
    // panel's smallest labels are drawn at a readable size.
    float panelScale() override;

    // ---- data ----
    // Takes a payload that holds the panel data ("items" or "list"); anything
    // else changes nothing.
    void loadPanelData(const nlohmann::json& payload);
    // Asks for the panel data (or reads the test file that stands in for it).
    void requestInit();
    // The decorations of the selected slot (all when it is 0), in order.
    std::vector<const nlohmann::json*> listSlotDecos() const;
    const nlohmann::json* findSlot(int pos) const;
    const nlohmann::json* findDecoration(int id) const;
    // The rune records of the bag the rune tab shows.
    std::vector<nlohmann::json> bagRunes() const;
    // The decoration the panel works on; settles selectedDecoId on it.
    nlohmann::json currentDecoration();
    // The show level a decoration can rise to next, 0 when none.
    static int nextShowLevel(const nlohmann::json& record);
    // The panel data's highest show level ("maxShowLvl", 3), at least 1.
    int getMaxShowLvl() const;

    // ---- calls ----
    void sendDecoAction(const nlohmann::json& record, const std::pair<std::string, std::string>& action);
    void sendListRpc(const std::string& method, const std::vector<std::string>& values, const std::string& message);

    // ---- view ----
    std::string buildFooter();
    std::string buildSoulTab();
    std::string buildHoleTab();
    // The slot list of a hole's rune placements (an empty array when the
    // data has none): entry 2k the character rune of ring slot k, 2k + 1 the
    // pet's.
    nlohmann::json findHoleSlots(int pos) const;
    // The popup over the hole tab's middle column for the chosen ring slot.
    std::string buildRunePicker(const nlohmann::json& slots);
    // One rune cell: its frame, icon, level, selection and click area.
    static std::string buildRuneSlotCell(const nlohmann::json& rune, float x, float y, bool selected,
                                         const std::string& act, int index);
    std::string buildRuneTab();
    // One cell of the rune bag grid: its selection frame, icon with the
    // rune's item link, level, and click area when `act` is not empty.
    static std::string buildRuneCell(const nlohmann::json& rune, float x, float y, bool selected,
                                     const std::string& frameClass, const std::string& act, int id);
    // The mystery-treasure tab: its page strip and the page mysteryPage picks.
    std::string buildSecretTab();
    // The panel data's "mystre" object (an empty one when missing).
    nlohmann::json getMystre() const;
    // A progress bar with its "owned/total" label; the fill shows the rounded
    // fraction and is clipped by a window that may run past the bar.
    static std::string buildProgressBar(float x, float y, double owned, double total);
    // A list button of the mystery pages: frame, label shortened to fit, and
    // its click area when `act` is not empty.
    static std::string buildCategoryButton(float x, float y, float w, float h, bool active, const std::string& label,
                                           const std::string& act, const std::string& id, bool dim);
    static std::string imageButton(const std::string& cls, float x, float y, float w, float h, const std::string& label,
                                   float fontSize, const std::string& act, const std::string& id);

    // ---- preview ----
    std::vector<DecoPreviewLayer> previewLayers();

    nlohmann::json data = nlohmann::json::object();
    std::vector<nlohmann::json> decorations;
    std::vector<nlohmann::json> slotEntries;
    int tab = 0;
    int selectedSlot = 1;
    int selectedDecoId = 0;
    int previewFacing = 0;
    int levelPickSlot = 0;
    int holePayTimes = 0;
    int holePos = 1;
    int runeTab = 0;
    int runeBag = 0;
    int runeBagPage = 0;
    int runeCell = -1;
    int mysteryPage = 0;
    int mysteryCategory = 0;
    int mysteryClass = 1;
    int runeSide = 0;
    int runeSlot = 0;
    int runePick = -1;
    int runePage = 0;
    std::set<int> runeMarked;
    std::set<int> mysteryMarked;
    float listScroll = 0.0f;
    DragScroll drag;
    double dragEndTime = -10.0;
    std::map<std::string, int> effectFrameCounts;
    std::set<std::string> effectMetaRequested;
    std::map<std::string, std::string> successMessages;

private:
    std::string soulSlots(const nlohmann::json& current, int maxLevel);
    std::string soulList(const nlohmann::json& current);
    std::string levelPicker(int maxLevel);
    std::string mysteryAlbumPage(const nlohmann::json& mystre);
    std::string mysteryCreationPage(const nlohmann::json& mystre);
    std::string mysteryDecompositionPage(const nlohmann::json& mystre);
    std::string mysteryExchangePage(const nlohmann::json& mystre);
    void drawPreviewLayer(const DecoPreviewLayer& layer, double clock, float x, float y, float scale, float lift);
};

}  // namespace qz
