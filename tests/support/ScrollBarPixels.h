#pragma once
// The scroll thumb of a box that scrolls, as the renderer drew it: the gold
// thumb colour the interface's rails use, found in the rail's columns of the
// last drawn frame; and a wheel turn over a window point, as the
// interface receives it from the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "support/ScreenText.h"

namespace qz::test {

// The first and last window rows where the thumb is drawn inside the rail;
// {-1, -1} when none is.
inline std::pair<int, int> thumbRows(Renderer& renderer, const ScreenBox& rail) {
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
    int first = -1, last = -1;
    for (int y = std::max(0, static_cast<int>(rail.top)); y < std::min(h, static_cast<int>(rail.bottom)); ++y) {
        int gold = 0;
        for (int x = std::max(0, static_cast<int>(rail.left)); x < std::min(w, static_cast<int>(rail.right)); ++x) {
            const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            gold += p[0] > 170 && p[1] > 135 && p[1] < 200 && p[2] < 120;
        }
        if (gold >= 2) {
            if (first < 0) first = y;
            last = y;
        }
    }
    return {first, last};
}

// The mouse moved to the middle of the box, then the wheel turned `clicks`
// (negative: towards the end).
inline void wheelOver(Ui& ui, const ScreenBox& box, int clicks) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = static_cast<int>((box.left + box.right) / 2);
    move.motion.y = static_cast<int>((box.top + box.bottom) / 2);
    ui.processEvent(move);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = clicks;
    ui.processEvent(wheel);
}

// Every text run drawn inside `box` whose glyphs the box's edge cuts
// (drawn shorter than its font size), as "text top..bottom".
inline std::vector<std::string> cutLines(Rml::ElementDocument* doc, const ScreenBox& box) {
    std::vector<std::string> cut;
    for (const ReadText& t : readableTexts(doc)) {
        if (t.box.top < box.top - 0.5f || t.box.bottom > box.bottom + 0.5f || t.box.left < box.left - 0.5f ||
            t.box.right > box.right + 0.5f)
            continue;
        if (t.box.height() < t.px * 0.99f)
            cut.push_back(t.text + " " + std::to_string(t.box.top) + ".." + std::to_string(t.box.bottom));
    }
    return cut;
}


// Every text run of the document that its clipping boxes cut (partly shown).
inline std::vector<std::string> cutTexts(Rml::ElementDocument* doc) {
    std::vector<std::string> out;
    if (!doc || doc->forcedHidden()) return out;
    screen_text_detail::collectCut(doc, ScreenBox{-1e9f, -1e9f, 1e9f, 1e9f}, out, false);
    return out;
}

// The box's thumb drawn at the top of its rail and short of its bottom; a
// wheel turn over the box to its end, then `settle` (frames that draw it),
// leaves the thumb at the rail's bottom. Returns the thumb's rows at the end.
inline std::pair<int, int> expectThumbFollowsTheWheel(Renderer& renderer, Ui& ui, const ScreenBox& box,
                                                      const ScreenBox& rail, const std::function<void()>& settle) {
    const auto atTop = thumbRows(renderer, rail);
    EXPECT_GE(atTop.first, 0) << "no thumb drawn";
    EXPECT_LE(atTop.first, rail.top + 2);
    EXPECT_LT(atTop.second, rail.bottom - 10) << "the thumb fills the rail of a box that scrolls";
    wheelOver(ui, box, -30);
    settle();
    const auto atEnd = thumbRows(renderer, rail);
    EXPECT_GT(atEnd.first, atTop.first + 10) << "the thumb did not follow the scroll";
    EXPECT_GE(atEnd.second, rail.bottom - 3);
    return atEnd;
}

}  // namespace qz::test
