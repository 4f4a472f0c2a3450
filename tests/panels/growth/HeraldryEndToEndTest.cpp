// The real program against the fake service's medals, in three runs (in one
// they took 22 s on two loaded cores): the heraldry window
// opens by its key with the service's bag, a character medal equipped from
// the pet tab moves it and switches to the character tab, and a valuable
// medal converted after the question asks for the security password, whose
// answer goes out once with the repeated request. Another run opens the
// costume collection from its tile: a page chosen from the list shows
// its pieces, and ink bought with locked gold asks for the password,
// unlocks once and buys once more. A third opens the knock-out skins from
// their tile: a card's button buys a skin after the gold question, and the
// same button then wears it.
#include "GrowthEndToEnd.h"

namespace qz::test::heraldry_e2e {
namespace {

using json = nlohmann::json;

class HeraldryEndToEndTest : public GrowthEndToEndTest {
protected:
    // A run of `steps` at eight times the game's pace, a step every 0.31 s
    // of wall time: the steps that need a window, a button or its replies
    // wait for them, and the calls are read from the service whenever they
    // come.
    bool startSteps(const std::string& steps) {
        writeLeanSettings();
        service.setValue("iconArt", "true");
        return start({"QZ_CLOCK_RATE=8", windowArg(), "QZ_OPEN_SEQ=" + steps, "QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1",
                      shotsEnv()});
    }
    // Only the script's own step names the password.
    void expectPasswordOnlyInTheScript() {
        std::string rest = log();
        for (const std::string typed : {"OPEN mset:m-in=1234", "OPEN mset:m-in=807092"})
            for (std::size_t at; (at = rest.find(typed)) != std::string::npos;) rest.erase(at, typed.size());
        EXPECT_EQ(rest.find("1234"), std::string::npos) << "the password reached the log";
        EXPECT_EQ(rest.find("807092"), std::string::npos) << "the password reached the log";
    }
};

TEST_P(HeraldryEndToEndTest, EquipsSwitchesTabAndConvertsAValuableMedalWithThePassword) {
    // The bag's security password locks gold spending until it is given.
    // The account's one password, the default the dialogs name.
    service.control(R"({"op": "bag-set", "password": "807092"})");
    ASSERT_TRUE(startSteps("nada,heraldry,nada,pact:heraldry:bag:2,nada,pact:heraldry:tab:2,pact:heraldry:bag:4,"
                           "pact:heraldry:break,mset:m-in=807092,press:modal:go,nada"))
        << client.error();
    std::vector<unsigned char> bare, opened, character;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(1, bare, w, h)) << log();
    ASSERT_TRUE(shot(2, opened, w1, h1)) << log();
    EXPECT_GT(changedInPanel(bare, opened, w, h), static_cast<long>(w / 3) * (h / 3) / 3);
    ASSERT_TRUE(shot(4, character, w1, h1)) << log();
    EXPECT_GT(changedInPanel(opened, character, w, h), 20);
    ASSERT_TRUE(client.waitUntil([&] { return calls("breakMedal").size() >= 2; }, 180)) << log();
    EXPECT_EQ(calls("moveMedal").size(), 1u);
    EXPECT_EQ(calls("moveMedal")[0]["args"], json::array({nullptr, 2}));
    // The refused request, then its repeat with the password: once.
    const json breaks = calls("breakMedal");
    ASSERT_EQ(breaks.size(), 2u) << breaks.dump();
    EXPECT_EQ(breaks[0]["args"], json::array({nullptr, 4, 1, 1}));
    EXPECT_FALSE(breaks[0].contains("passwordRight"));
    EXPECT_EQ(breaks[1]["args"], json::array({nullptr, 4, 1, 1}));
    EXPECT_EQ(breaks[1].value("passwordRight", false), true);
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] Brasão convertido.") != std::string::npos; }, 180))
        << log();
    std::vector<unsigned char> converted;
    ASSERT_TRUE(shot(10, converted, w1, h1)) << log();
    keepShots("heraldry", {2, 4, 10});
    expectPasswordOnlyInTheScript();
    expectCleanLog();
}

TEST_P(HeraldryEndToEndTest, BuysCollectionInkWithThePassword) {
    // The bag's security password locks gold spending until it is given.
    service.control(R"({"op": "bag-set", "password": "1234"})");
    ASSERT_TRUE(startSteps("systems,nada,sysact:sys:collection,wait:collection,nada,pact:collection:page:2,nada,"
                           "pact:collection:tab:2,pact:collection:buy,wait:modal:go,mset:m-in=1234,press:modal:go,"
                           "wait:collection,nada"))
        << client.error();
    // The collection: its album drawn over the systems window, a page's
    // details, then the locked purchase bought exactly once more.
    ASSERT_TRUE(client.waitUntil([&] { return calls("buyMYyanliao").size() >= 2; }, 180)) << log();
    EXPECT_EQ(callsOf("getMYTCDataView").front(), json::array({nullptr}));
    const json buys = callsOf("buyMYyanliao");
    ASSERT_EQ(buys.size(), 2u) << buys.dump();
    EXPECT_EQ(buys[0], buys[1]);
    EXPECT_EQ(buys[0][2], 2);
    const json unlocks = json::parse(service.control(R"({"op": "bag-log"})"), nullptr, false);
    int unlockCalls = 0;
    for (const json& c : unlocks.value("calls", json::array()))
        if (c.value("method", "") == "unlockMoney") {
            ++unlockCalls;
            EXPECT_EQ(c.value("passwordOk", false), true) << c.dump();
        }
    EXPECT_EQ(unlockCalls, 1);
    std::vector<unsigned char> systems, album, page, bought;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(1, systems, w, h)) << log();
    ASSERT_TRUE(shot(4, album, w1, h1)) << log();
    ASSERT_TRUE(shot(6, page, w1, h1)) << log();
    ASSERT_TRUE(shot(13, bought, w1, h1)) << log();
    keepShots("collection", {4, 6, 13});
    EXPECT_GT(changedInPanel(systems, album, w, h), static_cast<long>(w / 3) * (h / 3) / 3);
    EXPECT_GT(changedInPanel(album, page, w, h), 200L) << "the chosen page's details are not drawn";
    EXPECT_EQ(log().find("[colecao]"), std::string::npos) << log();
    expectPasswordOnlyInTheScript();
    expectCleanLog();
}

TEST_P(HeraldryEndToEndTest, BuysAKnockOutSkinAndWearsIt) {
    ASSERT_TRUE(startSteps("systems,sysact:sys:ko-skins,wait:ko-skins,nada,ptap:ko-skins:212:388.5,wait:ko-skins,nada,"
                           "ptap:ko-skins:212:388.5,wait:ko-skins,nada"))
        << client.error();
    // The knock-out skins, drawn over the systems window: bought, then
    // worn, by the second card's button.
    ASSERT_TRUE(client.waitUntil([&] { return !calls("equipKoSkin").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("buyKoSkin"), json::array({json::array({{{"theme", "gojo"}}})}));
    EXPECT_EQ(callsOf("equipKoSkin"), json::array({json::array({{{"theme", "gojo"}}})}));
    std::vector<unsigned char> systems, skins, worn;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(1, systems, w, h)) << log();
    ASSERT_TRUE(shot(3, skins, w1, h1)) << log();
    ASSERT_TRUE(shot(9, worn, w1, h1)) << log();
    keepShots("koskins", {3, 6, 9});
    EXPECT_GT(changedInPanel(systems, skins, w, h), static_cast<long>(w / 3) * (h / 3) / 3);
    EXPECT_EQ(log().find("[telas-ko]"), std::string::npos) << log();
    expectCleanLog();
}

QZ_GROWTH_WINDOWS(HeraldryEndToEndTest);

}  // namespace
}  // namespace qz::test::heraldry_e2e
