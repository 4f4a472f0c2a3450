// The real program against the fake service's mailbox: the HUD's mail button
// opens the mailbox, a click reads the unread system mail with the crystals
// and the silver, "Coletar" takes them, the service moves them into the bag
// and the inventory the client reloads holds them; a new mail pushed while
// the mailbox is open makes it ask for the list again. The step script's
// screenshots are kept under "shots" (at 800x600 and at 1920x1080).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::mail_e2e {
namespace {

using json = nlohmann::json;

// Steps every 2.5 s of game time once in the map: the HUD's mail button, a
// row click, the collect button (twice, in case the first came before the
// list), the long mail, the send form, with idle steps for the screenshots.
const char* kMailScript =
    "QZ_OPEN_SEQ=espera,espera,hud:mail,espera,pact:mail:open:9006,espera,pact:mail:claim,espera,espera,"
    "pact:mail:claim,espera,pact:mail:open:9004,espera,espera,pact:mail:tab:compose,espera,espera";

class MailEndToEndTest : public EndToEndTest<::testing::TestWithParam<const char*>> {
protected:
    json mailLog() { return json::parse(service.control(R"({"op": "mail-log"})"), nullptr, false); }
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        const json log = mailLog();
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
    // The items of the last inventory the client received.
    json lastItems() {
        json items = json::array();
        for (const auto& [n, event] : dumpedEvents(cache)) {
            if (event != "qz:inventory") continue;
            const json inv = dumped(n, event);
            if (inv.is_object() && inv["inventory"].is_object() && inv["inventory"]["items"].is_array())
                items = inv["inventory"]["items"];
        }
        return items;
    }
    static const json* itemOf(const json& items, int templateId) {
        for (const json& item : items)
            if (item.is_object() && item.value("templateId", 0) == templateId && item.value("instanceId", 0) >= 9901)
                return &item;
        return nullptr;
    }
};

TEST_P(MailEndToEndTest, ReadingAndCollectingAMailFillsTheBag) {
    const std::string window = std::string("QZ_WINDOW=") + GetParam();
    ASSERT_TRUE(start({"QZ_DUMP_EV=", window, kMailScript, shotsEnv()})) << client.error();

    // The preload brought the counts before the mailbox was opened.
    ASSERT_TRUE(client.waitUntil([&] { return !calls("getMailCount").empty(); }, 180)) << mailLog().dump() << log();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("getMailAnnex").empty(); }, 240)) << mailLog().dump() << log();
    EXPECT_FALSE(calls("showMailP").empty());
    EXPECT_EQ(calls("readMail").front(), json::array({nullptr, 9006})) << "the unread mail was read on opening";
    EXPECT_EQ(calls("getMailAnnex").front(), json::array({nullptr, 9006}));

    // The service put five crystals and 2500 silver into the bag; the client's reload shows them.
    ASSERT_TRUE(client.waitUntil([&] { return itemOf(lastItems(), 21007) != nullptr; }, 180))
        << lastItems().dump() << log();
    const json items = lastItems();
    const json* crystal = itemOf(items, 21007);
    ASSERT_NE(crystal, nullptr);
    EXPECT_EQ(crystal->value("stackNum", 0), 5);
    EXPECT_EQ(crystal->value("name", ""), "Cristal Raro");
    const json log1 = mailLog();
    for (const json& m : log1["mailboxes"]["101"])
        if (m.value("id", 0) == 9006) EXPECT_EQ(m.value("stackNum", -1), 0) << "the attachment left the mail";

    // A new mail while the mailbox is open: the client asks for the list again.
    const std::size_t lists = calls("showMailP").size();
    const json pushed = json::parse(service.control(R"({"op": "mail-new"})"), nullptr, false);
    ASSERT_EQ(pushed.value("sessions", 0), 1) << pushed.dump();
    ASSERT_TRUE(client.waitUntil([&] { return calls("showMailP").size() > lists; }, 120)) << mailLog().dump() << log();

    // The screenshots of the last steps show the long mail and then the send form.
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(shot(15, pixels, width, height, 180)) << log();
    EXPECT_EQ(width > 1000, std::string(GetParam()) == "1920x1080");
    // The middle of the window is the mailbox's dark form, not the green map.
    int dark = 0, total = 0;
    for (int y = height / 2 - 20; y < height / 2 + 20; ++y)
        for (int x = width / 2 - 20; x < width / 2 + 20; ++x, ++total) {
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            dark += p[0] < 90 && p[1] < 100 && p[2] >= p[1] ? 1 : 0;
        }
    EXPECT_GT(dark * 2, total) << dark << " of " << total;
    EXPECT_EQ(client.stop().code, 0);
    EXPECT_EQ(log().find("excecao ignorada"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MailEndToEndTest, ::testing::Values("800x600", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "800x600" ? std::string("Small") : std::string("Large");
                         });

}  // namespace
}  // namespace qz::test::mail_e2e
