// The brotherhood's own page (tab 2) from the panel data: the sworn page,
// the oath card, the group, the blockers, the fee and the swear button, and
// the sample data of the QZ_FAKE_BROTHER hook.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "social/bond/BondFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Feeds made-up initBrotherhood results into the bond panel and checks the markup drawn for tab 2.
// page() delivers the data, selects the tab and steps, after which the tests search the markup for
// texts and positions and read the swear button through swearButton(). The cases go from an empty
// object, through groups, oaths and blockers, to a sworn brotherhood that replaces all of that.
// The last test sets QZ_FAKE_BROTHER instead and checks that service data arriving later does not
// displace the sample.
class BrotherhoodPageTest : public BondTest {
protected:
    // The result goes in before the tab is clicked, so the page is built from the new data. A
    // second call on the same open panel swaps the data, which lets one test run many cases.
    void page(const json& data) {
        result("initBrotherhood", true, data);
        clickAct("tab", "2");
        step();
    }
    // The swear button: its act, id and whether it is off.
    std::string swearButton() {
        // The button is found by its position because its act changes with its state: "swear" when
        // live, "tab" when off. If the layout moves it, this selector must move too, since a miss
        // returns "<nenhum>", which is also what the sworn page expects.
        Rml::Element* b = panel->document->QuerySelector("#dyn .btn[style^=\"left:532.00dp; top:402.00dp;\"]");
        if (!b) return "<nenhum>";
        return b->GetAttribute("data-act", std::string()) + ":" + b->GetAttribute("data-id", std::string()) +
               (b->IsClassSet("off") ? ":off" : "");
    }
    int count(const std::string& part) {
        const std::string all = dyn();
        int n = 0;
        // Restarting one character after each hit ends the loop and also counts overlapping
        // matches.
        for (std::size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(BrotherhoodPageTest, EmptyDataFormsAGroupWithTheDefaults) {
    open();
    page(json::object());
    EXPECT_TRUE(has("Membros do grupo (2 a 5)"));
    EXPECT_TRUE(has("top:78.00dp; width:704.00dp; height:18.00dp;"));
    EXPECT_TRUE(has("Forme um grupo de 2 a 5 jogadores para o juramento."));
    EXPECT_FALSE(has("Para jurar falta"));
    // With no members the total is still the price of one, 500.000, not zero.
    EXPECT_TRUE(has("Taxa do juramento: 500.000 de prata (500.000 por membro, paga pelo líder)."));
    EXPECT_EQ(swearButton(), "tab:2:off");
    EXPECT_FALSE(has("Juramento em andamento"));
    EXPECT_FALSE(has("Deixar a irmandade"));
}

TEST_F(BrotherhoodPageTest, GroupOathBlockersFeeAndSwearButton) {
    open();
    const json three = json::array({{{"name", "Aurélio"}, {"level", 100}, {"quest", true}},
                                    {{"name", "Bento"}, {"level", -3}},
                                    {{"name", "Caio"}, {"level", 72.9}, {"quest", true}, {"bonded", true}}});
    // Seven blockers are two more than the page lists, so the cut after the fifth shows.
    json seven = json::array();
    for (int i = 1; i <= 7; ++i) seven.push_back("Falta " + std::to_string(i));
    struct Row {
        const char* what;
        json data;
        std::vector<std::string> shown, hidden;
        // The expected swearButton() value: "swear:" is a live button with an empty id, while
        // "tab:2:off" is one that is off and whose act only selects the tab already shown.
        const char* swear;
    };
    // Numbers are cut, not rounded: level 72.9 shows as 72, limits 2.9 and 5.5 as 2 and 5, price
    // 1234567.9 as 1.234.567. A member without "quest" counts as pending. A blocker that only asks
    // for the name keeps the heading but prints no line and leaves the button live. In the row of
    // other types, {{"a", "b"}} becomes a JSON object, not a list, and is ignored like the text
    // given for members.
    const std::vector<Row> rows = {
        {"three members at the default price",
         {{"members", three}, {"isLeader", true}},
         {"Aurélio", "Nv 100", "Nv -3", "Nv 72", "missão ok", "missão pendente", "já tem irmandade",
          "Taxa do juramento: 1.500.000 de prata (500.000 por membro, paga pelo líder)."},
         {"Forme um grupo", "Para jurar falta"},
         "swear:"},
        {"oath without lists",
         {{"oath", json::object()}},
         {"Juramento em andamento: &quot;&quot; (0/0 aceitaram)", "top:158.00dp;", "Recusar"},
         {},
         "tab:2:off"},
        {"oath with lists",
         {{"oath", {{"name", "Lótus"}, {"members", {1, 2, 3}}, {"accepted", {1}}}}},
         {"Juramento em andamento: &quot;Lótus&quot; (1/3 aceitaram)"},
         {},
         "tab:2:off"},
        {"oath that is not an object", {{"oath", "Lótus"}}, {"top:78.00dp; width:704.00dp"}, {"Juramento em"},
         "tab:2:off"},
        {"one member pays the price", {{"members", json::array({{{"name", "Só"}}})}, {"pricePerMember", 1000}},
         {"Taxa do juramento: 1.000 de prata (1.000 por membro", "Nv 0", "missão pendente"}, {}, "tab:2:off"},
        {"cut limits and a long price",
         {{"minMembers", 2.9}, {"maxMembers", 5.5}, {"pricePerMember", 1234567.9}},
         {"Membros do grupo (2 a 5)", "1.234.567 de prata (1.234.567 por membro"},
         {},
         "tab:2:off"},
        {"seven blockers", {{"blockers", seven}, {"isLeader", true}}, {"• Falta 1", "• Falta 5", "Para jurar falta"},
         {"• Falta 6", "• Falta 7"}, "tab:2:off"},
        {"only the name is missing",
         {{"blockers", {"Escolha o nome da irmandade."}}, {"isLeader", true}},
         {"Para jurar falta"},
         {"• "},
         "swear:"},
        {"a blocker that is a number", {{"blockers", {42}}, {"isLeader", true}}, {"Para jurar falta"}, {"• 42"},
         "swear:"},
        {"not the leader", {{"isLeader", false}}, {}, {}, "tab:2:off"},
        {"a leader flag that is a text", {{"isLeader", "true"}}, {}, {}, "tab:2:off"},
        {"lists of other types", {{"members", "x"}, {"blockers", {{"a", "b"}}}, {"isLeader", true}},
         {"Forme um grupo de 2 a 5"}, {"Para jurar falta"}, "swear:"},
        {"names are escaped", {{"members", json::array({{{"name", "<b>Zé</b> & cia"}}})}},
         {"&lt;b&gt;Zé&lt;/b&gt; &amp; cia"}, {"<b>Zé"}, "tab:2:off"},
    };
    // The panel is opened once for all rows, so a row also shows that nothing is left from the one
    // before: after the seven blockers, the next row must contain no bullet.
    for (const Row& r : rows) {
        page(r.data);
        for (const std::string& s : r.shown) EXPECT_TRUE(has(s)) << r.what << ": " << s << "\n" << dyn();
        for (const std::string& s : r.hidden) EXPECT_FALSE(has(s)) << r.what << ": " << s;
        EXPECT_EQ(swearButton(), r.swear) << r.what;
    }
    page({{"blockers", seven}});
    // Five lines and one heading are counted, because has() alone would not notice a line drawn
    // twice.
    EXPECT_EQ(count("• Falta"), 5);
    EXPECT_EQ(count("Para jurar falta"), 1);
}

TEST_F(BrotherhoodPageTest, TheSwornPageListsTheBrothersAndOffersOnlyLeaving) {
    open();
    // The data also holds a group, an oath and the leader flag, which would each draw something on
    // the unsworn page. "bonded" must win over all of them.
    page({{"bonded", true},
          {"bond", {{"name", "Lótus"}, {"date", "12/03/2026"}, {"members", {{{"name", "Ana"}}, {{"name", "Bento"}}}}}},
          {"members", json::array({{{"name", "Outro"}}})},
          {"oath", {{"name", "X"}}},
          {"isLeader", true}});
    EXPECT_TRUE(has("Irmandade &quot;Lótus&quot;"));
    EXPECT_TRUE(has("Jurada em 12/03/2026  ·  título: Irmandade de Jinlan"));
    EXPECT_TRUE(has("Irmãos jurados"));
    EXPECT_TRUE(has("left:180.00dp; top:224.00dp; width:400.00dp; height:20.00dp;"));
    EXPECT_TRUE(has("Bento"));
    EXPECT_TRUE(has("Deixar a irmandade"));
    EXPECT_EQ(swearButton(), "<nenhum>");
    for (const char* absent : {"Outro", "Juramento em andamento", "Taxa do juramento", "Membros do grupo"})
        EXPECT_FALSE(has(absent)) << absent;

    // "bonded" without a "bond" object still gives the sworn page, with an empty name and the way
    // out.
    page({{"bonded", true}});
    EXPECT_TRUE(has("Irmandade &quot;&quot;"));
    EXPECT_TRUE(has("Deixar a irmandade"));
}

TEST_F(BrotherhoodPageTest, TheSampleHookShowsItsFourCases) {
    struct Row {
        const char* value;
        int tab;
        std::vector<std::string> shown;
        const char* swear;
    };
    // "texto" gives the same unfinished group as "0", so a value that is no number falls back to
    // that case. Value "2" is checked on tab 0, where no swear button exists.
    const std::vector<Row> rows = {
        {"0", 2, {"Aurélio", "Caio", "missão pendente", "• Caio precisa concluir"}, "tab:2:off"},
        {"texto", 2, {"missão pendente", "Para jurar falta"}, "tab:2:off"},
        {"1", 2, {"Irmandade &quot;Lótus Dourado&quot;", "Irmãos jurados", "Deixar a irmandade"}, "<nenhum>"},
        {"2", 0, {"Em andamento", "Faltam itens"}, "<nenhum>"},
        {"5", 2, {"missão ok", "Taxa do juramento: 1.500.000"}, "swear:"},
    };
    for (const Row& r : rows) {
        setEnv("QZ_FAKE_BROTHER", r.value);
        // The panel is closed and opened again so that each value starts from a fresh opening; in
        // the first row there may be no panel yet.
        if (panel) click("close");
        open();
        clickAct("tab", std::to_string(r.tab));
        step();
        // While the hook is set the service's data and quest lists stay out.
        result("initBrotherhood", true, {{"bonded", true}});
        result("initQuestManager", true, {{"ok", true}});
        // Together with the result above, which says bonded, this push says the opposite.
        // Whichever case the sample shows, one of the two would change the page if it were let
        // through.
        push("onBrotherhoodPanel", json::array({{{"bonded", false}}}));
        push("onQuestGuideSync", json::array({{{"accepted", json::array()}}}));
        step();
        for (const std::string& s : r.shown) EXPECT_TRUE(has(s)) << r.value << ": " << s << "\n" << dyn();
        EXPECT_EQ(swearButton(), r.swear) << r.value;
    }
}

}  // namespace
}  // namespace qz::test
