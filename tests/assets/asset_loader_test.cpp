/*
 * Runs AssetLoader against a fake content server and checks the results, the requests the server
 * saw and what stays in the disk cache. One server lives for the whole AssetLoaderTest suite and
 * is reset before each test, while the tests build their own loaders, so counters, queues and
 * network state start afresh. A request returns an id at once; the result is polled for later and
 * matched by that id. Tests about order hold a single download worker on a gated file, queue
 * requests behind it, then open the gate and compare the server's log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <set>

#include "ContentHelpers.h"
#include "assets/AssetLoader.h"
#include "assets/DiskCache.h"
#include "util/Files.h"
#include "support/LogCapture.h"
#include "net/Security.h"

namespace qz {
namespace {

using test::waitFor;

// How often the server was asked for `path`, alone or inside a batch.
int fetches(const std::vector<std::string>& log, const std::string& path) {
    // A batch is one log line with its paths separated by spaces, so the path is searched with a
    // space on either side, and the space added to the line lets the last path match. In "BATCH
    // /t/n1.png /t/n2.png" the path "/t/n2.png" counts, but "/t/n1" does not.
    int n = 0;
    for (const auto& line : log) {
        if (line == "GET " + path) ++n;
        if (line.rfind("BATCH ", 0) == 0 && (line + " ").find(" " + path + " ") != std::string::npos) ++n;
    }
    return n;
}

// Tests reuse paths and compare the whole server log, so they depend on the resets in SetUp. A
// fatal failure there keeps the test body from running.
class AssetLoaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new test::ContentServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(server_->running()) << server_->service().error();
        server_->service().control(R"({"op": "reset"})");
        server_->control({{"op", "content-reset"}});
    }

    test::ContentServer& srv() { return *server_; }
    std::string url() const { return server_->url(); }

    // Collects results until `n` arrived (bounded wait).
    static std::map<std::uint64_t, AssetResult> collect(AssetLoader& loader, std::size_t n) {
        // Keeps whatever arrived when the wait runs out, so a caller may find fewer than n
        // entries, and got[id] then creates a default result. emplace keeps the first result of an
        // id and hides a second one; the AssetLoaderIds test is the one that looks for duplicates.
        std::map<std::uint64_t, AssetResult> got;
        waitFor([&] {
            std::vector<AssetResult> batch;
            loader.drainResults(batch, 100);
            for (auto& r : batch) got.emplace(r.id, std::move(r));
            return got.size() >= n;
        });
        return got;
    }

    // Puts a gated file and has the only download worker stuck on it, so
    // that everything queued afterwards waits in the loader's queues.
    void blockWorker(AssetLoader& loader) {
        // The gated file yields a result too, so callers collect one more than they queue
        // afterwards.
        srv().put("/t/gate.png", test::solidPng(1, 1, 0, 0, 0, 255), "g");
        loader.requestImage("/t/gate.png", "", false);
        // Until the server has logged this GET, the worker has not surely taken the request, and
        // later ones could overtake it or join it. A failed assertion leaves only this helper, not
        // the calling test.
        ASSERT_TRUE(waitFor([&] {
            auto log = srv().log();
            return std::find(log.begin(), log.end(), "GET /t/gate.png") != log.end();
        }));
    }

    static test::ContentServer* server_;
};

test::ContentServer* AssetLoaderTest::server_ = nullptr;

// The four requests cover a decoded image, a raw file, a path the server does not have and bytes
// that are no image.
TEST_F(AssetLoaderTest, ImagesAndFilesArriveWithIdsTagsAndPremultipliedPixels) {
    srv().put("/t/a.png", test::solidPng(3, 2, 255, 0, 0, 128));
    srv().put("/t/raw.bin", "hello");
    test::LogCapture capture;
    AssetLoader loader(url(), "", 2);
    // Atomic, so the count holds whichever thread runs the callback.
    std::atomic<int> calls{0};
    // The callback gets the result by reference before it can be drained, so the flag set here has
    // to show up in the drained copy.
    loader.setCallback([&](AssetResult& r) {
        ++calls;
        r.handled = true;
    });
    const auto image = loader.requestImage("/t/a.png", "tagA", false);
    const auto file = loader.requestFile("/t/raw.bin", true);
    const auto missing = loader.requestImage("/t/missing.png", "m", false);
    const auto notImage = loader.requestImage("/t/raw.bin", "x", false);
    // Ids rise in the order of the calls, across images and files and also for requests that fail
    // later.
    EXPECT_LT(image, file);
    EXPECT_LT(file, missing);
    EXPECT_LT(missing, notImage);

    // With nothing left in flight, a drain limited to one must hand over exactly one result and
    // leave three for collect().
    ASSERT_TRUE(waitFor([&] { return loader.inFlight.load() == 0; }));
    std::vector<AssetResult> one;
    loader.drainResults(one, 1);
    EXPECT_EQ(1u, one.size());
    auto got = collect(loader, 3);
    for (auto& r : one) got.emplace(r.id, std::move(r));
    ASSERT_EQ(4u, got.size());

    const AssetResult& a = got[image];
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(a.image);
    EXPECT_EQ("tagA", a.tag);
    EXPECT_EQ("/t/a.png", a.path);
    EXPECT_TRUE(a.handled);
    EXPECT_EQ(1.0f, a.scale);
    ASSERT_EQ(3, a.width);
    ASSERT_EQ(2, a.height);
    // Three by two pixels at four bytes each make 24 bytes. Red 255 at alpha 128 is stored as 255
    // * 128 / 255 = 128.
    ASSERT_EQ(24u, a.data.size());
    EXPECT_EQ((std::vector<std::uint8_t>{128, 0, 0, 128}), std::vector<std::uint8_t>(a.data.begin(), a.data.begin() + 4));

    const AssetResult& f = got[file];
    EXPECT_TRUE(f.ok);
    EXPECT_FALSE(f.image);
    EXPECT_FALSE(f.handled);
    EXPECT_EQ("hello", std::string(f.data.begin(), f.data.end()));

    EXPECT_FALSE(got[missing].ok);
    EXPECT_FALSE(got[notImage].ok);
    EXPECT_TRUE(got[notImage].data.empty());
    EXPECT_TRUE(capture.contains("ASSET: /t/missing.png ")) << capture.all();  // alone or in a batch
    EXPECT_TRUE(capture.contains("ASSET: imagem invalida /t/raw.bin")) << capture.all();
    // Only the decoded image went through the callback.
    EXPECT_EQ(1, calls.load());
    // A missing file still counts as an answer from the server, so the state is 1. Other tests
    // expect 0 when the network was not needed and 2 when no server could be reached.
    EXPECT_EQ(1, loader.netState.load());
}

// The urgent request is made last, so coming before the other two in the log can only be due to
// its priority.
TEST_F(AssetLoaderTest, PriorityRequestsOvertakeNormalOnes) {
    for (const char* p : {"/t/n1.png", "/t/n2.png", "/t/u.png"}) srv().put(p, test::solidPng(1, 1, 9, 9, 9, 255));
    AssetLoader loader(url(), "", 1);
    blockWorker(loader);
    loader.requestImage("/t/n1.png", "", false);
    loader.requestImage("/t/n2.png", "", false);
    loader.requestImage("/t/u.png", "", true);
    // The gate must not open before all three requests are queued, or the worker could take the
    // normal ones before the urgent one exists.
    ASSERT_TRUE(waitFor([&] { return loader.queueSize() == 3; }));
    srv().openGate("g");
    auto got = collect(loader, 4);
    for (auto& [id, r] : got) EXPECT_TRUE(r.ok) << r.path;
    // The urgent request goes alone; the two normal ones share one batch.
    EXPECT_EQ((std::vector<std::string>{"GET /t/gate.png", "GET /t/u.png", "BATCH /t/n1.png /t/n2.png"}), srv().log());
}

TEST_F(AssetLoaderTest, PromotionMovesQueuedRequestsAhead) {
    for (const char* p : {"/t/a.png", "/t/b.png", "/t/c.png"}) srv().put(p, test::solidPng(1, 1, 9, 9, 9, 255));
    // Without batches each path gets its own GET line, which makes the order visible. The variable
    // is cleared right after construction, so the loader has to read it in its constructor.
    setenv("QZ_ASSET_BATCH", "0", 1);
    AssetLoader loader(url(), "", 1);
    unsetenv("QZ_ASSET_BATCH");
    blockWorker(loader);
    loader.requestImage("/t/a.png", "", false);
    loader.requestImage("/t/b.png", "", false);
    loader.requestImage("/t/c.png", "", false);
    ASSERT_TRUE(waitFor([&] { return loader.queueSize() == 3; }));
    // The paths were queued as a, b, c. Promoting c and then b sends c, b, a: promoted requests
    // keep the order of their promotion, and a stays behind as a normal one.
    EXPECT_TRUE(loader.promotePath("/t/c.png"));
    EXPECT_FALSE(loader.promotePath("/t/c.png"));  // already urgent
    EXPECT_FALSE(loader.promotePath("/t/absent.png"));
    // The return value counts the requests moved, so the absent path adds nothing.
    EXPECT_EQ(1, loader.promote({"/t/absent.png", "/t/b.png"}));
    srv().openGate("g");
    collect(loader, 4);
    EXPECT_EQ((std::vector<std::string>{"GET /t/gate.png", "GET /t/c.png", "GET /t/b.png", "GET /t/a.png"}),
              srv().log());
}

TEST_F(AssetLoaderTest, PrefetchFillsTheDiskCacheAndLaterHitsNeedNoNetwork) {
    test::TempDir cache;
    const std::string png = test::solidPng(2, 2, 10, 20, 30, 255);
    srv().put("/t/p.png", png);
    {
        // This loader is gone before the next one opens the same cache, so whatever the next one
        // finds must come from the disk.
        AssetLoader loader(url(), cache.path(), 2);
        // The second call must not cause another download: the server log and the download counter
        // both show one.
        loader.prefetch("/t/p.png");
        loader.prefetch("/t/p.png");
        // Opens the loader's own cache directory, the given path plus "assets/", to see what was
        // stored. A prefetch delivers no result to drain, so polling the disk is how the test
        // learns that it is done.
        DiskCache disk(cache.path() + "assets/");
        std::vector<std::uint8_t> stored;
        ASSERT_TRUE(waitFor([&] { return disk.read("/t/p.png", stored); }));
        // Stored as downloaded: the PNG bytes, not pixels.
        EXPECT_EQ(png, std::string(stored.begin(), stored.end()));
        ASSERT_TRUE(waitFor([&] { return loader.queueSize() == 0; }));
        loader.prefetch("/t/p.png");  // once per loader: ignored
        std::vector<AssetResult> none;
        loader.drainResults(none, 10);
        EXPECT_TRUE(none.empty());
        EXPECT_EQ(0u, loader.inFlight.load());
        int down = 0, disk2 = 0;
        unsigned long long bytes = 0;
        loader.takeCounters(down, disk2, bytes);
        EXPECT_EQ(1, down);
        EXPECT_EQ(0, disk2);
        // Bytes are counted as downloaded, not as decoded pixels, which would be 2 * 2 * 4 = 16.
        EXPECT_EQ(png.size(), bytes);
    }
    EXPECT_EQ(std::vector<std::string>{"GET /t/p.png"}, srv().log());

    // A new loader on the same cache serves the image from disk.
    AssetLoader loader(url(), cache.path(), 2);
    const auto id = loader.requestImage("/t/p.png", "", false);
    auto got = collect(loader, 1);
    ASSERT_TRUE(got[id].ok);
    EXPECT_TRUE(got[id].fromCache);
    EXPECT_EQ(2, got[id].width);
    int down = 0, disk = 0;
    unsigned long long bytes = 0;
    // A disk hit raises only the disk counter; no bytes are counted and the network state stays 0.
    loader.takeCounters(down, disk, bytes);
    EXPECT_EQ(0, down);
    EXPECT_EQ(1, disk);
    EXPECT_EQ(0u, bytes);
    EXPECT_EQ(0, loader.netState.load());
    EXPECT_EQ(std::vector<std::string>{"GET /t/p.png"}, srv().log());

    // Without a cache directory prefetching does nothing.
    AssetLoader bare(url(), "", 1);
    bare.prefetch("/t/p.png");
    EXPECT_EQ(0u, bare.queueSize());
}

TEST_F(AssetLoaderTest, DamagedCacheEntriesAreFetchedAgain) {
    test::TempDir cache;
    srv().put("/t/c.bin", "conteudo certo");
    srv().put("/t/d.png", test::solidPng(1, 1, 1, 2, 3, 255));
    AssetLoader loader(url(), cache.path(), 1);
    // Fills the cache with a good entry, which is then damaged behind the loader's back.
    auto id = loader.requestFile("/t/c.bin", false);
    ASSERT_TRUE(collect(loader, 1)[id].ok);

    DiskCache disk(cache.path() + "assets/");
    const std::string file = disk.fileFor("/t/c.bin");
    {
        std::vector<std::uint8_t> b;
        ASSERT_TRUE(readRegularFile(file, b, {.maxBytes = DiskCache::kMaxEntryBytes}).ok());
        // Flips a single bit and keeps the length, so the file's size does not give the damage
        // away.
        b[3] ^= 1;
        ASSERT_TRUE(writeFileAtomic(file, b.data(), b.size()));
    }
    // An entry that is intact on disk but no longer decodes as an image.
    const std::string junk = "nao e png";
    ASSERT_TRUE(disk.write("/t/d.png", reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()));

    // Damage is found at two stages: the cache itself rejects the first entry, while the second is
    // read intact and fails only in the image decoder. Both must end in a download and not in an
    // error.
    auto again = loader.requestFile("/t/c.bin", false);
    auto image = loader.requestImage("/t/d.png", "", false);
    auto got = collect(loader, 2);
    EXPECT_TRUE(got[again].ok);
    EXPECT_FALSE(got[again].fromCache);
    EXPECT_EQ("conteudo certo", std::string(got[again].data.begin(), got[again].data.end()));
    EXPECT_TRUE(got[image].ok);
    EXPECT_EQ(1, got[image].width);

    // Both entries were rewritten: a third request is a disk hit.
    auto third = loader.requestFile("/t/c.bin", false);
    got = collect(loader, 1);
    EXPECT_TRUE(got[third].fromCache);
    // The first request and the one after the damage fetched c.bin, and the third was served from
    // disk. d.png was fetched once because its first copy was written by hand.
    EXPECT_EQ(2, fetches(srv().log(), "/t/c.bin"));
    EXPECT_EQ(1, fetches(srv().log(), "/t/d.png"));
}

// A download cut where nothing frames it but the connection's end (no TLS
// close alert after it) fails like any cut reply: nothing of it reaches the
// disk cache, and the next request gets the whole file.
TEST_F(AssetLoaderTest, ACutDownloadFramedByTheCloseIsNeverCached) {
    const std::string whole(375000, 'm');
    for (const char* end : {"fin", "reset"}) {
        // Each way of ending the connection gets its own cache and loader, so the file stored in
        // the first pass cannot serve the second.
        test::TempDir cache;
        srv().put("/mapas/1001.bin", whole);
        // The rule applies to one request and cuts the body at 187500 of 375000 bytes, exactly
        // half. It is then used up, and the next request gets the file that was put above.
        const nlohmann::json rule = {{"path", "/mapas/1001.bin"}, {"times", 1},        {"body", whole},
                                     {"unframed", true},          {"cutAfter", 187500}, {"end", end}};
        srv().service().script(nlohmann::json::array({rule}).dump());
        AssetLoader loader(url(), cache.path(), 1);
        auto id = loader.requestFile("/mapas/1001.bin", true);
        auto got = collect(loader, 1);
        EXPECT_FALSE(got[id].ok) << end;
        DiskCache disk(cache.path() + "assets/");
        std::vector<std::uint8_t> stored;
        // Half a file in the cache would be served again by later requests, so the failed download
        // must leave no entry at all.
        EXPECT_FALSE(disk.read("/mapas/1001.bin", stored)) << end << ": " << stored.size() << " bytes kept";

        id = loader.requestFile("/mapas/1001.bin", true);
        got = collect(loader, 1);
        ASSERT_TRUE(got[id].ok) << end;
        EXPECT_EQ(whole.size(), got[id].data.size()) << end;
        ASSERT_TRUE(disk.read("/mapas/1001.bin", stored)) << end;
        EXPECT_EQ(whole.size(), stored.size()) << end;
    }
}

// A file the disk cache holds intact but its reader refuses (here: half of
// it, kept by an older client) is dropped and asked for again past the
// cache, once, with a log line; the server's copy then replaces it.
TEST_F(AssetLoaderTest, AFileItsReaderRefusedFromTheCacheIsFetchedAgainOnce) {
    test::TempDir cache;
    const std::string whole(2000, 'w'), half(1000, 'w');
    srv().put("/mapas/1001.bin", whole);
    DiskCache disk(cache.path() + "assets/");
    // Written through DiskCache, the short file is a valid entry; nothing but its reader could
    // tell that half is missing.
    ASSERT_TRUE(disk.write("/mapas/1001.bin", reinterpret_cast<const std::uint8_t*>(half.data()), half.size()));
    test::LogCapture log;
    AssetLoader loader(url(), cache.path(), 1);
    auto id = loader.requestFile("/mapas/1001.bin", true);
    auto got = collect(loader, 1);
    // The loader reports the short copy as a success and asks the server nothing, so the refusal
    // has to come from the caller, through refetchFile.
    ASSERT_TRUE(got[id].ok);
    ASSERT_TRUE(got[id].fromCache);
    EXPECT_EQ(half.size(), got[id].data.size());
    EXPECT_EQ(0, fetches(srv().log(), "/mapas/1001.bin"));

    // The refetch gets a new id and its own result; 0 means that nothing was requested.
    const auto again = loader.refetchFile("/mapas/1001.bin", true);
    ASSERT_NE(0u, again);
    got = collect(loader, 1);
    ASSERT_TRUE(got[again].ok);
    EXPECT_FALSE(got[again].fromCache);
    EXPECT_EQ(whole, std::string(got[again].data.begin(), got[again].data.end()));
    EXPECT_EQ(1, fetches(srv().log(), "/mapas/1001.bin"));
    EXPECT_TRUE(log.contains("CACHE: arquivo recusado no disco /mapas/1001.bin, baixando de novo")) << log.all();
    std::vector<std::uint8_t> stored;
    ASSERT_TRUE(disk.read("/mapas/1001.bin", stored));
    EXPECT_EQ(whole.size(), stored.size());

    // Interface files have no cached copy to drop, nor does a loader without a cache.
    EXPECT_EQ(0u, loader.refetchFile("ui:img/x.png", true));
    AssetLoader bare(url(), "", 1);
    EXPECT_EQ(0u, bare.refetchFile("/mapas/1001.bin", true));
    // Still one fetch: neither of the two calls that returned 0 reached the server.
    EXPECT_EQ(1, fetches(srv().log(), "/mapas/1001.bin"));
}

TEST_F(AssetLoaderTest, CountersAndTimingsAddUpAndReset) {
    // The sizes add up to 100 + 2000 + 30 = 2130, and they differ so that a result with the wrong
    // path would show.
    const std::map<std::string, std::size_t> sizes = {{"/t/s1.bin", 100}, {"/t/s2.bin", 2000}, {"/t/s3.bin", 30}};
    for (auto& [p, n] : sizes) srv().put(p, std::string(n, 'x'));
    AssetLoader loader(url(), "", 2);
    for (auto& [p, n] : sizes) loader.requestFile(p, false);
    auto got = collect(loader, 3);
    for (auto& [id, r] : got) {
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(sizes.at(r.path), r.data.size());
    }
    int down = 0, disk = 0;
    unsigned long long bytes = 0, netMs = 0;
    unsigned slowMs = 0;
    std::string slowPath;
    loader.takeCounters(down, disk, bytes);
    loader.takeTimings(netMs, slowMs, slowPath);
    EXPECT_EQ(3, down);
    EXPECT_EQ(0, disk);
    EXPECT_EQ(2130u, bytes);
    EXPECT_FALSE(slowPath.empty());
    // netMs is the sum over the downloads and slowMs the longest single one, so the sum cannot be
    // smaller.
    EXPECT_GE(netMs, slowMs);
    // Taking the values also resets them. The same variables are passed again, so they must be
    // overwritten and not added to, or down would still read 3.
    loader.takeCounters(down, disk, bytes);
    loader.takeTimings(netMs, slowMs, slowPath);
    EXPECT_EQ(0, down);
    EXPECT_EQ(0u, bytes);
    EXPECT_EQ(0u, netMs);
    EXPECT_EQ(0u, slowMs);
    EXPECT_TRUE(slowPath.empty());
}

TEST_F(AssetLoaderTest, DestructorJoinsWithRequestsInFlight) {
    // The server holds this reply (gate never opened, then a long delay) for
    // longer than the loader's own download timeout, so only an aborted
    // download lets the destructor return in time.
    srv().put("/t/slow.png", test::solidPng(1, 1, 1, 1, 1, 255), "nunca", 25000);
    for (int i = 0; i < 20; ++i) srv().put("/t/q" + std::to_string(i) + ".png", test::solidPng(1, 1, 1, 1, 1, 255));
    // The callback captures these by reference, so they are declared before the loader and outlive
    // it.
    std::atomic<bool> destroyed{false};
    std::atomic<bool> late{false};
    std::atomic<int> calls{0};
    auto loader = std::make_unique<AssetLoader>(url(), "", 2);
    loader->setCallback([&](AssetResult&) {
        ++calls;
        if (destroyed.load()) late = true;
    });
    // The held request is urgent and goes first. It occupies one of the two workers while the
    // other works on the twenty files, so the destructor meets both a stuck download and queued
    // requests.
    loader->requestImage("/t/slow.png", "", true);
    for (int i = 0; i < 20; ++i) loader->requestImage("/t/q" + std::to_string(i) + ".png", "", false);
    ASSERT_TRUE(waitFor([&] {
        auto log = srv().log();
        return std::find(log.begin(), log.end(), "GET /t/slow.png") != log.end();
    }));
    // The destructor runs on another thread so that the test can give up on it after a limit.
    auto destruction = std::async(std::launch::async, [&] { loader.reset(); });
    // A bound against a hang, far below the 30 s download timeout and the
    // server's hold: the destructor must not wait for the held reply.
    const bool returned = destruction.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // wait() has no limit, so if the destructor is still stuck the gate is opened to let the
    // download end.
    if (!returned) srv().openGate("nunca");
    destruction.wait();
    ASSERT_TRUE(returned) << "the destructor waited for the held download";
    // Set only after the destructor has returned. A callback that sees it would come from a thread
    // that outlived the loader; the short pause gives such a call time to show.
    destroyed = true;
    const int after = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(late.load());
    EXPECT_EQ(after, calls.load());
}

TEST_F(AssetLoaderTest, InterfacePathsAreReadLocallyAndConfined) {
    test::TempDir ui;
    std::filesystem::create_directories(ui.path() + "img");
    const std::string png = test::solidPng(2, 1, 0, 255, 0, 255);
    ASSERT_TRUE(writeFileAtomic(ui.path() + "img/a.png", reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    // The directory is a setting shared by the whole process, so it is set back at the end.
    setAssetUiDir(ui.path());
    AssetLoader loader("", "", 1);  // no content server at all
    // The query after '?' is not part of the file name and is cut off before the file is looked
    // up.
    const auto good = loader.requestImage("ui:img/a.png?v=3", "ui:img/a.png", false);
    // One path climbs out with "..", one is absolute and one names a file that does not exist. All
    // of them must still deliver a failed result, or collect() would wait for its full limit.
    const auto up = loader.requestImage("ui:../a.png", "", false);
    const auto abs = loader.requestFile("ui:/etc/hostname", false);
    const auto gone = loader.requestImage("ui:img/none.png", "", true);
    auto got = collect(loader, 4);
    EXPECT_TRUE(got[good].ok);
    EXPECT_EQ(2, got[good].width);
    EXPECT_FALSE(got[up].ok);
    EXPECT_FALSE(got[abs].ok);
    EXPECT_FALSE(got[gone].ok);
    // Local reads, failed ones included, leave the network state alone.
    EXPECT_EQ(0, loader.netState.load());
    setAssetUiDir("");

    // An empty expectation means the path is refused. Only ".." as a whole path part is refused,
    // so "a..b/c" passes while "img/../../x" does not. A backslash, a leading slash, nothing after
    // the prefix and a missing "ui:" are refused too, and a '#' suffix is cut off like a query.
    struct Case {
        const char* path;
        const char* expect;
    } cases[] = {
        {"ui:img/x.png", "/u/img/x.png"}, {"ui:img/x.png#cf=f", "/u/img/x.png"}, {"ui:a..b/c", "/u/a..b/c"},
        {"ui:../x", ""},  {"ui:img/../../x", ""},  {"ui:/x", ""},  {"ui:img\\x", ""},  {"ui:", ""},
        {"/img/x.png", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expect, resolveUiAssetPath("/u", c.path)) << c.path;
}

TEST_F(AssetLoaderTest, LockedAssetsAreSignedForAndDeciphered) {
    const std::string secret = "segredo-de-teste-com-sessenta-caracteres-0123456789abcdefghij";
    // The lock belongs to the process and not to a loader, so it has to be set up before the
    // loaders below are used.
    setupAssetLock(secret);
    ASSERT_TRUE(assetLockReady());
    const std::string key = deriveAssetLockKey(secret);
    // Locks a copy of the bytes in place with the key derived from the same secret, as a server
    // would store the file.
    auto locked = [&](const std::string& plain) {
        std::vector<std::uint8_t> b(plain.begin(), plain.end());
        EXPECT_TRUE(lockAssetWithKey(key, std::string(16, '\x07'), b));
        return std::string(b.begin(), b.end());
    };
    const std::string png = test::solidPng(2, 2, 50, 60, 70, 255);
    srv().put("/protegido/l.png", locked(png));
    srv().put("/t/l1.png", locked(png));
    srv().put("/t/l2.png", locked(png));
    srv().setValue("assetSecret", secret);

    {
        AssetLoader loader(url(), "", 1);
        blockWorker(loader);
        // The urgent request goes alone while the two normal ones wait together, so deciphering is
        // tried on a single reply and on a batch.
        const auto signedGet = loader.requestImage("/protegido/l.png", "", true);
        const auto b1 = loader.requestImage("/t/l1.png", "", false);
        const auto b2 = loader.requestImage("/t/l2.png", "", false);
        ASSERT_TRUE(waitFor([&] { return loader.queueSize() == 3; }));
        srv().openGate("g");
        auto got = collect(loader, 4);
        for (auto id : {signedGet, b1, b2}) {
            EXPECT_TRUE(got[id].ok) << got[id].path;
            EXPECT_EQ(2, got[id].width);
            // Alpha is 255, so premultiplying leaves red at 50. The check for empty data avoids
            // reading a first byte that is not there.
            EXPECT_EQ(50, got[id].data.empty() ? 0 : got[id].data[0]);
        }
    }
    // The server clock runs 1000 s ahead: the refused request is signed
    // again with the server's time and then goes through.
    srv().setValue("clockSkew", 1000);
    {
        AssetLoader loader(url(), "", 1);
        const auto id = loader.requestFile("/protegido/l.png", false);
        auto got = collect(loader, 1);
        EXPECT_TRUE(got[id].ok);
        // A file request delivers the deciphered bytes, equal to the PNG before it was locked.
        EXPECT_EQ(png, std::string(got[id].data.begin(), got[id].data.end()));
    }
    auto log = srv().log();
    EXPECT_EQ(3, std::count(log.begin(), log.end(), "GET /protegido/l.png"));  // once, then refused + re-signed
    // Without a key a locked file cannot be used.
    srv().setValue("assetSecret", "");
    // With this variable at 0, setupAssetLock leaves no key even though it is given a secret. It
    // also leaves the lock off for the tests that follow.
    setenv("QZ_ASSET_LOCK", "0", 1);
    setupAssetLock(secret);
    unsetenv("QZ_ASSET_LOCK");
    ASSERT_FALSE(assetLockReady());
    AssetLoader loader(url(), "", 1);
    const auto id = loader.requestImage("/t/l1.png", "", false);
    EXPECT_FALSE(collect(loader, 1)[id].ok);
}

TEST_F(AssetLoaderTest, NetworkStateAndBatchFallbacks) {
    {
        // Nothing is expected to listen on this local port, so the request fails without any reply
        // and the state becomes 2.
        AssetLoader dead("https://127.0.0.1:1", "", 1);
        const auto id = dead.requestFile("/t/x.bin", false);
        EXPECT_FALSE(collect(dead, 1)[id].ok);
        EXPECT_EQ(2, dead.netState.load());
    }
    for (const char* p : {"/t/n1.png", "/t/n2.png", "/t/n3.png"}) srv().put(p, test::solidPng(1, 1, 4, 4, 4, 255));
    // With "refuse" the batch gets a 404 and the loader asks for the three files one by one, in
    // queue order, so all succeed. With "truncate" the reply holds two of three files: those two
    // are kept, the third fails, and no further GET follows.
    struct Case {
        const char* mode;
        std::vector<bool> ok;
        std::vector<std::string> tail;  // log after the gate
        const char* line;               // expected log line
    } cases[] = {
        {"refuse", {true, true, true},
         {"BATCH /t/n1.png /t/n2.png /t/n3.png", "GET /t/n1.png", "GET /t/n2.png", "GET /t/n3.png"},
         "ASSET: servidor sem lote (HTTP 404), pedindo um a um"},
        {"truncate", {true, true, false}, {"BATCH /t/n1.png /t/n2.png /t/n3.png"},
         "ASSET: lote incompleto: 2 de 3 arquivos"},
    };
    for (const auto& c : cases) {
        // The reset clears the files along with the log, so each case puts its files again.
        srv().control({{"op", "content-reset"}});
        for (const char* p : {"/t/n1.png", "/t/n2.png", "/t/n3.png"}) srv().put(p, test::solidPng(1, 1, 4, 4, 4, 255));
        srv().setValue("batchMode", c.mode);
        test::LogCapture capture;
        AssetLoader loader(url(), "", 1);
        blockWorker(loader);
        std::vector<std::uint64_t> ids;
        for (const char* p : {"/t/n1.png", "/t/n2.png", "/t/n3.png"}) ids.push_back(loader.requestImage(p, "", false));
        ASSERT_TRUE(waitFor([&] { return loader.queueSize() == 3; }));
        srv().openGate("g");
        auto got = collect(loader, 4);
        for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(c.ok[i], got[ids[i]].ok) << c.mode << " " << i;
        auto log = srv().log();
        // Guards begin() + 1 below, which skips the gate file's GET.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(c.tail, std::vector<std::string>(log.begin() + 1, log.end())) << c.mode;
        // A refused or shortened batch is still an answer, so the server counts as reachable.
        EXPECT_EQ(1, loader.netState.load());
        EXPECT_EQ(0u, loader.inFlight.load());
        EXPECT_TRUE(capture.contains(c.line)) << capture.all();
    }
}

} // namespace
} // namespace qz

namespace qz {
namespace {

TEST(AssetLoaderIds, IdsFromConcurrentCallersAreUniqueAndEveryRequestGetsOneResult) {
    AssetLoader loader("", "", 2);  // no server: every request fails fast
    std::vector<std::vector<std::uint64_t>> ids(4);
    std::vector<std::thread> callers;
    // Each thread appends only to its own ids[t], and the outer vector does not grow meanwhile, so
    // no lock is needed. t is captured by value because the loop goes on changing it.
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&, t] {
            // Odd numbers ask for files and even ones for images, urgent when divisible by 3, such
            // as 0, 6 and 12. The four threads use the same paths, so equal paths must still get
            // separate ids and results.
            for (int i = 0; i < 100; ++i)
                ids[t].push_back(i % 2 ? loader.requestFile("/f" + std::to_string(i), false)
                                       : loader.requestImage("/i" + std::to_string(i), "", i % 3 == 0));
        });
    for (auto& c : callers) c.join();
    std::set<std::uint64_t> all;
    for (auto& v : ids) all.insert(v.begin(), v.end());
    // Four threads with 100 calls each give 400 distinct ids, and 0 is not among them, since it
    // stands for "no request" in refetchFile.
    EXPECT_EQ(400u, all.size());
    EXPECT_EQ(0u, all.count(0));

    std::set<std::uint64_t> seen;
    ASSERT_TRUE(test::waitFor([&] {
        std::vector<AssetResult> out;
        loader.drainResults(out, 50);
        for (auto& r : out) {
            EXPECT_FALSE(r.ok);
            // insert() reports false for an id already seen, which would mean a second result for
            // one request.
            EXPECT_TRUE(seen.insert(r.id).second) << "result twice for " << r.id;
        }
        return seen.size() >= 400;
    }));
    // Comparing the sets shows more than the count does: no result is missing and none carries an
    // id that was not handed out.
    EXPECT_EQ(all, seen);
    EXPECT_EQ(0u, loader.inFlight.load());
    EXPECT_EQ(2, loader.netState.load());
}

} // namespace
} // namespace qz
