#pragma once
// What Context::Render produces: plain drawing commands in paint order, all
// coordinates in context pixels. Colours are straight-alpha RGBA8; a player
// premultiplies as its textures need.
//
// State commands nest: PushClip/PopClip (a rectangle in the current transform
// space; the effective clip is the intersection of all pushed clips),
// PushTransform/PopTransform (the matrix applies to everything inside, after
// any outer transform), PushOpacity/PopOpacity (multiplies the alpha of every
// command inside; nested values multiply).
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "rml/Interfaces.h"
#include "rml/core/Types.h"

namespace Rml {

struct FillRectCommand {
    Rectanglef rect;
    Colourb colour;
};

// Corner radii: top-left, top-right, bottom-right, bottom-left.
struct FillRoundedRectCommand {
    Rectanglef rect;
    float radii[4] = {0, 0, 0, 0};
    Colourb colour;
};

// A box border: per-side widths (top, right, bottom, left) and colours. Each
// side is the trapezoid between the outer and inner edges, so a zero-size box
// with a coloured top side and transparent left/right sides is a triangle.
// With radii the sides follow the rounded outer edge.
struct BorderCommand {
    Rectanglef rect;  // border box
    float widths[4] = {0, 0, 0, 0};
    Colourb colours[4];
    float radii[4] = {0, 0, 0, 0};
};

enum class ImageFit { Fill, Contain, Cover, ScaleNone, ScaleDown, Repeat };

// An image (a "src" as written, query and "#cf=" suffix included).
// `source` is the part of the image to draw in image pixels; a width or
// height <= 0 means the whole image. `fit` and `align` say how it maps into
// `rect` (resolve with resolveImageFit once the image size is known).
// `colour` multiplies every pixel (image-color and the text colour of
// sprites). `radii` round the destination's corners when non-zero.
// Ninepatch decorators arrive already cut into nine of these (fit Fill).
struct ImageCommand {
    std::string image;
    Rectanglef rect;
    Rectanglef source;
    ImageFit fit = ImageFit::Fill;
    Vector2f align{0.5f, 0.5f};  // 0 = left/top, 1 = right/bottom
    Colourb colour;
    float radii[4] = {0, 0, 0, 0};
};

// Linear gradient filling `rect` from `from` to `to`.
struct GradientCommand {
    Rectanglef rect;
    bool vertical = true;
    Colourb from, to;
    float radii[4] = {0, 0, 0, 0};
};

struct GlyphEffect {
    enum class Kind { Shadow, Outline, Glow };
    Kind kind = Kind::Shadow;
    float width = 0;       // outline: stroke width; glow: outline width
    float blur = 0;        // glow: blur radius; shadow: blur (0 = sharp)
    Vector2f offset;       // shadow/glow offset
    Colourb colour;
};

// A run of text on one line. `position` is the left end of the run on its
// baseline. Effects are drawn beneath the text, in list order.
struct GlyphRunCommand {
    FontFaceHandle face = 0;
    float sizePx = 0;
    Vector2f position;
    std::string text;  // UTF-8
    Colourb colour;
    std::vector<GlyphEffect> effects;
};

struct PushClipCommand {
    Rectanglef rect;
};
struct PopClipCommand {};
struct PushTransformCommand {
    Matrix2f matrix;
};
struct PopTransformCommand {};
struct PushOpacityCommand {
    float opacity = 1;
};
struct PopOpacityCommand {};

using DisplayCommand = std::variant<FillRectCommand, FillRoundedRectCommand, BorderCommand, ImageCommand,
                                    GradientCommand, GlyphRunCommand, PushClipCommand, PopClipCommand,
                                    PushTransformCommand, PopTransformCommand, PushOpacityCommand,
                                    PopOpacityCommand>;

struct DisplayList {
    std::vector<DisplayCommand> commands;
    void clear() { commands.clear(); }
    bool empty() const { return commands.empty(); }
};

// One visible document's paint: its commands (valid until the document
// changes) and a number that changes whenever they are painted again, never
// repeated by another paint of any document.
struct DocumentPaint {
    const void* document = nullptr;
    const DisplayList* commands = nullptr;
    std::uint64_t version = 0;
};

// Maps an ImageCommand into the destination and source rectangles to draw,
// given the image's pixel size. Returns false when nothing is to be drawn.
// Repeat tiles are not split: `outSource` may then extend beyond the image
// (sample with wrapping).
bool resolveImageFit(const ImageCommand& cmd, float imageWidth, float imageHeight,
                     Rectanglef& outDest, Rectanglef& outSource);

// One line per command, for tests and debugging.
std::string dumpDisplayList(const DisplayList& list);

// A box in window pixels; empty when nothing lies in it.
struct DrawnBox {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    bool empty() const { return right <= left || bottom <= top; }
};
// The box of what the list puts on the screen: every fill, border,
// gradient, picture and text run that the eye can see (alpha 13 or more
// after the opacities above it) and that a clip leaves, through every
// transform above it. A text run's box is its font size high and about half
// that a character wide. `onRun`, when given, hears each such text run with
// its box and the pixel size it is drawn at (its font size through the
// transforms above it).
DrawnBox drawnBox(const DisplayList& list,
                  const std::function<void(const GlyphRunCommand& run, const DrawnBox& box, float px)>& onRun = {});
// The same boxes one by one, in paint order: what a point of the screen
// shows of the list lies in one of them.
std::vector<DrawnBox> drawnBoxes(const DisplayList& list);

} // namespace Rml
