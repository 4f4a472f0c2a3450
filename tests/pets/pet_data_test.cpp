// The readers of a pet record, the pet order, slot prices, the typed-name cut
// and the answer rule of the pet window's calls.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/pets/PetData.h"

namespace qz {
namespace {

using json = nlohmann::json;

struct ValueCase {
    const char* what;
    const char* pet;
    double expected;
};

TEST(PetValue, FirstUsableKeyOfTheRecordThenPropertyThenData) {
    const ValueCase cases[] = {
        {"number", R"({"id": 7})", 7},
        {"numeric text reads its leading number", R"({"id": "12.5kg"})", 12.5},
        {"text without a number reads 0", R"({"id": "abc"})", 0},
        {"empty text is passed over", R"({"id": "", "petId": 4})", 4},
        {"boolean passed over", R"({"id": true, "pid": 3})", 3},
        {"null, array and object passed over", R"({"id": null, "petId": [1], "pid": {"a": 1}})", -1},
        {"first key wins", R"({"id": 1, "petId": 2})", 1},
        {"property object", R"({"property": {"petId": 8}})", 8},
        {"data object after property", R"({"property": {"x": 1}, "data": {"pid": 9}})", 9},
        {"record before property", R"({"pid": 5, "property": {"id": 6}})", 5},
        {"property that is not an object", R"({"property": 3, "data": {"id": 2}})", 2},
        {"text past the largest number reads 0", R"({"id": "1e999", "petId": 6})", 0},
        {"not an object", R"([1, 2])", -1},
    };
    for (const ValueCase& c : cases)
        EXPECT_DOUBLE_EQ(petValue(json::parse(c.pet), {"id", "petId", "pid"}, -1), c.expected) << c.what;
}

TEST(PetText, NonEmptyTextOrIntegerPartOfANumber) {
    const struct {
        const char* pet;
        const char* expected;
    } cases[] = {
        {R"({"name": "Lobo"})", "Lobo"},
        {R"({"name": "", "petName": "Fênix"})", "Fênix"},
        {R"({"name": 42.9})", "42"},
        {R"({"name": true, "n": "N"})", "N"},
        {R"({"property": {"name": "fora"}})", ""},
        {R"({})", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(petText(json::parse(c.pet), {"name", "petName", "n"}), c.expected) << c.pet;
}

TEST(PetOrder, FavouritesFirstThenAscendingIdStable) {
    const json a = json::parse(R"({"id": 5})");
    const json fav = json::parse(R"({"id": 9, "isFavorite": 1})");
    const json textId = json::parse(R"({"petId": "3"})");
    EXPECT_TRUE(petOrderLess(fav, a));
    EXPECT_FALSE(petOrderLess(a, fav));
    EXPECT_TRUE(petOrderLess(textId, a));
    EXPECT_FALSE(petOrderLess(a, a));  // equal ids keep their order
    const json zeroFav = json::parse(R"({"id": 4, "favorite": 0, "isFavorite": 1})");
    EXPECT_TRUE(petOrderLess(textId, zeroFav));  // "favorite" 0 decides before "isFavorite"
}

TEST(PetSkillSlotCost, PriceTableAndFreeSlots) {
    const int expected[] = {0, 0, 0, 0, 100, 150, 200, 300, 400, 500, 600,
                            700, 800, 900, 1000, 1000, 1000, 2000, 4000, 6000, 8000, 0};
    for (int slot = 0; slot <= 21; ++slot) EXPECT_EQ(petSkillSlotCost(slot), expected[slot]) << slot;
    EXPECT_EQ(petSkillSlotCost(-3), 0);
}

TEST(PetNameCut, TrimsSpacesAndCutsOnAWholeCharacter) {
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"  Lobo  ", "Lobo"},
        {"     ", ""},
        {"", ""},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKL"},
        {"\tLobo", "\tLobo"},                           // only the space character is cut
        {"ABCDEFGHIJKé", "ABCDEFGHIJK"},               // "é" would be split at byte 12
        {"ÁÉÍÓÚÇ", "ÁÉÍÓÚÇ"},                          // exactly 12 bytes
        {"Lobo Mau", "Lobo Mau"},
    };
    for (const auto& c : cases) EXPECT_EQ(petNameCut(c.typed), c.sent) << c.typed;
}

TEST(RpcFailed, OnlyAnExplicitFalseFails) {
    const struct {
        const char* result;
        bool failed;
    } cases[] = {
        {"false", true},
        {"true", false},
        {"null", false},
        {"0", false},
        {R"("false")", false},
        {"[false]", false},
        {"{}", false},
        {R"({"ok": false})", true},
        {R"({"ok": true, "success": false})", false},  // the first present member decides
        {R"({"success": false})", true},
        {R"({"result": false})", true},
        {R"({"ok": 0})", false},
        {R"({"ok": "false", "success": false})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(rpcFailed(json::parse(c.result)), c.failed) << c.result;
}

}  // namespace
}  // namespace qz
