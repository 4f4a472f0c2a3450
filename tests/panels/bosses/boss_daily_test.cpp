// The daily boss bestiary: its tables and readers on cases, and the panel
// opened by its key against the fake service, fed data documents and pushes
// the way the network thread delivers them, clicked through its document,
// hovered through the interface context and answered through the shared
// dialog.
#include "BossFixture.h"

#include "app/ui/UiImages.h"
#include "panels/bosses/BossDaily.h"
#include "support/ScopedEnv.h"

#include <array>
#include <set>

namespace qz::test {
namespace {

using json = nlohmann::json;

// ---- tables and readers ------------------------------------------------------

TEST(BossDailyTables, FirstNumberTakesTheFirstPresentMemberInObjectOrder) {
    // Both objects hold x and y with different values, so a result tells which one answered. With
    // keys y then x, a has a null y but an x of 1, and that 1 beats the 5 under y in b: each
    // object is tried with all the keys before the next object gets its turn.
    const json a = {{"x", 1}, {"y", nullptr}, {"t", "abc"}, {"s", "7"}};
    const json b = {{"y", 5}, {"x", 9}};
    // An array whose element has a y. If the reader looked inside arrays, the case that skips
    // non-objects would give 3 and not the 5 from b.
    const json list = json::array({{{"y", 3}}});
    const struct {
        const char* name;
        std::initializer_list<const json*> objects;
        std::initializer_list<const char*> keys;
        double fallback, expected;
    } cases[] = {
        {"first object wins for any key", {&a, &b}, {"y", "x"}, -1, 1},
        {"null goes on to the next object", {&a, &b}, {"y"}, -1, 5},
        {"a text without a number ends the search", {&a, &b}, {"t", "x"}, -1, 0},
        {"a number as text", {&a}, {"s"}, -1, 7},
        {"nothing found", {&a, &b}, {"z"}, 42, 42},
        {"non-objects are skipped", {&list, &b}, {"y"}, 0, 5},
        {"no objects", {}, {"x"}, 2, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(firstNumber(c.objects, c.keys, c.fallback), c.expected) << c.name;
    // requiredLevel outranks level when both are present, and in the next line a null
    // originalLevel is passed over in the same way firstNumber passes over nulls.
    EXPECT_EQ(bossLevel(json{{"level", 3}, {"requiredLevel", 9}}), 9);
    EXPECT_EQ(bossLevel(json{{"originalLevel", nullptr}, {"level", 4}}), 4);
    EXPECT_EQ(bossLevel(json::object()), 0);
}

TEST(BossDailyTables, DropTipsCoverSeventyNineBossesByTheirRanges) {
    // The exact size matters because the lists below only sample the table: an extra id between
    // two samples would otherwise go unnoticed.
    EXPECT_EQ(bossDropTips().size(), 79u);
    const struct {
        int id, tip;
    } cases[] = {{2204, 0}, {2209, 0}, {2210, 1}, {2217, 1}, {2218, 2}, {2221, 3}, {2222, 2}, {2225, 2},
                 {2226, 3}, {2247, 2}, {2248, 3}, {2249, 2}, {2250, 2}, {2251, 3}, {2255, 3}, {2256, 2},
                 {2260, 2}, {2261, 3}, {2455, 3}, {2458, 3}, {2262, 4}, {2271, 4}, {2265, 5}, {2468, 5},
                 {2266, 6}, {2268, 6}, {2269, 7}, {2274, 7}, {2567, 8}, {2568, 8}};
    // The samples sit where the tip changes. 2221 gives 3 between 2218 and 2222, which give 2, so
    // a range drawn one id too wide fails here.
    for (const auto& c : cases) {
        auto it = bossDropTips().find(c.id);
        ASSERT_NE(it, bossDropTips().end()) << c.id;
        EXPECT_EQ(it->second, c.tip) << c.id;
    }
    // Ids just outside the ranges, such as 2203 before the first boss, and gaps inside them must
    // have no entry at all, which is different from having tip 0.
    for (int id : {2203, 2454, 2459, 2276, 2467, 2566, 2569, 0})
        EXPECT_EQ(bossDropTips().count(id), 0u) << id;
    // The whole span from 2200 to 2599 is swept and collected, so an id wrongly accepted fails the
    // comparison as surely as one that is missing.
    std::set<int> reward;
    for (int id = 2200; id < 2600; ++id)
        if (isRewardLabelBoss(id)) reward.insert(id);
    EXPECT_EQ(reward, (std::set<int>{2262, 2263, 2264, 2269, 2270, 2271, 2272, 2273, 2274, 2275, 2468}));
    EXPECT_EQ(std::string(bossDropTipTexts[2]),
              "Probabilidade:\n    Material, Gemas, Artefato secundário, Adereços raros\n    Poeira infinita, Poeira mágica");
    EXPECT_EQ(std::string(bossDropTipTexts[8]), "Obter::\n    Material, Jóia, Ferramenta, Asas\n    Poeira infinita, Pó Mágico");
    EXPECT_STREQ(bossFilterRows[1].label, "Bosses Avançados");
    EXPECT_STREQ(bossFilterRows[8].label, "Lv151 ~ Lv170");
}

TEST(BossDailyTables, HoverAreasEscapeOnlyTheirId) {
    // The id holds a double quote, which would end its attribute early if written raw. The
    // positions are given as whole numbers and come out with two decimals.
    EXPECT_EQ(hoverHitButton(1, 2, 3, 4, "fight", "a\"b", "s1", "3,379,130"),
              "<button class=\"hit\" data-act=\"fight\" data-id=\"a&quot;b\" data-hv=\"s1\" data-tip=\"3,379,130\" "
              "style=\"left:1.00dp; top:2.00dp; width:3.00dp; height:4.00dp;\"></button>");
}

// The height decides the expected values: 24 dp are kept free and the rest is divided by the
// panel's 500. At 720 that is 696 / 500 = 1.39, above the cap of 11 / 8.5 = 1.29, so the cap
// holds. At 600 it is 576 / 500 = 1.15, which is used as it is. A window without size gets the
// floor of 0.5.
TEST(BossDailyTables, TheWindowGrowsUntilItsSmallestTextIsReadable) {
    const struct {
        float widthDp, heightDp, scale;
    } cases[] = {{1280, 720, 11.0f / 8.5f}, {977.8f, 733.3f, 11.0f / 8.5f}, {2560, 1440, 11.0f / 8.5f},
                 {800, 600, (600 - 24) / 500.0f}, {600, 400, (400 - 24) / 500.0f}, {0, 0, 0.5f}};
    for (const auto& c : cases)
        EXPECT_NEAR(bossDailyPanelScale(c.widthDp, c.heightDp), c.scale, 1e-4) << c.widthDp << "x" << c.heightDp;
}

// ---- the panel -------------------------------------------------------------

json boss(int id, double level, json extra = json::object()) {
    // Name and picture code are derived from the id, so a test can look for B2204 in the markup or
    // R2204 on a figure and know which boss it found.
    json e = {{"id", id}, {"name", "B" + std::to_string(id)}, {"originalLevel", level}, {"panelResCode", "R" + std::to_string(id)}};
    // merge_patch overwrites members of the same name and adds new ones; a null in extra would
    // remove the member instead of storing null.
    e.merge_patch(extra);
    return e;
}

// The bestiary document of the bosses (a JSON array, or the listed entries).
json bossDoc(const json& bosses, json extra = json::object()) {
    json doc = {{"bossConfig", {{"rules", {{"maxPerBossTickets", 2}}}, {"bosses", bosses}}}};
    // The patch goes down into nested objects: an extra with only bossConfig.rules.total adds that
    // rule and leaves the bosses and maxPerBossTickets in place. Arrays are replaced whole.
    doc.merge_patch(extra);
    return doc;
}
json bossDoc(std::initializer_list<json> bosses, json extra = json::object()) {
    // Entries are pushed one by one so that a single boss still makes an array of one; the brace
    // construction of json does not treat a lone element alike on every compiler.
    json list = json::array();
    for (const json& b : bosses) list.push_back(b);
    return bossDoc(list, std::move(extra));
}

class BossDailyTest : public BossTest {
protected:
    // Opening sends the request and result then delivers its answer, the same order as in play.
    // The returned panel outlives closing and reopening, so tests keep using the one reference.
    BossDaily& openDaily(const json& doc) {
        BossDaily& p = open<BossDaily>("monster-log");
        result("bossDailyGetData", true, doc);
        return p;
    }
    // Applies the chosen filter row but no paging, so the list can be longer than the eight bosses
    // of a page. Ids are stored as floating point, hence the cast.
    std::vector<int> shownIds(BossDaily& p) {
        std::vector<int> ids;
        for (const json& e : p.filterEntries(p.bossEntries())) ids.push_back(static_cast<int>(e.value("id", 0.0)));
        return ids;
    }
    // The label of the challenge button of cell p.
    std::string cellLabel(int p) {
        // The label has no id of its own and is reached as the element right after the stone icon.
        // Markup put between the two would break this helper and cellLabelStyle. A cell that is
        // not there gives a marker text no label can equal.
        Rml::Element* icon = find("#sk_s" + std::to_string(p));
        if (!icon) return "<sem celula>";
        Rml::Element* label = icon->GetNextSibling();
        return label ? label->GetInnerRML() : std::string();
    }
    std::string cellLabelStyle(int p, const char* property) {
        Rml::Element* icon = find("#sk_s" + std::to_string(p));
        Rml::Element* label = icon ? icon->GetNextSibling() : nullptr;
        return label ? label->GetLocalProperty(property) : std::string();
    }
    // The pointer over the middle of the element, as the window's input gives it.
    void hover(const std::string& selector) {
        Rml::Element* e = find(selector);
        ASSERT_NE(e, nullptr) << selector;
        // The layout must be brought up to date before the offsets are read, or the pointer would
        // go to where the element stood before the last change of markup.
        ui.update();
        const Rml::Vector2f at = e->GetAbsoluteOffset();
        ui.context()->ProcessMouseMove(static_cast<int>(at.x + e->GetOffsetWidth() / 2),
                                       static_cast<int>(at.y + e->GetOffsetHeight() / 2));
        // The hover only changes the panel's state; the view must run once more before pictures
        // and tip can be checked.
        view();
    }
    void hoverNothing() {
        // A point near the corner, clear of the hover areas, so that the pointer leaves whichever
        // cell it was over.
        ui.context()->ProcessMouseMove(2, 2);
        view();
    }
};

// Follows the panel from opening without data, through replies it must ignore, to the first ones
// it adopts. The order matters: the ignored replies are compared with the empty object the panel
// starts with.
TEST_F(BossDailyTest, OpensByItsKeyAsksForItsDataAndShowsAnEmptyBestiaryUntilThen) {
    BossDaily& p = open<BossDaily>("monster-log");
    EXPECT_EQ(calls("bossDailyGetData"), std::vector<json>{json::array({nullptr})});
    EXPECT_TRUE(has("Nenhum boss diario sincronizado.")) << dyn();
    EXPECT_TRUE(has(">20</div>")) << "the default daily total";
    EXPECT_TRUE(has(">1 / 1</div>"));
    // The black4 picture is an arrow that is switched off. With a single page both arrows show it,
    // and no page button exists to be clicked.
    EXPECT_EQ(attr("#sk_pp", "src"), "web/bdf-black4.png");
    EXPECT_EQ(attr("#sk_pn", "src"), "web/bdf-black4.png");
    EXPECT_EQ(count("[data-act=page]"), 0);
    EXPECT_EQ(count("[data-act=filter]"), 9);
    EXPECT_EQ(count("[data-act=close]"), 1);
    // A failed reply, an empty object and an array keep what is there.
    for (const auto& [ok, value] : {std::pair{false, bossDoc({boss(2204, 1)})}, {true, json::object()},
                                   {true, json::array({1, 2})}, {true, json("texto")}}) {
        // The failed reply carries a usable boss document, so adopting it despite the failure
        // would show in the data.
        result("bossDailyGetData", ok, value);
        EXPECT_EQ(p.data, json::object()) << value.dump();
    }
    // An object sent as text, and one inside a one-element array, are adopted.
    result("bossDailyGetData", true, bossDoc({boss(2204, 1)}).dump());
    EXPECT_TRUE(has("B2204"));
    result("bossDailyGetData", true, json::array({bossDoc({boss(2210, 1)})}));
    EXPECT_TRUE(has("B2210"));
    // A new document replaces the former one instead of being merged into it.
    EXPECT_FALSE(has("B2204"));
    act("close", "");
    EXPECT_FALSE(p.open);
}

// The one case that replaces the data has to stay last, since every case before it is compared
// with the document taken at the start.
TEST_F(BossDailyTest, PushesReplaceTheDataOnlyWithTheirLastNonEmptyObject) {
    BossDaily& p = openDaily(bossDoc({boss(2204, 1)}));
    const json before = p.data;
    const struct {
        const char* name;
        json payload;
        bool replaces;
    } cases[] = {
        {"an empty object in an array", json::array({json::object()}), false},
        {"the last of two is empty", json::array({bossDoc({boss(2210, 1)}), json::object()}), false},
        {"a number", 7, false},
        {"an empty array", json::array(), false},
        {"malformed text", "{\"dailyBosses\": [", false},
        {"daily bosses in an array", json::array({{{"dailyBosses", json::array({boss(2221, 1)})}}}), true},
    };
    for (const auto& c : cases) {
        push("onOpenBossDailyPanel", c.payload);
        // Of an array only the last element counts. Where a good document is followed by an empty
        // object nothing changes; the panel does not go back to the earlier element.
        if (c.replaces)
            EXPECT_EQ(p.data, c.payload.back()) << c.name;
        else
            EXPECT_EQ(p.data, before) << c.name;
    }
    EXPECT_TRUE(has("B2221"));
    // The push reaches the panel while it is closed too.
    act("close", "");
    // This payload is a bare object without the array around it, which is accepted as well.
    push("onOpenBossDailyPanel", json{{"dailyBosses", json::array({boss(2230, 1)})}});
    EXPECT_EQ(p.bossEntries().front()["id"], 2230.0);
}

TEST_F(BossDailyTest, EntriesAreNormalisedFromEitherTheListOrTheBossArray) {
    // In the third case 2230 has no count of its own and takes 1 from the list, leaving 2 - 1 = 1.
    // 2204 has used 3 of 2 and is held at 0 left. The id -4 and the bare 5 are dropped, and 9999,
    // known only to the list, adds no boss. In the fourth, maxTimes 5 less 1 used leaves 4, while
    // a sent leftTimes of 9 stands though it exceeds 5.
    BossDaily& p = openDaily(bossDoc({boss(2204, 1)}));
    const struct {
        const char* name;
        json doc;
        std::vector<std::array<double, 3>> expected;  // id, used, left of each entry
    } cases[] = {
        {"usage only", {{"list", {{"2210", {{"usedTimes", 1}, {"name", "A"}}}}}}, {{2210, 1, 1}}},
        {"usage in data.data, n counts",
         {{"data", {{"data", {{"2218", {{"n", 2}}}, {"abc", {{"n", 1}}}}}}}}, {{2218, 2, 0}}},
        {"bosses win over usage, ordered by id and ids read from other keys",
         {{"bosses", json::array({{{"bossId", 2230}}, {{"id", 2204}, {"used", 3}}, {{"id", -4}}, 5, {{"mid", 2210}}})},
          {"list", {{"2230", {{"usedTimes", 1}}}, {"9999", {{"usedTimes", 1}}}}}},
         {{2204, 3, 0}, {2210, 0, 2}, {2230, 1, 1}}},
        {"rules give the per-boss count; leftTimes wins",
         {{"config", {{"rules", {{"maxTimes", 5}}}, {"bosses", json::array({{{"id", 2204}, {"usedTimes", 1}}, {{"id", 2210}, {"leftTimes", 9}}})}}}},
         {{2204, 1, 4}, {2210, 0, 9}}},
        {"an empty configuration falls to the next; JSON text configuration",
         {{"bossConfig", json::object()}, {"config", "{\"bosses\":[{\"id\":2221}]}"}}, {{2221, 0, 2}}},
        {"dailyBosses when the others are empty", {{"bosses", json::array()}, {"dailyBosses", json::array({{{"id", 2222}}})}},
         {{2222, 0, 2}}},
    };
    // The documents follow one another on the same open panel, so each case also shows that
    // nothing of the previous document is left over.
    for (const auto& c : cases) {
        result("bossDailyGetData", true, c.doc);
        const std::vector<json> entries = p.bossEntries();
        std::vector<std::array<double, 3>> got;
        for (const json& e : entries)
            got.push_back({e["id"].get<double>(), e["usedTimes"].get<double>(), e["leftTimes"].get<double>()});
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // The type is checked on its own because json compares 2210 and 2210.0 as equal, so the
    // comparisons above would not notice integers.
    EXPECT_EQ(p.bossEntries().front()["id"].type(), json::value_t::number_float) << "stored as floating point";
    // Without any boss the counters keep their defaults and the empty line shows.
    result("bossDailyGetData", true, json{{"other", 1}});
    EXPECT_TRUE(has("Nenhum boss diario sincronizado."));
}

TEST_F(BossDailyTest, FiltersKeepTheirLevelsAndTheHookChoosesTheRowOnOpening) {
    // The player's level only matters for row 0, which drops bosses more than ten levels below it:
    // at 60, level 50 stays and 49.5 goes. The other rows ignore it, so row 2 still shows the boss
    // of level 49.
    enter(60);
    // The levels lie on the edges of the rows. 49.5 falls between row 2, which holds 49, and row
    // 3, which holds 50, and 171 lies above the last row. For isSuper the text true and the number
    // 1 count, the text yes does not.
    const json all = bossDoc({boss(2204, 49), boss(2210, 50), boss(2218, 49.5), boss(2219, 79, {{"isSuper", "true"}}),
                              boss(2220, 100, {{"isSuper", 1}}), boss(2222, 150, {{"isSuper", "yes"}}),
                              boss(2224, 151), boss(2225, 170), boss(2226, 171)});
    BossDaily& p = openDaily(all);
    const struct {
        const char* id;
        int row;
        std::vector<int> ids;
    } cases[] = {
        {"0", 0, {2210, 2219, 2220, 2222, 2224, 2225, 2226}},  // 49.5 is more than ten below 60
        {"1", 1, {2219, 2220}},
        {"2", 2, {2204}},
        {"3", 3, {2210, 2219}},
        {"5", 5, {2220}},
        {"7", 7, {2222}},
        {"12", 8, {2224, 2225}},
        {"x", 0, {2210, 2219, 2220, 2222, 2224, 2225, 2226}},
    };
    // A row number past the end is held to the last row, 8, and a text that is no number selects
    // row 0. Each choice also returns to the first page.
    for (const auto& c : cases) {
        act("filter", c.id);
        EXPECT_EQ(p.filter, c.row) << c.id;
        EXPECT_EQ(shownIds(p), c.ids) << c.id;
        EXPECT_EQ(p.page, 0);
    }
    // Row 4 has no boss among these levels; the message differs from the one shown when no boss
    // has been received at all.
    act("filter", "4");
    EXPECT_TRUE(has("Nenhum boss neste filtro."));
    EXPECT_EQ(count("[style*=\"background-color:#ffd54a\"]"), 1) << "one chosen row";

    enter(0);
    act("filter", "0");
    EXPECT_EQ(shownIds(p).size(), 9u) << "level 0 keeps every boss";

    const struct {
        const char* value;
        int row;
    } hooks[] = {{"-3", 0}, {"4", 4}, {"12", 8}, {"abc", 0}};
    // The hook is read at each opening, so the panel is closed and opened again for every value.
    // The variable lasts for one turn of the loop, which is why the opening after the loop finds
    // none.
    for (const auto& h : hooks) {
        ScopedEnv env("QZ_BD_FILTER", h.value);
        act("close", "");
        open<BossDaily>("monster-log");
        EXPECT_EQ(p.filter, h.row) << h.value;
    }
    act("close", "");
    open<BossDaily>("monster-log");
    EXPECT_EQ(p.filter, 0) << "without the hook opening starts on row 0";
}

TEST_F(BossDailyTest, PagesHoldEightAndThePageIsHeldToTheLast) {
    // Nine bosses, 2204 to 2212, are one more than a page holds, the smallest list that needs a
    // second page.
    json list = json::array();
    for (int i = 0; i < 9; ++i) list.push_back(boss(2204 + i, 1));
    BossDaily& p = openDaily(bossDoc(list));
    EXPECT_TRUE(has(">1 / 2</div>"));
    EXPECT_EQ(count("img[id^=bm]"), 8);
    EXPECT_EQ(attr("#sk_pp", "src"), "web/bdf-black4.png");
    EXPECT_EQ(attr("#sk_pn", "src"), "web/bdf-black1.png");
    click("[data-act=page][data-id=\"1\"]");
    EXPECT_TRUE(has(">2 / 2</div>"));
    EXPECT_EQ(count("img[id^=bm]"), 1);
    EXPECT_EQ(attr("#bm0", "data-res"), "R2212") << "the ninth boss stands in the top-left cell";
    EXPECT_EQ(attr("#sk_pp", "src"), "web/bdf-black1.png");
    // The last page has no button for going on, so the step past it is sent straight to the panel
    // to show that the limit is also kept there.
    EXPECT_EQ(count("[data-act=page][data-id=\"1\"]"), 0);
    act("page", "1");
    EXPECT_EQ(p.page, 1) << "a step past the last page is held there";
    act("page", "-5");
    EXPECT_EQ(p.page, 0);
    // Back on the first page the slots are filled anew: the eighth slot holds 2204 + 7 = 2211.
    EXPECT_EQ(p.figureSlots[7].code, "R2211");
    // The second row's markup comes first, so the first row is drawn over it.
    EXPECT_LT(dyn().find("id=\"bm4\""), dyn().find("id=\"bm0\""));
}

TEST_F(BossDailyTest, ChallengeLabelsFollowTheCountersAndTheRewardRule) {
    // At level 100 the bosses of level 95 are within ten levels and stay listed, so all four
    // bosses have a cell under row 0.
    enter(100);
    const json bosses = {boss(2204, 95, {{"leftTimes", 0}}), boss(2263, 130, {{"usedTimes", 1}, {"leftTimes", 1}}),
                         boss(9000, 95, {{"leftTimes", 0}}), boss(2210, 95)};
    // The document lists 2263 before 2210, but cells follow the ids; the cell numbers below depend
    // on that sorting.
    openDaily(bossDoc(bosses));
    // Cells: 0 = 2204, 1 = 2210, 2 = 2263, 3 = 9000.
    EXPECT_EQ(cellLabel(0), "Desafio(0)");
    EXPECT_EQ(cellLabelStyle(0, "color"), "#888888");
    EXPECT_EQ(attr("#sk_s0", "src"), "web/bdf-stone4.png");
    EXPECT_EQ(count("[data-act=fight][data-id=\"2204\"]"), 0);
    EXPECT_EQ(attr("[data-act=none][data-id=\"2204\"]", "data-tip"), "0,4,130") << "the tip stays on the figure";
    EXPECT_EQ(count("[data-id=\"9000\"]"), 0) << "no tip and no challenge: no area";
    EXPECT_EQ(cellLabel(1), "Desafio(2)");
    EXPECT_EQ(count("[data-act=fight][data-id=\"2210\"]"), 2) << "figure and stone";
    EXPECT_EQ(attr("[data-act=fight][data-hv=s1]", "data-tip"), "1,129,130");
    // 2263 is in the reward set and its level of 130 is 30 above the player's 100. At level 120
    // the difference is exactly 10, which does not suffice, and the label turns back into a
    // challenge.
    EXPECT_EQ(cellLabel(2), "Recompensa(1)");
    EXPECT_EQ(cellLabelStyle(2, "font-size"), "9dp");
    // Ten levels above the player is not enough for the reward label.
    enter(120);
    // Choosing the row again lists the bosses for the new level. At 120 those of level 95 fall
    // out, which moves 2263 from cell 2 to cell 0.
    act("filter", "0");
    EXPECT_EQ(cellLabel(0), "Desafio(1)") << "only boss 2263 is left for a player of level 120";
    EXPECT_EQ(cellLabelStyle(0, "font-size"), "9.5dp");
    EXPECT_EQ(cellLabelStyle(0, "color"), "#ffff00");
    enter(0);
    act("filter", "0");
    EXPECT_EQ(cellLabel(2), "Desafio(1)") << "a player of level 0 never sees the reward label";

    // No challenges left today: every label reads 0 and nothing can be challenged.
    result("bossDailyGetData", true, bossDoc({boss(2210, 1)}, {{"usedTimes", 20}}));
    // The 20 used challenges eat up the default total of 20. This overrides the boss's own count,
    // which would still allow 2.
    EXPECT_EQ(cellLabel(0), "Desafio(0)");
    EXPECT_EQ(count("[data-act=fight]"), 0);
    EXPECT_TRUE(has(">0</div>"));
    // The counter: leftTimes, else the daily total (data before rules) less the used.
    const struct {
        json extra;
        const char* shown;
    } counters[] = {{{{"leftTimes", 7}}, "\">7</div>"},
                    {{{"totalTimes", 30}, {"data", {{"n", 4}}}}, "\">26</div>"},
                    {{{"bossConfig", {{"rules", {{"total", 12}}}}}, {"usedTimes", 2}}, "\">10</div>"},
                    {{{"usedTimes", 25}}, "\">0</div>"}};
    // Worked out: 30 less the n of 4 gives 26, the rule's 12 less 2 gives 10, and 20 less 25 is
    // held at 0 instead of going negative.
    for (const auto& c : counters) {
        result("bossDailyGetData", true, bossDoc({boss(2210, 1)}, c.extra));
        // The whole style is part of the searched text so that the number is found in the counter
        // itself and not in some other element that happens to show the same figure.
        EXPECT_TRUE(has(std::string("line-height:16.00dp; font-size:12.00dp; color:#ffffff; text-align:left; "
                                    "font-weight:bold; white-space:nowrap; overflow:hidden;") +
                        c.shown))
            << c.extra.dump() << "\n" << dyn();
    }
}

TEST_F(BossDailyTest, QuickFinishControlsNeedAnObjectOfCoupons) {
    const struct {
        const char* name;
        json dfd;
        int icons, quick;
        const char* text;
    } cases[] = {
        {"the boss's own id", {{"2221", 2221}}, 1, 1, "Combate rápido"},
        {"another number", {{"2221", 1}}, 1, 0, "Não desafiado"},
        {"coupons sent as text", "{\"2221\": 2221}", 0, 0, nullptr},
    };
    BossDaily& p = openDaily(bossDoc({boss(2221, 1)}));
    EXPECT_EQ(count("#sk_q0"), 0) << "without coupons no quick-finish controls";
    // The button appears only if the value stored under the boss's id is that id again. With
    // another number the icon stays but only a text stands beside it, and coupons sent as text
    // count as none, even if the text holds a valid object.
    for (const auto& c : cases) {
        result("bossDailyGetData", true, bossDoc({boss(2221, 1)}, {{"data", {{"dfd", c.dfd}}}}));
        EXPECT_EQ(count("#sk_q0"), c.icons) << c.name;
        EXPECT_EQ(count("[data-act=quick]"), c.quick) << c.name;
        if (c.text) EXPECT_TRUE(has(c.text)) << c.name;
    }
    // The last case left the panel without coupons, so the valid document is sent again before the
    // button is clicked.
    result("bossDailyGetData", true, bossDoc({boss(2221, 1)}, {{"data", {{"dfd", {{"2221", 2221}}}}}}));
    click("[data-act=quick]");
    EXPECT_NE(modalMessage(*game).find("Gastar 1 Cupom de Combate Rápido do Bestiário para pegar a recompensa?"),
              std::string::npos);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("bossDailyFinishByCard"), std::vector<json>{json::array({nullptr, 2221})});
    // A quick finish starts no battle, so it must not leave the panel waiting for one; otherwise
    // the next battle would close it.
    EXPECT_FALSE(p.challengePending);
}

TEST_F(BossDailyTest, AChallengeClosesThePanelOnlyWhenItsBattleBegins) {
    BossDaily& p = openDaily(bossDoc({boss(2210, 1)}));
    // Declined: nothing goes out.
    click("[data-act=fight][data-hv=s0]");
    EXPECT_NE(modalMessage(*game).find("Tem certeza que quer desafiar?"), std::string::npos);
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_FALSE(p.challengePending);
    // Confirmed, then refused: the message shows, the data is asked again
    // and another battle leaves the panel open.
    click("[data-act=fight][data-hv=s0]");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_TRUE(p.challengePending);
    EXPECT_EQ(calls("challengeBossDaily"), std::vector<json>{json::array({nullptr, 2210})});
    result("challengeBossDaily", false, json{{"message", "Sem desafios restantes."}});
    EXPECT_FALSE(p.challengePending);
    EXPECT_EQ(toast(), "Sem desafios restantes.");
    // One request comes from the opening and the second from the refusal, which makes the panel
    // fetch fresh counters.
    EXPECT_EQ(calls("bossDailyGetData").size(), 2u);
    // The panel's own answer to a battle it did not ask for (the battle
    // screen itself is the battle flow's).
    p.event("onBattleStart", json::array({json::object()}));
    // Without a pending challenge a battle event leaves the panel alone.
    EXPECT_TRUE(p.open);
    // An accepted challenge stays pending until its battle begins.
    const struct {
        const char* name;
        bool ok;
        json reply;
        bool pending;
    } replies[] = {{"empty result", true, json::object(), false},
                   {"ok with a body", true, json{{"ok", true}}, true},
                   {"wrapped", true, json{{"_result", json::array({{{"ok", true}}})}}, true},
                   {"failed with a body", false, json{{"ok", true}}, false}};
    // A reply keeps the challenge pending only if the call succeeded and its body is not empty;
    // either one missing returns the panel to idle.
    for (const auto& r : replies) {
        p.action("fight", "2210");
        ASSERT_TRUE(clickModal(*game, "go"));
        result("challengeBossDaily", r.ok, r.reply);
        EXPECT_EQ(p.challengePending, r.pending) << r.name;
        if (p.challengePending) {
            // onCmdReady counts as the start of the battle just as onBattleStart does. It closes
            // the panel and clears the flag, so the panel is opened again for the next case.
            p.event("onCmdReady", json::array({1}));
            EXPECT_FALSE(p.open) << r.name;
            EXPECT_FALSE(p.challengePending);
            open<BossDaily>("monster-log");
        }
    }
    // Reopening returns a pending challenge to idle.
    p.action("fight", "2210");
    ASSERT_TRUE(clickModal(*game, "go"));
    act("close", "");
    open<BossDaily>("monster-log");
    // If the flag outlived the reopening, a battle of some other origin would close the newly
    // opened panel.
    EXPECT_FALSE(p.challengePending);
}

TEST_F(BossDailyTest, HoverLightsTheStoneAndShowsTheDropTipBesideTheFigure) {
    json list = json::array();
    for (int id : {2204, 2210, 2221, 2230, 2240, 2241, 2242, 2243}) list.push_back(boss(id, 1));
    // The ids are in rising order, so list index and cell number agree and this is the boss 2230
    // in cell 3.
    list[3]["leftTimes"] = 0;  // cell 3 can only show its tip
    BossDaily& p = openDaily(bossDoc(list));
    Rml::Element* tip = doc()->GetElementById("tip");
    ASSERT_NE(tip, nullptr);

    hover("[data-hv=s2]");
    EXPECT_EQ(attr("#sk_s2", "src"), "web/bdf-stone2.png");
    EXPECT_EQ(tip->GetLocalProperty("display"), "block");
    // A first argument of 0 presses the pointer down and shows stone3; 2 releases it and brings
    // back stone2, the hovered picture. stone1 is the picture at rest.
    p.pointer(0, 0, 0);
    view();
    EXPECT_EQ(attr("#sk_s2", "src"), "web/bdf-stone3.png");
    p.pointer(2, 0, 0);
    view();
    EXPECT_EQ(attr("#sk_s2", "src"), "web/bdf-stone2.png");
    hoverNothing();
    EXPECT_EQ(attr("#sk_s2", "src"), "web/bdf-stone1.png");
    EXPECT_EQ(tip->GetLocalProperty("display"), "none");

    // Cell 3 (x 379, y 40): its tip at left 398, top 167; cell 7 at top 347.
    hover("[data-act=none][data-id=\"2230\"]");
    // The cells stand 125 dp apart from x 4, so cell 3 is at 4 + 3 x 125 = 379. Cell 7 lies in the
    // same column one row down, so its tip keeps the left edge and moves 180 dp lower.
    EXPECT_EQ(tip->GetLocalProperty("left"), "398dp");
    EXPECT_EQ(tip->GetLocalProperty("top"), "167dp");
    EXPECT_NE(tip->GetInnerRML().find("Material, Penas, Artefato secundário, Adereços raros<br/>"), std::string::npos)
        << tip->GetInnerRML();
    EXPECT_EQ(attr("#sk_s3", "src"), "web/bdf-stone4.png");
    p.pointer(0, 0, 0);
    view();
    EXPECT_EQ(attr("#sk_s3", "src"), "web/bdf-stone4.png") << "a disabled icon stays off";
    // The release comes before the next hover so that the press on cell 3 is not carried over to
    // cell 7.
    p.pointer(2, 0, 0);
    hover("[data-hv=s7]");
    EXPECT_EQ(tip->GetLocalProperty("top"), "347dp");
    EXPECT_EQ(tip->GetLocalProperty("left"), "398dp");
}

TEST_F(BossDailyTest, TheAutoPageHookTurnsAPageEveryFourSecondsFromTwentySix) {
    ScopedEnv hook("QZ_BD_AUTOPAGE", "1");
    json list = json::array();
    for (int i = 0; i < 9; ++i) list.push_back(boss(2204 + i, 1));
    BossDaily& p = openDaily(bossDoc(list));
    // The game clock moved by whole frames; the view runs at the clock reached.
    auto until = [&](double t) {
        while (game->gameTime + 2.0 < t) stepUndrawn(2.0);
        stepUndrawn(t - game->gameTime);
        view();
    };
    until(25.9);
    EXPECT_EQ(p.page, 0);
    until(26.05);
    EXPECT_EQ(p.page, 1);
    EXPECT_TRUE(has(">2 / 2</div>"));
    // Turning back by hand neither stops the hook nor restarts its interval: the next turn still
    // comes at 26 + 4 = 30.
    act("page", "-1");
    until(29.9);
    EXPECT_EQ(p.page, 0) << "no turn until the next four seconds are up";
    until(30.05);
    EXPECT_EQ(p.page, 1) << "page 2 of two pages is held to the last";
}

TEST_F(BossDailyTest, FiguresAnimateThroughDecodedFramesAndResumeWhereTheyStopped) {
    json list = json::array();
    for (int i = 0; i < 9; ++i) list.push_back(boss(2204 + i, 1));
    BossDaily& p = openDaily(bossDoc(list));
    const std::string first = attr("#bm0", "src");
    EXPECT_EQ(first, "/npc-motions/R2204/idle/1/0.png?v=npc-hd-v42");
    // Frames of the game until the first figure has moved on: its images
    // come from the fake content server and are shown only once decoded.
    for (int i = 0; i < 3000 && attr("#bm0", "src") == first; ++i) {  // hang guard only
        // Both lines are needed: the step moves the game clock that picks the frame, and the delay
        // gives the loading and decoding of images real time to finish.
        stepUndrawn(0.05);
        SDL_Delay(2);
    }
    const std::string moved = attr("#bm0", "src");
    ASSERT_NE(moved, first) << "the figure never changed its frame";
    ASSERT_EQ(p.figureFrames.count("R2204"), 1u);
    const int shown = p.figureFrames.at("R2204");
    // figureFrames is keyed by the picture code and must name the frame actually on screen, so the
    // address built from it has to equal the one shown.
    EXPECT_EQ(moved, npcIdleFrameUrl("R2204", shown, "", false));
    EXPECT_TRUE(isUiImageReady(moved)) << "only a decoded frame is shown";
    EXPECT_EQ(find("#bm0")->GetLocalProperty("top"), "12dp") << "the figure is kept at its top";
    // Away to the second page and back: the figure starts where it stopped.
    act("page", "1");
    EXPECT_EQ(attr("#bm0", "data-res"), "R2212");
    act("page", "-1");
    // The frame number is read again instead of using the one kept above, since the figure may
    // have moved on in between.
    EXPECT_EQ(attr("#bm0", "src"), npcIdleFrameUrl("R2204", p.figureFrames.at("R2204"), "", false));
    EXPECT_EQ(p.figureSlots[0].src, attr("#bm0", "src"));
}

TEST_F(BossDailyTest, HostileDocumentsAreDrawnWithoutFaultAndKeepThePagerSane) {
    // 1e308 still fits a double, so the parser accepts it, but adding to it or narrowing it to an
    // integer can go out of range. The same extremes also come as text, next to values of the
    // wrong type.
    const char* values[] = {"1e308", "-1e308", "\"NaN\"", "\"inf\"", "\"1e308\"", "null", "\"texto\"", "{}", "[]", "true"};
    BossDaily& p = openDaily(bossDoc({boss(2204, 1)}));
    for (const char* v : values) {
        const std::string t = v;
        // bossId stays valid while id takes the odd value, so the entry can still be recognised by
        // its second key when the first is unusable.
        const std::string entry = "{\"id\": " + t + ", \"bossId\": 2210, \"originalLevel\": " + t + ", \"usedTimes\": " + t +
                                  ", \"leftTimes\": " + t + ", \"isSuper\": " + t + ", \"resCode\": " + t +
                                  ", \"bodyCode\": \"B\", \"panelRaw\": {\"w\": " + t + ", \"h\": " + t + ", \"midX\": " + t +
                                  ", \"footY\": " + t + "}, \"name\": " + t + "}";
        const std::string doc = "{\"bossConfig\": {\"rules\": {\"maxPerBossTickets\": " + t + ", \"totalTimes\": " + t +
                                "}, \"bosses\": [" + entry + ", " + entry + ", " + t + "]}, \"list\": {\"2210\": " + entry +
                                ", \"x\": " + t + "}, \"data\": {\"n\": " + t + ", \"dfd\": {\"2210\": " + t +
                                "}}, \"usedTimes\": " + t + ", \"leftTimes\": " + t + ", \"totalTimes\": " + t + "}";
        const json parsed = json::parse(doc);
        // The document goes in by the push and by the reply, so both ways of delivery meet every
        // value.
        push("onOpenBossDailyPanel", json::array({parsed}));
        result("bossDailyGetData", true, parsed);
        // The last two steps are the ends of the 32-bit range: adding them to the page must
        // neither wrap round nor leave the single page.
        for (const char* page : {"1", "-1", "2147483647", "-2147483648"}) act("page", page);
        stepUndrawn(0.2);
        EXPECT_EQ(p.page, 0) << v;
        EXPECT_TRUE(has(">1 / 1</div>")) << v << "\n" << dyn();
        // Only two of the three array elements are objects built as bosses, so more than two
        // figures would mean that the bare value was drawn as one.
        EXPECT_LE(count("img[id^=bm]"), 2) << v;
    }
}

}  // namespace
}  // namespace qz::test
