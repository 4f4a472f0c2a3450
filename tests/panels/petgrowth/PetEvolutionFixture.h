#pragma once
// A game in map 1001 of the fake service with the pet evolution window, fed
// the way the service feeds it (pushes and call results through
// handleEvent), drawn by the framework's per-frame view and clicked through
// its document and the shared dialog. No frame runs between a call and a
// made-up result, so the service's own answers never cross the test's.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/petgrowth/PetEvolution.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {

class PetEvolutionTest : public PanelFixture<PetEvolution> {
protected:
    PetEvolutionTest() : PanelFixture("pet-evolution") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 130);
    }

    PetEvolution& open() {
        EXPECT_TRUE(game->openSysPanel("pet-evolution"));
        PetEvolution* p = panel();
        if (!p) throw std::runtime_error("no pet evolution panel");
        view();
        return *p;
    }
    // Opened, then given the two documents as the service pushes them.
    PetEvolution& openWith(const json& evo, const json& book = json::object()) {
        PetEvolution& p = open();
        push("onGetPetEvolutionData", json::array({evo}));
        push("onGetPetHandbookData", json::array({book}));
        return p;
    }
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    Rml::Element* find(const std::string& selector) { return panel()->document->QuerySelector(selector); }
    void click(const std::string& selector) {
        Rml::Element* e = find(selector);
        ASSERT_NE(e, nullptr) << selector << "\n" << dyn();
        e->DispatchEvent("click", {});
        view();
    }

};

// A pet of the evolution document.
inline nlohmann::json evoPet(long long id, double tid, const nlohmann::json& growRate, const char* kind) {
    nlohmann::json pet = {{"id", id}, {"tid", tid}, {"growRate", growRate}, {"resCode", "pet-" + std::to_string(id)}};
    if (kind) pet[kind] = nlohmann::json::object();
    return pet;
}

}  // namespace qz::test
