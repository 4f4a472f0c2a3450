// The pet expedition panel in a game on the map: opened by its key, fed the
// expedition documents the service answers, its choice made through its
// actions, its view read as the markup it writes and its acts read from the
// fake service's record. No frame is drawn while a call is out, so the
// fixture's own answers are the only ones the panel sees.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/farm/Expedicao.h"
#include "support/LogCapture.h"
#include "tests/game/PanelFixture.h"

namespace qz::test::expedicao {
namespace {

using json = nlohmann::json;

// Each extra key is assigned over the defaults, so it can add a field or replace one. The name is
// built from the id: pet(801, 20, 3) is called "Pet801".
json pet(long long id, int lv, int cls, const json& extra = json::object()) {
    json p = {{"id", id}, {"name", "Pet" + std::to_string(id)}, {"lv", lv}, {"cls", cls}};
    for (auto it = extra.begin(); it != extra.end(); ++it) p[it.key()] = it.value();
    return p;
}

// The base document has one running slot at index 0 and null, so free, slots at 1 and 2. "Prata"
// stands twice in the first loot list on purpose, and the second destination has neither typeNames
// nor loot. A key in extra replaces that whole top-level value and never merges into it, so a test
// that passes "slots" must give the complete list.
json expeditionDoc(const json& extra = json::object()) {
    json doc = {{"slots", json::array({json{{"destName", "Bosque"}, {"h", 4}, {"left", 3600}}, nullptr, nullptr})},
                {"dests", json::array({json{{"k", "bosque"}, {"name", "Bosque"}, {"lv", 10}, {"types", {3, 1}},
                                            {"typeNames", {"Plantas", "Humanos"}},
                                            {"loot", {"Prata", "sementes", "Prata"}}},
                                       json{{"k", "caverna"}, {"name", "Caverna"}, {"lv", 30}, {"types", {4}}}})},
                {"pets", json::array({pet(801, 20, 3), pet(802, 25, 4), pet(803, 12, 1), pet(804, 5, 2)})}};
    for (auto it = extra.begin(); it != extra.end(); ++it) doc[it.key()] = it.value();
    return doc;
}

// Finds the first button whose text is the label and returns its colour class, or "" when there is
// none, so a missing button shows up as a failed comparison. The pattern needs the class, the
// style and the text in that exact order with nothing between them. The label enters the pattern
// unescaped and must match the markup as written, which is why a test asks for "&lt;" and not "<".
std::string buttonClass(const std::string& view, const std::string& label) {
    std::smatch m;
    const std::regex re("class=\"btn ([a-z]+)\" style=\"[^\"]*\">" + label + "<");
    return std::regex_search(view, m, re) ? m[1].str() : "";
}

class ExpedicaoTest : public PanelFixture<Expedicao> {
protected:
    ExpedicaoTest() : PanelFixture("expedicao") {}

    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check enterMap would run on a game that was not set up.
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 40);
    }
    // Opens the panel, builds its view once and then feeds the answer, in the same order as the
    // first test does by hand. Tests may call it again on an open panel to load another document.
    // It uses EXPECT because the ASSERT macros do not compile in a function that returns a value.
    Expedicao& open(const json& doc = expeditionDoc()) {
        EXPECT_TRUE(game->openSysPanel("expedicao"));
        view();
        result("expedicaoMascote", true, doc);
        return *panel();
    }
    // Builds the view anew on each call, and building can change the panel: the page number is
    // brought back into range there. Take a fresh string after every act, as an older one still
    // shows the previous state.
    std::string markup() { return panel()->view(); }
};

TEST_F(ExpedicaoTest, TheFirstAnswerPicksTheFreeSlotAndTheFirstDestination) {
    EXPECT_TRUE(game->openSysPanel("expedicao"));
    view();
    EXPECT_NE(markup().find("Carregando as expedições..."), std::string::npos);
    Expedicao& e = *panel();
    result("expedicaoMascote", true, expeditionDoc());
    // Index 0 holds the running expedition, so the first null entry, index 1, becomes the chosen
    // slot.
    EXPECT_EQ(e.slot, 1);
    EXPECT_EQ(e.dest, "bosque");
    const std::string v = markup();
    EXPECT_NE(v.find("Traz: Prata, sementes."), std::string::npos) << "each loot once";
    EXPECT_NE(v.find("Vaga livre: monte a expedição ao lado"), std::string::npos);
    EXPECT_NE(v.find(">1:00:00<"), std::string::npos) << "the running slot's time";
    // No free slot: only the full-slots text on the right.
    open(expeditionDoc({{"slots", json::array({json{{"h", 1}, {"left", 60}}})}}));
    // With the only slot running there is no index to choose, and -1 stands for that. The
    // reference e was taken before the second open(), so this check also relies on the panel
    // object staying the same.
    EXPECT_EQ(e.slot, -1);
    EXPECT_NE(markup().find("Todas as vagas estão ocupadas."), std::string::npos);
    EXPECT_EQ(markup().find("1. Destino"), std::string::npos);
}

// One row of the forecast table: the ids to pick, the pets the document lists, and the rating text
// expected for that team.
struct RateCase {
    const char* name;
    std::vector<long long> chosen;
    json pets;
    const char* rate;
};

// Each row loads its own pets, picks the ids through the panel's action and compares the rating
// with the text in the view. Three level 20 pets and two level 999 pets both give "Boa", so a huge
// level alone does not lift a team to the best rating. Ids that the document does not list leave
// the rating at "Difícil".
TEST_F(ExpedicaoTest, TheForecastAsATable) {
    // Destination "bosque": level 10, favours races 3 and 1.
    const std::vector<RateCase> cases = {
        {"ThreeTenLevelsAboveNoRace", {1, 2, 3}, json::array({pet(1, 20, 5), pet(2, 20, 5), pet(3, 20, 5)}), "Boa"},
        {"OneWeakPet", {1}, json::array({pet(1, 5, 5)}), "Difícil"},
        {"ThreeStrongMatching", {1, 2, 3}, json::array({pet(1, 60, 3), pet(2, 60, 1), pet(3, 60, 3)}), "Excelente"},
        {"LevelCappedAtOneAndAHalf", {1, 2}, json::array({pet(1, 999, 5), pet(2, 999, 5)}), "Boa"},
        {"UnknownIdsCountNothing", {7, 8}, json::array({pet(1, 60, 3)}), "Difícil"},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Expedicao& e = open(expeditionDoc({{"pets", c.pets}}));
        // The "pet" action toggles, so an id left over from the row before would be removed by the
        // next pick instead of added.
        e.pets.clear();
        for (long long id : c.chosen) act("pet", std::to_string(id));
        const json* dest = e.findDest("bosque");
        ASSERT_NE(dest, nullptr);
        EXPECT_EQ(e.rateTeam(*dest), c.rate);
        const std::string v = markup();
        EXPECT_NE(v.find(std::string("Previsão: ") + c.rate), std::string::npos);
        // Both sides are booleans: the hint must be present for every rating below "Excelente" and
        // absent for that one.
        EXPECT_EQ(v.find("Dica: Plantas ou Humanos de nível alto rendem mais.") != std::string::npos,
                  std::string(c.rate) != "Excelente");
    }
}

// Follows one choice from the empty team to an accepted send. Picking 801, 802 and 801 again
// leaves 802; 803 and 804 fill the team, and 801 is then refused with a message while the three
// stay.
TEST_F(ExpedicaoTest, ChoosingPetsAndSending) {
    Expedicao& e = open();
    EXPECT_EQ(buttonClass(markup(), "Mandar explorar"), "off");
    act("pet", "801");
    act("pet", "802");
    act("pet", "801");  // picked again: removed
    EXPECT_EQ(e.pets, (std::vector<std::int64_t>{802}));
    EXPECT_NE(markup().find("3. Mascotes (1/3)"), std::string::npos);
    act("pet", "803");
    act("pet", "804");
    act("pet", "801");
    EXPECT_EQ(toast(), "No máximo 3 mascotes por expedição.");
    EXPECT_EQ(e.pets.size(), 3u);
    act("hours", "8");
    act("dest", "caverna");
    // The button turns green once pets are chosen, although all three are below the level 30 of
    // this destination, so the level does not block sending.
    EXPECT_EQ(buttonClass(markup(), "Mandar explorar"), "grn");
    EXPECT_EQ(buttonClass(markup(), "8h"), "pri");
    act("send");
    std::vector<json> sent = calls("expedicaoMascote");
    // The first recorded call is the one made on opening, so the send is at index 1. The size is
    // asserted fatally because the next line indexes the vector.
    ASSERT_EQ(sent.size(), 2u);
    // The pets go out in the order they were picked, and the slot is the one the first answer
    // chose. The values are compared as JSON, so the order of the keys does not matter.
    EXPECT_EQ(sent[1], json::parse(R"([{"act": "send", "slot": 1, "dest": "caverna", "h": 8, "pets": [802, 803, 804]}])"));
    // A refusal keeps the choice; a success with a message empties it.
    result("expedicaoMascote", true, expeditionDoc({{"msg", "Expedição inválida."}, {"ok", false}}));
    EXPECT_EQ(toast(), "Expedição inválida.");
    EXPECT_EQ(e.pets.size(), 3u);
    act("send");
    // This answer has no "ok" key: a message alone counts as success, and only the explicit false
    // above kept the team.
    result("expedicaoMascote", true, expeditionDoc({{"msg", "Os mascotes partiram!"}}));
    EXPECT_TRUE(e.pets.empty());
}

TEST_F(ExpedicaoTest, MaxPetsComesFromTheDocument) {
    Expedicao& e = open(expeditionDoc({{"maxPets", 1}}));
    act("pet", "801");
    act("pet", "802");
    // The limit in force is the document's maxPets, 1 here, so the second pick is refused and the
    // first one stays.
    EXPECT_EQ(e.pets, (std::vector<std::int64_t>{801}));
    EXPECT_EQ(toast(), "No máximo 3 mascotes por expedição.");
}

TEST_F(ExpedicaoTest, PetPagesAndBusyPets) {
    json many = json::array();
    // Pet 900 is busy and 901 is active; the other eight carry no mark. Ten pets fill two pages,
    // as the "1/2" below shows.
    for (int i = 0; i < 10; ++i) many.push_back(pet(900 + i, 10, 1, i == 0 ? json{{"busy", true}} : i == 1 ? json{{"active", 1}} : json::object()));
    Expedicao& e = open(expeditionDoc({{"pets", many}}));
    std::string v = markup();
    EXPECT_NE(v.find(">explorando<"), std::string::npos);
    EXPECT_NE(v.find(">na luta<"), std::string::npos);
    EXPECT_EQ(v.find("data-act=\"pet\" data-id=\"900\""), std::string::npos) << "a busy pet has no click area";
    EXPECT_NE(v.find(">1/2<"), std::string::npos);
    EXPECT_EQ(buttonClass(v, "&lt;"), "off");
    // A step back from the first page is held at 0.
    act("page", "-1");
    EXPECT_EQ(e.page, 0);
    act("page", "1");
    act("page", "1");
    markup();
    EXPECT_EQ(e.page, 1) << "a page beyond the end is lowered by the view";
    EXPECT_NE(markup().find(">2/2<"), std::string::npos);
}

// A slot counts as finished when no time is left or when it is marked ready, even with 99 seconds
// to go. Of the three slots here the first two qualify and the third still runs.
TEST_F(ExpedicaoTest, FinishedSlotsAndTheirActs) {
    Expedicao& e = open(expeditionDoc({{"slots", json::array({json{{"h", 1}, {"left", 0}}, json{{"h", 1}, {"left", 99}, {"ready", 1}},
                                                               json{{"h", 2}, {"left", 500}}})}}));
    (void)e;
    const std::string v = markup();
    std::size_t n = 0;
    for (std::size_t at = v.find("Os mascotes voltaram!"); at != std::string::npos; at = v.find("Os mascotes voltaram!", at + 1)) ++n;
    EXPECT_EQ(n, 2u) << "out of time, and ready";
    EXPECT_EQ(buttonClass(v, "Recolher tudo"), "pri");
    act("claim", "0");
    result("expedicaoMascote", true, expeditionDoc());
    // Slot acts carry the slot's index as a number, though the action receives it as text;
    // "claimall" carries no slot at all. Every act gets its answer before the next one is made.
    act("cancel", "2");
    result("expedicaoMascote", true, expeditionDoc());
    act("claimall");
    const std::vector<json> sent = calls("expedicaoMascote");
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1], json::parse(R"([{"act": "claim", "slot": 0}])"));
    EXPECT_EQ(sent[2], json::parse(R"([{"act": "cancel", "slot": 2}])"));
    EXPECT_EQ(sent[3], json::parse(R"([{"act": "claimall"}])"));
}

TEST_F(ExpedicaoTest, WrongAnswersAreIgnoredAndAFailedCallSaysSo) {
    LogCapture log;
    Expedicao& e = open();
    // A copy, since e.data itself may change while the odd answers come in.
    const json kept = e.data;
    // The first four answers have no "slots" key or are no object at all. The last one has the key
    // but with wrong types in every list, which tests the view more than the answer check.
    for (const char* bad : {R"({"msg": "x"})", R"("texto")", "[]", "null", R"({"slots": 5, "pets": "x", "dests": {}})"}) {
        SCOPED_TRACE(bad);
        act("claimall");
        result("expedicaoMascote", true, json::parse(bad));
        markup();  // a view of odd lists builds without a fault
    }
    EXPECT_GE(log.count("[expedicao] resposta sem \"slots\" ignorada"), 1) << log.all();
    // Loads the good document again, so the comparison after the failed call starts from a known
    // state whatever the odd answers left behind.
    open(kept);
    act("claimall");
    result("expedicaoMascote", false, json());
    EXPECT_EQ(toast(), "As Expedições não responderam. Tente de novo.");
    EXPECT_EQ(e.data, kept);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Fractions are dropped, and hours run past
    // 99 without turning into days. The two huge values give the same text, so the time is held to
    // a ceiling; converting a double beyond an integer's range would be undefined behaviour.
    EXPECT_EQ(fmtHms(3725), "1:02:05");
    EXPECT_EQ(fmtHms(0.5), "0:00:00");
    EXPECT_EQ(fmtHms(360000), "100:00:00");
    EXPECT_EQ(fmtHms(1e300), fmtHms(9e15));
}

}  // namespace
}  // namespace qz::test::expedicao
