// The decoration panel's hole tab as the player sees and clicks it: the hole
// list with the chosen hole's bonuses, costs and upgrade buttons, the rune
// ring of that hole for the character or the pet, and the rune picker.
#include "HorcruxFixture.h"

#include <string>
#include <vector>

#include "panels/PanelText.h"
#include "support/LaterDoc.h"

namespace qz::test {
namespace horcrux_holes {
namespace {

using json = nlohmann::json;

// A hole record at a level with its next step.
json hole(int pos, double level, json next = json::object(), json extra = json::object()) {
    // The label carries the prefix "Alma-", which the tab drops: level 12 is drawn as "Luz(Lv12)".
    // A label without that prefix is shown whole.
    json h = {{"position", pos}, {"level", level}, {"label", "Alma-Luz"}, {"next", std::move(next)}};
    // Laid over last, so an extra member replaces a default of the same name (a case's own label)
    // or adds one that is absent by default, such as terminal, props or showLvlUnlocked.
    for (auto it = extra.begin(); it != extra.end(); ++it) h[it.key()] = it.value();
    return h;
}

// The next upgrade step of a hole. It has no costGold unless extra brings one, and that member
// decides the buttons: with it the tab draws "holeask" and asks for the currency, without it
// "holeup", which upgrades at once.
json step(double mithril, double silver, json extra = json::object()) {
    json s = {{"costMithril", mithril}, {"costSilver", silver}, {"rate", 35.5}};
    for (auto it = extra.begin(); it != extra.end(); ++it) s[it.key()] = it.value();
    return s;
}

// Panel data with holes, a purse and rune placements / bags laid over it.
json holeData(json slots, json purse = {{"mithril", 100}, {"silver", 100}, {"gold", 100}}, json runes = nullptr) {
    // The purse object itself becomes the holes record, with the slots put beside its amounts. A
    // caller's purse replaces the default whole, so {mithril 1, silver 1} leaves gold absent, not
    // 100.
    json holes = std::move(purse);
    holes["slots"] = std::move(slots);
    json extra = {{"holes", holes}};
    // Without runes the member stays out of the data altogether instead of being sent as null.
    if (!runes.is_null()) extra["runes"] = std::move(runes);
    return panelData({deco(1, 1)}, extra);
}
// The same with the holes listed in braces (always an array).
json holeData(std::initializer_list<json> slots, json purse = {{"mithril", 100}, {"silver", 100}, {"gold", 100}},
              json runes = nullptr) {
    // Going through a vector keeps the list an array. A braced list handed straight to json can
    // become something else: pairs that begin with a string turn into an object, and a single
    // value may be copied instead of wrapped.
    return holeData(json(std::vector<json>(slots)), std::move(purse), std::move(runes));
}

// A rune that can be told apart in the markup by its id: the icon code ends in the id's last digit
// and the bonus is ten times the id, so rune 2 reads "Vida +20". Ids that differ by ten share an
// icon, so cases that check icons keep to single digits.
json rune(int id, int level = 1, json extra = json::object()) {
    json r = {{"id", id}, {"level", level}, {"iconCode", "208010000000" + std::to_string(id % 10)}, {"quality", 3},
              {"props", {{"finalHp", 10 * id}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
    return r;
}

// A hole's slot list of `n` entries with runes at the given entries.
json slotList(std::size_t n, const std::vector<std::pair<std::size_t, json>>& runes) {
    json list = json::array();
    for (std::size_t i = 0; i < n; ++i) list.push_back(json::object());
    // Entries count from 0, while the slot ids clicked in the ring count from 1: entry 3 is slot
    // 4. An entry at or past n would lengthen the list, so the short-list cases keep their runes
    // below n.
    for (const auto& [i, r] : runes) list[i]["rune"] = r;
    return list;
}

// A text of the tables as the markup holds it: "icon:" and a code stand
// for the image source of that icon (which the running game resolves).
std::string inMarkup(const std::string& text) {
    // Matches only at the very start of the text; other texts are returned unchanged and searched
    // for as they are.
    if (text.rfind("icon:", 0) != 0) return text;
    return "src=\"" + iconImagePath(text.substr(5)) + "\"";
}

class HoleTab : public HorcruxTest {
protected:
    // Feeds the data first and then clicks the hole tab, so the first drawing of that tab already
    // has the holes. The click also redraws, and the markup can be read on return.
    Horcrux& openHoles(const json& data) {
        Horcrux& p = openWith(data);
        act("tab", "1");
        return p;
    }
    // How many times the markup holds the text.
    int count(const std::string& text) {
        const std::string m = dyn();
        int n = 0;
        // Steps past the whole match, so matches do not overlap. The text must not be empty: the
        // search would then stay at one place and never end.
        for (std::size_t at = m.find(text); at != std::string::npos; at = m.find(text, at + text.size())) ++n;
        return n;
    }
    // The closing quote belongs to the searched text, so counting "hole" does not take in
    // "holeask" or "holeup".
    int areas(const std::string& act) { return count("data-act=\"" + act + "\""); }
    // Looks twice: the text search needs the id written directly after the act, while the selector
    // takes the attributes in any order and also finds elements outside the "dyn" element. An
    // empty id asks for an area whose data-id is empty, as "rset" has.
    bool area(const std::string& act, const std::string& id) {
        return shows("data-act=\"" + act + "\" data-id=\"" + id + "\"") ||
               (panel()->document && panel()->document->QuerySelector("[data-act=\"" + act + "\"][data-id=\"" + id + "\"]"));
    }
};

// ---- holes, bonuses, costs ----

struct HoleCase {
    const char* name;
    LaterDoc data;
    int holePosBefore;  // reached by clicking "hole" with it first (0: no click)
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    // The position the panel ends up with: the clicked one if the data has it, else that of the
    // first hole, and 1 when there are no holes.
    int holePosAfter;
    // Two when the upgrade can be paid, for one time and for ten times; none when the hole is
    // terminal or the purse is short.
    int upgradeAreas;  // "holeask" and "holeup" areas together
};
// GoogleTest finds this by argument lookup and prints the case's name on a failure; without it the
// parameter would be dumped as raw bytes.
void PrintTo(const HoleCase& c, std::ostream* os) { *os << c.name; }

// Only the parameter interface is added, because HoleTab already is a test fixture; TestWithParam
// would bring in a second testing::Test base.
class HoleTabCases : public HoleTab, public ::testing::WithParamInterface<HoleCase> {};

TEST_P(HoleTabCases, ShowsTheChosenHoleWithItsCostsAndButtons) {
    const HoleCase& c = GetParam();
    Horcrux& p = openHoles(c.data);
    // A position missing from the data has no element to click, so act() hands it to the panel
    // directly. That is how the stale position 9 gets in.
    if (c.holePosBefore != 0) act("hole", std::to_string(c.holePosBefore));
    for (const std::string& s : c.shown) EXPECT_TRUE(shows(s)) << s << "\n" << dyn();
    for (const std::string& s : c.hidden) EXPECT_FALSE(shows(s)) << s << "\n" << dyn();
    EXPECT_EQ(p.holePos, c.holePosAfter);
    // Both acts are summed so that one number serves steps with and without a gold price.
    EXPECT_EQ(areas("holeask") + areas("holeup"), c.upgradeAreas) << dyn();
}

// The default purse holds 100 of each currency. Silver must suffice, and besides it either mithril
// or gold: a price of 50 mithril or 500 gold keeps both buttons, 500 of either removes them, and
// so does 1000 silver. Bonuses round half away from zero behind a fixed plus sign, so 12.5 reads
// "+13" and -0.5 reads "+-1"; a bonus that is text counts as 0. A hole list that is an object is
// treated like no list.
const HoleCase kHoles[] = {
    {"no holes at all", QZ_LATER_DOC(panelData({deco(1, 1)})), 0, {"Dados dos buracos ainda nao sincronizados."},
     {"Reforcar", "Adicao de Runa", "data-act=\"hole\"", "rslot"}, 1, 0},
    {"an empty hole list", QZ_LATER_DOC(holeData(json::array())), 0, {"Dados dos buracos ainda nao sincronizados."},
     {"Adicao de Runa"}, 1, 0},
    {"a hole list that is an object", QZ_LATER_DOC(holeData(json{{"a", hole(1, 3)}})), 0,
     {"Dados dos buracos ainda nao sincronizados."}, {"Reforcar"}, 1, 0},
    {"a stale position falls back to the first hole", QZ_LATER_DOC(holeData({hole(3, 12, step(5, 5)), hole(4, 1, step(5, 5))})), 9,
     {"Luz(Lv12)", "Precisa de Mithril: 5", "Taxa de Sucesso: 35.5%", "O custo e gasto mesmo na falha.",
      "Tem Mithril: 100", "Visual liberado: Lv1"},
     {" ou Ouro", "   Ouro:"}, 3, 2},
    {"a label without the prefix is whole",
     QZ_LATER_DOC(holeData({hole(2, 7, step(1, 1), {{"label", "Terra Velha"}, {"showLvlUnlocked", 2}})})), 0,
     {"Terra Velha(Lv7)", "Visual liberado: Lv2"}, {}, 2, 2},
    {"bonuses rounded half away from zero",
     QZ_LATER_DOC(holeData({hole(1, 1, step(1, 1, {{"props", {{"finalHp", 20}, {"finalSpeed", -0.5}}}}),
                    {{"props", {{"finalHp", 12.5}, {"finalAttack", "x"}}}})})),
     0, {"Vida+13", "Vida+20", "Ataque Fisico+0", "Velocidade+-1", "#7dff8a"}, {}, 1, 2},
    {"a terminal hole", QZ_LATER_DOC(holeData({hole(1, 60, step(1, 1, {{"costGold", 5}}), {{"terminal", true}, {"props", {{"finalHp", 9}}}})})),
     0, {"Nivel maximo atingido.", "opacity: 0.5;"}, {"Precisa de Mithril", "#7dff8a", "pagar com"}, 1, 0},
    {"gold offered but short, mithril enough", QZ_LATER_DOC(holeData({hole(1, 1, step(50, 10, {{"costGold", 500}}))})), 0,
     {"Precisa de Mithril: 50 ou Ouro: 500", "Tem Mithril: 100   Ouro: 100"}, {"#ff8a7a", "opacity"}, 1, 2},
    {"mithril and gold both short", QZ_LATER_DOC(holeData({hole(1, 1, step(500, 10, {{"costGold", 500}}))})), 0,
     {"#ff8a7a", "opacity: 0.5;"}, {}, 1, 0},
    {"silver short", QZ_LATER_DOC(holeData({hole(1, 1, step(5, 1000))})), 0, {"Precisa de prata: 1.000", "opacity: 0.5;"}, {}, 1, 0},
    {"large costs are grouped", QZ_LATER_DOC(holeData({hole(1, 1, step(1234567, 0))}, {{"mithril", 2e6}, {"silver", 0}})), 0,
     {"Precisa de Mithril: 1.234.567", "Tem Mithril: 2.000.000"}, {}, 1, 2},
};
// Test names may hold only letters, digits and underscores, so the index names the test and the
// readable case name comes from PrintTo.
INSTANTIATE_TEST_SUITE_P(Holes, HoleTabCases, ::testing::ValuesIn(kHoles),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(HoleTab, OnlyFourHolesAreListedButAFifthCanBeChosen) {
    json slots = json::array();
    // Levels 10 to 50 give the holes the stages 1 to 5, so each listed picture shows both its
    // position and its own stage: p1_t1 up to p4_t4.
    for (int i = 1; i <= 5; ++i) slots.push_back(hole(i, 10.0 * i, step(1, 1), {{"label", "Alma-T" + std::to_string(i)}}));
    Horcrux& p = openHoles(holeData(slots));
    EXPECT_EQ(areas("hole"), 4);
    EXPECT_TRUE(shows("/assets/ui/horcrux_hole_p1_t1.png")) << dyn();
    EXPECT_TRUE(shows("/assets/ui/horcrux_hole_p4_t4.png"));
    EXPECT_FALSE(shows("horcrux_hole_p5_"));
    // The fifth hole has no element in the list, so this takes the direct path of act(). The
    // details then show hole 5, while none of the four listed buttons is drawn as active.
    act("hole", "5");
    EXPECT_EQ(p.holePos, 5);
    EXPECT_TRUE(shows("T5(Lv50)")) << dyn();
    EXPECT_TRUE(shows("web/hx-t1-hole-normal.png"));
    EXPECT_FALSE(shows("web/hx-t1-hole-active.png"));
}

TEST(HorcruxHoleStage, TensOfTheLevelUpToFive) {
    // The stage is the level's tens, cut off and held within 0 to 5: 19.9 gives 1, 57 gives 5, and
    // 99 would give 9 but stays at 5. 1e300 does not fit an int, so the limit has to apply before
    // any conversion; converting first would be undefined behaviour.
    const std::pair<double, int> cases[] = {{9, 0}, {10, 1}, {19.9, 1}, {57, 5}, {99, 5}, {-3, 0}, {1e300, 5}, {0, 0}};
    for (const auto& [level, stage] : cases) EXPECT_EQ(holeStage(level), stage) << level;
}

// The pay-with question, clicked on the drawn buttons: the gold upgrade is
// sent only after the currency is chosen, and a cancel or a hole without
// the gold alternative drops the question.
TEST_F(HoleTab, TheGoldQuestionComesBeforeTheUpgrade) {
    // Hole 1 costs 500 mithril or 50 gold against a purse of 100 each, so gold is its only payable
    // currency. Hole 2 has no gold price and is used for the direct upgrade at the end.
    Horcrux& p = openHoles(holeData({hole(1, 1, step(500, 10, {{"costGold", 50}})), hole(2, 1, step(5, 5))}));
    ASSERT_TRUE(area("holeask", "1")) << dyn();
    act("holeask", "1");
    // The ask only notes how many times to upgrade, in holePayTimes; the call goes out with the
    // choice of currency.
    EXPECT_TRUE(calls("addDecoHoleLevel").empty());
    EXPECT_TRUE(shows("1 vez: pagar com?  (cancelar)")) << dyn();
    EXPECT_TRUE(shows("Mithril 500"));
    EXPECT_TRUE(shows("Ouro 50"));
    // Mithril is short: only gold can be chosen.
    EXPECT_FALSE(area("holego", "m"));
    ASSERT_TRUE(area("holego", "g"));
    act("holecancel", "");
    // Zero means that no question is open, and the usual note on the cost comes back in its place.
    EXPECT_EQ(p.holePayTimes, 0);
    EXPECT_TRUE(shows("O custo e gasto mesmo na falha."));
    act("holeask", "10");
    EXPECT_TRUE(shows("10 vezes: pagar com?  (cancelar)")) << dyn();
    act("holego", "g");
    // Ten times is a method of its own, not a count argument. The arguments after the null are the
    // hole's position and the currency.
    EXPECT_EQ(calls("addDecoHoleLevelTenTimes"), std::vector<json>{json::array({nullptr, "1", "gold"})});
    // The fixture keeps the service's own answers from the panel, so the outcome of the call is
    // fed by hand before the next question.
    result("addDecoHoleLevelTenTimes", true, json::object());
    act("holeask", "1");
    act("holego", "g");
    EXPECT_EQ(calls("addDecoHoleLevel"), std::vector<json>{json::array({nullptr, "1", "gold"})});
    // A hole whose step has no gold price upgrades at once with mithril.
    result("addDecoHoleLevel", true, json::object());
    act("hole", "2");
    EXPECT_FALSE(area("holeask", "1"));
    act("holeup", "1");
    // Paying with mithril on a hole without a gold price sends the position alone, with no
    // currency. The last call is taken because the gold upgrade of hole 1 is still in the list.
    EXPECT_EQ(calls("addDecoHoleLevel").back(), json::array({nullptr, "2"}));
}

TEST_F(HoleTab, APendingQuestionDoesNotOutliveTheGoldAlternative) {
    Horcrux& p = openHoles(holeData({hole(1, 1, step(5, 5, {{"costGold", 5}}))}));
    act("holeask", "1");
    ASSERT_EQ(p.holePayTimes, 1);
    // The service's new data drops the gold price while the question is open.
    result("initDecoratePanel", true, holeData({hole(1, 2, step(5, 5))}));
    // The open question is dropped by the new data itself, without a click, and the direct upgrade
    // button takes its place. Left open, it would offer a gold payment that the step no longer
    // has.
    EXPECT_EQ(p.holePayTimes, 0);
    EXPECT_FALSE(shows("pagar com")) << dyn();
    EXPECT_TRUE(area("holeup", "1"));
}

// ---- the rune ring ----

struct RingCase {
    const char* name;
    double level;
    // 0 is the character's side, 1 the pet's.
    int side;
    LaterDoc positions;
    // Slots of the chosen side that can take a rune; open and locked add up to the eight slots of
    // a side in every row.
    int open;
    int locked;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
};
void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }

class RingCases : public HoleTab, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingCases, SlotsOpenByTheHoleLevelAndShowTheSidesRunes) {
    const RingCase& c = GetParam();
    // The only hole is at position 2, so just the placement record with position 2 may fill the
    // ring; a record for position 1 must leave it empty.
    openHoles(holeData({hole(2, c.level, step(1, 1))}, {{"mithril", 1}, {"silver", 1}},
                       {{"positions", c.positions.get()}}));
    // The character's side is shown from the start, so only the pet's needs a click.
    if (c.side != 0) act("hbag", std::to_string(c.side));
    EXPECT_EQ(count("horcrux_rune_slot_open.png"), c.open) << dyn();
    EXPECT_EQ(count("horcrux_rune_slot_locked.png"), c.locked);
    // The pictures and the click areas must agree: an open slot can be chosen, a locked one
    // carries "rnop", which does nothing.
    EXPECT_EQ(areas("rslot"), c.open);
    EXPECT_EQ(areas("rnop"), c.locked);
    // The running game turns icon codes into image paths, so a bare code from the table would
    // never be found; searched raw, the hidden checks would pass whatever is drawn.
    for (const std::string& s : c.shown) EXPECT_TRUE(shows(inMarkup(s))) << inMarkup(s) << "\n" << dyn();
    for (const std::string& s : c.hidden) EXPECT_FALSE(shows(inMarkup(s))) << inMarkup(s) << "\n" << dyn();
}

// Both sides share one list of 16 entries: even entries are the character's, odd ones the pet's.
// For hole 2, entries 0 and 14 give the character 2 of 8, and entry 3 gives the pet 1 of 8.
json fullRing() {
    return json::array({{{"position", 1}, {"slots", slotList(16, {{0, rune(9)}})}},
                       {{"position", 2}, {"slots", slotList(16, {{0, rune(1, 4)}, {3, rune(2, 7)}, {14, rune(3)}})}}});
}

// One slot opens per five levels, rounded down and at most eight: level 4 opens none, 12 opens
// two, 39 opens six. The character's slots have odd ids, so six open slots are 1, 3, 5, 7, 9 and
// 11, and 13 is still locked. The glow follows the tens of the level: 39 draws glow 3, and level 4
// draws none. Placements may come as an array or as an object of records, but a slot list must be
// an array, and a rune with id 0 counts as an empty slot.
const RingCase kRings[] = {
    {"level 4: all locked, no glow", 4, 0, QZ_LATER_DOC(fullRing()), 0, 8, {"Runas de personagem nesta Terra: 2/8", "Toque num espaco aberto"},
     {"horcrux_rune_glow_"}},
    {"level 5 opens the top slot", 5, 0, QZ_LATER_DOC(fullRing()), 1, 7, {"data-act=\"rslot\" data-id=\"1\""}, {}},
    {"level 39 opens six", 39, 0, QZ_LATER_DOC(fullRing()), 6, 2, {"horcrux_rune_glow_3.png", "data-id=\"11\""}, {"data-id=\"13\""}},
    {"level 50 opens all, glow five", 50, 0, QZ_LATER_DOC(fullRing()), 8, 0, {"horcrux_rune_glow_5.png", "data-id=\"15\""}, {}},
    {"the pet side shows the odd entries", 50, 1, QZ_LATER_DOC(fullRing()), 8, 0,
     {"Runas de mascote nesta Terra: 1/8", "data-act=\"rslot\" data-id=\"2\"", "data-id=\"16\"", "icon:2080100000002"},
     {"icon:2080100000001", "icon:2080100000003", "data-act=\"rslot\" data-id=\"1\""}},
    {"a short slot list", 50, 0, QZ_LATER_DOC(json::array({{{"position", 2}, {"slots", slotList(3, {{2, rune(5)}})}}})), 8, 0,
     {"Runas de personagem nesta Terra: 1/8"}, {}},
    {"a slot list that is an object", 50, 0, QZ_LATER_DOC(json::array({{{"position", 2}, {"slots", {{"0", {{"rune", rune(5)}}}}}}})), 8,
     0, {"nesta Terra: 0/8"}, {"icon:2080100000005"}},
    {"no placements for this hole", 12, 0, QZ_LATER_DOC(json::array({{{"position", 1}, {"slots", slotList(16, {{0, rune(9)}})}}})), 2, 6,
     {"horcrux_rune_glow_1.png", "nesta Terra: 0/8"}, {"icon:2080100000009"}},
    {"placements as an object of records", 10, 0, QZ_LATER_DOC(json{{"x", {{"position", 2}, {"slots", slotList(16, {{2, rune(4)}})}}}}),
     2, 6, {"nesta Terra: 1/8", "icon:2080100000004"}, {}},
    {"a rune with id 0 is no rune", 50, 0, QZ_LATER_DOC(json::array({{{"position", 2}, {"slots", slotList(16, {{0, rune(0)}})}}})), 8, 0,
     {"nesta Terra: 0/8"}, {}},
};
INSTANTIATE_TEST_SUITE_P(Rings, RingCases, ::testing::ValuesIn(kRings),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(HoleTab, ChoosingASlotOpensThePickerAndSwitchingCloses) {
    Horcrux& p = openHoles(holeData({hole(2, 50, step(1, 1))}, {{"mithril", 1}, {"silver", 1}}, {{"positions", fullRing()}}));
    ASSERT_TRUE(area("rslot", "3"));
    act("rslot", "3");
    EXPECT_EQ(p.runeSlot, 3);
    // The title numbers the slots within their side: id 3 is the character's second slot, as id 4
    // is the pet's second.
    EXPECT_TRUE(shows("Espaco 2 - Runa de Personagem")) << dyn();
    EXPECT_TRUE(shows("border-color: #7dffb0"));
    EXPECT_FALSE(shows("Toque num espaco aberto para encaixar."));
    act("hbag", "1");
    EXPECT_EQ(p.runeSide, 1);
    // Slot ids belong to one side, so switching sides has to drop the chosen slot; 0 means none,
    // as the ids start at 1.
    EXPECT_EQ(p.runeSlot, 0);
    // The side is left out of the text so that a picker still open for either side would be
    // caught.
    EXPECT_FALSE(shows("Espaco 2 - Runa de"));
    act("rslot", "4");
    act("rpclose", "");
    EXPECT_EQ(p.runeSlot, 0);
    EXPECT_TRUE(shows("Toque num espaco aberto para encaixar."));
}

// ---- the rune picker ----

json pickerData(std::size_t chaRunes, std::size_t petRunes, json slots) {
    json cha = json::array(), pet = json::array();
    // Ids start at 1 because a rune with id 0 counts as none. The bag index is therefore one below
    // the id, and the levels, 2 here and 3 for the pet, tell the two bags apart.
    for (std::size_t i = 0; i < chaRunes; ++i) cha.push_back(rune(static_cast<int>(i + 1), 2));
    for (std::size_t i = 0; i < petRunes; ++i) pet.push_back(rune(static_cast<int>(i + 1), 3));
    // Level 50 opens all eight slots on both sides, so the picker cases can choose any slot.
    return holeData({hole(1, 50, step(1, 1))}, {{"mithril", 1}, {"silver", 1}},
                    {{"positions", json::array({{{"position", 1}, {"slots", std::move(slots)}}})},
                     {"bags", {{"cha", {{"runes", cha}}}, {"pet", {{"runes", pet}}}}}});
}

struct PickerCase {
    const char* name;
    LaterDoc data;
    // Act and id of the clicks, made in this order after the hole tab is open.
    std::vector<std::pair<std::string, std::string>> clicks;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    // Cells on the page shown, not runes in the bag: 13 runes give 12 cells on the first page and
    // 1 on the second.
    int cells;  // "rpick" areas
    // Counted from 0, while the markup counts from 1: page 1 reads "2/2".
    int page;
};
void PrintTo(const PickerCase& c, std::ostream* os) { *os << c.name; }

class PickerCases : public HoleTab, public ::testing::WithParamInterface<PickerCase> {};

TEST_P(PickerCases, ShowsTheSlotsRuneAndTheBagOfItsSide) {
    const PickerCase& c = GetParam();
    Horcrux& p = openHoles(c.data);
    // The view is redrawn after each click, so a later click can land on what an earlier one
    // opened. Clicks on things that are not drawn, such as a pick beyond the bag, reach the panel
    // directly.
    for (const auto& [a, id] : c.clicks) act(a, id);
    for (const std::string& s : c.shown) EXPECT_TRUE(shows(s)) << s << "\n" << dyn();
    for (const std::string& s : c.hidden) EXPECT_FALSE(shows(s)) << s << "\n" << dyn();
    EXPECT_EQ(areas("rpick"), c.cells);
    EXPECT_EQ(p.runePage, c.page);
}

// The id of "rppage" is a step, not a page: from page 0 a step of 5 stops at the last page, 1, and
// a further step of 1 stays there. The id of "rpick" is a bag index from 0, so index 1 is rune 2
// with "Vida +20", and index 2 in a bag of two picks nothing. An empty slot offers "Encaixar"; a
// filled one offers "Trocar" for the pick and "Tirar" for its own rune.
const PickerCase kPickers[] = {
    {"the first slot: the character bag", QZ_LATER_DOC(pickerData(2, 5, slotList(16, {}))), {{"rslot", "1"}},
     {"Espaco 1 - Runa de Personagem", "Mochila de runas de personagem (2)", "Espaco vazio. Escolha uma runa abaixo.",
      "Toque numa runa para ver o efeito e encaixar."},
     {"data-act=\"rppage\"", "Tirar", "Encaixar"}, 2, 0},
    {"the last slot: the pet bag", QZ_LATER_DOC(pickerData(2, 5, slotList(16, {}))), {{"hbag", "1"}, {"rslot", "16"}},
     {"Espaco 8 - Runa de Mascote", "Mochila de runas de mascote (5)"}, {}, 5, 0},
    {"an empty bag", QZ_LATER_DOC(pickerData(0, 0, slotList(16, {}))), {{"rslot", "1"}},
     {"Mochila de runas de personagem (0)", "Nenhuma runa de personagem na mochila."},
     {"data-act=\"rppage\"", "Toque numa runa"}, 0, 0},
    {"twelve runes are one page", QZ_LATER_DOC(pickerData(12, 0, slotList(16, {}))), {{"rslot", "1"}}, {}, {"data-act=\"rppage\"", "1/1"},
     12, 0},
    {"thirteen runes: the first page", QZ_LATER_DOC(pickerData(13, 0, slotList(16, {}))), {{"rslot", "1"}},
     {"1/2", "data-act=\"rppage\" data-id=\"1\""}, {"data-act=\"rppage\" data-id=\"-1\""}, 12, 0},
    {"thirteen runes: the second page", QZ_LATER_DOC(pickerData(13, 0, slotList(16, {}))), {{"rslot", "1"}, {"rppage", "1"}},
     {"2/2", "data-act=\"rppage\" data-id=\"-1\""}, {"data-act=\"rppage\" data-id=\"1\""}, 1, 1},
    {"a page past the end is the last", QZ_LATER_DOC(pickerData(13, 0, slotList(16, {}))),
     {{"rslot", "1"}, {"rppage", "5"}, {"rppage", "1"}}, {"2/2"}, {}, 1, 1},
    {"a pick beyond the bag is no pick", QZ_LATER_DOC(pickerData(2, 0, slotList(16, {}))), {{"rslot", "1"}, {"rpick", "2"}},
     {"Toque numa runa"}, {"Encaixar"}, 2, 0},
    {"a picked rune into an empty slot", QZ_LATER_DOC(pickerData(2, 0, slotList(16, {}))), {{"rslot", "1"}, {"rpick", "1"}},
     {"Encaixar", "Runa de Vida Nv2", "Vida +20"}, {"Trocar", "Toque numa runa"}, 2, 0},
    {"a present rune with a pick is swapped", QZ_LATER_DOC(pickerData(2, 0, slotList(16, {{2, rune(7, 9)}}))),
     {{"rslot", "3"}, {"rpick", "0"}}, {"Trocar", "Tirar", "Runa de Vida Nv9", "Espaco 2 - Runa de Personagem"},
     {"Espaco vazio"}, 2, 0},
    {"a slot beyond a short list is empty", QZ_LATER_DOC(pickerData(1, 0, slotList(2, {{1, rune(7)}}))), {{"rslot", "5"}, {"rpick", "0"}},
     {"Espaco vazio. Escolha uma runa abaixo.", "Encaixar"}, {"Tirar"}, 1, 0},
    {"a bag that is not a list", QZ_LATER_DOC(holeData({hole(1, 50, step(1, 1))}, {{"mithril", 1}, {"silver", 1}},
                                          {{"bags", {{"cha", {{"runes", {{"a", rune(1)}}}}}}}})),
     {{"rslot", "1"}}, {"Mochila de runas de personagem (0)"}, {}, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Pickers, PickerCases, ::testing::ValuesIn(kPickers),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Set, swap and take out, clicked in the picker as drawn, send the slot,
// the side and the hole; the picked rune is forgotten after a set.
TEST_F(HoleTab, ThePickerSetsAndRemovesRunesOfTheChosenSlot) {
    // Entry 3 is slot 4, the pet's second, so slot 1 is empty for the set and slot 4 has a rune to
    // take out.
    json slots = slotList(16, {{3, rune(7)}});
    Horcrux& p = openHoles(pickerData(3, 2, slots));
    act("rslot", "1");
    act("rpick", "2");
    ASSERT_TRUE(area("rset", ""));
    act("rset", "");
    // -1 stands for no pick, since 0 is the first rune of the bag.
    EXPECT_EQ(p.runePick, -1);
    // The bag index 2 leads the arguments; the 0 among the rest is the character's side, with slot
    // 1 and hole 1 around it.
    EXPECT_EQ(calls("runeSet"), std::vector<json>{json::array({nullptr, "2", "1", "0", "1"})});
    act("hbag", "1");
    // The side is switched first: slot 4 belongs to the pet's ring, and a switch afterwards would
    // drop the choice.
    act("rslot", "4");
    ASSERT_TRUE(area("rremove", "")) << dyn();
    act("rremove", "");
    // Here the slot leads, as no bag rune is involved.
    EXPECT_EQ(calls("runeRemove"), std::vector<json>{json::array({nullptr, "4", "0", "1", "1"})});
    // The click-catcher under the popup sends nothing and keeps it open.
    act("rnop", "");
    EXPECT_EQ(p.runeSlot, 4);
}

}  // namespace
}  // namespace horcrux_holes
}  // namespace qz::test
