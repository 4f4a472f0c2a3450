// Reading a file that must be a regular file, and setting aside what cannot
// be used: over everything that can stand under a file's name.
#include "util/Files.h"

#include "support/LogCapture.h"
#include "support/SetAsideCopies.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace qz::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps NUL and high bytes as they are. A path that cannot be opened gives "" rather
// than an error, so only a comparison with non-empty text also proves that the file is there.
std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed before
// the function returns and the code under test sees all the bytes.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Gives each test a new directory of its own, so plain names such as "a" or "x" can be used again
// from test to test without meeting old files.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X in place, so it needs this writable string;
        // afterwards tmpl holds the path of the directory made.
        std::string tmpl = (fs::temp_directory_path() / "qz-files.XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // Gives the owner back the rights that the "no read permission" case took away. Most tests
        // never make "fechado"; with the error code passed in, its absence throws nothing.
        fs::permissions(dir / "fechado", fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // The tests that loop over cases empty and remake this directory for each one; the path itself
    // stays the same for the whole test.
    fs::path dir;
};

// Each case makes one thing, reads it through both overloads, into a string and into a byte
// vector, and checks the status, the content and the reason given.
TEST_F(FilesTest, OnlyRegularFilesAreReadAndOnlyUpToTheCap) {
    const std::string kilo(1024, 'k');
    // The length is spelled out because a plain literal would end at the NUL: 8 letters, the NUL
    // and the "x" make 10 bytes.
    const std::string withNul("conteudo\0x", 10);
    // make returns the path to read, which may lie outside the test's directory, as /dev/zero
    // does. An empty reason on a failing case means that the wording is not checked.
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make;  // makes the thing, gives its path
        FileLimits limits;
        FileReadStatus status;
        std::string bytes;     // what is read when ok
        const char* reason;    // part of the reason when not ok
        bool skipAsRoot = false;
    };
    // The cap is inclusive: 1024 bytes under a cap of 1024 are read, 1025 are TooLarge with
    // nothing kept. With KeepPrefix, "0123456789" under a cap of 4 is Ok and gives "0123". Some
    // lambdas hold kilo and withNul by reference, so both strings must outlive this table.
    const std::vector<Case> cases = {
        {"regular file", [&](const fs::path& d) { writeBytes(d / "a", withNul); return d / "a"; },
         {.maxBytes = 100}, FileReadStatus::Ok, withNul, ""},
        {"zero bytes", [](const fs::path& d) { writeBytes(d / "a", ""); return d / "a"; },
         {.maxBytes = 100}, FileReadStatus::Ok, "", ""},
        {"exactly the cap", [&](const fs::path& d) { writeBytes(d / "a", kilo); return d / "a"; },
         {.maxBytes = 1024}, FileReadStatus::Ok, kilo, ""},
        {"one byte over the cap", [&](const fs::path& d) { writeBytes(d / "a", kilo + "x"); return d / "a"; },
         {.maxBytes = 1024}, FileReadStatus::TooLarge, "", "maior que 1024 bytes"},
        {"over the cap, prefix kept", [&](const fs::path& d) { writeBytes(d / "a", "0123456789"); return d / "a"; },
         {.maxBytes = 4, .overCap = FileOverCap::KeepPrefix}, FileReadStatus::Ok, "0123", ""},
        {"missing", [](const fs::path& d) { return d / "nada"; }, {.maxBytes = 100}, FileReadStatus::Missing, "",
         "ausente"},
        {"directory", [](const fs::path& d) { fs::create_directory(d / "pasta"); return d / "pasta"; },
         {.maxBytes = 100}, FileReadStatus::NotRegular, "", "diretorio"},
        {"fifo, read without blocking",
         [](const fs::path& d) { mkfifo((d / "fila").c_str(), 0600); return d / "fila"; }, {.maxBytes = 100},
         FileReadStatus::NotRegular, "", "nao e um arquivo comum"},
        {"socket",
         [](const fs::path& d) {
             // bind creates the socket's name in the file system and close does not remove it, so
             // the entry is still there to be read. The bound name equals p only while p fits in
             // sun_path.
             const fs::path p = d / "s";
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
             (void)::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
             ::close(fd);
             return p;
         },
         {.maxBytes = 100}, FileReadStatus::NotRegular, "", "nao e um arquivo comum"},
        {"device that never ends", [](const fs::path&) { return fs::path("/dev/zero"); }, {.maxBytes = 100},
         FileReadStatus::NotRegular, "", "nao e um arquivo comum"},
        {"link refused", [](const fs::path& d) { writeBytes(d / "alvo", "alvo"); fs::create_symlink(d / "alvo", d / "l"); return d / "l"; },
         {.maxBytes = 100}, FileReadStatus::NotRegular, "", "link simbolico"},
        {"link followed", [](const fs::path& d) { writeBytes(d / "alvo", "alvo"); fs::create_symlink(d / "alvo", d / "l"); return d / "l"; },
         {.maxBytes = 100, .links = FileLinks::Follow}, FileReadStatus::Ok, "alvo", ""},
        {"link to a directory, followed",
         [](const fs::path& d) { fs::create_directory(d / "p"); fs::create_symlink(d / "p", d / "l"); return d / "l"; },
         {.maxBytes = 100, .links = FileLinks::Follow}, FileReadStatus::NotRegular, "", "diretorio"},
        {"dangling link refused", [](const fs::path& d) { fs::create_symlink(d / "nao-ha", d / "l"); return d / "l"; },
         {.maxBytes = 100}, FileReadStatus::NotRegular, "", "link simbolico"},
        {"dangling link followed", [](const fs::path& d) { fs::create_symlink(d / "nao-ha", d / "l"); return d / "l"; },
         {.maxBytes = 100, .links = FileLinks::Follow}, FileReadStatus::Missing, "", "ausente"},
        // A regular file whose size says 0: read to its end all the same.
        {"size that lies", [](const fs::path&) { return fs::path("/proc/self/cmdline"); },
         {.maxBytes = 1 << 20, .links = FileLinks::Follow}, FileReadStatus::Ok, "", ""},
        // A regular file whose reading fails.
        {"read error", [](const fs::path&) { return fs::path("/proc/self/mem"); }, {.maxBytes = 100},
         FileReadStatus::Unreadable, "", ""},
        {"no read permission",
         [](const fs::path& d) { writeBytes(d / "fechado", "x"); fs::permissions(d / "fechado", fs::perms::none); return d / "fechado"; },
         {.maxBytes = 100}, FileReadStatus::Unreadable, "", "sem permissao", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.skipAsRoot && ::geteuid() == 0) continue;  // root reads it anyway
        // The cases share names such as "a", "l" and "alvo", and create_symlink fails on a name
        // already taken, so each starts in an empty directory.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path path = c.make(dir);

        // Starts with text in it, to show that a good read replaces the old content instead of
        // adding to it and that a failed read clears it.
        std::string text = "antes";
        const FileRead got = readRegularFile(path.string(), text, c.limits);
        EXPECT_EQ(got.status, c.status) << got.reason;
        EXPECT_EQ(got.ok(), c.status == FileReadStatus::Ok);
        // Missing is neither ok nor unusable: there is nothing under the name at all. TooLarge,
        // NotRegular and Unreadable are unusable.
        EXPECT_EQ(got.unusable(), c.status != FileReadStatus::Ok && c.status != FileReadStatus::Missing);
        // The command line in /proc differs from run to run, so "size that lies" looks for the
        // test program's name in it; the other cases compare every byte.
        if (got.ok()) {
            EXPECT_TRUE(got.reason.empty());
            if (std::string(c.name) == "size that lies")
                EXPECT_NE(text.find("qz_tests_util"), std::string::npos) << text;
            else
                EXPECT_EQ(text, c.bytes);
        } else {
            // No partial content either: the file one byte over the cap leaves "", not its first
            // 1024 bytes.
            EXPECT_TRUE(text.empty());
            EXPECT_FALSE(got.reason.empty());
            // Searching for "" succeeds in any string, so for the "read error" case the line
            // above, which wants some reason, is the real check.
            EXPECT_NE(got.reason.find(c.reason), std::string::npos) << got.reason;
        }

        // The byte vector reads the same.
        std::vector<std::uint8_t> bytes{1, 2, 3};
        // Compared with the text just read and not with c.bytes, so the same check also covers the
        // command line, whose content the table does not give.
        const FileRead again = readRegularFile(path.string(), bytes, c.limits);
        EXPECT_EQ(again.status, c.status);
        if (again.ok()) EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
        else EXPECT_TRUE(bytes.empty());
    }
}

// A link to a regular file counts as one here, while readRegularFile with its default limits
// refuses the same link.
TEST_F(FilesTest, IsRegularFileAnswersWithoutOpening) {
    writeBytes(dir / "a", "x");
    fs::create_directory(dir / "p");
    mkfifo((dir / "fila").c_str(), 0600);
    fs::create_symlink(dir / "a", dir / "l");
    EXPECT_TRUE(isRegularFile((dir / "a").string()));
    EXPECT_TRUE(isRegularFile((dir / "l").string()));
    EXPECT_FALSE(isRegularFile((dir / "p").string()));
    EXPECT_FALSE(isRegularFile((dir / "fila").string()));  // would block if opened
    EXPECT_FALSE(isRegularFile((dir / "nada").string()));
}

// Whatever stands under the name is moved as it is, whether file, directory or link, and the path
// returned is where it can be found.
TEST_F(FilesTest, SetAsideKeepsWhateverWasThereUnderANewName) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;  // makes dir/"x"
        std::function<void(const fs::path&)> check;  // the set-aside copy holds the original
    };
    // The NUL inside the "file" bytes needs the explicit length again: 1 + 3 + 1 + 4 = 9.
    const std::vector<Case> cases = {
        {"file", [](const fs::path& p) { writeBytes(p, std::string("\x89PNG\0lixo", 9)); },
         [](const fs::path& p) { EXPECT_EQ(fileText(p), std::string("\x89PNG\0lixo", 9)); }},
        {"empty file", [](const fs::path& p) { writeBytes(p, ""); },
         [](const fs::path& p) { EXPECT_TRUE(fs::is_regular_file(p)); EXPECT_EQ(fs::file_size(p), 0u); }},
        {"directory with content",
         [](const fs::path& p) { fs::create_directories(p / "sub"); writeBytes(p / "sub" / "f", "dentro"); },
         [](const fs::path& p) { EXPECT_EQ(fileText(p / "sub" / "f"), "dentro"); }},
        {"link", [](const fs::path& p) { writeBytes(p.parent_path() / "alvo", "alvo"); fs::create_symlink("alvo", p); },
         [](const fs::path& p) {
             // The link itself was moved, not the file it names. Its target is the relative
             // "alvo", which still resolves because the copy stays in the same directory.
             EXPECT_TRUE(fs::is_symlink(p));
             EXPECT_EQ(fileText(p.parent_path() / "alvo"), "alvo");  // the target is untouched
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path path = dir / "x";
        c.make(path);
        LogCapture log;
        const std::string moved = setFileAside(path.string(), "motivo de teste");
        ASSERT_FALSE(moved.empty()) << log.all();
        // symlink_status does not follow links, so even a dangling link left under the old name
        // would count as still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
        EXPECT_EQ(fs::path(moved).parent_path(), dir);
        // Exactly one copy, and it is the one whose path was returned.
        EXPECT_EQ(setAsideCopies(dir, "x"), std::vector<fs::path>{fs::path(moved)});
        c.check(moved);
        EXPECT_TRUE(log.contains("Arquivo: " + path.string() + " separado como " + moved + " (motivo de teste)"))
            << log.all();
    }
}

TEST_F(FilesTest, SetAsideNeverOverwritesAnEarlierCopy) {
    // Many in the same second: each gets a name of its own.
    std::vector<std::string> moved;
    // Each round can write "contas.json" afresh because the round before moved it away.
    for (int i = 0; i < 5; ++i) {
        writeBytes(dir / "contas.json", "versao " + std::to_string(i));
        moved.push_back(setFileAside((dir / "contas.json").string(), "teste"));
        ASSERT_FALSE(moved.back().empty());
    }
    // A name given twice would leave fewer than five copies, and an earlier entry of moved would
    // then read as a later version.
    ASSERT_EQ(setAsideCopies(dir, "contas.json").size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fileText(moved[i]), "versao " + std::to_string(i));
}

// An empty result is how the caller learns that nothing was moved; the failure is logged and no
// copy appears.
TEST_F(FilesTest, NothingToSetAsideIsLogged) {
    LogCapture log;
    EXPECT_EQ(setFileAside((dir / "nada").string(), "teste"), "");
    EXPECT_TRUE(log.contains("Arquivo: " + (dir / "nada").string() + " nao pode ser separado (teste)")) << log.all();
    EXPECT_TRUE(setAsideCopies(dir, "nada").empty());
}

}  // namespace
}  // namespace qz::test
