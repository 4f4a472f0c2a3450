// Markup fragments shared by every panel, the tooltip key of an item and the
// item link tokens carried by data-link attributes.
#include "panels/PanelMarkup.h"

#include "game/GameHelpers.h"
#include "panels/PanelText.h"
#include "panels/SysPanel.h"
#include "util/Json.h"
#include "util/Hash.h"
#include "util/Escape.h"
#include "util/Format.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qz {

namespace {

// The box's four lengths written at the end of `out`. The builders below
// write each fragment into one string made large enough first: a chain of
// `+` grows and copies the text once per piece.
void appendPlainBoxStyle(std::string& out, float x, float y, float w, float h) {
    out += "left:";
    appendDp(out, x);
    out += "; top:";
    appendDp(out, y);
    out += "; width:";
    appendDp(out, w);
    out += "; height:";
    appendDp(out, h);
    // The closing semicolon lets callers append their next declaration directly after the box.
    out += ';';
}

void appendBoxStyle(std::string& out, float x, float y, float w, float h, float scale) {
    // Products in single precision, as the panels' own layouts compute them.
    const float sx = x * scale, sy = y * scale, sw = w * scale, sh = h * scale;
    appendPlainBoxStyle(out, sx, sy, sw, sh);
}

// Room for a box style of ordinary lengths.
constexpr std::size_t kBoxStyleRoom = 64;

} // namespace

std::string boxStyle(float x, float y, float w, float h, float scale) {
    std::string out;
    out.reserve(kBoxStyleRoom);
    appendBoxStyle(out, x, y, w, h, scale);
    return out;
}

std::string plainBoxStyle(float x, float y, float w, float h) {
    std::string out;
    out.reserve(kBoxStyleRoom);
    appendPlainBoxStyle(out, x, y, w, h);
    return out;
}

std::string boxStyleUnscaled(float x, float y, float w, float h) { return boxStyle(x, y, w, h, 1.0f); }

std::string hitButton(float x, float y, float w, float h, const std::string& act, const std::string& id, float scale) {
    // The id is escaped because it may be any text, and escaped first so that its final length
    // counts in the reserve. act is written as it is and must therefore be fit for an attribute
    // value.
    const std::string escapedId = escapeRml(id);
    std::string out;
    out.reserve(48 + act.size() + escapedId.size() + kBoxStyleRoom);
    out += "<button class=\"hit\" data-act=\"";
    out += act;
    out += "\" data-id=\"";
    out += escapedId;
    out += "\" style=\"";
    appendBoxStyle(out, x, y, w, h, scale);
    out += "\"/>";
    return out;
}

std::string textDiv(float x, float y, float w, float h, float fontSize, const char* color, const std::string& text,
                    const char* align, bool bold, float scale, bool wrap, const char* extraStyle) {
    // Unwrapped text gets a line as tall as the box, which centres it vertically; wrapped text
    // gets 1.25 times its font size. With a height of 40, a font size of 12 and scale 1 that is 40
    // or 15.
    const float lineHeight = scale * (wrap ? fontSize * 1.25f : h);
    const std::string escapedText = escapeRml(text);
    std::string out;
    out.reserve(192 + kBoxStyleRoom + escapedText.size() + (extraStyle ? std::strlen(extraStyle) : 0));
    out += "<div class=\"tx\" style=\"";
    appendBoxStyle(out, x, y, w, h, scale);
    out += "line-height:";
    appendDp(out, lineHeight);
    out += "; font-size:";
    appendDp(out, scale * fontSize);
    out += "; color:";
    // Appending a null char pointer is undefined behaviour, so a null colour, alignment or extra
    // style becomes an empty string.
    out += color ? color : "";
    out += "; text-align:";
    out += align ? align : "";
    out += "; font-weight:";
    out += bold ? "bold" : "normal";
    out += "; white-space:";
    out += wrap ? "normal" : "nowrap";
    out += "; overflow:hidden;";
    // Comes last, so a declaration in extraStyle overrides the same property set above. It is not
    // escaped.
    out += extraStyle ? extraStyle : "";
    out += "\">";
    out += escapedText;
    out += "</div>";
    return out;
}

std::string nlToHtmlBr(const std::string& text) {
    // Escaped before the breaks are put in; the other way round the <br/> tags would themselves be
    // escaped and shown as text.
    const std::string escaped = escapeRml(text);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        // Going byte by byte is fine for UTF-8, where no byte of a multi-byte character equals a
        // line feed.
        if (c == '\n')
            out += "<br/>";
        else
            out.push_back(c);
    }
    return out;
}

// Puts the attribute before the first space, so it must bring its own leading space: ` x="1"`
// turns `<div class="a">` into `<div x="1" class="a">`. The first tag needs an attribute of its
// own, because the first space in the whole markup is taken as the end of the tag name. Markup
// that does not open with a tag or has no space comes back unchanged.
std::string insertFirstTagAttr(std::string markup, const std::string& attribute) {
    if (attribute.empty() || markup.empty() || markup[0] != '<') return markup;
    const std::size_t space = markup.find(' ');
    if (space == std::string::npos) return markup;
    markup.insert(space, attribute);
    return markup;
}

std::string markedInertIf(bool inert, std::string markup) {
    return inert ? insertFirstTagAttr(std::move(markup), " disabled=\"\"") : markup;
}

std::string compactJson(const nlohmann::json& value) {
    // Invalid UTF-8 inside a string is replaced rather than thrown, so that
    // a malformed server name never breaks a panel's rebuild.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Stores the item under a hash of its JSON and returns the attribute that carries this key. Items
// with equal content share one entry, so rebuilding a panel does not grow the table. For an empty
// or non-object item the result is "", which insertFirstTagAttr treats as nothing to add.
std::string SysPanel::tipAttr(const nlohmann::json& item) {
    if (!item.is_object() || item.empty()) return {};
    const std::string key = std::to_string(fnv1a64(compactJson(item)));
    // Checked before the insert, so the table holds at most kTipTableLimit + 1 entries. Clearing
    // also drops the keys of markup built earlier; those items are found again only after their
    // markup is rebuilt.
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
long long idValue(const nlohmann::json& v) { return jsonAsInt64(v, 0, kJsonIntegerText); }

// The order of keys is their priority. A member that is missing, not a string or empty passes the
// search on to the next key.
std::string firstNonEmptyString(const nlohmann::json& item, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        auto it = item.find(k);
        if (it != item.end() && it->is_string() && !jsonAsString(*it).empty()) return jsonAsString(*it);
    }
    return {};
}

}  // namespace

std::string itemLinkFromJson(const nlohmann::json& item) {
    if (!item.is_object()) return {};
    long long id = 0;
    // The first positive id wins, not the first one present: with templateId 0 and itemId "57" the
    // link gets 57.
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
        // Ids may be numeric strings, but a quality must be a real number: a colour given as text
        // would otherwise be read by its leading digits.
        if (it == item.end() || !it->is_number()) continue;
        quality = idValue(*it);
        // A zero does not end the search, so color 0 with quality 4 gives 4. If no value is
        // positive, the last number read remains, possibly a negative one, which the limits below
        // turn into 0.
        if (quality > 0) break;
    }
    // Limited while still 64 bits wide, since the cast to int could otherwise change the value.
    if (quality > INT_MAX) quality = INT_MAX;
    if (quality < 0) quality = 0;
    return itemLinkToken(id, static_cast<int>(quality), firstNonEmptyString(item, {"name", "itemName", "title"}),
                         firstNonEmptyString(item, {"iconCode", "icon", "imgCode"}));
}

namespace {

// Building a std::string from a null pointer is undefined behaviour; the optional style arguments
// pass through here first.
std::string orEmpty(const char* text) { return text ? text : ""; }

// " line-height:Hdp; font-size:FSdp;" with two decimals each.
std::string lineAndSize(float lineHeight, float fontSize) {
    return "line-height:" + fmtFloat2(lineHeight) + "dp; font-size:" + fmtFloat2(fontSize) + "dp;";
}

// A one-line label: <div class="CLS" style="BOX line-height:Hdp; font-size:FSdp;
// color:C; text-align:A;TAIL">escaped text</div>.
std::string lineLabel(const char* cls, const std::string& text, float x, float y, float w, float h, float fontSize,
                      const char* colour, const char* align, const char* tail) {
    // Only the text is escaped. cls and tail are used without a null check, so callers pass real
    // strings, "" for no tail.
    return std::string("<div class=\"") + cls + "\" style=\"" + plainBoxStyle(x, y, w, h) + " " +
           lineAndSize(h, fontSize) + " color:" + orEmpty(colour) + "; text-align:" + orEmpty(align) + ";" + tail +
           "\">" + escRml(text) + "</div>";
}

}  // namespace

std::string styledImgBox(const std::string& src, float x, float y, float w, float h, const std::string& extra) {
    const std::string escapedSrc = escRml(src);
    std::string out;
    out.reserve(20 + escapedSrc.size() + kBoxStyleRoom + extra.size());
    out += "<img src=\"";
    out += escapedSrc;
    out += "\" style=\"";
    appendBoxStyle(out, x, y, w, h, 1.0f);
    // Follows the box's closing semicolon inside the style attribute, unescaped, so extra must be
    // complete declarations without double quotes.
    out += extra;
    out += "\"/>";
    return out;
}

std::string imgBox(const std::string& path, float x, float y, float w, float h) {
    return styledImgBox(path, x, y, w, h, "");
}

std::string imgBoxStyle(const std::string& src, float x, float y, float w, float h, const char* extra) {
    return styledImgBox(src, x, y, w, h, orEmpty(extra));
}

// The empty box behind the helpers below. classBoxDiv and boxDiv take the class last, namedBoxDiv
// and exchangeBoxDiv take it first; with the same values all four return the same markup.
std::string boxDivStyled(const char* cls, float x, float y, float w, float h, const std::string& extra) {
    return "<div class=\"" + orEmpty(cls) + "\" style=\"" + boxStyleUnscaled(x, y, w, h) + extra + "\"></div>";
}

std::string classBoxDiv(float x, float y, float w, float h, const char* cls) { return boxDivStyled(cls, x, y, w, h, ""); }

std::string boxDiv(float x, float y, float w, float h, const char* cls) { return boxDivStyled(cls, x, y, w, h, ""); }

std::string namedBoxDiv(const char* cls, float x, float y, float w, float h) {
    return boxDivStyled(cls, x, y, w, h, "");
}

std::string exchangeBoxDiv(const char* cls, float x, float y, float w, float h) {
    return boxDivStyled(cls, x, y, w, h, "");
}

std::string areaDiv(float x, float y, float w, float h) { return boxDivStyled("area", x, y, w, h, ""); }

std::string cardDiv(float x, float y, float w, float h, const char* cls, const std::string& extra) {
    // The temporary string lives until the end of the full expression, so the pointer from c_str()
    // stays valid throughout the call.
    return boxDivStyled(("card " + orEmpty(cls)).c_str(), x, y, w, h, extra);
}

std::string hitButtonAt(const std::string& act, const std::string& id, float x, float y, float w, float h) {
    return hitButton(x, y, w, h, act, id, 1.0f);
}

// Draws the visible face as a div and lays a hit button over the same box to take the tap. Without
// an act, or with a class of exactly "off", only the face is written and nothing can be pressed.
std::string cardButton(float x, float y, float w, float h, const std::string& cls, const std::string& text,
                       const std::string& act, const std::string& id, float fontSize) {
    std::string out = "<div class=\"btn " + cls + "\" style=\"" + boxStyleUnscaled(x, y, w, h) +
                      lineAndSize(h, fontSize) + "\">" + escRml(text) + "</div>";
    if (cls != "off" && !act.empty()) out += hitButton(x, y, w, h, act, id, 1.0f);
    return out;
}

std::string labelButton(float x, float y, float w, float h, const std::string& cls, const std::string& label,
                        const std::string& act, const std::string& id, float fontSize) {
    return cardButton(x, y, w, h, cls, label, act, id, fontSize);
}

// Unlike cardButton this is a single element: a disabled tab remains a button but sends the act
// "none". An active enabled tab has the classes "btn tabon hit", an inactive disabled one "btn
// off".
std::string tabButton(float x, float y, float w, float h, const std::string& text, const std::string& act,
                      const std::string& id, bool enabled, bool active, float fontSize) {
    std::string cls = "btn";
    if (active) cls += " tabon";
    cls += enabled ? " hit" : " off";
    return "<button class=\"" + cls + "\" data-act=\"" + (enabled ? act : std::string("none")) + "\" data-id=\"" +
           escRml(id) + "\" style=\"" + boxStyleUnscaled(x, y, w, h) + lineAndSize(h - 3, fontSize) + "\">" +
           escRml(text) + "</button>";
}

std::string shadowTextDiv(float x, float y, float w, float h, float fontSize, const char* colour,
                          const std::string& text, const char* align) {
    return lineLabel("tx sh", text, x, y, w, h, fontSize, colour, align, "");
}

std::string boldableTextDiv(const std::string& text, float x, float y, float w, float h, float fontSize,
                            const char* colour, const char* align, bool bold) {
    return lineLabel("tx", text, x, y, w, h, fontSize, colour, align, bold ? " font-weight: bold;" : "");
}

std::string fitTextDiv(float x, float y, float w, float fontSize, const char* colour, const std::string& text,
                       const char* align, bool bold, float lineHeight, bool outline) {
    // A line height of 0 or less asks for one derived from the font: size 12 gives 12 * 1.25 + 4 =
    // 19.
    if (lineHeight <= 0) lineHeight = std::round(fontSize * 1.25f + 4.0f);
    // Without a positive width the text is not shortened; it then gets a box 200 wide, and textDiv
    // hides whatever runs past that.
    const std::string shown = w > 0 ? ellipsizeText(text, w, fontSize) : text;
    return textDiv(x, y, w > 0 ? w : 200.0f, lineHeight, fontSize, colour, shown, align, bold, 1.0f, false,
                   outline ? " font-effect: outline(1dp #0a1840);" : "");
}

// Writes no font size, colour or alignment, so these have to come from cls or extra. The text is
// escaped, those two are not.
std::string txClassDiv(const std::string& text, float x, float y, float w, float h, const std::string& cls,
                       const std::string& extra) {
    return "<div class=\"tx " + cls + "\" style=\"" + plainBoxStyle(x, y, w, h) + " line-height:" + fmtFloat2(h) +
           "dp;" + extra + "\">" + escRml(text) + "</div>";
}

// rml goes in as markup, so the caller escapes any plain text in it beforehand.
std::string richTextDiv(float x, float y, float w, float h, float fontSize, const char* colour,
                        const std::string& rml, const char* align, const char* extraStyle) {
    return "<div class=\"tx rt\" style=\"" + boxStyleUnscaled(x, y, w, h) + " font-size:" + fmtFloat2(fontSize) +
           "dp; line-height:" + fmtFloat2(h) + "dp; color:" + orEmpty(colour) + "; text-align:" + orEmpty(align) +
           ";" + orEmpty(extraStyle) + "\">" + rml + "</div>";
}

std::string raceBadge(int race, float x, float y, float w, float h, float fontSize) {
    struct Race {
        const char* abbreviation;
        const char* colour;
    };
    // The position in the table is the race number minus 1, so entries must not be reordered. The
    // last literal is split because a \x escape takes in every hex digit that follows, and D is
    // one.
    static constexpr Race kRaces[] = {{"HUM", "#c8904a"}, {"BES", "#c8582c"}, {"PLA", "#3c9c48"},
                                      {"MEC", "#6c8098"}, {"DEM", "#9038b8"}, {"DRA", "#c83838"},
                                      {"L\xC3\x8D" "D", "#c8a028"}};
    // Numbers outside 1 to 7, including the 0 cardFace passes when the card has no "cls", get the
    // grey "?" badge instead of reading past the table.
    const Race r = race >= 1 && race <= 7 ? kRaces[race - 1] : Race{"?", "#606060"};
    return "<div class=\"tp\" style=\"" + boxStyleUnscaled(x, y, w, h) + lineAndSize(h, fontSize) +
           " background-color:" + r.colour + ";\">" + r.abbreviation + "</div>";
}

std::string cardFace(const nlohmann::json& card, float x, float y, float w, bool owned, const std::string& label,
                     bool stackedStats) {
    // All offsets below are for a card 90 wide and 126 high and are multiplied by t: at w = 180, t
    // is 2 and h is 252. Pieces are appended from back to front, so their order decides what
    // covers what.
    const float t = w / 90.0f, h = w * 1.4f;
    // Keeps the file name within carta-1 to carta-3: a card without "rar" gets 1, and a value of 5
    // gets 3.
    const int rarity = std::clamp(jsonIntField(card, "rar", 1), 1, 3);
    std::string out = imgBoxStyle("img/sistemas/carta-" + std::to_string(rarity) + ".png", x, y, w,
                                  h, "");
    const std::string portrait = iconPath(jsonStr(card, "icon"));
    // Without an icon path the image is left out, so no img with an empty source is written.
    if (!portrait.empty()) out += imgBoxStyle(portrait, x + 22 * t, y + 22 * t, 46 * t, 46 * t, "");
    out += raceBadge(jsonIntField(card, "cls", 0), x + 6 * t, y + 5 * t, 26 * t, 13 * t, 7.5f * t);
    const auto line = [&](float lx, float ly, float lw, float lh, float size, const char* colour,
                          const std::string& text, const char* align) {
        out += textDiv(lx, ly, lw, lh, size, colour, text, align, true, 1.0f, false, "");
    };
    // The label ends 6 units from the right edge, mirroring the race badge that starts 6 units
    // from the left.
    if (!label.empty()) line(x + w - 34 * t, y + 5 * t, 28 * t, 13 * t, 8.5f * t, "#ffffff", label, "right");
    line(x + 7 * t, y + 79 * t, w - 14 * t, 15 * t, 8.5f * t, "#ffffff", jsonStr(card, "name"), "center");
    const std::string attack = "ATQ " + fmtNumber(jsonNumOr(card, "atk", 0));
    const std::string defence = "DEF " + fmtNumber(jsonNumOr(card, "def", 0));
    // Stacked, each value has a centred row of its own, 76 units wide. Side by side they get 36
    // units each, attack from 9 to 45 and defence from 45 to 81, so the two meet but do not
    // overlap.
    if (stackedStats) {
        line(x + 7 * t, y + 95 * t, w - 14 * t, 12 * t, 10 * t, "#ff9a8a", attack, "center");
        line(x + 7 * t, y + 107 * t, w - 14 * t, 12 * t, 10 * t, "#9ad0ff", defence, "center");
    } else {
        line(x + 9 * t, y + 100 * t, 36 * t, 16 * t, 10 * t, "#ff9a8a", attack, "left");
        line(x + w / 2, y + 100 * t, w / 2 - 9 * t, 16 * t, 10 * t, "#9ad0ff", defence, "right");
    }
    // Appended last so that the dark, partly transparent veil lies over the picture, the badge and
    // the texts alike.
    if (!owned)
        out += "<div style=\"" + boxStyleUnscaled(x + 3 * t, y + 3 * t, w - 6 * t, h - 6 * t) + "border-radius:" +
               fmtFloat2(9 * t) + "dp; background-color:#000000b0;\"></div>";
    return out;
}

std::string withFontFloor(const std::string& markup, float floorDp) {
    static const std::string kProperty = "font-size:";
    std::string out;
    out.reserve(markup.size() + 64);
    std::size_t from = 0;
    // from has already moved past the property name just handled, so every search finds a later
    // one and the loop ends.
    for (std::size_t at = markup.find(kProperty); at != std::string::npos; at = markup.find(kProperty, from)) {
        std::size_t number = at + kProperty.size();
        while (number < markup.size() && markup[number] == ' ') ++number;
        const char* begin = markup.c_str() + number;
        char* end = nullptr;
        // strtod stops at the first character that is no part of a number; end equal to begin
        // means there was none, as in "font-size: inherit".
        const double value = std::strtod(begin, &end);
        const std::size_t after = number + static_cast<std::size_t>(end - begin);
        // Copies up to the number but not the number itself. If it is left alone, the next copy or
        // the one after the loop picks it up from there.
        out.append(markup, from, number - from);
        from = number;
        // Only sizes in dp are raised; other units stay as they are. With a floor of 10,
        // "font-size: 7.50dp" becomes "font-size: 10.00dp": the new number is written, and from
        // skips the old one but keeps its unit.
        if (end != begin && markup.compare(after, 2, "dp") == 0 && value < floorDp) {
            char raised[32];
            std::snprintf(raised, sizeof raised, "%.2f", static_cast<double>(floorDp));
            out += raised;
            from = after;
        }
    }
    // Copies what follows the last font size, or the whole markup when it has none.
    out.append(markup, from, std::string::npos);
    return out;
}

}  // namespace qz
