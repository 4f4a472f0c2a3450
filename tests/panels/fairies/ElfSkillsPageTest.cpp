// The fairy list panel's skill page: the learned skills with their level
// buttons gated by the training books, the fairy skill items of the bag with
// their learning buttons, and the calls and refresh their clicks make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/panels/fairies/ElfPanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Each check builds a bag and one fairy as service data, lets the panel redraw, and reads the
// result from the element "sw". page() is the common path: it pushes the bag, delivers the fairy
// list, turns to the skills sub-page and returns the markup, while buttons() finds the live
// elements of that same page for class checks and clicks. The panel stays open between calls of
// page(), so its sub-page and earlier content carry over into the next one. Stacks keep the order
// they are given in, which lets a case list them differently from the order expected on the page.
json bag(const std::vector<std::pair<int, int>>& stacks) {
    json items = json::array();
    for (const auto& [tid, n] : stacks) items.push_back({{"templateId", tid}, {"stackNum", n}});
    return json{{"inventory", {{"items", items}}}};
}

class ElfSkillsPageTest : public ElfPanelTest {
protected:
    // The page of fairy 9 with those skills and that bag.
    std::string page(const json& skills, const std::vector<std::pair<int, int>>& stacks) {
        json f = fairy(9, 4, 2, "Lua", 1, 1);
        // A null value leaves the key out altogether. The table uses both forms of "no skills":
        // its first case has no "skills" key and its last one sends an empty array.
        if (!skills.is_null()) f["skills"] = skills;
        f["qualityName"] = "Bom";
        // The bag first: the list's answer redraws the page with it.
        game->handleEvent({"qz:inventory", bag(stacks)});
        // Only the first call in a test opens the panel. Later calls, such as the later rows of
        // the table, deliver a fresh list to the panel that is already open.
        if (!panel() || !panel()->open) openWith(json::array({f}));
        else result("initCharFairy", true, json{{"list", json::array({f})}, {"activeId", 0}});
        if (panel()->subPage != "skills") act("sub", "skills");
        view();
        return inner("sw");
    }
    // The elements belong to the document, so the tests query again after a redraw instead of
    // keeping the pointers.
    std::vector<Rml::Element*> buttons(const char* act) {
        std::vector<Rml::Element*> found;
        panel()->document->QuerySelectorAll(found, std::string("#sw [data-act=") + act + "]");
        return found;
    }
};

// The two kinds of button carry different ids. A level button's data-id is the skill's place in
// the list (skill 7 has 0, skill 31 has 1), while a learning button's data-id is the item's
// template id.
TEST_F(ElfSkillsPageTest, SkillsAndBagItemsTable) {
    const json twoSkills = json::array({{{"id", 7}, {"level", 1}},  // no name, no maxLevel: at its top
                                        {{"id", 31}, {"name", "Raio <b>"}, {"level", 2}, {"maxLevel", 5}, {"kind", 2}}});
    const struct Case {
        const char* what;
        json skills;
        std::vector<std::pair<int, int>> stacks;
        std::vector<std::string> shown, absent;
        int levelButtonsOn, learnButtons;
    } cases[] = {
        {"no skills, nothing in the bag", json(), {},
         {"<b>talento:</b>\xC2\xA0<span style=\"color:", ">Bom</span>\xC2\xA0· <b>Livro de treino:</b>\xC2\xA0" "0</div>",
          "<div class=\"sec\">Habilidades do elfo</div><div class=\"row hint\">Vazio</div>",
          "<div class=\"sec\">Itens de habilidade na bolsa</div><div class=\"row hint\">Nenhum item de habilidade do elfo na "
          "bolsa.</div><div class=\"hint\">Descrição: 1. Talento Bom ou acima",
          "3. Aprender tem 100% de sucesso.</div>"},
         {"box sk"}, 0, 0},
        {"two skills without a book", twoSkills, {},
         {"<div class=\"fname\">#7</div><div class=\"hint\">ativa · Nível 1/1</div>",
          "class=\"btn mini off\" data-act=\"skillup\" data-id=\"0\">Máx.</button>",
          "<div class=\"fname\">Raio &lt;b&gt;</div><div class=\"hint\">passiva · Nível 2/5</div>",
          "class=\"btn mini off\" data-act=\"skillup\" data-id=\"1\">+1 Nível</button>"},
         {"Vazio"}, 0, 0},
        {"a book turns on only the skill below its top", twoSkills, {{3583, 1}},
         {"Livro de treino:</b>\xC2\xA0" "1</div>", "class=\"btn mini off\" data-act=\"skillup\" data-id=\"0\">Máx.",
          "class=\"btn mini\" data-act=\"skillup\" data-id=\"1\">+1 Nível"},
         {}, 1, 0},
        {"skill items in the table's order, others never", json::array(), {{4003, 2}, {3577, 1}, {9999, 4}, {4009, 0}},
         {"<div class=\"box sk\"><div class=\"sinfo2\"><span class=\"fname\">Força Élfica</span> <span class=\"hint\">x1"
          "</span></div><div class=\"sact\"><button class=\"btn mini\" data-act=\"learn\" data-id=\"3577\">Aprendendo",
          "Esfera élfica</span> <span class=\"hint\">x2</span>", "data-id=\"4003\">Aprendendo</button>"},
         {"Nenhum item de habilidade", "9999", "Mágico mágico"}, 0, 2},
    };
    // All cases run on one open panel, so an absent text also proves that the case before left
    // nothing behind: "Vazio" is shown by the first case and must be gone in the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string sw = page(c.skills, c.stacks);
        for (const std::string& s : c.shown) EXPECT_NE(sw.find(s), std::string::npos) << s << "\n" << sw;
        for (const std::string& s : c.absent) EXPECT_EQ(sw.find(s), std::string::npos) << s;
        int on = 0;
        // A gated button stays on the page and only gains the class "off", so counting elements
        // would not tell the cases apart. With one book, the skill at 2/5 counts and the one at
        // 1/1 does not.
        for (Rml::Element* b : buttons("skillup")) on += b->IsClassSet("off") ? 0 : 1;
        EXPECT_EQ(on, c.levelButtonsOn);
        EXPECT_EQ(static_cast<int>(buttons("learn").size()), c.learnButtons);
        // "Força Élfica" comes before "Esfera élfica": the table's order, not the bag's.
        if (c.learnButtons == 2) EXPECT_LT(sw.find("Força Élfica"), sw.find("Esfera élfica"));
    }
}

TEST_F(ElfSkillsPageTest, ClicksSendTheCallsAndTheAnswerRefreshesThePage) {
    json skills = json::array({{{"id", 7}, {"name", "Brisa"}, {"level", 1}, {"maxLevel", 3}, {"iconCode", "4030200160043"}}});
    std::string sw = page(skills, {{3583, 2}, {4005, 1}});
    EXPECT_NE(sw.find("<div class=\"sicon\"><img src=\""), std::string::npos) << sw;
    // A fatal check, because the next line indexes the vector and an empty one would be read out
    // of bounds.
    ASSERT_EQ(buttons("skillup").size(), 1u);
    buttons("skillup")[0]->Click();
    view();
    // The call names the fairy (9) and the skill's place in the list (0), not the skill's id 7.
    EXPECT_EQ(calls("upFairySkill"), std::vector<json>({json::array({nullptr, 9, 0})}));
    ASSERT_EQ(buttons("learn").size(), 1u);
    buttons("learn")[0]->Click();
    view();
    EXPECT_EQ(calls("onSkill"), std::vector<json>({json::array({nullptr, 9, 4005})}));

    // The answer's message is the notice and a toast; the list asked again
    // then shows the raised level.
    result("upFairySkill", true, json{{"flag", true}, {"message", "Habilidade aprimorada"}});
    EXPECT_EQ(toast(), "Habilidade aprimorada");
    EXPECT_NE(inner("sw").find("<div class=\"notice n-ok\">Habilidade aprimorada</div>"), std::string::npos) << inner("sw");
    // The test plays the service's part here: it raises the level and takes one book away itself,
    // then page() delivers both.
    skills[0]["level"] = 2;
    sw = page(skills, {{3583, 1}, {4005, 1}});
    EXPECT_NE(sw.find("Nível 2/3"), std::string::npos) << sw;
    // The literal is split because a hex escape takes in every hex digit that follows: joined,
    // \xA0 and 1 would be read as the single escape \xA01.
    EXPECT_NE(sw.find("Livro de treino:</b>\xC2\xA0" "1</div>"), std::string::npos) << sw;
    // A refusal is an error notice; nothing else is sent by the page.
    result("onSkill", true, json{{"flag", false}, {"message", "Talento insuficiente"}});
    // The refusal is told by "flag" inside the reply, with the call itself reported as successful.
    EXPECT_NE(inner("sw").find("<div class=\"notice n-error\">Talento insuficiente</div>"), std::string::npos);
    EXPECT_EQ(calls("onSkill").size(), 1u);
    EXPECT_EQ(calls("upFairySkill").size(), 1u);
}

}  // namespace
}  // namespace qz::test
