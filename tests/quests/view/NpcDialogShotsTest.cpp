// The NPC dialog's pages and the quest tip drawn through the real renderer
// at a small and a large window: the window is centred, fits the height,
// shows its frame's golden rim, and draws over the map. With QZ_TEST_SHOTS
// set every page is also kept as a picture.
#include <gtest/gtest.h>
#include <SDL.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quests/tip/QuestTip.h"
#include "tests/quests/view/NpcViewFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

struct ShotSize {
    int width, height;
};

std::string shotSizeName(const ShotSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class NpcDialogShots : public NpcViewTest, public ::testing::WithParamInterface<ShotSize> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }

    void SetUp() override {
        NpcViewTest::SetUp();
        if (HasFatalFailure()) return;
        // Past the map's loading screen (it gives up waiting after 15 s).
        ASSERT_TRUE(passLoadingScreen(1.0));
        game->handleEvent({"qz:mapnames",
                           {{"destinations", json::array({{{"mapId", 12}, {"name", "Vale Dourado"}, {"level", 40}},
                                                          {{"mapId", 13}, {"name", "Porto Sul"}}})}}});
    }

    std::array<int, 3> pixelAt(const std::vector<std::uint8_t>& px, int w, int h, int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    void drawFrames(const std::string& name) {
        // The frame images are large and load on the loader's threads: give
        // them real time on a slow machine before the picture is read. The
        // game steps each time, but only every eighth step is drawn: the
        // drawn frames ask for the pictures the window shows, the steps
        // between take in what arrived, and none of them is read. A step
        // waits only while a picture is still on its way, and the last
        // pictures asked for have landed before the frame that is read.
        for (int i = 0; i < 40; ++i) {
            if (i % 8 == 0)
                frame();
            else
                stepUndrawn();
            if (game->assets && game->assets->inFlight.load() != 0) SDL_Delay(25);
        }
        awaitDownloads();
        if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
            renderer.requestScreenshot(std::string(dir) + "/" + name + "-" + shotSizeName(GetParam()) + ".png");
        frame();
    }

    // The window of w x h dp is centred, inside the screen, and its frame's
    // golden rim is drawn along its left edge.
    void expectFramedWindow(float w, float h, const char* what) {
        const ShotSize& s = GetParam();
        ASSERT_TRUE(shown()) << what;
        Rml::Element* win = el("win");
        ASSERT_NE(win, nullptr);
        const float r = std::max(ui.dpRatio(), 0.5f);
        const float zoom = quests().npcZoom;
        EXPECT_LE(h * zoom * r, static_cast<float>(s.height)) << what;
        int pw = 0, ph = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(pw, ph);
        ASSERT_EQ(pw, s.width);
        const float left = s.width / 2.0f - w / 2.0f * zoom * r;
        int gold = 0;
        for (int dx = 0; dx < static_cast<int>(5.0f * r) + 2; ++dx) {
            for (int k = -4; k <= 4; ++k) {
                const auto c = pixelAt(px, pw, ph, static_cast<int>(left) + dx, s.height / 2 + k * 10);
                if (c[0] > 150 && c[0] > c[2] + 40 && c[1] > 90) ++gold;
            }
        }
        EXPECT_GT(gold, 4) << what << ": the frame's rim at x " << left;
        // The window's middle is dark panel, not the map behind it.
        const auto mid = pixelAt(px, pw, ph, s.width / 2, static_cast<int>(s.height / 2.0f + h / 2.0f * zoom * r) - 12);
        EXPECT_LT(mid[0] + mid[1] + mid[2], 3 * 120) << what;
    }
};

TEST_P(NpcDialogShots, NpcMenu) {
    info(npcWith({{{"qid", 7}, {"state", 3}, {"name", "Entrega de Cartas"}},
                  {{"qid", 8}, {"state", 1}, {"name", "Caça aos Lobos"}},
                  {{"qid", 9}, {"state", 2}, {"name", "Ervas da Colina"}},
                  {{"qid", 10}, {"state", 101}, {"name", "O Guardião Antigo"}}},
                 {{"npcName", "Mestre Arvel"}, {"shopId", 9}, {"funcInfo", "12,Vale,10|13,Porto"}, {"npcType", 3}}));
    drawFrames("npc-menu");
    expectFramedWindow(298.0f, 424.0f, "menu");
}

TEST_P(NpcDialogShots, QuestView) {
    info(npcWith({{{"qid", 9},
                   {"state", 104},
                   {"type", 2},
                   {"name", "Ervas da Colina"},
                   {"color", 2},
                   {"at", 2},
                   {"completeText", "Você trouxe tudo o que pedi. Escolha a sua recompensa!"},
                   {"info", "Colha ervas medicinais na colina ao norte da vila e traga-as ao mestre."},
                   {"lastTime", 5400},
                   {"startNpc", 3001},
                   {"startNpcName", "Mestre Arvel"},
                   {"startNpcMap", 12},
                   {"finishNpc", 3001},
                   {"finishNpcName", "Mestre Arvel"},
                   {"finishNpcMap", 12},
                   {"rewardGold", 1500},
                   {"rewardExp", 3200},
                   {"requirementProgress",
                    {{"a", {{"kind", 1}, {"name", "Erva Azul"}, {"c", 3}, {"n", 10}, {"color", 2}}},
                     {"b", {{"kind", 2}, {"name", "Lobo Cinzento"}, {"c", 5}, {"n", 5}, {"type", 12}, {"itemId", 88}}}}},
                   {"rewardItems", json::array({{{"itemId", 21001}, {"name", "Poção"}, {"num", 5}},
                                                {{"itemId", 21002}, {"name", "Espada"}, {"num", 1}}})}}},
                 {{"npcName", "Mestre Arvel"}, {"shopId", 9}}));
    view();
    act("open", "0");
    drawFrames("npc-missao");
    expectFramedWindow(508.0f, 380.0f, "quest view");
}

TEST_P(NpcDialogShots, TeleportWindow) {
    info(npcWith({}, {{"npcName", "Intendente Rosa"},
                      {"shopId", 9},
                      {"funcInfo", "12,Vale,250|13,Porto,|14,Ilha das Brumas,120|15,Cidade Alta,|"
                                   "16,Deserto Rubro,900|17,Academia,10|18,Floresta,40|19,Picos Gelados,75"}}));
    view();
    act("func", "transport");
    drawFrames("npc-teleporte");
    expectFramedWindow(540.0f, 400.0f, "teleport window");
}

TEST_P(NpcDialogShots, CompactList) {
    info(npcWith({}, {{"npcName", "Jardineira Lia"},
                      {"plant", 1},
                      {"shopId", 9},
                      {"onServiceText", "Escolha onde plantar as suas sementes."},
                      {"funcInfo", "12,Canteiro Norte,30|13,Canteiro Sul,|14,Estufa,80|15,Pomar,|16,Horta,20|"
                                   "17,Jardim Real,200|18,Bosque,"}}));
    view();
    act("func", "transport");
    drawFrames("npc-plantio");
    ASSERT_TRUE(shown());
    EXPECT_EQ(inner("face"), "J");
}

TEST_P(NpcDialogShots, QuestTip) {
    const json quest = {{"qid", 9},
                        {"state", 2},
                        {"type", 2},
                        {"name", "Ervas da Colina"},
                        {"info", "Colha ervas medicinais na colina ao norte da vila."},
                        {"lastTime", 7265},
                        {"startNpc", 3001},
                        {"startNpcName", "Mestre Arvel"},
                        {"startNpcMap", 12},
                        {"rewardGold", 1500},
                        {"rewardExp", 3200}};
    const ShotSize& s = GetParam();
    const float r = std::max(ui.dpRatio(), 0.5f);
    questTipOpen(*game, quest, s.width * 0.3f, s.height * 0.2f);
    drawFrames("tip-missao");
    Rml::ElementDocument* tip = quests().questTipDoc;
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(ui.isDocumentVisible(tip));
    const QuestTipPlace p = questTipPlace(s.width * 0.3f, s.height * 0.2f, static_cast<float>(s.width),
                                          static_cast<float>(s.height), r);
    Rml::Element* box = tip->GetElementById("tq");
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->GetAbsoluteLeft(), p.left * r, 2.0f);
    EXPECT_NEAR(box->GetAbsoluteTop(), p.top * r, 2.0f);
    int pw = 0, ph = 0;
    const std::vector<std::uint8_t> px = renderer.readPixels(pw, ph);
    // The popup's dark body lies inside its box.
    const auto c = pixelAt(px, pw, ph, static_cast<int>((p.left + 150.0f) * r), static_cast<int>((p.top + 240.0f) * r));
    EXPECT_LT(c[0] + c[1] + c[2], 3 * 110);
}

INSTANTIATE_TEST_SUITE_P(Sizes, NpcDialogShots, ::testing::Values(ShotSize{800, 600}, ShotSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<ShotSize>& info) { return shotSizeName(info.param); });

}  // namespace
}  // namespace qz::test
