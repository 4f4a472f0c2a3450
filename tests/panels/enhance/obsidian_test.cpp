// The obsidian figures: the four built-in tables checked against the rules
// the boards follow, the number reader on a table of cases, and the panel
// opened by its key, fed its replies and pushes the way the network thread
// delivers them and clicked through its document.
#include "ForjaFixture.h"

#include "character/CharacterState.h"
#include "panels/GameLinks.h"
#include "panels/enhance/Obsidian.h"

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <utility>

namespace qz::test {
namespace {

using json = nlohmann::json;

// Turns the points' "around" lists into unordered pairs with the smaller number first, so 2 naming
// 3 and 3 naming 2 both give {2, 3} and the link is held once. Whoever looks a pair up in the set
// must order it the same way, which is why the callers pass std::min and std::max.
std::set<std::pair<int, int>> neighbourPairs(const json& points) {
    std::set<std::pair<int, int>> out;
    for (auto it = points.begin(); it != points.end(); ++it)
        for (const json& q : it.value()["around"]) {
            // The point's own number is its text key while its neighbours are stored as numbers,
            // so the key is converted before the two are compared. A key that is not a number
            // makes std::stoi throw and fails the test.
            const int p = std::stoi(it.key()), n = q.get<int>();
            out.insert({std::min(p, n), std::max(p, n)});
        }
    return out;
}

TEST(ObsidianTables, FiguresShapesAreasAndLinesFollowTheBoardRules) {
    // The four tables are read through const references, where operator[] on a missing key does
    // not insert one but is undefined. The sizes are therefore asserted before the loops index by
    // key. Figures has twenty entries, the other three tables ten, one for each shape.
    const json& figures = obsidianFigures();
    const json& xy = obsidianPointXy();
    const json& areas = obsidianAreas();
    const json& lines = obsidianLines();
    ASSERT_EQ(figures.size(), 20u);
    ASSERT_EQ(xy.size(), 10u);
    ASSERT_EQ(areas.size(), 10u);
    ASSERT_EQ(lines.size(), 10u);
    // What each shape must hold, shape s standing at index s - 1: its points, areas, lines and the
    // sum of its prices. Shape 1 has four points: the first is free, so 300 is what the other
    // three cost together.
    const struct {
        int points, areas, lines, total;
    } shapes[10] = {{4, 2, 5, 300},      {8, 6, 13, 490},     {10, 9, 18, 800},    {16, 14, 29, 1850},
                    {20, 20, 40, 3600},  {19, 15, 36, 8000},  {21, 14, 36, 12500}, {17, 15, 31, 18000},
                    {13, 12, 24, 29100}, {20, 18, 38, 35400}};
    // The one pair of neighbours that has no line, and in shape 4 alone. The check further down
    // expects exactly 0 lines for it there, so adding such a line to the table fails the test as
    // surely as dropping another one.
    const std::set<std::pair<int, int>> noLine = {{14, 15}};
    for (int s = 1; s <= 10; ++s) {
        const std::string key = std::to_string(s);
        const json& fig = figures[key];
        const json& points = fig["points"];
        ASSERT_EQ(static_cast<int>(points.size()), shapes[s - 1].points) << s;
        EXPECT_EQ(static_cast<int>(areas[key].size()), shapes[s - 1].areas) << s;
        EXPECT_EQ(static_cast<int>(lines[key].size()), shapes[s - 1].lines) << s;
        EXPECT_EQ(fig["currency"], "obsidiana");
        double total = 0;
        int free = 0;
        for (auto it = points.begin(); it != points.end(); ++it) {
            total += it.value()["price"].get<double>();
            free += it.value()["price"] == 0;
            // Table 2 is table 1's position moved by the board offset.
            EXPECT_EQ(xy[key][it.key()], json::array({it.value()["x"].get<int>() + 30, it.value()["y"].get<int>() + 80}))
                << s << ":" << it.key();
            // A neighbour that is not itself a point of the figure would leave a link to nowhere,
            // so each listed number is looked up as a text key.
            for (const json& q : it.value()["around"])
                EXPECT_TRUE(points.contains(std::to_string(q.get<int>()))) << s << ":" << it.key();
        }
        EXPECT_EQ(total, shapes[s - 1].total) << s;
        // Together with the next check this makes point 1 the single free point of the shape: one
        // price is 0, and it is the price of point 1. The boards start from it, since its
        // neighbours are the first points in reach.
        EXPECT_EQ(free, 1) << s;
        EXPECT_EQ(points["1"]["price"], 0) << s;
        // Neighbours are symmetric, each line joins two of them, every pair has one
        // (but points 14 and 15 of shape 4), and its box covers both points
        // (within the few units a point's dot spans).
        const auto pairs = neighbourPairs(points);
        // Collects the pairs that have a line. The loop below rejects a line between points that
        // are not neighbours, and the pass over the pairs after it finds neighbours left without a
        // line, so both directions are covered.
        std::set<std::pair<int, int>> drawn;
        for (auto it = lines[key].begin(); it != lines[key].end(); ++it) {
            const json& l = it.value();
            const int a = std::stoi(l["pts"][0].get<std::string>()), b = std::stoi(l["pts"][1].get<std::string>());
            EXPECT_TRUE(pairs.count({std::min(a, b), std::max(a, b)})) << s << " line " << it.key();
            drawn.insert({std::min(a, b), std::max(a, b)});
            for (int p : {a, b}) {
                const json& at = xy[key][std::to_string(p)];
                EXPECT_GE(at[0].get<double>(), l["x"].get<double>() - 4) << s << " line " << it.key();
                EXPECT_LE(at[0].get<double>(), l["x"].get<double>() + l["w"].get<double>() + 4) << s << " " << it.key();
                EXPECT_GE(at[1].get<double>(), l["y"].get<double>() - 4) << s << " line " << it.key();
                EXPECT_LE(at[1].get<double>(), l["y"].get<double>() + l["h"].get<double>() + 4) << s << " " << it.key();
            }
            EXPECT_EQ(l["r"], 0);
        }
        for (const auto& p : pairs)
            EXPECT_EQ(drawn.count(p), s == 4 && noLine.count(p) ? 0u : 1u) << s << ": " << p.first << "-" << p.second;
        // Each area joins three mutual neighbours, its "l" picture is its "a" one plus 1000.
        std::set<std::string> triples;
        for (auto it = areas[key].begin(); it != areas[key].end(); ++it) {
            const json& a = it.value();
            ASSERT_EQ(a["pts"].size(), 3u);
            // The three point numbers are stored as text. The double loop below visits the pairs
            // 0-1, 0-2 and 1-2, so an area passes when each of its corners is a neighbour of the
            // other two.
            int t[3];
            for (int i = 0; i < 3; ++i) t[i] = std::stoi(a["pts"][i].get<std::string>());
            for (int i = 0; i < 3; ++i)
                for (int j = i + 1; j < 3; ++j)
                    EXPECT_TRUE(pairs.count({std::min(t[i], t[j]), std::max(t[i], t[j])})) << s << " area " << it.key();
            // Both picture names are numbers written as text, so they are converted before the
            // sum: area 2 of shape 1 has "105004" and "106004".
            EXPECT_EQ(std::stoi(a["l"].get<std::string>()), std::stoi(a["a"].get<std::string>()) + 1000);
            triples.insert(a["pts"].dump());
        }
        // The set drops repeated entries, so equal sizes mean that no two areas of the shape list
        // the same points in the same order.
        EXPECT_EQ(triples.size(), areas[key].size()) << s;
    }
    // Figure F + 10 repeats figure F with the other currency.
    for (int f = 1; f <= 10; ++f) {
        // Copies, so that the pair can be compared whole. Beyond the currency, points and areas
        // must match; "complete" is not part of the comparison, and two of its values are checked
        // on their own below.
        json low = figures[std::to_string(f)], high = figures[std::to_string(f + 10)];
        EXPECT_EQ(high["currency"], "essencia");
        EXPECT_EQ(low["points"], high["points"]) << f;
        EXPECT_EQ(low["areas"], high["areas"]) << f;
    }
    EXPECT_EQ(figures["11"]["complete"]["1"], 900);
    EXPECT_EQ(figures["20"]["complete"]["61"], 5);
    // Shape 1 as the boards place it.
    EXPECT_EQ(areas["1"]["2"], json::parse(R"({"x": 234, "y": 228, "w": 65, "h": 57, "a": "105004", "l": "106004",
                                                "pts": ["2", "3", "4"]})"));
    EXPECT_EQ(lines["1"]["3"], json::parse(R"({"x": 218, "y": 220, "w": 93, "h": 6, "act": "103000",
                                                "pts": ["2", "3"], "r": 0})"));
    // Keys iterate as text: "1", "10", "11", ..., "19", "2", "20", "3".
    std::vector<std::string> order;
    // nlohmann's default object keeps its keys sorted as text. Figure 10 has twenty points: "1"
    // takes index 0, "10" to "19" take 1 to 10, so "2" lands on 11 and "20" on 12. Code that walks
    // the points must not take the position for the point's number.
    for (auto it = figures["10"]["points"].begin(); it != figures["10"]["points"].end(); ++it) order.push_back(it.key());
    EXPECT_EQ(order[1], "10");
    EXPECT_EQ(order[11], "2");
    EXPECT_EQ(order[12], "20");
    EXPECT_FALSE(figures["1"]["points"].contains("99"));
}

// The reader accepts numbers and text and gives 0 for anything else, such as true, null or a list.
// Fractions are cut towards zero (-2.9 gives -2), text may have leading blanks and a tail that is
// ignored, and values beyond an int stop at INT_MAX or INT_MIN instead of wrapping.
TEST(ObsidianTables, NumbersAreReadAsIntegers) {
    const struct {
        // JSON source rather than a plain value: 12 without inner quotes is parsed as a number,
        // with them as a text.
        const char* value;
        int n;
    } cases[] = {{"12", 12},         {"\"12\"", 12},      {"\" 7x\"", 7},     {"\"x\"", 0},  {"-3", -3},
                 {"2.9", 2},         {"-2.9", -2},        {"true", 0},        {"null", 0},  {"[1]", 0},
                 {"1e300", INT_MAX}, {"-1e300", INT_MIN}, {"\"99999999999\"", INT_MAX}};
    for (const auto& c : cases) EXPECT_EQ(jsonToInt(json::parse(c.value)), c.n) << c.value;
}

// Helpers for driving the board from outside: state() answers the panel's request, balance() sends
// a property push through the game, and the others read the resulting document. The tests look at
// the panel's fields only to check them, so what they cover is the path real replies and clicks
// take.
class ObsidianTest : public ForjaTest {
protected:
    Obsidian& openBoard() { return open<Obsidian>("obsidian"); }
    // Sends the active figure, the lit points and the bonuses together. Replies are merged into
    // the state already held, so a key left out here would keep the value of an earlier call in
    // the same test.
    void state(int active, json lit, json buff = json::object()) {
        result("initHeiyaoshiPanelData", true,
               json{{"data", {{"lastActFigure", active}, {"actPoint", lit}, {"Buff", buff}}}});
    }
    // Pushes both balances each time: balance(100) also sets the essence to 0. A test of an
    // essence figure must therefore name the second argument.
    void balance(double obsidian, double essence = 0) {
        game->handleEvent({"onUPP", json::array({{{"heiyaoshiPoint", obsidian}, {"heiyaoshiPoint2", essence}}})});
        view();
    }
    int count(const std::string& selector) {
        std::vector<Rml::Element*> found;
        doc()->QuerySelectorAll(found, selector);
        return static_cast<int>(found.size());
    }
    // Searches the generated markup, not the visible text, so a test can match attributes and tags
    // such as ">Figura 1 · Obsidiana<" too.
    bool has(const std::string& text) { return dyn().find(text) != std::string::npos; }
    // Gives an empty text when no question is open, so a missing modal shows up as a failed search
    // and not as a null dereference.
    std::string modalText() {
        Rml::ElementDocument* m = game->characterState->modalDoc;
        return m ? m->GetInnerRML() : std::string();
    }
};

TEST_F(ObsidianTest, OpensByItsKeyAndWaitsForTheServiceState) {
    Obsidian& p = openBoard();
    EXPECT_EQ(calls("initHeiyaoshiPanelData"), std::vector<json>{json::array({nullptr})});
    EXPECT_TRUE(has("Obsidiana Negra ainda nao sincronizada."));
    EXPECT_EQ(count("button"), 1);
    // The failed reply carries a usable figure 3 on purpose: its data must be ignored and the
    // waiting line must stay until a successful reply arrives.
    result("initHeiyaoshiPanelData", false, json{{"data", {{"lastActFigure", 3}}}});
    EXPECT_TRUE(has("ainda nao sincronizada"));
    state(1, json::array());
    EXPECT_EQ(p.figure, 1);
    EXPECT_TRUE(has(">Figura 1 · Obsidiana<"));
    EXPECT_TRUE(has("board/fig1_base.png"));
}

TEST_F(ObsidianTest, ReachablePointsShowTheirPriceGlowWhenAffordableAndLitOnesBecomeGems) {
    Obsidian& p = openBoard();
    state(1, json::array());
    // Points 2 and 3 cost 100 each and are judged one by one: with 100 both glow, although
    // lighting both would take 200. With 99 neither glows and the prices change colour, yet both
    // can still be clicked, because a short balance leads to the gold question.
    const struct {
        double balance;
        int glows;
        const char* colour;
    } cases[] = {{100, 2, "color:#25f5ff"}, {99, 0, "color:#ff8f8f"}};
    for (const auto& c : cases) {
        balance(c.balance);
        EXPECT_EQ(p.glowCount, c.glows) << c.balance;
        EXPECT_EQ(count("[id^=og]"), c.glows) << c.balance;
        // The free point 1 is drawn as a gem with nothing lit, which leaves three blue points. Two
        // of them can be clicked; point 4 cannot, as no lit point touches it yet.
        EXPECT_EQ(count("img[src=\"/flash-hud/obsidian/gem.png\"]"), 1);
        EXPECT_EQ(count("img[src=\"/flash-hud/obsidian/point_blue.png\"]"), 3);
        EXPECT_EQ(count("[data-act=point]"), 2);
        EXPECT_EQ(count("[data-act=point][data-id=\"4\"]"), 0);
        const std::string d = dyn();
        // Ties the price to its colour: the 100 must be the text of the element whose style holds
        // the colour, and it must occur twice, once for each point in reach.
        const std::regex price(std::string(c.colour) + "[^>]*>100<");
        EXPECT_EQ(std::distance(std::sregex_iterator(d.begin(), d.end(), price), std::sregex_iterator()), 2) << d;
    }
    // Points 2 and 3 lit: area 1 and lines 1 to 3 show, point 4 is in reach.
    state(1, json::array({2, "3", 0, -4}));
    // The lit list mixes a number, a text and two values that are no point. "3" is read as 3 while
    // 0 and -4 are dropped, so the gems are the free point 1 plus points 2 and 3.
    EXPECT_EQ(count("img[src=\"/flash-hud/obsidian/gem.png\"]"), 3);
    EXPECT_EQ(count("img[src=\"/flash-hud/obsidian/104003.png\"]"), 1);
    // The lit picture of area 2, whose corners are 2, 3 and 4. With point 4 still dark it must not
    // be drawn.
    EXPECT_EQ(count("img[src=\"/flash-hud/obsidian/106004.png\"]"), 0);
    EXPECT_EQ(count("img[src^=\"/flash-hud/obsidian/10300\"]"), 3);
    EXPECT_EQ(count("[data-act=point][data-id=\"4\"]"), 1);
    EXPECT_EQ(p.litPoints(1), (std::set<int>{2, 3}));
    // litPoints() gives what the service listed, so point 1 is missing from it. pointOpen() counts
    // it all the same, since it costs nothing.
    EXPECT_TRUE(p.pointOpen(1, "1"));
}

TEST_F(ObsidianTest, TheGlowsPulseWithoutARebuild) {
    Obsidian& p = openBoard();
    state(1, json::array());
    balance(500);
    ASSERT_EQ(p.glowCount, 2);
    const std::string markup = dyn();
    const struct {
        // One pulse lasts 1.6 s, from 0.45 up to 1 at 0.8 s and back. A quarter of the way, at 0.4
        // s, the value is the middle one, 0.725, written as 0.73. 17.6 s is eleven whole pulses,
        // so it starts over at 0.45.
        double clock;
        const char* opacity;
    } cases[] = {{0.0, "0.45"}, {0.8, "1"}, {1.6, "0.45"}, {0.4, "0.73"}, {17.6, "0.45"}};
    for (const auto& c : cases) {
        p.pulse(c.clock);
        for (const char* id : {"og0", "og1"})
            EXPECT_EQ(doc()->GetElementById(id)->GetLocalProperty("opacity"), c.opacity) << c.clock;
    }
    // The pulse sets the opacity on the existing elements. Changed markup or a raised dirty flag
    // would mean that the board is rebuilt for a mere change of brightness.
    EXPECT_EQ(dyn(), markup);
    EXPECT_FALSE(p.dirty);
}

TEST_F(ObsidianTest, NavigationThumbnailsAndOtherFigures) {
    Obsidian& p = openBoard();
    state(5, json::array());
    EXPECT_EQ(p.figure, 5);
    // Figures before the active one are checked, later ones locked and faded.
    EXPECT_EQ(count("[data-act=fig]"), 5);
    EXPECT_EQ(count("img[src=\"web/ob-lock.png\"]"), 2);
    EXPECT_EQ(dyn().find(">✓<") != std::string::npos, true);
    // The steps run in order and each starts where the last one ended. "nav" stops at figures 1
    // and 20, and an unknown figure 99 leads back to the active one, 5, from which -1 gives 4. The
    // row starts at the figure minus 2, held between 1 and 16 so that five always fit: 10 gives 8,
    // 20 gives 16.
    const struct {
        const char* act;
        const char* id;
        int figure;
        int firstThumb;
    } steps[] = {{"fig", "1", 1, 1},   {"nav", "-1", 1, 1},  {"fig", "10", 10, 8}, {"fig", "20", 20, 16},
                 {"nav", "1", 20, 16}, {"fig", "99", 5, 3}, {"nav", "-1", 4, 2}};
    for (const auto& s : steps) {
        act(s.act, s.id);
        EXPECT_EQ(p.figure, s.figure) << s.act << s.id;
        EXPECT_TRUE(find("[data-act=fig][data-id=\"" + std::to_string(s.firstThumb) + "\"]")) << s.act << s.id;
        EXPECT_FALSE(find("[data-act=fig][data-id=\"" + std::to_string(s.firstThumb - 1) + "\"]")) << s.act << s.id;
    }
    // Another figure shows gems on every point and nothing to click.
    act("fig", "7");
    EXPECT_TRUE(has("board/fig7.png"));
    // Figure 7 has 21 points. It is not the active figure, so each of them is drawn as a gem
    // whatever the service listed as lit.
    EXPECT_EQ(count("img[src=\"/flash-hud/obsidian/gem.png\"]"), 21);
    EXPECT_EQ(count("[data-act=point]"), 0);
    // An essence figure is titled, dotted and priced by the second balance.
    state(12, json::array());
    // No obsidian and 70 essence: the two glows below can only come from the second balance.
    // Figure 12 repeats figure 2 with its eight points, one free, which leaves seven red ones.
    balance(0, 70);
    act("fig", "12");
    EXPECT_TRUE(has(">Figura 12 · Essência<"));
    EXPECT_EQ(count("img[src=\"/flash-hud/obsidian/point_red.png\"]"), 7);
    EXPECT_EQ(p.glowCount, 2);
    act("intro", "");
    EXPECT_EQ(toast(), "Clique nos pontos luminosos para ativar a Obsidiana Negra conforme o progresso real do servidor.");
}

TEST_F(ObsidianTest, LightingPaysWithTheCurrencyOrAfterAskingWithGold) {
    Obsidian& p = openBoard();
    state(1, json::array());
    balance(100);
    click("[data-act=point][data-id=\"2\"]");
    click("[data-act=point][data-id=\"3\"]");  // a second point waits for the first reply
    // Lighting takes two calls: this one names the figure and the point, and the payment goes out
    // once it is accepted. The second click sent nothing because a point was still pending;
    // without that rule a reply could not be matched to its point.
    EXPECT_EQ(calls("lightHeiyaoshiPoint"), std::vector<json>{json::array({nullptr, 1, 2})});
    result("lightHeiyaoshiPoint", true, json{{"flag", true}});
    EXPECT_EQ(p.pendingPoint, 0);
    // The balance of 100 covers the price, so the payment follows without a question. Its first
    // number is the way of paying, 1 for the figure's currency and 2 for gold.
    EXPECT_EQ(calls("activateHeiyaoshiPoint"), std::vector<json>{json::array({nullptr, 1, 2})});
    // Counted beforehand, because a failed payment must still ask for the state once more: the
    // board then shows what the service holds and not what the click hoped for.
    const std::size_t asked = calls("initHeiyaoshiPanelData").size();
    result("activateHeiyaoshiPoint", false, json{{"message", "Saldo insuficiente."}});
    EXPECT_EQ(toast(), "Saldo insuficiente.");
    EXPECT_EQ(calls("initHeiyaoshiPanelData").size(), asked + 1);
    // A refused light (the result false) says so and pays nothing.
    click("[data-act=point][data-id=\"3\"]");
    result("lightHeiyaoshiPoint", true, false);
    EXPECT_EQ(toast(), "Servidor recusou a acao da Obsidiana.");
    EXPECT_EQ(calls("activateHeiyaoshiPoint").size(), 1u);
    // Short of obsidian: the gold question, then [null, 2, point].
    state(3, json::array({1, 2, 3, 4, 5, 6}));
    // Point 7 of figure 3 costs 400, so 150 is too little and the accepted light opens the gold
    // question instead of paying. For an obsidian figure the gold asked equals the price.
    balance(150);
    act("fig", "3");
    act("point", "7");
    result("lightHeiyaoshiPoint", true, json{{"flag", true}});
    const std::string text = modalText();
    EXPECT_NE(text.find("Você não tem Obsidiana suficiente (precisa de 400, você tem 150)."), std::string::npos) << text;
    EXPECT_NE(text.find("Deseja gastar 400 de Ouro para acender este ponto?"), std::string::npos) << text;
    ASSERT_TRUE(answerModal(*game, "go", ""));
    EXPECT_EQ(calls("activateHeiyaoshiPoint").back(), json::array({nullptr, 2, 7}));
    // Essence costs four times its price in gold; a cancel sends nothing.
    state(11, json::array());
    // With no essence, point 2 at 100 is offered for 4 x 100 = 400 gold, while the question still
    // names 100 as the essence needed.
    balance(0, 0);
    act("fig", "11");
    act("point", "2");
    result("lightHeiyaoshiPoint", true, json{{"flag", true}});
    EXPECT_NE(modalText().find("Deseja gastar 400 de Ouro"), std::string::npos) << modalText();
    EXPECT_NE(modalText().find("Essência de obsidiana suficiente (precisa de 100, você tem 0)"), std::string::npos);
    ASSERT_TRUE(answerModal(*game, "cancel", ""));
    // Still the two payments from before, one in obsidian and one in gold: the cancelled question
    // added none.
    EXPECT_EQ(calls("activateHeiyaoshiPoint").size(), 2u);
}

TEST_F(ObsidianTest, RepliesMergeIntoTheStateAndPushesIntoTheProperties) {
    Obsidian& p = openBoard();
    result("initHeiyaoshiPanelData", true, json{{"data", {{"lastActFigure", 3}, {"Buff", {{"13", 0.32}}}}}, {"x", 1}});
    result("initHeiyaoshiPanelData", true, json{{"data", {{"actPoint", {1, 2}}}}});
    // The second reply brought "actPoint" alone, and the figure and bonuses of the first are still
    // there: the merge reaches inside "data", and keys beside it, such as "x", are kept as well.
    EXPECT_EQ(p.panelData(), json::parse(R"({"lastActFigure": 3, "Buff": {"13": 0.32}, "actPoint": [1, 2]})"));
    EXPECT_EQ(p.data["x"], 1);
    // Malformed replies keep the state.
    for (const char* r : {"5", "\"x\"", "[]", "{}", "null"}) {
        result("initHeiyaoshiPanelData", true, json::parse(r));
        result("activateHeiyaoshiPoint", true, json::parse(r));
        EXPECT_EQ(p.lastActFigure(), 3) << r;
    }
    result("initHeiyaoshiPanelData", true, json{{"data", {{"lastActFigure", "abc"}}}});
    // A text without a number reads as 0, and a figure below 1 is raised to 1, so "abc" and the -7
    // below both end on figure 1. A lit list that is not a list counts as empty.
    EXPECT_EQ(p.lastActFigure(), 1);
    result("initHeiyaoshiPanelData", true, json{{"data", {{"lastActFigure", -7}, {"actPoint", "x"}}}});
    EXPECT_EQ(p.lastActFigure(), 1);
    EXPECT_TRUE(p.litPoints(1).empty());
    // One push may hold several objects, applied in order: 10 is overwritten by 20. The next push
    // adds the essence without touching the rest, and the malformed ones after it change nothing.
    game->handleEvent({"onUPP", json::array({{{"heiyaoshiPoint", 10}}, {{"heiyaoshiPoint", 20}, {"lv", 3}}})});
    game->handleEvent({"onUPP", json::array({{{"heiyaoshiPoint2", 4}}})});
    for (const char* bad : {"5", "[]", "[[1]]", "\"{\"", "null"}) game->handleEvent({"onUPP", json::parse(bad)});
    EXPECT_EQ(p.props, json::parse(R"({"heiyaoshiPoint": 20, "lv": 3, "heiyaoshiPoint2": 4})"));
    view();
    EXPECT_TRUE(has(">20<") && has(">4<"));
    // The bonus rows: whole numbers or two decimals, the sign kept.
    state(1, json::array(), {{"1", 300}, {"13", 0.32}, {"14", -1.5}});
    // 300 is shown without decimals and 0.32 with two. -1.5 keeps its own sign and gets no plus,
    // and a bonus the reply does not mention reads +0.
    EXPECT_TRUE(has(">+300<"));
    EXPECT_TRUE(has(">+0.32<"));
    EXPECT_TRUE(has(">-1.5<"));
    EXPECT_TRUE(has(">+0<"));
}

TEST_F(ObsidianTest, EveryTextIsDrawnAtALegibleSize) {
    Obsidian& p = openBoard();
    state(3, json::array({1}), {{"1", 300}});
    balance(1000);
    ASSERT_GT(p.appliedScale, 0.0f);
    const std::string d = dyn();
    // Takes each font size in dp from the markup. Times the applied scale it is the size on
    // screen, which must reach 11: at a scale of 1.5, for example, 8dp gives 12 and passes while
    // 7dp gives 10.5 and fails.
    const std::regex size("font-size:\\s*([0-9.]+)dp");
    int seen = 0;
    for (auto it = std::sregex_iterator(d.begin(), d.end(), size); it != std::sregex_iterator(); ++it, ++seen)
        EXPECT_GE(std::stof((*it)[1]) * p.appliedScale, 11.0f) << (*it)[0] << " at " << p.appliedScale;
    // Guards the loop itself: with no size found it would pass without checking anything.
    EXPECT_GT(seen, 30);
}

}  // namespace
}  // namespace qz::test
