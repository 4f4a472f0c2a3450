// The constellation views: the star palace wheel's markup, the tooltip and
// the effect overview, the qualification window as its document shows it,
// the speed-up dialog and the constellation title dialog.
#include "tests/character/stars/StarsFixture.h"

#include "app/ui/Ui.h"
#include "character/StarModel.h"
#include "hud/settings/Settings.h"

namespace qz::test {
namespace star_views {

using stars_fixture::StarsTest;
using stars_fixture::elementRml;
using json = nlohmann::json;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// The search resumes one character after the last hit, not after its end, so overlapping matches
// would each count.
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// ---- the wheel ----

using StarWheelTest = StarsTest;

// With 0 silver no constellation can be started, so nothing glows, and with nothing running there
// is no remaining time and no speed-up button. The start button is there even without a selection;
// the refusal comes when it is pressed.
TEST_F(StarWheelTest, NothingSelectedNothingRunningAndNoSilver) {
    enter(json::object(), 120, 0);
    const std::string m = game->starPalaceMarkup(20.25f, 79.65f, 1.35f);
    EXPECT_FALSE(has(m, "id=\"stg")) << "no glow without silver";
    EXPECT_FALSE(has(m, "Tempo restante:"));
    EXPECT_FALSE(has(m, "s-speed"));
    EXPECT_FALSE(has(m, "Qualificação Estelar:"));
    EXPECT_TRUE(has(m, "data-act=\"s-up\"")) << m;
    EXPECT_TRUE(has(m, ">Comece a<br/>praticar</button>"));
    EXPECT_TRUE(has(m, ">visão geral<br/>do efeito</button>"));
    // The arguments are left, top and scale, and the markup keeps one decimal. 20.25 is an exact
    // tie and goes to the even digit, 20.2, while 79.65f lies slightly above its decimal value and
    // becomes 79.7. Changing the arguments or the rounding changes these texts.
    EXPECT_TRUE(has(m, "left:20.2dp; top:79.7dp; width:384.8dp; height:519.8dp; decorator: image(img/star/luopan.png fill);"))
        << m.substr(0, 200);
    EXPECT_EQ(occurrences(m, "data-startip="), 12);
    // Zero means that no redraw is scheduled; the wheel asks for one only while something on it
    // moves.
    EXPECT_EQ(cs().starPalaceTickAt, 0.0);
}

// A constellation glows when its next level exists and the player level, the silver and the palace
// level all suffice. Id 24 is level 12 of constellation 2, which alone makes the palace level 12.
TEST_F(StarWheelTest, GlowFollowsTheRequirementsOfTheNextLevel) {
    // Palace level 0: only Áries (palace base 0) can start; constellation 2 is at level 12.
    enter({{"2", {{"tid", 24}}}}, 120, 1e9);
    std::string m = game->starPalaceMarkup(0, 0, 1);
    EXPECT_TRUE(has(m, "id=\"stg1\""));
    EXPECT_FALSE(has(m, "id=\"stg2\""));  // no next level
    EXPECT_TRUE(has(m, "id=\"stg4\"")) << "palace 12 meets Câncer's base 1";
    EXPECT_TRUE(has(m, "left:199.5dp; top:199.0dp; width:30.0dp; height:30.0dp; opacity:"));
    // The opacity of the glow changes over time, so a redraw time is set even though no practice
    // runs.
    EXPECT_GT(cs().starPalaceTickAt, 0.0);

    // Each requirement is missed by exactly one, first silver and then player level, and
    // afterwards both are met exactly, which shows that the limits are inclusive.
    enter(json::object(), 80, 299);  // Áries level 1 costs 300 silver
    m = game->starPalaceMarkup(0, 0, 1);
    EXPECT_FALSE(has(m, "id=\"stg"));
    enter(json::object(), 79, 300);  // and needs level 80
    EXPECT_FALSE(has(game->starPalaceMarkup(0, 0, 1), "id=\"stg"));
    enter(json::object(), 80, 300);
    m = game->starPalaceMarkup(0, 0, 1);
    EXPECT_TRUE(has(m, "id=\"stg1\""));
    // Palace level 0 and 300 silver are enough for Áries alone; Touro, for example, already asks
    // for palace level 2 and 4500 silver.
    EXPECT_EQ(occurrences(m, "id=\"stg"), 1);
}

// The running constellation and the selected one are independent: 2 runs while 5 is selected. The
// running one drives the animation, the remaining time and the speed-up button; the selected one
// drives the name, the qualification and the choice between start and cancel.
TEST_F(StarWheelTest, RunningPracticeAnimatesWhileTheSelectionDecidesTheStartButton) {
    enter({{"2", {{"tid", 14}, {"finishDate", nowMs() + 1500}}}, {"5", {{"tid", 50}, {"addition", 2.5}}}}, 120, 0);
    act("star", "5");
    std::string m = game->starPalaceMarkup(0, 0, 1);
    // All twenty animation images are in the markup at once and nineteen are hidden, so one frame
    // shows at a time.
    EXPECT_EQ(occurrences(m, "src=\"img/star/icon-l-"), 20);
    EXPECT_EQ(occurrences(m, "display:none;"), 19);
    EXPECT_TRUE(has(m, "data-act=\"s-up\"")) << "the selected one does not practise";
    EXPECT_TRUE(has(m, "data-act=\"s-speed\""));
    EXPECT_TRUE(has(m, "<div id=\"st-remain\" class=\"vt\""));
    // 1500 ms are cut down to whole seconds, not rounded up to 2.
    EXPECT_TRUE(has(m, ">0Dia0Hora0Minuto1Segundos</div>"));
    EXPECT_TRUE(has(m, "> Leão Lv.2</div>")) << "the name keeps its leading blank";
    EXPECT_TRUE(has(m, "color:#0066ff; text-align:left; font-weight:bold;\">2.50</div>"));
    EXPECT_TRUE(has(m, "src=\"img/star/icon-c.png\""));
    EXPECT_EQ(occurrences(m, "src=\"img/star/icon-n.png\""), 11);
    EXPECT_GT(cs().starPalaceTickAt, 0.0);

    // Selecting the running constellation swaps the start button for the cancel button.
    act("star", "2");
    m = game->starPalaceMarkup(0, 0, 1);
    EXPECT_TRUE(has(m, "data-act=\"s-cancel\""));
    EXPECT_FALSE(has(m, "data-act=\"s-up\""));
    EXPECT_TRUE(has(m, ">Touro Lv.2</div>"));

    // Half a second past the end, before the finish answer: still one second.
    enter({{"2", {{"tid", 14}, {"finishDate", nowMs() - 500}}}}, 120, 0);
    // The remaining time is held at one second or more, so the text does not reach zero or go
    // negative while the finish answer is awaited.
    EXPECT_TRUE(has(game->starPalaceMarkup(0, 0, 1), ">0Dia0Hora0Minuto1Segundos</div>"));
}

// Constellation 2 has no entry, yet its name and description still appear, with level 0 and the
// default qualification 1.00 in the white of tier 0.
TEST_F(StarWheelTest, SelectedLevelZeroAndLevelTwelveTexts) {
    enter({{"1", {{"tid", 12}}}}, 120, 0);
    act("star", "2");
    std::string m = game->starPalaceMarkup(0, 0, 1);
    EXPECT_TRUE(has(m, ">Touro Lv.0</div>"));
    EXPECT_TRUE(has(m, "color:#ffffff; text-align:left; font-weight:bold;\">1.00</div>"));
    EXPECT_TRUE(has(m, "Touro, Pessoa teimosa"));
    act("star", "1");
    m = game->starPalaceMarkup(0, 0, 1);
    EXPECT_TRUE(has(m, ">Áries Lv.12</div>"));
    EXPECT_FALSE(has(m, "id=\"stg1\""));
}

// ---- tooltip and overview ----

using StarTipTest = StarsTest;

// The requirements shown are those of the next level, each coloured by itself: red (#f90303) when
// missed, yellow (#e3f236) when met. For Touro level 1 the palace level 0 misses 2, player level
// 80 meets 80, and 200 silver misses 4500. The time is 450 s, or 7 minutes 30 seconds.
TEST_F(StarTipTest, LevelZeroShowsTheFirstLevelAndItsRequirements) {
    enter(json::object(), 80, 200);
    const std::string tip = game->starTooltip(2);
    EXPECT_TRUE(has(tip, "color:#fa5a05;\">Touro Lv. 0</div>")) << tip;
    EXPECT_TRUE(has(tip, "color:#00ff00;\">Efeito de adição de constelação: ataque físico aumentar 0</div>"));
    EXPECT_TRUE(has(tip, "margin-top:8.0dp;"));
    EXPECT_TRUE(has(tip, ">Efeito de adição de constelação: ataque físico aumentar 250</div>"));
    EXPECT_TRUE(has(tip, "color:#f90303;\">Nível do Palácio Estelar exigido: 2</div>"));
    EXPECT_TRUE(has(tip, "color:#e3f236;\">Nível do personagem exigido: 80</div>"));
    EXPECT_TRUE(has(tip, "color:#f90303;\">Prata exigida: 4500</div>"));
    EXPECT_TRUE(has(tip, "color:#e3f236;\">Tempo de absorção: 0Dia0Hora7Minuto30Segundos</div>"));

    // Áries level 1 costs 300: red at 200 silver, met at 300.
    EXPECT_TRUE(has(game->starTooltip(1), "color:#f90303;\">Prata exigida: 300</div>"));
    enter(json::object(), 80, 300);
    EXPECT_TRUE(has(game->starTooltip(1), "color:#e3f236;\">Prata exigida: 300</div>"));

    // An invalid constellation gives an empty text instead of a tooltip built from a missing row.
    for (int bad : {0, 13, -1}) EXPECT_TRUE(game->starTooltip(bad).empty()) << bad;
}

// The tooltip shows the plain table values, while the overview multiplies the current level by the
// qualification. The 0.6% appears in both for different reasons: in the tooltip it is level 3, in
// the overview level 2 times the qualification, 0.4 * 1.5. Had the tooltip applied it, the current
// level would not read 0.4%.
TEST_F(StarTipTest, PercentConstellationsAndTheQualificationOnlyInTheOverview) {
    enter({{"8", {{"tid", 86}, {"addition", 1.5}}}, {"3", {{"tid", 36}}}});
    const std::string tip = game->starTooltip(8);
    EXPECT_TRUE(has(tip, "Status ruim atingido aumentar 0.4%</div>")) << tip;
    EXPECT_TRUE(has(tip, "Status ruim atingido aumentar 0.6%</div>"));  // level 3, without the qualification

    // Id 36 is level 12, so the place of the next level holds only dashes.
    const std::string top = game->starTooltip(3);
    EXPECT_TRUE(has(top, "próximo nível</div><div style=\"margin-top:1.0dp; font-size:10dp; font-weight:bold; "
                         "color:#e3f236;\">--</div>"))
        << top;

    game->starEffectOpen();
    const std::string overview = body();
    EXPECT_TRUE(has(overview, ">Escorpião:</span>")) << overview;
    EXPECT_TRUE(has(overview, "+ 0.6%</span>"));
    EXPECT_TRUE(has(overview, "+ 4.8</span>"));  // Gêmeos 12 × 0.4
    // The twelve rows add up as two with a value, nine plain zeros and one percent zero; only
    // Escorpião and Aquário are shown as percentages.
    EXPECT_EQ(occurrences(overview, "+ 0</span>"), 9);
    EXPECT_EQ(occurrences(overview, "+ 0%</span>"), 1);  // Aquário
    answer("close");
}

// ---- the qualification window ----

class StarQualTest : public StarsTest {
protected:
    // The qualification window is a document of its own, so its parts are read from here by id,
    // while the dialogs are read through body().
    Rml::ElementDocument* doc() { return cs().starAddDoc; }
    std::string part(const char* id) { return elementRml(doc(), id); }
    // The handler is copied before the call, so it stays alive even if the action replaces or
    // clears the stored one. The ASSERT returns from this helper only: a missing handler is
    // recorded as a failure, but the calling test goes on.
    void qact(const std::string& a, const std::string& id = "") {
        auto handler = cs().starAddAction;
        ASSERT_TRUE(handler);
        handler(a, id);
    }
    // The caller supplies the quantity fields, so a test can choose between stackNum and count.
    static json essence(const json& counts) {
        json item = {{"templateId", 3315}, {"instanceId", 7001}};
        item.update(counts);
        return json::array({item});
    }
};

// Constellation 2 has no entry, so it is at level 0, where one item already gives 100%. The window
// then asks before spending, and the call waits for that answer.
TEST_F(StarQualTest, RateAndCostOfALevelZeroConstellationAndItsQuestion) {
    enter(json::object());
    items(essence({{"stackNum", 3}}));
    game->openStarAdd();
    ASSERT_NE(doc(), nullptr);
    EXPECT_TRUE(ui.isDocumentVisible(doc()));
    // starView tells which constellation window is open: 0 for none, 1 for the qualification and 2
    // for the speed-up dialog.
    EXPECT_EQ(cs().starView, 1);
    qact("sel", "2");
    qact("q-inc");
    EXPECT_TRUE(has(part("rate"), "taxa de sucesso:100%")) << part("rate");
    EXPECT_TRUE(has(part("rate"), "consumo de moedas de prata:90000"));
    EXPECT_TRUE(has(part("left"), "(o) Touro"));
    EXPECT_TRUE(has(part("item"), "x3"));
    EXPECT_TRUE(has(part("rules"), "1. Qualificação da constelação até 5"));
    EXPECT_FALSE(doc()->GetElementById("go")->IsClassSet("off"));

    qact("go");
    EXPECT_TRUE(has(message(), "O nível de constelação é 0")) << message();
    EXPECT_TRUE(calls("addStarAddition").empty());
    answer("go");
    const std::vector<json> sent = calls("addStarAddition");
    ASSERT_EQ(sent.size(), 1u);
    // After the leading null come the constellation, the number of items used and the instance id
    // of the item, not its template id.
    EXPECT_EQ(sent[0], json::array({nullptr, 2, 1, 7001}));
}

// A qualification of 1.5 is tier 1, where ten items give only 46.5%.
TEST_F(StarQualTest, TierOneRatesTheCapAndTheQualificationColour) {
    enter({{"2", {{"tid", 14}, {"addition", 1.5}}}});
    // With stackNum at 0 the quantity comes from count, hence the x5 below.
    items(essence({{"stackNum", 0}, {"count", 5}}));
    game->openStarAdd();
    qact("sel", "2");
    for (int i = 0; i < 10; ++i) qact("q-inc");
    EXPECT_TRUE(has(part("rate"), "taxa de sucesso:46.5%")) << part("rate");
    EXPECT_TRUE(has(part("rate"), "consumo de moedas de prata:62775"));
    EXPECT_TRUE(has(part("right"), "Qualificação Constellation: 1.50"));
    EXPECT_TRUE(has(part("right"), "#00ff00"));
    EXPECT_TRUE(has(part("right"), "Efeito: ataque físico aumentar 750")) << part("right");  // 500 × 1.5
    EXPECT_TRUE(has(part("item"), "x5"));
    // The chosen number is not held to the five items in the bag: the rate still climbs after the
    // first ten presses. The displayed rate stops at 100%.
    for (int i = 0; i < 90; ++i) qact("q-inc");
    EXPECT_TRUE(has(part("rate"), "taxa de sucesso:100%"));
    qact("go");  // an entry exists: sent at once
    EXPECT_EQ(calls("addStarAddition").size(), 1u);
}

// The go button only looks disabled: its action still runs and explains what is missing. The
// constellation is asked for first and the number of items second, so each refusal needs the
// previous one solved.
TEST_F(StarQualTest, NothingChosenNoItemAndClosing) {
    enter(json::object());
    game->openStarAdd();
    ASSERT_NE(doc(), nullptr);
    EXPECT_FALSE(has(part("left"), " sel\""));
    EXPECT_TRUE(has(part("right"), "Efeito:")) << part("right");
    EXPECT_FALSE(has(part("right"), "aumentar"));
    EXPECT_TRUE(has(part("rate"), ">taxa de sucesso:</div>"));
    EXPECT_TRUE(doc()->GetElementById("go")->IsClassSet("off"));
    EXPECT_TRUE(has(part("item"), "class=\"pbt st off\""));
    qact("go");
    EXPECT_TRUE(has(message(), "Selecione uma constelação"));
    answer("go");

    // The selection is held to the range as on the wheel, so 99 becomes 12.
    qact("sel", "99");
    EXPECT_EQ(cs().starAddSel, 12);
    // Without the item in the bag the count cannot leave 0, and a toast says why.
    qact("q-inc");
    EXPECT_EQ(toast(), "Coloque primeiro o creme de estrelas");
    EXPECT_EQ(cs().starAddCount, 0);
    qact("go");
    EXPECT_TRUE(has(message(), "Selecione o número de estrelas para usar"));
    answer("go");
    qact("q-dec");
    EXPECT_EQ(cs().starAddCount, 0);

    // Closing hides the document and resets starView but keeps starAddSel, so the window reopens
    // with the same constellation.
    qact("close");
    EXPECT_FALSE(ui.isDocumentVisible(doc()));
    EXPECT_EQ(cs().starView, 0);
    game->openStarAdd();
    EXPECT_EQ(cs().starAddSel, 12) << "the choice survives closing";
    // The general closing of windows must reach this document as well and reset starView the same
    // way.
    closeAllWindows(*game, false);
    EXPECT_FALSE(ui.isDocumentVisible(doc()));
    EXPECT_EQ(cs().starView, 0);
}

// The state changes as soon as the result arrives, but the open window is rebuilt later: it still
// shows 1.00 at first, and 2.50 only once the scheduled time has passed and a tick has run.
TEST_F(StarQualTest, OutcomeRebuildsTheOpenWindowOnce) {
    enter({{"2", {{"tid", 14}, {"addition", 1}}}});
    items(essence({{"stackNum", 3}}));
    game->openStarAdd();
    qact("sel", "2");
    push("onAddStarAddition", json::array({{{"f", 1}, {"d", {{"tid", 14}, {"addition", 2.5}}}, {"t", 2}}}));
    result("addStarAddition", {{"ok", true}});
    EXPECT_TRUE(has(part("right"), "1.00"));
    frame(0.7);
    game->characterTick();
    EXPECT_TRUE(has(part("right"), "Qualificação Constellation: 2.50")) << part("right");
    // Back to 0 means the refresh has been used up, so further ticks do not rebuild the window
    // again.
    EXPECT_EQ(cs().starRefreshAt, 0.0);
}

// ---- the speed-up dialog ----

class StarSpeedTest : public StarsTest {
protected:
    // The item has to match the running constellation: the tests use template 3320 for
    // constellation 5 and 3317 for 2, in both cases 3315 plus the constellation number.
    static json starItems(int templateId, int count) {
        return json::array({{{"templateId", templateId}, {"instanceId", 9100}, {"stackNum", count}}});
    }
};

// One item takes off five minutes, so three make 15. "Use all" shows the full stock of 12 and
// switches off two buttons, but it does not overwrite the number chosen before.
TEST_F(StarSpeedTest, CountsTheReductionAndSendsTheChoice) {
    enter({{"5", {{"tid", 50}, {"finishDate", future()}}}});
    items(starItems(3320, 12));
    act("s-speed");
    EXPECT_EQ(cs().starView, 2);
    // This dialog has its own names: constellation 5 is "Leo" here and " Leão" in the level table.
    EXPECT_TRUE(has(body(), ">Leo</div>")) << body();
    EXPECT_TRUE(has(body(), "O Leo está quebrado x12"));
    for (int i = 0; i < 3; ++i) answer("q-inc");
    EXPECT_TRUE(has(body(), "Reduzir o tempo:0 dias 0 horas 15 minutos")) << body();
    answer("all");
    EXPECT_TRUE(has(body(), ">12</span>"));
    EXPECT_TRUE(has(body(), "[x] Usar tudo"));
    EXPECT_EQ(occurrences(body(), "class=\"btn off\""), 2);
    // With "use all" on, this press changes nothing, which is why the call below still carries
    // count 3 next to useAll.
    answer("q-inc");
    answer("use");
    const std::vector<json> sent = calls("speedUpStarLvUp");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], json::array({nullptr, {{"starType", 5}, {"useAll", true}, {"count", 3}, {"instanceId", 9100}}}));

    // The answer brings the end into the past; the finish answer closes the dialog.
    result("speedUpStarLvUp", {{"d", {{"5", {{"tid", 50}, {"finishDate", past()}}}}}});
    // The speed-up answer only schedules a refresh. The dialog stays open until the finish answer
    // leaves nothing running.
    EXPECT_GT(cs().starRefreshAt, 0.0);
    result("finishStarLvUp", {{"5", {{"tid", 51}}}});
    EXPECT_EQ(cs().starView, 0);
}

// 300 items at five minutes are 1500 minutes, or 25 hours, which checks the carry into days.
// Stepping back 300 times returns to 0, and using nothing is refused with a toast.
TEST_F(StarSpeedTest, ThreeHundredItemsAndNoItemAndNothingChosen) {
    enter({{"2", {{"tid", 14}, {"finishDate", future()}}}});
    items(starItems(3317, 400));
    game->openStarSpeed();
    for (int i = 0; i < 300; ++i) answer("q-inc");
    EXPECT_TRUE(has(body(), "Reduzir o tempo:1 dias 1 horas 0 minutos")) << body();
    for (int i = 0; i < 300; ++i) answer("q-dec");
    answer("use");
    EXPECT_EQ(toast(), "Selecione o número de estrelas quebradas");

    items(json::array());
    game->openStarSpeed();
    // With an empty bag all three buttons in the body are off, as is the one in the footer, yet
    // their actions are still handled: adding gives a toast, and "use all" does not switch on.
    EXPECT_EQ(occurrences(body(), "class=\"btn off\""), 3);
    EXPECT_TRUE(has(footer(), "class=\"btn primary off\""));
    answer("q-inc");
    EXPECT_EQ(toast(), "Coloque a estrela da estrela correspondente ...");
    answer("all");
    EXPECT_TRUE(has(body(), "[ ] Usar tudo"));
    answer("use");
    EXPECT_TRUE(calls("speedUpStarLvUp").empty());
    answer("close");
    EXPECT_EQ(cs().starView, 0);

    // When nothing runs, a message appears instead of the dialog, so starView must stay 0.
    enter(json::object());
    game->openStarSpeed();
    EXPECT_TRUE(has(message(), "Não há constelações que estão atualmente sendo atualizadas"));
    EXPECT_EQ(cs().starView, 0);
}

// The overview takes the place of the speed-up dialog, so starView has to drop to 0; otherwise the
// state would still report a dialog that is no longer shown.
TEST_F(StarSpeedTest, TheOverviewReplacesTheDialog) {
    enter({{"2", {{"tid", 14}, {"finishDate", future()}}}});
    game->openStarSpeed();
    EXPECT_EQ(cs().starView, 2);
    act("s-effects");
    EXPECT_EQ(cs().starView, 0);
    EXPECT_TRUE(has(body(), "Peixes") || has(body(), "Pisces"));
}

// ---- the constellation title dialog ----

using ConstellationTitleTest = StarsTest;

// The title is made of three words, each with its own row that wraps at both ends. One step back
// from the first word of row 0 reaches its last, and three steps in row 1 come back to the start.
TEST_F(ConstellationTitleTest, WordsWrapAroundAndTheChoiceIsSent) {
    enter(json::object());
    game->constellationTitleModal();
    EXPECT_TRUE(has(body(), ">Dominante</span>")) << body();
    EXPECT_TRUE(has(body(), ">Mestre de</span>"));
    EXPECT_TRUE(has(body(), ">Áries</span>"));
    answer("prev", "0");
    EXPECT_TRUE(has(body(), ">Esperto</span>"));
    for (int i = 0; i < 3; ++i) answer("next", "1");
    EXPECT_TRUE(has(body(), ">Mestre de</span>"));
    // Row numbers are clamped, not ignored: -5 acts on row 0 and moves it from "Esperto" on to
    // "Dominante", which also shows the wrap forwards.
    answer("next", "-5");  // the nearest row: the first
    EXPECT_TRUE(has(body(), ">Dominante</span>"));
    answer("cancel");
    EXPECT_TRUE(calls("setCustomTitle").empty());

    game->constellationTitleModal();
    EXPECT_TRUE(has(body(), ">Dominante</span>")) << "the words are kept";
    for (int i = 0; i < 7; ++i) answer("next", "0");
    answer("next", "1");
    for (int i = 0; i < 4; ++i) answer("next", "7");  // the nearest row: the last
    // The first go only asks for confirmation; the second one, given to that question, sends the
    // call.
    answer("go");
    EXPECT_TRUE(has(message(), "Você está certo para definir o título para Louco Herói de Leão?")) << message();
    answer("go");
    const std::vector<json> sent = calls("setCustomTitle");
    ASSERT_EQ(sent.size(), 1u);
    // The last three numbers are the chosen words counted from 1: seven steps in row 0 give 8, one
    // step in row 1 gives 2 and four steps in row 2 give 5, which is Leão.
    EXPECT_EQ(sent[0], json::array({nullptr, 211, 8, 2, 5}));
}

}  // namespace star_views
}  // namespace qz::test
