// Learning requirements, the learn request and result, the skills window's
// markup, pager and taps, and the tooltip's content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "battle/ui/Skills.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "rml/Rml.h"
#include "tests/battle/bcore/BattleFixture.h"
#include "tests/support/ModalClicks.h"
#include "support/ScreenText.h"
#include "support/ShellMouse.h"
#include "support/TextFit.h"
#include "support/WindowSizeName.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Feeds the window the way the game does and reads back its state and markup. showSkill() delivers
// a skill document as an event, openInMap() enters the map and opens the window, and frame()
// rebuilds and lays it out. tap() only hands the press and release to the pointer function, so a
// test calls frame() after it before reading markup with inner(); the fields of b().skills can be
// read at once.
class SkillsWindow : public BattleTest {
protected:
    // The event takes an array of arguments, so the document is wrapped as the single one.
    void showSkill(const json& doc) { event("onShowSkill", json::array({doc})); }
    // Flattens each requirement to its text plus " +" when met or " -" when not, so one comparison
    // covers wording, order and result together.
    std::vector<std::string> lines(const json& family) {
        std::vector<std::string> out;
        for (const SkillRequirement& r : g().skillRequirements(family)) out.push_back(r.text + (r.met ? " +" : " -"));
        return out;
    }
    // A family of tab `tab` with one learned level.
    static json fam(int tab, std::int64_t id, const std::string& name, json extra = json::object()) {
        // The tab and the name overwrite whatever `extra` holds, while the two lists below are
        // only filled in when their key is absent.
        extra["useEnv"] = tab;
        extra["name"] = name;
        // The test is for the key, not for content: a caller that passes an empty levelTrack keeps
        // it empty and gets a family with no learned level.
        if (!extra.contains("levelTrack"))
            extra["levelTrack"] = json::array({{{"skillId", id}, {"level", 1}, {"learned", true}}});
        if (!extra.contains("skills")) extra["skills"] = json::array({{{"skillId", id}, {"name", name}, {"level", 1}}});
        return extra;
    }
    // The map with the window open on a family whose level 2 can be learned.
    void showLearnable() {
        // Level 1 is learned, 4102 is next and 4103 lies beyond it. There is no nextSkill object,
        // so the required level, experience and silver all count as 0 and the learn button can
        // act.
        json family = fam(0, 4101, "Golpe", {{"maxLevel", 3},
                                              {"nextSkillId", 4102},
                                              {"levelTrack", json::array({{{"skillId", 4101}, {"level", 1}, {"learned", true}},
                                                                          {{"skillId", 4102}, {"level", 2}},
                                                                          {{"skillId", 4103}, {"level", 3}}})}});
        showSkill({{"level", 12}, {"families", json::array({family})}});
        openInMap();
    }
    // One frame of the window (the map screen; the interface laid out).
    void frame() {
        // The game side goes first, so that the update after it lays out the markup of this same
        // frame.
        g().syncSkills();
        ui.update();
    }
    std::string inner(const char* id) {
        // A missing document or element gives a placeholder text instead of a null access; a
        // search for expected text then fails and can print what it got.
        Rml::Element* e = b().skills.skillsDocument ? b().skills.skillsDocument->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    // A tap at window coordinates (dp) of the window, fed to its pointer function.
    void tap(float lx, float ly) {
        // The pointer function takes pixels while the tests think in dp from the window's corner.
        // The window is 404 by 400 dp, centred, with its top at least 4 dp down: in 800 by 600
        // pixels at ratio 1 the corner is at 198, 100, so a tap at 30, 40 is sent as 228, 140.
        const float d = std::max(ui.dpRatio(), 0.5f);
        const float left = (static_cast<float>(renderer.pixelWidth()) / d - 404.0f) / 2.0f;
        const float top = std::max(4.0f, (static_cast<float>(renderer.pixelHeight()) / d - 400.0f) / 2.0f);
        // Phase 0 is the press and phase 2 the release. Both are at the same point with no move
        // (phase 1) between them, so this cannot turn into a drag.
        g().skillsPointer(0, (left + lx) * d, (top + ly) * d);
        g().skillsPointer(2, (left + lx) * d, (top + ly) * d);
    }
    void openInMap() {
        enterWithHotbar(json::array());
        g().openSkills();
        frame();
    }
};

TEST_F(SkillsWindow, RequirementLinesAndTheirChecks) {
    // The character that the rows are measured against. Level 30 misses 31, 100 experience covers
    // 50, and 400 silver covers the price of 300 but not the 500 taken from gold when the price is
    // 0. A cl of 2 is below the highest rank, guild level 0 counts as no clan, and plantDex 40
    // falls short of 50.
    showSkill({{"level", 30}, {"expSkill", 100}, {"silver", 400}, {"cl", 2}, {"guildLevel", 0}, {"plantDex", 40}});
    // Each family holds just the fields its row is about. The four basic lines still appear, with
    // 0 for absent amounts and level 1 when the family names no level.
    struct Row {
        const char* name;
        json family;
        std::vector<std::string> expected;
        bool canLearn;
    } rows[] = {
        {"no next level data", {{"name", "Golpe"}, {"level", 2}},
         {"Pré-requisito: Golpe nível 2 +", "Nível do personagem exigido: 0 +", "Experiência exigida: 0 +",
          "Prata exigida: 0 +"},
         true},
        {"gold when price is 0",
         {{"name", "G"}, {"nextSkill", {{"reqLevel", 31}, {"expSkill", 50}, {"price", 0}, {"gold", 500}}}},
         {"Pré-requisito: G nível 1 +", "Nível do personagem exigido: 31 -", "Experiência exigida: 50 +",
          "Prata exigida: 500 -"},
         false},
        {"rank clamped to Mestre", {{"name", "R"}, {"nextSkill", {{"reqCL", 9}, {"price", 300}, {"gold", 900}}}},
         {"Pré-requisito: R nível 1 +", "Nível do personagem exigido: 0 +", "Experiência exigida: 0 +",
          "Prata exigida: 300 +", "Patente exigida: Nível Mestre -"},
         false},
        {"clan family without a clan", {{"name", "C"}, {"useEnv", 4}, {"nextSkill", {{"reqCL", -2}}}},
         {"Pré-requisito: C nível 1 +", "Nível do personagem exigido: 0 +", "Experiência exigida: 0 +",
          "Prata exigida: 0 +", "Estar em um clã -"},
         false},
        {"celestial weapon", {{"name", "A"}, {"useEnv", 5}, {"releasedLevel", 3}, {"nextSkill", {{"level", 4}}}},
         {"Pré-requisito: A nível 1 +", "Nível do personagem exigido: 0 +", "Experiência exigida: 0 +",
          "Prata exigida: 0 +", "Liberado pela Arma Celestial: até o nível 3 -"},
         false},
        {"planting proficiency", {{"name", "P"}, {"nextSkill", {{"dexSkill", 50}, {"type", 15}}}},
         {"Pré-requisito: P nível 1 +", "Nível do personagem exigido: 0 +", "Experiência exigida: 0 +",
          "Prata exigida: 0 +", "Perícia exigida: 40/50 -"},
         false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(lines(r.family), r.expected) << r.name;
        // Learning is allowed only where no line ends in a minus: the first row passes, and the
        // others have at least one unmet line.
        EXPECT_EQ(g().canLearnNextLevel(r.family), r.canLearn) << r.name;
    }
}

TEST_F(SkillsWindow, LearnRequestAsksOnceAndTheResultExplains) {
    enterWithHotbar(json::array());
    const json family = {{"name", "Golpe"}, {"nextSkillId", 902}, {"nextSkill", {{"reqLevel", 99}}}};
    // Level 5 against a required 99: the request must stop at a toast and never reach the
    // question.
    showSkill({{"level", 5}, {"families", json::array({family})}});
    g().requestSkillLearn(family);
    EXPECT_EQ(g().hud->toastText, "Faltam requisitos para aprimorar esta magia.");
    EXPECT_FALSE(g().isModalOpen());

    // The "<" in the name checks escaping. The dialog's text is markup, so a raw name could open a
    // tag; it has to come out as "&lt;". Without nextSkill data nothing stands in the way of
    // learning.
    const json ready = {{"name", "Golpe<"}, {"nextSkillId", 902}};
    g().requestSkillLearn(ready);
    ASSERT_TRUE(g().isModalOpen());
    // The dialog needs an update of the interface before its message is read and its button is
    // clicked.
    ui.update();
    EXPECT_NE(modalMessage(g()).find("Tem certeza que deseja aprender:Golpe&lt;?"), std::string::npos)
        << modalMessage(g());
    // Only the confirmation sends the request; it marks the request as pending and the skills as
    // needing a refresh.
    ASSERT_TRUE(clickModal(g(), "go"));
    EXPECT_TRUE(b().skills.learnPending);
    EXPECT_TRUE(b().skillsDirty);
    // While pending, another request asks nothing.
    g().modalClose();
    g().requestSkillLearn(ready);
    // The first dialog was closed just above, so an open one here could only come from the second
    // request.
    EXPECT_FALSE(g().isModalOpen());

    // The server explains with a system message; the result shows it.
    event("onSystemSay", json::array({"Magia aprendida!"}));
    // The result carries no text. The toast takes the system message that came before it, so the
    // two events have to arrive in this order.
    event("qz:rpcResult", json{{"method", "learnSkill"}, {"ok", true}, {"result", json::object()}});
    EXPECT_FALSE(b().skills.learnPending);
    EXPECT_EQ(g().hud->toastText, "Magia aprendida!");

    // A failure without a message.
    g().requestSkillLearn(ready);
    ui.update();
    ASSERT_TRUE(clickModal(g(), "go"));
    ASSERT_TRUE(b().skills.learnPending);
    event("qz:rpcResult", json{{"method", "learnSkill"}, {"ok", false}});
    // The generic text also shows that the message of the first request is not used a second time:
    // no system message came between this request and its result.
    EXPECT_EQ(g().hud->toastText, "Erro ao aprimorar a magia.");
    event("qz:rpcResult", json{{"method", "learnSkillX"}, {"ok", false}});
    EXPECT_FALSE(b().skills.learnPending);
}

TEST_F(SkillsWindow, TabsPagesAndTheEmptyTab) {
    json families = json::array();
    // A page holds five rows. Six families in tab 0 need two pages and leave F5 alone on the
    // second; the five in tab 1 fill exactly one. The ids rise with the index, so sorting by id
    // keeps this order.
    for (int i = 0; i < 6; ++i) families.push_back(fam(0, 100 + i, "F" + std::to_string(i)));
    for (int i = 0; i < 5; ++i) families.push_back(fam(1, 200 + i, "G" + std::to_string(i)));
    showSkill({{"expSkill", 2500000}, {"families", families}});
    openInMap();
    ASSERT_NE(b().skills.skillsDocument, nullptr);
    EXPECT_TRUE(b().skills.skillsDocument->IsVisible());
    // The angle brackets are part of the search, so the label must be the whole text of its
    // element.
    EXPECT_NE(inner("sk-pager").find(">1 / 2<"), std::string::npos) << inner("sk-pager");
    // 2500000 is shortened to millions with a decimal comma.
    EXPECT_NE(inner("sk-expv").find("2,5 mi"), std::string::npos);

    tap(360.0f, 340.0f);  // "Descer"
    frame();
    EXPECT_EQ(b().skills.skillsTabPage[0], 1);
    EXPECT_NE(inner("sk-pager").find(">2 / 2<"), std::string::npos);
    EXPECT_NE(inner("sk-list").find("F5"), std::string::npos);
    // This absence means something only because F5 was just found in the same list; the
    // placeholder of inner() would lack F0 as well.
    EXPECT_EQ(inner("sk-list").find("F0"), std::string::npos);

    // The sum stacks the tab strip from the top: 36 + 46 + 10 = 92 falls on tab 1, and 36 + 46 +
    // 42 + 5 = 129 below falls on tab 2.
    tap(30.0f, 36.0f + 46.0f + 10.0f);  // tab 1: five families, one page, both buttons off
    frame();
    EXPECT_EQ(b().skills.skillsTab, 1);
    EXPECT_NE(inner("sk-pager").find(">1 / 1<"), std::string::npos);
    const std::string pager = inner("sk-pager");
    // The first and last positions differ only when the text occurs at least twice. One match
    // gives the same position for both searches, and no match gives npos for both, so either case
    // fails.
    EXPECT_NE(pager.find("pbtn off"), pager.rfind("pbtn off")) << "both buttons off: " << pager;
    EXPECT_EQ(b().skills.skillsTabPage[0], 1) << "each tab keeps its page";

    tap(30.0f, 36.0f + 46.0f + 42.0f + 5.0f);  // tab 2: empty
    frame();
    EXPECT_NE(inner("sk-list").find("Nenhuma magia nesta aba."), std::string::npos);
    // An empty tab counts zero pages and shows page 0, not "1 / 1".
    EXPECT_NE(inner("sk-pager").find(">0 / 0<"), std::string::npos);

    // A new document leaves tab 0 with 6 families while its stored page was moved on.
    tap(30.0f, 40.0f);
    frame();
    showSkill({{"families", families}});
    frame();
    // The new document still has a second page in tab 0, so the stored page remains valid and is
    // not reset.
    EXPECT_EQ(b().skills.skillsTabPage[0], 1);
}

// The pager's buttons show their whole labels beside their arrows, and a
// tap on each label turns the page.
TEST_F(SkillsWindow, ThePagerLabelsReadWholeInsideTheirButtons) {
    json families = json::array();
    // Six families make two pages, which gives "Descer" and then "Subir" a page to turn to.
    for (int i = 0; i < 6; ++i) families.push_back(fam(0, 100 + i, "F" + std::to_string(i)));
    showSkill({{"families", families}});
    openInMap();
    Rml::ElementDocument* doc = b().skills.skillsDocument;
    ASSERT_NE(doc, nullptr);
    std::vector<std::string> labels;
    // A text's own element may lie deeper than the button, so the loop climbs the parents until it
    // meets one of class pbtn. The break records each text once.
    for (const ReadText& t : readableTexts(doc))
        for (Rml::Element* e = t.element; e; e = e->GetParentNode())
            if (e->IsClassSet("pbtn")) {
                labels.push_back(t.text);
                break;
            }
    // An exact comparison: it also fails if an arrow yields readable text of its own or if a label
    // is split in two.
    EXPECT_EQ(labels, (std::vector<std::string>{"Subir", "Descer"}));
    // The whole document is searched, but only the two pager labels matter to this test; other cut
    // texts are passed over.
    for (const std::string& cut : textsCutAcross(doc)) EXPECT_TRUE(cut != "Subir" && cut != "Descer") << cut;
    // The labels' middles, in window dp.
    tap(370.0f, 340.0f);  // "Descer"'s end
    frame();
    EXPECT_EQ(b().skills.skillsTabPage[0], 1);
    // From page 1 the tap must lead back to 0, which also shows that the first tap moved exactly
    // one page.
    tap(232.0f, 340.0f);  // "Subir"'s arrow
    frame();
    EXPECT_EQ(b().skills.skillsTabPage[0], 0);
}

// A name of two lines ends a quarter of a letter before the row's first
// level button and is read whole, at each window size.
class SkillNamesTest : public SkillsWindow, public ::testing::WithParamInterface<SDL_Point> {
protected:
    // The same test body runs once per size given in the instantiation below.
    SDL_Point windowSize() const override { return GetParam(); }
};

TEST_P(SkillNamesTest, ANameEndsClearOfTheLevelButtons) {
    const char* names[] = {"Golpe Flamejante", "Relâmpago Sombrio", "Escudo de Gelo"};
    json families = json::array();
    for (int i = 0; i < 3; ++i) families.push_back(fam(0, 700 + i, names[i]));
    showSkill({{"families", families}});
    openInMap();
    Rml::ElementDocument* doc = b().skills.skillsDocument;
    ASSERT_NE(doc, nullptr);
    int lines = 0;
    for (const ReadText& t : readableTexts(doc)) {
        // Texts that are not part of a name, such as those of buttons and tabs, are skipped.
        if (!t.element->IsClassSet("nm")) continue;
        ++lines;
        // QuerySelector returns the first match in document order, so this is the leftmost-listed
        // level button of the name's own row.
        Rml::Element* level = t.element->GetParentNode()->QuerySelector(".lb");
        ASSERT_NE(level, nullptr) << t.text;
        const ScreenBox button = screenBox(level);
        // The gap grows with the letter size: a name at 16 px must end at least 4 px before the
        // button.
        EXPECT_GE(button.left - t.box.right, t.px / 4.0f)
            << t.text << " at " << t.px << " px ends at " << t.box.right << ", the button starts at " << button.left;
    }
    // Three names in two lines each make six. The count also keeps the loop above from passing
    // without having checked a name.
    EXPECT_EQ(lines, 6) << "each name in two lines";
    // Stricter than in the pager test: no text of the window may be cut, whichever it is.
    EXPECT_EQ(textsCutAcross(doc), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Sizes, SkillNamesTest,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

TEST_F(SkillsWindow, RowMarkupCarriesTooltipsAndLearnState) {
    // Three levels are announced but only two are in the track. Level 3 therefore has no skill
    // behind it and its button comes out disabled ("lb l3 dis").
    json family = fam(0, 300, "Fogo", {{"maxLevel", 3},
                                       {"nextSkillId", 301},
                                       {"levelTrack", json::array({{{"skillId", 300}, {"level", 1}, {"learned", true}},
                                                                   {{"skillId", 301}, {"level", 2}}})}});
    // No name and an explicitly empty track: the row falls back to "Magia #400" and is marked as
    // locked ("row lk").
    json locked = fam(0, 400, "", {{"currentSkillId", 400}, {"levelTrack", json::array()}});
    showSkill({{"families", json::array({family, locked})}});
    openInMap();
    const std::string list = inner("sk-list");
    EXPECT_NE(list.find("data-skilltip=\"300\""), std::string::npos) << list;
    // The requirement tooltip hangs on the next skill, 301, while the level's own tooltip above
    // names the learned 300.
    EXPECT_NE(list.find("data-reqtip=\"301\""), std::string::npos);
    EXPECT_NE(list.find("lb l3 dis"), std::string::npos);
    EXPECT_NE(list.find("rq en"), std::string::npos);
    EXPECT_NE(list.find("Magia #400"), std::string::npos);
    EXPECT_NE(list.find("row lk"), std::string::npos);
}

TEST_F(SkillsWindow, TapOnALevelOnlyActsWhileChoosingABattleCommand) {
    // Kind 2 is a passive skill. In battle it is refused with a toast, which shows that the tap
    // was handled without any command having to be carried out.
    json passive = fam(0, 500, "Passiva", {{"kind", 2}});
    showSkill({{"families", json::array({passive})}});
    openInMap();
    // The point 180, 62 lies on the first level button of the first row; the same tap is repeated
    // in battle below.
    tap(172.0f + 8.0f, 42.0f + 20.0f);
    EXPECT_TRUE(b().skills.skillsOpen) << "outside battle a level tap does nothing";
    EXPECT_TRUE(g().hud->toastText.empty());

    startBattle(usualFighters());
    passIntro();
    EXPECT_FALSE(b().skills.skillsOpen) << "a fight's start closes the open windows";
    // The fight closed the window, so the command choice has to be ready and the window opened
    // again before the second tap.
    cmdReady(1);
    g().openSkills();
    frame();
    tap(172.0f + 8.0f, 42.0f + 20.0f);
    EXPECT_EQ(g().hud->toastText, "Magia passiva não pode ser usada manualmente.");
}

// The window's pointer function itself, fed directly (the mouse's own drags
// through the shell are SkillsDragEndToEndTest's).
TEST_F(SkillsWindow, DragNeedsALearnedSkillAndMoreThanSixDp) {
    // The only level lacks "learned", so nothing in this family can be dragged.
    json unlearned = fam(0, 600, "Gelo", {{"levelTrack", json::array({{{"skillId", 600}, {"level", 1}}})}});
    showSkill({{"families", json::array({unlearned, fam(0, 601, "Raio")})}});
    openInMap();
    const float d = std::max(ui.dpRatio(), 0.5f);
    const float left = (static_cast<float>(renderer.pixelWidth()) / d - 404.0f) / 2.0f;
    const float top = std::max(4.0f, (static_cast<float>(renderer.pixelHeight()) / d - 400.0f) / 2.0f);
    // tap() has no move, so this helper exposes the phases: 0 press, 1 move, 2 release, at window
    // dp.
    const auto at = [&](int phase, float lx, float ly) { g().skillsPointer(phase, (left + lx) * d, (top + ly) * d); };
    // The icon of "Gelo" (row 0 after sorting by id): nothing learned, no drag.
    at(0, 80.0f, 62.0f);
    // A move of 50 dp is far beyond the threshold, so only the missing learned level can be what
    // prevents the drag.
    at(1, 130.0f, 62.0f);
    EXPECT_EQ(b().skills.skillsDragState, 0);
    at(2, 130.0f, 62.0f);
    // The icon of "Raio" (row 1): exactly 6 dp starts nothing, beyond it does.
    at(0, 80.0f, 118.0f);
    // The press alone remembers the skill; the drag state changes only with the distance.
    EXPECT_EQ(b().skills.skillsDragId, 601);
    at(1, 86.0f, 118.0f);
    EXPECT_EQ(b().skills.skillsDragState, 0);
    // 86.5 - 80 = 6.5 dp, just past the limit, while the 6 dp before it did not count.
    at(1, 86.5f, 118.0f);
    EXPECT_EQ(b().skills.skillsDragState, 2);
    at(2, 86.5f, 118.0f);
    EXPECT_EQ(b().skills.skillsDragState, 2) << "stays until the next press";
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

TEST_F(SkillsWindow, TapOnTheLearnButtonAsksForConfirmation) {
    showLearnable();
    // The point lies on the learn button of the first row, which is active because
    // showLearnable()'s family has its requirements met.
    tap(233.0f, 66.0f);
    EXPECT_TRUE(g().isModalOpen());
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// The mouse as the shell hands it on: the interface first, and only what it
// leaves to the game's pointer chain.
class SkillsWindowMouse : public SkillsWindow {
protected:
    void mouse(Uint32 type, float x, float y) {
        shellMouse(ui, g(), type, x, y, MouseReach::PointerChain);
        // A frame after each event lets the next one meet the window and the dialog as this one
        // left them.
        frame();
    }
    void click(float x, float y) {
        // The interface sends a button press to the element it knows to be under the pointer, so
        // the motion has to come before it.
        mouse(SDL_MOUSEMOTION, x, y);
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        mouse(SDL_MOUSEBUTTONUP, x, y);
    }
    // A click on the middle of an element of the shared dialog.
    bool clickModalPart(const std::string& selector) {
        Rml::ElementDocument* doc = g().characterState->modalDoc;
        Rml::Element* e = doc ? doc->QuerySelector(selector) : nullptr;
        // A missing dialog or part is reported to the caller, whose ASSERT ends the test instead
        // of clicking at nothing.
        if (!e) return false;
        click(e->GetAbsoluteLeft() + e->GetOffsetWidth() / 2.0f, e->GetAbsoluteTop() + e->GetOffsetHeight() / 2.0f);
        return true;
    }
    // A click on a point of the skills window (dp from its corner).
    void clickWindow(float lx, float ly) {
        // The same corner calculation as in tap(), but the click travels through the shell, so an
        // open dialog can take it before the window does.
        const float d = std::max(ui.dpRatio(), 0.5f);
        const float left = (static_cast<float>(renderer.pixelWidth()) / d - 404.0f) / 2.0f;
        const float top = std::max(4.0f, (static_cast<float>(renderer.pixelHeight()) / d - 400.0f) / 2.0f);
        click((left + lx) * d, (top + ly) * d);
    }
};

TEST_F(SkillsWindowMouse, EveryAnswerToTheLearnQuestionClosesIt) {
    showLearnable();
    ASSERT_TRUE(passLoadingScreen(0.25));
    struct Answer {
        const char* what;
        const char* selector;  // empty: the veil beside the dialog
        bool learns;
    };
    // The confirmation last: while its request is pending no other is asked.
    for (const Answer& a : std::vector<Answer>{{"Não", "[data-act=\"cancel\"]", false},
                                               {"the close mark", "#sysx", false},
                                               {"beside the dialog", "", false},
                                               {"Sim", "[data-act=\"go\"]", true}}) {
        SCOPED_TRACE(a.what);
        // Each round asks the question anew, which works only if the previous answer left no
        // request pending.
        clickWindow(233.0f, 66.0f);
        ASSERT_TRUE(g().isModalOpen());
        EXPECT_NE(modalMessage(g()).find("aprender:Golpe?"), std::string::npos) << modalMessage(g());
        if (*a.selector) {
            ASSERT_TRUE(clickModalPart(a.selector));
        } else {
            // Window pixel 6, 6 is in the far corner, on the veil and away from the dialog.
            click(6.0f, 6.0f);
        }
        EXPECT_FALSE(g().isModalOpen());
        // Closing is common to all four answers; only "Sim" may leave a request behind.
        EXPECT_EQ(b().skills.learnPending, a.learns);
    }
}

}  // namespace
}  // namespace qz::test
