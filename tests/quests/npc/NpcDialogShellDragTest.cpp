// The NPC dialog's scrolling as the player's mouse works it, at the client's
// window sizes: queued mouse events through the shell's routing. Dragging
// the NPC's speech, its quest list or a quest's speech scrolls what was
// dragged and acts on nothing, not even the row under the press; a tap
// afterwards still acts (the quest opens, the quest is asked of the
// service).
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "tests/quests/npc/NpcDialogFixture.h"

namespace qz::test::npc_dialog_shell_drag {
namespace {

class NpcDialogShellDragTest : public NpcDialogTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    void SetUp() override {
        NpcDialogTest::SetUp();
        if (game->loginDoc) ui.hideDocument(game->loginDoc);
        game->gameTime = 20.0;
        ASSERT_TRUE(passLoadingScreen());
    }

    float dp() const { return std::max(ui.dpRatio(), 0.5f); }
    static SDL_FPoint centre(const ScreenBox& b) { return {(b.left + b.right) / 2.0f, (b.top + b.bottom) / 2.0f}; }

    Rml::Element* byId(const std::string& id) { return quests().npcDoc ? quests().npcDoc->GetElementById(id) : nullptr; }
    std::vector<Rml::Element*> all(const std::string& containerId, const std::string& selector) {
        std::vector<Rml::Element*> out;
        if (Rml::Element* c = byId(containerId)) c->QuerySelectorAll(out, selector);
        return out;
    }
    // Frames until the dialog is drawn with its page.
    void settle() {
        ASSERT_TRUE(framesUntil([&] { return quests().npcDoc && ui.isDocumentVisible(quests().npcDoc); }, 300));
        for (int i = 0; i < 3; ++i) frame();
    }

    // Mestra Iara with a long speech and more quests than her list shows.
    void openLongIara() {
        std::string speech;
        for (int i = 0; i < 24; ++i) speech += "Linha " + std::to_string(i + 1) + " da conversa com a mestra. ";
        std::vector<json> list;
        for (int i = 0; i < 14; ++i)
            list.push_back(quest(8200 + i, 102, "Missão longa " + std::to_string(i + 1), {{"startText", speech}}));
        game->clickNpc(kIara);
        info(infoWith(kIara, "Mestra Iara", list, {{"onServiceText", speech}}));
        ASSERT_TRUE(quests().npcOpen);
        settle();
        ASSERT_EQ(quests().npcMode, 2);
    }
    QueuedMouse& mouse() {
        if (!mouse_) mouse_ = std::make_unique<QueuedMouse>(ui, *game, [&] { frame(); });
        return *mouse_;
    }
    // A drag up by `up` dp from the point, and frames for the view.
    void dragUp(SDL_FPoint from, float up) {
        mouse().drag(from, {from.x, from.y - up * dp()}, 5);
        for (int i = 0; i < 3; ++i) frame();
    }

    std::unique_ptr<QueuedMouse> mouse_;
};

// The scrolling boxes of the menu page: the speech and the quest list.
struct ScrollBox {
    const char* id;
    const char* startOn;  // selector of the element the press lands on, inside the box
    float up;             // dp the drag travels upwards
};

constexpr ScrollBox kMenuBoxes[] = {
    {"ntext", nullptr, 40.0f},
    // The row pressed follows the pointer: the release lands on it.
    {"nlist", ".qrow", 40.0f},
};

TEST_P(NpcDialogShellDragTest, DraggingTheSpeechOrTheQuestListScrollsItAndATapOpensAQuest) {
    openLongIara();
    for (const ScrollBox& c : kMenuBoxes) {
        SCOPED_TRACE(c.id);
        Rml::Element* box = byId(c.id);
        ASSERT_NE(box, nullptr);
        ASSERT_GT(box->GetScrollHeight(), box->GetClientHeight() + 40.0f) << "the box has more than it shows";
        SDL_FPoint from = centre(screenBox(box));
        if (c.startOn) {
            std::vector<Rml::Element*> rows;
            box->QuerySelectorAll(rows, c.startOn);
            ASSERT_GT(rows.size(), 2u);
            from = centre(screenBox(rows[2]));
        }
        const float before = box->GetScrollTop();
        dragUp(from, c.up);
        box = byId(c.id);
        ASSERT_NE(box, nullptr);
        // The box shows its content higher by the travel (in its own units,
        // the dialog drawn shrunk on a short window).
        EXPECT_GT(box->GetScrollTop(), before + c.up / 2.0f);
        EXPECT_FALSE(quests().npcPressed);
        EXPECT_TRUE(quests().npcOpen);
        EXPECT_EQ(quests().npcMode, 2) << "the drag's release opened a quest";
    }
    // A tap on the fourth quest of the list opens it.
    std::vector<Rml::Element*> rows = all("nlist", ".qrow");
    ASSERT_GT(rows.size(), 3u);
    const ScreenBox list = screenBox(byId("nlist"));
    const SDL_FPoint at = centre(screenBox(rows[3]));
    ASSERT_GT(at.y, list.top);
    ASSERT_LT(at.y, list.bottom);
    mouse().click(at);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(quests().npcMode, 0);
    EXPECT_EQ(quests().npcQuestSel, 3);
}

// The quest view: its long speech scrolls under a drag that sends nothing,
// and a tap on "Aceitar" then asks the service for the quest.
TEST_P(NpcDialogShellDragTest, DraggingTheQuestsSpeechScrollsItAndATapOnAceitarTakesTheQuest) {
    openLongIara();
    std::vector<Rml::Element*> rows = all("nlist", ".qrow");
    ASSERT_GT(rows.size(), 1u);
    mouse().click(centre(screenBox(rows[1])));
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_EQ(quests().npcMode, 0);
    ASSERT_EQ(quests().npcQuestSel, 1);
    Rml::Element* speech = byId("qstart");
    ASSERT_NE(speech, nullptr);
    ASSERT_GT(speech->GetScrollHeight(), speech->GetClientHeight() + 40.0f) << "the speech is longer than its box";
    dragUp(centre(screenBox(speech)), 40.0f);
    speech = byId("qstart");
    ASSERT_NE(speech, nullptr);
    EXPECT_GT(speech->GetScrollTop(), 20.0f);
    EXPECT_EQ(quests().npcMode, 0);
    EXPECT_TRUE(calls("takeQuest").empty());

    Rml::Element* accept = nullptr;
    for (Rml::Element* b : all("dyn", "[data-act=\"run\"]")) accept = b;
    ASSERT_NE(accept, nullptr);
    EXPECT_NE(accept->GetInnerRML().find("Aceitar"), std::string::npos) << accept->GetInnerRML();
    mouse().click(centre(screenBox(accept)));
    frame();
    EXPECT_EQ(calls("takeQuest"), (std::vector<json>{json::array({nullptr, "8201", kIara})}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, NpcDialogShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test::npc_dialog_shell_drag
