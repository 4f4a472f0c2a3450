// The knock-out skin preview as the panel drives its document: each theme's
// fixed look (art, text, colours, the hidden K.O. of one theme), the moments
// of the 3.2 s loop that matter (the flash, the impact's bounce and tint,
// the meteor's fall, the sparks), and the drawn preview, where the opening
// flash whitens the art and the theme's art shows once it fades.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/appearance/KoSkins.h"
#include "rml/Rml.h"
#include "tests/panels/appearance/PanelPixels.h"
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test::ko_preview_test {
namespace {

using json = nlohmann::json;

// The value as the document keeps it once set, for comparing like with like.
std::string normalised(const std::string& property, const std::string& value) {
    Rml::ElementPtr probe = std::make_unique<Rml::Element>("div");
    probe->SetProperty(property, value);
    return probe->GetLocalProperty(property);
}

const json& catalogueDoc() {
    static const json doc = {{"items",
                              {{{"theme", "gojo"}, {"name", "Vazio"}},
                               {{"theme", "neon"}, {"name", "Novo"}},
                               {{"theme", "akatsuki"}, {"name", "Nuvem"}}}},
                             {"activeTheme", "gojo"}};
    return doc;
}

class KoPreviewTest : public SignedInPanelTest<KoSkins> {
protected:
    KoPreviewTest() : SignedInPanelTest("ko-skins") {}

    Rml::Element* byId(const std::string& id) {
        Rml::Element* e = panel()->document ? panel()->document->GetElementById(id) : nullptr;
        if (!e) ADD_FAILURE() << "no element " << id;
        return e;
    }
    std::string prop(const std::string& id, const std::string& name) {
        Rml::Element* e = byId(id);
        return e ? e->GetLocalProperty(name) : std::string();
    }
    void expectProp(const std::string& id, const std::string& name, const std::string& value,
                    const std::string& at) {
        EXPECT_EQ(prop(id, name), normalised(name, value)) << at << ": " << id << " " << name;
    }
    // The catalogue in, then `theme` chosen: its loop starts at this moment.
    void choose(const std::string& theme) {
        openPanel("getKoSkins");
        push("onKoSkins", catalogueDoc());
        if (theme != "gojo") act("sel", theme);
    }
    // The preview `t` seconds into the loop, in one step of game time.
    void at(double t) { frame(t); }
};

TEST_F(KoPreviewTest, EachThemeSetsItsArtTextAndColours) {
    struct Case {
        const char* theme;  // "" : before any catalogue
        const char* art;
        const char* colour;
        const char* text;
        const char* size;
        const char* display;
        const char* spark0;  // every third spark
        const char* spark1;
    };
    const Case cases[] = {
        {"", "web/ko/classic.jpg", "#ffd84a", "K.O.", "84dp", "block", "#ff7a2a", "#ffcf6a"},
        {"neon", "web/ko/classic.jpg", "#ffd84a", "K.O.", "84dp", "block", "#ff7a2a", "#ffcf6a"},
        {"gojo", "web/ko/gojo.jpg", "#f2fbff", "K.O.", "84dp", "block", "#be6eff", "#6ecdff"},
        {"madara", "web/ko/madara.jpg", "#ffe2b0", "Tengai Shinsei", "52dp", "block", "#aa78ff", "#ff8c28"},
        {"akatsuki", "web/ko/akatsuki.jpg", "#ffffff", "K.O.", "84dp", "none", "#ffc4b0", "#ff4024"},
    };
    script("getKoSkins", {{"ok", false}, {"error", "falhou"}, {"times", 1}});
    openPanel("getKoSkins");
    for (const Case& c : cases) {
        if (*c.theme) act("sel", c.theme);
        const std::string where = *c.theme ? c.theme : "no catalogue";
        EXPECT_NE(inner("pv-imgbox").find(std::string("src=\"") + c.art + "\""), std::string::npos)
            << where << ": " << inner("pv-imgbox");
        expectProp("pv-kt", "color", c.colour, where);
        expectProp("pv-kt", "font-size", c.size, where);
        expectProp("pv-ks", "font-size", c.size, where);
        EXPECT_EQ(inner("pv-kt"), c.text) << where;
        EXPECT_EQ(inner("pv-ks"), c.text) << where;
        expectProp("pv-ko", "display", c.display, where);
        for (int i : {0, 3, 21}) expectProp("pt" + std::to_string(i), "background-color", c.spark0, where);
        for (int i : {1, 2, 20}) expectProp("pt" + std::to_string(i), "background-color", c.spark1, where);
        if (std::string(c.theme).empty()) push("onKoSkins", {{"items", {{{"theme", "neon"}}, {{"theme", "gojo"}},
                                                                       {{"theme", "akatsuki"}}}}});
    }
    EXPECT_EQ(panel()->selectedTheme, "akatsuki");
}

TEST_F(KoPreviewTest, TheLoopsMomentsFollowTheTimeSinceTheChoice) {
    choose("gojo");
    struct Moment {
        double t;
        const char* flash;
        const char* tint;
        const char* ko;
        const char* scale;
    };
    // From the start: the flash fades, the impact at 0.56 s, settled at 0.81 s, fading out from 2.7 s.
    const Moment moments[] = {
        {0.0, "1.00", "0.00", "0.00", "scale(2.60)"},
        {0.60, "0.00", "0.37", "0.50", "scale(1.55)"},
        {0.21, "0.00", "0.13", "1.00", "scale(1.00)"},  // 0.81 s
        {2.19, "0.12", "0.00", "0.40", "scale(1.00)"},  // 3.00 s: the closing flash
    };
    double clock = 0;
    for (const Moment& m : moments) {
        at(m.t);
        clock += m.t;
        const std::string where = "t " + std::to_string(clock);
        expectProp("pv-flash", "opacity", m.flash, where);
        expectProp("pv-tint", "opacity", m.tint, where);
        expectProp("pv-ko", "opacity", m.ko, where);
        expectProp("pv-ko", "transform", m.scale, where);
    }
    expectProp("pv-img", "opacity", "0.40", "t 3.0");
    // The loop starts over at 3.2 s: 0.1 s into the opening flash.
    at(0.3);
    expectProp("pv-flash", "opacity", "0.33", "t 3.3");
    expectProp("pv-img", "opacity", "1.00", "t 3.3");
    expectProp("pv-met", "display", "none", "gojo has no meteor");
    expectProp("pv-wave", "display", "none", "the wave stays hidden");
}

TEST_F(KoPreviewTest, TheMeteorFallsOnlyForItsThemeBeforeTheImpact) {
    choose("madara");
    at(0.03);
    expectProp("pv-met", "display", "block", "t 0.03");
    expectProp("pv-met", "left", "580dp", "t 0.03");
    expectProp("pv-met", "top", "-110dp", "t 0.03");
    expectProp("pv-met", "width", "40dp", "t 0.03");
    at(0.529);  // t 0.559, just before the impact: almost at its end
    expectProp("pv-met", "display", "block", "t 0.559");
    EXPECT_NEAR(std::atof(prop("pv-met", "width").c_str()), 149.4, 0.5);
    at(0.01);  // 0.569: the impact
    expectProp("pv-met", "display", "none", "t 0.569");
}

TEST_F(KoPreviewTest, AHiddenKnockOutTextIsNeverDriven) {
    choose("akatsuki");
    at(0.0);
    expectProp("pv-ko", "display", "none", "akatsuki");
    const std::string opacity = prop("pv-ko", "opacity"), transform = prop("pv-ko", "transform");
    for (double step : {0.56, 0.3, 1.0}) {
        at(step);
        EXPECT_EQ(prop("pv-ko", "opacity"), opacity) << step;
        EXPECT_EQ(prop("pv-ko", "transform"), transform) << step;
    }
    // Another theme drives it again.
    act("sel", "gojo");
    at(0.81);
    expectProp("pv-ko", "display", "block", "gojo");
    expectProp("pv-ko", "transform", "scale(1.00)", "gojo");
}

TEST_F(KoPreviewTest, SparksStayInTheAreaAndRepeatOnEveryOpening) {
    choose("gojo");
    at(1.3);
    std::string first[22];
    for (int i = 0; i < 22; ++i) {
        const std::string id = "pt" + std::to_string(i);
        const double left = std::atof(prop(id, "left").c_str()), top = std::atof(prop(id, "top").c_str());
        const double side = std::atof(prop(id, "width").c_str());
        EXPECT_GE(left, -6.0) << id;
        EXPECT_LE(left, 542.0) << id;
        EXPECT_GT(top, -6.0) << id;
        EXPECT_LE(top, 232.0) << id;
        EXPECT_GE(side, 2.0) << id;
        EXPECT_LT(side, 5.0) << id;
        EXPECT_EQ(prop(id, "width"), prop(id, "height")) << id;
        first[i] = prop(id, "left") + " " + prop(id, "top") + " " + prop(id, "opacity");
    }
    // Not all in one place.
    EXPECT_NE(first[0], first[1]);
    act("close");
    game->openSysPanel("ko-skins");
    settle("getKoSkins");
    at(1.3);
    for (int i = 0; i < 22; ++i) {
        const std::string id = "pt" + std::to_string(i);
        EXPECT_EQ(prop(id, "left") + " " + prop(id, "top") + " " + prop(id, "opacity"), first[i]) << id;
    }
}

class KoPreviewPixelTest : public PanelPixelTest<KoSkins> {
protected:
    KoPreviewPixelTest() : PanelPixelTest("ko-skins") {}
};

TEST_F(KoPreviewPixelTest, TheOpeningFlashWhitensThePreviewAndTheThemesArtShowsAfter) {
    openPanel("getKoSkins");
    push("onKoSkins", catalogueDoc());
    // The art decodes on the interface's loader: frames until the preview is no longer black.
    drawn(0.0);
    const Rgb black{0, 0, 0};
    // Points of the 536 x 226 preview at (12, 40), clear of the label.
    const float x = 12 + 400, y = 40 + 180;
    for (int i = 0; i < 100 && distance(at(x, y), black) < 30; ++i) drawn(0.0);
    act("sel", "neon");
    act("sel", "gojo");  // the loop restarts: the full flash
    drawn(0.0);
    const Rgb flash = at(x, y);
    EXPECT_GE(flash.r + flash.g + flash.b, 3 * 235) << "no flash: " << flash;
    drawn(1.6);  // the middle of the loop: no flash, no tint
    drawn(0.0);  // the document takes the new values on the next frame
    const Rgb gojo = at(x, y);
    EXPECT_GE(distance(gojo, flash), 120) << gojo;
    EXPECT_GE(distance(gojo, black), 30) << "no art drawn: " << gojo;
    // Another theme's art at the same moment of its loop looks different.
    act("sel", "neon");
    drawn(1.6);
    for (int i = 0; i < 100 && distance(at(x, y), gojo) < 30; ++i) drawn(0.0);
    EXPECT_GE(distance(at(x, y), gojo), 30) << "the classic art looks like gojo's: " << at(x, y);
}

}  // namespace
}  // namespace qz::test::ko_preview_test
