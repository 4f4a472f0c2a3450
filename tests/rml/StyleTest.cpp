// Style: selector matching, the cascade, property parsing and read-back,
// SetProperty's change report, @spritesheet.
#include <gtest/gtest.h>

#include "RmlTestSupport.h"
#include "rml/style/PropertyId.h"
#include "rml/style/StyleSheet.h"

namespace {

using rmltest::ContextFixture;

// Ids of the elements a selector finds, in document order.
std::vector<std::string> idsMatching(Rml::ElementDocument* doc, const std::string& selector) {
    // Ids stand in for the elements so that a failed comparison prints readable names. The vector
    // keeps the order and any repeats of the query, so a caller's EXPECT_EQ also fails on a wrong
    // order or on an element listed twice.
    std::vector<Rml::Element*> found;
    doc->QuerySelectorAll(found, selector);
    std::vector<std::string> ids;
    for (auto* e : found) ids.push_back(e->GetId());
    return ids;
}

// Both spans carry lk but one also carries hit, so single and compound class selectors give
// different answers. The whitespace between tags must not count as a child: span:first-child
// expects a, and .row:last-child expects last, although line breaks stand around both.
const char* kTree = R"(
  <div id="panel" class="win big">
    <div id="row" class="row" data-act="go">
      <span id="a" class="lk hit">one</span>
      <span id="b" class="lk">two</span>
      <b id="c" data-link="[item:1]">three</b>
    </div>
    <input id="in" type="text" disabled=""/>
    <div id="last" class="row"><small id="s" class="b">x</small></div>
  </div>)";

TEST(RmlStyle, SelectorMatchingTable) {
    ContextFixture f;
    auto* doc = f.load(kTree);
    // Rows with an empty list are selectors that must find nothing: #panel > span because the
    // spans are grandchildren of panel, span:hover because the test moves no pointer.
    // input:disabled goes by the attribute being there, so disabled="" counts.
    struct Case {
        const char* selector;
        std::vector<std::string> ids;
    } cases[] = {
        {"span", {"a", "b"}},
        {"#row", {"row"}},
        {".lk.hit", {"a"}},
        {".win .lk", {"a", "b"}},
        {"#panel > span", {}},
        {"#row > span", {"a", "b"}},
        {"[data-link]", {"c"}},
        {"[data-tip], [data-link]", {"c"}},
        {"[data-act=go] b", {"c"}},
        {"[type=\"text\"]", {"in"}},
        {"input:disabled", {"in"}},
        {".row:last-child", {"last"}},
        {"span:first-child", {"a"}},
        {"div small.b", {"s"}},
        {"*.big", {"panel"}},
        {"div.row span:hover", {}},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed selector tells which
    // row failed.
    for (const Case& c : cases) EXPECT_EQ(idsMatching(doc, c.selector), c.ids) << c.selector;
    EXPECT_EQ(doc->QuerySelector(".lk")->GetId(), "a") << "first in document order";
    EXPECT_EQ(doc->QuerySelector("#nothing"), nullptr);
}

// Combinators over a tree where the nearest ancestor matching a step is not
// always the one that completes the selector (r under .b > .a .c needs o,
// not q), plus the sibling relations the language has (:first-child,
// :last-child); sibling combinators are not part of it and select nothing.
TEST(RmlStyle, SelectorCombinatorTable) {
    ContextFixture f;
    // The chain is w.b > o.a > p.x > q.a > r.c, with s.c as the second child of p. So r has four
    // divs above it and s three, which is why div div div span finds both and one more div step
    // leaves r alone.
    auto* doc = f.load(R"(
      <div id="w" class="b">
        <div id="o" class="a">
          <div id="p" class="x">
            <div id="q" class="a"><span id="r" class="c">r</span></div>
            <span id="s" class="c">s</span>
          </div>
        </div>
      </div>)");
    // In .a > .a .c the two .a steps must be parent and child, but q sits under p, which is .x, so
    // nothing matches. .a .a .c needs two separate elements: r has q and o above it, s has just o.
    struct Case {
        const char* selector;
        std::vector<std::string> ids;
    } cases[] = {
        {".a .c", {"r", "s"}},
        {".a > .c", {"r"}},
        {".b > .a .c", {"r", "s"}},
        {".x > .a > .c", {"r"}},
        {".a .a .c", {"r"}},
        {".b .a .a .c", {"r"}},
        {".a > .a .c", {}},
        {".b > .a > .x > .a > .c", {"r"}},
        {".b > .a > .x .c", {"r", "s"}},
        {".b .x > .c", {"s"}},
        {".x .b .c", {}},
        {"#w span", {"r", "s"}},
        {"#w > span", {}},
        {"div div div span", {"r", "s"}},
        {"div div div div span", {"r"}},
        {"#w div div div div span", {}},
        {"span:first-child", {"r"}},
        {".c:last-child", {"r", "s"}},
        {"div:first-child > .c:last-child", {"r", "s"}},
        {".x > span:first-child", {}},
        {".a + .c", {}},
        {"#q ~ .c", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(idsMatching(doc, c.selector), c.ids) << c.selector;
}

// Descendant steps that can each sit at any of 50 depths: a search that
// tries every placement never finishes, so these rows only complete when
// matching remembers the placements that already failed.
TEST(RmlStyle, DeepDescendantSelectorsMatch) {
    // The body is one unbranched chain: x, 50 divs, then p. Five div steps can be placed on 50
    // divs in 2,118,760 ways, and for the selector starting at y all of them fail, because the
    // tree has no y.
    std::string body = R"(<x id="top">)";
    for (int i = 0; i < 50; ++i) body += "<div>";
    body += R"(<p id="deep">t</p>)";
    for (int i = 0; i < 50; ++i) body += "</div>";
    body += "</x>";
    ContextFixture f;
    // The sheet sends the same kind of selector through the cascade, where the queries below do
    // not reach. The first rule matches p; the second has no y to end on and must be given up
    // quickly too.
    auto* doc = f.load(body, "x div div div div div p { width: 7px; } y div div div div div div p { height: 9px; }");
    // The > steps pin some divs while the others may slide: in x > div > div div div div div > p
    // the first two divs and the parent of p are fixed. Where x comes after the div steps, the
    // divs would have to lie above it, but they all lie below.
    struct Case {
        const char* selector;
        std::vector<std::string> ids;
    } cases[] = {
        {"x div div div div div p", {"deep"}},
        {"y div div div div div p", {}},
        {"x div div div div div span", {}},
        {"div div div div div div x p", {}},
        {"x > div > div div div div div > p", {"deep"}},
        {"x > div > div div div div > div > div > div > div > p", {"deep"}},
        {"x div div div div div div div div div div div div div div div p", {"deep"}},
        {"p div div div div div p", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(idsMatching(doc, c.selector), c.ids) << c.selector;
    Rml::Element* deep = doc->GetElementById("deep");
    // The width shows that the matching rule was applied; the height stays at auto because the y
    // rule did not match.
    EXPECT_EQ(deep->GetProperty("width"), "7px");
    EXPECT_EQ(deep->GetProperty("height"), "auto");
}

// In the row where an id beats a class, the id rule comes first, so a cascade going by source
// order alone would wrongly return #ff0000. The tie row is the counterpart: .lk and .hit weigh the
// same, so there the later 2px wins.
TEST(RmlStyle, CascadeTable) {
    struct Case {
        const char* name;
        const char* sheet;
        const char* inlineStyle;
        const char* property;
        const char* expect;
    } cases[] = {
        {"tag rule", "span { color: #112233; }", "", "color", "#112233"},
        {"class beats tag", ".lk { color: #00ff00; } span { color: #ff0000; }", "", "color", "#00ff00"},
        {"id beats class", "#t { color: #0000ff; } .lk.hit { color: #ff0000; }", "", "color", "#0000ff"},
        {"later rule wins a tie", ".lk { width: 1px; } .hit { width: 2px; }", "", "width", "2px"},
        {"inline beats id", "#t { width: 1px; }", "width: 3dp", "width", "3dp"},
        {"inherited from the parent", "#p { font-size: 20px; }", "", "font-size", "20px"},
        {"not inherited", "#p { width: 50px; }", "", "width", "auto"},
        {"shorthand expands", ".lk { margin: 1px 2px; }", "", "margin-left", "2px"},
        {"initial value", "", "", "opacity", "1"},
        {"descendant rule", "#p .lk { opacity: 0.5; }", "", "opacity", "0.5"},
        {"attribute rule", "[data-id=\"7\"] { z-index: 4; }", "", "z-index", "4"},
    };
    for (const Case& c : cases) {
        ContextFixture f;
        // The tested span t sits inside p. A row can aim at t by tag, class, id or data-id, or at
        // p to see what is passed down: font-size set on p reaches t, while width set on p leaves
        // t at auto.
        std::string body = std::string("<div id=\"p\"><span id=\"t\" class=\"lk hit\" data-id=\"7\" style=\"") +
                           c.inlineStyle + "\">x</span></div>";
        auto* doc = f.load(body, c.sheet);
        // The value in effect reads back in its written unit, so the inline 3dp stays 3dp and is
        // not turned into pixels. A shorthand has been split by then: margin: 1px 2px gives 1px
        // above and below and 2px left and right.
        EXPECT_EQ(doc->GetElementById("t")->GetProperty(c.property), c.expect) << c.name;
    }
}

TEST(RmlStyle, PropertyValuesParseAndReadBack) {
    // The read-back is a normal form, not the input text. Trailing zeros go (10.50dp to 10.5dp), a
    // bare 0 length gains px, and #fff widens to #ffffff. In rgba(255, 0, 0, 128) the alpha counts
    // up to 255, so 128 becomes the hex pair 80. Omitted parts are filled in: image(bvc3) gets
    // fill 50% 50%, and center bottom becomes 50% 100%, horizontal first.
    struct Case {
        const char* property;
        const char* value;
        const char* readBack;  // nullptr: rejected
    } cases[] = {
        {"left", "10.50dp", "10.5dp"},
        {"left", "-212dp", "-212dp"},
        {"top", "0", "0px"},
        {"top", "auto", "auto"},
        {"width", "100%", "100%"},
        {"max-height", "34vh", "34vh"},
        {"padding-top", "3px", "3px"},
        {"font-size", "8.30dp", "8.3dp"},
        {"line-height", "1.5", "1.5"},
        {"color", "#fff", "#ffffff"},
        {"color", "#e0ececd1", "#e0ececd1"},
        {"color", "rgba(255, 0, 0, 128)", "#ff000080"},
        {"color", "transparent", "#00000000"},
        {"color", "#12345", nullptr},
        {"background-color", "notacolour", nullptr},
        {"display", "inline-block", "inline-block"},
        {"display", "grid", nullptr},
        {"opacity", "0.35", "0.35"},
        {"z-index", "6", "6"},
        {"z-index", "1.5", nullptr},
        {"white-space", "pre", "pre"},
        {"pointer-events", "none", "none"},
        {"clip", "always", "always"},
        {"vertical-align", "-2dp", "-2dp"},
        {"transform", "scale(1.250)", "scale(1.25, 1.25)"},
        {"transform", "translate(3.5dp, -50%) translateY(-4dp)", "translate(3.5dp, -50%) translateY(-4dp)"},
        {"transform", "rotate(-8deg) scaleX(-1)", "rotate(-8deg) scaleX(-1)"},
        {"transform", "none", "none"},
        {"transform", "skew(3deg)", nullptr},
        {"transform-origin", "0 50%", "0px 50%"},
        {"transform-origin", "70% 80%", "70% 80%"},
        {"decorator", "image(web/vframe-char.png fill)", "image(web/vframe-char.png fill 50% 50%)"},
        {"decorator", "image(img/nav-a.png contain center bottom)", "image(img/nav-a.png contain 50% 100%)"},
        {"decorator", "image(bvc3)", "image(bvc3 fill 50% 50%)"},
        {"decorator", "image(/npc-motions/7/idle/1/3.png?v=npc-hd-v42#cf=h165000,b118 contain center)",
         "image(/npc-motions/7/idle/1/3.png?v=npc-hd-v42#cf=h165000,b118 contain 50% 50%)"},
        {"decorator", "image({splash} cover center)", "image({splash} cover 50% 50%)"},
        {"decorator", "vertical-gradient(#7a6128 #44340f)", "vertical-gradient(#7a6128 #44340f)"},
        {"decorator", "horizontal-gradient(#c48f27 #ffe08a)", "horizontal-gradient(#c48f27 #ffe08a)"},
        {"decorator", "ninepatch(p-tip, p-tip-in)", "ninepatch(p-tip, p-tip-in)"},
        {"decorator", "image()", nullptr},
        // Quotes group: the separators inside them part nothing.
        {"decorator", "image('web/a b,c.png' contain)", "image(web/a b,c.png contain 50% 50%)"},
        {"decorator", "image(\"web/(x).png\" cover), image(img/y.png)",
         "image(web/(x).png cover 50% 50%), image(img/y.png fill 50% 50%)"},
        {"font-family", "\"Sans, Bold\", serif", "Sans, Bold"},
        {"font-effect", "shadow(0 1dp #000)", "shadow(0px 1dp 0px #000000)"},
        {"font-effect", "outline(1.5dp #ffffff)", "outline(1.5dp #ffffff)"},
        {"font-effect", "glow(0dp 3dp 0dp 0dp #ff0000b3), shadow(0dp 1dp #000000)",
         "glow(0dp 3dp 0dp 0dp #ff0000b3), shadow(0dp 1dp 0px #000000)"},
        {"font-effect", "shadow(1dp)", nullptr},
        {"flex-basis", "0", "0px"},
        {"align-items", "flex-start", "flex-start"},
        {"nonsense-property", "1px", nullptr},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh element, because rows share properties: a colour kept from an
        // accepted row would break the check that the rejected #12345 stores nothing.
        ContextFixture f;
        auto* doc = f.load(R"(<div id="t"/>)");
        Rml::Element* e = doc->GetElementById("t");
        // For transform: none the call must return true although none is the initial value, so the
        // report compares with what the element itself holds and not with the value in effect.
        bool stored = e->SetProperty(c.property, c.value);
        if (!c.readBack) {
            EXPECT_FALSE(stored) << c.property << ": " << c.value;
            // An empty string means that the element has no value of its own. GetProperty could
            // not show this for a known property, as it falls back to an inherited or initial
            // value.
            EXPECT_EQ(e->GetLocalProperty(c.property), "") << c.property << ": " << c.value;
            continue;
        }
        EXPECT_TRUE(stored) << c.property << ": " << c.value;
        EXPECT_EQ(e->GetLocalProperty(c.property), c.readBack) << c.property << ": " << c.value;
        EXPECT_EQ(e->GetProperty(c.property), c.readBack) << c.property << ": " << c.value;
    }
}

TEST(RmlStyle, SetPropertyReportsParsedChangesOnly) {
    ContextFixture f;
    auto* doc = f.load(R"(<div id="t"/>)");
    Rml::Element* e = doc->GetElementById("t");
    EXPECT_TRUE(e->SetProperty("left", "10dp"));
    // The comparison is on parsed values: 10.00dp and 10dp are the same number and unit. False
    // means that nothing new was stored, which is also the answer for a rejected value.
    EXPECT_FALSE(e->SetProperty("left", "10.00dp")) << "same parsed value";
    EXPECT_TRUE(e->IsPropertyUnchanged("left", "10.0dp"));
    // Asking must store nothing: the SetProperty that follows with the same 10px still has to
    // report a change.
    EXPECT_FALSE(e->IsPropertyUnchanged("left", "10px")) << "another unit is another value";
    EXPECT_TRUE(e->SetProperty("left", "10px"));
    // The shorthand fans out into its longhands and gives one report for them together. The second
    // call differs just in the case of the hex digits, which parse to the same colour, so it
    // reports no change.
    EXPECT_TRUE(e->SetProperty("border", "1dp #9fffb0"));
    EXPECT_FALSE(e->SetProperty("border", "1dp #9FFFB0"));
    EXPECT_EQ(e->GetLocalProperty("border-left-color"), "#9fffb0");
    // Removing a shorthand must take the longhands it set with it, or a side would keep a stale
    // width.
    e->RemoveProperty("border");
    EXPECT_EQ(e->GetLocalProperty("border-top-width"), "");
    e->SetProperty("overflow", "hidden");
    EXPECT_EQ(e->GetProperty("overflow"), "hidden") << "a shorthand reads back when its parts agree";
    // Setting one part leaves the other at hidden; the shorthand then reads back as both parts, x
    // before y.
    e->SetProperty("overflow-y", "auto");
    EXPECT_EQ(e->GetProperty("overflow"), "hidden auto");
    e->SetProperty("transform", "scale(1.2)");
    e->RemoveProperty("transform");
    EXPECT_EQ(e->GetProperty("transform"), "none");
}

TEST(RmlStyle, ComputedValuesConvertUnits) {
    ContextFixture f;
    // A ratio other than 1 makes a missed conversion visible: 10dp must come out as 15 and 2dp as
    // 3.
    f.context->SetDensityIndependentPixelRatio(1.5f);
    auto* doc = f.load(
        R"(<div id="t" style="font-size:10dp; padding-left:2em; border-top-width:2dp; font-weight:bold; font-effect:outline(2dp #000);"><span id="c">x</span></div>)");
    // Sides are indexed with top at 0 and left at 3. The 2em padding refers to the element's own
    // font size, so that has to be resolved first: 10dp gives 15, and 2 * 15 gives 30.
    const auto& cv = doc->GetElementById("t")->GetComputedValues();
    EXPECT_FLOAT_EQ(cv.fontSize, 15);
    EXPECT_FLOAT_EQ(cv.padding[3].value, 30);
    EXPECT_FLOAT_EQ(cv.border[0], 3);
    EXPECT_TRUE(cv.bold);
    // ASSERT, because the next line indexes the vector and must not run on an empty one.
    ASSERT_EQ(cv.fontEffects.size(), 1u);
    EXPECT_FLOAT_EQ(cv.fontEffects[0].width, 3);
    // The child declares nothing itself, so its values come from t or from defaults. Nothing in
    // the test sets line-height: 18 is a factor of 1.2 on the inherited 15.
    const auto& child = doc->GetElementById("c")->GetComputedValues();
    EXPECT_FLOAT_EQ(child.fontSize, 15) << "inherited";
    EXPECT_EQ(child.fontEffects.size(), 1u) << "font effects inherit";
    EXPECT_FLOAT_EQ(child.lineHeight, 18) << "unitless line-height scales with the font";
}

// Comments anywhere in a sheet: each reads as one space (so it separates
// selector parts), one left open hides the rest of the sheet, and the text
// around them is kept whole.
TEST(RmlStyle, CommentsInSheets) {
    struct Case {
        const char* sheet;
        float width;
    };
    const Case cases[] = {
        {"/* lead */ .x { width: 11px; }", 11},
        {".x { width: 12px; /* inside */ }", 12},
        {".x { width: /* in a value */ 13px; }", 13},
        {"/*a*/ .x /*b*/ { width: 14px; } /*c*/", 14},
        {"/* a /* b */ .x { width: 15px; }", 15},
        {"/**/.x{width:16px}", 16},
        {".x { width: 17px; } /* never closed, .x { width: 99px; }", 17},
        // The comment parts the two classes: a descendant selector whose
        // ancestor is missing, not a compound one that the element meets.
        {".q/**/.x { width: 18px; }", 5},
        {".q/**/.x { width: 18px; } .q.x { width: 19px; }", 19},
        {".x { width: 20px; } /**/", 20},
        {"/* only a comment */", 5},
    };
    for (const Case& c : cases) {
        ContextFixture f;
        // The row's sheet follows the 5px rule, so a plain .x rule in it has equal weight and wins
        // by coming later.
        f.files["ui/base.rcss"] = std::string(".x { width: 5px; }\n") + c.sheet;
        f.files["ui/doc.rml"] = R"(<rml><head><link type="text/rcss" href="base.rcss"/></head>
            <body><div id="t" class="x q" style="position:absolute; height:10px;"/></body></rml>)";
        auto* doc = f.context->LoadDocument("ui/doc.rml");
        // A failed load ends the whole test and not just this row, because doc is dereferenced
        // below.
        ASSERT_NE(doc, nullptr) << c.sheet;
        doc->Show();
        f.context->Update();
        // This measures the laid-out box after Show and Update, not the property text, hence the
        // small tolerance.
        EXPECT_NEAR(doc->GetElementById("t")->GetOffsetWidth(), c.width, 0.01f) << c.sheet;
    }
}

TEST(RmlStyle, SpriteSheetsAndLinkedSheets) {
    ContextFixture f;
    // The ordinary rule stands behind the @spritesheet block, so the 33px checked below also shows
    // that parsing went on correctly after the block's closing brace.
    f.files["ui/base.rcss"] = R"(
        @spritesheet panel { src: sheet.png; p-btn: 0px 0px 30px 30px; p-btn-in: 10px 10px 10px 10px; }
        .x { width: 33px; } /* a comment */ )";
    f.files["ui/doc.rml"] = R"(<rml><head><link type="text/rcss" href="base.rcss"/><title>T</title></head>
        <body><div id="t" class="x" style="position:absolute; height:10px; decorator: ninepatch(p-btn, p-btn-in);"/></body></rml>)";
    auto* doc = f.context->LoadDocument("ui/doc.rml");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "T");
    EXPECT_EQ(doc->GetSourceURL(), "ui/doc.rml");
    doc->Show();
    f.context->Update();
    EXPECT_NEAR(doc->GetElementById("t")->GetOffsetWidth(), 33, 0.01f);
    const auto* sprite = doc->styleSheet().findSprite("p-btn-in");
    ASSERT_NE(sprite, nullptr);
    // The sheet says just sheet.png; the stored path has the ui/ folder joined to it.
    EXPECT_EQ(sprite->image, "ui/sheet.png");
    // The x offset tells the two sprites apart: p-btn starts at 0, p-btn-in at 10.
    EXPECT_FLOAT_EQ(sprite->rect.x, 10);
}

} // namespace
