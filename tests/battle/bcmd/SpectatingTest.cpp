// Watching battles and replays: the requests sent and what their answers
// tell the player.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "tests/battle/bcmd/BcmdFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Drives the game through its public entry points on an entered map, then checks two things: the
// calls that went out and the watchPending flag. A request raises the flag. Leaving lowers it at
// once, while an answer fed to spectateRpcResult decides whether it stays up and which toast
// appears.
class Spectating : public BcmdTest {};

TEST_F(Spectating, AReplayIsAskedForOnlyWithAValidId) {
    enterMap();
    game->watchReplay(0);
    game->watchReplay(-4);
    EXPECT_FALSE(game->battle->watchPending);
    game->watchReplay(55);
    EXPECT_TRUE(game->battle->watchPending);
    const auto calls = watchCalls();
    // A count of one also proves that ids 0 and -4 sent nothing.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["method"], "replayWatch");
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(calls[0]["args"], (json{nullptr, 55, "auto", 0}));
}

TEST_F(Spectating, LeavingSendsTheStopAndClearsThePendingWatch) {
    enterMap();
    game->watchReplay(9);
    game->battleAction("spect-leave", "");
    EXPECT_FALSE(game->battle->watchPending);
    const auto calls = watchCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1]["method"], "stopWatchBattle");
    // json::array forces a one-element list; braces around a single null may yield plain null,
    // depending on the compiler.
    EXPECT_EQ(calls[1]["args"], json::array({nullptr}));
}

// With no watch begun, neither action may reach the service, even with a battle id given.
TEST_F(Spectating, SwitchingNeedsAWatchedBattle) {
    enterMap();
    game->battleAction("wb-watch", "202");
    game->battleAction("wb-side", "B");
    EXPECT_TRUE(watchCalls().empty());
}

struct AnswerCase {
    const char* what;
    const char* method;
    bool ok;
    json result;
    const char* toast;  // empty: none
    bool pendingAfter;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.what; }

class SpectatingAnswer : public Spectating, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SpectatingAnswer, ShowsTheServiceWordsOrTheFixedText) {
    enterMap();
    // Raised for every row, whatever its method, so a false pendingAfter proves that the answer
    // cleared it.
    game->watchReplay(12);  // a watch is pending
    // Emptied so that rows expecting no toast can't fail on earlier text.
    game->hud->toastText.clear();
    EXPECT_TRUE(game->spectateRpcResult(GetParam().method, GetParam().ok, GetParam().result));
    EXPECT_EQ(game->hud->toastText, GetParam().toast);
    EXPECT_EQ(game->battle->watchPending, GetParam().pendingAfter);
}

// A true ok alone isn't acceptance: with flag false the message is shown and the watch dropped. An
// empty message without a flag falls back to the fixed text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpectatingAnswer,
    ::testing::Values(
        AnswerCase{"watch accepted", "watchBattle", true, json{{"flag", true}, {"targetName", "Bia"}},
                   "Assistindo a batalha de Bia. Use 'Sair' para voltar.", true},
        AnswerCase{"watch refused without words", "watchBattle", false, nullptr, " nao esta em batalha.", false},
        AnswerCase{"watch refused with words", "watchBattle", true, json{{"flag", false}, {"message", "Longe demais."}},
                   "Longe demais.", false},
        AnswerCase{"replay accepted", "replayWatch", true, json{{"flag", true}}, "", true},
        AnswerCase{"replay failed", "replayWatch", false, nullptr, "Nao foi possivel abrir o replay.", false},
        AnswerCase{"replay refused with words", "replayWatch", true, json{{"flag", false}, {"message", "Sumiu."}},
                   "Sumiu.", false},
        AnswerCase{"replay empty words", "replayWatch", true, json{{"message", ""}}, "Nao foi possivel abrir o replay.",
                   false},
        AnswerCase{"stop answered", "stopWatchBattle", true, json{{"flag", true}}, "", false}));

TEST_F(Spectating, OtherMethodsAreNotItsOwn) {
    enterMap();
    // False leaves the answer unclaimed, even though the call succeeded.
    EXPECT_FALSE(game->spectateRpcResult("battleUpdateCmd", true, nullptr));
}

}  // namespace
}  // namespace qz::test
