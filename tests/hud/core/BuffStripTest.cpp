// The HUD's buff and title strip: the buttons and remaining times the buff
// pushes give, the title first, rows of nine, the tooltip of a tapped buff,
// and the long-buff and encounter requests.
#include <string>
#include <vector>

#include "hud/HudState.h"
#include "rml/Rml.h"
#include "tests/hud/core/HudCoreFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class BuffStripTest : public HudCoreTest {
protected:
    void refresh() {
        game->refreshHud();
        ui.update();
    }
    void buff(const json& record) { game->handleEvent({"onAddLongBuff", json::array({record})}); }
    std::string strip() { return game->hudDoc->GetElementById("wbuffs")->GetInnerRML(); }
    int countOf(const std::vector<json>& calls, const char* method) {
        int n = 0;
        for (const json& c : calls) n += c["method"] == method ? 1 : 0;
        return n;
    }
};

TEST_F(BuffStripTest, RemainingTimes) {
    struct Row {
        json record;
        const char* button;  // the button's content after its icon
    };
    const std::vector<Row> rows = {
        {{{"bid", 5}, {"iconCode", 4030200180538LL}, {"timeLeft", 59.9}}, "<div class=\"wt\">59s</div>"},
        {{{"bid", 5}, {"iconCode", "a/b.png"}, {"timeLeft", 60}}, "<div class=\"wt\">1m</div>"},
        {{{"bid", 5}, {"iconCode", "a/b.png"}, {"timeLeft", 3599}}, "<div class=\"wt\">59m</div>"},
        {{{"bid", 5}, {"iconCode", "a/b.png"}, {"timeLeft", 3600}}, "<div class=\"wt\">1h</div>"},
        {{{"bid", 5}, {"iconCode", "a/b.png"}, {"timeLeft", 86400}}, "<div class=\"wt\">1d</div>"},
        {{{"bid", 5}, {"iconCode", "a/b.png"}, {"battles", 1}, {"timeLeft", 10}}, "<div class=\"wt\">1L</div>"},
        {{{"bid", 5}, {"iconCode", "a/b.png"}, {"permanent", true}}, "</button>"},  // no time on a permanent buff
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.record.dump());
        enterMap();
        buff(r.record);
        refresh();
        const std::string s = strip();
        EXPECT_EQ(s.rfind("<button class=\"wb hit\" data-act=\"wbuff\" data-id=\"5\" style=\"left:0.0dp; top:0.0dp;\"><img src=", 0), 0u)
            << s;
        EXPECT_NE(s.find("\"/>" + std::string(r.button)), std::string::npos) << s;
    }
}

TEST_F(BuffStripTest, TitleFirstThenRowsOfNine) {
    enterMap();
    game->handleEvent({"onTitleUpdate", json::array({json{{"cid", 101}, {"activeTitleName", "Herói"}}})});
    for (int id = 1; id <= 9; ++id)
        buff({{"bid", id}, {"name", id == 3 ? "Ébano" : "Força"}, {"negative", id == 2}, {"timeLeft", 600}});
    refresh();
    const std::string s = strip();
    EXPECT_EQ(s.rfind("<button class=\"wb hit ttl\" data-act=\"wbuff\" data-id=\"t\" style=\"left:0.0dp; top:0.0dp;\">", 0), 0u) << s;
    EXPECT_NE(s.find("data-id=\"2\" style=\"left:38.0dp; top:0.0dp;\""), std::string::npos);
    EXPECT_NE(s.find("class=\"wb hit neg\" data-act=\"wbuff\" data-id=\"2\""), std::string::npos);
    // The tenth entry starts the second row.
    EXPECT_NE(s.find("data-id=\"9\" style=\"left:0.0dp; top:21.0dp;\""), std::string::npos);
    // No icon and no emblem: the name's first character, whole.
    EXPECT_NE(s.find("data-id=\"3\" style=\"left:57.0dp; top:0.0dp;\"><div class=\"wl\">É</div>"), std::string::npos);
    // Expired buffs leave at the next frame.
    game->update(601.0);
    refresh();
    EXPECT_EQ(strip().find("data-id=\"1\""), std::string::npos);
}

TEST_F(BuffStripTest, TooltipOfTheTappedBuffOnMobile) {
    game.reset();
    game = std::make_unique<Game>(renderer, ui, service.baseUrl(), cache.string() + "/", "android", "segredo-local");
    game->handleEvent({"qz:entered", {{"characterId", "101"},
                                      {"character", {{"name", "Heroi"}, {"lv", 12}, {"classId", 1}}},
                                      {"state", {{"posX", 500}, {"posY", 400}}},
                                      {"scene", {{"mapId", 1001}, {"name", "Orvel"}}}}});
    struct Row {
        json record;
        const char* tip;
    };
    const std::vector<Row> rows = {
        {{{"bid", 7}, {"name", "Sorte"}, {"desc", "Mais <ouro>"}, {"battles", 1}},
         "<span class=\"tn\">Sorte</span><br/><span class=\"td\">Mais &lt;ouro&gt;</span><br/><span class=\"tr\">Restam 1 "
         "luta</span>"},
        {{{"bid", 7}, {"name", "Sorte"}, {"battles", 2}}, "<span class=\"tn\">Sorte</span><br/><span class=\"tr\">Restam 2 lutas</span>"},
        {{{"bid", 7}, {"name", "Peso"}, {"negative", true}, {"permanent", true}},
         "<span class=\"tn neg\">Peso</span><br/><span class=\"tr\">Permanente</span>"},
        {{{"bid", 7}, {"timeLeft", 120}}, "<span class=\"tn\">Buff</span><br/><span class=\"tr\">Termina em 2m</span>"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.record.dump());
        buff(r.record);
        game->hudAction("wbuff", "7");
        game->modalClose();  // the removal question is not the point here
        refresh();
        Rml::Element* tip = game->hudDoc->GetElementById("wbtip");
        EXPECT_EQ(tip->GetInnerRML(), r.tip);
        EXPECT_EQ(tip->GetLocalProperty("display"), "block");
        // One row down from the strip's top, which keeps clear of the frames.
        EXPECT_NEAR(std::stof(tip->GetLocalProperty("top")), 21.0f + game->hud->buffStripDrop + 52.0f + 2.0f, 0.051f);
        game->update(2.6);
        refresh();
        EXPECT_EQ(tip->GetLocalProperty("display"), "none");
        game->handleEvent({"onAddLongBuff", json::array({json{{"bid", 7}, {"timeLeft", 0}}})});  // removes it
    }
}

// However the player leaves a world, the next character's strip starts
// empty: none of the last character's buffs, no tooltip left on screen, and
// no tooltip for a buff of the same id that the new character never tapped.
TEST_F(BuffStripTest, LeavingTheWorldDropsTheLastCharactersStrip) {
    const auto enter = [&](const char* characterId) {
        game->handleEvent({"qz:entered", {{"characterId", characterId},
                                          {"character", {{"name", "Heroi"}, {"lv", 12}, {"classId", 1}}},
                                          {"state", {{"posX", 500}, {"posY", 400}}},
                                          {"scene", {{"mapId", 1001}, {"name", "Orvel"}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
    };
    const struct {
        const char* way;
        NetEvent leave;
    } ways[] = {
        {"another character", {"qz:characters", json::array()}},
        {"the world list", {"qz:worlds", json::array()}},
        {"another world", {"qz:line", {{"sameChar", false}, {"lineId", 2}}}},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        game.reset();
        game = std::make_unique<Game>(renderer, ui, service.baseUrl(), cache.string() + "/", "android", "segredo-local");
        enter("101");
        buff({{"bid", 7}, {"name", "Sorte"}, {"permanent", true}});
        buff({{"bid", 8}, {"name", "Peso"}, {"permanent", true}});
        game->hudAction("wbuff", "7");
        game->modalClose();
        refresh();
        Rml::Element* tip = game->hudDoc->GetElementById("wbtip");
        ASSERT_NE(strip().find("data-id=\"8\""), std::string::npos) << strip();
        ASSERT_EQ(tip->GetLocalProperty("display"), "block");

        game->handleEvent(w.leave);
        enter("202");
        refresh();
        EXPECT_EQ(strip().find("data-id=\"7\""), std::string::npos) << strip();
        EXPECT_EQ(strip().find("data-id=\"8\""), std::string::npos) << strip();
        EXPECT_EQ(tip->GetLocalProperty("display"), "none");
        buff({{"bid", 7}, {"name", "Vigor"}, {"permanent", true}});
        refresh();
        EXPECT_NE(strip().find("data-id=\"7\""), std::string::npos) << strip();
        EXPECT_EQ(tip->GetLocalProperty("display"), "none") << tip->GetInnerRML();
    }
}

TEST_F(BuffStripTest, LongBuffResultSetsTheEncounterEnd) {
    enterMap();
    auto result = [&](bool ok, const json& buffs) {
        game->handleEvent({"qz:rpcResult", {{"method", "syncMyLongBuffs"}, {"ok", ok}, {"result", {{"buffs", buffs}}}}});
    };
    result(true, json::array({json{{"bid", 80044}, {"timeLeft", 30}}, json{{"bid", 3}, {"timeLeft", 99}},
                              json{{"bid", "80044"}, {"timeLeft", 50}}, json{{"bid", 80044}, {"timeLeft", 0}}}));
    EXPECT_DOUBLE_EQ(game->world->encounterBuffEnd, game->gameTime + 50.0);  // the last with time left wins
    result(false, json::array());
    EXPECT_DOUBLE_EQ(game->world->encounterBuffEnd, game->gameTime + 50.0);  // a failure changes nothing
    result(true, json::array({json{{"bid", 3}, {"timeLeft", 99}}}));
    EXPECT_DOUBLE_EQ(game->world->encounterBuffEnd, 0.0);
}

TEST_F(BuffStripTest, LongBuffsAndEncountersArePolled) {
    enterMap();
    game->handleEvent({"qz:rpcResult",
                       {{"method", "syncMyLongBuffs"}, {"ok", true}, {"result", {{"buffs", json::array({json{{"bid", 80044}, {"timeLeft", 9}}})}}}}});
    // Frames of a second for 12 s: long buffs at 0 and 10 s, encounters at 0, 5 (4.2 s gaps on whole seconds) while the buff lasts.
    for (int i = 0; i < 12; ++i) game->update(1.0);
    const std::vector<json> calls = rpcCalls();
    EXPECT_EQ(countOf(calls, "syncMyLongBuffs"), 2);
    EXPECT_EQ(countOf(calls, "destinyEncounter"), 2);
}

}  // namespace
}  // namespace qz::test
