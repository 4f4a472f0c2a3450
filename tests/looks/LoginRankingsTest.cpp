// The start screen's rankings, as the service sends them: every row's name,
// class and value laid out and drawn at 800 x 600, 1280 x 720 and
// 1920 x 1080, with no text over another and none cut by its row or card
// (the longest class names of the list included).
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>
#include <vector>

#include "support/FakeService.h"
#include "support/ScreenText.h"
#include "support/TextFit.h"
#include "tests/game/GameFixture.h"
#include "support/WindowSizeName.h"

namespace qz::test {
namespace {

class LoginRankingsTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
    FakeService service;
};

TEST_P(LoginRankingsTest, EveryRowShowsItsNameClassAndValueWhole) {
    ASSERT_TRUE(service.running()) << service.error();
    makeGame(service.baseUrl());
    ASSERT_NE(game->loginDoc, nullptr);
    Rml::Element* column = game->loginDoc->GetElementById("pc-left");
    ASSERT_NE(column, nullptr);
    auto rows = [&] {
        std::vector<Rml::Element*> found;
        column->QuerySelectorAll(found, ".prow");
        return found.size();
    };
    // The service's lists: seven by level, four by wealth (three shown).
    for (int i = 0; i < 2000 && rows() < 9; ++i) {  // hang guard only
        frame(0.1);
        SDL_Delay(5);
    }
    ASSERT_GE(rows(), 9u);
    for (int i = 0; i < 3; ++i) frame(0.1);

    const std::vector<ReadText> texts = textsUnder(column);
    for (const char* cls : {"Médico da Felicidade", "Soldado Engenheiro", "Atirador Mágico"}) {
        bool shown = false;
        for (const ReadText& t : texts) shown = shown || t.text == cls;
        EXPECT_TRUE(shown) << cls;
    }
    EXPECT_EQ(textsThatMeetUnder(column), std::vector<std::string>{});
    EXPECT_EQ(textsCutUnder(column), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Windows, LoginRankingsTest,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

}  // namespace
}  // namespace qz::test
