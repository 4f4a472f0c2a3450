/*
 * Runs qz::SavedAccounts, qz::writeFileAtomically and qz::formatTimeAgo against real files and,
 * where tokens matter, the vault of the running session. The fixture supplies a temporary folder
 * and a server name derived from it. A typical test opens an accounts object on that pair, changes
 * it, then opens a second object to learn what was really saved. The account list is expected in
 * contas.json and the device id in aparelho.txt, while tokens may show up neither in the folder
 * nor in the log. Tests of damaged files plant the file before open(), and tests without a vault
 * run in a child process because they change the environment.
 */
#include "net/SavedAccounts.h"
#include "support/LogCapture.h"
#include "support/SetAsideCopies.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <set>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads in binary so that comparisons are exact to the byte. A file that cannot be opened yields
// an empty string, so the result alone does not tell a missing file from an empty one.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every byte of every file below the directory.
std::string allFileBytes(const fs::path& dir) {
    // File contents are joined with no separator. At worst this makes a match that spans two
    // files; it cannot hide a token that sits whole in one of them.
    std::string out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out += readAll(e.path());
    return out;
}

void writeText(const fs::path& p, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before the caller opens the file. Text with embedded zero bytes goes out in full,
    // because the string carries its length.
    std::ofstream(p, std::ios::binary) << text;
}

class SavedAccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string and the
        // result is read back from the same variable. If it fails, the fatal assertion keeps the
        // test body from running with an empty dir_.
        std::string tmpl = (fs::temp_directory_path() / "qz-contas.XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // A server of its own per test so vault entries never collide.
        server_ = "https://jogo-" + dir_.filename().string() + ".example:8443/";
    }
    // Removal goes by path, so it also works for tests that delete dir_ and create it again
    // between their cases.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string server_;
};

// Follows one token through saving, reopening, dropping and taking. The user name is spelled in a
// different case from call to call, which checks that lookups ignore case while the stored
// spelling stays "Ana".
TEST_F(SavedAccountsTest, TokensLiveOnlyInTheVault) {
    const std::string token = "dt-6b1f0c9e2d4a4f7e9a1b2c3d4e5f6a7b";
    // Declared before the accounts objects so that it also hears their open() calls, and kept to
    // the end so that the last check covers the log of the whole test.
    qz::test::LogCapture log;
    {
        // This object is gone before the next one opens, so whatever the second one knows must
        // have come from the folder and the vault.
        qz::SavedAccounts accounts;
        accounts.open(dir_.string(), server_);
        ASSERT_TRUE(accounts.vaultAvailable()) << "run inside tests/with-session.sh";
        accounts.remember("Ana", token);
        EXPECT_TRUE(accounts.contains("ANA"));
        EXPECT_FALSE(accounts.contains("bia"));
        EXPECT_EQ(accounts.token("ana"), token) << log.all();
        accounts.updateCharacter("aNa", "Heroi", "Guerreiro", 12);
    }
    // The count is the one logged by open(), before remember() ran, hence 0. The second open()
    // below finds the saved account and logs 1.
    EXPECT_TRUE(log.contains("Contas salvas: 0 (cofre ok)"));
    EXPECT_EQ(allFileBytes(dir_).find(token), std::string::npos);

    qz::SavedAccounts again;
    again.open(dir_.string(), server_);
    EXPECT_TRUE(log.contains("Contas salvas: 1 (cofre ok)"));
    ASSERT_EQ(again.accounts().size(), 1u);
    const qz::SavedAccount& a = again.accounts()[0];
    EXPECT_EQ(a.username, "Ana");
    EXPECT_EQ(a.charName, "Heroi");
    EXPECT_EQ(a.charClass, "Guerreiro");
    EXPECT_EQ(a.level, 12);
    EXPECT_TRUE(a.hasToken);
    // The time was set by the calls above, so it must lie within the last minute; the margin
    // allows for a slow run.
    EXPECT_GT(a.lastUsed, std::time(nullptr) - 60);
    EXPECT_EQ(again.token("ANA"), token);

    // dropToken() forgets the token but keeps the account on the list. take(), further down, hands
    // the token back and removes the account as well.
    again.dropToken("ana");
    EXPECT_EQ(again.token("ana"), "");
    EXPECT_FALSE(again.accounts()[0].hasToken);
    EXPECT_TRUE(again.contains("ana"));

    // Signing in again under "ana" gives the existing account a token once more, which take() can
    // then return.
    again.remember("ana", token);
    EXPECT_EQ(again.take("ANA"), token);
    EXPECT_FALSE(again.contains("ana"));
    EXPECT_EQ(again.token("ana"), "");
    EXPECT_EQ(allFileBytes(dir_).find(token), std::string::npos);
    EXPECT_EQ(log.all().find(token), std::string::npos);
}

TEST_F(SavedAccountsTest, DeviceIdIsMadeOnceAndKept) {
    std::string first;
    {
        qz::SavedAccounts accounts;
        accounts.open(dir_.string(), server_);
        first = accounts.deviceId();
    }
    // Fatal, because the later checks mean little without an id. The expected form is 32 lowercase
    // hexadecimal digits.
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Exact equality: the file holds the id and nothing else, not even a line end.
    EXPECT_EQ(readAll(dir_ / "aparelho.txt"), first);
    qz::SavedAccounts again;
    again.open(dir_.string(), server_);
    EXPECT_EQ(again.deviceId(), first);
}

TEST_F(SavedAccountsTest, CorruptFilesAreReplacedNotFatal) {
    // Both files are planted before open(), which is the call that reads them. Each stream closes
    // at its semicolon, so the content is there in time.
    std::ofstream(dir_ / "aparelho.txt") << "\x01\x02 no";
    std::ofstream(dir_ / "contas.json") << "{\"username\": [broken";
    qz::test::LogCapture log;
    qz::SavedAccounts accounts;
    accounts.open(dir_.string(), server_);
    EXPECT_EQ(accounts.deviceId().size(), 32u);
    EXPECT_TRUE(accounts.accounts().empty());
    EXPECT_TRUE(log.contains("contas.json invalido"));
    // After the bad list has been discarded, the object must still accept and keep new accounts.
    // An empty token adds the account without a token mark.
    accounts.remember("bia", "");
    EXPECT_TRUE(accounts.contains("bia"));
    EXPECT_FALSE(accounts.accounts()[0].hasToken);
}

// A list that cannot be read is logged with the reason and read as no
// accounts; a document nested past the parser's limit is one of them.
TEST_F(SavedAccountsTest, UnreadableListIsLoggedWithItsReason) {
    // The brackets are balanced, so depth is the only thing wrong: 100000 levels against the 256
    // named in the expected line. In the first case the value sits beside a good username, and
    // still the whole list counts as unreadable.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const struct {
        const char* name;
        std::string content;
        const char* line;
    } cases[] = {
        {"nested too deep", R"([{"username": "ana", "extra": )" + deep + "}]",
         "Contas salvas: contas.json invalido (aninhamento acima de 256 niveis), ignorado"},
        {"not JSON", "{\"username\": [broken", "Contas salvas: contas.json invalido (JSON invalido), ignorado"},
        {"an object", R"({"username": "ana"})", "Contas salvas: contas.json invalido (nao e uma lista), ignorado"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is not emptied between cases, so the file is truncated and written anew each
        // time. Copies set aside by earlier cases may remain; they are not looked at here.
        std::ofstream(dir_ / "contas.json", std::ios::binary | std::ios::trunc) << c.content;
        qz::test::LogCapture log;
        qz::SavedAccounts accounts;
        accounts.open(dir_.string(), server_);
        EXPECT_TRUE(accounts.accounts().empty());
        EXPECT_TRUE(log.hasLine(c.line)) << log.all();
    }
}

TEST_F(SavedAccountsTest, FailedWriteLeavesTheOldListIntact) {
    qz::SavedAccounts accounts;
    accounts.open(dir_.string(), server_);
    accounts.remember("ana", "");
    // Taken while writes still work. The check after it makes sure that there is real content to
    // preserve, since comparing two empty strings would prove nothing.
    const std::string before = readAll(dir_ / "contas.json");
    ASSERT_NE(before.find("ana"), std::string::npos);
    {
        // A disk that takes no more than a few bytes per file: the write of
        // the temporary file fails half-way.
        struct FileSizeLimit {
            // The limit applies to the whole process, so the old values are kept and put back when
            // the scope ends, even if a fatal assertion leaves it early.
            rlimit old{};
            void (*oldSignal)(int) = nullptr;
            FileSizeLimit() {
                getrlimit(RLIMIT_FSIZE, &old);
                // Going over the limit raises SIGXFSZ, whose default action ends the process. With
                // the signal ignored, the write call fails with an error instead, which is the
                // path under test.
                oldSignal = std::signal(SIGXFSZ, SIG_IGN);
                rlimit small = old;
                // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary
                // user may raise the soft one again in the destructor. A list of two accounts is
                // longer than 16 bytes, so its write cannot complete.
                small.rlim_cur = 16;
                setrlimit(RLIMIT_FSIZE, &small);
            }
            ~FileSizeLimit() {
                // The limit goes back first and the signal handler second. In the other order
                // there would be a moment in which an oversized write could end the process.
                setrlimit(RLIMIT_FSIZE, &old);
                std::signal(SIGXFSZ, oldSignal);
            }
        } limit;
        qz::test::LogCapture log;
        accounts.remember("bia", "");
        // Reading is not subject to the limit, so the list can be compared while the limit still
        // holds.
        EXPECT_EQ(readAll(dir_ / "contas.json"), before);
        EXPECT_TRUE(log.contains("nao foi possivel gravar contas.json"));
    }
    for (auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path() << " left behind";
    // With the limit lifted the same kind of write succeeds, which shows that the failure above
    // came from the limit. The next call fails because its parent folder does not exist: the
    // function reports that and does not create the folder.
    EXPECT_TRUE(qz::writeFileAtomically((dir_ / "novo.txt").string(), "x"));
    EXPECT_FALSE(qz::writeFileAtomically((dir_ / "nao-existe" / "a.txt").string(), "x"));
}

TEST(SavedAccountsVault, UnavailableVaultSavesNoToken) {
    // In this style the child starts the test program afresh and runs only this test, so no vault
    // connection exists before the variable is set, and the parent's environment is untouched.
    // Failed expectations in a child would not reach the parent's report, so the checks are folded
    // into the exit code: 0 for good, 1 for a failed check, 2 for no folder. std::exit does not
    // destroy local objects, hence the folder is removed by hand.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs without any D-Bus session, as on a desktop without a keyring.
    EXPECT_EXIT(
        {
            setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qz-bus", 1);
            std::string tmpl = (fs::temp_directory_path() / "qz-contas.XXXXXX").string();
            if (!mkdtemp(tmpl.data())) std::exit(2);
            qz::test::LogCapture log;
            qz::SavedAccounts accounts;
            accounts.open(tmpl, "https://jogo.example");
            accounts.remember("ana", "dt-segredo-que-nao-pode-vazar");
            const bool good = !accounts.vaultAvailable() && log.contains("(cofre indisponivel)") &&
                              accounts.contains("ana") && !accounts.accounts()[0].hasToken &&
                              accounts.token("ana").empty() &&
                              allFileBytes(tmpl).find("dt-segredo") == std::string::npos &&
                              log.all().find("dt-segredo") == std::string::npos;
            fs::remove_all(tmpl);
            std::exit(good ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SavedAccountsTime, FormatTimeAgo) {
    // formatTimeAgo takes a moment rather than an age, so each age in the table is subtracted from
    // this one.
    const std::int64_t now = std::time(nullptr);
    struct Case {
        std::int64_t ago;
        const char* text;
    };
    // The values sit at the edges between units: 3599 seconds is still "just now" and 3600 is the
    // first full hour. Leftover seconds are dropped, so 2 * 3600 + 5 = 7205 reads as two hours.
    const Case cases[] = {{10, "agora há pouco"},       {3599, "agora há pouco"}, {3600, "há 1 hora"},
                          {2 * 3600 + 5, "há 2 horas"}, {86400, "há 1 dia"},      {5 * 86400, "há 5 dias"}};
    for (const auto& c : cases) EXPECT_EQ(qz::formatTimeAgo(now - c.ago), c.text) << c.ago;
    // Zero and negative moments stand for no known time and give an empty text, not a very large
    // age.
    EXPECT_EQ(qz::formatTimeAgo(0), "");
    EXPECT_EQ(qz::formatTimeAgo(-5), "");
}

// A list whose second entry has one member of the wrong type (or out of
// range): that member is left out, every other value of both entries stays,
// nothing throws, the original file is kept aside and the list is written
// back at once from what could be read.
TEST_F(SavedAccountsTest, EachUnusableMemberIsLeftOutAndTheOriginalKept) {
    // This entry comes first in each list and is checked value by value, so damage in its
    // neighbour must not spill over to it.
    const std::string good =
        R"({"username": "ana", "charName": "Heroi", "charClass": "Guerreiro", "level": 12, "lastUsed": 1700000000, "hasToken": false})";
    struct Case {
        const char* field;
        const char* value;  // JSON text
    };
    // Each case spoils one member with one value: 18 for the three texts, 18 for the two numbers,
    // two that are too large and five for hasToken, 43 in all.
    std::vector<Case> cases;
    for (const char* field : {"username", "charName", "charClass"})
        for (const char* value : {"null", "7", "true", "[]", "{}", "1e308"}) cases.push_back({field, value});
    // Besides wrong types, the values include numbers that are not whole (12.5), negative (-3) or
    // far outside any integer (1e308). "12" in quotes is text and is not converted.
    for (const char* field : {"level", "lastUsed"})
        for (const char* value : {"null", "\"12\"", "true", "[]", "{}", "1e308", "-1e308", "12.5", "-3"})
            cases.push_back({field, value});
    // Above 2147483647, the largest signed 32-bit value, so it must be refused rather than
    // wrapped. The lastUsed value on the next line is likewise above the largest signed 64-bit
    // value.
    cases.push_back({"level", "3000000000"});
    cases.push_back({"lastUsed", "18446744073709551615"});
    for (const char* value : {"null", "\"true\"", "1", "[]", "{}"}) cases.push_back({"hasToken", value});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        // A fresh folder for each case, because the checks below expect exactly one copy set
        // aside.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        nlohmann::json bia = {{"username", "bia"}, {"charName", "Maga"}, {"charClass", "Mago"},
                              {"level", 7},        {"lastUsed", 1600000000}, {"hasToken", false}};
        std::string entry = bia.dump();
        // The bad value goes in as text, so that numbers keep their literal.
        const std::string key = std::string("\"") + c.field + "\":";
        // dump() writes no spaces, so the quoted name followed directly by a colon finds the
        // member.
        const auto at = entry.find(key);
        ASSERT_NE(at, std::string::npos);
        // The old value ends at the next comma or closing brace, which holds because none of bia's
        // values contains either. For level = 12.5, the text "level":7,"username" becomes
        // "level":12.5,"username". The username comes last in the sorted output, so there the
        // brace ends it.
        const auto end = entry.find_first_of(",}", at + key.size());
        entry = entry.substr(0, at + key.size()) + c.value + entry.substr(end);
        const std::string original = "[" + good + ", " + entry + "]";
        writeText(dir_ / "contas.json", original);

        qz::test::LogCapture log;
        qz::SavedAccounts accounts;
        ASSERT_NO_THROW(accounts.open(dir_.string(), server_));
        // An account without a usable name cannot be identified, so that entry is lost as a whole.
        // With any other member spoiled both entries remain, and the spoiled one falls back to an
        // empty text, 0 or false.
        const bool dropsEntry = std::string(c.field) == "username";
        ASSERT_EQ(accounts.accounts().size(), dropsEntry ? 1u : 2u);
        const qz::SavedAccount& a = accounts.accounts()[0];
        EXPECT_EQ(a.username, "ana");
        EXPECT_EQ(a.charName, "Heroi");
        EXPECT_EQ(a.charClass, "Guerreiro");
        EXPECT_EQ(a.level, 12);
        EXPECT_EQ(a.lastUsed, 1700000000);
        if (!dropsEntry) {
            const qz::SavedAccount& b = accounts.accounts()[1];
            const std::string f = c.field;
            EXPECT_EQ(b.username, "bia");
            EXPECT_EQ(b.charName, f == "charName" ? "" : "Maga");
            EXPECT_EQ(b.charClass, f == "charClass" ? "" : "Mago");
            EXPECT_EQ(b.level, f == "level" ? 0 : 7);
            EXPECT_EQ(b.lastUsed, f == "lastUsed" ? 0 : 1600000000);
            EXPECT_FALSE(b.hasToken);
        }
        EXPECT_TRUE(log.contains("contas.json invalido")) << log.all();

        const auto aside = qz::test::setAsideCopies(dir_, "contas.json");
        ASSERT_EQ(aside.size(), 1u);
        // The copy must match the planted text byte for byte, including the bad value that the
        // rewritten list no longer has.
        EXPECT_EQ(readAll(aside[0]), original);
        // Written back from what was read: the next start reads it whole.
        const nlohmann::json rewritten = nlohmann::json::parse(readAll(dir_ / "contas.json"));
        ASSERT_TRUE(rewritten.is_array());
        EXPECT_EQ(rewritten.size(), accounts.accounts().size());
        // A second start must be quiet: the rewritten list raises no complaint, and the number of
        // copies set aside stays at one.
        qz::test::LogCapture again;
        qz::SavedAccounts next;
        next.open(dir_.string(), server_);
        EXPECT_EQ(next.accounts().size(), accounts.accounts().size());
        EXPECT_FALSE(again.contains("invalido")) << again.all();
        EXPECT_EQ(qz::test::setAsideCopies(dir_, "contas.json").size(), 1u);
    }
}

TEST_F(SavedAccountsTest, ListFilesThatCannotBeReadAreSetAsideAndNeverOverwritten) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;   // makes the list file
        std::function<void(const fs::path&)> check;  // the copy set aside holds the original
        // Root can read a file whatever its permission bits say, so the case that removes them
        // would not produce an unreadable file there.
        bool skipAsRoot = false;
    };
    static const char kRaw[] = "\x89PNG\r\n\x1a\n\0\0\xff\xfe lixo";
    // The length is given explicitly because the data has zero bytes in the middle, where a plain
    // C string would end. The subtraction leaves out only the closing zero.
    const std::string garbage(kRaw, sizeof kRaw - 1);
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    auto holds = [](const std::string& text) {
        // The text is captured by value: the returned function is stored in the table and runs
        // long after the argument has gone.
        return [text](const fs::path& p) { EXPECT_EQ(readAll(p), text); };
    };
    const std::vector<Case> cases = {
        {"binary garbage", [&](const fs::path& p) { writeText(p, garbage); }, holds(garbage)},
        {"zero bytes", [](const fs::path& p) { writeText(p, ""); }, holds("")},
        {"cut short", [](const fs::path& p) { writeText(p, R"([{"username": "ana")"); }, holds(R"([{"username": "ana")")},
        {"not a list", [](const fs::path& p) { writeText(p, R"({"username": "ana"})"); }, holds(R"({"username": "ana"})")},
        {"nested past the limit", [&](const fs::path& p) { writeText(p, deep); }, holds(deep)},
        {"directory",
         [](const fs::path& p) { fs::create_directory(p); writeText(p / "dentro.txt", "meu"); },
         [](const fs::path& p) { EXPECT_EQ(readAll(p / "dentro.txt"), "meu"); }},
        {"link",
         [](const fs::path& p) { writeText(p.parent_path() / "alvo.json", "[]"); fs::create_symlink("alvo.json", p); },
         [](const fs::path& p) {
             // The link itself must have been set aside, still as a link, with its target
             // unchanged. The target holds a valid empty list, so it is the link that is refused,
             // not the content behind it.
             EXPECT_TRUE(fs::is_symlink(p));
             EXPECT_EQ(readAll(p.parent_path() / "alvo.json"), "[]");
         }},
        {"unreadable",
         [](const fs::path& p) { writeText(p, "[]"); fs::permissions(p, fs::perms::none); },
         [](const fs::path& p) {
             // Read permission is given back only so that the test can look inside; the content
             // must have survived without the program being able to read it.
             fs::permissions(p, fs::perms::owner_read);
             EXPECT_EQ(readAll(p), "[]");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.skipAsRoot && ::geteuid() == 0) continue;  // root reads it anyway
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(dir_ / "contas.json");

        qz::test::LogCapture log;
        qz::SavedAccounts accounts;
        ASSERT_NO_THROW(accounts.open(dir_.string(), server_));
        // The object stays usable after open(), with an empty list, whatever stood in the file's
        // place.
        EXPECT_TRUE(accounts.accounts().empty());
        EXPECT_TRUE(log.contains("Contas salvas: contas.json invalido")) << log.all();
        EXPECT_TRUE(log.contains("separado como")) << log.all();
        // Saving writes a new list beside the old one, never over it.
        accounts.remember("bia", "");
        const nlohmann::json saved = nlohmann::json::parse(readAll(dir_ / "contas.json"));
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0]["username"], "bia");
        const auto aside = qz::test::setAsideCopies(dir_, "contas.json");
        // Still a single copy after remember(), so saving the new list set nothing further aside.
        ASSERT_EQ(aside.size(), 1u);
        c.check(aside[0]);
    }
}

TEST_F(SavedAccountsTest, DeviceFilesThatCannotBeUsedAreSetAsideBeforeANewId) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool kept;  // the id in it is used
    };
    // The first case passes a length of 6 because its text begins with a zero byte and would
    // otherwise be empty. The 5000 letters are all valid hexadecimal digits, so only their number
    // rules them out. The link points at a usable id, so the link alone is the reason for refusal.
    // The last case shows that 16 digits are accepted although new ids have 32.
    const std::vector<Case> cases = {
        {"binary garbage", [](const fs::path& p) { writeText(p, std::string("\0\x01\xff id", 6)); }, false},
        {"zero bytes", [](const fs::path& p) { writeText(p, ""); }, false},
        {"too long", [](const fs::path& p) { writeText(p, std::string(5000, 'a')); }, false},
        {"directory", [](const fs::path& p) { fs::create_directory(p); writeText(p / "x", "y"); }, false},
        {"link", [](const fs::path& p) { writeText(p.parent_path() / "alvo", "0123456789abcdef"); fs::create_symlink("alvo", p); }, false},
        {"id with a line end", [](const fs::path& p) { writeText(p, "0123456789abcdef\n"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path file = dir_ / "aparelho.txt";
        c.make(file);
        qz::test::LogCapture log;
        qz::SavedAccounts accounts;
        ASSERT_NO_THROW(accounts.open(dir_.string(), server_));
        const auto aside = qz::test::setAsideCopies(dir_, "aparelho.txt");
        if (c.kept) {
            EXPECT_EQ(accounts.deviceId(), "0123456789abcdef");
            EXPECT_TRUE(aside.empty());
            // The line end is still there, so an id that could be used was trimmed in memory and
            // its file not rewritten.
            EXPECT_EQ(readAll(file), "0123456789abcdef\n");
            continue;
        }
        EXPECT_EQ(accounts.deviceId().size(), 32u);
        EXPECT_EQ(readAll(file), accounts.deviceId());
        EXPECT_TRUE(log.contains("Contas salvas: aparelho.txt invalido")) << log.all();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_FALSE(readAll(file).empty());
        // The old content is there under the new name.
        std::error_code ec;
        // symlink_status looks at the entry itself, so a link set aside counts as present without
        // following it.
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside[0], ec)));
        EXPECT_NE(fs::path(aside[0]).filename(), file.filename());
    }
}

// The vault answers that it holds no token for an account marked as having
// one: the mark goes, and the list says so from then on.
TEST_F(SavedAccountsTest, AVaultThatHoldsNoTokenClearsTheMark) {
    // Written by hand so that the mark exists while the vault has no entry for this test's server
    // name.
    writeText(dir_ / "contas.json", R"([{"username": "ana", "hasToken": true, "lastUsed": 1700000000}])");
    qz::SavedAccounts accounts;
    accounts.open(dir_.string(), server_);
    ASSERT_TRUE(accounts.vaultAvailable()) << "run inside tests/with-session.sh";
    // open() leaves the mark alone. It is the token() call below that learns from the vault that
    // there is nothing and clears it.
    ASSERT_TRUE(accounts.accounts()[0].hasToken);
    EXPECT_EQ(accounts.token("ana"), "");
    EXPECT_FALSE(accounts.accounts()[0].hasToken);
    // The file is read directly, without another save in between: token() itself must have written
    // the cleared mark.
    EXPECT_EQ(nlohmann::json::parse(readAll(dir_ / "contas.json"))[0]["hasToken"], false);
}

TEST_F(SavedAccountsTest, CharacterValuesTheCallerDoesNotKnowAreKept) {
    struct Case {
        const char* name;
        std::string charName, className;
        int level;
        const char *wantName, *wantClass;
        int wantLevel;
    };
    // An empty text, or a level of 0 or less, means "not known" and keeps the saved value. "name
    // only" passes "Outro", "" and 0 over Heroi, Guerreiro and 12, and must end as Outro,
    // Guerreiro, 12.
    const std::vector<Case> cases = {
        {"nothing known", "", "", 0, "Heroi", "Guerreiro", 12},
        {"negative level", "", "", -5, "Heroi", "Guerreiro", 12},
        {"name only", "Outro", "", 0, "Outro", "Guerreiro", 12},
        {"class only", "", "Mago", 0, "Heroi", "Mago", 12},
        {"level only", "", "", 30, "Heroi", "Guerreiro", 30},
        {"everything", "Outro", "Mago", 31, "Outro", "Mago", 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir_ / "contas.json");
        qz::SavedAccounts accounts;
        accounts.open(dir_.string(), server_);
        accounts.remember("ana", "");
        accounts.updateCharacter("ana", "Heroi", "Guerreiro", 12);
        // This is the call under test; the one before it supplies the values to be kept. The
        // different case of the name must not create a second account.
        accounts.updateCharacter("ANA", c.charName, c.className, c.level);
        qz::SavedAccounts again;
        again.open(dir_.string(), server_);
        ASSERT_EQ(again.accounts().size(), 1u);
        EXPECT_EQ(again.accounts()[0].charName, c.wantName);
        EXPECT_EQ(again.accounts()[0].charClass, c.wantClass);
        EXPECT_EQ(again.accounts()[0].level, c.wantLevel);
    }
}

// Counterpart of the test where the vault answers that it has no token: here it cannot be asked at
// all, so the mark must survive token(), two saves and a reopening. Only "ana" stays marked. "bia"
// is remembered with a token that could not be stored, so its entry is saved unmarked.
TEST(SavedAccountsVault, UnavailableVaultKeepsTheSavedMark) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs without any D-Bus session: the keyring is away for now,
    // and the saved logins must come back when it returns.
    EXPECT_EXIT(
        {
            setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qz-bus", 1);
            std::string tmpl = (fs::temp_directory_path() / "qz-contas.XXXXXX").string();
            if (!mkdtemp(tmpl.data())) std::exit(2);
            writeText(fs::path(tmpl) / "contas.json",
                      R"([{"username": "ana", "charName": "Heroi", "hasToken": true, "lastUsed": 1700000000}])");
            qz::SavedAccounts accounts;
            accounts.open(tmpl, "https://jogo.example");
            bool good = !accounts.vaultAvailable() && accounts.accounts().size() == 1 &&
                        accounts.accounts()[0].hasToken;
            // Asking for the token, and saving the list, change nothing about it.
            good = good && accounts.token("ana").empty() && accounts.accounts()[0].hasToken;
            accounts.remember("bia", "dt-nao-guardado");
            accounts.updateCharacter("ana", "Heroi", "Guerreiro", 9);
            const nlohmann::json saved = nlohmann::json::parse(readAll(fs::path(tmpl) / "contas.json"));
            good = good && saved.size() == 2 && saved[0]["hasToken"] == true && saved[1]["hasToken"] == false;
            qz::SavedAccounts later;
            later.open(tmpl, "https://jogo.example");
            good = good && later.accounts()[0].hasToken;
            fs::remove_all(tmpl);
            std::exit(good ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Two clients on one data folder, each signing in with its own accounts at
// the same time: every save of either succeeds and the list ends with the
// accounts of both, none lost to the other's save.
TEST_F(SavedAccountsTest, TwoClientsSavingAtOnceLoseNoAccount) {
    qz::test::LogCapture log;
    constexpr int kEach = 25;
    // Each thread works through an object of its own, as two separate programs would, so the two
    // can meet only in the files. Each user costs two saves, which makes 50 per client.
    const auto client = [&](const char* prefix) {
        qz::SavedAccounts accounts;
        accounts.open(dir_.string(), server_);
        for (int i = 0; i < kEach; ++i) {
            const std::string user = prefix + std::to_string(i);
            accounts.remember(user, "");
            accounts.updateCharacter(user, "Heroi", "Guerreiro", 12);
        }
    };
    // The prefixes keep the names apart, ana0 to ana24 and bia0 to bia24, so any name missing at
    // the end was lost to the other client's save.
    std::thread first(client, "ana");
    std::thread second(client, "bia");
    first.join();
    second.join();
    EXPECT_EQ(log.count("nao foi possivel gravar"), 0) << log.all();
    qz::SavedAccounts after;
    after.open(dir_.string(), server_);
    for (const char* prefix : {"ana", "bia"})
        for (int i = 0; i < kEach; ++i) {
            const std::string user = prefix + std::to_string(i);
            EXPECT_TRUE(after.contains(user)) << user << " was lost";
        }
    // No temporary file left behind.
    for (auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// Two clients on one data folder, each saving its own changes in turn. What
// one removed stays removed when the other saves, even when the other saves
// a change to that very account; what one removed and the other signed in
// with again stays when the first saves; a token one dropped is not marked
// again by the other; and after each save the client holds what the list
// file holds.
TEST_F(SavedAccountsTest, EachClientSavesOnlyItsOwnChangeOntoTheList) {
    // Each value stands for one public call, so a case can be written as a list of steps that name
    // the client making the call.
    enum class Op { Remember, Take, DropToken, Update };
    struct Step {
        int client;
        Op op;
        const char* user;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::set<std::string> users;      // on the list at the end
        std::set<std::string> withToken;  // of those, marked as having a token
    };
    // An update of an account that the other client removed must not bring it back. The reverse
    // holds too: once "ana" has been taken by client 0 and remembered by client 1, a later save by
    // client 0 must not repeat its old removal.
    const std::vector<Case> cases = {
        {"removed on one, the other updates another", {{1, Op::Take, "ana"}, {0, Op::Update, "bia"}}, {"bia"}, {"bia"}},
        {"removed on one, the other updates that very account", {{1, Op::Take, "ana"}, {0, Op::Update, "ana"}},
         {"bia"}, {"bia"}},
        {"removed on one, the other signs in anew", {{1, Op::Take, "ana"}, {0, Op::Remember, "cid"}},
         {"bia", "cid"}, {"bia", "cid"}},
        {"each removes one", {{1, Op::Take, "ana"}, {0, Op::Take, "bia"}}, {}, {}},
        {"removed, signed in again on the other, the first saves",
         {{0, Op::Take, "ana"}, {1, Op::Remember, "ana"}, {0, Op::Update, "bia"}}, {"ana", "bia"}, {"ana", "bia"}},
        {"removed, signed in again on the other, the first signs in anew",
         {{0, Op::Take, "ana"}, {1, Op::Remember, "ana"}, {0, Op::Remember, "cid"}},
         {"ana", "bia", "cid"}, {"ana", "bia", "cid"}},
        {"token dropped on one, the other updates its character", {{1, Op::DropToken, "ana"}, {0, Op::Update, "ana"}},
         {"ana", "bia"}, {"bia"}},
        {"each signs in anew", {{0, Op::Remember, "cid"}, {1, Op::Remember, "dia"}},
         {"ana", "bia", "cid", "dia"}, {"ana", "bia", "cid", "dia"}},
    };
    // Computed from the user and the folder name, so any check can rebuild the expected token
    // without keeping a table.
    const auto tokenOf = [&](const std::string& user) { return "dt-" + user + "-" + dir_.filename().string(); };
    // Turns a list into sorted lines of text, so that two lists compare equal regardless of order
    // and a mismatch prints every field.
    const auto fields = [](const std::vector<qz::SavedAccount>& list) {
        std::vector<std::string> out;
        for (const auto& a : list)
            out.push_back(a.username + "|" + a.charName + "|" + a.charClass + "|" + std::to_string(a.level) + "|" +
                          std::to_string(a.lastUsed) + "|" + (a.hasToken ? "token" : "-"));
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            qz::SavedAccounts first;
            first.open(dir_.string(), server_);
            ASSERT_TRUE(first.vaultAvailable()) << "run inside tests/with-session.sh";
            for (const char* user : {"ana", "bia"}) first.remember(user, tokenOf(user));
        }
        // Both clients open before the first step, so each starts out knowing "ana" and "bia".
        // When one acts, the other's copy goes stale, and its next save has to cope with that.
        qz::SavedAccounts clients[2];
        for (auto& client : clients) client.open(dir_.string(), server_);
        for (const Step& step : c.steps) {
            qz::SavedAccounts& client = clients[step.client];
            switch (step.op) {
                case Op::Remember: client.remember(step.user, tokenOf(step.user)); break;
                case Op::Take: EXPECT_EQ(client.take(step.user), tokenOf(step.user)); break;
                case Op::DropToken: client.dropToken(step.user); break;
                case Op::Update: client.updateCharacter(step.user, "Heroi", "Mago", 20); break;
            }
            qz::SavedAccounts reader;
            reader.open(dir_.string(), server_);
            // Only the client that just acted is compared; the other one may lag behind until its
            // own next save.
            EXPECT_EQ(fields(client.accounts()), fields(reader.accounts()))
                << "client " << step.client << " holds other than the file after its save";
        }
        qz::SavedAccounts after;
        after.open(dir_.string(), server_);
        std::set<std::string> users, withToken;
        for (const auto& a : after.accounts()) {
            users.insert(a.username);
            if (a.hasToken) withToken.insert(a.username);
        }
        EXPECT_EQ(users, c.users);
        EXPECT_EQ(withToken, c.withToken);
        // A mark on the list is not enough: the vault must really return the token that belongs to
        // that user.
        for (const std::string& user : withToken) EXPECT_EQ(after.token(user), tokenOf(user)) << user;
        const std::string bytes = allFileBytes(dir_);
        for (const char* user : {"ana", "bia", "cid", "dia"})
            EXPECT_EQ(bytes.find(tokenOf(user)), std::string::npos) << user << "'s token in the clear";
        // The folder is wiped between cases but the vault is not, and the server name stays the
        // same. Tokens left here would carry over into the next case.
        for (const char* user : {"ana", "bia", "cid", "dia"}) after.take(user);  // out of the vault
    }
}

// Writes of one file from several threads at once, with no lock between them
// (two clients starting on one folder write the device file so): each goes
// through a temporary name of its own, so every write succeeds, the file ends
// as one of them wrote it, and nothing is left behind.
TEST_F(SavedAccountsTest, WritesAtOnceEachGoThroughATemporaryNameOfTheirOwn) {
    // Set up before the writers start so that no creation is missed. Non-blocking, because the
    // loop below reads until nothing is left and would otherwise wait forever.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // IN_CREATE reports names newly made in the folder. A rename onto the target is a different
    // event, so what arrives here is mainly the temporary files.
    ASSERT_GE(::inotify_add_watch(watch, dir_.c_str(), IN_CREATE), 0);
    constexpr int kWriters = 4;
    constexpr int kEach = 30;
    const fs::path target = dir_ / "aparelho.txt";
    // Holds the writers back until all four have arrived, so that none finishes its work before
    // the others begin.
    std::latch start(kWriters);
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            start.arrive_and_wait();
            for (int i = 0; i < kEach; ++i) {
                // Large enough that the writes overlap.
                const std::string text = std::string(256 * 1024, static_cast<char>('a' + w)) + std::to_string(i);
                // The content tells who wrote it: 262144 copies of the writer's letter, then the
                // round number. Writer 1 in round 7 writes a run of "b" followed by 7.
                if (!qz::writeFileAtomically(target.string(), text)) ++failed;
            }
        });
    for (auto& t : writers) t.join();
    EXPECT_EQ(failed.load(), 0);

    const std::string text = readAll(target);
    // Fatal, since the lines below cut the text at this length and use its first character.
    ASSERT_GT(text.size(), 256u * 1024u);
    const std::string body = text.substr(0, 256 * 1024);
    // One whole write has a single letter throughout, so any second letter means that two writes
    // were mixed. The tail must likewise be digits only.
    EXPECT_EQ(body, std::string(body.size(), body[0])) << "the file mixes two writes";
    const std::string tail = text.substr(256 * 1024);
    EXPECT_TRUE(!tail.empty() && tail.find_first_not_of("0123456789") == std::string::npos) << tail.substr(0, 40);

    std::set<std::string> temporaries;
    // The buffer is read as inotify_event records, so it needs their alignment.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
            // An overflowing queue drops events, and the count of names below would then prove
            // nothing.
            EXPECT_FALSE(ev->mask & IN_Q_OVERFLOW);
            if (ev->len > 0 && std::string(ev->name) != "aparelho.txt") temporaries.insert(ev->name);
            // Records vary in length: a fixed header, then ev->len bytes for the name with its
            // zero padding. Advancing by the header alone would land inside the name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        }
    }
    ::close(watch);
    // 4 writers times 30 rounds makes 120 names. The set merges repeats, so a name used twice
    // would bring the size below 120.
    EXPECT_EQ(temporaries.size(), static_cast<std::size_t>(kWriters * kEach)) << "temporary names shared";
    for (auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename(), "aparelho.txt") << e.path() << " left behind";
}

}  // namespace
