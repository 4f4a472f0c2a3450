// Names, titles and subtitles above the actors of the map: pooled elements of
// the labels document moved by a transform every frame, or the bitmap font
// when that document is missing. Texts, classes, colours and opacities are
// written only when they change, so a still scene costs one transform each.
// Once the frame's labels are laid out, the name plates that would cover
// each other are lifted apart and the labels under the chat drawn faint.
#include "world/scene/ActorLabels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/render/BitmapFont.h"
#include "rml/paint/HitTest.h"
#include "world/scene/LabelStack.h"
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

// A label under the chat is drawn this faint, so the chat reads over it.
constexpr float kUnderChatOpacity = 0.15f;

float shownOpacity(const LabelSlot& slot) {
    return slot.underChat ? std::min(slot.wanted, kUnderChatOpacity) : slot.wanted;
}

void writeOpacity(LabelSlot& slot, float opacity) {
    if (slot.opacity == opacity || !slot.element) return;
    slot.opacity = opacity;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(opacity));
    slot.element->SetProperty("opacity", buf);
}

// Moves the label's element to its anchor (window pixels), raised by `lift`.
void placeLabel(LabelSlot& slot, float sx, float lift, bool anchorBottom) {
    const float sy = slot.anchorY - lift;
    slot.lift = lift;
    // A label that stands still (most of them, most frames) keeps its
    // transform: parsing it again would only give the same value.
    if (!slot.transform.empty() && slot.placedX == sx && slot.placedY == sy && slot.placedBottom == anchorBottom)
        return;
    slot.placedX = sx, slot.placedY = sy, slot.placedBottom = anchorBottom;
    char buf[96];
    std::snprintf(buf, sizeof buf,
                  anchorBottom ? "translate(%.1fpx, %.1fpx) translateY(-100%%)" : "translate(%.1fpx, %.1fpx)",
                  static_cast<double>(sx), static_cast<double>(sy));
    if (slot.transform == buf || !slot.element) return;
    slot.transform = buf;
    slot.element->SetProperty("transform", slot.transform);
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
    slot.wanted = opacity;
    writeOpacity(slot, shownOpacity(slot));
    const float sx = (x - game.world->viewLeft) * game.world->viewScale;
    const float sy = (y - game.world->viewTop) * game.world->viewScale;
    slot.anchorY = sy;
    placeLabel(slot, sx, openPlateLift(game.world->labelStack), anchorBottom);
}

}  // namespace qz

namespace qz {

namespace {

// A box in window pixels.
struct Box {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool empty() const { return !(right > left && bottom > top); }
    void add(float l, float t, float r, float b) {
        if (empty()) {
            left = l, top = t, right = r, bottom = b;
            return;
        }
        left = std::min(left, l), top = std::min(top, t), right = std::max(right, r), bottom = std::max(bottom, b);
    }
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// What of a label is drawn, at its anchor before any lift: the boxes of its
// text and inline pieces (the label's own box is a wide centring frame).
Box labelContent(const LabelSlot& slot) {
    Box out;
    Rml::Element* el = slot.element;
    if (!el || slot.text.empty() || !el->box().laidOut) return out;
    const Rml::Vector2f at = el->GetAbsoluteOffset();
    const float dx = slot.placedX + at.x;
    const float dy = slot.anchorY + at.y - (slot.placedBottom ? el->box().size.y : 0.0f);
    for (const auto& child : el->children()) {
        const auto& b = child->box();
        if (!b.laidOut) continue;
        const float ox = dx + b.offset.x, oy = dy + b.offset.y;
        if (b.inlineFragments && !b.fragments.empty()) {
            for (const auto& f : b.fragments)
                if (f.size.x > 0.0f && f.size.y > 0.0f)
                    out.add(ox + f.offset.x, oy + f.offset.y, ox + f.offset.x + f.size.x, oy + f.offset.y + f.size.y);
        } else if (b.size.x > 0.0f && b.size.y > 0.0f) {
            out.add(ox, oy, ox + b.size.x, oy + b.size.y);
        }
    }
    return out;
}

void addScreenBox(Rml::Element* e, Box& box) {
    Rml::Rectanglef r;
    if (!e || !e->IsVisible() || !Rml::Paint::elementScreenBox(e, r) || r.width <= 0.0f || r.height <= 0.0f) return;
    box.add(r.x, r.y, r.x + r.width, r.y + r.height);
}

// Where the chat stands on the screen as the HUD laid it out this frame:
// its box, its row of tabs and its row of buttons. Fewer while it is shut.
int chatBoxes(Game& game, Box (&out)[3]) {
    if (!game.hudDoc || !game.ui || !game.ui->isDocumentVisible(game.hudDoc) || game.hud->uiHidden) return 0;
    Rml::Element* panel = game.hudDoc->GetElementById("chatpanel");
    if (!panel || !panel->IsVisible(true)) return 0;
    int n = 0;
    Box box;
    addScreenBox(game.hudDoc->GetElementById("cbox"), box);
    if (!box.empty()) out[n++] = box;
    Box tabs;
    if (Rml::Element* row = game.hudDoc->GetElementById("ctabs"))
        for (const auto& tab : row->children()) addScreenBox(tab.get(), tabs);
    if (!tabs.empty()) out[n++] = tabs;
    Box buttons;
    for (const char* id : {"cmin", "c-exp", "c-col", "c-clr", "c-lock"})
        addScreenBox(game.hudDoc->GetElementById(id), buttons);
    if (!buttons.empty()) out[n++] = buttons;
    return n;
}

// Lifts the plates that would cover each other and fades the labels under
// the chat, once this frame's labels are laid out. True when anything was
// written, so the overlay needs laying out again.
bool settleLabels(Game& game) {
    WorldState& w = *game.world;
    LabelStackState& stack = w.labelStack;
    for (LabelStackState::Plate& p : stack.plates) {
        Box box;
        for (std::size_t i = p.first; i < p.end && i < w.labelsUsed; ++i) {
            const Box b = labelContent(w.labelSlots[i]);
            if (!b.empty()) box.add(b.left, b.top, b.right, b.bottom);
        }
        p.left = box.left, p.top = box.top, p.right = box.right, p.bottom = box.bottom;
        p.lift = 0.0f;
    }
    stackLabelPlates(stack);
    bool written = false;
    for (const LabelStackState::Plate& p : stack.plates)
        for (std::size_t i = p.first; i < p.end && i < w.labelsUsed; ++i) {
            LabelSlot& slot = w.labelSlots[i];
            if (slot.lift == p.lift) continue;
            placeLabel(slot, slot.placedX, p.lift, slot.placedBottom);
            written = true;
        }
    Box chat[3];
    const int chatCount = chatBoxes(game, chat);
    for (std::size_t i = 0; i < w.labelsUsed; ++i) {
        LabelSlot& slot = w.labelSlots[i];
        Box b = chatCount > 0 ? labelContent(slot) : Box{};
        b.top -= slot.lift, b.bottom -= slot.lift;
        bool under = false;
        for (int c = 0; c < chatCount && !under && !b.empty(); ++c) under = b.overlaps(chat[c]);
        if (slot.underChat == under) continue;
        slot.underChat = under;
        writeOpacity(slot, shownOpacity(slot));
        written = true;
    }
    return written;
}

}  // namespace

void releaseUnusedLabels(Game& game) {
    // A label not placed this frame is emptied, so it neither shows nor
    // keeps a stale text; its element stays pooled for the next frame.
    for (std::size_t i = game.world->labelsUsed; i < game.world->labelSlots.size(); ++i) {
        LabelSlot& slot = game.world->labelSlots[i];
        if (!slot.element || slot.text.empty()) continue;
        slot.text.clear();
        slot.element->SetInnerRML("");
    }
    // Lay the overlay out at once, so a label that left does not linger a
    // frame; what the layout shows of the labels then settles their places
    // and fades, laid out again only when one changed.
    if (!game.labelsDoc || !game.ui || !game.ui->isDocumentVisible(game.labelsDoc)) return;
    game.labelsDoc->UpdateDocument();
    if (settleLabels(game)) game.labelsDoc->UpdateDocument();
}

}  // namespace qz
