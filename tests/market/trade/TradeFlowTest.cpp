// The trade as the program runs it: asking, the offer's places and marks,
// the lock-then-confirm handshake as a table of pushes, results and clicks,
// malformed pushes and results, the battle that cancels a trade, the back
// key, the chat lines of a finished trade and the pending requests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "market/trade/Trade.h"
#include "panels/pets/PetsState.h"
#include "social/SocialState.h"
#include "support/LogCapture.h"
#include "support/QueuedKey.h"
#include "tests/market/trade/TradeFixture.h"
#include "world/World.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// ---- the handshake as a table ----

struct TradeStep {
    // The kind picks the fixture helper that runs the step, and with it the meaning of name: the
    // event of a push, the method of a result, the action of a click, or the id of the field typed
    // into.
    enum Kind { Push, Result, Act, Type } kind = Push;
    std::string name;
    json value;  // push args, result value, action id or typed text
    bool ok = true;
};

// Built member by member: a brace around a json would wrap it in an array.
TradeStep tradeStepOf(TradeStep::Kind kind, const std::string& name, json value, bool ok = true) {
    TradeStep step;
    step.kind = kind;
    step.name = name;
    step.value = std::move(value);
    step.ok = ok;
    return step;
}
// The default is an empty array, so tradePushOf("onTradeFail") stands for a push that carries no
// text, and the program has to supply its own message.
TradeStep tradePushOf(const std::string& name, json args = json::array()) {
    return tradeStepOf(TradeStep::Push, name, std::move(args));
}
// Two failures are kept apart here: ok is whether the call itself worked, while a flag inside
// value is the service's answer. A refused lock is ok with flag false; a failed call has ok false
// and may carry null.
TradeStep tradeResultOf(const std::string& method, json value, bool ok = true) {
    return tradeStepOf(TradeStep::Result, method, std::move(value), ok);
}
// The empty value is a filler: the loop hands only the name to act, so table clicks run with an
// empty id. Actions that need one, such as rm-item, can't be written as a table step without
// changing that loop.
TradeStep tradeActOf(const std::string& act) { return tradeStepOf(TradeStep::Act, act, ""); }
TradeStep tradeTypeOf(const std::string& id, const std::string& text) {
    return tradeStepOf(TradeStep::Type, id, json(text));
}

// One row of the table: the steps to run on a freshly opened trade and the state they must lead
// to. Rows are filled by position and seven bools follow each other, so reordering them would
// compile and silently change what each row expects.
struct TradeCase {
    const char* name;
    std::vector<TradeStep> steps;
    // What the state is afterwards.
    bool open, locked, pending, partnerLocked, partnerConfirmed, confirmed, passOpen;
    const char* toast;  // the last message, "" for none
};

// These shared steps must stay above the table. Objects of one file are initialised from top to
// bottom and the rows copy the steps, so a row built earlier would copy a step that doesn't exist
// yet.
const TradeStep kTradeLockStep = tradeActOf("lock");
const TradeStep kTradeLockOk = tradeResultOf("tradeLock", {{"flag", true}});
// The partner's offer arrives as an object inside the argument array. It has no item list, and the
// lock still counts.
const TradeStep kTradePartnerLock = tradePushOf("onTargetLock", json::array({json{{"money", 300}}}));
const TradeStep kTradePassword = tradeTypeOf("m-pass", "1234");

// After the steps each row gives open, locked, pending, partnerLocked, partnerConfirmed, confirmed
// and passOpen. Closing a trade leaves the lock marks standing: TradeSucceeds ends with open false
// but both locks true, and CancelClosesAtOnce keeps pending true. A missing flag counts as a
// refusal, while a flag of the wrong type, the number 1, is ignored and the lock goes on waiting.
// A second lock by the partner takes back both confirmations, since they were given for the
// earlier offer.
const TradeCase kTradeCases[] = {
    {"LockAccepted", {kTradeLockStep, kTradeLockOk}, true, true, false, false, false, false, false, ""},
    {"LockPendingUntilItsResult", {kTradeLockStep}, true, false, true, false, false, false, false, ""},
    {"LockAcceptedAsBareTrue", {kTradeLockStep, tradeResultOf("tradeLock", true)}, true, true, false, false, false, false, false, ""},
    {"LockRefusedWithTheServiceText",
     {kTradeLockStep, tradeResultOf("tradeLock", {{"flag", false}, {"info", "Moedas insuficientes."}})},
     true, false, false, false, false, false, false, "Moedas insuficientes."},
    {"LockErrorWithoutText", {kTradeLockStep, tradeResultOf("tradeLock", nullptr, false)}, true, false, false, false, false, false,
     false, "Não foi possível travar a oferta."},
    {"LockResultWithAMissingFlagIsARefusal", {kTradeLockStep, tradeResultOf("tradeLock", {{"info", ""}})}, true, false, false,
     false, false, false, false, "Não foi possível travar a oferta."},
    {"MalformedFlagLeavesTheLockPending", {kTradeLockStep, tradeResultOf("tradeLock", {{"flag", 1}})}, true, false, true, false,
     false, false, false, ""},
    {"ConfirmBeforeBothLockedIsRefused", {kTradePartnerLock, tradeActOf("confirm")}, true, false, false, true, false, false,
     false, "Os dois precisam travar a oferta antes de confirmar."},
    {"ConfirmWithBothLockedAsksThePassword", {kTradeLockStep, kTradeLockOk, kTradePartnerLock, tradeActOf("confirm")}, true, true, false,
     true, false, false, true, ""},
    {"EmptyPasswordKeepsTheBox", {kTradeLockStep, kTradeLockOk, kTradePartnerLock, tradeActOf("confirm"), tradeActOf("m-ok")}, true, true, false,
     true, false, false, true, ""},
    {"PasswordSentConfirms", {kTradeLockStep, kTradeLockOk, kTradePartnerLock, tradeActOf("confirm"), kTradePassword, tradeActOf("m-ok")}, true, true,
     false, true, false, true, false, ""},
    {"BackFromThePasswordBox", {kTradeLockStep, kTradeLockOk, kTradePartnerLock, tradeActOf("confirm"), tradeActOf("m-cancel")}, true, true, false,
     true, false, false, false, ""},
    {"RefusedConfirmAllowsAnother",
     {kTradeLockStep, kTradeLockOk, kTradePartnerLock, tradeActOf("confirm"), kTradePassword, tradeActOf("m-ok"),
      tradeResultOf("tradeConfirm", {{"flag", false}, {"info", "Senha de segurança incorreta."}})},
     true, true, false, true, false, false, false, "Senha de segurança incorreta."},
    {"PartnerConfirmCountsOnlyWhenBothLocked", {kTradePartnerLock, tradePushOf("onTargetConfirm")}, true, false, false, true,
     false, false, false, ""},
    {"PartnerConfirms", {kTradeLockStep, kTradeLockOk, kTradePartnerLock, tradePushOf("onTargetConfirm")}, true, true, false, true, true,
     false, false, ""},
    {"PartnerLocksAgainAndBothConfirmAgain",
     {kTradeLockStep, kTradeLockOk, kTradePartnerLock, tradeActOf("confirm"), kTradePassword, tradeActOf("m-ok"), tradePushOf("onTargetConfirm"),
      kTradePartnerLock},
     true, true, false, true, false, false, false, ""},
    {"ConfirmCrossesACancel",
     {kTradeLockStep, kTradeLockOk, kTradePartnerLock, tradeActOf("confirm"), kTradePassword, tradeActOf("m-ok"),
      tradePushOf("onStopTrade", json::array({"Outro cancelou a troca."})),
      tradeResultOf("tradeConfirm", {{"flag", false}, {"info", "Nenhuma troca aberta."}})},
     false, true, false, true, false, false, false, "Nenhuma troca aberta."},
    {"PartnerStopsWithoutText", {tradePushOf("onStopTrade", json::array({42}))}, false, false, false, false, false, false,
     false, "Troca encerrada."},
    {"ServiceFailsTheTrade", {kTradeLockStep, kTradeLockOk, tradePushOf("onTradeFail")}, false, true, false, false, false, false, false,
     "Troca recusada."},
    {"TradeSucceeds", {kTradeLockStep, kTradeLockOk, kTradePartnerLock, tradePushOf("onTradeSuccess")}, false, true, false, true, false,
     false, false, "Troca concluída."},
    {"CancelClosesAtOnce", {kTradeLockStep, tradeActOf("cancel")}, false, false, true, false, false, false, false, ""},
    {"UnknownActOnlyRedraws", {tradeActOf("nada")}, true, false, false, false, false, false, false, ""},
};

class TradeHandshakeTest : public TradeTest, public ::testing::WithParamInterface<TradeCase> {
protected:
    // SetUp asks for this address once the object is fully built, so the override is the one used.
    // Frames run after each step here, and a real answer to tradeLock could otherwise settle a
    // lock that LockPendingUntilItsResult expects to be still waiting.
    std::string serverUrl() override { return "http://127.0.0.1:9"; }
};

TEST_P(TradeHandshakeTest, EndsInTheExpectedState) {
    const TradeCase& c = GetParam();
    openTrade();
    stepUndrawn();
    // Several rows expect a closed trade at the end, so they would pass for the wrong reason if it
    // had never opened.
    ASSERT_TRUE(trade().tradeOpen);
    for (const TradeStep& s : c.steps) {
        switch (s.kind) {
        case TradeStep::Push: push(s.name, s.value); break;
        case TradeStep::Result: result(s.name, s.ok, s.value); break;
        case TradeStep::Act: act(s.name); break;
        case TradeStep::Type: type(s.name, s.value.get<std::string>()); break;
        }
        // A frame follows each step, so the expected state must also survive the program's own
        // update between two events, not just the handler that set it.
        stepUndrawn();
    }
    // The checks below don't stop at the first difference, so a failing row shows all the marks
    // that are off at once.
    const TradeState& t = trade();
    EXPECT_EQ(t.tradeOpen, c.open);
    EXPECT_EQ(t.tradeLocked, c.locked);
    EXPECT_EQ(t.tradeLockPending, c.pending);
    EXPECT_EQ(t.tradePartnerLocked, c.partnerLocked);
    EXPECT_EQ(t.tradePartnerConfirmed, c.partnerConfirmed);
    EXPECT_EQ(t.tradeConfirmed, c.confirmed);
    EXPECT_EQ(t.tradePassOpen, c.passOpen);
    // The toast keeps the last message even when later steps say nothing, so "" means that no step
    // of the row produced one. The comparison is by content, as toast() gives a std::string.
    EXPECT_EQ(toast(), c.toast);
}

// The row's name becomes the end of the test's name. GoogleTest accepts only letters, digits and
// underscores there, and two rows must not share a name.
INSTANTIATE_TEST_SUITE_P(Steps, TradeHandshakeTest, ::testing::ValuesIn(kTradeCases),
                         [](const ::testing::TestParamInfo<TradeCase>& info) { return std::string(info.param.name); });

// ---- asking to trade ----

TEST_F(TradeTest, AskingChecksTheSettingTheBattleAndTheDistance) {
    // An id of 0 names no player: the list of calls at the end of the test holds no entry for it.
    tradeRequest(*game, 0, "Ninguem");
    // The player stands at 500, 400, so these two are 271 and 270 away on the same line. They pin
    // the limit from both sides: 271 is refused and exactly 270 is still near enough.
    placeOther(556, "Longe", 500 + 271, 400);
    placeOther(557, "Perto", 500 + 270, 400);
    // With an empty name the message takes the one from the scene, here "Longe".
    tradeRequest(*game, 556, "");
    EXPECT_EQ(toast(), "Chegue mais perto de Longe para negociar (até 5 passos).");
    EXPECT_TRUE(chatHas("Chegue mais perto de Longe para negociar (até 5 passos)."));
    tradeRequest(*game, 557, "");
    EXPECT_EQ(toast(), "Pedido de troca enviado para Perto. Aguardando resposta.");
    tradeRequest(*game, 9999, "");  // not in the scene: no distance check
    EXPECT_EQ(toast(), "Pedido de troca enviado para o jogador. Aguardando resposta.");
    // Player 557 is near enough and was accepted a moment ago, so the setting alone can cause this
    // refusal.
    game->prefs["allowTrade"] = false;
    tradeRequest(*game, 557, "Perto");
    EXPECT_EQ(toast(), "Trocas estao desativadas nas configuracoes.");
    // The calls are compared in the order sent, each with null as first argument and the player's
    // id as second. Both refused requests are absent: the distance and the setting are checked
    // before anything goes to the service.
    EXPECT_EQ(calls("trade"), (std::vector<json>{{nullptr, 557}, {nullptr, 9999}}));
}

TEST_F(TradeTest, AskingDuringABattleIsRefused) {
    // A battle with no fighters is enough, as the request depends only on a battle being under
    // way.
    push("onBattleStart", json::array({json{{"battleFieldId", "b1"}, {"cList", json::object()}}}));
    tradeRequest(*game, 555, "Outro");
    EXPECT_EQ(toast(), "Termine a batalha antes de negociar.");
    EXPECT_TRUE(calls("trade").empty());
}

// ---- the offer ----

TEST_F(TradeTest, ItemsTakeTenPlacesAndRefuseBoundOnes) {
    json inventory = bagTestInventory();
    // Eleven stones with ids 6001 to 6011, one more than the offer has places.
    for (int i = 0; i < 11; ++i)
        inventory["items"].push_back({{"instanceId", 6001 + i}, {"slotId", 2120 + i}, {"name", "Pedra"}, {"stackNum", 1}});
    game->handleEvent({"qz:inventory", json{{"inventory", inventory}}});
    EXPECT_FALSE(game->tradeAddItem(6001));  // no trade open: the bag goes on
    openTrade();
    EXPECT_FALSE(game->tradeAddItem(0));
    EXPECT_FALSE(game->tradeAddItem(424242));  // not in the bag
    // True means that the trade has dealt with the click, not that the item was added. A bound
    // item is refused with a message and still returns true, so the bag does nothing more with it.
    EXPECT_TRUE(game->tradeAddItem(5003));
    EXPECT_EQ(toast(), "Item fixado não pode ser trocado.");
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(game->tradeAddItem(6001 + i));
    // All ten places are taken by now, and still no message about full places appears: an item
    // already offered is recognised before the places are counted. The toast checked next is the
    // older one about the bound item.
    EXPECT_TRUE(game->tradeAddItem(6001));  // already offered: silently taken
    EXPECT_EQ(toast(), "Item fixado não pode ser trocado.");
    EXPECT_TRUE(game->tradeAddItem(6011));
    EXPECT_EQ(toast(), "As 10 vagas de item estão cheias.");
    EXPECT_EQ(trade().tradeItems.size(), 10u);
    EXPECT_TRUE(game->tradeOfferHasItem(6010));
    EXPECT_FALSE(game->tradeOfferHasItem(6011));
}

TEST_F(TradeTest, PetsTakeFivePlacesByTheirId) {
    // Eight pets: six free ones with ids 301 to 306, one more than the five places, then one
    // without a usable id and one that is bound.
    json pets = json::array();
    for (int i = 0; i < 6; ++i) pets.push_back({{"id", 301 + i}, {"name", "Mascote"}});
    pets.push_back({{"id", 0}, {"name", "Sem id"}});
    pets.push_back({{"id", 399}, {"name", "Fixo"}, {"isBinded", 1}});
    loadPets(pets);
    const json& list = game->petsState->pets;
    ASSERT_EQ(list.size(), 8u);
    // tradeAddPet takes a position in the pet list, while the offer remembers ids. The position is
    // looked up by name and id so that the test doesn't depend on the order in which the state
    // keeps the pets. A pet not found gives -1, which tradeAddPet rejects, so the expectation
    // fails visibly.
    auto placeOf = [&](const std::string& name, std::int64_t id) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].value("name", "") == name && list[i].value("id", 0) == id) return static_cast<int>(i);
        return -1;
    };
    openTrade();
    // Valid positions are 0 to 7, so -1 and 8 are the nearest ones outside on either side.
    EXPECT_FALSE(game->tradeAddPet(-1));
    EXPECT_FALSE(game->tradeAddPet(8));
    // A pet with id 0 is taken as handled but gets neither a place nor a message. Had it used a
    // place, pet 305 would not have fitted below.
    EXPECT_TRUE(game->tradeAddPet(placeOf("Sem id", 0)));
    EXPECT_EQ(toast(), "");
    EXPECT_TRUE(game->tradeAddPet(placeOf("Fixo", 399)));
    EXPECT_EQ(toast(), "Mascote fixado não pode ser trocado.");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(game->tradeAddPet(placeOf("Mascote", 301 + i)));
    EXPECT_TRUE(game->tradeAddPet(placeOf("Mascote", 306)));
    EXPECT_EQ(toast(), "As 5 vagas de mascote estão cheias.");
    EXPECT_EQ(trade().tradePets.size(), 5u);
    EXPECT_TRUE(game->tradeOfferHasPet(305));
    EXPECT_FALSE(game->tradeOfferHasPet(306));
}

TEST_F(TradeTest, LockedOffersRefuseChangesAndPendingOnesDoNot) {
    openTrade();
    EXPECT_TRUE(game->tradeAddItem(5001));
    // Only the number is read from the typed text: the dot and the word are dropped, and 1500 is
    // sent.
    type("c-gold", "1.500 ouro");
    act("lock");
    // Still pending: the local offer may change (and then differs from the one sent).
    EXPECT_TRUE(game->tradeAddItem(5002));
    // The id of rm-item is a place in the offer, counted from 0. Place 0 holds 5001, so 5002 moves
    // up and is the one left.
    act("rm-item", "0");
    EXPECT_EQ(trade().tradeItems, (std::vector<std::int64_t>{5002}));
    act("lock");  // ignored while pending
    result("tradeLock", true, {{"flag", true}});
    EXPECT_TRUE(game->tradeAddItem(5004));
    EXPECT_EQ(toast(), "A oferta está travada.");
    act("rm-item", "0");
    EXPECT_EQ(trade().tradeItems, (std::vector<std::int64_t>{5002}));
    // Two clicks on lock must give one call, as the second came while the first was unanswered.
    const std::vector<json> locks = calls("tradeLock");
    ASSERT_EQ(locks.size(), 1u);
    // The call holds the offer as it was at the click: 5001 is in it although it was removed
    // later, and 5002 is not. Items are keyed by their place as text, "0" for the first.
    EXPECT_EQ(locks[0][1]["itemList"],
              json::parse(R"({"0": {"instanceId": 5001, "itemId": 5001, "type": "28", "stackNum": 12}})"));
    EXPECT_EQ(locks[0][1]["gold"], 1500);
}

// ---- pushes ----

TEST_F(TradeTest, MalformedPushesFallBackToDefaults) {
    push("onTradeAccept", json::array({"555", "Outro"}));  // an id that is not a number opens nothing
    EXPECT_FALSE(trade().tradeOpen);
    push("onTradeAccept", json("nada"));
    EXPECT_FALSE(trade().tradeOpen);
    // Neither the id nor the name has a usable type. The chat line falls back to "Jogador", and no
    // request is stored because there would be nobody to answer.
    push("onRequestTrade", json::array({nullptr, 7}));
    EXPECT_TRUE(chatHas("Jogador solicitou troca."));
    EXPECT_TRUE(game->socialState->socialRequests.empty());
    push("onTradeAccept", json::array({555}));
    ASSERT_TRUE(trade().tradeOpen);
    EXPECT_EQ(trade().tradePartnerName, "Outro");  // from the scene
    // A lock whose offer can't be read still counts as a lock, with an empty object as the offer.
    // The next push, where the arguments themselves are not an array, ends the same way.
    push("onTargetLock", json::array({"not an offer"}));
    EXPECT_TRUE(trade().tradePartnerLocked);
    EXPECT_EQ(trade().tradePartnerOffer, json::object());
    push("onTargetLock", json::object());
    EXPECT_EQ(trade().tradePartnerOffer, json::object());
    stepUndrawn();
    push("onTradeFail", json::array({json::object()}));
    EXPECT_FALSE(trade().tradeOpen);
    EXPECT_EQ(toast(), "Troca recusada.");
}

TEST_F(TradeTest, RequestsBecomePendingOrAreRefused) {
    push("onRequestTrade", json::array({555, "Outro"}));
    EXPECT_TRUE(chatHas("Outro solicitou troca."));
    ASSERT_EQ(game->socialState->socialRequests.size(), 1u);
    EXPECT_EQ(game->socialState->socialRequests[0].kind, kSocialRequestTrade);
    // A friend request sits in the same list, to show that replacing and removing trade requests
    // leaves the other kinds alone.
    push("onAddFriendRequest", json::array({json{{"fromId", 555}, {"fromName", "Outro"}}}));
    push("onRequestTrade", json::array({555, "Outro"}));  // the older one of the same player is replaced
    ASSERT_EQ(game->socialState->socialRequests.size(), 2u);
    push("onStopTrade", json::array({"Outro desistiu."}));  // no trade open: only the trade requests go
    ASSERT_EQ(game->socialState->socialRequests.size(), 1u);
    EXPECT_EQ(game->socialState->socialRequests[0].kind, kSocialRequestFriend);

    game->prefs["allowTrade"] = false;
    // With trades switched off the request leaves no trace in the chat, so the number of lines is
    // compared and not a particular text.
    const std::size_t lines = chatTexts().size();
    push("onRequestTrade", json::array({556, "Outra"}));
    EXPECT_EQ(chatTexts().size(), lines);
    // The setting is still off, yet the next request does get its chat line: an open trade is
    // looked at before the setting. The request is announced but not stored, so the list keeps
    // just the friend request.
    openTrade();
    push("onRequestTrade", json::array({557, "Terceiro"}));
    EXPECT_TRUE(chatHas("Terceiro solicitou troca."));
    EXPECT_EQ(game->socialState->socialRequests.size(), 1u);
    // One call for the whole sequence. A request during an open trade sends none, as
    // LeavingTheWorldForgetsTheTrade also shows.
    EXPECT_EQ(calls("tradeClear"), (std::vector<json>{{nullptr}}));
}

TEST_F(TradeTest, AnsweringATradeRequest) {
    push("onRequestTrade", json::array({555, "Outro"}));
    // Requests are answered by their serial, which is read from the state and not assumed.
    // Accepting removes the request, so the next one is again at place 0.
    game->socialAction("rq-ok", std::to_string(game->socialState->socialRequests.at(0).serial));
    push("onRequestTrade", json::array({556, "Outra"}));
    game->socialAction("rq-no", std::to_string(game->socialState->socialRequests.at(0).serial));
    EXPECT_TRUE(game->socialState->socialRequests.empty());
    EXPECT_EQ(calls("tradeAccept"), (std::vector<json>{{nullptr, 555}}));
    EXPECT_EQ(calls("tradeClear"), (std::vector<json>{{nullptr}}));
}

TEST_F(TradeTest, AcceptFromAnotherPartnerStartsAFreshTrade) {
    openTrade();
    ASSERT_TRUE(game->tradeAddItem(5001));
    openTrade();  // the same partner again: nothing changes
    EXPECT_EQ(trade().tradeItems.size(), 1u);
    // A different partner empties the offer, so an item meant for 555 can't end up before 556. The
    // switch is local: no tradeClear is sent for the trade that was replaced.
    push("onTradeAccept", json::array({556, "Outra"}));
    EXPECT_TRUE(trade().tradeOpen);
    EXPECT_EQ(trade().tradePartnerId, 556);
    EXPECT_TRUE(trade().tradeItems.empty());
    EXPECT_TRUE(calls("tradeClear").empty());
}

// ---- other ends of a trade ----

TEST_F(TradeTest, ABattleHidesTheWindowAndCancelsTheTrade) {
    openTrade();
    stepUndrawn();
    ASSERT_NE(trade().tradeDoc, nullptr);
    EXPECT_TRUE(ui.isDocumentVisible(trade().tradeDoc));
    push("onBattleStart", json::array({json{{"battleFieldId", "b1"}, {"cList", json::object()}}}));
    stepUndrawn();
    EXPECT_FALSE(trade().tradeOpen);
    // The document stays loaded and is only hidden, so it can still be asked about here.
    EXPECT_FALSE(ui.isDocumentVisible(trade().tradeDoc));
    EXPECT_EQ(calls("tradeClear"), (std::vector<json>{{nullptr}}));
}

TEST_F(TradeTest, TheBackKeyClosesOnlyThePasswordBox) {
    openTrade();
    lockBoth();
    act("confirm");
    type("m-pass", "12");
    ASSERT_TRUE(trade().tradePassOpen);
    game->handleBackKey();
    EXPECT_FALSE(trade().tradePassOpen);
    EXPECT_TRUE(trade().tradeOpen);
    // Closing the box also empties the field, so the two typed digits are not there when the box
    // opens again.
    EXPECT_EQ(getValueById(trade().tradeDoc, "m-pass"), "");
}

// Escape on the keyboard closes every window but a running trade: the trade
// with the other player goes on, nothing is sent to end it.
TEST_F(TradeTest, EscapeClosesTheOtherWindowsAndLeavesTheTrade) {
    openTrade();
    stepUndrawn();
    game->openCharacter();
    stepUndrawn();
    ASSERT_TRUE(trade().tradeOpen);
    ASSERT_TRUE(game->characterState->charOpen);
    // The key goes in through the queue, not through handleBackKey, so this covers the keyboard
    // path, which handles a trade differently from the back key.
    queuedKeyPress(ui, *game, SDLK_ESCAPE);
    stepUndrawn();
    EXPECT_FALSE(game->characterState->charOpen);
    EXPECT_TRUE(trade().tradeOpen);
    EXPECT_TRUE(ui.isDocumentVisible(trade().tradeDoc));
    EXPECT_TRUE(calls("tradeClear").empty());
}

TEST_F(TradeTest, APasswordNeverSentDoesNotOutliveItsTrade) {
    // The partner stops while the box holds a typed password; the map is
    // left while another one is typed: neither waits for the next trade.
    for (const bool leaveTheMap : {false, true}) {
        // Both ways of ending run in the same game, so the second round also shows that a trade
        // can be opened and locked again after the first one was stopped.
        openTrade();
        lockBoth();
        act("confirm");
        type("m-pass", "4321");
        ASSERT_TRUE(trade().tradePassOpen);
        if (leaveTheMap) {
            forgetTrade(*game);
        } else {
            push("onStopTrade", json::array());
        }
        EXPECT_FALSE(trade().tradeOpen);
        EXPECT_EQ(getValueById(trade().tradeDoc, "m-pass"), "") << "leaving the map: " << leaveTheMap;
    }
    // The box was never confirmed with m-ok, so no password may have reached the service in either
    // round.
    EXPECT_TRUE(calls("tradeConfirm").empty());
}

TEST_F(TradeTest, TheTradeOpensTheBagAndClosesItAgain) {
    // The bag has to be closed at the start; otherwise its being open later would not show that
    // the trade opened it.
    ASSERT_FALSE(game->inventoryState->bagOpen);
    openTrade();
    stepUndrawn();
    EXPECT_TRUE(game->inventoryState->bagOpen);
    act("cancel");
    stepUndrawn();
    EXPECT_FALSE(game->inventoryState->bagOpen);
    EXPECT_FALSE(trade().tradeOpen);
}

// ---- chat lines of a finished trade ----

TEST_F(TradeTest, FinishedTradeReportsBecomeLossThenGainLines) {
    // The gain is reported first but must be shown last. It is held back until the loss report
    // arrives, which writes its own line and then the waiting gain.
    EXPECT_TRUE(logTradeResult(*game, "Troca: voce RECEBEU de Outro: 1500 Ouro"));
    EXPECT_TRUE(logTradeResult(*game, "Troca: voce ENVIOU para Outro: [item:5001:1:Poção], 200 Prata"));
    const std::vector<std::string> lines = chatTexts();
    ASSERT_GE(lines.size(), 2u);
    // The chat keeps a tip without its tag.
    EXPECT_EQ(lines[lines.size() - 2], "Perder: [item:5001:1:Poção], 200 Prata");
    EXPECT_EQ(lines.back(), "Ganhar: 1500 Ouro");

    // A gain report alone waits 0.3 s of game time; a second one replaces it.
    EXPECT_TRUE(logTradeResult(*game, "Troca: voce RECEBEU de Outro: 1 Prata"));
    EXPECT_TRUE(logTradeResult(*game, "Troca: voce RECEBEU de Outro: 2 Prata"));
    stepUndrawn(0.1);
    EXPECT_FALSE(chatHas("Ganhar: 2 Prata"));
    // Four more frames bring the total to 0.5 s, past the 0.3 s wait, so the gain is written
    // although no loss report came.
    for (int i = 0; i < 4; ++i) stepUndrawn(0.1);
    EXPECT_TRUE(chatHas("Ganhar: 2 Prata"));
    EXPECT_FALSE(chatHas("Ganhar: 1 Prata"));

    // False means that the text is not a complete trade report, here for want of a list after the
    // name, and that the caller has to show it.
    EXPECT_FALSE(logTradeResult(*game, "Troca: voce ENVIOU para Outro sem lista"));
    EXPECT_FALSE(logTradeResult(*game, "Troca: voce ENVIOU para "));
    EXPECT_FALSE(logTradeResult(*game, "Bem-vindo"));
    // The service's push shows such a text as a plain system line.
    push("onSystemSay", json::array({"Troca: voce ENVIOU para Outro sem lista"}));
    EXPECT_TRUE(chatHas("Troca: voce ENVIOU para Outro sem lista"));
}

TEST_F(TradeTest, TheChatHookReportsAMadeUpTradeOnce) {
    setEnv("QZ_TRADE_CHATTEST", "1");
    // The made-up gain names a pet, so one has to be in the list before the frames run.
    loadPets(json::array({{{"id", 301}, {"name", "Lobo"}, {"color", 3}}}));
    // Twelve seconds of game time leave room for a second report, which the counts below would
    // reveal.
    for (int i = 0; i < 12; ++i) stepUndrawn(1.0);
    const std::vector<std::string> lines = chatTexts();
    int losses = 0, gains = 0;
    for (const std::string& line : lines) {
        // rfind with position 0 tests only the start of the line, so this is a prefix check. The
        // money at the end is looked for separately because the text between depends on the item.
        if (line.rfind("Perder: [item:5001:", 0) == 0 && line.find(", 200 Prata") != std::string::npos) ++losses;
        if (line.rfind("Ganhar: [pet:301:", 0) == 0 && line.find(", 1500 Ouro") != std::string::npos) ++gains;
    }
    EXPECT_EQ(losses, 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(gains, 1) << ::testing::PrintToString(lines);
}

TEST_F(TradeTest, LeavingTheWorldForgetsTheTrade) {
    openTrade();
    stepUndrawn();
    ASSERT_TRUE(game->tradeAddItem(5001));
    push("onRequestTrade", json::array({556, "Outra"}));
    forgetTrade(*game);
    EXPECT_FALSE(trade().tradeOpen);
    // Forgetting goes further than closing: the partner and the offer are dropped as well, so
    // nothing of this trade is left for the next map.
    EXPECT_EQ(trade().tradePartnerId, 0);
    EXPECT_TRUE(trade().tradeItems.empty());
    EXPECT_FALSE(ui.isDocumentVisible(trade().tradeDoc));
    EXPECT_TRUE(calls("tradeClear").empty());
}

}  // namespace
}  // namespace qz::test
