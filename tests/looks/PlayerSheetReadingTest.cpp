// Another player's sheet as the ranking's "Inspecionar" opens it: the
// service's profile of a player who wears both fashion sets, so that the
// sheet shows every text it can hold (the identity lines, "Conquistas" and
// the two set bonuses), read at the size each is drawn after the window's
// own scale. Each reads at the floor of the window's size, stays inside its
// box and over no other text or cell. The registered panels' reading opens
// this window with no player and so never sees these texts.
#include <gtest/gtest.h>

#include <string>

#include "game/Game.h"
#include "looks/ReadingFixture.h"
#include "panels/records/PlayerInfo.h"
#include "panels/records/PlayerInfoPanel.h"

namespace qz::test::legibility {
namespace {

class PlayerSheetReadingTest : public ReadingTest, public ::testing::WithParamInterface<Size> {
protected:
    Size size() const override { return GetParam(); }
};

TEST_P(PlayerSheetReadingTest, EveryTextOfAnotherPlayersSheetReadsAtTheFloor) {
    signIn();
    if (HasFatalFailure()) return;
    // Player 555 of the service wears the collection set (made active) and
    // a star set: both bonus boxes are shown on the first tab.
    openPlayerInfo(*game, 555, "Outro", 0);
    const auto it = game->sysPanels.find("pinfo");
    ASSERT_NE(it, game->sysPanels.end());
    auto* sheet = dynamic_cast<PInfo*>(it->second.get());
    ASSERT_NE(sheet, nullptr);
    for (int i = 0; i < 2000 && sheet->open && !sheet->data.contains("equipment"); ++i) advance(1);  // hang guard only
    ASSERT_TRUE(sheet->open && sheet->data.contains("equipment")) << "the profile never came";
    awaitDocument("pinfo.rml");
    keepShot("player sheet");
    const std::string m = sheet->markup();
    ASSERT_NE(m.find("Traje de Coleção de Moda"), std::string::npos) << m;
    ASSERT_NE(m.find("Traje de Estrelas Reluzentes"), std::string::npos) << m;
    EXPECT_GT(record("player sheet", "pinfo.rml"), 20);
    ASSERT_TRUE(smallest.count("pinfo.rml"));
    std::printf("smallest text of the sheet at %s: %.1f px \"%s\"\n", sizeName(size()).c_str(),
                static_cast<double>(smallest["pinfo.rml"].px), smallest["pinfo.rml"].text.c_str());
    for (const std::string& p : problems) ADD_FAILURE() << sizeName(size()) << ": " << p;
}

INSTANTIATE_TEST_SUITE_P(Windows, PlayerSheetReadingTest,
                         ::testing::Values(Size{800, 600, 9.0f}, Size{1280, 720, 11.0f}),
                         [](const ::testing::TestParamInfo<Size>& info) { return sizeName(info.param); });

}  // namespace
}  // namespace qz::test::legibility
