// The fairy raising panel's markup: the frame with its page tabs, the fairy
// list with its pager, the message line, and the overview, feeding and
// growth pages of the selected fairy.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/fairies/Fairy.h"
#include "panels/fairies/FairyRecords.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"
#include "util/Utf8.h"

namespace qz {
namespace {

using json = nlohmann::json;

// No text a player reads is drawn smaller than this.
constexpr float kMinFont = 11.0f;

// The screen order of kTabs differs from the page numbers. The page number is what the tab field
// holds and what the button sends as its id, so a button can move along the row without changing
// the page it opens.
struct Tab {
    int page;
    const char* label;
    float width;
};
constexpr Tab kTabs[] = {{0, "Elfo", 52},       {3, "Alimentar", 70},    {4, "Crescendo", 72},
                         {5, "Aprender", 64},   {1, "Competências", 88}, {2, "Vestir", 50}};

// The key member is the fairy's own value; the growth member is the figure printed beside the
// bonus on the overview. The growth page uses only the labels.
struct Attribute {
    const char* key;
    const char* growth;
    const char* label;
};
constexpr Attribute kAttributes[] = {{"ste", "steG", "forca"},
                                     {"sta", "staG", "fisico"},
                                     {"agi", "agiG", "agilidade"},
                                     {"inte", "inteG", "inteligencia"},
                                     {"ener", "enerG", "Espirito"}};
// Parallel to kFairyFruits: an index 0..2 means the same fruit in both, so the two must be
// reordered together.
constexpr const char* kFruitNames[3] = {"Fruto pequeno", "Fruto meio", "Fruto grande"};
// Indexed by the truncated quality 0..4. This is the panel's own scale, separate from the colours
// that qualityColour returns.
constexpr const char* kQualityColours[5] = {"#e8e8e8", "#5ee06a", "#58b4ff", "#ff86c0", "#ffa83c"};

std::string f2(float v) { return fmtFloat2(v); }

// A label's lines ("\n" apart) escaped and joined by line breaks.
std::string lines(const std::string& text, int& count) {
    // Each piece is escaped on its own and the breaks are added afterwards, since escaping the
    // joined text would turn the tags into visible characters. The count ends as newlines plus
    // one, so an empty label is still one line.
    std::string out;
    count = 1;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1, ++count)
        out += escRml(text.substr(start, nl - start)) + "<br/>";
    return out + escRml(text.substr(start));
}

// Label and id are escaped but act is not, so act must stay a plain literal. A button that is not
// enabled gains the off class and keeps its act and id.
std::string fairyButton(float x, float y, float w, float h, const std::string& label, const std::string& act,
                        const std::string& id, bool enabled, float fontSize) {
    // Callers pass sizes such as 9.5 or 10.5, which all come out at 11 here; only larger sizes
    // take effect.
    const float size = std::max(fontSize, kMinFont);
    int count = 1;
    const std::string content = lines(label, count);
    // One line is centred by a line height equal to the box. Several lines are packed and centred
    // by padding: two lines at size 11 in a box 30 high get min(15, 13.2) = 13.2 each and a top
    // padding of (30 - 26.4) / 2 = 1.8.
    const float lineHeight = count > 1 ? std::min(h / count, size * 1.2f) : h;
    const float padTop = count > 1 ? (h - lineHeight * count) / 2.0f : 0.0f;
    return "<button class=\"bt" + std::string(enabled ? "" : " off") + "\" data-act=\"" + act + "\" data-id=\"" +
           escRml(id) + "\" style=\"" + plainBoxStyle(x, y, w, h) + "line-height:" + f2(lineHeight) +
           "dp; font-size:" + f2(size) + "dp;" + (count > 1 ? " padding-top:" + f2(padTop) + "dp;" : std::string()) +
           "\">" + content + "</button>";
}

// The line height equals the box height, which centres a single line; text that may wrap needs
// wrapLabel, or its second line would start a whole box lower.
std::string fairyLabel(float x, float y, float w, float h, float fontSize, const std::string& colour,
                       const std::string& text, const char* align, bool bold = false) {
    const float size = std::max(fontSize, kMinFont);
    return "<div class=\"tx\" style=\"" + plainBoxStyle(x, y, w, h) + "line-height:" + f2(h) + "dp; font-size:" +
           f2(size) + "dp; color:" + colour + "; text-align:" + align + ";" + (bold ? " font-weight: bold;" : "") +
           "\">" + escRml(text) + "</div>";
}

// A label whose text wraps inside its box, lines 1.25 of the size apart.
std::string wrapLabel(float x, float y, float w, float h, float fontSize, const char* colour, const std::string& text) {
    const float size = std::max(fontSize, kMinFont);
    return "<div class=\"tx wrap\" style=\"" + plainBoxStyle(x, y, w, h) + "line-height:" + f2(size * 1.25f) +
           "dp; font-size:" + f2(size) + "dp; color:" + colour + "; text-align:left;\">" + escRml(text) + "</div>";
}

// An empty button that gives a row its clickable background. Callers append the labels and icons
// after it, placed over the same box. The id goes in unescaped, so it must be a number written as
// text.
std::string rowButton(float x, float y, float w, float h, const std::string& act, const std::string& id, bool marked) {
    return "<button class=\"row" + std::string(marked ? " sel" : "") + "\" data-act=\"" + act + "\" data-id=\"" + id +
           "\" style=\"" + plainBoxStyle(x, y, w, h) + "\"></button>";
}

// The clamp keeps the cast inside int64, whose limit lies just above 9.2e18. A fraction is
// dropped, not rounded: 12.9 shows as 12.
std::string integer(const json& record, const char* key, double fallback = 0) {
    const double v = jsonNumOr(record, key, fallback);
    return std::to_string(static_cast<std::int64_t>(std::clamp(v, -9.2e18, 9.2e18)));
}

const char* qualityColourOf(const json& fairy) {
    const double q = jsonNumOr(fairy, "quality", 0);
    // Truncates like qualityIndex: 2.7 gives 2, anything from 4 up gives 4. NaN fails both
    // comparisons and lands on 0, so the index always fits the table.
    const int index = q >= 4 ? 4 : q > 0 ? static_cast<int>(q) : 0;
    return kQualityColours[index];
}

// A cell of a value and its green bonus inline.
std::string bonusCell(float x, float y, float w, float h, const std::string& text, const std::string& bonus) {
    // The bonus is an inline span in the same line, so it follows the value directly however wide
    // that is.
    return "<div class=\"tx\" style=\"" + plainBoxStyle(x, y, w, h) + "line-height:" + f2(h) +
           "dp; font-size:11dp; color:#d9c39a;\">" + escRml(text) +
           "<span style=\"position:static; display:inline; color:#00ff00;\">" + escRml(bonus) + "</span></div>";
}

// The look of rowButton without an act, for rows where a separate button carries the action or
// nothing is clickable.
std::string plainRow(float x, float y, float w, float h, bool marked) {
    return "<div class=\"row" + std::string(marked ? " sel" : "") + "\" style=\"" + plainBoxStyle(x, y, w, h) + "\"></div>";
}

std::string iconImage(float x, float y, float w, float h, const json& record) {
    const std::string path = iconImagePath(jsonStr(record, "iconCode"));
    // An empty result tells the caller there is no picture; the sequence slots then draw text in
    // its place.
    if (path.empty()) return "";
    return "<img src=\"" + escRml(path) + "\" style=\"" + plainBoxStyle(x, y, w, h) + "\"/>";
}

// A look's state as the service writes it: booleans or numbers.
bool lookFlag(const json& look, const char* key) {
    // A look that is not an object takes end() here and so reads as false, the same as a missing
    // member.
    const auto it = look.is_object() ? look.find(key) : look.end();
    if (it == look.end()) return false;
    if (it->is_boolean()) return jsonAsBool(*it);
    return jsonNumOr(look, key, 0) != 0;
}

}  // namespace

std::string Fairy::overviewPage(const json& fairy) {
    const std::string colour = qualityColourOf(fairy);
    std::string out;
    out += fairyLabel(170, 76, 250, 20, 15, colour, jsonStr(fairy, "name"), "left", true);
    out += fairyLabel(170, 98, 250, 16, 11.5f, "#d9c39a",
                      "nível " + integer(fairy, "level") + "     talento " + jsonStr(fairy, "qualityName"), "left");
    out += fairyLabel(170, 116, 250, 16, 11.5f, "#d9c39a",
                      "experiência " + fmtThousands(jsonNumOr(fairy, "expWithin", 0)) + "/" +
                          fmtThousands(jsonNumOr(fairy, "expSpan", 0)),
                      "left");
    // The two percentages are shown as a product and not multiplied out. Saturation is rounded
    // down, so 99.9 reads as 99%, and clamped first to keep the cast in range.
    out += fairyLabel(170, 134, 250, 16, 11.5f, "#d9c39a",
                      "Saturação " + jsonStr(fairy, "satDisplay") + "     Guardião " + jsonStr(fairy, "colorEffect") +
                          "% * " + std::to_string(static_cast<std::int64_t>(std::floor(std::clamp(jsonNumOr(fairy, "saturation", 0), -9e18, 9e18)))) + "%",
                      "left");
    // Both views fill the same area between the header lines and the buttons at 248: the fairy's
    // own attributes with their growth, or what those attributes add to the player's character.
    if (!guardEffectView) {
        const std::string bonus = "+" + fmtNumber(jsonNumOr(fairy, "growBonus", 0));
        for (int i = 0; i < 5; ++i) {
            const float y = 156.0f + 17.0f * i;
            const Attribute& a = kAttributes[i];
            out += fairyLabel(170, y, 80, 16, 11.5f, "#b8a67c", a.label, "left");
            out += fairyLabel(250, y, 50, 16, 11.5f, "#ffffff", fmtNumber(jsonNumOr(fairy, a.key, 0)), "left", true);
            // Growth is rounded to one decimal: 1.26 becomes 12.6, then 13, then 1.3. The bonus is
            // one figure for the fairy, repeated on all five rows.
            out += bonusCell(300, y, 120, 16, fmtNumber(std::round(jsonNumOr(fairy, a.growth, 0) * 10) / 10), bonus);
        }
    } else {
        // The reduction d falls as doh rises: doh 5000 gives 75 - 50 = 25, and from 7500 on it is
        // 0. With colorEffect 30 the factor is then 30 * (1 - 25/75) / 100 = 0.2, so an attribute
        // of 200 shows + 40. At doh 0 the factor is 0.
        const double d = std::max(0.0, 75.0 - std::round(jsonNumOr(fairy, "doh", 0) / 100.0));
        const double factor = jsonNumOr(fairy, "colorEffect", 0) * (1.0 - d / 75.0) / 100.0;
        // The head wraps onto two lines, the rows packed below it, so that
        // it reads whole above the buttons.
        out += wrapLabel(170, 150, 250, 28, 11, "#d9c39a", "Efeito de atributos do elfo nos atributos do personagem");
        for (int i = 0; i < 5; ++i) {
            // Five rows of 14 from 178 end exactly at 248, where the buttons begin; a taller row
            // or a sixth one would run into them.
            const float y = 178.0f + 14.0f * i;
            const double shown = std::round(jsonNumOr(fairy, kAttributes[i].key, 0) * factor);
            out += fairyLabel(170, y, 90, 14, 11.5f, "#b8a67c", kAttributes[i].label, "left");
            out += fairyLabel(260, y, 90, 14, 11.5f, "#7fe08a",
                              "+ " + std::to_string(static_cast<std::int64_t>(std::clamp(shown, -9.2e18, 9.2e18))), "left", true);
        }
    }
    out += fairyButton(294, 248, 124, 28, "efeito de guarda", "detail", "", true, 10.5f);
    // State 1 means the fairy is on guard, so the label names the change a click asks for and not
    // the present state.
    out += fairyButton(170, 248, 120, 28, jsonNumOr(fairy, "state", 0) == 1 ? "descanso" : "guardião", "state", "", true, 11);
    out += fairyLabel(170, 284, 250, 16, 11.5f, "#ffd77a", "alimentação (1 fruto)", "left", true);
    for (int j = 0; j < 3; ++j) {
        const std::int64_t count = bagCount(kFairyFruits[j]);
        // The id is the index 0..2 into kFairyFruits, unlike the "fpick" rows of the feeding page,
        // which send the template id. The button goes off when the bag holds none.
        out += fairyButton(170 + 84.0f * j, 302, 80, 30, std::string(kFruitNames[j]) + "\nx" + std::to_string(count),
                           "feed", std::to_string(j), count > 0, 9.5f);
    }
    out += fairyLabel(170, 338, 250, 16, 11.5f, "#ffd77a", "Crescendo", "left", true);
    // The ids 0, 1 and 2 name the kind of training by its price: silver, 10 gold, or the 20x run
    // for 200 gold. The growth page sends the same act and ids, so the two sets must stay in step.
    out += fairyButton(170, 356, 80, 30, "100 mil\nprata", "grow", "0", true, 10);
    out += fairyButton(254, 356, 80, 30, "10 ouro", "grow", "1", true, 10);
    out += fairyButton(338, 356, 80, 30, "20x\n200 ouro", "grow", "2", true, 10);
    return out;
}

// Shows one of two lists: feedMode 0 offers the bag's materials for saturation, any other value
// the three fruits for experience. Both lists mark their pick through feedItem, and one button
// below uses it.
std::string Fairy::feedingPage(const json& fairy) {
    const std::string colour = qualityColourOf(fairy);
    const std::string name = jsonStr(fairy, "name");
    std::string out;
    // The button of the open mode is drawn disabled, which marks where the player is.
    out += fairyButton(170, 74, 120, 24, "Saturação", "fmode", "0", feedMode != 0, 11);
    out += fairyButton(296, 74, 122, 24, "valor de experiência", "fmode", "1", feedMode != 1, 10);
    out += fairyLabel(170, 104, 250, 16, 12, colour, name, "left", true);
    if (feedMode != 0) {
        out += fairyLabel(170, 122, 250, 16, 11.5f, "#d9c39a",
                          "nível:" + integer(fairy, "level") + "   nível de crescimento:" + integer(fairy, "growLevel"), "left");
        out += fairyLabel(170, 140, 250, 16, 10.5f, "#b8a67c", "Pode ser colocado no fruto do assistente", "left");
        // A record without feedLeft shows 5 feedings left.
        out += wrapLabel(170, 158, 250, 30, 11, "#9fe0a8", name + " também pode ser servido hoje " + integer(fairy, "feedLeft", 5));
        for (int j = 0; j < 3; ++j) {
            const float y = 194.0f + 30.0f * j;
            // All three fruits are listed even at a count of 0, so a fruit can be picked that the
            // bag lacks; the button below checks the count.
            out += rowButton(170, y, 250, 27, "fpick", std::to_string(kFairyFruits[j]), kFairyFruits[j] == feedItem);
            out += fairyLabel(178, y, 170, 27, 11, "#ffffff", kFruitNames[j], "left", true);
            out += fairyLabel(348, y, 66, 27, 11, "#ffd77a", "x" + std::to_string(bagCount(kFairyFruits[j])), "right");
        }
    } else {
        out += fairyLabel(170, 122, 250, 16, 11.5f, "#d9c39a", "Saturação:" + jsonStr(fairy, "satDisplay"), "left");
        out += wrapLabel(170, 140, 250, 30, 10.5f, "#b8a67c", "pode ser adicionado para criar material para adicionar");
        const json materials = feedMaterials();
        if (materials.empty())
            out += wrapLabel(170, 176, 250, 30, 11, "#8a7a58", "Sem materiais (metal, madeira, jade, pano, couro) na bolsa.");
        // There may be more than five templates, but only five rows fit: the fifth ends at 321,
        // and a sixth would cover the button at 330.
        for (std::size_t i = 0; i < materials.size() && i < 5; ++i) {
            const float y = 174.0f + 30.0f * static_cast<float>(i);
            const std::int64_t tpl = jsonInt64(materials[i], "tpl", 0, kJsonLoose);
            out += rowButton(170, y, 250, 27, "fpick", std::to_string(tpl), tpl == feedItem);
            out += fairyLabel(178, y, 170, 27, 11, "#ffffff", jsonStr(materials[i], "name"), "left", true);
            out += fairyLabel(348, y, 66, 27, 11, "#ffd77a", "x" + std::to_string(bagCount(tpl)), "right");
        }
    }
    // A feedItem of 0 means nothing is picked. The bag is counted again at each drawing, so the
    // button goes off once the picked stack is used up.
    out += fairyButton(240, 330, 110, 28, "use", "fuse", "", feedItem >= 1 && bagCount(feedItem) > 0, 12);
    return out;
}

std::string Fairy::growthPage(const json& fairy) {
    const std::string colour = qualityColourOf(fairy);
    std::string out;
    out += fairyLabel(170, 74, 250, 18, 13, colour, "nível de crescimento:" + integer(fairy, "growLevel"), "left", true);
    const double within = jsonNumOr(fairy, "growWithin", 0), span = jsonNumOr(fairy, "growSpan", 0);
    // A span of 0 or less draws a full bar and avoids the division. Otherwise 30 of 120 gives
    // 0.25, a fill 62 wide.
    const double ratio = span > 0 ? std::clamp(within / span, 0.0, 1.0) : 1.0;
    out += "<div style=\"" + plainBoxStyle(170, 96, 250, 12) + "background-color:#130d08; border-width:1dp; border-color:#6b5326;\"></div>";
    // The fill is inset by 1 on each side so that the frame's border stays visible, hence 248 and
    // not 250 at full width.
    out += "<div style=\"" + plainBoxStyle(171, 97, static_cast<float>(248.0 * ratio), 10) + "background-color:#e0a030;\"></div>";
    out += fairyLabel(170, 110, 250, 14, 10, "#d9c39a", fmtThousands(within) + " / " + fmtThousands(span), "right");
    const double level = std::trunc(std::clamp(jsonNumOr(fairy, "growLevel", 0), -1e9, 1e9));
    // Each growth level adds 0.2 to every attribute: level 7 shows 1.4 now and 1.6 next. Rounding
    // to one decimal removes binary noise, as 3 * 0.2 is slightly more than 0.6.
    const double current = std::round(level * 0.2 * 10) / 10;
    const double next = std::round((current + 0.2) * 10) / 10;
    out += fairyLabel(170, 128, 120, 14, 10.5f, "#ffd77a", "atual", "left", true);
    out += fairyLabel(300, 128, 120, 14, 10.5f, "#ffd77a", "próximo", "left", true);
    for (int j = 0; j < 5; ++j) {
        const float y = 144.0f + 16.0f * j;
        const std::string label = std::string(kAttributes[j].label) + " +";
        out += bonusCell(170, y, 120, 15, label, fmtNumber(current));
        out += bonusCell(300, y, 120, 15, label, fmtNumber(next));
    }
    out += wrapLabel(170, 228, 250, 30, 11, "#9fe0a8",
                     jsonStr(fairy, "name") + " Você também pode cultivar " + integer(fairy, "growLeft", 20) + " vezes hoje");
    out += fairyButton(170, 262, 80, 30, "100 mil\nprata", "grow", "0", true, 9.5f);
    out += fairyButton(254, 262, 80, 30, "10 ouro", "grow", "1", true, 10);
    out += fairyButton(338, 262, 82, 30, "20x\n200 ouro", "grow", "2", true, 9.5f);
    out += wrapLabel(170, 298, 250, 70, 9.5f, "#b8a67c",
                     "Cada treinamento tem chance de crítico pequeno (10 vezes o ponto de crescimento); ouro também de "
                     "crítico grande (nível de crescimento +1).");
    // growShownAt is the clock reading the gain text counts from. It starts at -10, so a clock
    // that begins at zero shows nothing until a gain sets it. After one second the text has risen
    // from 112 to 94.
    const double t = clock() - growShownAt;
    if (t >= 0 && t < 2.0) {
        // This works because render clears the flag before it calls markup, so the value set here
        // survives into the next frame. Once two seconds have passed it is no longer set, and that
        // last drawing leaves the text out.
        dirty = true;  // the gain rises every frame until it fades
        out += fairyLabel(310, static_cast<float>(112.0 - 18.0 * t), 100, 22, 16, "#00ff00", growGainText, "right", true);
    }
    return out;
}

// Builds the frame first, then the list, then the page of the selected fairy. It is not a pure
// reader: it and the pages clamp the page numbers they show, and the growth page may ask for
// another drawing.
std::string Fairy::markup() {
    std::string out;
    out += fairyLabel(16, 8, 300, 28, 17, "#ffd77a", "Elfo guardiao", "left", true);
    out += fairyButton(400, 8, 28, 28, "x", "close", "", true, 16);
    float x = 14;
    // The six widths with gaps of 3 run from 14 to 425, inside the panel's 440; a wider label has
    // to take its room from another tab.
    for (const Tab& t : kTabs) {
        out += fairyButton(x, 42, t.width, 26, t.label, "tab", std::to_string(t.page), t.page != tab, 9.5f);
        x += t.width + 3;
    }
    const int n = static_cast<int>(fairies.size());
    if (n == 0) {
        out += wrapLabel(16, 110, 408, 60, 13, "#d9c39a", "Voce ainda nao tem um elfo. Use uma Carta do Elfo ou um pacote de elfo.");
    } else {
        // The list may have shrunk since the page was turned: with 6 fairies page 1 exists, with 5
        // it falls back to page 0. The clamped value is stored, so later page turns start from a
        // real page.
        listPage = std::clamp(listPage, 0, std::max(0, (n - 1) / 5));
        for (int i = 0; i < 5; ++i) {
            const int k = listPage * 5 + i;
            if (k >= n) break;
            const json& f = fairies[static_cast<std::size_t>(k)];
            const float y = 78.0f + 40.0f * i;
            const std::string id = integer(f, "id");
            out += rowButton(16, y, 138, 36, "sel", id, jsonInt64(f, "id", 0, kJsonLoose) == selectedId);
            out += fairyLabel(22, y + 2, 110, 18, 12, qualityColourOf(f), jsonStr(f, "name"), "left", true);
            out += fairyLabel(22, y + 19, 128, 15, 10.5f, "#b8a67c",
                              "Nv " + integer(f, "level") + (jsonNumOr(f, "state", 0) == 1 ? "  - Guardiao" : ""), "left");
        }
        // Both arrows stay drawn enabled; the one with no page to turn to in
        // its direction is marked disabled, as its click changes nothing.
        const int lastPage = std::max(0, (n - 1) / 5);
        out += markedInertIf(listPage == 0, fairyButton(16, 322, 40, 24, "<", "page", "-1", true, 12));
        // Pages are counted from 0 inside and shown from 1; 6 fairies give (6 + 4) / 5 = 2 pages.
        out += fairyLabel(58, 322, 54, 24, 11, "#d9c39a",
                          std::to_string(listPage + 1) + "/" + std::to_string(std::max(1, (n + 4) / 5)), "center");
        out += markedInertIf(listPage == lastPage, fairyButton(114, 322, 40, 24, ">", "page", "1", true, 12));
        // The selected id may match no fairy in the list. Then only the list is drawn, without a
        // page and without the message line.
        if (const std::optional<json> fairy = selectedFairy()) {
            // Page 2 has no test of its own: it and any number not named here fall through to the
            // looks page.
            if (tab == 0) out += overviewPage(*fairy);
            else if (tab == 3) out += feedingPage(*fairy);
            else if (tab == 4) out += growthPage(*fairy);
            else if (tab == 5) out += learnPageView(*fairy);
            else if (tab == 1) out += sequencePageView(*fairy);
            else out += looksPageView(*fairy);
            if (!message.empty()) out += fairyLabel(16, 408, 408, 16, 10.5f, "#9fe0a8", message, "left");
        }
    }
    return out;
}

std::string Fairy::looksPageView(const json& fairy) {
    // Looks can be changed only while the fairy is on guard: otherwise the heading says so and
    // every look button is drawn disabled.
    const bool guard = jsonNumOr(fairy, "state", 0) == 1;
    std::string out = fairyLabel(170, 74, 250, 16, 12, "#ffd77a", guard ? "Elfo Vestir" : "Ponha o elfo em guarda para vestir",
                                 "left", true);
    // The cap keeps the cast and the page arithmetic inside int; pages hold six looks, so 7 looks
    // make 2 pages.
    const int n = static_cast<int>(std::min<std::size_t>(looks.size(), 1u << 20));
    const int pages = std::max(1, (n + 5) / 6);
    looksPage = std::clamp(looksPage, 0, pages - 1);
    for (int i = 0; i < 6; ++i) {
        const int k = looksPage * 6 + i;
        if (k >= n) break;
        const json& look = looks[static_cast<std::size_t>(k)];
        const float y = 94.0f + 36.0f * static_cast<float>(i);
        const bool unlocked = lookFlag(look, "unlocked"), shown = lookFlag(look, "showing");
        // The clamp is ten times tighter than elsewhere because the id below multiplies by 10 and
        // must still fit a long long.
        const long long tid = static_cast<long long>(std::clamp(jsonNumOr(look, "tid", 0), -9.2e17, 9.2e17));
        out += plainRow(170, y, 250, 32, shown);
        out += fairyLabel(178, y, 130, 32, 11.5f, "#ffffff", jsonStr(look, "name"), "left", true);
        const char* label = !unlocked ? "Ativar" : shown ? "Ocultar" : "Mostrar";
        // The operation is the last digit of the id: 0 shows, 1 activates, 2 hides. Look 45 sends
        // 451 while locked, 450 when unlocked but hidden, and 452 while showing.
        const int operation = !unlocked ? 1 : shown ? 2 : 0;
        out += fairyButton(320, y + 3, 92, 26, label, "skin", std::to_string(tid * 10 + operation), guard, 10.5f);
    }
    out += fairyButton(170, 316, 30, 22, "<", "spage", "-1", looksPage > 0, 11);
    out += fairyLabel(202, 316, 60, 22, 10.5f, "#d9c39a", std::to_string(looksPage + 1) + "/" + std::to_string(pages), "center");
    out += fairyButton(264, 316, 30, 22, ">", "spage", "1", looksPage + 1 < pages, 11);
    return out;
}

// Shows the fairy's skills in five fixed pages of four, with empty places written out, and below
// them the books that teach new ones.
std::string Fairy::learnPageView(const json& fairy) {
    std::string out;
    for (int b = 0; b < 5; ++b)
        out += fairyButton(170 + 51.0f * static_cast<float>(b), 74, 48, 22, std::to_string(b + 1), "stab", std::to_string(b),
                           b != learnPage, 11);
    const json skills = fairy.is_object() && fairy.contains("skills") && fairy["skills"].is_array() ? fairy["skills"] : json::array();
    for (int i = 0; i < 4; ++i) {
        const float y = 102.0f + 36.0f * static_cast<float>(i);
        out += plainRow(170, y, 250, 32, false);
        // Page 2, row 1 is skill 2 * 4 + 1 = 9. The sum is made in long long and checked against
        // both ends of the array before it is used as an index.
        const long long g = static_cast<long long>(i) + static_cast<long long>(learnPage) * 4;
        if (g >= 0 && static_cast<std::size_t>(g) < skills.size()) {
            const json skill = jsonAsObject(skills[static_cast<std::size_t>(g)]);
            const double level = jsonNumOr(skill, "level", 0);
            out += iconImage(174, y + 3, 26, 26, skill);
            out += fairyLabel(206, y, 130, 32, 11, "#ffffff", jsonStr(skill, "name") + "  Nv " + integer(skill, "level"), "left",
                              true);
            // The id is the skill's position in the fairy's skills array, not its skill id. From
            // level 3 on the button reads as the maximum and goes off.
            out += fairyButton(340, y + 3, 76, 26, level >= 3 ? "máximo" : "subir", "up", std::to_string(g), level < 3, 10.5f);
        } else {
            out += fairyLabel(178, y, 200, 32, 10.5f, "#6b5a3a", "vazio", "left");
        }
    }
    out += fairyLabel(170, 252, 250, 16, 10.5f, "#d9c39a",
                      "Livros de treino: " + std::to_string(bagCount(3583)) + "   (nível 1→2: 1, 2→3: 3)", "left");
    out += fairyLabel(170, 270, 250, 16, 11, "#ffd77a", "Aprendizado de habilidades", "left", true);
    // At most two book templates are drawn: the second row ends at 338, just above the hint at
    // 346. Later ones appear once an earlier template leaves the bag.
    const json books = skillBooks();
    if (!books.is_array() || books.empty())
        out += fairyLabel(170, 288, 250, 28, 10.5f, "#8a7a58", "Sem itens de habilidade do elfo na bolsa.", "left");
    else
        for (std::size_t i = 0; i < std::min<std::size_t>(books.size(), 2); ++i) {
            const json book = jsonAsObject(books[i]);
            const float y = 288.0f + 26.0f * static_cast<float>(i);
            const std::int64_t tpl = jsonInt64(book, "tpl", 0, kJsonLoose);
            out += rowButton(170, y, 170, 24, "lpick", std::to_string(tpl), tpl == pickedBook);
            out += fairyLabel(176, y, 160, 24, 10.5f, "#ffffff", jsonStr(book, "name"), "left", true);
        }
    // Learning takes the picked book, so the button needs both a pick (0 is none) and at least one
    // copy still in the bag.
    out += fairyButton(346, 288, 74, 24, "Aprender", "learn", std::to_string(pickedBook),
                       pickedBook >= 1 && bagCount(pickedBook) > 0, 10.5f);
    // Opens page 1, the skill sequences, by the same act as the tab buttons at the top.
    out += fairyButton(346, 316, 74, 24, "Config.", "tab", "1", true, 10.5f);
    out += wrapLabel(170, 346, 250, 40, 9.5f, "#b8a67c",
                     "Elfo de talento Bom ou acima aprende; cada magia uma vez; o nível sobe com o Livro de treino de herança.");
    return out;
}

// Works on two lists: all skills, whose positions the "up" act needs, and the spells taken from
// them, which alone are offered for the slots. Picking a spell and then a slot are separate clicks
// joined by pickedSkill.
std::string Fairy::sequencePageView(const json& fairy) {
    const json skills = fairy.is_object() && fairy.contains("skills") && fairy["skills"].is_array() ? fairy["skills"] : json::array();
    std::vector<json> spells;
    int talents = 0;
    for (const json& entry : skills) {
        const json skill = jsonAsObject(entry);
        // Kind 1 is a spell; every other kind, or none, is only counted as a talent.
        if (jsonNumOr(skill, "kind", 0) == 1) spells.push_back(skill);
        else ++talents;
    }
    std::string out = fairyLabel(170, 74, 250, 16, 12, "#ffd77a", "Magias (toque para escolher)", "left", true);
    const int s = static_cast<int>(std::min<std::size_t>(spells.size(), 1u << 20));
    const int pages = std::max(1, (s + 2) / 3);
    // Three spells to a page; the clamp also covers switching to a fairy with fewer spells than
    // the last one.
    skillPage = std::clamp(skillPage, 0, pages - 1);
    for (int k = 0; k < 3; ++k) {
        const int at = skillPage * 3 + k;
        if (at >= s) break;
        const json& spell = spells[static_cast<std::size_t>(at)];
        const float y = 92.0f + 30.0f * static_cast<float>(k);
        const std::int64_t id = jsonInt64(spell, "id", 0, kJsonLoose);
        out += rowButton(170, y, 196, 27, "pickskill", std::to_string(id), id == pickedSkill);
        out += iconImage(173, y + 2, 23, 23, spell);
        out += fairyLabel(200, y, 160, 27, 11, "#ffffff",
                          jsonStr(spell, "name") + "  Nv " + integer(spell, "level") + "/" + integer(spell, "maxLevel", 3), "left",
                          true);
        // A place among the spells differs from the place in the full array: with a talent first
        // and two spells after it, the second spell is 1 here but 2 there. The search by id finds
        // the position to send, and it always ends on a match because the spells come from this
        // array.
        std::size_t m = 0;
        while (m < skills.size() && jsonInt64(jsonAsObject(skills[m]), "id", 0, kJsonLoose) != id) ++m;
        // The limit is the skill's own maxLevel, or 3 when the record has none.
        out += fairyButton(370, y, 50, 27, "+Nivel", "up", std::to_string(m),
                           jsonNumOr(spell, "level", 0) < jsonNumOr(spell, "maxLevel", 3), 10);
    }
    out += fairyButton(170, 184, 30, 20, "<", "lpage", "-1", skillPage > 0, 11);
    out += fairyLabel(202, 184, 60, 20, 10.5f, "#d9c39a", std::to_string(skillPage + 1) + "/" + std::to_string(pages), "center");
    out += fairyButton(264, 184, 30, 20, ">", "lpage", "1", skillPage + 1 < pages, 11);
    out += fairyLabel(300, 184, 120, 20, 10.5f, "#b8a67c",
                      "Livros: " + std::to_string(bagCount(3583)) + "   Talentos: " + std::to_string(talents), "right");
    // Three sequences of five positions each, matching skillSlots. The Usar button sends the row
    // number, and -1 from the button further down stands for no sequence.
    for (int r = 0; r < 3; ++r) {
        const float y = 208.0f + 40.0f * static_cast<float>(r);
        out += fairyButton(170, y, 56, 34, r == selectedRow ? "Em uso" : "Usar", "use", std::to_string(r), true, 10);
        for (int p = 0; p < 5; ++p) {
            const float x = 230.0f + 38.0f * static_cast<float>(p);
            const std::int64_t v = skillSlots[r][p];
            // Row and position share one id as r * 10 + p, so row 2, position 4 sends 24. That
            // stays unambiguous as long as a row has at most ten positions.
            out += rowButton(x, y, 34, 34, "slot", std::to_string(r * 10 + p), v != 0);
            // A slot value of 0 is empty and shows its position number, counted from 1.
            if (v == 0) {
                out += fairyLabel(x, y, 34, 34, 10, "#6b5a3a", std::to_string(p + 1), "center");
                continue;
            }
            // A slot keeps only a skill id, which the selected fairy may not have. The drawing
            // falls back in steps: the icon, else the start of the name, else a question mark.
            const std::optional<json> skill = skillById(fairy, v);
            const std::string icon = skill ? iconImage(x + 2, y + 2, 30, 30, *skill) : std::string();
            if (!icon.empty())
                out += icon;
            else
                out += fairyLabel(x, y, 34, 34, 9, "#fff", skill ? utf8PrefixBytes(jsonStr(*skill, "name"), 4) : std::string("?"),
                                  "center");
        }
    }
    out += wrapLabel(170, 330, 250, 28, 10, "#b8a67c",
                     "Posicao 1 vale nas rodadas 1, 6, 11...; vazia = sem magia. Toque numa posicao cheia sem magia escolhida para "
                     "limpar.");
    // Goes off when no sequence is in use, as there is nothing left to switch off.
    out += fairyButton(170, 376, 90, 28, "Sem uso", "use", "-1", selectedRow != -1, 11);
    // The star marks slots changed but not yet saved; the button works either way.
    out += fairyButton(330, 376, 90, 28, configChanged ? "Salvar *" : "Salvar", "save", "", true, 11);
    const json books = skillBooks();
    if (books.is_array() && !books.empty()) {
        out += fairyLabel(170, 358, 120, 16, 10.5f, "#ffd77a", "Aprender:", "left", true);
        for (std::size_t i = 0; i < std::min<std::size_t>(books.size(), 2); ++i) {
            const json book = jsonAsObject(books[i]);
            // Unlike the learning page, these buttons carry the book's template id themselves, so
            // one click learns without a pick in pickedBook.
            out += fairyButton(226 + 100.0f * static_cast<float>(i), 355, 98, 20, utf8PrefixBytes(jsonStr(book, "name"), 16), "learn",
                               std::to_string(jsonInt64(book, "tpl", 0, kJsonLoose)), true, 9);
        }
    }
    return out;
}

// Redraws only on request, and replaces the whole content each time. The flag must be cleared
// before markup runs, since the growth page sets it again to keep its rising text moving.
void Fairy::render() {
    if (!dirty) return;
    dirty = false;
    if (document) setRmlById(document, "dyn", markup());
}

}  // namespace qz
