#pragma once
// A fixed set of threads around one job queue (mutex + condition variable).
// The interface runtime keeps two: image decoding and interface-file reads.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qz {

class WorkerPool {
public:
    WorkerPool(std::string name, int threads);
    ~WorkerPool();  // finishes the job in hand, drops the queue, joins
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(std::function<void()> job);
    int threadCount() const { return static_cast<int>(threads_.size()); }
    // Blocks until the queue is empty and no job runs (tests, shutdown).
    void waitIdle();

private:
    void run();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace qz
