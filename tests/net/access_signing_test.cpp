/*
 * Checks request signing against the fake service, which refuses unsigned requests for the
 * protected path. Key and clock offset are state of the whole process, so the fixture sets both
 * before a test and clears them after it. A client signs only after enableAccessSigning, and only
 * while a key is set.
 */
#include "net/AccessSigning.h"
#include "net/HttpClient.h"
#include "net/Security.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using qz::test::control;

namespace {

const char* kSecret = "segredo-de-teste";

class AccessSigningTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qz::test::sharedService().running()) << qz::test::sharedService().error();
        control(R"([{"op": "reset"}, {"op": "content-reset"},
                    {"op": "content-put", "path": "/protegido/a.bin", "text": "conteudo"},
                    {"op": "content-put", "path": "/livre/b.bin", "text": "livre"}])");
        // The value is passed as JSON text, hence the added quotes; the number in the skew test
        // goes in bare.
        qz::test::sharedService().setValue("assetSecret", std::string("\"") + kSecret + "\"");
        // A lock setting inherited from the environment could keep the key from being set, so it
        // is removed before the set-up call.
        unsetenv("QZ_ASSET_LOCK");
        qz::setupAssetLock(kSecret);
        qz::resetServerClock();
    }
    void TearDown() override {
        // The variable has to be "0" during the call for the key to be dropped; it is removed only
        // afterwards.
        setenv("QZ_ASSET_LOCK", "0", 1);
        qz::setupAssetLock(kSecret);
        unsetenv("QZ_ASSET_LOCK");
        qz::resetServerClock();
    }
};

TEST_F(AccessSigningTest, SignedRequestsPassAndUnsignedAreRefused) {
    qz::HttpClient plain(qz::test::sharedService().baseUrl());
    EXPECT_EQ(plain.get("/protegido/a.bin", 5000).status, 401);

    qz::HttpClient signedClient(qz::test::sharedService().baseUrl());
    // The predicate picks which request targets get signed.
    qz::enableAccessSigning(signedClient,
                            [](const std::string& t) { return t.rfind("/protegido/", 0) == 0; });
    auto r = signedClient.get("/protegido/a.bin", 5000);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "conteudo");
    EXPECT_EQ(signedClient.get("/livre/b.bin", 5000).status, 200);
}

TEST_F(AccessSigningTest, ServerClockSkewIsLearnedAndTheRequestSignedAgain) {
    qz::test::sharedService().setValue("clockSkew", "7200");
    qz::HttpClient client(qz::test::sharedService().baseUrl());
    qz::enableAccessSigning(client);
    auto r = client.get("/protegido/a.bin", 5000);
    EXPECT_EQ(r.status, 200);
    // The service runs two hours ahead; the margin of 5 allows for time passing during the test.
    EXPECT_NEAR(static_cast<double>(qz::serverClockOffset()), 7200.0, 5.0);
    // Later requests use the corrected clock straight away.
    EXPECT_EQ(client.get("/protegido/a.bin", 5000).status, 200);
}

TEST_F(AccessSigningTest, NothingIsSignedWithoutAKey) {
    setenv("QZ_ASSET_LOCK", "0", 1);
    qz::setupAssetLock(kSecret);
    qz::HttpClient client(qz::test::sharedService().baseUrl());
    qz::enableAccessSigning(client);
    auto echo = client.get("/__test/echo", 5000);
    ASSERT_EQ(echo.status, 200);
    // The echo reply shows what was sent, so a missing header name means that nothing was signed.
    EXPECT_EQ(echo.body.find("x-qz-sign"), std::string::npos);
    EXPECT_EQ(client.get("/protegido/a.bin", 5000).status, 401);
}

TEST(AccessSigningClock, JunkHeadersAreIgnored) {
    qz::resetServerClock();
    // A valid start is not enough ("12abc"), nor are zero, negative or overflowing numbers: the
    // offset must stay 0.
    for (const char* junk : {"", "abc", "12abc", "-5", "0", "99999999999999999999999"})
        qz::noteServerTime(junk);
    EXPECT_EQ(qz::serverClockOffset(), 0);
}

}  // namespace
