// The player information window: the opener and its request, the reply
// and what it decides (weapon look, not found), the actions, the popularity
// after flowers and eggs, and the lines, cards and set bonuses of the view.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/records/AchievePanel.h"
#include "panels/records/PlayerInfo.h"
#include "panels/records/PlayerInfoPanel.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Builds a well-formed reply for player 555 that tests alter one field at a time. The name "Outro"
// differs from the "Alvo" that openOn passes to the opener, so the shown name tells whether a
// reply was applied. Callers give just the info object and the slot list; identity stays fixed
// unless a test overwrites it on its own copy.
json profile(json info = json::object(), json slots = json::array()) {
    return {{"ok", true},
            {"targetId", 555},
            {"identity", {{"name", "Outro"}, {"classId", 3}, {"gender", 0}, {"level", 37}, {"title", "Guardião"}}},
            {"info", info},
            {"equipment", {{"slots", slots}}}};
}

class PlayerInfoPanelTest : public PanelFixture<PInfo> {
protected:
    PlayerInfoPanelTest() : PanelFixture("pinfo") {}
    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check enterMap would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // Character 101 at level 40 is the viewer. The last view test inspects this id to get the
        // player's own window.
        enterMap(101, "Ana", 40);
    }
    void TearDown() override {
        clearAchievePanelGlobals();
        PanelFixture::TearDown();
    }
    // The returned reference needs a panel to exist, so ids that the opener refuses must go
    // through openPlayerInfo directly. Opening again reuses the same object: references taken
    // earlier stay good and see the new state.
    PInfo& openOn(long long id, int mode = 0) {
        openPlayerInfo(*game, id, "Alvo", mode);
        view();
        return *panel();
    }
    // The reply as the network thread hands it over.
    void reply(const json& payload) { push("qz:pinfo", payload); }
    std::string dyn() {
        // A missing element yields a visible placeholder instead of a null dereference, so a
        // failed text search prints what went wrong.
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem dyn>");
    }
    // The bodies of the inspection requests the service received so far.
    std::vector<json> inspections() {
        rpcsUpToMarker(*game, service);  // every earlier request has arrived
        std::vector<json> out;
        // Parsing with exceptions off turns a malformed answer into a discarded value. That is not
        // an object, so the result is an empty list and the comparison in the test fails instead
        // of throwing.
        const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        if (log.is_object() && log["log"].is_array())
            for (const json& e : log["log"])
                if (e.value("path", "") == "/api/bootstrap/inspect-equipment") out.push_back(e["body"]);
        return out;
    }
};

TEST_F(PlayerInfoPanelTest, TheOpenerAsksForTheTargetAndTheReplyFillsTheWindow) {
    // This runs before any valid opening, since panel() is expected to be null and a window opened
    // earlier would already have created it.
    for (long long bad : {0LL, -4LL}) {
        openPlayerInfo(*game, bad, "Ninguém", 0);
        EXPECT_EQ(panel(), nullptr) << bad;
    }
    PInfo& p = openOn(555, 1);
    EXPECT_TRUE(p.open);
    EXPECT_EQ(p.tab, 1) << "mode 1 starts on the second tab";
    EXPECT_NE(dyn().find(">Alvo<"), std::string::npos) << "the opener's name before the reply";
    // The comparison covers the whole list, so it also shows that ids 0 and -4 sent no request.
    EXPECT_EQ(inspections(), (std::vector<json>{{{"targetId", 555}}}));
    openOn(555, 2);
    EXPECT_EQ(p.tab, 0) << "any other mode starts on the first";
    reply(profile({{"pop", 3}, {"weaponResCode", "2070390001"}, {"primaryWeaponResCode", "2070100003"}}));
    EXPECT_TRUE(p.hasLook);
    EXPECT_EQ(p.weaponLook, "2070100003");
    EXPECT_EQ(p.targetName(), "Outro");
    EXPECT_NE(dyn().find(">Guardião<"), std::string::npos);
    // Ignored: other shapes, a reply for the player inspected before, and a closed window.
    const json kept = p.data;
    reply(json::array({1}));
    reply(json("x"));
    json stale = profile({{"pop", 50}});
    stale["targetId"] = 556;
    reply(stale);
    EXPECT_TRUE(p.open);
    EXPECT_EQ(p.data, kept);
    // The flag is cleared directly, and the next reply carries the right targetId, so being closed
    // is the one reason left for ignoring it.
    p.open = false;
    reply(profile({{"pop", 99}}));
    EXPECT_EQ(p.data, kept);
}

TEST_F(PlayerInfoPanelTest, AReplyWithoutAPlayerClosesTheWindow) {
    // The refusals with ok false, 0 or "0" still carry equipment, so the flag alone decides them;
    // {"ok": true} fails for want of equipment. None has a targetId, which shows that a reply
    // without one is acted on and not dropped as belonging to another player.
    const json bad[] = {json{{"ok", false}, {"equipment", json::object()}}, json{{"ok", true}},
                        json{{"ok", 0}, {"equipment", json::object()}}, json{{"ok", "0"}, {"equipment", json::object()}},
                        json::object()};
    for (const json& r : bad) {
        SCOPED_TRACE(r.dump());
        PInfo& p = openOn(555);
        ASSERT_TRUE(p.open);
        reply(r);
        EXPECT_FALSE(p.open);
        EXPECT_EQ(toast(), "Jogador não encontrado.");
    }
}

// The service refuses a player it does not know ({"ok": false}): the
// window does not stay open and empty, it says so and closes; a refusal of
// the player inspected before leaves the window on the next one open.
class PlayerInfoSignedInTest : public PlayerInfoPanelTest {
protected:
    void SetUp() override {
        PlayerInfoPanelTest::SetUp();
        if (HasFatalFailure()) return;
        // Signs in through the service step by step. Each call needs what the previous screen
        // brought, so the test waits for worlds, then characters, then the map before going on.
        game->net->login("ana", "segredo1", false);
        ASSERT_TRUE(settle([&] { return game->screenState == kScreenWorlds; }));
        game->net->chooseWorld(1);
        ASSERT_TRUE(settle([&] { return game->screenState == kScreenCharacters; }));
        game->net->playCharacter(101);
        ASSERT_TRUE(settle([&] { return game->screenState == kScreenMap; }));
    }
    // Undrawn steps until the condition holds; false when it never does.
    bool settle(const std::function<bool()>& done) {
        // With 900 rounds of at least 2 ms each, a condition that never holds costs about 1.8
        // seconds or more before giving up. The condition is checked after a step, so at least one
        // step runs even if it already held.
        for (int i = 0; i < 900; ++i) {
            stepUndrawn();
            if (done()) return true;
            SDL_Delay(2);
        }
        return false;
    }
};

TEST_F(PlayerInfoSignedInTest, AServiceThatRefusesThePlayerClosesTheWindow) {
    PInfo& p = openOn(424242);
    // No reply is pushed by hand here; the refusal has to come back from the service. The result
    // of settle is not needed because the expectations below report a timeout.
    settle([&] { return !p.open; });
    EXPECT_FALSE(p.open) << "the window waits for a profile that never comes";
    EXPECT_EQ(toast(), "Jogador não encontrado.");

    openOn(424243);
    PInfo& q = openOn(555);
    // Waits on hasLook because open is already true and would end the wait before the profile
    // arrived.
    settle([&] { return q.hasLook; });
    EXPECT_TRUE(q.open);
    EXPECT_TRUE(q.hasLook) << "the known player's profile never came";
}

// Another service writes the flag as 1 and the numbers as their decimal text:
// the same profile, and a reply for someone else is still told apart.
TEST_F(PlayerInfoPanelTest, AReplyWrittenWithOtherTypesFillsTheWindowAlike) {
    PInfo& p = openOn(555);
    json stale = profile({{"pop", "50"}});
    stale["ok"] = 1;
    // The id is text here, so telling 556 from 555 must work on the value and not on the JSON
    // type.
    stale["targetId"] = "556";
    reply(stale);
    EXPECT_TRUE(p.open);
    EXPECT_EQ(p.targetName(), "Alvo") << "a reply for another player is not shown";
    json r = profile({{"pop", "3"}, {"primaryWeaponResCode", "2070100003"}});
    r["ok"] = 1;
    r["targetId"] = "555";
    reply(r);
    EXPECT_TRUE(p.open);
    EXPECT_EQ(p.targetName(), "Outro");
    EXPECT_EQ(p.weaponLook, "2070100003");
    EXPECT_NE(dyn().find(">Guardião<"), std::string::npos);
}

TEST(PlayerInfoWeaponLook, TakesTheFirstWeaponCodeOfTheRightFamily) {
    struct Case {
        json info;
        const char* look;
    };
    // weaponResCode is tried before primaryWeaponResCode: "2070" wins although the second code
    // would pass too. Codes starting with 207039 are passed over, "207" is too short and
    // 3070100003 belongs to another family. A numeric code gives the same look as its text, and no
    // usable code gives an empty string.
    const Case cases[] = {
        {{{"weaponResCode", "2070390001"}, {"primaryWeaponResCode", "2070100003"}}, "2070100003"},
        {{{"weaponResCode", "2070"}, {"primaryWeaponResCode", "2070100003"}}, "2070"},
        {{{"weaponResCode", "207"}}, ""},
        {{{"weaponResCode", "3070100003"}, {"primaryWeaponResCode", "2070390"}}, ""},
        {{{"weaponResCode", 2070100003LL}}, "2070100003"},
        {json::object(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseWeaponLook(c.info), c.look) << c.info.dump();
}

TEST_F(PlayerInfoPanelTest, ActionsOnTheInspectedPlayer) {
    PInfo& p = openOn(555);
    reply(profile({{"pop", 3}}));
    struct Tab {
        const char* id;
        int tab;
    };
    // Just "1" selects the second tab; an empty or unknown id falls back to the first.
    for (const Tab& t : {Tab{"1", 1}, Tab{"0", 0}, Tab{"", 0}, Tab{"2", 0}}) {
        act("tab", t.id);
        EXPECT_EQ(p.tab, t.tab) << t.id;
    }
    act("seek");
    act("track");
    // The name sent is the one from the reply, not the "Alvo" given to the opener.
    EXPECT_EQ(calls("useSeek"), (std::vector<json>{json::array({nullptr, "Outro"})}));
    EXPECT_EQ(calls("useTrack"), (std::vector<json>{json::array({nullptr, "Outro"})}));
    struct Level {
        int level;
        const char* toast;
    };
    // The level tested is the inspected player's; the viewer stays at 40. At 29 the level check
    // stops the action, while 30 passes it and reaches the next check, the missing guild.
    for (const Level& l : {Level{29, "Apenas jogadores acima do nível 30 podem entrar em uma guilda"},
                           Level{30, "Você não pertence a nenhuma guilda."}}) {
        json r = profile();
        r["identity"]["level"] = l.level;
        reply(r);
        act("guild");
        EXPECT_EQ(toast(), l.toast) << l.level;
    }
    // "Conquistas" opens the achievements of that player.
    act("ach");
    // The cast gives null when the panel is absent or of another type, and the assertion below
    // stops the test before it is dereferenced.
    auto* ach = dynamic_cast<AchievePanel*>(game->sysPanels["achievements"].get());
    ASSERT_NE(ach, nullptr);
    EXPECT_TRUE(ach->open);
    EXPECT_EQ(ach->targetId, 555);
    EXPECT_EQ(ach->targetName, "Outro");
    EXPECT_EQ(calls("getOtherAchievements"), (std::vector<json>{json::array({nullptr, 555})}));
}

TEST_F(PlayerInfoPanelTest, FlowersAndEggsMoveThePopularityOnlyAfterSuccess) {
    PInfo& p = openOn(555);
    reply(profile({{"pop", 3}}));
    struct Step {
        int count, sign;
        bool ok;
        json result;
        double pop;
    };
    // Starting from 3: 3 + 5 = 8, then 8 - 10 stops at 0 instead of going negative. The next two
    // steps fail, one by the call's flag and one by a false result, and leave 0. The last adds 2.
    // An empty object and an array holding a true _result both count as success.
    const Step steps[] = {
        {5, 1, true, true, 8},   {10, -1, true, json::object(), 0}, {4, 1, false, true, 0},
        {4, 1, true, false, 0},  {2, 1, true, json::array({{{"_result", true}}}), 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.count << "x" << s.sign << " " << s.result.dump());
        p.sendPopNum(s.count, s.sign, "Outro");
        const char* method = s.sign > 0 ? "addPopNum" : "delPopNum";
        EXPECT_EQ(calls(method).back(), json::array({nullptr, "Outro", s.count}));
        result(method, s.ok, s.result);
        // The pending count returns to 0 after failures as well as successes.
        EXPECT_EQ(p.popCount, 0);
        EXPECT_EQ(p.data["info"]["pop"].get<double>(), s.pop);
    }
    EXPECT_NE(dyn().find(">2<"), std::string::npos);
}

TEST_F(PlayerInfoPanelTest, TheViewShowsLinesCardsAndSetBonuses) {
    PInfo& p = openOn(555);
    // Slot 5 comes from acceptPos because its position is 0, and slot 8 uses the alternative key
    // pos. The string "x" is not a slot and must not break the drawing of the others.
    const json slots = json::array({
        {{"position", 0}, {"acceptPos", 5}, {"iconPath", "/icon/a\".png"}, {"color", 2}, {"upgradeNum", 3},
         {"starLevel", 7}},
        {{"pos", 8}, {"iconCode", "1001"}, {"color", 7}},
        {{"position", 9}, {"color", 0}, {"upgradeNum", 0}},
        {{"position", 15}, {"iconPath", "img/moda.png"}},
        "x",
    });
    reply(profile({{"cl", 10}, {"honor", -3}, {"gmLevel", 1}, {"makerActive", true}, {"qualityType", 11},
                   {"starType", 9}, {"guild", ""}},
                  slots));
    std::string m = dyn();
    EXPECT_NE(m.find("Reencarnação "), std::string::npos);
    EXPECT_NE(m.find(">[Wanted]<"), std::string::npos);
    EXPECT_NE(m.find(">[GM]<"), std::string::npos);
    EXPECT_NE(m.find(">Sem guilda<"), std::string::npos);
    // The quote in the icon path would end the src attribute early if it were written unescaped.
    EXPECT_NE(m.find("src=\"/icon/a&quot;.png\" style=\"left:49.90dp; top:444.10dp;"), std::string::npos)
        << "slot 5 from acceptPos, its source escaped";
    // The label takes the star level 7, although upgradeNum is 3.
    EXPECT_NE(m.find(">+7<"), std::string::npos);
    EXPECT_EQ(m.find("#c03bff"), std::string::npos) << "colour 2 is the second frame colour";
    EXPECT_NE(m.find("border-color:#1f6bff;"), std::string::npos);
    EXPECT_EQ(std::string::npos, m.find("data-id=\"15\"")) << "slot 15 is on the second tab";
    EXPECT_NE(m.find("<button disabled=\"\" class=\"hit\" data-act=\"slot\" data-id=\"5\""), std::string::npos)
        << "a card's area answers a click with nothing and is marked so";
    EXPECT_NE(m.find("Traje de Coleção de Moda\nVida 10%\nAtaque Físico 5%\nAtaque Mágico 5%"), std::string::npos);
    EXPECT_NE(m.find("Traje de Estrelas Reluzentes\nVida 20%"), std::string::npos);
    EXPECT_NE(m.find(">Conquistas<"), std::string::npos);
    // Only slot 5 and slot 8 have a quality frame; slot 9 has no label.
    EXPECT_EQ(m.find("border-color:#f4f7ff"), std::string::npos);
    // The number 1 is not the boolean; a long name is cut; class 7 has no label.
    json r = profile({{"cl", 7}, {"makerActive", 1}, {"qualityType", 11}}, slots);
    // The trailing dots must sit right before the next tag, so the cut falls at the end of the
    // name.
    r["identity"]["name"] = "Nome de jogador muito comprido demais";
    reply(r);
    m = dyn();
    EXPECT_EQ(m.find("Traje de Coleção"), std::string::npos);
    EXPECT_NE(m.find("...<"), std::string::npos);
    EXPECT_EQ(m.find("Nível "), std::string::npos);
    act("tab", "1");
    EXPECT_NE(dyn().find("data-id=\"15\""), std::string::npos);
    EXPECT_EQ(p.document->GetElementById("bg")->GetProperty("decorator").find("pinfo-ac.png") != std::string::npos,
              true);
    // Inspecting oneself: no achievements box.
    openOn(101);
    json own = profile();
    // Without the matching id the reply would be ignored as one for another player.
    own["targetId"] = 101;
    reply(own);
    EXPECT_EQ(dyn().find("data-act=\"ach\""), std::string::npos);
}

TEST(PlayerInfoScale, FitsTheWindowBelowItsSize) {
    struct Case {
        float w, h, scale;
    };
    // The two larger windows share the upper limit 0.7814. At 640x400 the scale shrinks to 0.6121;
    // in proportion a height of 300 would give about 0.459, but 0.5 is the lower limit.
    for (const Case& c : {Case{1280, 720, 0.7814f}, Case{800, 600, 0.7814f}, Case{400, 300, 0.5f},
                          Case{640, 400, 0.6121f}}) {
        EXPECT_NEAR(playerInfoScale(c.w, c.h), c.scale, 1e-3) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace qz::test
