// The real program against the fake service's wardrobe: the character
// sheet's "Vestir" opens the window with the service's entries, a recipe is activated buying the
// missing materials after the gold question, three recipes are converted,
// the sample draw's reveal turns its cards over before "Extrair de novo"
// asks for the same draw again, the gallery wears an owned fashion and a
// recipe is bought with fashion points; then the sheet's mount tab opens the
// mount window, which rides and feeds the mount.
#include "../growth/GrowthEndToEnd.h"

namespace qz::test::modas_e2e {
namespace {

using json = nlohmann::json;

class ModasEndToEndTest : public GrowthEndToEndTest {};

TEST_P(ModasEndToEndTest, ActivatesConvertsAndRevealsADraw) {
    writeSettings(R"({"quality": 1})");
    service.setValue("iconArt", "true");
    ASSERT_TRUE(start({windowArg(),
                       "QZ_OPEN_SEQ=nada,char,press:char:opensys:modas,nada,pact:modas:tab:1,nada,pact:modas:autobuy,"
                       "pact:modas:activate:4002,pact:modas:tab:3,pact:modas:cpick:501,pact:modas:cpick:501,"
                       "pact:modas:cpick:503,nada,pact:modas:transform:one,pact:modas:fakeextract,nada,"
                       "pact:modas:ovagain,nada,pact:modas:ovclose,pact:modas:tab:0,wait:modas:apply:4001,ptap:modas:577:229,"
                       "nada,pact:modas:tab:2,ptap:modas:630:379,wait:modas:exkind:2,pact:modas:exchange:502,nada,"
                       "pact:modas:close,char,press:char:mode:4,wait:char:mount-detail,press:char:mount-detail,"
                       "wait:mount:ride,ptap:mount:163:380,nada,pact:mount:tab:1,wait:mount:feed:1,ptap:mount:314:350,"
                       "nada",
                       "QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    std::vector<unsigned char> bare, gallery, activation, conversion, reveal, later;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(1, bare, w, h)) << log();
    ASSERT_TRUE(shot(3, gallery, w1, h1)) << log();
    ASSERT_EQ(w1, w);
    EXPECT_GT(changedInPanel(bare, gallery, w, h), static_cast<long>(w / 3) * (h / 3) / 3);
    ASSERT_TRUE(shot(5, activation, w1, h1)) << log();
    EXPECT_GT(changedInPanel(gallery, activation, w, h), 20);
    EXPECT_FALSE(callsOf("getModasWardrobe").empty());
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("neoActivate").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("neoActivate"), json::array({json::array({nullptr, {{"dressId", 4002}, {"autoBuy", true}}})}));
    ASSERT_TRUE(shot(12, conversion, w1, h1)) << log();
    EXPECT_GT(changedInPanel(activation, conversion, w, h), 20);
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("neoTransform").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("neoTransform"),
              json::array({json::array({nullptr, {{"recipeIds", {501, 501, 503}}, {"all", false}}})}));
    ASSERT_TRUE(shot(15, reveal, w1, h1)) << log();
    ASSERT_TRUE(shot(16, later, w1, h1)) << log();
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
    keepShots("modas", {3, 5, 12, 15, 16, 21, 22, 25, 26, 35, 37, 39});
    ASSERT_TRUE(fed) << service.control(R"({"op": "mount-log"})") << "\n" << log();
    EXPECT_EQ(mountCalls("beginMounting"), json::array({json::array({31})}));
    EXPECT_EQ(mountCalls("addMountExp"), json::array({json::array({1})}));
    EXPECT_NE(log().find("[say] Montado."), std::string::npos) << log();
    expectCleanLog();
}

QZ_GROWTH_WINDOWS(ModasEndToEndTest);

}  // namespace
}  // namespace qz::test::modas_e2e
