// The real program against the fake service: the systems window's "Log
// Monstros" tile opens the daily boss bestiary; its figures stand still but
// for their own idle frames, a filter row narrows the page to one boss, a
// click on that boss's challenge button sends the challenge after the
// confirmation, and the battle the service starts closes the window. The
// service records every call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/bosses/BossDaily.h"
#include "support/EndToEnd.h"
#include "support/HudSideColumn.h"

namespace qz::test::boss_daily_e2e {
namespace {

using json = nlohmann::json;

class BossDailyEndToEndTest : public EndToEndTest<> {
protected:
    json callsOf(const std::string& method) {
        const json log = json::parse(service.control(R"({"op": "bosses-log"})"), nullptr, false);
        json out = json::array();
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"])
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
};

// A pixel of an idle frame of the fake content server's figures: every idle
// frame is one flat colour (65, 10 + 9 x frame, 60).
bool figureColour(const std::vector<unsigned char>& p, std::size_t i) {
    const int g = int(p[i + 1]) - 10, step = ((g % 9) + 9) % 9;
    return std::abs(int(p[i]) - 65) <= 4 && std::abs(int(p[i + 2]) - 60) <= 4 && g >= -2 && g <= 227 &&
           (step <= 2 || step >= 7);
}

// The idle frame of a pixel of figure colour.
int idleFrameOf(const std::vector<unsigned char>& p, std::size_t i) { return (int(p[i + 1]) - 10 + 4) / 9; }

// A pixel of the window's dark wood frame or title strip.
bool woodColour(const std::vector<unsigned char>& p, std::size_t i) {
    return p[i] >= 30 && p[i] <= 140 && p[i] > p[i + 1] + 15 && p[i + 1] > p[i + 2];
}

// Where the bestiary lies in a shot of 1280 x 720 (one dp a pixel): the
// window centred at the panel's scale, moved off the HUD's side column it
// would cover, and inside it the figure grid (panel dp 11..515 across, 40..480 down).
struct Box {
    int x0, y0, x1, y1;
};
Box panelBox(int w, int h) {
    const float s = bossDailyPanelScale(static_cast<float>(w), static_cast<float>(h));
    const int left = static_cast<int>(w / 2 - 330 * s + besideColumnShiftPx(w, h, 660, 500, s));
    const int top = static_cast<int>(h / 2 - 250 * s);
    return {left, top, static_cast<int>(left + 660 * s), static_cast<int>(top + 500 * s)};
}
Box gridBox(int w, int h) {
    const float s = bossDailyPanelScale(static_cast<float>(w), static_cast<float>(h));
    const Box p = panelBox(w, h);
    return {static_cast<int>(p.x0 + 11 * s), static_cast<int>(p.y0 + 40 * s), static_cast<int>(p.x0 + 515 * s),
            static_cast<int>(p.y0 + 480 * s)};
}

template <class Test>
long pixelsIn(const std::vector<unsigned char>& p, int w, const Box& b, Test test) {
    long n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) n += test(p, (static_cast<std::size_t>(y) * w + x) * 4) ? 1 : 0;
    return n;
}

TEST_F(BossDailyEndToEndTest, TheBestiaryAnimatesFiltersAndItsChallengeEndsInTheBattle) {
    writeLeanSettings();
    // Step 6 taps the challenge button of the top-left boss (panel dp).
    // The shots are read at one dp a pixel. The step after the opening
    // holds the later ones until the bestiary has its replies and no
    // picture is in flight. The figures step through their idle frames by
    // the game clock, whose frames at the fast clock span a good part of the
    // idle cycle: two shots an interval apart may catch one frame twice.
    // Step 5 is the second shot of the filtered page, taken again frame
    // after frame until the figure shows another idle frame than in the
    // first (step 4's). The battle's shot follows the battle screen, which
    // the service opens at its own pace.
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_SAY_LOG=1", "QZ_MODAL_AUTO=1", shotsEnv(),
                       "QZ_OPEN_SEQ=systems,sysact:sys:monster-log,wait:monster-log,pact:monster-log:filter:3,nada,"
                       "wait:monster-log:#bm0,ptap:monster-log:41:249,wait:battle,nada"}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("challengeBossDaily").empty(); }, 300)) << log();
    EXPECT_EQ(callsOf("bossDailyGetData")[0], json::array({nullptr}));
    EXPECT_EQ(callsOf("challengeBossDaily"), json::array({json::array({nullptr, 2221})}));

    std::vector<unsigned char> all, one, oneLater, battle;
    int w = 0, h = 0, w1 = 0, h1 = 0, w2 = 0, h2 = 0, w3 = 0, h3 = 0;
    ASSERT_TRUE(shot(3, all, w, h)) << log();
    ASSERT_TRUE(shot(4, one, w1, h1)) << log();
    ASSERT_TRUE(shot(5, oneLater, w2, h2)) << log();
    ASSERT_TRUE(shot(8, battle, w3, h3)) << log();
    ASSERT_TRUE(w == w1 && w1 == w2 && h == h1 && h1 == h2);

    const Box grid = gridBox(w, h), window = panelBox(w, h);
    const float s = bossDailyPanelScale(static_cast<float>(w), static_cast<float>(h));
    const double body = 120.0 * 160.0 * s * s;  // one figure's body, in pixels
    // The filter narrows the page to one figure (the first page stands six
    // plain ones, of which at least two have arrived by then).
    const long figuresAll = pixelsIn(all, w, grid, figureColour), figuresOne = pixelsIn(one, w, grid, figureColour);
    EXPECT_GT(figuresOne, body * 0.6) << "one figure";
    EXPECT_LT(figuresOne, body * 1.3) << "only one figure";
    EXPECT_GT(figuresAll, body * 1.6) << "more than one figure before the filter";

    // Between two shots of the filtered page only the figure changed, and
    // only from one idle frame's colour to another's: nothing outside the
    // top-left cell (with the figure's image box), and inside it mostly
    // pixels of figure colour in both shots, of two idle frames (the rest
    // its blended edge). Two frames side by side differ by a step of 9 in
    // green, less than the threshold that keeps out the faint changes of
    // the map behind the window: on the figure the frames themselves are
    // compared.
    const Box cell = {static_cast<int>(window.x0 - 1), static_cast<int>(window.y0 + 37 * s),
                      static_cast<int>(window.x0 + 200 * s), static_cast<int>(window.y0 + 270 * s)};
    long changed = 0, changedOnFigure = 0, changedElsewhere = 0;
    for (int y = window.y0; y < window.y1; ++y)
        for (int x = window.x0; x < window.x1; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
        int d = 0;
        for (int k = 0; k < 3; ++k) d += std::abs(int(one[i + k]) - int(oneLater[i + k]));
        const bool inCell = x >= cell.x0 && x < cell.x1 && y >= cell.y0 && y < cell.y1;
        const bool otherFrame = inCell && figureColour(one, i) && figureColour(oneLater, i) &&
                                idleFrameOf(one, i) != idleFrameOf(oneLater, i);
        if (d <= 24 && !otherFrame) continue;
        if (!inCell) {
            ++changedElsewhere;
            continue;
        }
        ++changed;
        if (otherFrame) ++changedOnFigure;
        }
    EXPECT_GT(changed, body * 0.6) << "the figure moved on to another idle frame";
    EXPECT_GT(changedOnFigure, changed * 3 / 4) << "the figure changed by its frame colour";
    EXPECT_LT(changedElsewhere, changed / 100) << "nothing but the figure changed";

    // The challenged battle closed the bestiary: its wood frame is gone.
    const long woodOpen = pixelsIn(one, w, window, woodColour);
    EXPECT_GT(woodOpen, 20000);
    EXPECT_LT(pixelsIn(battle, w, window, woodColour), woodOpen / 10);
    const std::string text = log();
    EXPECT_NE(text.find("[say] Desafio aceito!"), std::string::npos) << text;
    EXPECT_EQ(text.find("Este sistema ainda nao chegou"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(keep) / "bossdaily", ec);
        std::filesystem::copy(cache / "shots", std::filesystem::path(keep) / "bossdaily",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              ec);
    }
}

}  // namespace
}  // namespace qz::test::boss_daily_e2e
