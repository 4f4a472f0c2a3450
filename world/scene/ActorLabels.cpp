// Names, titles and subtitles above the actors of the map: pooled elements of
// the labels document moved by a transform every frame, or the bitmap font
// when that document is missing. Texts, classes, colours and opacities are
// written only when they change, so a still scene costs one transform each.
#include "world/scene/ActorLabels.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/render/BitmapFont.h"
#include "game/Game.h"
#include "app/ui/Ui.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "hud/HudState.h"
#include "world/WorldState.h"
#include "world/World.h"

namespace qz {

namespace {

constexpr const char* kVipColors[9] = {"#ffffff", "#3bff7d", "#35d2ff", "#d95cff", "#ff8c1a",
                                       "#b14dff", "#ff3b30", "#1a1d24", "#fff94d"};

bool isNameClass(const char* className) {
    return std::strcmp(className, "name") == 0 || std::strcmp(className, "title") == 0 ||
           std::strcmp(className, "subtitle") == 0;
}

}  // namespace

std::string vipTagRml(int level) {
    if (level < 1 || level > 9) return {};
    std::string out = "<span style=\"color: ";
    out += kVipColors[level - 1];
    out += ";";
    // The near-black tag needs a light rim to be readable on dark ground.
    if (level == 8) out += " font-effect: outline(1dp #e0eeffc8);";
    out += "\">VIP";
    out += std::to_string(level);
    out += "</span> ";
    return out;
}

std::string worldLabel(int world) { return "Mundo " + std::to_string(world); }

void drawActorLabel(Game& game, const std::string& markup, const char* className, float x, float y, std::uint32_t color,
                          bool anchorBottom, float opacity) {
    if (!className) className = "";
    if (isNameClass(className) && game.prefEnabled("hideNames")) return;
    if (game.hud->uiHidden || game.world->outlinePass) return;

    if (!game.labelsDoc) {
        if (!game.renderer) return;
        const float size = std::strcmp(className, "title") == 0      ? 11.0f
                           : std::strcmp(className, "subtitle") == 0 ? 10.0f
                                                                     : 13.0f;
        std::string text = foldToAscii(markup);
        // Markup cannot be shown by the bitmap font; a neutral word beats
        // raw tags over an actor's head.
        if (text.find('<') != std::string::npos) text = "Quest";
        const float left = x - static_cast<float>(text.size()) * size * 0.5f;
        const float top = anchorBottom ? y - size : y;
        drawAsciiText(game.fontTexture, *game.renderer, left, top, size, text, color, true);
        return;
    }

    if (game.world->labelsUsed >= game.world->labelSlots.size()) {
        LabelSlot slot;
        Rml::ElementPtr created = game.labelsDoc->CreateElement("div");
        if (created) slot.element = game.labelsDoc->AppendChild(std::move(created));
        game.world->labelSlots.push_back(std::move(slot));
    }
    LabelSlot& slot = game.world->labelSlots[game.world->labelsUsed];
    ++game.world->labelsUsed;
    Rml::Element* el = slot.element;
    if (!el) return;

    if (slot.classes != className) {
        slot.classes = className;
        el->SetClassNames(std::string("lb ") + className);
    }
    if (slot.text != markup) {
        slot.text = markup;
        el->SetInnerRML(markup);
    }
    char buf[96];
    const std::uint32_t rgb = color & 0xffffffu;
    if (slot.color.empty() || slot.colorValue != rgb) {
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<unsigned>(rgb & 0xffu),
                      static_cast<unsigned>((rgb >> 8) & 0xffu), static_cast<unsigned>((rgb >> 16) & 0xffu));
        slot.colorValue = rgb;
        if (slot.color != buf) {
            slot.color = buf;
            el->SetProperty("color", slot.color);
        }
    }
    if (slot.opacity != opacity) {
        slot.opacity = opacity;
        std::snprintf(buf, sizeof buf, "%f", static_cast<double>(opacity));
        el->SetProperty("opacity", buf);
    }
    const float sx = (x - game.world->viewLeft) * game.world->viewScale;
    const float sy = (y - game.world->viewTop) * game.world->viewScale;
    // A label that stands still (most of them, most frames) keeps its
    // transform: parsing it again would only give the same value.
    if (!slot.transform.empty() && slot.placedX == sx && slot.placedY == sy && slot.placedBottom == anchorBottom)
        return;
    slot.placedX = sx, slot.placedY = sy, slot.placedBottom = anchorBottom;
    std::snprintf(buf, sizeof buf,
                  anchorBottom ? "translate(%.1fpx, %.1fpx) translateY(-100%%)" : "translate(%.1fpx, %.1fpx)",
                  static_cast<double>(sx), static_cast<double>(sy));
    if (slot.transform == buf) return;
    slot.transform = buf;
    el->SetProperty("transform", slot.transform);
}

}  // namespace qz

namespace qz {

void releaseUnusedLabels(Game& game) {
    // A label not placed this frame is emptied, so it neither shows nor
    // keeps a stale text; its element stays pooled for the next frame.
    for (std::size_t i = game.world->labelsUsed; i < game.world->labelSlots.size(); ++i) {
        LabelSlot& slot = game.world->labelSlots[i];
        if (!slot.element || slot.text.empty()) continue;
        slot.text.clear();
        slot.element->SetInnerRML("");
    }
    // Lay the overlay out at once, so a label that left does not linger a frame.
    if (game.labelsDoc && game.ui && game.ui->isDocumentVisible(game.labelsDoc)) game.labelsDoc->UpdateDocument();
}

}  // namespace qz
