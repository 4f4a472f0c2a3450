// The link popup through the game: the document's load, the link menu, the
// player menu and tooltips with their placement, the popup's actions, the
// preview cards the service answers for, links put into the chat input and
// the back key.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "hud/HudState.h"
#include "hud/chat/Links.h"
#include "hud/Hud.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Opens the popup through the game's own entry points and checks the document and the HUD's link
// state afterwards. SetUp runs one link tick so that the document exists, and the tests then open
// menus, tooltips and cards, run popup actions by name, or hand in service answers as JSON.
// Pointer positions go in as window pixels while box positions are read back in dp, so the scale e
// stands between the two. Answers are matched against a pending id in the link state, which makes
// the order of request, answer and close matter.
class LinkPopupTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->linkTick();  // loads the popup document, hidden
        doc = game->hud->links.linkPopupDoc;
        // A fatal failure here ends SetUp and gtest then skips the test body, so the tests use doc
        // without checking it again.
        ASSERT_NE(doc, nullptr);
        // W and H are the window in dp: 1600 pixels at a ratio of 2 give W = 800. The floor of 0.5
        // keeps the division from blowing up on a tiny ratio.
        e = std::max(ui.dpRatio(), 0.5f);
        W = static_cast<float>(renderer.windowWidth) / e;
        H = static_cast<float>(renderer.windowHeight) / e;
    }
    bool shown() { return ui.isDocumentVisible(doc); }
    // A missing element or an unset property reads as -1e9, so a position check fails with a plain
    // mismatch instead of std::stof throwing on empty text.
    float prop(const char* id, const char* name) {
        Rml::Element* el = doc->GetElementById(id);
        const std::string text = el ? el->GetLocalProperty(name) : std::string();
        return text.empty() ? -1e9f : std::stof(text);  // "12.5dp" reads as 12.5
    }
    // Unlike prop, this has no null check: the id must exist in the document.
    std::string display(const char* id) { return doc->GetElementById(id)->GetLocalProperty("display"); }

    Rml::ElementDocument* doc = nullptr;
    float e = 1.0f, W = 0.0f, H = 0.0f;
};

TEST_F(LinkPopupTest, LoadsHiddenAndTheLinkMenuOpensOnValidTokensOnly) {
    EXPECT_FALSE(shown());
    openLinkMenu(*game, "[ITEM:7:3:Anel]", 10, 200);
    EXPECT_FALSE(shown()) << "a token that does not parse opens nothing";
    openLinkMenu(*game, "[item:7:3:Anel <b>]", 10 * e, 200 * e);
    ASSERT_TRUE(shown());
    EXPECT_EQ(game->hud->links.linkMenuToken, "[item:7:3:Anel <b>]");
    const std::string menu = doc->GetElementById("lmenu")->GetInnerRML();
    // Quality 3 in the token picks this colour.
    EXPECT_NE(menu.find("color: #c03bff"), std::string::npos) << menu;
    // The label reaches the menu as escaped text, so a name holding tags cannot become markup.
    EXPECT_NE(menu.find("Anel &lt;b&gt;"), std::string::npos) << menu;
    EXPECT_EQ(display("lmenu"), "block");
    EXPECT_EQ(display("ltip"), "none");
    EXPECT_EQ(display("lpet"), "none");
    EXPECT_EQ(display("veil"), "block");
    // Left is the pointer plus 10 dp. Top is the pointer minus the menu's height of 87 and a gap
    // of 10, here 103.
    EXPECT_NEAR(prop("lmenu", "left"), 20.0f, 0.01f);
    EXPECT_NEAR(prop("lmenu", "top"), 200.0f - 87.0f - 10.0f, 0.01f);
}

TEST_F(LinkPopupTest, BoxesStayInsideTheWindow) {
    struct Case {
        const char* name;
        float x, y, w, h;
        float left, top;
    };
    // The expected values follow one rule per axis. Left is x + 10, raised to at least 4, then
    // held to W - w - 4; since the right edge is applied last, a box of W + 100 lands at -104. Top
    // is y - h - 10, but 20 - 40 - 10 = -30 has no room above, so the box opens at y + 14 = 34. A
    // box too low is held to H - h - 4.
    const Case cases[] = {
        {"beside and above the pointer", 20, 150, 60, 40, 30, 100},
        {"right edge", W - 5, 150, 60, 40, W - 64, 100},
        {"near the top it opens below", 20, 20, 60, 40, 30, 34},
        {"bottom edge", 20, H + 100, 60, 40, 30, H - 44},
        {"left of the window", -50, 150, 60, 40, 4, 100},
        {"wider than the window: the right edge wins", 20, 150, W + 100, 40, -104, 100},
    };
    for (const Case& c : cases) {
        // The pointer is scaled to pixels, but the box size stays in dp.
        placeLinkBox(*game, "ltip", c.x * e, c.y * e, c.w, c.h);
        EXPECT_NEAR(prop("ltip", "left"), c.left, 0.01f) << c.name;
        EXPECT_NEAR(prop("ltip", "top"), c.top, 0.01f) << c.name;
    }
}

TEST_F(LinkPopupTest, PlayerMenuHasNineActionsAndClampsToTheWindow) {
    openPlayerMenu(*game, 0, "Ana", 0, 0);
    EXPECT_FALSE(shown()) << "no menu for id 0";
    openPlayerMenu(*game, 77, "", 5000, 5000);
    ASSERT_TRUE(shown());
    EXPECT_EQ(game->hud->links.linkMenuPlayerName, "Jogador 77");
    std::vector<Rml::Element*> buttons;
    doc->GetElementById("lmenu")->QuerySelectorAll(buttons, "button");
    // Must be fatal, because the lines below index up to buttons[8].
    ASSERT_EQ(buttons.size(), 9u);
    EXPECT_EQ(buttons[0]->GetAttribute("data-act", std::string()), "n-whisper");
    EXPECT_EQ(buttons[8]->GetAttribute("data-act", std::string()), "n-copy");
    EXPECT_FLOAT_EQ(prop("lmenu", "height"), 226.0f);
    EXPECT_FLOAT_EQ(prop("lmenu", "width"), 196.0f);
    // The menu is 196 wide with a margin of 4, hence W - 200; the height of 226 gives H - 230 in
    // the same way. Here the margin of 4 wins over the far edge in a small window.
    EXPECT_NEAR(prop("lmenu", "left"), std::max(W - 200.0f, 4.0f), 0.01f);
    EXPECT_NEAR(prop("lmenu", "top"), std::max(H - 230.0f, 4.0f), 0.01f);
    // Copying uses the name the menu settled on, and hides the popup.
    linkPopupAction(*game, "n-copy", "");
    EXPECT_FALSE(shown());
    EXPECT_EQ(game->hud->toastText, "Nome copiado: Jogador 77");
}

TEST_F(LinkPopupTest, LinksOpenTheirViews) {
    openLink(*game, "[skill:31:5:Corte Duplo#4030200180538]", 40, 150);
    ASSERT_TRUE(shown());
    EXPECT_EQ(display("ltip"), "block");
    std::string tip = doc->GetElementById("ltip-in")->GetInnerRML();
    EXPECT_NE(tip.find("Corte Duplo"), std::string::npos) << tip;
    EXPECT_NE(tip.find("Nível 5"), std::string::npos) << tip;
    EXPECT_NE(tip.find("<img src="), std::string::npos) << "the skill's icon: " << tip;

    openLink(*game, "[ach:12:4:Caçador]", 40, 150);
    tip = doc->GetElementById("ltip-in")->GetInnerRML();
    EXPECT_NE(tip.find("Conquista"), std::string::npos) << tip;
    EXPECT_NE(tip.find("#ff6a00"), std::string::npos) << tip;

    openLink(*game, "[item:7:3:Anel de Safira]", 40, 150);
    tip = doc->GetElementById("ltip-in")->GetInnerRML();
    EXPECT_NE(tip.find("Anel de Safira"), std::string::npos) << "an item not in the bag still shows: " << tip;

    // The item tooltip is still open at this point, so a hidden popup shows that the replay link
    // closed it.
    openLink(*game, "[replay:55:0:Final]", 40, 150);
    EXPECT_FALSE(shown()) << "a replay leaves the popup";
    openLink(*game, "@player:77[Heroi]", 40, 150);
    ASSERT_TRUE(shown());
    EXPECT_EQ(game->hud->links.linkMenuPlayerId, 77);
    EXPECT_EQ(game->hud->links.linkMenuPlayerName, "Heroi");
}

TEST_F(LinkPopupTest, LinkedPetAnswersMustMatchThePendingPet) {
    openLink(*game, "[pet:9:6:Lobo]", 40, 150);
    ASSERT_TRUE(shown());
    EXPECT_EQ(display("lpet"), "block");
    // The card opens at once from the token's own data, and the pending id marks which pet's
    // answer may replace it.
    EXPECT_EQ(game->hud->links.pendingLinkedPetId, 9);
    EXPECT_EQ(game->hud->links.linkPreview["colorCode"], 0) << "quality 6 is written as 0";
    game->showLinkedPet(json{{"data", {{"id", 8}, {"petName", "Outro"}}}});
    EXPECT_EQ(game->hud->links.linkPreview["petName"], "Lobo") << "another pet's answer is dropped";
    // A matching answer clears the pending id. The fields under data become the record, and
    // property, which sits next to data, is merged in.
    game->showLinkedPet(json{{"data", {{"id", 9}, {"petName", "Lobo Cinzento"}}}, {"property", {{"atk", 1}}}});
    EXPECT_EQ(game->hud->links.pendingLinkedPetId, 0);
    EXPECT_EQ(game->hud->links.linkPreview["petName"], "Lobo Cinzento");
    EXPECT_EQ(game->hud->links.linkPreview["property"]["atk"], 1) << "keys beside data join the record";

    // Reopening the same pet starts over from the token, so the preview's name is Lobo again
    // before the close.
    openLink(*game, "[pet:9:2:Lobo]", 40, 150);
    linkPopupAction(*game, "l-close", "");
    EXPECT_FALSE(shown());
    EXPECT_EQ(game->hud->links.pendingLinkedPetId, 0);
    game->showLinkedPet(json{{"id", 9}, {"petName", "Tarde demais"}});
    EXPECT_EQ(game->hud->links.linkPreview["petName"], "Lobo") << "an answer after closing changes nothing";
}

TEST_F(LinkPopupTest, MonsterCardsAreCentredWhenTheirAnswerArrives) {
    requestMonsterCard(*game, 0);
    EXPECT_EQ(game->hud->links.pendingMonsterCardId, 0);
    requestMonsterCard(*game, 5);
    EXPECT_EQ(game->hud->links.pendingMonsterCardId, 5);
    game->showMonsterCard(json{{"creatureId", 6}, {"name", "Outro"}});
    EXPECT_FALSE(shown());
    // Neither the wrong creature nor the array uses up the request: id 5 is still pending, so the
    // next answer is accepted.
    game->showMonsterCard(json::array({json{{"creatureId", 5}}}));
    EXPECT_FALSE(shown()) << "not an object";
    game->showMonsterCard(json{{"creatureId", 5}, {"name", "Javali"}});
    ASSERT_TRUE(shown());
    EXPECT_EQ(game->hud->links.pendingMonsterCardId, 0);
    // Centred for a card of 308 x 388 dp: a window 800 dp wide gives (800 - 308) / 2 = 246.
    EXPECT_NEAR(prop("lpet", "left"), std::max((W - 308.0f) / 2.0f, 4.0f), 0.01f);
    EXPECT_NEAR(prop("lpet", "top"), std::max((H - 388.0f) / 2.0f, 4.0f), 0.01f);
}

TEST_F(LinkPopupTest, LinksInTheChatInputGetNumberedPlaceholders) {
    struct Step {
        const char* token;
        const char* input;
    };
    // The steps build on one another, since the input keeps its text. The same token reuses its
    // placeholder, while a different token with the same label takes the next number, starting at
    // 2. A token that does not parse leaves the input as it was.
    const Step steps[] = {
        {"[item:7:3:Anel]", "«Anel» "},
        {"[item:7:3:Anel]", "«Anel» «Anel» "},
        {"[item:8:1:Anel]", "«Anel» «Anel» «Anel 2» "},
        {"[pet:9:2:Anel]", "«Anel» «Anel» «Anel 2» «Anel 3» "},
        {"[ITEM:1:1:x]", "«Anel» «Anel» «Anel 2» «Anel 3» "},
    };
    for (const Step& s : steps) {
        insertChatLink(*game, s.token);
        EXPECT_EQ(getValueById(game->hudDoc, "cinput"), s.input) << s.token;
    }
    // One pair per distinct token, in order of first insertion, although «Anel» stands in the
    // input twice.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"«Anel»", "[item:7:3:Anel]"}, {"«Anel 2»", "[item:8:1:Anel]"}, {"«Anel 3»", "[pet:9:2:Anel]"}};
    EXPECT_EQ(game->hud->chat.pendingChatLinks, pairs);
    EXPECT_EQ(game->hud->toastText, "Link de Anel no chat: complete a frase e envie.");
    // Text without a trailing space gets one before the placeholder; the steps above already ended
    // in a space and got no second one.
    setValueById(game->hudDoc, "cinput", "oi");
    insertChatLink(*game, "@player:3[Ana]");
    EXPECT_EQ(getValueById(game->hudDoc, "cinput"), "oi «Ana» ");
}

TEST_F(LinkPopupTest, LinkThenCloseThroughThePopupsOwnActs) {
    openLinkMenu(*game, "[item:7:3:Anel]", 40, 150);
    linkPopupAction(*game, "l-link", "");
    EXPECT_FALSE(shown());
    EXPECT_EQ(getValueById(game->hudDoc, "cinput"), "«Anel» ");
    // The menu has to be opened again because l-link closed it.
    openLinkMenu(*game, "[item:7:3:Anel]", 40, 150);
    linkPopupAction(*game, "l-view", "");
    EXPECT_TRUE(shown());
    EXPECT_EQ(display("ltip"), "block") << "Ver opens the item's tooltip";
    // An act the popup does not know leaves it open.
    linkPopupAction(*game, "unknown", "");
    EXPECT_TRUE(shown());
}

TEST_F(LinkPopupTest, TheBackKeyClosesThePopupFirst) {
    game->setScreenState(kScreenMap);
    openLink(*game, "[pet:9:2:Lobo]", 40, 150);
    ASSERT_TRUE(shown());
    game->onKeyDown(SDLK_ESCAPE);
    EXPECT_FALSE(shown());
    // With the pending id back at 0, a late answer for the pet has nothing to match.
    EXPECT_EQ(game->hud->links.pendingLinkedPetId, 0) << "closed like its own close act";
}

}  // namespace
}  // namespace qz::test
