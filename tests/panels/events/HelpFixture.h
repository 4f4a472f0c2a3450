#pragma once
// A game in map 1001 of the fake service with a help panel opened under one
// of its keys, fed the way the service feeds it (call results, pushes and
// the help document through handleEvent), drawn by the framework's per-frame
// view and answered through the shared dialog.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "character/CharacterState.h"
#include "panels/events/Help.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {

class HelpFixture : public PanelFixture<Help> {
protected:
    explicit HelpFixture(std::string key = "activities") : PanelFixture(std::move(key)) {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 45);
    }

    Help& open(const std::string& key) {
        game->openSysPanel(key);
        Help* p = panelAs<Help>(key);
        if (!p) throw std::runtime_error("no help panel under " + key);
        shown_ = p;
        view();
        return *p;
    }
    Help& open() { return open("activities"); }
    void help(const json& doc) { push("qz:help", json{{"help", doc}}); }
    void state(const json& daily) { result("getDailyActivityState", true, daily); }
    std::string inner(const char* id) {
        // The markup of the panel opened last.
        Rml::Element* e = shown_ && shown_->document ? shown_->document->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::string dyn() { return inner("dyn"); }
    // A click on the panel's element of that action and id, as the player makes it.
    void click(const std::string& act, const std::string& id) {
        Rml::Element* e = shown_ && shown_->document
                              ? shown_->document->QuerySelector("[data-act=\"" + act + "\"][data-id=\"" + id + "\"]")
                              : nullptr;
        ASSERT_NE(e, nullptr) << act << " " << id;
        e->DispatchEvent("click", {});
        view();
    }
    std::string list() { return inner("inner"); }
    bool answer(bool yes) {
        const bool there = clickModal(*game, yes ? "go" : "cancel");
        view();
        return there;
    }
    std::string dialogTitle() {
        Rml::ElementDocument* doc = game->characterState->modalDoc;
        Rml::Element* head = doc ? doc->GetElementById("head") : nullptr;
        return head ? head->GetInnerRML() : std::string();
    }

private:
    Help* shown_ = nullptr;
};

// A daily state whose chests have these thresholds, states and no icons.
inline nlohmann::json dailyWith(double points, std::initializer_list<std::pair<double, const char*>> chests,
                                nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json d = {{"points", points}, {"milestones", nlohmann::json::array()}, {"tasks", nlohmann::json::array()}};
    int i = 0;
    for (const auto& [t, s] : chests) d["milestones"].push_back({{"index", i++}, {"threshold", t}, {"state", s}});
    for (auto it = extra.begin(); it != extra.end(); ++it) d[it.key()] = it.value();
    return d;
}

}  // namespace qz::test
