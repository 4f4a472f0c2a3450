#pragma once
// A game in map 1001 of the fake service with the wing workshop, fed the
// way the service feeds it (pushes and call results through handleEvent),
// drawn by the framework's per-frame view and clicked through its document.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/wings/WingFunc.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {

class WingFuncTest : public PanelFixture<WingFunc> {
protected:
    WingFuncTest() : PanelFixture("wing-func") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 130);
        // Past the first moments of the clock, where a click would still
        // count as following the (never made) last drag. The checks read
        // state and markup: the frames are not drawn.
        for (int i = 0; i < 4; ++i) stepUndrawn(0.25);
    }

    WingFunc& open() {
        EXPECT_TRUE(game->openSysPanel("wing-func"));
        WingFunc* p = panel();
        if (!p) throw std::runtime_error("no wing workshop");
        view();
        return *p;
    }
    WingFunc& openWith(const json& data) {
        WingFunc& p = open();
        push("updateNewWingPro", json::array({data}));
        return p;
    }
    // A double click on an item cell of the side view.
    void doubleClick(long long id) {
        act("bi", std::to_string(id));
        act("bi", std::to_string(id));
    }
    std::string inner(const char* id) {
        Rml::Element* e = panel()->document->GetElementById(id);
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::string dyn() { return inner("dyn"); }
    Rml::Element* find(const std::string& selector) { return panel()->document->QuerySelector(selector); }
    void click(const std::string& selector) {
        Rml::Element* e = find(selector);
        ASSERT_NE(e, nullptr) << selector << "\n" << dyn();
        e->DispatchEvent("click", {});
        view();
    }

};

// The workshop data of the tests: two wings, feathers and materials.
inline nlohmann::json wingData() {
    using json = nlohmann::json;
    return json{
        {"wings", json::array({
                      {{"id", 11}, {"itemId", 9001}, {"tid", 9001}, {"color", 3}, {"b", 1}, {"holeNum", 32}},
                      {{"id", 12}, {"itemId", 9002}, {"tid", 9002}, {"color", 1}, {"b", 0}},
                      {{"id", 0}, {"itemId", 9003}, {"tid", 9003}},  // no instance: never listed
                  })},
        {"featherBag", json::array({
                           {{"id", 21}, {"tid", 5101}, {"type", 1401}, {"color", 1}, {"num", 7}, {"next", 5102}, {"b", 0}},
                           {{"id", 22}, {"tid", 5201}, {"type", 1402}, {"color", 2}, {"num", 4}, {"next", 0}},
                           {{"id", 23}, {"tid", 5000}, {"type", 1400}, {"num", 1}},
                       })},
        {"matBag", json::array({
                       {{"id", 31}, {"tid", 3021}, {"num", 10}, {"b", 1}},
                       {{"id", 32}, {"tid", 2937}, {"num", 2}},
                       {{"id", 33}, {"tid", 3017}, {"num", 3}},
                   })},
        {"featherUpRate", {{"1", 80}, {"2", 60}}},
        {"featherUpAdd", 5},
        {"money", 100000},
        {"arr", json::array({"asa-a", "asa-b", "asa-c"})},
        {"curRescode", "asa-b"},
        {"canChangeView", true},
    };
}

}  // namespace qz::test
