#pragma once
// The copies the program set aside of a file (util/Files.h names them
// "<name>.invalido-..."), as tests look for them.

#include <filesystem>
#include <string>
#include <vector>

#include "util/Files.h"

namespace qz::test {

inline std::vector<std::filesystem::path> setAsideCopies(const std::filesystem::path& dir, const std::string& name) {
    std::vector<std::filesystem::path> out;
    const std::string prefix = name + std::string(kSetAsideMark);
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

}  // namespace qz::test
