/*
 * Checks the path rules, colour filter and threaded store behind interface pictures. The plain
 * tests call free functions on strings and single pixels; the fixture tests write small PNGs to a
 * temporary directory, build a store over it and make it the active one, so that free functions
 * such as preloadUiImage reach the store the tests also query directly. Loading runs on the
 * store's threads, so a test asks for pictures, calls waitIdle and then checks the results. The
 * active store and the switch for keeping decoded pictures are set outside any one store object,
 * so tests that change them have to mind the order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <stb_image_write.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/UiImages.h"

namespace {

using Px = std::array<std::uint8_t, 4>;

TEST(UiColorFilter, RecoloursPremultipliedPixels) {
    struct Case { const char* name; std::string path; Px in; Px out; };
    // The h value is an angle in thousandths of a degree and b a percentage. With the usual hue
    // rotation weights, half a turn of pure red gives red a negative value, cut to 0, while green
    // and blue get 0.426 * 255 = 108.6, rounded to 109. A premultiplied channel may not exceed its
    // alpha: 100 doubled is 200, cut to 128, while 10 becomes 20.
    const Case cases[] = {
        {"no suffix leaves pixels", "img/a.png", {200, 100, 50, 255}, {200, 100, 50, 255}},
        {"zero turn is identity", "img/a.png#cf=h0", {200, 100, 50, 255}, {200, 100, 50, 255}},
        {"half turn of red", "img/a.png#cf=h180000", {255, 0, 0, 255}, {0, 109, 109, 255}},
        {"brightness halves", "img/a.png#cf=h0,b50", {200, 100, 50, 255}, {100, 50, 25, 255}},
        {"clamped to alpha", "img/a.png#cf=h0,b200", {100, 90, 10, 128}, {128, 128, 20, 128}},
        {"transparent untouched", "img/a.png#cf=h90000,b300", {10, 20, 30, 0}, {10, 20, 30, 0}},
        {"query before suffix", "npc/1.png?v=x#cf=h-180000", {255, 0, 0, 255}, {0, 109, 109, 255}},
        {"malformed number ignored", "img/a.png#cf=hx", {1, 2, 3, 255}, {1, 2, 3, 255}},
    };
    for (const Case& c : cases) {
        // The filter writes into the buffer it is given, so it works on a copy and the table stays
        // const.
        Px p = c.in;
        qz::applyUiColorFilter(c.path, p.data(), 1, 1);
        EXPECT_EQ(p, c.out) << c.name;
    }
    qz::UiColorFilter f = qz::parseUiColorFilter("x.png#cf=h123456,b80");
    EXPECT_TRUE(f.active);
    EXPECT_DOUBLE_EQ(f.hueDegrees, 123.456);
    EXPECT_DOUBLE_EQ(f.brightness, 0.8);
    // Without a suffix the call returns false and has to leave the pixel pointer alone, which is
    // null here.
    EXPECT_FALSE(qz::applyUiColorFilter(std::string("x.png"), nullptr, 1, 1));
}

// A key keeps its query and colour suffix, so differently coloured versions of one file get
// separate keys; uiImageFile cuts both off to name the file itself.
TEST(UiImageKeys, DropLeadingSlashAndInterfaceDirectory) {
    EXPECT_EQ(qz::uiImageKey("/icon/item/I_1.png", "/srv/ui/"), "icon/item/I_1.png");
    EXPECT_EQ(qz::uiImageKey("/srv/ui/img/x.png", "/srv/ui/"), "img/x.png");
    EXPECT_EQ(qz::uiImageKey("img/x.png#cf=h5", "/srv/ui/"), "img/x.png#cf=h5");
    EXPECT_EQ(qz::uiImageFile("npc/0.png?v=npc-hd-v42#cf=h1"), "npc/0.png");
    EXPECT_EQ(qz::uiImageFile("img/x.png"), "img/x.png");
}

class UiImageStoreTest : public ::testing::Test {
protected:
    // Frames 1 and 3 exist while 0, 2 and 4 are left out, which the frame fallback test relies on.
    // The process id in the directory name keeps test processes that run at once apart.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("qz-ui-images-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "anim");
        uiDir = dir.string() + "/";
        for (int k : {1, 3}) writePng(uiDir + "anim/" + std::to_string(k) + ".png", 4, 4);
        writePng(uiDir + "anim/tiny.png", 1, 1);
        writePng(uiDir + "other.png", 2, 2);
        std::FILE* f = std::fopen((uiDir + "anim/bad.png").c_str(), "wb");
        std::fputs("not an image", f);
        std::fclose(f);
        store = std::make_unique<qz::UiImageStore>(uiDir);
        qz::setActiveUiImageStore(store.get());
    }
    void TearDown() override {
        store.reset();
        std::filesystem::remove_all(dir);
    }
    // Fills every byte, alpha included, with 200; a 4 by 4 picture takes 64 bytes in rows of 16. A
    // failed ASSERT_NE returns from this helper only, so the caller goes on with the test marked
    // as failed.
    static void writePng(const std::string& path, int w, int h) {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4), 200);
        ASSERT_NE(stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4), 0);
    }
    std::filesystem::path dir;
    std::string uiDir;
    std::unique_ptr<qz::UiImageStore> store;
};

TEST_F(UiImageStoreTest, PoolsHaveTheirSizes) {
    EXPECT_EQ(store->fileThreadCount(), 6);
    EXPECT_GE(store->decodeThreadCount(), 2);
    EXPECT_LE(store->decodeThreadCount(), 4);
}

TEST_F(UiImageStoreTest, ReadinessFollowsFilesAndDecodedSize) {
    EXPECT_FALSE(qz::isUiImageReady("anim/1.png"));  // never asked for
    for (const char* p : {"/anim/1.png", "anim/tiny.png", "anim/bad.png", "anim/missing.png", "../etc/passwd"})
        qz::preloadUiImage(p);
    // The requests are worked off on other threads; asking before this returns could find a good
    // picture not ready yet.
    store->waitIdle();
    EXPECT_TRUE(qz::isUiImageReady("anim/1.png"));
    // The absolute path reduces to the same key, so this finds the picture requested as
    // /anim/1.png.
    EXPECT_TRUE(qz::isUiImageReady(uiDir + "anim/1.png"));
    EXPECT_FALSE(qz::isUiImageReady("anim/tiny.png"));    // one pixel does not count
    EXPECT_FALSE(qz::isUiImageReady("anim/bad.png"));     // undecodable
    EXPECT_FALSE(qz::isUiImageReady("anim/missing.png"));
    EXPECT_FALSE(qz::isUiImageReady("../etc/passwd"));    // outside the interface directory
    int w = 0, h = 0;
    EXPECT_TRUE(store->imageSize("anim/1.png", w, h));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
}

TEST_F(UiImageStoreTest, FetcherSuppliesFilesMissingLocally) {
    std::vector<std::uint8_t> png;
    {
        std::FILE* f = std::fopen((uiDir + "other.png").c_str(), "rb");
        int c;
        while ((c = std::fgetc(f)) != EOF) png.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    std::string asked;
    // Runs on a store thread and refers to locals of the test, so waitIdle has to return before
    // `asked` is read or the test body ends. The bytes handed over are those of other.png, a valid
    // picture, under a name that has no local file.
    store->setFetcher([&](const std::string& key, std::vector<std::uint8_t>& out) {
        asked = key;
        out = png;
        return true;
    });
    qz::preloadUiImage("/icon/item/I_7.png?v=3");
    store->waitIdle();
    // The fetcher gets the key, not the file name: the leading slash is gone but the query stays.
    EXPECT_EQ(asked, "icon/item/I_7.png?v=3");
    EXPECT_TRUE(qz::isUiImageReady("icon/item/I_7.png?v=3"));
}

TEST_F(UiImageStoreTest, CacheRootServesPlainFileNamesOnly) {
    // A second directory beside the interface one, with a picture in it, one
    // in a folder below it and one beside it outside.
    const std::filesystem::path cache = dir / "cache";
    std::filesystem::create_directories(cache / "sub");
    writePng((cache / "chart-1.png").string(), 3, 2);
    writePng((cache / "sub" / "deep.png").string(), 3, 2);
    // The interface directory is the parent of the cache directory, so this file is exactly what
    // root + "../outside.png" would reach if the path were followed.
    writePng((dir / "outside.png").string(), 3, 2);
    std::vector<std::string> fetched;
    store->setFetcher([&](const std::string& key, std::vector<std::uint8_t>&) {
        fetched.push_back(key);
        return false;
    });
    store->setCacheRoot(cache.string());  // the separator is added
    const std::string root = cache.string() + "/";
    struct Case { const char* name; std::string path; bool shown; };
    const Case cases[] = {
        {"plain name", root + "chart-1.png", true},
        {"missing file", root + "none.png", false},
        {"folder below", root + "sub/deep.png", false},
        {"climbs out", root + "../outside.png", false},
        {"backslash", root + "..\\outside.png", false},
        {"suffix", root + "chart-1.png#cf=h5", false},
        {"the root itself", root, false},
    };
    for (const Case& c : cases) qz::preloadUiImage(c.path);
    store->waitIdle();
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(store->imageSize(c.path, w, h), c.shown) << c.name;
        // Packs both sides into one number: 3 by 2 gives 3 * 10 + 2 = 32, while swapped sides
        // would give 23.
        if (c.shown) EXPECT_EQ(w * 10 + h, 32) << c.name;
    }
    // Six of the seven paths show nothing, and a store that fell back to the fetcher for them
    // would have left their keys here.
    EXPECT_TRUE(fetched.empty()) << "cache pictures are never asked of the server";
}

TEST_F(UiImageStoreTest, ReadyFramePathFallbackOrder) {
    // Frames 1 and 3 of 0..4 exist; "other.png" is ready but outside "anim/".
    qz::readyFramePath("anim/", 0, 5, ".png");
    // The call above is made for its side effect: it requests all five frames, and its result is
    // dropped because they may not have loaded yet.
    qz::preloadUiImage("other.png");
    store->waitIdle();
    struct Case { const char* name; int n; std::string fallback; std::string expected; };
    // The order is frame n, then a ready fallback from the same directory, then the frames after n
    // in a circle. With n = 0 the fallback anim/3.png wins over the nearer frame 1; with n = 4 the
    // search goes on to 0, which is missing, and stops at 1.
    const Case cases[] = {
        {"asked frame ready", 3, "", "anim/3.png"},
        {"ready fallback in the same directory", 0, "anim/3.png", "anim/3.png"},
        {"fallback outside the directory ignored", 0, "other.png", "anim/1.png"},
        {"fallback not ready ignored", 2, "anim/4.png", "anim/3.png"},
        {"next ready frame after n", 2, "", "anim/3.png"},
        {"wraps around", 4, "", "anim/1.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(qz::readyFramePath("anim/", c.n, 5, ".png", c.fallback), c.expected) << c.name;
    EXPECT_EQ(qz::readyFramePath("none/", 2, 3, ".png"), "none/2.png");
    store->waitIdle();
    EXPECT_EQ(qz::readyFramePath("none/", 2, 3, ".png"), "none/2.png");  // nothing loads: frame n
}

// A picture counts as loading from its request until it is decoded or has
// failed: a screenshot that waits for the count to reach 0 shows every
// picture its documents asked for. The fetch of a server picture is held
// open here, so the count is seen while that picture is on its way.
TEST_F(UiImageStoreTest, LoadingCountsPicturesUntilDecodedOrFailed) {
    std::mutex gate;
    // Locked before the fetcher is set, so the fetch cannot get past the gate until the unlock
    // below.
    std::unique_lock<std::mutex> held(gate);
    std::atomic<bool> asked{false};
    store->setFetcher([&](const std::string&, std::vector<std::uint8_t>&) {
        asked = true;
        std::lock_guard<std::mutex> wait(gate);  // until the test lets it go
        return false;
    });
    EXPECT_EQ(store->loadingCount(), 0);
    EXPECT_EQ(qz::uiImagesLoading(), 0);
    for (const char* p : {"anim/1.png", "anim/tiny.png", "anim/bad.png", "../etc/passwd", "icon/item/I_9.png"})
        qz::preloadUiImage(p);
    qz::preloadUiImage("anim/1.png");  // asked twice, counted once
    while (!asked) std::this_thread::yield();
    // Only bounds can be checked here, since the local pictures may or may not be finished;
    // counting anim/1.png twice could give 6.
    EXPECT_GE(qz::uiImagesLoading(), 1) << "the held server picture is on its way";
    EXPECT_LE(qz::uiImagesLoading(), 5);
    // Has to come before waitIdle, which would otherwise wait for a fetch that is itself waiting
    // for this thread.
    held.unlock();
    store->waitIdle();
    // Decoded, too small, undecodable, refused and not found: all done.
    EXPECT_EQ(store->loadingCount(), 0);
    EXPECT_EQ(qz::uiImagesLoading(), 0);
    qz::preloadUiImage("other.png");
    store->waitIdle();
    EXPECT_EQ(qz::uiImagesLoading(), 0);
    qz::setActiveUiImageStore(nullptr);
    EXPECT_EQ(qz::uiImagesLoading(), 0) << "no store, nothing loading";
}

// Kept pictures go from one store to the next only while the file still
// holds the bytes they were decoded from.
TEST_F(UiImageStoreTest, KeptPicturesFollowTheirFiles) {
    // Static, so it carries over from store to store; it is switched off at the end so that later
    // tests in the process run without it.
    qz::UiImageStore::keepDecodedPictures(true);
    // The third step is the one that catches a stale picture: reusing the kept one would report 4
    // by 4 instead of 3 by 5.
    const struct {
        int writeW, writeH;  // the file rewritten first when not 0
        const char* path;
        int w, h;
    } steps[] = {
        {0, 0, "anim/1.png", 4, 4},    // decoded and kept
        {0, 0, "/anim/1.png", 4, 4},   // the same key: taken
        {3, 5, "anim/1.png", 3, 5},    // the file changed: decoded anew
        {0, 0, "anim/1.png", 3, 5},
        {0, 0, "anim/bad.png", 0, 0},  // undecodable every time
        {0, 0, "anim/bad.png", 0, 0},
    };
    for (const auto& step : steps) {
        if (step.writeW) writePng(uiDir + "anim/1.png", step.writeW, step.writeH);
        store = std::make_unique<qz::UiImageStore>(uiDir);
        int w = 0, h = 0;
        // Nothing is preloaded here, so this first call is what requests the picture; its answer
        // is ignored, and the call after waitIdle is the one checked.
        store->imageSize(step.path, w, h);
        store->waitIdle();
        EXPECT_EQ(store->imageSize(step.path, w, h), step.w > 0) << step.path;
        EXPECT_EQ(w, step.w) << step.path;
        EXPECT_EQ(h, step.h) << step.path;
    }
    qz::UiImageStore::keepDecodedPictures(false);
}

TEST(UiImageStoreInactive, HelpersWithoutARuntimeAnswerSafely) {
    qz::setActiveUiImageStore(nullptr);
    qz::preloadUiImage("img/x.png");
    EXPECT_FALSE(qz::isUiImageReady("img/x.png"));
    // The fallback d/0.png does not count as ready without a store, so the answer is frame n
    // itself.
    EXPECT_EQ(qz::readyFramePath("d/", 1, 3, ".png", "d/0.png"), "d/1.png");
}

} // namespace
