// The window opened last stands over the windows already open, and the
// layers above every window (dialogs, toasts) stay above one opened after
// them: signed in against the fake service at 1280 x 720, two windows are
// opened one after the other through their real openers, and the frame is
// drawn through the real GL path. The one that must stand on top has its
// bare body (its frame's box, inside its rounded corners, less every element
// drawn on it) compared with the same window opened alone over the map: a
// body that the other window covers, or that lets it show through, differs
// there.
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

struct Window {
    const char* document;
    std::function<void(Game&)> open;
    const char* frameSelector;  // the element whose box is the window's body
    // Shown in the frame it is opened in, without asking the service.
    bool immediate = false;
    // How far inside the frame's box its bare body starts, past the border
    // and the rounded corners.
    float insetDp = 16.0f;
    // What it shows inside its frame is the same in every frame: all of it
    // counts as its body, which matters where the body's own colour is close
    // to the window's below.
    bool contentIsBody = false;
};

const Window kBag{"bag.rml", [](Game& g) { g.openBag(); }, "#win"};
const Window kCharacter{"character.rml", [](Game& g) { g.openCharacter(); }, "#vq > div[style*=vframe-char]"};
const Window kMarket{"market.rml", [](Game& g) { g.openMarket(); }, "#win"};
const Window kSkills{"skills.rml", [](Game& g) { g.openSkills(); }, "#sk"};
const Window kQuests{"quests.rml", [](Game& g) { g.openSysPanel("quests"); }, "#win"};
const Window kSystems{"systems.rml", [](Game& g) { g.openSystems(); }, "#win"};
const Window kDialog{"modal.rml",
                     [](Game& g) { g.confirmModal("", "Deseja mesmo sair do jogo agora?", "SIM", "NÃO", {}, ""); },
                     "#box", true, 10.0f};
const Window kToast{"toast.rml", [](Game& g) { g.showToast("Item guardado na bolsa."); }, "#toast", true, 10.0f,
                    true};

struct Overlap {
    const char* name;
    Window first, second;  // opened in this order
    bool firstStaysOver = false;  // a layer above every window, opened first
    // Run after both are open: opens again a window that is already open.
    std::function<void(Game&)> then = nullptr;
};

const Overlap kOverlaps[] = {
    {"character over bag", kBag, kCharacter},
    {"bag over character", kCharacter, kBag},
    {"skills over market", kMarket, kSkills},
    {"market over skills", kSkills, kMarket},
    {"quests over bag", kBag, kQuests},
    {"bag over quests", kQuests, kBag},
    {"systems over character", kCharacter, kSystems},
    // Opened again while open, a window keeps its place.
    {"character over bag opened again", kBag, kCharacter, false, [](Game& g) { g.openBag(); }},
    {"dialog over bag", kBag, kDialog},
    {"dialog over character opened after it", kDialog, kCharacter, true},
    // Last: the toast stays a while after the windows close.
    {"toast over character", kCharacter, kToast},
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

    static bool inside(const Rml::Element* e, const Rml::Element* frameElement) {
        for (Rml::Element* p = e->GetParentNode(); p; p = p->GetParentNode())
            if (p == frameElement) return true;
        return false;
    }

    // The screen pixels of the upper window's bare body: inside its frame,
    // away from the frame's border and rounded corners, and outside every
    // other visible element of its document that is not one of the frame's
    // ancestors nor a layer as large as the frame (nor, for a window whose
    // content counts as body, inside the frame). Empty when the frame is not
    // shown.
    std::vector<SDL_Point> bareBody(Rml::ElementDocument* doc, const Window& window) {
        Rml::Element* frameElement = doc->QuerySelector(window.frameSelector);
        if (!frameElement || !frameElement->IsVisible(true)) return {};
        const ScreenBox body = screenBox(frameElement);
        const float inset = window.insetDp * std::max(ui.dpRatio(), 0.5f);
        std::vector<Rml::Element*> ancestors;
        for (Rml::Element* e = frameElement; e; e = e->GetParentNode()) ancestors.push_back(e);
        std::vector<Rml::Element*> all;
        doc->QuerySelectorAll(all, "*");
        std::vector<ScreenBox> covered;
        for (Rml::Element* e : all) {
            if (std::find(ancestors.begin(), ancestors.end(), e) != ancestors.end() || !e->IsVisible(true)) continue;
            if (window.contentIsBody && inside(e, frameElement)) continue;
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

    void open(const Window& window) {
        window.open(*game);
        if (window.immediate) settle(4);
        else awaitDocument(window.document);
    }

    std::vector<std::uint8_t> drawn(int& w, int& h) {
        settle(4);
        return renderer.readPixels(w, h);
    }

    void checkPairs(std::size_t from, std::size_t to);
};

// The pairs from `from` up to `to`, one after the other in one game.
void WindowOverWindowTest::checkPairs(std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
        const Overlap& o = kOverlaps[k];
        SCOPED_TRACE(o.name);
        const Window& upper = o.firstStaysOver ? o.first : o.second;
        const Window& lower = o.firstStaysOver ? o.second : o.first;
        open(o.first);
        open(o.second);
        if (o.then) {
            o.then(*game);
            settle(4);
        }
        ASSERT_NE(shownDocument(o.first.document), nullptr) << "opening the second window closed the first one";
        Rml::ElementDocument* upperDoc = shownDocument(upper.document);
        ASSERT_NE(upperDoc, nullptr);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> over = drawn(w, h);
        keepShot(std::string(o.name) + " stacked");
        const std::vector<SDL_Point> body = bareBody(upperDoc, upper);
        ASSERT_GT(body.size(), 2000u) << "too little of the upper window's body is bare to compare";

        closeWindows();
        ASSERT_EQ(shownDocument(lower.document), nullptr);
        open(upper);
        int aw = 0, ah = 0;
        const std::vector<std::uint8_t> alone = drawn(aw, ah);
        keepShot(std::string(o.name) + " alone");
        ASSERT_EQ(aw, w);
        ASSERT_EQ(ah, h);
        ASSERT_EQ(bareBody(shownDocument(upper.document), upper).size(), body.size())
            << "the upper window's layout moved between the two frames";

        // A body painted in a translucent colour lets that much of what is
        // under it through; one painted opaque or by images, nothing.
        const int alpha = shownDocument(upper.document)->QuerySelector(upper.frameSelector)->computed().backgroundColor.alpha;
        const int letThrough = alpha > 0 ? 255 - alpha : 0;
        int differing = 0, worst = 0;
        SDL_Point first{-1, -1};
        for (const SDL_Point& p : body) {
            if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) continue;
            const std::size_t i =
                (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(p.x)) * 4;
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(over[i + c]) - int(alone[i + c])));
            if (d > letThrough) {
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

// Two halves, each a game and a process of its own (all the pairs in one
// took half a minute on two cores).
constexpr std::size_t kHalf = std::size(kOverlaps) / 2 + 1;

class WindowOverWindowMoreTest : public WindowOverWindowTest {};

TEST_F(WindowOverWindowTest, LaterWindowBodyHidesTheWindowBelow) {
    signIn();
    checkPairs(0, kHalf);
}

TEST_F(WindowOverWindowMoreTest, LaterWindowBodyHidesTheWindowBelow) {
    signIn();
    checkPairs(kHalf, std::size(kOverlaps));
}

}  // namespace
}  // namespace qz::test::legibility
