#include "assets/Updater.h"

#include "assets/BuildNumber.h"
#include "assets/UpdateManifest.h"
#include "net/HttpClient.h"
#include "net/NetConfig.h"
#include "net/Security.h"
#include "util/Files.h"

#include <SDL.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

extern char** environ;

namespace qz {

namespace fs = std::filesystem;

// What the worker and the main thread share; the main thread polls it.
struct UpdateShared {
    std::mutex m;
    std::uint64_t generation = 0; // a check started by checkAgain() retires older workers
    Updater::State state = Updater::State::Idle;
    float progress = 0.0f;
    std::int64_t offered = 0;
    std::string stagedPath;
    std::string stagedSha256;
    std::string status;
    bool documentVisible = false;
};

namespace {

constexpr const char* kManifestPath = "/update/manifest.json";
constexpr const char* kUpdateFolder = "update/";
constexpr const char* kStagedName = "pacote.novo";
constexpr const char* kScriptName = "trocar.sh";
constexpr const char* kScriptLogName = "trocar.log";
constexpr int kManifestTimeoutMs = 15000;
constexpr int kPackageTimeoutMs = 300000;
constexpr std::size_t kMaxManifestBytes = 1u << 20;
constexpr std::size_t kMaxPackageBytes = 512u << 20;

// Written by the client itself on every launch; nothing of it comes from the
// update server. Arguments: pid to wait for (0: none), the verified package,
// the program to replace, 1 to start it again afterwards, then the arguments
// the new program gets.
constexpr const char* kSwapScript = R"SH(#!/bin/sh
pid="$1"; novo="$2"; alvo="$3"; reabrir="$4"
shift 4
if [ "$pid" -gt 0 ] 2>/dev/null; then
  n=0
  while kill -0 "$pid" 2>/dev/null; do
    n=$((n + 1))
    if [ "$n" -gt 600 ]; then echo "trocar: processo $pid nao terminou" >&2; exit 1; fi
    sleep 0.1
  done
fi
dir=$(dirname -- "$alvo")
tmp="$dir/.$(basename -- "$alvo").novo.$$"
status=0
if cp -f -- "$novo" "$tmp" && chmod 755 -- "$tmp" && mv -f -- "$tmp" "$alvo"; then
  rm -f -- "$novo"
else
  # The old program stays; it is started again all the same.
  rm -f -- "$tmp"
  echo "trocar: nao substituiu $alvo" >&2
  status=1
fi
if [ "$reabrir" = 1 ]; then exec "$alvo" "$@"; fi
exit $status
)SH";

// "404" or "0 tempo esgotado": the status, and the transport's reason when it gave one.
std::string replyText(const HttpResponse& r) {
    return r.error.empty() ? std::to_string(r.status) : std::to_string(r.status) + " " + r.error;
}

std::uint64_t nowMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::vector<std::string> commandLine() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::size_t at = 0;
    while (at < all.size()) {
        const std::size_t end = all.find('\0', at);
        args.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return args;
}

// Writes through a temporary name, so a half-written file never carries the final name.
bool writeFileAtomically(const std::string& path, const std::string& data, mode_t mode) {
    static std::atomic<unsigned> serial{0};
    const std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = done == data.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::string percentText(float progress) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "Baixando atualiza\xC3\xA7\xC3\xA3o... %d%%", static_cast<int>(progress * 100.0f));
    return buf;
}

// Runs on the detached worker: manifest, package, hash, staging.
class UpdateCheck {
public:
    UpdateCheck(std::shared_ptr<UpdateShared> shared, std::uint64_t generation, Updater::Options options,
                std::string cacheDir, std::string platform)
        : s_(std::move(shared)), gen_(generation), opt_(std::move(options)), cacheDir_(std::move(cacheDir)),
          platform_(std::move(platform)) {}

    void run() {
        HttpClient manifestClient(opt_.serverUrl);
        manifestClient.setKeepAlive(false);
        manifestClient.setMaxBodyBytes(kMaxManifestBytes);
        const HttpResponse r = manifestClient.get(kManifestPath, kManifestTimeoutMs);
        if (r.status != 200) {
            SDL_Log("ATUALIZACAO: manifesto indisponivel (%s)", replyText(r).c_str());
            return finish(Updater::State::UpToDate);
        }
        UpdatePackage pkg;
        std::string why;
        const ManifestResult parsed = parseUpdateManifest(r.body, platform_, pkg, why);
        if (parsed == ManifestResult::Malformed) {
            SDL_Log("ATUALIZACAO: manifesto invalido (%s)", why.c_str());
            return finish(Updater::State::UpToDate);
        }
        if (parsed == ManifestResult::NoPackage) {
            SDL_Log("ATUALIZACAO: %s", why.c_str());
            return finish(Updater::State::UpToDate);
        }
        if (opt_.currentBuild <= 0 || pkg.build <= opt_.currentBuild) return finish(Updater::State::UpToDate);

        SDL_Log("ATUALIZACAO: versao %lld disponivel (atual %lld); baixando", static_cast<long long>(pkg.build),
                static_cast<long long>(opt_.currentBuild));
        if (!publish([&](UpdateShared& s) {
                s.state = Updater::State::Downloading;
                s.offered = pkg.build;
                s.progress = 0.0f;
                s.status = percentText(0.0f);
                s.documentVisible = true;
            }))
            return;

        std::string base, path;
        if (!splitPackageUrl(pkg.url, opt_.serverUrl, base, path)) {
            SDL_Log("ATUALIZACAO: url do pacote invalida");
            return fail();
        }
        HttpClient packageClient(base);
        packageClient.setKeepAlive(false);
        packageClient.setMaxBodyBytes(kMaxPackageBytes);
        const HttpResponse p = packageClient.get(path, kPackageTimeoutMs);
        if (p.status != 200) {
            SDL_Log("ATUALIZACAO: download falhou (%s)", replyText(p).c_str());
            return fail();
        }
        if (pkg.size >= 0 && static_cast<std::int64_t>(p.body.size()) != pkg.size) {
            SDL_Log("ATUALIZACAO: pacote recusado (tamanho %zu, esperado %lld)", p.body.size(),
                    static_cast<long long>(pkg.size));
            return fail();
        }
        if (sha256Hex(p.body.data(), p.body.size()) != pkg.sha256) {
            SDL_Log("ATUALIZACAO: pacote recusado (sha256 nao confere)");
            return fail();
        }

        if (!publish([](UpdateShared&) {})) return; // a newer check took over
        // The staged file's name is ours; the manifest only says what to fetch.
        const std::string dir = cacheDir_ + kUpdateFolder;
        std::error_code ec;
        fs::create_directories(dir, ec);
        const std::string staged = dir + kStagedName;
        if (!writeFileAtomically(staged, p.body, 0600)) {
            SDL_Log("ATUALIZACAO: nao gravou %s", staged.c_str());
            return fail();
        }
        publish([&](UpdateShared& s) {
            s.state = Updater::State::Ready;
            s.progress = 1.0f;
            s.stagedPath = staged;
            s.stagedSha256 = pkg.sha256;
            s.status = "Instalando atualiza\xC3\xA7\xC3\xA3o...";
        });
    }

private:
    // Applies the change unless a newer check replaced this one.
    template <typename F>
    bool publish(F&& change) {
        std::lock_guard lk(s_->m);
        if (s_->generation != gen_) return false;
        change(*s_);
        return true;
    }

    void finish(Updater::State state) {
        publish([&](UpdateShared& s) {
            s.state = state;
            s.progress = 0.0f;
            s.status.clear();
        });
    }

    void fail() {
        publish([](UpdateShared& s) {
            s.state = Updater::State::Failed;
            s.status = "Falha na atualiza\xC3\xA7\xC3\xA3o; nova tentativa mais tarde.";
            s.documentVisible = true;
        });
    }

    std::shared_ptr<UpdateShared> s_;
    std::uint64_t gen_;
    Updater::Options opt_;
    std::string cacheDir_;
    std::string platform_;
};

} // namespace

Updater::Options Updater::defaultOptions() {
    Options o;
    const std::vector<std::string> args = commandLine();
    // The same update server as the interface synchronisation uses.
    if (const char* u = std::getenv("QZ_UPDATE_URL"); u && *u) {
        o.serverUrl = u;
    } else if (const char* s = std::getenv("QZ_SERVER"); s && *s) {
        o.serverUrl = s;
    } else {
        o.serverUrl = kDefaultServerUrl;
    }
    o.currentBuild = buildNumber();
    std::error_code ec;
    o.targetPath = fs::read_symlink("/proc/self/exe", ec).string();
    if (args.size() > 1) o.relaunchArgs.assign(args.begin() + 1, args.end());
    const char* relaunch = std::getenv("QZ_RELAUNCH");
    o.relaunch = !(relaunch && relaunch[0] == '0');
    o.waitPid = ::getpid();
    return o;
}

Updater::Updater() : shared_(std::make_shared<UpdateShared>()) {}

Updater::~Updater() = default;

void Updater::setOptions(Options options) {
    options_ = std::move(options);
    optionsSet_ = true;
}

void Updater::start(const std::string& cacheDir, const std::string& platform) {
    if (!optionsSet_) setOptions(defaultOptions());
    cacheDir_ = cacheDir;
    if (!cacheDir_.empty() && cacheDir_.back() != '/') cacheDir_ += '/';
    platform_ = platform;
    beginCheck();
}

void Updater::beginCheck() {
    std::uint64_t gen = 0;
    {
        std::lock_guard lk(shared_->m);
        gen = ++shared_->generation;
        shared_->state = State::Checking;
        shared_->progress = 0.0f;
        shared_->offered = 0;
        shared_->status.clear();
        shared_->documentVisible = false;
    }
    nextCheckAt_ = nowMs() + options_.recheckMs;
    std::thread([check = UpdateCheck(shared_, gen, options_, cacheDir_, platform_)]() mutable { check.run(); })
        .detach();
}

bool Updater::iterate() {
    State st;
    {
        std::lock_guard lk(shared_->m);
        st = shared_->state;
    }
    switch (st) {
    case State::Launched:
        return true;
    case State::Ready:
        if (launchScript()) {
            std::lock_guard lk(shared_->m);
            shared_->state = State::Launched;
            return true;
        } else {
            std::lock_guard lk(shared_->m);
            shared_->state = State::Failed;
            shared_->status = "Falha na atualiza\xC3\xA7\xC3\xA3o; nova tentativa mais tarde.";
            shared_->documentVisible = true;
        }
        nextCheckAt_ = nowMs() + options_.recheckMs;
        return false;
    case State::UpToDate:
    case State::Failed:
        if (nowMs() >= nextCheckAt_) beginCheck();
        return false;
    default:
        return false;
    }
}

bool Updater::launchScript() {
    std::string staged, sha;
    {
        std::lock_guard lk(shared_->m);
        staged = shared_->stagedPath;
        sha = shared_->stagedSha256;
    }
    // The file sat on disk since the worker checked it; check it again right
    // before anything can run it.
    std::string bytes;
    if (!readRegularFile(staged, bytes, {.maxBytes = kMaxPackageBytes}).ok() ||
        sha256Hex(bytes.data(), bytes.size()) != sha) {
        SDL_Log("ATUALIZACAO: pacote recusado (sha256 nao confere)");
        ::unlink(staged.c_str());
        return false;
    }
    if (options_.targetPath.empty()) {
        SDL_Log("ATUALIZACAO: executavel atual desconhecido");
        return false;
    }
    const std::string dir = cacheDir_ + kUpdateFolder;
    const std::string script = dir + kScriptName;
    if (!writeFileAtomically(script, kSwapScript, 0700)) {
        SDL_Log("ATUALIZACAO: nao gravou %s", script.c_str());
        return false;
    }

    std::vector<std::string> args = {"sh", script, std::to_string(options_.waitPid > 0 ? options_.waitPid : 0),
                                     staged, options_.targetPath, options_.relaunch ? "1" : "0"};
    args.insert(args.end(), options_.relaunchArgs.begin(), options_.relaunchArgs.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const std::string log = dir + kScriptLogName;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // Its own session: the script outlives this process and its terminal.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        SDL_Log("ATUALIZACAO: script falhou: %s", std::strerror(rc));
        return false;
    }
    scriptPid_ = pid;
    SDL_Log("ATUALIZACAO: script iniciado (pid %d)", static_cast<int>(pid));
    return true;
}

bool Updater::busy() const {
    std::lock_guard lk(shared_->m);
    return shared_->state == State::Downloading || shared_->state == State::Ready ||
           shared_->state == State::Launched;
}

void Updater::checkAgain() {
    {
        std::lock_guard lk(shared_->m);
        const State st = shared_->state;
        if (st == State::Idle || st == State::Downloading || st == State::Ready || st == State::Launched) return;
    }
    beginCheck();
}

Updater::State Updater::state() const {
    std::lock_guard lk(shared_->m);
    return shared_->state;
}

bool Updater::documentVisible() const {
    std::lock_guard lk(shared_->m);
    return shared_->documentVisible;
}

float Updater::progress() const {
    std::lock_guard lk(shared_->m);
    return shared_->progress;
}

std::string Updater::statusText() const {
    std::lock_guard lk(shared_->m);
    return shared_->status;
}

std::int64_t Updater::offeredBuild() const {
    std::lock_guard lk(shared_->m);
    return shared_->offered;
}

} // namespace qz
