// The real program against the fake service's awakening: the window opens
// from its tile in the systems window with the character's state, and an
// attempt clicked on its button awakens the next step.
#include "GrowthEndToEnd.h"

namespace qz::test::awaken_e2e {
namespace {

using json = nlohmann::json;

class AwakenEndToEndTest : public GrowthEndToEndTest {};

TEST_P(AwakenEndToEndTest, OpensFromItsTileAndAnAttemptAwakensTheNextStep) {
    service.setValue("iconArt", "true");
    writeSettings(R"({"quality": 1})");
    ASSERT_TRUE(start({windowArg(),
                       "QZ_OPEN_SEQ=nada,systems,sysact:sys:awaken,nada,ptap:awaken:627.4:462.5,nada,nada",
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
    expectCleanLog();
    keepShots("awaken", {4, 6});
}

QZ_GROWTH_WINDOWS(AwakenEndToEndTest);

}  // namespace
}  // namespace qz::test::awaken_e2e
