// The login side panel and the music download against the fake service:
// what a good, a failed and a malformed reply leave on screen and on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/GameShared.h"
#include "game/StartState.h"
#include "hud/menus/Menus.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/hud/menus/TextSearch.h"

namespace qz::side_panel_test {
namespace {

using json = nlohmann::json;

using menus_test::count;
using menus_test::has;

// Polls (bounded) until `done`; threads of the program answer on their own time.
bool waitFor(const std::function<bool()>& done) {
    // At most 1000 tries with 10 ms between them, so about ten seconds before the wait gives up.
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A condition that never comes true ends as a failed assertion in the caller instead of a hung
    // run.
    return false;
}

// Each test scripts the service if it needs to, calls startAndWait, then compares the text from
// left. The markup is matched as exact strings, so a changed class, offset or attribute order in
// the panel shows up here.
class SidePanelTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
    }
    // The first frame starts the three fetches (desktop, not Windows); the
    // construction alone asks nothing.
    void startAndWait() {
        makeGame(service.baseUrl());
        ASSERT_EQ(game->start->loginSide, nullptr);
        frame();
        ASSERT_NE(game->start->loginSide, nullptr);
        // The lock is taken afresh on each poll and released before the sleep, so the fetching
        // threads can get at the shared state in between.
        ASSERT_TRUE(waitFor([&] {
            std::lock_guard<std::mutex> lock(game->start->loginSide->mutex);
            return game->start->loginSide->done == 7;
        }));
        // The panel's text is written only after the first second of game time, so the clock is
        // moved on before the frame that writes it.
        game->gameTime = 5.0;
        frame();
    }
    std::string left() { return game->loginDoc->GetElementById("pc-left")->GetInnerRML(); }
    test::FakeService service;
    test::LogCapture log;
};

TEST_F(SidePanelTest, RankingCardsFromTheService) {
    startAndWait();
    const std::string rml = left();
    EXPECT_TRUE(has(rml, "<div class=\"pcard\" style=\"top:0.0dp; height:405dp;\"><div class=\"ph\"><span "
                         "class=\"pico\"/>Maior Nível</div>"))
        << rml;
    // The second card starts 18dp below the first: 0 + 405 + 18 = 423.
    EXPECT_TRUE(has(rml, "<div class=\"pcard\" style=\"top:423.0dp; height:405dp;\"><div class=\"ph\"><span "
                         "class=\"pico\"/>Maior Riqueza <span>· Prata</span></div>"));
    // Six of the seven level entries; medals on the first three.
    EXPECT_EQ(count(rml, "class=\"prow"), 6 + 4);
    EXPECT_TRUE(has(rml, "<div class=\"prow top\" style=\"top:54.0dp;\"><div class=\"pmed m1\">1</div><div "
                         "class=\"pn\">Aurélia</div><div class=\"pk\">Médico da Felicidade</div><div "
                         "class=\"pv\">99</div></div>"));
    // Rows are 58dp apart from 54dp on: the fourth is at 54 + 3 * 58 = 228, the sixth at 54 + 5 *
    // 58 = 344. From the fourth on, the place has no medal class.
    EXPECT_TRUE(has(rml, "style=\"top:228.0dp;\"><div class=\"pmed\">4</div><div class=\"pn\">Joaquim</div>"));
    EXPECT_TRUE(has(rml, "style=\"top:344.0dp;\"><div class=\"pmed\">6</div>"));
    EXPECT_FALSE(has(rml, "Sétimo"));
    // The angle brackets tie each match to the whole text of a cell. Amounts from a thousand up
    // get two decimals, a comma and a suffix; 999 stays as it is.
    for (const char* money : {">5,00 bi<", ">1,23 mi<", ">2,50 mil<", ">999<"}) EXPECT_TRUE(has(rml, money)) << money;
}

TEST_F(SidePanelTest, FailedAndMalformedRepliesLeaveHeadersOnly) {
    // A null rule means the body is built in the loop; a null logged means that no log line is
    // checked.
    struct Case {
        const char* name;
        const char* rule;
        const char* logged;
    };
    const Case cases[] = {
        {"server error", R"([{"path": "/api/rankings", "status": 503}])", nullptr},
        {"broken JSON", R"([{"path": "/api/rankings", "body": "{\"level\": [", "status": 200}])",
         "resposta de /api/rankings recusada"},
        {"nested too deep", nullptr, "resposta de /api/rankings recusada"},
        {"wrong shapes", R"([{"path": "/api/rankings", "json": {"level": 5, "money": [3, {"nick": 7, "cls": null, "value": "9"}]}}])",
         nullptr},
    };
    for (const Case& c : cases) {
        if (c.rule) {
            service.script(c.rule);
        } else {
            // The 300 opening brackets are all closed, so this is well-formed JSON and only its
            // depth can get it refused.
            const std::string deep = std::string(300, '[') + std::string(300, ']');
            service.script(json::array({{{"path", "/api/rankings"}, {"body", deep}}}).dump());
        }
        // This waits for the same finished state as with good replies, so a failed fetch has to
        // count as done too.
        startAndWait();
        const std::string rml = left();
        EXPECT_TRUE(has(rml, "Maior Nível")) << c.name;
        EXPECT_TRUE(has(rml, "Maior Riqueza")) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.name;
        }
        // The number given for "level" yields no rows, while the two entries of "money" yield one
        // each, hence 2.
        if (std::string(c.name) == "wrong shapes") {
            // Entries that are not what they should be show as empty rows, never as broken markup.
            EXPECT_EQ(count(rml, "class=\"prow"), 2) << rml;
            EXPECT_TRUE(has(rml, "<div class=\"pn\"/><div class=\"pk\"/><div class=\"pv\">0</div>")) << rml;
        } else {
            EXPECT_EQ(count(rml, "class=\"prow"), 0) << c.name << "\n" << rml;
        }
        // The next round needs a new game, because startAndWait expects loginSide to be null
        // before the first frame.
        game.reset();
        service.control(R"({"op": "reset"})");
    }
}

// Letters in either case, digits, hyphen and underscore pass. Empty names, double dots, both
// slashes, colons and line breaks do not.
TEST(MusicName, OnlyPlainNamesBecomeFiles) {
    const std::pair<const char*, bool> cases[] = {
        {"batalha", true},   {"BOSS", true},       {"tema-2_x", true}, {"", false},        {"..", false},
        {"a..b", false},     {"../etc", false},    {"a/b", false},     {"a\\b", false},    {"c:x", false},
        {"linha\nnova", false},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(musicTrackNameSafe(name), safe) << name;
}

// Runs the download without a game. fetchMusicTrack is called on the test's own thread, so its
// results can be checked as soon as fetch returns, with no polling.
class MusicTrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        // The process id keeps test runs going on at the same time out of each other's directory.
        dir = std::filesystem::temp_directory_path() / ("qz-music-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // One download as the music selector starts it: the name is pending first.
    void fetch(const std::string& name) {
        {
            // The lock ends with this block, before fetchMusicTrack works on the same sets.
            std::lock_guard<std::mutex> lock(shared->musicMutex);
            shared->musicFetching.insert(name);
        }
        fetchMusicTrack(MusicFetch{shared, service.baseUrl(), name, (dir / ("music_" + name + ".mp3")).string()});
    }
    bool present(const std::string& name) {
        std::lock_guard<std::mutex> lock(shared->musicMutex);
        return shared->musicPresent.count(name) > 0;
    }
    bool pending(const std::string& name) {
        std::lock_guard<std::mutex> lock(shared->musicMutex);
        return shared->musicFetching.count(name) > 0;
    }
    test::FakeService service;
    test::LogCapture log;
    std::shared_ptr<ThreadShared> shared = std::make_shared<ThreadShared>();
    std::filesystem::path dir;
};

TEST_F(MusicTrackTest, ShortBodiesAndFailuresAreNotKept) {
    struct Case {
        const char* name;
        int bytes;
        const char* rule;
        bool saved;
    };
    // The limit lies between the first two rows: 10000 bytes are dropped, 10001 are kept. The
    // third body is long enough, so only its status 500 can reject it.
    const Case cases[] = {
        {"curta", 10000, nullptr, false},
        {"longa", 10001, nullptr, true},
        {"erro", 20000, R"([{"path": "/song/erro.mp3", "status": 500, "bodySize": 20000}])", false},
    };
    for (const Case& c : cases) {
        // The reset comes before the size and the rule, so that each case starts from a clean
        // service and keeps its own settings.
        service.control(R"({"op": "reset"})");
        service.setValue("songBytes", std::to_string(c.bytes));
        if (c.rule) service.script(c.rule);
        fetch(c.name);
        EXPECT_EQ(present(c.name), c.saved) << c.name;
        // The pending mark set by fetch must go on success and on failure alike.
        EXPECT_FALSE(pending(c.name)) << c.name;
        const auto file = dir / (std::string("music_") + c.name + ".mp3");
        EXPECT_EQ(std::filesystem::exists(file), c.saved) << c.name;
        if (c.saved) {
            EXPECT_EQ(std::filesystem::file_size(file), static_cast<std::uintmax_t>(c.bytes));
        }
        // Neither outcome may leave the partial file behind.
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".part")) << c.name;
    }
}

TEST_F(MusicTrackTest, NamesThatCouldLeaveTheCacheAreRefused) {
    for (const char* name : {"../fora", "a/b", ".."}) {
        fetch(name);
        EXPECT_FALSE(present(name)) << name;
        // The name was marked pending before the refusal, so the refusing path has to clear it as
        // well.
        EXPECT_FALSE(pending(name)) << name;
    }
    EXPECT_TRUE(log.contains("nome de faixa recusado"));
    // With exceptions off, a bad reply parses to a discarded value, which the next assertion
    // catches.
    const json stats = json::parse(service.stats(), nullptr, false);
    ASSERT_TRUE(stats.is_object());
    // The refusal comes before any network traffic: no song request may have reached the service.
    for (const json& r : stats["requests"]) EXPECT_EQ(r.get<std::string>().find("/song/"), std::string::npos) << r;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 0);
}

}  // namespace
}  // namespace qz::side_panel_test
