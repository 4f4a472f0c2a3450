#pragma once
// What the enhancement panels' end-to-end runs share: the calls the fake
// service recorded for one method, a colour count over a screenshot, and a
// copy of the run's shots for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {

class EnhanceEndToEndTest : public EndToEndTest<::testing::TestWithParam<const char*>> {
protected:
    // The argument arrays of every recorded call of `method`, oldest first.
    nlohmann::json callsOf(const std::string& method) {
        using nlohmann::json;
        const json log = json::parse(service.control(R"({"op": "enhance-log"})"), nullptr, false);
        json out = json::array();
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"])
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }

    // With QZ_KEEP_SHOTS set, the run's shots are copied to
    // $QZ_KEEP_SHOTS/<folder>/<window size>.
    void keepShots(const char* folder) {
        const char* keep = std::getenv("QZ_KEEP_SHOTS");
        if (!keep) return;
        std::error_code ec;
        const std::filesystem::path to = std::filesystem::path(keep) / folder / GetParam();
        std::filesystem::create_directories(to, ec);
        std::filesystem::copy(cache / "shots", to,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              ec);
    }
};

// Pixels within 12 of a colour in every channel.
inline long pixelsOf(const std::vector<unsigned char>& p, int w, int h, int r, int g, int b) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < static_cast<std::size_t>(w) * h * 4; i += 4)
        if (std::abs(int(p[i]) - r) < 12 && std::abs(int(p[i + 1]) - g) < 12 && std::abs(int(p[i + 2]) - b) < 12) ++n;
    return n;
}

}  // namespace qz::test
