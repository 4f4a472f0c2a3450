// The real program against the fake service's soul document: the script
// opens "VezaDud" from its tile, collects for free, raises the tree a
// level, activates the first divine image and buys a fragment; the service
// records each call, its messages are shown and every result brings the
// document again. The tree level tab shows the bonus card's picture (each
// picture is a colour of its own).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelText.h"
#include "support/IconColour.h"
#include "support/PanelEndToEnd.h"

namespace qz::test::prs_e2e {
namespace {

using json = nlohmann::json;

class PrsEndToEndTest : public PanelEndToEndTest<> {
protected:
    json callsOf(const std::string& method) { return callArgs("petgrowth-log", method); }
    // Pixels of the shot before `step` within 4 of the fake service's colour of the picture of `code`.
    long picturePixels(int step, const std::string& code) {
        std::vector<unsigned char> px;
        int w = 0, h = 0;
        if (!shot(step, px, w, h)) return -1;
        return pixelsNear(px, iconColour(iconImagePath(code)), 4);
    }
};

TEST_F(PrsEndToEndTest, CollectLevelImageAndExchangeSendTheirCallsAndReload) {
    service.setValue("iconArt", "true");
    // Every step acts on what the one before asked for, and the replies and
    // pictures keep wall time: a wait for the window's replies and pictures
    // follows each step, so that the fast clock cannot bring the next one
    // first. The picture before the n-th acting step (the collect is the
    // first) is therefore the one before step 2n + 1.
    std::string steps = "systems,";
    for (const char* step : {"sysact:sys:pet-soul", "pact:pet-soul:collect:freePRSCollect", "pact:pet-soul:tab:1",
                             "pact:pet-soul:upgrade", "pact:pet-soul:tab:2", "pact:pet-soul:show:activate:1:0",
                             "pact:pet-soul:tab:3", "pact:pet-soul:exchange:4"})
        steps += std::string(step) + ",wait:pet-soul,";
    ASSERT_TRUE(startPanel("1280x720", steps + "nada", {"QZ_SAY_LOG=1"})) << client.error();
    const auto shotBefore = [](int n) { return 2 * n + 1; };
    ASSERT_TRUE(readBareMap()) << log();
    for (int step : {1, 3, 5, 7}) {
        const long changed = changedSinceBareMap(shotBefore(step));
        ASSERT_GE(changed, 0) << "step " << step << "\n" << log();
        EXPECT_GT(changed, panelArea() / 3) << "step " << step;
    }
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("exchangePRSChip").empty(); }, 180))
        << serviceCalls("petgrowth-log").dump() << log();
    EXPECT_EQ(callsOf("freePRSCollect"), json::array({json::array({nullptr})}));
    EXPECT_EQ(callsOf("addSoulTreeLvl"), json::array({json::array({nullptr})}));
    EXPECT_EQ(callsOf("activePRSShow"), json::array({json::array({nullptr, 1})}));
    EXPECT_EQ(callsOf("exchangePRSChip"), json::array({json::array({nullptr, 4})}));
    for (const char* line : {"[say] Coleta grátis: +40 pedras da alma e 1 fragmento.",
                             "[say] Árvore da alma no nível 4!", "[say] Imagem ativada!", "[say] Fragmento trocado!"})
        EXPECT_TRUE(waitForLog(line)) << line << "\n" << log();
    // The opening and each of the four results.
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("initPRSPanel").size() >= 5; }, 180))
        << serviceCalls("petgrowth-log").dump();
    // The tree level tab's bonus card picture, absent from the collecting tab.
    const long card = picturePixels(shotBefore(3), "4130220000618");
    EXPECT_GT(card, 165 * 382 / 2) << card;
    EXPECT_EQ(picturePixels(shotBefore(1), "4130220000618"), 0);
    keepShots("prs-1280x720");
    const std::string text = log();
    EXPECT_NE(text.find("OPEN sysact:sys:pet-soul"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
}

}  // namespace
}  // namespace qz::test::prs_e2e
