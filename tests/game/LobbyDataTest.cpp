// Live data of the start screens: lobby server statistics, the login side
// panel's cards, and the login with a saved account.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/ui/UiHelpers.h"
#include "game/LobbyText.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "game/StartState.h"
#include "tests/game/GameFixture.h"

namespace qz {
namespace {

using json = nlohmann::json;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// ---- markup ----------------------------------------------------------------

TEST(LobbyText, FiveStatisticsRowsInOrder) {
    // "characters" is left out on purpose of the dash check below, and the world name carries
    // angle brackets to show that service text is escaped.
    const std::string rml = lobbyStatsRowsRml(
        json{{"online", 12345}, {"serverTime", "12:00"}, {"world", "<Mundo>"}, {"accounts", 7}});
    EXPECT_EQ(count(rml, "class=\"sr\""), 5);
    // Rows lie 36dp apart, from 62dp to 206dp, so each offset also proves the row's place. The
    // online figure has the extra class "on" and dots between thousands.
    EXPECT_TRUE(has(rml, "<div class=\"sr\" style=\"top:62dp;\"><div class=\"k\">Jogadores online</div>"
                         "<div class=\"v on\">12.345</div></div>"));
    EXPECT_TRUE(has(rml, "top:98dp;\"><div class=\"k\">Horário do servidor</div><div class=\"v\">12:00</div>"));
    EXPECT_TRUE(has(rml, "top:134dp;\"><div class=\"k\">Mundo</div><div class=\"v\">&lt;Mundo&gt;</div>"));
    // A missing figure shows as a dash.
    EXPECT_TRUE(has(rml, "top:170dp;\"><div class=\"k\">Personagens</div><div class=\"v\">\xE2\x80\x94</div>"));
    EXPECT_TRUE(has(rml, "top:206dp;\"><div class=\"k\">Contas</div><div class=\"v\">7</div>"));
}

TEST(LobbyText, Countdowns) {
    // From 86400 seconds on, the text switches to days and drops the seconds: 3 days, 5 hours, 7
    // minutes and 9 seconds read "3d 5h 07m". Negative values count as zero.
    const std::pair<std::int64_t, std::string> cases[] = {
        {90, "00:01:30"}, {86399, "23:59:59"}, {86400, "1d 0h 00m"}, {2 * 86400 + 3600, "2d 1h 00m"},
        {0, "00:00:00"},  {-5, "00:00:00"},    {3 * 86400 + 5 * 3600 + 7 * 60 + 9, "3d 5h 07m"},
    };
    for (const auto& [s, text] : cases) EXPECT_EQ(countdownText(s), text) << s;
}

TEST(LobbyText, EventCardShowsTheFirstTwoShowableEvents) {
    // The card takes the current time as an argument, so a fixed value keeps the countdowns exact.
    const std::int64_t now = 1'800'000'000'000;
    const json reply = {{"events",
                         json::array({{{"category", "boss"}, {"live", true}, {"name", "Dragao"}, {"info", "<i>"}},
                                      {{"category", "pvp"}, {"startMs", now + 90'500}, {"name", "Arena"}},
                                      {{"category", "outro"}, {"startMs", now + 1000}, {"name", "Terceiro"}}})}};
    const std::string rml = loginEventsCardRml(reply, now);
    EXPECT_TRUE(has(rml, "<div class=\"pcard\" style=\"top:0; height:180dp;\"><div class=\"ph\"><span "
                         "class=\"pico\"></span>Próximos Eventos</div>"));
    EXPECT_TRUE(has(rml, "<div class=\"ev\" style=\"top:54.0dp;\"><div class=\"etag\" "
                         "style=\"background-color:#c23a2c;\">BOSS</div><div class=\"en\">Dragao</div><div "
                         "class=\"ei\">&lt;i&gt;</div><div class=\"el\"></div><div class=\"ec\">AO VIVO</div></div>"));
    // The start is 90,500 ms ahead; the half second is dropped, leaving 90 seconds, or 00:01:30.
    // The second row sits 62dp below the first.
    EXPECT_TRUE(has(rml, "<div class=\"ev\" style=\"top:116.0dp;\"><div class=\"etag\" "
                         "style=\"background-color:#d9822b;\">PVP</div><div class=\"en\">Arena</div><div "
                         "class=\"ei\"></div><div class=\"el\">COMEÇA EM</div><div class=\"ec\">00:01:30</div>"));
    // The third event could be shown as well, but the two rows are already taken.
    EXPECT_FALSE(has(rml, "Terceiro"));
    EXPECT_EQ(rml.substr(rml.size() - 12), "</div></div>");
}

TEST(LobbyText, EventTimingsAndBadElements) {
    const std::int64_t now = 1'800'000'000'000;
    struct Case {
        const char* name;
        json event;
        std::string label, value;  // empty value: not shown
    };
    // The first start is 176,400 seconds and 300 ms ahead, which gives two days and one hour. The
    // second event has no live flag and counts as live because now lies between its start and end.
    // Fields of the wrong type must neither throw nor produce a row.
    const Case cases[] = {
        {"two days one hour ahead", {{"live", false}, {"startMs", now + (2 * 86400 + 3600) * 1000LL + 300}}, "COMEÇA EM",
         "2d 1h 00m"},
        {"running between start and end", {{"startMs", now - 1000}, {"endMs", now + 1000}}, "", "AO VIVO"},
        {"ended", {{"startMs", now - 5000}, {"endMs", now - 1000}}, "", ""},
        {"no start", {{"name", "x"}}, "", ""},
        {"mistyped fields read as missing", {{"live", "sim"}, {"startMs", "amanha"}, {"name", 5}}, "", ""},
        {"other category is blue", {{"category", "festa"}, {"live", true}}, "", "AO VIVO"},
    };
    for (const Case& c : cases) {
        const std::string rml = loginEventsCardRml(json{{"events", json::array({c.event})}}, now);
        // An event that is not showable must leave no row at all, not a row with an empty value.
        if (c.value.empty()) {
            EXPECT_FALSE(has(rml, "class=\"ev\"")) << c.name;
            continue;
        }
        EXPECT_TRUE(has(rml, "<div class=\"el\">" + c.label + "</div><div class=\"ec\">" + c.value + "</div>"))
            << c.name << "\n" << rml;
    }
    // The table compares label and value but not the tag, so the blue of an unlisted category and
    // its upper-case name are checked here.
    EXPECT_TRUE(has(loginEventsCardRml(json{{"events", json::array({{{"category", "festa"}, {"live", true}}})}}, now),
                    "#3a7bd5;\">FESTA</div>"));
    // Null, a bare array, "events" of the wrong type and elements that are not objects must all
    // give a card without rows.
    for (const json& bad : {json(), json::array(), json{{"events", 3}}, json{{"events", json::array({1, "x"})}}})
        EXPECT_FALSE(has(loginEventsCardRml(bad, now), "class=\"ev\"")) << bad.dump();
}

TEST(LobbyText, UpdateCardShowsFiveUpdates) {
    // Six updates are offered so that the last, T5, shows the limit of five. Just the first has a
    // version, and the fifth has an empty category.
    json updates = json::array();
    const char* categories[] = {"novidade", "evento", "correcao", "aviso", "", "novidade"};
    for (int i = 0; i < 6; ++i)
        updates.push_back({{"category", categories[i]}, {"version", i == 0 ? "1.2" : ""}, {"title", "T" + std::to_string(i)},
                           {"date", "01/02"}, {"body", "a & b"}});
    const std::string rml = loginUpdatesCardRml(json{{"updates", updates}});
    EXPECT_TRUE(has(rml, "<div class=\"pcard\" style=\"top:196dp; bottom:0;\"><div class=\"ph\"><span "
                         "class=\"pico\"></span>Atualizações</div>"));
    EXPECT_EQ(count(rml, "class=\"up\""), 5);
    EXPECT_FALSE(has(rml, "T5"));
    // Tops follow 54 + 112 * i: each entry is 104dp high with a gap of 8dp. The "v" is written
    // together with a version; without one the field stays empty, as the next entry shows.
    EXPECT_TRUE(has(rml, "<div class=\"up\" style=\"top:54.0dp; height:104dp;\"><div class=\"utag\" "
                         "style=\"background-color:#2f9e55;\">NOVIDADE</div><div class=\"uv\">v1.2</div><div "
                         "class=\"ud\">01/02</div><div class=\"ut\">T0</div><div class=\"ub\">a &amp; b</div></div>"));
    EXPECT_TRUE(has(rml, "top:166.0dp; height:104dp;\"><div class=\"utag\" style=\"background-color:#3a7bd5;\">EVENTO"
                         "</div><div class=\"uv\"></div>"));
    EXPECT_TRUE(has(rml, "top:278.0dp; height:104dp;\"><div class=\"utag\" style=\"background-color:#d9822b;\">CORREÇÃO"));
    EXPECT_TRUE(has(rml, "top:390.0dp; height:104dp;\"><div class=\"utag\" style=\"background-color:#6b7280;\">AVISO"));
    // This is the entry with the empty category, which gets the same tag and colour as "aviso".
    EXPECT_TRUE(has(rml, "top:502.0dp; height:104dp;\"><div class=\"utag\" style=\"background-color:#6b7280;\">AVISO"));
}

// ---- the game object against the fake service ------------------------------

class LobbyDataTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        // Without a running service the waits below would just run out, so the test stops here
        // with the service's own error. Each test then calls makeGame itself, which lets it script
        // replies first.
        ASSERT_TRUE(service.running()) << service.error();
    }

    // Counts the requests whose logged line equals the given one exactly. Parsing without
    // exceptions turns unreadable statistics into a non-object, which counts as zero.
    int requests(const std::string& line) {
        const json stats = json::parse(service.stats(), nullptr, false);
        int n = 0;
        if (stats.is_object() && stats["requests"].is_array())
            for (const json& r : stats["requests"])
                if (r == line) ++n;
        return n;
    }

    // Waits (bounded) for the statistics slot to reach a generation, or for
    // the service to have answered `served` statistics requests.
    bool waitFor(const std::function<bool()>& done) {
        // A thousand tries with 10 ms pauses bound the wait to roughly ten seconds, and it ends as
        // soon as the condition holds.
        for (int i = 0; i < 1000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    int generation() {
        // -1 means that no slot exists yet, which differs from 0, a slot that has not received a
        // usable reply.
        if (!game->start->lobbyStats) return -1;
        std::lock_guard<std::mutex> lock(game->start->lobbyStats->mutex);
        return game->start->lobbyStats->generation;
    }

    std::string rows() {
        // A missing element reads as empty text, so a check on the rows fails with a message
        // instead of dereferencing null.
        Rml::Element* e = game->lobbyDoc->GetElementById("srv-rows");
        return e ? e->GetInnerRML() : std::string();
    }

    void showLobby() { ui.showDocument(game->lobbyDoc); }

    test::FakeService service;
    test::LogCapture log;
};

TEST_F(LobbyDataTest, HiddenLobbyFetchesNothingAndShownAgainFetchesAtOnce) {
    makeGame(service.baseUrl());
    ui.hideDocument(game->lobbyDoc);
    for (int i = 0; i < 5; ++i) game->pollLobbyStats();
    // The slot is created by the first fetch, so a null slot shows that none of the five polls
    // started one.
    EXPECT_EQ(game->start->lobbyStats, nullptr);
    showLobby();
    game->pollLobbyStats();
    ASSERT_TRUE(waitFor([&] { return generation() == 1; }));
    // The reply arrives in the background; it takes another poll to write it into the rows.
    game->pollLobbyStats();
    EXPECT_TRUE(has(rows(), "1.234")) << rows();
    EXPECT_TRUE(has(rows(), "Mundo 1"));

    ui.hideDocument(game->lobbyDoc);
    // Forty seconds are enough to make a new fetch due, so the unchanged count below is owed to
    // the hidden lobby. The clock does not move again before the lobby is shown, and the next poll
    // fetches straight away.
    game->gameTime += 40;
    game->pollLobbyStats();
    EXPECT_EQ(requests("GET /api/server-stats"), 1);
    showLobby();
    game->pollLobbyStats();
    EXPECT_TRUE(waitFor([&] { return requests("GET /api/server-stats") == 2; }));
}

TEST_F(LobbyDataTest, FailedReplyKeepsGenerationAndRetriesAfterFifteenSeconds) {
    service.script(R"([{"path": "/api/server-stats", "status": 500}])");
    makeGame(service.baseUrl());
    showLobby();
    game->pollLobbyStats();
    // A failed reply does not raise the generation, so the wait has to watch the service's request
    // count instead.
    ASSERT_TRUE(waitFor([&] { return requests("GET /api/server-stats") == 1; }));
    game->gameTime += 15.0;  // not more than 15 s yet
    game->pollLobbyStats();
    EXPECT_EQ(generation(), 0);
    EXPECT_EQ(game->start->lobbyStatsShown, 0);
    // This brings the total to 15.1 seconds, just past the retry limit.
    game->gameTime += 0.1;
    game->pollLobbyStats();
    EXPECT_TRUE(waitFor([&] { return requests("GET /api/server-stats") == 2; }));
    EXPECT_EQ(generation(), 0);
}

TEST_F(LobbyDataTest, BodyThatIsNotAnObjectLeavesTheRowsAndIsParsedOnce) {
    makeGame(service.baseUrl());
    showLobby();
    // The marker stands in for rows already on screen: if the bad reply were drawn, it would
    // disappear.
    setRmlById(game->lobbyDoc, "srv-rows", "<div id=\"marca\">antes</div>");
    service.script(R"([{"path": "/api/server-stats", "json": [1, 2, 3]}])");
    game->pollLobbyStats();
    // An array is still a successful reply, so it raises the generation; its shape is judged
    // later, by the poll that reads it.
    ASSERT_TRUE(waitFor([&] { return generation() == 1; }));
    game->pollLobbyStats();
    game->pollLobbyStats();
    EXPECT_TRUE(has(rows(), "antes"));
    // The rejected generation is recorded as shown, which keeps the second poll from parsing the
    // same body again.
    EXPECT_EQ(game->start->lobbyStatsShown, 1);
    EXPECT_TRUE(log.contains("estatisticas do servidor invalidas"));
}

TEST_F(LobbyDataTest, SidePanelIsBuiltFromTheRepliesAndAFailedRankingIsEmpty) {
    // An hour ahead of the real clock leaves the event still to come however slowly the test runs.
    const std::int64_t soon = unixNowMs() + 3'600'000;
    service.script(R"([{"path": "/api/rankings", "status": 503}])");
    service.setValue("events", json{{"events", json::array({{{"name", "Festa"}, {"startMs", soon}},
                                                            {{"name", "Agora"}, {"live", true}}})}}
                                   .dump());
    service.setValue("updates", R"({"updates": [{"category": "evento", "title": "Nova ilha"}]})");
    makeGame(service.baseUrl());  // linux: the side fetch starts with the first frame
    ASSERT_EQ(game->start->loginSide, nullptr);
    frame(0.0);
    ASSERT_NE(game->start->loginSide, nullptr);
    // The replies come in independently, so both bodies are awaited, each look taking the slot's
    // mutex.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(game->start->loginSide->mutex);
        return !game->start->loginSide->bodies[1].empty() && !game->start->loginSide->bodies[2].empty();
    }));
    // The ranking's failure leaves nothing in the slot to wait for. Without seeing its request
    // arrive, the empty body checked below might merely mean that it had not been sent yet.
    ASSERT_TRUE(waitFor([&] { return requests("GET /api/rankings") == 1; }));
    game->gameTime = 1.0;
    game->renderLoginSidePanel();
    const std::string left = game->loginDoc->GetElementById("pc-left")->GetInnerRML();
    const std::string right = game->loginDoc->GetElementById("pc-right")->GetInnerRML();
    // The ranking headings are drawn even though their data failed to arrive.
    EXPECT_TRUE(has(left, "Maior Nível")) << left;
    EXPECT_TRUE(has(left, "Maior Riqueza"));
    EXPECT_TRUE(has(right, "Festa"));
    EXPECT_TRUE(has(right, "COMEÇA EM"));
    EXPECT_TRUE(has(right, "AO VIVO"));
    EXPECT_TRUE(has(right, "Nova ilha"));
    {
        // The inner block gives up the mutex before the panel is rendered again.
        std::lock_guard<std::mutex> lock(game->start->loginSide->mutex);
        EXPECT_TRUE(game->start->loginSide->bodies[0].empty());
    }
    // Rebuilt at most once a second.
    setRmlById(game->loginDoc, "pc-right", "<div>marca</div>");
    // The last build was at 1.0, so at 1.5 the marker must survive, and at 2.0 a full second has
    // passed and the panel replaces it.
    game->gameTime = 1.5;
    game->renderLoginSidePanel();
    EXPECT_TRUE(has(game->loginDoc->GetElementById("pc-right")->GetInnerRML(), "marca"));
    game->gameTime = 2.0;
    game->renderLoginSidePanel();
    EXPECT_TRUE(has(game->loginDoc->GetElementById("pc-right")->GetInnerRML(), "Festa"));
}

TEST_F(LobbyDataTest, SavedAccountLoginIgnoresBadIndexesAndStates) {
    makeGame(service.baseUrl());
    game->savedAccounts.remember("ana", "");
    // With a single account, 0 is the one valid index. The first two cases therefore fail by index
    // in state 0, and the last two by state with a valid index.
    ASSERT_EQ(game->savedAccounts.accounts().size(), 1u);
    struct Case {
        const char* name;
        int index, state;
    };
    const Case cases[] = {{"past the end", 1, 0}, {"negative", -1, 0}, {"connecting", 0, 1}, {"in the map", 0, 4}};
    for (const Case& c : cases) {
        // State, status and name are set afresh in every round, so a change made by one case
        // cannot hide or cause a failure in the next.
        game->screenState = static_cast<ScreenState>(c.state);
        game->statusText = "antes";
        game->userName = "outro";
        game->loginWithSavedAccount(c.index);
        EXPECT_EQ(game->statusText, "antes") << c.name;
        EXPECT_EQ(game->userName, "outro") << c.name;
        EXPECT_EQ(game->screenState, c.state) << c.name;
    }
}

TEST_F(LobbyDataTest, SavedAccountWithoutTokenAsksForThePassword) {
    makeGame(service.baseUrl());
    game->savedAccounts.remember("ana", "");
    // The old password, and the remember flag set to false below, start out opposite to the
    // expected result, so the checks prove that the login call changed them.
    setValueById(game->loginDoc, "pass", "velha");
    game->rememberLogin = false;
    game->loginWithSavedAccount(0);
    // Without a token no connection is started: the screen stays in state 0 with the name filled
    // in and the focus on the emptied password field.
    EXPECT_EQ(game->screenState, 0);
    EXPECT_EQ(game->userName, "ana");
    EXPECT_EQ(game->statusText, "Digite a senha de ana.");
    EXPECT_TRUE(game->rememberLogin);
    EXPECT_FALSE(game->start->savedAccountsShown);
    EXPECT_EQ(getValueById(game->loginDoc, "pass"), "");
    EXPECT_EQ(ui.focusElement(), game->loginDoc->GetElementById("pass"));
}

TEST_F(LobbyDataTest, SavedAccountWithTokenSignsInWithIt) {
    makeGame(service.baseUrl());
    // Keeping a token needs a credential vault, which a session may lack; the test is then skipped
    // rather than failed.
    if (!game->savedAccounts.vaultAvailable()) GTEST_SKIP() << "no credential vault in this session";
    game->savedAccounts.remember("bia", "token-do-aparelho");
    ASSERT_TRUE(game->savedAccounts.accounts().at(0).hasToken);
    // A password left from earlier typing must be wiped when the token is used in its place.
    game->password = "segredo";
    game->loginWithSavedAccount(0);
    // State 1 is the one the bad-state cases above call connecting, so the sign-in began without
    // asking for a password.
    EXPECT_EQ(game->screenState, 1);
    EXPECT_EQ(game->statusText, "ENTRANDO COMO bia");
    EXPECT_TRUE(game->password.empty());
    EXPECT_EQ(game->loginFocus, -1);
}

}  // namespace
}  // namespace qz
