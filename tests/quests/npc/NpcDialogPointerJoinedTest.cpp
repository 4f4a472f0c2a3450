// Dragging the teleport list of the NPC dialog: a small move keeps the
// click, a longer one scrolls within the list's range and swallows the
// click, and an open modal dialog stops the drag. Needs the dialog's view,
// which loads the document and measures the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "tests/quests/npc/NpcDialogFixture.h"

namespace qz::test {
namespace {

class NpcDialogPointerJoinedTest : public NpcDialogTest {
protected:
    void SetUp() override {
        NpcDialogTest::SetUp();
        pushNpc(5202, "Barqueiro Caio", 760, 520, 3);
    }

    // Opens the ferryman's destinations (twenty of them, more than the list shows).
    void openDestinations() {
        std::string funcInfo;
        for (int i = 0; i < 20; ++i) funcInfo += (i ? "|" : "") + std::to_string(1001 + i) + ",Destino " + std::to_string(i) + ",10";
        game->clickNpc(5202);
        info({{"npcId", 5202}, {"funcInfo", funcInfo}});
        act("func", "transport");
        ASSERT_TRUE(framesUntil([&] { return quests().npcDoc != nullptr; }, 300)) << "the dialog's view loads npc.rml";
        stepUndrawn();
        ASSERT_EQ(quests().npcMode, 1);
    }

    // A pointer event at a point of the 540 x 400 dp teleport window (window not dragged).
    void pointer(int phase, float lx, float ly) {
        const float s = std::max(ui.dpRatio(), 0.5f);
        const float x = (lx + (static_cast<float>(renderer.windowWidth) / s - 540.0f) / 2.0f) * s;
        const float y = (ly + (static_cast<float>(renderer.windowHeight) / s - 400.0f) / 2.0f) * s;
        game->npcDialogPointer(phase, x, y);
    }
};

TEST_F(NpcDialogPointerJoinedTest, SmallMoveKeepsTheClickLongMoveScrolls) {
    openDestinations();
    pointer(0, 300, 200);
    EXPECT_TRUE(quests().npcPressed);
    pointer(1, 300, 206);
    pointer(2, 300, 206);
    EXPECT_FALSE(quests().npcDragging) << "6 dp is still a click";
    EXPECT_FALSE(quests().npcPressed);
    act("go", "3");
    ASSERT_EQ(calls("npcFuncOther").size(), 1u);

    openDestinations();
    ASSERT_GT(quests().npcScrollMax, 0.0f) << "twenty destinations do not fit";
    pointer(0, 300, 200);
    pointer(1, 300, 260);  // down past the top
    EXPECT_TRUE(quests().npcDragging);
    EXPECT_FLOAT_EQ(quests().npcScroll, 0.0f);
    pointer(1, 300, -2000);  // up past the end
    EXPECT_FLOAT_EQ(quests().npcScroll, quests().npcScrollMax);
    pointer(2, 300, -2000);
    act("go", "3");
    EXPECT_EQ(calls("npcFuncOther").size(), 1u) << "the drag's click is ignored";

    // A press outside the list does not scroll it.
    pointer(0, 100, 200);
    EXPECT_FALSE(quests().npcPressed);
}

TEST_F(NpcDialogPointerJoinedTest, ModalStopsTheDrag) {
    openDestinations();
    pointer(0, 300, 200);
    ASSERT_TRUE(quests().npcPressed);
    game->confirmModal("Teste", "Aberto", "OK", "", [](const std::string&, const std::string&) {}, "");
    ASSERT_TRUE(game->isModalOpen());
    pointer(1, 300, 100);
    EXPECT_FALSE(quests().npcPressed);
    EXPECT_FLOAT_EQ(quests().npcScroll, 0.0f);
}

}  // namespace
}  // namespace qz::test
