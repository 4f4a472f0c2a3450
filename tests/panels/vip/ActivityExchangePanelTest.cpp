// The activity exchange: the state kept only with its materials, the choice
// of quantities within the bag and the week's allowance ("inc", "dec",
// "max", "fill"), the delivery and its results, and the view's rows, receipt,
// allowance bar and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/vip/ActivityExchangePanel.h"
#include "rml/Rml.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The cost comes before the number held, so material(1, 30, 2) is a material costing 30 with 2 in
// the bag. Swapping the two still compiles and quietly changes what each test can choose.
json material(int id, int cost, int have, bool rare = false, const char* name = "Pedra") {
    return {{"id", id}, {"name", name}, {"iconCode", "4030200100014"}, {"have", have}, {"cost", cost}, {"rare", rare}};
}

// A (cost 30, 2 held) and B (cost 40, 5 held), 100 ativos left this week.
json state(int available = 100) {
    // There is no "unlocked" key here. The tests that choose materials from this state rely on a
    // missing key meaning that the exchange is open.
    return {{"materials", {material(1, 30, 2, false, "A"), material(2, 40, 5, true, "B")}}, {"available", available}};
}

// Opens the panel with a given state and reads back the markup of its "dyn" element. The tests
// drive the panel by action names and check both its fields and that text.
class ActivityExchangePanelTest : public PanelFixture<Exchange> {
protected:
    ActivityExchangePanelTest() : PanelFixture("activity-exchange") {}
    void SetUp() override {
        PanelFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves that function alone, so without this check the
        // map would be entered on a fixture that is not ready.
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 60);
    }
    // Runs the view once, then answers the state request, as a reply would arrive after the panel
    // is on screen. It uses EXPECT because ASSERT returns without a value, which a function
    // returning a reference cannot do.
    Exchange& open(const json& s = state()) {
        EXPECT_TRUE(game->openSysPanel("activity-exchange"));
        view();
        result("getActivityExchangeState", true, s);
        return *panel();
    }
    // A missing element gives a marker text, so a failed check prints it where reading through
    // null would crash.
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    static bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
    // The search moves on by one character, so overlapping matches count too: "aa" is found twice
    // in "aaa".
    static std::size_t countOf(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(ActivityExchangePanelTest, OpeningClearsTheChoiceAndOnlyAStateWithMaterialsIsKept) {
    ASSERT_TRUE(game->openSysPanel("activity-exchange"));
    view();
    EXPECT_EQ(calls("getActivityExchangeState"), (std::vector<json>{json::array({nullptr})}));
    EXPECT_TRUE(has(dyn(), "Sincronizando a troca de ativos...")) << dyn();
    Exchange& p = *panel();
    result("getActivityExchangeState", true, state());
    // Chooses two of A and one of B, and the next line leaves the normal tab. Both are set up here
    // so that the reopening at the end has something to clear.
    act("fill");
    act("tab", "rare");
    // An object with other keys, an empty array, a bare text equal to the key's name and null:
    // none of them holds a list of materials. Each goes in plain and then wrapped in an array, so
    // unwrapping must not let it past the check.
    for (const json& bad : {json{{"available", 5}}, json::array(), json("materials"), json(nullptr)}) {
        SCOPED_TRACE(bad.dump());
        push("onGetActivityExchangeState", bad);
        push("onActivityExchange", json::array({bad}));
        EXPECT_EQ(p.data["available"], 100);
    }
    result("getActivityExchangeState", false, state(7));
    EXPECT_EQ(p.data["available"], 100) << "a failed call changes nothing";
    push("onActivityExchange", json::array({state(80)}));
    EXPECT_EQ(p.data["available"], 80) << "a one-element array is unwrapped";
    // The size counts materials chosen, not pieces: A and B are two entries although three pieces
    // were taken.
    EXPECT_EQ(p.selection.size(), 2u) << "a push keeps the choice";
    // Marks the panel closed so that open() goes through a real opening. The reference p is read
    // again afterwards, so the panel object has to survive the reopening.
    p.open = false;
    open();
    EXPECT_TRUE(p.selection.empty());
    EXPECT_FALSE(p.rareTab);
}

TEST_F(ActivityExchangePanelTest, TheChoiceStaysWithinTheBagAndTheAllowance) {
    Exchange& p = open();
    struct Step {
        const char* act;
        const char* id;
        int a, b;  // chosen of A and B after the step
    };
    // The steps build on one another, so inserting or moving a row changes what later rows must
    // expect. For example, "max" on A after the "dec" starts from 30 + 40 = 70 spent, and the 30
    // left buys the second A.
    const Step steps[] = {
        {"fill", "", 2, 1},   // 60 + 40 = 100
        {"inc", "2", 2, 1},   // nothing left of the allowance
        {"inc", "1", 2, 1},   // A is all held
        {"dec", "1", 1, 1},
        {"max", "1", 2, 1},
        {"dec", "2", 2, 0},   // from 1: the entry goes
        {"dec", "2", 2, 0},   // never below 0
        {"max", "2", 2, 1},   // 40 left: one B
        {"max", "2", 2, 1},   // the allowance is used: it keeps what it has
        {"inc", "99", 2, 1},  // no such material
        {"clear", "", 0, 0},
        {"max", "2", 0, 2},   // 100 / 40 = 2
        {"max", "1", 0, 2},   // the 20 left are below A's cost
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.act) + " " + s.id);
        act(s.act, s.id);
        // A material not chosen has no entry, and at() throws for a missing key, so count() is
        // asked first.
        EXPECT_EQ(p.selection.count(1) ? p.selection.at(1) : 0, s.a);
        EXPECT_EQ(p.selection.count(2) ? p.selection.at(2) : 0, s.b);
        // The rule behind the counts above: a quantity that falls to 0 is erased, never stored.
        // The comparisons with 0 could not tell the two apart.
        for (const auto& [id, qty] : p.selection) EXPECT_GT(qty, 0) << id;
    }
}

TEST_F(ActivityExchangePanelTest, MaxQuantityAndFillByCase) {
    struct Case {
        const char* name;
        json state;
        std::vector<int> filled;  // chosen per material in list order after "fill"
    };
    json locked = state();
    locked["unlocked"] = false;
    // With A at cost 0 the fill passes over it without dividing by zero, and the whole 100 goes to
    // B: 100 / 40 gives 2.
    json freeOnes = state();
    freeOnes["materials"][0]["cost"] = 0;
    // Two pieces at 50 use 100 of the 120, two at 10 use the last 20, and the third material gets
    // none although 9 are held. A fill that favoured cost over list order would give another
    // result.
    json order = {{"materials", {material(5, 50, 9), material(6, 10, 9), material(7, 50, 9)}}, {"available", 120}};
    json notTrue = state();
    notTrue["unlocked"] = 0;  // only the boolean false locks
    const Case cases[] = {
        {"both tabs, list order", state(), {2, 1}},
        {"locked", locked, {0, 0}},
        {"a material worth nothing", freeOnes, {0, 2}},
        {"earlier ones first", order, {2, 2, 0}},
        {"no allowance", state(0), {0, 0}},
        {"a negative allowance", state(-50), {0, 0}},
        {"unlocked unless false", notTrue, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exchange& p = open(c.state);
        act("fill");
        std::vector<int> got;
        // Walks the case's own list, so the quantities come out in list order whatever order the
        // selection keeps its ids in.
        for (const json& m : c.state["materials"]) {
            const int id = m["id"].get<int>();
            got.push_back(p.selection.count(id) ? p.selection.at(id) : 0);
        }
        EXPECT_EQ(got, c.filled);
        // The allowance is raised to 0 before comparing, since with -50 an empty choice totals 0,
        // which is more than the raw figure.
        EXPECT_LE(p.selectedTotal(), std::max(c.state.value("available", 0), 0));
        // Closes the panel so that the next case opens it afresh and starts with no choice left
        // over from this one.
        p.open = false;
    }
}

TEST_F(ActivityExchangePanelTest, TheDeliverySendsTheChoiceAndItsResultShowsAText) {
    Exchange& p = open();
    act("confirm");
    EXPECT_TRUE(calls("activityExchange").empty()) << "nothing chosen, nothing sent";
    act("fill");
    act("confirm");
    // The call has one argument, itself a list of id and quantity pairs, which is why the arrays
    // are nested.
    EXPECT_EQ(calls("activityExchange"),
              (std::vector<json>{json::array({json::array({{{"id", 1}, {"qty", 2}}, {{"id", 2}, {"qty", 1}}})})}));
    // A refusal that also carries a full state: the text reports the failure, yet the allowance of
    // 90 replaces the old one.
    json refusedWithState = state(90);
    refusedWithState["ok"] = false;
    struct Case {
        bool ok;
        json reply;
        const char* toast;
        bool cleared;
        int available;  // after the reply
    };
    // One panel goes through all the rows, so the allowance of 90 taken in the fourth stays for
    // those after it. Success needs both a call that went through and "ok" as the boolean true;
    // the number 1 is refused.
    const Case cases[] = {
        {true, {{"ok", false}, {"message", "Limite da semana."}}, "Limite da semana.", false, 100},
        {true, {{"ok", 1}}, "Nao foi possivel trocar.", false, 100},
        {false, {{"ok", true}}, "Nao foi possivel trocar.", false, 100},
        {false, refusedWithState, "Nao foi possivel trocar.", false, 90},  // the state it carries is taken
        {true, json("lixo"), "Nao foi possivel trocar.", false, 90},
        {true, {{"ok", true}}, "Troca feita.", true, 90},  // the old list stays until a state comes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        // Chooses again before each reply, so an empty selection afterwards can come only from
        // that reply.
        act("fill");
        result("activityExchange", c.ok, c.reply);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(p.selection.empty(), c.cleared);
        EXPECT_EQ(p.data["available"], c.available);
    }
}

TEST_F(ActivityExchangePanelTest, TheViewShowsRowsReceiptAndAllowance) {
    json s = state();
    // With A, these five and "Sexta" the common tab has more materials than the five rows it
    // shows, and "Sexta" comes last.
    for (int i = 0; i < 5; ++i) s["materials"].push_back(material(10 + i, 1, 1, false, "Comum"));
    s["materials"].push_back(material(20, 1, 3, false, "Sexta"));  // the sixth common one
    Exchange& p = open(s);
    std::string view = dyn();
    EXPECT_EQ(countOf(view, "class=\"row"), 5u) << "five rows of a tab at most";
    EXPECT_FALSE(has(view, ">Sexta<"));
    EXPECT_TRUE(has(view, "Comuns · 1 ativos")) << "the last common material's cost";
    EXPECT_TRUE(has(view, "Raros · 40 ativos"));
    EXPECT_TRUE(has(view, "Escolha os materiais ao lado."));
    EXPECT_TRUE(has(view, "class=\"btn off\"")) << "nothing chosen: minus, clear";
    // Takes 2 × 30 for A and 1 × 40 for B, the full 100, so the cheap common materials after them
    // get nothing.
    act("fill");
    view = dyn();
    EXPECT_TRUE(has(view, "2 × A")) << view;
    EXPECT_TRUE(has(view, ">60 ativos<"));
    EXPECT_TRUE(has(view, "1 × B"));
    EXPECT_TRUE(has(view, ">40 ativos<"));
    EXPECT_TRUE(has(view, ">100<")) << "the total beside \"Você recebe\"";
    EXPECT_TRUE(has(view, "100 &gt; 0"));
    EXPECT_FALSE(has(view, "class=\"keep\"")) << "the whole allowance is spent";
    EXPECT_TRUE(has(view, "class=\"spend\" style=\"left:242.00dp; top:174.60dp; width:143.60dp;"));
    EXPECT_FALSE(has(view, "Sexta")) << "nothing left for it";
    EXPECT_EQ(countOf(view, "class=\"row on\""), 1u) << "A is chosen; B is in the other tab";
    // The sixth material, chosen by "fill", shows in the receipt.
    act("clear");
    // Leaves "Sexta" as the one material the fill can take: A and B are worth nothing and the five
    // "Comum" are no longer held. Its 3 pieces at cost 1 use the new allowance of 3 exactly.
    s["available"] = 3;
    s["materials"][0]["cost"] = 0;
    s["materials"][1]["cost"] = 0;
    for (int i = 2; i < 7; ++i) s["materials"][i]["have"] = 0;
    result("getActivityExchangeState", true, s);
    act("fill");
    view = dyn();
    EXPECT_TRUE(has(view, "3 × Sexta")) << view;
    EXPECT_TRUE(has(view, "class=\"keep\"") == false);
    // Part of the allowance kept: both parts of the bar.
    act("dec", "20");
    // One of 3 is kept, so that part is a third of the 143.60 bar, 47.87 wide. The spent part
    // starts where it ends: 242.00 + 47.87 = 289.87.
    EXPECT_TRUE(has(dyn(), "class=\"keep\" style=\"left:242.00dp; top:174.60dp; width:47.87dp;")) << dyn();
    EXPECT_TRUE(has(dyn(), "class=\"spend\" style=\"left:289.87dp;"));
    EXPECT_EQ(p.selectedTotal(), 2);
}

TEST_F(ActivityExchangePanelTest, TheReceiptHoldsTenLinesAndALockedExchangeSaysItsLevel) {
    json s = {{"materials", json::array()}, {"available", 1000}};
    // Common and rare materials alternate, so the receipt has to gather choices from both tabs.
    for (int i = 0; i < 12; ++i) s["materials"].push_back(material(i + 1, 1, 1, i % 2 == 1, "M"));
    Exchange& p = open(s);
    act("fill");
    EXPECT_EQ(countOf(dyn(), "1 × M"), 10u);
    EXPECT_TRUE(has(dyn(), ">12<")) << "every choice counts in the total";
    // The lock arrives while twelve materials are chosen. They stay chosen, and the notice takes
    // the room of three receipt lines.
    s["unlocked"] = false;
    result("getActivityExchangeState", true, s);
    std::string view = dyn();
    EXPECT_EQ(countOf(view, "1 × M"), 7u) << "seven lines under the notice";
    EXPECT_TRUE(has(view, "A troca de ativos abre no nível 40."));
    EXPECT_FALSE(has(view, "Escolha os materiais ao lado."));
    EXPECT_FALSE(has(view, "data-act=\"fill\"")) << "\"Preencher\" is off";
    EXPECT_FALSE(has(view, "data-act=\"inc\""));
    EXPECT_FALSE(has(view, "data-act=\"max\""));
    // Clearing still works under the lock: the last check of this test finds the selection empty.
    // It also removes the other reason for the hint to be hidden.
    act("clear");
    // The notice names level 40 when the state gives none, and the state's own figure otherwise.
    s["minLevel"] = 55;
    result("getActivityExchangeState", true, s);
    EXPECT_TRUE(has(dyn(), "abre no nível 55."));
    EXPECT_FALSE(has(dyn(), "Escolha os materiais ao lado.")) << "hidden while locked";
    act("max", "1");
    EXPECT_TRUE(p.selection.empty()) << "a locked exchange takes no choice";
}

TEST_F(ActivityExchangePanelTest, HostileValuesInTheStateAreReadWithDefaults) {
    Exchange& p = open();
    // Wrong types beside numbers far outside the range of an int, both as numbers and as text.
    const json values[] = {json("abc"), json(1e300), json(-1e300), json(nullptr), json::array({1}), json::object(),
                           json(true), json("9999999999999999999999")};
    for (const json& v : values) {
        SCOPED_TRACE(v.dump());
        json s = state();
        for (const char* key : {"available", "unlocked", "minLevel"}) s[key] = v;
        for (json& m : s["materials"])
            for (const char* key : {"id", "name", "iconCode", "color", "have", "cost", "rare"}) m[key] = v;
        // Added after the loop above because indexing by key throws on a text, a number or an
        // array. The list then also has an entry that need not be an object.
        s["materials"].push_back(v);
        push("onGetActivityExchangeState", s);
        EXPECT_FALSE(dyn().empty());
        for (const char* a : {"fill", "inc", "max", "dec"}) act(a, "0");
        act("tab", "rare");
        act("confirm");
        // The quantities and costs may come from the huge or negative values, so the total must
        // not turn negative through them.
        EXPECT_GE(p.selectedTotal(), 0);
        result("activityExchange", true, json::object());
        // Goes back to the normal tab so that the next value meets both tabs too.
        act("tab", "normal");
    }
}

}  // namespace
}  // namespace qz::test
