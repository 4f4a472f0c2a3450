// The per-document paint a player keeps layers by: a document's version
// stays while nothing it shows changes, and moves (to a number no other
// paint had) as soon as something does; the other documents keep theirs.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "RmlTestSupport.h"

// Its own namespace: the test sources are compiled together.
namespace docpaint {

using rmltest::ContextFixture;

// Updates first, so that changes made since the last paint are taken in before the versions are
// read. The vector is new on each call, which lets a test hold an earlier result and compare it
// with a later one.
std::vector<Rml::DocumentPaint> paint(ContextFixture& f) {
    f.context->Update();
    std::vector<Rml::DocumentPaint> out;
    f.context->RenderDocuments(out);
    return out;
}

// The change is applied to the document loaded from kBody, so it may rely on the ids there.
struct Change {
    const char* name;
    std::function<void(Rml::ElementDocument*)> apply;
};

// Each entry must alter something visible, or the version would rightly stay. The scroll has room
// for its 20px, as the 200px content overflows its 50px box by 150px.
const Change kChanges[] = {
    {"text", [](Rml::ElementDocument* d) { d->GetElementById("t")->SetInnerRML("outro"); }},
    {"style", [](Rml::ElementDocument* d) { d->GetElementById("b")->SetProperty("background-color", "#00ff00"); }},
    {"class", [](Rml::ElementDocument* d) { d->GetElementById("b")->SetClass("on", true); }},
    {"image", [](Rml::ElementDocument* d) { d->GetElementById("i")->SetAttribute("src", "b.png"); }},
    {"hidden element", [](Rml::ElementDocument* d) { d->GetElementById("b")->SetProperty("display", "none"); }},
    {"scroll", [](Rml::ElementDocument* d) { d->GetElementById("s")->SetScrollTop(20); }},
};

constexpr const char* kBody =
    "<div id=\"t\">texto</div><div id=\"b\"></div><img id=\"i\" src=\"a.png\"/>"
    "<div id=\"s\"><div id=\"tall\"></div></div>";
// The #b.on rule is what makes the class change visible; without it the class would be set and
// nothing would look different.
constexpr const char* kSheet =
    "#b{position:absolute;left:10px;top:40px;width:30px;height:30px;background-color:#ff0000;}"
    "#b.on{background-color:#0000ff;}"
    "#i{position:absolute;left:50px;top:40px;width:16px;height:16px;}"
    "#s{position:absolute;left:80px;top:40px;width:50px;height:50px;overflow:auto;}"
    "#tall{width:40px;height:200px;background-color:#303030;}";

TEST(DocumentPaint, VersionMovesOnlyWithWhatTheDocumentShows) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        ContextFixture f;
        // Both images have the same size, so changing the src alters the picture and not the
        // layout.
        f.images["a.png"] = {16, 16};
        f.images["b.png"] = {16, 16};
        Rml::ElementDocument* changed = f.load(kBody, kSheet);
        Rml::ElementDocument* other = f.load("<div>outro documento</div>");
        const auto first = paint(f);
        ASSERT_EQ(first.size(), 2u);
        ASSERT_EQ(first[0].document, changed);
        ASSERT_EQ(first[1].document, other);
        EXPECT_NE(first[0].version, first[1].version);
        // Nothing changed: the same versions and commands.
        const auto again = paint(f);
        ASSERT_EQ(again.size(), 2u);
        EXPECT_EQ(again[0].version, first[0].version);
        EXPECT_EQ(again[1].version, first[1].version);

        change.apply(changed);
        const auto after = paint(f);
        ASSERT_EQ(after.size(), 2u);
        EXPECT_NE(after[0].version, first[0].version);
        // Versions are compared across documents too: separate counters starting at 1 and 2 would
        // fail here when the first document moved on to 2.
        EXPECT_NE(after[0].version, first[1].version);
        EXPECT_EQ(after[1].version, first[1].version);
        // One more paint without a change must keep the new version, so a change counts once and
        // not on every later frame.
        EXPECT_EQ(paint(f)[0].version, after[0].version);
    }
}

TEST(DocumentPaint, HiddenDocumentsAreLeftOutAndShownOnesKeepTheStackingOrder) {
    ContextFixture f;
    // Loaded with z-index 1, 5, 3, so the expected order low, mid, high differs from load order
    // and can only come from the z-index.
    Rml::ElementDocument* low = f.load("<div>baixo</div>", "body{z-index:1;}");
    Rml::ElementDocument* high = f.load("<div>alto</div>", "body{z-index:5;}");
    Rml::ElementDocument* mid = f.load("<div>meio</div>", "body{z-index:3;}");
    auto docs = paint(f);
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(docs[0].document, low);
    EXPECT_EQ(docs[1].document, mid);
    EXPECT_EQ(docs[2].document, high);
    // The hidden document must leave no empty entry behind: the size drops to 2 and the others
    // close up in order.
    mid->Hide();
    docs = paint(f);
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0].document, low);
    EXPECT_EQ(docs[1].document, high);
    // Versions of every paint differ from one another.
    std::set<std::uint64_t> seen;
    // insert reports false in second when the number is already in the set, so a version shared by
    // two documents fails.
    for (const auto& d : docs) EXPECT_TRUE(seen.insert(d.version).second);
}

}  // namespace docpaint
