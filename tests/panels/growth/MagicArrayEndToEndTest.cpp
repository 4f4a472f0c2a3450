// The real program against the fake service's magic arrays: the window opens
// from its tile in the systems window with the first array's state, and an
// element charge clicked on its button fills the ring's liquid higher. The
// same run then opens the adventure medal from its tile with the service's
// medal, and its upgrade button fills the progress bar further.
#include "GrowthEndToEnd.h"

#include <algorithm>
#include <cstdlib>

namespace qz::test::magic_array_e2e {
namespace {

using json = nlohmann::json;

// Pixels of the adventure medal's progress bar gold (#e8b93e) in `after` that were not gold in `before`.
long newGoldPixels(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after) {
    const auto gold = [](const std::vector<unsigned char>& px, std::size_t i) {
        return std::abs(px[i] - 0xe8) + std::abs(px[i + 1] - 0xb9) + std::abs(px[i + 2] - 0x3e) < 40;
    };
    long n = 0;
    for (std::size_t i = 0; i + 3 < std::min(before.size(), after.size()); i += 4)
        if (gold(after, i) && !gold(before, i)) ++n;
    return n;
}

// Pixels of the liquid's blues: blue well above red and green.
long bluePixels(const std::vector<unsigned char>& px) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i + 2] > px[i] + 70 && px[i + 2] > px[i + 1] + 10) ++n;
    return n;
}

class MagicArrayEndToEndTest : public GrowthEndToEndTest {};

TEST_P(MagicArrayEndToEndTest, OpensFromItsTileAndAnElementChargeRaisesTheLiquidThenTheAdventureMedalIsRaised) {
    writeLeanSettings();
    ASSERT_TRUE(start({windowArg(),
                       "QZ_OPEN_SEQ=nada,systems,sysact:sys:magic-array,nada,ptap:magic-array:369.5:422,nada,nada,"
                       "systems,sysact:sys:adventure-medal,wait:adventure-medal,nada,"
                       "ptap:adventure-medal:425.8:281.15,wait:adventure-medal,nada",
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

    // The adventure medal: the service's level 25 with 50 of 200, then one upgrade to 150 of 200.
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("initEMPanel").size() >= 2; }, 240)) << log();
    EXPECT_EQ(callsOf("initEMPanel").front(), json::array({nullptr}));
    EXPECT_EQ(callsOf("levelUpEMedal"), json::array({json::array({nullptr})}));
    std::vector<unsigned char> beside, medal, raised;
    ASSERT_TRUE(shot(8, beside, w1, h1)) << log();
    ASSERT_TRUE(shot(11, medal, w1, h1)) << log();
    ASSERT_TRUE(shot(13, raised, w1, h1)) << log();
    keepShots("adventure-medal", {11, 13});
    EXPECT_GT(changedInPanel(beside, medal, w, h), static_cast<long>(w / 3) * (h / 3) / 3);
    // A quarter of the 352 dp bar, then three quarters of it: about 1700 dp² more of its gold.
    const long gained = newGoldPixels(medal, raised), lost = newGoldPixels(raised, medal);
    EXPECT_GT(gained, 600L) << "the bar did not grow";
    EXPECT_LT(lost, gained / 4) << "the bar moved rather than grew";
    EXPECT_EQ(log().find("[medalha]"), std::string::npos) << log();
    expectCleanLog();
    keepShots("magic-array", {4, 6});
}

QZ_GROWTH_WINDOWS(MagicArrayEndToEndTest);

}  // namespace
}  // namespace qz::test::magic_array_e2e
