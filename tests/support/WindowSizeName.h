#pragma once
// The name a window-size parameter gives a test: "800x600".
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

namespace qz::test {

inline std::string windowSizeName(const ::testing::TestParamInfo<SDL_Point>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}

}  // namespace qz::test
