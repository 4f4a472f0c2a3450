/*
 * Walks a laid-out document depth first and writes its picture as a flat list of draw commands,
 * back to front. Each element brackets its subtree with opacity, transform and clip pushes, so a
 * push needs its pop on each path that leaves the element. Commands overwrite the slots left by
 * the previous frame: a counter marks the next slot, and whatever lies beyond it at the end is
 * erased. An accumulated transform travels down with the recursion and is used to keep thin
 * borders visible. The lists of children in paint order are kept per depth and borrowed from the
 * caller, which lets them survive between frames.
 */
#include "rml/paint/Painter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string_view>
#include <type_traits>
#include <vector>

#include "rml/core/Context.h"
#include "rml/core/ElementDocument.h"
#include "rml/core/ElementText.h"
#include "rml/forms/ElementFormControl.h"
#include "rml/layout/ImageRect.h"
#include "rml/layout/TextUtil.h"
#include "rml/paint/HitTest.h"
#include "rml/style/StyleSheet.h"

namespace Rml::Paint {

namespace {

// Scales the alpha the colour already has instead of replacing it, so a half-transparent colour
// stays fainter than an opaque one. The fraction is cut off: 255 at a factor of 0.35 is 89.25 and
// becomes 89.
Colourb withAlpha(Colourb c, float factor) {
    c.alpha = static_cast<std::uint8_t>(std::clamp(c.alpha * factor, 0.0f, 255.0f));
    return c;
}

// The text's effects into `out`, which keeps its capacity from the last frame.
void fillEffects(const Style::ComputedValues& cv, std::vector<GlyphEffect>& out) {
    out.clear();
    for (const auto& e : cv.fontEffects) {
        GlyphEffect& g = out.emplace_back();
        // Whatever is neither a shadow nor an outline becomes a glow, so a new effect kind needs
        // its own case here.
        g.kind = e.kind == Style::FontEffect::Kind::Shadow ? GlyphEffect::Kind::Shadow
               : e.kind == Style::FontEffect::Kind::Outline ? GlyphEffect::Kind::Outline
                                                             : GlyphEffect::Kind::Glow;
        g.width = e.width;
        g.blur = e.blur;
        g.offset = {e.offsetX, e.offsetY};
        g.colour = e.colour;
    }
}

// Every field back to its default, the heap buffers kept for the new contents.
void resetKeepingBuffers(ImageCommand& c) {
    // The old text comes back along with its buffer, so a caller must assign the image name each
    // time or the last frame's image would show.
    std::string image = std::move(c.image);
    c = ImageCommand{};
    c.image = std::move(image);
}
// As with images, the text and effects still hold the last frame's contents on return; glyphs()
// overwrites both.
void resetKeepingBuffers(GlyphRunCommand& c) {
    std::string text = std::move(c.text);
    std::vector<GlyphEffect> effects = std::move(c.effects);
    c = GlyphRunCommand{};
    c.text = std::move(text);
    c.effects = std::move(effects);
}

// Corner radii for a box, percentages taken of its smaller side.
void radiiFor(const Style::ComputedValues& cv, const Rectanglef& r, float out[4]) {
    // A radius of 50% on a 200 by 40 box is taken of 40 and gives 20, which makes the short ends
    // half circles. The pixel part and the percentage part are added together.
    float side = std::min(r.width, r.height);
    for (int i = 0; i < 4; ++i) out[i] = cv.radius[i] + cv.radiusPercent[i] * side / 100.0f;
}

// The radii of the padding box inside a rounded border: each corner's outer
// radius less the wider of the two borders that meet there, so that what
// fills the padding box follows the border's inner curve.
void innerRadiiFor(const Style::ComputedValues& cv, const Rectanglef& borderBox, const float border[4], float out[4]) {
    radiiFor(cv, borderBox, out);
    // Corners top-left, top-right, bottom-right, bottom-left; borders top, right, bottom, left.
    const float meeting[4] = {std::max(border[0], border[3]), std::max(border[0], border[1]),
                              std::max(border[2], border[1]), std::max(border[2], border[3])};
    // With an outer radius of 10, a top border of 2 and a left border of 4, the top-left inner
    // radius is 10 - 4 = 6. A border wider than the radius gives a square corner, not a negative
    // radius.
    for (int i = 0; i < 4; ++i) out[i] = std::max(0.0f, out[i] - meeting[i]);
}

class Painter {
public:
    // The command vector and the order lists are held by reference, so both must outlive the
    // painter.
    Painter(ElementDocument* doc, float dp, DisplayList& out, std::deque<std::vector<Element*>>& orders)
        : doc_(doc), dp_(dp), out_(out.commands), orders_(orders) {}

    void run() {
        paint(doc_, doc_->box().offset, 0);
        // Drops the slots the last frame used beyond this one's commands.
        out_.erase(out_.begin() + static_cast<std::ptrdiff_t>(n_), out_.end());
    }

    // `abs` is the element's border-box corner in layout space, before transforms. The early
    // returns for depth, display and zero opacity come ahead of the first push, so they leave the
    // command list balanced. Anything nested deeper than 512 is not drawn, which bounds the
    // recursion.
    void paint(Element* e, Vector2f abs, int depth) {
        if (depth > 512) return;
        if (e->isText()) {
            paintText(static_cast<ElementText*>(e), abs);
            return;
        }
        const auto& cv = e->computed();
        const auto& b = e->box();
        if (cv.display == Style::Display::None || !b.laidOut) return;
        // Bits for what has been pushed: 1 opacity, 2 transform, 4 clip. They are popped in the
        // reverse order.
        int pushes = 0;
        // A copy of the parent's matrix, put back as it was on the way out; undoing the local
        // transform by inversion would fail for a scale of zero and gather rounding errors.
        const Matrix2f outer = transform_;
        if (cv.opacity < 1) {
            // Fully transparent means the whole subtree is skipped, children and lifted boxes
            // included.
            if (cv.opacity <= 0) return;
            // The slot is noted before the push is written, because `n_` is the push's own index
            // only until put() advances it.
            e->noteOpacitySlot(static_cast<std::uint32_t>(n_), doc_->paintCount());
            put(PushOpacityCommand{cv.opacity});
            pushes |= 1;
        }
        if (!cv.transform.empty()) {
            const Matrix2f local = localTransform(e, abs);
            put(PushTransformCommand{local});
            // Updated before the element's own border is painted, since paintBorder reads its
            // scale from this matrix.
            transform_ = outer * local;
            pushes |= 2;
        }
        // Only the element's own drawing depends on this flag. The children are still walked,
        // because visibility is inherited and a child may turn it on again.
        if (cv.visible) {
            paintBackground(e, abs);
            paintDecorators(e, abs);
            paintBorder(e, abs);
            if (e->isImage()) paintImage(e, abs);
            if (e->isFormControl()) paintControl(static_cast<ElementFormControl*>(e), abs);
        }
        std::vector<LiftedLayer> lifted;
        // The collected boxes are painted inside this element's opacity and transform but outside
        // its own clip push: negative ones before the clip opens, the others after it closes. Each
        // therefore brings its own clips. Form controls paint neither lifted boxes nor children.
        if (e->mayHoldLifted() && isStackingContext(e) && !e->isFormControl()) collectLifted(e, abs, lifted);
        for (const auto& l : lifted)
            if (l.z < 0) paintLifted(l, depth);
        if (cv.clipsChildren()) {
            // The clip is the padding box: a box 100 wide with borders of 2 on both sides clips to
            // 96. It is pushed after the border is drawn, which would otherwise be cut away.
            put(PushClipCommand{{abs.x + b.border.left, abs.y + b.border.top,
                                 b.size.x - b.border.left - b.border.right,
                                 b.size.y - b.border.top - b.border.bottom}});
            pushes |= 4;
        }
        if (!e->isFormControl()) {
            if (orders_.size() <= static_cast<size_t>(depth)) orders_.resize(static_cast<size_t>(depth) + 1);
            // The recursion refills the list of the next depth while this one is still being
            // iterated, so levels can't share a list. The reference stays valid when deeper calls
            // grow the deque, because adding at a deque's end doesn't move its elements.
            std::vector<Element*>& order = orders_[static_cast<size_t>(depth)];
            childrenInPaintOrder(e, order);
            Vector2f scroll = e->scroll();
            for (size_t i = 0; i < order.size(); ++i) {
                // The two distances are staggered: a child's box is prefetched two steps after the
                // child itself was.
                if (i + 4 < order.size()) order[i + 4]->prefetchSelf();
                if (i + 2 < order.size()) order[i + 2]->prefetchBox();
                Element* c = order[i];
                // Offsets are relative to the parent's border-box corner, and scrolling moves the
                // children the opposite way: a parent at 10 scrolled by 20 puts a child with
                // offset 5 at -5.
                paint(c, {abs.x + c->box().offset.x - scroll.x, abs.y + c->box().offset.y - scroll.y}, depth + 1);
            }
        }
        if (pushes & 4) {
            put(PopClipCommand{});
            pushes &= ~4;
        }
        for (const auto& l : lifted)
            if (l.z >= 0) paintLifted(l, depth);
        if (pushes & 2) {
            put(PopTransformCommand{});
            transform_ = outer;
        }
        if (pushes & 1) put(PopOpacityCommand{});
    }

private:
    // The next command, written over the slot the last frame left at this
    // place: a slot of the same kind keeps its string and vector buffers, so
    // a frame that paints what the last one did allocates nothing.
    template <typename T> T& next() {
        // The returned reference holds only until the next command is taken, because growing the
        // vector can move the slots. Callers fill it in completely before they go on.
        if (n_ < out_.size()) {
            DisplayCommand& slot = out_[n_++];
            if (T* same = std::get_if<T>(&slot)) {
                resetKeepingBuffers(*same);
                return *same;
            }
            // A slot of another kind is destroyed along with its buffers and starts from defaults.
            return slot.emplace<T>();
        }
        ++n_;
        return std::get<T>(out_.emplace_back(std::in_place_type<T>));
    }

    // A command without heap parts, copied whole into its slot.
    template <typename T> void put(const T& c) {
        // Rejects commands that own strings or vectors: assigning those whole would bypass the
        // buffer reuse in next().
        static_assert(std::is_trivially_copyable_v<T>);
        if (n_ < out_.size())
            out_[n_] = c;
        else
            out_.push_back(c);
        ++n_;
    }

    // One pop for each clip pushed, whatever the painted element does in between. The extra depth
    // counts against the recursion limit and keeps the caller's order list untouched.
    void paintLifted(const LiftedLayer& l, int depth) {
        for (const auto& c : l.clips) put(PushClipCommand{c});
        paint(l.element, l.absolute, depth + 1);
        for (size_t i = 0; i < l.clips.size(); ++i) put(PopClipCommand{});
    }

    // Calls `fn` with each border box to paint: one per line for inline elements.
    template <typename Fn> static void forEachBox(Element* e, Vector2f abs, Fn&& fn) {
        // An inline element without fragments gets no call at all, so nothing is painted for it.
        const auto& b = e->box();
        if (b.inlineFragments) {
            for (auto& f : b.fragments) fn(Rectanglef{abs.x + f.offset.x, abs.y + f.offset.y, f.size.x, f.size.y});
        } else {
            fn(Rectanglef{abs.x, abs.y, b.size.x, b.size.y});
        }
    }

    void paintBackground(Element* e, Vector2f abs) {
        const auto& cv = e->computed();
        if (cv.backgroundColor.alpha == 0) return;
        bool rounded = false;
        for (int i = 0; i < 4; ++i)
            if (cv.radius[i] > 0 || cv.radiusPercent[i] > 0) rounded = true;
        // Radii are worked out for each box separately, so a percentage follows the size of each
        // line's fragment.
        forEachBox(e, abs, [&](const Rectanglef& r) {
            if (rounded) {
                FillRoundedRectCommand c;
                c.rect = r;
                radiiFor(cv, r, c.radii);
                c.colour = cv.backgroundColor;
                put(c);
            } else {
                put(FillRectCommand{r, cv.backgroundColor});
            }
        });
    }

    void paintBorder(Element* e, Vector2f abs) {
        const auto& cv = e->computed();
        const auto& b = e->box();
        float w[4] = {b.border.top, b.border.right, b.border.bottom, b.border.left};
        // A border thinner than one screen pixel (after the transforms above
        // it) would be drawn as a faint blur or not at all: it is drawn one
        // pixel wide. Top and bottom take the vertical scale, the sides the
        // horizontal one.
        const Matrix2f& m = transform_;
        // These are the lengths of the transformed unit axes, so a pure rotation leaves them at 1
        // and doesn't thicken anything.
        const float scaleX = std::hypot(m.a, m.b), scaleY = std::hypot(m.c, m.d);
        for (int i = 0; i < 4; ++i) {
            const float scale = i % 2 == 0 ? scaleY : scaleX;
            // At a scale of 0.5 a border of 1 would cover half a pixel; it becomes 2, which is one
            // pixel on the screen. Absent borders stay absent, and a scale of zero is kept out of
            // the division. Only the drawn width changes: the padding box and the clip still use
            // the laid-out border.
            if (w[i] > 0 && scale > 0 && w[i] * scale < 1.0f) w[i] = 1.0f / scale;
        }
        bool any = false;
        // One side with both width and visible colour is enough to emit the command, which then
        // carries all four sides.
        for (int i = 0; i < 4; ++i)
            if (w[i] > 0 && cv.borderColour[i].alpha > 0) any = true;
        if (!any) return;
        forEachBox(e, abs, [&](const Rectanglef& r) {
            BorderCommand c;
            c.rect = r;
            std::copy(w, w + 4, c.widths);
            std::copy(cv.borderColour, cv.borderColour + 4, c.colours);
            radiiFor(cv, r, c.radii);
            put(c);
        });
    }

    Rectanglef paddingBox(Element* e, Vector2f abs) {
        const auto& b = e->box();
        return {abs.x + b.border.left, abs.y + b.border.top, b.size.x - b.border.left - b.border.right,
                b.size.y - b.border.top - b.border.bottom};
    }

    // A border box 100 wide with borders of 2 and padding of 8 on both sides leaves a content
    // width of 80.
    Rectanglef contentBox(Element* e, Vector2f abs) {
        const auto& b = e->box();
        return {abs.x + b.border.left + b.padding.left, abs.y + b.border.top + b.padding.top,
                b.size.x - b.border.left - b.border.right - b.padding.left - b.padding.right,
                b.size.y - b.border.top - b.border.bottom - b.padding.top - b.padding.bottom};
    }

    void paintDecorators(Element* e, Vector2f abs) {
        const auto& cv = e->computed();
        if (cv.decorators.empty()) return;
        Rectanglef area = paddingBox(e, abs);
        // Painted in list order, so a later decorator covers an earlier one.
        for (const auto& d : cv.decorators) {
            switch (d.kind) {
            case Style::Decorator::Kind::HorizontalGradient:
            case Style::Decorator::Kind::VerticalGradient: {
                GradientCommand g;
                g.rect = area;
                g.vertical = d.kind == Style::Decorator::Kind::VerticalGradient;
                g.from = d.from;
                g.to = d.to;
                const auto& b = e->box();
                const float border[4] = {b.border.top, b.border.right, b.border.bottom, b.border.left};
                innerRadiiFor(cv, Rectanglef{abs.x, abs.y, b.size.x, b.size.y}, border, g.radii);
                put(g);
                break;
            }
            case Style::Decorator::Kind::Image:
            case Style::Decorator::Kind::Sprite: {
                ImageCommand& c = next<ImageCommand>();
                c.rect = area;
                c.colour = cv.imageColor;
                c.fit = static_cast<ImageFit>(d.fit);
                // Turns an alignment into a fraction of the area: 50% gives 0.5, and 10 pixels in
                // an area 200 wide give 0.05. An empty area gives 0 for pixel values instead of
                // dividing by zero.
                auto frac = [&](const Style::Numeric& n, float extent) {
                    return n.unit == Style::Unit::Percent ? n.value / 100.0f : (extent > 0 ? n.value / extent : 0);
                };
                c.align = {frac(d.alignX, area.width), frac(d.alignY, area.height)};
                radiiFor(cv, area, c.radii);
                // A name known to the style sheet draws that sprite's part of its image. Any other
                // name is taken as the image itself, with `source` left at its default.
                if (const Style::Sprite* s = doc_->styleSheet().findSprite(d.source)) {
                    c.image = s->image;
                    c.source = s->rect;
                } else {
                    c.image = d.source;
                }
                break;
            }
            case Style::Decorator::Kind::NinePatch: paintNinePatch(d, area, cv.imageColor); break;
            }
        }
    }

    void paintNinePatch(const Style::Decorator& d, Rectanglef area, Colourb colour) {
        const Style::Sprite* outer = doc_->styleSheet().findSprite(d.source);
        const Style::Sprite* inner = doc_->styleSheet().findSprite(d.inner);
        // Both sprites are needed. The pixels come from the outer one's image; the inner one only
        // says where to cut it, so the two rectangles must share the same image coordinates.
        if (!outer || !inner) return;
        const Rectanglef o = outer->rect, in = inner->rect;
        // Four cut lines per axis bound three columns and three rows. An outer sprite at 0, 30
        // wide, with an inner one at 10, 10 wide, is cut at 0, 10, 20 and 30.
        float srcX[4] = {o.x, in.x, in.x + in.width, o.x + o.width};
        float srcY[4] = {o.y, in.y, in.y + in.height, o.y + o.height};
        float left = (in.x - o.x) * dp_, right = (o.x + o.width - in.x - in.width) * dp_;
        float top = (in.y - o.y) * dp_, bottom = (o.y + o.height - in.y - in.height) * dp_;
        // Corners shrink together when the box is smaller than the two edges.
        float sx = left + right > area.width && left + right > 0 ? area.width / (left + right) : 1;
        float sy = top + bottom > area.height && top + bottom > 0 ? area.height / (top + bottom) : 1;
        // Two edges of 20 in an area 30 wide are scaled by 0.75 to 15 each, which leaves a middle
        // column of width 0. The axes shrink independently.
        left *= sx; right *= sx; top *= sy; bottom *= sy;
        float dstX[4] = {area.x, area.x + left, area.x + area.width - right, area.x + area.width};
        float dstY[4] = {area.y, area.y + top, area.y + area.height - bottom, area.y + area.height};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                float w = dstX[col + 1] - dstX[col], h = dstY[row + 1] - dstY[row];
                float sw = srcX[col + 1] - srcX[col], sh = srcY[row + 1] - srcY[row];
                // Empty cells are skipped before next() is called, because taking a slot already
                // adds a command to the frame.
                if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) continue;
                ImageCommand& c = next<ImageCommand>();
                c.image = outer->image;
                c.rect = {dstX[col], dstY[row], w, h};
                c.source = {srcX[col], srcY[row], sw, sh};
                c.colour = colour;
            }
    }

    void paintImage(Element* e, Vector2f abs) {
        const std::string* src = e->GetAttributePtr("src");
        if (!src || src->empty()) return;
        ImageCommand& c = next<ImageCommand>();
        c.image = *src;
        c.rect = contentBox(e, abs);
        c.colour = e->computed().imageColor;
        Rectanglef part;
        // `source` is set only when imageRect reports a part; otherwise it keeps the default from
        // the reset.
        if (Layout::imageRect(e, part)) c.source = part;
        radiiFor(e->computed(), c.rect, c.radii);
    }

    // `pos` is the start of the text on its baseline, not its top corner. Empty text returns
    // before a slot is taken.
    void glyphs(const Style::ComputedValues& cv, Vector2f pos, std::string_view text, Colourb colour) {
        if (text.empty()) return;
        GlyphRunCommand& g = next<GlyphRunCommand>();
        g.face = cv.face;
        g.sizePx = cv.fontSize;
        g.position = pos;
        g.text.assign(text);
        g.colour = colour;
        fillEffects(cv, g.effects);
    }

    void paintText(ElementText* t, Vector2f abs) {
        const auto& cv = t->computed();
        const auto& b = t->box();
        if (!cv.visible || !b.laidOut || cv.color.alpha == 0) return;
        Context* ctx = doc_->GetContext();
        // Without a font engine, letter spacing can't be measured and each run is drawn whole.
        FontEngineInterface* fonts = ctx ? ctx->GetFontEngine() : nullptr;
        for (const auto& run : b.runs) {
            Vector2f p{abs.x + run.position.x, abs.y + run.position.y};
            if (cv.letterSpacing != 0 && fonts) {
                // Letter spacing: one run per code point at its own position.
                float x = p.x;
                char32_t prior = 0;
                for (size_t i = 0; i < run.text.size();) {
                    // Steps through the UTF-8 text one code point at a time; the length must be at
                    // least 1 or the loop would not end. A sequence cut short at the end is
                    // clamped by substr.
                    int len = Text::sequenceLength(static_cast<unsigned char>(run.text[i]));
                    std::string_view cp = std::string_view(run.text).substr(i, static_cast<size_t>(len));
                    glyphs(cv, {x, p.y}, cp, cv.color);
                    // With an advance of 7 and a spacing of 2, the next code point starts 9
                    // further on. The previous code point is passed along to the measurement.
                    x += fonts->textWidth(cv.face, cv.fontSize, cp, prior) + cv.letterSpacing;
                    prior = Text::lastCodePoint(cp);
                    i += static_cast<size_t>(len);
                }
            } else {
                glyphs(cv, p, run.text, cv.color);
            }
            if (cv.underline || cv.lineThrough || cv.overline) {
                // At a font size of 28 the line is 2 thick; at 14 and below it stays at 1.
                float thick = std::max(1.0f, cv.fontSize / 14.0f);
                // y grows downwards: at size 28 an underline starts 3 below the baseline, a
                // line-through 8.4 above it and an overline 22.4 above it.
                float y = cv.underline ? p.y + thick * 1.5f : cv.lineThrough ? p.y - cv.fontSize * 0.3f : p.y - cv.fontSize * 0.8f;
                put(FillRectCommand{{p.x, y, run.width, thick}, cv.color});
            }
        }
    }

    void paintControl(ElementFormControl* fc, Vector2f abs) {
        const auto& cv = fc->computed();
        Rectanglef content = contentBox(fc, abs);
        if (fc->isRange()) {
            auto* in = static_cast<ElementFormControlInput*>(fc);
            float range = in->rangeMax() - in->rangeMin();
            // An empty or reversed range puts the thumb at the start instead of dividing by zero.
            float t = range > 0 ? (in->rangeValue() - in->rangeMin()) / range : 0;
            float thumb = std::max(4.0f, content.height);
            float track = std::max(1.0f, content.height / 4);
            Colourb dim = withAlpha(cv.color, 0.35f);
            put(FillRectCommand{{content.x, content.y + (content.height - track) / 2, content.width, track}, dim});
            // The thumb travels the content width less its own width, so it stays inside at both
            // ends: a width of 110, a thumb of 10 and a value halfway give an offset of 50.
            float x = content.x + t * std::max(0.0f, content.width - thumb);
            FillRoundedRectCommand knob;
            knob.rect = {x, content.y, thumb, content.height};
            for (float& r : knob.radii) r = thumb / 2;
            knob.colour = fc->IsDisabled() ? dim : cv.color;
            put(knob);
            return;
        }
        if (!fc->acceptsText() && fc->GetTagName() != "select" && !fc->IsDisabled()) return;
        // A select, or a control that is not an input, shows its value as a plain centred label
        // without caret or selection. The dynamic_cast here is also what makes the static_cast
        // below valid.
        if (fc->GetTagName() == "select" || !dynamic_cast<ElementFormControlInput*>(fc)) {
            Context* ctx = doc_->GetContext();
            FontEngineInterface* fonts = ctx ? ctx->GetFontEngine() : nullptr;
            FontMetrics m = fonts && cv.face ? fonts->metrics(cv.face) : FontMetrics{cv.fontSize * 0.8f, cv.fontSize * 0.2f, 0, 0};
            // Centres the text's height, then goes down by the ascent to reach the baseline: a
            // height of 30 with ascent 8 and descent 2 puts it at 10 + 8 = 18.
            glyphs(cv, {content.x, content.y + (content.height - m.ascent - m.descent) / 2 + m.ascent}, fc->GetValue(), cv.color);
            return;
        }
        auto* in = static_cast<ElementFormControlInput*>(fc);
        Context* ctx = doc_->GetContext();
        FontEngineInterface* fonts = ctx ? ctx->GetFontEngine() : nullptr;
        auto width = [&](std::string_view s) {
            // Without a face or an engine each code point counts as half the font size wide, so
            // caret and selection still get usable positions.
            return fonts && cv.face ? fonts->textWidth(cv.face, cv.fontSize, s, 0) : cv.fontSize * 0.5f * Text::countCodePoints(s);
        };
        FontMetrics m = fonts && cv.face ? fonts->metrics(cv.face) : FontMetrics{cv.fontSize * 0.8f, cv.fontSize * 0.2f, 0, 0};
        bool placeholder = false;
        // Sets `placeholder` as well, which the caret, the selection and the text colour below
        // depend on.
        std::string shown = in->displayText(&placeholder);
        const bool multiLine = in->GetTagName() == "textarea";
        float lineH = cv.lineHeight > 0 ? cv.lineHeight : m.ascent + m.descent;
        float firstBaseline = content.y + (multiLine ? (lineH - m.ascent - m.descent) / 2 + m.ascent
                                                     : (content.height - m.ascent - m.descent) / 2 + m.ascent);
        // Keeps scrolled or overlong text inside the content box. An early return added below
        // would have to pop this clip.
        put(PushClipCommand{content});
        // Caret and selection work on the shown text; masking keeps one '*' per code point.
        const std::string value = in->GetValue();
        // A masked value has a different byte length from the real one: after a two-byte letter,
        // the caret at byte 2 of the value is at offset 1 of the shown text.
        auto shownOffset = [&](int byteOffset) {
            if (in->GetType() != "password") return byteOffset;
            return Text::countCodePoints(std::string_view(value).substr(0, static_cast<size_t>(byteOffset)));
        };
        int caret = placeholder ? 0 : shownOffset(in->GetCaret());
        int anchor = placeholder ? 0 : shownOffset(in->selectionAnchor());
        // Lines of the shown text (textarea), with the byte range of each.
        std::vector<std::pair<int, int>> lines;
        int start = 0;
        // Running one past the last byte closes the final line, so empty text still yields one
        // line, (0, 0), to hold the caret. "ab\n" gives (0, 2) and (3, 3): the newline belongs to
        // neither range, so a caret offset matches one line only.
        for (int i = 0; i <= static_cast<int>(shown.size()); ++i)
            if (i == static_cast<int>(shown.size()) || (multiLine && shown[static_cast<size_t>(i)] == '\n')) {
                lines.emplace_back(start, i);
                start = i + 1;
            }
        // Single-line inputs scroll horizontally to keep the caret in view.
        float scrollX = 0;
        if (!multiLine) {
            float caretX = width(std::string_view(shown).substr(0, static_cast<size_t>(caret)));
            // For a content width of 100 and a caret at 130 the scroll is 31, which puts the caret
            // at 99, one pixel inside the right edge.
            if (caretX > content.width - 1) scrollX = caretX - content.width + 1;
        }
        bool focused = in->focused();
        // The anchor may lie after the caret when the selection was made backwards.
        int selA = std::min(caret, anchor), selB = std::max(caret, anchor);
        for (size_t li = 0; li < lines.size(); ++li) {
            auto [a, bEnd] = lines[li];
            float baseline = firstBaseline + static_cast<float>(li) * lineH;
            std::string_view line = std::string_view(shown).substr(static_cast<size_t>(a), static_cast<size_t>(bEnd - a));
            float x0 = content.x - scrollX;
            if (focused && selA != selB && selB >= a && selA <= bEnd) {
                // The selection is cut to this line and made relative to it: offsets 1 to 4 in
                // "ab\ncd" cover 1 to 2 on the first line and 0 to 1 on the second. It is drawn
                // ahead of the glyphs so that the text lies on top.
                int s0 = std::max(selA, a) - a, s1 = std::min(selB, bEnd) - a;
                float sx0 = width(line.substr(0, static_cast<size_t>(s0))), sx1 = width(line.substr(0, static_cast<size_t>(s1)));
                put(FillRectCommand{{x0 + sx0, baseline - m.ascent, sx1 - sx0, m.ascent + m.descent},
                                    withAlpha(cv.color, 0.35f)});
            }
            glyphs(cv, {x0, baseline}, line, placeholder ? withAlpha(cv.color, 0.5f) : cv.color);
            // Drawn for an empty line too, where glyphs() emits nothing. With a placeholder the
            // offset is 0, so the caret stands before it.
            if (focused && caret >= a && caret <= bEnd) {
                float cx = x0 + width(line.substr(0, static_cast<size_t>(caret - a)));
                put(FillRectCommand{{cx, baseline - m.ascent, std::max(1.0f, dp_), m.ascent + m.descent}, cv.color});
            }
        }
        put(PopClipCommand{});
    }

    ElementDocument* doc_;
    float dp_;
    // The transforms above the element being painted, accumulated from the
    // document down (each element restores its parent's on the way back up,
    // so a frame's painting allocates nothing for it).
    Matrix2f transform_{};
    // Slots from `n_` on still hold the previous frame's commands until they are overwritten or
    // run() erases them.
    std::vector<DisplayCommand>& out_;
    size_t n_ = 0;  // commands written this frame
    // Children in paint order, one list per depth (a deque keeps the outer
    // lists in place while deeper calls add theirs).
    std::deque<std::vector<Element*>>& orders_;
};

} // namespace

void paintDocument(ElementDocument* document, float dpRatio, DisplayList& out) {
    // The child-order lists outlive the call, so each frame's walk reuses
    // the last one's buffers; a paint begun inside a paint keeps its own.
    thread_local std::deque<std::vector<Element*>> kept;
    // Set while a painter on this thread is iterating `kept`; a nested paint would otherwise
    // refill lists the outer one is still reading.
    thread_local bool keptInUse = false;
    if (keptInUse) {
        std::deque<std::vector<Element*>> own;
        Painter(document, dpRatio, out, own).run();
        return;
    }
    keptInUse = true;
    // Clears the flag on an exception too; left set, it would send each later paint on this thread
    // down the path with fresh lists. The nested path returns before this object exists, so it
    // can't clear the outer paint's flag.
    struct Release {
        ~Release() { keptInUse = false; }
    } release;
    Painter(document, dpRatio, out, kept).run();
}

} // namespace Rml::Paint
