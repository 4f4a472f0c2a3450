#include "net/Gzip.h"

#include <array>
#include <limits>

#include "net/HttpClient.h"

extern "C" int stbi_zlib_decode_noheader_buffer(char* obuffer, int olen, const char* ibuffer, int ilen);

namespace qz {

namespace {

constexpr std::uint8_t kFlagHcrc = 0x02;
constexpr std::uint8_t kFlagExtra = 0x04;
constexpr std::uint8_t kFlagName = 0x08;
constexpr std::uint8_t kFlagComment = 0x10;
constexpr std::uint8_t kFlagReserved = 0xe0;

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::uint32_t readLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Skips a NUL-terminated header field; false when it runs off the end.
bool skipZeroTerminated(const std::uint8_t* data, std::size_t end, std::size_t& pos) {
    while (pos < end && data[pos] != 0) ++pos;
    if (pos >= end) return false;
    ++pos;
    return true;
}

}  // namespace

bool gzipDecode(const std::uint8_t* data, std::size_t size, std::string& out, std::size_t maxBytes) {
    out.clear();
    // 10-byte header + at least an empty deflate block + 8-byte trailer.
    if (!data || size < 18 || data[0] != 0x1f || data[1] != 0x8b || data[2] != 8) return false;
    std::uint8_t flags = data[3];
    if (flags & kFlagReserved) return false;
    const std::size_t trailer = size - 8;
    std::size_t pos = 10;
    if (flags & kFlagExtra) {
        if (pos + 2 > trailer) return false;
        std::size_t xlen = static_cast<std::size_t>(data[pos]) | static_cast<std::size_t>(data[pos + 1]) << 8;
        pos += 2;
        if (xlen > trailer - pos) return false;
        pos += xlen;
    }
    if ((flags & kFlagName) && !skipZeroTerminated(data, trailer, pos)) return false;
    if ((flags & kFlagComment) && !skipZeroTerminated(data, trailer, pos)) return false;
    if (flags & kFlagHcrc) {
        if (pos + 2 > trailer) return false;
        if ((crc32(data, pos) & 0xffff) != (static_cast<std::uint32_t>(data[pos]) | static_cast<std::uint32_t>(data[pos + 1]) << 8))
            return false;
        pos += 2;
    }
    if (pos >= trailer) return false;
    const std::uint32_t wantCrc = readLe32(data + trailer);
    const std::uint32_t wantSize = readLe32(data + trailer + 4);
    // ISIZE is the length modulo 2^32; the buffer is exactly that big, so a
    // stream that inflates to more than it claims fails instead of growing.
    if (wantSize > maxBytes || wantSize >= static_cast<std::uint32_t>(std::numeric_limits<int>::max())) return false;
    // The inflater reads a few bytes ahead of what it decodes, so it is given
    // the trailer too; it stops at the deflate stream's final block.
    const std::size_t compressed = size - pos;
    if (compressed > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    std::string buffer(static_cast<std::size_t>(wantSize) + 1, '\0');
    int got = stbi_zlib_decode_noheader_buffer(buffer.data(), static_cast<int>(buffer.size()),
                                               reinterpret_cast<const char*>(data + pos), static_cast<int>(compressed));
    if (got < 0 || static_cast<std::uint32_t>(got) != wantSize) return false;
    buffer.resize(static_cast<std::size_t>(got));
    if (crc32(reinterpret_cast<const std::uint8_t*>(buffer.data()), buffer.size()) != wantCrc) return false;
    out.swap(buffer);
    return true;
}

void registerGzipDecoder() {
    setHttpGzipDecoder([](const std::uint8_t* data, std::size_t size, std::string& out, std::size_t maxBytes) {
        return gzipDecode(data, size, out, maxBytes);
    });
}

}  // namespace qz
