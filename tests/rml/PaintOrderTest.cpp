// Painting and hit testing take a child list in tree order where the style
// pass saw that order hold (no child lifted, none in flow after a positioned
// one). Every change that moves a child out of that order, or back into it,
// must paint in the order positioning gives (in flow first, then positioned,
// then lifted), hit the box on top, and agree with a fresh document of the
// same markup.
#include <gtest/gtest.h>

#include <string>

#include "RmlTestSupport.h"

namespace {

using rmltest::ContextFixture;

// The in-flow boxes stack in rows of 20px, while .abs puts a box at the top left corner, over the
// first row. The last digit of each colour tells the boxes apart (a is 1, b 2, c 3, d 4), and
// lookAtOrder reads it back out of the paint dump.
const char* kOrderSheet =
    "#p div { width: 50px; height: 20px; } .abs { position: absolute; left: 0; top: 0; } "
    "#a { background-color: #000001; } #b { background-color: #000002; } "
    "#c { background-color: #000003; } #d { background-color: #000004; } .up { z-index: 1; }";

struct OrderSeen {
    std::string list;
    std::string order;  // the boxes' colours (#00000N) in paint order: "132"
    std::string hits;   // the element under a few points
};

// Paint order and hits are read from the same updated state. Update comes first because callers
// change the document just before calling this.
OrderSeen lookAtOrder(ContextFixture& f) {
    f.context->Update();
    Rml::DisplayList list;
    f.context->Render(list);
    OrderSeen seen{Rml::dumpDisplayList(list), "", ""};
    // The digit sits right after the six characters searched for, so "#000003ff" adds '3'.
    for (size_t at = seen.list.find("#00000"); at != std::string::npos; at = seen.list.find("#00000", at + 1))
        seen.order += seen.list[at + 6];
    // One point in each of the first three 20px rows. A miss adds "-", and the space after every
    // entry lets the test cut out the first one.
    for (float y : {5.0f, 25.0f, 45.0f}) {
        Rml::Element* e = f.context->GetElementAtPoint({5, y});
        seen.hits += (e ? e->GetId() : std::string("-")) + " ";
    }
    return seen;
}

// The reference for a comparison: a context of its own that has painted nothing before, so no
// order kept from an earlier state can reach it.
OrderSeen freshOrder(const std::string& body) {
    ContextFixture f;
    f.load(body, kOrderSheet);
    return lookAtOrder(f);
}

TEST(RmlPaintOrder, ChangesOfPositionAndOrderPaintAsAFreshDocument) {
    struct Case {
        const char* what;
        const char* start;
        void (*change)(Rml::ElementDocument* doc);
        const char* after;  // the same document written afresh
        const char* orderBefore;
        const char* orderAfter;
        const char* topAfter;  // the element under (5, 5) afterwards
    };
    const Case cases[] = {
        {"a middle child positioned by a class",
         R"(<div id="p"><div id="a"/><div id="b"/><div id="c"/></div>)",
         [](Rml::ElementDocument* doc) { doc->GetElementById("b")->SetClass("abs", true); },
         R"(<div id="p"><div id="a"/><div id="b" class="abs"/><div id="c"/></div>)", "123", "132", "b"},
        {"a first child positioned inline",
         R"(<div id="p"><div id="a"/><div id="b"/><div id="c"/></div>)",
         [](Rml::ElementDocument* doc) {
             // With a out of flow, b moves up into the first row and a covers it. Painting runs b,
             // c, a, hence "231", and a is hit at (5, 5).
             Rml::Element* a = doc->GetElementById("a");
             a->SetProperty("position", "absolute");
             a->SetProperty("top", "0px");
         },
         R"(<div id="p"><div id="a" style="position: absolute; top: 0px;"/><div id="b"/><div id="c"/></div>)", "123", "231", "a"},
        {"a positioned child back in flow",
         R"(<div id="p"><div id="a" class="abs"/><div id="b"/><div id="c"/></div>)",
         [](Rml::ElementDocument* doc) { doc->GetElementById("a")->SetClass("abs", false); },
         R"(<div id="p"><div id="a"/><div id="b"/><div id="c"/></div>)", "231", "123", "a"},
        {"a child in flow appended after positioned ones",
         R"(<div id="p"><div id="a" class="abs"/><div id="b" class="abs"/></div>)",
         [](Rml::ElementDocument* doc) {
             // d comes last in the tree but is the one box in flow, so it paints first: "412". It
             // lies in the first row beneath a and b, and b stays on top as the later positioned
             // box.
             Rml::ElementPtr d = doc->CreateElement("div");
             d->SetId("d");
             doc->GetElementById("p")->AppendChild(std::move(d));
         },
         R"(<div id="p"><div id="a" class="abs"/><div id="b" class="abs"/><div id="d"/></div>)", "12", "412", "b"},
        {"a child in flow inserted before the positioned one",
         R"(<div id="p"><div id="a"/><div id="b" class="abs"/></div>)",
         [](Rml::ElementDocument* doc) {
             // Here d lands between a and b, so tree order is still paint order: "142".
             Rml::ElementPtr d = doc->CreateElement("div");
             d->SetId("d");
             Rml::Element* p = doc->GetElementById("p");
             p->InsertBefore(std::move(d), doc->GetElementById("b"));
         },
         R"(<div id="p"><div id="a"/><div id="d"/><div id="b" class="abs"/></div>)", "12", "142", "b"},
        {"the positioned child between two in flow removed",
         R"(<div id="p"><div id="a"/><div id="b" class="abs"/><div id="c"/></div>)",
         [](Rml::ElementDocument* doc) { doc->GetElementById("p")->RemoveChild(doc->GetElementById("b")); },
         R"(<div id="p"><div id="a"/><div id="c"/></div>)", "132", "13", "a"},
        {"a child lifted by a z-index",
         R"(<div id="p"><div id="a" class="abs"/><div id="b" class="abs"/><div id="c" class="abs"/></div>)",
         [](Rml::ElementDocument* doc) { doc->GetElementById("a")->SetClass("up", true); },
         R"(<div id="p"><div id="a" class="abs up"/><div id="b" class="abs"/><div id="c" class="abs"/></div>)", "123", "231", "a"},
        {"the children written again",
         R"(<div id="p"><div id="a"/><div id="b"/></div>)",
         [](Rml::ElementDocument* doc) {
             // Both old children go at once and the new pair starts out of order: c is positioned
             // but comes first, so d paints before it, "43".
             doc->GetElementById("p")->SetInnerRML(R"(<div id="c" class="abs"/><div id="d"/>)");
         },
         R"(<div id="p"><div id="c" class="abs"/><div id="d"/></div>)", "12", "43", "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContextFixture f;
        Rml::ElementDocument* doc = f.load(c.start, kOrderSheet);
        // This look paints and hit tests the starting order, so the change below has to correct an
        // order already in use, not one worked out for the first time.
        const OrderSeen before = lookAtOrder(f);
        const OrderSeen expectedBefore = freshOrder(c.start);
        EXPECT_EQ(before.order, c.orderBefore) << before.list;
        EXPECT_EQ(before.list, expectedBefore.list);
        EXPECT_EQ(before.hits, expectedBefore.hits);
        c.change(doc);
        const OrderSeen after = lookAtOrder(f);
        const OrderSeen expected = freshOrder(c.after);
        EXPECT_EQ(after.order, c.orderAfter) << after.list;
        // The part of hits before its first space is the element under (5, 5): "b" in "b c - ".
        EXPECT_EQ(after.hits.substr(0, after.hits.find(' ')), c.topAfter) << after.hits;
        EXPECT_EQ(after.list, expected.list);
        EXPECT_EQ(after.hits, expected.hits);
        // If the change had no visible effect, a paint left over from before it could pass the
        // comparison with the fresh document.
        EXPECT_NE(after.list, before.list) << "the change shows";
    }
}

}  // namespace
