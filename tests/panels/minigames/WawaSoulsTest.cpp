// The fortune panel's souls: where the places lie and which one a point
// hits, the pet list's order and the lock flag as tables; then the pet-soul
// page in a game signed in to the fake service, fed states through the
// service: open, closed and empty places, the lock and level-up marks, the
// soul menu, the colour steps and their tier gate, and the calls each act
// sends with its arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/DragPicture.h"
#include "app/ui/WindowDrag.h"
#include "panels/minigames/Wawa.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "tests/panels/growth/SignedInPanel.h"
#include "tests/support/ModalClicks.h"
#include "tests/support/QueuedMouse.h"
#include "tests/support/WindowSizeName.h"
#include "support/PanelOnScreen.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST(WawaSoulRules, PlacesLieOnTheBagGridAndTheRingOfTheirView) {
    struct Row {
        int place, view;
        bool shown;
        float x, y;
    };
    const Row rows[] = {
        {1, 1, true, 426.1f, 63.6f},    {4, 1, true, 614.1f, 63.6f},   {5, 2, true, 426.1f, 126.2f},
        {16, 1, true, 614.1f, 251.5f},  {101, 1, true, 240.9f, 57.2f}, {104, 1, true, 323.3f, 238.0f},
        {108, 1, true, 169.3f, 91.2f},  {109, 2, true, 240.9f, 57.2f}, {116, 2, true, 169.3f, 91.2f},
        {109, 1, false, 0, 0},          {101, 2, false, 0, 0},         {0, 1, false, 0, 0},
        {17, 1, false, 0, 0},           {100, 1, false, 0, 0},         {117, 2, false, 0, 0},
    };
    for (const Row& r : rows) {
        float x = 0, y = 0;
        EXPECT_EQ(soulPlacePos(r.place, r.view, x, y), r.shown) << r.place << "/" << r.view;
        if (!r.shown) continue;
        EXPECT_FLOAT_EQ(x, r.x) << r.place;
        EXPECT_FLOAT_EQ(y, r.y) << r.place;
    }

    struct Hit {
        float x, y;
        int view, place;
    };
    const Hit hits[] = {
        {426.1f, 63.6f, 1, 1},      // a corner belongs to its cell
        {488.7f, 121.8f, 1, 1},     // so does the opposite one
        {488.75f, 70, 1, 0},        // the gap between two bag cells
        {490, 70, 1, 2},
        {676.6f, 309.6f, 1, 16},
        {250, 70, 1, 101},
        {250, 70, 2, 109},          // the same point in the other half
        {360, 170, 2, 111},
        {10, 10, 1, 0},
        {std::nanf(""), 70, 1, 0},
    };
    for (const Hit& h : hits) EXPECT_EQ(soulPlaceAt(h.x, h.y, h.view), h.place) << h.x << "," << h.y << "/" << h.view;
}

TEST(WawaSoulRules, PetsAreListedByStateGrowthAndLevel) {
    const json pets = json::array({
        {{"id", 1}, {"state", 1}, {"growRate", 3}, {"level", 90}},
        {{"id", 2}, {"state", 0}, {"growRate", 1}, {"level", 5}},
        {{"id", 3}, {"state", 0}, {"growRate", 2}, {"level", 1}},
        {{"id", 4}, {"state", 0}, {"growRate", 1}, {"level", 9}},
        {{"petId", 12}, {"state", 0}, {"growRate", 1}, {"level", 5}},  // equal to 2: list order kept
        {{"name", "sem id"}},
        {{"id", 0}, {"petId", 99}},  // "id" wins, and 0 is not listed
        {{"id", "7"}},                // missing keys read as 0
        5,
    });
    std::vector<std::int64_t> order;
    for (const json& p : sortPetsForSouls(pets)) order.push_back(p.contains("id") ? std::stoll(p["id"].is_string() ? p["id"].get<std::string>() : std::to_string(p["id"].get<long long>())) : p["petId"].get<long long>());
    EXPECT_EQ(order, (std::vector<std::int64_t>{3, 4, 2, 12, 7, 1}));
    EXPECT_TRUE(sortPetsForSouls(json::object()).empty());
    EXPECT_TRUE(sortPetsForSouls(nullptr).empty());
}

TEST(WawaSoulRules, LockFlagsAndQualityColours) {
    struct Row {
        json soul;
        bool locked;
    };
    const Row rows[] = {
        {{{"lock", true}}, true},  {{{"lock", 1}}, true},      {{{"lock", "2"}}, true},
        {{{"lock", -1}}, true},    {{{"lock", false}}, false}, {{{"lock", 0}}, false},
        {{{"lock", "x"}}, false},  {{{"lock", nullptr}}, false}, {json::object(), false},
        {json::array({1}), false},
    };
    for (const Row& r : rows) EXPECT_EQ(soulLocked(r.soul), r.locked) << r.soul.dump();
    const std::pair<double, const char*> colours[] = {{0, "#ffffff"}, {1, "#00cd00"}, {2, "#4876ff"},
                                                      {3, "#9a32cd"}, {4, "#fa5b05"}, {9, "#fa5b05"},
                                                      {-2, "#ffffff"}, {2.7, "#4876ff"}, {std::nan(""), "#ffffff"}};
    for (const auto& [c, hex] : colours) EXPECT_STREQ(soulQualityColour(c), hex) << c;
}

json soul(int sid, const char* name, int color, int level = 1, double exp = 0, json lock = false, int prop = 1,
          double up = 300) {
    return {{"sid", sid}, {"exp", exp}, {"lock", lock},
            {"tpl", {{"name", name}, {"color", color}, {"level", level}, {"upExp", up}, {"propType", prop},
                     {"iconCode", std::string("c") + std::to_string(sid)}}}};
}

class WawaSoulsTest : public SignedInPanelTest<Wawa> {
protected:
    WawaSoulsTest() : SignedInPanelTest("guess") {}

    void SetUp() override {
        SignedInPanelTest::SetUp();
        if (HasFatalFailure()) return;
        service.control(R"({"op": "minigames-reset"})");
    }
    // The pet-soul page over the service's state with these keys replaced.
    Wawa& page(const json& data = json::object()) {
        if (!data.empty()) service.control(json{{"op", "fortune-set"}, {"data", data}}.dump());
        game->openSysPanel("guess");
        Wawa& p = *panel();
        act("mode", "1");
        settle("extractCardActivityGetData");
        EXPECT_TRUE(pumpUntil([&] {
            const json& pets = p.sortedPets();
            return pets.is_array() && !pets.empty();
        }));
        frame(0);
        return p;
    }
    int count(const std::string& text) {
        const std::string m = dyn();
        int n = 0;
        for (std::size_t at = m.find(text); at != std::string::npos; at = m.find(text, at + 1)) ++n;
        return n;
    }
    bool hasArea(const char* act, const std::string& id) {
        return shows(std::string("data-act=\"") + act + "\" data-id=\"" + id + "\"");
    }
    // A click on the element of the page that carries the act and the id,
    // through the framework's listener; a click on nothing shown fails.
    void click(const std::string& a, const std::string& id = "") {
        Rml::ElementDocument* doc = panel()->document;
        Rml::Element* e = doc ? doc->QuerySelector("[data-act=\"" + a + "\"][data-id=\"" + id + "\"]") : nullptr;
        if (!e) {
            ADD_FAILURE() << "nothing to click for " << a << " " << id;
            return;
        }
        e->DispatchEvent("click", {});
        frame(0);
    }
};

TEST_F(WawaSoulsTest, PlacesShowWhatTheStateHolds) {
    Wawa& p = page({{"soulExp", 60},
                    {"soulBagData",
                     {{"open", 10},
                      {"data",
                       {{"1", soul(11, "Alma do Lobo", 1, 2, 40, false, 3, 100)},       // can level up
                        {"2", soul(12, "Alma Velha", 2, 10, 900, 0, 4, 100)},     // top level: never
                        {"3", soul(0, "Sem id", 1)},                               // no soul
                        {"4", {{"sid", 14}, {"tpl", json::object()}}},             // empty template
                        {"5", soul(15, "Alma & <Cia>", 4, 1, 0, "1", 5, 9000)},    // locked, escaped
                        {"11", soul(16, "Fora", 1)}}}}},                            // closed place
                    {"petSouls",
                     {{"7003", {{"openNum", 3}, {"openNum2", 2},
                                {"data", {{"1", soul(21, "Alma do Tigre", 1, 1, 0, true)}, {"10", soul(22, "Alma B", 2)}}}}}}}});
    ASSERT_EQ(p.selectedPetId, 7003);  // the first listed pet
    // Bag places 11..16 and pet slots 104..108 are closed; the view shows 101..108.
    EXPECT_EQ(count("wb-soul-closed.png"), 6 + 5);
    EXPECT_EQ(count("wb-soul-filled.png"), 3 + 1);
    for (int place : {11, 16, 104, 108}) EXPECT_TRUE(hasArea("closed", std::to_string(place))) << place;
    EXPECT_FALSE(hasArea("closed", "103"));
    EXPECT_FALSE(p.slotHasSoul(3));
    EXPECT_FALSE(p.slotHasSoul(4));
    EXPECT_FALSE(p.slotHasSoul(11));
    EXPECT_TRUE(p.slotHasSoul(101));
    // The level-up mark: 40 + 60 reaches 100 below level 10.
    EXPECT_TRUE(hasArea("up", "1"));
    EXPECT_FALSE(hasArea("up", "2"));
    EXPECT_FALSE(hasArea("up", "5"));
    // The lock image on the locked bag soul only, never on a pet slot.
    EXPECT_EQ(count("slot_lock.png"), 1);
    EXPECT_TRUE(shows("Alma &amp; &lt;")) << dyn();  // escaped, and cut to the cell
    // Each filled bag place has its menu button; pet slots have none.
    EXPECT_EQ(count("data-act=\"menu\""), 3);
    EXPECT_TRUE(shows("data-tip=\"s101\""));
    EXPECT_TRUE(shows("Experiencia motivada: 60"));

    // The other half: 109 and 110 open, 111..116 closed.
    click("view", "2");
    EXPECT_EQ(count("wb-soul-closed.png"), 6 + 6);
    EXPECT_TRUE(hasArea("closed", "111"));
    EXPECT_FALSE(hasArea("closed", "110"));
    EXPECT_TRUE(shows("data-tip=\"s110\""));
    EXPECT_EQ(p.slotAt(250, 70), 109);
}

TEST_F(WawaSoulsTest, MalformedStatesDrawEveryPlaceWithDefaults) {
    struct Row {
        const char* name;
        json state;
        int closed;        // closed places drawn (bag and ring)
        bool bagSoul;      // place 1 holds a soul
        bool orange;       // drawn in the top quality's colour
    };
    const Row rows[] = {
        {"not objects", {{"soulBagData", "lixo"}, {"petSouls", 7}}, 8, false, false},  // a full bag, a closed ring
        // A count that is no number reads as 0: every bag place closed.
        {"wrong members",
         {{"soulBagData", {{"open", "x"}, {"data", json::array({1, 2})}}}, {"petSouls", {{"7003", "nada"}}}}, 24, false,
         false},
        {"text template, huge counts",
         {{"soulBagData", {{"open", 1e300}, {"data", {{"1", {{"sid", "9"}, {"tpl", "{\"name\":\"Texto\",\"color\":9}"}}}}}}},
          {"petSouls", {{"7003", {{"openNum", 1e300}, {"data", {{"1", 5}}}}}}}},
         0, true, true},
    };
    for (const Row& r : rows) {
        Wawa& p = page(r.state);
        EXPECT_EQ(count("wb-soul-closed.png"), r.closed) << r.name;
        EXPECT_EQ(count("wb-soul-closed.png") + count("wb-soul-open.png") + count("wb-soul-filled.png"), 24) << r.name;
        EXPECT_EQ(p.slotHasSoul(1), r.bagSoul) << r.name;
        EXPECT_FALSE(p.slotHasSoul(101)) << r.name;
        EXPECT_EQ(shows("color:#fa5b05"), r.orange) << r.name;
        act("close");
    }
}

TEST_F(WawaSoulsTest, TheSoulMenuOpensBesideItsPlaceAndSendsItsActs) {
    setEnv("QZ_MODAL_AUTO", "1");
    Wawa& p = page();
    click("menu", "1");
    EXPECT_EQ(p.menuSlot, 1);
    EXPECT_TRUE(shows("Trancar"));
    click("menu", "1");  // the same place closes it
    EXPECT_EQ(p.menuSlot, 0);
    click("menu", "2");
    click("menu", "3");  // another place moves it
    EXPECT_EQ(p.menuSlot, 3);
    act("menu", "4");  // the bag's right column (no soul there): held at 618
    EXPECT_TRUE(shows("<div class=\"menu\" style=\"left:618.00dp; top:65.60dp;")) << dyn();
    click("menu", "2");
    EXPECT_TRUE(shows("Destrancar"));  // the service's soul 2 is locked

    click("lock", "2");
    EXPECT_EQ(p.menuSlot, 0);
    settle("lockSoul");
    ASSERT_EQ(calls("lockSoul").size(), 1u);
    EXPECT_EQ(calls("lockSoul")[0], json::array({nullptr, 2}));
    settle("extractCardActivityGetData");
    frame(0);
    click("menu", "2");
    EXPECT_TRUE(shows("Trancar"));  // unlocked by the service, shown after the fresh state
    click("menu", "2");

    // Declined questions send nothing: a level-up, and breaking a purple soul.
    setEnv("QZ_MODAL_AUTO", "0");
    click("up", "1");
    click("menu", "3");
    click("transform", "3");
    frame(0);
    EXPECT_TRUE(calls("soulLevelUp").empty());
    EXPECT_TRUE(calls("transformExp").empty());
    EXPECT_EQ(p.menuSlot, 3);  // the menu stays as it was

    // A level-up names the pet only for a pet place.
    setEnv("QZ_MODAL_AUTO", "1");
    click("up", "1");
    settle("soulLevelUp");
    settle("extractCardActivityGetData");
    frame(0);
    click("up", "102");
    settle("soulLevelUp");
    const std::vector<json> ups = calls("soulLevelUp");
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0], json::array({nullptr, 1}));
    EXPECT_EQ(ups[1], json::array({nullptr, 102, 7003}));
    settle("extractCardActivityGetData");
    frame(0);

    // A green soul breaks at once, a purple one after the question.
    click("menu", "1");
    click("transform", "1");
    EXPECT_EQ(p.menuSlot, 0);
    settle("transformExp");
    settle("extractCardActivityGetData");
    frame(0);
    click("menu", "3");
    click("transform", "3");
    settle("transformExp");
    const std::vector<json> breaks = calls("transformExp");
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_EQ(breaks[0], json::array({nullptr, 1, false}));
    EXPECT_EQ(breaks[1], json::array({nullptr, 3, false}));
    settle("extractCardActivityGetData");
    frame(0);
    EXPECT_FALSE(p.slotHasSoul(1));  // the service broke both
    EXPECT_FALSE(p.slotHasSoul(3));
}

TEST_F(WawaSoulsTest, ColoursStepWithinTheTierAndDecomposeAfterTheQuestion) {
    setEnv("QZ_MODAL_AUTO", "1");
    struct Row {
        double tier;
        std::vector<int> steps;  // resolveColor after each "color"
        const char* toast;       // of the refused step, "" none
    };
    const Row rows[] = {
        {5, {3, 1, 2, 3}, ""},  // from the start colour 2
        {1, {1, 2, 2, 2}, "Nível Diamante Laranja ou acima pode desmontar de uma vez todas as almas azuis e inferiores"},
        {4, {2}, "Nível Diamante Laranja ou acima pode desmontar de uma vez todas as almas azuis e inferiores"},
    };
    for (const Row& r : rows) {
        Wawa& p = page({{"pmLevel", r.tier}});
        game->hud->toastText.clear();
        for (std::size_t i = 0; i < r.steps.size(); ++i) {
            click("color");
            EXPECT_EQ(p.resolveColor, r.steps[i]) << r.tier << " step " << i;
        }
        EXPECT_EQ(toast(), r.toast) << r.tier;
        act("close");
    }
    // The colour name in its quality colour, then the question and the call.
    Wawa& p = page({{"pmLevel", 5}});
    for (int i = 0; i < 3 && p.resolveColor != 1; ++i) click("color");
    ASSERT_EQ(p.resolveColor, 1);
    EXPECT_TRUE(shows("color:#ffffff; text-align:left; font-weight:bold; white-space:nowrap; overflow:hidden;\">Branco"))
        << dyn();
    click("resolve");
    settle("transformExp");
    EXPECT_EQ(calls("transformExp").back(), json::array({nullptr, 1, true}));

    // Without membership nothing is asked or sent.
    service.control(R"({"op": "fortune-set", "data": {"pmLevel": 0}})");
    click("mode", "0");
    settle("extractCardActivityGetData");
    act("mode", "1");
    settle("extractCardActivityGetData");
    const std::size_t before = calls("transformExp").size();
    click("resolve");
    frame(0);
    EXPECT_EQ(toast(), "Somente os membros do diamante podem usar a função de decompor");
    EXPECT_EQ(calls("transformExp").size(), before);
}

TEST_F(WawaSoulsTest, PetsPageThroughTheListAndKeepTheirChoice) {
    Wawa& p = page();
    // The service's three pets: one page, no paging areas.
    EXPECT_TRUE(shows("1 / 1"));
    EXPECT_FALSE(shows("data-act=\"petpage\""));
    click("pet", "7002");
    EXPECT_EQ(p.selectedPetId, 7002);
    EXPECT_TRUE(shows("wb-pet-on.png"));
    act("pet", "abc");  // not a number: the first pet again
    EXPECT_EQ(p.selectedPetId, 7003);

    // 27 pets, as the pet list push brings them: three pages.
    json list = json::array();
    for (int i = 0; i < 27; ++i)
        list.push_back({{"id", 500 + i}, {"name", "Pet " + std::to_string(i)}, {"level", 100 - i}, {"state", 0}});
    push("onInitViewPetMngP", json::array({{{"list", list}}}));
    frame(0);
    EXPECT_EQ(p.selectedPetId, 500);
    EXPECT_TRUE(shows("1 / 3"));
    EXPECT_TRUE(hasArea("petpage", "1"));
    EXPECT_FALSE(hasArea("petpage", "-1"));
    click("petpage", "1");
    click("petpage", "1");
    EXPECT_TRUE(shows("3 / 3"));
    EXPECT_FALSE(hasArea("petpage", "1"));
    EXPECT_TRUE(hasArea("petpage", "-1"));
    EXPECT_TRUE(shows("Pet 26 Lv.74"));
    act("petpage", "1");  // arriving anyway past the end: back on the third page at the next build
    EXPECT_EQ(p.petPage, 2);
    EXPECT_EQ(p.selectedPetId, 500);  // still listed, so still chosen
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

TEST_F(WawaSoulsTest, ClosedPlacesExplainThemselvesOrSellTheNextSlot) {
    setEnv("QZ_SAY_LOG", "1");
    struct Row {
        const char* name;
        json state;
        int place;
        const char* toast;     // "" none
        const char* question;  // "" none: nothing asked
    };
    const json pet4 = {{"7003", {{"openNum", 4}, {"openNum2", 0}}}};
    const json pet8 = {{"7003", {{"openNum", 8}, {"openNum2", 2}}}};
    const Row rows[] = {
        {"a bag place", {{"soulBagData", {{"open", 10}}}}, 14, "Slot bloqueado.", ""},
        {"a slot opened by level", {{"petSlotLevels", {10, 20, 30}}, {"petSouls", pet4}}, 103 + 2,
         "Bloqueado — abre subindo o nivel do mascote.", ""},
        {"a slot of a listed level", {{"petSlotLevels", {10, 20, 30, 40, 50}}, {"petSouls", pet4}}, 105,
         "Bloqueado — abre com o mascote no nivel 50.", ""},
        {"the first five first", {{"petSouls", pet4}}, 112, "Abra os 5 primeiros slots do mascote antes de comprar mais.", ""},
        {"too little experience", {{"petSouls", pet8}, {"bagExpandCost", {{"3", 500}}}, {"soulExp", 499}}, 116,
         "Experiência motivada insuficiente: precisa de 500.", ""},
        {"the next slot for sale", {{"petSouls", pet8}, {"bagExpandCost", {{"3", 500}}}, {"soulExp", 500}}, 116, "",
         "Abrir mais um slot de alma por 500 de experiência motivada?"},
        {"no price", {{"petSouls", pet8}, {"bagExpandCost", json::object()}, {"soulExp", 500}}, 116, "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Wawa& p = page(r.state);
        if (r.place > 108) click("view", "2");
        game->hud->toastText.clear();
        click("closed", std::to_string(r.place));
        EXPECT_EQ(toast(), r.toast);
        const std::string question = modalMessage(*game);
        if (*r.question) {
            EXPECT_NE(question.find(r.question), std::string::npos) << question;
            ASSERT_TRUE(clickModal(*game, "go"));
            frame(0);
            settle("openPetSoulBag");
            EXPECT_EQ(calls("openPetSoulBag").back(), json::array({nullptr, 7003}));
        }
        click("view", "1");
        act("close");
        (void)p;
    }
    EXPECT_EQ(calls("openPetSoulBag").size(), 1u);
}

TEST_F(WawaSoulsTest, TheSliderChoosesTheShareToInject) {
    Wawa& p = page({{"soulExp", 1000},
                    {"soulBagData",
                     {{"data",
                       {{"1", soul(11, "Alma do Lobo", 1, 2, 100, false, 3, 300)},
                        {"2", soul(12, "Alma Presa", 2, 1, 0, true)},
                        {"3", soul(13, "Alma Cheia", 2, 1, 300, false, 1, 300)}}}}}});
    // A locked soul, or one without room to grow, opens nothing.
    click("menu", "2");
    click("inject", "2");
    EXPECT_EQ(p.injectSlot, 0);
    click("menu", "3");
    click("inject", "3");
    EXPECT_EQ(toast(), "Experiência não é suficiente");
    EXPECT_EQ(p.injectSlot, 0);

    click("menu", "1");
    click("inject", "1");
    ASSERT_EQ(p.injectSlot, 1);
    EXPECT_DOUBLE_EQ(p.injectMax, 200);
    EXPECT_TRUE(shows("Injeção de experiência"));
    EXPECT_TRUE(shows("100/300"));
    struct Drag {
        float pressX, pressY, toX;
        double amount;
    };
    const Drag drags[] = {
        {302.5f, 200, 302.5f, 100},  // the middle
        {225, 200, 225, 0},          // the left end
        {300, 200, 500, 200},        // past the right end
        {216, 200, 380, 0},          // pressed beside the band: nothing moves
        {388, 214, 225.8f, 1},       // the band's corner; 0.516 of a unit rounds up
    };
    double last = 0;
    for (const Drag& d : drags) {
        p.pointer(0, d.pressX, d.pressY);
        p.pointer(1, (d.pressX + d.toX) / 2, d.pressY);
        p.pointer(2, d.toX, d.pressY);
        const double want = d.pressX < 217 ? last : d.amount;
        EXPECT_DOUBLE_EQ(p.injectAmount, want) << d.pressX << " -> " << d.toX;
        last = p.injectAmount;
        EXPECT_EQ(p.dragFrom, 0) << "the dialog never starts a soul drag";
    }
    frame(0);
    EXPECT_TRUE(shows("Injetar: 1"));
    p.pointer(0, 302.5f, 200);
    p.pointer(2, 302.5f, 200);
    click("expok");
    EXPECT_EQ(p.injectSlot, 0);
    settle("putInToExp");
    ASSERT_EQ(calls("putInToExp").size(), 1u);
    EXPECT_EQ(calls("putInToExp")[0], json::array({nullptr, 1, 0.5}));

    // Left at zero, OK closes the dialog and sends nothing.
    settle("extractCardActivityGetData");
    frame(0);
    click("menu", "1");
    click("inject", "1");
    ASSERT_EQ(p.injectSlot, 1);
    click("expok");
    EXPECT_EQ(p.injectSlot, 0);
    frame(0);
    EXPECT_EQ(calls("putInToExp").size(), 1u);
}

TEST_F(WawaSoulsTest, SoulsAreDraggedBetweenTheBagAndThePet) {
    setEnv("QZ_SAY_LOG", "1");
    Wawa& p = page({{"soulBagData",
                     {{"data",
                       {{"1", soul(11, "Alma do Lobo", 1, 1, 0, false, 3)},
                        {"2", soul(12, "Alma da Coruja", 1, 1, 0, false, 4)},
                        {"3", soul(13, "Alma do Urso", 1, 1, 0, false, 7)}}}}},
                    {"petSouls",
                     {{"7003",
                       {{"openNum", 5}, {"openNum2", 4},
                        {"data", {{"2", soul(21, "Alma do Tigre", 1, 1, 0, false, 4)},
                                  {"11", soul(22, "Alma da Serpente", 2, 1, 0, false, 3)}}}}}}}});
    auto centre = [&](int place, float& x, float& y) {
        ASSERT_TRUE(p.slotPos(place, x, y)) << place;
        x += 31;
        y += 29;
    };
    auto drag = [&](int from, int to, float distance = -1) {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        centre(from, x0, y0);
        if (distance >= 0) x1 = x0 + distance, y1 = y0;
        else centre(to, x1, y1);
        p.pointer(0, x0, y0);
        p.pointer(1, (x0 + x1) / 2, (y0 + y1) / 2);
        p.pointer(1, x1, y1);
        frame(0);
        p.pointer(2, x1, y1);
        frame(0);
    };
    struct Row {
        const char* name;
        int from, to;
        float distance;      // a drop this far from the press instead of onto `to`
        const char* toast;   // "" none
        json sent;           // null: nothing sent
    };
    const Row rows[] = {
        {"a click, not a drag", 1, 1, 8.0f, "", nullptr},
        {"onto the same place", 1, 1, -1, "", nullptr},
        {"onto a closed slot", 1, 106, -1, "", nullptr},
        {"a class the pet holds in the hidden half", 1, 101, -1,
         "A mesma classe de alma não pode aparecer duas vezes no mesmo mascote.", nullptr},
        {"a swap with the soul of that class", 2, 102, -1, "", json::array({nullptr, 2, 102, 7003})},
        {"a new class", 3, 103, -1, "", json::array({nullptr, 3, 103, 7003})},
        {"between bag places", 1, 5, -1, "", json::array({nullptr, 1, 5, -1})},
        {"a pet soul into the bag", 102, 6, -1, "", json::array({nullptr, 102, 6, 7003})},
        {"from an empty place", 7, 8, -1, "", nullptr},
    };
    std::size_t sent = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        game->hud->toastText.clear();
        drag(r.from, r.to, r.distance);
        EXPECT_EQ(toast(), r.toast);
        EXPECT_FALSE(p.dragging);
        if (!r.sent.is_null()) {
            settle("moveSoul");
            ++sent;
        }
        const std::vector<json> moves = calls("moveSoul");
        ASSERT_EQ(moves.size(), sent);
        if (!r.sent.is_null()) EXPECT_EQ(moves.back(), r.sent);
        settle("extractCardActivityGetData");
        frame(0);
    }
    // A drag 8.1 dp long is a drag: the soul follows the pointer, its place drawn without it.
    float x = 0, y = 0;
    ASSERT_TRUE(p.slotHasSoul(5));  // the wolf, moved there by the service
    centre(5, x, y);
    p.pointer(0, x, y);
    p.pointer(1, x + 8.1f, y);
    frame(0);
    EXPECT_TRUE(p.dragging);
    Rml::Element* picture = dragPictureElement(&ui);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsVisible(true));
    EXPECT_EQ(picture->GetLocalProperty("opacity"), "0.85");
    EXPECT_FALSE(picture->GetAttribute("src", std::string()).empty());
    p.pointer(2, 10, 10);  // dropped outside every place
    frame(0);
    EXPECT_FALSE(picture->IsVisible(true));
    EXPECT_EQ(calls("moveSoul").size(), sent);
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {


// The souls dragged as the player's mouse drags them, queued and routed by
// the shell, at the client's window sizes: from one bag place to another and
// from the bag onto the pet; the service hears each move.
class WawaSoulsShellDragTest : public WawaSoulsTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
    // Window pixels of a place's middle, the panel placed as the hub places it.
    SDL_FPoint placeCentre(Wawa& p, int place) {
        float x = 0, y = 0;
        EXPECT_TRUE(p.slotPos(place, x, y)) << place;
        return onScreen(p, x + 31, y + 29);
    }
    // Window pixels of a point of the panel (its own dp).
    SDL_FPoint onScreen(Wawa& p, float x, float y) {
        return panelPointOnScreen(ui, p, x, y);
    }
};

TEST_P(WawaSoulsShellDragTest, SoulsMoveInTheBagAndOntoThePet) {
    ASSERT_TRUE(passLoadingScreen());
    Wawa& p = page({{"soulBagData",
                     {{"data", {{"1", soul(11, "Alma do Lobo", 1, 1, 0, false, 3)},
                                {"3", soul(13, "Alma do Urso", 1, 1, 0, false, 7)}}}}},
                    {"petSouls", {{"7003", {{"openNum", 5}, {"openNum2", 4}, {"data", json::object()}}}}}});
    QueuedMouse mouse(ui, *game, [&] {
        frame(0);
        ui.update();
    });
    mouse.drag(placeCentre(p, 1), placeCentre(p, 5));
    settle("moveSoul");
    EXPECT_FALSE(p.dragging);
    settle("extractCardActivityGetData");
    frame(0);
    ui.update();
    mouse.drag(placeCentre(p, 3), placeCentre(p, 103));
    settle("moveSoul");
    EXPECT_EQ(calls("moveSoul"),
              (std::vector<json>{json::array({nullptr, 1, 5, -1}), json::array({nullptr, 3, 103, 7003})}));
}

// A soul of the pet dragged back into the bag, and the injection slider
// dragged by the mouse: the share it shows is the one the service is sent.
TEST_P(WawaSoulsShellDragTest, APetSoulGoesBackToTheBagAndTheSliderSetsTheShare) {
    ASSERT_TRUE(passLoadingScreen());
    Wawa& p = page({{"soulExp", 1000},
                    {"soulBagData", {{"data", {{"1", soul(11, "Alma do Lobo", 1, 2, 100, false, 3, 300)}}}}},
                    {"petSouls",
                     {{"7003", {{"openNum", 5}, {"openNum2", 4},
                                {"data", {{"2", soul(21, "Alma do Tigre", 1, 1, 0, false, 4)}}}}}}}});
    QueuedMouse mouse(ui, *game, [&] {
        frame(0);
        ui.update();
    });
    mouse.drag(placeCentre(p, 102), placeCentre(p, 6));
    settle("moveSoul");
    EXPECT_FALSE(p.dragging);
    EXPECT_FALSE(shows("opacity: 0.85;")) << "the dragged soul goes with the drop";
    EXPECT_EQ(calls("moveSoul"), (std::vector<json>{json::array({nullptr, 102, 6, 7003})}));
    settle("extractCardActivityGetData");
    frame(0);

    click("menu", "1");
    click("inject", "1");
    ASSERT_EQ(p.injectSlot, 1);
    ASSERT_DOUBLE_EQ(p.injectMax, 200);
    struct Drag {
        float pressX, toX;  // panel dp, on the slider's band
        double amount;      // of the 200 there is room for
    };
    // The mouse lands on whole pixels: at 800 x 600 a pixel is about two units.
    const Drag drags[] = {
        {225, 302.5f, 100},  // from the left end to the middle
        {302.5f, 500, 200},  // past the right end
        {380, 263.75f, 50},  // back to a quarter
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.amount);
        mouse.drag(onScreen(p, d.pressX, 200), onScreen(p, d.toX, 200));
        frame(0);
        ui.update();
        EXPECT_NEAR(p.injectAmount, d.amount, 2.0);
        EXPECT_TRUE(shows("Injetar: " + std::to_string(static_cast<int>(p.injectAmount)) + "<")) << dyn();
        EXPECT_EQ(p.dragFrom, 0) << "the dialog never starts a soul drag";
    }
    const double share = p.injectAmount / 200;
    click("expok");
    EXPECT_EQ(p.injectSlot, 0);
    settle("putInToExp");
    EXPECT_EQ(calls("putInToExp"), (std::vector<json>{json::array({nullptr, 1, share})}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WawaSoulsShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

TEST_F(WawaSoulsTest, TipsExplainThePlaceUnderThePointer) {
    auto tpl = [](const char* name, int color, int prop, int level, const char* next) {
        return json{{"name", name}, {"color", color}, {"propType", prop}, {"level", level}, {"upExp", 300},
                    {"iconCode", "x"}, {"desc", std::string("efeito de ") + name}, {"nextDesc", next}};
    };
    Wawa& p = page({{"soulBagData",
                     {{"open", 12},
                      {"data",
                       {{"1", {{"sid", 1}, {"exp", 40}, {"tpl", tpl("Lobo", 1, 3, 2, "mais ataque")}}},
                        {"2", {{"sid", 2}, {"tpl", tpl("Coruja", 2, 4, 9, "")}}},
                        {"4", {{"sid", 4}, {"tpl", tpl("Velha", 3, 5, 10, "nada")}}}}}}},
                    {"bagExpandCost", {{"4", 800}}},
                    {"petSouls",
                     {{"7003",
                       {{"openNum", 8}, {"openNum2", 2},
                        {"data", {{"1", {{"sid", 7}, {"tpl", tpl("Azul cinco", 2, 5, 1, "")}}},
                                  {"2", {{"sid", 8}, {"tpl", tpl("Roxa", 3, 2, 1, "")}}},
                                  {"3", {{"sid", 9}, {"tpl", tpl("Azul um", 2, 1, 1, "")}}}}}}}}}});
    struct Row {
        const char* key;
        int view;
        std::vector<std::string> lines;  // in order; empty: no box
        const char* corner;              // the box's "left:...; top:..." or ""
    };
    const Row rows[] = {
        {"s1", 1, {"Lobo Lv.2", "Experiência: 40/300", "Efeito atual: efeito de Lobo", "Efeito do próximo nível: mais ataque"},
         "left:212.10dp; top:63.60dp;"},  // 210 wide: past the right edge, to the left
        {"s2", 1, {"Coruja Lv.9", "Experiência: 0/300", "Efeito atual: efeito de Coruja"}, ""},
        {"s4", 1, {"Velha Lv.10", "Efeito atual: efeito de Velha"}, "left:400.10dp; top:63.60dp;"},  // opens to the left
        {"s112", 2, {"Bloqueado — abre por 800 de experiência motivada"}, ""},
        {"s112", 1, {}, ""},  // a place of the hidden half
        {"s14", 1, {}, ""},   // a closed bag place
        {"s5", 1, {}, ""},    // an open empty place
        {"all", 1, {"Visão geral da vida e da alma", "Roxa Lv.1 + efeito de Roxa", "Azul um Lv.1 + efeito de Azul um",
                    "Azul cinco Lv.1 + efeito de Azul cinco"}, ""},
        {"resolve", 1, {"Use [Uma decomposição chave]"}, ""},
        {"outra", 1, {}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        if (p.view != r.view) click("view", std::to_string(r.view));
        setEnv("QZ_WAWA_TIP", r.key);
        frame(0);
        frame(0);
        const std::string m = dyn();
        const std::size_t box = m.find("<div class=\"menu\"");
        if (r.lines.empty()) {
            EXPECT_EQ(box, std::string::npos) << m.substr(box == std::string::npos ? 0 : box, 300);
            continue;
        }
        ASSERT_NE(box, std::string::npos);
        if (*r.corner) EXPECT_EQ(m.find(r.corner, box), box + 25) << m.substr(box, 120);
        std::size_t at = box;
        for (const std::string& line : r.lines) {
            const std::size_t next = m.find(line, at);
            EXPECT_NE(next, std::string::npos) << line;
            if (next != std::string::npos) at = next;
        }
        if (std::string(r.key) == "s2" || std::string(r.key) == "s4")
            EXPECT_EQ(m.find("Efeito do próximo nível", box), std::string::npos);
    }
    // A pet without souls, and the box hidden while the injection dialog is open.
    service.control(R"({"op": "fortune-set", "data": {"petSouls": {}}})");
    click("mode", "0");
    settle("extractCardActivityGetData");
    act("mode", "1");
    settle("extractCardActivityGetData");
    setEnv("QZ_WAWA_TIP", "all");
    frame(0);
    frame(0);
    EXPECT_TRUE(shows("Nenhuma alma equipada."));
    click("menu", "1");
    click("inject", "1");
    ASSERT_NE(p.injectSlot, 0);
    EXPECT_FALSE(shows("Nenhuma alma equipada."));
}

}  // namespace
}  // namespace qz::test
