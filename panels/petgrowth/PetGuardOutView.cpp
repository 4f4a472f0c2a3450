// The outer guard panel's view: the guard art with its five positions, the
// grade tabs and the paged grid of the pets that may be placed, guard 0's
// level, bonus, cost, tokens and upgrade, the doors to guards 1-4, and the
// clipped, scrolled list of every bonus with its maximum.
#include <algorithm>
#include <cmath>
#include <set>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/petgrowth/PetGuard.h"
#include "panels/petgrowth/PetgrowthState.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The view rebuilds its whole markup as one string and puts it into the "dyn" element, and it does
// so only while the panel is marked dirty. Clicks come back through the act names given to the
// click areas. doAction() answers them by changing the shared guard cache or sending a call, and
// the next pass draws from that cache. Drawing also corrects state: it bounds the page and the
// list scroll and drops a selection that is no longer listed. It refills cardPetIds as well, which
// pointer() uses to tell which card a press landed on.
constexpr int kPerPage = 15;
// These four values repeat kCardX, kCardY, kCardStep and kCardSide of PetGuardOut.cpp, where
// pointer() tests presses. Change both sets together, or a drag picks up a different card from the
// one drawn. Cards run five to a row, so card 5 starts the second row at x 250.93, y 61.55.
constexpr float kGuardCardX = 250.93f, kGuardCardY = 41.5f, kGuardCardStep = 20.05f, kGuardCardSide = 17.61f;
// These are design units, turned into dp by originX, originY and designScale, unlike the card
// values above, which are dp already. pointer() tests the same rectangle with its own numbers
// (427.5 to 608.5 and 253.5 to 453.5) to start a list scroll. A row is two lines of 15 units and a
// gap of 1.
constexpr float kListX = 427.5f, kListY = 253.5f, kListW = 181, kListH = 200, kRowPitch = 31;

// Converts a JSON number to an id. NaN and the infinities give 0, and the clamp keeps the value
// inside the 64-bit range, because casting a double beyond it is undefined. The fraction is
// dropped towards zero, so 7.9 gives 7.
std::int64_t truncated(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int64_t>(std::trunc(std::clamp(v, -9e18, 9e18)));
}

// The key "id" comes first, with "petId" as its fallback and 0 when neither gives a number. The
// list filter, the cards and the selection test all read ids through here, so they compare equal.
std::int64_t petIdOfRecord(const json& pet) {
    return truncated(jsonNumOr(pet, "id", jsonNumOr(pet, "petId", 0)));
}

// A plain box without text or click area. The style is appended after the position, so it must be
// a run of complete declarations.
std::string guardOutBox(float x, float y, float w, float h, const std::string& style) {
    return "<div style=\"" + boxStyle(x, y, w, h, 1) + style + "\"></div>";
}

}  // namespace

// Picks the pets the player may place: those in the service's eligible list, not yet on a
// position, and of the chosen grade. The returned pointers refer to elements of the player's pet
// list, so use them before that list can change, and do not store them.
std::vector<const json*> PetGuardOut::candidatePets() {
    std::vector<const json*> out;
    if (!game) return out;
    const GuardCache& c = cache();
    std::set<std::int64_t> placed, eligible;
    // The values of "petData" are the pet ids on the positions; zero or less means an empty
    // position.
    for (const auto& [slot, value] : jsonObjectAt(c.data, "petData").items())
        if (jsonAsDouble(value) > 0) placed.insert(truncated(jsonAsDouble(value)));
    // Without an "eligiblePetIds" array the set stays empty and no pet is offered at all.
    if (auto it = c.data.find("eligiblePetIds"); c.data.is_object() && it != c.data.end() && it->is_array())
        for (const json& id : *it)
            if (id.is_number()) eligible.insert(truncated(jsonAsDouble(id)));
    // Tabs run opposite to grades: tab 0 wants grade 4, tab 1 grade 3, tab 4 grade 0. Tab 5 gives
    // -1, which switches the grade test off.
    const int wanted = c.gradeTab >= 5 ? -1 : 4 - c.gradeTab;
    const json& list = playerPetList(*game);
    if (!list.is_array()) return out;
    for (const json& pet : list) {
        if (!pet.is_object()) continue;
        const std::int64_t id = petIdOfRecord(pet);
        if (placed.count(id) || !eligible.count(id)) continue;
        if (wanted >= 0 && growGrade(jsonNumOr(pet, "growRate", 1)) != wanted) continue;
        out.push_back(&pet);
    }
    // Higher tid first, then higher growRate. The sort is stable, so equal pets keep the list's
    // order and do not swap cards between two redraws.
    std::stable_sort(out.begin(), out.end(), [](const json* a, const json* b) {
        const double ta = jsonNumOr(*a, "tid", 0), tb = jsonNumOr(*b, "tid", 0);
        if (ta != tb) return ta > tb;
        return jsonNumOr(*a, "growRate", 1) > jsonNumOr(*b, "growRate", 1);
    });
    return out;
}

void PetGuardOut::render() {
    // This stands before the dirty test so that it also runs on passes with nothing to redraw;
    // opened() hides the panel, and the reveal must not depend on a change of data.
    revealWhenReady({docRelativePath("web/guard-out-a.png"), docRelativePath("web/guard-out-b.png")});
    if (!dirty || !document) return;
    dirty = false;
    GuardCache& c = cache();
    const json& data = c.data;
    std::string out = backdrop("web/guard-out-a.png");
    // "lvData" marks that the guard data has come. Until then only the art, the close and help
    // areas and a loading line are drawn.
    const bool arrived = data.is_object() && data.contains("lvData");
    int level = 1;
    if (arrived) {
        const double v = jsonNumOr(jsonObjectAt(data, "lvData"), "0", 1);
        // NaN needs its own test because it fails v < 2. The upper bound keeps the cast within
        // int. A value of 3.7 gives level 3, and anything under 2 gives level 1.
        level = v < 2 || std::isnan(v) ? 1 : static_cast<int>(std::min(std::trunc(v), 1e6));
    }
    out += imageAt(iconPath("4130220000810"), 14, 10, 614, 453);
    static const float kGuardians[5][2] = {{180, 190}, {180, 34}, {333, 190}, {180, 337}, {28, 190}};
    // All five figures share one picture, chosen by guard 0's level: the level is added to the
    // base code. They go in between the two backdrops, so the second one is painted over them.
    const std::string guardian = iconPath(std::to_string(4130220000811LL + level));
    for (const auto& g : kGuardians) out += imageAt(guardian, g[0], g[1], 65, 65);
    out += backdrop("web/guard-out-b.png");
    out += hitButton(380, 1, 24, 24, "close", "", 1);
    out += hitAt(26.5f, 22.5f, 112.5f, 16.2f, "help", "");
    if (!arrived) {
        out += textAt(137.5f, 260.5f, 200, 16, 12, "#ffd0a0", "Carregando...", "center", false);
        setRmlById(document, "dyn", out);
        return;
    }
    struct Tab {
        int id;
        float x, w;
    };
    // Listed from left to right as drawn. The id is the value kept in gradeTab and also picks the
    // tab's picture, so the order here can change but the ids cannot.
    static const Tab kTabs[] = {{5, 248.25f, 16.58f}, {0, 265.32f, 20.37f}, {1, 286.17f, 14.6f},
                                {2, 301.26f, 12.58f}, {3, 314.33f, 16.26f}, {4, 331.08f, 18.99f}};
    for (const Tab& t : kTabs) {
        if (t.id == c.gradeTab)
            out += guardOutBox(t.x, 29.03f, t.w, 9.78f, "decorator: image(web/guard-tab" + std::to_string(t.id) + ".png fill);");
        // Tab 5 lists every grade; the others show their grade's colour.
        if (t.id == 5)
            // Its label is wider than its tab: the box reaches a little over
            // both neighbours' edges so the bold word is not cut at a large
            // window's rounding.
            out += textDiv(t.x - 2.5f, 29.03f, t.w + 5, 9.78f, 6.1f, "#fff6d0", "Todos", "center", true, 1, false, "");
        else
            out += guardOutBox(t.x + t.w / 2 - 2.5f, 29.03f + 2.4f, 5, 5,
                       std::string("border-radius: 1dp; background-color: ") + gradeColour(4 - t.id) + ";");
        // The tab shown on its first page has nothing to change.
        out += markedInertIf(t.id == c.gradeTab && c.page == 0,
                             hitButton(t.x, 29.03f - 1, t.w, 9.78f + 2, "tab", std::to_string(t.id), 1));
    }

    const std::vector<const json*> pets = candidatePets();
    const long long n = static_cast<long long>(pets.size());
    // Rounds up and gives at least one page: 16 pets make (16 + 14) / 15 = 2 pages, and no pets
    // make 1, shown as "1/1".
    const long long pageCount = std::max(1LL, (n + kPerPage - 1) / kPerPage);
    // doAction() adds to the page without knowing how many pages exist, so the page becomes a
    // valid one here. It also moves back when the list has shrunk.
    c.page = static_cast<int>(std::clamp<long long>(c.page, 0, pageCount - 1));
    // Entry i must be the pet drawn in cell i, because pointer() turns a position into an index of
    // this list. It is therefore refilled in step with the cards below.
    cardPetIds.clear();
    for (int i = 0; i < kPerPage; ++i) {
        const long long index = static_cast<long long>(c.page) * kPerPage + i;
        if (index >= n) break;
        const json& pet = *pets[static_cast<std::size_t>(index)];
        const float x = kGuardCardX + static_cast<float>(i % 5) * kGuardCardStep, y = kGuardCardY + static_cast<float>(i / 5) * kGuardCardStep;
        const std::int64_t id = petIdOfRecord(pet);
        cardPetIds.push_back(id);
        // The highlight reaches 1.2 beyond the card on each side (17.61 + 2.4 = 20.01) and is
        // added first, so the card lies on top of it.
        if (id == c.selectedPetId)
            out += guardOutBox(x - 1.2f, y - 1.2f, 20.01f, 20.01f, "border-width: 1.5dp; border-color: #ffd23a; border-radius: 2dp;");
        out += guardOutBox(x, y, kGuardCardSide, kGuardCardSide,
                   std::string("border-width: 1dp; border-color: ") +
                       gradeColour(growGrade(jsonNumOr(pet, "growRate", 1))) + "; border-radius: 1.5dp;");
        const std::string icon = petIconPath(pet);
        if (!icon.empty())
            out += "<img src=\"" + escRml(icon) + "\" style=\"" + boxStyle(x + 0.8f, y + 0.8f, 16.01f, 16.01f, 1) +
                   "\"/>";
        // Added after the icon so that the click area lies above it. The pet's id, not the cell
        // number, travels with the click.
        out += hitButton(x, y, kGuardCardSide, kGuardCardSide, "pick", std::to_string(id), 1);
    }
    // A selection that has left the list, by being placed or by a change of tab, is dropped so
    // that a later click on a position cannot place a pet the player no longer sees. The test
    // covers the whole filtered list, so turning a page keeps the selection.
    if (c.selectedPetId != 0 &&
        std::none_of(pets.begin(), pets.end(), [&](const json* p) { return petIdOfRecord(*p) == c.selectedPetId; }))
        c.selectedPetId = 0;
    out += textDiv(291.6f, 110.4f, 16, 7.8f, kCounterFont * designScale, "#ffffff",
                   std::to_string(c.page + 1) + "/" + std::to_string(pageCount), "center", false, 1, false, "");
    const char* cover = "background-color: #0a0c1aa0; border-radius: 1dp;";
    if (c.page <= 0) out += guardOutBox(281.94f, 110.48f, 9.78f, 7.82f, cover);
    if (c.page >= pageCount - 1) out += guardOutBox(307.48f, 110.48f, 9.78f, 7.82f, cover);
    // A covered page control has no page to turn to.
    out += markedInertIf(c.page <= 0, hitButton(279, 107, 15, 14, "page", "-1", 1));
    out += markedInertIf(c.page >= pageCount - 1, hitButton(305, 107, 15, 14, "page", "1", 1));

    for (int i = 0; i < 5; ++i) {
        const GuardPoint at = outerSlotPos(i);
        out += slotMarkup(i, at.x, at.y, false);
    }
    // The doors carry 1 to 4, the range doAction() clamps to. Guard 0 has no door; its upgrade is
    // on this panel.
    static const float kDoors[4][2] = {{188, 100}, {342, 256}, {188, 402}, {35, 256}};
    for (int g = 0; g < 4; ++g) out += hitAt(kDoors[g][0], kDoors[g][1], 51, 22, "open", std::to_string(g + 1));
    if (slotPetId(0) < 1)
        out += textAt(137.5f, 260.5f, 200, 32.4f, 12, "#ff0000", "Você não botou nenhum pet na posição!", "center",
                      true);
    const json& entry = jsonObjectAt(jsonObjectAt(data, "costs"), "0");
    out += textAt(144.9f, 396.5f, 30, 14.6f, 12, "#00ffff", "Lv" + std::to_string(level), "left", false);
    out += textAt(72.9f, 418.5f, 140, 14.6f, 12, "#00ffff",
                  "Cada atributo +" + fmtNumber(jsonNumOr(data, "outerPct", 0)) + "%", "left", false);
    // At the highest level the entry's "max" flag makes the cost read 0, whatever "num" holds.
    out += textAt(370, 395, 50, 16.2f, 12, "#ffffff",
                  jsonBoolStrict(entry, "max") ? "0" : fmtNumber(jsonNumOr(entry, "num", 0)), "left", false);
    out += textAt(370, 415, 60, 16.2f, 12, "#00ffff", fmtNumber(jsonNumOr(data, "petguardout", 0)), "left", false);
    // From level 5 on, a shade takes the place of the click area, so no upgrade can be asked for
    // from here.
    out += level < 5 ? hitAt(305, 435, 51, 22, "upgrade", "0") : shadeBox(305, 435, 51, 22);

    const json& props = data.contains("props") && data["props"].is_array() ? data["props"] : json::array();
    const float m = static_cast<float>(props.size());
    // pointer() only stops the scroll at the top, so the lower end is set here. Ten rows allow 10
    // * 31 - 200 = 110 units; five rows fit whole and give 0.
    c.listScroll = std::clamp(c.listScroll, 0.0f, std::max(0.0f, m * kRowPitch - kListH));
    const float s = designScale;
    out += "<div style=\"" + boxStyle(originX + kListX * s, originY + kListY * s, kListW * s, kListH * s, 1) +
           "overflow: hidden; clip: always;\">";
    for (std::size_t k = 0; k < props.size(); ++k) {
        const float top = kRowPitch * static_cast<float>(k) - c.listScroll;
        // Rows wholly outside the box are left out. With a scroll of 110, row 2 has its top at -48
        // and is skipped, while row 3 at -17 is still partly visible.
        if (!(top > -32 && top < 202)) continue;
        const json& row = props[k];
        const int prop = static_cast<int>(truncated(jsonNumOr(row, "prop", 0)));
        const bool percent = jsonBoolStrict(row, "percent");
        const char* name = guardPropName(prop);
        const char* most = guardPropMax(prop);
        // The " +" belongs to the fallback only: a name from guardPropName() is used as it stands.
        const std::string label = name ? name : jsonStr(row, "label") + " +";
        const double value = jsonNumOr(row, "value", 0), max = jsonNumOr(row, "max", 0);
        // Percent values arrive as fractions, so 0.125 is shown as 12.5 with a percent sign. A
        // text from guardPropMax() takes precedence over the "max" that was sent.
        const std::string valueText = percent ? fmtFloat4(value * 100) + "%" : fmtFloat4(value);
        const std::string maxText = most ? most : percent ? fmtFloat4(max * 100) + "%" : fmtFloat4(max);
        // Positions are relative to the clipped list box, not the panel, so only the scale is
        // applied and no origin. The inner text is inserted as markup, so the caller has to escape
        // it.
        auto line = [&](float t, const char* colour, const std::string& inner) {
            return "<div class=\"tx\" style=\"" + boxStyle(0, t * s, kListW * s, 15 * s, 1) + "font-size:" +
                   fmtFloat2(12 * s) + "dp; line-height:" + fmtFloat2(15 * s) + "dp; color:" + colour + ";\">" + inner +
                   "</div>";
        };
        out += line(top, "#f9f900", escRml(label));
        out += line(top + 15, "#ffffff",
                    escRml(valueText) + "<span style=\"position: static; color:#00ff00;\">/" + escRml(maxText) +
                        "</span>");
    }
    out += "</div>";
    setRmlById(document, "dyn", out);
}

}  // namespace qz
