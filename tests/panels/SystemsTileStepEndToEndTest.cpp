// The step script's press of a systems window tile ("systile:KEY"), in the
// real program against the fake service: the window opened by a click on
// the HUD's Sistemas, its grid dragged with the mouse until the tile's row
// shows (none for a tile of the first row, several drags for one near the
// end of the list), the tile clicked, and the system's panel shown with
// what it says; the next tile's step first closes that panel.
#include <gtest/gtest.h>

#include <string>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

struct TileRow {
    const char* key;
    bool dragged;  // the tile lies below the rows the window shows at first
};

class SystemsTileStepEndToEndTest : public LeanEndToEndTest<::testing::TestWithParam<TileRow>> {};

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_P(SystemsTileStepEndToEndTest, TheTileIsClickedAndItsPanelShows) {
    const TileRow& row = GetParam();
    const std::string key = row.key;
    // The panel's text before the press (none shown), once it is open with
    // its replies in, and after the next tile's step has closed it again.
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_OPEN_SEQ=text:" + key + ",systile:" + key + ",wait:" + key + ",text:" + key +
                                                 ",systile:time-cards,text:" + key + ",nop"}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return count(log(), "OPEN-TEXT " + key + " fim") >= 3; }, 180)) << log();
    const std::string text = log();
    EXPECT_EQ(text.find("OPEN systile:" + key + ": "), std::string::npos) << "the step gave up: " << text;
    EXPECT_EQ(text.find("nada para apertar"), std::string::npos) << text;
    const std::size_t first = text.find("OPEN-TEXT " + key + " fim");
    const std::size_t pressed = text.find("OPEN systile:" + key, first);
    const std::size_t second = text.find("OPEN-TEXT " + key + " fim", first + 1);
    const std::size_t third = text.find("OPEN-TEXT " + key + " fim", second + 1);
    ASSERT_NE(pressed, std::string::npos) << text;
    EXPECT_EQ(text.substr(0, first).find("OPEN-TEXT " + key + ": "), std::string::npos) << "shown before the press";
    EXPECT_NE(text.substr(pressed, second - pressed).find("OPEN-TEXT " + key + ": "), std::string::npos)
        << "the tile's panel shows nothing after the press: " << text;
    EXPECT_EQ(text.substr(second, third - second).find("OPEN-TEXT " + key + ": "), std::string::npos)
        << "the next tile's step left the panel open";
    const int drags = count(text.substr(pressed, second - pressed), "OPEN mdrag solto");
    if (row.dragged) EXPECT_GE(drags, 2) << text;
    else EXPECT_EQ(drags, 0) << text;
}

INSTANTIATE_TEST_SUITE_P(Tiles, SystemsTileStepEndToEndTest,
                         ::testing::Values(TileRow{"mail", false}, TileRow{"competicao", true}),
                         [](const ::testing::TestParamInfo<TileRow>& info) { return std::string(info.param.key); });

}  // namespace
}  // namespace qz::test
