#pragma once
// A game in map 1001 with the castle war panels, fed the way the service
// feeds them (call results and pushes through handleEvent) and drawn by the
// framework's per-frame view.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/guild/CastleViews.h"
#include "panels/guild/CastleWarState.h"
#include "panels/guild/CastleWorld.h"
#include "rml/Rml.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {

class CastleWarTest : public PanelFixture<CastleBase> {
protected:
    CastleWarTest() : PanelFixture("castle-war") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 80);
    }

    CastleWarState& war() { return *game->castleWarState; }
    template <class P>
    P* open(const std::string& key) {
        EXPECT_TRUE(game->openSysPanel(key)) << key;
        view();
        return find<P>(key);
    }
    template <class P>
    P* find(const std::string& key) { return panelAs<P>(key); }
    // A click on an element of the panel's document, as the framework hands it.
    void click(SysPanel* p, const std::string& a, const std::string& id = "") {
        ASSERT_NE(p, nullptr) << a;
        p->action(a, id);
        view();
    }
    std::string inner(SysPanel* p, const char* id) {
        Rml::Element* e = p && p->document ? p->document->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    // An area's state as the service sends it: castle n at (100 n, 50 n),
    // grade from `grades` (1 when it runs out).
    static json area(int mid, const std::string& grades, const json& extra = json::object()) {
        json castles = json::array();
        for (std::size_t i = 0; i < grades.size(); ++i)
            castles.push_back(json::array({100.0 * (i + 1), 50.0 * (i + 1), grades[i] - '0'}));
        json s = {{"castles", castles}, {"mid", mid}, {"name", "Planície"}, {"open", 1}, {"canAttack", 1},
                  {"myGuild", 1}};
        for (auto it = extra.begin(); it != extra.end(); ++it) s[it.key()] = it.value();
        return s;
    }
    static json world(const json& extra = json::object()) {
        json areas = json::object();
        for (int a = 1; a <= 39; ++a) areas[std::to_string(a)] = {{"name", "Área " + std::to_string(a)}, {"tier", 1}};
        json s = {{"rank", json::array()}, {"areas", areas}, {"myTeam", 1}};
        for (auto it = extra.begin(); it != extra.end(); ++it) s[it.key()] = it.value();
        return s;
    }
};

}  // namespace qz::test
