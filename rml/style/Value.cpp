/*
 * Holds the conversions between a Value and its text, and the access to the parts a Value keeps
 * out of line. One keyword table serves both directions: keywordOf turns text into a number during
 * parsing, and text() and keywordName lead back to the spelling. Strings, unlisted keywords and
 * lists sit in a ValueExtra shared between copies, so a writer goes through editExtra, which first
 * gives the Value its own. toText rebuilds style sheet notation from the typed parts, using its
 * overloads for single numbers and colours.
 */
#include "rml/style/Value.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>
#include <string_view>
#include <unordered_map>

namespace Rml::Style {

namespace {

// Keep in step with the unit table of parseNumeric, which reads these suffixes. A plain number has
// none and prints bare.
const char* unitSuffix(Unit u) {
    switch (u) {
    case Unit::Number: return "";
    case Unit::Px: return "px";
    case Unit::Dp: return "dp";
    case Unit::Percent: return "%";
    case Unit::Em: return "em";
    case Unit::Rem: return "rem";
    case Unit::Vh: return "vh";
    case Unit::Vw: return "vw";
    case Unit::Deg: return "deg";
    case Unit::Rad: return "rad";
    }
    return "";
}

const char* fitName(ImageFit f) {
    switch (f) {
    case ImageFit::Fill: return "fill";
    case ImageFit::Contain: return "contain";
    case ImageFit::Cover: return "cover";
    case ImageFit::ScaleNone: return "scale-none";
    case ImageFit::ScaleDown: return "scale-down";
    case ImageFit::Repeat: return "repeat";
    }
    return "fill";
}

// Camel case is for output; parseTransform lowers a name before comparing, so "translateX" is read
// back as "translatex".
const char* transformName(TransformOp::Kind k) {
    switch (k) {
    case TransformOp::Kind::Translate: return "translate";
    case TransformOp::Kind::TranslateX: return "translateX";
    case TransformOp::Kind::TranslateY: return "translateY";
    case TransformOp::Kind::Scale: return "scale";
    case TransformOp::Kind::ScaleX: return "scaleX";
    case TransformOp::Kind::ScaleY: return "scaleY";
    case TransformOp::Kind::Rotate: return "rotate";
    }
    return "";
}

} // namespace

namespace {

struct KeywordName {
    const char* name;
    Keyword keyword;
};

// Every entry of Keyword but Other, in the enumeration's order.
constexpr KeywordName kKeywords[] = {
    {"none", Keyword::None}, {"auto", Keyword::Auto}, {"normal", Keyword::Normal}, {"block", Keyword::Block},
    {"inline", Keyword::Inline}, {"inline-block", Keyword::InlineBlock}, {"flex", Keyword::Flex},
    {"static", Keyword::Static}, {"relative", Keyword::Relative}, {"absolute", Keyword::Absolute},
    {"fixed", Keyword::Fixed}, {"left", Keyword::Left}, {"right", Keyword::Right}, {"top", Keyword::Top},
    {"bottom", Keyword::Bottom}, {"center", Keyword::Center}, {"both", Keyword::Both},
    {"content-box", Keyword::ContentBox}, {"border-box", Keyword::BorderBox}, {"visible", Keyword::Visible},
    {"hidden", Keyword::Hidden}, {"scroll", Keyword::Scroll}, {"always", Keyword::Always}, {"bold", Keyword::Bold},
    {"bolder", Keyword::Bolder}, {"lighter", Keyword::Lighter}, {"italic", Keyword::Italic},
    {"oblique", Keyword::Oblique}, {"justify", Keyword::Justify}, {"underline", Keyword::Underline},
    {"overline", Keyword::Overline}, {"line-through", Keyword::LineThrough}, {"uppercase", Keyword::Uppercase},
    {"lowercase", Keyword::Lowercase}, {"capitalize", Keyword::Capitalize}, {"nowrap", Keyword::Nowrap},
    {"pre", Keyword::Pre}, {"pre-wrap", Keyword::PreWrap}, {"pre-line", Keyword::PreLine},
    {"baseline", Keyword::Baseline}, {"middle", Keyword::Middle}, {"text-top", Keyword::TextTop},
    {"text-bottom", Keyword::TextBottom}, {"sub", Keyword::Sub}, {"super", Keyword::Super}, {"row", Keyword::Row},
    {"column", Keyword::Column}, {"row-reverse", Keyword::RowReverse}, {"column-reverse", Keyword::ColumnReverse},
    {"stretch", Keyword::Stretch}, {"flex-start", Keyword::FlexStart}, {"flex-end", Keyword::FlexEnd},
    {"space-between", Keyword::SpaceBetween}, {"space-around", Keyword::SpaceAround},
    {"space-evenly", Keyword::SpaceEvenly}, {"drag", Keyword::Drag}, {"drag-drop", Keyword::DragDrop},
    {"clone", Keyword::Clone}, {"break-all", Keyword::BreakAll}, {"break-word", Keyword::BreakWord}};

// Other is 0 and has no row, so row i must hold the keyword of value i + 1: "none" is row 0 and
// value 1. keywordName and Value::text index by that rule.
constexpr bool keywordsInOrder() {
    for (size_t i = 0; i < std::size(kKeywords); ++i)
        if (static_cast<size_t>(kKeywords[i].keyword) != i + 1) return false;
    // The loop alone would accept a table that ends early. BreakWord stands for the last
    // enumerator, so a keyword added after it must take its place here.
    return static_cast<size_t>(Keyword::BreakWord) == std::size(kKeywords);
}
static_assert(keywordsInOrder());

} // namespace

// The match is exact, so the text must be in lower case already. The map is built on the first
// call, and its string_view keys point at the literals of kKeywords, which outlive it.
Keyword keywordOf(const std::string& text) {
    static const std::unordered_map<std::string_view, Keyword> byName = [] {
        std::unordered_map<std::string_view, Keyword> m;
        for (const auto& k : kKeywords) m.emplace(k.name, k.keyword);
        return m;
    }();
    auto it = byName.find(text);
    return it == byName.end() ? Keyword::Other : it->second;
}

const char* keywordName(Keyword k) {
    const auto i = static_cast<size_t>(k);
    return i >= 1 && i <= std::size(kKeywords) ? kKeywords[i - 1].name : "";
}

const ValueExtra& Value::noExtra() {
    static const ValueExtra empty;
    return empty;
}

const std::string& Value::text() const {
    if (extra) return extra->text;
    // The table holds char pointers but the result is a reference to a std::string, so the names
    // are copied once into strings that outlive the call.
    if (type == Type::Keyword && kw != Keyword::Other) {
        // Keywords of the list carry no text of their own.
        static const std::vector<std::string> names = [] {
            std::vector<std::string> v;
            for (const auto& k : kKeywords) v.emplace_back(k.name);
            return v;
        }();
        return names[static_cast<size_t>(kw) - 1];
    }
    return noExtra().text;
}

ValueExtra& Value::editExtra() {
    // A sole owner edits in place; a shared part is cloned so that the other Values keep their
    // contents; a missing one starts empty. Use the returned reference at once: if the Value is
    // copied afterwards, writing through it changes the copy too.
    std::shared_ptr<ValueExtra> mine = extra && extra.use_count() == 1 ? std::const_pointer_cast<ValueExtra>(extra)
                                      : extra ? std::make_shared<ValueExtra>(*extra)
                                              : std::make_shared<ValueExtra>();
    extra = mine;
    return *mine;
}

Value Value::keyword(std::string k) {
    Value v;
    v.type = Type::Keyword;
    v.kw = keywordOf(k);
    // Listed keywords need no extra part. Equality tells a null extra from an empty one, so an
    // empty text must not create one.
    if (v.kw == Keyword::Other && !k.empty()) v.editExtra().text = std::move(k);
    return v;
}

Value Value::string(std::string s) {
    Value v;
    v.type = Type::String;
    if (!s.empty()) v.editExtra().text = std::move(s);
    return v;
}

std::string toText(const Numeric& n) {
    // The largest float has 39 digits; with sign, point, four decimals and terminator that makes
    // 46 characters.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(n.value));
    // Trim trailing zeros so "10dp" reads back as written.
    char* dot = std::strchr(buf, '.');
    // "1.5000" becomes "1.5"; "10.0000" loses its decimals and then the point, while the zero
    // before the point stays.
    if (dot) {
        char* end = buf + std::strlen(buf) - 1;
        while (end > dot && *end == '0') *end-- = '\0';
        if (end == dot) *end = '\0';
    }
    // A tiny negative such as -0.00001 rounds to "-0.0000", which the trimming leaves as "-0".
    if (std::strcmp(buf, "-0") == 0) std::strcpy(buf, "0");
    return std::string(buf) + unitSuffix(n.unit);
}

std::string toText(Colourb c) {
    char buf[16];
    // Opaque red gives "#ff0000", the same red with alpha 128 "#ff000080"; parseColour reads both
    // lengths.
    if (c.alpha == 255)
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.red, c.green, c.blue);
    else
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", c.red, c.green, c.blue, c.alpha);
    return buf;
}

// Lists are joined with the separators the parser splits them at: blanks for numbers and
// transforms, commas for decorators and effects.
std::string toText(const Value& v) {
    switch (v.type) {
    case Value::Type::Invalid: return "";
    case Value::Type::Keyword:
    case Value::Type::String: return v.text();
    case Value::Type::Numeric: return toText(v.number);
    case Value::Type::Colour: return toText(v.colour);
    case Value::Type::Numerics: {
        std::string s;
        for (const auto& n : v.numbers()) s += (s.empty() ? "" : " ") + toText(n);
        return s;
    }
    case Value::Type::Transform: {
        std::string s;
        for (const auto& op : v.transform()) {
            if (!s.empty()) s += ' ';
            s += transformName(op.kind);
            s += '(' + toText(op.x);
            // The other kinds leave y unused, and parseTransform refuses a second argument for
            // them.
            if (op.kind == TransformOp::Kind::Translate || op.kind == TransformOp::Kind::Scale) s += ", " + toText(op.y);
            s += ')';
        }
        return s;
    }
    case Value::Type::Decorators: {
        std::string s;
        for (const auto& d : v.decorators()) {
            if (!s.empty()) s += ", ";
            switch (d.kind) {
            case Decorator::Kind::Image:
            case Decorator::Kind::Sprite:
                // Fit and alignments are written even at their defaults: "image(a.png)" comes out
                // as "image(a.png fill 50% 50%)".
                s += "image(" + d.source + ' ' + fitName(d.fit) + ' ' + toText(d.alignX) + ' ' + toText(d.alignY) + ')';
                break;
            case Decorator::Kind::HorizontalGradient:
            case Decorator::Kind::VerticalGradient:
                s += d.kind == Decorator::Kind::HorizontalGradient ? "horizontal-gradient(" : "vertical-gradient(";
                s += toText(d.from) + ' ' + toText(d.to) + ')';
                break;
            case Decorator::Kind::NinePatch: s += "ninepatch(" + d.source + ", " + d.inner + ')'; break;
            }
        }
        return s;
    }
    case Value::Type::FontEffects: {
        std::string s;
        for (const auto& e : v.effects()) {
            if (!s.empty()) s += ", ";
            switch (e.kind) {
            case FontEffect::Kind::Shadow:
                s += "shadow(" + toText(e.offsetX) + ' ' + toText(e.offsetY) + ' ' + toText(e.blur) + ' ' + toText(e.colour) + ')';
                break;
            case FontEffect::Kind::Outline: s += "outline(" + toText(e.width) + ' ' + toText(e.colour) + ')'; break;
            case FontEffect::Kind::Glow:
                s += "glow(" + toText(e.width) + ' ' + toText(e.blur) + ' ' + toText(e.offsetX) + ' ' + toText(e.offsetY) + ' ' +
                     toText(e.colour) + ')';
                break;
            }
        }
        return s;
    }
    }
    return "";
}

} // namespace Rml::Style
