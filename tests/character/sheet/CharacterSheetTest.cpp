// The character window on a real interface runtime: the sheet's markup for
// its tabs, the point buttons with their hold, the results and pushes of the
// service, the tooltip texts and the manual level-up rules. Stats and
// documents arrive through the game's own events.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "character/CharacterSheet.h"
#include "character/CharacterState.h"
#include "character/LevelUp.h"
#include "hud/HudState.h"
#include "inventory/InventoryState.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {
namespace sheet_window {

using json = nlohmann::json;

// Checks the character window in two layers: the functions that build markup or read JSON are
// called directly, while the window tests feed a game with events and read back its state, toasts
// and rendered markup. SheetWindowTest wraps the event shapes in props, push and result, and its
// sheet() renders again before each reading. SheetCallsTest runs the same window against a fake
// service and compares the calls that arrive. Holds and double clicks depend on gameTime, which
// those tests set by hand. The counter here moves on by one character per match, so overlapping
// matches count too.
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SheetBuilders, UnitsAndTemplates) {
    // Sheet units become dp at 1.35 to one, written with one decimal: 400 gives 540.0, 36 gives
    // 48.6 and 9 gives 12.2.
    EXPECT_EQ(sheetBox(289, -1, 23, 23), "left:390.1dp; top:-1.4dp; width:31.1dp; height:31.1dp;");
    EXPECT_EQ(sheetTipAttr(""), "");
    // The attribute brings its own leading space, so it can be appended straight to a tag; an
    // empty key adds nothing at all.
    EXPECT_EQ(sheetTipAttr("pos"), R"( data-tip="pos")");
    // The caption is escaped. The line height is 2dp less than the button's height: 25.6 against
    // 23.6.
    EXPECT_EQ(sheetButton("save", "", "<Ok>", 123, 400, 36, 19, "", "", 9),
              R"(<button class="vbt hit " data-act="save" data-id="" style="left:166.1dp; top:540.0dp; width:48.6dp; )"
              R"(height:25.6dp; line-height:23.6dp; font-size:12.2dp;">&lt;Ok&gt;</button>)");
    // With an empty last argument the label writes no pointer-events rule; with a key it writes
    // exactly one, which lets it receive the pointer.
    EXPECT_EQ(count(sheetLabel("a", 0, 0, 1, 1, 9, "#fff", "left", ""), "pointer-events"), 0);
    EXPECT_EQ(count(sheetLabel("a", 0, 0, 1, 1, 9, "#fff", "left", "pk"), " pointer-events:auto;"), 1);
    // A negative count shows as 0, and a half rounds up: 2.5 gives 3, where truncation would give
    // 2.
    EXPECT_EQ(sheetCount(-3.4f), "0");
    EXPECT_EQ(sheetCount(2.5f), "3");
    // The first figure is used once, for Vida, and the second twice, for both attacks.
    const std::string star = sheetSetBonus("Estrelas Reluzentes", 40, 20, 163, "star");
    EXPECT_NE(star.find("Vida 40%<br/>Ataque Físico 20%<br/>Ataque Mágico 20%"), std::string::npos) << star;
}

TEST(SheetBuilders, ItemSlots) {
    const std::string empty = sheetItemSlot("slot", nullptr, 26, 69, "Arma<br/>Celestial", 46, 34);
    // A null item still gives a clickable button, with id 0. The window tests find empty slots by
    // that id.
    EXPECT_NE(empty.find(R"(data-id="0")"), std::string::npos);
    EXPECT_NE(empty.find(">Arma<br/>Celestial</span></div></button>"), std::string::npos) << "labels are written as they are";
    struct SlotCase {
        const char* name;
        json item;
        std::vector<std::string> present, absent;
    };
    // Each row names what must and must not appear. Colours 0 and 7 both lie outside the framed
    // range. Upgrade 3 with star 5 shows only +5, not a sum or two marks. An empty iconPath counts
    // as missing, so iconCode is tried next, and with both empty no image is written.
    const std::vector<SlotCase> cases = {
        {"colour 7 has no frame", {{"instanceId", 5}, {"color", 7}}, {R"(data-id="5")"}, {"class=\"vq\"", "<img"}},
        {"colour 0 has no frame", {{"instanceId", 5}, {"color", 0}}, {}, {"class=\"vq\""}},
        {"colour 3 frame", {{"instanceId", 5}, {"color", 3}}, {"border-color:#c03bff;"}, {}},
        {"larger of upgrade and star", {{"instanceId", 5}, {"upgradeNum", 3}, {"starLevel", 5}}, {">+5</div>"}, {"+3<"}},
        {"icon code when the path is empty", {{"instanceId", 5}, {"iconPath", ""}, {"iconCode", "img/x.png"}},
         {R"(<img src="img/x.png")"}, {}},
        {"no icon at all", {{"instanceId", 5}, {"iconPath", ""}, {"iconCode", ""}}, {}, {"<img"}},
    };
    for (const SlotCase& c : cases) {
        const std::string slot = sheetItemSlot("slot", &c.item, 0, 0, "x", 34, 34);
        for (const std::string& p : c.present) EXPECT_NE(slot.find(p), std::string::npos) << c.name << ": " << slot;
        for (const std::string& a : c.absent) EXPECT_EQ(slot.find(a), std::string::npos) << c.name << ": " << slot;
    }
}

TEST(LevelUpReaders, PayloadsNumbersAndThousands) {
    // An event's payload is the first element when it arrives as a list and the value itself when
    // it is an object; an empty list gives null.
    EXPECT_EQ(eventPayload(json::array({{{"wrong", true}}}))["wrong"], true);
    EXPECT_EQ(eventPayload(json{{"a", 1}})["a"], 1);
    EXPECT_TRUE(eventPayload(json::array()).is_null());
    // Text holding a number is read as that number. A boolean, or a container that is not an
    // object, gives the fallback passed as the last argument.
    EXPECT_DOUBLE_EQ(jsonNumberAt(json{{"k", "12.5"}}, "k", -1), 12.5);
    EXPECT_DOUBLE_EQ(jsonNumberAt(json{{"k", true}}, "k", -1), -1);
    EXPECT_DOUBLE_EQ(jsonNumberAt(json::array(), "k", -1), -1);
    EXPECT_EQ(groupedThousands(7080900), "7.080.900");
    EXPECT_EQ(groupedThousands(999), "999");
    // The fraction is cut off, not rounded: 1500.7 gives 1.500, with the dot as the thousands
    // separator.
    EXPECT_EQ(groupedThousands(1500.7), "1.500");
}

class SheetWindowTest : public GameTest {
protected:
    // Large enough for the card at its full scale.
    SDL_Point windowSize() const override { return {1280, 900}; }
    // The character must have entered before the window opens. The final assertion stops a test
    // here, since sheet() uses charDoc without a check.
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->handleEvent({"qz:entered", json{{"character", {{"name", "Heroi"}, {"level", 12}}},
                                               {"chosen", {{"cData", {{"name", "Heroi"}}}, {"cProp", json::object()}}}}});
        game->openCharacter();
        ASSERT_NE(game->characterState->charDoc, nullptr);
    }
    // Values merge into the ones already held: a later call that names only some keys leaves the
    // others as they were. Tests with several cases must therefore reset whatever should not carry
    // over.
    void props(const json& values) { game->handleEvent({"onInitViewProp", json::array({values})}); }
    // The arguments go out unchanged, so the caller writes the enclosing list, or leaves it out to
    // try a malformed event.
    void push(const std::string& name, const json& args) { game->handleEvent({name, args}); }
    // This ok is separate from an ok inside value. The tests here leave it true and put a refusal
    // by the service into the value itself.
    void result(const std::string& method, const json& value, bool ok = true) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", value}}});
    }
    // Worn items are updated before the render, so the markup reflects the events just handled
    // without waiting for a frame.
    std::string sheet() {
        game->updateWornItems();
        game->renderCharacterSheet();
        return game->characterState->charDoc->GetElementById("vq")->GetInnerRML();
    }
    CharacterState& c() { return *game->characterState; }
};

TEST_F(SheetWindowTest, EquipmentTabOfAnEmptyDocument) {
    game->handleEvent({"qz:equipment", json{{"equipment", json::object()}}});
    const std::string rml = sheet();
    // All 16 slots are drawn even when the document names none, each with the id 0 of an empty
    // slot.
    EXPECT_EQ(count(rml, R"(data-act="slot" data-id="0")"), 16) << rml;
    for (const char* label : {"Capacete", "Cinto", "Substituto", "Voo", "Moda", "Asa"})
        EXPECT_NE(rml.find(std::string(">") + label + "</span></div>"), std::string::npos) << label;
    // Without a bodyElement no gauge picture is drawn, yet the area that carries its tooltip
    // stays.
    EXPECT_EQ(rml.find("elem-base"), std::string::npos);
    EXPECT_NE(rml.find(R"(<div data-tip="elem")"), std::string::npos);
    // The close button sits at sheet position 289, -1, which is 390.1dp and -1.4dp.
    EXPECT_NE(rml.find(R"(data-act="close" style="left:390.1dp; top:-1.4dp;)"), std::string::npos);
    EXPECT_NE(rml.find(R"(class="vbt hit on" data-act="mode" data-id="0")"), std::string::npos);
    EXPECT_NE(rml.find("&gt;</button>"), std::string::npos) << "the detail toggle points out while closed";
}

TEST_F(SheetWindowTest, ElementGaugeSetBonusesAndWornFashion) {
    struct GaugeCase {
        json body;
        std::vector<std::string> present, absent;
    };
    // The number in the picture's name is ee. With ef set, en 12 is full and shows the max
    // picture, while 11 falls one short and shows the maxline picture. Without ef the elem-full
    // picture is used and no max picture appears, even at en 0.
    const std::vector<GaugeCase> cases = {
        {{{"ee", 3}, {"en", 12}, {"ef", 1}}, {"web/elem-max-3.png", "web/elem-base-3.png"}, {"maxline"}},
        {{{"ee", 3}, {"en", 11}, {"ef", 1}}, {"web/elem-maxline-3.png"}, {}},
        {{{"ee", 3}, {"en", 0}}, {"web/elem-full-3.png"}, {"elem-max"}},
    };
    for (const GaugeCase& g : cases) {
        // Both bonuses have their figures here, but only the star one may show: starType 12 yields
        // 40% and 20%, while makerActive 0 holds back the other despite qualityType 15.
        game->handleEvent({"qz:equipment", json{{"equipment", {{"bodyElement", g.body},
                                                               {"setState", {{"makerActive", 0}, {"qualityType", 15}, {"starType", 12}}}}}}});
        const std::string rml = sheet();
        for (const std::string& p : g.present) EXPECT_NE(rml.find(p), std::string::npos) << g.body.dump();
        for (const std::string& a : g.absent) EXPECT_EQ(rml.find(a), std::string::npos) << g.body.dump();
        EXPECT_EQ(rml.find("Moda de Coleção"), std::string::npos) << "maker bonus needs makerActive";
        EXPECT_NE(rml.find("Estrelas Reluzentes<br/>Vida 40%<br/>Ataque Físico 20%"), std::string::npos);
    }
    // A worn fashion has no item instance of its own here, so the slot's id is made from the
    // fashion's: 900000000 + 1205 = 900001205.
    push("onUpdateDressInto", json::array({{{"activeDressId", 1205}}}));
    const std::string rml = sheet();
    EXPECT_NE(rml.find(R"(data-act="slot" data-id="900001205")"), std::string::npos) << "the worn fashion fills Moda";
}

TEST_F(SheetWindowTest, AcTabMarksTheEmptyMainSlotAndAttributeRows) {
    // Entering again replaces the level 12 character from SetUp, and the window is then opened
    // anew for this one.
    game->handleEvent({"qz:entered", json{{"character", {{"name", ""}, {"level", 119}}},
                                           {"chosen", {{"cData", {{"name", ""}}}, {"cProp", {{"classGrade", 9}}}}}}});
    game->openCharacter();
    game->charTabSelect(1);
    EXPECT_EQ(c().charTab, 1);
    std::string rml = sheet();
    // The empty main slot has the id "c" instead of 0, so a click on it can be told apart from the
    // five other empty slots.
    EXPECT_EQ(count(rml, R"(data-act="acslot" data-id="c")"), 1);
    EXPECT_EQ(count(rml, R"(data-act="acslot" data-id="0")"), 5);
    game->charTabSelect(3);
    rml = sheet();
    EXPECT_NE(rml.find(">Cid 0</div>"), std::string::npos) << rml;
    EXPECT_NE(rml.find(">Mestre "), std::string::npos);
    EXPECT_EQ(rml.find("forja-rebirth"), std::string::npos) << "level 119 is not the wide layout";
    // The expected top is 112 sheet units times 1.35, which is 151.2dp.
    EXPECT_NE(rml.find(R"(data-act="level" data-id="" data-tip="level" style="left:323.3dp; top:151.2dp;)"),
              std::string::npos) << "level button at y = 112";
    EXPECT_NE(rml.find(">0/200</div>"), std::string::npos) << "vigor with no maximum";
    EXPECT_EQ(rml.find("vpm"), std::string::npos) << "no stats block on the attribute tab";
}

TEST_F(SheetWindowTest, TabGatesAndMountCheck) {
    // A refused tab leaves the current one in place and explains itself in a dialog. That dialog
    // is closed before the next step, so that later isModalOpen checks see only their own.
    game->charTabSelect(2);
    EXPECT_EQ(c().charTab, 0) << "level 12 cannot open the star palace";
    EXPECT_TRUE(game->isModalOpen());
    game->modalClose();
    // A negative index is ignored without changing the tab.
    game->charTabSelect(-3);
    EXPECT_EQ(c().charTab, 0);
    game->charTabSelect(4);
    EXPECT_EQ(c().charTab, 0) << "the mount tab waits for the check";
    game->characterAction("close", "");
    // The window was closed while the check was under way, so even a positive answer may neither
    // switch the tab nor set haveMount.
    result("checkHaveMount", {{"flag", true}});
    EXPECT_EQ(c().charTab, 0) << "an answer after closing opens nothing";
    EXPECT_FALSE(c().haveMount);
    game->openCharacter();
    // Only a JSON true grants the tab; 1 is treated as a refusal and opens a dialog.
    result("checkHaveMount", {{"flag", 1}});
    EXPECT_EQ(c().charTab, 0);
    EXPECT_TRUE(game->isModalOpen()) << "a number is no permission";
    game->modalClose();
    // No second tab click is made after reopening: with the window open, the answer alone moves to
    // tab 4.
    result("checkHaveMount", {{"flag", true}});
    EXPECT_EQ(c().charTab, 4);
}

TEST_F(SheetWindowTest, PointButtonsStepAndRemaining) {
    props({{"attLastPoint", 5}});
    game->characterAction("step", "10");
    // A step larger than the free points takes what is left: with step 10 and 5 free,
    // pendingPoints[0] becomes 5 and a second click adds nothing.
    game->characterAction("plus", "0");
    EXPECT_EQ(c().pendingPoints[0], 5);
    game->characterAction("plus", "0");
    EXPECT_EQ(c().pendingPoints[0], 5);
    // A minus on an attribute without pending points stays at 0, so points already applied cannot
    // be taken back.
    game->characterAction("minus", "1");
    EXPECT_EQ(c().pendingPoints[1], 0);
    std::string rml = sheet();
    EXPECT_NE(rml.find(R"(data-act="step" data-id="1")"), std::string::npos);
    // All five plus buttons are off because the 5 free points are all pending.
    EXPECT_EQ(count(rml, R"(class="vpm hit off" data-act="plus")"), 5);
    game->characterAction("step", "1");
    // Three single steps bring the first attribute from 5 down to 2, and the plus then gives the
    // second one 1.
    game->characterAction("minus", "0");
    game->characterAction("minus", "0");
    game->characterAction("minus", "0");
    game->characterAction("plus", "1");
    // The free total drops to exactly the 3 pending points. Nothing remains to add, but both
    // attributes can still be lowered and the points can be saved.
    props({{"attLastPoint", 3}});
    rml = sheet();
    EXPECT_EQ(count(rml, R"(class="vpm hit off" data-act="plus")"), 5) << "free 3 with 2 + 1 pending";
    EXPECT_EQ(count(rml, R"(class="vpm hit" data-act="minus")"), 2);
    EXPECT_NE(rml.find(R"(class="vbt hit " data-act="save")"), std::string::npos) << "Ok is active";
}

TEST_F(SheetWindowTest, HeldPlusRepeatsAndItsReleaseAddsNothing) {
    props({{"attLastPoint", 50}});
    // The window shows only on the map screen, and the interface must run an update before the
    // button has a place to measure.
    game->screenState = kScreenMap;
    game->syncCharacter();
    ui.update();
    ASSERT_TRUE(c().charDoc->IsVisible());
    Rml::Element* plus = c().charDoc->QuerySelector(R"([data-act="plus"][data-id="2"])");
    ASSERT_NE(plus, nullptr);
    const Rml::Vector2f at = plus->GetAbsoluteOffset();
    const float x = at.x + plus->GetOffsetWidth() / 2, y = at.y + plus->GetOffsetHeight() / 2;
    game->gameTime = 10.0;
    // Kind 0 is the press and kind 2, further down, the release. The press itself adds nothing; it
    // only records which button is held and when.
    game->characterPointer(0, x, y);
    EXPECT_EQ(c().heldAct, "plus");
    // The press was at 10.0. At 10.37 the 0.38 s wait has not passed, 10.39 makes the first step,
    // 10.40 is too soon for another and 10.47 makes the second.
    for (double t : {10.2, 10.37, 10.39, 10.40, 10.47}) {
        game->gameTime = t;
        game->characterTick();
    }
    EXPECT_EQ(c().pendingPoints[2], 2) << "one step at 0.38 s and one 0.07 s after it";
    game->characterPointer(2, x, y);
    // A release is followed by a click event. After a hold that has already repeated, that click
    // must be swallowed, or one extra point would be added.
    game->characterAction("plus", "2");  // the click of the release
    EXPECT_EQ(c().pendingPoints[2], 2);
    // No tick falls between this press and release, so the hold makes no step and the click
    // counts: 2 becomes 3.
    game->characterPointer(0, x, y);
    game->characterPointer(2, x, y);
    game->characterAction("plus", "2");
    EXPECT_EQ(c().pendingPoints[2], 3) << "a short click acts once";
}

TEST_F(SheetWindowTest, RemovingWithAFullBagSendsNothing) {
    json items = json::array();
    // Cells 2101 to 2370 are 270 items, which fill every free place in the bag.
    for (int cell = 2101; cell <= 2370; ++cell) items.push_back({{"instanceId", cell}, {"slotId", cell}});
    game->handleEvent({"qz:inventory", json{{"inventory", {{"items", items}}}}});
    game->handleEvent({"qz:equipment", json{{"equipment", {{"slots", json::array({{{"instanceId", 44}, {"position", 3}}})}}}}});
    game->gameTime = 5.0;
    game->characterAction("slot", "44");
    EXPECT_EQ(c().selectedItemId, 44);
    game->gameTime = 5.5;
    // As a double click is timed from the latest click, 5.0 to 5.5 only selects again, while 5.5
    // to 5.8 is quick enough to try the removal.
    game->characterAction("slot", "44");
    EXPECT_EQ(game->hud->toastText, "") << "0.5 s apart only selects";
    game->gameTime = 5.8;
    game->characterAction("slot", "44");
    EXPECT_EQ(game->hud->toastText, "Não há espaço livre na bolsa para remover o equipamento.");
    // No refresh of the equipment is scheduled, a sign that the removal stopped at the bag check.
    EXPECT_EQ(c().equipRefreshAt, 0.0);
}

TEST_F(SheetWindowTest, ResultsAndPushes) {
    push("onSystemSay", json::array({"Sem moda para remover."}));
    EXPECT_EQ(c().lastSayText, "Sem moda para remover.");
    // The notice is kept until a result of this window uses it. Results of other features may
    // arrive in between and must not consume it.
    result("getMarketThing", json::object());
    EXPECT_EQ(c().lastSayText, "Sem moda para remover.") << "another feature's result keeps the notice";
    game->gameTime = 2.0;
    // The refusal shows the service's own notice as the toast and then clears it, so it cannot
    // turn up under a later result. The equipment is refreshed even so, 0.2 s on: 2.0 becomes 2.2.
    result("removeModa", {{"ok", false}});
    EXPECT_EQ(game->hud->toastText, "Sem moda para remover.");
    EXPECT_DOUBLE_EQ(c().equipRefreshAt, 2.2);
    EXPECT_EQ(c().lastSayText, "");

    push("onUpdateDressInto", json::array({{{"activeDress", 5}, {"activeDressId", 6}, {"fakeFlyDressId", 7}}}));
    // The answer names only activeDress, but a 0 there clears the two ids as well; otherwise the
    // removed fashion would still count as worn.
    result("removeModa", {{"dressInfo", {{"activeDress", 0}}}});
    const json& info = game->playerData["dressInfo"];
    EXPECT_EQ(info, (json{{"activeDress", 0}, {"activeDressId", 0}, {"fakeFlyDressId", 0}})) << info.dump();

    const json list = {{"skins", json::array({{{"id", 3}, {"owned", 1}, {"iconCode", "img/m.png"}}})}, {"equip", 0}};
    result("getMountList", list);
    result("getMountList", json::object());
    EXPECT_EQ(c().mountListDoc, list) << "an empty answer keeps the list"; 
    // A push with an empty object is ignored just like an empty answer, so the list keeps its last
    // content.
    push("updateMountList", json::array({json::object()}));
    EXPECT_EQ(c().mountListDoc, list);
    push("onAddStarAddition", json::array({{{"f", 1}}}));
    EXPECT_EQ(c().starAddResult, (json{{"f", 1}}));
    // A notice that is not a list is not stored. The built-in text below proves it: a stored
    // notice would have been shown in its place.
    push("onSystemSay", "nao e lista");
    result("changeProperty", false);
    EXPECT_EQ(game->hud->toastText, "Nao foi possivel aplicar os pontos de atributo.");
    // An empty message counts as none, and the built-in text is shown.
    result("magicWeaponAllRepair", {{"message", ""}});
    EXPECT_EQ(game->hud->toastText, "Reparo concluido.");
}

TEST_F(SheetWindowTest, TipTexts) {
    struct TipCase {
        json equipment, props;
        std::string key, html;
    };
    // An en of 20 is capped for display as 12/12, while ef turns the strength into MAX whatever en
    // is. An expSpan of 0 drops both EXP lines, and a proximoLimiar of 0 prints as a dash. Names
    // from the service are escaped.
    const std::vector<TipCase> cases = {
        {{{"bodyElement", {{"ee", 9}, {"en", 20}}}}, json::object(), "elem",
         "Status: Atributo Fogo<br/>Fogo tem uma enorme vantagem contra o atributo Vento, mas há desvantagem no "
         "atributo Água<br/>Força: Forte (12/12)"},
        {{{"bodyElement", {{"ee", 0}, {"en", 3}, {"ef", 1}}}}, json::object(), "elem",
         "Status: Não<br/>Tem desvantagem contra tudo.<br/>Força: MAX (3/12)"},
        {json::object(), {{"expSpan", 0}}, "level", "Melhore o nível do personagem com pontos de experiência."},
        {json::object(), {{"expSpan", 5000}, {"expWithin", 1200}}, "level",
         "EXP atual: 1200<br/>EXP no próximo nível: 5000<br/>Melhore o nível do personagem com pontos de experiência."},
        // Figures past a float's 24 bits read whole.
        {json::object(), {{"expSpan", 1234567890123LL}, {"expWithin", 123456789}}, "level",
         "EXP atual: 123456789<br/>EXP no próximo nível: 1234567890123<br/>Melhore o nível do personagem com pontos de "
         "experiência."},
        {json::object(), {{"patente", "Ouro"}, {"proximoLimiar", 987654321}, {"expRe", 30}}, "rebirth",
         "Classificação atual: Ouro<br/>Mérito atual: 30<br/>Próximo nível: 987654321<br/>Pode ganhar mérito "
         "através do evento reencarnado."},
        // A merit past a float's 24 bits reads whole.
        {json::object(), {{"patente", "Ouro"}, {"proximoLimiar", 0}, {"expRe", 16777217}}, "rebirth",
         "Classificação atual: Ouro<br/>Mérito atual: 16777217<br/>Próximo nível: -<br/>Pode ganhar mérito "
         "através do evento reencarnado."},
        {json::object(), {{"patente", "Ouro"}, {"proximoLimiar", 0}, {"expRe", "123456789012"}}, "rebirth",
         "Classificação atual: Ouro<br/>Mérito atual: 123456789012<br/>Próximo nível: -<br/>Pode ganhar mérito "
         "através do evento reencarnado."},
        {json::object(), {{"patente", "Bronze <I>"}, {"proximoLimiar", 0}, {"expRe", 30}}, "rebirth",
         "Classificação atual: Bronze &lt;I&gt;<br/>Mérito atual: 30<br/>Próximo nível: -<br/>Pode ganhar mérito "
         "através do evento reencarnado."},
        {json::object(), json::object(), "pos", "Botão para a Mudança de Posição de Batalha"},
        {json::object(), json::object(), "nada", ""},
    };
    for (const TipCase& t : cases) {
        game->handleEvent({"qz:equipment", json{{"equipment", t.equipment}}});
        // Values of earlier rows stay in place, so a new row must give each value its text depends
        // on.
        props(t.props);
        const std::string rml = game->sheetTipRml(t.key);
        // An unknown key gives an empty string, without even the paragraph around it.
        if (t.html.empty()) EXPECT_EQ(rml, "") << t.key;
        else EXPECT_EQ(rml, R"(<p style="white-space:normal; font-weight:normal;">)" + t.html + "</p>") << t.key;
    }
    EXPECT_EQ(game->sheetTipRml("vita"), game->sheetTipRml("ener"));
}

TEST_F(SheetWindowTest, ManualLevelUpRules) {
    struct LevelCase {
        json props;
        bool mode, can;
    };
    // Manual mode begins at level 20. A canLevelUp of 0 or 1 decides by itself, whatever the
    // experience: 9000 of 5000 is refused with 0, and 0 of 5000 is allowed with 1. Without such a
    // word expWithin must reach expSpan, so 4999 fails and 5000 passes.
    const std::vector<LevelCase> cases = {
        {{{"level", 19}, {"expSpan", 5000}, {"expWithin", 9000}}, false, false},
        {{{"level", 20}, {"expSpan", 5000}, {"expWithin", 4999}}, true, false},
        {{{"level", 20}, {"expSpan", 5000}, {"expWithin", 5000}}, true, true},
        {{{"level", 20}, {"expSpan", 5000}, {"expWithin", 9000}, {"canLevelUp", 0}}, true, false},
        {{{"level", 20}, {"expSpan", 5000}, {"expWithin", 0}, {"canLevelUp", 1}}, true, true},
    };
    for (const LevelCase& l : cases) {
        // -1 means that the service has not said. It is sent before each row because the values
        // merge, and a 0 or 1 from one row would otherwise decide the next.
        props(json{{"canLevelUp", -1}, {"expMissing", -1}});
        props(l.props);
        EXPECT_EQ(game->manualLevelUpMode(), l.mode) << l.props.dump();
        EXPECT_EQ(game->canLevelUpNow(), l.can) << l.props.dump();
    }
    // The message names the level to be reached, 35 + 1.
    props({{"level", 35}, {"expSpan", 5000}, {"expWithin", 0}, {"canLevelUp", 0}, {"expMissing", 1500}});
    game->tryLevelUp();
    EXPECT_EQ(game->hud->toastText, "Faltam 1.500 de XP para o nivel 36.");
    // Level 35 and the refusal carry over from the call above. With 0 missing there is no amount
    // to name, so the general text appears.
    props({{"expMissing", 0}});
    game->tryLevelUp();
    EXPECT_EQ(game->hud->toastText, "XP insuficiente para subir de nivel.");
    props({{"canLevelUp", 1}});
    game->tryLevelUp();
    EXPECT_TRUE(game->isModalOpen()) << "the password prompt";
}

// What reaches the service from the window's actions.
class SheetCallsTest : public SheetWindowTest {
protected:
    // This calls GameTest::SetUp and passes over the parent's, because the game must be made with
    // the service's address. No character enters here, so the tests supply their stats through
    // props.
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->openCharacter();
    }
    // Returns only the arguments, in the order the calls were made. Reading does not use the
    // record up, so one test can ask for several methods in turn.
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        for (const json& b : rpcsUpToMarker(*game, service))
            if (b.value("method", "") == method) out.push_back(b["args"]);
        return out;
    }
    FakeService service;
};

TEST_F(SheetCallsTest, SaveDetailAndBattleLine) {
    props({{"attLastPoint", 4}, {"battleFrontLine", 1}});
    game->characterAction("plus", "0");
    game->characterAction("plus", "3");
    game->characterAction("plus", "3");
    // The first save clears the pending points, which is why the second one has nothing to send.
    game->characterAction("save", "");
    game->characterAction("save", "");
    EXPECT_EQ(c().pendingPoints, (std::array<int, 5>{}));
    game->characterAction("detail", "");
    // The first click opens the detail block and asks for its data; the second closes it, so only
    // one request is expected.
    game->characterAction("detail", "");
    // The position flips from the 1 given above to 0, which is the value sent.
    game->characterAction("line", "");
    EXPECT_EQ(game->hud->toastText, "Posicao de batalha: Tras.");
    const std::vector<json> saves = calls("changeProperty");
    ASSERT_EQ(saves.size(), 1u) << "nothing pending sends nothing";
    // The arguments are a leading null and then the points as text. Attributes without points are
    // sent as "0", and index 3 of pendingPoints arrives as addIntelligence.
    EXPECT_EQ(saves[0], json::parse(R"([null, {"addStrength": "1", "addStamina": "0", "addAgility": "0",
                                            "addIntelligence": "2", "addEnergy": "0"}])"));
    EXPECT_EQ(calls("getCharDetailData").size(), 1u);
    EXPECT_EQ(calls("setBattlePosition"), std::vector<json>{json::array({nullptr, 0})});
    EXPECT_EQ(calls("gtl").size(), 1u);
}

}  // namespace sheet_window
}  // namespace qz::test

namespace qz::test {
namespace sheet_window {

TEST_F(SheetCallsTest, LevelUpPasswordRoundsAndTheNoPasswordShortcut) {
    props({{"level", 30}, {"expSpan", 100}, {"expWithin", 100}});
    // The service asks for the password three times over; the prompt comes
    // back twice, then only the service's notice is shown.
    game->sendManualLevelUp("111111");
    for (int round = 0; round < 3; ++round) {
        push("onLevelUpNeedPassword", json::array({{{"wrong", 1}}}));
        push("onSystemSay", json::array({"Senha incorreta."}));
        // The dialog is closed before the result arrives, so an open one afterwards can only have
        // been brought back by that result.
        game->modalClose();
        result("manualLevelUp", {{"ok", false}});
        EXPECT_FALSE(c().lvupPending);
        EXPECT_EQ(game->isModalOpen(), round < 2) << round;
        // With the first attempt this makes three calls: one before the loop and one after each of
        // rounds 0 and 1.
        if (round < 2) game->sendManualLevelUp("222222");
    }
    EXPECT_EQ(game->hud->toastText, "Senha incorreta.");
    // The rounds left lvupPasswordWrong set. This event says the opposite but comes with no
    // request pending, so the flag must keep its value.
    push("onLevelUpNeedPassword", json::array({{{"wrong", false}}}));
    EXPECT_TRUE(c().lvupPasswordWrong) << "outside a pending request the event is ignored";

    // A level-up that needed no password: the next attempt sends [null] at once.
    game->sendManualLevelUp("807092");
    // The level rises without a password request in between, and that is what sets lvupNoPassword,
    // although this attempt did send one.
    push("onPlayerLevelUp", json::array({json::object()}));
    push("onSystemSay", json::array({"Nivel 31 alcancado."}));
    result("manualLevelUp", {{"ok", true}});
    EXPECT_TRUE(c().lvupNoPassword);
    EXPECT_EQ(game->hud->toastText, "Nivel 31 alcancado.");
    game->tryLevelUp();
    EXPECT_TRUE(c().lvupPending);
    EXPECT_FALSE(game->isModalOpen());
    game->tryLevelUp();  // ignored while pending
    const std::vector<json> sent = calls("manualLevelUp");
    // Three calls from the rounds, one with the last password and one without any make five; the
    // attempt made while pending adds none.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0], json::parse(R"([null, {"securityPassword": "111111"}])"));
    EXPECT_EQ(sent[4], json::array({nullptr}));
}

}  // namespace sheet_window
}  // namespace qz::test
