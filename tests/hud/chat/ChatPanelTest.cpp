// The chat panel of the HUD: line markup, tabs, lines at the bottom of the
// box, following new lines, taps on links and drags of the log, the panel's
// acts, and what the real renderer draws of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "hud/Hud.h"
#include "support/ScreenText.h"
#include "hud/HudState.h"
#include "hud/chat/LinkTokens.h"
#include "hud/chat/Chat.h"
#include "hud/chat/Links.h"
#include "panels/PanelMarkup.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Exercises the chat panel as the player meets it: lines go in through addChatLine, frame() brings
// the HUD document up to date, and the tests read the elements, send pointer events to the game or
// count drawn pixels. SetUp enters as character 101, which opens the panel on desktop. A change to
// the log or the tab reaches the elements with the next frame, so a test calls frame() between an
// act and its check. Pointer distances are scaled by s, the screen's pixels per dp.
class ChatPanelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->handleEvent({"qz:entered", json{{"characterId", 101}}});
        frame();
        // Distances in the pointer tests are multiplied by this, because the thresholds they probe
        // are in dp. It is kept at 0.5 or more.
        s = std::max(ui.dpRatio(), 0.5f);
    }
    ChatState& chat() { return game->hud->chat; }
    Rml::Element* byId(const char* id) { return game->hudDoc->GetElementById(id); }
    // Lines enter through the log; the next frame shows them.
    void addLines(int n, int channel = 0, const std::string& name = "Ana", std::int64_t id = 0) {
        // Numbering starts at 0 on each call, so texts repeat between calls. Leave id at 0 for a
        // sender without a link.
        for (int i = 0; i < n; ++i) game->addChatLine(channel, name, "linha " + std::to_string(i), id, 0);
        frame();
    }
    // The leftmost, then topmost, window pixel that the element covers on
    // screen (the HUD block may be moved and scaled by the layout).
    bool pointOn(Rml::Element* e, float& x, float& y) {
        // Asks the element itself about pixel centres, since its layout box would not account for
        // the transform. Going column by column finds the leftmost pixel first. When nothing is
        // hit, x and y stay unchanged.
        for (int px = 0; px < kWidth; ++px)
            for (int py = 0; py < kHeight; ++py)
                if (e->IsPointWithinElement({px + 0.5f, py + 0.5f})) {
                    x = px + 0.5f;
                    y = py + 0.5f;
                    return true;
                }
        return false;
    }
    // The largest scroll top there is; a view at its end has this value.
    float maxScroll() { return byId("clog")->GetScrollHeight() - byId("clog")->GetClientHeight(); }

    // A tap on a sender's name opens the player menu in the link popup.
    bool playerMenuShown() {
        // An open popup is not enough: the player id must be set too, which tells the player menu
        // from a popup that shows something else.
        Rml::ElementDocument* popup = game->hud->links.linkPopupDoc;
        return popup && ui.isDocumentVisible(popup) && game->hud->links.linkMenuPlayerId != 0;
    }
    float s = 1.0f;
};

TEST_F(ChatPanelTest, EnteringTheMapOpensTheChatOnDesktop) {
    EXPECT_TRUE(chat().chatOpen);
    EXPECT_TRUE(chat().chatShown);
    EXPECT_TRUE(byId("chatpanel")->IsVisible());
    // The button that opens the chat is visible just while the panel is not.
    EXPECT_FALSE(byId("chat")->IsVisible());
    chatAction(*game, "chat", "");
    frame();
    EXPECT_FALSE(byId("chatpanel")->IsVisible());
    EXPECT_TRUE(byId("chat")->IsVisible());
}

TEST_F(ChatPanelTest, LineMarkup) {
    struct Case {
        int channel;
        const char* name;
        std::int64_t id;
        int pm;
        std::string want;
    };
    const std::string badge2 = "<span class=\"tg\" style=\"color: #00ff00;\">[Diamante verde]</span>";
    // The badge follows the channel label, but goes before it on a system line. An outgoing
    // whisper, with a name starting "Para ", has neither and reads "Você para [Bia] diz:"; with no
    // name behind "Para " the link and the colon go as well. Names are escaped. With id 0 the name
    // is coloured but cannot be clicked, so no action is recorded.
    const Case cases[] = {
        {1, "Ana", 0, 0,
         "<div style=\"color: #eebb22;\"><span class=\"tg\" style=\"color: #eebb22;\">[Mundo]</span>"
         "<span class=\"lk\" style=\"color: #ff9900;\">[Ana]</span>:oi</div>"},
        {1, "Ana", 0, 2,
         "<div style=\"color: #eebb22;\"><span class=\"tg\" style=\"color: #eebb22;\">[Mundo]</span>" + badge2 +
             "<span class=\"lk\" style=\"color: #ff9900;\">[Ana]</span>:oi</div>"},
        {4, "Para Bia", 0, 2,
         "<div style=\"color: #9933ee;\">Você para <span class=\"lk\" style=\"color: #ff9900;\">[Bia]</span> diz:oi</div>"},
        {4, "Para ", 0, 0, "<div style=\"color: #9933ee;\">Você para oi</div>"},
        {7, "Sistema", 0, 2,
         "<div style=\"color: #eeee00;\">" + badge2 + "<span class=\"tg\" style=\"color: #eeee00;\">[Sistema]</span>"
             "<span class=\"lk\" style=\"color: #ff0000;\">[Sistema]</span>:oi</div>"},
        {7, "", 0, 0, "<div style=\"color: #eeee00;\"><span class=\"tg\" style=\"color: #eeee00;\">[Sistema]</span>oi</div>"},
        {0, "<b>&", 0, 0,
         "<div style=\"color: #eeeeee;\"><span class=\"tg\" style=\"color: #eeeeee;\">[Local]</span>"
         "<span class=\"lk\" style=\"color: #ff9900;\">[&lt;b&gt;&amp;]</span>:oi</div>"},
    };
    for (const Case& c : cases) {
        clearChatLog(*game);
        game->addChatLine(c.channel, c.name, "oi", c.id, c.pm);
        // Building a line appends its links' actions to this list, so it is emptied to see whether
        // the line added any.
        chat().chatLinkActions.clear();
        EXPECT_EQ(chatLogLineRml(*game, chat().chatLog.back()), c.want) << c.name;
        EXPECT_TRUE(chat().chatLinkActions.empty()) << c.name;
    }
    // A sender with an id is a player link, even when called "Sistema".
    clearChatLog(*game);
    game->addChatLine(7, "Sistema", "oi", 7, 0);
    // One entry is already there, so the new action gets index 1, and that index is what data-id
    // carries. Clicks find their action through it.
    chat().chatLinkActions = {"antes"};
    EXPECT_EQ(chatLogLineRml(*game, chat().chatLog.back()),
              "<div style=\"color: #eeee00;\"><span class=\"tg\" style=\"color: #eeee00;\">[Sistema]</span>"
              "<span class=\"lk hit nm\" data-act=\"clink\" data-id=\"1\"" +
                  dataLinkAttr(playerLinkToken(7, "Sistema")) + " style=\"color: #ff9900;\">[Sistema]</span>:oi</div>");
    EXPECT_EQ(chat().chatLinkActions, (std::vector<std::string>{"antes", "@7|Sistema"}));
}

TEST_F(ChatPanelTest, SenderBadges) {
    // Levels 1 to 9 have a badge and anything outside gives an empty string. Level 9 is put
    // together from four spans, each with its own colour.
    const std::pair<int, const char*> named[] = {
        {1, "<span class=\"tg\" style=\"color: #ffffff;\">[Diamantes brancos]</span>"},
        {4, "<span class=\"tg\" style=\"color: #ff33ff;\">[Diamante roxo]</span>"},
        {6, "<span class=\"tg\" style=\"color: #ffff00;\">[Diamante]</span>"},
        {8, "<span class=\"tg\" style=\"color: #666666;\">[Diamante Preto]</span>"},
        {9, "<span class=\"tg\" style=\"color: #00ff00;\">[</span><span class=\"tg\" style=\"color: #ff33ff;\">Cor</span>"
            "<span class=\"tg\" style=\"color: #eebb22;\">Perfurar</span><span class=\"tg\" style=\"color: #ff0000;\">]</span>"},
        {0, ""}, {-1, ""}, {10, ""},
    };
    for (const auto& [level, want] : named) EXPECT_EQ(pmLevelBadgeRml(level), want) << level;
}

TEST_F(ChatPanelTest, TabsFilterTheLog) {
    // One line on each of five channels. Channels 5 and 6 have no tab of their own, so they count
    // under tab 0 alone.
    game->addChatLine(0, "A", "local", 0, 0);
    game->addChatLine(1, "A", "mundo", 0, 0);
    game->addChatLine(4, "A", "psiu", 0, 0);
    game->addChatLine(5, "A", "cinco", 0, 0);
    game->addChatLine(6, "A", "seis", 0, 0);
    struct Case {
        const char* tab;
        int lines;
    };
    // Tab 5 shows the whisper and not channel 5. A tab id that is no number reads as tab 0.
    const Case cases[] = {{"0", 5}, {"5", 1}, {"2", 1}, {"1", 1}, {"8", 0}, {"x", 5}};
    for (const Case& c : cases) {
        chatAction(*game, "chat-tab", c.tab);
        // Choosing a tab asks for a jump to the end; the next frame rebuilds the lines and clears
        // the dirty flag.
        EXPECT_TRUE(chat().chatScrollToEnd);
        frame();
        EXPECT_FALSE(chat().chatDirty);
        EXPECT_EQ(byId("clog-in")->GetNumChildren(), c.lines) << c.tab;
        Rml::Element* tabs = byId("ctabs");
        ASSERT_EQ(tabs->GetNumChildren(), kChatTabCount);
        for (int i = 0; i < kChatTabCount; ++i) {
            Rml::Element* t = tabs->GetChild(i);
            EXPECT_EQ(t->IsClassSet("on"), i == chat().chatTab) << i;
            EXPECT_EQ(t->GetAttribute("data-id"), std::to_string(i));
            // The markup places each tab 31 dp after the one before; the
            // document's style may lay the row out in another shape.
            EXPECT_EQ(std::stof(t->GetLocalProperty("left")), 32.0f + 31.0f * i) << i;
        }
    }
}

TEST_F(ChatPanelTest, FewLinesSitAtTheBottomAndAFullBoxHasNoPadding) {
    Rml::Element* log = byId("clog");
    Rml::Element* inner = byId("clog-in");
    // Two lines do not fill the box, so padding above them pushes them down.
    addLines(2);
    const float logBottom = log->GetAbsoluteTop() + log->GetClientHeight();
    Rml::Element* lastLine = inner->GetLastChild();
    // The log keeps 2 dp below its last line; the padding above is whole pixels.
    EXPECT_NEAR(lastLine->GetAbsoluteTop() + lastLine->GetOffsetHeight(), logBottom - 2.0f * ui.dpRatio(), 1.0f)
        << "at the bottom";
    EXPECT_NE(inner->GetProperty("padding-top"), "0px");
    // Thirty lines in all, more than the box holds. Padding left over here would add empty space
    // above the first line.
    addLines(28);
    EXPECT_GT(log->GetScrollHeight(), log->GetClientHeight() + 1.0f);
    EXPECT_EQ(inner->GetProperty("padding-top"), "0px");
}

TEST_F(ChatPanelTest, NewLinesAreFollowedUnlessScrolledAwayOrLocked) {
    Rml::Element* log = byId("clog");
    addLines(30);
    EXPECT_NEAR(log->GetScrollTop(), maxScroll(), 1.0f) << "at the end";
    // The log is already at its limit, so this line also pushes the oldest one out.
    addLines(1);
    EXPECT_NEAR(log->GetScrollTop(), maxScroll(), 1.0f) << "follows";

    // The player drags the log up: it stays there when a line arrives.
    float x = 0, y = 0;
    ASSERT_TRUE(pointOn(log, x, y));
    // Steps off the log's corner, so that press and drag lie well inside it.
    x += 20.0f;
    y += 4.0f;
    // The first argument is the phase: 0 press, 1 move, 2 release. The result says whether the
    // chat used the event up; a press alone is not used up, a drag and its release are.
    EXPECT_FALSE(game->handlePointer(0, x, y));
    EXPECT_TRUE(game->handlePointer(1, x, y + 40.0f));
    EXPECT_TRUE(game->handlePointer(2, x, y + 40.0f));
    const float kept = log->GetScrollTop();
    // Pulling down by 40 pixels shows earlier lines, so the scroll top falls by 40.
    EXPECT_NEAR(kept, maxScroll() - 40.0f, 1.0f);
    addLines(1);
    EXPECT_NEAR(log->GetScrollTop(), kept, 1.0f) << "stays where the player left it";

    // Locked at the end: a new line does not pull the view.
    chatAction(*game, "chat-tab", "0");
    frame();
    EXPECT_NEAR(log->GetScrollTop(), maxScroll(), 1.0f);
    chatAction(*game, "chat-lock", "");
    EXPECT_EQ(game->hud->toastText, "Chat travado: novas mensagens não rolam a lista.");
    frame();
    // Moved to the top by hand, so that any jump to the end would show up in the next check.
    log->SetScrollTop(0.0f);
    addLines(1, 1);
    EXPECT_NEAR(log->GetScrollTop(), 0.0f, 1.0f);
    chatAction(*game, "chat-lock", "");
    EXPECT_EQ(game->hud->toastText, "Chat destravado.");
}

// The view is edited in place while lines only arrive at its end; whatever
// happens to the log, it shows the lines it should, and every link in it
// still runs its own line's action.
TEST_F(ChatPanelTest, TheViewFollowsEveryChangeOfTheLog) {
    // Numbers the lines across all steps, which gives each line from say() its own name, item
    // label and sender id. An action left over from another line can then be told apart.
    int serial = 0;
    auto say = [&](int n, int channel) {
        for (int i = 0; i < n; ++i, ++serial) {
            const std::string k = std::to_string(serial);
            game->addChatLine(channel, "Ana" + k, "linha " + k + " [item:7:3:Anel " + k + "#4030200180538]", 50 + serial, 0);
        }
    };
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // The steps build on each other and their order matters: tab, lock and log contents carry
    // over. The log is full when the lock is set, so five lines while locked drop five from the
    // front and leave 25 of the 30 in view.
    const Step steps[] = {
        {"first lines", [&] { say(3, 1); }},
        {"one more", [&] { say(1, 1); }},
        {"past the limit", [&] { say(40, 1); }},
        {"another channel", [&] { say(2, 0); }},
        {"tab Mundo", [&] { chatAction(*game, "chat-tab", "1"); }},
        {"a line the tab hides", [&] { say(1, 0); }},
        {"a line the tab shows", [&] { say(1, 1); }},
        {"tab Todos", [&] { chatAction(*game, "chat-tab", "0"); }},
        {"locked", [&] { chatAction(*game, "chat-lock", ""); }},
        {"lines while locked", [&] { say(5, 1); }},
        {"unlocked", [&] { chatAction(*game, "chat-lock", ""); }},
        {"cleared", [&] { chatAction(*game, "chat-clear", ""); }},
        {"after the clear", [&] { say(2, 1); }},
        {"the same line twice", [&] {
             // Two equal entries must still give two rows, each with working links of its own.
             game->addChatLine(1, "Bia", "igual [item:7:3:Anel igual#4030200180538]", 9, 0);
             game->addChatLine(1, "Bia", "igual [item:7:3:Anel igual#4030200180538]", 9, 0);
         }},
        {"many more", [&] { say(300, 1); }},
    };
    for (const Step& step : steps) {
        step.act();
        frame();
        ASSERT_FALSE(chat().chatDirty) << step.what;
        // The expected rows, worked out from the log itself: the first lines up to the lock count,
        // then those the tab shows. The pointers hold because nothing is added to the log until
        // the next step.
        std::vector<const ChatLine*> want;
        std::size_t count = chat().chatLog.size();
        if (chat().chatLocked) count = std::min<std::size_t>(count, static_cast<std::size_t>(chat().chatLockedCount));
        for (std::size_t i = 0; i < count; ++i)
            if (chatTabShows(chat().chatTab, chat().chatLog[i].channel)) want.push_back(&chat().chatLog[i]);
        Rml::Element* inner = byId("clog-in");
        ASSERT_EQ(inner->GetNumChildren(), static_cast<int>(want.size())) << step.what;
        for (std::size_t i = 0; i < want.size(); ++i) {
            Rml::Element* row = inner->GetChild(static_cast<int>(i));
            const std::string rml = row->GetInnerRML();
            // Cuts out the item's label, from "Anel " up to the "#": "Anel 3" out of
            // "[item:7:3:Anel 3#4030200180538]".
            const std::string label = want[i]->text.substr(want[i]->text.find("Anel "), want[i]->text.find('#') - want[i]->text.find("Anel "));
            EXPECT_NE(rml.find("[" + want[i]->name + "]"), std::string::npos) << step.what << ": " << rml;
            EXPECT_EQ(row->GetAttribute("style"), "color: " + want[i]->lineColor + ";") << step.what;
            std::vector<Rml::Element*> links;
            // Two clickable links per line, in document order: the sender first, then the item.
            row->QuerySelectorAll(links, ".lk.hit");
            ASSERT_EQ(links.size(), 2u) << step.what << ": " << rml;
            const std::vector<std::string>& actions = chat().chatLinkActions;
            const long sender = std::strtol(links[0]->GetAttribute("data-id").c_str(), nullptr, 10);
            const long item = std::strtol(links[1]->GetAttribute("data-id").c_str(), nullptr, 10);
            // The index is checked before use, because a row kept from an earlier frame could
            // point past the end of a list that has since been rebuilt.
            ASSERT_TRUE(sender >= 0 && static_cast<std::size_t>(sender) < actions.size()) << step.what;
            ASSERT_TRUE(item >= 0 && static_cast<std::size_t>(item) < actions.size()) << step.what;
            EXPECT_EQ(actions[static_cast<std::size_t>(sender)], "@" + std::to_string(want[i]->senderId) + "|" + want[i]->name)
                << step.what;
            // The "#" closes the label, so "Anel 3" does not also match "Anel 33".
            EXPECT_NE(actions[static_cast<std::size_t>(item)].find(label + "#"), std::string::npos) << step.what;
        }
    }
}

TEST_F(ChatPanelTest, TapsRunTheLinkUnderBothPressAndRelease) {
    // The sender's id makes the name clickable. The text holds no token, so this is the line's one
    // link.
    addLines(1, 1, "Fulano", 55);
    std::vector<Rml::Element*> links;
    byId("clog")->QuerySelectorAll(links, ".lk.hit");
    ASSERT_EQ(links.size(), 1u);
    float x = 0, y = 0;
    ASSERT_TRUE(pointOn(links[0], x, y));
    y += 2.0f;
    // The second case releases 8 dp to the right and has to be on the link still; on a narrower
    // link it would fail for the wrong reason.
    ASSERT_TRUE(links[0]->IsPointWithinElement({x + 8.0f * s, y})) << "wide enough for the tolerance";
    bool inChat = false;
    EXPECT_EQ(chatLinkAt(*game, x, y, &inChat), links[0]);
    EXPECT_TRUE(inChat);

    struct Case {
        float dx;
        bool runs;
    };
    // In steps of 10 dp: a release at the same spot or 8 dp away runs the link, one 11 dp away
    // does not.
    const Case cases[] = {{0.0f, true}, {0.8f, true}, {1.1f, false}};
    for (const Case& c : cases) {
        // Without this, the menu opened by one case would still be showing in the next.
        closeLinkPopup(*game);
        ASSERT_FALSE(playerMenuShown());
        EXPECT_FALSE(game->handlePointer(0, x, y));
        // Not used up even when it runs the link, unlike the release that ends a drag.
        EXPECT_FALSE(game->handlePointer(2, x + c.dx * 10.0f * s, y)) << c.dx;
        EXPECT_FALSE(chat().chatLinkRunning);
        if (c.runs) {
            ASSERT_TRUE(playerMenuShown()) << c.dx;
            EXPECT_EQ(game->hud->links.linkMenuPlayerId, 55);
            EXPECT_EQ(game->hud->links.linkMenuPlayerName, "Fulano");
        } else {
            EXPECT_FALSE(playerMenuShown()) << c.dx;
        }
    }
    // A release off every link, and a release with no press, run nothing.
    closeLinkPopup(*game);
    game->handlePointer(0, x, y);
    // Eight dp higher there is no link, so the press is spent without effect. The release after it
    // has no press to go with, though it lies on the link.
    game->handlePointer(2, x, y - 8.0f * s);
    game->handlePointer(2, x, y);
    EXPECT_FALSE(playerMenuShown());
    // Outside the chat no link is found.
    EXPECT_EQ(chatLinkAt(*game, 1.0f, 1.0f, &inChat), nullptr);
    EXPECT_FALSE(inChat);
}

TEST_F(ChatPanelTest, ADragScrollsAnOverflowingLogAndClicksNothing) {
    addLines(30, 1, "Fulano", 55);
    Rml::Element* log = byId("clog");
    std::vector<Rml::Element*> links;
    log->QuerySelectorAll(links, ".lk.hit");
    ASSERT_FALSE(links.empty());
    float x = 0, y = 0;
    // The view is at its end, so the last sender's name is on screen. Starting on a link is the
    // point: the drag must not open its menu.
    ASSERT_TRUE(pointOn(links.back(), x, y));
    const float top = log->GetScrollTop();
    EXPECT_FALSE(game->handlePointer(0, x, y));
    EXPECT_FALSE(game->handlePointer(1, x, y + 5.0f * s)) << "not yet past 6 dp";
    // Once past the threshold the log moves by the whole distance from the press, 8 dp, and not by
    // the 2 dp beyond the threshold.
    EXPECT_TRUE(game->handlePointer(1, x, y + 8.0f * s));
    EXPECT_NEAR(log->GetScrollTop(), top - 8.0f * s, 1.0f);
    EXPECT_TRUE(game->handlePointer(2, x, y + 8.0f * s)) << "the release that ends a drag is used up";
    EXPECT_FALSE(playerMenuShown());

    // A log that does not overflow never arms a drag.
    clearChatLog(*game);
    addLines(1);
    // The same spot as before, but a single line fits in the box and there is nothing to scroll.
    EXPECT_FALSE(game->handlePointer(0, x, y));
    EXPECT_FALSE(game->handlePointer(1, x, y + 30.0f));
    EXPECT_FALSE(chat().chatPress.armed);
}

TEST_F(ChatPanelTest, SizeChannelAndOpenActs) {
    struct Case {
        int from;
        const char* act;
        int to;
    };
    // Sizes run from 0 to 4 and stay put at both ends; otherwise an act moves by one, as in 3 to
    // 2.
    const Case cases[] = {{1, "chat-expand", 2}, {4, "chat-expand", 4}, {0, "chat-collapse", 0}, {3, "chat-collapse", 2}};
    for (const Case& c : cases) {
        chat().chatSize = c.from;
        EXPECT_TRUE(chatAction(*game, c.act, ""));
        EXPECT_EQ(chat().chatSize, c.to) << c.act;
        // Read back straight after the act, without a frame between, so the act itself has to
        // write the file. A missing entry gives -1 and fails the check.
        const json saved = json::parse(readFile(cache / "hud.json"), nullptr, false);
        EXPECT_EQ(saved.value("chatSize", -1), c.to) << "kept in the settings";
    }
    // The channel starts at "atual", so the first press gives "mundo" and the fourth comes back
    // round. The button and the placeholder must change together.
    const char* words[] = {"mundo", "guild", "equipe", "atual"};
    for (const char* word : words) {
        chatAction(*game, "chat-chan", "");
        EXPECT_EQ(byId("cchan")->GetInnerRML(), word);
        EXPECT_EQ(byId("cinput")->GetAttribute("placeholder"), std::string("Enviar em: ") + word);
    }
    // An act the chat does not know returns false and is left for others to handle.
    EXPECT_FALSE(chatAction(*game, "Mapa", ""));
}

// What the renderer draws: event lines in their red inside the log's box,
// gone under a tab that does not show them.
TEST_F(ChatPanelTest, TheLogIsDrawnInTheLinesColours) {
    // The map's loading screen covers the HUD until it gives up waiting for the absent service.
    for (int i = 0; i < 90; ++i) frame(0.25);
    // Added without a sender, because a name would be drawn in #ff9900, which also passes the red
    // test below: 255 > 153 + 80.
    for (int i = 0; i < 4; ++i) game->addChatLine(8, "", "EVENTO ESPECIAL DE HOJE", 0, 0);
    openChat(*game);  // the focused input keeps the panel from fading
    auto redPixels = [&] {
        Rml::Element* log = game->hudDoc->GetElementById("clog");
        // Below any real count, so a lost element is not taken for a log without red.
        if (!log) return -1;
        const ScreenBox box = screenBox(log);  // where the chat block's transform puts it
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        int count = 0;
        // The box is cut to the window, as the block's transform may place part of it outside,
        // where there are no pixels to read.
        for (int y = std::max(0, static_cast<int>(box.top)); y < std::min(h, static_cast<int>(box.bottom)); ++y)
            for (int x = std::max(0, static_cast<int>(box.left)); x < std::min(w, static_cast<int>(box.right)); ++x) {
                const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                // Red must lead green and blue by more than 80. #ee1100 passes with 238 against 17
                // and 0; grey or white text has equal channels and fails.
                if (p[0] > 120 && p[0] > p[1] + 80 && p[0] > p[2] + 80) ++count;
            }
        return count;
    };
    // The notice of the absent service's silence lies over the middle of so
    // small a window, the chat among it, until it times out, which on a busy
    // machine takes more frames: the lines are looked for until it has gone.
    int red = -1;
    // Stops at the first frame with enough red and gives up after 80 frames, 20 s of game time.
    for (int i = 0; i < 80 && red <= 40; ++i) {
        frame(0.25);
        red = redPixels();
    }
    EXPECT_GT(red, 40) << "the event lines are drawn in #ee1100";
    chatAction(*game, "chat-tab", "1");
    frame();
    frame();
    // The lines are still in the log, on channel 8, and tab 1 shows channel 1. Zero also means
    // that nothing else in the box counts as red.
    EXPECT_EQ(redPixels(), 0) << "the world tab hides them";
}

}  // namespace
}  // namespace qz::test
