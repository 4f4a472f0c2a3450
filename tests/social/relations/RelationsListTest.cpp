// The lists of the relations panel as the player sees them: which service
// list each tab shows and in what shape it may come, the texts of a row from
// the keys a player record may carry, the buttons and hits of each kind of
// row, the nearby tab's cap on scene players, and scrolling of a long list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/settings/Settings.h"
#include "support/ScreenText.h"
#include "support/ShellMouse.h"
#include "tests/social/relations/RelationsFixture.h"
#include "support/WindowSizeName.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
using RelationsTexts = std::vector<std::string>;

struct RelationsListCase {
    const char* name;
    const char* tab;
    const char* lists;          // the "initViewImC" result
    std::vector<RelationsTexts> rows;    // the drawn texts of each row
    std::vector<std::string> sel;  // data-id of the "sel" hits
};

class RelationsListRows : public RelationsTest, public ::testing::WithParamInterface<RelationsListCase> {};

TEST_P(RelationsListRows, EachTabShowsItsListAsTheServiceSentIt) {
    const RelationsListCase& c = GetParam();
    open();
    lists(json::parse(c.lists));
    ASSERT_TRUE(click("tab", c.tab));
    std::vector<RelationsTexts> shown;
    for (const RelationsRowView& row : rowsShown()) shown.push_back(row.texts);
    EXPECT_EQ(shown, c.rows) << inner("inner");
    EXPECT_EQ(hits("sel"), c.sel);
}

const RelationsTexts kRelationsAnaRow = {"Ana", "Maga", "30", "online", "12", "Chat", "Trocar"};

INSTANTIATE_TEST_SUITE_P(
    Relations, RelationsListRows,
    ::testing::Values(
        RelationsListCase{"FriendsAsAnArray", "friends",
                          R"({"friendList": [{"cid": 7, "name": "Ana", "className": "Maga", "level": 30,
                                              "online": true, "intimacy": 12}]})",
                          {kRelationsAnaRow}, {"0"}},
        // An object keyed by id gives its values in key order.
        RelationsListCase{"FriendsAsAnObjectInKeyOrder", "friends",
                          R"({"friendList": {"b": {"id": 9, "n": "Bia"},
                                             "a": {"cid": 7, "name": "Ana", "className": "Maga", "level": 30,
                                                   "online": 1, "intimacy": 12}}})",
                          {kRelationsAnaRow, {"Bia", "-", "0", "offline", "0", "Chat", "Trocar"}}, {"0", "1"}},
        // A list key holding a number or a string is passed over for the other key.
        RelationsListCase{"AStringListFallsBackToTheShortKey", "black",
                          R"({"blackList": "nada", "black": [{"id": 31, "name": "Rex", "lv": 5}, 7, "x"]})",
                          {{"Rex", "-", "5", "offline", "0", "Remover"}}, {"0"}},
        RelationsListCase{"ANumberListFallsBackToTheShortKey", "enemy",
                          R"({"enemyList": 4, "enemy": {"k": {"cid": 40, "name": "Zed", "job": "Ladino",
                                                               "close": 3, "isOnline": true}}})",
                          {{"Zed", "Ladino", "0", "online", "3", "Remover"}}, {"0"}},
        // Ids: "targetId" when "cid" and "id" are 0; no id at all: no selection and "Ver".
        RelationsListCase{"FriendIdsFromTargetIdOrNone", "friends",
                          R"({"friendList": [{"cid": 0, "id": 0, "targetId": 55, "name": "Tito"},
                                             {"cid": 0, "id": 0, "targetId": 0, "name": "Nulo"}]})",
                          {{"Tito", "-", "0", "offline", "0", "Chat", "Trocar"},
                           {"Nulo", "-", "0", "offline", "0", "Ver"}},
                          {"0"}},
        // Level 0, an empty name and a class given only by its number.
        RelationsListCase{"FallbackTexts", "friends",
                          R"({"friendList": [{"id": 3, "name": "", "level": 0, "classId": 3,
                                              "online": false, "isOnline": 1}]})",
                          {{"Amigo", "3", "0", "online", "0", "Chat", "Trocar"}}, {"0"}},
        RelationsListCase{"OnlineOnlyForTrueOrOne", "enemy",
                          R"({"enemyList": [{"id": 4, "online": "yes"}, {"id": 5, "online": 2}]})",
                          {{"Inimigo", "-", "0", "offline", "0", "Remover"},
                           {"Inimigo", "-", "0", "offline", "0", "Remover"}},
                          {"0", "1"}},
        RelationsListCase{"BlackListNameFallback", "black", R"({"blackList": [{"id": 8}]})",
                          {{"Lista Negra", "-", "0", "offline", "0", "Remover"}}, {"0"}},
        // Invitations, then the mentor, then the students; no selection there.
        RelationsListCase{"MentorTabOrderAndButtons", "mentor",
                          R"({"studentList": [{"id": 3, "name": "Aluno"}], "mentorList": [{"id": 2, "name": "Mestre"}],
                              "mentorInviteList": [{"id": 1, "name": "Convite"}, {"name": ""}]})",
                          {{"Convite", "-", "0", "offline", "0", "Aceitar", "Recusar"},
                           {"Contato", "-", "0", "offline", "0", "Aceitar", "Recusar"},
                           {"Mestre", "-", "0", "offline", "0", "Sair"},
                           {"Aluno", "-", "0", "offline", "0", "Remover"}},
                          {}},
        RelationsListCase{"TabsWithoutAList", "couple", R"({"friendList": [{"id": 1, "name": "Ana"}]})", {}, {}},
        RelationsListCase{"NotAnObjectElementsAreSkipped", "friends", R"({"friendList": [null, [], "Ana", 12]})",
                          {}, {}}),
    [](const ::testing::TestParamInfo<RelationsListCase>& info) { return std::string(info.param.name); });

TEST_F(RelationsTest, RowsWithoutAnIdHaveButtonsButNoHits) {
    open();
    lists(json::parse(R"({"mentorInviteList": [{"name": "SemId"}], "mentorList": [{"n": "M"}],
                          "friendList": [{"name": "F"}]})"));
    ASSERT_TRUE(click("tab", "mentor"));
    EXPECT_TRUE(hits("accept").empty());
    EXPECT_TRUE(hits("refuse").empty());
    EXPECT_TRUE(hits("delmentor").empty());
    ASSERT_TRUE(click("tab", "friends"));
    EXPECT_TRUE(hits("chat").empty());
    EXPECT_TRUE(hits("trade").empty());
    EXPECT_TRUE(hits("none").empty());
}

TEST_F(RelationsTest, NearbyListsAtMostSixteenScenePlayers) {
    open();
    json players = json::array();
    for (int i = 0; i < 20; ++i)
        players.push_back({{"id", 200 + i}, {"name", "P" + std::to_string(200 + i)}, {"classId", 2},
                           {"posX", 500}, {"posY", 400}});
    scene(players);
    ASSERT_TRUE(click("tab", "nearby"));
    std::vector<RelationsRowView> rows = rowsShown();
    ASSERT_EQ(rows.size(), 10u);  // the list band shows ten rows of twenty dp
    EXPECT_EQ(rows[0].texts, (RelationsTexts{"P200", "2", "0", "na cena", "0", "Adicionar", "Trocar"}));
    EXPECT_EQ(hits("chat").size(), 10u);
    EXPECT_TRUE(hits("sel").empty());
    // Scrolled to the end: sixteen rows in all, the last one P215.
    panel()->pointer(0, 200, 100);
    panel()->pointer(2, 200, -400);
    view();
    rows = rowsShown();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().texts[0], "P215");

}

json relationsFriends(int count) {
    json list = json::array();
    for (int i = 1; i <= count; ++i) list.push_back({{"id", i}, {"name", "F" + std::to_string(i)}});
    return {{"friendList", list}};
}

TEST_F(RelationsTest, ScrollingStopsAtTheEndOfTheList) {
    open();
    // Five rows fit: a drag moves nothing.
    lists(relationsFriends(5));
    panel()->pointer(0, 200, 150);
    panel()->pointer(1, 200, 50);
    panel()->pointer(2, 200, 50);
    view();
    EXPECT_FLOAT_EQ(rowsShown().front().top, 0.0f);
    // Twelve rows: 242 dp of content in a 190 dp band, so at most 52 dp.
    lists(relationsFriends(12));
    panel()->pointer(0, 200, 200);
    panel()->pointer(1, 200, 100);
    panel()->pointer(2, 200, 60);
    view();
    std::vector<RelationsRowView> rows = rowsShown();
    EXPECT_FLOAT_EQ(rows.front().top, -12.0f);  // row 2 at 40 - 52
    EXPECT_EQ(rows.front().texts[0], "F3");
    EXPECT_EQ(rows.back().texts[0], "F12");
    // Back past the top stops at 0; a new tab starts at the top.
    panel()->pointer(0, 200, 60);
    panel()->pointer(2, 200, 200);
    view();
    EXPECT_FLOAT_EQ(rowsShown().front().top, 0.0f);
    panel()->pointer(0, 200, 200);
    panel()->pointer(2, 200, 100);
    view();
    ASSERT_TRUE(click("tab", "black"));
    ASSERT_TRUE(click("tab", "friends"));
    EXPECT_FLOAT_EQ(rowsShown().front().top, 0.0f);
    // A press outside the list band does not drag.
    panel()->pointer(0, 200, 250);
    panel()->pointer(2, 200, 100);
    view();
    EXPECT_FLOAT_EQ(rowsShown().front().top, 0.0f);
}

TEST_F(RelationsTest, AShortDragIsAClickAndALongOneIsNot) {
    open();
    lists(relationsFriends(12));
    // Four dp: still a click, the row is selected.
    panel()->pointer(0, 50, 70);
    panel()->pointer(1, 50, 74);
    panel()->pointer(2, 50, 74);
    ASSERT_TRUE(click("sel", "0"));
    EXPECT_NE(inner("inner").find("background-color: #fff2b03a;"), std::string::npos);
    ASSERT_TRUE(click("sel", "0"));  // the same row again clears the selection
    EXPECT_EQ(inner("inner").find("background-color: #fff2b03a;"), std::string::npos);
    // A longer drag scrolls, and the click its release makes does nothing.
    panel()->pointer(0, 50, 100);
    panel()->pointer(1, 50, 90);
    panel()->pointer(2, 50, 90);
    ASSERT_TRUE(click("sel", "3"));
    EXPECT_EQ(inner("inner").find("background-color: #fff2b03a;"), std::string::npos);
    // After that rebuild a click counts again.
    ASSERT_TRUE(click("sel", "3"));
    EXPECT_NE(inner("inner").find("background-color: #fff2b03a;"), std::string::npos);
}

TEST_F(RelationsTest, TheTradeButtonFollowsTheSetting) {
    open();
    lists(json::parse(R"({"friendList": [{"id": 7, "name": "Ana"}]})"));
    EXPECT_EQ(rowsShown().at(0).texts.back(), "Trocar");
    configAction(*game, "opt", "allowTrade");  // the settings window's toggle
    ASSERT_FALSE(game->prefEnabled("allowTrade"));
    EXPECT_EQ(rowsShown().at(0).texts.back(), "Trocar");  // until the next rebuild
    ASSERT_TRUE(click("tab", "friends"));
    EXPECT_EQ(rowsShown().at(0).texts.back(), "Bloq.");
    EXPECT_TRUE(hits("trade").empty());
    // The act without its button says why nothing happens.
    panel()->action("trade", "0");
    EXPECT_EQ(toast(), "Trocas estao desativadas nas configuracoes.");
    configAction(*game, "opt", "allowTrade");
    ASSERT_TRUE(click("tab", "friends"));
    ASSERT_TRUE(click("trade", "0"));
    EXPECT_EQ(toast(), "Pedido de troca enviado para Ana.");
    EXPECT_EQ(calls("trade"), (std::vector<json>{{nullptr, 7}}));
}

// The buttons of a row never run past the list's visible width.
TEST_F(RelationsTest, RowButtonsStayInsideTheList) {
    open();
    lists(json::parse(R"({"mentorInviteList": [{"id": 1, "name": "Convite"}]})"));
    scene(json::array({{{"id", 555}, {"name", "Outro"}, {"posX", 520}, {"posY", 410}}}));
    for (const char* tab : {"mentor", "nearby", "friends"}) {
        ASSERT_TRUE(click("tab", tab));
        std::vector<Rml::Element*> hitsFound;
        byId("inner")->QuerySelectorAll(hitsFound, ".hit");
        for (Rml::Element* e : hitsFound) {
            const std::string style = e->GetAttribute("style");
            const float left = std::strtof(style.substr(style.find("left:") + 5).c_str(), nullptr);
            const float width = std::strtof(style.substr(style.find("width:") + 6).c_str(), nullptr);
            EXPECT_LE(left + width, 402.5f) << tab << " " << style;
        }
    }
}

// The list's texts and row buttons keep half a letter of room inside the
// list's frame on both sides, and the window's frame stays on the screen,
// at each window size and on the tabs with the widest rows.
class RelationsMarginsTest : public RelationsTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
};

TEST_P(RelationsMarginsTest, TheRowsKeepRoomInsideTheFrame) {
    open();
    lists(json::parse(R"({"friendList": [{"id": 7, "name": "Bruna", "className": "Arqueira", "level": 31}],
                          "mentorInviteList": [{"id": 1, "name": "Convite"}]})"));
    scene(json::array({{{"id", 555}, {"name", "Outro"}, {"posX", 520}, {"posY", 410}}}));
    for (const char* tab : {"friends", "nearby", "mentor"}) {
        ASSERT_TRUE(click("tab", tab));
        ui.update();
        SCOPED_TRACE(tab);
        const ScreenBox band = screenBox(byId("listbg"));
        const ScreenBox frame = screenBox(byId("frame"));
        EXPECT_GE(frame.left, 0.0f);
        EXPECT_LE(frame.right, static_cast<float>(GetParam().x));
        EXPECT_TRUE(frame.left <= band.left && band.right <= frame.right);
        // The band's border is a dp wide: its inside is what the rows may use.
        const float dp = screenBox(byId("win")).width() / 405.5f;
        const float inLeft = band.left + dp, inRight = band.right - dp;
        float px = 0.0f;
        int texts = 0;
        for (const ReadText& t : readableTexts(panel()->document)) {
            bool inList = false;
            for (Rml::Element* e = t.element; e && !inList; e = e->GetParentNode()) inList = e->GetId() == "inner";
            if (!inList) continue;
            ++texts;
            px = t.px;
            EXPECT_GE(t.box.left - inLeft, t.px / 2.0f) << t.text;
            EXPECT_GE(inRight - t.box.right, t.px / 2.0f) << t.text;
        }
        ASSERT_GT(texts, 5);
        std::vector<Rml::Element*> buttons;
        byId("inner")->QuerySelectorAll(buttons, "img");
        ASSERT_FALSE(buttons.empty());
        for (Rml::Element* e : buttons) {
            const ScreenBox b = screenBox(e);
            EXPECT_GE(inRight - b.right, px / 2.0f) << e->GetAttribute("style");
        }
    }
}

// The window's frame is rounded, 8 dp, inside a 1.5 dp border: at each of
// its four corners the point where the border's two inner edges would meet
// lies outside the rounding and shows what is behind the window, as the
// pixels just beyond the frame do, never the window's fill.
TEST_P(RelationsMarginsTest, TheFramesCornersShowWhatIsBehindIt) {
    open();
    lists(json::parse(R"({"friendList": [{"id": 7, "name": "Bruna", "className": "Arqueira", "level": 31}]})"));
    // The panel alone over a light ground that fills the window.
    Rml::Context* context = ui.context();
    for (int i = 0; i < context->GetNumDocuments(); ++i)
        if (Rml::ElementDocument* doc = context->GetDocument(i); doc && doc != panel()->document) ui.hideDocument(doc);
    Rml::ElementDocument* behind = context->LoadDocumentFromMemory(
        "<rml><head><style>body { position: absolute; left: 0; top: 0; width: 100%; height: 100%; "
        "background-color: #e0c040; }</style></head><body></body></rml>",
        "behind.rml");
    ASSERT_NE(behind, nullptr);
    behind->Show();
    behind->PushToBack();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(renderer.beginFrame());
        ui.update();
        renderer.endFrame();
    }
    const ScreenBox f = screenBox(byId("frame"));
    const float dp = screenBox(byId("win")).width() / 405.5f;
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
    ASSERT_EQ(w, GetParam().x);
    auto at = [&](float x, float y) {
        const int ix = std::clamp(static_cast<int>(std::floor(x)), 0, w - 1);
        const int iy = std::clamp(static_cast<int>(std::floor(y)), 0, h - 1);
        const std::uint8_t* p = &px[(static_cast<std::size_t>(iy) * w + ix) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto near = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(a[c] - b[c]) > 24) return false;
        return true;
    };
    const float in = 1.5f * dp + 0.5f;  // the border's inner corner, half a pixel in
    const struct {
        const char* name;
        float x, y, sx, sy;  // the corner, and the way out of the frame
    } corners[] = {{"top left", f.left, f.top, -1, -1},
                   {"top right", f.right, f.top, 1, -1},
                   {"bottom right", f.right, f.bottom, 1, 1},
                   {"bottom left", f.left, f.bottom, -1, 1}};
    for (const auto& c : corners) {
        const float x = c.x - c.sx * in, y = c.y - c.sy * in;
        // Beside the frame along the row when the screen holds it, else along the column.
        const bool rowOut = c.x + c.sx * 3.0f >= 0 && c.x + c.sx * 3.0f < static_cast<float>(w);
        const std::array<int, 3> ground = rowOut ? at(c.x + c.sx * 3.0f, y) : at(x, c.y + c.sy * 3.0f);
        const std::array<int, 3> fill = at(c.x - c.sx * 12.0f * dp, c.y - c.sy * 12.0f * dp);
        ASSERT_FALSE(near(fill, ground)) << c.name << ": the window's fill is the colour behind it";
        const std::array<int, 3> corner = at(x, y);
        EXPECT_TRUE(near(corner, ground)) << c.name << " corner at " << x << "," << y << " shows " << corner[0] << ","
                                          << corner[1] << "," << corner[2] << ", behind it " << ground[0] << ","
                                          << ground[1] << "," << ground[2];
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RelationsMarginsTest,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

TEST_F(RelationsTest, TheMouseSelectsARowAndAgainClearsIt) {
    open();
    lists(relationsFriends(3));
    const auto rowHit = [&](const char* id) {
        return panel()->document->QuerySelector(std::string("[data-act=\"sel\"][data-id=\"") + id + "\"]");
    };
    const auto selected = [&] { return inner("inner").find("background-color: #fff2b03a;") != std::string::npos; };
    ui.update();
    ASSERT_TRUE(shellClickElement(ui, *game, rowHit("1")));
    view();
    ui.update();
    EXPECT_TRUE(selected()) << inner("inner");
    ASSERT_TRUE(shellClickElement(ui, *game, rowHit("1")));
    view();
    ui.update();
    EXPECT_FALSE(selected()) << inner("inner");

    // A click on the row's own texts (the name, the intimacy) selects it too: a
    // player aims at the name, not at the gaps between the columns.
    const auto rowText = [&](const std::string& text) -> Rml::Element* {
        std::vector<Rml::Element*> texts;
        byId("inner")->QuerySelectorAll(texts, ".tx");
        const ScreenBox row = screenBox(rowHit("1"));
        for (Rml::Element* e : texts)
            if (e->GetInnerRML() == text && screenBox(e).top > row.top - 1.0f && screenBox(e).bottom < row.bottom + 1.0f)
                return e;
        return nullptr;
    };
    for (const char* text : {"F2", "0"}) {
        SCOPED_TRACE(text);
        // Found again after each click: a click rebuilds the list.
        ASSERT_TRUE(shellClickElement(ui, *game, rowText(text))) << inner("inner");
        view();
        ui.update();
        EXPECT_TRUE(selected()) << inner("inner");
        ASSERT_TRUE(shellClickElement(ui, *game, rowText(text))) << inner("inner");
        view();
        ui.update();
        EXPECT_FALSE(selected()) << inner("inner");
    }
}

}  // namespace
}  // namespace qz::test
