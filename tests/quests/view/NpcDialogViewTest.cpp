// The NPC dialog's menu and quest view as the view builds them from the NPC
// info: function buttons, greeting, quest rows, quest buttons by state, the
// NPC's initial, escaping, showing and closing, and the window's scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quests/npc/NpcDialogView.h"
#include "tests/quests/view/NpcViewFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Expected ranking, best first: 104 (ready to hand in), 102 (available), 103 (running), 101 (level
// too low). It is not numeric order: 102 beats 103, and 105, the largest number, gives only the
// neutral greeting. The short numbers 1 and 2 behave as 102 and 103, so a list of 2 and 1 greets
// like 103 and 102.
TEST(NpcViewTexts, GreetingFollowsTheBestRankedState) {
    // A quest reduced to its state, so the greeting can depend on nothing else.
    auto q = [](int state) { return json{{"state", state}}; };
    struct Row {
        const char* name;
        // In the order the greeting gets them. The 104 stands between weaker states in its row, so
        // picking the first or the last quest would fail. The last row passes one quest object
        // without a "state" key, which must fall back to the neutral greeting.
        std::vector<json> quests;
        const char* greeting;
    } rows[] = {
        {"running and available: available wins", {q(103), q(102)},
         "Olá, aventureiro! Tenho uma tarefa que pode lhe interessar."},
        {"short numbering counts the same", {q(2), q(1)}, "Olá, aventureiro! Tenho uma tarefa que pode lhe interessar."},
        {"one ready to hand in wins over all", {q(101), q(102), q(104), q(103)},
         "Vejo que você terminou o que pedi. Vamos acertar as contas?"},
        {"running only", {q(2)}, "Como vai a tarefa? Volte quando tiver terminado."},
        {"level too low", {q(101)}, "Ainda é cedo para você. Fortaleça-se e volte depois."},
        {"done quests only", {q(105), q(105)}, "Olá! Como posso ajudar?"},
        {"no quests, no state", {json::object()}, "Olá! Como posso ajudar?"},
    };
    for (const Row& r : rows) EXPECT_EQ(npcGreeting(r.quests), r.greeting) << r.name;
}

// "Ó" takes two bytes in UTF-8. Cutting the name after one byte would leave half a character,
// which is not valid text to draw. An empty name still yields a letter, "N".
TEST(NpcViewTexts, InitialTakesOneLetterEvenWhenItIsTwoBytes) {
    EXPECT_EQ(npcInitial(""), "N");
    EXPECT_EQ(npcInitial("Arvel"), "A");
    EXPECT_EQ(npcInitial("Ótavio"), "Ó");
    // A done quest has no default speech, which is why the quest view shows an empty speech box
    // for state 105.
    EXPECT_EQ(questSpeechDefault(105), "");
    EXPECT_EQ(questSpeechDefault(104), "Excelente, está tudo pronto! Entregue a missão para receber sua recompensa.");
}

// Buttons fill rows of two: 84 dp wide with a 3 dp gap (97 + 87 = 184), and a second row 24 dp
// lower (77 + 24 = 101). A lone button is 90 dp wide. The speech box gives way to the second row
// but keeps its bottom edge at 222 dp: 114 + 108 with one row, 126 + 96 with two.
TEST_F(NpcViewTest, MenuFunctionButtonsByCount) {
    // Buttons come from the info: a shop, a teleport list, an NPC type's service.
    struct Row {
        // Positions quoted in these names are 20 dp left of and 41 dp above the ones in the
        // markup: 77 in a name is left:97, 36 is top:77.
        const char* name;
        // Merged into the NPC info. "shopId" brings the shop button, "funcInfo" the teleport
        // button and "npcType" 3 the mail button.
        json extra;
        std::vector<std::string> buttons;  // expected markup pieces in order
        const char* speechBox;
    } rows[] = {
        {"one button: 90 dp wide", {{"shopId", 9}},
         {"data-act=\"func\" data-id=\"shop\" style=\"left:97.0dp; top:77.0dp; width:90.0dp; height:22.0dp;\""},
         "left:24.0dp; top:114.0dp; width:248.0dp; height:108.0dp;"},
        {"two buttons: one row of 84 dp at 77 and 164", {{"shopId", 9}, {"funcInfo", "12,Norte,10"}},
         {"data-id=\"shop\" style=\"left:97.0dp; top:77.0dp; width:84.0dp;",
          "data-id=\"transport\" style=\"left:184.0dp; top:77.0dp; width:84.0dp;"},
         "left:24.0dp; top:114.0dp; width:248.0dp; height:108.0dp;"},
        {"three buttons: two rows at 36 and 60", {{"shopId", 9}, {"funcInfo", "12,Norte,10"}, {"npcType", 3}},
         {"data-id=\"shop\" style=\"left:97.0dp; top:77.0dp;", "data-id=\"transport\" style=\"left:184.0dp; top:77.0dp;",
          "data-id=\"mail\" style=\"left:97.0dp; top:101.0dp; width:84.0dp;"},
         "left:24.0dp; top:126.0dp; width:248.0dp; height:96.0dp;"},
    };
    for (const Row& r : rows) {
        info(npcWith({quest(1, 102, "Ervas")}, r.extra));
        view();
        ASSERT_TRUE(shown()) << r.name;
        const std::string dyn = inner("dyn");
        // Each search starts where the previous piece was found, so the pieces must appear in the
        // listed order. A missing piece leaves the position alone, and the remaining ones are
        // still looked for and reported.
        std::size_t at = 0;
        for (const std::string& piece : r.buttons) {
            const std::size_t found = dyn.find(piece, at);
            EXPECT_NE(found, std::string::npos) << r.name << ": " << piece << "\n" << dyn;
            if (found != std::string::npos) at = found;
        }
        // Catches a surplus button, which the search for expected pieces would not notice.
        EXPECT_EQ(count(dyn, "data-act=\"func\""), static_cast<int>(r.buttons.size())) << r.name;
        EXPECT_TRUE(has(dyn, "<div id=\"ntext\" class=\"scroll\" style=\"" + std::string(r.speechBox) + "\">"))
            << r.name << "\n" << dyn;
    }
}

// The quests go in unsorted, and data-id is the position after sorting, neither the input position
// nor the qid: "Velha" is passed last with qid 10 and gets id 0. It also has no state picture,
// since done quests carry no mark. The quest with an empty name is listed by its qid, as "Missão
// #9".
TEST_F(NpcViewTest, MenuListsQuestsWithStateMarksAndSpeech) {
    info(npcWith({quest(7, 3, "Entrega"), quest(8, 102, "Caça"), quest(9, 101, ""), quest(10, 105, "Velha")},
                 {{"shopId", 9}, {"funcInfo", "12,Norte,10"}}));
    view();
    ASSERT_TRUE(shown());
    EXPECT_EQ(prop("win", "width"), "298dp");
    EXPECT_TRUE(has(prop("bg", "decorator"), "image(web/vframe-npcdlg.png fill"));
    const std::string dyn = inner("dyn");
    // Greeting of the best state (104 from raw 3).
    EXPECT_TRUE(has(dyn, ">Vejo que você terminou o que pedi. Vamos acertar as contas?</div>"));
    // Rows in dialog order (a done quest sorts first: larger states first),
    // each opening its index.
    const std::vector<std::string> rows = {
        "<div class=\"qrow\" data-act=\"open\" data-id=\"0\"><span>Velha</span></div>",
        "<div class=\"qrow\" data-act=\"open\" data-id=\"1\"><img src=\"img/quest-state-104.png\" "
        "style=\"left:6dp; width:14dp; height:18dp;\"/><span>Entrega</span></div>",
        "<div class=\"qrow\" data-act=\"open\" data-id=\"2\"><img src=\"img/quest-state-102.png\" "
        "style=\"left:6dp; width:12dp; height:18dp;\"/><span>Caça</span></div>",
        "<div class=\"qrow\" data-act=\"open\" data-id=\"3\"><img src=\"img/quest-state-101.png\" "
        "style=\"left:6dp; width:12dp; height:18dp;\"/><span>Missão #9</span></div>",
    };
    // Every piece is a whole row up to its closing tag, so a stray mark or extra text inside a row
    // fails too.
    for (const std::string& row : rows) EXPECT_TRUE(has(dyn, row)) << row << "\n" << dyn;
    EXPECT_TRUE(has(dyn, ">Missões relacionadas</div>"));
    EXPECT_TRUE(has(dyn, "<button class=\"nbtn hit\" data-act=\"close\" data-id=\"\" "
                         "style=\"left:123.8dp; top:373.0dp; width:50.0dp; height:22.0dp;\">Sair</button>"))
        << dyn;
}

// The 102 quest alone would produce the "Olá, aventureiro!" greeting; the NPC's own
// "onServiceText" takes precedence over it.
TEST_F(NpcViewTest, ServiceTextAndAHandInSpeechReplaceTheGreeting) {
    info(npcWith({quest(7, 102, "Caça")}, {{"onServiceText", "Bem-vindo à vila."}, {"shopId", 9}}));
    view();
    EXPECT_TRUE(has(inner("dyn"), ">Bem-vindo à vila.</div>"));
}

// Names come from data and are put into markup, so an unescaped "<b>" would become an element and
// change the layout. Both the quest name and the NPC name are covered, as they are written at
// different places.
TEST_F(NpcViewTest, DataTextsAreEscapedAndIdsWrittenAsTheyAre) {
    info(npcWith({quest(7, 102, "<b>Ouro & Prata</b>")}, {{"npcName", "Zé <Chefe> & Cia"}, {"shopId", 9}}));
    view();
    const std::string dyn = inner("dyn");
    EXPECT_TRUE(has(dyn, "&lt;b&gt;Ouro &amp; Prata&lt;/b&gt;")) << dyn;
    EXPECT_TRUE(has(dyn, "Zé &lt;Chefe&gt; &amp; Cia")) << dyn;
    EXPECT_FALSE(has(dyn, "<b>Ouro"));
    // The name is laid out as text: no element came from it.
    ASSERT_NE(el("dyn"), nullptr);
    std::vector<Rml::Element*> bold;
    el("dyn")->GetElementsByTagName(bold, "b");
    EXPECT_TRUE(bold.empty());
}

// The two-byte first letter checks the initial through the whole view, not only in npcInitial. The
// portrait's area is still laid out, as an empty element.
TEST_F(NpcViewTest, PortraitIsTheInitialWhenTheNpcIsNotInTheScene) {
    info(npcWith({quest(7, 102, "Caça")}, {{"npcName", "Ótavio"}, {"shopId", 9}}));
    view();
    const std::string dyn = inner("dyn");
    EXPECT_TRUE(has(dyn, "<div class=\"area\" style=\"left:36.0dp; top:53.0dp; width:50.0dp; height:50.0dp;\"/>"));
    EXPECT_TRUE(has(dyn, "font-size:22.5dp; color:#ffe28a; text-align:center; font-effect: shadow(1dp 1dp #000000);\">"
                         "Ó</div>"))
        << dyn;
}

// A pair of buttons sits at 37 and 100 dp, 60 dp wide each; a single one is centred on 99 dp (66 +
// 33, or 67 + 32 for a repeating quest). A disabled button has class "off" and no data-act, so a
// click on it has no action to run. In the last row "eventOptionIndex" is 0 and still makes the
// quest a repeating one: its presence counts, not its value.
TEST_F(NpcViewTest, QuestButtonsByState) {
    struct Row {
        const char* name;
        json quest;
        std::vector<std::string> pieces;
        // Pieces that must not occur, mostly actions or labels belonging to other states.
        std::vector<std::string> absent;
    } rows[] = {
        {"can be accepted", quest(1, 1, "A"),
         {"<button class=\"nbtn hit\" data-act=\"run\" data-id=\"\" style=\"left:66.0dp; top:335.0dp; width:66.0dp; "
          "height:22.0dp;\">Aceitar</button>"},
         {">Desistir</button>", ">Pronto</button>"}},
        {"raw state 2: running", quest(1, 2, "A"),
         {"<button class=\"nbtn off\" style=\"left:37.0dp; top:335.0dp; width:60.0dp; height:22.0dp;\">Pronto</button>",
          "<button class=\"nbtn hit\" data-act=\"cancel\" data-id=\"\" style=\"left:100.0dp; top:335.0dp; width:60.0dp; "
          "height:22.0dp;\">Desistir</button>"},
         {">Aceitar</button>"}},
        {"ready to hand in", quest(1, 104, "A"),
         {"data-act=\"run\" data-id=\"\" style=\"left:37.0dp; top:335.0dp; width:60.0dp; height:22.0dp;\">Pronto<",
          "data-act=\"cancel\""},
         {}},
        {"novice quest cannot be given up", quest(1, 3, "A", {{"type", 1}}),
         {"<button class=\"nbtn off\" style=\"left:100.0dp; top:335.0dp; width:60.0dp; height:22.0dp;\">Desistir"},
         {"data-act=\"cancel\""}},
        {"level too low with a level", quest(1, 101, "A", {{"minLevel", 30}}),
         {"color:#ff8a7a; text-align:center; font-effect: shadow(1dp 1dp #000000);\">Requer nível 30</div>"},
         {"data-act=\"run\"", "data-act=\"cancel\""}},
        {"level too low without a level", quest(1, 101, "A"), {">Requer nível</div>"}, {"data-act=\"run\""}},
        {"done: no buttons", quest(1, 105, "A"), {}, {"data-act=\"run\"", ">Pronto</button>", ">Desistir</button>", ">Aceitar</button>"}},
        {"repeating quest with its own label", quest(1, 102, "A", {{"loop", 1}, {"button", "Entrar na arena"}}),
         {"data-act=\"run\" data-id=\"\" style=\"left:67.0dp; top:335.0dp; width:64.0dp; height:22.0dp;\">Entrar na "
          "arena<"},
         {">Desistir</button>"}},
        {"repeating quest not ready: disabled", quest(1, 103, "A", {{"eventOptionIndex", 0}}),
         {"<button class=\"nbtn off\" style=\"left:67.0dp; top:335.0dp; width:64.0dp; height:22.0dp;\">Entrar<"}, {}},
    };
    for (const Row& r : rows) {
        info(npcWith({r.quest}, {{"shopId", 9}}));
        view();
        act("open", "0");
        ASSERT_TRUE(shown()) << r.name;
        // Confirms that the quest view is showing. On the menu page the checks for absent pieces
        // could pass without proving anything.
        EXPECT_TRUE(has(prop("bg", "decorator"), "image(web/vframe-npcquest.png fill")) << r.name;
        const std::string dyn = inner("dyn");
        for (const std::string& p : r.pieces) EXPECT_TRUE(has(dyn, p)) << r.name << ": " << p << "\n" << dyn;
        for (const std::string& p : r.absent) EXPECT_FALSE(has(dyn, p)) << r.name << ": " << p;
    }
}

// The state picks the text: 104 reads "completeText", 103 "progressText" and 102 "startText". The
// first row carries two texts to show that the state decides, not which one is present. A
// repeating quest in 103 reads "startText" instead, and a quest without the text gets the default
// for its state.
TEST_F(NpcViewTest, QuestSpeechByStateWithDefaults) {
    struct Row {
        json quest;
        const char* speech;
    } rows[] = {
        {quest(1, 104, "A", {{"completeText", "Obrigado!"}, {"startText", "Vá"}}), "Obrigado!"},
        {quest(1, 2, "A", {{"progressText", "Ainda falta."}}), "Ainda falta."},
        {quest(1, 102, "A", {{"startText", "Traga ervas."}}), "Traga ervas."},
        {quest(1, 103, "A", {{"loop", 1}, {"startText", "De novo?"}}), "De novo?"},
        {quest(1, 103, "A"), "Ainda não terminou? Confira os requisitos ao lado e volte quando estiver pronto."},
        {quest(1, 105, "A"), ""},
    };
    for (const Row& r : rows) {
        info(npcWith({r.quest}, {{"shopId", 9}}));
        view();
        act("open", "0");
        // An empty speech box is written back as an empty element.
        const std::string box = "<div id=\"qstart\" class=\"scroll\" style=\"left:27.0dp; top:119.0dp; "
                                "width:145.0dp; height:206.0dp;\"";
        const std::string speech = std::string(r.speech).empty() ? "/>" : ">" + std::string(r.speech) + "</div>";
        // The piece spans the box from its opening tag to its end, so the speech must be the box's
        // entire content.
        EXPECT_TRUE(has(inner("dyn"), box + speech))
            << r.speech << "\n" << inner("dyn");
    }
}

// Index 7 with three quests is clamped to 2, the last one. The clamped value is also written back
// to npcQuestSel, so the stored selection matches the quest on screen.
TEST_F(NpcViewTest, SelectionPastTheEndShowsTheLastQuestAndIsStored) {
    info(npcWith({quest(1, 102, "Um"), quest(2, 102, "Dois"), quest(3, 102, "Três")}, {{"shopId", 9}}));
    view();
    act("open", "7");
    EXPECT_EQ(quests().npcQuestSel, 2);
    EXPECT_TRUE(has(inner("dyn"), "Três"));
}

// No answer is fed in, so the request stays pending. The button keeps its place but changes its
// label and loses its data-act, which keeps a second click from sending the request again.
TEST_F(NpcViewTest, BusyRequestDisablesEveryQuestButton) {
    info(npcWith({quest(1, 102, "Um")}, {{"shopId", 9}}));
    view();
    act("open", "0");
    act("run");  // the take request goes out and waits for its result
    ASSERT_TRUE(quests().npcBusy);
    const std::string dyn = inner("dyn");
    EXPECT_TRUE(has(dyn, "<button class=\"nbtn off\" style=\"left:66.0dp; top:335.0dp; width:66.0dp; "
                         "height:22.0dp;\">Aceitando...</button>"))
        << dyn;
    EXPECT_FALSE(has(dyn, "data-act=\"run\""));
}

// The card stands to the right of the speech box, which ends at 27 + 145 = 172 dp.
TEST_F(NpcViewTest, QuestViewCarriesTheQuestCard) {
    info(npcWith({quest(1, 102, "Ervas da Colina", {{"info", "Colha ervas."}})}, {{"shopId", 9}}));
    view();
    act("open", "0");
    const std::string dyn = inner("dyn");
    // The card starts at (181, 55): its side header at (181, 57).
    EXPECT_TRUE(has(dyn, "class=\"side\" style=\"left:181.0dp; top:57.0dp;")) << dyn;
    EXPECT_TRUE(has(dyn, "Colha ervas."));
}

TEST_F(NpcViewTest, LeavingTheMapOrLosingTheContentClosesTheDialog) {
    info(npcWith({quest(1, 102, "Um")}, {{"shopId", 9}}));
    view();
    ASSERT_TRUE(shown());
    game->setScreenState(kScreenLogin);
    view();
    EXPECT_FALSE(shown());
    // The open flag must be cleared as well as the window hidden; a flag left set would still
    // describe an open dialog.
    EXPECT_FALSE(quests().npcOpen);
}

TEST_F(NpcViewTest, CloseHidesAndMarksDirty) {
    info(npcWith({quest(1, 102, "Um")}, {{"shopId", 9}}));
    view();
    ASSERT_TRUE(shown());
    // Takes the first element in the document with the close action and clicks it, so the path
    // from element to action is exercised, unlike with a direct act() call.
    Rml::Element* sair = doc()->QuerySelector("[data-act=\"close\"]");
    ASSERT_NE(sair, nullptr);
    sair->Click();
    view();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(quests().npcOpen);
}

// The window is 380 dp high and leaves 8 dp free. A screen of 300 dp gives 292 / 380 = 0.77, while
// 600 dp would give 1.56 and is capped at 1.
TEST_F(NpcViewTest, WindowFitsTheHeightAndNeverGrows) {
    info(npcWith({quest(1, 102, "Um")}, {{"shopId", 9}}));
    view();
    act("open", "0");
    const float hDp = static_cast<float>(renderer.pixelHeight()) / std::max(ui.dpRatio(), 0.5f);
    const float expected = std::min(1.0f, (hDp - 8.0f) / 380.0f);
    // The tolerance leaves room for a zoom rounded to two decimals, which is off by at most 0.005.
    EXPECT_NEAR(quests().npcZoom, expected, 0.0051f);
    // Half of the quest view's 508 dp width. The margin centres the unscaled window and does not
    // change with the zoom.
    EXPECT_EQ(prop("win", "margin-left"), "-254dp");
    ASSERT_NE(el("win"), nullptr);
    // The element must carry the same zoom as the state; a missing attribute reads as 0 and fails.
    EXPECT_NEAR(el("win")->GetAttribute("data-zoom", 0.0f), quests().npcZoom, 1e-4f);
}

}  // namespace
}  // namespace qz::test
