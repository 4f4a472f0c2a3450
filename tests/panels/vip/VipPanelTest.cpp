// The VIP panel against the fake service: the level it reads from the
// state, the purchase questions and refusals, the messages of purchase and
// claim results, the experience bar, the cards and the rights list of the
// member's or the picked level, and malformed pushes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/vip/VipPanels.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Fixture for the VIP panel. A test pushes a state, lets the panel draw, then checks the markup of
// the elements "dyn" and "rights", the toast, and the calls recorded by the fake service.
class VipPanelTest : public PanelFixture<VipPanel> {
protected:
    VipPanelTest() : PanelFixture("vip") {}

    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal assertion inside the base SetUp only leaves that function, so the failure has to
        // be checked here before entering the map.
        if (HasFatalFailure()) return;
        // The name carries a tag on purpose: later checks look for "Ana&lt;b&gt;", which shows
        // that the panel escapes a player name instead of letting it become markup.
        enterMap(101, "Ana<b>", 130);
    }
    // Returns a reference, so a missing panel has to leave by exception; gtest turns that into a
    // failure of the running test. The view before the return lets the tests read the drawn markup
    // straight away.
    VipPanel& open() {
        EXPECT_TRUE(game->openSysPanel("vip"));
        VipPanel* p = panel();
        if (!p) throw std::runtime_error("no VIP panel");
        view();
        return *p;
    }
    // The state as the service pushes it.
    void state(const json& s) { push("onInitPmData", json::array({s})); }
    // A missing element yields a marker text instead of a null access, so a failed comparison
    // prints what went wrong.
    std::string inner(const char* id) {
        Rml::Element* e = panel()->document->GetElementById(id);
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    // Counts occurrences that don't overlap. The part must not be empty: the search moves on by
    // its length and would otherwise stay at the same position.
    static int count(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
        return n;
    }
    // The boxes of the rights' button column: each must hold a button.
    static int buttonBoxes(const std::string& list) { return count(list, "<div class=\"box\" style=\"left:335.00dp;"); }
};

// Builds a right that is granted from fromLevel upwards: with 5, vip1 to vip4 are 0 and vip5 to
// vip9 are 1. The extra members are written last and so can replace those set before.
json right(int id, int type, int sort, const char* desc, int fromLevel, json extra = json::object()) {
    json r = {{"id", id}, {"type", type}, {"sortIndex", sort}, {"desc", desc}};
    for (int l = 1; l <= 9; ++l) r["vip" + std::to_string(l)] = l >= fromLevel ? 1 : 0;
    for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
    return r;
}

TEST_F(VipPanelTest, TheLevelComesFromFlagOrVipDmLevel) {
    VipPanel& p = open();
    struct Case {
        json state;
        int level;
    };
    // A numeric flag, also one in text, wins over vipDmLevel and is held within 0 to 9: 12 gives
    // 9, and -4 gives 0 rather than falling back. A boolean, a word or null falls back to
    // vipDmLevel, where 3.9 is cut to 3 and "7" is read as 7.
    const Case cases[] = {
        {{{"flag", 12}, {"vipDmLevel", 2}}, 9},
        {{{"flag", true}, {"vipDmLevel", 2}}, 2},
        {{{"flag", "5"}, {"vipDmLevel", 2}}, 5},
        {{{"flag", "x"}, {"vipDmLevel", 3.9}}, 3},
        {{{"flag", -4}, {"vipDmLevel", 3}}, 0},
        {{{"flag", nullptr}, {"vipDmLevel", "7"}}, 7},
    };
    for (const Case& c : cases) {
        p.data = json::object();  // each case on its own state
        state(c.state);
        EXPECT_EQ(p.vipLevel(), c.level) << c.state.dump();
    }
    // The market's push of the shop configuration also moves the level.
    push("onGetVipShopConfig", json::array({{{"flag", 4}}}));
    // The last case left a null flag and level 7. The new flag joins that state and takes
    // precedence, hence 4.
    EXPECT_EQ(p.vipLevel(), 4);
    EXPECT_TRUE(has(inner("dyn"), "Diamante roxo")) << inner("dyn");
}

TEST_F(VipPanelTest, PurchaseQuestionsAndRefusal) {
    VipPanel& p = open();
    struct Case {
        const char* name;
        json state;
        int card;
        std::vector<std::string> question;  // parts of the message, in order; empty: no dialog
        const char* toast;
    };
    // The card bought is compared with activeType, but only for a member: lower is refused by
    // toast, equal asks about extending, higher asks about replacing. At level 0 an activeType of
    // 3 is ignored. Prices and days come from a usable offer or else from the card's defaults, and
    // thousands are set off by a dot, so "12000" reads 12.000.
    const Case cases[] = {
        {"first purchase without offers", {{"vipDmLevel", 0}}, 3,
         {"Tem certeza de que deseja gastar 2.888 de ouro em Diamante azul (180 dias)?"}, ""},
        {"offer in text, 45 days", {{"offers", json::array({{{"id", 2}, {"gold", "12000"}, {"days", 45}}})}}, 2,
         {"Tem certeza de que deseja gastar 12.000 de ouro em Diamante verde (45 dias)?"}, ""},
        {"a word or zero as the price: the default",
         {{"offers", json::array({{{"id", 1}, {"gold", "muito"}}, {{"id", 2}, {"gold", 0}}})}}, 1,
         {"gastar 688 de ouro em Diamante branco (30 dias)?"}, ""},
        {"active card but level 0: first purchase", {{"data", {{"activeType", 3}}}}, 1,
         {"gastar 688 de ouro em Diamante branco (30 dias)?"}, ""},
        {"lower card than the running one", {{"vipDmLevel", 3}, {"data", {{"activeType", 3}}}}, 1, {},
         "Os cartões de tipo baixo não podem substituir cartões de tipo alto."},
        {"same card extends", {{"vipDmLevel", 3}, {"data", {{"activeType", 3}}}}, 3,
         {"Quer comprar o mesmo tipo de cartão para estender o tempo do diamante?", "Custo: 2.888 de ouro."}, ""},
        {"higher card replaces", {{"vipDmLevel", 1}, {"data", {{"activeType", 1}}}}, 2,
         {"Substituir um cartão de tipo baixo não aumenta o tempo de diamante. Tem certeza de que deseja "
          "substituí-lo?",
          "Custo: 1.688 de ouro."},
         ""},
    };
    for (const Case& c : cases) {
        p.data = json::object();
        state(c.state);
        game->hud->toastText.clear();
        // Closes the dialog the previous case may have left, so that its message isn't read as
        // this one's. The result is ignored because there may be no dialog to close.
        clickModal(*game, "cancel");
        act("buy", std::to_string(c.card));
        const std::string message = modalMessage(*game);
        std::size_t at = 0;
        for (const std::string& part : c.question) {
            // Searching on from the last match enforces the order of the parts. After a miss the
            // position is npos, so the parts that follow fail as well.
            at = message.find(part, at);
            EXPECT_NE(at, std::string::npos) << c.name << ": " << message;
        }
        if (c.question.size() > 1) {
            EXPECT_TRUE(has(message, "<br")) << c.name << ": the newline is a line break";
        }
        EXPECT_EQ(toast(), c.toast) << c.name;
    }
    // Confirming sends the card; cancelling sends nothing; ids outside 1..3 do nothing.
    p.data = json::object();
    state({{"vipDmLevel", 0}});
    act("buy", "2");
    ASSERT_TRUE(clickModal(*game, "go"));
    act("buy", "1");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    act("buy", "4");
    act("buy", "x");
    // Comparing the whole list checks the number of purchases as well as the arguments: a null
    // first, then the card id.
    EXPECT_EQ(calls("buyPm"), std::vector<json>({json::array({nullptr, 2})}));
}

TEST_F(VipPanelTest, PurchaseAndClaimResultsShowTheServiceTextOrTheirOwn) {
    VipPanel& p = open();
    struct Case {
        const char* method;
        const char* kept;  // the last system text, or null for none
        bool ok;
        json result;
        const char* toast;
    };
    // A kept system text is shown in place of the panel's own message, whether the call succeeded
    // or not. Its leading bracketed tag is cut right after the "]", so "[Sistema] Diamante" keeps
    // the space in front; without a closing bracket the text stays whole. With no text kept,
    // success is silent, and a failed call, a false result or a false _result gives the refusal of
    // that method.
    const Case cases[] = {
        {"buyPm", nullptr, true, false, "Compra do VIP DM recusada."},
        {"buyPm", nullptr, true, true, ""},
        {"buyPm", nullptr, false, json::object(), "Compra do VIP DM recusada."},
        {"doPmOperation", nullptr, true, json{{"_result", false}}, "Benefício indisponível agora."},
        {"buyPm", "[Sistema] Diamante ativado!", true, true, " Diamante ativado!"},
        {"doPmOperation", "[Sistema]Sem tag de espaço", false, nullptr, "Sem tag de espaço"},
        {"buyPm", "[sem fim", true, false, "[sem fim"},
    };
    // Counted beforehand so that requests made before the loop don't enter the comparison at the
    // end.
    const std::size_t before = calls("initPmData").size();
    for (const Case& c : cases) {
        game->hud->toastText.clear();
        if (c.kept) push("onSystemSay", json::array({c.kept}));
        result(c.method, c.ok, c.result);
        EXPECT_EQ(toast(), c.toast) << c.method;
        // The result uses up the text; left in place, it would show again for the next, unrelated
        // result.
        EXPECT_TRUE(p.systemSay.empty());
    }
    // Every result asks for the state again.
    EXPECT_EQ(calls("initPmData").size(), before + std::size(cases));
}

TEST_F(VipPanelTest, MemberAndNonMemberViews) {
    VipPanel& p = open();
    // The entries are out of display order and cover the different row kinds. For right 3, the
    // picked level 3 puts value3 into {num} and gives "+10%", while the member sees descResolved,
    // with its font tag turned into a span.
    const json rights = json::array({
        right(7, 2, 3, "Pacote diário", 1),
        right(3, 0, 1, "Experiência +{num}%", 1,
              {{"value3", 10}, {"value4", 12}, {"descResolved", "Seu bônus <font color='#9fe6a0'>12%</font>"}}),
        right(18, 1, 2, "Troca de gemas", 2),
        right(12, 2, 2, "Ouro extra", 5),  // not at level 4
        right(9, 2, 3, "Já recebido", 1, {{"inRecharge", true}}),
        right(40, 5, 9, "Outro tipo", 1),
    });
    // A non-member who picked card 3 sees level 3 without buttons.
    state({{"vipDmLevel", 0}, {"rightArray", rights}});
    act("pick", "3");
    std::string dyn = inner("dyn"), list = inner("rights");
    EXPECT_TRUE(has(dyn, "class=\"card hit sel\" data-act=\"pick\" data-id=\"3\"")) << dyn;
    for (int i = 1; i <= 9; ++i) EXPECT_TRUE(has(dyn, "fv-dm" + std::to_string(i) + "-off.png")) << i;
    EXPECT_TRUE(has(list, "Aberto <span style=\"color:#6fa8ff;\">Diamante azul</span> tem os seguintes recursos"))
        << list;
    EXPECT_TRUE(has(list, "Experiência +10%")) << list;
    EXPECT_FALSE(has(list, "Seu bônus"));
    EXPECT_FALSE(has(list, "<button")) << list;
    EXPECT_EQ(buttonBoxes(list), 0) << "a row without a button shows no empty box: " << list;
    EXPECT_TRUE(has(dyn, "Caro Membro Associado: Ana&lt;b&gt;")) << dyn;

    // A member of level 4: four lit icons, no selection, claim and open buttons.
    state({{"vipDmLevel", 4}, {"vipT", "2027-01-01 <b>"}, {"data", {{"pmExp", 110000}}}});
    act("pick", "2");  // a member's pick changes nothing
    dyn = inner("dyn");
    list = inner("rights");
    EXPECT_EQ(p.pickedCard, 3);
    EXPECT_FALSE(has(dyn, " sel\"")) << dyn;
    // The name is searched with ".png" directly after the digit, so the "-off.png" icons don't
    // count as lit.
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(has(dyn, "fv-dm" + std::to_string(i) + ".png"), i <= 4) << i;
    EXPECT_TRUE(has(dyn, "Caro <span style=\"color:#ff33ff;\">Diamante roxo</span> Membro: Ana&lt;b&gt;"));
    EXPECT_TRUE(has(list, "o prazo é <span style=\"color:#9fe6a0;\">2027-01-01 &lt;b&gt;</span>")) << list;
    EXPECT_TRUE(has(list, "Seu bônus <span style=\"color:#9fe6a0;\">12%</span>")) << list;
    EXPECT_FALSE(has(list, "Ouro extra"));
    EXPECT_TRUE(has(list, "data-act=\"get\" data-id=\"7\"")) << list;
    EXPECT_TRUE(has(list, "data-act=\"open\" data-id=\"18\""));
    EXPECT_TRUE(has(list, "class=\"tx act sh red\"")) << "a claimed benefit has no act";
    EXPECT_FALSE(has(list, "data-id=\"9\""));
    EXPECT_FALSE(has(list, "data-id=\"40\"")) << "an unknown type has no button";
    EXPECT_EQ(buttonBoxes(list), count(list, "<button")) << "every box holds its button: " << list;
    // The three are 7 (claim), 18 (open) and 9 (already claimed, without an action). Rights 3 and
    // 40 have types that bring no button.
    EXPECT_EQ(buttonBoxes(list), 3) << list;
    // Order: sortIndex 1, 2, 3, with 18 (2) before the later 7 (3) and 7 before 9 (3, later in the array).
    EXPECT_LT(list.find("1: "), list.find("2: Troca de gemas"));
    // Rights 7 and 9 share sortIndex 3, so their array order decides. The number in front is the
    // position in the list, not the id.
    EXPECT_LT(list.find("3: Pacote"), list.find("4: Já recebido"));
    EXPECT_TRUE(has(list, "5: Outro tipo"));

    // An end date of "-1" is shown as a dash.
    state({{"vipT", "-1"}});
    EXPECT_TRUE(has(inner("rights"), "o prazo é <span style=\"color:#9fe6a0;\">-</span>"));
    // "open" 18 leads to the gem exchange only for members; "get" sends only for members.
    act("get", "7");
    EXPECT_EQ(calls("doPmOperation"), std::vector<json>({json::array({nullptr, 7})}));
    p.data = json::object();
    state({{"vipDmLevel", 0}});
    act("get", "7");
    // The count stays at 1: at level 0 the same action sends nothing.
    EXPECT_EQ(calls("doPmOperation").size(), 1u);
}

TEST_F(VipPanelTest, ExperienceBarSteps) {
    struct Case {
        long long exp;
        int step;
        float width;
    };
    // The widths fit (step - 1) * 370 / 59: step 1 gives 0, step 2 gives 6.27 and step 60 the full
    // 370. Negative values count as 0, and the last row needs more than 32 bits.
    const Case cases[] = {
        {-5, 0, 0},         {0, 0, 0},          {1, 0, 0},          {1500, 1, 0},
        {3000, 2, 6.27f},   {14999, 8, 43.90f}, {15000, 8, 43.90f}, {16500, 8, 43.90f},
        {1104999, 60, 370}, {1105000, 60, 370}, {9000000000LL, 60, 370},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vipExpStep(c.exp), c.step) << c.exp;
        EXPECT_NEAR(vipExpFillWidth(vipExpStep(c.exp)), c.width, 0.005) << c.exp;
    }
    // The fill is drawn only above half a dp.
    VipPanel& p = open();
    (void)p;
    // 1500 is step 1, whose width is 0, so no fill element may appear.
    state({{"vipDmLevel", 1}, {"data", {{"pmExp", 1500}}}});
    EXPECT_FALSE(has(inner("dyn"), "xpfill"));
    // The experience is also accepted as text; 3000 is step 2.
    state({{"data", {{"pmExp", "3000"}}}});
    EXPECT_TRUE(has(inner("dyn"), "class=\"xpfill\" style=\"left:95.00dp; top:93.00dp; width:6.27dp;")) << inner("dyn");
}

TEST_F(VipPanelTest, UnchangedRightsKeepTheirElementsAndScroll) {
    VipPanel& p = open();
    json rights = json::array();
    for (int i = 0; i < 30; ++i) rights.push_back(right(100 + i, 0, i, "Direito", 1));
    state({{"vipDmLevel", 1}, {"rightArray", rights}});
    Rml::Element* box = p.document->GetElementById("rights");
    ASSERT_NE(box, nullptr);
    ASSERT_GT(box->GetNumChildren(), 0);
    // Kept only to compare addresses: the same first child means the list wasn't written again. It
    // must not be read after a rewrite, which replaces the elements.
    Rml::Element* first = box->GetChild(0);
    // The frames after a new list hold its scroll position while it settles.
    for (int i = 0; i < 7; ++i) view();
    box->SetScrollTop(120);
    // Read back rather than assumed to be 120, because the element may limit the position to its
    // scrollable range.
    const float scrolled = box->GetScrollTop();
    EXPECT_GT(scrolled, 0);
    // The same list again (another key changed): the list is not written.
    state({{"data", {{"pmExp", 20000}}}, {"vipDmLevel", 1}});
    EXPECT_EQ(box->GetChild(0), first);
    // A changed list is written and keeps the scroll position.
    rights.push_back(right(200, 0, 99, "Novo", 1));
    state({{"rightArray", rights}});
    EXPECT_NE(box->GetChild(0), first);
    EXPECT_FLOAT_EQ(box->GetScrollTop(), scrolled);
    EXPECT_FLOAT_EQ(p.rightsScrollTop, scrolled);
}

TEST_F(VipPanelTest, MalformedRepliesAndPushesKeepTheState) {
    VipPanel& p = open();
    state({{"vipDmLevel", 2}, {"rightArray", json::array({right(7, 2, 1, "Pacote", 1)})}});
    const json before = p.data;
    // Arguments that aren't an array, an empty array, and arrays whose first entry isn't an
    // object.
    for (const json& bad : {json("x"), json(5), json(nullptr), json::array(), json::array({json::array({1})}),
                            json::array({"texto"})}) {
        EXPECT_NO_THROW(push("onInitPmData", bad)) << bad.dump();
        EXPECT_NO_THROW(push("onGetVipShopConfig", bad)) << bad.dump();
        EXPECT_NO_THROW(result("initPmData", true, bad)) << bad.dump();
    }
    // Well-formed data in a failed reply must be ignored too, or the level would become 9.
    result("initPmData", false, {{"vipDmLevel", 9}});
    EXPECT_EQ(p.data, before);
    for (const json& say : {json(5), json::array({5}), json::array(), json::object()}) push("onSystemSay", say);
    EXPECT_TRUE(p.systemSay.empty());
    // Wrong shapes inside the state read as defaults.
    state({{"offers", "nada"}, {"rightArray", json::array({1, "x", nullptr, {{"vip2", "x"}}})}, {"data", 3},
           {"vipT", json::array()}});
    // The level was not part of that push, so the 2 from the start of the test remains.
    EXPECT_EQ(p.vipLevel(), 2);
    // Offers that aren't a list give an empty text, which makes the card fall back to its default
    // price of 688.
    EXPECT_EQ(p.offerText(1, "gold"), "");
    EXPECT_TRUE(has(inner("dyn"), ">688<"));
    EXPECT_TRUE(has(p.rightsMarkup, "o prazo é <span style=\"color:#9fe6a0;\"></span>")) << p.rightsMarkup;
    // The malformed array did replace the earlier rights, so the old row is gone.
    EXPECT_EQ(p.rightsMarkup.find("Pacote"), std::string::npos) << p.rightsMarkup;
}

}  // namespace
}  // namespace qz::test
