// Runs one of the project's scripts (scripts/NAME) with python3 and keeps
// what it printed, standard error included, and how it ended.
#pragma once

#include "support/SourceDir.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace qz::test {

struct ScriptResult {
    int status = -1;  // the exit status, or -1 when it did not exit
    std::string output;
};

// `arguments` are put after the script's path as they stand (quote paths).
inline ScriptResult runScript(const std::string& name, const std::string& arguments) {
    const std::filesystem::path script = std::filesystem::path(sourceDir()) / "scripts" / name;
    const std::string command = "python3 '" + script.string() + "' " + arguments + " 2>&1";
    ScriptResult r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace qz::test
