// The JSON library as every file of the program builds it (util/JsonConfig.h):
// a use the library leaves unchecked throws instead of reading freed or
// foreign memory, and a value never turns into another type by itself.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace qz::test {
namespace {

using json = nlohmann::json;

// An implicit conversion out of a value does not compile; the explicit
// get<>() stays for data the program wrote itself.
static_assert(!std::is_convertible_v<const json&, int>);
static_assert(!std::is_convertible_v<const json&, bool>);
static_assert(!std::is_convertible_v<const json&, std::string>);
static_assert(!std::is_convertible_v<json, double>);

TEST(JsonConfig, UncheckedUsesThrowTheContractError) {
    const json reply = {{"n", 1}, {"lista", json::array({1, 2})}};
    const json& held = reply;
    // A const subscript of a member that is there reads it.
    EXPECT_EQ(held["n"].get<int>(), 1);
    EXPECT_EQ(held["lista"].size(), 2u);
    const struct {
        const char* name;
        const json& (*use)(const json&);
    } cases[] = {
        {"a missing member", [](const json& v) -> const json& { return v["falta"]; }},
        {"a missing member under another", [](const json& v) -> const json& { return v["n"].is_number() ? v["outra"]["x"] : v; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)c.use(held);
            ADD_FAILURE() << "read without a throw";
        } catch (const JsonContractError& e) {
            EXPECT_NE(std::string(e.what()).find("uso sem verificação"), std::string::npos) << e.what();
        }
    }
    // A std::logic_error, as the window guard catches it.
    EXPECT_THROW((void)held["falta"], std::logic_error);
}

}  // namespace
}  // namespace qz::test
