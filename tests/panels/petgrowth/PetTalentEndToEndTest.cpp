// The real program against the fake service's talent document: the script
// opens "Talento Mascote" by its key and upgrades the first slot; the
// confirmation is answered yes, the service records the slot and the
// points, and the window asks for the whole document again.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/PanelEndToEnd.h"

namespace qz::test::pettalent_e2e {
namespace {

using json = nlohmann::json;

class PetTalentEndToEndTest : public PanelEndToEndTest<> {
protected:
    json callsOf(const std::string& method) { return callArgs("petgrowth-log", method); }
};

TEST_F(PetTalentEndToEndTest, AnUpgradeIsConfirmedSentAndFollowedByAReload) {
    // The real pace: the upgrade acts on the document the opening asked for.
    ASSERT_TRUE(startPanel("1280x720", "pet-talent,pact:pet-talent:up:1,nada",
                           {"QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1", "QZ_CLOCK_RATE=1"}))
        << client.error();
    ASSERT_TRUE(readBareMap()) << log();
    const long changed = changedSinceBareMap(1);
    ASSERT_GE(changed, 0) << log();
    EXPECT_GT(changed, panelArea() / 3);
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("upTalentSlotLv").empty(); }, 180))
        << serviceCalls("petgrowth-log").dump() << log();
    EXPECT_EQ(callsOf("upTalentSlotLv"), json::array({json::array({nullptr, 10001, false})}));
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("initTalentPanelData").size() >= 2; }, 180))
        << serviceCalls("petgrowth-log").dump();
    const std::string text = log();
    EXPECT_NE(text.find("OPEN pet-talent"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    keepShots("pettalent-1280x720");
}

}  // namespace
}  // namespace qz::test::pettalent_e2e
