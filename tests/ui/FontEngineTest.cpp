#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "rml/text/FontEngine.h"
#include "rml/text/Utf8.h"

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";

class FontEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        family = engine.loadInterfaceFonts("/nonexistent-ui-dir/", kDejaVu);
        ASSERT_EQ(family, "DejaVu Sans");
    }
    Rml::FontEngine engine;
    std::string family;
};

TEST(Utf8, DecodesValidAndReplacesMalformedSequences) {
    struct Case { const char* name; std::string text; std::u32string expected; };
    const Case cases[] = {
        {"ascii", "Ab", U"Ab"},
        {"latin1 letters", "\xC3\xA7\xC3\xA3o", U"\u00E7\u00E3o"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"lone continuation", "a\x80" "b", U"a\uFFFDb"},
        {"truncated at end", "a\xC3", U"a\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"bad continuation", "\xE2\x28\xA1", U"\uFFFD(\uFFFD"},
    };
    for (const Case& c : cases) {
        std::u32string got;
        std::size_t pos = 0;
        while (pos < c.text.size()) got += Rml::decodeUtf8(c.text, pos);
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(Rml::countCodePoints(c.text), c.expected.size()) << c.name;
    }
    std::string round;
    for (char32_t cp : std::u32string(U"\u00E7\u20AC\U0001F600x")) Rml::appendUtf8(round, cp);
    EXPECT_EQ(round, "\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80x");
}

TEST_F(FontEngineTest, MetricsFollowTheFaceDesignAtTheRequestedSize) {
    Rml::FontFaceHandle h = engine.getFontFaceHandle("DejaVu Sans", 20.0f, false, false);
    ASSERT_NE(h, 0u);
    Rml::FontMetrics m = engine.metrics(h);
    // DejaVu Sans: 2048 units per em, ascender 1901, descender -483.
    EXPECT_NEAR(m.ascent, 20.0f * 1901 / 2048, 0.01f);
    EXPECT_NEAR(m.descent, 20.0f * 483 / 2048, 0.01f);
    EXPECT_GT(m.lineHeight, m.ascent + m.descent - 0.01f);
    EXPECT_GT(m.xHeight, 9.0f);
    EXPECT_LT(m.xHeight, 12.0f);
    // Doubling the size doubles the advances.
    Rml::FontFaceHandle h40 = engine.getFontFaceHandle("DejaVu Sans", 40.0f, false, false);
    EXPECT_NEAR(engine.stringWidth(h40, "Quorvane"), 2 * engine.stringWidth(h, "Quorvane"), 0.05f);
}

TEST_F(FontEngineTest, FaceLookupReusesHandlesAndFallsBackToTheDefaultFamily) {
    Rml::FontFaceHandle a = engine.getFontFaceHandle("DejaVu Sans", 14.0f, false, false);
    EXPECT_EQ(engine.getFontFaceHandle("dejavu sans", 14.0f, false, false), a);
    EXPECT_EQ(engine.getFontFaceHandle("NoSuchFont, 'DejaVu Sans'", 14.0f, false, false), a);
    EXPECT_EQ(engine.getFontFaceHandle("Unknown", 14.0f, false, false), a);
    Rml::FontFaceHandle bold = engine.getFontFaceHandle("DejaVu Sans", 14.0f, true, false);
    EXPECT_NE(bold, a);
    EXPECT_GT(engine.stringWidth(bold, "negrito"), engine.stringWidth(a, "negrito"));
    Rml::FontEngine empty;
    EXPECT_EQ(empty.getFontFaceHandle("DejaVu Sans", 14.0f, false, false), 0u);
    EXPECT_EQ(empty.stringWidth(0, "abc"), 0.0f);
}

TEST_F(FontEngineTest, WidthsAddAdvancesAndKerning) {
    Rml::FontFaceHandle h = engine.getFontFaceHandle("DejaVu Sans", 32.0f, false, false);
    float a = engine.advance(h, 'A');
    float v = engine.advance(h, 'V');
    float k = engine.kerning(h, 'A', 'V');
    EXPECT_LT(k, 0.0f) << "DejaVu Sans kerns A-V";
    EXPECT_NEAR(engine.stringWidth(h, "AV"), a + v + k, 0.001f);
    EXPECT_NEAR(engine.stringWidth(h, "V", 'A'), v + k, 0.001f);
    // Multi-byte text measures per code point, not per byte.
    float c = engine.advance(h, 0xE7);
    EXPECT_NEAR(engine.stringWidth(h, "\xC3\xA7"), c, 0.001f);
    EXPECT_GT(c, 5.0f);
    EXPECT_EQ(engine.stringWidth(h, ""), 0.0f);
}

// Glyph pages that no frame draws any more (the text of windows closed long
// ago, or of a window zoomed while it opened, rasterised at every size it
// passed through) are given back, rows and all, while the page of the text
// still drawn stays; later glyphs fill the slots given back before the atlas
// grows, and a glyph of a page given back is rasterised again, whole, when
// it is drawn again.
TEST_F(FontEngineTest, GlyphPagesNoFrameDrawsAreGivenBackAndTheirGlyphsComeBackWhenDrawn) {
    Rml::GlyphAtlas& atlas = engine.atlas();
    const Rml::FontFaceHandle shown = engine.getFontFaceHandle(family, 16.0f, false, false);
    const std::string line = "Ol\xC3\xA1, Quorvane!";
    std::vector<Rml::GlyphQuad> quads;
    const auto frame = [&](float bigSize, const std::string& big) {
        engine.beginFrame();
        quads.clear();
        engine.generateGlyphs(shown, line, 0, 20, {}, quads);
        if (!big.empty())
            engine.generateGlyphs(engine.getFontFaceHandle(family, bigSize, false, false), big, 0, 200, {}, quads);
    };
    // Large letters at a new size each frame until three pages are open:
    // the line's glyphs lie on the first, the letters on all of them.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    float size = static_cast<float>(atlas.pageSize()) / 10.0f;
    for (int i = 0; i < 200 && atlas.pageCount() < 3; ++i) frame(size += 1.0f, letters);
    // The last size: its letters lie on the last page.
    const float last = size;
    ASSERT_EQ(atlas.pageCount(), 3);
    ASSERT_LT(atlas.pageCount(), atlas.pageLimit());
    frame(0, "");
    const int linePage = quads.front().page;
    for (const Rml::GlyphQuad& q : quads) ASSERT_EQ(q.page, linePage);

    // Only the line drawn, frame after frame, until the letters' pages go.
    int frames = 0;
    for (; frames < 100000 && atlas.livePages() > 1; ++frames) frame(0, "");
    ASSERT_EQ(atlas.livePages(), 1) << "the pages of the letters no frame draws stay";
    EXPECT_GT(frames, 60) << "given back at once, not after a while unseen";
    for (int p = 0; p < atlas.pageCount(); ++p) {
        if (p == linePage) {
            EXPECT_FALSE(atlas.page(p).released);
            EXPECT_GT(atlas.page(p).rowsHeld(), 0);
        } else {
            EXPECT_TRUE(atlas.page(p).released) << p;
            EXPECT_EQ(atlas.page(p).rgba.capacity(), 0u) << p;
        }
    }
    // The line still draws from its page as it did.
    frame(0, "");
    for (const Rml::GlyphQuad& q : quads) EXPECT_EQ(q.page, linePage);

    // A letter of a page given back, drawn again: rasterised anew into a
    // slot given back (no fourth page), with its ink, as a fresh engine
    // draws it.
    const float again = last;
    frame(again, "W");
    EXPECT_EQ(atlas.pageCount(), 3);
    EXPECT_EQ(atlas.livePages(), 2);
    const Rml::GlyphQuad w = quads.back();
    EXPECT_NE(w.page, linePage);
    EXPECT_FALSE(atlas.page(w.page).released);
    Rml::FontEngine fresh;
    ASSERT_EQ(fresh.loadInterfaceFonts("/nonexistent-ui-dir/", kDejaVu), family);
    std::vector<Rml::GlyphQuad> freshQuads;
    fresh.generateGlyphs(fresh.getFontFaceHandle(family, again, false, false), "W", 0, 200, {}, freshQuads);
    ASSERT_EQ(freshQuads.size(), 1u);
    const Rml::GlyphQuad& f = freshQuads.front();
    EXPECT_EQ(w.x1 - w.x0, f.x1 - f.x0);
    EXPECT_EQ(w.y0, f.y0);
    EXPECT_EQ(w.y1, f.y1);
    const auto coverage = [](const Rml::GlyphAtlas& a, const Rml::GlyphQuad& q) {
        const Rml::GlyphPage& pg = a.page(q.page);
        const int x0 = static_cast<int>(std::lround(q.u0 * static_cast<float>(a.pageSize())));
        const int y0 = static_cast<int>(std::lround(q.v0 * static_cast<float>(a.pageSize())));
        std::vector<std::uint8_t> out;
        for (int y = y0; y < y0 + static_cast<int>(q.y1 - q.y0); ++y)
            for (int x = x0; x < x0 + static_cast<int>(q.x1 - q.x0); ++x)
                out.push_back(pg.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(pg.width) + static_cast<std::size_t>(x)) * 4u + 3u]);
        return out;
    };
    const std::vector<std::uint8_t> drawnAgain = coverage(atlas, w);
    EXPECT_EQ(drawnAgain, coverage(fresh.atlas(), f));
    long ink = 0;
    for (std::uint8_t v : drawnAgain) ink += v;
    EXPECT_GT(ink, 0);
}

TEST_F(FontEngineTest, GlyphGenerationMatchesMeasuredWidthAndFillsTheAtlas) {
    Rml::FontFaceHandle h = engine.getFontFaceHandle("DejaVu Sans", 16.0f, false, false);
    std::vector<Rml::GlyphQuad> quads;
    float w = engine.generateGlyphs(h, "Ol\xC3\xA1 mundo", 10.0f, 30.0f, {}, quads);
    EXPECT_NEAR(w, engine.stringWidth(h, "Ol\xC3\xA1 mundo"), 0.001f);
    ASSERT_EQ(quads.size(), 8u);  // nine code points; the space draws nothing
    EXPECT_GE(quads[0].x0, 10.0f);
    EXPECT_LT(quads[0].y0, 30.0f);
    EXPECT_NEAR(quads[0].y1, 30.0f, 1.5f);  // 'O' sits on the baseline
    ASSERT_GE(engine.atlas().pageCount(), 1);
    const Rml::GlyphPage& page = engine.atlas().page(quads[0].page);
    EXPECT_TRUE(page.dirty());
    // Premultiplied white: every channel equals the coverage.
    int ink = 0;
    for (std::size_t i = 0; i < page.rgba.size(); i += 4) {
        ASSERT_EQ(page.rgba[i], page.rgba[i + 3]);
        ink += page.rgba[i + 3] > 128;
    }
    EXPECT_GT(ink, 50);
    // Outline and blur variants are larger than the plain glyph.
    std::vector<Rml::GlyphQuad> outlined, blurred;
    engine.generateGlyphs(h, "O", 0, 30, {2.0f, 0.0f}, outlined);
    engine.generateGlyphs(h, "O", 0, 30, {0.0f, 3.0f}, blurred);
    std::vector<Rml::GlyphQuad> plain;
    engine.generateGlyphs(h, "O", 0, 30, {}, plain);
    ASSERT_EQ(outlined.size(), 1u);
    ASSERT_EQ(blurred.size(), 1u);
    EXPECT_NEAR(outlined[0].x1 - outlined[0].x0, plain[0].x1 - plain[0].x0 + 4, 1.5f);
    EXPECT_NEAR(blurred[0].x1 - blurred[0].x0, plain[0].x1 - plain[0].x0 + 6, 0.5f);
}

TEST(FontEngineFallback, MissingCharactersComeFromTheFallbackFamily) {
    // DejaVu Serif has no black star; DejaVu Sans has one.
    Rml::FontEngine engine;
    ASSERT_TRUE(engine.loadFontFile(std::string(kDejaVu) + "DejaVuSerif.ttf"));
    ASSERT_TRUE(engine.loadFontFile(std::string(kDejaVu) + "DejaVuSans.ttf"));
    engine.setFallbackFamily("DejaVu Sans");
    Rml::FontFaceHandle serif = engine.getFontFaceHandle("DejaVu Serif", 21, false, false);
    Rml::FontFaceHandle sans = engine.getFontFaceHandle("DejaVu Sans", 21, false, false);
    const std::string star = "\xE2\x98\x85";
    EXPECT_NEAR(engine.stringWidth(serif, star), engine.stringWidth(sans, star), 0.001f);
    // Characters the face has still come from it.
    EXPECT_NE(engine.advance(serif, 'a'), engine.advance(sans, 'a'));
    std::vector<Rml::GlyphQuad> quads;
    engine.generateGlyphs(serif, "a" + star + "b", 0, 20, {}, quads);
    EXPECT_EQ(quads.size(), 3u);
}

TEST(FontEngineFiles, MissingStylesAreSynthesised) {
    Rml::FontEngine engine;
    ASSERT_TRUE(engine.loadFontFile(std::string(kDejaVu) + "DejaVuSans.ttf"));
    Rml::FontFaceHandle regular = engine.getFontFaceHandle("DejaVu Sans", 24, false, false);
    Rml::FontFaceHandle bold = engine.getFontFaceHandle("DejaVu Sans", 24, true, false);
    Rml::FontFaceHandle italic = engine.getFontFaceHandle("DejaVu Sans", 24, false, true);
    ASSERT_NE(bold, regular);
    ASSERT_NE(italic, regular);
    // Emboldening widens every advance by a 24th of the size.
    EXPECT_NEAR(engine.stringWidth(bold, "abcd"), engine.stringWidth(regular, "abcd") + 4 * 1.0f, 0.01f);
    EXPECT_NEAR(engine.stringWidth(italic, "abcd"), engine.stringWidth(regular, "abcd"), 0.01f);
    std::vector<Rml::GlyphQuad> r, i;
    engine.generateGlyphs(regular, "l", 0, 30, {}, r);
    engine.generateGlyphs(italic, "l", 0, 30, {}, i);
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(i.size(), 1u);
    EXPECT_GT(i[0].x1 - i[0].x0, r[0].x1 - r[0].x0 + 2);  // slanted stem is wider
}

TEST(FontEngineFiles, RegularTextPrefersTheBookWeight) {
    // ExtraLight sorts before Book and has the same family name.
    Rml::FontEngine engine;
    ASSERT_TRUE(engine.loadFontFile(std::string(kDejaVu) + "DejaVuSans-ExtraLight.ttf"));
    ASSERT_TRUE(engine.loadFontFile(std::string(kDejaVu) + "DejaVuSans.ttf"));
    Rml::FontEngine book;
    ASSERT_TRUE(book.loadFontFile(std::string(kDejaVu) + "DejaVuSans.ttf"));
    Rml::FontEngine light;
    ASSERT_TRUE(light.loadFontFile(std::string(kDejaVu) + "DejaVuSans-ExtraLight.ttf"));
    // The two weights share advances; their ink tells them apart.
    auto ink = [](Rml::FontEngine& e) {
        std::vector<Rml::GlyphQuad> quads;
        e.generateGlyphs(e.getFontFaceHandle("DejaVu Sans", 20, false, false), "Quorvane", 0, 20, {}, quads);
        long sum = 0;
        for (std::size_t i = 3; i < e.atlas().page(0).rgba.size(); i += 4) sum += e.atlas().page(0).rgba[i];
        return sum;
    };
    const long bookInk = ink(book);
    EXPECT_GT(bookInk, ink(light) * 3 / 2);
    EXPECT_EQ(ink(engine), bookInk);
}

TEST(FontEngineFiles, BrokenFontFileIsRefusedAndNotFatal) {
    auto dir = std::filesystem::temp_directory_path() / "qz-ui-fonts-test";
    std::filesystem::create_directories(dir / "fonts");
    {
        FILE* f = fopen((dir / "fonts" / "broken.ttf").string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs("not a font", f);
        fclose(f);
    }
    Rml::FontEngine engine;
    EXPECT_EQ(engine.loadFontFolder((dir / "fonts").string()), 0);
    EXPECT_EQ(engine.loadInterfaceFonts(dir.string() + "/", "/nonexistent/"), "");
    EXPECT_EQ(engine.getFontFaceHandle("Verdana", 12, false, false), 0u);
    std::filesystem::remove_all(dir);
}

} // namespace
