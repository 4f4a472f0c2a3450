// The link popup's preview card in its smallest form: name, level, quality
// and the image box, without the pet window's full card or its animation.
#include "inventory/LinkPreview.h"

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "hud/chat/LinkTokens.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

void openLinkPreview(Game& game, const nlohmann::json& record) {
    LinkState& links = game.hud->links;
    links.linkPreview = record.is_object() ? record : nlohmann::json::object();
    links.linkPreviewFrame.clear();
    Rml::ElementDocument* doc = links.linkPopupDoc;
    if (!doc) return;
    const nlohmann::json& r = links.linkPreview;
    std::string name = jsonStr(r, "petName");
    if (name.empty()) name = jsonStr(r, "name");
    if (name.empty()) name = "Mascote";
    const int quality = jsonInt(r, "colorCode", jsonInt(r, "quality", 0, kJsonLoose), kJsonLoose);
    const int level = jsonInt(r, "level", jsonInt(r, "lv", 0, kJsonLoose), kJsonLoose);
    const nlohmann::json& skills = jsonMember(r, "skills");
    links.linkPreviewTall = skills.is_array() && !skills.empty();
    const char* colour = qualityColor(quality == 0 ? 6 : quality);
    std::string card = "<div class=\"pc-name\" style=\"color: " + std::string(colour) + ";\">" + escapeRml(name) + "</div>";
    if (level > 0) card += "<div class=\"pc-lv\">Nível " + std::to_string(level) + "</div>";
    card += "<div id=\"ptip-body\"></div>";
    card += "<div class=\"pc-x hit\" data-act=\"l-close\">×</div>";
    setRmlById(doc, "lpet", card);
    setPropertyById(doc, "lpet", "height", links.linkPreviewTall ? "424dp" : "386dp");
    setPropertyById(doc, "lpet", "border", std::string("1dp ") + colour);
    setPropertyById(doc, "lpet", "display", "block");
}

std::string npcIdleFrameSprite(Game&, const nlohmann::json&, const std::string&, float* scale) {
    if (scale) *scale = 1.0f;
    return {};
}

void layoutPetTip(Game&, Rml::ElementDocument* document, float scale) {
    const float side = 160.0f * (scale > 0.0f ? scale : 1.0f);
    setPropertyById(document, "ptip-body", "width", fmtFloat2(side) + "dp");
    setPropertyById(document, "ptip-body", "height", fmtFloat2(side) + "dp");
}

}  // namespace qz
