// Laying out again only what changed: an absolutely placed box whose
// content, class or place changed is laid out on its own, and the geometry
// must then be the same as a fresh layout of the same markup gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RmlTestSupport.h"
#include "rml/layout/BoxTreeDump.h"

namespace {

using rmltest::ContextFixture;

// The cells are absolute boxes, each of which can be laid out without its neighbours. The class
// "edge" takes its size in percent of the grid, "still" puts a cell back into the normal flow and
// "gone" takes its box away; the changes below switch cells between these.
const char* kGridSheet =
    "body { position: absolute; left: 0; top: 0; width: 100%; height: 100%; font-size: 10px; }"
    "#grid { position: absolute; left: 10px; top: 20px; width: 300px; height: 200px; }"
    "#flow { display: block; }"
    ".cell { position: absolute; width: 50px; height: 50px; }"
    ".wide { width: 80px; }"
    ".edge { right: 4px; bottom: 6px; width: 20%; height: 10%; }"
    ".still { position: static; display: block; height: 12px; }"
    ".gone { display: none; }"
    ".cell img { position: absolute; left: 4px; top: 4px; }"
    ".cell .n { position: absolute; right: 2px; bottom: 1px; }"
    ".cell .q { position: absolute; left: 0; top: 0; width: 48px; height: 48px; border: 2px #fff; }";

// Five cells to a row, 55px apart from an offset of 5. For j = 7 the column is 2 and the row 1, so
// the cell lies at left 115px and top 60px.
std::string cellMarkup(int j, const std::string& content) {
    return "<button class=\"cell\" id=\"c" + std::to_string(j) + "\" style=\"left:" + std::to_string(5 + 55 * (j % 5)) +
           "px; top:" + std::to_string(5 + 55 * (j / 5)) + "px;\">" + content + "</button>";
}

// Cells with an odd number hold an image, a bordered box and a number; the even ones hold a single
// text. Of the eight cells four thus have an image.
std::string gridMarkup() {
    std::string grid = "<div id=\"flow\">above</div><div id=\"grid\">";
    for (int j = 0; j < 8; ++j)
        grid += cellMarkup(j, j % 2 ? "<img src=\"a.png\"/><div class=\"q\"></div><div class=\"n\">" + std::to_string(j) +
                                    "</div>"
                              : "<div class=\"n\">x</div>");
    return grid + "</div>";
}

struct LayoutChange {
    const char* name;
    std::function<void(Rml::ElementDocument*)> apply;
};

class IncrementalLayout : public testing::TestWithParam<LayoutChange> {};

TEST_P(IncrementalLayout, EqualsAFreshLayoutOfTheSameMarkup) {
    ContextFixture live;
    // Both contexts must know the same image size, or the two layouts would differ for a reason
    // that has nothing to do with the change.
    live.images["a.png"] = {16, 16};
    Rml::ElementDocument* doc = live.load(gridMarkup(), kGridSheet);
    ASSERT_NE(doc->GetElementById("c3"), nullptr);
    GetParam().apply(doc);
    live.context->Update();
    const std::string changed = Rml::Layout::dumpBoxTree(doc);

    ContextFixture fresh;
    fresh.images["a.png"] = {16, 16};
    // The markup is read back from the changed document, so changes made through classes,
    // attributes and text nodes all reach the fresh one, which has no earlier layout to reuse.
    Rml::ElementDocument* again = fresh.load(doc->GetInnerRML(), kGridSheet);
    EXPECT_EQ(changed, Rml::Layout::dumpBoxTree(again));
    // None of the changes touches cell c0, so it must appear in the dump. This keeps two empty
    // dumps from passing as equal.
    EXPECT_NE(changed.find("<button#c0.cell>"), std::string::npos) << changed;
}

Rml::Element* cellById(Rml::ElementDocument* doc, const char* id) { return doc->GetElementById(id); }

INSTANTIATE_TEST_SUITE_P(
    Changes, IncrementalLayout,
    testing::Values(
        LayoutChange{"CellMoves", [](auto* d) { cellById(d, "c3")->SetAttribute("style", "left:200px; top:130px;"); }},
        LayoutChange{"CellResizes", [](auto* d) { cellById(d, "c3")->SetClassNames("cell wide"); }},
        LayoutChange{"CellResizesByStyle", [](auto* d) { cellById(d, "c3")->SetAttribute("style", "left:170px; top:60px; height: 70px;"); }},
        LayoutChange{"CellContentChanges",
               [](auto* d) { cellById(d, "c3")->SetInnerRML("<div class=\"n\">longer text here</div><img src=\"a.png\"/>"); }},
        LayoutChange{"CellEmptied", [](auto* d) { cellById(d, "c3")->SetInnerRML(""); }},
        LayoutChange{"CellRemoved",
               [](auto* d) { cellById(d, "grid")->RemoveChild(cellById(d, "c3")); }},
        LayoutChange{"CellAndSiblingChange",
               [](auto* d) {
                   // Two cells change before the same update, one inside and one in its place.
                   cellById(d, "c3")->SetInnerRML("<div class=\"n\">77</div>");
                   cellById(d, "c4")->SetAttribute("style", "left:0px; top:150px;");
               }},
        LayoutChange{"CellContentAndPlace",
               [](auto* d) {
                   cellById(d, "c5")->SetInnerRML("<img src=\"a.png\"/>");
                   cellById(d, "c5")->SetClassNames("cell edge");
               }},
        LayoutChange{"CellFallsIntoFlow",
               [](auto* d) {
                   // A cell that becomes static is no longer a box to be laid out on its own: it
                   // now takes up room in the grid, so more than the cell has to be laid out
                   // again.
                   cellById(d, "c3")->SetInnerRML("<div class=\"n\">9</div>");
                   cellById(d, "c3")->SetClassNames("cell still");
               }},
        LayoutChange{"CellHidden", [](auto* d) { cellById(d, "c6")->SetClassNames("cell gone"); }},
        LayoutChange{"ContainerResizes",
               [](auto* d) {
                   cellById(d, "c2")->SetClassNames("cell edge");
                   // Lays the cell out against the old grid first. Its width of 20% is then 60px
                   // of 300px and has to become 72px when the grid grows to 360px, although
                   // nothing in the cell itself changed.
                   d->GetContext()->Update();
                   cellById(d, "grid")->SetAttribute("style", "width: 360px; height: 260px;");
               }},
        LayoutChange{"TextBeforeTheGridGrows",
               [](auto* d) {
                   cellById(d, "c3")->SetInnerRML("<div class=\"n\">5</div>");
                   // The cast needs the first child to be the text node that the markup puts
                   // there. The new text is set on the node itself, without going through markup.
                   static_cast<Rml::ElementText*>(cellById(d, "flow")->GetFirstChild())->SetText("above and more");
               }}),
    [](const testing::TestParamInfo<LayoutChange>& info) { return std::string(info.param.name); });

TEST(IncrementalLayoutCount, ANewInsideOfOneCellLaysOutThatCellAlone) {
    ContextFixture f;
    f.images["a.png"] = {16, 16};
    Rml::ElementDocument* doc = f.load(gridMarkup(), kGridSheet);
    // The counter only ever adds up, so each cost is the difference between two readings.
    const long long before = f.context->layoutCount();
    doc->GetElementById("grid")->SetInnerRML(gridMarkup());
    f.context->Update();
    const long long wholeGrid = f.context->layoutCount() - before;

    // Read after the first update, so the work for the whole grid does not count towards the
    // single cell.
    const long long start = f.context->layoutCount();
    doc->GetElementById("c3")->SetInnerRML("<img src=\"a.png\"/><div class=\"n\">12</div>");
    f.context->Update();
    const long long oneCell = f.context->layoutCount() - start;
    EXPECT_GT(oneCell, 0);
    // The upper bound leaves room for the cell and the few boxes inside it, but not for its
    // siblings.
    EXPECT_LE(oneCell, 4) << "the grid lays out " << wholeGrid << " boxes";
    EXPECT_GT(wholeGrid, 20);
}

TEST(ImageSizes, ImagesOfOneSourceAllTakeItsSizeOnceKnown) {
    ContextFixture f;
    Rml::ElementDocument* doc = f.load(gridMarkup(), kGridSheet);
    std::vector<Rml::Element*> images;
    doc->GetElementsByTagName(images, "img");
    ASSERT_EQ(images.size(), 4u);
    // The fixture knows no size for the source yet, and the sheet gives images none, so they take
    // up no width.
    for (Rml::Element* img : images) EXPECT_EQ(img->GetOffsetWidth(), 0.0f);
    // The size turns up after the load. The next update alone has to bring it to all four images,
    // with no change to the markup.
    f.images["a.png"] = {16, 12};
    f.context->Update();
    for (Rml::Element* img : images) {
        EXPECT_EQ(img->GetOffsetWidth(), 16.0f);
        EXPECT_EQ(img->GetOffsetHeight(), 12.0f);
    }
    // A source that changes on one image is asked for again.
    images[1]->SetAttribute("src", "b.png");
    f.context->Update();
    // The old 16px must not stay on: until the new source has a size, the image is back at zero.
    EXPECT_EQ(images[1]->GetOffsetWidth(), 0.0f);
    f.images["b.png"] = {30, 30};
    f.context->Update();
    EXPECT_EQ(images[1]->GetOffsetWidth(), 30.0f);
    // Only the image whose source changed is affected; the others keep the size of the first one.
    EXPECT_EQ(images[0]->GetOffsetWidth(), 16.0f);
}

}  // namespace
