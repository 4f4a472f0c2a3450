// The equipment operations tab: the picks of an operation's equipment,
// material, hole and gem, the steppers, the equipment and material pick
// lists, the calls that go out from a click with their refusals, and the
// replies of those calls and of the seal data.
#include "ForgeFixture.h"

#include "util/TestHooks.h"
#include "support/ModalAuto.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace qz::test {
namespace {

using json = nlohmann::json;

// The bound flag goes out under the key "binded", which decides whether the opening page accepts
// the piece. An empty name leaves the "name" key out altogether instead of sending an empty text.
// The first character is read directly, so name may be empty but must not be null.
json equip(std::int64_t iid, int bound, const char* name = "") {
    json e = {{"instanceId", iid}, {"templateType", "18"}, {"kind", 1}, {"binded", bound}};
    if (*name) e["name"] = name;
    return e;
}

// Tests take entries by position ([0] is the unbound 41, [2] the first star stone stack) and rely
// on the totals, so a new entry belongs at the end and must not disturb them. The stone stacks of
// 2 and 0 make starStoneCount() 2 + 1 = 3, and 610 is the one seal material the material list can
// offer.
const json& bagDoc() {
    static const json doc = json::array({
        equip(41, 0, "Espada"),
        equip(42, 1),
        {{"instanceId", 500}, {"templateId", 5}, {"itemType", 508}, {"stackNum", 2}},
        {{"instanceId", 501}, {"templateId", 5}, {"itemType", 508}, {"stackNum", 0}},
        {{"instanceId", 600}, {"templateId", 8001}, {"itemType", 503}, {"color", 2}},
        {{"instanceId", 610}, {"templateId", 101}, {"itemType", 601}, {"stackNum", 4}, {"name", "Pedra"}},
    });
    return doc;
}

// Worn items out of order, one under the key "pos", one whose first key
// is 0 and one outside slots 1 to 12.
const json& wornDoc() {
    // Filtered and sorted, this yields slots 2, 3 and 7 with instances 20, 30 and 70; the numbered
    // answers given to the pick lists further down rest on that order. The third entry has its 0
    // passed over for "slotPosition" and its instance read from "id".
    static const json doc = {{"slots", json::array({{{"position", 7}, {"instanceId", 70}, {"name", "Elmo"}},
                                               {{"pos", 3}, {"instanceId", 30}},
                                               {{"position", 0}, {"slotPosition", 2}, {"id", 20}},
                                               {{"position", 13}, {"instanceId", 130}}})}};
    return doc;
}

// Tests bring the panel to one operation with onSide(), replay tables of acts through click()
// where single and double clicks are mixed, and then read the panel's fields, the toast and the
// recorded calls.
class ForgeSocketTest : public ForgeViewTest {
protected:
    // The order matters: bag and worn items arrive before the page is chosen, and the tab comes
    // before the side, because entering tab 1 from another tab puts the side back to its first
    // operation. The check on the side is a non-fatal one, since a fatal assertion cannot stand in
    // a function that returns a value.
    Forge& onSide(const std::string& side, const json& bag = bagDoc(), const json& worn = wornDoc()) {
        Forge& p = loaded();
        inventory({{"items", bag}});
        game->handleEvent({"qz:equipment", json{{"equipment", worn}}});
        act(p, "tab", "1");
        act(p, "side", side);
        EXPECT_EQ(p.side, side);
        return p;
    }
    // The acts of a click or, for side-list cells, a double click.
    void click(Forge& p, const std::string& a, const std::string& id) {
        // A search that may match only at position 0 is a prefix test, so "aux", "auxbag", "auxeq"
        // and "auxstar" go through pick(), while "sealset" or "starqty" is a single act.
        if (a.rfind("aux", 0) == 0)
            pick(p, a, id);
        else
            act(p, a, id);
    }
};

TEST_F(ForgeSocketTest, WornListKeepsSlotsOneToTwelveInOrderAndStarsTakeEachItemOnce) {
    // The bag holds 41, a second copy of the worn 70 and a stone stack. The stack is no equipment
    // and the copy is already listed as worn, so 41 is all the bag adds to the star candidates.
    Forge& p = onSide("star", json::array({bagDoc()[0], equip(70, 1), bagDoc()[2]}));
    std::vector<int> slots;
    for (const Forge::EquipEntry& e : p.equippedItems()) slots.push_back(e.slotId);
    EXPECT_EQ(slots, (std::vector<int>{2, 3, 7})) << "\"pos\" and a later key count; slot 13 does not";
    std::vector<std::int64_t> stars;
    // Worn pieces come first in slot order, then those of the bag. Even a worn candidate carries
    // slot 0 here, so the star page addresses a piece by its instance and not by its slot.
    for (const Forge::EquipEntry& e : p.starCandidates()) {
        stars.push_back(e.instanceId);
        EXPECT_EQ(e.slotId, 0);
        EXPECT_EQ(e.source, "star");
    }
    EXPECT_EQ(stars, (std::vector<std::int64_t>{20, 30, 70, 41})) << "the bag's copy of 70 is not listed twice";
}

TEST_F(ForgeSocketTest, OnlyTheEquipmentTabTakesItsActs) {
    Forge& p = loaded();
    // The steppers start at two stones and hole 0, so an act that leaked through from any of these
    // tabs would show as 3 in either field. The same "starqty" act on tab 1 afterwards proves that
    // it does work where it belongs.
    for (const char* other : {"0", "2", "3", "4"}) {
        act(p, "tab", other);
        act(p, "starqty", "1");
        act(p, "sealhole", "3");
        EXPECT_EQ(p.starQty, 2) << "tab " << other;
        EXPECT_EQ(p.sealHole, 0) << "tab " << other;
    }
    act(p, "tab", "1");
    act(p, "starqty", "1");
    EXPECT_EQ(p.starQty, 3);
    // A false return means "not mine": the caller then goes on to the other handlers. Returning
    // true for "tab" would keep the tab bar from working while this tab is open.
    EXPECT_FALSE(p.sockAction("craft", "")) << "an act of another tab goes on through the dispatch";
    EXPECT_FALSE(p.sockAction("tab", "2"));
}

// The rows pin these ranges: 2 to 5 stones, target 1 to 12, soul mode 1 or 2, upgrade and prefix
// slots 0 to 2. The steppers take a delta (12 - 3 = 9), while the modes, slots and holes take the
// value itself. Deltas at or beyond the limits of an int must end at the nearer end of the range
// and not wrap, and text that is no number reads as 0 before the range is applied.
TEST_F(ForgeSocketTest, SteppersAndModesStayInTheirRanges) {
    Forge& p = onSide("upgrade");
    const struct {
        std::vector<std::pair<const char*, const char*>> acts;
        // A pointer to member lets one table check six different fields; p.*c.field reads the one
        // the row names.
        int Forge::* field;
        int expected;
    } cases[] = {
        {{{"starqty", "-1"}}, &Forge::starQty, 2},
        {{{"starqty", "1"}, {"starqty", "1"}}, &Forge::starQty, 4},
        {{{"starqty", "1"}, {"starqty", "1"}, {"starqty", "1"}, {"starqty", "1"}}, &Forge::starQty, 5},
        {{{"starqty", "-99999999999999999999"}}, &Forge::starQty, 2},
        {{{"starqty", "2147483647"}}, &Forge::starQty, 5},
        {{{"startarget", "1"}}, &Forge::starTarget, 12},
        {{{"startarget", "-3"}}, &Forge::starTarget, 9},
        {{{"startarget", "-2147483648"}}, &Forge::starTarget, 1},
        {{{"soulmode", "2"}}, &Forge::soulMode, 2},
        {{{"soulmode", "2"}, {"soulmode", "1"}}, &Forge::soulMode, 1},
        {{{"soulmode", "2"}, {"soulmode", "3"}}, &Forge::soulMode, 1},
        {{{"soulmode", "2"}, {"soulmode", "dois"}}, &Forge::soulMode, 1},
        {{{"upgslot", "7"}}, &Forge::upgradeSlot, 2},
        {{{"upgslot", "1"}, {"upgslot", "-1"}}, &Forge::upgradeSlot, 0},
        {{{"prefslot", "1"}}, &Forge::prefixSlot, 1},
        {{{"prefslot", "9"}}, &Forge::prefixSlot, 2},
        {{{"sealhole", "11"}}, &Forge::sealHole, 11},
        {{{"sealhole", "4"}, {"sealhole", "furo"}}, &Forge::sealHole, 0},
    };
    // One panel serves every row, so each row has to begin from the same values. Overshooting does
    // the reset: "-9" lands on the floor of 2 stones and "99" on the top target of 12, whatever
    // the row before left behind.
    for (const auto& c : cases) {
        // Back to the start values through the same acts.
        for (const auto& [a, id] : {std::pair{"starqty", "-9"}, {"startarget", "99"}, {"soulmode", "1"},
                                     {"upgslot", "0"}, {"prefslot", "0"}, {"sealhole", "0"}})
            act(p, a, id);
        std::string trail;
        for (const auto& [a, id] : c.acts) {
            act(p, a, id);
            trail += std::string(a) + " " + id + "; ";
        }
        EXPECT_EQ(p.*c.field, c.expected) << trail;
    }
}

// A pick is held in one of two ways: a worn piece as its slot with instance 0, a bag piece as its
// instance with slot 0. A refused or unreadable pick must leave the former one whole, which the
// rows show as slot 7 with instance 0. Opening takes a bag piece only when it is bound, and an
// unknown instance such as 99 gets the same refusal as the unbound 41.
TEST_F(ForgeSocketTest, SideListPicksFollowTheOperation) {
    Forge& p = onSide("upgrade");
    const struct {
        const char* side;
        const char* act;
        const char* id;
        int slot;
        std::int64_t instance;
        const char* toast;  // null: no message
    } cases[] = {
        {"open", "auxbag", "41", 7, 0, "Este item precisa estar Fixado para abrir engaste."},
        {"open", "auxbag", "99", 7, 0, "Este item precisa estar Fixado para abrir engaste."},
        {"open", "auxbag", "42", 0, 42, nullptr},
        {"upgrade", "auxbag", "41", 0, 41, nullptr},
        {"gem", "auxbag", "41", 0, 41, nullptr},
        {"remove", "auxbag", "42", 0, 42, nullptr},
        {"remove", "auxeq", "3", 7, 0, "Desequipe o item para desmontar (so equipamento da bolsa)."},
        {"star", "auxbag", "41", 7, 0, "Equipe o item primeiro para realizar o engaste."},
        {"signature", "auxbag", "-5", 7, 0, "Equipe o item primeiro para realizar o engaste."},
        {"gem", "auxeq", "3", 3, 0, nullptr},
        {"gem", "auxeq", "0", 7, 0, nullptr},
        {"soul", "auxeq", "x", 7, 0, nullptr},
    };
    for (const auto& c : cases) {
        // Slot 7 has to be picked on a page that accepts worn pieces; the dismantling page of some
        // rows would refuse it. The change to the row's own page afterwards keeps the pick.
        act(p, "side", "upgrade");
        pick(p, "auxeq", "7");  // the pick a refusal keeps
        // Without slot 7 in place first, a row expecting "still 7" would say nothing about the
        // refusal, so the test stops here.
        ASSERT_EQ(p.auxSlotId, 7);
        act(p, "side", c.side);
        game->hud->toastText.clear();
        pick(p, c.act, c.id);
        const std::string at = std::string(c.side) + " " + c.act + " " + c.id;
        EXPECT_EQ(p.auxSlotId, c.slot) << at;
        EXPECT_EQ(p.auxInstanceId, c.instance) << at;
        EXPECT_EQ(toast(), c.toast ? c.toast : "") << at;
    }
}

TEST_F(ForgeSocketTest, GemAndRefineCallsGoOutOnlyWithEveryChoiceMade) {
    // Nothing worn at first: the gem page picks the lowest worn slot by itself.
    Forge& p = onSide("gem", bagDoc(), json::object());
    // The steps build on each other and must stay in this order. They show equipment asked for
    // first, then the hole, then the gem. Arguments 1 and 4 are the slot and the instance, so the
    // worn piece sends 7 and 0, and the bag piece 0 and 41. Refining refuses that bag piece, yet
    // goes out for worn slot 7 with no hole chosen.
    const struct {
        const char* act;
        const char* id;
        const char* toast;   // null: no message
        const char* method;  // null: nothing sent
        json args;
    } steps[] = {
        {"sealset", "", "Escolha um equipamento.", nullptr, nullptr},
        {"auxeq", "7", nullptr, nullptr, nullptr},
        {"sealset", "", "Selecione um furo na grade.", nullptr, nullptr},
        {"sealhole", "4", nullptr, nullptr, nullptr},
        {"sealset", "", "Selecione uma gema na mochila.", nullptr, nullptr},
        {"aux", "600", nullptr, nullptr, nullptr},
        {"sealset", "", nullptr, "equipJewelSet", json::array({nullptr, 7, 4, 600, 0})},
        {"sealrm", "", nullptr, "equipJewelRemove", json::array({nullptr, 7, 4, 0})},
        {"auxbag", "41", nullptr, nullptr, nullptr},
        {"sealset", "", nullptr, "equipJewelSet", json::array({nullptr, 0, 4, 600, 41})},
        {"sealrefine", "", "Escolha um equipamento.", nullptr, nullptr},
        {"sealhole", "-1", nullptr, nullptr, nullptr},
        {"sealrm", "", "Selecione um furo com gema.", nullptr, nullptr},
        {"auxeq", "7", nullptr, nullptr, nullptr},
        {"sealrefine", "", nullptr, "stoneSealSuccinct", json::array({nullptr, 7, 3, 0})},
        {"upgpreview", "", "Coloque os 3 materiais para ver a previa das chances.", nullptr, nullptr},
    };
    for (const auto& s : steps) {
        // Worn items arrive just before the first worn pick. Sent any earlier, the gem page would
        // choose a slot by itself and the opening "Escolha um equipamento." could not be seen.
        if (std::string(s.act) == "auxeq" && p.equippedItems().empty())
            game->handleEvent({"qz:equipment", json{{"equipment", wornDoc()}}});
        game->hud->toastText.clear();
        // "equipJewelSet" is sent twice in the table, so each step compares with the number of
        // calls before it: exactly one more, and that one is the last.
        const std::size_t before = s.method ? calls(s.method).size() : 0;
        click(p, s.act, s.id);
        const std::string at = std::string(s.act) + " " + s.id;
        EXPECT_EQ(toast(), s.toast ? s.toast : "") << at;
        if (!s.method) continue;
        const std::vector<json> sent = calls(s.method);
        ASSERT_EQ(sent.size(), before + 1) << at;
        EXPECT_EQ(sent.back(), s.args) << at;
        stepUndrawn();  // the service's answer taken in, so that the next call is no repeat
    }
    // A worn item whose seals are refined to level 5 is left alone, silently.
    result("stoneSealGetData", true, {{"data", {{"3", {{"lvl", 5}}}}}});
    pick(p, "auxeq", "3");
    game->hud->toastText.clear();
    act(p, "sealrefine");
    EXPECT_EQ(toast(), "");
    // Argument 1 is the slot. The earlier refining of slot 7 is still among the calls, so the
    // check looks for slot 3 and does not expect an empty list.
    for (const json& args : calls("stoneSealSuccinct")) EXPECT_NE(args.at(1), 3) << args;
}

TEST_F(ForgeSocketTest, PickListsPickWornOrBagEquipmentAndMaterials) {
    Forge& p = onSide("upgrade");
    // Answers count from 1. Opening offers the worn 2, 3 and 7 and then the bound 42, so "4" gives
    // 42; dismantling through "sockpick" offers the bag pieces alone, so "1" gives 41. Answer "0"
    // leaves the pick at slot 2.
    const struct {
        const char* side;
        const char* act;
        const char* answer;
        int slot;
        std::int64_t instance;
    } cases[] = {
        {"remove", "sockpick", "1", 0, 41},  {"remove", "sockpick", "2", 0, 42},
        {"gem", "sealpick", "2", 3, 0},      {"remove", "sealpick", "3", 7, 0},
        {"open", "sockpick", "3", 7, 0},     {"open", "sockpick", "4", 0, 42},
        {"open", "sockpick", "0", 2, 0},     {"upgrade", "sockpick", "1", 2, 0},
    };
    for (const auto& c : cases) {
        {
            // The inner block ends this answer's life before the row's own answer is made, so the
            // two are not active together.
            ModalAuto first("1");
            act(p, "side", "gem");
            act(p, "sealpick");  // slot 2, the first worn item
        }
        ASSERT_EQ(p.auxSlotId, 2);
        act(p, "side", c.side);
        ModalAuto answer(c.answer);
        act(p, c.act, "");
        const std::string at = std::string(c.side) + " " + c.act + " " + c.answer;
        EXPECT_EQ(p.auxSlotId, c.slot) << at;
        EXPECT_EQ(p.auxInstanceId, c.instance) << at;
    }
    {
        // The signature page keeps a seal material (the soul page keeps only soul stones).
        ModalAuto answer("1");
        act(p, "side", "signature");
        act(p, "sockmat");
        EXPECT_EQ(p.pickedItem, 610);
    }
    // Without candidates each list says so and opens nothing.
    inventory({{"items", json::array({equip(41, 0)})}});
    game->handleEvent({"qz:equipment", json{{"equipment", json::object()}}});
    view();
    const struct {
        const char* side;
        const char* act;
        const char* toast;
    } empty[] = {
        {"remove", "sockpick", "Nenhum equipamento na bolsa para desmontar."},
        {"open", "sockpick", "Nenhum equipamento equipado nem item Fixado na bolsa."},
        {"open", "sealpick", "Equipe um item para usar esta funcao."},
        {"soul", "sockmat", "Nenhum material disponivel na bolsa (itemType 601-605)."},
    };
    // Piece 41 has to leave the bag as well, or the dismantling list would have a candidate and
    // open.
    inventory({{"items", json::array()}});
    for (const auto& c : empty) {
        act(p, "side", c.side);
        act(p, c.act);
        // The toast is not cleared between rows. The four texts all differ, so a silent row would
        // still show the text of the row before it and fail.
        EXPECT_EQ(toast(), c.toast) << c.side << " " << c.act;
        EXPECT_FALSE(game->isModalOpen());
    }
}

TEST_F(ForgeSocketTest, StarFortificationCountsStonesAndSendsTheTarget) {
    Forge& p = onSide("star");
    EXPECT_EQ(p.starStoneCount(), 3) << "an empty stack counts as one stone";
    // Steps run in order on three stones. The try starts at 2, "+3" makes it 5 and both calls are
    // refused as 3 < 5; "-2" brings it to 3, which is just enough. The target goes from 12 to 12 -
    // 4 = 8. Instance 999 is ignored without a message, so the next try still asks for a piece.
    const struct {
        const char* act;
        const char* id;
        const char* toast;
        json args;  // null: nothing sent
    } steps[] = {
        {"fortify", "", "Escolha um equipamento na bolsa (direita) para adicionar estrela.", nullptr},
        {"auxstar", "999", nullptr, nullptr},
        {"fortify", "", "Escolha um equipamento na bolsa (direita) para adicionar estrela.", nullptr},
        {"auxstar", "41", nullptr, nullptr},
        {"starqty", "3", nullptr, nullptr},
        {"fortify", "", "Voce precisa de 5 Pedras de Estrela.", nullptr},
        {"fortifyauto", "", "Voce precisa de pelo menos 5 Pedras de Estrela.", nullptr},
        {"starqty", "-2", nullptr, nullptr},
        {"fortify", "", nullptr, json::array({nullptr, 41, 3})},
        {"startarget", "-4", nullptr, nullptr},
        {"fortifyauto", "", nullptr, json::array({nullptr, 41, 3, 8})},
    };
    for (const auto& s : steps) {
        game->hud->toastText.clear();
        const std::size_t before = calls("forgeFortify").size();
        click(p, s.act, s.id);
        const std::string at = std::string(s.act) + " " + s.id;
        EXPECT_EQ(toast(), s.toast ? s.toast : "") << at;
        const std::vector<json> sent = calls("forgeFortify");
        // Both operations go out as "forgeFortify", the automatic one with the target as a fourth
        // argument. Counting on every step also catches a refusal that sends something after all.
        ASSERT_EQ(sent.size(), before + (s.args.is_null() ? 0 : 1)) << at;
        if (!s.args.is_null()) EXPECT_EQ(sent.back(), s.args) << at;
        stepUndrawn();
    }
    EXPECT_EQ(p.lastOpKey, "fortifyauto");
}

// One method answers both operations, so the panel tells the replies apart by lastOpKey. The
// automatic run reports its level without any flag. A single try needs a true flag, for which 1
// will do; a reply that arrived without one, even as plain text, reads as a failed try. A call
// that failed has its own text.
TEST_F(ForgeSocketTest, FortifyResultsTellTheTryApartFromTheCall) {
    Forge& p = onSide("star");
    pick(p, "auxstar", "41");
    const struct {
        const char* act;
        bool ok;
        json result;
        const char* toast;
    } cases[] = {
        {"fortifyauto", true, {{"starLevel", 9}}, "AUTO: 9★"},
        {"fortifyauto", true, {{"starLevel", 9}, {"message", "Pronto"}}, "Pronto"},
        {"fortify", true, {{"flag", true}, {"starLevel", 3}, {"name", "Elmo"}}, "Elmo agora possui 3 estrela(s)."},
        {"fortify", true, {{"flag", 1}, {"starLevel", 3}}, "Equipamento agora possui 3 estrela(s)."},
        {"fortify", true, {{"flag", false}}, "A estrela falhou e a Pedra de Estrela foi consumida."},
        {"fortify", true, {{"flag", false}, {"message", "Falhou"}}, "Falhou"},
        {"fortify", true, "lixo", "A estrela falhou e a Pedra de Estrela foi consumida."},
        {"fortify", false, nullptr, "Nao foi possivel adicionar a estrela (sem resposta do servidor)."},
    };
    for (const auto& c : cases) {
        act(p, c.act);
        // The wording of the reply depends on this key, so a call that had not gone out would make
        // the message check meaningless.
        ASSERT_EQ(p.lastOpKey, c.act);
        result("forgeFortify", c.ok, c.result);
        EXPECT_EQ(toast(), c.toast) << c.result.dump();
    }
}

TEST_F(ForgeSocketTest, SealRepliesKeepTheLastGoodDataAndReportRefusals) {
    Forge& p = onSide("gem");
    EXPECT_TRUE(p.sockRpc("stoneSealGetData", false, nullptr));
    EXPECT_EQ(p.sealData, json::object()) << "a first failure leaves a document, so nothing asks again";
    // Values are read from "s1" upwards until one is absent or null. Slot 3 gives 10 and 20 (20.7
    // loses its fraction) and stops at the missing "s3", so "s4" is not reached. Slot 4 stops at
    // once, and its level 0 is raised to 1, the same level a slot without data gets.
    result("stoneSealGetData", true, {{"data", {{"3", {{"lvl", 2}, {"data", {{"s1", 10}, {"s2", 20.7}, {"s4", 5}}}}},
                                               {"4", {{"lvl", 0}, {"data", {{"s1", nullptr}, {"s2", 1}}}}}}}});
    result("stoneSealGetData", false, nullptr);
    const struct {
        int slot;
        int level;
        std::vector<int> values;
    } slots[] = {{3, 2, {10, 20}}, {4, 1, {}}, {9, 1, {}}};
    for (const auto& s : slots) {
        const Forge::SealSlot info = p.sealSlotInfo(s.slot);
        EXPECT_EQ(info.level, s.level) << s.slot;
        EXPECT_EQ(info.values, s.values) << s.slot;
    }
    EXPECT_FALSE(p.sealDataPending);

    const struct {
        const char* method;
        bool ok;
        json result;
        const char* toast;  // empty: no message
    } replies[] = {
        {"equipJewelSet", true, {{"flag", false}}, "Operacao de engaste falhou."},
        {"equipJewelRemove", true, {{"flag", false}, {"message", "Sem gema"}}, "Sem gema"},
        {"stoneSealSuccinct", false, nullptr, "Operacao de engaste falhou."},
        {"equipJewelSet", true, {{"flag", 0}}, ""},
        {"equipJewelSet", true, json::array({1}), ""},
        {"getEnhancePreview", true, {{"flag", false}}, "Nao foi possivel calcular a previa."},
    };
    for (const auto& r : replies) {
        game->hud->toastText.clear();
        result(r.method, r.ok, r.result);
        EXPECT_EQ(toast(), r.toast) << r.method << " " << r.result.dump();
        if (std::string(r.method) != "getEnhancePreview")
            EXPECT_TRUE(p.sealDataPending) << r.method << " asks for the seal data again";
        // Answering the pending request ends it, so the next row's check sees a request raised by
        // its own reply.
        result("stoneSealGetData", true, {{"data", {{"3", {{"lvl", 2}}}}}});
    }
    EXPECT_TRUE(p.upgradePreview.is_null()) << "a refused preview keeps none";
    // The preview is stored flat: the entries of "colorPerList" stand beside the legendary chance
    // and the message. A list that is no object adds no entries, and absent fields become 0 and an
    // empty text.
    result("getEnhancePreview", true, {{"colorPerList", {{"1", 30}}}, {"legendaryChance", 2.5}, {"message", "m"}});
    EXPECT_EQ(p.upgradePreview, (json{{"1", 30}, {"legendaryChance", 2.5}, {"message", "m"}}));
    result("getEnhancePreview", true, {{"colorPerList", json::array({1})}});
    EXPECT_EQ(p.upgradePreview, (json{{"legendaryChance", 0}, {"message", ""}}));
}

}  // namespace
}  // namespace qz::test
