/*
 * Exercises the interface synchronisation against a content server run by the tests, and judges it
 * by the files left on disk, the log lines and the number of object downloads. A test publishes a
 * manifest and its files, runs the sync on a temporary cache directory and reads the resulting
 * copy back as text. The server is shared by the whole suite, so its content is reset before each
 * test that uses the fixture. One test goes through the start-up call with a real window, and the
 * last checks only how environment variables choose the server address.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ContentHelpers.h"
#include "assets/DiskCache.h"
#include "support/SetAsideCopies.h"
#include "util/Files.h"
#include "app/render/Renderer.h"
#include "app/shell/UiSync.h"
#include "assets/UiSyncFiles.h"
#include "support/LogCapture.h"
#include "net/NetConfig.h"

namespace qz {
namespace {

namespace fs = std::filesystem;

// A read that does not succeed gives "<ausente>" instead of throwing, so a lost file shows up as
// an ordinary mismatch in the EXPECT_EQ that compares it.
std::string readText(const std::string& file) {
    std::vector<std::uint8_t> b;
    if (!readRegularFile(file, b, {.maxBytes = DiskCache::kMaxEntryBytes}).ok()) return "<ausente>";
    return {b.begin(), b.end()};
}

class UiSyncTest : public ::testing::Test {
protected:
    // gtest runs this pair once around the whole suite, so the tests share one server and what it
    // has published carries over unless it is reset.
    static void SetUpTestSuite() { server_ = new test::ContentServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(server_->running()) << server_->service().error();
        // Without the reset a test would start with the manifest of the one before it, and those
        // that expect a 404 first would find an interface to download.
        server_->control({{"op", "content-reset"}});
    }

    // The contents travel as base64 because PNG bytes are not valid UTF-8 and could not be put in
    // a JSON string. Files named in `corrupt` are the ones the tests expect to fail their hash
    // check.
    nlohmann::json publish(const std::string& version, const std::map<std::string, std::string>& files,
                           const std::vector<std::string>& corrupt = {}) {
        nlohmann::json f = nlohmann::json::object();
        for (auto& [p, data] : files) f[p] = test::base64(data);
        return nlohmann::json::parse(
            server_->control({{"op", "ui-publish"}, {"version", version}, {"files", f}, {"corrupt", corrupt}}));
    }
    // Takes the manifest as literal text, which allows manifests that publish could not produce,
    // such as broken JSON or one without a file list.
    void publishRaw(const std::string& raw) {
        server_->control({{"op", "ui-publish"}, {"version", "x"}, {"files", nlohmann::json::object()}, {"raw", raw}});
    }
    bool sync(const std::string& cache, std::string& uiDir) {
        return syncInterfaceFiles(server_->url(), cache, uiDir, nullptr);
    }
    // Object downloads since the last call.
    int objectGets() {
        auto log = server_->log();
        // Counting starts at the log position remembered by the previous call. After a first sync
        // of three files this gives 3; a second sync that asks only for the manifest adds a log
        // line but no object line, so it gives 0.
        int n = static_cast<int>(std::count_if(log.begin() + seen_, log.end(),
                                               [](const std::string& l) { return l.rfind("GET /ui/objects/", 0) == 0; }));
        // Moves past every line read, not just the object downloads. Tests must therefore call
        // this after each sync they want counted apart.
        seen_ = log.size();
        return n;
    }

    // The set covers a file at the root, two in subdirectories, binary data and a longer text. The
    // three contents differ, so each needs an object of its own.
    const std::map<std::string, std::string> v1_ = {
        {"index.rml", "<rml><body>ola</body></rml>"},
        {"img/a.png", test::solidPng(2, 2, 1, 2, 3, 255)},
        {"fonts/f.txt", std::string(5000, 'f')},
    };
    std::size_t seen_ = 0;
    static test::ContentServer* server_;
};

test::ContentServer* UiSyncTest::server_ = nullptr;

// Three syncs share one cache directory, each depending on what the one before left there.
TEST_F(UiSyncTest, FreshThenUpToDateThenChangedSync) {
    test::TempDir cache;
    publish("1", v1_);
    std::string uiDir;
    ASSERT_TRUE(sync(cache.path(), uiDir));
    EXPECT_EQ(cache.path() + "ui/", uiDir);
    for (auto& [p, data] : v1_) EXPECT_EQ(data, readText(uiDir + p)) << p;
    // The marker holds the version of the copy, so it also tells which publication the directory
    // came from.
    EXPECT_EQ("1", readText(uiDir + ".completo"));
    EXPECT_EQ(3, objectGets());

    // Nothing changed: only the manifest is fetched.
    std::string again;
    ASSERT_TRUE(sync(cache.path(), again));
    EXPECT_EQ(uiDir, again);
    EXPECT_EQ(0, objectGets());

    // One file changed on the server, another damaged locally: the first is
    // downloaded, the second restored from the verified object store.
    auto v2 = v1_;
    v2["index.rml"] = "<rml><body>nova</body></rml>";
    publish("2", v2);
    {
        // Overwriting the file in place keeps its name but changes its bytes, so checking only
        // that the file exists would miss the damage.
        FILE* f = std::fopen((uiDir + "img/a.png").c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs("estragado", f);
        std::fclose(f);
    }
    ASSERT_TRUE(sync(cache.path(), again));
    // Only index.rml has content the cache has never held. A count of 2 would mean the damaged
    // picture was downloaded again instead of being restored locally.
    EXPECT_EQ(1, objectGets());
    for (auto& [p, data] : v2) EXPECT_EQ(data, readText(uiDir + p)) << p;
    EXPECT_EQ("2", readText(uiDir + ".completo"));
}

// Whatever stands in a synchronised file's place that is not a file is set
// aside, and the verified file takes the name again.
TEST_F(UiSyncTest, ThingsInPlaceOfInterfaceFilesAreSetAsideAndReplaced) {
    // The directory is not empty, so a plain remove would not clear it. The link leads to a
    // readable regular file, so a check that follows links would see a file there and not the link
    // itself.
    struct Case {
        const char* name;
        const char* file;  // under the interface copy
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"directory", "index.rml", [](const std::string& p) { fs::create_directories(p + "/dentro"); }},
        {"fifo", "img/a.png", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"link", "fonts/f.txt",
         [](const std::string& p) {
             std::FILE* f = std::fopen((p + ".alvo").c_str(), "wb");
             ASSERT_NE(f, nullptr);
             std::fputs("alvo", f);
             std::fclose(f);
             // The link target is a bare file name, which resolves relative to the directory the
             // link is in.
             fs::create_symlink(fs::path(p + ".alvo").filename(), p);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir cache;
        publish("1", v1_);
        std::string uiDir;
        ASSERT_TRUE(sync(cache.path(), uiDir));
        const std::string file = uiDir + c.file;
        // The synchronised file has to go first, since mkfifo and create_symlink fail on a name
        // that is already taken.
        fs::remove(file);
        c.make(file);
        test::LogCapture log;
        std::string again;
        ASSERT_TRUE(sync(cache.path(), again)) << log.all();
        EXPECT_EQ(v1_.at(c.file), readText(file));
        const auto aside = test::setAsideCopies(fs::path(file).parent_path(), fs::path(file).filename().string());
        // Exactly one copy: the object was moved aside rather than deleted, and a single sync did
        // it once.
        EXPECT_EQ(aside.size(), 1u) << log.all();
        EXPECT_TRUE(log.contains("separado como")) << log.all();
    }
}

// Each bad manifest meets three states of the cache in turn: empty, where the sync fails; holding
// a complete copy, which is used; and holding a damaged copy, which is refused.
TEST_F(UiSyncTest, BrokenOrMissingManifestFallsBackToACheckedLocalCopy) {
    struct Case {
        const char* name;
        std::string raw;  // empty: no manifest at all (404)
        const char* line;
    } cases[] = {
        {"not json", "{files: nope", "UI: manifesto da interface invalido (JSON invalido)"},
        {"nested too deep", std::string(300, '[') + std::string(300, ']'),
         "UI: manifesto da interface invalido (aninhamento acima de 256 niveis)"},
        {"no file list", R"({"version": "9"})", "UI: manifesto da interface invalido (sem a lista files)"},
        {"array", "[1, 2]", "UI: manifesto da interface invalido (nao e um objeto JSON)"},
        {"missing", "", "UI: manifesto da interface indisponivel (HTTP 404)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir cache;
        server_->control({{"op", "content-reset"}});
        // The reset just before already leaves the server without a manifest, so the case with
        // empty text publishes nothing and gets the 404.
        if (!std::string(c.raw).empty()) publishRaw(c.raw);
        std::string uiDir;
        {
            test::LogCapture log;
            EXPECT_FALSE(sync(cache.path(), uiDir));  // nothing to fall back on
            EXPECT_TRUE(log.contains(c.line)) << log.all();
        }
        EXPECT_TRUE(uiDir.empty());

        publish("1", v1_);
        ASSERT_TRUE(sync(cache.path(), uiDir));
        server_->control({{"op", "content-reset"}});
        if (!std::string(c.raw).empty()) publishRaw(c.raw);
        std::string offline;
        EXPECT_TRUE(sync(cache.path(), offline));
        EXPECT_EQ(uiDir, offline);

        // A local copy that no longer matches its manifest is not used.
        FILE* f = std::fopen((uiDir + "index.rml").c_str(), "ab");
        ASSERT_NE(nullptr, f);
        std::fputs("x", f);
        std::fclose(f);
        offline.clear();
        EXPECT_FALSE(sync(cache.path(), offline));
    }
}

// The copy changes as a whole or not at all. Even index.rml, whose object is good, must not appear
// when img/a.png fails its hash.
TEST_F(UiSyncTest, WrongHashFailsWithoutTouchingTheInterfaceDirectory) {
    test::TempDir cache;
    publish("1", v1_, {"img/a.png"});
    std::string uiDir;
    test::LogCapture log;
    EXPECT_FALSE(sync(cache.path(), uiDir));
    EXPECT_TRUE(log.contains("UI: hash errado em img/a.png")) << log.all();
    EXPECT_FALSE(fs::exists(cache.path() + "ui/index.rml"));
    EXPECT_FALSE(fs::exists(cache.path() + "ui/img/a.png"));

    // With an earlier complete copy the program keeps using it, unchanged.
    publish("1", v1_);
    ASSERT_TRUE(sync(cache.path(), uiDir));
    auto v2 = v1_;
    v2["index.rml"] = "<rml>v2</rml>";
    v2["img/a.png"] = test::solidPng(1, 1, 9, 9, 9, 255);
    publish("2", v2, {"img/a.png"});
    std::string again;
    ASSERT_TRUE(sync(cache.path(), again));
    // Version 2 had a valid new index.rml, yet the old text is expected: mixing files of two
    // versions would break this loop.
    for (auto& [p, data] : v1_) EXPECT_EQ(data, readText(again + p)) << p;
    EXPECT_EQ("1", readText(again + ".completo"));
}

TEST_F(UiSyncTest, EntriesThatEscapeTheDirectoryAreRefused) {
    test::TempDir cache;
    // The cache sits one level down so that paths climbing out of it still land in the temporary
    // directory, where the checks below can find them and the clean-up removes them.
    const std::string inside = cache.path() + "sub/";
    fs::create_directories(inside);
    // The name with a NUL is built with its length, 3 + 1 + 5 = 9, because a plain literal would
    // end at "nul". The entry called .completo would replace the sync's own marker if it were
    // accepted.
    publish("1", {{"../fora.txt", "a"},
                  {"img/../../fora2.txt", "b"},
                  {"/tmp/qz-absoluto.txt", "c"},
                  {"img\\win.txt", "d"},
                  {std::string("nul\0x.txt", 9), "e"},
                  {".completo", "f"},
                  {"ok/bom.txt", "g"}});
    std::string uiDir;
    test::LogCapture log;
    // A refused entry is skipped and does not fail the sync, so the good file beside it still
    // arrives.
    ASSERT_TRUE(sync(inside, uiDir));
    EXPECT_TRUE(log.contains("UI: caminho recusado no manifesto: ../fora.txt")) << log.all();
    EXPECT_EQ("g", readText(uiDir + "ok/bom.txt"));
    // Reading "f" here would mean the published file had taken the marker's place.
    EXPECT_EQ("1", readText(uiDir + ".completo"));
    EXPECT_FALSE(fs::exists(inside + "fora.txt"));
    EXPECT_FALSE(fs::exists(inside + "fora2.txt"));
    EXPECT_FALSE(fs::exists(cache.path() + "fora.txt"));
    EXPECT_FALSE(fs::exists("/tmp/qz-absoluto.txt"));
    // Only the good file (and the marker) landed in the interface directory.
    int files = 0;
    for (auto& e : fs::recursive_directory_iterator(uiDir))
        if (e.is_regular_file()) ++files;
    EXPECT_EQ(2, files);

    // Dots are refused only as a whole path component, so "a..b.txt" passes while "a/../b" does
    // not. Empty components, as in "a//b" or "a/", are refused too.
    struct PathCase {
        const char* path;
        bool safe;
    } paths[] = {{"a.rml", true}, {"img/x/y.png", true}, {"a..b.txt", true}, {"", false}, {"/a", false},
                 {"a/../b", false}, {"./a", false}, {"a//b", false}, {"a/", false}, {"c:/x", false}, {"a\\b", false}};
    for (const auto& p : paths) EXPECT_EQ(p.safe, isSafeUiPath(p.path)) << p.path;
}

// The whole start-up call: worker plus splash on a real (hidden) window.
TEST_F(UiSyncTest, StartupCallDrawsItsSplashAndReportsTheOutcome) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL applies OpenGL attributes when a window is created, so this has to come before
    // SDL_CreateWindow.
    Renderer::setWindowAttributes();
    SDL_Window* window = SDL_CreateWindow("ui-sync", 0, 0, 160, 120, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(nullptr, window) << SDL_GetError();
    Renderer renderer;
    ASSERT_TRUE(renderer.init(window)) << renderer.lastError();
    // The start-up call takes no server address, so the environment is the way to point it at the
    // test server.
    setenv("QZ_UPDATE_URL", server_->url().c_str(), 1);

    test::TempDir cache;
    std::string uiDir;
    EXPECT_FALSE(syncInterfaceDocuments(window, renderer, cache.path(), uiDir));  // no manifest yet
    EXPECT_TRUE(uiDir.empty());
    publish("1", v1_);
    EXPECT_TRUE(syncInterfaceDocuments(window, renderer, cache.path(), uiDir));
    EXPECT_EQ(cache.path() + "ui/", uiDir);
    EXPECT_EQ(v1_.at("index.rml"), readText(uiDir + "index.rml"));

    // Closing the window during the sync gives up.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The event is queued before the call, so it is already waiting when the sync begins. The
    // result is false although the cache holds a complete copy.
    SDL_PushEvent(&quit);
    std::string other;
    EXPECT_FALSE(syncInterfaceDocuments(window, renderer, cache.path(), other));

    unsetenv("QZ_UPDATE_URL");
    // The renderer is shut down while its window still exists, and the video subsystem goes last.
    renderer.shutdown();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// QZ_UPDATE_URL wins over QZ_SERVER, and the built-in address is used when neither gives one. An
// empty value counts as not set.
TEST(UiSyncServer, UpdateServerSettingTakesPrecedence) {
    struct Case {
        const char* update;
        const char* server;
        std::string expect;
    } cases[] = {
        {"https://u.example", "https://s.example", "https://u.example"},
        {nullptr, "https://s.example", "https://s.example"},
        {"", nullptr, kDefaultServerUrl},
    };
    for (const auto& c : cases) {
        // Each case sets or removes both variables, so no value from the previous case or the
        // caller's environment can decide the result.
        if (c.update) setenv("QZ_UPDATE_URL", c.update, 1);
        else unsetenv("QZ_UPDATE_URL");
        if (c.server) setenv("QZ_SERVER", c.server, 1);
        else unsetenv("QZ_SERVER");
        EXPECT_EQ(c.expect, uiUpdateServerUrl());
    }
    unsetenv("QZ_UPDATE_URL");
    unsetenv("QZ_SERVER");
}

} // namespace
} // namespace qz
