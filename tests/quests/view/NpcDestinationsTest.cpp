// The destination lists: the teleport window's rows, names and level lines
// from the world map, prices, the visible band and the scroll limit, the
// planting NPC's compact list, and the QZ_TELE_TEST hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quests/npc/NpcDialogView.h"
#include "tests/quests/view/NpcViewFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class NpcDestinationsTest : public NpcViewTest {
protected:
    // A transport NPC with `n` destinations on the maps 12, 13, ...; every
    // third one free. The teleport button leads to the list.
    void openList(int n, json extra = json::object()) {
        std::string funcInfo;
        for (int i = 0; i < n; ++i) {
            if (i) funcInfo += "|";
            funcInfo += std::to_string(12 + i) + ",Destino " + std::to_string(i) + (i % 3 == 2 ? "" : ",250");
        }
        extra["funcInfo"] = funcInfo;
        extra["shopId"] = 9;
        info(npcWith({}, extra));
        view();
        act("func", "transport");
    }
    // The world map's names, as the service answers them.
    void mapNames(const json& destinations) {
        game->handleEvent({"qz:mapnames", {{"destinations", destinations}}});
    }
    // Scrolls the list by dragging it up by `dp` from its middle.
    void dragUp(float dp, float listX, float listY, float w, float h) {
        const float s = std::max(ui.dpRatio(), 0.5f);
        const float ox = (static_cast<float>(renderer.pixelWidth()) / s - w) / 2.0f;
        const float oy = (static_cast<float>(renderer.pixelHeight()) / s - h) / 2.0f;
        const float x = (ox + listX) * s, y = (oy + listY) * s;
        game->npcDialogPointer(0, x, y);
        game->npcDialogPointer(1, x, y - dp * s);
        game->npcDialogPointer(2, x, y - dp * s);
        view();
    }
    // The rows written into the list, by their "data-id".
    std::vector<std::string> rowIds() {
        std::vector<std::string> ids;
        std::vector<Rml::Element*> rows;
        if (Rml::Element* grid = el("tgrid")) grid->QuerySelectorAll(rows, "[data-act=\"go\"]");
        for (Rml::Element* r : rows) ids.push_back(r->GetAttribute("data-id"));
        return ids;
    }
};

TEST_F(NpcDestinationsTest, TeleportWindowFrameAndLeftColumn) {
    openList(1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(quests().npcMode, 1);
    EXPECT_TRUE(has(prop("bg", "decorator"), "image(web/vframe-tele.png fill"));
    EXPECT_EQ(prop("tgrid", "display"), "block");
    EXPECT_EQ(prop("face", "display"), "none");
    const std::string dyn = inner("dyn");
    EXPECT_TRUE(has(dyn, ">1 destino</div>")) << dyn;
    EXPECT_TRUE(has(dyn, ">Desejo-lhe uma boa viagem!</div>"));
    EXPECT_TRUE(has(dyn, ">TELETRANSPORTE</div>"));
    // No portrait in the scene: the initial in gold at 40 dp.
    EXPECT_TRUE(has(dyn, "font-size:40.0dp; color:#f0d488; text-align:center;\">M</div>")) << dyn;

    openList(5, {{"onServiceText", "Para onde vamos?"}});
    EXPECT_TRUE(has(inner("dyn"), ">5 destinos</div>"));
    EXPECT_TRUE(has(inner("dyn"), ">Para onde vamos?</div>"));
}

TEST_F(NpcDestinationsTest, NamesLevelsAndPrices) {
    mapNames(json::array({{{"mapId", 12}, {"name", "Vale Dourado"}, {"level", 40}},
                          {{"mapId", 13}, {"name", "Porto Sul"}, {"level", 0}},
                          {{"mapId", 14}, {"name", ""}, {"level", 20}}}));
    openList(4);
    const std::string grid = inner("tgrid");
    struct Row {
        const char* piece;
    } rows[] = {
        {">Vale Dourado</div>"},  {">Nível 40</div>"},   // named map with a level
        {">Porto Sul</div>"},                            // level 0: no level line of its own
        {">Destino 2</div>"},     {">Nível 20</div>"},   // empty map name keeps the destination's
        {">Destino 3</div>"},                            // map not in the table
        {">250 moedas</div>"},
        {"color:#9ad8a8; border-color:#4f9a6288;\">Grátis</div>"},
    };
    for (const Row& r : rows) EXPECT_TRUE(has(grid, r.piece)) << r.piece << "\n" << grid;
    EXPECT_EQ(count(grid, ">Viagem imediata</div>"), 2);
    EXPECT_TRUE(has(grid, "<div class=\"trow hit\" data-act=\"go\" data-id=\"1\" style=\"left:0; top:47.0dp;\">"));
    EXPECT_TRUE(has(grid, "<div style=\"left:0; top:0; width:320.0dp; height:278.0dp;\">"));
}

TEST_F(NpcDestinationsTest, OnlyRowsInTheVisibleBandAreWritten) {
    openList(8);
    EXPECT_FLOAT_EQ(quests().npcScrollMax, 93.0f);
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    // Dragging far past the end stops at the limit.
    dragUp(400.0f, 360.0f, 200.0f, 540.0f, 400.0f);
    EXPECT_FLOAT_EQ(quests().npcScroll, 93.0f);
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"2", "3", "4", "5", "6", "7"}));
    EXPECT_TRUE(has(inner("tgrid"), "data-id=\"2\" style=\"left:0; top:1.0dp;\""));
}

TEST_F(NpcDestinationsTest, AShorterListOfTheNextNpcOpensAtTheTopWithoutScroll) {
    openList(8);
    dragUp(400.0f, 360.0f, 200.0f, 540.0f, 400.0f);
    ASSERT_FLOAT_EQ(quests().npcScroll, 93.0f);
    // The same NPC with fewer destinations: the list opens scrolled to 0 and
    // a short list has no scroll at all.
    openList(3);
    EXPECT_FLOAT_EQ(quests().npcScrollMax, 0.0f);
    EXPECT_FLOAT_EQ(quests().npcScroll, 0.0f);
}

TEST_F(NpcDestinationsTest, CompactListOfAPlantingNpc) {
    openList(8, {{"plant", 1}, {"npcName", "Jardineira"}});
    ASSERT_TRUE(shown());
    EXPECT_TRUE(has(prop("bg", "decorator"), "image(web/npc-teleport.png fill"));
    EXPECT_EQ(prop("bg", "left"), "-24dp");
    EXPECT_EQ(prop("face", "display"), "block");
    EXPECT_FALSE(has(prop("close", "decorator"), "image("));
    EXPECT_EQ(inner("face"), "J");
    EXPECT_EQ(inner("speech"), "Desejo-lhe uma boa viagem!");
    EXPECT_NEAR(quests().npcScrollMax, 87.2f, 1e-3f);
    const std::string grid = inner("tgrid");
    // Every row is written, each with its click area; a free one shows no price.
    EXPECT_EQ(count(grid, "data-act=\"go\""), 8);
    EXPECT_EQ(count(grid, " moedas</div>"), 6);
    EXPECT_FALSE(has(grid, "Grátis"));
    EXPECT_TRUE(has(grid, "<button class=\"hit\" data-act=\"go\" data-id=\"7\" style=\"left:0.0dp; top:248.5dp; "
                          "width:301.2dp; height:31.1dp;\"/>"))
        << grid;
    EXPECT_TRUE(has(inner("dyn"), ">Teletransporte</div>"));
}

TEST_F(NpcDestinationsTest, RowClickChoosesTheDestination) {
    openList(3);
    std::vector<Rml::Element*> rows;
    el("tgrid")->QuerySelectorAll(rows, "[data-id=\"1\"]");
    ASSERT_EQ(rows.size(), 1u);
    rows[0]->Click();
    const std::vector<json> sent = calls("npcFuncOther");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][2], 1);
}

// On a short screen the window shrinks about its centre: a press on the
// list still starts a drag, and the list follows the finger in its own dp.
class NpcDestinationsShortScreenTest : public NpcDestinationsTest {
protected:
    SDL_Point windowSize() const override { return {1024, 200}; }
};

TEST_F(NpcDestinationsShortScreenTest, DragFollowsTheShrunkWindow) {
    openList(8);
    const float zoom = quests().npcZoom;
    ASSERT_LT(zoom, 0.9f);
    const float s = std::max(ui.dpRatio(), 0.5f);
    const float cx = static_cast<float>(renderer.pixelWidth()) / s / 2.0f;
    const float cy = static_cast<float>(renderer.pixelHeight()) / s / 2.0f;
    // The list's middle (360, 200 of the 540 x 400 window), where it shows on screen.
    const float x = (cx + (360.0f - 270.0f) * zoom) * s, y = (cy + (200.0f - 200.0f) * zoom) * s;
    const float up = 30.0f;  // dp on screen
    game->npcDialogPointer(0, x, y);
    game->npcDialogPointer(1, x, y - up * s);
    game->npcDialogPointer(2, x, y - up * s);
    EXPECT_NEAR(quests().npcScroll, up / zoom, 0.5f);
    // A press beside the list, on the left column, moves nothing.
    game->npcDialogPointer(0, (cx - 200.0f * zoom) * s, y);
    game->npcDialogPointer(1, (cx - 200.0f * zoom) * s, y - up * s);
    EXPECT_NEAR(quests().npcScroll, up / zoom, 0.5f);
}

class TeleTestHook : public NpcViewTest {};

TEST_F(TeleTestHook, OpensTheIntendantsListOutsideTheMap) {
    setEnv("QZ_TELE_TEST", "1");
    game->setScreenState(kScreenLogin);
    for (int i = 0; i < 4 && !shown(); ++i) stepUndrawn(1.0);
    ASSERT_TRUE(shown());
    EXPECT_EQ(quests().npcName, "Intendente");
    EXPECT_EQ(quests().npcTeleports.size(), 6u);
    EXPECT_EQ(quests().npcMode, 1);
    EXPECT_EQ(count(inner("tgrid"), ">10 moedas</div>"), 6);
    // It fires once: closing leaves it closed.
    game->npcAction("close", "");
    for (int i = 0; i < 3; ++i) stepUndrawn(1.0);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace qz::test
