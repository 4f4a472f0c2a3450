// Every priced action of the demo spends from, or pays into, the one purse
// the bag shows: each action of the table, taken as its window takes it,
// moves the purse the bag's document gives by the price its window names,
// and a price the purse cannot pay is refused with the game's refusal,
// leaving the purse as it was. A window that shows a balance shows the bag's.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "net/HttpClient.h"
#include "support/DemoArtFolder.h"
#include "support/FakeService.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Drives a running fake service over HTTP as one logged-in player and compares the bag's
// currencies before and after each action. A price goes from a table row through call to the
// service, and purse then reads the result back from the inventory document, so no figure is taken
// from the window's own answer. Control ops set balances and open prompts, and said gathers the
// texts in which a refusal may arrive. gtest builds a new fixture for each test, but the rows of
// one table share a session and its state, so their order counts.
class OnePurseTest : public ::testing::Test {
protected:
    // Declared ahead of service, so it is constructed before the service and destroyed after it.
    // Members are initialised in the order they are declared, whatever their later use.
    DemoArtFiles art{"qz-one-purse"};
    FakeService service;
    // Reads service.baseUrl() while the fixture is being constructed, so it has to stay below
    // service in the class.
    HttpClient client{service.baseUrl()};
    // Empty until the login has answered, so the login request itself goes out without a token.
    // Since post passes it at each call, the requests that follow carry the header with no further
    // step.
    HttpHeaders bearer;

    // The order is fixed by what each step yields: the login gives the token, and attach and enter
    // are then sent with it. A fatal failure here makes gtest skip the test's body, so the tests
    // may take a character in the world for granted.
    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        const json in = post("/api/bootstrap/login", {{"username", "ana"}, {"password", "segredo1"}});
        ASSERT_TRUE(in["token"].is_string()) << in.dump();
        bearer = {{"Authorization", "Bearer " + in["token"].get<std::string>()}};
        ASSERT_TRUE(post("/api/bootstrap/attach", {{"lineId", 1}}).is_object());
        ASSERT_TRUE(post("/api/bootstrap/enter", {{"characterId", 101}}).is_object());
    }
    json post(const std::string& path, const json& body) {
        const HttpResponse r = client.post(path, body.dump(), "application/json", 10000, bearer);
        // With exceptions turned off, a body that is not JSON becomes a discarded value instead of
        // a throw. Its is_object() is false, which is how the checks after a post notice an
        // unreadable answer.
        return json::parse(r.body, nullptr, false);
    }
    // The whole answer of a remote call: its result and the pushes with it.
    json call(const std::string& method, const json& args) { return post("/api/rpc", {{"method", method}, {"args", args}}); }
    // The purse as the bag shows it.
    std::map<std::string, long long> purse() {
        const json c = post("/api/bootstrap/inventory", json::object())["inventory"]["currencies"];
        // All five keys are written at every call, with -1 for a currency that is not a number.
        // Two snapshots therefore have the same keys, so they can be compared whole with ==, and
        // at(key) finds its entry.
        std::map<std::string, long long> out;
        for (const char* key : {"gold", "goldBind", "money", "moneyBind", "bonus"})
            out[key] = c.is_object() && c[key].is_number() ? c[key].get<long long>() : -1;
        return out;
    }
    // Sets balances directly by a control op, so a test starts from sums it knows and not from
    // whatever the demo character owns.
    void setPurse(const json& wallet) {
        service.control(json{{"op", "market-set"}, {"wallet", wallet}}.dump());
    }
};

// The texts of the answer: its result's message and the chat lines it pushes.
std::string said(const json& answer) {
    std::string out;
    // The answer must be an object, since value() throws on any other kind. A missing result
    // becomes null and is passed over by the is_object() test below.
    const json result = answer.value("result", json());
    // A window reads its refusal under one of these names; a failed call carries it as "error".
    for (const char* key : {"message", "msg", "info", "error"})
        if (result.is_object() && result.value(key, json()).is_string()) out += result[key].get<std::string>() + "\n";
    if (answer.value("error", json()).is_string()) out += answer["error"].get<std::string>() + "\n";
    const json events = answer.value("envelope", json::object()).value("events", json::array());
    // An envelope without an event list counts as one with no pushes, so an answer that carries
    // only a result still gives its message.
    for (const json& e : events.is_array() ? events : json::array()) {
        const json args = e.value("args", json::array());
        if (!args.is_array() || args.empty()) continue;
        // The first argument is either the text itself or an object holding it under "msg". A push
        // whose first argument is of another kind adds nothing.
        if (args[0].is_string()) out += args[0].get<std::string>() + "\n";
        else if (args[0].is_object()) out += args[0].value("msg", "") + "\n";
    }
    // Each text ends with a line break, so a one-line phrase that is searched for cannot be pieced
    // together from the end of one message and the start of the next.
    return out;
}

// One row of a price table. It is an aggregate filled by position, and before comes last with a
// default so that rows needing no scene can leave it out. The args are kept as JSON text and
// parsed only when the call is made; what serves only to name the row in a failure.
struct Priced {
    const char* what;
    const char* method;
    const char* args;  // the call's arguments as its window sends them
    // Signed: a payment is negative, an income positive. A currency left out is expected to stay
    // still, so {{"gold", -20}} also demands that goldBind, money, moneyBind and bonus do not
    // change. The refusal table leaves it empty and does not read it.
    std::map<std::string, long long> moves;  // purse key -> change
    const char* before = nullptr;  // a control op that sets the scene first (the prompt the call answers ...)
};

// The service's state a row needs before its call, as the game would bring it.
void prepare(FakeService& service, const Priced& row) {
    // A null before means the row needs no scene. The callers run this ahead of their first purse
    // reading, so anything the op does to the balances is not taken for part of the price.
    if (row.before) service.control(row.before);
}

// Runs the rows one after another against the same character. For every row it reads the purse,
// makes the call, rejects an answer that has the shape of a refusal, and reads the purse again.
// Balances are not reset between rows, so only differences are compared.
TEST_F(OnePurseTest, EveryPricedActionMovesTheBagsPurseByItsPrice) {
    // Several rows lean on the ones above them. The second claim of a reward has empty moves
    // because the first has already paid it, the tower's first-victory prize follows the start of
    // floor 2, the maze chest's free improvement precedes the one that costs 5, and the automatic
    // maze is started before it is completed. In the paper toll a goldCost of 249.5 takes 250 from
    // goldBind, so the fraction is charged as a whole unit. Moving or removing a row can change
    // what its neighbours should expect.
    const Priced table[] = {
        {"VIP \"Mês Branco\"", "buyPm", R"([null, 1])", {{"gold", -688}}},
        {"Elfos, cultura geral", "fairyGrowUp", R"([null, 801, 0])", {{"money", -100000}}},
        {"Elfos, cultura intensiva", "fairyGrowUp", R"([null, 801, 1])", {{"gold", -10}}},
        {"Elfos, cultura avançada", "fairyGrowUp", R"([null, 801, 2])", {{"gold", -200}}},
        {"Cartão Semanal (100.000 Prata na compra)", "timeCardBuy", R"([null, "w"])",
         {{"gold", -3000}, {"money", 100000}}},
        {"Altar da Aura, grau 3 do capacete", "auraAttempt", R"([null, 1, 0, false, false])", {{"money", -3000}}},
        {"Recipiente de coração, nível por ouro", "upgradeMonsterHeartBox", R"([null, 1, true])", {{"gold", -20000}}},
        {"Buraco de coração por ouro", "openHoleMonsterHeart", R"([null, 1, 5])", {{"gold", -5000}}},
        {"Espírito de batalha por ouro", "addBattleSpriteGold", R"([null, 1])", {{"gold", -100}}},
        {"Bolsa, venda das 12 poções", "sellItem", R"([null, 5001])", {{"money", 120}}},
        {"Mercador, giro extra", "roletaSpin", R"([null, 0, {"paid": 1}])", {{"gold", -20}}},
        {"Loja, Gema Rubra com a senha certa", "buySystemItemClient",
         R"([null, {"shopSlotId": 102, "buyNum": 1, "bagCurrency": {"gold": "coin", "silver": "coin"},
                    "securityPassword": "807092"}])",
         {{"gold", -150}}},
        // The castle war's extra attack and its ended wait.
        {"Tela de K.O. \"gojo\"", "buyKoSkin", R"([{"theme": "gojo"}])", {{"gold", -2500}}},
        {"Conquista \"Primeiros passos\" (500 de prata)", "getAchieveAward", R"([null, 1])", {{"money", 500}}},
        {"Lugar de mascote em papel de ouro", "petOpenSlot", R"([null, {"bagCurrency": {"gold": "paper", "silver": "paper"}}])",
         {{"goldBind", -20}}},
        {"Guerra de castelos, investida extra", "minusMoneyForCrossContention", R"([null, 1, false])", {{"gold", -200}}},
        {"Guerra de castelos, fim da espera", "minusMoneyForCrossContention", R"([null, -2, true])", {{"gold", -10}}},
        {"Reviver com ouro", "reliveUseGold", R"([null])", {{"gold", -18}},
         R"({"op": "revive-open", "popup": {"goldCost": 18}})"},
        {"Boss Global, recompensa do fim", "takeWbAward", R"([null, 101])", {{"money", 35000}},
         R"({"op": "wb-end"})"},
        {"Boss Global, recompensa já recebida", "takeWbAward", R"([null, 101])", {}},
        {"Torre das provas, andar 1", "trialsStart", R"([1])", {}},
        {"Torre das provas, andar 2", "trialsStart", R"([2])", {}},
        {"Torre das provas, primeira vitória do andar 2 (Ouro)", "trialsFirstKillAwardTake", R"([2])",
         {{"gold", 50000}}},
        {"Torre das provas, primeira vitória já recebida", "trialsFirstKillAwardTake", R"([2])", {}},
        {"Labirinto automático, início", "autoTaskStart", R"([null, 101])", {{"money", -50000}}},
        {"Labirinto automático, conclusão por ouro", "autoTaskCompleteByGold", R"([null, 101])", {{"gold", -20}}},
        {"Pedágio do transporte em moedas", "transportTollConfirm",
         R"([null, 12, {"bagCurrency": {"gold": "coin", "silver": "coin"}}])", {{"gold", -500}},
         R"({"op": "prompts-push", "kind": "toll"})"},
        {"Pedágio do transporte em papel", "transportTollConfirm",
         R"([null, 12, {"bagCurrency": {"gold": "paper", "silver": "paper"}}])", {{"goldBind", -250}},
         R"({"op": "prompts-push", "kind": "toll", "payload": {"goldCost": 249.5}})"},
        {"Teleporte em equipe, passe de 1 hora", "teamTeleportChoice",
         R"([null, "hour", 12, {"bagCurrency": {"gold": "coin", "silver": "paper"}, "tollPrompt": true}])",
         {{"gold", -300}}, R"({"op": "prompts-push", "kind": "teleport"})"},
        {"Alto-falante comprado", "say",
         R"([null, 1, "Vendo espada rara!", {"buySpeaker": true, "bagCurrency": {"gold": "paper"}}])",
         {{"goldBind", -100}}, R"({"op": "prompts-push", "kind": "nospeaker"})"},
        {"Asas, novo prefixo", "changeWingPrefix", R"([null, {"e": 4003, "i": 5301}])", {{"money", -50000}}},
        {"Asas, novo vínculo", "changeWingBind", R"([null, 4003, 5301])", {{"money", -30000}}},
        {"Asas, furo", "addWingHole", R"([null, 4003, 5302])", {{"money", -50000}}},
        {"Irmandade, itens do juramento", "buySystemItemClient",
         R"([null, {"shopSlotId": 93111, "buyNum": 2, "bagCurrency": {"gold": "coin", "silver": "coin"}}])",
         {{"money", -50000}}},
        {"Irmandade, taxa do juramento", "swearBrotherhood", R"([null, "Lótus"])", {{"money", -150000}},
         R"({"op": "bond-set", "questState": 0})"},
        {"Passe de batalha premium", "buyBattlePassPremium", R"([null])", {{"gold", -980}}},
        {"Advento, porta do dia", "natalAdvento", R"([{"act": "open", "day": 12}])", {{"money", 120000}}},
        {"Advento, porta recuperada", "natalAdvento", R"([{"act": "recover", "day": 3}])", {{"money", -150000}}},
        {"Espaço entalhado, desafio por ouro", "increaseChallengeTimeByGold", R"([null, "807092"])", {{"gold", -10}}},
        {"Espaço entalhado, papel por ouro", "exchangeKPByGold", R"([null, "807092"])", {{"gold", -25}}},
        {"Guarda dos mascotes por ouro", "upGuardSid", R"([null, 0, 1, "807092"])", {{"gold", -200}}},
        {"Baú do labirinto, melhoria gratuita", "refreshMaze", R"([null])", {}},
        {"Baú do labirinto, melhoria paga", "refreshMaze", R"([null])", {{"gold", -5}}},
        {"Recarga, pontos em ouro", "rechargeExchange", R"([{"kind": "gold", "points": 40}])", {{"gold", 40}}},
        {"Recarga, pontos em papel de ouro", "rechargeExchange", R"([{"kind": "paper", "points": 3}])",
         {{"goldBind", 30}}},
        {"Casamento Real", "buyWedding", R"([null, "real"])", {{"gold", -500}},
         R"({"op": "marriage-set", "stage": 2, "inJourney": true})"},
        {"Casamento, aliança", "forgeRing", R"([null])", {{"money", -30000}}},
        {"Divórcio", "divorceMarriage", R"([null])", {{"money", -50000}},
         R"({"op": "marriage-set", "married": true, "inJourney": false, "tier": "real"})"},
        {"Forja, atributos do equipamento de mascote", "petEquModPre", R"([6501, null])", {{"money", -30000}}},
        {"Forja, elemento do equipamento de mascote", "restrainPetEquip", R"([6501, null, 3, false])",
         {{"money", -5}}},
    };
    // Enough in every currency for the whole table.
    setPurse({{"gold", 100000}, {"goldBind", 5000}, {"money", 2000000}});
    for (const Priced& row : table) {
        prepare(service, row);
        const auto before = purse();
        const json answer = call(row.method, json::parse(row.args));
        // Fatal, unlike the checks below: without a readable answer there is no result to examine,
        // and the later rows may depend on what this one was meant to do.
        ASSERT_TRUE(answer.is_object()) << row.what;
        const json result = answer.value("result", json());
        // A refusal has two shapes, a bare false or an object whose flag is false. Both are looked
        // for, since a row with empty moves would pass the purse comparison even when its call was
        // turned down. A missing flag counts as true and a missing result is accepted.
        EXPECT_FALSE(result.is_boolean() && !result.get<bool>()) << row.what << ": " << answer.dump();
        EXPECT_FALSE(result.is_object() && result.value("flag", true) == false)
            << row.what << ": " << answer.dump();
        const auto after = purse();
        // Walks all five currencies and not just those in moves, so a charge to the wrong one
        // fails as well. For the weekly card, gold stands at 99102 after the three gold payments
        // above it (688, 10 and 200) and must fall to 96102, a difference of -3000, while money
        // rises by 100000 and goldBind must differ by 0.
        for (const auto& [key, value] : before) {
            const auto it = row.moves.find(key);
            EXPECT_EQ(after.at(key) - value, it == row.moves.end() ? 0 : it->second)
                << row.what << ": " << key << " (" << answer.dump() << ")";
        }
    }
}

// Sends many of the same actions with a nearly empty purse. Each must produce the refusal text and
// leave every currency as it was, so a payment taken before the check, or taken in part, would
// show.
TEST_F(OnePurseTest, APriceThePurseCannotPayIsRefusedAndMovesNothing) {
    // Small but not zero, so a partial payment could be seen. The intensive elf culture costs 10
    // gold and the purse holds 5; the aura altar takes 3000 silver and it holds 40.
    setPurse({{"gold", 5}, {"money", 40}});
    // As a refused row pays nothing, the next one meets the same 5 gold and 40 silver, and the
    // rows do not wear the purse down for each other. Prompts such as the toll still have to be
    // opened by before, or the call would have nothing to answer.
    const Priced table[] = {
        {"VIP \"Mês Branco\"", "buyPm", R"([null, 1])", {}},
        {"Elfos, cultura geral", "fairyGrowUp", R"([null, 801, 0])", {}},
        {"Elfos, cultura intensiva", "fairyGrowUp", R"([null, 801, 1])", {}},
        {"Altar da Aura", "auraAttempt", R"([null, 1, 0, false, false])", {}},
        {"Recipiente de coração por ouro", "upgradeMonsterHeartBox", R"([null, 1, true])", {}},
        {"Espírito de batalha por ouro", "addBattleSpriteGold", R"([null, 1])", {}},
        {"Guerra de castelos, investida extra", "minusMoneyForCrossContention", R"([null, 1, false])", {}},
        {"Tela de K.O. \"sukuna\"", "buyKoSkin", R"([{"theme": "sukuna"}])", {}},
        {"Lugar de mascote", "petOpenSlot", R"([null, {"bagCurrency": {"gold": "coin", "silver": "coin"}}])", {}},
        {"Correio com 100 de ouro", "addMail", R"([null, "Outro", {"title": "Oi", "content": "", "money": 0, "gold": 100}, "807092"])",
         {}},
        {"Reviver com ouro", "reliveUseGold", R"([null])", {}, R"({"op": "revive-open"})"},
        {"Labirinto automático, início", "autoTaskStart", R"([null, 101])", {}},
        {"Pedágio do transporte", "transportTollConfirm",
         R"([null, 12, {"bagCurrency": {"gold": "coin", "silver": "coin"}}])", {},
         R"({"op": "prompts-push", "kind": "toll"})"},
        {"Asas, novo prefixo", "changeWingPrefix", R"([null, {"e": 4003, "i": 5301}])", {}},
        {"Irmandade, taxa do juramento", "swearBrotherhood", R"([null, "Lótus"])", {},
         R"({"op": "bond-set", "questState": 0})"},
        {"Passe de batalha premium", "buyBattlePassPremium", R"([null])", {}},
        {"Advento, porta recuperada", "natalAdvento", R"([{"act": "recover", "day": 3}])", {}},
        {"Espaço entalhado, desafio por ouro", "increaseChallengeTimeByGold", R"([null, "807092"])", {}},
        {"Casamento Real", "buyWedding", R"([null, "real"])", {},
         R"({"op": "marriage-set", "stage": 2, "inJourney": true})"},
        {"Forja, atributos do equipamento de mascote", "petEquModPre", R"([6501, null])", {}},
    };
    for (const Priced& row : table) {
        prepare(service, row);
        const auto before = purse();
        const json answer = call(row.method, json::parse(row.args));
        // The refusal comes with the answer or with the pushes the next poll brings.
        const std::string text = said(answer) + said(post("/api/poll", json::object()));
        // Matches only the middle of the sentence, so the same check serves whichever currency is
        // named in front and whatever missing sum follows.
        EXPECT_NE(text.find(" insuficiente: faltam "), std::string::npos) << row.what << ": " << answer.dump();
        // Compares the whole map, so a shift from one currency to another fails too. The check is
        // not fatal, and the remaining rows are still tried.
        EXPECT_EQ(purse(), before) << row.what << ": " << answer.dump();
    }
}

// The card game's prizes are silver of the purse: a tavern duel won pays the
// opponent's silver, played card by card as the window plays them.
TEST_F(OnePurseTest, ATavernDuelWonPaysItsSilverIntoTheBagsPurse) {
    // Wraps one act as the sole argument of the call and hands back its result, or an empty object
    // when there is none, so that the value() reads below fall to their defaults.
    const auto cards = [&](const json& act) {
        const json answer = call("cartasMonstros", json::array({act}));
        return answer.value("result", json::object());
    };
    ASSERT_TRUE(cards({{"act", "autodeck"}}).value("ok", false));
    ASSERT_TRUE(cards({{"act", "duel"}, {"opp", "t1"}}).value("ok", false));
    // Taken once the duel is open and before the first card, so the comparison at the end covers
    // only what playing and winning bring.
    const auto before = purse();
    json duel;
    // Plays the card at index 0 up to five times and stops as soon as the duel is over. The last
    // state is kept in duel; if five plays do not end it, the result is not "win" and the
    // assertion below prints where it stood.
    for (int round = 0; round < 5; ++round) {
        duel = cards({{"act", "play"}, {"idx", 0}}).value("duel", json::object());
        if (duel.value("over", false)) break;
    }
    ASSERT_EQ(duel.value("result", ""), "win") << duel.dump();
    // Starts from a copy of the full snapshot, so the other four currencies are checked for
    // standing still along with the silver.
    auto expected = before;
    expected["money"] += 20000;  // Aprendiz Tito's silver
    EXPECT_EQ(purse(), expected);
}

TEST_F(OnePurseTest, AWrongSecurityPasswordBuysNothing) {
    // No balance is set here: the test works from whatever the demo character owns and asks only
    // that it stays the same.
    const auto before = purse();
    // The same slot, number and currency as the shop row of the price table, which pays 150 gold.
    // Only the password differs, so the refusal can be put down to it.
    const json answer = call("buySystemItemClient", json::parse(R"([null, {"shopSlotId": 102, "buyNum": 1,
        "bagCurrency": {"gold": "coin", "silver": "coin"}, "securityPassword": "123456"}])"));
    // Read without a throw, so that a purchase that went through fails on
    // what it did rather than on the read.
    const json& result = jsonMember(answer, "result");
    // The flag is compared with the number 1, not with true, and the json comparison keeps the two
    // apart.
    EXPECT_EQ(jsonMember(result, "needSecurityPassword"), json(1))
        << "a purchase with a wrong security password was not sent back for the password: " << answer.dump();
    EXPECT_EQ(jsonString(result, "message"), "Senha de seguranca incorreta.") << answer.dump();
    EXPECT_EQ(purse(), before) << "a purchase with a wrong security password was paid: " << answer.dump();
}

// Asks each window for its document and compares the balance in it with the one just set. The
// windows name the field differently (money, ouro, silverOwned), so each is read under its own
// name.
TEST_F(OnePurseTest, TheWindowsThatShowABalanceShowTheBags) {
    // The two sums differ from each other, so a window that shows gold where silver belongs is
    // caught, as is one with a fixed balance of its own.
    setPurse({{"gold", 43210}, {"money", 123456}});
    const json altar = call("auraGetData", json::parse("[null]"));
    EXPECT_EQ(altar["result"]["money"], 123456) << altar.dump();
    const json gems = call("gemaPainel", json::parse("[null]"));
    EXPECT_EQ(gems["result"]["ouro"], 43210) << gems.dump();
    const json stones = call("gemExchangeInfo", json::parse("[null]"));
    EXPECT_EQ(stones["result"]["silverOwned"], 123456) << stones.dump();
    const json forge = call("getForgeData", json::parse("[null]"));
    EXPECT_EQ(forge["result"]["character"]["money"], 123456) << forge.dump();
    // The wing workshop and the revive popup come as pushes.
    const auto pushed = [&](const json& answer, const char* name) {
        // Finds the first push of that name that has arguments and returns the first of them.
        const json events = answer.value("envelope", json::object()).value("events", json::array());
        for (const json& e : events.is_array() ? events : json::array())
            if (e.value("name", "") == name && e["args"].is_array() && !e["args"].empty()) return e["args"][0];
        // When the push did not come, the caller gets null. Indexing that temporary by key gives
        // null again, which equals no number, so the expectation fails without a throw.
        return json();
    };
    // The answer is left unread, because the workshop's data is looked for among the pushes of the
    // poll that follows. The call has to come before that poll.
    call("getWingFuncData", json::parse("[null]"));
    EXPECT_EQ(pushed(post("/api/poll", json::object()), "updateNewWingPro")["money"], 123456);
    service.control(R"({"op": "revive-open"})");
    // The gold read here is the balance the popup shows and not the price of reviving, hence the
    // full 43210.
    EXPECT_EQ(pushed(post("/api/poll", json::object()), "onRevivePopup")["gold"], 43210);
}

}  // namespace
}  // namespace qz::test
