/*
 * Loads a reference image as RGBA, compares it byte by byte with a frame held in memory and
 * returns a gtest assertion result, so the caller decides whether a mismatch ends the test. The
 * order is load, size check, pixel count, verdict, and each stage can return early. The
 * environment chooses between failing and rewriting, and also where rejected frames go.
 */
#pragma once
// Compares a rendered frame with a reference PNG under tests/ui/ref/. A
// mismatch writes the frame to the build directory; QZ_REBASELINE=1 writes
// missing or changed references instead of failing.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/SourceDir.h"

namespace qz::uitest {

// A variable that is set but empty counts as unset and gives the fallback. The result is a copy,
// so later changes to the environment don't affect it.
inline std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// Pixels differing by more than `channelTolerance` in any channel are
// counted; at most `maxBadPixels` of them are accepted (antialiased edges).
inline ::testing::AssertionResult matchesReference(const std::string& name, const std::vector<std::uint8_t>& rgba,
                                                   int width, int height, int channelTolerance = 6,
                                                   int maxBadPixels = 12) {
    const std::string source = qz::test::sourceDir();
    const std::string refPath = source + "/tests/ui/ref/" + name + ".png";
    const bool rebaseline = envOr("QZ_REBASELINE", "") == "1";
    // Runs only where a failure message calls it, so a passing comparison leaves no file behind.
    // It returns the path for that message.
    auto writeActual = [&]() {
        std::string dir = envOr("QZ_BUILD_DIR", std::filesystem::temp_directory_path().string()) + "/test-output/ui";
        std::filesystem::create_directories(dir);
        std::string path = dir + "/" + name + ".actual.png";
        stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
        return path;
    };
    int rw = 0, rh = 0, rc = 0;
    // The last argument forces four channels whatever the PNG stores, which lets the loop below
    // step by 4 through both buffers. The file's own channel count lands in rc and isn't needed.
    stbi_uc* ref = stbi_load(refPath.c_str(), &rw, &rh, &rc, 4);
    if (!ref) {
        if (rebaseline) {
            stbi_write_png(refPath.c_str(), width, height, 4, rgba.data(), width * 4);
            return ::testing::AssertionSuccess() << "reference written";
        }
        return ::testing::AssertionFailure() << "no reference " << refPath << "; frame written to " << writeActual();
    }
    // Copied into a vector so the stb buffer can be freed at once, ahead of the several returns
    // below.
    std::vector<std::uint8_t> expected(ref, ref + static_cast<std::size_t>(rw) * rh * 4);
    stbi_image_free(ref);
    // Must come before the loop, which takes its bounds from the reference and uses the same
    // indices in rgba.
    if (rw != width || rh != height)
        return ::testing::AssertionFailure() << "size " << width << "x" << height << " vs reference " << rw << "x" << rh;
    int bad = 0, worst = 0;
    for (std::size_t i = 0; i < expected.size(); i += 4) {
        int d = 0;
        // A pixel is judged by its worst channel, not by a sum. With the default tolerance of 6,
        // 200 against 206 passes and 200 against 207 counts as one bad pixel, however many of its
        // channels differ.
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(expected[i + c]) - int(rgba[i + c])));
        worst = std::max(worst, d);
        if (d > channelTolerance) ++bad;
    }
    // Tested before the rebaseline branch, so a reference that still matches within the limits
    // isn't rewritten.
    if (bad <= maxBadPixels) return ::testing::AssertionSuccess();
    if (rebaseline) {
        stbi_write_png(refPath.c_str(), width, height, 4, rgba.data(), width * 4);
        return ::testing::AssertionSuccess() << "reference rewritten";
    }
    return ::testing::AssertionFailure() << name << ": " << bad << " pixels differ (worst " << worst
                                         << "); frame written to " << writeActual();
}

} // namespace qz::uitest
