#pragma once
// A stand-in for the local demo's art folder, written by the test into the
// temporary folder and named in QZ_DEMO_ART while the fixture lives, so that
// the fake service serves the demo (its town, its players, its catalog)
// without the real art being installed. The hero's animation is all the
// service asks for to take the folder; a test writes whatever else it needs.
//
// As the first base of an end-to-end fixture it is made before the service
// starts and removed after the service stops:
//
//   class MyTest : public PanelEndToEndTest<DemoArtFolder> {};
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "support/TestDirName.h"

namespace qz::test {

// The folder itself, for a fixture that puts it beside another base: as the
// first base it is made before the fixture's service starts and removed
// after it stops. `prefix` names the folder, one a running test.
struct DemoArtFiles {
    explicit DemoArtFiles(const std::string& prefix) : root(runningTestTempDir(prefix)) {
        std::filesystem::remove_all(root);
        write("animations/hero.txt", "image=images/avatar/hero.png\n[stance]\nframes=1\n");
        setenv("QZ_DEMO_ART", root.c_str(), 1);
    }
    ~DemoArtFiles() {
        unsetenv("QZ_DEMO_ART");
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    DemoArtFiles(const DemoArtFiles&) = delete;
    DemoArtFiles& operator=(const DemoArtFiles&) = delete;

    // One file of the folder, `path` relative to it.
    void write(const std::string& path, const std::string& bytes) const {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << bytes;
    }

    std::filesystem::path root;
};

struct DemoArtFolder : ::testing::Test, DemoArtFiles {
    DemoArtFolder() : DemoArtFiles("qz-demo-art") {}
};

}  // namespace qz::test
