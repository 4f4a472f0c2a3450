#pragma once
// A game in map 1001 of the fake service with the training room window, fed
// the way the service feeds it (call results and pushes through
// handleEvent), drawn by the framework's per-frame view and answered through
// the shared dialog. The service's own answers to the window's calls are
// drained before each made-up result, so the two never cross.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/growth/TrainingRoom.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {

class TrainingRoomTest : public PanelFixture<Hmtxls> {
protected:
    TrainingRoomTest() : PanelFixture("training-formation") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enter(101, 85);
    }

    // The character `cid` of that level enters the map, as the service's entry reply does.
    void enter(long long cid, int level) { enterMap(cid, "Heroi", level); }

    Hmtxls& open() {
        game->openSysPanel("training-formation");
        Hmtxls* p = panel();
        if (!p) throw std::runtime_error("no training room panel");
        view();
        return *p;
    }
    // Opened, then given the document as the result of its load.
    Hmtxls& openWith(const json& doc) {
        Hmtxls& p = open();
        result("getHMTXLSData", true, doc);
        return p;
    }
    Rml::Element* find(const std::string& selector) {
        return panel()->document ? panel()->document->QuerySelector(selector) : nullptr;
    }
    // A click on the element as the player makes it, through the document.
    void click(const std::string& selector) {
        Rml::Element* e = find(selector);
        ASSERT_NE(e, nullptr) << selector << "\n" << dyn() << "\n" << inner("log");
        e->DispatchEvent("click", {});
        view();
    }
    // Answers the shared dialog with its first ("go") or second button.
    void answer(bool yes) {
        ASSERT_TRUE(clickModal(*game, yes ? "go" : "cancel")) << "no dialog to answer";
        view();
    }
    std::string dialogText() { return modalMessage(*game); }
    std::string inner(const char* id) {
        Rml::Element* e = panel()->document ? panel()->document->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::string dyn() { return inner("dyn"); }

};

// A training document with the given members laid over an empty room list.
inline nlohmann::json trainingDoc(nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json doc = {{"pubdata", {{"plistadv", nlohmann::json::object()}, {"plist", nlohmann::json::array()}}},
                          {"def", true},
                          {"now", 1000000}};
    for (auto it = extra.begin(); it != extra.end(); ++it) doc[it.key()] = it.value();
    return doc;
}

}  // namespace qz::test
