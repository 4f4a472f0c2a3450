// The automatic dungeon: its clock text and task states on tables of cases,
// and the panel the systems tile opens, fed the way the service feeds it
// (call results and pushes through handleEvent), drawn by the framework's
// per-frame view, clicked through its document and answered through the
// shared dialog, with the game clock moved by whole frames.
#include "BossFixture.h"

#include "game/Game.h"
#include "panels/PanelText.h"
#include "panels/SystemsWindow.h"
#include "panels/bosses/AutoDungeon.h"

#include <cmath>
#include <limits>
#include <string>

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST(AutoDgReaders, ClockTextAndRedButtons) {
    const struct {
        double seconds;
        const char* text;
    } clocks[] = {{59.5, "01:00"},   {-3, "00:00"},     {3599.4, "59:59"},  {7500, "125:00"}, {0, "00:00"},
                  {0.5, "00:01"},    {0.49, "00:00"},   {61, "01:01"},      {-0.5, "00:00"},
                  {std::numeric_limits<double>::quiet_NaN(), "00:00"},
                  {std::numeric_limits<double>::infinity(), "00:00"}, {1e300, "16666666666666:40"}};
    for (const auto& c : clocks) EXPECT_EQ(fmtClock(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(redButton(36, 63, 150, "Iniciar Automaticamente", "start", "103"),
              "<button class=\"red hit main\" data-act=\"start\" data-id=\"103\" style=\"left:36.00dp; top:63.00dp; "
              "width:150.00dp; height:28.00dp;\">Iniciar Automaticamente</button>");
    const struct {
        const char* act;
        const char* cls;
    } kinds[] = {{"start", "red hit main"}, {"award", "red hit main"}, {"cancel", "red hit"}, {"gold", "red hit"}};
    // rfind from position 0 can only match at the start, which makes it a prefix test. The closing
    // quote belongs to the prefix, so "red hit" does not pass for a button that also carries
    // "main".
    for (const auto& k : kinds)
        EXPECT_EQ(redButton(0, 0, 10, "x", k.act, "1").rfind(std::string("<button class=\"") + k.cls + "\"", 0), 0u)
            << k.act;
}

// The service's document: slots of (base, ids, hasDifficulty), tasks of
// every id named, the running task and the waiting and finished ones.
json slot(std::int64_t base, json ids, json hasDifficulty = false, const char* label = "Caverna") {
    // ids and hasDifficulty are json instead of typed values so that cases can pass the wrong
    // kinds too, such as the text "[5]" or a 1 for true.
    return {{"base", base}, {"ids", std::move(ids)}, {"hasDifficulty", std::move(hasDifficulty)}, {"label", label}};
}
// money is the silver price the start asks about and gold the price of completing at once. The
// default total of 1080 s is the 18:00 an idle card shows.
json task(const char* name, double money, double gold, double total = 1080, json battles = 6) {
    return {{"name", name}, {"money", money}, {"gold", gold}, {"totalTime", total}, {"battleCount", battles}};
}
json neo(json slots, json extra = json::object()) {
    json doc = {{"slots", std::move(slots)}, {"tasks", json::object()}, {"todayNum", 2}, {"useNum", 0},
                {"scrollNum", 3}};
    // The extras replace whole top-level keys and merge nothing below them: a "tasks" given here
    // takes the place of the empty one, and the counters not named keep their defaults of 2 free
    // runs, 0 used and 3 scrolls.
    for (auto it = extra.begin(); it != extra.end(); ++it) doc[it.key()] = it.value();
    return doc;
}

// A test opens the panel with dungeon(), gives it a document with feed() and reads the markup
// back. Many labels carry no id of their own, so they are found by the start of their style
// attribute; moving an element in the panel's layout means changing the selectors here as well.
class AutoDgTest : public BossTest {
protected:
    // Throws instead of asserting, because gtest's fatal assertions need a function that returns
    // void and this one returns a reference. Calling it again after a close reopens the panel, and
    // the difficulty test then goes on using its first reference, so the panel object has to
    // outlive its closing.
    AutoDg& dungeon() {
        game->openSystems();
        openFeatureByKey(*game, "sys", "auto-dg");
        auto* p = dynamic_cast<AutoDg*>(panel("auto-dg"));
        if (!p) throw std::runtime_error("the systems tile made no automatic dungeon panel");
        current = "auto-dg";
        view();
        return *p;
    }
    // The data as the service pushes it.
    void feed(const json& doc) { push("onGetAutoTaskData", json::array({{{"neo", doc}}})); }
    // The service's own answers are refused, so that frames of game time
    // never bring its data over the test's.
    void refuseService() {
        service.control(R"({"op": "bosses-set", "refuse": ["getAutoTaskData", "autoTaskStart", "autoTaskCancel",
                            "autoTaskCompleteByGold", "autoTaskGetAward"], "message": ""})");
    }
    // Game time in undrawn steps, then the view: the checks read the markup
    // and the scroll offsets, which the update and the layout set.
    void steps(int n, double dt) {
        // Moves the game clock by n times dt seconds in all. Small steps suit checks on a single
        // second, whole seconds the long waits.
        for (int i = 0; i < n; ++i) stepUndrawn(dt);
        view();
    }
    std::string text(const std::string& selector) {
        Rml::Element* e = find(selector);
        // A missing element gives a text naming its selector, so the comparison fails with a
        // readable message instead of a null dereference.
        return e ? e->GetInnerRML() : std::string("<sem elemento " + selector + ">");
    }
    // The status label of the card at the position (the bold 100 dp label in the time box).
    std::string status(int position) {
        // Cards stand in three columns 226 dp apart from 20 and in rows 105 dp apart from 49; the
        // label sits 55 dp right and 32 dp down inside its card. Position 4 is column 1, row 1:
        // left 20 + 226 + 55 = 301.00, top 49 + 105 + 32 = 186.00. The selector compares text, so
        // the two decimals must be written just as the panel writes them.
        const std::string left = fmtFloat2(20.0f + 226.0f * static_cast<float>(position % 3) + 55.0f);
        const std::string top = fmtFloat2(49.0f + 105.0f * static_cast<float>(position / 3) + 32.0f);
        return text("div.tx[style^='left:" + left + "dp; top:" + top + "dp;']");
    }
    std::string pageLabel() { return text("div.tx[style^='left:346.00dp; top:258.00dp;']"); }
    std::string intro() { return text("div.intro"); }
};

TEST_F(AutoDgTest, TheSystemsTileOpensAnEmptyPanelAndAsksForItsData) {
    AutoDg& p = dungeon();
    EXPECT_TRUE(p.open);
    // Comparing the whole list also proves that opening asks once and no more. The arguments start
    // with a null, as in the task calls further down.
    EXPECT_EQ(calls("getAutoTaskData"), std::vector<json>{json::array({nullptr})});
    // Without data, and with data whose slot list is missing or not an
    // array: no card, one page, both page buttons off, zero counters.
    for (const json& doc : {json(), json{{"slots", json::object()}}, json{{"slots", "[{\"base\": 1}]"}},
                            json{{"slots", json::array()}}}) {
        // The null document stands for the panel as it was opened, before any data. The slot list
        // given as text is not parsed: it counts as no list, unlike a task description or a "neo",
        // which may come as text.
        if (!doc.is_null()) feed(doc);
        EXPECT_EQ(count("div.st"), 0) << doc.dump();
        EXPECT_EQ(pageLabel(), "1/1") << doc.dump();
        EXPECT_EQ(count("button.pg.off"), 2) << doc.dump();
        EXPECT_EQ(text("div.tx[style^='left:521.00dp;']"), "0") << doc.dump();
        EXPECT_EQ(text("div.tx[style^='left:680.00dp;']"), "0") << doc.dump();
    }
    EXPECT_TRUE(has("Tempos livres: "));
    EXPECT_TRUE(has("Número de pergaminhos: "));
    EXPECT_TRUE(has("Descrição:<br/>1.<b>Cópia Automática</b>"));
    click("button.x[data-act='close']");
    EXPECT_FALSE(p.open);
}

TEST_F(AutoDgTest, SevenSlotsMakeTwoPagesAndThePageIsClampedOnRebuild) {
    AutoDg& p = dungeon();
    json slots = json::array();
    // Each slot's base and only task id are its number times 100, so the lone card of the second
    // page must offer task 700.
    for (int i = 0; i < 7; ++i) slots.push_back(slot(100 * (i + 1), json::array({100 * (i + 1)})));
    feed(neo(slots));
    EXPECT_EQ(count("div.st"), 6);
    EXPECT_EQ(pageLabel(), "1/2");
    EXPECT_EQ(attr("button.pg[data-id='-1']", "class"), "pg hit off");
    EXPECT_EQ(attr("button.pg[data-id='1']", "class"), "pg hit");
    click("button.pg[data-id='1']");
    EXPECT_EQ(pageLabel(), "2/2");
    EXPECT_EQ(count("div.st"), 1);
    // The seventh card takes the first place of its page: places count from the start of the page,
    // not of the whole list.
    EXPECT_EQ(count("div.st[style^='left:20.00dp; top:49.00dp;']"), 1);
    EXPECT_EQ(attr("button.red[data-act='start']", "data-id"), "700");
    // A disabled button still acts; the rebuild keeps the page in range.
    click("button.pg[data-id='1']");
    EXPECT_EQ(pageLabel(), "2/2");
    // page counts from 0 while the label counts from 1, so "2/2" is page 1.
    EXPECT_EQ(p.page, 1);
    // A step that is no number moves nothing.
    act("page", "abc");
    EXPECT_EQ(p.page, 1);
    click("button.pg[data-id='-1']");
    EXPECT_EQ(pageLabel(), "1/2");
    // This step does not fit in 64 bits. It must neither overflow nor wrap round to a later page.
    act("page", "-99999999999999999999");
    EXPECT_EQ(pageLabel(), "1/2");
    // Six slots are one page.
    slots.erase(slots.end() - 1);
    // Six is the border: a full page must not bring an empty second one with it.
    feed(neo(slots));
    EXPECT_EQ(pageLabel(), "1/1");
}

TEST_F(AutoDgTest, TheCountersOfFreeRunsAndScrolls) {
    dungeon();
    // Free runs are todayNum less useNum, never below 0: 1 - 3 shows 0 and 2.5 - 1 shows 1.5.
    // Number text is read, null counts as 0, and so does text or an array that holds no number.
    // Fractions are shown without trailing zeros.
    const struct {
        json today, used, scrolls;
        const char* free;
        const char* scrollText;
    } cases[] = {{1, 3, 0, "0", "0"},      {2, 0, 3, "2", "3"},         {"2", nullptr, "7", "2", "7"},
                 {2.5, 1, 1.25, "1.5", "1.25"}, {"x", "y", json::array(), "0", "0"}};
    for (const auto& c : cases) {
        feed(neo(json::array(), {{"todayNum", c.today}, {"useNum", c.used}, {"scrollNum", c.scrolls}}));
        EXPECT_EQ(text("div.tx[style^='left:521.00dp;']"), c.free) << c.today.dump() << " " << c.used.dump();
        EXPECT_EQ(text("div.tx[style^='left:680.00dp;']"), c.scrollText) << c.scrolls.dump();
    }
}

TEST_F(AutoDgTest, TaskStatesLastIdFirstAndRunningBeforeWaitingBeforeFinished) {
    AutoDg& p = dungeon();
    const json tasks = {{"5", task("Caverna", 1, 1)}, {"6", task("Templo", 1, 1)}};
    const json running = {{"id", 5}, {"leftTime", 60}};
    // The states are 0 for ready to start, 1 running, 2 waiting and 3 finished. Among a slot's ids
    // the last one with a task wins: with 5 running and 6 waiting, {5, 6} gives 6 and {6, 5} gives
    // 5. A single id found in all three places counts as running. With no match the first id is
    // offered, {8, 9} giving 8, and an empty or unreadable list gives 0. Ids may be number text or
    // fractions, 7.9 being read as 7.
    const struct {
        json ids;
        json data, queue, finish;
        int state;
        std::int64_t id;
    } cases[] = {
        {{5, 6}, running, {{"6", json::object()}}, json::object(), 2, 6},
        {{6, 5}, running, {{"6", json::object()}}, json::object(), 1, 5},
        {{5}, running, {{"5", json::object()}}, {{"5", json::object()}}, 1, 5},
        {{7}, json::object(), {{"7", 1}}, {{"7", json::object()}}, 2, 7},
        {{"7"}, json::object(), json::object(), {{"7", json::object()}}, 3, 7},
        {{7.9}, json::object(), json::object(), {{"7", json::object()}}, 3, 7},
        {{8, 9}, running, json::object(), json::object(), 0, 8},
        {json::array(), running, json::object(), json::object(), 0, 0},
        {"[5]", running, json::object(), json::object(), 0, 0},
        {{true, 9}, json::object(), json::object(), json::object(), 0, 0},
        {{5}, {{"id", "5"}}, json::object(), json::object(), 1, 5},
        {{5}, "{\"id\": 5}", json::object(), json::object(), 1, 5},
        {{-1}, json::object(), json::object(), json::object(), 1, -1},
    };
    for (const auto& c : cases) {
        const json doc = neo(json::array({slot(5, c.ids)}),
                             {{"tasks", tasks}, {"data", c.data}, {"queue", c.queue}, {"finish", c.finish}});
        feed(doc);
        // Asked directly, since the card shows the state only through its label and buttons. The
        // same slot is in the fed document, where the panel finds the tasks it compares with.
        const AutoDg::TaskState st = p.taskState(slot(5, c.ids));
        EXPECT_EQ(st.state, c.state) << doc.dump();
        EXPECT_EQ(st.id, c.id) << doc.dump();
        if (st.state == 0) EXPECT_TRUE(st.entry.is_null());
        // The queue holds a plain 1 for task 7, yet the entry handed back is still an object, so
        // its fields can be read without checking its kind first.
        if (st.state >= 2) EXPECT_TRUE(st.entry.is_object()) << st.entry.dump();
    }
    // What each state shows on its card.
    const struct {
        // One slot with one task goes through the four states. Idle shows the task's whole time,
        // 1080 s as 18:00, and running the time left, 60 s as 01:00; the other two show a word
        // instead of a clock.
        json data, queue, finish;
        const char* status;
        std::vector<std::string> acts;
    } shown[] = {
        {json::object(), json::object(), json::object(), "18:00", {"start"}},
        {running, json::object(), json::object(), "01:00", {"cancel", "gold"}},
        {json::object(), {{"5", json::object()}}, json::object(), "Esperando", {"cancel", "gold"}},
        {json::object(), json::object(), {{"5", json::object()}}, "Concluido", {"award"}},
    };
    for (const auto& c : shown) {
        feed(neo(json::array({slot(5, {5})}),
                 {{"tasks", tasks}, {"data", c.data}, {"queue", c.queue}, {"finish", c.finish}}));
        EXPECT_EQ(status(0), c.status);
        std::vector<Rml::Element*> buttons;
        doc()->QuerySelectorAll(buttons, "button.red");
        // Fatal, because the loop below indexes the expected actions by button and would read past
        // their end if there were more buttons than expected.
        ASSERT_EQ(buttons.size(), c.acts.size()) << c.status;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->GetAttribute("data-act", std::string()), c.acts[i]) << c.status;
            EXPECT_EQ(buttons[i]->GetAttribute("data-id", std::string()), "5") << c.status;
        }
    }
}

TEST_F(AutoDgTest, ChoosingADifficultyChangesTheTaskItsTimeAndItsPrice) {
    AutoDg& p = dungeon();
    const json tasks = {{"100", task("Caverna (Fácil)", 50000, 20, 600)},
                        {"101", task("Caverna (Normal)", 100000, 30, 900)},
                        {"102", task("Caverna (Difícil)", 150000, 40, 1200)},
                        {"200", task("Templo", 1, 1)}};
    // The second slot gives hasDifficulty as 1, which counts as true. The third has neither
    // difficulties nor a description among the tasks, and still gets its card.
    feed(neo(json::array({slot(100, {100, 101, 102}, true), slot(200, {200}, 1, "Templo"),
                          slot(300, {300}, false, "Mina")}),
             {{"tasks", tasks}}));
    // The trailing "v" marks a box that opens a list; the third card's box, two columns of 226 dp
    // further right at 635, is off and has none.
    EXPECT_EQ(text("div.cb[style^='left:183.00dp;']"), "Fácil v");
    EXPECT_EQ(text("div.cb[style^='left:635.00dp;']"), "Fácil");
    EXPECT_EQ(attr("div.cb[style^='left:635.00dp;']", "class"), "cb off");
    EXPECT_EQ(count("button.hit[data-act='dif']"), 2) << "only the slots with difficulties pick";
    EXPECT_EQ(status(0), "10:00");
    // "dif" opens the slot's three options under its box.
    click("button.hit[data-act='dif'][data-id='100']");
    EXPECT_EQ(count("button.opt"), 3);
    EXPECT_EQ(count("button.opt[data-id='100,2'][style^='left:183.00dp; top:114.00dp; width:54.00dp; "
                    "height:19.00dp;']"),
              1)
        << dyn();
    // Another slot's "dif" switches the list to it; a second "dif" closes it.
    click("button.hit[data-act='dif'][data-id='200']");
    EXPECT_EQ(count("button.opt[data-id^='200,']"), 3);
    EXPECT_EQ(count("button.opt[data-id^='100,']"), 0);
    click("button.hit[data-act='dif'][data-id='200']");
    EXPECT_EQ(count("button.opt"), 0);
    click("button.hit[data-act='dif'][data-id='100']");
    click("button.opt[data-id='100,2']");
    EXPECT_EQ(count("button.opt"), 0) << "a pick closes the list";
    EXPECT_EQ(text("div.cb[style^='left:183.00dp;']"), "Difícil v");
    EXPECT_EQ(status(0), "20:00");
    // The index picks from the slot's ids: index 2 of {100, 101, 102} is task 102, whose 1200 s is
    // the 20:00 above.
    EXPECT_EQ(attr("button.red[data-act='start']", "data-id"), "102");
    // An id without a comma stores nothing and closes the list; an index
    // out of range counts as the nearest difficulty.
    act("dif", "100");
    act("difpick", "100");
    EXPECT_EQ(count("button.opt"), 0);
    EXPECT_EQ(text("div.cb[style^='left:183.00dp;']"), "Difícil v");
    const struct {
        const char* id;
        const char* name;
        const char* task;
    } picks[] = {{"100,1", "Normal v", "101"}, {"100,9", "Difícil v", "102"}, {"100,-4", "Fácil v", "100"},
                 {"100,x", "Fácil v", "100"},  {"100,1,2", "Normal v", "101"}};
    // The index is held to 0 .. 2, so 9 gives the last and -4 the first. Text that is no number
    // counts as 0, and what follows a second comma is ignored. The order of the rows matters: the
    // last one leaves "Normal" chosen, which the check after reopening expects.
    for (const auto& c : picks) {
        act("difpick", c.id);
        EXPECT_EQ(text("div.cb[style^='left:183.00dp;']"), c.name) << c.id;
        EXPECT_EQ(attr("button.red[data-act='start']", "data-id"), c.task) << c.id;
    }
    // The choice survives closing and reopening; the list does not.
    act("dif", "100");
    click("button.x[data-act='close']");
    dungeon();
    // -1 means that no list is open.
    EXPECT_EQ(p.openDifficultyTask, -1);
    EXPECT_EQ(count("button.opt"), 0);
    EXPECT_EQ(text("div.cb[style^='left:183.00dp;']"), "Normal v");
    // The start asks with the chosen task's price and sends its id.
    act("difpick", "100,2");
    click("button.red[data-act='start']");
    // The price is the chosen task's own, 150000 for task 102, written with a dot between the
    // thousands. Asking with the slot's first task would show 50.000.
    EXPECT_NE(modalMessage(*game).find("Tem certeza que quer gastar 150.000 pratas para começar um labirinto "
                                       "automático?"),
              std::string::npos)
        << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("autoTaskStart"), std::vector<json>{json::array({nullptr, 102})});
    // A running task of the slot shows its own difficulty, not the choice.
    feed(neo(json::array({slot(100, {100, 101, 102}, true)}), {{"tasks", tasks}, {"data", {{"id", 101}}}}));
    // The choice is still index 2, but task 101 is running, so the box shows index 1 and is locked
    // for as long as the task is there.
    EXPECT_EQ(text("div.cb[style^='left:183.00dp;']"), "Normal");
    EXPECT_EQ(attr("div.cb[style^='left:183.00dp;']", "class"), "cb off");
    EXPECT_EQ(count("button.hit[data-act='dif']"), 0);
}

TEST_F(AutoDgTest, ConfirmationsGuardEveryCallThatSpendsAndTheAwardGoesAtOnce) {
    dungeon();
    const json tasks = {{"5", task("Caverna", 150000, 2500)}, {"6", task("Templo", 0, 0)}};
    feed(neo(json::array({slot(5, {5}), slot(6, {6}, false, "Templo")}),
             {{"tasks", tasks}, {"data", {{"id", 5}, {"leftTime", 300}}}, {"finish", {{"6", json::object()}}}}));
    // These go through the action handler instead of a click, so an action no button offers can be
    // tried too: task 5 is running and its card has no start. The id "abc" matches no task, and
    // the question is still asked, with a price of 0.
    const struct {
        const char* act;
        const char* id;
        const char* method;
        const char* text;
    } asks[] = {{"start", "5", "autoTaskStart", "Tem certeza que quer gastar 150.000 pratas para começar um "
                                                "labirinto automático?"},
                {"cancel", "5", "autoTaskCancel", "Tem certeza que quer cancelar este labirinto automático?"},
                {"gold", "5", "autoTaskCompleteByGold", "Completar imediatamente custará 2.500 ouros, quer continuar?"},
                {"gold", "abc", "autoTaskCompleteByGold", "Completar imediatamente custará 0 ouros, quer continuar?"}};
    for (const auto& c : asks) {
        act(c.act, c.id);
        EXPECT_NE(modalMessage(*game).find(c.text), std::string::npos) << c.act << ": " << modalMessage(*game);
        // Guards against a dialog without a "go" button, which then fails the comparison instead
        // of crashing the test.
        EXPECT_EQ(modalElement(*game, "go") ? modalElement(*game, "go")->GetInnerRML() : "", "Sim");
        ASSERT_TRUE(clickModal(*game, "cancel"));
    }
    // Each question above was answered with cancel, so nothing may have been sent by now.
    EXPECT_TRUE(calls("autoTaskStart").empty());
    EXPECT_TRUE(calls("autoTaskCancel").empty());
    EXPECT_TRUE(calls("autoTaskCompleteByGold").empty());
    // Confirmed, each sends its task id; the award goes without a question.
    click("button.red[data-act='cancel']");
    ASSERT_TRUE(clickModal(*game, "go"));
    click("button.red[data-act='gold']");
    ASSERT_TRUE(clickModal(*game, "go"));
    click("button.red[data-act='award']");
    EXPECT_EQ(calls("autoTaskCancel"), std::vector<json>{json::array({nullptr, 5})});
    EXPECT_EQ(calls("autoTaskCompleteByGold"), std::vector<json>{json::array({nullptr, 5})});
    EXPECT_EQ(calls("autoTaskGetAward"), std::vector<json>{json::array({nullptr, 6})});
    // A second award while the first is unanswered is dropped.
    click("button.red[data-act='award']");
    // Without this guard a double click would claim the same award twice.
    EXPECT_EQ(calls("autoTaskGetAward").size(), 1u);
}

TEST_F(AutoDgTest, TaskRepliesShowTheirMessageAdoptTheirDataAndAskAgain) {
    AutoDg& p = dungeon();
    feed(neo(json::array({slot(5, {5})}), {{"tasks", {{"5", task("Caverna", 1, 1)}}}}));
    const json adopted = neo(json::array({slot(5, {5}), slot(6, {6})}));
    // The rows build on each other: the card count carries over, so the two slots adopted in the
    // fourth row stay until the last row empties them. Success without a message leaves the toast
    // alone, and a failure without one shows the general refusal. The reply may sit in "_result"
    // or in an array, "neo" may be an object or its text, and a numeric message is shown as text.
    const struct {
        const char* method;
        bool ok;
        json result;
        const char* toast;  // nullptr: the toast is not changed
        int cards;          // cards shown afterwards
    } cases[] = {
        {"autoTaskStart", true, json::object(), nullptr, 1},
        {"autoTaskStart", false, json::object(), "O servidor recusou a acao.", 1},
        {"autoTaskCancel", false, {{"message", "Sem pratas."}}, "Sem pratas.", 1},
        {"autoTaskCompleteByGold", true, {{"_result", {{"message", "Concluído!"}, {"neo", adopted}}}}, "Concluído!", 2},
        {"autoTaskGetAward", true, json::array({{{"message", 42}, {"neo", adopted.dump()}}}), "42", 2},
        {"autoTaskGetAward", false, "texto", "O servidor recusou a acao.", 2},
        {"autoTaskStart", true, {{"neo", neo(json::array())}}, nullptr, 0},
    };
    std::size_t asked = calls("getAutoTaskData").size();
    for (const auto& c : cases) {
        const std::string before = toast();
        result(c.method, c.ok, c.result);
        EXPECT_EQ(toast(), c.toast ? std::string(c.toast) : before) << c.method << " " << c.result.dump();
        EXPECT_EQ(count("div.st"), c.cards) << c.method << " " << c.result.dump();
        // One request more per reply, failed ones included, since a refusal can mean that the
        // panel's data is out of date.
        EXPECT_EQ(calls("getAutoTaskData").size(), ++asked) << c.method << ": asks for fresh data";
    }
    // Data replies: a failed one and one without "neo" change nothing; one
    // whose "neo" is an object's text is taken. Other methods are ignored.
    feed(adopted);
    const json kept = p.data;
    const struct {
        const char* method;
        bool ok;
        json result;
    } ignored[] = {{"getAutoTaskData", false, {{"neo", neo(json::array())}}},
                   {"getAutoTaskData", true, {{"slots", json::array()}}},
                   {"getAutoTaskData", true, json::array({1, 2})},
                   {"bossDailyGetData", true, {{"neo", neo(json::array())}}},
                   {"autoTask", true, {{"neo", neo(json::array())}, {"message", "x"}}}};
    for (const auto& c : ignored) {
        result(c.method, c.ok, c.result);
        // Compares the whole document, as a change to a counter or a task would not show in the
        // number of cards.
        EXPECT_EQ(p.data, kept) << c.method << " " << c.result.dump();
    }
    EXPECT_EQ(calls("getAutoTaskData").size(), asked) << "only task replies ask again";
    result("getAutoTaskData", true, {{"neo", neo(json::array({slot(9, {9})})).dump()}});
    EXPECT_EQ(count("div.st"), 1);
    EXPECT_EQ(attr("button.red", "data-id"), "9");
    // A neo that is neither an object nor an object's text empties the data.
    result("getAutoTaskData", true, {{"neo", "[1]"}});
    EXPECT_TRUE(p.data.is_object() && p.data.empty());
    // The push adopts the last element of an array, or the payload itself.
    push("onGetAutoTaskData", json::array({{{"neo", neo(json::array({slot(1, {1})}))}},
                                           {{"neo", neo(json::array({slot(1, {1}), slot(2, {2})}))}}}));
    EXPECT_EQ(count("div.st"), 2);
    push("onGetAutoTaskData", {{"neo", neo(json::array({slot(1, {1})}))}});
    EXPECT_EQ(count("div.st"), 1);
    // An empty array, a last element that is no object and a similar method name must each leave
    // the single card standing.
    push("onGetAutoTaskData", json::array());
    push("onGetAutoTaskData", json::array({json::array({1})}));
    push("onGetAutoTask", {{"neo", neo(json::array())}});
    EXPECT_EQ(count("div.st"), 1);
}

TEST_F(AutoDgTest, TheRunningTaskCountsDownAndItsLineFollowsTheBattles) {
    // Before the panel opens, so that its very first request is refused as well.
    refuseService();
    AutoDg& p = dungeon();
    // The running task sits in the first of seven slots, which puts it on page one and leaves a
    // second page without it.
    json slots = json::array({slot(5, {5})});
    for (int i = 0; i < 6; ++i) slots.push_back(slot(10 + i, {10 + i}));
    const json tasks = {{"5", task("Caverna <Sombria>", 1, 1, 1080, 6)}};
    feed(neo(slots, {{"tasks", tasks}, {"data", {{"id", 5}, {"leftTime", 400}}}}));
    EXPECT_EQ(status(0), "06:40");
    // With 400 of 1080 s left, 680 s have passed and the fourth battle is on. The name's angle
    // brackets must arrive escaped, or they would be read as markup.
    const std::string line = "<span class=\"run\">Caverna &lt;Sombria&gt;: batalha 4 de 6 em andamento...</span>";
    EXPECT_NE(intro().find("<br/>" + line), std::string::npos) << intro();
    EXPECT_EQ(intro().rfind(line), intro().size() - line.size()) << "the line ends the description";
    Rml::Element* box = find("div.intro");
    ASSERT_NE(box, nullptr);
    EXPECT_GT(box->GetScrollTop(), 0.0f) << "a new line scrolls the description to its end";
    // The player scrolls back up; the per-second rebuilds keep the offset.
    box->SetScrollTop(3);
    // 31 steps of a thirtieth are 1.03 s, just over one second, so the clock turns once. 398.97 s
    // left rounds to 399, or 06:39.
    steps(31, 1.0 / 30);
    EXPECT_EQ(status(0), "06:39");
    // The line's text has not changed, so the rebuild has no reason to scroll. The element is
    // looked up again instead of being read through the pointer from before the rebuild.
    EXPECT_FLOAT_EQ(find("div.intro")->GetScrollTop(), 3.0f);
    // 100 s later the fifth battle began: the new line scrolls to the end.
    steps(100, 1.0);
    // About 101 s have passed since the data came: 298.97 s left rounds to 04:59.
    EXPECT_EQ(status(0), "04:59");
    EXPECT_NE(intro().find("batalha 5 de 6"), std::string::npos);
    EXPECT_GT(find("div.intro")->GetScrollTop(), 3.0f);
    // The line is only there while the running slot is on the page.
    click("button.pg[data-id='1']");
    EXPECT_EQ(intro().find("class=\"run\""), std::string::npos);
    click("button.pg[data-id='-1']");
    EXPECT_NE(intro().find("batalha 5 de 6"), std::string::npos);
    // At zero the clock stops, the battle stays at the last one and nothing
    // is asked.
    const std::size_t asked = calls("getAutoTaskData").size();
    // 320 s is more than the 299 left, so the clock runs past zero and has to be held there.
    steps(320, 1.0);
    EXPECT_EQ(status(0), "00:00");
    EXPECT_NE(intro().find("batalha 6 de 6"), std::string::npos);
    EXPECT_EQ(calls("getAutoTaskData").size(), asked);
    // The whole seconds since the data came go on counting after the clock has stopped at 00:00.
    EXPECT_EQ(p.lastSecond, std::floor(game->gameTime - p.receivedAt));
    // The battle number is held to 1 .. battleCount (at least 1).
    const struct {
        json left, total, battles;
        const char* text;
    } lines[] = {{1080, 1080, 6, "batalha 1 de 6"},  {0, 1080, 6, "batalha 6 de 6"},   {0, 5000, 3, "batalha 3 de 3"},
                 {10, 100, 0, "batalha 1 de 1"},      {2000, 100, 6, "batalha 1 de 6"}, {10, 400, nullptr, "batalha 3 de 6"},
                 {10, 400, "x", "batalha 1 de 1"},
                 {1e300, -1e300, 1e300, "batalha 1 de 2147483647"}};
    // A battle's length is not the total divided by the count: 390 s into a 400 s task of six that
    // would give the sixth battle, but the third is expected. A length of 180 s fits these rows
    // and the countdown above, 390 / 180 = 2.2 being in the third. A null count reads as 6, and a
    // 0 or unreadable one as 1. More time left than the total gives battle 1, and a huge count is
    // held at the largest 32-bit int.
    for (const auto& c : lines) {
        feed(neo(slots, {{"tasks", {{"5", {{"name", "N"}, {"totalTime", c.total}, {"battleCount", c.battles}}}}},
                         {"data", {{"id", 5}, {"leftTime", c.left}}}}));
        EXPECT_NE(intro().find(c.text), std::string::npos) << c.left.dump() << " " << c.total.dump() << "\n"
                                                           << intro();
    }
}

TEST_F(AutoDgTest, HostileDocumentsShowDefaultsAndNeverBreakThePanel) {
    AutoDg& p = dungeon();
    const json huge = 1e300, negHuge = -1e300;
    // Wrong kinds, broken text and extreme numbers in each place the panel reads. Converting a
    // double such as 1e300 straight to a 64-bit integer is undefined in C++, so ids and counters
    // have to be limited first. The largest 64-bit id is there because a detour through double
    // would change it.
    const json docs[] = {
        json{{"slots", json::array({1, "x", nullptr, json::array()})}},
        json{{"slots", json::array({{{"base", huge}, {"hasDifficulty", true}, {"ids", json::array({huge, negHuge})}}})},
             {"data", {{"id", huge}, {"leftTime", huge}}}},
        json{{"slots", json::array({{{"base", negHuge}, {"ids", "5"}, {"label", json::object()}}})},
             {"tasks", "not json"}, {"queue", json::array({5})}, {"finish", 7}},
        json{{"slots", json::array({slot(std::numeric_limits<std::int64_t>::max(),
                                         {std::numeric_limits<std::int64_t>::max()}, true, "<b>x</b>")})},
             {"todayNum", negHuge}, {"scrollNum", huge}},
        json{{"slots", json::array({slot(5, {5})})}, {"tasks", {{"5", "{\"name\": \"Texto\", \"totalTime\": 61}"}}}},
    };
    for (const json& d : docs) {
        feed(d);
        EXPECT_TRUE(p.data.is_object());
        EXPECT_NE(dyn().find("Tempos livres: "), std::string::npos) << d.dump();
        EXPECT_EQ(dyn().find("<b>x</b>"), std::string::npos) << "labels are escaped";
        // Sent after each document, including those that have no slot with this base: opening a
        // list and storing a choice for an unknown slot must do no harm.
        act("dif", std::to_string(std::numeric_limits<std::int64_t>::max()));
        act("difpick", std::to_string(std::numeric_limits<std::int64_t>::max()) + ",2");
    }
    // Reads the last document of the list, still in the panel after the loop; its 61 s give 01:01.
    // A document added after it would break this check.
    EXPECT_EQ(status(0), "01:01") << "a task description given as an object's text is read";
}

}  // namespace
}  // namespace qz::test
