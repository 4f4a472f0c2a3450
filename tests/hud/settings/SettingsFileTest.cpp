// The client settings file "hud.json": read at construction, written
// atomically after every change, and a missing or damaged file never stops
// the game.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/game/GameFixture.h"
#include "hud/HudState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
using SettingsFileTest = GameTest;

// The first game's values differ from the start-up ones the other tests see (fps 60, speed 1), so
// finding them in the second game shows they came from the file.
TEST_F(SettingsFileTest, SavedSettingsAreReadBackByTheNextGame) {
    makeGame();
    game->fpsCap = 90;
    game->speed = 4;
    game->battleZoom = 85;
    game->musicVolume = 10;
    game->sfxOn = false;
    game->prefs["hideNames"] = true;
    // Both fractions are exact in binary, so they pass through float, JSON text and double without
    // a rounding difference and can be compared for equality.
    game->hud->mailPos = {0.25f, 0.75f};
    game->gameTime = 7.0;
    game->saveSettings();
    // Saving also schedules the upload, 1.5 s of game time later: 7.0 + 1.5 = 8.5.
    EXPECT_DOUBLE_EQ(game->hud->settings.uploadDueAt, 8.5);
    EXPECT_FALSE(std::filesystem::exists(cache / "hud.json.tmp"));
    const json written = json::parse(readFile(cache / "hud.json"));
    EXPECT_EQ(written["fps"], 90);
    EXPECT_EQ(written["mailPos"], json::array({0.25, 0.75}));
    EXPECT_EQ(written["opt"]["hideNames"], true);

    // The first game is destroyed before the second is built, so only the file can carry the
    // values across.
    game.reset();
    makeGame();
    EXPECT_EQ(game->fpsCap, 90);
    EXPECT_EQ(game->speed, 4);
    EXPECT_EQ(game->battleZoom, 85);
    EXPECT_EQ(game->musicVolume, 10);
    EXPECT_FALSE(game->sfxOn);
    EXPECT_TRUE(game->prefEnabled("hideNames"));
    EXPECT_FLOAT_EQ(game->hud->mailPos.first, 0.25f);
    EXPECT_FLOAT_EQ(game->hud->mailPos.second, 0.75f);
    EXPECT_TRUE(game->hud->mailPlacePending);
}

// A button without a position leaves the key out altogether, so a reader can tell "not placed"
// from a real position.
TEST_F(SettingsFileTest, UnplacedMailButtonIsNotWritten) {
    makeGame();
    game->saveSettings();
    EXPECT_FALSE(json::parse(readFile(cache / "hud.json")).contains("mailPos"));
}

TEST_F(SettingsFileTest, DamagedOrForeignFilesChangeNothingAndAreLogged) {
    // Some of these parse but are not objects, such as the array and the quoted string; others,
    // like the cut-off object, do not parse. The explicit length 3 keeps the leading NUL byte,
    // which would otherwise end the string at once.
    const std::string cases[] = {
        "[1, 2, 3]", "texto simples", "{\"fps\": 30", "", "\"fps\"", std::string("\0\xff{", 3), "null",
    };
    for (const std::string& content : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game reads it.
        std::ofstream(cache / "hud.json", std::ios::binary) << content;
        // Capture has to start before the game is built, because the file is read, and the line
        // logged, during construction.
        LogCapture log;
        makeGame();
        EXPECT_EQ(game->fpsCap, 60) << content;
        EXPECT_EQ(game->speed, 1) << content;
        EXPECT_TRUE(log.contains("Configuracoes:")) << content;
        game.reset();
    }
}

// A settings document nested past the parser's limit is refused whole, with
// the reason in the line, and the game starts with its own values.
TEST_F(SettingsFileTest, DeeplyNestedFileIsRefusedWithItsReason) {
    // The brackets balance, so the text is well-formed and its depth is the reason for the
    // refusal. The ordinary values stand before the deep one, so a reader that applied keys as it
    // went would leave fps at 30.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::ofstream(cache / "hud.json", std::ios::binary) << R"({"fps": 30, "speed": 4, "extra": )" + deep + "}";
    LogCapture log;
    makeGame();
    EXPECT_EQ(game->fpsCap, 60);
    EXPECT_EQ(game->speed, 1);
    EXPECT_TRUE(log.hasLine("Configuracoes: " + (cache / "hud.json").string() +
                            " invalido (aninhamento acima de 256 niveis), usando os valores padrao"))
        << log.all();
    game->saveSettings();  // the game goes on and writes a readable file
    EXPECT_EQ(json::parse(readFile(cache / "hud.json"))["fps"], 60);
}

TEST_F(SettingsFileTest, MissingFileKeepsTheStartUpValuesWithALogLine) {
    LogCapture log;
    makeGame();
    EXPECT_EQ(game->fpsCap, 60);
    EXPECT_TRUE(log.contains("Configuracoes:"));
}

TEST_F(SettingsFileTest, ValuesAreClampedAndWrongTypesAreSkipped) {
    makeGame();
    struct Case {
        json doc;
        int fps, speed, zoom, music;
    };
    // One game takes these documents in turn, and a key that is absent or of the wrong type gives
    // the start-up value, not the previous case's: zoom goes from 80 back to 70, music from 100 to
    // 45. Zoom drops to a step of five, so 84.9 gives 80. 1e300 fits no int, so the limit must be
    // applied before the conversion.
    const std::vector<Case> cases = {
        {{{"fps", 5}, {"speed", 99}, {"battleZoom", 133}, {"musicVol", -4}}, 20, 10, 130, 0},
        // "fpsPc": the cap is the player's own choice, so a desktop does not hold it to 60.
        {{{"fps", 500}, {"fpsPc", 1}, {"speed", 0}, {"battleZoom", 84.9}, {"musicVol", 101}}, 120, 1, 80, 100},
        {{{"fps", "90"}, {"speed", true}, {"battleZoom", nullptr}, {"musicVol", json::array()}}, 60, 1, 70, 45},
        {{{"fps", 1e300}, {"fpsPc", 1}, {"speed", -1e300}}, 120, 1, 70, 45},
    };
    for (const Case& c : cases) {
        game->applySettingsJson(c.doc);
        EXPECT_EQ(game->fpsCap, c.fps) << c.doc.dump();
        EXPECT_EQ(game->speed, c.speed) << c.doc.dump();
        EXPECT_EQ(game->battleZoom, c.zoom) << c.doc.dump();
        EXPECT_EQ(game->musicVolume, c.music) << c.doc.dump();
    }
    // A known position outside 0..1 is set first, so a refused value shows up as no change.
    game->hud->mailPos = {-1, -1};
    for (const json& bad : {json::array({0.5}), json::array({0.5, "x"}), json("0.5"), json::array({1, 2, 3})}) {
        game->applySettingsJson({{"mailPos", bad}});
        EXPECT_FLOAT_EQ(game->hud->mailPos.first, -1.0f) << bad.dump();
    }
    // Two numbers are accepted and each is clamped to 0..1 on its own: -3 becomes 0 and 7.5
    // becomes 1.
    game->applySettingsJson({{"mailPos", {-3, 7.5}}});
    EXPECT_FLOAT_EQ(game->hud->mailPos.first, 0.0f);
    EXPECT_FLOAT_EQ(game->hud->mailPos.second, 1.0f);
    // The text "1" does not count as true, and a name the game does not know stays off even when
    // given as true.
    game->applySettingsJson({{"opt", {{"hideNames", "1"}, {"inventada", true}, {"music", false}}}});
    EXPECT_FALSE(game->prefEnabled("hideNames"));
    EXPECT_FALSE(game->prefEnabled("inventada"));
    EXPECT_FALSE(game->prefEnabled("music"));
}

TEST_F(SettingsFileTest, FailedWriteIsLoggedAndLeavesNoTemporaryFile) {
    makeGame();
    // The directory is made after the game is built, so it is the save that meets it: a file
    // cannot be renamed over a directory.
    std::filesystem::create_directories(cache / "hud.json");  // a directory in the way
    LogCapture log;
    game->saveSettings();
    EXPECT_TRUE(log.contains("Configuracoes: falha ao gravar"));
    EXPECT_FALSE(std::filesystem::exists(cache / "hud.json.tmp"));
}

}  // namespace
}  // namespace qz::test
