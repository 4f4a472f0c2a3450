// The real program, headless, against the fake service: the bank opens beside
// the bag with the stored items, an item dragged out of the panel goes to
// the bag, one dragged onto another cell swaps with it, a bag item
// double-clicked with the bank open goes to the bank, and the service sees
// each call; the temporary bag lists the waiting items.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

class StoresEndToEndTest : public EndToEndTest<> {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        service.control(R"({"op": "stores-reset"})");
    }

    bool start(const std::string& panel, const std::string& steps) {
        return EndToEndTest::start({"QZ_WINDOW=1280x720", "QZ_MODAL_AUTO=1", "QZ_SYSPANEL=" + panel,
                                    "QZ_SYSPANEL_DO=" + steps, shotsEnv()});
    }

    // The calls of one method the service saw, in order.
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "stores-log"})"));
        for (const json& entry : log["log"])
            if (entry.value("method", "") == method) out.push_back(entry["args"]);
        return out;
    }
    json charState() {
        const json log = json::parse(service.control(R"({"op": "stores-log"})"));
        return log["state"].value("101", json::object());
    }
    std::vector<int> slots(const json& list) {
        std::vector<int> out;
        for (const json& i : list) out.push_back(i.value("slotId", 0));
        std::sort(out.begin(), out.end());
        return out;
    }

    // Calls `visit` with every pixel at most `half` pixels from the window's centre on each axis.
    template <typename Visit>
    static void forCentre(const std::vector<unsigned char>& px, int w, int h, int half, Visit visit) {
        for (int y = std::max(h / 2 - half, 0); y < std::min(h / 2 + half, h); ++y)
            for (int x = std::max(w / 2 - half, 0); x < std::min(w / 2 + half, w); ++x)
                visit(&px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4]);
    }
};

TEST_F(StoresEndToEndTest, BankItemsGoToTheBagAndSwapInsideTheBank) {
    // Panel-local points: cell 0 (slot 300) centre (44, 87), cell 1 (301) (96, 87), cell 8 (308) (148, 139).
    ASSERT_TRUE(start("bank", "ptr:0,44,87;ptr:1,120,87;ptr:2,420,87;ptr:0,96,87;ptr:1,130,120;ptr:2,148,139;nada"))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return calls("bankMove").size() == 1; }, 90))
        << readFile(cache / "stderr.txt");
    // The reloads after the move bring the service's truth back.
    ASSERT_TRUE(client.waitUntil([&] { return calls("getBankInfo").size() >= 1; }, 30));
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    ASSERT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(cache / "shots" / "do6.bmp", px, w, h); }, 60))
        << readFile(cache / "stderr.txt");
    const ClientProcess::Exit end = client.stop();
    EXPECT_TRUE(end.exited);

    const std::vector<json> out = calls("bankToBag");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0][1], 300);
    EXPECT_GT(out[0][2].get<int>(), 2100) << "the local withdrawal chose a bag slot";
    const std::vector<json> moves = calls("bankMove");
    EXPECT_EQ(moves[0], json::array({nullptr, 301, 308}));
    const json state = charState();
    EXPECT_EQ(slots(state["bank"]), (std::vector<int>{301, 308}));
    bool ironInBag = false;
    for (const json& item : state["bag"]) ironInBag = ironInBag || item.value("instanceId", 0) == 9101;
    EXPECT_TRUE(ironInBag) << state.dump();

    // The bag opened beside the bank and moved to the left edge; the panel
    // stands right of it, left of the centre: its dark brown body fills the
    // second quarter of the window's width around the middle height.
    long brown = 0, area = 0;
    for (int y = h * 35 / 100; y < h * 65 / 100; ++y)
        for (int x = w / 4; x < w / 2; ++x) {
            const unsigned char* p = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            ++area;
            if (p[0] >= 20 && p[0] <= 70 && p[1] >= 12 && p[1] <= 50 && p[2] <= 30 && p[0] > p[2] + 8) ++brown;
        }
    EXPECT_GT(brown, area / 2) << "the bank panel is not on screen";
    const std::string log = readFile(cache / "stderr.txt");
    EXPECT_EQ(log.find("excecao ignorada"), std::string::npos);
}

TEST_F(StoresEndToEndTest, ADoubleClickedBagItemGoesToTheBank) {
    // The bank opens the bag beside it; the mouse double-clicks the moonstone
    // in the bag's cell 39 (slot 2140) through the event queue, and with the
    // bank open the bag's quick action deposits it.
    ASSERT_TRUE(EndToEndTest::start({"QZ_WINDOW=1280x720", "QZ_MODAL_AUTO=1", "QZ_SYSPANEL=bank",
                                     "QZ_BAG_MOUSE=dclick:39", shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return calls("bagToBank").size() == 1; }, 180))
        << readFile(cache / "stderr.txt");
    const std::vector<json> out = calls("bagToBank");
    EXPECT_EQ(out[0][1], 2140);
    // The service's truth: the stone left the bag for the first free bank slot.
    ASSERT_TRUE(client.waitUntil([&] { return slots(charState()["bank"]).size() == 4; }, 30));
    const json state = charState();
    EXPECT_EQ(slots(state["bank"]), (std::vector<int>{300, 301, 302, 308}));
    for (const json& item : state["bag"]) EXPECT_NE(item.value("instanceId", 0), 9201) << state.dump();
    client.stop();
    EXPECT_EQ(readFile(cache / "stderr.txt").find("excecao ignorada"), std::string::npos);
}

TEST_F(StoresEndToEndTest, TemporaryBagListsTheWaitingItems) {
    ASSERT_TRUE(start("tempbag", "nada;nada")) << client.error();
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    ASSERT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(cache / "shots" / "do2.bmp", px, w, h); }, 90))
        << readFile(cache / "stderr.txt");
    client.stop();
    // The red border of the quality-5 feather is drawn in the grid, in the middle of the window.
    long red = 0;
    forCentre(px, w, h, 200, [&](const unsigned char* p) {
        if (p[0] > 220 && p[1] < 60 && p[2] < 60) ++red;
    });
    EXPECT_GT(red, 60);
}

}  // namespace
}  // namespace qz::test
