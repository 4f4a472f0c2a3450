// Numbers at and past their limits in every field that the login, world
// list, character list, map entry and poll handlers read: 1e308 and -1e308,
// NaN and the infinities (as text, the only way JSON carries them), numbers
// written as text, and values of the wrong type. Each value arrives through
// the fake service, the real network thread and the game's handlers, and
// frames are drawn after it; under the sanitizers an undefined conversion or
// overflow stops the run. Where the game shows what it kept, the value is
// held to the field's range or is the field's default.
//
// The waits for a reply step the game without drawing it: what a row
// checks is drawn by the frames that follow the wait.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/StartState.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace hostile_numbers {

using json = nlohmann::json;

// What the client is to keep of a value: the top or the bottom of the
// field's range, the field's default, or 0 (text holding no number, in a
// field that reads numbers written as text).
enum class Kept { High, Low, Default, Zero };

struct Value {
    const char* name;
    const char* text;  // as it stands in the reply
    Kept asNumber;     // in a field that reads JSON numbers only
    Kept asText;       // in a field that also reads decimal text
};

// JSON text has no NaN or infinity: a number past the double range (1e400)
// makes the parser refuse the whole reply, which the network tests cover.
// Not-a-number and the infinities reach a handler only as text.
const Value kValues[] = {
    {"1e308", "1e308", Kept::High, Kept::High},
    {"-1e308", "-1e308", Kept::Low, Kept::Low},
    {"NaN as text", "\"NaN\"", Kept::Default, Kept::Default},
    {"inf as text", "\"inf\"", Kept::Default, Kept::Default},
    {"-inf as text", "\"-inf\"", Kept::Default, Kept::Default},
    {"1e308 as text", "\"1e308\"", Kept::Default, Kept::High},
    {"-1e308 as text", "\"-1e308\"", Kept::Default, Kept::Low},
    {"null", "null", Kept::Default, Kept::Default},
    {"a word", "\"texto\"", Kept::Default, Kept::Zero},
    {"an object", "{}", Kept::Default, Kept::Default},
    {"an array", "[]", Kept::Default, Kept::Default},
    {"a boolean", "true", Kept::Default, Kept::Default},
};

// Checks what the game kept of one value; empty when nothing shows.
using Check = std::function<void(Game&, const Value&)>;

struct Field {
    const char* route;    // the service path whose reply carries the value
    const char* pointer;  // where in that reply
    Check check;
};

std::string nameOf(const ::testing::TestParamInfo<Field>& info) {
    std::string name = std::string(info.param.route) + info.param.pointer;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// The check of a number the game keeps: `get` reads it; high, low and
// fallback are what each outcome must leave.
Check keeps(std::function<double(Game&)> get, bool readsText, double high, double low, double fallback) {
    return [=](Game& game, const Value& value) {
        const Kept kept = readsText ? value.asText : value.asNumber;
        const double want = kept == Kept::High ? high : kept == Kept::Low ? low : kept == Kept::Zero ? 0.0 : fallback;
        EXPECT_EQ(get(game), want);
    };
}

constexpr double kIntMax = INT_MAX;
constexpr double kIntMin = INT_MIN;
constexpr double kInt64Max = static_cast<double>(INT64_MAX);
constexpr double kInt64Min = static_cast<double>(INT64_MIN);
constexpr double kLimit = kWorldLimit;

bool finiteWithin(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

class HostileNumbers : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        // The numbers are read from the replies, not from the pictures: at
        // quality 1 the map's art is neither made vivid nor doubled.
        writePlainImageSettings();
    }

    // Undrawn steps until `done` holds, `pauseMs` of wall time apart.
    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 3000, Uint32 pauseMs = 2) {
        for (int i = 0; i < maxFrames; ++i) {
            stepUndrawn();
            if (done()) return true;
            SDL_Delay(pauseMs);
        }
        return false;
    }

    // Replaces every scripted reply by these (path, reply text) pairs.
    void script(const std::vector<std::pair<std::string, std::string>>& replies) {
        json rules = json::array();
        for (const auto& [path, body] : replies)
            rules.push_back({{"path", path}, {"body", body}, {"headers", {{"Content-Type", "application/json"}}}});
        service.control(json::array({{{"op", "reset"}}, {{"op", "script"}, {"rules", rules}}}).dump());
    }

    // `reply` as text, the member at `pointer` of the reply for `route`
    // written as `text`.
    static std::string replyText(json reply, const Field& field, const std::string& route, const Value& value) {
        if (route != field.route) return reply.dump();
        const std::string mark = "@@valor@@";
        reply[json::json_pointer(field.pointer)] = mark;
        std::string out = reply.dump();
        out.replace(out.find('"' + mark + '"'), mark.size() + 2, value.text);
        return out;
    }

    // A player of the presence reply that marks the end of one row: the
    // presence comes after the entry and the poll it follows.
    static json markerPlayer(int marker) { return {{"id", marker}, {"name", "marca"}}; }

    // Runs one row for every value, each with its own marker number.
    // Each value of kValues[from, to) in turn, with a marker number of its own.
    void forEachValue(const std::function<void(const Value&, int)>& row, std::size_t from = 0,
                      std::size_t to = std::size(kValues)) {
        for (std::size_t i = from; i < to && i < std::size(kValues); ++i) {
            const Value& value = kValues[i];
            SCOPED_TRACE(value.name);
            row(value, 900 + static_cast<int>(i));
            if (HasFatalFailure()) return;
        }
    }

    // Signs in and chooses the first world: the character list shows.
    void toCharacterList() {
        game->net->login("ana", "segredo1", false);
        ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenWorlds; }));
        game->net->chooseWorld(1);
        ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenCharacters; }));
    }

    // Leaves the map for the character list, so that no poll or presence of
    // one row runs against the replies scripted for the next.
    void backToCharacterList() {
        game->net->backToCharacters();
        ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenCharacters; }));
    }

    // Enters the map with the first character; entering polls at once, and
    // the presence carrying `marker` follows the poll. Then a few frames.
    void enterUntilMarker(int marker) {
        game->net->playCharacter(101);
        ASSERT_TRUE(pumpUntil([&] { return game->world->scenePlayers.count(marker) != 0; }));
        for (int i = 0; i < 3; ++i) frame();
    }

    // What must hold after any row in the map.
    void expectSaneScene() {
        EXPECT_EQ(game->screenState, kScreenMap);
        EXPECT_TRUE(finiteWithin(game->player.x, -kWorldLimit, kWorldLimit)) << game->player.x;
        EXPECT_TRUE(finiteWithin(game->player.y, -kWorldLimit, kWorldLimit)) << game->player.y;
        EXPECT_TRUE(finiteWithin(game->world->mapWidth, 0.0f, kWorldLimit)) << game->world->mapWidth;
        EXPECT_TRUE(finiteWithin(game->world->mapHeight, 0.0f, kWorldLimit)) << game->world->mapHeight;
        for (const auto& [id, actor] : game->world->scenePlayers) {
            EXPECT_TRUE(finiteWithin(actor.x, -kWorldLimit, kWorldLimit)) << id;
            EXPECT_TRUE(finiteWithin(actor.y, -kWorldLimit, kWorldLimit)) << id;
        }
        for (const SceneObject& o : game->world->sceneObjects) {
            EXPECT_TRUE(finiteWithin(o.x, -kWorldLimit, kWorldLimit)) << o.url;
            EXPECT_TRUE(finiteWithin(o.y, -kWorldLimit, kWorldLimit)) << o.url;
        }
    }

    FakeService service;
};

// ---- login: the world list ------------------------------------------------

class LoginNumbers : public HostileNumbers, public ::testing::WithParamInterface<Field> {
protected:
    static json world(int id) { return {{"id", id}, {"name", "Orvel"}, {"clients", 12}, {"max", 50}}; }

    const WorldEntry* worldById(int id) const {
        for (const WorldEntry& w : game->start->worlds)
            if (w.id == id) return &w;
        return nullptr;
    }
};

const WorldEntry& firstWorld(Game& game) {
    static const WorldEntry kNone;
    return game.start->worlds.size() == 2 ? game.start->worlds.front() : kNone;
}

const Field kLoginFields[] = {
    {"/api/bootstrap/login", "/worlds/0/id",
     keeps([](Game& g) { return firstWorld(g).id; }, true, kIntMax, kIntMin, 0)},
    // Population and capacity are counts: never below 0.
    {"/api/bootstrap/login", "/worlds/0/clients",
     keeps([](Game& g) { return firstWorld(g).clients; }, true, kIntMax, 0, 0)},
    // A capacity below 2 is one seat; without a readable one, 50.
    {"/api/bootstrap/login", "/worlds/0/max",
     [](Game& g, const Value& value) {
         const double want = value.asText == Kept::High ? kIntMax : value.asText == Kept::Default ? 50.0 : 1.0;
         EXPECT_EQ(firstWorld(g).max, want);
     }},
    {"/api/bootstrap/login", "/worlds/0/name", nullptr},
    {"/api/bootstrap/login", "/worlds/0", nullptr},
    // Without a list the client asks for the worlds on their own.
    {"/api/bootstrap/login", "/worlds", nullptr},
};

TEST_P(LoginNumbers, WorldListKeepsCountsInRangeAndDrawsThem) {
    const Field& field = GetParam();
    makeGame(service.baseUrl());
    forEachValue([&](const Value& value, int marker) {
        json login = {{"ok", true}, {"token", "s-hostil"}, {"worlds", json::array({world(1), world(marker)})}};
        const json worlds = {{"ok", true}, {"worlds", json::array({world(marker)})}};
        script({{"/api/bootstrap/login", replyText(login, field, "/api/bootstrap/login", value)},
                {"/api/bootstrap/worlds", worlds.dump()}});
        game->net->login("ana", "segredo1", false);
        // An empty array is a list of worlds too: it empties the list.
        const bool emptiesTheList = std::string(field.pointer) == "/worlds" && std::string(value.text) == "[]";
        ASSERT_TRUE(pumpUntil(
            [&] { return worldById(marker) != nullptr || (emptiesTheList && game->start->worlds.empty()); }));
        frame();
        EXPECT_EQ(game->screenState, kScreenWorlds);
        if (field.check) field.check(*game, value);

        // Every row of the drawn list shows the kept counts and a bar
        // inside its track.
        Rml::Element* grid = game->worldsDoc->GetElementById("grid");
        ASSERT_NE(grid, nullptr);
        const std::string rml = grid->GetInnerRML();
        static const std::regex kRow(R"(width:(-?[0-9.]+)dp;"\s*/?>.*?<div class="count">(-?[0-9]+)/(-?[0-9]+)</div>)");
        std::size_t shown = 0;
        for (auto it = std::sregex_iterator(rml.begin(), rml.end(), kRow); it != std::sregex_iterator(); ++it, ++shown) {
            ASSERT_LT(shown, game->start->worlds.size());
            const WorldEntry& w = game->start->worlds[shown];
            const double fill = std::atof((*it)[1].str().c_str());
            EXPECT_TRUE(fill >= 0.0 && fill <= 200.0) << rml;
            EXPECT_EQ((*it)[2].str(), std::to_string(w.clients));
            EXPECT_EQ((*it)[3].str(), std::to_string(w.max));
            EXPECT_GE(w.clients, 0);
            EXPECT_GE(w.max, 0);
        }
        EXPECT_EQ(shown, game->start->worlds.size()) << rml;
    });
}

INSTANTIATE_TEST_SUITE_P(Fields, LoginNumbers, ::testing::ValuesIn(kLoginFields), nameOf);

// ---- the character list of a world ----------------------------------------

class LobbyNumbers : public HostileNumbers, public ::testing::WithParamInterface<Field> {};

const LobbyCharacter& firstCharacter(Game& game) {
    static const LobbyCharacter kNone;
    return game.characters.size() == 2 ? game.characters.front() : kNone;
}

const Field kLobbyFields[] = {
    // The line the client asked for (1) stands when the reply's is unusable.
    {"/api/bootstrap/attach", "/lineId", keeps([](Game& g) { return g.start->currentLine; }, false, kIntMax, kIntMin, 1)},
    // "cid" counts only as a JSON number; without it the missing "id" gives 0.
    {"/api/bootstrap/attach", "/characters/0/cid",
     keeps([](Game& g) { return static_cast<double>(firstCharacter(g).id); }, false, kInt64Max, kInt64Min, 0)},
    {"/api/bootstrap/attach", "/characters/0/level",
     keeps([](Game& g) { return firstCharacter(g).level; }, true, kIntMax, kIntMin, 0)},
    {"/api/bootstrap/attach", "/characters/0/classId",
     keeps([](Game& g) { return firstCharacter(g).classId; }, true, kIntMax, kIntMin, 0)},
    {"/api/bootstrap/attach", "/characters/0/gender",
     keeps([](Game& g) { return firstCharacter(g).gender; }, true, kIntMax, kIntMin, 0)},
    {"/api/bootstrap/attach", "/characters/0", nullptr},
    {"/api/bootstrap/attach", "/characters", nullptr},
};

TEST_P(LobbyNumbers, CharacterListKeepsNumbersInRangeAndDrawsThem) {
    const Field& field = GetParam();
    makeGame(service.baseUrl());
    game->net->login("ana", "segredo1", false);
    ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenWorlds; }));
    forEachValue([&](const Value& value, int marker) {
        // The mark stands both in the list and as the line, so that a row
        // that breaks one of them still shows when it was handled.
        const json attach = {
            {"ok", true},
            {"lineId", marker},
            {"characters", json::array({{{"cid", 101}, {"name", "Heroi"}, {"className", "Guerreiro"}, {"level", 12},
                                         {"classId", 1}, {"gender", 0}},
                                        {{"cid", marker}, {"name", "marca"}}})}};
        script({{"/api/bootstrap/attach", replyText(attach, field, "/api/bootstrap/attach", value)}});
        game->net->chooseWorld(1);
        ASSERT_TRUE(pumpUntil([&] {
            for (const LobbyCharacter& c : game->characters)
                if (c.id == marker) return true;
            return game->start->currentLine == marker;
        }));
        frame();
        EXPECT_EQ(game->screenState, kScreenCharacters);
        if (field.check) field.check(*game, value);
        const std::string roster = game->lobbyDoc->GetElementById("roster")->GetInnerRML();
        for (const LobbyCharacter& c : game->characters)
            EXPECT_NE(roster.find("Nível " + std::to_string(c.level) + "<"), std::string::npos) << roster;
    });
}

INSTANTIATE_TEST_SUITE_P(Fields, LobbyNumbers, ::testing::ValuesIn(kLobbyFields), nameOf);

// ---- entering the map ----------------------------------------------------

const json& enterReply() {
    static const json reply = {
        {"ok", true},
        {"characterId", 101},
        {"character",
         {{"name", "Heroi"}, {"level", 12}, {"className", "Guerreiro"}, {"classId", 1}, {"gender", 0},
          {"weaponResCode", "3070100010001"}}},
        {"chosen",
         {{"cData", {{"name", "Heroi"}}},
          {"cProp", json::object()},
          {"starsData", json::object()},
          {"interfaceData",
           {{"hotbarSlots", json::array({{{"i", 1}, {"t", "skill"}, {"id", 7}}})}, {"autoBattleConfig", json::object()}}}}},
        {"state", {{"posX", 500}, {"posY", 400}, {"posDir", 2}}},
        {"scene",
         {{"mapId", 1001},
          {"name", "Orvel Centro"},
          {"width", 2000},
          {"height", 1500},
          {"mapLocked", false},
          {"sceneObjects",
           json::array({{{"url", "/objetos/arvore.png"},
                         {"x", 300},
                         {"y", 200},
                         {"dir", 1},
                         {"alpha", 0.5},
                         {"fx",
                          {{"type", "natal-star"},
                           {"x", 310},
                           {"y", 150},
                           {"glow", 200},
                           {"nucleusX", 310},
                           {"nucleusY", 120},
                           {"nucleusSize", 90}}}}})},
          {"background", {{"url", "/mapas/1001.jpg"}}},
          {"collision", {{"url", "/mapas/1001.bin"}, {"width", 250}, {"height", 188}}}}}};
    return reply;
}

const json& catalogReply() {
    static const json reply = {
        {"ok", true},
        {"classes",
         {{"guerreiro",
           {{"male",
             {{"geometry",
               {{"frameWidth", 200}, {"frameHeight", 200}, {"midX", 100}, {"footY", 150}, {"realFootY", 160}}},
              {"idle", {{"0", json::array({"/corpo/guerreiro/idle/0/1.png"})}}}}}}}}}};
    return reply;
}

const SceneObject& firstObject(Game& game) {
    static const SceneObject kNone;
    return game.world->sceneObjects.empty() ? kNone : game.world->sceneObjects.front();
}

const MotionSet& warriorSet(Game& game) {
    static const MotionSet kNone;
    const auto it = game.motionSets.find("guerreiro:m");
    return it == game.motionSets.end() ? kNone : it->second;
}

constexpr const char* kEnter = "/api/bootstrap/enter";
constexpr const char* kCatalog = "/api/bootstrap/catalog";

const Field kEnterFields[] = {
    {kEnter, "/characterId",
     keeps([](Game& g) { return static_cast<double>(g.player.id); }, false, kInt64Max, kInt64Min, 101)},
    {kEnter, "/character/level", keeps([](Game& g) { return g.playerLevel; }, true, kIntMax, kIntMin, 1)},
    {kEnter, "/character/classId", nullptr},
    {kEnter, "/character/gender", keeps([](Game& g) { return g.player.gender; }, true, kIntMax, kIntMin, 0)},
    {kEnter, "/character", nullptr},
    // A slot number outside 1..30 fills no slot; every kept value is outside.
    {kEnter, "/chosen/interfaceData/hotbarSlots/0/i",
     [](Game& g, const Value&) { EXPECT_EQ(g.battle->hotbar.front().kind, ""); }},
    {kEnter, "/chosen/interfaceData/hotbarSlots/0/id", nullptr},
    {kEnter, "/chosen/interfaceData", nullptr},
    {kEnter, "/chosen", nullptr},
    {kEnter, "/state/posX", keeps([](Game& g) { return g.player.x; }, true, kLimit, -kLimit, 0)},
    {kEnter, "/state/posY", keeps([](Game& g) { return g.player.y; }, true, kLimit, -kLimit, 0)},
    {kEnter, "/state/posDir", keeps([](Game& g) { return g.player.facing; }, true, INT_MAX & 7, INT_MIN & 7, 0)},
    {kEnter, "/state", nullptr},
    {kEnter, "/scene/mapId", keeps([](Game& g) { return g.world->mapId; }, true, kIntMax, kIntMin, 0)},
    {kEnter, "/scene/width", keeps([](Game& g) { return g.world->mapWidth; }, true, kLimit, 0, 2000)},
    {kEnter, "/scene/height", keeps([](Game& g) { return g.world->mapHeight; }, true, kLimit, 0, 1500)},
    {kEnter, "/scene/collision/width", keeps([](Game& g) { return g.world->maskWidth; }, true, kIntMax, kIntMin, 0)},
    {kEnter, "/scene/collision/height", keeps([](Game& g) { return g.world->maskHeight; }, true, kIntMax, kIntMin, 0)},
    {kEnter, "/scene/sceneObjects/0/x", keeps([](Game& g) { return firstObject(g).x; }, true, kLimit, -kLimit, 0)},
    {kEnter, "/scene/sceneObjects/0/y", keeps([](Game& g) { return firstObject(g).y; }, true, kLimit, -kLimit, 0)},
    {kEnter, "/scene/sceneObjects/0/dir", nullptr},
    // Only a JSON number is an opacity; it is held to 0..1.
    {kEnter, "/scene/sceneObjects/0/alpha", keeps([](Game& g) { return firstObject(g).alpha; }, false, 1, 0, 0.8f)},
    {kEnter, "/scene/sceneObjects/0/fx/x", keeps([](Game& g) { return firstObject(g).fxX; }, true, kLimit, -kLimit, 0)},
    {kEnter, "/scene/sceneObjects/0/fx/glow",
     keeps([](Game& g) { return firstObject(g).fxGlow; }, true, kLimit, -kLimit, 220)},
    {kEnter, "/scene/sceneObjects/0/fx/nucleusSize",
     keeps([](Game& g) { return firstObject(g).nucleusSize; }, true, kLimit, -kLimit, 96)},
    {kEnter, "/scene/sceneObjects", nullptr},
    {kEnter, "/scene", nullptr},
    {kCatalog, "/classes/guerreiro/male/geometry/frameWidth",
     keeps([](Game& g) { return warriorSet(g).frameWidth; }, true, kLimit, -kLimit, 200)},
    {kCatalog, "/classes/guerreiro/male/geometry/midX",
     keeps([](Game& g) { return warriorSet(g).midX; }, true, kLimit, -kLimit, 100)},
    {kCatalog, "/classes/guerreiro/male/geometry/footY",
     keeps([](Game& g) { return warriorSet(g).footY; }, true, kLimit, -kLimit, 150)},
    {kCatalog, "/classes/guerreiro/male/geometry", nullptr},
    {kCatalog, "/classes", nullptr},
};

class EnterNumbers : public HostileNumbers, public ::testing::WithParamInterface<Field> {};

TEST_P(EnterNumbers, MapEntryKeepsNumbersInRangeAndDrawsTheMap) {
    const Field& field = GetParam();
    makeGame(service.baseUrl());
    forEachValue([&](const Value& value, int marker) {
        const json presence = {{"ok", true}, {"players", json::array({markerPlayer(marker)})}};
        script({{kEnter, replyText(enterReply(), field, kEnter, value)},
                {kCatalog, replyText(catalogReply(), field, kCatalog, value)},
                {"/api/presence", presence.dump()}});
        // A new sign-in each time, so that the catalogue is fetched again.
        ASSERT_NO_FATAL_FAILURE(toCharacterList());
        ASSERT_NO_FATAL_FAILURE(enterUntilMarker(marker));
        expectSaneScene();
        if (field.check) field.check(*game, value);
    });
}

INSTANTIATE_TEST_SUITE_P(Fields, EnterNumbers, ::testing::ValuesIn(kEnterFields), nameOf);

// ---- polling: state reports, map changes and presence -----------------------

constexpr const char* kPoll = "/api/poll";
constexpr const char* kScene = "/api/bootstrap/scene";
constexpr const char* kPresence = "/api/presence";

// The state report moves the player to map 1002, whose scene the client
// then asks for.
const json kPollReply = {{"ok", true}, {"cursor", 0}, {"state", {{"mapId", 1002}, {"posX", 600}, {"posY", 450}, {"offline", false}}}};
const json kSceneReply = {
    {"ok", true},
    {"scene",
     {{"mapId", 1002},
      {"name", "Floresta"},
      {"width", 2400},
      {"height", 1600},
      {"sceneObjects", json::array()},
      {"background", {{"url", "/mapas/1002.jpg"}}},
      {"collision", {{"url", "/mapas/1002.bin"}, {"width", 300}, {"height", 200}}}}},
    {"state", {{"posX", 610}, {"posY", 460}}}};
const json kPresencePlayer = {{"id", 555}, {"name", "Outro"}, {"posX", 520}, {"posY", 410}, {"posDir", 3},
                              {"classId", 2}, {"gender", 1}};

const Actor& otherPlayer(Game& game) {
    static const Actor kNone;
    const auto it = game.world->scenePlayers.find(555);
    return it == game.world->scenePlayers.end() ? kNone : it->second;
}

const Field kPollFields[] = {
    // A map id that does not read as one (not finite, negative, not a
    // number) reports no change of map; the top of the range does.
    {kPoll, "/state/mapId",
     [](Game& g, const Value& v) { EXPECT_EQ(g.world->mapId, v.asNumber == Kept::High ? 1002 : 1001); }},
    {kPoll, "/state/posX", nullptr},
    {kPoll, "/state/posY", nullptr},
    // Only a JSON boolean says offline.
    {kPoll, "/state/offline",
     [](Game& g, const Value& v) { EXPECT_EQ(g.start->offline, std::string(v.text) == "true"); }},
    {kPoll, "/state", [](Game& g, const Value&) { EXPECT_EQ(g.world->mapId, 1001); }},
    {kScene, "/scene/mapId", keeps([](Game& g) { return g.world->mapId; }, true, kIntMax, kIntMin, 0)},
    {kScene, "/scene/width", keeps([](Game& g) { return g.world->mapWidth; }, true, kLimit, 0, 2000)},
    {kScene, "/scene/height", keeps([](Game& g) { return g.world->mapHeight; }, true, kLimit, 0, 1500)},
    {kScene, "/scene/collision/width", nullptr},
    {kScene, "/scene", nullptr},
    {kScene, "/state/posX", keeps([](Game& g) { return g.player.x; }, true, kLimit, -kLimit, 0)},
    {kScene, "/state/posY", keeps([](Game& g) { return g.player.y; }, true, kLimit, -kLimit, 0)},
    {kPresence, "/players/0/posX", keeps([](Game& g) { return otherPlayer(g).x; }, true, kLimit, -kLimit, 0)},
    {kPresence, "/players/0/posY", keeps([](Game& g) { return otherPlayer(g).y; }, true, kLimit, -kLimit, 0)},
    {kPresence, "/players/0/posDir", keeps([](Game& g) { return otherPlayer(g).facing; }, true, 7, 0, 0)},
    {kPresence, "/players/0/id", nullptr},
    {kPresence, "/players/0/classId", nullptr},
    // A record of another map is left out: no value here names map 1002.
    {kPresence, "/players/0/posMapId",
     [](Game& g, const Value&) { EXPECT_EQ(g.world->scenePlayers.count(555), 0u); }},
    {kPresence, "/players/0", nullptr},
};

class PollNumbers : public HostileNumbers, public ::testing::WithParamInterface<Field> {};

TEST_P(PollNumbers, PollingKeepsNumbersInRangeAndDrawsTheMap) {
    const Field& field = GetParam();
    makeGame(service.baseUrl());
    ASSERT_NO_FATAL_FAILURE(toCharacterList());
    forEachValue([&](const Value& value, int marker) {
        json presence = {{"ok", true}, {"players", json::array({kPresencePlayer, markerPlayer(marker)})}};
        script({{kPoll, replyText(kPollReply, field, kPoll, value)},
                {kScene, replyText(kSceneReply, field, kScene, value)},
                {kPresence, replyText(presence, field, kPresence, value)}});
        ASSERT_NO_FATAL_FAILURE(enterUntilMarker(marker));
        expectSaneScene();
        if (field.check) field.check(*game, value);
        ASSERT_NO_FATAL_FAILURE(backToCharacterList());
    });
}

INSTANTIATE_TEST_SUITE_P(Fields, PollNumbers, ::testing::ValuesIn(kPollFields), nameOf);

// ---- pushes of the service, delivered by the poll --------------------------

// Every push the game handles, by name.
const char* const kPushNames[] = {
    "onActTitleUpdate", "onAddLongBuff", "onAddPet", "onAlchemyPrizeHighlight", "onAlertBox",
    "onAppearanceVisibility", "onBagPagesOpen", "onBanAnnounce", "onBeginFlying", "onBrotherhoodOath", "onCR",
    "onCancelPet", "onChangeCharColor", "onChangeCharSex", "onCharTeleport2", "onCompeticao", "onConcurso",
    "onCreateCharactor", "onCreateChars", "onCreateNpcs", "onCreatePet", "onCrossContentionOpenPointPanel",
    "onCrossContentionOpenSinglePanel", "onDestroyCharactor", "onDialogBalloons", "onEquipOff", "onEquipOn",
    "onFairyOff", "onFairyOn", "onFestivalFireworks", "onFixFlyState", "onFlyerOn", "onForcePkConfirm",
    "onGathering", "onGetPetConf", "onGetPetEvolutionData", "onGetPetHandbookData", "onPetStonePanel", "onUpdatePetGuardData", "onGuildEmblemDisplayChanged", "onHMTXLPetFight", "onHorcruxPanel", "onHMTXLSData", "onHMTXLSMSG", "onHarvestStart",
    "onInitCharFairy", "onInitPetSolt", "onInitViewPetMngP", "onInitViewProp", "onIntimacyPrompt", "onLinkedPet",
    "onManuallyShowQuestPanel", "onMarriageProposal", "onMedalInfo", "onMicroRadarPrompt", "onMicroRadarResult",
    "onMineGiftPopup", "onMonsterCard", "onMountOff", "onMountOn", "onNewDataPackage", "onNoSpeaker", "onNpcOff",
    "onNpcOn", "onNpcReload", "onNucleusFort", "onNucleusPanel", "onNucleusScrolls", "onNucleusState", "onPackageChoice", "onPkState",
    "onPlayerLevelUp", "onQuestGuideSync", "onRoletaOpen", "onSantidadeAuto", "onSantidadeGain",
    "onSantidadePopup", "onSay", "onSceneEnter", "onSceneFishing", "onSceneHerb", "onScenePickaxe",
    "onScenePlayerEntered", "onSecurityPasswordSetup", "onServerXpAnnounce", "onSetNpcState", "onSetRes",
    "onStartWb", "onStopFlying", "onSubPetConfMT", "onSuperSpeaker", "onSuperSpeakerPrompt", "onSystemMidMsgOrNote",
    "onSystemSay", "onTimeCardHint", "onTitleUpdate", "onUPP", "onUpdateDressInto", "onUpdatePet",
    "onUpdateWbResult", "onVuzaraQuiz", "onVuzaraQuizResult", "onVuzaraSecurityPopup", "onWeddingInvite",
    "upLongBuff", "updateNewWingPro", "onWingJoin", "onWingPrefix", "onWingBind", "onFeatherSet", "onFeatherDel",
    "onGetFairyResAndList", "onAddFairy", "onDelFairy", "onFairyGrow", "onSetFairyRes", "onUpdateFairy",
    "fairyEndureAlert", "showWingColorPanel", "onChangeWingColor", "onGetDailyActivityState",
    "onClaimDailyActivityMilestone", "onInitPmData", "onGetVipShopConfig", "onGemExchangeInfo",
    "onModasWardrobe", "onAlchemyPanelData", "onAlchemyRoundResult", "onGetEnemies", "onPetArenaSysMsg", "onPetArenaRank", "onLastPetArenaRank",
    "onGetPetRankAward", "onClearArenaCD", "addArenaNum", "onGetPetArenaTeam", "onPetArenaHistory",
    "onReplayPetFight", "onSavePetArenaTeam", "onGetPetArenaShop", "onPetArenaFight", "onQiLingRes",
    "onChongZhuRes", "onUpdateAwaken", "onUpdateAchieve", "updateAchieveAwardLog", "onBattlePassPanel",
    "onNatalAdvento", "onOpenBossDailyPanel", "initWbView", "onBossHpChanged", "onUpdateWbRank", "updateWbOnlineNum",
    "updateWbStrongLabel", "onShowWbTimer", "onClearTimer", "onClearWbView", "updatePRSPanel", "onRoletaResult",
    "onRoletaClaimed", "onInitViewGuildP", "onArquivoData", "showMaze", "showMazeDiscPanel", "showMazeQuestionPanel",
    "showMazeLotteryPanel", "showMazeShopPanel", "updateMazeInfoData", "leaveMaze", "upMazeBuff",
    "showColorPanel", "onNoiteEclipse", "onGetActivityExchangeState", "onActivityExchange", "showPVPGroupResultAlert",
    "onInviteResult", "onEnterPVPRoom", "onCreatePVPRoom", "onAddRoomMember", "onDelGroupMember", "onPVPKickByLeader",
    "onUpdatePVPRoom", "onPushPVPQueue", "onRefreshPVPPoint", "onUpdateMyPoint", "onRefreshPVPListRank",
    "inviteByLeader", "onGetAutoTaskData", "onUpdatePPVEPanel", "onPPVEPetSkills", "onPPVEEligible",
    "changePPLoadingState", "updatePPRankView", "onSendReplayPPVEPanel", "onMYTCData", "onKoSkins",
    "onModasActiveChanged", "quitGathering", "productInit", "onProduct", "onMineRemaining", "onGloveEquip",
    "onGetAstrologicData", "onPickStar", "onPreySoulSingle", "onPreySoulAll", "onPutAllSoulToBag",
    "onTransAllExpInPanel", "onTransAllExp", "onMoveSoul", "onLockSoul", "onTransformExp", "onSoulLevelUp",
    "onUpdateSystemsState", "updateMountList", "onBloodBag", "onFestivalColheita", "onVestiarioData",
    "updateEMPanel",
};

// Members the push handlers read as numbers.
const char* const kPushNumberKeys[] = {
    "id", "cid", "nid", "bid", "x", "y", "posX", "posY", "posDir", "posMapId", "timeLeft", "battles", "level",
    "lv", "position", "gender", "sex", "state", "pkPoints", "frames", "fps", "lift", "scale", "dyeHue", "seed",
    "channelId", "pmLevel", "type", "index", "openNum", "petMaxNum", "openCost", "walk", "npcType", "layer",
    "classId", "activeTitleColor", "activeSpecialTitleColor", "activeTitleId", "mapId", "npcId", "targetId",
    "templateId", "itemId", "instanceId", "stackNum", "count", "num", "iconCode", "iconHue", "color", "quality",
    "kind", "targetType", "targetNum", "areaAttack", "useMp", "useSp", "choiceIndex", "nextLevel", "reqLevel",
    "timeLimit", "pick", "answer", "round", "hp", "mp", "exp", "money", "gold", "rank", "score", "time",
    "petId", "pid", "mid", "rid", "favorite", "isFavorite", "lastPoint", "now", "st", "lev", "flagat", "tid", "result", "ab", "pos", "action", "t", "medalExp", "sid", "q", "n", "upCost", "breakExp",
    "timeout", "correct", "choice", "points", "threshold", "claimedIndex", "onlineSeconds", "balance", "max", "act",
    "exchangeMinLevel", "did", "showLvl", "maxShowLvl", "showLvlCap", "activeGold", "suitId", "totalPieces",
    "ownedPieces",
    "recipeId", "recipeHave", "crystalNeed", "orbNeed", "autoBuyGold", "crystal", "orb",
    "roundIndex", "slotIndex", "configured", "slotsPerRound", "currencyCount", "win", "nextRound", "lastRound",
    "quantity", "active", "failed", "cd", "pnt", "today", "lrank", "maxCombo", "total", "amount", "aid", "tier",
    "maxTier", "totalXp", "xpForCurrentTier", "xpForNextTier", "price", "days", "goal", "progress", "rarity",
    "premium", "claimedFree", "claimedPremium", "open", "done", "claimed", "opened", "giftsToday", "giftDay",
    "giftsAlive", "nextGiftIn", "krampusOn", "nextKrampus", "recoverLeft", "recoverMax", "recoverPrata", "day",
    "need", "prog", "prata", "special", "usedTimes", "leftTimes", "totalTimes", "originalLevel", "maxPerBossTickets",
    "centerIdx", "extraCost", "freeSpin", "extraAvailable", "actNum", "skipNum", "recoverNum", "currentIndex",
    "answerNum", "totalNum", "rightNum", "maxDrop", "endsAt", "nextAt", "frag", "fragTotal", "floor", "minTeam",
    "maxTeam", "cleared", "me", "available", "have", "cost", "minLevel", "leaderId", "roomId", "pvpPoint", "point",
    "oldScore", "isWinner", "base", "hasDifficulty", "leftTime", "totalTime", "battleCount", "todayNum", "useNum",
    "scrollNum", "azul", "vermelho", "nextWave", "double", "regLeft", "endIn", "claimLeft", "nextIn", "world",
    "ppvefloor", "maxFloor", "floorNum", "mlv", "totalLevels", "lv", "buyCost", "goldExchangeCost", "kp", "lt", "lt2",
    "lt3", "lt4", "qty", "activeDress", "activeFlyDress", "delay", "secs", "remaining", "gloveQuality", "gloveRate",
    "iid", "iType", "iStack", "iTrade", "size", "mult", "award", "pickAward", "fid", "peekCost", "refreshCost",
    "freeRefresh", "refreshCount", "pickCost", "freePick", "pickCount", "soulExp", "soulChip", "soulPnt",
    "crystalSid", "upExp", "propType", "openNum2", "lock", "equip", "pontos", "fruits", "seeds", "growing", "ready",
    "perFruit", "petBonus", "waterDay", "waterLeft", "waterPoints", "pts", "chestSeeds", "seedDay", "seedToday",
};

// A record whose every number member holds `text`, with the same record
// nested where handlers look for one. Members are written in the order of
// their names, as the client keeps them.
std::string hostileRecord(const std::string& text) {
    const auto written = [](const std::map<std::string, std::string>& members) {
        std::string out = "{";
        for (const auto& [key, value] : members) {
            if (out.size() > 1) out += ", ";
            out.append("\"").append(key).append("\": ").append(value);
        }
        return out + "}";
    };
    std::map<std::string, std::string> flat = {{"name", "\"marca\""}, {"resCode", "\"2060100100015\""}};
    for (const char* key : kPushNumberKeys) flat[key] = text;
    const std::string inner = written(flat);
    std::map<std::string, std::string> out = flat;
    for (const char* key : {"inst", "petData", "items", "data", "emblem", "flyerStyle", "1", "101", "pubdata",
                            "rsltObj", "nmldata", "advdata", "conf1", "petCombo", "equip", "run", "pending", "panel", "reward", "cats",
                            "memberList", "obj", "neo", "view", "skins"})
        out[key] = inner;
    out["route"] = "[[" + text + ", " + text + "], [" + text + ", " + text + "]]";
    out["rounds"] = "[{\"roundIndex\": " + text + ", \"slots\": [" + inner + "]}]";
    out["ring"] = "[" + inner + ", " + text + "]";
    out["list"] = "[" + inner + "]";
    return written(out);
}

// One value of kValues per test: every push is tried with every value, and
// the values run side by side instead of one after another in a single long
// test.
class PushNumbers : public HostileNumbers, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(PushNumbers, EveryPushWithHostileNumbersIsHandledAndTheMapDrawn) {
    makeGame(service.baseUrl());
    ASSERT_NO_FATAL_FAILURE(toCharacterList());
    forEachValue([&](const Value& value, int marker) {
        // No marker until every push has arrived: the pushes come over
        // several polls, and the presence runs beside them.
        script({{kPresence, R"({"ok": true, "players": []})"}});
        // Each push twice: a record followed by bare values, and bare values
        // only (handlers that read positional arguments).
        const std::string record = hostileRecord(value.text);
        const std::string v = value.text;
        // The record is large: it goes to the service once, and the service
        // queues both argument lists under every name in turn, so that the
        // polls carry the same pushes as when each was written out.
        std::string events = R"({"op": "game-push", "perPoll": 100, "names": [)";
        for (const char* name : kPushNames) {
            if (events.back() != '[') events += ", ";
            events.append("\"").append(name).append("\"");
        }
        events += "], \"argLists\": [[" + record + ", " + v + ", " + v + ", " + v + "], [" + v + ", " + v + ", " + v + "]]}";
        // About a hundred pushes a poll: one reply of every push with its large
        // record takes long enough to read under load that the poll would
        // time out and start over each time.
        service.control(events);
        game->net->playCharacter(101);
        // The polls' replies take the network thread seconds each to read;
        // the steps in between only wait for them, each of them handling
        // whatever has arrived, so they come at a walking pace rather than
        // as fast as the machine can step: a tenth of a second apart, as a
        // step redoes the layout of every animated document (the fireworks
        // the pushes start among them) whether or not a push came. A frame
        // is drawn each time the service saw a further poll, that is after
        // each reply was read, so that the map is drawn over every batch of
        // pushes.
        int steps = 0;
        int pendingBefore = -1;
        ASSERT_TRUE(pumpUntil([&] {
            if (++steps % 2 != 0) return false;
            const json reply = json::parse(service.control(R"({"op": "game-pending"})"), nullptr, false);
            const int pending = reply.is_object() ? reply.value("pending", -1) : -1;
            if (pending != pendingBefore) frame();
            pendingBefore = pending;
            return pending == 0;
        }, 1600, 100)) << "the pushes never all reached the client";
        // The presence that follows the last acknowledged poll comes after
        // every push was handled.
        const json presence = {{"ok", true}, {"players", json::array({markerPlayer(marker)})}};
        script({{kPresence, presence.dump()}});
        ASSERT_TRUE(pumpUntil([&] { return game->world->scenePlayers.count(marker) != 0; }));
        for (int i = 0; i < 3; ++i) frame();
        expectSaneScene();
        // The NPC record nested under "1" came in with the pushes.
        EXPECT_FALSE(game->world->sceneNpcs.empty());
        for (const auto& [id, npc] : game->world->sceneNpcs) {
            EXPECT_TRUE(finiteWithin(npc.x, -kWorldLimit, kWorldLimit)) << id;
            EXPECT_TRUE(finiteWithin(npc.y, -kWorldLimit, kWorldLimit)) << id;
        }
        ASSERT_NO_FATAL_FAILURE(backToCharacterList());
    }, GetParam(), GetParam() + 1);
}

INSTANTIATE_TEST_SUITE_P(Values, PushNumbers, ::testing::Range(std::size_t{0}, std::size(kValues)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = kValues[info.param].name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace hostile_numbers
}  // namespace qz::test
