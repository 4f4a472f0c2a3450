// A window opened over another hides it: signed in against the fake service
// at 1280 x 720, the lower window is opened, then the upper one, and the
// frame is drawn through the real GL path. The upper window's bare body (its
// frame's box, inside its rounded corners, less every element drawn on it)
// must show the same pixels as when the upper window is opened alone over
// the map: a body that lets the window below show through differs there.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/Game.h"
#include "looks/ReadingFixture.h"
#include "support/ScreenText.h"

namespace qz::test::legibility {
namespace {

struct Overlap {
    const char* name;
    const char* lowerDocument;
    std::function<void(Game&)> openLower;
    const char* upperDocument;
    std::function<void(Game&)> openUpper;
    const char* frameSelector;  // the upper window's frame: the element whose box is its body
};

const Overlap kOverlaps[] = {
    {"character over bag", "bag.rml", [](Game& g) { g.openBag(); }, "character.rml",
     [](Game& g) { g.openCharacter(); }, "#vq > div[style*=vframe-char]"},
    {"skills over market", "market.rml", [](Game& g) { g.openMarket(); }, "skills.rml",
     [](Game& g) { g.openSkills(); }, "#sk"},
    {"quests over bag", "bag.rml", [](Game& g) { g.openBag(); }, "quests.rml",
     [](Game& g) { g.openSysPanel("quests"); }, "#win"},
};

class WindowOverWindowTest : public ReadingTest {
protected:
    Size size() const override { return {1280, 720, 11.0f}; }

    Rml::ElementDocument* shownDocument(const std::string& name) {
        Rml::Context* context = ui.context();
        for (int i = 0; i < context->GetNumDocuments(); ++i)
            if (Rml::ElementDocument* doc = context->GetDocument(i);
                doc && ui.isDocumentVisible(doc) && documentName(doc) == name)
                return doc;
        return nullptr;
    }

    // The screen pixels of the upper window's bare body: inside its frame,
    // away from the frame's border and rounded corners, and outside every
    // other visible element of its document that is not one of the frame's
    // ancestors nor a layer as large as the frame. Empty when the frame is not
    // shown.
    std::vector<SDL_Point> bareBody(Rml::ElementDocument* doc, const char* selector) {
        Rml::Element* frameElement = doc->QuerySelector(selector);
        if (!frameElement || !frameElement->IsVisible(true)) return {};
        const ScreenBox body = screenBox(frameElement);
        const float inset = 16.0f * std::max(ui.dpRatio(), 0.5f);
        std::vector<Rml::Element*> ancestors;
        for (Rml::Element* e = frameElement; e; e = e->GetParentNode()) ancestors.push_back(e);
        std::vector<Rml::Element*> all;
        doc->QuerySelectorAll(all, "*");
        std::vector<ScreenBox> covered;
        for (Rml::Element* e : all) {
            if (std::find(ancestors.begin(), ancestors.end(), e) != ancestors.end() || !e->IsVisible(true)) continue;
            const ScreenBox b = screenBox(e);
            // A layer over the whole frame holds what is drawn, and draws nothing itself.
            const bool layer = b.left <= body.left + inset && b.top <= body.top + inset &&
                               b.right >= body.right - inset && b.bottom >= body.bottom - inset;
            if (!layer && b.width() > 0.5f && b.height() > 0.5f) covered.push_back(b);
        }
        std::vector<SDL_Point> points;
        for (int y = static_cast<int>(std::ceil(body.top + inset)); y < static_cast<int>(body.bottom - inset); ++y)
            for (int x = static_cast<int>(std::ceil(body.left + inset)); x < static_cast<int>(body.right - inset);
                 ++x) {
                const float px = static_cast<float>(x), py = static_cast<float>(y);
                bool free = true;
                for (const ScreenBox& b : covered)
                    if (px >= b.left - 1 && px < b.right + 1 && py >= b.top - 1 && py < b.bottom + 1) {
                        free = false;
                        break;
                    }
                if (free) points.push_back({x, y});
            }
        return points;
    }

    std::vector<std::uint8_t> drawn(int& w, int& h) {
        settle(4);
        return renderer.readPixels(w, h);
    }
};

TEST_F(WindowOverWindowTest, UpperWindowBodyHidesTheWindowBelow) {
    signIn();
    for (const Overlap& o : kOverlaps) {
        SCOPED_TRACE(o.name);
        o.openLower(*game);
        awaitDocument(o.lowerDocument);
        o.openUpper(*game);
        awaitDocument(o.upperDocument);
        ASSERT_NE(shownDocument(o.lowerDocument), nullptr) << "opening the upper window closed the lower one";
        Rml::ElementDocument* upper = shownDocument(o.upperDocument);
        ASSERT_NE(upper, nullptr);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> over = drawn(w, h);
        keepShot(std::string(o.name) + " stacked");
        const std::vector<SDL_Point> body = bareBody(upper, o.frameSelector);
        ASSERT_GT(body.size(), 2000u) << "too little of the upper window's body is bare to compare";

        closeWindows();
        o.openUpper(*game);
        awaitDocument(o.upperDocument);
        ASSERT_EQ(shownDocument(o.lowerDocument), nullptr);
        int aw = 0, ah = 0;
        const std::vector<std::uint8_t> alone = drawn(aw, ah);
        keepShot(std::string(o.name) + " alone");
        ASSERT_EQ(aw, w);
        ASSERT_EQ(ah, h);
        ASSERT_EQ(bareBody(shownDocument(o.upperDocument), o.frameSelector).size(), body.size())
            << "the upper window's layout moved between the two frames";

        int differing = 0, worst = 0;
        SDL_Point first{-1, -1};
        for (const SDL_Point& p : body) {
            if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) continue;
            const std::size_t i =
                (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(p.x)) * 4;
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(over[i + c]) - int(alone[i + c])));
            if (d > 0) {
                if (differing++ == 0) first = p;
                worst = std::max(worst, d);
            }
        }
        EXPECT_EQ(differing, 0) << "the lower window shows through " << differing << " of " << body.size()
                                << " body pixels (first at " << first.x << "," << first.y << ", up to " << worst
                                << " levels)";
        closeWindows();
    }
}

}  // namespace
}  // namespace qz::test::legibility
