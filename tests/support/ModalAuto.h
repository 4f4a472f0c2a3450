// Answers the game's modal dialogs by themselves for one scope, through the
// QZ_MODAL_AUTO hook: "N" takes option N - 1 and confirms, "0" cancels.
#pragma once

#include <cstdlib>

#include "util/TestHooks.h"

namespace qz::test {

class ModalAuto {
public:
    explicit ModalAuto(const char* value) {
        setenv("QZ_MODAL_AUTO", value, 1);
        qz::reloadTestHooksForTest();
    }
    ~ModalAuto() {
        unsetenv("QZ_MODAL_AUTO");
        qz::reloadTestHooksForTest();
    }
    ModalAuto(const ModalAuto&) = delete;
    ModalAuto& operator=(const ModalAuto&) = delete;
};

}  // namespace qz::test
