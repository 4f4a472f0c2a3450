// The real program against the fake service's awakening: the window opens
// from its tile in the systems window with the character's state, and an
// attempt clicked on its button awakens the next step. The same run then
// takes the dye NPC's push: the dye panel opens on the active pet, a
// swatch dyes the drawn pet, and "go" sends the pet's colour change. A
// second run opens the dialog balloons from their tile: a free balloon's
// button buys it at once, and the same button then wears it. The HUD's
// "bb" then opens the character's HP reserve, whose "full" and buy fill it
// for its gold. Two runs of two journeys each, so that neither is the
// suite's longest test: the four in one took 20 s on two cores.
#include "GrowthEndToEnd.h"

#include <algorithm>

#include "app/ui/Ui.h"
#include "panels/SysPanel.h"
#include "support/HudSideColumn.h"

namespace qz::test::awaken_e2e {
namespace {

using json = nlohmann::json;

class AwakenEndToEndTest : public GrowthEndToEndTest {
protected:
    // Pixels of a 24-pixel square around the dye preview's pet (panel point
    // 122, 202 dp of the 760 x 421 panel) that differ between two pictures.
    long changedInDyePreview(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, int h) {
        const WindowHud hud = builtInWindowHud(w, h);
        const float ratio = hud.dpRatio;
        const float s = basePanelScale(760.0f, 421.0f, w / ratio, h / ratio, true, &hud.column) * ratio;
        // Centred, or moved beside the HUD's side column where it would cover it.
        const float shift = besideColumnShiftPx(w, h, 760.0f, 421.0f, s / ratio);
        const int cx = static_cast<int>(w / 2.0f + (122.0f - 380.0f) * s + shift);
        const int cy = static_cast<int>(h / 2.0f + (202.0f - 210.5f) * s);
        long changed = 0;
        for (int y = cy - 12; y < cy + 12; ++y)
            for (int x = cx - 12; x < cx + 12; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                int d = 0;
                for (int k = 0; k < 3; ++k) d += std::abs(int(a[i + k]) - int(b[i + k]));
                if (d > 40) ++changed;
            }
        return changed;
    }
};

// What every run of the window's checks starts from: the icons drawn, the
// map's NPC still, the lean settings.
void prepareRun(FakeService& service) {
    service.setValue("iconArt", "true");
    service.control(R"({"op": "npc-frames", "resCode": "1037", "still": true})");
}

TEST_P(AwakenEndToEndTest, OpensFromItsTileAndAnAttemptAwakensTheNextStepThenThePushedDyePanelDyesThePet) {
    prepareRun(service);
    writeLeanSettings();
    // The game clock runs eight times as fast: the steps whose picture
    // shows a reply follow a wait for that panel's replies and pictures. The
    // dye panel closes on the reply to its change, so four steps (1.25 s of
    // wall time) come between its "go" and the picture of it closed.
    ASSERT_TRUE(start({"QZ_CLOCK_RATE=8", windowArg(),
                       "QZ_OPEN_SEQ=nada,systems,sysact:sys:awaken,wait:awaken,ptap:awaken:627.4:462.5,wait:awaken,"
                       "wait:dye:go,nada,ptap:dye:436.1:248.3,wait:dye,ptap:dye:82:328,wait:dye,ptap:dye:708:388.9,"
                       "nada,nada,nada,nada",
                       shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("awakening").empty(); }, 240)) << log();
    EXPECT_EQ(callsOf("getAwakenInfo").front(), json::array({nullptr}));
    EXPECT_EQ(callsOf("awakening"), json::array({json::array({nullptr, false})}));
    std::vector<unsigned char> systems, opened, awakened;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(2, systems, w, h)) << log();
    ASSERT_TRUE(shot(4, opened, w1, h1)) << log();
    EXPECT_GT(changedInPanel(systems, opened, w, h), static_cast<long>(w / 3) * (h / 3) / 3);
    ASSERT_TRUE(shot(6, awakened, w1, h1)) << log();
    // The stage picture in the ring lights one step more.
    EXPECT_GT(changedInPanel(opened, awakened, w, h), 60L);

    // The dye NPC's answer, with a pet that fights.
    service.control(json{{"op", "growth-push"},
                         {"event", "onInitViewPetMngP"},
                         {"payload", {{"list", json::array({{{"id", 7001}, {"name", "Lobinho"}, {"state", 1},
                                                             {"resCode", "1037"}, {"attStrength", 40}}})}}}}
                        .dump());
    service.control(R"({"op": "growth-push", "event": "showColorPanel", "payload": {}})");

    ASSERT_TRUE(client.waitUntil([&] { return !calls("changeColor").empty(); }, 240)) << log();
    EXPECT_EQ(callsOf("changeColor"),
              json::array({json::array({nullptr, {{"isPet", true}, {"id", 7001}, {"colorCode", 110140000}}})}));
    std::vector<unsigned char> undyed, dyed, closed;
    ASSERT_TRUE(shot(7, undyed, w1, h1)) << log();
    ASSERT_TRUE(shot(10, dyed, w1, h1)) << log();
    ASSERT_TRUE(shot(16, closed, w1, h1)) << log();
    keepShots("awaken", {4, 6});
    keepShots("dye", {6, 7, 10, 12, 16});
    // The open panel over the map, then the pet in its new colours.
    EXPECT_GT(changedInPanel(awakened, undyed, w, h), static_cast<long>(w / 3) * (h / 3) / 3);
    EXPECT_GT(changedInDyePreview(undyed, dyed, w, h), 24L * 24L / 2) << "the drawn pet was not dyed";
    EXPECT_GT(changedInPanel(dyed, closed, w, h), static_cast<long>(w / 3) * (h / 3) / 3)
        << "the panel closes once the change succeeded";
    expectCleanLog();
}

TEST_P(AwakenEndToEndTest, ADialogBalloonIsBoughtThenWornAndABloodBagFilled) {
    prepareRun(service);
    writeLeanSettings();
    // The first picture (before "systems") is the bare map.
    ASSERT_TRUE(start({"QZ_CLOCK_RATE=8", windowArg(),
                       "QZ_OPEN_SEQ=systems,sysact:sys:dialog-balloons,wait:dialog-balloons,nada,"
                       "ptap:dialog-balloons:279.2:250.4,wait:dialog-balloons,nada,ptap:dialog-balloons:279.2:250.4,"
                       "wait:dialog-balloons,nada,hud:bb:1,wait:bloodbag-1,nada,ptap:bloodbag-1:91.5:274.5,"
                       "ptap:bloodbag-1:250.5:274.5,wait:modal:go,press:modal:go,wait:bloodbag-1,nada,nada",
                       shotsEnv()}))
        << client.error();
    std::vector<unsigned char> map;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(0, map, w, h)) << log();

    // The balloons: the second card's button buys the free balloon, then wears it.
    ASSERT_TRUE(client.waitUntil([&] { return !calls("equipDialogBalloon").empty(); }, 240)) << log();
    EXPECT_EQ(callsOf("getDialogBalloons").front(), json::array({nullptr}));
    EXPECT_EQ(callsOf("buyDialogBalloon"), json::array({json::array({{{"theme", "flower"}}})}));
    EXPECT_EQ(callsOf("equipDialogBalloon"), json::array({json::array({{{"theme", "flower"}}})}));
    std::vector<unsigned char> balloons, worn;
    ASSERT_TRUE(shot(3, balloons, w1, h1)) << log();
    ASSERT_TRUE(shot(9, worn, w1, h1)) << log();
    keepShots("balloons", {3, 6, 9});
    EXPECT_GT(changedInPanel(map, balloons, w, h), static_cast<long>(w / 3) * (h / 3) / 3);
    EXPECT_GT(changedInPanel(balloons, worn, w, h), 100L) << "the worn balloon's card did not change";
    EXPECT_EQ(log().find("[baloes]"), std::string::npos) << log();

    // The blood bag: the room the reserve lacks, bought for its one gold.
    ASSERT_TRUE(client.waitUntil([&] { return !calls("buyBloodBag").empty(); }, 240)) << log();
    EXPECT_EQ(callsOf("getBloodBag").front(), json::array({nullptr}));
    EXPECT_EQ(callsOf("buyBloodBag"), json::array({json::array({nullptr, 1, 5000})}));
    std::vector<unsigned char> bag, filled;
    ASSERT_TRUE(shot(12, bag, w1, h1)) << log();
    ASSERT_TRUE(shot(19, filled, w1, h1)) << log();
    keepShots("bloodbag", {12, 19});
    EXPECT_GT(changedInPanel(worn, bag, w, h), static_cast<long>(w / 3) * (h / 3) / 4);
    EXPECT_EQ(log().find("[reserva]"), std::string::npos) << log();
    expectCleanLog();
}

QZ_GROWTH_WINDOWS(AwakenEndToEndTest);

}  // namespace
}  // namespace qz::test::awaken_e2e
