/*
 * Exercises the qz helpers that write, read and bind elements by id, and the cache that avoids
 * writing markup an element already holds. The fixture builds one small document in memory for
 * each test, so no window or renderer is involved. Cache tests tell a write from a skip by whether
 * a mark on the first child survives, since writing makes new children. Binding tests either
 * dispatch events and record what the callbacks receive, or let a callback hold a shared pointer
 * whose use count shows when the callback is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "rml/text/FontEngine.h"

namespace {

class HelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No test here looks at glyphs, so the result of loading fonts is not checked.
        fonts.loadInterfaceFonts("/nonexistent/");
        context = Rml::CreateContext("helpers", {800, 600}, &fonts);
        // The nesting serves the action test: "list" sits inside an element with its own act,
        // "buy" carries an id, "sell" has none, and "plain" has no act between itself and "list".
        doc = context->LoadDocumentFromMemory(
            "<rml><head></head><body>"
            "<div id=\"dyn\"></div><div id=\"other\"></div>"
            "<div data-act=\"outer\"><div id=\"list\">"
            "<div data-act=\"buy\" data-id=\"7\"><span id=\"inner\">x</span></div>"
            "<div data-act=\"sell\"><span id=\"deep\">y</span></div>"
            "<span id=\"plain\">z</span></div></div>"
            "<input id=\"name\" type=\"text\" value=\"a\"/>"
            "</body></rml>",
            "helpers.rml");
        ASSERT_NE(doc, nullptr);
        // The cache outlives a single test and keeps its entries by element address, which a later
        // document can reuse. Emptying it here and in TearDown keeps one test's entries away from
        // another's elements.
        qz::clearInnerRmlCache();
    }
    void TearDown() override { qz::clearInnerRmlCache(); }

    // Marks the current first child so a later re-set (which makes new
    // children) can be told from a skipped one.
    void mark(Rml::Element* e) { e->GetFirstChild()->SetAttribute("data-mark", "1"); }
    // An element left without children counts as unmarked.
    bool marked(Rml::Element* e) { return e->GetFirstChild() && e->GetFirstChild()->HasAttribute("data-mark"); }

    // Members are destroyed in reverse order, so the context goes before the font engine it was
    // given a pointer to. The fixture never frees doc itself.
    Rml::FontEngine fonts;
    std::unique_ptr<Rml::Context> context;
    Rml::ElementDocument* doc = nullptr;
};

TEST_F(HelpersTest, InnerRmlCacheSkipsOnlyAnUnchangedRepeat) {
    Rml::Element* dyn = doc->GetElementById("dyn");
    struct Step {
        const char* name;
        std::function<void()> between;  // what happens to the element before the repeat
        std::string repeat;             // the text set again
        bool skipped;
    };
    const std::string text = "<b>um</b><i>dois</i>";
    // "doiz" has the same length as "dois", so comparing lengths would not be enough. The appended
    // paragraph leaves the marked first child in place, so losing the mark shows that the whole
    // content was written again.
    const Step steps[] = {
        {"same text again", [] {}, text, true},
        {"different text", [] {}, "<b>um</b><i>tres</i>", false},
        {"same length, other text", [] {}, "<b>um</b><i>doiz</i>", false},
        {"child appended meanwhile", [&] { dyn->AppendChild(doc->CreateElement("p")); }, text, false},
        {"children replaced meanwhile", [&] { dyn->SetInnerRML("<b>x</b><i>y</i>"); }, text, false},
        {"form control markup", [] {}, text + "<input type=\"text\"/>", false},
    };
    for (const Step& s : steps) {
        // With the cache empty, the first set below is a real write and leaves an entry for
        // exactly this text, whatever the previous step did.
        qz::clearInnerRmlCache();
        qz::setInnerRmlCached(dyn, text);
        mark(dyn);
        s.between();
        qz::setInnerRmlCached(dyn, s.repeat);
        EXPECT_EQ(marked(dyn), s.skipped) << s.name;
    }
    // Markup with a form control is set every time and never remembered.
    for (const char* control : {"<input type=\"text\"/>", "<textarea></textarea>", "<select></select>"}) {
        qz::clearInnerRmlCache();
        qz::setInnerRmlCached(dyn, text);
        EXPECT_EQ(qz::innerRmlCacheSize(), 1u);
        // Writing a control also drops the entry the element had from the line before, so the size
        // falls from 1 to 0 and the old text is not remembered for content that has been replaced.
        qz::setInnerRmlCached(dyn, control);
        EXPECT_EQ(qz::innerRmlCacheSize(), 0u) << control;
        mark(dyn);
        qz::setInnerRmlCached(dyn, control);
        EXPECT_FALSE(marked(dyn)) << control;
    }
    qz::setInnerRmlCached(nullptr, text);  // no element: nothing happens
}

// An element that ends leaves its entry behind under its address, and the
// element allocator hands that address to the next element of the same kind
// (a document loaded again, markup written again). Here a new element is
// made in the very block of the one that ended, with the shape the entry
// remembers: the markup must still be written into it.
TEST_F(HelpersTest, InnerRmlCacheWritesIntoANewElementAtAnEndedOnesAddress) {
    const std::string text = "<b>um</b>";
    // An element made anew in place: the same address, nothing inside.
    auto remake = [](Rml::Element* e, const char* tag) {
        e->~Element();
        // Placement new builds in the block just vacated, without freeing or allocating, so the
        // address cannot change. The caller must hold the element without an owning pointer and
        // give the result an owner again.
        return ::new (static_cast<void*>(e)) Rml::Element(tag);
    };
    {
        SCOPED_TRACE("the element itself ended");
        // The optional stores the element inside itself, so reset followed by emplace ends one
        // element and builds the next at the same address.
        std::optional<Rml::Element> slot;
        Rml::Element* before = &slot.emplace("div");
        qz::setInnerRmlCached(before, text);
        // Its child carried over keeps the shape the entry remembers.
        Rml::ElementPtr child = before->RemoveChild(before->GetFirstChild());
        ASSERT_NE(child, nullptr);
        // The child keeps its address and tag while its text changes. A skipped write would
        // therefore leave <b>velho</b> in the new element instead of <b>um</b>.
        child->SetInnerRML("velho");
        slot.reset();
        Rml::Element* after = &slot.emplace("div");
        ASSERT_EQ(after, before);
        after->AppendChild(std::move(child));
        qz::setInnerRmlCached(after, text);
        EXPECT_EQ(after->GetInnerRML(), text);
    }
    {
        SCOPED_TRACE("its child ended");
        Rml::Element* dyn = doc->GetElementById("dyn");
        qz::setInnerRmlCached(dyn, text);
        Rml::ElementPtr child = dyn->RemoveChild(dyn->GetFirstChild());
        ASSERT_NE(child, nullptr);
        // Releasing first stops the owning pointer from deleting an element that is rebuilt by
        // hand; AppendChild then takes ownership again.
        Rml::Element* again = remake(child.release(), "b");
        dyn->AppendChild(Rml::ElementPtr(again));
        // The rebuilt child is empty, so a skipped write would be seen below as <b/>.
        ASSERT_EQ(dyn->GetInnerRML(), "<b/>");
        qz::setInnerRmlCached(dyn, text);
        EXPECT_EQ(dyn->GetInnerRML(), text);
    }
}

TEST_F(HelpersTest, InnerRmlCacheEmptiesPastItsLimit) {
    Rml::Element* dyn = doc->GetElementById("dyn");
    std::string many;
    // The loop makes one child more than the limit: enough to fill the cache exactly, plus one to
    // go past it.
    for (std::size_t i = 0; i <= qz::kInnerRmlCacheLimit; ++i) many += "<p></p>";
    // Set directly rather than through the cache, so the parent takes no entry and the sizes below
    // count only the children.
    dyn->SetInnerRML(many);
    ASSERT_EQ(dyn->GetNumChildren(), static_cast<int>(qz::kInnerRmlCacheLimit + 1));
    for (std::size_t i = 0; i < qz::kInnerRmlCacheLimit; ++i)
        qz::setInnerRmlCached(dyn->GetChild(static_cast<int>(i)), "<b>k</b>");
    EXPECT_EQ(qz::innerRmlCacheSize(), qz::kInnerRmlCacheLimit);
    qz::setInnerRmlCached(dyn->GetChild(static_cast<int>(qz::kInnerRmlCacheLimit)), "<b>k</b>");
    // Going past the limit empties the whole cache before the new entry is stored, so 1 remains,
    // not the limit.
    EXPECT_EQ(qz::innerRmlCacheSize(), 1u);
    // Earlier entries are gone: the same text is set again.
    Rml::Element* first = dyn->GetChild(0);
    mark(first);
    qz::setInnerRmlCached(first, "<b>k</b>");
    EXPECT_FALSE(marked(first));
}

TEST_F(HelpersTest, SettersByIdWriteAndIgnoreMissingTargets) {
    // The text setter escapes its input, so markup characters show as text, while the markup
    // setter below parses its input into elements.
    qz::setTextById(doc, "dyn", "<a & b>");
    EXPECT_EQ(doc->GetElementById("dyn")->GetInnerRML(), "&lt;a &amp; b&gt;");
    qz::setRmlById(doc, "other", "<span id=\"s\">ok</span>");
    EXPECT_NE(doc->GetElementById("s"), nullptr);
    qz::setClassById(doc, "other", "on", true);
    EXPECT_TRUE(doc->GetElementById("other")->IsClassSet("on"));
    qz::setClassById(doc, "other", "on", false);
    EXPECT_FALSE(doc->GetElementById("other")->IsClassSet("on"));
    qz::setValueById(doc, "name", "Joana");
    EXPECT_EQ(qz::getValueById(doc, "name"), "Joana");
    // An element that exists but holds no form value reads as empty, just like a missing id.
    EXPECT_EQ(qz::getValueById(doc, "dyn"), "");
    EXPECT_EQ(qz::getValueById(doc, "missing"), "");
    // Covers both a null document and a real one lacking the id. The calls only have to return;
    // nothing is checked inside the loop.
    for (Rml::Element* d : {static_cast<Rml::Element*>(nullptr), static_cast<Rml::Element*>(doc)}) {
        qz::setRmlById(d, "missing", "x");
        qz::setTextById(d, "missing", "x");
        qz::setClassById(d, "missing", "c", true);
        qz::setPropertyById(d, "missing", "left", "1dp");
        qz::setValueById(d, "missing", "x");
    }
    EXPECT_EQ(qz::getValueById(nullptr, "name"), "");
}

TEST_F(HelpersTest, SetPropertyWritesOnlyWhenTheParsedValueChanges) {
    Rml::Element* e = doc->GetElementById("other");
    qz::setPropertyById(doc, "other", "left", "10dp");
    EXPECT_FALSE(e->GetLocalProperty("left").empty());
    // The first write leaves the style dirty. The update clears that, so a dirty flag afterwards
    // can only come from a later write.
    context->Update();
    ASSERT_FALSE(e->styleDirty());
    qz::setPropertyById(doc, "other", "left", "10.00dp");  // same parsed value
    EXPECT_FALSE(e->styleDirty());
    qz::setPropertyById(doc, "other", "left", "12dp");
    EXPECT_TRUE(e->styleDirty());
    std::string before = e->GetLocalProperty("left");
    qz::setPropertyById(doc, "other", "left", "bogus!");  // does not parse: tried, changes nothing
    EXPECT_EQ(e->GetLocalProperty("left"), before);
}

TEST_F(HelpersTest, BindersDoNothingWithoutADocumentAndDropTheCallback) {
    // Each lambda holds a copy of the token, so a count of 1 at the end means that every callback
    // was destroyed and only this local remains.
    auto token = std::make_shared<int>(0);
    qz::bindActions(nullptr, "", [token](const std::string&, const std::string&) {});
    qz::bindClick(nullptr, "x", [token] {});
    qz::bindChange(nullptr, "x", [token](const std::string&) {});
    qz::bindEnter(nullptr, "x", [token] {});
    qz::bindActions(doc, "missing", [token](const std::string&, const std::string&) {});
    qz::bindClick(doc, "missing", [token] {});
    EXPECT_EQ(token.use_count(), 1);
}

// The search starts at the clicked element and goes no higher than the bound one, reporting a
// single act. A click on "inner" has no act of its own and finds "buy" with id "7" on its parent;
// "sell" has no data-id, so its id arrives empty.
TEST_F(HelpersTest, ActionsWalkUpToTheBoundElement) {
    std::vector<std::pair<std::string, std::string>> got;
    qz::bindActions(doc, "list", [&](const std::string& act, const std::string& id) { got.emplace_back(act, id); });
    struct Case { const char* clicked; std::vector<std::pair<std::string, std::string>> expected; };
    const Case cases[] = {
        {"inner", {{"buy", "7"}}},
        {"deep", {{"sell", ""}}},
        {"plain", {}},  // the "outer" act lies above the bound element
    };
    for (const Case& c : cases) {
        got.clear();
        doc->GetElementById(c.clicked)->Click();
        EXPECT_EQ(got, c.expected) << c.clicked;
    }
}

TEST_F(HelpersTest, ChangeEnterAndClickCallbacks) {
    std::vector<std::string> values;
    qz::bindChange(doc, "name", [&](const std::string& v) { values.push_back(v); });
    // The callback receives the value carried by the event, "42", although the input was loaded
    // with "a".
    doc->GetElementById("name")->DispatchEvent("change", {{"value", "42"}});
    EXPECT_EQ(values, std::vector<std::string>{"42"});

    int enters = 0;
    qz::bindEnter(doc, "name", [&] { ++enters; });
    for (int key : {int(Rml::Input::KI_RETURN), int(Rml::Input::KI_NUMPADENTER), int(Rml::Input::KI_A)})
        doc->GetElementById("name")->DispatchEvent("keydown", {{"key_identifier", std::to_string(key)}});
    // Of the three keys sent, Return and the keypad's Enter count, and A is ignored.
    EXPECT_EQ(enters, 2);

    int clicks = 0;
    qz::bindClick(doc, "", [&] { ++clicks; });  // empty id: the document itself
    // The click lands on a nested span and reaches the document by bubbling.
    doc->GetElementById("plain")->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(HelpersTest, ListenersLiveAsLongAsTheirElement) {
    auto token = std::make_shared<int>(0);
    qz::setRmlById(doc, "dyn", "<div id=\"btn\">b</div>");
    qz::bindClick(doc, "btn", [token] {});
    // One reference is the local token and the other is the copy inside the bound listener.
    EXPECT_EQ(token.use_count(), 2);
    qz::setRmlById(doc, "dyn", "");  // the element goes, and its listener with it
    context->Update();               // removed elements are freed at the next update
    EXPECT_EQ(token.use_count(), 1);
}

} // namespace
