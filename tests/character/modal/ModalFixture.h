#pragma once
// A game on the real interface documents with the shared dialog window: what
// the window shows, read back from its document, and clicks on it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "character/CharacterState.h"
#include "game/Game.h"
#include "game/StartState.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/game/GameFixture.h"

namespace qz::test {

class ModalTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }
    // Into the map the way the service's entry event brings the game there,
    // so that keys take the map's path.
    void enterMap() {
        game->handleEvent({"qz:entered", nlohmann::json{{"characterId", 101}, {"state", {{"posX", 500}, {"posY", 400}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
    }
    Rml::Element* element(const std::string& id) {
        Rml::ElementDocument* doc = game->characterState->modalDoc;
        return doc ? doc->GetElementById(id) : nullptr;
    }
    std::string inner(const std::string& id) {
        Rml::Element* e = element(id);
        return e ? e->GetInnerRML() : std::string("<missing>");
    }
    // An inline style value as the document keeps it ("300.0dp" reads back as "300dp").
    std::string inlineStyle(const std::string& id, const std::string& name) {
        Rml::Element* e = element(id);
        return e ? e->GetLocalProperty(name) : std::string("<missing>");
    }
    bool boxHas(const std::string& cls) {
        Rml::Element* box = element("box");
        return box && box->IsClassSet(cls);
    }
    // The footer's buttons as "act=label".
    std::vector<std::string> buttons() {
        std::vector<std::string> out;
        Rml::Element* foot = element("foot");
        if (!foot) return out;
        std::vector<Rml::Element*> list;
        foot->GetElementsByTagName(list, "button");
        for (Rml::Element* b : list) out.push_back(b->GetAttribute("data-act", std::string()) + "=" + b->GetInnerRML());
        return out;
    }
    std::string closeAction() {
        Rml::Element* x = element("sysx");
        return x ? x->GetAttribute("data-act", std::string()) : std::string("<missing>");
    }
    // A recorder callback and what it received, as "act|id".
    ModalAction recorder() {
        return [this](const std::string& act, const std::string& id) { got.push_back(act + "|" + id); };
    }
    std::vector<std::string> got;
};

}  // namespace qz::test
