#pragma once
// What the end-to-end runs of one feature panel share: the bot signs in,
// the step script opens the panel by its key (or a HUD button) and drives it
// once the map is loaded, the screenshots before each step are compared with
// the bare map, and the fake service's record of the panel's calls is read.
//
//   class ForgeEndToEndTest : public PanelEndToEndTest<::testing::TestWithParam<Row>> {};
//   TEST_P(ForgeEndToEndTest, ...) {
//       ASSERT_TRUE(startPanel("800x600", "key:g,pact:forge:close,nada")) << client.error();
//       EXPECT_TRUE(panelShownInShot(1));
//       EXPECT_EQ(rpcCount("getForgeData"), 1);
//       EXPECT_TRUE(waitForLog("OPEN key:g"));
//   }
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"
#include "support/PixelChange.h"

namespace qz::test {

// How many pixels of the window's middle third changed from the bare map:
// a panel opened over the map changes most of them, a closed one hardly any.
// `shift` moves the third by that many pixels across, with a panel moved off
// the HUD's side column.
inline long pixelsChangedInMiddle(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after, int w,
                           int h, int shift = 0) {
    return pixelsChangedIn(before, after, w, w / 2 - w / 6 + shift, h / 2 - h / 6, w / 2 + w / 6 + shift,
                           h / 2 + h / 6);
}

template <class Base = ::testing::Test>
class PanelEndToEndTest : public EndToEndTest<Base> {
protected:
    using json = nlohmann::json;

    // Starts the program with the lean settings (quality 1, so that the map
    // art keeps its colours and the screenshots compare; 20 frames a second)
    // in a window of `window` ("800x600"), with the step
    // script `steps` (QZ_OPEN_SEQ, one step every 2.5 s of game time once the
    // map is loaded), its screenshots and `extra` variables.
    // The NPCs of the map stand still (each shows one picture whatever its
    // idle frame): their idle cycle is no multiple of the step interval, so
    // an animated NPC would change the map between two shots by itself.
    bool startPanel(const std::string& window, const std::string& steps, std::vector<std::string> extra = {}) {
        for (const char* npc : {"2060090000001", "2060100000002", "2060090000094"})
            this->service.control(R"({"op": "npc-frames", "resCode": ")" + std::string(npc) + R"(", "still": true})");
        this->writeLeanSettings();
        extra.push_back("QZ_WINDOW=" + window);
        extra.push_back("QZ_OPEN_SEQ=" + steps);
        extra.push_back(this->shotsEnv());
        return this->start(extra);
    }

    // Waits (bounded) until the program's log holds `line`.
    bool waitForLog(const std::string& line, double seconds = 180) {
        return this->client.waitUntil([&] { return this->log().find(line) != std::string::npos; }, seconds);
    }

    // The screenshot before the first step: the bare map, which later shots
    // are compared with. False (with nothing read) when none came.
    bool readBareMap() { return this->shot(0, bare_, bareWidth_, bareHeight_); }
    int shotWidth() const { return bareWidth_; }
    int shotHeight() const { return bareHeight_; }

    // How many pixels of the middle of the screenshot before step `step`
    // changed from the bare map; -1 when that shot did not come or has
    // another size. The bare map is read first when it was not yet.
    long changedSinceBareMap(int step) {
        if (bare_.empty() && !readBareMap()) return -1;
        std::vector<unsigned char> pixels;
        int w = 0, h = 0;
        if (!this->shot(step, pixels, w, h) || w != bareWidth_ || h != bareHeight_) return -1;
        return pixelsChangedInMiddle(bare_, pixels, w, h);
    }
    // The middle third of the window, in pixels: the area changedSinceBareMap counts in.
    long panelArea() const { return static_cast<long>(bareWidth_ / 3) * (bareHeight_ / 3); }

    // The "calls" a route module of the fake service recorded, read with the
    // control command `op` ("marriage-log"); an empty list when unreadable.
    json serviceCalls(const std::string& op) {
        const json log = json::parse(this->service.control(R"({"op": ")" + op + R"("})"), nullptr, false);
        return log.is_object() && log["calls"].is_array() ? log["calls"] : json::array();
    }
    // The arguments of every recorded call of `method` in that record, in order.
    json callArgs(const std::string& op, const std::string& method) {
        json out = json::array();
        for (const json& c : serviceCalls(op))
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
    // The remote calls of `method` the service's game log holds (every
    // "/api/rpc" request of the run).
    std::vector<json> rpcCalls(const std::string& method) {
        std::vector<json> out;
        const json log = json::parse(this->service.control(R"({"op": "game-log"})"), nullptr, false);
        if (!log.is_object() || !log["log"].is_array()) return out;
        for (const json& e : log["log"])
            if (e.value("path", "") == "/api/rpc" && e["body"].is_object() && e["body"].value("method", "") == method)
                out.push_back(e["body"]);
        return out;
    }
    int rpcCount(const std::string& method) { return static_cast<int>(rpcCalls(method).size()); }

    // Copies the run's screenshots to $QZ_KEEP_SHOTS/<name> when that is set,
    // for a look at the panel; never part of a check.
    void keepShots(const std::string& name) const {
        const char* keep = std::getenv("QZ_KEEP_SHOTS");
        if (!keep || !*keep) return;
        std::error_code ec;
        const std::filesystem::path to = std::filesystem::path(keep) / name;
        std::filesystem::create_directories(to, ec);
        std::filesystem::copy(this->cache / "shots", to,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              ec);
    }

private:
    std::vector<unsigned char> bare_;
    int bareWidth_ = 0, bareHeight_ = 0;
};

}  // namespace qz::test
