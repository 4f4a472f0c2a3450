// The archive: the pushed state and what is ignored, the calls of the
// registrations and claims with their questions, the entry order and the
// filters, the list drag that must not click, and a test file as the state
// with its calls simulated here.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/records/ArquivoPanel.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// s is the state, 0 missing, 1 ready and 2 archived; q is the quality, which the tests also give
// outside its range of 1 to 5; h is the hint shown when a missing entry is to be registered.
json entry(long long id, int s, int q, const char* name = "Item") {
    return {{"id", id}, {"s", s}, {"q", q}, {"n", name}, {"i", "4030200180051"}, {"h", std::string("Obter ") + name}};
}

// Two categories: "moda" with entries in mixed states, then "col".
json archive() {
    // The states are mixed so that the drawn order differs from the order given, and the qualities
    // 0 and 7 lie outside the range. A milestone's st is 0 locked, 1 ready or 2 claimed and is
    // taken as given: the one needing 4 is ready although the count is 2.
    json moda = {{"key", "moda"}, {"name", "Modas"}, {"count", 2}, {"total", 6}, {"points", 4}, {"ready", 2},
                 {"perPoint", {{1, 2}}},
                 {"entries", {entry(1, 0, 1, "Falta A"), entry(2, 2, 2, "Arq A"), entry(3, 1, 3, "Pronto A"),
                              entry(4, 0, 4, "Falta B"), entry(5, 1, 0, "Pronto B"), entry(6, 2, 7, "Arq B")}},
                 {"milestones", {{{"i", 0}, {"need", 1}, {"st", 2}}, {{"i", 1}, {"need", 3}, {"st", 0}},
                                 {{"i", 2}, {"need", 4}, {"st", 1}}}}};
    // This category has no perPoint, and registering in it uses up an item, so it asks first. Its
    // one ready entry brings the total over both categories to three.
    json col = {{"key", "col"}, {"name", "Colecionáveis"}, {"count", 0}, {"total", 2}, {"points", 0}, {"ready", 1},
                {"entries", {entry(20, 1, 5, "Concha"), entry(21, 0, 1, "Moeda")}},
                {"milestones", {{{"i", 0}, {"need", 1}, {"st", 0}}}}};
    // Some pairs are incomplete: property 3 has no name, "x" is no pair at all, and the first
    // bonus entry for property 2 has no value. Readers have to skip these and still find the ones
    // around them.
    return {{"cats", {moda, col}}, {"level", 2}, {"points", 4}, {"registered", 2}, {"catalog", 8},
            {"props", {{1, "Vida"}, {2, "Ataque"}, json::array({3}), "x"}},
            {"bonus", {{"total", {{1, 14}, json::array({2}), {2, 3.5}}}}}};
}

// Opens the archive in the test game and plays the service with push() and result(). The markup
// has two parts: "dyn" holds the regions around the list and "inner" the list itself.
class ArquivoPanelTest : public PanelFixture<Arquivo> {
protected:
    ArquivoPanelTest() : PanelFixture("arquivo") {}
    void SetUp() override {
        PanelFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from there, so the map must not be
        // entered on a game that was not set up.
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 40);
    }
    Arquivo& open() {
        EXPECT_TRUE(game->openSysPanel("arquivo"));
        view();
        return *panel();
    }
    // The marker text stands for a missing element, so that it cannot be confused with an element
    // that is present and empty.
    std::string inner(const char* id) {
        Rml::Element* e = panel()->document->GetElementById(id);
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    // The rows are pointers into the panel's state, so the ids are copied out at once. An id has
    // to be a number here, as get() throws otherwise.
    std::vector<long long> visibleIds() {
        std::vector<long long> ids;
        for (const json* e : panel()->visibleEntries()) ids.push_back((*e)["id"].get<long long>());
        return ids;
    }
    static bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
};

TEST_F(ArquivoPanelTest, OpeningAsksAndThePushedStateIsKeptUnlessItHasNoCategories) {
    Arquivo& p = open();
    // Opening sends one request without further arguments. The state itself comes by push and not
    // in the reply to this call.
    EXPECT_EQ(calls("arquivoInfo"), (std::vector<json>{json::array({nullptr})}));
    EXPECT_FALSE(p.loaded);
    EXPECT_TRUE(has(inner("dyn"), "Abrindo o Arquivo...")) << inner("dyn");
    EXPECT_EQ(inner("inner"), "");
    push("onArquivoData", json::array({archive()}));
    ASSERT_TRUE(p.loaded) << "a one-element array is unwrapped";
    // The count adds the ready members of the categories, 2 of "moda" and 1 of "col".
    EXPECT_EQ(p.readyCount(), 3);
    EXPECT_FALSE(has(inner("dyn"), "Abrindo o Arquivo..."));
    EXPECT_TRUE(has(inner("dyn"), "3 pronto(s)")) << inner("dyn");
    // Nothing of these replaces the state.
    for (const json& bad : {json{{"level", 9}}, json("cats"), json::array(), json(nullptr), json::array({7}),
                            json{{"Cats", json::array()}}}) {
        SCOPED_TRACE(bad.dump());
        // A state counts only when it has the member "cats", spelled exactly so. The level 9 in
        // the first of these must not be taken over on its own either.
        push("onArquivoData", bad);
        EXPECT_EQ(p.data["level"], 2);
        EXPECT_EQ(p.readyCount(), 3);
    }
    // Another push name, a result with garbage: the state stays.
    json other = archive();
    // The level differs from the one held, so the check below would notice if a push with a longer
    // name were taken for the known one.
    other["level"] = 5;
    push("onArquivoDataX", other);
    result("arquivoRegister", false, json("lixo"));
    EXPECT_EQ(p.data["level"], 2);
    // Reopening asks again and keeps what it had until the new state arrives.
    result("arquivoInfo", true, json::object());
    // The flag is lowered directly to stand for a closed panel. The state stays in the object, so
    // the second opening has something to show while it waits.
    p.open = false;
    open();
    EXPECT_EQ(calls("arquivoInfo").size(), 2u);
    EXPECT_TRUE(p.loaded);
}

TEST_F(ArquivoPanelTest, SelectionsClampAndTheNewStateKeepsThem) {
    Arquivo& p = open();
    push("onArquivoData", archive());
    struct Case {
        const char* act;
        const char* id;
        int category, tab, filter;
    };
    // The steps run in order on one panel. There are five category tabs, three sub tabs and four
    // filters, so 9 ends at 4, 7 at 2 and 8 at 3, while negative numbers and text end at 0.
    const Case cases[] = {{"cat", "9", 4, 0, 0}, {"cat", "-1", 0, 0, 0}, {"sub", "7", 0, 2, 0},
                          {"sub", "-3", 0, 0, 0}, {"flt", "8", 0, 0, 3}, {"flt", "x", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.act) + " " + c.id);
        act(c.act, c.id);
        EXPECT_EQ(p.category, c.category);
        EXPECT_EQ(p.tab, c.tab);
        EXPECT_EQ(p.filter, c.filter);
    }
    act("sel", "3");
    act("sub", "1");
    act("flt", "2");
    EXPECT_EQ(p.selectedId, 3) << "tabs and filters keep the selection";
    // The push replaces the whole state, so a pointer to the old entry would no longer hold. The
    // selection is kept as an id for that reason.
    push("onArquivoData", archive());
    ASSERT_NE(p.selectedEntry(), nullptr) << "looked up again by id";
    EXPECT_EQ((*p.selectedEntry())["n"], "Pronto A");
    act("cat", "4");
    EXPECT_EQ(p.selectedId, -1) << "a category change clears it";
    EXPECT_EQ(p.categoryAt(4), nullptr) << "beyond the categories given";
    EXPECT_EQ(p.categoryKey(4), "");
    // Entry 20 exists, but in another category. The selection is looked up in the category shown,
    // which has no data here.
    act("sel", "20");
    EXPECT_EQ(p.selectedEntry(), nullptr);
    act("reg");
    EXPECT_TRUE(calls("arquivoRegister").empty()) << "nothing to register without a category";
}

TEST_F(ArquivoPanelTest, EntryOrderAndFilters) {
    open();
    push("onArquivoData", archive());
    // The order is ready, archived, missing, and within each group the order in which the entries
    // came: 3 before 5, 2 before 6, 1 before 4. The filters 1 to 3 show one of these groups each.
    const std::vector<long long> expected[4] = {{3, 5, 2, 6, 1, 4}, {3, 5}, {2, 6}, {1, 4}};
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(f);
        act("flt", std::to_string(f));
        EXPECT_EQ(visibleIds(), expected[f]);
    }
    // A category whose entries are not a list shows none.
    json broken = archive();
    broken["cats"][0]["entries"] = {{"id", 1}};
    push("onArquivoData", broken);
    // The entries are now an object and not a list. They are passed over, so nothing is drawn from
    // the member found there.
    act("flt", "0");
    EXPECT_TRUE(visibleIds().empty());
    // The five qualities give 1, 2, 3, 5 and 8 points. A value outside the range is moved to the
    // nearest end first, so 0 counts as 1 and gives 1, and 7 counts as 5 and gives 8.
    EXPECT_EQ(arquivoQualityPoints(0), 1);
    EXPECT_EQ(arquivoQualityPoints(4), 5);
    EXPECT_EQ(arquivoQualityPoints(7), 8);
}

TEST_F(ArquivoPanelTest, RegisteringAsksWhereItMustAndSendsTheCalls) {
    const Arquivo& p = open();
    push("onArquivoData", archive());
    struct Case {
        const char* category;
        const char* id;
        const char* said;      // toast, or "" when none
        const char* question;  // the dialog's text, or "" when it asks nothing
        bool sent;             // a registration goes out (after "Guardar" when asked)
    };
    // One case for each outcome: already archived, still missing with its hint as the toast, ready
    // and sent at once, and ready in "col", where the item is used up and the question comes
    // first.
    const Case cases[] = {
        {"0", "2", "Já está no Arquivo.", "", false},
        {"0", "1", "Obter Falta A", "", false},
        {"0", "3", "", "", true},
        {"1", "20", "", "Guardar Concha no Arquivo consome 1 unidade. Continuar?", true},
    };
    // The calls expected so far are collected over all cases, so comparing the whole list also
    // shows a call sent by a case that should send none.
    std::vector<json> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Emptied so that a toast of the case before cannot pass for one of this case.
        game->hud->toastText.clear();
        act("cat", c.category);
        act("sel", c.id);
        act("reg");
        EXPECT_EQ(toast(), c.said);
        EXPECT_TRUE(has(modalMessage(*game), c.question)) << modalMessage(*game);
        if (*c.question) {
            EXPECT_TRUE(calls("arquivoRegister").size() == expected.size()) << "not before the answer";
            // The answer sends what was asked, whatever is selected by then.
            act("sel", "21");
            // Entry 21 has been selected while the question was open. The call must still name 20,
            // so the dialog has to keep the category and the id it asked about.
            ASSERT_TRUE(clickModal(*game, "go"));
        }
        if (c.sent)
            expected.push_back(json::array({nullptr, p.categoryKey(p.category), std::atoll(c.id)}));
        EXPECT_EQ(calls("arquivoRegister"), expected);
        // Each case ends with an answer, so that the next one does not start with a registration
        // still waiting.
        result("arquivoRegister", true, json::object());
    }
    // Declining asks nothing more.
    act("sel", "20");
    // Category 1 is still chosen, so this asks again. After the refusal the list of calls must be
    // the same as before.
    act("reg");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_EQ(calls("arquivoRegister"), expected);
}

TEST_F(ArquivoPanelTest, RegisterAllCountsEveryCategoryAndClaimsSendTheIndex) {
    Arquivo& p = open();
    json none = archive();
    // Only the totals of the categories are set to 0, and the entries with s 1 stay. The question
    // is thus decided by the ready members and not by counting entries.
    for (json& c : none["cats"]) c["ready"] = 0;
    push("onArquivoData", none);
    act("all");
    EXPECT_EQ(toast(), "Nada novo para arquivar agora.");
    EXPECT_EQ(modalMessage(*game), "");
    push("onArquivoData", archive());
    // One category is chosen, yet the question counts the 2 + 1 ready entries of both, and the
    // call carries an empty category key for all of them.
    act("cat", "1");
    act("all");
    EXPECT_TRUE(has(modalMessage(*game), "Guardar 3 registro(s) pronto(s) no Arquivo?")) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("arquivoRegisterAll"), (std::vector<json>{json::array({nullptr, ""})}));
    // A claim names the chosen category and the milestone's index. It goes out as given, although
    // st is 0 for this milestone.
    act("claim", "0");
    EXPECT_EQ(calls("arquivoClaim"), (std::vector<json>{json::array({nullptr, "col", 0})}));
    act("rules");
    EXPECT_TRUE(has(modalMessage(*game), "Lendário 8")) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    act("close");
    EXPECT_FALSE(p.open);
}

TEST_F(ArquivoPanelTest, ADragInTheListScrollsAndDoesNotClick) {
    Arquivo& p = open();
    push("onArquivoData", archive());
    struct Case {
        float pressX, pressY, toY;
        bool moved;
    };
    // The drag mark is set from 5 dp on and only for a press inside the list; a press left of it
    // or above it does not start a drag, however far the pointer moves.
    const Case cases[] = {
        {300, 400, 395, true},   // 5 dp: a drag
        {300, 400, 404, false},  // 4 dp: still a click
        {300, 400, 100, true},   // far beyond the content
        {100, 400, 300, false},  // outside the list: no drag
        {300, 150, 50, false},   // above the list
    };
    std::size_t claims = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressY - c.toY);
        p.pointer(0, c.pressX, c.pressY);
        p.pointer(1, c.pressX, c.toY);
        p.pointer(2, c.pressX, c.toY);
        EXPECT_EQ(p.moved, c.moved);
        // Six entries fill a single row, far less than the viewport, so even a long drag has
        // nothing to scroll and still counts as a drag.
        EXPECT_FLOAT_EQ(p.scroll, 0) << "no list content below the viewport to scroll to";
        act("sel", "3");
        // The claim control is tried as well as the selection, since both lie in the list. The
        // counter rises only for the cases that remain clicks.
        act("claim", "2");
        EXPECT_EQ(p.selectedId == 3, !c.moved);
        if (!c.moved) ++claims;
        EXPECT_EQ(calls("arquivoClaim").size(), claims) << "the click that ends a drag does nothing";
        result("arquivoClaim", true, json::object());
        // Choosing a category clears the selection, even when it is the one already shown. Without
        // this, entry 3 from an earlier case would still be selected when a drag is expected to
        // leave it unselected.
        act("cat", "0");
    }
}

// Adds a directory for state files, whose path is handed to the panel through the environment
// variable QZ_ARQ_FAKE.
class ArquivoFakeFileTest : public ArquivoPanelTest {
protected:
    void SetUp() override {
        ArquivoPanelTest::SetUp();
        // The process id is part of the name, so that test processes running at the same time do
        // not write into or remove each other's files.
        dir = std::filesystem::temp_directory_path() / ("qz-arq-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        ArquivoPanelTest::TearDown();
    }
    std::string file(const char* name, const std::string& text) {
        // The stream is a temporary that is closed at the end of this statement, so the text is on
        // disk before the path is handed out.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    std::filesystem::path dir;
};

TEST_F(ArquivoFakeFileTest, ABrokenFileFallsBackToTheService) {
    // Three ways to have no usable state: text that is cut off, valid JSON without "cats", and a
    // path where no file exists.
    const std::string files[] = {file("torto.json", "{\"cats\": ["), file("sem.json", "{\"level\": 3}"),
                                 (dir / "nenhum.json").string()};
    std::size_t asked = 0;
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        // Set before the opening, because that is when the panel decides between the file and the
        // service.
        setEnv("QZ_ARQ_FAKE", f.c_str());
        Arquivo& p = open();
        EXPECT_FALSE(p.fake);
        // The counter is raised within the check, so each file must lead to exactly one more
        // request.
        EXPECT_EQ(calls("arquivoInfo").size(), ++asked);
        result("arquivoInfo", true, json::object());
        p.open = false;
    }
}

TEST_F(ArquivoFakeFileTest, AGoodFileIsTheStateAndTheCallsAreSimulated) {
    setEnv("QZ_ARQ_FAKE", file("bom.json", archive().dump()).c_str());
    Arquivo& p = open();
    ASSERT_TRUE(p.fake);
    ASSERT_TRUE(p.loaded);
    EXPECT_TRUE(calls("arquivoInfo").empty());
    act("sel", "3");
    act("reg");
    EXPECT_EQ(toast(), "Guardado no Arquivo.");
    // The reference is taken after the registration and read only until the next action; the later
    // checks go through p.data again.
    const json& moda = p.data["cats"][0];
    // Entry 3 stands at index 2 of the list as given. The simulated registration changes it in
    // place, and the list is not sorted anew.
    EXPECT_EQ(moda["entries"][2]["s"], 2);
    // ts is a Unix time in seconds, so a current stamp lies above this bound, while a 0 or a
    // missing stamp does not.
    EXPECT_GT(moda["entries"][2]["ts"].get<double>(), 1.7e9);
    EXPECT_EQ(moda["count"], 3);
    EXPECT_EQ(moda["ready"], 1);
    // The points are counted anew from the archived entries and not added to the old 4: quality 2
    // gives 2, quality 7 gives 8 and quality 3 gives 3, 13 in all.
    EXPECT_EQ(moda["points"], 2 + 8 + 3) << "registered qualities 2, 7 (as 5) and 3";
    // The total moves by the change of the category, from 4 by 13 - 4 to 13.
    EXPECT_EQ(p.data["points"], 4 + 13 - 4);
    EXPECT_EQ(p.data["registered"], 3);
    // The count went from 2 to 3, which is what this milestone needs, so its st goes from locked
    // to ready by itself.
    EXPECT_EQ(moda["milestones"][1]["st"], 1) << "3 registrations unlock the milestone needing 3";
    act("claim", "2");
    EXPECT_EQ(toast(), "Marco resgatado: atributos aplicados!");
    EXPECT_EQ(p.data["cats"][0]["milestones"][2]["st"], 2);
    act("claim", "0");
    EXPECT_EQ(p.data["cats"][0]["milestones"][0]["st"], 2) << "a claimed milestone stays claimed";
    // "moda" still has entry 5 and "col" has entry 20, so there is something to ask about.
    // Afterwards "col" has one entry of quality 5, hence 8 points, and its milestone needing 1 is
    // ready.
    act("all");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(toast(), "Tudo guardado no Arquivo.");
    EXPECT_EQ(p.readyCount(), 0);
    EXPECT_EQ(p.data["cats"][1]["count"], 1);
    EXPECT_EQ(p.data["cats"][1]["points"], 8);
    EXPECT_EQ(p.data["cats"][1]["milestones"][0]["st"], 1);
    EXPECT_EQ(p.data["registered"], 3) << "register-all leaves the archive totals to the service";
    // The file stands in for the service completely, so none of the simulated actions may also
    // send a call.
    for (const char* m : {"arquivoRegister", "arquivoClaim", "arquivoRegisterAll"}) EXPECT_TRUE(calls(m).empty()) << m;
}

TEST_F(ArquivoPanelTest, HostileValuesInTheStateAreReadWithDefaults) {
    Arquivo& p = open();
    // Each value takes the place of numbers, texts, lists and objects in turn: wrong types,
    // numbers too large for an integer, and digits that overflow when read. The test passes when
    // reading them neither throws nor stops the panel.
    const json values[] = {json("abc"), json(1e300), json(-1e300), json(nullptr), json::array({1}), json::object(),
                           json(true), json("9999999999999999999999")};
    for (const json& v : values) {
        SCOPED_TRACE(v.dump());
        // Built anew for each value, so that one bad value is tested at a time on an otherwise
        // good state.
        json state = archive();
        for (const char* key : {"level", "maxLevel", "points", "levelFrom", "levelTo", "catalog", "registered",
                                "resonance", "levelBonus", "bonus", "props"})
            state[key] = v;
        for (json& c : state["cats"]) {
            for (const char* key : {"count", "total", "points", "ready", "perPoint", "milestones"}) c[key] = v;
            for (json& e : c["entries"])
                for (const char* key : {"id", "s", "q", "c", "ts"}) e[key] = v;
        }
        // Appended after the loop, which sets members by key: on a text or a number that would
        // throw. As a category of its own it is the one chosen by "cat" 2 below.
        state["cats"].push_back(v);
        push("onArquivoData", state);
        ASSERT_TRUE(p.loaded);
        EXPECT_FALSE(inner("dyn").empty());
        // The actions read the replaced members too, not only the drawing: the filter reads s, the
        // selection reads id, the registration reads both, and the claim runs on the category that
        // is not an object.
        act("flt", "0");
        act("sel", "0");
        act("reg");
        act("cat", "2");
        act("claim", "1");
        EXPECT_GE(p.readyCount(), 0);
        // Both calls are answered whether or not they were sent, so nothing is left waiting when
        // the next value comes.
        result("arquivoRegister", true, json::object());
        result("arquivoClaim", true, json::object());
        act("cat", "0");
    }
}

TEST_F(ArquivoPanelTest, NamesAndBonusesFromTheState) {
    Arquivo& p = open();
    push("onArquivoData", archive());
    // A property without a name is shown by its number, so a list of bonuses stays readable when
    // the service adds one the state does not name.
    EXPECT_EQ(p.propName(2), "Ataque");
    EXPECT_EQ(p.propName(3), "3") << "a pair without a name";
    EXPECT_EQ(p.propName(9), "9");
    // The first pair for property 2 has no value and is passed over, so the 3.5 of the later one
    // is found. A missing property or a missing group gives 0.
    EXPECT_DOUBLE_EQ(p.bonusValue("total", 2), 3.5);
    EXPECT_DOUBLE_EQ(p.bonusValue("total", 5), 0);
    EXPECT_DOUBLE_EQ(p.bonusValue("marcos", 1), 0);
    // The second argument multiplies each value and the third limits how many are shown: 14 * 2 =
    // 28 and 3.5 * 2 = 7, where the whole number is written without decimals. With a limit of 1
    // only the first remains.
    EXPECT_EQ(p.propsText(p.data["bonus"]["total"], 2, 9), "+28 Vida  +7 Ataque");
    EXPECT_EQ(p.propsText(p.data["bonus"]["total"], 1, 1), "+14 Vida");
    EXPECT_EQ(p.propsText(json("x"), 1, 9), "");
}

// Occurrences of a piece of markup.
std::size_t countOf(const std::string& text, const std::string& what) {
    // Resumes behind each hit, so hits do not overlap. The text looked for must not be empty,
    // since the search would then stay at the same place and not end.
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST_F(ArquivoPanelTest, TheCategoryColumnShowsEveryTabWithItsProgressAndBadge) {
    Arquivo& p = open();
    json state = archive();
    // The archive's own data has no full category, and only a full one gets the green bar.
    state["cats"][1]["count"] = 2;  // the whole category registered
    state["cats"][1]["total"] = 2;
    push("onArquivoData", state);
    // Read from the builder directly, not from the document, so the markup is compared exactly as
    // it was written. The search for "ctab" leaves out the closing quote in order to count the
    // selected tab as well.
    const std::string column = p.categoryColumnRml();
    // Two categories given, five tabs drawn; the three missing ones are "em
    // breve" with no name and no points, and can still be chosen.
    EXPECT_EQ(countOf(column, "class=\"ctab"), 5u);
    EXPECT_EQ(countOf(column, "em breve"), 3u) << column;
    // A tab keeps its index even without data, so each of the five can be clicked and sends its
    // own place.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(has(column, "data-act=\"cat\" data-id=\"" + std::to_string(i) + "\"")) << i;
    EXPECT_EQ(countOf(column, " pts"), 2u);
    EXPECT_TRUE(has(column, "2 / 6")) << column;
    EXPECT_TRUE(has(column, "2 / 2"));
    // Only the full category's bar is green; the missing ones draw only the
    // track: five tracks, two fills plus the legend's none.
    EXPECT_EQ(countOf(column, "class=\"bart\""), 5u);
    EXPECT_EQ(countOf(column, "class=\"barg\""), 1u);
    EXPECT_EQ(countOf(column, "class=\"barc\""), 1u);
    // The badge counts the ready entries and the milestones ready to claim:
    // "moda" 2 + 1, "col" 1 + 0.
    EXPECT_TRUE(has(column, "class=\"badge pul\" style=\"left:168.00dp; top:101.00dp; width:22.00dp; height:16.00dp;\">3<"))
        << column;
    EXPECT_TRUE(has(column, "top:171.00dp; width:22.00dp; height:16.00dp;\">1<"));
    EXPECT_EQ(countOf(column, "badge pul"), 2u);
    // The legend names every quality with its points, and the rules button.
    for (const char* q : {"Comum 1", "Incomum 2", "Raro 3", "Épico 5", "Lendário 8"})
        EXPECT_TRUE(has(column, q)) << q << " (cut?)";
    EXPECT_TRUE(has(column, "img/arquivo/info.png"));
    EXPECT_TRUE(has(column, "data-act=\"rules\""));
    // A selected category is lit; choosing another moves the light.
    EXPECT_TRUE(has(column, "class=\"ctab sel\" style=\"left:18.00dp; top:106.00dp;"));
    // The tabs are 70 dp apart, so the fourth one lies at 106 + 3 * 70 = 316.
    act("cat", "3");
    EXPECT_TRUE(has(p.categoryColumnRml(), "class=\"ctab sel\" style=\"left:18.00dp; top:316.00dp;"));
}

TEST_F(ArquivoPanelTest, TheTabBarShowsChipsOrACaptionAndTheMilestoneBadge) {
    Arquivo& p = open();
    push("onArquivoData", archive());
    struct Case {
        const char* tab;
        const char* filter;
        const char* shows;   // a text the bar must show
        std::size_t chips;   // filter chips drawn
    };
    // The number of items is the one left by the filter: all 6, then 2 ready, then 2 missing. The
    // other two tabs have nothing to filter and show a caption in place of the chips.
    const Case cases[] = {
        {"0", "0", ">6 itens<", 4}, {"0", "1", ">2 itens<", 4}, {"0", "3", ">2 itens<", 4},
        {"1", "0", "Marcos de Modas: resgate os pacotes de atributos.", 0},
        {"2", "0", "De onde vem cada atributo do Arquivo.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tab) + "/" + c.filter);
        act("sub", c.tab);
        act("flt", c.filter);
        const std::string bar = p.tabBarRml();
        EXPECT_TRUE(has(bar, c.shows)) << bar;
        EXPECT_EQ(countOf(bar, "data-act=\"flt\""), c.chips);
        // The closing quote belongs to the search, so this counts selected tabs only, and there
        // has to be exactly one.
        EXPECT_EQ(countOf(bar, "class=\"stab sel\""), 1u);
        EXPECT_EQ(countOf(bar, "class=\"chip sel\""), c.chips ? 1u : 0u);
        // One milestone of "moda" is ready: its badge sits on "Marcos".
        EXPECT_TRUE(has(bar, "class=\"badge pul\" style=\"left:364.00dp; top:100.00dp; width:18.00dp; height:14.00dp;\">1<"));
        for (const char* name : {"Todos", "Prontos", "Arquivados", "Faltando"})
            if (c.chips) EXPECT_TRUE(has(bar, std::string(">") + name + "<")) << name << " (cut?)";
    }
    // The badge goes by milestones with st 1 in the chosen category; the ready entry of "col" does
    // not count for it.
    act("cat", "1");
    EXPECT_FALSE(has(p.tabBarRml(), "badge")) << "no milestone of \"col\" is ready";
}

TEST_F(ArquivoPanelTest, TheDetailShowsTheSelectedEntryByItsState) {
    Arquivo& p = open();
    json state = archive();
    state["cats"][0]["entries"].push_back(entry(7, 2, 1, "Arq C"));
    // The stamp lies at noon UTC, so the day shown is the same in time zones less than twelve
    // hours away.
    state["cats"][0]["entries"].back()["ts"] = 1797768000;  // 20/12/2026 12:00 UTC
    state["cats"][0]["entries"].push_back(entry(8, 1, 2, "Pronto C"));
    state["cats"][0]["entries"].back()["c"] = 3;
    // The quotes would end the attribute that the path is written into and start a new one. They
    // have to arrive as &quot;, and the raw form must not appear.
    state["cats"][0]["entries"].back()["i"] = "img/x\" onclick=\"y.png";
    push("onArquivoData", state);
    struct Case {
        const char* category;
        const char* id;
        std::vector<std::string> shows, hides;
    };
    // The gain of an entry is its points times the 2 "Vida" per point of "moda": 1 point gives +2,
    // quality 3 gives +6, and quality 7 counts as 5 with 8 points and gives +16. The "<" after
    // "ponto" makes sure that a single point is not written as a plural.
    const Case cases[] = {
        {"0", "1", {"Comum  •  1 ponto<", "Ainda não conquistado", "Falta conquistar", "opacity: 0.35;", "Obter Falta A",
                    "Ao arquivar você ganha:", "+2 Vida"},
         {"img/arquivo/check.png", "class=\"ray\"", "Você tem:"}},
        {"0", "2", {"Incomum  •  2 pontos<", ">Arquivado<", "No Arquivo", "img/arquivo/check.png", "Este registro dá:",
                    "+4 Vida"},
         {"Pronto para arquivar!"}},
        {"0", "7", {"Arquivado em 20/12/2026", "Comum  •  1 ponto<"}, {}},
        {"0", "3", {"Raro  •  3 pontos<", "Pronto para arquivar!", ">Arquivar<", "class=\"ray\"", "gbtn pulse",
                    "+6 Vida"},
         {"Falta conquistar"}},
        {"0", "4", {"Épico  •  5 pontos<"}, {}},
        {"0", "6", {"Lendário  •  8 pontos<", "+16 Vida"}, {}},
        {"0", "5", {"Comum  •  1 ponto<"}, {}},
        {"0", "8", {"Você tem: 3", "x&quot; onclick=&quot;y"}, {"onclick=\"y"}},
        {"1", "20", {"Guardar no Arquivo"}, {">Arquivar<"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + ":" + c.id);
        // The category is chosen before the entry, because changing it clears the selection.
        act("cat", c.category);
        act("sel", c.id);
        const std::string detail = p.detailRml();
        for (const std::string& text : c.shows) EXPECT_TRUE(has(detail, text)) << text << "\n" << detail;
        for (const std::string& text : c.hides) EXPECT_FALSE(has(detail, text)) << text;
        // The control is there in all states, also for archived and missing entries, where
        // pressing it only explains itself with a toast.
        EXPECT_TRUE(has(detail, "data-act=\"reg\""));
    }
}

TEST_F(ArquivoPanelTest, WithoutASelectionTheDetailSumsUpTheCategory) {
    Arquivo& p = open();
    json state = archive();
    state["cats"][1]["points"] = 0;
    push("onArquivoData", state);
    std::string detail = p.detailRml();
    // "+2 Vida" is the gain per point and "+8 Vida" the gain of the 4 points archived in this
    // category; "+14 Vida" and "+3.5 Ataque" come from the bonus of the whole archive.
    for (const char* text : {">Modas<", "Modas permanentes do guarda-roupa.", "Cada ponto arquivado dá:", "+2 Vida",
                             "+8 Vida", "Bônus total do Arquivo:", "+14 Vida", "+3.5 Ataque",
                             "Toque em um registro para ver os detalhes e arquivar."})
        EXPECT_TRUE(has(detail, text)) << text << "\n" << detail;
    EXPECT_FALSE(has(detail, "Arquive algo para começar."));
    // The total's pair without a value is skipped, not shown as "+0".
    EXPECT_EQ(countOf(detail, "left:682.00dp; top:390.00dp;"), 1u) << "second pair beside the first";
    act("cat", "1");
    // The text is a copy of the earlier markup, so it has to be built again after the category
    // changes.
    detail = p.detailRml();
    EXPECT_TRUE(has(detail, "nada arquivado ainda"));
    EXPECT_TRUE(has(detail, "Modas voadoras permanentes.")) << "the description goes by the tab's place";
    // An empty total, not a missing bonus, is what brings the hint to archive something.
    state["bonus"] = {{"total", json::array()}};
    push("onArquivoData", state);
    EXPECT_TRUE(has(p.detailRml(), "Arquive algo para começar."));
    // A category beyond the state: only the column's box.
    act("cat", "4");
    EXPECT_EQ(p.detailRml(), "<div class=\"cb deep\" style=\"left:576.00dp; top:106.00dp; width:206.00dp; "
                             "height:422.00dp;\"></div>");
}

TEST_F(ArquivoPanelTest, TheHeaderLevelBar) {
    Arquivo& p = open();
    struct Case {
        double level, points, from, to;
        const char* fill;  // the fill's box, or "" for the track alone
        const char* line;
    };
    // The bar is 224 dp wide and filled by (points - from) / (to - from): 3.5 of 7 gives 112. A
    // share of 0.001 would be 0.2 dp and is raised to 3, while exactly 0 draws no fill. When from
    // equals to there is no division and the bar stays empty, unless the level is the last. The
    // archive gives no maxLevel, so 30 counts as the last by default, and 31 is treated the same.
    const Case cases[] = {
        {2, 3.007, 3, 10, "width:3.00dp; height:9.00dp;", "3.01 / 10 pontos"},  // 0.001 of the bar
        {2, 6.5, 3, 10, "width:112.00dp; height:9.00dp;", "6.5 / 10 pontos"},
        {2, 3, 3, 10, "", "3 / 10 pontos"},
        {2, 5, 10, 10, "", "5 / 10 pontos"},
        {30, 400, 380, 380, "width:224.00dp; height:9.00dp;", "400 pontos (máximo)"},
        {31, 400, 0, 0, "width:224.00dp; height:9.00dp;", "400 pontos (máximo)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        json state = archive();
        state["level"] = c.level;
        state["points"] = c.points;
        state["levelFrom"] = c.from;
        state["levelTo"] = c.to;
        push("onArquivoData", state);
        const std::string header = p.headerRml();
        // Holds the place but not the width, so one search shows whether there is a fill at all
        // and the next one checks its size.
        const std::string fill = "class=\"barf\" style=\"left:87.00dp; top:67.00dp; ";
        EXPECT_EQ(has(header, fill), *c.fill != 0) << header;
        if (*c.fill) EXPECT_TRUE(has(header, fill + c.fill)) << header;
        EXPECT_TRUE(has(header, c.line)) << header;
    }
}

// The archive with `n` ready fashions (ids 1000 on) and nothing else.
json withEntries(int n) {
    // The totals of the category stay as archive() gives them and do not follow n; only the list
    // is replaced. The qualities run through 1 to 5.
    json state = archive();
    json& entries = state["cats"][0]["entries"] = json::array();
    for (int i = 0; i < n; ++i) entries.push_back(entry(1000 + i, 1, 1 + i % 5, "Moda"));
    return state;
}

// A drag in the list from y 400 to 400 - dy, released there.
void dragList(Arquivo& p, float dy) {
    // The press lies inside the list, and a positive dy scrolls down. The drag mark remains after
    // the release, so a click on a card needs a new press first.
    p.pointer(0, 300, 400);
    p.pointer(1, 300, 400 - dy);
    p.pointer(2, 300, 400 - dy);
}

TEST_F(ArquivoPanelTest, TheGridSetsItsHeightAndScrollsOnlyThroughIt) {
    Arquivo& p = open();
    struct Case {
        int entries;
        float height;
        const char* thumb;  // the scroll bar's box, or "" for none
    };
    // Six cards make a row of 76 dp, so 7 entries already need two rows. The viewport is 366 dp,
    // and the thumb takes the same share of it as the viewport does of the content: 366 * 366 /
    // 380 = 352.52. For 7600 that would be under 18, so the least height of 24 applies.
    const Case cases[] = {
        {0, 0, ""},
        {6, 76, ""},
        {7, 152, ""},
        {30, 380, "left:370.00dp; top:0.00dp; width:3.00dp; height:352.52dp;"},
        {600, 7600, "left:370.00dp; top:0.00dp; width:3.00dp; height:24.00dp;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        push("onArquivoData", withEntries(c.entries));
        EXPECT_FLOAT_EQ(p.contentHeight, c.height);
        const std::string grid = inner("inner");
        EXPECT_EQ(has(grid, "class=\"bar\""), *c.thumb != 0) << grid.substr(0, 400);
        if (*c.thumb) EXPECT_TRUE(has(grid, c.thumb)) << grid.substr(grid.find("class=\"bar\""));
        // A drag far down stops at the bottom of the content.
        dragList(p, 9000);
        // The lowest scroll is the content less the viewport, 14 dp for 30 entries, and 0 when
        // everything fits.
        EXPECT_FLOAT_EQ(p.scroll, std::max(c.height - 366, 0.0f));
        // The thumb moves with the drawing. At the bottom its top is 366 less its own height,
        // 13.48 or 342.
        view();
        if (*c.thumb)
            EXPECT_TRUE(has(inner("inner"), "top:" + std::string(c.entries == 30 ? "13.48" : "342.00") + "dp; width:3.00dp;"))
                << "the thumb at the bottom";
        dragList(p, -9000);
        EXPECT_FLOAT_EQ(p.scroll, 0);
    }
    // A new state with fewer entries pulls the scroll back inside.
    push("onArquivoData", withEntries(60));
    dragList(p, 9000);
    view();
    // Sixty entries make ten rows of 76 dp. The seven that follow need 152 dp and fit, so the old
    // scroll of 394 would leave the list empty.
    EXPECT_FLOAT_EQ(p.scroll, 760 - 366);
    push("onArquivoData", withEntries(7));
    EXPECT_FLOAT_EQ(p.scroll, 0);
}

TEST_F(ArquivoPanelTest, OnlyTheCardsOverTheViewportAreBuilt) {
    Arquivo& p = open();
    push("onArquivoData", withEntries(60));
    struct Case {
        float scroll;
        std::vector<int> shown, hidden;  // entry ids
        std::size_t cards;
    };
    // Rows are 76 dp apart and the viewport is 366 dp high. At 0 the rows 0 to 4 are built, 30
    // cards; at 72 a sixth row joins them; at 73 the first one drops out; at 394 the rows 5 to 9
    // remain.
    const Case cases[] = {
        {0, {1000, 1029}, {1030}, 30},               // row 5 starts at 380, below the viewport
        {72, {1000, 1035}, {1036}, 36},              // row 0 at -72 is still built, and row 5 at 308
        {73, {1006, 1035}, {1000, 1005, 1036}, 30},  // at -73 it is not
        {394, {1030, 1059}, {1000, 1029}, 30},       // the bottom: the first five rows are gone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        // A drag moves the list from where it stands, so it is taken to the top first, and the
        // second drag then gives the scroll itself.
        dragList(p, -9000);
        dragList(p, c.scroll);
        view();
        ASSERT_FLOAT_EQ(p.scroll, c.scroll);
        const std::string grid = inner("inner");
        for (int id : c.shown) EXPECT_TRUE(has(grid, "data-id=\"" + std::to_string(id) + "\"")) << id;
        for (int id : c.hidden) EXPECT_FALSE(has(grid, "data-id=\"" + std::to_string(id) + "\"")) << id;
        // The count shows that there are no cards besides the ones named, since the ids check only
        // the edges of the range.
        EXPECT_EQ(countOf(grid, "data-act=\"sel\""), c.cards);
    }
    // The card of the last row sits in the sixth column, 61 dp apart from x 2.
    EXPECT_TRUE(has(inner("inner"), "class=\"card\" style=\"left:307.00dp; top:290.00dp; width:56.00dp;"));
    // The regions around the list follow a choice and a new state made
    // after the drag.
    EXPECT_TRUE(has(inner("dyn"), "Toque em um registro")) << "nothing chosen yet";
    p.pointer(0, 300, 400);  // a click: press and release in place
    p.pointer(2, 300, 400);
    // Selecting works again only because the press before it took the drag mark away.
    act("sel", "1059");
    EXPECT_TRUE(has(inner("dyn"), "Pronto para arquivar!"));
    json state = withEntries(60);
    // The selection is kept by id across the new state, so the detail has to change from ready to
    // archived without another click.
    state["cats"][0]["entries"][59]["s"] = 2;
    push("onArquivoData", state);
    EXPECT_TRUE(has(inner("dyn"), ">Arquivado<")) << inner("dyn");
    // A scroll changes only the list, and redrawing that must not bring back an older detail
    // beside it.
    dragList(p, -30);
    view();
    EXPECT_TRUE(has(inner("dyn"), ">Arquivado<"));
}

TEST_F(ArquivoPanelTest, ACardShowsItsEntrysState) {
    Arquivo& p = open();
    push("onArquivoData", archive());
    act("sel", "3");
    struct Case {
        int id;
        std::vector<std::string> shows, hides;
    };
    // Ready entries have a glow and a plus, archived ones a check, and missing ones are faded
    // behind a locked slot. The bold name and the "sel" class belong to the selected entry 3.
    const Case cases[] = {
        {3, {"class=\"card sel\"", "class=\"glow\"", "class=\"slot q3\"", "img/arquivo/plus.png", "color:#4f9cf0",
             "font-weight:bold"},
         {"img/arquivo/check.png", "opacity"}},
        {2, {"class=\"card\"", "class=\"slot q2\"", "img/arquivo/check.png"}, {"glow", "plus.png", "opacity"}},
        {1, {"class=\"slot q1 lock\"", "opacity: 0.28;", "color:#6f7a94", "font-weight:normal"},
         {"glow", "plus.png", "check.png"}},
        {5, {"class=\"slot q1\""}, {}},  // quality 0 reads as 1
        {6, {"class=\"slot q5\""}, {}},  // quality 7 reads as 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The pointer leads into the panel's state and holds as long as no new state is pushed,
        // which this loop does not do.
        const json* found = nullptr;
        for (const json& e : p.data["cats"][0]["entries"])
            if (e["id"] == c.id) found = &e;
        ASSERT_NE(found, nullptr);
        // The card is built alone at a given place, so what the other cards contain cannot satisfy
        // or spoil a check.
        const std::string card = p.entryCardRml(*found, 2, 0);
        for (const std::string& text : c.shows) EXPECT_TRUE(has(card, text)) << text << "\n" << card;
        for (const std::string& text : c.hides) EXPECT_FALSE(has(card, text)) << text;
        EXPECT_TRUE(has(card, "data-act=\"sel\" data-id=\"" + std::to_string(c.id) + "\""));
    }
}

TEST_F(ArquivoPanelTest, TheGridsNoticesWhenNothingShows) {
    open();
    json state = archive();
    state["cats"][1]["total"] = 0;  // "col" not released, though it has entries
    push("onArquivoData", state);
    struct Case {
        const char* category;
        const char* filter;
        const char* notice;
        std::size_t cards;
    };
    // A total of 0 comes before everything else: "col" has entries, yet no filter shows them. The
    // notice for the ready filter differs from that of the others, also for a category without
    // data.
    const Case cases[] = {
        {"1", "0", "Em breve", 0},
        {"1", "1", "Em breve", 0},
        {"1", "2", "Em breve", 0},
        {"0", "1", "", 2},
        {"4", "1", "Nada pronto para arquivar nesta aba.", 0},
        {"4", "0", "Nenhum registro neste filtro.", 0},
        {"4", "3", "Nenhum registro neste filtro.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + "/" + c.filter);
        act("cat", c.category);
        act("flt", c.filter);
        const std::string grid = inner("inner");
        // All three notices are searched for each time, so the case with cards shows that none
        // appears and the others that only one does.
        for (const char* notice : {"Em breve", "Nada pronto para arquivar nesta aba.", "Nenhum registro neste filtro."})
            EXPECT_EQ(has(grid, notice), std::string(notice) == c.notice) << notice;
        if (std::string(c.notice) == "Em breve")
            EXPECT_TRUE(has(grid, "Guarde cada um para ganhar Crítico e Acerto."));
        EXPECT_EQ(countOf(grid, "data-act=\"sel\""), c.cards);
    }
    // The category is released and only its list is empty, which leads to the same notice as a
    // filter without hits.
    state["cats"][0]["entries"] = json::array();
    push("onArquivoData", state);
    act("cat", "0");
    act("flt", "0");
    EXPECT_TRUE(has(inner("inner"), "Nenhum registro neste filtro."));
}

TEST_F(ArquivoPanelTest, MilestoneRowsShowProgressAndTheirClaim) {
    Arquivo& p = open();
    json state = archive();
    json& moda = state["cats"][0];
    moda["short"] = "Moda";
    moda["count"] = 8;
    // The indices 4, 7 and 9 differ from the places 0, 1 and 2, so a claim that sent the place
    // would be noticed. The first package has four items, one more than a row shows, and the last
    // milestone needs 0, which must not become a divisor.
    moda["milestones"] = {{{"i", 4}, {"need", 5}, {"st", 2}, {"props", {{1, 20}, {2, 5}, {1, 1}, {2, 9}}}},
                          {{"i", 7}, {"need", 10}, {"st", 1}, {"props", {{2, 3}}}},
                          {{"i", 9}, {"need", 0}, {"st", 0}}};
    push("onArquivoData", state);
    act("sub", "1");
    // Three rows of 60 dp each.
    EXPECT_FLOAT_EQ(p.contentHeight, 180);
    const std::string rows = inner("inner");
    struct Row {
        std::vector<std::string> shows;
    };
    // Row by row, each from its own top (0, 60, 120).
    const Row expected[] = {
        {{"class=\"mrow done\" style=\"left:2.00dp; top:0.00dp;", "class=\"seal done\"", "Marco 5 Moda",
          "+20 Vida  +5 Ataque  +1 Vida<", ">5/5<", "class=\"barg\" style=\"left:53.00dp; top:41.00dp; width:198.00dp;",
          ">Resgatado<", "img/arquivo/check.png\" style=\"left:284.00dp; top:20.00dp;"}},
        {{"class=\"mrow rdy\" style=\"left:2.00dp; top:60.00dp;", "class=\"seal rdy\"", "Marco 10 Moda", ">8/10<",
          "class=\"barc\" style=\"left:53.00dp; top:101.00dp; width:158.40dp;", ">Resgatar<",
          "data-act=\"claim\" data-id=\"7\""}},
        {{"class=\"mrow\" style=\"left:2.00dp; top:120.00dp;", "Marco 0 Moda", ">0/0<", ">Bloqueado<"}},
    };
    for (const Row& r : expected)
        for (const std::string& text : r.shows) EXPECT_TRUE(has(rows, text)) << text << "\n" << rows;
    // Only the ready row has the control; the claimed and the locked one show a text in its place.
    EXPECT_EQ(countOf(rows, "data-act=\"claim\""), 1u);
    EXPECT_EQ(countOf(rows, "class=\"bart\""), 3u);
    EXPECT_EQ(countOf(rows, "class=\"barc\""), 1u) << "the bar of a milestone needing 0 stays empty";
    EXPECT_FALSE(has(rows, "+9 Ataque")) << "three items of the package at most";
    EXPECT_FALSE(has(rows, "class=\"bar\""));
    // The claim button of a row sends that milestone's index.
    act("claim", "7");
    EXPECT_EQ(calls("arquivoClaim"), (std::vector<json>{json::array({nullptr, "moda", 7})}));
    // Without the category there is nothing; with ten rows the list scrolls.
    act("cat", "4");
    EXPECT_EQ(inner("inner"), "");
    act("cat", "0");
    // moda refers to the local state, which is changed here and pushed again as a whole. Seven
    // more rows make ten, 600 dp against the 366 of the viewport.
    for (int i = 0; i < 7; ++i) moda["milestones"].push_back({{"i", 20 + i}, {"need", 20 + i}, {"st", 0}});
    push("onArquivoData", state);
    act("sub", "1");
    EXPECT_FLOAT_EQ(p.contentHeight, 600);
    dragList(p, 9000);
    view();
    EXPECT_FLOAT_EQ(p.scroll, 234);
    // Rows outside the viewport are not built, as with the cards.
    EXPECT_FALSE(has(inner("inner"), "Marco 5 Moda")) << "row 0 is 234 dp above the viewport";
    EXPECT_TRUE(has(inner("inner"), "Marco 26 Moda"));
    EXPECT_TRUE(has(inner("inner"), "class=\"bar\""));
}

TEST_F(ArquivoPanelTest, TheAttributeTableSumsEachSourceAndDoesNotScroll) {
    Arquivo& p = open();
    // Sixty entries give the grid something to scroll, so that the return to 0 on the attribute
    // tab can be seen.
    json state = withEntries(60);
    state["bonus"] = {{"registros", {{1, 4}}}, {"nivel", {{1, 10}, {2, -3}}}, {"total", {{1, 14}}}};
    state["resonance"] = {{"tier", 2}, {"min", 12}};
    state["nextLevelBonus"] = {{1, 15}, {2, 8}};
    push("onArquivoData", state);
    dragList(p, 200);
    view();
    ASSERT_GT(p.scroll, 0);
    // The tab answers although a drag has just ended: the drag mark holds back the controls in the
    // list, not the tabs above it.
    act("sub", "2");
    EXPECT_FLOAT_EQ(p.scroll, 0);
    // The table takes exactly the height of the viewport, which leaves no distance to scroll.
    EXPECT_FLOAT_EQ(p.contentHeight, 366);
    dragList(p, 200);
    view();
    EXPECT_FLOAT_EQ(p.scroll, 0) << "the table does not scroll";
    const std::string table = inner("inner");
    for (const char* head : {">Registros<", ">Marcos<", ">Nível<", ">Resson.<", ">Total<"})
        EXPECT_TRUE(has(table, head)) << head;
    // "Vida" has three sources and its total; "Ataque" only a negative one,
    // shown as none; the two pairs without a name are no rows.
    EXPECT_EQ(countOf(table, "class=\"trow z\""), 1u);
    EXPECT_TRUE(has(table, "top:22.00dp; width:60.00dp; height:18.00dp;line-height:18.00dp; font-size:11.00dp; "
                           "color:#ffffff; text-align:right; font-weight:normal; white-space:nowrap; overflow:hidden;\">+4<"))
        << table;
    EXPECT_TRUE(has(table, "color:#ffe08a; text-align:right; font-weight:bold; white-space:nowrap; overflow:hidden;\">+14<"));
    // There are five columns. "Vida" has 4, 10 and 14 and leaves two without a value, while the -3
    // of "Ataque" is shown like no value, so all five of its cells hold a dash.
    EXPECT_EQ(countOf(table, "color:#4f5a74; text-align:right;"), 7u) << "2 of Vida, 5 of Ataque";
    EXPECT_EQ(countOf(table, ">-<"), 7u);
    EXPECT_TRUE(has(table, "top:72.00dp; width:366.00dp; height:1.00dp;")) << "the rule under two rows";
    // The line joins three parts of the state: the tier out of five, the least number of entries
    // per category, and the bonus of the next level.
    EXPECT_TRUE(has(table, "Ressonância 2/5: categorias com 12+ registros ao mesmo tempo. Próximo nível do Arquivo: "
                           "+15 Vida  +8 Ataque."))
        << table;
    // Back on the grid, the list starts from the top.
    act("sub", "0");
    EXPECT_FLOAT_EQ(p.scroll, 0);
    EXPECT_TRUE(has(inner("inner"), "data-id=\"1000\""));
}

}  // namespace
}  // namespace qz::test
