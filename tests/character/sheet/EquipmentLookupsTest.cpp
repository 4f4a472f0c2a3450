// Equipment lookups and worn-item records: the equipped item by instance id
// or slot position, the worn fashion and flying mount built from "dressInfo",
// the visibility flags, colour filters and member texts. The documents
// arrive through the game's own events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/CharacterState.h"
#include "character/EquipmentLookups.h"
#include "game/GameHelpers.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace sheet_lookups {

using json = nlohmann::json;

// One table row serves both the wing and the dress flag. The two objects are given in the order
// they are asked, and `hidden` is the answer expected from either lookup.
struct HiddenCase {
    const char* name;
    json first, second;
    bool hidden;
};

// A boolean, number or text under the key settles the answer even when it means "not hidden": with
// 0 or "yes" in the first object, the true in the second is not used. Null and an array settle
// nothing, so there the second object answers.
TEST(SheetVisibilityFlags, FirstObjectThatDecidesWins) {
    const std::vector<HiddenCase> cases = {
        {"boolean", {{"wingHide", true}}, json::object(), true},
        {"number two", {{"wingHide", 2}}, json::object(), true},
        {"number zero", {{"wingHide", 0}}, {{"wingHide", true}}, false},
        {"text one", {{"wingHide", "1"}}, json::object(), true},
        {"text true", {{"wingHide", "true"}}, json::object(), true},
        {"other text", {{"wingHide", "yes"}}, {{"wingHide", true}}, false},
        {"null moves on", {{"wingHide", nullptr}}, {{"wingHide", true}}, true},
        {"array moves on", {{"wingHide", json::array()}}, {{"wingHide", 1}}, true},
        {"neither", json::object(), json::array(), false},
        {"not objects", json(5), json("x"), false},
    };
    for (const HiddenCase& c : cases) {
        EXPECT_EQ(isWingHidden(c.first, c.second), c.hidden) << c.name;
        // The copies let the same rows drive isDressHidden: the value moves from "wingHide" to
        // "dressHide".
        json first = c.first, second = c.second;
        for (json* j : {&first, &second})
            if (j->is_object() && j->contains("wingHide")) {
                (*j)["dressHide"] = (*j)["wingHide"];
                // With the wing key gone, the dress lookup can only answer from its own key.
                j->erase("wingHide");
            }
        EXPECT_EQ(isDressHidden(first, second), c.hidden) << "dress: " << c.name;
    }
}

TEST(SheetMemberTexts, EachTypeGivesItsText) {
    // The number under "u" is the largest unsigned 64-bit value, too big for a signed one, so its
    // text shows that the unsigned type is kept. 1e19 is a floating value and comes out in
    // exponent form, while 3.0 loses its fraction.
    const json o = {{"s", "texto"}, {"i", 42},         {"u", 18446744073709551615ull}, {"n", -7},
                    {"f", 3.0},     {"g", 2.5},        {"big", 1e19},                  {"b", true},
                    {"z", nullptr}, {"a", json::array()}, {"o", json::object()}};
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"s", "texto"}, {"i", "42"}, {"u", "18446744073709551615"}, {"n", "-7"}, {"f", "3"}, {"g", "2.5"},
        {"big", "1e+19"}, {"b", ""}, {"z", ""}, {"a", ""}, {"o", ""}, {"missing", ""},
    };
    for (const auto& [key, text] : cases) EXPECT_EQ(jsonMemberText(o, key), text) << key;
    EXPECT_EQ(jsonMemberText(json::array({1}), "s"), "");
    EXPECT_EQ(jsonMemberString(o, "s"), "texto");
    // Unlike jsonMemberText, which gives "42" here, this lookup does not turn a number into text.
    EXPECT_EQ(jsonMemberString(o, "i"), "");
    EXPECT_EQ(jsonMemberString(json("s"), "s"), "");
}

TEST(SheetIconUrls, OwnFilterKeptOtherwiseTheItemsSuffix) {
    const json hued = {{"iconCode", "40300001"}, {"iconHue", 120}};
    const std::string suffix = itemIconHueSuffix(hued);
    // An empty suffix would let the comparisons below pass without anything being appended.
    ASSERT_FALSE(suffix.empty());
    EXPECT_EQ(iconUrlWithHue("", hued), "");
    EXPECT_EQ(iconUrlWithHue("/a.png#cf=h5", hued), "/a.png#cf=h5");
    EXPECT_EQ(iconUrlWithHue("/a.png", hued), "/a.png" + suffix);
    EXPECT_EQ(iconUrlWithHue("#cf", hued), "#cf" + suffix) << "shorter than 4 characters always gets the suffix";
    EXPECT_EQ(iconUrlWithHue("/a.png", json::object()), "/a.png");
}

class SheetLookupsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }
    // The player enters with this character record; its "dressInfo" is the
    // second stat object's.
    void enterWith(const json& cData) {
        game->handleEvent({"qz:entered", json{{"chosen", {{"cData", cData}, {"cProp", json::object()}}}}});
    }
    void equipment(const json& doc) { game->handleEvent({"qz:equipment", json{{"equipment", doc}}}); }
};

// The zero in "activeDress" names no dress, so the id comes from "activeDressId". The book is
// keyed by the id as text.
const json kDressInfo = {{"activeDress", 0}, {"activeDressId", 1205}, {"book", {{"1205", {{"name", "Traje Real"}, {"color", 5}}}}}};

struct WornCase {
    const char* name;
    json dressInfo;
    json fashion;  // expected members, null for no record
    bool flyRecord;
};

// All cases run on one game, so each update must also clear what the case before it left.
TEST_F(SheetLookupsTest, WornRecordsFromDressInfo) {
    // The instance id is 900000000 plus the dress id: 1205 gives 900001205. Dress 77 has no book
    // entry and falls back to the name "Moda 77" and colour 4.
    const std::vector<WornCase> cases = {
        {"object", kDressInfo, {{"instanceId", 900001205}, {"name", "Traje Real"}, {"color", 5.0}}, false},
        {"text holding the object", kDressInfo.dump(), {{"instanceId", 900001205}, {"name", "Traje Real"}}, false},
        {"missing from the book", {{"fakeDressId", 77}}, {{"name", "Moda 77"}, {"color", 4.0}, {"dressId", 77}}, false},
        {"flying mount only", {{"activeFlyDressId", 9}}, nullptr, true},
        {"text that does not parse", "{nao", nullptr, false},
        {"ids below one", {{"activeDress", -3}, {"activeFlyDress", 0}}, nullptr, false},
    };
    for (const WornCase& c : cases) {
        enterWith({{"name", "Heroi"}, {"dressInfo", c.dressInfo}});
        // Entering alone is not relied on to build the worn records; they are read after this
        // call.
        game->updateWornItems();
        const json& worn = game->characterState->wornFashionItem;
        if (c.fashion.is_null()) {
            EXPECT_TRUE(worn.is_null()) << c.name << ": " << worn.dump();
        } else {
            ASSERT_TRUE(worn.is_object()) << c.name;
            // Only the members listed in the case are compared.
            for (auto it = c.fashion.begin(); it != c.fashion.end(); ++it)
                EXPECT_EQ(worn[it.key()], it.value()) << c.name << " " << it.key();
            EXPECT_EQ(worn["position"], 21);
            EXPECT_EQ(worn["templateType"], "18");
            EXPECT_EQ(worn["virtualDressSlot"], true);
            EXPECT_EQ(worn["slotKind"], "dress");
            EXPECT_FALSE(worn.contains("iconCode")) << c.name;
        }
        EXPECT_EQ(game->characterState->wornFlyItem.is_object(), c.flyRecord) << c.name;
    }
    // An earlier case made a record for mount 9; the last case has no valid id, so the record must
    // be null again.
    const json& fly = game->characterState->wornFlyItem;
    EXPECT_TRUE(fly.is_null());
    enterWith({{"dressInfo", {{"activeFlyDressId", 9}, {"book", {{"9", {{"iconCode", "3070000001"}}}}}}}});
    game->updateWornItems();
    const json& flyer = game->characterState->wornFlyItem;
    // Mounts count from 910000000, so mount 9 gives 910000009. Its book entry has an icon but no
    // name, hence "Voador 9" below.
    EXPECT_EQ(flyer["instanceId"], 910000009);
    EXPECT_EQ(flyer["name"], "Voador 9");
    EXPECT_EQ(flyer["position"], 14);
    EXPECT_EQ(flyer["iconCode"], "3070000001");
    EXPECT_EQ(flyer["description"], "Voador ativo equipado no slot Voo. Clique para remover.");
}

TEST_F(SheetLookupsTest, EquippedItemsByIdAndPosition) {
    enterWith({{"dressInfo", kDressInfo}});
    // Item 11 has position 0 and is found through "acceptPos" at 15. Item 12 has a usable position
    // 3, which wins over its "pos" of 15. Item 13 gives its numbers as text, and the plain string
    // among the slots is passed over.
    equipment({{"slots", json::array({{{"instanceId", 11}, {"position", 0}, {"acceptPos", 15}},
                                      {{"instanceId", 12}, {"position", 3}, {"pos", 15}},
                                      {{"instanceId", "13"}, {"slotPosition", "5"}},
                                      "not an item"})}});
    game->updateWornItems();
    const json* fashion = game->findEquippedById(900001205);
    ASSERT_NE(fashion, nullptr) << "the worn fashion is found although the equipment does not hold it";
    EXPECT_EQ((*fashion)["dressId"], 1205);

    struct PositionCase {
        int position;
        std::int64_t id;  // 0: none
    };
    // Position 21 is the worn fashion's own, yet this lookup finds nothing there: it does not
    // return the fashion record.
    for (const PositionCase& c : std::vector<PositionCase>{{15, 11}, {3, 12}, {5, 13}, {21, 0}}) {
        const json* item = game->equipAtPosition(c.position);
        if (c.id == 0) EXPECT_EQ(item, nullptr) << c.position;
        else {
            ASSERT_NE(item, nullptr) << c.position;
            // Pointers are compared, not contents: both lookups must return the same stored item.
            EXPECT_EQ(game->findEquippedById(c.id), item) << c.position;
        }
    }
    EXPECT_EQ(game->findEquippedById(0), nullptr);
    // The sign counts: -12 must not find item 12.
    EXPECT_EQ(game->findEquippedById(-12), nullptr);
    EXPECT_EQ(game->findEquippedById(99), nullptr);

    // Slots that are not an array leave no equipped items, and those of the previous document are
    // gone.
    equipment({{"slots", "nao"}});
    EXPECT_EQ(game->equipAtPosition(15), nullptr);
    EXPECT_EQ(game->findEquippedById(11), nullptr);
    // The fashion record is kept apart from the equipment, so replacing the equipment does not
    // remove it.
    EXPECT_NE(game->findEquippedById(900001205), nullptr);
}

}  // namespace sheet_lookups
}  // namespace qz::test
