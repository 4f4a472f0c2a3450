// The fortune panel's divination page in a game signed in to the fake
// service: the orbs' gates (dark orb, crystal, membership, a full board),
// the calls each draw, take and break sends, decomposing by colour within
// the tier, the page's empty state, and a draw whose soul goes into the bag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/minigames/Wawa.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "support/ModalClicks.h"
#include "tests/panels/growth/SignedInPanel.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Works on the page the panel opens with, so unlike the card tests it needs no mode click before
// it starts.
class WawaDivinationTest : public SignedInPanelTest<Wawa> {
protected:
    WawaDivinationTest() : SignedInPanelTest("guess") {}

    void SetUp() override {
        SignedInPanelTest::SetUp();
        if (HasFatalFailure()) return;
        service.control(R"({"op": "minigames-reset"})");
    }
    // Puts the state into the service, then opens the panel and waits for the answer that brings
    // it over. It may also be called while the panel is already open, to load a new state.
    Wawa& page(const json& data = json::object()) {
        if (!data.empty()) service.control(json{{"op", "fortune-set"}, {"data", data}}.dump());
        game->openSysPanel("guess");
        settle("extractCardActivityGetData");
        frame(0);
        return *panel();
    }
    // Dark orbs and refused buttons can be clicked as well; their gates lie in the panel's
    // handler, not in missing click areas.
    void click(const std::string& a, const std::string& id = "") {
        Rml::ElementDocument* doc = panel()->document;
        Rml::Element* e = doc ? doc->QuerySelector("[data-act=\"" + a + "\"][data-id=\"" + id + "\"]") : nullptr;
        if (!e) {
            ADD_FAILURE() << "nothing to click for " << a << " " << id;
            return;
        }
        e->DispatchEvent("click", {});
        frame(0);
    }
    // Builds one soul as the board holds it. Only name and colour vary and the sid is the same for
    // all, so tests tell souls apart by the place they are stored under.
    json temp(const char* name, int color) {
        return {{"sid", 1}, {"tpl", {{"name", name}, {"color", color}, {"iconCode", "x"}, {"level", 1}}}};
    }
};

TEST_F(WawaDivinationTest, DrawsPassTheirGatesBeforeTheyAreSent) {
    setEnv("QZ_MODAL_AUTO", "1");
    json full = json::object();
    // Fills the fourteen places, keyed "1" to "14", which leaves no room for a draw.
    for (int i = 1; i <= 14; ++i) full[std::to_string(i)] = temp("a", 0);
    struct Row {
        const char* name;
        json state;
        const char* id;
        const char* toast;  // "" none
        json sent;          // null: nothing sent
    };
    // Prices are tested at their edge: orb 3 goes at 7000 and not at 6999, the one-key draw stops
    // at 3999 and goes at 4000. The full board is reported even with no crystal and no membership,
    // so it is checked first. The service is reset only in SetUp, so the row order matters: the
    // row after the full board empties it again. The sent values are null, the orb, the one-key
    // flag and the high-level flag.
    const Row rows[] = {
        {"a dark orb", {{"crystalSid", 3}, {"soulPnt", 99999}, {"pmLevel", 1}}, "4", "Essa bola de cristal está apagada.", nullptr},
        {"the lit orb", {{"crystalSid", 3}, {"soulPnt", 7000}}, "3", "", json::array({nullptr, 3, false, false})},
        {"the lit orb, short", {{"crystalSid", 3}, {"soulPnt", 6999}}, "3",
         "Cristal insuficiente, realizado [Cartão de cristal] obter pode ser um monte de cristal", nullptr},
        {"crystal as text", {{"crystalSid", 3}, {"soulPnt", "8000"}}, "3", "", json::array({nullptr, 3, false, false})},
        {"orb 1 lit without a lit orb", {{"crystalSid", 0}, {"soulPnt", 4000}}, "1", "", json::array({nullptr, 1, false, false})},
        {"one key, short", {{"soulPnt", 3999}}, "1k",
         "Cristal insuficiente, realizado [Cartão de cristal] obter pode ser um monte de cristal", nullptr},
        {"one key, no member", {{"soulPnt", 4000}, {"pmLevel", 0}}, "1k",
         "Somente os membros do diamante podem usar a função Um adivinhar", nullptr},
        {"one key", {{"pmLevel", 1}, {"soulPnt", 4000}}, "1k", "", json::array({nullptr, 1, true, false})},
        {"high level, a full board", {{"tempSouls", full}, {"soulPnt", 0}, {"pmLevel", 0}}, "5m",
         "Painel da fortuna cheio de adivinhação", nullptr},
        {"high level, no member", {{"tempSouls", json::object()}}, "5m",
         "Somente os membros do diamante podem usar a função Adivinhação de alto nível", nullptr},
        {"high level, no crystal needed", {{"pmLevel", 1}}, "5m", "", json::array({nullptr, 5, false, true})},
    };
    // Counts the draws expected so far, since the service's list of calls grows over all rows.
    std::size_t sent = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        page(r.state);
        game->hud->toastText.clear();
        click("draw", r.id);
        if (!r.sent.is_null()) {
            settle("preySoul");
            ++sent;
        }
        frame(0);
        // A draw that was sent may bring a toast of its own, so silence is demanded only where
        // nothing was sent.
        if (*r.toast || r.sent.is_null()) EXPECT_EQ(toast(), r.toast);
        const std::vector<json> draws = calls("preySoul");
        // Fatal on purpose: equal counts guarantee that draws.back() below exists and belongs to
        // this row.
        ASSERT_EQ(draws.size(), sent);
        if (!r.sent.is_null()) EXPECT_EQ(draws.back(), r.sent);
        settle("extractCardActivityGetData");
        act("close");
    }
}

TEST_F(WawaDivinationTest, TheEmptyPageAndTheOrbsItLights) {
    // Before the service's state (its first answer refused): balances 0,
    // fourteen empty places, orb 1 lit.
    script("extractCardActivityGetData", {{"ok", false}, {"result", json::object()}, {"times", 1}});
    // The refusal has to be scripted before this line, because opening the panel already sends the
    // call.
    game->openSysPanel("guess");
    Wawa& p = *panel();
    settle("extractCardActivityGetData");
    frame(0);
    ASSERT_TRUE(p.data.empty());
    EXPECT_TRUE(shows("Experiencia motivada: 0<"));
    EXPECT_TRUE(shows("Fragmentos de vida: 0<"));
    EXPECT_TRUE(shows("Cristal: 0<"));
    EXPECT_TRUE(shows("orb1.png"));
    for (const char* off : {"orb2_off.png", "orb3_off.png", "orb4_off.png", "orb5_off.png"}) EXPECT_TRUE(shows(off)) << off;
    // An empty place offers nothing to take.
    EXPECT_FALSE(shows("data-act=\"tget\""));

    // The values test the edges of the display: a count may be a number or text and is shown as it
    // came, and the colours 7 and -1 lie outside the known qualities yet still get a colour.
    page({{"crystalSid", 3},
          {"flag", {{"data", {{"2", 7}, {"3", "x2"}}}}},
          {"tempSouls", {{"1", temp("Alma com um nome comprido demais para a vaga", 7)}, {"2", temp("Fria", -1)}}}});
    EXPECT_TRUE(shows("orb3.png"));
    // Only the orb named by crystalSid is lit; a lower one stays dark.
    EXPECT_TRUE(shows("orb2_off.png"));
    EXPECT_TRUE(shows(">7<"));
    EXPECT_TRUE(shows(">x2<"));
    EXPECT_TRUE(shows("color:#fa5b05"));  // above the top quality
    EXPECT_TRUE(shows("color:#ffffff"));
    EXPECT_TRUE(shows("Alma com"));
    EXPECT_FALSE(shows("vaga"));  // cut to its place, ending in "..."
    EXPECT_TRUE(shows("...</div>"));
    EXPECT_TRUE(shows("data-act=\"tget\" data-id=\"2\""));
}

TEST_F(WawaDivinationTest, TemporarySoulsAreTakenOrBrokenAndDecomposedByColour) {
    Wawa& p = page({{"pmLevel", 4}, {"tempSouls", {{"1", temp("Verde", 1)}, {"2", temp("", 2)}, {"3", temp("Azul", 2)}}}});
    click("tdel", "1");  // green: at once
    settle("transformExpInPanel");
    // With false at the end the number is the soul's place on the board. Further down, with true,
    // it is the chosen colour instead.
    EXPECT_EQ(calls("transformExpInPanel").back(), json::array({nullptr, 1, false}));
    settle("extractCardActivityGetData");
    frame(0);
    click("tdel", "2");  // blue: asked first, declined
    EXPECT_NE(modalMessage(*game).find("Quebrar esta alma?"), std::string::npos) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "cancel"));
    frame(0);
    // Declining leaves the count at the one call made for the green soul.
    EXPECT_EQ(calls("transformExpInPanel").size(), 1u);

    // Decomposing by colour: blue needs the top tier; the pick closes the menu.
    click("xmenu");
    EXPECT_TRUE(p.decomposeMenuOpen);
    click("xpick", "3");
    EXPECT_FALSE(p.decomposeMenuOpen);
    // The refused pick leaves the colour at 2, not 3.
    EXPECT_EQ(p.decomposeColor, 2);
    EXPECT_EQ(toast(), "Nível Diamante Laranja ou acima pode desmontar de uma vez todas as almas azuis e inferiores");
    click("xmenu");
    click("xpick", "1");
    EXPECT_EQ(p.decomposeColor, 1);
    click("decompose");
    settle("transformExpInPanel");
    EXPECT_EQ(calls("transformExpInPanel").back(), json::array({nullptr, 1, true}));
    settle("extractCardActivityGetData");
    frame(0);

    // A member takes them all, the board empty or not; one is taken alone.
    click("tget", "3");
    settle("putSoulToBag");
    EXPECT_EQ(calls("putSoulToBag").back(), json::array({nullptr, 3, false}));
    settle("extractCardActivityGetData");
    frame(0);
    EXPECT_TRUE(p.slotHasSoul(4));  // the service's first free bag place
    click("collect");
    settle("putSoulToBag");
    // Taking everything sends -1 in place of a board number, together with true.
    EXPECT_EQ(calls("putSoulToBag").back(), json::array({nullptr, -1, true}));
    settle("extractCardActivityGetData");
    frame(0);
    service.control(R"({"op": "fortune-set", "data": {"pmLevel": 0}})");
    // The panel learns of the lost membership only from a new answer, so switching the page away
    // and back makes it ask again.
    click("mode", "1");
    settle("extractCardActivityGetData");
    click("mode", "0");
    settle("extractCardActivityGetData");
    frame(0);
    click("collect");
    EXPECT_EQ(toast(), "Somente os membros do diamante podem usar a função Um chave para pegar");
    // Still the two calls from before, so the refused third one was never sent.
    EXPECT_EQ(calls("putSoulToBag").size(), 2u);
}

TEST_F(WawaDivinationTest, ADrawPutsItsSoulOnTheBoard) {
    Wawa& p = page({{"soulPnt", 9000}});
    click("draw", "1");
    settle("preySoul");
    // The draw's own answer is followed by a refresh, and the board, balance and lit orb are read
    // only after it.
    settle("extractCardActivityGetData");
    frame(0);
    EXPECT_TRUE(shows(">Alma do")) << dyn();
    EXPECT_TRUE(shows("data-act=\"tget\" data-id=\"1\""));
    // Orb 1 costs 4000, so 9000 falls to 5000.
    EXPECT_TRUE(shows("Cristal: 5000<"));
    EXPECT_TRUE(shows("orb2.png"));  // the service lit the next orb
    EXPECT_EQ(jsonNumOr(p.data, "crystalSid", 0), 2);
}

}  // namespace
}  // namespace qz::test
