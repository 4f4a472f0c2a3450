// The lists and views of the game-system panels scrolled and panned as the
// player's mouse does it: each press, move with the button held and release
// pushed on SDL's queue and routed by the shell, at the client's window
// sizes. One map entered per test and size, its rows in turn; each row opens
// its panel as the player does, fed the documents the service sends, drags
// well past the slop and checks that the list followed the pointer (its
// scroll and where its rows lie on the screen) and that the release was no
// tap on what lay under the press: nothing asked of the service, no window
// opened or closed, no question. Tap rows show that a short press still acts.
#include "tests/game/MapPanelsFixture.h"

#include "app/ui/WindowDrag.h"
#include "panels/appearance/Balloons.h"
#include "panels/enhance/MagicCrystal.h"
#include "panels/growth/PetFightConf.h"
#include "panels/growth/TrainingRoom.h"
#include "panels/pets/PetArena.h"
#include "panels/pets/PetPve.h"
#include "panels/events/BattlePass.h"
#include "panels/events/Help.h"
#include "panels/events/SysDetail.h"
#include "panels/forge/Forge.h"
#include "panels/records/RankPanel.h"
#include "panels/vip/UpdateKitPanel.h"
#include "inventory/TempBag.h"
#include "panels/appearance/Modas.h"
#include "panels/decorations/Horcrux.h"
#include "panels/decorations/Nucleus.h"
#include "panels/fairies/ElfPanel.h"
#include "panels/guild/CastleViews.h"
#include "quests/QuestsState.h"
#include "panels/enhance/MonsterHeart.h"
#include "panels/enhance/QiLing.h"
#include "panels/minigames/Wawa.h"
#include "panels/petgrowth/PetGuard.h"
#include "panels/petgrowth/PetgrowthState.h"
#include "panels/records/AchievePanel.h"
#include "panels/records/ArquivoPanel.h"
#include "social/mail/MailPanel.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "panels/GameLinks.h"
#include "support/PanelOnScreen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qz::test {
namespace {

using json = nlohmann::json;

// One list or view: how it is opened, where the drag starts and ends (panel
// dp), and what the player sees of its scroll.
class PanelScrollShellDragTest;
// The panel dp points are turned into window pixels only when the row runs, so one row serves
// every window size. The open function returns the panel to be measured and may throw when it
// cannot be shown, which run() records against that row.
struct ScrollRow {
    // Goes into SCOPED_TRACE, so a failure names its row.
    const char* name;
    // Takes the fixture as an argument instead of capturing it, because the row tables are static
    // and outlive the test object that first builds them.
    std::function<SysPanel&(PanelScrollShellDragTest&)> open;
    SDL_FPoint from, to;
    // Read once before and once after the drag. It may return a field of the panel or a position
    // measured on the screen; only the difference between the two readings matters.
    std::function<float(SysPanel&)> scroll;
    // +1 when the drag raises the scroll, -1 when it lowers it.
    int direction = 1;
    // Where the drag starts when the panel lays the list out itself (panel
    // dp); the drag then travels from there as from `from` to `to`.
    std::function<SDL_FPoint(SysPanel&)> where = {};
};

// Where every shown element of the document lies on the screen: a list
// moved by the drag moves its rows, whether the window rebuilds them or
// scrolls their box.
void collectLayout(Rml::Element* e, std::string& out) {
    // A hidden element drops its whole subtree from the text, so showing or hiding something
    // changes the layout just as moving it does.
    if (!e->IsVisible()) return;
    const ScreenBox b = screenBox(e);
    // Rounding to whole pixels ignores movement that stays within one pixel: tops of 99.6 and
    // 100.4 both write 100. Sizes and text are not recorded, so a label that changes in place
    // leaves the layout equal.
    out += std::to_string(std::lround(b.left)) + "," + std::to_string(std::lround(b.top)) + ";";
    for (int i = 0; i < e->GetNumChildren(); ++i) collectLayout(e->GetChild(i), out);
}
// A missing document gives an empty text. Two empty texts are equal, so the check in run() that
// the drag changed the layout then fails instead of dereferencing null.
std::string layoutOf(Rml::ElementDocument* document) {
    std::string out;
    if (document) collectLayout(document, out);
    return out;
}

// Reads a scroll field of the concrete panel type. A panel of another type gives the same sentinel
// before and after the drag, so the scroll comparison fails as an ordinary expectation and nothing
// is read through a bad cast.
template <class T>
float memberOf(SysPanel& p, float T::*member) {
    T* t = dynamic_cast<T*>(&p);
    return t ? t->*member : -12345.0f;
}

// Adds the size parameter to the map fixture through WithParamInterface, as that base is already a
// test fixture. One object lives for one test at one size, and the rows of that test share its
// game, its service log and its read position in that log.
class PanelScrollShellDragTest : public MapPanelsTest, public ::testing::WithParamInterface<SDL_Point> {
public:
    // The test parameter is the window size, so the tests of this fixture run once for each size
    // in the instantiation at the end.
    SDL_Point windowSize() const override { return GetParam(); }

    void SetUp() override {
        MapPanelsTest::SetUp();
        // An ASSERT that fails inside the base SetUp leaves only that function, so the failure has
        // to be looked for here before a map is entered on a half-built fixture.
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 80);
        // Checked before time is advanced, so a map that never came up stops the test here and not
        // as a confusing failure of its first row.
        ASSERT_TRUE(mapDrawn());
        // Past the map's timed preloads (the guild and mail at 3 s, the
        // forge at 8 s), whose calls are no tap of a row.
        for (int i = 0; i < 3; ++i) stepUndrawn(3.5);
    }

    // The window pixel of a panel-local point (dp), as the hub places the
    // panel: centred, moved by its drag offset, scaled about its centre.
    SDL_FPoint onScreen(SysPanel& p, SDL_FPoint local) {
        return panelPointOnScreen(ui, p, local.x, local.y);
    }

    // The callback steps the game and refreshes the view. It captures nothing local, only this, so
    // the mouse can be returned by value but must not outlive the fixture.
    QueuedMouse mouse() {
        return QueuedMouse(ui, *game, [&] {
            stepUndrawn();
            view();
        });
    }

    // The keys of the panels open now.
    std::vector<std::string> openKeys() {
        // An entry counts only when it holds a panel and that panel is open. run() compares the
        // list taken before the drag with the one after it, so a window that opens and a window
        // that closes both show up as a difference.
        std::vector<std::string> out;
        for (const auto& [key, p] : game->sysPanels)
            if (p && p->open) out.push_back(key);
        return out;
    }

    // The methods the service received since the last read, the markers
    // that order the reads left out.
    std::vector<std::string> sentSince() {
        // The log read here grows through the whole test, and seen_ marks how much of it was
        // handed out. With 12 bodies already read and 15 now logged, bodies 12, 13 and 14 are
        // looked at and the next call starts at 15. Callers also use it with the result ignored,
        // to drop what was sent so far.
        std::vector<std::string> out;
        const std::vector<json> bodies = rpcsUpToMarker(*game, service);
        for (std::size_t i = seen_; i < bodies.size(); ++i) {
            // A body without a method gives an empty name, which passes the filter below and still
            // makes the list non-empty.
            const std::string method = bodies[i].value("method", "");
            // The weather is polled on a timer of its own.
            if (method != "marcador" && method != "getWeather") out.push_back(method);
        }
        // Moves past the filtered bodies as well, so markers and weather polls are not scanned
        // again.
        seen_ = bodies.size();
        return out;
    }

    // Opens the panel by its key and draws it once.
    SysPanel& openKey(const std::string& key) {
        // An ASSERT cannot be used in a function that returns a value, so a refused opening is
        // recorded with EXPECT, and a panel that is absent altogether is reported by the exception
        // below.
        EXPECT_TRUE(game->openSysPanel(key)) << key;
        SysPanel* p = panel(key);
        if (!p) throw std::runtime_error("no panel " + key);
        current = key;
        view();
        return *p;
    }
    using MapPanelsTest::act;
    using MapPanelsTest::current;
    using InMapTest::panelAs;
    using MapPanelsTest::frame;
    void answer(const std::string& method, const json& value) { result(method, true, value); }
    // The bag the panel asked the service for has come, so that it cannot
    // land later over the one the row gives: every request the game posted
    // has its answer queued, and a frame takes the answers in.
    int bagRequests() { return requestsLogged(service, "/api/bootstrap/inventory"); }
    // n is a running total, not a number of new requests: the caller reads bagRequests() before it
    // opens the panel and passes that count plus one. With 2 requests logged beforehand it waits
    // for the third.
    void awaitBagReply(int n) {
        EXPECT_GE(requestsLoggedOnceAtLeast(service, "/api/bootstrap/inventory", n), n) << "the panel asks for the bag";
        ASSERT_NE(game->net, nullptr);
        // Compares the totals of all the game's requests, so it also waits for ones unrelated to
        // the bag. Greater-or-equal is enough, since the question is only whether none is
        // outstanding.
        const auto answered = [&] { return game->net->requestsFinished() >= game->net->requestsPosted(); };
        // 20000 turns of 2 ms bound the wait at about 40 seconds; running out is reported by the
        // expectation that follows.
        for (int i = 0; i < 20000 && !answered(); ++i) SDL_Delay(2);  // hang guard only
        EXPECT_TRUE(answered()) << "the bag's request was never answered";
        // The finished answer is still queued at this point. This step lets the game take it in
        // before the caller pushes its own bag, which would otherwise be overwritten.
        stepUndrawn();
    }
    // Frames until the panel's calls have the service's replies.
    void settle(SysPanel& p) {
        // Leaves as soon as no method has a positive count in callsAwaiting. The game is stepped
        // on each turn because the replies reach the panel through its frames, so sleeping alone
        // would never end the wait. If the bound runs out, it returns without recording a failure.
        for (int i = 0; i < 3000; ++i) {  // hang guard only
            bool waiting = false;
            for (const auto& [method, n] : p.callsAwaiting) waiting = waiting || n > 0;
            if (!waiting) return;
            stepUndrawn();
            view();
            SDL_Delay(2);
        }
    }
    void event(const std::string& name, const json& payload) { push(name, payload); }

    // Runs each row in turn on the one entered map: open, measure, drag, measure again, then close
    // everything. The checks are EXPECTs, so a row that fails does not keep the later ones from
    // running.
    void run(const std::vector<ScrollRow>& rows) {
        for (const ScrollRow& row : rows) {
            SCOPED_TRACE(row.name);
            SysPanel* p = nullptr;
            try {
                // The opener's exception is caught per row. Without that, one panel that did not
                // open would end the test and hide the results of the rows after it.
                p = &row.open(*this);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            // Draws once more before measuring, so the first scroll and layout belong to a
            // finished frame and the differences found later come from the drag.
            frame();
            const float before = row.scroll(*p);
            const std::string drawnBefore = layoutOf(p->document);
            SDL_FPoint from = row.from, to = row.to;
            if (row.where) {
                // Asked only now, after the panel has been opened and drawn, because the panel
                // fills the regions it reads while laying itself out.
                from = row.where(*p);
                // Keeps the row's displacement and moves it to the new start. With from (500, 0),
                // to (500, -80) and a start found at (500, 260), the drag ends at (500, 180).
                to = {from.x + row.to.x - row.from.x, from.y + row.to.y - row.from.y};
            }
            // Drops the calls made by opening and filling the panel, so what is read after the
            // drag can only have been sent since this point.
            sentSince();
            // Taken after opening, so the row's own panel and any panel it needed are part of the
            // expected set.
            const std::vector<std::string> shownBefore = openKeys();
            QueuedMouse m = mouse();
            m.drag(onScreen(*p, from), onScreen(*p, to), 4);
            view();
            frame();
            const float after = row.scroll(*p);
            // The scroll field alone could change without the window being redrawn; comparing the
            // drawn positions proves that the player sees the movement too.
            EXPECT_NE(layoutOf(p->document), drawnBefore) << "the window shows the list where the drag left it";
            // The margin of 5 keeps a tiny drift from passing as a scroll. From a scroll of 0, a
            // result of 4 fails and 40 passes; with direction -1 the same margin is required
            // downwards.
            if (row.direction > 0)
                EXPECT_GT(after, before + 5.0f) << "the view followed the pointer";
            else
                EXPECT_LT(after, before - 5.0f) << "the view followed the pointer";
            const std::vector<std::string> sent = sentSince();
            EXPECT_TRUE(sent.empty()) << "the release was a tap: " << (sent.empty() ? "" : sent.front());
            EXPECT_EQ(openKeys(), shownBefore) << "the release opened or closed a window";
            EXPECT_FALSE(game->isModalOpen()) << "the release asked a question";
            // The next row starts from an empty screen on the same map. A window left open would
            // lie over its panel or appear in its list of open keys.
            closeEveryWindow(*game, false);
            view();
            frame();
        }
    }

    // The centre of the element on the screen (window pixels), null when the
    // panel shows none.
    std::optional<SDL_FPoint> centreOf(SysPanel& p, const std::string& selector) {
        return centreOf(p.document, selector);
    }
    // Takes a bare document because the NPC dialog is drawn from one that belongs to no SysPanel.
    // Only a null document or a selector without a match gives nullopt; visibility is not tested
    // here.
    std::optional<SDL_FPoint> centreOf(Rml::ElementDocument* document, const std::string& selector) {
        Rml::Element* e = document ? document->QuerySelector(selector) : nullptr;
        if (!e) return std::nullopt;
        const ScreenBox box = screenBox(e);
        return SDL_FPoint{(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
    }

    // A tap on the element as the player's mouse makes it.
    void tap(SysPanel& p, const std::string& selector) {
        // The point is already in window pixels, so it goes to the mouse without onScreen(). The
        // ASSERT below leaves only this function: a caller goes on after a missing element and has
        // to check what it expected the tap to do.
        const std::optional<SDL_FPoint> at = centreOf(p, selector);
        ASSERT_TRUE(at) << selector;
        mouse().click(*at);
        view();
    }

private:
    // Number of logged bodies already consumed by sentSince(). It carries over from row to row
    // within a test.
    std::size_t seen_ = 0;
};

using Open = std::function<SysPanel&(PanelScrollShellDragTest&)>;

using Replies = std::vector<std::pair<const char*, json>>;

// Opened by its key, its calls answered at once with the replies given (as
// the network thread hands them over), then the player's further steps.
// A panel that takes any reply of its method gets the service's own first,
// so that it cannot land later over the given one.
Open byKey(const char* key, Replies replies = {}, std::function<void(PanelScrollShellDragTest&)> then = {},
           bool serviceFirst = false) {
    // Everything is captured by copy because the returned opener is kept in static tables and runs
    // long after byKey() has returned. The key is copied as a pointer only, so it must be a string
    // that lives as long as the table, such as a literal.
    return [key, replies, then, serviceFirst](PanelScrollShellDragTest& t) -> SysPanel& {
        SysPanel& p = t.openKey(key);
        // Has to come before the given replies: a service reply that arrived after them would
        // replace the prepared document with the service's own.
        if (serviceFirst) t.settle(p);
        // Delivered in the order listed, all before the further steps, so those steps can act on a
        // panel that already has its data.
        for (const auto& [method, value] : replies) t.answer(method, value);
        if (then) then(t);
        // Draws the result of the last step, so that the caller can look up elements and regions
        // straight away.
        t.frame();
        return p;
    };
}

// The guard's document with n attribute lines in its scrolling area.
json guardData(int n) {
    // With n = 20 the prop numbers run 1 to 6 and start again, and the values run from 10 to 29.
    // The ids 7 and 8 below are the same pets that the guard row announces before it opens the
    // panel.
    json props = json::array();
    for (int i = 0; i < n; ++i) props.push_back({{"prop", 1 + i % 6}, {"value", 10 + i}, {"max", 100}});
    return {{"lvData", json::object()}, {"petData", {{"1", 7}}}, {"props", props}, {"petguardout", 10},
            {"petguardin", 4}, {"eligiblePetIds", {7, 8}}};
}

// Holds no players. The log row, the rules row and the configuration row all open the room on this
// document and add what they need afterwards.
json trainingRoomDoc() {
    return {{"pubdata", {{"plistadv", json::object()}, {"plist", json::array()}}}, {"def", true}, {"now", 1000000}};
}

// For 20 players the ids run from 700 to 719 and the levels fall from 100 to 81, so the list
// arrives already in descending order of level.
json rankedPlayers(int n) {
    json data = json::array();
    for (int i = 0; i < n; ++i)
        data.push_back({{"id", 700 + i}, {"name", "Jogador " + std::to_string(i + 1)}, {"classId", 1 + i % 4},
                        {"gender", 0}, {"level", 100 - i}});
    return {{"data", data}};
}

// All n missions go into the daily list with the goal reached, which lets the tap row claim one of
// them. The track row passes n = 0, since it needs only the tier.
json passMissions(int n, int tier) {
    json missions = json::array();
    for (int i = 0; i < n; ++i)
        missions.push_back({{"id", "m" + std::to_string(i)}, {"goal", 1}, {"progress", 1}, {"done", true}});
    return {{"key", "battle-pass"}, {"progress", {{"tier", tier}}}, {"tiers", json::array()},
            {"missions", {{"daily", missions}, {"weekly", json::array()}, {"season", json::array()}}}};
}

// The tasks differ only in their id; what the help row needs is enough of them to overflow the
// view.
json helpTasks(int n) {
    json tasks = json::array();
    for (int i = 0; i < n; ++i) tasks.push_back({{"id", i}, {"name", "Tarefa"}, {"cat", "Torre"}});
    return {{"milestones", json::array()}, {"tasks", tasks}};
}

// Starting at 100 keeps the keys at three digits, k100 to k159, so the sorted order of a JSON
// object is also their numeric order.
json longStatus() {
    json big = json::object();
    for (int i = 0; i < 60; ++i) big["k" + std::to_string(100 + i)] = "ação ação ação";
    return big;
}

// The type 103 matches the primary-103 section that the forge row opens; recipes of another type
// would not belong to it.
json forgeRecipes(int n) {
    json recipes = json::array();
    for (int i = 0; i < n; ++i)
        recipes.push_back({{"id", 8000 + i}, {"type", 103}, {"name", "Espada " + std::to_string(i)}, {"level", i}});
    return {{"recipes", recipes}};
}

json kitState() {
    return {{"player", {{"gold", 1234567}, {"points", 40}}},
            {"crane", {{"slots", json::array({"Urso", "Gato"})}, {"drawCostCoins", 4}}},
            {"activity", json::array()}};
}

// How far up the player sees the element move (dp): minus its top on the screen.
std::function<float(SysPanel&)> liftOf(std::string selector) {
    // The sign is turned so that moving up counts as a rise: a top going from 300 to 260 reads as
    // -300, then -260, which satisfies direction +1. The element is looked up on every call,
    // because the drag may make the panel rebuild its rows.
    return [selector](SysPanel& p) {
        Rml::Element* e = p.document ? p.document->QuerySelector(selector) : nullptr;
        return e ? -screenBox(e).top : -12345.0f;
    };
}

// n mails, read but for the unread ones.
json mailBox(int n, std::vector<int> unread = {}) {
    // A mail is marked read by having a readDate at all, so the unread ones simply lack the field.
    // Unread index 17 gives the mail with id 517, the one the tap row looks for.
    json out = json::object();
    for (int i = 0; i < n; ++i) {
        json m = {{"id", 500 + i}, {"title", "Carta " + std::to_string(i)}, {"senderName", "Lia"}, {"date", 0}};
        if (std::find(unread.begin(), unread.end(), i) == unread.end()) m["readDate"] = 1;
        out["m" + std::to_string(1000 + i)] = m;
    }
    return out;
}

// The ids start at 1, and the social row follows the friend with id 5, so n must be at least 5 for
// that row to find its element.
json friends(int n) {
    json list = json::array();
    for (int i = 1; i <= n; ++i) list.push_back({{"id", i}, {"name", "F" + std::to_string(i)}});
    return {{"friendList", list}};
}

// The table is built on the first call and shared by the later runs at other window sizes. Its
// lambdas hold no fixture, panel or document from the test that built it.
const std::vector<ScrollRow>& socialRows() {
    static const std::vector<ScrollRow> rows = {
        {"mail list",
         byKey("mail", {}, [](PanelScrollShellDragTest& t) { t.event("onShowMailP", json::array({mailBox(20)})); }, true),
         {100, 300}, {100, 220}, [](SysPanel& p) { return memberOf(p, &MailPanel::scroll); }},
        {"social list", byKey("social", {{"initViewImC", friends(12)}}, {}, true), {50, 200}, {50, 150},
         liftOf("[data-act=sel][data-id=\"5\"]")},
        {"temporary bag grid",
         [](PanelScrollShellDragTest& t) -> SysPanel& {
             // Counted before openKey(), because opening the panel is what posts the request being
             // waited for.
             const int asked = t.bagRequests();
             SysPanel& p = t.openKey("tempbag");
             t.awaitBagReply(asked + 1);
             json many = json::array();
             for (int i = 0; i < 40; ++i) many.push_back({{"name", "I" + std::to_string(i)}});
             // Pushed only after the service's bag has been taken in, so these 40 items are the
             // ones on screen when the drag starts.
             t.event("qz:inventory", {{"inventory", {{"tempBag", many}}}});
             return p;
         },
         {100, 250}, {100, 170}, [](SysPanel& p) { return memberOf(p, &TempBag::scroll); }},
    };
    return rows;
}

// The training room log and the battle pass track have direction -1: they are dragged down from y
// 150 to 230 and right from x 200 to 450, and the scroll must fall by more than 5. Their setup
// therefore has to leave the view away from its lowest scroll, which the 40 log lines and the tier
// of 20 are there to do.
const std::vector<ScrollRow>& firstRows() {
    static const std::vector<ScrollRow> rows = {
        {"magic crystal list", byKey("combine"), {400, 300}, {400, 180},
         [](SysPanel& p) { return memberOf(p, &MagicCrystal::listScroll); }},
        {"pet tower ranking",
         byKey("carved-space", {},
               [](PanelScrollShellDragTest& t) {
                   t.event("onUpdatePPVEPanel", json::array({{{"ppvefloor", 3}}, json::object()}));
                   json rows = json::array();
                   // Twenty masters with floors falling from 40 to 21, sent after the panel's own
                   // update so that the ranking is the last thing it receives.
                   for (int i = 0; i < 20; ++i) rows.push_back({{"name", "Mestre" + std::to_string(i)}, {"floorNum", 40 - i}});
                   t.event("updatePPRankView", json::array({rows, 0}));
               }),
         {100, 300}, {100, 150}, [](SysPanel& p) { return memberOf(p, &PetPve::rankScroll); }},
        {"training room log",
         byKey("training-formation", {{"getHMTXLSData", trainingRoomDoc()}},
               [](PanelScrollShellDragTest& t) {
                   for (int i = 0; i < 40; ++i) t.event("onHMTXLSMSG", json::array({"linha " + std::to_string(i)}));
               }),
         {500, 150}, {500, 230}, [](SysPanel& p) { return memberOf(p, &Hmtxls::logScroll); }, -1},
        {"training room rules", byKey("training-formation", {{"getHMTXLSData", trainingRoomDoc()}}), {500, 400},
         {500, 340}, [](SysPanel& p) { return memberOf(p, &Hmtxls::rulesScroll); }},
        {"help view", byKey("activities", {{"getDailyActivityState", helpTasks(20)}}), {100, 270}, {100, 180},
         [](SysPanel& p) { return memberOf(p, &Help::scroll); }},
        {"battle pass missions",
         byKey("battle-pass", {{"getBattlePassPanel", passMissions(8, 20)}},
               [](PanelScrollShellDragTest& t) { t.act("view", "1"); }, true),
         {300, 380}, {300, 250}, [](SysPanel& p) { return memberOf(p, &BattlePass::listScroll); }},
        {"battle pass track",
         byKey("battle-pass", {{"getBattlePassPanel", passMissions(0, 20)}},
               [](PanelScrollShellDragTest& t) {
                   t.act("view", "0");
                   // run() reads its first scroll after these frames. If the easing were still
                   // going on, the scroll would change without any help from the drag and the
                   // comparison would mean nothing.
                   for (int i = 0; i < 60; ++i) t.frame();  // the track eases to the player's tier
               },
               true),
         {200, 300}, {450, 300}, [](SysPanel& p) { return memberOf(p, &BattlePass::trackScroll); }, -1},
        {"system feature text", byKey("puzzle", {{"getSystemFeatureStatus", longStatus()}}), {100, 150}, {100, 90},
         [](SysPanel& p) { return memberOf(p, &SysDetail::scroll); }},
        {"rankings", byKey("rank", {{"rankGet", rankedPlayers(20)}}, {}, true), {100, 300}, {100, 220},
         [](SysPanel& p) { return memberOf(p, &Rank::scroll); }},
        {"update kit canvas", byKey("crane", {{"getUpdateSystemsState", kitState()}}), {300, 200}, {200, 150},
         [](SysPanel& p) { return memberOf(p, &UpdateKit::scrollX); }},
        {"forge recipes",
         byKey("forge", {{"getForgeData", forgeRecipes(30)}},
               [](PanelScrollShellDragTest& t) { t.act("sub", "primary-103"); }),
         {170, 150}, {170, 90}, [](SysPanel& p) { return memberOf(p, &Forge::recipeScroll); }},
    };
    return rows;
}

// A button on a row: a drag that starts on it scrolls and asks nothing; a
// tap on it afterwards still sends its call.
struct TapRow {
    const char* name;
    // Built with byKey() like the scroll rows, but the test below calls it without a catch, so an
    // exception here ends the whole test.
    Open open;
    // Selector of the element that is both the start of the drag and the target of the later tap;
    // it must still be in the document after the list has scrolled.
    const char* button;
    // The call that the tap must send; null accepts any call at all.
    const char* method;
};

// The selectors follow from the generated documents: m1 is the second of the eight missions, and
// 517 is the one mail of the twenty left unread.
const std::vector<TapRow>& tapRows() {
    static const std::vector<TapRow> rows = {
        {"battle pass claim",
         byKey("battle-pass", {{"getBattlePassPanel", passMissions(8, 20)}},
               [](PanelScrollShellDragTest& t) { t.act("view", "1"); }, true),
         "[data-act=claim][data-id=\"m1\"]", "claimBattlePassMission"},
        {"unread mail",
         byKey("mail", {},
               [](PanelScrollShellDragTest& t) { t.event("onShowMailP", json::array({mailBox(20, {17})})); }, true),
         "[data-act=open][data-id=\"517\"]", "readMail"},
    };
    return rows;
}

// Uses the same button twice. The drag has to move it and send nothing, then a click at its new
// place has to send the call, which shows that the silence after the drag is not just a dead
// button.
TEST_P(PanelScrollShellDragTest, ADragFromARowButtonIsNoTapAndATapStillActs) {
    for (const TapRow& row : tapRows()) {
        SCOPED_TRACE(row.name);
        SysPanel& p = row.open(*this);
        frame();
        const std::optional<SDL_FPoint> at = centreOf(p, row.button);
        ASSERT_TRUE(at) << "the row's button is shown";
        const float before = centreOf(p, row.button)->y;
        // Clears the calls made while opening, so that the first list read below covers the drag
        // alone.
        sentSince();
        QueuedMouse m = mouse();
        // The start is in window pixels, so the 60 dp of travel are scaled by the dp ratio: at a
        // ratio of 1.5 the pointer goes up 90 pixels.
        m.drag(*at, {at->x, at->y - 60.0f * ui.dpRatio()}, 4);
        view();
        frame();
        // Looked up again because the rows have moved. A click at the old point would hit whatever
        // lies there now.
        const std::optional<SDL_FPoint> moved = centreOf(p, row.button);
        ASSERT_TRUE(moved) << "the button is still shown";
        EXPECT_LT(moved->y, before - 10.0f) << "the rows moved up under the pointer";
        // This read also advances the log position, so the list read after the click holds only
        // what came after the drag was checked.
        const std::vector<std::string> dragged = sentSince();
        EXPECT_TRUE(dragged.empty()) << "the drag's release tapped: " << (dragged.empty() ? "" : dragged.front());
        m.click(*moved);
        view();
        frame();
        const std::vector<std::string> tapped = sentSince();
        // The named call is searched for and not compared with the whole list, since one tap may
        // lead to further calls.
        if (row.method)
            EXPECT_NE(std::find(tapped.begin(), tapped.end(), row.method), tapped.end()) << "the tap sent its call";
        else
            EXPECT_FALSE(tapped.empty()) << "the tap sent its call";
        closeEveryWindow(*game, false);
        view();
        frame();
    }
}

// Eleven entries of one kind whose types alternate, 101 for odd ids and 102 for even ones. The
// third, with id 3, is made long by its steps and is the card that the achievements row opens.
json achievements() {
    json list = json::array();
    for (int i = 1; i <= 11; ++i)
        list.push_back({{"id", i}, {"kind", 1}, {"type", i % 2 ? 101 : 102}, {"award", 12 - i}, {"color", 1},
                        {"name", "Conquista " + std::to_string(i)}, {"desc", "Descrição " + std::to_string(i)}});
    // Index 2 is the entry with id 3. The first push_back turns the missing reqs value into an
    // array, so it needs no separate initialisation.
    for (int i = 0; i < 20; ++i) list[2]["reqs"].push_back({{"id", 600 + i}, {"name", "Passo"}, {"num", 1}});
    list[2]["show"] = 1;
    constexpr double kWhen = 1766000000000.0;  // a completion time in ms
    return {{"ok", true}, {"list", list}, {"version", "v7"}, {"points", 30}, {"done", {{"3", kWhen}, {"5", kWhen}}}};
}

// n sets the number of entries and both totals, while the registered count stays at 2. The values
// of s cycle through 0 to 2 and those of q through 1 to 5, so the list mixes the different
// combinations.
json archiveOf(int n) {
    json entries = json::array();
    for (int i = 0; i < n; ++i)
        entries.push_back({{"id", 1 + i}, {"s", i % 3}, {"q", 1 + i % 5}, {"n", "Item " + std::to_string(i)},
                           {"i", "4030200180051"}, {"h", "Obter"}});
    json moda = {{"key", "moda"}, {"name", "Modas"}, {"count", 2}, {"total", n}, {"points", 4}, {"ready", 2},
                 {"entries", entries}, {"milestones", json::array()}};
    return {{"cats", {moda}}, {"level", 2}, {"points", 4}, {"registered", 2}, {"catalog", n}};
}

// Only the first balloon is owned and equipped, and its theme is the same as activeTheme, so the
// document agrees with itself. The last-text test asks for 9 to get a full last row and for 7 to
// get a short one.
json balloonCatalogue(int n) {
    json items = json::array();
    for (int i = 0; i < n; ++i)
        items.push_back({{"theme", i == 0 ? "wood" : "t" + std::to_string(i)}, {"name", "Balão " + std::to_string(i)},
                         {"price", 100 * i}, {"owned", i == 0}, {"equipped", i == 0}, {"description", "Um balão."}});
    return {{"activeTheme", "wood"}, {"items", items}};
}

// A container whose side list holds n combinations.
json heartBag(int n) {
    // The bag and the heart table are joined by item id: for i = 2 the bag place 12 holds item
    // 7003, which the table names Goblin 2. Changing one base number without the other would leave
    // the bag pointing at hearts that are not described.
    json ren = json::object(), hearts = json::object(), groups = json::object();
    for (int i = 0; i < n; ++i) groups["c" + std::to_string(i)] = {{"prop", 1}, {"value", 12}};
    for (int i = 0; i < n; ++i) {
        ren[std::to_string(10 + i)] = {{"itemId", 7001 + i}, {"n", 1}};
        hearts[std::to_string(7001 + i)] = {{"name", "Goblin " + std::to_string(i)}, {"icon", 101}, {"color", 1}};
    }
    return {{"data", {{"hadActHole", {{"1", {{"1", -1}, {"2", -1}, {"3", -1}}}}}}},
            {"bag", {{"ren", ren}}},
            {"hearts", hearts},
            {"boxInfo", {{"1", {{"level", 0}, {"needExp", 500}}}}},
            {"energy", 10},
            {"combos", {{"1", groups}}}};
}

// The name and template id derive from the instance id: 300 gives the template 30300. Callers must
// use separate id ranges for worn and carried pieces so that no two share an instance id.
json prayerItem(std::int64_t iid, int kind) {
    return {{"instanceId", iid}, {"kind", kind}, {"templateType", "18"}, {"iconCode", "40300001"},
            {"name", "Peça " + std::to_string(iid)}, {"templateId", 30000 + iid}};
}

json petConfTeam() {
    json pets = json::array();
    for (long long id : {11, 12, 13}) pets.push_back({{"id", id}, {"tid", 1}, {"level", 7}, {"name", "Pet"}});
    return {{"conf1", json::object()}, {"pets", pets}};
}

// Several of these rows need a second step after opening, such as a tap or a tab, before their
// list exists. The pet guard row scales the point (500, 300) and offsets it, so its drag starts at
// about (290.8, 167.5) dp and ends 40 dp higher.
const std::vector<ScrollRow>& moreRows() {
    static const std::vector<ScrollRow> rows = {
        {"achievements",
         byKey("achievements", {{"getAchievements", achievements()}},
               [](PanelScrollShellDragTest& t) {
                   t.act("kind", "1");
                   // Opens the entry that carries the 20 steps, which makes the page long enough
                   // for the 150 dp drag.
                   t.act("card", "3");
               }),
         {200, 300}, {200, 150}, [](SysPanel& p) { return memberOf(p, &AchievePanel::scroll); }},
        {"archive", byKey("arquivo", {}, [](PanelScrollShellDragTest& t) { t.event("onArquivoData", json::array({archiveOf(40)})); }),
         {300, 400}, {300, 300}, [](SysPanel& p) { return memberOf(p, &Arquivo::scroll); }},
        {"fortune soul exchange",
         byKey("guess", {},
               [](PanelScrollShellDragTest& t) {
                   t.act("mode", "1");
                   t.act("exchange", "");
                   json offers = json::array();
                   for (int i = 0; i < 12; ++i) offers.push_back({{"id", i + 1}, {"name", "Alma " + std::to_string(i)}});
                   t.answer("extractCardActivityGetData", {{"soulExchange", offers}});
               }),
         {100, 300}, {100, 220}, [](SysPanel& p) { return memberOf(p, &Wawa::exchangeScroll); }},
        {"dialog balloons", byKey("dialog-balloons", {{"getDialogBalloons", balloonCatalogue(7)}}), {300, 300},
         {300, 240}, [](SysPanel& p) { return memberOf(p, &Balloons::scroll); }},
        {"pet guard list",
         [](PanelScrollShellDragTest& t) -> SysPanel& {
             // Sent before the panel opens, so pets 7 and 8 are already known when the guard
             // document names them as eligible.
             t.event("onInitViewPetMngP", json::array({{{"list", {{{"id", 7}}, {{"petId", 8}}}}}}));
             // byKey() only builds an opener, so it is called at once with the fixture and its
             // panel is passed on.
             return byKey("pet-guard", {{"getPetGuardData", guardData(20)}})(t);
         },
         {46.23f + 500 * 0.48913589f, 20.72f + 300 * 0.48913589f},
         {46.23f + 500 * 0.48913589f, 20.72f + 300 * 0.48913589f - 40},
         [](SysPanel& p) { return p.game ? p.game->petgrowthState->guard->listScroll : -12345.0f; }},
        {"monster heart bag",
         byKey("monster-heart", {{"initMonsterHeartData", heartBag(12)}}), {490, 380}, {490, 270},
         [](SysPanel& p) { return memberOf(p, &MonsterHeart::scroll); }},
        {"prayer equipment list",
         [](PanelScrollShellDragTest& t) -> SysPanel& {
             SysPanel& p = t.openKey("pray");
             json slots = json::array();
             // Seven worn pieces with ids 100 to 106 and kinds 1, 2, 3, 4, 1, 2, 3. The carried
             // pieces start at 300, so the two ranges never meet.
             for (int i = 0; i < 7; ++i) slots.push_back(prayerItem(100 + i, 1 + i % 4));
             t.event("qz:equipment", json{{"equipment", {{"slots", slots}}}});
             json many = json::array();
             for (int i = 0; i < 40; ++i) many.push_back(prayerItem(300 + i, 2));
             t.event("qz:inventory", json{{"inventory", {{"items", many}}}});
             // The slots are drawn before the tap, because the tap aims at an element's position
             // on the screen.
             t.frame();
             t.tap(p, "[data-act=slot]");  // an empty slot opens the list
             t.frame();
             return p;
         },
         {700, 200}, {700, 100}, [](SysPanel& p) { return memberOf(p, &QiLing::bagScroll); }},
        {"pet fight configuration rules",
         [](PanelScrollShellDragTest& t) -> SysPanel& {
             t.event("onInitViewPetMngP", json::array({json{{"list", json::array({json{{"id", 1}, {"tid", 1}}})}}}));
             // The configuration is reached through the room's own button, as the player reaches
             // it, so the room has to be opened, filled and drawn first.
             SysPanel& room = t.openKey("training-formation");
             t.answer("getHMTXLSData", trainingRoomDoc());
             t.frame();
             t.tap(room, "[data-act=cfg]");
             // The tap can miss or the panel may stay closed; both cases throw, and run() reports
             // them as a failure of this row.
             SysPanel* conf = t.panelAs<HmtConf>("hmt-conf");
             if (!conf || !conf->open) throw std::runtime_error("the configuration did not open");
             // From here on the row works with the configuration and not with the room, and it is
             // the configuration that is returned for measuring.
             t.current = "hmt-conf";
             t.answer("getPetConf", petConfTeam());
             t.frame();
             return *conf;
         },
         {300, 100}, {300, 50}, [](SysPanel& p) { return memberOf(p, &HmtConf::rulesScroll); }},
    };
    return rows;
}

// A transport NPC's destinations, reached by its teleport button: a drag
// that starts on a destination scrolls the list and travels nowhere; a tap
// on one still travels.
TEST_P(PanelScrollShellDragTest, TheNpcDestinationListFollowsTheMouseAndATapTravels) {
    // Builds eight entries joined by bars: 12,Destino 0,250|13,Destino 1,250 and so on up to
    // 19,Destino 7,250. The separator goes before each entry but the first, so none trails at the
    // end.
    std::string destinations;
    for (int i = 0; i < 8; ++i)
        destinations += (i ? "|" : "") + std::to_string(12 + i) + ",Destino " + std::to_string(i) + ",250";
    game->handleEvent({"npcFuncInit", json::array({{{"npcName", "Mestre Arvel"},
                                                     {"npcQuest", {{"list", json::object()}}},
                                                     {"funcInfo", destinations},
                                                     {"shopId", 9}}})});
    frame();
    // A reference into the game's state, so the mode, scroll and open flag read below are the
    // current ones after each frame.
    NpcDialogState& q = *game->questsState;
    ASSERT_NE(q.npcDoc, nullptr);
    QueuedMouse m = mouse();
    const std::optional<SDL_FPoint> teleport = centreOf(q.npcDoc, "[data-act=func][data-id=transport]");
    ASSERT_TRUE(teleport) << "the teleport button is shown";
    // The list is reached by a real click, which also proves that the same mouse can tap before it
    // is used to drag.
    m.click(*teleport);
    frame();
    ASSERT_EQ(q.npcMode, 1) << "the teleport button leads to the list";
    // The destinations carry the numbers 12 to 19, so this data-id is not the destination's own
    // number but one the list gives its rows.
    const std::string row = "[data-act=go][data-id=\"2\"]";
    const std::optional<SDL_FPoint> at = centreOf(q.npcDoc, row);
    ASSERT_TRUE(at) << "the destination is shown";
    // Copied before the drag, as q.npcScroll itself will change.
    const float scroll = q.npcScroll;
    sentSince();
    m.drag(*at, {at->x, at->y - 80.0f * ui.dpRatio()}, 4);
    frame();
    EXPECT_GT(q.npcScroll, scroll + 5.0f) << "the list followed the pointer";
    const std::optional<SDL_FPoint> moved = centreOf(q.npcDoc, row);
    ASSERT_TRUE(moved) << "the destination is still shown";
    EXPECT_LT(moved->y, at->y - 10.0f) << "the rows moved up under the pointer";
    // Travelling would close the dialog, so it must still be open after the release. The service
    // log is checked as well, which would catch a travel request sent with the dialog left open.
    EXPECT_TRUE(q.npcOpen) << "the drag's release travelled";
    EXPECT_TRUE(sentSince().empty()) << "the drag's release asked the service";
    // Clicks where the destination lies after the scroll; its earlier position now belongs to
    // another row or to none.
    m.click(*moved);
    frame();
    const std::vector<std::string> tapped = sentSince();
    EXPECT_NE(std::find(tapped.begin(), tapped.end(), "npcFuncOther"), tapped.end()) << "a tap travels";
}

TEST_P(PanelScrollShellDragTest, MoreListsFollowTheMouse) { run(moreRows()); }

// All n decorations share position 1, so they fall into one list, long enough to scroll by the 100
// dp of its row.
json decorations(int n) {
    json items = json::array();
    for (int i = 1; i <= n; ++i)
        items.push_back({{"id", i}, {"position", 1}, {"name", "Deco " + std::to_string(i)}, {"owned", false},
                         {"equipped", false}, {"showLvl", 1}});
    return {{"items", items}};
}

// Ten cores are solar and three are music, with ids from 101 so that they do not clash. The row
// reads the scroll of the solar list, which is the long one.
json nucleusCores() {
    json cores = json::array();
    auto core = [](int id, const char* category) {
        return json{{"id", id},         {"name", "Nucleo " + std::to_string(id)}, {"categoryKey", category},
                    {"owned", false},   {"equipped", false},                        {"price", 300},
                    {"attributeKey", "vitality"}};
    };
    for (int i = 1; i <= 10; ++i) cores.push_back(core(i, "solar"));
    for (int i = 1; i <= 3; ++i) cores.push_back(core(100 + i, "music"));
    return {{"items", cores}};
}

// Ordinary outfits are owned when their id is odd, while the flying ones are all owned and take
// ids from 101. With 12 of each, the ids run 1 to 12 and 101 to 112. The recipes and offers do not
// depend on the arguments.
json wardrobe(int normal, int flying) {
    auto dress = [](long long id, const char* name, bool owned) {
        return json{{"id", id}, {"name", name}, {"owned", owned}, {"iconCode", "4130220000601"}, {"resCode", "1200"}};
    };
    json doc = {{"normal", json::array()}, {"fly", json::array()}};
    for (int i = 1; i <= normal; ++i) doc["normal"].push_back(dress(i, "Traje", i % 2 == 1));
    for (int i = 1; i <= flying; ++i) {
        json wing = dress(100 + i, "Asa", true);
        wing["type"] = 2;
        doc["fly"].push_back(wing);
    }
    // Recipes for the extraction and conversion grids, offers for the exchange.
    doc["recipes"] = json::array();
    doc["exchange"] = json::array();
    // Sixty recipes, ids 701 to 760, fill both the extraction and the recipe grid. The counts
    // cycle through 1 to 4 and the colours through 2 to 4.
    for (int i = 1; i <= 60; ++i)
        doc["recipes"].push_back({{"recipeId", 700 + i}, {"type", 1}, {"count", 1 + i % 4}, {"color", 2 + i % 3},
                                  {"name", "Receita " + std::to_string(i)}});
    for (int i = 1; i <= 12; ++i)
        doc["exchange"].push_back({{"recipeId", 800 + i}, {"kind", 1}, {"money", 50}, {"color", 2},
                                   {"name", "Oferta " + std::to_string(i)}});
    doc["score"] = 10;
    return doc;
}

// The castles lie on a diagonal, from (100, 50) to (500, 250), so the data spreads along both
// axes, and the two map rows each check one of them.
json castleArea() {
    json castles = json::array();
    for (int i = 0; i < 5; ++i) castles.push_back(json::array({100.0 * (i + 1), 50.0 * (i + 1), 1 + i}));
    return {{"castles", castles}, {"mid", 5}, {"name", "Planície"}, {"open", 1}, {"canAttack", 1}, {"myGuild", 1}};
}

// The list is wrapped in an outer array because the reply is itself an array whose first element
// holds the fights. Odd entries are wins and even ones losses.
json arenaFights(int n) {
    json fights = json::array();
    for (int i = 1; i <= n; ++i)
        fights.push_back({{"result", i % 2 ? "win" : "lose"}, {"guest", 0}, {"oppName", "Rival" + std::to_string(i)},
                          {"pnt", i}, {"hasReplay", 0}, {"bid", 40 + i}});
    return json::array({fights});
}

json arenaRanks(int n) {
    json rows = json::array();
    for (int i = 1; i <= n; ++i)
        rows.push_back({{"cid", 9000 + i}, {"rank", i}, {"tName", "Equipe" + std::to_string(i)},
                        {"name", "Mestre" + std::to_string(i)}, {"total", 10}, {"win", 5}});
    return {{"rid", 7}, {"r", rows}};
}

// The two castle rows make the same diagonal drag, from (400, 300) to (300, 250), and differ only
// in the field they read, so together they show that one gesture pans both axes. The three pet
// arena rows share a single scroll field, and each fills a different page before it is read.
const std::vector<ScrollRow>& lastRows() {
    static const std::vector<ScrollRow> rows = {
        {"pet arena history",
         byKey("pet-arena", {},
               [](PanelScrollShellDragTest& t) {
                   t.act("history", "");
                   // Given after the page has been chosen, so the history is the page showing when
                   // its 20 fights arrive.
                   t.answer("getPetArenaHistory", arenaFights(20));
               }),
         {300, 250}, {300, 150}, [](SysPanel& p) { return memberOf(p, &PetArena::scrollY); }},
        {"pet arena shop",
         byKey("pet-arena", {},
               [](PanelScrollShellDragTest& t) {
                   t.act("shop", "");
                   json items = json::array();
                   for (int i = 1; i <= 30; ++i)
                       items.push_back({{"itemId", 5000 + i}, {"name", "Item " + std::to_string(i)}, {"price", 10 * i}});
                   t.answer("getPetArenaShop", {{"items", items}, {"points", 100}});
               }),
         {300, 300}, {300, 150}, [](SysPanel& p) { return memberOf(p, &PetArena::scrollY); }},
        {"pet arena ranking",
         byKey("pet-arena", {},
               [](PanelScrollShellDragTest& t) {
                   t.act("rank", "");
                   t.answer("getPetArenaRank", arenaRanks(30));
               }),
         {300, 250}, {300, 150}, [](SysPanel& p) { return memberOf(p, &PetArena::scrollY); }},
        {"decoration image list", byKey("horcrux", {{"initDecoratePanel", decorations(12)}}), {400, 250}, {400, 150},
         [](SysPanel& p) { return memberOf(p, &Horcrux::listScroll); }},
        {"nucleus core list",
         byKey("nucleus", {{"initNucleusPanel", nucleusCores()}}, [](PanelScrollShellDragTest& t) {
                   for (int i = 0; i < 10; ++i) t.frame();  // past the moment a reopened panel ignores clicks
                   t.act("menu", "loja");
               }),
         {500, 0}, {500, -80},
         [](SysPanel& p) {
             // The scroll is kept per category, so memberOf() cannot read it; the same sentinel is
             // returned by hand when the panel is of another type.
             auto* n = dynamic_cast<Nucleus*>(&p);
             return n ? n->listScroll["solar"] : -12345.0f;
         },
         1,
         [](SysPanel& p) {
             // The list's top is known only once it is laid out, so the start is taken 100 dp
             // below it. The row's own points, y 0 and y -80, then serve only as a displacement of
             // 80 dp upwards.
             auto* n = dynamic_cast<Nucleus*>(&p);
             return SDL_FPoint{500, n ? n->listRegions["solar"].top + 100 : 0};
         }},
        {"nucleus sections",
         byKey("nucleus", {{"initNucleusPanel", nucleusCores()}}, [](PanelScrollShellDragTest& t) {
                   for (int i = 0; i < 10; ++i) t.frame();  // past the moment a reopened panel ignores clicks
                   t.act("menu", "loja");
               }),
         {636, 200}, {636, 150}, [](SysPanel& p) { return memberOf(p, &Nucleus::scroll); }},
        {"fairy side page",
         byKey("elfo",
               {{"initCharFairy",
                 {{"list", json::array({{{"id", 9}, {"tid", 4}, {"quality", 2}, {"name", "Lua"}, {"state", 1},
                                         {"binded", 1}, {"exp", 100}, {"level", 4}, {"saturation", 80.6},
                                         {"sta", 157}, {"expWithin", 35}, {"expSpan", 120}, {"satDisplay", 70}}})},
                  {"activeId", 0}}}},
               [](PanelScrollShellDragTest& t) {
                   t.act("sub", "feed");
                   std::string message;
                   // Sixty copies make a message of 1680 characters, which wraps into far more
                   // lines than a short page would have and gives the side page something to
                   // scroll.
                   for (int i = 0; i < 60; ++i) message += "Mensagem longa do servidor. ";
                   t.answer("addFairyExp", json{{"flag", false}, {"message", message}});
               }),
         {0, 0}, {0, -60}, [](SysPanel& p) { return memberOf(p, &ElfPanel::sideScroll); }, 1,
         [](SysPanel& p) {
             // Starts 20 dp in from the left and 100 dp below the top of the page's clip area, so
             // the press lands on the page wherever the panel puts it.
             auto* e = dynamic_cast<ElfPanel*>(&p);
             return e ? SDL_FPoint{e->sideClip[0] + 20, e->sideClip[1] + 100} : SDL_FPoint{0, 0};
         }},
        {"wardrobe activation list",
         byKey("modas", {{"getModasWardrobe", wardrobe(12, 12)}}, [](PanelScrollShellDragTest& t) { t.act("tab", "1"); }),
         {100, 300}, {100, 220}, [](SysPanel& p) { return memberOf(p, &Modas::listScroll); }},
        {"wardrobe extraction grid",
         byKey("modas", {{"getModasWardrobe", wardrobe(12, 12)}},
               [](PanelScrollShellDragTest& t) {
                   t.act("tab", "2");
                   t.act("bagtab", "recipe");
               }),
         {500, 300}, {500, 200}, [](SysPanel& p) { return memberOf(p, &Modas::listScroll); }},
        {"wardrobe recipe grid",
         byKey("modas", {{"getModasWardrobe", wardrobe(12, 12)}}, [](PanelScrollShellDragTest& t) { t.act("tab", "3"); }),
         {500, 300}, {500, 200}, [](SysPanel& p) { return memberOf(p, &Modas::listScroll); }},
        {"wardrobe exchange list",
         byKey("modas", {{"getModasWardrobe", wardrobe(12, 12)}},
               [](PanelScrollShellDragTest& t) {
                   t.act("tab", "2");
                   // byKey() has already opened the panel when this step runs, and the dereference
                   // relies on that.
                   t.tap(*t.panelAs<Modas>("modas"), "[data-act=exopen]");
               }),
         {300, 300}, {300, 240}, [](SysPanel& p) { return memberOf(p, &Modas::exchangeScroll); }},
        {"castle war map, across", byKey("castle-war", {{"getCrossContentionSingleState", castleArea()}}), {400, 300},
         {300, 250}, [](SysPanel& p) { return memberOf(p, &CastleMap::scrollX); }},
        {"castle war map, down", byKey("castle-war", {{"getCrossContentionSingleState", castleArea()}}), {400, 300},
         {300, 250}, [](SysPanel& p) { return memberOf(p, &CastleMap::scrollY); }},
    };
    return rows;
}

TEST_P(PanelScrollShellDragTest, ArenaDecorationsWardrobeAndMapFollowTheMouse) { run(lastRows()); }

TEST_P(PanelScrollShellDragTest, ListsFollowTheMouse) { run(firstRows()); }
TEST_P(PanelScrollShellDragTest, SocialListsAndTheBagFollowTheMouse) { run(socialRows()); }

// A page scrolled by dragging: dragged up as far as it goes, its last text
// lies whole inside the area that shows it. The text runs below `e`, as the
// renderer places them (baseline less 0.8 of the font size to 0.2 below).
float lowestText(Rml::Element* e) {
    // Hidden elements return a value far below any real position, so the maximum taken by the
    // caller passes over them.
    if (!e->IsVisible(false)) return -1e9f;
    float lowest = -1e9f;
    if (e->isText()) {
        Rml::Element* holder = e->GetParentNode();
        if (!holder) return lowest;
        // A text node is placed by the transform of the element that holds it, so the matrix comes
        // from the parent and the offset from the text itself.
        const Rml::Matrix2f m = screenTransform(holder);
        const Rml::Vector2f at = e->GetAbsoluteOffset();
        const float size = e->computed().fontSize;
        for (const auto& run : e->box().runs) {
            // Blank or nearly zero-width runs draw nothing the player could miss, and counting
            // them would report text lower than what is seen.
            if (run.width < 0.5f || run.text.find_first_not_of(" \t\n") == std::string::npos) continue;
            // The run's y is its baseline. For a font size of 20 and a baseline at 100, the two
            // corners lie at 84 and 104 before the transform.
            const Rml::Vector2f a = m.apply({at.x + run.position.x, at.y + run.position.y - size * 0.8f});
            const Rml::Vector2f b = m.apply({at.x + run.position.x + run.width, at.y + run.position.y + size * 0.2f});
            // Both corners are considered, so a transform that flips the run vertically still
            // yields its lower edge.
            lowest = std::max({lowest, a.y, b.y});
        }
        return lowest;
    }
    // Takes the lowest text of the whole subtree; an element without any text returns the sentinel
    // unchanged.
    for (int i = 0; i < e->GetNumChildren(); ++i) lowest = std::max(lowest, lowestText(e->GetChild(i)));
    return lowest;
}

// One page that must be readable to its end. The area is looked up after the drags, since the
// panel may rebuild its elements while it scrolls.
struct ReachRow {
    const char* name;
    Open open;
    const char* area;  // the element that clips the page
    // Asked again before each drag, because the clip area it may depend on belongs to the panel's
    // current layout.
    std::function<SDL_FPoint(SysPanel&)> from;  // where the drag starts (panel dp)
};

// One fairy with its growth values present, at level 3 of 50 and 40 of 300 points, so that both
// the growth page and the feeding page can be filled from the same document.
json growingFairy() {
    return {{"list", json::array({{{"id", 9}, {"tid", 4}, {"quality", 2}, {"name", "Lua"}, {"state", 1}, {"binded", 1},
                                   {"exp", 100}, {"level", 4}, {"saturation", 80.6}, {"sta", 157}, {"expWithin", 35},
                                   {"expSpan", 120}, {"satDisplay", 70}, {"growLevel", 3}, {"growLevelMax", 50},
                                   {"gexp", 40}, {"nextGrowGexp", 300}}})},
            {"activeId", 0}};
}

// The page name is captured as a pointer, so it must outlive the opener; the rows pass literals.
Open fairyPage(const char* page) {
    return byKey("elfo", {{"initCharFairy", growingFairy()}}, [page](PanelScrollShellDragTest& t) { t.act("sub", page); });
}

// Starts near the bottom of the clip area so that a long upward drag has room. With the top at 100
// and a height of 300, the press is at y 370 and a drag of 150 dp ends at 220, still inside the
// page.
SDL_FPoint insideSidePage(SysPanel& p) {
    auto* e = dynamic_cast<ElfPanel*>(&p);
    return e ? SDL_FPoint{e->sideClip[0] + 20, e->sideClip[1] + e->sideClip[3] - 30} : SDL_FPoint{0, 0};
}

// Drags each page up until two successive layouts are equal, which is taken as its end, and then
// compares the lowest text with the lower edge of the clipping area. A scroll limit that is too
// short shows up as text still below that edge.
TEST_P(PanelScrollShellDragTest, DraggedAsFarAsItGoesAPageShowsItsLastText) {
    const std::vector<ReachRow> rows = {
        {"fairy growth page", fairyPage("grow"), "#sw-clip", insideSidePage},
        {"fairy feeding page", fairyPage("feed"), "#sw-clip", insideSidePage},
        {"dialog balloons, a full last row", byKey("dialog-balloons", {{"getDialogBalloons", balloonCatalogue(9)}}),
         "#grid", [](SysPanel&) { return SDL_FPoint{280, 380}; }},
        {"dialog balloons, a short last row", byKey("dialog-balloons", {{"getDialogBalloons", balloonCatalogue(7)}}),
         "#grid", [](SysPanel&) { return SDL_FPoint{280, 380}; }},
    };
    for (const ReachRow& row : rows) {
        SCOPED_TRACE(row.name);
        SysPanel& p = row.open(*this);
        frame();
        QueuedMouse m = mouse();
        // Drags of 150 dp up until the page no longer moves (bounded: a page
        // that keeps moving fails below).
        std::string drawn = layoutOf(p.document);
        bool still = false;
        // At least one drag is always made, and a page that fits entirely stops after it, as
        // nothing moved. Twelve drags cover up to 1800 dp of content; a page longer than that
        // would be reported as still moving.
        for (int i = 0; i < 12 && !still; ++i) {
            const SDL_FPoint from = row.from(p);
            m.drag(onScreen(p, from), onScreen(p, {from.x, from.y - 150}), 4);
            view();
            frame();
            const std::string now = layoutOf(p.document);
            // Compared with the layout after the previous drag, not with the first one, since the
            // page ends where one more drag changes nothing.
            still = now == drawn;
            drawn = now;
        }
        EXPECT_TRUE(still) << "the page kept moving";
        Rml::Element* area = p.document ? p.document->QuerySelector(row.area) : nullptr;
        ASSERT_NE(area, nullptr) << row.area;
        const ScreenBox shown = screenBox(area);
        const float lowest = lowestText(area);
        // Without any text the lowest position would be -1e9 and the next check would pass for an
        // empty page; this one rules that out.
        EXPECT_GT(lowest, shown.top) << "the page shows texts";
        // One pixel of tolerance absorbs rounding: with the area ending at 500, text ending at
        // 500.8 passes and text ending at 502 fails, with 2 px in the message.
        EXPECT_LE(lowest, shown.bottom + 1.0f) << "the last text lies " << lowest - shown.bottom
                                               << " px below the area that shows it, out of the drag's reach";
        closeEveryWindow(*game, false);
        view();
        frame();
    }
}

}  // namespace

// Each test runs at both sizes, each time with a new fixture and a freshly entered map. Row points
// must therefore be valid in panel dp at either size, not only at the larger one.
INSTANTIATE_TEST_SUITE_P(Sizes, PanelScrollShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace qz::test
