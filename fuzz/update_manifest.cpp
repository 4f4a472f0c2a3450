// Arbitrary text as the update manifest: it is either refused with a reason
// or yields a package entry that satisfies what the updater relies on.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/UpdateManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    qz::UpdatePackage pkg;
    std::string why;
    const qz::ManifestResult r = qz::parseUpdateManifest(text, "linux", pkg, why);
    if (r != qz::ManifestResult::Ok) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    if (pkg.build <= 0 || pkg.url.empty() || pkg.sha256.size() != 64 || pkg.size < -1) __builtin_trap();
    for (char c : pkg.sha256)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) __builtin_trap();
    std::string base, path;
    if (qz::splitPackageUrl(pkg.url, "https://upd.example", base, path) && (base.empty() || path.empty() || path[0] != '/'))
        __builtin_trap();
    return 0;
}
