// The real program against the fake service's talent document: the script
// opens "Talento Mascote" from its tile in the systems window and upgrades
// the first slot; the confirmation is answered yes, the service records the
// slot and the points, and the window asks for the whole document again.
// Then its link opens the stone bag beside it and a bag stone is dragged
// onto stone slot 10: the service records the fill, and the reload shows
// the new stone in the slot (each icon is a picture of a colour of its own).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameHelpers.h"
#include "support/IconColour.h"
#include "support/PanelEndToEnd.h"

namespace qz::test::pettalent_e2e {
namespace {

using json = nlohmann::json;

class PetTalentEndToEndTest : public PanelEndToEndTest<> {
protected:
    json callsOf(const std::string& method) { return callArgs("petgrowth-log", method); }

    // Pixels of the left half of the shot before `step` (where the talent
    // window stands beside the bag) within 4 of the fake service's colour of
    // the icon of `code` (routes_icon.py icon_colour).
    long iconPixelsLeft(int step, const std::string& code) {
        std::vector<unsigned char> px;
        int w = 0, h = 0;
        if (!shot(step, px, w, h)) return -1;
        return pixelsNear(px, iconColour(iconPath(code)), 4, w, w / 2);
    }
};

TEST_F(PetTalentEndToEndTest, AnUpgradeIsConfirmedSentAndFollowedByAReload) {
    service.setValue("iconArt", "true");
    // Each step acts on what the one before asked for, and the replies and
    // pictures keep wall time: a wait for the windows' replies and pictures
    // follows each step, so that the fast clock cannot bring the next one
    // first (the upgrade acts on the document the opening asked for).
    // Bag cell 0 (position 1, stone 5002) centred at (279.5, 83) of the bag
    // is dragged to stone slot 10 of the talent window, at (-353, 179.5) of
    // the bag once the two stand edge to edge. Shot 3 is taken before the
    // upgrade, 8 before the drag and 10 after its reload.
    ASSERT_TRUE(startPanel("1280x720",
                           "systems,sysact:sys:pet-talent,wait:pet-talent,pact:pet-talent:up:1,wait:pet-talent,"
                           "pact:pet-talent:stones,wait:pet-talent-stones,wait:pet-talent,"
                           "pdrag:pet-talent-stones:279.5:83:-353:179.5,wait:pet-talent,nada",
                           {"QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1"}))
        << client.error();
    ASSERT_TRUE(readBareMap()) << log();
    const long changed = changedSinceBareMap(3);
    ASSERT_GE(changed, 0) << log();
    EXPECT_GT(changed, panelArea() / 3);
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("upTalentSlotLv").empty(); }, 180))
        << serviceCalls("petgrowth-log").dump() << log();
    EXPECT_EQ(callsOf("upTalentSlotLv"), json::array({json::array({nullptr, 10001, false})}));
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("initTalentPanelData").size() >= 2; }, 180))
        << serviceCalls("petgrowth-log").dump();

    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("fillTalentStone").empty(); }, 180))
        << serviceCalls("petgrowth-log").dump() << log();
    EXPECT_EQ(callsOf("fillTalentStone"), json::array({json::array({nullptr, 1, 10010, 5002})}));
    EXPECT_TRUE(callsOf("moveStoneBagToBag").empty());
    // Opening, upgrade, bag and fill each brought a reload.
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("initTalentPanelData").size() >= 4; }, 180))
        << serviceCalls("petgrowth-log").dump();
    std::vector<unsigned char> last;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(10, last, w, h)) << log();
    keepShots("pettalent-1280x720");
    // Before the drag slot 10 shows stone 5001 and no 5002 is on the talent
    // side; the reload shows 5002 there and 5001 gone back to the bag.
    const long slotSize = 24 * 24;
    EXPECT_GT(iconPixelsLeft(8, "4130330000201"), slotSize / 2);
    EXPECT_EQ(iconPixelsLeft(8, "4130330000202"), 0);
    EXPECT_GT(iconPixelsLeft(10, "4130330000202"), slotSize / 2);
    EXPECT_EQ(iconPixelsLeft(10, "4130330000201"), 0);
    const std::string text = log();
    EXPECT_NE(text.find("OPEN sysact:sys:pet-talent"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
}

}  // namespace
}  // namespace qz::test::pettalent_e2e
