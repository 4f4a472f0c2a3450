// The fairy list window in the real program, its buttons clicked with the
// mouse where they are drawn: "Alimentar", "Habilidades" and "Detalhes"
// each open their page in the side window beside it, each page another
// picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/PanelEndToEnd.h"

namespace qz::test::elf_side_pages {
namespace {

class ElfSidePagesEndToEndTest : public PanelEndToEndTest<::testing::TestWithParam<const char*>> {};

// How many pixels differ between two pictures anywhere in the window.
long changedPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    long changed = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d += std::abs(int(a[i + k]) - int(b[i + k]));
        if (d > 40) ++changed;
    }
    return changed;
}

TEST_P(ElfSidePagesEndToEndTest, FeedSkillsAndDetailsEachOpenTheirPage) {
    // The side window opens right of the list where there is room, else left of it.
    ASSERT_TRUE(startPanel(GetParam(),
                           "elfo,wait:elfo,nada,ptap:elfo:483.5:225.2,wait:elfo,nada,ptap:elfo:264:374.6,wait:elfo,"
                           "nada,ptap:elfo:475.5:322.3,wait:elfo,nada,nada"))
        << client.error();
    std::vector<unsigned char> list, feed, skills, detail, detailLater;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(2, list, w, h)) << log();
    ASSERT_TRUE(shot(5, feed, w, h)) << log();
    ASSERT_TRUE(shot(8, skills, w, h)) << log();
    ASSERT_TRUE(shot(11, detail, w, h)) << log();
    ASSERT_TRUE(shot(12, detailLater, w, h)) << log();
    keepShots(std::string("elfo-side-pages-") + GetParam());
    // What changes by itself between two pictures of one page.
    const long still = changedPixels(detail, detailLater);
    // The side window is about 300 by 280 dp: a tenth of it is far more
    // than any label of the list window that a click could light up.
    const long opened = changedPixels(list, feed);
    EXPECT_GT(opened, 8000) << "Alimentar opened no page (" << still << " change by themselves)";
    EXPECT_GT(changedPixels(feed, skills), 2000 + 4 * still) << "Habilidades showed no other page";
    EXPECT_GT(changedPixels(skills, detail), 2000 + 4 * still) << "Detalhes showed no other page";
}

// How many pixels differ by more than `least` (the sum over the three
// channels) between two pictures inside a box of the window.
// At 1280 x 720 the feeding page opens right of the list, over the HUD's
// side column of buttons. The same page over the column unfolded and over
// it folded with its toggle (clicked as a player would): the page stands
// on an opaque backing, so what lies under it, the buttons' plates and
// words or the map, never shows through its translucent frame art.
class ElfSideBackingEndToEndTest : public PanelEndToEndTest<> {};

TEST_F(ElfSideBackingEndToEndTest, TheSidePageHidesTheHudUnderIt) {
    // The page opened, closed with its own button, the column folded with
    // its toggle (which the page covers), and the page opened again.
    ASSERT_TRUE(startPanel("1280x720", "elfo,wait:elfo,nada,ptap:elfo:483.5:225.2,wait:elfo,nada,nada,"
                                       "press:elfo:subclose,nada,press:hud:side-toggle,nada,ptap:elfo:483.5:225.2,"
                                       "wait:elfo,nada,nada"))
        << client.error();
    std::vector<unsigned char> unfolded, folded;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(6, unfolded, w, h)) << log();
    ASSERT_TRUE(shot(14, folded, w, h)) << log();
    EXPECT_EQ(log().find("coberto por"), std::string::npos) << "a click met something over its button\n" << log();
    ASSERT_EQ(w, 1280);
    keepShots("elfo-side-backing");
    // Below the page the column's lower buttons ("Elfo", "Avisos", "Ajuda",
    // "Ferramentas") went away: the HUD under the page changed too.
    EXPECT_GT(pixelsChangedIn(unfolded, folded, w, 1056, 440, 1248, 600, 24), 8000) << "the side column did not fold";
    // The page covers x 940 to 1255 and y 118 to 412; inside it, nothing
    // changed. Its frame art lets a few hundredths of what lies under it
    // through, which a white word under it changes by a little more than 4.
    const long under = pixelsChangedIn(unfolded, folded, w, 960, 135, 1245, 400, 3);
    EXPECT_LT(under, 150) << "the HUD shows through the side page (" << under << " pixels changed under it)";
}

// "Estilos" pressed with the mouse against the service as it answers: its
// list marks a style's flags with numbers (1 and 0), not booleans; the page
// opens on them and the program goes on.
class ElfStylesEndToEndTest : public PanelEndToEndTest<> {};

TEST_F(ElfStylesEndToEndTest, StylesPageOpensOnFlagsSentAsNumbers) {
    ASSERT_TRUE(startPanel("1280x720", "elfo,wait:elfo:sub:skin,press:elfo:sub:skin,wait:elfo,nada,nada"))
        << client.error();
    // The run's last picture, or the client's log telling that the list's
    // flags could not be read: the page then never opens, and the wait ends
    // there rather than at its bound.
    const auto unreadable = [&] { return log().find("type_error") != std::string::npos; };
    ASSERT_TRUE(client.waitUntil(
        [&] { return unreadable() || std::filesystem::exists(cache / "shots" / "passo5.bmp"); }, 180))
        << log();
    ASSERT_FALSE(unreadable()) << log();
    std::vector<unsigned char> list, styles, later;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(2, list, w, h)) << log();
    ASSERT_TRUE(shot(4, styles, w, h)) << log();
    ASSERT_TRUE(shot(5, later, w, h)) << log();
    keepShots("elfo-styles");
    EXPECT_EQ(rpcCount("getFairyResAndList"), 1);
    const long still = changedPixels(styles, later);
    EXPECT_GT(changedPixels(list, styles), 8000) << "Estilos opened no page (" << still << " change by themselves)";
    EXPECT_EQ(log().find("type_error"), std::string::npos) << log();
}

INSTANTIATE_TEST_SUITE_P(Windows, ElfSidePagesEndToEndTest, ::testing::Values("1280x720", "800x600"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "800x600" ? "w800_600" : "w1280_720";
                         });

}  // namespace
}  // namespace qz::test::elf_side_pages
