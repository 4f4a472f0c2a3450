// The HUD as a player reads it on the display the window stands on. Its
// blocks grow with a scale that weighs the window's width against the
// display's, so the same window shows them smaller on a wide display: the
// headless driver's fixed 1024 px screen, and a private X server with a
// 1920 px one (a common desktop), each at 800 x 600, 1280 x 720 and
// 1920 x 1080, with the chat closed and open. Every text of the HUD must
// read at the floor of its window size (9 px at 800 x 600, 11 px above),
// stay inside its button and inside its block, not be cut by the box that
// clips it and not run over another text.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "hud/HudGeometry.h"
#include "hud/HudState.h"
#include "looks/ReadingFixture.h"
#include "support/ScopedEnv.h"
#include "support/ScreenText.h"
#include "support/TextFit.h"
#include "support/XServer.h"

namespace qz::test::legibility {
namespace {

// Elements that stand outside their block's box by design, with why: the
// block check passes over their texts (the other checks do not).
struct OutsideItsBlock {
    const char* selector;
    const char* why;
};

const OutsideItsBlock kOutsideTheirBlocks[] = {
    {"#b-side .fl", "the floating buttons stand where the player drags the mail button, by default over the bar"},
    {"#side-toggle", "the side column's toggle stands left of the bar; the column's own box counts it"},
    {"#ping, #fps", "the plates hang under the location bar"},
    {"#b-quick .qb", "five captions, a space apart, need more than the block's 166 dp; the row reaches past it on each side"},
    {"#wbuffs", "the strip moves down below the player and pet frames it would cover"},
    {"#favs-toggle", "the pinned bar's fold button hangs under the bar's middle, where the bar's width puts it"},
};

struct Viewing {
    Size size;
    int display;  // the display's width in pixels: 1024 is the headless driver's own
};

std::string viewingName(const Viewing& v) { return sizeName(v.size) + "_on" + std::to_string(v.display); }

class HudOnDisplayTest : public ReadingTest, public ::testing::WithParamInterface<Viewing> {
protected:
    Size size() const override { return GetParam().size; }

    void SetUp() override {
        if (GetParam().display != 1024) {
            x_ = std::make_unique<XServer>(GetParam().display, GetParam().display * 9 / 16);
            ASSERT_TRUE(x_->running()) << x_->error();
            driver_ = std::make_unique<ScopedEnv>("SDL_VIDEODRIVER", "x11");
            display_ = std::make_unique<ScopedEnv>("DISPLAY", x_->display().c_str());
        }
        ReadingTest::SetUp();
    }

    // The block (0..11) an element belongs to; -1 outside every block.
    static int blockOf(Rml::Element* e) {
        for (; e; e = e->GetParentNode())
            for (int i = 0; i < kHudBlockCount; ++i)
                if (e->GetId() == hudBlockTable[static_cast<std::size_t>(i)].elementId) return i;
        return -1;
    }

    // What is wrong with the HUD's texts beyond what `record` notes: a text
    // outside the box of its block as the layout places it, or cut by the
    // box that clips it. Returns the blocks that show a text.
    std::set<int> checkBlocks(const std::string& screen) {
        std::set<int> shown;
        const float dp = std::max(ui.dpRatio(), 0.5f);
        std::set<Rml::Element*> outside;
        for (const OutsideItsBlock& o : kOutsideTheirBlocks) {
            std::vector<Rml::Element*> found;
            game->hudDoc->QuerySelectorAll(found, o.selector);
            outside.insert(found.begin(), found.end());
        }
        const auto excused = [&](Rml::Element* e) {
            for (; e; e = e->GetParentNode())
                if (outside.count(e)) return true;
            return false;
        };
        for (const ReadText& t : readableTexts(game->hudDoc)) {
            const int block = blockOf(t.element);
            if (block < 0) continue;
            shown.insert(block);
            if (excused(t.element)) continue;
            const HudBox b = hudSlotRect(*game, block, true);
            const ScreenBox box{b.x * dp, b.y * dp, (b.x + b.width) * dp, (b.y + b.height) * dp};
            if (t.box.left < box.left - 1 || t.box.right > box.right + 1 || t.box.top < box.top - 1 ||
                t.box.bottom > box.bottom + 1)
                problems.insert(screen + ": \"" + t.text + "\" (" + t.where + ") [" + oneDecimal(t.box.left) + "," +
                                oneDecimal(t.box.top) + " " + oneDecimal(t.box.right) + "," + oneDecimal(t.box.bottom) +
                                "] leaves its block " + hudBlockTable[static_cast<std::size_t>(block)].elementId + " [" +
                                oneDecimal(box.left) + "," + oneDecimal(box.top) + " " + oneDecimal(box.right) + "," +
                                oneDecimal(box.bottom) + "]");
        }
        for (const std::string& cut : textsCutAcross(game->hudDoc)) problems.insert(screen + ": \"" + cut + "\" is cut");
        return shown;
    }

    // Every text of the HUD with its size, for the log of a run.
    void list(const std::string& screen) {
        std::printf("%s at %s on a %d px display:\n", screen.c_str(), sizeName(size()).c_str(), GetParam().display);
        for (const ReadText& t : readableTexts(game->hudDoc))
            std::printf("  %5.1f px  %-40s \"%s\"\n", static_cast<double>(t.px), t.where.c_str(), t.text.c_str());
    }

private:
    std::unique_ptr<XServer> x_;
    std::unique_ptr<ScopedEnv> driver_, display_;
};

TEST_P(HudOnDisplayTest, EveryHudTextReadsInsideItsPlace) {
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0) << SDL_GetError();
    ASSERT_EQ(mode.w, GetParam().display) << "the window is not on the display this case is about";
    // Two pinned systems in the settings the game starts from, of short
    // names: a longer name of the catalogue runs past its 30 dp tile at any
    // size a player reads, the bar's 34 dp pitch being what its markup fixes.
    std::ofstream(cache / "hud.json") << R"({"quality": 1, "sysFavs": ["mail", "puzzle"]})";
    service.control(R"({"op": "battle-monsters"})");  // a creature to fight on the map
    signIn();
    ASSERT_NE(game->hudDoc, nullptr);
    // What the blocks the bot's world leaves empty show once the server
    // sends it: a pet, an accepted quest with a requirement, a title and
    // buffs with their remaining times.
    game->handleEvent({"onInitViewPetMngP",
                       json::array({{{"activePetId", 7},
                                     {"list", json::array({{{"id", 7}, {"name", "Lobo Cinzento"}, {"level", 23},
                                                            {"state", 1}, {"hp", 80}, {"maxHp", 120}}})}}})});
    json quest = {{"qid", 1}, {"name", "Ronda na floresta"}, {"takeDate", 1}};
    quest["requirementProgress"] = {{"a", {{"kind", "1"}, {"c", 2}, {"n", 5}, {"name", "Goblin Saqueador"}}}};
    game->handleEvent({"onQuestGuideSync", json::array({{{"accepted", json::array({quest})}}})});
    game->handleEvent({"onTitleUpdate", json::array({json{{"cid", 101}, {"activeTitleName", "Herói"}}})});
    for (const auto& [id, left] : {std::pair{1, 59.0}, std::pair{2, 3000.0}, std::pair{3, 7200.0}})
        game->handleEvent({"onAddLongBuff", json::array({{{"bid", id}, {"name", "Força"}, {"timeLeft", left}}})});

    std::set<int> shown;
    for (const bool open : {false, true}) {
        if (game->hud->chat.chatOpen != open) game->hudAction("chat", "");
        settle(10);
        const std::string screen = open ? "chat open" : "chat closed";
        keepShot("hud " + screen);
        EXPECT_GT(record(screen, "hud.rml"), 3) << screen;
        for (const int block : checkBlocks(screen)) shown.insert(block);
        list(screen);
    }

    // A fight: the hotbar, the chat icon and the chat stay over the battle's
    // own document (whose blocks do not grow with the display's width, and
    // which the legibility test reads).
    game->clickNpc(5301);
    for (int i = 0; i < 3000 && !game->battle->battleOpen; ++i) advance(1);  // hang guard only
    ASSERT_TRUE(game->battle->battleOpen) << "no fight began";
    settle(20);
    keepShot("hud battle");
    EXPECT_GT(record("battle", "hud.rml"), 3);
    checkBlocks("battle");
    list("battle");

    for (int i = 0; i < kHudBlockCount; ++i) {
        const char* id = hudBlockTable[static_cast<std::size_t>(i)].elementId;
        bool seen = false;
        for (const int block : shown) seen = seen || hudBlockTable[static_cast<std::size_t>(block)].elementId == std::string(id);
        EXPECT_TRUE(seen) << id << " showed no text";
    }
    for (const std::string& h : held) std::printf("  held: %s\n", h.c_str());
    for (const std::string& p : problems) ADD_FAILURE() << viewingName(GetParam()) << ": " << p;
}

std::vector<Viewing> viewings() {
    std::vector<Viewing> out;
    for (const int display : {1024, 1920})
        for (const Size& s : {Size{800, 600, 9.0f}, Size{1280, 720, 11.0f}, Size{1920, 1080, 11.0f}})
            out.push_back({s, display});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Windows, HudOnDisplayTest, ::testing::ValuesIn(viewings()),
                         [](const ::testing::TestParamInfo<Viewing>& info) { return viewingName(info.param); });

}  // namespace
}  // namespace qz::test::legibility
