// The help panel's pages as the document receives them: the activity
// page's track, chests and task list, a help tab's table, the notices and
// the welfare block, each drawn from a state fed through the panel's own
// result and document paths.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/panels/events/HelpFixture.h"

namespace qz::test::help_pages {
namespace {

using json = nlohmann::json;

// Feeds daily states and help documents to an opened help panel and searches the markup it
// produces. Each test opens a panel first, because the fixture's helpers read the one opened last.
// Those helpers return copies, so text taken before a click or a push has to be fetched again to
// show the change.
class HelpPagesTest : public HelpFixture {};

// Resumes after each match, so matches don't overlap: "aa" occurs twice in "aaaa". The part must
// not be empty, or the search would never move on.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

struct TrackCase {
    const char* name;
    const char* daily;
    const char* status;
    const char* fillWidth;  // nullptr: no fill
};

// The widths fit chests spread evenly, the last at 361.64dp, with the fill interpolated between
// neighbours. With three chests, 20 points lie halfway from 10 to 30, so halfway from 1/3 to 2/3
// of the track: 180.82dp. With two chests they lie halfway from 1/2 to the end: 271.23dp.
const TrackCase kTracks[] = {
    {"between two chests", R"({"points": 20, "milestones": [{"threshold": 10}, {"threshold": 30}, {"threshold": 60}]})",
     "Faltam 10 para o Baú Verde", "width:180.82dp"},
    {"a threshold reached exactly", R"({"points": 60, "milestones": [{"threshold": 10}, {"threshold": 60}]})",
     "Todos os baús alcançados", "width:361.64dp"},
    {"today's chest taken", R"({"points": 20, "awarded": true, "milestones": [{"threshold": 10}, {"threshold": 30}]})",
     "Baú de hoje já coletado", "width:271.23dp"},
    {"not synchronised", R"({"points": 20})", nullptr, nullptr},
};

TEST_F(HelpPagesTest, TheTrackNamesTheNextChestAndFillsUpToIt) {
    open();
    // One panel takes the cases in turn, so the last also shows that a state without milestones
    // replaces a synchronised one: its 20 points read as 0.
    for (const TrackCase& c : kTracks) {
        SCOPED_TRACE(c.name);
        push("onGetDailyActivityState", json::parse(c.daily));
        const std::string frame = dyn();
        if (c.status) EXPECT_NE(frame.find(std::string(">") + c.status + "<"), std::string::npos) << frame;
        if (c.fillWidth) {
            const std::size_t fill = frame.find("class=\"fl\"");
            ASSERT_NE(fill, std::string::npos);
            EXPECT_NE(frame.find(c.fillWidth, fill), std::string::npos);
        } else {
            EXPECT_EQ(frame.find("class=\"fl\""), std::string::npos);
            EXPECT_NE(frame.find(">0<"), std::string::npos) << "points 0 until synchronised";
            EXPECT_NE(list().find("sincronizando atividade"), std::string::npos);
        }
    }
}

TEST_F(HelpPagesTest, EachChestShowsItsStateAndOnlyTheReadyOneTakesAClick) {
    open();
    push("onGetDailyActivityState", json::parse(R"({"points": 50, "claimedIndex": 1, "onlineSeconds": 3725,
        "milestones": [{"index": 0, "threshold": 10, "state": "claimed", "iconCode": "2010100100001", "itemName": "Baú"},
                       {"index": 1, "threshold": 20, "state": "claimed"},
                       {"index": 2, "threshold": 40, "state": "ready"},
                       {"index": 3, "threshold": 80, "state": ""}]})"));
    const std::string frame = dyn();
    // Chests 0 and 1 are both claimed, but claimedIndex 1 makes chest 1 the one collected today,
    // which leaves chest 0 as the closed one.
    EXPECT_EQ(count(frame, ">Fechado hoje<"), 1u);
    EXPECT_EQ(count(frame, ">Coletado<"), 1u);
    EXPECT_EQ(count(frame, ">Coletar<"), 1u);
    // The locked chest shows what is missing: 80 - 50 = 30.
    EXPECT_EQ(count(frame, ">Faltam 30<"), 1u) << "an empty state is locked";
    EXPECT_EQ(count(frame, "data-act=\"claim\""), 1u);
    EXPECT_NE(frame.find("data-act=\"claim\" data-id=\"2\""), std::string::npos);
    EXPECT_EQ(count(frame, "class=\"glow\""), 2u) << "the ready chest and the one opened today";
    EXPECT_NE(frame.find("opacity: 0.45;"), std::string::npos) << "a closed chest's icon is dimmed";
    EXPECT_NE(frame.find("data-tip="), std::string::npos) << "a named reward has its tooltip";
    // 3725 seconds are 1 h, 2 min and 5 s; the seconds are dropped.
    EXPECT_NE(frame.find(">online 1h 2min<"), std::string::npos);
}

TEST_F(HelpPagesTest, TheTaskListFiltersByCategoryAndHidesUnhookedTasks) {
    Help& p = open();
    push("onGetDailyActivityState", json::parse(R"({"milestones": [], "tasks": [
        {"id": 1, "name": "A", "cat": "Torre", "num": 2, "max": 0, "go": {"panel": "market"}},
        {"id": 2, "name": "B", "cat": "Combate", "numStr": "1/3", "hooked": true, "go": {"mapId": 4}},
        {"id": 3, "name": "C", "cat": "Combate", "hooked": false, "go": {"mapId": 4}},
        {"id": 4, "name": "D", "cat": "Combate", "done": true, "num": 5, "max": 5, "go": {"panel": "market"}},
        {"id": 5, "name": "E", "cat": "Missões", "go": {}}]})"));
    std::string tasks = list();
    // The pattern leaves the class value open, so a card with further classes counts as well.
    EXPECT_EQ(count(tasks, "class=\"card"), 4u);
    EXPECT_EQ(tasks.find(">C<"), std::string::npos) << "hooked false never shows";
    EXPECT_NE(tasks.find(">2/Ilimitado<"), std::string::npos);
    EXPECT_NE(tasks.find(">1/3<"), std::string::npos);
    EXPECT_NE(tasks.find(">FEITO<"), std::string::npos);
    EXPECT_EQ(count(tasks, "data-act=\"task\""), 2u) << "neither the finished task nor one without a target";
    // Four cards take two rows of 36.2 units, so they stand two to a row.
    EXPECT_NEAR(p.contentHeight, 2 * 36.2f * Help::kDesignScale, 1e-3);
    click("cat", "Combate");
    tasks = list();
    EXPECT_EQ(count(tasks, "class=\"card"), 2u);
    click("cat", "Masmorras");
    EXPECT_NE(list().find("Nenhuma tarefa nesta categoria."), std::string::npos);
    EXPECT_FLOAT_EQ(p.contentHeight, 0.0f);
}

TEST_F(HelpPagesTest, AHelpTabShowsItsTableWithStarsAndButtons) {
    open("help");
    help(json::parse(R"({"tabs": [{"key": "guia"}], "panels": {"guia": {"rows": [
        {"name": "Sete", "score": 7, "panel": "farm"},
        {"name": "Menos", "score": -2},
        {"name": "Quase tres", "score": 2.9, "available": false, "panel": "pet"}]}}})"));
    const std::string table = list();
    // Scores are cut to whole stars from 0 to 5: 7 gives five, -2 none, and 2.9 two rather than
    // three.
    EXPECT_EQ(count(table, "web/star.png"), 7u) << "five, none and two";
    EXPECT_NE(table.find(">-<"), std::string::npos);
    EXPECT_NE(table.find("data-act=\"go\" data-id=\"farm\""), std::string::npos) << "help rows are not renamed";
    // The farm and pet rows: being unavailable dims a row but leaves its button's action in place.
    EXPECT_EQ(count(table, "data-act=\"go\""), 2u);
    // The semicolon is part of the match and keeps 0.5 from also matching 0.55.
    EXPECT_EQ(count(table, "opacity:0.5;"), 1u) << "the row without a panel has a faded button";
    EXPECT_EQ(count(table, "opacity: 0.55;"), 1u) << "the unavailable row is dimmed";
    EXPECT_NE(table.find(">Todos<"), std::string::npos);
}

TEST_F(HelpPagesTest, NoticesAndTheWelfareBlockGrowWithTheirText) {
    Help& p = open("notice");
    // The raw string is broken to splice in a body of 140 letters, enough for three lines. An
    // empty body still takes the height of one line, and the two further lines add 32.4 units.
    help(json::parse(R"({"tabs": [{"key": "notice"}, {"key": "welfare"}], "notices": [
        {"title": "Vazio", "body": ""}, {"title": "Longo", "body": ")" + std::string(140, 'x') + R"("}]})"));
    // Cards from 130: 54.8 units for one line, then 8 apart, 87.2 for three.
    EXPECT_NE(list().find("height:41.69dp"), std::string::npos);
    EXPECT_NE(list().find("height:66.33dp"), std::string::npos);
    // The sum is 296 units: 8 follow each card and 8 more end the page.
    EXPECT_NEAR(p.contentHeight, (130 + 54.8f + 8 + 87.2f + 8 + 8) * Help::kDesignScale, 0.01);
    click("tab", "welfare");
    const std::string block = list();
    EXPECT_NE(block.find(">0 pontos<"), std::string::npos);
    EXPECT_NE(block.find("height:163.85dp"), std::string::npos) << "the block's smallest height";
    EXPECT_NE(block.find("top:275.45dp"), std::string::npos) << "the tab's empty text 10 below 352.1";
    // This arrives while the welfare tab is showing, so the block has to follow the new state
    // without another click. The lone chest has index 3, so its button must carry the index sent
    // and not its position, 0.
    push("onGetDailyActivityState", json::parse(R"({"points": 12, "milestones": [
        {"index": 3, "threshold": 10, "state": "ready"}], "tasks": [{"name": "T", "hooked": false, "act": 4}]})"));
    const std::string synced = list();
    EXPECT_NE(synced.find(">12 pontos<"), std::string::npos);
    EXPECT_NE(synced.find("data-act=\"claim\" data-id=\"3\""), std::string::npos);
    EXPECT_NE(synced.find(">T<"), std::string::npos) << "this table lists every task";
    EXPECT_NE(synced.find("O Bau de Atividade so pode ser coletado 1x por dia"), std::string::npos);
}

}  // namespace
}  // namespace qz::test::help_pages
