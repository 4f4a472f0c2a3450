// The map loading screen: the stage weights, the easing, the art deck and the
// version label as tables, and the screen itself drawn through the real
// renderer while a map's background is held back by the fake service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "app/ui/Ui.h"
#include "game/GameServices.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ScreenText.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"
#include "world/env/LoadingScreen.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST(LoadingStages, TargetWeighsTheStages) {
    struct Case {
        bool scene, paths, npcs;
        std::uint64_t done, pending;
        float target;
    };
    const Case cases[] = {
        {false, false, false, 0, 3, 8},     // nothing arrived yet
        {false, true, false, 0, 3, 18},     // the paths before the background
        {false, true, true, 9, 0, 28},      // finished assets count only with the background
        {true, true, false, 0, 5, 48},      // background and paths, requests pending, none finished
        {true, true, false, 0, 0, 89},      // nothing pending or finished: the share counts as whole
        {true, true, true, 5, 5, 78.5f},
        {true, true, true, 7, 0, 99},       // held below 100 until done
    };
    for (const Case& c : cases)
        EXPECT_NEAR(loadingTarget(c.scene, c.paths, c.npcs, c.done, c.pending), c.target, 1e-4)
            << c.scene << c.paths << c.npcs << " " << c.done << "/" << c.pending;
}

TEST(LoadingStages, ShownPercentEasesAndNeverGoesBack) {
    struct Case {
        float shown, target;
        bool done;
        double dt;
        float expected;
    };
    const Case cases[] = {
        {0, 48, false, 0.1, 24},        // half the way at 5 per second over 0.1 s
        {40, 20, false, 0.1, 40},       // more requests lowered the target: the bar stays
        {98.9f, 120, false, 0.1, 98.95f},  // capped at 99 while loading
        {60, 80, true, 0.1, 100},       // done: 24 per second, at most all the way
        {99.4f, 99, true, 0.01, 100},   // done and above 99.5 after the step
        {10, 30, false, 0, 10},         // no time, no change
    };
    for (const Case& c : cases)
        EXPECT_NEAR(easeLoadingPercent(c.shown, c.target, c.done, c.dt), c.expected, 1e-3)
            << c.shown << " -> " << c.target << (c.done ? " done" : "");
}

TEST(LoadingStages, StageTextFollowsTheFirstMissingStage) {
    EXPECT_EQ(loadingStepText(false, true, true, false, "Floresta", 0, 0), "Carregando cenario de Floresta...");
    EXPECT_EQ(loadingStepText(true, false, false, false, "Floresta", 0, 0), "Preparando caminhos do mapa...");
    EXPECT_EQ(loadingStepText(true, true, false, false, "Floresta", 0, 0), "Carregando NPCs...");
    EXPECT_EQ(loadingStepText(true, true, true, false, "Floresta", 3, 4),
              "Carregando personagens e animacoes (3/7)...");
    EXPECT_EQ(loadingStepText(true, true, true, true, "Floresta", 3, 4), "Pronto!");
}

TEST(LoadingStages, VersionLabel) {
    EXPECT_EQ(versionLabelFor(202612091640), "Versão 202612091640");
    EXPECT_EQ(versionLabelFor(0), "Versão dev");
    EXPECT_EQ(versionLabelFor(-7), "Versão dev");
    EXPECT_EQ(versionLabel().rfind("Versão ", 0), 0u);
}

TEST(LoadingArtDeck, EveryArtOnceBeforeAnyRepeatsAndNeverTwiceInARow) {
    std::mt19937 rng(7);
    std::vector<int> deck;
    const std::vector<bool> none(kLoadingArtCount, false);  // no file present: every art eligible
    int previous = -1;
    for (int round = 0; round < 5; ++round) {
        std::set<int> seen;
        for (int i = 0; i < kLoadingArtCount; ++i) {
            const int art = drawLoadingArt(deck, rng, none, previous, 0);
            ASSERT_GE(art, 0);
            ASSERT_LT(art, kLoadingArtCount);
            EXPECT_NE(art, previous) << "round " << round;
            EXPECT_TRUE(seen.insert(art).second) << "art " << art << " twice in one pass";
            previous = art;
        }
    }
}

TEST(LoadingArtDeck, OnlyPresentArtsAndTheForcedHook) {
    std::vector<bool> present(kLoadingArtCount, false);
    present[3] = present[7] = true;
    struct Case {
        int forced;
        bool usesDeck;
    };
    const Case cases[] = {{0, true}, {17, true}, {-2, true}, {5, false}, {16, false}};
    for (const Case& c : cases) {
        std::mt19937 rng(1);
        std::vector<int> deck;
        int previous = 3;
        for (int i = 0; i < 12; ++i) {
            const std::size_t before = deck.empty() ? 2 : deck.size();
            const int art = drawLoadingArt(deck, rng, present, previous, c.forced);
            EXPECT_EQ(deck.size(), before - 1) << "the drawn entry is consumed (forced " << c.forced << ")";
            if (c.usesDeck) {
                EXPECT_TRUE(art == 3 || art == 7) << art;
                EXPECT_NE(art, previous) << "two arts alternate";
            } else {
                EXPECT_EQ(art, c.forced - 1);
            }
            previous = art;
        }
    }
}

TEST(LoadingArtDeck, ArtTableRows) {
    EXPECT_STREQ(loadingArt(0).name, "natal-1");
    EXPECT_TRUE(loadingArt(0).gem);
    EXPECT_TRUE(loadingArt(2).framed);
    EXPECT_STREQ(loadingArt(4).name, "promo-1");
    EXPECT_TRUE(loadingArt(5).centred);
    EXPECT_STREQ(loadingArt(15).name, "natal-11");
    EXPECT_STREQ(loadingArt(99).name, "natal-11");  // clamped
    EXPECT_STREQ(loadingArt(-3).name, "natal-1");
}

// ---- the screen itself ----

class LoadingScreenPixelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        // The map background waits behind a closed gate until the test opens it.
        service.control(R"({"op": "content-gate", "name": "fundo", "open": false})");
        service.control(R"({"op": "content-png", "path": "/mapas/lento.jpg", "width": 8, "height": 8,
                            "rgba": [40, 140, 70, 255], "gate": "fundo"})");
    }
    void TearDown() override {
        service.control(R"({"op": "content-gate", "name": "fundo", "open": true})");
        GameTest::TearDown();
    }

    void enterSlowMap() {
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"state", {{"posX", 1000}, {"posY", 750}}},
                                              {"scene", {{"mapId", 1001},
                                                         {"name", "Orvel Centro"},
                                                         {"width", 2000},
                                                         {"height", 1500},
                                                         {"background", {{"url", "/mapas/lento.jpg"}}}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
    }

    const LoadingState& loading() { return game->world->panels.loading; }
    double elapsed() { return game->gameTime - loading().startTime; }

    std::string innerOf(const char* id) {
        Rml::Element* e = loading().document ? loading().document->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }

    // The share of the bar's middle row drawn in the fill's colour (lighter
    // tints of it count: the stripes, the shine), in the last frame. The ink
    // of the light texts drawn over the bar (the percentage and the stage),
    // whose width changes with what they say, is neither.
    double filledShare() {
        const LoadingArt& art = loadingArt(loading().artIndex);
        const float ratio = ui.dpRatio();
        const float W = kWidth / ratio, H = kHeight / ratio;
        const float s = std::max(H / kLoadingArtHeight, W / kLoadingArtWidth);
        const float artLeft = (W - kLoadingArtWidth * s) / 2, artTop = (H - kLoadingArtHeight * s) / 2;
        const float left = (art.x0 * s + artLeft + s) * ratio, right = left + ((art.x1 - art.x0) * s - 2 * s) * ratio;
        const float top = (art.y0 * s + artTop + s) * ratio, bottom = top + ((art.y1 - art.y0) * s - 2 * s) * ratio;
        const int row = static_cast<int>((top + bottom) / 2);
        unsigned fr = 0, fg = 0, fb = 0;
        std::sscanf(art.fill, "#%02x%02x%02x", &fr, &fg, &fb);
        const double fm = std::min({fr, fg, fb});
        const double fc[3] = {fr - fm, fg - fm, fb - fm};
        const double fn = std::sqrt(fc[0] * fc[0] + fc[1] * fc[1] + fc[2] * fc[2]);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        EXPECT_EQ(w, kWidth);
        if (px.empty() || row < 0 || row >= h) return -1;
        std::vector<ScreenBox> texts;
        for (const ReadText& t : readableTexts(loading().document))
            if (t.box.top <= row && row < t.box.bottom) texts.push_back(t.box);
        int filled = 0, total = 0;
        for (int x = static_cast<int>(std::ceil(left)) + 1; x < static_cast<int>(right) - 1; ++x) {
            const std::uint8_t* p = &px[(static_cast<std::size_t>(row) * w + x) * 4];
            const double m = std::min({p[0], p[1], p[2]});
            const bool inText =
                std::any_of(texts.begin(), texts.end(), [&](const ScreenBox& b) { return b.left <= x && x < b.right; });
            if (inText && m > 90) continue;  // a glyph's light ink
            const double c[3] = {p[0] - m, p[1] - m, p[2] - m};
            const double n = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            const double cosine = n > 0 ? (c[0] * fc[0] + c[1] * fc[1] + c[2] * fc[2]) / (n * fn) : 0;
            ++total;
            if (cosine > 0.95 && n > 0.4 * fn) ++filled;
        }
        return total > 0 ? static_cast<double>(filled) / total : -1;
    }

    FakeService service;
    LogCapture log;
};

TEST_F(LoadingScreenPixelTest, BarShowsTheStagesAndTheLoadEndsAfterFifteenSeconds) {
    enterSlowMap();
    ASSERT_TRUE(loading().active);
    ASSERT_NE(loading().document, nullptr);
    // No walk mask is asked for, so the paths are ready; the background is not.
    for (int i = 0; i < 40; ++i) frame(0.1);
    EXPECT_TRUE(ui.isDocumentVisible(loading().document));
    EXPECT_FALSE(loading().sceneLoaded);
    EXPECT_TRUE(loading().pathsReady);
    EXPECT_NEAR(loading().shownPercent, 18.0f, 0.5f);
    EXPECT_EQ(innerOf("ld-step"), "Carregando cenario de Orvel Centro...");
    EXPECT_NE(innerOf("ld-pct").find("18%"), std::string::npos) << innerOf("ld-pct");
    EXPECT_EQ(innerOf("ld-ver").rfind("Versão ", 0), 0u) << innerOf("ld-ver");
    const double early = filledShare();
    EXPECT_GT(early, 0.08);
    EXPECT_LT(early, 0.28);

    // Nothing more arrives: the load is given up at 15 s, with the log line.
    while (elapsed() < 14.9) frame(0.1);
    EXPECT_LT(loading().doneTime, 0.0);
    EXPECT_FALSE(log.contains("CARREGAMENTO mapa 1001"));
    while (loading().doneTime < 0.0 && elapsed() < 16.0) frame(0.1);
    EXPECT_GE(loading().doneTime, 0.0);
    EXPECT_TRUE(log.contains("CARREGAMENTO mapa 1001: 15.")) << log.all();
    EXPECT_TRUE(log.contains("(estourou 15 s)"));
    EXPECT_FLOAT_EQ(loading().shownPercent, 100.0f);
    EXPECT_GT(filledShare(), 0.6);
    // Still the first missing stage in words: the background never came.
    EXPECT_EQ(innerOf("ld-step"), "Carregando cenario de Orvel Centro...");

    // A short hold and fade, then the map shows.
    for (int i = 0; i < 4; ++i) frame(0.1);
    EXPECT_FALSE(loading().active);
    EXPECT_FALSE(ui.isDocumentVisible(loading().document));
}

TEST_F(LoadingScreenPixelTest, ArrivingBackgroundMovesTheBarOnAndEndsTheLoad) {
    enterSlowMap();
    for (int i = 0; i < 20; ++i) frame(0.1);
    const float before = loading().shownPercent;
    EXPECT_LE(before, 18.01f);
    service.control(R"({"op": "content-gate", "name": "fundo", "open": true})");
    for (int i = 0; i < 600 && !game->world->backgroundArrived; ++i) {
        frame(1.0 / 60.0);
        SDL_Delay(5);
    }
    ASSERT_TRUE(game->world->backgroundArrived);
    // Background (30) and its finished share now count; the bar eases on.
    for (int i = 0; i < 3; ++i) frame(0.1);
    EXPECT_GT(loading().shownPercent, before + 10);
    EXPECT_GT(filledShare(), static_cast<double>(before) / 100.0 + 0.05);
    // The NPC stage passes 0.8 s after the paths without any NPC list; then
    // the characters' stage, and the load ends well before 15 s.
    for (int i = 0; i < 60 && loading().active; ++i) frame(0.1);
    EXPECT_FALSE(loading().active);
    EXPECT_TRUE(log.contains("CARREGAMENTO mapa 1001"));
    EXPECT_FALSE(log.contains("(estourou 15 s)"));
}

}  // namespace
}  // namespace qz::test
