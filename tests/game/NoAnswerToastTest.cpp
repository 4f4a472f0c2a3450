// A remote call whose answer never came: the player hears of it by a toast,
// at most one every 4 s of game time whatever the method, and never for the
// calls the client makes by itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/HudState.h"
#include "net/NetEvent.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
using NoAnswerToast = GameTest;

constexpr const char* kToast = "Sem resposta do servidor: a acao nao foi confirmada. Tente de novo.";

TEST_F(NoAnswerToast, ThrottledAcrossMethodsAndQuietForTheClientsOwnCalls) {
    makeGame();
    struct Step {
        double at;           // game time of the failure
        const char* method;
        bool toast;          // a new toast appears
    };
    const std::vector<Step> steps = {
        {1.0, "getMailCount", false},     // the game clock starts 4 s "after" the last toast
        {4.0, "getMailCount", true},
        {5.0, "getMailCount", false},
        {7.0, "timeCardClaim", false},    // the throttle holds whatever the method
        {8.5, "udcr", false},             // the move is retried by its own handler
        {8.75, "syncMyLongBuffs", false},
        {9.0, "getMailCount", true},      // 5 s after the first toast
        {13.5, "createNpcs", false},
        {13.75, "timeCardClaim", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.method) + " at " + std::to_string(step.at));
        while (game->gameTime < step.at) game->update(std::min(0.25, step.at - game->gameTime + 1e-9));
        const double shownUntil = game->hud->toastUntil;
        game->handleEvent(NetEvent{"qz:rpcNetFail", json{{"method", step.method}}});
        if (step.toast) {
            EXPECT_EQ(game->hud->toastText, kToast);
            EXPECT_DOUBLE_EQ(game->hud->toastUntil, game->gameTime + 2.5);
        } else {
            EXPECT_EQ(game->hud->toastUntil, shownUntil) << "a toast appeared";
        }
    }
}

}  // namespace
}  // namespace qz::test
