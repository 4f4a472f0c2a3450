#pragma once
// Reading the window walk's log lines (harness/WindowsWalk.h) in the tests
// that run it: the lines of one tag, split at their tabs, and the log read
// as it grows while the walk runs.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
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

// The counts of one "live:" step (its "name=N" cells), by name.
inline std::map<std::string, long> walkLiveCounts(const std::string& log, const std::string& tag) {
    std::map<std::string, long> out;
    for (const std::string& line : walkLines(log, "WALK-LIVE\t")) {
        const std::vector<std::string> c = splitTabs(line);
        if (c.empty() || c[0] != tag) continue;
        for (const std::string& cell : c) {
            const std::size_t eq = cell.find('=');
            if (eq != std::string::npos) out[cell.substr(0, eq)] = std::atol(cell.c_str() + eq + 1);
        }
    }
    return out;
}

// A client's log read as the client writes it, by a test that polls it
// while the client runs: each poll reads only what was written since the
// one before and hands out each whole line once. Reading and splitting the
// whole log on every poll, twenty times a second, cost a walk's test more
// than its checks.
class GrowingLog {
public:
    explicit GrowingLog(std::filesystem::path path) : path_(std::move(path)) {}

    // The whole lines written since the last call; a line still being
    // written comes once its end is written. A log shorter than what was
    // read is a new one in its place, read from its start.
    std::vector<std::string> newLines() {
        std::vector<std::string> out;
        std::ifstream in(path_, std::ios::binary);
        if (!in) return out;
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        if (size < 0) return out;
        if (size < read_) {
            read_ = 0;
            partial_.clear();
        }
        if (size == read_) return out;
        in.seekg(read_);
        std::string chunk(static_cast<std::size_t>(size - read_), '\0');
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        chunk.resize(static_cast<std::size_t>(in.gcount()));
        read_ += static_cast<std::streamoff>(chunk.size());
        partial_ += chunk;
        std::size_t start = 0;
        for (std::size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(partial_.substr(start, end - start));
        partial_.erase(0, start);
        return out;
    }

    // The end of the log that no line end closes yet.
    const std::string& partial() const { return partial_; }

private:
    std::filesystem::path path_;
    std::streamoff read_ = 0;
    std::string partial_;
};

}  // namespace qz::test
