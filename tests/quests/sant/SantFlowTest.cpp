// The Santidade series in a running game: popups queued and shown one at a
// time (never during a battle or over a modal dialog), the window's markup
// for each kind, its buttons, the automatic repair's end poll, the walk that
// follows "IR ATÉ LÁ", the repair offer, the gain toast and bad pushes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/ModalClicks.h"
#include "tests/quests/sant/SantFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

using SantFlow = SantGameTest;

// A popup leaves the queue when it is shown, so two pushes leave one waiting. The click itself
// clears the popup and hides both the window and the overlay; the next popup is taken only by the
// following frame, which is why the state is checked between click and step.
TEST_F(SantFlow, PopupsShowOneAtATimeAndAButtonShowsTheNextOnTheNextFrame) {
    EXPECT_FALSE(windowShown());
    pushPopup(popup("killed", {{"ring", 2}}));
    pushPopup(popup("error", {{"text", "Tente depois."}}));
    stepUndrawn();
    EXPECT_EQ(shownKind(), "killed");
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(sant().santQueue.size(), 1u);
    stepUndrawn();
    EXPECT_EQ(shownKind(), "killed");  // nothing replaces a popup on screen

    ASSERT_TRUE(click("close"));
    EXPECT_TRUE(sant().santPopup.is_null());
    EXPECT_EQ(style("win", "display"), "none");
    EXPECT_EQ(style("ov", "display"), "none");
    stepUndrawn();
    EXPECT_EQ(shownKind(), "error");
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(inner("msg"), "Tente depois.");
}

// A delivery directly followed by a ring in the queue is folded into that ring: both leave the
// queue in one step, the reward travels on as "deliveredReward" and becomes a chip. Three pushes
// therefore leave one entry, the delivery of ring 4.
TEST_F(SantFlow, ADeliveryFollowedByARingShowsOneWindowWithTheRewardChip) {
    pushPopup(popup("delivered", {{"ring", 3}, {"reward", 35000}, {"total", 90000}}));
    pushPopup(popup("ring", {{"ring", 4}, {"rings", 10}, {"mapName", "Floresta"}, {"x", 1234}, {"y", 567}}));
    pushPopup(popup("delivered", {{"ring", 4}, {"reward", 1000}, {"total", 91000}}));
    stepUndrawn();
    EXPECT_EQ(shownKind(), "ring");
    EXPECT_EQ(sant().santPopup.value("deliveredReward", 0.0), 35000.0);
    EXPECT_EQ(sant().santQueue.size(), 1u);
    EXPECT_NE(inner("chips").find(">+35.000 de Santidade</div>"), std::string::npos) << inner("chips");
    EXPECT_EQ(inner("title"), "Anel 4 de 10");

    // The last delivery has no ring behind it: it shows on its own.
    ASSERT_TRUE(click("close"));
    stepUndrawn();
    EXPECT_EQ(shownKind(), "delivered");
    EXPECT_EQ(inner("title"), "Anel 4 entregue!");
    EXPECT_TRUE(sant().santQueue.empty());
}

// Both blocks hold the queue without losing anything: four frames pass with no popup taken, and
// the first step after the block ends shows the one that waited.
TEST_F(SantFlow, TheQueueWaitsDuringABattleAndUnderAModalDialog) {
    startBattle();
    pushPopup(popup("killed"));
    run(1.0);
    EXPECT_TRUE(sant().santPopup.is_null());
    EXPECT_FALSE(windowShown());
    endBattle();
    stepUndrawn();
    EXPECT_EQ(shownKind(), "killed");
    ASSERT_TRUE(click("close"));

    // The alert opens a modal dialog, which must be up before the push, or the popup could be
    // taken first.
    game->handleEvent({"onAlertBox", json::array({"Aviso do servidor"})});
    ASSERT_TRUE(game->isModalOpen());
    pushPopup(popup("complete"));
    run(1.0);
    EXPECT_TRUE(sant().santPopup.is_null());
    ASSERT_TRUE(clickModal(*game, "cancel"));
    stepUndrawn();
    EXPECT_EQ(shownKind(), "complete");
}

TEST_F(SantFlow, TenPopupsWaitAtMostButTheRepairOfferStillGoesFirst) {
    startBattle();  // nothing is taken meanwhile
    // The limit drops the newcomer and not the oldest entry, so after eleven pushes the back of
    // the queue is still ring 10.
    for (int i = 1; i <= 11; ++i) pushPopup(popup("killed", {{"ring", i}}));
    pushPopup(json::array({"não é um popup"}));
    pushPopup(json("texto"));
    ASSERT_EQ(sant().santQueue.size(), 10u);
    EXPECT_EQ(sant().santQueue.back().value("ring", 0), 10);  // the eleventh was lost

    // The offer goes to the front and is not bound by the limit of ten, hence eleven entries and
    // an offer that shows before the popups pushed earlier.
    game->santAutoOffer();
    ASSERT_EQ(sant().santQueue.size(), 11u);
    EXPECT_EQ(jsonString(sant().santQueue.front(), "kind"), "auto_confirm");
    endBattle();
    stepUndrawn();
    EXPECT_EQ(shownKind(), "auto_confirm");
}

TEST_F(SantFlow, EachKindBuildsItsWindow) {
    // The running repair feeds the "auto_busy" case below: 600 s left reads 10:00. Countdowns
    // round up, so a fraction of a second spent on the earlier cases does not change that text.
    game->handleEvent({"onSantidadeAuto", json::array({{{"active", true}, {"total", 900}, {"left", 600}}})});
    // Only the message and a non-empty track are searched for a part; the other texts, the button
    // acts and the icon must match in full.
    struct Case {
        json popup;
        const char* kick;
        const char* title;
        const char* msgPart;
        const char* btns;   // acts in order
        const char* track;  // a piece of the track, "" for an empty one
        const char* icon;
    };
    // The rows also cover defaults and formatting. A ring without "rings" counts ten, map names
    // and error texts are escaped, and coordinates are grouped, so 1234 reads 1.234. A cooldown of
    // 75.2 s rounds up to 76 s, or 01:16. An offer of 900 s reads as 15 minutes. A teleported ring
    // loses its "go" button although "canGo" is true, and an unknown kind still gets a close
    // button, so it cannot block the queue.
    const Case cases[] = {
        {popup("ring", {{"ring", 4}, {"rings", 10}, {"mapName", "Vale <Sul>"}, {"x", 1234}, {"y", 56}, {"canGo", true},
                        {"crystalIcon", "img/sant-crystal.png"}}),
         "MINERADOR DIVINO  ·  ANEL 4 DE 10", "Anel 4 de 10",
         "O Guardião Divino surgiu em <span style=\"color:#9fe6ff;\">Vale &lt;Sul&gt;</span>, coordenadas (1.234, 56). "
         "Vá até lá e derrote-o!",
         "go,close", "sant-ring-cur.png", "img/sant-crystal.png"},
        {popup("ring", {{"ring", 5}, {"again", true}, {"teleported", true}, {"canGo", true}, {"mapName", "Mina"}}),
         "MINERADOR DIVINO  ·  ANEL 5 DE 10", "O Guardião ainda espera",
         "Você foi levado ao mapa da caça. O Guardião Divino está em", "close", "sant-ring-cur.png",
         "img/sant-gear.png"},
        {popup("killed", {{"ring", 3}, {"rings", 10}}), "MINERADOR DIVINO  ·  ANEL 3 DE 10", "Guardião derrotado!",
         "Volte ao Minerador Divino", "close", "sant-ring-on.png", "img/sant-gear.png"},
        {popup("complete", {{"rings", 10}, {"reward", 150000}}), "MINERADOR DIVINO  ·  SÉRIE COMPLETA",
         "10 de 10 anéis!", "Nova série em 10 minutos.", "close", "sant-ring-on.png", "img/sant-gear.png"},
        {popup("cooldown", {{"left", 75.2}, {"cooldownTotal", 600}}), "MINERADOR DIVINO  ·  SANTIDADE",
         "Descanse um pouco", "abre em 01:16.", "close", "Faltam 01:16", "img/sant-gear.png"},
        {popup("error", {{"vip", true}, {"text", "Só VIP 4 & acima"}}), "REPARAÇÃO AUTOMÁTICA", "Exclusivo VIP",
         "Só VIP 4 &amp; acima", "close", "", "img/sant-gear.png"},
        {popup("error", {{"full", true}, {"text", "x"}}), "MINERADOR DIVINO  ·  SANTIDADE", "Bolsa cheia", "x",
         "close", "", "img/sant-ring-off.png"},
        {popup("auto_confirm", {{"total", 900}}), "REPARAÇÃO AUTOMÁTICA  ·  VIP", "A engrenagem trabalha por você",
         "Por 15 minutos", "accept,close", "Faltam 15:00", "img/sant-gear.png"},
        {popup("auto_done", {{"crystalIcon", "img/sant-crystal.png"}}), "REPARAÇÃO AUTOMÁTICA",
         "Reparação concluída!", "receber 400.000 de Santidade.", "close", "Pronto!", "img/sant-crystal.png"},
        {popup("auto_busy"), "REPARAÇÃO AUTOMÁTICA", "Engrenagem trabalhando", "Pode andar livremente.", "close",
         "Faltam 10:00", "img/sant-gear.png"},
        {popup("mistério"), "MINERADOR DIVINO  ·  SANTIDADE", "", "", "close", "", "img/sant-gear.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup.dump());
        pushPopup(c.popup);
        stepUndrawn();
        // Stops here if the popup was not taken, since the later checks would read the previous
        // case's window.
        ASSERT_TRUE(sant().santPopup.is_object());
        EXPECT_EQ(inner("kick"), c.kick);
        EXPECT_EQ(inner("title"), c.title);
        EXPECT_NE(inner("msg").find(c.msgPart), std::string::npos) << inner("msg");
        // Joins the acts in document order, so a swapped or additional button fails as well as a
        // missing one.
        std::string acts;
        Rml::Element* btns = element("btns");
        for (int i = 0; btns && i < btns->GetNumChildren(); ++i)
            acts += (acts.empty() ? "" : ",") + btns->GetChild(i)->GetAttribute("data-act", std::string());
        EXPECT_EQ(acts, c.btns);
        // Searching for an empty string would succeed in any track, so the empty case needs an
        // exact comparison.
        if (*c.track) {
            EXPECT_NE(inner("track").find(c.track), std::string::npos) << inner("track");
        } else {
            EXPECT_EQ(inner("track"), "");
        }
        EXPECT_EQ(inner("ico"), std::string("<img src=\"") + c.icon + "\"/>");
        // Errors have their own title colour; the other kinds share one.
        EXPECT_EQ(style("title", "color"), jsonString(c.popup, "kind") == "error" ? "#ffb8a0" : "#ffe08a");
        // Clicks the last act, the text after the final comma: "go,close" gives "close", and a
        // lone "close" is used whole. Each case must close its window, or the next popup would
        // stay in the queue.
        ASSERT_TRUE(click(acts.substr(acts.rfind(',') == std::string::npos ? 0 : acts.rfind(',') + 1)));
    }
}

// Longer titles get smaller type: 13 characters take 19dp, 23 take 17dp and 30 take 15dp.
// Characters are counted and not UTF-8 bytes, so an accented letter adds one although it is stored
// as two bytes.
TEST_F(SantFlow, TitleSizeFollowsItsLengthInCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"Exclusivo VIP", "19dp"},
        {"A engrenagem trabalha por você", "15dp"},  // 30
        {"O Guardião ainda espera", "17dp"},         // 23, the accent counted once
    };
    for (const auto& [title, size] : cases) {
        // The kind is picked to produce the wanted title. Both flags go into every popup, but
        // "vip" gives the error its title and "again" gives the ring its own; the offer needs
        // neither.
        const std::string kind = std::string(title) == "Exclusivo VIP" ? "error" : title[0] == 'A' ? "auto_confirm" : "ring";
        pushPopup(popup(kind, {{"vip", true}, {"again", true}}));
        stepUndrawn();
        EXPECT_EQ(inner("title"), title);
        EXPECT_EQ(style("title", "font-size"), size) << title;
        ASSERT_TRUE(click("close"));
    }
}

// At 873 s left the bar reads 14:33; three seconds later about 870 s remain, near 14:30. Matching
// only "14:3" leaves room for the exact frame times, while the separate check makes sure that
// 14:33 itself is gone.
TEST_F(SantFlow, TheRepairCountdownRedrawsOncePerSecond) {
    game->handleEvent({"onSantidadeAuto", json::array({{{"active", true}, {"total", 900}, {"left", 873}}})});
    pushPopup(popup("auto_start"));
    stepUndrawn();
    EXPECT_EQ(inner("title"), "A engrenagem começou!");
    EXPECT_NE(inner("track").find("Faltam 14:33"), std::string::npos) << inner("track");
    const std::string first = inner("track");
    run(3.0);
    const std::string later = inner("track");
    EXPECT_NE(later, first);
    EXPECT_NE(later.find("Faltam 14:3"), std::string::npos) << later;
    EXPECT_EQ(later.find("Faltam 14:33"), std::string::npos) << later;
    EXPECT_NE(later.find("class=\"barf\""), std::string::npos);  // 29 s and more of 900 spent
}

TEST_F(SantFlow, AnEndedRepairIsPolledEveryFiveSecondsUntilTheServerEndsIt) {
    EXPECT_EQ(calls("santidadeAutoState").size(), 1u);  // on entering the world
    game->handleEvent({"onSantidadeAuto", json::array({{{"active", true}, {"total", 900}, {"left", 2}}})});
    // Half a second of the repair is still left here, so no poll may go out yet.
    run(1.5);
    EXPECT_EQ(calls("santidadeAutoState").size(), 1u);
    run(1.0);  // the end passed: one poll at once
    EXPECT_EQ(calls("santidadeAutoState").size(), 2u);
    // The local clock running out does not end the repair; the flag stays set until the server
    // sends "active" false.
    EXPECT_TRUE(sant().santAuto);
    // After 4.5 s the five-second interval since the first poll is not over; the second added next
    // takes it past.
    run(4.5);
    EXPECT_EQ(calls("santidadeAutoState").size(), 2u);
    run(1.0);
    EXPECT_EQ(calls("santidadeAutoState").size(), 3u);
    // A push resets the poll timer: with the time up, the next poll goes at once.
    game->handleEvent({"onSantidadeAuto", json::array({{{"active", true}, {"total", 900}, {"left", 0}}})});
    stepUndrawn();
    EXPECT_EQ(calls("santidadeAutoState").size(), 4u);
    // The server's end stops the polling: 11 s would have room for two more intervals, yet the
    // count stays at four.
    game->handleEvent({"onSantidadeAuto", json::array({{{"active", false}}})});
    run(11.0);
    EXPECT_EQ(calls("santidadeAutoState").size(), 4u);
    EXPECT_FALSE(sant().santAuto);
}

TEST_F(SantFlow, GoAsksWhereAndTheWalkFollowsTheAnswerOnceOnTheMap) {
    pushPopup(popup("ring", {{"ring", 1}, {"canGo", true}, {"mapName", "Teste"}}));
    stepUndrawn();
    ASSERT_TRUE(click("go"));
    EXPECT_FALSE(windowShown());
    EXPECT_EQ(calls("santidadeNavigate").size(), 1u);
    // Delivers an answer to the navigation request as the game's own result event, so the test
    // decides when it arrives and what it holds.
    const auto answer = [&](json result, bool ok = true) {
        game->handleEvent({"qz:rpcResult", {{"method", "santidadeNavigate"}, {"ok", ok}, {"result", result}}});
    };
    // Refusals and other methods change nothing.
    answer({{"map", kMap}, {"x", 1}, {"y", 1}}, false);
    // Covers a successful answer whose result is an array and not an object; like the failed one
    // before it, it must set no target.
    answer(json::array({kMap}));
    game->handleEvent({"qz:rpcResult", {{"method", "outro"}, {"ok", true}, {"result", {{"map", kMap}}}}});
    // Zero stands for no walk pending.
    EXPECT_EQ(sant().santNavMap, 0);

    // A teleport: the walk waits 1.5 s.
    answer({{"map", kMap}, {"x", 700}, {"y", 450.5}, {"teleport", true}});
    // After 1.25 s the walk must not have begun; the next 0.75 s brings the total to 2.0 s, past
    // the wait of 1.5 s. The path may be empty or lead elsewhere, so only its last point is
    // compared.
    run(1.25);
    EXPECT_TRUE(game->player.path.empty() || game->player.path.back() != std::make_pair(700.0f, 450.5f));
    run(0.75);
    ASSERT_FALSE(game->player.path.empty());
    EXPECT_EQ(game->player.path.back(), std::make_pair(700.0f, 450.5f));
    // The target is cleared once the walk starts, so later frames do not start it again.
    EXPECT_EQ(sant().santNavMap, 0);

    // Another map that never comes: given up 20 s after the teleport's wait.
    answer({{"map", kMap + 1}, {"x", 100}, {"y", 100}, {"teleport", true}});
    // The limit falls at 1.5 + 20 = 21.5 s: at 21 s the target is still pending, at 23 s it has
    // been dropped.
    run(21.0, 0.5);
    EXPECT_EQ(sant().santNavMap, kMap + 1);
    run(2.0, 0.5);
    EXPECT_EQ(sant().santNavMap, 0);
    // Giving up must not start a walk. An earlier path may still be there, so the check rules out
    // only the abandoned point as its end.
    EXPECT_NE(game->player.path.empty() ? std::make_pair(0.0f, 0.0f) : game->player.path.back(),
              std::make_pair(100.0f, 100.0f));
}

TEST_F(SantFlow, TheRepairOfferComesAfterThePopupOnScreenAndAcceptTakesTheQuest) {
    pushPopup(popup("killed", {{"ring", 2}}));
    stepUndrawn();
    // The offer sends the popup on screen back to the queue, ahead of itself, and clears the
    // current one. The next frame thus shows "killed" again, and the offer follows only after that
    // is closed.
    game->santAutoOffer();
    EXPECT_TRUE(sant().santPopup.is_null());
    EXPECT_TRUE(windowShown());  // not hidden: the same popup comes back next frame
    stepUndrawn();
    EXPECT_EQ(shownKind(), "killed");
    ASSERT_TRUE(click("close"));
    stepUndrawn();
    EXPECT_EQ(shownKind(), "auto_confirm");
    ASSERT_TRUE(click("accept"));
    EXPECT_FALSE(windowShown());
    // The offer alone sends nothing; the single request comes from the accept click.
    std::vector<json> takes = calls("takeQuest");
    ASSERT_EQ(takes.size(), 1u);
    EXPECT_EQ(takes[0], json::array({nullptr, "16", 929}));

    // While the repair runs the request goes at once, without an offer.
    game->handleEvent({"onSantidadeAuto", json::array({{{"active", true}, {"total", 900}, {"left", 900}}})});
    // With the repair active the call skips the queue and sends the request itself, which makes
    // the second "takeQuest".
    game->santAutoOffer();
    EXPECT_TRUE(sant().santQueue.empty());
    EXPECT_EQ(calls("takeQuest").size(), 2u);
}

// Two popups are pushed so that one is on screen and one still queued when the world is cleared;
// both places and the gain must be emptied. Only the state is reset: the document is left alone,
// so the window stays visible with its old title.
TEST_F(SantFlow, LeavingTheWorldForgetsThePopupsButTheWindowKeepsItsLastContents) {
    pushPopup(popup("killed", {{"ring", 6}}));
    pushPopup(popup("complete"));
    game->handleEvent({"onSantidadeGain", json::array({{{"amount", 5}}})});
    stepUndrawn();
    game->clearWorld();
    EXPECT_TRUE(sant().santQueue.empty());
    EXPECT_TRUE(sant().santPopup.is_null());
    EXPECT_TRUE(sant().santGain.is_null());
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(inner("title"), "Guardião derrotado!");
}

TEST_F(SantFlow, BadPushesAreDroppedOrReadAsDefaults) {
    // No frame runs until the ring popup further down, so this one reading of the clock serves
    // every end time computed from it.
    const double before = game->gameTime;
    // An empty array stays an array: no popup, and the repair's defaults.
    game->handleEvent({"onSantidadeAuto", json::array({{{"active", true}, {"total", 50}, {"left", 30}}})});
    game->handleEvent({"onSantidadePopup", json::array()});
    EXPECT_TRUE(sant().santQueue.empty());
    // The empty array gives no members to read, so the repair is off, its total falls back to 900
    // and its end is the current time.
    game->handleEvent({"onSantidadeAuto", json::array()});
    EXPECT_FALSE(sant().santAuto);
    EXPECT_EQ(sant().santAutoTotal, 900.0);
    EXPECT_EQ(sant().santAutoEnd, before);
    // "active" must be the boolean true.
    game->handleEvent({"onSantidadeAuto", json::array({{{"active", 1}, {"total", 0}, {"left", "12.5s"}}})});
    EXPECT_FALSE(sant().santAuto);
    EXPECT_EQ(sant().santAutoTotal, 1.0);
    EXPECT_EQ(sant().santAutoEnd, before + 12.5);

    // A number member that is text without a number ends that event only, and changes nothing.
    game->handleEvent({"onSantidadeAuto", json::array({{{"active", true}, {"total", 900}, {"left", 100}}})});
    // The members must all be read before any is stored: "left" throws here, and had "active" been
    // stored first the repair would already be off.
    EXPECT_THROW(game->handleEvent({"onSantidadeAuto", json::array({{{"active", false}, {"left", "muito"}}})}),
                 std::invalid_argument);
    EXPECT_TRUE(sant().santAuto);
    EXPECT_EQ(sant().santAutoEnd, before + 100);

    // The window reads such members as their defaults.
    pushPopup(popup("ring", {{"ring", "quatro"}, {"rings", "dez"}, {"x", "?"}, {"mapName", 7}}));
    stepUndrawn();
    EXPECT_EQ(inner("title"), "Anel 0 de 10");
    EXPECT_NE(inner("msg").find("coordenadas (0, 0)"), std::string::npos) << inner("msg");
    ASSERT_TRUE(click("close"));
    // A huge ring count does not build a huge track.
    pushPopup(popup("complete", {{"rings", 1e12}}));
    stepUndrawn();
    EXPECT_LT(inner("track").size(), 20000u);
}

TEST_F(SantFlow, AGainShowsItsToastForThreeSecondsAndANewGainRestartsIt) {
    game->handleEvent({"onSantidadeGain", json::array({{{"amount", 25000}, {"total", 1462300}}})});
    stepUndrawn();
    EXPECT_EQ(style("gain", "display"), "block");
    EXPECT_EQ(inner("gamt"), "+25.000");
    EXPECT_EQ(inner("gsub"), "de Santidade  ·  Total 1.462.300");
    EXPECT_EQ(inner("gico"), "<img src=\"img/sant-gear.png\"/>");
    run(1.0);
    EXPECT_EQ(style("gain", "opacity"), "1");
    // The second gain arrives over a second into the first toast. Three more seconds would have
    // ended the first one, so a toast still visible then proves that the timer restarted.
    game->handleEvent({"onSantidadeGain", json::array({{{"amount", 7}, {"total", 8}}})});
    stepUndrawn();
    EXPECT_EQ(inner("gamt"), "+7");
    run(3.0);
    EXPECT_EQ(style("gain", "display"), "block");
    run(0.5);
    EXPECT_EQ(style("gain", "display"), "none");
    // A negative start time means that no toast is running.
    EXPECT_LT(sant().santGainStart, 0);
}

}  // namespace
}  // namespace qz::test
