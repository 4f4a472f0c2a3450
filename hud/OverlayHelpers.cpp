// Placing the floating HUD buttons (mail, time card, temporary bag) at a
// place kept as fractions of the window, a flat rectangle on the renderer,
// and enlarging a rectangle about its centre.
#include "hud/OverlayHelpers.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "rml/Rml.h"
#include "rml/paint/HitTest.h"

namespace qz {

// Converts between window pixels, dp and the document's layout boxes for the draggable HUD
// buttons, and offers two small rectangle services. A drag tests the press against the button's
// drawn box, then takes its layout corner and drawn scale as the reference for the moves.
// placePopupAt turns the resulting window fractions into dp offsets on the element. Nothing here
// keeps state between calls.
void placePopupAt(Game& game, const std::string& elementId, float fx, float fy, float size) {
    if (!game.hudDoc || fx < 0.0f || fy < 0.0f) return;
    Rml::Element* element = game.hudDoc->GetElementById(elementId);
    if (!element) return;
    const float ratio = std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f);
    const float W = static_cast<float>(game.renderer ? game.renderer->windowWidth : 0) / ratio;
    const float H = static_cast<float>(game.renderer ? game.renderer->windowHeight : 0) / ratio;
    // The inner max keeps the upper bound from going below 0 in a tiny window, as std::clamp
    // requires. With W 400, size 30 and fx 0.99 the left edge is 381, held to 370.
    float left = std::clamp(fx * W - size / 2.0f, 0.0f, std::max(0.0f, W - size));
    float top = std::clamp(fy * H - size / 2.0f, 0.0f, std::max(0.0f, H - size));
    // The place so far is measured from the window's corner, while the offsets count from the
    // parent.
    if (Rml::Element* parent = element->GetParentNode()) {
        left -= parent->GetAbsoluteLeft() / ratio;
        top -= parent->GetAbsoluteTop() / ratio;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1fdp", static_cast<double>(left));
    element->SetProperty("left", text);
    std::snprintf(text, sizeof text, "%.1fdp", static_cast<double>(top));
    element->SetProperty("top", text);
    element->SetProperty("right", "auto");
}

bool pointOnDrawnButton(Rml::Element* button, float x, float y) {
    Rml::Rectanglef box;
    if (!button || !Rml::Paint::elementScreenBox(button, box)) return false;
    return x >= box.x && x <= box.x + box.width && y >= box.y && y <= box.y + box.height;
}

float drawnScaleOf(Rml::Element* button) {
    Rml::Rectanglef box;
    const float width = button ? button->GetOffsetWidth() : 0.0f;
    // The fallback of 1 lets callers divide by the result.
    if (width <= 0.0f || !Rml::Paint::elementScreenBox(button, box) || box.width <= 0.0f) return 1.0f;
    return box.width / width;
}

std::pair<float, float> layoutCorner(Rml::Element* button) {
    if (!button) return {0.0f, 0.0f};
    return {button->GetAbsoluteLeft() - button->box().margin.left, button->GetAbsoluteTop() - button->box().margin.top};
}

void fillRect(Game& game, float x, float y, float w, float h, std::uint32_t rgba) {
    if (!game.renderer) return;
    game.renderer->drawQuad(game.renderer->whiteTexture, x, y, w, h, 0.0f, 0.0f, 1.0f, 1.0f, rgba, false, false);
}

void scaleRectAboutCentre(float scale, float& x, float& y, float& w, float& h) {
    // Written negated so that a NaN scale also returns here.
    if (!(scale > 1.0f)) return;
    x -= (scale - 1.0f) * w / 2.0f;
    y -= (scale - 1.0f) * h / 2.0f;
    w *= scale;
    h *= scale;
}

}  // namespace qz
