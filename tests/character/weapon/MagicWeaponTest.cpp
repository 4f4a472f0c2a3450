// The magic weapon's information and technique dialogs: opening, the
// header and rows they show, their actions and the results of their calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/WeaponViews.h"
#include "hud/HudState.h"
#include "tests/character/weapon/WeaponFixture.h"

namespace qz::test {
namespace weapon_magic {

// Opens the magic weapon dialogs, feeds them equipment events and call results, and checks the
// generated markup, the toasts and the calls that reach the service. Two kinds of test share the
// work: fixture tests drive a game through mwOpen, mwAction and reply, while the plain ones call
// the text builders directly with hand-made JSON. Reading the recorded calls consumes them, so
// each check sees only what was sent since the previous read, and the order of reads within a test
// matters.
class MagicWeaponTest : public WeaponTest {
protected:
    void equip(const json& slots) { game->handleEvent(NetEvent{"qz:equipment", json{{"equipment", {{"slots", slots}}}}}); }
    std::string modal(const char* id) { return inner(cs().modalDoc, id); }
    std::string toast() { return game->hud->toastText; }
};

// Zero and negative instance ids are turned away before any state is stored, so the mode stays 0,
// the value the dialog also returns to on closing.
TEST_F(MagicWeaponTest, InvalidInstanceChangesNothing) {
    for (std::int64_t id : {0, -4}) game->mwOpen(1, id, "Arma", "", 0);
    EXPECT_EQ(cs().mwMode, 0);
    EXPECT_EQ(cs().weapon.mwInstanceId, 0);
    EXPECT_TRUE(methods().empty());
}

TEST_F(MagicWeaponTest, InformationShowsGrowthStageAndTwoStats) {
    // The weapon must be in the equipment before opening: the header is built from this entry, and
    // no call is made to fetch it.
    equip(json::array({{{"instanceId", 55},
                        {"starLevel", 7},
                        {"upgradeNum", 5},
                        {"mwStage", 2},
                        {"mwStageMax", 5},
                        {"statLines", json::array({{{"label", "HP"}, {"value", 1250}},
                                                   {{"label", "Ataque"}, {"value", 99}},
                                                   {{"label", "Velocidade"}, {"value", 3.5}}})}}}));
    game->mwOpen(1, 55, "", "", 0);
    EXPECT_TRUE(methods().empty());
    EXPECT_EQ(cs().mwMode, 1);
    // The name passed to mwOpen was empty, so the title falls back to a fixed text.
    EXPECT_EQ(modal("head"), "Arma Celestial");
    // Three stat lines went in, but the header carries just HP and Velocidade; Ataque is left out.
    EXPECT_EQ(mwInfoHeader(game->findEquippedById(55)),
              "Crescimento 7/20  ·  Estágio 2/5  ·  HP 1250  ·  Velocidade 3.5");
    EXPECT_NE(modal("msg").find("Crescimento 7/20"), std::string::npos);
    EXPECT_EQ(count(modal("body"), "class=\"opt\""), 3);
    game->mwAction("grow", "");
    game->mwAction("stage", "");
    const std::vector<json> calls = rpcCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (json{{"method", "mWeaponUpgrade"}, {"args", json::array({nullptr, 55})}}));
    EXPECT_EQ(calls[1], (json{{"method", "magicWeaponStage"}, {"args", json::array({nullptr, 55})}}));
    // An empty result still counts as success and gets the default text; a message in the result,
    // as in the stage reply below, replaces it.
    reply("mWeaponUpgrade", json::object());
    EXPECT_EQ(toast(), "Crescimento aplicado.");
    EXPECT_GT(cs().equipRefreshAt, 0.0);
    reply("magicWeaponStage", json{{"message", "Subiu!"}});
    EXPECT_EQ(toast(), "Subiu!");
}

TEST(MagicWeaponTextTest, HeaderAndValues) {
    using json = nlohmann::json;
    EXPECT_EQ(mwInfoHeader(nullptr), "");
    // A stage maximum of 0 drops the whole stage part, the bare 5 among the stat lines is skipped,
    // and 3.0 prints without decimals.
    const json item = {{"starLevel", 7}, {"upgradeNum", 5}, {"mwStageMax", 0},
                       {"statLines", json::array({{{"label", "HP"}, {"value", 3.0}}, 5})}};
    EXPECT_EQ(mwInfoHeader(&item), "Crescimento 7/20  ·  HP 3");
    EXPECT_EQ(statValueText(json("12%")), "12%");
    EXPECT_EQ(statValueText(json(true)), "");
    EXPECT_EQ(statValueText(json(2.5)), "2.5");
}

TEST(MagicWeaponTextTest, TechniqueRows) {
    using json = nlohmann::json;
    const auto count = countPieces;
    // The flag counts as set when it is 1 or true. The entry with 0 and the plain string yield no
    // row, so five entries give three rows.
    const json list = json::array({{{"redefinable", 1}, {"level", 0}, {"name", "Golpe"}, {"position", 2}},
                                   {{"redefinable", true}, {"level", 4}, {"skillId", 812}, {"position", 3}},
                                   {{"redefinable", 1}, {"level", 15}, {"curName", "Raio"}, {"name", "X"}},
                                   {{"redefinable", 0}, {"name", "Oculta"}}, "lixo"});
    const std::string rows = mwTechniqueRows(list, 0);
    EXPECT_EQ(count(rows, "class=\"opt row\""), 3);
    // Level 0 reads as locked; other levels are drawn as strokes, 4 giving IIII and 15 stopping at
    // nine.
    EXPECT_NE(rows.find(" (bloqueada)"), std::string::npos);
    // An entry without a name shows its skill id after a #, while curName wins over name when both
    // are present.
    EXPECT_NE(rows.find("#812</span><small style=\"opacity: 0.6;\"> (IIII)"), std::string::npos);
    EXPECT_NE(rows.find("Raio</span><small style=\"opacity: 0.6;\"> (IIIIIIIII)"), std::string::npos);
    EXPECT_EQ(rows.find("Oculta"), std::string::npos);
    // With no reset items every button is off; with one, the button carries the technique's
    // position as its id.
    EXPECT_EQ(count(rows, "class=\"btn off\""), 3);
    EXPECT_NE(mwTechniqueRows(list, 1).find("data-act=\"tech-reset\" data-id=\"2\""), std::string::npos);
    EXPECT_EQ(mwTechniqueRows(json::array(), 1),
              "<div class=\"dim\" style=\"font-size: 10dp; padding: 4dp;\">Nenhuma tecnica crescente.</div>");
}

TEST_F(MagicWeaponTest, TechniquesListResetAndRefusal) {
    game->mwOpen(1, 77, "Lâmina", "ic", 3);
    game->mwAction("tech", "");
    EXPECT_EQ(cs().mwMode, 3);
    EXPECT_EQ(cs().weapon.mwName, "Lâmina");
    EXPECT_EQ(cs().weapon.mwIcon, "");
    EXPECT_EQ(modal("head"), "Redefinir técnicas: Lâmina");
    EXPECT_EQ(methods(), std::vector<std::string>{"getMWSkills"});
    // Without reset items a reset sends nothing.
    game->mwAction("tech-reset", "2");
    EXPECT_TRUE(methods().empty());
    reply("getMWSkills", json{{"skills", json::array({{{"redefinable", 1}, {"level", 2}, {"name", "Golpe"},
                                                        {"position", 2}}})},
                              {"resetStoneCount", 2}});
    EXPECT_EQ(cs().weapon.mwResetStones, 2);
    EXPECT_NE(modal("body").find("Golpe"), std::string::npos);
    game->mwAction("tech-reset", "2");
    const std::vector<json> calls = rpcCalls();
    ASSERT_EQ(calls.size(), 1u);
    // The button's text id "2" arrives as the number 2, after the weapon's instance id.
    EXPECT_EQ(calls[0], (json{{"method", "magicWeaponResetSkill"}, {"args", json::array({nullptr, 77, nullptr, 2})}}));
    // A refused reset shows the failure text and leaves the list alone; only a successful one
    // requests the techniques again.
    reply("magicWeaponResetSkill", json{{"flag", false}});
    EXPECT_EQ(toast(), "Falha ao redefinir.");
    EXPECT_TRUE(methods().empty());
    reply("magicWeaponResetSkill", json{{"succ", true}});
    EXPECT_EQ(toast(), "Técnica redefinida.");
    EXPECT_EQ(methods(), std::vector<std::string>{"getMWSkills"});
    // A malformed list gives an empty list and no reset items.
    reply("getMWSkills", json("nada"));
    EXPECT_EQ(cs().weapon.mwResetStones, 0);
    EXPECT_NE(modal("body").find("Nenhuma tecnica crescente."), std::string::npos);
    game->mwAction("close", "");
    EXPECT_EQ(cs().mwMode, 0);
    EXPECT_FALSE(game->isModalOpen());
}

}  // namespace weapon_magic
}  // namespace qz::test
