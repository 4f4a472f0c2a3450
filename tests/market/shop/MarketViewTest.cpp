// The market's generated markup: tabs, banner, cards, pager and empty grid.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "market/MarketState.h"
#include "market/MarketViews.h"
#include "rml/Rml.h"
#include "support/ScreenText.h"
#include "support/TextContrast.h"
#include "tests/game/GameFixture.h"
#include "support/WindowSizeName.h"

namespace qz::test {
namespace {

class MarketViewTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }
    void slots(const nlohmann::json& list) {
        game->handleEvent({"qz:shop", nlohmann::json{{"shop", {{"shopId", 0}, {"slots", list}}}}});
    }
    static int count(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(MarketViewTest, AnEmptyGridSaysSoAndHasOnePage) {
    const std::string rml = marketViewRml(*game, {});
    EXPECT_NE(rml.find("Nenhum item em cache. Use Atualizar."), std::string::npos);
    EXPECT_NE(rml.find(">1 / 1<"), std::string::npos);
    EXPECT_EQ(rml.find(R"(data-act="page")"), std::string::npos);
    EXPECT_NE(rml.find("web/market-descer-off.png"), std::string::npos);
    EXPECT_NE(rml.find("Pesquisar item..."), std::string::npos);
    // The default tab "destaque" draws no tab picture.
    EXPECT_EQ(rml.find("web/market-tab-"), std::string::npos);
    game->marketAction("tab", "pet");
    const std::string pet = marketViewRml(*game, {});
    EXPECT_NE(pet.find("web/market-tab-pet.png"), std::string::npos);
    EXPECT_NE(pet.find("web/market-tab-destaque-off.png"), std::string::npos);
}

TEST_F(MarketViewTest, BannerPriceBoxesArrowsAndDots) {
    slots(nlohmann::json::parse(R"([{"id": 1, "name": "Caro", "gold": 12345, "promoActive": 1, "baseGold": 20000,
                                     "promoName": "ação"}])"));
    MarketPageView one;
    one.banner = 0;
    one.bannerCount = 1;
    const std::string a = marketViewRml(*game, one);
    EXPECT_NE(a.find("width:22.0dp"), std::string::npos);  // 5 digits x 4.2 + 1
    EXPECT_NE(a.find("left:358.9dp"), std::string::npos);  // the old price 3.3 dp after them
    EXPECT_NE(a.find(">AÇÃO<"), std::string::npos);
    EXPECT_EQ(a.find("market-banner-prev"), std::string::npos);
    EXPECT_EQ(count(a, R"(class="dot")"), 0);
    MarketPageView ten = one;
    ten.bannerCount = 10;
    ten.bannerPosition = 2;
    const std::string b = marketViewRml(*game, ten);
    EXPECT_NE(b.find("market-banner-prev"), std::string::npos);
    EXPECT_EQ(count(b, R"(class="dot")"), 8);
    EXPECT_EQ(count(b, "#ffe08a"), 1);
}

TEST_F(MarketViewTest, CardLinesAndRibbons) {
    slots(nlohmann::json::parse(R"([
        {"id": 1, "name": "Um", "bundle": [{"itemId": 5}]},
        {"id": 2, "name": "Tres", "bundle": [{"itemId": 5}, {"itemId": 6}, {"itemId": 7}]},
        {"id": 3, "name": "Quase", "gold": 1000, "promoActive": 1, "baseGold": 1004, "managerAdded": 1},
        {"id": 4, "name": "Metade", "gold": 500, "promoActive": 1, "baseGold": 1000}])"));
    MarketPageView page;
    page.cards = {0, 1, 2, 3};
    const std::string rml = marketViewRml(*game, page);
    EXPECT_NE(rml.find("Pacote · 1 item<"), std::string::npos);
    EXPECT_NE(rml.find("Pacote · 3 itens<"), std::string::npos);
    EXPECT_NE(rml.find(">HOT<"), std::string::npos);    // under half a percent off: no percentage
    EXPECT_NE(rml.find(">-50%<"), std::string::npos);
    EXPECT_EQ(count(rml, R"(class="card")"), 4);
    EXPECT_EQ(count(rml, R"(data-act="buy")"), 4);
    EXPECT_NE(rml.find("left:139.7dp; top:46.9dp;"), std::string::npos);  // the second column
}

// A card's name that is wider than its 64.5 dp box ends in an ellipsis; a
// short one is written whole; a cut never falls inside a UTF-8 character.
class MarketCardNameTest : public MarketViewTest {
protected:
    // The text of the first card's name box.
    std::string cardName(const std::string& name) {
        slots(nlohmann::json::array({{{"id", 1}, {"name", name}, {"gold", 10}}}));
        MarketPageView page;
        page.cards = {0};
        const std::string rml = marketViewRml(*game, page);
        const std::size_t box = rml.find("width:64.5dp; height:8.6dp;");
        if (box == std::string::npos) return "<no name box>";
        const std::size_t start = rml.find('>', box) + 1;
        return rml.substr(start, rml.find("</div>", start) - start);
    }
    static bool wholeCharacters(const std::string& text) {
        for (std::size_t i = 0; i < text.size();) {
            const unsigned char lead = static_cast<unsigned char>(text[i]);
            const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
            if (n == 0 || i + n > text.size()) return false;
            for (std::size_t k = 1; k < n; ++k)
                if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
            i += n;
        }
        return true;
    }
};

TEST_F(MarketCardNameTest, ANameWiderThanItsBoxEndsInAnEllipsis) {
    struct Case {
        const char* name;
        bool cut;
    };
    const Case cases[] = {
        {"Poção", false},
        {"Elmo", false},
        {"Escudo de Madeira Reforçado do Guardião", true},
        {"ÁÉÍÓÚÃÕÇÂÊÔÀáéíóúãõçâêôà", true},  // two bytes a letter: any cut falls between two
        {"Espada 剣剣剣剣剣剣剣剣剣剣剣剣剣", true},  // three bytes a letter
    };
    for (const Case& c : cases) {
        const std::string shown = cardName(c.name);
        EXPECT_TRUE(wholeCharacters(shown)) << c.name << " -> " << shown;
        if (!c.cut) {
            EXPECT_EQ(shown, c.name);
            continue;
        }
        ASSERT_GE(shown.size(), 4u) << c.name;
        const std::string kept = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(shown.substr(shown.size() - 3), "...") << c.name << " -> " << shown;
        EXPECT_FALSE(kept.empty()) << c.name;
        EXPECT_LT(kept.size(), std::string(c.name).size()) << c.name;
        EXPECT_EQ(std::string(c.name).rfind(kept, 0), 0u) << c.name << " -> " << shown;
    }
}

// The tip shows a description's words, never the service's markup as text,
// whichever member carries it; a name's markup is still shown escaped.
// The window opened before the inventory came shows the balances the
// inventory then brings, as it does those of a later one.
TEST_F(MarketViewTest, TheBalancesFollowTheInventoryThatComesAfterTheWindow) {
    game->setScreenState(kScreenMap);
    game->openMarket();
    game->syncMarket();
    ui.update();
    Rml::ElementDocument* doc = game->marketState->marketDoc;
    ASSERT_NE(doc, nullptr);
    auto shown = [&](const std::string& text) {
        for (const ReadText& t : readableTexts(doc))
            if (t.text == text) return true;
        return false;
    };
    for (const int gold : {800, 1250}) {
        game->handleEvent({"qz:inventory", {{"inventory", {{"items", nlohmann::json::array()},
                                                          {"currencies", {{"gold", gold}, {"goldBind", 1000}, {"bonus", 120}}}}}}});
        game->syncMarket();
        ui.update();
        EXPECT_TRUE(shown(std::to_string(gold))) << "the market does not show the " << gold << " gold the bag holds";
        EXPECT_TRUE(shown("1000"));
    }
}

TEST_F(MarketViewTest, TheTipShowsADescriptionsWordsWithoutItsTags) {
    slots(nlohmann::json::parse(R"([
        {"id": 1, "name": "Poção <b>", "gold": 20, "description": "Recupera <b>500</b> de vida."},
        {"id": 2, "name": "Pedra", "gold": 5, "effect": "<font color='#ff0'>Brilha</font>\tforte"},
        {"id": 3, "name": "Bolo", "gold": 5, "foodEffect": "x", "foodFlavor": "Doce <i>e</i> macio"}])"));
    const auto& entries = game->marketState->catalogue.marketEntries;
    ASSERT_EQ(entries.size(), 3u);
    const struct {
        int index;
        const char* line;
    } cases[] = {{0, "Recupera 500 de vida."}, {1, "Brilha forte"}, {2, "Doce e macio"}};
    for (const auto& c : cases) {
        const std::string tip = game->marketTipRml(entries[static_cast<std::size_t>(c.index)]);
        EXPECT_NE(tip.find(std::string("<div class=\"ln desc\">") + c.line + "</div>"), std::string::npos) << tip;
        EXPECT_EQ(count(tip, "&lt;"), c.index == 0 ? 1 : 0) << "only the name's tag shows: " << tip;
    }
}

// The window opened in the map on the featured list with two featured
// offers and a hot card, laid out at each window size: the side column's
// labels end a quarter of a letter before the grid's frame and keep a third
// of a letter inside the chosen side's gold mark, the featured offer's ground
// lies inside that frame, the banner's dots stand clear of every text and
// inside the offer's frame, as its two arrows do, the hot card's ribbon lies inside the card's
// frame and a red name stands out from its ground, on a card and on the
// featured offer.
class MarketLayoutTest : public MarketViewTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    // The contrast of the colour of `t` with the darkest ground drawn
    // within its run's box, on a frame drawn now.
    double contrastOnGround(const ReadText& t) {
        frame();
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        return textContrastOnGround(t, px, w, h);
    }
};

TEST_P(MarketLayoutTest, TheSideColumnAndTheBannerDotsStandClear) {
    slots(nlohmann::json::parse(R"([
        {"id": 1, "name": "Poção de Vida", "gold": 20, "highlight": 1, "description": "Recupera 500 de vida."},
        {"id": 2, "name": "Gema Rúbi", "gold": 90, "highlight": 1, "description": "Brilha ao pôr do sol, aquecida."}])"));
    game->setScreenState(kScreenMap);
    game->openMarket();
    game->syncMarket();
    ui.update();
    Rml::ElementDocument* doc = game->marketState->marketDoc;
    ASSERT_NE(doc, nullptr);
    const ScreenBox grid = screenBox(doc->GetElementById("grid-bg"));
    Rml::Element* ground = doc->QuerySelector("img[src=\"web/market-banner.png\"]");
    ASSERT_NE(ground, nullptr) << "no featured offer";
    EXPECT_GE(screenBox(ground).left, grid.left);
    std::vector<ReadText> texts = readableTexts(doc);
    int side = 0;
    for (const ReadText& t : texts) {
        if (!t.element->IsClassSet("sl")) continue;
        ++side;
        EXPECT_GE(grid.left - t.box.right, t.px / 4.0f) << t.text << " at " << t.px << " px";
    }
    EXPECT_EQ(side, 4);
    std::vector<Rml::Element*> dots;
    doc->QuerySelectorAll(dots, ".dot");
    ASSERT_EQ(dots.size(), 2u);
    // The offer's frame, the first box of the view, and its border a dp wide.
    Rml::Element* offer = doc->QuerySelector("#dyn div.piece");
    ASSERT_NE(offer, nullptr);
    const float dp = screenBox(doc->GetElementById("win")).width() / 448.8f;
    const float inside = screenBox(offer).bottom - dp;
    for (Rml::Element* dot : dots) {
        const ScreenBox d = screenBox(dot);
        EXPECT_LE(d.bottom, inside - dp / 4.0f) << "a dot on the offer's frame";
        for (const ReadText& t : texts)
            EXPECT_FALSE(overlaps(d, t.box, 0.0f))
                << "a dot at " << d.left << "," << d.top << " meets \"" << t.text << "\" down to " << t.box.bottom;
    }
    // The arrows that turn the offers lie within the frame's border.
    const ScreenBox frame = screenBox(offer);
    for (const char* arrow : {"web/market-banner-prev.png", "web/market-banner-next.png"}) {
        Rml::Element* piece = doc->QuerySelector(std::string("img[src=\"") + arrow + "\"]");
        ASSERT_NE(piece, nullptr) << arrow;
        const ScreenBox a = screenBox(piece);
        EXPECT_GE(a.top, frame.top + dp) << arrow << " on the frame's top, at " << a.top;
        EXPECT_LE(a.bottom, frame.bottom - dp) << arrow << " on the frame's bottom, down to " << a.bottom;
        EXPECT_GE(a.left, frame.left + dp) << arrow;
        EXPECT_LE(a.right, frame.right - dp) << arrow << " on the frame's right, to " << a.right;
    }
}

TEST_P(MarketLayoutTest, TheSideMarkTheRibbonAndARedNameReadClearly) {
    slots(nlohmann::json::parse(R"([
        {"id": 3, "name": "Livro de Magia", "gold": 75, "color": 5, "managerAdded": 1, "sellType": 2},
        {"id": 4, "name": "Gema Rúbi", "gold": 90, "color": 5, "highlight": 1}])"));
    game->setScreenState(kScreenMap);
    game->openMarket();
    game->marketAction("side", "promo");
    game->syncMarket();
    ui.update();
    Rml::ElementDocument* doc = game->marketState->marketDoc;
    ASSERT_NE(doc, nullptr);
    // The chosen side's mark covers the left 24.5 dp of its 26.4 dp piece:
    // every side label keeps a third of a letter inside it on both sides.
    Rml::Element* mark = doc->QuerySelector("img[src=\"web/market-side-promo.png\"]");
    ASSERT_NE(mark, nullptr) << "no mark on the chosen side";
    const float markDp = screenBox(doc->GetElementById("win")).width() / 448.8f;
    const float markLeft = screenBox(mark).left, markRight = markLeft + 24.5f * markDp;
    const std::vector<ReadText> texts = readableTexts(doc);
    for (const ReadText& t : texts) {
        if (!t.element->IsClassSet("sl")) continue;
        EXPECT_GE(t.box.left - markLeft, t.px / 3.0f) << t.text << " at " << t.px << " px, " << markLeft;
        EXPECT_GE(markRight - t.box.right, t.px / 3.0f) << t.text << " at " << t.px << " px, " << markRight;
    }
    // The hot card's ribbon lies inside its card's frame, a 0.8 dp border,
    // and its name, in the red of its quality, stands at four and a half to
    // one from the ground it is drawn on, as body text must.
    std::vector<Rml::Element*> ribbons;
    doc->QuerySelectorAll(ribbons, ".card .rib");
    ASSERT_EQ(ribbons.size(), 1u);
    const ScreenBox card = screenBox(ribbons[0]->GetParentNode()->QuerySelector(".bd"));
    const ScreenBox ribbon = screenBox(ribbons[0]);
    const float border = 0.8f * markDp;
    EXPECT_GE(ribbon.left, card.left + border - 0.1f) << "the ribbon on the card's left frame";
    EXPECT_LE(ribbon.bottom, card.bottom - border + 0.1f) << "the ribbon on the card's bottom frame";
    EXPECT_LE(ribbon.right, card.right - border + 0.1f);
    EXPECT_GE(ribbon.top, card.top + border - 0.1f);
    bool named = false;
    for (const ReadText& t : texts) {
        if (t.text != "Livro de Magia") continue;
        named = true;
        const double contrast = contrastOnGround(t);
        EXPECT_GE(contrast, 4.5) << "the red name on its card reads at " << contrast << " to one";
    }
    EXPECT_TRUE(named);
    // The same red on the featured offer's ground.
    game->marketAction("tab", "destaque");
    game->syncMarket();
    ui.update();
    ASSERT_NE(doc->QuerySelector("img[src=\"web/market-banner.png\"]"), nullptr) << "no featured offer";
    named = false;
    for (const ReadText& t : readableTexts(doc)) {
        if (t.text != "Gema Rúbi") continue;
        named = true;
        const double contrast = contrastOnGround(t);
        EXPECT_GE(contrast, 4.5) << "the red name of the featured offer reads at " << contrast << " to one";
    }
    EXPECT_TRUE(named);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MarketLayoutTest,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

}  // namespace
}  // namespace qz::test
