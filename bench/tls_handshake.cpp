// The client's TLS handshake against the loopback fake service (its own
// process, so the CPU figure is the client's alone): connect, handshake,
// close alert.
//   BM_TlsFullHandshake/0     full handshake, the service picks the group
//                             (x25519 first)
//   BM_TlsFullHandshake/1     full handshake, the service follows the client's
//                             order of groups and cipher suites
//   BM_TlsResumedHandshake/0  the session of the previous connection taken up
//                             again: no key exchange, no certificate check
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "net/Socket.h"
#include "net/Tls.h"
#include "tests/support/FakeService.h"

namespace {

qz::test::FakeService& service(bool clientOrder) {
    static std::unique_ptr<qz::test::FakeService> services[2];
    std::unique_ptr<qz::test::FakeService>& svc = services[clientOrder ? 1 : 0];
    if (!svc) {
        qz::test::FakeService::Options options;
        options.clientOrder = clientOrder;
        svc = std::make_unique<qz::test::FakeService>(options);
    }
    return *svc;
}

bool handshakeOnce(int port, std::string& error) {
    const qz::Deadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    qz::Socket socket;
    if (!socket.connect("127.0.0.1", port, deadline, error)) return false;
    qz::TlsSession tls;
    if (!tls.handshake(socket, "127.0.0.1", port, deadline, error)) return false;
    tls.closeNotify();
    return true;
}

void runHandshake(benchmark::State& state, bool resume) {
    qz::test::FakeService& svc = service(state.range(0) != 0);
    if (!svc.running()) {
        state.SkipWithError(svc.error().c_str());
        return;
    }
    std::string error;
    qz::tlsForgetSessions();
    if (!handshakeOnce(svc.port(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!resume) qz::tlsForgetSessions();
        if (!handshakeOnce(svc.port(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}

void BM_TlsFullHandshake(benchmark::State& state) { runHandshake(state, false); }
void BM_TlsResumedHandshake(benchmark::State& state) { runHandshake(state, true); }

BENCHMARK(BM_TlsFullHandshake)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TlsResumedHandshake)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
