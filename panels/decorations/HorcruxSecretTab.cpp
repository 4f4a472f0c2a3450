// The decoration panel's mystery-treasure tab: the strip of its four pages,
// the album page (collection progress overall and by category, and the bonus
// the collection gives), and the progress bars and list buttons its pages
// share.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/decorations/Horcrux.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

struct PageButton {
    const char* label;
    float x, w;
};
constexpr PageButton kSecretPages[4] = {
    {"Ilustracao", 47.4f, 64.7f}, {"Criacao", 115.5f, 52.4f}, {"Decomposicao", 171.3f, 83.3f}, {"Troca", 258.1f, 43.9f}};
constexpr float kStripY = 72.5f;
constexpr float kStripH = 17.3f;
constexpr float kBarW = 93.6f;
constexpr float kBarH = 11.3f;
constexpr float kSecretRowStep = 14.9f;
constexpr double kMaxFill = 10.0;

std::string secretImg(const std::string& src, float x, float y, float w, float h, const std::string& extra = "") {
    return styledImgBox(src, x, y, w, h, extra);
}

// A member of the given kind, or an empty one of that kind when it is missing
// or the service sent another kind.
json arrayOf(const json& record, const char* key) {
    const json& m = jsonMember(record, key);
    return m.is_array() ? m : json::array();
}

}  // namespace

json Horcrux::getMystre() const {
    const json& m = jsonMember(data, "mystre");
    return m.is_object() ? m : json::object();
}

std::string Horcrux::buildProgressBar(float x, float y, double owned, double total) {
    // The fill may run past a full bar (the window clips the picture), but an
    // absurd count from the service must not write an endless box.
    double f = total > 0 ? std::round(owned / total * 100.0) / 100.0 : 0.0;
    if (!(f <= kMaxFill)) f = f > 0 ? kMaxFill : 0.0;
    std::string out = secretImg("web/hx-t3a-bar.png", x, y, kBarW, kBarH);
    if (f > 0) {
        out += "<div class=\"clip\" style=\"" + boxStyle(x, y, kBarW * static_cast<float>(f), kBarH, 1.0f) + "\">" +
               secretImg("web/hx-t3a-barfill.png", 0, 0, kBarW, kBarH) + "</div>";
    }
    out += textDiv(x + 1, y + 1, kBarW - 2, kBarH, 7.794f, "#ffe28a", fmtNumber(owned) + "/" + fmtNumber(total), "center",
                   true, 1.0f, false, "");
    return out;
}

std::string Horcrux::buildCategoryButton(float x, float y, float w, float h, bool active, const std::string& label,
                                         const std::string& act, const std::string& id, bool dim) {
    std::string out = secretImg(std::string("web/hx-t3a-mcat-") + (active ? "active" : "normal") + ".png", x, y, w, h,
                          dim ? " opacity: 0.6;" : "");
    const char* colour = dim ? "#ff8a7a" : active ? "#fff6d8" : "#dcfbff";
    out += textDiv(x, y, w, h, 8.66f, colour, ellipsizeText(label, w - 6, 8.66f), "center", true, 1.0f, false, "");
    if (!act.empty()) out += hitButton(x, y, w, h, act, id, 1.0f);
    return out;
}

std::string Horcrux::buildSecretTab() {
    const json mystre = getMystre();
    std::string out;
    for (int i = 0; i < 4; ++i) {
        const PageButton& b = kSecretPages[i];
        out += secretImg(std::string("web/hx-t3a-msub") + std::to_string(i) + "-" + (i == mysteryPage ? "active" : "normal") +
                       ".png",
                   b.x, kStripY, b.w, kStripH);
        out += textDiv(b.x, kStripY, b.w, kStripH, 8.66f, "#ffe9a6", b.label, "center", true, 1.0f, false, "");
        // The page shown with nothing marked has nothing to change.
        out += markedInertIf(i == mysteryPage && mysteryMarked.empty(),
                             hitButton(b.x, kStripY, b.w, kStripH, "mtab", std::to_string(i), 1.0f));
    }
    switch (mysteryPage) {
        case 0: out += mysteryAlbumPage(mystre); break;
        case 1: out += mysteryCreationPage(mystre); break;
        case 2: out += mysteryDecompositionPage(mystre); break;
        default: out += mysteryExchangePage(mystre); break;
    }
    return out;
}

std::string Horcrux::mysteryAlbumPage(const json& mystre) {
    const json album = jsonObjectAt(mystre, "album");
    const json categories = arrayOf(album, "categories");
    std::string out = buildCategoryButton(55.3f, 116.3f, 114.2f, 19.1f, mysteryCategory == 0, "Progresso", "mcat", "0", false);
    float y = 116.3f;
    for (const json& c : categories) {
        y += 21.7f;
        const int kind = jsonIntField(c, "kind", 0);
        out += buildCategoryButton(55.3f, y, 114.2f, 19.1f, kind == mysteryCategory, jsonStr(c, "name"), "mcat",
                                   std::to_string(kind), false);
    }
    // One step smaller than the other labels: at their size the words run
    // a few dp past their box, into the bar.
    out += textDiv(191.4f, 116.3f, 62, 12.3f, 7.794f, "#dcfbff", "Progresso total", "left", false, 1.0f, false, "");
    out += buildProgressBar(254.8f, 117.3f, jsonNumOr(album, "owned", 0), jsonNumOr(album, "total", 720));
    for (std::size_t k = 0; k < categories.size(); ++k) {
        const json& c = categories[k];
        const float cx = 191.4f + 166.7f * static_cast<float>(k % 2);
        const float cy = 133.8f + kSecretRowStep * static_cast<float>(k / 2);
        const std::string name = jsonStr(c, "name");
        const float w = std::min(4.6f * static_cast<float>(name.size()) + 4.0f, 66.0f);
        out += textDiv(cx, cy, w, 12.3f, 8.66f, "#dcfbff", ellipsizeText(name, w, 8.66f), "left", false, 1.0f, false, "");
        out += buildProgressBar(cx + w, cy + 0.5f, jsonNumOr(c, "owned", 0), jsonNumOr(c, "total", 0));
    }
    const std::size_t n = categories.size();
    const float y0 = n == 0 ? 140.7f : 140.7f + kSecretRowStep * static_cast<float>((n + 1) / 2) - 2.6f;
    out += "<div style=\"" + boxStyle(191.4f, y0, 326.6f, 44.8f, 1.0f) +
           " border-width: 0.9dp; border-color: #5cebeb66; border-radius: 5dp; background-color: #0210188c;\"></div>";
    out += textDiv(197.6f, y0 + 6.2f, 314.3f, 13.3f, 8.227f, "#90f2ed", "Bonus de propriedade", "center", true, 1.0f,
                   false, "");
    std::string bonus = stripMarkup(jsonStr(mystre, "bonusText"));
    if (bonus.empty()) bonus = "Nenhum ainda.";
    out += textDiv(197.6f, y0 + 23.8f, 314.3f, 18, 8.66f, "#dcfbff", bonus, "left", false, 1.0f, true, "");
    return out;
}

}  // namespace qz
