// Washing the magic weapon: the actions of the washing document, the gold
// confirmations and costs, the calls sent, what the results change and the
// markup drawn from that state.
#include <gtest/gtest.h>

#include "support/ModalClicks.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/WeaponViews.h"
#include "hud/HudState.h"
#include "tests/character/weapon/WeaponFixture.h"

namespace qz::test {
namespace weapon_washing {

using json = nlohmann::json;

// Washing is exercised as a loop: openWith opens item 88 and answers with its slots, lavAction
// plays the buttons, rpcCalls reads what was sent, and reply feeds back the results. What changes
// is kept in cs().weapon, chiefly the slots, locks, pending result and batch options. The drawing
// is checked either through lavMarkup, which builds the text from the game's state, or through
// markup(), which reads what the document holds. Gold actions may first raise a confirmation, and
// then the call leaves after answer("go").
const json kAttack = {{"propType", 4}, {"propVal", 120}, {"tier", 1}};
// Differs from kAttack in type, value and tier, so slots that were swapped would be noticed. It is
// drawn as "HP +800", kAttack as "Ataque +120".
const json kLife = {{"propType", 1}, {"propVal", 800}, {"tier", 2}};

class WashingTest : public WeaponTest {
protected:
    // The washing window of item 88 with these slots, as the service describes them.
    void openWith(const json& info) {
        game->mwOpen(2, 88, "Anel", "", 2);
        const std::vector<json> calls = rpcCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], (json{{"method", "showMWInfo"}, {"args", json::array({nullptr, 88})}}));
        reply("showMWInfo", info);
    }
    std::string markup() { return inner(cs().weapon.lavDoc, "dyn"); }
    std::string toast() { return game->hud->toastText; }
    // The player's answer to the confirmation on screen.
    void answer(const std::string& act) {
        ASSERT_TRUE(game->isModalOpen()) << "no confirmation on screen";
        ASSERT_TRUE(clickModal(*game, act)) << "no button " << act;
    }
    // Sends an inventory of a single stack. Template 3740 is the item that refineStoneCount
    // counts.
    void stones(int n) {
        game->handleEvent(NetEvent{
            "qz:inventory", json{{"inventory", {{"items", json::array({{{"templateId", 3740}, {"count", n}, {"instanceId", 5}}})}}}}});
    }
};

TEST_F(WashingTest, OpeningAsksForTheSlotsAndDrawsThem) {
    // There is no succ2, so slot 2 must be null and draws no lock. The ranges are keyed by
    // propType: "4" matches kAttack and gives it the 20–300 text.
    openWith(json{{"succ0", kAttack}, {"succ1", kLife}, {"ranges", {{"4", {{"min", 20}, {"max", 300}}}}},
                  {"activateGold", 30}});
    ASSERT_NE(cs().weapon.lavDoc, nullptr);
    EXPECT_TRUE(cs().weapon.lavDoc->IsVisible());
    EXPECT_EQ(cs().mwMode, 2);
    EXPECT_EQ(cs().weapon.mwSlots[0], kAttack);
    EXPECT_TRUE(cs().weapon.mwSlots[2].is_null());
    EXPECT_EQ(cs().weapon.mwActivateGold, 30);
    const std::string m = lavMarkup(*game);
    EXPECT_NE(m.find("faixa 20–300"), std::string::npos);
    EXPECT_NE(m.find("ATIVAR · 30 OURO"), std::string::npos);
    EXPECT_NE(m.find("Ataque +120"), std::string::npos);
    EXPECT_EQ(count(m, "data-act=\"lock\""), 2);
    EXPECT_EQ(count(markup(), "data-act=\"lock\""), 2);  // what the document holds
}

// Out-of-range ids go to the nearest slot: 7 locks slot 2 and -3 locks slot 0. With three filled
// slots and two locks, one is free.
TEST_F(WashingTest, LockIdsAreClampedToTheThreeSlots) {
    openWith(json{{"succ0", kAttack}, {"succ1", kLife}, {"succ2", kLife}});
    game->lavAction("lock", "7");
    game->lavAction("lock", "-3");
    EXPECT_EQ(cs().weapon.mwLocks, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(lavFreeSlots(*game), 1);
}

TEST_F(WashingTest, GoldWashAsksFixedAmountsAndSendsTheLocksOfTheAction) {
    openWith(json{{"succ0", kAttack}, {"succ2", kLife}});
    game->lavAction("lock", "0");
    // Empty slots do not count as free: slot 1 is missing and slot 0 is locked, which leaves slot
    // 2.
    EXPECT_EQ(lavFreeSlots(*game), 1);
    // The document has no costStone, so the built-in cost for one free slot applies.
    EXPECT_EQ(lavStoneCost(*game, 1), 5);
    game->lavAction("gold", "");
    game->lavAction("reroll", "");
    EXPECT_NE(modalMessage(*game).find("25"), std::string::npos) << modalMessage(*game);
    game->lavAction("lock", "0");  // changed while the question is open
    answer("go");
    std::vector<json> calls = rpcCalls();
    ASSERT_EQ(calls.size(), 1u);
    // The call carries the locks as they were when reroll was pressed. Slot 0 was unlocked while
    // the question was open, and the first flag is still true.
    EXPECT_EQ(calls[0], (json{{"method", "succinctMW"}, {"args", json::array({nullptr, 88, json::array({true, false, false}), true})}}));
    // Locks slot 0 again, since the toggle during the question had left it open.
    game->lavAction("lock", "0");
    game->lavAction("batch", "");
    // The batch question names ten times the single price, 10 x 25 = 250. Cancelling it must send
    // nothing.
    EXPECT_NE(modalMessage(*game).find("250"), std::string::npos) << modalMessage(*game);
    answer("cancel");
    EXPECT_TRUE(methods().empty());
}

// The one filled slot is locked, so no slot is free to be washed. Even with gold chosen there is
// no price to confirm, and the request goes out at once.
TEST_F(WashingTest, NoFreeSlotSendsWithoutAQuestion) {
    openWith(json{{"succ0", kAttack}});
    game->lavAction("lock", "0");
    game->lavAction("gold", "");
    game->lavAction("reroll", "");
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(methods(), std::vector<std::string>{"succinctMW"});
    const std::string m = lavMarkup(*game);
    EXPECT_NE(m.find("Todos travados: destrave um cadeado para lavar."), std::string::npos);
    // Each position is counted by itself, so both places must hold exactly one button with the
    // inert none action.
    EXPECT_EQ(count(m, "data-act=\"none\" style=\"left:70.0dp"), 1);
    EXPECT_EQ(count(m, "data-act=\"none\" style=\"left:230.0dp"), 1);
}

TEST_F(WashingTest, ActivationAsksItsGoldThenRefreshes) {
    // No activateGold is given here, and the question then names 20.
    openWith(json{{"succ0", kAttack}});
    game->lavAction("activate", "1");
    EXPECT_NE(modalMessage(*game).find("20"), std::string::npos);
    answer("go");
    const std::vector<json> calls = rpcCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (json{{"method", "activateMWPro"}, {"args", json::array({nullptr, 88, 1})}}));
    EXPECT_EQ(cs().mwMode, 2);  // back to washing after the question closed
    reply("activateMWPro", json{{"flag", true}, {"starUp", 1}});
    EXPECT_EQ(toast(), "Atributo laranja! +1 estrela.");
    // Success asks for the slots again, because the reply itself does not carry the new attribute.
    // The failed reply below leaves the slots as they are and asks for nothing.
    EXPECT_EQ(methods(), std::vector<std::string>{"showMWInfo"});
    reply("activateMWPro", json{{"flag", false}});
    EXPECT_EQ(toast(), "Falha ao ativar.");
    EXPECT_TRUE(methods().empty());
}

TEST_F(WashingTest, SingleWashPendsThenSaves) {
    openWith(json{{"succ0", kAttack}, {"succ1", kLife}});
    // Saving with nothing pending shows a toast and sends no call.
    game->lavAction("save", "");
    EXPECT_EQ(toast(), "Lave primeiro: nao ha refino para salvar.");
    EXPECT_TRUE(methods().empty());
    reply("succinctMW", json{{"flag", false}, {"message", "Sem pedras."}});
    EXPECT_EQ(toast(), "Sem pedras.");
    EXPECT_TRUE(cs().weapon.mwPending.is_null());
    const json better = {{"propType", 4}, {"propVal", 100}, {"tier", 2}};
    // The succ0 and succ1 keys of newPro are stored under "0" and "1". An attribute that is not an
    // object, such as the text in succ1, is kept as null rather than spoiling the whole result.
    reply("succinctMW", json{{"flag", true}, {"newPro", {{"succ0", better}, {"succ1", "x"}}}});
    ASSERT_TRUE(cs().weapon.mwPending.is_object());
    EXPECT_EQ(cs().weapon.mwPending["0"], better);
    EXPECT_TRUE(cs().weapon.mwPending["1"].is_null());
    const std::string m = markup();
    EXPECT_NE(m.find("MELHOR"), std::string::npos);  // lower value, higher tier
    EXPECT_NE(m.find("SALVAR NOVO"), std::string::npos);
    // Locks are not drawn while a result is waiting to be saved.
    EXPECT_EQ(count(m, "data-act=\"lock\""), 0);
    game->lavAction("save", "");
    const std::vector<json> calls = rpcCalls();
    ASSERT_EQ(calls.size(), 1u);
    // The argument 1 saves the pending result; closing the window sends -1 to drop it.
    EXPECT_EQ(calls[0], (json{{"method", "onSureSuccinctMW"}, {"args", json::array({nullptr, 1})}}));
    // The content of this reply does not matter: even a plain text clears the pending result,
    // resets the choice and asks for the slots again.
    reply("onSureSuccinctMW", json("qualquer"));
    EXPECT_EQ(toast(), "Refino aplicado ao acessorio.");
    EXPECT_TRUE(cs().weapon.mwPending.is_null());
    EXPECT_EQ(cs().weapon.mwSureChoice, 0);
    EXPECT_EQ(methods(), std::vector<std::string>{"showMWInfo"});
}

// All 14 options are counted in the heading, but only the first ten get a button, so the last one
// drawn has data-id 9.
TEST_F(WashingTest, BatchShowsTenOfItsOptionsAndPicks) {
    openWith(json{{"succ0", kAttack}, {"succ1", kLife}});
    json options = json::array();
    for (int i = 0; i < 14; ++i) options.push_back({{"succ0", {{"propType", 6}, {"propVal", i}, {"tier", 3}}}});
    reply("succinctMWBatch", json{{"flag", true}, {"options", options}});
    const std::string m = lavMarkup(*game);
    EXPECT_NE(m.find("escolha UMA das 14 opções"), std::string::npos);
    EXPECT_EQ(count(m, "data-act=\"pick\""), 10);
    EXPECT_NE(m.find("data-id=\"9\" style=\"left:304.0dp; top:312.0dp; width:272.0dp; height:42.0dp;\""),
              std::string::npos);
    EXPECT_EQ(count(m, "HP +800"), 10);  // slot 1 is not in the options: its current attribute shows
    game->lavAction("pick", "3");
    EXPECT_EQ(rpcCalls()[0], (json{{"method", "pickSuccinctMW"}, {"args", json::array({nullptr, 3})}}));
    reply("pickSuccinctMW", json{{"flag", true}});
    // Null means that no batch is open, which is different from the empty array at the end of this
    // test. A pick sends no showMWInfo of its own, unlike a save.
    EXPECT_TRUE(cs().weapon.mwBatch.is_null());
    EXPECT_TRUE(methods().empty());
    reply("succinctMWBatch", json{{"flag", true}});  // no options: an empty chooser
    EXPECT_TRUE(cs().weapon.mwBatch.is_array());
    EXPECT_TRUE(cs().weapon.mwBatch.empty());
}

TEST_F(WashingTest, ClosingDropsPendingThenBatchAndHides) {
    openWith(json{{"succ0", kAttack}});
    // Neither reply has a flag, and both are still taken as results; a refusal has to say flag
    // false.
    reply("succinctMW", json{{"newPro", {{"succ0", kLife}}}});
    reply("succinctMWBatch", json{{"options", json::array({json::object()})}});
    game->lavAction("close", "");
    const std::vector<json> calls = rpcCalls();
    ASSERT_EQ(calls.size(), 2u);
    // Both results are given up with -1, the pending one first, so the service is not left waiting
    // for a choice.
    EXPECT_EQ(calls[0], (json{{"method", "onSureSuccinctMW"}, {"args", json::array({nullptr, -1})}}));
    EXPECT_EQ(calls[1], (json{{"method", "pickSuccinctMW"}, {"args", json::array({nullptr, -1})}}));
    EXPECT_FALSE(cs().weapon.lavDoc->IsVisible());
    EXPECT_EQ(cs().mwMode, 0);
    EXPECT_FALSE(cs().weapon.mwForward);
    // Results after closing still update the state but draw nothing and ask nothing.
    reply("showMWInfo", json{{"succ0", kLife}});
    // With the window closed a late showMWInfo is ignored: slot 0 keeps kAttack, not the kLife
    // just sent.
    EXPECT_EQ(cs().weapon.mwSlots[0], kAttack);
}

TEST_F(WashingTest, MalformedRepliesEndOnlyTheirOwnHandling) {
    openWith(json("lixo"));
    EXPECT_TRUE(cs().weapon.mwSlots[0].is_null());
    // An array has no newPro, yet the wash still leaves an object pending, not null.
    reply("succinctMW", json::array({1, 2}));
    EXPECT_TRUE(cs().weapon.mwPending.is_object());
    reply("pickSuccinctMW", json());
    // Fields are judged one by one: the good succ0 is taken, while the unusable gold becomes 0 and
    // the unusable stone cost falls back to 5.
    reply("showMWInfo", json{{"succ0", kAttack}, {"ranges", 5}, {"activateGold", "x"}, {"costStone", {{"1", "x"}}}});
    EXPECT_EQ(cs().weapon.mwSlots[0], kAttack);
    EXPECT_EQ(cs().weapon.mwActivateGold, 0);
    EXPECT_EQ(lavStoneCost(*game, 1), 5);
    // A cost written as digits in a text is accepted, unlike the "x" before it.
    reply("showMWInfo", json{{"costStone", {{"1", "6"}}}});
    EXPECT_EQ(lavStoneCost(*game, 1), 6);
}

// The width is kept as text because it is searched for in the markup exactly as printed, such as
// "90.0".
struct TagCase {
    const char* what;
    json current;
    json fresh;
    bool locked;
    const char* tag;
    const char* width;
};

// WashingTest already derives from the gtest Test class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class WashingTagTest : public WashingTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(WashingTagTest, ComparesPendingWithCurrent) {
    const TagCase& c = GetParam();
    openWith(json{{"succ0", c.current}});
    // The lock goes on before the result arrives, in the order a player would do it, as no lock
    // buttons are drawn while a result is pending.
    if (c.locked) game->lavAction("lock", "0");
    reply("succinctMW", json{{"newPro", {{"succ0", c.fresh}}}});
    const std::string m = lavMarkup(*game);
    EXPECT_NE(m.find(std::string("width:") + c.width + "dp; color:"), std::string::npos) << c.what;
    // The closing bracket and the end tag pin the whole label, so "NOVO" cannot match inside
    // "SALVAR NOVO".
    EXPECT_NE(m.find(std::string(">") + c.tag + "</div>"), std::string::npos) << c.what << "\n" << m;
}

// With the same type, 130 against 120 counts as better even at a lower tier, and 10 as worse.
// Another type is plain "NOVO", but tier 3 takes the orange label first, although that row's type
// differs too, and needs the wider 130.0 box. An unchanged value reads "TRAVADO" instead of
// "IGUAL" when its slot is locked.
INSTANTIATE_TEST_SUITE_P(
    Table, WashingTagTest,
    ::testing::Values(
        TagCase{"higher value", kAttack, json{{"propType", 4}, {"propVal", 130}, {"tier", 0}}, false, "MELHOR", "90.0"},
        TagCase{"lower value", kAttack, json{{"propType", 4}, {"propVal", 10}, {"tier", 0}}, false, "PIOR", "90.0"},
        TagCase{"another type", kAttack, json{{"propType", 6}, {"propVal", 10}, {"tier", 0}}, false, "NOVO", "90.0"},
        TagCase{"orange", kAttack, json{{"propType", 9}, {"propVal", 1}, {"tier", 3}}, false, "LARANJA +1 ESTRELA",
                "130.0"},
        TagCase{"unchanged", kAttack, kAttack, false, "IGUAL", "90.0"},
        TagCase{"unchanged locked", kAttack, kAttack, true, "TRAVADO", "90.0"}));

TEST_F(WashingTest, HeaderCostsAndButtonsFollowTheState) {
    stones(3);
    EXPECT_EQ(game->refineStoneCount(), 3);
    // The name is left empty so that the header has to fall back to "Artefato".
    game->mwOpen(2, 88, "", "", 12);
    // Discards the opening request; its content is checked in openWith.
    rpcCalls();
    // Two filled, unlocked slots look up costStone under "2", so the wash costs 4 stones. The
    // player has 3, which turns the cost red and switches off both wash buttons.
    reply("showMWInfo", json{{"succ0", {{"propType", 1}, {"propVal", 5}, {"tier", 3}}},
                             {"succ1", {{"propType", 99}, {"tier", 7}}},
                             {"costStone", {{"2", 4}}}});
    const std::string m = lavMarkup(*game);
    EXPECT_NE(m.find("color:#7cf3ff; text-align:left; font-weight:bold;\">Artefato"), std::string::npos);
    EXPECT_EQ(count(m, "img/star-on.png"), 2);
    EXPECT_EQ(count(m, "img/star-off.png"), 1);
    // Slot 1 has an unknown type and no value, so it is drawn with the generic name and 0.
    EXPECT_NE(m.find("Atributo +0"), std::string::npos);
    EXPECT_NE(m.find("color:#ff8a7a;\">4 Pedra de refino"), std::string::npos);
    EXPECT_NE(m.find("(você tem 3)"), std::string::npos);
    EXPECT_NE(m.find("class=\"btn off\" data-act=\"reroll\""), std::string::npos);
    EXPECT_NE(m.find("class=\"btn off\" data-act=\"batch\""), std::string::npos);
    // Paying with gold takes the stones out of the question: reroll becomes usable with the same 3
    // stones, and the batch price is 10 x 20 = 200.
    game->lavAction("gold", "");
    const std::string gold = lavMarkup(*game);
    EXPECT_NE(gold.find("20 Ouro</span> (10x = 200)"), std::string::npos);
    EXPECT_NE(gold.find("class=\"btn pri\" data-act=\"reroll\""), std::string::npos);
    EXPECT_NE(gold.find("class=\"tog on\""), std::string::npos);
}

}  // namespace weapon_washing
}  // namespace qz::test
