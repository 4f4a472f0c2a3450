// The skin wardrobe signed in to the fake service: its document comes from
// the service's push, is drawn through the real GL path, and an unlock goes
// to the service and comes back as the new document.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/appearance/Vestiario.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/panels/growth/SignedInPanel.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

struct Shade {
    int r = -1, g = -1, b = -1;
};
std::ostream& operator<<(std::ostream& out, const Shade& c) { return out << c.r << "," << c.g << "," << c.b; }
bool near(const Shade& c, int r, int g, int b) {
    return std::abs(c.r - r) < 14 && std::abs(c.g - g) < 14 && std::abs(c.b - b) < 14;
}

class VestiarioDrawn : public SignedInPanelTest<Vestiario> {
protected:
    VestiarioDrawn() : SignedInPanelTest("vestiario") {}

    void SetUp() override {
        SignedInPanelTest::SetUp();
        if (HasFatalFailure()) return;
        // The map's loading screen lies over everything until the map is ready.
        auto loading = [&] {
            Rml::ElementDocument* d = game->world->panels.loading.document;
            return d && ui.isDocumentVisible(d);
        };
        ASSERT_TRUE(pumpUntil([&] {
            drawn();
            return !loading();
        })) << "the map never finished loading";
    }
    void drawn() {
        GameTest::frame(1.0 / 30.0);
        SDL_Delay(3);
    }
    // The colour drawn at panel point (x, y) in dp.
    Shade at(float x, float y) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> shot = renderer.readPixels(w, h);
        const float s = panel()->panelScale() * ui.dpRatio();
        const float x0 = w / 2.0f - panel()->width() * s / 2.0f, y0 = h / 2.0f - panel()->height() * s / 2.0f;
        const int px = static_cast<int>(x0 + x * s), py = static_cast<int>(y0 + y * s);
        if (px < 0 || py < 0 || px >= w || py >= h) return {};
        const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + px) * 4;
        return {shot[i], shot[i + 1], shot[i + 2]};
    }
    std::vector<json> logged(const std::string& method) {
        const json log = json::parse(service.control(R"({"op": "vestiario-log"})"), nullptr, false);
        std::vector<json> out;
        if (log.is_object() && log.contains("calls"))
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c.value("args", json()));
        return out;
    }
};

TEST_F(VestiarioDrawn, TheServicesLooksAreDrawnAndAnUnlockComesBack) {
    Vestiario& p = openPanel("getVestiarioData");
    ASSERT_TRUE(pumpUntil([&] { return p.data.contains("weapons"); })) << "the service's wardrobe never arrived";
    for (int i = 0; i < 4; ++i) drawn();
    EXPECT_EQ(p.selectedTid, 1);  // the equipped weapon's own look is in use
    EXPECT_TRUE(near(at(420, 63), 0x3a, 0x30, 0x18)) << at(420, 63);  // the selected row
    EXPECT_TRUE(near(at(420, 90), 0x16, 0x24, 0x3a)) << at(420, 90);
    act("next");
    for (int i = 0; i < 4; ++i) drawn();
    EXPECT_TRUE(near(at(420, 63), 0x16, 0x24, 0x3a)) << at(420, 63);
    EXPECT_TRUE(near(at(420, 90), 0x3a, 0x30, 0x18)) << at(420, 90);
    EXPECT_TRUE(near(at(600, 261), 0x2f, 0x6f, 0xb8)) << at(600, 261);  // the unlock button, above its label
    // The unlock costs 100 of the gold paper the window shows (the purse's).
    const int paperBefore = p.data.value("papel", 0);
    act("unlock");
    ASSERT_TRUE(clickModal(*game, "go"));
    ASSERT_TRUE(pumpUntil([&] {
        const json* w = p.selectedWeapon();
        return w && w->value("owned", false);
    })) << "the unlocked look never came back";
    EXPECT_EQ(logged("unlockVestiarioSkin"), std::vector<json>{json::array({nullptr, 2, 1})});
    EXPECT_EQ(p.data.value("papel", 0), paperBefore - 100);
    for (int i = 0; i < 4; ++i) drawn();
    EXPECT_NE(inner("dyn").find("Aplicar visual"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
