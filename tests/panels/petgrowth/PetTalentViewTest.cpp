// The talent window's markup: its frame and width with and without the
// overview column, the energy block, each slot's level badge, up arrow,
// icon and tip, the page arrows, and its place beside the stone bag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/WindowDrag.h"
#include "game/GameHelpers.h"
#include "support/ScreenText.h"
#include "tests/panels/petgrowth/TalentFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class PetTalentViewTest : public TalentFixture {
protected:
    // Reads the style set on the window element itself, so the tests see what the panel wrote and
    // not what a style sheet supplies.
    std::string winProperty(const char* name) {
        return panel()->document->GetElementById("win")->GetLocalProperty(name);
    }
    // The markup of the cell whose corner is (x, y), up to the next cell.
    std::string cellAt(const std::string& markup, const char* corner) {
        // The corner is matched as the start of the cell's style. The slice ends where the next
        // cell begins, so that a neighbour's tip can't satisfy a check. The cell drawn last has no
        // successor and runs to the end of the markup, so its slice also holds whatever follows
        // the slots.
        const std::size_t at = markup.find(std::string("class=\"ts slot\" style=\"") + corner);
        if (at == std::string::npos) return {};
        const std::size_t next = markup.find("class=\"ts slot\"", at + 1);
        return markup.substr(at, next == std::string::npos ? std::string::npos : next - at);
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    // The closing quote is part of the match, so a code can't be found as the beginning of a
    // longer one.
    static std::string src(const char* code) { return "src=\"" + iconPath(code) + "\""; }
};

TEST_F(PetTalentViewTest, FrameCloseButtonAndWidthFollowTheOverview) {
    PetTalent& p = openTalent(nullptr);
    std::string m = dyn();
    EXPECT_TRUE(has(m, "src=\"web/vframe-talent.png\"")) << m;
    // The close button sits 30dp in from the right edge of the window: 600 - 30 is 570 here, and
    // 765 - 30 gives the 735 expected once the overview is open.
    EXPECT_TRUE(has(m, "data-act=\"close\" style=\"left:570.00dp; top:0dp;\"")) << m;
    EXPECT_TRUE(has(m, ">Carregando...<")) << m;
    EXPECT_FALSE(has(m, "ts slot")) << m;  // before the data only the frame
    result("initTalentPanelData", true, talentDoc());
    act("overview");
    m = dyn();
    EXPECT_EQ(p.width(), 765.0f);
    EXPECT_TRUE(has(m, "src=\"web/vframe-talentw.png\"")) << m;
    EXPECT_TRUE(has(m, "left:735.00dp; top:0dp;")) << m;
    EXPECT_EQ(winProperty("width"), "765dp");
    // The left margin is minus half the width, 765 / 2 = 382.5, which keeps the window centred.
    // Width and margin must change together, or the window would jump sideways when the column
    // opens or closes.
    EXPECT_EQ(winProperty("margin-left"), "-382.5dp");
    // The overview column begins where the narrow window ends, at 600, so nothing in the slot area
    // has to move for it.
    EXPECT_TRUE(has(m, "class=\"area\" style=\"left:600.00dp; top:33.00dp; width:160.00dp;")) << m;
    EXPECT_TRUE(has(m, "<div class=\"inf\">Ataque +10<br/></div>")) << m;
    act("overview");
    EXPECT_EQ(winProperty("width"), "600dp");
    EXPECT_EQ(winProperty("margin-left"), "-300dp");
    EXPECT_FALSE(has(dyn(), "class=\"inf\"")) << dyn();
}

// A learned slot's level number reads over its level badge: the service's
// badge pictures are opaque, and drawn after the number they hid it. Among
// siblings placed alike the later one is drawn on top.
TEST_F(PetTalentViewTest, TheLevelNumberIsDrawnOverItsBadge) {
    openTalent(talentDoc({{"tal", {{"10003", 7001}, {"10005", 7002}, {"10010", 7101}}}}));
    Rml::Element* dynBox = panel()->document->GetElementById("dyn");
    ASSERT_NE(dynBox, nullptr);
    int numbers = 0;
    for (const ReadText& t : readableTexts(panel()->document)) {
        // Only direct children of the box are taken, as the drawing order is compared among
        // siblings; a 1 or 2 deeper inside a tip is passed over.
        if (t.element->GetParentNode() != dynBox || (t.text != "1" && t.text != "2")) continue;
        ++numbers;
        // Only later siblings can cover the number, so the walk goes forward from it. An image
        // counts as a badge when it overlaps the number and comes from the badge picture set.
        for (Rml::Element* e = t.element->GetNextSibling(); e; e = e->GetNextSibling())
            if (e->GetTagName() == "img" && overlaps(screenBox(e), t.box, 0.0f) &&
                e->GetAttribute("src").find("UI_GLOBAL_0003") != std::string::npos)
                ADD_FAILURE() << "the badge " << e->GetAttribute("src") << " is drawn over level " << t.text;
    }
    // Without this count the test would pass on a view with no level numbers at all, since the
    // loop would find nothing to compare.
    EXPECT_EQ(numbers, 2) << dyn();
}

TEST_F(PetTalentViewTest, EnergyShowsItsTotalAndTheBonusOfItsStep) {
    openTalent();
    struct Case {
        double energy;
        const char* total;
        const char* bonus;
    };
    // The bonus changes exactly on its step: 99 gives 0% and 100 gives 2%, 849 gives 8% and 850
    // gives 10%. The total is cut down, not rounded, so 399.9 reads 399. The upper figure stays
    // 850 in every row.
    const Case cases[] = {{849, ">849/850<", ">8%<"}, {850, ">850/850<", ">10%<"}, {99, ">99/850<", ">0%<"},
                          {100, ">100/850<", ">2%<"}, {399.9, ">399/850<", ">4%<"}, {700, ">700/850<", ">8%<"}};
    for (const Case& c : cases) {
        // One stone in slot 10 carries the whole energy through the p of its record, so the total
        // shown is the row's own number.
        result("initTalentPanelData", true,
               talentDoc({{"inTal", {{"10010", 9001}}}, {"info", {{"9001", {{"p", c.energy}}}}}}));
        const std::string m = dyn();
        EXPECT_TRUE(has(m, c.total)) << c.energy << "\n" << m;
        EXPECT_TRUE(has(m, c.bonus)) << c.energy;
    }
}

TEST_F(PetTalentViewTest, SlotsShowTheirLevelArrowIconAndTip) {
    // Current and next level are separate records: slot 1 holds 7001 and "next" leads it to 7002,
    // which supplies the next description, the cost and the required level. Record 7200 is the one
    // for slots with nothing learned, and its icon also frames a learned slot.
    const json info = {
        {"7001", {{"name", "Ataque"}, {"desc", "Ataque +7"}, {"icon", "4130330000101"}, {"lv", 7}}},
        {"7002", {{"name", "Ataque"}, {"desc", "Ataque +8"}, {"lv", 8}, {"upExp", 2500}, {"rlv", 90}}},
        {"7011", {{"name", "Defesa"}, {"desc", "Defesa +3"}, {"icon", "4130330000102"}, {"lv", 3}}},
        {"7012", {{"name", "Defesa"}, {"desc", "Defesa +4"}, {"lv", 4}, {"upExp", 0}, {"rlv", 60}}},
        {"7200", {{"name", "Vazio"}, {"desc", "Ainda não aprendido"}, {"icon", "4130330000199"}, {"lv", 0}}},
        {"7300", {{"name", "Velocidade"}, {"desc", "Máximo"}, {"icon", "4130330000103"}, {"lv", 5}}}};
    openTalent(talentDoc({{"tal", {{"10001", 7001}, {"10002", 7011}, {"10009", 7300}}},
                          {"inTal", json::object()},
                          {"empty", {{"10001", 7200}, {"10005", 7200}, {"10009", 7200}}},
                          {"next", {{"10001", 7002}, {"10002", 7012}}},
                          {"info", info}}));
    const std::string m = dyn();
    struct Case {
        const char* name;
        const char* corner;
        std::vector<std::string> present, absent;
    };
    // The tip opens towards the free side: 38dp to the right as a rule, upward for a low slot, and
    // 212dp to the left for one near the right edge. A cost of 2500 is printed as 2.500 and one of
    // 0 leaves its line out. The maximum text depends only on a missing next record, so slot 5
    // shows it at level 0 too.
    const std::vector<Case> cases = {
        {"level 7 shows badge 5, its frame the empty record's icon",
         "left:82.00dp; top:166.00dp;",
         {src("4130330000199"), src("4130330000101"), "Nível: 7", "Próximo nível:", "Ataque +8",
          "<span style=\"color:#ff0000;\">Nível de personagem 90</span>", "Pontos espirituais: 2.500",
          "<span style=\"color:#7dff8a;\">Ataque</span>", "left:38dp; top:0dp;"},
         {"Atingiu"}},
        {"a reachable level in white, no cost line for 0 points, opening upward",
         "left:73.00dp; top:304.00dp;",
         {"<span style=\"color:#ffffff;\">Nível de personagem 60</span>", "left:38dp; bottom:0dp;"},
         {"Pontos espirituais", "#ff0000"}},
        {"nothing learned: the empty record",
         "left:340.00dp; top:165.00dp;",
         {src("4130330000199"), "Vazio", "Nível: 0", "Ainda não aprendido", "Atingiu o nível máximo"},
         {"Próximo"}},
        {"highest level: the tip ends with the maximum, opening left",
         "left:488.00dp; top:166.00dp;",
         {"Máximo<br/>Atingiu o nível máximo</div>", "left:-212dp; top:0dp;"},
         {"Próximo nível"}},
    };
    for (const Case& c : cases) {
        const std::string cell = cellAt(m, c.corner);
        // Fatal because an empty cell would pass every check for absent text, and a slot that had
        // moved would go half unnoticed.
        ASSERT_FALSE(cell.empty()) << c.name;
        for (const std::string& part : c.present) EXPECT_TRUE(has(cell, part)) << c.name << ": " << part << "\n" << cell;
        for (const std::string& part : c.absent) EXPECT_FALSE(has(cell, part)) << c.name << ": " << part << "\n" << cell;
    }
    // Level numbers and badges: slot 1 held at 5, slot 5 (nothing learned) at 0 without a number.
    EXPECT_TRUE(has(m, "left:117.00dp; top:185.00dp; width:18.00dp; height:14.00dp;")) << m;
    // The badge code rises with the level from ...338 at level 0. Level 7 is held at 5 and gives
    // ...343, though the tip still says 7.
    EXPECT_TRUE(has(m, src("4130220000343") + " style=\"left:117.00dp; top:183.00dp;")) << m;
    EXPECT_TRUE(has(m, src("4130220000338") + " style=\"left:375.00dp; top:182.00dp;")) << m;
    // In slot 1 the number lies 2dp below the top of the badge, 185 against 183. Slot 5's badge is
    // at 182, so a number there would be at 184.
    EXPECT_FALSE(has(m, "left:375.00dp; top:184.00dp;")) << m;
    // Up arrows only where a next level exists.
    EXPECT_TRUE(has(m, "class=\"uarr hit\" data-act=\"up\" data-id=\"1\" style=\"left:117.00dp; top:169.00dp;")) << m;
    EXPECT_TRUE(has(m, "data-act=\"up\" data-id=\"2\"")) << m;
    // None of these slots has an entry under "next", whether learned like 9 or empty like 5, so an
    // arrow would offer an upgrade with no record behind it.
    for (const char* id : {"3", "5", "9", "10", "11"})
        EXPECT_FALSE(has(m, std::string("data-act=\"up\" data-id=\"") + id + "\"")) << id;
    // Slot 11 is drawn first and slot 1 last, so the lower slots' tips lie over the others.
    EXPECT_LT(m.find("left:488.00dp; top:304.00dp;"), m.find("left:82.00dp; top:166.00dp;"));
}

TEST_F(PetTalentViewTest, PageArrowsPointsAndGoldSwitch) {
    PetTalent& p = openTalent(talentDoc({{"points", 1234567}}));
    struct Case {
        int page;
        bool left, right;
        const char* background;
    };
    // Each end page lacks the arrow that would lead out of range, and the background code rises by
    // one with the page. The rows must stay in rising order, because the loop below only turns
    // forward.
    const Case cases[] = {{1, false, true, "4130220000334"}, {2, true, true, "4130220000335"},
                          {3, true, true, "4130220000336"}, {4, true, false, "4130220000337"}};
    for (const Case& c : cases) {
        while (p.page < c.page) act("page", "1");
        const std::string m = dyn();
        EXPECT_EQ(has(m, "class=\"larr hit\" data-act=\"page\" data-id=\"-1\""), c.left) << c.page;
        EXPECT_EQ(has(m, "class=\"rarr hit\" data-act=\"page\" data-id=\"1\""), c.right) << c.page;
        EXPECT_TRUE(has(m, src(c.background) + " style=\"left:4.00dp; top:33.00dp; width:596.00dp;")) << c.page;
    }
    std::string m = dyn();
    EXPECT_TRUE(has(m, ">1.234.567<")) << m;
    EXPECT_TRUE(has(m, "data-act=\"gold\" style=\"left:200.00dp; top:360.00dp; width:14.00dp; height:14.00dp;"
                       "line-height:12dp; font-size:12dp;\"/>"))
        << m;
    act("gold");
    // The switch is an empty button while gold is off, closed at once in the markup, and holds an
    // x once it is on.
    EXPECT_TRUE(has(dyn(), "line-height:12dp; font-size:12dp;\">x</button>")) << dyn();
}

TEST_F(PetTalentViewTest, TheWindowStandsBesideTheOpenBagAndBackAlone) {
    PetTalent& p = openTalent();
    EXPECT_EQ(windowDragOffset(p.document).x, 0.0f);
    PetTalentStones& b = openBag();
    ASSERT_TRUE(p.bothOpen());
    const float s = p.panelScale();
    // Both windows must arrive at one scale, since each is fitted against the same pair width of
    // 600 + 442. With different scales the shifts below would leave a gap or an overlap.
    EXPECT_FLOAT_EQ(s, b.panelScale());
    // Each window moves by half the other's scaled width: the talent window 221 times the scale to
    // the left, the bag 300 times to the right. That keeps the pair as a whole centred on the
    // screen.
    EXPECT_NEAR(windowDragOffset(p.document).x, -0.5f * 442.0f * s, 1e-3f);
    EXPECT_NEAR(windowDragOffset(b.document).x, 0.5f * 600.0f * s, 1e-3f);
    // The wider window moves both again.
    act("overview");
    // The scale is read again because the pair is now 765 + 442 = 1207 wide and may need a smaller
    // one. The bag's shift grows from 300 to 382.5 times the scale, while the talent window keeps
    // its 221.
    const float wide = p.panelScale();
    EXPECT_NEAR(windowDragOffset(p.document).x, -0.5f * 442.0f * wide, 1e-3f);
    EXPECT_NEAR(windowDragOffset(b.document).x, 0.5f * 765.0f * wide, 1e-3f);
    // Edge to edge: the talent window's right edge is the bag's left edge.
    const float talentRight = p.screenWidthDp() / 2 + windowDragOffset(p.document).x + 765.0f * wide / 2;
    // Measured from the centre in units of the scale, the right edge is -221 + 382.5 and the left
    // edge 382.5 - 221, both 161.5, so the windows touch.
    const float bagLeft = b.screenWidthDp() / 2 + windowDragOffset(b.document).x - 442.0f * wide / 2;
    EXPECT_NEAR(talentRight, bagLeft, 1e-2f);
    bagAct("close");
    // Closing the bag must also move the window that stays open, or it would be left standing off
    // centre.
    EXPECT_EQ(windowDragOffset(p.document).x, 0.0f);
}

}  // namespace
}  // namespace qz::test
