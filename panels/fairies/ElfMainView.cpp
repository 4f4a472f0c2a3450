// The fairy list panel's main area: the shown fairy's portrait and name,
// the list five to a page with its pager and count, the fairy's level,
// talent, satiety, attributes, guard effect and experience, and the
// buttons that open the side pages.
#include <algorithm>
#include <cmath>

#include "app/render/Sprite.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/fairies/ElfPanel.h"
#include "panels/fairies/FairyRecords.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Scale applied to most sheet art on both axes, after elfSheetImage has divided the image size by
// three.
constexpr float kSheet = 0.73989f;
// The list rows use their own horizontal scale: 1452 / 3 * 0.7589583 is about 367.3, and without
// the margin of 2 on each side that leaves the 364.3 width of a row's click area.
constexpr float kRowAcross = 0.7589583f;
// Taken off both sides of a value box, so a box 29.6 wide leaves about 19.2 for its text.
constexpr float kValueInset = 5.179229f;
// The smallest text a player reads on this panel.
constexpr float kValueFont = 11.0f;

std::string clip(float x, float y, float w, float h, const std::string& content) {
    return "<div class=\"clip\" style=\"" + plainBoxStyle(x, y, w, h) + "\">" + content + "</div>";
}

// Draws a value in a box that starts 4 above the given y, the same shift mainView gives the field
// captions, so that both stand on one line. Text too long for the inner width is shortened.
std::string valueLabel(float x, float y, float w, const std::string& text, const char* colour) {
    const float inner = w - 2 * kValueInset;
    return elfLabel(x + kValueInset, y - 4, inner, 14.8f, kValueFont, colour, ellipsizeText(text, inner, kValueFont),
                    "left", true, "");
}

// The caption of a button whose art carries no text.
std::string caption(float x, float y, float w, float h, const char* text, bool live) {
    // Bold only where the word still fits the button's plate.
    const bool bold = ellipsizeText(text, w * 0.96f / 1.08f, kValueFont) == text;
    // The label receives the whole text; the shortened copy above serves only to test whether the
    // bold word fits.
    return elfLabel(x, y, w, h, kValueFont, live ? "#fff4d8" : "#8f98a8", text, "center", bold, "");
}

}  // namespace

// The file name goes into the style unescaped, so it must be a plain art name; the callers here
// build it from literals. The decorator is appended straight after plainBoxStyle, whose last
// declaration therefore has to be closed.
std::string elfImage(const std::string& file, float x, float y, float w, float h) {
    return "<div class=\"pc\" style=\"" + plainBoxStyle(x, y, w, h) + " decorator: image(web/" + file + " fill);\"></div>";
}

// Places art drawn at three times layout size with a margin around it: x and y mark where the art
// inside the margin begins. For the sequences button, 540 / 3 * 0.73989 gives 133.2; less a margin
// of 0.74 on each side, the visible part is 131.7 wide and starts at 8.4.
std::string elfSheetImage(const std::string& file, float x, float y, float w, float h, float pad, float sx, float sy) {
    return elfImage(file, x - pad * sx, y - pad * sy, w / 3.0f * sx, h / 3.0f * sy);
}

// A line height equal to the box height centres a single line vertically. The text is escaped
// here, so callers pass it plain. The extra style comes last and can override what stands before
// it.
std::string elfLabel(float x, float y, float w, float h, float fontSize, const char* colour, const std::string& text,
                     const char* align, bool bold, const char* extra) {
    return "<div class=\"tx sh\" style=\"" + plainBoxStyle(x, y, w, h) + "line-height:" + fmtFloat2(h) +
           "dp; font-size:" + fmtFloat2(fontSize) + "dp; color:" + colour + "; text-align:" + align +
           "; font-weight:" + (bold ? "bold" : "normal") + ";" + extra + "\">" + escRml(text) + "</div>";
}

// No code gives no path, which fairyPortrait takes to mean that there is no portrait to wait for.
std::string npcIdlePath(const std::string& code) {
    return code.empty() ? std::string() : "/npc-motions/" + code + "/idle/0/0.png?v=npc-hd-v30";
}

// The field may be text or a number, and both become the text used in the image path; a missing
// field or another type gives an empty string.
std::string fairyRc(const json& record) {
    auto it = record.is_object() ? record.find("rc") : record.end();
    if (it == record.end()) return "";
    if (it->is_string()) return jsonAsString(*it);
    if (it->is_number()) return std::to_string(jsonAsInt64(*it));
    return "";
}

// Returns an empty string while the image is not usable and sets imagesPending, which makes
// render() draw again later. An empty code returns before that, so it causes no retries.
std::string ElfPanel::fairyPortrait(const std::string& code, float bw, float bh, float fill, float cap) {
    const std::string path = npcIdlePath(code);
    if (path.empty()) return "";
    const Sprite* sprite = game ? game->fetchImage(path, false) : nullptr;
    if (!sprite || !sprite->page || sprite->width <= 0 || sprite->height <= 0) {
        imagesPending = true;
        return "";
    }
    const float w = static_cast<float>(sprite->width), h = static_cast<float>(sprite->height);
    // The tightest of three limits wins: width, height and the cap on enlargement. A drawing of
    // 100 by 200 in the 129.7 by 150.4 frame at 0.86 allows 1.115 across and 0.647 down, so it is
    // scaled by 0.647.
    const float s = std::min({bw * fill / w, bh * fill / h, cap});
    // The scale is measured on the trimmed drawing, but the img element shows the whole source
    // image, so the trim offset is taken off as well. With width 100, trimX 20 and scale 0.647 in
    // a frame 129.7 wide, left is 64.85 - 70 * 0.647, about 19.6. Vertically the drawing's centre
    // lands at 48 percent of the frame, a little above the middle.
    const float left = bw * 0.5f - (w * 0.5f + static_cast<float>(sprite->trimX)) * s;
    const float top = bh * 0.48f - (static_cast<float>(sprite->trimY) + h * 0.5f) * s;
    return "<img class=\"fit\" src=\"" + escRml(path) + "\" style=\"" +
           plainBoxStyle(left, top, static_cast<float>(sprite->sourceWidth) * s,
                         static_cast<float>(sprite->sourceHeight) * s) +
           "\"/>";
}

// Builds the whole main area as one string and replaces it in one go. currentFairy() may move the
// selection and listPage, so it has to be called before listPage is clamped and used.
void ElfPanel::mainView() {
    const std::vector<json> ordered = sortedFairies();
    const json cur = currentFairy();
    const int count = static_cast<int>(ordered.size());
    // Rounds up: 11 fairies give 15 / 5 = 3 pages and 5 give 1. An empty list gives 0, which is
    // why the shown page count and the last page have their own lower bounds.
    const int pages = (count + 4) / 5;
    const int shownPages = std::max(1, pages), lastPage = std::max(0, pages - 1);
    // The "page" click adds to listPage without checking bounds, and the list may have shrunk
    // since the last drawing; both are brought back into range here.
    listPage = std::clamp(listPage, 0, lastPage);
    // An empty list makes currentFairy() return an empty object, whose id reads as 0.
    const bool hasFairy = jsonNumOr(cur, "id", 0) > 0;
    const bool guarding = jsonIntField(cur, "state", 0) == 1;
    const int q = qualityIndex(jsonNumOr(cur, "quality", 0));
    if (document) setClassById(document, "bg", "rest", hasFairy && !guarding);

    std::string out = clip(9.4f, 28.4f, 129.7f, 150.4f,
                           hasFairy ? fairyPortrait(fairyRc(cur), 129.7f, 150.4f, 0.86f, 2.367648f) : "");
    if (!hasFairy) {
        out += elfLabel(8.4f, 27.4f, 131.7f, 152.4f, kValueFont, "#9fd6ef", "Atualmente nenhum elfo", "center", true,
                        " white-space: normal;");
    } else {
        out += elfLabel(13.8f, 161.4f, 120.8f, 14.5f, kValueFont, qualityColour(q), jsonStrOr(cur, "name", ""), "center",
                        true, "");
        if (guarding) out += elfSheetImage("elf-badge.png", 13.8f, 32.8f, 182, 57, 2, kSheet, kSheet);
    }
    // A disabled button is only its "off" art and a dimmed caption. No hit area is added for it,
    // so it cannot be clicked.
    out += elfSheetImage(hasFairy ? "elf-b-cfg.png" : "elf-b-cfg-off.png", 8.4f, 184.3f, 540, 90, 1, kSheet, kSheet);
    out += caption(8.4f, 184.3f, 131.7f, 20.7f, "Sequências", hasFairy);
    if (hasFairy) out += hitButton(8.4f, 184.3f, 131.7f, 20.7f, "sub", "config", 1.0f);

    out += elfSheetImage("elf-pill.png", 501.2f, 27.4f, 73, 51, 1, kSheet, kSheet);
    out += elfLabel(501.2f, 26.4f, 17.1f, 13.6f, kValueFont, "#ffe28a", std::to_string(count), "center", true, "");

    static constexpr float kRowTop[5] = {47.4f, 74.0f, 100.7f, 127.3f, 153.9f};
    if (count == 0) {
        out += elfLabel(151.5f, 96, 364.3f, 14, kValueFont, "#9fd6ef", "Atualmente nenhum elfo", "center", true, "");
    } else {
        for (int k = 0; k < 5; ++k) {
            const float t = kRowTop[k];
            // With listPage 2, the second row shows index 11.
            const int i = k + listPage * 5;
            // A partly filled last page is completed with empty row art, which gets neither a
            // label nor a click area.
            if (i >= count) {
                out += elfSheetImage("elf-it-empty.png", 151.5f, t, 1452, 111, 2, kRowAcross, kSheet);
                continue;
            }
            const json& f = ordered[static_cast<std::size_t>(i)];
            // Read in the same loose way as idOf() in ElfPanel.cpp, so that the comparison with
            // selectedId agrees for the same record.
            const auto fid = jsonInt64(f, "id", 0, kJsonLoose);
            out += elfSheetImage(fid == selectedId ? "elf-it-on.png" : "elf-it-off.png", 151.5f, t, 1452, 111, 2,
                                 kRowAcross, kSheet);
            out += clip(155.4f, t + 2.9f, 18.5f, 18.5f, fairyPortrait(fairyRc(f), 18.5f, 18.5f, 0.92f, 2.367648f));
            std::string name = jsonStrOr(f, "name", "");
            // A nameless fairy is shown by its tid, so the row never goes without a label.
            if (name.empty()) name = "Elfo " + numText(jsonNumOr(f, "tid", 0));
            out += elfLabel(179.8f, t + 5.3f, 297.5f, 13.8f, kValueFont, qualityColour(qualityIndex(jsonNumOr(f, "quality", 0))),
                            ellipsizeText(name, 297.5f, kValueFont), "left", true, "");
            out += "<div class=\"tx sh\" style=\"" + plainBoxStyle(400, t + 5.8f, 97.8f, 12.8f) +
                   "line-height:12.8dp; font-size:11dp; color:#cfe8f3e6; text-align:right;\">Nv " +
                   numText(jsonNumOr(f, "level", 1)) + "</div>";
            out += elfSheetImage(jsonIntField(f, "state", 0) == 1 ? "elf-dot-guard.png" : "elf-dot-rest.png",
                                 503, t + 8.9f, 45, 45, 3, kSheet, kSheet);
            // The click area covers the whole row and carries the fairy's id, which the "pick"
            // action turns into selectedId.
            out += hitButton(151.5f, t, 364.3f, 24.4f, "pick", std::to_string(fid), 1.0f);
        }
    }
    out += elfSheetImage(listPage > 0 ? "elf-b-prev.png" : "elf-b-prev-off.png", 281.8f, 187.2f, 108, 78, 1, kSheet, kSheet);
    out += elfSheetImage(listPage < lastPage ? "elf-b-next.png" : "elf-b-next-off.png", 360.3f, 187.2f, 108, 78, 1, kSheet,
                         kSheet);
    // The arrows send a relative step of -1 or 1, and only where there is a page to go to.
    if (listPage > 0) out += hitButton(281.8f, 187.2f, 25.2f, 17.8f, "page", "-1", 1.0f);
    if (listPage < lastPage) out += hitButton(360.3f, 187.2f, 25.2f, 17.8f, "page", "1", 1.0f);
    out += elfLabel(305, 187.2f, 57, 17.8f, kValueFont, "#ffe89c",
                    std::to_string(listPage + 1) + " / " + std::to_string(shownPages), "center", true, "");

    // Field captions, left of their values.
    const struct {
        const char* text;
        float x, y;
    } fields[] = {{"Nível", 8, 221.8f},       {"Talento", 8, 240.3f},  {"Saciedade", 259, 240.3f},
                  {"Força", 8, 263.5f},       {"Físico", 259, 263.5f}, {"Agilidade", 8, 282.0f},
                  {"Intelecto", 259, 282.0f}, {"Espírito", 8, 300.4f}, {"Guarda", 8, 318.9f},
                  {"Exp.", 8, 341.4f}};
    for (const auto& f : fields) out += elfLabel(f.x, f.y - 4, 57, 14.8f, kValueFont, "#9fd6ef", f.text, "right", false, "");
    // The box is 2 narrower while the fairy guards because the button to its right then starts 2
    // further left, at 402.5 instead of 404.5; the gap stays 4.5.
    out += valueLabel(65.6f, 221.8f, guarding ? 332.4f : 334.4f, hasFairy ? numText(jsonNumOr(cur, "level", 1)) : "-",
                      "#ffffff");
    out += valueLabel(65.6f, 240.3f, 196.2f, hasFairy ? jsonStrOr(cur, "qualityName", "-") : "-", qualityColour(q));
    out += valueLabel(316.6f, 240.3f, 196.2f, numText(jsonNumOr(cur, "satDisplay", 0)), "#ffffff");
    // Each key names two fields: the attribute itself and, with "G" appended, the smaller number
    // drawn beside it.
    const struct {
        const char* key;
        float x, y;
    } attributes[] = {{"ste", 65.6f, 263.5f}, {"sta", 318.8f, 263.5f}, {"agi", 65.6f, 282.0f},
                      {"inte", 318.8f, 282.0f}, {"ener", 65.6f, 300.4f}};
    for (const auto& a : attributes) {
        out += valueLabel(a.x, a.y, 29.6f, numText(jsonNumOr(cur, a.key, 0)), "#ffffff");
        // Rounds to one decimal: 3.456 becomes 34.56, then 35, then 3.5.
        const std::string c = numText(std::round(jsonNumOr(cur, (std::string(a.key) + "G").c_str(), 0) * 10) / 10);
        out += elfLabel(a.x + 34, a.y - 4, 60, 14.8f, kValueFont, "#cfe2e4", c, "left", true, "");
        // The green bonus has to follow a text of varying length, so its width is estimated at
        // 0.62 of the font size per character. "12.5" takes 4 * 11 * 0.62 = 27.3, and the bonus
        // starts 1.5 after that.
        const float l = static_cast<float>(ellipsizeText(c, 80, kValueFont).size());
        out += elfLabel(a.x + 34 + l * kValueFont * 0.62f + 1.5f, a.y - 4, 80, 14.8f, kValueFont, "#42e24a",
                        "+" + numText(jsonNumOr(cur, "growBonus", 0)), "left", true, "");
    }
    out += valueLabel(65.6f, 318.9f, 368.3f,
                      numText(jsonNumOr(cur, "colorEffect", 0)) + "% × " +
                          numText(std::floor(jsonNumOr(cur, "saturation", 0))) + "%",
                      "#ffffff");

    // The button shows what a click would do: a guarding fairy gets the rest art, a resting one
    // the guard art. With no fairy the disabled rest art is used. The caption below tests the same
    // condition and has to be changed with it.
    if (guarding || !hasFairy)
        out += elfImage(hasFairy ? "elf-b-rest.png" : "elf-b-rest-off.png", 401.7601f, 217.06012f, 48.33948f, 16.27758f);
    else
        out += elfSheetImage("elf-b-guard.png", 404.5f, 217.8f, 188, 66, 1, kSheet, kSheet);
    out += elfImage(hasFairy ? "elf-b-feed.png" : "elf-b-feed-off.png", 453.4601f, 217.06012f, 59.684456f, 16.27758f);
    out += elfImage(hasFairy ? "elf-b-detail.png" : "elf-b-detail-off.png", 437.5601f, 314.1601f, 75.46878f, 16.27758f);
    out += caption(401.76f, 217.06f, 48.34f, 16.28f, guarding || !hasFairy ? "Repouso" : "Guardar", hasFairy);
    out += caption(453.46f, 217.06f, 59.68f, 16.28f, "Alimentar", hasFairy);
    out += caption(437.56f, 314.16f, 75.47f, 16.28f, "Detalhes", hasFairy);
    if (hasFairy) {
        // Carries no target state; action() reads the fairy's state when the click arrives and
        // sends the opposite.
        out += guarding ? hitButton(402.5f, 217.8f, 47.3f, 14.8f, "state", "", 1.0f)
                        : hitButton(404.5f, 217.8f, 45.3f, 14.8f, "state", "", 1.0f);
        out += hitButton(454.2f, 217.8f, 58.7f, 14.8f, "sub", "feed", 1.0f);
        out += hitButton(438.3f, 314.9f, 74.5f, 14.8f, "sub", "detail", 1.0f);
        // Percent of the bar to fill. From the top level on it stays at 100; below that, 30 of 120
        // gives 25 and a bar 111.8 wide. Treating the span as at least 1 avoids a division by
        // zero.
        const double level = jsonNumOr(cur, "level", 0), levelMax = jsonNumOr(cur, "levelMax", 20);
        double fill = 100;
        if (level < levelMax)
            fill = std::clamp(std::round(jsonNumOr(cur, "expWithin", 0) * 100 /
                                         std::max(jsonNumOr(cur, "expSpan", 1), 1.0)),
                              0.0, 100.0);
        // The image keeps its full width inside a narrower clip, so the art is cut off rather than
        // squeezed. At 0 percent nothing is added.
        if (fill > 0)
            out += clip(65.6f, 338.1f, 447.2f * static_cast<float>(fill) / 100.0f, 11.8f,
                        elfImage("elf-exp-fill.png", 0, 0, 447.2f, 11.8f));
    }
    // At the top level the bar is full but the text is a dash, as there is no next level to count
    // towards.
    const bool atTop = jsonNumOr(cur, "level", 0) >= jsonNumOr(cur, "levelMax", 20);
    out += elfLabel(65.6f, 337.1f, 447.2f, 13.8f, kValueFont, "#ffe28a",
                    !hasFairy || atTop ? std::string("-")
                                       : numText(jsonNumOr(cur, "expWithin", 0)) + "/" +
                                             numText(jsonNumOr(cur, "expSpan", 0)),
                    "center", true, "");
    // The key does double duty: it picks the art file and is the side page name that openSub()
    // receives.
    const struct {
        const char* key;
        float x;
        const char* label;
    } bottom[] = {{"grow", 8.4f, "Crescimento"}, {"skills", 180.8f, "Habilidades"}, {"skin", 353.2f, "Estilos"}};
    for (const auto& b : bottom) {
        out += elfImage(std::string("elf-b-") + b.key + (hasFairy ? ".png" : "-off.png"), b.x - 0.7544178f, 362.0601f,
                        167.98369f, 25.15626f);
        out += caption(b.x, 362.8f, 166.5f, 23.7f, b.label, hasFairy);
        if (hasFairy) out += hitButton(b.x, 362.8f, 166.5f, 23.7f, "sub", b.key, 1.0f);
    }
    // Everything above is built even without a document, so the selection and listPage are settled
    // either way; only the markup is dropped.
    if (document) setRmlById(document, "dyn", out);
}

}  // namespace qz
