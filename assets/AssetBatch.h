#pragma once
// The binary reply of the asset-batch request:
//   "QZB1", u32 count, then per entry: u32 status, u32 path length, path,
//   u32 data length, data (all integers little-endian).
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

struct AssetBatchEntry {
    std::uint32_t status = 0;
    std::string path;
    std::string data;
};

// Reads the entries in order and stops at the first one that is cut short;
// entries before it are kept. False when the magic is missing.
bool parseAssetBatch(const std::string& body, std::vector<AssetBatchEntry>& entries);

// Builds a reply in the same format (for tools and tests).
std::string encodeAssetBatch(const std::vector<AssetBatchEntry>& entries);

} // namespace qz
