// A frame paints over the commands the last frame left, in the documents'
// own lists and in the list the caller keeps: whatever changed between the
// two frames, the kept list must equal the list a fresh context paints from
// the changed markup, field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RmlTestSupport.h"

// Its own namespace: the test sources are compiled together.
namespace listreuse {

using rmltest::ContextFixture;

// Every field is compared exactly, with no tolerance for rounding, because two paints of the same
// state should produce the same numbers. Both arrays share N, so passing arrays of different
// lengths does not compile.
template <size_t N> bool sameArray(const float (&a)[N], const float (&b)[N]) { return std::equal(a, a + N, b); }

// One overload per command kind, picked by the visitor in firstDifference. They must stay above
// that function: the argument types live in Rml, so a lookup from its generic lambda would not
// find an overload of this namespace declared further down. A field added to a command has to be
// added here by hand, or a difference in it goes unnoticed.
bool same(const Rml::FillRectCommand& a, const Rml::FillRectCommand& b) { return a.rect == b.rect && a.colour == b.colour; }
bool same(const Rml::FillRoundedRectCommand& a, const Rml::FillRoundedRectCommand& b) {
    return a.rect == b.rect && sameArray(a.radii, b.radii) && a.colour == b.colour;
}
bool same(const Rml::BorderCommand& a, const Rml::BorderCommand& b) {
    return a.rect == b.rect && sameArray(a.widths, b.widths) && std::equal(a.colours, a.colours + 4, b.colours) &&
           sameArray(a.radii, b.radii);
}
bool same(const Rml::ImageCommand& a, const Rml::ImageCommand& b) {
    return a.image == b.image && a.rect == b.rect && a.source == b.source && a.fit == b.fit && a.align == b.align &&
           a.colour == b.colour && sameArray(a.radii, b.radii);
}
bool same(const Rml::GradientCommand& a, const Rml::GradientCommand& b) {
    return a.rect == b.rect && a.vertical == b.vertical && a.from == b.from && a.to == b.to && sameArray(a.radii, b.radii);
}
// Not a command of its own but a part of a glyph run, compared by the overload below for each
// entry of its effects.
bool same(const Rml::GlyphEffect& a, const Rml::GlyphEffect& b) {
    return a.kind == b.kind && a.width == b.width && a.blur == b.blur && a.offset == b.offset && a.colour == b.colour;
}
bool same(const Rml::GlyphRunCommand& a, const Rml::GlyphRunCommand& b) {
    // The effect counts are compared here, before the loop, so that one index fits both lists. A
    // run with one shadow against a run with none already ends here.
    if (a.face != b.face || a.sizePx != b.sizePx || !(a.position == b.position) || a.text != b.text ||
        !(a.colour == b.colour) || a.effects.size() != b.effects.size())
        return false;
    for (size_t i = 0; i < a.effects.size(); ++i)
        if (!same(a.effects[i], b.effects[i])) return false;
    return true;
}
bool same(const Rml::PushClipCommand& a, const Rml::PushClipCommand& b) { return a.rect == b.rect; }
bool same(const Rml::PushTransformCommand& a, const Rml::PushTransformCommand& b) { return a.matrix == b.matrix; }
bool same(const Rml::PushOpacityCommand& a, const Rml::PushOpacityCommand& b) { return a.opacity == b.opacity; }
// The pops are equal by kind alone, and firstDifference has compared the kinds before it calls any
// overload.
bool same(const Rml::PopClipCommand&, const Rml::PopClipCommand&) { return true; }
bool same(const Rml::PopTransformCommand&, const Rml::PopTransformCommand&) { return true; }
bool same(const Rml::PopOpacityCommand&, const Rml::PopOpacityCommand&) { return true; }

// The index of the first command that differs in any field; the common size
// when one list is a prefix of the other; -1 when the lists are equal.
long firstDifference(const Rml::DisplayList& a, const Rml::DisplayList& b) {
    size_t n = std::min(a.commands.size(), b.commands.size());
    // Walks only the part both lists have. With 5 and 3 commands and the first three equal, the
    // loop ends without a result and the last line returns 3.
    for (size_t i = 0; i < n; ++i) {
        const Rml::DisplayCommand& x = a.commands[i];
        const Rml::DisplayCommand& y = b.commands[i];
        // The kinds must match before the visit: std::get throws when y holds another alternative
        // than the one asked for.
        if (x.index() != y.index()) return static_cast<long>(i);
        // The visitor receives x's command as a const reference; decay strips that down to the
        // plain type, which names the alternative to take out of y.
        bool equal = std::visit(
            [&](const auto& cx) { return same(cx, std::get<std::decay_t<decltype(cx)>>(y)); }, x);
        if (!equal) return static_cast<long>(i);
    }
    return a.commands.size() == b.commands.size() ? -1 : static_cast<long>(n);
}

// Given to the kept and the fresh context alike, so a difference between them comes from the
// markup. Absolute positions keep each box where its own style puts it: with b gone from the row,
// c still stands at 100px. The icon sprite is there for the decorator case.
const char* const kSheet =
    "div, img { position: absolute; } "
    "@spritesheet s { src: sprites.png; icon: 10px 20px 30px 40px; }";

// 39 characters against the 5 of "b.png", so the two src cases write a much shorter and a much
// longer value over what the kept list held.
const char* const kLongSrc = "/icon/item/ITEM_100234.png?v=7#cf=h1000";

// One change and its expected result. Applying change to the documents of before must show the
// same as loading after, in the same stacking order, and must also show something different from
// before, since the test checks both.
struct Case {
    const char* what;
    std::vector<std::string> before;  // bodies of the documents, in load order
    // A plain function pointer, so the lambdas in cases() cannot capture: they can use the
    // constants and helpers of this namespace, but not the strings local to cases().
    void (*change)(const std::vector<Rml::ElementDocument*>& docs);
    std::vector<std::string> after;  // what a fresh context loads to show the changed state
};

// Searches the documents in load order and returns the first match. A missing id is recorded as a
// failure and gives null, so an id used by a change must exist in the before markup of its case.
Rml::Element* byId(const std::vector<Rml::ElementDocument*>& docs, const char* id) {
    for (Rml::ElementDocument* d : docs)
        if (Rml::Element* e = d->GetElementById(id)) return e;
    ADD_FAILURE() << "no element " << id;
    return nullptr;
}

// The id is always "pic", so a document should hold one of these for byId to be unambiguous. The
// fixed 16px box keeps the layout the same whatever the src; extra takes further attributes, such
// as a rect.
std::string img(const std::string& src, const std::string& extra = "") {
    return "<img id=\"pic\" src=\"" + src + "\" " + extra + " style=\"left:0; top:0; width:16px; height:16px;\"/>";
}

// Differs from kShadowLabel only in the font-effect, so each can be the expected state of the case
// that starts from the other.
const std::string kLabel = R"(<div id="label" style="left:0; top:0; width:120px; height:20px; font-size:10px; color:#e0ecec;">Item 12</div>)";
const std::string kShadowLabel =
    R"(<div id="label" style="left:0; top:0; width:120px; height:20px; font-size:10px; color:#e0ecec; font-effect:shadow(0 1px #000);">Item 12</div>)";
// Opacity and colour are passed as the text that the cases also give to SetProperty, so the fresh
// markup states the same values the change has set: glow("0.25", "#3060c0") is what setting "0.25"
// on kGlow must look like.
std::string glow(const char* opacity, const char* colour) {
    return std::string(R"(<div id="glow" style="left:10px; top:10px; width:30px; height:12px; opacity:)") + opacity +
           "; background-color:" + colour + R"(;">Glow</div>)";
}
const std::string kGlow = glow("0.5", "#3060c0");
// Placed after the changed element in many cases, so that what is painted behind the change in the
// list is compared too.
const std::string kRedBox = R"(<div style="left:0; top:30px; width:5px; height:5px; background-color:#ff0000;"/>)";
// Left open on purpose: the user adds the items and the closing tag.
const std::string kRow = R"(<div id="row" style="left:0; top:50px; width:300px; height:20px;">)";
std::string rowItem(const char* id, int left, const char* text) {
    return "<div id=\"" + std::string(id) + "\" style=\"left:" + std::to_string(left) +
           "px; top:0; width:40px; height:20px; background-color:#102030; border:1px #c9a24a; font-size:10px;\">" + text + "</div>";
}

std::vector<Case> cases() {
    // Also left open, so that the same box can be closed around a text or around an image.
    const std::string holder = R"(<div id="holder" style="left:0; top:0; width:60px; height:20px;">)";
    const std::string rowABC = kRow + rowItem("a", 0, "alpha") + rowItem("b", 50, "beta") + rowItem("c", 100, "gamma") + "</div>";
    const std::string rowAC = kRow + rowItem("a", 0, "alpha") + rowItem("c", 100, "gamma") + "</div>";
    // The boxes of the two documents overlap from 20px to 60px both ways, and each document paints
    // its own colour, so their order and a missing document are both visible in the list.
    const std::string docA = R"(<div style="left:10px; top:10px; width:50px; height:50px; background-color:#00ff00;">A doc</div>)";
    const std::string docB = R"(<div style="left:20px; top:20px; width:50px; height:50px; background-color:#0000ff;">B doc</div>)" +
                             img(kLongSrc, "rect=\"1 2 3 4\"");
    return {
        {"a text run becomes an image",
         {holder + "Hello there</div>" + kRedBox},
         [](const auto& d) { byId(d, "holder")->SetInnerRML(img(kLongSrc)); },
         {holder + img(kLongSrc) + "</div>" + kRedBox}},
        {"an image becomes a text run",
         {holder + img(kLongSrc, "rect=\"1 2 3 4\"") + "</div>" + kRedBox},
         [](const auto& d) { byId(d, "holder")->SetInnerRML("Hello there"); },
         {holder + "Hello there</div>" + kRedBox}},
        {"an element is removed",
         {rowABC + kRedBox},
         [](const auto& d) { byId(d, "row")->RemoveChild(byId(d, "b")); },
         {rowAC + kRedBox}},
        {"elements are added",
         {rowAC},
         [](const auto& d) {
             // Repeats the items of rowABC because that string is local and cannot be captured.
             // The row itself is left out, since only its content is replaced; the items must stay
             // in step with rowABC.
             byId(d, "row")->SetInnerRML(rowItem("a", 0, "alpha") + rowItem("b", 50, "beta") + rowItem("c", 100, "gamma"));
         },
         {rowABC}},
        {"a shadow is added to a label",
         {kLabel + kRedBox},
         [](const auto& d) { byId(d, "label")->SetProperty("font-effect", "shadow(0 1px #000)"); },
         {kShadowLabel + kRedBox}},
        {"a label's effects change",
         {R"(<div id="label" style="left:0; top:0; width:120px; height:20px; font-size:10px; font-effect:glow(1px 3px 0px 0px #ff0000b3), outline(1px #10222c);">Item 12</div>)"},
         [](const auto& d) { byId(d, "label")->SetProperty("font-effect", "shadow(0 2px #123456)"); },
         {R"(<div id="label" style="left:0; top:0; width:120px; height:20px; font-size:10px; font-effect:shadow(0 2px #123456);">Item 12</div>)"}},
        {"a label loses its shadow",
         {kShadowLabel + kRedBox},
         [](const auto& d) { byId(d, "label")->SetProperty("font-effect", "none"); },
         {kLabel + kRedBox}},
        {"an image's src becomes shorter",
         {img(kLongSrc) + kRedBox},
         [](const auto& d) { byId(d, "pic")->SetAttribute("src", "b.png"); },
         {img("b.png") + kRedBox}},
        {"an image's src becomes longer",
         {img("b.png") + kRedBox},
         [](const auto& d) { byId(d, "pic")->SetAttribute("src", kLongSrc); },
         {img(kLongSrc) + kRedBox}},
        {"an image loses its rect",
         {img(kLongSrc, "rect=\"1 2 3 4\"")},
         [](const auto& d) { byId(d, "pic")->RemoveAttribute("rect"); },
         {img(kLongSrc)}},
        {"an image loses its rounded corners",
         {R"(<img id="pic" src="a.png" style="left:0; top:0; width:16px; height:16px; border-radius:4px;"/>)"},
         [](const auto& d) { byId(d, "pic")->SetProperty("border-radius", "0px"); },
         {R"(<img id="pic" src="a.png" style="left:0; top:0; width:16px; height:16px; border-radius:0px;"/>)"}},
        {"a sprite decorator becomes a plain image",
         {R"(<div id="deco" style="left:0; top:0; width:60px; height:60px; decorator:image(icon contain left top);"/>)"},
         [](const auto& d) { byId(d, "deco")->SetProperty("decorator", "image(web/frame.png)"); },
         {R"(<div id="deco" style="left:0; top:0; width:60px; height:60px; decorator:image(web/frame.png);"/>)"}},
        {"a label gains letter spacing",
         {kLabel + kRedBox},
         [](const auto& d) { byId(d, "label")->SetProperty("letter-spacing", "2px"); },
         {R"(<div id="label" style="left:0; top:0; width:120px; height:20px; font-size:10px; color:#e0ecec; letter-spacing:2px;">Item 12</div>)" +
          kRedBox}},
        {"two documents reorder",
         {docA, docB},
         [](const auto& d) { d[0]->PullToFront(); },
         {docB, docA}},
        {"a document is hidden",
         {docA, docB},
         [](const auto& d) { d[0]->Hide(); },
         {docB}},
        {"an opacity changes",
         {kGlow + kRedBox},
         [](const auto& d) { byId(d, "glow")->SetProperty("opacity", "0.25"); },
         {glow("0.25", "#3060c0") + kRedBox}},
        {"an opacity changes twice before a frame, another once",
         {kGlow + R"(<div id="dim" style="left:0; top:60px; width:5px; height:5px; opacity:0.5; background-color:#00ff00;"/>)"},
         [](const auto& d) {
             // No update runs between these calls. The glow goes from 0.5 through 0.25 to 0.125
             // and the expected markup holds only the last value, while the change to the other
             // element in between must survive as well.
             byId(d, "glow")->SetProperty("opacity", "0.25");
             byId(d, "dim")->SetProperty("opacity", "0.75");
             byId(d, "glow")->SetProperty("opacity", "0.125");
         },
         {glow("0.125", "#3060c0") +
          R"(<div id="dim" style="left:0; top:60px; width:5px; height:5px; opacity:0.75; background-color:#00ff00;"/>)"}},
        {"an opacity reaches one",
         {kGlow + kRedBox},
         [](const auto& d) { byId(d, "glow")->SetProperty("opacity", "1"); },
         {glow("1", "#3060c0") + kRedBox}},
        {"an opacity reaches zero",
         {kGlow + kRedBox},
         [](const auto& d) { byId(d, "glow")->SetProperty("opacity", "0"); },
         {glow("0", "#3060c0") + kRedBox}},
        {"an opacity and a colour change together",
         {kGlow + kRedBox},
         [](const auto& d) {
             // Both changes fall into one frame, so a paint that took up only the new opacity
             // would keep the old colour and fail against the expected list.
             byId(d, "glow")->SetProperty("opacity", "0.25");
             byId(d, "glow")->SetProperty("background-color", "#c03060");
         },
         {glow("0.25", "#c03060") + kRedBox}},
        {"an opacity changes under a box that shows again",
         {R"(<div id="box" style="left:0; top:0; width:60px; height:40px; display:none;">)" + kGlow + "</div>" + kRedBox},
         [](const auto& d) {
             // The glow is not part of the first paint, as its parent is not displayed; only the
             // red box keeps that paint from being empty. The new opacity therefore belongs to an
             // element that has no commands in the kept list yet.
             byId(d, "box")->SetProperty("display", "block");
             byId(d, "glow")->SetProperty("opacity", "0.25");
         },
         {R"(<div id="box" style="left:0; top:0; width:60px; height:40px; display:block;">)" + glow("0.25", "#3060c0") +
          "</div>" + kRedBox}},
        {"a document changed while hidden is shown again",
         {kLabel + kRedBox},
         [](const auto& d) {
             Rml::Context* context = d[0]->GetContext();
             // A separate list takes the frames painted while the document is hidden, so the
             // test's own list still holds the commands from before the hiding when the document
             // returns.
             Rml::DisplayList hidden;
             d[0]->Hide();
             context->Update();
             context->Render(hidden);
             // Text and spacing change between two hidden frames, and the second one runs its
             // update with the document still out of sight. The final paint must show both changes
             // although nothing is altered after Show.
             byId(d, "label")->SetInnerRML("Item 13");
             byId(d, "label")->SetProperty("letter-spacing", "2px");
             context->Update();
             context->Render(hidden);
             // The update and the render that bring the document back are left to the test, as in
             // the other cases.
             d[0]->Show();
         },
         {R"(<div id="label" style="left:0; top:0; width:120px; height:20px; font-size:10px; color:#e0ecec; letter-spacing:2px;">Item 13</div>)" +
          kRedBox}},
    };
}

// Each case gets new contexts, so nothing carries over from one to the next. The list is painted
// three times: before the change, after it, and once more with everything marked dirty; the last
// two must both equal the fresh paint.
TEST(RmlDisplayListReuse, KeptListEqualsAFreshPaintAfterEveryChange) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        ContextFixture kept;
        std::vector<Rml::ElementDocument*> docs;
        for (const std::string& body : c.before) docs.push_back(kept.load(body, kSheet));
        Rml::DisplayList list;
        kept.context->Render(list);
        // A copy, because the next Render writes into list itself; without it there would be no
        // earlier state left to compare with.
        const Rml::DisplayList first = list;
        // An empty first paint would leave no commands to paint over, and the case would test
        // nothing.
        ASSERT_FALSE(first.empty());

        c.change(docs);
        kept.context->Update();
        kept.context->Render(list);
        // Guards the case itself: a change that did nothing, with an after that looks like before,
        // would otherwise pass the checks below.
        EXPECT_NE(firstDifference(first, list), -1) << "the change shows\n" << Rml::dumpDisplayList(list);

        ContextFixture fresh;
        // Load order is stacking order here, which is how the reorder case states its result:
        // after the first document is pulled to the front, it is the one loaded last.
        for (const std::string& body : c.after) fresh.load(body, kSheet);
        Rml::DisplayList expected;
        fresh.context->Render(expected);
        // The text comparison shows in a failure message where the lists part; the one below goes
        // through the fields themselves.
        EXPECT_EQ(Rml::dumpDisplayList(list), Rml::dumpDisplayList(expected));
        EXPECT_EQ(firstDifference(list, expected), -1) << Rml::dumpDisplayList(list);

        // Painted once more over itself, every slot of the same kind.
        kept.context->markAllDirty();
        kept.context->Update();
        kept.context->Render(list);
        EXPECT_EQ(firstDifference(list, expected), -1) << "a repaint of an unchanged state";
    }
}

// The caller's list may come from another context, or hold more or fewer
// commands than this frame paints: it ends as a fresh paint would.
TEST(RmlDisplayListReuse, AListFromAnotherContextIsPaintedOver) {
    // Chosen to differ from the small body in number and kind: rounded background, text with an
    // outline and an image with a rect, against a single plain label.
    const std::string big = R"(<div style="left:0; top:0; width:60px; height:60px; border-radius:3px; background-color:#ff0000; font-effect:outline(1px #000);">one two three</div>)" +
                            img(kLongSrc, "rect=\"1 2 3 4\"");
    const std::string small = kLabel;
    // Both directions matter: from big to small, surplus commands must go; from small to big, the
    // list must grow past what it held.
    for (const auto& [from, to] : {std::pair{big, small}, std::pair{small, big}}) {
        ContextFixture other;
        other.load(from, kSheet);
        Rml::DisplayList list;
        other.context->Render(list);
        ContextFixture target;
        target.load(to, kSheet);
        // The first time this context paints, yet the list already holds another context's
        // commands, so nothing in it can be taken as this context's earlier output.
        target.context->Render(list);
        Rml::DisplayList expected;
        ContextFixture fresh;
        fresh.load(to, kSheet);
        fresh.context->Render(expected);
        EXPECT_EQ(firstDifference(list, expected), -1) << Rml::dumpDisplayList(list) << "---\n" << Rml::dumpDisplayList(expected);
    }
}

} // namespace listreuse
