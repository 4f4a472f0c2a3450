#pragma once
// What a document draws on the screen, read from the display list it paints:
// the box around every fill, border, gradient, picture and text run that a
// clip leaves and the eye can see, through every transform above it. A
// window whose box passes the screen's edge is cut there for the player.
#include <algorithm>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "rml/Rml.h"
#include "rml/paint/DisplayList.h"

namespace qz::test {

struct DrawnBox {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    bool empty() const { return right <= left || bottom <= top; }
};

namespace drawn_bounds_detail {

inline DrawnBox transformed(const Rml::Matrix2f& m, const Rml::Rectanglef& r) {
    DrawnBox b;
    for (const Rml::Vector2f corner : {Rml::Vector2f{r.x, r.y}, Rml::Vector2f{r.x + r.width, r.y},
                                       Rml::Vector2f{r.x, r.y + r.height}, Rml::Vector2f{r.x + r.width, r.y + r.height}}) {
        const Rml::Vector2f p = m.apply(corner);
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

inline DrawnBox intersect(const DrawnBox& a, const DrawnBox& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace drawn_bounds_detail

// The box of what the document draws (alpha of 13 or more after the
// opacities above it), in window pixels.
inline DrawnBox drawnBounds(Rml::ElementDocument* doc, float dpRatio) {
    using namespace drawn_bounds_detail;
    const Rml::DisplayList& list = doc->paintedCommands(dpRatio);
    std::vector<Rml::Matrix2f> transforms{Rml::Matrix2f{}};
    std::vector<DrawnBox> clips{DrawnBox{-1e9f, -1e9f, 1e9f, 1e9f}};
    std::vector<float> opacities{1.0f};
    DrawnBox drawn;
    auto extend = [&](const Rml::Rectanglef& r, int alpha) {
        if (alpha * opacities.back() < 13.0f || r.width <= 0.5f || r.height <= 0.5f) return;
        const DrawnBox b = intersect(transformed(transforms.back(), r), clips.back());
        if (b.empty()) return;
        drawn.left = std::min(drawn.left, b.left);
        drawn.top = std::min(drawn.top, b.top);
        drawn.right = std::max(drawn.right, b.right);
        drawn.bottom = std::max(drawn.bottom, b.bottom);
    };
    for (const Rml::DisplayCommand& command : list.commands) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, Rml::PushTransformCommand>) {
                    transforms.push_back(transforms.back() * c.matrix);
                } else if constexpr (std::is_same_v<T, Rml::PopTransformCommand>) {
                    if (transforms.size() > 1) transforms.pop_back();
                } else if constexpr (std::is_same_v<T, Rml::PushClipCommand>) {
                    clips.push_back(intersect(clips.back(), transformed(transforms.back(), c.rect)));
                } else if constexpr (std::is_same_v<T, Rml::PopClipCommand>) {
                    if (clips.size() > 1) clips.pop_back();
                } else if constexpr (std::is_same_v<T, Rml::PushOpacityCommand>) {
                    opacities.push_back(opacities.back() * c.opacity);
                } else if constexpr (std::is_same_v<T, Rml::PopOpacityCommand>) {
                    if (opacities.size() > 1) opacities.pop_back();
                } else if constexpr (std::is_same_v<T, Rml::BorderCommand>) {
                    int alpha = 0;
                    for (int i = 0; i < 4; ++i)
                        if (c.widths[i] > 0.0f) alpha = std::max(alpha, int(c.colours[i].alpha));
                    extend(c.rect, alpha);
                } else if constexpr (std::is_same_v<T, Rml::GradientCommand>) {
                    extend(c.rect, std::max(c.from.alpha, c.to.alpha));
                } else if constexpr (std::is_same_v<T, Rml::GlyphRunCommand>) {
                    if (c.sizePx <= 0.0f || c.text.find_first_not_of(" \t\n") == std::string::npos) return;
                    // The run's height is its font size; its width about
                    // half that a character.
                    std::size_t chars = 0;
                    for (unsigned char ch : c.text) chars += (ch & 0xC0u) != 0x80u;
                    const Rml::Rectanglef run{c.position.x, c.position.y - c.sizePx * 0.8f,
                                              c.sizePx * 0.5f * static_cast<float>(std::max<std::size_t>(chars, 1)),
                                              c.sizePx};
                    extend(run, c.colour.alpha);
                } else {
                    extend(c.rect, c.colour.alpha);
                }
            },
            command);
    }
    return drawn;
}

}  // namespace qz::test
