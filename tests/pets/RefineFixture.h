#pragma once
// A game in map 1001 of the fake service with the refine panel, fed the pet
// list and the bag the way the service sends them (through handleEvent),
// drawn by the framework's per-frame view, clicked through its actions and
// the shared dialog. The service is given the same pets and bag, so that
// its own answers to the panel's reloads agree with the test's.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/pets/PetsState.h"
#include "panels/pets/Refine.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {

// A pet as the service sends it.
inline nlohmann::json refinePet(long long id, double growRate, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json pet = {{"id", id},          {"petName", "Mascote" + std::to_string(id)},
                          {"level", 10},       {"growRate", growRate},
                          {"tid", 40},         {"classId", 40},
                          {"binded", 0}};
    for (auto it = extra.begin(); it != extra.end(); ++it) pet[it.key()] = it.value();
    return pet;
}

// A bag item: instance, template, kind, prop, stack, bag position.
inline nlohmann::json refineItem(long long instance, long long tid, int kind, int prop, int stack, int slot) {
    return {{"instanceId", instance}, {"templateId", tid},  {"itemType", kind},
            {"propType", prop},       {"stackNum", stack},  {"slotId", slot},
            {"name", "Item " + std::to_string(tid)}};
}

class RefineTest : public PanelFixture<Refine> {
protected:
    RefineTest() : PanelFixture("refine") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 60);
    }

    // The pets and the bag, on the service and in the game.
    void feed(const json& pets, const json& items) {
        service.control(json{{"op", "pets-set"}, {"pets", pets}}.dump());
        service.control(json{{"op", "bag-set"}, {"cid", 101}, {"inventory", {{"items", items}}}}.dump());
        game->handleEvent({"onInitViewPetMngP", json::array({{{"list", pets}}})});
        game->handleEvent({"qz:inventory", {{"inventory", {{"items", items}}}}});
        view();
    }

    Refine& open() {
        EXPECT_TRUE(game->openSysPanel("refine"));
        Refine* p = panel();
        if (!p) throw std::runtime_error("no refine panel");
        view();
        return *p;
    }
    Refine& openWith(const json& pets, const json& items) {
        Refine& p = open();
        feed(pets, items);
        return p;
    }
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::string intro() {
        Rml::Element* e = panel()->document->GetElementById("intro");
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    // A click on an element of the panel's document, through its listener.
    void click(const std::string& selector) {
        Rml::Element* e = panel()->document->QuerySelector(selector);
        ASSERT_NE(e, nullptr) << selector << "\n" << dyn();
        e->DispatchEvent("click", {});
        view();
    }
    void clickAct(const std::string& a, const std::string& id) {
        click("[data-act=\"" + a + "\"][data-id=\"" + id + "\"]");
    }
    bool answer(const std::string& button) {
        const bool ok = clickModal(*game, button);
        view();
        return ok;
    }
    // Frames of game time, so that the service's answers arrive too.
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            game->update(0.05);
            view();
        }
    }
};

}  // namespace qz::test
