// The real client against the fake service: the pet window opened from the
// map asks for the pet list and the bag, and shows the service's pets.
#include "support/EndToEnd.h"

#include <array>
#include <cstdlib>

namespace qz::test {
namespace {

class PetEndToEndTest : public EndToEndTest<> {
protected:
    // The colour at a point of the pet window's 526 x 410 dp design space in
    // a 1280 x 720 window (one dp a pixel there, the window drawn at 1.1 and
    // centred).
    static std::array<int, 3> windowColour(const std::vector<unsigned char>& px, int width, int height, double x,
                                           double y) {
        const int sx = static_cast<int>(640.0 + (x - 263.0) * 1.1), sy = static_cast<int>(360.0 + (y - 205.0) * 1.1);
        if (sx < 0 || sy < 0 || sx >= width || sy >= height) return {-1, -1, -1};
        const std::size_t i = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(sx)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    static double rowY(int row) { return 212.1 + 17.9 * row + 9.0; }
};

TEST_F(PetEndToEndTest, OpeningThePetWindowFetchesTheServicesPets) {
    ASSERT_TRUE(start({"QZ_DUMP_EV=", "QZ_PET_OPEN=1", "QZ_PET_DO=act:Lobinho:refresh"})) << client.error();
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

// The pet key opens the window over the map with the service's three pets,
// the first selected; picking the third moves the highlight to its row.
TEST_F(PetEndToEndTest, ThePetKeyShowsTheListAndAPickMovesTheSelection) {
    // At the real pace: the list must have arrived before the step after the
    // key press takes its screenshot.
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", shotsEnv(), "QZ_CLOCK_RATE=1",
                       "QZ_OPEN_SEQ=press:w,petact:pick:7003,petact:page:next"}))
        << client.error();
    std::vector<unsigned char> before, opened, picked;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(0, before, w, h)) << log();
    ASSERT_TRUE(shot(1, opened, w, h)) << log();
    ASSERT_TRUE(shot(2, picked, w, h)) << log();
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    EXPECT_EQ(log().find("falha ao carregar pet.rml"), std::string::npos) << log();

    // The frame's title band (dark gold) where the map was before.
    const auto band = windowColour(opened, w, h, 220, 10), bandBefore = windowColour(before, w, h, 220, 10);
    EXPECT_GT(band[0], band[2] + 20) << band[0] << "," << band[1] << "," << band[2];
    EXPECT_NE(band, bandBefore);

    // Three rows: the selected one light blue, the others dark, none below.
    auto blue = [&](const std::vector<unsigned char>& px, int row) { return windowColour(px, w, h, 104, rowY(row))[2]; };
    EXPECT_GT(blue(opened, 0), blue(opened, 1) + 40);
    EXPECT_GT(blue(opened, 2), blue(opened, 3) + 10) << "a row for the third pet, none for a fourth";
    EXPECT_GT(blue(picked, 2), blue(picked, 0) + 40) << "the pick moved the highlight";
    EXPECT_EQ(client.stop().code, 0);
    EXPECT_EQ(log().find("excecao ignorada"), std::string::npos);
}

// The testers' hooks drive the window: the script selects Rex, whose idle
// frame the preview shows facing the server's way, and the logged drag hook,
// which hands its press, moves and release to Game::handlePointer itself
// (not through the shell), puts Rex's first skill into the first empty
// hotbar slot.
TEST_F(PetEndToEndTest, TheLoggedDragHookPutsASkillOnTheHotbarThroughThePointerChain) {
    service.control(R"({"op": "pets-set", "pets": [
        {"id": 8101, "name": "Bolt", "level": 3, "attStrength": 10, "property": {"hp": 30}},
        {"id": 8102, "name": "Rex", "level": 9, "resCode": "2060100000777", "skills": [4101, 4102],
         "attStrength": 20, "property": {"hp": 50}}]})");
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_PET_OPEN=1", "QZ_PET_DO=act:Rex:mode:info", "QZ_PETSK_DRAG=0,-1",
                       "QZ_PET_DEBUG=1", "QZ_PET_FRAME=3"}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("PETSK soltou:") != std::string::npos; }, 180)) << log();
    // The preview shows the frozen frame once the service has said which
    // way Rex faces and that frame has been downloaded and decoded, at the
    // machine's pace: the drag, timed by the game clock, may come first.
    const std::string frameLine =
        "pet quadro: image(/npc-motions/2060100000777/idle/6/3.png?v=npc-hd-v42 contain center)";
    EXPECT_TRUE(client.waitUntil([&] { return log().find(frameLine) != std::string::npos; }, 180)) << log();
    const std::string text = log();
    EXPECT_NE(text.find("PETSK encostou: id=4101"), std::string::npos) << text;
    EXPECT_NE(text.find("PETSK moveu: arrastando=1 id=4101"), std::string::npos) << text;
    const std::size_t at = text.find("PETSK soltou: slot ");
    const int slot = std::atoi(text.c_str() + at + 19);
    EXPECT_NE(text.find("PETSK soltou: slot " + std::to_string(slot) + " = petskill 4101"), std::string::npos) << text;
    EXPECT_NE(text.find("PETSK slot " + std::to_string(slot) + " visivel=1"), std::string::npos) << text;
    EXPECT_EQ(client.stop().code, 0);
    EXPECT_EQ(log().find("excecao ignorada"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
