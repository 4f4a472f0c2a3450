// The quest manager drawn through the real renderer at a small and a large
// window: centred, inside the window, with the selected quest's title in its
// colour in the list and in the detail. With QZ_TEST_SHOTS set each size is
// also kept as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/WindowDrag.h"
#include "quests/manager/QuestManager.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Runs the game at two window sizes, opens the quest panel, feeds it one push and clicks through
// its elements, then checks where the window stands and which colours were drawn. SetUp must bring
// the game onto the map before a test opens the panel, and the panel must be open before the
// helpers use it. Clicks and shots run frames themselves, so the pixels read afterwards show the
// state after the last action.
struct QuestMgrShotSize {
    int width, height;
};

class QuestManagerShotsTest : public GameTest, public ::testing::WithParamInterface<QuestMgrShotSize> {
protected:
    // The base fixture asks for the window size through this override; GoogleTest sets the
    // parameter before it builds the fixture, so it can be read from SetUp on.
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }
    std::string sizeName() const { return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height); }

    // The order counts: the base fixture first, then the game, then the map event and the map
    // screen, and only then the frames.
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->handleEvent({"qz:map", {{"scene", {{"mapId", 1001}}}, {"state", {{"posX", 500}, {"posY", 400}}}}});
        game->setScreenState(kScreenMap);
        for (int i = 0; i < 20; ++i) frame(1.0);  // past the map's loading screen
    }

    // Looks the panel up anew on each call; sysPanels keeps ownership. The result is null until a
    // panel of that name exists, and the callers below use it without a check, so openSysPanel has
    // to come first.
    Quests* panel() {
        auto it = game->sysPanels.find("quests");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<Quests*>(it->second.get());
    }
    // A selector without a match ends only this helper, not the test: the failure is recorded and
    // the caller goes on. With several matches the first is clicked.
    void click(const std::string& selector) {
        Rml::Element* e = panel()->document->QuerySelector(selector);
        ASSERT_NE(e, nullptr) << selector;
        // The event goes straight to the element without a pointer position, so an element that is
        // covered or scrolled out of view receives it as well.
        e->DispatchEvent("click", {});
        frame();
    }
    void shot(const std::string& name) {
        for (int i = 0; i < 3; ++i) frame();
        // Unset and empty both mean no picture. The same four frames run either way, so keeping
        // pictures does not shift the test's course.
        if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
            renderer.requestScreenshot(std::string(dir) + "/" + name + "-" + sizeName() + ".png");
        frame();
    }
    // Pixels of exactly this colour (within a small tolerance) inside the element's box.
    int colourIn(Rml::Element* e, int r, int g, int b) {
        int w = 0, h = 0;
        // readPixels fills in w and h as well, and the buffer holds four bytes per pixel.
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        const int x0 = static_cast<int>(e->GetAbsoluteLeft()), y0 = static_cast<int>(e->GetAbsoluteTop());
        const int x1 = x0 + static_cast<int>(e->GetOffsetWidth()), y1 = y0 + static_cast<int>(e->GetOffsetHeight());
        int n = 0;
        // The box is clipped to the window, so an element that is partly outside never leads to a
        // read beyond the buffer.
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
                // For a width of 800 the pixel (10, 2) starts at (2 * 800 + 10) * 4 = 6440.
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                       static_cast<std::size_t>(x)) * 4;
                // For pure green this accepts red and blue from 0 to 39 and green from 216 to 255;
                // blended glyph edges outside these ranges are not counted.
                if (std::abs(px[i] - r) < 40 && std::abs(px[i + 1] - g) < 40 && std::abs(px[i + 2] - b) < 40) ++n;
            }
        return n;
    }
};

TEST_P(QuestManagerShotsTest, PanelIsCentredAndShowsTheSelectedQuest) {
    ASSERT_TRUE(game->openSysPanel("quests"));
    // Only quest 1 has colour 1, the one whose title is looked for in the pixels below. It also
    // fills the detail: two requirements, both NPCs and rewards. The other quests leave most
    // fields out.
    game->handleEvent({"onQuestGuideSync", json::parse(R"([{"accepted": [
        {"qid": 1, "type": 2, "name": "Lâminas para a guarda", "color": 1, "state": 104,
         "info": "O ferreiro precisa de minério das minas do norte para forjar as lâminas da guarda.",
         "requirementProgress": {"a": {"kind": 1, "name": "Minério de ferro", "c": 3, "n": 5},
                                 "b": {"kind": 2, "type": 12, "itemId": 4021, "name": "Lobo cinzento", "c": 1, "n": 4}},
         "startNpc": 501, "startNpcMap": 1001, "startNpcName": "Ferreiro Bruno",
         "finishNpc": 502, "finishNpcMap": 1002, "finishNpcName": "Guarda",
         "rewardGold": 1500, "rewardExp": 3200, "rewardItems": [{"iconCode": "img/x.png", "num": 5}]},
        {"qid": 2, "type": 2, "name": "Ronda", "color": 2, "state": 2},
        {"qid": 3, "type": 1, "name": "Primeiros passos", "color": 0, "state": 2},
        {"qid": 4, "type": 6, "name": "Caça diária", "color": 3, "state": 2, "lm": 1, "id": 5},
        {"qid": 5, "type": 7, "name": "Patrulha da muralha", "subType": "L-2"}],
        "loops": [{"id": 1, "name": "Estágio do Bosque", "info": "Ajude os lenhadores.", "minLevel": 0,
                   "maxLevel": 99, "nid": 601, "npcMap": 1002, "npcName": "Lenhadora"},
                  {"id": 2, "name": "Estágio da Muralha", "info": "Defenda a muralha do norte."}]}])")});
    frame();
    // The group comes before the entry: the second click fails if quest 1 has no element in the
    // document.
    click("[data-act=\"grp\"][data-id=\"2\"]");
    click("[data-act=\"sel\"][data-id=\"1\"]");
    shot("quests");

    Rml::ElementDocument* doc = panel()->document;
    ASSERT_TRUE(ui.isDocumentVisible(doc));
    Rml::Element* win = doc->GetElementById("win");
    ASSERT_NE(win, nullptr);
    const QuestMgrShotSize& s = GetParam();
    // Centred, or moved beside the HUD's side column when centred it would
    // cover it: where the program put it.
    const float shift = windowDragOffset(doc).x * ui.dpRatio();
    EXPECT_NEAR(win->GetAbsoluteLeft() + win->GetOffsetWidth() / 2.0f, s.width / 2.0f + shift, 4.0f) << sizeName();
    // No shift is allowed for vertically: in a 600 pixel high window the centre must lie between
    // 296 and 304.
    EXPECT_NEAR(win->GetAbsoluteTop() + win->GetOffsetHeight() / 2.0f, s.height / 2.0f, 4.0f) << sizeName();
    EXPECT_GE(win->GetAbsoluteLeft(), 0.0f) << sizeName();
    EXPECT_GE(win->GetAbsoluteTop(), 0.0f) << sizeName();
    // The title colour of the selected quest (#00ff00) in the list and in the detail.
    EXPECT_GT(colourIn(doc->GetElementById("lv"), 0, 255, 0), 5) << sizeName();
    // The detail has to show more green than the list, over 20 pixels against over 5.
    EXPECT_GT(colourIn(doc->GetElementById("dv"), 0, 255, 0), 20) << sizeName();

    // The other two tabs are only clicked through and pictured; what can fail here is an element
    // that is not found.
    click("[data-act=\"tab\"][data-id=\"2\"]");
    click("[data-act=\"sel\"][data-id=\"2\"]");
    shot("quests-estagios");
    click("[data-act=\"tab\"][data-id=\"1\"]");
    shot("quests-disponiveis");
}

INSTANTIATE_TEST_SUITE_P(Sizes, QuestManagerShotsTest, ::testing::Values(QuestMgrShotSize{800, 600}, QuestMgrShotSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<QuestMgrShotSize>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, which "800x600" satisfies.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test
