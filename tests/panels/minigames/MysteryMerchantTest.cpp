// Which clicked NPCs are mysterious merchants, whose click opens the roulette.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "panels/minigames/MysteryMerchant.h"

namespace qz::test {
namespace {

// Either the id or the name is enough. Id 5000 with "Mercador" gives false, so the other 5000 rows
// pass or fail on the name alone, while "Velho" and the empty names leave the decision to the id.
TEST(MysteryMerchant, NamesAndIdsThatOpenTheRoulette) {
    struct Row {
        std::int64_t id;
        const char* name;
        bool merchant;
    };
    // The small ids sit in pairs across an edge, 40 and 41, 46 and 47, 61 and 62, 87 and 88, so a
    // bound moved by one fails a row; -41 fails if the sign is dropped.
    const Row rows[] = {
        {5000, "Gordinho da Loteria", true},
        {5000, "O GORDINHO", true},
        {5000, "Comerciante Misterioso", true},
        {5000, "Mercador Misterioso do Porto", true},
        {5000, "negociante misterioso", true},
        {5000, "Negociante Misteriosa", false},
        {5000, "Mercador", false},
        {5000, "", false},
        {5000, "MERCADOR MISTERIOSO", true},
        {5000, "Mercador Mist\xc3\xa9rioso", false},  // an accent is not an ASCII letter
        {9041, "Velho", true},
        {40, "Velho", false},
        {41, "Velho", true},
        {46, "Velho", true},
        {47, "Velho", false},
        {61, "", false},
        {62, "", true},
        {87, "", true},
        {88, "", false},
        {-41, "", false},
        {9920, "Taverneiro das Cartas", false},
    };
    for (const Row& r : rows) EXPECT_EQ(isMysteryMerchantName(r.id, r.name), r.merchant) << r.id << " " << r.name;
}

}  // namespace
}  // namespace qz::test
