// Windows whose frames carry no words of their own: each is opened through
// the game against the fake service and must show its title on its top
// strip (no text of the window above it or running into it) at a readable
// size, and draw a close mark where its close control takes the click.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/Game.h"
#include "looks/ReadingFixture.h"
#include "panels/SysPanel.h"
#include "support/ScreenText.h"

namespace qz::test::titles {
namespace {

using legibility::ReadingTest;
using legibility::Size;

struct Titled {
    const char* name;
    const char* document;
    const char* title;  // empty: the window's page draws no title of its own
    std::function<void(Game&)> open;
    std::function<void(Game&)> then = nullptr;  // a page of the window reached from its first one
};

const Titled kWindows[] = {
    {"pet evolution", "petevolution.rml", "Livro de Evoluções", [](Game& g) { g.openSysPanel("pet-evolution"); }},
    {"monster heart", "monsterheart.rml", "Coração Monstro", [](Game& g) { g.openSysPanel("monster-heart"); }},
    {"horcrux", "horcrux.rml", "Horcrux", [](Game& g) { g.openSysPanel("horcrux"); }},
    {"skin wardrobe", "vestiario.rml", "Vestiário", [](Game& g) { g.openSysPanel("vestiario"); }},
    {"character sheet", "character.rml", "Personagem", [](Game& g) { g.openCharacter(); }},
    {"forge", "forge.rml", "Forja", [](Game& g) { g.openSysPanel("forge"); }},
    {"card game", "wawa.rml", "", [](Game& g) { g.openSysPanel("guess"); },
     [](Game& g) { g.sysPanels.at("guess")->action("mode", "2"); }},
};

class WindowTitlesTest : public ReadingTest {
protected:
    Size size() const override { return {1280, 720, 11.0f}; }

    Rml::ElementDocument* shown(const std::string& name) {
        Rml::Context* context = ui.context();
        for (int i = 0; i < context->GetNumDocuments(); ++i)
            if (Rml::ElementDocument* doc = context->GetDocument(i);
                doc && ui.isDocumentVisible(doc) && documentName(doc) == name)
                return doc;
        return nullptr;
    }

    // The spread of the luminance of the window pixels inside a box: a mark
    // drawn on a plate stands out from it, an empty plate is even.
    static double spread(const std::vector<std::uint8_t>& px, int w, int h, const ScreenBox& box) {
        double sum = 0, sq = 0;
        int n = 0;
        for (int y = std::max(0, static_cast<int>(box.top)); y < std::min(h, static_cast<int>(box.bottom)); ++y)
            for (int x = std::max(0, static_cast<int>(box.left)); x < std::min(w, static_cast<int>(box.right)); ++x) {
                const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                const double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
                sum += l;
                sq += l * l;
                ++n;
            }
        if (n == 0) return 0;
        const double mean = sum / n;
        return std::sqrt(std::max(0.0, sq / n - mean * mean));
    }
};

TEST_F(WindowTitlesTest, EachWindowShowsItsTitleAndACloseMark) {
    signIn();
    for (const Titled& t : kWindows) {
        SCOPED_TRACE(t.name);
        t.open(*game);
        awaitDocument(t.document);
        if (t.then) {
            t.then(*game);
            settle(10);
        }
        Rml::ElementDocument* doc = shown(t.document);
        ASSERT_NE(doc, nullptr) << t.document << " is not shown";

        if (*t.title) {
            const std::vector<ReadText> texts = readableTexts(doc);
            const ReadText* title = nullptr;
            for (const ReadText& r : texts)
                if (r.text == t.title) title = &r;
            ASSERT_NE(title, nullptr) << "no text \"" << t.title << "\" is drawn";
            EXPECT_GE(title->px + 0.05f, size().floorPx) << "the title reads at " << title->px << " px";
            for (const ReadText& r : texts) {
                if (&r == title) continue;
                EXPECT_GT(r.box.bottom, title->box.top + 0.5f) << "\"" << r.text << "\" stands above the title";
                const bool apart = r.box.right <= title->box.left || r.box.left >= title->box.right ||
                                   r.box.bottom <= title->box.top || r.box.top >= title->box.bottom;
                EXPECT_TRUE(apart) << "\"" << r.text << "\" runs into the title";
            }
        }

        // The close control: shown, within the screen, taking the click at
        // its middle, with a mark drawn on it.
        std::vector<Rml::Element*> closers;
        doc->QuerySelectorAll(closers, "[data-act=close]");
        Rml::Element* close = nullptr;
        for (Rml::Element* e : closers)
            if (e->IsVisible(true)) close = e;
        ASSERT_NE(close, nullptr) << "no close control is shown";
        const ScreenBox box = screenBox(close);
        EXPECT_GE(box.left, 0.0f);
        EXPECT_GE(box.top, 0.0f);
        EXPECT_LE(box.right, 1280.0f);
        EXPECT_LE(box.bottom, 720.0f);
        Rml::Element* hit = ui.context()->GetElementAtPoint({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
        bool reaches = false;
        for (Rml::Element* e = hit; e && !reaches; e = e->GetParentNode()) reaches = e == close;
        EXPECT_TRUE(reaches) << "a click at the close control's middle reaches another element";
        frame();
        awaitDownloads();
        frame();
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        // Its middle half, clear of the frame's border a corner control lies on.
        const ScreenBox middle{box.left + box.width() / 4, box.top + box.height() / 4, box.right - box.width() / 4,
                               box.bottom - box.height() / 4};
        EXPECT_GT(spread(px, w, h, middle), 20.0) << "nothing is drawn on the close control";
        closeWindows();
    }
}

}  // namespace
}  // namespace qz::test::titles
