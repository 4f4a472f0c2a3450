// The event door: dump hook, per-event guard, shapes of payloads and the
// handlers of the lobby and of entering the world.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include <algorithm>
#include <string>
#include <vector>

#include "character/CharacterState.h"
#include "game/GameHelpers.h"
#include "support/ScreenText.h"
#include "game/StartState.h"
#include "panels/decorations/DecorationsState.h"
#include "tests/game/GameFixture.h"
#include "battle/BattleState.h"
#include "world/WorldState.h"
#include "util/TestHooks.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Returns the names of the dumps in dir, leaving out whatever else the game keeps there. A
// directory iterator promises no order, hence the sort. It compares text, not numbers: "ev_10_x"
// would come before "ev_2_x", so comparing against a whole list works only while the numbers stay
// below ten.
std::vector<std::string> dumpFiles(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("ev_", 0) == 0) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Gives each test a fresh game whose first dump is number 0. Tests work out dump file names by
// counting the events they sent, so a matching event added in the middle of a test shifts the
// later names.
class DispatchTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        // The counter belongs to the class Game, not to one game object, so it outlives a test
        // when several run in one process. Without this reset the names would depend on which
        // tests ran before.
        Game::dumpCounter = 0;
    }
};

// The variable's value picks events by name: with "on", onSay and onNpcOn are written and
// qz:worlds is not. An event that is passed over uses up no number, so onNpcOn gets 1 and not 2.
TEST_F(DispatchTest, DumpHookWritesMatchingEventsNumberedFromZero) {
    setEnv("QZ_DUMP_EV", "on");
    game->handleEvent({"onSay", json::array({json{{"text", "olá"}}})});
    game->handleEvent({"qz:worlds", json::array()});
    game->handleEvent({"onNpcOn", json::array()});
    EXPECT_EQ(dumpFiles(cache), (std::vector<std::string>{"ev_0_onSay.json", "ev_1_onNpcOn.json"}));
    // UTF-8 is written as it stands, one space of indent per level.
    EXPECT_EQ(readFile(cache / "ev_0_onSay.json"), "[\n {\n  \"text\": \"olá\"\n }\n]");

    setEnv("QZ_DUMP_EV", "");
    game->handleEvent({"qz:status", json{{"text", "x"}}});
    // Numbering goes on after the variable changes: 0 and 1 were used above, so this event gets 2.
    EXPECT_TRUE(fs::exists(cache / "ev_2_qz:status.json"));

    // A pushed name never leads the file out of the cache directory.
    game->handleEvent({"../../fora", json::array()});
    // Slashes become underscores while the dots stay, so "../../fora" turns into the single file
    // name part ".._.._fora".
    EXPECT_TRUE(fs::exists(cache / "ev_3_.._.._fora.json"));
    // This is where the pushed name would point if it were taken as a path relative to the cache
    // directory: two levels up.
    EXPECT_FALSE(fs::exists(cache.parent_path().parent_path() / "fora.json"));
}

// Values of members whose key names a credential never reach a dump, at any
// depth and whatever their type; everything else is written as before.
TEST_F(DispatchTest, DumpsRedactSecretMembersAndArePrivate) {
    // Wraps inner in depth arrays, one inside the other; depth 2 around x gives [[x]]. json::array
    // is spelled out because plain braces around a single json value may copy it instead of making
    // a one-element array.
    auto nestedAround = [](json inner, int depth) {
        for (int i = 0; i < depth; ++i) inner = json::array({std::move(inner)});
        return inner;
    };
    // One payload and the document its dump must equal. The comparison is on text, but the order
    // of members in these literals does not matter: nlohmann::json keeps object keys sorted, so
    // both sides print them alike.
    struct Case {
        const char* name;
        json data;
        json expected;  // what the dump must hold, written as the library prints it
    };
    const Case cases[] = {
        {"device token event", json{{"username", "ana"}, {"token", "dt-1a2b"}, {"rejected", false}},
         json{{"username", "ana"}, {"token", "***"}, {"rejected", false}}},
        {"any case, inside arrays and objects",
         json::array({json{{"deviceToken", "dt-3c4d"}},
                      json{{"conta", json{{"Password", "segredo1"},
                                          {"lista", json::array({json{{"SENHA", "s3nh4"}, {"nivel", 7}}})}}}}}),
         json::array({json{{"deviceToken", "***"}},
                      json{{"conta", json{{"Password", "***"},
                                          {"lista", json::array({json{{"SENHA", "***"}, {"nivel", 7}}})}}}}})},
        {"whole values of any type",
         json{{"secret", json{{"a", "oculto-a"}, {"b", json::array({"oculto-b"})}}}, {"clientSecretKey", 5},
              {"refresh_token", nullptr}, {"AuthTokens", json::array()}},
         json{{"secret", "***"}, {"clientSecretKey", "***"}, {"refresh_token", "***"}, {"AuthTokens", "***"}}},
        {"deep", nestedAround(json{{"accessToken", "at-5e6f"}, {"x", 1}}, 200),
         nestedAround(json{{"accessToken", "***"}, {"x", 1}}, 200)},
        {"keys only, never values", json{{"tok", "token"}, {"texto", "minha senha e password"}},
         json{{"tok", "token"}, {"texto", "minha senha e password"}}},
        {"scalar", json("token"), json("token")},
        {"empty containers", json{{"a", json::array()}, {"b", json::object()}},
         json{{"a", json::array()}, {"b", json::object()}}},
    };
    setEnv("QZ_DUMP_EV", "onTeste");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->handleEvent({"onTeste", c.data});
        // The number in the name follows the position in the table, because every row sends one
        // matching event and the counter started at 0.
        const fs::path file = cache / ("ev_" + std::to_string(n++) + "_onTeste.json");
        const std::string text = readFile(file);
        EXPECT_EQ(text, c.expected.dump(1, ' ', false));
        // Names the leaked value when the comparison above fails. "oculto" stands for both
        // oculto-a and oculto-b. Words that are allowed as plain values, such as those of the
        // "keys only" row, must not be put in this list.
        for (const char* secret : {"dt-1a2b", "dt-3c4d", "segredo1", "s3nh4", "oculto", "at-5e6f"})
            EXPECT_EQ(text.find(secret), std::string::npos) << secret;
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        // The mask keeps the permission bits together with setuid, setgid and sticky, so the mode
        // must be exactly read and write for the owner and nothing for group or others.
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
}

// A dump has a size cap: a larger event (a long one, or one whose nesting
// multiplies the indentation) is written as a short marker document. Text
// that is not UTF-8 still stops the event wherever it sits.
TEST_F(DispatchTest, LargeEventsWriteATruncationMarker) {
    json longList = json::array();
    // 20000 strings of 100 characters are 2,000,000 bytes of text before quotes and indentation,
    // well over the limit of 1,048,576.
    for (int i = 0; i < 20000; ++i) longList.push_back(std::string(100, 'x'));
    json wide = json::array();
    for (int i = 0; i < 5000; ++i) wide.push_back(i);
    json deepWide = wide;
    // Printed compactly the 5000 numbers take about 24 kB. Inside 250 more arrays each number sits
    // at level 251, so indentation alone adds 5000 x 251 = 1,255,000 bytes. Only a limit that
    // counts the indented output catches this one.
    for (int i = 0; i < 250; ++i) deepWide = json::array({std::move(deepWide)});
    setEnv("QZ_DUMP_EV", "onGrande");
    LogCapture log;
    int n = 0;
    for (const json& data : {longList, deepWide}) {
        game->handleEvent({"onGrande", data});
        const std::string text = readFile(cache / ("ev_" + std::to_string(n++) + "_onGrande.json"));
        // The marker replaces the event's content; a dump that was merely cut off at the limit
        // would be far larger than this and would not parse.
        EXPECT_LT(text.size(), 1024u);
        const json marker = json::parse(text, nullptr, false);
        EXPECT_EQ(marker.value("truncado", false), true) << text;
        EXPECT_EQ(marker.value("limiteBytes", 0), 1024 * 1024) << text;
    }
    // One log line for each of the two events, with the limit in bytes: 1024 x 1024 = 1048576.
    EXPECT_EQ(log.count("TESTE: evento onGrande acima de 1048576 bytes; dump truncado"), 2);

    // The byte 0xff never occurs in UTF-8. It is added at the very end, some 2,000,000 bytes in,
    // so it is found only if the text is still checked past the point where the limit was reached.
    longList.push_back(std::string("\xff"));
    EXPECT_THROW(game->handleEvent({"onGrande", longList}), json::exception);
    // The event that threw would have been number 2; it leaves neither a dump nor a marker behind.
    EXPECT_FALSE(fs::exists(cache / "ev_2_onGrande.json"));
}

// A dump is never written through a symbolic link left in the cache directory.
TEST_F(DispatchTest, DumpDoesNotFollowASymbolicLink) {
    // The target lies next to the cache directory, not in it, so the test removes it itself at the
    // end.
    const fs::path outside = cache.parent_path() / (cache.filename().string() + "-fora.txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // event is handled.
    std::ofstream(outside) << "intacto";
    // The link takes exactly the name the first dump will want, which works only because the
    // counter starts at 0.
    fs::create_symlink(outside, cache / "ev_0_onSay.json");
    setEnv("QZ_DUMP_EV", "onSay");
    game->handleEvent({"onSay", json::array({json{{"text", "oi"}}})});
    EXPECT_EQ(readFile(outside), "intacto");
    // The link is left in place, neither replaced by a regular file nor removed. That dump is
    // simply not written, and the game handles the event without throwing.
    EXPECT_TRUE(fs::is_symlink(cache / "ev_0_onSay.json"));
    game->handleEvent({"onSay", json::array({json{{"text", "oi"}}})});  // the counter moved on
    EXPECT_TRUE(fs::is_regular_file(cache / "ev_1_onSay.json"));
    fs::remove(outside);
}

TEST_F(DispatchTest, DumpComesBeforeAHandlerThatThrows) {
    // A team teleport question whose flag is text ends its handling.
    setEnv("QZ_DUMP_EV", "onTeamTeleportChoice");
    // handleEvent lets the handler's exception out to its caller; handleEvents is the one that
    // catches it. The flag here must be a real boolean, unlike the "error" flag of qz:status,
    // which also accepts "sim".
    EXPECT_THROW(game->handleEvent({"onTeamTeleportChoice", json::array({json{{"destId", 3}, {"needPassword", "sim"}}})}),
                 std::exception);
    EXPECT_TRUE(fs::exists(cache / "ev_0_onTeamTeleportChoice.json"));
}

// While an event is being dumped, text that is not UTF-8 makes the JSON library throw, and since
// the dump comes first the handler never runs. With dumping off the same kind of text reaches the
// handler.
TEST_F(DispatchTest, InvalidUtf8IsNotHandledWhileDumped) {
    setEnv("QZ_DUMP_EV", "qz:status");
    EXPECT_THROW(game->handleEvent({"qz:status", json{{"text", std::string("\xff\xfe")}}}), json::exception);
    EXPECT_EQ(game->statusText, "");
    unsetenv("QZ_DUMP_EV");
    // The variable was removed with the plain C call, so the hooks are told to read the
    // environment again before the next event.
    qz::reloadTestHooksForTest();
    game->handleEvent({"qz:status", json{{"text", std::string("\xff")}}});
    // The byte arrives unchanged: the status handler itself does not check or repair the encoding.
    EXPECT_EQ(game->statusText, "\xff");
}

// Two events whose handlers throw are followed by a good one in the same batch. The status text at
// the end shows that the batch was not abandoned at the first or the second failure.
TEST_F(DispatchTest, GuardReportsTheFailedEventAndGoesOnWithTheNext) {
    ::testing::internal::CaptureStderr();
    game->handleEvents({{"onTeamTeleportChoice", json::array({json{{"destId", 3}, {"needPassword", "sim"}}})},
                        {"onTransportToll", json::array({json{{"destId", 3}, {"goldCost", json::array({1})}}})},
                        {"qz:status", json{{"text", "depois"}}}});
    // Ends the capture and returns what was written, so it is called once and the text kept for
    // both checks.
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Only the part with the event's name is compared; the exception's own message follows it and
    // may be worded differently by another library version.
    EXPECT_NE(err.find("[evento onTeamTeleportChoice] excecao ignorada: "), std::string::npos) << err;
    EXPECT_NE(err.find("[evento onTransportToll] excecao ignorada: "), std::string::npos) << err;
    EXPECT_EQ(game->statusText, "depois");
}

// Flags sent as numbers or text, numbers sent as text: each is read as what
// it stands for, and the event is handled.
TEST_F(DispatchTest, TypedFieldsOfAnotherTypeAreReadForWhatTheyHold) {
    // An event and what must be true of the game after it. All rows run on the same game, so order
    // matters: "error" 0 follows two rows that set the flag and thus proves it is cleared, and the
    // line numbers 2, 4 and 3 differ so that a stale one would show. Rows that just return true
    // check only that nothing is thrown.
    struct Case {
        NetEvent event;
        std::function<bool(const Game&)> holds;
    };
    const std::vector<Case> cases = {
        {{"qz:status", json{{"text", "t"}, {"error", 1}}}, [](const Game& g) { return g.statusIsError; }},
        {{"qz:status", json{{"text", "t"}, {"error", "sim"}}}, [](const Game& g) { return g.statusIsError; }},
        {{"qz:status", json{{"text", "t"}, {"error", 0}}}, [](const Game& g) { return !g.statusIsError; }},
        {{"qz:line", json{{"lineId", "2"}}}, [](const Game& g) { return g.start->currentLine == 2; }},
        {{"qz:line", json{{"lineId", 4}, {"ok", "true"}}}, [](const Game& g) { return g.start->currentLine == 4; }},
        {{"qz:characters", json{{"list", json::array()}, {"lineId", "3"}}},
         [](const Game& g) { return g.start->currentLine == 3; }},
        {{"qz:state", json{{"offline", 1}}}, [](const Game& g) { return g.start->offline; }},
        {{"qz:state", json{{"offline", 0}, {"pingMs", "40"}}},
         [](const Game& g) { return !g.start->offline && g.pingMs == 40; }},
        {{"qz:devicetoken", json{{"username", "ana"}, {"rejected", "sim"}}}, [](const Game&) { return true; }},
        {{"qz:rpcResult", json{{"method", "x"}, {"ok", 1}}}, [](const Game&) { return true; }},
        {{"qz:netSlow", json{{"method", "x"}, {"ms", "9"}}}, [](const Game&) { return true; }},
    };
    for (const Case& c : cases) {
        EXPECT_NO_THROW(game->handleEvent(c.event)) << c.event.name << " " << c.event.data.dump();
        EXPECT_TRUE(c.holds(*game)) << c.event.name << " " << c.event.data.dump();
    }
}

// Payloads of another shape, missing members and non-objects are no error.
TEST_F(DispatchTest, UnexpectedShapesDoNothingHarmful) {
    const std::vector<NetEvent> cases = {
        {"qz:status", json("texto")},         {"qz:status", json::array({1, 2})},
        {"qz:line", json(5)},                 {"qz:lines", json{{"a", 1}}},
        {"qz:devicetoken", json::array()},    {"qz:failed", json(nullptr)},
        {"qz:banned", json::array({"x"})},    {"qz:characters", json("lista")},
        {"qz:characters", json::array({1, "x", nullptr, json::array()})},
        {"qz:map", json(3)},                  {"onSceneEnter", json::array({1, 2})},
        {"qz:state", json("x")},              {"qz:catalog", json{{"classes", json::array({1})}}},
        {"qz:catalog", json::array()},        {"qz:mapnames", json("x")},
        {"qz:decometa:7", json(nullptr)},     {"qz:rpcResult", json::array()},
        {"qz:decometa:8", json{{"frameCount", 1e308}}},
        {"qz:decometa:9", json{{"frameCount", -1e308}}},
        {"qz:decometa:10", json{{"frameCount", "9999999999999999999999"}}},
        {"qz:decometa:11", json::array({"x", 1})},
        {"qz:decometa:12", json{{"frameCount", json{{"n", 5}}}}},
        {"qz:decometa:", json{{"frameCount", 3}}},
        {"qz:rpcNetFail", json(1)},           {"onAddLongBuff", json::array({1})},
        {"onBanAnnounce", json::array({"texto"})},
        {"onSystemMidMsgOrNote", json::array({7})},
        {"onAlertBox", json::array({json::object()})},
        {"semNome", json{{"x", 1}}},
    };
    // Goes through handleEvent on purpose: handleEvents would catch an exception and the row would
    // pass.
    for (const NetEvent& ev : cases) EXPECT_NO_THROW(game->handleEvent(ev)) << ev.name << " " << ev.data.dump();
    EXPECT_TRUE(game->world->announcements.empty());
    EXPECT_TRUE(game->motionSets.empty());
    // The qz:mapnames event counts as an answer even though its payload was only a text.
    EXPECT_TRUE(game->world->mapNamesLoaded);
    // Effect frame counts stay playable whatever the metadata said.
    for (const auto& [code, count] : game->decorationsState->frameCounts) {
        EXPECT_GE(count, 1) << code;
        EXPECT_LE(count, 240) << code;
    }
    // The part of the event name after "qz:decometa:" is the key. 1e308 is cut down to the upper
    // bound; a double that large has no defined conversion to int, so the limit has to be applied
    // before any cast.
    EXPECT_EQ(game->decorationsState->frameCounts.at("8"), 240);
    // A negative count gives 30, not the lower bound of 1. Using at() also makes the test fail if
    // the entry is missing.
    EXPECT_EQ(game->decorationsState->frameCounts.at("9"), 30);
}

TEST_F(DispatchTest, EnteringWithANonObjectPayloadStillEntersWithDefaults) {
    game->handleEvent({"qz:entered", json::array({1, 2})});
    EXPECT_EQ(game->screenState, 4);
    EXPECT_TRUE(game->start->inWorld);
    EXPECT_EQ(game->world->mapId, 0);
    EXPECT_FLOAT_EQ(game->world->mapWidth, 2000.0f);
    // No map is known, so no picture is requested and the id stays 0. The two flags below are true
    // all the same, so that nothing goes on waiting for a background or a mask that will not come.
    EXPECT_EQ(game->world->backgroundRequestId, 0u);
    EXPECT_TRUE(game->world->backgroundArrived);
    EXPECT_TRUE(game->world->maskArrived);
}

TEST_F(DispatchTest, AnnouncementsAndAlerts) {
    game->handleEvent({"onBanAnnounce", json::array({json{{"message", "fora"}}})});
    game->handleEvent({"onSystemMidMsgOrNote", json::array({""})});
    game->handleEvent({"onSystemMidMsgOrNote", json::array({"aviso"})});
    ASSERT_EQ(game->world->announcements.size(), 2u);
    // Whole objects are compared: the ban announcement carries the extra "ban" mark, the ordinary
    // one carries nothing but its message. Entries stay in order of arrival.
    EXPECT_EQ(game->world->announcements[0], (json{{"message", "fora"}, {"ban", true}}));
    EXPECT_EQ(game->world->announcements[1], (json{{"message", "aviso"}}));
    game->handleEvent({"onAlertBox", json::array({"<b>oi</b>"})});
    ASSERT_TRUE(game->isModalOpen());
    // The service's text is shown as it came, its markup escaped: the player
    // reads the tags, and no bold element was made of them.
    ui.update();
    Rml::ElementDocument* modal = game->characterState->modalDoc;
    ASSERT_NE(modal, nullptr);
    std::vector<std::string> read;
    for (const ReadText& t : readableTexts(modal)) read.push_back(t.text);
    // The search is for one run of text equal to the whole message, so a message split around the
    // tags would not be found.
    EXPECT_NE(std::find(read.begin(), read.end(), "<b>oi</b>"), read.end()) << ::testing::PrintToString(read);
    Rml::Element* message = modal->GetElementById("msg");
    ASSERT_NE(message, nullptr);
    std::vector<Rml::Element*> bold;
    message->GetElementsByTagName(bold, "b");
    EXPECT_TRUE(bold.empty()) << message->GetInnerRML();
}

// The end time is the game time plus timeLeft, here 10 + 30 = 40. An entry's "bid" decides which
// buff it is, and "id" counts only when there is no "bid".
TEST_F(DispatchTest, LongBuffTimerUsesBidBeforeId) {
    game->gameTime = 10.0;
    game->handleEvent({"onAddLongBuff", json::array({json{{"id", 80044}, {"timeLeft", 30}}})});
    EXPECT_DOUBLE_EQ(game->world->encounterBuffEnd, 40.0);
    // Here bid 5 hides id 80044, so this is another buff and the timer keeps 40 instead of moving
    // to 10 + 99 = 109.
    game->handleEvent({"upLongBuff", json::array({json{{"id", 80044}, {"bid", 5}, {"timeLeft", 99}}})});
    EXPECT_DOUBLE_EQ(game->world->encounterBuffEnd, 40.0);
    // The id may come as text. A timeLeft of 0 clears the timer to 0 and does not set it to the
    // current time of 10.
    game->handleEvent({"upLongBuff", json::array({json{{"id", "80044"}, {"timeLeft", 0}}})});
    EXPECT_DOUBLE_EQ(game->world->encounterBuffEnd, 0.0);
}

TEST_F(DispatchTest, StatusErrorReturnsFromConnectingToTheLastScreen) {
    game->setScreenState(kScreenWorlds);
    // Written straight to the field, not through setScreenState, so that the world list remains
    // the screen to go back to.
    game->screenState = kScreenConnecting;
    game->handleEvent({"qz:status", json{{"text", "falhou"}, {"error", true}}});
    EXPECT_EQ(game->screenState, 2);
    EXPECT_TRUE(game->statusIsError);
    game->setScreenState(kScreenCharacters);
    game->handleEvent({"qz:status", json{{"text", "x"}, {"error", true}}});
    // Only the connecting screen is left on an error; any error on the character screen keeps the
    // player there.
    EXPECT_EQ(game->screenState, 3);
}

// qz:banned arrives ahead of the failure it explains. It is remembered until the next qz:failed,
// whose own text it replaces, and is used up by that: the second failure shows the service's text
// again.
TEST_F(DispatchTest, BanTextReplacesTheNextFailureOnce) {
    game->handleEvent({"qz:banned", json{{"account", "conta"}}});
    game->handleEvent({"qz:failed", json{{"text", "Falha do servico"}}});
    EXPECT_EQ(game->statusText, "Conta banida. Repense seus atos.");
    EXPECT_EQ(game->screenState, 0);
    EXPECT_TRUE(game->statusIsError);
    game->handleEvent({"qz:failed", json{{"text", "Falha do servico"}}});
    EXPECT_EQ(game->statusText, "Falha do servico");
}

TEST_F(DispatchTest, WorldListShowsTheWorldsScreenAndRemembersTheUser) {
    game->userName = "ana";
    game->password = "segredo1";
    game->handleEvent({"qz:worlds", json::array({json{{"id", 4}, {"name", "A"}, {"clients", 1}, {"max", 9}}})});
    EXPECT_EQ(game->screenState, 2);
    // The password is needed only until the sign-in succeeds, and the arrival of the world list is
    // the sign of that. Just the user name goes to disk.
    EXPECT_EQ(game->password, "");
    EXPECT_EQ(readFile(cache / "usuario.txt"), "ana");
    ASSERT_EQ(game->start->worlds.size(), 1u);
    EXPECT_EQ(game->start->worlds[0].id, 4);
    EXPECT_EQ(game->lineId, 0);  // nothing chosen without an automated run
}

TEST_F(DispatchTest, CharacterListParsing) {
    // An index left over from a longer list; it would point past the two characters below if the
    // new list did not reset it.
    game->selectedCharacter = 4;
    game->handleEvent({"qz:characters",
                       json{{"lineId", 2},
                            {"list", json::array({json{{"cid", "9"}, {"id", 7}, {"name", "A"}, {"classId", 3}},
                                                  json{{"cid", 8}, {"name", "B"}, {"className", "Mágica"},
                                                       {"lv", 5}, {"classId", 2}, {"gender", 1}}})}}});
    ASSERT_EQ(game->characters.size(), 2u);
    // "id" wins over "cid" when both are there; the second character has only "cid", so its id is
    // 8.
    EXPECT_EQ(game->characters[0].id, 7);
    // Without a className the label is made from the class number.
    EXPECT_EQ(game->characters[0].classLabel, "CLASSE 3");
    EXPECT_EQ(game->characters[1].id, 8);
    // The accent is dropped from the service's "Mágica".
    EXPECT_EQ(game->characters[1].classLabel, "Magica");
    EXPECT_EQ(game->characters[1].level, 5);
    EXPECT_EQ(game->characters[1].gender, 1);
    EXPECT_EQ(game->selectedCharacter, 0);
    // Follows the newly selected first character, whose classId is 3.
    EXPECT_EQ(game->selectedClass, 3);
    EXPECT_EQ(game->start->currentLine, 2);
    EXPECT_EQ(game->screenState, 3);

    game->handleEvent({"qz:characters", json::object()});
    // A payload without a list empties the characters instead of keeping the old ones, and the
    // screen stays.
    EXPECT_TRUE(game->characters.empty());
    EXPECT_EQ(game->screenState, 3);
}

// Numbers are sent partly as text ("101", "400", "5") and must be read all the same. The hotbar
// slots include one index on either side of the valid range 1 to 30.
TEST_F(DispatchTest, EnteringTheWorldAppliesTheCharacterAndTheScene) {
    const json payload = {
        {"characterId", "101"},
        {"character", {{"name", "Heroi"}, {"lv", 12}, {"classId", 1}}},
        {"chosen",
         {{"cData", {{"name", "Heroi"}}},
          {"interfaceData",
           {{"hotbarSlots", json::array({json{{"i", 0}, {"t", "a"}, {"id", 1}}, json{{"i", "5"}, {"t", "skill"}, {"id", 7}},
                                         json{{"i", 30}, {"t", "item"}, {"id", "99"}}, json{{"i", 31}, {"t", "x"}, {"id", 2}}})},
            {"autoBattleConfig", {{"on", true}}}}}}},
        {"state", {{"posX", 500}, {"posY", "400"}, {"posDir", 9}}},
        {"scene", {{"mapId", 1001}, {"name", "Orvel"}, {"width", 3000}, {"height", 2000}}}};
    game->handleEvent({"qz:entered", payload});
    EXPECT_EQ(game->screenState, 4);
    EXPECT_EQ(game->player.id, 101);
    EXPECT_EQ(game->player.name, "Heroi");
    EXPECT_EQ(game->playerLevel, 12);
    EXPECT_FLOAT_EQ(game->player.x, 500.0f);
    EXPECT_FLOAT_EQ(game->player.y, 400.0f);
    // The 9 sent as posDir is not stored as it is; the player ends up with facing 1.
    EXPECT_EQ(game->player.facing, 1);
    EXPECT_FLOAT_EQ(game->world->cameraX, 500.0f);
    // Slots are numbered from 1 by the service and from 0 here: slot 5 lands in entry 4 and slot
    // 30 in entry 29. Slots 0 and 31 would fall at -1 and 30, outside that range, and are dropped.
    EXPECT_EQ(game->battle->hotbar[4].kind, "skill");
    EXPECT_EQ(game->battle->hotbar[4].id, 7);
    EXPECT_EQ(game->battle->hotbar[29].id, 99);
    // Slot 0 was not moved into the first entry either.
    EXPECT_EQ(game->battle->hotbar[0].kind, "");
    EXPECT_TRUE(game->interfaceDataLoaded);
    EXPECT_EQ(game->battle->autoBattle.autoBattleServerCopy, (json{{"on", true}}));
    EXPECT_TRUE(game->battle->autoBattle.autoBattleServerSeen);
    EXPECT_EQ(game->battle->autoBattle.autoBattleSettingsChar, -1);
    EXPECT_EQ(game->world->mapId, 1001);
    EXPECT_EQ(game->world->mapName, "Orvel");
    // The scene description is saved under its map id as soon as the world is entered.
    EXPECT_TRUE(fs::exists(cache / "scene-1001.json"));
}

TEST_F(DispatchTest, CatalogAndMapNames) {
    game->handleEvent({"qz:catalog",
                       json{{"classes",
                             {{"guerreiro",
                               {{"female",
                                 {{"geometry", {{"frameWidth", 180}, {"realFootY", -3}}},
                                  {"motions",
                                   {{"idle", {{"directions", {{"0", json::array({"/a.png", "/b.png"})}}}}},
                                    // A state without "directions" or with a facing that is not a list adds nothing.
                                    {"walk", {{"0", json::array({"/c.png"})}}},
                                    {"run", {{"directions", {{"0", "/d.png"}}}}}}}}}}}}}}});
    ASSERT_EQ(game->motionSets.size(), 1u);
    // The key is the class name, a colon and a short form of the gender: "female" gives "f".
    const MotionSet& set = game->motionSets.at("guerreiro:f");
    EXPECT_FLOAT_EQ(set.frameWidth, 180.0f);
    // The foot position of -3 is not taken over; 164 is used in its place.
    EXPECT_FLOAT_EQ(set.realFootY, 164.0f);
    // The first index is the motion (idle 0, walk 1, run 2), the second the direction.
    EXPECT_EQ(set.frames[0][0].size(), 2u);
    EXPECT_TRUE(set.frames[1][0].empty());
    EXPECT_TRUE(set.frames[2][0].empty());

    game->handleEvent({"qz:mapnames",
                       json{{"worldMap",
                             {{"destinations", json::array({json{{"mapId", 9}, {"name", "Cidade"}, {"level", 10}},
                                                            json{{"mapId", "3"}, {"name", "X"}}})}}}}});
    // The second destination, with its id as text and no level, gets no entry.
    ASSERT_EQ(game->world->mapNames.size(), 1u);
    EXPECT_EQ(game->world->mapNames.at(9), std::make_pair(std::string("Cidade"), 10));
}

// The service puts the player at x 125 while the game has him standing at 100. One such report may
// just be late, so the game answers only when the difference is still there in a later report.
TEST_F(DispatchTest, StateReportCorrectsTheServiceOnlyAfterALastingDisagreement) {
    game->handleEvent({"qz:entered", json{{"state", {{"posX", 100}, {"posY", 100}}}}});
    // The player has been standing for 5 s; the value is set again before the second report so
    // that both meet the same condition.
    game->world->playerIdleTime = 5.0;
    game->gameTime = 10.0;
    game->world->positionSyncTime = 10.0;
    game->handleEvent({"qz:state", json{{"posX", 125}, {"posY", 100}, {"pingMs", 33}}});
    EXPECT_DOUBLE_EQ(game->world->positionSyncTime, 10.0);  // 0 s of disagreement: nothing sent
    EXPECT_EQ(game->pingMs, 33);
    game->gameTime = 10.7;
    game->world->playerIdleTime = 5.0;
    game->handleEvent({"qz:state", json{{"posX", 125}, {"posY", 100}}});
    // The disagreement has now lasted 10.7 - 10.0 = 0.7 s, so the position is sent and the sync
    // time moves to 3 s after now: 10.7 + 3 = 13.7.
    EXPECT_DOUBLE_EQ(game->world->positionSyncTime, 13.7);
    // The stand position was reported where the player stands.
    const nlohmann::json& stand = game->world->movement.lastMove;
    // Stops the test here if nothing was sent: indexing a const json value past its end is
    // undefined, so the lines below rely on this check.
    ASSERT_TRUE(stand.is_array() && stand.size() == 2) << stand.dump();
    // The game's own 100 is reported, not the 125 the service believed, and with an empty route
    // because the player is not walking.
    EXPECT_EQ(stand[1]["x"], 100);
    EXPECT_EQ(stand[1]["y"], 100);
    EXPECT_EQ(stand[1]["route"], nlohmann::json::array());
    EXPECT_EQ(stand[1]["persist"], false);
}

}  // namespace
}  // namespace qz::test
