#include "rml/style/StyleResolver.h"

#include <algorithm>
#include <cmath>

#include "rml/core/Element.h"
#include "rml/style/StyleSheet.h"

namespace Rml::Style {

namespace {

float toPx(const Numeric& n, float fontSize, const StyleEnvironment& env, float percentBase = -1) {
    switch (n.unit) {
    case Unit::Number:
    case Unit::Px: return n.value;
    case Unit::Dp: return n.value * env.dpRatio;
    case Unit::Em: return n.value * fontSize;
    case Unit::Rem: return n.value * 12.0f * env.dpRatio;
    case Unit::Vh: return n.value * env.viewport.y / 100.0f;
    case Unit::Vw: return n.value * env.viewport.x / 100.0f;
    case Unit::Percent: return percentBase >= 0 ? n.value * percentBase / 100.0f : 0;
    case Unit::Deg:
    case Unit::Rad: return n.value;
    }
    return n.value;
}

Length toLength(const Value& v, float fontSize, const StyleEnvironment& env) {
    if (v.type == Value::Type::Keyword) return {0, v.text == "none" ? Length::Kind::None : Length::Kind::Auto};
    if (v.number.unit == Unit::Percent) return {v.number.value, Length::Kind::Percent};
    return {toPx(v.number, fontSize, env), Length::Kind::Px};
}

Numeric lengthToPx(const Numeric& n, float fontSize, const StyleEnvironment& env) {
    if (n.unit == Unit::Percent || n.unit == Unit::Number || n.unit == Unit::Deg || n.unit == Unit::Rad) return n;
    return {toPx(n, fontSize, env), Unit::Px};
}

void copyInherited(const ComputedValues& p, ComputedValues& c) {
    c.visible = p.visible;
    c.color = p.color;
    c.fontFamily = p.fontFamily;
    c.fontSize = p.fontSize;
    c.bold = p.bold;
    c.italic = p.italic;
    c.lineHeight = p.lineHeight;
    c.lineHeightNumber = p.lineHeightNumber;
    c.textAlign = p.textAlign;
    c.underline = p.underline;
    c.lineThrough = p.lineThrough;
    c.overline = p.overline;
    c.textTransform = p.textTransform;
    c.whiteSpace = p.whiteSpace;
    c.letterSpacing = p.letterSpacing;
    c.pointerEvents = p.pointerEvents;
    c.fontEffects = p.fontEffects;
    c.focusable = p.focusable;
    c.face = p.face;
}

bool inheritedEqual(const ComputedValues& a, const ComputedValues& b) {
    return a.visible == b.visible && a.color == b.color && a.fontFamily == b.fontFamily && a.fontSize == b.fontSize &&
           a.bold == b.bold && a.italic == b.italic && a.lineHeight == b.lineHeight &&
           a.lineHeightNumber == b.lineHeightNumber && a.textAlign == b.textAlign && a.underline == b.underline &&
           a.lineThrough == b.lineThrough && a.overline == b.overline && a.textTransform == b.textTransform &&
           a.whiteSpace == b.whiteSpace && a.letterSpacing == b.letterSpacing && a.pointerEvents == b.pointerEvents &&
           a.focusable == b.focusable && a.face == b.face &&
           a.fontEffects.size() == b.fontEffects.size() &&
           std::equal(a.fontEffects.begin(), a.fontEffects.end(), b.fontEffects.begin(), [](auto& x, auto& y) {
               return x.kind == y.kind && x.width == y.width && x.blur == y.blur && x.offsetX == y.offsetX &&
                      x.offsetY == y.offsetY && x.colour == y.colour;
           });
}

bool layoutEqual(const ComputedValues& a, const ComputedValues& b) {
    for (int i = 0; i < 4; ++i)
        if (!(a.margin[i] == b.margin[i]) || !(a.padding[i] == b.padding[i]) || a.border[i] != b.border[i]) return false;
    return a.display == b.display && a.position == b.position && a.floatMode == b.floatMode && a.clear == b.clear &&
           a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom && a.width == b.width &&
           a.height == b.height && a.minWidth == b.minWidth && a.minHeight == b.minHeight && a.maxWidth == b.maxWidth &&
           a.maxHeight == b.maxHeight && a.borderBox == b.borderBox && a.overflowX == b.overflowX &&
           a.overflowY == b.overflowY && a.fontFamily == b.fontFamily && a.fontSize == b.fontSize && a.bold == b.bold &&
           a.italic == b.italic && a.lineHeight == b.lineHeight && a.textAlign == b.textAlign &&
           a.textTransform == b.textTransform && a.whiteSpace == b.whiteSpace && a.letterSpacing == b.letterSpacing &&
           a.verticalAlign == b.verticalAlign && a.verticalAlignLength == b.verticalAlignLength &&
           a.flexGrow == b.flexGrow && a.flexShrink == b.flexShrink && a.flexBasis == b.flexBasis &&
           a.flexColumn == b.flexColumn && a.alignItems == b.alignItems && a.justifyContent == b.justifyContent &&
           a.face == b.face;
}

void apply(PropertyId id, const Value& v, ComputedValues& c, const ComputedValues* parent, const StyleEnvironment& env) {
    const float fs = c.fontSize;
    const std::string& k = v.text;
    using P = PropertyId;
    switch (id) {
    case P::Display:
        c.display = k == "none" ? Display::None : k == "block" ? Display::Block : k == "inline-block" ? Display::InlineBlock
                  : k == "flex" ? Display::Flex : Display::Inline;
        break;
    case P::Position:
        c.position = k == "relative" ? Position::Relative : k == "absolute" ? Position::Absolute
                   : k == "fixed" ? Position::Fixed : Position::Static;
        break;
    case P::Float: c.floatMode = k == "left" ? Float::Left : k == "right" ? Float::Right : Float::None; break;
    case P::Clear:
        c.clear = k == "left" ? Clear::Left : k == "right" ? Clear::Right : k == "both" ? Clear::Both : Clear::None;
        break;
    case P::Left: c.left = toLength(v, fs, env); break;
    case P::Top: c.top = toLength(v, fs, env); break;
    case P::Right: c.right = toLength(v, fs, env); break;
    case P::Bottom: c.bottom = toLength(v, fs, env); break;
    case P::Width: c.width = toLength(v, fs, env); break;
    case P::Height: c.height = toLength(v, fs, env); break;
    case P::MinWidth: c.minWidth = toLength(v, fs, env); break;
    case P::MinHeight: c.minHeight = toLength(v, fs, env); break;
    case P::MaxWidth: c.maxWidth = toLength(v, fs, env); break;
    case P::MaxHeight: c.maxHeight = toLength(v, fs, env); break;
    case P::MarginTop: c.margin[0] = toLength(v, fs, env); break;
    case P::MarginRight: c.margin[1] = toLength(v, fs, env); break;
    case P::MarginBottom: c.margin[2] = toLength(v, fs, env); break;
    case P::MarginLeft: c.margin[3] = toLength(v, fs, env); break;
    case P::PaddingTop: c.padding[0] = toLength(v, fs, env); break;
    case P::PaddingRight: c.padding[1] = toLength(v, fs, env); break;
    case P::PaddingBottom: c.padding[2] = toLength(v, fs, env); break;
    case P::PaddingLeft: c.padding[3] = toLength(v, fs, env); break;
    case P::BorderTopWidth: c.border[0] = std::max(0.0f, toPx(v.number, fs, env)); break;
    case P::BorderRightWidth: c.border[1] = std::max(0.0f, toPx(v.number, fs, env)); break;
    case P::BorderBottomWidth: c.border[2] = std::max(0.0f, toPx(v.number, fs, env)); break;
    case P::BorderLeftWidth: c.border[3] = std::max(0.0f, toPx(v.number, fs, env)); break;
    case P::BorderTopColor: c.borderColour[0] = v.colour; break;
    case P::BorderRightColor: c.borderColour[1] = v.colour; break;
    case P::BorderBottomColor: c.borderColour[2] = v.colour; break;
    case P::BorderLeftColor: c.borderColour[3] = v.colour; break;
    // Radii in % are taken against the font size's box later; pixels here.
    case P::BorderTopLeftRadius:
        c.radiusPercent[0] = v.number.unit == Unit::Percent ? std::max(0.0f, v.number.value) : 0;
        c.radius[0] = v.number.unit == Unit::Percent ? 0 : std::max(0.0f, toPx(v.number, fs, env));
        break;
    case P::BorderTopRightRadius:
        c.radiusPercent[1] = v.number.unit == Unit::Percent ? std::max(0.0f, v.number.value) : 0;
        c.radius[1] = v.number.unit == Unit::Percent ? 0 : std::max(0.0f, toPx(v.number, fs, env));
        break;
    case P::BorderBottomRightRadius:
        c.radiusPercent[2] = v.number.unit == Unit::Percent ? std::max(0.0f, v.number.value) : 0;
        c.radius[2] = v.number.unit == Unit::Percent ? 0 : std::max(0.0f, toPx(v.number, fs, env));
        break;
    case P::BorderBottomLeftRadius:
        c.radiusPercent[3] = v.number.unit == Unit::Percent ? std::max(0.0f, v.number.value) : 0;
        c.radius[3] = v.number.unit == Unit::Percent ? 0 : std::max(0.0f, toPx(v.number, fs, env));
        break;
    case P::BoxSizing: c.borderBox = k == "border-box"; break;
    case P::OverflowX:
    case P::OverflowY: {
        Overflow o = k == "hidden" ? Overflow::Hidden : k == "auto" ? Overflow::Auto : k == "scroll" ? Overflow::Scroll
                   : Overflow::Visible;
        (id == P::OverflowX ? c.overflowX : c.overflowY) = o;
        break;
    }
    case P::Clip: c.clipAlways = k == "always"; break;
    case P::Visibility: c.visible = k != "hidden"; break;
    case P::ZIndex:
        c.zIndexAuto = v.type == Value::Type::Keyword;
        c.zIndex = c.zIndexAuto ? 0 : static_cast<int>(v.number.value);
        break;
    case P::Opacity: c.opacity = std::clamp(v.number.value, 0.0f, 1.0f); break;
    case P::Color: c.color = v.colour; break;
    case P::BackgroundColor: c.backgroundColor = v.colour; break;
    case P::ImageColor: c.imageColor = v.colour; break;
    case P::FontFamily: c.fontFamily = v.text; break;
    case P::FontSize: {
        float base = parent ? parent->fontSize : 12.0f * env.dpRatio;
        float px = v.number.unit == Unit::Percent ? base * v.number.value / 100.0f
                 : v.number.unit == Unit::Em ? base * v.number.value
                                             : toPx(v.number, base, env);
        c.fontSize = std::clamp(px, 0.0f, 2000.0f);
        break;
    }
    case P::FontWeight:
        c.bold = v.type == Value::Type::Keyword ? (k == "bold" || k == "bolder") : v.number.value >= 600;
        break;
    case P::FontStyle: c.italic = k == "italic" || k == "oblique"; break;
    case P::LineHeight:
        if (v.type == Value::Type::Keyword) {
            c.lineHeightNumber = 1.2f;
        } else if (v.number.unit == Unit::Number) {
            c.lineHeightNumber = v.number.value;
        } else {
            c.lineHeightNumber = 0;
            c.lineHeight = v.number.unit == Unit::Percent ? fs * v.number.value / 100.0f : toPx(v.number, fs, env);
        }
        break;
    case P::TextAlign:
        c.textAlign = k == "right" ? TextAlign::Right : k == "center" ? TextAlign::Center
                    : k == "justify" ? TextAlign::Justify : TextAlign::Left;
        break;
    case P::TextDecoration:
        c.underline = k == "underline";
        c.overline = k == "overline";
        c.lineThrough = k == "line-through";
        break;
    case P::TextTransform:
        c.textTransform = k == "uppercase" ? TextTransform::Uppercase : k == "lowercase" ? TextTransform::Lowercase
                        : TextTransform::None;
        break;
    case P::WhiteSpace:
        c.whiteSpace = k == "nowrap" ? WhiteSpace::Nowrap : k == "pre" ? WhiteSpace::Pre : k == "pre-wrap" ? WhiteSpace::PreWrap
                     : k == "pre-line" ? WhiteSpace::PreLine : WhiteSpace::Normal;
        break;
    case P::LetterSpacing: c.letterSpacing = v.type == Value::Type::Keyword ? 0 : toPx(v.number, fs, env); break;
    case P::VerticalAlign:
        if (v.type == Value::Type::Keyword) {
            static const std::pair<const char*, VerticalAlign> m[] = {
                {"baseline", VerticalAlign::Baseline}, {"middle", VerticalAlign::Middle}, {"top", VerticalAlign::Top},
                {"bottom", VerticalAlign::Bottom}, {"text-top", VerticalAlign::TextTop},
                {"text-bottom", VerticalAlign::TextBottom}, {"sub", VerticalAlign::Sub}, {"super", VerticalAlign::Super}};
            for (auto& [n, a] : m)
                if (k == n) c.verticalAlign = a;
        } else {
            c.verticalAlign = VerticalAlign::Length;
            c.verticalAlignLength = v.number.unit == Unit::Percent ? c.lineHeight * v.number.value / 100.0f
                                                                   : toPx(v.number, fs, env);
        }
        break;
    case P::PointerEvents: c.pointerEvents = k != "none"; break;
    case P::Transform:
        c.transform.clear();
        for (TransformOp op : v.transform) {
            op.x = lengthToPx(op.x, fs, env);
            op.y = lengthToPx(op.y, fs, env);
            c.transform.push_back(op);
        }
        break;
    case P::TransformOrigin:
        for (int i = 0; i < 2 && i < static_cast<int>(v.numbers.size()); ++i) {
            const Numeric& n = v.numbers[static_cast<size_t>(i)];
            c.transformOrigin[i] = n.unit == Unit::Percent ? Length{n.value, Length::Kind::Percent}
                                                           : Length{toPx(n, fs, env), Length::Kind::Px};
        }
        break;
    case P::Decorator:
        c.decorators.clear();
        for (Decorator d : v.decorators) {
            d.alignX = lengthToPx(d.alignX, fs, env);
            d.alignY = lengthToPx(d.alignY, fs, env);
            c.decorators.push_back(std::move(d));
        }
        break;
    case P::FontEffect:
        c.fontEffects.clear();
        for (const FontEffect& e : v.effects)
            c.fontEffects.push_back({e.kind, toPx(e.width, fs, env), toPx(e.blur, fs, env), toPx(e.offsetX, fs, env),
                                     toPx(e.offsetY, fs, env), e.colour});
        break;
    case P::FlexGrow: c.flexGrow = std::max(0.0f, v.number.value); break;
    case P::FlexShrink: c.flexShrink = std::max(0.0f, v.number.value); break;
    case P::FlexBasis: c.flexBasis = toLength(v, fs, env); break;
    case P::FlexDirection: c.flexColumn = k == "column" || k == "column-reverse"; break;
    case P::AlignItems:
        c.alignItems = k == "flex-start" ? AlignItems::FlexStart : k == "flex-end" ? AlignItems::FlexEnd
                     : k == "center" ? AlignItems::Center : k == "baseline" ? AlignItems::Baseline : AlignItems::Stretch;
        break;
    case P::JustifyContent:
        c.justifyContent = k == "flex-end" ? JustifyContent::FlexEnd : k == "center" ? JustifyContent::Center
                         : k == "space-between" ? JustifyContent::SpaceBetween
                         : (k == "space-around" || k == "space-evenly") ? JustifyContent::SpaceAround
                                                                          : JustifyContent::FlexStart;
        break;
    case P::Focus: c.focusable = k != "none"; break;
    case P::Cursor:
    case P::TabIndex:
    case P::Drag:
    case P::Count: break;
    }
}

void rematch(Element* e, const StyleSheet& sheet) {
    auto& matched = e->matchedRules();
    matched.clear();
    static thread_local std::vector<int> candidates;
    sheet.candidates(e->GetTagName(), e->GetId(), e->classes(), candidates);
    std::vector<const Rule*> rules;
    for (int i : candidates) {
        const Rule& r = sheet.rules()[static_cast<size_t>(i)];
        if (matches(r.selector, e)) rules.push_back(&r);
    }
    std::stable_sort(rules.begin(), rules.end(), [](const Rule* a, const Rule* b) {
        if (a->selector.specificity != b->selector.specificity) return a->selector.specificity < b->selector.specificity;
        return a->order < b->order;
    });
    for (const Rule* r : rules) matched.push_back(r);
    e->setSelectorsDirty(false);
}

ComputedValues compute(Element* e, const ComputedValues* parent, const StyleEnvironment& env) {
    ComputedValues c;
    if (e->isText()) {
        if (parent) copyInherited(*parent, c);
        c.display = Display::Inline;
        return c;
    }
    const Value* specified[kPropertyCount] = {};
    for (const void* p : e->matchedRules()) {
        const Rule* r = static_cast<const Rule*>(p);
        for (const auto& d : r->declarations) specified[static_cast<int>(d.first)] = &d.second;
    }
    for (const auto& d : e->inlineStyle()) specified[static_cast<int>(d.first)] = &d.second;

    if (parent) {
        copyInherited(*parent, c);
    } else {
        for (int i = 0; i < kPropertyCount; ++i) {
            auto id = static_cast<PropertyId>(i);
            if (propertyInfo(id).inherited && id != PropertyId::FontSize)
                apply(id, initialValue(id), c, nullptr, env);
        }
    }
    // Font size first: em lengths of every other property depend on it.
    const int fsIndex = static_cast<int>(PropertyId::FontSize);
    if (specified[fsIndex]) apply(PropertyId::FontSize, *specified[fsIndex], c, parent, env);
    else if (!parent) apply(PropertyId::FontSize, initialValue(PropertyId::FontSize), c, nullptr, env);
    for (int i = 0; i < kPropertyCount; ++i) {
        if (i == fsIndex) continue;
        auto id = static_cast<PropertyId>(i);
        const Value* v = specified[i];
        if (!v) {
            if (propertyInfo(id).inherited && parent) continue;
            if (propertyInfo(id).inherited) continue;  // root: applied above
            v = &initialValue(id);
        }
        apply(id, *v, c, parent, env);
    }
    if (c.lineHeightNumber > 0) c.lineHeight = c.lineHeightNumber * c.fontSize;
    if (e->forcedHidden()) c.visible = false;
    // Form controls: the "disabled" attribute, not style, decides.
    if (parent && parent->face != 0 && parent->fontFamily == c.fontFamily && parent->fontSize == c.fontSize &&
        parent->bold == c.bold && parent->italic == c.italic)
        c.face = parent->face;
    else
        c.face = env.fonts ? env.fonts->getFontFaceHandle(c.fontFamily, c.fontSize, c.bold, c.italic) : 0;
    // A block-level element cannot be inline when positioned out of flow or floated.
    if ((c.isOutOfFlow() || c.floatMode != Float::None) && c.display == Display::Inline) c.display = Display::Block;
    return c;
}

void update(Element* e, const ComputedValues* parent, bool parentInheritedChanged, const StyleEnvironment& env, int depth) {
    bool recompute = e->styleDirty() || parentInheritedChanged;
    bool inheritedChanged = false;
    if (recompute) {
        if (!e->isText() && e->selectorsDirty() && env.sheet) rematch(e, *env.sheet);
        ComputedValues next = compute(e, parent, env);
        bool layoutChanged = !layoutEqual(e->computed(), next) || !e->box().laidOut;
        inheritedChanged = !inheritedEqual(e->computed(), next);
        e->computed() = std::move(next);
        e->clearStyleDirty();
        if (layoutChanged) e->markLayoutDirty();
    }
    bool descend = inheritedChanged || e->childStyleDirty() || recompute;
    e->clearStyleDirty();
    if (!descend || depth > 512) return;
    for (auto& child : e->children())
        if (inheritedChanged || child->styleDirty() || child->childStyleDirty())
            update(child.get(), &e->computed(), inheritedChanged, env, depth + 1);
}

} // namespace

void updateStyles(Element* root, const StyleEnvironment& env) {
    const Element* parent = root->GetParentNode();
    update(root, parent ? &parent->computed() : nullptr, false, env, 0);
}

} // namespace Rml::Style
