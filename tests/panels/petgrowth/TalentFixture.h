#pragma once
// The talent window and its stone bag against the fake service: the talent
// document the tests share, the markup of either panel, and pointer events
// given in a panel's own dp and sent through the game's pointer chain in
// window pixels, so that both panels see them as a player's would.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/WindowDrag.h"
#include "panels/petgrowth/PetTalent.h"
#include "panels/petgrowth/PetTalentStones.h"
#include "rml/Rml.h"
#include "tests/game/PanelFixture.h"
#include "support/PanelOnScreen.h"

namespace qz::test {

// Page 1 slot 3 learned (level 1 -> 2 for 1.234.567 points), slot 10
// holding stone 5001, slot 11 empty; page 3 slot 10 empty; in the bag three
// of stone 5002, one of 5001 and an entry without a stone.
inline nlohmann::json talentDoc(nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json doc = {
        {"tal", {{"10003", 7001}, {"10010", 7101}}},
        {"inTal", {{"10010", 5001}}},
        {"empty", {{"10011", 7200}, {"30010", 7200}}},
        {"next", {{"10003", 7002}, {"10005", 7999}}},
        {"info",
         {{"7001", {{"name", "Ataque"}, {"lv", 1}, {"upExp", 0}, {"rlv", 1}}},
          {"7002", {{"name", "Ataque"}, {"lv", 2}, {"upExp", 1234567}, {"rlv", 40}}},
          {"5001", {{"name", "Pedra Rubra"}, {"icon", "4130330000001"}, {"color", 2}, {"p", 12.9}}},
          {"5002", {{"name", "Pedra Azul"}, {"icon", "4130330000002"}, {"color", 1}, {"p", 30}}}}},
        {"b", {{"1", {{"t", 5002}, {"n", 3}}}, {"2", {{"t", 5001}, {"n", 1}}}, {"3", {{"n", 4}}}}},
        {"points", 500},
        {"level", 80},
        {"gold", 1},
        {"overview", {"Ataque +10"}}};
    doc.update(extra);
    return doc;
}

class TalentFixture : public PanelFixture<PetTalent> {
protected:
    TalentFixture() : PanelFixture("pet-talent") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 80);
    }
    PetTalent& openTalent(const json& doc = talentDoc()) {
        EXPECT_TRUE(game->openSysPanel("pet-talent"));
        PetTalent* p = panel();
        if (!p) throw std::runtime_error("no talent panel");
        view();
        if (!doc.is_null()) result("initTalentPanelData", true, doc);
        return *p;
    }
    // The bag opened from the talent window's own link, as a player opens it.
    PetTalentStones& openBag() {
        act("stones");
        PetTalentStones* b = bag();
        if (!b || !b->open) throw std::runtime_error("no stone bag");
        view();
        return *b;
    }
    PetTalentStones* bag() {
        auto it = game->sysPanels.find("pet-talent-stones");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<PetTalentStones*>(it->second.get());
    }
    // A click on an element of the bag, as the framework hands it.
    void bagAct(const std::string& a, const std::string& id = "") {
        bag()->action(a, id);
        view();
    }
    static std::string dynOf(SysPanel& p) {
        Rml::Element* e = p.document ? p.document->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string();
    }
    std::string dyn() { return dynOf(*panel()); }

    // The window pixel of a point of `p` (panel dp).
    SDL_FPoint windowPixel(SysPanel& p, float x, float y) {
        return panelPointOnScreen(ui, p, x, y);
    }
    // One pointer event at a point of `p` (panel dp), through the game's
    // pointer chain in window pixels.
    void pointerAt(int phase, SysPanel& p, float x, float y) {
        const SDL_FPoint at = windowPixel(p, x, y);
        game->handlePointer(phase, at.x, at.y);
    }
    // The mouse moved to a point of `p` as the interface receives it: the
    // document under it hands the event to its own panel.
    void mouseTo(SysPanel& p, float x, float y) {
        const SDL_FPoint at = windowPixel(p, x, y);
        ui.context()->ProcessMouseMove(static_cast<int>(at.x), static_cast<int>(at.y), 0);
    }
    // A press at one point, moves in four steps and the release at another,
    // each point in the dp of its own panel.
    void dragBetween(SysPanel& from, float x0, float y0, SysPanel& to, float x1, float y1) {
        pointerAt(0, from, x0, y0);
        for (int step = 1; step <= 4; ++step) {
            // Three moves of 10 dp in the first panel, the last over the other.
            const float t = static_cast<float>(step) / 4.0f;
            if (&from == &to) {
                pointerAt(1, from, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
            } else if (step < 4) {
                pointerAt(1, from, x0 + 10.0f * static_cast<float>(step), y0);
            } else {
                pointerAt(1, to, x1, y1);
            }
        }
        pointerAt(2, to, x1, y1);
        view();
    }
};

// The centre of bag cell j (0-27) of the shown page.
inline float bagCellX(int j) { return 262.5f + 37.0f * static_cast<float>(j % 4) + 17.0f; }
inline float bagCellY(int j) { return 66.0f + 38.0f * static_cast<float>(j / 4) + 17.0f; }

}  // namespace qz::test
