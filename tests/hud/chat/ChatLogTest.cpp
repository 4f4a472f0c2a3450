// The chat log: channels, labels and colours, bracket tags of system and
// hint lines, hints held during a battle, the 30-line limit and the lock.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "battle/BattleState.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/chat/Chat.h"
#include "hud/ServerText.h"
#include "inventory/InventoryState.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

// Feeds lines into the chat log through addChatLine and checks what is stored: channel, label,
// colours, text and sender, and which lines are held back, dropped or kept in a locked view. The
// game is made without a service address and no character enters, so the lines come from the tests
// themselves. Most checks read the newest entry through last(); the others look at the log, the
// held lines and the lock count in ChatState.
class ChatLogTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }
    ChatState& chat() { return game->hud->chat; }
    // Needs a log that is not empty. Take the reference again after adding a line, because a full
    // log drops its oldest entry.
    const ChatLine& last() { return chat().chatLog.back(); }
};

TEST_F(ChatLogTest, ChannelsLabelsColoursAndTags) {
    struct Case {
        int channel;
        const char* text;
        int wantChannel;
        const char* label;
        const char* tag;
        const char* line;
        const char* wantText;
    };
    // A known tag becomes the label as it was typed and leaves the text along with the spaces
    // after it: "[evento]   hoje" is stored as "hoje" under "[evento]". It is matched whatever its
    // case and may move the line to another channel, here from 7 to 8. Tag and line colours differ
    // for [GM] alone.
    const Case cases[] = {
        {0, "oi", 0, "[Local]", "#eeeeee", "#eeeeee", "oi"},
        {1, "oi", 1, "[Mundo]", "#eebb22", "#eebb22", "oi"},
        {2, "oi", 2, "[Guilda]", "#22bb22", "#22bb22", "oi"},
        {3, "oi", 3, "[Equipe]", "#2288ee", "#2288ee", "oi"},
        {4, "oi", 4, "[Sussurro]", "#9933ee", "#9933ee", "oi"},
        {7, "oi", 7, "[Sistema]", "#eeee00", "#eeee00", "oi"},
        {8, "oi", 8, "[Evento]", "#ee1100", "#ee1100", "oi"},
        {9, "oi", 9, "[Dicas]", "#00eeee", "#00eeee", "oi"},
        // Channels without a row look like Local but keep their number.
        {5, "oi", 5, "[Local]", "#eeeeee", "#eeeeee", "oi"},
        {6, "oi", 6, "[Local]", "#eeeeee", "#eeeeee", "oi"},
        {-3, "oi", -3, "[Local]", "#eeeeee", "#eeeeee", "oi"},
        // Bracket tags of system and hint lines.
        {7, "[GM] manutencao", 7, "[GM]", "#ff4d4d", "#ffe27a", "manutencao"},
        {7, "[Dicas] beba agua", 9, "[Dicas]", "#00eeee", "#00eeee", "beba agua"},
        {7, "[evento]   hoje", 8, "[evento]", "#ee1100", "#ee1100", "hoje"},
        {7, "[DROP] espada", 7, "[DROP]", "#00eeee", "#00eeee", "espada"},
        {9, "[Quest] fim", 9, "[Quest]", "#38e66a", "#38e66a", "fim"},
        {9, "[producao]x", 9, "[producao]", "#1aff1a", "#1aff1a", "x"},
        {7, "[Ajuda]", 7, "[Ajuda]", "#eebb22", "#eebb22", ""},
        {7, "[ganho] 5 ouro", 7, "[ganho]", "#00eeee", "#00eeee", "5 ouro"},
        {7, "[Sistema] ok", 7, "[Sistema]", "#eeee00", "#eeee00", "ok"},
        // Only system and hint lines read tags.
        {0, "[producao] x", 0, "[Local]", "#eeeeee", "#eeeeee", "[producao] x"},
        {1, "[GM] x", 1, "[Mundo]", "#eebb22", "#eebb22", "[GM] x"},
        // Unknown, empty or too long tags stay in the text.
        {7, "[Loja] x", 7, "[Sistema]", "#eeee00", "#eeee00", "[Loja] x"},
        {7, "[] x", 7, "[Sistema]", "#eeee00", "#eeee00", "[] x"},
        {7, "[abcdefghijklmn] x", 7, "[Sistema]", "#eeee00", "#eeee00", "[abcdefghijklmn] x"},
        {7, " [GM] x", 7, "[Sistema]", "#eeee00", "#eeee00", " [GM] x"},
        {7, "[GM x", 7, "[Sistema]", "#eeee00", "#eeee00", "[GM x"},
        {7, "", 7, "[Sistema]", "#eeee00", "#eeee00", ""},
    };
    for (const Case& c : cases) {
        game->addChatLine(c.channel, "", c.text, 0, 0);
        const ChatLine& l = last();
        EXPECT_EQ(l.channel, c.wantChannel) << c.channel << " " << c.text;
        EXPECT_EQ(l.label, c.label) << c.channel << " " << c.text;
        EXPECT_EQ(l.tagColor, c.tag) << c.channel << " " << c.text;
        EXPECT_EQ(l.lineColor, c.line) << c.channel << " " << c.text;
        EXPECT_EQ(l.text, c.wantText) << c.channel << " " << c.text;
    }
}

TEST_F(ChatLogTest, KeepsSenderAndShortensTheDevTag) {
    // The tag is shortened in the name and in the text, at each place it occurs.
    game->addChatLine(1, "[DEV Sr.] Ana [DEV Sr.]", "sou [DEV Sr.]", 77, 3);
    EXPECT_EQ(last().name, "[Dev] Ana [Dev]");
    EXPECT_EQ(last().text, "sou [Dev]");
    EXPECT_EQ(last().senderId, 77);
    EXPECT_EQ(last().pmLevel, 3);
    std::string s = "[DEV Sr.][DEV Sr.]";
    shortenDevTag(s);
    EXPECT_EQ(s, "[Dev][Dev]");
    // Without the closing bracket it is no tag and stays as it is.
    s = "[DEV Sr.";
    shortenDevTag(s);
    EXPECT_EQ(s, "[DEV Sr.");
}

TEST_F(ChatLogTest, HintsWaitForTheEndOfABattle) {
    game->handleEvent({"onBattleStart", nlohmann::json::array({{{"battleFieldId", "b1"}, {"cList", nlohmann::json::object()}}})});
    chat().chatDirty = false;
    // Two things mark a hint to be held: channel 9, or a system line that starts with "[Dicas]" or
    // "[dicas]".
    game->addChatLine(9, "", "dica", 0, 0);
    game->addChatLine(7, "", "[Dicas] outra", 0, 0);
    game->addChatLine(7, "", "[dicas] minuscula", 0, 0);
    game->addChatLine(7, "", "[DICAS] maiuscula", 0, 0);  // case-sensitive prefix: not held
    game->addChatLine(1, "Ana", "mundo", 5, 0);
    ASSERT_EQ(chat().heldChatLines.size(), 3u);
    // Held lines are kept raw, tag included. The tag is read when the line enters the log after
    // the battle.
    EXPECT_EQ(chat().heldChatLines[1].text, "[Dicas] outra");
    ASSERT_EQ(chat().chatLog.size(), 2u);
    // The reading of tags ignores case although the holding does not, so "[DICAS]" goes straight
    // into the log and still becomes a hint on channel 9.
    EXPECT_EQ(chat().chatLog[0].text, "maiuscula");
    EXPECT_EQ(chat().chatLog[0].channel, 9);

    game->closeBattle();  // the held lines come back with the battle's end
    EXPECT_TRUE(chat().heldChatLines.empty());
    ASSERT_EQ(chat().chatLog.size(), 5u);
    // The held lines go in behind those that arrived during the battle, in their own order:
    // indices 2, 3 and 4 after the two already there.
    EXPECT_EQ(chat().chatLog[2].text, "dica");
    EXPECT_EQ(chat().chatLog[3].channel, 9) << "the tag still turns it into a hint";
    EXPECT_EQ(chat().chatLog[3].text, "outra");
    EXPECT_EQ(chat().chatLog[4].label, "[dicas]");
}

TEST_F(ChatLogTest, ItemGainsReloadTheBag) {
    struct Case {
        int channel;
        const char* text;
        bool reload;
    };
    // The text has to start with "Ganhou", in that case, and carry an item token, on the system or
    // hint channel. The second row shows that the check looks at the text after its tag has been
    // taken off.
    const Case cases[] = {
        {7, "Ganhou [item:7:3:Anel#1]", true},
        {9, "[ganho] Ganhou [item:1:1:X#2]", true},
        {1, "Ganhou [item:7:3:Anel#1]", false},
        {7, "ganhou [item:7:3:Anel#1]", false},
        {7, "Ganhou nada", false},
    };
    for (const Case& c : cases) {
        game->syncFlyToBag();  // a frame away from the map carries a pending reload off
        ASSERT_FALSE(game->inventoryState->inventoryReloadPending) << c.text;
        // The reload is due 0.3 s after the line, so a clock at 10.0 gives 10.3.
        game->gameTime = 10.0;
        game->addChatLine(c.channel, "", c.text, 0, 0);
        EXPECT_EQ(game->inventoryState->inventoryReloadPending, c.reload) << c.text;
        if (c.reload) {
            EXPECT_DOUBLE_EQ(game->inventoryState->inventoryReloadAt, 10.3);
        }
    }
}

TEST_F(ChatLogTest, ThirtyLinesAndALockedViewKeepsItsLines) {
    // Exactly the limit: nothing has been dropped yet.
    for (int i = 1; i <= 30; ++i) game->addChatLine(0, "A", "m" + std::to_string(i), 0, 0);
    ASSERT_EQ(chat().chatLog.size(), 30u);
    EXPECT_EQ(chat().chatLog.front().text, "m1");
    chatAction(*game, "chat-lock", "");
    EXPECT_TRUE(chat().chatLocked);
    // The lock stores how many lines from the front of the log the view shows, not which ones.
    EXPECT_EQ(chat().chatLockedCount, 30);
    game->addChatLine(0, "A", "m31", 0, 0);
    EXPECT_EQ(chat().chatLog.size(), 30u);
    EXPECT_EQ(chat().chatLog.front().text, "m2");
    // The count has to fall with each line dropped from the front. At 30 the view would take in
    // m31; at 29 it still ends at m30.
    EXPECT_EQ(chat().chatLockedCount, 29);

    // Clearing does not release the lock, which is why the next lock act unlocks.
    clearChatLog(*game);
    for (int i = 1; i <= 12; ++i) game->addChatLine(0, "A", "n", 0, 0);
    chatAction(*game, "chat-lock", "");  // unlocks
    chatAction(*game, "chat-lock", "");  // locks at 12
    EXPECT_EQ(chat().chatLockedCount, 12);
    // 12 + 19 is 31, one over the limit: one of the locked lines is dropped and the count goes
    // from 12 to 11.
    for (int i = 0; i < 19; ++i) game->addChatLine(0, "A", "n", 0, 0);
    EXPECT_EQ(chat().chatLockedCount, 11);

    chatAction(*game, "chat-clear", "");
    EXPECT_TRUE(chat().chatLog.empty());
    EXPECT_EQ(chat().chatLockedCount, 0);
    EXPECT_TRUE(chat().chatDirty);
}

TEST_F(ChatLogTest, TabsShowTheirChannels) {
    struct Case {
        int tab;
        int channel;
        bool shown;
    };
    // Tab 0 shows every channel tried here, and it is where channels 5 and 6 can be seen. Tab and
    // channel numbers differ: tab 2 shows channel 0, tab 3 channel 2, tab 6 channel 9. Numbers
    // outside the tabs, 9 and -1, show nothing.
    const Case cases[] = {
        {0, 0, true},  {0, 5, true},  {0, 9, true},  {1, 1, true},  {1, 0, false}, {2, 0, true},
        {3, 2, true},  {4, 3, true},  {5, 4, true},  {5, 5, false}, {5, 6, false}, {6, 9, true},
        {7, 7, true},  {7, 9, false}, {8, 8, true},  {9, 0, false}, {-1, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(chatTabShows(c.tab, c.channel), c.shown) << c.tab << " " << c.channel;
}

}  // namespace
}  // namespace qz::test
