// An element's children through every way the list grows and shrinks (one
// child kept in place, more moved out, back to one or none), checked after
// each step against a plain vector of what should be there.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RmlTestSupport.h"

namespace {

using rmltest::ContextFixture;

void expectChildren(Rml::Element* parent, const std::vector<Rml::Element*>& model, const std::string& step) {
    ASSERT_EQ(parent->GetNumChildren(), static_cast<int>(model.size())) << step;
    for (size_t i = 0; i < model.size(); ++i) {
        EXPECT_EQ(parent->GetChild(static_cast<int>(i)), model[i]) << step << " at " << i;
        EXPECT_EQ(model[i]->GetParentNode(), parent) << step;
        EXPECT_EQ(model[i]->GetPreviousSibling(), i > 0 ? model[i - 1] : nullptr) << step;
        EXPECT_EQ(model[i]->GetNextSibling(), i + 1 < model.size() ? model[i + 1] : nullptr) << step;
    }
    EXPECT_EQ(parent->GetFirstChild(), model.empty() ? nullptr : model.front()) << step;
    EXPECT_EQ(parent->GetLastChild(), model.empty() ? nullptr : model.back()) << step;
    std::string ids;
    for (Rml::Element* e : model) ids += "<div id=\"" + e->GetId() + "\"/>";
    EXPECT_EQ(parent->GetInnerRML(), ids) << step;
}

TEST(RmlChildList, InsertsAndRemovalsAnywhereKeepTheOrder) {
    ContextFixture f;
    Rml::ElementDocument* doc = f.load(R"(<div id="p"/>)");
    Rml::Element* p = doc->GetElementById("p");
    std::vector<Rml::Element*> model;
    std::mt19937 random(7);
    int made = 0;
    for (int step = 0; step < 400; ++step) {
        // Grow to about a dozen children, then shrink to none, twice.
        const bool growing = (step / 100) % 2 == 0;
        const bool add = model.empty() || (growing ? random() % 4 != 0 : random() % 4 == 0);
        std::string what;
        if (add) {
            Rml::ElementPtr child = doc->CreateElement("div");
            child->SetId("c" + std::to_string(made++));
            const size_t at = random() % (model.size() + 1);
            Rml::Element* adjacent = at < model.size() ? model[at] : nullptr;
            Rml::Element* raw = adjacent ? p->InsertBefore(std::move(child), adjacent) : p->AppendChild(std::move(child));
            model.insert(model.begin() + static_cast<long>(at), raw);
            what = "insert at " + std::to_string(at);
        } else {
            const size_t at = random() % model.size();
            Rml::ElementPtr out = p->RemoveChild(model[at]);
            ASSERT_EQ(out.get(), model[at]);
            EXPECT_EQ(out->GetParentNode(), nullptr);
            model.erase(model.begin() + static_cast<long>(at));
            what = "remove at " + std::to_string(at);
        }
        expectChildren(p, model, "step " + std::to_string(step) + ": " + what);
        if (HasFailure()) return;
    }
    // Written again: the old children end, the new ones take their place.
    p->SetInnerRML(R"(<div id="x"/>)");
    ASSERT_EQ(p->GetNumChildren(), 1);
    EXPECT_EQ(p->GetFirstChild()->GetId(), "x");
    p->SetInnerRML(R"(<div id="y"/><div id="z"/><div id="w"/><div id="v"/><div id="u"/>)");
    EXPECT_EQ(p->GetInnerRML(), R"(<div id="y"/><div id="z"/><div id="w"/><div id="v"/><div id="u"/>)");
    p->SetInnerRML("");
    EXPECT_EQ(p->GetNumChildren(), 0);
    EXPECT_EQ(p->GetFirstChild(), nullptr);
}

}  // namespace
