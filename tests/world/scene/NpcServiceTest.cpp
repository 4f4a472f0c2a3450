// The fake service's scenes as the client meets them: NPC records pushed in
// the first poll after entering a map, the placed objects of the scene, and
// generated motion frames whose colour tells facing, cycle and frame apart.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <string>

#include <nlohmann/json.hpp>

#include "net/HttpClient.h"
#include "support/FakeService.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Speaks plain HTTP to the fake service, with no game in between, and checks its replies as JSON,
// as raw text and as decoded PNG pixels. The scene tests log in, keep the token in the fixture,
// attach to a line, enter with character 101 and then poll, as the NPC push is queued by entering.
// Requests sent through call pick the token up from the fixture, while service.control changes the
// service from the side. The motion frames need no login.
class NpcServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.running()) << service.error(); }

    // Posts a JSON body and returns the parsed reply. The bearer header is added only once token
    // is set, so the first login goes out without one. A status other than 200 marks the test as
    // failed but does not stop it.
    json call(const std::string& path, const json& body) {
        HttpHeaders headers;
        if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
        const HttpResponse r = client.post(path, body.dump(), "application/json", 10000, headers);
        EXPECT_EQ(r.status, 200) << path;
        // With exceptions turned off, a body that is not JSON comes back as a discarded value.
        // Calling value() on that would still throw.
        return json::parse(r.body, nullptr, false);
    }

    // The events of the next poll with the given name.
    std::vector<json> polled(const std::string& name) {
        std::vector<json> out;
        // Each call spends one real poll. Events with other names in the same reply are dropped,
        // so a test that needs two names from one poll has to read the reply itself.
        const json reply = call("/api/poll", json::object());
        for (const json& e : reply["envelope"]["events"])
            if (e.value("name", "") == name) out.push_back(e);
        return out;
    }

    // Must stay declared before client, whose initializer asks it for the base URL.
    FakeService service;
    HttpClient client{service.baseUrl()};
    std::string token;
};

TEST_F(NpcServiceTest, EnteringAMapPushesItsNpcsOnceWithTheObjectsInTheScene) {
    const json login = call("/api/bootstrap/login", json{{"username", "ana"}, {"password", "segredo1"}});
    // Stored in the fixture, not in a local, because the attach, enter and poll calls below read
    // it from there.
    token = login.value("token", "");
    ASSERT_FALSE(token.empty());
    call("/api/bootstrap/attach", json{{"lineId", 1}});
    const json entered = call("/api/bootstrap/enter", json{{"characterId", 101}});
    ASSERT_TRUE(entered.value("ok", false));
    bool portal = false;
    for (const json& o : entered["scene"]["sceneObjects"])
        if (o.value("url", "") == "/scene-object/2020040000005.png") portal = true;
    EXPECT_TRUE(portal);

    const std::vector<json> pushes = polled("onCreateNpcs");
    ASSERT_EQ(pushes.size(), 1u);
    // The first argument is an object keyed by the NPC id as text, hence "501" and not an index.
    const json& npcs = pushes[0]["args"][0];
    ASSERT_TRUE(npcs.is_object());
    EXPECT_EQ(npcs["501"]["resCode"], "2060090000001");
    EXPECT_EQ(npcs["503"]["resCode"], "2060090000094") << "the portal NPC";
    EXPECT_TRUE(polled("onCreateNpcs").empty()) << "pushed once per map";
}

// The push joins whatever the poll carries, after it, in the text a dump of
// the whole reply would have.
TEST_F(NpcServiceTest, TheNpcPushComesLastInThePollsOwnText) {
    struct Case {
        const char* name;
        const char* pushed;  // events queued before the poll ("" = none)
        const char* before;  // what the reply text holds just before the push
        std::size_t added;   // events the push adds to what entering queues
    } cases[] = {
        {"after what entering queues", "", R"(]}, {"name": "onCreateNpcs", "args": [{"501": {"nid": 501, )", 0},
        {"after two pushed", R"([{"name": "onSay", "args": [{"text": "oi"}]}, {"name": "onAfter", "args": [1.5]}])",
         R"({"name": "onAfter", "args": [1.5]}, {"name": "onCreateNpcs", "args": [{"501": {"nid": 501, )", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset game and a new login, so the event positions checked below
        // do not depend on the case before.
        service.control(R"({"op": "game-reset"})");
        token = call("/api/bootstrap/login", json{{"username", "ana"}, {"password", "segredo1"}}).value("token", "");
        ASSERT_FALSE(token.empty());
        call("/api/bootstrap/attach", json{{"lineId", 1}});
        ASSERT_TRUE(call("/api/bootstrap/enter", json{{"characterId", 101}}).value("ok", false));
        if (*c.pushed) service.control(std::string(R"({"op": "game-push", "events": )") + c.pushed + "}");
        HttpHeaders headers{{"Authorization", "Bearer " + token}};
        // Posted directly instead of through call, because the check below compares the reply's
        // exact text, spaces included, which parsing would lose.
        const HttpResponse r = client.post("/api/poll", "{}", "application/json", 10000, headers);
        ASSERT_EQ(r.status, 200);
        EXPECT_NE(r.body.find(c.before), std::string::npos) << r.body.substr(0, 300);
        const json reply = json::parse(r.body, nullptr, false);
        ASSERT_FALSE(reply.is_discarded()) << r.body.substr(0, 300);
        const json& events = reply["envelope"]["events"];
        // Room for the quest event, the added events and the NPC push. It also keeps the unsigned
        // subtraction in the next line from wrapping below zero.
        ASSERT_GE(events.size(), c.added + 2);
        // Counts back from the end. With two added events in a list of N, the push is at N-1, the
        // added ones at N-3 and N-2, and the last event queued by entering at N-4, which is N-2-2.
        EXPECT_EQ(events[events.size() - 2 - c.added]["name"], "onQuestGuideSync");
        EXPECT_EQ(events.back()["name"], "onCreateNpcs");
        EXPECT_EQ(events.back()["args"][0]["501"]["resCode"], "2060090000001");
        EXPECT_EQ(reply["state"]["mapId"], 1001) << "the rest of the reply follows the events";
    }
}

TEST_F(NpcServiceTest, MotionFramesHaveAColourPerCycleFacingAndFrame) {
    struct Case {
        const char* path;
        int r, g, b;
    };
    // Red follows the facing, green the frame and blue the cycle. For idle/7/25 that is 40 + 25*7
    // = 215, 10 + 9*25 = 235 and 60; for walk/3/14 it is 115, 136 and 200.
    const Case cases[] = {
        {"/npc-motions/2060090000001/idle/0/0.png?v=npc-hd-v42", 40, 10, 60},
        {"/npc-motions/2060090000001/idle/7/25.png?v=npc-hd-v42", 215, 235, 60},
        {"/npc-motions/2060100000002/walk/3/14.png?v=npc-hd-v42", 115, 136, 200},
    };
    for (const Case& c : cases) {
        const HttpResponse r = client.get(c.path, 10000);
        ASSERT_EQ(r.status, 200) << c.path;
        int w = 0, h = 0, n = 0;
        // The final 4 asks for RGBA whatever the file holds, so the offsets below can count four
        // bytes per pixel.
        unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(r.body.data()),
                                                  static_cast<int>(r.body.size()), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << c.path;
        EXPECT_EQ(w, 50);
        EXPECT_EQ(px[3], 0) << "transparent around the body";
        // Row 25, column 25 of a 50 pixel wide image: (25*50 + 25) * 4 = byte 5100, inside the
        // body.
        const unsigned char* mid = px + (25 * w + 25) * 4;
        EXPECT_EQ(mid[0], c.r) << c.path;
        EXPECT_EQ(mid[1], c.g) << c.path;
        EXPECT_EQ(mid[2], c.b) << c.path;
        stbi_image_free(px);
    }
    // One step past each range: walk frame 15 when 14 exists, facing 8 when 7 is the last, and a
    // cycle that is neither idle nor walk.
    for (const char* missing : {"/npc-motions/2060090000001/walk/0/15.png", "/npc-motions/2060090000001/idle/8/0.png",
                                "/npc-motions/x/run/0/0.png"})
        EXPECT_EQ(client.get(missing, 10000).status, 404) << missing;
    // Leaves this code with frame 2 only. It comes last because the first case above needs frame 0
    // of the same code.
    service.control(R"({"op": "npc-frames", "resCode": "2060090000001", "only": [2]})");
    EXPECT_EQ(client.get("/npc-motions/2060090000001/idle/0/0.png", 10000).status, 404);
    EXPECT_EQ(client.get("/npc-motions/2060090000001/idle/0/2.png", 10000).status, 200);
}

}  // namespace
}  // namespace qz::test
