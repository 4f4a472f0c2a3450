/*
 * Works out how an image fills its rectangle, writes a display list as text, and measures where a
 * list leaves visible marks. The measuring walk keeps three stacks, for transform, clip and
 * opacity; each push stores the value combined with the one beneath, so the top entry is the whole
 * effect and a pop restores the outer one. Both measuring functions share that walk: one unites
 * the boxes, the other lists them.
 */
#include "rml/paint/DisplayList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Rml {

bool resolveImageFit(const ImageCommand& cmd, float imageWidth, float imageHeight, Rectanglef& dest, Rectanglef& source) {
    source = cmd.source;
    if (source.width <= 0 || source.height <= 0) source = {0, 0, imageWidth, imageHeight};
    dest = cmd.rect;
    // The scales below divide by the source size, and Cover divides by the scale as well, so no
    // zero may get past here. Both outputs are already written when this returns false.
    if (source.width <= 0 || source.height <= 0 || dest.width <= 0 || dest.height <= 0) return false;
    float sw = source.width, sh = source.height;
    // Shares out the space left over: with 40 units spare, align 0 puts the image at the start,
    // 0.5 moves it 20 in and 1 moves it 40.
    auto place = [&](float w, float h) {
        dest = {cmd.rect.x + (cmd.rect.width - w) * cmd.align.x, cmd.rect.y + (cmd.rect.height - h) * cmd.align.y, w, h};
    };
    switch (cmd.fit) {
    case ImageFit::Fill: return true;
    case ImageFit::Contain: {
        // The smaller ratio makes both axes fit: a 200x200 source in a 100x50 rect gets min(0.5,
        // 0.25) = 0.25, so it is drawn 50x50, and centred alignment puts it 25 from the left.
        float s = std::min(cmd.rect.width / sw, cmd.rect.height / sh);
        place(sw * s, sh * s);
        return true;
    }
    case ImageFit::Cover: {
        // Fill the box and crop the source to the box's aspect.
        float s = std::max(cmd.rect.width / sw, cmd.rect.height / sh);
        // The box measured in source pixels. A 200x200 source in a 100x50 rect has s = 0.5, so
        // 200x100 of it is kept, starting at y 50 when centred; the destination stays the full
        // rect.
        float cw = cmd.rect.width / s, ch = cmd.rect.height / s;
        source = {source.x + (sw - cw) * cmd.align.x, source.y + (sh - ch) * cmd.align.y, cw, ch};
        return true;
    }
    case ImageFit::ScaleNone: {
        // Natural size; crop what does not fit.
        float w = std::min(sw, cmd.rect.width), h = std::min(sh, cmd.rect.height);
        // On an axis where the image is too large only the source moves; where it is smaller this
        // offset is zero and place() moves the destination instead.
        source = {source.x + (sw - w) * cmd.align.x, source.y + (sh - h) * cmd.align.y, w, h};
        place(w, h);
        return true;
    }
    case ImageFit::ScaleDown: {
        float s = std::min(1.0f, std::min(cmd.rect.width / sw, cmd.rect.height / sh));
        place(sw * s, sh * s);
        return true;
    }
    case ImageFit::Repeat:
        // One image pixel per unit of the rect: a 64 pixel wide image in a 160 wide rect gets a
        // source 160 wide, two and a half tiles. Align is not used.
        source = {source.x, source.y, cmd.rect.width, cmd.rect.height};
        return true;
    }
    return true;
}

namespace {
std::string colourText(Colourb c) {
    char b[16];
    std::snprintf(b, sizeof b, "#%02x%02x%02x%02x", c.red, c.green, c.blue, c.alpha);
    return b;
}
std::string rectText(const Rectanglef& r) {
    char b[96];
    std::snprintf(b, sizeof b, "[%g,%g %gx%g]", static_cast<double>(r.x), static_cast<double>(r.y),
                  static_cast<double>(r.width), static_cast<double>(r.height));
    return b;
}
} // namespace

// Radii, border colours and an image's fit and align are left out, so lists that differ only in
// those give the same text.
std::string dumpDisplayList(const DisplayList& list) {
    std::string out;
    char b[160];
    for (const auto& cmd : list.commands) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, FillRectCommand>) {
                    out += "rect " + rectText(c.rect) + " " + colourText(c.colour);
                } else if constexpr (std::is_same_v<T, FillRoundedRectCommand>) {
                    out += "rounded " + rectText(c.rect) + " " + colourText(c.colour);
                } else if constexpr (std::is_same_v<T, BorderCommand>) {
                    std::snprintf(b, sizeof b, " w=%g,%g,%g,%g", static_cast<double>(c.widths[0]), static_cast<double>(c.widths[1]),
                                  static_cast<double>(c.widths[2]), static_cast<double>(c.widths[3]));
                    out += "border " + rectText(c.rect) + b;
                } else if constexpr (std::is_same_v<T, ImageCommand>) {
                    out += "image " + c.image + " " + rectText(c.rect) + " src" + rectText(c.source) + " " + colourText(c.colour);
                } else if constexpr (std::is_same_v<T, GradientCommand>) {
                    out += std::string(c.vertical ? "vgradient " : "hgradient ") + rectText(c.rect) + " " + colourText(c.from) +
                           " " + colourText(c.to);
                } else if constexpr (std::is_same_v<T, GlyphRunCommand>) {
                    std::snprintf(b, sizeof b, "text (%g,%g) %gpx ", static_cast<double>(c.position.x),
                                  static_cast<double>(c.position.y), static_cast<double>(c.sizePx));
                    out += b + ("\"" + c.text + "\" ") + colourText(c.colour);
                    if (!c.effects.empty()) out += " effects=" + std::to_string(c.effects.size());
                } else if constexpr (std::is_same_v<T, PushClipCommand>) {
                    out += "clip " + rectText(c.rect);
                } else if constexpr (std::is_same_v<T, PopClipCommand>) {
                    out += "/clip";
                } else if constexpr (std::is_same_v<T, PushTransformCommand>) {
                    std::snprintf(b, sizeof b, "transform [%g %g %g %g %g %g]", static_cast<double>(c.matrix.a),
                                  static_cast<double>(c.matrix.b), static_cast<double>(c.matrix.c),
                                  static_cast<double>(c.matrix.d), static_cast<double>(c.matrix.e),
                                  static_cast<double>(c.matrix.f));
                    out += b;
                } else if constexpr (std::is_same_v<T, PopTransformCommand>) {
                    out += "/transform";
                } else if constexpr (std::is_same_v<T, PushOpacityCommand>) {
                    std::snprintf(b, sizeof b, "opacity %g", static_cast<double>(c.opacity));
                    out += b;
                } else if constexpr (std::is_same_v<T, PopOpacityCommand>) {
                    out += "/opacity";
                }
            },
            cmd);
        out += '\n';
    }
    return out;
}

namespace {

// The upright box around the four transformed corners, which a rotation can make larger than the
// shape itself. It relies on DrawnBox starting inside out, so that the first corner replaces all
// four sides.
DrawnBox transformedBox(const Matrix2f& m, const Rectanglef& r) {
    DrawnBox b;
    for (const Vector2f corner : {Vector2f{r.x, r.y}, Vector2f{r.x + r.width, r.y}, Vector2f{r.x, r.y + r.height},
                                  Vector2f{r.x + r.width, r.y + r.height}}) {
        const Vector2f p = m.apply(corner);
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

// Boxes that do not overlap give right <= left or bottom <= top, which empty() reports. Further
// intersections only tighten the result, so a nested clip cannot bring such a box back.
DrawnBox intersectBoxes(const DrawnBox& a, const DrawnBox& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

namespace {

// Every box the list draws that the eye can see, to `onBox`; each text run
// with its pixel size to `onRun` as well.
void visitDrawn(const DisplayList& list, const std::function<void(const DrawnBox& box)>& onBox,
                const std::function<void(const GlyphRunCommand& run, const DrawnBox& box, float px)>& onRun) {
    // Each stack starts with a neutral entry that is never popped, so back() stays valid even when
    // a list has more pops than pushes.
    std::vector<Matrix2f> transforms{Matrix2f{}};
    std::vector<DrawnBox> clips{DrawnBox{-1e9f, -1e9f, 1e9f, 1e9f}};
    std::vector<float> opacities{1.0f};
    // The part of `r` a clip leaves, when the eye can see it; empty else.
    auto seen = [&](const Rectanglef& r, int alpha) {
        // The opacity is the product of all those in force: alpha 26 under 0.4 gives 10.4 and is
        // not seen. The size test looks at the rectangle before its transform.
        if (alpha * opacities.back() < 13.0f || r.width <= 0.5f || r.height <= 0.5f) return DrawnBox{};
        return intersectBoxes(transformedBox(transforms.back(), r), clips.back());
    };
    auto extend = [&](const DrawnBox& b) {
        if (!b.empty()) onBox(b);
    };
    for (const DisplayCommand& command : list.commands) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, PushTransformCommand>) {
                    transforms.push_back(transforms.back() * c.matrix);
                } else if constexpr (std::is_same_v<T, PopTransformCommand>) {
                    if (transforms.size() > 1) transforms.pop_back();
                } else if constexpr (std::is_same_v<T, PushClipCommand>) {
                    // The clip is stored already transformed, so a later transform does not move
                    // it.
                    clips.push_back(intersectBoxes(clips.back(), transformedBox(transforms.back(), c.rect)));
                } else if constexpr (std::is_same_v<T, PopClipCommand>) {
                    if (clips.size() > 1) clips.pop_back();
                } else if constexpr (std::is_same_v<T, PushOpacityCommand>) {
                    opacities.push_back(opacities.back() * c.opacity);
                } else if constexpr (std::is_same_v<T, PopOpacityCommand>) {
                    if (opacities.size() > 1) opacities.pop_back();
                } else if constexpr (std::is_same_v<T, BorderCommand>) {
                    int alpha = 0;
                    for (int i = 0; i < 4; ++i)
                        if (c.widths[i] > 0.0f) alpha = std::max(alpha, int(c.colours[i].alpha));
                    extend(seen(c.rect, alpha));
                } else if constexpr (std::is_same_v<T, GradientCommand>) {
                    extend(seen(c.rect, std::max(c.from.alpha, c.to.alpha)));
                } else if constexpr (std::is_same_v<T, GlyphRunCommand>) {
                    if (c.sizePx <= 0.0f || c.text.find_first_not_of(" \t\n") == std::string::npos) return;
                    std::size_t chars = 0;
                    for (unsigned char ch : c.text) chars += (ch & 0xC0u) != 0x80u;
                    // An estimate without font metrics: six characters at 20 pixels give a box 60
                    // wide, from 16 above the baseline to 4 below.
                    const Rectanglef run{c.position.x, c.position.y - c.sizePx * 0.8f,
                                         c.sizePx * 0.5f * static_cast<float>(std::max<std::size_t>(chars, 1)), c.sizePx};
                    const DrawnBox b = seen(run, c.colour.alpha);
                    if (b.empty()) return;
                    const Matrix2f& m = transforms.back();
                    // drawnBoxes passes no onRun, and calling an empty std::function would throw.
                    if (onRun) onRun(c, b, c.sizePx * std::hypot(m.c, m.d));
                    extend(b);
                } else {
                    // Plain fills, rounded fills and images end up here. A new command type needs
                    // a rect and a colour to compile, or a branch of its own.
                    extend(seen(c.rect, c.colour.alpha));
                }
            },
            command);
    }
}

}  // namespace

// With nothing visible the box stays as it started, inside out, and empty() is true.
DrawnBox drawnBox(const DisplayList& list,
                  const std::function<void(const GlyphRunCommand& run, const DrawnBox& box, float px)>& onRun) {
    DrawnBox drawn;
    visitDrawn(
        list,
        [&](const DrawnBox& b) {
            drawn.left = std::min(drawn.left, b.left);
            drawn.top = std::min(drawn.top, b.top);
            drawn.right = std::max(drawn.right, b.right);
            drawn.bottom = std::max(drawn.bottom, b.bottom);
        },
        onRun);
    return drawn;
}

std::vector<DrawnBox> drawnBoxes(const DisplayList& list) {
    std::vector<DrawnBox> boxes;
    visitDrawn(list, [&](const DrawnBox& b) { boxes.push_back(b); }, {});
    return boxes;
}

} // namespace Rml
