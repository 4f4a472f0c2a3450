/*
 * Checks that the disk cache returns exactly what was written or reports a miss, and that the
 * batch reply parser keeps whatever arrived whole. The cache tests work on real files in a fresh
 * temporary directory: they write through DiskCache, tamper with the file that fileFor names, then
 * read back through the cache. Restarts are imitated by building a second DiskCache on the same
 * folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "ContentHelpers.h"
#include "support/LogCapture.h"
#include "assets/AssetBatch.h"
#include "assets/DiskCache.h"
#include "support/SetAsideCopies.h"
#include "util/Files.h"

namespace qz {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Edits the entry in place with plain stdio, going around the cache so that it cannot notice the
// change. A cleared buffer leaves an empty file, since "wb" truncates. A failed ASSERT returns
// only from this helper, not from the calling test.
void rewrite(const std::string& file, const std::function<void(std::vector<std::uint8_t>&)>& edit) {
    std::vector<std::uint8_t> b;
    ASSERT_TRUE(readRegularFile(file, b, {.maxBytes = DiskCache::kMaxEntryBytes}).ok());
    edit(b);
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

TEST(DiskCache, EntrySurvivesARestartAndKeysIncludeTheQuery) {
    test::TempDir dir;
    const auto payload = bytesOf("conteudo do arquivo");
    {
        // The first cache is destroyed at the end of this scope, so the later read can only be
        // served from disk.
        DiskCache cache(dir.path() + "assets/");
        ASSERT_TRUE(cache.write("/img/a.png?v=1", payload.data(), payload.size()));
    }
    DiskCache cache(dir.path() + "assets/");
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(cache.read("/img/a.png?v=1", out));
    EXPECT_EQ(payload, out);
    EXPECT_FALSE(cache.read("/img/a.png?v=2", out));
    EXPECT_FALSE(cache.read("/img/a.png", out));
    // Only the entry itself is left in the folder: no temporary files.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path() + "assets/")) {
        ++files;
        EXPECT_EQ(".bin", e.path().extension().string());
    }
    EXPECT_EQ(1, files);
}

// A damaged entry, or anything that is not a file in an entry's place, is a
// miss; it is kept under another name, so the entry's own name is free for
// the download that follows.
TEST(DiskCache, DamagedEntriesAreMissesAndAreSetAside) {
    // A case has either an edit or a replaceBy. The flipped bit leaves the file size unchanged, so
    // a length check alone would not catch it, while the cut and the appended byte change the
    // size.
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> edit;
        const char* replaceBy = nullptr;  // "directory" or "fifo" instead of an edited file
    } cases[] = {
        {"empty file", [](auto& b) { b.clear(); }},
        {"torn write", [](auto& b) { b.resize(b.size() / 2); }},
        {"trailer cut", [](auto& b) { b.resize(b.size() - 3); }},
        {"payload byte flipped", [](auto& b) { b[2] ^= 0x40; }},
        {"magic damaged", [](auto& b) { b.back() = 'X'; }},
        {"byte appended", [](auto& b) { b.push_back(0); }},
        {"directory", nullptr, "directory"},
        {"fifo", nullptr, "fifo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        DiskCache cache(dir.path());
        const auto payload = bytesOf("0123456789abcdefghijklmnopqrstuvwxyz");
        ASSERT_TRUE(cache.write("/x.png", payload.data(), payload.size()));
        const std::string file = cache.fileFor("/x.png");
        // Remembers the damaged bytes, to prove later that the copy set aside is the same file and
        // not a repaired or emptied one.
        std::vector<std::uint8_t> damaged;
        if (c.edit) {
            rewrite(file, c.edit);
            ASSERT_TRUE(readRegularFile(file, damaged, {.maxBytes = DiskCache::kMaxEntryBytes}).ok());
        } else {
            std::filesystem::remove(file);
            // The directory gets a child, so it is not empty and the whole tree has to move.
            // Opening a fifo for reading normally blocks until a writer appears, so that case
            // would hang if the cache opened it that way.
            if (std::string(c.replaceBy) == "directory") std::filesystem::create_directories(file + "/dentro");
            else ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        }
        std::vector<std::uint8_t> out;
        test::LogCapture log;
        EXPECT_FALSE(cache.read("/x.png", out));
        EXPECT_TRUE(log.contains("CACHE: entrada corrompida /x.png")) << log.all();
        EXPECT_TRUE(out.empty());
        // symlink_status does not follow links, so this checks that the name itself is gone.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
        const auto aside = test::setAsideCopies(dir.path(), std::filesystem::path(file).filename().string());
        ASSERT_EQ(aside.size(), 1u) << log.all();
        if (c.edit) {
            std::vector<std::uint8_t> kept;
            ASSERT_TRUE(readRegularFile(aside[0].string(), kept, {.maxBytes = DiskCache::kMaxEntryBytes}).ok());
            EXPECT_EQ(kept, damaged);
        } else if (std::string(c.replaceBy) == "directory") {
            EXPECT_TRUE(std::filesystem::is_directory(aside[0] / "dentro"));
        }
        // The name is free again: the next copy goes in and reads back.
        ASSERT_TRUE(cache.write("/x.png", payload.data(), payload.size()));
        EXPECT_TRUE(cache.read("/x.png", out));
        EXPECT_EQ(out, payload);
    }
}

TEST(DiskCache, LeftoverTemporaryFilesAreNeverServedAndAreCleared) {
    test::TempDir dir;
    std::string file;
    {
        DiskCache cache(dir.path());
        // This cache is only asked for the entry's file name; nothing is written under it.
        file = cache.fileFor("/y.png");
    }
    // A crash between write and rename leaves only the temporary file.
    const auto payload = bytesOf("meio escrito");
    ASSERT_TRUE(writeFileAtomic(file + ".tmp123.4", payload.data(), payload.size()));
    DiskCache cache(dir.path());
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(cache.read("/y.png", out));
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp123.4"));
}

TEST(AssetBatch, ReplyParsingKeepsCompleteEntries) {
    // A cut reply is still accepted, with only its complete entries: losing two bytes of CCCCCC
    // leaves 2 of 3. The cut at 8 + 8 + 3 = 19 bytes ends inside the first path, so none remain.
    // Only a wrong or absent magic is refused.
    const std::string full = encodeAssetBatch({{200, "/a.png", "AAAA"}, {404, "/b.png", ""}, {200, "/c.png", "CCCCCC"}});
    struct Case {
        const char* name;
        std::string body;
        bool ok;
        std::size_t entries;
    } cases[] = {
        {"complete", full, true, 3},
        {"last entry cut", full.substr(0, full.size() - 2), true, 2},
        {"cut inside a path", full.substr(0, 8 + 8 + 3), true, 0},
        {"no count", "QZB1", true, 0},
        {"wrong magic", "QZB2" + full.substr(4), false, 0},
        {"empty", "", false, 0},
    };
    for (const auto& c : cases) {
        std::vector<AssetBatchEntry> entries;
        EXPECT_EQ(c.ok, parseAssetBatch(c.body, entries)) << c.name;
        EXPECT_EQ(c.entries, entries.size()) << c.name;
    }
    std::vector<AssetBatchEntry> entries;
    ASSERT_TRUE(parseAssetBatch(full, entries));
    // An entry with an error status and no data keeps its place among the others.
    EXPECT_EQ(404u, entries[1].status);
    EXPECT_EQ("/c.png", entries[2].path);
    EXPECT_EQ("CCCCCC", entries[2].data);
}

} // namespace
} // namespace qz
