// The real program against the fake service's mysterious merchant: a walk to
// the merchant of map 1001 and its click open the roulette's menu; the book
// roulette's ring comes with the service's push, a free spin is recorded by
// the service and the light runs around the ring (the lit slot, drawn with
// its halo's flat colour, moves from one screenshot to the next) until it
// stops on the slot the service picked; the claim closes the wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::roleta_e2e {
namespace {

using json = nlohmann::json;

struct Size {
    int width, height;
};

class RoletaEndToEndTest : public EndToEndTest<::testing::TestWithParam<Size>> {
protected:
    // The service's log of the roulette's calls: "method args" in order.
    std::vector<json> roletaCalls() {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "minigames-log"})"), nullptr, false);
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"])
            if (c.value("method", "").rfind("roleta", 0) == 0) out.push_back(c);
        return out;
    }
    bool called(const std::string& method) {
        for (const json& c : roletaCalls())
            if (c.value("method", "") == method) return true;
        return false;
    }
    bool clickSent(long long npc) {
        const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        if (!log.is_object() || !log["log"].is_array()) return false;
        for (const json& e : log["log"])
            if (e.value("path", "") == "/api/rpc" && e["body"].is_object() &&
                e["body"].value("method", "") == "clickNpc" && e["body"]["args"] == json::array({nullptr, npc}))
                return true;
        return false;
    }
    bool picture(const std::string& name, std::vector<unsigned char>& px, int& w, int& h) {
        const std::filesystem::path path = cache / "shots" / name;
        return client.waitUntil([&] { return readFinishedScreenshot(path, px, w, h); }, 120);
    }
};

bool near(const unsigned char* p, int r, int g, int b, int tolerance) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
};

// The wheel's frame: the box of its lavender border; empty when not drawn.
Box wheelBox(const std::vector<unsigned char>& px, int w, int h) {
    Box box{w, h, -1, -1};
    long n = 0;
    auto wheel = [&](int x, int y) {
        return y >= 0 && y < h && near(&px[(static_cast<std::size_t>(y) * w + x) * 4], 0xb0, 0x7c, 0xff, 8);
    };
    // A pixel of the wheel's face, which spans many rows: the head-up
    // display's EXP bar ends in nearly the same violet, a strip a few
    // pixels high, and is left out.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (wheel(x, y) && (wheel(x, y - 6) || wheel(x, y + 6))) {
                ++n;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    if (n < 200) return Box{};
    return box;
}

// The slot whose halo shows in its flat ring colour (the lit slot's, drawn
// fully opaque; the trailing slots' halos are faded and never match), from
// the angle of those pixels around the wheel's centre; -1 without any.
int litSlot(const std::vector<unsigned char>& px, int w, const Box& box) {
    static const int kRings[4][3] = {{40, 230, 90}, {40, 120, 255}, {190, 70, 255}, {255, 130, 20}};
    double sx = 0, sy = 0;
    long n = 0;
    const double bw = box.right - box.left + 1, bh = box.bottom - box.top + 1;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            for (const auto& c : kRings)
                if (near(p, c[0], c[1], c[2], 6)) {
                    sx += (x - box.left) / bw * 466.0;
                    sy += (y - box.top) / bh * 542.6;
                    ++n;
                    break;
                }
        }
    if (n < 40) return -1;
    const double dx = sx / n - 233.0, dy = sy / n - 271.0;  // the ring's centre inside the 2 dp border
    const double r = std::hypot(dx, dy);
    if (r < 90 || r > 190) return -1;
    const double turn = (std::atan2(dy, dx) + M_PI / 2) / (2 * M_PI);
    return (static_cast<int>(std::lround(turn * 12)) % 12 + 12) % 12;
}

TEST_P(RoletaEndToEndTest, AMerchantClickOpensTheWheelThatStopsOnTheServiceSlot) {
    const Size size = GetParam();
    writeLeanSettings();
    service.setValue("iconArt", "true");
    service.control(R"({"op": "roleta-on"})");
    service.control(R"({"op": "roleta-set", "spins": [7]})");
    // The merchant is tapped once the map is whole (QZ_NPC_TAP_AT), and the
    // panel script begins with its wait, held by the wheel alone: a wait for
    // the wheel the merchant's click opens (the
    // hook opens no panel of its own, so the wheel is the merchant's), the
    // book roulette, a free spin, two steps of looking, the claim and a look
    // after it. A picture before each step ("passoN") and one 0.75 s after it
    // ("doN"), the steps 1.5 s apart: the spin of about 2.5 s from its reply
    // has stopped 3.75 s after the spin step, and the wheel closes 0.7 s after
    // the claim's reply. The real pace: a slow frame then spans a small part
    // of the spin, as does a frame of the lean settings' 20 a second.
    ASSERT_TRUE(start({"QZ_WINDOW=" + std::to_string(size.width) + "x" + std::to_string(size.height),
                       "QZ_CLOCK_RATE=1", "QZ_SAY_LOG=1", "QZ_NPC_TAP=7301", "QZ_NPC_TAP_AT=0", "QZ_SYSPANEL=-",
                       "QZ_SYSPANEL_DO=wait:roleta;book;spin;olhar;olhar;claim;olhar", shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return called("roletaClaim"); }, 240)) << log();
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    ASSERT_TRUE(picture("passo7.bmp", px, w, h)) << log();

    // The click on the merchant went out and named him in every roulette call.
    EXPECT_TRUE(clickSent(7301));
    std::vector<std::string> order;
    for (const json& c : roletaCalls()) {
        order.push_back(c.value("method", ""));
        EXPECT_EQ(c["args"][0], nullptr);
        EXPECT_EQ(c["args"][1], 7301) << c.dump();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"roletaOpen", "roletaSpin", "roletaClaim"}));
    const std::vector<json> calls = roletaCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0]["args"][2], json({{"bagCurrency", {{"gold", "paper"}, {"silver", "paper"}}}}));
    EXPECT_EQ(calls[1]["args"][2], json({{"paid", 0}}));

    // Before the spin: the wheel at rest, nothing lit.
    ASSERT_TRUE(picture("passo3.bmp", px, w, h)) << log();
    ASSERT_EQ(w, size.width);
    ASSERT_EQ(h, size.height);
    const Box box = wheelBox(px, w, h);
    ASSERT_GT(box.right - box.left, w / 5) << "the wheel is not on screen";
    EXPECT_EQ(litSlot(px, w, box), -1);
    // While it spins the light moves on.
    std::set<int> lit;
    for (const char* name : {"do3.bmp", "passo4.bmp", "do4.bmp"}) {
        ASSERT_TRUE(picture(name, px, w, h)) << log();
        const int slot = litSlot(px, w, wheelBox(px, w, h));
        EXPECT_GE(slot, 0) << name;
        lit.insert(slot);
    }
    EXPECT_GE(lit.size(), 2u) << "the lit slot did not move";
    // Stopped: the service's slot stays lit, at rest and just before the claim.
    for (const char* name : {"do5.bmp", "passo6.bmp"}) {
        ASSERT_TRUE(picture(name, px, w, h)) << log();
        EXPECT_EQ(litSlot(px, w, wheelBox(px, w, h)), 7) << name;
    }
    // After the claim the wheel is gone.
    ASSERT_TRUE(picture("passo7.bmp", px, w, h)) << log();
    EXPECT_LT(wheelBox(px, w, h).right, 0) << "the wheel is still open after the claim";

    const std::string text = log();
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    EXPECT_EQ(text.find("Nao foi possivel"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (const char* name : {"passo2", "do2", "passo3", "do3", "passo4", "do4", "passo5", "do5", "passo6",
                                 "do6", "passo7"}) {
            std::error_code ec;
            std::filesystem::copy_file(cache / "shots" / (std::string(name) + ".bmp"),
                                       std::filesystem::path(keep) /
                                           ("roleta-" + std::to_string(size.width) + "-" + name + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoletaEndToEndTest, ::testing::Values(Size{800, 600}, Size{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test::roleta_e2e
