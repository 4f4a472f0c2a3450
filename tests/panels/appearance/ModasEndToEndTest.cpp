// The real program against the fake service's wardrobe: the character
// sheet's "Vestir" opens the window with the service's entries, a recipe is activated buying the
// missing materials after the gold question, three recipes are converted,
// the sample draw's reveal turns its cards over before "Extrair de novo"
// asks for the same draw again, the gallery wears an owned fashion and a
// recipe is bought with fashion points. In a run of its own the sheet's
// mount tab opens the mount window, which rides and feeds the mount, then
// the skin wardrobe buys a look with gold that the bag's security password
// locks, asks for that password and buys it again once the service took it.
#include "../growth/GrowthEndToEnd.h"

namespace qz::test::modas_e2e {
namespace {

using json = nlohmann::json;

class ModasEndToEndTest : public GrowthEndToEndTest {
protected:
    // The service's wardrobe with the bag's security password, which locks
    // gold until it is given, and the program with `steps`. The game clock
    // runs twelve times as fast, a step every 0.21 s of wall time: the
    // steps that need a window, a button or its replies wait for them, and
    // the calls are read from the service whenever they come. Its many
    // scripted steps each wait whole frames: below the lean settings' 20
    // frames a second (QZ_E2E_FPS_CAP) such a run takes much longer, so it
    // keeps that cap.
    bool startWardrobe(const std::string& steps) {
        writeLeanSettings();
        service.setValue("iconArt", "true");
        service.control(R"({"op": "bag-set", "password": "4321"})");
        return start({"QZ_CLOCK_RATE=12", "QZ_FPS_CAP=20", windowArg(), "QZ_OPEN_SEQ=" + steps, "QZ_MODAL_AUTO=1",
                      "QZ_SAY_LOG=1", shotsEnv()});
    }
};

// The longest row of the skin wardrobe's blue button face in a picture, in
// pixels (nothing else of that window is drawn in that blue).
int widestButtonRun(const std::vector<unsigned char>& px, int w, int h) {
    int widest = 0;
    for (int y = 0; y < h; ++y) {
        int run = 0;
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            const bool blue = std::abs(p[0] - 0x2f) < 14 && std::abs(p[1] - 0x6f) < 14 && std::abs(p[2] - 0xb8) < 14;
            run = blue ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    return widest;
}

TEST_P(ModasEndToEndTest, ActivatesConvertsAndRevealsADraw) {
    // The window closes once the exchange's replies are in: the log read
    // last holds all the run did.
    ASSERT_TRUE(startWardrobe(
        "nada,char,press:char:opensys:modas,wait:modas,nada,pact:modas:tab:1,nada,"
        "pact:modas:autobuy,pact:modas:activate:4002,wait:modas,pact:modas:tab:3,pact:modas:cpick:501,"
        "pact:modas:cpick:501,pact:modas:cpick:503,nada,pact:modas:transform:one,wait:modas,"
        "pact:modas:fakeextract,nada,pact:modas:ovagain,nada,pact:modas:ovclose,pact:modas:tab:0,"
        "wait:modas:apply:4001,ptap:modas:577:229,nada,pact:modas:tab:2,ptap:modas:630:379,"
        "wait:modas:exkind:2,pact:modas:exchange:502,wait:modas,pact:modas:close,nada"))
        << client.error();
    std::vector<unsigned char> bare, gallery, activation, conversion, reveal, later;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(1, bare, w, h)) << log();
    ASSERT_TRUE(shot(4, gallery, w1, h1)) << log();
    ASSERT_EQ(w1, w);
    EXPECT_GT(changedInPanel(bare, gallery, w, h), static_cast<long>(w / 3) * (h / 3) / 3);
    ASSERT_TRUE(shot(6, activation, w1, h1)) << log();
    EXPECT_GT(changedInPanel(gallery, activation, w, h), 20);
    EXPECT_FALSE(callsOf("getModasWardrobe").empty());
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("neoActivate").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("neoActivate"), json::array({json::array({nullptr, {{"dressId", 4002}, {"autoBuy", true}}})}));
    ASSERT_TRUE(shot(14, conversion, w1, h1)) << log();
    EXPECT_GT(changedInPanel(activation, conversion, w, h), 20);
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("neoTransform").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("neoTransform"),
              json::array({json::array({nullptr, {{"recipeIds", {501, 501, 503}}, {"all", false}}})}));
    ASSERT_TRUE(shot(18, reveal, w1, h1)) << log();
    ASSERT_TRUE(shot(19, later, w1, h1)) << log();
    EXPECT_GT(changedInPanel(conversion, reveal, w, h), static_cast<long>(w / 3) * (h / 3) / 4);
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("neoExtract").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("neoExtract"), json::array({json::array({nullptr, "gold10"})}));
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] Parabéns pela sua aquisição") != std::string::npos; }, 60))
        << log();
    // Back on the gallery, its wear button sends the owned fashion; the
    // extraction tab's button opens the exchange, which trades a recipe
    // after its question (the service's player has no points, so the
    // offer's own button is off and the trade is asked for directly).
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("neoExchange").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("applyModa"), json::array({json::array({nullptr, 4001})}));
    EXPECT_EQ(callsOf("neoExchange"), json::array({json::array({nullptr, {{"recipeId", 502}}})}));
    ASSERT_TRUE(client.waitUntil([&] { return log().find("OPEN pact:modas:close") != std::string::npos; }, 60))
        << log();
    keepShots("modas", {4, 6, 14, 18, 19, 24, 25, 28, 29});
    expectCleanLog();
}

TEST_P(ModasEndToEndTest, TheMountRidesAndFeedsAndTheSkinWardrobeAsksForTheBagPassword) {
    ASSERT_TRUE(startWardrobe(
        "nada,char,press:char:mode:4,wait:char:mount-detail,press:char:mount-detail,wait:mount:ride,"
        "ptap:mount:163:380,wait:mount,nada,pact:mount:tab:1,wait:mount:feed:1,ptap:mount:314:350,wait:mount,"
        "nada,pact:mount:close,sysact:sys:vestiario,wait:vestiario,pact:vestiario:sel:3,pact:vestiario:tab:2,nada,"
        "ptap:vestiario:593:268,wait:modal:go,mset:m-in=4321,mact:go,wait:vestiario:apply,nada,nada"))
        << client.error();
    // The character sheet's mount tab: "Detalhes" opens the mount window,
    // whose "Montar" rides the equipped appearance and "Alimentar" feeds one
    // growth potion.
    auto mountCalls = [this](const std::string& method) {
        json out = json::array();
        const json log = json::parse(service.control(R"({"op": "mount-log"})"), nullptr, false);
        for (const json& c : log.value("calls", json::array()))
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    };
    const bool fed = client.waitUntil([&] { return !mountCalls("addMountExp").empty(); }, 180);
    keepShots("modas", {8, 10, 13});
    ASSERT_TRUE(fed) << service.control(R"({"op": "mount-log"})") << "\n" << log();
    EXPECT_EQ(mountCalls("beginMounting"), json::array({json::array({31})}));
    EXPECT_EQ(mountCalls("addMountExp"), json::array({json::array({1})}));
    EXPECT_NE(log().find("[say] Montado."), std::string::npos) << log();
    // The skin wardrobe: a look bought with gold while the bag's password
    // locks gold asks for that password, and once the service took it the
    // purchase is sent once more and comes back as a look to wear.
    auto wardrobeCalls = [this](const std::string& method) {
        json out = json::array();
        const json log = json::parse(service.control(R"({"op": "vestiario-log"})"), nullptr, false);
        for (const json& c : log.value("calls", json::array()))
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    };
    const bool repeated = client.waitUntil([&] { return wardrobeCalls("unlockVestiarioSkin").size() >= 2; }, 180);
    keepShots("modas", {20, 23});
    ASSERT_TRUE(repeated) << service.control(R"({"op": "vestiario-log"})") << "\n" << log();
    EXPECT_EQ(wardrobeCalls("unlockVestiarioSkin"), json::array({json::array({nullptr, 3, 2}), json::array({nullptr, 3, 2})}));
    const json bagLog = json::parse(service.control(R"({"op": "bag-log"})"), nullptr, false);
    json passwords = json::array();
    for (const json& c : bagLog.value("calls", json::array()))
        if (c.value("method", "") == "unlockMoney") passwords.push_back({c["args"], c.value("passwordOk", false)});
    EXPECT_EQ(passwords, json::array({json::array({json::array({nullptr}), true})})) << bagLog.dump();
    EXPECT_EQ(bagLog.dump().find("4321"), std::string::npos) << "the password is never logged";
    std::vector<unsigned char> locked, asking, unlocked;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(20, locked, w, h)) << log();
    ASSERT_TRUE(shot(23, asking, w1, h1)) << log();
    const bool unlockShown = shot(26, unlocked, w1, h1);
    keepShots("modas", {26});
    ASSERT_TRUE(unlockShown) << log();
    // The password box lies over the wardrobe's middle; the look's 170 dp
    // "Desbloquear (100 Ouro)" gives way to the 150 dp "Aplicar visual".
    EXPECT_GT(changedInPanel(locked, asking, w, h), static_cast<long>(w / 3) * (h / 3) / 8);
    const int unlockWidth = widestButtonRun(locked, w, h), applyWidth = widestButtonRun(unlocked, w, h);
    EXPECT_GT(unlockWidth, 100) << "no unlock button drawn";
    EXPECT_NEAR(static_cast<double>(applyWidth) / std::max(unlockWidth, 1), 150.0 / 170.0, 0.03)
        << unlockWidth << " -> " << applyWidth;
    expectCleanLog();
}

QZ_GROWTH_WINDOWS(ModasEndToEndTest);

}  // namespace
}  // namespace qz::test::modas_e2e
