// The stone-seal operations of the equipment tab: the picks each one needs
// before it is sent, the arguments it goes out with, the question of the
// dismantling, the rolled results the player keeps or drops, the texts of
// the other results, and replies to calls other windows sent.
#include "ForgeFixture.h"

#include "character/CharacterState.h"
#include "panels/GameLinks.h"
#include "util/TestHooks.h"
#include "support/ModalAuto.h"

#include "rml/Rml.h"

#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qz::test::seal_ops {
namespace {

using json = nlohmann::json;

// Two pieces of equipment and four stacks. Item 41 is bound and has a name, 42 has neither, so the
// tests can tell the named question of the dismantling from the nameless one. 610, 611 and 612
// differ in template and item type because the upgrade wants three materials, and 660 is the stone
// the soul rows pick.
const json& bagDoc() {
    static const json doc = json::array({
        {{"instanceId", 41}, {"templateType", "18"}, {"kind", 1}, {"binded", 1}, {"name", "Espada"}},
        {{"instanceId", 42}, {"templateType", "18"}, {"kind", 1}},
        {{"instanceId", 610}, {"templateId", 101}, {"itemType", 601}, {"stackNum", 4}},
        {{"instanceId", 611}, {"templateId", 102}, {"itemType", 602}, {"stackNum", 4}},
        {{"instanceId", 612}, {"templateId", 103}, {"itemType", 603}, {"stackNum", 4}},
        {{"instanceId", 660}, {"templateId", 1660}, {"itemType", 508}, {"stackNum", 1}},
    });
    // The static is built on the first call and lent out by const reference, so a test that needs
    // another bag has to build its own.
    return doc;
}

// Slot 3 of element 3 (Vento), slot 5 of an element without a name.
const json& wornDoc() {
    // One slot gives its element under "element", the other under "elementId". The rows that check
    // the previous element expect "Vento" for slot 3 and "Nenhum" for slot 5, so changing either
    // value changes those texts. Instance ids 30 and 50 do not appear in the expected arguments: a
    // worn item goes out by its position.
    static const json doc = {{"slots", json::array({{{"position", 3}, {"instanceId", 30}, {"element", 3}},
                                               {{"position", 5}, {"instanceId", 50}, {"elementId", 7}}})}};
    return doc;
}

using Steps = std::vector<std::pair<const char*, const char*>>;

// Helpers shared by the tests below: they open the tab with known items, play lists of picks,
// press the button with a reply and read what the player sees or the service was sent.
class ForgeSealOpsTest : public ForgeViewTest {
protected:
    // The bag and the worn items are handed over before the tab is opened, so the side lists have
    // their cells when a test starts picking. Nothing is picked yet on return, which the first
    // rows of the argument test rely on.
    Forge& tabOne() {
        Forge& p = loaded();
        inventory({{"items", bagDoc()}});
        game->handleEvent({"qz:equipment", json{{"equipment", wornDoc()}}});
        act(p, "tab", "1");
        return p;
    }
    // The acts, side-list cells as a double click.
    void run(Forge& p, const Steps& steps) {
        // The prefix test catches "aux", "auxeq" and "auxbag", which are picked from the side
        // lists. Other acts, such as "upgslot" and "soulmode", are plain clicks. A new act whose
        // name begins with "aux" would be picked as well.
        for (const auto& [a, id] : steps) {
            if (std::string(a).rfind("aux", 0) == 0)
                pick(p, a, id);
            else
                act(p, a, id);
        }
    }
    // The button pressed and the service's reply to what it sent taken in
    // (the fixture's own session gets no real answers).
    void press(Forge& p, const char* method, const json& reply) {
        // The order matters: the reply is taken in only as the answer to a call this panel sent,
        // so the button comes first. If an operation asks something before sending, the caller
        // must have an automatic answer in place, or the reply meets no call.
        act(p, "sockgo");
        result(method, true, reply);
    }
    // The open dialog's text, one line per run of text between tags.
    std::string modalLines() {
        // A missing or hidden dialog gives an empty string, which the tests use as the sign that
        // no question is open.
        Rml::ElementDocument* m = game->characterState->modalDoc;
        if (!m || !m->IsVisible()) return {};
        const std::string rml = m->GetInnerRML();
        std::string out;
        bool inTag = false;
        for (char c : rml) {
            if (c == '<') {
                inTag = true;
                // A tag breaks the line only after some text and not twice in a row, so nested or
                // neighbouring tags leave no blank lines. "<p>A</p><p>B</p>" becomes "A", a break,
                // "B", a break. This is why some expected texts end in a line break: it proves
                // that nothing follows on that line.
                if (!out.empty() && out.back() != '\n') out += '\n';
            } else if (c == '>') {
                inTag = false;
            } else if (!inTag) {
                out += c;
            }
        }
        return out;
    }
    // The count covers the whole test, not just the last press, so the checks compare it with a
    // count taken earlier.
    std::size_t sent(const std::string& method) { return calls(method).size(); }
};

// The rows run on one panel and build on each other: picks stay when the side page changes. The
// upgrade with 610 and 611 is refused for want of a third material, and the next row adds just 612
// and sends all three. Moving or removing a row can therefore break the ones after it.
TEST_F(ForgeSealOpsTest, EachOperationGoesOutOnlyWithItsPicksAndWithItsArguments) {
    Forge& p = tabOne();
    // In the arguments a worn item goes out as its position with 0 for the instance, and a bag
    // item as position 0 with its instance id: the punch on slot 3 sends 3 and 0, the signature of
    // bag item 41 sends 0 and 41. Where the two stand in the list differs from method to method.
    const struct {
        const char* side;
        Steps steps;
        const char* modal;   // QZ_MODAL_AUTO while the button is pressed
        const char* toast;   // null: no message
        const char* method;  // null: nothing sent
        json args;
        const char* previous;  // the attribute kept for the result message; null: not checked
    } cases[] = {
        // Nothing picked yet.
        {"open", {}, "0", "Selecione um equipamento (equipado ou Fixado na bolsa).", nullptr, nullptr, nullptr},
        {"upgrade", {}, "0", "Selecione um equipamento (na bolsa ou equipado).", nullptr, nullptr, nullptr},
        {"signature", {}, "0", "Selecione um equipamento (equipado ou na bolsa).", nullptr, nullptr, nullptr},
        {"element", {}, "0", "Selecione um equipamento (equipado ou na bolsa).", nullptr, nullptr, nullptr},
        {"soul", {}, "0", "Selecione um equipamento vinculado roxo ou superior.", nullptr, nullptr, nullptr},
        {"bind", {}, "0", "Selecione um equipamento vinculado (roxo ou superior).", nullptr, nullptr, nullptr},
        {"prefix", {}, "0", "Selecione um equipamento (roxo ou superior).", nullptr, nullptr, nullptr},
        {"enchantColor", {}, "0", "Selecione um equipamento Encantado (equipado ou Fixado na bolsa).", nullptr, nullptr,
         nullptr},
        {"enchant", {}, "0", "Selecione um equipamento Laranja Excelente (equipado ou Fixado na bolsa).", nullptr,
         nullptr, nullptr},
        {"remove", {}, "1", "Coloque um equipamento da bolsa para desmontar (clique ou arraste).", nullptr, nullptr,
         nullptr},
        // A worn item, then bag items.
        {"open", {{"auxeq", "3"}}, "0", nullptr, "equipPunchHole", json::array({nullptr, 3, 0}), nullptr},
        {"upgrade", {}, "0", "Coloque os 3 materiais nos slots de material.", nullptr, nullptr, nullptr},
        {"upgrade", {{"upgslot", "0"}, {"aux", "610"}, {"aux", "611"}}, "0",
         "Coloque os 3 materiais nos slots de material.", nullptr, nullptr, nullptr},
        {"upgrade", {{"aux", "612"}}, "0", nullptr, "equipUpgrade", json::array({nullptr, 3, 610, 611, 612, 0}),
         nullptr},
        {"signature", {}, "0", "Selecione um material na bolsa auxiliar.", nullptr, nullptr, nullptr},
        {"signature", {{"auxbag", "41"}, {"aux", "610"}}, "0", nullptr, "stoneSealModifySignature",
         json::array({nullptr, 0, 610, 41}), nullptr},
        {"element", {{"auxeq", "3"}}, "0", "Selecione um material Laranja (Classe 5+) na bolsa auxiliar.", nullptr,
         nullptr, nullptr},
        {"element", {{"aux", "610"}}, "0", nullptr, "stoneSealModifyElement", json::array({nullptr, 3, 610, 0}),
         "Vento"},
        {"element", {{"auxeq", "5"}}, "0", nullptr, "stoneSealModifyElement", json::array({nullptr, 5, 610, 0}),
         "Nenhum"},
        {"soul", {{"auxeq", "3"}, {"aux", "660"}}, "0", nullptr, "stoneSealModifySoul", json::array({nullptr, 3, 0, 1}),
         "Nenhuma"},
        {"soul", {{"soulmode", "2"}}, "0", nullptr, "stoneSealModifySoul", json::array({nullptr, 3, 0, 2}), nullptr},
        {"bind", {{"auxbag", "41"}}, "0", "Selecione o material requerido (Classe 5 ou superior) na bolsa auxiliar.",
         nullptr, nullptr, nullptr},
        {"bind", {{"aux", "611"}}, "0", nullptr, "stoneSealModifyBind", json::array({nullptr, 0, 41, 611}), nullptr},
        {"prefix", {}, "0", "Este equipamento nao tem receita de forja.", nullptr, nullptr, nullptr},
        {"enchant", {}, "0", nullptr, "equipSublime", json::array({nullptr, 0, 0, false, 41}), nullptr},
        {"enchantColor", {}, "0", nullptr, nullptr, nullptr, nullptr},
        {"enchantColor", {}, "4", nullptr, "equipRestrain", json::array({nullptr, 0, 4, 41}), nullptr},
        {"enchantColor", {{"auxeq", "5"}}, "6", nullptr, "equipRestrain", json::array({nullptr, 5, 6, 0}), nullptr},
        {"remove", {{"auxbag", "42"}}, "0", nullptr, nullptr, nullptr, nullptr},
        {"remove", {}, "1", nullptr, "equResolve", json::array({nullptr, 42}), nullptr},
        {"star", {}, "0",
         "A operacao \"star\" de engastes ainda nao esta disponivel neste servidor (suporte pendente).", nullptr,
         nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Names the row in a failure by its page and first step, since many rows share a page. A
        // row without steps shows the page alone.
        const std::string at = std::string(c.side) + " " + (c.steps.empty() ? "" : c.steps.front().first);
        act(p, "side", c.side);
        run(p, c.steps);
        // Counted after the picks and right before the press, so that the growth by one belongs to
        // the button.
        const std::size_t before = c.method ? sent(c.method) : 0;
        // The last message stays until it is replaced. Without the clearing, a row that expects
        // silence would read the text of the row before.
        game->hud->toastText.clear();
        {
            // The answer holds for this block alone. For "enchantColor" it is also the element
            // chosen: "4" sends 4 and "6" sends 6, while "0" sends nothing. For "remove", "1"
            // agrees to the question and "0" turns it down.
            ModalAuto answer(c.modal);
            act(p, "sockgo");
            EXPECT_EQ(toast(), c.toast ? c.toast : "") << at;
        }
        // The previous text is set when the roll is sent, so it is checked before any reply. A
        // worn item without soul data gives "Nenhuma".
        if (c.previous) EXPECT_EQ(p.sealPrevText, c.previous) << at;
        if (c.method) {
            const std::vector<json> out = calls(c.method);
            // Has to be an ASSERT: out.back() on the next line is undefined for an empty vector.
            ASSERT_EQ(out.size(), before + 1) << at;
            EXPECT_EQ(out.back(), c.args) << at;
            // The reply is a refusal on purpose. It opens no dialog for a rolled result and leaves
            // the upgrade materials in their slots, so the following row starts from the picks it
            // expects.
            result(c.method, true, {{"flag", false}});  // answered, so that the next one is no repeat
        }
    }
    // The last "enchantColor" row answered 6. The "remove" and "star" rows after it must leave
    // that value alone.
    EXPECT_EQ(p.sealReqValue, 6) << "the element chosen last";
    // The prefix stopped at its missing recipe, and the three rolls were refused, so there was
    // nothing to commit.
    for (const char* m : {"stoneSealModifyPrefix", "stoneSealCommitElement", "stoneSealCommitSoul", "stoneSealCommitBind"})
        EXPECT_EQ(sent(m), 0u) << m;
}

// The dialogs are left open here, without an automatic answer, so that their text can be read and
// the pick changed while the question waits.
TEST_F(ForgeSealOpsTest, TheDismantlingAsksByNameAndSendsTheItemItWasAskedFor) {
    Forge& p = tabOne();
    act(p, "side", "remove");
    pick(p, "auxbag", "42");
    act(p, "sockgo");
    // Item 42 has no name in the bag, so the question falls back to "este equipamento".
    EXPECT_NE(modalLines().find("Desmontar este equipamento?"), std::string::npos) << modalLines();
    EXPECT_NE(modalLines().find("Gemas engastadas nele serao perdidas."), std::string::npos) << modalLines();
    // From here the pick (41) and the item asked about (42) differ. Reading the pick when the
    // answer comes would dismantle the wrong item.
    pick(p, "auxbag", "41");  // a later pick does not change what the question sends
    ASSERT_TRUE(answerModal(*game, "go", ""));
    result("equResolve", true, {{"ok", true}});
    EXPECT_EQ(toast(), "Equipamento desmontado.");
    EXPECT_EQ(calls("equResolve"), std::vector<json>{json::array({nullptr, 42})});
    // A finished dismantling clears the pick only if it is the item that went: 42 is gone, 41
    // stays selected and can be used for the second round.
    EXPECT_EQ(p.auxInstanceId, 41) << "another item was dismantled than the one picked now";

    // The second round uses the named item and first cancels. The count must stay at one, and the
    // pick must survive, as the next press asks again without a new pick.
    act(p, "sockgo");
    EXPECT_NE(modalLines().find("Desmontar Espada?"), std::string::npos) << modalLines();
    ASSERT_TRUE(answerModal(*game, "cancel", ""));
    EXPECT_EQ(calls("equResolve").size(), 1u);
    act(p, "sockgo");
    ASSERT_TRUE(answerModal(*game, "go", ""));
    // A reply without any flag counts as success, so this time the pick, being the dismantled item
    // itself, drops to 0.
    result("equResolve", true, json::object());
    EXPECT_EQ(calls("equResolve").back(), json::array({nullptr, 41}));
    EXPECT_EQ(p.auxInstanceId, 0) << "the picked item is gone";
}

// Each row rolls, reads the dialog, then keeps or drops the result. A kept roll needs a second
// call, the commit, and the success text comes with its reply. A dropped one sends no commit and
// reloads the data, because the materials are already spent.
TEST_F(ForgeSealOpsTest, ARolledResultIsOfferedAndCommittedOrDropped) {
    Forge& p = tabOne();
    // Several rows cover odd replies. A number too large for an int is held at its limit: 1e300
    // goes out as 2147483647, and -1e300 is shown as -2147483648. A name in the reply wins over
    // the number, and an element without a known name reads "novo elemento". Soul amounts keep
    // their fraction (2.5 stays 2.5). Missing bind numbers go out as 0, and missing bind labels
    // are left out of the joined text or give "Nenhum" when there are none.
    const struct {
        const char* side;
        json roll;
        const char* question;  // lines of the dialog
        bool keep;
        const char* commit;
        json commitArgs;
        const char* toast;  // after the commit's reply, or after dropping
    } cases[] = {
        {"element", {{"flag", true}, {"element", 5}}, "Elemento atual: Vento\nNovo elemento: Agua", true,
         "stoneSealCommitElement", json::array({nullptr, 3, 5, 0}), "Mudança elemental com sucesso! Agua"},
        {"element", {{"element", 9}, {"message", "ignorada"}}, "Novo elemento: novo elemento", false, nullptr, nullptr,
         "Elemento descartado. O material foi consumido."},
        {"element", {{"element", 2}, {"elementName", "Sombra"}}, "Novo elemento: Sombra", true,
         "stoneSealCommitElement", json::array({nullptr, 3, 2, 0}), "Mudança elemental com sucesso! Sombra"},
        {"element", {{"element", 1e300}}, "Novo elemento: novo elemento", true, "stoneSealCommitElement",
         json::array({nullptr, 3, 2147483647, 0}), "Mudança elemental com sucesso! novo elemento"},
        {"soul", {{"soulPropType", -1e300}, {"soulPropNum", 1e300}}, "Nova alma: Prop -2147483648 +", false, nullptr,
         nullptr, "Alma descartada. A Pedra de Alma e prata foram consumidos."},
        {"soul", {{"soulPropType", 6}, {"soulPropNum", 5}}, "Alma atual: Nenhuma\nNova alma: Def.Fis% +5%", true,
         "stoneSealCommitSoul", json::array({nullptr, 3, 6, 5, 0}), "Alma modificada com sucesso para: Def.Fis% +5%"},
        {"soul", {{"soulPropType", 99}, {"soulPropNum", 2.5}, {"currentLabel", "Crit +1%"}},
         "Alma atual: Crit +1%\nNova alma: Prop 99 +2.5%", true, "stoneSealCommitSoul",
         json::array({nullptr, 3, 99, 2.5, 0}), "Alma modificada com sucesso para: Prop 99 +2.5%"},
        {"soul", {{"soulPropType", 13}, {"soulPropNum", 1}, {"soulPropLabel", "Fúria"}}, "Nova alma: Fúria", false,
         nullptr, nullptr, "Alma descartada. A Pedra de Alma e prata foram consumidos."},
        {"bind", {{"bindLabel2", "B"}, {"bindMainPropNum1", 1.5}, {"bindMainPropNum2", 7}},
         "Novos atributos vinculados:\nB\n", true, "stoneSealCommitBind", json::array({nullptr, 3, 1.5, 7, 0}),
         "Atributos vinculados aplicados: B!"},
        {"bind", {{"bindLabel1", "A"}, {"bindLabel2", "B"}}, "vinculados:\nA | B\n", true, "stoneSealCommitBind",
         json::array({nullptr, 3, 0, 0, 0}), "Atributos vinculados aplicados: A | B!"},
        {"bind", json::object(), "vinculados:\nNenhum\n", false, nullptr, nullptr,
         "Descartado. A Pedra de Alma e prata foram consumidos."},
    };
    for (const auto& c : cases) {
        const std::string at = std::string(c.side) + " " + c.roll.dump();
        act(p, "side", c.side);
        // Item and material are picked anew in each row, so no row depends on what the commit or
        // drop before it left. The side is a const char*, so one operand is made a std::string:
        // comparing two bare pointers would compare addresses, not text.
        run(p, {{"auxeq", "3"}, {"aux", c.side == std::string("soul") ? "660" : "610"}});
        press(p,
              c.side == std::string("element") ? "stoneSealModifyElement"
              : c.side == std::string("soul")  ? "stoneSealModifySoul"
                                               : "stoneSealModifyBind",
              c.roll);
        const std::string lines = modalLines();
        // The question is matched as a part of the dialog, so a row names just the lines it cares
        // about. The row with 1e300 stops after the plus sign and leaves the printing of that
        // amount open.
        EXPECT_NE(lines.find(c.question), std::string::npos) << at << "\n" << lines;
        // Both counts are taken after the roll's reply and before the answer, so calls made by the
        // roll itself do not count as a commit or a reload.
        const std::size_t before = c.commit ? sent(c.commit) : 0;
        const std::size_t reloads = sent("getForgeData");
        game->hud->toastText.clear();
        ASSERT_TRUE(answerModal(*game, c.keep ? "go" : "cancel", "")) << at;
        // The commit's reply carries a message that must not be shown: the success text is built
        // from the roll that was kept.
        if (c.commit) result(c.commit, true, {{"flag", true}, {"message", "ignorada"}});
        EXPECT_EQ(toast(), c.toast) << at;
        if (c.commit) {
            const std::vector<json> out = calls(c.commit);
            ASSERT_EQ(out.size(), before + 1) << at;
            EXPECT_EQ(out.back(), c.commitArgs) << at;
        } else {
            EXPECT_GT(sent("getForgeData"), reloads) << at << ": a dropped roll reloads";
        }
    }
}

// A partial result is already applied by the service, so the panel tells it at once and asks
// nothing. A rise from the old to the new value gives the up arrow, even with a rolled value of 0
// (2.5 to 3.25). With no change the rolled value decides: 8 against 10 gives the down arrow, 12
// against 10 gives a dash.
TEST_F(ForgeSealOpsTest, APartialSoulResultIsToldWithItsDirection) {
    Forge& p = tabOne();
    const struct {
        double before, after, rolled;
        const char* toast;
    } cases[] = {
        {10, 12, 15, "Alma modificada com sucesso para: Vida 10% → 12% ↑"},
        {10, 10, 8, "Alma modificada com sucesso para: Vida 10% → 10% ↓"},
        {10, 10, 12, "Alma modificada com sucesso para: Vida 10% → 10% -"},
        {2.5, 3.25, 0, "Alma modificada com sucesso para: Vida 2.5% → 3.25% ↑"},
    };
    act(p, "side", "soul");
    // Picked once for the four rows, so a partial result must leave the item and the soul stone
    // selected, or the next press would send nothing.
    run(p, {{"auxeq", "3"}, {"aux", "660"}});
    for (const auto& c : cases) {
        game->hud->toastText.clear();
        press(p, "stoneSealModifySoul",
              {{"partial", true}, {"soulPropLabel", "Vida"}, {"oldPropNum", c.before}, {"soulPropNum", c.after},
               {"rolledPropNum", c.rolled}, {"message", "ignorada"}});
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(modalLines().empty()) << "nothing is left to apply";
    }
    EXPECT_EQ(sent("stoneSealCommitSoul"), 0u);
}

// Only a flag that is the boolean false counts as a refusal: 0, the string "false" and a missing
// flag are taken as success. A refusal shows the service's message if there is one, else the
// panel's own text. On success "open" and "signature" ignore the message, while "enchantColor"
// shows it.
TEST_F(ForgeSealOpsTest, ResultsTellTheServiceOrTheirOwnTextAndKeepPicksOnARefusal) {
    Forge& p = tabOne();
    const json no = {{"flag", false}};
    // The rows share one panel, so slot 3 picked in the first row serves the rest. The second
    // upgrade row has no steps: it goes out only because the refusal before it kept the three
    // materials.
    const struct {
        const char* side;
        Steps steps;
        const char* modal;
        json reply;
        const char* toast;
    } cases[] = {
        {"upgrade", {{"auxeq", "3"}, {"upgslot", "0"}, {"aux", "610"}, {"aux", "611"}, {"aux", "612"}}, "0", no,
         "Falha ao aprimorar equipamento."},
        {"upgrade", {}, "0", {{"flag", 0}}, "Aprimoramento realizado com sucesso!"},
        {"open", {}, "0", {{"flag", false}, {"message", "Sem diamante"}}, "Sem diamante"},
        {"open", {}, "0", {{"flag", true}, {"message", "m"}, {"data", {{"3", {{"equip", {{"holeNum", 4}}}}}}}},
         "Engaste perfurado com sucesso!"},
        {"signature", {{"aux", "610"}}, "0", {{"message", "m"}}, "Mudança de coleção com sucesso!"},
        {"signature", {{"aux", "610"}}, "0", no, "Falha ao modificar assinatura."},
        {"enchant", {}, "0", {{"sid", 3}}, "Equipamento encantado! Nivel 3."},
        {"enchant", {}, "0", {{"flag", "false"}}, "Equipamento encantado! Nivel 0."},
        {"enchant", {}, "0", no, "Falha ao encantar o equipamento."},
        {"enchantColor", {}, "4", {{"flag", true}}, "Elemento alterado para 4!"},
        {"enchantColor", {}, "2", {{"elementName", "Trevas"}}, "Elemento alterado para Trevas!"},
        {"enchantColor", {}, "2", {{"message", "Feito"}}, "Feito"},
        {"enchantColor", {}, "2", no, "Falha ao modificar o elemento encantado."},
        {"element", {{"aux", "610"}}, "0", no, "Falha ao sortear elemento."},
        {"soul", {{"aux", "660"}}, "0", {{"flag", false}, {"message", "Sem alma"}}, "Sem alma"},
        {"bind", {{"aux", "610"}}, "0", no, "Falha ao sortear atributos vinculados."},
    };
    // Has to hold each side named in the table above: at() throws for an unknown one and ends the
    // test.
    const std::map<std::string, const char*> methods = {
        {"upgrade", "equipUpgrade"}, {"open", "equipPunchHole"}, {"signature", "stoneSealModifySignature"},
        {"enchant", "equipSublime"}, {"enchantColor", "equipRestrain"}, {"element", "stoneSealModifyElement"},
        {"soul", "stoneSealModifySoul"}, {"bind", "stoneSealModifyBind"}};
    for (const auto& c : cases) {
        const std::string at = std::string(c.side) + " " + c.reply.dump();
        act(p, "side", c.side);
        run(p, c.steps);
        // Copied before the press, since a success empties the slots and a refusal is checked
        // against what they held.
        const std::array<std::int64_t, 3> mats = p.upgradeMats;
        game->hud->toastText.clear();
        {
            // Spans the press and the reply, because "enchantColor" takes its element from the
            // automatic answer: with "4" and no name in the reply the text says 4.
            ModalAuto answer(c.modal);
            press(p, methods.at(c.side), c.reply);
        }
        EXPECT_EQ(toast(), c.toast) << at;
        // Works out the expected outcome by the strict rule. The default is null, and a json 0
        // does not equal a json false, so neither a missing flag nor 0 is a refusal here.
        const bool refused = c.reply.is_object() && c.reply.value("flag", json()) == json(false);
        if (std::string(c.side) == "upgrade")
            EXPECT_EQ(p.upgradeMats, (refused ? mats : std::array<std::int64_t, 3>{})) << at;
        // The reply's data is keyed by slot, and its holeNum of 4 must give four entries for slot
        // 3.
        if (std::string(c.side) == "open" && !refused)
            EXPECT_EQ(p.sealHoleGems(3).size(), 4u) << "the punch reply's seal data is shown";
    }
}

// No button is pressed in this test, so none of the replies belongs to this panel. A bag item is
// picked first so that a wrongly accepted dismantling would have a pick to clear.
TEST_F(ForgeSealOpsTest, RepliesToCallsOfOtherWindowsChangeNothingAndTellNothing) {
    Forge& p = tabOne();
    act(p, "side", "remove");
    pick(p, "auxbag", "41");
    const std::size_t reloads = sent("getForgeData");
    game->hud->toastText.clear();
    // The same reply goes to each method and carries something each could act on: a success flag,
    // an element to offer and holes for slot 9. No item is worn in slot 9, so any entry there
    // could come only from these replies.
    for (const char* m : {"equResolve", "equipPunchHole", "equipUpgrade", "stoneSealModifyElement",
                          "stoneSealCommitSoul", "equipRestrain", "equipSublime"})
        result(m, true, {{"flag", true}, {"element", 2}, {"data", {{"9", {{"equip", {{"holeNum", 9}}}}}}}});
    EXPECT_EQ(toast(), "");
    EXPECT_TRUE(modalLines().empty()) << "no roll offered";
    EXPECT_EQ(p.auxInstanceId, 41);
    EXPECT_TRUE(p.sealHoleGems(9).empty());
    EXPECT_EQ(sent("getForgeData"), reloads);
    // Stones taken out elsewhere still give the pages the new holes, silently.
    result("stoneSealRemoveAllStone", true, {{"data", {{"9", {{"equip", {{"holeNum", 2}}}}}}}});
    EXPECT_EQ(p.sealHoleGems(9).size(), 2u);
    // The refusal comes with empty data. If it were taken in, the two holes of slot 9 would
    // disappear.
    result("stoneSealRemoveAllStone", true, {{"flag", false}, {"data", json::object()}});
    EXPECT_EQ(p.sealHoleGems(9).size(), 2u) << "a refusal keeps the seal data";
    EXPECT_EQ(toast(), "");
}

}  // namespace
}  // namespace qz::test::seal_ops
