// The HUD's status block and gauge tooltips: the number texts, the bar widths
// the player's stats give, and the tooltips a tap shows on mobile.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/ui/TextFloor.h"
#include "hud/HudState.h"
#include "hud/StatusBars.h"
#include "rml/Rml.h"
#include "support/TextFit.h"
#include "tests/hud/core/HudCoreFixture.h"
#include "support/WindowSizeName.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class StatusBarsTest : public HudCoreTest {
protected:
    void refresh() {
        game->refreshHud();
        ui.update();
    }
    float widthDp(const char* id) {
        Rml::Element* e = game->hudDoc->GetElementById(id);
        if (!e) return -1.0f;
        const std::string w = e->GetLocalProperty("width");
        EXPECT_NE(w.find("dp"), std::string::npos) << id << ": " << w;
        return w.empty() ? -1.0f : std::stof(w);
    }
    std::string inner(const char* id) { return game->hudDoc->GetElementById(id)->GetInnerRML(); }
    std::string prop(const char* id, const char* name) { return game->hudDoc->GetElementById(id)->GetLocalProperty(name); }
    void stats(const json& record) { game->handleEvent({"onInitViewProp", json::array({record})}); }
};

TEST(StatusTextTest, ThousandsAndGaugeTexts) {
    struct Row {
        double value;
        const char* text;
    };
    const std::vector<Row> rows = {{0, "0"},           {999, "999"},           {999.5, "1.000"},
                                   {1234, "1.234"},     {1234567, "1.234.567"}, {-3, "0"},
                                   {2.5, "3"},          {std::numeric_limits<double>::quiet_NaN(), "0"},
                                   {1e30, "1.000.000.000.000.000.000"}};
    for (const Row& r : rows) EXPECT_EQ(groupThousands(r.value), r.text) << r.value;
    EXPECT_EQ(gaugeText("HP", 1234, 5678), "HP: 1.234 / 5.678");
    EXPECT_EQ(gaugeText("MP", 80, 50), "MP: 80 / 80");  // the maximum never shows below the current value
}

TEST_F(StatusBarsTest, BarsFollowThePlayersStats) {
    struct Row {
        json record;
        const char* bar;
        float width;
    };
    const std::vector<Row> rows = {
        {{{"hp", 50}, {"hpMax", 200}}, "f-hp", 19.0f},
        {{{"hp", 250}, {"hpMax", 200}}, "f-hp", 76.0f},
        {{{"hp", -5}, {"hpMax", 200}}, "f-hp", 0.0f},
        {{{"hp", 1}, {"hpMax", 0}}, "f-hp", 76.0f},       // a maximum of 0 counts as 1
        {{{"currentMp", "30"}, {"maxMp", 120}}, "f-mp", 19.0f},  // the alternative keys, text numbers
        {{{"sp", 75}}, "f-sp", 38.0f},                    // max SP defaults to 150
        {{{"expWithin", 1500}, {"expSpan", 10000}}, "f-exp", 11.4f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.record.dump());
        enterMap();
        refresh();
        stats(r.record);
        refresh();
        EXPECT_NEAR(widthDp(r.bar), r.width, 0.051f);
    }
    // Without a pet the pet block is empty.
    EXPECT_EQ(inner("petname"), "");
    EXPECT_EQ(inner("petlvl"), "");
    EXPECT_NEAR(widthDp("f-php"), 0.0f, 0.01f);
    EXPECT_EQ(prop("petportrait", "display"), "none");
}

// The pet card follows the pet list and the pushes of the fighting pet's
// figures by themselves, with no push of the player's own stats after them.
TEST_F(StatusBarsTest, ThePetCardFollowsThePetListAndThePetsUpdates) {
    enterMap();
    refresh();
    ASSERT_EQ(inner("petname"), "");
    const json pet = {{"id", 77}, {"petName", "Lobinho"}, {"level", 7}, {"state", 1},
                      {"currentHp", 50}, {"maxHp", 200}, {"attStrength", 1}};
    game->handleEvent({"onInitViewPetMngP", json::array({{{"list", json::array({pet})}, {"activePetId", 77}}})});
    refresh();
    EXPECT_EQ(inner("petname"), "Lobinho");
    EXPECT_EQ(inner("petlvl"), "7");
    EXPECT_NEAR(widthDp("f-php"), 19.0f, 0.051f);
    game->handleEvent({"onUpdatePet", json::array({77, "currentHp", 150})});
    refresh();
    EXPECT_NEAR(widthDp("f-php"), 57.0f, 0.051f);
    // A list without a fighting pet empties the card again.
    game->handleEvent({"onInitViewPetMngP", json::array({{{"list", json::array()}}})});
    refresh();
    EXPECT_EQ(inner("petname"), "");
}

TEST_F(StatusBarsTest, LevelAndNameComeFromTheStatsFirst) {
    enterMap();
    refresh();
    EXPECT_EQ(inner("lvl"), "12");
    stats({{"lev", "31"}});
    refresh();
    EXPECT_EQ(inner("lvl"), "31");
    EXPECT_EQ(inner("pname"), "Heroi");
    EXPECT_EQ(hudPlayerLevel, 31);
}

// The level stays on one line beside the name, whatever its digits, and
// no text of the block runs into another (the refill buttons' "+" below it).
TEST_F(StatusBarsTest, TheLevelReadsOnOneLineClearOfTheNameAndTheRefillButtons) {
    struct Row {
        const char* level;
        const char* name;
    };
    const std::vector<Row> rows = {{"1", "Ana"}, {"130", "Heroi"}, {"9999", "Cavaleira Rúnica Lendária"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        enterMap(json::array(), {{"name", r.name}});
        stats({{"lev", r.level}});
        refresh();
        ASSERT_EQ(inner("lvl"), r.level);
        std::vector<ReadText> block;
        Rml::Element* player = game->hudDoc->GetElementById("b-player");
        for (const ReadText& t : readableTexts(game->hudDoc))
            for (Rml::Element* e = t.element; e; e = e->GetParentNode())
                if (e == player) {
                    block.push_back(t);
                    break;
                }
        std::string level;  // the runs of "Nv" and the figure, in order, without spaces
        float top = 0, bottom = 0, px = 0;
        std::vector<std::string> meeting;
        for (std::size_t i = 0; i < block.size(); ++i) {
            const ReadText& t = block[i];
            if (t.where.find("#lvlb") != std::string::npos) {
                if (level.empty()) top = t.box.top, bottom = t.box.bottom;
                for (char c : t.text)
                    if (c != ' ') level += c;
                px = t.px;
                top = std::min(top, t.box.top);
                bottom = std::max(bottom, t.box.bottom);
            }
            for (std::size_t j = i + 1; j < block.size(); ++j)
                if (overlaps(t.box, block[j].box, 0.5f)) meeting.push_back(t.text + " | " + block[j].text);
        }
        EXPECT_EQ(level, std::string("Nv") + r.level) << "the level whole";
        EXPECT_LT(bottom - top, 1.5f * px) << "the level on one line";
        EXPECT_EQ(meeting, std::vector<std::string>{});
    }
}

// The captions beside the player's gauges ("HP", "MP", "SP", "EXP"), at the
// three window sizes: each reads at the floor, stands clear right of its own
// bar and every other bar, runs into no other caption and stays left of the
// refill buttons. The bars stand closer than a caption is tall, so the
// captions may share their rows with a neighbour's in another column.
class GaugeCaptionsTest : public StatusBarsTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
};

TEST_P(GaugeCaptionsTest, CaptionsStandClearOfTheBarsAndEachOther) {
    enterMap();
    refresh();
    const float floorPx = textFloorPx(static_cast<float>(GetParam().x), static_cast<float>(GetParam().y));
    const char* gauges[] = {"g-hp", "g-mp", "g-sp", "g-exp"};
    std::vector<ScreenBox> bars;
    for (const char* g : gauges) bars.push_back(screenBox(game->hudDoc->GetElementById(g)));
    const ScreenBox refill = screenBox(game->hudDoc->GetElementById("rec-hp"));
    std::vector<ReadText> captions;
    for (const ReadText& t : readableTexts(game->hudDoc))
        if (t.element->IsClassSet("tag")) captions.push_back(t);
    ASSERT_EQ(captions.size(), 4u);
    const auto at = [](const ScreenBox& b) {
        return std::to_string(b.left) + "," + std::to_string(b.top) + " .. " + std::to_string(b.right) + "," +
               std::to_string(b.bottom);
    };
    float barsRight = 0;
    for (const ScreenBox& b : bars) barsRight = std::max(barsRight, b.right);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const ReadText& t = captions[i];
        SCOPED_TRACE(t.text + " " + at(t.box));
        EXPECT_GE(t.px, floorPx - 0.05f);
        // Beside its own bar, with a gap of a third of a letter from the bars.
        const float middle = (t.box.top + t.box.bottom) / 2.0f;
        EXPECT_TRUE(middle >= bars[i].top - 1.0f && middle <= bars[i].bottom + 1.0f) << "bar " << at(bars[i]);
        EXPECT_GE(t.box.left - barsRight, t.px / 3.0f);
        EXPECT_LE(t.box.right, refill.left);
        // Clear of every other caption, on one side or the other.
        for (std::size_t j = i + 1; j < captions.size(); ++j) EXPECT_FALSE(overlaps(t.box, captions[j].box, 0.0f)) << captions[j].text;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, GaugeCaptionsTest,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

class MobileGaugeTest : public StatusBarsTest {
protected:
    void enterMobileMap() {
        game.reset();
        service.control(R"({"op": "game-reset"})");
        // A game on a phone: taps, not hovering, name the gauge.
        game = std::make_unique<Game>(renderer, ui, service.baseUrl(), cache.string() + "/", "android", "segredo-local");
        game->handleEvent({"qz:entered",
                           {{"characterId", "101"},
                            {"character", {{"name", "Heroi"}, {"lv", 12}, {"classId", 1}}},
                            {"state", {{"posX", 500}, {"posY", 400}}},
                            {"scene", {{"mapId", 1001}, {"name", "Orvel"}, {"width", 3000}, {"height", 2000}}}}});
        ASSERT_TRUE(game->mobile);
    }
};

TEST_F(MobileGaugeTest, TapShowsTheTooltipForTwoAndAHalfSeconds) {
    struct Row {
        json record;
        const char* gauge;
        const char* tip;  // the tooltip element that shows
        const char* top;
        const char* body;
    };
    const std::vector<Row> rows = {
        {json::object(), "sp", "gtip", "42.5dp", "SP: 0 / 150"},
        {{{"hp", 1234}, {"hpMax", 5678}}, "hp", "gtip", "30dp", "HP: 1.234 / 5.678"},
        {{{"expWithin", 1500}, {"expSpan", 10000}}, "exp", "gtip", "48.5dp", "1.500 de 10.000<br/>Falta: 8.500"},
        {{{"expWithin", 1500}, {"expSpan", 10000}, {"expMissing", "7000"}}, "exp", "gtip", "48.5dp",
         "1.500 de 10.000<br/>Falta: 7.000"},
        {{{"expSpan", 0}}, "exp", "gtip", "48.5dp", "EXP: nível máximo"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.gauge) + " " + r.record.dump());
        enterMobileMap();
        stats(r.record);
        game->hudAction("gauge", r.gauge);
        refresh();
        EXPECT_EQ(prop(r.tip, "display"), "block");
        EXPECT_EQ(std::stof(prop(r.tip, "top")), std::stof(r.top));
        EXPECT_EQ(inner(r.tip), r.body);
        EXPECT_NE(prop("gtip-pet", "display"), "block");
        game->update(2.6);
        refresh();
        EXPECT_EQ(prop(r.tip, "display"), "none");
    }
}

TEST_F(MobileGaugeTest, PetGaugeWithoutAPetShowsNothing) {
    enterMobileMap();
    game->hudAction("gauge", "php");
    refresh();
    EXPECT_NE(prop("gtip", "display"), "block");
    EXPECT_NE(prop("gtip-pet", "display"), "block");
}

}  // namespace
}  // namespace qz::test
