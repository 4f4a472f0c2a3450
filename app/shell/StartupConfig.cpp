/*
 * Turns the raw start-up inputs into checked values without touching any global setting. Bad or
 * missing input yields a false result, an unchanged name or the earlier choice.
 */
#include "app/shell/StartupConfig.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace qz {

std::string platformWord(const std::string& name) {
    if (name == "Windows") return "windows";
    if (name == "Mac OS X" || name == "macOS") return "mac";
    if (name == "Linux") return "linux";
    if (name == "Android") return "android";
    if (name == "iOS") return "ios";
    return name;
}

// Expects the word from platformWord: SDL's own "Android" with a capital would not match.
bool isMobilePlatform(const std::string& word) { return word == "android" || word == "ios"; }

namespace {

// One "%d": blanks, optional sign, at least one digit; no overflow.
bool readInt(const char*& p, long& out) {
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* digits = p;
    if (*digits == '+' || *digits == '-') ++digits;
    // strtol returns 0 when it finds no digits, so their presence is checked first to tell that
    // from a real zero.
    if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(p, &end, 10);
    // A long can be wider than an int, so the int range is checked as well as strtol's own
    // overflow.
    if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return false;
    out = v;
    p = end;
    return true;
}

}  // namespace

bool parseWindowSize(const char* text, int& width, int& height) {
    if (!text) return false;
    const char* p = text;
    long w = 0, h = 0;
    if (!readInt(p, w)) return false;
    // The separator must follow the width directly: "1280x 720" parses, because blanks are skipped
    // before a number, but "1280 x720" does not.
    if (*p != 'x') return false;
    ++p;
    if (!readInt(p, h)) return false;
    if (w < 1 || h < 1 || w > kMaxWindowSide || h > kMaxWindowSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::string chooseServerUrl(const char* builtIn, const char* envServer, int argc, char** argv) {
    std::string url = builtIn ? builtIn : "";
    if (envServer && *envServer) url = envServer;
    // Checked last so that the argument wins over both the environment and the built-in address.
    if (argc > 1 && argv && argv[1] && *argv[1]) url = argv[1];
    return url;
}

std::string withTrailingSeparator(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

}  // namespace qz
