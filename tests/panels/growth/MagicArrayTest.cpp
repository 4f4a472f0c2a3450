// The magic arrays as the player drives them against the fake service: the
// selected array loads, charges go out with elements or with gold (the gold
// one through the question and the security password), the result banner
// shows and goes, and the liquid in the ring follows the level's experience.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SignedInPanel.h"
#include "character/CharacterState.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"

namespace qz::test::magic_array_test {
namespace {

using json = nlohmann::json;

// The state of array `pra` as the service writes it, with the given members laid over.
json arrayDoc(int pra, json extra = json::object()) {
    // The base answer is an accepted, chargeable array at 0 of 200 experience, with more elements
    // and gold in stock than one charge costs (30 against 10, 50 against 7). A test names just the
    // members it changes.
    json doc = {{"flag", true},       {"praType", pra},   {"full", false},   {"buff", 2},       {"effect", 3},
                {"nextEffect", 4.5},  {"rankRequiredName", "Capitão"},   {"expCurrent", 0}, {"expRequired", 200},
                {"costGold", 7},      {"costElement", 10}, {"goldNum", 50},  {"elementNum", 30}};
    // Members are replaced whole and new ones are added, so an extra of expCurrent 40 turns the
    // base into 40 of 200 and leaves the rest alone.
    for (auto it = extra.begin(); it != extra.end(); ++it) doc[it.key()] = it.value();
    return doc;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search resumes one character past each find, so overlapping finds count too: "aa" is
    // found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The panel is driven through the SysPanel base alone: its actions, its document and the calls it
// awaits.
class MagicArrayTest : public SignedInPanelTest<SysPanel> {
protected:
    MagicArrayTest() : SignedInPanelTest("magic-array") {}

    SysPanel& open() { return openPanel("getMagicArrayData"); }
    SysPanel& openWith(const json& doc) {
        // The answer is scripted first because opening the panel already sends the read. It serves
        // one call, so a later read needs its own.
        answerNext("getMagicArrayData", doc);
        return open();
    }
    // Goes through the drawn document, so a button that is not there fails the test, whereas act()
    // calls the panel's action directly. The failed assertion ends this helper, not the test that
    // called it.
    void click(const std::string& selector) {
        Rml::Element* e = panel()->document ? panel()->document->QuerySelector(selector) : nullptr;
        ASSERT_NE(e, nullptr) << selector << "\n" << dyn();
        e->DispatchEvent("click", {});
        frame(0);
    }
    void answer(bool yes) {
        ASSERT_TRUE(clickModal(*game, yes ? "go" : "cancel")) << "no dialog to answer";
        frame(0);
    }
    // Only fills the field; answer(true) must follow to send it. Callers wrap this in
    // ASSERT_NO_FATAL_FAILURE so that a missing prompt ends the test as well.
    void typePassword(const std::string& text) {
        Rml::Element* input = game->characterState->modalDoc ? game->characterState->modalDoc->GetElementById("m-in")
                                                               : nullptr;
        ASSERT_NE(input, nullptr) << "no password prompt";
        input->SetAttribute("value", text);
    }
    // The liquid has an element of its own outside "dyn", which lets the tests compare the two
    // separately. A missing element gives a marker text, so an empty result means the element
    // exists and holds nothing.
    std::string water() { return inner("water"); }
    // Every call of the method the service received, as it recorded them.
    std::vector<json> logged(const std::string& method) {
        // Unparsable text gives a discarded value instead of an exception, and the result is then
        // an empty list.
        const json log = json::parse(service.control(R"({"op": "growth-log"})"), nullptr, false);
        std::vector<json> out;
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c);
        return out;
    }
};

TEST_F(MagicArrayTest, EachTabLoadsItsArrayAndOnlyItsOwnReplyShows) {
    open();
    // Tabs count from 0 and arrays from 1, so the first tab asks for array 1 and tab 5 below asks
    // for array 6.
    EXPECT_EQ(calls("getMagicArrayData"), std::vector<json>{json::array({nullptr, 1})});
    EXPECT_TRUE(shows("Matriz da Água nível 1<")) << dyn();
    EXPECT_TRUE(shows("[Redução final de dano físico do personagem]"));
    EXPECT_TRUE(shows(">Meu elemento: <span style=\"color:#ffffff;\">100</span>")) << dyn();
    // Out of range changes nothing; a word is the first array.
    for (const char* id : {"8", "-1"}) act("tab", id);
    EXPECT_EQ(calls("getMagicArrayData").size(), 1u);
    act("tab", "5");
    settle("getMagicArrayData");
    EXPECT_TRUE(shows("Segredo da Madeira nível 1<")) << dyn();
    EXPECT_TRUE(shows("Meu elemento de alta energia:"));
    EXPECT_NE(water().find("web/formation/water-6.png"), std::string::npos);
    // A reply about another array leaves the selected one loading.
    answerNext("getMagicArrayData", arrayDoc(3));
    act("tab", "x");
    // The call counts as answered even though the panel does not take the reply, so settle returns
    // while the panel still says it is loading.
    settle("getMagicArrayData");
    EXPECT_EQ(calls("getMagicArrayData").back(), json::array({nullptr, 1}));
    EXPECT_TRUE(shows(">Carregando...<")) << dyn();
    EXPECT_FALSE(shows("data-act=\"element\""));
    EXPECT_TRUE(water().empty());
    // A refusal shows its message and no buttons.
    answerNext("getMagicArrayData", json{{"flag", false}, {"praType", 7}, {"message", "Renasça para liberar."}});
    // Tab 6 is array 7, the number in the refusal; with another number the reply would be passed
    // over as above.
    act("tab", "6");
    settle("getMagicArrayData");
    EXPECT_TRUE(shows(">Renasça para liberar.<")) << dyn();
    EXPECT_FALSE(shows("Carregar com ouro"));
}

TEST_F(MagicArrayTest, TheLiquidFollowsTheLevelsExperience) {
    // The strips are the images in the liquid: 8 when empty and 81 when full for the first
    // picture. With 200 required, 2 is one percent and still draws 8, while 40 is a fifth and
    // draws 23.
    const struct {
        const char* name;
        int tab;
        json extra;
        std::size_t strips;
        const char* picture;
    } cases[] = {
        {"empty level", 0, {{"expCurrent", 0}}, 8, "water-a"},
        {"one percent is empty", 0, {{"expCurrent", 2}}, 8, "water-a"},
        {"no requirement", 0, {{"expCurrent", 50}, {"expRequired", 0}}, 8, "water-a"},
        {"negative", 0, {{"expCurrent", -90}}, 8, "water-a"},
        {"a fifth", 0, {{"expCurrent", 40}}, 23, "water-a"},
        {"above the requirement", 0, {{"expCurrent", 900}}, 81, "water-a"},
        {"full whatever the experience", 0, {{"full", true}, {"expCurrent", 0}}, 81, "water-a"},
        {"refused", 0, {{"flag", false}}, 0, ""},
        {"array 6 has its own picture", 6, {{"full", true}}, 77, "water-7"},
        {"array 7 shares the first", 7, {{"expCurrent", 40}}, 23, "water-a"},
    };
    open();
    for (const auto& c : cases) {
        answerNext("getMagicArrayData", arrayDoc(c.tab + 1, c.extra));
        // Many cases in a row use tab 0, so pressing the selected tab has to read again for the
        // scripted answer to arrive.
        act("tab", std::to_string(c.tab));
        settle("getMagicArrayData");
        const std::string w = water();
        EXPECT_EQ(count(w, "<img"), c.strips) << c.name << "\n" << w;
        // The picture must appear as often as there are images, so no strip may use another one. A
        // refused array has no strips and no picture to check.
        if (c.strips) EXPECT_EQ(count(w, std::string("web/formation/") + c.picture + ".png"), c.strips) << c.name;
    }
    // The liquid is redrawn as its frame turns, the body only when something changed.
    answerNext("getMagicArrayData", arrayDoc(1, {{"expCurrent", 100}}));
    act("tab", "0");
    settle("getMagicArrayData");
    const std::string body = dyn(), first = water();
    // One single frame of 0.125 s, enough to turn the liquid's picture.
    wait(0.125, 0.125);
    EXPECT_NE(water(), first);
    EXPECT_EQ(dyn(), body);
}

TEST_F(MagicArrayTest, AnElementChargeShowsItsBannerAndTheLiquidRises) {
    open();
    const std::size_t before = count(water(), "<img");
    click("[data-act=element]");
    // The last argument tells the payment: 0 for elements, 1 for gold.
    EXPECT_EQ(calls("addPracticeExp"), std::vector<json>{json::array({nullptr, 1, 0})});
    settle("addPracticeExp");
    EXPECT_TRUE(shows(">+40 pontos de experiência<")) << dyn();
    EXPECT_TRUE(shows(">Experiência do nível: <span style=\"color:#ffffff;\">40/200</span>")) << dyn();
    EXPECT_GT(count(water(), "<img"), before);
    // Waiting for the reply passes no game time, so the banner's time starts here: it is still up
    // after 1.5 s and gone by 1.7 s.
    wait(1.5);
    EXPECT_TRUE(shows("pontos de experiência"));
    wait(0.2);
    EXPECT_FALSE(shows("pontos de experiência")) << dyn();
    // The third element charge is critical.
    click("[data-act=element]");
    // The second charge is answered before the third click, which keeps the service's count of
    // charges in step.
    settle("addPracticeExp");
    click("[data-act=element]");
    settle("addPracticeExp");
    EXPECT_TRUE(shows(">Crítico +80 pontos de experiência<")) << dyn();
}

TEST_F(MagicArrayTest, AGoldChargeAsksThenSendsThePasswordOnceAndReloadsTheBag) {
    open();
    click("[data-act=gold]");
    EXPECT_NE(modalMessage(*game).find("7"), std::string::npos) << modalMessage(*game);
    // Cancelling the question must send nothing, which the empty call list then shows.
    answer(false);
    EXPECT_TRUE(calls("addPracticeExp").empty());
    click("[data-act=gold]");
    answer(true);
    settle("addPracticeExp");
    ASSERT_NO_FATAL_FAILURE(typePassword("807092"));
    // Counted before the password goes out, so that the one reload the paid charge starts is the
    // difference.
    const int inventory = requestsOf("/api/bootstrap/inventory");
    answer(true);
    settle("addPracticeExp");
    // The service's own log is read because it also records whether the password was right. Both
    // calls carry the same arguments; the first has no password mark.
    const std::vector<json> sent = logged("addPracticeExp");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["args"], json::array({nullptr, 1, 1}));
    EXPECT_FALSE(sent[0].contains("passwordRight"));
    EXPECT_EQ(sent[1]["args"], json::array({nullptr, 1, 1}));
    EXPECT_EQ(sent[1].value("passwordRight", false), true);
    EXPECT_TRUE(shows(">Crítico +120 pontos de experiência<")) << dyn();
    // Leaves time for a surplus reload to start before the count is compared exactly.
    wait(0.3);
    EXPECT_EQ(bagRequestsReaching(inventory + 1), inventory + 1);
    // An element charge never reloads the bag.
    click("[data-act=element]");
    settle("addPracticeExp");
    wait(0.3);
    EXPECT_EQ(requestsOf("/api/bootstrap/inventory"), inventory + 1);
}

TEST_F(MagicArrayTest, APasswordAskedWhileReadingReadsAgainAndNeverCharges) {
    answerNext("getMagicArrayData", json{{"needSecurityPassword", true}, {"message", "Senha, por favor."}});
    // Opening returns once the scripted answer is in, so the prompt is already up for the next
    // step.
    open();
    ASSERT_NO_FATAL_FAILURE(typePassword("807092"));
    answer(true);
    settle("getMagicArrayData");
    // The scripted first answer is not in the service's own log; the read with the password is.
    EXPECT_EQ(calls("getMagicArrayData").size(), 2u);
    const std::vector<json> reads = logged("getMagicArrayData");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0]["args"], json::array({nullptr, 1}));
    EXPECT_EQ(reads[0].value("passwordRight", false), true);
    EXPECT_TRUE(logged("addPracticeExp").empty());
    EXPECT_TRUE(shows("Matriz da Água nível 1<")) << dyn();
}

TEST_F(MagicArrayTest, AFullArrayCannotBeCharged) {
    openWith(arrayDoc(1, {{"full", true}, {"buff", 10}}));
    EXPECT_TRUE(shows("Matriz da Água nível 10  (Nível completo)<")) << dyn();
    EXPECT_FALSE(shows("próximo"));
    EXPECT_FALSE(shows("Patente exigida:"));
    EXPECT_EQ(count(dyn(), "class=\"btn off\""), 2u);
    // Sent straight to the panel, past the disabled buttons, so the panel itself has to refuse the
    // charge.
    act("element");
    act("gold");
    EXPECT_TRUE(calls("addPracticeExp").empty());
}

TEST_F(MagicArrayTest, MalformedRepliesKeepTheDataAndSayTheServiceDidNotAnswer) {
    openWith(arrayDoc(1, {{"expCurrent", 60}}));
    const std::string body = dyn();
    // Null, a number, a text and two arrays: none is an object.
    for (const json& bad : {json(), json(5), json("x"), json::array(), json::array({1, 2})}) {
        answerNext("getMagicArrayData", bad);
        game->openSysPanel("magic-array");
        settle("getMagicArrayData");
        EXPECT_EQ(toast(), "O servidor não respondeu.") << bad.dump();
        EXPECT_TRUE(shows(">Carregando...<")) << bad.dump();
    }
    // A good answer after the bad ones must bring back exactly the body drawn before them.
    openWith(arrayDoc(1, {{"expCurrent", 60}}));
    EXPECT_EQ(dyn(), body);
    // Members of the wrong kind draw without a fault.
    openWith(arrayDoc(1, {{"buff", 1e300}, {"expCurrent", "muito"}, {"expRequired", -1e300}, {"effect", "x"},
                          {"rankRequiredName", 5}, {"full", "sim"}}));
    // A level of 1e300 saturates at the largest 32-bit integer instead of overflowing.
    EXPECT_TRUE(shows("nível 2147483647<")) << dyn();
    // A failed charge changes nothing.
    script("addPracticeExp", {{"ok", false}, {"error", "falhou"}, {"times", 1}});
    openWith(arrayDoc(1, {{"expCurrent", 60}}));
    click("[data-act=element]");
    settle("addPracticeExp");
    EXPECT_EQ(toast(), "O servidor não respondeu.");
    // The body still equals the one drawn at 60 of 200, so the failed charge added no experience
    // and no banner.
    EXPECT_EQ(dyn(), body);
}

}  // namespace
}  // namespace qz::test::magic_array_test
