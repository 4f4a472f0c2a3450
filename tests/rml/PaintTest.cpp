// Paint and hit testing: commands for boxes, borders (triangles), decorators,
// text with effects, stacking order of elements and documents, clipping,
// transforms, and the element under a point.
#include <gtest/gtest.h>

#include "RmlTestSupport.h"

namespace {

using rmltest::ContextFixture;

// Paints into a new list and returns its text form. It does not call Update, so a test that
// changes styles or visibility has to do that before calling it.
std::string render(ContextFixture& f) {
    Rml::DisplayList list;
    f.context->Render(list);
    return Rml::dumpDisplayList(list);
}

// Borders add to the given size: 30x40 with a 1px border paints as 32x42. The last box has no
// content at all, so its borders of 3, 3 and 4px make up the whole 6x4 box, and with transparent
// sides just the top border shows, as a triangle. The widths in the dump run top, right, bottom,
// left.
TEST(RmlPaint, BoxesBordersAndTriangles) {
    ContextFixture f;
    f.load(R"(<div style="left:10px; top:20px; width:30px; height:40px; background-color:#06121bf2; border:1px #9fffb0;"/>
              <div style="left:0; top:0; width:10px; height:10px; background-color:#ff0000; border-radius:4px;"/>
              <div id="round" style="left:50px; top:0; width:20px; height:10px; background-color:#ff0001; border-radius:50%;"/>
              <div style="left:5px; top:5px; width:0dp; height:0dp; border-left-width:3px; border-right-width:3px; border-top-width:4px; border-left-color:transparent; border-right-color:transparent; border-top-color:#00ff00;"/>)",
           "div { position: absolute; }");
    std::string dump = render(f);
    EXPECT_NE(dump.find("rect [10,20 32x42] #06121bf2"), std::string::npos) << dump;
    EXPECT_NE(dump.find("border [10,20 32x42] w=1,1,1,1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("rounded [0,0 10x10] #ff0000ff"), std::string::npos) << dump;
    EXPECT_NE(dump.find("border [5,5 6x4] w=4,3,0,3"), std::string::npos) << "triangle from borders\n" << dump;
    Rml::DisplayList list;
    f.context->Render(list);
    // Without this flag the test would pass when no rounded command with that colour exists, since
    // the check inside the loop would not run.
    bool found = false;
    // The box is picked out by its blue value of 1 (#ff0001), as the other rounded box is #ff0000.
    // Its sides are 20 and 10, so 50% gives a radius of 5.
    for (auto& c : list.commands)
        if (auto* r = std::get_if<Rml::FillRoundedRectCommand>(&c); r && r->colour.blue == 1) {
            found = true;
            EXPECT_FLOAT_EQ(r->radii[0], 5) << "50% of the smaller side";
        }
    EXPECT_TRUE(found);
}

TEST(RmlPaint, DecoratorsImagesAndImageColour) {
    ContextFixture f;
    f.load(R"(<div style="left:0; top:0; width:100px; height:50px; decorator:image(web/frame.png contain center bottom); image-color:#ffffff99;"/>
              <div style="left:0; top:100px; width:60px; height:30px; decorator:vertical-gradient(#7a6128 #44340f);"/>
              <div style="left:0; top:200px; width:60px; height:60px; decorator:image(bvc3);"/>
              <div style="left:100px; top:200px; width:60px; height:60px; decorator:ninepatch(p-tip, p-tip-in);"/>
              <img src="/icon/item/ITEM_1.png?v=2#cf=h1000" rect="1.00 2.00 3.00 4.00" style="left:300px; top:0; width:12px; height:12px;"/>)",
           "div, img { position: absolute; } @spritesheet s { src: sprites.png; bvc3: 10px 20px 30px 40px; "
           "p-tip: 0px 0px 30px 30px; p-tip-in: 10px 10px 10px 10px; }");
    std::string dump = render(f);
    // The command holds the whole 100x50 box and a zero source rect although the decorator asks
    // for contain. The fitted place needs the image's size and comes from resolveImageFit, which
    // ImageFitTable tests.
    EXPECT_NE(dump.find("image web/frame.png [0,0 100x50] src[0,0 0x0] #ffffff99"), std::string::npos) << dump;
    EXPECT_NE(dump.find("vgradient [0,100 60x30] #7a6128ff #44340fff"), std::string::npos) << dump;
    EXPECT_NE(dump.find("image sprites.png [0,200 60x60] src[10,20 30x40]"), std::string::npos) << "sprite by name\n" << dump;
    size_t slices = 0;
    // Counts the slices by a destination x that begins with 1. The ninepatch columns start at 100,
    // 110 and 150, while the single sprite from the same sheet is drawn at x 0 and so stays out of
    // the count.
    for (size_t p = dump.find("image sprites.png [1"); p != std::string::npos; p = dump.find("image sprites.png [1", p + 1)) ++slices;
    EXPECT_EQ(slices, 9u) << "ninepatch in nine slices\n" << dump;
    // The inner sprite leaves 10px of the 30px outer one on each side. Those edges keep their
    // size, so the centre grows from 10x10 to 60 - 10 - 10 = 40 in both directions.
    EXPECT_NE(dump.find("image sprites.png [110,210 40x40] src[10,10 10x10]"), std::string::npos) << "stretched centre\n" << dump;
    // The rect attribute selects the source area, and the image path keeps its query and fragment
    // unchanged.
    EXPECT_NE(dump.find("image /icon/item/ITEM_1.png?v=2#cf=h1000 [300,0 12x12] src[1,2 3x4]"), std::string::npos) << dump;
}

TEST(RmlPaint, TextRunsCarryFaceColourAndEffects) {
    ContextFixture f;
    auto* doc = f.load(
        R"(<div style="left:0; top:0; width:200px; font-size:10px; line-height:10px; color:#e0ececd1; font-effect: shadow(0 1px #000), outline(1px #10222c);">Olá <span style="text-decoration: underline; font-weight: bold;">VIP</span></div>
           <input id="pw" type="password" value="abc" style="left:0; top:50px; width:100px; height:20px; font-size:10px;"/>)",
        "div, input { position: absolute; }");
    Rml::DisplayList list;
    f.context->Render(list);
    std::vector<const Rml::GlyphRunCommand*> runs;
    for (auto& c : list.commands)
        if (auto* g = std::get_if<Rml::GlyphRunCommand>(&c)) runs.push_back(g);
    // Three runs are expected: the plain text, the bold span, which needs a run of its own for its
    // face, and the password field. The assertion stops the test here because the lines below
    // index into the list.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0]->text, "Olá ");
    EXPECT_EQ(runs[0]->colour, (Rml::Colourb{0xe0, 0xec, 0xec, 0xd1}));
    // Effects keep the order in which font-effect lists them, shadow before outline.
    ASSERT_EQ(runs[0]->effects.size(), 2u);
    EXPECT_EQ(runs[0]->effects[0].kind, Rml::GlyphEffect::Kind::Shadow);
    EXPECT_FLOAT_EQ(runs[0]->effects[0].offset.y, 1);
    EXPECT_EQ(runs[0]->effects[1].kind, Rml::GlyphEffect::Kind::Outline);
    EXPECT_FLOAT_EQ(runs[0]->position.y, 8) << "baseline";
    EXPECT_EQ(runs[1]->text, "VIP");
    // The bold run starts where "Olá " ends, so the trailing space of the first run must count
    // towards its width.
    EXPECT_FLOAT_EQ(runs[1]->position.x, 20);
    EXPECT_NE(runs[1]->face, runs[0]->face) << "bold face";
    EXPECT_EQ(runs[2]->text, "***") << "password masked";
    std::string dump = Rml::dumpDisplayList(list);
    // The underline is a filled rect that starts at the x of the bold run, 20. Its y of 9.5 lies
    // under the baseline at 8.
    EXPECT_NE(dump.find("rect [20,9.5"), std::string::npos) << "underline below the baseline\n" << dump;
    (void)doc;
}

TEST(RmlPaint, OpacityTransformAndClipNest) {
    ContextFixture f;
    f.load(R"(<div id="w" style="left:100px; top:100px; width:100px; height:100px; opacity:0.5; transform: scale(2); overflow:hidden; clip:always;"><div style="left:0; top:0; width:300px; height:10px; background-color:#fff;"/></div>)",
           "div { position: absolute; }");
    std::string dump = render(f);
    // The whole dump is compared because the nesting matters: opacity outside, then transform,
    // then clip, closed in reverse. Scaling by 2 about the centre (150,150) gives an offset of 150
    // - 2 * 150 = -150. The child's rect stays in untransformed coordinates at its full 300px
    // width; cutting it to 100px is left to the clip.
    EXPECT_EQ(dump,
              "opacity 0.5\n"
              "transform [2 0 0 2 -150 -150]\n"
              "clip [100,100 100x100]\n"
              "rect [100,100 300x10] #ffffffff\n"
              "/clip\n/transform\n/opacity\n");
}

TEST(RmlPaint, StackingOrderOfElementsAndDocuments) {
    ContextFixture f;
    f.load(R"(<div id="hi" style="z-index:6; background-color:#000001;"/><div id="lo" style="background-color:#000002;"/><div id="neg" style="z-index:-1; background-color:#000003;"/>)",
           "div { position: absolute; left:0; top:0; width:10px; height:10px; }");
    std::string dump = render(f);
    // A smaller position in the dump means painted earlier. The tree order is hi, lo, neg, so the
    // expected order neg, lo, hi can come from the z-indexes alone.
    size_t neg = dump.find("#000003"), lo = dump.find("#000002"), hi = dump.find("#000001");
    EXPECT_LT(neg, lo);
    EXPECT_LT(lo, hi);
    Rml::Element* top = f.context->GetElementAtPoint({5, 5});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetId(), "hi");

    // Documents: z-index first, then order; PullToFront reorders within a z-index.
    ContextFixture g;
    // Both documents cover the same 10x10 square, so the element hit at (5, 5) tells which
    // document is in front. The one loaded later starts there.
    auto* a = g.load(R"(<div id="a" style="background-color:#0000aa;"/>)", "div { position:absolute; left:0; top:0; width:10px; height:10px; }");
    auto* b = g.load(R"(<div id="b" style="background-color:#0000bb;"/>)", "div { position:absolute; left:0; top:0; width:10px; height:10px; }");
    EXPECT_EQ(g.context->GetElementAtPoint({5, 5})->GetId(), "b");
    a->PullToFront();
    EXPECT_EQ(g.context->GetElementAtPoint({5, 5})->GetId(), "a");
    // A higher z-index beats the earlier PullToFront. Update has to run before the new style
    // counts for hit testing and paint.
    b->SetProperty("z-index", "30");
    g.context->Update();
    EXPECT_EQ(g.context->GetElementAtPoint({5, 5})->GetId(), "b");
    std::string order = render(g);
    EXPECT_LT(order.find("#0000aa"), order.find("#0000bb"));
    // PullToFront turned the list from a, b into b, a. The z-index put b in front on screen but
    // left the list as it was, so list order and paint order differ here.
    EXPECT_EQ(g.context->GetDocument(1), a) << "the document list follows pull order";
    b->Hide();
    g.context->Update();
    EXPECT_EQ(g.context->GetElementAtPoint({5, 5})->GetId(), "a") << "hidden documents take no pointer";
    EXPECT_EQ(render(g).find("#0000bb"), std::string::npos);
}

TEST(RmlPaint, HitTestingThroughTransformsAndClips) {
    ContextFixture f;
    auto* doc = f.load(
        R"(<div id="win" style="left:100px; top:100px; width:100px; height:100px; transform: scale(2);"><div id="btn" style="left:0; top:0; width:10px; height:10px;"/></div>
           <div id="clip" style="left:400px; top:0; width:50px; height:50px; overflow:hidden; clip:always;"><div id="inner" style="left:40px; top:0; width:100px; height:10px;"/></div>
           <div id="flip" style="left:0; top:300px; width:40px; height:20px; transform: scaleX(-1);"><div id="l" style="left:0; top:0; width:10px; height:20px;"/></div>)",
        "div { position: absolute; }");
    // Scaled about its centre (150,150): the button's corner (100,100) lands on (50,50).
    EXPECT_EQ(f.context->GetElementAtPoint({55, 55})->GetId(), "btn");
    // This point lies inside the button's layout box (100 to 110) but not in its scaled one (50 to
    // 70). Mapped back it is 150 + (105 - 150) / 2 = 127.5, which is in the window beside the
    // button.
    EXPECT_EQ(f.context->GetElementAtPoint({105, 105})->GetId(), "win");
    EXPECT_TRUE(doc->GetElementById("btn")->IsPointWithinElement({60, 60}));
    EXPECT_FALSE(doc->GetElementById("btn")->IsPointWithinElement({105, 105}));
    // The inner box runs from x 440 to 540 and its parent's clip ends at 450, so 445 is hit and
    // 470 below is not.
    EXPECT_EQ(f.context->GetElementAtPoint({445, 5})->GetId(), "inner");
    EXPECT_EQ(f.context->GetElementAtPoint({470, 5}), doc) << "clipped part is not hit";
    // Mirrored about the centre x of 20, the point 35 maps back to 5, inside the child's 0 to 10.
    EXPECT_EQ(f.context->GetElementAtPoint({35, 310})->GetId(), "l") << "mirrored child";
    // With the button left out, the search goes on to what lies beneath it, here its parent.
    EXPECT_EQ(f.context->GetElementAtPoint({55, 55}, doc->GetElementById("btn"))->GetId(), "win") << "ignored element";
}

TEST(RmlPaint, ImageFitTable) {
    // A 20x20 image goes into a 100x50 box. Contain scales by 2.5 to 50x50 and puts half of the
    // spare 50px on the left, hence x 25. Cover scales by 5 to fill the width, so 50 / 5 = 10
    // source rows show, starting at row 5. ScaleDown leaves an image that already fits at its own
    // size, centred at (40, 15).
    struct Case {
        Rml::ImageFit fit;
        Rml::Vector2f align;
        Rml::Rectanglef dest, source;
    } cases[] = {
        {Rml::ImageFit::Fill, {0.5f, 0.5f}, {0, 0, 100, 50}, {0, 0, 20, 20}},
        {Rml::ImageFit::Contain, {0.5f, 1.0f}, {25, 0, 50, 50}, {0, 0, 20, 20}},
        {Rml::ImageFit::Cover, {0.5f, 0.5f}, {0, 0, 100, 50}, {0, 5, 20, 10}},
        {Rml::ImageFit::ScaleNone, {0.0f, 0.0f}, {0, 0, 20, 20}, {0, 0, 20, 20}},
        {Rml::ImageFit::ScaleDown, {0.5f, 0.5f}, {40, 15, 20, 20}, {0, 0, 20, 20}},
    };
    for (const Case& c : cases) {
        Rml::ImageCommand cmd;
        cmd.rect = {0, 0, 100, 50};
        cmd.fit = c.fit;
        cmd.align = c.align;
        Rml::Rectanglef dest, src;
        ASSERT_TRUE(Rml::resolveImageFit(cmd, 20, 20, dest, src));
        EXPECT_EQ(dest, c.dest) << static_cast<int>(c.fit);
        EXPECT_EQ(src, c.source) << static_cast<int>(c.fit);
    }
}

} // namespace

namespace {

TEST(RmlPaint, ZIndexLiftsBoxesAboveLaterSubtrees) {
    rmltest::ContextFixture f;
    // The tip is a child of row1 but reaches down to y 40, over row2, which follows in the tree.
    // Its z-index has to lift it out of row1's subtree, because row1 has none of its own. The back
    // box covers everything up to 300px and must still paint before row1.
    auto* doc = f.load(
        R"(<div id="row1" style="left:0; top:0; width:100px; height:20px; background-color:#000001;"><div id="tip" style="left:0; top:10px; width:50px; height:30px; z-index:5; background-color:#000002;"/></div>
           <div id="row2" style="left:0; top:20px; width:100px; height:20px; background-color:#000003;"/>
           <div id="back" style="left:0; top:0; width:300px; height:300px; z-index:-1; background-color:#000004;"/>
           <div id="clipbox" style="left:300px; top:0; width:20px; height:20px; overflow:hidden;"><div id="up" style="left:10px; top:0; width:30px; height:10px; z-index:2; background-color:#000005;"/></div>)",
        "div { position: absolute; }");
    Rml::DisplayList list;
    f.context->Render(list);
    std::string dump = Rml::dumpDisplayList(list);
    size_t back = dump.find("#000004"), row1 = dump.find("#000001"), row2 = dump.find("#000003"), tip = dump.find("#000002");
    EXPECT_LT(back, row1) << dump;
    EXPECT_LT(row1, row2) << dump;
    EXPECT_LT(row2, tip) << "the tip paints above the next row\n" << dump;
    // The lifted box is painted apart from its parent, so the parent's clip has to be opened again
    // around it. Otherwise the part from x 320 to 340 would show.
    EXPECT_NE(dump.find("clip [300,0 20x20]\nrect [310,0 30x10] #000005ff\n/clip"), std::string::npos)
        << "a lifted box keeps its ancestors' clip\n" << dump;
    EXPECT_EQ(f.context->GetElementAtPoint({5, 25})->GetId(), "tip");
    // Just the back box covers this point. A negative z-index puts it behind its siblings, but it
    // is still hit before the document.
    EXPECT_EQ(f.context->GetElementAtPoint({150, 150})->GetId(), "back");
    EXPECT_EQ(f.context->GetElementAtPoint({315, 5})->GetId(), "up");
    EXPECT_EQ(f.context->GetElementAtPoint({335, 5}), doc) << "clipped part of a lifted box";
}

} // namespace

namespace {

TEST(RmlPaint, ScrolledBoxesPaintAndHitAtTheirScrolledPlace) {
    rmltest::ContextFixture f;
    auto* doc = f.load(
        R"(<div id="box" style="position:absolute; left:0; top:0; width:100px; height:50px; overflow:auto;"><div style="height:100px;"/><div id="row" style="height:20px; background-color:#0000aa;"/></div>)");
    Rml::Element* box = doc->GetElementById("box");
    EXPECT_NE(f.context->GetElementAtPoint({10, 40})->GetId(), "row");
    // The content is 100 + 20 = 120px high in a 50px box. At the limit of 70 the row moves from y
    // 100 to 30, so the point (10, 40), which missed it before, now hits it.
    box->SetScrollTop(1000);  // clamped to 120 - 50
    EXPECT_NEAR(box->GetScrollTop(), 70, 0.01f);
    EXPECT_EQ(f.context->GetElementAtPoint({10, 40})->GetId(), "row");
    EXPECT_NEAR(doc->GetElementById("row")->GetAbsoluteTop(), 30, 0.01f);
    Rml::DisplayList list;
    f.context->Render(list);
    EXPECT_NE(Rml::dumpDisplayList(list).find("rect [0,30 100x20] #0000aaff"), std::string::npos);
    // The wheel scrolls the box under the pointer, clamped to its range.
    f.context->ProcessMouseMove(10, 10);
    // Ten steps back are more than the 70px scrolled, so the box stops at 0. The call returns
    // false when the box takes the wheel.
    EXPECT_FALSE(f.context->ProcessMouseWheel(-10));
    EXPECT_NEAR(box->GetScrollTop(), 0, 0.01f);
    f.context->ProcessMouseWheel(1);
    EXPECT_GT(box->GetScrollTop(), 0);
}

} // namespace

// Documents keep their last paint until something they show changes: every
// kind of change still reaches the list, into the same list the caller
// keeps, and the list equals a paint made from scratch.
TEST(RmlPaint, KeptPaintFollowsEveryKindOfChange) {
    // The change also gets the context, because the caret case has to paint and send a key in the
    // middle of its change.
    struct Case {
        const char* what;
        void (*change)(Rml::ElementDocument* doc, Rml::Context& context);
    };
    const Case cases[] = {
        {"inline style", [](Rml::ElementDocument* doc, Rml::Context&) { doc->GetElementById("box")->SetProperty("opacity", "0.5"); }},
        {"class", [](Rml::ElementDocument* doc, Rml::Context&) { doc->GetElementById("box")->SetClass("ringed", true); }},
        {"image rect attribute",
         [](Rml::ElementDocument* doc, Rml::Context&) { doc->GetElementById("pic")->SetAttribute("rect", "5 6 7 8"); }},
        {"scroll", [](Rml::ElementDocument* doc, Rml::Context&) { doc->GetElementById("list")->SetScrollTop(20); }},
        {"input value", [](Rml::ElementDocument* doc, Rml::Context&) { doc->GetElementById("name")->SetAttribute("value", "xyz"); }},
        {"caret", [](Rml::ElementDocument* doc, Rml::Context& context) {
             // The focused field is updated and painted first, so the document's kept paint
             // already includes the focus when Home moves the caret. A paint that missed this move
             // would differ from the fresh one at the end of the loop.
             doc->GetElementById("name")->Focus();
             context.Update();
             Rml::DisplayList before;
             context.Render(before);
             context.ProcessKeyDown(Rml::Input::KI_HOME);
         }},
        {"text", [](Rml::ElementDocument* doc, Rml::Context&) { doc->GetElementById("label")->SetInnerRML("other"); }},
        {"hidden document", [](Rml::ElementDocument* doc, Rml::Context&) { doc->Hide(); }},
    };
    for (const Case& c : cases) {
        ContextFixture f;
        // The rule for div div puts the tall child back in flow, where its 100px give the 30px
        // list a range to scroll in. As an absolute box like the others it would not count as
        // in-flow content.
        Rml::ElementDocument* doc = f.load(
            R"(<div id="box" style="left:0; top:0; width:20px; height:20px; background-color:#00ff00;"/>
               <img id="pic" src="a.png" rect="1 2 3 4" style="left:30px; top:0; width:8px; height:8px;"/>
               <div id="list" style="left:0; top:40px; width:50px; height:30px; overflow:auto;"><div style="height:100px; background-color:#0000ff;"/></div>
               <input id="name" type="text" value="abc" style="left:0; top:80px; width:100px; height:20px;"/>
               <div id="label" style="left:0; top:110px; width:100px; height:20px;">label</div>)",
            "div, img, input { position: absolute; } .ringed { border: 2px #ff0000; } div div { position: static; }");
        Rml::DisplayList kept;
        f.context->Render(kept);
        const std::string before = Rml::dumpDisplayList(kept);
        // Rendering again into the same list must replace its content; appending would double
        // every command.
        f.context->Render(kept);
        EXPECT_EQ(Rml::dumpDisplayList(kept), before) << c.what << ": an unchanged frame keeps the list";
        c.change(doc, *f.context);
        f.context->Update();
        f.context->Render(kept);
        const std::string after = Rml::dumpDisplayList(kept);
        EXPECT_NE(after, before) << c.what;
        // Marking everything dirty forces a full repaint. Without it the fresh list could be
        // filled from the same kept paint, and the comparison would prove nothing.
        f.context->markAllDirty();
        Rml::DisplayList fresh;
        f.context->Render(fresh);
        EXPECT_EQ(after, Rml::dumpDisplayList(fresh)) << c.what;
    }
}

namespace {

// Painting and hit testing skip the search for z-indexed boxes where the
// style pass saw none: every way a box gains a z-index later must still lift
// it above the later sibling that covers it, and losing it must drop it back.
TEST(RmlPaint, BoxesThatGainAZIndexLaterAreLifted) {
    struct Case {
        const char* name;
        void (*lift)(Rml::ElementDocument* doc);
    };
    const Case cases[] = {
        {"inline property", [](Rml::ElementDocument* doc) { doc->GetElementById("inner")->SetProperty("z-index", "1"); }},
        {"class rule", [](Rml::ElementDocument* doc) { doc->GetElementById("inner")->SetClass("up", true); }},
        {"style attribute",
         [](Rml::ElementDocument* doc) { doc->GetElementById("inner")->SetAttribute("style", "z-index: 1;"); }},
        {"new markup", [](Rml::ElementDocument* doc) { doc->GetElementById("outer")->SetInnerRML(R"(<div id="inner" class="up"/>)"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContextFixture f;
        // All boxes share one place, and cover comes last, so it starts on top. The inner box sits
        // two levels down, so lifting it has to work through ancestors that have no z-index
        // themselves.
        auto* doc = f.load(R"(<div id="wrap"><div id="outer"><div id="inner"/></div></div><div id="cover"/>)",
                           "div { position: absolute; left: 0; top: 0; width: 50px; height: 20px; } "
                           "#outer { background-color: #000001; } #inner { background-color: #000002; } "
                           "#cover { background-color: #000003; } .up { z-index: 1; }");
        std::string before = render(f);
        ASSERT_LT(before.find("#000002"), before.find("#000003")) << before;
        EXPECT_EQ(f.context->GetElementAtPoint({5, 5})->GetId(), "cover");

        c.lift(doc);
        f.context->Update();
        std::string lifted = render(f);
        // This check is needed because a colour that is not found gives npos, the largest
        // position, and would pass the comparison below.
        ASSERT_NE(lifted.find("#000002"), std::string::npos) << lifted;
        EXPECT_GT(lifted.find("#000002"), lifted.find("#000003")) << "the z-indexed box paints above the cover\n" << lifted;
        EXPECT_EQ(f.context->GetElementAtPoint({5, 5})->GetId(), "inner");

        // The box is looked up again because the markup case has replaced it. An inline auto
        // overrides the class rule and replaces an inline value, so this one step undoes all four
        // ways of lifting.
        doc->GetElementById("inner")->SetProperty("z-index", "auto");
        f.context->Update();
        std::string dropped = render(f);
        EXPECT_LT(dropped.find("#000002"), dropped.find("#000003")) << dropped;
        EXPECT_EQ(f.context->GetElementAtPoint({5, 5})->GetId(), "cover");
    }
}

} // namespace
