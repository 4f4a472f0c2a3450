// The advent calendar through the framework: its state requests, the door
// opening and the recovery behind its question, the replies and pushes it
// takes, its own message strip, and the doors, the detail card, the reward
// block and the counters read back from the document.
#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/events/Natal.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test::natal {
namespace {

using json = nlohmann::json;

class NatalTest : public PanelFixture<Natal> {
protected:
    NatalTest() : PanelFixture("natal") {}

    void SetUp() override {
        PanelFixture::SetUp();
        // The base SetUp can fail through a fatal assertion and still return here; entering a map
        // would then use a game that may not exist.
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 45);
    }

    Natal& open() {
        game->openSysPanel("natal");
        view();
        // A reference has to be returned, so a missing panel ends the test through an exception
        // and not through ASSERT, which works only in void functions.
        if (!panel()) throw std::runtime_error("no advent panel");
        return *panel();
    }
    void reply(const json& value, bool ok = true) { result("natalAdvento", ok, value); }
    Rml::ElementDocument* document() { return panel() ? panel()->document : nullptr; }
    std::string inner(const char* id) {
        Rml::Element* e = document() ? document()->GetElementById(id) : nullptr;
        // A value that no panel writes, so a search in a missing element fails and the printed
        // text shows why.
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::string dyn() { return inner("dyn"); }
    std::vector<std::string> texts(const std::string& selector) {
        std::vector<std::string> out;
        std::vector<Rml::Element*> found;
        if (document()) document()->QuerySelectorAll(found, selector);
        for (Rml::Element* e : found) out.push_back(e->GetInnerRML());
        return out;
    }
    // Sends a real click event to the drawn element, so it fails when the view offers no such
    // button, whereas p.action() calls the handler whether or not anything is drawn. The ASSERT
    // leaves only this helper; the test that called it goes on.
    void click(const std::string& act, const std::string& id) {
        Rml::Element* e = document() ? document()->QuerySelector("[data-act=\"" + act + "\"][data-id=\"" + id + "\"]")
                                     : nullptr;
        ASSERT_NE(e, nullptr) << act << " " << id;
        e->DispatchEvent("click", {});
        view();
    }
    // Finds only elements that carry the action, so a button drawn in grey without one counts as
    // absent.
    bool has(const std::string& act, const std::string& id) {
        return document() && document()->QuerySelector("[data-act=\"" + act + "\"][data-id=\"" + id + "\"]");
    }
    // Whole frames of the game (its clock moves by dt each) until `seconds` passed.
    void run(double seconds) {
        // Steps of 0.25 are exact in binary, so the number of frames is exact too: 5.5 seconds are
        // 22 frames.
        for (double t = 0; t < seconds; t += 0.25) stepUndrawn(0.25);
    }
    std::vector<json> natalCalls() { return calls("natalAdvento"); }
};

// A running calendar whose doors have these days and states.
json calendar(std::initializer_list<std::pair<int, const char*>> doors, json extra = json::object()) {
    // The doors start as an explicit empty array, so a calendar without doors still sends [] and
    // not null.
    json d = {{"active", true}, {"today", 1}, {"doors", json::array()}};
    for (const auto& [day, state] : doors) d["doors"].push_back({{"day", day}, {"state", state}});
    // Members of extra overwrite the defaults, which is how a test gives its own today in place of
    // 1.
    for (auto it = extra.begin(); it != extra.end(); ++it) d[it.key()] = it.value();
    return d;
}

TEST_F(NatalTest, OpeningAsksOnceAndTheViewSelectsTodaysDoor) {
    Natal& p = open();
    EXPECT_EQ(natalCalls(), std::vector<json>{json::parse(R"([{"act": "info"}])")});
    EXPECT_EQ(p.selDay, 0);
    EXPECT_NE(dyn().find("Carregando o calendário..."), std::string::npos);
    // Today is limited to 1..25 before it is selected: 0 and -5 become 1, and 40 becomes 25.
    const std::pair<int, int> today[] = {{12, 12}, {0, 1}, {40, 25}, {-5, 1}};
    for (const auto& [given, selected] : today) {
        SCOPED_TRACE(given);
        p.action("door", "0");  // no door selected, as after an opening
        reply(calendar({{1, "open"}, {12, "today"}, {25, "locked"}}, {{"today", given}}));
        EXPECT_EQ(p.selDay, selected);
    }
}

TEST_F(NatalTest, TheTestHookPreselectsADoorOnlyInsideTheCalendar) {
    const std::pair<const char*, int> cases[] = {{"7", 7}, {"30", 12}, {"x", 12}};
    for (const auto& [hook, selected] : cases) {
        SCOPED_TRACE(hook);
        // Set before the panel opens, so the value is there by the time the first state selects a
        // door.
        setEnv("QZ_NATAL_SEL", hook);
        Natal& p = open();
        // Without a usable value the selection falls to today's door, 12. That is the result for
        // 30, which is outside the calendar, and for x, which is no number.
        reply(calendar({{7, "locked"}, {12, "today"}}, {{"today", 12}}));
        EXPECT_EQ(p.selDay, selected);
        EXPECT_NE(dyn().find("Porta " + std::to_string(selected) + " de 25"), std::string::npos);
        // Closing ends the selection made in this round, so the next value is tried on a fresh
        // opening.
        p.action("close", "");
        view();
    }
}

TEST_F(NatalTest, TheSelectedDoorGetsTheFrameAndTheDetailCard) {
    Natal& p = open();
    // Days 0 and 26 lie just outside the calendar on either side. The doors are also not in order
    // of day, so a door must be found by its day and not by its place in the array.
    reply(calendar({{5, "ready"}, {12, "today"}, {0, "open"}, {26, "open"}}, {{"today", 12}}));
    EXPECT_EQ(texts(".sel").size(), 1u);
    EXPECT_NE(dyn().find("Porta 12 de 25"), std::string::npos);
    EXPECT_NE(dyn().find("Porta de hoje"), std::string::npos);
    click("door", "5");
    EXPECT_EQ(p.selDay, 5);
    EXPECT_NE(dyn().find("Tarefa feita: pode abrir!"), std::string::npos);
    // Only the ready door has the badge; today's door, with its task not yet done, has none.
    EXPECT_EQ(texts(".badge"), std::vector<std::string>{"ABRIR!"});
    EXPECT_FALSE(has("door", "0"));
    EXPECT_FALSE(has("door", "26")) << "days outside 1..25 are not drawn";
    p.action("door", "abc");
    view();
    EXPECT_EQ(p.selDay, 12) << "a day that is no number gives way to today's door";
}

TEST_F(NatalTest, ADoorClickedBeforeTheStateArrivesIsDroppedNotSentLater) {
    open();
    const json state = calendar({{12, "ready"}}, {{"today", 12}});
    // The first state request is still unanswered: the door is dropped.
    push("onNatalAdvento", json::array({state}));
    // Dropping differs from holding back: a held click would leave with the reply below and open a
    // door the player may no longer expect.
    click("open", "12");
    EXPECT_EQ(natalCalls().size(), 1u) << "only the opening's request went out";
    reply(state);
    EXPECT_EQ(natalCalls().size(), 1u) << "the reply sends nothing the player clicked before it";
    // The same click on the same door now goes out, so it was the open request that stopped the
    // first one and not the state of the door.
    click("open", "12");
    const std::vector<json> sent = natalCalls();
    ASSERT_EQ(sent.size(), 2u) << "a click once the state is in goes out";
    EXPECT_EQ(sent[1], json::parse(R"([{"act": "open", "day": 12}])"));
    click("open", "12");
    EXPECT_EQ(natalCalls().size(), 2u) << "a second click while the first is unanswered is dropped";
}

TEST_F(NatalTest, ARecoveryConfirmedBeforeTheStateArrivesSpendsNothingInALaterOpening) {
    Natal& p = open();
    // As a push, this draws the missed door while the request made on opening is still unanswered.
    push("onNatalAdvento", json::array({calendar({{3, "missed"}}, {{"today", 4}, {"recoverLeft", 1},
                                                                     {"recoverPrata", 150000}})}));
    // The button for the recovery belongs to the detail card, which shows today's door, 4, until
    // door 3 is selected.
    click("door", "3");
    click("recover", "3");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(natalCalls().size(), 1u) << "the opening's request is unanswered";
    // Closing and opening again must not carry the confirmed recovery over. If it were kept
    // anywhere, the reply below would release it and spend the price.
    p.action("close", "");
    view();
    open();
    reply(calendar({{3, "missed"}}, {{"today", 4}, {"recoverLeft", 1}, {"recoverPrata", 150000}}));
    // The number of state requests does not matter here, only that each call is one; a recovery
    // would show as a different "act".
    for (const json& call : natalCalls())
        EXPECT_EQ(call, json::parse(R"([{"act": "info"}])")) << "no recovery goes out without a new question";
}

TEST_F(NatalTest, AMissedDoorIsRecoveredOnlyAfterTheQuestion) {
    open();
    // Today is 3, so the missed door 3 is already selected and its button can be clicked without
    // choosing the door first.
    reply(calendar({{3, "missed"}, {4, "missed"}}, {{"today", 3}, {"recoverLeft", 1}, {"recoverPrata", 150000}}));
    EXPECT_NE(dyn().find("Recuperar (150.000 Prata)"), std::string::npos);
    click("recover", "3");
    EXPECT_NE(modalMessage(*game).find("Abrir a porta 3 sem a tarefa por 150.000 de Prata?"), std::string::npos)
        << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "cancel"));
    // The single call is still the one made on opening: cancelling sent nothing.
    EXPECT_EQ(natalCalls().size(), 1u);
    click("recover", "3");
    ASSERT_TRUE(clickModal(*game, "go"));
    const std::vector<json> sent = natalCalls();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], json::parse(R"([{"act": "recover", "day": 3}])"));
    // This answers the recovery and uses up the last one, recoverLeft going from 1 to 0. The
    // selection stays on door 3, so door 4 has to be clicked to see its card.
    reply(calendar({{3, "open"}, {4, "missed"}}, {{"today", 4}, {"recoverLeft", 0}, {"recoverPrata", 150000}}));
    click("door", "4");
    EXPECT_NE(dyn().find("class=\"btn off\""), std::string::npos);
    EXPECT_NE(dyn().find("Recuperar (150.000 Prata)"), std::string::npos) << "the grey button keeps its price";
    EXPECT_FALSE(has("recover", "4")) << "no recoveries left: nothing to click";
}

// With call set to false the value arrives as a push, and ok is then not used.
struct ReplyCase {
    const char* name;
    bool call;  // a call's result (else a push)
    bool ok;
    const char* value;
    const char* toast;
    bool replaces;
};

// A reply is taken as a state when it has "active", true or 1, even if it also says "ok": false.
// Without "active" the old state stays and its message is not shown. The text "active" checks that
// a string is not mistaken for an object with that member. A push may carry a message, but it
// replaces the state in silence.
const ReplyCase kReplies[] = {
    {"a result with a message", true, true, R"({"active": true, "msg": "Porta aberta!"})", "Porta aberta!", true},
    {"a refusal with a state", true, true, R"({"active": true, "ok": false, "msg": "Ainda não."})", "Ainda não.", true},
    {"a refusal without a state", true, true, R"({"ok": false, "msg": "Ainda não."})", "", false},
    {"a wrapped result", true, true, R"({"_result": [{"active": 1, "today": 3}]})", "", true},
    {"a failed call", true, false, R"("erro")", "O Calendário do Advento não respondeu. Tente de novo.", false},
    {"a push with a message", false, true, R"([{"active": true, "msg": "Oi"}])", "", true},
    {"a push of text", false, true, R"("active")", "", false},
};

TEST_F(NatalTest, RepliesAndPushesReplaceTheStateAndOnlyResultsSpeak) {
    Natal& p = open();
    const json before = calendar({{1, "today"}});
    for (const ReplyCase& c : kReplies) {
        SCOPED_TRACE(c.name);
        // Brings back the same state for each row. Both message places are emptied afterwards, so
        // a text left from the row before cannot pass for this row's.
        reply(before);
        game->hud->toastText.clear();
        p.toastText.clear();
        if (c.call) reply(json::parse(c.value), c.ok);
        else push("onNatalAdvento", json::parse(c.value));
        EXPECT_EQ(toast(), c.toast);
        if (c.replaces) EXPECT_NE(p.data, before);
        else EXPECT_EQ(p.data, before);
        // The strip is compared only for results that were accepted; these put the same text in
        // the strip and in the HUD.
        if (c.call && c.ok && c.replaces) EXPECT_EQ(p.toastText, c.toast) << "the panel's own strip";
    }
}

TEST_F(NatalTest, ThePanelsStripLastsSixSecondsAndTheStateIsAskedEveryTwenty) {
    open();
    reply(calendar({{1, "today"}}, {{"msg", "Porta 1 aberta!"}}));
    view();
    EXPECT_EQ(inner("toast"), "Porta 1 aberta!");
    // The message appears at 0 s. The checks fall at 1.0 s and 6.5 s, on either side of the 6 s it
    // lasts.
    run(1.0);
    Rml::Element* strip = document()->GetElementById("toast");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetLocalProperty("display"), "block");
    run(5.5);
    EXPECT_EQ(strip->GetLocalProperty("display"), "none") << "gone after 6 s of game clock";
    const std::size_t before = natalCalls().size();
    // By now 6.5 s have passed, so 14 more reach 20.5 s: past the first repeat at 20 s and well
    // short of the second at 40 s.
    run(14.0);
    EXPECT_EQ(natalCalls().size(), before + 1) << "one more request 20 s after the opening";
    panel()->action("close", "");
    stepUndrawn(0.25);
    // More than a full period of 20 s, so a timer still running behind the closed panel would send
    // a request.
    run(25.0);
    EXPECT_EQ(natalCalls().size(), before + 1) << "nothing while closed";
}

struct DoorCase {
    const char* name;
    const char* door;
    std::vector<const char*> has;
    std::vector<const char*> lacks;
};

// The picture is chosen only from known states: an unknown one falls back to the locked door, and
// its text never becomes part of a file name. The special label gives way once the door is open.
// Progress is limited both ways: a need of 0 counts as 1, giving 0 / 1 and a bar of 4 dp, and 7 of
// 5 shows as 5 / 5 with the full 210 dp.
const DoorCase kDoors[] = {
    {"a special locked door", R"({"day": 7, "state": "locked", "special": 1})",
     {"porta-special.png", ">especial<", "Abre no dia 7", "Volte no dia 7"}, {"porta-locked.png"}},
    {"a special door once open", R"({"day": 7, "state": "open", "special": true,
                                     "reward": {"items": [{"icon": "2060100100015"}]}})",
     {"porta-open.png", ">aberta<", "Já aberta", "Prêmio recebido", "/icon/"}, {">especial<"}},
    {"a state the calendar does not know", R"({"day": 7, "state": "../../segredo"})",
     {"porta-locked.png"}, {"segredo.png"}},
    {"no task progress asked", R"({"day": 7, "state": "today", "need": 0, "prog": 0})",
     {">0 / 1<", "class=\"fill\" style=\"left:515.00dp; top:141.00dp; width:4.00dp;",
      "Termine a tarefa para abrir"}, {}},
    {"more progress than asked", R"({"day": 7, "state": "ready", "need": 5, "prog": 7})",
     {">5 / 5<", "class=\"fill ok\" style=\"left:515.00dp; top:141.00dp; width:210.00dp;",
      "Abrir a porta 7", "btn grn"}, {}},
    {"a missed door", R"({"day": 7, "state": "missed"})", {">perdida<", "porta-missed.png", "Dia que passou"}, {}},
};

TEST_F(NatalTest, EachDoorShowsItsStatePictureLabelsAndButton) {
    open();
    for (const DoorCase& c : kDoors) {
        SCOPED_TRACE(c.name);
        // The calendar starts without doors and gets only the row's door. Since today is 7 as
        // well, that door is also the one on the detail card.
        json d = calendar({}, {{"today", 7}});
        d["doors"].push_back(json::parse(c.door));
        reply(d);
        const std::string markup = dyn();
        for (const char* piece : c.has) EXPECT_NE(markup.find(piece), std::string::npos) << piece << "\n" << markup;
        for (const char* piece : c.lacks) EXPECT_EQ(markup.find(piece), std::string::npos) << piece;
    }
}

struct CounterCase {
    const char* name;
    const char* extra;
    const char* text;
};

// Minutes are rounded up, so 61 s read 2 min, while a day is cut down, so 15.7 reads 15. The boss
// being present wins over the next date. Map names that are no text are left out, and a list that
// is no array gives no names: the < right after the colon is the next tag.
const CounterCase kCounters[] = {
    {"gifts a minute and a second away", R"({"nextGiftIn": 61})", "Próximos presentes em 2 min"},
    {"gifts due now", R"({"nextGiftIn": 0})", "Próximos presentes em 0 min"},
    {"gifts in the world", R"({"giftsAlive": 4, "giftMaps": ["Orvel Centro", 7, "Vale Nevado"]})",
     "4 no mundo: Orvel Centro, Vale Nevado"},
    {"gifts on no named map", R"({"giftsAlive": 2, "giftMaps": "x"})", "2 no mundo: <"},
    {"the boss now", R"({"krampusOn": 1, "nextKrampus": 15})", "Krampus Gelado NO CAMPO DE NEVE agora!"},
    {"the boss later", R"({"nextKrampus": 15.7})", "Krampus Gelado: dia 15 às 21h"},
    {"the boss gone", R"({})", "Krampus Gelado: já passou"},
    {"no door opened", R"({"opened": 0})", "class=\"fill ok\" style=\"left:515.00dp; top:317.00dp; width:3.00dp;"},
    {"recoveries", R"({"recoverLeft": 2, "recoverMax": 3})", "Recuperar portas: 2 de 3"},
    {"the closing line", R"({"finalText": "Feliz Natal!"})", ">Feliz Natal!<"},
};

TEST_F(NatalTest, TheCountersCardShowsTheEventsFigures) {
    open();
    for (const CounterCase& c : kCounters) {
        SCOPED_TRACE(c.name);
        reply(calendar({{1, "today"}}, json::parse(c.extra)));
        EXPECT_NE(dyn().find(c.text), std::string::npos) << dyn();
    }
}

TEST_F(NatalTest, OutsideTheEventOneCardSaysWhenItOpens) {
    open();
    reply(json{{"active", false}});
    EXPECT_NE(dyn().find("O Calendário do Advento abre de 1 a 25 de dezembro. Fique de olho no canal Evento!"),
              std::string::npos);
    // The calendar's own parts are gone, while the close button has to stay or the panel could not
    // be left.
    EXPECT_FALSE(has("door", "1"));
    EXPECT_TRUE(has("close", ""));
}

// The pieces are searched in the markup of the block alone, so nothing else in the panel can
// satisfy or spoil a row.
struct RewardCase {
    const char* name;
    const char* reward;
    std::vector<const char*> has;
    std::vector<const char*> lacks;
};

// Silver, the items and the title each count as an entry. Up to four are listed as lines with full
// amounts; with five the items move into a row and silver is shortened, 2500000 to 2.5kk and 500
// to 0.5k. A missing count reads x0 and a missing icon gets the default picture. Silver below zero
// is left out, so the title moves up to the first line at 176.
const RewardCase kRewards[] = {
    {"four entries in lines", R"({"prata": 2500000, "items": [{"name": "A", "n": 1}, {"name": "B", "n": 2},
                                                               {"name": "C", "icon": "img/c.png"}]})",
     {"2.500.000 Prata", ">A  x1<", ">B  x2<", ">C  x0<", "img/eventos/icon-natal.png", "img/c.png",
      "top:242.00dp"}, {"kk"}},
    {"five entries in a row", R"({"prata": 2500000, "title": "Noel", "items": [{"n": 1}, {"n": 2}, {"n": 3}]})",
     {">2.5kk<", ">x3<", "left:612.00dp", "Título: Noel", "top:210.00dp"}, {"Prata<"}},
    {"silver below a thousand", R"({"prata": 500, "title": "a", "items": [{}, {}, {}]})", {">0.5k<"}, {}},
    {"no silver", R"({"prata": -5, "title": "Rei"})", {"Título: Rei", "top:176.00dp"}, {"cur-silver"}},
};

TEST_F(NatalTest, TheRewardBlockListsSilverItemsAndTitle) {
    Natal& p = open();
    for (const RewardCase& c : kRewards) {
        SCOPED_TRACE(c.name);
        // Calls the builder directly with the block's left, top and width. The last argument, 4,
        // is the largest number of entries that still get lines of their own.
        const std::string markup = p.rewardMarkup(json::parse(c.reward), 516, 176, 208, 4);
        for (const char* piece : c.has) EXPECT_NE(markup.find(piece), std::string::npos) << piece << "\n" << markup;
        for (const char* piece : c.lacks) EXPECT_EQ(markup.find(piece), std::string::npos) << piece;
    }
    // A reward with no entries and a reward that is no object both give no markup at all.
    EXPECT_EQ(p.rewardMarkup(json::object(), 516, 176, 208, 4), "");
    EXPECT_EQ(p.rewardMarkup("texto", 516, 176, 208, 4), "");
}

TEST_F(NatalTest, HostileNumbersInTheStateLeaveTheViewReadable) {
    // Nine values for each of ten members. The finite 1e308 can overflow to infinity in a
    // multiplication, and the quoted texts could be parsed into NaN or infinity.
    const char* const values[] = {"1e308", "-1e308", "\"NaN\"", "\"inf\"", "null", "\"texto\"", "{}", "[]", "true"};
    const char* const keys[] = {"today", "opened", "giftsToday", "giftDay", "giftsAlive", "nextGiftIn",
                                "nextKrampus", "recoverLeft", "recoverMax", "recoverPrata"};
    Natal& p = open();
    for (const char* key : keys)
        for (const char* value : values) {
            SCOPED_TRACE(std::string(key) + " = " + value);
            json d = calendar({{1, "today"}, {2, "missed"}}, {{"recoverLeft", 1}});
            d[key] = json::parse(value);
            d["doors"][0]["need"] = json::parse(value);
            d["doors"][0]["prog"] = json::parse(value);
            // Only the first door gets a hostile day. The second keeps day 2, so there is one door
            // that is sure to be drawn and can be clicked below.
            d["doors"][0]["day"] = json::parse(value);
            d["doors"][1]["reward"] = {{"prata", json::parse(value)}, {"items", {{{"n", json::parse(value)}}}}};
            p.action("door", "0");  // no door selected: the view picks today's
            reply(d);
            // Door 2 is missed and holds the hostile reward, so selecting it draws the reward
            // block and the price of the recovery with these values.
            click("door", "2");
            std::string text = dyn();
            // Searching in lower case finds NaN and Inf however they are written. The unsigned
            // cast keeps tolower defined for the bytes of accented letters.
            for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(text.find("nan"), std::string::npos) << text;
            EXPECT_EQ(text.find("inf"), std::string::npos) << text;
            EXPECT_GE(p.selDay, 1);
            EXPECT_LE(p.selDay, 25);
        }
}

}  // namespace
}  // namespace qz::test::natal
