// The real program against the fake service, in three runs (in one they
// took 20 s on two cores): the Forge opened by its key with the workshop's
// stock and two celestial weapons in the bag; on the synthesis tab a side-list stack is dragged by the pointer onto the
// material slot under its ghost and synthesised with "Tudo"; on the
// celestial tab a weapon is picked, grown and, after the confirmation,
// dismantled; on the equipment tab a gem is set in the first hole of the
// lowest worn item, a hole is punched in it and an element rolled and kept;
// on the star page the first worn item, dragged onto the equipment slot,
// gains a star for three stones a try; on the pet equipment tab the first
// pet piece, dragged onto the pick cell, gains a star for four stones a try.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PanelEndToEnd.h"

namespace qz::test::forge_drag_e2e {
namespace {

using json = nlohmann::json;

// The side list's first cell (the ore of colour 2, five pieces), a point
// beside the list, and the synthesis material slot (panel dp); the star
// page's equipment slot and the pet equipment tab's pick cell.
constexpr const char* kSynthesisAndCelestialSteps =
    "tab:2;ptr:0,519.5,74;ptr:1,300,150;ptr:2,249,197;mixall;tab:4;celpick:6201;celgo;side:dismantle;celdesmw;nada";
constexpr const char* kGemHoleAndElementSteps =
    "tab:1;side:gem;sealhole:1;sealgem:6301;sealset;side:open;sockgo;side:element;mat:6101;sockgo;nada";
constexpr const char* kStarSteps =
    "tab:1;side:star;ptr:0,519.5,74;ptr:1,300,150;ptr:2,180,242;starqty:1;fortify;"
    "tab:5;side:pet-star;ptr:0,519.5,74;ptr:1,300,150;ptr:2,208,251;pstarqty:-1;pstarone;nada";

// Pixels that differ between two shots of one size.
long changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d += std::abs(int(a[i + k]) - int(b[i + k]));
        if (d > 40) ++n;
    }
    return n;
}

class ForgeDragRunTest : public PanelEndToEndTest<> {
protected:
    // The Forge opened by its key over the stocked workshop, running `steps`.
    bool startForge(const char* steps) {
        if (!json::parse(service.control(R"({"op": "forge-stock", "celestial": true, "gems": true, "stars": true, "pets": true})"))
                 .value("ok", false))
            return false;
        service.setValue("iconArt", "true");
        writeLeanSettings();
        return start({"QZ_WINDOW=800x600", "QZ_SYSPANEL=forge", std::string("QZ_SYSPANEL_DO=") + steps,
                      "QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1", shotsEnv()});
    }
    void expectCleanLog() {
        const std::string text = log();
        EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
        EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    }
};

TEST_F(ForgeDragRunTest, ADraggedStackIsSynthesisedAndACelestialWeaponGrownAndDismantled) {
    ASSERT_TRUE(startForge(kSynthesisAndCelestialSteps)) << client.error();
    // Shots before each step: 3 the synthesis page with the cell pressed,
    // 4 the ghost beside the list, 5 the stack in the slot.
    std::vector<unsigned char> pressed, ghost, placed;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(3, pressed, w, h)) << log();
    ASSERT_TRUE(shot(4, ghost, w1, h1)) << log();
    ASSERT_EQ(w1, w);
    ASSERT_TRUE(shot(5, placed, w1, h1)) << log();
    ASSERT_EQ(w1, w);
    EXPECT_GT(changed(pressed, ghost), 200) << "the ghost follows the pointer";
    EXPECT_GT(changed(pressed, placed), 200) << "the dropped stack sits in the slot";

    ASSERT_TRUE(client.waitUntil([&] { return rpcCount("materialMixAll") >= 1; }, 180)) << log();
    EXPECT_EQ(rpcCalls("materialMixAll")[0].value("args", json()), (json::array({nullptr, 5, 6102})))
        << "one drop picks the stack, no double click needed";
    EXPECT_TRUE(waitForLog("[say] Sintetização de 7 materiais com sucesso!", 60)) << log();

    ASSERT_TRUE(client.waitUntil([&] { return rpcCount("magicWeaponResolve") >= 1; }, 180)) << log();
    const std::vector<json> grown = rpcCalls("mWeaponUpgrade");
    ASSERT_EQ(grown.size(), 1u);
    EXPECT_EQ(grown[0].value("args", json()), (json::array({nullptr, 6201})));
    EXPECT_TRUE(waitForLog("[say] Arma Celestial cresceu para 0/20.", 60)) << log();
    EXPECT_EQ(rpcCalls("magicWeaponResolve")[0].value("args", json()), (json::array({6201, "", 0})));
    EXPECT_TRUE(waitForLog("[say] Arma desmontada!", 60)) << log();
    expectCleanLog();
    keepShots("forgeDrag800");
}

TEST_F(ForgeDragRunTest, AGemIsSetInTheLowestWornItemAHolePunchedAndAnElementRolledAndKept) {
    ASSERT_TRUE(startForge(kGemHoleAndElementSteps)) << client.error();
    // The gem page picks the lowest worn slot (1) by itself; its first hole
    // shows the gem once the seal data comes back (shots before the set, 5,
    // and after it, 6).
    ASSERT_TRUE(client.waitUntil([&] { return rpcCount("equipJewelSet") >= 1; }, 180)) << log();
    EXPECT_EQ(rpcCalls("equipJewelSet")[0].value("args", json()), (json::array({nullptr, 1, 1, 6301, 0})));
    std::vector<unsigned char> holeEmpty, holeSet;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(5, holeEmpty, w, h)) << log();
    ASSERT_TRUE(shot(6, holeSet, w1, h1)) << log();
    ASSERT_EQ(w1, w);
    EXPECT_GT(changed(holeEmpty, holeSet), 100) << "the gem is drawn in its hole";
    ASSERT_TRUE(client.waitUntil([&] { return rpcCount("equipPunchHole") >= 1; }, 180)) << log();
    EXPECT_EQ(rpcCalls("equipPunchHole")[0].value("args", json()), (json::array({nullptr, 1, 0})));
    EXPECT_TRUE(waitForLog("[say] Engaste perfurado com sucesso!", 60)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return rpcCount("stoneSealCommitElement") >= 1; }, 180)) << log();
    EXPECT_EQ(rpcCalls("stoneSealModifyElement").at(0).value("args", json()), (json::array({nullptr, 1, 6101, 0})));
    EXPECT_EQ(rpcCalls("stoneSealCommitElement")[0].value("args", json()), (json::array({nullptr, 1, 4, 0})))
        << "the rolled element, kept by the automatic answer";
    EXPECT_TRUE(waitForLog("[say] Mudança elemental com sucesso! Terra", 60)) << log();
    expectCleanLog();
    keepShots("forgeGem800");
}

TEST_F(ForgeDragRunTest, ADraggedWornItemAndADraggedPetPieceGainAStar) {
    ASSERT_TRUE(startForge(kStarSteps)) << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return rpcCount("forgeFortify") >= 1; }, 180)) << log();
    EXPECT_EQ(rpcCalls("forgeFortify")[0].value("args", json()), (json::array({nullptr, 7001, 3})))
        << "the dropped helmet and the three stones a try of the stepper";
    EXPECT_TRUE(waitForLog("[say] Equipamento agora possui 1 estrela(s).", 60)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return rpcCount("starOne") >= 1; }, 180)) << log();
    EXPECT_EQ(rpcCalls("starOne")[0].value("args", json()), (json::array({4, 6501, nullptr})))
        << "the dropped pet piece and four stones a try";
    EXPECT_TRUE(waitForLog("[say] Aprimoramento com sucesso para 3 estrelas!", 60)) << log();
    expectCleanLog();
    keepShots("forgeStar800");
}

}  // namespace
}  // namespace qz::test::forge_drag_e2e
