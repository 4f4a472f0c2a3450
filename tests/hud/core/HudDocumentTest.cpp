// The HUD document as the game builds it: every element id the HUD code
// writes is there, with the generated hotbar slots and navigation buttons,
// the gauges that name their tooltips and the side bar's map button.
#include <string>
#include <vector>

#include "hud/HudGeometry.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

class HudDocumentTest : public GameTest {};

TEST_F(HudDocumentTest, CarriesEveryIdTheHudWrites) {
    makeGame();
    ASSERT_NE(game->hudDoc, nullptr);
    std::vector<std::string> ids = {
        "safe",   "slots",  "navs",      "cinput",  "tempbag",   "tb-n",      "tb-glow",     "mail-glow",
        "tcard-glow", "sys-dot", "side-dot", "side", "side-toggle", "mail",   "tcard",       "hmtact",
        "favbar", "favbar-in", "favs-toggle", "lock", "q-pk",    "core2",     "core3",       "hb-prev",
        "guide-col", "guide-title", "guide-x", "guide-bg", "guide-text", "c-lock",    "locbar",
        "loctext", "cbox",  "clog",      "clog-in", "cmin",      "c-exp",     "c-col",       "c-clr",
        "ping",   "fps",    "chatpanel", "chat",    "cchan",     "cpin",      "ctabs",       "cemopick",
        "pname",  "lvl",    "portrait",  "f-hp",    "f-mp",      "f-sp",      "f-exp",       "petportrait",
        "petname", "petlvl", "f-php",    "f-pmp",   "gtip",      "gtip-pet",  "wbuffs",      "wbtip",
        "auto",   "lvup"};
    for (const char* block : {"b-player", "b-pet", "b-loc", "b-guide", "b-quick", "b-side", "b-hotbar", "b-nav",
                              "b-chaticon", "b-chat", "b-buffs", "b-favs"})
        ids.emplace_back(block);
    for (int i = 0; i < 30; ++i)
        for (const char* prefix : {"hs-", "hk-ico-", "hk-lv-"}) ids.push_back(prefix + std::to_string(i));
    for (const std::string& id : ids) EXPECT_NE(game->hudDoc->GetElementById(id), nullptr) << id;

    // Slot 12: second row, third column, hidden until three rows show.
    Rml::Element* slot = game->hudDoc->GetElementById("hs-12");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetAttribute("data-act", std::string()), "slot");
    EXPECT_EQ(slot->GetAttribute("data-id", std::string()), "12");
    EXPECT_EQ(slot->GetLocalProperty("display"), "none");
    EXPECT_EQ(std::stof(slot->GetLocalProperty("right")), 281.0f);
    EXPECT_EQ(std::stof(slot->GetLocalProperty("bottom")), 69.0f);

    // The eight navigation buttons, in order, each its own act.
    Rml::Element* navs = game->hudDoc->GetElementById("navs");
    ASSERT_EQ(navs->GetNumChildren(), 8);
    const char* acts[] = {"Perso", "Bolsa", "Mascote", "Equip", "Magia", "Social", "Quests", "Clã"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(navs->GetChild(i)->GetAttribute("data-act", std::string()), acts[i]);

    // Each gauge names its tooltip.
    for (const char* g : {"hp", "mp", "sp", "exp", "php", "pmp"}) {
        Rml::Element* gauge = game->hudDoc->GetElementById(std::string("g-") + g);
        ASSERT_NE(gauge, nullptr) << g;
        EXPECT_EQ(gauge->GetAttribute("data-g", std::string()), g);
    }
    EXPECT_EQ(game->hudDoc->GetElementById("sb-map")->GetAttribute("data-act", std::string()), "Mapa");
}

// The hotbar's key captions and skill levels at the smallest scale the
// hotbar takes in a 1280 x 720 window (one px per dp): on a display as wide
// as the window and on a wider one, which shrinks the HUD's blocks.
TEST_F(HudDocumentTest, HotbarCaptionsReadAt1280x720OnWideDisplays) {
    makeGame();
    ASSERT_NE(game->hudDoc, nullptr);
    game->hudDoc->UpdateDocument();
    Rml::Element* slot = game->hudDoc->GetElementById("hs-9");
    ASSERT_NE(slot, nullptr);
    std::vector<Rml::Element*> captions;
    for (int i = 0; i < slot->GetNumChildren(); ++i)
        if (slot->GetChild(i)->IsClassSet("key") || slot->GetChild(i)->IsClassSet("lv")) captions.push_back(slot->GetChild(i));
    ASSERT_EQ(captions.size(), 2u);
    for (const int display : {1280, 1920}) {
        HudMetrics m;
        m.windowWidthPx = 1280;
        m.windowHeightPx = 720;
        m.displayWidthPx = display;
        const float scale = hudAutoScale(m, 6);
        for (Rml::Element* caption : captions) {
            const float dp = caption->computed().fontSize / game->ui->dpRatio();
            EXPECT_GE(dp * scale, 11.0f) << caption->GetClassNames() << " on a " << display << " px display";
        }
    }
}

}  // namespace
}  // namespace qz::test
