// What the panel base offers every panel: opening the game's windows by key
// and the tooltip-carrying markup.
#include "HubFixture.h"
#include "support/SourceDir.h"

#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "market/casino/CasinoState.h"
#include "panels/SystemsState.h"
#include "panels/pets/PetsState.h"

#include <functional>
#include <string>

namespace qz::test {
namespace {

using nlohmann::json;

// Tests call through caller_, a registered panel that is already loaded, so they exercise the
// services a panel inherits rather than any window of its own.
class SysPanelServices : public HubFixture {
protected:
    // The base SetUp has to run first, since the steps below already use game_ and the fixture's
    // helpers.
    void SetUp() override {
        HubFixture::SetUp();
        {
            // The systems list needs its document to show.
            std::ifstream in(qz::test::sourceDir() + "/ui/systems.rml", std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            write("systems.rml", text.str());
        }
        // "bag" is registered on purpose although openWindow also knows it as a window of the
        // game. Without this rival entry, the last check of the window test would prove nothing.
        for (const char* key : {"enigma-evt", "bag", "caller"}) registerPanel(key);
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on with a
        // caller_ that was never loaded.
        ASSERT_TRUE(game_->preloadSysPanel("caller"));
        caller_ = panel("caller");
        panelLog().clear();
    }
    RecordingPanel* caller_ = nullptr;
};

TEST_F(SysPanelServices, OpenWindowTriesTheGamesWindowsBeforeTheRegistry) {
    Game& g = *game_;
    struct Case {
        const char* key;
        bool result;
        // Runs after openWindow and captures g by reference, so it reads the state the call left
        // behind. Rows expecting false check that no entry was added to sysPanels. The casino row
        // tests its pointer before reading silver, so a missing casino fails the row instead of
        // crashing.
        std::function<bool()> shown;
    };
    // "Market" comes first: the market must still be shut after it.
    const Case cases[] = {
        {"Market", false, [&] { return !g.marketState->marketOpen && !g.sysPanels.count("Market"); }},
        {"market", true, [&] { return g.marketState->marketOpen; }},
        {"pet", true, [&] { return g.petsState->petShown; }},
        {"skills", true, [&] { return g.battle->skills.skillsOpen; }},
        {"character", true, [&] { return g.characterState->charOpen; }},
        {"battle", true, [&] { return g.battle->combatWindows.combatOpen; }},
        {"bag", true, [&] { return g.inventoryState->bagOpen; }},
        {"systems", true, [&] { return g.systemsState->systemsOpen; }},
        {"casino", true, [&] { return g.marketState->casinoState && !g.marketState->casinoState->silver; }},
        {"enigma-evt", true, [&] { return isOpen("enigma-evt"); }},
        {"", false, [&] { return !g.sysPanels.count(""); }},
        {"no-such-panel", false, [&] { return !g.sysPanels.count("no-such-panel"); }},
    };
    // All rows share one game and nothing is closed in between, so a row placed after another sees
    // the windows opened before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(caller_->openWindow(c.key), c.result);
        EXPECT_TRUE(c.shown());
    }
    // A panel registered under a fixed key is never reached through it.
    EXPECT_FALSE(g.sysPanels.count("bag"));
}

TEST_F(SysPanelServices, TipMarkupRegistersOnlyRealTooltips) {
    const json medal = {{"name", "Medalha"}, {"color", 2}};
    struct Case {
        const char* name;
        json tip;
        bool registers;
    };
    const Case cases[] = {
        {"object", medal, true},
        {"null", json(), false},
        {"empty object", json::object(), false},
        {"array", json::array({1, 2}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the table for each row makes the size count this row alone, and makes begin()
        // below the one key it registered.
        caller_->tipTable.clear();
        const std::string zone = caller_->tipZone(10, 20, 30, 40, c.tip);
        EXPECT_EQ(caller_->tipTable.size(), c.registers ? 1u : 0u);
        // The last argument scales the rectangle: 1, 2, 3, 4 at 2.0 become 2.00, 4.00, 6.00, 8.00.
        // The id holds a quote and a less-than sign, which must be escaped to stay inside the
        // attribute.
        const std::string button = caller_->tipButton(1, 2, 3, 4, "pick", "a\"<b", c.tip, 2.0f);
        // With nothing to show, the zone vanishes entirely, while the button must remain clickable
        // and loses only its data-tip attribute.
        if (!c.registers) {
            EXPECT_EQ(zone, "");
            EXPECT_EQ(button, "<button class=\"hit\" data-act=\"pick\" data-id=\"a&quot;&lt;b\" "
                              "style=\"left:2.00dp; top:4.00dp; width:6.00dp; height:8.00dp;\"/>");
            continue;
        }
        // Taken from the table, so the test doesn't depend on how keys are formed. Finding it in
        // both strings shows that zone and button share one entry.
        const std::string key = caller_->tipTable.begin()->first;
        EXPECT_EQ(zone, "<div class=\"tipz\" data-tip=\"" + key +
                            "\" style=\"position: absolute; left:10.00dp; top:20.00dp; width:30.00dp; "
                            "height:40.00dp;\"></div>");
        EXPECT_EQ(button, "<button class=\"hit\" data-act=\"pick\" data-id=\"a&quot;&lt;b\" data-tip=\"" + key +
                              "\" style=\"left:2.00dp; top:4.00dp; width:6.00dp; height:8.00dp;\"/>");
        // The same content, built again, registers nothing new.
        caller_->tipZone(0, 0, 1, 1, json::parse(c.tip.dump()), 3.0f);
        // The parsed copy is a separate object with equal content, and its rectangle and scale
        // differ too, so entries are matched by content alone.
        EXPECT_EQ(caller_->tipTable.size(), 1u);
    }
}

}  // namespace
}  // namespace qz::test
