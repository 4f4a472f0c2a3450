#pragma once
// A game against the fake service with one system panel under test, fed the
// way the service feeds it (pushes and call results through handleEvent) and
// drawn by the framework's per-frame view after every step.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "panels/SysPanel.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/MapPanelsFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

template <class Panel>
class PanelFixture : public InMapTest {
protected:
    explicit PanelFixture(std::string key) : key_(std::move(key)) {}

    // The panel under test; panel(key) reaches any other.
    using InMapTest::panel;
    Panel* panel() { return panelAs<Panel>(key_); }
    // An action as the framework hands a click on data-act / data-id.
    void act(const std::string& a, const std::string& id = "") {
        panel()->action(a, id);
        view();
    }

private:
    std::string key_;
};

}  // namespace qz::test
