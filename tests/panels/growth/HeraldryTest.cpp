// The medal window as the player drives it: opened by its key, fed the
// service's state document, clicked through its view and the shared dialog,
// every call checked as the fake service received it.
#include "TrainingRoomFixture.h"

#include "panels/growth/Heraldry.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The index goes into the name and the prop as well, so medal(29, ...) shows up in the markup as
// "Brasão 29" and "Ataque +29" and can be told from its neighbours.
json medal(int index, int sid, int q, int n, json extra = json::object()) {
    json m = {{"index", index}, {"sid", sid}, {"name", "Brasão " + std::to_string(index)}, {"iconCode", "4130220000601"},
              {"q", q},         {"n", n},     {"level", 2},  {"prop", "Ataque +" + std::to_string(index)}};
    // Copied last, key by key, so an extra member replaces a default of the same name ("prop") or
    // adds a new one ("maxLevel").
    for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
    return m;
}

// The state document the panel is fed: bag is an array of medals, equip an object keyed by slot id
// as text ("1003"). The default keeps equip an empty object rather than null.
json medalDoc(json bag, json equip = json::object()) {
    return {{"medalExp", 12345.6}, {"bag", std::move(bag)}, {"equip", std::move(equip)}};
}

// Drives the panel by two routes: clickHer goes through an element of the drawn markup, actHer
// calls the action directly.
class HeraldryTest : public TrainingRoomTest {
protected:
    // Looked up anew on each call; null both when no such panel is open and when the entry is of
    // another type.
    Heraldry* her() {
        auto it = game->sysPanels.find("heraldry");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<Heraldry*>(it->second.get());
    }
    // Throws instead of asserting, because a fatal gtest assertion can only be used in a function
    // returning void and this one returns a reference. The document is delivered as the reply to
    // getMedalInfo, so the panel must be open first.
    Heraldry& openHer(const json& doc) {
        game->openSysPanel("heraldry");
        Heraldry* h = her();
        if (!h) throw std::runtime_error("no heraldry panel");
        view();
        result("getMedalInfo", true, doc);
        return *h;
    }
    // Without the document or its element it returns a marker text instead of dereferencing null,
    // so failure messages can print it.
    std::string herDyn() {
        Rml::Element* e = her()->document ? her()->document->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    // Clicks the first element that matches. The fatal assertion leaves only this helper; the
    // calling test runs on after it.
    void clickHer(const std::string& selector) {
        Rml::Element* e = her()->document ? her()->document->QuerySelector(selector) : nullptr;
        ASSERT_NE(e, nullptr) << selector << "\n" << herDyn();
        e->DispatchEvent("click", {});
        view();
    }
    // Reaches ids that have no element to click, such as tab "x" or bag medal "77".
    void actHer(const std::string& a, const std::string& id = "") {
        her()->action(a, id);
        view();
    }
    std::vector<json> herCalls(const std::string& method) { return calls(method); }
};

TEST_F(HeraldryTest, TabsPagesAndTheInformationOverlay) {
    // Two medals still make two pages: cells go by index, 28 to a page, so index 29 opens page 2.
    Heraldry& p = openHer(medalDoc(json::array({medal(1, 1001, 1, 1), medal(29, 1002, 1, 1)})));
    EXPECT_EQ(herCalls("getMedalInfo"), std::vector<json>{json::array({nullptr})});
    EXPECT_EQ(p.pageCount(), 2);
    EXPECT_NE(herDyn().find(">1/2<"), std::string::npos);
    // The pager's data-id is a step, not a page number: "1" goes forward and "-1" back.
    clickHer("[data-act=page][data-id=\"1\"]");
    EXPECT_EQ(p.page, 2);
    // The first cell of page 2 is the medal of index 29.
    EXPECT_NE(herDyn().find("data-act=\"bag\" data-id=\"29\""), std::string::npos);
    // A further step forward from 2/2 is held at page 2.
    clickHer("[data-act=page][data-id=\"1\"]");
    EXPECT_EQ(p.page, 2);
    clickHer("[data-act=info][data-id=\"rules\"]");
    EXPECT_NE(herDyn().find("Como jogar a Heráldica Sagrada:<br"), std::string::npos);
    // Ids outside 0 to 3 are held to the nearest tab (7 gives 3, -1 gives 0) and text that is no
    // number gives 0. The rules are still open when the first row runs, so that row also proves
    // that choosing a tab closes them.
    const std::pair<const char*, int> tabs[] = {{"7", 3}, {"-1", 0}, {"2", 2}, {"x", 0}};
    for (const auto& [id, tab] : tabs) {
        actHer("tab", id);
        EXPECT_EQ(p.tab, tab) << id;
        EXPECT_TRUE(p.info.empty());
    }
    // A bag that shrank below the page shows its last page.
    push("onMedalInfo", json::array({medalDoc(json::array()), medalDoc(json::array({medal(1, 1001, 1, 1)}))}));
    // The push carried two documents, an empty bag and then one with medal 1; the state left
    // behind is that of the second.
    EXPECT_EQ(p.pageCount(), 1);
    EXPECT_EQ(p.page, 1);
    EXPECT_EQ(p.bagMedals().size(), 1u);
}

// A control whose click has nothing to change carries the disabled mark: the
// tab shown, a pager end, and the conversion quantity without a medal picked.
TEST_F(HeraldryTest, ControlsWithNothingToChangeAreMarkedInert) {
    Heraldry& p = openHer(medalDoc(json::array({medal(1, 1001, 1, 3), medal(29, 1002, 1, 1)})));
    // A missing element fails the test here, so an EXPECT_FALSE on the result can't pass just
    // because the control wasn't drawn.
    const auto inert = [&](const std::string& selector) {
        Rml::Element* e = her()->document->QuerySelector(selector);
        EXPECT_NE(e, nullptr) << selector;
        return e && e->HasAttribute("disabled");
    };
    EXPECT_TRUE(inert("[data-act=tab][data-id=\"0\"]")) << "the tab shown";
    EXPECT_FALSE(inert("[data-act=tab][data-id=\"2\"]"));
    EXPECT_TRUE(inert("[data-act=page][data-id=\"-1\"]")) << "the first page";
    EXPECT_FALSE(inert("[data-act=page][data-id=\"1\"]"));
    clickHer("[data-act=page][data-id=\"1\"]");
    EXPECT_TRUE(inert("[data-act=page][data-id=\"1\"]")) << "the last page";
    EXPECT_FALSE(inert("[data-act=page][data-id=\"-1\"]"));
    clickHer("[data-act=info][data-id=\"rules\"]");
    // Tab 0 is still the current one, but with the information open its click has an effect again,
    // so the mark must go.
    EXPECT_FALSE(inert("[data-act=tab][data-id=\"0\"]")) << "the tab closes the information";
    clickHer("[data-act=tab][data-id=\"2\"]");
    EXPECT_TRUE(inert("[data-act=qty]")) << "no medal picked to convert";
    // Medal 1 has a cell only on the first page, and the pager was left on page 2, so the step
    // back must come before the pick.
    clickHer("[data-act=page][data-id=\"-1\"]");
    clickHer("[data-act=bag][data-id=\"1\"]");
    ASSERT_EQ(p.breakPick, 1);
    EXPECT_FALSE(inert("[data-act=qty]"));
}

// The target tab follows the medal's sid: 2003 leads to tab 1 and 1001 to tab 0. The tab may
// change only once the reply confirms the move, not at the click.
TEST_F(HeraldryTest, EquippingMovesTheMedalAndSwitchesToItsTabOnlyOnSuccess) {
    const json doc = medalDoc(json::array({medal(1, 1001, 1, 1), medal(2, 2003, 1, 1)}),
                              {{"1003", medal(9, 1003, 2, 1)}});
    Heraldry& p = openHer(doc);
    clickHer("[data-act=bag][data-id=\"2\"]");
    result("moveMedal", false, json{{"message", "Espaço ocupado"}});
    EXPECT_EQ(p.tab, 0);
    EXPECT_EQ(toast(), "Espaço ocupado");
    clickHer("[data-act=bag][data-id=\"2\"]");
    result("moveMedal", true, doc);
    EXPECT_EQ(p.tab, 1);
    clickHer("[data-act=bag][data-id=\"1\"]");
    // A reply can succeed as a call and still refuse the move with flag false; the tab then stays
    // at 1, although medal 1 belongs to tab 0.
    result("moveMedal", true, json{{"flag", false}});
    EXPECT_EQ(p.tab, 1);
    clickHer("[data-act=bag][data-id=\"1\"]");
    result("moveMedal", true, doc);
    EXPECT_EQ(p.tab, 0);
    // Taking off the equipped medal; an empty slot sends nothing.
    clickHer("[data-act=eq][data-id=\"1003\"]");
    // Neither slot 1001 nor bag index 77 holds a medal, so both actions must leave the list of
    // calls below unchanged.
    actHer("eq", "1001");
    actHer("bag", "77");
    // Equipping sends the bag index alone, taking off sends the slot id and 0. The refused
    // attempts count too, hence two calls for medal 2 and two for medal 1. The extra parentheses
    // keep the macro from splitting the list at its commas.
    EXPECT_EQ(herCalls("moveMedal"), (std::vector<json>{json::array({nullptr, 2}), json::array({nullptr, 2}),
                                                        json::array({nullptr, 1}), json::array({nullptr, 1}),
                                                        json::array({nullptr, 1003, 0})}));
}

TEST_F(HeraldryTest, ConversionCountsModesQuestionAndThePasswordRetry) {
    // Quality decides the path: medal 1 (quality 1) is converted without a question, medals 2 and
    // 3 (qualities 2 and 3) ask first.
    Heraldry& p = openHer(medalDoc(json::array({medal(1, 1001, 1, 4), medal(2, 1002, 2, 1), medal(3, 1003, 3, 2)})));
    clickHer("[data-act=tab][data-id=\"2\"]");
    EXPECT_EQ(herDyn().find("data-act=\"break\""), std::string::npos) << "no medal chosen: greyed";
    EXPECT_NE(herDyn().find("Descrição da Conversão de Brasão:<br/>1. Aqui"), std::string::npos) << herDyn();
    clickHer("[data-act=bag][data-id=\"1\"]");
    EXPECT_NE(herDyn().find("border-color: #ffd45a;"), std::string::npos);
    // The quantity prompt's answer, then mass conversion holds it to the stack.
    clickHer("[data-act=qty]");
    ASSERT_TRUE(modalElement(*game, "go")) << "no number prompt";
    Rml::ElementDocument* modal = game->characterState->modalDoc;
    // 9 is more than the stack of 4, so the quantity kept is 4.
    modal->GetElementById("m-in")->SetAttribute("value", "9");
    answer(true);
    EXPECT_EQ(p.breakQty, 4);
    clickHer("[data-act=breakmore]");
    // A flag of false keeps the medal picked, which is why the next click can convert medal 1
    // again without a new pick.
    result("breakMedal", true, json{{"flag", false}});
    clickHer("[data-act=break]");
    // The arguments after the null are index, quantity and mode. Mass conversion sends the chosen
    // 4 in mode 2; the single one sends 1 in mode 1, whatever quantity was chosen.
    EXPECT_EQ(herCalls("breakMedal"), (std::vector<json>{json::array({nullptr, 1, 4, 2}), json::array({nullptr, 1, 1, 1})}));
    result("breakMedal", true, json::object());
    EXPECT_EQ(p.breakPick, 0);
    // A valuable medal asks first; "Não" sends nothing.
    clickHer("[data-act=bag][data-id=\"2\"]");
    clickHer("[data-act=break]");
    EXPECT_NE(dialogText().find("Brasão 2 é um brasão valioso."), std::string::npos) << dialogText();
    answer(false);
    EXPECT_EQ(herCalls("breakMedal").size(), 2u);
    // The service wants the password: asked once, sent once with the same request.
    clickHer("[data-act=bag][data-id=\"3\"]");
    clickHer("[data-act=break]");
    answer(true);
    // The reply counts as successful but asks for the password, so the panel has to keep the
    // request in order to repeat it.
    result("breakMedal", true, json{{"needSecurityPassword", true}});
    ASSERT_NE(game->characterState->modalDoc->GetElementById("m-in"), nullptr) << "no password prompt";
    game->characterState->modalDoc->GetElementById("m-in")->SetAttribute("value", "segredo");
    answer(true);
    const std::vector<json> sent = herCalls("breakMedal");
    // Two calls from medal 1, none from the declined medal 2, then medal 3's request and its
    // repeat, which differs only by the password at the end.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2], json::array({nullptr, 3, 1, 1}));
    EXPECT_EQ(sent[3], json::array({nullptr, 3, 1, 1, "segredo"}));
    // The repeat has no reply yet, so the pick stays; only a successful conversion clears it.
    EXPECT_EQ(p.breakPick, 3);
}

TEST_F(HeraldryTest, UpgradeStopsAtTheTopLevel) {
    // Only a boolean true marks the top level; the text "sim" on medal 2 doesn't, so that medal
    // can still be upgraded.
    Heraldry& p = openHer(medalDoc(json::array({medal(1, 1001, 1, 1, {{"maxLevel", true}}),
                                                medal(2, 1002, 1, 1, {{"maxLevel", "sim"}, {"nextProp", "Ataque +9"}})})));
    clickHer("[data-act=tab][data-id=\"3\"]");
    clickHer("[data-act=bag][data-id=\"1\"]");
    EXPECT_NE(herDyn().find(">Nível máximo<"), std::string::npos);
    EXPECT_NE(herDyn().find("class=\"btnoff\""), std::string::npos);
    // Goes past the greyed button to the action itself, which must refuse too: the only upMedal
    // call expected below is medal 2's.
    actHer("up");
    clickHer("[data-act=bag][data-id=\"2\"]");
    EXPECT_NE(herDyn().find(">Ataque +9<"), std::string::npos);
    clickHer("[data-act=up]");
    EXPECT_EQ(herCalls("upMedal"), std::vector<json>{json::array({nullptr, 2})});
    result("upMedal", true, json{{"message", "Subiu!"}});
    EXPECT_EQ(p.upPick, 0);
    EXPECT_EQ(toast(), "Subiu!");
    // A refusal without a message falls back to the panel's own text.
    result("upMedal", false, json());
    EXPECT_EQ(toast(), "O servidor recusou a ação.");
}

TEST_F(HeraldryTest, MalformedDocumentsChangeNothingAndOddMembersDrawSafely) {
    Heraldry& p = openHer(medalDoc(json::array({medal(1, 1001, 1, 1)})));
    const json kept = p.data;
    // None of these is a state document, and each comes by both routes, as a push and as a reply;
    // the data must stay equal to the copy taken before.
    for (const json& bad : {json(), json(5), json("bag"), json::array(), json{{"x", 1}}, json::array({json::array()})}) {
        push("onMedalInfo", bad);
        result("getMedalInfo", true, bad);
        EXPECT_EQ(p.data, kept) << bad.dump();
    }
    // Here the outer shape is right and the members are wrong: text for a number, loose values
    // among the medals, numbers far beyond int, a slot that is no object.
    push("onMedalInfo", json::array({json{{"medalExp", "muito"}, {"bag", {1, "x", {{"index", 1e300}, {"n", -1e300}}}},
                                          {"equip", {{"1001", 5}, {"2001", {{"q", "z"}}}}},
                                          {"petCombo", {{"id", 1}, {"options", {1, {{"members", "x"}}}}}}}}));
    // Every tab is drawn with the odd data before the information covers it. 2147483647 is the
    // largest int, an index no medal should answer to. Getting through the loop without an
    // exception is most of the check.
    for (const char* t : {"0", "1", "2", "3"}) {
        actHer("tab", t);
        actHer("bag", "2147483647");
        actHer("info", "circuit");
    }
    EXPECT_NE(herDyn().find("Circuitos da aba Mascote:"), std::string::npos);
}

TEST_F(HeraldryTest, BoardsListAttributesInSlotOrderAndLightTheCircuit) {
    json doc = medalDoc(json::array(), {{"1003", medal(5, 1003, 5, 2, {{"prop", "Magia +7"}})}});
    doc["petCombo"] = {{"id", 0}, {"name", "Guarda"}, {"prop", "Defesa +5%"}};
    openHer(doc);
    std::string v = herDyn();
    EXPECT_NE(v.find("top:113.00dp; width:118.00dp; height:20.00dp;"), std::string::npos);
    EXPECT_NE(v.find(">Magia +7<"), std::string::npos);
    // An empty slot's type name, cut to the inside of its 50 dp frame.
    EXPECT_NE(v.find(">Berser\u2026<"), std::string::npos);
    EXPECT_NE(v.find(">Paladino<"), std::string::npos) << "a name that fits is whole";
    EXPECT_EQ(v.find(">Magister<"), std::string::npos);
    // Quality 5: the white border; a stack of 2 shows its count.
    EXPECT_NE(v.find("border-color: #ffffff;"), std::string::npos);
    EXPECT_NE(v.find(">2</div>"), std::string::npos);
    // Unlit: the name, but no bonus and no lit totem.
    EXPECT_NE(v.find(">Guarda<"), std::string::npos);
    EXPECT_EQ(v.find("Bônus do Circuito"), std::string::npos);
    EXPECT_EQ(v.find("hd-totem-on.png"), std::string::npos);
    // The circuit's id alone decides: 0 is unlit, 3 is lit, with name and bonus unchanged. The
    // markup was copied into v, so it has to be read again after the push.
    doc["petCombo"]["id"] = 3;
    push("onMedalInfo", json::array({doc}));
    v = herDyn();
    EXPECT_NE(v.find("Bônus do Circuito"), std::string::npos);
    EXPECT_NE(v.find("hd-totem-on.png"), std::string::npos);
}

TEST(MedalTooltip, LevelIsCutAndThePropertyFollowsALineBreak) {
    // Numbers are cut, not rounded (3.9 gives 3), and held to the int range, so 1e300 gives
    // 2147483647. A quality given as the text "2" still counts as 2, and missing members become
    // empty text or 0.
    const std::pair<json, json> rows[] = {
        {{{"name", "A"}, {"iconCode", "img/x.png"}, {"q", 3.9}, {"level", 3.7}, {"prop", "P"}},
         {{"name", "A"}, {"iconCode", "img/x.png"}, {"color", 3}, {"description", "Nível 3\nP"}}},
        {json::object(), {{"name", ""}, {"iconCode", ""}, {"color", 0}, {"description", "Nível 0\n"}}},
        {{{"level", 1e300}, {"q", "2"}}, {{"name", ""}, {"iconCode", ""}, {"color", 2}, {"description", "Nível 2147483647\n"}}},
    };
    for (const auto& [medalJson, tip] : rows) EXPECT_EQ(medalTooltip(medalJson), tip) << medalJson.dump();
}

TEST_F(HeraldryTest, CircuitListingMarksOwnedMembersAndEscapes) {
    json doc = medalDoc(json::array());
    // "Dois" has no have member and so counts as not owned. The document gives no circuits for the
    // character tab, which must then list "(nenhum)".
    doc["petCombo"] = {{"options", {{{"name", "A<B"}, {"prop", "+1"}, {"maxProp", "+5"}, {"active", true},
                                     {"members", {{{"name", "Um"}, {"have", true}}, {{"name", "Dois"}}}}}}}};
    Heraldry& p = openHer(doc);
    // circuitText is plain text and keeps "A<B" as it is; escaping happens only when the overlay
    // is drawn, or the name would be read as a tag.
    EXPECT_EQ(p.circuitText(),
              "Circuitos da aba Mascote:\n1. A<B (+1 → +5)  [ATIVO]\n   ✔ Um + ✘ Dois\n\nCircuitos da aba Personagem:\n"
              "  (nenhum)\n\nO Circuito acende com os 5 brasões equipados e usa o nível do mais fraco (limitado pelo "
              "nível do personagem).");
    clickHer("[data-act=info][data-id=\"circuit\"]");
    EXPECT_NE(herDyn().find("A&lt;B"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
