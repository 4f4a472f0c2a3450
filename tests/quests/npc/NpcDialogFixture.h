#pragma once
// A game in the map with a few NPCs, talking to them the way the program
// does: the world click, the service's NPC info push, the dialog's acts, and
// the "onSystemSay" text and call result that answer a quest request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/CharacterState.h"
#include "hud/HudState.h"
#include "market/MarketState.h"
#include "net/NetThread.h"
#include "quests/QuestsState.h"
#include "tests/market/npc/NpcFixture.h"

namespace qz::test {

class NpcDialogTest : public NpcGameTest {
protected:
    static constexpr std::int64_t kIara = 5201;

    void SetUp() override {
        NpcGameTest::SetUp();
        pushNpc(kIara, "Mestra Iara", 560, 430, 1);
    }

    // The push that answers a click on an NPC.
    void info(const json& npcInfo) { game->handleEvent({"npcFuncInit", json::array({npcInfo})}); }
    void say(const std::string& text) { game->handleEvent({"onSystemSay", json::array({text})}); }
    void result(const std::string& method, const json& value) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", true}, {"result", value}}});
    }
    // A call's answer as the service sends it: its say text first, then the result.
    void answer(const std::string& method, const json& value, const std::string& sayText) {
        if (!sayText.empty()) say(sayText);
        result(method, value);
    }

    static json quest(int qid, int state, const std::string& name, json extra = json::object()) {
        json q = {{"qid", qid}, {"state", state}, {"name", name}, {"info", "Detalhes de " + name}};
        q.update(extra);
        return q;
    }
    // An NPC info whose quest list holds `quests` (keyed as the service keys them).
    static json infoWith(std::int64_t npcId, const std::string& name, const std::vector<json>& quests,
                         json extra = json::object()) {
        json list = json::object();
        for (const json& q : quests) list[std::to_string(q.value("qid", 0)) + "k"] = q;
        json i = {{"npcId", npcId}, {"npcName", name}, {"npcQuest", {{"list", list}}}};
        i.update(extra);
        return i;
    }
    // Mestra Iara's usual list: one of each state.
    static std::vector<json> iaraQuests(int herbState = 102) {
        return {quest(8101, herbState, "Ervas da clareira", {{"completeText", "As ervas chegaram a tempo!"}}),
                quest(8103, 101, "Lenha para o inverno"),
                quest(8104, 104, "Recompensa do mestre",
                      {{"at", 2}, {"rewardItems", json::array({{{"itemId", 20011}}, {{"itemId", 20012}}})}}),
                quest(8105, 103, "Aula de boas-vindas", {{"type", 1}})};
    }
    // Clicks Iara in the world and lets her info open the dialog.
    void openIara(int herbState = 102) {
        game->clickNpc(kIara);
        info(infoWith(kIara, "Mestra Iara", iaraQuests(herbState)));
        ASSERT_TRUE(quests().npcOpen);
    }
    void act(const std::string& a, const std::string& id = "") { game->npcAction(a, id); }

    // Everything the service received, read once a new marker call arrived
    // behind the calls made so far (earlier markers do not count).
    json syncedLog() {
        auto markers = [&](const json& log) {
            int n = 0;
            if (log.is_object() && log["log"].is_array())
                for (const json& e : log["log"])
                    if (e.value("path", "") == "/api/rpc" && e["body"].is_object() &&
                        e["body"].value("method", "") == "marcador")
                        ++n;
            return n;
        };
        const int before = markers(json::parse(service.control(R"({"op": "game-log"})"), nullptr, false));
        game->net->rpc("marcador", json::array({nullptr}));
        for (int i = 0; i < 1000; ++i) {  // hang guard only
            json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
            if (markers(log) > before) return log;
            SDL_Delay(10);
        }
        ADD_FAILURE() << "the marker call never arrived";
        return json();
    }
    // The arguments of every call of `method` so far, in order.
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        const json log = syncedLog();
        if (!log.is_object() || !log["log"].is_array()) return out;
        for (const json& e : log["log"])
            if (e.value("path", "") == "/api/rpc" && e["body"].is_object() && e["body"].value("method", "") == method)
                out.push_back(e["body"].value("args", json()));
        return out;
    }
    // The methods of every call so far, in order.
    std::vector<std::string> callOrder() {
        std::vector<std::string> out;
        const json log = syncedLog();
        if (log.is_object() && log["log"].is_array())
            for (const json& e : log["log"])
                if (e.value("path", "") == "/api/rpc" && e["body"].is_object()) out.push_back(e["body"].value("method", ""));
        return out;
    }

    // The qid of each quest of the dialog, in order.
    std::vector<std::string> questOrder() {
        std::vector<std::string> out;
        for (const json& q : quests().npcQuests) out.push_back(std::to_string(q.value("qid", 0)));
        return out;
    }
    std::vector<std::string> funcKeys() {
        std::vector<std::string> out;
        for (const auto& [key, label] : quests().npcFuncs) out.push_back(key);
        return out;
    }
    const json& selected() { return quests().npcQuests.at(static_cast<std::size_t>(quests().npcQuestSel)); }
    const std::string& toast() { return game->hud->toastText; }
    std::string lastSay() { return game->characterState->lastSayText; }
};

}  // namespace qz::test
