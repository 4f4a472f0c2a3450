// The mailbox's state: reading the service's lists and counts (malformed ones
// included), the HUD badge and glow they drive, the clicks and the calls they
// send, and the pushes that answer them.
#include "MailFixture.h"

#include <cstdlib>

namespace qz::test {
namespace {

using json = nlohmann::json;

// Drives the mailbox panel with made-up lists, counts and pushes, then checks its records, the HUD
// badge and the calls that reach the fake service. A test usually opens the panel, fills it with
// standardBox() or a list of its own, clicks, and reads the calls back with callsOf(). No answer
// comes by itself: a state that needs one, such as the end of loading, changes only when the test
// feeds a result or push. The call log grows through a test, so expected counts include the
// requests made by opening and by earlier steps.
class MailPanelTest : public MailPanelFixture {
protected:
    std::vector<std::int64_t> ids() {
        std::vector<std::int64_t> out;
        for (const MailRecord& m : panel()->mails) out.push_back(m.id);
        return out;
    }
    // The pointer leads into the panel's own list, so fetch it again after a push or result that
    // replaces the list. It is null when no mail has the id.
    const MailRecord* record(std::int64_t id) {
        for (const MailRecord& m : panel()->mails)
            if (m.id == id) return &m;
        return nullptr;
    }
    // A mailbox of the usual kinds: an unread player's mail, a read system
    // mail with silver only, a read mail without attachment, an unread system
    // mail with an item and a read player's mail without attachment.
    void standardBox() {
        // The unread mails are 50 and 20 and those with an attachment 40 and 20, so both counts
        // are 2. Only 30 and 10 are read and without attachment, which makes them the ones a bulk
        // deletion may take. Later tests rely on these ids.
        pushList(box({mail(50, {{"readDate", -1}, {"senderName", "Bruno"}}),
                      mail(40, {{"isSystem", 1}, {"senderName", ""}, {"money", 300}}),
                      mail(30, {{"title", "Lida"}}),
                      mail(20, {{"isSystem", 1}, {"readDate", -1}, {"itemType", 1}, {"itemId", 21007},
                                {"stackNum", 2}}),
                      mail(10, {{"senderName", "Caio"}})}));
    }
};

TEST_F(MailPanelTest, ListsAreReadLenientlyAndSortedNewestFirst) {
    struct Case {
        const char* name;
        json args;  // the push's arguments
        std::vector<std::int64_t> ids;
    };
    // Ids are read as whole numbers from numbers or numeric text: 9.9 becomes 9 and "15" becomes
    // 15, so with mail 1 the order is 15, 9, 1. Of the entries a to f only f remains, the others
    // having no positive id or being no object.
    const Case cases[] = {
        {"newest first", json::array({box({mail(7), mail(12)})}), {12, 7}},
        {"an id of 9.9 is 9 and a numeric text counts",
         json::array({box({mail(1), json{{"id", 9.9}}, json{{"id", "15"}}})}), {15, 9, 1}},
        {"entries without a positive id and non-objects are skipped",
         json::array({json{{"a", json{{"id", 0}}}, {"b", json{{"id", -3}}}, {"c", json{{"title", "x"}}}, {"d", 5},
                           {"e", "t"}, {"f", mail(4)}}}),
         {4}},
        {"an object not wrapped in an array is read as it is", box({mail(3), mail(8)}), {8, 3}},
        {"a first argument that is not an object empties the list", json::array({json::array({1, 2})}), {}},
        {"a text empties the list", json::array({"lixo"}), {}},
        {"an empty object empties the list", json::array({json::object()}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Mail 99 is there first so that an emptied list can be told from one that was never
        // filled.
        pushList(box({mail(99)}));
        LogCapture log;
        push("onShowMailP", c.args);
        // The message is expected when the list ends up empty for any reason but an empty object,
        // which is a valid empty mailbox. The ids are tested first, so args[0] is not evaluated
        // for the unwrapped case, where args is an object and has no index 0.
        EXPECT_EQ(log.contains("Correio: lista enviada pelo servidor não é um objeto"), c.ids.empty() && c.args[0] != json::object()) << log.all();
        EXPECT_EQ(ids(), c.ids);
        // Even an unusable push counts as an answer: the panel is loaded and stops waiting.
        EXPECT_TRUE(panel()->loaded);
        EXPECT_FALSE(panel()->loading);
    }
}

TEST_F(MailPanelTest, RecordFieldsAndTheAttachmentRule) {
    open();
    // Each mail leaves out or distorts other fields: 1 has only an id, 2 uses a bool, a numeric
    // text and a date too large for 32 bits, 3 has an item of type 0, and 4 has gold, a number as
    // title and two icon fields.
    pushList(box({json{{"id", 1}},
                  json{{"id", 2}, {"readDate", 0}, {"isSystem", true}, {"stackNum", "3"}, {"itemType", 2},
                       {"itemId", 21001}, {"itemIconCode", "img/x.png"}, {"date", 1.5e12}},
                  json{{"id", 3}, {"readDate", -1}, {"itemType", 0}, {"itemId", 5}, {"stackNum", 5}},
                  json{{"id", 4}, {"gold", 1}, {"isSystem", 0}, {"title", 12}, {"itemIconPath", "img/p.png"},
                       {"itemIconCode", "img/x.png"}}}));
    const MailRecord* bare = record(1);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->unread) << "a mail without a read date is unread";
    // A missing item type is -1, kept apart from a type 0 that was sent; neither makes an
    // attachment.
    EXPECT_EQ(bare->itemType, -1);
    EXPECT_FALSE(bare->hasAnnex());
    const MailRecord* item = record(2);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->unread) << "read date 0 is read";
    EXPECT_TRUE(item->isSystem);
    EXPECT_EQ(item->stackNum, 3);
    EXPECT_EQ(item->itemIcon, "img/x.png");
    EXPECT_DOUBLE_EQ(item->date, 1.5e12);
    EXPECT_TRUE(item->hasAnnex());
    EXPECT_FALSE(record(3)->hasAnnex()) << "an item of type 0 is no item";
    EXPECT_TRUE(record(4)->hasAnnex());
    EXPECT_EQ(record(4)->title, "12");
    // The icon path wins over the icon code when both are sent.
    EXPECT_EQ(record(4)->itemIcon, "img/p.png");
    // Mails 1 and 4 have no read date and mail 3 has -1, which makes three unread. The attachments
    // are the item of mail 2 and the gold of mail 4.
    EXPECT_EQ(panel()->unreadCount, 3);
    EXPECT_EQ(panel()->annexCount, 2);
}

// A reply to the panel's own request is treated more carefully than a pushed list: where a bad
// push empties the mailbox, a bad reply leaves it as it was.
TEST_F(MailPanelTest, UnusableListResultsKeepTheListAndEndLoading) {
    MailPanel& p = open();
    EXPECT_TRUE(p.loading);
    EXPECT_FALSE(p.loaded);
    struct Case {
        const char* name;
        bool ok;
        json value;
    };
    // The failed call carries a well-formed list on purpose: if its value were read in spite of
    // the failure, mail 77 would show up.
    const Case cases[] = {
        {"empty object", true, json::object()},
        {"array", true, json::array({1, 2})},
        {"failed call", false, box({mail(77)})},
        {"text", true, "erro"},
        {"null", true, nullptr},
    };
    result("showMailP", true, box({mail(5), mail(6)}));
    ASSERT_EQ(ids(), (std::vector<std::int64_t>{6, 5}));
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asking again sets loading, so the check after the reply proves that this very reply
        // ended it.
        p.requestList();
        EXPECT_TRUE(p.loading);
        result("showMailP", c.ok, c.value);
        EXPECT_EQ(ids(), (std::vector<std::int64_t>{6, 5}));
        EXPECT_FALSE(p.loading);
    }
    // The capture spans the whole loop, so this is the sum over the five replies, of which three
    // are reported as unreadable.
    EXPECT_EQ(log.countContaining("Correio: resposta de showMailP ilegível"), 3) << log.all();
    // A reply wrapped in "_result" is read from inside.
    result("showMailP", true, json{{"_result", box({mail(9)})}});
    EXPECT_EQ(ids(), std::vector<std::int64_t>{9});
}

TEST_F(MailPanelTest, CountsDriveTheHudBadge) {
    game->preloadSysPanel("mail");
    ASSERT_NE(panel(), nullptr);
    struct Case {
        const char* name;
        json counts;
        int badge;
        const char* text;
        const char* shown;
    };
    // The badge takes the unread count when it is above zero and the attachment count otherwise,
    // so 4 and 9 give 4, while 0 and 3 give 3. The stored number stays exact and only the text is
    // capped: 150 is kept but shown as "99+". Negative numbers and text that is no number count as
    // 0.
    const Case cases[] = {
        {"attachments when nothing is unread", {{"unread", 0}, {"attach", 3}}, 3, "3", "block"},
        {"unread first", {{"unread", 4}, {"attach", 9}}, 4, "4", "block"},
        {"from 100 on", {{"unread", 150}, {"attach", 0}}, 150, "99+", "block"},
        {"nothing", {{"unread", 0}, {"attach", 0}}, 0, "0", "none"},
        {"negative counts are 0", {{"unread", -5}, {"attach", -1}}, 0, "0", "none"},
        {"numbers as text", {{"unread", "7"}, {"attach", "x"}}, 7, "7", "block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        result("getMailCount", true, c.counts);
        EXPECT_EQ(game->socialState->mailBadgeCount, c.badge);
        EXPECT_EQ(hudInner("mail-n"), c.text);
        EXPECT_EQ(hudDisplay("mail-n"), c.shown);
        // The badge is brought back to 0 first; otherwise the value left by the call result would
        // let the push check pass without the push doing anything.
        push("onMailCount", json::array({json{{"unread", 0}, {"attach", 0}}}));
        EXPECT_EQ(game->socialState->mailBadgeCount, 0);
        push("onMailCount", json::array({c.counts}));
        EXPECT_EQ(game->socialState->mailBadgeCount, c.badge);
    }
    // What changes nothing: a failed call, a reply without "unread", a push that is no object.
    result("getMailCount", false, {{"unread", 1}});
    // Read as a count, this reply would mean nothing unread and one attachment and would turn the
    // badge to 1.
    result("getMailCount", true, {{"attach", 1}});
    push("onMailCount", json::array({"5"}));
    // The 7 comes from the last row of the table, so a row added after it changes this number.
    EXPECT_EQ(game->socialState->mailBadgeCount, 7);
    // The preload asked for the counts.
    EXPECT_EQ(callsOf("getMailCount"), std::vector<json>{json::array({nullptr})});
}

TEST_F(MailPanelTest, NewMailGlowsAndReloadsOnlyAnOpenPanel) {
    // Preloading creates the panel without opening it, which is the state a new mail finds while
    // the player has the mailbox closed.
    game->preloadSysPanel("mail");
    push("onNewMail", json::array({json{{"unread", 2}, {"attach", 1}}}));
    EXPECT_EQ(game->socialState->mailBadgeCount, 2);
    // The glow lasts six seconds of game time. No frame runs between the push and this line, so
    // the clock has not moved.
    EXPECT_DOUBLE_EQ(game->socialState->mailGlowUntil, game->gameTime + 6.0);
    EXPECT_TRUE(callsOf("showMailP").empty());

    MailPanel& p = open();
    // The answer ends the loading begun by opening, so the loading seen after the next push was
    // started by that push.
    result("showMailP", true, box({mail(1)}));
    push("onNewMail", json::array({json{{"unread", 3}, {"attach", 0}}}));
    EXPECT_EQ(game->socialState->mailBadgeCount, 3);
    EXPECT_TRUE(p.loading);
    // One request came from opening the panel and one from the new mail.
    EXPECT_EQ(callsOf("showMailP").size(), 2u);
    // The HUD's mail button and the systems window's mail entry put the glow out.
    game->hudAction("mail", "");
    EXPECT_DOUBLE_EQ(game->socialState->mailGlowUntil, 0.0);
}

TEST_F(MailPanelTest, OpeningAndReadingMails) {
    open();
    standardBox();
    EXPECT_EQ(panel()->unreadCount, 2);
    EXPECT_EQ(game->socialState->mailBadgeCount, 2);
    click("open", "50");
    EXPECT_EQ(panel()->currentId, 50);
    // The mail is marked read at the click, without waiting for the service: no answer has been
    // fed here, and the badge has already gone from 2 to 1.
    EXPECT_FALSE(record(50)->unread);
    EXPECT_EQ(game->socialState->mailBadgeCount, 1);
    click("open", "30");  // already read: no call
    EXPECT_EQ(panel()->currentId, 30);
    // Leading blanks, a plus sign and anything after the digits are ignored, so this opens mail
    // 10. Text without digits gives id 0, which stands for no mail shown.
    panel()->action("open", "  +10xyz");  // the id is read as the markup's decimal text
    EXPECT_EQ(panel()->currentId, 10);
    panel()->action("open", "abc");
    EXPECT_EQ(panel()->currentId, 0);
    // Only mail 50 was unread when opened, so the other openings send nothing.
    EXPECT_EQ(callsOf("readMail"), std::vector<json>{json::array({nullptr, 50})});

    // "readall" reads every mail whatever the tab; a second time sends nothing.
    click("tab", "player");
    click("readall");
    click("readall");
    EXPECT_EQ(panel()->unreadCount, 0);
    EXPECT_EQ(callsOf("readAllMail").size(), 1u);
    EXPECT_EQ(game->socialState->mailBadgeCount, 2) << "no unread: the badge shows the attachments";
}

TEST_F(MailPanelTest, DeletingMails) {
    // With "1" the confirmation dialogs answer themselves with yes, and with "0" they refuse, so
    // no test has to click through a dialog.
    setEnv("QZ_MODAL_AUTO", "1");
    open();
    standardBox();
    click("open", "40");  // silver attached
    click("del");
    // Refusing keeps the mail on show and sends nothing, as the list of delMail calls below
    // confirms.
    EXPECT_EQ(toast(), "Colete o anexo antes de apagar o e-mail.");
    EXPECT_EQ(panel()->currentId, 40);
    click("open", "30");
    click("del");
    EXPECT_EQ(panel()->currentId, 0);
    panel()->action("del", "");  // nothing shown: nothing to delete
    EXPECT_EQ(callsOf("delMail"), std::vector<json>{json::array({nullptr, 30})});

    // The bulk deletion considers the whole list, the hidden tab included,
    // never an unread mail or one with an attachment.
    click("open", "10");
    click("tab", "system");
    click("delread");
    EXPECT_EQ(panel()->currentId, 0);
    // Mail 30 is named again because no answer to its deletion was fed and it is still in the
    // panel's list. Mails 50 and 20 are left out as unread and 40 for its silver.
    EXPECT_EQ(callsOf("delMails"), std::vector<json>{json::array({nullptr, json::array({30, 10})})});
}

TEST_F(MailPanelTest, BulkActionsThatSendNothing) {
    setEnv("QZ_MODAL_AUTO", "0");
    open();
    standardBox();
    click("open", "10");
    click("delread");  // refused in the dialog
    EXPECT_EQ(panel()->currentId, 10);
    // Neither mail may be deleted in bulk, since both are unread, and the second also has gold.
    pushList(box({mail(1, {{"readDate", -1}}), mail(2, {{"gold", 5}, {"readDate", -1}})}));
    click("delread");  // nothing is read without an attachment
    // The list just pushed holds one attachment, the gold of mail 2. Setting the counts to 0
    // afterwards is what makes "claimall" find nothing to collect.
    push("onMailCount", json::array({json{{"unread", 0}, {"attach", 0}}}));
    click("claimall");  // no attachment counted
    panel()->action("claim", "");  // no mail shown
    panel()->action("bogus", "1");
    const std::vector<json> calls = mailCalls();
    // The only mail call allowed is the list request made by opening. Mail 10 was already read, so
    // even showing it sends nothing.
    for (const json& c : calls) EXPECT_EQ(c["method"], "showMailP") << c.dump();
}

TEST_F(MailPanelTest, CollectingAttachmentsReloadsTheBag) {
    open();
    standardBox();
    // This replaces the usual box with mail 20 alone, now read but with its item, so opening it
    // sends no readMail.
    result("showMailP", true, box({mail(20, {{"itemType", 1}, {"itemId", 21007}, {"stackNum", 2}})}));
    click("open", "20");
    click("claim");
    click("claimall");
    EXPECT_EQ(callsOf("getMailAnnex"), std::vector<json>{json::array({nullptr, 20})});
    EXPECT_EQ(callsOf("getAllMailAnnex"), std::vector<json>{json::array({nullptr})});
    // Sending the calls does not reload the bag; that waits for the service's push, since only
    // then have the items been moved.
    EXPECT_FALSE(game->inventoryState->inventoryReloadPending);
    for (const char* name : {"onGetMailAnnex", "onGetAllMailAnnex"}) {
        SCOPED_TRACE(name);
        push(name, json::array({json{{"id", 20}}}));
        EXPECT_TRUE(game->inventoryState->inventoryReloadPending);
        // The reload is set 0.2 seconds ahead on the game clock instead of being sent within the
        // push.
        EXPECT_DOUBLE_EQ(game->inventoryState->inventoryReloadAt, game->gameTime + 0.2);
        EXPECT_TRUE(panel()->loading);
        // The reply clears loading, so that the next push has to set it again by itself.
        result("showMailP", true, box({mail(20)}));
    }
    // Closed, the panel still follows the pushes.
    click("close");
    EXPECT_FALSE(panel()->open);
    for (const char* name : {"onDelMail", "onDelMails", "onReadAllMail"}) {
        SCOPED_TRACE(name);
        push(name, json::array());
        EXPECT_TRUE(panel()->loading);
        result("showMailP", true, box({mail(20)}));
    }
    // Opening asked once, the two collecting pushes once each and the three pushes to the closed
    // panel once each: 1 + 2 + 3 = 6. A new mail, in contrast, reloads only an open panel.
    EXPECT_EQ(callsOf("showMailP").size(), 6u);
}

TEST_F(MailPanelTest, ReplyFillsTheForm) {
    struct Case {
        const char* name;
        std::string title;
        std::string expected;
    };
    const std::string forty(40, 'a');
    // The title is limited to 40 bytes with "Re: " included, which leaves 36 for the old one.
    // After 35 letters the prefix brings the length to 39, so a two-byte character would end on
    // byte 41 and is dropped whole instead of being split. After 34 letters it ends exactly on
    // byte 40 and stays. The z after the escape is no hex digit, so it does not become part of it.
    const Case cases[] = {
        {"short", "Oi", "Re: Oi"},
        {"40 ASCII characters keep 36", forty, "Re: " + forty.substr(0, 36)},
        {"a two-byte character across the 40th byte is left out", std::string(35, 'b') + "\xC3\xA9z",
         "Re: " + std::string(35, 'b')},
        {"a two-byte character that ends on the 40th byte stays", std::string(34, 'b') + "\xC3\xA9z",
         "Re: " + std::string(34, 'b') + "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        pushList(box({mail(5, {{"title", c.title}, {"senderName", "Bruno"}}), mail(6, {{"isSystem", 1}})}));
        click("open", "6");
        // click() would fail for want of the button, so the action is called directly to show that
        // the panel refuses it as well.
        panel()->action("reply", "");  // a system mail is not answered (it has no such button)
        EXPECT_EQ(panel()->view, "all");
        click("open", "5");
        click("reply");
        EXPECT_EQ(panel()->view, "compose");
        EXPECT_EQ(getValueById(panel()->document, "c-title"), c.expected);
        EXPECT_EQ(getValueById(panel()->document, "c-to"), "Bruno");
        EXPECT_EQ(getValueById(panel()->document, "c-gold"), "0");
        EXPECT_EQ(inner("c-head"), "Responder a Bruno");
        EXPECT_EQ(display("compose"), "block");
        EXPECT_EQ(display("read"), "none");
        click("cancel");
        EXPECT_EQ(panel()->view, "all");
        EXPECT_EQ(display("compose"), "none");
    }
    click("tab", "compose");
    EXPECT_EQ(inner("c-head"), "Escrever correio");
    // Writing from the tab starts with no recipient, although the last reply had put Bruno there.
    EXPECT_EQ(getValueById(panel()->document, "c-to"), "");
}

TEST_F(MailPanelTest, SendingAMail) {
    struct Case {
        const char* name;
        const char* autoAnswer;
        std::string to, password, silver, gold;
        const char* toast;  // nullptr: sent
        std::int64_t money, goldSent;
        bool sent;
    };
    // The first row answers dialogs with no and is still sent, which proves that silver alone asks
    // nothing. Amounts keep only their digits, so "1.000" is 1000 and "-5" is 5, and the 14 digits
    // are cut to the first twelve, 123456789012. The recipient goes out as typed, leading blank
    // included.
    const Case cases[] = {
        {"silver needs no confirmation", "0", "Bruno", "1234", "500", "0", nullptr, 500, 0, true},
        {"gold asks first: refused", "0", "Bruno", "1234", "0", "1", nullptr, 0, 0, false},
        {"gold asks first: confirmed", "1", "Bruno", "1234", "1.000", "1", nullptr, 1000, 1, true},
        {"signs, blanks and 14 digits", "1", " Bruno", "x", "-5", "12345678901234", nullptr, 5, 123456789012, true},
        {"no recipient", "1", "", "1234", "1", "1", "Informe o destinatário.", 0, 0, false},
        {"no password", "1", "Bruno", "", "1", "1", "Informe a senha de segurança.", 0, 0, false},
    };
    // Calls from earlier rows stay in the service's log, so a row is judged by how much the log
    // grew.
    std::size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setEnv("QZ_MODAL_AUTO", c.autoAnswer);
        open();
        click("tab", "compose");
        // Each field is typed in every row, the empty ones too, so nothing typed for an earlier
        // row can fill a missing recipient or password.
        type("c-to", c.to);
        type("c-pass", c.password);
        type("c-title", "Oi");
        type("c-body", "Linha 1\nLinha 2");
        type("c-silver", c.silver);
        type("c-gold", c.gold);
        click("send");
        if (c.toast) EXPECT_EQ(toast(), c.toast);
        const std::vector<json> sent = callsOf("addMail");
        if (!c.sent) {
            EXPECT_EQ(sent.size(), before);
            continue;
        }
        ASSERT_EQ(sent.size(), before + 1);
        before = sent.size();
        result("addMail", true, json::object());  // its answer ends the repeat guard
        // The arguments are a null, the recipient, the mail and the security password, which
        // travels beside the mail and not inside it. The line break in the text must arrive
        // unchanged.
        EXPECT_EQ(sent.back(), json::array({nullptr, c.to,
                                        {{"title", "Oi"}, {"content", "Linha 1\nLinha 2"}, {"money", c.money},
                                         {"gold", c.goldSent}},
                                        c.password}));
        EXPECT_EQ(panel()->view, "compose") << "the form stays until the service answers";
        // Only this push closes the form and reports success; the call result fed above is not
        // enough.
        push("onAddMail", json::array({json::object()}));
        EXPECT_EQ(toast(), "Correio enviado.");
        EXPECT_EQ(panel()->view, "all");
        EXPECT_EQ(display("compose"), "none");
        EXPECT_EQ(getValueById(panel()->document, "c-pass"), "") << "the password does not stay in the hidden form";
    }
}

TEST_F(MailPanelTest, MalformedPushesEndOnlyTheirOwnHandling) {
    open();
    standardBox();
    // These are the wrong shapes a payload can take: no array, an empty one, and an array whose
    // first entry is null or another array. onShowMailP is not among the names below because a bad
    // list push does empty the mailbox.
    const json odd[] = {nullptr, json::array(), json::array({nullptr}), "texto", 42, json::array({json::array()}),
                        json::object()};
    for (const json& payload : odd) {
        for (const char* name : {"onMailCount", "onNewMail", "onGetMailAnnex", "onDelMail", "onAddMail"}) {
            SCOPED_TRACE(std::string(name) + " " + payload.dump());
            // An exception that got out of handleEvent would fail the test here, and the trace
            // names the push and payload.
            game->handleEvent({name, payload});
            view();
        }
    }
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{50, 40, 30, 20, 10}));
    // The first result has neither "ok" nor "result", and the second succeeds with a text where an
    // object of counts belongs.
    game->handleEvent({"qz:rpcResult", json{{"method", "showMailP"}}});
    game->handleEvent({"qz:rpcResult", json{{"method", "getMailCount"}, {"ok", true}, {"result", "x"}}});
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{50, 40, 30, 20, 10}));
    // The mailbox still works afterwards.
    result("showMailP", true, box({mail(3)}));
    EXPECT_EQ(ids(), std::vector<std::int64_t>{3});
}

TEST(MailAmount, DigitsOnlyAndAtMostTwelve) {
    // Non-digits are skipped wherever they stand, so blanks and thousands dots do no harm. The cut
    // to twelve digits also keeps the number within 64 bits: nineteen nines would exceed the
    // largest signed value, about 9.22e18.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"", 0},          {"abc", 0},        {"1.000", 1000},           {"-5", 5},
        {" 1 2 3 ", 123}, {"007", 7},        {"12345678901234", 123456789012},
        {"9999999999999999999", 999999999999},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(mailAmount(text), value) << text;
}

}  // namespace
}  // namespace qz::test
