#pragma once
// Parsed (specified) property values. Every declaration is parsed once into a
// Value; equality of Values is what "the parsed value changed" means.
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

struct Value {
    enum class Type : unsigned char { Invalid, Keyword, Numeric, Colour, String, Numerics, Transform, Decorators, FontEffects };
    Type type = Type::Invalid;
    std::string text;                  // keyword or string
    Numeric number;
    Colourb colour;
    std::vector<Numeric> numbers;      // transform-origin, border-spacing like pairs
    std::vector<TransformOp> transform;
    std::vector<Decorator> decorators;
    std::vector<FontEffect> effects;
    bool operator==(const Value&) const = default;

    static Value keyword(std::string k) { Value v; v.type = Type::Keyword; v.text = std::move(k); return v; }
    static Value numeric(float n, Unit u) { Value v; v.type = Type::Numeric; v.number = {n, u}; return v; }
    static Value ofColour(Colourb c) { Value v; v.type = Type::Colour; v.colour = c; return v; }
    bool isKeyword(const char* k) const { return type == Type::Keyword && text == k; }
};

// Text form of a value, as GetProperty reports it ("10dp", "#ff0000ff", ...).
std::string toText(const Value& v);
std::string toText(const Numeric& n);
std::string toText(Colourb c);

} // namespace Rml::Style
