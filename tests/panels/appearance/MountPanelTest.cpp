// The mount window as the player drives it: its checks before each call,
// the calls as the service receives them, the outcomes it tells, the list it
// shares with the character window and the player's figure, and its four
// tabs drawn from the list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/CharacterState.h"
#include "panels/appearance/AppearanceState.h"
#include "panels/appearance/MountPanel.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"
#include "support/LaterDoc.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Builds one appearance as the list sends it. `owned` goes out as 1 or 0, not as a boolean, and
// `extra` is merged last, so a key given there replaces the default.
json skin(long long id, const char* name, bool owned, double gold = 0, json extra = json::object()) {
    json s = {{"id", id}, {"name", name}, {"owned", owned ? 1 : 0}, {"iconCode", "3060010000001"}, {"gold", gold}};
    for (auto it = extra.begin(); it != extra.end(); ++it) s[it.key()] = it.value();
    return s;
}

// The default reply the tests vary. Its numbers are chosen against each other: skins 5 and 7 are
// owned and 9 is not, level 12 is below the cap of 40, and evolving costs 3 of item 3805 with only
// 2 in hand, while 5 of item 6273 would be enough. Changing a default shifts the cases that rely
// on it.
json mountList(json extra = json::object()) {
    json doc = {{"skins", json::array({skin(5, "Lobo", true), skin(7, "Tigre", true), skin(9, "Grifo", false, 800)})},
                {"equip", 5},
                {"on", 0},
                {"resCode", 3060010000001LL},
                {"level", 12},
                {"maxLevel", 100},
                {"levelCap", 40},
                {"exp", 3},
                {"expNeed", 20},
                {"have3804", 9},
                {"upLv", 2},
                {"advMaxLevel", 10},
                {"cost", 3},
                {"costItem", 3805},
                {"have3805", 2},
                {"have6273", 5},
                {"levelStats", json::array({100, 20, 20, 10, 10, 0.5})},
                {"nextStats", json::array({110, 22, 22, 11, 11, 7.999})}};
    // The merge is shallow: passing `skins` replaces the whole array, so a test that wants an
    // extra appearance has to list them all.
    for (auto it = extra.begin(); it != extra.end(); ++it) doc[it.key()] = it.value();
    return doc;
}

class MountTest : public PanelFixture<MountPanel> {
protected:
    MountTest() : PanelFixture("mount") {}
    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // checked here before entering the map.
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 85);
    }
    // Opens the window and answers its list request with `list`. Tests also call it a second time
    // on an open window to swap the list, and count on the chosen tab staying as it was. It throws
    // because the ASSERT macros can't be used in a function that returns a value.
    MountPanel& openWith(const json& list) {
        game->openSysPanel("mount");
        MountPanel* p = panel();
        if (!p) throw std::runtime_error("no mount panel");
        view();
        result("getMountList", true, list);
        return *p;
    }
    // The placeholder keeps a missing document or element from being dereferenced and shows up
    // plainly in the failure output.
    std::string dyn() {
        Rml::Element* e = panel()->document ? panel()->document->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    bool shows(const std::string& text) { return dyn().find(text) != std::string::npos; }
    Rml::Element* find(const std::string& selector) {
        return panel()->document ? panel()->document->QuerySelector(selector) : nullptr;
    }
    // The button of the tab whose label it carries; null when there is none.
    Rml::Element* buttonLabelled(const std::string& label) {
        std::vector<Rml::Element*> list;
        if (panel()->document) panel()->document->QuerySelectorAll(list, "#dyn button");
        for (Rml::Element* e : list)
            if (e->GetInnerRML() == label) return e;
        return nullptr;
    }
    // A button counts as enabled when it carries a `data-act`. A missing button also gives false,
    // so a test that needs it drawn but dead must check `buttonLabelled` as well.
    bool enabled(const std::string& label) {
        Rml::Element* b = buttonLabelled(label);
        return b && !b->GetAttribute("data-act").empty();
    }
};

// --- clicks and their checks ---------------------------------------------

struct ClickCase {
    const char* name;
    json extra;  // merged into the list
    const char* act;
    const char* id;
    const char* alert;   // the dialog's text, empty for none
    const char* method;  // the call sent, empty for none
    json args;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes, so it must stay in the struct's namespace.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class MountClicks : public MountTest, public ::testing::WithParamInterface<ClickCase> {};

// Plays one click and compares it with the dialog and the calls that should follow. An expected
// dialog is accepted with "go", so for a purchase the call is the one that follows the
// confirmation, and for a refusal accepting must send nothing.
TEST_P(MountClicks, ChecksBeforeEachCall) {
    const ClickCase& c = GetParam();
    openWith(mountList(c.extra));
    // Every method here is checked in each case, so a click that sends the wrong call fails as
    // surely as one that sends none. A new call of the panel has to be added to this list to be
    // covered.
    const std::vector<std::string> methods = {"beginMounting", "stopMounting", "addMountExp", "addMountUpExp",
                                              "renewMount"};
    act(c.act, c.id);
    if (*c.alert) {
        EXPECT_EQ(modalMessage(*game), c.alert);
        clickModal(*game, "go");
        view();
    } else {
        EXPECT_EQ(modalMessage(*game), "");
    }
    for (const std::string& m : methods) {
        const std::vector<json> sent = calls(m);
        // The whole list of sent arguments is compared, so a call sent twice fails too. An empty
        // `method` matches no name, which makes the other branch demand silence from all of them.
        if (m == c.method)
            EXPECT_EQ(sent, std::vector<json>{c.args}) << m;
        else
            EXPECT_TRUE(sent.empty()) << m << " " << json(sent).dump();
    }
}

// Several rows also fix the order of the checks. At level 100 the mount is past the order's cap of
// 40 as well, yet the maximum-level text must win; at order 10 of 10 the potions are also short, 2
// of 3, yet the top order is told. Action id 2 fails with the default 9 potions, while id 1 passes
// with a single one. Calls without a value of their own are expected with one null argument, not
// with an empty array.
INSTANTIATE_TEST_SUITE_P(
    Clicks, MountClicks,
    ::testing::Values(
        ClickCase{"rideTheEquipped", json::object(), "ride", "", "", "beginMounting", json::array({5})},
        ClickCase{"rideWithNothingOwned", {{"skins", json::array({skin(9, "Grifo", false, 800)})}}, "ride", "",
                  "Escolha a imagem de montaria para montar.", "", json()},
        ClickCase{"alreadyRiding", {{"on", 1}}, "ride", "", "", "", json()},
        ClickCase{"restWhileWalking", json::object(), "rest", "", "", "", json()},
        ClickCase{"restWhileRiding", {{"on", 1}}, "rest", "", "", "stopMounting", json::array({nullptr})},
        ClickCase{"feedOne", {{"have3804", 1}}, "feed", "1", "", "addMountExp", json::array({1})},
        ClickCase{"feedTenWithNine", json::object(), "feed", "2", "Faltam Poções de Crescimento das Montarias.", "",
                  json()},
        ClickCase{"feedAtTheTop", {{"level", 100}}, "feed", "1", "A montaria já está no nível máximo.", "", json()},
        ClickCase{"feedAtTheOrdersCap", {{"level", 40}}, "feed", "1", "O nível atingiu o limite da ordem atual.", "",
                  json()},
        ClickCase{"evolveShort", json::object(), "evolve", "", "Poções de evolução insuficientes.", "", json()},
        ClickCase{"evolveWithAdvancedPotions", {{"costItem", 6273}}, "evolve", "", "", "addMountUpExp",
                  json::array({nullptr})},
        ClickCase{"evolveAtTheTopOrder", {{"upLv", 10}}, "evolve", "", "Ordem máxima alcançada.", "", json()},
        ClickCase{"buyAsksFirst", json::object(), "buy", "9", "Gastar 800 de ouro para comprar Grifo?", "renewMount",
                  json::array({9})},
        ClickCase{"buyForAMonth",
                  {{"skins", json::array({skin(9, "Grifo", false, 800, {{"effectiveTime", 30}})})}}, "buy", "9",
                  "Gastar 800 de ouro para comprar Grifo por um mês?", "renewMount", json::array({9})},
        ClickCase{"buyWithoutAPrice", json::object(), "buy", "7", "", "", json()},
        ClickCase{"rulesPastTheLast", json::object(), "rules", "5",
                  "Aparências:<br/>1. Comprando uma aparência você ganha essa imagem de montaria.<br/>2. Cada "
                  "aparência tem bônus próprios, e os bônus de todas as que você tem se somam.<br/>3. As de prazo "
                  "podem ser renovadas na aba Informações.<br/>4. Trocar a imagem montada não muda os atributos.",
                  "", json()}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// Skin 9 is not owned, so riding falls back to the equipped 5 and the call carries 5, not 9. Once
// the list names 9 as equipped, that fallback is not owned either, and the selection settles on
// the first owned entry, again 5.
TEST_F(MountTest, AnUnownedSelectionGivesWayToTheEquippedThenTheFirstOwned) {
    MountPanel& p = openWith(mountList());
    act("skin", "9");
    act("ride");
    EXPECT_EQ(p.selectedSkin, 5);
    EXPECT_EQ(calls("beginMounting"), std::vector<json>{json::array({5})});
    json list = mountList({{"equip", 9}});
    result("getMountList", true, list);
    act("skin", "42");
    act("tab", "1");
    EXPECT_EQ(p.selectedSkin, 5);  // the first owned one, when the equipped one is not owned
}

// --- results --------------------------------------------------------------

struct MountResultCase {
    const char* name;
    const char* method;
    bool ok;
    json reply;
    const char* toast;
    const char* expLine;  // the feeding line shown on the growth tab, empty for none
};
void PrintTo(const MountResultCase& c, std::ostream* os) { *os << c.name; }

class MountResults : public MountTest, public ::testing::WithParamInterface<MountResultCase> {};

// Feeds one reply to the open window and checks the toast, the feeding line and that exactly one
// new list request follows. Failures ask again too, not just successes.
TEST_P(MountResults, EveryOutcomeIsToldAndTheListAskedAgain) {
    const MountResultCase& c = GetParam();
    openWith(mountList());
    // The feeding line is drawn on the growth tab, so the tab is chosen before the reply arrives.
    act("tab", "1");
    // Opening has already asked for the list, so the count is taken after it and only the request
    // caused by the reply is measured.
    const std::size_t asked = calls("getMountList").size();
    // Clears anything left from opening, so that an expected empty toast really means the reply
    // told nothing.
    game->hud->toastText.clear();
    result(c.method, c.ok, c.reply);
    EXPECT_EQ(toast(), c.toast);
    EXPECT_EQ(calls("getMountList").size(), asked + 1);
    if (*c.expLine)
        EXPECT_TRUE(shows(c.expLine)) << dyn();
    else
        EXPECT_FALSE(shows("de experiência")) << dyn();
}

// A reply can arrive as successful and still be a refusal: a boolean `flag` of false means
// refused, while the number 0 does not. A failure's own `message` takes the place of the general
// text. Feeding tells its gain in the tab rather than by toast, with 3 written as "+3" and 2.5 as
// "+2.50"; a gain of 0 draws no line.
INSTANTIATE_TEST_SUITE_P(
    Replies, MountResults,
    ::testing::Values(
        MountResultCase{"mounted", "beginMounting", true, json::object(), "Montado.", ""},
        MountResultCase{"dismounted", "stopMounting", true, {{"ok", true}}, "Você desceu da montaria.", ""},
        MountResultCase{"refusedByFlag", "beginMounting", true, {{"flag", false}}, "Não foi possível concluir a ação da montaria.",
                   ""},
        MountResultCase{"flagAsNumberIsNoFailure", "stopMounting", true, {{"flag", 0}}, "Você desceu da montaria.", ""},
        MountResultCase{"failedWithItsMessage", "renewMount", false, {{"message", "Ouro insuficiente."}},
                   "Ouro insuficiente.", ""},
        MountResultCase{"fedCritically", "addMountExp", true, {{"addExp", 3}, {"crits", 1}}, "",
                   "+3 de experiência (crítico!)"},
        MountResultCase{"fedAHalf", "addMountExp", true, {{"addExp", 2.5}}, "", "+2.50 de experiência"},
        MountResultCase{"fedNothing", "addMountExp", true, {{"addExp", 0}}, "", ""}),
    [](const ::testing::TestParamInfo<MountResultCase>& info) { return std::string(info.param.name); });

// --- the shared list and the player's figure ---------------------------

struct ListCase {
    const char* name;
    bool asPush;
    LaterDoc payload;
    bool taken;
    const char* mountCode;  // the player's mount afterwards
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class MountLists : public MountTest, public ::testing::WithParamInterface<ListCase> {};

// Starts from a ridden mount with code 777 so that a rejected payload can be told from one that
// clears the figure. `mark` is absent from the first list and serves as a tracer: finding it in
// both the panel and the character state proves the new list reached each of them.
TEST_P(MountLists, AListWithSkinsIsSharedAndRidden) {
    const ListCase& c = GetParam();
    MountPanel& p = openWith(mountList({{"on", 1}, {"resCode", 777}}));
    ASSERT_EQ(game->player.mountResCode, "777");
    if (c.asPush)
        push("updateMountList", c.payload);
    else
        result("getMountList", true, c.payload);
    EXPECT_EQ(p.data.value("mark", 0) == 1, c.taken) << p.data.dump();
    EXPECT_EQ(game->characterState->mountListDoc.value("mark", 0) == 1, c.taken);
    EXPECT_EQ(game->player.mountResCode, c.mountCode);
}

// A payload is taken only with its skins, either bare or as the first element of an array. `{mark,
// on: 0}` has none, so the rider keeps 777 even though `on` says dismounted. In a list that is
// taken, the figure's code is emptied when not riding, when the code is 0, or when it is text such
// as "../x"; that last list is still shared, only its code is dropped. A code given as a string of
// digits is accepted like a number.
INSTANTIATE_TEST_SUITE_P(
    Lists, MountLists,
    ::testing::Values(
        ListCase{"pushOfTheList", true, QZ_LATER_DOC(mountList({{"mark", 1}})), true, ""},
        ListCase{"pushInAnArray", true, QZ_LATER_DOC(json::array({mountList({{"mark", 1}, {"on", 1}, {"resCode", 31}})})), true,
                 "31"},
        ListCase{"resCodeAsDigits", false, QZ_LATER_DOC(mountList({{"mark", 1}, {"on", 1}, {"resCode", "3060020000001"}})), true,
                 "3060020000001"},
        ListCase{"ridingResCodeZero", false, QZ_LATER_DOC(mountList({{"mark", 1}, {"on", 1}, {"resCode", 0}})), true, ""},
        ListCase{"resCodeLeavingItsFolder", false, QZ_LATER_DOC(mountList({{"mark", 1}, {"on", 1}, {"resCode", "../x"}})), true, ""},
        ListCase{"withoutSkins", true, QZ_LATER_DOC(json{{"mark", 1}, {"on", 0}}), false, "777"},
        ListCase{"notAnObject", false, QZ_LATER_DOC(json::array({1, 2})), false, "777"}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// The window shows the character window's last list at once while its own request is still
// pending, hence `loading` with `mark` already present.
TEST_F(MountTest, OpensOnTheSharedListAndFollowsOnlyTheOwnMounting) {
    game->characterState->mountListDoc = mountList({{"mark", 1}});  // the character window's last list
    // A remembered tab out of range is brought to the last one, so 7 becomes 3.
    game->appearanceState->mountPanelTab = 7;
    game->openSysPanel("mount");
    view();
    MountPanel& p = *panel();
    EXPECT_EQ(p.tab, 3);
    EXPECT_EQ(p.data.value("mark", 0), 1);
    EXPECT_TRUE(p.loading);
    EXPECT_EQ(calls("getMountList").size(), 1u);
    // These pushes concern any player on the map; one whose `cid` is not the own id must leave the
    // list untouched.
    push("onMountOn", json::array({{{"cid", 999}}}));
    EXPECT_FALSE(p.isRiding());
    push("onMountOn", json::array({{{"cid", game->player.id}}}));
    EXPECT_TRUE(p.isRiding());
    // The push stores `on` as a floating-point number, so readers of the field can't expect an
    // integer or a boolean.
    EXPECT_TRUE(p.data["on"].is_number_float());
    // The reference `p` is used after the window closes, so the panel object and its data must
    // outlive the closing.
    act("close");
    view();
    push("onMountOff", json::array({{{"cid", game->player.id}}}));
    EXPECT_TRUE(p.isRiding()) << "a closed window ignores the mounting pushes";
}

// --- the views ---------------------------------------------------------------

TEST_F(MountTest, InformationTabListsTheOwnedAndMarksTheRiddenOne) {
    // Skin 5 is ridden and 7 is selected afterwards, which keeps the two marks apart: "(montando)"
    // follows the equipped mount, the row's `on` class follows the selection.
    openWith(mountList({{"on", 1}}));
    act("skin", "7");
    EXPECT_TRUE(shows(">Lobo (montando)<")) << dyn();
    Rml::Element* row = find("#dyn .row.on");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetAttribute("data-id"), "7");
    EXPECT_EQ(find("#dyn .row[data-id=\"9\"]"), nullptr) << "an appearance not owned is not listed";
    EXPECT_TRUE(shows("Resist. a debuff +0.50(+0)")) << dyn();
    EXPECT_FALSE(enabled("Renovar")) << "a permanent appearance has no renewal";
    EXPECT_TRUE(enabled("Descansar"));
    // The test gives no reply to this click, and both buttons must be dead meanwhile, although
    // "Descansar" was live just before it.
    act("ride");
    EXPECT_FALSE(enabled("Montar"));
    EXPECT_FALSE(enabled("Descansar"));
}

TEST_F(MountTest, NothingOwnedSaysWhereToLook) {
    openWith(mountList({{"skins", json::array({skin(9, "Grifo", false, 800)})}}));
    EXPECT_TRUE(shows("Você ainda não tem montaria."));
    EXPECT_TRUE(shows("Veja a aba Aparência."));
    // `enabled` would also be false for a button that is missing, so its presence is established
    // first. "Renovar", by contrast, must not be drawn at all.
    ASSERT_NE(buttonLabelled("Montar"), nullptr);
    EXPECT_FALSE(enabled("Montar"));
    EXPECT_EQ(buttonLabelled("Renovar"), nullptr);
    act("tab", "1");
    EXPECT_EQ(find("#dyn img"), nullptr);
}

TEST_F(MountTest, GrowthBarAtTheCapAndWithoutNextLevel) {
    // Level 40 equals the cap, so the bar carries the limit text instead of numbers. With
    // `nextStats` empty there is no next value to draw; in the second list its last entry, 7.999,
    // appears rounded as "+8".
    openWith(mountList({{"level", 40}, {"nextStats", json::array()}}));
    act("tab", "1");
    EXPECT_TRUE(shows(">no limite<"));
    EXPECT_FALSE(shows("Resist. a debuff +8<"));
    // The growth tab is still chosen from before, so no click is needed. An `expNeed` of 0 must
    // still draw a bar, shown as "3 / 0".
    openWith(mountList({{"expNeed", 0}}));
    EXPECT_TRUE(shows(">3 / 0<"));
    EXPECT_TRUE(shows("Resist. a debuff +8<"));
}

TEST_F(MountTest, EvolutionAtTheTopOrderShowsOnlyTheCurrentOne) {
    // Order 10 equals `advMaxLevel`, so the arrow to a next order, the cost and the action all go,
    // even with enough potions in hand.
    openWith(mountList({{"upLv", 10}, {"costItem", 6273}}));
    act("tab", "2");
    EXPECT_FALSE(shows("»"));
    EXPECT_FALSE(shows("Gasta poção"));
    EXPECT_FALSE(enabled("Avançar"));
    // Back at order 2 the cost is 3 of item 6273 with 5 in hand, so the button is live. A
    // `rateMax` of 0 has to be drawn as it stands, not break the bar.
    openWith(mountList({{"costItem", 6273}, {"rateMax", 0}, {"rate", 4}}));
    EXPECT_TRUE(shows(">Gasta poção avançada x3<"));
    EXPECT_TRUE(shows(">4 / 0<"));
    EXPECT_TRUE(enabled("Avançar"));
}

// Nine unowned appearances at eight cards a page make two pages. The pages are counted from 0 in
// `shopPage` and from 1 in the text.
TEST_F(MountTest, TheShopPagesItsCardsAndEscapesNames) {
    json shop = json::array();
    for (int i = 0; i < 9; ++i) shop.push_back(skin(20 + i, i == 0 ? "A<&B" : "Grifo", false, 100));
    // `flat` and `pct` share their positions, one per attribute. Position 0 has only the flat 100
    // and reads "+100"; position 1 has 0.5 and 5 and reads "+5%"; position 2 has only 0.01
    // percent. Positions with 0 in both give no line, and the lack of an `effectiveTime` reads as
    // permanent.
    shop[0]["flat"] = json::array({100, 0.5, 0, 0, 0, 0});
    shop[0]["pct"] = json::array({0, 5, 0.01, 0, 0, 0});
    MountPanel& p = openWith(mountList({{"skins", shop}}));
    act("tab", "3");
    std::vector<Rml::Element*> cards;
    panel()->document->QuerySelectorAll(cards, "#dyn .card");
    EXPECT_EQ(cards.size(), 8u);
    EXPECT_TRUE(shows(">1 / 2<"));
    EXPECT_FALSE(enabled("Anterior"));
    EXPECT_TRUE(shows("A&lt;&amp;B<br/>Limite de vida +100<br/>Ataque físico +5%<br/>Ataque mágico +0.01%<br/>Permanente"))
        << dyn();
    act("snext");
    // The second click is one too many: the page must stay at the last index, 1.
    act("snext");
    EXPECT_EQ(p.shopPage, 1);
    // The pointers gathered earlier belong to the first page's cards and must not mix into the
    // count for the second.
    cards.clear();
    panel()->document->QuerySelectorAll(cards, "#dyn .card");
    EXPECT_EQ(cards.size(), 1u);
    EXPECT_FALSE(enabled("Próxima"));
    // The new list leaves nothing for sale, so the remembered page 1 no longer exists and must
    // fall back to 0. An empty shop still counts as one page.
    openWith(mountList({{"skins", json::array({skin(5, "Lobo", true)})}}));
    EXPECT_EQ(p.shopPage, 0);
    EXPECT_TRUE(shows("Você já tem todas as aparências à venda."));
    EXPECT_TRUE(shows(">1 / 1<"));
}

// Walks one window through its notices by changing only the reply, so each step also proves that
// the previous notice goes away.
TEST_F(MountTest, NoticesAndTheLoadingLine) {
    game->openSysPanel("mount");
    view();
    EXPECT_TRUE(shows("Carregando montaria..."));
    Rml::Element* on = find("#dyn .mtab.on");
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->GetAttribute("data-id"), "0");
    result("getMountList", false, json::object());
    EXPECT_TRUE(shows("Montaria indisponível."));
    // Both conditions hold here, and only the disabled notice may appear. The list is still drawn
    // along with it.
    result("getMountList", true, mountList({{"disabled", 1}, {"reborn", false}}));
    EXPECT_TRUE(shows("Montaria desativada no momento."));
    EXPECT_FALSE(shows("Apenas para reencarnados."));
    EXPECT_TRUE(shows("Lista"));
    result("getMountList", true, mountList({{"reborn", false}}));
    EXPECT_TRUE(shows("Apenas para reencarnados."));
    // Without the `reborn` key there is no restriction; it takes an explicit false to show the
    // notice.
    result("getMountList", true, mountList());
    EXPECT_FALSE(shows("Apenas para reencarnados."));
}

// --- numbers ----------------------------------------------------------------

TEST(MountNumbers, StatsArraysAndExpiry) {
    // Values are rounded to two decimals, which are dropped when they come out as zeros: 2.999
    // becomes 3.00 and so "3", while 2.5 stays "2.50". -1.004 gives "-1", with no decimals left
    // over, and huge values are held at fifteen nines.
    const std::vector<std::pair<double, const char*>> stats = {
        {3, "3"}, {2.999, "3"}, {2.5, "2.50"}, {12, "12"}, {0.5, "0.50"}, {7.999, "8"}, {-1.004, "-1"}, {1e300, "999999999999999"}};
    for (const auto& [x, text] : stats) EXPECT_EQ(fmtStat(x), text) << x;
    // Whatever can't be read as a number gives 0 instead of throwing: a numeric string, an index
    // past the end or below zero, a member that is no array, a document that is no object.
    const json doc = {{"a", json::array({1, "2", nullptr, 4.5})}, {"b", 3}};
    EXPECT_EQ(jsonArrayNumAt(doc, "a", 0), 1.0);
    EXPECT_EQ(jsonArrayNumAt(doc, "a", 1), 0.0);
    EXPECT_EQ(jsonArrayNumAt(doc, "a", 3), 4.5);
    EXPECT_EQ(jsonArrayNumAt(doc, "a", 4), 0.0);
    EXPECT_EQ(jsonArrayNumAt(doc, "a", -1), 0.0);
    EXPECT_EQ(jsonArrayNumAt(doc, "b", 0), 0.0);
    EXPECT_EQ(jsonArrayNumAt(json::array(), "a", 0), 0.0);
    const char* tz = std::getenv("TZ");
    // The text is copied before `setenv`, which may invalidate the pointer from `getenv`.
    // Afterwards `tz` serves only to tell whether the variable was set.
    const std::string saved = tz ? tz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // The expiry is in seconds since the epoch and is written in local time, so the expected text
    // holds only with the zone fixed to UTC. 1e300 fits no calendar date and gives an empty text.
    EXPECT_EQ(mountExpiryText(1767225600.0), "Válido até: 01/01/2026 00:00");
    EXPECT_EQ(mountExpiryText(1e300), "");
    // The zone belongs to the whole process, so later tests would inherit UTC. A variable that was
    // not set is removed again, since an empty `TZ` is not the same as none.
    if (tz) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace qz::test
