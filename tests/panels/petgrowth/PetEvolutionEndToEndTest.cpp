// The real program against the fake service's pet documents: the script
// opens the pet evolution window by its key and evolves the one pet that
// can (the dialog answered by the automatic-answer hook); the service
// records the call, the client shows its toast and reloads the document.
// The same run then walks the feather tab, the contract tab (whose level
// rings are pictures the service draws in a colour of their own, so the
// screenshots show which ring is on screen, before and after one contract)
// and the handbook with one series and one monster open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

    // Pixels of the screenshot before `step` within 3 of the service's
    // colour of one ring picture (routes_petgrowth.py ring_colour).
    long ringPixels(int step, bool big, int kind, int n) {
        std::vector<unsigned char> pixels;
        int w = 0, h = 0;
        if (!shot(step, pixels, w, h)) return -1;
        const int want[3] = {big ? 200 : 60, 20 + 2 * n, 40 + 50 * kind};
        long count = 0;
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
            if (std::abs(pixels[i] - want[0]) <= 3 && std::abs(pixels[i + 1] - want[1]) <= 3 &&
                std::abs(pixels[i + 2] - want[2]) <= 3)
                ++count;
        return count;
    }
};

TEST_P(PetEvolutionEndToEndTest, EvolvesThePetTheServiceOffersAndReloads) {
    const char* window = GetParam();
    // Every step acts on what the one before asked for, and the replies and
    // pictures keep wall time: a wait for the window's replies and pictures
    // follows each step, so that a loaded machine cannot bring the next one
    // first (the evolve press would find no pet to evolve). The picture
    // before the n-th acting step is therefore the one before step 2n.
    service.setValue("iconArt", "true");
    std::string steps;
    for (const char* step : {"pet-evolution", "pact:pet-evolution:evolve", "pact:pet-evolution:tab:1",
                             "pact:pet-evolution:tab:2", "pact:pet-evolution:contract:1", "pact:pet-evolution:tab:3",
                             "pact:pet-evolution:bkKind:1", "pact:pet-evolution:bkMon:503"})
        steps += std::string(step) + ",wait:pet-evolution,";
    ASSERT_TRUE(startPanel(window, steps + "nada", {"QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1"})) << client.error();
    const auto shotBefore = [](int n) { return 2 * n; };
    ASSERT_TRUE(readBareMap()) << log();
    for (int step = 1; step <= 2; ++step) {
        const long changed = changedSinceBareMap(shotBefore(step));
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
    // The contract tab: HP at level 12 with 30 of the 360 experience of the
    // next level shows the big ring 8 and its own circle 24; one contract
    // adds 20 experience and the reload shows ring 13.
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("contractPet").size() == 1; }, 180)) << petCalls().dump();
    EXPECT_EQ(callsOf("contractPet"), json::array({json::array({nullptr, 1, false})}));
    const long small = panelArea() / 400;
    EXPECT_GT(ringPixels(shotBefore(4), true, 1, 8), small);
    EXPECT_GT(ringPixels(shotBefore(4), false, 1, 24), small / 4);
    EXPECT_EQ(ringPixels(shotBefore(4), true, 1, 13), 0);
    EXPECT_GT(ringPixels(shotBefore(5), true, 1, 13), small);
    EXPECT_EQ(ringPixels(shotBefore(5), true, 1, 8), 0);
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] +20 de experiência") != std::string::npos; }, 180))
        << log();
    // The handbook's pages differ from one another on screen.
    for (int step = 6; step <= 8; ++step)
        EXPECT_GT(changedSinceBareMap(shotBefore(step)), panelArea() / 3) << "step " << step;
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
