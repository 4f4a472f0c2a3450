// The titles window: loading the list from the service, the preview, tabs,
// search and paging, and saving with one call per changed line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "tests/character/weapon/WeaponFixture.h"

namespace qz::test {
namespace weapon_titles_window {

// The window is driven through openTitlePicker, titleAction and events on its elements, while the
// service's answers are fed in by hand with reply. An action or an answer changes the state under
// cs().titles, and syncTitles brings the document in line with it, so syncTitles has to run before
// a test reads texts or classes. Calls to the service are read from a log that is emptied by
// reading, so a check on methods() covers what happened since the previous look.
class TitlesWindowTest : public WeaponTest {
protected:
    // Opens the window and answers its title request with `doc`.
    void openWith(const json& doc) {
        game->openTitlePicker();
        // This check also empties the call log, so the tests that follow see their own calls and
        // not the opening request.
        EXPECT_EQ(methods(), std::vector<std::string>{"gtl"});
        reply("gtl", doc);
        game->syncTitles();
    }

    // The entries differ on purpose: 101 is in use and has a style colour, 102 has accents and a
    // bonus, and subtitle 202 shares its name with title 101 for the duplicate preview. No
    // subtitle is marked as in use.
    static json sampleDoc() {
        return {{"normal",
                 {{"activeTitleId", 101},
                  {"titleList", json::array({{{"id", 101}, {"name", "Aventureiro"}, {"a", "#7cf3ff"}, {"level", 1}},
                                             {{"id", 102}, {"name", "Guardião da Ação"}, {"bonus", "Defesa +20"}},
                                             {{"id", 103}, {"name", "Leão"}, {"level", 3}}})}}},
                {"special",
                 {{"actTitleList", json::array({{{"id", 201}, {"name", "Caçador"}, {"color", "#ff0000"}},
                                                {{"id", 202}, {"name", "Aventureiro"}}})}}}};
    }

    Rml::ElementDocument* doc() { return cs().titles.titlesDoc; }
    // Gives a "<missing id>" text when the document or element is absent, so a comparison fails
    // readably instead of crashing.
    std::string text(const char* id) { return inner(doc(), id); }
    // Needs an open window, since the document is dereferenced without a check. The query travels
    // in the value parameter of the change event.
    void type(const std::string& query) {
        doc()->GetElementById("q")->DispatchEvent("change", {{"value", query}});
        game->syncTitles();
    }
};

TEST_F(TitlesWindowTest, OpensWithTheServiceListAndPreview) {
    openWith(sampleDoc());
    ASSERT_NE(doc(), nullptr);
    EXPECT_TRUE(doc()->IsVisible());
    EXPECT_EQ(text("tab0"), "Título (3)");
    EXPECT_EQ(text("tab1"), "Subtítulo (2)");
    EXPECT_TRUE(doc()->GetElementById("tab0")->IsClassSet("on"));
    EXPECT_EQ(text("use"), "Em uso agora: Aventureiro");
    EXPECT_EQ(text("cnt"), "3 no total");
    EXPECT_EQ(text("pv-t"), "Aventureiro");
    EXPECT_EQ(doc()->GetElementById("pv-t")->GetProperty("color"), "#7cf3ff");
    // The sample names no active subtitle, so the preview shows its placeholder.
    EXPECT_EQ(text("pv-s"), "(sem subtítulo)");
    // The character name comes from the game the fixture set up, not from the title document.
    EXPECT_EQ(text("pv-n"), "Heroi");
    EXPECT_EQ(text("t-save"), "Salvar");
    const std::string list = text("lst");
    EXPECT_EQ(count(list, "data-act=\"t-pick\""), 3);
    // The title in use comes first, marked.
    EXPECT_LT(list.find("data-id=\"101\""), list.find("data-id=\"102\""));
    EXPECT_NE(list.find("Em uso"), std::string::npos);
}

TEST_F(TitlesWindowTest, SearchFoldsAccentsAndMatchesIds) {
    openWith(sampleDoc());
    type("acao");
    EXPECT_EQ(text("cnt"), "1 de 3");
    EXPECT_NE(text("lst").find("data-id=\"102\""), std::string::npos);
    // None of the sample names contains digits, so this single match comes from the id.
    type("103");
    EXPECT_EQ(text("cnt"), "1 de 3");
    EXPECT_NE(text("lst").find("data-id=\"103\""), std::string::npos);
    type("dragao");
    EXPECT_NE(text("lst").find("Nenhum título com esse nome ou bônus."), std::string::npos);
    // Another tab clears the search.
    game->titleAction("t-tab", "1");
    game->syncTitles();
    EXPECT_EQ(cs().titles.titlesQuery, "");
    EXPECT_EQ(text("cnt"), "2 no total");
    // The button that clears the choice is worded for the tab shown, here the subtitles.
    EXPECT_EQ(text("t-none"), "Sem subtítulo");
}

// The tab already shown keeps its search and the rows shown, and only brings
// the list back to its top.
TEST_F(TitlesWindowTest, TheSameTabKeepsTheSearchAndOnlyScrollsBack) {
    json list = json::array();
    for (int i = 1; i <= 300; ++i) list.push_back({{"id", 1000 + i}, {"name", "Titulo " + std::to_string(i)}});
    openWith(json{{"titleList", list}});
    type("titulo");
    // Moves past the first 80 rows to 200, so a tab click that reset the paging would be noticed
    // below.
    game->titleAction("t-more", "");
    game->syncTitles();
    frame();
    ASSERT_EQ(count(text("lst"), "data-act=\"t-pick\""), 200);
    Rml::Element* rows = doc()->GetElementById("lst");
    rows->SetScrollTop(600.0f);
    // Without this guard a list too short to scroll would stay at 0, and the last check would pass
    // without proving anything.
    ASSERT_GT(rows->GetScrollTop(), 0.0f) << "the list is long enough to scroll";
    const std::string shown = text("cnt");
    game->titleAction("t-tab", "0");
    game->syncTitles();
    frame();
    EXPECT_EQ(cs().titles.titlesQuery, "titulo");
    EXPECT_EQ(text("cnt"), shown);
    EXPECT_EQ(count(text("lst"), "data-act=\"t-pick\""), 200);
    EXPECT_EQ(rows->GetScrollTop(), 0.0f);
}

// The comparison is by name, not id: subtitle 202 and title 101 are both "Aventureiro". The note
// that replaces the subtitle has its own grey, and choosing 201 brings back that entry's name and
// colour.
TEST_F(TitlesWindowTest, SubtitleEqualToTitlePreviewsOnce) {
    openWith(sampleDoc());
    game->titleAction("t-tab", "1");
    game->titleAction("t-pick", "202");
    game->syncTitles();
    EXPECT_EQ(text("pv-s"), "(igual ao título, aparece uma vez)");
    EXPECT_EQ(doc()->GetElementById("pv-s")->GetProperty("color"), "#6f8a96");
    game->titleAction("t-pick", "201");
    game->syncTitles();
    EXPECT_EQ(text("pv-s"), "Caçador");
    EXPECT_EQ(doc()->GetElementById("pv-s")->GetProperty("color"), "#ff0000");
}

// The first page holds 80 rows, leaving 300 - 80 = 220. One "more" adds 120, which makes 200 shown
// and 100 left.
TEST_F(TitlesWindowTest, ManyMatchesArePaged) {
    json list = json::array();
    for (int i = 1; i <= 300; ++i) list.push_back({{"id", 1000 + i}, {"name", "Titulo " + std::to_string(i)}});
    openWith(json{{"titleList", list}});
    EXPECT_EQ(count(text("lst"), "data-act=\"t-pick\""), 80);
    EXPECT_NE(text("lst").find("Mostrar mais (220 restantes)"), std::string::npos);
    game->titleAction("t-more", "");
    game->syncTitles();
    EXPECT_EQ(count(text("lst"), "data-act=\"t-pick\""), 200);
    EXPECT_NE(text("lst").find("Mostrar mais (100 restantes)"), std::string::npos);
}

TEST_F(TitlesWindowTest, SavingBothLinesWaitsForBothRepliesThenRefreshes) {
    openWith(sampleDoc());
    // Picking changes the choice in the window but sends nothing; the calls go out with t-save.
    // The title choice must survive the switch to the other tab.
    game->titleAction("t-pick", "103");
    game->titleAction("t-tab", "1");
    game->titleAction("t-pick", "201");
    game->titleAction("t-save", "");
    game->syncTitles();
    EXPECT_EQ(text("t-save"), "Salvando...");
    EXPECT_TRUE(doc()->GetElementById("t-save")->IsClassSet("off"));
    const std::vector<json> calls = rpcCalls();
    // One call per changed line, the title before the subtitle.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (json{{"method", "setTitle"}, {"args", json::array({nullptr, 103})}}));
    EXPECT_EQ(calls[1], (json{{"method", "setActTitle"}, {"args", json::array({nullptr, 201})}}));
    reply("setTitle", json{{"flag", true}});
    EXPECT_TRUE(methods().empty());  // still waiting for the second reply
    reply("setActTitle", json{{"flag", true}});
    // The reload starts after the second reply, so the list asked for already reflects both
    // changes.
    EXPECT_EQ(methods(), (std::vector<std::string>{"gtl", "createChars"}));
    reply("gtl", sampleDoc());
    // The window closes on the refreshed list, not on the save replies. The flag is read straight
    // after the reply, the document's visibility after syncTitles.
    EXPECT_FALSE(cs().titles.titlesOpen);
    game->syncTitles();
    EXPECT_FALSE(doc()->IsVisible());
}

// With nothing picked there is no setTitle or setActTitle to wait for, so the save goes directly
// to the refresh. The saving flag must be cleared as well, because the button is off while it is
// set.
TEST_F(TitlesWindowTest, SavingWithoutChangeStillRefreshesAndCloses) {
    openWith(sampleDoc());
    game->titleAction("t-save", "");
    EXPECT_EQ(methods(), (std::vector<std::string>{"gtl", "createChars"}));
    reply("gtl", sampleDoc());
    EXPECT_FALSE(cs().titles.titlesOpen);
    EXPECT_FALSE(cs().titles.titlesSaving);
}

TEST_F(TitlesWindowTest, RefusedSaveKeepsTheWindowWithTheMessage) {
    openWith(sampleDoc());
    // Id 999 is not in the list, yet it is sent all the same; the refusal comes from the service.
    game->titleAction("t-pick", "999");
    game->titleAction("t-save", "");
    EXPECT_EQ(methods(), (std::vector<std::string>{"setTitle"}));
    reply("setTitle", json{{"flag", false}, {"message", "Titulo nao encontrado."}});
    // A refused save asks for no refresh, which would close the window and take the message with
    // it.
    EXPECT_TRUE(methods().empty());
    game->syncTitles();
    EXPECT_TRUE(cs().titles.titlesOpen);
    EXPECT_EQ(text("hint"), "Titulo nao encontrado.");
    EXPECT_TRUE(doc()->GetElementById("hint")->IsClassSet("err"));
    // The button is usable again, so the player can choose another title and retry.
    EXPECT_FALSE(doc()->GetElementById("t-save")->IsClassSet("off"));
}

TEST_F(TitlesWindowTest, MalformedListEndsOnlyItsOwnHandling) {
    game->openTitlePicker();
    // Drops the opening request from the log, so the check inside the loop sees just the refresh.
    methods();
    for (const json& bad : {json("texto"), json::array({1}), json()}) {
        reply("gtl", bad);
        game->syncTitles();
        EXPECT_EQ(text("hint"), "Não foi possível carregar os títulos.");
        EXPECT_TRUE(doc()->GetElementById("hint")->IsClassSet("err"));
        EXPECT_NE(text("lst").find("Você ainda não tem nenhum."), std::string::npos);
        // Each refresh sends the request that the next bad reply answers, and shows that a failed
        // load does not block a new one.
        game->titleAction("t-refresh", "");
        EXPECT_EQ(methods(), std::vector<std::string>{"gtl"});
    }
    // The document is good but the call is marked as failed, and that alone is enough for the
    // error text.
    reply("gtl", sampleDoc(), false);
    game->syncTitles();
    EXPECT_EQ(text("hint"), "Não foi possível carregar os títulos.");
    // The window still answers afterwards.
    game->titleAction("t-refresh", "");
    reply("gtl", sampleDoc());
    game->syncTitles();
    EXPECT_EQ(text("cnt"), "3 no total");
    // A good load must also remove the error class left by the failures before it.
    EXPECT_FALSE(doc()->GetElementById("hint")->IsClassSet("err"));
}

TEST_F(TitlesWindowTest, CloseActionHidesTheWindow) {
    openWith(sampleDoc());
    // Confirms the window was showing, so the later check proves that the action hid it.
    ASSERT_TRUE(doc()->IsVisible());
    game->titleAction("t-close", "");
    game->syncTitles();
    EXPECT_FALSE(doc()->IsVisible());
}

}  // namespace weapon_titles_window
}  // namespace qz::test
