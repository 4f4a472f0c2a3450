// The dialogs that compare a rolled attribute reset or binding change with
// the wing's values before it, and the answer each way out of them sends.
#include "tests/panels/wings/WingFuncFixture.h"

#include "character/CharacterState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Opening tags only: each expectation appends the value and "</span>", so a change to the style
// text the dialog writes breaks every match built on them.
const std::string kCyan = "<span style=\"position:relative; color:#00FFFF;\">";
const std::string kGreen = "<span style=\"position:relative; color:#00FF00;\">";
const std::string kRed = "<span style=\"position:relative; color:#FF0000;\">";

// Wing 11 with two named main attributes (the first a percentage) and one
// named other attribute, its stars multiplying the main ones by 1.5.
json namedWingData() {
    json data = wingData();
    json& wing = data["wings"][0];
    wing["mainProp1Name"] = "Ataque";
    wing["mainProp1Pct"] = 1;
    // The name carries markup on purpose. The tests look for "Defesa &lt;b&gt;", which holds only
    // while the dialog escapes names.
    wing["mainProp2Name"] = "Defesa <b>";
    wing["prop1Name"] = "Vida";
    wing["starMult"] = 1.5;
    wing["propMult"] = 1;
    data["prefixNum"] = {{"3", 5}};  // a reset of its colour is offered
    return data;
}

// Gives an empty string both when no dialog is open and when it has no head, so a missing dialog
// shows as a failed comparison instead of a crash.
std::string modalHead(Game& game) {
    Rml::ElementDocument* doc = game.characterState->modalDoc;
    Rml::Element* e = doc ? doc->GetElementById("head") : nullptr;
    return e ? e->GetInnerRML() : std::string();
}

class WingResultDialogTest : public WingFuncTest {};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(WingResultDialogTest, AResetComparesTheMultipliedValuesAndSendsEitherAnswer) {
    WingFunc& p = openWith(namedWingData());
    // The tab comes first because changing tabs empties the work slots.
    act("tab", "1");
    p.putItem("pm", 11);
    // The slot refuses a wing whose colour has no count in prefixNum, so this stands on the entry
    // namedWingData adds for colour 3.
    ASSERT_EQ(p.slotId("pm"), 11);

    push("onWingPrefix", json::array({{{"f", true},
                                       {"o", {{"mainPropNum1", 10}, {"mainPropNum2", 3}, {"propNum1", 7}}},
                                       {"n", {{"mainPropNum1", 14}, {"mainPropNum2", 5}, {"propNum1", 9}}}}}));
    std::string text = modalMessage(*game);
    EXPECT_EQ(modalHead(*game), "reset de atributo");
    EXPECT_TRUE(has(text, "Editar resultado de redefinição de atributo de asas:")) << text;
    // 10 and 14 times 1.5, a percentage; 3 and 5 times 1.5 truncated; the
    // other attribute times the wing's own multiplier only.
    EXPECT_TRUE(has(text, "Ataque: " + kCyan + "15%</span>» Ataque: " + kCyan + "21%</span>")) << text;
    EXPECT_TRUE(has(text, "Defesa &lt;b&gt;: " + kCyan + "4</span>» Defesa &lt;b&gt;: " + kCyan + "7</span>")) << text;
    EXPECT_TRUE(has(text, "Vida: " + kCyan + "7</span>» Vida: " + kCyan + "9</span>")) << text;
    EXPECT_FALSE(has(text, "Propriedades Vinculadas:")) << "no bound value was rolled";
    ASSERT_TRUE(clickModal(*game, "cancel"));
    // Cancelling is an answer too: it sends -1 where "go" sends 1.
    EXPECT_EQ(calls("sureChangeWingPrefix"), std::vector<json>({json::array({nullptr, -1})}));
    result("sureChangeWingPrefix", true, json::object());

    // With bound values rolled, they follow, rounded and as percentages.
    push("onWingPrefix", json::array({{{"f", 1},
                                       {"o", {{"bindMainPropNum1", 2.4}, {"bindMainPropNum2", 1}}},
                                       {"n", {{"bindMainPropNum1", 3.6}}}}}));
    text = modalMessage(*game);
    EXPECT_TRUE(has(text, "Propriedades Vinculadas:")) << text;
    EXPECT_TRUE(has(text, "<br/>Ataque: " + kCyan + "2%</span>» Ataque: " + kCyan + "4%</span>")) << text;
    EXPECT_TRUE(has(text, "Defesa &lt;b&gt;: " + kCyan + "1%</span>» Defesa &lt;b&gt;: " + kCyan + "0%</span>")) << text;
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("sureChangeWingPrefix").back(), json::array({nullptr, 1}));
}

TEST_F(WingResultDialogTest, ABindingChangeColoursEachValueByItsDirection) {
    // A higher new value is green with "+", a lower one red with an en dash, an equal one green
    // with "=". A new value of 0 or none is not a fall: the line gains "Equipado Atualmente:" and
    // repeats the old value as the new one, so 5 to 0 reads "5% » 5%+". The values are json so
    // that a case can hold a text or null; "7.6" is read as a number and rounds to 8%.
    const struct {
        json before, after;
        std::string line;
    } cases[] = {
        {8, 12, "<br/>Ataque: 8% » " + kGreen + "12%+</span>"},
        {12, 8, "<br/>Ataque: 12% » " + kRed + "8%\xE2\x80\x93</span>"},
        {8, 8, "<br/>Ataque: 8% » " + kGreen + "8%=</span>"},
        {5, 0, "<br/>Equipado Atualmente:Ataque: 5% » " + kGreen + "5%+</span>"},
        {"7.6", nullptr, "<br/>Equipado Atualmente:Ataque: 8% » " + kGreen + "8%+</span>"},  // text and missing values
    };
    WingFunc& p = openWith(namedWingData());
    act("tab", "2");
    p.putItem("bm", 11);
    std::size_t answers = 0;
    for (const auto& c : cases) {
        // b1 and b11 are the first attribute before and after, b2 and b12 the second. The second
        // pair stays at 1, so its line is the same in every case.
        json payload = {{"f", true}, {"b1", c.before}, {"b2", 1}, {"b12", 1}};
        // A null case leaves the key out of the payload rather than sending null.
        if (!c.after.is_null()) payload["b11"] = c.after;
        push("onWingBind", json::array({payload}));
        const std::string text = modalMessage(*game);
        EXPECT_EQ(modalHead(*game), "Modificar ligação");
        EXPECT_TRUE(has(text, "Editar atributos de ligação de asas:")) << text;
        EXPECT_TRUE(has(text, c.line)) << c.before << " " << c.after << "\n" << text;
        EXPECT_TRUE(has(text, "<br/>Defesa &lt;b&gt;: 1% » " + kGreen + "1%=</span>")) << text;
        ASSERT_TRUE(clickModal(*game, "go"));
        // The list of calls grows over the whole loop, so each confirmation must add exactly one.
        ASSERT_EQ(calls("sureChangeWingBind").size(), ++answers);
        result("sureChangeWingBind", true, json::object());
    }
    EXPECT_EQ(calls("sureChangeWingBind").back(), json::array({nullptr, 1}));
}

TEST_F(WingResultDialogTest, WithoutAFlagNothingOpensAndWithoutAWingOnlyTheHeaderShows) {
    // No wing is put into a slot in this test.
    openWith(namedWingData());
    for (const json& unset : {json{{"f", false}}, json{{"f", 0}}, json::object()}) {
        push("onWingPrefix", json::array({unset}));
        push("onWingBind", json::array({unset}));
        EXPECT_EQ(modalElement(*game, "go"), nullptr) << unset.dump();
    }
    // The wing left its slot before the push: the header alone, the answer
    // still goes; values that are not objects read as empty.
    push("onWingPrefix", json::array({{{"f", true}, {"o", "x"}, {"n", json::array({1})}}}));
    // Compared whole, not searched, so any attribute line after the header would fail.
    EXPECT_EQ(modalMessage(*game), "<b>Editar resultado de redefinição de atributo de asas:</b>");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    result("sureChangeWingPrefix", true, json::object());
    push("onWingBind", json::array({{{"f", true}, {"b1", 9}, {"b11", 1e308}}}));
    EXPECT_EQ(modalMessage(*game), "<b>Editar atributos de ligação de asas:</b>");
    ASSERT_TRUE(clickModal(*game, "go"));
    // The full lists also show that the pushes without a flag sent nothing: one answer each, both
    // from the dialogs that opened.
    EXPECT_EQ(calls("sureChangeWingPrefix"), std::vector<json>({json::array({nullptr, -1})}));
    EXPECT_EQ(calls("sureChangeWingBind"), std::vector<json>({json::array({nullptr, 1})}));
}

}  // namespace
}  // namespace qz::test
