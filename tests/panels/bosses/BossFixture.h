#pragma once
// A game in map 1001 of the fake service with the boss panels, fed the way
// the service feeds them (call results and pushes through handleEvent),
// drawn by the framework's per-frame view and clicked through their
// documents. No frame runs between a call and a made-up result, so the
// service's own answers never cross the test's.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/MapPanelsFixture.h"

namespace qz::test {

class BossTest : public MapPanelsTest {
protected:
    void SetUp() override {
        MapPanelsTest::SetUp();
        if (HasFatalFailure()) return;
        enter(0);  // level 0: the first filter row keeps every boss
    }

    // The character enters the map at the level (the player's level the
    // filters and labels read).
    void enter(int level) { enterMap(101, "Ana", level); }

    bool has(const std::string& text) { return dyn().find(text) != std::string::npos; }
    int count(const std::string& selector) {
        std::vector<Rml::Element*> found;
        doc()->QuerySelectorAll(found, selector);
        return static_cast<int>(found.size());
    }
    std::string attr(const std::string& selector, const std::string& name) {
        Rml::Element* e = find(selector);
        return e ? e->GetAttribute(name, std::string()) : std::string("<sem elemento>");
    }
};

}  // namespace qz::test
