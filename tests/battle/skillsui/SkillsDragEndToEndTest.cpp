// The real program at both window sizes, its mouse driven through the
// event queue as a hand drives it (a move, the press, moves with the button
// held, the release, one a frame): the learned skill dragged from the skills
// window onto each slot of the hotbar's first row and onto the auto-combat
// window's skill slots, released over the map, and shortcuts dragged from
// one hotbar slot to another and off the bar. What the service is sent and
// what the screen shows: the slot's level mark, no drag ghost left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The icon of the first row: "Golpe Flamejante", its level 1 (4101) learned.
constexpr const char* kSkillIcon = "skills:.row .ico";
// A point of the map left of every window, over none of the HUD's slots.
constexpr const char* kOverTheMap = "@100:300";

struct Drop {
    float fromX = 0, fromY = 0, toX = 0, toY = 0;
    std::string ghosts;
    // The window whose drag picture stood under the pointer as the button
    // was let go ("nenhum" for none), and the picture's middle, in pixels.
    std::string endOwner = "nenhum";
    float endX = -1, endY = -1;
};

class SkillsDragEndToEndTest : public LeanEndToEndTest<::testing::TestWithParam<const char*>> {
protected:
    bool run(const std::string& steps) {
        return start({std::string("QZ_WINDOW=") + GetParam(), "QZ_OPEN_SEQ=" + steps, shotsEnv()});
    }
    std::vector<json> calls(const char* op, const std::string& method) {
        std::vector<json> out;
        const json l = json::parse(service.control(std::string(R"({"op": ")") + op + "\"}"), nullptr, false);
        if (l.is_object() && l["log"].is_array())
            for (const json& e : l["log"])
                if (e.value("method", "") == method) out.push_back(e.value("args", json()));
        return out;
    }
    // The drags the client let go, in order, as it logged them.
    std::vector<Drop> drops() const {
        std::vector<Drop> out;
        const std::string text = log();
        const std::string mark = "OPEN mdrag solto ", end = "OPEN mdrag fantasma no fim: ";
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
            Drop d;
            char ghosts[64] = {};
            if (std::sscanf(text.c_str() + at + mark.size(), "%f,%f -> %f,%f fantasmas: %63[^\n]", &d.fromX, &d.fromY,
                            &d.toX, &d.toY, ghosts) != 5)
                continue;
            d.ghosts = ghosts;
            const std::size_t last = text.rfind(end, at);
            char owner[32] = {};
            if (last != std::string::npos &&
                std::sscanf(text.c_str() + last + end.size(), "%31s %f,%f", owner, &d.endX, &d.endY) >= 1)
                d.endOwner = owner;
            out.push_back(d);
        }
        return out;
    }
    // A drag that went wrong, as the client's log shows it at once: one
    // that found nothing to drag, one whose picture was not under the
    // pointer as the button was let go (the window that holds the press
    // lost its moves), or one whose picture stayed after the release.
    std::string failedDrag() const {
        if (log().find("nada para arrastar") != std::string::npos) return "a drag found nothing to drag";
        const std::vector<Drop> all = drops();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Drop& d = all[i];
            const std::string which = "drag " + std::to_string(i) + ": ";
            if (d.ghosts != "nenhum") return which + "its picture stayed after the release (" + d.ghosts + ")";
            if (d.endOwner == "nenhum") return which + "no picture under the pointer as the button was let go";
            // The hotbar's picture stands 2 dp up and left of the pointer.
            if (std::abs(d.endX - d.toX) > 4.0f || std::abs(d.endY - d.toY) > 4.0f)
                return which + "the picture of " + d.endOwner + " stood at " + std::to_string(d.endX) + "," +
                       std::to_string(d.endY) + ", not under the pointer let go at " + std::to_string(d.toX) + "," +
                       std::to_string(d.toY);
        }
        return {};
    }
};

// Pixels of the slot's level mark ("L1", in its green) around a slot's middle.
int levelMarkPixels(const std::vector<unsigned char>& pixels, int width, int height, float x, float y) {
    int n = 0;
    for (int py = static_cast<int>(y) - 18; py <= static_cast<int>(y) + 18; ++py) {
        for (int px = static_cast<int>(x) - 18; px <= static_cast<int>(x) + 18; ++px) {
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            const unsigned char* p = &pixels[(static_cast<std::size_t>(py) * width + px) * 4];
            if (p[1] > 190 && p[0] > 120 && p[0] < 200 && p[2] > 70 && p[2] < 150) ++n;
        }
    }
    return n;
}

TEST_P(SkillsDragEndToEndTest, TheSkillReachesEveryHotbarSlotAndMovesAlongTheBar) {
    // Steps 1-10 drag the skill onto slots 0-9; 11 lets it go over the map;
    // 12 closes the window; 13 drags slot 1 off the bar and 14 slot 2 onto
    // the emptied slot 1.
    std::string steps = "skills";
    for (int slot = 0; slot < 10; ++slot) steps += std::string(",mdrag:") + kSkillIcon + "|hud:#hs-" + std::to_string(slot);
    steps += std::string(",mdrag:") + kSkillIcon + "|" + kOverTheMap;
    steps += std::string(",press:skills:sk-close,mdrag:hud:#hs-1|") + kOverTheMap + ",mdrag:hud:#hs-2|hud:#hs-1,nop";
    ASSERT_TRUE(run(steps)) << client.error();

    std::vector<json> expected;
    for (int slot = 1; slot <= 10; ++slot) expected.push_back(json{nullptr, {{"slot", slot}, {"type", "skill"}, {"id", 4101}}});
    expected.push_back(json{nullptr, {{"slot", 2}, {"clear", true}}});
    expected.push_back(json{nullptr, {{"slot", 2}, {"type", "skill"}, {"id", 4101}}});
    expected.push_back(json{nullptr, {{"slot", 3}, {"clear", true}}});
    const auto shortcuts = [&] { return calls("combatui-log", "setShortcut"); };
    ASSERT_TRUE(client.waitUntil([&] { return shortcuts().size() >= expected.size() || !failedDrag().empty(); }, 120))
        << log() << json(shortcuts()).dump();
    ASSERT_EQ(failedDrag(), "") << log();
    EXPECT_EQ(shortcuts(), expected) << json(shortcuts()).dump();

    std::vector<unsigned char> before, filled, after;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(1, before, w, h)) << log();
    ASSERT_TRUE(shot(11, filled, w, h)) << log();
    ASSERT_TRUE(shot(15, after, w, h)) << log();
    const std::vector<Drop> d = drops();
    ASSERT_EQ(d.size(), 13u) << log();
    for (std::size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i].ghosts, "nenhum") << "drag " << i << " left its ghost";
    // Each slot shows the skill's level once it was dropped there.
    for (int slot = 1; slot < 10; ++slot) {
        const Drop& at = d[static_cast<std::size_t>(slot)];
        EXPECT_LT(levelMarkPixels(before, w, h, at.toX, at.toY), 3) << "slot " << slot << " held a skill before";
        EXPECT_GT(levelMarkPixels(filled, w, h, at.toX, at.toY), 6) << "slot " << slot << " shows no skill";
    }
    // Slot 1 holds the shortcut of slot 2 again; slot 2 is empty.
    EXPECT_GT(levelMarkPixels(after, w, h, d[1].toX, d[1].toY), 6);
    EXPECT_LT(levelMarkPixels(after, w, h, d[2].toX, d[2].toY), 3);
}

TEST_P(SkillsDragEndToEndTest, TheSkillFillsTheAttackAndRuleSlotsOfTheAutoCombatWindow) {
    // The auto-combat window first, the skills window over it; the
    // character's column: row 0 (attack skill) and row 1 (a rule) take a
    // skill, row 2 takes only items.
    ASSERT_TRUE(run(std::string("combat,skills,nop,mdrag:") + kSkillIcon + "|combat:.slot^0,mdrag:" + kSkillIcon +
                    "|combat:.slot^1,mdrag:" + kSkillIcon + "|combat:.slot^2,nop"))
        << client.error();
    const auto saved = [&] { return calls("bcmd-log", "saveAutoBattleConfig"); };
    ASSERT_TRUE(client.waitUntil([&] { return saved().size() >= 2 || !failedDrag().empty(); }, 120)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return drops().size() >= 3 || !failedDrag().empty(); }, 60)) << log();
    ASSERT_EQ(failedDrag(), "") << log();
    const json last = saved().back()[1];
    EXPECT_EQ(last.value("playerSkillId", 0), 4101) << last.dump();
    EXPECT_EQ(last.value("playerHealId", 0), 4101) << last.dump();
    EXPECT_EQ(last.value("playerHealKind", ""), "skill") << last.dump();
    EXPECT_NE(last.value("playerMpItemId", 0), 4101) << "the item slot took a skill: " << last.dump();
    for (const Drop& d : drops()) EXPECT_EQ(d.ghosts, "nenhum");
    EXPECT_TRUE(calls("combatui-log", "setShortcut").empty()) << "a drop on the window reaches no hotbar slot";
}

INSTANTIATE_TEST_SUITE_P(Windows, SkillsDragEndToEndTest, ::testing::Values("1280x720", "800x600"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "800x600" ? "w800_600" : "w1280_720";
                         });

}  // namespace
}  // namespace qz::test
