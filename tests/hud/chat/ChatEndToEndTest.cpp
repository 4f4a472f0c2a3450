// The real program against the fake service: in the map the keyboard opens
// the chat with Enter, types a line with accents and sends it with Enter;
// the service receives it on the local channel, sends it back, and the log
// shows it. The mouse wheel turned over a full log scrolls it; turned over
// the map it leaves the log alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Light pixels (all channels above 200) in the lower-left quarter, where the chat sits.
int lightPixelsLowerLeft(const std::vector<unsigned char>& px, int w, int h) {
    int count = 0;
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++count;
        }
    return count;
}

class ChatEndToEndTest : public EndToEndTest<> {
protected:
    json said() {
        const json log = json::parse(service.control(R"({"op": "chat-log"})"), nullptr, false);
        return log.is_object() ? log.value("said", json::array()) : json::array();
    }
};

TEST_F(ChatEndToEndTest, EnterOpensTheChatAndALineWithAccentsReachesTheService) {
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_DUMP_EV=onSay",
                       // Enter opens the chat, the line is typed (%2C is the comma), Enter sends it.
                       "QZ_OPEN_SEQ=press:Return,type:Olá%2C mundo ção,press:Return,key:F24", shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !said().empty(); }, 180)) << readFile(cache / "stderr.txt");
    const json lines = said();
    ASSERT_EQ(lines.size(), 1u) << lines.dump();
    EXPECT_EQ(lines[0]["channel"], 0) << "the local channel, the input's first";
    EXPECT_EQ(lines[0]["text"], "Olá, mundo ção");
    EXPECT_EQ(lines[0]["cid"], 101);

    // The service sends the line back; the log shows it in the last shot.
    std::vector<unsigned char> before, after;
    int w0 = 0, h0 = 0, w = 0, h = 0;
    ASSERT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(cache / "shots" / "passo3.bmp", after, w, h); }, 60))
        << readFile(cache / "stderr.txt");
    ASSERT_TRUE(readFinishedScreenshot(cache / "shots" / "passo0.bmp", before, w0, h0));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // The service's echo comes at its own pace, after the line left: under
    // load it may be dumped after the last shot was written.
    const auto echoed = [&] {
        for (const auto& [n, name] : dumpedEvents(cache))
            if (name == "onSay") return true;
        return false;
    };
    EXPECT_TRUE(client.waitUntil(echoed, 60)) << "the service's echo of the line";
    EXPECT_GT(lightPixelsLowerLeft(after, w, h), lightPixelsLowerLeft(before, w0, h0) + 40)
        << "the line in the log";
    EXPECT_EQ(client.stop().code, 0);
    EXPECT_EQ(readFile(cache / "stderr.txt").find("excecao ignorada"), std::string::npos);
}

// The scroll tops "A -> B" the wheel hook logged for `where` ("log" or "mapa").
bool wheelLine(const std::string& log, const char* where, float& before, float& after) {
    const std::string mark = std::string("QZ_CHAT_WHEEL: ") + where + " ";
    const std::size_t at = log.find(mark);
    return at != std::string::npos && std::sscanf(log.c_str() + at + mark.size(), "%f -> %f", &before, &after) == 2;
}

TEST_F(ChatEndToEndTest, TheWheelScrollsTheLogUnderThePointerOnly) {
    // Thirty lines fill the log; the hook turns the wheel one notch away
    // from the user over the log, then over the middle of the map.
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_CHAT_FILL=30", "QZ_CHAT_WHEEL=1"})) << client.error();
    float before = 0, after = 0, mapBefore = 0, mapAfter = 0;
    ASSERT_TRUE(client.waitUntil([&] { return wheelLine(log(), "mapa", mapBefore, mapAfter); }, 180)) << log();
    ASSERT_TRUE(wheelLine(log(), "log", before, after)) << log();
    EXPECT_GT(before, 0.0f) << "the full log showed its end";
    EXPECT_LT(after, before - 10.0f) << "the notch over the log scrolled it up";
    EXPECT_EQ(mapBefore, after);
    EXPECT_EQ(mapAfter, mapBefore) << "the notch over the map left the log where it was";
    client.stop();
}

}  // namespace
}  // namespace qz::test
