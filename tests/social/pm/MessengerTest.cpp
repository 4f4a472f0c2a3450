// The messenger as the program runs it: opening on a partner or on nobody,
// sending typed lines, incoming lines with their unread marks and the toast,
// partner details, the list's acts, malformed pushes, the day labels of the
// lines and the battle that hides the window.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "social/pm/PmText.h"
#include "support/LogCapture.h"
#include "tests/social/pm/PmFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// ---- opening ----

TEST_F(PmTest, OpeningOnNobodyShowsTheEmptyNoteOnly) {
    // Id 101 is the player's own character, entered by the fixture, so a chat with oneself is
    // treated like a chat with nobody. The second round runs with the window still open from the
    // first.
    for (const std::int64_t id : {std::int64_t{0}, std::int64_t{101}}) {
        game->openPrivateChat(id, "");
        stepUndrawn();
        EXPECT_TRUE(documentShown()) << id;
        EXPECT_TRUE(shown("win")) << id;
        EXPECT_TRUE(shown("empty")) << id;
        EXPECT_FALSE(shown("top")) << id;
        EXPECT_FALSE(shown("msgs")) << id;
        EXPECT_FALSE(shown("bar")) << id;
        EXPECT_FALSE(shown("toast")) << id;
    }
    // Neither id may leave a trace: no conversation is created and the service is not asked for a
    // partner.
    EXPECT_TRUE(pm().pmConversations.empty());
    EXPECT_TRUE(calls("createChatPanel").empty());
    game->closeMessenger();
    stepUndrawn();
    EXPECT_FALSE(documentShown());
}

// The second opening passes an empty name, which must not wipe the "Outro" stored by the first.
// The request goes out on both openings, although the conversation already exists.
TEST_F(PmTest, OpeningTwiceOnOnePartnerAsksTwiceAndKeepsOneConversation) {
    game->openPrivateChat(555, "Outro");
    game->openPrivateChat(555, "");
    stepUndrawn();
    ASSERT_EQ(pm().pmConversations.size(), 1u);
    EXPECT_EQ(conv(555)->name, "Outro");
    EXPECT_EQ(pm().pmSelectedId, 555);
    EXPECT_EQ(calls("createChatPanel"), (std::vector<json>{{nullptr, 555}, {nullptr, 555}}));
    EXPECT_TRUE(shown("top") && shown("msgs") && shown("bar"));
    EXPECT_FALSE(shown("empty"));
    EXPECT_EQ(rmlOf("t-name"), "Outro");
    // No class or level is known yet, so the line under the name holds the online state alone.
    EXPECT_EQ(rmlOf("t-sub"), "online");
    EXPECT_NE(rmlOf("msgs-in").find("Comece a conversa com Outro."), std::string::npos);
    // Opening a chat on a partner saves the list.
    ASSERT_TRUE(history().is_array());
    EXPECT_EQ(history()[0]["id"], 555);
}

TEST_F(PmTest, OpeningOnNobodySelectsTheFirstConversation) {
    wisper("oi", 556, "Bia");
    wisper("ola", 557, "Caio");
    game->closeMessenger();
    // The first line selected its sender already.
    EXPECT_EQ(pm().pmSelectedId, 556);
    game->openPrivateChat(0, "");
    EXPECT_EQ(pm().pmSelectedId, 556);
    act("pick", "557");
    act("close");
    // The player's own id acts like 0 here. The selection 557 outlives the close, so reopening on
    // nobody keeps it and does not go back to 556, the first conversation.
    game->openPrivateChat(101, "");
    EXPECT_EQ(pm().pmSelectedId, 557);
}

// ---- sending ----

struct PmSendRow {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    const char* typed;
    const char* sent;  // null: nothing goes out and the input keeps the text
};

// The two ends are stripped differently: spaces and line feeds go at the end, but only spaces at
// the start. "\n  oi" begins with a line feed, so nothing is removed there, not even the spaces
// after it. "\n\n" is all ending, so it strips to nothing and is not sent.
const PmSendRow kPmSendRows[] = {
    {"SpacesAndALineFeedAroundAWord", "  palavra\n", "palavra"},
    {"OnlySpaces", "   ", nullptr},
    {"OnlyLineFeeds", "\n\n", nullptr},
    {"LineFeedsAtTheStartStay", "\n  oi", "\n  oi"},
    {"TrailingMixOfSpacesAndLineFeeds", "oi  \n \n", "oi"},
    {"InnerSpacesStay", "bom  dia", "bom  dia"},
    {"AccentsAndMarkup", "Olá <b>&amp;</b>", "Olá <b>&amp;</b>"},
};

class PmSendTest : public PmTest, public ::testing::WithParamInterface<PmSendRow> {};

// The input belongs to the messenger's document, so a step runs between opening the chat and
// typing.
TEST_P(PmSendTest, SendsTheStrippedLine) {
    const PmSendRow& row = GetParam();
    game->openPrivateChat(555, "Outro");
    stepUndrawn();
    type(row.typed);
    act("send");
    stepUndrawn();
    const std::vector<json> sent = calls("wisper");
    // A refused line leaves no trace: no call, no line in the conversation, and the input holds
    // exactly what was typed, not a stripped copy.
    if (!row.sent) {
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(typed(), row.typed);
        EXPECT_TRUE(conv(555)->lines.empty());
        return;
    }
    // The arguments go out as a list of null, the partner's id and the text.
    EXPECT_EQ(sent, (std::vector<json>{json{nullptr, 555, row.sent}}));
    EXPECT_EQ(typed(), "");
    ASSERT_EQ(conv(555)->lines.size(), 1u);
    EXPECT_TRUE(conv(555)->lines[0].own);
    EXPECT_EQ(conv(555)->lines[0].text, row.sent);
    EXPECT_GT(conv(555)->last, 0);
    // The conversation's time is that of its newest line. The list order and the choice of the
    // toast both depend on it.
    EXPECT_EQ(conv(555)->last, conv(555)->lines[0].at);
    // Shown at once, escaped, as the player's own line.
    EXPECT_NE(rmlOf("msgs-in").find("ln me"), std::string::npos);
    EXPECT_EQ(rmlOf("msgs-in").find("<b>"), std::string::npos);
    // Escaping belongs to the display only. For "Olá <b>&amp;</b>" the file holds the text as
    // typed, while the markup checked above must not contain a real <b>.
    EXPECT_EQ(history()[0]["lines"][0]["t"], row.sent);
}

// Makes one test per row, named for example Lines/PmSendTest.SendsTheStrippedLine/OnlySpaces.
INSTANTIATE_TEST_SUITE_P(Lines, PmSendTest, ::testing::ValuesIn(kPmSendRows),
                         [](const ::testing::TestParamInfo<PmSendRow>& info) { return std::string(info.param.name); });

// The list is empty, so opening on nobody finds no conversation to select and the text has no
// receiver. It stays in the input and is not lost.
TEST_F(PmTest, NothingIsSentWithoutASelectedPartner) {
    game->openPrivateChat(0, "");
    stepUndrawn();
    type("alguem?");
    act("send");
    EXPECT_TRUE(calls("wisper").empty());
    EXPECT_EQ(typed(), "alguem?");
}

// ---- incoming lines, unread marks, the toast ----

TEST_F(PmTest, UnreadMarksCountOnlyWhatThePlayerDoesNotSee) {
    game->openPrivateChat(555, "Outro");
    stepUndrawn();
    // The window is open on 555, so this line counts as seen on arrival. The two lines from 556
    // land in a conversation that is not selected and raise its mark to 2.
    wisper("oi de novo", 555, "Outro");
    wisper("sou a Bia", 556, "Bia");
    // An empty sender name keeps the one already known: the conversation is still called "Bia"
    // below.
    wisper("ainda eu", 556, "");
    stepUndrawn();
    EXPECT_EQ(conv(555)->unread, 0);
    EXPECT_EQ(conv(556)->unread, 2);
    EXPECT_EQ(conv(556)->name, "Bia");
    EXPECT_EQ(pm().pmSelectedId, 555);
    // The window is open: no toast.
    EXPECT_FALSE(shown("toast"));
    EXPECT_NE(rmlOf("list").find("<div class=\"new\">2</div>"), std::string::npos);

    // The toast and the window live in one document. Closing the window therefore hides "win"
    // while the document stays visible for the toast, which shows the newest unread line, "ainda
    // eu".
    act("close");
    stepUndrawn();
    EXPECT_TRUE(documentShown());
    EXPECT_FALSE(shown("win"));
    EXPECT_TRUE(shown("toast"));
    EXPECT_EQ(pm().pmToastId, 556);
    EXPECT_NE(rmlOf("toast-in").find("Bia"), std::string::npos);
    EXPECT_NE(rmlOf("toast-in").find("ainda eu"), std::string::npos);
    EXPECT_EQ(el("toast")->GetLocalProperty("top"), "64dp");

    // The toast opens its conversation, which clears its mark.
    act("toast");
    stepUndrawn();
    EXPECT_EQ(pm().pmSelectedId, 556);
    EXPECT_EQ(conv(556)->unread, 0);
    EXPECT_TRUE(pm().pmVisible);
    EXPECT_FALSE(shown("toast"));
    // The file keeps the order in which the conversations were made: 555 is at index 0 and 556 at
    // index 1.
    EXPECT_EQ(history()[1]["unread"], 0);
}

TEST_F(PmTest, AnIncomingLineTakesThePortraitOfThePlayerInTheScene) {
    // This must come before the line: a private message carries only text, id and name, so the
    // class and sex for the portrait have to come from a player already known in the scene.
    game->handleEvent({"qz:presence", json::array({json{{"id", 556}, {"name", "Bia"}, {"posX", 520}, {"posY", 410},
                                                        {"classId", 3}, {"sex", 1}}})});
    wisper("oi", 556, "Bia");
    ASSERT_NE(conv(556), nullptr);
    EXPECT_FALSE(conv(556)->icon.empty());
    EXPECT_TRUE(conv(556)->online);
}

TEST_F(PmTest, WithPrivateMessagesOffLinesAreKeptButNotAnnounced) {
    game->prefs["allowPrivateMessages"] = false;
    wisper("psiu", 556, "Bia");
    stepUndrawn();
    ASSERT_NE(conv(556), nullptr);
    EXPECT_EQ(conv(556)->lines.size(), 1u);
    // The unread count stays at 0 even though no window is open, so there is nothing for a toast
    // to announce. The line is still stored, selected and saved.
    EXPECT_EQ(conv(556)->unread, 0);
    EXPECT_EQ(pm().pmSelectedId, 556);
    EXPECT_FALSE(documentShown());
    EXPECT_EQ(history()[0]["lines"][0]["t"], "psiu");
}

// Which conversation the toast shows, from the history the list starts with.
struct PmToastRow {
    const char* name;
    const char* file;
    std::int64_t toast;  // 0: none
};

// Only conversations with both an unread mark and at least one line compete, and the highest
// "last" wins. The size of the mark does not matter: in the first row Caio has 3 unread lines
// against Bia's 1, but the times are equal and Bia comes first in the list.
const PmToastRow kPmToastRows[] = {
    {"EqualTimesShowTheFirstInTheList",
     R"([{"id":556,"name":"Bia","unread":1,"last":1000,"lines":[{"m":false,"t":"a","at":1000}]},
         {"id":557,"name":"Caio","unread":3,"last":1000,"lines":[{"m":false,"t":"b","at":1000}]}])",
     556},
    {"TheNewestWins",
     R"([{"id":556,"name":"Bia","unread":1,"last":1000,"lines":[{"m":false,"t":"a","at":1000}]},
         {"id":557,"name":"Caio","unread":1,"last":2000,"lines":[{"m":false,"t":"b","at":2000}]}])",
     557},
    {"ReadConversationsDoNotCount",
     R"([{"id":556,"name":"Bia","unread":0,"last":3000,"lines":[{"m":false,"t":"a","at":3000}]},
         {"id":557,"name":"Caio","unread":1,"last":2000,"lines":[{"m":false,"t":"b","at":2000}]}])",
     557},
    {"AMarkWithoutLinesDoesNotCount", R"([{"id":556,"name":"Bia","unread":4,"last":3000,"lines":[]}])", 0},
    {"NothingUnread", R"([{"id":556,"name":"Bia","unread":0,"last":3000,"lines":[{"m":true,"t":"a","at":3000}]}])", 0},
};

class PmToastTest : public PmTest, public ::testing::WithParamInterface<PmToastRow> {
protected:
    // Calls GameTest::SetUp and not PmTest::SetUp, which would enter the world at once. The
    // history file has to be on disk before that; the remaining steps are those of PmTest in the
    // same order.
    void SetUp() override {
        GameTest::SetUp();
        writeHistory(GetParam().file);
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        enterWorld();
    }
};

TEST_P(PmToastTest, ShowsTheNewestUnreadConversation) {
    // The messenger is never opened here: a plain step is enough to read the history and raise the
    // toast.
    stepUndrawn();
    const PmToastRow& row = GetParam();
    EXPECT_EQ(documentShown(), row.toast != 0);
    if (row.toast == 0) return;
    EXPECT_EQ(pm().pmToastId, row.toast);
    EXPECT_TRUE(shown("toast"));
    EXPECT_FALSE(shown("win"));
    // Not in a battle either.
    push("onBattleStart", json::array({json{{"battleFieldId", "b1"}, {"cList", json::object()}}}));
    stepUndrawn();
    EXPECT_FALSE(documentShown());
}

INSTANTIATE_TEST_SUITE_P(Files, PmToastTest, ::testing::ValuesIn(kPmToastRows),
                         [](const ::testing::TestParamInfo<PmToastRow>& info) { return std::string(info.param.name); });

// A battle's start closes every window, the messenger among them: hidden,
// and closed, so it does not come back by itself after the battle; its
// conversation stays.
TEST_F(PmTest, ABattleStartClosesTheWindowAndKeepsTheConversation) {
    game->openPrivateChat(555, "Outro");
    stepUndrawn();
    ASSERT_TRUE(shown("win"));
    push("onBattleStart", json::array({json{{"battleFieldId", "b1"}, {"cList", json::object()}}}));
    stepUndrawn();
    // Makes sure the push really started a battle; otherwise the checks below would say nothing
    // about its effect on the window.
    ASSERT_TRUE(game->battle->battleOpen);
    EXPECT_FALSE(documentShown());
    EXPECT_FALSE(pm().pmVisible);
    EXPECT_NE(conv(555), nullptr);
}

TEST_F(PmTest, LeavingTheWorldClosesAndForgetsTheConversations) {
    game->openPrivateChat(555, "Outro");
    wisper("oi", 556, "Bia");
    stepUndrawn();
    leaveWorld();
    stepUndrawn();
    EXPECT_FALSE(pm().pmVisible);
    EXPECT_FALSE(documentShown());
    EXPECT_TRUE(pm().pmConversations.empty());
    EXPECT_EQ(pm().pmSelectedId, 0);
    // The emptied list must not pass for a loaded one. With the flag cleared, the history can be
    // read again after the next entry into the world.
    EXPECT_FALSE(pm().pmHistoryLoaded);
}

// ---- partner details ----

TEST_F(PmTest, PartnerDetailsFillTheHeader) {
    game->openPrivateChat(555, "");
    // Both "lv" 30 and "level" "37" are given, and the result is 37: "level" wins, and a number
    // written as text is accepted. The online flag may be a number too.
    push("onCreateChatPanel", json::array({json{{"id", 555}, {"name", "Outro"}, {"classId", 3}, {"classID", 0},
                                                {"gender", 1}, {"className", "Maga"}, {"lv", 30}, {"level", "37"},
                                                {"online", 1}}}));
    stepUndrawn();
    const PmConversation& c = *conv(555);
    EXPECT_EQ(c.name, "Outro");
    EXPECT_EQ(c.cls, "Maga");
    EXPECT_EQ(c.level, 37);
    EXPECT_FALSE(c.icon.empty());
    EXPECT_TRUE(c.online);
    EXPECT_EQ(rmlOf("t-sub"), "Maga · Nv 37 · online");
    EXPECT_NE(rmlOf("t-pf").find(c.icon), std::string::npos);

    // "cid" stands in for a missing id; the target's online flag wins; an icon code without a class.
    push("onGetChatPanelNoSender", json::array({json{{"cid", 555}, {"iconCode", "img/face/9.png"}, {"online", 1},
                                                     {"target", {{"online", 0}}}}}));
    stepUndrawn();
    EXPECT_FALSE(conv(555)->online);
    EXPECT_EQ(conv(555)->icon, "img/face/9.png");
    // This push has neither a class name nor a level, but the two are treated differently: the
    // class is cleared, while the level 37 is kept.
    EXPECT_EQ(conv(555)->cls, "");
    EXPECT_EQ(conv(555)->level, 37);
    EXPECT_EQ(rmlOf("t-sub"), "Nv 37 · offline");
    EXPECT_NE(rmlOf("list").find("row hit on off"), std::string::npos);

    // A class and a gender past the range of int still choose a portrait.
    push("onCreateChatPanel", json::array({json{{"id", 555}, {"classId", 1e300}, {"classID", -1e300},
                                                {"gender", -1e300}, {"level", 37}}}));
    // Converting a double such as 1e300 straight to int is undefined in C++, so these values need
    // limiting first. Which portrait results is left open; it only has to replace the earlier
    // icon.
    stepUndrawn();
    EXPECT_NE(conv(555)->icon, "img/face/9.png") << "a class was read, so the portrait is the class's";
    EXPECT_EQ(conv(555)->level, 37);
}

TEST_F(PmTest, DetailsOfSomeoneWithoutAConversationChangeNothing) {
    game->openPrivateChat(555, "Outro");
    stepUndrawn();
    push("onCreateChatPanel", json::array({json{{"id", 777}, {"name", "Estranho"}, {"online", 0}}}));
    push("onCreateChatPanel", json::array({json{{"id", 101}, {"name", "Eu"}}}));
    // Details only update a conversation that exists; they never create one, neither for the
    // stranger 777 nor for the player's own id. No step is needed before the check, because a push
    // is handled inside handleEvent.
    EXPECT_EQ(pm().pmConversations.size(), 1u);
    EXPECT_EQ(conv(555)->name, "Outro");
}

// ---- acts ----

TEST_F(PmTest, PickingAConversationReadsItAndAsksForItsPartner) {
    wisper("um", 556, "Bia");
    wisper("dois", 557, "Caio");
    game->openPrivateChat(0, "");
    stepUndrawn();
    EXPECT_EQ(conv(557)->unread, 1);
    act("pick", "557");
    stepUndrawn();
    EXPECT_EQ(pm().pmSelectedId, 557);
    EXPECT_EQ(conv(557)->unread, 0);
    EXPECT_EQ(rmlOf("t-name"), "Caio");
    // An id that is not a number selects nobody. It also sends no request, so the one for 557
    // remains the only call.
    act("pick", "nada");
    EXPECT_EQ(pm().pmSelectedId, 0);
    EXPECT_EQ(calls("createChatPanel"), (std::vector<json>{json{nullptr, 557}}));
    EXPECT_EQ(history()[1]["unread"], 0);
}

TEST_F(PmTest, TradeClosesTheWindowAndAsksThePartner) {
    game->openPrivateChat(555, "Outro");
    act("trade");
    EXPECT_FALSE(pm().pmVisible);
    EXPECT_EQ(calls("trade"), (std::vector<json>{json{nullptr, 555}}));
    // An unknown act is ignored and does not bring the window back.
    act("nada");
    EXPECT_FALSE(pm().pmVisible);
}

TEST_F(PmTest, TheListIsNewestFirstAndTheConversationsStayInPlace) {
    // The file is written after entering the world, which works only because no step has run yet:
    // the first step or opening loads the history, and a later file would not be in the list.
    writeHistory(R"([{"id":556,"name":"Bia","last":1000,"lines":[{"m":false,"t":"velha","at":1000}]},
                     {"id":557,"name":"Caio","last":2000,"lines":[{"m":true,"t":"nova","at":2000}]},
                     {"id":558,"name":"","last":0,"lines":[]}])");
    game->openPrivateChat(0, "");
    stepUndrawn();
    const std::string list = rmlOf("list");
    // A conversation without a name is listed under its id.
    const std::size_t caio = list.find("Caio"), bia = list.find("Bia"), nobody = list.find("Cid 558");
    ASSERT_NE(caio, std::string::npos);
    ASSERT_NE(bia, std::string::npos);
    ASSERT_NE(nobody, std::string::npos);
    EXPECT_LT(caio, bia);
    EXPECT_LT(bia, nobody);
    EXPECT_NE(list.find("Você: nova"), std::string::npos);
    EXPECT_NE(list.find(">offline<"), std::string::npos);
    // Only the drawn list is sorted, by "last" as 2000, 1000, 0. The stored order stays that of
    // the file, so opening on nobody selects 556, the first stored, and not 557 at the top of the
    // screen.
    EXPECT_EQ(pm().pmConversations[0].id, 556);
    EXPECT_EQ(pm().pmSelectedId, 556);
}

// ---- malformed pushes ----

struct PmBadPush {
    const char* name;
    const char* push;
    // Must be valid JSON, since json::parse throws on anything else. Only the shape of the
    // arguments is wrong.
    const char* args;
};

// A private message needs a list with a non-empty text and a positive numeric sender. Unlike a
// level, the id "556" given as text is not converted. The last row has a valid id, so it reaches
// conversation 555, whose name must survive the list sent in its place.
const PmBadPush kPmBadPushes[] = {
    {"SenderIdAsText", "onP2pWisper", R"(["oi", "556", "Bia"])"},
    {"OnlyTheText", "onP2pWisper", R"(["oi"])"},
    {"TextNotAString", "onP2pWisper", R"([42, 556, "Bia"])"},
    {"EmptyText", "onP2pWisper", R"(["", 556, "Bia"])"},
    {"SenderZero", "onP2pWisper", R"(["oi", 0, "Bia"])"},
    {"SenderNegative", "onP2pWisper", R"(["oi", -5, "Bia"])"},
    {"NotAList", "onP2pWisper", R"({"text": "oi", "id": 556})"},
    {"NullArgs", "onP2pWisper", "null"},
    {"DetailsNotAnObject", "onCreateChatPanel", R"([555])"},
    {"DetailsEmptyList", "onCreateChatPanel", R"([])"},
    {"DetailsIdless", "onGetChatPanelNoSender", R"([{"name": "Ninguem"}])"},
    {"DetailsOwnId", "onCreateChatPanel", R"([{"id": 101, "name": "Eu"}])"},
    {"DetailsWithWrongTypes", "onCreateChatPanel",
     R"([{"id": 555, "name": [1], "classId": {"x": 1}, "className": null, "lv": "muito", "target": 7}])"},
};

class PmBadPushTest : public PmTest, public ::testing::WithParamInterface<PmBadPush> {};

TEST_P(PmBadPushTest, EndsOnlyItsOwnHandling) {
    game->openPrivateChat(555, "Outro");
    stepUndrawn();
    const PmBadPush& row = GetParam();
    push(row.push, json::parse(row.args));
    stepUndrawn();
    ASSERT_EQ(pm().pmConversations.size(), 1u);
    EXPECT_TRUE(conv(555)->lines.empty());
    EXPECT_EQ(conv(555)->name, "Outro");
    // The next good push is handled.
    wisper("depois", 556, "Bia");
    // A different sender is used, so the new conversation can only come from this push and not
    // from the bad one.
    stepUndrawn();
    ASSERT_NE(conv(556), nullptr);
    EXPECT_EQ(conv(556)->lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Pushes, PmBadPushTest, ::testing::ValuesIn(kPmBadPushes),
                         [](const ::testing::TestParamInfo<PmBadPush>& info) { return std::string(info.param.name); });

// ---- day labels and times ----

TEST_F(PmTest, LinesOfAnotherDayShowItsLabelAndTodaysShowTheirTime) {
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t yesterday = now - 86400;
    writeHistory(json::array({json{{"id", 556}, {"name", "Bia"}, {"last", now},
                                   {"lines", json::array({json{{"m", false}, {"t", "ontem"}, {"at", yesterday}},
                                                          json{{"m", true}, {"t", "ontem tambem"}, {"at", yesterday}},
                                                          json{{"m", false}, {"t", "hoje"}, {"at", now}}})}}})
                     .dump());
    game->openPrivateChat(556, "");
    stepUndrawn();
    // The same function gives a date with a slash for another day and a clock time for today. The
    // two asserts below confirm that before the labels are searched for.
    const std::string day = pmTimeLabel(yesterday), time = pmTimeLabel(now);
    ASSERT_NE(day.find('/'), std::string::npos);
    ASSERT_EQ(time.find('/'), std::string::npos);
    const std::string lines = rmlOf("msgs-in");
    const std::size_t dayAt = lines.find("<div class=\"day\">" + day + "</div>");
    const std::size_t todayAt = lines.find("<div class=\"day\">Hoje</div>");
    ASSERT_NE(dayAt, std::string::npos) << lines;
    ASSERT_NE(todayAt, std::string::npos) << lines;
    EXPECT_LT(dayAt, lines.find("ontem"));
    EXPECT_LT(lines.find("ontem tambem"), todayAt);
    // The search is case-sensitive: "hoje" finds the line's text and not the label "Hoje" above
    // it.
    EXPECT_LT(todayAt, lines.find("hoje"));
    // One label per day; yesterday's lines carry no time, today's do.
    EXPECT_EQ(lines.find("<div class=\"day\">", dayAt + 1), todayAt);
    EXPECT_NE(lines.find("hoje<span class=\"t\">" + time + "</span>"), std::string::npos) << lines;
    // An element without content is written back in the short form, so an empty time appears as a
    // self-closed span.
    EXPECT_NE(lines.find("ontem<span class=\"t\"/>"), std::string::npos) << lines;
    EXPECT_NE(lines.find("ontem tambem<span class=\"t\"/>"), std::string::npos) << lines;
}

TEST(PmTextTest, TimeLabelsAndPortraitBadges) {
    EXPECT_EQ(pmTimeLabel(0), "");
    EXPECT_EQ(pmTimeLabel(-3), "");
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    // Both forms have five characters with the separator at index 2: a colon for today, a slash
    // for any other day, even one over a year back.
    EXPECT_EQ(pmTimeLabel(now).size(), 5u);
    EXPECT_EQ(pmTimeLabel(now)[2], ':');
    EXPECT_EQ(pmTimeLabel(now - 400 * 86400)[2], '/');
    // The last argument has three states: -1 draws no dot, 1 a plain dot and 0 a dot marked "off".
    // A level of 0 draws no badge, and an empty icon draws no image.
    EXPECT_EQ(pmAvatarRml("", 0, -1), "<div class=\"pf\"></div>");
    EXPECT_EQ(pmAvatarRml("img/a&b.png", 12, 1),
              "<div class=\"pf\"><img src=\"img/a&amp;b.png\"/><div class=\"dot\"/><div class=\"lv\">12</div></div>");
    EXPECT_EQ(pmAvatarRml("x.png", 0, 0), "<div class=\"pf\"><img src=\"x.png\"/><div class=\"dot off\"/></div>");
}

}  // namespace
}  // namespace qz::test
