// The pet equipment tab's results: what the player is told for each method,
// the reload that follows, the two questions of the bind modification and
// the attribute reset with the answer sent back, replies nobody here asked
// for, and malformed replies.
#include "ForgeFixture.h"

#include "character/CharacterState.h"
#include "hud/HudState.h"
#include "rml/Rml.h"

#include <limits>
#include <string>
#include <vector>

namespace qz::test::pet_results {
namespace {

using json = nlohmann::json;

// Built once and returned by reference, so all tests share the same read-only bag. Its single
// item, 501, is the piece petTab() picks.
const json& bag() {
    static const json doc = json::array({
        {{"instanceId", 501}, {"templateType", "18"}, {"kind", 9}, {"binded", 1}, {"color", 3}, {"name", "Coleira"}},
    });
    return doc;
}

// Drives the pet tab through whole round trips: petTab() prepares the selections, answer() presses
// an operation and feeds in its reply, and question() reads the dialog that reply may have opened.
class ForgePetResultsTest : public ForgeViewTest {
protected:
    Forge& petTab() {
        Forge& p = loaded();
        // The bag has to be filled before the picks below, which refer to its item by instance id.
        inventory({{"items", bag()}});
        act(p, "tab", "5");
        // The piece is picked on each of these sides in turn, so that the operation buttons
        // pressed later have something to work on.
        for (const char* key : {"pet-equip", "pet-reset", "pet-sublime", "pet-contain"}) {
            act(p, "side", key);
            pick(p, "auxpet", "501");
        }
        // Chosen while pet-contain, the last side of the loop, is still open.
        act(p, "petelem", "2");
        return p;
    }
    // The operation's button pressed and the reply taken in; without a frame
    // in between, so that only the reply is under test.
    void answer(Forge& p, const char* key, const char* act, const char* method, bool ok, const json& reply) {
        // Goes straight to the panel's action(); the parameter act hides the fixture's helper of
        // the same name here.
        p.action("side", key);
        p.action(act, "");
        // Must follow the press: a reply is only taken in while a call sent from this panel is
        // waiting for it.
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", reply}}});
    }
    // The open question's markup; empty when no question is shown.
    std::string question() {
        // A document that does not exist yet and one that is hidden both count as no question.
        Rml::ElementDocument* m = game->characterState->modalDoc;
        return m && m->IsVisible() ? m->GetInnerRML() : std::string();
    }
};

TEST_F(ForgePetResultsTest, EachResultTellsItsOutcomeAndReloads) {
    // Success needs ok and a flag that is not literally false: a numeric 0 still counts as
    // success. Failure text comes from message or msg, or else a default. A reply given as JSON
    // text is parsed first. For stars the number comes from starNum or star, and 0 falls back to
    // the chosen target, 7; 1e300 is held at the largest 64-bit integer. A successful star reply
    // ignores msg.
    const struct {
        const char* key;
        const char* act;
        const char* method;
        bool ok;
        json reply;
        const char* said;  // nullptr: nothing said
    } cases[] = {
        {"pet-equip", "petgo", "petEquLevelUp", true, {{"flag", false}}, "Falha no aprimoramento"},
        {"pet-equip", "petgo", "petEquLevelUp", true, {{"flag", false}, {"message", "Sem espíritos"}}, "Sem espíritos"},
        {"pet-equip", "petgo", "petEquLevelUp", true, {{"flag", 0}}, "Aprimoramento realizado com sucesso!"},
        {"pet-equip", "petgo", "petEquLevelUp", true, "{\"flag\": false, \"msg\": \"Texto\"}", "Texto"},
        {"pet-color", "petgo", "petEquModColor", false, json::object(), "Falha ao mudar a cor"},
        {"pet-color", "petgo", "petEquModColor", true, json::object(), "Mudança de cor realizada com sucesso"},
        {"pet-sublime", "petgo", "sublimePetEquip", true, json::object(), nullptr},
        {"pet-sublime", "petgo", "sublimePetEquip", true, {{"flag", false}}, nullptr},
        {"pet-contain", "petgo", "restrainPetEquip", true, {{"msg", "Elemento trocado"}}, "Elemento trocado"},
        {"pet-star", "pstarall", "starAll", true, {{"starNum", 0}}, "Aprimoramento com sucesso para 7 estrelas!"},
        {"pet-star", "pstarone", "starOne", true, {{"star", 4}, {"msg", "ignorado"}}, "Aprimoramento com sucesso para 4 estrelas!"},
        {"pet-star", "pstarone", "starOne", true, {{"starNum", 1e300}}, "Aprimoramento com sucesso para 9223372036854775807 estrelas!"},
        {"pet-star", "pstarone", "starOne", false, json::object(), "Falha no aprimoramento de estrelas!"},
        {"pet-star", "pstarall", "starAll", true, {{"flag", false}, {"msg", "Sem pedras"}}, "Sem pedras"},
    };
    Forge& p = petTab();
    act(p, "side", "pet-star");
    // Steps the target up to 7, the number the starAll row with starNum 0 expects to read in its
    // message.
    for (int i = 0; i < 6; ++i) act(p, "pstartarget", "1");
    ASSERT_EQ(p.petStarTarget, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.reply.dump());
        // The last toast stays readable, so a silent row is checked by the text being the same as
        // before its reply.
        const std::string before = toast();
        const std::size_t sentBefore = calls("getForgeData").size();
        answer(p, c.key, c.act, c.method, c.ok, c.reply);
        EXPECT_EQ(toast(), c.said ? std::string(c.said) : before);
        EXPECT_TRUE(p.dataPending) << "the reload asks for the forge data again";
        // This loop feeds in no getForgeData reply, so the pending flag may still stand from the
        // row before; the number of calls shows that each row asked anew.
        EXPECT_EQ(calls("getForgeData").size(), sentBefore + 1);
    }
}

TEST(ForgePetChangeLines, ColourTheNewValueByItsDirection) {
    const char* const arrow = "<img src=\"web/fg-g-arrow.png\" style=\"width:13dp; height:8dp; image-color:#dbf5f3;\"/>";
    // The label is escaped because it goes straight into markup. 8 is above 5, so the new value is
    // green; a lower one is red, and an equal one inherits the line's colour.
    EXPECT_EQ(Forge::bindChangeLine("Força <A>", 5, 8),
              std::string("Força &lt;A&gt;: +5%  ") + arrow +
                  "  <span style=\"color:#3ad24a; font-weight:bold;\">+8%</span><br/>");
    EXPECT_NE(Forge::bindChangeLine("x", 5, 2).find("color:#ff6b6b;"), std::string::npos);
    EXPECT_NE(Forge::bindChangeLine("x", 5, 5).find("color:inherit;"), std::string::npos);
    // Here an equal value keeps the old value's colour. Numbers are rounded, 2.6 to 3, and held
    // within limits, -1e300 to minus 10 to the 15th. A percent given as the text "sim" counts as
    // set. An entry given as JSON text is parsed, and one that is no object gives an empty label
    // and zeros instead of failing.
    const struct {
        json entry;
        std::string line;
    } cases[] = {
        {{{"label", "Ataque"}, {"old", 3}, {"new", 3}, {"percent", "sim"}},
         "Ataque: <span style=\"color:#00FFFF;\">3%</span> → Ataque: <span style=\"color:#00FFFF; font-weight:bold;\">3%</span><br/>"},
        {{{"label", "Vida"}, {"old", 2.6}, {"new", 10}},
         "Vida: <span style=\"color:#00FFFF;\">3</span> → Vida: <span style=\"color:#3ad24a; font-weight:bold;\">10</span><br/>"},
        {{{"label", "a&b"}, {"old", 4}, {"new", -1e300}},
         "a&amp;b: <span style=\"color:#00FFFF;\">4</span> → a&amp;b: <span style=\"color:#ff6b6b; font-weight:bold;\">-1000000000000000</span><br/>"},
        {"{\"label\": \"T\", \"old\": 1, \"new\": 2}",
         "T: <span style=\"color:#00FFFF;\">1</span> → T: <span style=\"color:#3ad24a; font-weight:bold;\">2</span><br/>"},
        {json::array({1}), ": <span style=\"color:#00FFFF;\">0</span> → : <span style=\"color:#00FFFF; font-weight:bold;\">0</span><br/>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Forge::attrChangeLine(c.entry), c.line) << c.entry.dump();
}

TEST_F(ForgePetResultsTest, TheBindModificationAsksAndSendsTheAnswer) {
    Forge& p = petTab();
    // The call itself succeeded, but flag false means nothing was rolled, so there is a message
    // and no question.
    answer(p, "pet-bind", "petgo", "petEquModBind", true, {{"flag", false}});
    EXPECT_EQ(toast(), "Por favor, coloque os equipamentos e materiais corretos!");
    EXPECT_TRUE(question().empty());
    // Each label has its own pair of values: mp1Label goes with b1 before and b11 after, mp2Label
    // with b2 and b12.
    answer(p, "pet-bind", "petgo", "petEquModBind", true,
           {{"mp1Label", "Força"}, {"b1", 5}, {"b11", 8}, {"mp2Label", ""}, {"b2", 1}, {"b12", 0}});
    std::string q = question();
    EXPECT_NE(q.find("Vínculo (% nos atributos principais):"), std::string::npos);
    EXPECT_NE(q.find("Força: +5%"), std::string::npos);
    EXPECT_NE(q.find("#3ad24a"), std::string::npos);
    EXPECT_EQ(q.find("+1%"), std::string::npos) << "the line without a label is left out";
    EXPECT_NE(q.find("Não aplicar"), std::string::npos);
    // Closed without choosing, which sends no answer; the list of sent calls at the end would
    // otherwise hold more than the four cases.
    game->modalClose();
    // A reply without any line still asks, with a dash where the lines would be.
    answer(p, "pet-bind", "petgo", "petEquModBind", true, json::object());
    q = question();
    EXPECT_NE(q.find("—"), std::string::npos);
    game->modalClose();

    // Accepting sends 1 and refusing sends -1. A refusal stays silent even when the reply carries
    // a message.
    const struct {
        const char* answer;  // QZ_MODAL_AUTO
        json sent;
        json reply;
        const char* said;  // nullptr: nothing said
    } cases[] = {
        {"1", json::array({1}), json::object(), "Modificação de Atributos Vinculados com sucesso:"},
        {"1", json::array({1}), {{"flag", false}}, "Por favor, coloque os equipamentos e materiais corretos!"},
        {"1", json::array({1}), {{"msg", "Aplicado"}}, "Aplicado"},
        {"0", json::array({-1}), {{"msg", "Descartado"}}, nullptr},
    };
    // calls() returns every call since the start of the test, so the expected arguments are
    // collected over all cases and compared once at the end.
    std::vector<json> sent;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Answers the next question by itself, so the confirming call has already gone out when
        // answer() returns.
        setEnv("QZ_MODAL_AUTO", c.answer);
        answer(p, "pet-bind", "petgo", "petEquModBind", true, {{"mp1Label", "Força"}, {"b1", 5}, {"b11", 8}});
        sent.push_back(c.sent);
        // The key tells acceptance from refusal while the call is waiting, which decides whether
        // its reply is announced.
        EXPECT_EQ(p.lastOpKey, c.sent[0] == 1 ? "bind1" : "bind0");
        const std::string before = toast();
        const std::size_t asked = calls("getForgeData").size();
        game->handleEvent({"qz:rpcResult", json{{"method", "surepetEquModBind"}, {"ok", true}, {"result", c.reply}}});
        EXPECT_EQ(toast(), c.said ? std::string(c.said) : before);
        EXPECT_EQ(calls("getForgeData").size(), asked + 1) << "reloaded whatever the answer";
    }
    EXPECT_EQ(calls("surepetEquModBind"), sent);
}

TEST_F(ForgePetResultsTest, TheAttributeResetAsksAndSendsTheAnswer) {
    Forge& p = petTab();
    // A failed roll is told and opens no question, so there is nothing to close before the next
    // one.
    answer(p, "pet-reset", "petgo", "petEquModPre", false, json::object());
    EXPECT_EQ(toast(), "Falha ao sortear o novo atributo.");
    // Two lists, each shown under its own title: attributes in resetAtributos, bind lines in
    // resetLigacao. Only the bind line falls, from 2 to 1, so the red found below must come from
    // it.
    const json rolled = {{"resetAtributos", json::array({{{"label", "Ataque"}, {"old", 3}, {"new", 5}}})},
                         {"resetLigacao", json::array({{{"label", "Defesa"}, {"old", 2}, {"new", 1}, {"percent", true}}})}};
    answer(p, "pet-reset", "petgo", "petEquModPre", true, rolled);
    const std::string q = question();
    EXPECT_NE(q.find("Alterar os resultados da pequena propriedade:"), std::string::npos);
    EXPECT_NE(q.find("Ataque"), std::string::npos);
    EXPECT_NE(q.find("Atributo de ligação:"), std::string::npos);
    EXPECT_NE(q.find("#ff6b6b"), std::string::npos);
    EXPECT_NE(q.find("não aplicado"), std::string::npos);
    game->modalClose();
    answer(p, "pet-reset", "petgo", "petEquModPre", true, {{"resetAtributos", json::array()}});
    EXPECT_EQ(question().find("Atributo de ligação:"), std::string::npos) << "no bind lines, no bind title";
    game->modalClose();

    // From here on the questions answer themselves; the two above were closed by hand and sent
    // nothing.
    setEnv("QZ_MODAL_AUTO", "0");
    answer(p, "pet-reset", "petgo", "petEquModPre", true, rolled);
    EXPECT_EQ(p.lastOpKey, "reset0");
    std::string before = toast();
    game->handleEvent({"qz:rpcResult", json{{"method", "surePetEquModPre"}, {"ok", true}, {"result", json::object()}}});
    EXPECT_EQ(toast(), before) << "a refused change is not announced";
    setEnv("QZ_MODAL_AUTO", "1");
    answer(p, "pet-reset", "petgo", "petEquModPre", true, rolled);
    EXPECT_EQ(p.lastOpKey, "reset1");
    game->handleEvent({"qz:rpcResult", json{{"method", "surePetEquModPre"}, {"ok", false}, {"result", json::object()}}});
    EXPECT_EQ(toast(), "Falha ao aplicar.");
    // Rolled again because the failed reply has used up the waiting confirmation; a second reply
    // without a new call would be ignored.
    answer(p, "pet-reset", "petgo", "petEquModPre", true, rolled);
    game->handleEvent({"qz:rpcResult", json{{"method", "surePetEquModPre"}, {"ok", true}, {"result", json::object()}}});
    EXPECT_EQ(toast(), "Redefinição de propriedade com sucesso");
    // One refusal and two acceptances, in the order given. The acceptance that failed is listed
    // too, since it had been sent.
    EXPECT_EQ(calls("surePetEquModPre"), (std::vector<json>{{-1}, {1}, {1}}));
}

TEST_F(ForgePetResultsTest, RepliesToCallsNotSentHereChangeNothing) {
    const Forge& p = petTab();
    // Both baselines are taken after petTab(), whose own loading may already have asked for data.
    const std::string before = toast();
    const std::size_t asked = calls("getForgeData").size();
    // Covers first calls and confirmations alike. The two confirming names differ in case, surepet
    // and surePet, and have to be kept exactly like that.
    for (const char* method : {"petEquLevelUp", "starOne", "petEquModBind", "surepetEquModBind", "surePetEquModPre"})
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", false}, {"result", {{"msg", "alheio"}}}}});
    // Draws a frame, so that anything the replies had left for the next draw would show up in the
    // checks below.
    view();
    EXPECT_EQ(toast(), before);
    EXPECT_TRUE(question().empty());
    EXPECT_EQ(calls("getForgeData").size(), asked);
    EXPECT_EQ(p.lastOpKey, "");
}

TEST_F(ForgePetResultsTest, MalformedResultsAreToldWithoutLosingTheTab) {
    Forge& p = petTab();
    setEnv("QZ_MODAL_AUTO", "1");
    // Text that is no JSON, JSON cut off, a bare number, an array and null, then objects whose
    // known keys hold the wrong type or numbers far outside the range of an integer.
    const json hostile[] = {
        "x", "{\"flag\": ", 1e308, json::array({1, 2}), nullptr,
        {{"starNum", -1e300}, {"star", "muitas"}, {"b1", std::numeric_limits<double>::quiet_NaN()}, {"mp1Label", 7}},
        {{"msg", 5}, {"message", json::array({1})}, {"resetAtributos", "lista"}, {"resetLigacao", {{"a", 1}}}},
        {{"mp1Label", "x"}, {"b1", 1e300}, {"b11", -1e300}, {"resetAtributos", json::array({nullptr, 3, "t"})}},
    };
    const struct {
        const char* key;
        const char* act;
        const char* method;
    } ops[] = {{"pet-star", "pstarone", "starOne"}, {"pet-equip", "petgo", "petEquLevelUp"},
               {"pet-bind", "petgo", "petEquModBind"}, {"pet-reset", "petgo", "petEquModPre"}};
    // All eight replies go to each of the four operations on the same panel, so state left behind
    // by one bad reply would disturb the next press.
    for (const auto& op : ops)
        for (const json& r : hostile) {
            SCOPED_TRACE(std::string(op.method) + " " + r.dump());
            answer(p, op.key, op.act, op.method, true, r);
            EXPECT_FALSE(toast().empty());
        }
    // A malformed reply still ends its call: if the method stayed waiting, later presses would be
    // dropped and the count would fall short of eight.
    for (const auto& op : ops) EXPECT_EQ(calls(op.method).size(), std::size(hostile)) << op.method;
    // The answer to the first question is never replied to here, so the
    // later answers are repeats of an outstanding call and dropped.
    EXPECT_EQ(calls("surepetEquModBind").size(), 1u);
    EXPECT_TRUE(p.open);
    act(p, "side", "pet-bind");
    // Drawing comes last, after all 32 replies, to show that none of them left data the page
    // cannot render.
    EXPECT_NE(markup(p).find("Modificar vínculo"), std::string::npos) << "the tab still draws";
}

}  // namespace
}  // namespace qz::test::pet_results
