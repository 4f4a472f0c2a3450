// The self-updater against the fake update server: a package generated here
// is published with its hash, then staged, swapped in by the script and
// relaunched. The swap target is a file in a temporary directory and the
// "new program" a tiny shell script, so nothing of the real binary is touched.

#include "assets/UpdateManifest.h"
#include "assets/Updater.h"
#include "platform_log_capture.h"
#include "support/FakeService.h"

#include <gtest/gtest.h>
#include <mbedtls/sha256.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using Json = nlohmann::json;
using qz::Updater;
using qz::test::FakeService;
using qz::test::LogCapture;
using qz::test::PlatformTempDir;

// The build numbers need 64 bits, being far above the 32-bit limit of about 4.29 billion. The
// tests rely on kNewBuild being the larger, since only a higher build is installed.
constexpr std::int64_t kCurrentBuild = 202612170600;
constexpr std::int64_t kNewBuild = 202612241200;
// The last component has to match the key under which publish stores the package, or the download
// ends in a 404.
constexpr const char* kPackagePath = "/update/pacotes/quorvane-linux";

// Gives 64 lowercase hex digits, high half of each byte first, so 0xA7 becomes "a7".
std::string sha256Of(const std::string& bytes) {
    unsigned char out[32];
    // The final 0 selects SHA-256; 1 would give SHA-224.
    mbedtls_sha256_ret(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, 0);
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (unsigned char c : out) {
        s += hex[c >> 4];
        s += hex[c & 15];
    }
    return s;
}

// Packs three bytes into 24 bits and writes them as four 6-bit digits. The casts to unsigned char
// keep bytes from 0x80 up from being sign-extended over their neighbours.
std::string base64(const std::string& in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(in[i]) << 16 | static_cast<unsigned char>(in[i + 1]) << 8 |
                           static_cast<unsigned char>(in[i + 2]);
        out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], t[v & 63]};
    }
    // One byte left over gives two digits and two pads, "a" becoming "YQ=="; two bytes give three
    // digits and one pad, "ab" becoming "YWI=".
    if (i + 1 == in.size()) {
        const unsigned v = static_cast<unsigned char>(in[i]) << 16;
        out += {t[v >> 18], t[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        const unsigned v = static_cast<unsigned char>(in[i]) << 16 | static_cast<unsigned char>(in[i + 1]) << 8;
        out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], '='};
    }
    return out;
}

// A file that cannot be opened reads as an empty string, so a missing target or note fails the
// comparison instead of throwing.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// The "new program": when relaunched it leaves a note beside itself.
const std::string kPackage = "#!/bin/sh\nprintf 'novo %s' \"$*\" > \"$0.relancado\"\n";

// `size` below 0 leaves the size out of the manifest.
Json manifestFor(const std::string& sha, std::int64_t size, std::int64_t build = kNewBuild) {
    // The Linux entry stands beside a Windows one, so the updater has to pick by the platform name
    // given to start.
    Json linux = {{"url", kPackagePath}, {"sha256", sha}};
    if (size >= 0) linux["size"] = size;
    return {{"build", build},
            {"packages",
             {{"linux", linux},
              {"windows", {{"url", "/update/pacotes/quorvane.exe"}, {"sha256", std::string(64, '0')}}}}}};
}

// Each test gets its own service and its own directory, which holds both the swap target and the
// cache, so no result of one test reaches another.
class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(svc.running()) << svc.error();
        target = work.file("quorvane");
        // The temporary stream is destroyed at the end of the statement, which closes the file, so
        // the old content is on disk before an updater looks at it.
        std::ofstream(target) << "velho";
        // The trailing slash matters: the tests append names such as "update/trocar.sh" straight
        // to this string.
        cacheDir = work.path() + "/cache/";
        std::filesystem::create_directories(cacheDir);
    }

    // Replaces everything the service offers without touching the updater, so a test can call it
    // again between two checks to play the part of a new release.
    void publish(const Json& manifest, const std::string& package = kPackage) {
        svc.control(R"({"op": "reset"})");
        svc.setValue("update.manifest", manifest.dump());
        // Values are passed as JSON text, and base64 lets a package hold any bytes.
        svc.setValue("update.packages", Json{{"quorvane-linux", base64(package)}}.dump());
    }

    // Holds the settings common to the tests, which change single fields on their own copy.
    Updater::Options options(std::int64_t build = kCurrentBuild) const {
        Updater::Options o;
        o.serverUrl = svc.baseUrl();
        o.currentBuild = build;
        o.targetPath = target;
        o.relaunchArgs = {"--mundo", "2"};
        o.relaunch = true;
        // With 0 the script does not wait for this process to end. Tests that keep it can wait for
        // the script themselves; the real process id here would leave each waiting for the other.
        o.waitPid = 0;
        return o;
    }

    // Frames until `done` holds; the guard only keeps a broken run from hanging.
    static bool frameUntil(Updater& u, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            if (u.iterate()) return done();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // These are the states where a check has come to rest. Only Launched is final: a timed check
    // or checkAgain can leave the other two.
    static bool settled(const Updater& u) {
        const Updater::State s = u.state();
        return s == Updater::State::UpToDate || s == Updater::State::Failed || s == Updater::State::Launched;
    }

    bool packageRequested() {
        // With exceptions turned off, text that does not parse gives a discarded value, which the
        // is_object test below catches.
        const Json stats = Json::parse(svc.stats(), nullptr, false);
        if (!stats.is_object()) return false;
        for (const auto& r : stats.value("requests", Json::array()))
            if (r.is_string() && r.get<std::string>().find("/update/pacotes/") != std::string::npos) return true;
        return false;
    }

    FakeService svc;
    PlatformTempDir work;
    std::string target;
    std::string cacheDir;
};

// Follows one update to its end: download, script start, the wait for the old process, the swap
// and the relaunch.
TEST_F(UpdaterTest, VerifiedPackageIsSwappedInAfterThisProcessEndsAndRelaunched) {
    publish(manifestFor(sha256Of(kPackage), static_cast<std::int64_t>(kPackage.size())));

    // A stand-in for this process: the script must not touch the target while it lives.
    char sleepArg0[] = "sleep", sleepArg1[] = "600";
    // posix_spawn takes an array of non-const char pointers ending in null, hence the local arrays
    // instead of string literals.
    char* sleepArgv[] = {sleepArg0, sleepArg1, nullptr};
    pid_t stand = 0;
    ASSERT_EQ(posix_spawn(&stand, "/bin/sleep", nullptr, nullptr, sleepArgv, environ), 0);

    Updater u;
    Updater::Options o = options();
    o.waitPid = stand;
    u.setOptions(o);
    u.start(cacheDir, "linux");
    EXPECT_FALSE(u.state() == Updater::State::Idle);

    ASSERT_TRUE(frameUntil(u, [&] { return settled(u); }));
    ASSERT_EQ(u.state(), Updater::State::Launched) << u.statusText();
    // Launched is kept on later frames, and iterate goes on returning true, so a main loop that
    // misses the first answer still ends.
    EXPECT_TRUE(u.iterate()) << "the program must keep ending";
    EXPECT_TRUE(u.busy());
    EXPECT_EQ(u.offeredBuild(), kNewBuild);
    EXPECT_FLOAT_EQ(u.progress(), 1.0f);
    ASSERT_GT(u.scriptPid(), 0);

    u.checkAgain();
    EXPECT_EQ(u.state(), Updater::State::Launched) << "no new check once launched";

    // This has to be read before the kill below; afterwards the script is free to swap the file at
    // any moment.
    EXPECT_EQ(readAll(target), "velho") << "swapped while the old process still ran";
    kill(stand, SIGKILL);
    // A killed child stays as a zombie, its process id still in use, until its parent collects it.
    // Without this call the script could go on seeing the old process.
    waitpid(stand, nullptr, 0);

    int status = -1;
    // The script is a child of this process, so waitpid can both wait for the swap and give its
    // exit status. The files are checked only after that.
    ASSERT_EQ(waitpid(u.scriptPid(), &status, 0), u.scriptPid());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readAll(cacheDir + "update/trocar.log");

    EXPECT_EQ(readAll(target), kPackage);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // The target was created by an ofstream, which sets no execute permission, so the bit must
    // have come from the update.
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    // The package writes this note beside its own path with its arguments joined by spaces, which
    // proves that the new file ran and was given relaunchArgs.
    EXPECT_EQ(readAll(target + ".relancado"), "novo --mundo 2");
    // Only our own working files are left, under names the client chose.
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator(cacheDir))
        left.push_back(std::filesystem::relative(e.path(), cacheDir).string());
    // Directory iteration has no fixed order, so the names are sorted before the comparison. The
    // walk also lists directories, which is why "update" itself is expected.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"update", "update/trocar.log", "update/trocar.sh"}));
}

// Anything that does not match the manifest is refused before it is written,
// and no script is started.
TEST_F(UpdaterTest, PackageThatDoesNotMatchIsRefused) {
    // The first row announces this longer package's true size with the hash of the original, so
    // the size agrees and only the hash can refuse it. The second row does the reverse: the right
    // hash with a size of 3.
    const std::string tampered = kPackage + "rm -rf \"$HOME\"\n";
    const struct {
        const char* name;
        Json manifest;
        std::string served;
        const char* log;
    } rows[] = {
        {"hash differs", manifestFor(sha256Of(kPackage), static_cast<std::int64_t>(tampered.size())), tampered,
         "ATUALIZACAO: pacote recusado (sha256 nao confere)"},
        {"size differs", manifestFor(sha256Of(kPackage), 3), kPackage, "ATUALIZACAO: pacote recusado (tamanho"},
        {"package missing", manifestFor(sha256Of(kPackage), static_cast<std::int64_t>(kPackage.size())), "",
         "ATUALIZACAO: download falhou (404)"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        publish(r.manifest, r.served);
        // Publishing an empty string would still leave an entry of zero bytes. An empty object
        // removes the entry, so the download gets a 404.
        if (r.served.empty()) svc.setValue("update.packages", "{}");
        LogCapture log;
        Updater u;
        u.setOptions(options());
        u.start(cacheDir, "linux");
        ASSERT_TRUE(frameUntil(u, [&] { return settled(u); }));
        EXPECT_EQ(u.state(), Updater::State::Failed);
        EXPECT_FALSE(u.iterate());
        EXPECT_FALSE(u.busy());
        // No script process exists after a refusal, and the old program carries on because iterate
        // returned false.
        EXPECT_EQ(u.scriptPid(), 0);
        EXPECT_TRUE(u.documentVisible());
        EXPECT_EQ(log.count(r.log), 1);
        EXPECT_EQ(readAll(target), "velho");
        EXPECT_FALSE(exists(cacheDir + "update/pacote.novo"));
        EXPECT_FALSE(exists(cacheDir + "update/trocar.sh"));
    }
}

// A manifest problem ends in UpToDate, not Failed, so the player sees no update document and only
// the log tells of it. The last two rows are normal situations and log nothing: the same build,
// and a current build of 0, which is never updated even though a higher build is offered.
TEST_F(UpdaterTest, UnusableOrOlderManifestsAreLoggedAndIgnored) {
    const std::string sha = sha256Of(kPackage);
    // Builds a manifest that is valid apart from the given Linux entry, so each row has a single
    // reason to be refused.
    const auto pkg = [&](Json entry) { return Json{{"build", kNewBuild}, {"packages", {{"linux", entry}}}}; };
    const struct {
        const char* name;
        std::string text; // served as the manifest; empty = none (404)
        std::int64_t currentBuild;
        const char* log; // expected line prefix; empty = no line
    } rows[] = {
        {"not JSON", "isto nao e json {", kCurrentBuild, "ATUALIZACAO: manifesto invalido ("},
        {"array", "[]", kCurrentBuild, "ATUALIZACAO: manifesto invalido ("},
        {"build as text", Json{{"build", "202612241200"}, {"packages", Json::object()}}.dump(), kCurrentBuild,
         "ATUALIZACAO: manifesto invalido ("},
        {"no packages", Json{{"build", kNewBuild}}.dump(), kCurrentBuild, "ATUALIZACAO: manifesto invalido ("},
        {"short hash", pkg({{"url", kPackagePath}, {"sha256", "abc"}}).dump(), kCurrentBuild,
         "ATUALIZACAO: manifesto invalido ("},
        {"file url", pkg({{"url", "file:///etc/passwd"}, {"sha256", sha}}).dump(), kCurrentBuild,
         "ATUALIZACAO: manifesto invalido ("},
        {"network-path url", pkg({{"url", "//elsewhere/x"}, {"sha256", sha}}).dump(), kCurrentBuild,
         "ATUALIZACAO: manifesto invalido ("},
        {"negative size", pkg({{"url", kPackagePath}, {"sha256", sha}, {"size", -5}}).dump(), kCurrentBuild,
         "ATUALIZACAO: manifesto invalido ("},
        {"other platform only",
         Json{{"build", kNewBuild}, {"packages", {{"windows", {{"url", kPackagePath}, {"sha256", sha}}}}}}.dump(),
         kCurrentBuild, "ATUALIZACAO: nenhum pacote para linux"},
        {"no manifest", "", kCurrentBuild, "ATUALIZACAO: manifesto indisponivel (404)"},
        {"same build", manifestFor(sha, -1, kCurrentBuild).dump(), kCurrentBuild, ""},
        {"development build", manifestFor(sha, -1).dump(), 0, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        svc.control(R"({"op": "reset"})");
        svc.setValue("update.packages", Json{{"quorvane-linux", base64(kPackage)}}.dump());
        // The text is wrapped as a JSON string to pass through setValue, so the service can serve
        // it exactly as written even when it is not JSON itself.
        if (!r.text.empty()) svc.setValue("update.manifestText", Json(r.text).dump());
        LogCapture log;
        Updater u;
        u.setOptions(options(r.currentBuild));
        u.start(cacheDir, "linux");
        ASSERT_TRUE(frameUntil(u, [&] { return settled(u); }));
        EXPECT_EQ(u.state(), Updater::State::UpToDate);
        EXPECT_FALSE(u.busy());
        EXPECT_FALSE(u.documentVisible());
        EXPECT_EQ(u.scriptPid(), 0);
        EXPECT_FALSE(packageRequested());
        // Tests the first character, so an empty expectation takes the branch that requires no
        // updater line at all.
        if (*r.log) {
            EXPECT_EQ(log.count(r.log), 1);
        } else {
            EXPECT_EQ(log.count("ATUALIZACAO"), 0);
        }
    }
}

// Covers checkAgain before start, where it does nothing, and after a finished check, where it
// begins a new one at once.
TEST_F(UpdaterTest, CheckAgainFindsABuildPublishedLater) {
    publish(manifestFor(sha256Of(kPackage), -1, kCurrentBuild));
    Updater u;
    Updater::Options o = options();
    o.relaunch = false;
    u.setOptions(o);
    u.checkAgain();
    EXPECT_EQ(u.state(), Updater::State::Idle) << "nothing to restart before start()";
    u.start(cacheDir, "linux");
    ASSERT_TRUE(frameUntil(u, [&] { return settled(u); }));
    ASSERT_EQ(u.state(), Updater::State::UpToDate);

    publish(manifestFor(sha256Of(kPackage), -1));
    // The second manifest is published first, so the check started here can only find the new
    // build.
    u.checkAgain();
    EXPECT_EQ(u.state(), Updater::State::Checking);
    ASSERT_TRUE(frameUntil(u, [&] { return settled(u); }));
    ASSERT_EQ(u.state(), Updater::State::Launched);
    int status = -1;
    // Launched means only that the script was started. The target may still hold the old content
    // until the script has ended.
    ASSERT_EQ(waitpid(u.scriptPid(), &status, 0), u.scriptPid());
    EXPECT_EQ(readAll(target), kPackage);
    EXPECT_FALSE(exists(target + ".relancado")) << "relaunch was switched off";
}

TEST_F(UpdaterTest, TimerChecksAgainAndCheckAgainHidesAFailure) {
    // First a package that fails its hash: the document shows the failure.
    publish(manifestFor(std::string(64, 'e'), -1));
    Updater u;
    Updater::Options o = options();
    o.relaunch = false;
    o.recheckMs = 0; // every idle frame is due for a new check
    u.setOptions(o);
    u.start(cacheDir, "linux");
    // With a recheck time of 0 the failure lasts only until a later frame. The wait returns before
    // running another one, so the checks below still find it.
    ASSERT_TRUE(frameUntil(u, [&] { return u.state() == Updater::State::Failed; }));
    EXPECT_TRUE(u.documentVisible());
    EXPECT_FALSE(u.statusText().empty());

    u.checkAgain();
    EXPECT_FALSE(u.documentVisible()) << "checking again hides the update document";
    EXPECT_EQ(u.state(), Updater::State::Checking);

    // Fixed on the server: a later timed check installs it without being asked.
    publish(manifestFor(sha256Of(kPackage), -1));
    // Waits for Launched and not for settled, because the check already under way may have read
    // the old manifest and fail once more before a later one succeeds.
    ASSERT_TRUE(frameUntil(u, [&] { return u.state() == Updater::State::Launched; }));
    int status = -1;
    ASSERT_EQ(waitpid(u.scriptPid(), &status, 0), u.scriptPid());
    EXPECT_EQ(readAll(target), kPackage);
}

// A path starting with a slash keeps the server's address, less its trailing slash, as the base. A
// full address is cut after the host, the query staying with the path, and "/" stands in for a
// missing path. Other schemes, an empty host and a bare relative name are refused.
TEST(UpdateManifest, PackageUrlsResolveAgainstTheUpdateServer) {
    const struct {
        const char* url;
        bool ok;
        const char* base;
        const char* path;
    } rows[] = {
        {"/update/pacotes/x", true, "https://upd.example:8443/pre", "/update/pacotes/x"},
        {"https://cdn.example/p/q?v=1", true, "https://cdn.example", "/p/q?v=1"},
        {"https://cdn.example", true, "https://cdn.example", "/"},
        {"ftp://cdn.example/x", false, "", ""},
        {"https:///x", false, "", ""},
        {"x", false, "", ""},
    };
    for (const auto& r : rows) {
        std::string base, path;
        EXPECT_EQ(qz::splitPackageUrl(r.url, "https://upd.example:8443/pre/", base, path), r.ok) << r.url;
        // The two outputs are compared only after success; a refused address promises nothing
        // about them.
        if (r.ok) {
            EXPECT_EQ(base, r.base) << r.url;
            EXPECT_EQ(path, r.path) << r.url;
        }
    }
}

// The digest is lowered to the form sha256Of produces, so upper-case manifests match in a plain
// text comparison. A size left out is reported as -1, which keeps it apart from a real size of 0.
TEST(UpdateManifest, HashIsNormalisedAndSizeOptional) {
    const std::string upper(64, 'A');
    qz::UpdatePackage p;
    std::string why;
    const Json m = {{"build", kNewBuild}, {"packages", {{"linux", {{"url", "/u"}, {"sha256", upper}}}}}};
    ASSERT_EQ(qz::parseUpdateManifest(m.dump(), "linux", p, why), qz::ManifestResult::Ok) << why;
    EXPECT_EQ(p.sha256, std::string(64, 'a'));
    EXPECT_EQ(p.size, -1);
    EXPECT_EQ(p.build, kNewBuild);
}

} // namespace
