// The real program against the fake service: a chat line with an item link
// pushed by the service reaches the client; the link test hook opens the
// item's tooltip in the link popup, the screenshot shows it, and Escape
// closes it again. A line the service pushes with an item link is clicked
// in the log with the mouse, through SDL's event queue, and its popup opens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class LinksEndToEndTest : public EndToEndTest<> {
};

// The popup's box colour (#141a2a, opaque) at a pixel.
bool popupBoxAt(const std::vector<unsigned char>& px, int w, int x, int y) {
    const unsigned char* p = px.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    auto near = [](int a, int b) { return std::abs(a - b) <= 12; };
    return near(p[0], 0x14) && near(p[1], 0x1a) && near(p[2], 0x2a);
}

TEST_F(LinksEndToEndTest, PushedItemLinkArrivesAndItsPopupClosesWithEscape) {
    // The link hook opens the tooltip of the bag's first item at (900, 500)
    // when the scripted steps begin; the steps take a shot every 2.5 s (each
    // at the end of its step's frame), the third one pressing Escape.
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_DUMP_EV=", "QZ_CHAT_LINKTEST=item",
                       "QZ_OPEN_SEQ=nada,nada,key:Escape,nada", shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return firstEvent("qz:entered") >= 0; }, 180)) << log();

    const json said = json::parse(service.control(R"({"op": "link-say", "kind": "item"})"));
    ASSERT_EQ(said["sessions"], 1) << said.dump();
    ASSERT_TRUE(client.waitUntil([&] { return firstEvent("onSay") >= 0; }, 60)) << log();
    const json pushed = json::parse(readFile(cache / ("ev_" + std::to_string(firstEvent("onSay")) + "_onSay.json")));
    EXPECT_NE(pushed.dump().find("[item:7:3:Anel de Safira#4030200180538]"), std::string::npos) << pushed.dump();

    std::vector<unsigned char> open, closed;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(1, open, w, h)) << log();
    ASSERT_TRUE(shot(3, closed, w, h)) << log();
    const ClientProcess::Exit end = client.stop();
    EXPECT_EQ(end.code, 0);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    // At 1280 x 720 a dp is a pixel: the box's top-left corner lies at
    // (910, 260), 230 dp above the pointer less 10; right of its one line of text.
    EXPECT_TRUE(popupBoxAt(open, w, 1150, 280)) << "the tooltip is open before Escape";
    EXPECT_FALSE(popupBoxAt(closed, w, 1150, 280)) << "and gone after it";
    EXPECT_EQ(log().find("excecao ignorada"), std::string::npos);
}

TEST_F(LinksEndToEndTest, AMouseClickOnAnItemLinkInTheLogOpensItsPopup) {
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_DUMP_EV=", "QZ_CHAT_LINKTEST=click", "QZ_OPEN_SEQ=nada,nada", shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return firstEvent("qz:entered") >= 0; }, 180)) << log();
    const json pushed = json::parse(service.control(
        R"({"op": "chat-push", "channel": 1, "name": "Bia", "id": 77, "text": "olha {0} aqui",)"
        R"( "links": [{"kind": "item", "id": 7, "quality": 3, "name": "Anel de Safira", "icon": "4030200180538"}]})"));
    const std::string token = "[item:7:3:Anel de Safira#4030200180538]";
    ASSERT_EQ(pushed["text"], "olha " + token + " aqui") << pushed.dump();

    // The hook clicks once the log shows the link; the popup then opens.
    ASSERT_TRUE(client.waitUntil([&] { return log().find("QZ_CHAT_LINKTEST: clique em") != std::string::npos; }, 180))
        << log();
    EXPECT_NE(log().find(token, log().find("QZ_CHAT_LINKTEST: clique em")), std::string::npos) << log();
    EXPECT_TRUE(client.waitUntil([&] { return log().find("QZ_CHAT_LINKTEST: popup aberto") != std::string::npos; }, 120))
        << log();
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(shot(1, pixels, w, h)) << log();
    client.stop();
    EXPECT_EQ(log().find("excecao ignorada"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
