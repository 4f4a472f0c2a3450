// The fairy list panel: the shown fairy, taking a list, its acts and
// confirmations, the answers of its calls and the fairy pushes.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/panels/fairies/ElfPanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

json twelve() {
    json list = json::array();
    for (int i = 0; i < 12; ++i) list.push_back(fairy(100 + i, 50 - i, 0, "F"));
    return list;
}

TEST_F(ElfPanelTest, OpeningAsksForTheListAndTheShownFairyFollowsIt) {
    ElfPanel& p = open();
    EXPECT_EQ(calls("initCharFairy"), std::vector<json>({json::array({nullptr})}));
    EXPECT_EQ(p.currentFairy(), json::object());
    EXPECT_EQ(p.selectedId, 0);

    // The guarding fairy is the eighth of the order: shown, on page 2.
    result("initCharFairy", true, json{{"_result", {{"list", twelve()}, {"activeId", 107}}}});
    EXPECT_EQ(p.currentFairy()["id"], 107);
    EXPECT_EQ(p.listPage, 1);
    // Neither the selected nor the guarding one: the first, page 1.
    json without = twelve();
    without.erase(7);
    push("onInitCharFairy", json::array({{{"list", without}, {"activeId", 5}}}));
    EXPECT_EQ(p.currentFairy()["id"], 100);
    EXPECT_EQ(p.listPage, 0);
    // Without "list" the old list stays but the guard resets; non-objects change nothing.
    push("onInitCharFairy", json::array({{{"activeId", 103}}}));
    EXPECT_EQ(p.fairies.size(), 11u);
    EXPECT_EQ(p.activeId, 103);
    for (const json& bad : {json::array({json::array()}), json(nullptr), json("x"), json::array({5})}) {
        push("onInitCharFairy", bad);
        EXPECT_EQ(p.activeId, 103) << bad.dump();
    }
    // A failed answer changes nothing either.
    result("initCharFairy", false, json{{"list", json::array()}});
    EXPECT_EQ(p.fairies.size(), 11u);
    // Numbers and texts inside the list are neither shown nor counted.
    push("onInitCharFairy", json::array({{{"list", json::array({1, "x", fairy(7, 1, 0, "A")})}}}));
    EXPECT_EQ(p.sortedFairies().size(), 1u);
}

TEST_F(ElfPanelTest, NumbersPastTheirRangeInTheListAreHeldAtItsEnds) {
    ElfPanel& p = open();
    json far = fairy(1, 1e300, 1e300, "Longe");
    far["id"] = 1e300;
    far["state"] = 1e300;
    far["binded"] = -1e300;
    json near = fairy(2, -1e300, -1e300, "Perto");
    near["id"] = -1e300;
    push("onInitCharFairy", json::array({{{"list", json::array({far, near})}, {"activeId", 1e300}}}));
    EXPECT_EQ(p.activeId, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(p.currentFairy()["name"], "Longe") << "the guarding fairy, by its held id";
    act("state");
    EXPECT_EQ(calls("changeFairyState"),
              std::vector<json>({json::array({nullptr, std::numeric_limits<std::int64_t>::max(), 1})}));
}

TEST_F(ElfPanelTest, GuardRestAndTheirConfirmation) {
    json list = json::array({fairy(1, 9, 0, "Guarda", 1), fairy(2, 8, 0, "Ligada", 0, 1), fairy(3, 7, 0, "Livre")});
    openWith(list);
    act("pick", "1");
    act("state");
    result("changeFairyState", true, json::object());  // the answer ends the repeat guard
    act("pick", "2");
    act("state");
    result("changeFairyState", true, json::object());
    act("pick", "3");
    act("state");  // unbound and at rest: asks first
    EXPECT_NE(modalMessage(*game).find("vinculada"), std::string::npos);
    EXPECT_EQ(calls("changeFairyState"),
              std::vector<json>({json::array({nullptr, 1, 0}), json::array({nullptr, 2, 1})}));
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("changeFairyState").back(), json::array({nullptr, 3, 1}));
    // A refused answer is said; the list is asked for again in any case.
    const std::size_t before = calls("initCharFairy").size();
    result("changeFairyState", true, json{{"flag", false}});
    EXPECT_EQ(toast(), "O servidor recusou a ação.");
    EXPECT_EQ(calls("initCharFairy").size(), before + 1);
}

TEST_F(ElfPanelTest, NoFairyMeansNoActsButClosePickAndPage) {
    ElfPanel& p = open();
    for (const char* a : {"state", "grow", "food", "learn", "skillup", "skinshow", "cfgsave"}) act(a, "1");
    act("sub", "feed");
    EXPECT_TRUE(p.subPage.empty());
    p.action("page", "1");
    EXPECT_EQ(p.listPage, 1);
    p.action("pick", "44");
    EXPECT_EQ(p.selectedId, 44);
    view();  // the view keeps the page in range and finds no fairy to show
    EXPECT_EQ(p.listPage, 0);
    EXPECT_EQ(p.selectedId, 0);
    for (const char* m : {"changeFairyState", "fairyGrowUp", "addFairyExp", "onSkill", "upFairySkill", "setFairyRes"})
        EXPECT_TRUE(calls(m).empty()) << m;
    act("close");
    EXPECT_FALSE(p.open);
}

TEST_F(ElfPanelTest, CallsAndTheirArguments) {
    openWith(json::array({fairy(9, 1, 2, "Lua", 1)}));
    act("food", "3390:0");
    act("grow", "1");
    act("learn", "8801");
    act("skillup", "2");
    act("skinshow", "12");
    act("skinhide", "x");
    EXPECT_EQ(calls("addFairyExp"), std::vector<json>({json::array({nullptr, 9, 1, 3390})}));
    EXPECT_EQ(calls("fairyGrowUp"), std::vector<json>({json::array({nullptr, 9, 1})}));
    EXPECT_EQ(calls("onSkill"), std::vector<json>({json::array({nullptr, 9, 8801})}));
    EXPECT_EQ(calls("upFairySkill"), std::vector<json>({json::array({nullptr, 9, 2})}));
    EXPECT_EQ(calls("setFairyRes"), std::vector<json>({json::array({nullptr, 12, 0})}));  // the hide is a repeat
    for (const char* m : {"addFairyExp", "fairyGrowUp", "setFairyRes"}) result(m, true, json::object());
    // Each feeding answered before the next, so that none is a repeat: a
    // count after the colon, none below 1, and an id without a colon as 1.
    const std::pair<const char*, json> feedings[] = {{"3391:7", json::array({nullptr, 9, 7, 3391})},
                                                     {"3392", json::array({nullptr, 9, 1, 3392})},
                                                     {"3393:0", json::array({nullptr, 9, 1, 3393})}};
    for (const auto& [id, sent] : feedings) {
        const std::size_t before = calls("addFairyExp").size();
        act("food", id);
        const std::vector<json> fed = calls("addFairyExp");
        ASSERT_EQ(fed.size(), before + 1) << id;
        EXPECT_EQ(fed.back(), sent) << id;
        result("addFairyExp", true, json::object());
    }
    // Advanced training asks first; "no" sends nothing.
    act("grow", "2");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_EQ(calls("fairyGrowUp").size(), 1u);
    act("skinon", "14");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("setFairyRes").back(), json::array({nullptr, 14, 1}));
}

TEST_F(ElfPanelTest, AnswersBecomeNotices) {
    ElfPanel& p = openWith(json::array({fairy(9, 1, 2, "Lua")}));
    const struct {
        const char* method;
        bool ok;
        json value;
        const char* text;
        const char* kind;
    } cases[] = {
        {"addFairyExp", false, json::object(), "Falha ao comunicar com o servidor.", "error"},
        {"onSkill", true, json{{"flag", false}}, "O servidor recusou a ação.", "error"},
        {"upFairySkill", true, json{{"flag", false}, {"message", "Sem livro"}}, "Sem livro", "error"},
        {"setFairyRes", true, json{{"flag", "no"}, {"message", "Feito"}}, "Feito", "ok"},
        {"fairyGrowUp", true, json{{"gexpGained", 2.5}}, "+2.5 Ponto de Crescimento", "ok"},
        {"fairyGrowUp", true, json{{"gexpGained", 20}, {"rolls", 1}, {"smallCrits", 2}},
         "+20 Ponto de Crescimento \xC2\xB7 small crit, desta vez para obter dez vezes o ponto de crescimento",
         "crit"},
        {"fairyGrowUp", true, json{{"gexpGained", 40}, {"rolls", 5}, {"smallCrits", 2}, {"bigCrits", 1}},
         "+40 Ponto de Crescimento \xC2\xB7 small crit, desta vez para obter dez vezes o ponto de crescimento (x2)"
         " \xC2\xB7 Great crit, elf level +1 (x1)",
         "crit"},
    };
    for (const auto& c : cases) {
        result(c.method, c.ok, c.value);
        EXPECT_EQ(p.noticeText, c.text) << c.method;
        EXPECT_EQ(p.noticeKind, c.kind) << c.method;
    }
    // The styles list: a failure says so.
    result("getFairyResAndList", false, json::object());
    EXPECT_EQ(p.noticeText, "Falha ao carregar estilos.");
    result("getFairyResAndList", true, json{{"_result", {{"list", json::array({{{"tid", 3}}})}}}});
    EXPECT_EQ(p.looks.size(), 1u);
}

TEST_F(ElfPanelTest, SkillSequenceEdits) {
    ElfPanel& p = openWith(json::array({fairy(9, 1, 2, "Lua")}));
    act("sub", "config");
    act("cfgslot", "0:0");  // nothing picked: no change
    EXPECT_FALSE(p.configChanged);
    act("cfgpick", "501");
    act("cfgslot", "5:9");  // clamped to row 2, position 4
    EXPECT_EQ(p.skillSlots[2][4], 501);
    act("cfgslot", "2:1");  // the same skill twice in a row: refused
    EXPECT_EQ(p.skillSlots[2][1], 0);
    EXPECT_EQ(p.noticeKind, "error");
    act("cfgslot", "1");  // no colon: row 1, position 1
    EXPECT_EQ(p.skillSlots[1][1], 501);
    act("cfgslot", "1");  // a filled position clears
    EXPECT_EQ(p.skillSlots[1][1], 0);
    act("cfguse", "1");
    act("cfgnouse");
    EXPECT_EQ(p.selectedRow, -1);
    act("cfgnouse");
    EXPECT_EQ(p.selectedRow, 0);
    act("cfgsave");
    json expected = {{"0", json::array({0, 0, 0, 0, 0})}, {"1", json::array({0, 0, 0, 0, 0})},
                     {"2", json::array({0, 0, 0, 0, 501})}, {"select", 0}};
    // The sequences go to the fairy the page was built for.
    EXPECT_EQ(calls("fairySkillConfigChange"), std::vector<json>({json::array({nullptr, 9, expected})}));
    // A refused save keeps the edits.
    result("fairySkillConfigChange", true, json{{"flag", false}, {"message", "Não"}});
    EXPECT_TRUE(p.configChanged);
    // Leaving with unsaved edits asks; "no" drops them and moves on.
    act("sub", "feed");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_EQ(p.subPage, "feed");
    EXPECT_FALSE(p.configChanged);
    // "detail" twice closes the page.
    act("sub", "detail");
    act("sub", "detail");
    EXPECT_TRUE(p.subPage.empty());
}

TEST_F(ElfPanelTest, TheSequencePageLoadsTheFairysSequencesAndKeepsItsEdits) {
    json f = fairy(9, 1, 2, "Lua");
    f["skills"] = json::array({{{"id", 101}, {"name", "Raio"}, {"level", 2}}, {{"id", 102}, {"name", "Couro"}, {"kind", 2}},
                               {{"id", 103}, {"name", "Brasa"}, {"kind", 1}}});
    f["skillConfig"] = {{"0", {101, 0, 101, 102, "x", 103}}, {"select", 0}};
    ElfPanel& p = openWith(json::array({f, fairy(10, 0, 0, "Sol")}));
    act("pick", "9");
    act("sub", "config");
    const std::int64_t loaded[3][5] = {{101, 0, 101, 102, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 5; ++k) EXPECT_EQ(p.skillSlots[r][k], loaded[r][k]) << r << ":" << k;
    EXPECT_EQ(p.selectedRow, 0);
    EXPECT_EQ(p.configFairyId, 9);
    std::string sw = inner("sw");
    // Only active skills are offered; a passive one in a position looks empty.
    EXPECT_NE(sw.find("data-id=\"101\">Raio 2</button>"), std::string::npos) << sw;
    EXPECT_EQ(sw.find("Couro"), std::string::npos) << sw;
    EXPECT_NE(sw.find("class=\"slot has\" data-act=\"cfgslot\" data-id=\"0:2\""), std::string::npos) << sw;
    EXPECT_NE(sw.find("class=\"slot\" data-act=\"cfgslot\" data-id=\"0:3\""), std::string::npos) << sw;
    EXPECT_NE(sw.find("class=\"box seq used\""), std::string::npos) << sw;
    EXPECT_NE(sw.find("height:317dp;"), std::string::npos) << sw;
    EXPECT_NE(find("button.off[data-act=\"cfgsave\"]"), nullptr);
    // The passive skill's position empties on the first click and takes the picked one on the second.
    act("cfgpick", "103");
    act("cfgslot", "0:3");
    EXPECT_EQ(p.skillSlots[0][3], 0);
    act("cfgslot", "0:3");
    EXPECT_EQ(p.skillSlots[0][3], 103);
    EXPECT_EQ(find("button.off[data-act=\"cfgsave\"]"), nullptr);
    // Rebuilding the page for the same fairy keeps the edits.
    act("sub", "config");
    EXPECT_EQ(p.skillSlots[0][3], 103);
    // Another fairy loads its own (none: three empty sequences, "Sem uso" checked).
    act("pick", "10");
    act("sub", "config");
    EXPECT_EQ(p.configFairyId, 10);
    EXPECT_EQ(p.selectedRow, -1);
    EXPECT_NE(inner("sw").find("class=\"chk on\">\u2713</span>"), std::string::npos) << inner("sw");
    act("cfgnouse");
    act("cfgsave");
    EXPECT_EQ(calls("fairySkillConfigChange").back()[1], 10);
    // Twelve active skills make a taller page.
    json many = fairy(11, 50, 0, "Muitas");
    for (int i = 0; i < 12; ++i) many["skills"].push_back({{"id", 200 + i}, {"name", "S"}});
    result("initCharFairy", true, json{{"list", json::array({many})}});
    act("pick", "11");
    act("sub", "config");
    EXPECT_NE(inner("sw").find("height:371dp;"), std::string::npos);
}

TEST_F(ElfPanelTest, PushesReloadOnceAfterABurstAndSayWhatTheyShould) {
    ElfPanel& p = openWith(json::array({fairy(9, 44, 2, "Lua")}));
    const std::size_t before = calls("initCharFairy").size();
    push("onFairyOn", json::array());
    stepUndrawn(0.1);
    push("onFairyOff", json::array());
    stepUndrawn(0.1);
    EXPECT_EQ(calls("initCharFairy").size(), before);
    for (int i = 0; i < 3; ++i) stepUndrawn(0.1);
    EXPECT_EQ(calls("initCharFairy").size(), before + 1);
    push("onUpdateFairy", json::array({9, "exp", "160"}));
    EXPECT_EQ(toast(), "Lua obter 60 experiência");
    push("onUpdateFairy", json::array({9, "exp", 50}));  // no gain: nothing said
    EXPECT_EQ(toast(), "Lua obter 60 experiência");
    push("fairyEndureAlert", json::array({44}));
    EXPECT_EQ(toast(), "Seu espírito de guardaLuaSaciedade será muito baixa！");
    push("onAddFairy", json::array({{{"name", "Sol"}}}));
    EXPECT_EQ(toast(), "Obter Sol");
    // Malformed pushes: nothing breaks, nothing else changes.
    for (const char* name : {"onUpdateFairy", "fairyEndureAlert", "onAddFairy", "onGetFairyResAndList",
                             "onInitCharFairy", "onSetFairyRes"})
        for (const json& bad : {json::array({nullptr, nullptr, nullptr}), json("x"), json::array(), json(1e308)})
            EXPECT_NO_THROW(push(name, bad)) << name;
    EXPECT_EQ(p.fairies.size(), 1u);
}

TEST_F(ElfPanelTest, BagCountsAndMarkupPieces) {
    ElfPanel& p = open();
    game->handleEvent({"qz:inventory", json{{"inventory", {{"items", json::array({{{"templateId", 3390}, {"stackNum", 4}},
                                                                    {{"itemId", 3390}, {"count", 3}},
                                                                    {{"templateId", 3391}}})}}}}});
    EXPECT_EQ(p.bagCount(3390), 7);
    EXPECT_EQ(p.bagCount(3391), 1);
    EXPECT_EQ(p.bagCount(1), 0);
    EXPECT_EQ(ElfPanel::pageButton("Ir", "go", "a\"b", false, true, ""),
              "<button class=\"btn mini off\" data-act=\"go\" data-id=\"a&quot;b\">Ir</button>");
    EXPECT_EQ(ElfPanel::qualitySpan(3, "x<"), "<span style=\"color:#ff33ff;\">x&lt;</span>");
    EXPECT_EQ(ElfPanel::iconPathOf(json{{"iconCode", ""}}), "");
}

}  // namespace
}  // namespace qz::test

#include "support/ShellMouse.h"

namespace qz::test {
namespace {

// The panel's controls clicked with the mouse, through the interface as the
// shell hands it on.
TEST_F(ElfPanelTest, TheMouseReachesTheListAndItsButtons) {
    ASSERT_TRUE(passLoadingScreen(0.25));
    json list = json::array({fairy(1, 9, 0, "Guarda", 1), fairy(2, 8, 0, "Ligada", 0, 1), fairy(3, 7, 0, "Livre")});
    ElfPanel& p = openWith(list, 1);
    ASSERT_EQ(p.currentFairy()["id"], 1);
    const auto clickAct = [&](const char* act, const char* id) {
        std::string selector = std::string("[data-act=\"") + act + "\"]";
        if (*id) selector += std::string("[data-id=\"") + id + "\"]";
        Rml::Element* e = find(selector);
        const bool ok = shellClickElement(ui, *game, e);
        view();
        return ok;
    };
    ASSERT_TRUE(clickAct("pick", "2"));
    EXPECT_EQ(p.currentFairy()["id"], 2);
    // Each side page from its button ("Alimentar", "Detalhes", "Habilidades",
    // the sequences), and shut by the side window's own close mark.
    for (const char* page : {"feed", "detail", "skills", "config"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(clickAct("sub", page));
        EXPECT_EQ(p.subPage, page);
        ASSERT_TRUE(clickAct("subclose", ""));
        EXPECT_EQ(p.subPage, "");
    }
}

}  // namespace
}  // namespace qz::test
