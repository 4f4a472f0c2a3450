// Layout boxes: absolute placement, inline text with wrapping and per-line
// boxes, inline-blocks, floats, the flex subset, and incremental layout.
#include <gtest/gtest.h>

#include "RmlTestSupport.h"

namespace {

using rmltest::boxOf;
using rmltest::ContextFixture;
using rmltest::Rect;

// The null check returns from this helper only, not from the calling test, so a caller that goes
// on to use the element needs its own check. The tolerance absorbs float rounding but not a shift
// of a whole pixel.
void expectBox(Rml::Element* e, Rect want, const char* what) {
    ASSERT_NE(e, nullptr) << what;
    Rect got = boxOf(e);
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.w, want.w, 0.01f) << what;
    EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

// The ratio of 2 doubles dp lengths and leaves px alone: "a" starts at 20,40 and its child "b", at
// 5px,6px inside it, lands at 25,46.
TEST(RmlLayout, AbsoluteBoxesInDpPxAndPercent) {
    ContextFixture f;
    f.context->SetDensityIndependentPixelRatio(2);
    auto* doc = f.load(
        R"(<div id="a" style="left:10dp; top:20dp; width:30dp; height:40dp;"><div id="b" style="left:5px; top:6px; width:7px; height:8px;"/></div>
           <div id="c" style="right:10px; bottom:20px; width:100px; height:50px;"/>
           <div id="d" style="left:0; top:0; width:50%; height:10vh;"/>
           <div id="e" style="left:0; top:0; width:100px; height:10px; padding:10px; border-width:1px;"/>
           <div id="g" style="left:0; top:0; width:100px; height:10px; padding:10px; box-sizing:border-box;"/>
           <div id="h" style="left:10px; right:10px; top:0; height:5px; margin-left:5px;"/>)",
        "div { position: absolute; }");
    expectBox(doc->GetElementById("a"), {20, 40, 60, 80}, "dp box");
    expectBox(doc->GetElementById("b"), {25, 46, 7, 8}, "nested px box");
    // The viewport is 800 by 600, so the insets give 800 - 10 - 100 = 690 and 600 - 20 - 50 = 530.
    expectBox(doc->GetElementById("c"), {690, 530, 100, 50}, "right/bottom");
    expectBox(doc->GetElementById("d"), {0, 0, 400, 60}, "percent and vh");
    // 100 of content, 2 * 10 of padding and 2 * 1 of border make 122; the height is 10 + 20 + 2 =
    // 32. The client width checked at the end leaves out the border, hence 120.
    expectBox(doc->GetElementById("e"), {0, 0, 122, 32}, "content-box adds padding and border");
    // The declared height of 10px is less than the 20px of vertical padding, so the box can't go
    // below the padding and comes out 20 high.
    expectBox(doc->GetElementById("g"), {0, 0, 100, 20}, "border-box keeps the width");
    // With both insets set and no width, the width is what remains: 800 - 10 - 10 - 5 of margin =
    // 775. The margin also moves the left edge from 10 to 15.
    expectBox(doc->GetElementById("h"), {15, 0, 775, 5}, "left and right stretch");
    EXPECT_NEAR(doc->GetElementById("e")->GetClientWidth(), 120, 0.01f);
}

// At 10px each glyph is 5px wide. "aaaa bbbb cccc " is 15 characters, so the span starts at 75 and
// "dddd" ends at 95; "eeee" would pass 100 and wraps. The span therefore covers part of the first
// line and all of the second.
TEST(RmlLayout, WrappedInlineTextHasOneBoxPerLine) {
    ContextFixture f;
    auto* doc = f.load(
        R"(<p id="p" style="width:100px; font-size:10px; line-height:20px;">aaaa bbbb cccc <span id="s">dddd eeee ffff</span></p>)");
    Rml::Element* p = doc->GetElementById("p");
    Rml::Element* s = doc->GetElementById("s");
    expectBox(p, {0, 0, 100, 40}, "paragraph of two lines");
    ASSERT_EQ(s->GetNumBoxes(), 2);
    Rml::Vector2f abs = s->GetAbsoluteOffset();
    EXPECT_NEAR(abs.x, 75, 0.01f);
    // The text is 10px high in a line of 20px, and the spare 10px is split evenly above and below
    // it.
    EXPECT_NEAR(abs.y, 5, 0.01f);
    Rml::LineBox b0 = s->GetBox(0), b1 = s->GetBox(1);
    EXPECT_NEAR(b0.offset.x, 0, 0.01f);
    EXPECT_NEAR(b0.size.x, 20, 0.01f);  // "dddd"
    EXPECT_NEAR(b0.size.y, 10, 0.01f);
    // Box offsets are relative to the element's absolute offset, which is that of its first box.
    // The second box starts further left than the first, so its own offset is negative here: -75
    // brings it back to 0.
    EXPECT_NEAR(abs.x + b1.offset.x, 0, 0.01f);  // second line starts at the left edge
    EXPECT_NEAR(abs.y + b1.offset.y, 25, 0.01f);
    EXPECT_NEAR(b1.size.x, 45, 0.01f);  // "eeee ffff"
}

// The blocks are stacked, so each height feeds the position of the next. The last block starts at
// 10 + 20 + 40 + 10 = 80, which the check on "tail" depends on; changing the line count of an
// earlier block moves it.
TEST(RmlLayout, WhiteSpaceModesAndLineBreaks) {
    ContextFixture f;
    auto* doc = f.load(
        R"(<div id="nw" style="width:30px; font-size:10px; line-height:10px; white-space:nowrap;">aaaa bbbb</div>
           <div id="pre" style="font-size:10px; line-height:10px; white-space:pre;">a  b
c</div>
           <div id="br" style="font-size:10px; line-height:10px;">a<br/>b<br/><br/>c</div>
           <div id="center" style="width:100px; font-size:10px; line-height:10px; text-align:center;">abcd</div>
           <div style="width:50px; font-size:10px; line-height:10px;"><b>aaaaaa </b><i id="tail">bbbb</i></div>)");
    EXPECT_NEAR(doc->GetElementById("nw")->GetOffsetHeight(), 10, 0.01f) << "nowrap stays on one line";
    Rml::Element* pre = doc->GetElementById("pre");
    EXPECT_NEAR(pre->GetOffsetHeight(), 20, 0.01f) << "pre keeps the newline";
    // The newline ends a run, so the preformatted text has one run for each of its two lines.
    ASSERT_EQ(pre->GetFirstChild()->box().runs.size(), 2u);
    EXPECT_EQ(pre->GetFirstChild()->box().runs[0].text, "a  b") << "pre keeps both spaces";
    // Four lines of 10px: "a", "b", the empty line between the two consecutive breaks, and "c".
    EXPECT_NEAR(doc->GetElementById("br")->GetOffsetHeight(), 40, 0.01f) << "<br/> breaks, an empty line counts";
    Rml::Element* tail = doc->GetElementById("tail");
    // "aaaaaa " takes 35px and "bbbb" another 20, which is more than 50. The only space is inside
    // the bold element, so the break has to be found across the element boundary.
    EXPECT_NEAR(tail->GetAbsoluteLeft(), 0, 0.01f) << "a space before a closing tag is a break opportunity";
    EXPECT_NEAR(tail->GetAbsoluteTop(), 90, 0.01f);  // second line of the block at 80
    Rml::Element* text = doc->GetElementById("center")->GetFirstChild();
    // Four glyphs are 20px wide, leaving (100 - 20) / 2 = 40 on the left. The position is read
    // from the text node because the block itself still starts at 0.
    EXPECT_NEAR(text->GetAbsoluteLeft(), 40, 0.01f) << "centred run";
}

// A word wider than its line: kept whole under `normal`; broken after the
// last whole character that fits under `break-word` (only when the word
// does not fit a line by itself) and `break-all` (wherever a line fills).
// Each glyph of the test font is 5px wide at 10px.
TEST(RmlLayout, WordBreakSplitsWordsWiderThanTheirLine) {
    // One text laid out at one width, with the text expected on each line. The spaces at which a
    // line breaks belong to neither line.
    struct Case {
        const char* mode;
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // Dividing the width by 5 gives the characters that fit: 30px holds six. So `break-all` fills
    // the first line with "ab 123", while `break-word` first moves the long word to a line of its
    // own and then cuts it into six and four. At 3px not even one glyph fits, yet each line takes
    // one, without which the splitting could not advance. The accented and euro cases would show a
    // cut made inside a UTF-8 sequence.
    const Case cases[] = {
        {"normal", "1234567890123456", 40, {"1234567890123456"}},
        {"normal", "ab 1234567890", 30, {"ab", "1234567890"}},
        {"break-word", "1234567890123456", 40, {"12345678", "90123456"}},
        {"break-word", "12345678", 40, {"12345678"}},                       // fits exactly
        {"break-word", "ab 1234567890", 30, {"ab", "123456", "7890"}},      // moved first, broken after
        {"break-word", "ab cd ef", 25, {"ab cd", "ef"}},                    // words that fit break at spaces
        {"break-word", "ÁçãõéÍúà", 15, {"Áçã", "õéÍ", "úà"}},               // whole two-byte characters
        {"break-word", "€€€€", 10, {"€€", "€€"}},                           // three-byte characters
        {"break-word", "abc", 3, {"a", "b", "c"}},                          // a line keeps one character
        {"break-all", "ab 1234567890", 30, {"ab 123", "456789", "0"}},
        {"break-all", "ab cd", 30, {"ab cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " \"" + c.text + "\" in " + std::to_string(c.width) + "px");
        ContextFixture f;
        auto* doc = f.load("<div id=\"d\" style=\"width:" + std::to_string(c.width) +
                           "px; font-size:10px; line-height:10px; word-break:" + c.mode + ";\">" + c.text + "</div>");
        Rml::Element* d = doc->GetElementById("d");
        std::vector<std::string> lines;
        // The block holds a single text node, so its runs correspond to the lines, in order.
        for (const auto& run : d->GetFirstChild()->box().runs) lines.push_back(run.text);
        EXPECT_EQ(lines, c.lines);
        EXPECT_NEAR(d->GetOffsetHeight(), 10.0f * static_cast<float>(c.lines.size()), 0.01f);
    }
}

// The pill is 3 * 5 of text plus 2 * 5 of padding, 25 wide. The empty 20px box stands with its
// bottom on the baseline, which puts the baseline at 20; the pill's text baseline is 8px below its
// top, so its top is at 12.
TEST(RmlLayout, InlineBlocksShrinkAndSitOnTheLine) {
    ContextFixture f;
    auto* doc = f.load(
        R"(<div style="width:200px; font-size:10px; line-height:10px;"><span id="pill" style="display:inline-block; padding:0 5px;">abc</span><span id="box" style="display:inline-block; width:50px; height:20px;"></span><img id="img" src="i.png"/></div>)");
    // The size is registered only after the document has loaded, so this update must notice it and
    // lay the line out again. The image then follows the other two boxes at 25 + 50 = 75.
    f.images["i.png"] = {16, 8};
    f.context->Update();
    expectBox(doc->GetElementById("pill"), {0, 12, 25, 10}, "shrink-to-fit pill on the baseline of the tallest box");
    Rect b = boxOf(doc->GetElementById("box"));
    EXPECT_NEAR(b.x, 25, 0.01f);
    EXPECT_NEAR(b.w, 50, 0.01f);
    Rect img = boxOf(doc->GetElementById("img"));
    EXPECT_NEAR(img.x, 75, 0.01f);
    EXPECT_NEAR(img.w, 16, 0.01f) << "image size arrives after loading";
    EXPECT_NEAR(img.h, 8, 0.01f);
}

// The float leaves 100 - 30 = 70px beside it, exactly the 14 characters of "aaaa bbbb cccc". The
// text is only two lines, 20px high, so the container's height of 30 comes from the float.
TEST(RmlLayout, FloatsPushTextAside) {
    ContextFixture f;
    auto* doc = f.load(
        R"(<div id="c" style="width:100px; font-size:10px; line-height:10px;"><div id="f" style="float:right; width:30px; height:30px;"></div>aaaa bbbb cccc dddd</div>)");
    expectBox(doc->GetElementById("f"), {70, 0, 30, 30}, "right float");
    Rml::Element* text = doc->GetElementById("c")->GetLastChild();
    ASSERT_EQ(text->box().runs.size(), 2u);
    EXPECT_EQ(text->box().runs[0].text, "aaaa bbbb cccc");
    EXPECT_EQ(text->box().runs[1].text, "dddd");
    EXPECT_NEAR(doc->GetElementById("c")->GetOffsetHeight(), 30, 0.01f) << "container holds the float";
}

// The rows stack at 0, 50 and 90. In the first, "b" has a basis of 0 and takes the 300 - 100 =
// 200px left over. In the second, the item is centred both ways: (300 - 100) / 2 = 100 across and
// 50 + (40 - 20) / 2 = 60 down.
TEST(RmlLayout, FlexRowGrowsAndAligns) {
    ContextFixture f;
    auto* doc = f.load(
        R"(<div id="row" style="display:flex; width:300px; height:50px; align-items:flex-start;"><div id="a" style="width:100px; height:20px;"/><div id="b" style="flex: 1 1 0; height:10px;"/></div>
           <div id="row2" style="display:flex; width:300px; height:40px; align-items:center; justify-content:center;"><div id="c" style="width:100px; height:20px;"/></div>
           <div id="row3" style="display:flex; width:300px; align-items:flex-start;">Buscar: <input id="q" type="text" style="flex: 1 1 0; height:20px;"/></div>)");
    expectBox(doc->GetElementById("a"), {0, 0, 100, 20}, "fixed item");
    expectBox(doc->GetElementById("b"), {100, 0, 200, 10}, "growing item");
    expectBox(doc->GetElementById("c"), {100, 60, 100, 20}, "centred item");
    Rml::Element* row3 = doc->GetElementById("row3");
    Rml::Element* label = row3->GetFirstChild();
    ASSERT_EQ(label->box().runs.size(), 1u);
    // Bare text in a flex container becomes an item of its own, and its trailing space is dropped.
    // No font size is set in this row, so glyphs are 6px wide: seven take 42, and the input gets
    // 300 - 42 = 258.
    EXPECT_EQ(label->box().runs[0].text, "Buscar:");
    EXPECT_NEAR(label->GetAbsoluteLeft(), 0, 0.01f);
    expectBox(doc->GetElementById("q"), {42, 90, 258, 20}, "input takes the rest after the text");
}

// Vertically, "a" starts at 10 + 5 = 15 and ends at 25, and its bottom margin puts "b" at 30.
// Horizontally, "b" is at 10 + (200 - 100) / 2 = 60. The outer height is 10 + 5 + 10 + 5 + 10 + 10
// = 50, so the padding keeps the top margin of "a" inside.
TEST(RmlLayout, BlockFlowMarginsAndAutoCentring) {
    ContextFixture f;
    auto* doc = f.load(
        R"(<div id="outer" style="width:200px; padding:10px;"><div id="a" style="height:10px; margin:5px 0;"/><div id="b" style="width:100px; height:10px; margin:0 auto;"/></div>)");
    expectBox(doc->GetElementById("a"), {10, 15, 200, 10}, "block fills the width");
    expectBox(doc->GetElementById("b"), {60, 30, 100, 10}, "auto margins centre");
    EXPECT_NEAR(doc->GetElementById("outer")->GetOffsetHeight(), 50, 0.01f);
}

TEST(RmlLayout, ScrollSizesAndClampedScrollTop) {
    ContextFixture f;
    auto* doc = f.load(
        R"(<div id="box" style="position:absolute; width:100px; height:50px; overflow:auto;"><div style="height:200px;"/></div>)");
    Rml::Element* box = doc->GetElementById("box");
    EXPECT_NEAR(box->GetClientHeight(), 50, 0.01f);
    EXPECT_NEAR(box->GetScrollHeight(), 200, 0.01f);
    // The range ends at the scroll height less the client height, 200 - 50 = 150. A request beyond
    // either end is brought to that end instead of being ignored.
    box->SetScrollTop(1000000);
    EXPECT_NEAR(box->GetScrollTop(), 150, 0.01f) << "clamped to the scroll range";
    box->SetScrollTop(-5);
    EXPECT_NEAR(box->GetScrollTop(), 0, 0.01f);
}

// Counts layouts to show that work follows the change and not the size of the document, then
// compares the incremental result with a fresh layout, since a layout that skips too much would
// also give a low count.
TEST(RmlLayout, UnchangedFrameLaysOutNothingAndChangesStayLocal) {
    ContextFixture f;
    std::string body;
    for (int i = 0; i < 50; ++i)
        body += "<div id=\"p" + std::to_string(i) + "\" style=\"left:" + std::to_string(i) +
                "dp; top:0; width:10dp; height:10dp;\"><div>label</div></div>";
    // The second rule is more specific, so the labels stay in flow and only the 50 outer panels
    // are absolute.
    auto* doc = f.load(body, "div { position: absolute; } div div { position: static; }");
    // The counter is cumulative, so every check takes a difference from this value, read once the
    // first layout is done.
    long long before = f.context->layoutCount();
    f.context->Update();
    EXPECT_EQ(f.context->layoutCount(), before) << "an unchanged frame does no layout";

    Rml::Element* p7 = doc->GetElementById("p7");
    EXPECT_TRUE(p7->SetProperty("left", "100dp"));
    // Values are compared after parsing, so another spelling of the same length must not mark the
    // panel for layout.
    EXPECT_FALSE(p7->SetProperty("left", "100.00dp")) << "same parsed value: no change";
    p7->SetClass("x", true);  // matches no rule: restyle but no relayout
    f.context->Update();
    long long used = f.context->layoutCount() - before;
    EXPECT_GT(used, 0);
    EXPECT_LE(used, 3) << "only the moved panel was laid out again";
    EXPECT_NEAR(boxOf(p7).x, 100, 0.01f);

    // Same geometry as laying the changed document out from scratch.
    ContextFixture g;
    std::string body2 = body;
    // Eight characters, "left:7dp", are replaced. The colon before the 7 keeps the search from
    // matching "left:17dp" and the like, so only the style of p7 changes.
    auto pos = body2.find("left:7dp");
    body2.replace(pos, 8, "left:100dp");
    auto* doc2 = g.load(body2, "div { position: absolute; } div div { position: static; }");
    for (int i = 0; i < 50; ++i) {
        std::string id = "p" + std::to_string(i);
        Rect a = boxOf(doc->GetElementById(id)), b = boxOf(doc2->GetElementById(id));
        // Exact equality is intended here: both documents should reach the same floats, whichever
        // way they were laid out.
        EXPECT_EQ(a.x, b.x) << id;
        EXPECT_EQ(a.w, b.w) << id;
    }
}

// The panel's size is fixed, so longer text inside it can't affect anything outside, and the
// layout can start at the panel and stop there. At the default 6px a glyph, the new text is 6 * 6
// = 36 wide.
TEST(RmlLayout, TextChangeInsideFixedPanelRelaysOnlyThatPanel) {
    ContextFixture f;
    auto* doc = f.load(
        R"(<div id="a" style="left:0; top:0; width:100px; height:20px;"><span id="t">abc</span></div>
           <div id="b" style="left:0; top:50px; width:100px; height:20px;">xyz</div>)",
        "div { position: absolute; }");
    long long before = f.context->layoutCount();
    doc->GetElementById("t")->SetInnerRML("abcdef");
    f.context->Update();
    EXPECT_EQ(f.context->layoutCount() - before, 1);
    EXPECT_NEAR(doc->GetElementById("t")->GetOffsetWidth(), 36, 0.01f);
}

} // namespace

namespace {

// An absolute box takes no space in its parent, so showing or hiding it needs no layout of the
// panel or of the 20 siblings.
TEST(RmlLayout, DisplayToggleOfAnAbsoluteBoxStaysLocal) {
    rmltest::ContextFixture f;
    std::string body = R"(<div id="panel" style="left:10px; top:10px; width:300px; height:200px;">)";
    for (int i = 0; i < 20; ++i) body += "<div style=\"left:" + std::to_string(i * 10) + "px; top:0; width:5px; height:5px;\"/>";
    body += R"(<div id="tip" style="display:none; left:auto; right:auto; margin:0 auto; top:20px; width:50px; height:10px;"/>)";
    body += R"(<div id="mid" style="left:0; right:0; margin-left:auto; margin-right:auto; top:40px; width:100px; height:10px;"/></div>)";
    auto* doc = f.load(body, "div { position: absolute; }");
    // The insets leave 300 - 100 = 200px, which the two auto margins share; with the panel's own
    // left of 10 this gives 110.
    EXPECT_NEAR(rmltest::boxOf(doc->GetElementById("mid")).x, 110, 0.01f) << "auto margins centre between insets";
    Rml::Element* tip = doc->GetElementById("tip");
    // An element that isn't displayed has no boxes at all, rather than one of zero size. The same
    // must hold once it is hidden again below.
    EXPECT_EQ(tip->GetNumBoxes(), 0);
    long long before = f.context->layoutCount();
    tip->SetProperty("display", "block");
    f.context->Update();
    EXPECT_EQ(f.context->layoutCount() - before, 1) << "showing the box lays out only the box";
    // The panel's top of 10 plus the tip's own 20.
    EXPECT_NEAR(tip->GetAbsoluteTop(), 30, 0.01f);
    tip->SetProperty("display", "none");
    f.context->Update();
    EXPECT_EQ(tip->GetNumBoxes(), 0);
    EXPECT_FALSE(tip->IsVisible());
    EXPECT_TRUE(doc->GetElementById("mid")->IsVisible(true));
}

} // namespace

namespace {

// Flex items are sized before their final layout; nested flex boxes must
// still come out as if each were laid out once, and each box is laid out a
// bounded number of times, not once per way its ancestors were sized.
TEST(RmlLayout, NestedFlexBoxesLayOutOncePerLevel) {
    // Deep enough to tell linear from exponential work: two layouts of each child per level would
    // reach 2^10 = 1024 at the innermost box, against a limit of 12 * 10 = 120 for the whole
    // document.
    constexpr int kDepth = 10;
    for (const char* align : {"stretch", "flex-start"}) {
        SCOPED_TRACE(align);
        ContextFixture f;
        std::string body;
        for (int i = 1; i <= kDepth; ++i) body += "<div id=\"l" + std::to_string(i) + "\">";
        body += "xx";
        for (int i = 1; i <= kDepth; ++i) body += "</div>";
        auto* doc = f.load(body, std::string("div { display: flex; padding: 1px; align-items: ") + align + "; }");
        // The count runs from the creation of the context, so it includes everything done while
        // loading. A fresh fixture for each alignment keeps the two from adding up.
        EXPECT_LE(f.context->layoutCount(), 12 * kDepth) << "boxes laid out again for every level above them";
        auto level = [&](int i) { return boxOf(doc->GetElementById("l" + std::to_string(i))); };
        const Rect inner = level(kDepth);
        EXPECT_NEAR(inner.w, 12 + 2, 0.01f) << "two glyphs of 6px and the padding";
        // Starts at 2 because each level is compared with the one around it. Padding of 1px on
        // each side shifts a box by 1 and makes its parent 2 larger, under either alignment.
        for (int i = 2; i <= kDepth; ++i) {
            SCOPED_TRACE(i);
            const Rect outer = level(i - 1), r = level(i);
            EXPECT_NEAR(r.x - outer.x, 1, 0.01f);
            EXPECT_NEAR(r.y - outer.y, 1, 0.01f);
            EXPECT_NEAR(outer.h - r.h, 2, 0.01f);
            // Level 1 fills the body's 800px instead of shrinking, so the width rule holds only
            // from level 3 inwards: level 10 is 14 wide, level 9 is 16, and so on up to 30 at
            // level 2.
            if (i > 2) EXPECT_NEAR(outer.w - r.w, 2, 0.01f) << "items shrink to their content";
        }
        EXPECT_NEAR(level(1).w, 800, 0.01f) << "the outer box is a block filling the body";
    }
}

} // namespace
