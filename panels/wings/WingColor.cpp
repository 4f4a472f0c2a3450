/*
 * Offers two wing colour effects, shows each on the player's figure and sends the confirmed one to
 * the service. A showWingColorPanel event fills the options and opens the panel; the markup draws
 * frames, arrows and buttons from them, while drawOver paints the figures on top. Both go through
 * optionRes, so an effect without a look has neither a figure nor a live button. A confirmed pick
 * only sends a request, and the panel closes when a later event reports success.
 */
#include "panels/wings/WingColor.h"

#include <cmath>
#include <cstdlib>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/CharacterLook.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/core/ElementDocument.h"
#include "panels/wings/WingMarkup.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

WingColor::WingColor() = default;
WingColor::~WingColor() = default;

std::shared_ptr<SysPanel> WingColor::makePanel() { return std::make_shared<WingColor>(); }

void WingColor::opened() { dirty = true; }

// The look may come as text or as a number. Text "0" means none; a number must lie between 1 and
// 9.2e18, checked before the cast to a 64-bit integer, and loses its fraction: 4070.0 becomes
// "4070". Writing the test as !(v >= 1.0) also turns away NaN.
std::string WingColor::optionRes(int index) const {
    if (index < 0 || !options.is_array() || index >= static_cast<int>(options.size())) return "";
    const json entry = jsonAsObject(options[static_cast<std::size_t>(index)]);
    auto it = entry.find("res");
    if (it == entry.end()) return "";
    if (it->is_string()) {
        const std::string text = jsonAsString(*it);
        return text == "0" ? std::string() : text;
    }
    if (it->is_number()) {
        const double v = jsonAsDouble(*it);
        if (!(v >= 1.0) || v > 9.2e18) return "";
        return std::to_string(static_cast<long long>(v));
    }
    return "";
}

// Emptying the options leaves buttons and previews nothing to work with until the next offer.
void WingColor::closePanel() {
    options = json::array();
    previewWing.clear();
    open = false;
}

void WingColor::event(const std::string& name, const json& payload) {
    const json& value = payload.is_array() && !payload.empty() ? payload.front() : payload;
    if (name == "showWingColorPanel") {
        options = jsonArrayOrEmpty(value);
        facing = 0;
        open = true;
        dirty = true;
    } else if (name == "onChangeWingColor") {
        // A refusal leaves the panel and its options in place, so the player can pick again.
        const bool success = jsonAsBool(value, false, JsonTruth::Numeric);
        if (success) closePanel();
    }
}

void WingColor::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        closePanel();
    } else if (act == "roll") {
        // Eight facings in a ring; adding 7 steps back by one without going negative, so 0 becomes
        // 7. No redraw is requested, because the markup doesn't depend on facing and drawOver
        // reads it directly.
        facing = id == "1" ? (facing + 1) % 8 : (facing + 7) % 8;
    } else if (act == "pick") {
        const int n = std::atoi(id.c_str());
        // This check also proves that n is a valid index, so it must stay ahead of the access to
        // options below.
        if (optionRes(n).empty()) return;
        // Read now, since the options may be replaced or emptied before the answer. The service
        // gets this colour value, not the index.
        const double colour = jsonNumOr(jsonAsObject(options[static_cast<std::size_t>(n)]), "color", 0);
        confirmBox("Asas para manchar", "Confirme o efeito da coloração" + std::to_string(n + 1) + "É isso?", "SIM",
                   [g = game, colour](bool yes) {
                       // The panel may be gone when the answer comes (the world was left).
                       if (!yes || !g) return;
                       auto it = g->sysPanels.find("wing-color");
                       if (it != g->sysPanels.end() && it->second)
                           it->second->sendRpc("onSureChangeWingColor", json::array({nullptr, colour}));
                   },
                   false, "NÃO");
    }
}

std::string WingColor::buildMarkup() const {
    std::string out = "<div class=\"box\" style=\"" + plainBoxStyle(15, 60, 295, 195) + "\"></div>";
    // The arrows turn the previews: with no effect to preview they turn nothing shown.
    const bool nothingToTurn = optionRes(0).empty() && optionRes(1).empty();
    // The right half repeats the left one 145 dp further on. The button's id is the index b, which
    // comes back to action() as the pick.
    for (int b = 0; b < 2; ++b) {
        const float x0 = b == 0 ? 20.0f : 165.0f;
        out += "<div class=\"box\" style=\"" + plainBoxStyle(x0, 65, 140, 165) + "\"></div>";
        out += wingLabel(x0 + 10, 71, 120, 20, b == 0 ? "Efeito 1" : "Efeito 2", "#ffe9a6", "center", 12, true, 9.5f);
        out += markedInertIf(nothingToTurn, "<div class=\"turnl hit\" data-act=\"roll\" data-id=\"-1\" style=\"left:" +
                                                fmtFloat2(x0 + 16) + "dp; top:200dp;\"><img src=\"img/bag-arrow-l.png\"/></div>");
        out += markedInertIf(nothingToTurn, "<div class=\"turnr hit\" data-act=\"roll\" data-id=\"1\" style=\"left:" +
                                                fmtFloat2(x0 + 99) + "dp; top:200dp;\"><img src=\"img/bag-arrow-r.png\"/></div>");
        out += wingButton(x0 + 5, 234, 130, "Confirmar a coloração", "pick", std::to_string(b), !optionRes(b).empty(),
                          "ybtn", 130);
    }
    return out;
}

void WingColor::render() {
    if (!dirty) return;
    dirty = false;
    if (document) setRmlById(document, "dyn", buildMarkup());
}

// The offsets 25 and 170 are 145 dp apart, like the boxes in the markup, and are scaled with the
// panel: at scale 2 the second figure starts 340 right of x.
void WingColor::drawOver(float x, float y, float scale) {
    if (!game) return;
    for (int i = 0; i < 2; ++i) {
        const std::string res = optionRes(i);
        if (res.empty()) continue;
        // Set before each figure is drawn, as the two differ only in their wing, and emptied after
        // the loop so that the look doesn't outlast this call.
        previewWing = res;
        drawSelfPreview(x + (i == 0 ? 25.0f : 170.0f) * scale, y + 83.6f * scale,
                        selfPreviewWidthForHeight(*game, 120.0f * scale), facing, true, -1);
    }
    previewWing.clear();
}

}  // namespace qz
