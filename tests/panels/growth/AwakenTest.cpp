// The awakening of the senses as the player drives it against the fake
// service: the state arrives by push, attempts go out with the automatic
// purchase flag (a gold price is asked first), talents refuse locally what
// cannot work, and the view follows the state document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SignedInPanel.h"
#include "support/ModalClicks.h"

namespace qz::test::awaken_test {
namespace {

using json = nlohmann::json;

// A talent row at slot `position` keyed "k<id>" in the level dictionary.
json row(int id, int position, json extra = json::object()) {
    // The description holds one part per level, split at the bars, and maxLevel matches its three
    // parts. Levels 0 and 1 explain themselves with A, level 3 with C. The tags around A are there
    // to be stripped.
    json r = {{"id", id},          {"position", position}, {"iconCode", "4130220000701"},
              {"name", "Talento " + std::to_string(id)}, {"skillCodeName", "k" + std::to_string(id) + "|x"},
              {"description", "<b>A</b>|B|C"}, {"maxLevel", 3}};
    // Copied last, so a member in `extra` replaces the default of the same name; a test can move a
    // row to slot 9 or give it another code name.
    for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
    return r;
}

// Runs SysPanel under the key "awaken". There are two ways to change what it knows: `set` alters
// the state the service itself keeps, while `state` pushes a document straight to the panel and
// leaves the service's numbers alone. Tests that go on to buy or spend through the service need
// the first; tests of drawing and local refusals use the second.
class AwakenTest : public SignedInPanelTest<SysPanel> {
protected:
    AwakenTest() : SignedInPanelTest("awaken") {}

    // Opened, with the service's own state pushed in.
    void open() {
        openPanel("getAwakenInfo");
        // The state comes by push after the opening call, so the wait is for text drawn from it.
        // Without it, a test's own `state` could be overwritten by the service's push arriving
        // late.
        ASSERT_TRUE(pumpUntil([&] { return shows("Atributo de ativação<"); })) << dyn();
    }
    // The state as a push of the service lays it over the panel's.
    void state(const json& doc) { push("onUpdateAwaken", json::array({doc})); }
    // Presses the dialog's button and runs a frame, so that the checks after it see what the
    // answer did.
    void answer(bool yes) {
        ASSERT_TRUE(clickModal(*game, yes ? "go" : "cancel")) << "no dialog to answer";
        frame(0);
    }
    // Call it before `open` when the opening push has to carry the change.
    void set(const json& awaken) { service.control(json{{"op", "growth-set"}, {"awaken", awaken}}.dump()); }
    void expectInOrder(const std::string& text, const std::vector<std::string>& parts) {
        // Each search starts where the previous match ended, so a part listed after another must
        // occur after it; an earlier occurrence does not count.
        std::size_t at = 0;
        for (const std::string& p : parts) {
            const std::size_t found = text.find(p, at);
            ASSERT_NE(found, std::string::npos) << "missing \"" << p << "\" after " << at << " in\n" << text;
            at = found + p.size();
        }
    }
};

TEST_F(AwakenTest, OpeningAsksForTheStateAndDrawsWhatThePushBrings) {
    open();
    // Compares the whole list, so a second request for the state on opening would fail here too.
    EXPECT_EQ(calls("getAwakenInfo"), std::vector<json>{json::array({nullptr})});
    // Level 11: the first sense awakened, the second stage's first step.
    EXPECT_TRUE(shows("UI_GLOBAL_002011.png")) << dyn();
    EXPECT_TRUE(shows("UI_GLOBAL_002022.png"));
    EXPECT_FALSE(shows("UI_GLOBAL_002012.png"));
    EXPECT_TRUE(shows("/flash-hud/awaken/sense2_1.png?v=1"));
    EXPECT_TRUE(shows(">Pontos não alocados: 4<"));
    EXPECT_TRUE(shows(">Sentido 2 Atributo de ativação<"));
    EXPECT_TRUE(shows(">HP+120<"));
    EXPECT_TRUE(shows(">Taxa de sucesso: 40%</div>")) << dyn();
    // Seven talents: the seventh draws its own frame and buttons.
    EXPECT_TRUE(shows("data-act=\"add\" data-id=\"307\""));
}

// Without items the first attempt goes out with the flag false and only brings a toast. With the
// tick set the flag is true and the service answers with a price. Declining it sends nothing;
// accepting it sends ensureBuyAwaken, and the step is taken then.
TEST_F(AwakenTest, AnAttemptCarriesTheAutomaticPurchaseAndAGoldPriceIsAskedFirst) {
    set({{"itemNum", 0}});
    open();
    act("go");
    settle("awakening");
    EXPECT_EQ(calls("awakening").back(), json::array({nullptr, false}));
    ASSERT_TRUE(pumpUntil([&] { return toast().find("insuficientes") != std::string::npos; })) << toast();
    // The tick stays on after the question is declined: the third attempt below brings the
    // question again without another click here.
    act("autobuy");
    EXPECT_TRUE(shows(">x<")) << "the tick shows";
    act("go");
    settle("awakening");
    EXPECT_EQ(calls("awakening").back(), json::array({nullptr, true}));
    EXPECT_NE(modalMessage(*game).find("Este despertar gasta 150 ouros, quer completar?"), std::string::npos)
        << modalMessage(*game);
    answer(false);
    EXPECT_TRUE(calls("ensureBuyAwaken").empty());
    // A declined question is gone, so a new attempt has to go out before there is one to accept.
    act("go");
    settle("awakening");
    answer(true);
    settle("ensureBuyAwaken");
    EXPECT_EQ(calls("ensureBuyAwaken"), std::vector<json>{json::array({nullptr})});
    // Level 11 was drawn as sense2_1, so one success moves the picture to sense2_2 and raises the
    // free points from 4 to 5.
    ASSERT_TRUE(pumpUntil([&] { return shows("sense2_2.png"); })) << dyn();
    EXPECT_TRUE(shows(">Pontos não alocados: 5<"));
}

TEST_F(AwakenTest, NothingGoesOutOnceEverySenseIsAwakened) {
    open();
    // Only the level is pushed; the next step from the opening stays in the panel, so it is the
    // level that stops the attempt. The fraction adds no step, and the picture stays at the last
    // one.
    state({{"awakenLevel", 77.9}});
    act("go");
    EXPECT_EQ(calls("awakening").size(), 0u);
    EXPECT_TRUE(shows("sense7_11.png"));
    EXPECT_TRUE(shows(">Os sete sentidos foram despertados.<")) << dyn();
    EXPECT_TRUE(shows("class=\"off\"")) << "the go button is dimmed";
    // A negative level is the first picture.
    state({{"awakenLevel", -3}});
    EXPECT_TRUE(shows("sense1_1.png"));
}

TEST_F(AwakenTest, TalentPointsAreRefusedLocallyWhenTheyCannotWork) {
    open();
    // Every case differs in the one number that refuses it: 1 point against a cost of 2, level 3
    // of 3, 1 point used against 2.5 required, and no level to take back. Pushes are merged, so
    // members a case leaves out keep their values from the case before; the empty dictionaries
    // clear the k9 level set by the second case.
    const struct {
        const char* name;
        json counters;
        json row;
        const char* act;
        const char* toast;
    } cases[] = {
        {"too few points", {{"awakenPoint", 1}}, row(9, 1, {{"costPoints", 2}}), "add",
         "Não há pontos de despertar suficientes para aprender"},
        {"at the highest level", {{"awakenPoint", 5}, {"awakenDict", {{"k9", 3}}}}, row(9, 1), "add",
         "Este talento atingiu o nível máximo"},
        {"points needed elsewhere", {{"awakenPoint", 5}, {"awakenPointUsed", 1}, {"awakenDict", json::object()}},
         row(9, 1, {{"reqPoints", 2.5}}), "add", "Aprenda esse talento antes de atribuir 2.5 pontos a outro talento"},
        {"nothing to take back", {{"awakenDict", json::object()}}, row(9, 1), "reduce",
         "Esse talento ainda não foi aprendido"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json doc = c.counters;
        doc["awakenRows"] = json::array({c.row});
        state(doc);
        // Cleared each time so that a toast left by the case before cannot pass for this one's.
        game->hud->toastText.clear();
        act(c.act, "9");
        EXPECT_EQ(toast(), c.toast);
    }
    // Checked after the loop, so it covers all four refusals at once.
    EXPECT_TRUE(calls("addAwakenPoint").empty());
    EXPECT_TRUE(calls("reduceAwakenPoint").empty());
    // No such row: nothing said, nothing sent.
    game->hud->toastText.clear();
    for (const char* a : {"add", "reduce", "skill"}) act(a, "404");
    EXPECT_EQ(toast(), "");
    EXPECT_TRUE(calls("addAwakenPoint").empty());
}

// One point goes to talent 301 and comes back: the free points run 4, 3, 4 and the active ones
// reach 1 in between. Each click is settled before the drawing is read, because the counters
// follow the service's answer and not the click.
TEST_F(AwakenTest, PointsMoveThroughTheServiceAndItsDictionaryKeysTheLevels) {
    open();
    act("add", "301");
    settle("addAwakenPoint");
    EXPECT_EQ(calls("addAwakenPoint"), std::vector<json>{json::array({nullptr, 301})});
    EXPECT_TRUE(shows(">Pontos não alocados: 3<")) << dyn();
    EXPECT_TRUE(shows(">Pontos de despertar ativos: 1<"));
    act("reduce", "301");
    settle("reduceAwakenPoint");
    EXPECT_EQ(calls("reduceAwakenPoint"), std::vector<json>{json::array({nullptr, 301})});
    EXPECT_TRUE(shows(">Pontos não alocados: 4<"));
}

TEST_F(AwakenTest, WithoutItsDictionaryTheOlderOneKeysTheLevels) {
    open();
    // The key is the code name up to the bar: "fire|2" finds "fire" with 3, which the dialog below
    // shows as 3/3.
    state({{"awakenPointDict", {{"fire", 3}}}, {"awakenRows", json::array({row(5, 1, {{"skillCodeName", "fire|2"}})})}});
    EXPECT_TRUE(shows("color:#00ff00;")) << "a learned talent's level is green\n" << dyn();
    act("skill", "5");
    EXPECT_NE(modalMessage(*game).find("Nível3/3"), std::string::npos) << modalMessage(*game);
}

TEST_F(AwakenTest, SensesAndTalentsExplainThemselves) {
    open();
    // Sense ids count from one into sensePoints, so sense 3 reads the third entry, 12.5. An id
    // past the senses gets the general name and 0 points. One that is no number gets the first
    // sense's name, yet not its 5 points.
    state({{"sensePoints", {5, 0, 12.5}}, {"awakenRows", json::array({row(9, 1, {{"name", "T"}, {"reqPoints", 20},
                                                                                {"costPoints", 2}})})},
           {"awakenDict", json::object()}});
    const struct {
        const char* id;
        const char* said;
    } senses[] = {{"3", "Olfato: obteve 12.5 pontos de despertar"},
                  {"9", "Despertar: obteve 0 pontos de despertar"},
                  {"x", "Audição: obteve 0 pontos de despertar"},
                  {"2", "Paladar: obteve 0 pontos de despertar"}};
    for (const auto& s : senses) {
        act("sense", s.id);
        EXPECT_EQ(toast(), s.said) << s.id;
    }
    // An unlearned talent shows its first description and the points required, with no section for
    // the next level. At level 1 the current text A is followed by the next one, B. At the highest
    // level only C is left, though the cost line still stands.
    const struct {
        int level;
        std::vector<std::string> lines;
        const char* absent;
    } skills[] = {
        {0, {"T", "Nível0/3", "A", "Requer 20 pontos atribuídos para Despertar", "Precisa de 2 pontos disponíveis."},
         "Sob a:"},
        {1, {"T", "Nível1/3", "A", "Sob a:", "B", "Precisa de 2 pontos disponíveis."}, "Requer"},
        {3, {"T", "Nível3/3", "C", "Precisa de 2 pontos disponíveis."}, "Sob a:"},
    };
    for (const auto& s : skills) {
        SCOPED_TRACE(s.level);
        // Only the dictionary is pushed; row 9 from the start of the test is still in place.
        state({{"awakenDict", {{"k9", s.level}}}});
        act("skill", "9");
        const std::string text = modalMessage(*game);
        expectInOrder(text, s.lines);
        EXPECT_EQ(text.find(s.absent), std::string::npos) << text;
        EXPECT_EQ(text.find("<b>"), std::string::npos) << "tags are stripped";
        // Answers this dialog so that the next round reads its own message.
        answer(true);
    }
}

TEST_F(AwakenTest, TheViewLaysOutTotalsRequirementsAndRows) {
    open();
    state({{"awakenLevel", 20},
           {"level", 70},
           {"money", 900},
           {"itemNum", 5},
           {"awakenAdd", 3},
           {"totalProps", {{"4", 10}, {"1", 500}, {"63", 0.05}, {"13", 2.5}, {"x", "no"}, {"0", 9}}},
           {"nextStep", {{"name", "Passo"}, {"prop2", 5}, {"propNum2", -2.5}, {"reqLevel", 80}, {"itemNum", 2},
                         {"money", 1000}, {"successRate", 40}}},
           {"awakenRows", json::array({row(1, 9), row(2, 2, {{"name", "velho"}}), row(3, 2), row(4, 6)})}});
    // A copy of the drawing as it is now. Checks made after a later push have to read the panel
    // again.
    const std::string d = dyn();
    // Plain amounts alternate between the columns, by id, a name too wide
    // for its column cut before its whole amount; percentages after, in a
    // second row when the line is wider than the column.
    expectInOrder(d, {">HP+500<", ">Ataque Fí\u2026+10<", ">Critíco+2.50<", ">Aumento dano Mágico<", ">final+5.00%<"});
    // The totals were pushed as 4, 1, 63, 13 and are drawn as 1, 4, 13, 63. As text, the key 13
    // would sort before 4. Attribute 63 is a fraction, so 0.05 reads 5.00%.
    EXPECT_EQ(d.find("+9<"), std::string::npos) << "id 0 is not shown";
    // The plus is written whatever the sign, so a negative amount reads "+-2.5".
    EXPECT_TRUE(shows(">Ataque Mágico+-2.5<")) << "a missing first attribute moves the second up";
    // Red marks what falls short: level 70 of 80 and 900 silver of 1000. The 5 items cover the 2
    // needed, so that number takes the other colour.
    expectInOrder(d, {"Nível necessário: <span style=\"position: static; color:#ff0000;\">80<",
                      "necessários: <span style=\"position: static; color:#00ffff;\">2<",
                      "Prata necessária: <span style=\"position: static; color:#ff0000;\">1000<"});
    // The awakenAdd of 3 is drawn as a separate green part after the step's own 40%, not added
    // into it.
    EXPECT_TRUE(shows("Taxa de sucesso: 40%<span style=\"position: static; color:#00ff00;\">")) << d;
    EXPECT_TRUE(shows("+3%</span></div>"));
    EXPECT_EQ(d.find("Sorte"), std::string::npos);
    // Position 9 is no slot; of two rows at slot 2 the later one shows.
    EXPECT_EQ(d.find("data-act=\"skill\" data-id=\"1\""), std::string::npos);
    EXPECT_EQ(d.find("data-act=\"skill\" data-id=\"2\""), std::string::npos);
    EXPECT_NE(d.find("data-act=\"skill\" data-id=\"3\""), std::string::npos);
    EXPECT_EQ(d.find("border-radius:9dp"), std::string::npos) << "only the seventh row draws its buttons";
    state({{"awakenRows", json::array({row(7, 7)})}});
    EXPECT_TRUE(shows("border-radius:9dp")) << dyn();
}

TEST_F(AwakenTest, MalformedPushesAndRepliesKeepTheLastGoodState) {
    open();
    const std::string before = dyn();
    // The document is read only as the first element of an array. The entry with level 60 in
    // second place would change the picture if it were picked up.
    const json bad[] = {nullptr, "x", 12, json::array(), json::array({1}), json::array({"a", {{"awakenLevel", 60}}}),
                        json::array({json::array()})};
    // Every payload goes through both pushes and both replies, and the drawing is compared once at
    // the end.
    for (const json& payload : bad) {
        push("onUpdateAwaken", payload);
        push("onError", payload);
        result("addAwakenPoint", true, payload);
        result("awakening", true, payload);
    }
    EXPECT_EQ(dyn(), before);
    EXPECT_EQ(game->characterState->modalDoc, nullptr) << "no gold question from a broken reply";
    // Wrong kinds inside the document fall back member by member.
    state({{"awakenLevel", "doze"}, {"nextStep", 7}, {"totalProps", json::array({1})}, {"sensePoints", "x"},
           {"awakenRows", {{"id", 1}}}, {"awakenDict", "k"}});
    // A level that is text counts as the lowest. The closing sentence is shown all the same,
    // because a nextStep that is no object leaves no step to offer.
    EXPECT_TRUE(shows("sense1_1.png"));
    EXPECT_TRUE(shows(">Os sete sentidos foram despertados.<"));
    act("sense", "1");
    EXPECT_EQ(toast(), "Audição: obteve 0 pontos de despertar");
    // Numbers past every range saturate.
    state({{"awakenLevel", 1e300}, {"awakenRows", json::array({row(8, 1, {{"position", 1e30}})})}});
    // The huge level stops at the last picture, while the huge position is no slot, so its row is
    // not drawn.
    EXPECT_TRUE(shows("sense7_11.png"));
    EXPECT_EQ(dyn().find("data-act=\"skill\" data-id=\"8\""), std::string::npos);
}

}  // namespace
}  // namespace qz::test::awaken_test
