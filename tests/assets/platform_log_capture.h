#pragma once
// Environment and temporary-directory helpers for the platform tests.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/LogCapture.h"
#include "support/ScopedEnv.h"

namespace qz::test {

// A private temporary directory, removed with everything in it; `file`
// names a file inside it (ContentHelpers.h's TempDir, for the content tests,
// is a path ending in a slash).
class PlatformTempDir {
public:
    PlatformTempDir() {
        std::string tmpl = "/tmp/qz-platform.XXXXXX";
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~PlatformTempDir() {
        if (!path_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    PlatformTempDir(const PlatformTempDir&) = delete;
    PlatformTempDir& operator=(const PlatformTempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace qz::test
