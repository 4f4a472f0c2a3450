#include "app/ui/UiRenderBridge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "app/render/Renderer.h"
#include "app/ui/UiImages.h"

namespace qz {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kRampSize = 256;

std::uint32_t packStraight(const Rml::Colourb& c) {
    return static_cast<std::uint32_t>(c.red) | (static_cast<std::uint32_t>(c.green) << 8) |
           (static_cast<std::uint32_t>(c.blue) << 16) | (static_cast<std::uint32_t>(c.alpha) << 24);
}

int cornerSegments(float radius) { return std::clamp(static_cast<int>(std::ceil(radius * 0.6f)), 2, 24); }

// The outline of a rounded box, clockwise from the left end of the top-left
// corner: `segments + 1` points per corner (corner order TL, TR, BR, BL).
// Each corner's centre is `centre[i]` and its radii `rx[i]`, `ry[i]`.
void roundedOutline(const Rml::Vector2f centre[4], const float rx[4], const float ry[4], int segments,
                    std::vector<Rml::Vector2f>& out) {
    out.clear();
    for (int corner = 0; corner < 4; ++corner) {
        float start = kPi + corner * kPi * 0.5f;
        for (int s = 0; s <= segments; ++s) {
            float a = start + (kPi * 0.5f) * static_cast<float>(s) / static_cast<float>(segments);
            out.push_back({centre[corner].x + rx[corner] * std::cos(a), centre[corner].y + ry[corner] * std::sin(a)});
        }
    }
}

void clampRadii(const Rml::Rectanglef& r, const float in[4], float out[4]) {
    float limit = std::max(0.0f, std::min(r.width, r.height) * 0.5f);
    if (!std::isfinite(limit)) limit = 0;
    for (int i = 0; i < 4; ++i) out[i] = std::isfinite(in[i]) ? std::clamp(in[i], 0.0f, limit) : 0.0f;
}

// Display lists come from documents the program does not control; shapes
// with non-finite or absurd geometry are skipped rather than drawn.
bool usable(const Rml::Rectanglef& r) {
    const float limit = 1.0e6f;
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) &&
           std::fabs(r.x) < limit && std::fabs(r.y) < limit && r.width < limit && r.height < limit;
}

bool sameFour(const float a[4], const float b[4]) { return std::equal(a, a + 4, b); }

bool sameEffect(const Rml::GlyphEffect& a, const Rml::GlyphEffect& b) {
    return a.kind == b.kind && a.width == b.width && a.blur == b.blur && a.offset == b.offset && a.colour == b.colour;
}

// Whether two commands draw the same pixels, or set the same state.
bool sameCommand(const Rml::DisplayCommand& a, const Rml::DisplayCommand& b) {
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, Rml::FillRectCommand>) {
                return x.rect == y.rect && x.colour == y.colour;
            } else if constexpr (std::is_same_v<T, Rml::FillRoundedRectCommand>) {
                return x.rect == y.rect && x.colour == y.colour && sameFour(x.radii, y.radii);
            } else if constexpr (std::is_same_v<T, Rml::BorderCommand>) {
                return x.rect == y.rect && sameFour(x.widths, y.widths) && sameFour(x.radii, y.radii) &&
                       std::equal(x.colours, x.colours + 4, y.colours);
            } else if constexpr (std::is_same_v<T, Rml::ImageCommand>) {
                return x.image == y.image && x.rect == y.rect && x.source == y.source && x.fit == y.fit &&
                       x.align == y.align && x.colour == y.colour && sameFour(x.radii, y.radii);
            } else if constexpr (std::is_same_v<T, Rml::GradientCommand>) {
                return x.rect == y.rect && x.vertical == y.vertical && x.from == y.from && x.to == y.to &&
                       sameFour(x.radii, y.radii);
            } else if constexpr (std::is_same_v<T, Rml::GlyphRunCommand>) {
                return x.face == y.face && x.sizePx == y.sizePx && x.position == y.position && x.text == y.text &&
                       x.colour == y.colour && x.effects.size() == y.effects.size() &&
                       std::equal(x.effects.begin(), x.effects.end(), y.effects.begin(), sameEffect);
            } else if constexpr (std::is_same_v<T, Rml::PushClipCommand>) {
                return x.rect == y.rect;
            } else if constexpr (std::is_same_v<T, Rml::PushTransformCommand>) {
                return x.matrix == y.matrix;
            } else if constexpr (std::is_same_v<T, Rml::PushOpacityCommand>) {
                return x.opacity == y.opacity;
            } else {
                return true;  // the pops
            }
        },
        a);
}

// How many commands two lists start with in common.
std::size_t commonStart(const std::vector<Rml::DisplayCommand>& a, const std::vector<Rml::DisplayCommand>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && sameCommand(a[i], b[i])) ++i;
    return i;
}

bool opensGroup(const Rml::DisplayCommand& c) {
    return std::holds_alternative<Rml::PushClipCommand>(c) || std::holds_alternative<Rml::PushTransformCommand>(c) ||
           std::holds_alternative<Rml::PushOpacityCommand>(c);
}

bool closesGroup(const Rml::DisplayCommand& c) {
    return std::holds_alternative<Rml::PopClipCommand>(c) || std::holds_alternative<Rml::PopTransformCommand>(c) ||
           std::holds_alternative<Rml::PopOpacityCommand>(c);
}

// How many commands two lists end with in common.
std::size_t commonEnd(const std::vector<Rml::DisplayCommand>& a, const std::vector<Rml::DisplayCommand>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && sameCommand(a[a.size() - 1 - i], b[b.size() - 1 - i])) ++i;
    return i;
}

// A layer drawn over its whole area costs about what playing a few commands
// does: a changing document keeps one only for a run of commands that is
// long and a good part of the list.
constexpr std::size_t kMinKeptCommands = 16;

// Frames a document that keeps changing holds still before it is painted
// whole.
constexpr int kSettleFrames = 8;

bool worthKeeping(std::size_t prefix, std::size_t total) {
    return prefix == total || (prefix >= kMinKeptCommands && prefix * 4 >= total);
}

// A run of too few commands still pays for a layer when its fills cover a
// large area (a window's ground and plate, a cabinet's body): played, they
// blend all those pixels every frame, where the layer draws their union once
// and its opaque tiles without blending, which also drops what lies under
// them. A run of as few small items costs less played than its layer drawn.
constexpr double kMinKeptFill = 256.0 * 256.0;

// The screen pixels a box fills under `m`, cut to the clip `[x0, y0, x1, y1]`:
// a turned box by its bounding box, scaled down to the box's own area.
double boxArea(const Rml::Rectanglef& r, const Rml::Matrix2f& m, const float clip[4]) {
    if (!usable(r) || r.width <= 0 || r.height <= 0) return 0;
    const Rml::Vector2f p[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.width, r.y}),
                                m.apply({r.x + r.width, r.y + r.height}), m.apply({r.x, r.y + r.height})};
    const float bx0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), bx1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    const float by0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), by1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    const double w = std::min(bx1, clip[2]) - std::max(bx0, clip[0]);
    const double h = std::min(by1, clip[3]) - std::max(by0, clip[1]);
    if (!(w > 0 && h > 0)) return 0;
    double area = w * h;
    if (m.b != 0 || m.c != 0) {
        const double bounds = static_cast<double>(bx1 - bx0) * static_cast<double>(by1 - by0);
        const double own = std::fabs(static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c) *
                           static_cast<double>(r.width) * static_cast<double>(r.height);
        if (bounds > 0 && own < bounds) area *= own / bounds;
    }
    return area;
}

// Frames a command's changes are remembered: one that changed in two frames
// within them keeps changing (a counter, a glow, a spark), and the still runs
// beside it are kept in layers of their own rather than painted again with
// it at each change.
constexpr int kForgetFrames = 600;

// Still runs kept between changing commands, at most, per document: each
// layer costs a draw over its area every frame.
constexpr std::size_t kMaxStretches = 6;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Groups of commands may come and go in several places of a list in one
// frame (a glow that reaches full opacity drops its opacity group while a
// spark that fades out goes): the places a command moves by, at most, past
// the change in count, when lining the lists up.
constexpr std::size_t kAlignSlack = 8;
// Cells of the alignment's table, at most; past that, the lists are lined up
// with a single split.
constexpr std::size_t kAlignCells = std::size_t{1} << 16;

// Lines up commands [lo, oldEnd) of `a` with [lo, end) of `b` as the longest
// sequence of commands the same, in order, each moved at most kAlignSlack
// places past the change in count; the commands between two such are paired
// in order, as changed ones, as far as both have them. False, with nothing
// set, when the table would be too large.
bool alignBanded(const std::vector<Rml::DisplayCommand>& a, const std::vector<Rml::DisplayCommand>& b,
                 std::size_t lo, std::size_t end, std::size_t oldEnd, std::vector<std::size_t>& from,
                 std::vector<char>& same) {
    const std::size_t n = end - lo, m = oldEnd - lo;
    // Cell (i, j): the first i of b's commands against the first j of a's,
    // for j - i within [dLow, dHigh], stored at column j - i - dLow.
    const long shift = static_cast<long>(m) - static_cast<long>(n);
    const long dLow = std::min(0L, shift) - static_cast<long>(kAlignSlack);
    const long dHigh = std::max(0L, shift) + static_cast<long>(kAlignSlack);
    const std::size_t width = static_cast<std::size_t>(dHigh - dLow + 1);
    if ((n + 1) * width > kAlignCells) return false;
    thread_local std::vector<int> score;
    thread_local std::vector<std::uint8_t> step;  // 1 pair, 2 skip b's, 3 skip a's
    thread_local std::vector<char> equal;
    score.assign((n + 1) * width, -1);
    step.assign((n + 1) * width, 0);
    equal.assign((n + 1) * width, 0);
    auto cell = [&](std::size_t i, long j) -> long {
        const long d = j - static_cast<long>(i);
        if (j < 0 || j > static_cast<long>(m) || d < dLow || d > dHigh) return -1;
        return static_cast<long>(i * width + static_cast<std::size_t>(d - dLow));
    };
    for (std::size_t i = 0; i <= n; ++i) {
        for (long j = std::max(0L, static_cast<long>(i) + dLow); j <= std::min(static_cast<long>(m), static_cast<long>(i) + dHigh); ++j) {
            const long at = cell(i, j);
            if (i == 0 || j == 0) {
                score[at] = 0;
                step[at] = i == 0 ? (j == 0 ? 0 : 3) : 2;
                continue;
            }
            // Pairing wins ties: a command that changed in place stays
            // paired with the one it was.
            int best = -1;
            std::uint8_t how = 0;
            if (const long p = cell(i - 1, j - 1); p >= 0) {
                const bool eq = sameCommand(a[lo + static_cast<std::size_t>(j) - 1], b[lo + i - 1]);
                equal[at] = eq;
                best = score[p] + (eq ? 1 : 0);
                how = 1;
            }
            if (const long p = cell(i - 1, j); p >= 0 && score[p] > best) {
                best = score[p];
                how = 2;
            }
            if (const long p = cell(i, j - 1); p >= 0 && score[p] > best) {
                best = score[p];
                how = 3;
            }
            score[at] = best;
            step[at] = how;
        }
    }
    std::size_t i = n;
    long j = static_cast<long>(m);
    while (i > 0 || j > 0) {
        const long at = cell(i, j);
        if (at < 0) break;
        switch (step[at]) {
        case 1:
            from[lo + i - 1] = lo + static_cast<std::size_t>(j) - 1;
            same[lo + i - 1] = equal[at];
            --i;
            --j;
            break;
        case 2: --i; break;
        case 3: --j; break;
        default: i = 0, j = 0; break;
        }
    }
    return true;
}

// Which command of the last frame's list `a` each of this frame's `b` is
// (`from`, kNone for none) and whether it is the same (`same`): the `head`
// commands both lists start with and the `tail` they end with at their
// places; between those, at the same place when the count held, or else as
// the longest run of commands the same in order (groups of commands that
// came or went), or, for lists too far apart for that, at the same place
// before a split and shifted by the change in count after it, at the split
// that finds the most commands the same.
void alignLists(const std::vector<Rml::DisplayCommand>& a, const std::vector<Rml::DisplayCommand>& b,
                std::size_t head, std::size_t tail, std::vector<std::size_t>& from, std::vector<char>& same) {
    const std::size_t na = a.size(), nb = b.size();
    head = std::min(head, std::min(na, nb));
    tail = std::min(tail, std::min(na, nb) - head);
    from.assign(nb, kNone);
    same.assign(nb, 0);
    for (std::size_t i = 0; i < head; ++i) {
        from[i] = i;
        same[i] = 1;
    }
    for (std::size_t k = 0; k < tail; ++k) {
        from[nb - 1 - k] = na - 1 - k;
        same[nb - 1 - k] = 1;
    }
    const std::size_t end = nb - tail, oldEnd = na - tail;
    if (na == nb) {
        for (std::size_t i = head; i < end; ++i) {
            from[i] = i;
            same[i] = sameCommand(a[i], b[i]);
        }
        return;
    }
    if (alignBanded(a, b, head, end, oldEnd, from, same)) return;
    auto at = [&](std::size_t i, bool shifted) -> std::size_t {
        const std::size_t j = shifted ? i + na - nb : i;  // wraps below zero to a large index
        return j >= head && j < oldEnd ? j : kNone;
    };
    auto matches = [&](std::size_t i, bool shifted) {
        const std::size_t j = at(i, shifted);
        return j != kNone && sameCommand(a[j], b[i]);
    };
    // Split at `head` first: every command compared shifted.
    std::vector<char> placed(end - head), moved(end - head);
    long score = 0;
    for (std::size_t i = head; i < end; ++i) {
        placed[i - head] = matches(i, false);
        moved[i - head] = matches(i, true);
        score += moved[i - head];
    }
    long best = score;
    std::size_t split = head;
    for (std::size_t i = head; i < end; ++i) {
        score += placed[i - head] - moved[i - head];
        if (score > best) {
            best = score;
            split = i + 1;
        }
    }
    for (std::size_t i = head; i < end; ++i) {
        const bool shifted = i >= split;
        from[i] = at(i, shifted);
        same[i] = shifted ? moved[i - head] : placed[i - head];
    }
}

} // namespace

UiRenderBridge::UiRenderBridge(Renderer& renderer, Rml::FontEngine& fonts, UiImageStore& images)
    : renderer_(renderer), fonts_(fonts), images_(images) {}

UiRenderBridge::~UiRenderBridge() { releaseTextures(); }

void UiRenderBridge::releaseTextures() {
    for (GpuTexture& t : glyphPages_)
        if (t) renderer_.releaseTexture(t);
    glyphPages_.clear();
    for (auto& map : gradients_) {
        for (auto& [key, tex] : map)
            if (tex) renderer_.releaseTexture(tex);
        map.clear();
    }
    if (edgeRamp_) renderer_.releaseTexture(edgeRamp_);
    for (Layer& layer : layers_) {
        if (layer.texture) renderer_.releaseTexture(layer.texture);
        if (layer.tailTexture) renderer_.releaseTexture(layer.tailTexture);
        for (Stretch& stretch : layer.stretches) dropStretch(stretch);
    }
    layers_.clear();
    // The pages stay in memory; what they hold goes up to new textures.
    fonts_.atlas().markAllDirty();
    images_.releaseTextures(renderer_);
}

std::uint32_t UiRenderBridge::pack(const Rml::Colourb& c) const {
    Rml::Colourb out = c;
    float opacity = opacities_.empty() ? 1.0f : opacities_.back();
    if (opacity < 1.0f) out.alpha = static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * c.alpha));
    return packStraight(out);
}

void UiRenderBridge::quad(const GpuTexture& tex, float x0, float y0, float x1, float y1, float u0, float v0,
                          float u1, float v1, std::uint32_t colour) {
    if (!tex || (colour >> 24) == 0) return;
    const Rml::Matrix2f& m = transforms_.back();
    if (m.isIdentity()) {
        renderer_.drawQuad(tex, x0, y0, x1 - x0, y1 - y0, u0, v0, u1, v1, colour);
        return;
    }
    Rml::Vector2f a = m.apply({x0, y0}), b = m.apply({x1, y0}), c = m.apply({x1, y1}), d = m.apply({x0, y1});
    renderer_.drawQuadAt(tex, a.x, b.x, c.x, d.x, a.y, b.y, c.y, d.y, u0, v0, u1, v1, colour);
}

void UiRenderBridge::shape(Rml::Vector2f a, Rml::Vector2f b, Rml::Vector2f c, Rml::Vector2f d, std::uint32_t colour) {
    if ((colour >> 24) == 0) return;
    const Rml::Matrix2f& m = transforms_.back();
    a = m.apply(a);
    b = m.apply(b);
    c = m.apply(c);
    d = m.apply(d);
    renderer_.drawQuadAt(renderer_.whiteTexture, a.x, b.x, c.x, d.x, a.y, b.y, c.y, d.y, 0.25f, 0.25f, 0.75f, 0.75f,
                         colour);
}

const GpuTexture& UiRenderBridge::edgeRamp() {
    if (!edgeRamp_) {
        // Two texels, opaque then clear: sampled between their centres the
        // coverage falls linearly from 1 to 0.
        edgeRamp_ = renderer_.createTexture(2, 1);
        const std::uint8_t px[8] = {255, 255, 255, 255, 0, 0, 0, 0};
        if (edgeRamp_) renderer_.uploadTexture(edgeRamp_, 0, 0, 2, 1, px);
    }
    return edgeRamp_;
}

void UiRenderBridge::arcFringe(int corner, Rml::Vector2f centre, float rx, float ry, int segments, bool grow,
                               std::uint32_t firstHalf, std::uint32_t secondHalf) {
    if (rx <= 0 || ry <= 0) return;
    const GpuTexture& ramp = edgeRamp();
    if (!ramp) return;
    const Rml::Matrix2f& m = transforms_.back();
    const float sign = grow ? 1.0f : -1.0f;
    const float start = kPi + corner * kPi * 0.5f;
    // The soft edge tapers to nothing where the arc meets the straight
    // sides, so it adds no bump at the joins.
    auto point = [&](float t, bool outer) {
        float a = start + (kPi * 0.5f) * t;
        float d = outer ? sign * std::sin(kPi * t) : 0.0f;
        float ex = std::max(rx + d, 0.0f), ey = std::max(ry + d, 0.0f);
        return m.apply({centre.x + ex * std::cos(a), centre.y + ey * std::sin(a)});
    };
    for (int s = 0; s < segments; ++s) {
        float t0 = static_cast<float>(s) / static_cast<float>(segments);
        float t1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        std::uint32_t colour = (s * 2 < segments) ? firstHalf : secondHalf;
        if ((colour >> 24) == 0) continue;
        Rml::Vector2f p0 = point(t0, false), q0 = point(t0, true), q1 = point(t1, true), p1 = point(t1, false);
        // p0 and p1 sit on the shape's edge (u 0.25: opaque), q0 and q1 up
        // to one pixel away (u 0.75: clear).
        renderer_.drawQuadAt(ramp, p0.x, q0.x, q1.x, p1.x, p0.y, q0.y, q1.y, p1.y, 0.25f, 0.5f, 0.75f, 0.5f, colour);
    }
}

void UiRenderBridge::fillRect(const Rml::Rectanglef& r, std::uint32_t colour) {
    if (!usable(r) || r.width <= 0 || r.height <= 0) return;
    quad(renderer_.whiteTexture, r.x, r.y, r.x + r.width, r.y + r.height, 0.25f, 0.25f, 0.75f, 0.75f, colour);
}

void UiRenderBridge::fillRounded(const Rml::Rectanglef& r, const float radiiIn[4], std::uint32_t colour) {
    if (!usable(r) || r.width <= 0 || r.height <= 0) return;
    float radii[4];
    clampRadii(r, radiiIn, radii);
    if (radii[0] <= 0 && radii[1] <= 0 && radii[2] <= 0 && radii[3] <= 0) {
        fillRect(r, colour);
        return;
    }
    const Rml::Vector2f centre[4] = {{r.x + radii[0], r.y + radii[0]},
                                     {r.x + r.width - radii[1], r.y + radii[1]},
                                     {r.x + r.width - radii[2], r.y + r.height - radii[2]},
                                     {r.x + radii[3], r.y + r.height - radii[3]}};
    int segments = cornerSegments(*std::max_element(radii, radii + 4));
    std::vector<Rml::Vector2f> pts;
    roundedOutline(centre, radii, radii, segments, pts);
    // A convex outline: a fan of triangles from the box centre.
    Rml::Vector2f mid{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Rml::Vector2f& p = pts[i];
        const Rml::Vector2f& q = pts[(i + 1) % pts.size()];
        shape(mid, p, q, q, colour);
    }
    for (int corner = 0; corner < 4; ++corner)
        arcFringe(corner, centre[corner], radii[corner], radii[corner], segments, true, colour, colour);
}

void UiRenderBridge::border(const Rml::BorderCommand& cmd) {
    const Rml::Rectanglef& r = cmd.rect;
    if (!usable(r)) return;
    float w[4];  // top, right, bottom, left
    for (int i = 0; i < 4; ++i) w[i] = std::isfinite(cmd.widths[i]) ? std::clamp(cmd.widths[i], 0.0f, 1.0e4f) : 0.0f;
    if (w[0] <= 0 && w[1] <= 0 && w[2] <= 0 && w[3] <= 0) return;
    float radii[4];
    clampRadii(r, cmd.radii, radii);
    // Outer corners and the inner (padding-edge) corners, each with its own
    // centre and radii; a square corner is a zero radius at the corner point.
    const float l = w[3], t = w[0], rt = w[1], b = w[2];
    const Rml::Vector2f outerC[4] = {{r.x + radii[0], r.y + radii[0]},
                                     {r.x + r.width - radii[1], r.y + radii[1]},
                                     {r.x + r.width - radii[2], r.y + r.height - radii[2]},
                                     {r.x + radii[3], r.y + r.height - radii[3]}};
    const Rml::Vector2f innerC[4] = {{r.x + std::max(radii[0], l), r.y + std::max(radii[0], t)},
                                     {r.x + r.width - std::max(radii[1], rt), r.y + std::max(radii[1], t)},
                                     {r.x + r.width - std::max(radii[2], rt), r.y + r.height - std::max(radii[2], b)},
                                     {r.x + std::max(radii[3], l), r.y + r.height - std::max(radii[3], b)}};
    const float irx[4] = {std::max(radii[0] - l, 0.0f), std::max(radii[1] - rt, 0.0f), std::max(radii[2] - rt, 0.0f),
                          std::max(radii[3] - l, 0.0f)};
    const float iry[4] = {std::max(radii[0] - t, 0.0f), std::max(radii[1] - t, 0.0f), std::max(radii[2] - b, 0.0f),
                          std::max(radii[3] - b, 0.0f)};
    bool rounded = radii[0] > 0 || radii[1] > 0 || radii[2] > 0 || radii[3] > 0;
    int segments = rounded ? cornerSegments(*std::max_element(radii, radii + 4)) : 2;
    std::vector<Rml::Vector2f> outer, inner;
    roundedOutline(outerC, radii, radii, segments, outer);
    roundedOutline(innerC, irx, iry, segments, inner);
    // Sides in outline order: each corner's first half belongs to the side
    // before it, its second half to the side after it; the straight run
    // after corner i is side (top, right, bottom, left)[i].
    const std::uint32_t colours[4] = {pack(cmd.colours[0]), pack(cmd.colours[1]), pack(cmd.colours[2]),
                                      pack(cmd.colours[3])};
    const int sideAfter[4] = {0, 1, 2, 3};
    const int sideBefore[4] = {3, 0, 1, 2};
    const int perCorner = segments + 1;
    const std::size_t n = outer.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        int corner = static_cast<int>(i) / perCorner;
        int step = static_cast<int>(i) % perCorner;
        int side;
        if (step == segments)
            side = sideAfter[corner];  // straight run to the next corner
        else
            side = (step * 2 < segments) ? sideBefore[corner] : sideAfter[corner];
        if (w[side] <= 0) continue;
        shape(outer[i], outer[j], inner[j], inner[i], colours[side]);
    }
    if (!rounded) return;
    for (int corner = 0; corner < 4; ++corner) {
        std::uint32_t before = w[sideBefore[corner]] > 0 ? colours[sideBefore[corner]] : 0;
        std::uint32_t after = w[sideAfter[corner]] > 0 ? colours[sideAfter[corner]] : 0;
        arcFringe(corner, outerC[corner], radii[corner], radii[corner], segments, true, before, after);
        arcFringe(corner, innerC[corner], irx[corner], iry[corner], segments, false, before, after);
    }
}

void UiRenderBridge::image(const Rml::ImageCommand& cmd) {
    UiImage img = images_.image(cmd.image, renderer_);
    if (!img.texture || img.width <= 0 || img.height <= 0) {
        // A picture still loading shows later without its document changing.
        if (!img.failed) imagePending_ = true;
        return;
    }
    Rml::Rectanglef dest, src;
    if (!Rml::resolveImageFit(cmd, static_cast<float>(img.width), static_cast<float>(img.height), dest, src)) return;
    if (!usable(dest) || !usable(src) || !usable(cmd.rect)) return;
    if (src.width <= 0 || src.height <= 0 || dest.width <= 0 || dest.height <= 0) return;
    const std::uint32_t colour = pack(cmd.colour);
    const float iw = static_cast<float>(img.width), ih = static_cast<float>(img.height);
    const float sx = dest.width / src.width, sy = dest.height / src.height;
    float radii[4];
    clampRadii(cmd.rect, cmd.radii, radii);
    const bool rounded = radii[0] > 0 || radii[1] > 0 || radii[2] > 0 || radii[3] > 0;
    // Repeating sources reach past the image: one quad per tile.
    int tx0 = static_cast<int>(std::floor(src.x / iw)), tx1 = static_cast<int>(std::ceil((src.x + src.width) / iw));
    int ty0 = static_cast<int>(std::floor(src.y / ih)), ty1 = static_cast<int>(std::ceil((src.y + src.height) / ih));
    if (static_cast<long long>(tx1 - tx0) * (ty1 - ty0) > 4096) return;
    for (int ty = ty0; ty < ty1; ++ty)
        for (int tx = tx0; tx < tx1; ++tx) {
            float cx0 = std::max(src.x, tx * iw), cx1 = std::min(src.x + src.width, (tx + 1) * iw);
            float cy0 = std::max(src.y, ty * ih), cy1 = std::min(src.y + src.height, (ty + 1) * ih);
            if (cx1 <= cx0 || cy1 <= cy0) continue;
            const float x0 = dest.x + (cx0 - src.x) * sx, y0 = dest.y + (cy0 - src.y) * sy;
            const float x1 = dest.x + (cx1 - src.x) * sx, y1 = dest.y + (cy1 - src.y) * sy;
            float u0 = (cx0 - tx * iw) / iw, v0 = (cy0 - ty * ih) / ih;
            float u1 = (cx1 - tx * iw) / iw, v1 = (cy1 - ty * ih) / ih;
            // A part of an image (sprite, rect attribute) is sampled half a
            // texel inside its cut edges so that filtering never pulls in
            // the neighbouring pixels.
            if (cx1 - cx0 > 1.0f) {
                if (u0 > 0.0f) u0 += 0.5f / iw;
                if (u1 < 1.0f) u1 -= 0.5f / iw;
            }
            if (cy1 - cy0 > 1.0f) {
                if (v0 > 0.0f) v0 += 0.5f / ih;
                if (v1 < 1.0f) v1 -= 0.5f / ih;
            }
            if (rounded)
                roundedQuad(img.texture, x0, y0, x1, y1, u0, v0, u1, v1, colour, cmd.rect, radii);
            else
                quad(img.texture, x0, y0, x1, y1, u0, v0, u1, v1, colour);
        }
}

void UiRenderBridge::roundedQuad(const GpuTexture& tex, float x0, float y0, float x1, float y1, float u0, float v0,
                                 float u1, float v1, std::uint32_t colour, const Rml::Rectanglef& shape,
                                 const float radii[4]) {
    // Row bands of one pixel through the corner zones, each cut to the
    // rounded outline, with texture coordinates following the cut.
    const float top = shape.y, bottom = shape.y + shape.height;
    const float topZone = top + std::max(radii[0], radii[1]);
    const float bottomZone = bottom - std::max(radii[2], radii[3]);
    auto inset = [](float r, float d) { return r - std::sqrt(std::max(r * r - d * d, 0.0f)); };
    float y = std::max(y0, top);
    const float yEnd = std::min(y1, bottom);
    while (y < yEnd) {
        float next;
        if (y < topZone)
            next = std::min(std::floor(y) + 1.0f, topZone);
        else if (y < bottomZone)
            next = bottomZone;
        else
            next = std::floor(y) + 1.0f;
        next = std::min(std::max(next, y + 0.01f), yEnd);
        const float yc = (y + next) * 0.5f;
        float left = shape.x, right = shape.x + shape.width;
        if (yc < top + radii[0]) left += inset(radii[0], top + radii[0] - yc);
        else if (yc > bottom - radii[3]) left += inset(radii[3], yc - (bottom - radii[3]));
        if (yc < top + radii[1]) right -= inset(radii[1], top + radii[1] - yc);
        else if (yc > bottom - radii[2]) right -= inset(radii[2], yc - (bottom - radii[2]));
        const float xa = std::max(x0, left), xb = std::min(x1, right);
        if (xb > xa) {
            auto u = [&](float x) { return u0 + (x - x0) / (x1 - x0) * (u1 - u0); };
            auto v = [&](float yy) { return v0 + (yy - y0) / (y1 - y0) * (v1 - v0); };
            quad(tex, xa, y, xb, next, u(xa), v(y), u(xb), v(next), colour);
        }
        y = next;
    }
}

const GpuTexture& UiRenderBridge::gradientTexture(const Rml::Colourb& from, const Rml::Colourb& to, bool vertical) {
    std::uint64_t key = (static_cast<std::uint64_t>(packStraight(from)) << 32) | packStraight(to);
    auto& map = gradients_[vertical ? 1 : 0];
    auto it = map.find(key);
    if (it != map.end()) return it->second;
    GpuTexture tex = vertical ? renderer_.createTexture(1, kRampSize) : renderer_.createTexture(kRampSize, 1);
    if (tex) {
        // Interpolated in straight alpha, stored premultiplied.
        std::vector<std::uint8_t> px(kRampSize * 4);
        for (int i = 0; i < kRampSize; ++i) {
            float t = static_cast<float>(i) / (kRampSize - 1);
            float a = from.alpha + (to.alpha - from.alpha) * t;
            float rgb[3] = {from.red + (to.red - from.red) * t, from.green + (to.green - from.green) * t,
                            from.blue + (to.blue - from.blue) * t};
            for (int c = 0; c < 3; ++c) px[i * 4 + c] = static_cast<std::uint8_t>(std::lround(rgb[c] * a / 255.0f));
            px[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(a));
        }
        if (vertical)
            renderer_.uploadTexture(tex, 0, 0, 1, kRampSize, px.data());
        else
            renderer_.uploadTexture(tex, 0, 0, kRampSize, 1, px.data());
    }
    return map.emplace(key, tex).first->second;
}

void UiRenderBridge::gradient(const Rml::GradientCommand& cmd) {
    const Rml::Rectanglef& r = cmd.rect;
    if (!usable(r) || r.width <= 0 || r.height <= 0) return;
    const GpuTexture& tex = gradientTexture(cmd.from, cmd.to, cmd.vertical);
    // Texel centres at both ends so the end colours are exact.
    const float e0 = 0.5f / kRampSize, e1 = 1.0f - 0.5f / kRampSize;
    std::uint32_t colour = pack(Rml::Colourb{255, 255, 255, 255});
    const float u0 = cmd.vertical ? 0.5f : e0, u1 = cmd.vertical ? 0.5f : e1;
    const float v0 = cmd.vertical ? e0 : 0.5f, v1 = cmd.vertical ? e1 : 0.5f;
    // A rounded box's gradient keeps to its corners: square, they would
    // show past the rounded border drawn over them.
    float radii[4];
    clampRadii(r, cmd.radii, radii);
    if (radii[0] > 0 || radii[1] > 0 || radii[2] > 0 || radii[3] > 0)
        roundedQuad(tex, r.x, r.y, r.x + r.width, r.y + r.height, u0, v0, u1, v1, colour, r, radii);
    else
        quad(tex, r.x, r.y, r.x + r.width, r.y + r.height, u0, v0, u1, v1, colour);
}

const GpuTexture& UiRenderBridge::glyphPage(int page) {
    static const GpuTexture none{};
    if (page < 0 || page >= static_cast<int>(glyphPages_.size())) return none;
    return glyphPages_[static_cast<std::size_t>(page)];
}

void UiRenderBridge::beginGlyphFrame() {
    fonts_.beginFrame();
    // Between frames, the textures of pages the atlas no longer holds (it
    // was emptied) go too: kept for pages that may not be opened again for
    // long, they held as much as the pages themselves. Within a frame they
    // stay, for the runs drawn before the atlas was emptied.
    const std::size_t held = static_cast<std::size_t>(fonts_.atlas().pageCount());
    while (glyphPages_.size() > held) {
        if (glyphPages_.back()) renderer_.releaseTexture(glyphPages_.back());
        glyphPages_.pop_back();
    }
}

void UiRenderBridge::syncGlyphPages() {
    Rml::GlyphAtlas& atlas = fonts_.atlas();
    if (glyphPages_.size() < static_cast<std::size_t>(atlas.pageCount())) glyphPages_.resize(static_cast<std::size_t>(atlas.pageCount()));
    // The textures of pages a full frame opened past the limit go once the
    // atlas has been emptied.
    while (glyphPages_.size() > static_cast<std::size_t>(std::max(atlas.pageCount(), atlas.pageLimit()))) {
        if (glyphPages_.back()) renderer_.releaseTexture(glyphPages_.back());
        glyphPages_.pop_back();
    }
    std::vector<std::uint8_t> region;
    for (int i = 0; i < atlas.pageCount(); ++i) {
        const Rml::GlyphPage& page = atlas.page(i);
        GpuTexture& tex = glyphPages_[static_cast<std::size_t>(i)];
        if (page.released) {
            // A page given back for not being drawn gives its texture back too.
            if (tex) renderer_.releaseTexture(tex);
            continue;
        }
        int x0 = page.dirtyX0, y0 = page.dirtyY0, x1 = page.dirtyX1, y1 = page.dirtyY1;
        const int held = page.rowsHeld();
        if (!tex) {
            // A new texture starts transparent, as a page does below the
            // rows it holds: only those rows differ from it. Sending the
            // whole page (megabytes, mostly zeros) was the larger part of
            // what showing text for the first time cost.
            tex = renderer_.createTexture(page.width, page.height);
            if (!tex) continue;
            x0 = 0;
            y0 = 0;
            x1 = page.width;
            y1 = held;
        } else if (!page.dirty()) {
            continue;
        }
        const int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {
            const std::size_t rowBytes = static_cast<std::size_t>(page.width) * 4u;
            const std::size_t offset = static_cast<std::size_t>(y0) * rowBytes + static_cast<std::size_t>(x0) * 4u;
            if (w == page.width && y1 <= held) {
                // Whole rows lie one after another in the page already.
                renderer_.uploadTexture(tex, x0, y0, w, h, page.rgba.data() + offset);
            } else {
                // Rows below those held go up clear.
                const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
                if (y1 > held) region.assign(bytes, 0);
                else region.resize(bytes);
                for (int row = 0; row < h && y0 + row < held; ++row) {
                    const std::uint8_t* src = page.rgba.data() + offset + static_cast<std::size_t>(row) * rowBytes;
                    std::copy(src, src + static_cast<std::size_t>(w) * 4u, region.begin() + static_cast<std::ptrdiff_t>(row) * w * 4);
                }
                renderer_.uploadTexture(tex, x0, y0, w, h, region.data());
            }
        }
        atlas.clearDirty(i);
    }
}

void UiRenderBridge::glyphRun(const Rml::GlyphRunCommand& cmd) {
    if (cmd.face == 0 || cmd.text.empty()) return;
    if (!std::isfinite(cmd.position.x) || !std::isfinite(cmd.position.y)) return;
    // Under a plain zoom (a window scaled to fit) the glyphs are rasterised
    // at the size they are drawn and placed on whole screen pixels: a small
    // raster stretched loses the tails of g, j, p, q and y and blurs the rest.
    const Rml::Matrix2f zoom = transforms_.back();
    const float s = zoom.a;
    const bool zoomed = zoom.b == 0 && zoom.c == 0 && s > 0 && std::fabs(zoom.d - s) <= s * 1e-4f &&
                        std::fabs(s - 1.0f) > 1e-3f && std::isfinite(cmd.sizePx) && cmd.sizePx * s >= 1.0f;
    if (zoomed) transforms_.push_back(Rml::Matrix2f{});
    auto drawVariant = [&](Rml::GlyphVariant variant, Rml::Vector2f offset, const Rml::Colourb& colour) {
        Rml::Vector2f at{cmd.position.x + offset.x, cmd.position.y + offset.y};
        if (zoomed) {
            at = zoom.apply(at);
            variant.outline *= s;
            variant.blur *= s;
        }
        glyphScratch_.clear();
        fonts_.generateRunGlyphs(cmd.face, cmd.sizePx, zoomed ? s : 1.0f, cmd.text, at.x, at.y, variant,
                                 glyphScratch_);
        syncGlyphPages();
        std::uint32_t c = pack(colour);
        for (const Rml::GlyphQuad& q : glyphScratch_)
            quad(glyphPage(q.page), q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, c);
    };
    for (const Rml::GlyphEffect& effect : cmd.effects) {
        Rml::GlyphVariant variant;
        Rml::Vector2f offset = effect.offset;
        switch (effect.kind) {
        case Rml::GlyphEffect::Kind::Shadow: variant.blur = effect.blur; break;
        case Rml::GlyphEffect::Kind::Outline:
            variant.outline = effect.width;
            offset = {};
            break;
        case Rml::GlyphEffect::Kind::Glow:
            variant.outline = effect.width;
            variant.blur = effect.blur;
            break;
        }
        drawVariant(variant, offset, effect.colour);
    }
    drawVariant({}, {}, cmd.colour);
    if (zoomed) transforms_.pop_back();
}

void UiRenderBridge::applyClip() {
    if (clips_.empty() || !clips_.back().active) {
        renderer_.clearClipRect();
        return;
    }
    const ClipState& c = clips_.back();
    auto toInt = [](float v, bool up) {
        if (!std::isfinite(v)) return 0;
        return static_cast<int>(std::clamp(up ? std::ceil(v) : std::floor(v), -1.0e6f, 1.0e6f));
    };
    int x0 = toInt(c.x0, false), y0 = toInt(c.y0, false);
    int x1 = toInt(c.x1, true), y1 = toInt(c.y1, true);
    renderer_.setClipRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void UiRenderBridge::pushClip(const Rml::Rectanglef& r) {
    // The clip is an axis-aligned screen rectangle: a rotated box clips to
    // its bounding box.
    const Rml::Matrix2f& m = transforms_.back();
    Rml::Vector2f p[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.width, r.y}), m.apply({r.x + r.width, r.y + r.height}),
                          m.apply({r.x, r.y + r.height})};
    ClipState c;
    c.active = true;
    if (!usable(r)) {
        clips_.push_back(c);  // an unusable clip shows nothing
        applyClip();
        return;
    }
    c.x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    c.x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    c.y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    c.y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    if (!clips_.empty() && clips_.back().active) {
        const ClipState& o = clips_.back();
        c.x0 = std::max(c.x0, o.x0);
        c.y0 = std::max(c.y0, o.y0);
        c.x1 = std::max(c.x0, std::min(c.x1, o.x1));
        c.y1 = std::max(c.y0, std::min(c.y1, o.y1));
    }
    clips_.push_back(c);
    applyClip();
}

void UiRenderBridge::popClip() {
    if (clips_.size() > 1) clips_.pop_back();
    applyClip();
}

void UiRenderBridge::playDocuments(const std::vector<Rml::DocumentPaint>& documents) {
    beginGlyphFrame();
    layersDrawn_ = 0;
    partlyLayered_ = 0;
    layeredCommands_ = 0;
    layersPainted_ = 0;
    for (Layer& layer : layers_) layer.used = false;
    const int ww = renderer_.windowWidth, wh = renderer_.windowHeight;
    for (const Rml::DocumentPaint& doc : documents) {
        if (!doc.commands) continue;
        auto it = std::find_if(layers_.begin(), layers_.end(), [&](const Layer& l) { return l.document == doc.document; });
        const bool shown = it == layers_.end();  // its first frame
        if (shown) {
            layers_.push_back(Layer{});
            it = layers_.end() - 1;
            it->document = doc.document;
        }
        Layer& layer = *it;
        layer.used = true;
        const std::vector<Rml::DisplayCommand>& commands = doc.commands->commands;
        const std::size_t total = commands.size();
        const bool sameWindow = layer.windowWidth == ww && layer.windowHeight == wh;
        const bool sameVersion = sameWindow && layer.version == doc.version;
        // The commands this one starts and ends with that the last frame
        // also played.
        const std::size_t common = sameVersion ? total : sameWindow ? commonStart(layer.commands, commands) : 0;
        const std::size_t commonTail = sameVersion ? total : sameWindow ? commonEnd(layer.commands, commands) : 0;
        // Drawn whole from its layer up to this frame.
        const bool wasWhole = layer.painted && layer.prefix == layer.commands.size();
        if (sameVersion) {
            same_.assign(total, 1);
            for (std::size_t i = 0; i < layer.quiet.size(); ++i)
                if (++layer.quiet[i] >= kForgetFrames) {
                    layer.quiet[i] = static_cast<std::uint16_t>(kForgetFrames);
                    layer.changed[i] = 0;
                }
        } else {
            followChanges(layer, commands, shown || !sameWindow, common, commonTail);
        }
        // The document drawn whole from its layer: nothing of it is played
        // command by command this frame.
        const auto drawWholeLayer = [&] {
            for (Stretch& stretch : layer.stretches) dropStretch(stretch);
            layer.stretches.clear();
            renderer_.drawLayer(layer.texture, layer.area);
            ++layersDrawn_;
            layeredCommands_ += static_cast<int>(total);
        };
        if (sameVersion && layer.painted && layer.prefix == total) {
            // The same commands, all in its layer: the layer is the frame's
            // picture of it, with nothing to sort into moving and still.
            if (++layer.stillFrames >= kSettleFrames) layer.changes = 0;
            drawWholeLayer();
            continue;
        }
        markMoving(layer, commands);
        // The first commands kept in a layer stop before a command that
        // keeps changing when a still run worth a layer of its own follows
        // it: painted with it, they would be painted again at its next
        // change.
        const std::size_t headCommon = firstLive_ < common && stillRun(firstLive_, common) ? firstLive_ : common;
        if (!sameVersion) {
            // The last commands kept are those the new list ends with too.
            if (commonTail < layer.tail) layer.tailPainted = false;
            layer.commands = commands;
            layer.version = doc.version;
            layer.windowWidth = ww;
            layer.windowHeight = wh;
        }
        if (common == total) {
            if (++layer.stillFrames >= kSettleFrames) layer.changes = 0;
        } else {
            layer.stillFrames = 0;
            if (!shown) layer.changes = std::min(layer.changes + 1, kSettleFrames);
            if (common == layer.headRun) {
                layer.headRunFrames = std::min(layer.headRunFrames + 1, kSettleFrames);
            } else {
                layer.headRun = common;
                layer.headRunFrames = 1;
            }
        }
        // Stopped so, they are kept when long enough and, with the still runs
        // past that command, a good part of the list.
        const bool longRun = worthKeeping(headCommon, total) ||
                             (headCommon < common && headCommon >= kMinKeptCommands &&
                              (headCommon + between_) * 4 >= total);
        // A short still head is painted only once the changing frames have
        // all started with it a while (frames that change nothing neither
        // count nor break the count): one that moves would be painted again
        // and again.
        const bool shortHead = !longRun && headCommon > 0 && common == layer.headRun &&
                               layer.headRunFrames >= kSettleFrames &&
                               covered(0, headCommon) >= kMinKeptFill;
        // A short head gives way as soon as a long still run is back: kept,
        // it would leave all those commands to be played every frame.
        const bool kept = layer.painted && layer.prefix <= common && !(layer.shortHead && longRun && common < total);
        // Unchanged for a frame: likely to stay so, worth a layer. One that
        // keeps changing is painted whole only once it has held still a
        // while: many stop for a frame or two between steps of a picture.
        const bool settled = layer.stillFrames >= (layer.changes > 1 ? kSettleFrames : 1);
        if (kept && layer.prefix == total) {
            drawWholeLayer();
            continue;
        }
        imagePending_ = false;
        const bool waiting = layer.imagesPending;
        // One drawn whole from its layer that changes once (a picture that
        // steps a few times a second, a window that answered a click) would
        // be painted whole again at the next frame: painted whole at once,
        // it is not also drawn in part, command by command, at the change.
        const bool stepped = common < total && wasWhole && layer.changes <= 1;
        const bool paint =
            !waiting && (common == total ? settled : stepped || (!kept && (longRun || shortHead)));
        std::size_t from = 0;  // the commands drawn so far
        const std::size_t painted = stepped || common == total ? total : headCommon;
        if (paint) {
            layer.painted = false;
            // The still runs it takes in are given up.
            for (Stretch& stretch : layer.stretches)
                if (stretch.begin < painted) dropStretch(stretch);
            layer.stretches.erase(std::remove_if(layer.stretches.begin(), layer.stretches.end(),
                                                 [](const Stretch& st) { return st.end == 0; }),
                                  layer.stretches.end());
            const bool drawn = renderer_.drawToLayer(layer.texture, layer.area, [&] {
                resetState();
                playRange(*doc.commands, 0, painted);
                layer.after = PlayState{transforms_, opacities_, clips_};
            });
            if (drawn) {
                ++layersPainted_;
                layer.prefix = painted;
                layer.shortHead = !stepped && !longRun;
                layer.painted = !imagePending_;
                drawHead(layer);
            }
            // Otherwise those commands are in the frame already.
            from = painted;
        } else if (kept) {
            drawHead(layer);
            from = layer.prefix;
        } else {
            layer.painted = false;
            resetState();
        }
        if (from < total)
            playTail(layer, *doc.commands, from, common, std::min(commonTail, total - from), waiting);
        renderer_.clearClipRect();
        layer.imagesPending = imagePending_;
    }
    // Documents no longer shown give their layers back.
    for (Layer& layer : layers_)
        if (!layer.used) {
            if (layer.texture) renderer_.releaseTexture(layer.texture);
            if (layer.tailTexture) renderer_.releaseTexture(layer.tailTexture);
            for (Stretch& stretch : layer.stretches) dropStretch(stretch);
        }
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(), [](const Layer& l) { return !l.used; }), layers_.end());
    trimImageTextures(documents);
}

std::size_t UiRenderBridge::layerTextureBytes() const {
    const auto bytes = [](const GpuTexture& t) {
        return t ? static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4 : std::size_t{0};
    };
    std::size_t total = 0;
    for (const Layer& layer : layers_) {
        total += bytes(layer.texture) + bytes(layer.tailTexture);
        for (const Stretch& stretch : layer.stretches) total += bytes(stretch.texture);
    }
    return total;
}

std::size_t UiRenderBridge::glyphPageBytes() const {
    std::size_t total = 0;
    for (const GpuTexture& page : glyphPages_) total += renderer_.textureBytes(page);
    const Rml::GlyphAtlas& atlas = fonts_.atlas();
    for (int i = 0; i < atlas.pageCount(); ++i) total += atlas.page(i).rgba.capacity();
    return total;
}

void UiRenderBridge::trimImageTextures(const std::vector<Rml::DocumentPaint>& documents) {
    std::vector<std::string> shown;
    // The pictures no frame drew for a while are looked for now and then,
    // not every frame: that look needs what is on screen too.
    const bool idleLook = ++framesSinceIdleLook_ >= kImageIdleLookFrames;
    if (idleLook) framesSinceIdleLook_ = 0;
    // Only a store over its budget, or one looking for idle pictures, needs
    // to know what is on screen.
    if (images_.textureBytes() > imageTextureBudget_ || idleLook)
        for (const Rml::DocumentPaint& doc : documents)
            if (doc.commands)
                for (const Rml::DisplayCommand& command : doc.commands->commands)
                    if (const auto* image = std::get_if<Rml::ImageCommand>(&command)) shown.push_back(image->image);
    images_.trimDecoded(decodedPictureBudget_, kDecodedKeepFrames, idleLook ? kImageTextureIdleFrames : 0);
    images_.trimTextures(renderer_, imageTextureBudget_, shown, idleLook ? kImageTextureIdleFrames : 0);
}

void UiRenderBridge::drawHead(const Layer& layer) {
    renderer_.setScreenView();
    renderer_.clearClipRect();
    renderer_.drawLayer(layer.texture, layer.area);
    ++layersDrawn_;
    layeredCommands_ += static_cast<int>(layer.prefix);
    // The rest plays under the state the layer's commands left.
    transforms_ = layer.after.transforms;
    opacities_ = layer.after.opacities;
    clips_ = layer.after.clips;
    applyClip();
}

void UiRenderBridge::dropStretch(Stretch& s) {
    if (s.texture) renderer_.releaseTexture(s.texture);
    s.begin = s.end = 0;
    s.painted = false;
}

void UiRenderBridge::followChanges(Layer& layer, const std::vector<Rml::DisplayCommand>& commands, bool fresh,
                                   std::size_t common, std::size_t commonTail) {
    const std::size_t total = commands.size();
    if (fresh) {
        // A new document or window size: nothing is known to change.
        same_.assign(total, 0);
        layer.changed.assign(total, 0);
        layer.quiet.assign(total, static_cast<std::uint16_t>(kForgetFrames));
        for (Stretch& stretch : layer.stretches) dropStretch(stretch);
        layer.stretches.clear();
        return;
    }
    alignLists(layer.commands, commands, common, commonTail, matched_, same_);
    std::vector<std::uint8_t> changed(total);
    std::vector<std::uint16_t> quiet(total);
    for (std::size_t i = 0; i < total; ++i) {
        const std::size_t j = matched_[i];
        const bool known = j != kNone && j < layer.changed.size();
        int c = known ? layer.changed[j] : 0;
        int q = known ? layer.quiet[j] : kForgetFrames;
        if (!same_[i]) {
            c = std::min(c + 1, 3);
            q = 0;
        } else if (++q >= kForgetFrames) {
            q = kForgetFrames;
            c = 0;
        }
        changed[i] = static_cast<std::uint8_t>(c);
        quiet[i] = static_cast<std::uint16_t>(q);
    }
    layer.changed.swap(changed);
    layer.quiet.swap(quiet);
    // A kept run goes on where all its commands are found the same, in
    // order, wherever the alignment put its first.
    const std::size_t oldTotal = layer.commands.size();
    for (Stretch& stretch : layer.stretches) {
        const std::size_t length = stretch.end - stretch.begin;
        bool found = false;
        if (stretch.begin < oldTotal) {
            std::size_t begin = kNone;
            for (std::size_t i = 0; i < total && begin == kNone; ++i)
                if (matched_[i] == stretch.begin) begin = i;
            bool all = begin != kNone && begin <= total && total - begin >= length;
            for (std::size_t k = 0; k < length && all; ++k)
                all = same_[begin + k] && matched_[begin + k] == stretch.begin + k;
            if (all) {
                stretch.begin = begin;
                stretch.end = begin + length;
                found = true;
            }
        }
        if (!found || !stretch.painted) dropStretch(stretch);
    }
    layer.stretches.erase(std::remove_if(layer.stretches.begin(), layer.stretches.end(),
                                         [](const Stretch& st) { return st.end == 0; }),
                          layer.stretches.end());
}

void UiRenderBridge::markMoving(const Layer& layer, const std::vector<Rml::DisplayCommand>& commands) {
    const std::size_t total = commands.size();
    moving_.assign(total, 0);
    live_.assign(total, 0);
    groups_.clear();
    // A command under a group whose opening changes draws under another
    // state each time, and so does the closing that ends it.
    int movingDepth = 0, liveDepth = 0;
    for (std::size_t i = 0; i < total; ++i) {
        const bool again = i < layer.changed.size() && layer.changed[i] >= 2;
        bool moving = !same_[i] || again || movingDepth > 0;
        bool live = again || liveDepth > 0;
        if (opensGroup(commands[i])) {
            groups_.push_back(static_cast<std::uint8_t>((moving ? 1 : 0) | (live ? 2 : 0)));
            movingDepth += moving;
            liveDepth += live;
        } else if (closesGroup(commands[i]) && !groups_.empty()) {
            const std::uint8_t g = groups_.back();
            groups_.pop_back();
            if (g & 1) {
                --movingDepth;
                moving = true;
            }
            if (g & 2) {
                --liveDepth;
                live = true;
            }
        }
        moving_[i] = moving;
        live_[i] = live;
    }
    firstLive_ = static_cast<std::size_t>(std::find(live_.begin(), live_.end(), 1) - live_.begin());
    const auto last = std::find(live_.rbegin(), live_.rend(), 1);
    lastLive_ = last == live_.rend() ? kNone : static_cast<std::size_t>(live_.rend() - last) - 1;
    between_ = 0;
    std::size_t run = 0;
    for (std::size_t i = firstLive_; lastLive_ != kNone && i < lastLive_; ++i) {
        run = moving_[i] ? 0 : run + 1;
        if (run == kMinKeptCommands) between_ += run;
        else if (run > kMinKeptCommands) ++between_;
    }
    measureCover(commands);
}

void UiRenderBridge::measureCover(const std::vector<Rml::DisplayCommand>& commands) {
    const std::size_t total = commands.size();
    cover_.assign(total + 1, 0.0);
    // The transforms and clips in force, followed as playRange does.
    coverTransforms_.assign(1, Rml::Matrix2f{});
    coverClips_.assign(1, {0.0f, 0.0f, static_cast<float>(renderer_.windowWidth),
                           static_cast<float>(renderer_.windowHeight)});
    for (std::size_t i = 0; i < total; ++i) {
        const Rml::DisplayCommand& c = commands[i];
        const Rml::Matrix2f& m = coverTransforms_.back();
        const float* clip = coverClips_.back().data();
        double area = 0;
        if (const auto* f = std::get_if<Rml::FillRectCommand>(&c)) {
            area = boxArea(f->rect, m, clip);
        } else if (const auto* f = std::get_if<Rml::FillRoundedRectCommand>(&c)) {
            area = boxArea(f->rect, m, clip);
        } else if (const auto* f = std::get_if<Rml::GradientCommand>(&c)) {
            area = boxArea(f->rect, m, clip);
        } else if (const auto* f = std::get_if<Rml::ImageCommand>(&c)) {
            area = boxArea(f->rect, m, clip);
        } else if (const auto* t = std::get_if<Rml::PushTransformCommand>(&c)) {
            const Rml::Matrix2f& n = t->matrix;
            const bool finite = std::isfinite(n.a) && std::isfinite(n.b) && std::isfinite(n.c) &&
                                std::isfinite(n.d) && std::isfinite(n.e) && std::isfinite(n.f);
            coverTransforms_.push_back(finite ? m * n : Rml::Matrix2f::scale(0, 0));
        } else if (std::holds_alternative<Rml::PopTransformCommand>(c)) {
            if (coverTransforms_.size() > 1) coverTransforms_.pop_back();
        } else if (const auto* k = std::get_if<Rml::PushClipCommand>(&c)) {
            // Its bounding box on screen, within the clip it opens in.
            std::array<float, 4> next{clip[0], clip[1], clip[0], clip[1]};  // nothing shows
            const Rml::Rectanglef& r = k->rect;
            if (usable(r)) {
                const Rml::Vector2f p[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.width, r.y}),
                                            m.apply({r.x + r.width, r.y + r.height}), m.apply({r.x, r.y + r.height})};
                next = {std::max(clip[0], std::min({p[0].x, p[1].x, p[2].x, p[3].x})),
                        std::max(clip[1], std::min({p[0].y, p[1].y, p[2].y, p[3].y})),
                        std::min(clip[2], std::max({p[0].x, p[1].x, p[2].x, p[3].x})),
                        std::min(clip[3], std::max({p[0].y, p[1].y, p[2].y, p[3].y}))};
            }
            coverClips_.push_back(next);
        } else if (std::holds_alternative<Rml::PopClipCommand>(c)) {
            if (coverClips_.size() > 1) coverClips_.pop_back();
        }
        cover_[i + 1] = cover_[i] + area;
    }
}

double UiRenderBridge::covered(std::size_t from, std::size_t to) const {
    const std::size_t n = cover_.empty() ? 0 : cover_.size() - 1;
    from = std::min(from, n);
    to = std::min(to, n);
    return to > from ? cover_[to] - cover_[from] : 0.0;
}

bool UiRenderBridge::stillRun(std::size_t from, std::size_t to) const {
    to = std::min(to, moving_.size());
    for (std::size_t i = from; i < to;) {
        while (i < to && moving_[i]) ++i;
        const std::size_t start = i;
        while (i < to && !moving_[i]) ++i;
        if (i - start >= kMinKeptCommands || (i > start && covered(start, i) >= kMinKeptFill)) return true;
    }
    return false;
}

void UiRenderBridge::playMiddle(Layer& layer, const Rml::DisplayList& list, std::size_t from, std::size_t to,
                                std::size_t kept, bool paint) {
    const std::size_t total = list.commands.size();
    // Runs the first or last layer holds now are given up.
    for (Stretch& stretch : layer.stretches)
        if (stretch.begin < from || stretch.end > to) dropStretch(stretch);
    layer.stretches.erase(std::remove_if(layer.stretches.begin(), layer.stretches.end(),
                                         [](const Stretch& st) { return st.end == 0; }),
                          layer.stretches.end());
    // The still runs between the commands that keep changing, long enough
    // for a layer each, together with the first and last layers must hold
    // a good part of the list.
    const bool enough = (between_ + kept) * 4 >= total;
    std::vector<Stretch> next;
    std::size_t unreached = layer.stretches.size();  // kept ones not reached yet
    auto drawStretch = [&](Stretch& st) {
        renderer_.setScreenView();
        renderer_.clearClipRect();
        renderer_.drawLayer(st.texture, st.area);
        ++layersDrawn_;
        layeredCommands_ += static_cast<int>(st.end - st.begin);
        transforms_ = st.after.transforms;
        opacities_ = st.after.opacities;
        clips_ = st.after.clips;
        applyClip();
    };
    // Paints commands [begin, end) into a layer of their own and draws it;
    // false when they went to the frame instead.
    auto paintStretch = [&](Stretch& st) {
        const PlayState before{transforms_, opacities_, clips_};
        const bool pending = imagePending_;
        imagePending_ = false;
        PlayState after;
        const bool drawn = renderer_.drawToLayer(st.texture, st.area, [&] {
            playRange(list, st.begin, st.end);
            after = PlayState{transforms_, opacities_, clips_};
        });
        st.painted = drawn && !imagePending_;
        imagePending_ = imagePending_ || pending;
        if (!drawn) {
            applyClip();
            return false;
        }
        ++layersPainted_;
        st.before = before;
        st.after = std::move(after);
        drawStretch(st);
        return true;
    };
    // Plays commands [begin, end), none of them kept, painting in a layer
    // each still run there that is worth one: long and past a command that
    // keeps changing (before those, the first layer takes it in as ever).
    auto playBetween = [&](std::size_t begin, std::size_t end) {
        std::size_t i = begin;
        while (paint && i < end && unreached + next.size() < kMaxStretches) {
            std::size_t start = i;
            while (start < end && moving_[start]) ++start;
            std::size_t stop = start;
            while (stop < end && !moving_[stop]) ++stop;
            if (start == end) break;
            // Closings at its start are played: the groups they end were
            // opened before it, by commands that may change the state they
            // leave.
            while (start < stop && closesGroup(list.commands[start])) ++start;
            const std::size_t length = stop - start;
            // Long runs pay for their layer when the layers hold enough of the
            // list; one that covers a large area pays for it alone.
            const bool worth = firstLive_ < start && ((enough && length >= kMinKeptCommands) ||
                                                      covered(start, stop) >= kMinKeptFill);
            if (!worth) {
                playRange(list, i, stop);
                i = stop;
                continue;
            }
            playRange(list, i, start);
            Stretch st;
            st.begin = start;
            st.end = stop;
            if (paintStretch(st)) {
                next.push_back(std::move(st));
            } else {
                dropStretch(st);
            }
            i = stop;
        }
        playRange(list, i, end);
    };
    std::size_t at = from;
    for (Stretch& stretch : layer.stretches) {
        playBetween(at, stretch.begin);
        at = stretch.end;
        --unreached;
        // Drawn under the state it was painted in, or painted again (also
        // when a picture of it was still loading).
        if (stretch.painted && stretch.before == PlayState{transforms_, opacities_, clips_}) {
            drawStretch(stretch);
            next.push_back(std::move(stretch));
        } else if (paint) {
            if (paintStretch(stretch)) next.push_back(std::move(stretch));
            else dropStretch(stretch);
        } else {
            playRange(list, stretch.begin, stretch.end);
            dropStretch(stretch);
        }
    }
    playBetween(at, to);
    std::sort(next.begin(), next.end(), [](const Stretch& a, const Stretch& b) { return a.begin < b.begin; });
    layer.stretches = std::move(next);
}

void UiRenderBridge::playTail(Layer& layer, const Rml::DisplayList& list, std::size_t from, std::size_t same,
                              std::size_t still, bool waiting) {
    const std::size_t total = list.commands.size();
    // The still end starts after the groups (clip, transform, opacity) that
    // the changed commands opened close: inside them it would draw under
    // another state every frame.
    std::size_t start = total - still;
    int open = 0;
    for (std::size_t i = std::min(same, start); i < start; ++i) {
        if (opensGroup(list.commands[i])) ++open;
        else if (closesGroup(list.commands[i]) && open > 0) --open;
    }
    for (int inner = 0; open > 0 && start < total; ++start) {
        if (opensGroup(list.commands[start])) ++inner;
        else if (closesGroup(list.commands[start])) (inner > 0 ? inner : open)--;
    }
    // Nor does it take in a command that keeps changing when a still run
    // worth a layer of its own comes before that.
    if (lastLive_ != kNone && lastLive_ >= start && stillRun(start, lastLive_)) start = lastLive_ + 1;
    still = total - start;
    const bool kept = layer.tailPainted && layer.tail > 0 && layer.tail <= still;
    // A frame that changed nothing says nothing of which commands stay:
    // painted then, the end would be painted again at the next change.
    const bool paint = !kept && !waiting && same < total && worthKeeping(still, total) && still < total;
    const std::size_t tail = kept ? layer.tail : paint ? still : 0;
    playMiddle(layer, list, from, total - tail, from + tail, !waiting && same < total);
    if (from > 0 || tail > 0 || !layer.stretches.empty()) ++partlyLayered_;
    if (tail == 0) {
        layer.tailPainted = false;
        return;
    }
    // The kept commands drew under the state the ones before them leave
    // now; under another they are painted again.
    const PlayState now{transforms_, opacities_, clips_};
    if (kept && now == layer.tailBefore) {
        renderer_.clearClipRect();
        renderer_.drawLayer(layer.tailTexture, layer.tailArea);
        ++layersDrawn_;
        layeredCommands_ += static_cast<int>(tail);
        return;
    }
    layer.tailPainted = false;
    const bool pending = imagePending_;
    imagePending_ = false;
    const bool drawn = renderer_.drawToLayer(layer.tailTexture, layer.tailArea,
                                             [&] { playRange(list, total - tail, total); });
    if (drawn) {
        ++layersPainted_;
        layer.tail = tail;
        layer.tailBefore = now;
        layer.tailPainted = !imagePending_;
        renderer_.clearClipRect();
        renderer_.drawLayer(layer.tailTexture, layer.tailArea);
        ++layersDrawn_;
        layeredCommands_ += static_cast<int>(tail);
    }
    imagePending_ = imagePending_ || pending;
}

void UiRenderBridge::resetState() {
    transforms_.assign(1, Rml::Matrix2f{});
    opacities_.assign(1, 1.0f);
    clips_.assign(1, ClipState{});
    renderer_.setScreenView();
    renderer_.clearClipRect();
}

void UiRenderBridge::play(const Rml::DisplayList& list) {
    beginGlyphFrame();
    resetState();
    playRange(list, 0, list.commands.size());
    renderer_.clearClipRect();
}

void UiRenderBridge::playRange(const Rml::DisplayList& list, std::size_t from, std::size_t to) {
    to = std::min(to, list.commands.size());
    for (std::size_t i = from; i < to; ++i) {
        const Rml::DisplayCommand& command = list.commands[i];
        std::visit(
            [&](const auto& cmd) {
                using T = std::decay_t<decltype(cmd)>;
                if constexpr (std::is_same_v<T, Rml::FillRectCommand>) {
                    fillRect(cmd.rect, pack(cmd.colour));
                } else if constexpr (std::is_same_v<T, Rml::FillRoundedRectCommand>) {
                    fillRounded(cmd.rect, cmd.radii, pack(cmd.colour));
                } else if constexpr (std::is_same_v<T, Rml::BorderCommand>) {
                    border(cmd);
                } else if constexpr (std::is_same_v<T, Rml::ImageCommand>) {
                    image(cmd);
                } else if constexpr (std::is_same_v<T, Rml::GradientCommand>) {
                    gradient(cmd);
                } else if constexpr (std::is_same_v<T, Rml::GlyphRunCommand>) {
                    glyphRun(cmd);
                } else if constexpr (std::is_same_v<T, Rml::PushClipCommand>) {
                    pushClip(cmd.rect);
                } else if constexpr (std::is_same_v<T, Rml::PopClipCommand>) {
                    popClip();
                } else if constexpr (std::is_same_v<T, Rml::PushTransformCommand>) {
                    const Rml::Matrix2f& m = cmd.matrix;
                    bool finite = std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) &&
                                  std::isfinite(m.d) && std::isfinite(m.e) && std::isfinite(m.f);
                    // A broken matrix collapses its content to nothing.
                    transforms_.push_back(finite ? transforms_.back() * m : Rml::Matrix2f::scale(0, 0));
                } else if constexpr (std::is_same_v<T, Rml::PopTransformCommand>) {
                    if (transforms_.size() > 1) transforms_.pop_back();
                } else if constexpr (std::is_same_v<T, Rml::PushOpacityCommand>) {
                    float o = std::isfinite(cmd.opacity) ? std::clamp(cmd.opacity, 0.0f, 1.0f) : 0.0f;
                    opacities_.push_back(opacities_.back() * o);
                } else if constexpr (std::is_same_v<T, Rml::PopOpacityCommand>) {
                    if (opacities_.size() > 1) opacities_.pop_back();
                }
            },
            command);
    }
}

} // namespace qz
