#pragma once
// How every translation unit of the program builds the JSON library: the
// build forces this header in front of each file (qz_deps, CMakeLists.txt),
// the precompiled headers, tests, fuzz targets and benchmarks alike, so that
// the library's classes are the same everywhere.
//
// - A check the library leaves to assert() (a const operator[] on a missing
//   key, an iterator of another value) is undefined behaviour when it fails
//   with asserts compiled out. Here it throws qz::JsonContractError, a
//   std::logic_error: the window guard catches it and closes the window.
// - No implicit conversion out of a value (`int x = j["k"];`): a member is
//   read through util/Json.h, or explicitly with get<>() where the program
//   wrote the value itself.
#ifndef QZ_JSON_CONFIGURED
#define QZ_JSON_CONFIGURED 1

#if defined(NLOHMANN_JSON_VERSION_MAJOR)
#error "util/JsonConfig.h must come before the JSON library: the build forces it into every file"
#endif

#include <stdexcept>
#include <string>

namespace qz {

// A use of a JSON value that the library does not check and leaves undefined.
class JsonContractError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] inline void jsonContractFailed(const char* check) {
    throw JsonContractError(std::string("JSON: uso sem verificação (") + check + ")");
}

}  // namespace qz

#define JSON_ASSERT(check) ((check) ? static_cast<void>(0) : ::qz::jsonContractFailed(#check))
#define JSON_USE_IMPLICIT_CONVERSIONS 0

#endif
