// The private-message history file: what is written (the last 60 lines,
// compact, sorted keys, UTF-8), how each kind of content reads back, what a
// corrupt file becomes (set aside, never lost, never a crash), the atomic
// replacement, the file of a character not yet known, and the list after a
// map change and after a new game object on the same cache directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LogCapture.h"
#include "tests/social/pm/PmFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST_F(PmTest, SeventyFiveLinesLeaveTheLastSixtyInTheFile) {
    game->openPrivateChat(555, "Outro");
    stepUndrawn();
    for (int i = 1; i <= 75; ++i) {
        type("linha " + std::to_string(i));
        game->messengerSend();
    }
    EXPECT_EQ(conv(555)->lines.size(), 75u);
    const json file = history();
    ASSERT_TRUE(file.is_array());
    const json& lines = file[0]["lines"];
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[0]["t"], "linha 16");
    EXPECT_EQ(lines[59]["t"], "linha 75");
    EXPECT_EQ(lines[59]["m"], true);

    // A map change starts from the file: 60 lines, nobody online.
    leaveWorld();
    enterWorld();
    game->openPrivateChat(0, "");
    stepUndrawn();
    ASSERT_EQ(pm().pmConversations.size(), 1u);
    EXPECT_EQ(conv(555)->lines.size(), 60u);
    EXPECT_EQ(conv(555)->lines.front().text, "linha 16");
    EXPECT_FALSE(conv(555)->online);
    EXPECT_NE(rmlOf("list").find("row hit on off"), std::string::npos);
}

TEST_F(PmTest, TheFileIsCompactSortedUtf8AndReplacedWhole) {
    game->openPrivateChat(555, "Ólafo");
    stepUndrawn();
    type("Olá, tudo bem? \xff\xfe fim");
    game->messengerSend();
    const std::string text = readFile(historyPath());
    // Keys in byte order, no spaces between tokens, accents as they are, bad bytes replaced.
    EXPECT_EQ(text.find("[{\"cls\":\"\",\"icon\":\"\",\"id\":555,\"last\":"), 0u) << text;
    EXPECT_NE(text.find("\"lines\":[{\"at\":"), std::string::npos) << text;
    EXPECT_NE(text.find(",\"m\":true,\"t\":\"Olá, tudo bem? \xef\xbf\xbd\xef\xbf\xbd fim\"}],\"name\":\"Ólafo\",\"unread\":0}]"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("\\u"), std::string::npos) << text;
    // Nothing but the file itself is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(cache)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("pm_", 0) == 0) names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"pm_101.json"}));
}

// What a history file reads as.
struct PmFileRow {
    const char* name;
    const char* file;
    const char* loaded;  // the list as the next save writes it, ids and lines only
    bool setAside;       // the file was unusable and kept under another name
};

const PmFileRow kPmFileRows[] = {
    {"Missing", nullptr, "[]", false},
    {"Empty", "", "[]", true},
    {"NotJson", "[{\"id\": 555,", "[]", true},
    {"AnObjectInsteadOfAList", R"({"id": 555, "name": "Outro"})", "[]", true},
    {"IdsNotAboveZeroAreSkipped",
     R"([{"id": 0, "name": "Zero"}, {"id": -4, "name": "Menos"}, 7, "x", {"id": 555, "name": "Outro"}])",
     R"([{"id":555,"name":"Outro","level":0,"lines":[]}])", false},
    {"NumbersAsTextAndNamesAsNumbers",
     R"([{"id": "556", "name": 42, "level": "12", "unread": true, "last": 17.9, "lines": "nao"}])",
     R"([{"id":556,"name":"42","level":12,"lines":[]}])", false},
    {"MalformedLines",
     R"([{"id": 555, "name": "Outro", "lines": [{"m": 1, "t": "um", "at": 5}, 3, {"t": 9}, {"m": true, "t": "meu"}]}])",
     R"([{"id":555,"name":"Outro","level":0,"lines":[{"m":false,"t":"um","at":5},{"m":false,"t":"9","at":0},{"m":true,"t":"meu","at":0}]}])",
     false},
};

class PmFileTest : public PmTest, public ::testing::WithParamInterface<PmFileRow> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (GetParam().file) writeHistory(GetParam().file);
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        enterWorld();
    }
    // The list as written, reduced to what the rows compare.
    json reduced() {
        json out = json::array();
        for (const json& c : history()) {
            json lines = json::array();
            for (const json& l : c["lines"]) lines.push_back({{"m", l["m"]}, {"t", l["t"]}, {"at", l["at"]}});
            out.push_back({{"id", c["id"]}, {"name", c["name"]}, {"level", c["level"]}, {"lines", lines}});
        }
        return out;
    }
};

TEST_P(PmFileTest, ReadsWhatItCanAndKeepsTheRest) {
    const PmFileRow& row = GetParam();
    const std::string before = row.file ? row.file : "";
    LogCapture logs;
    stepUndrawn();  // the view loads the history in the map
    EXPECT_EQ(setAside().size(), row.setAside ? 1u : 0u);
    if (row.setAside) {
        EXPECT_TRUE(logs.contains("Mensagens: historico")) << logs.all();
        EXPECT_EQ(readFile(cache / setAside()[0]), before);
        EXPECT_FALSE(std::filesystem::exists(historyPath()));
    }
    for (const PmConversation& c : pm().pmConversations) EXPECT_FALSE(c.online);
    // The next save writes what was read, and loses nothing new.
    wisper("nova", 557, "Caio");
    json expected = json::parse(row.loaded);
    expected.push_back({{"id", 557}, {"name", "Caio"}, {"level", 0}, {"lines", json::array({json{{"m", false}, {"t", "nova"}, {"at", conv(557)->lines[0].at}}})}});
    EXPECT_EQ(reduced(), expected);
    if (row.setAside) EXPECT_EQ(readFile(cache / setAside()[0]), before);
}

INSTANTIATE_TEST_SUITE_P(Files, PmFileTest, ::testing::ValuesIn(kPmFileRows),
                         [](const ::testing::TestParamInfo<PmFileRow>& info) { return std::string(info.param.name); });

TEST_F(PmTest, UnreadAndTimesComeBackFromTheFile) {
    writeHistory(R"([{"id":556,"name":"Bia","icon":"img/a.png","cls":"Maga","level":20,"unread":2,"last":1500,
                      "lines":[{"m":false,"t":"a","at":1400},{"m":true,"t":"b","at":1500}]}])");
    stepUndrawn();
    const PmConversation* c = conv(556);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->icon, "img/a.png");
    EXPECT_EQ(c->cls, "Maga");
    EXPECT_EQ(c->level, 20);
    EXPECT_EQ(c->unread, 2);
    EXPECT_EQ(c->last, 1500);
    ASSERT_EQ(c->lines.size(), 2u);
    EXPECT_TRUE(c->lines[1].own);
    EXPECT_EQ(c->lines[0].at, 1400);
    // The file is read once per world: a change on disk is not seen until then.
    writeHistory("[]");
    game->openPrivateChat(0, "");
    stepUndrawn();
    EXPECT_EQ(pm().pmConversations.size(), 1u);
}

// Unread counts from a corrupt or hostile file stay within an int, each and
// summed: a count past the limit, below 0, a partner listed twice, several
// partners at the limit, and a new line on top of a count at the limit.
TEST_F(PmTest, UnreadCountsFromTheFileAreHeldToTheIntRange) {
    constexpr int kMax = 2147483647;
    struct Case {
        const char* name;
        const char* file;
        int bia, caio;  // the counts kept; -1: no such conversation
        bool logged;
        const char* badge;
    };
    const Case cases[] = {
        {"a count at the limit", R"([{"id":556,"name":"Bia","unread":2147483647}])", kMax, -1, false, "99+"},
        {"a count past the limit", R"([{"id":556,"name":"Bia","unread":3000000000}])", kMax, -1, true, "99+"},
        {"a huge count", R"([{"id":556,"name":"Bia","unread":1e300}])", kMax, -1, true, "99+"},
        {"a count below 0", R"([{"id":556,"name":"Bia","unread":-5}])", 0, -1, true, nullptr},
        {"one partner twice", R"([{"id":556,"name":"Bia","unread":2147483647},{"id":556,"unread":9}])", kMax, -1, true,
         "99+"},
        {"one partner twice, below 0", R"([{"id":556,"name":"Bia","unread":-2147483648},{"id":556,"unread":-9}])", 0,
         -1, true, nullptr},
        {"two partners at the limit",
         R"([{"id":556,"name":"Bia","unread":2147483647},{"id":557,"name":"Caio","unread":2147483647}])", kMax, kMax,
         false, "99+"},
        {"small counts add up", R"([{"id":556,"name":"Bia","unread":60},{"id":557,"name":"Caio","unread":50}])", 60,
         50, false, "99+"},
        {"a few", R"([{"id":556,"name":"Bia","unread":3},{"id":557,"name":"Caio","unread":4}])", 3, 4, false, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        writeHistory(c.file);
        makeGame(service.baseUrl());
        LogCapture logs;
        enterWorld();
        stepUndrawn();
        ASSERT_TRUE(pm().pmHistoryLoaded);
        ASSERT_NE(conv(556), nullptr);
        EXPECT_EQ(conv(556)->unread, c.bia);
        if (c.caio < 0) {
            EXPECT_EQ(conv(557), nullptr);
        } else {
            ASSERT_NE(conv(557), nullptr);
            EXPECT_EQ(conv(557)->unread, c.caio);
        }
        EXPECT_EQ(logs.contains("mensagens nao lidas"), c.logged) << logs.all();
        Rml::ElementDocument* social = game->socialState->socialDocument;
        if (c.badge) {
            ASSERT_NE(social, nullptr);
            Rml::Element* count = social->GetElementById("dm-n");
            ASSERT_NE(count, nullptr);
            EXPECT_EQ(count->GetInnerRML(), c.badge);
        }
        // One more line from a partner at the limit stays at the limit.
        wisper("mais uma", 556, "Bia");
        stepUndrawn();
        EXPECT_EQ(conv(556)->unread, c.bia == kMax ? kMax : c.bia + 1);
    }
    // Lines that came before the file was read add to the file's count.
    game.reset();
    writeHistory(R"([{"id":556,"name":"Bia","unread":2147483647}])");
    makeGame(service.baseUrl());
    wisper("cedo", 556, "Bia");
    ASSERT_EQ(conv(556)->unread, 1);
    LogCapture logs;
    enterWorld();
    stepUndrawn();
    EXPECT_EQ(conv(556)->unread, kMax);
    EXPECT_TRUE(logs.contains("mensagens nao lidas")) << logs.all();
}

TEST_F(PmTest, AnUnknownCharacterKeepsItsLinesInMemoryUntilItIsKnown) {
    leaveWorld();
    // A new game object that has not entered a world yet: no character id.
    game.reset();
    writeHistory(R"([{"id":556,"name":"Bia","last":100,"lines":[{"m":false,"t":"antiga","at":100}]}])");
    makeGame(service.baseUrl());
    wisper("cedo", 556, "Bia");
    EXPECT_EQ(conv(556)->lines.size(), 1u);
    EXPECT_FALSE(pm().pmHistoryLoaded);
    EXPECT_EQ(history()[0]["lines"].size(), 1u);  // the file was neither read nor written
    // Once known, the file's older lines come first, and one conversation stays.
    enterWorld();
    stepUndrawn();
    ASSERT_EQ(pm().pmConversations.size(), 1u);
    ASSERT_EQ(conv(556)->lines.size(), 2u);
    EXPECT_EQ(conv(556)->lines[0].text, "antiga");
    EXPECT_EQ(conv(556)->lines[1].text, "cedo");
}

TEST_F(PmTest, ANewGameOnTheSameCacheShowsTheEarlierLines) {
    game->openPrivateChat(555, "Outro");
    stepUndrawn();
    type("ate amanha");
    game->messengerSend();
    wisper("tchau", 555, "Outro");
    game.reset();
    makeGame(service.baseUrl());
    enterWorld();
    game->openPrivateChat(555, "");
    stepUndrawn();
    ASSERT_EQ(conv(555)->lines.size(), 2u);
    const std::string lines = rmlOf("msgs-in");
    EXPECT_LT(lines.find("ate amanha"), lines.find("tchau"));
    EXPECT_NE(lines.find("tchau"), std::string::npos);
    EXPECT_EQ(rmlOf("t-name"), "Outro");
}

TEST_F(PmTest, AHistoryThatCannotBeWrittenIsLoggedAndTheListStays) {
    // A link planted where the temporary copy goes: that write is refused, not followed.
    const std::filesystem::path target = cache / "alvo.txt";
    std::ofstream(target) << "intocado";
    std::filesystem::create_symlink(target, cache / "pm_101.json.tmp");
    LogCapture logs;
    game->openPrivateChat(555, "Outro");
    stepUndrawn();
    type("ainda aqui");
    game->messengerSend();
    ASSERT_EQ(conv(555)->lines.size(), 1u);
    EXPECT_EQ(conv(555)->lines[0].text, "ainda aqui");
    EXPECT_TRUE(logs.contains("Mensagens: nao foi possivel gravar")) << logs.all();
    EXPECT_EQ(readFile(target), "intocado");
    // The refused copy is cleared away, so the next save gets through with everything.
    EXPECT_EQ(history()[0]["lines"][0]["t"], "ainda aqui");
}

}  // namespace
}  // namespace qz::test
