// Property table and value parsing: every declaration becomes typed values
// here; nothing downstream sees value text.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "rml/core/Log.h"
#include "rml/style/PropertyId.h"
#include "rml/style/StyleText.h"

namespace Rml::Style {

namespace {

// Including the .def file with this macro makes one row per property. The rows are indexed by the
// numeric value of a PropertyId, so their order must be that of the enumeration. The last field is
// the initial value as text, which initialValue parses on first use.
const PropertyInfo kInfo[] = {
#define RML_PROPERTY(id, name, inherited, layout, initial) {name, inherited, layout, initial},
#include "rml/style/Properties.def"
#undef RML_PROPERTY
};

// Splits at top-level separators: whitespace (when `sep` is ' ') or the given
// character; parentheses and quotes group.
std::vector<std::string> split(const std::string& s, char sep) {
    // With a blank as separator empty pieces are dropped, so a run of white space counts once.
    // With another separator they are kept: "a,,b" gives "a", "" and "b", which lets callers
    // refuse the gap. Empty input gives no piece at all, so check the size before indexing.
    std::vector<std::string> out;
    // A piece is the text between two separators, trimmed: kept as where it
    // starts and taken out whole, not built up a character at a time.
    auto piece = [&](size_t begin, size_t end) { return trimmedPart(s, begin, end); };
    size_t start = 0;
    int depth = 0;
    char quote = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // Inside quotes only the same quote character matters; separators and parentheses are
        // passed over. An unclosed quote runs to the end and keeps the rest in one piece.
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') { quote = c; continue; }
        if (c == '(') ++depth;
        // A stray closing parenthesis must not take the depth below zero, or later separators
        // would no longer count as top level.
        if (c == ')' && depth > 0) --depth;
        bool isSep = depth == 0 && (sep == ' ' ? std::isspace(static_cast<unsigned char>(c)) != 0 : c == sep);
        if (isSep) {
            std::string t = piece(start, i);
            if (!t.empty() || sep != ' ') out.push_back(std::move(t));
            start = i + 1;
        }
    }
    std::string t = piece(start, s.size());
    // The text after the last separator. "a," yields "a" and an empty piece, while blank text
    // without a separator yields nothing.
    if (!t.empty() || (sep != ' ' && !out.empty())) out.push_back(std::move(t));
    return out;
}

// name(args) → true with name and the inside text.
bool splitFunction(const std::string& s, std::string& name, std::string& args) {
    // The first opening parenthesis ends the name, and the last character must be a closing one.
    // The length leaves out the name and both parentheses: in "scale(2)" the opening one is at 5
    // of 8 characters, so 8 - 5 - 2 = 1 remains. The name is lowered, but args keep their case
    // because they may hold an image path.
    size_t open = s.find('(');
    if (open == std::string::npos || s.empty() || s.back() != ')') return false;
    name = lower(trim(s.substr(0, open)));
    args = s.substr(open + 1, s.size() - open - 2);
    return !name.empty();
}

// Reads a number with its unit directly attached; `out` is written on success only. The caller
// trims first, since a leading blank fails the character check below. strtof takes an exponent
// only when digits follow, so "10em" is 10 with unit em, while "1e3px" is 1000 pixels.
bool parseNumeric(const std::string& text, Numeric& out) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    float v = std::strtof(begin, &end);
    // Beyond a million pixels nothing is meaningful, and sums of such values would overflow.
    if (end == begin || !std::isfinite(v) || std::fabs(v) > 1e6f) return false;
    // strtof accepts "inf", "nan", hex: only plain decimal numbers here.
    for (const char* p = begin; p < end; ++p)
        if (!(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '-' || *p == '+' || *p == 'e' || *p == 'E'))
            return false;
    // Whatever strtof left over must be a known unit as a whole. "10 px" leaves a blank before the
    // unit and is refused.
    std::string unit = lower(std::string(end));
    static const std::unordered_map<std::string, Unit> units = {
        {"", Unit::Number}, {"px", Unit::Px}, {"dp", Unit::Dp}, {"%", Unit::Percent}, {"em", Unit::Em},
        {"rem", Unit::Rem}, {"vh", Unit::Vh}, {"vw", Unit::Vw}, {"deg", Unit::Deg}, {"rad", Unit::Rad}};
    auto it = units.find(unit);
    if (it == units.end()) return false;
    out = {v, it->second};
    return true;
}

bool isLengthUnit(Unit u) {
    return u == Unit::Px || u == Unit::Dp || u == Unit::Em || u == Unit::Rem || u == Unit::Vh || u == Unit::Vw;
}

// A length; unitless only for zero.
bool parseLength(const std::string& text, Numeric& out, bool allowPercent) {
    // "0" is stored as 0px, so a successful result has a length unit or a percentage. "5" fails,
    // and so do angles. Working on a local leaves `out` as it was on failure.
    Numeric n;
    if (!parseNumeric(text, n)) return false;
    if (n.unit == Unit::Number) {
        if (n.value != 0) return false;
        n.unit = Unit::Px;
    }
    if (n.unit == Unit::Percent && !allowPercent) return false;
    if (n.unit != Unit::Percent && !isLengthUnit(n.unit)) return false;
    out = n;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool oneOf(const std::string& v, std::initializer_list<const char*> options) {
    for (const char* o : options)
        if (v == o) return true;
    return false;
}

bool parseKeyword(const std::string& text, std::initializer_list<const char*> options, Value& out) {
    // The text is lowered here, so the options must be listed in lower case. `out` is untouched on
    // failure, which lets parseValue try a keyword first and then another form.
    std::string v = lower(trim(text));
    if (!oneOf(v, options)) return false;
    out = Value::keyword(v);
    return true;
}

bool parseLengthValue(const std::string& text, Value& out, bool percent, const char* keyword1, const char* keyword2 = nullptr) {
    // A null keyword pointer means the property has no such keyword. Keywords are tried first
    // because parseLength would refuse them.
    std::string t = lower(trim(text));
    if ((keyword1 && t == keyword1) || (keyword2 && t == keyword2)) {
        out = Value::keyword(t);
        return true;
    }
    Numeric n;
    if (!parseLength(t, n, percent)) return false;
    out = Value::numeric(n.value, n.unit);
    return true;
}

bool parseNumberValue(const std::string& text, Value& out) {
    // Numbers without a unit only: "0.5" passes, "50%" does not.
    Numeric n;
    if (!parseNumeric(trim(text), n) || n.unit != Unit::Number) return false;
    out = Value::numeric(n.value, Unit::Number);
    return true;
}

bool parseTransform(const std::string& text, Value& out) {
    // "none" becomes a keyword value, not an empty list, so a value of type Transform holds at
    // least one operation. One bad function refuses the whole text, and `out` is then unchanged.
    std::string t = trim(text);
    if (lower(t) == "none") {
        out = Value::keyword("none");
        return true;
    }
    Value v;
    v.type = Value::Type::Transform;
    // Splitting at blanks keeps "translate(10px, 5px)" whole, because the blank after the comma is
    // inside parentheses.
    for (const std::string& item : split(t, ' ')) {
        std::string name, args;
        if (!splitFunction(item, name, args)) return false;
        std::vector<std::string> a = split(args, ',');
        if (a.size() == 1 && a[0].empty()) return false;
        TransformOp op;
        // Both helpers check the index first, so a missing argument, as in "translate()", fails
        // instead of reading past the list.
        auto len = [&](size_t i, Numeric& n) { return i < a.size() && parseLength(a[i], n, true); };
        auto num = [&](size_t i, Numeric& n) { return i < a.size() && parseNumeric(a[i], n) && n.unit == Unit::Number; };
        if (name == "translate") {
            op.kind = TransformOp::Kind::Translate;
            if (!len(0, op.x)) return false;
            // One argument moves along x only: "translate(10px)" is stored as 10px and 0px.
            op.y = {0, Unit::Px};
            if (a.size() > 1 && !len(1, op.y)) return false;
        } else if (name == "translatex") {
            op.kind = TransformOp::Kind::TranslateX;
            if (a.size() != 1 || !len(0, op.x)) return false;
        } else if (name == "translatey") {
            op.kind = TransformOp::Kind::TranslateY;
            if (a.size() != 1 || !len(0, op.x)) return false;
        } else if (name == "scale") {
            op.kind = TransformOp::Kind::Scale;
            if (!num(0, op.x)) return false;
            // One factor scales both axes: "scale(2)" is stored as 2 and 2, "scale(2, 3)" as 2 and
            // 3.
            op.y = op.x;
            if (a.size() > 1 && !num(1, op.y)) return false;
        } else if (name == "scalex" || name == "scaley") {
            op.kind = name == "scalex" ? TransformOp::Kind::ScaleX : TransformOp::Kind::ScaleY;
            if (a.size() != 1 || !num(0, op.x)) return false;
        } else if (name == "rotate") {
            op.kind = TransformOp::Kind::Rotate;
            if (a.size() != 1 || !parseNumeric(a[0], op.x)) return false;
            // As with lengths, the unit may be left out for zero only, and zero then becomes 0deg.
            // The last test refuses lengths and percentages, which parseNumeric lets through.
            if (op.x.unit == Unit::Number && op.x.value != 0) return false;
            if (op.x.unit == Unit::Number) op.x.unit = Unit::Deg;
            if (op.x.unit != Unit::Deg && op.x.unit != Unit::Rad) return false;
        } else {
            return false;
        }
        // translate and scale look at no more than two arguments above, so a third is caught here.
        if (a.size() > 2) return false;
        // The first call makes the list; later ones find this Value to be its sole owner and
        // append in place. Order is kept.
        v.editExtra().transform.push_back(op);
    }
    if (v.transform().empty()) return false;
    out = std::move(v);
    return true;
}

bool parseOriginComponent(const std::string& s, Numeric& n, bool& horizontalKeyword, bool& verticalKeyword) {
    // Besides the position, reports which axis a keyword belongs to, so that the caller can put
    // "top left" in x, y order. Lengths, percentages and "center" fit either axis and set neither
    // flag.
    std::string t = lower(s);
    horizontalKeyword = verticalKeyword = false;
    if (t == "left") { n = {0, Unit::Percent}; horizontalKeyword = true; return true; }
    if (t == "right") { n = {100, Unit::Percent}; horizontalKeyword = true; return true; }
    if (t == "top") { n = {0, Unit::Percent}; verticalKeyword = true; return true; }
    if (t == "bottom") { n = {100, Unit::Percent}; verticalKeyword = true; return true; }
    if (t == "center") { n = {50, Unit::Percent}; return true; }
    return parseLength(t, n, true);
}

bool parseTransformOrigin(const std::string& text, Value& out) {
    std::vector<std::string> parts = split(trim(text), ' ');
    if (parts.empty() || parts.size() > 3) return false;
    Numeric x{50, Unit::Percent}, y{50, Unit::Percent};
    // The second pair is preset because the second component is parsed only when there is one.
    bool h0, v0, h1 = false, v1 = false;
    if (!parseOriginComponent(parts[0], x, h0, v0)) return false;
    if (parts.size() >= 2 && !parseOriginComponent(parts[1], y, h1, v1)) return false;
    // With two parts, a vertical word first or a horizontal word second means the order is y, x.
    // "bottom left" is read as 100%, 0% and becomes x = 0%, y = 100%.
    if (v0 || h1) std::swap(x, y);  // "top left"
    if (parts.size() == 1 && v0) { y = x; x = {50, Unit::Percent}; }
    Value v;
    v.type = Value::Type::Numerics;
    v.editExtra().numbers = {x, y};
    out = std::move(v);
    return true;
}

bool parseAlign(const std::string& s, Numeric& n) {
    // The words of both axes share one table, so this function cannot tell "left" from "top"; the
    // caller picks the axis before calling.
    std::string t = lower(s);
    if (t == "left" || t == "top") { n = {0, Unit::Percent}; return true; }
    if (t == "right" || t == "bottom") { n = {100, Unit::Percent}; return true; }
    if (t == "center") { n = {50, Unit::Percent}; return true; }
    return parseLength(t, n, true);
}

bool parseDecorator(const std::string& text, Value& out) {
    // As in parseTransform, "none" is a keyword value, the list is otherwise not empty, and one
    // bad entry refuses the whole declaration.
    std::string t = trim(text);
    if (lower(t) == "none") {
        out = Value::keyword("none");
        return true;
    }
    Value v;
    v.type = Value::Type::Decorators;
    // A comma inside parentheses does not split, so the arguments of "ninepatch(a, b)" stay
    // together. A trailing comma leaves an empty entry, which splitFunction refuses.
    for (const std::string& item : split(t, ',')) {
        std::string name, args;
        if (!splitFunction(item, name, args)) return false;
        Decorator d;
        if (name == "image") {
            // The arguments are a source, then an optional fit word, then up to two alignments. A
            // quoted source may contain blanks, since split keeps quoted text together.
            std::vector<std::string> a = split(trim(args), ' ');
            if (a.empty()) return false;
            d.kind = Decorator::Kind::Image;
            d.source = a[0];
            if (d.source.size() >= 2 && (d.source.front() == '"' || d.source.front() == '\''))
                d.source = d.source.substr(1, d.source.size() - 2);
            // `next` moves past the fit word only when there is one. In "image(a.png right)" the
            // word "right" matches no fit, stays at index 1 and is read as an alignment.
            size_t next = 1;
            if (next < a.size()) {
                std::string f = lower(a[next]);
                static const std::pair<const char*, ImageFit> fits[] = {
                    {"fill", ImageFit::Fill}, {"contain", ImageFit::Contain}, {"cover", ImageFit::Cover},
                    {"scale-none", ImageFit::ScaleNone}, {"scale-down", ImageFit::ScaleDown}, {"repeat", ImageFit::Repeat}};
                for (auto& [n, fit] : fits)
                    if (f == n) { d.fit = fit; ++next; break; }
            }
            // Alignment: one keyword may stand for either axis ("center bottom", "bottom").
            std::vector<std::string> al(a.begin() + static_cast<long>(next), a.end());
            if (al.size() > 2) return false;
            // A lone "top" or "bottom" sets the vertical axis and any other single alignment the
            // horizontal one. The axis not named keeps its default of 50%.
            if (al.size() == 1) {
                std::string k = lower(al[0]);
                if (k == "top" || k == "bottom") {
                    if (!parseAlign(k, d.alignY)) return false;
                } else if (!parseAlign(k, d.alignX)) {
                    return false;
                }
            } else if (al.size() == 2) {
                std::string k0 = lower(al[0]), k1 = lower(al[1]);
                // One word that can belong to a single axis settles the order. "center left" swaps
                // because of "left", giving x = 0% and y = 50%; "20px top" is already in order.
                bool swapAxes = k0 == "top" || k0 == "bottom" || k1 == "left" || k1 == "right";
                if (!parseAlign(swapAxes ? k1 : k0, d.alignX) || !parseAlign(swapAxes ? k0 : k1, d.alignY)) return false;
            }
        } else if (name == "horizontal-gradient" || name == "vertical-gradient") {
            std::vector<std::string> a = split(trim(args), ' ');
            // Splitting at blanks leaves a colour such as "rgba(0, 0, 0, 128)" in one piece, so
            // exactly two pieces are two colours.
            if (a.size() != 2 || !parseColour(a[0], d.from) || !parseColour(a[1], d.to)) return false;
            d.kind = name[0] == 'h' ? Decorator::Kind::HorizontalGradient : Decorator::Kind::VerticalGradient;
        } else if (name == "ninepatch") {
            std::vector<std::string> a = split(args, ',');
            // Commas separate here, and split keeps empty pieces, so "ninepatch(a,)" reaches this
            // test with an empty second name and fails.
            if (a.size() < 2 || a[0].empty() || a[1].empty()) return false;
            d.kind = Decorator::Kind::NinePatch;
            d.source = a[0];
            d.inner = a[1];
        } else {
            return false;
        }
        v.editExtra().decorators.push_back(std::move(d));
    }
    if (v.decorators().empty()) return false;
    out = std::move(v);
    return true;
}

bool parseFontEffect(const std::string& text, Value& out) {
    // Same contract as parseDecorator: "none" is a keyword, and `out` changes only when the whole
    // list parses.
    std::string t = trim(text);
    if (lower(t) == "none") {
        out = Value::keyword("none");
        return true;
    }
    Value v;
    v.type = Value::Type::FontEffects;
    for (const std::string& item : split(t, ',')) {
        std::string name, args;
        if (!splitFunction(item, name, args)) return false;
        std::vector<std::string> a = split(trim(args), ' ');
        if (a.empty()) return false;
        FontEffect e;
        // The colour is the last item; the rest are lengths.
        if (!parseColour(a.back(), e.colour)) return false;
        std::vector<Numeric> lens;
        // `i + 1 < a.size()` leaves out the colour and cannot wrap for a list of one. Percentages
        // are refused as lengths here.
        for (size_t i = 0; i + 1 < a.size(); ++i) {
            Numeric n;
            if (!parseLength(a[i], n, false)) return false;
            lens.push_back(n);
        }
        if (name == "shadow") {
            // Two offsets are required and the blur is optional: "shadow(2px 3px black)" gets a
            // blur of 0px.
            if (lens.size() < 2 || lens.size() > 3) return false;
            e.kind = FontEffect::Kind::Shadow;
            e.offsetX = lens[0];
            e.offsetY = lens[1];
            e.blur = lens.size() == 3 ? lens[2] : Numeric{0, Unit::Px};
        } else if (name == "outline") {
            if (lens.size() != 1) return false;
            e.kind = FontEffect::Kind::Outline;
            e.width = lens[0];
        } else if (name == "glow") {
            // Only the width is required; blur and the two offsets follow in that order, each 0px
            // when left out. toText writes the same order.
            if (lens.empty() || lens.size() > 4) return false;
            e.kind = FontEffect::Kind::Glow;
            e.width = lens[0];
            e.blur = lens.size() > 1 ? lens[1] : Numeric{0, Unit::Px};
            e.offsetX = lens.size() > 2 ? lens[2] : Numeric{0, Unit::Px};
            e.offsetY = lens.size() > 3 ? lens[3] : Numeric{0, Unit::Px};
        } else {
            return false;
        }
        v.editExtra().effects.push_back(e);
    }
    if (v.effects().empty()) return false;
    out = std::move(v);
    return true;
}

// 1-4 values to four sides (top right bottom left).
bool expandSides(const std::string& value, const PropertyId ids[4], Declarations& out) {
    // The parts are parsed before anything is appended, so a bad one leaves `out` as it was. Each
    // part is checked by the rules of the longhand at its own index, which works because the four
    // properties passed together accept the same values.
    std::vector<std::string> parts = split(trim(value), ' ');
    if (parts.empty() || parts.size() > 4) return false;
    Value v[4];
    for (size_t i = 0; i < parts.size(); ++i)
        if (!parseValue(ids[i], parts[i], v[i])) return false;
    // Indexed by the number of parts, then by side. Three parts use {0, 1, 2, 1}: "1px 2px 3px"
    // gives top 1px, right 2px, bottom 3px and left 2px. The row for zero parts is filler, as that
    // count has already been refused.
    static const int map[5][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    for (int s = 0; s < 4; ++s) out.emplace_back(ids[s], v[map[parts.size()][s]]);
    return true;
}

// "<width> [style] <colour>" in any order.
bool expandBorderSide(const std::string& value, PropertyId widthId, PropertyId colourId, Declarations& out) {
    Value width = Value::numeric(0, Unit::Px), colour;
    bool haveColour = false, haveWidth = false;
    std::string t = lower(trim(value));
    // The whole value being "none" or "0" sets the width to 0px and declares no colour, so a
    // colour set elsewhere is not overridden by this declaration.
    if (t == "none" || t == "0") {
        out.emplace_back(widthId, width);
        return true;
    }
    for (const std::string& part : split(t, ' ')) {
        Value tmp;
        // Each part is tried as a width, then a colour, then a style word. The flags let each of
        // the first two match once, so "1px 2px" fails at its second part. Style words are
        // accepted but leave nothing in the result.
        if (!haveWidth && parseValue(widthId, part, tmp)) { width = tmp; haveWidth = true; continue; }
        if (!haveColour && parseValue(colourId, part, tmp)) { colour = tmp; haveColour = true; continue; }
        if (oneOf(part, {"solid", "none", "hidden", "dashed", "dotted", "double"})) continue;
        return false;
    }
    // A style word alone is not enough. With a colour and no width, the width declared is the 0px
    // set at the start.
    if (!haveWidth && !haveColour) return false;
    out.emplace_back(widthId, width);
    if (haveColour) out.emplace_back(colourId, colour);
    return true;
}

} // namespace

// The numeric value of the id is the row index, so it must belong to a property that has a row in
// kInfo.
const PropertyInfo& propertyInfo(PropertyId id) { return kInfo[static_cast<int>(id)]; }

// The match is exact, so parseDeclaration lowers the name before it asks. The map is filled from
// kInfo once, on the first call, and `out` stays unchanged when the name is not found.
bool findProperty(const std::string& name, PropertyId& out) {
    static const std::unordered_map<std::string, PropertyId> byName = [] {
        std::unordered_map<std::string, PropertyId> m;
        for (int i = 0; i < kPropertyCount; ++i) m.emplace(kInfo[i].name, static_cast<PropertyId>(i));
        return m;
    }();
    auto it = byName.find(name);
    if (it == byName.end()) return false;
    out = it->second;
    return true;
}

// The texts are parsed together on the first call, and the returned reference stays valid from
// then on. parseValue must not call this function, because it runs while the static list is still
// being built.
const Value& initialValue(PropertyId id) {
    static const std::vector<Value> initials = [] {
        std::vector<Value> v(kPropertyCount);
        for (int i = 0; i < kPropertyCount; ++i) {
            auto pid = static_cast<PropertyId>(i);
            // A text that the property's own rules refuse is kept as a keyword, so the entry does
            // not stay Invalid.
            if (!parseValue(pid, kInfo[i].initial, v[i])) v[i] = Value::keyword(kInfo[i].initial);
        }
        return v;
    }();
    return initials[static_cast<int>(id)];
}

bool parseColour(const std::string& textIn, Colourb& out) {
    std::string text = lower(trim(textIn));
    if (text.empty()) return false;
    if (text[0] == '#') {
        std::string h = text.substr(1);
        // Checked up front, so the helpers below can use hexDigit without handling its -1.
        for (char c : h)
            if (hexDigit(c) < 0) return false;
        auto byte = [&](size_t i) { return static_cast<std::uint8_t>(hexDigit(h[i]) * 16 + hexDigit(h[i + 1])); };
        // Repeating a hex digit is the same as multiplying by 17: "f" is 15 * 17 = 255 and "8" is
        // 136. "#f80" therefore equals "#ff8800".
        auto nib = [&](size_t i) { return static_cast<std::uint8_t>(hexDigit(h[i]) * 17); };
        if (h.size() == 3) out = {nib(0), nib(1), nib(2), 255};
        else if (h.size() == 4) out = {nib(0), nib(1), nib(2), nib(3)};
        else if (h.size() == 6) out = {byte(0), byte(2), byte(4), 255};
        else if (h.size() == 8) out = {byte(0), byte(2), byte(4), byte(6)};
        else return false;
        return true;
    }
    std::string name, args;
    if (splitFunction(text, name, args)) {
        if (name != "rgb" && name != "rgba") return false;
        std::vector<std::string> a = split(args, ',');
        if (a.size() != (name == "rgb" ? 3u : 4u) && a.size() != 3 && a.size() != 4) return false;
        // Alpha starts at 255, so three arguments give an opaque colour.
        float c[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < a.size(); ++i) {
            Numeric n;
            if (!parseNumeric(a[i], n)) return false;
            float v = n.value;
            // Percentages are of 255, for alpha too: 50% is 127.5. The fraction rule below tests
            // for a plain number, so an alpha percentage is not scaled twice. An alpha of "1.0"
            // becomes 255, while "1" stays 1.
            if (n.unit == Unit::Percent) v = v * 255 / 100;
            else if (n.unit != Unit::Number) return false;
            // Alpha written as a fraction (CSS) or as 0..255 (RmlUi): a value
            // up to 1 with a decimal point is a fraction.
            if (i == 3 && n.unit == Unit::Number && v <= 1 && a[i].find('.') != std::string::npos) v *= 255;
            // Clamping before the rounding keeps the result within a byte; "300" becomes 255 and
            // "-5" becomes 0.
            c[i] = v < 0 ? 0 : (v > 255 ? 255 : v);
        }
        out = {static_cast<std::uint8_t>(std::lround(c[0])), static_cast<std::uint8_t>(std::lround(c[1])),
               static_cast<std::uint8_t>(std::lround(c[2])), static_cast<std::uint8_t>(std::lround(c[3]))};
        return true;
    }
    static const std::unordered_map<std::string, Colourb> names = {
        {"transparent", {0, 0, 0, 0}},     {"black", {0, 0, 0, 255}},       {"white", {255, 255, 255, 255}},
        {"red", {255, 0, 0, 255}},         {"green", {0, 128, 0, 255}},     {"blue", {0, 0, 255, 255}},
        {"yellow", {255, 255, 0, 255}},    {"gray", {128, 128, 128, 255}},  {"grey", {128, 128, 128, 255}},
        {"orange", {255, 165, 0, 255}},    {"purple", {128, 0, 128, 255}},  {"cyan", {0, 255, 255, 255}},
        {"aqua", {0, 255, 255, 255}},      {"magenta", {255, 0, 255, 255}}, {"fuchsia", {255, 0, 255, 255}},
        {"silver", {192, 192, 192, 255}},  {"maroon", {128, 0, 0, 255}},    {"navy", {0, 0, 128, 255}},
        {"olive", {128, 128, 0, 255}},     {"teal", {0, 128, 128, 255}},    {"lime", {0, 255, 0, 255}},
        {"gold", {255, 215, 0, 255}},      {"pink", {255, 192, 203, 255}},  {"brown", {165, 42, 42, 255}}};
    // The text was lowered at the start, so "Red" finds "red".
    auto it = names.find(text);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

// Checks a text against the rules of one property. On failure `out` keeps its old contents,
// because the helpers assign it only on success; callers with several attempts rely on this.
// Shorthands are not known here: parseDeclaration splits them and calls this for the single
// values.
bool parseValue(PropertyId id, const std::string& textIn, Value& out) {
    const std::string text = trim(textIn);
    if (text.empty()) return false;
    using P = PropertyId;
    switch (id) {
    case P::Display: return parseKeyword(text, {"none", "block", "inline", "inline-block", "flex"}, out);
    case P::Position: return parseKeyword(text, {"static", "relative", "absolute", "fixed"}, out);
    case P::Float: return parseKeyword(text, {"none", "left", "right"}, out);
    case P::Clear: return parseKeyword(text, {"none", "left", "right", "both"}, out);
    case P::Left: case P::Top: case P::Right: case P::Bottom: case P::Width: case P::Height:
    case P::MarginTop: case P::MarginRight: case P::MarginBottom: case P::MarginLeft: case P::FlexBasis:
        return parseLengthValue(text, out, true, "auto");
    case P::MaxWidth: case P::MaxHeight: return parseLengthValue(text, out, true, "none");
    case P::MinWidth: case P::MinHeight:
    case P::PaddingTop: case P::PaddingRight: case P::PaddingBottom: case P::PaddingLeft:
        return parseLengthValue(text, out, true, nullptr);
    case P::BorderTopWidth: case P::BorderRightWidth: case P::BorderBottomWidth: case P::BorderLeftWidth:
        return parseLengthValue(text, out, false, nullptr);
    case P::BorderTopLeftRadius: case P::BorderTopRightRadius: case P::BorderBottomRightRadius: case P::BorderBottomLeftRadius:
        return parseLengthValue(text, out, true, nullptr);
    case P::LetterSpacing: return parseLengthValue(text, out, false, "normal");
    case P::FontSize: return parseLengthValue(text, out, true, nullptr);
    case P::BorderTopColor: case P::BorderRightColor: case P::BorderBottomColor: case P::BorderLeftColor:
    case P::Color: case P::BackgroundColor: case P::ImageColor: {
        Colourb c;
        if (!parseColour(text, c)) return false;
        out = Value::ofColour(c);
        return true;
    }
    case P::BoxSizing: return parseKeyword(text, {"content-box", "border-box"}, out);
    case P::OverflowX: case P::OverflowY: return parseKeyword(text, {"visible", "hidden", "auto", "scroll"}, out);
    case P::Clip: {
        // The keyword attempt leaves `out` alone when it fails, so the number can be tried on the
        // same text.
        if (parseKeyword(text, {"auto", "none", "always"}, out)) return true;
        return parseNumberValue(text, out);
    }
    case P::Visibility: return parseKeyword(text, {"visible", "hidden"}, out);
    case P::ZIndex: {
        if (parseKeyword(text, {"auto"}, out)) return true;
        Numeric n;
        // Whole numbers only, but judged by value and not by spelling: "2.0" passes and "1.5" does
        // not.
        if (!parseNumeric(text, n) || n.unit != Unit::Number || n.value != std::floor(n.value)) return false;
        out = Value::numeric(n.value, Unit::Number);
        return true;
    }
    case P::Opacity: case P::FlexGrow: case P::FlexShrink: return parseNumberValue(text, out);
    case P::FontFamily: {
        // The text is not empty here, so split returns at least one piece. Only the first family
        // of the list is kept, without its quotes and in its own case; a comma inside the quotes
        // does not end it.
        std::string f = split(text, ',')[0];
        if (f.size() >= 2 && (f.front() == '"' || f.front() == '\'')) f = f.substr(1, f.size() - 2);
        out = Value::string(trim(f));
        return true;
    }
    case P::FontWeight: {
        if (parseKeyword(text, {"normal", "bold", "bolder", "lighter"}, out)) return true;
        Numeric n;
        // Numeric weights run from 1 to 1000, both included.
        if (!parseNumeric(text, n) || n.unit != Unit::Number || n.value < 1 || n.value > 1000) return false;
        out = Value::numeric(n.value, Unit::Number);
        return true;
    }
    case P::FontStyle: return parseKeyword(text, {"normal", "italic", "oblique"}, out);
    case P::LineHeight: {
        if (parseKeyword(text, {"normal"}, out)) return true;
        Numeric n;
        if (!parseNumeric(text, n) || n.value < 0) return false;
        // Unlike parseLengthValue, a number without a unit is kept as such, so "1.5" and "1.5em"
        // remain different values. Angles are what this test refuses.
        if (n.unit != Unit::Number && n.unit != Unit::Percent && !isLengthUnit(n.unit)) return false;
        out = Value::numeric(n.value, n.unit);
        return true;
    }
    case P::TextAlign: return parseKeyword(text, {"left", "right", "center", "justify"}, out);
    case P::TextDecoration: return parseKeyword(text, {"none", "underline", "overline", "line-through"}, out);
    case P::TextTransform: return parseKeyword(text, {"none", "uppercase", "lowercase", "capitalize"}, out);
    case P::WhiteSpace: return parseKeyword(text, {"normal", "nowrap", "pre", "pre-wrap", "pre-line"}, out);
    case P::WordBreak: return parseKeyword(text, {"normal", "break-all", "break-word"}, out);
    case P::VerticalAlign: {
        // Keywords come first; anything else must be a length or a percentage.
        if (parseKeyword(text, {"baseline", "middle", "top", "bottom", "text-top", "text-bottom", "sub", "super"}, out))
            return true;
        return parseLengthValue(text, out, true, nullptr);
    }
    case P::PointerEvents: return parseKeyword(text, {"auto", "none"}, out);
    case P::Transform: return parseTransform(text, out);
    case P::TransformOrigin: return parseTransformOrigin(text, out);
    case P::Decorator: return parseDecorator(text, out);
    case P::FontEffect: return parseFontEffect(text, out);
    case P::FlexDirection: return parseKeyword(text, {"row", "column", "row-reverse", "column-reverse"}, out);
    case P::AlignItems: return parseKeyword(text, {"stretch", "flex-start", "flex-end", "center", "baseline"}, out);
    case P::JustifyContent:
        return parseKeyword(text, {"flex-start", "flex-end", "center", "space-between", "space-around", "space-evenly"}, out);
    case P::Cursor: {
        // Any text is accepted. A name outside the keyword list becomes Keyword::Other and carries
        // its own text.
        out = Value::keyword(lower(text));
        return true;
    }
    case P::Focus: return parseKeyword(text, {"none", "auto"}, out);
    case P::TabIndex: return parseKeyword(text, {"none", "auto"}, out);
    case P::Drag: return parseKeyword(text, {"none", "drag", "drag-drop", "block", "clone"}, out);
    // Count is no property and falls through to the refusal below. Listing it avoids a default
    // label, so compilers that check enum switches can report a property without a case.
    case P::Count: break;
    }
    return false;
}

// Appends the longhands of one declaration to `out`, or leaves `out` as it was and returns false.
// `unknownName` tells the two failures apart: it is true for a name that is no property and false
// for a refused value, which lets the caller log the right message.
bool parseDeclaration(const std::string& nameIn, const std::string& value, Declarations& out, bool* unknownName) {
    if (unknownName) *unknownName = false;
    const std::string name = lower(trim(nameIn));
    using P = PropertyId;
    // Longhands go straight to `out` and are taken back when the declaration
    // fails (one allocation less per declaration).
    const size_t start = out.size();
    bool ok = true;
    // In the order expandSides fills, top, right, bottom, left. For the radii it is top left, top
    // right, bottom right, bottom left.
    static const PropertyId margins[4] = {P::MarginTop, P::MarginRight, P::MarginBottom, P::MarginLeft};
    static const PropertyId paddings[4] = {P::PaddingTop, P::PaddingRight, P::PaddingBottom, P::PaddingLeft};
    static const PropertyId widths[4] = {P::BorderTopWidth, P::BorderRightWidth, P::BorderBottomWidth, P::BorderLeftWidth};
    static const PropertyId colours[4] = {P::BorderTopColor, P::BorderRightColor, P::BorderBottomColor, P::BorderLeftColor};
    static const PropertyId radii[4] = {P::BorderTopLeftRadius, P::BorderTopRightRadius, P::BorderBottomRightRadius,
                                        P::BorderBottomLeftRadius};
    // The shorthands, told apart by one look-up: a declaration of a plain
    // property (most of them) was compared with every shorthand's name first.
    enum class Shorthand { None, Margin, Padding, BorderWidth, BorderColor, BorderRadius, Border, BorderTop,
                           BorderRight, BorderBottom, BorderLeft, Overflow, Background, Flex };
    static const std::unordered_map<std::string, Shorthand> shorthands = {
        {"margin", Shorthand::Margin}, {"padding", Shorthand::Padding}, {"border-width", Shorthand::BorderWidth},
        {"border-color", Shorthand::BorderColor}, {"border-radius", Shorthand::BorderRadius},
        {"border", Shorthand::Border}, {"border-top", Shorthand::BorderTop}, {"border-right", Shorthand::BorderRight},
        {"border-bottom", Shorthand::BorderBottom}, {"border-left", Shorthand::BorderLeft},
        {"overflow", Shorthand::Overflow}, {"background", Shorthand::Background}, {"flex", Shorthand::Flex}};
    const auto found = shorthands.find(name);
    const Shorthand shorthand = found == shorthands.end() ? Shorthand::None : found->second;
    if (shorthand == Shorthand::Margin) ok = expandSides(value, margins, out);
    else if (shorthand == Shorthand::Padding) ok = expandSides(value, paddings, out);
    else if (shorthand == Shorthand::BorderWidth) ok = expandSides(value, widths, out);
    else if (shorthand == Shorthand::BorderColor) ok = expandSides(value, colours, out);
    else if (shorthand == Shorthand::BorderRadius) ok = expandSides(value, radii, out);
    else if (shorthand == Shorthand::Border) {
        // The same text is parsed again for each side. The loop ends at the first failure, and the
        // clean-up at the end removes whatever was appended.
        for (int s = 0; s < 4 && ok; ++s) ok = expandBorderSide(value, widths[s], colours[s], out);
    } else if (shorthand == Shorthand::BorderTop) ok = expandBorderSide(value, widths[0], colours[0], out);
    else if (shorthand == Shorthand::BorderRight) ok = expandBorderSide(value, widths[1], colours[1], out);
    else if (shorthand == Shorthand::BorderBottom) ok = expandBorderSide(value, widths[2], colours[2], out);
    else if (shorthand == Shorthand::BorderLeft) ok = expandBorderSide(value, widths[3], colours[3], out);
    else if (shorthand == Shorthand::Overflow) {
        std::vector<std::string> parts = split(trim(value), ' ');
        Value x, y;
        // The count is tested first, which is what makes parts[0] and parts.back() valid. With one
        // part both are the same, so "hidden" sets both axes; "hidden auto" sets x, then y.
        ok = (parts.size() == 1 || parts.size() == 2) && parseValue(P::OverflowX, parts[0], x) &&
             parseValue(P::OverflowY, parts.back(), y);
        if (ok) { out.emplace_back(P::OverflowX, x); out.emplace_back(P::OverflowY, y); }
    } else if (shorthand == Shorthand::Background) {
        // Only the colour form: "background: #rrggbb".
        Value v;
        ok = parseValue(P::BackgroundColor, value, v);
        if (ok) out.emplace_back(P::BackgroundColor, v);
    } else if (shorthand == Shorthand::Flex) {
        std::vector<std::string> parts = split(lower(trim(value)), ' ');
        // Starting values of grow 0, shrink 1 and basis auto. "none" changes only the shrink to 0,
        // and "auto" only the grow to 1.
        Value g = Value::numeric(0, Unit::Number), s = Value::numeric(1, Unit::Number), b = Value::keyword("auto");
        if (parts.size() == 1 && parts[0] == "none") s = Value::numeric(0, Unit::Number);
        else if (parts.size() == 1 && parts[0] == "auto") g = Value::numeric(1, Unit::Number);
        else {
            ok = !parts.empty() && parts.size() <= 3 && parseValue(P::FlexGrow, parts[0], g);
            if (ok) b = Value::numeric(0, Unit::Px);  // "flex: 1" means a zero basis
            if (ok && parts.size() >= 2) {
                Value tmpV;
                // A second part without a unit is the shrink factor; otherwise, if it is the last,
                // it is the basis. "1 0" gives shrink 0 and basis 0px, "1 100px" keeps shrink 1
                // and gets basis 100px. With three parts the middle one must be the shrink factor.
                if (parseValue(P::FlexShrink, parts[1], tmpV)) s = tmpV;
                else if (parts.size() == 2) ok = parseValue(P::FlexBasis, parts[1], b);
                else ok = false;
            }
            if (ok && parts.size() == 3) ok = parseValue(P::FlexBasis, parts[2], b);
        }
        if (ok) { out.emplace_back(P::FlexGrow, g); out.emplace_back(P::FlexShrink, s); out.emplace_back(P::FlexBasis, b); }
    } else {
        PropertyId id;
        // Nothing has been appended at this point, so returning at once needs no clean-up.
        if (!findProperty(name, id)) {
            if (unknownName) *unknownName = true;
            return false;
        }
        Value v;
        ok = parseValue(id, value, v);
        if (ok) out.emplace_back(id, std::move(v));
    }
    // Erasing from `start` takes back only what this call added; the longhands of earlier
    // declarations stay.
    if (!ok || out.size() == start) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
        return false;
    }
    return true;
}

// Parses a list of declarations, keeping the good ones in source order. A bad one is logged and
// skipped, and does not stop the rest. `where` only names the place in the log, and `clean`, which
// may be null, becomes false as soon as one is skipped.
Declarations parseDeclarationBlock(const std::string& text, const std::string& where, bool* clean) {
    Declarations out;
    if (clean) *clean = true;
    // A semicolon inside quotes or parentheses does not end a declaration.
    const std::vector<std::string> decls = split(text, ';');
    out.reserve(decls.size());  // one longhand each as a rule; shorthands grow it
    for (const std::string& decl : decls) {
        // The semicolon after the last declaration leaves an empty piece, which is normal and does
        // not affect `clean`.
        if (decl.empty()) continue;
        // The first colon ends the name, so the value may contain further ones, for example in an
        // image path.
        size_t colon = decl.find(':');
        if (colon == std::string::npos) {
            logLine("declaração inválida ignorada em %s: \"%.80s\"", where.c_str(), decl.c_str());
            if (clean) *clean = false;
            continue;
        }
        std::string name = trimmedPart(decl, 0, colon);
        std::string value = trimmedPart(decl, colon + 1, decl.size());
        // "!important" has no meaning here; drop it.
        size_t bang = value.find("!important");
        // Cuts from the marker to the end, so "red !important" becomes "red"; trimming again
        // removes the blank before it.
        if (bang != std::string::npos) value = trim(value.substr(0, bang));
        bool unknown = false;
        if (!parseDeclaration(name, value, out, &unknown)) {
            // A wrong name and a wrong value are logged differently. The precision in each format
            // limits how much of the sheet's text reaches the log.
            if (unknown)
                logLine("propriedade desconhecida ignorada em %s: %.60s", where.c_str(), name.c_str());
            else
                logLine("valor inválido ignorado em %s: %.60s: %.80s", where.c_str(), name.c_str(), value.c_str());
            if (clean) *clean = false;
        }
    }
    return out;
}

} // namespace Rml::Style
