// The castle war's views over the shared state: the world view's lists,
// markers and area picking, the castle map's drag, clicks and side panel,
// the castle, fight and boss views and the three lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <SDL.h>

#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "panels/SystemsWindow.h"
#include "support/ModalClicks.h"
#include "support/ScreenText.h"
#include "tests/panels/guild/CastleWarFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---- the world view ----

TEST_F(CastleWarTest, WorldListsColourAreasByTierAndCountOwnCastles) {
    CastleWorld* w = open<CastleWorld>("castle-war-world");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(has(inner(w, "dyn"), "Carregando..."));
    json total = world({{"own", {{"12", 1}, {"5", 2}}},
                        {"my", {{"120003", {{"state", 1}}}, {"120004", {{"state", 1}}}, {"120005", {{"state", 2}}},
                                {"400001", {{"state", 1}}}, {"abc", {{"state", 1}}}}}});
    total["areas"]["3"]["tier"] = 9;
    total["areas"]["4"]["tier"] = 0;
    result("getCrossContentionTotalState", true, total);
    const std::string geral = inner(w, "dyn");
    EXPECT_TRUE(has(geral, "1 de 39"));
    EXPECT_TRUE(has(geral, "data-id=\"3\"><div class=\"row\"><span style=\"left:2dp; color:#ff8040;\">"));
    EXPECT_TRUE(has(geral, "data-id=\"4\"><div class=\"row\"><span style=\"left:2dp; color:#ffffff;\">"));
    click(w, "tab", "7");
    const std::string mine = inner(w, "dyn");
    EXPECT_EQ(w->tab, 2);
    EXPECT_TRUE(has(mine, "data-id=\"12\""));
    EXPECT_TRUE(has(mine, "<span style=\"left:140dp; color:#7dff8a;\">2</span>"));
    EXPECT_FALSE(has(mine, "data-id=\"40\""));
    EXPECT_FALSE(has(mine, "data-id=\"5\""));
    click(w, "tab", "-3");
    EXPECT_EQ(w->tab, 0);
}

TEST_F(CastleWarTest, WorldModesToggleTheirMarkersAndTagsFollowTheTeam) {
    CastleWorld* w = open<CastleWorld>("castle-war-world");
    result("getCrossContentionTotalState", true,
           world({{"myTeam", 0}, {"attack", {2, "3", 4.9}}, {"born", {{"19", {0}}, {"39", {2}}, {"41", {1}}}}}));
    const std::string plain = inner(w, "world");
    EXPECT_FALSE(has(plain, "web/cw/k"));
    EXPECT_TRUE(has(inner(w, "dyn"), "Nenhum"));
    EXPECT_TRUE(has(inner(w, "dyn"), "0 de 39"));
    // Team 0 is the player's "team" when there is none: its tag is green.
    EXPECT_TRUE(has(plain, "background-color:#1f7a2e;\">-</div>"));
    EXPECT_TRUE(has(plain, "background-color:#8a1f1f;\">Time 2</div>"));
    EXPECT_EQ(plain.find("Time 1"), std::string::npos);
    click(w, "mode", "2");
    const std::string attack = inner(w, "world");
    EXPECT_TRUE(has(attack, "web/cw/k2.png"));
    EXPECT_TRUE(has(attack, "web/cw/k4.png"));
    EXPECT_FALSE(has(attack, "web/cw/k3.png"));
    click(w, "mode", "2");
    EXPECT_FALSE(has(inner(w, "world"), "web/cw/k"));
    click(w, "mode", "3");
    EXPECT_FALSE(has(inner(w, "world"), "web/cw/t"));
}

// The panel point of an area's start tag (its seed lies inside its area).
struct P {
    float x, y;
};
constexpr P kArea5{474, 235}, kArea6{420, 349}, kOffMap{780, 300};

TEST_F(CastleWarTest, WorldPicksTheAreaReleasedOnWhereThePressStillHolds) {
    CastleWorld* w = open<CastleWorld>("castle-war-world");
    result("getCrossContentionTotalState", true, world());
    w->pointer(0, kArea5.x, kArea5.y);
    view();
    EXPECT_EQ(w->selectedArea, 5);
    EXPECT_TRUE(has(inner(w, "world"), "web/cw/h5.png"));
    EXPECT_TRUE(has(inner(w, "world"), "Área 5  ·  Senhor: nenhum"));
    w->pointer(1, kOffMap.x, kOffMap.y);
    w->pointer(1, kArea5.x, kArea5.y);
    w->pointer(2, kArea5.x, kArea5.y);
    view();
    EXPECT_EQ(find<SysPanel>("castle-war"), nullptr) << "the highlight ended when the pointer left the map";
    w->pointer(0, kArea5.x, kArea5.y);
    w->pointer(1, kArea6.x, kArea6.y);
    w->pointer(2, kArea6.x, kArea6.y);
    view();
    EXPECT_EQ(war().currentMid, 6);
    SysPanel* map = find<SysPanel>("castle-war");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->open);
    EXPECT_TRUE(has(inner(map, "dyn"), "Carregando..."));
    // With the map over it the world view takes no press.
    w->pointer(0, kArea5.x, kArea5.y);
    EXPECT_EQ(w->selectedArea, 0);
}

// The area map opens over the world view, which stays open beside it: the
// map's window must hide what lies under it. Closing the world view under
// it changes none of the map window's pixels.
class CastleWarDrawnTest : public CastleWarTest {
protected:
    SDL_Point windowSize() const override { return {1280, 720}; }
    std::vector<std::uint8_t> drawn() {
        frame();
        awaitDownloads();
        for (int i = 0; i < 4; ++i) frame();
        int w = 0, h = 0;
        return renderer.readPixels(w, h);
    }
};

TEST_F(CastleWarDrawnTest, TheAreaMapHidesTheWorldViewUnderIt) {
    ASSERT_TRUE(mapDrawn());
    CastleWorld* w = open<CastleWorld>("castle-war-world");
    result("getCrossContentionTotalState", true, world());
    w->pointer(0, kArea5.x, kArea5.y);
    w->pointer(2, kArea5.x, kArea5.y);
    view();
    SysPanel* map = find<SysPanel>("castle-war");
    ASSERT_NE(map, nullptr);
    result("getCrossContentionSingleState", true, area(5, "12345"));
    ASSERT_TRUE(w->open && map->open);
    Rml::Element* win = map->document->GetElementById("win");
    ASSERT_NE(win, nullptr);
    const std::vector<std::uint8_t> over = drawn();
    w->action("close", "");
    view();
    ASSERT_FALSE(w->open);
    ASSERT_TRUE(map->open);
    const std::vector<std::uint8_t> alone = drawn();
    ASSERT_EQ(over.size(), alone.size());
    const ScreenBox box = screenBox(win);
    const int x0 = std::max(0, static_cast<int>(std::ceil(box.left))) + 4, x1 = std::min(1280, static_cast<int>(box.right)) - 4;
    const int y0 = std::max(0, static_cast<int>(std::ceil(box.top))) + 4, y1 = std::min(720, static_cast<int>(box.bottom)) - 4;
    ASSERT_GT(x1 - x0, 400);
    ASSERT_GT(y1 - y0, 300);
    int differ = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4;
            for (int k = 0; k < 3; ++k)
                if (over[i + k] != alone[i + k]) {
                    ++differ;
                    break;
                }
        }
    EXPECT_EQ(differ, 0) << "pixels of the area map that show the world view under it";
}

// ---- the castle map ----

TEST_F(CastleWarTest, MapDragScrollsWithinThePictureAndShortDragsAreClicks) {
    CastleMap* m = open<CastleMap>("castle-war");
    ASSERT_NE(m, nullptr);
    m->pointer(0, 400, 300);  // no state yet: nothing follows
    EXPECT_FALSE(m->dragging);
    result("getCrossContentionSingleState", true, area(5, "12345", {{"boss", {{"data", {{{"p", {400, 300}}}}}}}}));
    struct Drag {
        float x0, y0, x1, y1, sx, sy;
        const char* why;
    };
    const Drag drags[] = {
        {400, 300, 300, 250, 100, 50, "follows the pointer"},
        {400, 300, 1400, 1300, 0, 0, "stops at 0"},
        {700, 500, -900, -900, 740, 465, "stops at the far edges"},
        {780, 300, 100, 100, 740, 465, "a press in the side panel starts no drag"},
        {400, 580, 100, 100, 740, 465, "nor one below the map view"},
    };
    for (const Drag& d : drags) {
        m->pointer(0, d.x0, d.y0);
        m->pointer(1, d.x1, d.y1);
        m->pointer(2, d.x1, d.y1);
        EXPECT_FLOAT_EQ(m->scrollX, d.sx) << d.why;
        EXPECT_FLOAT_EQ(m->scrollY, d.sy) << d.why;
    }
    view();
    Rml::Element* world = m->document->GetElementById("world");
    ASSERT_NE(world, nullptr);
    Rml::ElementPtr probe = std::make_unique<Rml::Element>("div");
    probe->SetProperty("left", "-740.00dp");
    EXPECT_EQ(world->GetLocalProperty("left"), probe->GetLocalProperty("left"));
    // A drag that comes back to its start still only scrolls.
    m->pointer(0, 300, 300);
    m->pointer(1, 320, 300);
    m->pointer(2, 300, 300);
    EXPECT_EQ(find<SysPanel>("castle-war-area"), nullptr);
}

// The same drag made with the mouse over the map's document: the interface
// keeps those events from the game's pointer chain, so they reach the map
// only through its document, at its scale and window offset.
TEST_F(CastleWarTest, AMouseDragOverTheMapDocumentScrollsIt) {
    // The map's loading screen lies over every window until it has faded.
    for (int i = 0; i < 200 && !mapShownWithoutLoadingScreen(*game); ++i) stepUndrawn(0.1);
    ASSERT_TRUE(mapShownWithoutLoadingScreen(*game));
    CastleMap* m = open<CastleMap>("castle-war");
    ASSERT_NE(m, nullptr);
    result("getCrossContentionSingleState", true, area(5, "12345"));
    const WindowOffset offset = windowDragOffset(m->document);
    const float s = m->panelScale(), ratio = ui.dpRatio();
    auto mouse = [&](Uint32 type, float lx, float ly) {
        const float x = (m->screenWidthDp() / 2 + offset.x + (lx - m->width() / 2) * s) * ratio;
        const float y = (m->screenHeightDp() / 2 + offset.y + (ly - m->height() / 2) * s) * ratio;
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(std::lround(x));
            e.motion.y = static_cast<Sint32>(std::lround(y));
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(std::lround(x));
            e.button.y = static_cast<Sint32>(std::lround(y));
        }
        EXPECT_TRUE(ui.processEvent(e)) << type << " at " << lx << ", " << ly;
        view();
    };
    mouse(SDL_MOUSEMOTION, 400, 300);
    mouse(SDL_MOUSEBUTTONDOWN, 400, 300);
    EXPECT_TRUE(m->dragging);
    mouse(SDL_MOUSEMOTION, 350, 280);
    mouse(SDL_MOUSEMOTION, 300, 250);
    mouse(SDL_MOUSEBUTTONUP, 300, 250);
    EXPECT_NEAR(m->scrollX, 100, 1.5f / s);
    EXPECT_NEAR(m->scrollY, 50, 1.5f / s);
}

TEST_F(CastleWarTest, MapClicksOpenTheNearestCastleOrTheBoss) {
    CastleMap* m = open<CastleMap>("castle-war");
    // Castle 1's centre on the picture is (130, 80), castle 2's (230, 130);
    // the boss's centre is (230, 130) too.
    result("getCrossContentionSingleState", true,
           area(5, "12", {{"boss", {{"data", {{{"p", {200, 100}}, {"state", 1}}}}}}}));
    auto tap = [&](float px, float py) {
        m->pointer(0, px + 10, py + 39);
        m->pointer(2, px + 10, py + 39);
        view();
    };
    tap(130 + 33, 80);  // 33 dp from castle 1's centre, 83 from the boss's
    EXPECT_EQ(war().currentCastle, 1);
    SysPanel* castleView = find<SysPanel>("castle-war-area");
    ASSERT_NE(castleView, nullptr);
    EXPECT_TRUE(castleView->open);
    castleView->open = false;
    tap(130 + 34, 80);  // exactly 34 dp: no castle
    EXPECT_FALSE(castleView->open);
    tap(230 + 20, 130);  // nearest is castle 2, but within 36 dp of the boss
    SysPanel* boss = find<SysPanel>("castle-war-boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->open);
    EXPECT_FALSE(castleView->open);
}

TEST_F(CastleWarTest, MapListScrollsToTheCastleAndTheServerCanPickOne) {
    CastleMap* m = open<CastleMap>("castle-war");
    json s = area(5, "123");
    s["castles"][2] = json::array({900, 800, 3});
    result("getCrossContentionSingleState", true, s);
    click(m, "castle", "3");
    EXPECT_FLOAT_EQ(m->scrollX, 550);
    EXPECT_FLOAT_EQ(m->scrollY, 465);  // 560 held to the bottom
    EXPECT_EQ(war().currentCastle, 3);
    click(m, "castle", "1");
    EXPECT_FLOAT_EQ(m->scrollX, 0);
    EXPECT_FLOAT_EQ(m->scrollY, 0);
    click(m, "castle", "4");  // not in the list
    EXPECT_EQ(war().currentCastle, 1);
    push("onCrossContentionOpenPointPanel", json::array({{{"rid", 2}}}));
    EXPECT_EQ(war().currentCastle, 2);
    // The current area again or area 0 changes nothing; a new one empties the map.
    push("onCrossContentionOpenSinglePanel", json::array({{{"mid", 5}}}));
    push("onCrossContentionOpenSinglePanel", json::array({{{"mid", 0}}}));
    EXPECT_TRUE(castleStateReady(war().singleState));
    push("onCrossContentionOpenSinglePanel", json::array({{{"mid", 8}}}));
    EXPECT_EQ(war().currentMid, 8);
    EXPECT_FALSE(castleStateReady(war().singleState));
    EXPECT_TRUE(has(inner(m, "dyn"), "Carregando..."));
}

TEST_F(CastleWarTest, MapPositionsPastTheFloatRangeKeepTheScrollOnThePicture) {
    CastleMap* m = open<CastleMap>("castle-war");
    json s = area(5, "123", {{"boss", {{"data", {{{"p", {1e300, -1e300}}, {"state", 1}}}}}}});
    s["castles"][1] = json::array({1e300, -1e300, 2});
    result("getCrossContentionSingleState", true, s);
    click(m, "castle", "2");
    EXPECT_EQ(war().currentCastle, 2);
    EXPECT_TRUE(std::isfinite(m->scrollX) && m->scrollX >= 0) << m->scrollX;
    EXPECT_TRUE(std::isfinite(m->scrollY) && m->scrollY >= 0) << m->scrollY;
    for (const char* id : {"world", "dyn"}) {
        const std::string markup = inner(m, id);
        EXPECT_EQ(markup.find("nandp"), std::string::npos) << id << ": " << markup;
        EXPECT_EQ(markup.find("infdp"), std::string::npos) << id << ": " << markup;
    }
}

TEST_F(CastleWarTest, MapSidePanelTabsTeamsAndCounters) {
    CastleMap* m = open<CastleMap>("castle-war");
    result("getCrossContentionSingleState", true,
           area(5, "11", {{"totals", {{"1", 3}, {"2", 4}, {"10", 5}}}, {"names", {{"1", "Aurora"}}},
                          {"mData", {{"1", {{"osid", 1}}}, {"2", {{"osid", 2}}}}}, {"canAttack", 0}}));
    result("getCrossContentionFlag", true, json::parse(R"({"PVE": {"validnum": 20, "fightnum": 25}})"));
    const std::string world = inner(m, "world");
    EXPECT_TRUE(has(world, "color:#7dff8a;\">Aurora</div>"));
    EXPECT_TRUE(has(world, "color:#ff6a5a;\">Time 2</div>"));
    const std::string side = inner(m, "dyn");
    EXPECT_TRUE(has(side, "Seu time ainda não alcançou esta área"));
    EXPECT_TRUE(has(side, ">0</div>"));
    EXPECT_TRUE(has(side, ">-</div>"));  // no "PVP" entry
    struct Tab {
        const char* id;
        int tab;
    };
    for (const Tab& t : {Tab{"7", 2}, Tab{"-1", 0}, Tab{"x", 0}, Tab{"1", 1}}) {
        click(m, "tab", t.id);
        EXPECT_EQ(m->tab, t.tab) << t.id;
    }
    const std::string teams = inner(m, "dyn");
    const std::size_t t1 = teams.find(">Aurora<"), t10 = teams.find(">Time 10<"), t2 = teams.find(">Time 2<");
    ASSERT_NE(t1, std::string::npos);
    ASSERT_NE(t10, std::string::npos);
    ASSERT_NE(t2, std::string::npos);
    EXPECT_LT(t1, t10);
    EXPECT_LT(t10, t2);
}

// ---- the castle, fight and boss views ----

TEST_F(CastleWarTest, CastleViewShowsOccupantsAndWhoMayAttack) {
    CastleMap* m = open<CastleMap>("castle-war");
    ASSERT_NE(m, nullptr);
    json members = json::array();
    for (int i = 1; i <= 7; ++i) members.push_back({{"cname", "M" + std::to_string(i)}, {"cid", 900 + i}});
    result("getCrossContentionSingleState", true,
           area(5, "512", {{"areaTier", 2},
                           {"mData", {{"1", {{"osid", 2}, {"members", members}}},
                                      {"3", {{"osid", 1}, {"members", {{{"cname", "Heroi"}, {"cid", "101"}}}}}}}}}));
    click(m, "castle", "1");
    SysPanel* v = find<SysPanel>("castle-war-area");
    ASSERT_NE(v, nullptr);
    view();
    const std::string held = inner(v, "dyn");
    EXPECT_TRUE(has(held, ">6 Pontos<"));
    EXPECT_TRUE(has(held, ">Lv 130 ~ Lv 150<"));
    EXPECT_TRUE(has(held, ">Nível 2 laranja<"));
    EXPECT_TRUE(has(held, ">M5<"));
    EXPECT_FALSE(has(held, ">M6<"));
    EXPECT_TRUE(has(held, "O guardião de quem ocupa o castelo."));
    EXPECT_TRUE(has(held, "data-act=\"attack\""));
    click(m, "castle", "2");
    view();
    const std::string free = inner(v, "dyn");
    EXPECT_TRUE(has(free, ">Desocupado<"));
    EXPECT_TRUE(has(free, "/icon/"));
    click(m, "castle", "3");
    view();
    EXPECT_TRUE(has(inner(v, "dyn"), "data-act=\"giveup\""));
}

// The give-up asks first and sends the castle that was shown when
// "Desistir" was pressed, even when another castle was chosen meanwhile.
TEST_F(CastleWarTest, GiveUpSendsTheCastleShownWhenItWasPressed) {
    CastleMap* m = open<CastleMap>("castle-war");
    result("getCrossContentionSingleState", true,
           area(5, "123", {{"mData", {{"3", {{"osid", 1}, {"members", {{{"cname", "Heroi"}, {"cid", 101}}}}}}}}}));
    click(m, "castle", "3");
    SysPanel* v = find<SysPanel>("castle-war-area");
    ASSERT_NE(v, nullptr);
    click(v, "giveup");
    EXPECT_TRUE(has(modalMessage(*game), "Tem certeza de que quer desistir da posse do castelo?"));
    click(m, "castle", "1");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("crossContentionGiveUp"), std::vector<json>{json::array({nullptr, 5, 3})});
    // A reply with the area's state replaces it like a state request's.
    result("crossContentionGiveUp", true, area(5, "12"));
    EXPECT_EQ(castleCount(war().singleState), 2);
}

TEST(CastleCountdown, NextAttackFromTheServerClock) {
    const json flags = json::parse(R"({"now": 1000000, "cd": 600000,
        "PVE": {"fighttime": 1000000}, "PVP": {"fighttime": 0}})");
    struct Case {
        const char* kind;
        double flagTime, clock;
        int seconds;
    };
    const Case cases[] = {
        {"PVE", 10, 10, 600}, {"PVE", 10, 15.5, 594}, {"PVE", 10, 551, 59}, {"PVE", 10, 610, 0},
        {"PVE", 10, 9000, 0}, {"PVP", 10, 10, 0},     {"XYZ", 10, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextAttackSeconds(flags, c.flagTime, c.kind, c.clock), c.seconds) << c.kind << " " << c.clock;
    EXPECT_EQ(nextAttackSeconds(json::array(), 0, "PVE", 0), 0);
    EXPECT_EQ(attacksLeft(json::parse(R"({"PVE": {"validnum": 20, "fightnum": 25}})"), "PVE"), 0);
    EXPECT_EQ(attacksLeft(json::parse(R"({"PVE": {"validnum": 20, "fightnum": 3}})"), "PVP"), -1);
}

TEST_F(CastleWarTest, FightViewShowsTheWaitsAndTheBossMode) {
    open<CastleMap>("castle-war");
    result("getCrossContentionSingleState", true,
           area(5, "1", {{"osid", 1}, {"boss", {{"data", {{{"p", {0, 0}}, {"state", 1}}}}}}}));
    CastleBoss* boss = open<CastleBoss>("castle-war-boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(has(inner(boss, "dyn"), "class=\"btn hit\" data-act=\"attack\""));
    click(boss, "attack");
    CastleFight* f = find<CastleFight>("castle-war-fight");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(war().bossFight);
    EXPECT_EQ(war().currentCastle, 0);
    view();
    const std::string loading = inner(f, "dyn");
    EXPECT_TRUE(has(loading, "Chefe da área (usa um ataque da Cruzada do Demônio)"));
    EXPECT_TRUE(has(loading, "data-act=\"none\" data-id=\"pve\""));  // "Comprar" off without counters
    EXPECT_TRUE(has(loading, "Entre na batalha"));
    EXPECT_FALSE(has(loading, "data-act=\"none\" data-id=\"\""));  // the fight button is on in boss mode
    const double now = 5000000;
    result("getCrossContentionFlag", true,
           json{{"now", now}, {"cd", 600000}, {"PVE", {{"validnum", 20}, {"fightnum", 25}, {"fighttime", now - 541000}}}});
    const std::string counted = inner(f, "dyn");
    EXPECT_TRUE(has(counted, "Próximo ataque em 0:59"));
    EXPECT_TRUE(has(counted, ">0</div>"));
    EXPECT_TRUE(has(counted, "data-act=\"buy\" data-id=\"pve\""));
    EXPECT_TRUE(has(counted, "data-act=\"none\" data-id=\"pvp\""));
    EXPECT_TRUE(has(counted, "Pronto para atacar"));
}

// ---- the lists ----

TEST_F(CastleWarTest, RankingNewsAndAwardsFromTheirReplies) {
    open<CastleWorld>("castle-war-world");
    json rank = json::array();
    rank.push_back({{"index", 2.7}, {"name", "Aurora"}, {"areaNum", 0}, {"areas", "X"}});
    for (int i = 0; i < 29; ++i) rank.push_back({{"index", 1}});
    result("getCrossContentionTotalState", true, world({{"rank", rank}}));
    CastleRank* r = open<CastleRank>("castle-war-rank");
    ASSERT_NE(r, nullptr);
    const std::string ranking = inner(r, "dyn");
    EXPECT_TRUE(has(ranking, "height:660.00dp;"));
    EXPECT_TRUE(has(ranking, "color:#e8f3ff; text-align:center; font-weight:normal; white-space:nowrap; "
                             "overflow:hidden;\">2</div>"));
    result("crossContentionLookBattleInfo", true, json::parse(R"([{"text": "A <b>"}, {"x": 1}])"));
    CastleNews* n = find<CastleNews>("castle-war-news");
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(has(inner(n, "dyn"), "1. A &lt;b&gt;<br/>2. <br/>"));

    result("crossContentionShowTimeAward", true, json::parse(R"({"data": {"ms": {"3": 119999}, "points": 500,
        "open": 1}})"));
    CastleAward* a = find<CastleAward>("castle-war-award");
    ASSERT_NE(a, nullptr);
    const std::string time = inner(a, "dyn");
    EXPECT_TRUE(has(time, ">1 min<"));
    EXPECT_TRUE(has(time, ">0 min<"));
    EXPECT_TRUE(has(time, "A rodada ainda está aberta"));
    EXPECT_TRUE(has(time, "data-act=\"none\""));
    result("crossContentionShowFirstOccupyAward", true,
           json::parse(R"({"data": {"rows": [{"aname": "A", "1": 4, "5": 1}, {"aname": "B", "3": 10}],
               "points": 500}})"));
    const std::string first = inner(a, "dyn");
    EXPECT_TRUE(has(first, "top:148.00dp;"));
    EXPECT_TRUE(has(first, "Total de pontos: 15"));
    EXPECT_TRUE(has(first, "Pronta para receber."));
    EXPECT_TRUE(has(first, "data-act=\"get\""));
    // The claim: its result asks for the same list once more.
    const int shows = a->callsAwaiting["crossContentionShowFirstOccupyAward"];
    click(a, "get");
    EXPECT_EQ(a->callsAwaiting["crossContentionGetFirstOccupyAward"], 1);
    result("crossContentionGetFirstOccupyAward", true, json{{"ok", true}});
    EXPECT_EQ(a->callsAwaiting["crossContentionShowFirstOccupyAward"], shows + 1);
    result("crossContentionShowFirstOccupyAward", true, json::parse(R"({"data": {"points": 500, "claimed": 1}})"));
    EXPECT_TRUE(has(inner(a, "dyn"), "Já recebida."));
}

}  // namespace
}  // namespace qz::test
