// The celestial weapon tab: the one list of the player's celestial weapons
// out of the forge data, the bag and the worn equipment; the readers the
// tabs share; the tab's clicks with their confirmations and requests; and
// the results of its methods, own or the magic-weapon window's.
#include "ForgeFixture.h"

#include "character/CharacterState.h"
#include "panels/PanelText.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace qz::test {
namespace {

using json = nlohmann::json;

// Drives the celestial tab as a player would: celTab sends forge data, bag and equipment as
// service messages, act and pick send the clicks, and the tests read the panel's fields, its
// markup, the toast and the calls the fake service received. Data and worn equipment meet in
// celWeaponList, from which the pages take their cells and the buttons their weapon. A button
// sends one call, and its result either leaves or clears the pick and may ask for the forge data
// again. The panel lives on between calls of celTab in one test, so picks carry over unless a test
// clears them.
class ForgeCelestialTest : public ForgeViewTest {
protected:
    // The Forge on the celestial tab with this forge data, bag and equipment.
    Forge& celTab(const json& forgeData, const json& bag, const json& equipment = json::object()) {
        // The panel is opened and its own requests are drained first, otherwise a late answer from
        // the service could replace the data sent below.
        Forge& p = loaded();
        json doc = forgeData;
        // The recipes that loaded() put in are emptied, so whatever the tab lists comes from the
        // data, bag and equipment of the test.
        doc["recipes"] = json::array();
        result("getForgeData", true, doc);
        inventory({{"items", bag}});
        game->handleEvent({"qz:equipment", json{{"equipment", equipment}}});
        // The tab is chosen last, when all three sources are in place, so the first markup a test
        // reads is already drawn from them.
        act(p, "tab", "4");
        return p;
    }
    static std::vector<std::int64_t> ids(const std::vector<json>& list) {
        std::vector<std::int64_t> out;
        for (const json& e : list) out.push_back(Forge::itemInstanceId(e));
        return out;
    }
    // The pointer leads into the caller's list, so that list has to outlive it. Null means that no
    // entry has this instance id.
    static const json* entry(const std::vector<json>& list, std::int64_t iid) {
        for (const json& e : list)
            if (Forge::itemInstanceId(e) == iid) return &e;
        return nullptr;
    }
    // A pick through the side list: the same cell twice.
    void pickCel(Forge& p, std::int64_t iid) { pick(p, "auxcel", std::to_string(iid)); }
    // Every call sent so far answered by the service and taken in.
    void settle() {
        // No test sends a call of this name; it is asked for only because the query waits for the
        // service to catch up. The frame after it lets the game take in the answers.
        calls("marcador");
        stepUndrawn();
    }
};

// Of these five only 11, 12 and 14 count as forged weapons. The type may be a number or text, and
// a whole entry may arrive as JSON text, as 14 does; 13 fails on its type 17 and 15 on its flag
// "0".
const json& forgedDoc() {
    static const json doc = json::array({
        {{"instanceId", 11}, {"templateType", 18}, {"celestialWeapon", "1"}, {"name", "Forjada"}, {"mwStageMax", 5}},
        {{"instanceId", 12}, {"templateType", "18"}, {"celestialWeapon", 1}, {"mwStageMax", 5}, {"mwStageNow", 2}},
        {{"instanceId", 13}, {"templateType", "17"}, {"celestialWeapon", "1"}, {"mwStageX", 1}},
        "{\"instanceId\": 14, \"templateType\": \"18\", \"celestialWeapon\": \"1\"}",
        {{"instanceId", 15}, {"templateType", "18"}, {"celestialWeapon", "0"}},
    });
    return doc;
}

TEST_F(ForgeCelestialTest, TheListTakesForgedThenBagThenWornWeaponsOnce) {
    // Worn entries qualify in different ways: 31 by position 17 despite its unknown template, 32
    // by template 1663 without a position, 33 by its flag at an ordinary position. Entry 34 has
    // none of these, and id 0 and the plain text are skipped.
    const json equipment = {{"slots", json::array({
                                          {{"instanceId", 31}, {"position", 17}, {"templateId", 99}},
                                          {{"instanceId", 21}, {"pos", 15}, {"templateId", 1348}},
                                          {{"instanceId", 32}, {"templateId", 1663}, {"mwStageMax", 9}},
                                          {{"instanceId", 33}, {"celestialWeapon", "1"}, {"position", 3}},
                                          {{"instanceId", 13}, {"position", 16}},
                                          {{"instanceId", 34}, {"position", 3}, {"templateId", 1419}},
                                          {{"instanceId", 0}, {"position", 16}},
                                          "slot",
                                      })}};
    {
        Forge& p = celTab({{"forgedEquipment", forgedDoc()}}, json::array(), equipment);
        const std::vector<json> list = p.celWeaponList();
        EXPECT_EQ(ids(list), (std::vector<std::int64_t>{11, 12, 14, 31, 21, 32, 33, 13}))
            << "no bag: the forge data's weapons as sent, then the worn ones";
        EXPECT_EQ(list[0], forgedDoc()[0]) << "an entry the bag does not hold stays as sent";
        EXPECT_EQ(list[3].value("equipped", false), true);
        EXPECT_EQ(list[5].value("mwStageMax", 0), 9) << "worn entries keep their own keys";
        EXPECT_FALSE(list[7].contains("mwStageX")) << "and get none of the forge data's";
    }
    // Once the bag has items it decides which forged weapons exist, so 11 and 14 drop out of the
    // list. Entries 22 and 23 are no weapons by template or type, while 24 gets in through type 18
    // and 25 is listed once although it is sent twice.
    const json bag = json::array({
        {{"instanceId", 12}, {"templateType", "18"}, {"forged", true}, {"celestialWeapon", "1"}, {"name", "Da bolsa"},
         {"mwStageNow", 4}},
        {{"instanceId", 21}, {"templateId", 1348}, {"name", "Bolsa e vestida"}},
        {{"instanceId", 22}, {"templateId", 1419}},
        {{"instanceId", 23}, {"templateId", 1661}, {"templateType", "7"}},
        {{"instanceId", 24}, {"itemId", 170201}, {"templateType", 18}},
        {{"instanceId", 25}, {"tid", 1421}, {"name", "antiga"}},
        {{"instanceId", 25}, {"tid", 1421}, {"name", "nova"}},
    });
    Forge& p = celTab({{"forgedEquipment", forgedDoc()}}, bag, equipment);
    const std::vector<json> list = p.celWeaponList();
    EXPECT_EQ(ids(list), (std::vector<std::int64_t>{12, 21, 24, 25, 31, 32, 33, 13}))
        << "forged bag items, bag weapons, then worn ones not listed yet";
    const json* forged = entry(list, 12);
    ASSERT_NE(forged, nullptr);
    EXPECT_EQ(forged->value("name", ""), "Da bolsa") << "the bag's copy wins";
    EXPECT_EQ(forged->value("mwStageNow", 0), 4) << "a stage key the entry has is kept";
    EXPECT_EQ(forged->value("mwStageMax", 0), 5) << "a missing one comes from the forge data";
    EXPECT_EQ(forged->value("templateType", ""), "18");
    const json* both = entry(list, 21);
    ASSERT_NE(both, nullptr);
    EXPECT_FALSE(both->contains("equipped")) << "in the bag and worn: listed once, as the bag's";
    // The list adds this flag itself, since the bag entry was sent with only a template and a
    // name; later code can rely on the flag instead of repeating the template check.
    EXPECT_EQ((*both)["celestialWeapon"], "1");
}

TEST_F(ForgeCelestialTest, SharedReadersTakeTheirFlagsCapsAndNextIds) {
    struct Yes {
        json value;
        bool yes;
    };
    // Words are matched exactly, so "sim" is yes but "SIM" is not, and the text "2" is no although
    // the number 2 is yes. Null, arrays and objects are no.
    const Yes flags[] = {{true, true},    {false, false}, {2, true},       {0, false},    {0.0, false},
                         {"sim", true},   {"SIM", false}, {"True", false}, {"true", true}, {"2", false},
                         {"on", true},    {"1", true},    {"yes", true},   {nullptr, false}, {json::array({1}), false},
                         {json::object(), false}};
    for (const Yes& f : flags) EXPECT_EQ(Forge::jsonYes({{"k", f.value}}, "k"), f.yes) << f.value.dump();
    // NaN differs from zero, and a number counts as yes when it is not zero.
    EXPECT_TRUE(Forge::jsonYes({{"k", std::numeric_limits<double>::quiet_NaN()}}, "k")) << "NaN counts as yes";
    EXPECT_FALSE(Forge::jsonYes({{"j", 1}}, "k"));
    EXPECT_FALSE(Forge::jsonYes(json::array({1}), "k"));

    struct Cap {
        json character;
        int cap;
    };
    // An explicit mwGrowCap wins over the level and is held within 0 to 20, so 35 gives 20, -3
    // gives 0 and 1e300 does not overflow. Without it the level decides in steps: 29 gives 0, 45
    // gives 10, 50 and 99 give 16, 100 and above give 20. The character may also arrive as JSON
    // text.
    const Cap caps[] = {{{{"mwGrowCap", 35}}, 20},         {{{"mwGrowCap", -3}}, 0},   {{{"level", 45}}, 10},
                        {{{"level", 100}, {"mwGrowCap", 4}}, 4}, {{{"level", 99}}, 16},  {{{"level", 29}}, 0},
                        {{{"level", 150}}, 20},            {json("{\"level\": 50}"), 16}, {json(7), 0},
                        {{{"mwGrowCap", 1e300}}, 20}};
    for (const Cap& c : caps) {
        Forge& p = celTab({{"character", c.character}}, json::array());
        EXPECT_EQ(p.celGrowCap(), c.cap) << c.character.dump();
    }
    // The argument is the growth level being bought, not the present one: the upgrade page shows
    // 400000 for a weapon still at 0.
    EXPECT_EQ(Forge::celGrowthCost(1), 400000);
    EXPECT_EQ(Forge::celGrowthCost(20), 168192000);

    const std::vector<json> one = {{{"instanceId", 5}}};
    // Instance 5 stands at both ends on purpose. Stepping on from its last place wraps to the
    // first entry, 5; stepping on from its first place would give 6.
    const std::vector<json> three = {{{"instanceId", 5}}, {{"id", 6}}, {{"instanceId", 5}}};
    const json five = {{"instanceId", 5}}, six = {{"id", 6}}, other = {{"instanceId", 9}};
    EXPECT_EQ(Forge::nextCelId({}, nullptr), 0);
    EXPECT_EQ(Forge::nextCelId(one, nullptr), 5);
    EXPECT_EQ(Forge::nextCelId(one, &five), 5) << "one entry: itself, picked or not";
    EXPECT_EQ(Forge::nextCelId(three, &five), 5) << "after the last match, wrapping";
    EXPECT_EQ(Forge::nextCelId(three, &six), 5);
    EXPECT_EQ(Forge::nextCelId(three, &other), 5) << "not found: the first";

    // The text is escaped inside colorSpan, so callers pass raw names and must not escape them
    // beforehand.
    EXPECT_EQ(Forge::colorSpan("a<b", "#fff"), "<span class=\"in\" style=\"color:#fff; font-weight:bold;\">a&lt;b</span>");
    EXPECT_NE(Forge::warnSpan("1", true).find("#ff7a7a"), std::string::npos);
    EXPECT_NE(Forge::warnSpan("1", false).find("#ffe28a"), std::string::npos);
    EXPECT_TRUE(Forge::isSpiritStone({{"templateId", 1661}}));
    // Type 18 marks a weapon, and it overrides a template id that would otherwise mean a stone.
    EXPECT_FALSE(Forge::isSpiritStone({{"templateId", 1661}, {"templateType", 18}}));
    EXPECT_FALSE(Forge::isSpiritStone({{"templateId", 1663}}));
    // A null starLevel counts as missing and gives way to upgradeNum, whereas a real value of 2
    // wins over the 4.
    EXPECT_EQ(Forge::itemStarLevel({{"starLevel", nullptr}, {"upgradeNum", 4}}), 4);
    EXPECT_EQ(Forge::itemStarLevel({{"starLevel", 2}, {"upgradeNum", 4}}), 2);
}

TEST_F(ForgeCelestialTest, PicksAndTransferSlotsFollowTheirClicks) {
    Forge& p = celTab(json::object(), json::array({{{"instanceId", 5}, {"templateId", 1348}}}));
    EXPECT_EQ(p.side, "weapon");
    // The first click only marks the cell; the second on the same cell makes the pick. Id 7 is not
    // in the bag, which shows that picking does not check the list.
    act(p, "auxcel", "7");
    EXPECT_EQ(p.celPick, 0) << "one click on a cell picks nothing";
    act(p, "auxcel", "7");
    EXPECT_EQ(p.celPick, 7);
    pickCel(p, 0);
    EXPECT_EQ(p.celPick, 7) << "a cell of id 0 changes no pick";
    // Unlike a side-list cell, the slot's own act works with one click and accepts 0 as a way to
    // empty it.
    act(p, "celpick", "0");
    EXPECT_EQ(p.celPick, 0) << "the pick slot clears with 0";
    act(p, "celpick", "5");
    EXPECT_EQ(p.celPick, 5);
    // Choosing another package replaces the picked one; only a repeat of the same id clears it.
    // Code that wants a package picked has to look at celPkg first.
    act(p, "celpkg", "40");
    act(p, "celpkg", "41");
    EXPECT_EQ(p.celPkg, 41);
    act(p, "celpkg", "41");
    EXPECT_EQ(p.celPkg, 0) << "the picked package's id clears it";

    act(p, "side", "transfer");
    struct Step {
        const char* act;
        const char* id;
        std::int64_t from, to;
    };
    // The rows build on each other. Cells fill the source first, then the target: 7 goes to the
    // source, 7 again changes nothing, 8 becomes the target and 9 finds no room. The slot acts
    // work directly, and mwpickfrom with the id already there empties the slot. An id that is no
    // number changes nothing.
    const Step steps[] = {
        {"auxcel", "7", 7, 0},      {"auxcel", "7", 7, 0},     {"auxcel", "8", 7, 8},   {"auxcel", "9", 7, 8},
        {"mwpickfrom", "7", 0, 8},  {"mwpickfrom", "0", 0, 8}, {"mwpickfrom", "9", 9, 8}, {"mwpickto", "3", 9, 3},
        {"mwfromclear", "", 0, 3},  {"mwtoclear", "", 0, 0},   {"auxcel", "x", 0, 0},
    };
    for (const Step& s : steps) {
        // Only side-list cells need the double click; sending mwpickfrom twice would set the
        // source and clear it again.
        if (std::string(s.act) == "auxcel")
            pick(p, s.act, s.id);
        else
            act(p, s.act, s.id);
        EXPECT_EQ(p.mwFrom, s.from) << s.act << " " << s.id;
        EXPECT_EQ(p.mwTo, s.to) << s.act << " " << s.id;
    }
    EXPECT_EQ(p.celPick, 5) << "the transfer leaves the pick alone";
    act(p, "celmatclear");
    // The return value tells the caller whether the act belonged to this tab. It is true even when
    // there was nothing to clear, and false for craft, which others may still handle.
    EXPECT_TRUE(p.celAction("celmatclear", "")) << "a tab act stops the dispatch";
    EXPECT_FALSE(p.celAction("craft", ""));
}

TEST_F(ForgeCelestialTest, ButtonsAskConfirmAndSendTheirArguments) {
    // One weapon and four packages. Package 63 has no stackNum, to show which amount is sent when
    // none is known.
    const json bag = json::array({
        {{"instanceId", 5}, {"templateId", 1348}, {"name", "Lâmina"}, {"iconCode", "4030200990203"}, {"color", 3}},
        {{"instanceId", 61}, {"templateId", 1660}, {"stackNum", 7}},
        {{"instanceId", 62}, {"templateId", 1659}, {"stackNum", 1}},
        {{"instanceId", 63}, {"templateId", 1662}},
        {{"instanceId", 64}, {"templateId", 3849}, {"stackNum", 3}},
    });
    Forge& p = celTab(json::object(), bag);
    struct Say {
        const char* side;
        const char* act;
        const char* said;
    };
    const Say refusals[] = {
        {"weapon", "celgo", "Escolha a Arma Celestial."},
        {"practice", "celgo", "Escolha o artefato secundário na bolsa."},
        {"transfer", "mwapply", "Por favor, coloque os equipamentos e materiais corretos!"},
        {"dismantle", "celdesmw", "Escolha a Arma Celestial."},
        {"dismantle", "celdespkg", "Escolha o pacote de artefato."},
    };
    for (const Say& s : refusals) {
        act(p, "side", s.side);
        act(p, s.act);
        EXPECT_EQ(toast(), s.said) << s.side << " " << s.act;
    }
    act(p, "side", "transfer");
    // With both slots empty the pick goes to the source, which leaves the target as the missing
    // part.
    pickCel(p, 9);
    act(p, "mwapply");
    EXPECT_EQ(toast(), "Por favor, coloque os equipamentos e materiais corretos!") << "the target is empty";
    act(p, "side", "reset");
    act(p, "celgo");
    EXPECT_EQ(toast(), "Escolha a Arma Celestial.");

    // This setting answers the confirmation boxes without a click: 0 cancels and 1 confirms.
    setEnv("QZ_MODAL_AUTO", "0");
    act(p, "side", "dismantle");
    act(p, "celpick", "5");
    act(p, "celdesmw");
    EXPECT_TRUE(calls("magicWeaponResolve").empty()) << "a cancelled box sends nothing";

    setEnv("QZ_MODAL_AUTO", "1");
    struct Send {
        const char* side;
        const char* act;
        const char* pkg;
        const char* method;
        json args;
    };
    // The third argument tells the kinds apart: 0 for a weapon, 2 for packages 61 to 63, which
    // also send their stack (7 for package 61, 1 where it is missing), and 1 for 64 without an
    // amount. Id 99 is not in the bag and is sent like 64.
    const Send sends[] = {
        {"dismantle", "celdesmw", "", "magicWeaponResolve", json::array({5, "", 0})},
        {"dismantle", "celdespkg", "61", "magicWeaponResolve", json::array({61, "", 2, 7})},
        {"dismantle", "celdespkg", "62", "magicWeaponResolve", json::array({62, "", 2, 1})},
        {"dismantle", "celdespkg", "63", "magicWeaponResolve", json::array({63, "", 2, 1})},
        {"dismantle", "celdespkg", "64", "magicWeaponResolve", json::array({64, "", 1})},
        {"dismantle", "celdespkg", "99", "magicWeaponResolve", json::array({99, "", 1})},
        {"weapon", "celgo", "", "mWeaponUpgrade", json::array({nullptr, 5})},
        {"advanced", "celgo", "", "magicWeaponStage", json::array({nullptr, 5})},
        {"repair", "celgo", "", "magicWeaponRepair", json::array({nullptr, 5})},
        {"attribute", "celgo", "", "magicWeaponResetProp", json::array({nullptr, 5})},
    };
    for (const Send& s : sends) {
        act(p, "side", s.side);
        // Clicking the package that is already picked would clear it, so the click is sent only
        // when the pick differs.
        if (*s.pkg && std::to_string(p.celPkg) != s.pkg) act(p, "celpkg", s.pkg);
        // The recorded calls pile up over the whole test, and magicWeaponResolve appears in
        // several rows, so the growth by one is checked rather than a total.
        const std::size_t before = calls(s.method).size();
        act(p, s.act);
        const std::vector<json> sent = calls(s.method);
        ASSERT_EQ(sent.size(), before + 1) << s.side << " " << s.act << " " << s.pkg;
        EXPECT_EQ(sent.back(), s.args) << s.side << " " << s.act << " " << s.pkg;
        settle();  // the refusal ends the call, so the same method may go again
    }
    act(p, "side", "transfer");
    // The source still holds 9 from the refusal above. Without this the next cell pick would land
    // in the target slot instead of the source.
    act(p, "mwfromclear");
    act(p, "mwtoclear");
    pickCel(p, 5);
    act(p, "mwpickto", "5");
    act(p, "mwapply");
    // Equal weapons are refused before anything is sent, which is why exactly one MWTrans call is
    // found after the target changes to 8.
    EXPECT_EQ(toast(), "Origem e destino devem ser armas diferentes.");
    act(p, "mwpickto", "8");
    act(p, "mwapply");
    ASSERT_EQ(calls("MWTrans").size(), 1u);
    EXPECT_EQ(calls("MWTrans").back(), json::array({5, 8, nullptr}));

    act(p, "side", "practice");
    // This button sends nothing to the service but hands the picked weapon to the magic-weapon
    // window through characterState.
    act(p, "celgo");
    EXPECT_EQ(game->characterState->weapon.mwInstanceId, 5);
    EXPECT_EQ(game->characterState->weapon.mwName, "Lâmina");
    EXPECT_EQ(game->characterState->weapon.mwIcon, "4030200990203");
    EXPECT_EQ(game->characterState->weapon.mwQuality, 3);
    act(p, "celpick", "77");
    act(p, "celgo");
    EXPECT_EQ(game->characterState->weapon.mwInstanceId, 77) << "an id not in the list still opens the window";
    // With no list entry to read from, the window gets a fallback name, no icon and quality 0
    // instead of keeping the values of weapon 5.
    EXPECT_EQ(game->characterState->weapon.mwName, "Arma Celestial");
    EXPECT_EQ(game->characterState->weapon.mwIcon, "");
    EXPECT_EQ(game->characterState->weapon.mwQuality, 0);
    act(p, "side", "weapon");
    // Counted before the click, because the table above has already sent one upgrade.
    const std::size_t upgrades = calls("mWeaponUpgrade").size();
    act(p, "celgo");
    EXPECT_EQ(calls("mWeaponUpgrade").size(), upgrades) << "the pick is not a weapon of the list";
    EXPECT_EQ(toast(), "Escolha a Arma Celestial.");
}

TEST_F(ForgeCelestialTest, ResultsSayTheirTextClearTheirPickAndReload) {
    const json bag = json::array({{{"instanceId", 5}, {"templateId", 1348}}, {{"instanceId", 64}, {"templateId", 3849}}});
    Forge& p = celTab(json::object(), bag);
    setEnv("QZ_MODAL_AUTO", "1");
    // Takes in the answers to calls made while the tab was opening, so that they cannot alter the
    // counts below.
    settle();
    struct Case {
        const char* side;
        const char* act;
        const char* method;
        bool ok;
        json result;
        const char* said;
        std::int64_t pick, pkg;  // after the reply
        bool reloads;
    };
    // A refusal is not the same for every method. A succ of false keeps the weapon pick and skips
    // the reload, but a package with succ 0 still counts as dismantled. A failed stage advance and
    // a failed transfer reload all the same, while a failed upgrade or attribute reset does not.
    // The result may also be JSON text, from which the message is read.
    const Case cases[] = {
        {"dismantle", "celdesmw", "magicWeaponResolve", true, {{"succ", false}}, "Nao foi possivel desmontar a arma.", 5, 0,
         false},
        {"dismantle", "celdespkg", "magicWeaponResolve", true, {{"succ", 0}}, "Pacote desmontado!", 5, 0, true},
        {"dismantle", "celdesmw", "magicWeaponResolve", true, "{\"message\": \"Feito\"}", "Feito", 0, 0, true},
        {"weapon", "celgo", "mWeaponUpgrade", true, {{"level", 7}}, "Arma Celestial cresceu para 7/20.", 5, 0, true},
        {"weapon", "celgo", "mWeaponUpgrade", false, {{"message", "Sem santidade"}}, "Sem santidade", 5, 0, false},
        {"weapon", "celgo", "mWeaponUpgrade", true, {{"flag", false}}, "Nao foi possivel aprimorar a Arma Celestial.", 5,
         0, false},
        {"advanced", "celgo", "magicWeaponStage", true, {{"success", false}}, "A evolucao do artefato falhou.", 5, 0, true},
        {"advanced", "celgo", "magicWeaponStage", true, {{"success", "sim"}}, "Artefato avancado!", 5, 0, true},
        {"repair", "celgo", "magicWeaponRepair", true, json::array(), "Arma Celestial reparada!", 5, 0, true},
        {"attribute", "celgo", "magicWeaponResetProp", false, nullptr,
         "Nao foi possivel resetar os atributos da Arma Celestial.", 5, 0, false},
        {"transfer", "mwapply", "MWTrans", false, nullptr, "Falha ao transferir a estrela.", 5, 0, true},
        {"transfer", "mwapply", "MWTrans", true, {{"message", "OK"}}, "OK", 5, 0, true},
    };
    for (const Case& c : cases) {
        act(p, "side", c.side);
        // A successful dismantling clears the weapon pick, so later rows have to set it again.
        if (p.celPick == 0) act(p, "celpick", "5");
        if (std::string(c.act) == "celdespkg" && p.celPkg != 64) act(p, "celpkg", "64");
        if (std::string(c.side) == "transfer") {
            // The slot acts toggle, so they are sent only for an empty slot. The first transfer
            // fails and the second succeeds, which leaves the source empty at the end.
            if (p.mwFrom == 0) act(p, "mwpickfrom", "5");
            if (p.mwTo == 0) act(p, "mwpickto", "9");
        }
        act(p, c.act);
        // Taken after the click and before the answer, so the difference below is due to the
        // answer alone.
        const std::size_t asked = calls("getForgeData").size();
        result(c.method, c.ok, c.result);  // the answer to the call just sent
        EXPECT_EQ(toast(), c.said) << c.method << " " << c.result.dump();
        EXPECT_EQ(p.celPick, c.pick) << c.method << " " << c.result.dump();
        EXPECT_EQ(p.celPkg, c.pkg) << c.method << " " << c.result.dump();
        EXPECT_EQ(calls("getForgeData").size(), asked + (c.reloads ? 1 : 0)) << c.method << " " << c.result.dump();
        // The service's own answer to the call comes later and is no longer
        // the Forge's: nothing reloads and no pick changes (the toast may be
        // the magic-weapon window's, which takes these replies too).
        settle();
        EXPECT_EQ(calls("getForgeData").size(), asked + (c.reloads ? 1 : 0)) << "late answer to " << c.method;
        EXPECT_EQ(p.celPick, c.pick) << "late answer to " << c.method;
        EXPECT_EQ(p.celPkg, c.pkg) << "late answer to " << c.method;
    }
    EXPECT_EQ(p.mwFrom, 0) << "a transfer that went through empties the source";
    EXPECT_EQ(p.mwTo, 9) << "and keeps the target";

    // Answers to calls the Forge did not send change nothing in it.
    const std::size_t asked = calls("getForgeData").size();
    // No Forge call is open at this point, so these results belong to someone else, such as the
    // magic-weapon window, even though the method names are the same.
    for (const char* method : {"mWeaponUpgrade", "magicWeaponStage", "MWTrans", "magicWeaponResolve"}) {
        result(method, true, {{"message", "da janela"}});
        EXPECT_EQ(p.mwTo, 9) << method;
        EXPECT_EQ(p.celPick, 5) << method;
    }
    EXPECT_EQ(calls("getForgeData").size(), asked) << "and ask for nothing";
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

using json = nlohmann::json;

class ForgeCelestialPageTest : public ForgeCelestialTest {
protected:
    // Template 1348 is enough to get the weapon into the list, and the angle brackets in the name
    // show whether a page escapes it. Keys in extra replace the defaults.
    static json weapon(int iid, const json& extra = json::object()) {
        json w = {{"instanceId", iid}, {"templateId", 1348}, {"name", "Lâmina <Rara>"}, {"iconCode", "4030200990203"},
                  {"color", 3}};
        w.update(extra);
        return w;
    }
    // The tab on the operation with these character values and bag, the weapon picked.
    Forge& page(const char* side, const json& character, const json& bag, int pickId = 5) {
        // The character values travel inside the forge data, so they replace those of an earlier
        // page in the same test.
        Forge& p = celTab({{"character", character}}, bag);
        act(p, "side", side);
        // A pickId of 0 sends no click at all; it does not clear a pick that an earlier page left.
        if (pickId) act(p, "celpick", std::to_string(pickId));
        return p;
    }
    static bool has(const std::string& m, const std::string& part) { return m.find(part) != std::string::npos; }
};

TEST_F(ForgeCelestialPageTest, AnEmptyListOffersNoPickOnAnyPage) {
    for (const char* side : {"weapon", "advanced", "dismantle", "repair"}) {
        Forge& p = page(side, {{"level", 60}}, json::array(), 0);
        const std::string& m = markup(p);
        EXPECT_TRUE(has(m, "web/fg-cldb-" + std::string(side) + ".png")) << side;
        EXPECT_TRUE(has(m, "web/fg-sk-pick-empty.png")) << side;
        EXPECT_FALSE(has(m, "data-act=\"celpick\"")) << side;
        EXPECT_FALSE(has(m, "data-act=\"auxcel\"")) << side;
        // The dismantling page is the one of these four that is not checked for the binding note.
        if (std::string(side) != "dismantle") EXPECT_TRUE(has(m, "(Arma Celestial deve ser vinculada)")) << side;
        EXPECT_FALSE(has(m, "data-act=\"celgo\"") || has(m, "data-act=\"celdesmw\"")) << side << ": no button acts";
    }
}

TEST_F(ForgeCelestialPageTest, TheUpgradePageShowsTheCostTheLimitAndWhenItMayGrow) {
    struct Case {
        const char* name;
        json character;
        int upg;
        std::vector<std::string> shown, hidden;
        bool enabled;
    };
    // Growth 7 needs 13770000 for the next level, more than the 5000000 at hand, so the cost is
    // red and the button is gone. At the level's limit the cost line disappears and the next step
    // is named instead, 16 from level 50. In the last row the 400000 at hand equals the cost, and
    // equality is enough.
    const Case cases[] = {
        {"cost above the santidade", {{"level", 45}, {"spirituality", 5000000}}, 7,
         {"Crescimento 7/20 · limite 10 no nível 45",
          Forge::warnSpan(roundedNumberText(13770000), true)},
         {},
         false},
        {"at the level's limit", {{"level", 40}, {"spirituality", 5e8}}, 10,
         {"Crescimento 10/20 · limite 10 no nível 40", "Limite do nível: 10 (nível 50 libera 16)"},
         {"Valor de Santidade"},
         false},
        {"below level 30", {{"level", 20}, {"spirituality", 5e8}}, 0, {"Requer nível 30</span>"}, {"libera"}, false},
        {"at the top", {{"level", 100}, {"spirituality", 5e8}}, 20, {"aprimorado para o nível máximo!"}, {"limite"}, false},
        {"may grow", {{"level", 100}, {"spirituality", 400000}}, 0,
         {"Crescimento 0/20</span>", Forge::warnSpan(roundedNumberText(400000), false),
          "Reparo de Deus: </span>" + Forge::colorSpan(roundedNumberText(400000), "#ffe28a")},
         {"limite"},
         true},
    };
    for (const Case& c : cases) {
        // The second weapon gives the pick slot something to step to; with a single weapon
        // nextCelId would return the picked one.
        Forge& p = page("weapon", c.character, json::array({weapon(5, {{"upgradeNum", c.upg}}), weapon(6)}));
        const std::string& m = markup(p);
        for (const std::string& s : c.shown) EXPECT_TRUE(has(m, s)) << c.name << ": " << s;
        for (const std::string& s : c.hidden) EXPECT_FALSE(has(m, s)) << c.name << ": " << s;
        EXPECT_EQ(has(m, "data-act=\"celgo\""), c.enabled) << c.name;
        EXPECT_TRUE(has(m, "Lâmina &lt;Rara&gt;")) << c.name << ": the name is escaped";
        EXPECT_TRUE(has(m, "data-act=\"celpick\" data-id=\"6\"")) << c.name << ": the slot steps to the next weapon";
        EXPECT_EQ(hits(m, "data-act=\"auxcel\""), 2) << c.name;
    }
}

TEST_F(ForgeCelestialPageTest, RepairNeedsAStarPerFiveHundredPointsLostAndAdvanceItsStage) {
    struct Case {
        json durability;
        int sapphires;  // in the bag
        const char* cost;
        const char* status;
        bool enabled;
    };
    // Each started 500 points of lost durability cost one star: 999 lost need 2, 600 need 2 and 1
    // needs 1. The values may come as endureMax and endureLeft or as endureNum and endure. At full
    // durability the price still reads 1 but the button is missing, and without any durability
    // data one star is asked for and the repair is allowed.
    const Case cases[] = {
        {{{"endureMax", 1000}, {"endureLeft", 1}}, 2, "2 Estrela de Safira", "", true},
        {{{"endureMax", 1000}, {"endureLeft", 1}}, 1, "2 Estrela de Safira", ">Falta Estrela de Safira.</div>", false},
        {{{"endureMax", 1000}, {"endureLeft", 999}}, 1, "1 Estrela de Safira", "", true},
        {{{"endureNum", 1000}, {"endure", 400}}, 2, "2 Estrela de Safira", "", true},
        {{{"endureMax", 1000}, {"endureLeft", 1000}}, 5, "1 Estrela de Safira",
         ">Durabilidade cheia: não precisa reparar.</div>", false},
        {json::object(), 1, "1 Estrela de Safira", "", true},
        {json::object(), 0, "1 Estrela de Safira", ">Falta Estrela de Safira.</div>", false},
    };
    for (const Case& c : cases) {
        json bag = json::array({weapon(5, c.durability)});
        // With 0 stars no entry is added at all, so the page has to treat a missing item as an
        // amount of zero.
        if (c.sapphires) bag.push_back({{"instanceId", 70}, {"templateId", 2330}, {"stackNum", c.sapphires}});
        Forge& p = page("repair", {{"spirituality", 2000}}, bag);
        const std::string& m = markup(p);
        // atoi reads the number at the head of the cost text, so the red colour is expected
        // exactly when the bag holds fewer stars than the page asks for.
        EXPECT_TRUE(has(m, Forge::warnSpan(c.cost, c.sapphires < std::atoi(c.cost)))) << c.durability.dump() << "\n" << m;
        if (*c.status) EXPECT_TRUE(has(m, c.status)) << c.durability.dump();
        EXPECT_EQ(has(m, "data-act=\"celgo\""), c.enabled) << c.durability.dump();
    }
    // Here the bag holds no star, and that is the shortfall the page names.
    Forge& p = page("repair", {{"spirituality", 999}}, json::array({weapon(5)}));
    EXPECT_TRUE(has(markup(p), ">Falta Estrela de Safira.</div>"));

    // Without mwStageMax the maximum reads as 0, which is shown as a question mark and must not be
    // taken for a stage already reached.
    Forge& a = page("advanced", {{"spirituality", 10}}, json::array({weapon(5, {{"upgradeNum", 20}, {"mwStage", 3}})}));
    EXPECT_TRUE(has(markup(a), "Estagio 3/?")) << "no known maximum";
    EXPECT_TRUE(has(markup(a), "data-act=\"celgo\"")) << "grown, and a maximum of 0 is never reached";
    // Growth 12 falls short of the 20 that an advance asks for, so the page names the condition
    // and offers no button although stage 2 of 5 leaves room.
    Forge& b = page("advanced", {{"spirituality", 10}},
                    json::array({weapon(5, {{"upgradeNum", 12}, {"mwStage", 2}, {"mwStageMax", 5}, {"mwStageSpirit", 50}})}));
    EXPECT_TRUE(has(markup(b), "Estagio 2/5 · exige crescimento 20"));
    EXPECT_FALSE(has(markup(b), "data-act=\"celgo\""));
}

TEST_F(ForgeCelestialPageTest, DismantlingListsUnwornWeaponsAndStepsThroughPackages) {
    // Entry 83 has a stone's template but type 18, so it counts as the bag's second weapon.
    // Entries 81 and 82 are packages and appear only in the package slot.
    const json bag = json::array({weapon(5), {{"instanceId", 81}, {"templateId", 3849}}, {{"instanceId", 82}, {"templateId", 1660}},
                                  {{"instanceId", 83}, {"templateId", 1661}, {"templateType", "18"}}});
    Forge& p = celTab(json::object(), bag,
                      {{"slots", json::array({{{"instanceId", 9}, {"position", 15}, {"templateId", 1421}}})}});
    act(p, "side", "weapon");
    EXPECT_EQ(hits(markup(p), "data-act=\"auxcel\""), 3) << "the bag's two weapons and the worn one";
    act(p, "side", "dismantle");
    // Weapon 9 is worn. The click itself is accepted, and the page has to ignore the pick when it
    // decides on its button.
    act(p, "celpick", "9");
    // This refers to the panel's latest markup, which the next act replaces, so the checks that
    // use it come before any further click.
    const std::string& m = markup(p);
    EXPECT_EQ(hits(m, "data-act=\"auxcel\""), 2) << "the worn weapon is not offered";
    EXPECT_FALSE(has(m, "data-act=\"celdesmw\"")) << "a worn pick is no pick here";
    EXPECT_TRUE(has(m, "data-act=\"celpkg\" data-id=\"81\""));
    act(p, "celpkg", "81");
    EXPECT_TRUE(has(markup(p), "data-act=\"celpkg\" data-id=\"82\"")) << "the next package";
    EXPECT_TRUE(has(markup(p), "data-act=\"celdespkg\""));
    act(p, "celpkg", "82");
    // From the last package the slot steps back to the first, so two clicks are enough to go round
    // the list.
    EXPECT_TRUE(has(markup(p), "data-act=\"celpkg\" data-id=\"81\"")) << "wrapping";
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST_F(ForgeCelestialTest, MalformedResultsAreToldWithoutLosingTheTab) {
    Forge& p = celTab(json::object(), json::array({{{"instanceId", 5}, {"templateId", 1348}}}));
    setEnv("QZ_MODAL_AUTO", "1");
    act(p, "celpick", "5");
    // Plain text, cut-off JSON, bare numbers and arrays, levels far outside the integer range,
    // NaN, and wrong types under the known keys: a result handler may assume neither an object nor
    // a level that fits an int.
    const json hostile[] = {
        "x", "{\"level\": 3", 1e308, json::array({1, 2}),
        {{"level", 1e300}, {"maxLevel", -1e300}},
        {{"level", std::numeric_limits<double>::quiet_NaN()}, {"flag", "false"}, {"succ", nullptr}},
        {{"msg", 5}, {"message", json::array({1})}, {"success", json::object()}},
    };
    struct Op {
        const char* side;
        const char* act;
        const char* method;
    };
    const Op ops[] = {{"weapon", "celgo", "mWeaponUpgrade"},
                      {"transfer", "mwapply", "MWTrans"},
                      {"dismantle", "celdesmw", "magicWeaponResolve"}};
    for (const Op& op : ops) {
        act(p, "side", op.side);
        for (const json& r : hostile) {
            if (std::string(op.side) == "transfer") {
                // An answer taken as success empties the source, and without a source the next
                // click would be refused before sending, which would break the one call per answer
                // counted at the end.
                if (p.mwFrom == 0) act(p, "mwpickfrom", "5");
                if (p.mwTo == 0) act(p, "mwpickto", "6");
            }
            // Dismantling clears the pick on success, so the weapon is picked again before the
            // next click.
            if (std::string(op.side) == "dismantle" && p.celPick == 0) act(p, "celpick", "5");
            // Without a frame between: the answers alone, not the drawing, are under test.
            p.action(op.act, "");
            game->handleEvent({"qz:rpcResult", json{{"method", op.method}, {"ok", true}, {"result", r}}});
            EXPECT_FALSE(toast().empty()) << op.method << " " << r.dump();
        }
    }
    for (const Op& op : ops)
        EXPECT_EQ(calls(op.method).size(), std::size(hostile)) << op.method << ": one call per answer";
    EXPECT_TRUE(p.open);
    act(p, "side", "weapon");
    EXPECT_NE(markup(p).find("web/fg-cldb-weapon.png"), std::string::npos) << "the tab still draws";
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST_F(ForgeCelestialPageTest, WashingOnlySecondaryArtefactsAndSkillLinesOfTheReset) {
    // Position 15 marks a main weapon and 18 a secondary one, and the value may stand under
    // position or pos. Only the weapon at 18 gets the button.
    Forge& p = page("practice", json::object(), json::array({weapon(5, {{"position", 15}}), weapon(6, {{"pos", 18}})}));
    EXPECT_TRUE(has(markup(p), "<span class=\"in\" style=\"color:#ff9a7a;\">Lâmina &lt;Rara&gt; — a Lavagem é só para "
                               "artefatos SECUNDÁRIOS"));
    EXPECT_FALSE(has(markup(p), "data-act=\"celgo\""));
    act(p, "celpick", "6");
    EXPECT_FALSE(has(markup(p), "color:#ff9a7a;"));
    EXPECT_TRUE(has(markup(p), Forge::warnSpan("0", true))) << "no refining stone, in red";
    EXPECT_TRUE(has(markup(p), "data-act=\"celgo\"")) << "the stones are the window's business";

    struct Case {
        const char* name;
        json skills;
        std::vector<std::string> shown;
        int lines;  // skill lines drawn
        bool enabled;
    };
    // Five growing skills with a main one make six, more than the page draws. The first has level
    // 12 of 0 and the rest have no level at all, to try the limits of the stroke numerals.
    const json five = json::array({{{"name", "g1"}, {"level", 12}, {"maxLevel", 0}}, {{"name", "g2"}},
                                   {{"name", "g3"}}, {{"name", "g4"}}, {{"name", "g5"}}});
    // Levels are drawn as strokes, 2 of 5 as II / IIIII. A level of 12 stops at nine strokes, a
    // maximum of 0 shows as one, and a missing level shows a dash. The button depends on the
    // growing skills: two of them without a main skill allow the reset, a main skill alone does
    // not. The skills may arrive as JSON text.
    const Case cases[] = {
        {"text object, no main", "{\"main\": null, \"growing\": [{\"name\": \"a\"}, {\"name\": \"b\"}], \"growth\": 7}",
         {"Sem habilidades nesta arma.", "Crescimento atual: </span>" + Forge::colorSpan("7", "#ffe28a")}, 0, true},
        {"main and five growing", {{"main", {{"name", "Fúria"}, {"level", 2}, {"maxLevel", 5}}}, {"growing", five}},
         {Forge::colorSpan("Fúria", "#f8edc7") + "<span class=\"in\"> (principal) · Nível II / IIIII",
          "Nível IIIIIIIII / I", "g2"},
         4, true},
        {"main alone", {{"main", {{"name", "Só"}}}}, {"Nível -"}, 1, false},
    };
    for (const Case& c : cases) {
        Forge& r = page("reset", json::object(), json::array({weapon(5, {{"celestialSkill", c.skills}})}));
        const std::string& m = markup(r);
        for (const std::string& s : c.shown) EXPECT_TRUE(has(m, s)) << c.name << ": " << s << "\n" << m;
        // The main skill takes one of the four lines, so g1 to g3 fill the rest and g4 never
        // appears.
        EXPECT_EQ(hits(m, " · Nível "), c.lines) << c.name;
        EXPECT_FALSE(has(m, "g4")) << c.name << ": four lines at most";
        EXPECT_EQ(has(m, "data-act=\"celgo\""), c.enabled) << c.name;
    }
}

TEST_F(ForgeCelestialPageTest, AttributeResetNamesTheFirstShortfallAndTransferPricesTheSource) {
    // Growth 4 is below the five required, and the page stops at that first reason: no message
    // about an insufficient amount is shown beside it.
    Forge& a = page("attribute", {{"spirituality", 10000}},
                    json::array({weapon(5, {{"upgradeNum", 4}}), {{"instanceId", 90}, {"templateId", 3228}, {"stackNum", 2}}}));
    EXPECT_TRUE(has(markup(a), ">Nível de artefato abaixo de cinco</div>"));
    EXPECT_FALSE(has(markup(a), "não é suficiente"));
    EXPECT_FALSE(has(markup(a), "data-act=\"celgo\""));
    // With growth 6 and five of item 3228 the earlier conditions are met, so the 10000 of
    // Santidade is the shortfall that is left to name.
    Forge& b = page("attribute", {{"spirituality", 10000}},
                    json::array({weapon(5, {{"upgradeNum", 6}}), {{"instanceId", 90}, {"templateId", 3228}, {"stackNum", 5}}}));
    EXPECT_TRUE(has(markup(b), ">Santidade não é suficiente！</div>"));

    // The source's null starLevel gives way to upgradeNum 3, the targets are at 1 and at no level,
    // and item 91 is the material. The 200000 of Santidade covers the 144000 asked for below.
    const json bag = json::array({weapon(5, {{"starLevel", nullptr}, {"upgradeNum", 3}}), weapon(6, {{"upgradeNum", 1}}),
                                  weapon(7), {{"instanceId", 91}, {"templateId", 2356}, {"stackNum", 1}}});
    Forge& t = page("transfer", {{"spirituality", 200000}}, bag, 0);
    EXPECT_TRUE(has(markup(t), "Valor de Santidade requerido: 0</span>")) << "nothing placed";
    act(t, "mwpickfrom", "5");
    act(t, "mwpickto", "5");
    // Both slots show a weapon, but source and target are the same one, so the page draws them and
    // withholds the button.
    EXPECT_EQ(hits(markup(t), "web/fg-sk-pick-base.png"), 2) << "the same weapon in both slots";
    EXPECT_FALSE(has(markup(t), "data-act=\"mwapply\""));
    act(t, "mwpickto", "6");
    EXPECT_TRUE(has(markup(t), "Valor de Santidade requerido: " + fmtNumber(144000)));
    EXPECT_TRUE(has(markup(t), "data-act=\"mwapply\""));
    // The target has to be empty before the drag, so that finding 7 there afterwards can only come
    // from the drop.
    act(t, "mwtoclear", "0");
    // A drag of the third weapon's cell onto the target slot through the pointer.
    Forge::DragItem cell;
    // The drag items are laid out by the last drawing, so the cell's position is read from the
    // panel instead of being written down here.
    for (const Forge::DragItem& d : t.dragItems)
        if (d.id == "7") cell = d;
    ASSERT_EQ(cell.act, "auxcel");
    stepUndrawn(0.3);
    // Press inside the cell, move away from it, then release over the target slot. The frames
    // drawn between the steps let the panel follow the pointer before the drop is judged.
    t.pointer(0, cell.x + 17, cell.y + 17);
    t.pointer(1, 300, 200);
    view();
    t.pointer(2, 375, 260);
    view();
    EXPECT_EQ(t.mwTo, 7);
    EXPECT_EQ(t.mwFrom, 5);
    EXPECT_TRUE(has(markup(t), "data-act=\"mwapply\"")) << "a target below the source's level 3";
}

}  // namespace
}  // namespace qz::test
