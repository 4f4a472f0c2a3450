// The decoration panel's mystery-treasure tab as the player sees and clicks
// it: the page strip, the album's category list and progress bars, the bonus
// box placed under the grid, and the bars and buttons the pages share.
#include "HorcruxFixture.h"

#include <ostream>
#include <string>
#include <vector>

#include "panels/PanelMarkup.h"
#include "support/LaterDoc.h"

namespace qz::test {
namespace horcrux_secret {
namespace {

using json = nlohmann::json;

json category(int kind, const std::string& name, double owned, double total) {
    return {{"kind", kind}, {"name", name}, {"owned", owned}, {"total", total}};
}

// Kinds start at 1, as id 0 belongs to the fixed first entry of the list, which is drawn even
// without categories. Category i owns i of 10.
json categoriesUpTo(int n) {
    json list = json::array();
    for (int i = 1; i <= n; ++i) list.push_back(category(i, "Cat" + std::to_string(i), i, 10));
    return list;
}

json mystreData(json mystre) { return panelData({deco(1, 1)}, {{"mystre", std::move(mystre)}}); }

// The style a box of the panel's markup carries.
std::string box(float x, float y, float w, float h) { return boxStyle(x, y, w, h, 1.0f); }

class SecretTab : public HorcruxTest {
protected:
    // The tab opens on its album page, so no page click is needed here.
    Horcrux& openSecret(const json& data) {
        Horcrux& p = openWith(data);
        act("tab", "3");
        return p;
    }
    // Matches do not overlap, and the text must not be empty, since the search moves on by its
    // length.
    int count(const std::string& text) {
        const std::string m = dyn();
        int n = 0;
        for (std::size_t at = m.find(text); at != std::string::npos; at = m.find(text, at + text.size())) ++n;
        return n;
    }
    // Looks for a real element in the parsed document; the same words in the markup text alone
    // would not prove that the area was built.
    bool area(const std::string& a, const std::string& id) {
        return panel()->document &&
               panel()->document->QuerySelector("[data-act=\"" + a + "\"][data-id=\"" + id + "\"]") != nullptr;
    }
};

// ---- the album page from what the service sends ----

struct AlbumCase {
    const char* name;
    LaterDoc data;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    // Has to be complete: the test also counts the category areas, so an unlisted one fails.
    std::vector<std::string> mcatIds;  // category click areas, in addition to "0"
};

// The fill is an image 93.6 wide inside a window of 93.6 times owned / total, the ratio rounded to
// two decimals: 360/720 gives 46.8, 1/3 gives 93.6 * 0.33, and 900/720 gives 117.0 while the image
// stays 93.6. A total of 0 gives no fill; a missing total counts as 720. Categories stand two in a
// row and the bonus box follows the rows: three or four categories take two rows, five take three.
// Names of four and five bytes are 22.4 and 27.0 wide, one of nineteen stops at 66.0.
const std::vector<AlbumCase> kAlbums = {
    {"NoMystre", QZ_LATER_DOC(panelData({deco(1, 1)})),
     {"Progresso total", ">0/720<", "Nenhum ainda.", box(191.4f, 140.7f, 326.6f, 44.8f), "hx-t3a-mcat-active.png"},
     {"hx-t3a-barfill.png", "hx-t3a-mcat-normal.png"},
     {}},
    {"MystreOfAnotherKind", QZ_LATER_DOC(panelData({deco(1, 1)}, {{"mystre", json::array({1, 2})}})),
     {">0/720<", "Nenhum ainda.", box(191.4f, 140.7f, 326.6f, 44.8f)},
     {"hx-t3a-barfill.png"},
     {}},
    {"AlbumAndCategoriesOfAnotherKind", QZ_LATER_DOC(mystreData({{"album", {{"owned", 5}, {"categories", "muitas"}}}})),
     {">5/720<", box(191.4f, 140.7f, 326.6f, 44.8f)},
     {},
     {}},
    {"HalfOwnedFillsHalfTheBar", QZ_LATER_DOC(mystreData({{"album", {{"owned", 360}, {"total", 720}}}})),
     {">360/720<", box(254.8f, 117.3f, 46.8f, 11.3f), box(0, 0, 93.6f, 11.3f)},
     {},
     {}},
    {"OneOfThreeRoundsToAThird", QZ_LATER_DOC(mystreData({{"album", {{"owned", 1}, {"total", 3}}}})),
     {">1/3<", box(254.8f, 117.3f, 93.6f * 0.33f, 11.3f)},
     {},
     {}},
    {"MoreThanTotalOverrunsTheWindowNotTheFill", QZ_LATER_DOC(mystreData({{"album", {{"owned", 900}, {"total", 720}}}})),
     {">900/720<", box(254.8f, 117.3f, 117.0f, 11.3f), box(0, 0, 93.6f, 11.3f)},
     {},
     {}},
    {"ZeroTotalHasNoFill", QZ_LATER_DOC(mystreData({{"album", {{"owned", 9}, {"total", 0}}}})),
     {">9/0<"},
     {"hx-t3a-barfill.png"},
     {}},
    {"ThreeCategoriesInTwoColumns",
     QZ_LATER_DOC(mystreData({{"album", {{"owned", 6}, {"categories", categoriesUpTo(3)}}}})),
     {"Cat1", "Cat2", "Cat3", box(55.3f, 138.0f, 114.2f, 19.1f), box(191.4f + 166.7f, 133.8f, 22.4f, 12.3f),
      box(191.4f, 133.8f + 14.9f, 22.4f, 12.3f), box(191.4f, 140.7f + 29.8f - 2.6f, 326.6f, 44.8f)},
     {},
     {"1", "2", "3"}},
    {"FourCategoriesKeepTheBonusBoxOfThree",
     QZ_LATER_DOC(mystreData({{"album", {{"categories", categoriesUpTo(4)}}}})),
     {box(191.4f, 140.7f + 29.8f - 2.6f, 326.6f, 44.8f)},
     {},
     {"1", "2", "3", "4"}},
    {"FiveCategoriesMoveTheBonusBoxARowDown",
     QZ_LATER_DOC(mystreData({{"album", {{"categories", categoriesUpTo(5)}}}})),
     {box(191.4f, 140.7f + 3 * 14.9f - 2.6f, 326.6f, 44.8f)},
     {},
     {"1", "2", "3", "4", "5"}},
    {"NameWidthGrowsWithItsBytesUpToTheCap",
     QZ_LATER_DOC(mystreData({{"album",
                  {{"categories", json::array({category(1, "Fogos", 1, 2), category(2, "Vinte caracteres ab", 1, 2)})}}}})),
     {box(191.4f, 133.8f, 27.0f, 12.3f), box(191.4f + 27.0f, 134.3f, 93.6f, 11.3f),
      box(191.4f + 166.7f, 133.8f, 66.0f, 12.3f), box(191.4f + 166.7f + 66.0f, 134.3f, 93.6f, 11.3f)},
     {},
     {"1", "2"}},
    {"BonusMarkupIsShownAsPlainText",
     QZ_LATER_DOC(mystreData({{"bonusText", "<font color='#ff0'>Vida +10</font><br/>Ataque  +5"}})),
     {"Bonus de propriedade", ">Vida +10 | Ataque +5<"},
     {"Nenhum ainda.", "font color"},
     {}},
};

void PrintTo(const AlbumCase& c, std::ostream* os) { *os << c.name; }

class AlbumCases : public SecretTab, public ::testing::WithParamInterface<AlbumCase> {};

TEST_P(AlbumCases, ShowsTheCollectionFromTheServiceData) {
    const AlbumCase& c = GetParam();
    openSecret(c.data);
    // Asserted first: on a page that was not drawn the `hidden` checks would pass without proving
    // anything.
    ASSERT_TRUE(shows("Ilustracao")) << dyn();
    for (const std::string& s : c.shown) EXPECT_TRUE(shows(s)) << "missing " << s << "\n" << dyn();
    for (const std::string& s : c.hidden) EXPECT_FALSE(shows(s)) << "unexpected " << s << "\n" << dyn();
    EXPECT_TRUE(area("mcat", "0"));
    for (const std::string& id : c.mcatIds) EXPECT_TRUE(area("mcat", id)) << "no category area " << id;
    // The added 1 is the fixed entry "0".
    EXPECT_EQ(count("data-act=\"mcat\""), 1 + static_cast<int>(c.mcatIds.size()));
}

INSTANTIATE_TEST_SUITE_P(Albums, AlbumCases, ::testing::ValuesIn(kAlbums),
                         [](const ::testing::TestParamInfo<AlbumCase>& i) { return std::string(i.param.name); });

// A kind sent as a fraction or as text is the whole number the click carries.
TEST_F(SecretTab, CategoryKindsAreWholeNumbersFromNumbersAndText) {
    // 2.9 is cut to 2, not rounded to 3, and the text "7" is read as a number.
    openSecret(mystreData({{"album", {{"categories", json::array({{{"kind", 2.9}, {"name", "Fracao"}},
                                                                  {{"kind", "7"}, {"name", "Texto"}}})}}}}));
    EXPECT_TRUE(area("mcat", "2")) << dyn();
    EXPECT_TRUE(area("mcat", "7")) << dyn();
}

// ---- clicks on the drawn strip and list ----

// The page shown carries the disabled mark while nothing of it is marked:
// its click would change nothing.
TEST_F(SecretTab, ThePageShownIsMarkedInert) {
    Horcrux& p = openSecret(mystreData({{"album", {{"categories", categoriesUpTo(3)}}}}));
    const auto inert = [&](const char* id) {
        Rml::Element* e = p.document->QuerySelector(std::string("[data-act=\"mtab\"][data-id=\"") + id + "\"]");
        // Reported but not asserted, since ASSERT cannot be used in a lambda that returns a value;
        // the null check in the return keeps the test running.
        EXPECT_NE(e, nullptr) << id;
        return e && e->HasAttribute("disabled");
    };
    ASSERT_EQ(p.mysteryPage, 0);
    EXPECT_TRUE(inert("0"));
    EXPECT_FALSE(inert("1"));
    // The disabled mark moves with the page, so button "0" can be clicked again.
    act("mtab", "1");
    EXPECT_TRUE(inert("1"));
    EXPECT_FALSE(inert("0"));
}

TEST_F(SecretTab, ChosenCategoryIsTheOnlyOneHighlighted) {
    openSecret(mystreData({{"album", {{"categories", categoriesUpTo(3)}}}}));
    // With nothing chosen the fixed entry "0" is the active one, which leaves the three categories
    // normal.
    EXPECT_EQ(count("hx-t3a-mcat-active.png"), 1);
    EXPECT_EQ(count("hx-t3a-mcat-normal.png"), 3);
    act("mcat", "2");
    EXPECT_EQ(panel()->mysteryCategory, 2);
    EXPECT_EQ(count("hx-t3a-mcat-active.png"), 1);
    // The highlighted button is the second category's (at 116.3 + 2 steps).
    const std::string m = dyn();
    // The style follows the image name, so the box is looked for in the next 200 characters only.
    // The fixed entry takes step 0, which puts kind 2 at 116.3 + 43.4 = 159.7.
    const std::size_t at = m.find("hx-t3a-mcat-active.png");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(m.substr(at, 200).find(box(55.3f, 116.3f + 2 * 21.7f, 114.2f, 19.1f)), std::string::npos) << m;
    // The page itself stays the album.
    EXPECT_TRUE(shows("Progresso total"));
}

// `page` is the number the panel keeps and `activeButton` the strip button lit for it; they differ
// for a page outside the strip.
struct PageCase {
    const char* id;
    int page;
    int activeButton;  // -1: none highlighted
    bool album;
};

// Page 7 has no button of its own: the panel keeps the number 7, all four buttons are drawn normal
// and the album is not shown.
const std::vector<PageCase> kPageCases = {
    {"0", 0, 0, true}, {"1", 1, 1, false}, {"2", 2, 2, false}, {"3", 3, 3, false}, {"7", 7, -1, false}};

void PrintTo(const PageCase& c, std::ostream* os) { *os << "page " << c.id; }

class PageCases : public SecretTab, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageCases, StripPicksThePageAndHighlightsItsButton) {
    const PageCase& c = GetParam();
    openSecret(mystreData({{"album", {{"owned", 1}}}}));
    // Sets a mark while the album is still shown, so that each page click has one to forget, even
    // the click on page 0, which is already open.
    act("mslot", "4");
    ASSERT_EQ(panel()->mysteryMarked.size(), 1u);
    act("mtab", c.id);
    EXPECT_EQ(panel()->mysteryPage, c.page);
    EXPECT_TRUE(panel()->mysteryMarked.empty());
    // Checks both images of each button, so a button must be in exactly one of its two states.
    for (int i = 0; i < 4; ++i) {
        const std::string active = "hx-t3a-msub" + std::to_string(i) + "-active.png";
        const std::string normal = "hx-t3a-msub" + std::to_string(i) + "-normal.png";
        EXPECT_EQ(shows(active), i == c.activeButton) << "page button " << i;
        EXPECT_EQ(shows(normal), i != c.activeButton) << "page button " << i;
        EXPECT_TRUE(area("mtab", std::to_string(i)));
    }
    EXPECT_EQ(shows("Progresso total"), c.album) << dyn();
}

INSTANTIATE_TEST_SUITE_P(Pages, PageCases, ::testing::ValuesIn(kPageCases),
                         [](const ::testing::TestParamInfo<PageCase>& i) { return "Page" + std::string(i.param.id); });

// ---- the shared pieces ----

TEST(SecretTabPieces, CategoryButtonDimsAndDropsTheAreaWithoutAnAct) {
    // An empty act name means a button without a click area; the last argument asks for the dimmed
    // look, with lower opacity and another label colour.
    const std::string dim = Horcrux::buildCategoryButton(10, 20, 60, 19.1f, false, "Esgotado", "", "3", true);
    EXPECT_NE(dim.find("opacity: 0.6;"), std::string::npos);
    EXPECT_NE(dim.find("#ff8a7a"), std::string::npos);
    EXPECT_EQ(dim.find("data-act"), std::string::npos);
    const std::string active = Horcrux::buildCategoryButton(10, 20, 60, 19.1f, true, "Escolhido", "mcls", "3", false);
    EXPECT_EQ(active.find("opacity"), std::string::npos);
    EXPECT_NE(active.find("#fff6d8"), std::string::npos);
    EXPECT_NE(active.find("data-act=\"mcls\" data-id=\"3\""), std::string::npos) << active;
    // A label wider than the button is cut to fit inside it.
    const std::string longer = Horcrux::buildCategoryButton(0, 0, 40, 19.1f, false, "Um nome longo demais", "a", "1", false);
    // At width 40 the label does not fit, so its end gives way to three dots.
    EXPECT_EQ(longer.find("Um nome longo demais"), std::string::npos);
    EXPECT_NE(longer.find("..."), std::string::npos) << longer;
}

// An absurd count from the service gives a bounded fill window, not an
// endless or broken box.
TEST(SecretTabPieces, HugeCountsKeepTheFillWindowBounded) {
    // 1e300 / 1e-300 is beyond the range of a double and becomes infinity, so the ratio has to be
    // bounded before it turns into a width. The expected 936.0 is ten times the full bar of 93.6.
    const std::string bar = Horcrux::buildProgressBar(0, 0, 1e300, 1e-300);
    EXPECT_EQ(bar.find("inf"), std::string::npos) << bar;
    EXPECT_EQ(bar.find("nan"), std::string::npos) << bar;
    EXPECT_NE(bar.find(box(0, 0, 936.0f, 11.3f)), std::string::npos) << bar;
    // A count below zero draws no fill at all, like an empty album.
    EXPECT_EQ(Horcrux::buildProgressBar(0, 0, -5, 10).find("hx-t3a-barfill.png"), std::string::npos);
}

}  // namespace
}  // namespace horcrux_secret
}  // namespace qz::test
