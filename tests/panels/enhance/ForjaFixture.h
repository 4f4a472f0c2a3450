#pragma once
// A game in map 1001 of the fake service with the forging panels, fed the
// way the service feeds them (call results through handleEvent), drawn by
// the framework's per-frame view and clicked through their documents. No
// frame runs between a call and a made-up result, so the service's own
// answers never cross the test's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/MapPanelsFixture.h"

namespace qz::test {

class ForjaTest : public MapPanelsTest {
protected:
    void SetUp() override {
        MapPanelsTest::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 80);
    }

    std::string label(const std::string& selector) {
        Rml::Element* e = find(selector);
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
};

}  // namespace qz::test
