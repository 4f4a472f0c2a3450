// The real program against the fake service's magic arrays: the window opens
// from its tile in the systems window with the first array's state, and an
// element charge clicked on its button fills the ring's liquid higher.
#include "GrowthEndToEnd.h"

namespace qz::test::magic_array_e2e {
namespace {

using json = nlohmann::json;

// Pixels of the liquid's blues: blue well above red and green.
long bluePixels(const std::vector<unsigned char>& px) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i + 2] > px[i] + 70 && px[i + 2] > px[i + 1] + 10) ++n;
    return n;
}

class MagicArrayEndToEndTest : public GrowthEndToEndTest {};

TEST_P(MagicArrayEndToEndTest, OpensFromItsTileAndAnElementChargeRaisesTheLiquid) {
    writeSettings(R"({"quality": 1})");
    ASSERT_TRUE(start({windowArg(),
                       "QZ_OPEN_SEQ=nada,systems,sysact:sys:magic-array,nada,ptap:magic-array:369.5:422,nada,nada",
                       shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("addPracticeExp").empty(); }, 240)) << log();
    EXPECT_EQ(callsOf("getMagicArrayData").front(), json::array({nullptr, 1}));
    EXPECT_EQ(callsOf("addPracticeExp"), json::array({json::array({nullptr, 1, 0})}));
    std::vector<unsigned char> systems, opened, charged;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(2, systems, w, h)) << log();
    ASSERT_TRUE(shot(4, opened, w1, h1)) << log();
    EXPECT_GT(changedInPanel(systems, opened, w, h), static_cast<long>(w / 3) * (h / 3) / 3);
    ASSERT_TRUE(shot(6, charged, w1, h1)) << log();
    // A fifth of the level fills about 45 dp more of the ring.
    EXPECT_GT(bluePixels(charged), bluePixels(opened) + 500) << bluePixels(opened) << " -> " << bluePixels(charged);
    expectCleanLog();
    keepShots("magic-array", {4, 6});
}

QZ_GROWTH_WINDOWS(MagicArrayEndToEndTest);

}  // namespace
}  // namespace qz::test::magic_array_e2e
