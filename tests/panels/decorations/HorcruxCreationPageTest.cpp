// The mystery-treasure tab's creation page as the player sees and clicks it:
// the recipe classes (locked ones dimmed and not clickable), the chosen
// class's proficiency and recipes, and the column of builds and buttons.
#include "HorcruxFixture.h"

#include <ostream>
#include <string>
#include <vector>

#include "panels/PanelMarkup.h"
#include "support/LaterDoc.h"

namespace qz::test {
namespace horcrux_creation {
namespace {

using json = nlohmann::json;

// Feeds the creation page with made-up service records and checks the markup, the clickable areas
// and the calls that result. Small builders make class and recipe records, which are wrapped as
// the "mystre" part of the panel data. Each table case opens the panel, goes to tab 3 and then
// page 1, performs its clicks in order and compares texts and areas. A separate test follows a
// build click to the recorded service call and then switches the page.
json klass(int level, bool unlocked, double value = 0, double need = 100) {
    return {{"level", level}, {"unlocked", unlocked}, {"value", value}, {"need", need}};
}
json recipe(int level, int kind, const std::string& name, bool learned) {
    return {{"level", level}, {"kind", kind}, {"name", name}, {"learned", learned}};
}

// Built with the panel's own style helper at scale 1, so an expected position is compared as the
// exact style text in the markup.
std::string box(float x, float y, float w, float h) { return boxStyle(x, y, w, h, 1.0f); }

json creationData(json mystre) { return panelData({deco(1, 1)}, {{"mystre", std::move(mystre)}}); }

json classes() { return json::array({klass(1, true, 40, 100), klass(2, true, 7, 300), klass(3, false)}); }
json recipes() {
    return json::array({recipe(1, 11, "Anel", true), recipe(1, 12, "<b>Elmo</b> antigo", false),
                        recipe(2, 21, "Capa", true), recipe(2, 22, "Bota", true)});
}

// Clicks and areas are pairs of action and id, matching data-act and data-id. The shown and hidden
// texts are plain substrings of the markup, so the angle brackets around some of them pin down a
// whole text node.
struct CreationCase {
    const char* name;
    LaterDoc mystre;
    std::vector<std::pair<std::string, std::string>> clicks;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    std::vector<std::pair<std::string, std::string>> areas;
    std::vector<std::pair<std::string, std::string>> noAreas;
};

// Makes a failing case print its name instead of a dump of the structure.
void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }

// Rows are 21.7 apart from 116.3, and the proficiency bar follows the last class: no classes put
// it at 116.3, three put it at 116.3 + 65.1 = 181.4. The learned count covers all classes, Anel,
// Capa and Bota making 3, even while one class is listed. An unlearned recipe is marked [x], loses
// the tags in its name and stays clickable. Missing fields, or fields of the wrong kind, read as
// defaults.
const std::vector<CreationCase> kCases = {
    {"EmptyMystreShowsDefaults",
     QZ_LATER_DOC(json::object()),
     {},
     {">0/100<", "Construcoes restantes 0/10", "Comprar +1 (20 ouro)", "Mochila Secreta (0)", "Receitas ativadas: 0/66.",
      "Classe liberada ate 1 -", box(55.3f, 116.3f, 86.5f, 12.1f)},
     {"Classe<"},
     {{"mextra", ""}, {"mtab", "2"}},
     {{"mclass", "1"}}},
    {"FirstClassWithItsRecipes",
     QZ_LATER_DOC({{"proficiency", classes()}, {"recipes", recipes()}, {"makesLeft", 3}, {"makesDaily", 5}, {"extraCost", 40},
      {"maxClass", 2}, {"bag", json::array({1, 2, 3})}}),
     {},
     {">1 Classe<", ">40/100<", "Construcoes restantes 3/5", "Comprar +1 (40 ouro)", "Mochila Secreta (3)",
      "Receitas ativadas: 3/66.", "Classe liberada ate 2 -", ">Anel<", ">[x] Elmo antigo<",
      box(163.7f, 116.3f + 21.7f, 122.9f, 19.1f) + " border-width: 0.9dp; border-color: #ff8a7a73;",
      box(55.3f, 116.3f + 3 * 21.7f, 86.5f, 12.1f)},
     {">Capa<", "<b>"},
     {{"mclass", "1"}, {"mclass", "2"}, {"mmake", "11"}, {"mmake", "12"}},
     {{"mclass", "3"}, {"mmake", "21"}}},
    {"ChosenClassListsOnlyItsRecipes",
     QZ_LATER_DOC({{"proficiency", classes()}, {"recipes", recipes()}}),
     {{"mclass", "2"}},
     {">7/300<", ">Capa<", ">Bota<", "Receitas ativadas: 3/66.", box(163.7f, 116.3f + 21.7f, 122.9f, 19.1f)},
     {">Anel<", "Elmo"},
     {{"mmake", "21"}, {"mmake", "22"}},
     {{"mmake", "11"}}},
    {"ChosenClassBeyondTheRecordsReadsDefaults",
     QZ_LATER_DOC({{"proficiency", json::array({klass(1, true, 40), klass(2, true, 7, 300)})}}),
     {{"mclass", "3"}},
     {">0/100<"},
     {">40/100<", ">7/300<"},
     {},
     {}},
    {"ListsOfAnotherKindShowNothing",
     QZ_LATER_DOC({{"proficiency", "muitas"}, {"recipes", 5}, {"bag", "x"}}),
     {},
     {">0/100<", "Mochila Secreta (0)", "Receitas ativadas: 0/66."},
     {"Classe<"},
     {},
     {{"mmake", "0"}}},
};

class CreationCases : public HorcruxTest, public ::testing::WithParamInterface<CreationCase> {
protected:
    // Without a document the answer is false, which would satisfy the noAreas checks; the shown
    // texts are what prove that the page is there.
    bool area(const std::string& a, const std::string& id) {
        return panel()->document &&
               panel()->document->QuerySelector("[data-act=\"" + a + "\"][data-id=\"" + id + "\"]") != nullptr;
    }
};

TEST_P(CreationCases, ShowsTheClassesRecipesAndColumn) {
    const CreationCase& c = GetParam();
    openWith(creationData(c.mystre.get()));
    // The order matters: the mystery tab has to be open before its page is picked, and the case's
    // clicks act on that page.
    act("tab", "3");
    act("mtab", "1");
    for (const auto& [a, id] : c.clicks) act(a, id);
    for (const std::string& s : c.shown) EXPECT_TRUE(shows(s)) << "missing " << s << "\n" << dyn();
    for (const std::string& s : c.hidden) EXPECT_FALSE(shows(s)) << "unexpected " << s << "\n" << dyn();
    for (const auto& [a, id] : c.areas) EXPECT_TRUE(area(a, id)) << "no area " << a << " " << id;
    for (const auto& [a, id] : c.noAreas) EXPECT_FALSE(area(a, id)) << "unexpected area " << a << " " << id;
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Creation, CreationCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CreationCase>& i) { return std::string(i.param.name); });

// A locked class is dimmed; the locked recipe still asks the service to
// build it, in the chosen class; the bag button opens the decomposition page.
TEST_F(HorcruxTest, CreationPageClicksSendTheBuildAndOpenTheBag) {
    openWith(creationData({{"proficiency", classes()}, {"recipes", recipes()}}));
    act("tab", "3");
    act("mtab", "1");
    const std::string m = dyn();
    const std::size_t locked = m.find(">3 Classe<");
    ASSERT_NE(locked, std::string::npos) << m;
    // The styles come before the text they apply to, so the search runs backwards from the class
    // label.
    EXPECT_NE(m.rfind("#ff8a7a", locked), std::string::npos);
    EXPECT_NE(m.rfind("opacity: 0.6;", locked), std::string::npos);
    act("mmake", "12");
    ASSERT_FALSE(calls("makeMysTre").empty());
    // No class was clicked, so the first one is sent. The recipe travels as its kind, 12, and both
    // numbers go out as strings.
    EXPECT_EQ(calls("makeMysTre").back(), json::array({nullptr, "12", "1"}));
    act("mtab", "2");
    EXPECT_EQ(panel()->mysteryPage, 2);
}

}  // namespace
}  // namespace horcrux_creation
}  // namespace qz::test
