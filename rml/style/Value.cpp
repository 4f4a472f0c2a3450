#include "rml/style/Value.h"

#include <cstdio>
#include <cstring>

namespace Rml::Style {

namespace {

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

std::string toText(const Numeric& n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(n.value));
    // Trim trailing zeros so "10dp" reads back as written.
    char* dot = std::strchr(buf, '.');
    if (dot) {
        char* end = buf + std::strlen(buf) - 1;
        while (end > dot && *end == '0') *end-- = '\0';
        if (end == dot) *end = '\0';
    }
    if (std::strcmp(buf, "-0") == 0) std::strcpy(buf, "0");
    return std::string(buf) + unitSuffix(n.unit);
}

std::string toText(Colourb c) {
    char buf[16];
    if (c.alpha == 255)
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.red, c.green, c.blue);
    else
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", c.red, c.green, c.blue, c.alpha);
    return buf;
}

std::string toText(const Value& v) {
    switch (v.type) {
    case Value::Type::Invalid: return "";
    case Value::Type::Keyword:
    case Value::Type::String: return v.text;
    case Value::Type::Numeric: return toText(v.number);
    case Value::Type::Colour: return toText(v.colour);
    case Value::Type::Numerics: {
        std::string s;
        for (const auto& n : v.numbers) s += (s.empty() ? "" : " ") + toText(n);
        return s;
    }
    case Value::Type::Transform: {
        std::string s;
        for (const auto& op : v.transform) {
            if (!s.empty()) s += ' ';
            s += transformName(op.kind);
            s += '(' + toText(op.x);
            if (op.kind == TransformOp::Kind::Translate || op.kind == TransformOp::Kind::Scale) s += ", " + toText(op.y);
            s += ')';
        }
        return s;
    }
    case Value::Type::Decorators: {
        std::string s;
        for (const auto& d : v.decorators) {
            if (!s.empty()) s += ", ";
            switch (d.kind) {
            case Decorator::Kind::Image:
            case Decorator::Kind::Sprite:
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
        for (const auto& e : v.effects) {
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
