// The fairy list panel's side window: where it goes, its clip, the guard
// effect and feeding pages, the notice line and scrolling by dragging.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "support/TextFit.h"
#include "tests/panels/fairies/ElfPanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

json guardian() {
    json f = fairy(9, 4, 2, "Lua", 1, 1);
    f["colorEffect"] = 30;
    f["saturation"] = 80.6;
    f["sta"] = 157;
    f["level"] = 4;
    f["expWithin"] = 35;
    f["expSpan"] = 120;
    f["satDisplay"] = 70;
    return f;
}

TEST_F(ElfPanelTest, SideWindowBesideThePanelWithItsClip) {
    ElfPanel& p = openWith(json::array({guardian()}));
    EXPECT_EQ(inner("sw"), "");
    act("sub", "detail");
    // Beside the panel as it is drawn: centred at its scale, 6 dp to its right.
    const float scale = p.panelScale();
    const float panelLeft = (1280 - 529 * scale) * 0.5f, panelTop = (720 - 406 * scale) * 0.5f;
    const std::string sw = inner("sw");
    char box[96];
    std::snprintf(box, sizeof box, "left:%.2fdp; top:%.2fdp; width:300.00dp; height:271.67dp;",
                  panelLeft + 529 * scale + 6, panelTop);
    EXPECT_NE(sw.find(box), std::string::npos) << box << "\n" << sw;
    // The clip in panel dp, for the pointer.
    EXPECT_NEAR(p.sideClip[0], (529 * scale + 7) / scale, 1e-3);
    EXPECT_NEAR(p.sideClip[1], 21 / scale, 1e-3);
    EXPECT_NEAR(p.sideClip[3], 249.667f / scale, 1e-3);
    EXPECT_NE(sw.find("elf-sw-detail.png"), std::string::npos);
    EXPECT_NE(find("#sw-clip"), nullptr);
    // A page that does not fit on the right goes left, not past the edge.
    act("sub", "config");
    EXPECT_NE(inner("sw").find("left:4.00dp;"), std::string::npos) << inner("sw");
    act("subclose");
    EXPECT_EQ(inner("sw"), "");
    EXPECT_EQ(p.sideClip[2], 0.0f);
}

TEST_F(ElfPanelTest, GuardEffectAndFeedingPages) {
    openWith(json::array({guardian()}));
    act("sub", "detail");
    std::string sw = inner("sw");
    EXPECT_NE(sw.find("30% × Saturação 80%"), std::string::npos) << sw;
    EXPECT_NE(sw.find("<span class=\"c2\">157</span><span class=\"c3 green\">+38 HP</span>"), std::string::npos) << sw;
    EXPECT_NE(sw.find("Destaque</span> 35% (nível de crescimento 31)"), std::string::npos) << sw;
    // Quality 4: no next effect; quality 3 without colorEffect shows its default here.
    json top = guardian();
    top["quality"] = 4;
    top.erase("colorEffect");
    push("onInitCharFairy", json::array({{{"list", json::array({top})}}}));
    sw = inner("sw");
    EXPECT_EQ(sw.find("efeito subordinado"), std::string::npos);
    EXPECT_NE(sw.find("40% × Saturação 80%"), std::string::npos) << sw;

    game->handleEvent({"qz:inventory", json{{"inventory", {{"items", json::array({{{"templateId", 3392}, {"stackNum", 25}}})}}}}});
    act("sub", "feed");
    sw = inner("sw");
    EXPECT_NE(sw.find("<b>experiência:</b>"), std::string::npos) << sw;
    EXPECT_NE(sw.find("35/120</div>"), std::string::npos) << sw;
    EXPECT_NE(sw.find("0% * 80%"), std::string::npos) << sw;  // no colorEffect: 0 on this page
    EXPECT_NE(sw.find("class=\"btn mini off\" data-act=\"food\" data-id=\"3390:1\">x1</button>"), std::string::npos)
        << sw;
    EXPECT_NE(sw.find("data-act=\"food\" data-id=\"3392:10\">x10</button>"), std::string::npos) << sw;
    // A failed feeding leaves its notice as the last thing in the page.
    result("addFairyExp", true, json{{"flag", false}, {"message", "Sem frutos"}});
    sw = inner("sw");
    EXPECT_NE(sw.find("<div class=\"notice n-error\">Sem frutos</div></div></div>"), std::string::npos) << sw;
}

TEST_F(ElfPanelTest, TheFeedingPageCountsHugeStacksWithoutOverflowing) {
    openWith(json::array({guardian()}));
    // Three stacks of a billion (and one beyond) of the first fruit: their sum
    // does not fit an int, so the count holds at its cap instead of wrapping.
    const json huge = {{"templateId", 3390}, {"stackNum", 1e9}};
    const json beyond = {{"templateId", 3390}, {"stackNum", 1e300}};
    game->handleEvent({"qz:inventory", json{{"inventory", {{"items", json::array({huge, huge, beyond})}}}}});
    act("sub", "feed");
    const std::string sw = inner("sw");
    EXPECT_NE(sw.find("<span class=\"cnt\">2000000000</span>"), std::string::npos) << sw;
    EXPECT_NE(sw.find("class=\"btn mini\" data-act=\"food\" data-id=\"3390:10\">x10</button>"), std::string::npos)
        << "the wrapped count went negative and turned the buttons off\n" << sw;
}

TEST_F(ElfPanelTest, DraggingScrollsOnlyPastSixDp) {
    ElfPanel& p = openWith(json::array({guardian()}));
    act("sub", "feed");
    // A long server message makes the page taller than its clip.
    std::string message;
    for (int i = 0; i < 60; ++i) message += "Mensagem longa do servidor. ";
    result("addFairyExp", true, json{{"flag", false}, {"message", message}});
    const float cx = p.sideClip[0] + 20, cy = p.sideClip[1] + 100;
    // Outside the clip nothing scrolls.
    p.pointer(0, 5, 5);
    p.pointer(1, 5, -200);
    EXPECT_EQ(p.sideScroll, 0.0f);
    const float most = p.sideScrollMax();
    ASSERT_GT(most, 8.0f);
    p.pointer(0, cx, cy);
    p.pointer(1, cx, cy - 5);
    EXPECT_EQ(p.sideScroll, 0.0f);
    p.pointer(1, cx, cy - 7);  // the page follows the pointer at the panel's scale
    EXPECT_NEAR(p.sideScroll, std::min(most, 7.0f * p.panelScale()), 1e-3);
    p.pointer(2, cx, cy - 1000);
    EXPECT_FLOAT_EQ(p.sideScroll, most);
    EXPECT_FALSE(p.dragging);
}

TEST_F(ElfPanelTest, TheGrowthPageShowsLevelPointsAndTheTrainingsWhileTheyMayBeSent) {
    json f = guardian();
    f["growLevel"] = 12.7;
    f["gexp"] = 340;
    f["nextGrowGexp"] = 1000;
    f["qualityName"] = "Raro <a>";
    openWith(json::array({f}));
    act("sub", "grow");
    std::string sw = inner("sw");
    EXPECT_NE(sw.find("<b>nível de crescimento:</b>\xC2\xA0" "12 / 50\xC2\xA0" "· <b>talento:</b>"), std::string::npos)
        << "truncated level, the cap's default\n" << sw;
    EXPECT_NE(sw.find("Raro &lt;a&gt;"), std::string::npos);
    EXPECT_NE(sw.find("<b>Ponto de Crescimento:</b>\xC2\xA0" "340 / 1000"), std::string::npos) << sw;
    for (const char* title : {"Cultura geral", "cultura intensiva", "Cultura avançada"})
        EXPECT_NE(sw.find(title), std::string::npos) << title;
    const auto trainings = [&] {
        std::vector<Rml::Element*> found;
        panel()->document->QuerySelectorAll(found, "#sw [data-act=grow]");
        return found;
    };
    ASSERT_EQ(trainings().size(), 3u);
    for (Rml::Element* b : trainings()) EXPECT_FALSE(b->IsClassSet("off"));
    // While a training waits for its answer the three buttons are off.
    trainings()[1]->Click();
    view();
    EXPECT_EQ(calls("fairyGrowUp"), std::vector<json>({json::array({nullptr, 9, 1})}));
    ASSERT_EQ(trainings().size(), 3u);
    for (Rml::Element* b : trainings()) EXPECT_TRUE(b->IsClassSet("off"));
    result("fairyGrowUp", true, json{{"gexpGained", 30}});
    view();
    for (Rml::Element* b : trainings()) EXPECT_FALSE(b->IsClassSet("off"));

    // At the cap: both rows, no " / " of points, the notice, no trainings.
    f["growLevel"] = 50;
    f["growLevelMax"] = 50;
    result("initCharFairy", true, json{{"list", json::array({f})}, {"activeId", 0}});
    view();
    sw = inner("sw");
    EXPECT_NE(sw.find("<b>Ponto de Crescimento:</b>\xC2\xA0" "340</div>"), std::string::npos) << sw;
    EXPECT_NE(sw.find("elf foi aprimorado para o nível mais alto"), std::string::npos);
    EXPECT_TRUE(trainings().empty());
}

TEST_F(ElfPanelTest, TheLooksPageGridsTheLooksWithOneButtonEach) {
    json f = guardian();  // on guard
    ElfPanel& p = openWith(json::array({f}));
    act("sub", "skin");
    EXPECT_EQ(calls("getFairyResAndList"), std::vector<json>({json::array({nullptr})}));
    EXPECT_NE(inner("sw").find("Nenhum estilo."), std::string::npos) << "until the answer";
    const json looks = json::array({{{"tid", 11}, {"name", "Brisa <I>"}, {"unlocked", true}, {"showing", true}},
                                    {{"tid", 12}, {"unlocked", true}},
                                    {{"tid", 13}, {"name", "Chama"}},
                                    "not a look"});
    result("getFairyResAndList", true, json{{"list", looks}});
    view();
    std::string sw = inner("sw");
    EXPECT_NE(sw.find("class=\"grid\" style=\"height:252dp;\""), std::string::npos) << "four looks, two rows\n" << sw;
    EXPECT_NE(sw.find("Brisa &lt;I&gt;"), std::string::npos);
    EXPECT_NE(sw.find(">Elfo 12<"), std::string::npos) << "a look without a name";
    EXPECT_NE(sw.find("#8a5a1d8c"), std::string::npos) << "the shown look is highlighted";
    EXPECT_NE(sw.find("opacity: 0.45;"), std::string::npos) << "the locked look is faded";
    const auto button = [&](const char* act, const char* id) {
        return panel()->document->QuerySelector(std::string("#sw [data-act=") + act + "][data-id=\"" + id + "\"]");
    };
    ASSERT_NE(button("skinhide", "1"), nullptr);
    ASSERT_NE(button("skinshow", "12"), nullptr);
    ASSERT_NE(button("skinon", "13"), nullptr);
    EXPECT_FALSE(button("skinshow", "12")->IsClassSet("off"));
    button("skinshow", "12")->Click();
    EXPECT_EQ(calls("setFairyRes"), std::vector<json>({json::array({nullptr, 12, 0})}));
    result("setFairyRes", true, json::object());
    EXPECT_EQ(calls("getFairyResAndList").size(), 2u) << "the page asks again after a change";

    // Off guard: the red notice first and every button off.
    f["state"] = 0;
    result("initCharFairy", true, json{{"list", json::array({f})}, {"activeId", 0}});
    result("getFairyResAndList", true, json{{"list", looks}});
    view();
    sw = inner("sw");
    const std::size_t notice = sw.find("Coloque o elfo em guardião para trocar o estilo.");
    ASSERT_NE(notice, std::string::npos) << sw;
    EXPECT_LT(sw.find("notice n-error"), notice);
    EXPECT_LT(notice, sw.find("class=\"grid\"")) << "the notice comes first";
    for (const char* act : {"skinhide", "skinshow", "skinon"}) {
        std::vector<Rml::Element*> found;
        panel()->document->QuerySelectorAll(found, std::string("#sw [data-act=") + act + "]");
        for (Rml::Element* b : found) EXPECT_TRUE(b->IsClassSet("off")) << act;
    }
    (void)p;
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// The growth page at the smallest window and at the common one, opened as
// the player finds it (not scrolled): its three trainings stand whole
// inside the side window's clip, title, description and button, each text
// whole and readable; also with a purse too short for any of them, whose
// buttons, longer, go under the descriptions.
struct GrowthFit {
    SDL_Point size;
    bool purseShort;
};

void PrintTo(const GrowthFit& row, std::ostream* os) {
    *os << row.size.x << "x" << row.size.y << (row.purseShort ? ", purse short" : "");
}

class ElfGrowthFitTest : public ElfPanelTest, public ::testing::WithParamInterface<GrowthFit> {
protected:
    SDL_Point windowSize() const override { return GetParam().size; }
};

TEST_P(ElfGrowthFitTest, TheThreeTrainingsShowWholeInsideTheSideWindow) {
    const GrowthFit& row = GetParam();
    nlohmann::json f = fairy(9, 4, 2, "Lua", 1, 1);
    f["growLevel"] = 12;
    f["gexp"] = 340;
    f["nextGrowGexp"] = 1000;
    f["qualityName"] = "Raro";
    openWith(nlohmann::json::array({f}));
    if (row.purseShort)
        game->handleEvent({"qz:inventory", nlohmann::json{{"inventory", {{"items", nlohmann::json::array()},
                                                                          {"currencies", {{"money", 50}, {"gold", 2}}}}}}});
    act("sub", "grow");
    for (int i = 0; i < 3; ++i) frame();
    Rml::Element* clip = find("#sw-clip");
    ASSERT_NE(clip, nullptr) << inner("sw");
    ASSERT_EQ(panel()->sideScroll, 0.0f);
    std::vector<Rml::Element*> trainings;
    panel()->document->QuerySelectorAll(trainings, "#sw .box.gm");
    ASSERT_EQ(trainings.size(), 3u) << inner("sw");
    EXPECT_EQ(inner("sw").find("Saldo insuficiente") != std::string::npos, row.purseShort) << inner("sw");
    const ScreenBox shown = screenBox(clip);
    for (std::size_t i = 0; i < trainings.size(); ++i) {
        const ScreenBox box = screenBox(trainings[i]);
        EXPECT_LE(box.bottom, shown.bottom + 0.5f)
            << "training " << i + 1 << " is cut " << box.bottom - shown.bottom << " px at the side window's bottom";
        EXPECT_GE(box.top, shown.top - 0.5f) << "training " << i + 1;
    }
    EXPECT_EQ(textsCutUnder(clip), std::vector<std::string>{});
    EXPECT_EQ(textsThatMeetUnder(clip), std::vector<std::string>{});
    EXPECT_EQ(textsBelow(panel()->document, row.size.y >= 720 ? 11.0f : 9.0f), std::vector<std::string>{});
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir) {
        for (int i = 0; i < 40; ++i) frame(1.0);  // past the map's loading screen
        renderer.requestScreenshot(std::string(dir) + "/elfo-grow-" + std::to_string(row.size.x) + "x" +
                                   std::to_string(row.size.y) + (row.purseShort ? "-short" : "") + ".png");
        frame();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ElfGrowthFitTest,
                         ::testing::Values(GrowthFit{{800, 600}, false}, GrowthFit{{1280, 720}, false},
                                           GrowthFit{{800, 600}, true}, GrowthFit{{1280, 720}, true}),
                         [](const ::testing::TestParamInfo<GrowthFit>& info) {
                             return std::to_string(info.param.size.x) + "x" + std::to_string(info.param.size.y) +
                                    (info.param.purseShort ? "_purseShort" : "");
                         });

}  // namespace
}  // namespace qz::test
