// The forging professions: the family's helpers on tables of cases, and the
// gem profession and rebirth ceremony opened by their keys against the fake
// service, fed results the way the network thread delivers them and clicked
// through their documents.
#include "ForjaFixture.h"

#include "app/ui/Ui.h"
#include "character/CharacterState.h"
#include "game/BadData.h"
#include "inventory/InventoryState.h"
#include "panels/enhance/Forja.h"

#include <climits>
#include <cmath>
#include <limits>

namespace qz::test {
namespace {

using json = nlohmann::json;

// Besides the rounding in its name, this table fixes that trailing zeros are dropped: 2.5 reads
// "+2,5%" and 12 reads "+12%", not "+12,00%". 0.126 is 12.6 hundredths and becomes 13, hence
// "+0,13%". Values compare as whole strings, so a change of separator or padding fails here.
TEST(ForjaHelpers, BonusPercentRoundsToTwoDecimalsWithACommaAndAlwaysAPlus) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {2.5, "+2,5%"},   {12, "+12%"},    {0.126, "+0,13%"}, {0, "+0%"},      {7.25, "+7,25%"},
        {0.125, "+0,13%"},  // the half goes away from zero
        {-0.001, "+0%"},    // rounds to zero without a minus
        {-1.5, "+-1,5%"},   // the plus is written whatever the sign
        {100, "+100%"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmtBonusPercent(c.value), c.text) << c.value;
}

// The helper tests the number against zero and does not convert it to an integer first: 0.5 would
// truncate to 0 and read as unset, yet it must count as set, as must -1. Text is not interpreted,
// so "true" and "1" both read as false, as do null, lists, objects and a missing key.
TEST(ForjaHelpers, FlagIsSetOnlyByTrueOrANonZeroNumber) {
    const json reply = {{"one", 1},      {"minus", -1},   {"half", 0.5},  {"yes", true},   {"zero", 0},
                        {"no", false},   {"text", "true"}, {"textOne", "1"}, {"null", nullptr}, {"list", {1}},
                        {"obj", {{"a", 1}}}};
    const struct {
        const char* key;
        bool set;
    } cases[] = {{"one", true},  {"minus", true},    {"half", true},     {"yes", true},  {"zero", false},
                 {"no", false},  {"text", false},    {"textOne", false}, {"null", false}, {"list", false},
                 {"obj", false}, {"missing", false}};
    for (const auto& c : cases) EXPECT_EQ(forjaFlag(reply, c.key), c.set) << c.key;
    // The reply itself may have the wrong shape. An array holding true at position 0 does not
    // answer to the key "0", and a bare string or a null reply reads as unset instead of throwing.
    EXPECT_FALSE(forjaFlag(json::array({true}), "0"));
    EXPECT_FALSE(forjaFlag(json("ok"), "ok"));
    EXPECT_FALSE(forjaFlag(json(), "ok"));
}

TEST(ForjaHelpers, ArrayFieldStringAtAndIdsNeverFailOnLooseInput) {
    const json reply = {{"list", {1, "a"}}, {"text", "[1]"}, {"obj", {{"a", 1}}}};
    // A field that is not a list comes back as an empty array, not as null or as the raw value, so
    // a caller can loop over the answer without checking its type. The text "[1]" stays text: it
    // is not parsed into a list.
    EXPECT_EQ(jsonArrayField(reply, "list"), json::array({1, "a"}));
    EXPECT_EQ(jsonArrayField(reply, "text"), json::array());
    EXPECT_EQ(jsonArrayField(reply, "obj"), json::array());
    EXPECT_EQ(jsonArrayField(reply, "missing"), json::array());
    EXPECT_EQ(jsonArrayField(json::array({1}), "0"), json::array());

    // Position 1 holds a number, so asking for text there gives "" and not "7". Positions 3 and -1
    // lie just past either end of the three entries and give "" too, which makes an index from a
    // reply usable without a range check.
    const json stages = {"Bruta", 7, "Polida"};
    EXPECT_EQ(jsonStringAt(stages, 0), "Bruta");
    EXPECT_EQ(jsonStringAt(stages, 1), "");
    EXPECT_EQ(jsonStringAt(stages, 2), "Polida");
    EXPECT_EQ(jsonStringAt(stages, 3), "");
    EXPECT_EQ(jsonStringAt(stages, -1), "");
    EXPECT_EQ(jsonStringAt(json("Bruta"), 0), "");

    // Parsing skips leading spaces and stops at the first character that is no digit, so "  42abc"
    // gives 42. Text with no digits gives 0, which the gem panel also uses for "no weapon chosen".
    // Numbers too long for 64 bits are held at the nearest end of the range instead of wrapping
    // round to some other valid id.
    const struct {
        const char* text;
        std::int64_t id;
    } ids[] = {{"880001", 880001},
               {"  42abc", 42},
               {"-7", -7},
               {"abc", 0},
               {"", 0},
               {"99999999999999999999999", std::numeric_limits<std::int64_t>::max()},
               {"-99999999999999999999999", std::numeric_limits<std::int64_t>::min()}};
    for (const auto& c : ids) EXPECT_EQ(forjaIdOf(c.text), c.id) << c.text;
}

// The fourth argument enables the button and the fifth makes it secondary. Disabling swaps the
// action for "none" but leaves the id in place. The id is escaped for use inside an attribute,
// while the label goes in as markup: "<b>X</b>" comes out unchanged, so a caller passing text from
// elsewhere has to escape it first.
TEST(ForjaHelpers, ButtonMarksSecondaryAndDisabledAndKeepsItsId) {
    EXPECT_EQ(forjaButton("Fabricar", "craft", "", true, false),
              R"(<button class="btn" data-act="craft" data-id="">Fabricar</button>)");
    EXPECT_EQ(forjaButton("Voltar", "back", "a\"b", true, true),
              R"(<button class="btn sec" data-act="back" data-id="a&quot;b">Voltar</button>)");
    EXPECT_EQ(forjaButton("<b>X</b>", "go", "3", false, true),
              R"(<button class="btn sec off" data-act="none" data-id="3"><b>X</b></button>)");
}

// ---- gem profession ------------------------------------------------------

json gemaState(const json& weapons, const json& requirements, const std::string& reason = "") {
    // One class carries "mine" as the number 1 and the other lacks the field, so a single reply
    // yields both an own and a foreign profession. The number also exercises the loose flag rule
    // instead of a plain boolean. Weapons and requirements are left to the caller because they
    // decide whether the craft is possible.
    return {{"ok", true},
            {"reason", reason},
            {"classes",
             {{{"className", "Guerreiro"}, {"gemName", "Gema do Guerreiro"}, {"iconCode", "4030010000101"}, {"mine", 1}},
              {{"className", "Mago"}, {"gemName", "Gema do Mago"}, {"iconCode", "4030010000102"}}}},
            {"weapons", weapons},
            {"requirements", requirements}};
}

const json& oneWeapon() {
    static const json doc = json::array({{{"instanceId", 880001}, {"name", "Lâmina"}, {"star", 3}, {"level", 60}}});
    return doc;
}
// Both items sit exactly at the limit, 5 of 5 and 1 of 1, so a comparison that demanded more than
// the need would disable the craft in the tests that use this list. The second item carries the
// orange flag, which adds "(laranja)" to its name.
const json& metNeeds() {
    static const json doc = json::array({{{"name", "Pó Estelar"}, {"have", 5}, {"need", 5}},
                                        {{"name", "Núcleo"}, {"have", 1}, {"need", 1}, {"orange", true}}});
    return doc;
}

// Opening must send exactly one gemaState call, whose argument list is a single null, and show the
// loading text until the reply comes. The same document then serves two views: the list at a
// height of 380 and the recipe at 500, with the background picture and the window's own height
// property changing together.
TEST_F(ForjaTest, GemProfessionAsksForItsStateAndListsTheProfessions) {
    GemaPanel& p = open<GemaPanel>("forja-gema");
    EXPECT_EQ(calls("gemaState"), std::vector<json>{json::array({nullptr})});
    EXPECT_NE(dyn().find("Carregando..."), std::string::npos) << dyn();
    EXPECT_EQ(find("#bg")->GetAttribute("src"), "web/vframe-forja-prof.png");

    result("gemaState", true, gemaState(oneWeapon(), metNeeds()));
    EXPECT_EQ(p.height(), 380.0f);
    EXPECT_EQ(find(".xbtn")->GetAttribute("data-act"), "close");
    EXPECT_EQ(label("button.cls.mine b"), "Guerreiro");
    EXPECT_EQ(find("button.cls.off")->GetAttribute("data-act"), "none");
    // Searching backwards from position 0 can match at position 0 alone, so this is a test for the
    // prefix "/icon/". The rest of the address is left open.
    EXPECT_EQ(find("button.cls.off img")->GetAttribute("src").rfind("/icon/", 0), 0u);
    EXPECT_EQ(label(".foot .btn"), "Painel de Gemas");

    // A foreign class does nothing; the own one leads to the recipe.
    click("button.cls.off");
    EXPECT_FALSE(p.recipeView);
    click("button.cls.mine");
    EXPECT_TRUE(p.recipeView);
    EXPECT_EQ(p.height(), 500.0f);
    EXPECT_EQ(find("#bg")->GetAttribute("src"), "web/vframe-forja-receita.png");
    EXPECT_EQ(find("#win")->GetLocalProperty("height"), "500dp");
    EXPECT_EQ(find("#win")->GetLocalProperty("margin-left"), "-320dp");
}

// This follows a craft through its states: idle, armed, sent, answered. The first click on the
// last footer button sets confirmArmed and sends nothing; the second sends the call and sets
// crafting. The answer clears both flags, schedules a bag reload and asks for the state again,
// because the craft has used up what the panel is showing.
TEST_F(ForjaTest, CraftNeedsASecondClickAndThenReloadsTheBagAndTheState) {
    GemaPanel& p = open<GemaPanel>("forja-gema");
    result("gemaState", true, gemaState(oneWeapon(), metNeeds()));
    click("button.cls.mine");
    // The only weapon is chosen without a click.
    EXPECT_EQ(p.weaponId, 880001);
    EXPECT_EQ(label("button.weapon.on"), "Lâmina - 3 estrela(s) - nível 60");
    EXPECT_EQ(label("span.orange"), "Núcleo (laranja)");
    EXPECT_EQ(label("b.ok"), "5/5");

    click(".foot .btn:last-child");
    EXPECT_TRUE(p.confirmArmed);
    EXPECT_EQ(label(".foot .btn:last-child"), "Confirmar");
    EXPECT_NE(dyn().find("serão consumidos"), std::string::npos);
    EXPECT_TRUE(calls("gemaCraft").empty());

    // Choosing the weapon again disarms.
    click("button.weapon");
    EXPECT_FALSE(p.confirmArmed);
    EXPECT_EQ(label(".foot .btn:last-child"), "Fabricar");
    EXPECT_EQ(dyn().find("serão consumidos"), std::string::npos);

    // Choosing the weapon has disarmed the button, so the earlier click no longer counts and two
    // fresh ones are needed: the first arms, the second sends. If the armed flag had survived, the
    // first of these would already have sent the craft.
    click(".foot .btn:last-child");
    click(".foot .btn:last-child");
    EXPECT_TRUE(p.crafting);
    EXPECT_EQ(label(".foot .btn:last-child"), "Fabricando...");
    EXPECT_EQ(find(".foot .btn:last-child")->GetAttribute("data-act"), "none");
    // Back and further clicks are ignored while the craft is out.
    click(".foot .btn.sec");
    EXPECT_TRUE(p.recipeView);
    EXPECT_EQ(calls("gemaCraft"), std::vector<json>{json::array({nullptr, 880001})});

    // The clock is read before the answer is delivered because the reload time is set while the
    // answer is handled. The bag reload is expected 0.2 after that moment, not at once.
    const double before = game->gameTime;
    result("gemaCraft", true, json{{"ok", true}});
    EXPECT_FALSE(p.crafting);
    EXPECT_FALSE(p.confirmArmed);
    EXPECT_TRUE(game->inventoryState->inventoryReloadPending);
    EXPECT_NEAR(game->inventoryState->inventoryReloadAt, before + 0.2, 1e-9);
    // The first call came from opening the panel, the second from the successful craft.
    EXPECT_EQ(calls("gemaState").size(), 2u);

    // The consumed weapon is gone from the next state: nothing is chosen.
    result("gemaState", true, gemaState(json::array(), metNeeds()));
    // An id of 0 means that no weapon is chosen. The old pick, 880001, is missing from the new
    // list and must be dropped; otherwise the panel could offer a craft with a weapon that no
    // longer exists.
    EXPECT_EQ(p.weaponId, 0);
    EXPECT_NE(dyn().find("Nenhuma na mochila (desequipe a sua)"), std::string::npos);
    EXPECT_EQ(find(".foot .btn:last-child")->GetAttribute("data-act"), "none");
}

// One row of the table below: the service's lists and reason go in, and enabled says whether the
// last footer button must then carry the "craft" action. The name appears only in a failure
// message.
struct CraftableCase {
    const char* name;
    json weapons;
    json requirements;
    const char* reason;
    bool enabled;
};

// One panel stays open across the rows, so each state also has to undo the one before. After the
// first row the pick is 880001; the second row lists only the ids 1 and 2, so that pick must lapse
// and leave the button disabled. An empty requirement list, or one that is not a list, counts as
// nothing being required.
TEST_F(ForjaTest, CraftIsEnabledOnlyWithAWeaponEveryItemAndNoReason) {
    const json two = json::array({{{"instanceId", 1}, {"name", "A"}}, {{"instanceId", 2}, {"name", "B"}}});
    const CraftableCase cases[] = {
        {"one weapon and every item", oneWeapon(), metNeeds(), "", true},
        {"two weapons and none chosen", two, metNeeds(), "", false},
        {"an item short", oneWeapon(), json::array({{{"name", "Pó"}, {"have", 3}, {"need", 5}}}), "", false},
        {"a reason from the service", oneWeapon(), metNeeds(), "Volte amanhã.", false},
        {"no requirements", oneWeapon(), json::array(), "", true},
        {"requirements not a list", oneWeapon(), json("x"), "", true},
    };
    GemaPanel& p = open<GemaPanel>("forja-gema");
    for (const CraftableCase& c : cases) {
        result("gemaState", true, gemaState(c.weapons, c.requirements, c.reason));
        // The recipe stays in view when a new state arrives, so the own class has to be clicked
        // only while the list is still showing. In the recipe view that button is not the one
        // being tested.
        if (!p.recipeView) click("button.cls.mine");
        const std::string act = find(".foot .btn:last-child")->GetAttribute("data-act");
        EXPECT_EQ(act == "craft", c.enabled) << c.name << "\n" << dyn();
        if (*c.reason) {
            EXPECT_EQ(label(".warn"), c.reason) << c.name;
        }
    }
    result("gemaState", true, gemaState(oneWeapon(), json::array({{{"name", "Pó"}, {"have", 3}, {"need", 5}}})));
    EXPECT_EQ(label("b.no"), "3/5");
    // With two weapons the player's pick is kept and enables the craft.
    result("gemaState", true, gemaState(two, metNeeds()));
    // With two weapons the panel does not choose by itself, unlike with a single one. The id in
    // the attribute selects the second entry, which shows that the pick follows the clicked id and
    // not the first row.
    click("button.weapon[data-id=\"2\"]");
    EXPECT_EQ(p.weaponId, 2);
    EXPECT_EQ(find(".foot .btn:last-child")->GetAttribute("data-act"), "craft");
}

TEST_F(ForjaTest, APanelOpenedFromTheCharacterSheetComesUpOverIt) {
    game->openCharacter();
    view();
    // The sheet's document has to exist before the panel opens over it; without it the stacking
    // checks below would prove nothing.
    ASSERT_NE(game->characterState->charDoc, nullptr);
    open<GemaPanel>("forja-gema");
    result("gemaState", true, gemaState(oneWeapon(), metNeeds()));
    EXPECT_FALSE(game->ui->isCovered(doc()));
    EXPECT_TRUE(game->ui->isCovered(game->characterState->charDoc));
}

// Three refusals take different paths. A reply with a false flag shows the service's own reason; a
// failed call has no reason to show and falls back to the panel's text; a flag of the wrong type
// is refused although the rest of the state is complete. The panel is opened anew before each,
// because the previous refusal has closed it.
TEST_F(ForjaTest, RefusedStateClosesTheOpenPanelWithTheReason) {
    GemaPanel& p = open<GemaPanel>("forja-gema");
    result("gemaState", true, json{{"ok", false}, {"reason", "Sem profissão."}});
    EXPECT_FALSE(p.open);
    EXPECT_EQ(toast(), "Sem profissão.");
    open<GemaPanel>("forja-gema");
    result("gemaState", false, json());
    EXPECT_FALSE(p.open);
    EXPECT_EQ(toast(), "Não foi possível abrir a Profissão.");
    // A string "true" is not a flag: the state is refused.
    open<GemaPanel>("forja-gema");
    json loose = gemaState(oneWeapon(), metNeeds());
    loose["ok"] = "true";
    result("gemaState", true, loose);
    EXPECT_FALSE(p.open);
}

// A state whose "ok" is neither a boolean nor a number is a reply of another
// shape: each forging panel closes telling the player the data was bad, not
// the service's refusal nor its own fallback.
TEST_F(ForjaTest, StateOfAnotherShapeIsToldAsBadData) {
    struct Case {
        const char* key;
        const char* method;
    };
    const Case cases[] = {{"forja-gema", "gemaState"}, {"forja-guild", "gemaPainel"}, {"forja-rebirth", "rebirthState"}};
    for (const Case& c : cases) {
        // Null, text and an object are all neither boolean nor number. The "true" string matters
        // most: it looks like consent, but it must lead to the bad data message and not to an open
        // panel.
        for (const json& flag : {json(nullptr), json("true"), json::object()}) {
            SCOPED_TRACE(std::string(c.key) + " ok=" + flag.dump());
            // The three keys belong to different panel classes, so the loop works through their
            // common base, which is enough to read the open flag.
            SysPanel& p = open<SysPanel>(c.key);
            result(c.method, true, json{{"ok", flag}, {"reason", nullptr}, {"canRebirth", nullptr}});
            EXPECT_FALSE(p.open);
            EXPECT_EQ(toast(), kBadDataText);
        }
    }
}

// ---- rebirth ceremony -----------------------------------------------------

json rebirthState(bool imageAvailable) {
    // The profession ids are 1 and 3, deliberately not consecutive in effect: the entry with id 3
    // sits at position 1. A panel that sent the position instead of the id would therefore fail
    // the check on the confirmation's arguments.
    return {{"ok", true},
            {"rebirthed", false},
            {"canRebirth", true},
            {"professions", {{{"id", 1}, {"name", "Ferreiro"}}, {{"id", 3}, {"name", "Lapidário"}}}},
            {"image", {{"available", imageAvailable}}}};
}

// The ceremony is walked in order: introduction, profession, image, summary. Step 2 blocks the way
// on until a profession is picked, step 3 starts with the current look selected, and step 4
// gathers both choices. Nothing is sent before the last click, and then the call carries the
// profession id and the image choice, here 3 and 1.
TEST_F(ForjaTest, RebirthWalksFourStepsAndConfirmsOnce) {
    RebirthPanel& p = open<RebirthPanel>("forja-rebirth");
    EXPECT_EQ(calls("rebirthState"), std::vector<json>{json::array({nullptr})});
    EXPECT_NE(dyn().find("Carregando..."), std::string::npos);
    result("rebirthState", true, rebirthState(true));
    EXPECT_EQ(label(".step"), "Etapa 1 de 4");
    EXPECT_EQ(label(".foot .btn.sec"), "Fechar");
    EXPECT_EQ(find("#bg")->GetAttribute("src"), "web/vframe-forja-renasce.png");

    click(".foot .btn:last-child");
    EXPECT_EQ(label(".step"), "Etapa 2 de 4");
    EXPECT_EQ(find(".foot .btn:last-child")->GetAttribute("data-act"), "none");  // no profession yet
    click(".foot .btn:last-child");
    EXPECT_EQ(p.step, 2);
    click("button.pick[data-id=\"3\"]");
    EXPECT_NE(find("button.pick.on[data-id=\"3\"]"), nullptr);
    // The choice survives going back and forth.
    click(".foot .btn.sec");
    EXPECT_EQ(p.step, 1);
    click(".foot .btn:last-child");
    EXPECT_NE(find("button.pick.on[data-id=\"3\"]"), nullptr);
    click(".foot .btn:last-child");
    EXPECT_EQ(label(".step"), "Etapa 3 de 4");
    // Id 0 is the current look and is preselected, so a player who just moves on keeps it. Picking
    // id 1 sets rebirthImage, which the confirmation sends as 1.
    EXPECT_NE(find("button.pick.on[data-id=\"0\"]"), nullptr);
    click("button.pick[data-id=\"1\"]");
    EXPECT_TRUE(p.rebirthImage);
    click(".foot .btn:last-child");
    EXPECT_EQ(label(".step"), "Etapa 4 de 4");
    EXPECT_NE(dyn().find("Ofício: Lapidário<br/>Patente: Cinza I<br/>Imagem: de renascido"), std::string::npos)
        << dyn();
    EXPECT_EQ(label(".foot .btn:last-child"), "Confirmar");

    click(".foot .btn:last-child");
    EXPECT_EQ(label(".foot .btn:last-child"), "Renascendo...");
    // Both buttons are tried while the confirmation is out. The repeated click must not send a
    // second call, since the check below expects exactly one, and going back must not leave step 4
    // before the answer is known.
    click(".foot .btn:last-child");
    click(".foot .btn.sec");  // back is ignored while busy
    EXPECT_EQ(p.step, 4);
    EXPECT_EQ(calls("rebirthConfirm"), std::vector<json>{json::array({nullptr, 3, 1})});

    // A refused confirmation leaves step 4 ready again; an accepted one closes.
    result("rebirthConfirm", true, json{{"ok", false}});
    EXPECT_TRUE(p.open);
    EXPECT_EQ(label(".foot .btn:last-child"), "Confirmar");
    result("rebirthConfirm", true, json{{"ok", true}});
    EXPECT_FALSE(p.open);
}

// When the image is unavailable, step 3 offers no choice and explains why, and the confirmation
// still sends a second value, 0, so the shape of the call does not depend on the image.
TEST_F(ForjaTest, RebirthWithoutTheImageKeepsTheCurrentLookAndAnOpeningResets) {
    RebirthPanel& p = open<RebirthPanel>("forja-rebirth");
    result("rebirthState", true, rebirthState(false));
    click(".foot .btn:last-child");
    click("button.pick[data-id=\"1\"]");
    click(".foot .btn:last-child");
    EXPECT_EQ(find("button.pick[data-act=\"img\"]"), nullptr);
    EXPECT_NE(dyn().find("ainda não está disponível"), std::string::npos);
    click(".foot .btn:last-child");
    EXPECT_NE(dyn().find("Imagem: a atual"), std::string::npos);
    click(".foot .btn:last-child");
    EXPECT_EQ(calls("rebirthConfirm"), std::vector<json>{json::array({nullptr, 1, 0})});
    result("rebirthConfirm", true, json{{"ok", true}});

    // The reference from the first opening is read after the second, so the test relies on the
    // panel object outliving its close. That is why the reset matters: without it the reused
    // object would still hold the old step, profession and busy flag.
    open<RebirthPanel>("forja-rebirth");
    EXPECT_EQ(p.step, 1);
    EXPECT_EQ(p.professionId, 0);
    EXPECT_FALSE(p.busy);
    EXPECT_NE(dyn().find("Carregando..."), std::string::npos);
}

// There are two kinds of success here: ok tells whether the call itself went through, while the
// state carries a flag of its own under the same name. The table varies them separately.
struct RefusedRebirth {
    const char* name;
    bool ok;
    json state;
    const char* toast;
};

// Either condition alone must close the panel: the reborn state still has canRebirth set, and the
// closed one is not reborn. The numeric flag 0 is a proper refusal and gets the fallback text, not
// the bad data message, as do a failed call and a reply that is plain text.
TEST_F(ForjaTest, RebirthStateThatIsNotOpenClosesWithTheReason) {
    json reborn = rebirthState(true);
    reborn["rebirthed"] = true;
    reborn["reason"] = "Você já renasceu.";
    json closed = rebirthState(true);
    closed["canRebirth"] = false;
    json notOk = rebirthState(true);
    notOk["ok"] = 0;
    const RefusedRebirth cases[] = {
        {"already reborn", true, reborn, "Você já renasceu."},
        {"not open", true, closed, "A cerimônia ainda não está liberada."},
        {"ok flag zero", true, notOk, "A cerimônia ainda não está liberada."},
        {"call failed", false, rebirthState(true), "A cerimônia ainda não está liberada."},
        {"not an object", true, json("x"), "A cerimônia ainda não está liberada."},
    };
    for (const RefusedRebirth& c : cases) {
        RebirthPanel& p = open<RebirthPanel>("forja-rebirth");
        result("rebirthState", c.ok, c.state);
        EXPECT_FALSE(p.open) << c.name;
        EXPECT_EQ(toast(), c.toast) << c.name;
    }
}

// A reply can come in after the player has closed the window. A good state must neither reopen the
// panel nor be stored, and a refusal must not show its reason, since the player is no longer
// looking at the ceremony. The empty toast proves the second part because nothing earlier in this
// test shows one.
TEST_F(ForjaTest, RebirthStateArrivingAfterTheCloseChangesNothing) {
    RebirthPanel& p = open<RebirthPanel>("forja-rebirth");
    click(".xbtn");
    EXPECT_FALSE(p.open);
    result("rebirthState", true, rebirthState(true));
    result("rebirthState", true, json{{"ok", false}, {"reason", "Nunca visto."}});
    EXPECT_FALSE(p.open);
    EXPECT_EQ(toast(), "");
    EXPECT_FALSE(p.data.contains("professions"));
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

using json = nlohmann::json;

// ---- gem guild -------------------------------------------------------------

const json& stagesDoc() {
    static const json doc = json::array({"Bruta", "Talhada", "Polida", "Facetada", "Brilhante", "Radiante", "Primordial"});
    return doc;
}

// Each stage spans five facets, so the index works out as (facets - 1) / 5: 5 gives 0, "Bruta"; 6
// gives 1, "Talhada"; 35 gives 6, "Primordial". Results are held to the list at both ends, so 36
// stays on the last stage and -3 on the first. An empty or unusable list gives an empty name.
TEST(ForjaGuild, StageNameFollowsTheFacetsAndStopsAtTheLastStage) {
    const struct {
        long long facets;
        const char* stage;
    } cases[] = {{0, "Bruta"},     {1, "Bruta"},      {5, "Bruta"},       {6, "Talhada"}, {10, "Talhada"},
                 {11, "Polida"},   {35, "Primordial"}, {36, "Primordial"}, {99, "Primordial"}, {-3, "Bruta"}};
    for (const auto& c : cases) EXPECT_EQ(gemStageName(stagesDoc(), c.facets), c.stage) << c.facets;
    EXPECT_EQ(gemStageName(json::array(), 7), "");
    EXPECT_EQ(gemStageName(json("x"), 7), "");
}

// By default progress follows placement, so an unplaced gem has none. The extra fields are merged
// last and override the defaults: passing temProgresso as true with set false describes a gem that
// was removed but keeps its facets.
json gemEntry(int socket, bool set, int facets, const json& extra = json::object()) {
    json g = {{"gema", socket},    {"colocada", set},  {"temProgresso", set}, {"facetas", facets},
              {"bonus", 2.5},      {"attr", "Ataque"}, {"name", "Gema " + std::to_string(socket)},
              {"custoPo", 10},     {"ouroFalta", 0},   {"poUsado", 0},        {"naBolsa", 1}};
    g.update(extra);
    return g;
}

json board(const json& gemas, double ouro = 1000) {
    return {{"ok", true}, {"po", 25}, {"ouro", ouro}, {"lapidacoes", stagesDoc()}, {"gemas", gemas}};
}

// The remaining counts 1, 0 and 2 cover an order that can be challenged, one already used up for
// the day and one with several tries left.
const json& ordersDoc() {
    static const json doc = {{"reason", ""},
                          {"bosses",
                           {{{"id", 501}, {"name", "Colosso de Ferro"}, {"tema", "Metal"}, {"dica", "d"}, {"po", 30}, {"vezes", 1}},
                            {{"id", 502}, {"name", "Fornalha Viva"}, {"tema", "Fogo"}, {"dica", "d"}, {"po", 40}, {"vezes", 0}},
                            {{"id", 503}, {"name", "Sombra"}, {"tema", "Sombra"}, {"dica", "d"}, {"po", 50}, {"vezes", 2}}}}};
    return doc;
}

class ForjaGuildTest : public ForjaTest {
protected:
    // Opening the guild starts two calls, one for the board and one for the orders. Both are
    // answered here, so tests can go straight to any tab. Socket 6 is the one selected after a
    // first opening, which is why most boards place their gem there.
    GuildPanel& openGuild(const json& gemas) {
        GuildPanel& p = open<GuildPanel>("forja-guild");
        result("gemaPainel", true, board(gemas));
        result("encomendaPainel", true, ordersDoc());
        return p;
    }
};

TEST_F(ForjaGuildTest, OpensFromTheGemProfessionAndShowsTheBoard) {
    GemaPanel& gema = open<GemaPanel>("forja-gema");
    result("gemaState", true, gemaState(oneWeapon(), metNeeds()));
    click(".foot .btn");
    EXPECT_FALSE(gema.open);
    auto* guild = dynamic_cast<GuildPanel*>(panel("forja-guild"));
    ASSERT_NE(guild, nullptr);
    EXPECT_TRUE(guild->open);
    // The guild was opened by the click and not through open(), so the fixture has to be pointed
    // at it by hand before the document helpers are used.
    current = "forja-guild";
    view();
    EXPECT_EQ(calls("gemaPainel"), std::vector<json>{json::array({nullptr})});
    EXPECT_EQ(calls("encomendaPainel"), std::vector<json>{json::array({nullptr})});
    EXPECT_NE(dyn().find("Carregando..."), std::string::npos);

    // Only the board is answered, and the gems tab must draw without waiting for the orders.
    // Socket 6 has six facets, which is stage (6 - 1) / 5 = 1, "Talhada".
    result("gemaPainel", true, board({gemEntry(6, true, 6), gemEntry(1, false, 0)}));
    EXPECT_EQ(find("#bg")->GetAttribute("src"), "web/vframe-forja-guild.png");
    EXPECT_EQ(find("#win")->GetLocalProperty("width"), "720dp");
    EXPECT_EQ(label(".tab.on"), "Gemas");
    EXPECT_EQ(label(".money"), "Pó Estelar: 25<br/>Ouro: 1000");
    EXPECT_EQ(label("button.hole[data-id=\"6\"] span"), "Talhada");
    EXPECT_EQ(label("button.hole.vazio[data-id=\"1\"] span"), "Vazio");
    EXPECT_EQ(label("button.hole.vazio[data-id=\"4\"] span"), "Vazio");  // no entry at all
    EXPECT_EQ(find("img.glow")->GetAttribute("style"), "left:103dp; top:121dp;");
    EXPECT_EQ(label(".side .green"), "Ataque: +2,5%");
    std::vector<Rml::Element*> lit;
    doc()->QuerySelectorAll(lit, ".lap.on");
    // Six facets reach the second stage, so two stage marks are lit, while the pips count single
    // facets and six are lit.
    EXPECT_EQ(lit.size(), 2u);
    // The assignment inside the call hands over the same list emptied, so the count below covers
    // this query alone and not the stage marks found before.
    doc()->QuerySelectorAll(lit = {}, ".pip.on");
    EXPECT_EQ(lit.size(), 6u);

    // A socket without any entry.
    click("button.hole[data-id=\"4\"]");
    EXPECT_EQ(guild->hole, 4);
    EXPECT_EQ(label(".side .green"), ": sem Gema");
    EXPECT_EQ(label(".side .small"), "Coloque 1  (na mochila: 0). Colocada, ela fica fixada e não pode mais ser "
                                     "negociada.");
    // A socket without an entry counts zero gems in the bag, so there is nothing to put in and the
    // button has no action.
    EXPECT_EQ(find(".side .btn")->GetAttribute("data-act"), "none");
}

// A single pendingConfirm holds the armed action, so arming one replaces another and changing
// socket clears it. The second request for the same action sends it with the socket selected at
// that time, here 2, and sets busy until the answer arrives.
TEST_F(ForjaGuildTest, OneArmedActionAtATimeAndSelectionsStillMoveWhileBusy) {
    GuildPanel& p = openGuild({gemEntry(6, true, 6), gemEntry(2, false, 3, {{"temProgresso", true}})});
    click(".side .btn.sec");  // "Remover" arms
    EXPECT_EQ(p.pendingConfirm, "take");
    EXPECT_EQ(label(".side .btn.sec"), "Confirmar remoção");
    click("button.hole[data-id=\"2\"]");  // another socket disarms
    EXPECT_EQ(p.pendingConfirm, "");
    EXPECT_EQ(label("button.hole[data-id=\"2\"] span"), "Removida");
    EXPECT_EQ(label(".side .green"), "Ataque: +2,5% (parado)");
    EXPECT_NE(label(".side .small").find(" O progresso volta junto."), std::string::npos);
    click(".side .btn");  // "Colocar" arms
    EXPECT_EQ(p.pendingConfirm, "put");
    EXPECT_EQ(label(".side .btn"), "Confirmar");
    p.action("take", "");  // arming another replaces it
    EXPECT_EQ(p.pendingConfirm, "take");
    p.action("take", "");
    EXPECT_TRUE(p.busy);
    EXPECT_EQ(calls("gemaRemover"), std::vector<json>{json::array({nullptr, 2})});
    // While busy: selections move, operations wait.
    click("button.hole[data-id=\"6\"]");
    EXPECT_EQ(p.hole, 6);
    // Actions are called directly so that the panel's own busy check is tested and not just the
    // disabled look of its buttons.
    p.action("up", "0");
    p.action("job", "501");
    EXPECT_TRUE(calls("gemaLapidar").empty());
    EXPECT_TRUE(calls("encomendaDesafiar").empty());

    // A refused operation reads the board again and shows nothing.
    game->showToast("antes");
    result("gemaRemover", true, json{{"ok", false}, {"reason", "Não."}});
    EXPECT_FALSE(p.busy);
    EXPECT_EQ(calls("gemaPainel").size(), 2u);
    EXPECT_EQ(toast(), "antes");
}

// The price decides how many clicks a cut takes. Paid in dust alone it goes out at once with 0
// gold; as soon as gold is involved, the first click arms and the second sends the gold amount.
// Results are merged into the stored board field by field, so those a result leaves out, such as
// the stage names, must survive.
TEST_F(ForjaGuildTest, DustCutsAtOnceGoldCutsOnTheSecondClickAndTheResultMerges) {
    // The one-gem list is spelled out with json::array, because braces around a single json value
    // may copy that value instead of making a list with one entry.
    GuildPanel& p = openGuild(json::array({gemEntry(6, true, 6)}));
    EXPECT_EQ(label(".side .btn"), "Lapidar (10 Pó)");
    click(".side .btn");
    EXPECT_EQ(calls("gemaLapidar"), std::vector<json>{json::array({nullptr, 6, 0})});
    const double before = game->gameTime;
    result("gemaLapidar", true,
           json{{"ok", true}, {"po", 15}, {"ouro", 1000},
                {"gemas", json::array({gemEntry(6, true, 7, {{"custoPo", 10}, {"poUsado", 4}, {"ouroFalta", 150}})})}});
    EXPECT_TRUE(p.gems.contains("lapidacoes"));  // kept: the result did not carry it
    EXPECT_EQ(p.gems["po"], 15);
    EXPECT_TRUE(game->inventoryState->inventoryReloadPending);
    EXPECT_NEAR(game->inventoryState->inventoryReloadAt, before + 0.2, 1e-9);
    EXPECT_EQ(label(".side .small"),
              "Próxima faceta: 10 de Pó. Você tem 4; os 6 que faltam saem por 150 de ouro.");
    EXPECT_EQ(label(".side .btn"), "Lapidar (4 Pó + 150 ouro)");

    click(".side .btn");
    EXPECT_EQ(p.pendingConfirm, "gold");
    EXPECT_EQ(label(".side .btn"), "Confirmar 150 de ouro");
    EXPECT_EQ(calls("gemaLapidar").size(), 1u);
    click(".side .btn");
    // The price of 150 that the player confirmed travels with the call. The missing dust is 10 - 4
    // = 6, and those six are what the gold pays for.
    EXPECT_EQ(calls("gemaLapidar").back(), json::array({nullptr, 6, 150}));
    result("gemaLapidar", true, json{{"ok", true}, {"ouro", 100}, {"gemas", json::array({gemEntry(6, true, 8, {{"ouroFalta", 500}})})}});
    // Gold short of the price: drawn disabled; a complete gem has no cut.
    EXPECT_EQ(label(".side .small"), "Próxima faceta: 10 de Pó. Sem Pó: a faceta toda sai por 500 de ouro.");
    EXPECT_EQ(find(".side .btn")->GetAttribute("data-act"), "none");
    // A cost of 0 together with 35 facets marks a finished gem. The cut button disappears, so the
    // first button at the side is now the one for removal.
    result("gemaLapidar", true, json{{"ok", true}, {"gemas", json::array({gemEntry(6, true, 35, {{"custoPo", 0}})})}});
    EXPECT_EQ(label(".side .small"), "Primordial completa: bônus máximo.");
    EXPECT_EQ(find(".side .btn")->GetAttribute("data-act"), "take");
}

// The panel must stay open between the accepted challenge and the battle's first push, and
// awaitingBattle bridges that gap. It is set by the click, cleared when the challenge does not
// start, and makes onBattleStart close the panel. Without it a battle begun elsewhere would close
// the guild, which the first event here rules out.
TEST_F(ForjaGuildTest, AChallengeClosesThePanelOnlyWhenItsBattleBegins) {
    GuildPanel& p = openGuild(json::array({gemEntry(6, true, 6)}));
    p.event("onBattleStart", json::array());  // not waiting: nothing
    EXPECT_TRUE(p.open);
    click(".tab[data-id=\"1\"]");
    EXPECT_EQ(label(".tab.on"), "Encomendas");
    EXPECT_EQ(find(".card img")->GetAttribute("src"), "web/forja-colosso.png");
    std::vector<Rml::Element*> cards;
    doc()->QuerySelectorAll(cards, ".card");
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[1]->QuerySelector("img")->GetAttribute("src"), "web/forja-fornalha.png");
    EXPECT_EQ(cards[2]->QuerySelector("img")->GetAttribute("src"), "web/forja-devorador.png");
    EXPECT_EQ(cards[1]->QuerySelector(".small")->GetInnerRML(), "Entregue hoje");
    EXPECT_EQ(cards[1]->QuerySelector(".btn")->GetAttribute("data-act"), "none");
    EXPECT_EQ(cards[2]->QuerySelector(".small")->GetInnerRML(), "Disponível: 2x");

    // Refused: the orders are read again.
    click(".card .btn");
    EXPECT_TRUE(p.awaitingBattle);
    EXPECT_EQ(calls("encomendaDesafiar"), std::vector<json>{json::array({nullptr, 501})});
    // The started field decides, not ok: this reply is ok but starts nothing, so the wait ends and
    // the orders are read again. The later reply carries started alone, without ok, and keeps the
    // panel waiting.
    result("encomendaDesafiar", true, json{{"ok", true}, {"started", false}});
    EXPECT_FALSE(p.awaitingBattle);
    EXPECT_EQ(calls("encomendaPainel").size(), 2u);

    // Started: open until the battle's first push.
    click(".card .btn");
    result("encomendaDesafiar", true, json{{"started", true}});
    EXPECT_TRUE(p.open);
    EXPECT_TRUE(p.awaitingBattle);
    // A different push during the wait must not be taken for the start of the battle.
    game->handleEvent({"onSetCharState", json::array({{{"state", 5}}})});
    EXPECT_TRUE(p.open);
    game->handleEvent({"onBattleStart", json::array({json::object()})});
    EXPECT_FALSE(p.open);
    EXPECT_FALSE(p.awaitingBattle);

    // A reason from the service disables every challenge; reopening shows the
    // gems tab with the last socket.
    open<GuildPanel>("forja-guild");
    // Reopening goes back to the first tab but keeps the selected socket.
    EXPECT_EQ(p.tab, 0);
    EXPECT_EQ(p.hole, 6);
    json refused = ordersDoc();
    refused["reason"] = "Volte amanhã.";
    result("encomendaPainel", true, refused);
    click(".tab[data-id=\"1\"]");
    EXPECT_EQ(label(".warn"), "Volte amanhã.");
    doc()->QuerySelectorAll(cards = {}, ".card .btn[data-act=\"job\"]");
    EXPECT_TRUE(cards.empty());
}

// The weakest of the seven gems sets the level. The lowest count here is 10, stage (10 - 1) / 5 =
// 1, so the titles for the first two cuts are lit, although one gem already has 35 facets.
TEST_F(ForjaGuildTest, TitlesLightUpToTheCutEverySevenReached) {
    openGuild({gemEntry(1, true, 12), gemEntry(2, true, 20), gemEntry(3, true, 35), gemEntry(4, true, 10),
               gemEntry(5, true, 10), gemEntry(6, true, 11), gemEntry(7, true, 15)});
    click(".tab[data-id=\"2\"]");
    std::vector<Rml::Element*> rows;
    doc()->QuerySelectorAll(rows, ".title.panel");
    ASSERT_EQ(rows.size(), 6u);
    doc()->QuerySelectorAll(rows = {}, ".title.panel.on");
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(label(".title.panel span"), "Aprendiz Lapidário: as sete na Bruta");
    // No gem at all: nothing is lit.
    result("gemaPainel", true, board(json::array()));
    doc()->QuerySelectorAll(rows = {}, ".title.panel.on");
    EXPECT_TRUE(rows.empty());
}

TEST_F(ForjaGuildTest, RefusedBoardClosesWithTheReason) {
    GuildPanel& p = open<GuildPanel>("forja-guild");
    result("gemaPainel", true, json{{"ok", false}, {"reason", "Renasça primeiro."}});
    EXPECT_FALSE(p.open);
    EXPECT_EQ(toast(), "Renasça primeiro.");
    open<GuildPanel>("forja-guild");
    result("gemaPainel", false, json());
    EXPECT_EQ(toast(), "Não foi possível abrir a Guilda.");
    // A failed order list keeps the last one.
    open<GuildPanel>("forja-guild");
    result("encomendaPainel", true, ordersDoc());
    // The call is marked as failed but still brings an empty boss list. Taking its body at face
    // value would wipe the three orders already held.
    result("encomendaPainel", false, json{{"bosses", json::array()}});
    EXPECT_EQ(p.orders["bosses"].size(), 3u);
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

using json = nlohmann::json;

// ---- malformed replies -----------------------------------------------------

// Replies of every shape the service could send by mistake: none crashes a
// panel, an unusable one keeps the last good state, and numbers at the ends
// of the range are held there.
const json kHostileReplies[] = {
    json(),
    json("texto"),
    json(1e308),
    json(-1e308),
    json::array(),
    json::array({json::array()}),
    json::array({nullptr, "x"}),
    json{{"_result", "x"}},
    json{{"ok", "true"}, {"classes", "x"}},
    json{{"ok", true},
         {"classes", {nullptr, 7, {{"mine", 1e300}, {"className", 5}, {"iconCode", {1}}}}},
         {"weapons", {{"a", 1}}},
         {"requirements", {1, "a", nullptr, {{"have", -1e300}, {"need", 1e300}, {"orange", "x"}}}},
         {"reason", {1, 2}},
         {"professions", {nullptr, {{"id", "x"}}, {{"id", 1e300}, {"name", {{"a", 1}}}}}},
         {"image", "available"},
         {"rebirthed", nullptr},
         {"canRebirth", 1},
         {"po", 1e300},
         {"ouro", -1e300},
         {"lapidacoes", {{"a", 1}}},
         {"gemas",
          {nullptr, 5, {{"gema", 6}, {"colocada", 1}, {"facetas", -1e300}, {"custoPo", 1e300}, {"ouroFalta", 1e300},
                        {"poUsado", -1e300}, {"bonus", 1e308}}}},
         {"bosses", {nullptr, {{"id", 1e300}, {"vezes", 1e300}, {"name", 3}, {"po", -1e300}}}},
         {"started", "yes"}},
};

// Each reply is delivered for all of these methods to each panel, including methods the panel
// itself does not call, so a panel also has to cope with answers meant for another.
const char* const kForgingMethods[] = {"gemaState",       "gemaCraft",   "rebirthState", "rebirthConfirm",
                                       "gemaPainel",      "encomendaPainel", "gemaColocar", "gemaRemover",
                                       "gemaLapidar",     "encomendaDesafiar"};

// Three panels, ten replies, ten methods and both call outcomes make 600 deliveries. After each
// one the document must still contain its body, which shows that drawing got through. Panels are
// reused between deliveries, so damage left by one reply can also surface at a later one.
TEST_F(ForjaGuildTest, MalformedRepliesNeverBreakAPanelAndKeepTheLastGoodState) {
    for (const char* key : {"forja-gema", "forja-guild", "forja-rebirth"}) {
        for (const json& reply : kHostileReplies)
            for (const char* method : kForgingMethods)
                for (const bool ok : {true, false}) {
                    // Some replies close the panel, as a refused state does, so it is opened again
                    // when needed. The key picks the matching class because open() is told the
                    // type.
                    if (!panel(key) || !panel(key)->open) {
                        if (std::string(key) == "forja-gema") open<GemaPanel>(key);
                        if (std::string(key) == "forja-guild") open<GuildPanel>(key);
                        if (std::string(key) == "forja-rebirth") open<RebirthPanel>(key);
                    }
                    // These clicks move the panel off its first view where its state allows, so
                    // that replies also land in the recipe, on another tab or at a later step. The
                    // list is the same for each panel, which means unknown actions must be
                    // harmless.
                    for (const char* act : {"mine", "hole", "tab", "next", "prof"}) panel(key)->action(act, "2");
                    result(method, ok, reply);
                    ASSERT_NE(dyn().find("<div id=\"body\">"), std::string::npos) << key << " " << method;
                }
    }
    // The last good board stays when a malformed one is refused.
    GuildPanel& p = openGuild(json::array({gemEntry(6, true, 6)}));
    result("gemaPainel", true, json{{"ok", "1"}, {"gemas", json::array()}});
    // A refused board closes the panel but must not replace the stored one: the single gem is
    // still there, not the empty list the refusal carried.
    EXPECT_EQ(p.gems["gemas"].size(), 1u);
    EXPECT_FALSE(p.open);
    open<GuildPanel>("forja-guild");
    // Held numbers: a gem with facets at the bottom of the range lights nothing.
    result("gemaPainel", true,
           board(json::array({gemEntry(6, true, 0, {{"facetas", -1e300}, {"poUsado", -1e300}, {"ouroFalta", 1e300}})})));
    click("button.hole[data-id=\"6\"]");
    std::vector<Rml::Element*> lit;
    doc()->QuerySelectorAll(lit, ".pip.on");
    EXPECT_TRUE(lit.empty());
    // The price of 1e300 does not fit a 64-bit integer, so it is held at the largest one,
    // 9223372036854775807, and that figure is what the text shows. Converting such a number
    // without the limit would be undefined in C++.
    EXPECT_NE(label(".side .small").find("9223372036854775807"), std::string::npos) << label(".side .small");
}

}  // namespace
}  // namespace qz::test
