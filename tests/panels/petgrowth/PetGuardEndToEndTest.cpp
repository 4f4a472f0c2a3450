// The real program against the fake service's guard document: the pet
// window's guard button opens the outer guard panel (the pet window is then
// closed so that it no longer covers it), the first guard's door
// opens the inner one beside it, a pet card dragged onto the first outer
// position is placed, and guard 0's upgrade, short of tokens, goes through
// the gold confirmation (answered by the automatic-answer hook) and the
// security password.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameHelpers.h"
#include "support/IconColour.h"
#include "support/PanelEndToEnd.h"

namespace qz::test::petguard_e2e {
namespace {

using json = nlohmann::json;

class PetGuardEndToEndTest : public PanelEndToEndTest<> {
protected:
    json petCalls() { return serviceCalls("petgrowth-log"); }
    json callsOf(const std::string& method) { return callArgs("petgrowth-log", method); }

    // Pixels of the shot before `step` within 4 of the fake service's colour
    // of the icon of `code` (routes_icon.py icon_colour).
    long iconPixels(int step, const std::string& code) {
        std::vector<unsigned char> px;
        int w = 0, h = 0;
        if (!shot(step, px, w, h)) return -1;
        return pixelsNear(px, iconColour(iconPath(code)), 4);
    }
};

TEST_F(PetGuardEndToEndTest, OpensBothPanelsPlacesADraggedPetAndUpgradesWithGoldAndThePassword) {
    service.setValue("iconArt", "true");
    // Card 0 (the strongest candidate, pet 7002) dragged to the middle of
    // outer position 0; both in the outer panel's dp.
    ASSERT_TRUE(startPanel("1280x720",
                           // The step after the door opens waits for the
                           // inner panel it opens, its replies and icons,
                           // which keep the service's and the content
                           // server's time.
                           "press:w,petact:guard,press:w,pact:pet-guard:open:1,wait:pet-guard-inside,"
                           "pdrag:pet-guard:259.7:50.3:150.4:128.3,pact:pet-guard:upgrade:0,nada,"
                           "mset:m-in=807092,press:modal:go,nada",
                           {"QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1"}))
        << client.error();
    ASSERT_TRUE(readBareMap()) << log();
    // Both panels side by side: most of the middle of the screen changed.
    const long changed = changedSinceBareMap(5);  // the step after the wait for the inner panel
    ASSERT_GE(changed, 0) << log();
    EXPECT_GT(changed, panelArea() / 3);
    // The script's last step has come: every call it makes has been sent.
    std::vector<unsigned char> last;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(10, last, w, h)) << log();
    keepShots("petguard-1280x720");
    // The inner panel shows guard 1's second slot, where the service keeps
    // the sacred dragon: its icon is on screen once the door opened it.
    const long before = iconPixels(3, "5010100000061"), after = iconPixels(5, "5010100000061");
    EXPECT_LT(before, 20);
    EXPECT_GT(after, 200) << before;
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("putUpPet").empty(); }, 180)) << petCalls().dump();
    EXPECT_EQ(callsOf("putUpPet"), json::array({json::array({nullptr, 0, 7002})}));
    // Short of tokens: gold first, then the repeat with the password, once.
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] Guarda melhorada!") != std::string::npos; }, 180))
        << petCalls().dump() << log();
    json upgrades = json::array();
    for (const json& call : petCalls())
        if (call.value("method", "") == "upGuardSid") upgrades.push_back(call);
    ASSERT_EQ(upgrades.size(), 2u) << upgrades.dump();
    EXPECT_EQ(upgrades[0]["args"], json::array({nullptr, 0, 1}));
    EXPECT_FALSE(upgrades[0].contains("passwordOk"));
    EXPECT_EQ(upgrades[1]["args"], json::array({nullptr, 0, 1}));
    EXPECT_EQ(upgrades[1].value("passwordOk", false), true);
    const std::string text = log();
    EXPECT_NE(text.find("OPEN petact:guard"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    // Only the script's own step names the password.
    std::string rest = text;
    for (std::size_t at; (at = rest.find("OPEN mset:m-in=807092")) != std::string::npos;) rest.erase(at, 21);
    EXPECT_EQ(rest.find("807092"), std::string::npos);
}

}  // namespace
}  // namespace qz::test::petguard_e2e
