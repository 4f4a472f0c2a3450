#pragma once
// gzip (RFC 1952) decoding on top of stb_image's raw-deflate inflater.

#include <cstddef>
#include <cstdint>
#include <string>

namespace qz {

// Largest decoded size gzipDecode accepts, against decompression bombs.
inline constexpr std::size_t kGzipMaxDecodedBytes = 64u * 1024u * 1024u;

// Decodes one gzip member: checks the header, inflates, then checks the
// trailer's CRC-32 and length. Returns false (and leaves `out` empty) on any
// corruption or when the decoded size would exceed `maxBytes`.
bool gzipDecode(const std::uint8_t* data, std::size_t size, std::string& out,
                std::size_t maxBytes = kGzipMaxDecodedBytes);

// Registers gzipDecode with the HTTP client so that replies may be compressed.
void registerGzipDecoder();

}  // namespace qz
