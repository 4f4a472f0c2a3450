// The battle scene drawn headless through the real renderer: combatants'
// bars at their formation places, the depth order of the draw list, the
// labels layer (name tags, buff badges, hover card) and the hit boxes the
// pointer uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleScene.h"
#include "battle/BattleSceneDraw.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "net/NetEvent.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using nlohmann::json;

struct SceneRgb {
    int r, g, b;
};

class BattleSceneTest : public GameTest {
protected:
    SDL_Point windowSize() const override { return {kW, kH}; }
    static constexpr int kW = 1800, kH = 1140;

    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        if (game->loginDoc) ui.hideDocument(game->loginDoc);
        game->handleEvent(NetEvent{"qz:entered", json{{"characterId", 101},
                                                      {"state", {{"posX", 300}, {"posY", 300}}},
                                                      {"scene", {{"mapId", 1001}, {"width", 1400}, {"height", 800}}}}});
    }

    // A combatant entry of the battle start.
    static json entry(int type, std::int64_t id, const std::string& name, double hp, double hpMax) {
        return json{{"type", type}, {"id", id}, {"name", name}, {"hp", hp}, {"hpMax", hpMax}};
    }

    // The battle comes in as the service starts it.
    void startBattle(const json& list) {
        game->handleEvent(NetEvent{"onBattleStart", json::array({{{"battleFieldId", "t1"}, {"cList", list}}})});
        ASSERT_FALSE(game->battle->combatants.empty()) << "the battle start event fills the battle";
    }

    // One frame of the scene over a flat ground; its pixels are kept.
    void drawScene() {
        ASSERT_TRUE(renderer.beginFrame());
        renderer.setScreenView();
        renderer.drawQuad(renderer.whiteTexture, 0, 0, kW, kH, 0, 0, 1, 1, 0xff205020u);
        game->drawBattle();
        renderer.endFrame();
        int w = 0, h = 0;
        pixels_ = renderer.readPixels(w, h);
        width_ = w;
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }

    // The scene's first frame starts the battle's opening curtain; the game
    // clock moves past it, so the next frame shows the field.
    void passIntro() {
        drawScene();
        for (int i = 0; i < 8; ++i) game->update(0.25);
    }

    SceneRgb at(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, kW - 1), py = std::clamp(static_cast<int>(y), 0, kH - 1);
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) + px) * 4];
        return {p[0], p[1], p[2]};
    }

    // The window pixel of a dp point drawn under the combatant zoom about
    // the ground point (gx, gy).
    SceneRgb atZoomed(float x, float y, float gx, float gy) const {
        const float s = game->battle->scene.battleSceneScale, d = game->ui->dpRatio();
        return at(((x - gx) * s + gx) * d, ((y - gy) * s + gy) * d);
    }

    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
};

// The style of the name tag showing `text`; empty when there is none.
std::string nameTagStyle(const std::string& rml, const std::string& text) {
    const std::size_t end = rml.find("\">" + text + "</div>");
    if (end == std::string::npos) return {};
    const std::size_t start = rml.rfind("<div class=\"nm\" style=\"", end);
    if (start == std::string::npos) return {};
    const std::size_t from = start + std::string("<div class=\"nm\" style=\"").size();
    return rml.substr(from, end - from);
}

bool reddish(SceneRgb c) { return c.r > 150 && c.g < 90 && c.b < 100; }
// The empty part of a bar; the battle's screen grade may lift it a little.
bool dark(SceneRgb c) { return c.r < 72 && c.g < 72 && c.b < 72; }

TEST_F(BattleSceneTest, HpBarsStandAtTheFormationPlacesFilledToTheHp) {
    json list = json::object();
    list["0"] = entry(1, 501, "Lobo", 250, 1000);   // opposing, a quarter of its HP
    list["12"] = entry(1, 502, "Aliado", 800, 800);  // own side, full
    startBattle(list);
    if (HasFatalFailure()) return;
    passIntro();
    drawScene();
    for (const auto& [pos, c] : game->battle->combatants) {
        float x = 0, y = 0;
        ASSERT_TRUE(game->battleSlotPos(c, x, y));
        const float gy = y - 5.15f;
        const float top = pos >= 10 ? y - 67.1f : y - 57.6f;
        // Inside the frame's inset, in the middle of the fill's main colour.
        const float inset = std::max(1.0f / game->ui->dpRatio(), 0.41f), inner = 3.3f - 2.0f * inset;
        const float mid = top + inset + inner * (0.17f + 0.83f * 0.5f);
        const float left = x - 11.9f + inset;
        const SceneRgb start = atZoomed(left + 1.0f, mid, x, gy);
        EXPECT_TRUE(reddish(start)) << "position " << pos << " fill start " << start.r << "," << start.g << ","
                                    << start.b;
        const SceneRgb end = atZoomed(x - 11.9f + 27.9f - inset - 1.0f, mid, x, gy);
        if (pos == 0)
            EXPECT_TRUE(dark(end)) << "a quarter-full bar ends early: " << end.r << "," << end.g << "," << end.b;
        else
            EXPECT_TRUE(reddish(end)) << "a full bar: " << end.r << "," << end.g << "," << end.b;
    }
}

TEST_F(BattleSceneTest, DrawListPutsThePlayersSideOverTheOtherAndDropsFallenOpponents) {
    json list = json::object();
    for (int pos : {0, 1, 2, 3, 4, 10, 11, 13, 14}) list[std::to_string(pos)] = entry(1, 600 + pos, "C", 10, 10);
    list["2"]["hp"] = 0;       // a fallen opponent leaves the scene
    list["11"]["hp"] = 0;      // a fallen ally stays
    list["13"]["vanished"] = 1;
    startBattle(list);
    if (HasFatalFailure()) return;
    const std::vector<int> order = game->battleDrawOrder();
    ASSERT_EQ(order.size(), 7u);
    EXPECT_EQ(std::count(order.begin(), order.end(), 2), 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), 13), 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), 11), 1);
    const auto own = std::find_if(order.begin(), order.end(), [](int p) { return p >= 10; });
    EXPECT_TRUE(std::all_of(own, order.end(), [](int p) { return p >= 10; })) << "own side drawn last";
    // Each side from the top of the screen down.
    for (std::size_t i = 1; i < order.size(); ++i) {
        if ((order[i - 1] >= 10) != (order[i] >= 10)) continue;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        game->battleActorPos(game->battle->combatants.at(order[i - 1]), x0, y0);
        game->battleActorPos(game->battle->combatants.at(order[i]), x1, y1);
        EXPECT_LE(y0, y1) << order[i - 1] << " before " << order[i];
    }
}

TEST_F(BattleSceneTest, LabelsCarryNameTagsBadgesAndTheHoveredCard) {
    json list = json::object();
    list["0"] = entry(1, 701, "Dragao de Fogo Ancestral", 50, 100);
    list["0"]["bossFlag"] = 1;
    list["0"]["buffs"] = json::array({{{"iconCode", "img/b1.png"}, {"rounds", 2}}});
    list["10"] = entry(2, 101, "Heroi", 90, 100);
    list["10"]["hp"] = 0;
    list["15"] = entry(39, 702, "Mascote", 30, 60);
    list["15"]["quality"] = 3;
    startBattle(list);
    if (HasFatalFailure()) return;
    drawScene();
    const std::string& rml = game->battle->scene.battleNamesRml;
    const std::string boss = nameTagStyle(rml, "Dragao de Fog ...");
    EXPECT_NE(boss.find("color:#ff0000;"), std::string::npos) << rml;
    const std::string pet = nameTagStyle(rml, "Mascote");
    EXPECT_NE(pet.find("color:#c03bff;"), std::string::npos) << rml;
    EXPECT_EQ(pet.find("opacity"), std::string::npos) << pet;
    const std::string fallen = nameTagStyle(rml, "Heroi");
    EXPECT_NE(fallen.find("opacity:0.5;"), std::string::npos) << "a fallen ally's tag is faded: " << rml;
    EXPECT_NE(rml.find("<div class=\"bf\""), std::string::npos) << "the boss's buff badge";
    EXPECT_EQ(rml.find("hcard"), std::string::npos) << "no card without hover";

    // Hover the pet: its box comes from the last frame, its card shows at once.
    const float d = game->ui->dpRatio();
    float px = 0, py = 0;
    game->battleActorPos(game->battle->combatants.at(15), px, py);
    game->onMouseMove(px * d, (py - 20.0f) * d);
    drawScene();
    const std::string& hovered = game->battle->scene.battleNamesRml;
    EXPECT_NE(hovered.find("<div class=\"hcard\""), std::string::npos) << hovered;
    EXPECT_NE(hovered.find(">30 / 60</div>"), std::string::npos) << hovered;
    EXPECT_EQ(game->battle->hoverPos, 15);
}

// The badge rows are kept between frames; each change of a combatant's
// buffs that the service sends shows in the next frame's labels.
TEST_F(BattleSceneTest, BadgeRowsFollowEveryBuffChange) {
    auto buff = [](const char* icon, int rounds, bool negative) {
        return json{{"iconCode", icon}, {"rounds", rounds}, {"negative", negative}};
    };
    json list = json::object();
    list["0"] = entry(1, 701, "Lobo", 50, 100);
    list["0"]["buffs"] = json::array({buff("img/b1.png", 2, false)});
    list["10"] = entry(2, 101, "Heroi", 90, 100);
    startBattle(list);
    if (HasFatalFailure()) return;
    drawScene();
    drawScene();  // a second frame over the kept row
    auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    auto sync = [&](const json& buffs) {
        game->handleEvent(NetEvent{"onBattleBuffSync", json::array({{{"cList", {{"0", {{"buffs", buffs}}}}}}})});
        drawScene();
        return game->battle->scene.battleNamesRml;
    };
    const struct {
        const char* what;
        json buffs;
        int badges, harmful;
        std::vector<std::string> shown, gone;
    } steps[] = {
        {"first row", json::array({buff("img/b1.png", 2, false)}), 1, 0, {"img/b1.png", ">2</div>"}, {}},
        {"rounds and a harmful buff", json::array({buff("img/b1.png", 3, false), buff("img/b2.png", 1, true)}), 2,
         1, {">3</div>", "img/b2.png"}, {">2</div>"}},
        {"a new icon", json::array({buff("img/b9.png", 3, false), buff("img/b2.png", 1, true)}), 2, 1,
         {"img/b9.png"}, {"img/b1.png"}},
        {"all gone", json::array(), 0, 0, {}, {"img/b9.png", "img/b2.png"}},
        {"back again", json::array({buff("img/b1.png", 2, false)}), 1, 0, {"img/b1.png"}, {"img/b2.png"}},
    };
    for (const auto& step : steps) {
        const std::string rml = sync(step.buffs);
        EXPECT_EQ(count(rml, "<div class=\"bf"), step.badges) << step.what << ": " << rml;
        EXPECT_EQ(count(rml, "<div class=\"bf neg\""), step.harmful) << step.what << ": " << rml;
        for (const std::string& text : step.shown) EXPECT_NE(rml.find(text), std::string::npos) << step.what << ": " << text;
        for (const std::string& text : step.gone) EXPECT_EQ(rml.find(text), std::string::npos) << step.what << ": " << text;
        EXPECT_NE(rml.find(">Lobo</div>"), std::string::npos) << step.what;
    }

    // A hit shakes the view: the kept row moves with its combatant's name tag.
    auto number = [](const std::string& text, const std::string& name) {
        const std::size_t at = text.find(name + ":");
        return at == std::string::npos ? -1.0e9f : std::stof(text.substr(at + name.size() + 1));
    };
    auto badgeCentre = [&](const std::string& rml) {
        const std::size_t at = rml.find("<div class=\"bf\" style=\"");
        return at == std::string::npos ? -1.0e9f : number(rml.substr(at), "left") + 13.5f * 0.5f;
    };
    auto tagCentre = [&](const std::string& rml) {
        const std::string style = nameTagStyle(rml, "Lobo");
        return number(style, "left") + number(style, " width") * 0.5f;
    };
    const float still = badgeCentre(game->battle->scene.battleNamesRml);
    EXPECT_NEAR(still, tagCentre(game->battle->scene.battleNamesRml), 0.11f);
    float x = 0, y = 0;
    game->battleActorPos(game->battle->combatants.at(0), x, y);
    game->burstImpact(x, y, true, 1.0f);
    bool moved = false;
    for (int i = 0; i < 6 && !moved; ++i) {
        game->update(0.013);
        drawScene();
        const std::string& rml = game->battle->scene.battleNamesRml;
        EXPECT_NEAR(badgeCentre(rml), tagCentre(rml), 0.11f) << rml;
        moved = std::fabs(badgeCentre(rml) - still) > 0.5f;
    }
    EXPECT_TRUE(moved) << "the shake moves the row";
}

struct BattleNameCase {
    std::string name, shown;
};

TEST(BattleNameText, CutsLongNamesWithoutSplittingACharacter) {
    const BattleNameCase cases[] = {
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},                   // 16 bytes: whole
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLM ..."},                 // 17: 13 + " ..."
        {"ABCDEFGHIJKL\xC3\xA9XYZW", "ABCDEFGHIJKL ..."},           // byte 13 inside "é": 12 kept
        {"", ""},
    };
    for (const BattleNameCase& c : cases) EXPECT_EQ(battleNameText(c.name), c.shown) << c.name;
}

}  // namespace
}  // namespace qz::test
