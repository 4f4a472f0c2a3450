#include "rml/paint/DisplayList.h"

#include <algorithm>
#include <cstdio>

namespace Rml {

bool resolveImageFit(const ImageCommand& cmd, float imageWidth, float imageHeight, Rectanglef& dest, Rectanglef& source) {
    source = cmd.source;
    if (source.width <= 0 || source.height <= 0) source = {0, 0, imageWidth, imageHeight};
    dest = cmd.rect;
    if (source.width <= 0 || source.height <= 0 || dest.width <= 0 || dest.height <= 0) return false;
    float sw = source.width, sh = source.height;
    auto place = [&](float w, float h) {
        dest = {cmd.rect.x + (cmd.rect.width - w) * cmd.align.x, cmd.rect.y + (cmd.rect.height - h) * cmd.align.y, w, h};
    };
    switch (cmd.fit) {
    case ImageFit::Fill: return true;
    case ImageFit::Contain: {
        float s = std::min(cmd.rect.width / sw, cmd.rect.height / sh);
        place(sw * s, sh * s);
        return true;
    }
    case ImageFit::Cover: {
        // Fill the box and crop the source to the box's aspect.
        float s = std::max(cmd.rect.width / sw, cmd.rect.height / sh);
        float cw = cmd.rect.width / s, ch = cmd.rect.height / s;
        source = {source.x + (sw - cw) * cmd.align.x, source.y + (sh - ch) * cmd.align.y, cw, ch};
        return true;
    }
    case ImageFit::ScaleNone: {
        // Natural size; crop what does not fit.
        float w = std::min(sw, cmd.rect.width), h = std::min(sh, cmd.rect.height);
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

} // namespace Rml
