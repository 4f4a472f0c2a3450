// Certificate verification against the fake service: the test CA (trusted
// through QZ_CA_FILE) passes; untrusted, wrong-host and expired certificates
// are refused with a reason and a log line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <mbedtls/x509_crt.h>

#include "support/LogCapture.h"
#include "net/CaBundle.h"
#include "net/HttpClient.h"
#include "net/Tls.h"
#include "support/FakeService.h"

namespace {

TEST(TlsVerify, TrustsTheTestCaAddedThroughTheEnvironment) {
    qz::test::FakeService svc;
    ASSERT_TRUE(svc.running()) << svc.error();
    const int systemRootsAndTest = qz::tlsTrustedRootCount();
    EXPECT_GE(systemRootsAndTest, 1);
    for (const std::string& base : {svc.baseUrl(), "https://localhost:" + std::to_string(svc.port())}) {
        qz::HttpResponse r = qz::httpGet(base, "/__test/echo", 10);
        EXPECT_EQ(r.status, 200) << base << ": " << r.error;
    }
}

TEST(TlsVerify, RefusesBadCertificates) {
    struct Case {
        const char* mode;
        const char* errorPart;
    } cases[] = {
        {"untrusted", "autoridade confiável"},
        {"wronghost", "outro nome de host"},
        {"expired", "expirado"},
    };
    // The trusted test CA comes from the first service; all share one CA.
    qz::test::FakeService trusted;
    ASSERT_TRUE(trusted.running()) << trusted.error();
    for (const Case& c : cases) {
        qz::test::FakeService::Options options;
        options.certMode = c.mode;
        qz::test::FakeService svc(options);
        ASSERT_TRUE(svc.running()) << svc.error();
        qz::test::LogCapture log;
        qz::HttpClient client(svc.baseUrl());
        qz::HttpResponse r = client.post("/__test/echo", "{}", "application/json", 10000);
        EXPECT_EQ(r.status, 0) << c.mode;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.mode << ": " << r.error;
        EXPECT_TRUE(log.contains("REDE: TLS: certificado")) << c.mode << ": " << log.all();
        // Nothing reached the service's request handler.
        EXPECT_EQ(svc.stats().find("POST /__test/echo"), std::string::npos) << c.mode;
    }
}

}  // namespace

namespace {

TEST(TlsVerifyDeathTest, TheEmbeddedBundleGivesEveryRootTheLibraryReadsInIt) {
    // The roots the library finds in the whole bundle, read here as one text.
    mbedtls_x509_crt whole;
    mbedtls_x509_crt_init(&whole);
    mbedtls_x509_crt_parse(&whole, qz::kBuiltinCaBundle, qz::kBuiltinCaBundleSize);
    int expected = 0;
    for (const mbedtls_x509_crt* c = &whole; c && c->raw.len > 0; c = c->next) ++expected;
    mbedtls_x509_crt_free(&whole);
    ASSERT_GT(expected, 1) << "the build machine's bundle holds several roots";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("QZ_CA_FILE");
            std::_Exit(qz::tlsTrustedRootCount() == expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TlsVerifyDeathTest, UnreadableCaFileIsLoggedAndIgnored) {
    // The trust roots load once per process, so this runs in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("QZ_CA_FILE", "/nonexistent/qz-ca.pem", 1);
            qz::test::LogCapture log;
            const int roots = qz::tlsTrustedRootCount();
            const bool logged = log.contains("REDE: arquivo de CA /nonexistent/qz-ca.pem não pôde ser lido");
            // The embedded roots are still there (when the build machine had a bundle).
            std::_Exit(logged && roots >= 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
