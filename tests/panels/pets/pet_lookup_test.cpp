// The id of a pet record, as every pet list and the bag read it.
#include "panels/pets/PetLookup.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>

namespace qz {
namespace {

TEST(PetLookup, IdOfAPetRecord) {
    using nlohmann::json;
    const struct {
        json pet;
        std::int64_t id;
    } cases[] = {
        {{{"id", 41}}, 41},
        {{{"petId", 42}}, 42},
        {{{"id", 41}, {"petId", 42}}, 41},
        {{{"id", nullptr}, {"petId", 42}}, 42},
        {{{"id", 12.8}}, 12},
        {{{"petId", "abc"}}, 0},
        {json::object(), 0},
        {json::array({1}), 0},
        {json(5), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(petIdOf(c.pet), c.id) << c.pet.dump();
}

}  // namespace
}  // namespace qz
