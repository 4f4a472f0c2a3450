// The mailbox's markup as the framework's per-frame pass writes it: the
// tabs and counters, the list window (empty, loading, scrolled), the reading
// pane with its attachments and buttons, the date labels and the drag.
#include "MailFixture.h"

#include <ctime>

#include "panels/PanelMarkup.h"
#include "support/TextFit.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Counts matches that do not overlap, because each search resumes after the end of the last one:
// "aa" occurs once in "aaa". `part` must not be empty, or the search would never advance.
std::size_t mailCountOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

bool mailHas(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class MailViewTest : public MailPanelFixture {
protected:
    // Builds mails with the ids 1 to n, all sharing the same extra fields. The ids matter to the
    // tests: the list shows the highest id first, so mails(30) puts "30" in the top row.
    std::vector<json> mails(int n, json extra = json::object()) {
        std::vector<json> out;
        for (int i = 1; i <= n; ++i) out.push_back(mail(i, extra));
        return out;
    }
    // The rows the list window holds, by their ids.
    std::vector<std::string> rowIds() {
        // Reads the ids out of the written markup, so the result follows drawing order and holds
        // just the rows really written. It relies on data-act="open" being followed directly by
        // data-id; a change in the attributes' order would make every list look empty.
        std::vector<std::string> out;
        const std::string list = inner("list-in");
        const std::string key = "data-act=\"open\" data-id=\"";
        for (std::size_t at = list.find(key); at != std::string::npos; at = list.find(key, at + 1)) {
            const std::size_t from = at + key.size();
            out.push_back(list.substr(from, list.find('"', from) - from));
        }
        return out;
    }
};

TEST_F(MailViewTest, EmptyAndLoadingLists) {
    open();
    EXPECT_TRUE(mailHas(inner("list-in"), "Carregando...")) << inner("list-in");
    EXPECT_TRUE(mailHas(inner("read"), "Selecione um e-mail para ler."));
    result("showMailP", true, json::object());  // an empty box ends the loading
    EXPECT_TRUE(mailHas(inner("list-in"), "Nenhum e-mail aqui.")) << inner("list-in");
    pushList(json::object());
    panel()->requestList();  // a later request with a known (empty) list
    view();
    EXPECT_TRUE(mailHas(inner("list-in"), "Nenhum e-mail aqui."));
    // All mails hidden by the tab: the tabs still count the whole list.
    pushList(box(mails(3)));
    // None of the three mails sets isSystem, so this tab filters them all out while its neighbours
    // keep their totals.
    click("tab", "system");
    EXPECT_TRUE(mailHas(inner("list-in"), "Nenhum e-mail aqui."));
    const std::string dyn = inner("dyn");
    EXPECT_TRUE(mailHas(dyn, "Todos (3)")) << dyn;
    EXPECT_TRUE(mailHas(dyn, "Sistema (0)"));
    EXPECT_TRUE(mailHas(dyn, "Jogadores (3)"));
    EXPECT_EQ(mailCountOf(dyn, "tab hit on"), 1u);
    EXPECT_TRUE(mailHas(dyn, "data-id=\"system\""));
}

TEST_F(MailViewTest, TabsCountersAndBulkButtons) {
    struct Case {
        const char* name;
        int count;
        const char* colour;
    };
    // The counter changes colour exactly when the box is full: 199 of 200 still has the normal
    // colour, 200 of 200 the warning one.
    const Case cases[] = {{"199 mails", 199, "#9fb0c4"}, {"200 mails", 200, "#ff9d7a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        pushList(box(mails(c.count)));
        const std::string dyn = inner("dyn");
        EXPECT_TRUE(mailHas(dyn, std::to_string(c.count) + " / 200")) << dyn.substr(0, 400);
        EXPECT_TRUE(mailHas(dyn, c.colour));
        EXPECT_LE(rowIds().size(), 8u) << "only the rows that fit are written";
    }
    // Each mail feeds a different counter: 1 is unread, 2 is read but still holds gold, 3 is read
    // and holds nothing. A counter that mixed up the conditions would show 0 or 2 instead of 1.
    pushList(box({mail(1, {{"readDate", -1}}), mail(2, {{"gold", 3}}), mail(3, {{"isSystem", 1}})}));
    const std::string dyn = inner("dyn");
    EXPECT_TRUE(mailHas(dyn, "Coletar tudo (1)"));
    EXPECT_TRUE(mailHas(dyn, "Apagar lidos sem anexo (1)"));
    EXPECT_TRUE(mailHas(dyn, "Ler todos (1)"));
    EXPECT_FALSE(mailHas(dyn, " off")) << dyn;
    // One mail both unread and with gold leaves work for collecting and for reading, but none for
    // deleting, so a single button is greyed.
    pushList(box({mail(2, {{"gold", 3}, {"readDate", -1}})}));
    EXPECT_EQ(mailCountOf(inner("dyn"), "bbtn hit off"), 1u) << "only the bulk deletion has nothing to do";
    EXPECT_TRUE(mailHas(inner("dyn"), "Apagar lidos sem anexo (0)"));
    // The boxes are written at scale 1, whatever scale the hub gives the panel.
    EXPECT_TRUE(mailHas(inner("dyn"), boxStyleUnscaled(15, 62, 731, 1)));
}

TEST_F(MailViewTest, ScrollingTheListByDrag) {
    struct Case {
        const char* name;
        int rows;
        float drag;  // upwards, in dp
        float scroll;
    };
    // The limit in the first case follows from the list's height: eight rows take 396 dp, the
    // window shows 350, and 396 - 350 = 46. Seven rows take 346 and fit whole, so nothing scrolls.
    const Case cases[] = {
        {"eight rows scroll at most 46", 8, 200, 46},
        {"seven rows do not scroll", 7, 200, 0},
        {"3 dp is no drag", 20, 3, 0},
        {"5 dp is a drag", 20, 5, 5},
        {"dragging down stops at the top", 20, -80, 0},
    };
    // A row takes 46 dp and a gap of 4 follows it, except after the last: 8 x 50 - 4 = 396 and 7 x
    // 50 - 4 = 346. An empty list must give 0, not -4.
    EXPECT_FLOAT_EQ(mailListHeight(0), 0);
    EXPECT_FLOAT_EQ(mailListHeight(8), 396);
    EXPECT_FLOAT_EQ(mailListHeight(7), 346);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailPanel& p = open();
        pushList(box(mails(c.rows)));
        // The first argument is the phase of the gesture: 0 presses, 1 moves, 2 releases. A
        // smaller y moves the list up, so a positive drag is subtracted from the start.
        p.pointer(0, 100, 300);
        p.pointer(1, 100, 300 - c.drag);
        p.pointer(2, 100, 300 - c.drag);
        view();
        EXPECT_FLOAT_EQ(p.scroll, c.scroll);
        // What counts is the pointer's travel, not whether the list could scroll. Seven rows
        // dragged by 200 dp, or a list at its top dragged down by 80, keep scroll at 0 and still
        // count as dragged, so the click is swallowed.
        const bool dragged = c.drag > 4 || c.drag < -4;
        EXPECT_EQ(p.moved, dragged);
        // The click that ends the press opens a row only when the list did not move.
        click("open", std::to_string(c.rows));
        // The id clicked equals the number of rows, which is the newest mail at the top of the
        // list. An id of 0 means no mail was opened.
        EXPECT_EQ(p.currentId, dragged ? 0 : c.rows);
    }
    // A long list: rows outside the window are left out and the rest move up.
    MailPanel& p = open();
    pushList(box(mails(30)));
    // Eight rows are written at scroll 0: seven fill the 350 dp window and the eighth starts
    // exactly at its lower edge.
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"30", "29", "28", "27", "26", "25", "24", "23"}));
    p.pointer(0, 20, 400);
    p.pointer(1, 20, 100);  // 300 dp up
    view();
    EXPECT_FLOAT_EQ(p.scroll, 300);
    // 300 dp is six rows of 50, so 30 to 25 are gone and 24 comes first, at 6 x 50 - 300 = 0 from
    // the window's top.
    EXPECT_EQ(rowIds().front(), "24");
    EXPECT_TRUE(mailHas(inner("list-in"), "top:0.00dp;")) << inner("list-in").substr(0, 300);
    p.pointer(2, 20, 100);
    // A press outside the list window drags nothing; switching tabs goes back to the top.
    p.pointer(0, 300, 200);
    p.pointer(1, 300, 500);
    EXPECT_FLOAT_EQ(p.scroll, 300);
    click("tab", "all");
    EXPECT_FLOAT_EQ(p.scroll, 0);
}

TEST_F(MailViewTest, RowsShowKindStateAndAttachment) {
    open();
    // Mail 3 is the only system, unread and attachment-carrying one, which is why the badge, dot
    // and clip counts below expect 1. Mail 2 tests a non-ASCII sender and markup in a title, mail
    // 1 an empty sender.
    pushList(box({mail(3, {{"isSystem", 1}, {"senderName", ""}, {"title", ""}, {"readDate", -1}, {"money", 1}}),
                  mail(2, {{"senderName", "\xC3\x89rica"}, {"title", "<b>&"}}), mail(1, {{"senderName", ""}})}));
    const std::string list = inner("list-in");
    EXPECT_EQ(mailCountOf(list, "kd sys"), 1u);
    EXPECT_TRUE(mailHas(list, "img/mail-icon.png"));
    // The badge shows the sender's first character, which takes two bytes in UTF-8 here. Cutting
    // after one byte would leave an invalid sequence.
    EXPECT_TRUE(mailHas(list, "<div class=\"kd pl\">\xC3\x89</div>")) << list;
    EXPECT_EQ(mailCountOf(list, "kd pl"), 2u) << "an empty name still gets its (empty) badge";
    EXPECT_EQ(mailCountOf(list, "class=\"dot\""), 1u);
    EXPECT_EQ(mailCountOf(list, "class=\"cl\""), 1u);
    EXPECT_TRUE(mailHas(list, "(sem assunto)"));
    EXPECT_TRUE(mailHas(list, "&lt;b&gt;&amp;")) << "texts from mails are escaped";
    EXPECT_FALSE(mailHas(list, "<b>"));
    EXPECT_TRUE(mailHas(list, "Sistema \xC2\xB7 <")) << "no date: nothing after the dot";
    EXPECT_TRUE(mailHas(list, "#fff2d2")) << "unread title colour";
    EXPECT_TRUE(mailHas(list, "left:49.00dp;")) << "unread title moves right of the dot";
}

TEST_F(MailViewTest, ReadingPaneAttachmentsAndButtons) {
    struct Case {
        const char* name;
        json extra;
        std::vector<const char*> has;
        std::vector<const char*> hasNot;
    };
    // Each case lists texts the pane must hold and texts it must not. The second list matters as
    // much as the first: it catches a stack number drawn for a single item, or a reply button on a
    // system mail.
    const Case cases[] = {
        {"gold in thousands", {{"gold", 1234567}}, {"1.234.567 ouro", "coin gold", "Coletar", "bbtn hit off"},
         {"Sem anexo", "prata"}},
        {"no attachment", {{"content", ""}}, {"Sem anexo", "(sem conteúdo)", "Responder"}, {"Coletar", " off"}},
        {"one item: no number, colour 9 is the last quality",
         {{"itemType", 1}, {"itemId", 21007}, {"stackNum", 1}, {"itemColor", 9}, {"itemName", "Cristal"},
          {"itemIconPath", "img/x.png"}},
         {"border-color:#f4f7ff;", "color:#f4f7ff", "x1", "img/x.png", "data-tip="},
         {"class=\"n\"", "Sem anexo"}},
        {"item, gold and silver: the silver row does not fit",
         {{"itemType", 1}, {"itemId", 21007}, {"stackNum", 5}, {"gold", 2}, {"money", 3}},
         {"<div class=\"n\">5</div>", "Item 21007", "2 ouro", "#f2ead4"},
         {"3 prata"}},
        {"a system mail is not answered", {{"isSystem", 1}, {"money", 10}}, {"10 prata", "coin silver"},
         {"Responder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        pushList(box({mail(4, c.extra)}));
        click("open", "4");
        const std::string read = inner("read");
        for (const char* part : c.has) EXPECT_TRUE(mailHas(read, part)) << part << "\n" << read;
        for (const char* part : c.hasNot) EXPECT_FALSE(mailHas(read, part)) << part << "\n" << read;
    }
    // Buttons from the right edge: "Apagar", then "Responder", then "Coletar".
    pushList(box({mail(4, {{"gold", 1}})}));
    // Mail 4 is still open from the last case, so pushing a list with the same id redraws the pane
    // from the new data without another click.
    const std::string read = inner("read");
    // Each button stands 8 dp left of the one before it: 634 - 8 - 110 = 516, then 516 - 8 - 110 =
    // 398.
    EXPECT_TRUE(mailHas(read, boxStyleUnscaled(634, 374, 96, 30)));
    EXPECT_TRUE(mailHas(read, boxStyleUnscaled(516, 374, 110, 30)));
    EXPECT_TRUE(mailHas(read, boxStyleUnscaled(398, 374, 110, 30)));
    EXPECT_LT(read.find("data-act=\"del\""), read.find("data-act=\"reply\""));
    EXPECT_LT(read.find("data-act=\"reply\""), read.find("data-act=\"claim\""));
    // Switching tabs keeps the mail in the pane, also where the tab does not list it.
    click("tab", "system");
    EXPECT_TRUE(mailHas(inner("read"), "Carta 4"));
    EXPECT_TRUE(rowIds().empty());
    // The form replaces the pane.
    click("tab", "compose");
    EXPECT_EQ(inner("read"), "");
    EXPECT_EQ(rowIds().size(), 1u) << "the compose tab lists every mail";
}

TEST_F(MailViewTest, ThePointerReachesTheGeneratedButtons) {
    open();
    pushList(box({mail(2, {{"gold", 5}}), mail(1)}));
    click("open", "2");
    // Positions and sizes exist only after a layout pass, so the update must come before any
    // offset is read.
    ui.update();
    ASSERT_TRUE(ui.isDocumentVisible(panel()->document));
    // The second value narrows the search where several elements share an action, as tabs and rows
    // do; an empty one matches on the action alone. Mail 2 is opened first because the claim
    // button needs a mail with an attachment.
    const std::pair<const char*, const char*> targets[] = {
        {"tab", "compose"}, {"open", "1"}, {"claim", ""}, {"del", ""}, {"readall", ""}, {"close", ""}};
    Rml::Element* win = panel()->document->GetElementById("win");
    ASSERT_NE(win, nullptr);
    const Rml::Vector2f winAt = win->GetAbsoluteOffset();
    const Rml::Vector2f winCentre{winAt.x + win->GetOffsetWidth() / 2, winAt.y + win->GetOffsetHeight() / 2};
    const float scale = panel()->panelScale();
    for (const auto& [act, id] : targets) {
        SCOPED_TRACE(act);
        std::string selector = std::string("[data-act=\"") + act + "\"]";
        if (*id) selector += std::string("[data-id=\"") + id + "\"]";
        Rml::Element* target = panel()->document->QuerySelector(selector);
        ASSERT_NE(target, nullptr);
        const Rml::Vector2f at = target->GetAbsoluteOffset();
        const Rml::Vector2f laidOut{at.x + target->GetOffsetWidth() / 2, at.y + target->GetOffsetHeight() / 2};
        // The window is drawn scaled about its centre; the layout knows nothing of it.
        const Rml::Vector2f centre{winCentre.x + (laidOut.x - winCentre.x) * scale,
                                   winCentre.y + (laidOut.y - winCentre.y) * scale};
        // The point may fall on a child of the button, such as its text, so the search climbs to
        // the nearest ancestor with an action. Another element covering the button would end on a
        // different one, or on none.
        Rml::Element* hit = ui.context()->GetElementAtPoint(centre);
        while (hit && hit->GetAttribute("data-act", std::string()).empty()) hit = hit->GetParentNode();
        EXPECT_EQ(hit, target) << (hit ? hit->GetAttribute("data-act", std::string()) : std::string("nada"));
    }
}

// The list's rows at one window size: every text at the size a player
// reads there, none cut by its box, none over another, whatever the sender
// and subject hold.
struct MailWindow {
    int width, height;
    // The smallest text size, in real pixels, accepted in a row at this window size.
    float floorPx;
};

class MailRowsReadTest : public MailPanelFixture, public ::testing::WithParamInterface<MailWindow> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }
};

TEST_P(MailRowsReadTest, RowTextsReadWholeAtTheFloor) {
    const std::string longTitle = "Convite para a grande expedição às ruínas do norte";
    const std::string longName = "WWWWWWWWWWWWWWWWWWWWWWWW";
    // Mail dates are in milliseconds, while std::time counts seconds.
    const double yesterday = (static_cast<double>(std::time(nullptr)) - 86400.0) * 1000.0;
    open();
    // The rows combine the things that compete for width: dot, attachment mark, long subject, long
    // sender and date, each present in some rows and absent in others.
    pushList(box({mail(5, {{"readDate", -1}, {"gold", 5}, {"title", longTitle}, {"senderName", longName},
                           {"date", yesterday}}),
                  mail(4, {{"readDate", -1}, {"title", longTitle}, {"date", yesterday}}),
                  mail(3, {{"isSystem", 1}, {"senderName", ""}, {"money", 2}, {"title", longTitle}}),
                  mail(2, {{"title", longTitle}, {"senderName", longName}, {"date", yesterday}}),
                  mail(1, {{"title", ""}, {"date", yesterday}})}));
    ui.update();
    Rml::ElementDocument* doc = panel()->document;
    ASSERT_TRUE(ui.isDocumentVisible(doc));
    std::vector<std::string> small;
    int rowTexts = 0;
    for (const ReadText& t : readableTexts(doc)) {
        bool inRow = false;
        // The texts come from the whole document, so each one's ancestors are walked to keep just
        // those inside a list row.
        for (Rml::Element* e = t.element; e && !inRow; e = e->GetParentNode()) inRow = e->IsClassSet("row");
        if (!inRow) continue;
        ++rowTexts;
        // The 0.05 px margin absorbs rounding: at a floor of 9, a text of 8.96 passes and one of
        // 8.94 is reported.
        if (t.px + 0.05f < GetParam().floorPx) small.push_back(t.text + " @" + std::to_string(t.px));
    }
    // Without this count the size check would pass even if no row text had been found.
    EXPECT_GE(rowTexts, 10) << "two lines in each of the five rows";
    EXPECT_EQ(small, std::vector<std::string>{});
    EXPECT_EQ(textsCutAcross(doc), std::vector<std::string>{});
    EXPECT_EQ(textsThatMeet(doc), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Windows, MailRowsReadTest,
                         ::testing::Values(MailWindow{800, 600, 9.0f}, MailWindow{1280, 720, 11.0f}),
                         [](const ::testing::TestParamInfo<MailWindow>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(MailBoxStyle, UnscaledBoxesKeepTheirText) {
    EXPECT_EQ(boxStyleUnscaled(10, 20, 30.5f, 40), "left:10.00dp; top:20.00dp; width:30.50dp; height:40.00dp;");
    // The shortcut must give exactly the same text as the general function at scale 1, also for
    // negative, fractional and large values whose rounding could differ.
    EXPECT_EQ(boxStyleUnscaled(-1.005f, 0, 0.125f, 1e4f), boxStyle(-1.005f, 0, 0.125f, 1e4f, 1.0f));
}

TEST(MailDateLabel, TodayYesterdayAndOlder) {
    std::tm noon{};
    // std::tm counts years from 1900 and months from 0, so 11 is December. A tm_isdst of -1 lets
    // mktime work out daylight saving itself.
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 11;
    noon.tm_mday = 28;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    // A fixed noon stands in for the clock, so the labels below do not depend on the day the test
    // runs.
    const std::time_t now = std::mktime(&noon);
    auto at = [](int month, int day, int hour, int minute) {
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_isdst = -1;
        return static_cast<double>(std::mktime(&t)) * 1000.0;
    };
    // Labels go by calendar day, not by hours elapsed: 23:59 on the 27th is barely twelve hours
    // before noon on the 28th and is still "ontem". A later date, even the next day's, reads
    // "hoje". Zero, negative and absurdly large dates give an empty label.
    const std::pair<double, const char*> cases[] = {
        {at(12, 28, 9, 5), "hoje 09:05"},   {at(12, 28, 23, 59), "hoje 23:59"},
        {at(12, 29, 8, 0), "hoje 08:00"},   {at(12, 27, 23, 59), "ontem 23:59"},
        {at(12, 27, 0, 0), "ontem 00:00"},  {at(12, 25, 10, 0), "25/12"},
        {at(1, 3, 10, 0), "03/01"},         {0.0, ""},
        {-5.0, ""},                         {1e300, ""},
    };
    for (const auto& [date, label] : cases)
        EXPECT_EQ(mailDateLabelAt(date, static_cast<std::int64_t>(now)), label) << date;
    // This one uses the real clock, so just the prefix is compared and not the time after it.
    EXPECT_TRUE(mailDateLabel(static_cast<double>(std::time(nullptr)) * 1000.0).rfind("hoje ", 0) == 0);
}

}  // namespace
}  // namespace qz::test
