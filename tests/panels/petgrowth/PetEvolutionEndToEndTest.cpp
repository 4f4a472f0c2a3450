// The real program against the fake service's pet documents: the script
// opens the pet evolution window by its key and evolves the one pet that
// can (the dialog answered by the automatic-answer hook); the service
// records the call, the client shows its toast and reloads the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::petevolution_e2e {
namespace {

using json = nlohmann::json;

class PetEvolutionEndToEndTest : public EndToEndTest<::testing::TestWithParam<const char*>> {
protected:
    json petCalls() {
        const json log = json::parse(service.control(R"({"op": "petgrowth-log"})"), nullptr, false);
        return log.is_object() && log["calls"].is_array() ? log["calls"] : json::array();
    }
    json callsOf(const std::string& method) {
        json out = json::array();
        for (const json& c : petCalls())
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
};

// How many pixels of the window's middle changed from the bare map.
long changedInPanel(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after, int w, int h) {
    long changed = 0;
    for (int y = h / 2 - h / 6; y < h / 2 + h / 6; ++y)
        for (int x = w / 2 - w / 6; x < w / 2 + w / 6; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            int d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(int(before[i + k]) - int(after[i + k]));
            if (d > 40) ++changed;
        }
    return changed;
}

TEST_P(PetEvolutionEndToEndTest, EvolvesThePetTheServiceOffersAndReloads) {
    const char* window = GetParam();
    writeSettings(R"({"quality": 1})");
    ASSERT_TRUE(start({std::string("QZ_WINDOW=") + window, "QZ_OPEN_SEQ=pet-evolution,pact:pet-evolution:evolve,nada",
                       "QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    std::vector<unsigned char> bare, pixels;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(0, bare, w, h)) << log();
    for (int step = 1; step <= 2; ++step) {
        ASSERT_TRUE(shot(step, pixels, w1, h1)) << "step " << step << "\n" << log();
        ASSERT_EQ(w1, w);
        EXPECT_GT(changedInPanel(bare, pixels, w, h), static_cast<long>(w / 3) * (h / 3) / 3) << "step " << step;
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
    // Kept for a look when asked to.
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        std::filesystem::copy_file(cache / "shots" / "passo1.bmp",
                                   std::filesystem::path(keep) / (std::string("petevolution-") + window + ".bmp"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PetEvolutionEndToEndTest, ::testing::Values("800x600", "1280x720", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), 'x', '_');
                             return "w" + name;
                         });

}  // namespace
}  // namespace qz::test::petevolution_e2e
