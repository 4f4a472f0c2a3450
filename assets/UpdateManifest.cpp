#include "assets/UpdateManifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "util/Json.h"

namespace qz {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxUrl = 2048;

bool isHex64(const std::string& s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool plainUrlText(const std::string& s) {
    return !s.empty() && s.size() <= kMaxUrl &&
           std::none_of(s.begin(), s.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

ManifestResult parseUpdateManifest(const std::string& text, const std::string& platform, UpdatePackage& out,
                                   std::string& error) {
    std::string why;
    const Json j = jsonParse(text, &why);
    if (!j.is_object()) {
        error = j.is_discarded() ? why : "nao e um objeto JSON";
        return ManifestResult::Malformed;
    }
    const auto build = j.find("build");
    if (build == j.end() || !build->is_number_integer() || jsonAsInt64(*build) <= 0) {
        error = "campo build ausente ou invalido";
        return ManifestResult::Malformed;
    }
    const auto packages = j.find("packages");
    if (packages == j.end() || !packages->is_object()) {
        error = "campo packages ausente ou invalido";
        return ManifestResult::Malformed;
    }
    const auto entry = packages->find(platform);
    if (entry == packages->end()) {
        error = "nenhum pacote para " + platform;
        return ManifestResult::NoPackage;
    }
    if (!entry->is_object()) {
        error = "pacote de " + platform + " nao e um objeto";
        return ManifestResult::Malformed;
    }
    const auto url = entry->find("url");
    if (url == entry->end() || !url->is_string() || !plainUrlText(jsonAsString(*url))) {
        error = "url do pacote ausente ou invalida";
        return ManifestResult::Malformed;
    }
    const std::string u = jsonAsString(*url);
    if (!startsWith(u, "https://") && !startsWith(u, "http://") && !(startsWith(u, "/") && !startsWith(u, "//"))) {
        error = "url do pacote com esquema nao aceito";
        return ManifestResult::Malformed;
    }
    const auto sha = entry->find("sha256");
    if (sha == entry->end() || !sha->is_string() || !isHex64(jsonAsString(*sha))) {
        error = "sha256 do pacote ausente ou invalido";
        return ManifestResult::Malformed;
    }
    std::int64_t size = -1;
    if (const auto s = entry->find("size"); s != entry->end()) {
        if (!s->is_number_integer() || jsonAsInt64(*s) < 0) {
            error = "size do pacote invalido";
            return ManifestResult::Malformed;
        }
        size = jsonAsInt64(*s);
    }
    out.build = jsonAsInt64(*build);
    out.url = u;
    out.sha256 = jsonAsString(*sha);
    std::transform(out.sha256.begin(), out.sha256.end(), out.sha256.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    out.size = size;
    return ManifestResult::Ok;
}

bool splitPackageUrl(const std::string& url, const std::string& serverUrl, std::string& base, std::string& path) {
    if (startsWith(url, "/") && !startsWith(url, "//")) {
        base = serverUrl;
        while (!base.empty() && base.back() == '/') base.pop_back();
        path = url;
        return !base.empty();
    }
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    const std::string s = url.substr(0, scheme);
    if (s != "https" && s != "http") return false;
    const std::size_t slash = url.find('/', scheme + 3);
    if (slash == scheme + 3) return false; // no host
    base = url.substr(0, slash);
    path = slash == std::string::npos ? std::string("/") : url.substr(slash);
    return true;
}

} // namespace qz
