#pragma once

// The checkout whose files (interface documents, reference images, the fake
// service) tests and benchmarks read. CTest passes it in QZ_SOURCE_DIR; a
// program started by hand finds it through the CMake cache of the build tree
// it lies in. It is looked up at run time, never compiled in, so every
// checkout of one commit compiles the tests to the same objects and the
// compiler cache serves a clone in another folder.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qz::test {

// The source folder recorded in the CMakeCache.txt of the nearest build tree
// above the running program, or "." when there is none.
inline std::string sourceDirOfBuildTree() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (; !ec && !dir.empty(); dir = dir.parent_path()) {
        std::ifstream cache(dir / "CMakeCache.txt");
        const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        for (std::string line; cache && std::getline(cache, line);)
            if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
        if (dir == dir.root_path()) break;
    }
    return ".";
}

// Read on every call: a test may point QZ_SOURCE_DIR at a trimmed copy of
// the checkout for the client it starts.
inline std::string sourceDir() {
    if (const char* s = std::getenv("QZ_SOURCE_DIR"); s && *s) return s;
    static const std::string found = sourceDirOfBuildTree();
    return found;
}

}  // namespace qz::test
