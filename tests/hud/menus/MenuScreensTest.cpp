// The menu screens through the program's own paths: the events of the
// sign-in flow, the clicks of the documents and the per-frame view.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/StartState.h"
#include "hud/HudState.h"
#include "hud/menus/Menus.h"
#include "net/SavedAccounts.h"
#include "rml/Rml.h"
#include "rml/core/ElementText.h"
#include "support/ScreenText.h"
#include "tests/game/GameFixture.h"
#include "tests/hud/menus/TextSearch.h"

namespace qz::menu_screens_test {
namespace {

using json = nlohmann::json;

using menus_test::count;
using menus_test::has;

// Service events and clicks are fed to a whole game, and the resulting markup, element classes and
// game fields are compared with what a player should see. An event or click changes the game's
// fields and redraws lists such as the roster, while the status line and the visible document are
// checked after frame(). The plain TEST cases need no game and call the functions for world load,
// world switch and class table directly. Within one test the game keeps its state, so the table
// tests send the full list or set the screen state again for each row.
class MenuScreensTest : public test::GameTest {
protected:
    // gtest makes a new fixture for each test and runs this first, so `game` exists before a test
    // body touches it. The base part must come before makeGame().
    void SetUp() override {
        test::GameTest::SetUp();
        makeGame();
    }
    // A missing document or element gives "<missing>" rather than an empty text, so a comparison
    // with "" fails when the id is gone instead of passing by accident.
    std::string inner(Rml::ElementDocument* doc, const char* id) {
        Rml::Element* e = doc ? doc->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<missing>");
    }
    // A missing element counts as not having the class, so EXPECT_FALSE on this also passes for a
    // wrong id. The document itself must not be null.
    bool classOn(Rml::ElementDocument* doc, const char* id, const char* cls) {
        Rml::Element* e = doc->GetElementById(id);
        return e && e->IsClassSet(cls);
    }
    // Without the element the result is empty, and a search for a splash path in it fails.
    std::string stageArt() {
        Rml::Element* e = game->lobbyDoc->GetElementById("stage-art");
        return e ? e->GetLocalProperty("decorator") : std::string();
    }
    // The assertion leaves only this helper: the test is marked as failed, but its next lines
    // still run.
    void click(Rml::ElementDocument* doc, const char* id) {
        Rml::Element* e = doc->GetElementById(id);
        ASSERT_NE(e, nullptr) << id;
        e->Click();
    }
    // Each pair is {clients, max}. Ids count from 1 in list order, so the third pair becomes world
    // 3.
    static json worlds(const std::vector<std::pair<int, int>>& loads) {
        json list = json::array();
        int id = 1;
        for (const auto& [clients, max] : loads) list.push_back({{"id", id++}, {"clients", clients}, {"max", max}});
        return list;
    }
};

// ---- world lists -------------------------------------------------------------

TEST(WorldLoad, ClassesFromTheBottomRowUp) {
    struct Case {
        int clients, max;
        int level;
        const char* word;
        float fill;
    };
    // The rows stand on both sides of the limits: 20 of 100 is still level 0 and 21 is level 1, 69
    // is level 2 and 70 is level 3. From 100 on the world is full and the fill stays at 1, even
    // for 250. A maximum of zero or less, or a negative client count, gives an empty world.
    const Case cases[] = {
        {20, 100, 0, "VAZIO", 0.2f},       {21, 100, 1, "BOM", 0.21f},       {30, 100, 1, "BOM", 0.3f},
        {69, 100, 2, "CHEIO", 0.69f},      {70, 100, 3, "MUITO CHEIO", 0.7f}, {99, 100, 3, "MUITO CHEIO", 0.99f},
        {100, 100, 4, "LOTADO", 1.0f},     {250, 100, 4, "LOTADO", 1.0f},     {5, 0, 0, "VAZIO", 0.0f},
        {0, -3, 0, "VAZIO", 0.0f},         {-5, 10, 0, "VAZIO", 0.0f},
        {2147483647, 2147483647, 4, "LOTADO", 1.0f},  // ten times either would overflow an int
        {1073741824, 2147483647, 2, "CHEIO", 0.5f},
    };
    for (const Case& c : cases) {
        const WorldLoad load = worldLoad(c.clients, c.max);
        EXPECT_EQ(load.level, c.level) << c.clients << "/" << c.max;
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(load.word, c.word) << c.clients << "/" << c.max;
        EXPECT_NEAR(load.fill, c.fill, 1e-6) << c.clients << "/" << c.max;
    }
}

TEST_F(MenuScreensTest, WorldListShowsSixRowsWithTheirLoad) {
    // The first five loads bring out the states s0 to s4 in order. The sixth has a maximum of 0,
    // and the seventh is there to be left out.
    game->handleEvent({"qz:worlds", worlds({{20, 100}, {30, 100}, {69, 100}, {70, 100}, {100, 100}, {1, 0}, {3, 50}})});
    const std::string grid = inner(game->worldsDoc, "grid");
    EXPECT_EQ(count(grid, "class=\"world\""), 6) << grid;
    EXPECT_FALSE(has(grid, "MUNDO 07"));
    // The bar is 52dp wide when full, so 20 of 100 gives 0.2 * 52 = 10.4dp. Rows stand 48dp apart,
    // which puts the second at 48dp and the third at 96dp.
    EXPECT_TRUE(has(grid, "<div class=\"world\" data-act=\"world\" data-id=\"1\" style=\"top:0dp;\"><div "
                          "class=\"name\">MUNDO 01</div><div class=\"state s0\">VAZIO</div><div class=\"track\"/>"
                          "<div class=\"fill\" style=\"width:10.4dp;\"/><div class=\"count\">20/100</div>"
                          "<div class=\"go\">ENTRAR</div></div>"))
        << grid;
    EXPECT_TRUE(has(grid, "top:48dp;\"><div class=\"name\">MUNDO 02</div><div class=\"state s1\">BOM"));
    EXPECT_TRUE(has(grid, "top:96dp;\"><div class=\"name\">MUNDO 03</div><div class=\"state s2\">CHEIO"));
    EXPECT_TRUE(has(grid, "<div class=\"state s3\">MUITO CHEIO"));
    EXPECT_TRUE(has(grid, "<div class=\"state s4\">LOTADO</div><div class=\"track\"/><div class=\"fill\" "
                          "style=\"width:52.0dp;\"/>"));
    EXPECT_EQ(game->screenState, kScreenWorlds);
    // The event has already set screenState; the frame comes before the question which document is
    // visible.
    frame();
    EXPECT_TRUE(ui.isDocumentVisible(game->worldsDoc));
    EXPECT_FALSE(ui.isDocumentVisible(game->loginDoc));
}

// The height is written through the last argument: 40dp above the rows, 32dp for each row and 22dp
// below, so two rows give 40 + 64 + 22 = 126.
TEST(WorldSwitch, HeightFollowsTheRows) {
    std::vector<WorldEntry> two(2);
    two[0].id = 1, two[0].clients = 10, two[0].max = 100;
    two[1].id = 2, two[1].clients = 100, two[1].max = 100;
    int height = 0;
    // The second argument is the id of the current world. Its row gets the class "cur" and the
    // word ATUAL where the other row offers ENTRAR.
    const std::string rml = worldSwitchRml(two, 2, height);
    EXPECT_EQ(height, 126);
    EXPECT_TRUE(has(rml, "<div class=\"wt\">Trocar de Mundo</div><div class=\"wx\" data-act=\"wclose\">X</div>"));
    EXPECT_TRUE(has(rml, "<div class=\"wr\" data-act=\"wsel\" data-id=\"1\" style=\"top:40dp;\"><div "
                         "class=\"n\">MUNDO 01</div><div class=\"st s0\">VAZIO</div><div class=\"tk\"/><div "
                         "class=\"fl\" style=\"width:5.2dp;\"/><div class=\"go\">ENTRAR</div></div>"))
        << rml;
    EXPECT_TRUE(has(rml, "<div class=\"wr cur\" data-act=\"wsel\" data-id=\"2\" style=\"top:72dp;\">"));
    EXPECT_TRUE(has(rml, "<div class=\"go\">ATUAL</div>"));
    EXPECT_TRUE(has(rml, "<div class=\"wm\" style=\"top:104dp;\">Você continua no mesmo mapa e posição.</div>"));

    // Without worlds there is a loading message and a fixed height of 92, not the 62 that the row
    // formula would give for zero rows.
    const std::string none = worldSwitchRml({}, 0, height);
    EXPECT_EQ(height, 92);
    EXPECT_TRUE(has(none, "<div class=\"wm\" style=\"top:46dp;\">Carregando mundos...</div>"));

    std::vector<WorldEntry> seven(7);
    for (int i = 0; i < 7; ++i) seven[static_cast<std::size_t>(i)].id = i + 1;
    EXPECT_EQ(count(worldSwitchRml(seven, 0, height), "data-act=\"wsel\""), 6);
    // The height counts the rows drawn, not the worlds known: 40 + 192 + 22 = 254 for six of the
    // seven.
    EXPECT_EQ(height, 40 + 6 * 32 + 22);
}

TEST_F(MenuScreensTest, LineEventsMarkTheWorldSwitchForRebuild) {
    EXPECT_FALSE(game->hud->menus.worldListDirty);
    game->handleEvent({"qz:lines", worlds({{1, 10}})});
    EXPECT_TRUE(game->hud->menus.worldListDirty);
    // Drawing takes the mark away. Without this step the last check would pass on the mark left by
    // "qz:lines" and say nothing about "qz:line".
    renderWorldSwitch(*game);
    EXPECT_FALSE(game->hud->menus.worldListDirty);
    game->handleEvent({"qz:line", json{{"lineId", 1}, {"sameChar", true}}});
    EXPECT_TRUE(game->hud->menus.worldListDirty);
}

// ---- saved accounts ------------------------------------------------------------

TEST_F(MenuScreensTest, SavedAccountRowsAndTheirSubtitles) {
    // The three accounts cover the three subtitles: no character known, a character with a level,
    // and a character with level 0.
    game->savedAccounts.remember("semnada", "");
    game->savedAccounts.remember("<ana>", "");
    game->savedAccounts.updateCharacter("<ana>", "Aurélia", "Médico", 12);
    game->savedAccounts.remember("nivelzero", "");
    // Level 0 is treated as unknown: the subtitle goes straight from the name to the hint, with no
    // "Nv 0".
    game->savedAccounts.updateCharacter("nivelzero", "Bento", "", 0);
    game->renderSavedAccounts();
    const std::string rows = inner(game->loginDoc, "slist");
    EXPECT_EQ(count(rows, "class=\"srow nokey\""), 3) << rows;
    // The row and its delete button both carry the account's index in the list, counted from 0,
    // which is what savedAccountAction gets as its id.
    EXPECT_TRUE(has(rows, "<div class=\"srow nokey\" data-act=\"go\" data-id=\"0\"><div class=\"sname\">semnada</div>"
                          "<div class=\"ssub\">toque para digitar a senha</div><div class=\"sdel\" data-act=\"del\" "
                          "data-id=\"0\">X</div></div>"))
        << rows;
    // The account name is escaped, since "<ana>" would otherwise be read as a tag. The class given
    // to updateCharacter does not show in the subtitle.
    EXPECT_TRUE(has(rows, "<div class=\"sname\">&lt;ana&gt;</div><div class=\"ssub\">Aurélia · Nv 12 · toque para "
                          "digitar a senha</div>"));
    EXPECT_TRUE(has(rows, "<div class=\"ssub\">Bento · toque para digitar a senha</div>"));
    EXPECT_EQ(inner(game->loginDoc, "savedbtn"), "CONTAS SALVAS (3)");
    // Changing the language rewrites the button at once, with the count kept; the test draws
    // neither a frame nor the list again.
    click(game->loginDoc, "flag-us");
    EXPECT_EQ(inner(game->loginDoc, "savedbtn"), "SAVED ACCOUNTS (3)");
}

TEST_F(MenuScreensTest, RemovingTheLastAccountClosesTheListAndSaysSo) {
    game->savedAccounts.remember("bia", "");
    game->renderSavedAccounts();
    game->setSavedAccountsShown(true);
    // The list must really be open here, or the later check that the class "saved" is gone would
    // prove nothing.
    ASSERT_TRUE(classOn(game->loginDoc, "stack", "saved"));
    std::vector<Rml::Element*> deletes;
    game->loginDoc->GetElementsByClassName(deletes, "sdel");
    ASSERT_EQ(deletes.size(), 1u);
    // The click empties "slist", so the element in `deletes` has left the list and is not used
    // again.
    deletes[0]->Click();
    EXPECT_TRUE(game->savedAccounts.accounts().empty());
    EXPECT_EQ(game->statusText, "Conta bia removida deste aparelho.");
    EXPECT_FALSE(classOn(game->loginDoc, "stack", "saved"));
    EXPECT_EQ(inner(game->loginDoc, "slist"), "");
    EXPECT_EQ(inner(game->loginDoc, "savedbtn"), "");
    // statusText changes with the click; the document's status line is read after the next frame.
    // It is styled as an error because no request is running.
    frame();
    EXPECT_EQ(inner(game->loginDoc, "status"), "Conta bia removida deste aparelho.");
    EXPECT_TRUE(classOn(game->loginDoc, "status", "error"));
}

TEST_F(MenuScreensTest, RowActionsOutsideTheIdleLoginAreIgnored) {
    game->savedAccounts.remember("caio", "");
    game->renderSavedAccounts();
    struct Case {
        const char* name;
        ScreenState state;
        const char* act;
        const char* id;
    };
    // The first row has a valid act and index and is refused for the screen state alone. The
    // others are on the login screen and fail by their index or act.
    const Case cases[] = {{"connecting", kScreenConnecting, "del", "0"},
                          {"index past the end", kScreenLogin, "del", "1"},
                          {"negative index", kScreenLogin, "del", "-1"},
                          {"not a number", kScreenLogin, "del", "x"},
                          {"unknown act", kScreenLogin, "editar", "0"}};
    for (const Case& c : cases) {
        // Set for each row, as the state of the row before would otherwise remain.
        game->screenState = c.state;
        // Called directly, because the single row drawn carries only the index 0 and known acts.
        savedAccountAction(*game, c.act, c.id);
        EXPECT_EQ(game->savedAccounts.accounts().size(), 1u) << c.name;
        EXPECT_EQ(game->statusText, "") << c.name;
    }
}

TEST_F(MenuScreensTest, ShowingTheListWithoutAccountsRewritesTheUserField) {
    // The typed text differs from what the field should hold afterwards, so the rewrite can be
    // seen.
    setValueById(game->loginDoc, "user", "digitado");
    game->setSavedAccountsShown(true);
    // The request to show the list is turned down, and the form goes back to game->userName.
    EXPECT_FALSE(game->start->savedAccountsShown);
    EXPECT_FALSE(classOn(game->loginDoc, "stack", "saved"));
    EXPECT_EQ(getValueById(game->loginDoc, "user"), game->userName);
}

// ---- login document -----------------------------------------------------------

TEST_F(MenuScreensTest, StatusErrorStyleFollowsTheScreenState) {
    frame();
    EXPECT_EQ(inner(game->loginDoc, "status"), "Pronto para entrar.");
    setValueById(game->loginDoc, "user", "ana");
    setValueById(game->loginDoc, "pass", "segredo1");
    click(game->loginDoc, "enter");
    EXPECT_EQ(game->statusText, "CONECTANDO");
    // The click sets statusText, but the document's status, the button's text and its "busy" class
    // are compared only after a frame has been drawn.
    frame();
    EXPECT_EQ(inner(game->loginDoc, "status"), "CONECTANDO");
    EXPECT_FALSE(classOn(game->loginDoc, "status", "error"));
    EXPECT_TRUE(classOn(game->loginDoc, "enter", "busy"));
    EXPECT_EQ(inner(game->loginDoc, "enter"), "AGUARDE...");
    // The same text once the request is over is an error.
    game->handleEvent({"qz:failed", json{{"text", "CONECTANDO"}}});
    frame();
    EXPECT_TRUE(classOn(game->loginDoc, "status", "error"));
    EXPECT_FALSE(classOn(game->loginDoc, "enter", "busy"));
    EXPECT_EQ(inner(game->loginDoc, "enter"), "LOGIN");
}

TEST_F(MenuScreensTest, EnterWhileTheSavedListShowsOnlyCopiesTheFields) {
    game->savedAccounts.remember("davi", "");
    game->setSavedAccountsShown(true);
    // This is not the remembered name, so the check on userName shows that the value came from the
    // field and not from the list.
    setValueById(game->loginDoc, "user", "eva");
    setValueById(game->loginDoc, "pass", "segredo1");
    click(game->loginDoc, "enter");
    EXPECT_EQ(game->userName, "eva");
    EXPECT_EQ(game->password, "segredo1");
    // Still the login state: with the list open, Enter starts no connection.
    EXPECT_EQ(game->screenState, kScreenLogin);
}

TEST_F(MenuScreensTest, EnterInRegistrationModeReturnsToTheLoginForm) {
    game->setRegisterMode(true);
    frame();
    EXPECT_EQ(inner(game->loginDoc, "status"), "Escolha usuario, e-mail e senha.");
    setValueById(game->loginDoc, "user", "novo");
    setValueById(game->loginDoc, "pass", "segredo1");
    // In this mode Enter only switches the form. The state stays at login, and after a frame the
    // status is the ordinary ready text again.
    click(game->loginDoc, "enter");
    EXPECT_FALSE(game->start->registerMode);
    EXPECT_FALSE(classOn(game->loginDoc, "stack", "reg"));
    EXPECT_EQ(game->screenState, kScreenLogin);
    frame();
    EXPECT_EQ(inner(game->loginDoc, "status"), "Pronto para entrar.");
}

// ---- character select ---------------------------------------------------------

TEST(ClassTable, NamesAndPictures) {
    struct Case {
        int classId, gender;
        const char* name;
        const char* portrait;
        const char* splash;
    };
    // Portrait numbers are not class ids: class 2 uses picture 6 and class 3 picture 2. Class 7
    // has a portrait for each gender but one splash, and class 8 shows the female pictures even
    // for gender 0. Ids outside the table, 9 and -1 here, get "Classe" with the number, portrait 1
    // of the gender and the splash of class 7.
    const Case cases[] = {
        {1, 0, "Soldado Engenheiro", "img/class-m1.jpg", "splash/eng-masculino.jpg"},
        {2, 1, "Músico Espiritual", "img/class-f6.jpg", "splash/me-feminino.jpg"},
        {3, 0, "Médico da Felicidade", "img/class-m2.jpg", "splash/mf-masculino.jpg"},
        {5, 1, "Caçador Solar", "img/class-f3.jpg", "splash/cs-feminino.jpg"},
        {7, 0, "Elfo Arqueiro", "img/class-m7.jpg", "splash/elf-unisex.jpg"},
        {7, 1, "Elfo Arqueiro", "img/class-f7.jpg", "splash/elf-unisex.jpg"},
        {8, 0, "Feiticeira Sombria", "img/class-f8.jpg", "splash/feiticeira-feminino.jpg"},
        {9, 0, "Classe 9", "img/class-m1.jpg", "splash/elf-unisex.jpg"},
        {-1, 1, "Classe -1", "img/class-f1.jpg", "splash/elf-unisex.jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(className(c.classId), c.name) << c.classId;
        EXPECT_EQ(classPortraitPath(c.classId, c.gender), c.portrait) << c.classId;
        EXPECT_EQ(classSplashPath(c.classId, c.gender), c.splash) << c.classId;
        // Both functions must give the same path, so a change to one has to be made in the other
        // as well.
        EXPECT_EQ(classSplash(c.classId, c.gender), c.splash) << c.classId;
    }
}

TEST_F(MenuScreensTest, RosterCardsAreCentred) {
    struct Case {
        int characters;
        const char* firstCard;
    };
    // The positions follow from a row 620dp wide with gaps of 8dp. One card of 273dp starts at
    // (620 - 273) / 2 = 173.5, and two start at (620 - 554) / 2 = 33. Three would not fit at that
    // width, so they shrink to (620 - 16) / 3 = 201.3 and fill the row from 0.
    const Case cases[] = {
        {1, "style=\"left:173.5dp; width:273.0dp;\""},
        {2, "style=\"left:33.0dp; width:273.0dp;\""},
        {3, "style=\"left:0.0dp; width:201.3dp;\""},
    };
    for (const Case& c : cases) {
        json list = json::array();
        for (int i = 0; i < c.characters; ++i)
            list.push_back({{"cid", i + 1}, {"name", "P" + std::to_string(i)}, {"classId", 2}, {"level", 5}});
        // Each list replaces the one before, so the number of cards equals this row's count.
        game->handleEvent({"qz:characters", json{{"list", list}}});
        const std::string roster = inner(game->lobbyDoc, "roster");
        EXPECT_EQ(count(roster, "data-act=\"char\""), c.characters);
        EXPECT_TRUE(has(roster, c.firstCard)) << c.characters << "\n" << roster;
    }
    // The roster still holds the three cards of the last row, the second of them at 201.3 + 8 =
    // 209.3dp.
    const std::string roster = inner(game->lobbyDoc, "roster");
    EXPECT_TRUE(has(roster, "style=\"left:209.3dp; width:201.3dp;\""));
    EXPECT_TRUE(has(roster, "<div class=\"rl\">Músico Espiritual · Nível 5</div>")) << roster;
    EXPECT_EQ(inner(game->lobbyDoc, "empty"), "");
}

// A character's id comes as a number or as its decimal text: a numeric
// "cid", else "id", else a "cid" written as text.
TEST_F(MenuScreensTest, ACharactersIdIsReadAsANumberOrItsText) {
    const struct {
        json character;
        long long id;
    } cases[] = {{{{"cid", 101}}, 101},   {{{"cid", "101"}}, 101}, {{{"id", "202"}}, 202},
                 {{{"cid", "x"}, {"id", 7}}, 7}, {{{"cid", "9"}, {"id", 7}}, 7}, {{{"cid", "1e308"}}, 0}, {{{"cid", true}}, 0}};
    for (const auto& c : cases) {
        json one = c.character;
        one["name"] = "Heroi";
        game->handleEvent({"qz:characters", json{{"list", json::array({one})}}});
        // A character whose id cannot be read, such as true or "1e308", is not dropped: it stays
        // in the list with the id 0.
        ASSERT_EQ(game->characters.size(), 1u) << one.dump();
        EXPECT_EQ(game->characters[0].id, c.id) << one.dump();
    }
}

TEST_F(MenuScreensTest, UnknownClassShowsTheServiceLabel) {
    // Class 9 is not in the table, so the label sent with the character replaces "Classe 9". The
    // pictures fall back as for any unknown class, and the missing level reads as 0.
    game->handleEvent({"qz:characters",
                       json{{"list", json::array({{{"cid", 4}, {"name", "Zé <x>"}, {"classId", 9}, {"className", "Mago"}}})}}});
    const std::string roster = inner(game->lobbyDoc, "roster");
    EXPECT_TRUE(has(roster, "<img class=\"ico\" src=\"img/class-m1.jpg\"/><div class=\"nm\">Zé &lt;x&gt;</div>"
                            "<div class=\"rl\">Mago · Nível 0</div>"))
        << roster;
    EXPECT_TRUE(has(stageArt(), "splash/elf-unisex.jpg")) << stageArt();
    // The name is escaped on the stage as well as in the roster.
    EXPECT_EQ(inner(game->lobbyDoc, "stage-name"), "Zé &lt;x&gt;");
}

TEST_F(MenuScreensTest, ClassCardsAndAnEmptyWorld) {
    // An empty list still draws the class cards, with the first class chosen, so that a first
    // character can be made.
    game->handleEvent({"qz:characters", json{{"list", json::array()}}});
    const std::string classes = inner(game->lobbyDoc, "classes");
    EXPECT_EQ(count(classes, "data-act=\"class\""), 8);
    EXPECT_TRUE(has(classes, "<div class=\"ccard on\" data-act=\"class\" data-id=\"1\" style=\"top:0dp;\"><div "
                             "class=\"art\"/><img class=\"ico\" src=\"img/class-m1.jpg\"/><div class=\"nm\">SOLDADO "
                             "ENGENHEIRO</div><div class=\"rl\">Tanque</div></div>"))
        << classes;
    // Cards are 33dp apart, so the eighth stands at 7 * 33 = 231dp. It is marked as coming soon,
    // and its role line says so.
    EXPECT_TRUE(has(classes, "<div class=\"ccard soon\" data-act=\"class\" data-id=\"8\" style=\"top:231dp;\">"));
    EXPECT_TRUE(has(classes, "<div class=\"rl\">Em breve</div>"));
    EXPECT_EQ(inner(game->lobbyDoc, "empty"),
              "Nenhum personagem neste mundo. Escolha a classe, digite um nick e toque em +.");
    EXPECT_EQ(inner(game->lobbyDoc, "roster"), "");
    EXPECT_EQ(inner(game->lobbyDoc, "stage-name"), "");
    // A class card chooses the class; the female button follows.
    std::vector<Rml::Element*> cards;
    game->lobbyDoc->GetElementsByClassName(cards, "ccard");
    ASSERT_EQ(cards.size(), 8u);
    // The cards are in class order from 1, so index 4 is class 5.
    cards[4]->Click();
    click(game->lobbyDoc, "g1");
    EXPECT_EQ(game->selectedClass, 5);
    EXPECT_TRUE(classOn(game->lobbyDoc, "g1", "on"));
    EXPECT_FALSE(classOn(game->lobbyDoc, "g0", "on"));
    // The stage follows both choices, class 5 and female, as no character is selected to take
    // their place.
    EXPECT_TRUE(has(stageArt(),
                    "splash/cs-feminino.jpg"));
}

// Each class card's name and role stand whole inside the card: the names are
// the longest single-line texts of the lobby.
TEST_F(MenuScreensTest, ClassCardTextsFitTheirCards) {
    game->handleEvent({"qz:characters", json{{"list", json::array()}}});
    ui.showDocument(game->lobbyDoc);
    // The widths below come from the layout, so the document is shown and updated before they are
    // read.
    game->lobbyDoc->UpdateDocument();
    std::vector<Rml::Element*> cards;
    game->lobbyDoc->GetElementsByClassName(cards, "ccard");
    ASSERT_EQ(cards.size(), 8u);
    int checked = 0;
    for (Rml::Element* card : cards)
        for (int i = 0; i < card->GetNumChildren(); ++i) {
            Rml::Element* line = card->GetChild(i);
            // Skips the card's other children, the art and the icon.
            if (!line->IsClassSet("nm") && !line->IsClassSet("rl")) continue;
            float width = 0;
            // Adds up the runs of the whole text. A name broken over two lines would therefore
            // still be measured at full length and fail, although each line alone might fit.
            for (int j = 0; j < line->GetNumChildren(); ++j)
                if (Rml::Element* text = line->GetChild(j); text->isText())
                    for (const auto& run : text->box().runs) width += run.width;
            // A text without layout would have width 0 and pass the next check, so it is caught
            // here.
            EXPECT_GT(width, 0.0f) << line->GetInnerRML();
            EXPECT_LE(width, line->GetClientWidth()) << line->GetInnerRML();
            ++checked;
        }
    // Eight cards with two lines each. If the class names changed, the loop would check nothing,
    // and this count would tell.
    EXPECT_EQ(checked, 16);
}

// The two lines of a class card stand inside the card's border and apart:
// the name's capitals carry accents that reach about an eighth of a letter
// above the run's box, the role's descenders its bottom.
TEST_F(MenuScreensTest, ClassCardLinesStandInsideTheirCardsApart) {
    game->handleEvent({"qz:characters", json{{"list", json::array()}}});
    ui.showDocument(game->lobbyDoc);
    std::map<Rml::Element*, std::map<std::string, test::ReadText>> lines;  // card -> class -> its text
    for (const test::ReadText& t : test::readableTexts(game->lobbyDoc)) {
        Rml::Element* line = t.element;
        Rml::Element* card = line ? line->GetParentNode() : nullptr;
        if (!card || !card->IsClassSet("ccard")) continue;
        // A text that is not the name is filed as the role. The size check below then makes sure
        // that a card has both, before at() is used.
        lines[card][line->IsClassSet("nm") ? "nm" : "rl"] = t;
    }
    ASSERT_EQ(lines.size(), 8u);
    for (const auto& [card, texts] : lines) {
        ASSERT_EQ(texts.size(), 2u);
        const test::ReadText& name = texts.at("nm");
        const test::ReadText& role = texts.at("rl");
        const test::ScreenBox box = test::screenBox(card);
        // The border is in layout units and the boxes are in screen units. The card's two heights
        // give the scale: a border of 1 on a card 30 high that is drawn 45 high counts as 1.5.
        const float border = card->box().border.top * box.height() / card->GetOffsetHeight();
        // The accents get an eighth of the letter size on top, 2 pixels for a size of 16.
        EXPECT_GE(name.box.top - name.px / 8.0f, box.top + border) << name.text << ": its accents on the border";
        EXPECT_LE(name.box.bottom, role.box.top) << name.text << " runs into " << role.text;
        EXPECT_LE(role.box.bottom, box.bottom - border) << role.text << ": its descenders on the border";
    }
}

TEST_F(MenuScreensTest, CreateButtonChecksInOrder) {
    struct Case {
        const char* name;
        int characters;
        int classCard;  // index of the class card clicked first
        const char* typed;
        const char* status;
        bool error;
    };
    // Each row expects another status than the one before, so a text left over from the last click
    // cannot pass. The first row has two faults, no name and a full account, and shows that the
    // name is reported first.
    const Case cases[] = {
        {"empty name before the limit", 3, 0, "", "Digite o nick do novo personagem.", true},
        {"limit of three", 3, 0, "Novo", "Limite de 3 personagens por conta.", true},
        {"coming soon even with a name", 0, 7, "Novo", "Feiticeira Sombria chega em breve!", true},
        {"sent", 1, 2, "Novo", "Criando personagem...", false},
    };
    for (const Case& c : cases) {
        json list = json::array();
        for (int i = 0; i < c.characters; ++i) list.push_back({{"cid", i + 1}, {"name", "P"}, {"classId", 1}});
        game->handleEvent({"qz:characters", json{{"list", list}}});
        std::vector<Rml::Element*> cards;
        game->lobbyDoc->GetElementsByClassName(cards, "ccard");
        ASSERT_EQ(cards.size(), 8u);
        // Index 7 is class 8, the one not yet available; index 2 is class 3.
        cards[static_cast<std::size_t>(c.classCard)]->Click();
        setValueById(game->lobbyDoc, "newname", c.typed);
        click(game->lobbyDoc, "create");
        EXPECT_EQ(game->statusText, c.status) << c.name;
        EXPECT_EQ(game->statusIsError, c.error) << c.name;
        // A refused name stays in the field to be corrected, and only a request that was sent
        // clears it.
        EXPECT_EQ(getValueById(game->lobbyDoc, "newname"), c.error ? c.typed : "") << c.name;
    }
}

TEST_F(MenuScreensTest, SelectedIndexBeyondTheListShowsTheChosenClass) {
    game->handleEvent({"qz:characters", json{{"list", json::array({{{"cid", 1}, {"name", "Ana"}, {"classId", 3}}})}}});
    std::vector<Rml::Element*> cards;
    game->lobbyDoc->GetElementsByClassName(cards, "ccard");
    cards[1]->Click();  // class 2 chosen while Ana stays selected
    game->renderCharacterSelect();
    // A selected character goes before the chosen class on the stage.
    EXPECT_EQ(inner(game->lobbyDoc, "stage-name"), "Ana");
    // Picking a roster index past the end leaves no character selected.
    std::vector<Rml::Element*> roster;
    game->lobbyDoc->GetElementsByClassName(roster, "pcard");
    ASSERT_EQ(roster.size(), 1u);
    // The list has one character, so 5 lies past its end; the drawn cards never carry such an
    // index themselves.
    roster[0]->SetAttribute("data-id", "5");
    roster[0]->Click();
    EXPECT_EQ(inner(game->lobbyDoc, "stage-name"), "");
    // With nobody selected the stage falls back to class 2, chosen above, in its male form, as no
    // gender button was clicked.
    EXPECT_TRUE(has(stageArt(),
                    "splash/me-masculino.jpg"));
}

}  // namespace
}  // namespace qz::menu_screens_test
