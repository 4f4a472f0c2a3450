// The marriage window's views for the documents the service can send: each
// row lays a change over the sample document, lets it arrive as the result
// of "initMarriage", shows a page and checks what the page holds (and does
// not hold), placed where the window puts it.
#include "MarriageFixture.h"

#include <functional>
#include <ostream>
#include <cstdlib>

#include "panels/PanelMarkup.h"
#include "support/TextFit.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Counts matches by restarting one character after the last hit, so overlapping matches count too:
// "aa" occurs twice in "aaa". The image names and labels counted below cannot overlap themselves,
// so for them this is the plain number of appearances.
std::size_t occurrences(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// Rebuilds an image tag as the panel writes it, src before style and boxStyle at scale 1. Rows
// look for it by exact substring, so a changed attribute order or number format fails them even
// where the picture looks the same.
std::string pageImg(const std::string& src, float x, float y, float w, float h) {
    return "<img src=\"" + src + "\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "\"/>";
}

// One document and the markup it must lead to. The expected strings are searched in the left
// column and the page joined together, so a count has to include what both of them draw.
struct PageRow {
    const char* name;
    int stage;   // sample document of that stage
    json patch;  // merged over it (null removes a key)
    // 0 builds the journey page and 1 the gift shop; any other number, such as the 5 of
    // columnTabFive, falls through to the couple's page.
    int tab;
    std::vector<std::string> present;
    // A part listed here must be missing from the left column as well as from the page. A short
    // fragment therefore excludes more than a full element with its coordinates would.
    std::vector<std::string> absent;
    // Exact totals, for images and styles that repeat and where finding one would prove too
    // little.
    std::vector<std::pair<std::string, std::size_t>> counts;
};

// A greyed button carries the action "tab" with id 0 in place of its real one, so a click on it
// selects the journey page and sends no step. The y of 428 is the line the page's bottom buttons
// share.
std::string disabled(float x, float w, const char* label) { return bondButton(x, 428, w, label, "tab", "0", "off"); }

// Rows are literal markup from the panel's own helpers (bondText, bondWrap, bondButton), so
// position, size, class, text and alignment are checked in one string. Moving an element in the
// panel means changing its numbers here too.
std::vector<PageRow> pageRows() {
    // Shared by the row that expects it and the row with blockers that must not show it, so a
    // change of wording cannot leave the absence check passing for the wrong reason.
    const char* kReady = "✓ Tudo pronto! O líder do grupo inicia a jornada.";
    // Stands for the lines between the buds of the stage track: ten buds have nine gaps, hence the
    // count of 9, and a single bud has none. The count holds as long as nothing else on those
    // pages writes an inline background colour.
    const char* kConnector = "background-color:#";
    // Two entries more than the ten stages the window shows. A patch replaces an array whole, so
    // none of the sample's own entries remain beside these.
    json twelve = json::array();
    // With every entry "done" and the journey at stage 5, the track draws ten done buds and the
    // left column four, for stages 1 to 4, which gives the 14 that twelveStagesTrack expects. At
    // stage 0 the ten locked buds of the column and the ten of the page make 20.
    for (int i = 1; i <= 12; ++i) twelve.push_back({{"n", i}, {"name", "E" + std::to_string(i)}, {"state", "done"}});
    // Some numbers are derived. A track slot is a tenth of the 464 wide content, 46.4, so the
    // first centre lies at 268 + 23.2; a 30 wide bud starts 15 before it and a 46 wide label 23
    // before it. Proximity is capped at its goal, 7000 of 5000 reading "5.000 / 5.000", while bag
    // counts are not, as "7 / 5" shows. The blocker 5 is no text and takes no line, so a, b and c
    // stand 20 apart at 304, 324 and 344. Stage 3.7 is cut to 3: two done, one current, seven
    // locked.
    return {
        {"marriedWinsOverJourney", 4, {{"married", true}}, 0,
         {bondText(268, 170, 464, 24, "h1", "Vocês já são casados!", "center", ""),
          bondButton(410, 210, 180, "Meu Casamento", "tab", "2", "")},
         {"Desistir da jornada"}, {}},
        {"inviteNotAnObject", 0, {{"invite", true}}, 0,
         {bondWrap(268, 90, 464, 50, "t",
                   "Dez etapas feitas só por vocês dois (pode ser do mesmo sexo), em grupo, até a cerimônia no Salão do "
                   "Casamento.",
                   17),
          pageImg("img/wedding/orn-bud-locked.png", 268, 144, 22, 22)},
         {"Você recebeu o convite"}, {}},
        {"inviteCard", 0, {{"invite", {{"fromName", "Lúcia"}}}}, 0,
         {bondBox(268, 90, 464, 44, "card on", ""), bondButton(597, 97, 125, "Recusar", "jdecline", "", "red"),
          pageImg("img/wedding/orn-bud-locked.png", 268, 196, 22, 22), bondSection(268, 334, 464, "Para começar")},
         {}, {}},
        {"twelveStagesShowTen", 0, {{"stages", twelve}}, 0,
         {bondText(528, 251, 198, 17, "t", "10. E10", "left", "")}, {"11. E11"}, {{"orn-bud-locked.png", 10 + 10}}},
        {"twelveStagesTrack", 5, {{"stages", twelve}}, 0, {}, {}, {{kConnector, 9}, {"orn-bud-done.png", 14}}},
        {"oneStageTrack", 5, {{"stages", json::array({{{"n", 5}, {"state", "current"}}})}}, 0,
         {pageImg("img/wedding/orn-bud-current.png", 268 + 23.2f - 15, 87, 30, 30),
          bondText(268 + 23.2f - 23, 119, 46, 13, "h2 gold", "5", "center", "")},
         {kConnector}, {}},
        {"stageWithoutEntry", 3, {{"stages", json::array({{{"n", 2}, {"name", "Outra"}, {"goal", "meta"}}})}}, 0,
         {bondText(268, 40, 464, 24, "h1", "Etapa 3 — ", "center", ""), bondWrap(268, 196, 464, 34, "t", "", 17)},
         {"meta"}, {}},
        {"blockersSkipOthersAndStopAtThree", 0, {{"startBlockers", json::array({"a", 5, "b", "c", "d"})}}, 0,
         {bondText(268, 304, 464, 18, "t no", "• a", "left", ""), bondText(268, 324, 464, 18, "t no", "• b", "left", ""),
          bondText(268, 344, 464, 18, "t no", "• c", "left", ""), disabled(532, 200, "Iniciar a jornada")},
         {"• d", kReady}, {}},
        {"readyButNotLeader", 0, {{"startBlockers", json::array()}, {"isLeader", false}}, 0,
         {bondText(268, 304, 464, 18, "t ok", kReady, "left", ""), disabled(532, 200, "Iniciar a jornada")}, {}, {}},
        {"readyLeader", 0, {{"startBlockers", nullptr}}, 0,
         {bondButton(532, 428, 200, "Iniciar a jornada", "jstart", "", "")}, {}, {}},
        {"stageZeroHasNoBody", 0, {{"inJourney", true}}, 0,
         {"Desistir da jornada", bondText(526, 145, 192, 18, "h2", "Lúcia Estrela", "right", "")},
         {"class=\"btn"}, {}},
        {"stageElevenHasNoBody", 11, {{"married", false}, {"inJourney", true}}, 0, {"Desistir da jornada"},
         {"class=\"btn"}, {}},
        {"goalZero", 1, {{"progress", {{"prox", 10}, {"proxGoal", 0}}}}, 0,
         {bondText(612, 232, 120, 16, "h2 gold", "0 / 0", "right", ""), "width:0.00dp; height:6dp;"}, {}, {}},
        {"goalPassed", 1, {{"progress", {{"prox", 7000}, {"proxGoal", 5000}}}}, 0,
         {bondText(612, 232, 120, 16, "h2 ok", "5.000 / 5.000", "right", ""), "width:462.00dp; height:6dp;",
          bondButton(562, 428, 170, "Loja de Presentes", "tab", "1", "")},
         {}, {}},
        {"cakeItemsAndDelivered", 6, {{"bag", {{"99205", 7}, {"99206", 2}}}}, 0,
         {bondText(652, 238, 80, 18, "h2 no", "2 / 3", "right", ""), bondText(652, 272, 80, 18, "h2 ok", "7 / 5", "right", ""),
          disabled(532, 200, "Entregar"), bondButton(268, 428, 170, "Loja de Presentes", "tab", "1", ""),
          bondText(268, 306, 464, 18, "t ok", "✓ Você: parte do bolo entregue", "left", ""),
          bondText(268, 326, 464, 18, "t no", "• Seu par: parte do bolo entregue", "left", "")},
         {}, {}},
        {"ringsLabelFixedGoalFromData", 7, {{"progress", {{"prox", 100}, {"proxRings", 9000}, {"ringPrice", 1234567}}}},
         0,
         {bondText(268, 232, 344, 16, "t", "Proximidade (precisa de 8.000)", "left", ""),
          bondText(612, 232, 120, 16, "h2 gold", "100 / 9.000", "right", ""),
          bondText(268, 304, 464, 16, "t", "Custo para forjar: 1.234.567 de prata", "left", ""),
          bondButton(532, 428, 200, "Forjar aliança", "jring", "", "")},
         {}, {}},
        {"vowsNotWritten", 9, {{"progress", {{"vowMe", ""}}}}, 0,
         {bondWrap(268, 252, 464, 36, "s", "(ainda não escritos)", 16),
          bondButton(532, 428, 200, "Escrever votos", "jvows", "", "")},
         {"Reescrever"}, {}},
        {"vowsWritten", 9, {{"progress", {{"vowMe", "Sempre"}, {"vowPartner", "Eu também"}}}}, 0,
         {bondWrap(268, 252, 464, 36, "t pink", "\"Sempre\"", 16),
          bondWrap(268, 312, 464, 36, "t pink", "\"Eu também\"", 16),
          bondButton(532, 428, 200, "Reescrever votos", "jvows", "", "")},
         {"(ainda não escritos)"}, {}},
        {"tiersBeforeAnyClick", 2, json::object(), 0,
         {"<div class=\"card hov on\" data-act=\"tier\" data-id=\"simples\" style=\"" + boxStyle(268, 232, 464, 38, 1) +
              "\">" + pageImg("img/wedding/orn-bud-current.png", 6, 5, 28, 28),
          "Título: Casal Luxuoso (+material raro, +sorte lendária)", "1.000.000 prata", "2.000 ouro",
          bondButton(522, 428, 210, "Comprar o casamento", "jbuy", "", "")},
         {"Casal Real (+material"}, {{"card hov on", 1}, {"orn-bud-done.png", 5}}},
        {"tiersNotLeader", 2, {{"isLeader", false}}, 0, {disabled(522, 210, "Comprar o casamento")}, {}, {}},
        {"hintMovesTheBody", 4, json::object(), 0,
         {bondWrap(268, 232, 464, 32, "s gold", "O Cupido Sombrio surgiu na Cidadela, perto de (205,130). Derrotem-no juntos!",
                   15),
          bondWrap(268, 266, 464, 60, "t",
                   "A força do Cupido Sombrio acompanha a de vocês dois. Lutem juntos, no mesmo grupo: o líder clica nele.",
                   17)},
         {}, {}},
        {"noHint", 5, {{"hint", nullptr}}, 0, {bondText(268, 270, 464, 16, "s",
                                                        "Só contam as batalhas em que os dois lutam juntos (grupo).",
                                                        "left", "")},
         {}, {}},
        {"noPartner", 8, {{"partner", "Lúcia"}, {"meName", ""}}, 0,
         {bondText(526, 153, 192, 18, "s no", "Sem par no grupo", "right", ""),
          bondText(282, 145, 192, 18, "h2", "Você", "left", ""),
          bondText(282, 165, 192, 15, "s", "Nv 41  ·  você", "left", ""),
          bondButton(532, 428, 200, "Ensaiar", "jrehearse", "", "")},
         {}, {}},
        {"partnerAway", 8, {{"partner", {{"online", false}, {"sameTeam", false}}}}, 0,
         {bondText(526, 165, 192, 15, "s no", "Nv 72  ·  offline  ·  fora do grupo", "right", "")}, {}, {}},
        // The left column.
        {"columnMarriedWins", 4, {{"married", true}}, 1,
         {bondText(12, 392, 228, 16, "h2 gold", "Casados!", "center", ""),
          bondWrap(32, 207, 188, 58, "t pink", "Que o amor de vocês dure para sempre. Volte sempre que quiserem.", 15)},
         {"orn-bud-locked.png", "orn-bud-current.png"}, {}},
        {"columnNoJourney", 0, {{"stage", 5}}, 1, {bondText(12, 392, 228, 16, "h2 gold", "Jornada não iniciada", "center", "")},
         {"orn-bud-done.png", "orn-bud-current.png"}, {{"orn-bud-locked.png", 10}}},
        {"columnFractionalStage", 3, {{"stage", 3.7}}, 1,
         {bondText(12, 392, 228, 16, "h2 gold", "Etapa 3 de 10", "center", ""),
          pageImg("img/wedding/orn-bud-current.png", 67, 414, 18, 18)},
         {}, {{"orn-bud-done.png", 2}, {"orn-bud-locked.png", 7}, {"opt on", 1}}},
        {"columnTabFive", 11, json::object(), 5, {}, {"opt on"}, {}},
        // The couple's page.
        {"coupleWithoutMarriageObject", 11, {{"marriage", nullptr}}, 2,
         {bondText(268, 152, 464, 24, "h1", "Casado(a) com ", "center", ""),
          bondText(268, 178, 464, 18, "t", "Casamento Luxuoso  ·  desde ", "center", ""),
          bondText(268, 232, 464, 20, "h2 pink", "", "center", ""),
          bondButton(420, 428, 160, "Pedir divórcio", "divorce", "", "red")},
         {"Casal Luxuoso: +material"}, {}},
        {"coupleLuxuosoWithoutTiers", 11, {{"tiers", nullptr}}, 2,
         {bondText(268, 278, 464, 18, "s ok", "Casal Luxuoso: +material raro na mineração e +sorte na fusão lendária.",
                   "center", ""),
          bondText(268, 232, 464, 20, "h2 pink", "", "center", "")},
         {}, {}},
        {"coupleTitle", 11, json::object(), 2, {bondText(268, 232, 464, 20, "h2 pink", "Casal Luxuoso", "center", "")},
         {}, {}},
        {"notMarried", 5, json::object(), 2,
         {bondText(268, 170, 464, 24, "h1", "Você ainda não é casado(a).", "center", ""),
          bondButton(410, 236, 180, "Jornada do Casamento", "tab", "0", "")},
         {"Pedir divórcio"}, {}},
    };
}

// GoogleTest finds this through the argument's namespace, so it has to stay beside PageRow.
// Without it a failing row would be printed as raw bytes in place of its name.
void PrintTo(const PageRow& row, std::ostream* os) { *os << row.name; }

// MarriageTest already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class MarriagePageTest : public MarriageTest, public ::testing::WithParamInterface<PageRow> {};

// The document must be complete before openWith delivers it, and the tab is chosen after that, so
// that the page is built from the patched data.
TEST_P(MarriagePageTest, ShowsWhatTheDocumentSays) {
    const PageRow& row = GetParam();
    json doc = fakeWeddingData(row.stage);
    // Merge patch rules: objects merge key by key, arrays and plain values replace what was there,
    // and null removes the key. {"tiers", nullptr} therefore tests a document without tiers, not
    // one whose tiers are null.
    doc.merge_patch(row.patch);
    Marriage& p = openWith(doc);
    p.action("tab", std::to_string(row.tab));
    view();
    // What the window shows is exactly the parts the panel builds.
    const std::string page = p.sideColumn() + bondBox(252, 30, 496, 438, "panel", "") +
                             (row.tab == 0 ? p.questTab() : row.tab == 1 ? p.giftShopTab() : p.bondPage());
    // Guards the other half: the strings below come from the builders, and this shows that the
    // window itself was filled as well.
    EXPECT_FALSE(dyn().empty());
    // The whole page is printed on a miss, since the usual cause is an element that is there with
    // another coordinate or class.
    for (const std::string& part : row.present) EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
    for (const std::string& part : row.absent) EXPECT_EQ(page.find(part), std::string::npos) << part;
    for (const auto& [part, n] : row.counts) EXPECT_EQ(occurrences(page, part), n) << part;
}

// GoogleTest accepts letters, digits and underscores in these names and wants them unique, so a
// new row needs a name of that form that no other row has.
INSTANTIATE_TEST_SUITE_P(Documents, MarriagePageTest, ::testing::ValuesIn(pageRows()),
                         [](const ::testing::TestParamInfo<PageRow>& info) { return std::string(info.param.name); });

TEST_F(MarriageTest, GiftShopCountsTheBagPerItem) {
    Marriage& p = openWith(fakeWeddingData(1));
    p.action("tab", "1");
    // Two shapes of bag entry: one names its item by templateId with an amount, the other by
    // itemId without one, which counts as a single piece.
    bag(json::array({json{{"templateId", 99205}, {"num", 3}}, json{{"itemId", 99201}}}));
    const std::string shop = p.giftShopTab();
    EXPECT_NE(shop.find(bondText(346, 154, 140, 16, "t", "Na bolsa: 3", "left", "")), std::string::npos) << shop;
    EXPECT_NE(shop.find(bondText(346, 338, 140, 16, "t", "Na bolsa: 1", "left", "")), std::string::npos);
    // Five gifts are listed and two of them are in the bag, which leaves three at zero.
    EXPECT_EQ(occurrences(shop, "Na bolsa: 0"), 3u);
    EXPECT_NE(shop.find(bondButton(410, 380, 180, "Abrir loja", "shop", "", "")), std::string::npos);
    EXPECT_NE(shop.find("Use a Rosa, o Chocolate"), std::string::npos);
    // Each card's icon carries the item's tooltip.
    EXPECT_EQ(occurrences(shop, "data-tip=\""), 5u);
}

// Rebuilding is driven by the dirty flag and by a signature of the bag counts. The test separates
// the two: frames without news leave the page alone, and a changed bag renews it without any
// action in the panel.
TEST_F(MarriageTest, WindowRebuildsOnlyWhenSomethingChanged) {
    Marriage& p = openWith(fakeWeddingData(6));
    p.action("tab", "1");
    // The first view uses up the change made by selecting the tab; the second shows that a frame
    // with nothing new does not raise the flag again.
    view();
    EXPECT_FALSE(p.dirty);
    view();
    EXPECT_FALSE(p.dirty);
    // Taken before the bag arrives, because by the time bag() returns the page has been built anew
    // and the flag is down again.
    const std::string before = dyn();
    bag(json::array({json{{"templateId", 99206}, {"num", 2}}}));
    EXPECT_FALSE(p.dirty);
    // One count per gift in a fixed order, each followed by a comma. 99206 is the second gift, so
    // two of it give 0,2,0,0,0 and a closing comma.
    EXPECT_EQ(p.bagSignature, "0,2,0,0,0,");
    EXPECT_NE(dyn(), before);  // the frame after the bag changed rebuilt it
}

}  // namespace
}  // namespace qz::test

namespace qz::test {

// The proximity stage's page at the smallest window and at the common one:
// every line reads whole inside its box (the longest, under the bar, once
// ran past the content column's right edge).
class JourneyFitTest : public MarriageTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be read
    // here however early the base class asks for the size.
    SDL_Point windowSize() const override { return GetParam(); }
};

TEST_P(JourneyFitTest, TheProximityStageReadsWhole) {
    openWith(fakeWeddingData(1));
    // The checks below measure laid out text, so frames have to run before them.
    for (int i = 0; i < 3; ++i) frame();
    // Stops the test if the page is not the expected one; an empty page has no cut text and would
    // pass the checks below.
    ASSERT_NE(dyn().find("Use os presentes na Bolsa"), std::string::npos) << dyn();
    // Collected as readable strings, so one failure names every cut text with its loss: a whole
    // right edge of 750 shown up to 738 gives "(12 px cut)".
    std::vector<std::string> cut;
    for (const CutText& c : cutTextsAcross(panel()->document))
        cut.push_back(c.text + " (" + std::to_string(c.whole.right - c.shown.right) + " px cut)");
    EXPECT_EQ(cut, std::vector<std::string>{});
    // Pictures are written on request; an unset variable and an empty one both skip this, and the
    // checks above are finished by then.
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir) {
        for (int i = 0; i < 40; ++i) frame(1.0);  // past the map's loading screen
        renderer.requestScreenshot(std::string(dir) + "/journey-stage1-" + std::to_string(GetParam().x) + "x" +
                                   std::to_string(GetParam().y) + ".png");
        // The request is served while a frame is drawn, so one more frame has to follow it before
        // the test ends.
        frame();
    }
}

// SDL_Point has no readable printout, so the name made here, such as 800x600, is what tells the
// two runs apart.
INSTANTIATE_TEST_SUITE_P(Windows, JourneyFitTest, ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}),
                         [](const ::testing::TestParamInfo<SDL_Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace qz::test

namespace qz::test {

// Every stage's page of the journey at the smallest window and at the
// common one: each line reads whole inside its box, none runs into
// another, none is drawn too small to read.
struct StageFit {
    SDL_Point size;
    int stage;
};

void PrintTo(const StageFit& row, std::ostream* os) {
    *os << "stage " << row.stage << " at " << row.size.x << "x" << row.size.y;
}

class JourneyStageFitTest : public MarriageTest, public ::testing::WithParamInterface<StageFit> {
protected:
    SDL_Point windowSize() const override { return GetParam().size; }
};

TEST_P(JourneyStageFitTest, EveryLineOfTheStageReadsWholeInsideItsBox) {
    const StageFit& row = GetParam();
    openWith(fakeWeddingData(row.stage));
    for (int i = 0; i < 3; ++i) frame();
    // The space after the number matters: "Etapa 1" would also be found in "Etapa 10", while
    // "Etapa 1 " fits stage 1 alone.
    ASSERT_NE(dyn().find("Etapa " + std::to_string(row.stage) + " "), std::string::npos) << dyn();
    std::vector<std::string> cut;
    // This scan covers the whole document, the window's frame included; the two checks for cut and
    // meeting texts that follow look at the content under "dyn".
    for (const CutText& c : cutTextsAcross(panel()->document))
        cut.push_back(c.text + " (" + std::to_string(c.whole.right - c.shown.right) + " px cut)");
    EXPECT_EQ(cut, std::vector<std::string>{});
    EXPECT_EQ(textsCutUnder(panel()->document->GetElementById("dyn")), std::vector<std::string>{});
    EXPECT_EQ(textsThatMeetUnder(panel()->document->GetElementById("dyn")), std::vector<std::string>{});
    // The least readable size depends on the window: 11 at 1280x720 and 9 at 800x600, where the
    // height of 600 is below the limit of 720.
    EXPECT_EQ(textsBelow(panel()->document, row.size.y >= 720 ? 11.0f : 9.0f), std::vector<std::string>{});
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir) {
        for (int i = 0; i < 40; ++i) frame(1.0);  // past the map's loading screen
        renderer.requestScreenshot(std::string(dir) + "/journey-stage" + std::to_string(row.stage) + "-" +
                                   std::to_string(row.size.x) + "x" + std::to_string(row.size.y) + ".png");
        frame();
    }
}

// Two sizes times stages 1 to 10 make 20 rows. Stages 0 and 11 are left out, since they are no
// steps of the journey and their pages lack the stage title the test looks for.
std::vector<StageFit> stageFits() {
    std::vector<StageFit> rows;
    for (SDL_Point size : {SDL_Point{800, 600}, SDL_Point{1280, 720}})
        for (int stage = 1; stage <= 10; ++stage) rows.push_back({size, stage});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Windows, JourneyStageFitTest, ::testing::ValuesIn(stageFits()),
                         [](const ::testing::TestParamInfo<StageFit>& info) {
                             // Stage and size together keep the names unique, as in
                             // stage3_800x600; the underscore is allowed where a space or dash
                             // would be refused.
                             return "stage" + std::to_string(info.param.stage) + "_" +
                                    std::to_string(info.param.size.x) + "x" + std::to_string(info.param.size.y);
                         });

}  // namespace qz::test
