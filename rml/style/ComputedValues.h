#pragma once
// The resolved style of one element: lengths in pixels (dp, em and vh already
// converted), percentages kept for layout to resolve against the containing
// block, keywords as enums.
#include <memory>
#include <string>
#include <vector>

#include "rml/Interfaces.h"
#include "rml/core/Types.h"
#include "rml/style/Value.h"

namespace Rml::Style {

struct Length {
    enum class Kind : unsigned char { Px, Percent, Auto, None };
    float value = 0;
    Kind kind = Kind::Px;
    bool operator==(const Length&) const = default;
    bool isAuto() const { return kind == Kind::Auto; }
    bool isNone() const { return kind == Kind::None; }
    bool isPercent() const { return kind == Kind::Percent; }
    // Pixels against `base`; `fallback` for auto/none, and for a percentage
    // when the base is unknown (negative).
    float resolve(float base, float fallback = 0) const {
        if (kind == Kind::Px) return value;
        if (kind == Kind::Percent) return base >= 0 ? value * base / 100.0f : fallback;
        return fallback;
    }
};

enum class Display : unsigned char { None, Block, Inline, InlineBlock, Flex };
enum class Position : unsigned char { Static, Relative, Absolute, Fixed };
enum class Float : unsigned char { None, Left, Right };
enum class Clear : unsigned char { None, Left, Right, Both };
enum class Overflow : unsigned char { Visible, Hidden, Auto, Scroll };
enum class TextAlign : unsigned char { Left, Right, Center, Justify };
enum class WhiteSpace : unsigned char { Normal, Nowrap, Pre, PreWrap, PreLine };
// Where a word may break: only at spaces (normal); between any two characters
// wherever a line fills (break-all); or, as normal, except that a word wider
// than a whole line is broken where the line fills (break-word).
enum class WordBreak : unsigned char { Normal, BreakAll, BreakWord };
enum class VerticalAlign : unsigned char { Baseline, Middle, Top, Bottom, TextTop, TextBottom, Sub, Super, Length };
enum class AlignItems : unsigned char { Stretch, FlexStart, FlexEnd, Center, Baseline };
enum class JustifyContent : unsigned char { FlexStart, FlexEnd, Center, SpaceBetween, SpaceAround };
enum class TextTransform : unsigned char { None, Uppercase, Lowercase };

struct ResolvedEffect {
    FontEffect::Kind kind;
    float width, blur, offsetX, offsetY;
    Colourb colour;
    bool operator==(const ResolvedEffect&) const = default;
};

// The computed values come in four groups, each compared as a whole: what a
// child inherits (split by whether a change needs layout) and what it does
// not (the same split). A child starts from the initial values and takes its
// parent's inherited groups in one copy each.

// Inherited, layout-affecting: text metrics.
struct InheritedLayoutStyle {
    std::string fontFamily;
    float fontSize = 12;
    bool bold = false, italic = false;
    float lineHeight = 14.4f;
    float lineHeightNumber = 1.2f;  // > 0 when given unitless: children scale it by their own font size
    TextAlign textAlign = TextAlign::Left;
    TextTransform textTransform = TextTransform::None;
    WhiteSpace whiteSpace = WhiteSpace::Normal;
    WordBreak wordBreak = WordBreak::Normal;
    float letterSpacing = 0;
    FontFaceHandle face = 0;  // filled by the resolver from family/size/weight/style
    bool operator==(const InheritedLayoutStyle&) const = default;
};

// Inherited, paint-only.
struct InheritedPaintStyle {
    bool visible = true;
    Colourb color{255, 255, 255, 255};
    bool underline = false, lineThrough = false, overline = false;
    bool pointerEvents = true;
    bool focusable = true;  // "focus: none" opts an element out
    std::vector<ResolvedEffect> fontEffects;
    bool operator==(const InheritedPaintStyle&) const = default;
};

// Not inherited, layout-affecting: the box and its place.
struct BoxStyle {
    Display display = Display::Inline;
    Position position = Position::Static;
    Float floatMode = Float::None;
    Clear clear = Clear::None;
    Length left{0, Length::Kind::Auto}, top{0, Length::Kind::Auto}, right{0, Length::Kind::Auto}, bottom{0, Length::Kind::Auto};
    Length width{0, Length::Kind::Auto}, height{0, Length::Kind::Auto};
    Length minWidth, minHeight, maxWidth{0, Length::Kind::None}, maxHeight{0, Length::Kind::None};
    Length margin[4];   // top right bottom left
    Length padding[4];
    float border[4] = {0, 0, 0, 0};
    bool borderBox = false;
    Overflow overflowX = Overflow::Visible, overflowY = Overflow::Visible;
    VerticalAlign verticalAlign = VerticalAlign::Baseline;
    float verticalAlignLength = 0;
    float flexGrow = 0, flexShrink = 1;
    Length flexBasis{0, Length::Kind::Auto};
    bool flexColumn = false;
    AlignItems alignItems = AlignItems::Stretch;
    JustifyContent justifyContent = JustifyContent::FlexStart;
    bool operator==(const BoxStyle&) const = default;
};

// Not inherited, paint-only.
struct VisualStyle {
    Colourb borderColour[4];
    float radius[4] = {0, 0, 0, 0};  // top-left top-right bottom-right bottom-left, pixels
    float radiusPercent[4] = {0, 0, 0, 0};  // or a percentage of the box's smaller side
    bool clipAlways = false;
    bool zIndexAuto = true;
    int zIndex = 0;
    float opacity = 1;
    Colourb backgroundColor{0, 0, 0, 0};
    Colourb imageColor{255, 255, 255, 255};
    std::vector<TransformOp> transform;  // lengths in px or % of the border box
    Length transformOrigin[2] = {{50, Length::Kind::Percent}, {50, Length::Kind::Percent}};
    std::vector<Decorator> decorators;
    bool operator==(const VisualStyle&) const = default;
};

struct ComputedValues : InheritedLayoutStyle, InheritedPaintStyle, BoxStyle, VisualStyle {
    InheritedLayoutStyle& inheritedLayout() { return *this; }
    const InheritedLayoutStyle& inheritedLayout() const { return *this; }
    InheritedPaintStyle& inheritedPaint() { return *this; }
    const InheritedPaintStyle& inheritedPaint() const { return *this; }
    BoxStyle& boxStyle() { return *this; }
    const BoxStyle& boxStyle() const { return *this; }
    VisualStyle& visualStyle() { return *this; }
    const VisualStyle& visualStyle() const { return *this; }

    bool isPositioned() const { return position != Position::Static; }
    bool isOutOfFlow() const { return position == Position::Absolute || position == Position::Fixed; }
    bool clipsChildren() const { return clipAlways || overflowX != Overflow::Visible || overflowY != Overflow::Visible; }
};

// The values of an element no style pass has reached yet, one copy shared by
// all of them.
const std::shared_ptr<const ComputedValues>& unstyledValues();

} // namespace Rml::Style
