// The real program hands the allocator's free pages back from a thread of
// its own, started with the program: by its first frame the client has that
// thread ("qz-heap"), and it wakes again and again to look at the free
// memory (its voluntary context switches keep growing: it sleeps a second
// between looks).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

// The voluntary context switches of the client's thread named `name`; -1
// when it has none.
long long wakesOfThread(pid_t pid, const std::string& name) {
    std::error_code ec;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm != name) continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stoll(line.substr(24));
    }
    return -1;
}

class HeapKeeperEndToEndTest : public LeanEndToEndTest<> {};

TEST_F(HeapKeeperEndToEndTest, TheProgramKeepsTheHeapFromAThreadOfItsOwn) {
    ASSERT_TRUE(start()) << client.error();
    // The thread is started and named before the program sets anything up,
    // so once the first frame is logged it is there: a client without it
    // fails at that line rather than at the wait's bound.
    const std::string firstFrame = "INICIO: primeiro quadro";
    long long first = -1;
    ASSERT_TRUE(client.waitUntil(
        [&] {
            return (first = wakesOfThread(client.pid(), "qz-heap")) >= 0 ||
                   log().find(firstFrame) != std::string::npos;
        },
        120))
        << "the client neither drew its first frame nor has a thread \"qz-heap\"\n" << log();
    if (first < 0) first = wakesOfThread(client.pid(), "qz-heap");
    ASSERT_GE(first, 0) << "no thread \"qz-heap\" in the client by its line \"" << firstFrame << "\"\n" << log();
    // Three more looks at the heap.
    EXPECT_TRUE(client.waitUntil([&] { return wakesOfThread(client.pid(), "qz-heap") >= first + 3; }, 120))
        << "the thread stopped waking after " << first << " wakes";
}

}  // namespace
}  // namespace qz::test
