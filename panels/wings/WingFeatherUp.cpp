// The feather upgrade tab of the wing workshop: a stack of feathers and the
// blessings that raise the chance, the chance shown, and the buttons that
// ask for one upgrade or as many as the stack allows. Also the work slot
// cell and the stepper every tab with slots uses.
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/wings/WingFunc.h"
#include "panels/wings/WingMarkup.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

bool inside(float px, float py, float x, float y, float size) {
    return px >= x && px <= x + size && py >= y && py <= y + size;
}

}  // namespace

std::string wingStepper(float x, float y, int value, const std::string& act, bool live) {
    const std::string hit = live ? " hit" : "";
    return "<div class=\"stv\" style=\"" + plainBoxStyle(x, y, 36, 21) + "\">" + std::to_string(value) + "</div>" +
           "<div class=\"stp up" + hit + "\" data-act=\"" + act + "\" data-id=\"1\" style=\"left:" + fmtFloat2(x + 37) +
           "dp; top:" + fmtFloat2(y) + "dp;\">+</div>" + "<div class=\"stp dn" + hit + "\" data-act=\"" + act +
           "\" data-id=\"-1\" style=\"left:" + fmtFloat2(x + 37) + "dp; top:" + fmtFloat2(y + 11) + "dp;\">-</div>";
}

std::string WingFunc::slotCell(const std::string& key, float x, float y, bool active) {
    if (active) dropSlots.push_back({key, x, y, 34.0f});
    const json item = slotItem(key);
    std::string state;
    if (!active)
        state = "off";
    else if (dragItemId != 0 && dragging && inside(dragX, dragY, x, y, 34.0f))
        state = "drop";
    else if (deleteMode && tab == 6 && key.size() > 1 && key[0] == 'm' && key != "mm")
        state = "sel";
    // Only the mosaic positions and the luck slot answer a click; the other
    // slots are filled and emptied by drags and double-clicks on the side
    // list, and their click is marked disabled.
    const bool answers = (tab == 6 && key.size() > 1 && key[0] == 'm' && key != "mm") || (tab == 7 && key == "xl");
    return markedInertIf(active && !answers, wingItemCell(*this, x, y, item, state, active ? "slot" : "", key, -1, true));
}

std::string WingFunc::featherUpView() {
    std::string out = wingLabel(141, 184, 90, 24, "Colocar penas", "#e8eefc", "center", 11, false, 9.5f);
    out += wingLabel(246, 184, 90, 24, "benção da pena", "#e8eefc", "center", 11, false, 9.5f);
    out += slotCell("fm", 169, 210, true);
    out += slotCell("fl", 274, 210, true);
    const json feather = slotItem("fm"), luck = slotItem("fl");
    out += wingStepper(327, 223, featherLuck, "fluck", !feather.is_null());
    out += wingLabel(236, 258, 120, 18, "Chance de sucesso", "#e8eefc", "right", 11, false, 9.5f);
    std::string chance = "100%";
    if (!feather.is_null()) {
        const int bonus = luck.is_null() ? 0 : jsonIntField(data, "featherUpAdd", 5) * featherLuck;
        chance = std::to_string(featherRate(feather) + bonus) + "%";
    }
    out += wingLabel(358, 258, 44, 18, chance, "#ffe9a6", "center", 12, true, 9.5f);
    const bool enough = !feather.is_null() && stackCount(feather) >= jsonIntField(data, "featherUpCost", 5);
    out += wingButton(212, 303, 116, "todas as atualizações", "fup", "all", enough, "btn", 116);
    out += wingButton(337, 303, 64, "upgrade", "fup", "one", enough, "btn", 64);
    return out;
}

}  // namespace qz
