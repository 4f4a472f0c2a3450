// The bag's pet places, function icons and currency rows as the bag window
// writes them, driven through the pushes and the bag's own actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "inventory/BagViews.h"
#include "inventory/InventoryState.h"
#include "net/NetEvent.h"
#include "tests/game/GameFixture.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Each test starts on a fresh game, feeds it events, bag actions or settings, and searches the
// markup that bagPetPlacesRml and bagSideRml return. Those strings show one moment, so they are
// built again after each change.
class BagSideViewTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }
    void push(const std::string& name, const json& data) { game->handleEvent(NetEvent{name, data}); }
    // Pet i gets id 300 + i and level 4 + i, so the first place shows level 4. With places at 0 no
    // place count is pushed and the game keeps its starting one.
    void pets(int count, int places) {
        json list = json::array();
        for (int i = 0; i < count; ++i)
            list.push_back({{"id", 300 + i}, {"name", "Pet"}, {"iconCode", "img/p.png"}, {"level", 4 + i}, {"quality", 2}});
        push("onInitViewPetMngP", json::array({{{"list", list}}}));
        if (places > 0) push("onInitPetSolt", json::array({{{"openNum", places}}}));
    }
    // Each place's opening tag, in order.
    std::vector<std::string> places() {
        const std::string rml = bagPetPlacesRml(*game);
        std::vector<std::string> out;
        // Takes only opening tags whose class begins with pet, so the pieces inside a place (ic,
        // pq, lv) are not counted as places.
        static const std::regex tag(R"(<(button|div) class="pet[^"]*"[^>]*>)");
        for (auto it = std::sregex_iterator(rml.begin(), rml.end(), tag); it != std::sregex_iterator(); ++it)
            out.push_back(it->str());
        return out;
    }
};

// The 21 places run in a fixed order: owned, empty, locked. Three pets with six places give 0 to 2
// owned, 3 to 5 empty and 6 to 20 locked; sixteen pets with fourteen places still show all sixteen
// and leave five locked.
TEST_F(BagSideViewTest, PlacesByPetsAndOwnedCount) {
    struct Case {
        const char* name;
        int pets, places;
        int owned, empty;  // the rest are locked
    };
    const Case cases[] = {
        {"nothing known yet", 0, 0, 0, 14},
        {"more pets than places", 16, 14, 16, 0},
        {"three pets of six places", 3, 6, 3, 3},
    };
    for (const Case& c : cases) {
        makeGame();
        // The first case pushes nothing, since even an empty pet list would count as an answer
        // from the service.
        if (c.pets > 0 || c.places > 0) pets(c.pets, c.places);
        const std::vector<std::string> tags = places();
        // Has to stop the test on a mismatch, because the loop below indexes up to tags[20].
        ASSERT_EQ(tags.size(), 21u) << c.name;
        for (int k = 0; k < 21; ++k) {
            const std::string& t = tags[static_cast<std::size_t>(k)];
            // An owned place carries its index k as data-id, not the pet's id of 300 + k. For an
            // empty place, rfind from position 0 matches only at the very start, so the tag must
            // begin as a plain div.
            if (k < c.owned)
                EXPECT_NE(t.find("class=\"pet hit\" data-act=\"pet\" data-id=\"" + std::to_string(k) + "\""), std::string::npos)
                    << c.name << " " << t;
            else if (k < c.owned + c.empty)
                EXPECT_EQ(t.rfind("<div class=\"pet\" style=", 0), 0u) << c.name << " " << t;
            else
                EXPECT_NE(t.find("data-act=\"pet-buy\" data-id=\"" + std::to_string(k) + "\""), std::string::npos)
                    << c.name << " " << t;
        }
    }
    // The game is still that of the last case, three pets and six places, so all three kinds of
    // place are in this markup.
    const std::string rml = bagPetPlacesRml(*game);
    EXPECT_NE(rml.find("style=\"left:20.0dp; top:466.0dp;\""), std::string::npos);
    // Places step by 52 in both directions, seven to a row: place 20 is at left 20 + 6 * 52 = 332
    // and top 466 + 2 * 52 = 570.
    EXPECT_NE(rml.find("style=\"left:332.0dp; top:570.0dp;\""), std::string::npos) << "place 20: column 6, row 2";
    EXPECT_NE(rml.find("<img class=\"piece\" src=\"web/bag-petslot-owned.png\" style=\"left:0; top:0; "
                       "width:48.000000dp; height:48.000000dp;\"/><img class=\"ic\" src=\"img/p.png\"/>"
                       "<div class=\"pq-glow\" style=\"border-color: #1f6bff59;\"></div>"
                       "<div class=\"pq\" style=\"border-color: #1f6bff;\"></div><div class=\"lv\">4</div>"),
              std::string::npos)
        << rml;
    EXPECT_NE(rml.find("data-link="), std::string::npos) << "owned places can be linked into the chat";
    EXPECT_NE(rml.find("web/bag-petslot-empty.png"), std::string::npos);
    EXPECT_NE(rml.find("web/bag-petslot-locked.png"), std::string::npos);
}

TEST_F(BagSideViewTest, CurrencyRowsAndSwitches) {
    // The moneyBind amount appears in the row with id 0. No amount is sent for the coin row with
    // id 2, which therefore reads 0, and gold keeps its fraction.
    push("qz:inventory", json{{"inventory", {{"items", json::array()},
                                             {"currencies", {{"moneyBind", 1500}, {"gold", 12.5}, {"bonus", 7}}}}}});
    const std::string side = bagSideRml(*game);
    // Paper on by default: the paper rows are on, the coin rows show the lock.
    EXPECT_NE(side.find("<button class=\"vcur hit on\" data-act=\"cur\" data-id=\"0\" style=\"left:19dp; top:660dp;\">"
                        "<img class=\"ci cur-silver_paper\" src=\"img/cur-silver_paper.png\"/><div class=\"vl\">Pap. Prata"
                        "</div><div class=\"vv\">1500</div></button>"),
              std::string::npos)
        << side;
    EXPECT_NE(side.find("<button class=\"vcur hit\" data-act=\"cur\" data-id=\"2\" style=\"left:19dp; top:686dp;\">"
                        "<img class=\"ci cur-silver\" src=\"img/cur-silver.png\"/><img class=\"lk\" src=\"img/bag-lock.png\"/>"
                        "<div class=\"vl\">Prata</div><div class=\"vv\">0</div></button>"),
              std::string::npos);
    EXPECT_NE(side.find("<div class=\"vcur paid\" style=\"left:112dp; top:712dp;\"><img class=\"ci cur-bonus\" "
                        "src=\"img/cur-bonus.png\"/><div class=\"vl\">Bônus</div><div class=\"vv\">7</div></div>"),
              std::string::npos);
    EXPECT_NE(side.find("<div class=\"vl\">Ouro</div><div class=\"vv\">12.5</div>"), std::string::npos);
    game->applySettingsJson({{"bagSilverPaper", false}});  // silver paid with coin, as the settings file says
    const std::string after = bagSideRml(*game);
    // The label follows the currency picture directly in this piece, so a lock picture between the
    // two would make the search fail.
    EXPECT_NE(after.find("data-id=\"2\" style=\"left:19dp; top:686dp;\"><img class=\"ci cur-silver\" src=\"img/cur-silver.png\"/>"
                         "<div class=\"vl\">"),
              std::string::npos)
        << "the coin row is on without a lock";
    EXPECT_NE(after.find("<button class=\"vcur hit\" data-act=\"cur\" data-id=\"0\""), std::string::npos);
}

TEST_F(BagSideViewTest, ToolIconsAndPageNumber) {
    auto onIcons = [&] {
        std::vector<std::string> on;
        const std::string side = bagSideRml(*game);
        static const std::regex icon(R"re(<button class="vico hit on" data-act="([a-z]+)")re");
        for (auto it = std::sregex_iterator(side.begin(), side.end(), icon); it != std::sregex_iterator(); ++it)
            on.push_back((*it)[1]);
        return on;
    };
    EXPECT_TRUE(onIcons().empty());
    // Each mode's icon is on while its mode is, and off at a second press.
    using Icons = std::vector<std::string>;
    for (const char* mode : {"use", "discard", "resolve", "repair", "split", "bind"}) {
        game->bagItemAction(mode, "");
        // Comparing the whole list also proves that no other icon is lit beside the pressed one.
        EXPECT_EQ(onIcons(), Icons{mode}) << mode;
        game->bagItemAction(mode, "");
        EXPECT_EQ(onIcons(), Icons{}) << mode;
    }
    // One mode at a time: the last one pressed is the one on.
    game->bagItemAction("use", "");
    game->bagItemAction("bind", "");
    EXPECT_EQ(onIcons(), Icons{"bind"});
    game->bagItemAction("use", "");
    EXPECT_EQ(onIcons(), Icons{"use"});
    game->bagItemAction("use", "");
    const std::string side = bagSideRml(*game);
    EXPECT_NE(side.find("<button class=\"vico hit\" data-act=\"sort\" style=\"left:394.0dp; top:62.0dp;\"><img "
                        "src=\"img/bag-fl-sort.png\"/><div class=\"tt\">Organizar</div></button>"),
              std::string::npos);
    EXPECT_NE(side.find("data-act=\"lock\" style=\"left:394.0dp; top:380.5dp;\""), std::string::npos);
    EXPECT_NE(side.find(">1/6</div>"), std::string::npos) << "the first of six pet pages";
    game->bagItemAction("pet-next", "");
    EXPECT_NE(bagSideRml(*game).find(">2/6</div>"), std::string::npos);
}

// Every picture the side column names is one of the interface's files: a
// missing one leaves an empty box where the player looks for the icon.
TEST_F(BagSideViewTest, EveryPictureItNamesExists) {
    game->applySettingsJson({{"bagSilverPaper", false}});  // the lock marks show too
    const std::string side = bagSideRml(*game);
    // The pattern itself contains a closing parenthesis followed by a quote, which would end a raw
    // string without the re delimiter.
    static const std::regex picture(R"re(src="(img/[^"]+)")re");
    int named = 0;
    // The count goes up in the loop header, so a picture that is missing on disk is still counted
    // and the remaining ones are still checked.
    for (auto it = std::sregex_iterator(side.begin(), side.end(), picture); it != std::sregex_iterator(); ++it, ++named)
        EXPECT_TRUE(std::filesystem::is_regular_file(test::sourceDir() + "/ui/" + (*it)[1].str())) << (*it)[1];
    // Without this minimum of 16 the test would pass on markup in which the pattern matched
    // nothing.
    EXPECT_GE(named, 8 + 2 + 5 + 1) << "tools, page arrows, currencies and a lock";
}

}  // namespace
}  // namespace qz
