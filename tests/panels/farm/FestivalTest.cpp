// The harvest festival panel in a game on the map: opened by its key, fed
// the festival documents the service answers and pushes, its view read as
// the markup it writes and its moves read from the fake service's record.
// No frame is drawn while a call is out, so the fixture's own answers are
// the only ones the panel sees.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/farm/Fazenda.h"
#include "panels/farm/Festival.h"
#include "support/LogCapture.h"
#include "tests/game/PanelFixture.h"

namespace qz::test::festival {
namespace {

using json = nlohmann::json;

// Each key of `extra` replaces the whole value under that key or adds it; nothing is merged
// deeper. With `{"pontos", 1}` the other nine defaults stay, so a test names just what it varies.
// The defaults make a delivery worth 3 x 10 = 30 points with no bonus.
json festivalDoc(const json& extra = json::object()) {
    json doc = {{"active", true}, {"pontos", 250}, {"fruits", 3}, {"perFruit", 10}, {"petBonus", 0},
                {"waterDay", 3}, {"waterLeft", 3}, {"waterPoints", 5}, {"chest", true}, {"chestSeeds", 2}};
    for (auto it = extra.begin(); it != extra.end(); ++it) doc[it.key()] = it.value();
    return doc;
}

// The class of the labelled button that reads `label`, or "" when none does.
std::string buttonClass(const std::string& view, const std::string& label) {
    // The label is pasted into the pattern as it is, so one with brackets or a plus must come
    // already escaped. The style has to follow the class directly, and the class must be a single
    // lowercase word; of several matches the first one counts.
    std::smatch m;
    const std::regex re("class=\"btn ([a-z]+)\" style=\"[^\"]*\">" + label + "<");
    return std::regex_search(view, m, re) ? m[1].str() : "";
}

// The search resumes one character after each hit, so overlapping occurrences are counted too.
int countOf(const std::string& view, const std::string& piece) {
    int n = 0;
    for (std::size_t at = view.find(piece); at != std::string::npos; at = view.find(piece, at + 1)) ++n;
    return n;
}

class FestivalTest : public PanelFixture<Festival> {
protected:
    FestivalTest() : PanelFixture("festival") {}

    void SetUp() override {
        PanelFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so without this check the
        // map would be entered on a half-built game.
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 40);
    }
    // Leaves the panel loaded and with no call waiting. The view runs before the answer, so the
    // opening's own "info" call is on record and is the one `doc` settles; tests that count calls
    // find it first. A test may call this again to put another document in place.
    Festival& open(const json& doc = festivalDoc()) {
        EXPECT_TRUE(game->openSysPanel("festival"));
        view();
        result("festivalColheita", true, doc);
        return *panel();
    }
    std::string markup() { return panel()->buildView(); }
};

// One milestone drawn against a score. `milestone` is raw JSON, so a row can also vary the type of
// a field; `border` is expected just where the chest is reached and not yet claimed.
struct MilestoneCase {
    const char* name;
    double pontos;
    const char* milestone;
    const char* fillWidth;
    bool fillOk;
    bool border;
    const char* label;
    const char* cls;
};

// The full bar is 118 dp: 250 of 500 points gives 59. 900 of 500 would give 212.4 and is held at
// 118, while 1 of 500 would give 0.24 and is raised to 3. A goal of 0 points counts as reached
// instead of being divided by.
const MilestoneCase kMilestones[] = {
    {"HalfWay", 250, R"({"pts": 500})", "width:59.00dp;", false, false, "Pegar", "off"},
    {"Reached", 500, R"({"pts": 500})", "width:118.00dp;", true, true, "Pegar", "pri"},
    {"Claimed", 900, R"({"pts": 500, "claimed": true})", "width:118.00dp;", true, false, "Pego", "off"},
    {"ZeroPointsIsFull", 0, R"({"pts": 0})", "width:118.00dp;", true, true, "Pegar", "pri"},
    {"BarlyStartedKeepsThreeDp", 1, R"({"pts": 500})", "width:3.00dp;", false, false, "Pegar", "off"},
    {"ClaimedAsNumber", 900, R"({"pts": 500, "claimed": 1})", "width:118.00dp;", true, false, "Pego", "off"},
};

// A ranking place no ranking has (at the edge of its type, below the first)
// is drawn as a dash; the rows around it keep their places.
TEST_F(FestivalTest, ARankingPlaceOutOfRangeIsNotPrinted) {
    open(festivalDoc({{"top", json::array({json{{"pos", 1}, {"nome", "Ana"}}, json{{"pos", 1e308}, {"nome", "Bia"}},
                                           json{{"pos", -1}, {"nome", "Caio"}}})}}));
    const std::string v = markup();
    EXPECT_EQ(countOf(v, "color:#ffd84a;\">1</div>"), 1) << v;
    // The searched piece starts after the colour, so a dash counts whatever colour its place is
    // drawn in.
    EXPECT_EQ(countOf(v, ";\">—</div>"), 2) << v;
    // 2147483647 is the largest 32-bit int, the number a clamped 1e308 would show.
    EXPECT_EQ(v.find("2147483647"), std::string::npos) << v;
}

TEST_F(FestivalTest, PointChestsAsATable) {
    for (const MilestoneCase& c : kMilestones) {
        SCOPED_TRACE(c.name);
        Festival& f = open(festivalDoc({{"pontos", c.pontos}, {"milestones", json::array({json::parse(c.milestone)})}}));
        (void)f;
        const std::string v = markup();
        const std::size_t fill = v.find("top:110.00dp; width:");
        ASSERT_NE(fill, std::string::npos) << v;
        // The 14 characters skipped are "top:110.00dp; ", so the comparison starts at "width:" and
        // covers the expected text through its semicolon.
        EXPECT_EQ(v.compare(fill + 14, std::string(c.fillWidth).size(), c.fillWidth), 0) << v.substr(fill, 40);
        EXPECT_EQ(v.find("class=\"fill ok\"") != std::string::npos, c.fillOk);
        EXPECT_EQ(v.find("border: 2dp #ffe27a;") != std::string::npos, c.border);
        EXPECT_EQ(buttonClass(v, c.label), c.cls);
    }
}

TEST_F(FestivalTest, TheDeliverButtonCountsThePointsWithTheAnimalsBonus) {
    open(festivalDoc({{"fruits", 10}, {"perFruit", 3}, {"petBonus", 15}}));
    // 10 fruits at 3 points make 30, and 15 percent more makes 34.5.
    EXPECT_EQ(buttonClass(markup(), "Entregar \\(\\+35\\)"), "pri") << "34.5 rounded up";
    open(festivalDoc({{"fruits", 0}}));
    const std::string v = markup();
    EXPECT_EQ(buttonClass(v, "Sem frutos"), "off");
    EXPECT_NE(v.find("data-act=\"deliver\""), std::string::npos) << "a grey button still sends its act";
    EXPECT_DOUBLE_EQ(Festival::deliverPoints(3, 10, 15), 35.0);
    // The product overflows a double to infinity, which has to come back as 0.
    EXPECT_DOUBLE_EQ(Festival::deliverPoints(1e300, 1e300, 0), 0.0) << "no infinity on the button";
}

TEST_F(FestivalTest, RewardsShowTheirAmountsAndTexts) {
    Festival& f = open();
    struct Row {
        double prata;
        const char* shown;
    };
    // The angle brackets pin the whole text of the element, so 999 can't match inside a longer
    // number.
    for (const Row& r : {Row{1500, ">1.5k<"}, Row{2000000, ">2kk<"}, Row{999, ">999<"}}) {
        SCOPED_TRACE(r.shown);
        EXPECT_NE(f.rewardRow(json{{"prata", r.prata}}, 0, 0, 30).find(r.shown), std::string::npos);
    }
    const std::string items = f.rewardRow(json{{"items", json::array({json{{"icon", "../x"}, {"n", 2}}})}}, 0, 0, 30);
    EXPECT_NE(items.find("img/eventos/icon-festival.png"), std::string::npos) << "a code that is not plain makes no path";
    EXPECT_NE(items.find(">x2<"), std::string::npos);
    // The text runs silver, items, title, although the JSON object itself keeps its keys sorted
    // with "items" first. Silver is written in full here, not shortened as in the row.
    EXPECT_EQ(Festival::rewardText(json{{"prata", 50000},
                                        {"items", json::array({json{{"name", "Semente"}, {"n", 2}}})},
                                        {"title", "Rei"}}),
              "50.000 Prata, Semente x2, título Rei");
    EXPECT_EQ(Festival::rewardText(json{{"items", json::array({json{{"name", "Ovo"}, {"n", 1}}})}}), "Ovo x1");
}

TEST_F(FestivalTest, NeighboursToWater) {
    json neighbours = json::array();
    for (int i = 0; i < 6; ++i) neighbours.push_back({{"cid", 950 + i}, {"nome", "N" + std::to_string(i)}, {"pontos", i}});
    // Six neighbours, 950 to 955, are one more than the list shows. Of the five drawn, 950 and 951
    // are watered, which leaves three active buttons.
    open(festivalDoc({{"neighbors", neighbours}, {"watered", json::array({950, "951"})}}));
    std::string v = markup();
    EXPECT_EQ(countOf(v, "data-act=\"water\""), 5) << "five rows at most";
    EXPECT_EQ(countOf(v, ">Regada<"), 2) << "watered as a number and as its text";
    EXPECT_EQ(countOf(v, "class=\"btn sec\""), 3);
    // This document has no "watered" list and replaces the earlier one entirely, so all five rows
    // are unwatered and grey purely because no watering is left.
    open(festivalDoc({{"neighbors", neighbours}, {"waterLeft", 0}}));
    v = markup();
    // The left position picks out the buttons of the neighbour rows, so other grey buttons of the
    // panel don't count.
    EXPECT_EQ(countOf(v, "class=\"btn off\" style=\"left:196.00dp;"), 5);
    EXPECT_EQ(countOf(v, "data-act=\"water\""), 5) << "grey buttons still send their act";
    open(festivalDoc({{"neighbors", "nenhum"}}));
    EXPECT_NE(markup().find("Nenhum vizinho no festival ainda."), std::string::npos);
}

TEST_F(FestivalTest, MovesGoOutOneAtATime) {
    Festival& f = open();
    act("deliver");
    act("chest");  // dropped: the deliver is still unanswered
    result("festivalColheita", true, festivalDoc());
    act("claim", "500");
    result("festivalColheita", true, festivalDoc());
    act("water", "950");
    result("festivalColheita", true, festivalDoc());
    const std::vector<json> sent = calls("festivalColheita");
    // Info, deliver, claim and water; a chest call sent or queued would make five.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], json::parse(R"([{"act": "info"}])"));
    EXPECT_EQ(sent[1], json::parse(R"([{"act": "deliver"}])"));
    // The act's argument arrives as text and must leave as a number: JSON 500 and "500" don't
    // compare equal.
    EXPECT_EQ(sent[2], json::parse(R"([{"act": "claim", "m": 500}])"));
    EXPECT_EQ(sent[3], json::parse(R"([{"act": "water", "cid": 950}])"));
    act("close");
    EXPECT_FALSE(f.open);
}

TEST_F(FestivalTest, AnswersAndPushesReplaceTheDocument) {
    LogCapture log;
    Festival& f = open();
    const std::string before = toast();
    // A push of two documents applies the second, and its message stays silent.
    push("onFestivalColheita", json::array({festivalDoc({{"pontos", 1}}), festivalDoc({{"pontos", 777}, {"msg", "Oi"}})}));
    EXPECT_EQ(f.data["pontos"], 777);
    EXPECT_EQ(toast(), before);
    EXPECT_TRUE(f.toastText.empty());
    // The answer of an act shows its message, refused or not.
    act("deliver");
    result("festivalColheita", true, festivalDoc({{"msg", "Você entregou 3 frutos: +30 pontos."}}));
    EXPECT_EQ(toast(), "Você entregou 3 frutos: +30 pontos.");
    EXPECT_EQ(f.toastText, "Você entregou 3 frutos: +30 pontos.");
    act("chest");
    // A refusal still carries a full document, so it replaces the data as well as showing its
    // message.
    result("festivalColheita", true, festivalDoc({{"msg", "O baú de hoje já foi aberto."}, {"ok", false}}));
    EXPECT_EQ(toast(), "O baú de hoje já foi aberto.");
    // A document without "active", or of another shape, changes nothing.
    const json kept = f.data;
    for (const char* bad : {R"({"msg": "erro"})", R"("texto")", "[]", "null", "42"}) {
        SCOPED_TRACE(bad);
        push("onFestivalColheita", json::parse(bad));
        // The same bad document is tried by both routes; this act makes the call that the next
        // line answers.
        act("info");
        result("festivalColheita", true, json::parse(bad));
        EXPECT_EQ(f.data, kept);
    }
    EXPECT_GE(log.count("[festival] documento sem \"active\" ignorado"), 1) << log.all();
    // A failed call says so and keeps the document.
    act("deliver");
    result("festivalColheita", false, json());
    EXPECT_EQ(toast(), "O Festival da Colheita não respondeu. Tente de novo.");
    EXPECT_EQ(f.data, kept);
}

TEST_F(FestivalTest, LoadingAndTheFestivalOutOfSeason) {
    // Opened without the helper, which would answer at once and hide the loading state.
    EXPECT_TRUE(game->openSysPanel("festival"));
    view();
    EXPECT_NE(markup().find("Carregando..."), std::string::npos);
    // No other field is sent, so the view must manage without points, chests or neighbours.
    result("festivalColheita", true, json{{"active", false}});
    EXPECT_NE(markup().find("O festival não está acontecendo agora."), std::string::npos);
    EXPECT_EQ(markup().find("Baús de pontos"), std::string::npos);
}

TEST_F(FestivalTest, PlantingLeadsToTheFarmWithTheGoldenSeed) {
    open();
    act("roca");
    auto farm = game->sysPanels.find("fazenda");
    ASSERT_NE(farm, game->sysPanels.end());
    EXPECT_TRUE(farm->second->open);
    EXPECT_FALSE(panel()->open) << "the farm takes the festival's place";
    // The cast to a reference throws if the panel is of another type, which fails the test instead
    // of reading through a null pointer.
    EXPECT_EQ(dynamic_cast<Fazenda&>(*farm->second).seedSel, "dourada");
}

TEST_F(FestivalTest, TheOpenPanelAsksAgainEveryThirtySeconds) {
    open();
    // The panel's view runs in the frame's update, before the clock moves on.
    stepUndrawn(29.0);
    // A step of no length lets the view see the clock at 29 s; without it the count below would be
    // taken before the panel had looked at the new time.
    stepUndrawn(0.0);
    EXPECT_EQ(calls("festivalColheita").size(), 1u);
    // 29 + 1.5 = 30.5 s, just past the interval, and again the empty step after it is where the
    // panel notices.
    stepUndrawn(1.5);
    stepUndrawn(0.0);
    const std::vector<json> sent = calls("festivalColheita");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], json::parse(R"([{"act": "info"}])"));
}

}  // namespace
}  // namespace qz::test::festival
