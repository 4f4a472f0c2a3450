// A style sheet many documents link (or a document loaded again) is parsed
// once and its rules shared; what tells two sheets apart is their text, so
// a sheet changed on disk or written anew in memory is parsed again, and a
// shared sheet styles as a fresh parse of it would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RmlTestSupport.h"
#include "rml/style/StyleSheet.h"

namespace {

using rmltest::ContextFixture;
using rmltest::LogCapture;

// A shown document at `url` linking `sheets` in order, then holding the
// <style> block `block`; its body is one <div id="x" class="c">.
Rml::ElementDocument* linking(ContextFixture& f, const std::vector<std::string>& sheets, const std::string& block = "",
                              const std::string& url = "ui/doc.rml") {
    std::string head;
    for (const std::string& s : sheets) head += "<link type=\"text/rcss\" href=\"" + s + "\"/>";
    if (!block.empty()) head += "<style>" + block + "</style>";
    Rml::ElementDocument* doc = f.context->LoadDocumentFromMemory(
        "<rml><head>" + head + "</head><body><div id=\"x\" class=\"c\">t</div></body></rml>", url);
    doc->Show();
    f.context->Update();
    return doc;
}

float widthOf(Rml::ElementDocument* doc) { return doc->GetElementById("x")->GetOffsetWidth(); }

TEST(StyleSheetReuse, DocumentsWithTheSameSheetsShareOneParse) {
    const std::string sheet = "#x { width: 31px; height: 5px; } .c { color: #102030; }";
    const std::string block = ".c { padding-left: 2px; }";
    ContextFixture f;
    f.files["ui/shared.rcss"] = sheet;
    Rml::ElementDocument* a = linking(f, {"shared.rcss"}, block);
    Rml::ElementDocument* b = linking(f, {"shared.rcss"}, block);
    // Another interface's context (a game built anew) reads the same file.
    ContextFixture g;
    g.files["ui/shared.rcss"] = sheet;
    Rml::ElementDocument* c = linking(g, {"shared.rcss"}, block);
    EXPECT_EQ(&a->styleSheet(), &b->styleSheet());
    EXPECT_EQ(&a->styleSheet(), &c->styleSheet());
    for (Rml::ElementDocument* doc : {a, b, c}) {
        EXPECT_FLOAT_EQ(widthOf(doc), 33.0f);  // 31 px and the block's padding
        EXPECT_EQ(doc->GetElementById("x")->GetProperty("color"), "#102030");
    }
}

TEST(StyleSheetReuse, AChangedSheetIsParsedAgain) {
    struct Case {
        const char* what;
        bool onDisk;  // the linked file changes; else the document's own <style> block
    } cases[] = {{"the linked file", true}, {"the style block", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContextFixture f;
        auto text = [](int width) { return "#x { width: " + std::to_string(width) + "px; height: 3px; }"; };
        std::vector<std::string> linked;
        if (c.onDisk) {
            linked = {"changing.rcss"};
            f.files["ui/changing.rcss"] = text(41);
        }
        Rml::ElementDocument* before = linking(f, linked, c.onDisk ? "" : text(41));
        if (c.onDisk) f.files["ui/changing.rcss"] = text(43);
        Rml::ElementDocument* after = linking(f, linked, c.onDisk ? "" : text(43));
        EXPECT_NE(&before->styleSheet(), &after->styleSheet());
        EXPECT_FLOAT_EQ(widthOf(after), 43.0f);
        // The document read first keeps the rules it was given.
        before->GetElementById("x")->SetClass("again", true);
        f.context->Update();
        EXPECT_FLOAT_EQ(widthOf(before), 41.0f);
    }
}

// The same sheet after different ones cascades after them: a shared parse
// is never one made behind other rules.
TEST(StyleSheetReuse, SharedSheetsCascadeAsAFreshParse) {
    struct Case {
        std::vector<std::string> sheets;
        float width;
    } cases[] = {
        {{"wide.rcss", "narrow.rcss"}, 20.0f},
        {{"narrow.rcss"}, 20.0f},
        {{"narrow.rcss", "wide.rcss"}, 50.0f},
        {{"wide.rcss"}, 50.0f},
    };
    ContextFixture f;
    f.files["ui/wide.rcss"] = "#x { width: 50px; }";
    f.files["ui/narrow.rcss"] = "#x { width: 20px; }";
    // Each order twice, the second time from what the first one left.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.sheets.front() + (c.sheets.size() > 1 ? " + " + c.sheets.back() : "") + " round " +
                         std::to_string(round));
            EXPECT_FLOAT_EQ(widthOf(linking(f, c.sheets)), c.width);
        }
}

// Sprite sources are relative to the sheet's own folder: one text in two
// folders names two images.
TEST(StyleSheetReuse, SpritesOfOneTextFollowTheFolderOfEachSheet) {
    const std::string sheet = "@spritesheet parts { src: parts.png; knob: 1px 2px 3px 4px; }";
    ContextFixture f;
    f.files["one/parts.rcss"] = sheet;
    f.files["two/parts.rcss"] = sheet;
    for (const char* dir : {"one", "two"}) {
        Rml::ElementDocument* doc = linking(f, {"parts.rcss"}, "", std::string(dir) + "/doc.rml");
        const Rml::Style::Sprite* knob = doc->styleSheet().findSprite("knob");
        ASSERT_NE(knob, nullptr) << dir;
        EXPECT_EQ(knob->image, std::string(dir) + "/parts.png");
        EXPECT_FLOAT_EQ(knob->rect.y, 2.0f);
    }
}

// A sheet with a fault is reported for every document that has it, as the
// first one reported it, and the sheets after it still apply.
TEST(StyleSheetReuse, AFaultySheetIsReportedForEveryDocument) {
    const std::vector<std::string> orders[] = {{"faulty.rcss"}, {"faulty.rcss", "after.rcss"}};
    for (const std::vector<std::string>& sheets : orders) {
        SCOPED_TRACE(std::to_string(sheets.size()) + " sheets");
        ContextFixture f;
        f.files["ui/faulty.rcss"] = "#x { width: 12px; } ][ { color: red; }";
        f.files["ui/after.rcss"] = "#x { color: #203040; }";
        LogCapture log;
        for (int i = 0; i < 2; ++i) {
            Rml::ElementDocument* doc = linking(f, sheets);
            EXPECT_FLOAT_EQ(widthOf(doc), 12.0f);
            EXPECT_EQ(doc->GetElementById("x")->GetProperty("color"), sheets.size() > 1 ? "#203040" : "#ffffff");
        }
        EXPECT_EQ(log.countContaining("seletor inválido ignorado em ui/faulty.rcss"), 2) << log.all();
    }
}

}  // namespace
