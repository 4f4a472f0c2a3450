// Start-up decisions that depend only on their inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/StartupConfig.h"

namespace {

// A name outside the table comes back with its case kept, so "FreeBSD" stays "FreeBSD" while
// "Linux" becomes "linux".
TEST(PlatformWord, MapsSdlNamesAndPassesOthersUnchanged) {
    struct Case { const char* sdl; const char* word; bool mobile; };
    const Case cases[] = {
        {"Windows", "windows", false}, {"Mac OS X", "mac", false}, {"macOS", "mac", false},
        {"Linux", "linux", false},     {"Android", "android", true}, {"iOS", "ios", true},
        {"FreeBSD", "FreeBSD", false}, {"Emscripten", "Emscripten", false}, {"", "", false},
        {"linux", "linux", false},  // already a word: unchanged, still "linux"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdl);
        EXPECT_EQ(qz::platformWord(c.sdl), c.word);
        // The mobile check receives the mapped word, not SDL's name: "iOS" reaches it as "ios".
        EXPECT_EQ(qz::isMobilePlatform(qz::platformWord(c.sdl)), c.mobile);
    }
}

// Each side must lie from 1 to 16384, so 16384 passes and 16385 fails. Blanks may precede a
// number, but the lower-case x must directly follow the width.
TEST(WindowSize, ReadsWidthXHeightAndRejectsMalformedValues) {
    struct Case { const char* text; bool ok; int w, h; };
    const Case cases[] = {
        {"800x600", true, 800, 600},
        {"1920x1080", true, 1920, 1080},
        {" 640x 480", true, 640, 480},       // %d skips blanks
        {"+640x+480", true, 640, 480},
        {"1024x768junk", true, 1024, 768},    // the rest is ignored, as with "%dx%d"
        {"1x1", true, 1, 1},
        {"16384x16384", true, 16384, 16384},
        {"", false, 0, 0},
        {"800", false, 0, 0},
        {"800x", false, 0, 0},
        {"x600", false, 0, 0},
        {"800X600", false, 0, 0},
        {"800 x600", false, 0, 0},
        {"abcxdef", false, 0, 0},
        {"0x600", false, 0, 0},
        {"800x0", false, 0, 0},
        {"-800x600", false, 0, 0},
        {"16385x600", false, 0, 0},
        {"99999999999999999999x600", false, 0, 0},  // overflow
        {"800x-1", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from a real size shows that a rejected text writes neither output: "800x" must
        // leave 1280x720, not 800x720.
        int w = 1280, h = 720;
        EXPECT_EQ(qz::parseWindowSize(c.text, w, h), c.ok);
        EXPECT_EQ(w, c.ok ? c.w : 1280);
        EXPECT_EQ(h, c.ok ? c.h : 720);
    }
    // A null text is refused like a malformed one, again with both outputs untouched.
    int w = 1, h = 2;
    EXPECT_FALSE(qz::parseWindowSize(nullptr, w, h));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 2);
}

TEST(ServerUrl, ArgumentBeatsEnvironmentBeatsBuiltIn) {
    // Writable arrays, because argv is a char** and string literals are const.
    char prog[] = "quorvane", arg[] = "http://127.0.0.1:9000", empty[] = "";
    char* withArg[] = {prog, arg, nullptr};
    char* withEmptyArg[] = {prog, empty, nullptr};
    char* noArg[] = {prog, nullptr};
    struct Case { const char* env; int argc; char** argv; std::string want; };
    // argc counts the program name, so an argument exists only from argc 2 on. The last row passes
    // a null argv with argc 0, which must not be dereferenced.
    const std::vector<Case> cases = {
        {nullptr, 1, noArg, "https://built.in"},
        {"http://env:1", 1, noArg, "http://env:1"},
        {"http://env:1", 2, withArg, "http://127.0.0.1:9000"},
        {nullptr, 2, withArg, "http://127.0.0.1:9000"},
        {"", 1, noArg, "https://built.in"},              // empty variable: as if unset
        {"http://env:1", 2, withEmptyArg, "http://env:1"}, // empty argument: ignored
        {nullptr, 0, nullptr, "https://built.in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        // The built-in address is the fallback when neither the argument nor the variable holds
        // text.
        EXPECT_EQ(qz::chooseServerUrl("https://built.in", c.env, c.argc, c.argv), c.want);
    }
}

TEST(TrailingSeparator, AddsOneOnlyWhenMissingAndNeverMakesTheRoot) {
    EXPECT_EQ(qz::withTrailingSeparator("/tmp/cache"), "/tmp/cache/");
    EXPECT_EQ(qz::withTrailingSeparator("/tmp/cache/"), "/tmp/cache/");
    EXPECT_EQ(qz::withTrailingSeparator("ui"), "ui/");
    // Adding a separator here would turn an empty path into "/", the filesystem root.
    EXPECT_EQ(qz::withTrailingSeparator(""), "");
}

}  // namespace
