// The command queue and its pacing, the choice gate, the player's and pet's
// completion, the skill and item choice rules and the hotbar in battle.
#include <gtest/gtest.h>

#include <string>

#include "hud/HudState.h"
#include "tests/battle/bcore/BattleFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;


// Takes battle commands from the choice to the queue and checks what is accepted, held or refused
// on the way. A battle start followed by a command event opens the turn, and a play list closes
// it. Within the turn a skill, item or shortcut opens a pick; the finished player command is
// queued at once or held until the pet's command joins it. The queue takes one list at a time, so
// cases that need a fresh turn start the battle again. The hotbar cases reuse the helpers here but
// load the shortcuts before the battle begins.
class CommandQueue : public BattleTest {
protected:
    // The base set-up goes first, as the two calls after it work on what the fixture prepares.
    // Every case thus begins in turn 1 with a pet that must act.
    void SetUp() override {
        BattleTest::SetUp();
        startBattle(usualFighters());
        cmdReady(1);
    }
    std::string toast() const { return game->hud->toastText; }
    // Sends the list as the inventory event, under a fixed revision text.
    void inventory(const json& items) {
        event("qz:inventory", json{{"inventory", {{"items", items}}}, {"rev", "r1"}});
    }
};

TEST_F(CommandQueue, TheFirstCommandLeavesAtOnceAndLaterOnesWaitForTheRound) {
    ASSERT_TRUE(game->queueBattleCommands(json::array({attack(0)})));
    // No play list has arrived in this battle yet, so there is no round to wait for and the send
    // time is now.
    EXPECT_EQ(b().cmdSendAt, game->gameTime);
    EXPECT_TRUE(b().cmdQueued);
    EXPECT_FALSE(game->battleCanCommand());
    // The refused list must not replace or extend the first, which the next line confirms.
    EXPECT_FALSE(game->queueBattleCommands(json::array({attack(1)})));  // one list at a time
    EXPECT_EQ(b().cmdQueue, json::array({attack(0)}));

    // The next turn: a command 0.5 s after the play list leaves 1.5 s later.
    advance(1.0);
    startBattle(usualFighters());
    cmdReady(1);
    // The play list closes turn 1 and starts the wait; the command event after it opens turn 2,
    // without which the queue would refuse the list.
    playList(json::array());
    cmdReady(2);
    advance(0.5);
    ASSERT_TRUE(game->queueBattleCommands(json::array({attack(0)})));
    // 0.5 s have passed and 1.5 s remain, so the command leaves 2 s after the play list. The
    // tolerance allows for rounding in the clock's sums.
    EXPECT_NEAR(b().cmdSendAt - game->gameTime, 1.5, 1e-9);
}

TEST_F(CommandQueue, QueueRefusesOutsideTheTurn) {
    struct Row {
        const char* name;
        // Runs after the turn has opened and takes the battle out of it.
        std::function<void(BattleTest&)> setUp;
    };
    const Row rows[] = {
        {"spectating", [](BattleTest& t) { t.startBattle(BattleTest::usualFighters(), {{"spectator", 1}}); }},
        {"after the round came", [](BattleTest& t) { t.playList(json::array()); }},
        {"battle over", [](BattleTest& t) { t.playList(json::array({json::array({{{"end", 1}}})})); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh start per row keeps the state one row leaves from reaching the next.
        startBattle(usualFighters());
        cmdReady(1);
        r.setUp(*this);
        EXPECT_FALSE(game->queueBattleCommands(json::array({attack(0)})));
        EXPECT_FALSE(b().cmdQueued);
    }
}

TEST_F(CommandQueue, ThePetPhaseHoldsThePlayersCommand) {
    // Without a pet that must act, the player's command would be queued at once and nothing would
    // be held.
    ASSERT_TRUE(game->petMustAct());
    game->finishPlayerCommand(attack(1));
    EXPECT_TRUE(b().petPhase);
    EXPECT_EQ(b().heldCommand, attack(1));
    EXPECT_FALSE(b().cmdQueued);
    game->finishPetCommand(attack(0));
    EXPECT_FALSE(b().petPhase);
    EXPECT_TRUE(b().heldCommand.is_null());
    // Both commands leave as one list, the player's first.
    EXPECT_EQ(b().cmdQueue, json::array({attack(1), attack(0)}));

    // Without a held command only the pet's leaves.
    startBattle(usualFighters());
    cmdReady(1);
    game->finishPetCommand(attack(0));
    EXPECT_EQ(b().cmdQueue, json::array({attack(0)}));

    // Without a pet that must act the player's command is queued at once.
    startBattle(usualFighters());
    // Mask 1 asks for the player alone, so the pet phase is skipped although the pet is still
    // there.
    cmdReady(1, 1);
    game->finishPlayerCommand(attack(1));
    EXPECT_FALSE(b().petPhase);
    EXPECT_EQ(b().cmdQueue, json::array({attack(1)}));
}

TEST_F(CommandQueue, PetSkillsAreCheckedAgainstThePetsMana) {
    // The pet's skill data reaches the skill table through the pet skill lookup.
    startBattle({{"0", {{"hp", 5}}},
                 {"10", {{"hp", 5}}},
                 {"15", {{"hp", 5}, {"mp", 20}, {"mpMax", 100},
                         {"petSkillMeta", json::array({{{"skillId", 3001}, {"name", "Mordida"}, {"useMp", 30}},
                                                       {{"skillId", 3002}, {"name", "Uivo"}, {"useMp", 0.1}}})}}}});
    cmdReady(1);
    // These lookups are needed, not just checks: they put the pet's skills in the table. A skill
    // missing from the table is chosen without a mana check, so the refusal below would not
    // happen.
    ASSERT_EQ(game->petSkillLevel(3001), 1);
    ASSERT_EQ(game->petSkillLevel(3002), 1);
    // The skill costs 30 and the pet has 20, so the choice is refused and no skill stays chosen.
    game->battleChooseSkill(3001, 1, true);
    EXPECT_EQ(b().alertText, "MP do mascote insuficiente");
    EXPECT_EQ(b().choiceSkillId, 0);
    EXPECT_FALSE(b().petSkillChosen);
    // A cost below 1 is a share of the maximum: 0.1 x 100 = 10, within the 20 held.
    game->battleChooseSkill(3002, 1, true);  // 10 % of 100 MP
    EXPECT_EQ(b().choiceSkillId, 3002);
    EXPECT_TRUE(b().petSkillChosen);
    // The chosen skill takes the place of the pet's plain attack.
    EXPECT_FALSE(b().petAttackArmed);
    EXPECT_EQ(b().choiceName, "Uivo");

    // A pet without an MP maximum pays nothing.
    startBattle({{"0", {{"hp", 5}}}, {"10", {{"hp", 5}}},
                 {"15", {{"hp", 5}, {"petSkillMeta", json::array({{{"skillId", 3001}, {"useMp", 30}}})}}}});
    cmdReady(1);
    ASSERT_EQ(game->petSkillLevel(3001), 1);
    // This skill costs 30 as well, but with no maximum sent the cost is not held against the pet.
    game->battleChooseSkill(3001, 1, true);
    EXPECT_EQ(b().choiceSkillId, 3001);
}

TEST_F(CommandQueue, PlayerSkillsPayRageWithDiscounts) {
    // The cost is a share of the rage maximum, as with mana. Kind 0 is an active skill.
    skillDef(501, {{"name", "Golpe Feroz"}, {"kind", 0}, {"type", 1}, {"useSp", 0.5}});
    game->battleChooseSkill(501, 1, false);  // 0.5 x 150 = 75 rage, 70 held
    EXPECT_EQ(b().alertText, "Atributo de Raiva insuficiente, incapaz de usar a habilidade [Golpe Feroz]");
    EXPECT_EQ(b().choiceMode, 0);

    json fighters = usualFighters();
    // Discounts may come as a number or as text, and an entry that is no object is passed over.
    // With the 0.2 one the cost falls from 75 to 60, below the 70 held, so the skill refused above
    // can now be chosen.
    fighters["10"]["buffs"] = json::array({{{"spDiscount", 0.1}}, {{"spDiscount", "0.2"}}, 3});
    startBattle(fighters);
    cmdReady(1);
    game->battleChooseSkill(501, 2, false);  // floor(0.8 x 75) = 60
    EXPECT_EQ(b().choiceMode, 3);
    EXPECT_EQ(b().choiceSkillId, 501);
    EXPECT_EQ(b().choiceSkillLevel, 2);
    EXPECT_FALSE(b().targetsOwnSide);
    // The pick opens with a target already set.
    EXPECT_EQ(b().choiceTarget, 0);  // the first living opponent
}

TEST_F(CommandQueue, SkillsMissingFromTheTableAreChosenWithoutChecks) {
    game->battleChooseSkill(999, 3, false);
    EXPECT_EQ(b().choiceMode, 3);
    // With no entry to take a name from, a general word stands in, and the skill aims at the
    // opponents.
    EXPECT_EQ(b().choiceName, "Magia");
    EXPECT_FALSE(b().targetsOwnSide);
    EXPECT_FALSE(game->pickTargetsAllies());
}

TEST_F(CommandQueue, TargetSideFollowsTypeAndTargetType) {
    struct Row {
        int type, targetType;
        bool own;
    };
    // Neither value decides alone. Types 5 and 9 aim at the own side even with target type 0,
    // while target type 11 means the own side for type 6 but not for type 8.
    const Row rows[] = {{5, 0, true}, {9, 0, true}, {8, 3, true}, {8, 11, false}, {1, 1, false},
                        {4, 2, false}, {6, 11, true}, {6, 0, false}, {0, 10, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.type) + "/" + std::to_string(r.targetType));
        // The same skill id is defined anew for each row, so only the two types change.
        skillDef(600, {{"name", "X"}, {"type", r.type}, {"targetType", r.targetType}});
        // Drops the pick of the row before, so the side read below comes from this row's choice.
        game->clearBattlePick();
        game->battleChooseSkill(600, 1, false);
        EXPECT_EQ(b().targetsOwnSide, r.own);
        // Target type 3 aims at the own pet at once, so no pick is left open.
        if (r.targetType != 3) {
            EXPECT_EQ(game->pickTargetsAllies(), r.own);
        }
    }
}

TEST_F(CommandQueue, ItemUseRules) {
    // Sent once before the loop; the battle starts in each row leave the bag as it is.
    inventory(json::array({{{"instanceId", 11}, {"templateId", 125}, {"name", "Poção"}},
                           {{"instanceId", 12}, {"templateId", 900}, {"name", "Espada"}}}));
    struct Row {
        const char* name;
        std::function<void(BattleTest&)> setUp;
        std::int64_t item;
        const char* toast;
        bool ok;
    };
    // The rows also fix the order of the checks: the item must exist, then be a potion, and only
    // then does the turn matter. After a play list, item 12 is therefore refused for its kind and
    // item 11 for the turn.
    const Row rows[] = {
        {"unknown item", [](BattleTest&) {}, 99, "Item invalido.", false},
        {"not a potion even out of turn", [](BattleTest& t) { t.playList(json::array()); }, 12,
         "Em batalha so da pra usar itens de vida ou mana.", false},
        {"not the turn", [](BattleTest& t) { t.playList(json::array()); }, 11, "Espere a sua vez para usar o item.",
         false},
        {"already acted", [](BattleTest& t) { t.g().queueBattleCommands(json::array({attack(0)})); }, 11,
         "Voce ja agiu neste turno.", false},
        {"pet phase", [](BattleTest& t) { t.g().finishPlayerCommand(attack(0)); }, 11,
         "Escolha a acao do mascote antes de usar o item.", false},
        {"chosen", [](BattleTest&) {}, 11, "Clique em quem vai receber (voce, mascote ou colega de equipe).", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        startBattle(usualFighters());
        cmdReady(1);
        r.setUp(*this);
        EXPECT_EQ(game->battleUseItem(r.item), r.ok);
        EXPECT_EQ(toast(), r.toast);
        // Mode 4 is the item pick; a refusal leaves no pick open.
        EXPECT_EQ(b().choiceMode, r.ok ? 4 : 0);
    }
    // Reads what the last row left behind, so the accepted choice must stay last in the table.
    EXPECT_EQ(b().choiceItemId, 11);
    EXPECT_EQ(b().choiceName, "Poção");
    EXPECT_TRUE(game->pickTargetsAllies());
}

TEST(PotionKind, NamesAndTemplates) {
    struct Row {
        nlohmann::json item;
        bool potion;
    };
    // A template id, an item type or a word in the name is enough. "Pílula" alone does not count,
    // but "Pílula MP" does.
    const Row rows[] = {
        {{{"templateId", 322}}, true},
        {{{"itemType", 501}}, true},
        {{{"name", "Poção da Vida"}}, true},
        {{{"name", "Pílula MP"}}, true},
        {{{"name", "Pílula"}}, false},
        {{{"name", "Comprimido de Cura"}}, true},
        {{{"name", "Frasco de Espírito"}}, true},
        {{{"name", "Espada"}}, false},
        {{{"name", 5}}, false},
        {nlohmann::json("x"), false},
    };
    // A name that is no text and an item that is no object give false instead of throwing.
    for (const Row& r : rows) EXPECT_EQ(potionKind(r.item), r.potion) << r.item.dump();
}

// Derives from CommandQueue for its toast and inventory helpers.
class Hotbar : public CommandQueue {
protected:
    // Calls the base fixture's set-up and passes over CommandQueue's, which would start the battle
    // before the hotbar is loaded.
    void SetUp() override {
        BattleTest::SetUp();
        // The entries count from 1 but battleUseShortcut counts from 0, so shortcut 2 is the entry
        // with i 3.
        enterWithHotbar(json::array({{{"i", 1}, {"t", "item"}, {"id", 125}},
                                     {{"i", 2}, {"t", "item"}, {"id", 126}},
                                     {{"i", 3}, {"t", "skill"}, {"id", 700}},
                                     {{"i", 4}, {"t", "petskill"}, {"id", 3001}},
                                     {{"i", 30}, {"t", "skill"}, {"id", 701}}}));
        startBattle(usualFighters());
        cmdReady(1);
    }
};

TEST_F(Hotbar, ShortcutsStartTheMatchingChoiceOrSayWhyNot) {
    // Template 126 has two stacks, the first with quantity 0, so the lookup must go on to the
    // second.
    inventory(json::array({{{"instanceId", 0}, {"templateId", 125}, {"quantity", 3}},
                           {{"instanceId", 21}, {"templateId", 126}, {"quantity", 0}},
                           {{"instanceId", 22}, {"templateId", 126}, {"quantity", 2}, {"name", "Poção Azul"}}}));
    skillDef(701, {{"name", "Passiva"}, {"kind", 2}, {"type", 1}});
    // False is kept for an empty slot. The refusals below return true, because the shortcut was
    // handled and a toast gives the reason.
    EXPECT_FALSE(game->battleUseShortcut(5));  // empty

    // An index out of range is clamped: -3 becomes 0, and 45 further down becomes 29, the last
    // slot.
    EXPECT_TRUE(game->battleUseShortcut(-3));  // slot 0: first stack has no instance id
    EXPECT_EQ(toast(), "Esse item acabou na mochila.");
    EXPECT_TRUE(game->battleUseShortcut(1));  // the used-up stack is skipped
    EXPECT_EQ(b().choiceItemId, 22);
    // Closes the item pick before the skill shortcuts are tried.
    game->clearBattlePick();

    EXPECT_TRUE(game->battleUseShortcut(45));  // slot 29: a passive skill
    EXPECT_EQ(toast(), "So magias ativas do personagem podem ser usadas na sua vez.");
    // The pet's skill answers differently by moment: here it must wait for the pet's turn, later
    // the fighting pet lacks it, and after the play list the turn is over.
    EXPECT_TRUE(game->battleUseShortcut(3));
    EXPECT_EQ(toast(), "Magia do mascote: use na vez do mascote.");
    EXPECT_TRUE(game->battleUseShortcut(2));  // not in the table: level 1
    EXPECT_EQ(b().choiceSkillId, 700);
    EXPECT_EQ(b().choiceSkillLevel, 1);

    // The pet must act, so this command is held and the pet phase opens instead of the list
    // leaving.
    game->finishPlayerCommand(attack(0));  // the pet's turn now
    EXPECT_TRUE(game->battleUseShortcut(2));
    EXPECT_EQ(toast(), "Na vez do mascote so da pra usar as magias dele.");
    EXPECT_TRUE(game->battleUseShortcut(3));
    EXPECT_EQ(toast(), "O mascote em luta nao tem essa magia.");

    // Completes the list, which is then queued, so the player counts as having acted.
    game->finishPetCommand(attack(0));
    EXPECT_TRUE(game->battleUseShortcut(2));
    EXPECT_EQ(toast(), "Voce ja agiu neste turno.");
    // Once the round arrives the reason changes from having acted to waiting for the next turn.
    playList(json::array());
    EXPECT_TRUE(game->battleUseShortcut(2));
    EXPECT_EQ(toast(), "Espere o seu turno para usar a magia.");
    EXPECT_TRUE(game->battleUseShortcut(3));
    EXPECT_EQ(toast(), "Espere a vez do mascote para usar a magia dele.");
}

TEST_F(Hotbar, PetSkillLevelsFollowTheLevelTrack) {
    // The first skill has a track of three levels with ids of their own; the second is named by
    // "id" and has no track.
    startBattle({{"0", {{"hp", 5}}}, {"10", {{"hp", 5}}},
                 {"15", {{"hp", 5},
                         {"petSkillMeta",
                          json::array({{{"skillId", 1}, {"name", "Trilha"}, {"type", 2}, {"targetNum", 2},
                                        {"levelTrack", json::array({{{"skillId", 41}, {"learned", true}, {"level", 3},
                                                                     {"targetNum", 4}, {"useMp", 12}},
                                                                    {{"skillId", 42}, {"level", 4}},
                                                                    {{"skillId", 43}, {"learned", 1}}})}},
                                       {{"id", 50}}})}}}});
    // Must come before the table is read: the lookup fills the entry, and at() throws for a
    // missing one.
    EXPECT_EQ(game->petSkillLevel(41), 3);
    EXPECT_EQ(b().skillTable.at(41).name, "Trilha");
    EXPECT_EQ(b().skillTable.at(41).type, 2);
    // The track's own value 4 wins over the skill's 2, while name and type, which the track lacks,
    // come from the skill.
    EXPECT_EQ(b().skillTable.at(41).targetNum, 4);
    EXPECT_EQ(b().skillTable.at(41).useMp, 12.0);
    // -1 means the pet has the skill but has not learned it, even though a level is given; 0 means
    // the pet does not have it.
    EXPECT_EQ(game->petSkillLevel(42), -1);  // no "learned": not learned
    // A numeric 1 counts as learned, and a missing level reads as 1.
    EXPECT_EQ(game->petSkillLevel(43), 1);
    EXPECT_EQ(b().skillTable.at(43).targetNum, 2);  // the skill entry's
    EXPECT_EQ(game->petSkillLevel(50), 1);   // no level track: learned at level 1
    EXPECT_EQ(game->petSkillLevel(51), 0);
    EXPECT_EQ(game->petSkillLevel(0), 0);
}

}  // namespace
}  // namespace qz::test
