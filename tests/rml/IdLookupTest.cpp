// GetElementById answers with the first element in tree order that holds
// the id, below the element asked, after any change of the tree or of ids:
// markup written again, elements inserted before or after another holder,
// removed, moved, ids set, changed and removed, subtrees changed while
// detached and put back. Each case looks every id up once before the change,
// so that an answer kept from before would show.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "RmlTestSupport.h"

namespace {

using rmltest::ContextFixture;

// The id "x" is held twice, by "one" in the left box and by "four" in the right one. In tree order
// "one" comes first, until a change removes it or puts another holder before it.
const char* kIdBody = R"(
  <div id="top">
    <div id="left"><p id="x">one</p><p id="y">two</p></div>
    <div id="right"><p id="z">three</p><p id="x">four</p></div>
  </div>
  <div id="tail"><span id="w">five</span></div>
)";

// Holds the ids of the markup and also "v" and "n", which no element has at first. Looking those
// up beforehand covers an answer of "not found" that has to give way once a change brings a holder
// in.
const std::vector<std::string> kIds = {"top", "left", "right", "tail", "x", "y", "z", "w", "v", "n"};

// The reference: a walk of the tree in order, text nodes left out.
Rml::Element* walkFirst(Rml::Element* root, const std::string& id) {
    // An element is compared before its children and the children in order, which makes the first
    // match the first holder in tree order. The root itself is never compared, so an element is
    // not found below itself.
    for (int i = 0; i < root->GetNumChildren(); ++i) {
        Rml::Element* c = root->GetChild(i);
        if (c->isText()) continue;
        if (c->GetId() == id) return c;
        if (Rml::Element* found = walkFirst(c, id)) return found;
    }
    return nullptr;
}

// The answers are thrown away; the calls matter only because they give the look-up a chance to
// keep something that the change then makes stale.
void lookUpAll(Rml::Element* root) {
    for (const std::string& id : kIds) root->GetElementById(id);
}

// Finds elements by the reference walk, so the changes pick their targets without leaning on the
// look-up under test.
Rml::Element* byId(Rml::ElementDocument* d, const char* id) { return walkFirst(d, id); }

Rml::ElementPtr newElement(Rml::ElementDocument* d, const char* id) {
    Rml::ElementPtr e = d->CreateElement("p");
    // With an empty string the element gets no id at all.
    if (*id) e->SetId(id);
    return e;
}

struct IdChange {
    // Becomes the last part of the test's name, for which googletest allows only letters, digits
    // and underscores, and no two alike.
    const char* name;
    std::function<void(Rml::ElementDocument*)> apply;
};

// Found by googletest through the argument's type; without it a failure would print the bytes of
// the struct.
void PrintTo(const IdChange& c, std::ostream* os) { *os << c.name; }

class IdLookupTest : public ::testing::TestWithParam<IdChange> {};

TEST_P(IdLookupTest, EveryIdAnswersAsAWalkOfTheTreeAfterTheChange) {
    ContextFixture f;
    Rml::ElementDocument* doc = f.load(kIdBody);
    std::vector<Rml::Element*> containers = {doc, byId(doc, "top"), byId(doc, "left"), byId(doc, "right")};
    // Each container is asked as well as the document, since the answer for a subtree may differ
    // from the one for the whole tree.
    for (Rml::Element* c : containers) lookUpAll(c);
    GetParam().apply(doc);
    // The containers the change left in the tree (told by address: one
    // removed may have ended).
    std::vector<Rml::Element*> kept;
    // Pointers from before the change are only compared, never followed; the element asked later
    // is the one reached from the live tree. The document is not among its own descendants, so it
    // is checked on its own below.
    std::function<void(Rml::Element*)> collect = [&](Rml::Element* e) {
        for (int i = 0; i < e->GetNumChildren(); ++i) {
            Rml::Element* c = e->GetChild(i);
            if (std::find(containers.begin(), containers.end(), c) != containers.end()) kept.push_back(c);
            collect(c);
        }
    };
    collect(doc);
    for (const std::string& id : kIds) {
        EXPECT_EQ(doc->GetElementById(id), walkFirst(doc, id)) << GetParam().name << ": " << id;
        // Below an element of the tree, when the change left it there.
        for (Rml::Element* c : kept)
                EXPECT_EQ(c->GetElementById(id), walkFirst(c, id)) << GetParam().name << ": " << id << " below "
                                                                     << c->GetId();
    }
    // The same answers have to hold when the update has dealt with what the change left behind.
    f.context->Update();
    for (const std::string& id : kIds)
        EXPECT_EQ(doc->GetElementById(id), walkFirst(doc, id)) << GetParam().name << " after the update: " << id;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, IdLookupTest,
    ::testing::Values(
        IdChange{"markup_written_again",
                 [](Rml::ElementDocument* d) {
                     // The two ids come back in the opposite order on new elements, so an answer
                     // kept from before would point at an old paragraph.
                     byId(d, "left")->SetInnerRML(R"(<p id="y">new</p><p id="x">new</p>)");
                 }},
        IdChange{"markup_without_the_ids", [](Rml::ElementDocument* d) { byId(d, "top")->SetInnerRML("<p>none</p>"); }},
        IdChange{"markup_with_a_new_first_holder",
                 [](Rml::ElementDocument* d) { byId(d, "tail")->SetInnerRML(R"(<b id="v">v</b><b id="v">v2</b>)"); }},
        IdChange{"id_changed", [](Rml::ElementDocument* d) { byId(d, "y")->SetId("v"); }},
        IdChange{"id_changed_to_one_held_later", [](Rml::ElementDocument* d) { byId(d, "y")->SetId("z"); }},
        IdChange{"id_set_as_attribute", [](Rml::ElementDocument* d) { byId(d, "w")->SetAttribute("id", "x"); }},
        IdChange{"id_set_with_other_attributes",
                 [](Rml::ElementDocument* d) {
                     // The id is one of many attributes set in a single call, and neither the
                     // first nor the last of them.
                     byId(d, "z")->SetAttributes({{"class", "a"}, {"id", "n"}, {"title", "t"}, {"lang", "pt"},
                                                  {"dir", "ltr"}, {"data-a", "1"}, {"data-b", "2"}, {"data-c", "3"}});
                 }},
        IdChange{"id_removed", [](Rml::ElementDocument* d) { byId(d, "x")->RemoveAttribute("id"); }},
        IdChange{"holder_inserted_before_the_first",
                 [](Rml::ElementDocument* d) {
                     Rml::Element* left = byId(d, "left");
                     // Placed before "one", so the new element becomes the first holder of "x" in
                     // the document as well as in the left box.
                     left->InsertBefore(newElement(d, "x"), left->GetFirstChild());
                 }},
        IdChange{"holder_inserted_after_the_first",
                 [](Rml::ElementDocument* d) { byId(d, "tail")->AppendChild(newElement(d, "x")); }},
        IdChange{"first_holder_removed",
                 [](Rml::ElementDocument* d) {
                     Rml::Element* x = byId(d, "x");
                     // The returned pointer is dropped at once, which leaves nothing to own the
                     // element. The answer for "x" then has to be "four" in the right box.
                     x->GetParentNode()->RemoveChild(x);
                 }},
        IdChange{"subtree_removed",
                 [](Rml::ElementDocument* d) { byId(d, "top")->RemoveChild(byId(d, "right")); }},
        IdChange{"subtree_moved_to_the_front",
                 [](Rml::ElementDocument* d) {
                     Rml::Element* top = byId(d, "top");
                     // The pointer owns the subtree while it has no parent. Once it is back in
                     // front of the left box, "four" comes before "one" and takes over as the
                     // first "x".
                     Rml::ElementPtr right = top->RemoveChild(byId(d, "right"));
                     top->InsertBefore(std::move(right), byId(d, "left"));
                 }},
        IdChange{"detached_subtree_changed_and_put_back",
                 [](Rml::ElementDocument* d) {
                     Rml::Element* top = byId(d, "top");
                     Rml::ElementPtr left = top->RemoveChild(byId(d, "left"));
                     // Three changes in a row while the subtree hangs on no document: an id is
                     // changed, a child is added, then both are written over. Only the last markup
                     // may be found afterwards.
                     left->GetChild(0)->SetId("v");
                     left->AppendChild(newElement(d, "n"));
                     left->SetInnerRML(R"(<p id="n">n</p><p id="z">z</p>)");
                     // Put in front of everything else, so its new "z" comes before the one in the
                     // right box.
                     d->InsertBefore(std::move(left), d->GetFirstChild());
                 }},
        IdChange{"document_written_again",
                 [](Rml::ElementDocument* d) { d->SetInnerRML(R"(<div id="tail"><p id="x">x</p></div>)"); }}),
    [](const ::testing::TestParamInfo<IdChange>& info) { return std::string(info.param.name); });

TEST(IdLookups, ASubtreeAnswersWithItsOwnHolderWhenAnEarlierOneIsOutsideIt) {
    ContextFixture f;
    Rml::ElementDocument* doc = f.load(kIdBody);
    Rml::Element* right = doc->GetElementById("right");
    ASSERT_NE(right, nullptr);
    // The same id asked from two places: the right box answers with its own "four", although the
    // document's first holder is "one", outside that box.
    Rml::Element* own = right->GetElementById("x");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetInnerRML(), "four");
    EXPECT_EQ(doc->GetElementById("x")->GetInnerRML(), "one");
    EXPECT_EQ(right->GetElementById("y"), nullptr) << "a holder outside the subtree is not below it";
    EXPECT_EQ(doc->GetElementById("top"), right->GetParentNode());
    EXPECT_EQ(right->GetElementById("right"), nullptr) << "the element asked is not below itself";
}

TEST(IdLookups, ADetachedSubtreeFindsItsOwnElements) {
    ContextFixture f;
    Rml::ElementDocument* doc = f.load(kIdBody);
    // Fills the look-up while the left box is still attached, so that what it keeps has to be
    // corrected by the removal.
    lookUpAll(doc);
    // Keeping the returned pointer keeps the subtree alive; it goes on answering for its own
    // elements, while the document falls back to "four" for "x".
    Rml::ElementPtr left = doc->GetElementById("top")->RemoveChild(doc->GetElementById("left"));
    ASSERT_TRUE(left);
    ASSERT_NE(left->GetElementById("y"), nullptr);
    EXPECT_EQ(left->GetElementById("y")->GetInnerRML(), "two");
    EXPECT_EQ(doc->GetElementById("y"), nullptr);
    EXPECT_EQ(doc->GetElementById("x")->GetInnerRML(), "four");
}

TEST(IdLookups, ElementsWrittenOverStayOutOfTheDocumentWhileTheyLive) {
    ContextFixture f;
    Rml::ElementDocument* doc = f.load(kIdBody);
    lookUpAll(doc);
    // Both are plain pointers that own nothing. They may be used only up to the update below,
    // which ends the elements.
    Rml::Element* left = doc->GetElementById("left");
    Rml::Element* y = doc->GetElementById("y");
    ASSERT_NE(y, nullptr);
    // The old children live on until the next update.
    doc->GetElementById("top")->SetInnerRML("<p>gone</p>");
    EXPECT_EQ(left->GetElementById("y"), y);
    // An element is added and an id changed inside the part that was written over. The old box
    // must find both, while the document must find neither.
    left->AppendChild(newElement(doc, "v"));
    y->SetId("n");
    EXPECT_NE(left->GetElementById("v"), nullptr);
    EXPECT_EQ(left->GetElementById("n"), y);
    for (const std::string& id : kIds) EXPECT_EQ(doc->GetElementById(id), walkFirst(doc, id)) << id;
    // From here on left and y must not be touched; only the document is asked again.
    f.context->Update();
    for (const std::string& id : kIds) EXPECT_EQ(doc->GetElementById(id), walkFirst(doc, id)) << id << " after the update";
}

// Random changes of a larger tree, each followed by look-ups of every id
// against the walk.
TEST(IdLookups, RandomChangesKeepEveryAnswer) {
    ContextFixture f;
    Rml::ElementDocument* doc = f.load(kIdBody);
    // A fixed seed with a generator whose sequence the standard defines, reduced by a plain
    // remainder, gives the same changes on each run, so a failing step can be reached again.
    std::mt19937 random(20261229);
    // Gives 0 to n - 1. n must be above zero, so callers with a list that may be empty check it
    // first.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Lists the document's elements in tree order, leaving out text nodes and the document itself.
    // It is built anew for each step, as a change may end elements an older list still points to.
    auto elements = [&] {
        std::vector<Rml::Element*> all;
        std::function<void(Rml::Element*)> add = [&](Rml::Element* e) {
            for (int i = 0; i < e->GetNumChildren(); ++i)
                if (!e->GetChild(i)->isText()) {
                    all.push_back(e->GetChild(i));
                    add(e->GetChild(i));
                }
        };
        add(doc);
        return all;
    };
    // The empty string at the end stands for an element without an id. The draws below use 7, the
    // length of this array, so the two have to change together.
    const char* ids[] = {"x", "y", "z", "w", "v", "n", ""};
    // Owns the subtrees taken out, so that they live on between steps and can come back later.
    // Declared after the fixture, it ends before the context does.
    std::vector<Rml::ElementPtr> detached;
    for (int step = 0; step < 400; ++step) {
        std::vector<Rml::Element*> all = elements();
        // When earlier steps have emptied the tree, the document itself is the target, so new
        // elements can still come in.
        Rml::Element* target = all.empty() ? doc : all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
        const char* id = ids[pick(7)];
        switch (pick(6)) {
        case 0: target->SetId(id); break;
        case 1: target->InsertBefore(newElement(doc, id), target->GetFirstChild()); break;
        case 2: target->AppendChild(newElement(doc, id)); break;
        case 3:
            // The document has no place to be removed from, so a step that draws it does nothing.
            if (target != doc && target->GetParentNode()) detached.push_back(target->GetParentNode()->RemoveChild(target));
            break;
        case 4:
            if (!detached.empty()) {
                Rml::ElementPtr back = std::move(detached.back());
                detached.pop_back();
                // Half of the time the id changes while the subtree is still detached, so the
                // document learns of it only through the insertion. As the target comes from the
                // document's own tree, a subtree is never put inside itself.
                if (pick(2)) back->SetId(id);
                target->InsertBefore(std::move(back), pick(2) ? target->GetFirstChild() : nullptr);
            }
            break;
        case 5:
            // Three ids drawn separately, so the markup may hold the same id twice, nested or side
            // by side, or an empty one.
            target->SetInnerRML(std::string("<p id=\"") + id + "\"><b id=\"" + ids[pick(7)] + "\">t</b></p><p id=\"" +
                                ids[pick(7)] + "\">u</p>");
            break;
        }
        std::vector<Rml::Element*> now = elements();
        for (const char* look : ids) {
            if (!*look) continue;  // no element answers to an empty id
            // Stops at the first wrong answer, since later steps build on the same tree and would
            // only repeat the failure.
            ASSERT_EQ(doc->GetElementById(look), walkFirst(doc, look)) << "step " << step << ": " << look;
            if (now.empty()) continue;
            // Some element of the current tree is asked too, a new one for each id, to cover
            // look-ups that start below the document.
            Rml::Element* some = now[static_cast<size_t>(pick(static_cast<int>(now.size())))];
            ASSERT_EQ(some->GetElementById(look), walkFirst(some, look)) << "step " << step << ": " << look;
        }
        // Updates after steps 49, 99 and so on up to 399, eight in all. In between, up to fifty
        // changes pile up with elements already written over still waiting to end.
        if (step % 50 == 49) f.context->Update();
    }
}

} // namespace
