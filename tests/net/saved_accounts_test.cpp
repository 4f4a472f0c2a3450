#include "net/SavedAccounts.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every byte of every file below the directory.
std::string allFileBytes(const fs::path& dir) {
    std::string out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out += readAll(e.path());
    return out;
}

class SavedAccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qz-contas.XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // A server of its own per test so vault entries never collide.
        server_ = "https://jogo-" + dir_.filename().string() + ".example:8443/";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string server_;
};

TEST_F(SavedAccountsTest, TokensLiveOnlyInTheVault) {
    const std::string token = "dt-6b1f0c9e2d4a4f7e9a1b2c3d4e5f6a7b";
    qz::test::LogCapture log;
    {
        qz::SavedAccounts accounts;
        accounts.open(dir_.string(), server_);
        ASSERT_TRUE(accounts.vaultAvailable()) << "run inside tests/with-session.sh";
        accounts.remember("Ana", token);
        EXPECT_TRUE(accounts.contains("ANA"));
        EXPECT_FALSE(accounts.contains("bia"));
        EXPECT_EQ(accounts.token("ana"), token) << log.all();
        accounts.updateCharacter("aNa", "Heroi", "Guerreiro", 12);
    }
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
    EXPECT_GT(a.lastUsed, std::time(nullptr) - 60);
    EXPECT_EQ(again.token("ANA"), token);

    again.dropToken("ana");
    EXPECT_EQ(again.token("ana"), "");
    EXPECT_FALSE(again.accounts()[0].hasToken);
    EXPECT_TRUE(again.contains("ana"));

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
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(readAll(dir_ / "aparelho.txt"), first);
    qz::SavedAccounts again;
    again.open(dir_.string(), server_);
    EXPECT_EQ(again.deviceId(), first);
}

TEST_F(SavedAccountsTest, CorruptFilesAreReplacedNotFatal) {
    std::ofstream(dir_ / "aparelho.txt") << "\x01\x02 no";
    std::ofstream(dir_ / "contas.json") << "{\"username\": [broken";
    qz::test::LogCapture log;
    qz::SavedAccounts accounts;
    accounts.open(dir_.string(), server_);
    EXPECT_EQ(accounts.deviceId().size(), 32u);
    EXPECT_TRUE(accounts.accounts().empty());
    EXPECT_TRUE(log.contains("contas.json invalido"));
    accounts.remember("bia", "");
    EXPECT_TRUE(accounts.contains("bia"));
    EXPECT_FALSE(accounts.accounts()[0].hasToken);
}

// A list that cannot be read is logged with the reason and read as no
// accounts; a document nested past the parser's limit is one of them.
TEST_F(SavedAccountsTest, UnreadableListIsLoggedWithItsReason) {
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
    const std::string before = readAll(dir_ / "contas.json");
    ASSERT_NE(before.find("ana"), std::string::npos);
    // A directory where the temporary file must go makes its creation fail.
    fs::create_directory(dir_ / "contas.json.tmp");
    qz::test::LogCapture log;
    accounts.remember("bia", "");
    EXPECT_EQ(readAll(dir_ / "contas.json"), before);
    EXPECT_TRUE(log.contains("nao foi possivel gravar contas.json"));
    EXPECT_TRUE(qz::writeFileAtomically((dir_ / "novo.txt").string(), "x"));
    EXPECT_FALSE(qz::writeFileAtomically((dir_ / "nao-existe" / "a.txt").string(), "x"));
}

TEST(SavedAccountsVault, UnavailableVaultSavesNoToken) {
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
    const std::int64_t now = std::time(nullptr);
    struct Case {
        std::int64_t ago;
        const char* text;
    };
    const Case cases[] = {{10, "agora há pouco"},       {3599, "agora há pouco"}, {3600, "há 1 hora"},
                          {2 * 3600 + 5, "há 2 horas"}, {86400, "há 1 dia"},      {5 * 86400, "há 5 dias"}};
    for (const auto& c : cases) EXPECT_EQ(qz::formatTimeAgo(now - c.ago), c.text) << c.ago;
    EXPECT_EQ(qz::formatTimeAgo(0), "");
    EXPECT_EQ(qz::formatTimeAgo(-5), "");
}

}  // namespace
