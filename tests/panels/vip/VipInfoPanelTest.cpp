// The VIP information panel: the rules tab, the table of rights by level
// with its marks and figures, switching tabs, and the rights it keeps.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/vip/VipPanels.h"
#include "rml/Rml.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class VipInfoPanelTest : public PanelFixture<VipInfoPanel> {
protected:
    VipInfoPanelTest() : PanelFixture("vip-info") {}
    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 130);
    }
    VipInfoPanel& open() {
        EXPECT_TRUE(game->openSysPanel("vip-info"));
        view();
        return *panel();
    }
    Rml::Element* element(const char* id) { return panel()->document->GetElementById(id); }
    std::string inner(const char* id) {
        Rml::Element* e = element(id);
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::string display(const char* id) {
        Rml::Element* e = element(id);
        return e ? e->GetProperty("display") : std::string();
    }
    // A click on an element of the document, through its action listener.
    void click(const std::string& selector) {
        Rml::Element* e = panel()->document->QuerySelector(selector);
        ASSERT_NE(e, nullptr) << selector;
        e->DispatchEvent("click", {});
        view();
    }
};

// A right with a name and the given level members.
json rightWith(int id, json levels) {
    json r = {{"id", id}, {"desc", "Direito " + std::to_string(id)}};
    for (auto it = levels.begin(); it != levels.end(); ++it) r[it.key()] = it.value();
    return r;
}

TEST_F(VipInfoPanelTest, TabsSwapRulesAndTable) {
    VipInfoPanel& p = open();
    EXPECT_EQ(p.tab, 1);
    EXPECT_NE(inner("intro").find("<p>1. Os níveis de privilégio Diamante"), std::string::npos) << inner("intro");
    EXPECT_EQ(inner("grid"), "");
    EXPECT_EQ(display("intro"), "block");
    EXPECT_EQ(display("grid"), "none");
    EXPECT_NE(inner("dyn").find("Riqueza"), std::string::npos);
    push("onInitPmData", json::array({{{"rightArray", json::array({rightWith(4, {{"vip2", 1}})})}}}));
    act("tab", "2");
    EXPECT_EQ(inner("intro"), "");
    EXPECT_NE(inner("grid").find("Direito 4"), std::string::npos);
    EXPECT_EQ(display("intro"), "none");
    EXPECT_EQ(display("grid"), "block");
    EXPECT_EQ(inner("dyn").find("Riqueza"), std::string::npos);
    act("tab", "1");
    EXPECT_NE(inner("intro").find("6. Depois que o diamante terminar"), std::string::npos);
}

// Closed on the table by its own button, the window opens again on the
// rules: written into the document again, the table emptied and hidden.
TEST_F(VipInfoPanelTest, ReopeningShowsTheRulesAgain) {
    VipInfoPanel& p = open();
    push("onInitPmData", json::array({{{"rightArray", json::array({rightWith(4, {{"vip2", 1}})})}}}));
    click("[data-act=tab][data-id=\"2\"]");
    ASSERT_NE(inner("grid").find("Direito 4"), std::string::npos);
    ASSERT_EQ(inner("intro"), "");
    click("[data-act=close]");
    EXPECT_FALSE(p.open);
    EXPECT_FALSE(ui.isDocumentVisible(p.document));
    open();
    ASSERT_TRUE(ui.isDocumentVisible(p.document));
    EXPECT_NE(inner("intro").find("<p>1. Os níveis de privilégio Diamante"), std::string::npos) << inner("intro");
    EXPECT_NE(inner("intro").find("6. Depois que o diamante terminar"), std::string::npos);
    EXPECT_EQ(inner("grid"), "");
    EXPECT_EQ(display("intro"), "block");
    EXPECT_EQ(display("grid"), "none");
    EXPECT_NE(inner("dyn").find("class=\"tab hit sel\" data-act=\"tab\" data-id=\"1\""), std::string::npos);
    EXPECT_NE(inner("dyn").find("Riqueza"), std::string::npos) << "the rules' feature cards";
    EXPECT_EQ(calls("initPmData").size(), 2u) << "every opening asks for the rights";
}

TEST_F(VipInfoPanelTest, TableMarksAndFigures) {
    VipInfoPanel& p = open();
    const json rights = json::array({
        rightWith(8, {{"vip5", 1}, {"value5", 20}, {"sortIndex", 3}}),
        rightWith(12, {{"vip5", 1}, {"value5", 20}, {"sortIndex", 2}}),
        rightWith(1, {{"vip5", 1}, {"value5", 20}, {"sortIndex", 1}}),
        rightWith(15, {{"vip5", 1}, {"sortIndex", 0}}),
        rightWith(6, {{"vip2", 1}, {"vip3", 0}, {"sortIndex", 4}, {"desc2", ""},
                      {"desc", "Sorte<font color='#fff'> de</font> {num}% forja"}}),
    });
    push("onInitPmData", json::array({{{"rightArray", rights}}}));
    act("tab", "2");
    const std::string grid = inner("grid");
    // Right 15 never shows; the rows follow sortIndex: 1, 12, 8, 6.
    EXPECT_EQ(grid.find("Direito 15"), std::string::npos);
    const std::size_t r1 = grid.find("Direito 1<"), r12 = grid.find("Direito 12"), r8 = grid.find("Direito 8");
    ASSERT_NE(r1, std::string::npos) << grid;
    EXPECT_LT(r1, r12);
    EXPECT_LT(r12, r8);
    // Column 5: id 1 a check whatever the figure, id 12 the figure, id 8 the figure in percent.
    auto cellAfter = [&](std::size_t from) { return grid.substr(from, grid.find("Direito", from + 1) - from); };
    const std::string row1 = cellAfter(r1), row12 = cellAfter(r12), row8 = cellAfter(r8);
    EXPECT_NE(row1.find("fv-check.png\" style=\"left:333.00dp;"), std::string::npos) << row1;
    EXPECT_NE(row12.find(">20<"), std::string::npos) << row12;
    EXPECT_NE(row8.find(">20%<"), std::string::npos) << row8;
    EXPECT_NE(row8.find("color:#ff7a7a; text-align:center;\">×<"), std::string::npos);
    // Tags and the placeholder with its percent sign leave the spaces around them.
    EXPECT_NE(grid.find(">Sorte de  forja<"), std::string::npos) << grid;
    EXPECT_NE(grid.find("fv-check.png\" style=\"left:213.00dp;"), std::string::npos) << "id 6, level 2";
    // A reply or push without an array keeps the rights.
    const json kept = p.data;
    for (const json& bad : {json::object(), json{{"rightArray", "x"}}, json("x"), json(nullptr)}) {
        push("onInitPmData", json::array({bad}));
        result("initPmData", true, bad);
    }
    result("initPmData", false, {{"rightArray", json::array()}});
    EXPECT_EQ(p.data, kept);
}

}  // namespace
}  // namespace qz::test
