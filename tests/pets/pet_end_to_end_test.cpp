// The real client against the fake service: the pet window opened from the
// map asks for the pet list and the bag, and the service's pets arrive.
#include "support/EndToEnd.h"

namespace qz::test {
namespace {

class PetEndToEndTest : public EndToEndTest<> {};

TEST_F(PetEndToEndTest, OpeningThePetWindowFetchesTheServicesPets) {
    ASSERT_TRUE(start({"QZ_DUMP_EV=", "QZ_PET_OPEN=1", "QZ_PET_DO=refresh"})) << client.error();
    // Once on opening and once more by the scripted "refresh" click.
    auto listPushes = [&] {
        int n = 0;
        for (int at = firstEvent("onInitViewPetMngP"); at >= 0; at = eventAfter("onInitViewPetMngP", at)) ++n;
        return n;
    };
    ASSERT_TRUE(client.waitUntil([&] { return listPushes() >= 2; }, 180)) << log();
    const int pushed = firstEvent("onInitViewPetMngP");
    EXPECT_GT(pushed, firstEvent("qz:entered"));
    EXPECT_GT(eventAfter("qz:inventory", firstEvent("qz:entered")), 0);
    const json list = dumped(pushed, "onInitViewPetMngP");
    EXPECT_NE(list.dump().find("Dragão Sagrado"), std::string::npos) << list.dump();
    EXPECT_EQ(client.stop().code, 0);
    EXPECT_EQ(log().find("excecao ignorada"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
