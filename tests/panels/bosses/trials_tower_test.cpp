// The trials tower: its readers on tables of cases, and the panel the
// systems tile opens, answered the way the service answers (call results
// through handleEvent), drawn by the framework's per-frame view and clicked
// through its document.
#include "BossFixture.h"

#include "panels/PanelText.h"
#include "panels/bosses/TrialsTower.h"
#include "panels/SystemsWindow.h"

#include <string>

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST(TrialsReaders, FloorIdsStarsAndButtons) {
    const struct {
        const char* id;
        int floor;
    } ids[] = {{"9", 5},   {"0", 1},  {"-2", 1}, {"abc", 1}, {"3abc", 3}, {"", 1},
               {"4", 4},   {"+2", 2}, {" 2", 1}, {"99999999999999999999", 5}, {"-", 1}};
    for (const auto& c : ids) EXPECT_EQ(trialsFloorOfId(c.id), c.floor) << '"' << c.id << '"';
    const struct {
        int score, stars;
    } scores[] = {{66, 3}, {65, 2}, {51, 2}, {50, 1}, {2, 1}, {1, 0}, {0, 0}, {-7, 0}, {1000, 3}};
    for (const auto& c : scores) EXPECT_EQ(trialsStars(c.score), c.stars) << c.score;
    EXPECT_EQ(trialsButton(459, 284, 70, 21, "Receber", true, "first", 10.5f),
              "<button class=\"btn hit\" data-act=\"first\" style=\"left:459.00dp; top:284.00dp; width:70.00dp; "
              "height:21.00dp; line-height:18.00dp; font-size:10.50dp;\">Receber</button>");
    const std::string off = trialsButton(1, 2, 30, 40, "<A & B>", false, "start", 12);
    EXPECT_EQ(off.rfind("<button class=\"btn off\" style=", 0), 0u) << off;
    EXPECT_EQ(off.find("data-act"), std::string::npos) << off;
    EXPECT_EQ(off.find("data-id"), std::string::npos) << off;
    EXPECT_NE(off.find(">&lt;A &amp; B&gt;</button>"), std::string::npos) << off;
}

// Five floor entries; the given ones replace the defaults (floor 1 open).
json floorsDoc(std::initializer_list<std::pair<int, json>> changes = {}, json extra = json::object()) {
    json floors = json::array();
    for (int k = 1; k <= 5; ++k) floors.push_back({{"unlocked", k == 1}});
    for (const auto& [k, entry] : changes) floors[k - 1] = entry;
    json doc = {{"floors", floors}, {"m", 5}, {"n", 0}};
    for (auto it = extra.begin(); it != extra.end(); ++it) doc[it.key()] = it.value();
    return doc;
}

json items(int n, json base = {{"iconCode", "4130220000101"}}) {
    json out = json::array();
    for (int i = 0; i < n; ++i) {
        json item = base;
        item["id"] = 7000 + i;
        out.push_back(item);
    }
    return out;
}

class TrialsTest : public BossTest {
protected:
    TrialsPanel& tower() {
        game->openSystems();
        openFeatureByKey(*game, "sys", "judgement-land");
        auto* p = dynamic_cast<TrialsPanel*>(panel("judgement-land"));
        if (!p) throw std::runtime_error("the systems tile made no trials panel");
        current = "judgement-land";
        view();
        return *p;
    }
    void reply(const json& doc, const std::string& method = "trialsPanelInit") { result(method, true, doc); }
    int stars() { return count("img[src='web/trials/star.png']"); }
    // The class of the last labelled button reading the text (the upper
    // layer's, when a table repeats a label of the main view).
    std::string button(const std::string& text) {
        std::vector<Rml::Element*> found;
        doc()->QuerySelectorAll(found, "button.btn");
        std::string cls = "<sem botão " + text + ">";
        for (Rml::Element* e : found)
            if (e->GetInnerRML() == text) cls = e->GetAttribute("class", std::string());
        return cls;
    }
};

TEST_F(TrialsTest, TheSystemsTileOpensTheTowerBeforeItsDataArrives) {
    TrialsPanel& p = tower();
    EXPECT_TRUE(p.open);
    EXPECT_EQ(calls("trialsPanelInit"), std::vector<json>{json::array({nullptr})});
    // Before the first reply: floor 1 open and chosen, the rest locked, no
    // stars, no rewards, nothing to start and no challenge count.
    EXPECT_EQ(count("img[src='web/trials/f1.png']"), 1);
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(count("img[src='web/trials/f" + std::to_string(k) + "x.png']"), 1) << k;
    EXPECT_EQ(count("img[src='web/trials/sel.png']"), 1);
    EXPECT_EQ(stars(), 0);
    EXPECT_EQ(count(".slot"), 0);
    EXPECT_EQ(button("Receber"), "btn off");
    EXPECT_EQ(button("Inserir desafio"), "btn off");
    EXPECT_FALSE(has("Desafios restantes"));
    EXPECT_TRUE(has("Danatos, um dos primeiros chefes"));
    EXPECT_TRUE(has("Desafio um"));
    EXPECT_EQ(count("button.hit[data-act='floor']"), 5);
    // The close button closes it.
    click("button.xbtn[data-act='close']");
    EXPECT_FALSE(p.open);
}

TEST_F(TrialsTest, OnlyASuccessfulTrialsReplyWithFloorsIsAdopted) {
    TrialsPanel& p = tower();
    const struct {
        const char* method;
        bool ok;
        json payload;
    } ignored[] = {{"trialsPanelInit", false, floorsDoc()},
                   {"bossDailyGetData", true, floorsDoc()},
                   {"getTrials", true, floorsDoc()},
                   {"trialsPanelInit", true, {{"m", 5}}},
                   {"trialsPanelInit", true, json::array({1, 2})},
                   {"trialsPanelInit", true, "floors"},
                   {"trialsPanelInit", true, nullptr}};
    for (const auto& c : ignored) {
        result(c.method, c.ok, c.payload);
        EXPECT_TRUE(p.data.empty()) << c.method << " " << c.payload.dump() << " -> " << p.data.dump();
        EXPECT_FALSE(has("Desafios restantes")) << c.method;
    }
    // Wrapped as the service wraps it, with floors of the wrong type: taken,
    // and every floor reads as locked.
    reply(json{{"_result", {{"floors", "x"}, {"m", 2}}}});
    EXPECT_TRUE(has("Desafios restantes: 2"));
    EXPECT_EQ(count("img[src='web/trials/f1x.png']"), 1);
    EXPECT_EQ(button("Inserir desafio"), "btn off");
}

TEST_F(TrialsTest, SelectingFloorsAndTheRepliesThatMoveTheSelectionBack) {
    TrialsPanel& p = tower();
    // A floor chosen before the first reply is moved back to floor 1 by it.
    act("floor", "3");
    ASSERT_EQ(p.selectedFloor, 3);
    reply(floorsDoc({{2, {{"unlocked", true}}}, {3, {{"unlocked", true}}}}));
    EXPECT_EQ(p.selectedFloor, 1);
    const struct {
        const char* id;
        int floor;
    } picks[] = {{"9", 5}, {"0", 1}, {"-2", 1}, {"abc", 1}, {"3abc", 3}};
    for (const auto& c : picks) {
        act("floor", c.id);
        EXPECT_EQ(p.selectedFloor, c.floor) << c.id;
    }
    // A locked floor shows its details but cannot be started.
    act("floor", "5");
    EXPECT_TRUE(has("Hakkas"));
    EXPECT_EQ(count("img[src='web/trials/f5x.png']"), 1);
    EXPECT_EQ(button("Inserir desafio"), "btn off");
    // The chosen open floor starts with its number alone.
    click("button.hit[data-act='floor'][data-id='3']");
    EXPECT_EQ(p.selectedFloor, 3);
    EXPECT_TRUE(has("Orlando"));
    click("button.btn[data-act='start']");
    EXPECT_EQ(calls("trialsStart"), std::vector<json>{json::array({3})});
    // A reply that keeps floor 3 open keeps it; one that locks it goes back to 1.
    reply(floorsDoc({{3, {{"unlocked", true}}}}), "trialsStart");
    EXPECT_EQ(p.selectedFloor, 3);
    reply(floorsDoc({{3, {{"unlocked", 1}}}}), "trialsStart");
    EXPECT_EQ(p.selectedFloor, 1);
}

TEST_F(TrialsTest, StarsFlagsAndTheRemainingChallenges) {
    tower();
    const struct {
        int score, stars;
    } scores[] = {{66, 3}, {65, 2}, {51, 2}, {50, 1}, {2, 1}, {1, 0}, {0, 0}};
    for (const auto& c : scores) {
        reply(floorsDoc({{4, {{"unlocked", true}, {"score", c.score}}}}));
        EXPECT_EQ(stars(), c.stars) << c.score;
    }
    // Stars lie on the floor's plate, the first at (x + 48, y + 44).
    reply(floorsDoc({{2, {{"unlocked", true}, {"score", 66.9}}}}));
    EXPECT_EQ(count("img[src='web/trials/star.png'][style^='left:255.00dp; top:171.00dp;']"), 1) << dyn();
    // Only the JSON boolean true opens a floor.
    for (const json& flag : {json(1), json("true"), json(nullptr)}) {
        reply(floorsDoc({{2, {{"unlocked", flag}}}}));
        EXPECT_EQ(count("img[src='web/trials/f2x.png']"), 1) << flag.dump();
    }
    reply(floorsDoc({{1, json("not an entry")}}));
    EXPECT_EQ(count("img[src='web/trials/f1x.png']"), 1);
    const struct {
        json m, n;
        const char* line;
    } left[] = {{3, 5, "Desafios restantes: 0"}, {5, 2.5, "Desafios restantes: 2"}, {5, 0, "Desafios restantes: 5"},
                {"4", nullptr, "Desafios restantes: 4"}, {1e300, -1e300, "Desafios restantes: 2147483647"}};
    for (const auto& c : left) {
        reply(floorsDoc({}, {{"m", c.m}, {"n", c.n}}));
        EXPECT_TRUE(has(c.line)) << c.m.dump() << " " << c.n.dump() << "\n" << dyn();
    }
}

TEST_F(TrialsTest, FirstVictoryRewardsAndTheirButton) {
    tower();
    const struct {
        json passed, firstTaken;
        const char* text;
        const char* cls;
    } cases[] = {{true, false, "Receber", "btn hit"},   {true, true, "Recebido", "btn off"},
                 {false, true, "Recebido", "btn off"},  {false, false, "Receber", "btn off"},
                 {1, false, "Receber", "btn off"},      {true, "true", "Receber", "btn hit"}};
    for (const auto& c : cases) {
        reply(floorsDoc({{1, {{"unlocked", true}, {"passed", c.passed}, {"firstTaken", c.firstTaken}}}}));
        EXPECT_EQ(button(c.text), c.cls) << c.passed.dump() << " " << c.firstTaken.dump();
    }
    click("button.btn[data-act='first']");
    EXPECT_EQ(calls("trialsFirstKillAwardTake"), std::vector<json>{json::array({1})});
    // At most five slots, at their places; quantities above 1 numbered
    // (truncated), an item without an icon an empty frame.
    json first = items(7);
    first[0]["quantity"] = 2.9;
    first[1]["quantity"] = 1;
    first[2].erase("iconCode");
    first[2]["quantity"] = 4;
    reply(floorsDoc({{1, {{"unlocked", true}, {"first", first}}}}));
    EXPECT_EQ(count(".slot"), 5);
    EXPECT_EQ(count(".slot img"), 4);
    EXPECT_EQ(count(".slot .num"), 2);
    EXPECT_EQ(count("div.tipz"), 5);
    static const char* const lefts[] = {"401.00", "441.00", "479.00", "518.00", "557.00"};
    for (const char* x : lefts)
        EXPECT_EQ(count(std::string(".slot[style^='left:") + x + "dp; top:242.00dp;']"), 1) << x;
    std::vector<Rml::Element*> numbers;
    doc()->QuerySelectorAll(numbers, ".slot .num");
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0]->GetInnerRML(), "2");
    EXPECT_EQ(numbers[1]->GetInnerRML(), "4");
    // A list of the wrong type shows no reward.
    reply(floorsDoc({{1, {{"unlocked", true}, {"first", {{"iconCode", "1"}}}}}}));
    EXPECT_EQ(count(".slot"), 0);
}

TEST_F(TrialsTest, TheWeeklyTableItsClaimAndTheTooltipsOfEachLayer) {
    TrialsPanel& p = tower();
    const struct {
        json weeklyFloor, weeklyTaken;
        const char* text;
        const char* cls;
        int rowOn;
    } claims[] = {{0, nullptr, "Recompensa", "btn off", 0},   {3, nullptr, "Receber", "btn hit", 3},
                  {3, true, "Recebido", "btn off", 3},        {3, 1, "Receber", "btn hit", 3},
                  {-1, nullptr, "Receber", "btn off", 0},     {5.7, false, "Receber", "btn hit", 5}};
    click("button.week[data-act='weekly']");
    ASSERT_TRUE(p.weeklyShown);
    for (const auto& c : claims) {
        reply(floorsDoc({}, {{"weeklyFloor", c.weeklyFloor}, {"weeklyTaken", c.weeklyTaken}}));
        EXPECT_EQ(button(c.text), c.cls) << c.weeklyFloor.dump() << " " << c.weeklyTaken.dump();
        EXPECT_EQ(count("div.row.on"), c.rowOn ? 1 : 0) << c.weeklyFloor.dump();
        EXPECT_EQ(count("div.row"), 5);
        if (c.rowOn) {
            const std::string top = fmtFloat2(92.5f + 52.0f * static_cast<float>(c.rowOn - 1));
            EXPECT_EQ(count("div.row.on[style^='left:145.50dp; top:" + top + "dp;']"), 1) << dyn();
        }
    }
    click("button.btn[data-act='take']");
    EXPECT_EQ(calls("trialsAwardTake"), std::vector<json>{json::array({nullptr})});
    // Two first-victory rewards on floor 1, eight weekly ones on floor 2 (six shown).
    reply(floorsDoc({{1, {{"unlocked", true}, {"first", items(2)}}}, {2, {{"weekly", items(8)}}}}));
    EXPECT_EQ(count(".slot"), 2 + 6);
    EXPECT_EQ(count("div.tipz"), 6) << "only the weekly table's slots show tips";
    click("button.hit[data-act='rules']");
    ASSERT_TRUE(p.rulesShown);
    EXPECT_EQ(count("div.tipz"), 0) << "with both tables open no slot shows a tip";
    for (const char* line : kTrialsRuleLines) EXPECT_TRUE(has(escRml(line))) << line;
    // "OK" closes both tables.
    click("button.btn[data-act='back']");
    EXPECT_FALSE(p.weeklyShown || p.rulesShown);
    EXPECT_EQ(count("div.tipz"), 2);
    EXPECT_EQ(count("div.veil"), 0);
    // The rules alone, then the weekly table's own back button.
    click("button.hit[data-act='rules']");
    EXPECT_EQ(count("div.tipz"), 0);
    act("weekly", "");
    click("button.xbtn[data-act='back']");
    EXPECT_FALSE(p.weeklyShown || p.rulesShown);
    // Reopening closes the tables, keeps the data and asks again.
    act("weekly", "");
    act("rules", "");
    click("button.xbtn[data-act='close']");
    ASSERT_FALSE(p.open);
    tower();
    EXPECT_FALSE(p.weeklyShown || p.rulesShown);
    EXPECT_EQ(count(".slot"), 2);
    EXPECT_EQ(calls("trialsPanelInit").size(), 2u);
}

TEST_F(TrialsTest, TheHelperLinkAndUnknownActions) {
    TrialsPanel& p = tower();
    reply(floorsDoc());
    const std::string before = dyn();
    act("nonsense", "1");
    act("", "");
    EXPECT_EQ(dyn(), before);
    click("button.hit[data-act='helper']");
    EXPECT_EQ(calls("trialsTimerAward"), std::vector<json>{json::array({nullptr})});
    EXPECT_FALSE(p.wheelScroll());
    // Each floor description belongs to its floor.
    for (int k = 1; k <= kTrialsFloors; ++k) {
        act("floor", std::to_string(k));
        EXPECT_TRUE(has(escRml(kTrialsFloorTexts[k - 1]))) << k;
    }
}

}  // namespace
}  // namespace qz::test
