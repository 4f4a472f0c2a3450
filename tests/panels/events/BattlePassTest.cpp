// The battle pass through the framework: the documents it accepts, the
// claims and the premium purchase with their replies, the pages the track
// eases through, the drags of both views, and the track, header and mission
// rows read back from the document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "character/CharacterState.h"
#include "game/GameHelpers.h"
#include "panels/SysPanel.h"
#include "panels/events/BattlePass.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test::battlepass {
namespace {

using json = nlohmann::json;

// The panel is driven on two levels: click() goes through an element of the drawn markup, while
// action() and pointer() call the panel directly and also reach things the current view does not
// show. The calls it sends add up over the whole test, so later checks compare counts or the
// growth since a noted count.
class BattlePassTest : public PanelFixture<BattlePass> {
protected:
    BattlePassTest() : PanelFixture("battle-pass") {}

    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so without this
        // check the test would go on to enter a map on a half built fixture.
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 45);
    }

    BattlePass& open() {
        game->openSysPanel("battle-pass");
        view();
        BattlePass* p = panel();
        // The ASSERT macros of gtest need a function that returns void. Throwing reports the
        // missing panel as a test failure instead of dereferencing null.
        if (!p) throw std::runtime_error("no battle pass panel");
        return *p;
    }
    void doc(const json& value) { result("getBattlePassPanel", true, value); }
    Rml::ElementDocument* document() { return panel() ? panel()->document : nullptr; }
    // A missing element gives a marker text, not an empty string, so it can be told from an
    // element that is there but holds nothing.
    std::string inner(const char* id) {
        Rml::Element* e = document() ? document()->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    // An empty string for a missing element equals neither "none" nor "block", so a check for
    // either of them fails on it.
    std::string display(const char* id) {
        Rml::Element* e = document() ? document()->GetElementById(id) : nullptr;
        return e ? e->GetLocalProperty("display") : std::string();
    }
    // The texts of the elements a selector picks, in document order.
    std::vector<std::string> texts(const std::string& selector) {
        std::vector<std::string> out;
        std::vector<Rml::Element*> found;
        if (document()) document()->QuerySelectorAll(found, selector);
        for (Rml::Element* e : found) out.push_back(e->GetInnerRML());
        return out;
    }
    // A click on the element of that action and id, as the player makes it.
    void click(const std::string& act, const std::string& id = "") {
        std::string selector = "[data-act=\"" + act + "\"]";
        if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
        Rml::Element* e = document() ? document()->QuerySelector(selector) : nullptr;
        // The assertion leaves click() only, and the calling test runs on. The selector in the
        // message tells which button was not in the markup.
        ASSERT_NE(e, nullptr) << selector;
        e->DispatchEvent("click", {});
        view();
    }
    // Frames until the track has stopped easing (a hang guard of 200).
    int easeOut() {
        int frames = 0;
        // A negative target means the track is at rest, while 0 is a real target, the start of the
        // track. The comparison therefore has to include 0.
        while (panel()->trackScrollTarget >= 0.0f && frames < 200) {
            view();
            ++frames;
        }
        return frames;
    }
};

// The entries of `extra` replace whole top-level keys; nothing is merged below them. An extra
// "progress" of {"premium": 1} thus also drops the tier given here, and the panel reads tier 1.
// The empty "tiers" array marks the value as a pass document and leaves the rewards to the
// built-in ones.
json passAt(int tier, json extra = json::object()) {
    json d = {{"key", "battle-pass"}, {"progress", {{"tier", tier}}}, {"tiers", json::array()}};
    for (auto it = extra.begin(); it != extra.end(); ++it) d[it.key()] = it.value();
    return d;
}

json withMissions(json daily, json extra = json::object()) {
    json d = passAt(1, extra);
    // Set after the merge, so a "missions" key inside `extra` would be overwritten. Only the daily
    // group gets rows; the weekly and season groups stay empty.
    d["missions"] = {{"daily", std::move(daily)}, {"weekly", json::array()}, {"season", json::array()}};
    return d;
}

struct DocCase {
    const char* name;
    const char* value;
    bool accepted;
};

// A value counts as a pass document when it is an object whose key is "battle-pass" or which holds
// "tiers". A "_result" wrapper and an array of exactly one element are taken off first, so an
// array of two is refused even though each element would do by itself.
const DocCase kDocs[] = {
    {"marked by its key", R"({"key": "battle-pass", "season": {"days": 3}})", true},
    {"holding tiers", R"({"tiers": []})", true},
    {"wrapped in _result and a one-element array", R"({"_result": [{"key": "battle-pass"}]})", true},
    {"another key", R"({"key": "outro", "progress": {}})", false},
    {"an error object", R"({"ok": false, "message": "erro"})", false},
    {"null", R"(null)", false},
    {"an array of two", R"([{"tiers": []}, {"tiers": []}])", false},
    {"text", R"("battle-pass")", false},
};

TEST_F(BattlePassTest, OnlyAPassDocumentReplacesTheKeptOne) {
    BattlePass& p = open();
    const json first = passAt(4);
    doc(first);
    for (const DocCase& c : kDocs) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same kept document again, since an accepted one from the case
        // before would otherwise still be in place and make the comparison with `first`
        // meaningless.
        doc(first);
        doc(json::parse(c.value));
        if (c.accepted) EXPECT_NE(p.data, first);
        else EXPECT_EQ(p.data, first);
    }
    result("getBattlePassPanel", false, passAt(9));
    EXPECT_EQ(p.data, passAt(4)) << "a failed call changes nothing";
    // The pushed array is a list of arguments, each of them a document here, and tier 12 wins over
    // tier 11. The empty array after it has no last element and has to leave tier 12 in place.
    push("onBattlePassPanel", json::array({passAt(11), passAt(12)}));
    EXPECT_EQ(p.currentTier(), 12) << "a pushed array gives its last document";
    push("onBattlePassPanel", json::array());
    EXPECT_EQ(p.currentTier(), 12);
}

TEST_F(BattlePassTest, OpeningAsksForThePanelEveryTime) {
    BattlePass& p = open();
    p.action("close", "");
    view();
    EXPECT_FALSE(p.open);
    open();
    // Two openings give two requests, although a panel that is opened again may still hold the
    // document of the first time. The request carries a single null argument.
    const std::vector<json> asked = calls("getBattlePassPanel");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], json::array({nullptr}));
}

struct TierCase {
    const char* name;
    const char* season;
    int tiers;
    float maxScroll;
};

// The scroll range is the tier count times the column width of 106, less the 634 visible: 50 * 106
// - 634 = 4666 and 80 * 106 - 634 = 7846. Fifty is the lower bound, so 30 and -5 both give 50, and
// 1e300, which no int can hold, ends at kTierCap.
const TierCase kTierCounts[] = {
    {"no season", R"(null)", 50, 4666},
    {"fewer than fifty", R"({"maxTier": 30})", 50, 4666},
    {"eighty", R"({"maxTier": 80})", 80, 7846},
    {"text of a number", R"({"maxTier": "60"})", 60, 5726},
    {"far past any season", R"({"maxTier": 1e300})", BattlePass::kTierCap, BattlePass::kTierCap * 106.0f - 634},
    {"negative", R"({"maxTier": -5})", 50, 4666},
};

TEST_F(BattlePassTest, TheTrackHasAtLeastFiftyTiersAndABoundedCount) {
    BattlePass& p = open();
    for (const TierCase& c : kTierCounts) {
        SCOPED_TRACE(c.name);
        json d = passAt(1);
        const json season = json::parse(c.season);
        if (!season.is_null()) d["season"] = season;
        doc(d);
        EXPECT_EQ(p.maxTier(), c.tiers);
        EXPECT_FLOAT_EQ(p.maxTrackScroll(), c.maxScroll);
    }
}

TEST_F(BattlePassTest, TheCurrentTierIsReadClampedToTheTrack) {
    // "tier" wins over "level" when both are there, so 3 and 8 give 3, and numeric text is read as
    // a number. The upper bound is the 50 tiers of a document without a season, which is why 999
    // gives 50; zero, negative and missing values give 1.
    const std::pair<const char*, int> cases[] = {
        {R"({"tier": 7})", 7},    {R"({"level": 9})", 9},       {R"({})", 1},
        {R"({"tier": 0})", 1},    {R"({"tier": 999})", 50},     {R"({"tier": -1e300})", 1},
        {R"({"tier": "12"})", 12}, {R"({"tier": 3, "level": 8})", 3},
    };
    BattlePass& p = open();
    for (const auto& [progress, tier] : cases) {
        SCOPED_TRACE(progress);
        json d = passAt(1);
        d["progress"] = json::parse(progress);
        doc(d);
        EXPECT_EQ(p.currentTier(), tier);
    }
}

TEST_F(BattlePassTest, PagesMoveFiveTiersAndQuickClicksAddUp) {
    BattlePass& p = open();
    doc(passAt(1));
    ASSERT_FLOAT_EQ(p.trackScroll, 0.0f);
    click("page", "1");
    // One page is five columns of 106, so 530. The position itself is still near the start when
    // the second click comes, and only a step counted from the pending target reaches 1060.
    EXPECT_FLOAT_EQ(p.trackScrollTarget, 530.0f);
    click("page", "1");
    EXPECT_FLOAT_EQ(p.trackScrollTarget, 1060.0f) << "the second click starts from the first one's target";
    const int frames = easeOut();
    EXPECT_GT(frames, 5) << "the track eases, it does not jump";
    // The easing has to land exactly on the target and then set it back to -1, or easeOut() would
    // run into its limit of 200 frames.
    EXPECT_FLOAT_EQ(p.trackScroll, 1060.0f);
    EXPECT_FLOAT_EQ(p.trackScrollTarget, -1.0f);
    // Three pages back from 1060 would give 530, 0 and -530; the last one is held at 0.
    p.action("page", "-1");
    p.action("page", "-1");
    p.action("page", "-1");
    EXPECT_FLOAT_EQ(p.trackScrollTarget, 0.0f) << "held at the start";
    easeOut();
    p.action("page", "1000");
    EXPECT_FLOAT_EQ(p.trackScrollTarget, p.maxTrackScroll()) << "held at the end";
    // Text that is no number reads as 0 pages. No frame has run since the line before, so the
    // target is still the pending end of the track and a step of 0 leaves it there.
    p.action("page", "abc");
    EXPECT_FLOAT_EQ(p.trackScrollTarget, p.maxTrackScroll()) << "a page of 0 stays";
}

// `result` is JSON text, and an empty `toast` means that no message may appear. `replaces` tells
// whether the reply itself is taken as the new document; if not, the panel has to ask for one.
struct ClaimReply {
    const char* name;
    const char* method;
    bool ok;
    const char* result;
    const char* toast;
    bool replaces;
};

// Only a boolean false in "ok" is a refusal, so the text "false" shows no toast, yet it is no
// document either and still leads to a refresh. A failed call shows the general message and not
// the text that came with it.
const ClaimReply kClaimReplies[] = {
    {"refused with a message", "claimBattlePassMission", true, R"({"ok": false, "message": "Ainda não."})",
     "Ainda não.", false},
    {"refused without one", "claimBattlePassMissionsAll", true, R"({"ok": false})", "Falha ao resgatar.", false},
    {"failed call", "buyBattlePassPremium", false, R"("erro do servidor")", "Falha ao resgatar.", false},
    {"a string ok is not a refusal", "claimBattlePassMission", true, R"({"ok": "false"})", "", false},
    {"the new document", "claimBattlePassMission", true, R"({"key": "battle-pass", "progress": {"tier": 5}})", "",
     true},
    {"a wrapped document", "buyBattlePassPremium", true, R"({"_result": [{"tiers": [], "progress": {"tier": 6}}]})",
     "", true},
};

TEST_F(BattlePassTest, AClaimOrPurchaseReplyReplacesTheDocumentOrRefreshesIt) {
    BattlePass& p = open();
    const json before = passAt(3);
    // Opening the panel has already sent one request, so the loop counts from here. `asked` moves
    // along with every case because the recorded calls are never cleared.
    std::size_t asked = calls("getBattlePassPanel").size();
    for (const ClaimReply& c : kClaimReplies) {
        SCOPED_TRACE(c.name);
        doc(before);
        game->hud->toastText.clear();
        result(c.method, c.ok, json::parse(c.result));
        EXPECT_EQ(toast(), c.toast);
        const std::size_t now = calls("getBattlePassPanel").size();
        if (c.replaces) {
            EXPECT_NE(p.data, before);
            EXPECT_EQ(now, asked) << "a reply that is a document needs no refresh";
        } else {
            EXPECT_EQ(p.data, before);
            EXPECT_EQ(now, asked + 1) << "the panel asks again";
        }
        asked = now;
    }
}

TEST_F(BattlePassTest, TheRewardedMissionIsClaimedByItsButtonAndOnceWhilePending) {
    BattlePass& p = open();
    doc(withMissions(json::parse(R"([
        {"id": "m1", "name": "Vencer", "goal": 3, "progress": 3, "done": 1},
        {"id": 42, "name": "Colher", "goal": 3, "progress": 1}])")));
    click("view", "1");
    EXPECT_EQ(p.view, 1);
    click("claim", "m1");
    // The second click on each button falls while its first call is unanswered and must send
    // nothing. The claim of one mission does not hold back the claim of all, so one call of each
    // kind goes out.
    click("claim", "m1");
    click("claimall");
    click("claimall");
    EXPECT_EQ(calls("claimBattlePassMission"), std::vector<json>{json::parse(R"([{"missionId": "m1"}])")});
    EXPECT_EQ(calls("claimBattlePassMissionsAll"), std::vector<json>{json::array({nullptr})});
    p.action("claim", "");
    EXPECT_EQ(calls("claimBattlePassMission").size(), 1u) << "an empty id sends nothing";
}

// The coordinates are in the panel's own dp: the press at x, y and the release at toX, toY.
// `drags` tells whether a view scrolled, `claimGoesOut` whether a click right after the release
// still works.
struct DragCase {
    const char* name;
    int view;
    float x, y, toX, toY;
    bool drags;
    bool claimGoesOut;
};

// The cases sit on both sides of the limits. The track takes a press at x 112 and y 166 but not at
// x 111 or y 429, and the list does not take one at y 201. A list drag counts from 7 dp on, so 300
// to 294 is still a click. Each view reacts only to its own area.
const DragCase kDrags[] = {
    {"left of the track", 0, 111, 200, 40, 200, false, true},
    {"the track's corner", 0, 112, 166, 50, 166, true, false},
    {"below the track", 0, 300, 429, 200, 429, false, true},
    {"a list drag of 6 dp is a click", 1, 300, 300, 300, 294, false, true},
    {"a list drag of 7 dp swallows the click", 1, 300, 300, 300, 293, true, false},
    {"above the list", 1, 300, 201, 300, 150, false, true},
    {"the list on the rewards page", 0, 50, 300, 50, 200, false, true},
};

TEST_F(BattlePassTest, DragsScrollTheirViewAndSwallowTheClickAtTheirEnd) {
    // Eight rows of 70 dp are 560 high in a window of 222, so the list has room to scroll. All of
    // them are done and unclaimed, which lets the claim of "m0" go out whenever the click is not
    // swallowed.
    json missions = json::array();
    for (int i = 0; i < 8; ++i)
        missions.push_back({{"id", "m" + std::to_string(i)}, {"goal", 1}, {"progress", 1}, {"done", true}});
    BattlePass& p = open();
    doc(withMissions(missions, {{"progress", {{"tier", 20}}}}));
    for (const DragCase& c : kDrags) {
        SCOPED_TRACE(c.name);
        click("view", std::to_string(c.view));
        const float track = p.trackScroll, list = p.listScroll;
        const std::size_t sent = calls("claimBattlePassMission").size();
        // Phase 0 is the press, 1 the move and 2 the release. The release repeats the last
        // position, so the scrolling seen below comes from the move.
        p.pointer(0, c.x, c.y);
        p.pointer(1, c.toX, c.toY);
        p.pointer(2, c.toX, c.toY);
        view();
        const bool moved = p.trackScroll != track || p.listScroll != list;
        EXPECT_EQ(moved, c.drags);
        EXPECT_FALSE(p.dragTrack || p.dragList) << "the release ends the drag";
        // Sent as an action and not through click(), since the row's button is not at hand on the
        // rewards page. The difference from `sent` counts the calls of this case only.
        p.action("claim", "m0");
        EXPECT_EQ(calls("claimBattlePassMission").size() - sent, c.claimGoesOut ? 1u : 0u);
        // The reply ends the claim's repeat mark for the next case.
        if (c.claimGoesOut) result("claimBattlePassMission", true, json::object());
    }
}

TEST_F(BattlePassTest, AListDragIsHeldInsideTheRowsAndAViewChangeResetsIt) {
    json missions = json::array();
    for (int i = 0; i < 5; ++i) missions.push_back({{"id", i}});
    BattlePass& p = open();
    doc(withMissions(missions));
    p.action("view", "1");
    p.pointer(0, 300, 400);
    // A pull of 1000 dp upwards is held at the end of the rows: five rows of 70 less the visible
    // 222 leave 128.
    p.pointer(1, 300, -600);
    EXPECT_FLOAT_EQ(p.listScroll, 5 * 70.0f - 222.0f);
    p.pointer(1, 300, 1000);
    EXPECT_FLOAT_EQ(p.listScroll, 0.0f);
    // The offset is counted from the press and not from the last move: 400 - 360 = 40. Added to
    // the earlier moves, the step from 1000 to 360 would be 640 and end at 128.
    p.pointer(1, 300, 360);
    p.pointer(2, 300, 360);
    ASSERT_FLOAT_EQ(p.listScroll, 40.0f);
    p.action("tab", "2");
    EXPECT_FLOAT_EQ(p.listScroll, 0.0f);
    EXPECT_EQ(p.tab, 2);
    // There are three groups, 0 to 2, so 9 is held at 2, which is also the tab already chosen.
    p.action("tab", "9");
    EXPECT_EQ(p.tab, 2) << "held to the three groups";
}

TEST_F(BattlePassTest, ThePremiumIsBoughtOnlyOnSaleAndAfterTheGoldQuestion) {
    BattlePass& p = open();
    doc(passAt(1, {{"premiumShop", {{"open", false}, {"price", 980}}}}));
    click("acquire");
    EXPECT_EQ(toast(), "Passe Premium: a venda ainda não abriu. Fique de olho nos avisos!");
    EXPECT_EQ(modalElement(*game, "go"), nullptr) << "no question while it is not on sale";
    // A number 1 in "open" counts as on sale just like true. The question has to name the price of
    // the document, 980, in the same words as the other gold questions of SysPanel.
    doc(passAt(1, {{"premiumShop", {{"open", 1}, {"price", 980}}}}));
    click("acquire");
    EXPECT_NE(modalMessage(*game).find(SysPanel::goldConfirmText(980)), std::string::npos) << modalMessage(*game);
    // Cancelling sends nothing and leaves the offer in place, so the next click has to bring the
    // question up again before "go" can buy.
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_TRUE(calls("buyBattlePassPremium").empty());
    click("acquire");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("buyBattlePassPremium"), std::vector<json>{json::array({nullptr})});
    (void)p;
}

// ---- rewards and the track -------------------------------------------------

struct RewardCase {
    const char* name;
    const char* entry;
    bool premium;
    int tier;
    const char* rewardName;
    // A quantity of 0 in a case means that it is not compared, as for the reward that comes
    // without one.
    double quantity;
    int rarity;
};

// A service reward is used only if it is an object that holds something and has no boolean true in
// "empty"; the number 1 there does not count. The premium formula fits 20 + 2 * tier, so tier 30
// gives 80 and tier 19 gives 58, with rarity 2 from tier 20 on. Tiers 24 and 25 come from fixed
// tables instead.
const RewardCase kRewards[] = {
    {"an empty reward of the service", R"({"tier": 7, "freeReward": {"empty": true}})", false, 7, "Papel de Prata",
     34000, 1},
    {"premium formula from tier 20", R"({})", true, 30, "Papel de Ouro", 80, 2},
    {"premium formula below tier 20", R"({})", true, 19, "Papel de Ouro", 58, 1},
    {"a row of the free table", R"({"freeReward": {}})", false, 25, "Asas da Luz", 1, 3},
    {"a row of the premium table", R"({"premiumReward": "texto"})", true, 24, "Arma Celestial da sua classe", 1, 4},
    {"the service's own reward", R"({"premiumReward": {"name": "Montaria", "rarity": 4, "empty": 1}})", true, 3,
     "Montaria", 0, 4},
};

TEST_F(BattlePassTest, ATierShowsTheServicesRewardElseTheBuiltInOne) {
    for (const RewardCase& c : kRewards) {
        SCOPED_TRACE(c.name);
        const json r = BattlePass::tierReward(json::parse(c.entry), c.premium, c.tier);
        EXPECT_EQ(r.value("name", ""), c.rewardName);
        if (c.quantity > 0) EXPECT_EQ(r.value("quantity", 0.0), c.quantity);
        EXPECT_EQ(r.value("rarity", 0), c.rarity);
    }
}

TEST_F(BattlePassTest, AWingRewardShowsItsPictureByItsCode) {
    const json wing = defaultPassReward(25, false);
    // The "?" default tells a missing icon from one that is there but empty. The empty icon makes
    // rewardIcon() build the path from the icon code.
    EXPECT_EQ(wing.value("icon", "?"), "");
    EXPECT_EQ(BattlePass::rewardIcon(wing), iconPath("4070200180001"));
    const json tip = BattlePass::rewardTipItem(wing);
    // The code is larger than a 32-bit integer can hold, and the tip carries it as text. A tip has
    // either the code or a picture path: the wing has no "iconPath", while the bag below has one.
    EXPECT_EQ(tip["iconCode"], "4070200180001") << "as text";
    EXPECT_FALSE(tip.contains("iconPath"));
    EXPECT_FALSE(tip.contains("stackNum")) << "a single item";
    const json bag = BattlePass::rewardTipItem(defaultPassReward(1, false));
    EXPECT_EQ(bag["iconPath"], "img/bag-silver.png");
    EXPECT_EQ(bag["stackNum"], 50000);
}

struct CardCase {
    const char* name;
    const char* reward;
    bool locked, claimed, current;
    std::vector<const char*> has;
    std::vector<const char*> lacks;
};

// Rarities run from 0 to 4, so 9 shows as LENDÁRIO and a missing one as COMUM. The number on the
// VIP medal is taken from the name, 5 from "Medalha VIP 5", and replaces the picture. A card of
// the current column takes its colour from the class "curcol" and writes no border colour of its
// own.
const CardCase kCards[] = {
    {"legendary by a rarity past the scale", R"({"name": "Coroa", "rarity": 9, "icon": "img/x.png"})", false, false,
     false, {"LENDÁRIO", "#c9a24a88", "class=\"halo\""}, {"class=\"lk\"", "curcol"}},
    {"common without a rarity, locked", R"({"name": "Pedra", "icon": "img/p.png", "quantity": 2.5})", true, false,
     false, {"COMUM", "class=\"ic dim\"", "class=\"lk\"", ">x2.5<"}, {"halo"}},
    {"a VIP medal shows its number", R"({"type": "vip", "name": "Medalha VIP 5", "rarity": 3})", false, true, true,
     {"<div class=\"vip\">5</div>", "card curcol", "&#10003;"}, {"border-color", "<img"}},
    {"a name of markup is escaped", R"({"name": "<b>x</b>", "rarity": 0})", false, false, false,
     {"&lt;b&gt;x&lt;/b&gt;", "COMUM"}, {"<b>"}},
};

TEST_F(BattlePassTest, ARewardCardShowsItsRarityLockAndClaim) {
    BattlePass& p = open();
    for (const CardCase& c : kCards) {
        SCOPED_TRACE(c.name);
        const std::string card = p.rewardCard(json::parse(c.reward), 0, 0, c.locked, c.claimed, c.current);
        for (const char* piece : c.has) EXPECT_NE(card.find(piece), std::string::npos) << piece << "\n" << card;
        for (const char* piece : c.lacks) EXPECT_EQ(card.find(piece), std::string::npos) << piece << "\n" << card;
    }
}

TEST_F(BattlePassTest, TheTrackOpensOnTheCurrentTierAndWritesOnlyVisibleColumns) {
    BattlePass& p = open();
    doc(passAt(2));
    EXPECT_FLOAT_EQ(p.trackScroll, 0.0f);
    // The view is 634 wide and a column 106, so six columns nearly fill it, and a seventh is
    // written at the edge. The other tiers of the fifty are left out of the markup.
    EXPECT_EQ(texts("#track-in .tn"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(texts("#track-in .tn.cur"), std::vector<std::string>{"2"});
    EXPECT_EQ(texts("#track-in .tline.got").size(), 1u) << "tier 1 lies behind the player";
    EXPECT_EQ(display("empty"), "none");
    doc(passAt(10));
    EXPECT_FLOAT_EQ(p.trackScroll, 0.0f) << "placed once per open";
    p.action("close", "");
    open();
    // The track opens with two columns before the current one: (10 - 3) * 106 = 742, which puts
    // tier 8 first. For tier 2 the same sum is negative and is held at 0.
    EXPECT_FLOAT_EQ(p.trackScroll, 742.0f);
    EXPECT_EQ(texts("#track-in .tn"), (std::vector<std::string>{"8", "9", "10", "11", "12", "13", "14"}));
    EXPECT_EQ(texts("#track-in .tn.cur"), std::vector<std::string>{"10"});
}

TEST_F(BattlePassTest, TheTrackShowsTheLastEntryOfATierAndThePremiumLookupTheFirst) {
    BattlePass& p = open();
    json d = passAt(1);
    // An entry without a number belongs to the column of its place in the array, so the third
    // entry fills column 3 and the text in fourth place column 4. Both entries numbered 5 go to
    // column 5, where the later one replaces the earlier one entirely, its claim mark included.
    d["tiers"] = json::parse(R"([
        {"tier": 5, "premiumReward": {"name": "Primeiro", "rarity": 4}, "claimedFree": 1},
        {"tier": 5, "premiumReward": {"name": "Segundo", "rarity": 2}},
        {"freeReward": {"name": "Sem número"}},
        "nem objeto"])");
    doc(d);
    EXPECT_EQ(p.premiumRewardAt(5).value("name", ""), "Primeiro");
    EXPECT_EQ(p.premiumRewardAt(3).value("name", ""), "Papel de Ouro") << "unnumbered entries never match";
    const std::vector<std::string> names = texts("#track-in .card .nm");
    // Seven columns of two cards, the free one before the premium one. The free card of column n
    // is at 2 * (n - 1), so index 4 is column 3, and index 9 is the premium card of column 5.
    ASSERT_EQ(names.size(), 14u);
    EXPECT_EQ(names[4], "Sem número") << "column 3's free card";
    EXPECT_EQ(names[6], "Papel de Prata") << "column 4, an entry that is not an object, shows the default";
    EXPECT_EQ(names[9], "Segundo") << "column 5's premium card";
    EXPECT_TRUE(texts("#track-in .card .ok").empty()) << "the claimed entry of tier 5 was replaced";
    EXPECT_EQ(texts("#dyn .tierpill"), std::vector<std::string>{"TIER 5"})
        << "the strip reads tier 5 through its first, legendary entry";
}

// ---- header and missions ---------------------------------------------------

struct HeaderCase {
    const char* name;
    const char* extra;
    std::vector<const char*> has;
    std::vector<const char*> lacks;
};

// The bar is 368 dp wide: 1250 - 1000 = 250 of 500 XP fills half of it, 184. The span is at least
// 1, so equal limits do not divide by zero. A negative XP count is shown as it is, but the bar
// stays at 0. A highlight of the shop takes the place of the line about the 50 rewards.
const HeaderCase kHeaders[] = {
    {"XP into the tier",
     R"({"progress": {"tier": 4, "totalXp": 1250, "xpForCurrentTier": 1000, "xpForNextTier": 1500}})",
     {"250 / 500 XP para o tier 5", "width:184.00dp"}, {}},
    {"a tier without span", R"({"progress": {"tier": 4, "xp": 10, "xpForCurrentTier": 10, "xpForNextTier": 10}})",
     {"0 / 1 XP para o tier 5"}, {}},
    {"behind the tier", R"({"progress": {"tier": 4, "totalXp": 5, "xpForCurrentTier": 100}})",
     {"-95 / 100 XP para o tier 5", "width:0.00dp"}, {}},
    {"the last tier", R"({"progress": {"tier": 50}})", {"XP para o tier 50<"}, {}},
    {"no season", R"({})", {"22 dias de temporada · 50 tiers"}, {}},
    {"a longer season", R"({"season": {"maxTier": 80, "days": 40}})", {"40 dias de temporada · 80 tiers"}, {}},
    {"premium owned", R"({"progress": {"premium": true}, "premiumShop": {"open": 1, "price": 980}})",
     {"PREMIUM ATIVO", "Asas de Fogo · Arma Celestial · VIP 7", "+ 50 recompensas exclusivas", ">ativo<"},
     {"ctaglow", "ctaspark", "ctaprice", "DESBLOQUEAR"}},
    {"on sale", R"({"premiumShop": {"open": 1, "price": 1980, "highlight": "Só hoje"}})",
     {"DESBLOQUEAR PREMIUM", "ctaspark3", "Desbloqueie agora · 1980 de Ouro", "Só hoje", ">bloqueado<"},
     {"PREMIUM ATIVO", "+ 50 recompensas"}},
    {"not on sale", R"({"premiumShop": {"open": 0}})", {"DESBLOQUEAR PREMIUM", "+ 50 recompensas exclusivas"},
     {"ctaprice"}},
};

TEST_F(BattlePassTest, TheHeaderShowsTheXpTheSeasonAndTheOffer) {
    open();
    for (const HeaderCase& c : kHeaders) {
        SCOPED_TRACE(c.name);
        // A case that brings its own "progress" replaces the tier 1 given here, and one without it
        // keeps tier 1.
        doc(passAt(1, json::parse(c.extra)));
        const std::string dyn = inner("dyn");
        for (const char* piece : c.has) EXPECT_NE(dyn.find(piece), std::string::npos) << piece << "\n" << dyn;
        for (const char* piece : c.lacks) EXPECT_EQ(dyn.find(piece), std::string::npos) << piece;
    }
}

TEST_F(BattlePassTest, TheLegendaryStripNamesTheNextLegendaryPremiumReward) {
    open();
    doc(passAt(24));
    EXPECT_EQ(texts("#dyn .tierpill"), std::vector<std::string>{"TIER 24"}) << "the current tier counts";
    doc(passAt(25));
    EXPECT_EQ(texts("#dyn .tierpill"), std::vector<std::string>{"TIER 35"});
    // The longer season makes tier 51 a real position; with 50 tiers it would be read as 50. From
    // 51 to 60 no premium reward is legendary, so the heading has to go along with the pill.
    json none = passAt(51, {{"season", {{"maxTier", 60}}}});
    doc(none);
    EXPECT_TRUE(texts("#dyn .tierpill").empty());
    EXPECT_EQ(inner("dyn").find("PRÓXIMO LENDÁRIO"), std::string::npos);
}

TEST_F(BattlePassTest, MissionRowsShowProgressStateAndTheClaimButton) {
    BattlePass& p = open();
    // A goal of 0 or none counts as 1, and the progress is held between 0 and the goal: 5 of 0
    // shows "1 / 1" and -3 of 4 shows "0 / 4". The button follows the "done" flag and not these
    // numbers, so "a" with a full bar is still in progress while "d&" with "0 / 1" can be claimed.
    doc(withMissions(json::parse(R"([
        {"id": "a", "name": "Zero", "goal": 0, "progress": 5, "points": 10},
        {"id": "b", "goal": 4, "progress": -3},
        {"id": "c", "name": "Feita", "done": 1, "claimed": 1},
        {"id": "d&", "name": "Pronta", "done": true, "points": 150}])")));
    p.action("view", "1");
    view();
    EXPECT_EQ(display("list"), "block");
    EXPECT_EQ(display("track"), "none");
    EXPECT_EQ(display("empty"), "none");
    EXPECT_EQ(texts("#list-in .pt"), (std::vector<std::string>{"1 / 1", "0 / 4", "0 / 1", "0 / 1"}));
    EXPECT_EQ(texts("#list-in .row .nm"), (std::vector<std::string>{"Zero", "Missão", "Feita", "Pronta"}));
    EXPECT_EQ(texts("#list-in .row.done.claimed .cl.done"), std::vector<std::string>{"Resgatado"});
    EXPECT_EQ(texts("#list-in .cl.prog").size(), 2u);
    EXPECT_EQ(texts("#list-in .cl.ok"), std::vector<std::string>{"Resgatar"});
    const std::string rows = inner("list-in");
    EXPECT_NE(rows.find("width:478.00dp"), std::string::npos) << "a full bar";
    EXPECT_NE(rows.find("width:0.00dp"), std::string::npos) << "an empty bar";
    EXPECT_NE(rows.find("+150 XP"), std::string::npos);
    // The ampersand checks the way through the markup and back: the button has to be found by the
    // plain id, and the call has to carry "d&" without any escaping.
    click("claim", "d&");
    EXPECT_EQ(calls("claimBattlePassMission"), std::vector<json>{json::parse(R"([{"missionId": "d&"}])")});
    click("tab", "1");
    EXPECT_EQ(display("empty"), "block") << "the weekly group is empty";
    EXPECT_TRUE(texts("#list-in .row").empty());
    EXPECT_EQ(texts("#dyn .mtab.on"), std::vector<std::string>{"Semanais"});
    click("view", "0");
    EXPECT_EQ(display("track"), "block");
    EXPECT_EQ(display("empty"), "none");
}

TEST_F(BattlePassTest, TheCallToActionPulsesOnlyWhileTheOfferIsShown) {
    BattlePass& p = open();
    doc(passAt(1));
    // This pointer is good only until the offer leaves the header. The document with premium
    // further down removes the element, so it is looked up by its id again there.
    Rml::Element* glow = document()->GetElementById("ctaglow");
    ASSERT_NE(glow, nullptr);
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        p.animate(i * 0.13);
        seen.push_back(glow->GetLocalProperty("opacity"));
    }
    // std::unique drops only equal neighbours, so the values are sorted first. More than three of
    // the six samples have to differ, which leaves room for a few moments with the same opacity.
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 3) << "the glow changes with the clock";
    doc(passAt(1, {{"progress", {{"premium", 1}}}}));
    EXPECT_EQ(document()->GetElementById("ctaglow"), nullptr);
    p.animate(2.0);  // nothing to animate, nothing fails
}


// ---- hostile documents -----------------------------------------------------

namespace hostile {

// JSON has no literal for NaN or infinity, so those come as text that a number parser may accept.
// The last two lie just outside the range of a signed 64-bit integer, about 9.22e18 on either
// side, and the others are of the wrong type or near the limit of a double.
const char* const kValues[] = {"1e308", "-1e308", "\"NaN\"", "\"inf\"", "\"-inf\"", "\"1e308\"", "null",
                               "\"texto\"", "{}", "[]", "true", "1e19", "-9.3e18"};

// Every number of the document the panel reads, as a JSON pointer.
const char* const kNumberPaths[] = {
    "/progress/tier", "/progress/level", "/progress/premium", "/progress/totalXp", "/progress/xpForCurrentTier",
    "/progress/xpForNextTier", "/season/maxTier", "/season/days", "/premiumShop/open", "/premiumShop/price",
    "/tiers/0/tier", "/tiers/1/level", "/tiers/0/claimedFree", "/tiers/0/freeReward/rarity",
    "/tiers/0/freeReward/quantity", "/tiers/0/freeReward/iconCode", "/tiers/1/premiumReward/rarity",
    "/missions/daily/0/goal", "/missions/daily/0/progress", "/missions/daily/0/points", "/missions/daily/0/done",
};

// Each path of kNumberPaths leads to a value here. Keep the two in step: operator[] with a JSON
// pointer adds a missing key instead of failing, so a wrong path would test nothing. The names "A"
// and "B" hold none of the letters readable() looks for.
json fullDocument() {
    return json::parse(R"({"key": "battle-pass",
        "progress": {"tier": 2, "level": 2, "premium": 0, "totalXp": 10, "xpForCurrentTier": 0, "xpForNextTier": 100},
        "season": {"maxTier": 50, "days": 10}, "premiumShop": {"open": 1, "price": 100},
        "tiers": [{"tier": 1, "claimedFree": 0, "freeReward": {"name": "A", "rarity": 2, "quantity": 3, "iconCode": 5}},
                  {"level": 2, "premiumReward": {"name": "B", "rarity": 4}}],
        "missions": {"daily": [{"id": "m", "goal": 5, "progress": 2, "points": 10, "done": 1}]}})");
}

bool readable(std::string text) {
    // The cast to unsigned char is needed because the views hold UTF-8 text, and std::tolower is
    // undefined for the negative values its bytes have where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("nan") == std::string::npos && text.find("inf") == std::string::npos;
}

}  // namespace hostile

TEST_F(BattlePassTest, HostileNumbersInThePushedDocumentLeaveTheViewsSane) {
    BattlePass& p = open();
    // One field is changed at a time, so the trace names the path and value at fault. All
    // documents go to the same open panel, and the scroll position left by one has to fit the
    // range of the next.
    for (const char* path : hostile::kNumberPaths)
        for (const char* value : hostile::kValues) {
            SCOPED_TRACE(std::string(path) + " = " + value);
            json d = hostile::fullDocument();
            d[json::json_pointer(path)] = json::parse(value);
            push("onBattlePassPanel", json::array({d}));
            for (const char* page : {"0", "1"}) {
                p.action("view", page);
                p.action("page", "1");
                // Two frames after the page step catch the track while it is still easing, so the
                // bounds below are checked on the way and not only at the target.
                view();
                view();
                EXPECT_TRUE(std::isfinite(p.trackScroll));
                EXPECT_GE(p.trackScroll, 0.0f);
                EXPECT_LE(p.trackScroll, p.maxTrackScroll());
                EXPECT_GE(p.currentTier(), 1);
                EXPECT_LE(p.currentTier(), p.maxTier());
                EXPECT_TRUE(hostile::readable(inner("dyn"))) << inner("dyn");
                EXPECT_TRUE(hostile::readable(inner("track-in"))) << inner("track-in");
                EXPECT_TRUE(hostile::readable(inner("list-in"))) << inner("list-in");
            }
        }
}
}  // namespace
}  // namespace qz::test::battlepass
