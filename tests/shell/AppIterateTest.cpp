// The frame callback on an application state without a window: the frame
// thread never walks the heap, however long the loop runs; the free memory
// goes back on a thread of its own.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/shell/AppCallbacks.h"
#include "app/shell/AppState.h"
#include "util/HeapTrim.h"

namespace {

TEST(AppIterate, TheFrameThreadNeverWalksTheHeap) {
    qz::AppState app;
    const std::uint64_t walksBefore = qz::heapWalksOnThisThread();
    // Past two of the looks at the free memory a second that the loop
    // once made itself.
    const Uint64 until = SDL_GetTicks64() + 2500;
    int frames = 0;
    while (SDL_GetTicks64() < until) {
        ASSERT_EQ(SDL_AppIterate(&app), qz::AppResult::Continue);
        ++frames;
        SDL_Delay(10);
    }
    EXPECT_GT(frames, 0);
    EXPECT_EQ(qz::heapWalksOnThisThread(), walksBefore) << "the frame waited for a walk of the heap";
}

}  // namespace
