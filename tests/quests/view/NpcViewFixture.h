#pragma once
// A game in the map with the NPC dialog driven the way the service drives
// it: NPC infos pushed as "npcFuncInit", clicks sent to the dialog's acts,
// and the dialog's view run once per step; helpers read the built markup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quests/QuestsState.h"
#include "rml/Rml.h"
#include "tests/market/npc/NpcFixture.h"

namespace qz::test {

class NpcViewTest : public NpcGameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {800, 600}; }

    // The NPC info the service pushes after a click on an NPC.
    void info(const json& npcInfo) { game->handleEvent({"npcFuncInit", json::array({npcInfo})}); }
    // The view's frame step and the interface's layout after it. The view
    // runs on its own here, so late service answers do not change the dialog.
    void view() {
        game->syncNpc();
        ui.update();
    }
    // A click in the dialog, as its document reports it.
    void act(const std::string& a, const std::string& id = "") {
        game->npcAction(a, id);
        view();
    }
    // A quest record of the NPC's list.
    static json quest(int qid, int state, const std::string& name = "", json extra = json::object()) {
        extra["qid"] = qid;
        extra["state"] = state;
        if (!name.empty()) extra["name"] = name;
        return extra;
    }
    // An NPC info with these quests (keyed in order) and extra members.
    static json npcWith(const std::vector<json>& quests, json extra = json::object()) {
        json list = json::object();
        for (std::size_t i = 0; i < quests.size(); ++i) list["k" + std::to_string(10 + i)] = quests[i];
        extra["npcName"] = extra.value("npcName", std::string("Mestre Arvel"));
        extra["npcQuest"] = {{"list", list}};
        return extra;
    }

    Rml::ElementDocument* doc() { return quests().npcDoc; }
    Rml::Element* el(const std::string& id) { return doc() ? doc()->GetElementById(id) : nullptr; }
    std::string inner(const std::string& id) {
        Rml::Element* e = el(id);
        return e ? e->GetInnerRML() : std::string("<sem elemento " + id + ">");
    }
    std::string prop(const std::string& id, const std::string& name) {
        Rml::Element* e = el(id);
        return e ? e->GetLocalProperty(name) : std::string("<sem elemento " + id + ">");
    }
    bool shown() { return doc() && ui.isDocumentVisible(doc()); }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    static int count(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
        return n;
    }
};

}  // namespace qz::test
