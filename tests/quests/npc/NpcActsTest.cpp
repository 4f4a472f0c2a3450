// The NPC dialog's acts: pages, function buttons, the NPC's built-in
// services, travel to a destination, reward picks and walks to quest NPCs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "market/MarketState.h"
#include "tests/quests/npc/NpcDialogFixture.h"

namespace qz::test {
namespace {

// Each test opens a dialog as the game does, with a click on the NPC followed by the info push,
// then runs acts and checks the dialog's state, the toast and the calls that reached the service.
// The click has to come before the info that answers it. Reading the calls waits for a marker
// call, so what was sent before it is already in the log.
TEST_F(NpcDialogTest, PagesFollowTheActs) {
    openIara();
    // Leading digits are enough: "2x" selects index 2.
    act("open", "2x");
    EXPECT_EQ(quests().npcMode, 0);
    EXPECT_EQ(quests().npcQuestSel, 2);
    act("open", "abc");
    EXPECT_EQ(quests().npcQuestSel, 0) << "an id that is not a number selects the first quest";
    // Unlike "open", which takes an index, "hq" takes a qid and searches for it: 8105 stands at
    // index 3 of her list.
    act("hq", "8105");
    EXPECT_EQ(selected().value("qid", 0), 8105);
    act("hq", "4242");
    EXPECT_EQ(selected().value("qid", 0), 8105) << "no such quest: nothing";
    act("close");
    EXPECT_FALSE(quests().npcOpen);
    EXPECT_TRUE(quests().npcDirty);
}

TEST_F(NpcDialogTest, TransportThenGoTravelsToTheChosenDestination) {
    pushNpc(5202, "Barqueiro Caio", 760, 520, 3);
    game->clickNpc(5202);
    info({{"npcId", 5202}, {"funcInfo", "1002,Floresta,10|x|1001,Vila"}});
    ASSERT_EQ(funcKeys(), (std::vector<std::string>{"transport", "mail"}));
    // Only turns the page; the single call counted below shows that nothing was sent at this
    // point.
    act("func", "transport");
    EXPECT_TRUE(quests().npcOpen);
    EXPECT_EQ(quests().npcMode, 1);
    act("go", "2");
    EXPECT_FALSE(quests().npcOpen);
    EXPECT_EQ(toast(), "Viajando...");
    const std::vector<json> trips = calls("npcFuncOther");
    ASSERT_EQ(trips.size(), 1u);
    // The destination goes out as the number 2, behind a null and the NPC's id.
    EXPECT_EQ(trips[0], json::array({nullptr, 5202, 2}));
    // The service's line about the trip is its result's toast.
    answer("npcFuncOther", json::object(), "Viagem ao destino 2.");
    EXPECT_EQ(toast(), "Viagem ao destino 2.");
    // The text was used up by the toast and does not remain as a say line as well.
    EXPECT_TRUE(lastSay().empty());

    // A planting NPC says so.
    game->clickNpc(5202);
    info({{"npcId", 5202}, {"funcInfo", "1002,Horta"}, {"plant", 1}});
    act("func", "transport");
    // A destination that is not a number becomes 0 and is still sent.
    act("go", "x");
    EXPECT_EQ(toast(), "Plantando...");
    // The first trip is still in the log, so only the last call counts.
    EXPECT_EQ(calls("npcFuncOther").back(), json::array({nullptr, 5202, 0}));
}

TEST_F(NpcDialogTest, ButtonsAndServicesByKind) {
    struct Case {
        const char* name;
        std::int64_t npcId;
        int type;
        const char* key;
        const char* toast;
    };
    // The plain service puts the NPC's own name before its message, "Balsa" here, while the panels
    // use fixed labels. A key without a meaning still closes the dialog but shows nothing.
    const Case cases[] = {
        {"service", 7101, 1, "service", "Balsa: este serviço entra numa próxima etapa."},
        {"auction", 7102, 5, "auction", "Leilao: este painel entra numa próxima etapa."},
        {"skill", 7103, 6, "skill", "Habilidades: este painel entra numa próxima etapa."},
        {"tutor", 7104, 16, "tutor", "Assistente: este painel entra numa próxima etapa."},
        {"guild", 7105, 17, "guild", "Cla: este painel entra numa próxima etapa."},
        {"unknown key on a plain NPC", 7106, 1, "nada", ""},
    };
    for (const Case& c : cases) {
        pushNpc(c.npcId, "Balsa", 600, 400, c.type);
        game->clickNpc(c.npcId);
        info({{"npcId", c.npcId}, {"npcQuest", {{"list", {{"a", quest(1, 102, "Uma")}}}}}});
        // Clears what an earlier row left, or the last row, which expects no toast, would see the
        // previous one.
        game->hud->toastText.clear();
        act("func", c.key);
        EXPECT_FALSE(quests().npcOpen) << c.name;
        EXPECT_EQ(toast(), c.toast) << c.name;
    }
    // The mail of a type-3 NPC that is not in the scene only closes the dialog.
    game->clickNpc(7999);
    // 7999 was never pushed into the scene, so its type can only come from this info; that is
    // enough for the mail button.
    info({{"npcId", 7999}, {"npcType", 3}, {"npcQuest", {{"list", {{"a", quest(1, 102, "Uma")}}}}}});
    ASSERT_EQ(funcKeys(), (std::vector<std::string>{"mail"}));
    game->hud->toastText.clear();
    act("func", "mail");
    EXPECT_FALSE(quests().npcOpen);
    EXPECT_TRUE(toast().empty());
    // A shop button without a shop id falls back to the NPC's service.
    pushNpc(7107, "Enfermeira", 600, 400, 8);
    game->clickNpc(7107);
    info({{"npcId", 7107}, {"npcQuest", {{"list", {{"a", quest(1, 102, "Uma")}}}}}});
    act("func", "shop");
    // Falling back to the service of this type 8 NPC sets a heal action, and the shop must not
    // open beside it.
    EXPECT_TRUE(static_cast<bool>(game->characterState->healAction));
    EXPECT_FALSE(game->marketState->npcShopMode);
}

TEST_F(NpcDialogTest, RewardPickOnlyOnAFinishableChoiceQuest) {
    openIara();
    struct Case {
        const char* name;
        const char* qid;
        std::int64_t expected;
    };
    // The choice is kept as the item's id, not its index, and -1 means none. Only 8104 has both
    // state 104 and "at".
    const Case cases[] = {
        {"choice quest ready to hand in", "8104", 20012},
        {"no \"at\": no choice", "8105", -1},
        {"state 102: no choice", "8101", -1},
    };
    for (const Case& c : cases) {
        // The row order matters: the first row leaves 20012 chosen, so the -1 of the second also
        // shows that a choice does not carry over to another quest.
        act("hq", c.qid);
        act("pick", "20012");
        EXPECT_EQ(quests().npcRewardChoice, c.expected) << c.name;
    }
}

TEST_F(NpcDialogTest, WalkGoesToTheStartOrFinishNpc) {
    game->clickNpc(kIara);
    // Quest 8101 has a start NPC on map 1001 but a finish NPC on map 0, so one record covers both
    // a walk that begins and one that does not.
    info(infoWith(kIara, "Mestra Iara",
                  {quest(8101, 103, "Ervas",
                         {{"startNpc", 502}, {"startNpcMap", 1001}, {"startNpcX", 1200}, {"startNpcY", 900},
                          {"finishNpc", 9}, {"finishNpcMap", 0}}),
                   quest(8102, 102, "Sem mapa")}));
    act("hq", "8101");
    act("walk", "finish");
    EXPECT_TRUE(quests().npcOpen) << "the finish NPC has no map: nothing";
    // Puts the start NPC into the scene at the very position the quest names, before the walk is
    // asked for.
    pushNpc(502, "Guarda", 1200, 900, 1);
    // An empty id means the start NPC; here the dialog closes, while the refused walk above left
    // it open.
    act("walk", "");
    EXPECT_FALSE(quests().npcOpen);
    EXPECT_EQ(travel().npcGoalId, 502) << "the walk to the start NPC began";
}

}  // namespace
}  // namespace qz::test
