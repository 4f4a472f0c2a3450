// The knock-out skins as the player drives them against the fake service:
// the catalogue it keeps (with the built-in skins it lacks), the cards it
// draws for it, and the buy behind the gold question and the equip that
// goes out at once, whose answers replace the catalogue or show the refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "panels/PanelText.h"
#include "panels/appearance/KoSkins.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "util/Json.h"
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test::ko_skins_test {
namespace {

using json = nlohmann::json;

// Counts matches that don't overlap, as the search resumes part.size() characters after each hit.
// The part must not be empty, or the search would resume at the same place and never end.
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Lists the themes in catalogue order, with "" for an entry that has none. The catalogue must hold
// "items" as a list of objects: on a plain string the loop would visit the string itself, and
// value() throws on anything but an object.
std::vector<std::string> themes(const KoSkins& p) {
    std::vector<std::string> out;
    for (const json& item : p.catalog["items"]) out.push_back(item.value("theme", ""));
    return out;
}

class KoSkinsTest : public SignedInPanelTest<KoSkins> {
protected:
    KoSkinsTest() : SignedInPanelTest("ko-skins") {}

    KoSkins& open() { return openPanel("getKoSkins"); }
    std::string cards() { return inner("cards"); }
    // A missing element gives a placeholder text instead of a null dereference, so a comparison
    // fails with a readable value.
    std::string text(const char* id) {
        Rml::Element* e = panel()->document ? panel()->document->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : "<sem elemento>";
    }
    // The ASSERT leaves only this helper when no question is open; the calling test goes on. The
    // frame after the click advances the game by no time, so times compared afterwards are not
    // shifted by it.
    void answer(bool yes) {
        ASSERT_TRUE(clickModal(*game, yes ? "go" : "cancel")) << "no question to answer";
        frame(0);
    }
};

TEST_F(KoSkinsTest, TheCatalogueGetsTheBuiltInSkinsItLacks) {
    KoSkins& p = open();
    EXPECT_EQ(calls("getKoSkins").front(), json::array({nullptr}));
    struct Case {
        const char* name;
        json catalogue;
        std::vector<std::string> themes;
    };
    // Missing built-ins go after the service's entries in the order buma, sakura, maki, madara.
    // One that is already listed keeps its place and is not doubled: gojo, sakura becomes gojo,
    // sakura, buma, maki, madara. Null items count as an empty list.
    const std::vector<Case> cases = {
        {"empty", {{"items", json::array()}, {"activeTheme", "classic"}}, {"buma", "sakura", "maki", "madara"}},
        {"sakura listed",
         {{"items", {{{"theme", "gojo"}}, {{"theme", "sakura"}}}}},
         {"gojo", "sakura", "buma", "maki", "madara"}},
        {"null items", {{"items", nullptr}}, {"buma", "sakura", "maki", "madara"}},
    };
    // Each push replaces the whole list, so gojo from the second case must be gone again in the
    // third.
    for (const Case& c : cases) {
        push("onKoSkins", c.catalogue);
        EXPECT_EQ(themes(p), c.themes) << c.name;
    }
    // Items that are no list stay as they are; a catalogue without items changes nothing.
    push("onKoSkins", {{"items", "x"}});
    // Read directly, because themes() can't walk a string.
    EXPECT_EQ(p.catalog["items"], "x");
    // Puts a known list back first, so that an ignored payload can be told from one that emptied
    // or replaced the catalogue.
    push("onKoSkins", {{"items", {{{"theme", "gojo"}}}}});
    for (const json& payload : {json{{"activeTheme", "gojo"}}, json::array(), json("x"), json(nullptr),
                                json::array({json::array()})}) {
        push("onKoSkins", payload);
        EXPECT_EQ(themes(p), (std::vector<std::string>{"gojo", "buma", "sakura", "maki", "madara"})) << payload;
    }
    // A push of one catalogue in a list is that catalogue.
    push("onKoSkins", json::array({{{"items", {{{"theme", "maki"}}}}}}));
    EXPECT_EQ(themes(p), (std::vector<std::string>{"maki", "buma", "sakura", "madara"}));
}

TEST_F(KoSkinsTest, TheSelectionFollowsTheEquippedSkinOnlyWhenItsOwnIsGone) {
    KoSkins& p = open();
    // The service's catalogue wears nothing: the selection is the empty theme, which lists no skin.
    push("onKoSkins", {{"items", json::array()}, {"activeTheme", "classic"}});
    EXPECT_EQ(p.selectedTheme, "classic");
    EXPECT_EQ(text("desc"), "Carregando o catalogo de telas de K.O....");
    EXPECT_EQ(text("pv-tag"), "Previa");
    act("sel", "maki");
    EXPECT_EQ(p.selectedTheme, "maki");
    // The pushed list was empty, so this name and the description below come from the built-in
    // entry.
    EXPECT_EQ(text("pv-tag"), "Previa: Lamina Amaldicoada");
    EXPECT_EQ(text("desc"), "Cidade em ruinas, chuva e a lamina de energia rubra cortando o ar.");
    // A theme not listed is not selected.
    act("sel", "gojo");
    EXPECT_EQ(p.selectedTheme, "maki");
    // Kept while listed (the built-ins always are), the equipped one once it is gone.
    push("onKoSkins", {{"items", {{{"theme", "gojo"}}}}, {"activeTheme", "gojo"}});
    // gojo is equipped now, but maki was added to the pushed list as a built-in and so still
    // counts as listed.
    EXPECT_EQ(p.selectedTheme, "maki");
    act("sel", "gojo");
    push("onKoSkins", {{"items", {{{"theme", "gojo"}}, {{"theme", "sukuna"}}}}, {"activeTheme", "sukuna"}});
    EXPECT_EQ(p.selectedTheme, "gojo");
    // Moves the clock past the moment gojo was chosen. Without it the old selectTime would equal
    // the current time, and the check below would pass even with no restart.
    wait(0.3);
    // gojo is not a built-in, so leaving it out of the push really removes it.
    push("onKoSkins", {{"items", {{{"theme", "sukuna"}}}}, {"activeTheme", "sukuna"}});
    EXPECT_EQ(p.selectedTheme, "sukuna");
    EXPECT_NEAR(p.selectTime, game->gameTime, 1e-9) << "the preview starts over";
}

TEST_F(KoSkinsTest, SelectingAnotherSkinRestartsThePreviewLoop) {
    KoSkins& p = open();
    push("onKoSkins", {{"items", json::array()}, {"activeTheme", "sakura"}});
    // Puts 0.5 s between the selection and the clicks, so a wrong restart would show as a changed
    // selectTime.
    wait(0.5);
    const double before = p.selectTime;
    act("sel", "sakura");
    EXPECT_EQ(p.selectTime, before) << "the selected skin again";
    act("do", "sakura");  // "do" on an unowned skin asks, and keeps the loop
    EXPECT_EQ(p.selectTime, before);
    answer(false);
    act("sel", "buma");
    EXPECT_NEAR(p.selectTime, game->gameTime, 1e-9);
    EXPECT_GT(p.selectTime, before);
}

TEST_F(KoSkinsTest, EachCardShowsItsStatusAndButton) {
    open();
    // The flags come as numbers, booleans and text: 1 and "1" both count as owned, while 0, false
    // and a missing flag do not.
    json items = json::array({
        {{"theme", "akatsuki"}, {"name", "Nuvem"}, {"owned", 1}, {"equipped", true}, {"price", 10}},
        {{"theme", "gojo"}, {"name", "Vazio"}, {"owned", "1"}, {"equipped", 0}, {"price", 2500}},
        {{"theme", "sukuna"}, {"name", "Santuário"}, {"owned", false}, {"price", 2500}},
        {{"theme", "x\"><b>"}, {"name", "<i>Livre</i>"}, {"price", 0}},
    });
    // The price is a floating-point number here and must still be shown as 10.000.000, with no
    // exponent or decimals.
    for (int i = 0; i < 6; ++i) items.push_back({{"theme", "extra" + std::to_string(i)}, {"price", 1e7}});
    // activeTheme names gojo while akatsuki carries the equipped flag: the selection follows the
    // first, the card's status the second.
    push("onKoSkins", {{"items", items}, {"activeTheme", "gojo"}});
    const std::string c = cards();
    // The closing quote is left out of the pattern so that it matches both "card" and "card sel".
    EXPECT_EQ(count(c, "<div class=\"card"), 8) << "ten skins (and four built-ins), eight cards";
    EXPECT_EQ(count(c, "class=\"card sel\""), 1);
    // Cards lie four to a row, 136 dp apart across and 112 dp down, from (12, 296). gojo is the
    // second card: 12 + 136 = 148. The fifth is back at 12, with its top at 296 + 112 = 408.
    EXPECT_NE(c.find("class=\"card sel\" style=\"left:148.00dp; top:296.00dp;\""), std::string::npos) << c;
    EXPECT_NE(c.find("style=\"left:12.00dp; top:408.00dp;\""), std::string::npos) << "the fifth card opens row two";
    struct Case {
        const char* status;
        const char* button;
    };
    for (const Case& k : {Case{"Equipado", "<div class=\"bt on\">Equipado</div>"},
                          Case{"Comprado", "<div class=\"bt own\">Equipar</div>"},
                          Case{"2.500 de ouro", "<div class=\"bt\">Comprar 2.500</div>"},
                          Case{"Gratis", "<div class=\"bt\">Comprar 0</div>"},
                          Case{"10.000.000 de ouro", "<div class=\"bt\">Comprar 10.000.000</div>"}}) {
        EXPECT_NE(c.find(std::string("<div class=\"st\">") + k.status + "</div>"), std::string::npos) << k.status;
        EXPECT_NE(c.find(k.button), std::string::npos) << k.button;
    }
    // The equipped card can be chosen but has no button to act on.
    EXPECT_EQ(count(c, "data-act=\"sel\""), 8);
    EXPECT_EQ(count(c, "data-act=\"do\""), 7);
    EXPECT_EQ(c.find("data-act=\"do\" data-id=\"akatsuki\""), std::string::npos);
    // The service's texts are escaped, in attributes too.
    EXPECT_EQ(c.find("<b>"), std::string::npos);
    EXPECT_EQ(c.find("<i>"), std::string::npos);
    EXPECT_NE(c.find("&lt;i&gt;Livre&lt;/i&gt;"), std::string::npos);
    EXPECT_NE(c.find("web/ko/gojo-card.jpg"), std::string::npos);
}

TEST_F(KoSkinsTest, EquippingGoesOutAtOnceAndBuyingOnlyAfterTheGoldQuestion) {
    KoSkins& p = open();
    // No catalogue is pushed in this test, and the findSkin results below are dereferenced without
    // a check, so the run stops here if the skin is absent.
    ASSERT_NE(p.findSkin("akatsuki"), nullptr) << "the service's catalogue";
    act("do", "akatsuki");
    EXPECT_FALSE(modalMessage(*game).find("ouro") != std::string::npos) << "no question to equip";
    settle("equipKoSkin");
    EXPECT_EQ(calls("equipKoSkin"), std::vector<json>{json::array({{{"theme", "akatsuki"}}})});
    EXPECT_TRUE(jsonNumFlag(*p.findSkin("akatsuki"), "equipped"));
    EXPECT_EQ(jsonStr(p.catalog, "activeTheme"), "akatsuki");
    // An equipped skin does nothing more.
    act("do", "akatsuki");
    // Gives a stray second call time to reach the service before the calls are counted.
    wait(0.2);
    EXPECT_EQ(calls("equipKoSkin").size(), 1u);

    // Buying asks for the price first; "no" sends nothing.
    act("do", "gojo");
    // "do" also selects the skin it acts on.
    EXPECT_EQ(p.selectedTheme, "gojo");
    EXPECT_NE(modalMessage(*game).find("2.500"), std::string::npos) << modalMessage(*game);
    answer(false);
    wait(0.2);
    EXPECT_TRUE(calls("buyKoSkin").empty());
    act("do", "gojo");
    answer(true);
    settle("buyKoSkin");
    // Exactly one call after two questions: the declined one left nothing behind to be sent later.
    EXPECT_EQ(calls("buyKoSkin"), std::vector<json>{json::array({{{"theme", "gojo"}}})});
    EXPECT_TRUE(jsonNumFlag(*p.findSkin("gojo"), "owned"));
    EXPECT_NE(cards().find("<div class=\"bt own\">Equipar</div>"), std::string::npos);
}

TEST_F(KoSkinsTest, ARefusalShowsItsMessageAndKeepsTheCatalogue) {
    KoSkins& p = open();
    // A copy, so later changes to the panel's catalogue can't alter it.
    const json before = p.catalog;
    struct Case {
        const char* method;
        json reply;
        const char* toast;
    };
    // The outer "ok" tells whether the call itself worked, the inner one whether the service
    // agreed. Only a refusal's own message is shown; a failed call's "falhou" and a refusal
    // without a message both give the general text.
    const Case cases[] = {
        {"buyKoSkin", {{"ok", true}, {"result", {{"ok", false}, {"message", "Ouro insuficiente."}}}, {"times", 1}},
         "Ouro insuficiente."},
        {"buyKoSkin", {{"ok", false}, {"error", "falhou"}, {"times", 1}}, "O servidor recusou a operacao."},
        {"equipKoSkin", {{"ok", true}, {"result", {{"ok", false}}}, {"times", 1}}, "O servidor recusou a operacao."},
    };
    for (const Case& c : cases) {
        script(c.method, c.reply);
        // Two cases in a row expect the same text, so a toast left from the one before would hide
        // a missing one.
        game->hud->toastText.clear();
        // sukuna is not owned, so "do" leads to a buy; akatsuki is owned, so it leads to an equip.
        // Refusals change nothing, which lets later cases use the same skins.
        act("do", std::string(c.method) == "buyKoSkin" ? "sukuna" : "akatsuki");
        if (std::string(c.method) == "buyKoSkin") answer(true);
        settle(c.method);
        EXPECT_EQ(toast(), c.toast) << c.reply;
        EXPECT_EQ(p.catalog, before) << c.reply;
    }
    // An answer of "ok" true without a catalogue changes nothing either.
    script("equipKoSkin", {{"ok", true}, {"result", {{"ok", true}}}, {"times", 1}});
    act("do", "akatsuki");
    settle("equipKoSkin");
    // The panel must not mark the skin as equipped by itself: only a catalogue in the answer may
    // change what it keeps.
    EXPECT_EQ(p.catalog, before);
}

}  // namespace
}  // namespace qz::test::ko_skins_test
