// The tapping game in a game of its own: the rise curve, the record file,
// spawning, scoring taps and combos, the end of a round and its record, and
// the two views it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>

#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>
#include <string>

#include "panels/minigames/Whack.h"
#include "rml/Rml.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

TEST(WhackRules, RiseCurveOfAHole) {
    struct Row {
        const char* name;
        bool active;
        double spawnAt, stay, hitAt, now;
        float rise;
    };
    const Row rows[] = {
        {"empty", false, 0, 1, -1, 0.5, 0.0f},
        {"just popped", true, 10, 1, -1, 10.0, 0.0f},
        {"half of the pop", true, 10, 1, -1, 10.06, 0.875f},
        {"fully up", true, 10, 1, -1, 10.5, 1.0f},
        {"last moment up", true, 10, 1, -1, 11.119, 1.0f},
        {"half sunk", true, 10, 1, -1, 11.2, 0.125f},
        {"gone", true, 10, 1, -1, 11.4, 0.0f},
        {"hit, still up", true, 10, 1, 10.5, 10.6, 1.0f},
        {"hit, half down", true, 10, 1, 10.5, 10.5 + 0.32 * 0.675, 0.125f},
        {"hit, down", true, 10, 1, 10.5, 10.9, 0.0f},
    };
    for (const Row& r : rows) {
        WhackHole h;
        h.active = r.active;
        h.spawnAt = r.spawnAt;
        h.stay = r.stay;
        h.hitAt = r.hitAt;
        EXPECT_NEAR(h.riseAt(r.now), r.rise, 1e-3) << r.name;
    }
    EXPECT_FLOAT_EQ(easeOutCubic(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(easeOutCubic(2.0f), 1.0f);
}

TEST(WhackRules, RecordTextIsALeadingIntegerHeldToTheIntRange) {
    const std::pair<const char*, int> rows[] = {
        {"42", 42},          {"  -7x", -7},   {"+3\n", 3},  {"abc", 0}, {"", 0}, {"- 5", 0},
        {"99999999999999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"0012", 12},
    };
    for (const auto& [text, value] : rows) EXPECT_EQ(parseWhackRecord(text), value) << text;
}

// The rounds are played in undrawn steps of the game: the panel plays and
// writes its markup in the update, and no check reads pixels. The board is
// drawn by the whole frames after opening and after each round.
class WhackTest : public PanelFixture<Whack> {
protected:
    WhackTest() : PanelFixture("whack") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 30);
    }
    Whack& open() {
        EXPECT_TRUE(game->openSysPanel("whack"));
        Whack* p = panel();
        if (!p) throw std::runtime_error("no whack panel");
        view();
        return *p;
    }
    std::string inner(const char* id) {
        Rml::Element* e = panel()->document->GetElementById(id);
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    static int countOf(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    std::filesystem::path recordFile() const { return cache / "bate_bicho.txt"; }
    std::string readRecord() const {
        std::ifstream in(recordFile());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The index of the hole a spawn just filled (the one not in `before`).
    static int newHole(const Whack& p, const std::array<bool, 9>& before) {
        for (int i = 0; i < 9; ++i)
            if (p.holes[static_cast<std::size_t>(i)].active && !before[static_cast<std::size_t>(i)]) return i;
        return -1;
    }
    static std::array<bool, 9> activeHoles(const Whack& p) {
        std::array<bool, 9> out{};
        for (int i = 0; i < 9; ++i) out[static_cast<std::size_t>(i)] = p.holes[static_cast<std::size_t>(i)].active;
        return out;
    }
};

TEST_F(WhackTest, TheTitleCoverAndAnEmptyBoard) {
    std::ofstream(recordFile()) << "  17 pontos";
    Whack& p = open();
    stepUndrawn();
    EXPECT_EQ(p.record, 17);
    const std::string board = inner("board");
    EXPECT_EQ(countOf(board, "class=\"grass\""), 26);
    EXPECT_EQ(countOf(board, "class=\"mound\""), 9);
    EXPECT_EQ(countOf(board, "class=\"hole\""), 9);
    EXPECT_EQ(countOf(board, "class=\"lip\""), 9);
    EXPECT_EQ(countOf(board, "class=\"ham-h\""), 1);
    EXPECT_EQ(countOf(board, "class=\"clip\""), 0);
    EXPECT_NE(board.find(">Bate-Bicho</div>"), std::string::npos);
    EXPECT_NE(board.find("data-act=\"play\""), std::string::npos);
    EXPECT_NE(board.find(">Começar</button>"), std::string::npos);
    // The cover comes after the hammer, on top of it.
    EXPECT_LT(board.find("ham-h"), board.find("class=\"cover\""));
    const std::string hud = inner("hud");
    EXPECT_NE(hud.find(">17</div>"), std::string::npos) << hud;
    EXPECT_NE(hud.find(">30 s</div>"), std::string::npos);
    EXPECT_NE(hud.find("Passar Tempo · Bate-Bicho"), std::string::npos);
    // Outside a round a tap only swings the hammer.
    p.pointer(0, 16 + 60, 76 + 56);
    EXPECT_EQ(p.hammerX, 60.0f);
    EXPECT_EQ(p.combo, 0);
    EXPECT_TRUE(p.fx.empty());
    // Points outside the board are ignored.
    p.pointer(1, 5, 5);
    EXPECT_EQ(p.hammerX, 60.0f);
}

// Hits on whatever pops up: ordinary critters count 1, gold 3, both times
// the multiplier of the run; the pirate costs 2 and breaks the run.
TEST_F(WhackTest, TapsScoreByKindAndTheRunMultiplies) {
    Whack& p = open();
    p.action("play", "");
    int expected = 0, run = 0, hits = 0;
    bool sawFifth = false;
    for (int n = 0; n < 60 && !(sawFifth && hits >= 6); ++n) {
        if (activeHoles(p) == std::array<bool, 9>{true, true, true, true, true, true, true, true, true}) break;
        const auto before = activeHoles(p);
        p.spawnCritter();
        const int i = newHole(p, before);
        ASSERT_GE(i, 0);
        stepUndrawn(0.05);  // out far enough to be struck
        const WhackHole h = p.holes[static_cast<std::size_t>(i)];
        ASSERT_TRUE(h.active);
        const std::size_t fxBefore = p.fx.size();
        p.tap(Whack::holeX(i), Whack::holeY(i));
        ASSERT_GE(p.holes[static_cast<std::size_t>(i)].hitAt, 0.0);
        if (h.kind == 4) {
            expected = std::max(0, expected - 2);
            run = 0;
            EXPECT_EQ(p.fx[fxBefore].text, "-2");
        } else {
            ++hits;
            ++run;
            const int m = run / 5 + 1;
            const int points = m * (h.kind == 3 ? 3 : 1);
            expected += points;
            const std::string text = "+" + std::to_string(points) + (m > 1 ? " x" + std::to_string(m) : "");
            EXPECT_EQ(p.fx[fxBefore].text, text) << "run " << run;
            if (run == 5) sawFifth = true;
        }
        EXPECT_EQ(p.score, expected);
        EXPECT_EQ(p.combo, run);
        EXPECT_EQ(p.hits, hits);
        stepUndrawn(0.01);
        if (run == 5) {
            const std::string hud = inner("hud");
            EXPECT_NE(hud.find("x2  (5)</div>"), std::string::npos) << hud;
            EXPECT_NE(hud.find("color:#ff9a3c;"), std::string::npos);
        }
    }
    EXPECT_TRUE(sawFifth) << "no run of five";
    // A tap beside every critter is a miss: the run ends, dust shows. It
    // falls between the first two columns of holes, which no critter's
    // reach covers (above the middle hole it would strike one up there).
    p.tap(112, 1);
    EXPECT_EQ(p.combo, 0);
    ASSERT_FALSE(p.fx.empty());
    EXPECT_EQ(p.fx.back().kind, WhackFx::Dust);
}

TEST_F(WhackTest, ARoundEndsAtThirtySecondsAndABetterScoreIsKept) {
    Whack& p = open();
    p.action("play", "");
    bool scored = false;
    for (int step = 0; step < 200 && p.phase == Whack::Playing; ++step) {
        // Strike every hittable critter that is not the pirate.
        for (int i = 0; i < 9 && !scored; ++i) {
            const WhackHole& h = p.holes[static_cast<std::size_t>(i)];
            if (h.active && h.kind != 4 && h.hitAt < 0 && h.riseAt(game->gameTime) >= 0.35f) {
                p.tap(Whack::holeX(i), Whack::holeY(i));
                scored = p.score > 0;
            }
        }
        stepUndrawn(0.2);
        // Only live effects stay in the list.
        for (const WhackFx& e : p.fx) EXPECT_LT(game->gameTime - 0.2 - e.at, whackFxLifetime(e.kind));
    }
    ASSERT_EQ(p.phase, Whack::Ended);
    EXPECT_GE(game->gameTime - p.startAt, 30.0);
    EXPECT_LT(game->gameTime - p.startAt, 30.5);
    ASSERT_TRUE(scored);
    EXPECT_EQ(p.record, p.score);
    EXPECT_EQ(readRecord(), std::to_string(p.score));
    stepUndrawn();
    const std::string board = inner("board");
    EXPECT_NE(board.find(std::to_string(p.score) + " pontos</div>"), std::string::npos) << board;
    EXPECT_NE(board.find(" · NOVO RECORDE!</div>"), std::string::npos);
    EXPECT_NE(board.find(">Jogar de novo</button>"), std::string::npos);
    EXPECT_NE(inner("hud").find(">30 s</div>"), std::string::npos);
    // After the round taps only swing the hammer.
    const int score = p.score;
    p.tap(60, 56);
    EXPECT_EQ(p.score, score);
    // A round of no points keeps the file as it was and shows the record.
    p.action("play", "");
    for (int step = 0; step < 200 && p.phase == Whack::Playing; ++step) stepUndrawn(0.2);
    EXPECT_EQ(readRecord(), std::to_string(score));
    stepUndrawn();
    EXPECT_NE(inner("board").find(" · recorde " + std::to_string(score) + "</div>"), std::string::npos);
    // Opening again shows the title cover; the record is not read again.
    std::ofstream(recordFile()) << "999";
    open();
    EXPECT_EQ(p.phase, Whack::Idle);
    EXPECT_EQ(p.record, score);
    p.action("close", "");
    EXPECT_FALSE(p.open);
}

// The interface keeps a press on the board from the game's pointer chain
// (the map beneath must not see it); the press still reaches the game as a
// strike where it landed.
TEST_F(WhackTest, APressOnTheBoardThroughTheInterfaceStrikesThere) {
    Rml::Context* context = ui.context();
    const float r = ui.dpRatio();
    // The hole's centre in window pixels, once the map's loading screen is
    // gone and the panel is the document under it.
    auto holePoint = [&](Whack& w) {
        Rml::Element* board = w.document->GetElementById("board");
        const Rml::Vector2f at = board ? board->GetAbsoluteOffset() : Rml::Vector2f{};
        return Rml::Vector2f{at.x + 60 * r, at.y + 56 * r};
    };
    auto waitForPanelOnTop = [&](Whack& w) {
        for (int i = 0; i < 600; ++i) {  // hang guard only
            stepUndrawn(0.1);
            Rml::Element* e = context->GetElementAtPoint(holePoint(w));
            if (e && e->GetOwnerDocument() == w.document) return true;
            SDL_Delay(5);
        }
        return false;
    };
    Whack& p = open();
    ASSERT_TRUE(waitForPanelOnTop(p));
    p.action("play", "");
    stepUndrawn(0.05);
    const Rml::Vector2f point = holePoint(p);
    context->ProcessMouseMove(static_cast<int>(point.x), static_cast<int>(point.y), 0);
    EXPECT_NEAR(p.hammerX, 60.0f, 1.5f);
    EXPECT_NEAR(p.hammerY, 56.0f, 1.5f);
    const double before = game->gameTime;
    EXPECT_FALSE(context->ProcessMouseButtonDown(0, 0)) << "the press is the interface's";
    EXPECT_EQ(p.hammerAt, before);
    context->ProcessMouseButtonUp(0, 0);
    // Leaving the world and coming back makes the panel and its document
    // again: the new document routes its presses too, once.
    game->clearWorld();
    enterMap(101, "Ana", 30);
    Whack& again = open();
    ASSERT_TRUE(waitForPanelOnTop(again));
    again.action("play", "");
    const Rml::Vector2f point2 = holePoint(again);
    context->ProcessMouseMove(static_cast<int>(point2.x), static_cast<int>(point2.y), 0);
    const std::size_t fxBefore = again.fx.size();
    context->ProcessMouseButtonDown(0, 0);
    context->ProcessMouseButtonUp(0, 0);
    EXPECT_EQ(again.hammerAt, game->gameTime);
    EXPECT_EQ(again.fx.size(), fxBefore + 1) << "one press, one miss";
}

// Spawns follow the panel's generator: a copy of it predicts the hole, the
// kind (gold under 0.12, the pirate under 0.26, then the three ordinary
// kinds) and the stay of every critter.
TEST_F(WhackTest, SpawnsDrawTheHoleKindAndStayFromTheGenerator) {
    Whack& p = open();
    std::array<int, 5> kinds{};
    for (int round = 0; round < 25; ++round) {
        p.action("play", "");
        for (int n = 0; n < 9; ++n) {
            std::mt19937 predict = p.rng;
            std::vector<int> free;
            for (int i = 0; i < 9; ++i)
                if (!p.holes[static_cast<std::size_t>(i)].active) free.push_back(i);
            const int hole = free[static_cast<std::size_t>(
                std::uniform_int_distribution<int>(0, static_cast<int>(free.size()) - 1)(predict))];
            const float u = static_cast<float>(static_cast<double>(predict() >> 8) * 5.9604644775390625e-8);
            const float v = static_cast<float>(static_cast<double>(predict() >> 8) * 5.9604644775390625e-8);
            const int kind = u < 0.12f ? 3 : u < 0.26f ? 4 : u < 0.5f ? 0 : u < 0.75f ? 1 : 2;
            p.spawnCritter();
            const WhackHole& h = p.holes[static_cast<std::size_t>(hole)];
            ASSERT_TRUE(h.active) << "hole " << hole;
            EXPECT_EQ(h.kind, kind);
            EXPECT_NEAR(h.stay, (kind == 3 ? 0.75 : 1.15) + (v * 0.2 - 0.1), 1e-6);
            EXPECT_EQ(h.hitAt, -1.0);
            EXPECT_TRUE(p.rng == predict);
            ++kinds[static_cast<std::size_t>(kind)];
        }
    }
    for (int k = 0; k < 5; ++k) EXPECT_GT(kinds[static_cast<std::size_t>(k)], 0) << "kind " << k;
}

TEST_F(WhackTest, ANineCritterBoardTakesNoSpawnAndAHugeRecordFileIsCapped) {
    {
        std::ofstream out(recordFile());
        for (int i = 0; i < 100000; ++i) out << "9";
    }
    Whack& p = open();
    EXPECT_EQ(p.record, INT_MAX);
    p.action("play", "");
    for (int i = 0; i < 9; ++i) p.spawnCritter();
    for (const WhackHole& h : p.holes) EXPECT_TRUE(h.active);
    const std::mt19937 before = p.rng;
    p.spawnCritter();
    EXPECT_TRUE(p.rng == before) << "a spawn on a full board draws nothing";
}

}  // namespace
}  // namespace qz::test
