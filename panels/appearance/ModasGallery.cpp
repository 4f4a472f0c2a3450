// The wardrobe's gallery tab: the selected fashion turning in its preview,
// the whole wardrobe's bonuses, the collection bar with its milestones, and
// the paged lists of fashions and flying outfits with the buttons that act
// on each list's selected entry.
#include "panels/appearance/Modas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The panel writes nothing below 11 dp (its scale keeps 11 dp readable).
constexpr float kModasText = 11.0f;

// Ties a property number of the document to its two texts: the long one opens a line of the
// wardrobe's totals, the short one follows a value in the next milestone's reward.
struct Prop {
    int prop;
    const char* line;
    const char* shortName;
};
// The order here is the order of the lines in the totals. galleryView walks the table with a fixed
// count of 4, so a new row needs that loop changed as well.
constexpr Prop kProps[4] = {{1, "HP + ", "HP"}, {4, "Ataque Fisico + ", "Atq"}, {5, "Ataque Mágico + ", "Atq.M"},
                            {11, "Velocidade + ", "Vel"}};

const char* shortNameOf(int prop) {
    for (const Prop& p : kProps)
        if (p.prop == prop) return p.shortName;
    // A property outside the table gets no name, and the milestone text then shows its value
    // alone.
    return "";
}

int propOf(const json& bonus) {
    const double p = jsonNumOr(bonus, "prop", 0.0);
    // The range is checked before the cast because converting a double that does not fit an int is
    // undefined. 11.0 becomes 11, while 1e12 and NaN become 0, which matches no row of kProps.
    return std::isfinite(p) && std::fabs(p) < 1e9 ? static_cast<int>(p) : 0;
}

// The motion resource of a dress as its preview path uses it: the text
// without trailing ".0"s; empty when it is missing or could leave its folder.
std::string motionCodeOf(const json& dress) {
    // Repeated endings go too: "1024.0.0" and "1024.0" both become "1024". The length test in the
    // loop keeps at least one character in front of a removed ending.
    std::string code = jsonStr(dress, "resCode");
    while (code.size() >= 3 && code.compare(code.size() - 2, 2, ".0") == 0) code.resize(code.size() - 2);
    // Slashes, quotes and percent signs fail this test, so the code stays a single path segment.
    // The unsigned char parameter matters: std::isalnum is undefined for negative values.
    const bool safe = std::all_of(code.begin(), code.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
    // Single dots may stay, as in "12.5", but two in a row reject the whole code. An empty code
    // passes the character test and comes back empty anyway.
    return safe && code.find("..") == std::string::npos ? code : std::string();
}

std::string galleryLabel(float x, float y, float w, float h, const char* colour, const std::string& text, const char* align,
                  bool bold) {
    return textDiv(x, y, w, h, kModasText, colour, text, align, bold, 1.0f, false, "");
}

// The selection of a list stays while it is listed; else the last worn
// entry, else the first entry of the page shown, else none.
std::int64_t modasSelectionFor(const std::vector<json>& list, std::int64_t current, int page) {
    // Id 0 means nothing was picked yet, so the search for it is skipped.
    if (current != 0)
        for (const json& e : list)
            if (dressIdOf(e) == current) return current;
    // Walks from the back, so when several entries are marked active the last of the list wins.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (jsonTruthy(*it, "active")) return dressIdOf(*it);
    // Must come before the clamp: for an empty list the upper bound would be -1, below the lower
    // one.
    if (list.empty()) return 0;
    // The page may still be out of range here, because galleryView asks once before it limits
    // listPage. Page 3 of a list of 10 gives 12, which is cut to index 9. The wide type keeps the
    // product from overflowing.
    const long long index = std::clamp<long long>(static_cast<long long>(page) * 4, 0,
                                                  static_cast<long long>(list.size()) - 1);
    return dressIdOf(list[static_cast<std::size_t>(index)]);
}

}  // namespace

// Drawing also settles state: picked and listPage are corrected here against the current lists, so
// a list that shrank cannot leave a stale page or selection behind.
std::string Modas::galleryView() {
    std::string out;
    // Preview of the selected fashion.
    picked[0] = modasSelectionFor(dressList(0), picked[0], listPage[0]);
    // The preview is drawn before the lists, so the selection of list 0 had to be settled just
    // above. With nothing selected findDress returns an empty object, the code is empty and the
    // prompt is shown instead of a picture.
    const std::string motion = motionCodeOf(findDress(picked[0]));
    if (motion.empty() || motion == "0")
        out += galleryLabel(18.9f, 170, 197.1f, 14, "#e7f1ef", "Selecione uma moda", "center", false);
    else
        out += imgBox("/npc-motions/" + motion + "/idle/" + std::to_string(((turn % 8) + 8) % 8) + "/0.png", 20.9f,
                      87.7f, 193, 193);
    // The buttons send a step of -1 or 1. turn may run below zero or past 7, since the preview
    // path folds it into 0 to 7: -1 gives (-1 + 8) % 8 = 7.
    out += hitButton(26.9f, 258.8f, 21.9f, 21.9f, "turn", "-1", 1.0f);
    out += hitButton(186.2f, 258.8f, 21.9f, 21.9f, "turn", "1", 1.0f);

    // The whole wardrobe's bonuses.
    std::map<int, double> bonus;
    for (const json& element : jsonArrayOrEmpty(jsonMemberOr(data, "bonus", json::array()))) {
        const json b = jsonAsObject(element);
        // A property listed twice keeps its last value; nothing is added up. Unreadable properties
        // gather under key 0, which no line reads.
        bonus[propOf(b)] = jsonNumOr(b, "value", 0.0);
    }
    // Each property of the table gets its line, with 0 when the document has no bonus for it.
    for (int i = 0; i < 4; ++i) {
        const auto it = bonus.find(kProps[i].prop);
        out += galleryLabel(26.9f, 314.6f + static_cast<float>(i) * 18.4f, 185, 18.4f, "#9ff3c9",
                     kProps[i].line + fmtNumber(it == bonus.end() ? 0.0 : it->second), "left", true);
    }

    // The collection and its milestones.
    const double count = jsonNumOr(data, "collectionCount", 0.0);
    // At least 1, because the bar and the ticks divide by it.
    const double total = std::max(1.0, jsonNumOr(data, "collectionTotal", 1.0));
    out += richTextDiv(228.9f, 66.8f, 130, 14, kModasText, "#cdb98a",
                       "Coleção <b>" + fmtNumber(count) + "/" + fmtNumber(total) + "</b>", "left");
    std::vector<json> milestones;
    for (const json& element : jsonArrayOrEmpty(jsonMemberOr(data, "milestones", json::array())))
        milestones.push_back(jsonAsObject(element));
    // Stays as it is when the loop below finds no open milestone, which includes an empty list.
    std::string next = "<b>Todos os marcos alcançados!</b>";
    for (const json& m : milestones) {
        // Takes the first milestone not reached in the document's order; nothing is sorted here.
        if (jsonTruthy(m, "reached")) continue;
        next = "Próximo marco: <b>" + fmtNumber(jsonNumOr(m, "count", 0.0)) + "</b> modas ->";
        for (const json& element : jsonArrayOrEmpty(jsonMemberOr(m, "bonus", json::array()))) {
            const json b = jsonAsObject(element);
            // Adds one piece for each bonus, so 50 of property 1 reads " +50 HP".
            next += " +" + fmtNumber(jsonNumOr(b, "value", 0.0)) + " " + shortNameOf(propOf(b));
        }
        break;
    }
    out += richTextDiv(365.7f, 66.8f, 309, 14, kModasText, "#cdb98a", next, "right");
    // The bar is 445.7 dp long when full: 30 of 120 fills a quarter, about 111.4 dp. A count above
    // the total stops at the full length, and a count of 0 draws no bar.
    if (count > 0.0)
        out += "<div class=\"fill\" style=\"" +
               boxStyle(228.9f, 83.8f, static_cast<float>(std::min(count / total, 1.0)) * 445.7f, 8, 1.0f) +
               "\"></div>";
    for (const json& m : milestones) {
        const double at = jsonNumOr(m, "count", 0.0);
        // Uses the same start and length as the bar, so a tick sits where the fill will reach it:
        // 50 of 200 lies at 228.9 + 111.4 = 340.3. A milestone beyond the total stays at the right
        // end.
        const float pos = static_cast<float>(std::clamp(at / total, 0.0, 1.0)) * 445.7f + 228.9f;
        out += styledImgBox(std::string("web/qzg-tick") + (jsonTruthy(m, "reached") ? "-on" : "") + ".png", pos - 1,
                            80.8f, 4, 13.9f, "");
        out += galleryLabel(pos - 15, 94.2f, 30, 12, "#cdb98a", fmtNumber(at), "center", false);
    }

    // The two lists.
    for (int c = 0; c < 2; ++c) {
        // The second list repeats the layout of the first 144.2 dp lower; the vertical positions
        // below are built on this offset.
        const float dy = c == 0 ? 0.0f : 144.2f;
        const std::vector<json> list = dressList(c);
        const long long n = static_cast<long long>(list.size());
        const long long owned = std::count_if(list.begin(), list.end(),
                                              [](const json& e) { return jsonTruthy(e, "owned"); });
        // Rounds up to pages of four: 4 entries make one page, 5 make two, and an empty list still
        // counts as one so that the clamp below has a valid range.
        const int pageCount = static_cast<int>(std::max(1LL, (n + 3) / 4));
        // Comes before the selection and the rows, since both work from the page number.
        listPage[c] = std::clamp(listPage[c], 0, pageCount - 1);
        // For list 0 this repeats the choice made for the preview and keeps it, because that id is
        // listed. An entry picked on another page stays selected while the pages turn.
        picked[c] = modasSelectionFor(list, picked[c], listPage[c]);
        out += galleryLabel(228.9f, dy + 110.6f, 445.7f, 16, "#ecd774",
                     std::string(c == 0 ? "Modas" : "Aeronaves") + " (" + std::to_string(owned) + "/" +
                         std::to_string(n) + ")",
                     "center", true);
        for (int j = 0; j < 4; ++j) {
            // Slot j of the page as an index into the whole list: slot 1 of page 2 is entry 9. The
            // last page may end early.
            const long long k = j + static_cast<long long>(listPage[c]) * 4;
            if (k >= n) break;
            const json& e = list[static_cast<std::size_t>(k)];
            const std::int64_t id = dressIdOf(e);
            // Two columns, filled row by row: slot 3 goes to the right column of the second row.
            const float x = j % 2 == 0 ? 228.9f : 454.3f;
            const float y = dy + 128.6f + static_cast<float>(j / 2) * 38.3f;
            out += framedImage(id == picked[c] ? "qzg-item-sel" : "qzg-item", x, y, 220.3f, 35.8f);
            out += framedImage("qzg-slot", x + 5, y + 3, 29.8f, 29.8f);
            if (const std::string icon = entryIconPath(e); !icon.empty())
                out += withTip(styledImgBox(icon, x + 6, y + 4, 27.8f, 27.8f, ""), entryTipJson(e, 1));
            out += galleryLabel(x + 40.8f, y + 3, 174.6f, 14, "#dcf3fb", ellipsizeText(jsonStr(e, "name"), 174.6f, kModasText),
                         "left", true);
            const bool isOwned = jsonTruthy(e, "owned");
            // Being worn counts in this label only for an owned entry; an entry that is active but
            // not owned reads as not activated.
            const bool worn = isOwned && jsonTruthy(e, "active");
            out += galleryLabel(x + 40.8f, y + 18.5f, 174.6f, 14, isOwned ? "#00ff00" : "#999999",
                         worn ? "Vestida" : isOwned ? "Ativado" : "Não Ativado", "left", false);
            // The list and the dress travel together, as in "1:205" for dress 205 of the flying
            // list. The page buttons use the same form with a step, as in "0:-1".
            out += hitButton(x, y, 220.3f, 35.8f, "pick", std::to_string(c) + ":" + std::to_string(id), 1.0f);
        }

        // Pages.
        const float py = dy + 221.0f;
        const std::string pageText = std::to_string(listPage[c] + 1) + "/" + std::to_string(pageCount);
        // The width is estimated at 6.8 dp a character, so the next button moves along with the
        // text: "10/12" takes 34 dp and puts the button at 290.8.
        const float textW = static_cast<float>(pageText.size()) * 6.8f;
        const float nextX = 252.8f + textW + 4.0f;
        const bool hasPrev = listPage[c] >= 1, hasNext = listPage[c] < pageCount - 1;
        out += framedImage(hasPrev ? "qzg-chip" : "qzg-chip-off", 228.9f, py, 19.9f, 19.9f);
        out += galleryLabel(228.9f, py, 19.9f, 19.9f, "#ffe48a", "<", "center", false);
        out += galleryLabel(252.8f, py + 3.4f, textW, 13, "#ffe28a", pageText, "left", true);
        out += framedImage(hasNext ? "qzg-chip" : "qzg-chip-off", nextX, py, 19.9f, 19.9f);
        out += galleryLabel(nextX, py, 19.9f, 19.9f, "#ffe48a", ">", "center", false);
        // At either end the chip is still drawn, in its off look, but has no click area, so no
        // step past the list can be sent.
        if (hasPrev) out += hitButton(228.9f, py, 19.9f, 19.9f, "page", std::to_string(c) + ":-1", 1.0f);
        if (hasNext) out += hitButton(nextX, py, 19.9f, 19.9f, "page", std::to_string(c) + ":1", 1.0f);

        // The selected entry's buttons.
        const float by = dy + 218.0f;
        // Looked up among all entries by id, since the selected one need not be on the page shown.
        const json s = findDress(picked[c]);
        const std::int64_t sid = dressIdOf(s);
        const std::string id = std::to_string(sid);
        const bool sOwned = jsonTruthy(s, "owned"), sActive = jsonTruthy(s, "active");
        // An active entry offers taking it off. Any other offers wearing it when it is owned, and
        // else the way to its activation.
        if (sActive) {
            out += framedImage("qzg-rcv-off", 609.6f, by, 29.8f, 25.9f);
            out += textDiv(609.6f, by, 29.8f, 25.9f, 12, "#062a3a", "X", "center", true, 1.0f, false, "");
            out += hitButton(609.6f, by, 29.8f, 25.9f, "remove", id, 1.0f);
        } else {
            // Wide enough for its label at the panel's 11 dp.
            const float bx = sOwned ? 514.8f : 530.3f, bw = sOwned ? 126.0f : 110.5f;
            // Both widths end at 640.8, 4 dp before the button at 644.8: 514.8 + 126 and 530.3 +
            // 110.5.
            out += framedImage("qzg-btn", bx, by, bw, 22.9f);
            out += galleryLabel(bx, by, bw, 22.9f, "#2a1800", sOwned ? "Vestir a Ilustração" : "Ativar ilustração", "center",
                         false);
            // With nothing selected the button is drawn but has no click area, so no action goes
            // out with id 0.
            if (sid != 0) out += hitButton(bx, by, bw, 22.9f, sOwned ? "apply" : "goto-activate", id, 1.0f);
        }
        out += framedImage(sOwned ? "qzg-rcv" : "qzg-rcv-off", 644.8f, by, 29.8f, 25.9f);
        if (sOwned) out += hitButton(644.8f, by, 29.8f, 25.9f, "receive", id, 1.0f);
    }
    return out;
}

}  // namespace qz
