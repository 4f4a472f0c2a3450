// The real program against the fake service's skills: the window opens and
// asks for the document, a tap on the learn button asks for confirmation,
// the confirmed level is learned by the service and the document comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class SkillsEndToEndTest : public EndToEndTest<> {
protected:
    json calls() { return json::parse(service.control(R"({"op": "skills-log"})"))["calls"]; }
    int countOf(const std::string& method, int accepted = -1) {
        int n = 0;
        for (const json& c : calls())
            if (c["method"] == method && (accepted < 0 || c.value("accepted", false) == (accepted == 1))) ++n;
        return n;
    }
};

TEST_F(SkillsEndToEndTest, TheWindowOpensAndALevelIsLearnedAfterConfirmation) {
    service.control(R"({"op": "skills-reset"})");
    // Row 0 is "Golpe Flamejante" (three levels): its learn button starts at
    // 172 + 16 x 3 dp in the window, 11 dp below the row top at 42. At
    // 800 x 600 (dp ratio 0.625) the window stands at 438, 280 dp.
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_OPEN_SEQ=skills,skills,press:modal:go,skills", "QZ_SKILLS_TAP=671,346",
                       shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return countOf("learnSkill") >= 1; }, 180)) << log() << calls().dump(1);
    EXPECT_GE(countOf("showSkill"), 1);
    EXPECT_EQ(countOf("learnSkill", 1), 1) << calls().dump(1);
    for (const json& c : calls())
        if (c["method"] == "learnSkill") { EXPECT_EQ(c["args"], json::array({nullptr, 4102})); }
    ASSERT_TRUE(client.waitUntil(
        [&] { return log().find("MAGIAS aprender ok=1 msg=Magia aprendida: Golpe Flamejante.") != std::string::npos; },
        120))
        << log();
    EXPECT_NE(log().find("MAGIAS toque 671,346"), std::string::npos);
    // The result asks for the document again.
    ASSERT_TRUE(client.waitUntil([&] { return countOf("showSkill") >= 2; }, 60)) << calls().dump(1);

    // The window is on screen: its frame colour at its centre area.
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(shot(3, pixels, width, height)) << log();
    int frame = 0;
    for (int y = height / 2 - 20; y < height / 2 + 20; ++y) {
        for (int x = width / 2 - 20; x < width / 2 + 20; ++x) {
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            if (p[0] < 60 && p[1] < 50 && p[2] < 40) ++frame;  // the window's dark brown
        }
    }
    EXPECT_GT(frame, 800) << "the skills window covers the middle of the screen";
}

// Hovering a skill row shows its tooltip beside the pointer: the window
// opens on the first tab and the pointer rests on the first row's icon once
// the hook starts (after 12 s of game time; the step screenshots run every 2.5 s).
TEST_F(SkillsEndToEndTest, HoveringASkillRowShowsItsTooltip) {
    service.control(R"({"op": "skills-reset"})");
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_SKILLS_OPEN=0,0", "QZ_TIP_AT=326,218",
                       "QZ_OPEN_SEQ=nop,nop,nop,nop,nop,nop,nop", shotsEnv()}))
        << client.error();
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(shot(6, pixels, width, height)) << log();
    ASSERT_EQ(width, 800);
    // The tooltip's title ("Golpe Flamejante" in its gold) right of and below the pointer.
    int title = 0;
    for (int y = 226; y < 250; ++y) {
        for (int x = 336; x < 482; ++x) {
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            if (p[0] > 225 && p[1] > 195 && p[2] > 95 && p[2] < 175) ++title;
        }
    }
    EXPECT_GT(title, 40) << "the tooltip's title shows beside the hovered row";
}

}  // namespace
}  // namespace qz::test
