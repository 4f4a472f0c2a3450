// The evolution tab as it is drawn: the selected pet's two figures, its
// aptitudes now and after evolving, the evolve button, and the paged picker.
#include "PetEvolutionFixture.h"

#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// No minLevel is set and 130 passes the window's own level gate, so the tab's body is drawn. The
// pets can be any JSON, which lets a test put text where the list belongs.
json doc(json pets) { return {{"flag", true}, {"level", 130}, {"pets", std::move(pets)}}; }

// evoPet gets no kind because the evolution object is filled in here, with the evolved form's code
// and the aptitude rows. The growth rate is fixed at 1, so the picker orders these pets by
// template, and equal templates keep the document's order.
json evolvable(long long id, double tid, json rows = json::array()) {
    json pet = evoPet(id, tid, 1, nullptr);
    pet["iconCode"] = "4130220000" + std::to_string(300 + id);
    pet["evolution"] = {{"evoResCode", "evo-" + std::to_string(id)}, {"aptRows", std::move(rows)}};
    return pet;
}

// The search resumes one character after the last hit rather than past it, so overlapping matches
// would count too.
int evolutionCount(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(PetEvolutionTest, TheSelectedPetShowsBothFormsItsAptitudesAndTheEvolveButton) {
    json rows = json::array({{{"cur", 12}, {"next", 12.5}}, {{"cur", 7.25}}, {{"next", "texto"}}});
    // Pet 2 is second in the document but first in the picker, since template 9 sorts before
    // template 5.
    PetEvolution& p = openWith(doc(json::array({evolvable(1, 5), evolvable(2, 9, rows)})));
    ASSERT_EQ(p.tab, 0);
    EXPECT_EQ(p.evoPetId, 2);  // the stored 0 matched nobody: the first of the order
    // The present form comes first, on the left, and the evolved form second, on the right.
    ASSERT_EQ(p.figures.size(), 2u);
    EXPECT_EQ(p.figures[0].resCode, "pet-2");
    EXPECT_FLOAT_EQ(p.figures[0].x, 47.35f);
    EXPECT_EQ(p.figures[1].resCode, "evo-2");
    EXPECT_FLOAT_EQ(p.figures[1].x, 264.75f);
    const std::string body = dyn();
    // Names, now and after: rows past the three given print 0 and 0.
    for (const char* text : {">Força<", ">12<", ">12.5<", ">7.25<", ">Sabedoria<", ">Espírito<"})
        EXPECT_NE(body.find(text), std::string::npos) << text << "\n" << body;
    // A row that lacks one of its two numbers prints 0 for it. The check is a minimum, so it does
    // not tie the test to the exact number of zeros.
    EXPECT_GE(evolutionCount(body, ">0<"), 5);
    EXPECT_NE(find("[data-act=evolve]"), nullptr);
    // Picking the other pet frames it and draws its forms.
    click("[data-act=pickEvo][data-id=\"1\"]");
    EXPECT_EQ(p.evoPetId, 1);
    ASSERT_EQ(p.figures.size(), 2u);
    EXPECT_EQ(p.figures[1].resCode, "evo-1");
    // The frame colour appears once, so the frame moved to the new pick and did not stay on the
    // old one as well.
    EXPECT_EQ(evolutionCount(dyn(), "#ffd23a"), 1);
}

TEST_F(PetEvolutionTest, WithoutAnEvolvablePetTheTabIsBlankAndTheButtonDark) {
    for (const json& pets : {json::array({evoPet(1, 1, 1, "feather")}), json("texto")}) {
        PetEvolution& p = openWith(doc(pets));
        // A document with a feather pet alone opens the feather tab, so the evolution tab is
        // chosen by hand.
        act("tab", "0");
        EXPECT_TRUE(p.figures.empty());
        EXPECT_EQ(find("[data-act=evolve]"), nullptr);
        EXPECT_NE(dyn().find("#040818f2"), std::string::npos);
        EXPECT_NE(dyn().find(">1/1<"), std::string::npos) << dyn();
        // The action goes in without the button, so the handler itself has to cope with having no
        // pet to evolve.
        act("evolve");
        EXPECT_FALSE(game->isModalOpen());
    }
}

TEST_F(PetEvolutionTest, ThePickerPagesTwelveAPetAndClampsItsPage) {
    const struct {
        int pets, steps;
        const char* counter;
        int cells, page;
    } rows[] = {
        {12, 0, ">1/1<", 12, 0}, {12, 1, ">1/1<", 12, 0}, {13, 0, ">1/2<", 12, 0},
        {13, 1, ">2/2<", 1, 1},  {13, 2, ">2/2<", 1, 1},  {0, 1, ">1/1<", 0, 0},
    };
    for (const auto& row : rows) {
        json pets = json::array();
        for (int i = 0; i < row.pets; ++i) pets.push_back(evolvable(100 + i, 1));
        PetEvolution& p = openWith(doc(pets));
        act("tab", "0");
        // The panel is the same one from row to row and may still be on page 1. Three steps back
        // are more than the two pages need, and the surplus is clamped at 0.
        for (int i = 0; i < 3; ++i) act("page", "-1");  // back to the first page
        for (int i = 0; i < row.steps; ++i) act("page", "+1");
        EXPECT_NE(dyn().find(row.counter), std::string::npos) << row.pets << " " << row.steps;
        EXPECT_EQ(evolutionCount(dyn(), "data-act=\"pickEvo\""), row.cells) << row.pets << " " << row.steps;
        EXPECT_EQ(p.evoPage, row.page) << row.pets << " " << row.steps;
    }
}

// A control whose click has nothing to change carries the disabled mark: the
// tab shown, the pet picked already, and a pager end.
TEST_F(PetEvolutionTest, TheTabShownThePickedPetAndThePagerEndsAreMarkedInert) {
    // Thirteen is the smallest number of pets that gives a second page.
    json pets = json::array();
    for (int i = 0; i < 13; ++i) pets.push_back(evolvable(100 + i, 1));
    PetEvolution& p = openWith(doc(pets));
    act("tab", "0");
    // EXPECT is used because a fatal assertion cannot stand in a lambda that returns a value. The
    // null test in the return then keeps a missing element from being dereferenced.
    const auto inert = [&](const std::string& selector) {
        Rml::Element* e = find(selector);
        EXPECT_NE(e, nullptr) << selector;
        return e && e->HasAttribute("disabled");
    };
    EXPECT_TRUE(inert("[data-act=tab][data-id=\"0\"]")) << "the tab shown";
    EXPECT_FALSE(inert("[data-act=tab][data-id=\"2\"]"));
    EXPECT_TRUE(inert("[data-act=pickEvo][data-id=\"" + std::to_string(p.evoPetId) + "\"]")) << "the pet picked";
    EXPECT_TRUE(inert("[data-act=page][data-id=\"-1\"]")) << "the first page";
    EXPECT_FALSE(inert("[data-act=page][data-id=\"+1\"]"));
    click("[data-act=page][data-id=\"+1\"]");
    ASSERT_EQ(p.evoPage, 1);
    EXPECT_FALSE(inert("[data-act=page][data-id=\"-1\"]"));
    EXPECT_TRUE(inert("[data-act=page][data-id=\"+1\"]")) << "the last page";
}

}  // namespace
}  // namespace qz::test
