/*
 * Keeps one log for the whole process, built on first use.
 */
#include "RecordingPanel.h"

namespace qz::test {

std::vector<std::string>& panelLog() {
    static std::vector<std::string> log;
    return log;
}

}  // namespace qz::test
