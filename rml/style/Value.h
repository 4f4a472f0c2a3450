#pragma once
// Parsed (specified) property values. Every declaration is parsed once into a
// Value; equality of Values is what "the parsed value changed" means.
#include <memory>
#include <string>
#include <vector>

#include "rml/core/Types.h"

namespace Rml::Style {

enum class Unit : unsigned char { Number, Px, Dp, Percent, Em, Rem, Vh, Vw, Deg, Rad };

struct Numeric {
    float value = 0;
    Unit unit = Unit::Number;
    bool operator==(const Numeric&) const = default;
};

struct TransformOp {
    enum class Kind : unsigned char { Translate, TranslateX, TranslateY, Scale, ScaleX, ScaleY, Rotate };
    Kind kind = Kind::Translate;
    Numeric x, y;
    bool operator==(const TransformOp&) const = default;
};

enum class ImageFit : unsigned char { Fill, Contain, Cover, ScaleNone, ScaleDown, Repeat };

struct Decorator {
    enum class Kind : unsigned char { Image, Sprite, HorizontalGradient, VerticalGradient, NinePatch };
    Kind kind = Kind::Image;
    std::string source;  // image path, or sprite name
    std::string inner;   // ninepatch: inner sprite name
    ImageFit fit = ImageFit::Fill;
    Numeric alignX{50, Unit::Percent}, alignY{50, Unit::Percent};
    Colourb from, to;
    bool operator==(const Decorator&) const = default;
};

struct FontEffect {
    enum class Kind : unsigned char { Shadow, Outline, Glow };
    Kind kind = Kind::Shadow;
    Numeric width;       // outline width, glow outline width
    Numeric blur;        // glow blur radius, shadow blur
    Numeric offsetX, offsetY;
    Colourb colour;
    bool operator==(const FontEffect&) const = default;
};

// Every keyword a property accepts, resolved when a declaration is parsed so
// that the cascade switches on numbers instead of comparing text. `Other` is
// a keyword outside this list (a cursor name).
enum class Keyword : unsigned char {
    Other, None, Auto, Normal, Block, Inline, InlineBlock, Flex, Static, Relative, Absolute, Fixed, Left, Right,
    Top, Bottom, Center, Both, ContentBox, BorderBox, Visible, Hidden, Scroll, Always, Bold, Bolder, Lighter,
    Italic, Oblique, Justify, Underline, Overline, LineThrough, Uppercase, Lowercase, Capitalize, Nowrap, Pre,
    PreWrap, PreLine, Baseline, Middle, TextTop, TextBottom, Sub, Super, Row, Column, RowReverse, ColumnReverse,
    Stretch, FlexStart, FlexEnd, SpaceBetween, SpaceAround, SpaceEvenly, Drag, DragDrop, Clone,
    BreakAll, BreakWord
};
// The keyword of a lower-case text; Keyword::Other when it is none of them.
Keyword keywordOf(const std::string& text);
// The text of a keyword other than Other.
const char* keywordName(Keyword k);

// The parts of a value beyond one keyword, number or colour: a string (a
// font family, a keyword outside the list) and the lists of the compound
// properties. Kept out of line and shared between copies, so that the common
// values stay small (a sheet or an inline style holds many of them).
struct ValueExtra {
    std::string text;
    std::vector<Numeric> numbers;      // transform-origin
    std::vector<TransformOp> transform;
    std::vector<Decorator> decorators;
    std::vector<FontEffect> effects;
    bool operator==(const ValueExtra&) const = default;
};

struct Value {
    enum class Type : unsigned char { Invalid, Keyword, Numeric, Colour, String, Numerics, Transform, Decorators, FontEffects };
    Type type = Type::Invalid;
    Keyword kw = Keyword::Other;       // resolved keyword when type is Keyword
    Colourb colour;
    Numeric number;
    std::shared_ptr<const ValueExtra> extra;  // null when every part of it is empty

    // A keyword's text, or the string; empty when none.
    const std::string& text() const;
    const std::vector<Numeric>& numbers() const { return extra ? extra->numbers : noExtra().numbers; }
    const std::vector<TransformOp>& transform() const { return extra ? extra->transform : noExtra().transform; }
    const std::vector<Decorator>& decorators() const { return extra ? extra->decorators : noExtra().decorators; }
    const std::vector<FontEffect>& effects() const { return extra ? extra->effects : noExtra().effects; }
    // The out-of-line part to fill (made, or copied when shared, first).
    ValueExtra& editExtra();

    bool operator==(const Value& o) const {
        if (type != o.type || kw != o.kw || !(colour == o.colour) || !(number == o.number)) return false;
        if (extra == o.extra) return true;
        return extra && o.extra && *extra == *o.extra;
    }

    static Value keyword(std::string k);
    static Value string(std::string s);
    static Value numeric(float n, Unit u) { Value v; v.type = Type::Numeric; v.number = {n, u}; return v; }
    static Value ofColour(Colourb c) { Value v; v.type = Type::Colour; v.colour = c; return v; }
    bool isKeyword(Keyword k) const { return type == Type::Keyword && kw == k; }

private:
    static const ValueExtra& noExtra();
};

// Text form of a value, as GetProperty reports it ("10dp", "#ff0000ff", ...).
std::string toText(const Value& v);
std::string toText(const Numeric& n);
std::string toText(Colourb c);

} // namespace Rml::Style
