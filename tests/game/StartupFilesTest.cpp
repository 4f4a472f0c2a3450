// The remembered user name and the settings file as the game finds them at
// construction, whatever stands under their names; and a character entry
// that carries less than the saved account knows.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "app/ui/UiHelpers.h"
#include "support/SetAsideCopies.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;
using StartupFilesTest = GameTest;

// Binary mode keeps line endings and zero bytes as given. The temporary stream closes at the end
// of the statement, so the file is complete before a game is made.
void putBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

struct StartupFileCase {
    const char* name;
    const char* file;                               // "usuario.txt" or "hud.json"
    std::function<void(const fs::path&)> make;      // puts something under that name
    bool setAside;                                  // else: read as it is and left alone
    std::string userName;                           // what the login screen then shows
    // 1 in the one case that restores a name, 0 wherever the login screen starts without one.
    int loginFocus;
    // 60 is the cap expected whenever no usable settings are read; only the case with "fps": 90
    // differs.
    int fpsCap;
};

TEST_F(StartupFilesTest, WhatCannotBeUsedIsSetAsideAndTheGameStarts) {
    // The explicit length 12 matters: built from the pointer alone, the string would end at the
    // first zero byte and hold just 8 bytes.
    const std::string garbage("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12);
    // Captures the string by value, because the parameter is gone by the time the returned
    // function runs.
    auto bytes = [](std::string b) { return [b](const fs::path& p) { putBytes(p, b); }; };
    // The file inside lets the test see later that the directory was moved with its contents.
    auto directory = [](const fs::path& p) {
        fs::create_directory(p);
        putBytes(p / "dentro", "meu");
    };
    // Opening a FIFO for reading blocks until a writer appears, and none ever does here, so a game
    // that simply opened it would hang the test. A failed ASSERT leaves this lambda only, not the
    // test.
    auto fifo = [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); };
    // The relative target is resolved from the link's own directory, so "alvo" is the file written
    // beside it.
    auto link = [](const fs::path& p) {
        putBytes(p.parent_path() / "alvo", "outro");
        fs::create_symlink("alvo", p);
    };
    // 10000 characters of balanced brackets, 5000 levels deep: the syntax is sound and the depth
    // is what the case is about.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // An empty file is judged by its name: an empty user name is accepted and stays, while empty
    // settings are no JSON and are set aside. A name of 100 letters is cut to 40 for the screen
    // without being refused.
    const std::vector<StartupFileCase> cases = {
        {"long name", "usuario.txt", bytes(std::string(100, 'a')), false, std::string(40, 'a'), 1, 60},
        {"empty name", "usuario.txt", bytes(""), false, "", 0, 60},
        {"name directory", "usuario.txt", directory, true, "", 0, 60},
        {"name fifo", "usuario.txt", fifo, true, "", 0, 60},
        {"name link", "usuario.txt", link, true, "", 0, 60},
        // As the program writes it on a desktop: the cap is the player's choice.
        {"settings", "hud.json", bytes(R"({"fps": 90, "fpsPc": 1})"), false, "", 0, 90},
        {"settings garbage", "hud.json", bytes(garbage), true, "", 0, 60},
        {"settings zero bytes", "hud.json", bytes(""), true, "", 0, 60},
        {"settings not an object", "hud.json", bytes("[90]"), true, "", 0, 60},
        {"settings nested past the limit", "hud.json", bytes(deep), true, "", 0, 60},
        {"settings directory", "hud.json", directory, true, "", 0, 60},
        {"settings fifo", "hud.json", fifo, true, "", 0, 60},
        {"settings link", "hud.json", link, true, "", 0, 60},
    };
    for (const StartupFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty directory, otherwise the copy set aside by the previous
        // one would be counted again.
        fs::remove_all(cache);
        fs::create_directories(cache);
        const fs::path path = cache / c.file;
        c.make(path);
        // symlink_status looks at the entry itself, so a link is recorded as a link and not as its
        // target. It has to be taken before the game is made, since the game may move the entry.
        const auto before = fs::symlink_status(path).type();
        // Only a regular file is read; reading the FIFO here would block the test itself.
        const std::string content = fs::is_regular_file(fs::symlink_status(path)) ? readFile(path) : "";

        // Capturing starts before construction because that is when the entry is set aside.
        LogCapture log;
        makeGame();
        EXPECT_EQ(game->userName, c.userName);
        EXPECT_EQ(game->loginFocus, c.loginFocus);
        EXPECT_EQ(getValueById(game->loginDoc, "user"), c.userName);
        EXPECT_EQ(game->fpsCap, c.fpsCap);
        // The game is destroyed before the disk is checked, so the checks below also cover
        // whatever its shutdown leaves there.
        game.reset();

        const auto aside = setAsideCopies(cache, c.file);
        if (c.setAside) {
            // Nothing at all may stand under the old name, not even a dangling link, which a plain
            // exists(path) would report as absent.
            EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
            ASSERT_EQ(aside.size(), 1u) << log.all();
            // The same type as before shows that the entry itself was moved: a link is still a
            // link, a FIFO still a FIFO.
            EXPECT_EQ(fs::symlink_status(aside[0]).type(), before);
            if (before == fs::file_type::regular) {
                EXPECT_EQ(readFile(aside[0]), content);
            } else if (before == fs::file_type::directory) {
                EXPECT_EQ(readFile(aside[0] / "dentro"), "meu");
            } else if (before == fs::file_type::symlink) {
                EXPECT_EQ(readFile(cache / "alvo"), "outro");  // the target is untouched
            }
            EXPECT_TRUE(log.contains("separado como")) << log.all();
        } else {
            EXPECT_TRUE(aside.empty());
            // The file keeps its bytes: the long name is still 100 letters on disk although the
            // screen shows 40.
            EXPECT_EQ(readFile(path), content);
        }
    }
}

// The saved account of the signed-in user takes from an entry reply only
// what the reply carries.
TEST_F(StartupFilesTest, EntryRepliesNeverEraseTheSavedCharacter) {
    struct Case {
        const char* name;
        json character;
        const char *wantName, *wantClass;
        int wantLevel;
    };
    // The saved level is 12, so a 12 in the last column means the reply was ignored. Null or a
    // value of the wrong type counts as absent, field by field, and "lv" is accepted for the
    // level.
    const std::vector<Case> cases = {
        {"empty character", json::object(), "Heroi", "Guerreiro", 12},
        {"nulls", {{"name", nullptr}, {"className", nullptr}, {"level", nullptr}}, "Heroi", "Guerreiro", 12},
        {"wrong types", {{"name", 5}, {"className", json::array()}, {"level", "muito"}}, "Heroi", "Guerreiro", 12},
        {"name only", {{"name", "Outro"}}, "Outro", "Guerreiro", 12},
        {"level through lv", {{"lv", 30}}, "Heroi", "Guerreiro", 30},
        {"everything", {{"name", "Outro"}, {"className", "Mago"}, {"level", 31}}, "Outro", "Mago", 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(cache);
        fs::create_directories(cache);
        // Both files must exist before the game is made: the name read from here is what ties the
        // entry reply to the saved account "ana".
        putBytes(cache / "usuario.txt", "ana");
        putBytes(cache / "contas.json",
                 R"([{"username": "ana", "charName": "Heroi", "charClass": "Guerreiro", "level": 12, "lastUsed": 1}])");
        makeGame();
        ASSERT_EQ(game->userName, "ana");
        game->handleEvent({"qz:entered", json{{"characterId", 101}, {"character", c.character}}});
        ASSERT_EQ(game->savedAccounts.accounts().size(), 1u);
        const SavedAccount& a = game->savedAccounts.accounts()[0];
        EXPECT_EQ(a.charName, c.wantName);
        EXPECT_EQ(a.charClass, c.wantClass);
        EXPECT_EQ(a.level, c.wantLevel);
        // The account was saved with 1, so a larger value proves the reply reached it even when no
        // character field changed.
        EXPECT_GT(a.lastUsed, 1);
        // The file is read after the game is gone, so it shows what the next start would find.
        game.reset();
        const json saved = json::parse(readFile(cache / "contas.json"));
        EXPECT_EQ(saved[0]["charName"], c.wantName);
        EXPECT_EQ(saved[0]["level"], c.wantLevel);
    }
}

}  // namespace
}  // namespace qz::test
