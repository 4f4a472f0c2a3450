// The announcement queue and banner: queue rules and layouts as tables, the
// timing of a backlog through the real per-frame view, and the banner drawn
// through the real renderer.
#include <gtest/gtest.h>

#include "app/ui/Ui.h"
#include "hud/HudState.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"
#include "world/env/Announcements.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Follows an announcement from the JSON event to the screen. pushAnnouncement puts records in a
// queue of limited length, the view updated with each frame takes the oldest, and
// announcementDuration, bannerLayoutFor and bannerPose settle how long it shows, what it says and
// how it moves. The plain tests call these functions directly with tables. The fixture's tests
// enter a map first, since the banner and the queue belong to the game's world, and then advance
// the game in steps of 0.1 s. A negative startTime on the banner means that nothing is showing.
TEST(AnnouncementQueue, WhatIsQueued) {
    struct Case {
        const char* name;
        const char* payload;
        std::size_t size;
        const char* back;  // the last queued value, when any
    };
    // A payload adds at most one record: an object itself, or the last element of an array if that
    // is an object. An earlier object is not used in its place, as the last row shows.
    const Case cases[] = {
        {"empty array", "[]", 0, nullptr},
        {"string", "\"aviso\"", 0, nullptr},
        {"number", "7", 0, nullptr},
        {"null", "null", 0, nullptr},
        {"array of a number", "[1]", 0, nullptr},
        {"object", R"({"message": "a"})", 1, R"({"message": "a"})"},
        {"several objects: the last", R"([{"message": "a"}, {"message": "b"}])", 1, R"({"message": "b"})"},
        {"last of an array not an object", R"([{"message": "a"}, "x"])", 0, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<json> queue;
        pushAnnouncement(queue, json::parse(c.payload));
        EXPECT_EQ(queue.size(), c.size) << c.name;
        // Also keeps back() from being called on an empty vector, which is undefined behaviour.
        if (c.back) {
            EXPECT_EQ(queue.back(), json::parse(c.back)) << c.name;
        }
    }
}

TEST(AnnouncementQueue, ThirteenthDropsTheOldest) {
    std::vector<json> queue;
    // Numbers 0 to 12 go in; with room for twelve, 0 is dropped and 1 becomes the front.
    for (int i = 0; i < 13; ++i) pushAnnouncement(queue, json{{"n", i}});
    ASSERT_EQ(queue.size(), 12u);
    EXPECT_EQ(queue.front()["n"], 1);
    EXPECT_EQ(queue.back()["n"], 12);
}

// The second argument is the backlog. Up to three an ordinary banner shows for 4.6 s, from four on
// for 3.2 s; a ban keeps its 8 s even with nine.
TEST(AnnouncementBanner, Durations) {
    EXPECT_DOUBLE_EQ(announcementDuration(false, 1), 4.6);
    EXPECT_DOUBLE_EQ(announcementDuration(false, 3), 4.6);
    EXPECT_DOUBLE_EQ(announcementDuration(false, 4), 3.2);
    EXPECT_DOUBLE_EQ(announcementDuration(true, 9), 8.0);
}

TEST(AnnouncementBanner, Layouts) {
    struct Case {
        const char* name;
        const char* record;
        const char* msg;
        const char* tag;
        const char* icon;  // "" none
        const char* msgLeft;
        const char* why;
    };
    // The kind is chosen in order: a boolean ban flag, then a player name or an icon for alchemy,
    // otherwise a system message. A missing round reads as 4, and a quantity is written after the
    // item, as in "item x3". Banners with an icon start their text at 56dp, those without at 16dp.
    const Case cases[] = {
        {"ban without name or reason", R"({"ban": true})",
         "<span class=\"p\">Jogador</span> foi BANIDO permanentemente!", "BANIMENTO", "/ui/img/sec-shield-ban.png",
         "56dp", "Motivo: <span class=\"i\">não informado</span>"},
        {"account ban", R"({"ban": true, "characterName": "Vilão", "scope": "account", "reason": "robô"})",
         "A conta de <span class=\"p\">Vilão</span> foi BANIDA permanentemente!", "BANIMENTO",
         "/ui/img/sec-shield-ban.png", "56dp", "Motivo: <span class=\"i\">robô</span>"},
        {"ban flag as text is no ban", R"({"ban": "true", "message": "oi"})", "oi", "AVISO DO SISTEMA", "", "16dp",
         ""},
        {"alchemy of one", R"({"playerName": "Ana", "itemName": "Elixir", "roundIndex": 2})",
         "<span class=\"p\">Ana</span> fabricou <span class=\"i\">Elixir</span> na rodada 2!", "ALQUIMIA  -  RODADA 2",
         "/res/barro-magico.png?alchemy=99001", "56dp", ""},
        {"alchemy of three", R"({"playerName": "Ana", "quantity": 3})",
         "<span class=\"p\">Ana</span> fabricou <span class=\"i\">item x3</span> na rodada 4!", "ALQUIMIA  -  RODADA 4",
         "/res/barro-magico.png?alchemy=99001", "56dp", ""},
        {"numbers as text", R"({"playerName": "Ana", "quantity": "2", "roundIndex": "6"})",
         "<span class=\"p\">Ana</span> fabricou <span class=\"i\">item x2</span> na rodada 6!", "ALQUIMIA  -  RODADA 6",
         "/res/barro-magico.png?alchemy=99001", "56dp", ""},
        {"markup in a name is text", R"({"playerName": "<b>Ana</b>", "itemName": "a&b"})",
         "<span class=\"p\">&lt;b&gt;Ana&lt;/b&gt;</span> fabricou <span class=\"i\">a&amp;b</span> na rodada 4!",
         "ALQUIMIA  -  RODADA 4", "/res/barro-magico.png?alchemy=99001", "56dp", ""},
        {"system message with an icon is alchemy of round 4", R"({"message": "Grande prêmio", "iconUrl": "img/x.png"})",
         "Grande prêmio", "ALQUIMIA  -  RODADA 4", "img/x.png", "56dp", ""},
        {"system message", R"({"message": "Manutenção às 3h"})", "Manutenção às 3h", "AVISO DO SISTEMA", "", "16dp", ""},
        {"system message with its tag", R"({"message": "Evento", "tag": "EVENTO"})", "Evento", "EVENTO", "", "16dp",
         ""},
        {"wrong types read as empty", R"({"message": [1], "tag": {}, "playerName": 5})",
         "<span class=\"p\">5</span> fabricou <span class=\"i\">item</span> na rodada 4!", "ALQUIMIA  -  RODADA 4",
         "/res/barro-magico.png?alchemy=99001", "56dp", ""},
    };
    for (const Case& c : cases) {
        // The prefix goes in front of the ban icon; the alchemy picture and an icon from the
        // record are left as they are.
        const BannerLayout l = bannerLayoutFor(json::parse(c.record), "/ui/");
        EXPECT_EQ(l.msgRml, c.msg) << c.name;
        EXPECT_EQ(l.tag, c.tag) << c.name;
        EXPECT_EQ(l.icon, c.icon) << c.name;
        // The conversion to std::string makes this a comparison of text. Two const char pointers
        // would be compared by address.
        EXPECT_EQ(l.iconShown, std::string(c.icon) != "") << c.name;
        EXPECT_EQ(l.msgLeft, c.msgLeft) << c.name;
        EXPECT_EQ(l.whyRml, c.why) << c.name;
    }
}

// Arguments are the age of the banner and its duration, both in seconds.
TEST(AnnouncementBanner, EntryHoldAndExit) {
    const BannerPose start = bannerPose(0, 4.6f);
    EXPECT_NEAR(start.translate, -70, 1e-4);
    EXPECT_NEAR(start.scale, 0.85f, 1e-4);
    EXPECT_NEAR(start.opacity, 0, 1e-4);
    // Two thirds of the way through the 0.45 s entry.
    const BannerPose overshoot = bannerPose(0.3f, 4.6f);
    EXPECT_GT(overshoot.scale, 1.0f);  // the ease-out passes its end before settling
    // The hold is compared exactly, not nearly: between entry and exit the pose must be the plain
    // resting values, without a remainder of the animation.
    const BannerPose hold = bannerPose(2, 4.6f);
    EXPECT_EQ(hold.translate, 0);
    EXPECT_EQ(hold.scale, 1);
    EXPECT_EQ(hold.opacity, 1);
    // At an age equal to the duration the exit has finished: moved to -50 and fully transparent.
    const BannerPose leaving = bannerPose(4.6f, 4.6f);
    EXPECT_NEAR(leaving.translate, -50, 1e-3);
    EXPECT_NEAR(leaving.opacity, 0, 1e-3);
}

// Brings the game to the map screen and offers two probes, the banner's state and a count of
// pixels in the drawn frame.
class AnnouncementBannerTest : public GameTest {
protected:
    void enterMap() {
        makeGame();
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"state", {{"posX", 1000}, {"posY", 750}}},
                                              {"scene", {{"mapId", 1001}, {"name", "Orvel"}, {"width", 2000},
                                                         {"height", 1500}}}}});
        // A failed ASSERT leaves this helper only, not the test that called it; the test goes on
        // with its next line.
        ASSERT_EQ(game->screenState, kScreenMap);
        // The loading screen of the entry goes first; it lies above the banner.
        ASSERT_TRUE(passLoadingScreen(0.1));
    }
    const BannerState& banner() { return game->world->panels.banner; }
    // Ctrl+Alt+Z, the key that hides and shows the interface.
    void toggleInterface() {
        // The modifiers live in SDL's global keyboard state and are not passed with the key, so
        // they must be set before it and cleared after it, or later keys would still be seen with
        // Ctrl and Alt held.
        SDL_SetModState(SDL_Keymod(KMOD_LCTRL | KMOD_LALT));
        game->keyPressed(SDLK_z, false);
        SDL_SetModState(KMOD_NONE);
    }

    // Pixels of the last frame inside the banner's frame that are the ban
    // notice's dark red.
    int redPixels() {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        int red = 0;
        // Only the first half of the rows is counted, which leaves red parts of the lower
        // interface out.
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w; ++x) {
                // Four bytes per pixel, rows of w pixels without padding. The cast makes the index
                // size_t before the multiplication.
                const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                // Red must lead green and blue by more than 18 and green must stay below 60: (60,
                // 20, 20) counts, (200, 100, 50) does not.
                if (p[0] > 25 && p[0] > p[1] + 18 && p[0] > p[2] + 18 && p[1] < 60) ++red;
            }
        return red;
    }
};

TEST_F(AnnouncementBannerTest, BacklogShortensTheShowsAndTheQueueEmpties) {
    enterMap();
    // One event for each prize, because an array with five records would queue just its last.
    for (int i = 0; i < 5; ++i)
        game->handleEvent({"onAlchemyPrizeHighlight", json::array({{{"playerName", "P" + std::to_string(i)}}})});
    // Handling an event only queues the record; no show starts before the first step.
    ASSERT_EQ(game->world->announcements.size(), 5u);
    std::vector<double> durations;
    std::vector<std::string> shown;
    // Below any real start time, so the first show is recognised as a new one.
    double lastStart = -1;
    // The queue and the banner's shows follow the game's update; no pixel
    // is read, so the frames are stepped undrawn.
    for (int i = 0; i < 300 && (durations.size() < 5 || banner().startTime >= 0); ++i) {
        // The five shows take 20.2 s, and 300 steps give 30 s, so the limit ends the loop only if
        // the queue gets stuck.
        stepUndrawn(0.1);
        // A changed start time marks a new banner; while one is showing it stays the same.
        if (banner().startTime >= 0 && banner().startTime != lastStart) {
            lastStart = banner().startTime;
            durations.push_back(banner().duration);
            shown.push_back(banner().document->GetElementById("msg")->GetInnerRML());
        }
    }
    // The backlog counts the record about to be shown: with 5 and 4 waiting the shows are short,
    // with 3, 2 and 1 they have the full length.
    EXPECT_EQ(durations, (std::vector<double>{3.2, 3.2, 4.6, 4.6, 4.6}));
    ASSERT_EQ(shown.size(), 5u);
    // First in, first out: P0 opens and P4 closes.
    EXPECT_NE(shown[0].find("P0"), std::string::npos);
    EXPECT_NE(shown[4].find("P4"), std::string::npos);
    EXPECT_TRUE(game->world->announcements.empty());
    EXPECT_LT(banner().startTime, 0.0);
}

TEST_F(AnnouncementBannerTest, BanNoticeIsDrawnThenLeaves) {
    enterMap();
    frame(0.1);
    // The scene may hold red pixels of its own, so the later counts are compared with this one.
    const int before = redPixels();
    // The payload carries no ban flag; it is the event that makes this a ban, as the class and the
    // tag below confirm.
    game->handleEvent({"onBanAnnounce", json::array({{{"characterName", "Vilão"}, {"reason", "trapaça"}}})});
    for (int i = 0; i < 10; ++i) frame(0.1);  // past the 0.45 s entry
    Rml::ElementDocument* doc = banner().document;
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->GetElementById("ann")->IsClassSet("ban"));
    EXPECT_EQ(doc->GetElementById("tag")->GetInnerRML(), "BANIMENTO");
    const int during = redPixels();
    // A margin of 500 pixels, well above the 50 allowed as noise when the banner is gone.
    EXPECT_GT(during, before + 500) << before << " -> " << during;

    // Hiding the interface hides the banner; the timer keeps running.
    toggleInterface();
    ASSERT_TRUE(game->hud->uiHidden);
    frame(0.1);
    EXPECT_LT(redPixels(), before + 50);
    toggleInterface();
    frame(0.1);
    EXPECT_GT(redPixels(), before + 500);

    // Twelve frames have passed since the notice, so this reaches about 9.2 s, beyond the 8 s of a
    // ban. The time spent hidden counts as well.
    for (int i = 0; i < 80; ++i) frame(0.1);  // 8 s for a ban
    EXPECT_LT(banner().startTime, 0.0);
    EXPECT_LT(redPixels(), before + 50);
}

}  // namespace
}  // namespace qz::test
