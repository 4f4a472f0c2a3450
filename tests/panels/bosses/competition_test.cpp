// The competition panel: its duration text on a table of cases, and the
// panel the systems tile opens, fed the way the service feeds it (call
// results and pushes through handleEvent), drawn by the framework's
// per-frame view, clicked through its document and answered through the
// shared dialog, with the game clock moved by whole frames.
#include "BossFixture.h"

#include "game/Game.h"
#include "panels/SystemsWindow.h"
#include "panels/bosses/Competition.h"
#include "support/ScrollBarPixels.h"

#include <limits>
#include <string>

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST(CompeticaoReaders, DurationText) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{-5, "0:00"},         {0, "0:00"},          {0.2, "0:01"},         {59.2, "1:00"},
                 {3599.5, "1h00min"},  {3725, "1h02min"},    {86399, "23h59min"},   {86400, "1d 0h"},
                 {90061, "1d 1h"},     {3599, "59:59"},      {3600, "1h00min"},     {600, "10:00"},
                 {std::numeric_limits<double>::quiet_NaN(), "0:00"},
                 {-std::numeric_limits<double>::infinity(), "0:00"},
                 {std::numeric_limits<double>::infinity(), "11574074d 1h"}, {1e300, "11574074d 1h"}};
    for (const auto& c : cases) EXPECT_EQ(fmtDuration(c.seconds), c.text) << c.seconds;
}

TEST(CompeticaoReaders, ButtonsOnlyClickWhenEnabled) {
    const std::string on = competicaoButton(160, 128, 140, 30, "Inscrever-se", "apply", true);
    EXPECT_EQ(on.rfind("<div class=\"btn\" style=\"left:160.00dp; top:128.00dp; width:140.00dp; height:30.00dp;\">"
                       "</div>",
                       0),
              0u)
        << on;
    EXPECT_NE(on.find("color:#ffe9a6"), std::string::npos);
    EXPECT_NE(on.find("<button class=\"hit\" data-act=\"apply\" data-id=\"\""), std::string::npos);
    const std::string off = competicaoButton(160, 128, 140, 30, "Inscrever-se", "apply", false);
    EXPECT_EQ(off.rfind("<div class=\"btnoff\"", 0), 0u);
    EXPECT_NE(off.find("color:#8a8a8a"), std::string::npos);
    EXPECT_EQ(off.find("<button"), std::string::npos);
}

class CompeticaoTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        // The service's own answers carry no state, so that frames of game
        // time never bring its data over the test's.
        service.control(R"({"op": "bosses-set", "refuse": ["competicaoDongXuen"], "message": ""})");
    }
    Competicao& competition() {
        game->openSystems();
        openFeatureByKey(*game, "sys", "competicao");
        auto* p = dynamic_cast<Competicao*>(panel("competicao"));
        if (!p) throw std::runtime_error("the systems tile made no competition panel");
        current = "competicao";
        view();
        return *p;
    }
    void state(const json& doc) { result(kCompeticaoMethod, true, json::array({doc})); }
    // An answer that carries no state: it settles the outstanding request.
    void settle() { result(kCompeticaoMethod, true, json::object()); }
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) frame(dt);
        view();
    }
    // Game time in undrawn steps, then the view: for checks of the markup,
    // which the view writes in the update.
    void steps(int n, double dt) {
        for (int i = 0; i < n; ++i) stepUndrawn(dt);
        view();
    }
    std::vector<json> acts() {
        std::vector<json> out;
        for (const json& a : calls(kCompeticaoMethod)) out.push_back(a.is_array() && !a.empty() ? a[0]["act"] : a);
        return out;
    }
};

TEST_F(CompeticaoTest, EveryPhaseShowsItsLines) {
    competition();
    const json joinedRun = {{"phase", "run"}, {"joined", true}, {"team", "azul"}, {"endIn", 600}, {"pnt", 37}};
    const struct {
        const char* name;
        json doc;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    } cases[] = {
        {"nothing known", json::object(),
         {"Sem competição agora", "Toda segunda, das 19:00 às 20:00.", "nível 50+, só no Mundo 7.<br/>Inscrição"},
         {">Azul: ", "Inscrever-se"}},
        {"next event", {{"phase", "?"}, {"nextIn", 90061}, {"azul", 4}},
         {"Próxima em 1d 1h (segunda, 19:00)."},
         {">Azul: "}},
        {"registration", {{"phase", "reg"}, {"regLeft", 600}, {"azul", 3}, {"vermelho", 2.9}},
         {"Inscrições abertas", "Fecham em 10:00. Invasores a partir das 19:15.", "Azul: 3", "Vermelho: 2",
          "Inscrever-se"},
         {"Seu time"}},
        {"joined by a text flag", {{"phase", "reg"}, {"joined", "true"}, {"team", "azul"}}, {"Inscrever-se"}, {"Seu time"}},
        {"running, joined",
         {{"phase", "run"}, {"joined", true}, {"team", "azul"}, {"endIn", 600}, {"pnt", 37}, {"nextWave", 65},
          {"double", 30}},
         {"Em andamento", "Termina em 10:00.", "Seu time: Time Azul   ·   Pontos pessoais: 37", "color:#6fb6ff",
          "Próxima onda de invasão: 1:05   ·   Pontos em Dobro: 0:30"},
         {"Inscrever-se"}},
        {"no waves", joinedRun, {"Sem novas ondas."}, {"Pontos em Dobro"}},
        {"left the field",
         {{"phase", "run"}, {"joined", true}, {"left", true}, {"nextWave", 65}, {"double", 30}},
         {"Você saiu do campo: não pode mais entrar nesta segunda."},
         {"Próxima onda", "Pontos em Dobro"}},
        {"capital team", {{"phase", "run"}, {"joined", true}, {"team", "AZUL"}}, {"Seu time: Time Vermelho"}, {"Time Azul"}},
        {"running, not joined", {{"phase", "run"}}, {"Você não se inscreveu nesta segunda."}, {"Inscrever-se"}},
        {"claim, blue won", {{"phase", "claim"}, {"joined", true}, {"winner", "azul"}, {"gold", 1234}, {"claimLeft", 3725}},
         {"Aberto por mais 1h02min com o Guardião da Academia.", "Time Azul venceu. Resgate: 1.234 Papéis de Ouro."},
         {"Próxima onda"}},
        {"claim, no points", {{"phase", "claim"}, {"joined", true}, {"winner", "vermelho"}, {"gold", 0}},
         {"Time Vermelho venceu. Sem pontos, sem recompensa."}, {}},
        {"claim, draw taken", {{"phase", "claim"}, {"joined", true}, {"winner", ""}, {"claimed", true}, {"gold", 9}},
         {"Empate. Recompensa já resgatada."}, {"Resgate: "}},
        {"claim, not joined", {{"phase", "claim"}, {"gold", 9}}, {"Você não se inscreveu nesta segunda."}, {"Empate."}},
        {"any world", {{"phase", "none"}, {"world", 0}, {"level", 80}}, {"nível 80+.<br/>Inscrição"}, {"Mundo"}},
    };
    for (const auto& c : cases) {
        state(c.doc);
        for (const auto& s : c.shown) EXPECT_TRUE(has(s)) << c.name << ": " << s << "\n" << dyn();
        for (const auto& s : c.absent) EXPECT_FALSE(has(s)) << c.name << ": " << s;
    }
}

TEST_F(CompeticaoTest, TheRulesBoxScrollsTheTextItCannotHold) {
    competition();
    frames(2, 1.0 / 30);
    Rml::Element* box = find("div.scr");
    ASSERT_NE(box, nullptr) << dyn();
    EXPECT_GT(box->GetScrollHeight(), box->GetClientHeight() + 10);
    box->SetScrollTop(1000);
    EXPECT_GT(box->GetScrollTop(), 10) << "the rules box does not scroll";
}

TEST_F(CompeticaoTest, TheRulesBoxDrawsItsScrollBarAndCutsNoLine) {
    for (int i = 0; i < 90; ++i) frame(0.25);  // past the map's loading screen
    competition();
    frames(3, 1.0 / 30);
    Rml::Element* box = find("#cq-rules");
    Rml::Element* rail = find("#cq-rail");
    ASSERT_NE(box, nullptr) << dyn();
    ASSERT_NE(rail, nullptr) << "the rules box has no scroll bar\n" << dyn();
    const ScreenBox rules = screenBox(box), bar = screenBox(rail);
    EXPECT_LE(bar.right, rules.right) << "the bar lies inside the box";

    // Every line the player sees in the box is whole: the last one is not
    // cut at the box's bottom edge, and none runs under the bar.
    EXPECT_EQ(cutLines(doc(), rules), std::vector<std::string>{});
    for (const ReadText& t : readableTexts(doc()))
        if (t.box.top >= rules.top && t.box.bottom <= rules.bottom && t.box.left >= rules.left && t.box.left < rules.right)
            EXPECT_LE(t.box.right, bar.left) << t.text;

    // The thumb follows the wheel and stays through the half-second rebuilds.
    const auto atEnd = expectThumbFollowsTheWheel(renderer, ui, rules, bar, [&] { frames(2, 1.0 / 30); });
    ASSERT_GT(find("#cq-rules")->GetScrollTop(), 10) << "the wheel does not scroll the rules";
    frames(40, 1.0 / 30);
    EXPECT_GT(find("#cq-rules")->GetScrollTop(), 10) << "a rebuild put the rules back at their top";
    EXPECT_EQ(thumbRows(renderer, bar), atEnd);
}

TEST_F(CompeticaoTest, CountdownsRunOnTheGameClockAndTheStateIsPolled) {
    competition();
    EXPECT_EQ(acts(), std::vector<json>{"state"});
    state({{"phase", "run"}, {"endIn", 600}, {"joined", true}, {"nextWave", 15}});
    steps(20, 0.5);
    EXPECT_TRUE(has("Termina em 9:50.")) << dyn();
    EXPECT_TRUE(has("Próxima onda de invasão: 0:05")) << dyn();
    steps(12, 1.0);
    EXPECT_TRUE(has("Sem novas ondas.")) << dyn();
    EXPECT_EQ(acts(), std::vector<json>{"state"});
    // One more request once 30 s have passed since the last one.
    steps(9, 1.0);
    EXPECT_EQ(acts(), (std::vector<json>{"state", "state"}));
    steps(620, 1.0);
    EXPECT_TRUE(has("Termina em 0:00.")) << dyn();
}

TEST_F(CompeticaoTest, RegistrationAsksFirstAndWaitsForTheOutstandingStateRequest) {
    competition();
    state({{"phase", "reg"}, {"regLeft", 300}});
    click("button.hit[data-act='apply']");
    EXPECT_NE(modalMessage(*game).find("Participar do Torneio de Dong-Xuen custa 30W em prata. Confirmar?"),
              std::string::npos)
        << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_EQ(acts(), std::vector<json>{"state"});
    // A push asks for the state; the registration confirmed while that
    // request is unanswered goes out with its answer, once.
    push("onCompeticao", json::array({{{"ev", "q"}}}));
    EXPECT_EQ(acts(), (std::vector<json>{"state", "state"}));
    click("button.hit[data-act='apply']");
    EXPECT_EQ(modalElement(*game, "go") ? modalElement(*game, "go")->GetInnerRML() : "", "Sim");
    ASSERT_TRUE(clickModal(*game, "go"));
    view();
    EXPECT_EQ(acts(), (std::vector<json>{"state", "state"}));
    state({{"phase", "reg"}, {"regLeft", 290}});
    view();
    EXPECT_EQ(acts(), (std::vector<json>{"state", "state", "apply"}));
    state({{"phase", "reg"}, {"regLeft", 280}, {"joined", true}, {"team", "azul"}, {"msg", "Inscrito!"}});
    EXPECT_EQ(acts(), (std::vector<json>{"state", "state", "apply"}));
    EXPECT_TRUE(has("Inscrito!")) << dyn();
    EXPECT_TRUE(has("Seu time: Time Azul")) << dyn();
    EXPECT_FALSE(has("Inscrever-se"));
}

TEST_F(CompeticaoTest, RepliesAndPushesChangeOnlyWhatTheyCarry) {
    Competicao& p = competition();
    const json run = {{"phase", "run"}, {"joined", true}, {"endIn", 600}, {"azul", 5}, {"vermelho", 6},
                      {"nextWave", 100}};
    state(run);
    steps(20, 0.5);  // 10 s of the countdowns
    // A score push with only "azul" restarts every countdown from its number.
    push("onCompeticao", json::array({{{"ev", "score"}, {"azul", 12}}}));
    EXPECT_TRUE(has("Azul: 12")) << dyn();
    EXPECT_TRUE(has("Vermelho: 6"));
    EXPECT_TRUE(has("Termina em 10:00.")) << dyn();
    EXPECT_TRUE(has("Próxima onda de invasão: 1:40")) << dyn();
    EXPECT_EQ(acts().size(), 2u);
    // A message push with no text shows nothing but still asks for the state.
    settle();
    const std::string before = p.message;
    const double until = p.messageUntil;
    push("onCompeticao", json{{"ev", "msg"}, {"text", ""}});
    EXPECT_EQ(p.message, before);
    EXPECT_EQ(p.messageUntil, until);
    EXPECT_EQ(acts().size(), 3u);
    settle();
    push("onCompeticao", json{{"ev", "msg"}, {"text", "Onda chegando!"}});
    EXPECT_TRUE(has("Onda chegando!"));
    // A push that is no record changes nothing and asks nothing.
    settle();
    for (const json& bad : {json(), json(7), json::array(), json::array({3}), json("x")}) {
        push("onCompeticao", bad);
        EXPECT_TRUE(has("Azul: 12")) << bad.dump();
    }
    EXPECT_EQ(acts().size(), 4u);
    steps(13, 0.5);  // the message lives 6 s
    EXPECT_FALSE(has("Onda chegando!")) << dyn();
    // A failed call shows its text and keeps the state; a reply without a
    // phase only carries its message; one that is no object, or another
    // method's, changes nothing.
    result(kCompeticaoMethod, false, json());
    EXPECT_TRUE(has("A Competição não respondeu. Tente de novo.")) << dyn();
    EXPECT_TRUE(has("Azul: 12"));
    state({{"msg", "Aguarde."}, {"azul", 99}});
    EXPECT_TRUE(has("Aguarde.")) << dyn();
    EXPECT_TRUE(has("Azul: 12"));
    for (const json& bad : {json(), json(1), json::array({1, 2}), json("{}")}) {
        result(kCompeticaoMethod, true, bad);
        EXPECT_TRUE(has("Azul: 12")) << bad.dump();
    }
    result("getAutoTaskData", true, json::array({{{"phase", "reg"}}}));
    EXPECT_TRUE(has("Em andamento"));
    // The close button closes the panel.
    click("button.hit[data-act='close']");
    EXPECT_FALSE(p.open);
}

TEST_F(CompeticaoTest, HostileNumbersStayInRange) {
    competition();
    for (const json& v : {json(1e308), json(-1e308), json("9e99"), json(true), json::array({5}), json::object()}) {
        json doc = {{"phase", "claim"}, {"joined", true}, {"winner", "azul"}};
        for (const char* key : {"world", "level", "regLeft", "endIn", "claimLeft", "nextIn", "azul", "vermelho", "pnt",
                                "nextWave", "double", "gold"})
            doc[key] = v;
        state(doc);
        push("onCompeticao", json::array({{{"ev", "score"}, {"azul", v}, {"double", v}}}));
        EXPECT_TRUE(has("Resgate do Papel de Ouro")) << v.dump() << "\n" << dyn();
        EXPECT_TRUE(has("Time Azul venceu.")) << v.dump();
    }
    state({{"phase", "run"}, {"endIn", 1e308}, {"azul", 1e308}});
    EXPECT_TRUE(has("Termina em 11574074d 1h.")) << dyn();
    EXPECT_TRUE(has("Azul: 2147483647")) << dyn();
}

}  // namespace
}  // namespace qz::test
