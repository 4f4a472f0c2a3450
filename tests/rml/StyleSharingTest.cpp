// Look-alike elements (siblings and cousins with the same tag, classes and
// selector-relevant attributes) take their matched rules and computed values
// from one another within a style pass. These tests load such lists and
// change one member through the real paths (class, attribute, inline style,
// the pointer for :hover): the change must show on that element and its
// subtree alone, and what tells look-alikes apart when a document loads
// (an attribute a selector names, position among siblings, an ancestor, an
// inherited value, inline style) must keep them apart.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "RmlTestSupport.h"

namespace {

using rmltest::ContextFixture;

const Rml::Colourb kNone{0, 0, 0, 0};
const Rml::Colourb kWhite{255, 255, 255, 255};
const Rml::Colourb kRed{255, 0, 0, 255};
const Rml::Colourb kGreen{0, 255, 0, 255};
const Rml::Colourb kBlue{0, 0, 255, 255};
const Rml::Colourb kGrey{18, 52, 86, 255};

// Six equal cells, 20 px high, stacked in a 100 px column; each holds one
// label. No ids: ids would tell them apart.
const char* kCells = R"(
  <div class="col">
    <div class="c" data-id="0"><span class="t">a</span></div>
    <div class="c" data-id="1"><span class="t">b</span></div>
    <div class="c" data-id="2"><span class="t">c</span></div>
    <div class="c" data-id="3"><span class="t">d</span></div>
    <div class="c" data-id="4"><span class="t">e</span></div>
    <div class="c" data-id="5"><span class="t">f</span></div>
  </div>)";

const char* kCellSheet = R"(
  .col { width: 100px; }
  .c { height: 20px; }
  .c.on { background-color: #ff0000; }
  .c.on .t { color: #ff0000; }
  .c[data-k=2] { background-color: #00ff00; }
  [data-k=2] .t { font-size: 20px; }
  .c:hover { background-color: #0000ff; }
  .c:hover .t { color: #0000ff; }
)";

// The label's text node inherits what the label has: text nodes of equal
// parents hold one copy of their values as well.
struct Look {
    Rml::Colourb background;
    Rml::Colourb labelColour;
    float labelSize;
    Rml::Colourb textColour;
    float textSize;
    bool operator==(const Look&) const = default;
};

Look lookOf(Rml::Element* cell) {
    Rml::Element* label = cell->GetFirstChild();
    Rml::Element* text = label->GetFirstChild();
    EXPECT_TRUE(text && text->isText());
    return {cell->GetComputedValues().backgroundColor, label->GetComputedValues().color,
            label->GetComputedValues().fontSize, text->GetComputedValues().color, text->GetComputedValues().fontSize};
}

// The cell backgrounds the painter draws, as "y:colour" (cells are 100 x 20).
std::vector<std::string> paintedCells(ContextFixture& f) {
    Rml::DisplayList list;
    f.context->Render(list);
    std::vector<std::string> out;
    for (const auto& c : list.commands)
        if (const auto* r = std::get_if<Rml::FillRectCommand>(&c); r && r->rect.width == 100 && r->rect.height == 20)
            out.push_back(std::to_string(static_cast<int>(r->rect.y)) + ":" + std::to_string(r->colour.red) + "," +
                          std::to_string(r->colour.green) + "," + std::to_string(r->colour.blue));
    return out;
}

std::string paintedCell(int y, Rml::Colourb c) {
    return std::to_string(y) + ":" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

TEST(RmlStyleSharing, ChangeToOneLookAlikeShowsOnItAlone) {
    struct Case {
        const char* what;
        void (*change)(ContextFixture&, Rml::Element* cell);
        Look changed;
    } cases[] = {
        {"class", [](ContextFixture&, Rml::Element* c) { c->SetClass("on", true); }, {kRed, kRed, 12, kRed, 12}},
        {"attribute", [](ContextFixture&, Rml::Element* c) { c->SetAttribute("data-k", "2"); }, {kGreen, kWhite, 20, kWhite, 20}},
        {"inline style",
         [](ContextFixture&, Rml::Element* c) {
             c->SetProperty("background-color", "#123456");
             c->GetFirstChild()->SetProperty("font-size", "30px");
         },
         {kGrey, kWhite, 30, kWhite, 30}},
        {"hover", [](ContextFixture& f, Rml::Element*) { f.context->ProcessMouseMove(50, 50); }, {kBlue, kBlue, 12, kBlue, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContextFixture f;
        auto* doc = f.load(kCells, kCellSheet);
        Rml::Element* col = doc->QuerySelector(".col");
        ASSERT_EQ(col->GetNumChildren(), 6);
        const Look plain{kNone, kWhite, 12, kWhite, 12};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(lookOf(col->GetChild(i)), plain) << "cell " << i << " before";
        c.change(f, col->GetChild(2));  // the third cell spans y 40..60
        f.context->Update();
        for (int i = 0; i < 6; ++i) EXPECT_EQ(lookOf(col->GetChild(i)), i == 2 ? c.changed : plain) << "cell " << i;
        EXPECT_EQ(paintedCells(f), std::vector<std::string>{paintedCell(40, c.changed.background)});
        // And back on the same element: its look-alikes may now be the ones
        // it copies from.
        if (std::string(c.what) == "class") {
            col->GetChild(2)->SetClass("on", false);
            col->GetChild(4)->SetClass("on", true);
            f.context->Update();
            for (int i = 0; i < 6; ++i) EXPECT_EQ(lookOf(col->GetChild(i)), i == 4 ? c.changed : plain) << "moved, cell " << i;
            EXPECT_EQ(paintedCells(f), std::vector<std::string>{paintedCell(80, c.changed.background)});
        }
    }
}

// Elements that look alike but for one thing a rule tests, as the document
// loads (every element matched afresh in one pass).
TEST(RmlStyleSharing, WhatTellsLookAlikesApartWhenLoading) {
    ContextFixture f;
    auto* doc = f.load(R"(
      <div class="g">
        <div class="p"><span class="t">first</span></div>
        <div class="p"><span class="t">plain</span></div>
        <div class="p" data-k="2"><span class="t">attribute</span></div>
        <div class="p" data-id="9"><span class="t">unused attribute</span></div>
        <div class="p" style="font-size: 16px;"><span class="t">inherited</span></div>
        <div class="p"><span class="t" style="color: #00ff00;">inline</span></div>
        <div class="p"><span class="t">plain again</span></div>
        <p class="p"><span class="t">other tag</span></p>
        <div class="q"><div class="p"><span class="t">other ancestor</span></div></div>
        <div class="p"><span class="t">last</span></div>
      </div>)",
                       R"(
        .t { color: #ffffff; }
        .p:first-child .t { color: #ff0000; }
        .p:last-child .t { color: #0000ff; }
        [data-k=2] .t { font-size: 20px; }
        .q .t { font-size: 24px; }
        p .t { color: #123456; }
      )");
    struct Case {
        const char* text;
        Rml::Colourb colour;
        float size;
    } cases[] = {
        {"first", kRed, 12},          {"plain", kWhite, 12},        {"attribute", kWhite, 20},
        {"unused attribute", kWhite, 12}, {"inherited", kWhite, 16}, {"inline", kGreen, 12},
        {"plain again", kWhite, 12},  {"other tag", kGrey, 12},     {"other ancestor", kBlue, 24},
        {"last", kBlue, 12},
    };
    std::vector<Rml::Element*> labels;
    doc->QuerySelectorAll(labels, ".t");
    ASSERT_EQ(labels.size(), std::size(cases));
    for (size_t i = 0; i < labels.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(labels[i]->GetInnerRML(), c.text);
        EXPECT_EQ(labels[i]->GetComputedValues().color, c.colour) << c.text;
        EXPECT_EQ(labels[i]->GetComputedValues().fontSize, c.size) << c.text;
    }
}

// A list appended to after it was styled: the new last element and the one
// that was last before must each get their own :last-child rules.
TEST(RmlStyleSharing, AppendedLookAlikeTakesOverLastChild) {
    ContextFixture f;
    auto* doc = f.load(R"(<div class="g"><div class="p">a</div><div class="p">b</div></div>)",
                       ".p { height: 10px; } .p:last-child { background-color: #ff0000; }");
    Rml::Element* g = doc->QuerySelector(".g");
    Rml::Element* added = g->AppendChild(doc->CreateElement("div"));
    added->SetClass("p", true);
    f.context->Update();
    ASSERT_EQ(g->GetNumChildren(), 3);
    EXPECT_EQ(g->GetChild(0)->GetComputedValues().backgroundColor, kNone);
    EXPECT_EQ(g->GetChild(1)->GetComputedValues().backgroundColor, kNone);
    EXPECT_EQ(g->GetChild(2)->GetComputedValues().backgroundColor, kRed);
}

} // namespace
