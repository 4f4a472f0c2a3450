// The super-speaker broadcast pinned above the chat log: when it shows and
// hides, how it resizes the log, and its links, which keep their own
// numbering and open through the HUD like the log's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "hud/chat/LinkState.h"
#include "rml/Rml.h"
#include "tests/social/prompts/PromptsFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Pushes broadcasts into a running game, steps it without drawing, then reads the result from the
// HUD document's elements and from the pin fields of the game's social state. The tests step
// between a push and their look at the document. Expected sizes are worked out from the number of
// chat lines in use, so the same formula serves the expanded chat. The last test gets its text
// from an environment variable instead of a push.
class SpeakerPinTest : public PromptsTest {
protected:
    Rml::Element* byId(const char* id) { return game->hudDoc->GetElementById(id); }
    PromptsState& pin() { return *game->socialState; }
    // A length property in dp, as the document holds it.
    float lengthOf(const char* id, const char* property) {
        const std::string text = byId(id)->GetProperty(property);
        // A wrong unit is recorded and the number is still returned, because gtest's fatal ASSERT
        // form cannot be used in a method that returns a value. strtof reads the digits and stops
        // at the unit.
        EXPECT_NE(text.find("dp"), std::string::npos) << id << " " << property << ": " << text;
        return std::strtof(text.c_str(), nullptr);
    }
    // The log's height without a strip: 58 dp for 5 lines and 11.6 dp for each line more, so 8
    // lines give 92.8. With a strip the tests expect the log 14 lower and the strip's bottom at 43
    // above this base: 44 and 101 at 5 lines.
    double logBase() { return (std::max(game->hud->chatLinesApplied, 0) - 5) * 11.6 + 58.0; }
    std::vector<Rml::Element*> pinLinks() {
        std::vector<Rml::Element*> out;
        byId("cpin")->QuerySelectorAll(out, ".lk.hit");
        return out;
    }
    // A window pixel the element covers on screen (the HUD block may be moved and scaled).
    bool pixelOn(Rml::Element* e, float& x, float& y) {
        // Assumes an 800 by 600 window and probes every second pixel. x and y stay untouched when
        // nothing is hit.
        for (int py = 0; py < 600; py += 2)
            for (int px = 0; px < 800; px += 2)
                if (e->IsPointWithinElement({px + 0.5f, py + 0.5f})) {
                    // One pixel in from the probe, off the element's very edge: a hit at 100.5
                    // returns 101.5.
                    x = px + 1.5f, y = py + 1.5f;
                    return true;
                }
        return false;
    }
};

TEST_F(SpeakerPinTest, ABroadcastShowsForItsSecondsAndShortensTheLog) {
    push("onSuperSpeaker", {{"name", "Ana"}, {"msg", "Festa <hoje> na praça"}, {"seconds", 10}});
    stepUndrawn();
    ASSERT_GE(game->hud->chatLinesApplied, 5);
    EXPECT_EQ(byId("cpin")->GetProperty("display"), "block");
    EXPECT_EQ(byId("cpin")->GetInnerRML(), "<span class=\"pn\">Ana:</span> Festa &lt;hoje&gt; na praça");
    EXPECT_NEAR(lengthOf("clog", "height"), logBase() - 14.0, 0.05);
    EXPECT_NEAR(lengthOf("cpin", "bottom"), logBase() + 43.0, 0.05);
    EXPECT_TRUE(byId("cpin")->IsVisible(true));

    // A larger chat moves the strip and resizes the log in the same frame.
    game->hudAction("chat-expand", "");
    stepUndrawn();
    EXPECT_NEAR(lengthOf("clog", "height"), logBase() - 14.0, 0.05);
    EXPECT_NEAR(lengthOf("cpin", "bottom"), logBase() + 43.0, 0.05);

    // Steps until just past the end time; the cap of 200 steps is 50 s, so the loop ends even if
    // that time is never reached.
    for (int i = 0; i < 200 && game->gameTime < pin().pinUntil + 0.1; ++i) stepUndrawn(0.25);
    stepUndrawn();
    EXPECT_EQ(byId("cpin")->GetProperty("display"), "none");
    EXPECT_EQ(byId("cpin")->GetInnerRML(), "");
    EXPECT_NEAR(lengthOf("clog", "height"), logBase(), 0.05);
    EXPECT_TRUE(pin().pinName.empty());
    EXPECT_TRUE(pin().pinText.empty());
}

TEST_F(SpeakerPinTest, BroadcastsWithoutTextOrTimeAreIgnoredAndANewOneReplaces) {
    // Refused in turn: zero seconds, no seconds, an empty message, seconds given as text, and
    // negative seconds.
    for (const json& payload : {json{{"name", "Ana"}, {"msg", "oi"}, {"seconds", 0}}, json{{"msg", "oi"}},
                                json{{"msg", ""}, {"seconds", 5}}, json{{"msg", "oi"}, {"seconds", "30"}},
                                json{{"msg", "oi"}, {"seconds", -3}}}) {
        push("onSuperSpeaker", payload);
        stepUndrawn();
        EXPECT_EQ(byId("cpin")->GetProperty("display"), "none") << payload.dump();
    }
    push("onSuperSpeaker", {{"name", "Ana"}, {"msg", "primeira"}, {"seconds", 100}});
    stepUndrawn();
    push("onSuperSpeaker", {{"msg", "segunda"}, {"seconds", 2}});
    stepUndrawn();
    EXPECT_EQ(byId("cpin")->GetInnerRML(), "<span class=\"pn\">Jogador:</span> segunda");
    // 12 steps of 0.25 s make 3 s: past the second broadcast's 2 s but far short of the first
    // one's 100 s, so a leftover end time would keep the strip up.
    for (int i = 0; i < 12; ++i) stepUndrawn(0.25);
    EXPECT_EQ(byId("cpin")->GetProperty("display"), "none") << "the new one's time counts";
}

TEST_F(SpeakerPinTest, TheStripsLinksAreItsOwnAndOpenLikeTheLogs) {
    game->addChatLine(1, "Fulano", "antes", 55, 0);
    stepUndrawn();
    // A copy, since the comparison further down needs the numbering as it was before the
    // broadcast.
    const std::vector<std::string> logLinks = game->hud->chat.chatLinkActions;
    ASSERT_FALSE(logLinks.empty());

    push("onSuperSpeaker",
         {{"name", "Bia"}, {"msg", "Vendo [item:7701:4:Cristal Raro], fale com @player:77[Ciclano]"}, {"seconds", 60}});
    stepUndrawn();
    const std::vector<Rml::Element*> links = pinLinks();
    ASSERT_EQ(links.size(), 2u) << byId("cpin")->GetInnerRML();
    for (std::size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i]->GetAttribute("data-act"), "plink");
        EXPECT_EQ(links[i]->GetAttribute("data-id"), std::to_string(i));
    }
    ASSERT_EQ(pin().pinLinks.size(), 2u);
    stepUndrawn();
    EXPECT_EQ(game->hud->chat.chatLinkActions, logLinks) << "the log keeps its own numbering";

    // A tap on the strip's link opens that player's menu.
    float x = 0, y = 0;
    ASSERT_TRUE(pixelOn(links[1], x, y));
    EXPECT_FALSE(game->handlePointer(0, x, y));
    game->handlePointer(2, x, y);
    EXPECT_EQ(game->hud->links.linkMenuPlayerId, 77);
}

// The sample hook pins its text 25 s into the map, once per run.
TEST_F(SpeakerPinTest, TheSampleHookPinsItsText) {
    struct Hook {
        const char* value;
        const char* shown;
    };
    // With a bar the text splits into sender and message; without one the whole text serves as
    // both.
    const Hook hooks[] = {{"Arauto|Olá a todos", "<span class=\"pn\">Arauto:</span> Olá a todos"},
                          {"Só texto", "<span class=\"pn\">Só texto:</span> Só texto"}};
    for (const Hook& h : hooks) {
        setEnv("QZ_TEST_PIN", h.value);
        // At most 30 s of steps, enough to pass the 25 s mark. The wait is on the strip's markup
        // and not on the clock, because the second case starts with the clock already past 25 s.
        for (int i = 0; i < 120 && byId("cpin")->GetInnerRML() != h.shown; ++i) stepUndrawn(0.25);
        EXPECT_GT(game->gameTime, 25.0);
        EXPECT_EQ(byId("cpin")->GetInnerRML(), h.shown);
        EXPECT_NEAR(pin().pinUntil - game->gameTime, 300.0, 1.0);
        push("onSuperSpeaker", {{"msg", "outra"}, {"seconds", 50}});
        for (int i = 0; i < 4; ++i) stepUndrawn(0.25);
        EXPECT_EQ(pin().pinText, "outra") << "the hook runs once";
    }
}

}  // namespace
}  // namespace qz::test
