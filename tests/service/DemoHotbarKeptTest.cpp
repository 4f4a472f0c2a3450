// The local demo's hotbar as the fake service keeps it: a character enters
// the first time with the demo's own two slots, and every later entry (back
// through the character list, as the client's Ajustes › Personagens goes:
// the world's "logout", the world chosen again, the character played) gives
// the slots as the player's shortcut calls left them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/DemoService.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class DemoHotbarKeptTest : public DemoServiceTest {
protected:
    void writeArt(const std::filesystem::path&) override {}

    json reenter() {
        EXPECT_EQ(rpc("logout", json::array({nullptr}))["ok"], true);
        EXPECT_EQ(post("/api/bootstrap/attach", {{"lineId", 1}})["ok"], true);
        const json again = post("/api/bootstrap/enter", {{"characterId", 101}});
        EXPECT_EQ(again["ok"], true) << again.dump();
        return again["chosen"]["interfaceData"]["hotbarSlots"];
    }
};

TEST_F(DemoHotbarKeptTest, EveryEntryAfterTheFirstGivesTheSlotsAsThePlayerLeftThem) {
    const json skill1 = {{"i", 1}, {"t", "skill"}, {"id", 4101}};
    const json item2 = {{"i", 2}, {"t", "item"}, {"id", 21001}};
    const json skill3 = {{"i", 3}, {"t", "skill"}, {"id", 4101}};
    EXPECT_EQ(entered["chosen"]["interfaceData"]["hotbarSlots"], json::array({skill1, item2})) << entered.dump();
    struct Case {
        const char* what;
        json shortcut;  // the setShortcut argument before going back; null for none
        json slots;     // the hotbar of the entry after it
    };
    const Case cases[] = {
        {"nothing changed", nullptr, json::array({skill1, item2})},
        {"the skill onto slot 3", {{"slot", 3}, {"type", "skill"}, {"id", 4101}}, json::array({skill1, item2, skill3})},
        {"slot 2 emptied", {{"slot", 2}, {"clear", true}}, json::array({skill1, skill3})},
        {"slot 1 emptied", {{"slot", 1}, {"clear", true}}, json::array({skill3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.shortcut.is_null())
            ASSERT_EQ(rpc("setShortcut", json::array({nullptr, c.shortcut}))["result"]["ok"], true);
        EXPECT_EQ(reenter(), c.slots);
    }
}

}  // namespace
}  // namespace qz::test
