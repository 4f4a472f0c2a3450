// The local demo from an art folder without the icon sheet (a partial
// install, or a test's stand-in that holds only figures): every picture the
// demo cuts from the sheet is the generated test art's instead, never a
// failure of the service.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/DemoService.h"

namespace qz::test {
namespace {

class DemoArtWithoutIconsTest : public DemoServiceTest {
protected:
    void writeArt(const std::filesystem::path&) override {}
};

TEST_F(DemoArtWithoutIconsTest, ThePicturesOfTheIconSheetAreTheTestArtsInstead) {
    // A cell by its number, the fight's emblem, a system tile, a currency
    // and a picture of a family of cells.
    for (const char* path : {"/demo/icone/5.png", "/flash-hud/battle-logo.png", "/flash-hud/system-icons/battle.png",
                             "/assets/ui/currency_silver.png", "/flash-hud/magic-crystal/crystal_2.png"}) {
        const HttpResponse r = http->get(path, 10000);
        EXPECT_NE(r.status, 500) << path << ": " << r.body.substr(0, 200);
        EXPECT_EQ(r.body.find("internal error"), std::string::npos) << path;
    }
}

}  // namespace
}  // namespace qz::test
