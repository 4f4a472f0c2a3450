// Handing a poll reply's pushes to the event sink: a reply of 100 pushes,
// each carrying a record of some 300 members with 25 nested copies of it
// (about as large as the service's biggest replies get), delivered from a
// reply the caller keeps whole (every event's arguments copied) and from a
// reply whose events are taken out of it (moved). Each iteration gets a
// fresh copy of the parsed reply, made outside the timing, and frees it after
// the delivery; the sink keeps what it is given, as the network thread's
// queue does, and that is freed outside the timing. The counters report
// the heap allocations and bytes of one delivery. The iterations are few
// and fixed: the untimed copy of the reply costs more than the timed moves,
// and a count chosen from the timed part alone would run it thousands of
// times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/CountingNew.h"
#include "bench/support/SmokeRun.h"
#include "net/GameClient.h"

namespace {

using nlohmann::json;

json record(int depth) {
    json r = {{"name", "marca"}, {"resCode", "2060100100015"}};
    for (int i = 0; i < 300; ++i) r["n" + std::to_string(i)] = 1e308;
    if (depth > 0)
        for (int i = 0; i < 25; ++i) r["inner" + std::to_string(i)] = record(depth - 1);
    return r;
}

const json& pollReply() {
    static const json reply = [] {
        const json rec = record(1);
        json events = json::array();
        for (int i = 0; i < 100; ++i)
            events.push_back({{"name", "onPush" + std::to_string(i % 100)}, {"args", json::array({rec, 1, 2, 3})}});
        return json{{"ok", true}, {"cursor", 7}, {"envelope", {{"events", std::move(events)}}}};
    }();
    return reply;
}

template <typename Deliver>
void runDelivery(benchmark::State& state, Deliver deliver) {
    std::vector<std::pair<std::string, json>> queue;
    const qz::GameClient::EventSink sink = [&queue](const std::string& name, json args) {
        queue.emplace_back(name, std::move(args));
    };
    long long allocs = 0, bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        json reply = pollReply();
        queue.clear();
        queue.reserve(256);
        const long long allocs0 = qz::bench::heapAllocations(), bytes0 = qz::bench::heapBytes();
        state.ResumeTiming();
        benchmark::DoNotOptimize(deliver(reply, sink));
        reply = json();  // then the reply is freed, as the network thread frees it after the poll
        state.PauseTiming();
        allocs += qz::bench::heapAllocations() - allocs0;
        bytes += qz::bench::heapBytes() - bytes0;
        queue.clear();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_reply"] = static_cast<double>(allocs) / n;
    state.counters["alloc_MiB_per_reply"] = static_cast<double>(bytes) / n / (1024.0 * 1024.0);
}

// The reply stays whole for its caller: the arguments are copied.
void BM_PollReply_ArgumentsCopied(benchmark::State& state) {
    runDelivery(state, [](json& reply, const qz::GameClient::EventSink& sink) {
        return qz::GameClient::deliverEvents(reply, sink);
    });
}
// The caller reads none of the reply's events: the arguments are moved.
void BM_PollReply_ArgumentsTaken(benchmark::State& state) {
    runDelivery(state, [](json& reply, const qz::GameClient::EventSink& sink) {
        return qz::GameClient::takeEvents(reply, sink);
    });
}

BENCHMARK(BM_PollReply_ArgumentsCopied)->Unit(benchmark::kMillisecond)->Iterations(qz::bench::fixedIterations(20));
BENCHMARK(BM_PollReply_ArgumentsTaken)->Unit(benchmark::kMillisecond)->Iterations(qz::bench::fixedIterations(20));

}  // namespace
