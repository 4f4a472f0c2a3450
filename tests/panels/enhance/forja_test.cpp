// The forging professions: the family's helpers on tables of cases, and the
// gem profession and rebirth ceremony opened by their keys against the fake
// service, fed results the way the network thread delivers them and clicked
// through their documents.
#include "ForjaFixture.h"

#include "app/ui/Ui.h"
#include "character/CharacterState.h"
#include "inventory/InventoryState.h"
#include "panels/enhance/Forja.h"

#include <climits>
#include <cmath>
#include <limits>

namespace qz::test {
namespace {

using json = nlohmann::json;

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
    EXPECT_FALSE(forjaFlag(json::array({true}), "0"));
    EXPECT_FALSE(forjaFlag(json("ok"), "ok"));
    EXPECT_FALSE(forjaFlag(json(), "ok"));
}

TEST(ForjaHelpers, ArrayFieldStringAtAndIdsNeverFailOnLooseInput) {
    const json reply = {{"list", {1, "a"}}, {"text", "[1]"}, {"obj", {{"a", 1}}}};
    EXPECT_EQ(jsonArrayField(reply, "list"), json::array({1, "a"}));
    EXPECT_EQ(jsonArrayField(reply, "text"), json::array());
    EXPECT_EQ(jsonArrayField(reply, "obj"), json::array());
    EXPECT_EQ(jsonArrayField(reply, "missing"), json::array());
    EXPECT_EQ(jsonArrayField(json::array({1}), "0"), json::array());

    const json stages = {"Bruta", 7, "Polida"};
    EXPECT_EQ(jsonStringAt(stages, 0), "Bruta");
    EXPECT_EQ(jsonStringAt(stages, 1), "");
    EXPECT_EQ(jsonStringAt(stages, 2), "Polida");
    EXPECT_EQ(jsonStringAt(stages, 3), "");
    EXPECT_EQ(jsonStringAt(stages, -1), "");
    EXPECT_EQ(jsonStringAt(json("Bruta"), 0), "");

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
    return {{"ok", true},
            {"reason", reason},
            {"classes",
             {{{"className", "Guerreiro"}, {"gemName", "Gema do Guerreiro"}, {"iconCode", "4030010000101"}, {"mine", 1}},
              {{"className", "Mago"}, {"gemName", "Gema do Mago"}, {"iconCode", "4030010000102"}}}},
            {"weapons", weapons},
            {"requirements", requirements}};
}

const json kOneWeapon = json::array({{{"instanceId", 880001}, {"name", "Lâmina"}, {"star", 3}, {"level", 60}}});
const json kMetNeeds = json::array({{{"name", "Pó Estelar"}, {"have", 5}, {"need", 5}},
                                    {{"name", "Núcleo"}, {"have", 1}, {"need", 1}, {"orange", true}}});

TEST_F(ForjaTest, GemProfessionAsksForItsStateAndListsTheProfessions) {
    GemaPanel& p = open<GemaPanel>("forja-gema");
    EXPECT_EQ(calls("gemaState"), std::vector<json>{json::array({nullptr})});
    EXPECT_NE(dyn().find("Carregando..."), std::string::npos) << dyn();
    EXPECT_EQ(find("#bg")->GetAttribute("src"), "web/vframe-forja-prof.png");

    result("gemaState", true, gemaState(kOneWeapon, kMetNeeds));
    EXPECT_EQ(p.height(), 380.0f);
    EXPECT_EQ(find(".xbtn")->GetAttribute("data-act"), "close");
    EXPECT_EQ(label("button.cls.mine b"), "Guerreiro");
    EXPECT_EQ(find("button.cls.off")->GetAttribute("data-act"), "none");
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

TEST_F(ForjaTest, CraftNeedsASecondClickAndThenReloadsTheBagAndTheState) {
    GemaPanel& p = open<GemaPanel>("forja-gema");
    result("gemaState", true, gemaState(kOneWeapon, kMetNeeds));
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

    click(".foot .btn:last-child");
    click(".foot .btn:last-child");
    EXPECT_TRUE(p.crafting);
    EXPECT_EQ(label(".foot .btn:last-child"), "Fabricando...");
    EXPECT_EQ(find(".foot .btn:last-child")->GetAttribute("data-act"), "none");
    // Back and further clicks are ignored while the craft is out.
    click(".foot .btn.sec");
    EXPECT_TRUE(p.recipeView);
    EXPECT_EQ(calls("gemaCraft"), std::vector<json>{json::array({nullptr, 880001})});

    const double before = game->gameTime;
    result("gemaCraft", true, json{{"ok", true}});
    EXPECT_FALSE(p.crafting);
    EXPECT_FALSE(p.confirmArmed);
    EXPECT_TRUE(game->inventoryState->inventoryReloadPending);
    EXPECT_NEAR(game->inventoryState->inventoryReloadAt, before + 0.2, 1e-9);
    EXPECT_EQ(calls("gemaState").size(), 2u);

    // The consumed weapon is gone from the next state: nothing is chosen.
    result("gemaState", true, gemaState(json::array(), kMetNeeds));
    EXPECT_EQ(p.weaponId, 0);
    EXPECT_NE(dyn().find("Nenhuma na mochila (desequipe a sua)"), std::string::npos);
    EXPECT_EQ(find(".foot .btn:last-child")->GetAttribute("data-act"), "none");
}

struct CraftableCase {
    const char* name;
    json weapons;
    json requirements;
    const char* reason;
    bool enabled;
};

TEST_F(ForjaTest, CraftIsEnabledOnlyWithAWeaponEveryItemAndNoReason) {
    const json two = json::array({{{"instanceId", 1}, {"name", "A"}}, {{"instanceId", 2}, {"name", "B"}}});
    const CraftableCase cases[] = {
        {"one weapon and every item", kOneWeapon, kMetNeeds, "", true},
        {"two weapons and none chosen", two, kMetNeeds, "", false},
        {"an item short", kOneWeapon, json::array({{{"name", "Pó"}, {"have", 3}, {"need", 5}}}), "", false},
        {"a reason from the service", kOneWeapon, kMetNeeds, "Volte amanhã.", false},
        {"no requirements", kOneWeapon, json::array(), "", true},
        {"requirements not a list", kOneWeapon, json("x"), "", true},
    };
    GemaPanel& p = open<GemaPanel>("forja-gema");
    for (const CraftableCase& c : cases) {
        result("gemaState", true, gemaState(c.weapons, c.requirements, c.reason));
        if (!p.recipeView) click("button.cls.mine");
        const std::string act = find(".foot .btn:last-child")->GetAttribute("data-act");
        EXPECT_EQ(act == "craft", c.enabled) << c.name << "\n" << dyn();
        if (std::string(c.reason).size()) EXPECT_EQ(label(".warn"), c.reason) << c.name;
    }
    result("gemaState", true, gemaState(kOneWeapon, json::array({{{"name", "Pó"}, {"have", 3}, {"need", 5}}})));
    EXPECT_EQ(label("b.no"), "3/5");
    // With two weapons the player's pick is kept and enables the craft.
    result("gemaState", true, gemaState(two, kMetNeeds));
    click("button.weapon[data-id=\"2\"]");
    EXPECT_EQ(p.weaponId, 2);
    EXPECT_EQ(find(".foot .btn:last-child")->GetAttribute("data-act"), "craft");
}

TEST_F(ForjaTest, APanelOpenedFromTheCharacterSheetComesUpOverIt) {
    game->openCharacter();
    view();
    ASSERT_NE(game->characterState->charDoc, nullptr);
    open<GemaPanel>("forja-gema");
    result("gemaState", true, gemaState(kOneWeapon, kMetNeeds));
    EXPECT_FALSE(game->ui->isCovered(doc()));
    EXPECT_TRUE(game->ui->isCovered(game->characterState->charDoc));
}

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
    json loose = gemaState(kOneWeapon, kMetNeeds);
    loose["ok"] = "true";
    result("gemaState", true, loose);
    EXPECT_FALSE(p.open);
}

// ---- rebirth ceremony -----------------------------------------------------

json rebirthState(bool imageAvailable) {
    return {{"ok", true},
            {"rebirthed", false},
            {"canRebirth", true},
            {"professions", {{{"id", 1}, {"name", "Ferreiro"}}, {{"id", 3}, {"name", "Lapidário"}}}},
            {"image", {{"available", imageAvailable}}}};
}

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

    open<RebirthPanel>("forja-rebirth");
    EXPECT_EQ(p.step, 1);
    EXPECT_EQ(p.professionId, 0);
    EXPECT_FALSE(p.busy);
    EXPECT_NE(dyn().find("Carregando..."), std::string::npos);
}

struct RefusedRebirth {
    const char* name;
    bool ok;
    json state;
    const char* toast;
};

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
