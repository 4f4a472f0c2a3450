// Visibility and computed-value queries made between a change and the next
// update of the context must answer with the change applied: the change
// reaches the queried element through its own class, an ancestor's class
// or inline style (inherited values), a sibling that moved it to another
// position, or the document being shown and hidden.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "RmlTestSupport.h"

namespace {

using rmltest::ContextFixture;

const char* kQuerySheet = R"(
  body.off { display: none; }
  body.dim { visibility: hidden; }
  .veil { visibility: hidden; }
  .gone { display: none; }
  .warm { color: #ff0000; }
  #list > p:first-child { display: none; }
)";

const char* kQueryBody = R"(
  <div id="outer"><div id="inner"><span id="leaf">x</span></div></div>
  <div id="list"><p id="a">a</p><p id="b">b</p></div>
)";

struct StyleChange {
    const char* name;
    std::function<void(Rml::ElementDocument*)> apply;
    const char* element;  // empty: the document
    bool visible;         // IsVisible() of that element after the change
};

void PrintTo(const StyleChange& c, std::ostream* os) { *os << c.name; }

class StyleQueryTest : public ::testing::TestWithParam<StyleChange> {};

TEST_P(StyleQueryTest, AQueryBeforeTheUpdateSeesTheChange) {
    ContextFixture f;
    Rml::ElementDocument* doc = f.load(kQueryBody, kQuerySheet);
    const StyleChange& c = GetParam();
    Rml::Element* target = *c.element ? doc->GetElementById(c.element) : doc;
    ASSERT_NE(target, nullptr);
    // Every query once before the change, so that the values held are those
    // of the document as loaded.
    const bool before = target->IsVisible();
    c.apply(doc);
    EXPECT_EQ(target->IsVisible(), c.visible) << c.name;
    EXPECT_NE(before, c.visible) << c.name << ": the change must show";
    // The same once the context has updated.
    f.context->Update();
    EXPECT_EQ(target->IsVisible(), c.visible) << c.name << " after the update";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StyleQueryTest,
    ::testing::Values(
        StyleChange{"document hidden", [](Rml::ElementDocument* d) { d->Hide(); }, "", false},
        StyleChange{"document class", [](Rml::ElementDocument* d) { d->SetClass("off", true); }, "", false},
        StyleChange{"document visibility class", [](Rml::ElementDocument* d) { d->SetClass("dim", true); }, "", false},
        StyleChange{"document inline style", [](Rml::ElementDocument* d) { d->SetProperty("display", "none"); }, "", false},
        StyleChange{"own class", [](Rml::ElementDocument* d) { d->GetElementById("leaf")->SetClass("gone", true); }, "leaf",
               false},
        // Visibility is inherited: only the ancestor's style waits for the pass.
        StyleChange{"parent class", [](Rml::ElementDocument* d) { d->GetElementById("inner")->SetClass("veil", true); },
               "leaf", false},
        StyleChange{"grandparent class",
               [](Rml::ElementDocument* d) { d->GetElementById("outer")->SetClass("veil", true); }, "leaf", false},
        StyleChange{"grandparent inline style",
               [](Rml::ElementDocument* d) { d->GetElementById("outer")->SetProperty("visibility", "hidden"); },
               "leaf", false},
        StyleChange{"document visibility inherited", [](Rml::ElementDocument* d) { d->SetClass("dim", true); }, "leaf",
               false},
        // A new first child takes :first-child from the one before it.
        StyleChange{"sibling inserted before",
               [](Rml::ElementDocument* d) {
                   Rml::Element* list = d->GetElementById("list");
                   list->InsertBefore(d->CreateElement("p"), list->GetFirstChild());
               },
               "a", true}),
    [](const ::testing::TestParamInfo<StyleChange>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(StyleQueries, DocumentShownAgainIsVisibleBeforeTheUpdate) {
    ContextFixture f;
    Rml::ElementDocument* doc = f.load(kQueryBody, kQuerySheet);
    doc->Hide();
    f.context->Update();
    ASSERT_FALSE(doc->IsVisible());
    doc->Show();
    EXPECT_TRUE(doc->IsVisible());
    EXPECT_TRUE(doc->GetElementById("leaf")->IsVisible(true));
}

// The context's updates pass hidden documents by; a query still answers with
// what changed while the document was hidden.
TEST(StyleQueries, AHiddenDocumentAnswersWithWhatChangedWhileHidden) {
    ContextFixture f;
    Rml::ElementDocument* doc = f.load(kQueryBody, kQuerySheet);
    doc->Hide();
    f.context->Update();
    Rml::Element* outer = doc->GetElementById("outer");
    outer->SetProperty("position", "absolute");
    outer->SetProperty("width", "37px");
    outer->SetClass("warm", true);
    f.context->Update();
    Rml::DisplayList list;
    f.context->Render(list);
    EXPECT_TRUE(list.empty()) << Rml::dumpDisplayList(list);
    EXPECT_FALSE(doc->IsVisible());
    EXPECT_FLOAT_EQ(outer->GetOffsetWidth(), 37.0f);
    EXPECT_EQ(doc->GetElementById("leaf")->GetComputedValues().color, (Rml::Colourb{255, 0, 0, 255}));
}

TEST(StyleQueries, ComputedValuesAndPropertiesFollowAnAncestorsChange) {
    ContextFixture f;
    Rml::ElementDocument* doc = f.load(kQueryBody, kQuerySheet);
    Rml::Element* leaf = doc->GetElementById("leaf");
    const Rml::Colourb first = leaf->GetComputedValues().color;
    const std::string firstText = leaf->GetProperty("color");
    doc->GetElementById("outer")->SetClass("warm", true);
    EXPECT_EQ(leaf->GetComputedValues().color, (Rml::Colourb{255, 0, 0, 255}));
    EXPECT_NE(leaf->GetComputedValues().color, first);
    EXPECT_NE(leaf->GetProperty("color"), firstText);
    EXPECT_EQ(leaf->GetProperty("color"), doc->GetElementById("outer")->GetProperty("color"));
    // An inline value restyles the ancestor alone; the leaf inherits it.
    doc->GetElementById("outer")->SetProperty("color", "#00ff00");
    EXPECT_EQ(leaf->GetComputedValues().color, (Rml::Colourb{0, 255, 0, 255}));
    EXPECT_EQ(leaf->GetProperty("color"), doc->GetElementById("outer")->GetProperty("color"));
}

} // namespace
