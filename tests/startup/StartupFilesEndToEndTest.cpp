// The real program started on a cache directory where a start-up file, a
// cache entry or the log is damaged or is not a file at all. For every row:
// the program starts and keeps drawing the login screen (its own screenshot
// hook shows it, the same as after a clean start), logs a line about the
// file, answers SIGTERM and ends by itself with code 0, and what stood under the
// name is still on disk: set aside under a new name, or untouched where the
// program can use it as it is. Rows about different files share a start: the
// program reads each file by itself, and every start costs seconds of drawing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "assets/DiskCache.h"
#include "support/ClientProcess.h"
#include "support/FakeService.h"
#include "support/SetAsideCopies.h"
#include "support/SourceDir.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;

// The smallest window the interface is laid out for: below it the login
// box's border, scaled under a pixel, is not drawn on both sides.
constexpr int kWidth = 800;
constexpr std::size_t kAtOnce = 4;
constexpr int kHeight = 600;
// An interface image the login screen asks the content server for; its copy
// lives in the interface cache.
constexpr const char* kLoginImage = "/img/l3-orb-b.png";

std::string textOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeText(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string sourceRoot() {
    return qz::test::sourceDir();
}

std::string cacheEntryFile(const fs::path& cache) {
    return DiskCache((cache / "interface").string() + "/").fileFor(kLoginImage);
}

// A regular file's bytes, even when its mode forbids reading (the mode is
// put back afterwards).
std::string bytesOf(const fs::path& p) {
    std::error_code ec;
    const fs::perms mode = fs::status(p, ec).permissions();
    fs::permissions(p, fs::perms::owner_read, fs::perm_options::add, ec);
    std::string bytes = textOf(p);
    fs::permissions(p, mode, fs::perm_options::replace, ec);
    return bytes;
}

// What stood under the name before the start, to compare with afterwards.
struct Original {
    fs::file_type type = fs::file_type::not_found;
    std::string bytes;  // a regular file's content
};

Original snapshot(const fs::path& p) {
    Original o;
    o.type = fs::symlink_status(p).type();
    if (o.type == fs::file_type::regular) o.bytes = bytesOf(p);
    return o;
}

// True when `p` holds what `o` describes (a directory keeps its marker file).
bool holds(const fs::path& p, const Original& o) {
    if (fs::symlink_status(p).type() != o.type) return false;
    if (o.type == fs::file_type::regular) return bytesOf(p) == o.bytes;
    if (o.type == fs::file_type::directory) return textOf(p / "meu-arquivo") == "conteudo do jogador";
    return true;
}

enum class Outcome {
    SetAside,  // renamed out of the way; the name may hold a new file afterwards
    Kept,      // left as it was
};

struct Row {
    const char* name;
    std::function<fs::path(const fs::path& cache)> where;  // the file's path in the cache directory
    std::function<void(const fs::path& file)> make;
    Outcome outcome;
    const char* logText;  // a line about the file holds this
    bool usesTheName = false;  // the login screen shows the file's content (the remembered name)
    bool skipAsRoot = false;   // root reads a file of mode 000 anyway
};

constexpr char kGarbageBytes[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\xfd lixo \x01\x02\x03";
const std::string kGarbage(kGarbageBytes, sizeof kGarbageBytes - 1);

void garbage(const fs::path& p) { writeText(p, kGarbage); }
void zeroBytes(const fs::path& p) { writeText(p, ""); }
void directory(const fs::path& p) {
    fs::create_directories(p);
    writeText(p / "meu-arquivo", "conteudo do jogador");
}
void unreadable(const fs::path& p) {
    writeText(p, "{}");
    fs::permissions(p, fs::perms::none);
}

std::function<fs::path(const fs::path&)> named(const char* name) {
    return [name](const fs::path& cache) { return cache / name; };
}

// A damaged file of a run: its row, where it lies and what stood there.
struct RunFile {
    const Row* row = nullptr;
    fs::path file;
    Original before;
};

// A started program with its own cache directory.
struct ClientRun {
    std::vector<RunFile> files;  // none: the clean start every row is compared with
    fs::path cache, shots, err;
    std::shared_ptr<ClientProcess> process = std::make_shared<ClientProcess>();
    bool shotTaken = false;
    int exitCode = -2;
    double secondsToAnswer = -1;  // from SIGTERM to the frame loop's last line
    std::vector<unsigned char> pixels;
};

class StartupFilesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (clientBinary().empty()) GTEST_SKIP() << "QZ_BINARY not set";
        ASSERT_TRUE(service.running()) << service.error();
        root = fs::temp_directory_path() / ("qz-startup-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        for (ClientRun& r : runs) r.process->kill();
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    void start(ClientRun& run) {
        // The panel hooks run offline on the login screen: no panel has the
        // key, so their screenshot shows the login screen itself. They open
        // 2 s of game time after the start once no picture is in flight (8 s
        // at the latest), and the screenshot comes 3 s later: the backdrop
        // moves with the game clock alone, so the runs' pictures are of the
        // same moment but for a frame. The game clock runs twice as fast,
        // which brings it sooner and leaves the backdrop's drift between two
        // runs' pictures as far under the limits below as at the real pace
        // (a fourfold clock, whose frames step twice as far, came within a
        // tenth of a percent).
        const std::vector<std::string> own = {
            "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "QZ_BACKGROUND=1", "QZ_DISCORD=0",
            "QZ_WINDOW=" + std::to_string(kWidth) + "x" + std::to_string(kHeight),
            "QZ_SERVER=" + service.baseUrl(), "QZ_UPDATE_URL=" + service.baseUrl(),
            "QZ_CACHE_DIR=" + run.cache.string() + "/", "QZ_UI_DIR=" + sourceRoot() + "/ui",
            "QZ_PANEL_OFFLINE=1", "QZ_SYSPANEL=sem-painel", "QZ_SYSPANEL_AT=2", "QZ_SYSPANEL_DO=nada",
            "QZ_CLOCK_RATE=2",
            "QZ_SEQ_SHOT=" + run.shots.string()};
        run.process->start(own, run.err);
    }

    // Waits (bounded) for the login screen's screenshot, then ends the
    // program the way a window close does.
    void finish(ClientRun& run) {
        const fs::path shot = run.shots / "passo1.bmp";
        int w = 0, h = 0;
        run.process->waitUntil(
            [&] { return readFinishedScreenshot(shot, run.pixels, w, h) && w == kWidth && h == kHeight; }, 90);
        run.shotTaken = !run.pixels.empty() && w == kWidth && h == kHeight;
        // The answer to the close is the frame loop's "FIM:" line; the process
        // ends later, after the teardown and the sanitizers' exit checks.
        const std::size_t logFrom = textOf(run.err).size();
        const auto sent = std::chrono::steady_clock::now();
        const ClientProcess::Exit end = run.process->stop(10.0, [&] {
            if (run.secondsToAnswer < 0 && textOf(run.err).find("FIM: ", logFrom) != std::string::npos)
                run.secondsToAnswer = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        });
        if (end.seconds < 0.0) {  // ended on its own: a failed row
            run.exitCode = end.code >= 0 ? end.code : 128 + end.signal;
            return;
        }
        run.exitCode = end.exited ? end.code : end.signal == SIGKILL ? -1 : 128 + end.signal;
    }

    // The login panel, found by its gold border on the middle row, stands in
    // the middle of the window.
    static bool showsLoginPanel(const ClientRun& run) {
        const int y = kHeight / 2;
        int left = -1, right = -1;
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* p = run.pixels.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
            if (std::abs(p[0] - 0xc9) <= 12 && std::abs(p[1] - 0xa4) <= 12 && std::abs(p[2] - 0x5c) <= 12) {
                if (left < 0) left = x;
                right = x;
            }
        }
        return left > 0 && right - left > kWidth / 5 && std::abs((left + right) - (kWidth - 1)) <= 6;
    }

    // Share of pixels that differ clearly from the clean start's frame.
    static double differingShare(const ClientRun& a, const ClientRun& b) {
        if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1.0;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
            if (d > 24) ++differ;
        }
        return static_cast<double>(differ) / static_cast<double>(a.pixels.size() / 4);
    }

    // Starts a clean program and one per group of rows, a few at a time,
    // and checks each row. A row joins the first start that holds no row of
    // its file and draws the remembered name as it does (the pictures'
    // limits differ), else it starts one of its own.
    void runRows(const std::vector<Row>& rows) {
        runs.clear();
        runs.reserve(rows.size() + 1);
        runs.push_back(ClientRun{});
        for (const Row& row : rows) {
            if (row.skipAsRoot && ::geteuid() == 0) continue;
            const fs::path file = row.where(root);
            auto joins = [&](const ClientRun& r) {
                if (r.files.empty() || r.files.front().row->usesTheName != row.usesTheName) return false;
                for (const RunFile& f : r.files)
                    if (f.row->where(root) == file) return false;
                return true;
            };
            auto run = std::find_if(runs.begin() + 1, runs.end(), joins);
            if (run == runs.end()) run = runs.insert(runs.end(), ClientRun{});
            run->files.push_back(RunFile{&row, {}, {}});
        }
        // A few programs at a time: each renders on the processor.
        for (std::size_t first = 0; first < runs.size(); first += kAtOnce) {
            const std::size_t end = std::min(runs.size(), first + kAtOnce);
            for (std::size_t i = first; i < end; ++i) {
                ClientRun& r = runs[i];
                r.cache = root / ("cache" + std::to_string(i));
                r.shots = root / ("shots" + std::to_string(i));
                r.err = root / ("stderr" + std::to_string(i) + ".txt");
                fs::create_directories(r.cache);
                fs::create_directories(r.shots);
                for (RunFile& f : r.files) {
                    f.file = f.row->where(r.cache);
                    fs::create_directories(f.file.parent_path());
                    f.row->make(f.file);
                    f.before = snapshot(f.file);
                }
                start(r);
                ASSERT_TRUE(r.process->running()) << "spawn failed: " << r.process->error();
            }
            for (std::size_t i = first; i < end; ++i) finish(runs[i]);
        }

        const ClientRun& clean = runs.front();
        ASSERT_TRUE(clean.shotTaken) << "clean start: no login screen\n" << textOf(clean.err);
        EXPECT_EQ(clean.exitCode, 0) << textOf(clean.err);
        ASSERT_TRUE(showsLoginPanel(clean)) << "the clean start's frame is not the login screen";
        for (std::size_t i = 1; i < runs.size(); ++i) {
            const ClientRun& r = runs[i];
            for (const RunFile& f : r.files) {
                SCOPED_TRACE(f.row->name);
                const std::string log = textOf(r.err);
                EXPECT_TRUE(r.shotTaken) << "no login screen\n" << log;
                EXPECT_EQ(r.exitCode, 0) << log;
                EXPECT_GE(r.secondsToAnswer, 0.0) << "the frame loop did not answer the close";
                EXPECT_NE(log.find("FIM: encerrado"), std::string::npos) << log;
                // The same login screen as the clean start; a remembered name
                // shows in its field. The backdrop's orbs, motes and sparkles move
                // with the clock, so two shots taken at different moments differ
                // by a few tenths of a percent; a popup or a missing panel by far more.
                const double differ = differingShare(r, clean);
                EXPECT_LT(differ, f.row->usesTheName ? 0.012 : 0.005) << "share of pixels unlike the clean start";
                EXPECT_NE(log.find(f.row->logText), std::string::npos) << "no line about the file\n" << log;

                const std::vector<fs::path> aside = setAsideCopies(f.file.parent_path(), f.file.filename().string());
                if (f.row->outcome == Outcome::SetAside) {
                    if (aside.size() != 1u) {
                        ADD_FAILURE() << aside.size() << " copies set aside\n" << log;
                        continue;
                    }
                    EXPECT_TRUE(holds(aside[0], f.before)) << aside[0];
                    EXPECT_NE(log.find("separado como " + aside[0].string()), std::string::npos) << log;
                } else {
                    EXPECT_TRUE(aside.empty());
                    EXPECT_TRUE(holds(f.file, f.before)) << f.file;
                }
            }
        }
    }

    FakeService service;
    fs::path root;
    std::vector<ClientRun> runs;
};

TEST_F(StartupFilesEndToEnd, SettingsAndRememberedName) {
    const std::vector<Row> rows = {
        {"hud.json garbage", named("hud.json"), garbage, Outcome::SetAside, "Configuracoes: "},
        {"hud.json zero bytes", named("hud.json"), zeroBytes, Outcome::SetAside, "Configuracoes: "},
        {"hud.json directory", named("hud.json"), directory, Outcome::SetAside, "Configuracoes: "},
        {"hud.json unreadable", named("hud.json"), unreadable, Outcome::SetAside, "Configuracoes: ", false, true},
        // The remembered name is the file's first bytes, whatever they are.
        {"usuario.txt garbage", named("usuario.txt"), garbage, Outcome::Kept, "INICIO: primeiro quadro", true},
        {"usuario.txt zero bytes", named("usuario.txt"), zeroBytes, Outcome::Kept, "INICIO: primeiro quadro"},
        {"usuario.txt directory", named("usuario.txt"), directory, Outcome::SetAside, "Usuario lembrado: "},
    };
    runRows(rows);
}

TEST_F(StartupFilesEndToEnd, SavedAccountsAndDeviceId) {
    const std::vector<Row> rows = {
        {"contas.json garbage", named("contas.json"), garbage, Outcome::SetAside, "Contas salvas: contas.json invalido"},
        {"contas.json zero bytes", named("contas.json"), zeroBytes, Outcome::SetAside,
         "Contas salvas: contas.json invalido"},
        {"contas.json directory", named("contas.json"), directory, Outcome::SetAside,
         "Contas salvas: contas.json invalido"},
        {"contas.json unreadable", named("contas.json"), unreadable, Outcome::SetAside,
         "Contas salvas: contas.json invalido", false, true},
        {"aparelho.txt garbage", named("aparelho.txt"), garbage, Outcome::SetAside,
         "Contas salvas: aparelho.txt invalido"},
        {"aparelho.txt zero bytes", named("aparelho.txt"), zeroBytes, Outcome::SetAside,
         "Contas salvas: aparelho.txt invalido"},
        {"aparelho.txt directory", named("aparelho.txt"), directory, Outcome::SetAside,
         "Contas salvas: aparelho.txt invalido"},
    };
    runRows(rows);
}

TEST_F(StartupFilesEndToEnd, CacheEntriesAndLog) {
    const auto entry = [](const fs::path& cache) { return fs::path(cacheEntryFile(cache)); };
    const std::string entryLine = std::string("CACHE: entrada corrompida ") + kLoginImage;
    const std::vector<Row> rows = {
        {"cache entry directory", entry, directory, Outcome::SetAside, entryLine.c_str()},
        {"cache entry garbage", entry, garbage, Outcome::SetAside, entryLine.c_str()},
        {"log directory", named("desempenho.log"), directory, Outcome::Kept, "INICIO: desempenho.log nao abriu"},
        {"log unreadable", named("desempenho.log"), unreadable, Outcome::Kept, "INICIO: desempenho.log nao abriu",
         false, true},
    };
    runRows(rows);
}

}  // namespace
}  // namespace qz::test
