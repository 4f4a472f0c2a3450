// The auto-combat settings window: its view, the threshold bars, the
// defence checkboxes and the drop rules of its slots, each change saved to
// the character's file and the service.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/DragPicture.h"
#include "battle/ui/CombatSlots.h"
#include "tests/battle/combatui/CombatuiFixture.h"
#include "tests/support/QueuedMouse.h"
#include "tests/support/ShellMouse.h"
#include "tests/support/WindowSizeName.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Design places (dp) of the window's parts, as laid out at scale 1; the
// window draws them at its scale.
constexpr float kColumnX[2] = {10.0f, 240.0f};
constexpr float kRowY[2][5] = {{40, 118, 188, 257, 341}, {40, 116, 186, 254, 339}};
constexpr float kBarY[2][5] = {{0, 132, 202, 272, 356}, {0, 131, 201, 271, 355}};

class CombatWindow : public CombatuiTest {
protected:
    // The map with a settings file for character 101 and the window open.
    void openWith(const json& settings = json::object(), const json& hotbar = json::array()) {
        if (!settings.empty()) writeCacheFile("auto_battle_101.json", settings.dump());
        enterWith(hotbar);
        // The map's loading screen takes the pointer until it has gone.
        ASSERT_TRUE(passLoadingScreen(0.25));
        game->openCombat();
        frames(2);
        game->combatWindowPlacement(left, top, scale);
        ASSERT_GT(scale, 0.0f);
        game->hud->toastText.clear();
        callsOf("saveAutoBattleConfig");
    }
    json settings() { return game->battle->autoBattle.autoBattleSettings; }
    json savedFile() { return jsonParse(readFile(cache / "auto_battle_101.json")); }
    // The middle of a slot, in pixels (one pixel per dp here).
    void slotPoint(int code, float& x, float& y) const {
        x = left + (kColumnX[code / 10] + 10.0f + 16.0f) * scale;
        y = top + (kRowY[code / 10][code % 10] + 31.0f + 16.0f) * scale;
    }
    // A design length as the markup writes it at the window's scale.
    std::string len(float v) const {
        char out[32];
        std::snprintf(out, sizeof out, "%.1fdp", static_cast<double>(v * scale));
        return out;
    }
    // The point of a threshold bar that stands for `percent`.
    void barPoint(int column, int row, float percent, float& x, float& y) const {
        x = left + (kColumnX[column] + 55.0f + 1.4f * percent) * scale;
        y = top + (kBarY[column][row] + 31.0f + 11.0f) * scale;
    }
    // The mouse as the shell hands it on: the interface first, and only what
    // it leaves to the game's pointer chain.
    void mouse(Uint32 type, float x, float y) {
        shellMouse(ui, *game, type, x, y, MouseReach::PointerChain, windows().combatPressed ? SDL_BUTTON_LMASK : 0);
    }
    void press(float x, float y) {
        mouse(SDL_MOUSEMOTION, x, y);
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
    }
    void move(float x, float y) { mouse(SDL_MOUSEMOTION, x, y); }
    void release(float x, float y) { mouse(SDL_MOUSEBUTTONUP, x, y); }
    void click(float x, float y) {
        press(x, y);
        release(x, y);
    }
    void dragBetween(float x0, float y0, float x1, float y1) {
        press(x0, y0);
        move((x0 + x1) / 2.0f, (y0 + y1) / 2.0f);
        move(x1, y1);
        release(x1, y1);
    }
    std::string grid() {
        Rml::Element* e = windows().combatDoc ? windows().combatDoc->GetElementById("cb-grid") : nullptr;
        return e ? e->GetInnerRML() : std::string();
    }
    void petInUse() {
        json list = json::array({json{{"id", 1}, {"state", 1}, {"hp", 50}}});
        game->handleEvent({"onInitViewPetMngP", json::array({{{"list", list}}})});
    }
    float left = 0, top = 0, scale = 0;
};

TEST_F(CombatWindow, OpensCentredAndHidesWhenClosed) {
    openWith();
    EXPECT_FLOAT_EQ(left, 640.0f - 236.0f * scale);
    EXPECT_FLOAT_EQ(top, 360.0f - 219.0f * scale);
    ASSERT_NE(windows().combatDoc, nullptr);
    EXPECT_TRUE(windows().combatDoc->IsVisible());
    EXPECT_NE(grid().find("Configuração do Combate Automático"), std::string::npos);
    EXPECT_NE(grid().find("Atalhos (S) podem abrir a barra de habilidade"), std::string::npos);
    windows().combatDoc->GetElementById("cb-x")->Click();
    frames(1);
    EXPECT_FALSE(windows().combatOpen);
    EXPECT_FALSE(windows().combatDoc->IsVisible());
}

TEST_F(CombatWindow, ThresholdsOutsideTheRangeDrawAtItsEnds) {
    openWith(json{{"playerHpThreshold", 150}, {"playerMpThreshold", -5}});
    const std::string g = grid();
    // The value cell of each bar (left K + 55, 11 dp above the bar).
    auto valueCell = [&](float cellTop) {
        return "left:" + len(115) + "; top:" + len(cellTop) + "; width:" + len(40) + "; height:" + len(12) +
               "; font-size:" + len(9.5f) + "; line-height:" + len(12) + "; text-align:center;\">";
    };
    EXPECT_NE(g.find(valueCell(152) + "100%"), std::string::npos) << g;
    EXPECT_NE(g.find(valueCell(222) + "0%"), std::string::npos);
}

TEST_F(CombatWindow, DraggingABarStoresWholePercentsAndSavesOnRelease) {
    openWith();
    float x = 0, y = 0;
    barPoint(0, 1, 30.0f, x, y);
    press(x, y);
    EXPECT_EQ(settings()["playerHpThreshold"], 30);
    EXPECT_TRUE(callsOf("saveAutoBattleConfig").empty());
    move(x + 1.4f * 12.3f * scale, y + 40.0f);  // the drag keeps the bar when the pointer leaves it
    EXPECT_EQ(settings()["playerHpThreshold"], 42);
    // Past the window's edges, as far as the screen's.
    move(1275.0f, y);
    EXPECT_EQ(settings()["playerHpThreshold"], 100);
    move(4.0f, y);
    EXPECT_EQ(settings()["playerHpThreshold"], 0);
    move(x + 1.4f * 50.0f * scale, y);
    release(x + 1.4f * 50.0f * scale, y);
    EXPECT_EQ(settings()["playerHpThreshold"], 80);
    EXPECT_EQ(savedFile()["playerHpThreshold"], 80);
    const auto saved = callsOf("saveAutoBattleConfig");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0][1]["playerHpThreshold"], 80);
}

TEST_F(CombatWindow, ABarLetGoPastTheScreenEdgeEndsItsDragAndSaves) {
    openWith();
    float x = 0, y = 0;
    barPoint(0, 2, 20.0f, x, y);
    press(x, y);
    move(x + 1.4f * 40.0f * scale, y);
    // The pointer held past the screen's edge: nothing of the interface lies
    // under the release, which no window's handler is handed.
    move(1400.0f, y);
    release(1400.0f, y);
    frames(1);
    EXPECT_FALSE(windows().combatPressed);
    EXPECT_EQ(windows().combatThresholdDrag, -1);
    EXPECT_EQ(savedFile()["playerMpThreshold"], 60);
    ASSERT_EQ(callsOf("saveAutoBattleConfig").size(), 1u);
    // The window answers the next press as a new one.
    click(left + (kColumnX[0] + 65.0f) * scale, top + 118.0f * scale);
    EXPECT_TRUE(jsonBool(settings(), "playerAutoDefence", false));
}

TEST_F(CombatWindow, TheCheckboxTogglesDefenceEvenJustAboveIt) {
    openWith();
    struct Case {
        const char* what;
        int column;
        float dy;  // pixels from the checkbox's top
        bool toggles;
    };
    for (const Case& c : std::vector<Case>{{"on the box", 0, 7.0f, true},
                                           // The band reaches 2 px above the box; the
                                           // mouse lands on whole pixels.
                                           {"1 px above", 0, -1.0f, true},
                                           {"4 px above", 0, -4.0f, false},
                                           {"the pet's", 1, 7.0f, true}}) {
        SCOPED_TRACE(c.what);
        const char* key = c.column == 0 ? "playerAutoDefence" : "petAutoDefence";
        const bool before = jsonBool(settings(), key, false);
        click(left + (kColumnX[c.column] + 65.0f) * scale, top + 111.0f * scale + c.dy);
        EXPECT_EQ(jsonBool(settings(), key, false), c.toggles ? !before : before);
        EXPECT_EQ(jsonBool(savedFile(), key, false), jsonBool(settings(), key, false));
    }
}

TEST_F(CombatWindow, TheTitleBandIsNotPartOfTheWindow) {
    openWith(json{{"playerSkillId", 7}});
    // A slot and the checkbox moved up into the band: neither reacts.
    press(left + 30.0f * scale, top + 20.0f * scale);
    EXPECT_EQ(windows().combatDragFrom, -1);
    EXPECT_EQ(windows().combatThresholdDrag, -1);
    release(left + 30.0f * scale, top + 20.0f * scale);
    EXPECT_FALSE(jsonBool(settings(), "playerAutoDefence", false));
    EXPECT_TRUE(callsOf("saveAutoBattleConfig").empty());
}

struct DropCase {
    const char* what;
    bool pet;         // a pet in use
    bool defence;     // the column's automatic defence on
    json payload;
    int from;
    int target;       // slot code
    const char* toast;
    const char* key;  // the id key that changes; empty: nothing changes
};

class CombatDrop : public CombatWindow, public ::testing::WithParamInterface<DropCase> {};

TEST_P(CombatDrop, FollowsTheSlotRules) {
    const DropCase& c = GetParam();
    openWith(json{{"playerAutoDefence", c.defence}, {"petAutoDefence", c.defence}});
    if (c.pet) petInUse();
    const json before = settings();
    float x = 0, y = 0;
    slotPoint(c.target, x, y);
    game->combatDrop(x, y, c.payload, c.from);
    EXPECT_EQ(toast(), c.toast);
    json expected = before;
    if (*c.key) {
        const CombatSlot& slot = *combatSlotOf(c.target);
        expected[c.key] = c.payload["id"];
        if (*slot.kindKey) expected[slot.kindKey] = c.payload["t"] == "item" ? "item" : "skill";
        EXPECT_EQ(savedFile()[c.key], c.payload["id"]);
    }
    // Every key the window edits is as expected; the rest is the automatic battle's.
    const json after = settings();
    for (const CombatSlot& slot : combatSlots)
        for (const char* key : {slot.idKey, slot.kindKey, slot.thresholdKey})
            if (*key) {
                EXPECT_EQ(after.value(key, json()), expected.value(key, json())) << key;
            }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CombatDrop,
    ::testing::Values(
        DropCase{"skill as the attack", false, false, json{{"t", "skill"}, {"id", 31}}, -1, 0, "", "playerSkillId"},
        DropCase{"item as a heal", false, false, json{{"t", "item"}, {"id", 125}}, -1, 1, "", "playerHealId"},
        DropCase{"skill as a heal", false, false, json{{"t", "skill"}, {"id", 32}}, 101, 3, "", "allyHealId"},
        DropCase{"pet skill on the pet", true, false, json{{"t", "petskill"}, {"id", 33}}, 102, 10, "", "petSkillId"},
        DropCase{"item on the pet", true, false, json{{"t", "item"}, {"id", 126}}, -1, 12, "", "petMpItemId"},
        DropCase{"no pet", false, false, json{{"t", "petskill"}, {"id", 33}}, -1, 10, "Sem mascote em uso.", ""},
        DropCase{"pet skill on the character", true, false, json{{"t", "petskill"}, {"id", 33}}, -1, 1,
                 "Magia do mascote vai na coluna Mascote.", ""},
        DropCase{"character skill on the pet", true, false, json{{"t", "skill"}, {"id", 31}}, 100, 10,
                 "O mascote só usa as magias dele.", ""},
        DropCase{"attack under defence", false, true, json{{"t", "skill"}, {"id", 31}}, -1, 0,
                 "Desmarque a Defesa automática para escolher a magia.", ""},
        DropCase{"rule under defence", false, true, json{{"t", "item"}, {"id", 125}}, -1, 1, "", "playerHealId"},
        DropCase{"item as the attack", false, false, json{{"t", "item"}, {"id", 125}}, -1, 0,
                 "Esse slot aceita apenas magia.", ""},
        DropCase{"skill as mana", false, false, json{{"t", "skill"}, {"id", 31}}, -1, 2, "Esse slot aceita apenas item.",
                 ""},
        DropCase{"no id", false, false, json{{"t", "skill"}}, -1, 0, "", ""}),
    [](const ::testing::TestParamInfo<DropCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(CombatWindow, SlotsMoveWithinThePetColumnAndEmptyWhenDraggedOut) {
    openWith(json{{"petSkillId", 33}, {"playerHealId", 125}, {"playerHealKind", "item"}, {"allyHealId", 31},
                  {"allyHealKind", "skill"}});
    petInUse();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    slotPoint(10, x0, y0);
    slotPoint(11, x1, y1);
    dragBetween(x0, y0, x1, y1);
    EXPECT_EQ(settings()["petSelfHealId"], 33);
    EXPECT_EQ(settings()["petSelfHealKind"], "skill");
    EXPECT_EQ(settings()["petSkillId"], 0);
    // A character skill to the pet's column: refused, nothing moves.
    slotPoint(3, x0, y0);
    slotPoint(13, x1, y1);
    dragBetween(x0, y0, x1, y1);
    EXPECT_EQ(toast(), "O mascote só usa as magias dele.");
    EXPECT_EQ(settings()["allyHealId"], 31);
    EXPECT_EQ(settings()["petAllyHealId"], 0);
    // Out of the window: the slot empties, its kind stays.
    slotPoint(1, x0, y0);
    dragBetween(x0, y0, 20.0f, 20.0f);
    EXPECT_EQ(settings()["playerHealId"], 0);
    EXPECT_EQ(settings()["playerHealKind"], "item");
    EXPECT_EQ(savedFile()["playerHealId"], 0);
}

TEST_F(CombatWindow, HotbarShortcutsDropIntoTheWindow) {
    openWith(json::object(), json::array({json{{"i", 1}, {"t", "petskill"}, {"id", 33}},
                                          json{{"i", 2}, {"t", "skill"}, {"id", 31}}}));
    petInUse();
    float hx = 0, hy = 0, x = 0, y = 0;
    game->hotbarSlotCentre(0, hx, hy);
    slotPoint(0, x, y);
    dragBetween(hx, hy, x, y);
    EXPECT_EQ(toast(), "Magia do mascote vai na coluna Mascote.");
    slotPoint(10, x, y);
    dragBetween(hx, hy, x, y);
    EXPECT_EQ(settings()["petSkillId"], 33);
    game->hotbarSlotCentre(1, hx, hy);
    dragBetween(hx, hy, x, y);
    EXPECT_EQ(toast(), "O mascote só usa as magias dele.");
    EXPECT_EQ(settings()["petSkillId"], 33);
    // The hotbar itself is left as it was.
    EXPECT_EQ(slot(0).id, 33);
    EXPECT_TRUE(callsOf("setShortcut").empty());
}

// The window's own drags as the player's mouse makes them, queued and
// routed by the shell at the client's window sizes: a pet-column slot moved
// to another row, a character skill refused by the pet column, a slot
// dragged out of the window, hotbar shortcuts dropped into both columns and
// a threshold bar dragged; each change saved and sent, each refusal told.
class CombatWindowShellDragTest : public CombatWindow, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
    // Window pixels of a point the placement gives in dp.
    SDL_FPoint pixels(float x, float y) { return {x * ui.dpRatio(), y * ui.dpRatio()}; }
    SDL_FPoint slotPixels(int code) {
        float x = 0, y = 0;
        slotPoint(code, x, y);
        return pixels(x, y);
    }
    SDL_FPoint hotbarPixels(int slot) {
        float x = 0, y = 0;
        game->hotbarSlotCentre(slot, x, y);
        return {x, y};
    }
    SDL_FPoint barPixels(int column, int row, float percent) {
        float x = 0, y = 0;
        barPoint(column, row, percent, x, y);
        return pixels(x, y);
    }
};

TEST_P(CombatWindowShellDragTest, SlotsMoveEmptyAndTakeShortcutsAndBarsFollowThePointer) {
    openWith(json{{"petSkillId", 33}, {"playerHealId", 125}, {"playerHealKind", "item"}, {"allyHealId", 31},
                  {"allyHealKind", "skill"}},
             json::array({json{{"i", 1}, {"t", "petskill"}, {"id", 33}}, json{{"i", 2}, {"t", "skill"}, {"id", 31}}}));
    petInUse();
    frames(1);
    callsOf("saveAutoBattleConfig");  // the pet in use is saved with the settings
    QueuedMouse mouse(ui, *game, [&] { frames(1); });
    struct Row {
        const char* what;
        SDL_FPoint from, to;
        const char* toast;                            // "" none
        std::vector<std::pair<const char*, json>> is;  // settings after the drop
        bool saved;                                    // a save sent to the service
        const char* shows;                             // in the window after the drop; "" nothing asked
    };
    const Row rows[] = {
        {"a pet slot to another pet row", slotPixels(10), slotPixels(11), "",
         {{"petSelfHealId", 33}, {"petSelfHealKind", "skill"}, {"petSkillId", 0}}, true, ""},
        {"a character skill onto the pet column", slotPixels(3), slotPixels(13), "O mascote só usa as magias dele.",
         {{"allyHealId", 31}, {"petAllyHealId", 0}}, false, ""},
        {"a slot out of the window", slotPixels(1), pixels(left - 20.0f, top + 200.0f), "",
         {{"playerHealId", 0}, {"playerHealKind", "item"}}, true, ""},
        {"a hotbar pet skill onto the character", hotbarPixels(0), slotPixels(0),
         "Magia do mascote vai na coluna Mascote.", {{"playerSkillId", 0}}, false, ""},
        {"a hotbar pet skill onto the pet", hotbarPixels(0), slotPixels(10), "", {{"petSkillId", 33}}, true, ""},
        {"a hotbar skill onto the pet", hotbarPixels(1), slotPixels(10), "O mascote só usa as magias dele.",
         {{"petSkillId", 33}}, false, ""},
        {"a threshold bar", barPixels(0, 1, 30.0f), barPixels(0, 1, 80.0f), "", {{"playerHpThreshold", 80}}, true,
         "80%"},
    };
    std::size_t sent = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        game->hud->toastText.clear();
        mouse.drag(r.from, r.to);
        frames(1);
        EXPECT_FALSE(windows().combatPressed);
        EXPECT_EQ(toast(), r.toast);
        for (const auto& [key, value] : r.is) {
            EXPECT_EQ(settings().value(key, json()), value) << key;
            EXPECT_EQ(savedFile().value(key, json()), value) << key;
        }
        const std::vector<json> saves = callsOf("saveAutoBattleConfig");
        sent += saves.size();
        EXPECT_EQ(saves.size(), r.saved ? 1u : 0u);
        if (r.saved && !saves.empty())
            for (const auto& [key, value] : r.is) EXPECT_EQ(saves.back()[1].value(key, json()), value) << key;
        if (*r.shows) EXPECT_NE(grid().find(std::string(">") + r.shows + "<"), std::string::npos) << grid();
        // The dragged icon goes with the release.
        Rml::Element* ghost = dragPictureElement(&ui);
        ASSERT_NE(ghost, nullptr);
        EXPECT_FALSE(ghost->IsVisible(true));
    }
    EXPECT_EQ(sent, 4u);
    // The hotbar itself is left as it was.
    EXPECT_EQ(slot(0).id, 33);
    EXPECT_EQ(slot(1).id, 31);
    EXPECT_TRUE(callsOf("setShortcut").empty());
}


INSTANTIATE_TEST_SUITE_P(Sizes, CombatWindowShellDragTest,
                         ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}), windowSizeName);

TEST_F(CombatWindow, BagCountsFollowInstanceAndTemplate) {
    enterWith(json::array());
    EXPECT_EQ(game->bagCountOf(125), -1);  // no "items" yet
    game->handleEvent({"qz:inventory",
                       {{"inventory",
                         {{"items", json::array({json{{"templateId", 125}, {"instanceId", 900}, {"stackNum", 12}},
                                                 json{{"templateId", 125}, {"instanceId", 901}, {"count", 3}},
                                                 json{{"templateId", 125}, {"instanceId", 902}},
                                                 json{{"templateId", 126}, {"instanceId", 903}, {"num", 4}}})}}}}});
    struct Case {
        std::int64_t id;
        int count;
    };
    for (const Case& c : std::vector<Case>{{125, 16}, {901, 16}, {903, 4}, {126, 4}, {127, 0}})
        EXPECT_EQ(game->bagCountOf(c.id), c.count) << c.id;
}

TEST_F(CombatWindow, AnItemGoneFromTheBagIsDrawnOffWithAQuestionMark) {
    openWith(json{{"playerMpItemId", 125}});
    game->handleEvent(
        {"qz:inventory", {{"inventory", {{"items", json::array({json{{"templateId", 999}, {"instanceId", 1}}})}}}}});
    frames(1);
    const std::string g = grid();
    EXPECT_NE(g.find("class=\"slot off\" style=\"left:" + len(20) + "; top:" + len(219) + ";"), std::string::npos) << g;
    EXPECT_NE(g.find(">?</div>"), std::string::npos);
    EXPECT_NE(g.find("text-align:right;\">0</div>"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
