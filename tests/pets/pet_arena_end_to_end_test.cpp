// The real client against the fake service: the systems window's "Arena
// Mascote" tile opens the pet arena on its home view with the service's
// opponents; a challenge goes out with the opponent and its rank, and the
// service's fight push is reported; a shop purchase asks for the bag again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PanelEndToEnd.h"

namespace qz::test::pet_arena_e2e {
namespace {

using json = nlohmann::json;

class PetArenaEndToEndTest : public PanelEndToEndTest<::testing::Test> {
protected:
    json argsOf(const std::string& method) {
        json out = json::array();
        for (const json& body : rpcCalls(method)) out.push_back(body.value("args", json()));
        return out;
    }
    int inventoryRequests() {
        int n = 0;
        const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        if (log.is_object() && log["log"].is_array())
            for (const json& e : log["log"]) n += e.value("path", "") == "/api/bootstrap/inventory" ? 1 : 0;
        return n;
    }
};

TEST_F(PetArenaEndToEndTest, TheTileOpensTheArenaAChallengeIsAnsweredAndAPurchaseReloadsTheBag) {
    const std::string steps =
        "systems,sysact:sys:pet-arena,espera,pact:pet-arena:fight:9101:0,espera,pact:pet-arena:buy:3301,espera";
    ASSERT_TRUE(startPanel("1280x720", steps, {"QZ_SAY_LOG=1"})) << client.error();
    // The service's fight push is reported before the purchase step runs.
    ASSERT_TRUE(waitForLog("[say] Vitória contra Bruno — +15 pts • subiu para a posição #1")) << log();
    const int inventoryBefore = inventoryRequests();
    ASSERT_TRUE(waitForLog("[say] Compra concluída.")) << log();
    EXPECT_TRUE(client.waitUntil([&] { return inventoryRequests() > inventoryBefore; }, 60)) << inventoryBefore;
    const std::string text = log();

    EXPECT_EQ(argsOf("petArenaFight"), json::parse("[[null, 9101, [0]]]"));
    EXPECT_EQ(argsOf("buyPetArenaItem"), json::parse("[[null, 3301]]"));
    EXPECT_EQ(argsOf("getPetArenaSysMsg").at(0), json::parse("[null, 1, -1]"));
    // Opening, the challenge and the purchase each asked for the home data.
    EXPECT_GE(rpcCount("getPetArenaData"), 3);

    // The arena covers the middle of the map once the tile is pressed.
    ASSERT_TRUE(readBareMap()) << log();
    EXPECT_GT(changedSinceBareMap(3), panelArea() / 3) << log();

    EXPECT_EQ(text.find("Este sistema ainda nao chegou"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    EXPECT_EQ(text.find("imagem não carregada web/pa"), std::string::npos) << text;
    EXPECT_EQ(client.stop().code, 0);
    keepShots("pet-arena");
}

}  // namespace
}  // namespace qz::test::pet_arena_e2e
