// The built-in bitmap font: folding UTF-8 to ASCII, the glyph set and how
// text is drawn.
#include "app/render/BitmapFont.h"
#include "tests/render/RenderFixture.h"

namespace qz::test {
namespace {

TEST(FoldToAscii, MapsLatinLettersAndReplacesOtherSequences) {
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"Hello, world! 123 ~{}", "Hello, world! 123 ~{}"},
        {"a\xC3\xA7\xC3\xA3o", "acao"},                                   // ação
        {"\xC3\x80\xC3\x89\xC3\x8E\xC3\x95\xC3\x9C", "AEIOU"},            // ÀÉÎÕÜ
        {"\xC3\xA0\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA\xC3\xBF", "aeiouy"},   // àéíóúÿ
        {"\xC3\x87\xC3\xB1\xC3\x91\xC3\xB8", "CnNo"},                     // ÇñÑø
        {"\xC3\x97\xC3\xB7", "??"},                                       // × ÷ are not letters
        {"\xC3\x9F", "s"},                                                // ß
        {"\xC2\xBA", "?"},                                                // º (lead 0xC2)
        {"\xE2\x82\xAC 5", "? 5"},                                        // €
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},                               // two CJK characters
        {"\xF0\x9F\x98\x80!", "?!"},                                      // emoji
        {"x\x80y", "x?y"},                                                // stray continuation byte
        {"\xC3", "?"},                                                    // cut-off sequence
        {"\xC3" "A", "?A"},                                               // lead without continuation
        {"\xE2\x82", "?"},                                                // cut-off three-byte sequence
    };
    for (const auto& c : cases) EXPECT_EQ(foldToAscii(c.input), c.expected) << c.input;
}

TEST(AsciiGlyphs, EveryPrintableCharacterButSpaceHasPixels) {
    for (int c = 32; c <= 126; ++c) {
        const std::uint8_t* glyph = asciiGlyph(static_cast<char>(c));
        ASSERT_NE(glyph, nullptr) << c;
        int bits = 0;
        for (int row = 0; row < 8; ++row) bits += __builtin_popcount(glyph[row]);
        if (c == ' ') EXPECT_EQ(bits, 0);
        else EXPECT_GT(bits, 0) << static_cast<char>(c);
    }
    EXPECT_EQ(asciiGlyph('\n'), nullptr);
    EXPECT_EQ(asciiGlyph(static_cast<char>(127)), nullptr);
    // Glyphs differ pairwise, so no character silently reuses another.
    for (int a = 33; a <= 126; ++a)
        for (int b = a + 1; b <= 126; ++b)
            EXPECT_FALSE(std::equal(asciiGlyph(static_cast<char>(a)), asciiGlyph(static_cast<char>(a)) + 8,
                                    asciiGlyph(static_cast<char>(b))))
                << static_cast<char>(a) << " " << static_cast<char>(b);
}

class BitmapFontTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(createFontTexture(font, renderer));
    }
    void TearDown() override {
        releaseFontTexture(font, renderer);
        EXPECT_FALSE(font);
        RenderTest::TearDown();
    }
    GpuTexture font;
};

TEST_F(BitmapFontTest, TextureIs512By256) {
    EXPECT_EQ(font.width, 512);
    EXPECT_EQ(font.height, 256);
    GpuTexture old = font;
    ASSERT_TRUE(createFontTexture(font, renderer));   // rebuilding replaces the old texture
    EXPECT_NE(font.texture, nullptr);
    (void)old;
}

TEST_F(BitmapFontTest, OneQuadPerVisibleCharacterAndTwiceWithShadow) {
    frame([&] { drawAsciiText(font, renderer, 0, 0, 8, "Hi there", rgba(255, 255, 255), false); });
    EXPECT_EQ(renderer.frameQuads, 7);
    frame([&] { drawAsciiText(font, renderer, 0, 0, 8, "Hi there", rgba(255, 255, 255), true); });
    EXPECT_EQ(renderer.frameQuads, 14);
    frame([&] { drawAsciiText(GpuTexture{}, renderer, 0, 0, 8, "Hi", rgba(255, 255, 255), true); });
    EXPECT_EQ(renderer.frameQuads, 0);
}

// "I" at size 20 (2.5 pixels per glyph pixel): its stem is glyph column 3,
// screen x 7.5..10; the shadow, 2 pixels right and down, reaches x 12.
TEST_F(BitmapFontTest, DrawsGlyphPixelsWithAShadowOffsetByATenthOfTheSize) {
    frame([&] {
        fill(0, 0, 64, 64, rgba(255, 255, 255));
        drawAsciiText(font, renderer, 0, 0, 20, "I", rgba(255, 0, 0), true);
    });
    EXPECT_RGB_NEAR(at(8, 8), 255, 0, 0, 0);     // stem
    EXPECT_RGB_NEAR(at(11, 10), 0, 0, 0, 0);     // shadow beside the stem
    EXPECT_RGB_NEAR(at(4, 10), 255, 255, 255, 0);
    EXPECT_RGB_NEAR(at(30, 10), 255, 255, 255, 0);

    // Characters advance by the size: the second "I" starts 20 pixels on.
    frame([&] { drawAsciiText(font, renderer, 0, 0, 20, "II", rgba(255, 255, 255), false); });
    EXPECT_RGB_NEAR(at(28, 8), 255, 255, 255, 0);
    EXPECT_RGB_NEAR(at(18, 8), 0, 0, 0, 0);

    // Small sizes still get a one-pixel shadow.
    frame([&] {
        fill(0, 0, 64, 64, rgba(255, 255, 255));
        drawAsciiText(font, renderer, 0, 0, 8, "|", rgba(255, 255, 255), true);
    });
    EXPECT_RGB_NEAR(at(4, 3), 0, 0, 0, 0);       // "|" is column 3 (x 3..4); its shadow is at x 4
}

} // namespace
} // namespace qz::test
