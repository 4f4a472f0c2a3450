// The questions before a teleport in a team and before a paid transport: the
// dialog each payload opens, the answer each button sends, and what giving up
// or paying does to a pending trip to an NPC.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/social/prompts/PromptsFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
using Buttons = std::vector<std::pair<std::string, std::string>>;

// Sends a table of payloads through the game's event handler, presses one button of the dialog
// that opens, and compares the call sent and the state of the pending trip. A row is plain data:
// the parameterised test reads it and skips the message or password step where the row holds null.
// The tests after it cover payloads that open no dialog, payloads refused with an exception, and a
// toll paid with no trip pending.
struct TeleportCase {
    const char* name;
    const char* push;     // "team" or "toll"
    const char* payload;  // JSON text
    // Shows up twice: in the currency word of a question about gold ("Papel" or "Moeda") and as
    // "paper" or "coin" for gold in the call's bagCurrency. Silver is "paper" in both cases.
    bool goldPaper;
    const char* message;  // the dialog's message markup
    Buttons buttons;
    const char* click;
    const char* password;  // typed into "m-in" before the click, when not null
    const char* method;    // the call sent, or null for none
    const char* args;      // its arguments
};

// Costs are rounded, not cut: 1999.6 shows as 2000 and 249.5 as 250, while a missing cost shows as
// 0. A destination written as "12" is sent as the number 12. The kind is matched by exact case, so
// "Item" gets the question about gold. A leader is offered "yes" and "hour" besides the "cancel"
// and "alone" that a member gets. With needPassword the buttons become "go" and "cancel", and the
// typed text is sent whole, trailing space included.
const TeleportCase kTeleportCases[] = {
    {"leader_hour_in_coin", "team", R"({"destId": 12, "isLeader": true, "goldCost": 1500, "hourCost": 300})", false,
     "Você quer teleportar mesmo em equipe?<small>Sim: 1500 Moeda de Ouro · Passe 1 hora: 300 Moeda de Ouro</small>",
     {{"yes", "Sim"}, {"cancel", "Não"}, {"alone", "Ir sozinho"}, {"hour", "Passe 1 hora"}}, "hour", nullptr,
     "teamTeleportChoice",
     R"([null, "hour", 12, {"bagCurrency": {"gold": "coin", "silver": "paper"}, "tollPrompt": true}])"},
    {"leader_pays_rounded_paper", "team", R"({"destId": 7, "isLeader": true, "goldCost": 1999.6})", true,
     "Você quer teleportar mesmo em equipe?<small>Sim: 2000 Papel de Ouro · Passe 1 hora: 0 Papel de Ouro</small>",
     {{"yes", "Sim"}, {"cancel", "Não"}, {"alone", "Ir sozinho"}, {"hour", "Passe 1 hora"}}, "yes", nullptr,
     "teamTeleportChoice",
     R"([null, "yes", 7, {"bagCurrency": {"gold": "paper", "silver": "paper"}, "tollPrompt": true}])"},
    {"member_goes_alone_dest_as_text", "team", R"({"destId": "12", "goldCost": 900})", true,
     "Você quer teleportar mesmo em equipe?", {{"cancel", "Não"}, {"alone", "Ir sozinho"}}, "alone", nullptr,
     "teamTeleportChoice",
     R"([null, "alone", 12, {"bagCurrency": {"gold": "paper", "silver": "paper"}, "tollPrompt": true}])"},
    {"team_password_sends_the_services_choice", "team",
     R"({"destId": 12, "needPassword": true, "choice": "qualquer", "message": "Senha <já>"})", true, nullptr,
     {{"go", "Confirmar"}, {"cancel", "Cancelar"}}, "go", "s3nha ", "teamTeleportChoice",
     R"([null, "qualquer", 12, {"bagCurrency": {"gold": "paper", "silver": "paper"}, "tollPrompt": true,
         "securityPassword": "s3nha "}])"},
    {"toll_item", "toll", R"({"destId": 30, "kind": "item", "goldCost": 50})", true,
     "Teleportar usando 1 Jornada Despreocupada?", {{"go", "Sim"}, {"cancel", "Não"}}, "go", nullptr,
     "transportTollConfirm", R"([null, 30, {"bagCurrency": {"gold": "paper", "silver": "paper"}}])"},
    {"toll_senior", "toll", R"({"destId": 30, "kind": "senior"})", false,
     "Teleportar usando 1 Escape avançado (uso único)?", {{"go", "Sim"}, {"cancel", "Não"}}, "go", nullptr,
     "transportTollConfirm", R"([null, 30, {"bagCurrency": {"gold": "coin", "silver": "paper"}}])"},
    {"toll_kind_case_matters", "toll", R"({"destId": 30, "kind": "Item", "goldCost": 249.5})", true,
     "Você não tem cartão de transporte. Teleportar por 250 Papel de Ouro?", {{"go", "Sim"}, {"cancel", "Não"}},
     "go", nullptr, "transportTollConfirm",
     R"([null, 30, {"bagCurrency": {"gold": "paper", "silver": "paper"}}])"},
    {"toll_without_cost", "toll", R"({"destId": 30})", false,
     "Você não tem cartão de transporte. Teleportar por 0 Moeda de Ouro?", {{"go", "Sim"}, {"cancel", "Não"}},
     "cancel", nullptr, nullptr, nullptr},
    {"toll_password", "toll", R"({"destId": 31, "needPassword": true, "kind": "item", "message": "Senha"})", true,
     nullptr, {{"go", "Confirmar"}, {"cancel", "Cancelar"}}, "go", "1234", "transportTollConfirm",
     R"([null, 31, {"bagCurrency": {"gold": "paper", "silver": "paper"}, "securityPassword": "1234"}])"},
    {"team_no_gives_up", "team", R"({"destId": 12, "isLeader": true})", true, nullptr,
     {{"yes", "Sim"}, {"cancel", "Não"}, {"alone", "Ir sozinho"}, {"hour", "Passe 1 hora"}}, "cancel", nullptr,
     nullptr, nullptr},
    {"team_click_outside_gives_up", "team", R"({"destId": 12})", true, nullptr,
     {{"cancel", "Não"}, {"alone", "Ir sozinho"}}, "outside", nullptr, nullptr, nullptr},
};

// gtest finds this by argument-dependent lookup and prints the row's name in failures; without it
// the struct would appear as raw bytes.
void PrintTo(const TeleportCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the table row to the ordinary fixture, so PromptsTest itself stays
// usable by the plain tests below.
class TeleportPromptTest : public PromptsTest, public ::testing::WithParamInterface<TeleportCase> {
protected:
    void ask(const TeleportCase& c) {
        const json payload = json::parse(c.payload);
        // The service's push, through the game's own event door.
        const char* push = std::string(c.push) == "team" ? "onTeamTeleportChoice" : "onTransportToll";
        game->handleEvent({push, json::array({payload})});
    }
};

TEST_P(TeleportPromptTest, TheDialogAsksAndTheButtonAnswers) {
    const TeleportCase& c = GetParam();
    // Set before the question is asked, as both the wording and the call's currency are checked
    // against it.
    game->applySettingsJson({{"bagGoldPaper", c.goldPaper}});
    // The trip heads for map 1002. It has to be pending before the answer, or keeping it and
    // dropping it would look alike.
    startTrip();
    ask(c);
    ASSERT_TRUE(modalOpen());
    if (c.message) EXPECT_EQ(modalMessage(*game), c.message);
    EXPECT_EQ(modalButtons(), c.buttons);
    if (c.password) {
        // An empty password keeps the dialog and sends nothing.
        ASSERT_TRUE(clickModal(*game, "go"));
        EXPECT_TRUE(modalOpen());
        type("m-in", c.password);
    }
    // Read before half a second passes, so that a renewed deadline (now plus 25 s) can be told
    // from one left alone.
    const double deadlineBefore = trip().travelDeadline;
    stepUndrawn(0.5);
    ASSERT_TRUE(clickModal(*game, c.click));
    EXPECT_FALSE(modalOpen());

    const std::vector<json> teams = calls("teamTeleportChoice"), tolls = calls("transportTollConfirm");
    // A null method becomes an empty string first, because building a std::string from a null
    // pointer is undefined. Such a row picks the team list, which goes unused as the branch below
    // returns early.
    const std::vector<json>& sent = std::string(c.method ? c.method : "") == "transportTollConfirm" ? tolls : teams;
    if (!c.method) {
        EXPECT_TRUE(teams.empty() && tolls.empty());
        EXPECT_EQ(trip().travelMapId, 0) << "giving up drops the trip";
        EXPECT_EQ(trip().travelNpcId, 0);
        return;
    }
    // Counting both methods together also catches an answer sent through the wrong call or sent
    // twice.
    EXPECT_EQ(teams.size() + tolls.size(), 1u);
    ASSERT_EQ(sent.size(), 1u);
    // Compared as parsed JSON, so spacing and key order in the table do not matter, but an extra
    // or absent key does.
    EXPECT_EQ(sent[0], json::parse(c.args));
    EXPECT_EQ(trip().travelMapId, 1002) << "an answer keeps the trip";
    if (std::string(c.method) == "transportTollConfirm")
        EXPECT_DOUBLE_EQ(trip().travelDeadline, game->gameTime + 25.0) << "paying renews the trip's time";
    else
        EXPECT_DOUBLE_EQ(trip().travelDeadline, deadlineBefore);
}

// The row's name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Prompts, TeleportPromptTest, ::testing::ValuesIn(kTeleportCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromptsTest, TeleportQuestionsWithoutADestinationShowNothing) {
    // A destination is missing when it is absent, zero, negative, null or text that is not a
    // number; the table above shows that "12" as text is accepted.
    for (const char* payload : {R"({})", R"({"destId": 0, "isLeader": true})", R"({"destId": -4})",
                                R"({"destId": "x"})", R"({"destId": null, "kind": "item"})"}) {
        game->handleEvent({"onTeamTeleportChoice", json::array({json::parse(payload)})});
        game->handleEvent({"onTransportToll", json::array({json::parse(payload)})});
        EXPECT_FALSE(modalOpen()) << payload;
    }
}

TEST_F(PromptsTest, ATollPaidWithoutATripLeavesTheTripAlone) {
    // No startTrip here: the toll call still goes out, but the 25 s renewal applies only to a
    // pending trip, so the deadline stays 0.
    game->handleEvent({"onTransportToll", json::array({json{{"destId", 5}, {"kind", "item"}}})});
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(trip().travelMapId, 0);
    EXPECT_DOUBLE_EQ(trip().travelDeadline, 0.0);
    EXPECT_EQ(calls("transportTollConfirm").size(), 1u);
}

// A flag or a price that cannot be read as one is a broken push: it ends
// before any dialog, and the event loop's guard logs it. A flag written 1
// or 0 and a price written as its decimal text are read.
TEST_F(PromptsTest, TeleportQuestionsOfTheWrongTypesEndBeforeTheDialog) {
    // The broken prices come with isLeader true, because only a leader's question reads them.
    for (const char* payload : {R"({"destId": 3, "needPassword": "sim"})", R"({"destId": 3, "isLeader": [1]})",
                                R"({"destId": 3, "isLeader": true, "goldCost": "100 ouro"})",
                                R"({"destId": 3, "isLeader": true, "hourCost": [1]})"}) {
        // Called directly and not through handleEvent, so that the exception reaches the test.
        EXPECT_THROW(game->teamTeleportPrompt(json::parse(payload)), std::exception) << payload;
        EXPECT_FALSE(modalOpen()) << payload;
    }
    // A flag written as the text "0" is refused although the number 0 is read, and so are an empty
    // price and a boolean one. The last payload throws even for the item question, whose text
    // names no price.
    for (const char* payload : {R"({"destId": 3, "needPassword": "0"})", R"({"destId": 3, "goldCost": ""})",
                                R"({"destId": 3, "kind": "item", "goldCost": true})"}) {
        EXPECT_THROW(game->transportTollPrompt(json::parse(payload)), std::exception) << payload;
        EXPECT_FALSE(modalOpen()) << payload;
    }
    // Flags as numbers and prices as text open the question with their values.
    game->teamTeleportPrompt(json::parse(R"({"destId": 3, "isLeader": 1, "goldCost": "100", "hourCost": 2})"));
    ASSERT_TRUE(modalOpen());
    EXPECT_NE(modalMessage(*game).find("100"), std::string::npos) << modalMessage(*game);
    EXPECT_NE(modalMessage(*game).find("Passe 1 hora"), std::string::npos) << modalMessage(*game);
    game->modalClose();
    game->transportTollPrompt(json::parse(R"({"destId": 3, "needPassword": 0, "goldCost": "9"})"));
    ASSERT_TRUE(modalOpen());
    game->modalClose();
    // A member's question does not read the prices.
    game->teamTeleportPrompt(json::parse(R"({"destId": 3, "isLeader": false, "goldCost": "9"})"));
    EXPECT_TRUE(modalOpen());
}

}  // namespace
}  // namespace qz::test
