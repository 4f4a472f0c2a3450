#include "net/Tls.h"

#include <SDL.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/error.h>
#include <mbedtls/ecp.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/platform_util.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "net/CaBundle.h"

namespace qz {

namespace {

// Adds the certificates of a NUL-terminated PEM bundle one block at a time.
// Handed the whole bundle, the library looks for each block's markers with
// strstr from where it stands, which measures the rest of the bundle again
// for every certificate: quadratic in the bundle's size, and paid byte by
// byte under the sanitizers' string checks, on every start. Each block goes
// through the same parser, in order, with whatever text precedes it.
void addPemBlocks(mbedtls_x509_crt& roots, const unsigned char* bundle, std::size_t size) {
    static constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
    std::string_view rest(reinterpret_cast<const char*>(bundle), size);
    if (const std::size_t nul = rest.find('\0'); nul != std::string_view::npos) rest = rest.substr(0, nul);
    std::string block;
    while (!rest.empty()) {
        const std::size_t end = rest.find(kEnd);
        const std::size_t cut = end == std::string_view::npos ? rest.size() : end + kEnd.size();
        block.assign(rest.substr(0, cut));
        rest.remove_prefix(cut);
        // The library takes PEM text with its terminating NUL counted.
        mbedtls_x509_crt_parse(&roots, reinterpret_cast<const unsigned char*>(block.c_str()), block.size() + 1);
    }
}

struct TrustStore {
    mbedtls_x509_crt roots;
    int count = 0;

    TrustStore() {
        mbedtls_x509_crt_init(&roots);
        // A bundle may hold a few certificates Mbed TLS cannot parse; the
        // call still keeps every one it could read.
        if (kBuiltinCaBundleSize > 1) addPemBlocks(roots, kBuiltinCaBundle, kBuiltinCaBundleSize);
        if (const char* extra = std::getenv("QZ_CA_FILE"); extra && *extra) {
            int rc = mbedtls_x509_crt_parse_file(&roots, extra);
            if (rc < 0)
                SDL_Log("REDE: arquivo de CA %s não pôde ser lido (-0x%04x)", extra, static_cast<unsigned>(-rc));
            else
                SDL_Log("REDE: CA adicional de %s", extra);
        }
        for (const mbedtls_x509_crt* c = &roots; c && c->raw.len > 0; c = c->next) ++count;
    }
    ~TrustStore() { mbedtls_x509_crt_free(&roots); }
};

// What every handshake shares is never destroyed: a request thread may
// still be in a handshake while the process exits, after the static
// destructors have run.
TrustStore& trustStore() {
    static TrustStore* store = new TrustStore;
    return *store;
}

std::string mbedError(int rc) {
    char buf[160];
    mbedtls_strerror(rc, buf, sizeof buf);
    return buf;
}

// Names the first certificate problem among the verification flags.
std::string describeVerifyFlags(std::uint32_t flags) {
    if (flags & MBEDTLS_X509_BADCERT_EXPIRED) return "certificado do servidor expirado";
    if (flags & MBEDTLS_X509_BADCERT_FUTURE) return "certificado do servidor ainda não é válido";
    if (flags & MBEDTLS_X509_BADCERT_CN_MISMATCH) return "certificado do servidor emitido para outro nome de host";
    if (flags & MBEDTLS_X509_BADCERT_NOT_TRUSTED) return "certificado do servidor não é de uma autoridade confiável";
    if (flags & MBEDTLS_X509_BADCERT_REVOKED) return "certificado do servidor revogado";
    char buf[256];
    mbedtls_x509_crt_verify_info(buf, sizeof buf, "", flags);
    std::string text = buf;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return "certificado do servidor recusado: " + text;
}

// Key-exchange groups, fastest first: the library's own default puts its
// slowest curve (secp521r1) first, which a server that honours the client's
// order then picks. Every other group the library knows follows, so a server
// limited to one of them still finds it.
const mbedtls_ecp_group_id* curvePreference() {
    // Never destroyed either: a handshake's configuration points into it.
    static const std::vector<mbedtls_ecp_group_id>* list = new std::vector<mbedtls_ecp_group_id>([] {
        std::vector<mbedtls_ecp_group_id> preferred = {MBEDTLS_ECP_DP_CURVE25519, MBEDTLS_ECP_DP_SECP256R1,
                                                       MBEDTLS_ECP_DP_SECP384R1, MBEDTLS_ECP_DP_SECP521R1};
        std::vector<mbedtls_ecp_group_id> known;
        for (const mbedtls_ecp_group_id* id = mbedtls_ecp_grp_id_list(); *id != MBEDTLS_ECP_DP_NONE; ++id)
            known.push_back(*id);
        std::vector<mbedtls_ecp_group_id> out;
        std::copy_if(preferred.begin(), preferred.end(), std::back_inserter(out), [&](mbedtls_ecp_group_id id) {
            return std::find(known.begin(), known.end(), id) != known.end();
        });
        std::copy_if(known.begin(), known.end(), std::back_inserter(out), [&](mbedtls_ecp_group_id id) {
            return std::find(preferred.begin(), preferred.end(), id) == preferred.end();
        });
        out.push_back(MBEDTLS_ECP_DP_NONE);
        return out;
    }());
    return list->data();
}

// The last session of each host:port whose certificate passed, kept in the
// library's serialised form (it holds the session's master secret: wiped
// when dropped, never logged). Most recently used first.
class SessionCache {
public:
    static constexpr std::size_t kMaxEntries = 8;

    // Offers the kept session of `key` to `ssl`; false when there is none.
    // Without one, a caller leads when no other handshake of that key is
    // under way (`leads` set: it calls release once its session is kept or
    // forgotten), and otherwise waits for that handshake's session until
    // `until` or an abort; it leads in turn when that one left none.
    bool offer(const std::string& key, mbedtls_ssl_context& ssl, Deadline until,
               const std::function<bool()>& aborted, bool& leads) {
        leads = false;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (offerLocked(key, ssl)) return true;
            if (!leading_.count(key)) {
                leading_.insert(key);
                leads = true;
                return false;
            }
            if (std::chrono::steady_clock::now() >= until || aborted()) return false;
            // In slices, so that an abort of this request is seen while waiting.
            changed_.wait_for(lock, std::chrono::milliseconds(20));
        }
    }

    // Ends the lead of `key`: the waiting handshakes take up what was kept.
    void release(const std::string& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        endLead(key);
    }

    // Keeps the session `ssl` has just set up for `key`.
    void keep(const std::string& key, const mbedtls_ssl_context& ssl) {
        mbedtls_ssl_session session;
        mbedtls_ssl_session_init(&session);
        std::vector<unsigned char> bytes;
        if (mbedtls_ssl_get_session(&ssl, &session) == 0) {
            std::size_t size = 0;
            mbedtls_ssl_session_save(&session, nullptr, 0, &size);
            bytes.resize(size);
            if (size == 0 || mbedtls_ssl_session_save(&session, bytes.data(), bytes.size(), &size) != 0) wipe(bytes);
        }
        mbedtls_ssl_session_free(&session);
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = find(key); it != entries_.end()) erase(it);
        if (bytes.empty()) return;
        if (entries_.size() >= kMaxEntries) erase(std::prev(entries_.end()));
        entries_.insert(entries_.begin(), Entry{key, std::move(bytes)});
    }

    void forget(const std::string& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = find(key); it != entries_.end()) erase(it);
    }

    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        while (!entries_.empty()) erase(entries_.begin());
    }

private:
    struct Entry {
        std::string key;
        std::vector<unsigned char> bytes;
    };

    bool offerLocked(const std::string& key, mbedtls_ssl_context& ssl) {
        auto it = find(key);
        if (it == entries_.end()) return false;
        mbedtls_ssl_session session;
        mbedtls_ssl_session_init(&session);
        const bool ok = mbedtls_ssl_session_load(&session, it->bytes.data(), it->bytes.size()) == 0 &&
                        mbedtls_ssl_set_session(&ssl, &session) == 0;
        mbedtls_ssl_session_free(&session);
        if (!ok) erase(it);
        return ok;
    }
    void endLead(const std::string& key) {
        if (leading_.erase(key)) changed_.notify_all();
    }

    static void wipe(std::vector<unsigned char>& bytes) {
        if (!bytes.empty()) mbedtls_platform_zeroize(bytes.data(), bytes.size());
        bytes.clear();
    }
    std::vector<Entry>::iterator find(const std::string& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    }
    void erase(std::vector<Entry>::iterator it) {
        wipe(it->bytes);
        entries_.erase(it);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Entry> entries_;
    std::set<std::string> leading_;  // keys whose first handshake is under way
};

SessionCache& sessionCache() {
    static SessionCache* cache = new SessionCache;  // never destroyed, as the trust store
    return *cache;
}

// One random generator for every session of the process: seeding one from
// the entropy sources cost each connection about a fifth of a millisecond of
// processor time, and a game opens a dozen or more connections at its start. The library's generator is not safe across threads by itself, so
// every draw takes the lock. A child of a fork would draw what its parent
// draws: it is seeded afresh, mixing the new process's own entropy in.
class SharedRandom {
public:
    SharedRandom() {
        mbedtls_entropy_init(&entropy_);
        mbedtls_ctr_drbg_init(&drbg_);
    }
    // The generator's callback for mbedtls_ssl_conf_rng.
    static int draw(void* self, unsigned char* out, size_t size) {
        return static_cast<SharedRandom*>(self)->fill(out, size);
    }
    // 0 once the generator is seeded in this process, else the library's error.
    int ready() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ensureSeeded();
    }

private:
    int fill(unsigned char* out, size_t size) {
        std::lock_guard<std::mutex> lock(mutex_);
        const int rc = ensureSeeded();
        return rc != 0 ? rc : mbedtls_ctr_drbg_random(&drbg_, out, size);
    }
    int ensureSeeded() {
        const pid_t pid = getpid();
        if (seeded_ && pid == pid_) return 0;
        static const char kPersonal[] = "quorvane-tls-client";
        const int rc = seeded_ ? mbedtls_ctr_drbg_reseed(&drbg_, nullptr, 0)
                               : mbedtls_ctr_drbg_seed(&drbg_, mbedtls_entropy_func, &entropy_,
                                                       reinterpret_cast<const unsigned char*>(kPersonal), sizeof kPersonal - 1);
        if (rc == 0) {
            seeded_ = true;
            pid_ = pid;
        }
        return rc;
    }

    std::mutex mutex_;
    mbedtls_entropy_context entropy_;
    mbedtls_ctr_drbg_context drbg_;
    bool seeded_ = false;
    pid_t pid_ = 0;
};

SharedRandom& sharedRandom() {
    static SharedRandom* random = new SharedRandom;  // never destroyed: sessions may outlive the statics
    return *random;
}

}  // namespace

int tlsTrustedRootCount() { return trustStore().count; }

void tlsForgetSessions() { sessionCache().clear(); }

struct TlsSession::Impl {
    mbedtls_ssl_config conf;
    mbedtls_ssl_context ssl;
    Socket* socket = nullptr;
    Deadline deadline{};
    bool ready = false;

    Impl() {
        mbedtls_ssl_config_init(&conf);
        mbedtls_ssl_init(&ssl);
    }
    ~Impl() {
        mbedtls_ssl_free(&ssl);
        mbedtls_ssl_config_free(&conf);
    }

    static int sendCb(void* ctx, const unsigned char* buf, size_t len) {
        auto* self = static_cast<Impl*>(ctx);
        long n = self->socket->send(buf, len, self->deadline);
        if (n == Socket::kTimeout) return MBEDTLS_ERR_SSL_TIMEOUT;
        if (n < 0) return MBEDTLS_ERR_NET_SEND_FAILED;
        return static_cast<int>(n);
    }
    static int recvCb(void* ctx, unsigned char* buf, size_t len) {
        auto* self = static_cast<Impl*>(ctx);
        long n = self->socket->recv(buf, len, self->deadline);
        if (n == Socket::kTimeout) return MBEDTLS_ERR_SSL_TIMEOUT;
        if (n < 0) return MBEDTLS_ERR_NET_RECV_FAILED;
        return static_cast<int>(n);
    }
};

TlsSession::TlsSession() : impl_(std::make_unique<Impl>()) {}
TlsSession::~TlsSession() = default;

bool TlsSession::handshake(Socket& socket, const std::string& host, int port, Deadline deadline,
                           std::string& error) {
    Impl& s = *impl_;
    TrustStore& trust = trustStore();
    SharedRandom& random = sharedRandom();
    int rc = random.ready();
    if (rc != 0) {
        error = "TLS: gerador aleatório indisponível: " + mbedError(rc);
        return false;
    }
    rc = mbedtls_ssl_config_defaults(&s.conf, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                                     MBEDTLS_SSL_PRESET_DEFAULT);
    if (rc != 0) {
        error = "TLS: configuração recusada: " + mbedError(rc);
        return false;
    }
    mbedtls_ssl_conf_authmode(&s.conf, MBEDTLS_SSL_VERIFY_REQUIRED);
    mbedtls_ssl_conf_ca_chain(&s.conf, &trust.roots, nullptr);
    mbedtls_ssl_conf_rng(&s.conf, &SharedRandom::draw, &random);
    mbedtls_ssl_conf_min_version(&s.conf, MBEDTLS_SSL_MAJOR_VERSION_3, MBEDTLS_SSL_MINOR_VERSION_3);
    mbedtls_ssl_conf_curves(&s.conf, curvePreference());
    rc = mbedtls_ssl_setup(&s.ssl, &s.conf);
    if (rc == 0) rc = mbedtls_ssl_set_hostname(&s.ssl, host.c_str());
    if (rc != 0) {
        error = "TLS: sessão não pôde ser criada: " + mbedError(rc);
        return false;
    }
    // The name as well as the port: a session belongs to the name whose
    // certificate was checked, even where two names reach one address.
    const std::string cacheKey = host + ":" + std::to_string(port);
    // A wait for another handshake's session takes at most half of what is
    // left before the deadline (and a few seconds), so a first handshake that
    // stalls leaves each waiting one the time for a full handshake of its own.
    const Deadline now = std::chrono::steady_clock::now();
    const Deadline waitUntil = deadline <= now ? now : now + std::min<std::chrono::steady_clock::duration>(
                                                               (deadline - now) / 2, std::chrono::seconds(5));
    bool leads = false;
    sessionCache().offer(cacheKey, s.ssl, waitUntil, [&socket] { return socket.isAborted(); }, leads);
    // The lead ends on every way out, after the session was kept or forgotten.
    struct LeadEnd {
        const std::string& key;
        bool& leads;
        ~LeadEnd() {
            if (leads) sessionCache().release(key);
        }
    } leadEnd{cacheKey, leads};
    s.socket = &socket;
    s.deadline = deadline;
    mbedtls_ssl_set_bio(&s.ssl, &s, &Impl::sendCb, &Impl::recvCb, nullptr);
    while ((rc = mbedtls_ssl_handshake(&s.ssl)) != 0) {
        if (rc == MBEDTLS_ERR_SSL_WANT_READ || rc == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
        if (socket.isAborted()) {
            error = "abortado";
            return false;
        }
        std::uint32_t flags = mbedtls_ssl_get_verify_result(&s.ssl);
        if (rc == MBEDTLS_ERR_X509_CERT_VERIFY_FAILED || (flags != 0 && flags != static_cast<std::uint32_t>(-1))) {
            error = "TLS: " + describeVerifyFlags(flags) + " (" + host + ")";
            SDL_Log("REDE: %s", error.c_str());
        } else if (rc == MBEDTLS_ERR_SSL_TIMEOUT) {
            error = "TLS: tempo esgotado no handshake com " + host;
        } else {
            error = "TLS: handshake com " + host + " falhou: " + mbedError(rc);
        }
        sessionCache().forget(cacheKey);
        return false;
    }
    sessionCache().keep(cacheKey, s.ssl);
    s.ready = true;
    return true;
}

long TlsSession::send(const void* data, std::size_t size, Deadline deadline) {
    Impl& s = *impl_;
    if (!s.ready) return Socket::kError;
    s.deadline = deadline;
    for (;;) {
        int rc = mbedtls_ssl_write(&s.ssl, static_cast<const unsigned char*>(data), size);
        if (rc >= 0) return rc;
        if (rc == MBEDTLS_ERR_SSL_WANT_READ || rc == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
        if (rc == MBEDTLS_ERR_SSL_TIMEOUT) return Socket::kTimeout;
        if (s.socket->isAborted()) return Socket::kAborted;
        lastError_ = mbedError(rc);
        return Socket::kError;
    }
}

long TlsSession::recv(void* data, std::size_t size, Deadline deadline) {
    Impl& s = *impl_;
    if (!s.ready) return Socket::kError;
    s.deadline = deadline;
    for (;;) {
        int rc = mbedtls_ssl_read(&s.ssl, static_cast<unsigned char*>(data), size);
        if (rc >= 0) return rc;
        if (rc == MBEDTLS_ERR_SSL_WANT_READ || rc == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
        if (rc == MBEDTLS_ERR_SSL_TIMEOUT) return Socket::kTimeout;
        if (s.socket->isAborted()) return Socket::kAborted;
        // A close alert, a bare TCP close and a reset all end the stream;
        // only the first says the peer sent everything it meant to.
        if (rc == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY) {
            closedByAlert_ = true;
            return 0;
        }
        if (rc == MBEDTLS_ERR_SSL_CONN_EOF || rc == MBEDTLS_ERR_NET_CONN_RESET) return 0;
        lastError_ = mbedError(rc);
        return Socket::kError;
    }
}

std::size_t TlsSession::pendingBytes() const { return impl_->ready ? mbedtls_ssl_get_bytes_avail(&impl_->ssl) : 0; }

void TlsSession::closeNotify() {
    Impl& s = *impl_;
    if (!s.ready || !s.socket || !s.socket->isOpen()) return;
    s.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    mbedtls_ssl_close_notify(&s.ssl);
    s.ready = false;
}

}  // namespace qz
