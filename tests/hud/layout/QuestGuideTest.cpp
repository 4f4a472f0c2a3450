// The quest guide: its markup from the accepted quests the service pushes,
// the links in it and what a click on each does, the view in the HUD drawn
// through the real renderer, and the drag by its title given straight to the
// game's pointer chain (the player's mouse through the shell's routing is
// tests/hud/layout/HudShellDragTest.cpp).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "character/CharacterState.h"
#include "hud/HudEditState.h"
#include "hud/QuestGuide.h"
#include "quests/QuestsState.h"
#include "rml/Rml.h"
#include "tests/hud/layout/LayoutFixture.h"
#include "support/ModalClicks.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Pushes quest lists into a running game and checks the guide's markup together with its list of
// links. The two belong together: the data-id of a button in the markup is the index of its entry
// in the list, and guideLinkClick takes that same index. A test enters a map first, since the NPCs
// pushed there help decide what a click does, then calls accept and reads markup() and links().
// Both return references into the HUD state, so they show the latest push and a value needed later
// has to be copied. The last tests follow the guide into the drawn frame, the pointer handling and
// the saved layout file.
class QuestGuide : public LayoutTest {
protected:
    // Builds a new game on every call, so a loop that calls it per case starts with a fresh player
    // position and no quests from the case before. A failed ASSERT in here leaves only this
    // helper, not the test that called it.
    void enterMapNumber(int mapId) {
        makeGame();
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"state", {{"posX", 500}, {"posY", 400}}},
                                              {"scene", {{"mapId", mapId}, {"name", "Praça"}, {"width", 2000},
                                                         {"height", 1500}, {"sceneObjects", json::array()}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
        ASSERT_EQ(game->world->mapId, mapId);
        // The NPCs are sent after the map has been entered, as an object keyed by the id in text
        // form. The same two arrive whatever the map number, and both stand away from the player's
        // start at (500, 400), so walking to either is a real move.
        game->handleEvent({"onCreateNpcs", json::array({{{"501", {{"nid", 501}, {"name", "Ferreiro Bruno"},
                                                                   {"resCode", "2060090000001"}, {"x", 640}, {"y", 420}}},
                                                         {"502", {{"nid", 502}, {"name", "Guarda"},
                                                                  {"resCode", "2060100000002"}, {"x", 380}, {"y", 560}}}}})});
        resize(800, 600);
    }
    // The quests are passed on as they come, without checking that they are a list, which lets a
    // case send a plain string. Each call replaces what the guide showed before.
    void accept(const json& quests) { game->handleEvent({"onQuestGuideSync", json::array({{{"accepted", quests}}})}); }
    const std::string& markup() { return game->hud->edit.guideMarkup; }
    const std::vector<GuideLink>& links() { return game->hud->edit.guideLinks; }
    // Spells out one link exactly as the guide must write it. The index is the link's place in
    // links(), which is not always its place on screen.
    static std::string button(int index, const char* colour, const std::string& text) {
        return "<button class=\"gl hit\" data-act=\"guide-link\" data-id=\"" + std::to_string(index) +
               "\" style=\"color:" + colour + "\">" + text + "</button>";
    }
    // Steps on by one character after each hit, not by the length of the part, so overlapping hits
    // would count too.
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

// Quests built without a takeDate all get 0 and therefore tie; a test about order has to pass
// dates.
json quest(int qid, const std::string& name, double takeDate = 0) {
    return {{"qid", qid}, {"name", name}, {"takeDate", takeDate}};
}

// Here c is the amount reached and n the amount needed, shown as "c/n". The kind is taken as json
// because the guide must read the number 1 and the text "1" alike.
json req(json kind, int c, int n, const std::string& name, int ord = 0) {
    return {{"kind", std::move(kind)}, {"c", c}, {"n", n}, {"name", name}, {"ord", ord}};
}

// The quest has no requirements, so its hand-in NPC is listed straight away. The name takes link 0
// and the NPC link 1, and color 2 becomes #0066FF.
TEST_F(QuestGuide, MarkupOfOneQuestWithItsHandInNpc) {
    enterMapNumber(1001);
    json q = quest(1, "Ronda");
    q["color"] = 2;
    q["finishNpc"] = 502;
    q["finishNpcName"] = "Guarda";
    q["finishNpcMap"] = 1001;
    accept(json::array({q}));
    EXPECT_EQ(markup(), "<div><div class=\"qn\">" + button(0, "#0066FF", "Ronda") +
                            "</div><div class=\"qr\">• Encontrar[" + button(1, "#ffcc00", "Guarda") + "]</div></div>");
    ASSERT_EQ(links().size(), 2u);
    EXPECT_EQ(links()[0].kind, GuideLink::Quest);
    EXPECT_EQ(links()[1].kind, GuideLink::Npc);
    EXPECT_EQ(links()[1].targetId, 502);
    // The HUD shows it at the next frame.
    frame();
    // Looks in the document itself, because guideMarkup changes with the push while the element is
    // only filled when a frame runs.
    Rml::Element* text = game->hudDoc->GetElementById("guide-text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetInnerRML(), markup());
}

// Every row is one push into the same game, followed by texts that must appear, texts that must
// not, and a check of its own for order or links.
TEST_F(QuestGuide, QuestsAndRequirementsAsListed) {
    enterMapNumber(1001);
    struct Case {
        const char* name;
        json accepted;
        std::vector<std::string> shown, hidden;
        std::function<void()> check;
    };
    // The dates fall from 99 for Q1 to 94 for Q6. The newest quest goes first and five are shown,
    // so Q6 is the one left out.
    json six = json::array();
    for (int i = 1; i <= 6; ++i) six.push_back(quest(i, "Q" + std::to_string(i), 100 - i));
    json reqs = quest(9, "Provas");
    // Items (kind 1) are shown first and the others follow by ord, yet links are numbered by ord
    // alone: Pedra has ord 3, so it leads the list as link 3, ahead of Falar (1) and Lobo (2).
    // Entry d needs 0, e is of kind 4 and f is not an object, and none of them gets a line. With
    // no colour given, a finished requirement is white and an open one red.
    reqs["requirementProgress"] = {{"a", req(3, 5, 5, "Falar", 1)}, {"b", req("1", 5, 5, "Pedra", 3)},
                                   {"c", req(2, 0, 1, "Lobo【Floresta】", 2)}, {"d", req(1, 0, 0, "Nada")},
                                   {"e", req(4, 0, 3, "Outro")}, {"f", "texto"}};
    json done = quest(10, "Pronta");
    // The only requirement stands at 2/2, so its line disappears and the hand-in NPC takes its
    // place, leaving two links in all.
    done["requirementProgress"] = {{"a", req(1, 2, 2, "Pedra")}};
    done["finishNpc"] = 501;
    done["finishNpcName"] = "Ferreiro Bruno";
    json classNpcs = quest(11, "Classe");
    // Of the three entries one has an empty name and one is a bare number; both are skipped
    // without using up a link index. Lenhadora keeps her map 1002 although the player is on 1001.
    classNpcs["classNpcs"] = json::array({{{"id", 1}, {"name", ""}}, {{"id", 601}, {"map", 1002}, {"name", "Lenhadora"}}, 5});
    // A name may have 9 characters; a longer one is cut to 7 plus "...". "Caçadores!" has 10 and
    // becomes "Caçador...", where counting bytes would stop one letter earlier because ç takes
    // two. The link keeps the full name.
    json named = json::array({quest(20, "Abcdefghij", 3), quest(21, "Abcdefghi", 2), quest(22, "Caçadores!", 1)});
    // The lastTime of 60 is what adds "(limite de tempo)" after the name.
    named[2]["lastTime"] = 60;
    json colours = quest(30, "Cores");
    // Both requirements carry color 1, which is green. Only the second has a gc, and its 3
    // replaces the green with #FF33FF.
    colours["requirementProgress"] = {{"a", {{"kind", "1"}, {"c", 0}, {"n", 1}, {"name", "Verde"}, {"color", 1}}},
                                      {"b", {{"kind", "1"}, {"c", 0}, {"n", 1}, {"name", "Rosa"}, {"color", 1}, {"gc", 3}}}};
    // The checks capture by reference and run after their own row has been pushed, so markup() and
    // links() inside them give that row's result.
    const std::vector<Case> cases = {
        {"SixQuestsShowFive", six, {"Q1", "Q5"}, {"Q6"}, [&] { EXPECT_EQ(count(markup(), "class=\"qn\""), 5u); }},
        {"SameDateLargerIdFirst", json::array({quest(10, "Dez", 5), quest(20, "Vinte", 5)}), {}, {},
         [&] { EXPECT_LT(markup().find("Vinte"), markup().find("Dez")); }},
        {"RequirementsInOrderItemsFirst", json::array({reqs}),
         {"• " + button(3, "#FFFFFF", "Pedra") + " (Completa)", button(1, "#FFFFFF", "Falar") + " (5/5)",
          button(2, "#FF0000", "Lobo") + " (0/1)"},
         {"Nada", "Outro", "Encontrar", "Floresta"},
         [&] {
             EXPECT_LT(markup().find("Pedra"), markup().find("Falar"));
             EXPECT_LT(markup().find("Falar"), markup().find("Lobo"));
             // The size is asserted because the two lines below index into the list. A failure
             // leaves only this lambda, and the loop goes on with the next row.
             ASSERT_EQ(links().size(), 4u);
             EXPECT_EQ(links()[1].progress, "5/5");
             EXPECT_EQ(links()[2].kind, GuideLink::Requirement);
         }},
        {"DoneQuestShowsItsNpc", json::array({done}),
         {"<div class=\"qr\">• Encontrar[" + button(1, "#ffcc00", "Ferreiro Bruno") + "]</div>"}, {"Pedra"},
         [&] { EXPECT_EQ(links().size(), 2u); }},
        {"ClassNpcsWithANameOnly", json::array({classNpcs}), {"Encontrar[" + button(1, "#ffcc00", "Lenhadora")}, {},
         [&] {
             ASSERT_EQ(links().size(), 2u);
             EXPECT_EQ(links()[1].mapId, 1002);
         }},
        {"LongNamesAreCutByCharacters", named,
         {">Abcdefg...<", ">Abcdefghi<", ">Caçador... (limite de tempo)<"}, {"Abcdefghij"},
         [&] { EXPECT_EQ(links()[0].name, "Abcdefghij"); }},
        {"GcWinsOverColour", json::array({colours}), {button(1, "#00FF00", "Verde"), button(2, "#FF33FF", "Rosa")}, {},
         [] {}},
        {"NotAListShowsNothing", json("quests"), {"<div></div>"}, {"qn"}, [&] { EXPECT_TRUE(links().empty()); }},
        {"MarkupInNamesIsText", json::array({quest(40, "<b>x")}), {"&lt;b&gt;x"}, {"<b>"}, [] {}},
    };
    for (const Case& c : cases) {
        // The guide still holds the previous row's quests here, so the row that sends a string
        // also proves that a value which is not a list empties the guide.
        accept(c.accepted);
        for (const std::string& s : c.shown) EXPECT_NE(markup().find(s), std::string::npos) << c.name << ": " << s << "\n" << markup();
        for (const std::string& s : c.hidden) EXPECT_EQ(markup().find(s), std::string::npos) << c.name << ": " << s;
        c.check();
    }
    // A push without "accepted" leaves the guide as it is.
    const std::string before = markup();
    // The guide is not empty at this point, so keeping it can be told from clearing it. The
    // comparison needs the copy taken before, since markup() is a reference and would always equal
    // itself.
    game->handleEvent({"onQuestGuideSync", json::array({{{"outra", 1}}})});
    EXPECT_EQ(markup(), before);
}

// Among equal dates the order comes from when each quest was first seen, which the game has to
// remember from one push to the next.
TEST_F(QuestGuide, AQuestKeepsItsPlaceOnceSeen) {
    enterMapNumber(1001);
    accept(json::array({quest(50, "Cinquenta", 7)}));
    // Seen later but with a smaller id: among equal dates the one seen last goes first.
    accept(json::array({quest(50, "Cinquenta", 7), quest(5, "Cinco", 7)}));
    // Quest 50 is in both pushes, but its second appearance does not count as new. Ordering by id
    // alone would put it before quest 5.
    EXPECT_LT(markup().find("Cinco"), markup().find("Cinquenta"));
    // Six quests: the sixth shows once one of the five leaves.
    json six = json::array();
    // Dates run from 9 down to 4, so Z6 is the oldest and the one beyond the five places.
    for (int i = 1; i <= 6; ++i) six.push_back(quest(100 + i, "Z" + std::to_string(i), 10 - i));
    accept(six);
    EXPECT_EQ(markup().find("Z6"), std::string::npos);
    // Removes Z1, the first shown. The remaining five all fit, and Z6 must come back without any
    // change to its own data.
    six.erase(0);
    accept(six);
    EXPECT_NE(markup().find("Z6"), std::string::npos);
}

// The index arrives as a double and is cut, not rounded: 2.9 gives the colour of 2. Anything below
// 0 and NaN give white, anything from 8 up gives black. The range has to be settled on the double
// itself, because converting 1e300 or NaN to int is undefined in C++.
TEST_F(QuestGuide, ColourIndexes) {
    struct Case {
        double index;
        const char* colour;
    };
    for (const Case& c : {Case{0, "#FFFFFF"}, Case{1, "#00FF00"}, Case{2.9, "#0066FF"}, Case{3, "#FF33FF"},
                          Case{4, "#FA5B05"}, Case{5, "#FF0000"}, Case{6, "#33CCAA"}, Case{7, "#33CCAA"},
                          Case{8, "#000000"}, Case{9, "#000000"}, Case{1e300, "#000000"}, Case{-1, "#FFFFFF"},
                          Case{-1e300, "#FFFFFF"}, Case{std::nan(""), "#FFFFFF"}})
        EXPECT_STREQ(questColour(c.index), c.colour) << c.index;
}

// Each row gives a quest a single NPC, which is then link 1, and clicks it. An NPC with id 0 is
// found by its name, and map 0 means looking on the current map. Another map answers with a
// teleport and no walk. On maps 514 and 69 the click is refused even though Guarda stands there,
// so the maze rule comes before the search for the NPC; 515 walks as usual.
TEST_F(QuestGuide, ClickingALink) {
    struct Case {
        const char* name;
        int mapId;
        json link;  // the hand-in NPC of the quest: name, id, map
        std::string toast;
        bool walks;
    };
    const Case cases[] = {
        {"NpcHereById", 1001, {{"name", "Guarda"}, {"id", 502}, {"map", 1001}}, "Indo até Guarda.", true},
        {"NpcHereByName", 1001, {{"name", "Ferreiro Bruno"}, {"id", 0}, {"map", 0}}, "Indo até Ferreiro Bruno.", true},
        {"NpcNotHere", 1001, {{"name", "Sumido"}, {"id", 999}, {"map", 1001}}, "Esse NPC não está nesse mapa!", false},
        {"NpcWithoutMap", 1001, {{"name", "Sumido"}, {"id", 999}, {"map", 0}}, "Esse NPC não está nesse mapa!", false},
        {"NpcOnAnotherMap", 1001, {{"name", "Lenhadora"}, {"id", 601}, {"map", 1002}}, "Teleportando...", false},
        {"MazeMap", 514, {{"name", "Guarda"}, {"id", 502}, {"map", 514}},
         "No labirinto não há auxílio de caminho: vá por conta própria.", false},
        {"MapFifteenIsNoMaze", 515, {{"name", "Guarda"}, {"id", 502}, {"map", 515}}, "Indo até Guarda.", true},
        {"MapSixtyNineIsAMaze", 69, {{"name", "Guarda"}, {"id", 502}, {"map", 69}},
         "No labirinto não há auxílio de caminho: vá por conta própria.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterMapNumber(c.mapId);
        json q = quest(1, "Ronda");
        // Every entry carries a position, also the NPC that is not on the map. That row must still
        // be refused, so coordinates alone are not enough to start a walk.
        q["classNpcs"] = json::array({{{"name", c.link["name"]}, {"id", c.link["id"]}, {"map", c.link["map"]},
                                       {"x", 700}, {"y", 450}}});
        accept(json::array({q}));
        ASSERT_EQ(links().size(), 2u);
        // Clears any message left from entering the map, so the text compared below can only come
        // from the click.
        game->showToast("");
        const float x0 = game->player.x, y0 = game->player.y;
        guideLinkClick(*game, 1);
        EXPECT_EQ(toast(), c.toast);
        // No frame runs between the click and this line. A walk that has only been started shows
        // in the moving flag, while the coordinates catch a change made at once.
        const bool moved = game->player.moving || game->player.x != x0 || game->player.y != y0;
        EXPECT_EQ(moved, c.walks);
    }
}

// The links are the quest (0), Pele (1), Vazio (2) and Lobo (3). A click on a requirement opens a
// modal box, and a click on the quest opens its tip.
TEST_F(QuestGuide, RequirementBoxesQuestTipsAndStaleLinks) {
    enterMapNumber(1001);
    json q = quest(77, "Caça");
    q["info"] = "Cace lobos.";
    q["requirementProgress"] = {
        {"a", {{"kind", 1}, {"c", 1}, {"n", 3}, {"name", "Pele"}, {"desc", "Pele <macia>"}, {"location", "Bosque"}, {"ord", 1}}},
        {"b", {{"kind", 2}, {"c", 0}, {"n", 1}, {"name", "Vazio"}, {"ord", 2}}},
        {"c", {{"kind", 2}, {"type", 12}, {"itemId", 9101}, {"c", 0}, {"n", 2}, {"name", "Lobo"}, {"ord", 3}}}};
    accept(json::array({q}));
    ASSERT_EQ(links().size(), 4u);
    struct Case {
        std::size_t index;
        std::string title, message;
    };
    // The box has one line each for description, place and progress, and a missing field leaves no
    // empty line: Vazio shows its progress only. The description is escaped, so "<macia>" is read
    // as text.
    for (const Case& c : {Case{1, "Pele", "Pele &lt;macia&gt;<br/>Local: Bosque<br/>Progresso: 1/3"},
                          Case{2, "Vazio", "Progresso: 0/1"}}) {
        guideLinkClick(*game, c.index);
        ASSERT_TRUE(game->isModalOpen()) << c.index;
        EXPECT_EQ(modalMessage(*game), c.message);
        // The box is closed before the next row, otherwise isModalOpen would already be true there
        // and prove nothing.
        EXPECT_TRUE(clickModal(*game, "cancel"));
        EXPECT_FALSE(game->isModalOpen());
    }
    // Vazio and Lobo are both of kind 2. It is the type and itemId on Lobo that turn its link into
    // a Monster with 9101 as target.
    EXPECT_EQ(links()[3].kind, GuideLink::Monster);
    EXPECT_EQ(links()[3].targetId, 9101);
    // The quest's own link opens its tip.
    guideLinkClick(*game, 0);
    EXPECT_EQ(jsonId(game->questsState->questTipQuest, "qid"), 77);
    // A link index the guide no longer has does nothing.
    guideLinkClick(*game, 99);
    // The guide has four links, so index 99 must be turned away before the list is read. The tip
    // opened just above is no modal either, or this would fail.
    EXPECT_FALSE(game->isModalOpen());
}

TEST_F(QuestGuide, TheGuideIsDrawnInTheHud) {
    writePlainImageSettings();
    enterMapNumber(1001);
    json q = quest(1, "Rosa");
    q["color"] = 3;  // #FF33FF: no other part of the HUD uses it
    q["classNpcs"] = json::array({{{"name", "Guarda"}, {"id", 502}, {"map", 1001}}});
    passLoading();
    // Counts pixels near #FF33FF, which is (255, 51, 255). The limits leave room for letter edges
    // blended with the background. The buffer holds four bytes per pixel and the fourth is
    // ignored.
    auto magenta = [&] {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        int n = 0;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4)
            if (px[i] > 200 && px[i + 1] < 120 && px[i + 2] > 200) ++n;
        return n;
    };
    frame();
    // This zero is what ties the later count to the guide: nothing else on the screen passes the
    // colour test.
    EXPECT_EQ(magenta(), 0);
    accept(json::array({q}));
    frame();
    frame();
    EXPECT_GT(magenta(), 10) << "the quest's name in its colour";
    // Pictures are written only when QZ_TEST_SHOTS names a folder. Unset gives null and set but
    // empty gives "", and both skip the block, so the checks above never depend on it.
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir) {
        renderer.requestScreenshot(std::string(dir) + "/quest-guide-800.png");
        frame();
        resize(1920, 1080);
        frame();
        frame();
        renderer.requestScreenshot(std::string(dir) + "/quest-guide-1920.png");
        frame();
    }
}

// Goes through one whole drag: press (0), moves (1) and release (2), with the layout checked on
// the way and the saved file at the end.
TEST_F(QuestGuide, DraggingTheTitleMovesTheGuideAndSavesIt) {
    enterMapNumber(1001);
    // Without quests the guide is not shown, and its title takes nothing.
    passLoading();
    // The element is in the document even when the guide is hidden. Passing true to IsVisible
    // counts its ancestors too, so a title inside a hidden parent is reported as not visible.
    Rml::Element* shownTitle = game->hudDoc->GetElementById("guide-title");
    ASSERT_NE(shownTitle, nullptr);
    EXPECT_FALSE(shownTitle->IsVisible(true));
    accept(json::array({quest(1, "Ronda")}));
    frame();
    frame();
    Rml::Element* title = game->hudDoc->GetElementById("guide-title");
    ASSERT_NE(title, nullptr);
    // The middle of the title where the layout draws it (pixels).
    const float left = title->GetAbsoluteLeft() / dp(), top = title->GetAbsoluteTop() / dp();
    // Element positions are in pixels and are divided by dp() to get layout units.
    // hudAnchoredPoint then moves the point to where the active layout puts block 3, and the next
    // line turns it back into pixels for the pointer.
    const HudPoint at = hudAnchoredPoint(*game, 3, left + title->GetOffsetWidth() / dp() / 2, top + 4);
    const float x = at.x * dp(), y = at.y * dp();
    ASSERT_TRUE(hitGuideTitle(*game, x, y));
    EXPECT_FALSE(hitGuideTitle(*game, x, y + 200 * dp()));
    // The press is not taken; a move under 6 dp is not either.
    EXPECT_FALSE(game->handlePointer(0, x, y));
    // The press returns false, yet it has already made a layout and selected it, because the
    // offsets of the drag need a saved layout to be stored in.
    ASSERT_EQ(game->hud->hudLayouts.size(), 1u);
    EXPECT_EQ(game->hud->hudLayouts[0].name, "Meu HUD");
    EXPECT_EQ(game->hud->hudActive, 0);
    EXPECT_FALSE(game->handlePointer(1, x + 3 * dp(), y));
    // Once past 6 dp, the full distance from the press counts and the threshold is not taken off:
    // 40 dp to the left gives dx -40, not -34.
    EXPECT_TRUE(game->handlePointer(1, x - 40 * dp(), y + 20 * dp()));
    EXPECT_NEAR(hudLayoutItem(*game, 3).dx, -40, 1e-3);
    EXPECT_NEAR(hudLayoutItem(*game, 3).dy, 20, 1e-3);
    // Far past the top-left corner: kept inside the window.
    EXPECT_TRUE(game->handlePointer(1, x - 5000, y - 5000));
    // Takes the corner of the block without any layout and maps it through the active one. It
    // lands on (0, 0), so this drag reaches the very edge, while blocks dragged in the editor stop
    // 2 dp inside.
    const HudBox home = hudSlotRect(*game, 3, false);
    const HudPoint corner = hudAnchoredPoint(*game, 3, home.x, home.y);
    EXPECT_NEAR(corner.x, 0, 1e-2);
    EXPECT_NEAR(corner.y, 0, 1e-2);
    EXPECT_TRUE(game->handlePointer(2, x - 5000, y - 5000));
    const json file = jsonParse(readFile(cache / "hud.json"));
    // file is const, and the const operator[] of nlohmann::json must not be given a missing key,
    // so the key is asserted before it is read.
    ASSERT_TRUE(file.contains("hudLayouts")) << file.dump();
    EXPECT_EQ(file["hudLayouts"][0]["name"], "Meu HUD");
    // Not while the editor is open.
    game->openHudEditor();
    EXPECT_FALSE(game->handlePointer(0, x, y));
    EXPECT_FALSE(game->handlePointer(1, x + 50, y));
}

}  // namespace
}  // namespace qz::test
