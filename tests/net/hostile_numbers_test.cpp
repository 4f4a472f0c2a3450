// What the network thread makes of numbers at and past their limits in the
// replies of the sign-in, the lobby, the map entry and the poll: the events
// it hands to the game carry values held to the field's range, the field's
// default, or the text as it came; a reply holding a number past the double
// range (1e400) is refused as a whole and the session goes on.
#include "net/NetThread.h"
#include "support/LogCapture.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace qz::test {
namespace hostile_net {

using json = nlohmann::json;

struct Value {
    const char* name;
    const char* text;  // as it stands in the reply
};

const Value kHigh{"1e308", "1e308"};
const Value kLow{"-1e308", "-1e308"};
const Value kPastHigh{"1e400", "1e400"};
const Value kPastLow{"-1e400", "-1e400"};

const Value kValues[] = {
    kHigh, kLow, kPastHigh, kPastLow,
    {"NaN as text", "\"NaN\""}, {"inf as text", "\"inf\""}, {"-inf as text", "\"-inf\""},
    {"1e308 as text", "\"1e308\""}, {"null", "null"}, {"a word", "\"texto\""},
    {"an object", "{}"}, {"an array", "[]"}, {"a boolean", "true"},
};

bool is(const Value& v, const Value& w) { return std::string(v.text) == w.text; }
// A number past the double range: the whole reply does not parse.
bool refused(const Value& v) { return is(v, kPastHigh) || is(v, kPastLow); }

// `reply` as text, the member at `pointer` written as the value's text.
std::string replyWith(json reply, const std::string& pointer, const Value& value) {
    const std::string mark = "@@valor@@";
    reply[json::json_pointer(pointer)] = mark;
    std::string out = reply.dump();
    out.replace(out.find('"' + mark + '"'), mark.size() + 2, value.text);
    return out;
}

// Replaces every scripted reply by one reply of `path`.
void scriptReply(const std::string& path, const std::string& body) {
    const json rule = {{"path", path}, {"body", body}, {"headers", {{"Content-Type", "application/json"}}}};
    control(json::array({{{"op", "reset"}}, {{"op", "script"}, {"rules", json::array({rule})}}}).dump());
}

class HostileReplies : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sharedService().running()) << sharedService().error();
        control(R"([{"op": "reset"}, {"op": "game-reset"}])");
        net_ = std::make_unique<NetThread>(testConfig());
        events_ = std::make_unique<EventCollector>(*net_);
    }
    void TearDown() override {
        events_.reset();
        net_.reset();
        control(R"({"op": "reset"})");
    }

    void signInAndChooseWorld() {
        net_->login("ana", "segredo1", false);
        events_->until("qz:worlds");
        net_->chooseWorld(1);
        events_->until("qz:characters");
    }

    // Every event up to a remote call posted after whatever is queued: the
    // request worker handles requests in order, so all they brought is in.
    std::vector<NetEvent> untilQueueDone() {
        net_->rpc("marcador", json::array({nullptr}));
        return events_->until("qz:rpcResult");
    }

    std::unique_ptr<NetThread> net_;
    std::unique_ptr<EventCollector> events_;
};

TEST_F(HostileReplies, BanEndIsItsTextOrPermanent) {
    const json banned = {{"ok", false},
                         {"code", "banned"},
                         {"message", "Conta banida."},
                         {"ban", {{"account", "ana"}, {"banUntil", 0}}}};
    for (const char* pointer : {"/ban/banUntil", "/ban"}) {
        for (const Value& value : kValues) {
            SCOPED_TRACE(std::string(pointer) + " " + value.name);
            scriptReply("/api/bootstrap/login", replyWith(banned, pointer, value));
            net_->login("ana", "segredo1", false);
            const std::vector<NetEvent> ev = events_->untilAny({"qz:failed", "qz:worlds"});
            if (refused(value)) {
                ASSERT_EQ(namesOf(ev), std::vector<std::string>{"qz:failed"});
                EXPECT_EQ(ev.back().data["text"], "Resposta inválida do servidor.");
                continue;
            }
            const NetEvent* ban = findEvent(ev, "qz:banned");
            ASSERT_NE(ban, nullptr);
            EXPECT_EQ(ban->data["account"], "ana");
            // Text stands as it came; a number shows when it is a finite
            // positive one, held to the int64 range; anything else is a
            // ban without end.
            std::string want = "permanente";
            if (std::string(pointer) == "/ban/banUntil") {
                if (value.text[0] == '"') want = json::parse(value.text).get<std::string>();
                if (is(value, kHigh)) want = std::to_string(INT64_MAX);
            }
            EXPECT_EQ(ban->data["banUntil"], want);
        }
    }
}

TEST_F(HostileReplies, LineIdsStayInTheIntRange) {
    signInAndChooseWorld();
    int row = 0;
    for (const Value& value : kValues) {
        SCOPED_TRACE(value.name);
        scriptReply("/api/bootstrap/attach",
                    replyWith({{"ok", true}, {"lineId", 1}, {"characters", json::array()}}, "/lineId", value));
        net_->chooseWorld(1);
        std::vector<NetEvent> ev = events_->untilAny({"qz:characters", "qz:status"});
        if (refused(value)) {
            EXPECT_EQ(ev.back().name, "qz:status");
            EXPECT_EQ(ev.back().data["text"], "Não foi possível entrar neste mundo.");
        } else {
            ASSERT_EQ(ev.back().name, "qz:characters");
            // The line asked for stands when the reply's is no number.
            const int want = is(value, kHigh) ? INT_MAX : is(value, kLow) ? INT_MIN : 1;
            EXPECT_EQ(ev.back().data["lineId"], want);
        }

        // A change of line: a new line each row, so that it is always asked.
        const int asked = 10 + row++;
        scriptReply("/api/bootstrap/change-line",
                    replyWith({{"ok", true}, {"lineId", asked}, {"sameChar", true}}, "/lineId", value));
        net_->changeLine(asked);
        ev = events_->until("qz:line");
        const json& line = ev.back().data;
        EXPECT_EQ(line["ok"], !refused(value));
        ASSERT_TRUE(line["lineId"].is_number_integer());
        if (!refused(value)) {
            const int want = is(value, kHigh) ? INT_MAX : is(value, kLow) ? INT_MIN : asked;
            EXPECT_EQ(line["lineId"], want);
        }
        EXPECT_EQ(line["sameChar"], true);
    }
}

TEST_F(HostileReplies, SameCharIsOnlyABoolean) {
    signInAndChooseWorld();
    int row = 0;
    for (const Value& value : kValues) {
        SCOPED_TRACE(value.name);
        const int asked = 10 + row++;
        scriptReply("/api/bootstrap/change-line",
                    replyWith({{"ok", true}, {"lineId", asked}, {"sameChar", true}}, "/sameChar", value));
        net_->changeLine(asked);
        const json line = events_->until("qz:line").back().data;
        EXPECT_EQ(line["ok"], !refused(value));
        EXPECT_EQ(line["sameChar"], true);
    }
}

TEST_F(HostileReplies, EnteredCharacterIdStaysInTheInt64Range) {
    signInAndChooseWorld();
    const json enter = {{"ok", true}, {"characterId", 101}, {"scene", {{"mapId", 1001}}}};
    for (const char* pointer : {"/characterId", "/scene/mapId", "/scene"}) {
        for (const Value& value : kValues) {
            SCOPED_TRACE(std::string(pointer) + " " + value.name);
            scriptReply("/api/bootstrap/enter", replyWith(enter, pointer, value));
            net_->playCharacter(101);
            const std::vector<NetEvent> ev = untilQueueDone();
            const NetEvent* entered = findEvent(ev, "qz:entered");
            if (refused(value)) {
                EXPECT_EQ(entered, nullptr);
                const NetEvent* status = findEvent(ev, "qz:status");
                ASSERT_NE(status, nullptr);
                EXPECT_EQ(status->data["text"], "Não foi possível entrar no mapa.");
                continue;
            }
            ASSERT_NE(entered, nullptr);
            std::int64_t want = 101;
            if (std::string(pointer) == "/characterId" && is(value, kHigh)) want = INT64_MAX;
            if (std::string(pointer) == "/characterId" && is(value, kLow)) want = INT64_MIN;
            EXPECT_EQ(entered->data["characterId"], want);
            EXPECT_TRUE(entered->data["scene"].is_object() || std::string(pointer) == "/scene");
        }
    }
}

// The state report of a poll: the map id decides whether a scene is asked
// for, the flags and positions go to the game as the report. One test per
// field of the reply, each with every value, as each row signs in afresh.
class HostilePollState : public HostileReplies, public ::testing::WithParamInterface<const char*> {};

TEST_P(HostilePollState, Report) {
    signInAndChooseWorld();
    const json poll = {{"ok", true}, {"state", {{"mapId", 1001}, {"posX", 500}, {"posY", 400}, {"offline", false}}}};
    {
        const char* pointer = GetParam();
        for (const Value& value : kValues) {
            SCOPED_TRACE(std::string(pointer) + " " + value.name);
            // Out of the map first, so that no poll of an earlier row runs
            // against the new reply; then a fresh request log.
            net_->logout();
            untilQueueDone();
            scriptReply("/api/poll", replyWith(poll, pointer, value));
            control(R"({"op": "game-reset"})");
            signInAndChooseWorld();
            net_->playCharacter(101);  // enters map 1001 and polls at once
            const std::vector<NetEvent> ev = untilQueueDone();
            const NetEvent* state = findEvent(ev, "qz:state");
            // Presence follows the poll whatever the poll brought.
            EXPECT_NE(findEvent(ev, "qz:presence"), nullptr);
            std::vector<json> scenes;
            const json log = control(R"({"op": "game-log"})");
            for (const json& e : log["log"])
                if (e["path"] == "/api/bootstrap/scene") scenes.push_back(e["body"]["mapId"]);
            const std::string field = pointer;
            if (refused(value) || (field == "/state" && value.text[0] != '{')) {
                EXPECT_EQ(state, nullptr);
                EXPECT_TRUE(scenes.empty());
                continue;
            }
            ASSERT_NE(state, nullptr);
            EXPECT_TRUE(state->data["pingMs"].is_number_integer());
            EXPECT_EQ(state->data["offline"], field == "/state/offline" && is(value, {"", "true"}));
            // Positions go on only as JSON numbers; the game holds them to
            // the scene's bound.
            if (field == "/state/posX") {
                const bool number = is(value, kHigh) || is(value, kLow);
                EXPECT_EQ(state->data.contains("posX"), number) << state->data.dump();
            }
            // Only a map id that reads as one (finite, 0 or more) moves the
            // client to another map: the top of the int range is asked for.
            if (field == "/state/mapId" && is(value, kHigh)) {
                EXPECT_EQ(scenes, std::vector<json>{json(INT_MAX)});
            } else {
                EXPECT_TRUE(scenes.empty()) << json(scenes).dump();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, HostilePollState,
                         ::testing::Values("/state/mapId", "/state/posX", "/state/offline", "/state"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string pointer = info.param;
                             return pointer.substr(pointer.rfind('/') + 1);
                         });

TEST_F(HostileReplies, PresenceWithoutAListIsLoggedAndSkipped) {
    signInAndChooseWorld();
    LogCapture log;
    for (const Value& value : kValues) {
        SCOPED_TRACE(value.name);
        scriptReply("/api/presence", replyWith({{"ok", true}, {"players", json::array()}}, "/players", value));
        net_->playCharacter(101);
        const std::vector<NetEvent> ev = untilQueueDone();
        const NetEvent* presence = findEvent(ev, "qz:presence");
        if (is(value, {"", "[]"})) {
            ASSERT_NE(presence, nullptr);
            EXPECT_EQ(presence->data, json::array());
        } else {
            EXPECT_EQ(presence, nullptr);
        }
    }
    EXPECT_TRUE(log.contains("[net] presenca sem lista de jogadores"));
}

}  // namespace hostile_net
}  // namespace qz::test
