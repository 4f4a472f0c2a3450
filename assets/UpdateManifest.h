#pragma once

#include <cstdint>
#include <string>

namespace qz {

// The entry of the update manifest that concerns this platform.
struct UpdatePackage {
    std::int64_t build = 0; // published build, digits yyyymmddhhmm
    std::string url;        // absolute http(s) URL or a path on the update server
    std::string sha256;     // 64 lower-case hex digits
    std::int64_t size = -1; // byte count, -1 when the manifest gives none
};

enum class ManifestResult { Ok, NoPackage, Malformed };

// Reads the update manifest
//   {"build": 202612170830, "packages": {"linux": {"url", "sha256", "size"?}, ...}}
// and picks the package of `platform`. Malformed and NoPackage set `error`
// to a short reason for the log.
ManifestResult parseUpdateManifest(const std::string& text, const std::string& platform, UpdatePackage& out,
                                   std::string& error);

// Splits a package URL into the base URL and the path for the HTTP client;
// a path ("/...") is resolved against `serverUrl`. False for anything else.
bool splitPackageUrl(const std::string& url, const std::string& serverUrl, std::string& base, std::string& path);

} // namespace qz
