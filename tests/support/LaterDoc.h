#pragma once
// A document of a table of cases, built when its case runs.
//
// A table of cases is built when its program starts, and gtest copies the
// parameters of every instantiated suite while it registers them, in every
// process of the program, though a process runs one suite: documents built
// in the table cost every other suite their building, their copies and
// their destruction at exit. A LaterDoc holds the recipe instead and builds
// the document on its first use; the copies gtest makes share it.
//
//     struct Case { const char* name; LaterDoc data; };
//     const Case kCases[] = {{"empty", QZ_LATER_DOC(panelData(0))}, ...};
//     open(c.data);  // or c.data.get()

#include <functional>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

namespace qz::test {

class LaterDoc {
public:
    explicit LaterDoc(std::function<nlohmann::json()> make)
        : state_(std::make_shared<State>(State{std::move(make), nullptr})) {}

    const nlohmann::json& get() const {
        if (!state_->doc) state_->doc = std::make_unique<const nlohmann::json>(state_->make());
        return *state_->doc;
    }
    operator const nlohmann::json&() const { return get(); }

private:
    struct State {
        std::function<nlohmann::json()> make;
        std::unique_ptr<const nlohmann::json> doc;
    };
    std::shared_ptr<State> state_;
};

}  // namespace qz::test

// The document of `...` (an expression or a braced list), built on first use.
#define QZ_LATER_DOC(...) ::qz::test::LaterDoc([]() -> ::nlohmann::json { return __VA_ARGS__; })
