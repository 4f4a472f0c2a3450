// The white space between a text run and an inline element beside it, laid
// out with the real font engine and drawn the way a window scaled to fit
// draws its text (each run rasterised at the size it is drawn): the gap the
// layout leaves is one space wide, and the drawn words keep it at every
// scale, whichever side of the element the space stands on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rml/Rml.h"
#include "rml/text/FontEngine.h"

namespace inlinespacing {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";

struct DrawnRun {
    std::string text;
    float wordStart = 0, wordEnd = 0;  // where its first word starts and its last ends, in layout pixels
    float inkLeft = 0, inkRight = 0;   // its first and last drawn glyph on screen
};

class InlineSpacingTest : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override {
        family = fonts.loadInterfaceFonts("/nonexistent-ui-dir/", kDejaVu);
        // The fonts are one of the packages the project installs: their absence is a failure.
        ASSERT_EQ(family, "DejaVu Sans") << "no DejaVu Sans in " << kDejaVu;
        context = Rml::CreateContext("main", {800, 600}, &fonts);
    }

    // The runs of `body` (in a block of `fontPx` text) drawn zoomed by `scale`.
    std::vector<DrawnRun> draw(const std::string& body, float fontPx, float scale) {
        const std::string rml = "<rml><head><style>body{font-family:" + family + ";} #t{width:2000px; font-size:" +
                                std::to_string(fontPx) + "px;}</style></head><body><div id=\"t\">" + body +
                                "</div></body></rml>";
        Rml::ElementDocument* doc = context->LoadDocumentFromMemory(rml, "spacing.rml");
        doc->Show();
        context->Update();
        std::vector<Rml::DocumentPaint> paint;
        context->RenderDocuments(paint);
        std::vector<DrawnRun> out;
        for (const Rml::DocumentPaint& p : paint)
            for (const Rml::DisplayCommand& c : p.commands->commands) {
                const auto* run = std::get_if<Rml::GlyphRunCommand>(&c);
                if (!run) continue;
                std::vector<Rml::GlyphQuad> quads;
                fonts.generateRunGlyphs(run->face, run->sizePx, scale, run->text, run->position.x * scale,
                                           run->position.y * scale, {}, quads);
                if (quads.empty()) continue;
                DrawnRun d;
                d.text = run->text;
                const std::string_view text = run->text;
                const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
                d.wordStart = run->position.x + fonts.textWidth(run->face, run->sizePx, text.substr(0, first));
                d.wordEnd = run->position.x + fonts.textWidth(run->face, run->sizePx, text.substr(0, last + 1));
                d.inkLeft = quads.front().x0;
                d.inkRight = quads.back().x1;
                out.push_back(d);
            }
        doc->Close();
        context->Update();
        return out;
    }

    Rml::FontEngine fonts;
    std::string family;
    std::unique_ptr<Rml::Context> context;
};

TEST_P(InlineSpacingTest, WordsBesideABoldSpanKeepTheSpaceBetweenThem) {
    const float scale = GetParam();
    // Text before the span ends in a space; text after it starts with one.
    const std::string body = "Ao coletar h\xC3\xA1 chance de <b>Fragmento de Or\xC3\xA1" "culo</b> permite coleta";
    for (float fontPx : {8.75f, 10.5f, 13.0f}) {
        SCOPED_TRACE("font " + std::to_string(fontPx) + " px, scale " + std::to_string(scale));
        const std::vector<DrawnRun> runs = draw(body, fontPx, scale);
        ASSERT_EQ(runs.size(), 3u);
        const float space = fonts.textWidth(fonts.getFontFaceHandle(family, fontPx, false, false), fontPx, " ");
        ASSERT_GT(space, 0.0f);
        for (int k = 0; k < 2; ++k) {
            const DrawnRun& a = runs[static_cast<size_t>(k)];
            const DrawnRun& b = runs[static_cast<size_t>(k) + 1];
            SCOPED_TRACE("\"" + a.text + "\" | \"" + b.text + "\"");
            // The layout leaves one space between the words.
            EXPECT_NEAR(b.wordStart - a.wordEnd, space, 0.01f);
            // Drawn, the words do not touch: at least one empty pixel column
            // between the last glyph of one and the first of the next, and
            // no more than a pixel and a half short of the space (each
            // glyph's box stands on whole pixels and holds its antialiased
            // edge).
            const float gap = b.inkLeft - a.inkRight;
            EXPECT_GE(gap, std::max(1.0f, space * scale - 1.5f))
                << "ink " << a.inkRight << " .. " << b.inkLeft << ", space " << space * scale;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, InlineSpacingTest,
                         ::testing::Values(0.5f, 0.6f, 0.7f, 0.75f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.25f, 1.3f, 1.4f,
                                           1.5f, 1.6f));

}  // namespace inlinespacing
