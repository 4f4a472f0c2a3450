// The measurement hooks of the panel view: test NPCs of a wedding stage,
// the zoom report and the window drag bench (with and without a window).
#include "HubFixture.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <ostream>
#include <string>
#include <utility>

#include "../game/GameFixture.h"
#include "app/ui/WindowDrag.h"
#include "panels/SystemsHubMeasure.h"
#include "world/WorldState.h"
#include "util/TestHooks.h"

namespace {

using qz::test::LogCapture;

// The tests share one process environment, so the fixture clears these before and after each test
// to keep one test's hook from firing in another.
constexpr const char* kVariables[] = {"QZ_FAKE_WEDDING", "QZ_ZOOM_TEST", "QZ_WINDRAG_BENCH"};

struct StageCase {
    int stage;
    std::vector<const char*> names;
};

// GoogleTest finds this by argument lookup and prints the stage for a failing case instead of the
// raw bytes of the struct.
void PrintTo(const StageCase& c, std::ostream* os) { *os << "etapa " << c.stage; }

class FakeWeddingStage : public ::testing::TestWithParam<StageCase> {};

TEST_P(FakeWeddingStage, PlacesTheStagesNpcsAroundThePlayer) {
    const StageCase& c = GetParam();
    const std::vector<nlohmann::json> npcs = qz::fakeWeddingNpcs(c.stage, 500.0f, 400.0f);
    ASSERT_EQ(npcs.size(), c.names.size());
    std::set<std::int64_t> ids;
    // Positions are rounded to whole units, so two NPCs less than a unit apart can count as one
    // spot and fail the check.
    std::set<std::pair<long, long>> spots;
    for (std::size_t i = 0; i < npcs.size(); ++i) {
        EXPECT_EQ(npcs[i]["name"], c.names[i]);
        ids.insert(npcs[i]["id"].get<std::int64_t>());
        const double x = npcs[i]["x"].get<double>(), y = npcs[i]["y"].get<double>();
        spots.insert({std::lround(x), std::lround(y)});
        if (c.stage == 3) {
            // The mines lie on an ellipse around the player with half axes 230 and 150: a mine at
            // (730, 400) gives 1 + 0 = 1.
            const double dx = (x - 500.0) / 230.0, dy = (y - 400.0) / 150.0;
            EXPECT_NEAR(dx * dx + dy * dy, 1.0, 1e-6) << "mine " << i << " is on the ellipse";
        }
    }
    EXPECT_EQ(ids.size(), npcs.size()) << "every test NPC has its own id";
    EXPECT_EQ(spots.size(), npcs.size()) << "no two stand on the same spot";
}

// Stages 0, 7 and -3 expect an empty list, so a stage without NPCs is a normal result and not an
// error.
INSTANTIATE_TEST_SUITE_P(
    Stages, FakeWeddingStage,
    ::testing::Values(StageCase{3, std::vector<const char*>(8, "Mina de Doces")}, StageCase{4, {"Cupido Sombrio"}},
                      StageCase{10, {"Portal do Casamento", "Sacerdote do Amor"}}, StageCase{0, {}},
                      StageCase{7, {}}, StageCase{-3, {}}));

class MeasureHooksTest : public qz::test::HubFixture {
protected:
    void SetUp() override {
        // The hook values are reloaded after each change of the environment; every test here that
        // sets a variable does the same before running the hooks.
        for (const char* v : kVariables) unsetenv(v);
        qz::reloadTestHooksForTest();
        HubFixture::SetUp();
        // SDL's event queue is shared by the whole process, and events left from before would be
        // counted by queued().
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        for (const char* v : kVariables) unsetenv(v);
        qz::reloadTestHooksForTest();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        HubFixture::TearDown();
    }
    // The clock is set by hand, so a test can jump over waiting times. The hooks keep state
    // between calls, so the order of the calls matters.
    void runAt(double clock, bool inMap = true) {
        game_->gameTime = clock;
        hooks.run(*game_, inMap);
    }
    // Peeking with a null buffer only counts the matching events and leaves them in the queue.
    int queued(Uint32 type) { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, type, type); }

    qz::MeasureHooks hooks;
};

// Each early run breaks one condition: 8.9 is too soon, 9.5 is outside the map, and at 9.6 the
// player's x is still 0. At 9.7 all of them hold and the NPCs appear.
TEST_F(MeasureHooksTest, FakeWeddingWaitsForTheMapTheClockAndThePlayer) {
    setenv("QZ_FAKE_WEDDING", "3", 1);
    qz::reloadTestHooksForTest();
    LogCapture log;
    game_->player.x = 500.0f;
    game_->player.y = 400.0f;
    runAt(8.9);
    runAt(9.5, false);  // not in the map
    game_->player.x = 0.0f;
    runAt(9.6);  // not placed yet
    EXPECT_TRUE(game_->world->sceneNpcs.empty());
    game_->player.x = 500.0f;
    runAt(9.7);
    ASSERT_EQ(game_->world->sceneNpcs.size(), 8u);
    for (const auto& [id, npc] : game_->world->sceneNpcs) {
        EXPECT_EQ(npc.name, "Mina de Doces");
        const double dx = (npc.x - 500.0) / 230.0, dy = (npc.y - 400.0) / 150.0;
        EXPECT_NEAR(dx * dx + dy * dy, 1.0, 1e-3);
    }
    EXPECT_TRUE(log.contains("QZ_FAKE_WEDDING: etapa 3, 8 NPCs de teste"));
    // The scene is emptied so that a second firing would show up as new NPCs.
    game_->world->sceneNpcs.clear();
    runAt(12.0);
    EXPECT_TRUE(game_->world->sceneNpcs.empty()) << "the hook fires once";
}

TEST_F(MeasureHooksTest, FakeWeddingWithAnUnknownStageOnlyLogs) {
    // "banana" is no number, "5" is a number without NPCs, and "3x" shows that a valid stage
    // followed by other text is not taken as stage 3.
    for (const char* value : {"banana", "5", "3x"}) {
        // A new object for each value, because the hook fires once per MeasureHooks.
        qz::MeasureHooks fresh;
        setenv("QZ_FAKE_WEDDING", value, 1);
        qz::reloadTestHooksForTest();
        LogCapture log;
        game_->player.x = 10.0f;
        game_->gameTime = 10.0;
        fresh.run(*game_, true);
        EXPECT_TRUE(game_->world->sceneNpcs.empty()) << value;
        EXPECT_TRUE(log.contains("sem NPCs de teste")) << value;
    }
}

// The delay counts from the first run in the map, not from the start: entry at 3.0, nothing at
// 8.9, step 1 at 9.0. Step 2 is still absent after 0.3 s, and runs 0.6 s apart bring steps 2 to 5
// by 11.4. The runs at 12.0 and 20.0 must add no sixth.
TEST_F(MeasureHooksTest, ZoomTestLogsFiveStepsAndPushesWheelInput) {
    setenv("QZ_ZOOM_TEST", "1", 1);
    qz::reloadTestHooksForTest();
    game_->world->zoom = 1.25f;
    runAt(2.0, false);
    runAt(3.0);  // first map entry
    LogCapture log;
    runAt(8.9);
    EXPECT_FALSE(log.contains("ZOOMTEST"));
    runAt(9.0);
    EXPECT_TRUE(log.contains("ZOOMTEST etapa 1 zoom=1.250 "));
    EXPECT_TRUE(log.contains("escala_cobre_tela="));
    EXPECT_TRUE(log.contains("sob_mouse="));
    EXPECT_GE(queued(SDL_MOUSEWHEEL), 1) << "the wheel goes to a point no document covers";
    EXPECT_GE(queued(SDL_MOUSEMOTION), 1);
    runAt(9.3);
    EXPECT_FALSE(log.contains("ZOOMTEST etapa 2"));
    for (double t : {9.6, 10.2, 10.8, 11.4, 12.0, 20.0}) runAt(t);
    for (int step = 2; step <= 5; ++step)
        EXPECT_TRUE(log.contains("ZOOMTEST etapa " + std::to_string(step))) << step;
    EXPECT_FALSE(log.contains("ZOOMTEST etapa 6"));
}

// The map is entered at 1.0 and the bench reports 12 s later, at 13.0. Without a window it still
// writes its line, with zero steps and no document, so a log reader can tell this from a bench
// that never ran.
TEST_F(MeasureHooksTest, WindowDragBenchWithoutTheWindowSaysSo) {
    setenv("QZ_WINDRAG_BENCH", "bag", 1);
    qz::reloadTestHooksForTest();
    LogCapture log;
    runAt(1.0);
    runAt(12.9);
    EXPECT_FALSE(log.contains("WINDRAG_BENCH"));
    runAt(13.0);
    EXPECT_TRUE(log.contains(
        "WINDRAG_BENCH bolsa passos=0 arrastou=0 media=0.000ms max=0.000ms deslocamento=0.0,0.0 ficha=nenhuma"));
    // These runs cover 13.00 to 14.79 and the frame report must still be absent; the run at 15.0
    // brings it.
    for (int i = 0; i < 180; ++i) runAt(13.0 + 0.01 * i);
    EXPECT_FALSE(log.contains("WINDRAG_FRAMES"));
    runAt(15.0);
    EXPECT_TRUE(log.contains("WINDRAG_FRAMES parado media="));
    EXPECT_TRUE(log.contains(" arrastando media="));
}

TEST_F(MeasureHooksTest, WindowDragBenchMovesTheCharacterWindow) {
    write("character.rml",
          "<rml><head><style>body{position:absolute;left:100px;top:100px;width:300px;height:200px;}"
          "#win{position:absolute;left:0;top:0;width:300px;height:200px;}</style></head>"
          "<body><div id=\"win\"><div id=\"title\">Personagem</div></div></body></rml>");
    Rml::ElementDocument* doc = ui_->loadDocument("character.rml");
    ASSERT_NE(doc, nullptr);
    ui_->showDocument(doc);
    // The window needs a layout before the bench can drag it.
    ui_->update();
    // The part after the comma is the number of steps, which the log repeats as passos=10.
    setenv("QZ_WINDRAG_BENCH", "char,10", 1);
    qz::reloadTestHooksForTest();
    LogCapture log;
    runAt(0.5);
    runAt(12.5);
    EXPECT_TRUE(log.contains("WINDRAG_BENCH personagem passos=10 arrastou=1 "));
    EXPECT_TRUE(log.contains("ficha=character.rml"));
    // The log alone could claim a move, so the offset is also read from the document itself.
    const qz::WindowOffset moved = qz::windowDragOffset(doc);
    EXPECT_GT(moved.x, 0.0f);
    EXPECT_GT(moved.y, 0.0f);
    for (int i = 0; i < 182; ++i) runAt(13.0 + 0.01 * i);
    EXPECT_TRUE(log.contains("WINDRAG_FRAMES parado media="));
}

}  // namespace
