// The real program against the fake service's skills: the window opens and
// asks for the document, a tap on the learn button asks for confirmation,
// the confirmed level is learned by the service and the document comes back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// A point of the skills window (404 x 400 dp, centred on the screen) in
// screen dp, for an 800 x 600 window drawn at the smallest stage fit.
std::string skillsPoint(float x, float y) {
    const float k = Ui::kMinStageFit;
    char text[48];
    std::snprintf(text, sizeof text, "%.0f,%.0f", static_cast<double>((800.0f / k - 404.0f) / 2.0f + x),
                  static_cast<double>((600.0f / k - 400.0f) / 2.0f + y));
    return text;
}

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
    // 172 + 16 x 3 dp in the window, 11 dp below the row top at 42.
    const std::string tap = skillsPoint(233.0f, 66.0f);
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_OPEN_SEQ=skills,skills,press:modal:go,skills", "QZ_SKILLS_TAP=" + tap,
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
    EXPECT_NE(log().find("MAGIAS toque " + tap), std::string::npos);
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
// the hook starts (once the map has settled; the step screenshots run every 2.5 s).
TEST_F(SkillsEndToEndTest, HoveringASkillRowShowsItsTooltip) {
    service.control(R"({"op": "skills-reset"})");
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_SKILLS_OPEN=0,0", "QZ_TIP_AT=326,240",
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

// Each skill's tooltip tells what that skill does: the pointer rests on the
// middle of the second row ("Escudo de Gelo", 98 to 147 dp down the window)
// and the tooltip it shows there is that skill's, with its own description.
TEST_F(SkillsEndToEndTest, ATooltipDescribesItsOwnSkill) {
    service.control(R"({"op": "skills-reset"})");
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_SKILLS_OPEN=0,0", "QZ_TIP_AT=326,240",
                       "QZ_OPEN_SEQ=nop,nop,nop,nop,nop,nop,nop", shotsEnv()}))
        << client.error();
    // The tooltip is placed once the map has settled, before the last step's screenshot.
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(shot(6, pixels, width, height)) << log();
    const std::string tip = "MAGIAS dica ";
    const std::string text = log();
    const std::size_t at = text.find(tip);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at + tip.size(), text.find('\n', at) - at - tip.size());
    EXPECT_EQ(line.rfind("Escudo de Gelo: ", 0), 0u) << line;
    EXPECT_NE(line.find("gelo"), std::string::npos) << line;
    EXPECT_EQ(line.find("fogo"), std::string::npos) << line;
}

// The whole way of a skill from the window into a fight, with the mouse
// through the event queue: a click on the learn button of "Golpe
// Flamejante" and the confirmation, then its level 2 button (enabled once
// learned) dragged onto the hotbar's second slot (the service keeps the
// shortcut); the service starts its fight, the key "2" casts the level and
// a click on the first opponent's figure aims it (the pet defends with
// "d"): the round's command carries the learned level's skill.
TEST_F(SkillsEndToEndTest, ALearnedSkillDraggedToTheHotbarIsCastInBattleByItsKey) {
    service.control(R"({"op": "skills-reset"})");
    ASSERT_TRUE(start({"QZ_WINDOW=800x600",
                       "QZ_OPEN_SEQ=skills,mclick:skills:.rq.en,press:modal:go,mdrag:skills:.lb.l2.en|hud:#hs-1",
                       "QZ_BATTLE_LOG=1", "QZ_BATTLE_DO=ui:press:2,click,press:d"}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return countOf("learnSkill", 1) >= 1; }, 180)) << log() << calls().dump(1);

    const auto shortcuts = [&] {
        std::vector<json> out;
        const json l = json::parse(service.control(R"({"op": "combatui-log"})"), nullptr, false);
        if (l.is_object() && l["log"].is_array())
            for (const json& e : l["log"])
                if (e.value("method", "") == "setShortcut") out.push_back(e.value("args", json()));
        return out;
    };
    ASSERT_TRUE(client.waitUntil([&] { return !shortcuts().empty(); }, 120)) << log();
    EXPECT_EQ(shortcuts(), (std::vector<json>{json{nullptr, {{"slot", 2}, {"type", "skill"}, {"id", 4102}}}}));

    ASSERT_TRUE(client.waitUntil(
        [&] { return json::parse(service.control(R"({"op": "battle-start"})"))["started"] == 1; }, 120))
        << log();
    const auto commands = [&] { return json::parse(service.control(R"({"op": "battle-log"})"))["commands"]; };
    ASSERT_TRUE(client.waitUntil([&] { return !commands().empty(); }, 180)) << log();
    const json first = commands()[0];
    EXPECT_EQ(first["accepted"], true) << first.dump();
    ASSERT_EQ(first["list"].size(), 2u) << first.dump();
    EXPECT_EQ(first["list"][0]["action"], -50) << first.dump();
    EXPECT_EQ(first["list"][0]["id"], 4102) << first.dump();
    EXPECT_EQ(first["list"][0]["tid"], 0) << first.dump();
    EXPECT_EQ(first["list"][1]["action"], -20) << first.dump();
    EXPECT_NE(log().find("BATALHA tecla 2"), std::string::npos) << log();
}

}  // namespace
}  // namespace qz::test
