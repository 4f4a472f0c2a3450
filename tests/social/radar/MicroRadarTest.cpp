// The micro radar: the window the item's push opens, the search it sends, the
// matches the answer lists and the trip its "Ir" starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "rml/core/Input.h"
#include "rml/forms/ElementFormControl.h"
#include "tests/social/prompts/PromptsFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Feeds the radar its prompt and answers as pushes, then checks the window's rows and status line,
// the calls its buttons send and the trip that follows. The prompt supplies the item's id, which
// the search sends back; without an id in use an answer opens nothing, while an answer that
// carries one can reopen a closed window. The helpers look up the current dialog anew, so after an
// answer rebuilds the window they must be called again.
class MicroRadarTest : public PromptsTest {
protected:
    RadarState& radar() { return *game->socialState; }
    std::vector<Rml::Element*> rows() {
        std::vector<Rml::Element*> out;
        if (modal()) modal()->QuerySelectorAll(out, ".list .opt");
        return out;
    }
    // Empty both with no dialog and with no status line, so a test that needs the difference
    // checks modalOpen as well.
    std::string status() {
        Rml::Element* dim = modal() ? modal()->QuerySelector("#body .dim") : nullptr;
        return dim ? dim->GetInnerRML() : std::string();
    }
    json answer(const std::string& query, const json& results) {
        return {{"instanceId", 7301}, {"query", query}, {"results", results}};
    }
    // One match on map 1001 with markup and fractions in it, one on map 1002, and one malformed:
    // its name is a number, its x is text and it has no y. In the list 1830.7 and 940.2 are cut to
    // 1830 and 940, and the malformed place reads (0, 0).
    static json guards() {
        return json::array({{{"name", "Guarda <Real>"}, {"mapName", "Teste"}, {"x", 1830.7}, {"y", 940.2},
                             {"mapId", 1001}, {"npcId", 502}},
                            {{"name", "Lenhadora"}, {"mapName", "Floresta"}, {"x", 500}, {"y", 500},
                             {"mapId", 1002}, {"npcId", 601}},
                            {{"name", 5}, {"x", "1"}, {"mapId", 1001}}});
    }
};

TEST_F(MicroRadarTest, TheItemOpensAnEmptySearchAndTheNameIsSentAsTyped) {
    push("onMicroRadarPrompt", {{"instanceId", 7301}});
    ASSERT_TRUE(modalOpen());
    EXPECT_EQ(modalTitle(), "Micro Radar");
    EXPECT_EQ(modalMessage(*game), "Escreva o nome que deseja pesquisar (só neste mundo):");
    EXPECT_EQ(getValueById(modal(), "m-in"), "");
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(status(), "");

    // Spaces alone count as blank, and nothing is sent. A name with letters keeps its outer
    // spaces, as the next search shows.
    for (const char* blank : {"", "   "}) {
        type("m-in", blank);
        ASSERT_TRUE(clickModal(*game, "find"));
        EXPECT_EQ(toast(), "Escreva o nome que deseja pesquisar.");
    }
    EXPECT_TRUE(calls("useItem").empty());
    type("m-in", "  Guarda ");
    ASSERT_TRUE(clickModal(*game, "find"));
    EXPECT_TRUE(modalOpen()) << "the window waits for the answer";
    EXPECT_EQ(calls("useItem"), (std::vector<json>{{nullptr, {{"instanceId", 7301}, {"query", "  Guarda "}}}}));

    // The answer rebuilds the window with the query and the caret after it.
    push("onMicroRadarResult", answer("  Guarda ", guards()));
    EXPECT_EQ(getValueById(modal(), "m-in"), "  Guarda ");
    auto* input = dynamic_cast<Rml::ElementFormControlInput*>(modal()->GetElementById("m-in"));
    ASSERT_NE(input, nullptr);
    // Two spaces, six letters and one space make 9, the end of the text.
    EXPECT_EQ(input->GetCaret(), 9);
    EXPECT_TRUE(input->focused());
}

TEST_F(MicroRadarTest, MatchesAreListedWithTheirPlaces) {
    push("onMicroRadarPrompt", {{"instanceId", 7301}});
    push("onMicroRadarResult", answer("Guarda", guards()));
    const std::vector<Rml::Element*> list = rows();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->QuerySelector(".l")->GetInnerRML(), "Guarda &lt;Real&gt;");
    EXPECT_EQ(list[0]->QuerySelector(".b")->GetInnerRML(), "Teste (1830, 940)");
    EXPECT_EQ(list[1]->QuerySelector(".b")->GetInnerRML(), "Floresta (500, 500)");
    EXPECT_EQ(list[2]->QuerySelector(".l")->GetInnerRML(), "") << "a name that is not text";
    EXPECT_EQ(list[2]->QuerySelector(".b")->GetInnerRML(), " (0, 0)");
    // The id is the row's index in the results, counted from 0, which is the number "go" takes.
    EXPECT_EQ(list[2]->QuerySelector("button")->GetAttribute("data-id"), "2");
    EXPECT_EQ(status(), "");
}

TEST_F(MicroRadarTest, AnAnswerWithoutMatchesSaysSo) {
    push("onMicroRadarPrompt", {{"instanceId", 7301}});
    // json() stands for leaving "results" out. An empty array, no key, text and an object in place
    // of the array all give the same message, with its quotes escaped in the markup.
    for (const json& results : {json::array(), json(), json("nada"), json{{"0", 1}}}) {
        json details = {{"query", "Zé"}};
        if (!results.is_null()) details["results"] = results;
        push("onMicroRadarResult", details);
        EXPECT_TRUE(rows().empty()) << details.dump();
        EXPECT_EQ(status(), "Nada com o nome &quot;Zé&quot; neste mundo agora.") << details.dump();
    }
    EXPECT_EQ(radar().radarInstanceId, 7301) << "an answer without an item keeps the one in use";
}

TEST_F(MicroRadarTest, WithoutAnItemNoWindowOpens) {
    // An absent id, one written as text and a negative one are refused alike, and leave no item in
    // use for the answer that follows.
    for (const json& payload : {json::object(), json{{"instanceId", "7301"}}, json{{"instanceId", -2}}}) {
        push("onMicroRadarPrompt", payload);
        EXPECT_FALSE(modalOpen()) << payload.dump();
        push("onMicroRadarResult", {{"query", "x"}, {"results", guards()}});
        EXPECT_FALSE(modalOpen()) << "an answer without an item in use";
    }
}

TEST_F(MicroRadarTest, IrTravelsToTheMatch) {
    push("onMicroRadarPrompt", {{"instanceId", 7301}});
    push("onMicroRadarResult", answer("Guarda", guards()));
    // Another map: the trip is remembered and the transport asked for.
    ASSERT_TRUE(clickModal(*game, "go", "1"));
    EXPECT_FALSE(modalOpen());
    EXPECT_EQ(trip().travelMapId, 1002);
    EXPECT_EQ(trip().travelNpcId, 601);
    const std::vector<json> transports = calls("useTransport");
    ASSERT_EQ(transports.size(), 1u);
    EXPECT_EQ(transports[0][0], 1002);

    // This map: a walk toward the position (no such NPC stands here); a
    // negative index means the first match.
    push("onMicroRadarResult", answer("Guarda", guards()));
    ASSERT_TRUE(modalOpen()) << "an answer reopens the closed window";
    // Called directly because no button carries a negative index. -4 is taken as 0, the match at x
    // 1830.7, and the path may end up to 40 to either side of it.
    game->microRadarAction("go", "-4");
    EXPECT_FALSE(modalOpen());
    ASSERT_FALSE(game->player.path.empty());
    EXPECT_NEAR(game->player.path.back().first, 1830.7f, 40.0f);

    // Past the end nothing happens.
    push("onMicroRadarResult", answer("Guarda", guards()));
    // Three matches have indices 0 to 2, so 3 is the first one outside and the window stays open.
    game->microRadarAction("go", "3");
    EXPECT_TRUE(modalOpen());
    ASSERT_TRUE(clickModal(*game, "close"));
    EXPECT_FALSE(modalOpen());
}

// Enter in the name field searches, once per press however often the
// window was rebuilt with the same content.
TEST_F(MicroRadarTest, EnterInTheNameSearchesOnce) {
    push("onMicroRadarPrompt", {{"instanceId", 7301}});
    push("onMicroRadarResult", answer("Ana", json::array()));
    // The same answer again rebuilds the window; if that added a second key handler, one Enter
    // would send two searches.
    push("onMicroRadarResult", answer("Ana", json::array()));
    modal()->GetElementById("m-in")->DispatchEvent(
        "keydown", {{"key_identifier", std::to_string(static_cast<int>(Rml::Input::KI_RETURN))}});
    EXPECT_EQ(calls("useItem"), (std::vector<json>{{nullptr, {{"instanceId", 7301}, {"query", "Ana"}}}}));
}

// The sample hook opens the window with three matches 45 s into the map.
TEST_F(MicroRadarTest, TheSampleHookOpensTheWindowWithItsMatches) {
    setEnv("QZ_TEST_RADAR", "1");
    // Up to 240 steps of 0.25 s, 60 s in all: enough to pass the 45 s mark, and the loop still
    // ends if the hook does not fire.
    for (int i = 0; i < 240 && !modalOpen(); ++i) stepUndrawn(0.25);
    ASSERT_TRUE(modalOpen());
    EXPECT_GT(game->gameTime, 45.0);
    EXPECT_EQ(radar().radarInstanceId, 1);
    EXPECT_EQ(getValueById(modal(), "m-in"), "Guarda");
    const std::vector<Rml::Element*> list = rows();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->QuerySelector(".b")->GetInnerRML(), "Teste (420, 360)");
    game->modalClose();
    // Another 2 s with the variable still set, in which the hook must not open the window again.
    for (int i = 0; i < 8; ++i) stepUndrawn(0.25);
    EXPECT_FALSE(modalOpen()) << "once per run";
}

}  // namespace
}  // namespace qz::test
