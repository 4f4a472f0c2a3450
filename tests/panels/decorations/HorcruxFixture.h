#pragma once
// A game in map 1001 of the fake service with the decoration panel, fed the
// way the service feeds it (call results and pushes through handleEvent) and
// drawn by the framework's per-frame view. The service's own answers stay in
// the network queue, so only the made-up results reach the panel.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/decorations/Horcrux.h"
#include "rml/Rml.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {

class HorcruxTest : public PanelFixture<Horcrux> {
protected:
    HorcruxTest() : PanelFixture("horcrux") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 60);
    }

    Horcrux& open() {
        game->openSysPanel("horcrux");
        Horcrux* p = panel();
        if (!p) throw std::runtime_error("no decoration panel");
        view();
        return *p;
    }
    Horcrux& openWith(const json& data) {
        Horcrux& p = open();
        result("initDecoratePanel", true, data);
        return p;
    }
    // A click as the player makes it: on the element that carries the act
    // and id when the view shows one, else as the framework's scripted step
    // hands it (marked dirty, then the action), for acts of views that the
    // test does not draw.
    void act(const std::string& a, const std::string& id = "") {
        Rml::ElementDocument* doc = panel()->document;
        Rml::Element* e = doc ? doc->QuerySelector("[data-act=\"" + a + "\"][data-id=\"" + id + "\"]") : nullptr;
        if (e) {
            e->DispatchEvent("click", {});
        } else {
            panel()->dirty = true;
            panel()->action(a, id);
        }
        view();
    }
    std::string dyn() {
        Rml::Element* e = panel() && panel()->document ? panel()->document->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    bool shows(const std::string& text) { return dyn().find(text) != std::string::npos; }
    // The ids of the panel's decorations, in its order.
    std::vector<int> decoIds() {
        std::vector<int> out;
        for (const json& d : panel()->decorations) out.push_back(decoIdOf(d));
        return out;
    }
};

// A decoration record.
inline nlohmann::json deco(int id, int slot, bool owned = true, bool equipped = false) {
    return {{"id", id}, {"position", slot}, {"name", "Deco " + std::to_string(id)}, {"owned", owned},
            {"equipped", equipped}, {"showLvl", 1}};
}

// Panel data with the given decorations and members laid over it.
inline nlohmann::json panelData(nlohmann::json items, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json doc = nlohmann::json::object();
    doc["items"] = std::move(items);
    for (auto it = extra.begin(); it != extra.end(); ++it) doc[it.key()] = it.value();
    return doc;
}
// The same with the decorations listed in braces (always an array).
inline nlohmann::json panelData(std::initializer_list<nlohmann::json> items,
                                nlohmann::json extra = nlohmann::json::object()) {
    return panelData(nlohmann::json(std::vector<nlohmann::json>(items)), std::move(extra));
}

}  // namespace qz::test
