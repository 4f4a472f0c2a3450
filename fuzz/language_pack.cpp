// Arbitrary bytes as a language pack file: merged or refused, never a crash;
// a refused pack leaves the translation table unchanged.

#include <cstddef>
#include <cstdint>
#include <string>

#include "hud/settings/LanguagePack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qz::translationTable.clear();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (qz::mergeLanguagePack(bytes) != qz::LanguagePackResult::Merged && !qz::translationTable.empty())
        __builtin_trap();
    // Any body also goes through the scrambler, so the fuzzer reaches the JSON walk.
    qz::mergeLanguagePack("QZL1" + qz::scrambleLanguagePack(bytes));
    qz::translationTable.clear();
    return 0;
}
