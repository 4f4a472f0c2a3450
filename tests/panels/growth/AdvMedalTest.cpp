// The adventure medal as the player drives it against the fake service: the
// rank track, titles, attribute lists and progress drawn from the service's
// data array, the three upgrade clicks and the fresh data after each reply,
// pushes with or without their wrapping array, data that is no usable array
// (logged, the last good data kept), the test hook's offline data, and the
// laid-out window: readable, nothing cut and nothing overlapping, the bar
// and the rank medals drawn through the real renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/growth/AdvMedal.h"
#include "rml/Rml.h"
#include "support/LogCapture.h"
#include "support/ScreenText.h"
#include "tests/panels/appearance/PanelPixels.h"
#include "tests/panels/growth/SignedInPanel.h"
#include "support/WindowSizeName.h"

namespace qz::test::adv_medal_test {
namespace {

using json = nlohmann::json;

// ---- the text and list builders ---------------------------------------------

TEST(AdvMedalText, AmountsAreGroupedWholeOrRoundedToThousandthsWithAComma) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1234567, "1.234.567"}, {12.5, "12,5"},  {0.1234, "0,123"}, {-1000, "-1.000"},
        {0, "0"},               {-0.5, "-0,5"}, {2.0000000001, "2"}, {1e15, "1.000.000.000.000.000"},
        {0.0004, "0"},          {NAN, "0"},      {INFINITY, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatAmount(c.value), c.text) << c.value;
}

TEST(AdvMedalText, AttributeNamesHaveAFullAndAShortFormAndUnknownIdsTheirNumber) {
    EXPECT_EQ(advAttrName(4, false), "Ataque Físico");
    EXPECT_EQ(advAttrName(4, true), "At. Físico");
    EXPECT_EQ(advAttrName(72, false), "Anti-Livrar Morte");
    EXPECT_EQ(advAttrName(72, true), "Anti-Livrar");
    EXPECT_EQ(advAttrName(99, false), "Attr 99");
    EXPECT_EQ(advAttrName(-3, true), "Attr -3");
}

TEST(AdvMedalText, RepeatedAttributesAreAddedInTheOrderTheyFirstAppear) {
    struct Case {
        json props;
        json merged;
    };
    const Case cases[] = {
        {json::parse("[[1, 100], [1, 50], [4, 20]]"), json::parse("[[1, 150.0], [4, 20]]")},
        {json::parse("[[4, 1], [1, 2], [4, 3.5], [1, 1]]"), json::parse("[[4, 4.5], [1, 3.0]]")},
        // Entries of any other shape are skipped.
        {json::parse(R"([[1], "x", [2, "3"], ["2", 3], 5, [6, 7, 8], null])"), json::parse("[[6, 7]]")},
        {json::parse(R"({"1": 5})"), json::array()},
        {json(nullptr), json::array()},
    };
    for (const Case& c : cases) EXPECT_EQ(mergeAttrPairs(c.props), c.merged) << c.props;
}

// The rows of an attribute list: each name with the value beside it, and the boxes they sit in.
struct Row {
    std::string name, value;
    float x, y, font;
};

std::vector<Row> rowsOf(const std::string& markup) {
    static const std::regex cell(
        R"re(left:(-?[0-9.]+)dp; top:(-?[0-9.]+)dp;[^"]*font-size:([0-9.]+)dp;[^"]*text-align:left;[^"]*">([^<]*)</div>)re"
        R"re(<div class="tx" style="[^"]*text-align:right;[^"]*">([^<]*)</div>)re");
    std::vector<Row> rows;
    for (auto it = std::sregex_iterator(markup.begin(), markup.end(), cell); it != std::sregex_iterator(); ++it)
        rows.push_back({(*it)[4], (*it)[5], std::stof((*it)[1]), std::stof((*it)[2]), std::stof((*it)[3])});
    return rows;
}

json pairs(int n) {
    static const int ids[] = {1, 4, 5, 6, 7, 11, 13, 31, 8, 9, 14, 61, 32, 58, 34, 72, 99, 98};
    json out = json::array();
    for (int k = 0; k < n; ++k) out.push_back(json::array({ids[k], k + 1}));
    return out;
}

TEST(AdvMedalText, ListsOfMoreThanEightGoInTwoColumnsOfShortNamesWhenAllowed) {
    struct Case {
        int entries;
        bool twoColumns;
        int leftRows, rightRows;
        const char* fourth;  // the name of the fourth row
    };
    const Case cases[] = {
        {9, true, 5, 4, "Defesa Física"},  // in the short table too: "Def. Física"
        {8, true, 8, 0, "Defesa Física"},
        {16, true, 8, 8, "Def. Física"},
        {9, false, 9, 0, "Defesa Física"},
    };
    for (const Case& c : cases) {
        const std::vector<Row> rows = rowsOf(attrListDiv(pairs(c.entries), 470, 147, 218, 102, c.twoColumns));
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.entries)) << c.entries;
        int left = 0, right = 0;
        for (const Row& r : rows) (r.x < 1 ? left : right) += 1;
        EXPECT_EQ(left, c.leftRows) << c.entries << " " << c.twoColumns;
        EXPECT_EQ(right, c.rightRows) << c.entries << " " << c.twoColumns;
        const bool two = c.rightRows > 0;
        EXPECT_EQ(rows[3].name, two ? "Def. Física" : "Defesa Física") << c.entries;
        EXPECT_EQ(rows[0].value, "+1");
        for (const Row& r : rows) {
            // Never below the smallest readable text, and never past the box's foot unless it is cut there.
            EXPECT_GE(r.font, 11.0f) << c.entries << " " << r.name;
            if (c.entries <= 8 || two) EXPECT_LE(r.y + 12.75f, 102.01f) << c.entries << " " << r.name;
        }
    }
    // Nine entries in two columns: rows of 5 and 4, the second column 6 dp after the first's 106.
    const std::vector<Row> nine = rowsOf(attrListDiv(pairs(9), 470, 147, 218, 102, true));
    EXPECT_FLOAT_EQ(nine[5].x, 112.0f);
    EXPECT_FLOAT_EQ(nine[5].y, 0.0f);
    EXPECT_EQ(nine[5].name, "Velocidade");
}

TEST(AdvMedalText, AnEmptyListShowsADashAndUnknownEntriesTheirNumber) {
    for (const json& empty : {json::array(), json(nullptr), json::object()}) {
        const std::string out = attrListDiv(empty, 10, 147, 222, 102, false);
        EXPECT_NE(out.find(">—</div>"), std::string::npos) << empty;
        EXPECT_NE(out.find("opacity:0.5;"), std::string::npos) << empty;
    }
    const std::vector<Row> rows = rowsOf(attrListDiv(json::parse(R"([[99, 2.5], 13, "x", [1]])"), 0, 0, 222, 102, false));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "Attr 99");
    EXPECT_EQ(rows[0].value, "+2,5");
    EXPECT_EQ(rows[1].name, "Crítico");
    EXPECT_EQ(rows[1].value, "+0");
    EXPECT_EQ(rows[2].name, "Attr 0");
    EXPECT_EQ(rows[3].name, "HP");
}

// ---- the window against the service -----------------------------------------

// A data array as the service sends it.
json medalData(double level, json totals = json::object(), double points = 0, double cur = 0, double need = 0,
               json medal = json::object(), json next = json::object()) {
    return json::array({level, totals, points, cur, need, medal, next});
}

class AdvMedalPanel : public SignedInPanelTest<SysPanel> {
protected:
    AdvMedalPanel() : SignedInPanelTest("adventure-medal") {}

    SysPanel& open() { return openPanel("initEMPanel"); }
    // The medal images of the track in order, with their state and whether they are dimmed.
    std::string track() {
        static const std::regex img(R"re(medal_([0-9]+)_(light|dark)\.png\?v=1" style="[^"]*?(opacity:0\.55;)?")re");
        const std::string d = dyn();
        std::string out;
        for (auto it = std::sregex_iterator(d.begin(), d.end(), img); it != std::sregex_iterator(); ++it)
            out += std::string((*it)[2] == "light" ? "L" : "D") + ((*it)[3].matched ? "-" : "") + " ";
        return out;
    }
    // Where the highlight box lies ("" without one).
    std::string highlight() {
        static const std::regex cur(R"re(<div class="cur" style="left:([-0-9.]+)dp;)re");
        std::smatch m;
        const std::string d = dyn();
        return std::regex_search(d, m, cur) ? std::string(m[1]) : "";
    }
    std::string barWidth() {
        static const std::regex bar(R"re(top:268\.60dp; width:([-0-9.]+)dp;)re");
        std::smatch m;
        const std::string d = dyn();
        return std::regex_search(d, m, bar) ? std::string(m[1]) : "";
    }
    std::string titles() {
        static const std::regex title(R"re(top:127\.90dp;[^"]*">([^<]*)</div>)re");
        const std::string d = dyn();
        std::string out;
        for (auto it = std::sregex_iterator(d.begin(), d.end(), title); it != std::sregex_iterator(); ++it)
            out += std::string((*it)[1]) + "|";
        return out;
    }
    // Until the method's call has been made `n` times and answered.
    void awaitCalls(const std::string& method, std::size_t n) {
        ASSERT_TRUE(pumpUntil([&] { return calls(method).size() >= n && !panel()->callsAwaiting.count(method); }))
            << method;
    }
};

TEST_F(AdvMedalPanel, TheServicesMedalIsDrawnAndEachUpgradeFetchesItAgain) {
    open();
    EXPECT_EQ(calls("initEMPanel"), std::vector<json>{json::array({nullptr})});
    // Level 25: two medals reached, the third framed and undimmed, the rest dark and dimmed.
    EXPECT_EQ(track(), "L L D D- D- D- D- D- D- D- ");
    EXPECT_EQ(highlight(), "146.90");
    EXPECT_EQ(titles(), "Medalha Nv. 25|Medalha Nv. 26|Atributo total|");
    EXPECT_TRUE(shows(">HP</div>")) << dyn();
    EXPECT_TRUE(shows(">+275</div>")) << "the medal's two HP entries are added up";
    EXPECT_TRUE(shows(">Progresso: 50 / 200</div>"));
    EXPECT_TRUE(shows(">Ponto de exploração: 1.200</div>"));
    EXPECT_EQ(barWidth(), "87.93");

    // The common upgrade: its call, then the data asked for again; the push brings the new progress.
    act("up", "common");
    awaitCalls("initEMPanel", 2);
    EXPECT_EQ(calls("levelUpEMedal"), std::vector<json>{json::array({nullptr})});
    ASSERT_TRUE(pumpUntil([&] { return shows(">Progresso: 150 / 200</div>"); })) << dyn();
    EXPECT_TRUE(shows(">Ponto de exploração: 1.100</div>"));
    EXPECT_EQ(barWidth(), "263.77");

    // The two gold upgrades carry their flag; the whole level moves the track on.
    act("up", "gold0");
    awaitCalls("initEMPanel", 3);
    act("up", "gold1");
    awaitCalls("initEMPanel", 4);
    EXPECT_EQ(calls("levelUpEMedalByGold"),
              (std::vector<json>{json::array({nullptr, 0}), json::array({nullptr, 1})}));
    ASSERT_TRUE(pumpUntil([&] { return titles() == "Medalha Nv. 27|Medalha Nv. 28|Atributo total|"; })) << dyn();
    EXPECT_TRUE(shows(">Progresso: 50 / 200</div>")) << "gold0's 100 filled the bar, gold1 gave one more level";
}

TEST_F(AdvMedalPanel, AnUpgradeIsSentOnceWhilePendingAndARefusalStillFetchesTheData) {
    open();
    script("levelUpEMedal", {{"ok", false}, {"error", "Pontos de exploração insuficientes."}, {"times", 1}});
    // Two clicks before the answer: the second is a repeat of a pending call.
    panel()->action("up", "common");
    panel()->action("up", "common");
    awaitCalls("initEMPanel", 2);
    EXPECT_EQ(calls("levelUpEMedal").size(), 1u);
    // Anything but "common" and "gold1" pays with the flag 0; other acts send nothing.
    panel()->action("up", "");
    panel()->action("buy", "common");
    awaitCalls("initEMPanel", 3);
    EXPECT_EQ(calls("levelUpEMedalByGold"), std::vector<json>{json::array({nullptr, 0})});
    EXPECT_EQ(calls("levelUpEMedal").size(), 1u);
    act("close");
    EXPECT_FALSE(panel()->open);
}

TEST_F(AdvMedalPanel, TheTrackAndTitlesFollowTheLevel) {
    open();
    struct Case {
        json data;
        const char* track;
        const char* highlight;
        const char* titles;
        const char* bar;
        const char* progress;
    };
    const json named = {{"name", "Cabo"}};
    const Case cases[] = {
        {medalData(25, {}, 0, 50, 200, named, named), "L L D D- D- D- D- D- D- D- ", "146.90", "Cabo|Cabo|Atributo total|",
         "87.93", "Progresso: 50 / 200"},
        {medalData(100, {}, 0, 0, 0, named), "L L L L L L L L L L ", "", "Cabo|Nível máximo|Atributo total|", "351.70",
         "Progresso: 0 / —"},
        {medalData(0), "D D- D- D- D- D- D- D- D- D- ", "12.40",
         "Por favor, atualize a medalha|Próxima medalha|Atributo total|", "351.70", "Progresso: 0 / —"},
        {medalData(37.9, {}, 0, 300, 200), "L L L D D- D- D- D- D- D- ", "214.15",
         "Nível 37|Próxima medalha|Atributo total|", "351.70", "Progresso: 300 / 200"},
        {medalData(99, {}, 0, 12.5, 100), "L L L L L L L L L D ", "617.65", "Nível 99|Próxima medalha|Atributo total|",
         "45.72", "Progresso: 12,5 / 100"},
        // The service's names are text, never markup.
        {medalData(25, {}, 0, 50, 200, {{"name", "<b>Cabo</b> & Cia"}}), "L L D D- D- D- D- D- D- D- ", "146.90",
         "&lt;b&gt;Cabo&lt;/b&gt; &amp; Cia|Próxima medalha|Atributo total|", "87.93", "Progresso: 50 / 200"},
        // Hostile numbers: a level past int holds at its top, a negative progress draws no bar.
        {medalData(1e308, {}, 1e308, -5, 10), "L L L L L L L L L L ", "", "Nível 2147483647|Nível máximo|Atributo total|",
         "0.00", "Progresso: -5 / 10"},
        {medalData(-1e308, {}, -1e308, 1e308, 1e-300), "D- D- D- D- D- D- D- D- D- D- ", "",
         "Por favor, atualize a medalha|Próxima medalha|Atributo total|", "351.70", ""},
        // Elements of the wrong type read as 0 and as empty objects.
        {json::array({"25", "x", "1", true, nullptr, 5, json::array()}), "D D- D- D- D- D- D- D- D- D- ", "12.40",
         "Por favor, atualize a medalha|Próxima medalha|Atributo total|", "351.70", "Progresso: 0 / —"},
    };
    for (const Case& c : cases) {
        push("updateEMPanel", json::array({c.data}));
        EXPECT_EQ(track(), c.track) << c.data;
        EXPECT_EQ(highlight(), c.highlight) << c.data;
        EXPECT_EQ(titles(), c.titles) << c.data;
        EXPECT_EQ(barWidth(), c.bar) << c.data;
        if (*c.progress) EXPECT_TRUE(shows(std::string(">") + c.progress + "</div>")) << c.data << dyn();
    }
}

TEST_F(AdvMedalPanel, TheTotalListKeepsItsOrderAndSkipsWhatTheTableLacks) {
    open();
    push("updateEMPanel",
         medalData(30, {{"72", 1}, {"1", 500}, {"99", 7}, {"13", 2.25}, {"4", 40}},
                   0, 0, 10, {{"props", json::parse("[[1, 100], [1, 50], [4, 20]]")}}));
    const std::string d = dyn();
    // The total list: by the table's order, the unknown id 99 left out.
    const std::size_t hp = d.rfind(">HP</div>"), at = d.rfind(">Ataque Físico</div>"),
                      crit = d.find(">Crítico</div>"), anti = d.find(">Anti-Livrar Morte</div>");
    ASSERT_NE(crit, std::string::npos) << d;
    EXPECT_LT(hp, at);
    EXPECT_LT(at, crit);
    EXPECT_LT(crit, anti);
    EXPECT_EQ(d.find("Attr 99"), std::string::npos);
    EXPECT_NE(d.find(">+2,25</div>"), std::string::npos);
    // The current medal's repeated HP added up; the next medal has nothing.
    EXPECT_NE(d.find(">+150</div>"), std::string::npos);
    EXPECT_NE(d.find(">—</div>"), std::string::npos);
}

TEST_F(AdvMedalPanel, DataThatIsNoUsableArrayIsLoggedAndTheLastGoodDataKept) {
    open();
    const std::string before = dyn();
    LogCapture captured;
    const json seven = medalData(60, {}, 1, 2, 3, {{"name", "Major"}});
    // Pushes: a wrapping array with more than the array in it, short arrays, objects, text.
    for (const json& payload : {json::array({seven, 5}), json::array({json::array({1, 2, 3})}),
                                json::array({1, 2, 3, 4, 5, 6}), json::object({{"0", 60}}), json("x"), json(nullptr)})
        push("updateEMPanel", payload);
    EXPECT_EQ(dyn(), before);
    // Replies: a failure, a one-element array around the data (not unwrapped), an object.
    result("initEMPanel", false, seven);
    result("initEMPanel", true, json::array({seven}));
    result("initEMPanel", true, json::object({{"level", 60}}));
    EXPECT_EQ(dyn(), before);
    EXPECT_NE(captured.all().find("[medalha] updateEMPanel ignorado"), std::string::npos) << captured.all();
    EXPECT_NE(captured.all().find("[medalha] initEMPanel ignorado"), std::string::npos) << captured.all();
    // Unwrapped pushes and "_result" replies are taken; a push reaches the closed window too.
    result("initEMPanel", true, json::object({{"_result", seven}}));
    EXPECT_NE(titles().find("Major|"), std::string::npos) << dyn();
    act("close");
    push("updateEMPanel", medalData(70, {}, 0, 0, 0, {{"name", "Coronel"}}));
    // Drawn without a game update, which would let the service's answer to
    // the reopening's request replace the data before it is looked at.
    game->openSysPanel("adventure-medal");
    game->syncSysPanels();
    EXPECT_NE(titles().find("Coronel|"), std::string::npos) << "reopening shows the last data until the reply";
}

class AdvMedalOffline : public AdvMedalPanel {};

TEST_F(AdvMedalOffline, TheHooksDataReplacesTheRequestOnlyOfflineAndWhenItIsAnArrayOfSeven) {
    struct Case {
        const char* offline;  // null: unset
        const char* fake;
        bool requested;
    };
    const Case cases[] = {
        {"1", R"([45, {"1": 9}, 7, 1, 4, {"name": "Falsa"}, {}])", false},
        {nullptr, R"([45, {"1": 9}, 7, 1, 4, {"name": "Falsa"}, {}])", true},
        {"1", "[45, 1, 2]", true},
        {"1", "não é json", true},
    };
    for (const Case& c : cases) {
        if (c.offline)
            setEnv("QZ_PANEL_OFFLINE", c.offline);
        else
            unsetenv("QZ_PANEL_OFFLINE");
        setEnv("QZ_ADVM_FAKE", c.fake);
        const std::size_t asked = calls("initEMPanel").size();
        game->openSysPanel("adventure-medal");
        frame(0);
        if (c.requested) {
            ASSERT_TRUE(pumpUntil([&] { return calls("initEMPanel").size() == asked + 1; })) << c.fake;
        } else {
            EXPECT_EQ(calls("initEMPanel").size(), asked) << c.fake;
            EXPECT_EQ(titles(), "Falsa|Próxima medalha|Atributo total|");
        }
        act("close");
    }
}

// ---- the laid-out window -------------------------------------------------------

class AdvMedalLaidOut : public AdvMedalPanel, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
};

TEST_P(AdvMedalLaidOut, EveryTextReadsWholeWithoutRunningIntoAnother) {
    const float floor = GetParam().x <= 800 ? 9.0f : 11.0f;
    open();
    // Totals of the sizes a medal gives (HP in the millions, the rest in thousands): each of the
    // sixteen, in two columns, reads whole at the smallest text.
    json totals = json::object();
    for (int id : {4, 5, 6, 7, 11, 13, 31, 8, 9, 14, 61, 32, 58, 34, 72}) totals[std::to_string(id)] = 9999;
    totals["1"] = 1234567;
    const json props = json::parse("[[1, 1234567], [4, 99999], [5, 9999], [6, 999], [7, 99], [32, 9], [34, 1.5], [72, 2]]");
    // The longest texts the window writes: the level-0 title, long numbers, a named medal.
    for (const json& data : {medalData(0, totals, 12345678, 1234567, 9876543, {{"props", props}}, {{"props", props}}),
                             medalData(55, totals, 1, 2, 3, {{"name", "Sargento"}}, {{"props", props}})}) {
        push("updateEMPanel", data);
        Rml::ElementDocument* doc = panel()->document;
        ASSERT_NE(doc, nullptr);
        Rml::Element* dynEl = doc->GetElementById("dyn");
        ASSERT_NE(dynEl, nullptr);
        const std::vector<ReadText> texts = readableTexts(doc);
        ASSERT_GT(texts.size(), 40u);
        for (const ReadText& t : texts) {
            EXPECT_GE(t.px, floor - 0.01f) << t.where << " \"" << t.text << "\"";
            for (const ReadText& u : texts)
                if (&t < &u && t.element != u.element)
                    EXPECT_FALSE(overlaps(t.box, u.box, 1.0f)) << "\"" << t.text << "\" over \"" << u.text << "\"";
        }
        // No generated label is cut by its own box.
        std::vector<Rml::Element*> labels;
        dynEl->GetElementsByClassName(labels, "tx");
        for (Rml::Element* label : labels)
            for (int i = 0; i < label->GetNumChildren(); ++i) {
                Rml::Element* child = label->GetChild(i);
                if (!child->isText()) continue;
                float width = 0;
                for (const auto& run : child->box().runs) width += run.width;
                EXPECT_LE(width, label->GetClientWidth() + 0.5f) << elementPath(label) << " \"" << label->GetInnerRML()
                                                                 << "\"";
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, AdvMedalLaidOut,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

class AdvMedalDrawn : public PanelPixelTest<SysPanel> {
protected:
    AdvMedalDrawn() : PanelPixelTest("adventure-medal") {}
    void SetUp() override {
        writePlainImageSettings();
        PanelPixelTest::SetUp();
    }
    bool near(const Rgb& a, const Rgb& b, int slack = 60) { return distance(a, b) <= slack; }
    // Frames until the point shows the colour (images load in the background).
    bool drawsAt(float x, float y, const Rgb& colour) {
        return pumpUntil([&] {
            drawn();
            return near(at(x, y), colour);
        });
    }
};

TEST_F(AdvMedalDrawn, TheBarFillsWithTheProgressAndReachedMedalsAreLit) {
    game->openSysPanel("adventure-medal");
    settle("initEMPanel");
    const Rgb gold{0xe8, 0xb9, 0x3e};
    // Level 25, 50 of 200: the bar's first quarter is gold, its middle still dark.
    ASSERT_TRUE(drawsAt(40, 273.5f, gold)) << at(40, 273.5f);
    EXPECT_FALSE(near(at(200, 273.5f), gold)) << at(200, 273.5f);
    // Medal 1 lit in its rank's colour; medal 5 dark and dimmed.
    const Rgb lit{200, 120, 60};
    ASSERT_TRUE(drawsAt(15.4f + 31.2f, 64.5f, lit)) << at(46.6f, 64.5f);
    const Rgb fifth = at(4 * 67.25f + 15.4f + 31.2f, 64.5f);
    EXPECT_LT(fifth.r + fifth.g + fifth.b, (230 + 90 + 90) / 2) << fifth;
    // One upgrade: 150 of 200, the middle of the bar turns gold.
    panel()->action("up", "common");
    ASSERT_TRUE(drawsAt(200, 273.5f, gold)) << at(200, 273.5f);
    EXPECT_FALSE(near(at(340, 273.5f), gold)) << at(340, 273.5f);
}

}  // namespace
}  // namespace qz::test::adv_medal_test
