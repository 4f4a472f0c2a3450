// The pet window's view: shown with the map, fitted to the screen, and its
// markup (header, bars, badge, buttons, the paged and coloured pet list)
// rebuilt from the pet list the service pushes. The view runs as the frame
// runs it; the network queue is left alone so that only these lists count.
#include "tests/pets/PetWindowFixture.h"

#include <cstdio>
#include <cstdlib>
#include <regex>

#include "app/ui/UiImages.h"
#include "panels/pets/PetDetailViews.h"
#include "panels/pets/PetMarkup.h"
#include "panels/pets/PetViews.h"
#include "rml/Rml.h"
#include "support/ShellMouse.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The helpers share the fixture's game, interface and renderer. A test changes state through
// pushPets, petAction or handleEvent, calls show(), and then reads the markup with has() and
// count() or the picture with pixelAt(). Reading before show() would see the page as the previous
// frame left it.
class PetViewTest : public PetWindowTest {
protected:
    // One frame of the view and the interface, drawn.
    void show() {
        // The view is synced first, so that the interface update and the drawing that follow work
        // on the markup of this same frame.
        syncPet(*game);
        ui.update();
        game->drawFrame();
    }
    // The list goes in before the window opens, so the first frame already has pets to select.
    // Tests also call this with the window open, to swap the list.
    void openWith(const json& list) {
        pushPets(list);
        game->openPet();
        show();
    }
    std::string dyn() {
        // Without a document or a "dyn" element a marker text comes back instead of a crash; has()
        // and count() then find nothing in it, and the marker shows up in tests that print the
        // text.
        Rml::Element* e = pets().petDoc ? pets().petDoc->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string("<no dyn>");
    }
    int count(const std::string& needle) {
        const std::string text = dyn();
        int n = 0;
        // The search resumes one character after the last hit, so overlapping hits count too: "aa"
        // is found twice in "aaa".
        for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
        return n;
    }
    bool has(const std::string& needle) { return dyn().find(needle) != std::string::npos; }

    std::array<int, 4> pixelAt(int x, int y) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        // A point outside the picture gives -1 in each channel, a value no byte can have, and
        // keeps the index below inside the buffer.
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1, -1};
        // Rows lie one after another with four bytes a pixel: in a picture 800 wide, point (10, 2)
        // starts at (2 * 800 + 10) * 4 = 6440. The casts come before the multiplication so that it
        // is done in size_t and not in int.
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
    // Window pixels of a point of the window's design space.
    SDL_Point windowPoint(float x, float y) {
        // The same floor of 0.5 that petWindowScale puts on the ratio; without it the points would
        // drift from the drawn window on a very low ratio.
        const float d = std::max(ui.dpRatio(), 0.5f);
        // The scale is the one the view stored, so a frame must have been shown before a point is
        // converted.
        const float s = pets().petScale;
        const float cx = 800.0f / 2.0f, cy = 600.0f / 2.0f;
        // The design space is 526 by 410 with its centre (263, 205) on the centre of an 800 by 600
        // screen. With ratio 1 and scale 1.1, design point (100, 239) becomes 400 - 163 * 1.1 =
        // 220.7 and 300 + 34 * 1.1 = 337.4, cut to (220, 337).
        return {static_cast<int>(cx + (x - 263.0f) * s * d), static_cast<int>(cy + (y - 205.0f) * s * d)};
    }
    // With QZ_TEST_SHOTS set the screen is kept as a picture.
    void keepShot(const std::string& name) {
        const char* dir = std::getenv("QZ_TEST_SHOTS");
        // An unset and an empty variable both mean no picture, and then no extra frame is drawn
        // either.
        if (!dir || !*dir) return;
        // The request is made before the frame, which show() then draws.
        renderer.requestScreenshot(std::string(dir) + "/" + name + ".png");
        show();
    }

    static json petsNamed(int n) {
        json list = json::array();
        // Ids start at 501 and levels rise with them, so pet 9 is id 509, "P9", level 9. No pet is
        // a favourite, which leaves the order as given; n = 0 yields an empty array, not null.
        for (int i = 1; i <= n; ++i) list.push_back({{"id", 500 + i}, {"name", "P" + std::to_string(i)}, {"level", i}});
        return list;
    }
};

// The screen is first turned into dp by dividing by the ratio, 24 dp are kept free, and the
// smaller of the two fits against 526 by 410 is held to 0.5 to 1.1. For ratio 2 at 1280 x 720: 640
// x 360 dp, (360 - 24) / 410 = 0.8195, less than 616 / 526. A screen of 0 x 0 gives a negative fit
// and ends at 0.5.
TEST(PetWindowScale, FitsTheScreenBetweenHalfAndElevenTenths) {
    const struct {
        float ratio;
        int width, height;
        float scale;
    } cases[] = {
        {1.0f, 1280, 720, 1.1f},   // capped
        {1.0f, 640, 400, 0.917f},  // by the height: (400 - 24) / 410
        {1.0f, 400, 300, 0.673f},  // by the width: (400 - 24) / 526 = 0.715 is larger
        {0.25f, 200, 150, 0.673f}, // a ratio below 0.5 counts as 0.5
        {2.0f, 1280, 720, 0.820f}, // 640 x 360 dp
        {1.0f, 100, 100, 0.5f},    // never below half
        {1.0f, 0, 0, 0.5f},
    };
    // The table has three decimals, so the tolerance must cover their rounding: 0.8195 against
    // 0.820 is already off by 0.0005.
    for (const auto& c : cases)
        EXPECT_NEAR(petWindowScale(c.ratio, c.width, c.height), c.scale, 0.0006f)
            << c.ratio << " " << c.width << "x" << c.height;
}

// The colours form steps: 0 near white, 1 green, 2 blue, 3 violet, 4 and above orange. Growth is
// consulted when no quality key is there, and maps to the same steps: 1.1 is step 0, 1.25 step 1,
// 1.45 step 2, 2 step 3. A negative quality gets the blue of step 2, not the near white of step 0.
TEST(PetQualityColor, QualityKeysThenGrowth) {
    const struct {
        const char* pet;
        const char* colour;
    } cases[] = {
        {R"({"quality": 4})", "#ffad3d"},
        {R"({"quality": 3})", "#d476ff"},
        {R"({"quality": 1, "color": 3})", "#6eff8a"},  // the first key wins
        {R"({"nameColor": "2"})", "#5ec7ff"},         // numeric text
        {R"({"q": 0.5})", "#6eff8a"},                 // halves away from zero
        {R"({"quality": -3})", "#5ec7ff"},
        {R"({"quality": 9})", "#ffad3d"},
        {R"({"property": {"qualityCode": 3}})", "#d476ff"},
        {R"({})", "#f6fbff"},                  // no growth: 0
        {R"({"growRate": 1.1})", "#f6fbff"},
        {R"({"growRate": 1.25})", "#6eff8a"},
        {R"({"growRate": 1.45})", "#5ec7ff"},
        {R"({"growRate": 2})", "#d476ff"},
        {R"({"growRate": 2.5})", "#ffad3d"},   // above 2 gives 5
        {R"({"quality": "alto", "growRate": 1.2})", "#f6fbff"},  // text is read by its leading number: 0
        {R"({"quality": 1e300})", "#ffad3d"},
    };
    for (const auto& c : cases) EXPECT_EQ(petQualityColor(json::parse(c.pet)), c.colour) << c.pet;
}

// Whether a number is whole is decided before rounding, with a small tolerance: 7.0000001 loses
// its decimal, but 0.04 is not whole and prints as "0.0". Halves go away from zero, where a plain
// "%.0f" would turn 2.5 into 2. The huge value is held to 9.2e18, which still fits a signed 64-bit
// integer, and NaN prints as 0.
TEST(PetNumText, DecimalsOnlyWhenNotWhole) {
    const struct {
        double value;
        int precision;
        const char* text;
    } cases[] = {{5.0, 1, "5"},         {5.26, 1, "5.3"},    {212.1, 1, "212.1"}, {2.5, 0, "3"},
                 {-2.5, 0, "-3"},       {7.0000001, 1, "7"}, {1e30, 0, "9200000000000000000"},
                 {std::nan(""), 1, "0"}, {0.04, 1, "0.0"}};
    for (const auto& c : cases) EXPECT_EQ(numText(c.value, c.precision), c.text) << c.value;
    // Lengths keep their sign and fraction; they are not rounded the way the shown numbers are.
    EXPECT_EQ(dpText(-42.25), "-42.25dp");
}

// Visibility has two causes, the window's own flag and the map screen. The test changes one at a
// time and draws a frame after each change, since the document follows on the next frame.
TEST_F(PetViewTest, ShowsInTheMapOnlyAndFollowsItsFlag) {
    openWith(threePets());
    ASSERT_NE(pets().petDoc, nullptr) << "pet.rml did not load";
    EXPECT_TRUE(ui.isDocumentVisible(pets().petDoc));
    game->petAction("close", "");
    show();
    EXPECT_FALSE(ui.isDocumentVisible(pets().petDoc));
    game->openPet();
    show();
    ASSERT_TRUE(ui.isDocumentVisible(pets().petDoc));
    game->setScreenState(kScreenLogin);  // leaving the map closes the window
    show();
    EXPECT_FALSE(ui.isDocumentVisible(pets().petDoc));
    // The flag itself must drop, not just the document: if the document alone were hidden, the
    // return to the map below would bring the window back.
    EXPECT_FALSE(pets().petShown);
    game->setScreenState(kScreenMap);
    show();
    EXPECT_FALSE(ui.isDocumentVisible(pets().petDoc)) << "it stays closed until opened again";
}

TEST_F(PetViewTest, ScaleIsWrittenOnTheWindowWithItsZoom) {
    openWith(threePets());
    const float expected = petWindowScale(ui.dpRatio(), 800, 600);
    EXPECT_NEAR(pets().petScale, expected, 1e-6f);
    Rml::Element* win = pets().petDoc->GetElementById("win");
    ASSERT_NE(win, nullptr);
    char text[32];
    // The attribute is compared as text, so the expected value is formatted the same way, with
    // three decimals: a scale of 1.1 reads "1.100".
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(expected));
    const std::string* zoom = win->GetAttributePtr("data-zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(*zoom, text);
}

// The bars are 33 dp wide when full. MP is 10 of 40, so 33 * 0.25 = 8.25 is written as 8dp; HP has
// no maximum here, takes the current 50 as its maximum and fills the bar.
TEST_F(PetViewTest, HeaderOfTheSelectedPet) {
    openWith(json::parse(R"([
        {"id": 11, "name": "Rex", "level": 37, "exp": 1200, "nextExp": 5000, "longevity": 8000,
         "close": 77, "currentHp": 50, "currentMp": 10, "finalMp": 40, "bindState": 0}
    ])"));
    // Nothing was picked: a list without a valid selection gets one while the frame is made.
    EXPECT_EQ(pets().selectedPetId, 11);
    EXPECT_TRUE(has(">1200/5000</div>"));
    EXPECT_TRUE(has(">8000/10000</div>")) << "the longevity maximum defaults to 10000";
    EXPECT_TRUE(has(">77</div>"));
    // The two escapes are the UTF-8 bytes of the accented i. A hex escape runs on as long as hex
    // digits follow, and it ends here because "v" is not one.
    EXPECT_TRUE(has("<div id=\"plv\">N\xC3\xADvel: 37</div>"));
    EXPECT_TRUE(has("width:33dp; background-color:#e0463c")) << "HP without a maximum is full";
    EXPECT_TRUE(has("width:8dp; background-color:#3c8fe0")) << "10 of 40 MP";
    EXPECT_TRUE(has(">D</div>"));
    EXPECT_TRUE(has(">Batalha</div>"));
    EXPECT_EQ(count(">Batalha</div>"), 2) << "the caption is drawn twice";
    EXPECT_TRUE(has(">Favoritar</div>"));
    EXPECT_TRUE(has(">Seguir</div>"));
    EXPECT_TRUE(has("data-act=\"fav\" data-id=\"11\""));
}

TEST_F(PetViewTest, BindBadgeFavouriteBattleAndMapShow) {
    // The badge is D when the bind value reads 0 and F otherwise, also when no key is given;
    // "binded" is asked before "bindState". The battle state is cut to a whole number, not
    // rounded: 1.9 counts as 1 and rests, 0.99 counts as 0 and does not.
    const struct {
        const char* pet;
        const char* badge;
        const char* favourite;
        const char* battle;
    } cases[] = {
        {R"({"id": 1, "bindState": 0})", ">D<", ">Favoritar<", ">Batalha<"},
        {R"({"id": 1, "bindState": 1})", ">F<", ">Favoritar<", ">Batalha<"},
        {R"({"id": 1})", ">F<", ">Favoritar<", ">Batalha<"},
        {R"({"id": 1, "binded": 0, "bindState": 1})", ">D<", ">Favoritar<", ">Batalha<"},
        {R"({"id": 1, "bound": "x"})", ">D<", ">Favoritar<", ">Batalha<"},  // text reads by its leading number: 0
        {R"({"id": 1, "favorite": 1, "state": 1})", ">F<", ">Favorito<", ">Descansar<"},
        {R"({"id": 1, "isFavorite": "1", "showPet": 1.9})", ">F<", ">Favorito<", ">Descansar<"},
        {R"({"id": 1, "state": 0.99})", ">F<", ">Favoritar<", ">Batalha<"},
    };
    std::int64_t id = 1;
    for (const auto& c : cases) {
        json pet = json::parse(c.pet);
        pet["id"] = id++;  // a new pet each time: a known id merges with the pet before
        openWith(json::array({pet}));
        // The needle's first part already ends in ">", so the badge text is taken from its second
        // character: ">D<" becomes "D<". The style in front ties the letter to the badge and not
        // to some other text.
        EXPECT_TRUE(has(std::string("color:#fff1a0; text-align:center;\">") + (c.badge + 1))) << c.pet;
        EXPECT_TRUE(has(c.favourite)) << c.pet;
        EXPECT_TRUE(has(c.battle)) << c.pet;
        const bool fav = std::string(c.favourite) == ">Favorito<";
        EXPECT_TRUE(has(fav ? "ninepatch(p-btn-on, p-btn-on-in)" : "ninepatch(p-btn, p-btn-in)")) << c.pet;
        const bool rests = std::string(c.battle) == ">Descansar<";
        // The count also proves the other case: a pet that does not rest must show the word
        // nowhere in the markup.
        EXPECT_EQ(count(">Descansar<"), rests ? 3 : 0) << c.pet << ": the follow caption twice and the state label";
    }
}

// The follow label compares the selected pet with the one the character has out on the map. The
// create message names 7002 while 7001 is selected, so the label changes on the pick, with no new
// message, and changes back when the cancel message for the same cid arrives.
TEST_F(PetViewTest, MapShowReadsTheCharactersShownPet) {
    pushPets(json::parse(R"([{"id": 7001, "name": "Lobo"}, {"id": 7002, "name": "Gato"}])"));
    game->handleEvent({"onCreatePet", json::array({{{"cid", 101},
                                                    {"petData", {{"id", 7002}, {"resCode", "2060100100015"}}}}})});
    game->openPet();
    show();
    EXPECT_TRUE(has(">Seguir</div>")) << "7001 is not the shown pet";
    game->petAction("pick", "7002");
    show();
    EXPECT_TRUE(has(">Parar</div>"));
    game->handleEvent({"onCancelPet", json::array({{{"cid", 101}}})});
    show();
    EXPECT_TRUE(has(">Seguir</div>"));
}

// A page holds eight rows and petListPage counts from 0. Rows start at 212.1 dp and are 17.9 dp
// apart, so the eighth is at 212.1 + 7 * 17.9 = 337.4.
TEST_F(PetViewTest, PagingAndItsClamp) {
    openWith(petsNamed(9));
    EXPECT_EQ(count("data-act=\"pick\""), 8);
    EXPECT_TRUE(has(">1/2</div>"));
    game->petAction("page", "next");
    show();
    EXPECT_EQ(count("data-act=\"pick\""), 1);
    EXPECT_TRUE(has("data-act=\"pick\" data-id=\"509\" style=\"top:212.1dp;\""));
    EXPECT_TRUE(has(">2/2</div>"));

    // Page 6 of 41 pets, then a list of nine: the view holds the page to the last one.
    openWith(petsNamed(41));
    // The page is still 1 from the list of nine, so four steps lead to 5, the last page of 41 pets
    // (five full pages and one pet).
    for (int i = 0; i < 4; ++i) game->petAction("page", "next");
    show();
    ASSERT_EQ(pets().petListPage, 5);
    EXPECT_TRUE(has(">6/6</div>"));
    pushPets(petsNamed(9));
    show();
    EXPECT_EQ(pets().petListPage, 1);
    EXPECT_TRUE(has(">2/2</div>"));
    EXPECT_EQ(count("data-act=\"pick\""), 1);

    // The number behind the slash is 14 by default and grows with the list: 8 pets read 8/14, but
    // 20 read 20/20.
    const struct {
        int pets;
        const char* label;
        const char* last;  // the top of the page's last row
    } cases[] = {{8, ">8/14</div>", "top:337.4dp;"}, {20, ">20/20</div>", "top:337.4dp;"}, {1, ">1/14</div>", "top:212.1dp;"}};
    for (const auto& c : cases) {
        openWith(petsNamed(c.pets));
        // The pager wraps, so one step back and one forward return to the start: with 20 pets the
        // page goes 0, 2, 0. openWith has drawn a frame before this, which has already held a page
        // left over from a longer list to the valid range.
        game->petAction("page", "prev");
        game->petAction("page", "next");  // back on the first page
        show();
        EXPECT_TRUE(has(c.label)) << c.pets;
        EXPECT_TRUE(has(c.last)) << c.pets;
    }
}

// Two different keys can carry the limit, and its fraction is cut off: 30.7 becomes 30. The second
// message replaces that limit with 2, which is then raised to the three pets in the list.
TEST_F(PetViewTest, PetLimitFromThePayload) {
    game->handleEvent({"onInitViewPetMngP", json::array({{{"list", petsNamed(3)}, {"openNum", 30.7}}})});
    game->openPet();
    show();
    EXPECT_TRUE(has(">3/30</div>"));
    game->handleEvent({"onInitViewPetMngP", json::array({{{"list", petsNamed(3)}, {"petMaxNum", 2}}})});
    show();
    EXPECT_TRUE(has(">3/3</div>")) << "never fewer than the pets there are";
}

// A frame settles the selection in order: keep the current pet if it is in the list, else take the
// service's showPetId if that is in the list, else the first pet.
TEST_F(PetViewTest, SelectionRepair) {
    const json list = petsNamed(4);
    game->handleEvent({"onInitViewPetMngP", json::array({{{"list", list}, {"showPetId", 503}}})});
    game->openPet();
    show();
    EXPECT_EQ(pets().selectedPetId, 503) << "the service's pet to select";
    game->handleEvent({"onInitViewPetMngP", json::array({{{"list", list}, {"showPetId", 999}}})});
    show();
    EXPECT_EQ(pets().selectedPetId, 503) << "a selection that still exists stays";

    // By now the service's pet is 999, which is not in the list either, so both candidates fail
    // and 501 is left.
    game->petAction("pick", "888");  // a pet that is not there
    show();
    EXPECT_EQ(pets().selectedPetId, 501) << "no such pet to select: the first";
}

// The three pets cover the cases of a row: selected, favourite and plain. Names and picture
// addresses come from the service and go into markup, so the test gives one of each a character
// that would break out of it.
TEST_F(PetViewTest, RowsColourStarAndLink) {
    openWith(json::parse(R"([
        {"id": 1, "name": "<b>Tigre</b>", "level": 3, "quality": 3, "iconCode": "img/pet.png"},
        {"id": 2, "name": "Fênix", "level": 40, "favorite": 1, "iconUrl": "/icon/9\"x.png"},
        {"id": 3, "name": "Rato", "level": 2}
    ])"));
    // Favourite first: 2, then 1 (selected as the first), then 3.
    ASSERT_EQ(pets().selectedPetId, 2);
    // Picking a pet that is no favourite separates the two reasons for a star: row 1 has a bright
    // one as favourite, row 2 a dim one as the selected pet.
    game->petAction("pick", "1");
    show();
    EXPECT_EQ(count("web/pet-row-on.png"), 1);
    EXPECT_EQ(count("web/pet-row-off.png"), 2);
    EXPECT_TRUE(has("&lt;b&gt;Tigre&lt;/b&gt;")) << "names are escaped";
    EXPECT_FALSE(has("<b>Tigre"));
    EXPECT_TRUE(has("src=\"/icon/9&quot;x.png\""));
    EXPECT_TRUE(has("src=\"img/pet.png\""));
    EXPECT_TRUE(has("color:#d476ff;\">&lt;b&gt;"));
    EXPECT_EQ(count("image-color:#ffd24a;\"/>"), 1) << "the favourite's star";
    // The second row starts at 212.1 + 17.9 = 230.0, and its star sits one dp higher, at 229.0.
    EXPECT_EQ(count("top:229.0dp; width:12.0dp; height:12.0dp; image-color:#ffffff66"), 1)
        << "the selected row (second) has a dim star";
    EXPECT_EQ(count("data-act=\"fav\" data-id=\"3\""), 0) << "a plain row has no star";
    EXPECT_EQ(count(" data-link=\""), 3) << "every row shows the pet's card on hover";
}

TEST_F(PetViewTest, WithoutPetsOnlyTheFrameButtons) {
    openWith(json::array());
    EXPECT_FALSE(has("id=\"plv\""));
    EXPECT_FALSE(has("data-act=\"fav\""));
    EXPECT_FALSE(has("data-act=\"mapshow\""));
    EXPECT_TRUE(has(">0/14</div>"));
    // An empty list still has one page, so the label never reads 1/0.
    EXPECT_TRUE(has(">1/1</div>"));
    for (const char* act : {"refresh", "rename", "follow", "release", "state", "guard", "page", "mode"})
        EXPECT_TRUE(has(std::string("data-act=\"") + act + "\"")) << act;
    EXPECT_TRUE(has(">Batalha</div>"));
    EXPECT_TRUE(has(">BT</div>"));
}

TEST_F(PetViewTest, BackgroundFollowsTheMode) {
    openWith(threePets());
    Rml::Element* bg = pets().petDoc->GetElementById("bg");
    ASSERT_NE(bg, nullptr);
    // The property is read anew on each call, because each mode change sets another picture. The
    // names cannot be confused: "web/pet.png" is no part of "web/pet-attrs.png", nor that of
    // "web/pet-attrs-end.png".
    auto decorator = [&] { return bg->GetProperty("decorator"); };
    EXPECT_NE(decorator().find("web/pet.png"), std::string::npos) << decorator();
    game->petAction("mode", "attrs");
    show();
    EXPECT_NE(decorator().find("web/pet-attrs.png"), std::string::npos) << decorator();
    game->petAction("attr-scroll", "end");
    show();
    EXPECT_NE(decorator().find("web/pet-attrs-end.png"), std::string::npos) << decorator();
    game->petAction("mode", "info");
    show();
    EXPECT_NE(decorator().find("web/pet.png"), std::string::npos) << decorator();
}

TEST_F(PetViewTest, DelayedRefreshAsksWhenDue) {
    openWith(threePets());
    // Opening the window may have asked for the list already, so the requests are counted from
    // here and not from zero.
    const std::size_t before = sent("initViewPetMngP").size();
    game->petAction("pick", "7001");
    game->petAction("follow", "");  // asks for the list again half a second later
    // A time above 0 means that a refresh is pending; it goes back to 0 once the request is made,
    // which is what the loop below waits for.
    ASSERT_GT(pets().petRefreshAt, 0.0);
    show();
    EXPECT_EQ(sent("initViewPetMngP").size(), before) << "not yet due";
    // Frames of game time; the service's answers may come in meanwhile.
    for (int i = 0; i < 40 && pets().petRefreshAt > 0.0; ++i) {
        game->update(0.05);
        ui.update();
    }
    EXPECT_EQ(pets().petRefreshAt, 0.0);
    // More requests than one are allowed, as other steps of the game may ask as well.
    EXPECT_GT(sent("initViewPetMngP").size(), before);
}

TEST_F(PetViewTest, HostileListsDrawWithoutLoss) {
    // Four entries that are no objects and two pets with values at the edge: an id of 2^53 + 1,
    // which a double cannot hold exactly, numbers near the largest double, text where a number
    // belongs and a number where text belongs. All six fit on one page.
    openWith(json::parse(R"([
        7, "texto", null, [1, 2],
        {"id": "9007199254740993", "name": 12, "level": 1e308, "exp": "nan", "currentHp": -5, "maxHp": 1e308,
         "close": "abc", "quality": "1e400", "petName": {"x": 1}},
        {"id": -4, "name": "Neg", "level": -3, "favorite": true, "longevityMax": -1e308}
    ])"));
    EXPECT_TRUE(has("data-act=\"pick\""));
    EXPECT_TRUE(has(">6/14</div>")) << "every entry is counted and kept";
    EXPECT_EQ(pets().pets.size(), 6u);
    show();  // drawing the page again changes nothing
    EXPECT_TRUE(has("width:0dp; background-color:#e0463c")) << "negative HP is an empty bar";
}

TEST_F(PetViewTest, WindowIsDrawn) {
    openWith(threePets());
    game->petAction("pick", "7001");
    show();
    show();
    keepShot("pet-window-800x600");
    // The selected row's art (light blue) and a plain row's (dark) are where
    // the list puts them; the frame's gold edge surrounds the window.
    const SDL_Point on = windowPoint(100.0f, 212.1f + 17.9f * 1 + 9.0f);
    const SDL_Point off = windowPoint(100.0f, 212.1f + 17.9f * 2 + 9.0f);
    const auto a = pixelAt(on.x, on.y), b = pixelAt(off.x, off.y);
    // Blue is the channel that tells the two row pictures apart. Besides its own floor the
    // selected row must lead by 40, so that a picture bright all over does not pass.
    EXPECT_GT(a[2], 120) << "selected row " << a[0] << "," << a[1] << "," << a[2];
    EXPECT_GT(a[2], b[2] + 40) << "plain row " << b[0] << "," << b[1] << "," << b[2];
    const SDL_Point empty = windowPoint(100.0f, 212.1f + 17.9f * 5 + 9.0f);  // no fourth..sixth pet
    const auto c = pixelAt(empty.x, empty.y);
    EXPECT_LT(c[2], 60) << "no row below the list " << c[0] << "," << c[1] << "," << c[2];
}

TEST_F(PetViewTest, RadarIsDrawnInTheWindow) {
    start(R"({"quality": 1})");
    // The chart is 70.3 dp wide at (175.2, 147.1); its vertex 0 lies 10 % of
    // the way down, the centre at the middle. The point near the top lies
    // outside both pentagons while the finals equal the small bases, and on
    // B's violet fill once growth brings the finals to the full radius.
    // The chart file decodes on the interface's threads: frames are drawn
    // once its picture is in.
    auto drawn = [&] {
        show();
        ui.images()->waitIdle();
        show();
        show();
    };
    auto pet = [](int growth) {
        // Growth is the one value that differs between the two pets; the id stays the same, so the
        // second push updates the selected pet. The finals grow from 3000 * 1 to 3000 * 4 = 12000.
        return json::parse(R"([{"id": 51, "aptStrength": 3000, "aptAgi": 3000, "aptCon": 3000, "aptSab": 3000,
                               "aptEsp": 3000, "growRate": )" + std::to_string(growth) + "}]");
    };
    openWith(pet(1));
    drawn();
    // With the centre at 50 % and the vertex at 10 %, the full radius is 40 % of the chart. A
    // point at 16 % is 34 % above the centre, so 85 % of the way out to vertex 0: a small pentagon
    // does not reach it, a full one covers it.
    const SDL_Point nearTop = windowPoint(175.2f + 35.15f, 147.1f + 70.3f * 0.16f);
    // Three dp in from the chart's corner: still on the chart, but outside even the largest
    // pentagon.
    const SDL_Point outside = windowPoint(175.2f + 3.0f, 147.1f + 3.0f);
    // The pixel is read before the fill is there and serves as the reference, so the test needs no
    // fixed colour for the chart's background.
    const auto bare = pixelAt(nearTop.x, nearTop.y);
    pushPets(pet(4));
    drawn();
    keepShot("pet-radar-800x600");
    const auto in = pixelAt(nearTop.x, nearTop.y), out = pixelAt(outside.x, outside.y);
    // B's fill (173, 71, 224) at 44 % over the chart's background adds red
    // and blue and leaves green about where it was, whatever that background is.
    const int red = in[0] - bare[0], green = in[1] - bare[1], blue = in[2] - bare[2];
    EXPECT_GT(red, 25) << "violet adds red " << bare[0] << "," << bare[1] << "," << bare[2] << " -> " << in[0] << ","
                       << in[1] << "," << in[2];
    EXPECT_GT(blue, 25) << "violet adds blue";
    EXPECT_LT(green, red - 25) << "violet adds little green";
    EXPECT_GT(in[2], in[1] + 25) << "violet: more blue than green";
    EXPECT_LT(out[0], in[0] - 25) << "no fill outside the pentagon " << out[0] << "," << out[1] << "," << out[2];
}


TEST(PetShortNumText, WholeOrTwoDecimals) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.5, "0.5"}, {3, "3"}, {0.0000000001, "0"}, {1.25, "1.25"}, {1.35, "1.35"}, {0.1, "0.1"},
                 {2.0000000001, "2"}, {-4, "-4"}, {1.999, "2"}, {0.004, "0"}, {std::nan(""), "0"}, {1688, "1688"}};
    for (const auto& c : cases) EXPECT_EQ(shortNumText(c.value), c.text) << c.value;
}

// Each half takes the first of its keys that is present, in the order given: finalHp 99 is used
// although hp is there as well. Both halves are rounded, 80.5 to 81, and a negative one is raised
// to 0.
TEST(PetPairText, MissingHalvesTakeTheOther) {
    const struct {
        const char* pet;
        const char* text;
    } cases[] = {{R"({"currentHp": 120})", "120/120"},
                 {R"({})", "0/0"},
                 {R"({"hpNow": -5, "maxHp": 100})", "0/100"},
                 {R"({"maxHp": 80.5})", "81/81"},
                 {R"({"currentHp": 10, "finalHp": 99, "hp": 1})", "10/99"}};
    for (const auto& c : cases)
        EXPECT_EQ(petPairText(json::parse(c.pet), {"currentHp", "hpNow", "current_hp"},
                              {"finalHp", "maxHp", "HP", "life", "hp"}),
                  c.text)
            << c.pet;
}

TEST_F(PetViewTest, AttributeViewRowsScrollAndPoints) {
    openWith(json::parse(R"([{"id": 31, "name": "Rex", "attStrength": 12.5, "Con": 7, "lastPoint": 3,
                               "currentHp": 120, "finalAttack": 44.5, "finalDizzy": 0.155, "finalPraMagDef": 2}])"));
    game->petAction("mode", "attrs");
    // Two of the three free points go to attribute 0, which gives the "+2" and the single point
    // left checked below.
    game->petAction("pa-plus", "0");
    game->petAction("pa-plus", "0");
    show();
    EXPECT_TRUE(has("top:96.0dp; width:22.9dp; height:14.7dp; line-height:14.7dp; font-size:10.0dp; color:#eaffff; text-align:center;\">13<"))
        << "strength rounded, first row";
    EXPECT_TRUE(has("color:#7fff7f; text-align:center;\">+2<"));
    EXPECT_TRUE(has("top:198.1dp; width:22.9dp; height:14.7dp; line-height:14.7dp; font-size:10.0dp; color:#eaffff; text-align:center;\">1<"))
        << "one point left";
    EXPECT_EQ(count("data-act=\"pa-plus\""), 5);
    EXPECT_TRUE(has("data-act=\"pa-plus\" data-id=\"0\" style=\"left:254dp; top:94dp; width:16.5dp; height:18.7dp;\""));
    EXPECT_TRUE(has("text-align:center;\">120/120<"));
    EXPECT_TRUE(has("text-align:center;\">45<")) << "attack rounded half away";
    // 0.155 has no exact double and the nearest one lies just below it, so two decimals give 0.15,
    // not 0.16.
    EXPECT_TRUE(has(">0.15<")) << "\"%.2f\" of 0.155";
    EXPECT_TRUE(has("top:307.9dp; width:31.0dp;")) << "the last second-level row";
    EXPECT_FALSE(has("top:380.0dp;")) << "stat row 8 does not fit unscrolled";
    EXPECT_TRUE(has("top:360.4dp;"));
    EXPECT_FALSE(has("pet-attrs-x10-on"));

    game->petAction("pa-x10", "");
    game->petAction("attr-scroll", "end");
    show();
    EXPECT_EQ(count("data-act=\"pa-plus\""), 3) << "rows 0 and 1 scroll out";
    // Row 0 was at 96.0 and would now be at 62.0, above the visible part.
    EXPECT_FALSE(has("top:62.0dp;"));
    EXPECT_TRUE(has("data-act=\"pa-plus\" data-id=\"2\" style=\"left:254dp; top:100.9dp;"));
    EXPECT_TRUE(has("top:164.1dp;")) << "the points left move up";
    // Stat row 8, which had no room at 380.0, is now at 346.0; the next one follows 19.6 dp lower
    // at 365.6.
    EXPECT_TRUE(has("top:346.0dp;"));
    EXPECT_TRUE(has("top:365.6dp;"));
    EXPECT_TRUE(has("web/pet-attrs-x10-on.png"));
}

// In the attribute view a step with nothing to change carries the disabled
// mark: minus on an attribute given no point, plus once every free point is
// handed out, and the confirmation while nothing is. Mouse clicks on the
// window move the marks as the points move.
TEST_F(PetViewTest, AttributeStepsWithNothingToChangeAreMarkedInert) {
    openWith(json::parse(R"([{"id": 31, "name": "Rex", "lastPoint": 2}])"));
    game->petAction("mode", "attrs");
    show();
    // A frame is drawn and the button looked up anew on each call: the markup is rebuilt as points
    // move, so an element found earlier may no longer exist.
    const auto button = [&](const char* act, const char* id) {
        show();
        return pets().petDoc->QuerySelector(std::string("[data-act=\"") + act + "\"][data-id=\"" + id + "\"]");
    };
    const auto inert = [&](const char* act, const char* id) {
        Rml::Element* e = button(act, id);
        EXPECT_NE(e, nullptr) << act << ":" << id;
        // A missing button has failed the check above already; the null test just keeps the lambda
        // from reading through it.
        return e && e->HasAttribute("disabled");
    };
    // ASSERT_TRUE needs a function that returns void, and a failure leaves this lambda alone: the
    // test goes on with its next line.
    const auto click = [&](const char* act, const char* id) {
        ASSERT_TRUE(shellClickElement(ui, *game, button(act, id))) << act << ":" << id;
    };
    EXPECT_TRUE(inert("pa-minus", "2")) << "no point given";
    EXPECT_TRUE(inert("pa-ok", "")) << "nothing handed out";
    EXPECT_FALSE(inert("pa-plus", "2"));
    // From here the two free points are traced: one to attribute 2, one to attribute 3, then the
    // second taken back. The index in attrAdd is the button's data-id.
    click("pa-plus", "2");
    EXPECT_EQ(pets().attrAdd[2], 1);
    EXPECT_FALSE(inert("pa-minus", "2"));
    EXPECT_TRUE(inert("pa-minus", "3"));
    EXPECT_FALSE(inert("pa-ok", ""));
    click("pa-plus", "3");
    EXPECT_EQ(pets().attrAdd[3], 1);
    // With no free point left, plus is inert for attributes with and without points alike, as the
    // free points are shared by all of them.
    EXPECT_TRUE(inert("pa-plus", "0")) << "both points handed out";
    EXPECT_TRUE(inert("pa-plus", "2"));
    click("pa-minus", "3");
    EXPECT_EQ(pets().attrAdd[3], 0);
    EXPECT_FALSE(inert("pa-plus", "0")) << "a point to hand out again";
    EXPECT_TRUE(inert("pa-minus", "3"));
    click("pa-ok", "");
    // Confirming clears the handed out points, and so minus and the confirmation fall back to
    // inert.
    EXPECT_EQ(pets().attrAdd[2], 0) << "the point sent";
    EXPECT_TRUE(inert("pa-ok", ""));
    EXPECT_TRUE(inert("pa-minus", "2"));
}

// The list's pager wraps round: with one page its arrows have nothing to
// turn and carry the disabled mark; with a ninth pet they turn the page,
// and a mouse click on "next" shows the second.
TEST_F(PetViewTest, ThePagerOfASinglePageIsMarkedInert) {
    const auto arrow = [&](const char* id) {
        show();
        return pets().petDoc->QuerySelector(std::string("[data-act=\"page\"][data-id=\"") + id + "\"]");
    };
    json list = json::array();
    // Eight pets fill one page exactly, the largest list that has nothing to turn.
    for (int i = 0; i < 8; ++i) list.push_back({{"id", 50 + i}, {"name", "P" + std::to_string(i)}});
    openWith(list);
    for (const char* id : {"prev", "next"}) {
        Rml::Element* e = arrow(id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_TRUE(e->HasAttribute("disabled")) << id << " on the only page";
    }
    // One more pet opens a second page; the first eight stay as they were.
    list.push_back({{"id", 58}, {"name", "P8"}});
    openWith(list);
    for (const char* id : {"prev", "next"}) {
        Rml::Element* e = arrow(id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_FALSE(e->HasAttribute("disabled")) << id << " with two pages";
    }
    ASSERT_TRUE(shellClickElement(ui, *game, arrow("next")));
    EXPECT_EQ(pets().petListPage, 1);
}

// Total growth is 1.25 + 0.1 = 1.35. Strength shows base and evolution as 1000 + 200 = 1200, the
// extra 50 beside it, and the final (1200 + 50) * 1.35 = 1687.5, rounded to 1688.
TEST_F(PetViewTest, InformationViewGrowthAptitudesStarsAndRadar) {
    openWith(json::parse(R"([{"id": 41, "name": "Fera", "growRate": 1.25, "growRateAdd": 0.1, "starLevel": 15,
                               "aptStrength": 1000, "aptStrengthEvo": 200, "aptForEx": 50, "aptAgi": 10}])"));
    // One needle spans three neighbouring cells, so it checks their order and that they share a
    // row as well as their values.
    EXPECT_TRUE(has(">1.25</div><div class=\"apt e\" style=\"top:264dp; color:#ff6262;\">+0.1</div><div class=\"apt f\" style=\"top:264dp;\">1.35<"));
    EXPECT_TRUE(has("style=\"top:281dp;\">1200</div><div class=\"apt e\" style=\"top:281dp; color:#5ec7ff;\">+50</div><div class=\"apt f\" style=\"top:281dp;\">1688<"));
    EXPECT_TRUE(has("style=\"top:298dp;\">10</div><div class=\"apt e\" style=\"top:298dp; color:#5ec7ff;\"/><div class=\"apt f\" style=\"top:298dp;\">14<"))
        << "no extra: an empty added column; 10 x 1.35 = 13.5 rounds to 14";
    EXPECT_EQ(count("class=\"star\""), 12) << "stars are held to twelve";
    EXPECT_TRUE(has("web/pet-penta.png"));
    const std::regex radar("src=\"([^\"]*penta-[0-9a-f]{16}\\.tga)\"");
    std::smatch m;
    // The text needs a variable of its own: the match keeps iterators into it and is still read
    // after the search.
    const std::string text = dyn();
    ASSERT_TRUE(std::regex_search(text, m, radar)) << text;
    // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
    // that the path begins with the cache directory.
    EXPECT_EQ(m[1].str().rfind(game->cacheDir, 0), 0u) << "drawn into the cache directory";
    EXPECT_TRUE(std::filesystem::exists(m[1].str()));

    // A total growth of 0 is taken as a real value and not as a missing one: 100 * 0 = 0. A
    // negative star level draws no star.
    openWith(json::parse(R"([{"id": 42, "starLevel": -1, "aptStrength": 100, "growRateTotal": 0}])"));
    game->petAction("pick", "42");
    show();
    EXPECT_EQ(count("class=\"star\""), 0);
    EXPECT_TRUE(has("style=\"top:281dp;\">100</div><div class=\"apt e\" style=\"top:281dp; color:#5ec7ff;\"/><div class=\"apt f\" style=\"top:281dp;\">0<"))
        << "no total growth: every final is 0";
}

}  // namespace
}  // namespace qz::test
