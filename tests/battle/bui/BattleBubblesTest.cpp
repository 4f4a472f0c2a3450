// Speech bubbles over the battle's fighters, through the real battle view: a
// local-channel line from a fighting player shows over its place at the
// battle zoom, in the speaker's balloon theme, and goes when the line lapses;
// dead fighters, fighters that are not players and other channels show none.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "tests/battle/bcore/BattleFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// One bubble the battle document shows: the place its wrapper was given in
// dp, the wrapper's laid-out box in window pixels, the bubble's classes and
// the text of its text box.
struct ShownBubble {
    float left = 0.0f, top = 0.0f;
    float boxLeft = 0.0f, boxTop = 0.0f, boxRight = 0.0f, boxBottom = 0.0f;
    std::string classes, text;
    Rml::Element* wrapper = nullptr;
};

class BattleBubbles : public BattleTest {
protected:
    SDL_Point windowSize() const override { return {800, 600}; }
    // Whether the case reads the window's pixels: the map's loading screen
    // must have gone first.
    virtual bool drawsWindow() const { return false; }

    void SetUp() override {
        BattleTest::SetUp();
        if (game->loginDoc) ui.hideDocument(game->loginDoc);
        event("qz:entered", json{{"characterId", 101},
                                 {"character", {{"name", "Heroi"}, {"lv", 12}, {"classId", 1}, {"dialogBalloonTheme", "Metal"}}},
                                 {"state", {{"posX", 500}, {"posY", 400}}},
                                 {"scene", {{"mapId", 1001}, {"name", "Orvel"}, {"width", 800}, {"height", 600}}}});
        // Two players the map knows, with their balloon styles.
        event("qz:presence", json::array({{{"id", 202}, {"name", "Bia"}, {"dialogBalloonTheme", "ROSE"}},
                                          {{"id", 303}, {"name", "Caio"}, {"dialogBalloonTheme", "blood"}}}));
        if (drawsWindow()) ASSERT_TRUE(passLoadingScreen());
        startBattle(fighters());
        cmdReady(1);
        passIntro();
        ASSERT_NE(b().battleDoc, nullptr);
    }

    // The player (10), Bia fighting under another fighter id (11), a dead
    // Caio (12), a player the map does not know (13), the player's pet (15)
    // and a monster (0).
    static json fighters() {
        return {{"0", {{"type", 1}, {"id", 5}, {"name", "Lobo"}, {"hp", 60}, {"hpMax", 60}}},
                {"10", {{"type", 2}, {"id", 101}, {"cid", 101}, {"name", "Heroi"}, {"hp", 500}, {"hpMax", 500}}},
                {"11", {{"type", 2}, {"id", 9202}, {"cid", 202}, {"name", "Bia"}, {"hp", 400}, {"hpMax", 400}}},
                {"12", {{"type", 2}, {"id", 303}, {"cid", 303}, {"name", "Caio"}, {"hp", 0}, {"hpMax", 400}, {"isDead", 1}}},
                {"13", {{"type", 2}, {"id", 404}, {"cid", 404}, {"name", "Davi"}, {"hp", 300}, {"hpMax", 300}}},
                {"15", {{"type", 39}, {"id", 7001}, {"name", "Lobinho"}, {"hp", 100}, {"hpMax", 100}}}};
    }

    void say(std::int64_t speaker, const std::string& text, int channel = 0) {
        event("onSay", json::array({{{"msg", text}, {"name", "Alguem"}, {"channelId", channel}, {"id", speaker}}}));
    }

    // The number of a length written in dp; NaN for anything else.
    static float dpValue(const std::string& text) {
        if (text.size() < 3 || text.compare(text.size() - 2, 2, "dp") != 0) return std::nanf("");
        return std::stof(text.substr(0, text.size() - 2));
    }

    // One battle frame, then what the bubbles layer holds, laid out.
    std::vector<ShownBubble> shown() {
        battleFrame();
        ui.update();
        std::vector<ShownBubble> out;
        Rml::Element* layer = b().battleDoc->GetElementById("bubbles");
        EXPECT_NE(layer, nullptr);
        if (!layer) return out;
        for (int i = 0; i < layer->GetNumChildren(); ++i) {
            Rml::Element* wrapper = layer->GetChild(i);
            ShownBubble s;
            s.wrapper = wrapper;
            s.left = dpValue(wrapper->GetLocalProperty("left"));
            s.top = dpValue(wrapper->GetLocalProperty("top"));
            s.boxLeft = wrapper->GetAbsoluteLeft();
            s.boxTop = wrapper->GetAbsoluteTop();
            s.boxRight = s.boxLeft + wrapper->GetOffsetWidth();
            s.boxBottom = s.boxTop + wrapper->GetOffsetHeight();
            EXPECT_EQ(wrapper->GetClassNames(), "bbw");
            if (Rml::Element* bubble = wrapper->QuerySelector(".sb")) s.classes = bubble->GetClassNames();
            if (Rml::Element* box = wrapper->QuerySelector(".sbx")) s.text = box->GetInnerRML();
            out.push_back(s);
        }
        return out;
    }

    // Where the bubble of the fighter at that position belongs: centred on
    // it, lifted by the zoom.
    void expectedPlace(int position, float& left, float& top) {
        float x = 0.0f, y = 0.0f;
        game->battleActorPos(b().combatants.at(position), x, y);
        const float zoom = static_cast<float>(game->battleZoom);
        left = std::trunc(x - 150.0f);
        top = std::trunc(y - (zoom / 100.0f - 1.0f) * 104.0f - 104.0f);
    }
};

TEST_F(BattleBubbles, AFightingPlayersLineShowsAtItsPlaceAndZoomUntilItLapses) {
    ASSERT_TRUE(shown().empty());
    say(202, "Olá, time!");
    std::vector<ShownBubble> s = shown();
    ASSERT_EQ(s.size(), 1u);
    float left = 0.0f, top = 0.0f;
    expectedPlace(11, left, top);
    EXPECT_NEAR(s[0].left, left, 0.6f);
    EXPECT_NEAR(s[0].top, top, 0.6f);
    // ROSE is the animated rose theme: its frame runs at twelve a second.
    const int frame = static_cast<int>(std::floor(game->gameTime * 12.0)) % 8;
    EXPECT_EQ(s[0].classes, "sb t-rose f" + std::to_string(frame));
    EXPECT_NE(s[0].text.find("Olá, time!"), std::string::npos) << s[0].text;

    // At full zoom the fighters stand taller and the bubble rides 31 dp higher.
    const float zoomedOut = s[0].top;
    game->setBattleScale(100);
    s = shown();
    ASSERT_EQ(s.size(), 1u);
    expectedPlace(11, left, top);
    EXPECT_NEAR(s[0].top, top, 0.6f);
    EXPECT_NEAR(zoomedOut - s[0].top, 31.0f, 1.01f);

    advance(6.4);
    s = shown();
    ASSERT_EQ(s.size(), 1u) << "the line lasts six and a half seconds";
    EXPECT_EQ(s[0].classes, "sb t-rose f" + std::to_string(static_cast<int>(std::floor(game->gameTime * 12.0)) % 8));
    advance(0.2);
    EXPECT_TRUE(shown().empty()) << "the line lapsed";
}

TEST_F(BattleBubbles, OnlyLivePlayersOnTheLocalChannelSpeak) {
    say(303, "Caído, mas falando");  // dead
    say(7001, "Au!");                // a pet's id
    say(5, "Grr");                   // a monster's id
    say(404, "Mundo", 1);            // another channel
    EXPECT_TRUE(shown().empty());
    // A player the map does not know speaks in the fallback theme.
    say(404, "Aqui");
    const std::vector<ShownBubble> s = shown();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].classes, "sb t-wood");
    float left = 0.0f, top = 0.0f;
    expectedPlace(13, left, top);
    EXPECT_NEAR(s[0].left, left, 0.6f);
    EXPECT_NEAR(s[0].top, top, 0.6f);
}

TEST_F(BattleBubbles, TheCharacterIdsLineWinsWhileItLastsThenTheFighterIds) {
    say(202, "velho");
    advance(5.0);
    say(9202, "novo");
    std::vector<ShownBubble> s = shown();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NE(s[0].text.find("velho"), std::string::npos) << s[0].text;
    advance(2.0);  // the line under the character id lapsed, the other lives
    s = shown();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NE(s[0].text.find("novo"), std::string::npos) << s[0].text;
}

TEST_F(BattleBubbles, ThePlayersOwnActiveThemeWinsOverItsStyle) {
    say(101, "Eu falo");
    std::vector<ShownBubble> s = shown();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].classes, "sb t-metal");
    // Unchanged markup is not written again: the same element stays.
    Rml::Element* first = s[0].wrapper;
    s = shown();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].wrapper, first);

    event("onDialogBalloons", json::array({{{"activeTheme", "Scythe"}}}));
    s = shown();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].classes.rfind("sb t-scythe f", 0), 0u) << s[0].classes;
    float left = 0.0f, top = 0.0f;
    expectedPlace(10, left, top);
    EXPECT_NEAR(s[0].left, left, 0.6f);
    EXPECT_NEAR(s[0].top, top, 0.6f);
}

// The bubble as the battle document draws it: the rose bubble's pink ground
// over the fighter while the line lives, none once it lapsed.
class BattleBubblePixels : public BattleBubbles {
protected:
    bool drawsWindow() const override { return true; }
    // The interface alone over black, as the battle view wrote it.
    std::vector<std::uint8_t> drawWindow() {
        ui.update();
        renderer.beginFrame();
        renderer.setScreenView();
        renderer.drawQuad(renderer.whiteTexture, 0, 0, 800, 600, 0, 0, 1, 1, 0xff000000u);
        renderer.endFrame();
        int w = 0, h = 0;
        std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        EXPECT_EQ(w, 800);
        return px;
    }
    // Pixels of the rose theme's ground (#ffd6e4f0 over black) inside a window box.
    static int roseGround(const std::vector<std::uint8_t>& px, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, 600); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, 800); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x)) * 4;
                n += px[i] > 225 && px[i + 1] > 185 && px[i + 1] < 220 && px[i + 2] > 198 && px[i + 2] < 230;
            }
        return n;
    }
};

TEST_F(BattleBubblePixels, TheRoseBubbleIsDrawnOverItsFighterWhileTheLineLives) {
    // What of that colour the window shows without a bubble (other ink).
    const int before = roseGround(drawWindow(), 0, 0, 800, 600);
    say(202, "Vamos lá!");
    const std::vector<ShownBubble> s = shown();
    ASSERT_EQ(s.size(), 1u);
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
        renderer.requestScreenshot(std::string(dir) + "/battle-bubble-800x600.png");
    const std::vector<std::uint8_t> during = drawWindow();
    const int x0 = static_cast<int>(s[0].boxLeft), y0 = static_cast<int>(s[0].boxTop);
    const int x1 = static_cast<int>(s[0].boxRight) + 1, y1 = static_cast<int>(s[0].boxBottom) + 1;
    // The wrapper is centred on the fighter.
    float x = 0.0f, y = 0.0f;
    game->battleActorPos(b().combatants.at(11), x, y);
    EXPECT_NEAR((s[0].boxLeft + s[0].boxRight) * 0.5f, x * game->ui->dpRatio(), 1.5f);
    EXPECT_GT(roseGround(during, x0, y0, x1, y1), 200) << "the bubble's ground shows in its box";
    EXPECT_LE(roseGround(during, 0, 0, 800, 600) - roseGround(during, x0, y0, x1, y1), before) << "and nowhere else";

    advance(6.6);
    EXPECT_TRUE(shown().empty());
    EXPECT_LE(roseGround(drawWindow(), 0, 0, 800, 600), before) << "a lapsed line leaves nothing drawn";
}

}  // namespace
}  // namespace qz::test
