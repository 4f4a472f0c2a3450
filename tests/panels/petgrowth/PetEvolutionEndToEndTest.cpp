// The real program against the fake service's pet documents: the script
// opens the pet evolution window by its key and evolves the one pet that
// can (the dialog answered by the automatic-answer hook); the service
// records the call, the client shows its toast and reloads the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PanelEndToEnd.h"

namespace qz::test::petevolution_e2e {
namespace {

using json = nlohmann::json;

class PetEvolutionEndToEndTest : public PanelEndToEndTest<::testing::TestWithParam<const char*>> {
protected:
    json petCalls() { return serviceCalls("petgrowth-log"); }
    json callsOf(const std::string& method) { return callArgs("petgrowth-log", method); }
};

TEST_P(PetEvolutionEndToEndTest, EvolvesThePetTheServiceOffersAndReloads) {
    const char* window = GetParam();
    // The real pace: the evolve step acts on the evolution data the opening
    // asked for one step before, and the reply keeps wall time; a faster
    // clock can bring the step first on a loaded machine, and the press
    // then finds no pet to evolve.
    ASSERT_TRUE(startPanel(window, "pet-evolution,pact:pet-evolution:evolve,nada",
                           {"QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1", "QZ_CLOCK_RATE=1"}))
        << client.error();
    ASSERT_TRUE(readBareMap()) << log();
    for (int step = 1; step <= 2; ++step) {
        const long changed = changedSinceBareMap(step);
        ASSERT_GE(changed, 0) << "step " << step << "\n" << log();
        EXPECT_GT(changed, panelArea() / 3) << "step " << step;
    }
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("toPetEnvolution").empty(); }, 180)) << petCalls().dump();
    EXPECT_EQ(callsOf("toPetEnvolution"), json::array({json::array({nullptr, 7001})}));
    // The opening's two loads, then the reload after the result.
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("getPetEvolutionData").size() >= 2; }, 180))
        << petCalls().dump();
    EXPECT_EQ(callsOf("getPetHandbookData").size(), 1u);
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] Evolução sucesso!") != std::string::npos; }, 180))
        << log();
    const std::string text = log();
    EXPECT_NE(text.find("OPEN pet-evolution"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    keepShots(std::string("petevolution-") + window);
}

INSTANTIATE_TEST_SUITE_P(Windows, PetEvolutionEndToEndTest, ::testing::Values("800x600", "1280x720", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), 'x', '_');
                             return "w" + name;
                         });

}  // namespace
}  // namespace qz::test::petevolution_e2e
