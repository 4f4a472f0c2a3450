// The start screen of the local demo: with the demo's art folder given (here
// a stand-in holding only what makes it usable, never the real art), the
// fake service answers the news routes with the demo's events and updates,
// and the login screen's news cards show each of them, laid out and drawn
// at 800 x 600, 1280 x 720 and 1920 x 1080, with no text over another and
// none cut by its card or row.
#include <gtest/gtest.h>
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/HttpClient.h"
#include "support/FakeService.h"
#include "support/ScopedEnv.h"
#include "support/ScreenText.h"
#include "support/TextFit.h"
#include "tests/game/GameFixture.h"
#include "support/WindowSizeName.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// A folder the demo's converter takes for the art: the hero's animation file.
std::filesystem::path standInArt(const std::filesystem::path& under) {
    const std::filesystem::path root = under / "stand-in-art";
    std::filesystem::create_directories(root / "animations");
    std::ofstream(root / "animations" / "hero.txt") << "image=images/avatar/hero.png\n[stance]\nframes=1\n";
    return root;
}

class DemoNewsTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    void SetUp() override {
        GameTest::SetUp();
        const std::string art = standInArt(cache).string();
        ScopedEnv demo("QZ_DEMO_ART", art.c_str());
        service = std::make_unique<FakeService>();
        ASSERT_TRUE(service->running()) << service->error();
    }

    void TearDown() override {
        game.reset();
        service.reset();
        GameTest::TearDown();
    }

    std::unique_ptr<FakeService> service;
};

TEST_P(DemoNewsTest, NewsCardsShowTheDemosNewsEachTextInItsPlace) {
    HttpClient http(service->baseUrl());
    const json events = json::parse(http.get("/api/events", 10000).body, nullptr, false);
    const json updates = json::parse(http.get("/api/updates", 10000).body, nullptr, false);
    ASSERT_TRUE(events.is_object() && events["events"].is_array()) << events.dump();
    ASSERT_TRUE(updates.is_object() && updates["updates"].is_array()) << updates.dump();
    EXPECT_GE(events["events"].size(), 2u);
    EXPECT_GE(updates["updates"].size(), 2u);

    makeGame(service->baseUrl());
    ASSERT_NE(game->loginDoc, nullptr);
    Rml::Element* column = game->loginDoc->GetElementById("pc-right");
    ASSERT_NE(column, nullptr);
    auto rows = [&](const char* selector) {
        std::vector<Rml::Element*> found;
        column->QuerySelectorAll(found, selector);
        return found.size();
    };
    for (int i = 0; i < 2000 && (rows(".ev") < 2 || rows(".up") < 2); ++i) {  // hang guard only
        frame(0.1);
        SDL_Delay(5);
    }
    ASSERT_EQ(rows(".ev"), 2u);
    ASSERT_EQ(rows(".up"), std::min<std::size_t>(updates["updates"].size(), 5));
    for (int i = 0; i < 3; ++i) frame(0.1);

    const std::vector<ReadText> texts = textsUnder(column);
    for (const json& e : events["events"]) {
        bool shown = false;
        for (const ReadText& t : texts) shown = shown || t.text == e.value("name", "");
        EXPECT_TRUE(shown) << e.dump();
    }
    EXPECT_EQ(textsThatMeetUnder(column), std::vector<std::string>{});
    EXPECT_EQ(textsCutUnder(column), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Windows, DemoNewsTest,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

}  // namespace
}  // namespace qz::test
