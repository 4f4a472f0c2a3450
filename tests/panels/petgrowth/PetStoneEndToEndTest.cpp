// The real program against the fake service's stone document: the script
// opens "Joias Shaku" by its key, chooses the gem that five make the next
// of, types a quantity into the panel's own field and composes; the
// service records the call and answers with the new bag, whose new gem
// appears on screen (its icon is a picture of a colour of its own).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameHelpers.h"
#include "support/IconColour.h"
#include "support/PanelEndToEnd.h"

namespace qz::test::petstone_e2e {
namespace {

using json = nlohmann::json;

class PetStoneEndToEndTest : public PanelEndToEndTest<> {
protected:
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

TEST_F(PetStoneEndToEndTest, ATypedQuantityIsComposedAndTheNewGemShowsInTheBag) {
    service.setValue("iconArt", "true");
    // The field lies at (202, 194) dp, 60 x 22, in the compose tab.
    ASSERT_TRUE(startPanel("1280x720",
                           "pet-stone,pact:pet-stone:gem:901,ptap:pet-stone:250:205,press:End,press:Backspace,"
                           "type:2,pact:pet-stone:compose,nada,nada",
                           {"QZ_SAY_LOG=1"}))
        << client.error();
    ASSERT_TRUE(readBareMap()) << log();
    const long changed = changedSinceBareMap(2);
    ASSERT_GE(changed, 0) << log();
    EXPECT_GT(changed, panelArea() / 3);
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("composePetStone").empty(); }, 180))
        << serviceCalls("petgrowth-log").dump() << log();
    EXPECT_EQ(callsOf("composePetStone"), json::array({json::array({nullptr, 901, 2})}));
    ASSERT_TRUE(waitForLog("[say] Síntese concluída!")) << log();
    std::vector<unsigned char> last;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(8, last, w, h)) << log();
    keepShots("petstone-1280x720");
    // The gem the compose makes: before it only the bench's product cell
    // shows it, after it a bag cell (five sixths of that side) too.
    const long before = iconPixels(6, "4130220000902"), after = iconPixels(8, "4130220000902");
    EXPECT_GT(before, 0);
    EXPECT_GT(after, before + before / 3) << before;
    const std::string text = log();
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
}

}  // namespace
}  // namespace qz::test::petstone_e2e
