// The picture a drag carries stays drawn over every window the pointer
// crosses, as the player's mouse drags it (queued SDL events through the
// shell's routing), at the client's window sizes: a pet skill carried over
// the auto-combat window, opened above the pet window, and a bag item
// carried over the pet window, opened above the bag. The pixels under the
// pointer change while the button is held there, and are what they were
// before once it is let go.
#include "tests/pets/PetWindowFixture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/ui/WindowDrag.h"
#include "battle/BattleState.h"
#include "inventory/BagGeometry.h"
#include "inventory/InventoryState.h"
#include "rml/Rml.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class DragPictureOnTopTest : public PetWindowTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    void SetUp() override {
        PetWindowTest::SetUp();
        if (HasFatalFailure()) return;
        start("", json::object());
    }
    void step() {
        stepUndrawn();
        game->drawFrame();
    }
    // A frame drawn and read back.
    std::vector<std::uint8_t> shot() {
        step();
        int w = 0, h = 0;
        std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        width_ = w;
        height_ = h;
        return px;
    }
    // The pixels of the square of `half` pixels each side of the point that
    // differ between two frames by more than a faint shade.
    int changedAround(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, SDL_FPoint p,
                      int half) const {
        int n = 0;
        const int cx = static_cast<int>(p.x), cy = static_cast<int>(p.y);
        for (int y = std::max(0, cy - half); y <= std::min(height_ - 1, cy + half); ++y)
            for (int x = std::max(0, cx - half); x <= std::min(width_ - 1, cx + half); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                       static_cast<std::size_t>(x)) * 4u;
                int diff = 0;
                for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(int(a[i + c]) - int(b[i + c])));
                if (diff > 24) ++n;
            }
        return n;
    }
    static SDL_FPoint middle(Rml::Element* e) {
        const ScreenBox box = screenBox(e);
        return {(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
    }
    static bool inside(SDL_FPoint p, const ScreenBox& box) {
        return p.x > box.left && p.x < box.right && p.y > box.top && p.y < box.bottom;
    }
    // Window pixels of a point of the pet window's design space (centred).
    SDL_FPoint petPoint(float wx, float wy) {
        const float d = std::max(ui.dpRatio(), 0.5f), s = pets().petScale;
        const SDL_Point size = GetParam();
        return {((wx - 263.0f) * s + size.x / 2.0f / d) * d, ((wy - 205.0f) * s + size.y / 2.0f / d) * d};
    }
    SDL_FPoint bagCell(int cell) {
        const float d = std::max(ui.dpRatio(), 0.5f), s = game->bagScale();
        float ox = 0.0f, oy = 0.0f;
        game->bagWindowOrigin(ox, oy);
        return {(ox + (kBagGridLeft + 25.0f + kBagCellPitch * static_cast<float>(cell % kBagColumns)) * s) * d,
                (oy + (kBagGridTop + 25.0f + kBagCellPitch * static_cast<float>(cell / kBagColumns)) * s) * d};
    }
    // The side of the square read under the pointer: well inside the
    // smallest of the pictures at this size.
    int half() const { return std::max(3, static_cast<int>(6.0f * std::max(ui.dpRatio(), 0.5f))); }

    // The drag from `from` to `to` over the window above: the picture drawn
    // under the pointer while held there, nothing of it once let go.
    void dragOver(QueuedMouse& mouse, SDL_FPoint from, SDL_FPoint to, const char* what,
                  const std::function<bool()>& dragging) {
        mouse.move(to);
        const std::vector<std::uint8_t> before = shot();
        mouse.move(from);
        mouse.press(from);
        mouse.move({(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f}, SDL_BUTTON_LMASK);
        mouse.move(to, SDL_BUTTON_LMASK);
        const std::vector<std::uint8_t> held = shot();
        ASSERT_TRUE(dragging()) << what << ": the drag runs";
        const int side = 2 * half() + 1;
        EXPECT_GT(changedAround(before, held, to, half()), side * side / 3)
            << what << ": the dragged picture is drawn under the pointer";
        mouse.release(to);
        const std::vector<std::uint8_t> after = shot();
        EXPECT_LE(changedAround(before, after, to, half()), side / 2) << what << ": the dragged picture went";
    }

    int width_ = 0, height_ = 0;
};

// The combat window opened over the pet window and moved down by its title
// band until a skill row shows above it; the skill carried onto the
// character's attack slot, which refuses it and so draws nothing new there.
TEST_P(DragPictureOnTopTest, APetSkillOverTheCombatWindow) {
    ASSERT_TRUE(passLoadingScreen());
    game->handleEvent({"onNewDataPackage", json::array({{{"type", 52}, {"index", "4102"},
                                                          {"inst", {{"iconCode", "img/nav-skills.png"}, {"name", "Mordida"}}}}})});
    pushPets(json::parse(R"([{"id": 81, "name": "Rex", "skills": [4101, 4102], "state": 1}])"));
    game->openPet();
    for (int i = 0; i < 2; ++i) step();
    game->openCombat();
    for (int i = 0; i < 3; ++i) step();
    Rml::ElementDocument* combat = game->battle->combatWindows.combatDoc;
    ASSERT_NE(combat, nullptr);
    Rml::Element* frame = combat->GetElementById("cb");
    ASSERT_NE(frame, nullptr);
    QueuedMouse mouse(ui, *game, [&] { step(); });

    const SDL_FPoint row = petPoint(400.0f, 92.8f + 35.13f + 17.0f);
    ScreenBox box = screenBox(frame);
    const float band = box.height() * 15.0f / 438.0f;
    const SDL_FPoint title{box.left + box.width() * 0.3f, box.top + band};
    mouse.drag(title, {title.x, title.y + (row.y - box.top) + 2.0f * band});
    box = screenBox(frame);
    ASSERT_GT(box.top, row.y + 10.0f) << "the combat window was not moved off the skill row";
    std::vector<Rml::Element*> slots;
    combat->QuerySelectorAll(slots, ".slot");
    ASSERT_EQ(slots.size(), 10u);
    const SDL_FPoint slot = middle(slots[0]);
    ASSERT_LT(slot.y, static_cast<float>(GetParam().y));
    ASSERT_TRUE(inside(slot, screenBox(pets().petDoc->GetElementById("win")))) << "the slot lies over the pet window";
    ASSERT_TRUE(ui.isCoveredAt(pets().petDoc, slot.x, slot.y)) << "the combat window is above the pet window there";

    dragOver(mouse, row, slot, "pet skill", [&] { return pets().dragSkillId == 4102; });
    EXPECT_EQ(pets().dragSkillId, 0);
    EXPECT_EQ(jsonInt64(game->battle->autoBattle.autoBattleSettings, "playerSkillId", 0), 0);
}

// The bag opened, then the pet window over it; the potion carried from its
// cell onto the pet window where that lies over the bag.
TEST_P(DragPictureOnTopTest, ABagItemOverTheWindowAboveTheBag) {
    ASSERT_TRUE(passLoadingScreen());
    game->handleEvent({"qz:inventory", json{{"inventory", json::parse(R"({
        "items": [{"instanceId": 5001, "templateId": 21001, "slotId": 2101, "name": "Poção de Vida", "itemType": 501,
                   "useType": "1", "stackNum": 12, "color": 1, "iconPath": "img/bag-gold.png"}],
        "questItems": [], "petItems": [], "slotCapacity": 294, "openSlotCapacity": 120})")}}});
    game->openBag();
    for (int i = 0; i < 2; ++i) step();
    pushPets(json::parse(R"([{"id": 81, "name": "Rex", "skills": [4101], "state": 1}])"));
    game->openPet();
    for (int i = 0; i < 3; ++i) step();
    Rml::ElementDocument* bagDoc = game->inventoryState->bagDocument;
    ASSERT_NE(bagDoc, nullptr);
    Rml::Element* petWin = pets().petDoc->GetElementById("win");
    ASSERT_NE(petWin, nullptr);
    QueuedMouse mouse(ui, *game, [&] { step(); });

    // The pet window moved by its title strip until the potion's cell shows
    // beside it while its near edge still lies over the bag.
    const SDL_FPoint cell = bagCell(0);
    ScreenBox pet = screenBox(petWin);
    const float strip = pet.height() * 12.0f / 410.0f;
    const SDL_FPoint title{pet.left + pet.width() * 0.5f, pet.top + strip};
    const float shift = cell.x + 30.0f * std::max(ui.dpRatio(), 0.5f) - pet.left;
    if (shift > 0.0f) mouse.drag(title, {title.x + shift, title.y});
    pet = screenBox(petWin);
    ASSERT_FALSE(ui.isCoveredAt(bagDoc, cell.x, cell.y)) << "the potion's cell is not in view";
    const ScreenBox bagBox = screenBox(bagDoc->GetElementById("win"));
    const float d = std::max(ui.dpRatio(), 0.5f);
    const SDL_FPoint over{std::min(pet.left + 60.0f * d, bagBox.right - 10.0f),
                          std::min((pet.top + pet.bottom) / 2.0f, bagBox.bottom - 10.0f)};
    ASSERT_TRUE(inside(over, pet)) << "the drop point lies on the pet window";
    ASSERT_TRUE(inside(over, bagBox)) << "the drop point lies over the bag";
    ASSERT_TRUE(ui.isCoveredAt(bagDoc, over.x, over.y)) << "the pet window is above the bag there";

    dragOver(mouse, cell, over, "bag item", [&] { return game->inventoryState->bagDragging; });
    EXPECT_FALSE(game->inventoryState->bagDragging);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DragPictureOnTopTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test
