// What the panel base offers every panel beyond its own document: opening the
// game's other windows, tagged API requests, images, class names and
// tooltip-carrying markup.
#include "panels/SysPanel.h"

#include "game/Game.h"
#include "hud/menus/Menus.h"
#include "net/NetThread.h"
#include "panels/PanelMarkup.h"
#include "util/Escape.h"
#include "world/scene/HudEditing.h"

#include <functional>
#include <string_view>

namespace qz {

bool SysPanel::openWindow(const std::string& key) {
    if (!game) return false;
    // The game's own windows are not panels: they are matched before the
    // registry, whatever a panel may be registered under.
    struct Fixed {
        std::string_view key;
        void (*open)(Game&);
    };
    static const Fixed kFixed[] = {
        {"market", [](Game& g) { g.openMarket(); }},
        {"pet", [](Game& g) { g.openPet(); }},
        {"skills", [](Game& g) { g.openSkills(); }},
        {"character", [](Game& g) { g.openCharacter(); }},
        {"battle", [](Game& g) { g.openCombat(); }},
        {"bag", [](Game& g) { g.openBag(); }},
        {"systems", [](Game& g) { g.openSystems(); }},
        {"casino", [](Game& g) { g.openCasino(false); }},
    };
    for (const Fixed& f : kFixed)
        if (f.key == key) {
            f.open(*game);
            return true;
        }
    return game->openSysPanel(key);
}

void SysPanel::requestApi(const std::string& path, const std::string& tag) {
    if (game && game->net) game->net->apiRequest(path, tag, nlohmann::json());
}

void SysPanel::refreshEquipment() { requestApi("/api/bootstrap/equipment", "qz:equipment"); }

const Sprite* SysPanel::fetchImage(const std::string& path) { return game ? game->fetchImage(path, false) : nullptr; }

std::string SysPanel::classNameOf(int classId) { return className(classId); }

std::string SysPanel::classPortrait(int classId, int gender) {
    return game ? qz::classPortrait(*game, classId, gender) : std::string();
}

std::string SysPanel::tipZone(float x, float y, float w, float h, const nlohmann::json& tip, float scale) {
    const std::string attr = tipAttr(tip);
    if (attr.empty()) return {};
    return "<div class=\"tipz\"" + attr + " style=\"position: absolute; " + boxStyle(x, y, w, h, scale) + "\"></div>";
}

std::string SysPanel::tipButton(float x, float y, float w, float h, const std::string& act, const std::string& id,
                                const nlohmann::json& tip, float scale) {
    return "<button class=\"hit\" data-act=\"" + act + "\" data-id=\"" + escapeRml(id) + "\"" + tipAttr(tip) +
           " style=\"" + boxStyle(x, y, w, h, scale) + "\"/>";
}

}  // namespace qz
