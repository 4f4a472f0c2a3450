// The two guard panels over their one shared state: clicks, placing pets,
// upgrades paid with tokens or gold (and the security password the service
// may then ask for), the merged guard document, the pushes, and the drag of
// a pet card onto an outer or an inner slot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/WindowDrag.h"
#include "game/GameHelpers.h"
#include "net/NetThread.h"
#include "panels/petgrowth/PetGuard.h"
#include "panels/petgrowth/PetgrowthState.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "support/QueuedMouse.h"
#include "support/ShellMouse.h"
#include "support/WindowSizeName.h"
#include "tests/game/PanelFixture.h"
#include "support/PanelOnScreen.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

json guardDoc(json extra = json::object()) {
    json doc = {{"lvData", json::object()},
                {"petData", {{"1", 501}, {"11", 502}}},
                {"costs",
                 {{"0", {{"num", 10}, {"gold", 300}}},
                  {"1", {{"num", 5}, {"gold", 120}}},
                  {"2", {{"num", 5}, {"gold", 120}, {"max", true}}},
                  {"3", "texto"}}},
                {"petguardout", 10},
                {"petguardin", 4},
                {"eligiblePetIds", {7, 8}}};
    doc.update(extra);
    return doc;
}

class PetGuardTest : public PanelFixture<PetGuardOut> {
protected:
    PetGuardTest() : PanelFixture("pet-guard") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 130);
        push("onInitViewPetMngP",
             json::array({{{"list", {{{"id", 7}, {"iconUrl", "img/pets/sete.png"}}, {{"petId", 8}, {"iconCode", "4130220000301"}}}}}}));
    }

    PetGuardOut& openOuter() {
        EXPECT_TRUE(game->openSysPanel("pet-guard"));
        PetGuardOut* p = panel();
        if (!p) throw std::runtime_error("no outer guard panel");
        view();
        return *p;
    }
    PetGuardIn* inner() {
        auto it = game->sysPanels.find("pet-guard-inside");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<PetGuardIn*>(it->second.get());
    }
    GuardCache& shared() { return *game->petgrowthState->guard; }
    void innerAct(const std::string& a, const std::string& id = "") {
        inner()->action(a, id);
        view();
    }
    void answer(bool yes) {
        ASSERT_TRUE(clickModal(*game, yes ? "go" : "cancel")) << "no dialog to answer";
        view();
    }
    // Both panels open, the guard document given by the service's answer.
    void openBoth(const json& doc = guardDoc()) {
        openOuter();
        act("open", "1");
        ASSERT_NE(inner(), nullptr);
        result("getPetGuardData", true, doc);
    }
    // A design point of the outer panel in its dp.
    static float outerX(float x) { return 46.23f + x * 0.48913589f; }
    static float outerY(float y) { return 20.72f + y * 0.48913589f; }
    static float innerX(float x) { return 12.93f + x * 0.71631509f; }
    static float innerY(float y) { return 20.72f + y * 0.71631509f; }
};

TEST_F(PetGuardTest, OpeningAsksForTheGuardDataAndThePetsOnlyWhenTheListIsMissing) {
    openOuter();
    EXPECT_EQ(calls("getPetGuardData").size(), 1u);
    EXPECT_TRUE(calls("initViewPetMngP").empty());
    // An empty pet list is asked for.
    push("onInitViewPetMngP", json::array({{{"list", json::array()}}}));
    act("close");
    openOuter();
    EXPECT_EQ(calls("initViewPetMngP").size(), 1u);
    EXPECT_EQ(calls("getPetGuardData").size(), 2u);
}

TEST_F(PetGuardTest, OuterActionsClampAndSelect) {
    PetGuardOut& p = openOuter();
    const struct {
        const char* act;
        const char* id;
        int gradeTab, openGuard;
    } rows[] = {{"tab", "9", 5, 1}, {"tab", "-3", 0, 1}, {"tab", "2", 2, 1},  {"open", "0", 2, 1},
                {"open", "7", 2, 4}, {"open", "x", 2, 1}, {"tab", "abc", 0, 1}};
    for (const auto& row : rows) {
        act("page", "3");
        act(row.act, row.id);
        EXPECT_EQ(shared().gradeTab, row.gradeTab) << row.act << " " << row.id;
        EXPECT_EQ(shared().openGuard, row.openGuard) << row.act << " " << row.id;
        if (std::string(row.act) == "tab") EXPECT_EQ(shared().page, 0) << row.id;
    }
    act("page", "2");
    act("page", "-1");
    EXPECT_EQ(shared().page, 1);
    act("pick", "7");
    EXPECT_EQ(shared().selectedPetId, 7);
    act("pick", "8");
    EXPECT_EQ(shared().selectedPetId, 8);
    act("pick", "8");
    EXPECT_EQ(shared().selectedPetId, 0);
    // A 64-bit id is kept whole.
    act("pick", "5000000000");
    EXPECT_EQ(shared().selectedPetId, 5000000000LL);
    // Opening clears the selection and the scroll.
    act("close");
    (void)p;
    openOuter();
    EXPECT_EQ(shared().selectedPetId, 0);
}

TEST_F(PetGuardTest, EachPanelPlacesAndRemovesOnlyOnItsOwnSlots) {
    openBoth();
    // Without a selection nothing goes up.
    act("up", "0");
    innerAct("up", "11");
    act("pick", "7");
    innerAct("up", "3");   // an outer slot: not the inner panel's
    act("up", "12");       // an inner slot: not the outer panel's
    EXPECT_EQ(shared().selectedPetId, 7);
    act("up", "3");
    EXPECT_EQ(shared().selectedPetId, 0);  // placing clears the selection
    act("pick", "8");
    innerAct("up", "13");
    act("down", "1");
    act("down", "14");
    innerAct("down", "2");
    innerAct("down", "11");
    EXPECT_EQ(calls("putUpPet"), (std::vector<json>{json::array({nullptr, 3, 7}), json::array({nullptr, 13, 8})}));
    EXPECT_EQ(calls("putDownPet"), (std::vector<json>{json::array({nullptr, 1}), json::array({nullptr, 11})}));
}

TEST_F(PetGuardTest, UpgradesPayWithTokensOrAskForGold) {
    openBoth();
    // Guard 0: ten tokens held, ten needed: no question.
    act("upgrade", "0");
    act("upgrade", "1");  // the outer panel upgrades only guard 0
    EXPECT_FALSE(game->isModalOpen());
    // Guard 1 from the inner panel: four of five tokens, so gold is offered.
    innerAct("upgrade", "0");  // not the inner panel's
    EXPECT_FALSE(game->isModalOpen());
    innerAct("upgrade", "x");
    EXPECT_NE(modalMessage(*game).find("120"), std::string::npos) << modalMessage(*game);
    answer(false);
    innerAct("upgrade", "1");
    answer(true);
    EXPECT_EQ(inner()->lastUpgradeSid, 1);
    // Guard 2 is at the top; guard 3's entry is not an object; guard 4 has none.
    for (const char* guard : {"2", "3", "4"}) {
        act("open", guard);
        innerAct("upgrade", "1");
        EXPECT_FALSE(game->isModalOpen()) << guard;
    }
    EXPECT_EQ(calls("upGuardSid"), (std::vector<json>{json::array({nullptr, 0, 2}), json::array({nullptr, 1, 1})}));
}

TEST_F(PetGuardTest, TheSecurityPasswordGoesOnceWithTheRepeatedUpgrade) {
    openBoth();
    // Without a gold upgrade before, the request is only a message.
    innerAct("upgrade", "1");
    answer(false);
    result("upGuardSid", true, json{{"needSecurityPassword", true}, {"message", "Senha!"}});
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(toast(), "Senha!");

    innerAct("upgrade", "1");
    answer(true);
    // A flag of another kind does not ask.
    result("upGuardSid", true, json{{"needSecurityPassword", "true"}});
    EXPECT_FALSE(game->isModalOpen());
    innerAct("upgrade", "1");
    answer(true);
    result("upGuardSid", true, json{{"needSecurityPassword", true}});
    ASSERT_NE(game->characterState->modalDoc, nullptr);
    // The shared password dialog, its input masked.
    const std::string prompt = game->characterState->modalDoc->GetInnerRML();
    EXPECT_NE(prompt.find("type=\"password\""), std::string::npos) << prompt;
    Rml::Element* input = game->characterState->modalDoc->GetElementById("m-in");
    ASSERT_NE(input, nullptr);
    input->SetAttribute("value", "segredo");
    answer(true);
    const std::vector<json> sent = calls("upGuardSid");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], json::array({nullptr, 1, 1, "segredo"}));
    // The password is kept nowhere in the panels' state.
    EXPECT_EQ(shared().data.dump().find("segredo"), std::string::npos);
}

TEST_F(PetGuardTest, ResultsMergeOnlyWholeDocumentsAndShowTheServersMessage) {
    openBoth();
    result("getPetGuardData", true, json{{"petData", {{"1", 9}}}});  // no "lvData": not merged
    EXPECT_EQ(panel()->slotPetId(1), 501);
    result("putUpPet", true, json{{"lvData", 1}, {"petData", {{"0", 7}}}, {"message", "Colocado."}});
    EXPECT_EQ(panel()->slotPetId(0), 7);
    EXPECT_EQ(panel()->slotPetId(1), 0);  // the new "petData" replaces the old one whole
    EXPECT_EQ(shared().data["petguardin"], 4);  // members the result lacks stay
    EXPECT_EQ(toast(), "Colocado.");
    const struct {
        const char* method;
        bool ok;
        json value;
        const char* toast;
    } rows[] = {
        {"getPetGuardData", false, json{{"message", "Nada"}}, ""},
        {"putDownPet", false, json{{"message", "Não pode."}}, "Não pode."},
        {"putDownPet", false, json(), "O servidor recusou a acao."},
        {"putUpPet", false, json("texto"), "O servidor recusou a acao."},
        {"upGuardSid", true, json::array({{{"message", "Melhorou!"}}}), "Melhorou!"},
        {"upGuardSid", true, json{{"message", 5}}, "5"},
        {"getPetEvolutionData", false, json{{"message", "outro"}}, ""},
    };
    for (const auto& row : rows) {
        game->hud->toastText.clear();
        result(row.method, row.ok, row.value);
        EXPECT_EQ(toast(), row.toast) << row.method << " " << row.value.dump();
    }
    // A slot value past any id, negative or of another kind reads empty.
    result("getPetGuardData", true, json{{"lvData", 1}, {"petData", {{"0", -5}, {"1", "12"}, {"2", {1}}, {"3", 1e300}}}});
    EXPECT_EQ(panel()->slotPetId(0), 0);
    EXPECT_EQ(panel()->slotPetId(1), 12);
    EXPECT_EQ(panel()->slotPetId(2), 0);
    EXPECT_GT(panel()->slotPetId(3), 0);
}

TEST_F(PetGuardTest, PushesMergeTokensAndRedrawBothPanels) {
    openBoth();
    auto innerDyn = [&] {
        Rml::Element* e = inner()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string();
    };
    push("onUPP", json::array({{{"petguardout", 25}}}));
    EXPECT_EQ(shared().data["petguardout"], 25);
    EXPECT_EQ(shared().data["petguardin"], 4);
    push("onUPP", json::array({{{"dressResCode", "1"}}}));
    EXPECT_EQ(shared().data["petguardout"], 25);
    // A pet placed on guard 1's second slot shows on the inner panel.
    EXPECT_EQ(innerDyn().find("data-act=\"down\" data-id=\"12\""), std::string::npos) << innerDyn();
    push("onUpdatePetGuardData", json{{"lvData", 2}, {"petguardin", 9}, {"petData", {{"12", 8}}}});
    EXPECT_EQ(shared().data["petguardin"], 9);
    EXPECT_NE(innerDyn().find("data-act=\"down\" data-id=\"12\""), std::string::npos) << innerDyn();
    const json before = shared().data;
    for (const json& payload : {json(), json(5), json("texto"), json::array(), json::array({nullptr}),
                                json::array({{{"petData", 1}}}), json::array({json::array({{{"lvData", 1}}})})}) {
        push("onUpdatePetGuardData", payload);
        push("onUPP", payload);
        EXPECT_EQ(shared().data, before) << payload.dump();
    }
}

TEST_F(PetGuardTest, ADraggedCardLandsOnAnEmptyOuterSlotOnly) {
    PetGuardOut& p = openOuter();
    result("getPetGuardData", true, guardDoc());
    // The view lists the cards it shows: pets 7 and 8, in the list's order.
    ASSERT_EQ(p.cardPetIds, (std::vector<std::int64_t>{7, 8}));
    const float cardX = 250.93f + 20.05f + 5, cardY = 41.5f + 5;  // inside the second card
    const struct {
        const char* name;
        float moveBy;
        float toX, toY;
        std::vector<json> sent;
    } rows[] = {
        {"exactlySixDoesNotDrag", 6, outerX(200), outerY(210), {}},
        {"ontoEmptySlot0", 6.1f, outerX(200), outerY(210), {json::array({nullptr, 0, 8})}},
        {"ontoOccupiedSlot1", 10, outerX(200), outerY(55), {}},
        {"outsideEverySlot", 10, 5, 5, {}},
    };
    std::vector<json> expected;
    for (const auto& row : rows) {
        p.pointer(0, cardX, cardY);
        p.pointer(1, cardX + row.moveBy, cardY);
        EXPECT_EQ(shared().dragging, row.moveBy > 6) << row.name;
        if (shared().dragging) EXPECT_EQ(shared().dragIcon, iconPath("4130220000301")) << row.name;
        p.pointer(1, row.toX, row.toY);
        p.pointer(2, row.toX, row.toY);
        EXPECT_FALSE(shared().dragging) << row.name;
        for (const json& call : row.sent) expected.push_back(call);
        if (!row.sent.empty()) result("putUpPet", true, json::object());
    }
    EXPECT_EQ(calls("putUpPet"), expected);
}

TEST_F(PetGuardTest, ADragReleasedOverTheInnerPanelLandsOnItsEmptySlot) {
    openBoth();
    PetGuardOut& p = *panel();
    ASSERT_FALSE(p.cardPetIds.empty());
    // The real pointer route: press and move on the outer panel, then one
    // release that every open panel receives in its own coordinates.
    p.pointer(0, 255, 45);
    p.pointer(1, 270, 60);
    ASSERT_TRUE(shared().dragging);
    // Guard 1's first slot (11) holds a pet; the second (12) is free.
    p.pointer(2, -500, -500);
    EXPECT_TRUE(shared().dragging) << "the inner panel takes the release";
    inner()->pointer(2, innerX(200), innerY(innerSlotTop(1) + 10));
    EXPECT_FALSE(shared().dragging);
    // A release over the occupied slot ends the drag without a call.
    p.pointer(0, 255, 45);
    p.pointer(1, 270, 60);
    p.pointer(2, -500, -500);
    inner()->pointer(2, innerX(200), innerY(innerSlotTop(0) + 10));
    EXPECT_FALSE(shared().dragging);
    EXPECT_EQ(calls("putUpPet"), std::vector<json>{json::array({nullptr, 12, 7})});
    // With the inner panel closed the outer panel ends the drag itself.
    innerAct("close", "in");
    p.pointer(0, 255, 45);
    p.pointer(1, 270, 60);
    p.pointer(2, -500, -500);
    EXPECT_FALSE(shared().dragging);
}

// A pet card dragged as the player's mouse drags it, queued and routed by
// the shell at the client's window sizes, onto the slots of both panels: an
// empty slot takes the pet and the service is asked to place it, an
// occupied one takes nothing, and the dragged icon goes with the release.
class PetGuardShellDragTest : public PetGuardTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
    // Window pixels of a point of a panel (its own dp), as the hub places it.
    SDL_FPoint onScreen(SysPanel& p, float lx, float ly) {
        return panelPointOnScreen(ui, p, lx, ly);
    }
};

TEST_P(PetGuardShellDragTest, ACardLandsOnAnEmptySlotOfEitherPanel) {
    ASSERT_TRUE(mapDrawn());
    json pets = json::array();
    for (int id = 7; id <= 11; ++id) pets.push_back({{"id", id}, {"iconCode", "4130220000301"}});
    push("onInitViewPetMngP", json::array({{{"list", pets}}}));
    const json doc = guardDoc({{"eligiblePetIds", {7, 8, 9, 10, 11}}});
    PetGuardOut& p = openOuter();
    result("getPetGuardData", true, doc);
    ASSERT_EQ(p.cardPetIds.size(), 5u);
    QueuedMouse mouse(ui, *game, [&] {
        stepUndrawn(0.05);
        view();
    });
    // The middle of the grid's card i.
    auto card = [&](int i) { return onScreen(p, 250.93f + i * 20.05f + 8.8f, 41.5f + 8.8f); };
    struct Row {
        const char* name;
        bool inner;      // dropped on the inner panel, opened beside the outer one: over its slots and
                         // the grid's first cards, which only the last cards stand clear of
        int card;
        float toX, toY;  // in the dp of the panel dropped on
        int slot;        // the slot asked for; -1 nothing asked
    };
    const Row rows[] = {
        {"onto the outer panel's empty slot", false, 1, outerX(200), outerY(210), 0},
        {"onto the outer panel's occupied slot", false, 0, outerX(200), outerY(55), -1},
        {"outside every slot", false, 2, outerX(500), outerY(20), -1},
        {"onto the inner panel's empty slot", true, 4, innerX(200), innerY(innerSlotTop(1) + 10), 12},
        {"onto the inner panel's occupied slot", true, 3, innerX(200), innerY(innerSlotTop(0) + 10), -1},
    };
    std::vector<json> expected;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.inner && !inner()) {
            act("open", "1");
            ASSERT_NE(inner(), nullptr);
            result("getPetGuardData", true, doc);
            for (int i = 0; i < 20; ++i) mouse.move({1, 1});  // frames: the inner panel fades in
        }
        const std::int64_t pet = p.cardPetIds.at(static_cast<std::size_t>(row.card));
        const SDL_FPoint from = card(row.card);
        const SDL_FPoint to = row.inner ? onScreen(*inner(), row.toX, row.toY) : onScreen(p, row.toX, row.toY);
        mouse.move(from);
        EXPECT_FALSE(shared().dragging) << "no card follows a pointer whose button is up";
        mouse.press(from);
        mouse.move({from.x + 20, from.y + 20}, SDL_BUTTON_LMASK);
        EXPECT_TRUE(shared().dragging) << "the card follows the pointer";
        EXPECT_EQ(shared().dragPetId, pet);
        EXPECT_FALSE(shared().dragIcon.empty());
        mouse.move(to, SDL_BUTTON_LMASK);
        mouse.release(to);
        EXPECT_FALSE(shared().dragging) << "the dragged icon goes with the release";
        mouse.move({to.x + 30, to.y + 30});
        EXPECT_FALSE(shared().dragging) << "and stays gone while the pointer moves on";
        if (row.slot >= 0) expected.push_back(json::array({nullptr, row.slot, pet}));
        EXPECT_EQ(calls("putUpPet"), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PetGuardShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

TEST_F(PetGuardTest, TheScrollAreaScrollsAndNeverGoesBelowZero) {
    PetGuardOut& p = openOuter();
    const float x = outerX(500), y = outerY(300);
    p.pointer(0, x, y);
    EXPECT_TRUE(p.scrollingList);
    p.pointer(1, x, y - 10);
    EXPECT_NEAR(shared().listScroll, 10 / 0.48913589f, 0.01);
    p.pointer(1, x, y + 100);
    EXPECT_EQ(shared().listScroll, 0);
    p.pointer(2, x, y);
    EXPECT_FALSE(p.scrollingList);
}

TEST_F(PetGuardTest, TheInnerPanelOpensBesideTheOuterOneAndClosingTheOuterClosesBoth) {
    openBoth();
    ASSERT_TRUE(inner()->document);
    EXPECT_TRUE(inner()->open && panel()->open);
    const float so = panel()->panelScale(), si = inner()->panelScale();
    const float expected =
        std::max((250.93f - 202.76f) * so - 6 - 202.76f * si, 202.76f * si - inner()->screenWidthDp() / 2 + 4);
    EXPECT_NEAR(windowDragOffset(inner()->document).x, expected, 0.01);
    innerAct("close", "");  // not the inner panel's close
    EXPECT_TRUE(inner()->open);
    act("close", "in");  // nor the outer panel's
    EXPECT_TRUE(panel()->open);
    innerAct("close", "in");
    EXPECT_FALSE(inner()->open);
    EXPECT_TRUE(panel()->open);
    act("open", "2");
    EXPECT_TRUE(inner()->open);
    act("close");
    EXPECT_FALSE(panel()->open || inner()->open);
}

TEST_F(PetGuardTest, LeavingTheWorldStartsTheGuardStateOver) {
    openBoth();
    act("tab", "2");
    ASSERT_EQ(shared().outPanel, panel());
    game->clearWorld();
    EXPECT_EQ(shared().outPanel, nullptr);
    EXPECT_EQ(shared().inPanel, nullptr);
    EXPECT_EQ(shared().gradeTab, 5);
    EXPECT_EQ(shared().data, json::object());
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

TEST(PetGuardGrades, GrowthRatesAndTheBonusTables) {
    const std::pair<double, int> rows[] = {{1.1, 0}, {1.1001, 1}, {1.3, 1}, {1.6, 2}, {2.0, 3}, {2.5, 4}, {7, 4},
                                           {std::nan(""), 4}, {-3, 0}};
    for (const auto& [rate, grade] : rows) EXPECT_EQ(growGrade(rate), grade) << rate;
    EXPECT_EQ(fmtFloat4(0.5), "0.5000");
    EXPECT_STREQ(guardPropName(59), "Redução de Dano Físico Final +");
    EXPECT_STREQ(guardPropMax(11), "12600");
    EXPECT_EQ(guardPropName(2), nullptr);
}

class PetGuardViewTest : public PetGuardTest {
protected:
    Rml::Element* find(const std::string& selector) { return panel()->document->QuerySelector(selector); }
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string();
    }
    void listPets(int count) {
        json list = json::array(), ids = json::array();
        for (int i = 0; i < count; ++i) {
            list.push_back({{"id", 100 + i}, {"tid", i % 3}, {"growRate", 1 + 0.1 * i}});
            ids.push_back(100 + i);
        }
        push("onInitViewPetMngP", json::array({{{"list", list}}}));
        result("getPetGuardData", true, guardDoc({{"eligiblePetIds", ids}}));
    }
};

TEST_F(PetGuardViewTest, TheGridPagesFifteenCardsAndClampsItsPage) {
    PetGuardOut& p = openOuter();
    listPets(16);
    EXPECT_EQ(p.cardPetIds.size(), 15u);
    EXPECT_NE(dyn().find(">1/2<"), std::string::npos);
    // Strongest first: the highest template, then the highest growth.
    EXPECT_EQ(p.cardPetIds.front(), 114);
    act("page", "1");
    EXPECT_EQ(p.cardPetIds.size(), 1u);
    EXPECT_NE(dyn().find(">2/2<"), std::string::npos);
    act("page", "5");
    EXPECT_EQ(shared().page, 1);
    // The grade tab keeps one grade: tab 4 the lowest.
    act("tab", "4");
    for (std::int64_t id : p.cardPetIds) EXPECT_LE(id, 101) << id;
    EXPECT_EQ(shared().page, 0);
}

// A control whose click has nothing to change carries the disabled mark: the
// grade tab shown on its first page, a page control with no page to turn to,
// and an empty place while no pet is picked.
TEST_F(PetGuardViewTest, ControlsWithNothingToChangeAreMarkedInert) {
    PetGuardOut& p = openOuter();
    listPets(16);
    const auto inert = [&](const char* act, const char* id) {
        Rml::Element* e = find(std::string("[data-act=\"") + act + "\"][data-id=\"" + id + "\"]");
        EXPECT_NE(e, nullptr) << act << ":" << id;
        return e && e->HasAttribute("disabled");
    };
    ASSERT_EQ(shared().gradeTab, 5);
    EXPECT_TRUE(inert("tab", "5")) << "the tab shown";
    EXPECT_FALSE(inert("tab", "0"));
    EXPECT_TRUE(inert("page", "-1")) << "the first page";
    EXPECT_FALSE(inert("page", "1"));
    EXPECT_TRUE(inert("up", "0")) << "no pet picked";
    act("page", "1");
    EXPECT_FALSE(inert("tab", "5")) << "back to the first page";
    EXPECT_FALSE(inert("page", "-1"));
    EXPECT_TRUE(inert("page", "1")) << "the last page";
    act("pick", std::to_string(p.cardPetIds.front()));
    EXPECT_FALSE(inert("up", "0")) << "the picked pet can be placed";
}

// The window's own "Ajuda" button, pressed with the mouse as the shell hands
// it on, shows the rules: the built content must not lie over it.
TEST_F(PetGuardViewTest, TheMouseReachesTheWindowsHelpButton) {
    ASSERT_TRUE(mapDrawn());
    PetGuardOut& p = openOuter();
    listPets(3);
    frame(0);
    ASSERT_FALSE(game->isModalOpen());
    ASSERT_TRUE(shellClickElement(ui, *game, p.document->GetElementById("help")));
    view();
    EXPECT_TRUE(game->isModalOpen()) << "the rules' dialog";
    EXPECT_NE(modalMessage(*game), "");
}

TEST_F(PetGuardViewTest, APlacedSelectedPetLeavesTheGridAndTheSelection) {
    PetGuardOut& p = openOuter();
    result("getPetGuardData", true, guardDoc());
    act("pick", "7");
    EXPECT_NE(dyn().find("#ffd23acc"), std::string::npos);  // empty slots offer themselves
    act("up", "0");
    result("putUpPet", true, guardDoc({{"petData", {{"0", 7}}}}));
    EXPECT_EQ(p.cardPetIds, std::vector<std::int64_t>{8});
    EXPECT_EQ(dyn().find("Você não botou nenhum pet na posição!"), std::string::npos);
    EXPECT_NE(find("[data-act=down][data-id=\"0\"]"), nullptr);
    act("pick", "8");
    result("getPetGuardData", true, guardDoc({{"petData", {{"0", 8}}}}));
    EXPECT_EQ(shared().selectedPetId, 0);
    EXPECT_EQ(dyn().find("Você não botou nenhum pet na posição!"), std::string::npos);
}

TEST_F(PetGuardViewTest, GuardZeroAtLevelFiveHasNoUpgradeAndTheBonusListClampsItsScroll) {
    openOuter();
    json props = json::array();
    for (int k = 0; k < 20; ++k) props.push_back({{"prop", k == 19 ? 99 : 1}, {"value", 12.5}, {"label", "Sorte"},
                                                  {"max", 0.05}, {"percent", k == 19}});
    result("getPetGuardData", true, guardDoc({{"lvData", {{"0", 5}}}, {"props", props}}));
    EXPECT_EQ(find("[data-act=upgrade]"), nullptr);
    EXPECT_NE(dyn().find(">Lv5<"), std::string::npos);
    const float x = outerX(500), y = outerY(300);
    panel()->pointer(0, x, y);
    panel()->pointer(1, x, y - 1000);
    panel()->pointer(2, x, y - 1000);
    view();
    EXPECT_FLOAT_EQ(shared().listScroll, 420);
    EXPECT_NE(dyn().find(">Sorte +<"), std::string::npos);
    EXPECT_NE(dyn().find("1250.0000%<span style=\"position: static; color:#00ff00;\">/5.0000%</span>"),
              std::string::npos)
        << dyn();
    // Rows 0 to 12 lie above the area and are left out.
    int rows = 0;
    for (std::size_t at = dyn().find(">Vida +<"); at != std::string::npos; at = dyn().find(">Vida +<", at + 1)) ++rows;
    EXPECT_EQ(rows, 6);
}

TEST(PetGuardGrades, FactorTextDropsTrailingZerosAndPoint) {
    const std::pair<double, const char*> rows[] = {{12.5, "12.5"}, {10, "10"}, {0, "0"},       {0.00004, "0"},
                                                   {3.14159, "3.1416"}, {-2.5, "-2.5"}, {std::nan(""), "0"}, {1e300, "1000000000000000"}};
    for (const auto& [pct, text] : rows) EXPECT_EQ(guardFactorText(pct), text) << pct;
}

// The inner panel of guard 1 (or the one opened), rebuilt from the document.
class PetGuardInViewTest : public PetGuardViewTest {
protected:
    std::string innerDyn() {
        Rml::Element* e = inner() && inner()->document ? inner()->document->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string();
    }
    Rml::Element* innerFind(const std::string& selector) { return inner()->document->QuerySelector(selector); }
    bool shows(const std::string& text) { return innerDyn().find(text) != std::string::npos; }
    // Guard 1's bonus lines over pet 7 (grade 3 by the document) on outer
    // slot 1, unless petData says otherwise.
    json bonusDoc(json props, json extra = json::object()) {
        json doc = guardDoc({{"outerPct", 10}, {"battleColorPct", {0, 0, 0, 20}}, {"pets", {{"7", {{"color", 3}}}}},
                             {"petData", {{"1", 7}}}, {"props", props}});
        doc.update(extra);
        return doc;
    }
};

TEST_F(PetGuardInViewTest, WithoutTheGuardDocumentOnlyTheFrameAndItsTwoClickAreasShow) {
    openOuter();
    act("open", "2");
    ASSERT_NE(inner(), nullptr);
    view();
    EXPECT_NE(innerFind("[data-act=close][data-id=in]"), nullptr);
    EXPECT_NE(innerFind("[data-act=help][data-id=in]"), nullptr);
    EXPECT_EQ(innerFind("[data-act=up]"), nullptr);
    EXPECT_FALSE(shows("Lv"));
    EXPECT_FALSE(shows("Carregando"));
}

TEST_F(PetGuardInViewTest, TheCostOffersTheUpgradeOnlyWhileAboveZero) {
    const struct {
        json cost;
        const char* shown;
        bool offered;
    } rows[] = {{{{"num", 5}}, ">5<", true},
                {{{"num", 5}, {"max", true}}, ">0<", false},
                {{{"num", 0}}, ">0<", false},
                {json::object(), ">0<", false},
                {"texto", ">0<", false},
                {{{"num", "7"}, {"max", "true"}}, ">7<", true}};  // only a true boolean is the top level
    openBoth();
    for (const auto& row : rows) {
        result("getPetGuardData", true, guardDoc({{"costs", {{"1", row.cost}}}}));
        EXPECT_NE(innerDyn().find(row.shown), std::string::npos) << row.cost.dump();
        EXPECT_EQ(innerFind("[data-act=upgrade][data-id=\"1\"]") != nullptr, row.offered) << row.cost.dump();
        EXPECT_TRUE(shows(">4<")) << "the player's tokens";
    }
}

TEST_F(PetGuardInViewTest, TheLevelPicksTheGuardPicture) {
    const struct {
        json lv;
        const char* level;
        long long code;
    } rows[] = {{json::object(), "Lv1", 4130220000812LL},
                {{{"1", 1}}, "Lv1", 4130220000812LL},
                {{{"1", 0}}, "Lv1", 4130220000812LL},
                {{{"1", 3.9}}, "Lv3", 4130220000814LL},
                {{{"1", "4"}}, "Lv4", 4130220000815LL},
                {{{"0", 5}}, "Lv1", 4130220000812LL}};
    openBoth();
    for (const auto& row : rows) {
        result("getPetGuardData", true, guardDoc({{"lvData", row.lv}}));
        EXPECT_TRUE(shows(std::string(">") + row.level + "<")) << row.lv.dump();
        EXPECT_TRUE(shows("src=\"" + iconPath(std::to_string(row.code)) + "\"")) << row.lv.dump();
    }
}

TEST_F(PetGuardInViewTest, BonusLinesAreDividedBackToTheGuardsOwnShare) {
    const struct {
        json petData;
        double value;
        bool percent;
        const char* text;
    } rows[] = {
        {{{"1", 7}}, 132, false, ">Vida +100.0000<"},  // (1 + 10%) x (1 + 20%)
        {{{"1", 7}}, 0.066, true, ">Vida +5.0000%<"},
        {json::object(), 132, false, ">Vida +120.0000<"},  // no pet on the guard's outer position
        {{{"2", 7}}, 132, false, ">Vida +120.0000<"},  // another guard's position
    };
    openBoth();
    for (const auto& row : rows) {
        result("getPetGuardData", true,
               bonusDoc(json::array({{{"sid", 1}, {"prop", 1}, {"value", row.value}, {"percent", row.percent}}}),
                        {{"petData", row.petData}}));
        EXPECT_TRUE(shows(row.text)) << row.petData.dump() << " " << row.value << "\n" << innerDyn();
    }
    // The guard pet's card shows without a click area of its own.
    result("getPetGuardData", true, bonusDoc(json::array()));
    EXPECT_TRUE(shows("img/pets/sete.png"));
    EXPECT_EQ(innerFind("[data-act=down][data-id=\"1\"]"), nullptr);
}

TEST_F(PetGuardInViewTest, AtMostFourBonusLinesOfTheOpenGuardInArrayOrder) {
    json props = json::array();
    for (int i = 0; i < 8; ++i)
        props.push_back({{"sid", i % 4 == 3 ? 2 : 1}, {"prop", 999}, {"label", "Linha" + std::to_string(i)}, {"value", 1}});
    props.push_back({{"sid", "x"}, {"prop", 999}, {"label", "SemGuarda"}, {"value", 1}});
    openBoth();
    result("getPetGuardData", true, bonusDoc(props, {{"outerPct", 0}, {"petData", json::object()}}));
    for (int i : {0, 1, 2, 4}) EXPECT_TRUE(shows(">Linha" + std::to_string(i) + " +1.0000<")) << i;
    for (int i : {3, 5, 6, 7}) EXPECT_FALSE(shows(">Linha" + std::to_string(i) + " +")) << i;
    EXPECT_FALSE(shows("SemGuarda"));
    EXPECT_TRUE(shows(">Mascote de Batalha-Corajoso Adição<"));
    // Guard 2 shows its own lines only.
    act("open", "2");
    EXPECT_TRUE(shows(">Linha3 +1.0000<"));
    EXPECT_TRUE(shows(">Linha7 +1.0000<"));
    EXPECT_FALSE(shows(">Linha0 +"));
    EXPECT_TRUE(shows(">Mascote de Batalha-Leal Adição<"));
}

TEST_F(PetGuardInViewTest, EachPlacedPetShowsTheFactorOfItsGrade) {
    openBoth();
    result("getPetGuardData", true,
           guardDoc({{"petData", {{"11", 7}, {"13", 8}, {"31", 8}}},
                     {"pets", {{"7", {{"color", 2}}}, {"8", {{"color", 4}}}}},
                     {"guardianPct", {5, 10, 12.5, "20"}}}));
    EXPECT_TRUE(shows("Fator de Multiplicação<br/>+12.5%")) << innerDyn();
    EXPECT_TRUE(shows("Fator de Multiplicação<br/>+0%"));  // grade 4 lies beyond the array
    EXPECT_NE(innerFind("[data-act=down][data-id=\"11\"]"), nullptr);
    EXPECT_NE(innerFind("[data-act=down][data-id=\"13\"]"), nullptr);
    for (const char* id : {"12", "14", "15"}) EXPECT_NE(innerFind(std::string("[data-act=up][data-id=\"") + id + "\"]"), nullptr) << id;
    // Guard 3: its own slots, level and cost.
    act("open", "3");
    EXPECT_NE(innerFind("[data-act=down][data-id=\"31\"]"), nullptr);
    for (const char* id : {"32", "33", "34", "35"}) EXPECT_NE(innerFind(std::string("[data-act=up][data-id=\"") + id + "\"]"), nullptr) << id;
    EXPECT_EQ(innerFind("[data-id=\"11\"]"), nullptr);
    EXPECT_EQ(innerFind("[data-act=upgrade]"), nullptr);  // guard 3's cost entry is not an object
    EXPECT_TRUE(shows(">Mascote de Batalha-Heróico<"));
}

}  // namespace
}  // namespace qz::test
