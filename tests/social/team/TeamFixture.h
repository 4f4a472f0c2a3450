#pragma once
// A game in the map of the fake service's first scene as character 101 at
// (500, 400), with helpers that drive the team the way the program receives
// it: pushes through handleEvent, other players through the presence poll,
// clicks through the social window's action handler, frames through the
// real frame; the calls the service heard are read back up to a marker.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "social/SocialState.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

class TeamTest : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {800, 600}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"character", {{"name", "Eu"}, {"level", 30}, {"classId", 1}}},
                                              {"state", {{"posX", 500}, {"posY", 400}}},
                                              {"scene", {{"mapId", 1001}, {"name", "Teste"}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
        ASSERT_EQ(game->player.id, 101);
    }

    // The other players of the map, as the presence poll brings them; a
    // player more than 600 px from where the client holds it is placed there.
    void placeOther(std::int64_t id, const std::string& name, float x, float y, json extra = json::object()) {
        json record = {{"id", id}, {"name", name}, {"posX", x}, {"posY", y}};
        for (auto& [k, v] : extra.items()) record[k] = v;
        others[id] = record;
        json list = json::array();
        for (const auto& [key, r] : others) list.push_back(r);
        game->handleEvent({"qz:presence", list});
    }
    void removeOther(std::int64_t id) {
        others.erase(id);
        json list = json::array();
        for (const auto& [key, r] : others) list.push_back(r);
        game->handleEvent({"qz:presence", list});
    }

    void push(const std::string& name, json args = json::array()) { game->handleEvent({name, std::move(args)}); }
    void pushOne(const std::string& name, json payload) { push(name, json::array({std::move(payload)})); }
    // "onGroupJoined" with these members ({id, name, ...} records keyed by id) and captain.
    void joined(const std::vector<json>& members, std::int64_t captain, json away = json::array()) {
        json list = json::object();
        for (const json& m : members) list[std::to_string(m.value("cid", 0))] = m;
        pushOne("onGroupJoined", {{"groupCharactorList", list}, {"leaderId", captain}, {"groupAKFCidList", away}});
    }
    static json member(std::int64_t id, const std::string& name, int level = 10, int classId = 1) {
        return {{"cid", id}, {"name", name}, {"lv", level}, {"classId", classId}};
    }

    void act(const std::string& a, const std::string& id = "") { game->socialAction(a, id); }

    TeamState& team() { return *game->socialState; }
    std::vector<std::int64_t> memberIds() {
        std::vector<std::int64_t> out;
        for (const TeamMember& m : team().teamMembers) out.push_back(m.id);
        return out;
    }
    const std::string& toast() { return game->hud->toastText; }
    std::vector<std::string> chatTexts() {
        std::vector<std::string> out;
        for (const auto& line : game->hud->chat.chatLog) out.push_back(line.text);
        return out;
    }
    bool chatHas(const std::string& text) {
        for (const std::string& line : chatTexts())
            if (line == text) return true;
        return false;
    }
    // The calls of that method the service heard, in order (their argument lists).
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        for (const json& b : rpcsUpToMarker(*game, service))
            if (b.value("method", "") == method) out.push_back(b.value("args", json()));
        return out;
    }
    // The team's and the requests' calls, as [method, args], in order.
    std::vector<json> teamCalls() {
        static const std::set<std::string> kTeamMethods = {
            "groupInvite", "groupRequest", "groupAccept", "groupDeny", "addFriend", "addFriendAccept",
            "addFriendDeny", "tradeAccept", "tradeClear", "groupLeave", "groupAFK", "unGroupAFK",
            "groupGiveLeader", "groupKick"};
        std::vector<json> out;
        for (const json& b : rpcsUpToMarker(*game, service)) {
            const std::string m = b.value("method", "");
            if (kTeamMethods.count(m)) out.push_back(json::array({m, b.value("args", json())}));
        }
        return out;
    }

    std::map<std::int64_t, json> others;
    FakeService service;
};

}  // namespace qz::test
