// The NPC dialog's scrolling as the player's mouse works it, at the client's
// window sizes: queued mouse events through the shell's routing. Dragging
// the NPC's speech, its quest list or the destinations of a ferryman
// scrolls what was dragged and acts on nothing, not even the row under the
// press; a tap on a row afterwards still acts (the quest opens, the trip is
// asked of the service).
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
    static constexpr std::int64_t kCaio = 5202;

    SDL_Point windowSize() const override { return GetParam(); }

    void SetUp() override {
        NpcDialogTest::SetUp();
        if (game->loginDoc) ui.hideDocument(game->loginDoc);
        pushNpc(kCaio, "Barqueiro Caio", 760, 520, 3);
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
        for (int i = 0; i < 14; ++i) list.push_back(quest(8200 + i, 102, "Missão longa " + std::to_string(i + 1)));
        game->clickNpc(kIara);
        info(infoWith(kIara, "Mestra Iara", list, {{"onServiceText", speech}}));
        ASSERT_TRUE(quests().npcOpen);
        settle();
        ASSERT_EQ(quests().npcMode, 2);
    }
    // The ferryman's twenty destinations, more than the list shows.
    void openDestinations() {
        std::string funcInfo;
        for (int i = 0; i < 20; ++i)
            funcInfo += (i ? "|" : "") + std::to_string(1001 + i) + ",Destino " + std::to_string(i) + ",10";
        game->clickNpc(kCaio);
        info({{"npcId", kCaio}, {"funcInfo", funcInfo}});
        ASSERT_TRUE(quests().npcOpen);
        settle();
        Rml::Element* button = nullptr;
        for (Rml::Element* b : all("dyn", "[data-act=\"func\"]"))
            if (b->GetAttribute("data-id", std::string()) == "transport") button = b;
        ASSERT_NE(button, nullptr) << "the ferryman offers his trips";
        mouse().click(centre(screenBox(button)));
        for (int i = 0; i < 3; ++i) frame();
        ASSERT_EQ(quests().npcMode, 1);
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
};

constexpr ScrollBox kMenuBoxes[] = {
    {"ntext", nullptr},
    {"nlist", ".qrow"},
};

TEST_P(NpcDialogShellDragTest, DraggingTheSpeechOrTheQuestListScrollsItAndATapOpensAQuest) {
    openLongIara();
    for (const ScrollBox& c : kMenuBoxes) {
        SCOPED_TRACE(c.id);
        Rml::Element* box = byId(c.id);
        ASSERT_NE(box, nullptr);
        ASSERT_GT(box->GetScrollHeight(), box->GetClientHeight() + 40.0f) << "the box has more than it shows";
        ASSERT_FLOAT_EQ(box->GetScrollTop(), 0.0f);
        SDL_FPoint from = centre(screenBox(box));
        if (c.startOn) {
            std::vector<Rml::Element*> rows;
            box->QuerySelectorAll(rows, c.startOn);
            ASSERT_GT(rows.size(), 2u);
            from = centre(screenBox(rows[2]));
        }
        dragUp(from, 40.0f);
        box = byId(c.id);
        ASSERT_NE(box, nullptr);
        // The box shows its content higher by the travel (in its own units,
        // the dialog drawn shrunk on a short window).
        EXPECT_GT(box->GetScrollTop(), 20.0f);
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

TEST_P(NpcDialogShellDragTest, DraggingTheDestinationsScrollsThemAndATapAsksForTheTrip) {
    openDestinations();
    ASSERT_GT(quests().npcScrollMax, 0.0f) << "twenty destinations do not fit";
    std::vector<Rml::Element*> rows = all("tgrid", "[data-act=\"go\"]");
    ASSERT_GT(rows.size(), 3u);
    const std::string pressedId = rows[2]->GetAttribute("data-id", std::string());
    const float topBefore = screenBox(rows[2]).top;
    dragUp(centre(screenBox(rows[2])), 50.0f);
    EXPECT_NEAR(quests().npcScroll, std::min(50.0f / std::max(quests().npcZoom, 0.05f), quests().npcScrollMax), 2.0f);
    EXPECT_FALSE(quests().npcPressed);
    EXPECT_TRUE(quests().npcOpen) << "the drag's release started a trip";
    EXPECT_TRUE(calls("npcFuncOther").empty());
    // What the player sees: the row pressed is drawn higher.
    for (Rml::Element* r : all("tgrid", "[data-act=\"go\"]"))
        if (r->GetAttribute("data-id", std::string()) == pressedId) EXPECT_LT(screenBox(r).top, topBefore - 20.0f);

    // A tap on a destination now shown asks the service for the trip.
    const ScreenBox grid = screenBox(byId("tgrid"));
    Rml::Element* tapped = nullptr;
    for (Rml::Element* r : all("tgrid", "[data-act=\"go\"]")) {
        const SDL_FPoint c = centre(screenBox(r));
        if (!tapped && r->GetAttribute("data-id", std::string()) != pressedId && c.y > grid.top + 4.0f &&
            c.y < grid.bottom - 4.0f)
            tapped = r;
    }
    ASSERT_NE(tapped, nullptr);
    const SDL_FPoint at = centre(screenBox(tapped));
    const int id = std::atoi(tapped->GetAttribute("data-id", std::string()).c_str());
    mouse().click(at);
    frame();
    EXPECT_FALSE(quests().npcOpen);
    EXPECT_EQ(calls("npcFuncOther"), (std::vector<json>{json::array({nullptr, kCaio, id})}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, NpcDialogShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test::npc_dialog_shell_drag
