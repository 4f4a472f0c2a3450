// Content-server pictures of interface documents: fetched once through the
// interface image store's file pool, kept on disk, never sent with their
// colour-filter suffix, and refused or logged when they cannot be had.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ui/UiImages.h"
#include "app/ui/UiContentFetch.h"
#include "assets/DiskCache.h"
#include "tests/assets/ContentHelpers.h"
#include "support/LogCapture.h"

namespace qz::test {
namespace {

class UiContentFetchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.running()) << server.service().error(); }

    int requestsFor(const std::string& path) {
        int n = 0;
        for (const std::string& line : server.log())
            if (line == "GET " + path) ++n;
        return n;
    }

    ContentServer server;
    TempDir uiDir;
    TempDir cache;
};

TEST_F(UiContentFetchTest, PictureIsDownloadedOnceThenServedFromTheDisk) {
    server.put("/icon/item/ITEM_000123.png", solidPng(4, 2, 200, 10, 10, 255));
    {
        UiImageStore store(uiDir.path(), 2);
        auto fetch = UiContentFetch::install(store, server.url(), cache.path());
        int w = 0, h = 0;
        store.preload("/icon/item/ITEM_000123.png#cf=h30000");
        store.waitIdle();
        ASSERT_TRUE(store.imageSize("/icon/item/ITEM_000123.png#cf=h30000", w, h));
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 2);
        UiContentFetch::uninstall(store, fetch);
    }
    // The suffix stayed on this side; the request carried the bare path.
    EXPECT_EQ(requestsFor("/icon/item/ITEM_000123.png"), 1);

    // A later run with the server gone still has the picture.
    server.control({{"op", "content-drop"}, {"path", "/icon/item/ITEM_000123.png"}});
    UiImageStore store(uiDir.path(), 2);
    auto fetch = UiContentFetch::install(store, "https://127.0.0.1:1", cache.path());
    store.preload("/icon/item/ITEM_000123.png");
    store.waitIdle();
    EXPECT_TRUE(store.isReady("/icon/item/ITEM_000123.png"));
    UiContentFetch::uninstall(store, fetch);
}

TEST_F(UiContentFetchTest, PicturesShareOneConnectionThatOutlivesTheServersRestart) {
    UiImageStore store(uiDir.path(), 2);
    auto fetch = UiContentFetch::install(store, server.url(), "");
    const std::string before[] = {"/icon/a/um.png", "/icon/a/dois.png", "/icon/a/tres.png"};
    const std::string after = "/icon/a/quatro.png";
    for (const std::string& path : before) server.put(path, solidPng(2, 2, 9, 9, 9, 255));
    for (const std::string& path : before) {
        store.preload(path);
        store.waitIdle();
        EXPECT_TRUE(store.isReady(path)) << path;
    }
    EXPECT_EQ(server.service().connectionsCarrying("GET /icon/a/").size(), 1u);

    // The kept connection dies with the service; the next picture comes on a new one.
    ASSERT_TRUE(server.service().restart()) << server.service().error();
    server.put(after, solidPng(2, 2, 9, 9, 9, 255));
    store.preload(after);
    store.waitIdle();
    EXPECT_TRUE(store.isReady(after));
    UiContentFetch::uninstall(store, fetch);
}

TEST_F(UiContentFetchTest, FailuresAreLoggedAndNothingIsKept) {
    LogCapture log;
    UiImageStore store(uiDir.path(), 2);
    auto fetch = UiContentFetch::install(store, server.url(), cache.path());
    struct Case {
        const char* path;
        const char* logged;
    };
    const Case cases[] = {
        {"/icon/missing.png", "UI: /icon/missing.png falhou (HTTP 404)"},
        {"/icon/../../segredo.png", "UI: caminho de imagem recusado"},
    };
    for (const Case& c : cases) {
        store.preload(c.path);
        store.waitIdle();
        int w = 0, h = 0;
        EXPECT_FALSE(store.imageSize(c.path, w, h)) << c.path;
        EXPECT_TRUE(log.contains(c.logged)) << c.path;
    }
    for (const std::string& line : server.log()) EXPECT_EQ(line.find("segredo"), std::string::npos) << line;
    const std::filesystem::path kept = std::filesystem::path(cache.path()) / "interface";
    EXPECT_TRUE(!std::filesystem::exists(kept) || std::filesystem::is_empty(kept));

    // Broken bytes are fetched but fail to decode, with the store's own line.
    server.put("/icon/quebrada.png", "isto nao e uma imagem");
    store.preload("/icon/quebrada.png");
    store.waitIdle();
    EXPECT_TRUE(log.contains("UI: imagem inválida icon/quebrada.png"));
    UiContentFetch::uninstall(store, fetch);
}

// A picture an earlier run kept on disk that does not decode (half of a
// download the server cut) is dropped and downloaded again, once: a server
// copy that does not decode either is not asked for a second time.
TEST_F(UiContentFetchTest, APictureKeptOnDiskThatDoesNotDecodeIsDownloadedAgainOnce) {
    const std::string png = solidPng(4, 2, 200, 10, 10, 255);
    struct Case {
        const char* path;
        std::string onServer;
        bool decodes;
    } cases[] = {
        {"/icon/item/ITEM_000200.png", png, true},
        {"/icon/item/ITEM_000201.png", "isto nao e uma imagem", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TempDir dir;
        const std::string half = png.substr(0, png.size() / 2);
        ASSERT_TRUE(DiskCache(dir.path() + "interface/")
                        .write(c.path, reinterpret_cast<const std::uint8_t*>(half.data()), half.size()));
        server.put(c.path, c.onServer);
        LogCapture log;
        UiImageStore store(uiDir.path(), 2);
        auto fetch = UiContentFetch::install(store, server.url(), dir.path());
        store.preload(c.path);
        store.waitIdle();
        int w = 0, h = 0;
        EXPECT_EQ(store.imageSize(c.path, w, h), c.decodes);
        if (c.decodes) EXPECT_EQ(w, 4);
        EXPECT_EQ(requestsFor(c.path), 1);
        EXPECT_EQ(log.countContaining(std::string("UI: imagem recusada no disco ") + c.path), 1) << log.all();
        UiContentFetch::uninstall(store, fetch);
        std::vector<std::uint8_t> kept;
        ASSERT_TRUE(DiskCache(dir.path() + "interface/").read(c.path, kept));
        EXPECT_EQ(std::string(kept.begin(), kept.end()), c.onServer) << "the server's copy replaced the half";
    }
}

TEST_F(UiContentFetchTest, AbortedFetcherAsksNothing) {
    server.put("/icon/depois.png", solidPng(2, 2, 1, 2, 3, 255));
    UiImageStore store(uiDir.path(), 2);
    auto fetch = UiContentFetch::install(store, server.url(), cache.path());
    fetch->abort();
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(fetch->fetch("icon/depois.png", bytes));
    EXPECT_EQ(requestsFor("/icon/depois.png"), 0);
    UiContentFetch::uninstall(store, fetch);
}

}  // namespace
}  // namespace qz::test
