// The real program, headless at 800 x 600, against the fake service, in two
// runs (in one they took 22 s on two loaded cores): the
// decoration panel opens with the player's shown decorations drawn in its
// preview from the service's effect frames, an owned decoration is equipped
// (its call carries text arguments, the outcome is told and the data asked
// for again); in the hole tab a hole is upgraded with gold after the pay-with
// question, which opens its first ring slot, and a rune from the bag is set
// into it; the mystery-treasure tab shows the album of the collection and
// moves its highlight to the chosen category, and its creation page builds
// a recipe; the secret bag's marked items are decomposed and the gathered
// fragments redeemed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"
#include "support/IconColour.h"

namespace qz::test {
namespace horcrux_e2e {

using json = nlohmann::json;

// The colour the fake service gives frame `frame` of an effect.
void frameColour(const std::string& code, int frame, int rgb[3]) {
    const std::uint32_t h = crc32(code + "/" + std::to_string(frame));
    rgb[0] = 50 + static_cast<int>(h & 0xff) % 170;
    rgb[1] = 50 + static_cast<int>(h >> 8 & 0xff) % 170;
    rgb[2] = 50 + static_cast<int>(h >> 16 & 0xff) % 170;
}

// Pixels of the picture within 6 of one of the effect's frame colours.
long effectPixels(const std::vector<unsigned char>& px, const std::string& code, int frames) {
    std::vector<std::array<int, 3>> colours;
    for (int f = 0; f < frames; ++f) {
        int rgb[3];
        frameColour(code, f, rgb);
        colours.push_back({rgb[0], rgb[1], rgb[2]});
    }
    long n = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        for (const auto& c : colours)
            if (std::abs(px[i] - c[0]) <= 6 && std::abs(px[i + 1] - c[1]) <= 6 && std::abs(px[i + 2] - c[2]) <= 6) {
                ++n;
                break;
            }
    return n;
}

// Pixels of the picture within 6 of the colour the fake service gives a hole
// tab picture (a hole's stage disc).
long holeArtPixels(const std::vector<unsigned char>& px, const std::string& name) {
    return pixelsNear(px, iconColour(name), 6);
}

// Pixels of the progress bars' golden fill.
long barFillPixels(const std::vector<unsigned char>& px) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        const int r = px[i], g = px[i + 1], b = px[i + 2];
        if (r >= 140 && r - g >= 35 && r - g <= 80 && g - b >= 70) ++n;
    }
    return n;
}

// Pixels of the highlighted category button's teal.
long highlightPixels(const std::vector<unsigned char>& px) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        const int r = px[i], g = px[i + 1], b = px[i + 2];
        if (std::abs(g - b) <= 8 && g - r >= 25 && g >= 45 && g <= 110) ++n;
    }
    return n;
}

// Pixels of the secret bag's gold selection frame.
long markPixels(const std::vector<unsigned char>& px) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        if (std::abs(px[i] - 255) <= 14 && std::abs(px[i + 1] - 212) <= 14 && std::abs(px[i + 2] - 90) <= 14) ++n;
    return n;
}

class HorcruxEndToEnd : public EndToEndTest<> {
protected:
    // The decoration panel opened by its key, running the panel script `steps`.
    bool startPanel(const std::string& steps) {
        writeSettings(R"({"quality":1,"fxLevel":2,"fps":30,"fpsPc":1})");
        return start({"QZ_WINDOW=800x600", "QZ_SYSPANEL=horcrux", "QZ_SAY_LOG=1", "QZ_SYSPANEL_DO=" + steps,
                      shotsEnv()});
    }
    json calls() {
        const json log = json::parse(service.control(R"({"op": "horcrux-log"})"), nullptr, false);
        return log.is_object() ? log.value("calls", json::array()) : json::array();
    }
};

TEST_F(HorcruxEndToEnd, OpensWithThePreviewLayersEquipsUpgradesAHoleWithGoldAndSetsARune) {
    ASSERT_TRUE(startPanel("nada;nada;do:6;nada;tab:1;holeask:1;holego:g;rslot:1;rpick:0;rset;nada;"
                           "tab:3;nada;mcat:2;nada;mtab:1;nada"))
        << client.error();
    std::vector<unsigned char> preview, after, holes, album, category, creation;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(2, preview, w, h)) << "no screenshot of the panel\n" << log();
    ASSERT_TRUE(shot(4, after, w, h)) << "no screenshot after the equip\n" << log();
    ASSERT_TRUE(shot(11, holes, w, h)) << "no screenshot of the hole tab\n" << log();
    ASSERT_TRUE(shot(13, album, w, h)) << "no screenshot of the album page\n" << log();
    ASSERT_TRUE(shot(15, category, w, h)) << "no screenshot of the chosen category\n" << log();
    ASSERT_TRUE(shot(17, creation, w, h)) << "no screenshot of the next page\n" << log();
    // The rune's answer keeps the service's pace, not the steps'.
    EXPECT_TRUE(client.waitUntil([&] { return this->log().find("[say] Runa encaixada.") != std::string::npos; }, 60))
        << this->log();
    client.stop();

    // The album page draws the service's collection: the progress bars'
    // golden fill (the overall one and two of three categories) that the
    // tab's next page, with the same strip and footer, does not have, and
    // the highlighted category button, which the hole tab does not have.
    EXPECT_GT(barFillPixels(album) - barFillPixels(creation), 300) << "no bar fill on the album page";
    EXPECT_NE(album, creation);
    const long albumLit = highlightPixels(album);
    EXPECT_GT(albumLit, 300) << "no highlighted category";
    EXPECT_LT(highlightPixels(holes), albumLit / 4);
    // Choosing a category moves the highlight, which stays one button large.
    EXPECT_NE(album, category) << "choosing a category changed nothing";
    EXPECT_NEAR(highlightPixels(category), albumLit, albumLit / 5);

    // The shown decorations of slots 1, 2 and 4 are drawn in the preview.
    for (const char* code : {"7100001", "7100002", "7100004"})
        EXPECT_GT(effectPixels(preview, code, 6), 40) << "no layer of effect " << code;
    // After the equip the slot-2 decoration is the new one.
    EXPECT_GT(effectPixels(after, "7100006", 6), 40) << "the equipped decoration is not drawn";
    // The hole tab draws the holes' stage pictures from the service; none
    // of them shows on the soul tab.
    EXPECT_GT(holeArtPixels(holes, "hole_p1_t0"), 400) << "no picture of the first hole";
    EXPECT_GT(holeArtPixels(holes, "hole_p2_t1"), 400) << "no picture of the second hole";
    EXPECT_LT(holeArtPixels(after, "hole_p1_t0"), 100);

    const json log = calls();
    std::vector<std::string> methods;
    json equip, hole, rune;
    for (const json& c : log) {
        methods.push_back(c.value("method", ""));
        if (methods.back() == "equipDecoShow") equip = c["args"];
        if (methods.back() == "addDecoHoleLevel") hole = c["args"];
        if (methods.back() == "runeSet") rune = c["args"];
    }
    EXPECT_EQ(equip, json::array({nullptr, "6", "2"})) << log.dump();
    EXPECT_EQ(hole, json::array({nullptr, "1", "gold"})) << log.dump();
    // The first bag rune into the first ring slot (the character's) of hole 1.
    EXPECT_EQ(rune, json::array({nullptr, "0", "1", "0", "1"})) << log.dump();
    // The gold question comes first: no upgrade is sent by the ask itself.
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "addDecoHoleLevel"), 1) << log.dump();
    // Asked on opening, again after each changing call.
    EXPECT_GE(std::count(methods.begin(), methods.end(), "initDecoratePanel"), 4) << log.dump();
    const std::string text = this->log();
    EXPECT_NE(text.find("[say] Horcrux equipado."), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Terra melhorada."), std::string::npos) << text;
    // The service takes the rune only into an open slot: the upgrade opened it.
    EXPECT_NE(text.find("[say] Runa encaixada."), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
}

TEST_F(HorcruxEndToEnd, TheCreationPageBuildsARecipeAndTheSecretBagDecomposesItAndRedeems) {
    ASSERT_TRUE(startPanel("nada;tab:3;mtab:1;nada;mmake:31;nada;mmake:32;nada;"
                           "mtab:2;mslot:0;mslot:1;mresolve;mtab:3;mexchange;nada"))
        << client.error();
    std::vector<unsigned char> built, bag, marked, resolved, exchange;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(8, built, w, h)) << "no screenshot after the builds\n" << log();
    ASSERT_TRUE(shot(10, bag, w, h)) << "no screenshot of the secret bag\n" << log();
    ASSERT_TRUE(shot(12, marked, w, h)) << "no screenshot of the marked bag\n" << log();
    ASSERT_TRUE(shot(13, resolved, w, h)) << "no screenshot after the decomposition\n" << log();
    ASSERT_TRUE(shot(14, exchange, w, h)) << "no screenshot of the exchange\n" << log();
    // The redemption's answer keeps the service's pace, not the steps'.
    EXPECT_TRUE(client.waitUntil([&] { return this->log().find("[say] Fragmentos resgatados.") != std::string::npos; }, 60))
        << this->log();
    client.stop();

    const json log = calls();
    const std::string text = this->log();
    // On the creation page a learned recipe is built in the chosen class; a
    // locked one is asked for too, and the service's refusal is told.
    std::vector<json> makes;
    for (const json& c : log)
        if (c.value("method", "") == "makeMysTre") makes.push_back(c["args"]);
    EXPECT_EQ(makes, (std::vector<json>{json::array({nullptr, "31", "1"}), json::array({nullptr, "32", "1"})}))
        << log.dump();
    EXPECT_NE(text.find("[say] Item construido."), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Receita trancada."), std::string::npos) << text;
    // The secret bag: the two marked cells (the service's item and the one
    // just built) get their frames and are sent; the fragments are redeemed.
    EXPECT_GT(markPixels(marked) - markPixels(bag), 200) << "no selection frames on the marked cells";
    EXPECT_LT(markPixels(resolved), markPixels(marked) / 4) << "the marks outlived the decomposition";
    EXPECT_NE(exchange, resolved);
    json resolve, exchangeArgs;
    for (const json& c : log) {
        if (c.value("method", "") == "mysTreObjResolve") resolve = c["args"];
        if (c.value("method", "") == "exchangeRune") exchangeArgs = c["args"];
    }
    EXPECT_EQ(resolve, json::array({nullptr, "0", "1"})) << log.dump();
    EXPECT_EQ(exchangeArgs, json::array({nullptr})) << log.dump();
    EXPECT_NE(text.find("[say] Misterio decomposto."), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Fragmentos resgatados."), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
}

}  // namespace horcrux_e2e
}  // namespace qz::test
