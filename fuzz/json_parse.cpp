// Arbitrary text as a reply body: our reader accepts exactly what the
// library's parser accepts and builds the same document, value types
// included (an integer stays an integer, an unsigned one unsigned), and it
// never crashes on what it refuses.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "util/Json.h"

namespace {

// Equal documents with the same type at every node: json's own == takes 1
// and 1.0 for the same number, which would hide a reader that changed a
// value's kind.
bool same(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(it.key());
            if (other == b.end() || !same(*it, *other)) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Deep enough for anything the fuzzer builds, so that the comparison
    // is not cut short by the nesting limit; the limit has its own tests.
    constexpr int kDepth = 1 << 20;
    std::string error;
    const nlohmann::json ours = qz::jsonParse(text, &error, kDepth);
    const nlohmann::json theirs = nlohmann::json::parse(text, nullptr, false);
    if (ours.is_discarded() != theirs.is_discarded()) {
        std::fprintf(stderr, "reader %s what the library %s\n", ours.is_discarded() ? "refused" : "accepted",
                     theirs.is_discarded() ? "refuses" : "accepts");
        std::abort();
    }
    if (!ours.is_discarded() && !same(ours, theirs)) {
        std::fprintf(stderr, "reader built another document: %s against %s\n", ours.dump().c_str(),
                     theirs.dump().c_str());
        std::abort();
    }
    if (ours.is_discarded() && error.empty()) {
        std::fprintf(stderr, "refused without a reason\n");
        std::abort();
    }
    return 0;
}
