// gzip decoding: well-formed members decode, every kind of damage is refused.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/Gzip.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Independent encoder (zlib) so the decoder is checked against another implementation.
Bytes gzipWithZlib(const std::string& text, int level = Z_BEST_COMPRESSION) {
    // Value-initialising the stream leaves its allocator hooks null, which zlib reads as a request
    // for its default allocation functions.
    z_stream zs{};
    // A window-bits value of 31 is 15 plus 16: a 32 KiB window, with a gzip header and trailer in
    // place of the zlib ones.
    deflateInit2(&zs, level, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // Sized for the worst case, so one deflate call with Z_FINISH can write the whole member; the
    // vector is trimmed to total_out afterwards.
    Bytes out(deflateBound(&zs, text.size()) + 64);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Rebuilds a member with optional header fields (name, comment, extra, header CRC).
Bytes withHeaderFields(const Bytes& plain) {
    // The first 10 bytes are the fixed gzip header, and the deflate data follows at once because
    // the encoder set no optional fields. That is why the rest can be spliced back in from offset
    // 10.
    Bytes out(plain.begin(), plain.begin() + 10);
    // Header CRC, extra field, name and comment, in bit order. The fields themselves must follow
    // in the format's order: extra, name, comment, CRC.
    out[3] = 0x02 | 0x04 | 0x08 | 0x10;
    // The extra field starts with its length in two little-endian bytes, here 3.
    out.insert(out.end(), {3, 0, 'x', 'y', 'z'});
    for (char c : std::string("dados.json")) out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(0);
    for (char c : std::string("um comentário")) out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(0);
    // Covers every header byte written so far, including the changed flags, so it has to come
    // after the comment's terminator. Only the low 16 bits are stored, low byte first.
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, out.data(), static_cast<uInt>(out.size())));
    out.push_back(static_cast<std::uint8_t>(crc & 0xff));
    out.push_back(static_cast<std::uint8_t>((crc >> 8) & 0xff));
    out.insert(out.end(), plain.begin() + 10, plain.end());
    return out;
}

std::string sampleText() {
    std::string s;
    // The multiplier shares no factor with 1000, so each run of 1000 lines uses every number from
    // 0 to 999 once: 0, 919, 838 and so on.
    for (int i = 0; i < 5000; ++i) s += "linha " + std::to_string(i * 7919 % 1000) + " do arquivo\n";
    return s;
}

bool decode(const Bytes& b, std::string& out, std::size_t cap = qz::kGzipMaxDecodedBytes) {
    return qz::gzipDecode(b.data(), b.size(), out, cap);
}

TEST(Gzip, DecodesWellFormedMembers) {
    const std::string text = sampleText();
    // The binary payload passes its length explicitly, since its leading NUL would otherwise end
    // the string at once.
    struct Case {
        const char* name;
        std::string payload;
        bool fields;
    } cases[] = {
        {"text", text, false},
        {"empty", "", false},
        {"one byte", "a", false},
        {"binary", std::string("\0\x01\xff\x80", 4), false},
        {"header fields", text, true},
    };
    for (const Case& c : cases) {
        Bytes member = gzipWithZlib(c.payload);
        if (c.fields) member = withHeaderFields(member);
        // Old content shows that a successful decode replaces the output instead of appending to
        // it.
        std::string out = "stale";
        EXPECT_TRUE(decode(member, out)) << c.name;
        EXPECT_EQ(out, c.payload) << c.name;
    }
}

TEST(Gzip, RefusesDamagedMembers) {
    const Bytes good = gzipWithZlib(sampleText());
    auto changed = [&](std::size_t index, std::uint8_t value) {
        Bytes b = good;
        b[index] = value;
        return b;
    };
    // XOR with a non-zero mask always changes the byte, whatever the encoder put there.
    auto flipped = [&](std::size_t index) {
        Bytes b = good;
        b[index] ^= 0x5a;
        return b;
    };
    // The last 8 bytes are the trailer: CRC-32 from n - 8 and the decoded length from n - 4, both
    // little-endian.
    const std::size_t n = good.size();
    struct Case {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty input", {}},
        {"header only", Bytes(good.begin(), good.begin() + 10)},
        {"cut in the middle", Bytes(good.begin(), good.begin() + static_cast<long>(n / 2))},
        {"cut before the trailer", Bytes(good.begin(), good.end() - 4)},
        {"one byte short", Bytes(good.begin(), good.end() - 1)},
        {"bad magic", changed(0, 0x1e)},
        {"bad method", changed(2, 7)},
        {"reserved flag", changed(3, 0x20)},
        {"name flag without a name", changed(3, 0x08)},
        {"bad crc", flipped(n - 8)},
        {"bad length", flipped(n - 4)},
        {"corrupt deflate data", flipped(n / 2)},
        {"length claims less", [&] {
             Bytes b = good;
             // Declares a decoded length of 1 while the data and its CRC stay intact, so only the
             // length check can refuse it.
             b[n - 4] = 1, b[n - 3] = 0, b[n - 2] = 0, b[n - 1] = 0;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        EXPECT_FALSE(decode(c.data, out)) << c.name;
        // A refusal must also clear the output, so neither old content nor a partly decoded prefix
        // is left behind.
        EXPECT_TRUE(out.empty()) << c.name;
    }
}

TEST(Gzip, SizeCapStopsBombs) {
    // 80 MiB of zeros compress to well under 1 MiB: over the default cap.
    const Bytes bomb = gzipWithZlib(std::string(80u << 20, '\0'), Z_DEFAULT_COMPRESSION);
    // Confirms the input itself is small, so the refusal below is about the decoded size.
    ASSERT_LT(bomb.size(), 1u << 20);
    std::string out;
    EXPECT_FALSE(decode(bomb, out));
    EXPECT_TRUE(out.empty());

    // An explicit cap: just under the size fails, exactly the size passes.
    const Bytes small = gzipWithZlib(std::string(4096, 'q'));
    EXPECT_FALSE(decode(small, out, 4095));
    EXPECT_TRUE(decode(small, out, 4096));
    EXPECT_EQ(out.size(), 4096u);
}

}  // namespace
