// Feeds arbitrary bytes to the response parser, split at points taken from the
// input itself, then as if the peer closed the connection.

#include <cstddef>
#include <cstdint>

#include "net/HttpParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks the piece size and the body cap.
    const std::size_t piece = 1 + data[0] % 64;
    const std::size_t cap = (data[0] & 0x80) ? 64 : 1 << 16;
    qz::HttpResponseParser parser(cap, (data[0] & 0x40) != 0);
    const char* p = reinterpret_cast<const char*>(data + 1);
    std::size_t left = size - 1;
    while (left > 0 && !parser.done() && !parser.failed()) {
        std::size_t n = left < piece ? left : piece;
        std::size_t used = parser.feed(p, n);
        if (used > n) __builtin_trap();
        if (used < n && !parser.done() && !parser.failed()) __builtin_trap();
        p += n;
        left -= n;
    }
    parser.finishOnClose();
    if (parser.done() && parser.body().size() > cap) __builtin_trap();
    if (parser.done() == parser.failed()) __builtin_trap();
    (void)qz::findHttpHeader(parser.headers(), "content-type");
    return 0;
}
