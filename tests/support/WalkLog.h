#pragma once
// Reading the window walk's log lines (panels/WindowsWalk.h) in the tests
// that run it: the lines of one tag, split at their tabs.
#include <sstream>
#include <string>
#include <vector>

namespace qz::test {

inline std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t')) out.push_back(cell);
    return out;
}

// The part of each log line after `tag`, in the log's order.
inline std::vector<std::string> walkLines(const std::string& log, const std::string& tag) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(tag);
        if (at != std::string::npos) out.push_back(line.substr(at + tag.size()));
    }
    return out;
}

}  // namespace qz::test
