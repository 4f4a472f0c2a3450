#pragma once
// The time the request worker keeps its schedule and its give-up window by,
// and the session client its deadlines: the steady clock, or a clock that a
// test holds still and moves by hand.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace qz {

class NetClock {
public:
    using time_point = std::chrono::steady_clock::time_point;

    virtual ~NetClock() = default;
    virtual time_point now() const { return std::chrono::steady_clock::now(); }
    // Waits on `cv` (its `lock` held) until `ready` holds or `at` has come
    // by this clock.
    virtual void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, time_point at,
                           const std::function<bool()>& ready) const {
        cv.wait_until(lock, at, ready);
    }

    // The steady clock, for the program itself.
    static const NetClock& steady() {
        static const NetClock clock;
        return clock;
    }
};

}  // namespace qz
