// The real program against the fake service's events, in three runs. First a
// quick quiz pushed as the map is entered pops up, one click answers it, the
// verdict marks the right and the wrong option, reaches the chat and the
// popup closes. In a run of its own "Ajuda" shows the service's help tabs
// and table and its
// "Ir" opens the market; Z shows the day's chests, and "Coletar" claims one
// after the confirmation, after which it reads as collected; the secret
// adventures' status page asks for its feature's status. Then over that
// status page "Passe" opens the battle pass on the player's tier, its arrow
// pages the track, "Resgatar" claims a mission that then reads as claimed,
// and the premium pass is bought after the gold question; a contest
// question pushed by the service opens the quiz contest, a click on an
// option answers it once and the revealed answer turns that option green
// with the verdict below. Then the
// eclipse night's shop sells an item after its question and the panel's
// strip shows the service's message; the weekly mystery's accusation of the
// culprit, after its question, solves the case; in the star game a picked
// star completes the open combination, whose row then reads as done, and
// the combo's banner shows over the queue strip; the nine floors'
// "Desafio 4" starts that floor's battle and the panel closes as it begins;
// before that the call board's first quest is selected and accepted, and
// leaves the board.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::events_e2e {
namespace {

using json = nlohmann::json;

class EventsEndToEndTest : public EndToEndTest<> {
protected:
    json calls(const std::string& method) {
        const json log = json::parse(service.control(R"({"op": "events-log"})"), nullptr, false);
        json out = json::array();
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c);
        return out;
    }
    // Whether the game service received a remote call of the method.
    bool gameCalled(const std::string& method) {
        const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        if (!log.is_object() || !log["log"].is_array()) return false;
        for (const json& entry : log["log"])
            if (entry.value("path", "") == "/api/rpc" && entry["body"].is_object() &&
                entry["body"].value("method", "") == method)
                return true;
        return false;
    }
    // Nothing the run logged says a document failed to load, a scripted
    // click met another element or nothing, or a HUD action led to a panel
    // the program does not have.
    void expectCleanLog() const {
        const std::string text = log();
        EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
        EXPECT_EQ(text.find("coberto por"), std::string::npos) << text;
        EXPECT_EQ(text.find("nada para apertar"), std::string::npos) << text;
        EXPECT_EQ(text.find("proximas fases"), std::string::npos) << text;
    }
};

struct Shot {
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    // The mean colour of a box of window pixels.
    void mean(int x0, int y0, int x1, int y1, double& r, double& g, double& b) const {
        r = g = b = 0;
        long n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                r += px[i], g += px[i + 1], b += px[i + 2];
            }
        r /= n, g /= n, b /= n;
    }
};

// Pixels of the box that differ clearly between two shots.
long changed(const Shot& a, const Shot& b, int x0, int y0, int x1, int y1) {
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.w + x) * 4;
            int d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(int(a.px[i + k]) - int(b.px[i + k]));
            if (d > 40) ++n;
        }
    return n;
}

// A contest under way that the player joined; the answer "b" is right.
void setUpContest(FakeService& service) {
    service.control(R"({"op": "events-concurso", "state": {"phase": "run", "joined": true, "write": 30},
                        "verdict": {"right": "b", "pts": 9,
                                    "top": [{"pos": 1, "cid": 7001, "name": "Bia", "pnt": 9, "done": true}]}})");
}

TEST_F(EventsEndToEndTest, TheQuickQuizIsAnsweredItsVerdictMarkedAndItCloses) {
    writeLeanSettings();
    service.setValue("iconArt", "true");
    service.control(R"({"op": "events-quiz", "onReady": true, "correct": 0,
                        "quiz": {"id": "qz1", "question": "Qual destes é um mascote?", "prize": "50 ouros",
                                 "options": ["Dragãozinho", "Espada", "Escudo"], "timeout": 90}})");
    setUpContest(service);
    // The game clock runs twice as fast: the steps come every 1.25 s, which
    // still leaves the service's answers (the quick quiz's verdict comes with
    // the next poll) time to arrive between two pictures, and the marked
    // verdict, shown 2.5 s of game time, a picture of its own.
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_SAY_LOG=1", "QZ_CLOCK_RATE=2",
                       "QZ_OPEN_SEQ=nada,press:quiz:pick:1,nada,nada", shotsEnv()}))
        << client.error();
    Shot quiz, marked, closed;
    ASSERT_TRUE(shot(1, quiz.px, quiz.w, quiz.h)) << log();
    ASSERT_TRUE(shot(2, marked.px, marked.w, marked.h)) << log();
    ASSERT_TRUE(shot(3, closed.px, closed.w, closed.h)) << log();
    ASSERT_EQ(quiz.w, 1280);

    // The popup (380 dp wide from the middle, 18 % from the top) was there and is gone.
    EXPECT_GT(changed(quiz, closed, 460, 140, 820, 300), 20000) << log();
    const json answers = calls("vuzaraQuizAnswer");
    ASSERT_EQ(answers.size(), 1u) << answers.dump();
    EXPECT_EQ(answers[0]["args"], json::parse(R"([{"id": "qz1", "choice": 1}])"));
    // The right option green, the player's wrong one red.
    double r = 0, g = 0, b = 0;
    marked.mean(560, 218, 720, 234, r, g, b);
    EXPECT_GT(g, r + 30) << "right option " << r << "," << g << "," << b;
    marked.mean(560, 253, 720, 269, r, g, b);
    EXPECT_GT(r, g + 30) << "wrong option " << r << "," << g << "," << b;
    const std::string text = log();
    EXPECT_NE(text.find("[chat] Vuzara: pergunta rápida! Responda para ganhar 50 ouros."), std::string::npos) << text;
    EXPECT_NE(text.find("[chat] Vuzara: Não foi dessa vez."), std::string::npos) << text;
    expectCleanLog();
    keepShotsOf("events", {1, 2, 3});
}

// The help, the day's chests and a status page need no pace of their own:
// at the program's fast clock each step that needs the service's replies
// waits for them (and the pictures they name), and the picture after it
// shows them.
TEST_F(EventsEndToEndTest, HelpTheDailyChestAndAStatusPageFollowTheirMainPaths) {
    writeLeanSettings();
    service.setValue("iconArt", "true");
    setUpContest(service);
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_SAY_LOG=1",
                       "QZ_OPEN_SEQ=nada,hud:Ajuda,wait:help,pact:help:go:market,press:Escape,key:Z,wait:activities,"
                       "pact:activities:claim:2,wait:modal:go,press:modal:go,wait:activities,secret-adventure,"
                       "wait:secret-adventure,nada",
                       shotsEnv()}))
        << client.error();
    Shot bare, help, chests, claimed;
    double r = 0, g = 0, b = 0;

    // "Ajuda": the service's document and the daily state are asked for and shown.
    ASSERT_TRUE(shot(1, bare.px, bare.w, bare.h)) << log();
    ASSERT_EQ(bare.w, 1280);
    ASSERT_TRUE(shot(3, help.px, help.w, help.h)) << log();
    EXPECT_GT(changed(bare, help, 310, 130, 970, 590), 660L * 460 / 2) << "the help panel covers the middle";
    EXPECT_GE(calls("getDailyActivityState").size(), 1u);
    ASSERT_TRUE(client.waitUntil([&] { return gameCalled("getVipShopConfig"); }, 180)) << "Ir opened no market";

    // Z: the chests; the third one is claimed after the question.
    ASSERT_TRUE(shot(7, chests.px, chests.w, chests.h)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("claimDailyActivityMilestone").empty(); }, 180)) << log();
    const json claims = calls("claimDailyActivityMilestone");
    ASSERT_EQ(claims.size(), 1u) << claims.dump();
    EXPECT_EQ(claims[0]["args"], json::array({2}));
    ASSERT_TRUE(shot(11, claimed.px, claimed.w, claimed.h)) << log();
    // The chest's button (panel dp 231.7, 125.3, 58.9 x 12.8, the panel drawn 1.505 times
    // its size about the window's middle) turns from the gold of "Coletar" to the green of "Coletado".
    chests.mean(670, 312, 706, 322, r, g, b);
    EXPECT_GT(r, b + 40) << "a ready chest " << r << "," << g << "," << b;
    claimed.mean(670, 312, 706, 322, r, g, b);
    EXPECT_GT(g, r + 10) << "the collected chest " << r << "," << g << "," << b;
    // A feature's status page asks for its own status.
    Shot status;
    ASSERT_TRUE(shot(13, status.px, status.w, status.h)) << log();
    EXPECT_GT(changed(claimed, status, 440, 140, 840, 580), 400L * 440 / 3) << "the status page replaces the chests";
    const json asked = calls("getSystemFeatureStatus");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back()["args"], json::array({"secret-adventure"}));

    expectCleanLog();
    keepShotsOf("events", {3, 7, 11, 13});
}

// "Passe" over a feature's status page, then the contest: a picture that
// shows a service's answer comes two steps or more after the step that
// asked for it. The game clock runs four times as fast, whatever the other
// runs are given: the contest's question is answered in its 30 s of game
// time, and from its push the wait for it, the picture before the click
// and the click take six frames or so. At 3 frames a second, the fewest a
// run is held to, that is 8 s at this clock; at eightfold it was over 30 s
// and the click came with the time to answer gone.
TEST_F(EventsEndToEndTest, ThePassAndTheContestFollowTheirMainPaths) {
    writeLeanSettings();
    service.setValue("iconArt", "true");
    setUpContest(service);
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_SAY_LOG=1", "QZ_CLOCK_RATE=4",
                       "QZ_OPEN_SEQ=nada,secret-adventure,nada,nada,hud:Passe,nada,nada,ptap:battle-pass:730:140,"
                       "nada,nada,ptap:battle-pass:228:141,nada,ptap:battle-pass:674:234,nada,nada,"
                       "ptap:battle-pass:620:62,press:modal:go,nada,nada,"
                       "wait:questioning:ans:b,ptap:questioning:190:210,nada,nada,pact:questioning:close",
                       shotsEnv()}))
        << client.error();
    double r = 0, g = 0, b = 0;
    Shot status;
    ASSERT_TRUE(shot(3, status.px, status.w, status.h)) << log();
    ASSERT_EQ(status.w, 1280);

    // "Passe": the pass opens on tier 7 (the panel, 760 x 480 dp, drawn at
    // its size about the window's middle, its track at 372..1006 x 286..548).
    Shot pass, paged, missions, claimedRow, offer, owned;
    ASSERT_TRUE(shot(6, pass.px, pass.w, pass.h)) << log();
    ASSERT_TRUE(shot(9, paged.px, paged.w, paged.h)) << log();
    EXPECT_GE(calls("getBattlePassPanel").size(), 1u);
    EXPECT_GT(changed(status, pass, 260, 120, 1020, 600), 760L * 480 / 3) << "the pass replaces the status page";
    const long trackArea = 634L * 262;
    EXPECT_GT(changed(pass, paged, 372, 286, 1006, 548), trackArea / 6) << "the arrow moved the columns";
    EXPECT_LT(changed(pass, paged, 274, 154, 744, 238), 470L * 84 / 20) << "the header stays as it was";
    // The columns are cards, not an empty strip: the cards' rims and
    // pictures differ from the empty track's dark ground.
    pass.mean(372, 314, 1006, 420, r, g, b);
    EXPECT_GT(r + g + b, 3 * 20.0) << "track " << r << "," << g << "," << b;
    // "Resgatar" on the first daily mission (its button at 874..994 x 338..370).
    ASSERT_TRUE(shot(12, missions.px, missions.w, missions.h)) << log();
    ASSERT_TRUE(shot(14, claimedRow.px, claimedRow.w, claimedRow.h)) << log();
    const json claimsBp = calls("claimBattlePassMission");
    ASSERT_EQ(claimsBp.size(), 1u) << claimsBp.dump() << log();
    EXPECT_EQ(claimsBp[0]["args"], json::parse(R"([{"missionId": "d1"}])"));
    missions.mean(884, 344, 984, 364, r, g, b);
    EXPECT_GT(r, b + 40) << "the gold claim button " << r << "," << g << "," << b;
    claimedRow.mean(884, 344, 984, 364, r, g, b);
    EXPECT_GT(g, r + 10) << "the green of a claimed mission " << r << "," << g << "," << b;
    // The premium offer (764..996 x 162..202) is bought after the gold question.
    ASSERT_TRUE(shot(15, offer.px, offer.w, offer.h)) << log();
    ASSERT_TRUE(shot(18, owned.px, owned.w, owned.h)) << log();
    const json bought = calls("buyBattlePassPremium");
    ASSERT_EQ(bought.size(), 1u) << bought.dump() << log();
    EXPECT_EQ(bought[0]["args"], json::array({nullptr}));
    offer.mean(780, 170, 980, 196, r, g, b);
    EXPECT_GT(r, b + 40) << "the gold offer " << r << "," << g << "," << b;
    owned.mean(780, 170, 980, 196, r, g, b);
    EXPECT_GT(g, r + 10) << "the green of the owned pass " << r << "," << g << "," << b;

    // The contest: its question comes once the pass is done; the option
    // "b" (the second row, panel dp 20..360 x 194..226 of the 560 x 440
    // panel drawn at its size about the window's middle) is clicked in the
    // answering stage. The question is pushed once the steps wait for it,
    // so that its time to answer is not spent in the steps before the wait.
    ASSERT_TRUE(client.waitUntil([&] { return log().find("OPEN wait:questioning:ans:b: esperando") != std::string::npos; },
                                 120))
        << log();
    service.control(R"({"op": "events-concurso", "push": {"ev": "q", "read": 1,
        "q": {"n": 1, "total": 30, "text": "Quantas portas tem o calendário do advento?",
              "opts": [{"key": "a", "slot": "A", "text": "12"}, {"key": "b", "slot": "B", "text": "25"},
                       {"key": "c", "slot": "C", "text": "31"}]}}})");
    Shot asking, revealed;
    ASSERT_TRUE(shot(20, asking.px, asking.w, asking.h)) << log();
    ASSERT_TRUE(shot(23, revealed.px, revealed.w, revealed.h)) << log();
    int answersSent = 0;
    for (const json& c : calls("concursoPerguntas"))
        answersSent += c["args"] == json::parse(R"([{"act": "answer", "key": "b"}])") ? 1 : 0;
    EXPECT_EQ(answersSent, 1) << calls("concursoPerguntas").dump();
    EXPECT_GT(changed(owned, asking, 360, 140, 920, 580), 560L * 440 / 3) << "the contest replaces the pass";
    asking.mean(390, 338, 700, 362, r, g, b);
    EXPECT_GT(b, g + 20) << "an option still to answer " << r << "," << g << "," << b;
    revealed.mean(390, 338, 700, 362, r, g, b);
    EXPECT_GT(g, r + 30) << "the right option " << r << "," << g << "," << b;
    EXPECT_GT(g, b + 30) << "the right option " << r << "," << g << "," << b;
    // The verdict's text on the notice line (panel dp 10..550 x 384..430), where nothing was.
    EXPECT_GT(changed(asking, revealed, 372, 526, 908, 568), 600) << "the verdict's notice";

    expectCleanLog();
    keepShotsOf("events-pass", {3, 6, 9, 12, 14, 15, 18, 20, 23});
}

// The eclipse night, the weekly mystery, the star game, the call board and
// the nine floors, each opened by its key on the map in turn.
TEST_F(EventsEndToEndTest, TheEclipseTheMysteryTheStarsTheCallBoardAndTheNineFloorsFollowTheirMainPaths) {
    // The lean settings with the HUD's side column folded, as a HUD button
    // leaves it: the panels' points below are those of a panel centred in
    // the window, not one moved off the column.
    writeSettings(R"({"quality": 1, "fps": 20, "sideCollapsed": true})");
    service.setValue("iconArt", "true");
    // A picture that shows a service's answer comes two steps (1.25 s at the
    // program's fast clock) or more after the step that asked for it; the
    // last one follows the battle screen the nine floors' challenge opens.
    // Its many scripted steps each wait whole frames: below the lean
    // settings' 20 frames a second (QZ_E2E_FPS_CAP) this run comes near
    // half a minute on two cores, so it keeps that cap.
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_SAY_LOG=1", "QZ_FPS_CAP=20",
                       "QZ_OPEN_SEQ=nada,eclipse,"
                       "wait:eclipse:buy:pocao,ptap:eclipse:350:203,press:modal:go,nada,misterio,wait:misterio:ask:1,"
                       "ptap:misterio:136:277,press:modal:go,nada,nada,nature-power,wait:nature-power:node:4,"
                       "ptap:nature-power:553:113,ptap:nature-power:475:362,nada,pact:nature-power:fakecomb:0.5,nada,nada,"
                       "callboard,wait:callboard:sel:1040,ptap:callboard:99:63,ptap:callboard:99:345,nada,nada,"
                       "catastrophe,wait:catastrophe:atk:4,ptap:catastrophe:387:135,wait:battle,nada",
                       shotsEnv()}))
        << client.error();
    Shot bare;
    ASSERT_TRUE(shot(0, bare.px, bare.w, bare.h)) << log();
    ASSERT_EQ(bare.w, 1280);
    double r = 0, g = 0, b = 0;

    // The eclipse night: the first shop entry's "Comprar" (panel dp 320..380 x
    // 193..213 of the 760 x 480 panel drawn at its size about the window's
    // middle) buys it after the question, and the panel's strip (130..630 x
    // 420..448) shows the service's message.
    Shot shop, sold;
    ASSERT_TRUE(shot(3, shop.px, shop.w, shop.h)) << log();
    ASSERT_TRUE(shot(6, sold.px, sold.w, sold.h)) << log();
    const json purchases = calls("noiteEclipse");
    ASSERT_FALSE(purchases.empty());
    EXPECT_EQ(purchases.front()["args"], json::parse(R"([{"act": "info"}])"));
    int buys = 0;
    for (const json& c : purchases) buys += c["args"] == json::parse(R"([{"act": "buy", "k": "pocao", "n": 1}])") ? 1 : 0;
    EXPECT_EQ(buys, 1) << purchases.dump();
    EXPECT_GT(changed(bare, shop, 260, 120, 1020, 600), 760L * 480 / 3) << "the eclipse covers the map";
    EXPECT_GT(changed(shop, sold, 392, 542, 888, 566), 496L * 24 / 3) << "the panel's strip";
    std::string text = log();
    EXPECT_NE(text.find("[say] Você comprou Poção Lunar!"), std::string::npos) << text;

    // The weekly mystery: "Acusar" under the second suspect (panel dp 107..166
    // x 268..286) accuses Beatriz after the question; the service's answer
    // solves the case and her card (99..174 x 146..292; its ground left of
    // the portrait at 101..117 x 152..184) turns green.
    Shot suspects, solved;
    ASSERT_TRUE(shot(8, suspects.px, suspects.w, suspects.h)) << log();
    ASSERT_TRUE(shot(11, solved.px, solved.w, solved.h)) << log();
    const json accusations = calls("misterioSemana");
    ASSERT_FALSE(accusations.empty());
    EXPECT_EQ(accusations.back()["args"], json::parse(R"([{"act": "accuse", "who": 1}])")) << accusations.dump();
    suspects.mean(361, 272, 377, 304, r, g, b);
    EXPECT_GT(r, g) << "a suspect's card before the verdict " << r << "," << g << "," << b;
    solved.mean(361, 272, 377, 304, r, g, b);
    EXPECT_GT(g, r + 10) << "the culprit's green card " << r << "," << g << "," << b;
    text = log();
    EXPECT_NE(text.find("[say] Acertou! Beatriz levou o cálice."), std::string::npos) << text;

    // The star game (620 x 410 dp, drawn 1.171 times its size about the
    // window's middle): star 4 (panel dp 553, 113) is picked with "Coletar"
    // (475, 362); the queue 3, 1, 4 completes the first combination, whose
    // row (its ground between the slots and the award, 436..466 x 198..214)
    // turns from the gold-lit blue of a near match to the green of a done
    // one, and the combo's banner (304..585 x 383..411) shows, held by the
    // panel's test action half way through the combo.
    Shot stars, combo;
    ASSERT_TRUE(shot(14, stars.px, stars.w, stars.h)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("pickStar").empty(); }, 180)) << log();
    ASSERT_TRUE(shot(19, combo.px, combo.w, combo.h)) << log();
    const json picks = calls("pickStar");
    ASSERT_EQ(picks.size(), 1u) << picks.dump();
    EXPECT_EQ(picks[0]["args"], json::parse("[null, 4]"));
    EXPECT_GE(calls("getAstrologicData").size(), 2u) << "the document asked again after the pick";
    EXPECT_GT(changed(solved, stars, 260, 120, 1020, 600), 620L * 410 / 3) << "the star game replaces the mystery";
    stars.mean(436, 198, 466, 214, r, g, b);
    EXPECT_GT(b, g) << "the near combination's row " << r << "," << g << "," << b;
    combo.mean(436, 198, 466, 214, r, g, b);
    EXPECT_GT(g, r + 10) << "the completed row " << r << "," << g << "," << b;
    EXPECT_GT(g, b) << "the completed row " << r << "," << g << "," << b;
    EXPECT_GT(changed(stars, combo, 304, 383, 585, 411), 281L * 28 / 8) << "the combo's banner";
    stars.mean(304, 383, 585, 411, r, g, b);
    const double coolStrip = r + g - 2 * b;
    combo.mean(304, 383, 585, 411, r, g, b);
    EXPECT_GT(r + g - 2 * b, coolStrip + 30) << "the banner's warm light " << r << "," << g << "," << b;

    // The call board (508 x 386 dp, drawn 1.243 times its size about the
    // window's middle): the first quest (its row at panel dp 28..171 x
    // 53..73) is selected and "Aceitar" (73..125 x 334..356) takes it; the
    // next quest, of another grade, then heads the list.
    Shot boardShot, taken;
    ASSERT_TRUE(shot(22, boardShot.px, boardShot.w, boardShot.h)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("takeCBQuest").empty(); }, 180)) << log();
    ASSERT_TRUE(shot(26, taken.px, taken.w, taken.h)) << log();
    const json takes = calls("takeCBQuest");
    ASSERT_EQ(takes.size(), 1u) << takes.dump();
    EXPECT_EQ(takes[0]["args"], json::parse(R"([null, "1040"])"));
    EXPECT_GE(calls("initCB").size(), 1u);
    EXPECT_GT(changed(combo, boardShot, 330, 130, 950, 590), 508L * 386 / 4) << "the call board replaces the stars";
    EXPECT_GT(changed(boardShot, taken, 359, 186, 537, 211), 150) << "another quest heads the list";
    taken.mean(359, 186, 537, 211, r, g, b);
    double boardR = 0, boardG = 0, boardB = 0;
    boardShot.mean(359, 186, 537, 211, boardR, boardG, boardB);
    EXPECT_GT(g - b, boardG - boardB + 3) << "the green quest's name " << r << "," << g << "," << b;

    // The nine floors (500 x 440 dp, drawn 1.09 times its size about the
    // window's middle): "Desafio 4" (panel dp 346..428 x 123..147) starts the
    // battle of floor 4, and the panel is gone once the battle begins.
    Shot floors, fight;
    ASSERT_TRUE(shot(28, floors.px, floors.w, floors.h)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("attachThisFloorBoss").empty(); }, 180)) << log();
    ASSERT_TRUE(shot(30, fight.px, fight.w, fight.h)) << log();
    const json challenges = calls("attachThisFloorBoss");
    ASSERT_EQ(challenges.size(), 1u) << challenges.dump();
    EXPECT_EQ(challenges[0]["args"], json::parse("[null, 4]"));
    EXPECT_GE(calls("initNineFloorPanel").size(), 1u);
    EXPECT_GT(changed(taken, floors, 380, 130, 900, 590), 500L * 440 / 4) << "the nine floors replace the board";
    // The panel's title band (its "Roubo sem preocupações" at 0..500 x 8..30) is gone.
    EXPECT_GT(changed(floors, fight, 400, 132, 880, 150), 480L * 18 / 10) << "the panel closed as the battle began";
    const json battle = json::parse(service.control(R"({"op": "battle-log"})"), nullptr, false);
    EXPECT_TRUE(battle.is_object() && battle["battle"].is_object()) << "the service's fight began " << battle.dump();

    expectCleanLog();
    keepShotsOf("events-b", {3, 6, 8, 11, 14, 19, 22, 23, 26, 28, 30});
}

// The advent NPC opens the calendar on today's door; "Abrir a porta 12"
// asks the service, and the panel's strip (130..630 x 440..468 of the
// 760 x 480 panel, drawn at its size about the window's middle) shows the
// service's message.
TEST_F(EventsEndToEndTest, TheAdventNpcOpensTheCalendarAndADoorOpens) {
    writeLeanSettings();
    service.control(R"({"op": "events-natal-on"})");
    // The strip shows the service's message for 6 s of game time, and the
    // picture after the tap comes two steps (5 s) after it: the game clock
    // runs twice as fast, whatever the other runs are given, so that at 3
    // frames a second, the fewest a run is held to, a frame is a third of a
    // game second and that picture still falls inside the strip's time. At
    // eightfold a frame was over 5 s and the strip came and went between
    // two pictures.
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_SAY_LOG=1", "QZ_NPC_TAP=9900", "QZ_CLOCK_RATE=2",
                       "QZ_OPEN_SEQ=nada,nada,ptap:natal:620:261,nada,nada", shotsEnv()}))
        << client.error();
    Shot calendar, opened;
    ASSERT_TRUE(shot(2, calendar.px, calendar.w, calendar.h)) << log();
    ASSERT_TRUE(client.waitUntil([&] {
        for (const json& c : calls("natalAdvento"))
            if (c["args"] == json::parse(R"([{"act": "open", "day": 12}])")) return true;
        return false;
    }, 180)) << calls("natalAdvento").dump() << log();
    ASSERT_TRUE(shot(4, opened.px, opened.w, opened.h)) << log();
    EXPECT_EQ(calls("natalAdvento").front()["args"], json::parse(R"([{"act": "info"}])"));
    const std::string text = log();
    EXPECT_NE(text.find("[say] Porta 12 aberta! Você ganhou 12 Biscoito de Gengibre."), std::string::npos) << text;
    // The strip is there after the reply and was not before.
    EXPECT_GT(changed(calendar, opened, 400, 562, 880, 586), 480L * 24 / 3) << "the panel's strip";
    double r = 0, g = 0, b = 0;
    opened.mean(400, 562, 880, 586, r, g, b);
    EXPECT_GT(g, r) << "the green strip " << r << "," << g << "," << b;
    // The selected door (12: the second column of the third row, at 126, 202 of the panel) opened.
    EXPECT_GT(changed(calendar, opened, 386, 322, 468, 384), 82L * 62 / 4) << "door 12 opened";
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    keepShotsOf("natal", {2, 4});
}

}  // namespace
}  // namespace qz::test::events_e2e
