// The pet window's skill rows and equipment, and dragging a pet skill from
// its row onto the hotbar through the game's pointer route; the attribute
// list's swipe.
#include "tests/pets/PetWindowFixture.h"

#include "app/ui/DragPicture.h"
#include "battle/BattleState.h"
#include "panels/pets/PetViews.h"
#include "rml/Rml.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class PetSkillsTest : public PetWindowTest {
protected:
    void show() {
        syncPet(*game);
        ui.update();
        game->drawFrame();
    }
    void openWith(const json& list) {
        pushPets(list);
        game->openPet();
        show();
    }
    std::string dyn() {
        Rml::Element* e = pets().petDoc ? pets().petDoc->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string();
    }
    bool has(const std::string& needle) { return dyn().find(needle) != std::string::npos; }
    int count(const std::string& needle) {
        const std::string text = dyn();
        int n = 0;
        for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
        return n;
    }
    // Window pixels of a point of the pet window's design space (the window
    // centred, not dragged).
    SDL_FPoint at(float wx, float wy) {
        const float d = std::max(ui.dpRatio(), 0.5f), s = pets().petScale;
        return {((wx - 263.0f) * s + 400.0f / d) * d, ((wy - 205.0f) * s + 300.0f / d) * d};
    }
    // A window point over that hotbar slot, as the hotbar itself finds it.
    SDL_FPoint slotPoint(int slot) {
        for (int y = 598; y > 0; y -= 3)
            for (int x = 1; x < 800; x += 3)
                if (game->hotbarSlotAt(static_cast<float>(x), static_cast<float>(y)) == slot)
                    return {static_cast<float>(x + 4), static_cast<float>(y - 4)};
        return {-1, -1};
    }
    void pointer(int phase, SDL_FPoint p) { game->handlePointer(phase, p.x, p.y); }
};

TEST_F(PetSkillsTest, RowsFromTheSkillListsWithLockedAndOpenableSlots) {
    openWith(json::parse(R"([{"id": 61, "name": "Rex", "skills": [101, 102, 101, "103"]}])"));
    EXPECT_EQ(pets().pageSkillIds, (std::array<std::int64_t, 5>{101, 102, 103, 0, 0}));
    EXPECT_TRUE(has(">Magia 101<"));
    EXPECT_TRUE(has(">Magia 103<")) << "duplicates collapse; text ids count";
    EXPECT_TRUE(has("overflow: hidden;\">100 ouro<")) << "slot 4, the next to open, undimmed";
    EXPECT_TRUE(has("overflow: hidden; opacity: 0.45;\">150 ouro<"));
    EXPECT_EQ(count("data-act=\"sk-open\""), 1);
    EXPECT_TRUE(has("data-act=\"sk-open\" data-id=\"4\""));
    EXPECT_EQ(count("web/pet-row-locked.png"), 2);
    EXPECT_TRUE(has("data-act=\"sk-del\" data-id=\"1:Magia 101\""));
    EXPECT_TRUE(has("data-act=\"sk-up\" data-id=\"3:Magia 103\""));
    EXPECT_TRUE(has("data-skilltip=\"102\" data-skilltip-pet=\"1\""));

    const struct {
        const char* pet;
        int page;
        std::vector<const char*> present, absent;
    } cases[] = {
        {R"({"id": 62, "skillOpenNum": 20})", 2, {">Skill 1<"}, {"data-act=\"sk-open\""}},
        {R"({"id": 63, "skillOpenNum": 10})", 2, {">800 ouro<", "data-act=\"sk-open\" data-id=\"11\""}, {}},
        {R"({"id": 64, "skill1": 7, "skill2": -1, "skills": [8, 9]})",
         0,
         {">Magia 7<", "opacity: 0.45;\">Magia 9<"},
         {"data-id=\"2:Magia 9\"", "data-act=\"sk-open\" data-id=\"2\""}},
        {R"({"id": 65, "skills": [501], "petSkillMeta": [{"skillId": 500, "name": "Mordida",
             "levelTrack": [{"skillId": 500, "level": 1}, {"skillId": 501, "level": 2}, {"skillId": 502, "level": 3}]}]})",
         0,
         {">Mordida<", "web/pet-lvl2-on.png", "data-act=\"sk-up\" data-id=\"1:Mordida\"", "data-skilltip=\"500\"",
          "data-skilltip=\"502\""},
         {"web/pet-lvl3-on.png"}},
        {R"({"id": 66, "skills": [{"sid": 600}], "petSkillMeta": [{"skillId": 600, "name": "Fogo",
             "levelTrack": [{"skillId": 600, "level": 3}]}]})",
         0,
         {">Fogo<", "web/pet-lvl3-on.png"},
         {"web/pet-pro-on.png", "data-act=\"sk-up\""}},
        {R"({"id": 67, "skills": "nao", "skillList": [null, {}, -4, "x", 1e300]})",
         0,
         {">Magia 9200000000000000000<", ">Skill 2<", ">Skill 3<"},  // a huge id is held to range
         {}},
    };
    for (const auto& c : cases) {
        const json pet = json::parse(c.pet);
        openWith(json::array({pet}));
        game->petAction("pick", std::to_string(pet["id"].get<int>()));
        game->petAction("skpage", std::to_string(c.page));
        show();
        for (const char* p : c.present) EXPECT_TRUE(has(p)) << c.pet << " lacks " << p;
        for (const char* a : c.absent) EXPECT_FALSE(has(a)) << c.pet << " has " << a;
    }
}

TEST_F(PetSkillsTest, EquipmentSlotsAndTheirTooltips) {
    openWith(json::parse(R"([{"id": 71, "petEquips": {
        "3": {"payload": {"id": 77, "color": 4}},
        "x": {"slot": 5, "instanceId": 78, "data": {"iconCode": "img/pet-eq.png", "color": 9}},
        "9": {"id": 79},
        "1": {"id": 0},
        "2": "texto"
    }, "equips": {"a": {"slot": 8, "itemData": {"id": 80, "color": 1}}}}])"));
    EXPECT_TRUE(has("data-act=\"pe-off\" data-id=\"77\" data-tip=\"pe:77\" style=\"left:412.7dp; top:283.3dp;\">"
                    "<div class=\"q\" style=\"border-color:#ff6a00;\"/></button>"))
        << "slot from the key, no icon";
    EXPECT_TRUE(has("data-id=\"78\" data-tip=\"pe:78\" style=\"left:327.8dp; top:328.3dp;\"><img src=\"img/pet-eq.png\"/></button>"))
        << "slot 5 in the second row, no frame for quality 9";
    EXPECT_TRUE(has("data-id=\"80\" data-tip=\"pe:80\" style=\"left:455.2dp; top:328.3dp;\">"));
    EXPECT_EQ(count("data-act=\"pe-off\""), 3) << "slot 9, no instance id and a text are skipped";
    EXPECT_EQ(pets().petTips.size(), 3u);
    ASSERT_TRUE(pets().petTips.count("pe:77"));
    EXPECT_EQ(pets().petTips["pe:77"]["color"], 4);
}

TEST_F(PetSkillsTest, DraggingASkillOntoTheHotbar) {
    for (int i = 0; i < 3; ++i) {
        game->update(1.0 / 30.0);  // the HUD and its hotbar
        ui.update();
    }
    ASSERT_NE(game->hudDoc, nullptr);
    openWith(json::parse(R"([{"id": 81, "name": "Rex", "skills": [4101, 4102]}])"));
    show();
    const SDL_FPoint slot = slotPoint(2);
    ASSERT_GE(slot.x, 0.0f);
    ASSERT_EQ(game->hotbarSlotAt(slot.x, slot.y), 2);

    // A press, a move of not quite 6 dp and a release there: a click,
    // nothing placed.
    const SDL_FPoint row1 = at(400.0f, 92.8f + 35.13f + 17.0f);
    pointer(0, row1);
    EXPECT_EQ(pets().dragSkillId, 4102);
    pointer(1, at(405.9f, 92.8f + 35.13f + 17.0f));
    EXPECT_FALSE(pets().dragStarted);
    pointer(2, at(405.9f, 92.8f + 35.13f + 17.0f));
    EXPECT_EQ(game->battle->hotbar[2].id, 0);

    // Press, move and drop on slot 2.
    pointer(0, row1);
    pointer(1, at(406.1f, 92.8f + 35.13f + 17.0f));
    EXPECT_TRUE(pets().dragStarted);
    pointer(1, slot);
    pointer(2, slot);
    EXPECT_EQ(game->battle->hotbar[2].kind, "petskill");
    EXPECT_EQ(game->battle->hotbar[2].id, 4102);
    EXPECT_EQ(toast(), "Magia do mascote posta no espaço 3 da barra (use na vez do mascote).");
    EXPECT_EQ(pets().dragSkillId, 0);

    // Presses that pick nothing: left of the rows, between two rows, an empty row.
    for (const SDL_FPoint p : {at(327.0f, 110.0f), at(400.0f, 127.2f), at(400.0f, 92.8f + 2 * 35.13f + 17.0f)}) {
        pointer(0, p);
        EXPECT_EQ(pets().dragSkillId, 0) << p.x << "," << p.y;
        pointer(2, p);
    }
    pointer(0, at(460.0f, 110.0f));
    EXPECT_EQ(pets().dragSkillId, 4101) << "the right edge still counts";
    pointer(2, at(460.0f, 110.0f));

    // A locked hotbar only says so.
    game->hudAction("hb-lock", "");
    pointer(0, row1);
    pointer(1, slot);
    pointer(2, slot);
    EXPECT_EQ(toast(), "Hotbar travada. Destrave no cadeado para mover ou adicionar magias.");
    game->hudAction("hb-lock", "");

    // A modal opened during the drag cancels it.
    pointer(0, at(400.0f, 110.0f));
    pointer(1, at(420.0f, 110.0f));
    game->petAction("release", "");
    ASSERT_TRUE(game->isModalOpen());
    pointer(1, slot);
    EXPECT_EQ(pets().dragSkillId, 0);
    pointer(2, slot);
    EXPECT_EQ(game->battle->hotbar[2].id, 4102) << "the release placed nothing";
}

TEST_F(PetSkillsTest, AttributeListSwipes) {
    openWith(json::parse(R"([{"id": 91, "name": "Rex"}])"));
    game->petAction("mode", "attrs");
    show();
    const struct {
        float from, to;
        bool scrolled;
    } steps[] = {{200, 188.2f, false}, {200, 187.8f, true}, {200, 150, true}, {150, 161.8f, true}, {150, 162.2f, false}};
    for (const auto& s : steps) {
        pointer(0, at(200.0f, s.from));
        pointer(2, at(200.0f, s.to));
        EXPECT_EQ(pets().attrScrolled, s.scrolled) << s.from << " -> " << s.to;
    }
    pointer(0, at(300.0f, 200.0f));  // outside the list
    pointer(2, at(300.0f, 150.0f));
    EXPECT_FALSE(pets().attrScrolled);
}


// The same drags as the player's mouse makes them, queued and routed by the
// shell, at the client's window sizes: the skill's row onto a hotbar slot
// (the slot shows the skill, the ghost goes), and the attribute list swiped
// up and back down.
class PetSkillsShellDragTest : public PetSkillsTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
    SDL_FPoint at(float wx, float wy) {
        const float d = std::max(ui.dpRatio(), 0.5f), s = pets().petScale;
        const SDL_Point size = GetParam();
        return {((wx - 263.0f) * s + size.x / 2.0f / d) * d, ((wy - 205.0f) * s + size.y / 2.0f / d) * d};
    }
    SDL_FPoint slotPoint(int slot) {
        const SDL_Point size = GetParam();
        for (int y = size.y - 2; y > 0; y -= 3)
            for (int x = 1; x < size.x; x += 3)
                if (game->hotbarSlotAt(static_cast<float>(x), static_cast<float>(y)) == slot)
                    return {static_cast<float>(x + 4), static_cast<float>(y - 4)};
        return {-1, -1};
    }
};

TEST_P(PetSkillsShellDragTest, TheSkillReachesTheHotbarAndTheAttributesSwipe) {
    // The map's loading screen stands over everything until it goes.
    ASSERT_TRUE(passLoadingScreen());
    openWith(json::parse(R"([{"id": 81, "name": "Rex", "skills": [4101, 4102]}])"));
    show();
    QueuedMouse mouse(ui, *game, [&] { show(); });
    const SDL_FPoint slot = slotPoint(2);
    ASSERT_GE(slot.x, 0.0f);

    mouse.drag(at(400.0f, 92.8f + 35.13f + 17.0f), slot);
    EXPECT_EQ(game->battle->hotbar[2].kind, "petskill");
    EXPECT_EQ(game->battle->hotbar[2].id, 4102);
    EXPECT_EQ(toast(), "Magia do mascote posta no espaço 3 da barra (use na vez do mascote).");
    Rml::Element* ghost = dragPictureElement(&ui);
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->IsVisible(true)) << "the dragged picture went with the drop";
    EXPECT_EQ(pets().dragSkillId, 0);

    // The attribute view: a swipe up shows the list's lower part, one down its upper part.
    game->petAction("mode", "attrs");
    show();
    mouse.drag(at(200.0f, 300.0f), at(200.0f, 200.0f));
    EXPECT_TRUE(pets().attrScrolled);
    mouse.drag(at(200.0f, 200.0f), at(200.0f, 300.0f));
    EXPECT_FALSE(pets().attrScrolled);
}

// The pet list arrives again while a pet skill is dragged (the pet's level
// went up), which builds the window again and takes the row the press went
// down on: the drag the player's mouse holds goes on, however many frames
// the pointer stays still, and ends where the button is let go.
TEST_P(PetSkillsShellDragTest, ASkillDragOutlivesTheWindowBuiltAgainUnderIt) {
    ASSERT_TRUE(passLoadingScreen());
    openWith(json::parse(R"([{"id": 81, "name": "Rex", "lv": 3, "skills": [4101, 4102]}])"));
    show();
    QueuedMouse mouse(ui, *game, [&] { show(); });
    const SDL_FPoint slot = slotPoint(2);
    ASSERT_GE(slot.x, 0.0f);
    const SDL_FPoint from = at(400.0f, 92.8f + 35.13f + 17.0f);
    mouse.move(from);
    mouse.press(from);
    Rml::Element* pressedElement = ui.context()->GetActiveElement();
    ASSERT_NE(pressedElement, nullptr);
    const std::shared_ptr<bool> pressed = pressedElement->lifeToken();
    mouse.move({(from.x + slot.x) / 2.0f, (from.y + slot.y) / 2.0f}, SDL_BUTTON_LMASK);
    ASSERT_EQ(pets().dragSkillId, 4102) << "no drag started";
    pushPets(json::parse(R"([{"id": 81, "name": "Rex", "lv": 4, "skills": [4101, 4102]}])"));
    for (int i = 0; i < 3; ++i) show();
    ASSERT_FALSE(*pressed) << "the pet list did not build the window again";
    EXPECT_EQ(pets().dragSkillId, 4102) << "the drag ended while the button was held";
    mouse.move(slot, SDL_BUTTON_LMASK);
    mouse.release(slot);
    EXPECT_EQ(game->battle->hotbar[2].kind, "petskill");
    EXPECT_EQ(game->battle->hotbar[2].id, 4102);
    EXPECT_EQ(pets().dragSkillId, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PetSkillsShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

// A pet skill dragged from the pet window onto the auto-combat window as the
// player's mouse drags it, queued and routed by the shell, at the client's
// window sizes. The combat window, opened over the pet window, is first
// moved down by its title band so the skill rows show above it; the skill
// dropped on the character's attack slot is refused, on the pet's attack
// slot it is taken, shown there and sent.
class PetSkillToCombatShellDragTest : public PetSkillsShellDragTest {
protected:
    void SetUp() override {
        PetSkillsShellDragTest::SetUp();
        if (HasFatalFailure()) return;
        // Entered with the stored interface: the combat window's changes go to the service.
        start("", json::object());
    }
    void step() {
        stepUndrawn();
        game->drawFrame();
    }
    Rml::ElementDocument* combatDoc() { return game->battle->combatWindows.combatDoc; }
    // The combat window's slots as drawn: the character's five, then the pet's.
    std::vector<Rml::Element*> combatSlots() {
        std::vector<Rml::Element*> out;
        if (combatDoc()) combatDoc()->QuerySelectorAll(out, ".slot");
        return out;
    }
    static SDL_FPoint middle(Rml::Element* e) {
        const ScreenBox box = screenBox(e);
        return {(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
    }
    // Whether an icon of that picture is drawn inside the element's box.
    bool showsIcon(Rml::Element* slot, const std::string& path) {
        std::vector<Rml::Element*> icons;
        combatDoc()->QuerySelectorAll(icons, "img");
        const ScreenBox box = screenBox(slot);
        for (Rml::Element* icon : icons) {
            if (icon->GetAttribute("src", std::string()) != path || !icon->IsVisible(true)) continue;
            const SDL_FPoint at = middle(icon);
            if (at.x > box.left && at.x < box.right && at.y > box.top && at.y < box.bottom) return true;
        }
        return false;
    }
};

TEST_P(PetSkillToCombatShellDragTest, ThePetSkillFillsOnlyThePetColumn) {
    ASSERT_TRUE(passLoadingScreen());
    // The skill's definition as the service sends it: the slots draw its icon.
    game->handleEvent({"onNewDataPackage", json::array({{{"type", 52}, {"index", "4102"},
                                                          {"inst", {{"iconCode", "4140200171401"}, {"name", "Mordida"}}}}})});
    openWith(json::parse(R"([{"id": 81, "name": "Rex", "skills": [4101, 4102], "state": 1}])"));
    game->openCombat();
    for (int i = 0; i < 3; ++i) step();
    ASSERT_NE(combatDoc(), nullptr);
    Rml::Element* frame = combatDoc()->GetElementById("cb");
    ASSERT_NE(frame, nullptr);
    QueuedMouse mouse(ui, *game, [&] { step(); });

    // The combat window down by its title band, until the second skill row shows above it.
    const SDL_FPoint row = at(400.0f, 92.8f + 35.13f + 17.0f);
    ScreenBox box = screenBox(frame);
    const float band = box.height() * 15.0f / 438.0f;
    const SDL_FPoint title{box.left + box.width() * 0.3f, box.top + band};
    mouse.drag(title, {title.x, title.y + (row.y - box.top) + 2.0f * band});
    box = screenBox(frame);
    ASSERT_GT(box.top, row.y + 10.0f) << "the combat window was not moved off the skill row";
    std::vector<Rml::Element*> slots = combatSlots();
    ASSERT_EQ(slots.size(), 10u);
    const SDL_Point size = GetParam();
    ASSERT_LT(middle(slots[5]).y, static_cast<float>(size.y)) << "the pet's attack slot is on screen";
    const std::size_t savedBefore = sent("saveAutoBattleConfig").size();
    game->hud->toastText.clear();

    // Onto the character's attack slot: refused, nothing saved.
    mouse.drag(row, middle(slots[0]));
    EXPECT_EQ(toast(), "Magia do mascote vai na coluna Mascote.");
    EXPECT_EQ(jsonInt64(game->battle->autoBattle.autoBattleSettings, "playerSkillId", 0), 0);
    EXPECT_EQ(sent("saveAutoBattleConfig").size(), savedBefore);
    EXPECT_EQ(pets().dragSkillId, 0);
    Rml::Element* ghost = dragPictureElement(&ui);
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->IsVisible(true)) << "the dragged picture went with the refusal";

    // Onto the pet's attack slot: the dragged picture follows the pointer
    // over the combat window; let go, the skill is taken, drawn there and sent.
    const SDL_FPoint petSlot = middle(combatSlots()[5]);
    mouse.move(row);
    mouse.press(row);
    mouse.move({(row.x + petSlot.x) / 2.0f, (row.y + petSlot.y) / 2.0f}, SDL_BUTTON_LMASK);
    mouse.move(petSlot, SDL_BUTTON_LMASK);
    ASSERT_TRUE(ghost->IsVisible(true)) << "the dragged picture shows";
    const SDL_FPoint ghostAt = middle(ghost);
    EXPECT_NEAR(ghostAt.x, petSlot.x, 2.0f) << "the picture is under the pointer";
    EXPECT_NEAR(ghostAt.y, petSlot.y, 2.0f) << "the picture is under the pointer";
    mouse.release(petSlot);
    EXPECT_EQ(jsonInt64(game->battle->autoBattle.autoBattleSettings, "petSkillId", 0), 4102);
    const std::vector<json> saved = sent("saveAutoBattleConfig");
    ASSERT_EQ(saved.size(), savedBefore + 1);
    EXPECT_EQ(jsonInt64(saved.back()[1], "petSkillId", 0), 4102) << saved.back().dump();
    EXPECT_EQ(jsonInt64(saved.back()[1], "playerSkillId", 0), 0) << saved.back().dump();
    step();
    slots = combatSlots();
    ASSERT_EQ(slots.size(), 10u);
    EXPECT_TRUE(showsIcon(slots[5], game->shortcutIconPath("skill", 4102))) << "the pet's slot shows the skill";
    EXPECT_FALSE(showsIcon(slots[0], game->shortcutIconPath("skill", 4102)));
    EXPECT_FALSE(ghost->IsVisible(true));
    for (int i = 0; i < 30; ++i) EXPECT_EQ(game->battle->hotbar[static_cast<std::size_t>(i)].id, 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PetSkillToCombatShellDragTest,
                         ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}), windowSizeName);

}  // namespace
}  // namespace qz::test
