// Documents that stay the same are drawn from a layer painted once: through
// the real runtime and renderer, headless, the layer must give the frame the
// document gives when painted quad by quad, and any change to the document
// (text, style, image, visibility) must show in the very next frame.
#include <gtest/gtest.h>
#include <unistd.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiImages.h"
#include "support/UiWindow.h"

// Its own namespace: the test sources are compiled together.
namespace layercache {

constexpr int kW = 240;
constexpr int kH = 160;

// Translucent boxes over one another, rounded corners, a border, text with an
// outline and an image: every way the layer's blending could part from the
// direct path.
constexpr const char* kStyle =
    "#win{position:absolute;left:20dp;top:14dp;width:190dp;height:128dp;border-radius:9dp;"
    "border:1.5dp #d6ac5c;decorator:vertical-gradient(#3a2810e0 #150e06c0);}"
    "#cell{position:absolute;left:12dp;top:34dp;width:50dp;height:50dp;border-radius:5dp;border:1dp #6a5636;"
    "background-color:#1e150b90;}"
    "#pic{position:absolute;left:16dp;top:38dp;width:40dp;height:40dp;}"
    "#t{position:absolute;left:12dp;top:6dp;width:170dp;font-size:14dp;color:#ffe9a6;"
    "font-effect:outline(1dp #000000);}"
    "#box{position:absolute;left:80dp;top:40dp;width:90dp;height:60dp;background-color:#2f8f4f80;}";

constexpr const char* kBody =
    "<div id=\"win\"><div id=\"t\">Mochila</div><div id=\"cell\"></div><img id=\"pic\" src=\"img/a.png\"/>"
    "<div id=\"box\"></div></div>";

using Pixels = std::vector<std::uint8_t>;

// The largest difference of any channel of any pixel.
int worstDifference(const Pixels& a, const Pixels& b) {
    if (a.size() != b.size()) return 256;
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

int differingPixels(const Pixels& a, const Pixels& b) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
    return n;
}

// Premultiplied blending in eight bits rounds a little differently when
// translucent layers are composed first.
constexpr int kRounding = 3;

class LayerCacheTest : public ::testing::Test, public qz::test::UiWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(openWindow("ui-layers", kW, kH));
        dir = std::filesystem::temp_directory_path() / ("qz-ui-layers-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "img");
        writeImage("a.png", 240, 130, 20, 255);
        writeImage("b.png", 20, 160, 230, 200);
        writeImage("late.png", 200, 40, 160, 255);
        ASSERT_TRUE(startUi(dir.string() + "/"));
        ui.setUiScale(1.0f / qz::Ui::kMinStageFit);  // one px per dp in the small window
        // The pictures of the cases are decoded before their documents draw.
        ui.images()->preload("img/a.png");
        ui.images()->preload("img/b.png");
        ui.images()->waitIdle();
    }
    void TearDown() override {
        closeWindow();
        std::filesystem::remove_all(dir);
    }

    void writeImage(const char* name, int r, int g, int b, int a) {
        std::vector<std::uint8_t> px(8 * 8 * 4);
        for (int i = 0; i < 64; ++i) {
            const bool edge = i % 8 == 0 || i / 8 == 0;
            px[i * 4 + 0] = static_cast<std::uint8_t>(edge ? 255 : r);
            px[i * 4 + 1] = static_cast<std::uint8_t>(edge ? 255 : g);
            px[i * 4 + 2] = static_cast<std::uint8_t>(edge ? 255 : b);
            px[i * 4 + 3] = static_cast<std::uint8_t>(a);
        }
        stbi_write_png((dir / "img" / name).string().c_str(), 8, 8, 4, px.data(), 32);
    }

    Rml::ElementDocument* load(const std::string& name, const std::string& body) {
        std::ofstream(dir / name) << "<rml><head><style>body{position:absolute;left:0;top:0;width:" << kW
                                  << "px;height:" << kH << "px;font-family:DejaVu Sans;}" << kStyle
                                  << "</style></head><body>" << body << "</body></rml>";
        Rml::ElementDocument* doc = ui.loadDocument(name);
        EXPECT_NE(doc, nullptr);
        if (doc) ui.showDocument(doc);
        return doc;
    }

    // One frame through the game's order: update, then the frame that draws
    // the documents; its pixels.
    Pixels frame() {
        renderer.beginFrame();
        ui.update();
        renderer.endFrame();
        int w = 0, h = 0;
        Pixels out = renderer.readPixels(w, h);
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return out;
    }

    // The document as a change leaves it, painted from scratch and hidden
    // again (`expected`), then the document before the change, shown until
    // it is drawn from its layer (`doc`, its last frame `before`).
    void startChange(const std::string& tag, const std::string& changedBody, Pixels& expected,
                     Rml::ElementDocument*& doc, Pixels& before) {
        Rml::ElementDocument* ref = load("ref-" + tag + ".rml", changedBody);
        ASSERT_NE(ref, nullptr);
        expected = frame();
        ui.hideDocument(ref);
        doc = load("doc-" + tag + ".rml", kBody);
        ASSERT_NE(doc, nullptr);
        frame();
        frame();
        before = frame();
        ASSERT_EQ(renderer.frameQuads, 1);  // drawn from its layer
    }

    std::filesystem::path dir;
};

TEST_F(LayerCacheTest, UnchangedDocumentRepaintsIdenticallyFromOneQuad) {
    Rml::ElementDocument* doc = load("same.rml", kBody);
    ASSERT_NE(doc, nullptr);
    const Pixels direct = frame();
    const int directQuads = renderer.frameQuads;
    ASSERT_GT(directQuads, 20);
    const Pixels captured = frame();
    const Pixels kept = frame();
    // Once kept, the document costs one quad however much it holds.
    EXPECT_EQ(renderer.frameQuads, 1);
    EXPECT_LE(worstDifference(direct, captured), kRounding);
    EXPECT_EQ(worstDifference(captured, kept), 0);
    EXPECT_EQ(worstDifference(kept, frame()), 0);
    // The window is not blank: the comparison would pass on nothing drawn.
    Pixels black(direct.size(), 0);
    for (std::size_t i = 3; i < black.size(); i += 4) black[i] = 255;
    EXPECT_GT(differingPixels(kept, black), 5000);
}

struct Change {
    const char* name;
    std::function<void(Rml::ElementDocument*)> apply;
    const char* changedBody;  // the document as the change leaves it
};

const Change kChanges[] = {
    {"text", [](Rml::ElementDocument* d) { d->GetElementById("t")->SetInnerRML("Mercado"); },
     "<div id=\"win\"><div id=\"t\">Mercado</div><div id=\"cell\"></div><img id=\"pic\" src=\"img/a.png\"/>"
     "<div id=\"box\"></div></div>"},
    {"style", [](Rml::ElementDocument* d) { d->GetElementById("box")->SetProperty("background-color", "#c0302080"); },
     "<div id=\"win\"><div id=\"t\">Mochila</div><div id=\"cell\"></div><img id=\"pic\" src=\"img/a.png\"/>"
     "<div id=\"box\" style=\"background-color:#c0302080;\"></div></div>"},
    {"image", [](Rml::ElementDocument* d) { d->GetElementById("pic")->SetAttribute("src", "img/b.png"); },
     "<div id=\"win\"><div id=\"t\">Mochila</div><div id=\"cell\"></div><img id=\"pic\" src=\"img/b.png\"/>"
     "<div id=\"box\"></div></div>"},
    {"visibility", [](Rml::ElementDocument* d) { d->GetElementById("box")->SetProperty("display", "none"); },
     "<div id=\"win\"><div id=\"t\">Mochila</div><div id=\"cell\"></div><img id=\"pic\" src=\"img/a.png\"/>"
     "</div>"},
};

TEST_F(LayerCacheTest, ChangedDocumentShowsItsChangeTheNextFrame) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        Pixels expected, before;
        Rml::ElementDocument* doc = nullptr;
        startChange(change.name, change.changedBody, expected, doc, before);
        if (HasFatalFailure()) return;
        change.apply(doc);
        const Pixels after = frame();
        EXPECT_GT(differingPixels(before, after), 20);
        EXPECT_LE(worstDifference(after, expected), kRounding);
        // And it is kept again in its new look.
        frame();
        const Pixels keptAgain = frame();
        EXPECT_EQ(renderer.frameQuads, 1);
        EXPECT_LE(worstDifference(keptAgain, expected), kRounding);
        ui.hideDocument(doc);
    }
}

TEST_F(LayerCacheTest, HiddenDocumentLeavesTheNextFrameAndComesBack) {
    const Pixels empty = frame();
    Rml::ElementDocument* doc = load("hide.rml", kBody);
    ASSERT_NE(doc, nullptr);
    frame();
    frame();
    const Pixels shown = frame();
    ASSERT_GT(differingPixels(shown, empty), 5000);
    ASSERT_EQ(renderer.frameQuads, 1);  // drawn from its layer
    EXPECT_GT(ui.bridge()->layerTextureBytes(), 0u);
    ui.hideDocument(doc);
    EXPECT_EQ(worstDifference(frame(), empty), 0);
    // Hidden, it holds no texture: the layer is painted again when it is back.
    EXPECT_EQ(ui.bridge()->layerTextureBytes(), 0u);
    ui.showDocument(doc);
    EXPECT_LE(worstDifference(frame(), shown), kRounding);
}

// Hidden documents are neither restyled nor laid out while hidden: what
// changed meanwhile shows in the first frame they are back.
TEST_F(LayerCacheTest, DocumentChangedWhileHiddenShowsTheChangeWhenBack) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        Pixels expected, before;
        Rml::ElementDocument* doc = nullptr;
        startChange(std::string("hidden-") + change.name, change.changedBody, expected, doc, before);
        if (HasFatalFailure()) return;
        ui.hideDocument(doc);
        frame();
        change.apply(doc);
        frame();
        ui.showDocument(doc);
        const Pixels back = frame();
        EXPECT_GT(differingPixels(before, back), 20);
        EXPECT_LE(worstDifference(back, expected), kRounding);
        ui.hideDocument(doc);
    }
}

TEST_F(LayerCacheTest, PictureThatFinishesLoadingShowsWithoutAChange) {
    // Nothing in the document changes when its picture arrives: a layer
    // painted while it was loading must not keep it out.
    Rml::ElementDocument* doc = load("late.rml",
                                     "<div id=\"win\"><img id=\"pic\" src=\"img/late.png\"/></div>");
    ASSERT_NE(doc, nullptr);
    frame();
    frame();
    ui.images()->waitIdle();
    frame();
    const Pixels loaded = frame();
    // The picture's inside (not its white edge) at the middle of #pic.
    const int x = 20 + 16 + 20, y = 14 + 38 + 20;
    const std::uint8_t* p = &loaded[(static_cast<std::size_t>(y) * kW + x) * 4];
    EXPECT_NEAR(p[0], 200, 4);
    EXPECT_NEAR(p[1], 40, 4);
    EXPECT_NEAR(p[2], 160, 4);
    EXPECT_EQ(worstDifference(loaded, frame()), 0);
}

}  // namespace layercache
