#pragma once
// A game in map 1001 of the fake service with the fairy list panel, fed the
// way the service feeds it (pushes and call results through handleEvent)
// and drawn by the framework's per-frame view.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/fairies/ElfPanel.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {

class ElfPanelTest : public PanelFixture<ElfPanel> {
protected:
    ElfPanelTest() : PanelFixture("elfo") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 130);
        // A second of the clock past entering; the checks read state and
        // markup, so these frames are not drawn.
        for (int i = 0; i < 4; ++i) stepUndrawn(0.25);
    }

    ElfPanel& open() {
        EXPECT_TRUE(game->openSysPanel("elfo"));
        ElfPanel* p = panel();
        if (!p) throw std::runtime_error("no fairy list panel");
        view();
        return *p;
    }
    ElfPanel& openWith(const json& list, long long activeId = 0) {
        ElfPanel& p = open();
        result("initCharFairy", true, json{{"list", list}, {"activeId", activeId}});
        return p;
    }
    Rml::Element* find(const std::string& selector) { return panel()->document->QuerySelector(selector); }
    std::string inner(const char* id) {
        Rml::Element* e = panel()->document->GetElementById(id);
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }

};

inline nlohmann::json fairy(long long id, double tid, double quality, const char* name, int state = 0, int bound = 0) {
    return {{"id", id}, {"tid", tid}, {"quality", quality}, {"name", name}, {"state", state}, {"binded", bound},
            {"exp", 100}};
}

}  // namespace qz::test
