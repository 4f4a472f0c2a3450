// Markup fragments shared by every panel, the tooltip key of an item and the
// item link tokens carried by data-link attributes.
#include "panels/PanelMarkup.h"

#include "panels/PanelText.h"
#include "panels/SysPanel.h"
#include "util/Hash.h"
#include "util/Escape.h"
#include "util/Format.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace qz {

std::string boxStyle(float x, float y, float w, float h, float scale) {
    // Products in single precision, as the panels' own layouts compute them.
    const float sx = x * scale, sy = y * scale, sw = w * scale, sh = h * scale;
    return plainBoxStyle(sx, sy, sw, sh);
}

std::string plainBoxStyle(float x, float y, float w, float h) {
    return "left:" + formatDp(x) + "; top:" + formatDp(y) + "; width:" + formatDp(w) + "; height:" +
           formatDp(h) + ";";
}

std::string boxStyleUnscaled(float x, float y, float w, float h) { return boxStyle(x, y, w, h, 1.0f); }

std::string hitButton(float x, float y, float w, float h, const std::string& act, const std::string& id, float scale) {
    return "<button class=\"hit\" data-act=\"" + act + "\" data-id=\"" + escapeRml(id) + "\" style=\"" +
           boxStyle(x, y, w, h, scale) + "\"/>";
}

std::string textDiv(float x, float y, float w, float h, float fontSize, const char* color, const std::string& text,
                    const char* align, bool bold, float scale, bool wrap, const char* extraStyle) {
    const float lineHeight = scale * (wrap ? fontSize * 1.25f : h);
    std::string out = "<div class=\"tx\" style=\"";
    out += boxStyle(x, y, w, h, scale);
    out += "line-height:" + formatDp(lineHeight) + "; font-size:" + formatDp(scale * fontSize) + "; color:";
    out += color ? color : "";
    out += "; text-align:";
    out += align ? align : "";
    out += "; font-weight:";
    out += bold ? "bold" : "normal";
    out += "; white-space:";
    out += wrap ? "normal" : "nowrap";
    out += "; overflow:hidden;";
    out += extraStyle ? extraStyle : "";
    out += "\">" + escapeRml(text) + "</div>";
    return out;
}

std::string nlToHtmlBr(const std::string& text) {
    const std::string escaped = escapeRml(text);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        if (c == '\n')
            out += "<br/>";
        else
            out.push_back(c);
    }
    return out;
}

std::string insertFirstTagAttr(std::string markup, const std::string& attribute) {
    if (attribute.empty() || markup.empty() || markup[0] != '<') return markup;
    const std::size_t space = markup.find(' ');
    if (space == std::string::npos) return markup;
    markup.insert(space, attribute);
    return markup;
}

std::string compactJson(const nlohmann::json& value) {
    // Invalid UTF-8 inside a string is replaced rather than thrown, so that
    // a malformed server name never breaks a panel's rebuild.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string SysPanel::tipAttr(const nlohmann::json& item) {
    if (!item.is_object() || item.empty()) return {};
    const std::string key = std::to_string(fnv1a64(compactJson(item)));
    if (tipTable.size() > kTipTableLimit) tipTable.clear();
    tipTable[key] = item;
    return " data-tip=\"" + key + "\"";
}

std::string SysPanel::withTip(std::string markup, const nlohmann::json& item) {
    return insertFirstTagAttr(std::move(markup), tipAttr(item));
}

std::string withItemLink(std::string markup, const std::string& token) {
    return insertFirstTagAttr(std::move(markup), dataLinkAttr(token));
}

namespace {

// A member's id value: strings by their leading integer, numbers by their
// integer part, anything else 0.
long long idValue(const nlohmann::json& v) {
    if (v.is_string()) return std::atoll(v.get_ref<const std::string&>().c_str());
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(u);
        }
        return v.get<long long>();
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) return 0;
        if (d >= 9.2e18) return LLONG_MAX;
        if (d <= -9.2e18) return LLONG_MIN;
        return static_cast<long long>(d);
    }
    return 0;
}

std::string firstNonEmptyString(const nlohmann::json& item, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        auto it = item.find(k);
        if (it != item.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) return it->get<std::string>();
    }
    return {};
}

}  // namespace

std::string itemLinkFromJson(const nlohmann::json& item) {
    if (!item.is_object()) return {};
    long long id = 0;
    for (const char* k : {"templateId", "itemId", "tid", "id"}) {
        auto it = item.find(k);
        if (it == item.end()) continue;
        const long long v = idValue(*it);
        if (v > 0) {
            id = v;
            break;
        }
    }
    if (id <= 0) return {};
    long long quality = 0;
    for (const char* k : {"color", "colorCode", "quality", "colorIndex"}) {
        auto it = item.find(k);
        if (it == item.end() || !it->is_number()) continue;
        quality = idValue(*it);
        if (quality > 0) break;
    }
    if (quality > INT_MAX) quality = INT_MAX;
    if (quality < 0) quality = 0;
    return itemLinkToken(id, static_cast<int>(quality), firstNonEmptyString(item, {"name", "itemName", "title"}),
                         firstNonEmptyString(item, {"iconCode", "icon", "imgCode"}));
}

}  // namespace qz
