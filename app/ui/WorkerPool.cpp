/*
 * Runs posted jobs on a fixed set of threads that share one queue, a running count and a stop flag
 * under a single mutex. post wakes one thread, run takes the oldest job and calls it outside the
 * lock, and waitIdle sleeps until queue and count are both empty or the pool stops.
 */
#include "app/ui/WorkerPool.h"

#include <SDL.h>

#include <exception>

namespace qz {

WorkerPool::WorkerPool(std::string name, int threads) : name_(std::move(name)) {
    if (threads < 1) threads = 1;
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return (jobs_.empty() && running_ == 0) || stopping_; });
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Raised under the same lock as the pop, so waitIdle can't see an empty queue while a
            // job just taken is not yet counted.
            ++running_;
        }
        // An exception leaving a thread's function would end the program.
        try {
            job();
        } catch (const std::exception& e) {
            SDL_Log("UI: tarefa de %s falhou: %s", name_.c_str(), e.what());
        } catch (...) {
            SDL_Log("UI: tarefa de %s falhou", name_.c_str());
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --running_;
        }
        idle_.notify_all();
    }
}

} // namespace qz
