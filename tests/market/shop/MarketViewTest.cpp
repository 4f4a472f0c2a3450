// The market's generated markup: tabs, banner, cards, pager and empty grid.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "market/MarketState.h"
#include "market/MarketViews.h"
#include "rml/Rml.h"
#include "support/ScreenText.h"
#include "tests/game/GameFixture.h"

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
// offers, laid out at each window size: the side column's labels end a
// quarter of a letter before the grid's frame, the featured offer's ground
// lies inside that frame, and the banner's dots stand clear of every text
// and inside the offer's frame.
class MarketLayoutTest : public MarketViewTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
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
}

INSTANTIATE_TEST_SUITE_P(Sizes, MarketLayoutTest,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}),
                         [](const ::testing::TestParamInfo<SDL_Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace qz::test
