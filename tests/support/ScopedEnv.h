#pragma once
// One environment variable changed for one scope.

#include <cstdlib>
#include <string>

#include "util/TestHooks.h"

namespace qz::test {

// Sets an environment variable for one scope and puts the old value back;
// the test hooks are read again each time.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value) setenv(name, value, 1);
        else unsetenv(name);
        reloadTestHooksForTest();
    }
    ~ScopedEnv() {
        if (had_) setenv(name_.c_str(), old_.c_str(), 1);
        else unsetenv(name_.c_str());
        reloadTestHooksForTest();
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

}  // namespace qz::test
