// The talent window and its stone bag open side by side: on every window
// size both read at the legible floor (9 px on a small window, 11 px on a
// larger one) and both stay within the window, the bag on the right.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TalentFixture.h"
#include "panels/petgrowth/PetGuard.h"
#include "support/ScreenText.h"
#include "support/TextFit.h"
#include "support/WindowSizeName.h"

namespace qz::test {
namespace {

// With QZ_TEST_SHOTS set a test also keeps the window as a picture.
template <class Fixture>
class Shots : public Fixture {
protected:
    using Fixture::Fixture;
    void keepShot(const std::string& name, SDL_Point size) {
        const char* dir = std::getenv("QZ_TEST_SHOTS");
        if (!dir || !*dir) return;
        for (int i = 0; i < 20; ++i) this->frame(1.0);  // past the map's loading screen
        this->renderer.requestScreenshot(std::string(dir) + "/" + name + "-" + std::to_string(size.x) + "x" +
                                         std::to_string(size.y) + ".png");
        this->frame();
    }
};

class TalentPairScaleTest : public Shots<TalentFixture>, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
};

// Every page of the bag beside the talent window: both read at the floor,
// no text cut or over another, both within the window and side by side
// without overlapping from 800 x 600 up.
TEST_P(TalentPairScaleTest, BothPanelsReadAtTheFloorAndStayInTheWindow) {
    const SDL_Point size = GetParam();
    const float floorPx = size.x <= 800 || size.y <= 600 ? 9.0f : 11.0f;
    PetTalent& talent = openTalent();
    PetTalentStones& stones = openBag();
    result("initTalentPanelData", true, talentDoc());  // the answer to the bag's own call
    ASSERT_TRUE(talent.open && stones.open);
    for (const char* tab : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("bag page ") + tab);
        bagAct("tab", tab);
        std::vector<ScreenBox> wins;
        for (SysPanel* p : {static_cast<SysPanel*>(&talent), static_cast<SysPanel*>(&stones)}) {
            SCOPED_TRACE(p->documentFile());
            EXPECT_EQ(textsBelow(p->document, floorPx), std::vector<std::string>{});
            EXPECT_EQ(textsCutAcross(p->document), std::vector<std::string>{});
            EXPECT_EQ(textsThatMeet(p->document), std::vector<std::string>{});
            // No text but a slot's own runs into a slot.
            std::vector<Rml::Element*> slots;
            p->document->QuerySelectorAll(slots, ".slot");
            for (const ReadText& t : readableTexts(p->document))
                for (Rml::Element* slot : slots) {
                    bool own = false;
                    for (Rml::Element* e = t.element; e && !own; e = e->GetParentNode()) own = e == slot;
                    EXPECT_TRUE(own || !overlaps(t.box, screenBox(slot))) << "\"" << t.text << "\" runs into a slot";
                }
            Rml::Element* win = p->document->GetElementById("win");
            ASSERT_NE(win, nullptr);
            const ScreenBox box = screenBox(win);
            EXPECT_GE(box.left, -0.5f);
            EXPECT_GE(box.top, -0.5f);
            EXPECT_LE(box.right, size.x + 0.5f);
            EXPECT_LE(box.bottom, size.y + 0.5f);
            wins.push_back(box);
        }
        EXPECT_LE(wins[0].right, wins[1].left + 0.5f) << "the pair stands side by side";
        EXPECT_GT(wins[1].right, wins[0].right);
        keepShot(std::string("talent-pair-") + tab, size);
    }
}

// On a window smaller than 800 x 600 the legible pair is wider than the
// window and the two overlap: the bag opens in front, and a press on either panel brings it to
// the front, so the talent window's right edge (its page arrow and close
// button) is reachable.
class TalentPairPressTest : public TalentPairScaleTest {};

TEST_P(TalentPairPressTest, ThePanelPressedComesInFrontOfItsPartner) {
    PetTalent& talent = openTalent();
    PetTalentStones& stones = openBag();
    view();
    auto ownerAt = [&](SysPanel& p, float x, float y) -> Rml::ElementDocument* {
        const SDL_FPoint at = windowPixel(p, x, y);
        Rml::Element* e = ui.context()->GetElementAtPoint({at.x, at.y});
        return e ? e->GetOwnerDocument() : nullptr;
    };
    const SDL_FPoint arrow = windowPixel(talent, 570, 212);
    const bool overlapping = windowPixel(stones, 0, 0).x < arrow.x;
    EXPECT_EQ(overlapping, GetParam().x < 800) << "the pair overlaps only where it must";
    if (!overlapping) return;
    EXPECT_EQ(ownerAt(talent, 570, 212), stones.document) << "the bag opens in front";
    pointerAt(0, talent, 100, 300);
    pointerAt(2, talent, 100, 300);
    view();
    EXPECT_EQ(ownerAt(talent, 570, 212), talent.document);
    pointerAt(0, stones, 300, 300);
    pointerAt(2, stones, 300, 300);
    view();
    EXPECT_EQ(ownerAt(talent, 570, 212), stones.document);
}

class GuardPairScaleTest : public Shots<PanelFixture<PetGuardOut>>, public ::testing::WithParamInterface<SDL_Point> {
protected:
    GuardPairScaleTest() : Shots("pet-guard") {}
    SDL_Point windowSize() const override { return GetParam(); }
};

// The guard's two panels, the inner one opened from a guard of the outer.
TEST_P(GuardPairScaleTest, BothPanelsReadAtTheFloorAndStayInTheWindow) {
    const SDL_Point size = GetParam();
    const float floorPx = size.x <= 800 || size.y <= 600 ? 9.0f : 11.0f;
    enterMap(101, "Ana", 130);
    push("onInitViewPetMngP", nlohmann::json::array({{{"list", {{{"id", 7}, {"iconUrl", "img/pets/sete.png"}}}}}}));
    ASSERT_TRUE(game->openSysPanel("pet-guard"));
    view();
    act("open", "1");
    result("getPetGuardData", true,
           {{"lvData", nlohmann::json::object()}, {"petData", {{"1", 7}}}, {"petguardout", 10}, {"petguardin", 4},
            {"costs", {{"0", {{"num", 10}, {"gold", 300}}}}}, {"eligiblePetIds", {7}}});
    view();
    auto it = game->sysPanels.find("pet-guard-inside");
    ASSERT_NE(it, game->sysPanels.end());
    auto* inner = dynamic_cast<GuardBase*>(it->second.get());
    ASSERT_NE(inner, nullptr);
    // Both stay hidden until their pictures are in (or a moment has passed):
    // they are measured as a player first sees them, the pet list shown.
    for (int i = 0; i < 400 && (panel()->revealing || inner->revealing); ++i) {  // hang guard only
        frame();
        SDL_Delay(5);
    }
    ASSERT_FALSE(panel()->revealing || inner->revealing) << "the guard never showed";
    for (SysPanel* p : {static_cast<SysPanel*>(panel()), it->second.get()}) {
        SCOPED_TRACE(p->documentFile());
        ASSERT_TRUE(p->open);
        EXPECT_FALSE(readableTexts(p->document).empty()) << "nothing to read";
        EXPECT_EQ(textsBelow(p->document, floorPx), std::vector<std::string>{});
        Rml::Element* win = p->document->GetElementById("win");
        ASSERT_NE(win, nullptr);
        const ScreenBox box = screenBox(win);
        EXPECT_GE(box.left, -0.5f);
        EXPECT_LE(box.right, size.x + 0.5f);
    }
    keepShot("guard-pair", size);
}

INSTANTIATE_TEST_SUITE_P(Windows, GuardPairScaleTest,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

INSTANTIATE_TEST_SUITE_P(Windows, TalentPairPressTest,
                         ::testing::Values(SDL_Point{640, 480}, SDL_Point{800, 600}, SDL_Point{1280, 720},
                                           SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

INSTANTIATE_TEST_SUITE_P(Windows, TalentPairScaleTest,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

}  // namespace
}  // namespace qz::test
