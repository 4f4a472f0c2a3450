// Broken style sheets and markup, mutated documents, and documents closed or
// rebuilt from their own listeners: logged, recovered, never a crash.
#include <gtest/gtest.h>

#include <cstdint>

#include "RmlTestSupport.h"

namespace {

using rmltest::ContextFixture;
using rmltest::LogCapture;

// Each row pairs one fault with a rule giving #t a width of 7px. The inline style sets no width,
// so 7 can only come from the sheet, and the log fragment shows the fault was reported as well as
// survived.
TEST(RmlRobustness, BrokenStyleSheetsKeepTheGoodRules) {
    struct Case {
        const char* sheet;
        const char* log;
    } cases[] = {
        {"#t { frobnicate: 3px; width: 7px; }", "propriedade desconhecida"},
        {"#t { width: 7px; color: #12; }", "valor inválido"},
        {"#t[ { color: red; } #t { width: 7px; }", "seletor inválido"},
        {"#t:unknown-state { width: 1px; } #t { width: 7px; }", "seletor inválido"},
        {"@media screen { #t { width: 1px; } } #t { width: 7px; }", "ignorada"},
        {"#t { width: 7px; } } } #x { width", "truncada"},
        {"#t { width 3px; width: 7px; }", "declaração inválida"},
    };
    for (const Case& c : cases) {
        // Captures before the fixture loads anything, and anew for each row, so a message from an
        // earlier sheet cannot satisfy this one.
        LogCapture log;
        ContextFixture f;
        auto* doc = f.load(R"(<div id="t" style="position:absolute; height:1px;"/>)", c.sheet);
        EXPECT_NEAR(doc->GetElementById("t")->GetOffsetWidth(), 7, 0.01f) << c.sheet;
        EXPECT_TRUE(log.contains(c.log)) << c.sheet;
    }
}

// The width follows the unknown property, so measuring 5 shows that the rest of the declaration
// list is still read after it.
TEST(RmlRobustness, InlineStyleWithUnknownPropertyIsLogged) {
    LogCapture log;
    ContextFixture f;
    auto* doc = f.load(R"(<div id="t" style="position:absolute; cursor:pointer; drag:drag; wobble:1; width:5px; height:1px"/>)");
    EXPECT_NEAR(doc->GetElementById("t")->GetOffsetWidth(), 5, 0.01f);
    EXPECT_TRUE(log.contains("wobble"));
    EXPECT_FALSE(log.contains("cursor")) << "known properties without effect are accepted quietly";
}

TEST(RmlRobustness, MutatedGeneratedMarkupNeverCrashes) {
    const std::string seed =
        R"(<div class="world" data-act="world" data-id="3" style="top:10dp;"><div class="name">MUNDO 03</div>)"
        R"(<span class="lk hit" style="color: #ff0; font-effect: outline(1dp #e0eeffc8);">VIP8</span>&#160;&lt;b&gt;)"
        R"(<img src="img/emote/a.png" style="display: inline-block; width: 12dp; vertical-align: middle;"/><br/>)"
        R"(<input id="m-in" class="text" type="text" maxlength="7" value="12"/><p style="white-space:pre">a  b</p></div>)";
    // The fixed start makes every run repeat the same edits, so a failing round can be reproduced.
    // The first draw is 342300, and 342300 % 8 = 4 gives round 0 five edits.
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat with short periods, so they are dropped before
        // the small moduli below use the value.
        return state >> 8;
    };
    const char alphabet[] = "<>/=\"'&;# :{}()%.-dpx\n";
    LogCapture quiet;
    for (int round = 0; round < 300; ++round) {
        std::string text = seed;
        int edits = 1 + static_cast<int>(next() % 8);
        // Erasing can use up the text; the empty check keeps the modulo below from dividing by
        // zero.
        for (int k = 0; k < edits && !text.empty(); ++k) {
            size_t pos = next() % text.size();
            switch (next() % 3) {
            case 0: text.erase(pos, 1 + next() % 6); break;
            // The size less one leaves out the terminating zero of the array.
            case 1: text.insert(pos, 1, alphabet[next() % (sizeof alphabet - 1)]); break;
            // Any byte may land here, including zero and bytes that break a UTF-8 sequence.
            default: text[pos] = static_cast<char>(next() & 0xFF); break;
            }
        }
        ContextFixture f;
        auto* doc = f.load(text, "div { position: absolute; width: 200px; }");
        // The edits may have destroyed this id, so the result is left unchecked; only the lookup
        // itself is exercised.
        doc->GetElementById("m-in");
        Rml::DisplayList list;
        f.context->Render(list);
        f.context->ProcessMouseMove(static_cast<int>(next() % 300), static_cast<int>(next() % 100));
        f.context->ProcessMouseButtonDown(0);
        f.context->ProcessTextInput("x");
        f.context->ProcessMouseButtonUp(0);
        f.context->Update();
    }
    SUCCEED();
}

TEST(RmlRobustness, DocumentClosedOrUnloadedFromItsOwnListener) {
    ContextFixture f;
    auto* doc = f.load(R"(<div id="b" style="position:absolute; width:20px; height:20px;"/>)");
    struct Closer : Rml::EventListener {
        Rml::Context* context;
        Rml::ElementDocument* doc;
        int detached = 0;
        // Unloads the document while an event on its own element is still being dispatched, so
        // freeing it here would pull the target from under the dispatcher.
        void ProcessEvent(Rml::Event&) override { context->UnloadDocument(doc); }
        void OnDetach(Rml::Element*) override { ++detached; }
    } closer;
    closer.context = f.context.get();
    closer.doc = doc;
    doc->GetElementById("b")->AddEventListener("click", &closer);
    // The button calls carry no position: the move puts the pointer on the box, and press and
    // release there make the click.
    f.context->ProcessMouseMove(5, 5);
    f.context->ProcessMouseButtonDown(0);
    f.context->ProcessMouseButtonUp(0);
    EXPECT_EQ(f.context->GetNumDocuments(), 0);
    // The hover reference must go at once, because the element it named is freed by the next
    // update.
    EXPECT_EQ(f.context->GetHoverElement(), nullptr);
    EXPECT_EQ(closer.detached, 0) << "the unloaded document lives until the next update";
    f.context->Update();
    EXPECT_EQ(closer.detached, 1) << "listeners hear about their element's end";

    auto* second = f.load(R"(<div id="c" style="position:absolute; width:20px; height:20px;"/>)");
    // Unlike UnloadDocument above, which lowers the count immediately, Close leaves the document
    // counted until the update.
    second->Close();
    EXPECT_EQ(f.context->GetNumDocuments(), 1) << "closing waits for the next update";
    f.context->Update();
    EXPECT_EQ(f.context->GetNumDocuments(), 0);
}

// Half of the new 400 px width is 200, and 10dp at ratio 2 is 20 px; the values at load were 400
// and 10.
TEST(RmlRobustness, ContextResizeAndDensityRelayout) {
    ContextFixture f;
    auto* doc = f.load(R"(<div id="t" style="position:absolute; left:0; top:0; width:50%; height:10dp;"/>)");
    f.context->SetDimensions({400, 300});
    f.context->SetDensityIndependentPixelRatio(2);
    f.context->Update();
    EXPECT_NEAR(doc->GetElementById("t")->GetOffsetWidth(), 200, 0.01f);
    EXPECT_NEAR(doc->GetElementById("t")->GetOffsetHeight(), 20, 0.01f);
    f.context->SetDensityIndependentPixelRatio(0);  // ignored
    EXPECT_FLOAT_EQ(f.context->GetDensityIndependentPixelRatio(), 2);
}

} // namespace

// Markup replaced under a live context stays alive, held by no document,
// until the next update: the context counts it so that a census of the
// elements alive can tell it from a leak, and the update frees exactly that.
TEST(RmlRobustness, ReplacedMarkupIsCountedAsDiscardedUntilTheNextUpdate) {
    ContextFixture f;
    Rml::ElementDocument* doc = f.load(R"(<div id="box"><span>a<b>b</b></span><i>c</i></div>)");
    ASSERT_TRUE(doc);
    f.context->Update();
    EXPECT_EQ(f.context->discardedElementCount(), 0);
    doc->GetElementById("box")->SetInnerRML("<u>d</u>");
    // The span and the italic with everything under them.
    const long discarded = f.context->discardedElementCount();
    // Three tags and the three texts inside them are replaced. This is only a lower bound; the
    // last check ties down the exact number.
    EXPECT_GE(discarded, 4);
    const long alive = Rml::Element::liveCount();
    f.context->Update();
    EXPECT_EQ(f.context->discardedElementCount(), 0);
    // The live count was read after the replacement, so the new markup is in both readings and the
    // drop consists of the discarded elements alone.
    EXPECT_EQ(alive - Rml::Element::liveCount(), discarded);
}
