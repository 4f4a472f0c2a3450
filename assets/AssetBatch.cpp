/*
 * Reads and writes the asset-batch reply. parseAssetBatch checks the magic, then moves one
 * position through the body with readU32 and readBytes, which advance it only on success;
 * encodeAssetBatch writes the same fields in the same order.
 */
#include "assets/AssetBatch.h"

#include <cstring>

namespace qz {

namespace {

bool readU32(const std::string& s, std::size_t& pos, std::uint32_t& v) {
    if (s.size() - pos < 4) return false;
    v = 0;
    // Lowest byte first: the hex bytes 10 02 00 00 give 0x10 + 0x200 = 528. Without the unsigned
    // char cast a byte from 0x80 up could sign-extend and set the higher bits.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[pos + i])) << (8 * i);
    pos += 4;
    return true;
}

bool readBytes(const std::string& s, std::size_t& pos, std::uint32_t n, std::string& out) {
    if (s.size() - pos < n) return false;
    out.assign(s, pos, n);
    pos += n;
    return true;
}

void putU32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

} // namespace

bool parseAssetBatch(const std::string& body, std::vector<AssetBatchEntry>& entries) {
    entries.clear();
    if (body.size() < 4 || std::memcmp(body.data(), "QZB1", 4) != 0) return false;
    std::size_t pos = 4;
    std::uint32_t count = 0;
    if (!readU32(body, pos, count)) return true;
    // count is only an upper limit: with count 3 and a body cut inside the third entry, two
    // entries are kept.
    for (std::uint32_t i = 0; i < count; ++i) {
        AssetBatchEntry e;
        std::uint32_t pathLen = 0, dataLen = 0;
        if (!readU32(body, pos, e.status) || !readU32(body, pos, pathLen) ||
            !readBytes(body, pos, pathLen, e.path) || !readU32(body, pos, dataLen) ||
            !readBytes(body, pos, dataLen, e.data))
            break;
        entries.push_back(std::move(e));
    }
    return true;
}

std::string encodeAssetBatch(const std::vector<AssetBatchEntry>& entries) {
    std::string out = "QZB1";
    putU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const auto& e : entries) {
        putU32(out, e.status);
        putU32(out, static_cast<std::uint32_t>(e.path.size()));
        out += e.path;
        putU32(out, static_cast<std::uint32_t>(e.data.size()));
        out += e.data;
    }
    return out;
}

} // namespace qz
