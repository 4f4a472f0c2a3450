#pragma once
// The running test's name as one file name: "<suite><sep><test>", with the
// '/' of parameterised names (and anything else a file name should not
// hold) made '_'. A folder named from it is one level deep, so that removing
// it leaves nothing behind in the temporary folder.
#include <cctype>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace qz::test {

inline std::string fileSafe(std::string s) {
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    return s;
}

inline std::string runningTestName(const char* sep = "-") {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return fileSafe(info->test_suite_name()) + sep + fileSafe(info->name());
}

// "<prefix>-<pid>-<suite>-<test>" right under the temporary folder.
inline std::filesystem::path runningTestTempDir(const std::string& prefix) {
    return std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()) + "-" + runningTestName());
}

}  // namespace qz::test
