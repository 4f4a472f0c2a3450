// The English language pack: header, scrambled body, section names, merging
// into the translation table, and the on/off switch of the lookups.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/Game.h"
#include "game/GameServices.h"
#include "hud/settings/LanguagePack.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

// translationTable outlives a single test, so the fixture copies it, empties it for the test and
// puts the copy back afterwards. Files go to a scratch directory that exists just as long as the
// test.
class LanguagePackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        dir_ = std::filesystem::temp_directory_path() / ("qz-lang-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        saved_ = translationTable;
        translationTable.clear();
    }
    void TearDown() override {
        translationTable = saved_;
        // With an error_code remove_all reports failure instead of throwing, so a leftover file
        // cannot fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string writePack(const std::string& bytes) {
        // Every pack goes to the same en.pack and replaces the previous one, so load a pack before
        // writing the next. The temporary stream is closed at the end of its statement, which puts
        // the bytes on disk before the path is returned.
        const std::string path = (dir_ / "en.pack").string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string pack(const std::string& jsonText) { return "QZL1" + scrambleLanguagePack(jsonText); }

    std::filesystem::path dir_;
    TranslationTable saved_;
};

TEST_F(LanguagePackTest, ScramblingIsItsOwnInverseAndUsesAnElevenByteKey) {
    const std::string body(40, 'a');
    const std::string scrambled = scrambleLanguagePack(body);
    EXPECT_NE(scrambled, body);
    // Equal input bytes expose the key's repetition: positions 0 to 10 must scramble to the same
    // bytes as positions 11 to 21.
    EXPECT_EQ(scrambled.substr(0, 11), scrambled.substr(11, 11));
    EXPECT_EQ(scrambleLanguagePack(scrambled), body);
}

TEST(LanguagePackSection, NamesByTable) {
    // The cases fit one rule: drop everything through the last slash, then cut from the last
    // ".json" on. So "x.jsonp" becomes "x", while "b.json.json" keeps its first ending.
    const std::pair<const char*, const char*> cases[] = {
        {"ui/hud.json", "hud"}, {"login", "login"}, {"a/b/c.json", "c"}, {".json", ""},
        {"x.jsonp", "x"},       {"a.js", "a.js"},   {"dir/", ""},        {"b.json.json", "b.json"},
        {"a/b/tbl_quest", "tbl_quest"}, {"npc.json", "npc"},
    };
    for (const auto& [name, section] : cases) EXPECT_EQ(languagePackSection(name), section) << name;
}

// Members are taken in the parser's order (by name), so "b/hud.json" comes
// after "a/hud.json" whatever their place in the file.
TEST_F(LanguagePackTest, EntriesAreMergedAndTheLaterTranslationWins) {
    Game::loadLanguagePack(writePack(pack(R"({
        "b/hud.json": {"bag": {"Bolsa": "Backpack"}},
        "a/hud.json": {"bag": {"Bolsa": "Bag", "Ouro": "Gold"}, "skip": "text", "n": {"x": 3}},
        "login": {"enter": {"Entrar": "Log in"}},
        "junk": [1, 2]
    })")));
    EXPECT_EQ(translationTable["hud"]["bag"]["Bolsa"], "Backpack");
    // Both hud files feed one section and merge key by key, so "Ouro" survives although the later
    // file lacks it.
    EXPECT_EQ(translationTable["hud"]["bag"]["Ouro"], "Gold");
    EXPECT_EQ(translationTable["login"]["enter"]["Entrar"], "Log in");
    // count does not insert the key it looks for, whereas the [] in the next check would create a
    // missing "n" and so accepts absent and empty alike.
    EXPECT_EQ(translationTable["hud"].count("skip"), 0u);
    EXPECT_TRUE(translationTable["hud"]["n"].empty());
    EXPECT_EQ(translationTable.count("junk"), 0u);
    // A second pack adds to the table; nothing is cleared.
    Game::loadLanguagePack(writePack(pack(R"({"quest": {"t": {"Missão": "Quest"}}})")));
    EXPECT_EQ(translationTable["login"]["enter"]["Entrar"], "Log in");
    EXPECT_EQ(translationTable["quest"]["t"]["Missão"], "Quest");
}

TEST_F(LanguagePackTest, UnusableFilesLeaveTheTableAsItWasWithALogLine) {
    // An entry present beforehand makes a wrongly cleared table as visible as a wrongly extended
    // one.
    translationTable["hud"]["k"]["a"] = "b";
    const TranslationTable before = translationTable;
    // Most cases break one thing at a time: "{}" is valid content, so the QZL2 case can fail by
    // its header alone. The case with NUL bytes passes its length, since a plain literal would end
    // at the first NUL.
    const std::string cases[] = {
        "QZL1",                                   // magic only
        "QZL1" + scrambleLanguagePack("{"),       // one scrambled brace
        "QZL2" + scrambleLanguagePack("{}"),      // wrong magic
        "QZL",                                    // short
        pack("[1,2,3]"),                          // not an object
        "QZL1{\"hud\": {}}",                      // body not scrambled
        pack("{\"a\": 1} // comment"),            // comments are not JSON
        std::string("QZL1\0\0\0\xff", 8),
        pack("{\"hud\": " + std::string(300, '[') + std::string(300, ']') + "}"),  // nested too deep
    };
    LogCapture log;
    for (const std::string& bytes : cases) {
        Game::loadLanguagePack(writePack(bytes));
        EXPECT_EQ(translationTable, before) << bytes.size();
    }
    Game::loadLanguagePack((dir_ / "missing.pack").string());
    Game::loadLanguagePack(dir_.string());  // a directory
    EXPECT_EQ(translationTable, before);
    EXPECT_TRUE(log.contains("Idioma: pacote ignorado (sem cabecalho QZL1)"));
    EXPECT_TRUE(log.contains("Idioma: pacote ignorado (conteudo invalido)"));
    EXPECT_TRUE(log.contains(" (aninhamento acima de 256 niveis)")) << log.all();
}

TEST_F(LanguagePackTest, LookupsAnswerOnlyWhileThePackIsOn) {
    translationTable["hud"]["bag"]["Bolsa"] = "Bag";
    // The switch is not covered by SetUp and TearDown, so this test restores it itself.
    const bool wasOn = languagePackOn();
    useLanguagePack(false, dir_.string());
    EXPECT_EQ(translateText("hud", "bag", "Bolsa", "Bolsa"), "Bolsa");
    useLanguagePack(true, dir_.string());  // no pack file there: nothing else changes
    EXPECT_TRUE(languagePackOn());
    EXPECT_EQ(translateText("hud", "bag", "Bolsa", "Bolsa"), "Bag");
    // The three misses fail at a different level each: the text, the group, then the section.
    EXPECT_EQ(translateText("hud", "bag", "Ouro", "fallback"), "fallback");
    EXPECT_EQ(translateText("hud", "x", "Bolsa", "fb"), "fb");
    EXPECT_EQ(translateText("none", "bag", "Bolsa", "fb"), "fb");
    useLanguagePack(wasOn, dir_.string());
}

}  // namespace
}  // namespace qz::test
