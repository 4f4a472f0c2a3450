// The alchemy window as the player drives it: opened by its key, fed the
// service's document and round results, its run timed on the game's clock
// and its view read back from the document.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/growth/Alchemy.h"
#include "rml/Rml.h"
#include "SignedInPanel.h"
#include "panels/PanelText.h"
#include "util/Json.h"

namespace qz::test::alchemy_test {
namespace {

using json = nlohmann::json;

// Members of `extra` are written over the defaults, so a test can blank the icon with {"iconCode",
// ""} or add a quantity without spelling out the whole record.
json slot(int index, double templateId, json extra = json::object()) {
    json s = {{"slotIndex", index}, {"templateId", templateId}, {"iconCode", "4130220000601"}, {"itemName", "Prêmio"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) s[it.key()] = it.value();
    return s;
}

// Five rounds of nine prizes (template 1000 x round + slot) and one coin.
json alchemyDoc(json extra = json::object()) {
    // The template id tells round and slot apart: round 2, slot 7 is 2007. A reward's templateId
    // therefore names exactly one slot unless a test makes a duplicate.
    json rounds = json::array();
    for (int r = 1; r <= 5; ++r) {
        json slots = json::array();
        for (int j = 1; j <= 9; ++j) slots.push_back(slot(j, 1000 * r + j));
        rounds.push_back({{"roundIndex", r}, {"slots", slots}});
    }
    json doc = {{"rounds", rounds}, {"currencyCount", 1}, {"run", {{"active", 0}}}};
    // The merge is shallow: an `extra` with "run" or "rounds" replaces that whole member, so a
    // test giving "run" must list every field of it that it needs.
    for (auto it = extra.begin(); it != extra.end(); ++it) doc[it.key()] = it.value();
    return doc;
}

class AlchemyTest : public SignedInPanelTest<Alchemy> {
protected:
    AlchemyTest() : SignedInPanelTest("alchemy") {}

    Alchemy& open() { return openPanel("initAlchemyPanelData"); }
    // The answer is scripted before the window opens because opening is what sends
    // initAlchemyPanelData; set later, it would miss that request.
    Alchemy& openWith(const json& doc) {
        answerNext("initAlchemyPanelData", doc);
        return open();
    }
    // Play of the round id, answered by the service with `result`, or refused when not `ok`.
    void play(const std::string& id, const json& result, bool ok = true) {
        // "times" 1 limits the scripted reply to one call, so each play in a loop gets its own
        // result. The refused form carries no result at all and stands for a failed call.
        script("playAlchemyRound", ok ? json{{"ok", true}, {"result", result}, {"times", 1}}
                                      : json{{"ok", false}, {"error", "falhou"}, {"times", 1}});
        act("play", id);
        settle("playAlchemyRound");
    }
};

// The stop is the floor of the position plus two turns, moved back to the start of that turn, plus
// the target. For 17.2 over 4 slots to 3: 17 + 8 = 25, 25 - 1 + 3 = 27. The floor matters below
// zero: -0.5 gives -1 + 18 = 17, then 17 - 8 + 4 = 13, where truncation would give 22.
TEST(AlchemySpinTarget, StopsOnTheTargetAfterAtLeastOneMoreTurn) {
    const struct {
        double position;
        int slots, target;
        double stop;
    } cases[] = {
        {3.4, 9, 2, 20},  // 3 + 18 = 21; 21 - 3 + 2
        {0, 9, 0, 18},   {0, 9, 8, 26},  {8.99, 9, 0, 18}, {9, 9, 0, 27},
        {0, 1, 0, 2},    {5.5, 1, 0, 7}, {-0.5, 9, 4, 13}, {17.2, 4, 3, 27},
    };
    for (const auto& c : cases) {
        const double stop = alchemySpinTarget(c.position, c.slots, c.target);
        EXPECT_EQ(stop, c.stop) << c.position << " over " << c.slots << " to " << c.target;
        // More than one full turn must remain even in the tightest case: 8.99 over 9 slots stops
        // at 18, just past 17.99.
        EXPECT_GT(stop, c.position + c.slots) << c.position;
        // The stop counts slots across turns, so its remainder by the slot count is the slot under
        // the highlight; 20 over 9 is slot 2, counted from zero.
        EXPECT_EQ(static_cast<long long>(stop) % c.slots, c.target) << c.position;
    }
}

TEST_F(AlchemyTest, PlaySendsTheRoundOnceAndStopWaitsForTheRunToEnd) {
    Alchemy& p = openWith(alchemyDoc());
    EXPECT_EQ(calls("initAlchemyPanelData"), std::vector<json>{json::array({nullptr})});
    ASSERT_TRUE(shows("data-act=\"play\" data-id=\"1\"")) << dyn();
    play("1", json{{"win", 1}, {"reward", slot(4, 1004)}});
    EXPECT_TRUE(p.running);
    // Both clicks fall inside the run and must be dropped, not queued: the log still holds the
    // single play, and the last check of the test finds only the one stop sent after it.
    act("play", "1");
    act("stop");
    EXPECT_EQ(calls("playAlchemyRound"), std::vector<json>{json::array({nullptr, 1})});
    EXPECT_TRUE(calls("stopAlchemyRun").empty());
    // While it runs play has no hit area and the round is dimmed under the highlight.
    EXPECT_FALSE(shows("data-act=\"play\""));
    EXPECT_TRUE(shows("class=\"spdim\""));
    // A winning run ends 2.5 s after its result, so 2.6 s is just past it.
    wait(2.6);
    EXPECT_FALSE(p.running);
    // Now an id that is no number plays round 0, and stop goes out.
    play("dois", json(), false);
    EXPECT_EQ(calls("playAlchemyRound").back(), json::array({nullptr, 0}));
    // The refused play makes the panel ask for its data again; that request is settled before stop
    // is clicked.
    settle("initAlchemyPanelData");
    act("stop");
    EXPECT_EQ(calls("stopAlchemyRun"), std::vector<json>{json::array({nullptr})});
}

// A win finishes after 2.5 s and a loss after 2.8 s. A result with "failed" and no "win" still
// counts as decided, and runs its full length as a loss.
TEST_F(AlchemyTest, ARunLandsOnTheRewardAndFinishesByItsOutcome) {
    const struct {
        const char* name;
        json result;
        bool lost;
        double finish;  // seconds after the result
    } cases[] = {
        {"win", {{"win", 1}, {"reward", slot(3, 1003)}}, false, 2.5},
        {"no win", {{"win", 0}, {"reward", slot(3, 1003)}}, true, 2.8},
        {"failed without win", {{"failed", true}, {"reward", slot(3, 1003)}}, true, 2.8},
    };
    for (const auto& c : cases) {
        Alchemy& p = openWith(alchemyDoc());
        play("1", c.result);
        EXPECT_EQ(p.lost, c.lost) << c.name;
        EXPECT_EQ(p.targetSlot, 2) << c.name;  // the third filled slot holds template 1003
        // The two waits bracket the finish by 0.15 s on each side: a win still runs at 2.35 s and
        // is over at 2.65 s, a loss at 2.65 s and 2.95 s.
        wait(c.finish - 0.15);
        EXPECT_TRUE(p.running) << c.name;
        // Landed: the highlight sits on slot 3 of row 1, red for a loss.
        EXPECT_TRUE(shows(std::string("class=\"") + (c.lost ? "spx" : "spl") +
                          "\" style=\"left:234.00dp; top:65.00dp;"))
            << c.name << "\n" << dyn();
        wait(0.3);
        EXPECT_FALSE(p.running) << c.name;
        EXPECT_FALSE(shows("spdim")) << c.name;
    }
}

// Rewards with one matching slot are covered above. Here the template matches two slots, matches
// none, comes as a bare string instead of a record, or belongs to a round with nothing to land on.
TEST_F(AlchemyTest, TheTargetIsOneOfTheMatchingSlotsAndElseAnySlot) {
    json doc = alchemyDoc();
    doc["rounds"][1]["slots"][6]["templateId"] = 2002;   // slots 2 and 7 of round 2 hold the same prize
    // Template ids of zero or below do not count as prizes, so the round has no filled slots and
    // the target falls back to 0.
    doc["rounds"][2]["slots"] = json::array({slot(1, 0), slot(2, -4)});  // round 3 has no prize
    const struct {
        const char* round;
        json reward;
        std::set<int> targets;
    } cases[] = {
        {"2", slot(2, 2002), {1, 6}},
        {"2", slot(1, 777), {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"2", json("2002"), {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"3", slot(1, 3001), {0}},
    };
    Alchemy& p = openWith(doc);
    for (const auto& c : cases) {
        std::set<int> seen;
        // Twelve plays give both matching slots time to come up; if each is equally likely, one
        // slot takes all twelve about once in 2048 runs. Three plays are enough where only
        // membership of the set is checked.
        for (int k = 0; k < (c.targets.size() == 2 ? 12 : 3); ++k) {
            play(c.round, json{{"win", 1}, {"reward", c.reward}});
            EXPECT_TRUE(c.targets.count(p.targetSlot)) << c.reward.dump() << " -> " << p.targetSlot;
            seen.insert(p.targetSlot);
            // The run has to end before the next pass, since a play during a run is ignored.
            wait(2.6, 2.6);
        }
        if (c.targets.size() == 2) EXPECT_EQ(seen, c.targets) << "every draw picked the same slot";
    }
}

TEST_F(AlchemyTest, WhatArrivesDuringARunWaitsForItsEnd) {
    Alchemy& p = openWith(alchemyDoc());
    // Three documents compete while the highlight moves: count 7 inside the play's own result,
    // then pushes with 8 and 9. None may show before the end, and the last to arrive is the one
    // kept.
    play("1", json{{"win", 1}, {"reward", slot(1, 1001)}, {"panel", alchemyDoc({{"currencyCount", 7}})}});
    push("onAlchemyPanelData", json::array({alchemyDoc({{"currencyCount", 8}})}));
    // The document is the second argument here, behind an object without rounds, and must still be
    // found.
    push("onAlchemyPanelData", json::array({json{{"x", 1}}, alchemyDoc({{"currencyCount", 9}})}));
    push("onAlchemyRoundResult", json::array({json{{"message", "Prêmio guardado."}}}));
    EXPECT_EQ(jsonNumOr(p.data, "currencyCount", 0), 1);
    EXPECT_NE(toast(), "Prêmio guardado.");
    // Counted before the end of the run so that the check below proves exactly one new request for
    // the bag.
    const int inventoryBefore = requestsOf("/api/bootstrap/inventory");
    wait(2.6);
    EXPECT_FALSE(p.running);
    // The later panel data wins; the message shows at the end; the bag is asked for again.
    EXPECT_EQ(jsonNumOr(p.data, "currencyCount", 0), 9);
    EXPECT_TRUE(shows("Orvel Alchemy: 9 disponivel(is)")) << dyn();
    EXPECT_EQ(toast(), "Prêmio guardado.");
    EXPECT_EQ(bagRequestsReaching(inventoryBefore + 1), inventoryBefore + 1);
    // Idle: a result applies at once and without a message says the round ended.
    push("onAlchemyRoundResult", json::array({json{{"panel", alchemyDoc({{"currencyCount", 4}})}}}));
    EXPECT_EQ(jsonNumOr(p.data, "currencyCount", 0), 4);
    EXPECT_EQ(toast(), "Rodada de Alquimia finalizada.");
}

// Only an answer with a win or a failure lets the highlight run on. In the refused case "ok" false
// outweighs "win" 1, and the service's message replaces the default text. An answer that brings
// its own panel data is applied as it is; the others cause a reload.
TEST_F(AlchemyTest, AnUndecidedPlayOrNoAnswerEndsTheRunAtOnce) {
    const struct {
        const char* name;
        bool ok;
        json reply;
        const char* toast;
        bool reloads;
    } cases[] = {
        {"transport failure", false, json(), "Falha ao jogar a Alquimia.", true},
        {"refused", true, json{{"ok", false}, {"win", 1}, {"message", "Sem pó."}}, "Sem pó.", true},
        {"neither win nor failed", true, json{{"panel", alchemyDoc({{"currencyCount", 5}})}}, "Falha ao jogar a Alquimia.",
         false},
        {"no object", true, json::array({1, 2}), "Falha ao jogar a Alquimia.", true},
    };
    for (const auto& c : cases) {
        Alchemy& p = openWith(alchemyDoc());
        // The call log grows over the cases, so the reload is measured against the count taken
        // after this case's opening.
        const std::size_t inits = calls("initAlchemyPanelData").size();
        play("1", c.reply, c.ok);
        EXPECT_FALSE(p.running) << c.name;
        EXPECT_EQ(toast(), c.toast) << c.name;
        EXPECT_EQ(calls("initAlchemyPanelData").size(), inits + (c.reloads ? 1 : 0)) << c.name;
        if (!c.reloads) EXPECT_EQ(jsonNumOr(p.data, "currencyCount", 0), 5) << c.name;
        // The reload is finished here so that it cannot use up the document scripted for the next
        // case's opening.
        settle("initAlchemyPanelData");
    }
    // No answer within 12 s: the run is dropped and the data asked for again, silently.
    Alchemy& p = openWith(alchemyDoc());
    // This marker replaces the toast left by the last case, which names the Alquimia and would
    // make the check for silence below fail.
    push("onAlchemyRoundResult", json::array({json{{"message", "marca"}}}));
    // The reply is held for 20 s, well past the panel's limit; the waits of 11.8 s and 0.4 s then
    // stand on either side of 12 s.
    script("playAlchemyRound", {{"ok", true}, {"result", {{"win", 1}}}, {"delayMs", 20000}, {"times", 1}});
    act("play", "1");
    wait(11.8, 1.0);
    EXPECT_TRUE(p.running);
    wait(0.4);
    EXPECT_FALSE(p.running);
    // The request queues behind the held call, so the panel's own count says it went out.
    ASSERT_TRUE(p.callsAwaiting.count("initAlchemyPanelData"));
    EXPECT_EQ(p.callsAwaiting.at("initAlchemyPanelData"), 1);
    EXPECT_EQ(toast().find("Alquimia"), std::string::npos) << toast();
    // Its late answer moves nothing.
    result("playAlchemyRound", true, json{{"win", 1}});
    EXPECT_FALSE(p.running);
    EXPECT_LT(p.spinStart, 0);
}

// The target is an index into the round's filled slots, chosen when the result came. Index 8 no
// longer exists once two prizes are left, so the drawing has to bring the highlight back onto a
// slot that does.
TEST_F(AlchemyTest, TheHighlightStaysOnTheRoundWhenItsPrizesShrinkUnderTheRun) {
    Alchemy& p = openWith(alchemyDoc());
    play("2", json{{"win", 1}, {"reward", slot(9, 2009)}});
    EXPECT_EQ(p.targetSlot, 8);
    // The service replaces the data mid-run with a round of two prizes.
    json small = alchemyDoc();
    small["rounds"][1]["slots"] = json::array({slot(1, 2001), slot(4, 2004)});
    // Unlike pushed data, the answer to a reopened window's request takes effect during the run,
    // which is what makes the list shrink under the highlight.
    answerNext("initAlchemyPanelData", small);
    open();
    ASSERT_EQ(p.slotsOfRound(2).size(), 2u);
    ASSERT_TRUE(p.running);
    // The steps cover the run until just before its finish at 2.5 s, so the moving highlight is
    // checked as well as the landed one.
    for (double t = 0; t < 2.4; t += 0.2) {
        wait(0.2);
        const std::string v = dyn();
        // Every highlight box lies over slot 1 or slot 4 of row 2 (top 119).
        for (std::size_t at = v.find("class=\"sp"); at != std::string::npos; at = v.find("class=\"sp", at + 1)) {
            // The dimming layer shares the "sp" prefix but covers the round instead of marking a
            // slot, so its position is not compared.
            if (v.compare(at, 13, "class=\"spdim\"") == 0) continue;
            const std::string box = v.substr(v.find("left:", at), 28);
            EXPECT_TRUE(box.rfind("left:130.00dp; top:119.00dp", 0) == 0 || box.rfind("left:286.00dp; top:119.00dp", 0) == 0)
                << box;
        }
    }
}

// The positions follow a grid: slot frames start at 133 dp and lie 52 dp apart, rows lie 54 dp
// apart. The ninth frame is at 133 + 8 x 52 = 549 and a tenth would be at 601; the fifth row is at
// 14 + 5 x 54 = 284. Column counts are held to 1 through 9, and nextRound 7 is held to the fifth
// round.
TEST_F(AlchemyTest, TheViewFollowsTheRunAndTheRounds) {
    const struct {
        const char* name;
        json extra;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"twelve columns draw nine", {{"slotsPerRound", 12}}, {"left:549.00dp; top:68.00dp"}, {"left:601.00dp"}},
        {"no columns draw one", {{"slotsPerRound", 0}}, {"left:133.00dp; top:68.00dp"}, {"left:185.00dp; top:68.00dp"}},
        {"active run past the end", {{"run", {{"active", 1}, {"nextRound", 7}, {"lastRound", 4}}}},
         {">CONTINUAR R5<", "data-act=\"play\" data-id=\"5\"", "class=\"row current\" style=\"left:40.00dp; top:284.00dp"},
         {">JOGAR<"}},
        {"idle with no coin", {{"currencyCount", 0}}, {">JOGAR<", "class=\"bt off\""}, {"data-act=\"play\""}},
        {"failed run", {{"run", {{"active", 0}, {"failed", 1}, {"lastRound", 3}}}},
         {"class=\"row failed\" style=\"left:40.00dp; top:176.00dp", "class=\"row done\" style=\"left:40.00dp; top:122.00dp",
          "class=\"row locked\" style=\"left:40.00dp; top:230.00dp"},
         {}},
        {"held prize", {{"run", {{"active", 1}, {"nextRound", 2}, {"lastRound", 1},
                                 {"pending", {{"roundIndex", 1}, {"templateId", 1003}, {"itemName", "Elixir"}, {"quantity", 2}}}}}},
         {"Guardado: x2 Elixir (RODADA 1)", "data-act=\"stop\"", "class=\"bt stop\"", "class=\"held\" style=\"left:235.00dp;"},
         {"disponivel(is)"}},
    };
    for (const auto& c : cases) {
        // Each case opens the window with its own document, so nothing set by the case before
        // carries over into the view.
        openWith(alchemyDoc(c.extra));
        for (const std::string& s : c.present) EXPECT_TRUE(shows(s)) << c.name << ": " << s << "\n" << dyn();
        for (const std::string& s : c.absent) EXPECT_FALSE(shows(s)) << c.name << ": " << s;
    }
}

TEST_F(AlchemyTest, RowsSlotsAndTheirOddRecords) {
    json doc = alchemyDoc();
    // Round 1: configured 0 (dimmed, play off); two held-template slots; an icon URL; one slot without an icon.
    doc["rounds"][0] = {{"roundIndex", 1}, {"label", "Primeira"}, {"configured", 0},
                        {"slots", {slot(1, 50, {{"iconUrl", "img/a\".png"}, {"quantity", 3}}), slot(2, 60),
                                   slot(5, 60), slot(6, 70, {{"iconCode", ""}})}}};
    // The index counts from zero, so 3 is round 4. Its row must still be drawn, dimmed and with
    // the default label.
    doc["rounds"].erase(3);  // no record for round 4
    doc["run"] = {{"active", 1}, {"nextRound", 1}, {"pending", {{"roundIndex", 1}, {"templateId", 60}, {"itemName", "Pó <b>"}}}};
    openWith(doc);
    const std::string v = dyn();
    EXPECT_NE(v.find("line-height:40dp; opacity:0.55;\">Primeira<"), std::string::npos) << v;
    EXPECT_NE(v.find("opacity:0.55;\">RODADA 4<"), std::string::npos) << v;
    EXPECT_EQ(v.find("data-act=\"play\""), std::string::npos);
    // The quote in the icon's URL must be escaped, or it would end the src attribute early and
    // spoil the markup after it.
    EXPECT_NE(v.find("src=\"img/a&quot;.png\""), std::string::npos) << v;
    EXPECT_NE(v.find(">3</div>"), std::string::npos);
    // The held frame goes on slot 2 only, slot 6 has its frame but no image.
    EXPECT_NE(v.find("class=\"held\" style=\"left:183.00dp;"), std::string::npos) << v;
    // Slot 5 holds the same template as slot 2, and its held frame would be at 131 + 4 x 52 = 339;
    // only the first match is framed.
    EXPECT_EQ(v.find("class=\"held\" style=\"left:339.00dp;"), std::string::npos);
    EXPECT_NE(v.find("class=\"sf\" style=\"left:393.00dp; top:68.00dp"), std::string::npos);
    EXPECT_EQ(v.find("left:399.00dp; top:74.00dp"), std::string::npos);
    // The pending record has no quantity, which reads as 1, and the item's name is shown as text,
    // not as markup.
    EXPECT_NE(v.find(">Guardado: x1 Pó &lt;b&gt; (RODADA 1)<"), std::string::npos) << v;
}

TEST_F(AlchemyTest, ThePrizeBannerShowsAndHides) {
    Alchemy& p = openWith(alchemyDoc());
    act("fakeprize");
    EXPECT_EQ(p.bannerText, "RODADA 5: 2x Pedra Orvel");
    EXPECT_TRUE(shows(">RODADA 5: 2x Pedra Orvel<")) << dyn();
    Rml::Element* banner = p.document->GetElementById("pb");
    ASSERT_NE(banner, nullptr);
    // After 1 s the banner has finished coming in: fully opaque and at its resting height. The
    // further 5 s take it past its 5.4 s of game time.
    wait(1.0);
    EXPECT_TRUE(banner->IsVisible());
    EXPECT_EQ(std::stof(banner->GetLocalProperty("opacity")), 1.0f);
    EXPECT_EQ(std::stof(banner->GetLocalProperty("top")), 70.0f);
    wait(5.0);
    EXPECT_FALSE(banner->IsVisible());
}

// Each bad value goes in by all three ways data can reach the panel: the answer to its request,
// the data push and the round result. The copy taken first is compared whole, so even a partial
// overwrite would show.
TEST_F(AlchemyTest, MalformedDataAndPushesKeepTheLastGoodData) {
    Alchemy& p = openWith(alchemyDoc({{"currencyCount", 6}}));
    const json kept = p.data;
    for (const json& bad : {json(), json(5), json("rounds"), json::array(), json{{"x", 1}}, json::array({json::array()}),
                            json{{"_result", 3}}}) {
        result("initAlchemyPanelData", true, bad);
        push("onAlchemyPanelData", bad);
        push("onAlchemyRoundResult", bad);
        EXPECT_EQ(p.data, kept) << bad.dump();
    }
    // A failed load keeps the data, and a document wrapped as a result is unwrapped.
    result("initAlchemyPanelData", false, alchemyDoc({{"currencyCount", 2}}));
    EXPECT_EQ(p.data, kept);
    result("initAlchemyPanelData", true, json{{"_result", alchemyDoc({{"currencyCount", 2}})}});
    EXPECT_EQ(jsonNumOr(p.data, "currencyCount", 0), 2);
    // Members of the wrong kind and numbers past any range draw without a fault.
    push("onAlchemyPanelData",
         json::array({json{{"rounds", {1, "x", {{"roundIndex", 1e300}, {"slots", "y"}},
                                       {{"round", "2"}, {"slots", {5, {{"templateId", 1e300}, {"slotIndex", -1e300}, {"quantity", 1e300}}}}}}},
                           {"slotsPerRound", "many"}, {"currencyCount", -1e300}, {"run", {{"active", "y"}, {"nextRound", 1e300}, {"pending", 3}}}}}));
    // The id has twenty digits and is clamped to the largest 32-bit int instead of wrapping round.
    play("99999999999999999999", json{{"win", "x"}, {"reward", {{"templateId", 1e300}}}});
    EXPECT_EQ(calls("playAlchemyRound").back(), json::array({nullptr, 2147483647}));
    // The longest run lasts 2.8 s, so 3 s is enough whichever way the odd "win" value is read.
    wait(3.0);
    EXPECT_FALSE(p.running);
    EXPECT_TRUE(shows(">RODADA 1<"));
}

TEST_F(AlchemyTest, AFakeDataFileReplacesTheRequestUnlessItIsBroken) {
    const std::filesystem::path file = cache / "alquimia.json";
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before the window opens and reads it.
    std::ofstream(file) << alchemyDoc({{"currencyCount", 42}}).dump();
    setEnv("QZ_ALCHEMY_FAKE", file.c_str());
    Alchemy& p = open();
    EXPECT_EQ(jsonNumOr(p.data, "currencyCount", 0), 42);
    EXPECT_TRUE(calls("initAlchemyPanelData").empty());
    // The document is cut off and cannot be parsed. The variable still names the file, so the next
    // opening tries it again and falls back to the request.
    std::ofstream(file) << "{\"rounds\": [";
    act("close");
    open();
    // The service's own document replaces the file's.
    EXPECT_EQ(calls("initAlchemyPanelData"), std::vector<json>{json::array({nullptr})});
    EXPECT_EQ(jsonNumOr(p.data, "currencyCount", 0), 3);
    EXPECT_EQ(jsonStr(p.data, "currencyName"), "Pó Alquímico");
}

}  // namespace
}  // namespace qz::test::alchemy_test
