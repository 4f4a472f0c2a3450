// The experience ranking: the reply and the podium looks, the test file
// standing in for the reply, the header, podium, windowed rows and thumb,
// the fashion notes, drag scrolling, and the actions on an entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/BadData.h"
#include "panels/records/PlayerInfo.h"
#include "panels/records/RankPanel.h"
#include "rml/Rml.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// n entries; entry i has id 700 + i unless given, place i + 1.
json ranking(int n, json overrides = json::object()) {
    // Starting from an array keeps ranking(0) an empty list; a default json would stay null.
    json data = json::array();
    for (int i = 0; i < n; ++i)
        data.push_back({{"id", 700 + i}, {"name", "Jogador " + std::to_string(i + 1)}, {"classId", 1 + i % 4},
                        {"gender", 0}, {"level", 100 - i}});
    // Each override key is an entry index in decimal text, and its members are merged one by one:
    // "4" with id 101 changes only the id of the fifth entry, which keeps its name and level. Keep
    // keys below n, since indexing past the end would grow the array with nulls.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::size_t i = std::stoul(it.key());
        for (auto m = it->begin(); m != it->end(); ++m) data[i][m.key()] = m.value();
    }
    return {{"data", data}};
}

// Every test here plays as player 101 with the ranking closed. The usual order is open(), then
// result() to deliver a reply, then reading the markup through inner() or the panel's own fields.
class RankPanelTest : public PanelFixture<Rank> {
protected:
    RankPanelTest() : PanelFixture("rank") {}
    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // map would be entered on a half-prepared fixture.
        if (HasFatalFailure()) return;
        // Generated ids start at 700, so no entry is the player's own until a test overrides one
        // with 101.
        enterMap(101, "Ana", 40);
    }
    // EXPECT rather than ASSERT, because a function returning a value cannot use the fatal form.
    Rank& open() {
        EXPECT_TRUE(game->openSysPanel("rank"));
        view();
        return *panel();
    }
    // A missing element gives a marker text, so a check for an empty element fails too instead of
    // passing by accident.
    std::string inner(const char* id) {
        Rml::Element* e = panel()->document->GetElementById(id);
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    // Press, move and release at x 100, inside the list. Moving up scrolls down: 300 to 271
    // scrolls by 29.
    void drag(float fromY, float toY) {
        panel()->pointer(0, 100, fromY);
        panel()->pointer(1, 100, toY);
        panel()->pointer(2, 100, toY);
        view();
    }
    static bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
};

TEST_F(RankPanelTest, TheReplyGivesEntriesAndPodiumLooks) {
    Rank& p = open();
    EXPECT_TRUE(p.loading);
    EXPECT_TRUE(has(inner("top"), "Carregando ranking..."));
    EXPECT_EQ(calls("rankGet"), (std::vector<json>{json::array({nullptr, "exp"})}));
    json r = ranking(3, {{"0", {{"look", {{"dressResCode", "2060100002"}, {"dressName", "Aurora"}}}}},
                         {"1", {{"classId", 0}, {"look", json::object()}}}});
    // A bare number among the objects; it must not become a fourth entry.
    r["data"].push_back(7);
    result("rankGet", true, r);
    EXPECT_FALSE(p.loading);
    EXPECT_EQ(p.entries.size(), 3u) << "the number is skipped";
    EXPECT_TRUE(p.lookReady[0]) << p.entries[0].dump();
    EXPECT_FALSE(p.lookReady[1]) << "a class that stays 0 draws no look";
    EXPECT_FALSE(p.lookReady[2]) << "no look object";
    EXPECT_EQ(p.podiumLooks[0].id, 700);
    EXPECT_TRUE(p.hasDrawOver());
    const std::string top = inner("top");
    EXPECT_FALSE(has(top, "pf g1")) << "a drawn look has no portrait frame";
    EXPECT_TRUE(has(top, "pf g3"));
    EXPECT_TRUE(has(top, "Moda: Aurora"));
    EXPECT_TRUE(has(inner("inner"), "Só há jogadores no pódio por enquanto."));
    // Failed, not an object, no array: no entries, each with its text.
    struct Case {
        bool ok;
        json result;
        const char* text;
    };
    // The failed case carries five valid entries to prove that the ok flag decides, not the
    // payload.
    const Case cases[] = {{false, ranking(5), "Não foi possível carregar o ranking."},
                          {true, json("x"), "Sem jogadores no ranking."},
                          {true, json{{"data", {{"a", 1}}}}, "Sem jogadores no ranking."},
                          {true, json::array({ranking(0)}), "Sem jogadores no ranking."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result.dump());
        result("rankGet", c.ok, c.result);
        EXPECT_TRUE(p.entries.empty());
        // The earlier reply had made this look ready, so a reply without entries has to clear it.
        EXPECT_FALSE(p.lookReady[0]);
        EXPECT_TRUE(has(inner("top"), c.text));
        EXPECT_EQ(inner("inner"), "");
    }
}

TEST_F(RankPanelTest, HeaderPodiumRowsAndThumb) {
    Rank& p = open();
    struct Case {
        int entries;
        json overrides;
        const char* place;
        float content;
        bool thumb, vago;
    };
    // The podium takes three entries and the rest are rows 30 high with a gap of 3, so the content
    // is 33 * rows - 3: ten entries give 7 rows and 228, five give 2 rows and 63. A thumb appears
    // only when that exceeds the window's 166.
    const Case cases[] = {
        {2, json::object(), "Fora do top 2", 0, false, true},
        {10, {{"4", {{"id", 101}}}}, "Sua posição: 5º", 228, true, false},
        {50, json::object(), "Fora do top 50", 1548, true, false},
        {5, {{"1", {{"id", 101}}}}, "Sua posição: 2º", 63, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        result("rankGet", true, ranking(c.entries, c.overrides));
        const std::string top = inner("top"), rows = inner("inner");
        EXPECT_TRUE(has(top, c.place)) << top;
        EXPECT_FLOAT_EQ(p.contentHeight, c.content);
        EXPECT_EQ(has(rows, "class=\"bar\""), c.thumb);
        EXPECT_EQ(has(top, ">Vago<"), c.vago);
    }
    // Ten entries: the thumb is 166² / 228 high at the top.
    result("rankGet", true, ranking(10, {{"4", {{"id", 101}, {"online", true}}}, {"5", {{"online", 1}}}}));
    std::string rows = inner("inner");
    EXPECT_TRUE(has(rows, "left:590.00dp; top:0.00dp; width:4.00dp; height:120.86dp;")) << rows;
    // The own row: its tag instead of buttons, no act aimed at it.
    EXPECT_TRUE(has(rows, "class=\"row me\""));
    EXPECT_TRUE(has(rows, ">Você<"));
    // data-id is the index in the reply, counted from 0, so place 5 is 4.
    EXPECT_FALSE(has(rows, "data-act=\"insp\" data-id=\"4\""));
    EXPECT_TRUE(has(rows, "class=\"row odd\"")) << "place 4 is odd";
    EXPECT_TRUE(has(rows, "dot on")) << "a boolean online";
    EXPECT_EQ(rows.find("dot off"), std::string::npos) << "a number is no marker";
    // Rows overlapping the window only: y from -30 to 166.
    struct Scroll {
        float scroll;
        bool place4, place10;
    };
    // Place 4 starts at 0 and place 10 at 6 * 33 = 198. Scrolled by 31 they stand at -31 and 167,
    // both just outside; by 32 place 10 stands at 166, which still counts as inside.
    for (const Scroll& s : {Scroll{29, true, false}, Scroll{31, false, false}, Scroll{32, false, true},
                            Scroll{62, false, true}}) {
        drag(300, 300 - s.scroll);
        ASSERT_FLOAT_EQ(p.scroll, s.scroll);
        rows = inner("inner");
        EXPECT_EQ(has(rows, ">4</div>"), s.place4) << s.scroll;
        EXPECT_EQ(has(rows, ">10</div>"), s.place10) << s.scroll;
        // Back to the top, as the next offset is measured from 0.
        drag(300, 300 + s.scroll);
        ASSERT_FLOAT_EQ(p.scroll, 0);
    }
    drag(300, 100);
    EXPECT_FLOAT_EQ(p.scroll, 62) << "at most the content below the window";
    // The move goes down on purpose: if it counted, it would scroll back towards 0, while a move
    // up would be held at 62 anyway and prove nothing.
    p.pointer(0, 10, 300);
    p.pointer(1, 10, 400);
    EXPECT_FLOAT_EQ(p.scroll, 62) << "a press outside the list does not scroll";
    // A long name is cut to its cell.
    result("rankGet", true, ranking(5, {{"3", {{"name", "Um nome de jogador longo demais"}}}}));
    EXPECT_TRUE(has(inner("inner"), "...<"));
}

TEST_F(RankPanelTest, FashionNotes) {
    Rank& p = open();
    // Dress with a name, dress without one plus wings, wings alone, and no look: each must give
    // its own wording.
    result("rankGet", true,
           ranking(4, {{"0", {{"look", {{"dressResCode", "2060100002"}, {"dressName", "Aurora"}}}}},
                       {"1", {{"look", {{"dressResCode", "2060100002"}, {"wingResCode", "2070390001"}}}}},
                       {"2", {{"look", {{"wingResCode", "2070390001"}}}}}}));
    EXPECT_EQ(p.fashionNote(0), "Moda: Aurora");
    EXPECT_EQ(p.fashionNote(1), "Usando uma moda + asa");
    EXPECT_EQ(p.fashionNote(2), "Sem moda (corpo da classe) + asa");
    EXPECT_EQ(p.fashionNote(3), "") << "no look object";
}

// An entry whose id no player can have (below zero, or past the ids' type)
// is bad data: inspecting it opens nothing and says so.
TEST_F(RankPanelTest, AnEntryOfAnImpossibleIdIsToldAsBadData) {
    open();
    // 1e308 is a valid JSON number but fits no integer type, and converting it unchecked is
    // undefined in C++, so the range must be tested first.
    result("rankGet", true, ranking(4, {{"1", {{"id", -1}}}, {"2", {{"id", 1e308}}}}));
    for (const char* index : {"1", "2"}) {
        SCOPED_TRACE(index);
        act("insp", index);
        EXPECT_EQ(toast(), kBadDataText);
        EXPECT_EQ(game->sysPanels.count("pinfo"), 0u);
    }
}

TEST_F(RankPanelTest, ActionsOnEntries) {
    Rank& p = open();
    result("rankGet", true, ranking(6, {{"1", {{"id", 0}, {"name", ""}}}, {"2", {{"id", 101}}}, {"3", {{"name", ""}}}}));
    act("fr", "-4");
    EXPECT_EQ(toast(), "Pedido de amizade enviado para Jogador 1.") << "a negative index is entry 0";
    act("fr", "3");
    EXPECT_EQ(toast(), "Pedido de amizade enviado para ???.");
    // The requests carry the entries' ids, not the indexes given to the action.
    EXPECT_EQ(calls("addFriend"), (std::vector<json>{json::array({nullptr, 700}), json::array({nullptr, 703})}));
    act("team", "1");
    EXPECT_EQ(toast(), "Indisponível no momento. Tente de novo mais tarde.");
    act("insp", "2");  // the player's own entry
    act("insp", "9");  // beyond the entries
    EXPECT_EQ(game->sysPanels.count("pinfo"), 0u);
    // A drag of 3 dp still lets the click act; one of 5 dp does not.
    drag(300, 297);
    // Six entries give only 96 of content, less than the window, so it is the pointer's travel
    // that decides whether a click counts, not the scroll.
    act("insp", "4");
    EXPECT_EQ(pinfoTargetId, 704);
    EXPECT_EQ(pinfoTargetName, "Jogador 5");
    ASSERT_TRUE(game->openSysPanel("rank"));
    view();
    result("rankGet", true, ranking(6));
    drag(300, 295);
    act("insp", "0");
    // Still the earlier target; inspecting entry 0 would have set 700.
    EXPECT_EQ(pinfoTargetId, 704);
    // "refresh" after a drag still reloads.
    const std::size_t before = calls("rankGet").size();
    act("refresh");
    EXPECT_TRUE(p.loading);
    EXPECT_EQ(calls("rankGet").size(), before + 1);
}

TEST_F(RankPanelTest, ATestFileStandsInForTheReplyUnlessItIsBroken) {
    // The process id keeps test processes running side by side out of each other's files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qz-rank-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // panel reads it.
    std::ofstream(dir / "good.json") << ranking(4).dump();
    std::ofstream(dir / "bad.json") << "{\"data\": [";
    // The good file answers at once; a broken or missing one lets the
    // request go out, and its answer ends the wait.
    setEnv("QZ_RANK_FAKE", (dir / "good.json").string().c_str());
    // The variable has to be set before this, because opening already loads the ranking.
    Rank& p = open();
    EXPECT_FALSE(p.loading);
    EXPECT_EQ(p.entries.size(), 4u);
    EXPECT_TRUE(calls("rankGet").empty());
    std::size_t requests = 0;
    // missing.json is never written. Changing the variable between refreshes works because each
    // load looks at it again.
    for (const char* file : {"bad.json", "missing.json"}) {
        SCOPED_TRACE(file);
        setEnv("QZ_RANK_FAKE", (dir / file).string().c_str());
        act("refresh");
        EXPECT_TRUE(p.loading);
        EXPECT_EQ(calls("rankGet").size(), ++requests);
        result("rankGet", true, ranking(2));
        EXPECT_EQ(p.entries.size(), 2u);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qz::test
