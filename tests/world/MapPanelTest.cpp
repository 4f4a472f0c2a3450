// The map panel: node tables and the tooltip from well-formed and malformed
// manifests, the opening rules, the local tab's markers, walking by a click
// and the travel rules, all through the panel framework of a real game.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "app/ui/TextFloor.h"
#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "hud/HudState.h"
#include "rml/Rml.h"
#include "support/TextFit.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/env/MapPanel.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Counts matches that do not overlap: the search resumes after the whole match, so "aa" is found
// twice in "aaaa". `part` must not be empty, or the position would stop advancing and the loop
// would not end. A prefix counts longer names too: "web/map-node" also matches
// "web/map-node-cur.png".
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Checks the static tables without a game. The node counts 44 and 10 return in the panel tests
// below as the number of node pictures drawn for each page, so a node added to a table changes
// both places.
TEST(WorldMapTables, NodesPagesAndFrames) {
    std::size_t n1 = 0, n2 = 0;
    ASSERT_NE(worldMapNodes(1, n1), nullptr);
    ASSERT_NE(worldMapNodes(2, n2), nullptr);
    EXPECT_EQ(n1, 44u);
    EXPECT_EQ(n2, 10u);
    EXPECT_TRUE(isWorldMapPage2(300));
    EXPECT_TRUE(isWorldMapPage2(525));
    EXPECT_FALSE(isWorldMapPage2(1));
    // The design space's corners land on the painting's box.
    const auto [px, py] = worldNodeToPanel(0, 0);
    // 0.001953125 is 1/512. Node (0, 0) comes out at about (-51.64, 25.70), so a negative panel x
    // is a valid result here and not a sign of a failed lookup.
    EXPECT_NEAR(px, (-1.4f) * 0.001953125f * 663.18524f - 49.830238f, 1e-4);
    EXPECT_NEAR(py, -1.0f / 308.0f * 398.94736f + 27.000015f, 1e-4);

    // Frame 0 has no number in its name, and the others are padded to two digits. The rows stand
    // on both sides of each change: 0 to 1, and 9 to 10.
    const std::pair<int, const char*> frames[] = {
        {0, "web/map-turn.png"}, {1, "web/map-turn-01.png"}, {9, "web/map-turn-09.png"}, {10, "web/map-turn-10.png"},
        {31, "web/map-turn-31.png"}};
    for (const auto& [i, name] : frames) EXPECT_EQ(mapTurnFrame(i), name) << i;

    struct Marker {
        int type, state;
        const char* icon;
    };
    // The kind picks the picture until the state rises above 0, which puts the quest picture in
    // its place: kind 9 is "send" at state 0 and "quest_cantake" at 2. Kind 77, which has no
    // picture of its own here, still gets the quest one at state 1, while a state of -1 leaves
    // kind 0 with the plain dialogue.
    const Marker markers[] = {{2, 0, "trade"},     {5, 0, "trade"},         {3, 0, "mail"},
                              {8, 0, "treatment"}, {9, 0, "send"},          {9, 2, "quest_cantake"},
                              {1, 0, "dialogue"},  {0, -1, "dialogue"},     {77, 1, "quest_cantake"}};
    for (const Marker& m : markers)
        EXPECT_EQ(mapMarkerIcon(m.type, m.state), std::string("/flash-hud/map-markers/") + m.icon + ".png")
            << m.type << "/" << m.state;
}

// The markup is compared as a whole string, so spacing, class names and the choice between an
// entity and a raw UTF-8 letter all count. A change in the tooltip's layout has to be made in
// these rows as well.
TEST(WorldMapTooltip, FromWellFormedAndMalformedManifests) {
    struct Case {
        const char* name;
        // JSON text of the table keyed by map id, parsed anew for each row, so a row can hold a
        // value of any type, even one that is not an object.
        const char* maps;
        int id;
        const char* markup;
    };
    // An id without an object entry reads as still loading; an entry without usable monster names
    // says there are none. The level line needs a number above zero: 12.7 is cut to 12, 1e300 is
    // held at 10^15, and 0 or the text "10" gives no line. With a monster icon the level label
    // gets its own line; without one it stands before the names, and the separator stays even when
    // the label is missing. Entries that are not strings are skipped, so [1, "Orc", null, {...}]
    // leaves "Orc".
    const Case cases[] = {
        {"no manifest yet", "{}", 12, "<div class=\"tn\">Mapa 12</div><div class=\"tm\">Carregando...</div>"},
        {"orvel without a name", R"({"300": {"level": 30}})", 300,
         "<div class=\"tn\">Orvel Center</div><div class=\"tl\">N&#237;vel sugerido: 30</div>"
         "<div class=\"tm\">Sem monstros</div>"},
        {"elf village", "{}", 301, "<div class=\"tn\">Vila Élfica da Fonte Cristalina</div><div class=\"tm\">Carregando...</div>"},
        {"icon for the first monster only",
         R"({"1": {"name": "A & B", "sampleMonsters": ["Slime", "Lobo"], "sampleMonsterIcons": ["img/s.png", ""],
                   "monsterLevelLabel": "Nv. 1"}})",
         1,
         "<div class=\"tn\">A &amp; B</div><div class=\"tl\">Nv. 1</div><div class=\"mfs\"><span class=\"mf\">"
         "<img src=\"img/s.png\"/></span></div><div class=\"tm\">Lobo</div>"},
        {"names only, with the label", R"({"2": {"sampleMonsters": ["Lobo", "Aranha"], "monsterLevelLabel": "Nv. 8"}})",
         2, "<div class=\"tn\">Mapa 2</div><div class=\"tm\">Nv. 8 &#183; Lobo, Aranha</div>"},
        {"level zero and level as text", R"({"3": {"level": 0}, "4": {"level": "10"}})", 3,
         "<div class=\"tn\">Mapa 3</div><div class=\"tm\">Sem monstros</div>"},
        {"level as text", R"({"4": {"level": "10"}})", 4, "<div class=\"tn\">Mapa 4</div><div class=\"tm\">Sem monstros</div>"},
        {"fractional level", R"({"4": {"level": 12.7}})", 4,
         "<div class=\"tn\">Mapa 4</div><div class=\"tl\">N&#237;vel sugerido: 12</div><div class=\"tm\">Sem monstros</div>"},
        {"huge level", R"({"4": {"level": 1e300}})", 4,
         "<div class=\"tn\">Mapa 4</div><div class=\"tl\">N&#237;vel sugerido: 1000000000000000</div>"
         "<div class=\"tm\">Sem monstros</div>"},
        {"entry not an object", R"({"5": "Planície"})", 5, "<div class=\"tn\">Mapa 5</div><div class=\"tm\">Carregando...</div>"},
        {"name of the wrong type, monsters not an array", R"({"6": {"name": 6, "sampleMonsters": "Slime"}})", 6,
         "<div class=\"tn\">Mapa 6</div><div class=\"tm\">Sem monstros</div>"},
        {"monsters of mixed types, icons not an array",
         R"({"7": {"sampleMonsters": [1, "Orc", null, {"x": 1}], "sampleMonsterIcons": "x", "monsterLevelLabel": 3}})", 7,
         "<div class=\"tn\">Mapa 7</div><div class=\"tm\"> &#183; Orc</div>"},
        {"mapsById not an object", "[1, 2]", 1, "<div class=\"tn\">Mapa 1</div><div class=\"tm\">Carregando...</div>"},
        {"markup in names is escaped", R"({"8": {"name": "<b>x</b>", "sampleMonsters": ["<i>"]}})", 8,
         "<div class=\"tn\">&lt;b&gt;x&lt;/b&gt;</div><div class=\"tm\"> &#183; &lt;i&gt;</div>"},
    };
    for (const Case& c : cases) EXPECT_EQ(worldTipMarkup(json::parse(c.maps), c.id), c.markup) << c.name;
}

// The panel is used bare, without a game or a document, since `event` needs neither to take in or
// refuse a manifest. The log capture is made before the panel and lives through every event.
TEST(WorldMapManifest, MalformedEventsEndWithALogLineAndKeepTheManifest) {
    LogCapture log;
    MapPanel panel;
    panel.event("qz:worldmap", json::parse(R"({"worldMap": {"mapsById": {"1": {"name": "Planície"}}}})"));
    ASSERT_EQ(panel.mapsById["1"]["name"], "Planície");
    EXPECT_EQ(panel.tipNodeId, -2);
    // 5 differs from the -2 found after the good manifest, so a refused event that reset the
    // tooltip's node would show up in the loop below.
    panel.tipNodeId = 5;
    // The wrong type appears at each depth: a root that is not an object, a table that is an array
    // or a number, with and without the wrapper, and a wrapper that is itself a number.
    const char* bad[] = {"[1, 2]", "\"texto\"", "null", R"({"worldMap": {"mapsById": [1]}})", R"({"mapsById": 3})",
                         R"({"worldMap": 7})"};
    for (const char* b : bad) {
        // Counted again for each event, so that each one must add exactly one line: a silent
        // refusal fails as much as one that logs twice.
        const std::size_t lines = log.lines().size();
        panel.event("qz:worldmap", json::parse(b));
        EXPECT_EQ(panel.mapsById["1"]["name"], "Planície") << b;
        EXPECT_EQ(panel.tipNodeId, 5) << b;
        EXPECT_EQ(log.lines().size(), lines + 1) << b;
    }
    EXPECT_TRUE(log.contains("[mapa] manifesto do mapa-mundi"));
    // An object without the wrapper is read as the manifest itself; other events are not the manifest.
    panel.event("qz:worldmap", json::parse(R"({"mapsById": {"2": {}}})"));
    EXPECT_TRUE(panel.mapsById.contains("2"));
    // The payload is well formed, so only the event's name can be the reason it is passed over.
    panel.event("qz:outro", json::parse(R"({"mapsById": {"3": {}}})"));
    EXPECT_FALSE(panel.mapsById.contains("3"));
}

// Shared steps for the tests that need a running game. They change state through keys, events or
// panel actions, step a frame, and then read the generated markup or the state of the panel and
// the player.
class MapPanelTest : public GameTest {
protected:
    // The player starts at (1000, 500), the middle of the default 2000 x 1000 scene. An ASSERT
    // returns from the function it stands in, so this helper has to be void, and a failure here
    // leaves the helper and not the calling test.
    void enter(json scene) {
        makeGame();
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"state", {{"posX", 1000}, {"posY", 500}}},
                                              {"scene", std::move(scene)}}});
        ASSERT_EQ(game->screenState, kScreenMap);
        // The loading screen of the entry lies above every window; it goes first.
        ASSERT_TRUE(passLoadingScreen(0.1));
    }
    static json scene(int id, int width = 2000, int height = 1000) {
        return json{{"mapId", id}, {"name", "Campos"}, {"width", width}, {"height", height}};
    }
    // Looked up anew on each call. The result is null until the map has first been opened; closing
    // keeps the object in `sysPanels`, which is why the tests can still read `open` and pending
    // requests afterwards.
    MapPanel* panel() {
        auto it = game->sysPanels.find("map");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<MapPanel*>(it->second.get());
    }
    // The markup the panel generated, as it stands in the document. The panel must exist. After a
    // key or an action the tests step a frame before reading this, because the flags change at
    // once but the document follows with the frame.
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string();
    }
    void key(SDL_Keycode k) { game->keyPressed(k, false); }
};

// A shortcut closes the panel only if its own tab is already showing; otherwise it opens the panel
// or changes the tab. The quote and backquote keys both stand for the local tab.
TEST_F(MapPanelTest, TabShortcutsOpenSwitchAndClose) {
    enter(scene(1001));
    key(SDLK_m);
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->open);
    EXPECT_TRUE(panel()->worldTab);
    EXPECT_TRUE(panel()->manifestRequested);
    frame(0.1);
    EXPECT_TRUE(ui.isDocumentVisible(panel()->document));
    EXPECT_EQ(countOf(dyn(), "web/map-node"), 44u);
    EXPECT_NE(dyn().find("web/map-art1.jpg"), std::string::npos);
    // One element for each page-turn picture, frames 0 to 31.
    EXPECT_EQ(countOf(dyn(), "id=\"wturn"), 32u);
    key(SDLK_m);  // the same tab again closes it
    EXPECT_FALSE(panel()->open);
    frame(0.1);
    EXPECT_FALSE(ui.isDocumentVisible(panel()->document));

    key(SDLK_QUOTE);  // local tab
    EXPECT_TRUE(panel()->open);
    EXPECT_FALSE(panel()->worldTab);
    key(SDLK_m);  // switches to the world tab without closing
    EXPECT_TRUE(panel()->open);
    EXPECT_TRUE(panel()->worldTab);
    key(SDLK_BACKQUOTE);
    EXPECT_TRUE(panel()->open);
    EXPECT_FALSE(panel()->worldTab);
    key(SDLK_BACKQUOTE);
    EXPECT_FALSE(panel()->open);
}

// Two separate grounds for refusal: map 2000 is refused by its id alone, map 77 by the `mapLocked`
// flag in its scene. Each has its own message.
TEST_F(MapPanelTest, ArenaAndLockedMapsRefuseTheMap) {
    struct Case {
        json scene;
        const char* toast;
    };
    const Case cases[] = {
        {scene(2000), "O mapa nao pode ser aberto durante o evento da Arena."},
        {json{{"mapId", 77}, {"name", "Labirinto"}, {"width", 800}, {"height", 600}, {"mapLocked", true}},
         "O mapa nao pode ser aberto dentro do labirinto."},
    };
    for (const Case& c : cases) {
        enter(c.scene);
        EXPECT_FALSE(openMapPanel(*game));
        EXPECT_EQ(game->hud->toastText, c.toast);
        EXPECT_EQ(panel(), nullptr) << "no panel is created";
        // The next row enters with a new game, so neither the toast nor a panel of this one can
        // satisfy its checks.
        game.reset();
    }
}

// The page follows the map the player is on: 301 belongs to page 2, so no page has to be chosen by
// hand.
TEST_F(MapPanelTest, PageTwoMapsOpenOnPageTwo) {
    enter(scene(301));
    openMapTab(*game, true);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->page, 2);
    frame(0.1);
    EXPECT_EQ(countOf(dyn(), "web/map-node"), 10u);
    // The current map's node uses another picture in place of the usual one, not on top of it:
    // this one is already among the 10 counted above.
    EXPECT_EQ(countOf(dyn(), "web/map-node-cur.png"), 1u);
    EXPECT_NE(dyn().find("Vila Élfica"), std::string::npos);
    EXPECT_NE(dyn().find("data-act=\"page1\""), std::string::npos);
}

TEST_F(MapPanelTest, LocalTabMarkersFollowTheRules) {
    enter(scene(1001, 2000, 1000));
    // Origem and Borda differ only in y. A position is taken as unset when both coordinates are 0,
    // so Borda at (0, 5) must keep its marker. Guia stands at x 3000, beyond the map's width of
    // 2000, and still gets one.
    game->handleEvent({"onCreateNpcs", json::parse(R"([{
        "70001": {"name": "Origem", "x": 0, "y": 0},
        "70002": {"name": "Borda", "x": 0, "y": 5},
        "70003": {"name": "Escondido", "x": 100, "y": 100, "npcType": 10},
        "70004": {"name": "Portal", "x": 300, "y": 300, "npcType": 9},
        "70005": {"name": "Mercador", "x": 400, "y": 400, "npcType": 2},
        "70006": {"name": "Guia", "x": 3000, "y": 900, "npcType": 9}}])")});
    // Gives Guia a state above 0, so of the two NPCs of kind 9 one shows the quest picture and
    // Portal keeps "send".
    game->handleEvent({"onSetNpcState", json::array({70006, 1})});
    ASSERT_TRUE(openMapPanel(*game));
    frame(0.1);
    std::string m = dyn();
    // Six NPCs less Origem and Escondido.
    EXPECT_EQ(countOf(m, "data-act=\"npc\""), 4u) << m;
    EXPECT_EQ(m.find("data-id=\"70001\""), std::string::npos);  // at (0, 0): not placed
    EXPECT_EQ(m.find("data-id=\"70003\""), std::string::npos);  // kind 10: never
    EXPECT_EQ(countOf(m, "map-markers/send.png"), 1u);
    EXPECT_EQ(countOf(m, "map-markers/quest_cantake.png"), 1u);  // kind 9 with a state
    EXPECT_EQ(countOf(m, "map-markers/trade.png"), 1u);
    // 2000 x 1000: the cover scale is 0.379, the picture 758 dp wide at -83.
    const auto far = panel()->toLocalMap(3000, 900);
    // The clip box is 592 x 379 dp, and the larger of 592/2000 and 379/1000 gives the scale 0.379.
    // For x, 3000 * 0.379 - 83 = 1054, held at the right edge, 592; for y, 900 * 0.379 = 341.1. In
    // the same way x = -50 would give about -102 and is held at 0.
    EXPECT_FLOAT_EQ(far.first, 592.0f);
    EXPECT_NEAR(far.second, 341.1f, 1e-3);
    const auto left = panel()->toLocalMap(-50, 0);
    EXPECT_FLOAT_EQ(left.first, 0.0f);
    EXPECT_FLOAT_EQ(left.second, 0.0f);

    // The first check box takes away two of the four markers, Portal's among them, and the second
    // takes the remaining two. Each needs a frame before the markup shows it.
    panel()->action("chk-ip", "");
    frame(0.1);
    m = dyn();
    EXPECT_EQ(countOf(m, "data-act=\"npc\""), 2u);
    EXPECT_EQ(m.find("map-markers/send.png"), std::string::npos);
    panel()->action("chk-npc", "");
    frame(0.1);
    EXPECT_EQ(countOf(dyn(), "data-act=\"npc\""), 0u);
}

TEST_F(MapPanelTest, ClicksOnThePictureAndOnMarkersWalkThePlayer) {
    enter(scene(1001, 2000, 1000));
    game->handleEvent({"onCreateNpcs", json::parse(R"([{"70010": {"name": "Ferreiro", "x": 400, "y": 300}}])")});
    ASSERT_TRUE(openMapPanel(*game));
    frame(0.1);
    struct Case {
        float px, py;
        float x, y;
    };
    // Panel points in dp, then the expected map point. The clip box starts at (4, 27), and the
    // conversion undoes the 0.379 scale and the 83 dp cut at the left: (296 + 83) / 0.379 = 1000
    // and (0 + 83) / 0.379 = 219. In the last row (595 + 83) / 0.379 = 1789, while y gives 382 /
    // 0.379 = 1008 and is held at 1000.
    const Case cases[] = {
        {4 + 296, 27 + 189.5f, 1000, 500},   // the middle of the clip box is the middle of the map
        {4, 27 + 189.5f, 219, 500},          // the left edge: the picture is cut at the sides
        {599, 409, 1789, 1000},              // below the picture: clamped to the map's bottom edge
    };
    for (const Case& c : cases) {
        // The "bg" action carries no position of its own; it uses the one left by this call, so
        // the pointer has to come first.
        panel()->pointer(2, c.px, c.py);
        panel()->action("bg", "");
        ASSERT_FALSE(game->player.path.empty()) << c.px << "," << c.py;
        // The end of the path is the destination. Comparing it also tells the cases apart, since a
        // path left from the case before would be non-empty too.
        EXPECT_NEAR(game->player.path.back().first, c.x, 1.0f) << c.px;
        EXPECT_NEAR(game->player.path.back().second, c.y, 1.0f) << c.py;
    }
    panel()->action("npc", "70010");
    ASSERT_FALSE(game->player.path.empty());
    EXPECT_NEAR(game->player.path.back().first, 400, 1.0f);
    EXPECT_NEAR(game->player.path.back().second, 300, 1.0f);
    // A copy, so that the comparison can show the bad id neither cleared nor replaced the walk
    // under way.
    const auto before = game->player.path;
    panel()->action("npc", "nada");  // not a number: no NPC
    EXPECT_EQ(game->player.path, before);
}

// A journey that is accepted closes the panel and leaves a "useTransport" request pending; a
// refused one leaves the panel open. The order matters, because the repeat rule depends on the
// journey before and on the game time since.
TEST_F(MapPanelTest, TravelRules) {
    enter(scene(1));
    openMapTab(*game, true);
    ASSERT_NE(panel(), nullptr);
    panel()->action("travel", "1");  // the current map: nothing sent, the panel stays
    EXPECT_TRUE(panel()->open);
    EXPECT_FALSE(panel()->rpcPending("useTransport"));
    // Neither 0 nor text that is not a number names a map.
    panel()->action("travel", "0");
    panel()->action("travel", "abc");
    EXPECT_TRUE(panel()->open);
    frame(0.6);
    panel()->action("travel", "5");
    EXPECT_FALSE(panel()->open);
    EXPECT_TRUE(panel()->rpcPending("useTransport"));
    openMapTab(*game, true);
    panel()->action("travel", "5");  // the same node again within 0.5 s: ignored
    EXPECT_TRUE(panel()->open);
    // Moves the game clock past the 0.5 s limit, after which the same node is accepted again.
    frame(0.6);
    panel()->action("travel", "5");
    EXPECT_FALSE(panel()->open);

    // "wpick": the nearest node within 46 dp of the release, else nothing.
    openMapTab(*game, true);
    frame(0.6);
    std::size_t count = 0;
    const WorldMapNode* nodes = worldMapNodes(1, count);
    const auto [px, py] = worldNodeToPanel(nodes[1].x, nodes[1].y);  // map 2
    // About 3.6 dp from the node's point, well inside the 46 dp reach. As with "bg", the action
    // reads the position given here.
    panel()->pointer(2, px + 3, py - 2);
    panel()->action("wpick", "");
    EXPECT_FALSE(panel()->open);
    EXPECT_EQ(panel()->lastTravelId, 2);
    openMapTab(*game, true);
    panel()->pointer(2, 30, 400);  // far from every node of page 1
    panel()->action("wpick", "");
    EXPECT_TRUE(panel()->open);
    // Still the journey before: a pick that finds no node leaves the record alone.
    EXPECT_EQ(panel()->lastTravelId, 2);
}

TEST_F(MapPanelTest, ManifestFillsTheTooltipOfTheHoveredNode) {
    enter(scene(1001));
    openMapTab(*game, true);
    // Handed straight to the panel, so the tooltip does not depend on a reply from the service.
    panel()->event("qz:worldmap", json::parse(R"({"worldMap": {"mapsById": {"2": {"name": "Bosque", "level": 8}}}})"));
    frame(0.1);
    // Hover the click area of map 2's node.
    std::size_t count = 0;
    const WorldMapNode* nodes = worldMapNodes(1, count);
    const auto [px, py] = worldNodeToPanel(nodes[1].x, nodes[1].y);
    Rml::Element* win = panel()->document->GetElementById("win");
    ASSERT_NE(win, nullptr);
    const float ratio = ui.dpRatio();
    const float scale = panel()->appliedScale > 0 ? panel()->appliedScale : 1.0f;
    // The layout position ignores the scaling about the centre, so half of what the scale takes
    // off is added to reach the visible corner. A window laid out 600 px wide at scale 0.8 is
    // drawn 480 px wide and starts 60 px further in. Panel dp then become pixels through both the
    // ratio and the scale.
    const float ox = win->GetAbsoluteLeft() + win->GetOffsetWidth() * (1 - scale) / 2;
    const float oy = win->GetAbsoluteTop() + win->GetOffsetHeight() * (1 - scale) / 2;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = static_cast<int>(ox + px * ratio * scale);
    motion.motion.y = static_cast<int>(oy + py * ratio * scale);
    // Goes through the interface's own mouse handling instead of `pointer`, so the node's click
    // area must really lie under the cursor for the tooltip to fill.
    ui.processEvent(motion);
    frame(0.1);
    frame(0.1);
    Rml::Element* tip = panel()->document->GetElementById("wtip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(panel()->tipNodeId, 2);
    EXPECT_NE(tip->GetInnerRML().find("Bosque"), std::string::npos) << tip->GetInnerRML();
    EXPECT_NE(tip->GetInnerRML().find("sugerido: 8"), std::string::npos);
    EXPECT_TRUE(tip->IsPropertyUnchanged("display", "block"));
}

TEST_F(MapPanelTest, DraggedMapWindowIsClampedAndComesBackInPlace) {
    enter(scene(1001));
    ASSERT_TRUE(openMapPanel(*game));
    frame(0.1);
    // Kept across the closing below: the document outlives it, and its offset is read again at the
    // end.
    Rml::ElementDocument* doc = panel()->document;
    Rml::Element* win = doc->GetElementById("win");
    const float ratio = ui.dpRatio();
    // The window is drawn scaled about its centre; presses land 4 dp below its visible top.
    const float zoom = win->GetAttribute("data-zoom", 1.0f);
    // Far beyond any edge of the window, once towards the top left and once towards the bottom
    // right, so that both ends of the clamp are reached.
    const float pushes[][2] = {{-5000, -5000}, {5000, 5000}};
    for (const auto& push : pushes) {
        // Read afresh in each pass, because the first drag has moved the window and the second
        // press must land on the strip where it now is.
        const float x = win->GetAbsoluteLeft() + win->GetOffsetWidth() / 2;
        const float y = win->GetAbsoluteTop() + (1 - zoom) * win->GetOffsetHeight() / 2 + 4 * ratio * zoom;
        // Copies, since the drag may rewrite the coordinates it is given; x and y keep the place
        // of the press for the check after the release.
        float px = x, py = y;
        // The phases are 0 press, 1 move and 2 release. Only the move returns true here; the press
        // and the release return false.
        EXPECT_FALSE(dragWindowPointer(ui.context(), ratio, kWidth, kHeight, 0, &px, &py));
        px += push[0];
        py += push[1];
        EXPECT_TRUE(dragWindowPointer(ui.context(), ratio, kWidth, kHeight, 1, &px, &py));
        EXPECT_FALSE(dragWindowPointer(ui.context(), ratio, kWidth, kHeight, 2, &px, &py));
        EXPECT_EQ(px, x);  // the release is reported where the press was
        frame(0.1);
        // Held so that part of the strip stays on screen, far short of the push.
        const WindowOffset o = windowDragOffset(doc);
        EXPECT_NE(o.x, 0) << push[0];
        EXPECT_GT(std::fabs(o.x), 1.0f);
        // The push is in pixels and the offset in dp, hence the division by the ratio. At a ratio
        // of 1 the offset must stay below 1250 of the 5000 asked for.
        EXPECT_LT(std::fabs(o.x), std::fabs(push[0]) / ratio / 4) << push[0];
        EXPECT_LT(std::fabs(o.y), std::fabs(push[1]) / ratio / 4) << push[1];
        if (push[1] < 0) {  // the strip's visible top stops at the window's top
            EXPECT_GE(win->GetAbsoluteTop() + (1 - zoom) * win->GetOffsetHeight() / 2, -1.0f);
        }
    }
    // Closing the window and opening it again puts it at its laid-out place.
    panel()->action("close", "");
    frame(0.1);
    frame(0.1);
    EXPECT_EQ(windowDragOffset(doc).x, 0);
    EXPECT_EQ(windowDragOffset(doc).y, 0);
}

// The world tab's page of the town reads at the floor of the window's size:
// the two place names written beside their nodes as well as the title and
// the tab's button, the names whole in their boxes, with the panel held at
// its written size beside the HUD's side column of a small window.
struct WindowSize {
    int width, height;
};

// Adds a window size to the panel fixture through WithParamInterface. The TEST_F cases above
// belong to the base fixture and are not repeated for each size.
class MapPanelReadingTest : public MapPanelTest, public ::testing::WithParamInterface<WindowSize> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }
};

TEST_P(MapPanelReadingTest, TheTownsPageReadsAtTheFloor) {
    enter(scene(300));
    openMapTab(*game, true);
    ASSERT_NE(panel(), nullptr);
    ASSERT_EQ(panel()->page, 2);
    frame(0.1);
    frame(0.1);
    ASSERT_TRUE(ui.isDocumentVisible(panel()->document));
    const float floorPx = textFloorPx(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
    // The loop below would also pass with no text at all; the names gathered here let the later
    // checks demand that both were really drawn.
    std::set<std::string> read;
    for (const ReadText& t : readableTexts(panel()->document)) {
        read.insert(t.text);
        // The 0.05 px allows for rounding in the drawn size.
        EXPECT_GE(t.px + 0.05f, floorPx) << "\"" << t.text << "\" (" << t.where << ") drawn at " << t.px << " px";
    }
    EXPECT_TRUE(read.count("Orvel Center"));
    EXPECT_TRUE(read.count("Vila Élfica"));
    // Only the two place names have to be whole; another text cut by its box does not fail the
    // test.
    for (const CutText& c : cutTextsAcross(panel()->document))
        EXPECT_TRUE(c.text != "Orvel Center" && c.text != "Vila Élfica") << "\"" << c.text << "\" cut by its box";
}

// The sizes name the runs, as in "800x600", so a failure shows which window it came from.
INSTANTIATE_TEST_SUITE_P(Screens, MapPanelReadingTest, ::testing::Values(WindowSize{800, 600}, WindowSize{1280, 720}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test
