// The hotbar's shortcuts: their icons, one slot stored and mirrored on the
// service, and the drags between slots and off the bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/DragPicture.h"
#include "battle/ui/Skills.h"
#include "tests/battle/combatui/CombatuiFixture.h"
#include "tests/support/QueuedMouse.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class HotbarShortcuts : public CombatuiTest {
protected:
    // A press on slot `from`, a move well past the drag distance and a
    // release at (x, y).
    void drag(int from, float x, float y) {
        float sx = 0, sy = 0;
        game->hotbarSlotCentre(from, sx, sy);
        press(sx, sy);
        move((sx + x) / 2.0f, (sy + y) / 2.0f);
        move(x, y);
        release(x, y);
    }
    void dragTo(int from, int to) {
        float x = 0, y = 0;
        game->hotbarSlotCentre(to, x, y);
        drag(from, x, y);
    }
    // The skills document names skill 7's icon.
    void skillIcon7() {
        game->handleEvent({"onShowSkill",
                           json::array({json{{"families", json::array({json{{"skills", json::array({json{
                                                                    {"skillId", 7}, {"iconCode", "img/skill7.png"}}})}}})}}})});
    }
    const json filled = json::array({json{{"i", 1}, {"t", "skill"}, {"id", 7}}, json{{"i", 2}, {"t", "item"}, {"id", 55}},
                                     json{{"i", 3}, {"t", "petskill"}, {"id", 9}}});
};

// The centre of an element's hit area as the mean of every even window pixel
// (x and y from 0 in steps of 2, up to the edge) that hits it.
bool centreOverTheWholeWindow(Rml::Element* element, float width, float height, float& cx, float& cy) {
    double sumX = 0.0, sumY = 0.0;
    long hits = 0;
    for (float y = 0.0f; y <= height; y += 2.0f)
        for (float x = 0.0f; x <= width; x += 2.0f)
            if (pointInElement(element, x, y)) sumX += x, sumY += y, ++hits;
    if (hits == 0) return false;
    cx = static_cast<float>(sumX / static_cast<double>(hits));
    cy = static_cast<float>(sumY / static_cast<double>(hits));
    return true;
}

// A slot's centre is where a drag starts and ends: the same point as the
// mean over the whole window, for slots across the scaled bar and for a
// window edge that cuts through a slot.
TEST_F(HotbarShortcuts, ASlotsCentreIsTheMeanOfTheWindowPixelsThatHitIt) {
    enterWith(filled);
    const float W = static_cast<float>(renderer.pixelWidth()), H = static_cast<float>(renderer.pixelHeight());
    for (int slot : {0, 9}) {
        SCOPED_TRACE(slot);
        Rml::Element* element = game->hudDoc->GetElementById("hs-" + std::to_string(slot));
        ASSERT_NE(element, nullptr);
        float wantX = -1, wantY = -1, x = -2, y = -2;
        ASSERT_TRUE(centreOverTheWholeWindow(element, W, H, wantX, wantY));
        ASSERT_TRUE(elementCentre(element, W, H, x, y));
        EXPECT_EQ(x, wantX);
        EXPECT_EQ(y, wantY);
        game->hotbarSlotCentre(slot, x, y);
        EXPECT_EQ(x, wantX);
        EXPECT_EQ(y, wantY);
        if (slot != 0) continue;
        // A narrower sampling area whose right edge falls inside the slot.
        const float edge = wantX + 3.0f;
        ASSERT_TRUE(centreOverTheWholeWindow(element, edge, H, wantX, wantY));
        ASSERT_TRUE(elementCentre(element, edge, H, x, y));
        EXPECT_EQ(x, wantX);
        EXPECT_EQ(y, wantY);
    }
    // A slot of a page not shown is hit nowhere.
    float x = 0, y = 0;
    Rml::Element* hidden = game->hudDoc->GetElementById("hs-13");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(centreOverTheWholeWindow(hidden, W, H, x, y));
    EXPECT_FALSE(elementCentre(hidden, W, H, x, y));
}

TEST_F(HotbarShortcuts, IconPathsComeFromTheBagAndTheSkillTable) {
    enterWith(json::array());
    game->handleEvent({"qz:inventory",
                       {{"inventory",
                         {{"items", json::array({json{{"templateId", 55}, {"instanceId", 901}, {"iconPath", "img/a.png"}},
                                                 json{{"templateId", 56}, {"instanceId", 902}, {"iconPath", 4}},
                                                 json{{"templateId", 57}, {"instanceId", 903}}})}}}}});
    skillIcon7();
    struct Case {
        const char* kind;
        std::int64_t id;
        const char* path;
    };
    for (const Case& c : std::vector<Case>{{"item", 55, "img/a.png"},
                                           {"item", 901, "img/a.png"},  // by instance id
                                           {"item", 56, ""},            // not a text
                                           {"item", 57, ""},            // no icon
                                           {"item", 58, ""},            // not in the bag
                                           {"item", 0, ""},
                                           {"skill", 7, "img/skill7.png"},
                                           {"petskill", 7, "img/skill7.png"},
                                           {"skill", 8, ""},
                                           {"skill", -7, ""}}) {
        EXPECT_EQ(game->shortcutIconPath(c.kind, c.id), c.path) << c.kind << " " << c.id;
    }
    game->handleEvent({"qz:inventory", {{"inventory", json::object()}}});
    EXPECT_EQ(game->shortcutIconPath("item", 55), "");
}

TEST_F(HotbarShortcuts, ASlotIsStoredAndMirroredOneBased) {
    enterWith(json::array());
    game->setHotbarSlot(4, "item", 55);
    game->setHotbarSlot(5, "", 12);
    game->setHotbarSlot(4, "skill", 0);
    EXPECT_EQ(slot(4).kind, "");
    EXPECT_EQ(slot(4).id, 0);
    EXPECT_EQ(slot(5).kind, "");
    EXPECT_EQ(slot(5).id, 12);
    EXPECT_EQ(callsOf("setShortcut"), (std::vector<json>{
                                          json{nullptr, {{"slot", 5}, {"type", "item"}, {"id", 55}}},
                                          json{nullptr, {{"slot", 6}, {"type", "skill"}, {"id", 12}}},
                                          json{nullptr, {{"slot", 5}, {"clear", true}}},
                                      }));
}

TEST_F(HotbarShortcuts, DraggingOntoAnEmptySlotMovesTheShortcut) {
    enterWith(filled);
    dragTo(0, 6);
    EXPECT_EQ(slot(6).kind, "skill");
    EXPECT_EQ(slot(6).id, 7);
    EXPECT_EQ(slot(0).id, 0);
    EXPECT_EQ(callsOf("setShortcut"), (std::vector<json>{json{nullptr, {{"slot", 7}, {"type", "skill"}, {"id", 7}}},
                                                         json{nullptr, {{"slot", 1}, {"clear", true}}}}));
    EXPECT_EQ(windows().hotbarDropTime, game->gameTime);
    // The release that ended the drag is not a click on the slot.
    act("slot", "6");
    EXPECT_EQ(toast(), "");
}

// The bar is built again while a shortcut is dragged (the bag's contents
// arrive, the slots' icons and counts are written anew): the drag the
// player's mouse holds, queued and routed by the shell, still ends where
// the button is let go.
TEST_F(HotbarShortcuts, ADragSurvivesTheBarBuiltAgainUnderIt) {
    enterWith(filled);
    ASSERT_TRUE(passLoadingScreen()) << "the map never finished loading";
    QueuedMouse mouse(ui, *game, [&] { stepUndrawn(); });
    float sx = 0, sy = 0, tx = 0, ty = 0;
    game->hotbarSlotCentre(1, sx, sy);
    game->hotbarSlotCentre(6, tx, ty);
    mouse.move({sx, sy});
    mouse.press({sx, sy});
    mouse.move({(sx + tx) / 2.0f, sy - 30.0f}, SDL_BUTTON_LMASK);
    // Every shortcut's picture is written anew.
    skillIcon7();
    const json potion = {{"instanceId", 900}, {"templateId", 55}, {"slotId", 2101}, {"stackNum", 3},
                         {"iconPath", "img/potion.png"}};
    game->handleEvent({"qz:inventory", json{{"inventory", json{{"items", json::array({potion})}}}}});
    for (int i = 0; i < 3; ++i) stepUndrawn();
    mouse.move({tx, ty}, SDL_BUTTON_LMASK);
    mouse.release({tx, ty});
    EXPECT_EQ(slot(6).kind, "item");
    EXPECT_EQ(slot(6).id, 55);
    EXPECT_EQ(slot(1).id, 0);
}

// Alt+H hides the interface while a shortcut is dragged and shows it again,
// the button held all along: hiding the HUD lets go of the slot the press
// went down on, yet the drag goes on and ends where the button is let go.
TEST_F(HotbarShortcuts, ADragOutlivesTheInterfaceHiddenAndShownUnderIt) {
    enterWith(filled);
    ASSERT_TRUE(passLoadingScreen()) << "the map never finished loading";
    QueuedMouse mouse(ui, *game, [&] { stepUndrawn(); });
    MouseGesture gesture;
    // The key as the keyboard sends it: on SDL's queue, through the shell.
    const auto altH = [&] {
        SDL_SetModState(KMOD_LALT);
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(ui.window());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_h;
        e.key.keysym.scancode = SDL_SCANCODE_H;
        e.key.keysym.mod = KMOD_LALT;
        SDL_PushEvent(&e);
        SDL_Event got;
        while (SDL_PollEvent(&got))
            if (got.type == SDL_KEYDOWN) routeInput({ui, game.get(), gesture}, got);
        SDL_SetModState(KMOD_NONE);
        for (int i = 0; i < 3; ++i) stepUndrawn();
    };
    float sx = 0, sy = 0, tx = 0, ty = 0;
    game->hotbarSlotCentre(0, sx, sy);
    game->hotbarSlotCentre(6, tx, ty);
    mouse.move({sx, sy});
    mouse.press({sx, sy});
    mouse.move({(sx + tx) / 2.0f, sy - 60.0f}, SDL_BUTTON_LMASK);
    ASSERT_TRUE(windows().hotbarDragging) << "no drag started";
    ASSERT_NE(ui.context()->GetActiveElement(), nullptr);
    altH();
    ASSERT_TRUE(game->hud->uiHidden);
    ASSERT_FALSE(ui.isDocumentVisible(game->hudDoc));
    ASSERT_EQ(ui.context()->GetActiveElement(), nullptr) << "hiding the interface kept the pressed slot";
    EXPECT_TRUE(windows().hotbarDragging) << "the drag ended when the interface was hidden";
    altH();
    ASSERT_TRUE(ui.isDocumentVisible(game->hudDoc));
    mouse.move({tx, ty}, SDL_BUTTON_LMASK);
    mouse.release({tx, ty});
    EXPECT_EQ(slot(6).kind, "skill");
    EXPECT_EQ(slot(6).id, 7);
    EXPECT_EQ(slot(0).id, 0);
    EXPECT_EQ(toast(), "");
}

// The skills window's list is built again while one of its skills is
// dragged (the skills document arrives once more, another family's level
// learned, and the row the press went down on is written anew): the drag the
// player's mouse holds goes on and ends where the button is let go.
TEST_F(HotbarShortcuts, ASkillDragOutlivesTheSkillsListBuiltAgainUnderIt) {
    enterWith(json::array());
    ASSERT_TRUE(passLoadingScreen()) << "the map never finished loading";
    const auto family = [](std::int64_t id, const char* name, bool learned) {
        return json{{"useEnv", 0}, {"name", name}, {"maxLevel", 1}, {"kind", 1}, {"level", learned ? 1 : 0},
                    {"levelTrack", json::array({json{{"skillId", id}, {"level", 1}, {"learned", learned}}})},
                    {"skills", json::array({json{{"skillId", id}, {"name", name}, {"level", 1}, {"kind", 1},
                                                 {"iconCode", "img/skill7.png"}}})}};
    };
    const auto skillsArrive = [&](bool secondLearned) {
        game->handleEvent({"onShowSkill", json::array({json{{"level", 12},
                                                            {"families", json::array({family(4101, "Golpe", true),
                                                                                      family(4201, "Escudo", secondLearned)})}}})});
    };
    skillsArrive(false);
    game->openSkills();
    frames(2);
    Rml::ElementDocument* skills = game->battle->skills.skillsDocument;
    ASSERT_NE(skills, nullptr);
    callsOf("setShortcut");
    const float W = static_cast<float>(renderer.pixelWidth()), H = static_cast<float>(renderer.pixelHeight());
    Rml::Element* icon = skills->QuerySelector(".row .ico");
    ASSERT_NE(icon, nullptr);
    float sx = 0, sy = 0, tx = 0, ty = 0;
    ASSERT_TRUE(elementCentre(icon, W, H, sx, sy));
    game->hotbarSlotCentre(6, tx, ty);
    QueuedMouse mouse(ui, *game, [&] { stepUndrawn(); });
    mouse.move({sx, sy});
    mouse.press({sx, sy});
    mouse.move({(sx + tx) / 2.0f, (sy + ty) / 2.0f}, SDL_BUTTON_LMASK);
    ASSERT_EQ(game->battle->skills.skillsDragState, 2) << "no drag started";
    const std::shared_ptr<bool> pressed = icon->lifeToken();
    skillsArrive(true);
    // The pointer held still a few frames, the button down.
    frames(3);
    ASSERT_FALSE(*pressed) << "the list was not built again";
    EXPECT_EQ(game->battle->skills.skillsDragState, 2) << "the drag ended when the list was built again";
    mouse.move({tx, ty}, SDL_BUTTON_LMASK);
    mouse.release({tx, ty});
    EXPECT_EQ(slot(6).kind, "skill");
    EXPECT_EQ(slot(6).id, 4101);
    EXPECT_EQ(callsOf("setShortcut"), (std::vector<json>{json{nullptr, {{"slot", 7}, {"type", "skill"}, {"id", 4101}}}}));
}

TEST_F(HotbarShortcuts, DraggingOntoAFilledSlotSwapsTargetFirst) {
    enterWith(filled);
    dragTo(1, 0);
    EXPECT_EQ(slot(0).kind, "item");
    EXPECT_EQ(slot(0).id, 55);
    EXPECT_EQ(slot(1).kind, "skill");
    EXPECT_EQ(slot(1).id, 7);
    EXPECT_EQ(callsOf("setShortcut"), (std::vector<json>{json{nullptr, {{"slot", 1}, {"type", "item"}, {"id", 55}}},
                                                         json{nullptr, {{"slot", 2}, {"type", "skill"}, {"id", 7}}}}));
}

TEST_F(HotbarShortcuts, DroppingOffTheBarClearsAnyKind) {
    for (int from : {0, 1, 2}) {
        SCOPED_TRACE(from);
        enterWith(filled);
        float x = 0, y = 0;
        game->hotbarSlotCentre(from, x, y);
        drag(from, x, y - 200.0f);
        EXPECT_EQ(slot(from).id, 0);
        EXPECT_EQ(toast(), "Magia removida do atalho.");
        EXPECT_EQ(callsOf("setShortcut"), (std::vector<json>{json{nullptr, {{"slot", from + 1}, {"clear", true}}}}));
    }
}

TEST_F(HotbarShortcuts, DropsThatChangeNothing) {
    struct Case {
        const char* what;
        bool locked;
        int from;
        float dx;  // move from the slot's centre; 0: back onto the same slot
        const char* toast;
    };
    for (const Case& c : std::vector<Case>{
             {"onto its own slot", false, 0, 0.0f, ""},
             {"a press on an empty slot", false, 8, -300.0f, ""},
             {"locked bar", true, 0, -300.0f, "Hotbar travada. Destrave no cadeado para mover ou adicionar magias."},
         }) {
        SCOPED_TRACE(c.what);
        enterWith(filled);
        if (c.locked) act("hb-lock");
        game->hud->toastText.clear();
        float x = 0, y = 0;
        game->hotbarSlotCentre(c.from, x, y);
        drag(c.from, x, y + c.dx);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(slot(0).id, 7);
        EXPECT_TRUE(callsOf("setShortcut").empty());
    }
}

TEST_F(HotbarShortcuts, AMoveOfExactlyTheDragDistanceIsStillAClick) {
    enterWith(filled);
    float x = 0, y = 0;
    game->hotbarSlotCentre(0, x, y);
    const float d = std::max(ui.dpRatio(), 0.5f);
    press(x, y);
    move(x, y - 8.0f * d);
    release(x, y - 8.0f * d);
    EXPECT_FALSE(windows().hotbarDragging);
    EXPECT_EQ(slot(0).id, 7);
    EXPECT_TRUE(callsOf("setShortcut").empty());
}

TEST_F(HotbarShortcuts, TheGhostFollowsTheDragAndHidesOnRelease) {
    enterWith(filled);
    skillIcon7();
    float x = 0, y = 0;
    game->hotbarSlotCentre(0, x, y);
    press(x, y);
    move(x, y - 100.0f);
    Rml::Element* ghost = dragPictureElement(&ui);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetAttribute("src", std::string()), "img/skill7.png");
    EXPECT_EQ(ghost->GetLocalProperty("display"), "block");
    EXPECT_NEAR(std::stof(ghost->GetLocalProperty("left")), x / ui.dpRatio() - 14.0f, 0.01f);
    EXPECT_NEAR(std::stof(ghost->GetLocalProperty("top")), (y - 100.0f) / ui.dpRatio() - 14.0f, 0.01f);
    release(x, y - 100.0f);
    EXPECT_EQ(ghost->GetLocalProperty("display"), "none");
}

TEST_F(HotbarShortcuts, PlacingASkillIsRefusedWhileLocked) {
    enterWith(json::array());
    act("hb-lock");
    game->hud->toastText.clear();
    game->placeSkillOnHotbar(3, 40);
    EXPECT_EQ(toast(), "Hotbar travada. Destrave no cadeado para mover ou adicionar magias.");
    EXPECT_EQ(slot(3).id, 0);
    act("hb-lock");
    game->placeSkillOnHotbar(3, 40);
    EXPECT_EQ(slot(3).kind, "skill");
    EXPECT_EQ(slot(3).id, 40);
    EXPECT_EQ(callsOf("setShortcut"), (std::vector<json>{json{nullptr, {{"slot", 4}, {"type", "skill"}, {"id", 40}}}}));
}

TEST_F(HotbarShortcuts, NoDragWhileTheAutoCombatWindowIsOpen) {
    enterWith(filled);
    game->openCombat();
    dragTo(0, 6);
    EXPECT_EQ(slot(0).id, 7);
    EXPECT_TRUE(callsOf("setShortcut").empty());
}

// The skill tooltip follows the pointer over the bar, but not while a slot is
// dragged across it: the pointer moves as the program's event routing moves
// it, through the interface (which finds the hovered slot) and then the game.
TEST_F(HotbarShortcuts, TheSkillTooltipStaysHiddenWhileASlotIsDragged) {
    enterWith(json::array({json{{"i", 1}, {"t", "skill"}, {"id", 7}}, json{{"i", 2}, {"t", "skill"}, {"id", 8}}}));
    // Names and no icons: the skills have a tooltip, and the drag has no ghost
    // that would stand between the pointer and the slot under it.
    game->handleEvent({"onShowSkill", json::array({json{
                                          {"families", json::array({json{{"skills", json::array({
                                                                             json{{"skillId", 7}, {"name", "Golpe"}},
                                                                             json{{"skillId", 8}, {"name", "Escudo"}}})}}})}}})});
    const auto pointer = [&](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(x), e.motion.y = static_cast<Sint32>(y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(x), e.button.y = static_cast<Sint32>(y);
        }
        ui.processEvent(e);
        game->handlePointer(type == SDL_MOUSEBUTTONDOWN ? 0 : type == SDL_MOUSEMOTION ? 1 : 2, x, y);
        frames(2);
    };
    const auto tipShown = [&] {
        Rml::ElementDocument* tip = game->battle->skills.tipDocument;
        return tip && tip->IsVisible();
    };
    // The map's loading screen covers the bar until it is done (at the latest
    // 15 s of game clock) and has faded out.
    for (int i = 0; i < 20; ++i) frame(1.0);
    float ax = 0, ay = 0, bx = 0, by = 0;
    game->hotbarSlotCentre(0, ax, ay);
    game->hotbarSlotCentre(1, bx, by);

    pointer(SDL_MOUSEMOTION, ax, ay);
    ASSERT_TRUE(tipShown()) << "hovering a skill slot shows its tooltip";
    pointer(SDL_MOUSEBUTTONDOWN, ax, ay);
    pointer(SDL_MOUSEMOTION, (ax + bx) / 2.0f, (ay + by) / 2.0f);
    pointer(SDL_MOUSEMOTION, bx, by);
    ASSERT_TRUE(windows().hotbarDragging);
    EXPECT_FALSE(tipShown()) << "the pointer rests on the second skill while the first is dragged";
    pointer(SDL_MOUSEBUTTONUP, bx, by);
    EXPECT_EQ(slot(1).id, 7);
    EXPECT_TRUE(tipShown()) << "after the drop the slot under the pointer has its tooltip again";
}

}  // namespace
}  // namespace qz::test
