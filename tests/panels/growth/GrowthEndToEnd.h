#pragma once
// What the end-to-end runs of the growth and wardrobe windows share: the
// calls the fake service recorded, how much of the window's middle changed
// between two screenshots, the window sizes every run is made at, and the
// kept screenshots for a look (QZ_KEEP_SHOTS names a folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {

class GrowthEndToEndTest : public EndToEndTest<::testing::TestWithParam<const char*>> {
protected:
    // Every call of that method the service received, as recorded (method, args and extras).
    nlohmann::json calls(const std::string& method) {
        const nlohmann::json log = nlohmann::json::parse(service.control(R"({"op": "growth-log"})"), nullptr, false);
        nlohmann::json out = nlohmann::json::array();
        if (log.is_object() && log["calls"].is_array())
            for (const nlohmann::json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c);
        return out;
    }
    // Only the argument arrays of those calls.
    nlohmann::json callsOf(const std::string& method) {
        nlohmann::json out = nlohmann::json::array();
        for (const nlohmann::json& c : calls(method)) out.push_back(c["args"]);
        return out;
    }
    std::string windowArg() const { return std::string("QZ_WINDOW=") + GetParam(); }
    void keepShots(const std::string& prefix, std::initializer_list<int> steps) const {
        keepShotsOf(prefix + "-" + GetParam(), steps);
    }
    // Nothing the run logged says an exception was swallowed or a document failed to load.
    void expectCleanLog() {
        const std::string text = log();
        EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
        EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    }
};

// How many pixels of the window's middle third differ between two pictures.
inline long changedInPanel(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after, int w,
                           int h) {
    long changed = 0;
    for (int y = h / 2 - h / 6; y < h / 2 + h / 6; ++y)
        for (int x = w / 2 - w / 6; x < w / 2 + w / 6; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            int d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(int(before[i + k]) - int(after[i + k]));
            if (d > 40) ++changed;
        }
    return changed;
}

inline std::string windowTestName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), 'x', '_');
    return "w" + name;
}

}  // namespace qz::test

// The two window sizes every growth run is made at.
#define QZ_GROWTH_WINDOWS(Suite)                                                                          \
    INSTANTIATE_TEST_SUITE_P(Windows, Suite, ::testing::Values("800x600", "1920x1080"), \
                             ::qz::test::windowTestName)
