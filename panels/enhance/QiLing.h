#pragma once
// The prayer panel: one piece of equipment, picked from the worn pieces or the
// bag, gets three prayer attributes drawn by the service (prayer tab) or new
// values rolled for the ones it has, some of them locked (reforge tab). Both
// cost prayer stones, bought with gold when automatic purchase is on. The
// service decides every outcome and pushes the new attributes back. Main
// thread only.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/DragScroll.h"
#include "panels/SysPanel.h"

namespace qz {

// One prayer attribute: its kind, value and the largest value the kind reaches.
struct PrayerProp {
    int t = 0;
    double v = 0;
    double max = 0;
    bool complete() const { return max > 0 && v >= max - 1e-9; }
};

// The piece chosen in one tab and what the service said of it.
struct PrayerTab {
    std::int64_t instanceId = 0;
    nlohmann::json item;
    int group = -1;
    std::vector<PrayerProp> props;
    std::vector<PrayerProp> reformed;
    bool loaded = false;
};

// The three attributes of the object {"0": {...}, "1": {...}, "2": {...}};
// empty when any of the three is missing or not an object.
std::vector<PrayerProp> parsePrayerProps(const nlohmann::json& value);
// The name of an attribute kind ("" for an unknown kind).
const char* prayerAttrName(int kind);
// The attribute kinds a group draws from, in display order (empty outside 0..5).
const std::vector<int>& prayerGroupAttrs(int group);
// One attribute line: name, coloured value (with "(Completo)") and range.
std::string prayerAttrRow(float x, float y, float width, const PrayerProp& prop);
std::string fmtFixed3(double value);
std::string fmtGeneral10(double value);

class QiLing : public SysPanel {
public:
    QiLing() = default;
    ~QiLing() override;

    const char* documentFile() override { return "qiling.rml"; }
    float width() override { return bagShown ? 850.0f : 600.0f; }
    float height() override { return 360.0f; }
    float panelScale() override;
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void pointer(int phase, float x, float y) override;
    void render() override;

    void requestProps();
    void press();
    void sendWithGold();
    void sendUpdate();
    void resendWithPassword(const std::string& password);
    void info(const std::string& title, const std::string& text);
    // The pieces that can be chosen: worn ones (true) first, then the bag's.
    std::vector<std::pair<bool, nlohmann::json>> collectEquipment() const;
    // Prayer stones in the bag, -1 while the inventory cannot be read.
    int countStones() const;

    std::string prayTabMarkup();
    std::string reforgeTabMarkup();
    std::string bagMarkup();
    std::string autoBuyRow(float x, float y, float w) const;
    std::string slotMarkup(float x, float y, const PrayerTab& record);
    std::string stonesText() const;
    // The size (dp) its smallest labels are written at: kSmallFont, or
    // larger where the panel with the list open is shown at a scale too
    // small for that to read (a window of 800 x 600, where the wide panel
    // fits only below the scale that reads 9 dp).
    float smallestFontDp();

    std::array<PrayerTab, 2> tabs;
    int tab = 0;
    int stones = -1;
    std::array<bool, 3> locks{};
    std::array<bool, 2> autoBuy{};
    bool bagShown = false;
    DragScroll drag;
    float bagScroll = 0;
    float bagScrollMax = 0;
    std::vector<std::string> pendingArgs;
    std::string pendingMethod;
    std::string viewKey;
    float fontFloorDp = 0;  // smallestFontDp() when the document was last written
};

}  // namespace qz
