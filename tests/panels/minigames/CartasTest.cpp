// The monster card game's panel in a game against the fake service: the acts
// and the one remote call they send, the replies it keeps or ignores, its
// messages, and the four tabs drawn from the state a reply brings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/minigames/Cartas.h"
#include "rml/Rml.h"
#include "support/ScrollBarPixels.h"
#include "tests/game/PanelFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

json card(long long id, int rar, int cls, int n) {
    return {{"id", id}, {"name", "Carta " + std::to_string(id)}, {"icon", ""}, {"rar", rar}, {"cls", cls},
            {"atk", 5}, {"def", 4}, {"n", n}};
}

json albumState() {
    return {{"albums", json::array({{{"map", 1001}, {"name", "Floresta"}, {"lv", 10}, {"have", 2}, {"total", 3}},
                                    {{"map", 1002}, {"name", "Caverna"}, {"lv", 25}, {"have", 4}, {"total", 4}},
                                    {{"map", 1003}, {"name", "Deserto"}, {"claimed", true}}})},
            {"album", {{"map", 1001}, {"name", "Floresta"}, {"lv", 10},
                       {"cards", json::array({card(11, 1, 3, 1), card(12, 2, 2, 3), card(13, 3, 7, 0)})},
                       {"reward", {{"prata", 50000}, {"items", json::array({{{"name", "Baú"}, {"n", 1}}})}}}}},
            {"craftCost", {{"1", 10}, {"3", 60}}},
            {"po", 30},
            {"dupes", 2},
            {"dupeDust", 4}};
}

class CartasTest : public PanelFixture<Cartas> {
protected:
    CartasTest() : PanelFixture("cartas") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 30);
    }
    Cartas& open() {
        EXPECT_TRUE(game->openSysPanel("cartas"));
        Cartas* p = panel();
        if (!p) throw std::runtime_error("no card panel");
        view();
        return *p;
    }
    Cartas& openWith(const json& state) {
        Cartas& p = open();
        result("cartasMonstros", true, state);
        return p;
    }
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem dyn>");
    }
    static bool has(const std::string& markup, const std::string& part) { return markup.find(part) != std::string::npos; }
};

TEST_F(CartasTest, OpeningAsksForTheStateAndShowsTheLoadingTextUntilAReplyHasAlbums) {
    Cartas& p = open();
    EXPECT_EQ(calls("cartasMonstros"), std::vector<json>({json::array({{{"act", "info"}}})}));
    EXPECT_TRUE(has(dyn(), "Embaralhando as cartas...")) << dyn();
    // Replies that are not a state change nothing.
    for (const json& ignored : {json("x"), json::array({1, 2}), json{{"po", 5}}, json(nullptr)}) {
        result("cartasMonstros", true, ignored);
        EXPECT_TRUE(has(dyn(), "Embaralhando as cartas...")) << ignored.dump();
        EXPECT_FALSE(p.data.contains("po"));
    }
    // The state may come wrapped as the service's envelope writes it.
    result("cartasMonstros", true, json{{"_result", json::array({albumState()})}});
    EXPECT_EQ(p.selAlbum, 1001);
    EXPECT_TRUE(has(dyn(), "Álbum: Floresta")) << dyn();
    EXPECT_TRUE(has(dyn(), "Pó de Carta: 30"));
    // Closing and opening again shows the kept state at once and asks again.
    p.action("close", "");
    EXPECT_FALSE(p.open);
    open();
    EXPECT_TRUE(has(dyn(), "Álbum: Floresta"));
    EXPECT_EQ(calls("cartasMonstros").size(), 2u);
}

// Each act and the argument it sends; the selected album's map rides along.
TEST_F(CartasTest, EveryActSendsItsArgumentWithTheSelectedMap) {
    Cartas& p = openWith(albumState());
    struct Row {
        const char* act;
        const char* id;
        json sent;
    };
    const Row rows[] = {
        {"craft", "13", {{"act", "craft"}, {"id", 13}, {"map", 1001}}},
        {"dust", "", {{"act", "dust"}, {"map", 1001}}},
        {"toggle", "12abc", {{"act", "toggle"}, {"id", 12}, {"map", 1001}}},
        {"toggle", "nada", {{"act", "toggle"}, {"id", 0}, {"map", 1001}}},
        {"autodeck", "", {{"act", "autodeck"}, {"map", 1001}}},
        {"duel", "t2", {{"act", "duel"}, {"opp", "t2"}, {"map", 1001}}},
        {"play", "3", {{"act", "play"}, {"idx", 3}, {"map", 1001}}},
        {"leave", "", {{"act", "leave"}, {"map", 1001}}},
        {"claim", "", {{"act", "album"}, {"map", 1001}}},
        {"alb", "1002", {{"act", "info"}, {"map", 1002}}},
        {"craft", "9007199254740993", {{"act", "craft"}, {"id", 9007199254740993LL}, {"map", 1002}}},
    };
    std::vector<json> expected{json::array({{{"act", "info"}}})};
    for (const Row& row : rows) {
        p.action(row.act, row.id);
        expected.push_back(json::array({row.sent}));
        // A state without an album detail keeps the selection as it is and
        // clears the call's repeat mark.
        result("cartasMonstros", true, json{{"albums", json::array()}});
    }
    // Acts that only move the view send nothing; unknown acts do nothing.
    for (const char* local : {"tab", "albpage", "deckpage", "nada"}) p.action(local, "1");
    EXPECT_EQ(calls("cartasMonstros"), expected);
    // A second act while the first is unanswered is dropped.
    p.action("dust", "");
    p.action("autodeck", "");
    expected.push_back(json::array({{{"act", "dust"}, {"map", 1002}}}));
    EXPECT_EQ(calls("cartasMonstros"), expected);
}

TEST_F(CartasTest, MessagesFailuresAndTheDuelTab) {
    Cartas& p = openWith(albumState());
    p.action("tab", "rank");
    // A failed call keeps the state and says so.
    result("cartasMonstros", false, json(nullptr));
    EXPECT_EQ(toast(), "As Cartas não responderam. Tente de novo.");
    EXPECT_EQ(p.selAlbum, 1001);
    EXPECT_TRUE(has(dyn(), "Melhores duelistas"));
    // A refused act shows its message in the toast and the message box.
    json refused = albumState();
    refused["msg"] = "Pó de carta insuficiente.";
    refused["ok"] = false;
    result("cartasMonstros", true, refused);
    EXPECT_EQ(toast(), "Pó de carta insuficiente.");
    EXPECT_EQ(p.lastMsg, "Pó de carta insuficiente.");
    Rml::Element* box = p.document->GetElementById("toast");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetInnerRML(), "Pó de carta insuficiente.");
    EXPECT_EQ(box->GetProperty("display"), "block");
    // An empty message leaves the last one; a duel switches to its tab.
    json duel = albumState();
    duel["msg"] = "";
    duel["duel"] = {{"oppName", "Tito"}, {"round", 1}, {"score", json::array({0, 0})}};
    result("cartasMonstros", true, duel);
    EXPECT_EQ(p.tab, "duel");
    EXPECT_EQ(p.lastMsg, "Pó de carta insuficiente.");
    EXPECT_TRUE(has(dyn(), "Duelo contra Tito")) << dyn();
    // The message box hides 7 s of game time after the message came.
    for (int i = 0; i < 32; ++i) frame(0.25);
    EXPECT_EQ(box->GetProperty("display"), "none");
}

struct AlbumRow {
    const char* name;
    int albums;
    int page;           // albumPage asked for by clicks
    const char* label;  // the page label drawn
    bool prevOn, nextOn;
};

class CartasAlbumPagesTest : public CartasTest, public ::testing::WithParamInterface<AlbumRow> {};

TEST_P(CartasAlbumPagesTest, PagesAndPagerButtons) {
    const AlbumRow& row = GetParam();
    json state = albumState();
    state["albums"] = json::array();
    for (int i = 0; i < row.albums; ++i) state["albums"].push_back({{"map", 2000 + i}, {"name", "A" + std::to_string(i)}});
    Cartas& p = openWith(state);
    for (int i = 0; i < row.page; ++i) p.action("albpage", "1");
    view();
    p.action("albpage", "-1");
    p.action("albpage", "1");
    view();
    const std::string m = dyn();
    EXPECT_TRUE(has(m, row.label)) << m;
    EXPECT_EQ(has(m, "data-act=\"albpage\" data-id=\"-1\""), row.prevOn) << m;
    EXPECT_EQ(has(m, "data-act=\"albpage\" data-id=\"1\""), row.nextOn) << m;
}

INSTANTIATE_TEST_SUITE_P(Albums, CartasAlbumPagesTest,
                         ::testing::Values(AlbumRow{"none", 0, 0, "Página 1/1", false, false},
                                           AlbumRow{"ten", 10, 0, "Página 1/1", false, false},
                                           AlbumRow{"eleven", 11, 1, "Página 2/2", true, false},
                                           AlbumRow{"stalePage", 11, 7, "Página 2/2", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CartasTest, TheAlbumDetailDrawsCardsCraftButtonsAndTheReward) {
    Cartas& p = openWith(albumState());
    std::string m = dyn();
    // Three cards of 80 dp centred in the frame: the first at 270 + (464 - 252) / 2.
    EXPECT_TRUE(has(m, "left:376.00dp; top:100.00dp; width:80.00dp; height:112.00dp;")) << m;
    EXPECT_TRUE(has(m, "img/sistemas/carta-3.png"));
    // The missing epic card costs 60 of the 30 dust: drawn, not clickable.
    EXPECT_TRUE(has(m, ">Fabricar 60</div>"));
    EXPECT_FALSE(has(m, "data-act=\"craft\""));
    EXPECT_TRUE(has(m, ">x3</div>"));
    EXPECT_TRUE(has(m, ">50.000 Prata, Baú x1</div>"));
    EXPECT_TRUE(has(m, ">Falta carta</div>"));
    EXPECT_TRUE(has(m, ">Repetidas: +4 pó</div>"));
    EXPECT_TRUE(has(m, ">OK</div>"));  // the claimed album of the list
    // Six cards are 70 dp wide; one card sits at 462; a rarity without a
    // cost crafts for 0 and can be clicked; a reward without silver begins with its item.
    json six = albumState();
    six["album"]["cards"] = json::array();
    for (int i = 0; i < 6; ++i) six["album"]["cards"].push_back(card(30 + i, 1, 1, 1));
    result("cartasMonstros", true, six);
    EXPECT_TRUE(has(dyn(), "width:70.00dp; height:98.00dp;")) << dyn();
    EXPECT_TRUE(has(dyn(), ">Pegar prêmio</div>"));
    json one = albumState();
    one["album"]["cards"] = json::array({card(40, 2, 1, 0)});
    one["album"]["reward"] = {{"items", json::array({{{"name", "Poção"}, {"n", 3}}})}};
    one["album"]["claimed"] = true;
    one["dupes"] = 0;
    result("cartasMonstros", true, one);
    m = dyn();
    EXPECT_TRUE(has(m, "left:462.00dp; top:100.00dp;")) << m;
    EXPECT_TRUE(has(m, "data-act=\"craft\" data-id=\"40\"")) << m;
    EXPECT_TRUE(has(m, ">Fabricar 0</div>"));
    EXPECT_TRUE(has(m, ">Poção x3</div>")) << m;
    EXPECT_TRUE(has(m, ">Prêmio pego</div>"));
    EXPECT_FALSE(has(m, "data-act=\"claim\""));
    EXPECT_TRUE(has(m, ">Sem repetidas</div>"));
    EXPECT_EQ(p.selAlbum, 1001);
}

TEST_F(CartasTest, TheDeckGridMarksTheDeckAndPages) {
    json state = albumState();
    state["own"] = json::array();
    for (int i = 0; i < 15; ++i) state["own"].push_back(card(100 + i, 1, 1, i == 0 ? 2 : 1));
    state["deck"] = json::array({100, 101.0, "102", 103.7});
    state["deckSize"] = 5;
    Cartas& p = openWith(state);
    p.action("tab", "deck");
    view();
    std::string m = dyn();
    EXPECT_TRUE(has(m, "(4/5)")) << m;
    EXPECT_TRUE(p.inDeck(100));
    EXPECT_TRUE(p.inDeck(101));
    EXPECT_FALSE(p.inDeck(102));  // text is not a card id
    EXPECT_TRUE(p.inDeck(103));   // a fraction truncated
    std::size_t tags = 0;
    for (std::size_t at = m.find(">NO BARALHO</div>"); at != std::string::npos; at = m.find(">NO BARALHO</div>", at + 1))
        ++tags;
    EXPECT_EQ(tags, 3u) << m;  // 100, 101 and 103, each under its selection frame
    EXPECT_TRUE(has(m, "<div class=\"sel\" style=\"left:122.00dp; top:88.00dp; width:92.00dp; height:145.00dp;border-color:#9fffb0;\"")) << m;
    EXPECT_TRUE(has(m, ">1/2</div>"));
    p.action("deckpage", "1");
    view();
    m = dyn();
    EXPECT_TRUE(has(m, ">2/2</div>"));
    // The fifteenth card opens the second page in the first column.
    EXPECT_TRUE(has(m, "data-act=\"toggle\" data-id=\"114\" style=\"left:24.00dp; top:92.00dp;")) << m;
    // No deck, no cards: nothing marked, the hint, one page.
    json empty = albumState();
    result("cartasMonstros", true, empty);
    m = dyn();
    EXPECT_FALSE(p.inDeck(100));
    EXPECT_TRUE(has(m, "(0/0)"));
    EXPECT_TRUE(has(m, "Você ainda não tem cartas."));
    EXPECT_TRUE(has(m, ">1/1</div>"));
    EXPECT_FALSE(has(m, "data-act=\"deckpage\""));
}

TEST_F(CartasTest, DuelViewsFromOpponentsToTheResult) {
    json state = albumState();
    state["opponents"] = json::array({{{"k", "t1"}, {"name", "Tito"}, {"dust", 2}, {"first", true}},
                                      {{"k", 7}, {"name", "Lia"}, {"reward", {{"prata", 30000}}}, {"dust", 3}}});
    Cartas& p = openWith(state);
    p.action("tab", "duel");
    view();
    std::string m = dyn();
    EXPECT_TRUE(has(m, ">Vitória: 2 pó</div>")) << m;
    EXPECT_TRUE(has(m, ">Vitória: 30.000 Prata + 3 pó</div>"));
    EXPECT_TRUE(has(m, "data-act=\"duel\" data-id=\"7\""));
    EXPECT_TRUE(has(m, "data-act=\"duel\" data-id=\"pvp\""));
    EXPECT_TRUE(has(m, "1ª vitória do dia"));
    // A running duel: five cards from x 170, the next race announced.
    json running = state;
    running["duel"] = {{"oppName", "Tito"}, {"round", 2}, {"score", json::array({2, 1.9})}, {"nextCls", 5},
                       {"nextClsName", "Demônio"}, {"oppLeft", 3},
                       {"last", {{"win", 0}, {"mine", card(1, 1, 2, 1)}, {"theirs", card(2, 1, 3, 1)}, {"a", 7},
                                 {"b", 7}, {"advMe", true}, {"advOp", 1}}},
                       {"log", json::array({"R1: vitória", 5, "R2: empate"})},
                       {"hand", json::array({card(1, 1, 1, 1), card(2, 1, 1, 1), card(3, 1, 1, 1), card(4, 1, 1, 1),
                                             card(5, 1, 1, 1)})}};
    result("cartasMonstros", true, running);
    m = dyn();
    EXPECT_TRUE(has(m, ">2  x  1</div>")) << m;
    EXPECT_TRUE(has(m, ">Empate</div>"));
    EXPECT_TRUE(has(m, "sua vantagem +3"));
    EXPECT_TRUE(has(m, "vantagem dele +3"));
    EXPECT_TRUE(has(m, ">DEM</div>"));
    EXPECT_TRUE(has(m, "carta-verso.png"));
    EXPECT_TRUE(has(m, "data-act=\"play\" data-id=\"0\" style=\"left:170.00dp; top:312.00dp;")) << m;
    EXPECT_TRUE(has(m, "data-act=\"play\" data-id=\"4\" style=\"left:514.00dp;"));
    EXPECT_TRUE(has(m, "top:202.00dp;"));  // the third log line keeps its place after a non-text entry
    // One card sits at 342; no announced race hides the back.
    running["duel"]["hand"] = json::array({card(9, 1, 1, 1)});
    running["duel"]["nextCls"] = 0;
    result("cartasMonstros", true, running);
    m = dyn();
    EXPECT_TRUE(has(m, "data-act=\"play\" data-id=\"0\" style=\"left:342.00dp;")) << m;
    EXPECT_FALSE(has(m, "carta-verso.png"));
    EXPECT_TRUE(has(m, "Cartas na mão dele: 3"));
    // The end: a result other than win or loss is a draw in a plain frame.
    struct End {
        const char* result;
        const char* frame;
        const char* title;
    };
    for (const End& end : {End{"win", "card green\"", "VITÓRIA!"}, End{"loss", "card red\"", "Derrota"},
                           End{"empate?", "card \"", "Empate"}}) {
        running["duel"]["over"] = true;
        running["duel"]["result"] = end.result;
        running["duel"]["rewardText"] = "Você ganhou 2 pó.";
        result("cartasMonstros", true, running);
        m = dyn();
        EXPECT_TRUE(has(m, std::string("<div class=\"") + end.frame + " style=\"left:20.00dp; top:312.00dp;")) << m;
        EXPECT_TRUE(has(m, std::string(">") + end.title + "</div>")) << end.result;
        EXPECT_TRUE(has(m, "Fim do duelo"));
        EXPECT_TRUE(has(m, "data-act=\"leave\""));
        EXPECT_FALSE(has(m, "data-act=\"play\""));
    }
    EXPECT_EQ(p.tab, "duel");
}

// An opponent's prize lists its parts with a separator only between two of
// them, whichever parts are missing.
TEST_F(CartasTest, OpponentPrizesNeverBeginWithASeparator) {
    struct Case {
        json reward;
        int dust;
        const char* shown;
    };
    const Case cases[] = {
        {json(nullptr), 3, "Vitória: 3 pó"},
        {json::object(), 2, "Vitória: 2 pó"},
        {{{"prata", 30000}}, 3, "Vitória: 30.000 Prata + 3 pó"},
        {{{"items", json::array({{{"name", "Poção"}, {"n", 3}}})}}, 1, "Vitória: Poção x3 + 1 pó"},
        {{{"prata", 0}, {"items", json::array({{{"name", "Baú"}, {"n", 1}}, {{"name", "Pó"}, {"n", 2}}})}}, 0,
         "Vitória: Baú x1, Pó x2 + 0 pó"},
        {{{"prata", 50000}, {"items", json::array({{{"name", "Baú"}, {"n", 1}}})}}, 4,
         "Vitória: 50.000 Prata, Baú x1 + 4 pó"},
    };
    Cartas& p = openWith(albumState());
    p.action("tab", "duel");
    for (const Case& c : cases) {
        json state = albumState();
        state["opponents"] = json::array({{{"k", 1}, {"name", "Tito"}, {"reward", c.reward}, {"dust", c.dust}}});
        result("cartasMonstros", true, state);
        view();
        const std::string m = dyn();
        EXPECT_TRUE(has(m, std::string(">") + c.shown + "</div>")) << c.shown << "\n" << m;
    }
}

TEST_F(CartasTest, TheRankingColoursPlacesAndMarksTheOwnRow) {
    json state = albumState();
    state["rating"] = 1234567;
    state["top"] = json::array({{{"pos", 1}, {"nome", "Bruna"}, {"pontos", 1234567}},
                                {{"pos", 2}, {"nome", "Caio"}}, {{"pos", 3}, {"nome", "Ana"}, {"me", true}},
                                {{"pos", 4}, {"nome", "Duda"}, {"me", "sim"}}, {{"nome", "Eli"}}});
    Cartas& p = openWith(state);
    p.action("tab", "qualquer");
    view();
    const std::string m = dyn();
    for (const char* colour : {"color:#ffd84a;\">1<", "color:#dfe6f0;\">2<", "color:#e8a060;\">3<",
                               "color:#c8d8c0;\">4<", "color:#c8d8c0;\">0<"})
        EXPECT_TRUE(has(m, colour)) << colour << "\n" << m;
    EXPECT_TRUE(has(m, ">1.234.567</div>"));
    EXPECT_TRUE(has(m, ">1234567</div>"));
    EXPECT_TRUE(has(m, "<div class=\"card green\" style=\"left:28.00dp; top:162.00dp;"));
    EXPECT_TRUE(has(m, "<div class=\"card dim\" style=\"left:28.00dp; top:192.00dp;"));  // "sim" is no flag
    EXPECT_TRUE(has(m, "color:#c8ffd0;"));
    // The panel is drawn at its own size at 1280 x 720, so every text of the
    // ranking is written at 11 dp or more.
    const std::size_t ranking = m.find("left:20.00dp; top:72.00dp;");
    ASSERT_NE(ranking, std::string::npos);
    for (std::size_t at = m.find("font-size:", ranking); at != std::string::npos; at = m.find("font-size:", at + 1))
        EXPECT_GE(std::stof(m.substr(at + 10)), 11.0f) << m.substr(at, 160);
    state["top"] = json::array();
    result("cartasMonstros", true, state);
    EXPECT_TRUE(has(dyn(), "Ninguém duelou contra jogadores ainda."));
    EXPECT_TRUE(has(dyn(), "pontos de duelo"));
}

// Every member of the state with values of the wrong type or past their
// range: the panel draws every tab and keeps running.
TEST_F(CartasTest, HostileStatesAreDrawnWithDefaults) {
    Cartas& p = open();
    const json values[] = {json(1e308), json(-1e308), json("NaN"), json("inf"), json(nullptr), json::object(),
                           json::array({1, "x", nullptr}), json("texto"), json(true)};
    for (const json& v : values) {
        json state = {{"albums", json::array({v, {{"map", v}, {"have", v}, {"total", v}, {"claimed", v}}})}};
        for (const char* key : {"album", "craftCost", "po", "dupes", "dupeDust", "own", "deck", "deckSize", "duel",
                                "opponents", "rating", "w", "l", "top", "drops", "msg", "ok"})
            state[key] = v;
        state["album"] = {{"map", v}, {"cards", json::array({v, {{"rar", v}, {"n", v}, {"id", v}}})}, {"reward", v}};
        state["own"] = json::array({v, {{"id", v}, {"n", v}}});
        state["top"] = json::array({v, {{"pos", v}, {"pontos", v}, {"me", v}}});
        state["opponents"] = json::array({v, {{"k", v}, {"reward", {{"prata", v}, {"items", json::array({v})}}}}});
        state["duel"] = {{"score", v}, {"hand", json::array({v})}, {"last", {{"win", v}, {"mine", v}}},
                         {"log", v}, {"nextCls", v}, {"over", v}, {"result", v}};
        for (const char* tab : {"album", "deck", "duel", "rank"}) {
            result("cartasMonstros", true, state);
            p.action("tab", tab);
            EXPECT_NO_THROW(view()) << v.dump() << " " << tab;
            EXPECT_FALSE(dyn().empty());
        }
        EXPECT_NO_THROW(p.action("craft", "99999999999999999999999"));
        result("cartasMonstros", true, json{{"albums", json::array()}});
    }
}

// The header row (tabs, dust balance, the day's drops, finished albums), laid
// out and drawn through the real runtime: every text reads at the smallest
// size a player reads at the window's size, none is cut by its box and no
// two print over each other, with numbers as long as the service may send.
struct HeaderSize {
    int width, height;
    float floorPx;
};

class CartasHeaderTest : public CartasTest, public ::testing::WithParamInterface<HeaderSize> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }
};

TEST_P(CartasHeaderTest, EveryHeaderTextReadsWholeAtTheWindowsSize) {
    json state = albumState();
    state["po"] = 1234567;
    state["drops"] = 999;
    state["dropsMax"] = 999;
    state["albumsDone"] = 999;
    Cartas& p = openWith(state);
    for (const char* tab : {"album", "deck", "duel", "rank"}) {
        p.action("tab", tab);
        frame();
        frame();
        if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir) {
            // The map's loading screen lies over the picture until the map is ready.
            for (int i = 0; i < 600; ++i) {
                Rml::ElementDocument* d = game->world->panels.loading.document;
                if (!d || !ui.isDocumentVisible(d)) break;
                frame();
                SDL_Delay(3);
            }
            renderer.requestScreenshot(std::string(dir) + "/cartas-" + tab + "-" + std::to_string(GetParam().width) +
                                       ".png");
            frame();
        }
        Rml::Element* win = p.document->GetElementById("win");
        ASSERT_NE(win, nullptr);
        const ScreenBox box = screenBox(win);
        const float dp = box.height() / 480.0f;
        // The header lies between the title plate (ends at 36 dp) and the
        // tab's content (from 70 dp).
        std::vector<ReadText> header;
        for (const ReadText& t : readableTexts(p.document))
            if (t.box.top >= box.top + 36 * dp && t.box.bottom <= box.top + 70 * dp) header.push_back(t);
        std::vector<std::string> shown;
        for (const ReadText& t : header) {
            shown.push_back(t.text);
            EXPECT_GE(t.px + 0.05f, GetParam().floorPx) << tab << ": \"" << t.text << "\" " << t.where;
        }
        for (const char* whole : {"Álbuns", "Baralho", "Duelo", "Ranking", "Pó de Carta: 1234567",
                                  "Cartas hoje: 999/999", "Álbuns completos: 999"})
            EXPECT_NE(std::find(shown.begin(), shown.end(), whole), shown.end()) << tab << ": " << whole;
        for (const std::string& cut : cutTexts(p.document))
            EXPECT_EQ(std::find(shown.begin(), shown.end(), cut), shown.end()) << tab << ": \"" << cut << "\" is cut";
        for (std::size_t a = 0; a < header.size(); ++a)
            for (std::size_t b = a + 1; b < header.size(); ++b)
                EXPECT_FALSE(overlaps(header[a].box, header[b].box, 1.0f))
                    << tab << ": \"" << header[a].text << "\" runs over \"" << header[b].text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, CartasHeaderTest,
                         ::testing::Values(HeaderSize{1280, 720, 11.0f}, HeaderSize{800, 600, 9.0f}),
                         [](const ::testing::TestParamInfo<HeaderSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test
