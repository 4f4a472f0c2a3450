// A hotbar slot the player filled is still filled after going back to the
// character list and playing again: the game against the fake service, its
// mouse driven through the event queue and the shell's routing
// (support/QueuedMouse.h). The character is played from the lobby with
// JOGAR, the learned skill dragged from the skills window onto the third
// slot of the bar, the character list reached through Ajustes ›
// Personagens, the character played again with JOGAR: the third slot holds
// the skill, shown with its level, and the two slots the character entered
// with hold what they held.
#include <gtest/gtest.h>
#include <SDL.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "battle/ui/Skills.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// "Golpe Flamejante" level 1, the skill the fake service's character has learned.
constexpr std::int64_t kSkill = 4101;
constexpr int kSlot = 2;  // the bar's third slot ("setShortcut" slot 3)

class HotbarReentryTest : public GameTest {
protected:
    SDL_Point windowSize() const override { return {1280, 720}; }
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        setEnv("QZ_BOT_USER", "ana");
        setEnv("QZ_BOT_PASS", "segredo1");
        // Signed in, the bot stops at the character list: JOGAR is clicked.
        setEnv("QZ_STAY_LOBBY", "1");
        makeGame(service.baseUrl());
    }

    // Undrawn frames until `done` holds; the wall-clock limit only guards a reply
    // that never comes.
    bool pumpUntil(const std::function<bool()>& done) {
        const Uint64 giveUpAt = SDL_GetTicks64() + 90000;
        while (SDL_GetTicks64() < giveUpAt) {
            stepUndrawn(0.25);
            if (done()) return true;
            SDL_Delay(2);
        }
        return done();
    }

    // The middle of the element as drawn, once it has a box on the screen.
    bool middleOf(Rml::Element* e, SDL_FPoint& at) {
        if (!e || !e->IsVisible(true) || e->GetOffsetWidth() <= 0.0f) return false;
        const ScreenBox box = screenBox(e);
        at = {(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
        return true;
    }
    Rml::Element* hudElement(const std::string& selector) {
        return game->hudDoc ? game->hudDoc->QuerySelector(selector) : nullptr;
    }

    // The level mark a slot of the bar shows ("L1"), "" for none.
    std::string shownLevel(int slot) {
        Rml::Element* mark = hudElement("#hk-lv-" + std::to_string(slot));
        return mark && mark->IsVisible(true) ? mark->GetInnerRML() : std::string();
    }
    // The skills window opened from the bar below the map, with its first
    // skill's icon drawn at `icon`.
    void openSkills(QueuedMouse& mouse, SDL_FPoint& icon) {
        SDL_FPoint magia{};
        ASSERT_TRUE(pumpUntil([&] { return middleOf(hudElement("[data-act=\"Magia\"]"), magia); }));
        mouse.click(magia);
        ASSERT_TRUE(pumpUntil([&] {
            Rml::ElementDocument* doc = game->battle->skills.skillsDocument;
            return game->battle->skills.skillsOpen && doc && middleOf(doc->QuerySelector(".row .ico"), icon);
        })) << "the skills window showed no skill";
    }

    // From the character list into the map with a click on JOGAR.
    void playFromTheLobby(QueuedMouse& mouse) {
        SDL_FPoint play{};
        ASSERT_TRUE(pumpUntil([&] {
            return game->screenState == kScreenCharacters && game->lobbyDoc &&
                   middleOf(game->lobbyDoc->GetElementById("play"), play);
        })) << "no character list with its JOGAR";
        mouse.click(play);
        ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenMap && !game->world->panels.loading.active; }))
            << "JOGAR did not take the character into the map";
    }

    // The setShortcut calls the service received, in order.
    json shortcutCalls() {
        json out = json::array();
        const json l = json::parse(service.control(R"({"op": "combatui-log"})"), nullptr, false);
        if (l.is_object() && l["log"].is_array())
            for (const json& e : l["log"])
                if (e.value("method", "") == "setShortcut") out.push_back(e.value("args", json()));
        return out;
    }

    FakeService service;
};

TEST_F(HotbarReentryTest, ASkillDraggedOntoTheThirdSlotIsThereAfterTheCharacterList) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    ASSERT_NO_FATAL_FAILURE(playFromTheLobby(mouse));
    const HotbarEntry first = game->battle->hotbar[0], second = game->battle->hotbar[1];
    ASSERT_NE(first.id, 0) << "the character entered with an empty first slot";
    ASSERT_EQ(game->battle->hotbar[kSlot].id, 0) << "the third slot held something before the drag";

    // The skills window, its learned skill dragged onto the third slot.
    SDL_FPoint icon{}, target{};
    ASSERT_NO_FATAL_FAILURE(openSkills(mouse, icon));
    ASSERT_TRUE(middleOf(hudElement("#hs-" + std::to_string(kSlot)), target));
    mouse.drag(icon, target, 6);
    const json placed = json::array({nullptr, {{"slot", kSlot + 1}, {"type", "skill"}, {"id", kSkill}}});
    ASSERT_TRUE(pumpUntil([&] { return shortcutCalls().size() >= 1u; })) << "the drop sent no shortcut";
    ASSERT_EQ(shortcutCalls(), json::array({placed}));
    ASSERT_EQ(game->battle->hotbar[kSlot].id, kSkill);
    ASSERT_TRUE(pumpUntil([&] { return shownLevel(kSlot) == "L1"; })) << "the dropped skill shows no level";

    // Ajustes › Personagens, and JOGAR again.
    SDL_FPoint closeSkills{}, ajustes{}, personagens{};
    ASSERT_TRUE(middleOf(game->battle->skills.skillsDocument->GetElementById("sk-x"), closeSkills));
    mouse.click(closeSkills);
    ASSERT_TRUE(pumpUntil([&] { return !game->battle->skills.skillsOpen && middleOf(hudElement("#q-cfg"), ajustes); }));
    mouse.click(ajustes);
    ASSERT_TRUE(pumpUntil([&] {
        return game->configDoc && middleOf(game->configDoc->QuerySelector("[data-act=\"chars\"]"), personagens);
    })) << "Ajustes showed no Personagens";
    mouse.click(personagens);
    ASSERT_TRUE(pumpUntil([&] { return game->screenState != kScreenMap; })) << "Personagens left no map";
    ASSERT_NO_FATAL_FAILURE(playFromTheLobby(mouse));

    const auto& bar = game->battle->hotbar;
    EXPECT_EQ(bar[kSlot].kind, "skill");
    EXPECT_EQ(bar[kSlot].id, kSkill) << "the third slot came back empty";
    EXPECT_EQ(bar[0].kind, first.kind);
    EXPECT_EQ(bar[0].id, first.id);
    EXPECT_EQ(bar[1].kind, second.kind);
    EXPECT_EQ(bar[1].id, second.id);
    // The bar as drawn: the skill's level on the third slot once the
    // skills window has brought the character's skills again, the fourth
    // slot still empty.
    ASSERT_NO_FATAL_FAILURE(openSkills(mouse, icon));
    EXPECT_TRUE(pumpUntil([&] { return shownLevel(kSlot) == "L1"; })) << "the third slot shows no skill";
    EXPECT_EQ(shownLevel(kSlot + 1), "");
    EXPECT_EQ(shortcutCalls(), json::array({placed})) << "the way back changed the shortcuts";
}

}  // namespace
}  // namespace qz::test
