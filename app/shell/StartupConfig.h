#pragma once
// The small decisions of start-up that depend only on their inputs: the
// platform word, the window size, the game-service URL and path spelling.
#include <string>

namespace qz {

inline constexpr int kDefaultWindowWidth = 1280;
inline constexpr int kDefaultWindowHeight = 720;
// Larger requests are typing mistakes; no window system accepts them anyway.
inline constexpr int kMaxWindowSide = 16384;

// Lower-case platform word from SDL's platform name: "windows", "mac",
// "linux", "android", "ios"; any other name passes unchanged.
std::string platformWord(const std::string& sdlPlatformName);
bool isMobilePlatform(const std::string& word);

// Reads "<width>x<height>" (as "%dx%d" does: leading blanks and a sign are
// allowed, anything after the height is ignored). False, leaving the outputs
// untouched, when the text does not parse or a side is not in 1..kMaxWindowSide.
bool parseWindowSize(const char* text, int& width, int& height);

// The built-in URL, replaced by a non-empty QZ_SERVER value (envServer, may be
// null), replaced in turn by a non-empty first command-line argument.
std::string chooseServerUrl(const char* builtIn, const char* envServer, int argc, char** argv);

// The directory path with a '/' appended when it does not end with one; an
// empty path stays empty (it must never turn into the root directory).
std::string withTrailingSeparator(std::string dir);

}  // namespace qz
