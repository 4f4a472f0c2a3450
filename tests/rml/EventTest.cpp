// Events: click bubbling to a root listener (the data-act walk), direct
// mouse listeners, change and Enter on inputs, focus, text editing rules,
// range inputs, hover tracking.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "RmlTestSupport.h"

namespace {

using rmltest::ContextFixture;
using rmltest::Recorder;

// The walk the program's action binder does: from the clicked element up to
// the bound one, the first element carrying data-act.
class ActionWalker : public Rml::EventListener {
public:
    // One entry for each walk that finds an action, in the form action, slash, id. A row with
    // data-act "go" and data-id "3" gives "go/3"; an element without data-id gives just "close/",
    // since the missing attribute reads as an empty string.
    std::vector<std::string> calls;
    // Starts at the element the event was aimed at, not at the one the listener sits on. A click
    // on the span "lbl" finds no data-act there, steps to its parent "row" and records "go/3". A
    // walk that finds nothing records nothing.
    void ProcessEvent(Rml::Event& event) override {
        for (Rml::Element* e = event.GetTargetElement(); e; e = e->GetParentNode()) {
            if (e->HasAttribute("data-act")) {
                calls.push_back(e->GetAttribute("data-act") + "/" + e->GetAttribute("data-id"));
                return;
            }
            // Tested after the attribute, so the element holding the listener may itself carry the
            // action, while nothing above it is looked at.
            if (e == event.GetCurrentElement()) return;
        }
    }
};

// With absolute boxes the inline left, top, width and height alone decide where each element lies,
// so the tests can aim at exact pixels.
const char* kSheet = "div, button, span, input { position: absolute; }";

// One listener on the document serves each element below it, so a click reaches the walker only by
// bubbling up.
struct ClickFixture : ContextFixture {
    Rml::ElementDocument* doc;
    ActionWalker walker;
    ClickFixture() {
        doc = load(R"(<div id="row" data-act="go" data-id="3" style="left:0; top:0; width:100px; height:20px;">
                        <span id="lbl" style="left:10px; top:2px; width:20px; height:10px;">x</span></div>
                      <button id="bare" style="left:0; top:50px; width:30px; height:30px;"/>
                      <div id="plain" data-act="close" style="left:200px; top:0; width:30px; height:30px;"/>)",
                   kSheet);
        doc->AddEventListener("click", &walker);
    }
    // Goes through the context's pointer input as a real press would: the move comes first,
    // because the button calls carry no position of their own. A negative releaseX means the
    // button goes up where it went down, and releaseY is then ignored.
    void clickAt(int x, int y, int releaseX = -1, int releaseY = -1) {
        context->ProcessMouseMove(x, y);
        context->ProcessMouseButtonDown(0);
        // A move between press and release lets a case press on one element and let go on another.
        if (releaseX >= 0) context->ProcessMouseMove(releaseX, releaseY);
        context->ProcessMouseButtonUp(0);
    }
};

TEST(RmlEvents, ClickBubblesToTheRootAndWalksToDataAct) {
    struct Case {
        const char* name;
        // Press point, then release point; -1 in rx keeps the pointer still. At 15,5 the pointer
        // is over the span, which covers x 10 to 30 and y 2 to 12, and at 80,15 over the row
        // alone. A release at 500,500 is off the pressed row and makes no click, while one on the
        // row's own child still counts as a click on the row.
        int x, y, rx, ry;
        std::vector<std::string> calls;
    } cases[] = {
        {"child of an action row", 15, 5, -1, -1, {"go/3"}},
        {"the row itself", 80, 15, -1, -1, {"go/3"}},
        {"element without data-id", 210, 10, -1, -1, {"close/"}},
        {"no data-act anywhere", 10, 60, -1, -1, {}},
        {"released elsewhere", 15, 5, 500, 500, {}},
        {"released on a child of the pressed row", 80, 15, 15, 5, {"go/3"}},
    };
    for (const Case& c : cases) {
        // A fixture of its own for each case, so that neither recorded calls nor hover and press
        // state carry over to the next.
        ClickFixture f;
        f.clickAt(c.x, c.y, c.rx, c.ry);
        EXPECT_EQ(f.walker.calls, c.calls) << c.name;
    }
}

class ThrowingListener : public Rml::EventListener {
public:
    void ProcessEvent(Rml::Event&) override { throw std::runtime_error("quebrou"); }
};

// What a listener throws goes to the handler its own context holds: of the
// owners that set one, the last that has not taken it back, whatever order
// they go in; with none held it goes on to the caller.
TEST(RmlEvents, AListenersFailureGoesToTheLastHandlerItsContextHolds) {
    const struct {
        // The name goes into the trace, so a failed expectation tells which row of the table it
        // belongs to.
        const char* name;
        std::vector<int> takenBack;  // owners, in the order they take theirs back
        bool inOtherContext;         // the handlers are set in another context
        // Owner 2 sets its handler last and so answers while it holds one. Once it has taken it
        // back, owner 1 is told; after {2, 1} nobody is left and the exception leaves the click.
        int answers;                 // the owner told; 0: the click throws
    } cases[] = {
        {"both held", {}, false, 2},
        {"the first taken back", {1}, false, 2},
        {"the last taken back", {2}, false, 1},
        {"both taken back", {2, 1}, false, 0},
        {"another context's", {}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThrowingListener thrower;  // outlives the fixture's documents
        ClickFixture f;
        ClickFixture other;
        // The button covers x 0 to 30 and y 50 to 80, so the clicks at 10,60 below land on it and
        // reach the listener directly.
        f.doc->GetElementById("bare")->AddEventListener("click", &thrower);
        // In the last case the handlers sit in the second context while the click happens in the
        // first, so none of them may be asked.
        Rml::Context& held = c.inOtherContext ? *other.context : *f.context;
        std::vector<int> told;
        // The addresses of these two numbers tell the owners apart, so the array has to stay in
        // place as long as the handlers are set.
        const int owners[] = {1, 2};
        // Bound by reference on purpose: &owner is then the address of the array's element. A copy
        // would give the address of a loop variable, which the take-back further down could not
        // name again.
        for (const int& owner : owners)
            held.SetListenerFailureHandler(&owner, [&told, &owner](Rml::Element& at, const std::exception& failure) {
                EXPECT_EQ(at.GetId(), "bare");
                EXPECT_STREQ(failure.what(), "quebrou");
                told.push_back(owner);
            });
        // An empty handler under the same address takes the owner's handler back. Owner numbers
        // start at 1 and the array at 0, hence the subtraction.
        for (int owner : c.takenBack) held.SetListenerFailureHandler(&owners[owner - 1], {});
        if (c.answers == 0) {
            // Without a handler the exception travels through the dispatch and out of the
            // context's input call to whoever made it.
            EXPECT_THROW(f.clickAt(10, 60), std::runtime_error);
            EXPECT_TRUE(told.empty());
        } else {
            EXPECT_NO_THROW(f.clickAt(10, 60));
            // Exactly one entry: one owner is told, once, and the failure is not passed on to the
            // other.
            EXPECT_EQ(told, std::vector<int>{c.answers});
        }
    }
}

TEST(RmlEvents, SyntheticClickAndDirectMouseListeners) {
    ClickFixture f;
    // No pointer is involved here, yet the click bubbles from the span to the document and gives
    // the same "go/3" as a real one.
    f.doc->GetElementById("lbl")->Click();
    EXPECT_EQ(f.walker.calls, std::vector<std::string>{"go/3"});

    Recorder rec;
    Rml::Element* bare = f.doc->GetElementById("bare");
    // The listener sits on the button itself, so these events need no bubbling to be seen.
    for (const char* type : {"mousedown", "mouseup", "mouseout"}) bare->AddEventListener(type, &rec);
    f.context->ProcessMouseMove(10, 60);
    f.context->ProcessMouseButtonDown(0);
    f.context->ProcessMouseButtonUp(0);
    // Leaving the button is what brings the mouseout; the press and the release both happened
    // inside it.
    f.context->ProcessMouseMove(500, 500);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"mousedown:bare", "mouseup:bare", "mouseout:bare"}));
    // The recorder is declared after the fixture and so ends before it. Left registered, it would
    // be a dangling pointer in an element that lives on until the context goes.
    for (const char* type : {"mousedown", "mouseup", "mouseout"}) bare->RemoveEventListener(type, &rec);
}

TEST(RmlEvents, ListenerMayReplaceTheClickedMarkup) {
    // A click handler that rebuilds the content under the pointer must not crash the dispatch.
    // The listener outlives the fixture: the replaced element is destroyed
    // with the context and tells its listeners then.
    struct Rebuild : Rml::EventListener {
        Rml::Element* target;
        // Runs while the click on the span is still being dispatched, and replaces the very
        // element the event is aimed at.
        void ProcessEvent(Rml::Event&) override { target->SetInnerRML("<span id=\"lbl\">new</span>"); }
    } rebuild;
    ClickFixture f;
    rebuild.target = f.doc->GetElementById("row");
    // The listener on the span comes before the walker on the document, so the markup has already
    // been replaced when the walker starts from the target.
    f.doc->GetElementById("lbl")->AddEventListener("click", &rebuild);
    f.clickAt(15, 5);
    EXPECT_EQ(f.walker.calls, std::vector<std::string>{"go/3"}) << "bubbling continues on the surviving ancestors";
    // The id is the same in the old and the new markup, so the text tells that the look-up gives
    // the new element.
    EXPECT_EQ(f.doc->GetElementById("lbl")->GetInnerRML(), "new");
}

// Replacing the markup of an element whose later child is hovered, pressed
// or focused: each of them is let go of while the element still holds all
// of its children.
TEST(RmlEvents, ReplacedMarkupLetsGoOfAnyChildUnderThePointer) {
    for (int hovered : {0, 1, 2}) {
        ContextFixture f;
        Rml::ElementDocument* doc = f.load(R"(<div id="box" style="left:0; top:0; width:300px; height:20px;">
                                                <span style="left:0; top:0; width:90px; height:20px;">a</span>
                                                <span style="left:100px; top:0; width:90px; height:20px;">b</span>
                                                <span style="left:200px; top:0; width:90px; height:20px;">c</span></div>)",
                                           kSheet);
        // Gives x 10, 110 or 210, each inside one of the three spans, which are 90px wide and
        // start 100px apart.
        f.context->ProcessMouseMove(hovered * 100 + 10, 10);
        // The press makes the child active as well as hovered, so that both references have to be
        // dropped.
        f.context->ProcessMouseButtonDown(0);
        ASSERT_NE(f.context->GetHoverElement(), nullptr) << hovered;
        doc->GetElementById("box")->SetInnerRML("<span>novo</span>");
        // Asked without an update or a pointer move in between: the replacement itself has to
        // clear the hover, or the context would go on pointing at a child that was written over.
        EXPECT_EQ(f.context->GetHoverElement(), nullptr) << hovered;
        EXPECT_EQ(f.context->GetActiveElement(), nullptr) << hovered;
        // The release now has no pressed element to answer to and must leave the new markup as it
        // is.
        f.context->ProcessMouseButtonUp(0);
        EXPECT_EQ(doc->GetElementById("box")->GetInnerRML(), "<span>novo</span>") << hovered;
    }
}

struct InputFixture : ContextFixture {
    Rml::ElementDocument* doc;
    Recorder rec;
    // The markup handed in has to hold an element with the id "in", since listeners are added to
    // it without a check. The box "other" lies off to the right, as a place to press outside the
    // input.
    InputFixture(const std::string& input) {
        doc = load(input + R"(<div id="other" style="left:300px; top:0; width:50px; height:50px;"/>)", kSheet);
        Rml::Element* in = doc->GetElementById("in");
        for (const char* type : {"change", "keydown"}) in->AddEventListener(type, &rec);
    }
    // Looked up anew on each call. The cast is unchecked, so "in" must really be an input element.
    Rml::ElementFormControlInput* input() { return static_cast<Rml::ElementFormControlInput*>(doc->GetElementById("in")); }
};

TEST(RmlEvents, ChangeAndEnterOnAFocusedInput) {
    InputFixture f(R"(<input id="in" type="text" style="left:0; top:0; width:100px; height:20px;"/>)");
    EXPECT_TRUE(f.input()->Focus());
    EXPECT_EQ(f.context->GetFocusElement(), f.input());
    // The context's input calls return false when the event was used up and true when it was left
    // for the caller.
    EXPECT_FALSE(f.context->ProcessTextInput("ab")) << "text for a focused input is consumed";
    EXPECT_FALSE(f.context->ProcessKeyDown(Rml::Input::KI_BACK));
    f.context->ProcessKeyDown(Rml::Input::KI_RETURN);
    f.context->ProcessKeyDown(Rml::Input::KI_NUMPADENTER);
    // The recorder writes the key of a keydown as a number after the "#", so the expected strings
    // are built from the key constants.
    std::string ret = std::to_string(Rml::Input::KI_RETURN), kp = std::to_string(Rml::Input::KI_NUMPADENTER),
                back = std::to_string(Rml::Input::KI_BACK);
    // The order matters: typed text gives a change alone, backspace reports its keydown before the
    // change it causes, and the two Enter keys give a keydown without a change.
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"change:in=ab", "keydown:in#" + back, "change:in=a",
                                                      "keydown:in#" + ret, "keydown:in#" + kp}));
    EXPECT_EQ(f.input()->GetValue(), "a");
}

TEST(RmlEvents, FocusFollowsPressesAndBlur) {
    InputFixture f(R"(<input id="in" type="text" style="left:0; top:0; width:100px; height:20px;"/>)");
    f.context->ProcessMouseMove(10, 10);
    f.context->ProcessMouseButtonDown(0);
    f.context->ProcessMouseButtonUp(0);
    EXPECT_EQ(f.context->GetFocusElement(), f.input());
    EXPECT_TRUE(f.input()->IsPseudoClassSet("focus"));
    // The new value leaves the caret at its end, behind "f", so the caret found at 2 further down
    // can only come from the press.
    f.input()->SetValue("abcdef");
    f.context->ProcessMouseMove(13, 10);  // 12px font: 6px per letter; 13px is after "ab"
    f.context->ProcessMouseButtonDown(0);
    f.context->ProcessMouseButtonUp(0);
    EXPECT_EQ(f.input()->GetCaret(), 2) << "a press places the caret";
    f.context->ProcessMouseMove(310, 10);
    // The box pressed is a plain div that takes no focus of its own. The button stays down here,
    // as the press alone moves the focus.
    f.context->ProcessMouseButtonDown(0);
    EXPECT_EQ(f.context->GetFocusElement(), f.doc) << "a press elsewhere moves the focus to the document";
    // Focus is given again so that the blur has something to take away.
    f.input()->Focus();
    f.input()->Blur();
    EXPECT_NE(f.context->GetFocusElement(), f.input());
    EXPECT_TRUE(f.context->ProcessTextInput("x")) << "no text input without a focused control";
}

TEST(RmlEvents, TextEditingRules) {
    struct Case {
        const char* name;
        const char* markup;
        // Runs once the input has been asked to take the focus, so typed text and keys go to it
        // without a press.
        std::function<void(ContextFixture&, Rml::ElementFormControlInput*)> act;
        const char* value;
        // What the field draws, which differs from the value in two cases: a password shows one
        // star for each code point, "sé1" as "***", and an empty field shows its placeholder. The
        // limit on length also counts code points: of "ação!" the first four fit, although "ação"
        // takes six bytes.
        const char* shown;
    } cases[] = {
        {"maxlength counts code points",
         R"(<input id="in" type="text" maxlength="4"/>)",
         [](auto& f, auto*) { f.context->ProcessTextInput("ação!"); }, "ação", "ação"},
        {"password is masked",
         R"(<input id="in" type="password" maxlength="24"/>)",
         [](auto& f, auto*) { f.context->ProcessTextInput("sé1"); }, "sé1", "***"},
        {"placeholder shows while empty",
         R"(<input id="in" type="text" placeholder="Novo nome"/>)",
         [](auto&, auto*) {}, "", "Novo nome"},
        {"backspace removes a whole code point",
         R"(<input id="in" type="text" value="pé"/>)",
         [](auto& f, auto* in) { in->SetValue("pé"); f.context->ProcessKeyDown(Rml::Input::KI_BACK); }, "p", "p"},
        {"typing replaces the selection",
         R"(<input id="in" type="text" value="abcdef"/>)",
         [](auto& f, auto* in) { in->SetSelectionRange(1, 3); f.context->ProcessTextInput("X"); }, "aXdef", "aXdef"},
        {"caret moves and inserts in the middle",
         R"(<input id="in" type="text" value="ac"/>)",
         [](auto& f, auto*) { f.context->ProcessKeyDown(Rml::Input::KI_LEFT); f.context->ProcessTextInput("b"); }, "abc", "abc"},
        {"disabled input takes no text",
         R"(<input id="in" type="text" value="v" disabled=""/>)",
         [](auto& f, auto*) { f.context->ProcessTextInput("x"); }, "v", "v"},
        {"control characters are dropped",
         R"(<input id="in" type="text"/>)",
         [](auto& f, auto*) { f.context->ProcessTextInput("a\tb\x01"); }, "ab", "ab"},
    };
    for (const Case& c : cases) {
        ContextFixture f;
        auto* doc = f.load(c.markup);
        auto* in = static_cast<Rml::ElementFormControlInput*>(doc->GetElementById("in"));
        // The result is left unchecked because the disabled input refuses the focus; in that case
        // the text typed next finds no control to go to.
        in->Focus();
        c.act(f, in);
        // The value and the drawn text are compared separately, so that a mask or a placeholder
        // leaking into the value would show.
        EXPECT_EQ(in->GetValue(), c.value) << c.name;
        bool placeholder = false;
        EXPECT_EQ(in->displayText(&placeholder), c.shown) << c.name;
    }
}

TEST(RmlEvents, SetValueLeavesAnEmptySelectionAtTheEnd) {
    ContextFixture f;
    auto* doc = f.load(R"(<input id="in" type="text" value="x"/>)");
    auto* in = static_cast<Rml::ElementFormControlInput*>(doc->GetElementById("in"));
    // A selection that is not empty comes first, so that the empty one found later must be the
    // work of SetValue.
    in->SetSelectionRange(0, 1);
    in->SetValue("olá mundo");
    // Starting from -1, which is no valid offset, shows whether GetSelection wrote to both.
    int a = -1, b = -1;
    in->GetSelection(&a, &b, nullptr);
    // Nine characters, of which "á" takes two bytes in UTF-8, make 10.
    EXPECT_EQ(a, 10);  // length in bytes
    EXPECT_EQ(b, 10);
    in->SetAttribute("value", "abc");
    in->GetSelection(&a, &b, nullptr);
    EXPECT_EQ(a, 3) << "setting the attribute behaves the same";
    // Attribute and value are kept in step, whichever of the two was set.
    EXPECT_EQ(in->GetAttribute("value"), in->GetValue());
}

TEST(RmlEvents, DisabledInputRefusesFocusUntilEnabled) {
    ContextFixture f;
    auto* doc = f.load(R"(<input id="in" type="text" disabled="disabled"/>)");
    auto* in = static_cast<Rml::ElementFormControlInput*>(doc->GetElementById("in"));
    EXPECT_FALSE(in->Focus());
    EXPECT_TRUE(in->IsPseudoClassSet("disabled"));
    // Taking the attribute away is enough: the focus is accepted at once, with no update in
    // between.
    in->RemoveAttribute("disabled");
    EXPECT_TRUE(in->Focus());
}

TEST(RmlEvents, RangeInputDragsInStepsAndReportsChange) {
    // The track is 100px wide for the 100 units from 20 to 120, so one pixel stands for one unit,
    // which keeps the expected values easy to work out.
    InputFixture f(R"(<input id="in" type="range" min="20" max="120" step="10" value="60" style="left:0; top:0; width:100px; height:10px;"/>)");
    // At x 52 the value would be 72, which the step of 10 brings to 70. At x 99 it would be 119
    // and becomes 120.
    f.context->ProcessMouseMove(52, 5);
    f.context->ProcessMouseButtonDown(0);
    f.context->ProcessMouseMove(99, 5);
    f.context->ProcessMouseMove(400, 5);  // beyond the end: clamped
    f.context->ProcessMouseButtonUp(0);
    // The move to 400 adds no third entry: the clamped value is still 120, and a change is
    // reported only when the value differs.
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"change:in=70", "change:in=120"}));
    EXPECT_EQ(f.input()->GetValue(), "120");
    // Arrow keys go to the focused element. One press of the left key takes one step off, from 120
    // to 110.
    f.input()->Focus();
    f.context->ProcessKeyDown(Rml::Input::KI_LEFT);
    EXPECT_EQ(f.input()->GetValue(), "110");
}

TEST(RmlEvents, HoverTrackingAndPointerEvents) {
    ContextFixture f;
    // "over" covers "under" completely but lets the pointer through, except at its child. The
    // width of "grow" stands in the sheet and not in its style attribute, since an inline width
    // would win over the :hover rule.
    auto* doc = f.load(
        R"(<div id="under" style="left:0; top:0; width:100px; height:100px;"/>
           <div id="over" style="left:0; top:0; width:100px; height:100px; pointer-events:none;"><div id="child" style="left:50px; top:50px; width:10px; height:10px; pointer-events:auto;"/></div>
           <div id="grow" style="left:200px; top:0; height:10px;"/>)",
        "div { position: absolute; } #grow { width: 10px; } #grow:hover { width: 40px; }");
    EXPECT_FALSE(f.context->ProcessMouseMove(700, 500)) << "the body takes the pointer: consumed";
    EXPECT_EQ(f.context->GetHoverElement(), doc) << "the document body itself is under the pointer";
    f.context->ProcessMouseMove(10, 10);
    EXPECT_EQ(f.context->GetHoverElement()->GetId(), "under") << "pointer-events:none passes through";
    f.context->ProcessMouseMove(55, 55);
    EXPECT_EQ(f.context->GetHoverElement()->GetId(), "child") << "a child may take the pointer back";
    EXPECT_TRUE(doc->GetElementById("over")->IsPseudoClassSet("hover")) << "ancestors share :hover";
    f.context->ProcessMouseMove(205, 5);
    // The pointer move only sets the hover state; the update applies the rule and lays the box
    // out, so the width is read after it.
    f.context->Update();
    EXPECT_NEAR(doc->GetElementById("grow")->GetOffsetWidth(), 40, 0.01f) << ":hover rule applied";
    // Once the pointer has left, no element is hovered, and the next update brings the first width
    // back.
    EXPECT_TRUE(f.context->ProcessMouseLeave());
    f.context->Update();
    EXPECT_EQ(f.context->GetHoverElement(), nullptr);
    EXPECT_NEAR(doc->GetElementById("grow")->GetOffsetWidth(), 10, 0.01f);
}

} // namespace
