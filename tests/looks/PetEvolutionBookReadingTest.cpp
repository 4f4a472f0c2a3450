// The pet evolution window's handbook as a player opens it: the window from
// its key, its handbook tab clicked, the service's series in. The series'
// counts ("1/3") and the monsters' names are its smallest texts; each reads
// at the floor of the window's size once the window's own scale is applied.
// The registered panels' reading shows the window's first tab only and so
// never sees them. Only the size is held here: the handbook's other
// findings of the reading (names cut by their clip) are printed, not failed.
#include <gtest/gtest.h>

#include <string>

#include "game/Game.h"
#include "looks/ReadingFixture.h"
#include "panels/SysPanel.h"
#include "panels/petgrowth/PetEvolution.h"
#include "support/ShellMouse.h"

namespace qz::test::legibility {
namespace {

class PetEvolutionBookReadingTest : public ReadingTest, public ::testing::WithParamInterface<Size> {
protected:
    Size size() const override { return GetParam(); }
};

TEST_P(PetEvolutionBookReadingTest, TheHandbooksCountsAndNamesReadAtTheFloor) {
    signIn();
    if (HasFatalFailure()) return;
    game->openSysPanel("pet-evolution");
    awaitDocument("petevolution.rml");
    const auto it = game->sysPanels.find("pet-evolution");
    ASSERT_NE(it, game->sysPanels.end());
    auto* evolution = dynamic_cast<PetEvolution*>(it->second.get());
    ASSERT_NE(evolution, nullptr);
    PetEvolution& panel = *evolution;
    ASSERT_TRUE(panel.open && panel.document);
    Rml::Element* tab = panel.document->QuerySelector("[data-act=\"tab\"][data-id=\"3\"]");
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(shellClickElement(ui, *game, tab));
    // The handbook's series come with its reply; a series' count reads "N/M".
    const auto countShown = [&] {
        const auto series = panel.book.find("series");
        return panel.tab == 3 && series != panel.book.end() && series->is_array() && !series->empty() &&
               panel.callsAwaiting.empty();
    };
    for (int i = 0; i < 3000 && !countShown(); ++i) advance(1);  // hang guard only
    ASSERT_TRUE(countShown()) << "the handbook never showed its series";
    settle(4);
    keepShot("pet evolution handbook");
    EXPECT_GT(record("pet evolution handbook", "petevolution.rml"), 10);
    ASSERT_TRUE(smallest.count("petevolution.rml"));
    for (const std::string& p : problems) std::printf("%s: %s\n", sizeName(size()).c_str(), p.c_str());
    std::printf("smallest text of the handbook at %s: %.1f px \"%s\"\n", sizeName(size()).c_str(),
                static_cast<double>(smallest["petevolution.rml"].px), smallest["petevolution.rml"].text.c_str());
    EXPECT_GE(smallest["petevolution.rml"].px + 0.05f, size().floorPx) << smallest["petevolution.rml"].text;
    for (const std::string& p : problems)
        if (p.find(" is drawn at ") != std::string::npos || p.find(" is cut at its side") != std::string::npos)
            ADD_FAILURE() << sizeName(size()) << ": " << p;
}

INSTANTIATE_TEST_SUITE_P(Windows, PetEvolutionBookReadingTest,
                         ::testing::Values(Size{800, 600, 9.0f}, Size{1280, 720, 11.0f}),
                         [](const ::testing::TestParamInfo<Size>& info) { return sizeName(info.param); });

}  // namespace
}  // namespace qz::test::legibility
