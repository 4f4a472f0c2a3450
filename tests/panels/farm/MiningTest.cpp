// The mining panel: opened by the service's "productInit" through the panel
// hub, the glove found in the bag document, started and stopped by the
// player, fed by product pushes. One fixture signs in to the fake service,
// whose mine answers and delivers products; the other feeds pushes and
// replies itself and draws no frame while a call is out, so that no reply
// of the service crosses the ones it gives.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/farm/FarmState.h"
#include "panels/farm/Mining.h"
#include "support/LogCapture.h"
#include "tests/game/PanelFixture.h"

namespace qz::test::mining {
namespace {

using json = nlohmann::json;

// The instanceId is what the panel keeps as gloveId and sends when mining starts, so the expected
// calls name 7001. The document is built once and shared, hence the const reference.
const json& gloveDoc() {
    static const json doc = {{"instanceId", 7001}, {"name", "Luva de Coleta"}, {"position", 13}, {"reqLevel", 10},
                         {"iconCode", "4130220000601"}};
    return doc;
}

// Builds the argument array of a "productInit" push. Keys in extra replace the defaults or are
// added, and a null in extra is kept as null, which is how a row gives a mine without a delay. The
// defaults 5 in num and 2 in delay are what many checks below count on.
json mineInit(const json& extra = json::object()) {
    json p = {{"nid", 6101}, {"iid", 31001}, {"iName", "Minério de Ferro"}, {"iIcon", "31001"}, {"iType", 601},
              {"iDesc", "Minério bruto."}, {"iStack", 99}, {"iTrade", 1}, {"num", 5}, {"delay", 2},
              {"gloveQuality", 3}, {"gloveRate", 0.25}};
    for (auto it = extra.begin(); it != extra.end(); ++it) p[it.key()] = it.value();
    return json::array({p});
}

// Keeps the order of the panel's log, which has the newest line first, so front() of the result is
// the latest message.
std::vector<std::string> logTexts(const Mining& m) {
    std::vector<std::string> out;
    for (const MiningLogLine& line : m.log) out.push_back(line.text);
    return out;
}

class MiningTest : public PanelFixture<Mining> {
protected:
    MiningTest() : PanelFixture("mining") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 40);
        // This flag is set when a mine opens and cleared by the close button. Resetting it gives
        // the tests the same starting point whichever ran before.
        reopenMining = false;
    }
    void bag(const json& items) { push("qz:inventory", json{{"inventory", {{"items", items}}}}); }
    // The bag is pushed before the mine, because the panel looks for the glove when the mine
    // opens. The extra item at position 2 comes first in the list, so taking the first entry would
    // give the wrong id. Tests keep the returned reference across later calls, relying on a new
    // mine reusing the same panel object.
    Mining& openMine(const json& extra = json::object(), bool withGlove = true) {
        bag(withGlove ? json::array({json{{"instanceId", 5001}, {"position", 2}}, gloveDoc()}) : json::array());
        push("productInit", mineInit(extra));
        EXPECT_NE(panel(), nullptr);
        return *panel();
    }
    // Reads the markup the panel builds from its current state, so the tests can check texts
    // without drawing a frame.
    std::string markup() { return panel()->view(); }
};

TEST_F(MiningTest, TheMineOpensWithTheGloveOfTheBag) {
    Mining& m = openMine();
    EXPECT_TRUE(m.open);
    EXPECT_TRUE(reopenMining);
    EXPECT_EQ(m.npcId, 6101);
    EXPECT_EQ(m.gloveId, 7001);
    EXPECT_EQ(m.gloveSource, "Da mochila");
    const std::string v = markup();
    // ">5<" matches the count as the whole text between two tags, so the 5 in "50 MP" cannot
    // satisfy it. The 25% comes from the gloveRate of 0.25.
    for (const char* piece : {"Minério de Ferro", "Restam na mina", ">5<", "Luva de Coleta", "Nível 10 · Da mochila",
                              "Chance Roxo: 25%", "2 s por minério · 50 MP · 0 minerados", "Parado",
                              "Toque em Minerar para começar.", "data-act=\"start\"", "Minerar", "Passar Tempo"})
        EXPECT_NE(v.find(piece), std::string::npos) << piece << "\n" << v;
    EXPECT_NE(v.find("id=\"gl\""), std::string::npos) << "the glove's picture swings";
    // The details box opens and closes on the product.
    act("item");
    EXPECT_NE(markup().find("Metal · material de Forja"), std::string::npos);
    EXPECT_NE(markup().find("Negociável"), std::string::npos);
    EXPECT_NE(markup().find("Empilha até 99 na bolsa"), std::string::npos);
    act("item");
    // The hint to close belongs to the open details box, so its absence shows that the second tap
    // closed it.
    EXPECT_EQ(markup().find("Toque para fechar"), std::string::npos);
}

struct InitCase {
    const char* name;
    // Merged over the defaults of mineInit, so a row changes one key and the rest stays valid.
    const char* extra;
    double delay;
    bool chanceLine;
};

// A delay of zero or less becomes 1 s and a missing one 10 s. The chance line needs both a rate
// above zero and a quality within range: -1 and 6 hide it although the rate is still 0.25.
const InitCase kInitCases[] = {
    {"ZeroDelayIsOneSecond", R"({"delay": 0})", 1.0, true},
    {"NegativeDelayIsOneSecond", R"({"delay": -3})", 1.0, true},
    {"MissingDelayIsTen", R"({"delay": null})", 10.0, true},
    {"NoQualityHidesTheChance", R"({"gloveQuality": -1})", 2.0, false},
    {"NoRateHidesTheChance", R"({"gloveRate": 0})", 2.0, false},
    {"QualityOutOfRangeHidesTheChance", R"({"gloveQuality": 6})", 2.0, false},
};

TEST_F(MiningTest, TheMinePushAsATable) {
    for (const InitCase& c : kInitCases) {
        SCOPED_TRACE(c.name);
        Mining& m = openMine(json::parse(c.extra));
        EXPECT_DOUBLE_EQ(m.delay, c.delay);
        // The trailing space ties the search to the label followed by a quality name, as in
        // "Chance Roxo".
        EXPECT_EQ(markup().find("Chance ") != std::string::npos, c.chanceLine);
    }
}

TEST_F(MiningTest, ServerTextsStayTextAndOnlyPlainCodesMakePictures) {
    LogCapture log;
    // The three texts try a tag, a path in place of an icon code, and a quote that would end an
    // attribute. The name must appear escaped, and the icon code must be refused and logged.
    Mining& m = openMine({{"iName", "<b onclick='x'>Ouro</b>"}, {"iIcon", "../../segredo"}, {"iDesc", "a\" b=\"c"}});
    act("item");
    const std::string v = markup();
    EXPECT_EQ(v.find("<b onclick"), std::string::npos) << v;
    EXPECT_NE(v.find("&lt;b onclick="), std::string::npos) << v;
    EXPECT_EQ(v.find("a\" b=\"c"), std::string::npos);
    EXPECT_TRUE(m.productIcon.empty());
    EXPECT_EQ(v.find("segredo"), std::string::npos);
    EXPECT_GE(log.count("[mineracao] codigo de icone invalido"), 1) << log.all();
    // The glove's name is taken over while its picture address is refused: one bad field does not
    // drop the whole push. The source text changes from the bag to the equipped glove.
    push("onGloveEquip", json::array({1, 7002, {{"name", "Luva Dourada"}, {"iconUrl", "/img/x\" onload=\"y.png"}}}));
    EXPECT_EQ(m.gloveName, "Luva Dourada");
    EXPECT_TRUE(m.gloveIcon.empty());
    EXPECT_EQ(m.gloveSource, "Equipada");
}

TEST_F(MiningTest, StartGuardsAndTheCallItSends) {
    // Without a glove in the bag nothing starts.
    Mining& m = openMine(json::object(), false);
    act("start");
    EXPECT_FALSE(m.mining);
    EXPECT_EQ(logTexts(m), std::vector<std::string>{"Equipe ou tenha uma Luva de Coleta na mochila."});
    EXPECT_EQ(toast(), "Voce precisa de uma Luva de Coleta para minerar.");
    // The glove that arrives in the bag later is found by the start itself.
    bag(json::array({gloveDoc()}));
    // The start looks through the bag again, so a glove that arrived after the mine opened is used
    // without a new "productInit".
    act("start");
    EXPECT_TRUE(m.mining);
    EXPECT_EQ(m.gloveId, 7001);
    act("start");  // ignored while mining
    EXPECT_NE(markup().find("Minerando..."), std::string::npos);
    EXPECT_NE(markup().find("data-act=\"stop\""), std::string::npos);
    const std::vector<json> starts = calls("onProductReady");
    // Of the three presses just the second sent a call: the first had no glove and the third came
    // while already mining.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], json::parse(R"([null, {"npcId": 6101, "gloveId": 7001, "manaPotId": null, "manaThreshold": 0}])"));
}

TEST_F(MiningTest, ADryMineDoesNotStart) {
    Mining& m = openMine({{"num", 0}});
    act("start");
    EXPECT_FALSE(m.mining);
    EXPECT_EQ(logTexts(m), std::vector<std::string>{"Esta mina esta esgotada."});
    // The empty mine is noticed in the panel, so the service is not asked at all.
    EXPECT_TRUE(calls("onProductReady").empty());
}

TEST_F(MiningTest, AStartTheServiceWouldNeverHearOfIsNotShown) {
    Mining& m = openMine();
    act("start");
    act("stop");
    EXPECT_EQ(logTexts(m).front(), "Mineracao pausada.");
    // The first start is still unanswered: a second one would be dropped on
    // its way out, so the panel stays stopped.
    act("start");
    // Showing "Minerando..." here would promise a run the service was never told about. The log
    // keeps its pause line as the newest for the same reason.
    EXPECT_FALSE(m.mining);
    EXPECT_EQ(logTexts(m).front(), "Mineracao pausada.");
    EXPECT_NE(markup().find("data-act=\"start\""), std::string::npos);
    // Gives the answer to the first start, which frees the method for another call. The next press
    // is then sent, making two starts in the record.
    result("onProductReady", true, 5);
    act("start");
    EXPECT_TRUE(m.mining);
    EXPECT_EQ(calls("onProductReady").size(), 2u);
    // One cancel, from the single stop. The press that was not sent never became a run and needs
    // none.
    EXPECT_EQ(calls("onProductCancel"), std::vector<json>{json::array({nullptr})});
}

struct ReplyCase {
    const char* name;
    bool ok;
    // JSON text of the reply, parsed before it is handed to the panel.
    const char* result;
    bool mining;
    const char* logLine;  // the newest line after the reply
    int remaining;
};

// A number sets the count left in the mine, here 7 instead of 5, while an object leaves it alone.
// Any of the codes ends the run, with its own message for "eg" and "ea" and a general one for
// others. A failed call gets that general message too.
const ReplyCase kReplies[] = {
    {"CountOfTheMine", true, "7", true, "Minerando...", 7},
    {"ObjectKeepsTheCount", true, R"({"ok": true})", true, "Minerando...", 5},
    {"NoGlove", true, R"("eg")", false, "Falha: voce precisa de uma Luva de Coleta.", 5},
    {"NoMana", true, R"("ea")", false, "Falha: mana insuficiente.", 5},
    {"OtherCode", true, R"("zz")", false, "Nao foi possivel minerar aqui.", 5},
    {"FailedCall", false, "null", false, "Nao foi possivel minerar aqui.", 5},
};

TEST_F(MiningTest, TheStartReplyAsATable) {
    for (const ReplyCase& c : kReplies) {
        SCOPED_TRACE(c.name);
        // The new push sets the count back to 5 and clears the log, so a row does not see the
        // result of the one before.
        Mining& m = openMine();
        act("start");
        result("onProductReady", c.ok, json::parse(c.result));
        EXPECT_EQ(m.mining, c.mining);
        // "Minerando..." is written by the start itself. In the rows that keep mining it is still
        // the newest line, which means the reply added none.
        EXPECT_EQ(logTexts(m).front(), c.logLine);
        EXPECT_EQ(m.remaining, c.remaining);
        if (m.mining) act("stop");
        // Answers the cancel sent by the stop above, so that the cancel of a later row is not
        // dropped as a repeat of one still out.
        result("onProductCancel", true, json::object());
    }
}

struct ProductCase {
    const char* name;
    // The pushed array holds the count left in the mine and then the quality, which may be absent.
    const char* data;
    const char* line;
    int quality;
    const char* said;  // the toast, or null when it must not change
};

// Quality is kept within 0 to 5: 9 becomes 5 and -2 becomes 0, which is also the value when it is
// missing. Numbers are read leniently, so 4.7 counts as 4 and the text "2" as 2. The toast appears
// for 3 and 5 but not for 2 or less.
const ProductCase kProducts[] = {
    {"Plain", "[4, 1]", "+1 Minério de Ferro (Verde)", 1, nullptr},
    {"MissingQualityIsWhite", "[4]", "+1 Minério de Ferro (Branco)", 0, nullptr},
    {"QualityAboveFiveIsRed", "[4, 9]", "+1 Minério de Ferro (Vermelho)", 5, "Você minerou um item Vermelho!"},
    {"PurpleIsAnnounced", "[4, 3]", "+1 Minério de Ferro (Roxo)", 3, "Você minerou um item Roxo!"},
    {"NegativeQualityIsWhite", "[4, -2]", "+1 Minério de Ferro (Branco)", 0, nullptr},
    {"CountAsTextNumber", "[4.7, \"2\"]", "+1 Minério de Ferro (Azul)", 2, nullptr},
};

TEST_F(MiningTest, ProductPushesAsATable) {
    for (const ProductCase& c : kProducts) {
        SCOPED_TRACE(c.name);
        Mining& m = openMine();
        act("start");
        // Taken after the start, so it holds whatever an earlier row announced. Rows without an
        // announcement must leave exactly this text.
        const std::string before = toast();
        push("onProduct", json::parse(c.data));
        // The count is taken from the push, which says 4 in these rows, whereas mined is counted
        // by the panel and starts again at 0 with each new mine.
        EXPECT_EQ(m.remaining, 4);
        EXPECT_EQ(m.mined, 1);
        ASSERT_FALSE(m.log.empty());
        EXPECT_EQ(m.log.front().text, c.line);
        EXPECT_EQ(m.log.front().quality, c.quality);
        EXPECT_EQ(toast(), c.said ? std::string(c.said) : before);
        EXPECT_TRUE(m.mining);
        EXPECT_NE(markup().find("1 minerados"), std::string::npos);
        // The start of this row is still unanswered up to here. Without a reply the next row's
        // start would be refused and its product check would fail on m.mining.
        result("onProductReady", true, 4);
    }
}

TEST_F(MiningTest, TheRunEndsByTheMineTheServiceOrANewMine) {
    Mining& m = openMine({{"num", 2}});
    act("start");
    result("onProductReady", true, 2);
    push("onProduct", json::array({1, 0}));
    // A count of 0 ends the run: the product is still logged first, then the line saying the mine
    // is empty.
    push("onProduct", json::array({0, 0}));
    EXPECT_FALSE(m.mining);
    EXPECT_EQ(logTexts(m), (std::vector<std::string>{"A mina se esgotou.", "+1 Minério de Ferro (Branco)",
                                                     "+1 Minério de Ferro (Branco)", "Minerando..."}));
    // A fifth line pushes the oldest out.
    push("onProduct", json::array({"ea"}));
    EXPECT_EQ(m.log.size(), 4u) << "a stop the panel did not run writes nothing";
    act("start");
    EXPECT_EQ(m.log.size(), 4u);
    // The refused start adds a fifth line. The log holds four, so the oldest, "Minerando...",
    // falls out and the first product becomes the last entry.
    EXPECT_EQ(m.log.front().text, "Esta mina esta esgotada.");
    EXPECT_EQ(m.log.back().text, "+1 Minério de Ferro (Branco)");

    for (const char* reason : {"ea", "x"}) {
        SCOPED_TRACE(reason);
        openMine();
        act("start");
        result("onProductReady", true, 5);
        // A text in place of the count means the service stopped the run. "ea" names the lack of
        // mana; another text gets the general line.
        push("onProduct", json::array({reason}));
        EXPECT_FALSE(m.mining);
        EXPECT_EQ(m.log.front().text, std::string(reason) == "ea" ? "Parou: mana insuficiente." : "Mineracao parada.");
    }
    // A new mine while mining ends the run without telling the service.
    openMine();
    act("start");
    result("onProductReady", true, 5);
    // Opened over a run still in progress. The panel drops that run and its log on its own.
    openMine({{"nid", 6102}});
    EXPECT_FALSE(m.mining);
    EXPECT_TRUE(m.log.empty());
    // Holds for the whole test: runs ended by an empty mine, by the service or by a new mine send
    // no cancel. That call belongs to the player's own stop or close.
    EXPECT_TRUE(calls("onProductCancel").empty());
}

TEST_F(MiningTest, RemainingCountsOfOtherMinesAreIgnored) {
    Mining& m = openMine();
    push("onMineRemaining", json::array({json{{"npcId", 6199}, {"remaining", 1}}}));
    EXPECT_EQ(m.remaining, 5);
    // The id arrives as text and still matches the numeric 6101, so the comparison is by value and
    // not by JSON type.
    push("onMineRemaining", json::array({json{{"npcId", "6101"}, {"remaining", 3}}}));
    EXPECT_EQ(m.remaining, 3);
}

TEST_F(MiningTest, PassingTimeKeepsTheRunAndClosingTheGameReopensTheMine) {
    Mining& m = openMine();
    act("start");
    result("onProductReady", true, 5);
    act("passtime");
    // The minigame is a panel of its own, so it is looked up in the game's list. It is closed
    // further down by calling its action directly, because act() reaches the mining panel of this
    // fixture.
    auto whack = game->sysPanels.find("whack");
    ASSERT_NE(whack, game->sysPanels.end());
    EXPECT_TRUE(whack->second->open);
    view();
    EXPECT_FALSE(m.open) << "the minigame takes the mine's place";
    EXPECT_TRUE(m.mining);
    push("onProduct", json::array({4, 0}));
    // Closing the mine for the minigame only hides it: the run goes on and its counters are kept
    // up to date for the reopening.
    EXPECT_EQ(m.mined, 1) << "products keep coming while the mine is closed";
    whack->second->action("close", "");
    view();
    EXPECT_TRUE(m.open);
    // The close button stops the run and the reopening.
    act("close");
    EXPECT_FALSE(m.open);
    EXPECT_FALSE(m.mining);
    // With the flag cleared, closing a later minigame does not bring back a mine the player has
    // left.
    EXPECT_FALSE(reopenMining);
    EXPECT_EQ(calls("onProductCancel").size(), 1u);
    // Unlike the stop button, which logs "Mineracao pausada.", the close ends the run without a
    // line. The product received during the minigame therefore stays the newest.
    EXPECT_EQ(m.log.front().text, "+1 Minério de Ferro (Branco)") << "the close writes no line";
}

TEST_F(MiningTest, WrongShapedPushesAreLoggedAndKeepTheMine) {
    Mining& m = openMine();
    act("start");
    result("onProductReady", true, 5);
    LogCapture log;
    for (const char* bad : {R"("texto")", "42", "[]", "null", "[[1]]", R"({"nid": 1})"}) {
        SCOPED_TRACE(bad);
        const json data = json::parse(bad);
        // A bare object is not a wrong shape for "productInit", so that case is left out here to
        // keep the mine as it was opened.
        if (!data.is_object()) push("productInit", data);
        // Adapts the shape to "onProduct": the object becomes an empty array and [[1]] becomes an
        // array holding an empty object. The other cases go through unchanged. None of them has a
        // count to read.
        push("onProduct", data.is_object() ? json::array() : data.is_array() && !data.empty() ? json::array({json::object()}) : data);
        push("onMineRemaining", data);
        push("onGloveEquip", data);
        // An equip push with a text that is no id in the glove's place. The glove from the bag,
        // 7001, must stay.
        push("onGloveEquip", json::array({1, "x"}));
    }
    EXPECT_EQ(m.npcId, 6101);
    EXPECT_EQ(m.gloveId, 7001);
    EXPECT_EQ(m.remaining, 5);
    EXPECT_TRUE(m.mining);
    EXPECT_GE(log.count("[mineracao] productInit sem objeto ignorado"), 1) << log.all();
    EXPECT_GE(log.count("[mineracao] onProduct sem contagem ignorado"), 1) << log.all();
}

// Against the fake service's mine: signed in, the glove in the service's
// bag, the mine opened by the service's push and its products delivered
// with the polls.
class MiningServiceTest : public PanelFixture<Mining> {
protected:
    MiningServiceTest() : PanelFixture("mining") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        // Asked for before signing in, so that the bag the service sends with the character
        // already contains the glove.
        service.control(R"({"op": "gather-glove"})");
        game->net->login("ana", "segredo1", false);
        ASSERT_TRUE(settle([&] { return game->screenState == kScreenWorlds; }));
        game->net->chooseWorld(1);
        ASSERT_TRUE(settle([&] { return game->screenState == kScreenCharacters; }));
        game->net->playCharacter(101);
        // Reaching the map is not enough: the bag document may come later, and a mine opened
        // before it would find no glove.
        ASSERT_TRUE(settle([&] {
            return game->screenState == kScreenMap && game->inventory.is_object() && game->inventory.contains("items");
        }));
    }
    // Runs frames until the condition holds, testing it after each frame. It gives up after 1500
    // rounds, at least about 3 s with the pauses, and the false it returns makes the calling
    // assertion fail instead of hanging.
    bool settle(const std::function<bool()>& done) {
        for (int i = 0; i < 1500; ++i) {
            stepUndrawn();
            if (done()) return true;
            SDL_Delay(2);
        }
        return false;
    }
    // Reads the service's own record of gathering calls, not the one kept by the fixture. If the
    // reply has no "calls" entry the result is null, which the is_array check of the test catches.
    json gatherCalls() { return json::parse(service.control(R"({"op": "gather-log"})"), nullptr, false)["calls"]; }
};

TEST_F(MiningServiceTest, TheServiceMineDeliversItsProductsUntilItRunsDry) {
    service.control(R"({"op": "mine-init", "num": 3, "delay": 0.2, "qualities": [0, 3, 1]})");
    // The panel does not exist until the push arrives, so the pointer is tested first in the
    // condition.
    ASSERT_TRUE(settle([&] { return panel() && panel()->open && panel()->npcId == 6101; }));
    Mining& m = *panel();
    EXPECT_EQ(m.gloveId, 7001) << "the glove at bag position 13";
    EXPECT_EQ(m.productName, "Minério de Ferro");
    act("start");
    // Waits for both the third product and the end of the run.
    ASSERT_TRUE(settle([&] { return !m.mining && m.mined == 3; })) << m.mined;
    // The qualities 0, 3 and 1 appear in reverse because the log is newest first. With the start
    // line that makes five entries, so "Minerando..." has already been pushed out.
    EXPECT_EQ(logTexts(m), (std::vector<std::string>{"A mina se esgotou.", "+1 Minério de Ferro (Verde)",
                                                     "+1 Minério de Ferro (Roxo)", "+1 Minério de Ferro (Branco)"}));
    EXPECT_EQ(m.remaining, 0);
    EXPECT_NE(m.view().find("3 minerados"), std::string::npos);
    const json calls = gatherCalls();
    ASSERT_TRUE(calls.is_array());
    // The mine ran dry by itself, so the start is the one call the service received and no cancel
    // follows it.
    ASSERT_EQ(calls.size(), 1u) << calls.dump();
    EXPECT_EQ(calls[0]["method"], "onProductReady");
    EXPECT_EQ(calls[0]["args"], json::parse(R"([null, {"npcId": 6101, "gloveId": 7001, "manaPotId": null, "manaThreshold": 0}])"));
}

}  // namespace
}  // namespace qz::test::mining
