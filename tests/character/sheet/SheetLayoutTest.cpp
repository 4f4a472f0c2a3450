// The character window's equipment tab as the runtime lays it out at the
// window sizes a player uses: the two set-bonus blocks, drawn whenever the
// worn set earns them, keep their lines off the equipment slots, off the two
// buttons under them and off each other.
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>
#include <vector>

#include "character/CharacterState.h"
#include "rml/Rml.h"
#include "support/ScreenText.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class SheetLayoutTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
};

struct Named {
    std::string where;
    ScreenBox box;
};

std::string describe(const ScreenBox& b) {
    return "[" + std::to_string(b.left) + "," + std::to_string(b.top) + " " + std::to_string(b.right) + "," +
           std::to_string(b.bottom) + "]";
}

TEST_P(SheetLayoutTest, SetBonusLinesStayClearOfSlotsButtonsAndEachOther) {
    makeGame();
    game->handleEvent({"qz:entered", json{{"character", {{"name", "Heroi"}, {"level", 12}}},
                                           {"chosen", {{"cData", {{"name", "Heroi"}}}, {"cProp", json::object()}}}}});
    game->openCharacter();
    ASSERT_NE(game->characterState->charDoc, nullptr);
    // The widest lines either block can hold: the largest percentages of each table.
    game->handleEvent({"qz:equipment",
                       json{{"equipment", {{"setState", {{"makerActive", 1}, {"qualityType", 25}, {"starType", 12}}}}}}});
    for (int i = 0; i < 3; ++i) frame();
    Rml::ElementDocument* doc = game->characterState->charDoc;

    std::vector<Named> maker, star, others;
    for (const ReadText& t : readableTexts(doc)) {
        std::string tip;
        for (Rml::Element* e = t.element; e && tip.empty(); e = e->GetParentNode()) tip = e->GetAttribute("data-tip");
        if (tip == "maker") maker.push_back({t.text, t.box});
        if (tip == "star") star.push_back({t.text, t.box});
    }
    ASSERT_EQ(maker.size(), 4u) << "title, life and both attacks";
    ASSERT_EQ(star.size(), 4u) << "title, life and both attacks";

    std::vector<Rml::Element*> found;
    doc->QuerySelectorAll(found, "[data-act=slot], [data-act=opensys]");
    for (Rml::Element* e : found)
        if (e->IsVisible(true)) others.push_back({elementPath(e) + " " + e->GetAttribute("data-id"), screenBox(e)});
    ASSERT_GE(others.size(), 18u) << "sixteen slots and two buttons";

    for (const std::vector<Named>* block : {&maker, &star})
        for (const Named& line : *block)
            for (const Named& o : others)
                EXPECT_FALSE(overlaps(line.box, o.box))
                    << "\"" << line.where << "\" " << describe(line.box) << " covers " << o.where << " " << describe(o.box);
    for (const Named& a : maker)
        for (const Named& b : star)
            EXPECT_FALSE(overlaps(a.box, b.box)) << "\"" << a.where << "\" " << describe(a.box) << " runs into \"" << b.where
                                                 << "\" " << describe(b.box);
}

INSTANTIATE_TEST_SUITE_P(Windows, SheetLayoutTest,
                         ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}, SDL_Point{1920, 1080}),
                         [](const ::testing::TestParamInfo<SDL_Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace qz::test
