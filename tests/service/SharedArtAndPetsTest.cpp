// What the fake service shares between the panels' tests: a generated icon
// for every icon path the client makes of a resource code, and one pet list
// that reaches the client's pet list when a window asks for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "app/render/Renderer.h"
#include "app/render/Sprite.h"
#include "assets/AssetBatch.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "game/GameHelpers.h"
#include "net/HttpClient.h"
#include "support/EndToEnd.h"

namespace qz::test {
namespace shared_service {

using json = nlohmann::json;

// The middle pixel of a PNG reply, or all -1 when it is no picture.
struct Rgba {
    int r = -1, g = -1, b = -1, a = -1;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
Rgba middlePixel(const std::string& body, int& width, int& height) {
    int n = 0;
    width = height = 0;
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(body.data()),
                                              static_cast<int>(body.size()), &width, &height, &n, 4);
    if (!px) return {};
    const unsigned char* p = px + (static_cast<std::size_t>(height / 2) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(width / 2)) * 4;
    Rgba out{p[0], p[1], p[2], p[3]};
    stbi_image_free(px);
    return out;
}

TEST(FakeServiceIcons, EveryIconPathGetsItsOwnPictureOnceSwitchedOn) {
    FakeService service;
    ASSERT_TRUE(service.running()) << service.error();
    const std::string sword = iconPath("3030110000123"), shield = iconPath("3030110000124");
    const std::string skill = iconPath("4140200171401");
    ASSERT_EQ(sword.rfind("/icon/", 0), 0u) << sword;
    ASSERT_NE(sword, shield);

    // Off: a missing icon still answers 404, as tests of missing art expect.
    EXPECT_EQ(httpGet(service.baseUrl(), sword, 10).status, 404);

    service.setValue("iconArt", "true");
    int w = 0, h = 0;
    const std::string paths[] = {sword, shield, skill};
    Rgba seen[3];
    for (int i = 0; i < 3; ++i) {
        const HttpResponse r = httpGet(service.baseUrl(), paths[i], 10);
        ASSERT_EQ(r.status, 200) << paths[i];
        seen[i] = middlePixel(r.body, w, h);
        EXPECT_EQ(w, 32) << paths[i];
        EXPECT_EQ(h, 32) << paths[i];
        EXPECT_EQ(seen[i].a, 255) << paths[i];
        // The same path always gets the same picture.
        int w2 = 0, h2 = 0;
        EXPECT_EQ(middlePixel(httpGet(service.baseUrl(), paths[i], 10).body, w2, h2), seen[i]) << paths[i];
    }
    EXPECT_FALSE(seen[0] == seen[1]) << "neighbouring codes look different";
    EXPECT_FALSE(seen[0] == seen[2]);

    // The world map's own monster markers keep their red.
    const Rgba marker = middlePixel(httpGet(service.baseUrl(), "/icon/monstro-1.png", 10).body, w, h);
    EXPECT_EQ(marker.r, 200);
    EXPECT_EQ(marker.g, 60);
}

// The content batch answers icon entries as single GETs of the same targets
// do: the client fetches icons in batches, and an entry the batch leaves at
// 404 is an icon that never shows.
TEST(FakeServiceIcons, TheBatchAnswersIconEntriesAsASingleGetDoes) {
    FakeService service;
    ASSERT_TRUE(service.running()) << service.error();
    const std::string sword = iconPath("3030110000123"), shield = iconPath("3030110000124") + "?v=2";
    const std::string paths[] = {sword, shield, "/icon/monstro-1.png", "/nada/que-exista.png"};
    const auto batch = [&] {
        json body = {{"paths", json::array()}};
        for (const std::string& p : paths) body["paths"].push_back(p);
        HttpClient client(service.baseUrl());
        const HttpResponse r = client.post("/api/assets/batch", body.dump(), "application/json", 10000);
        std::vector<AssetBatchEntry> entries;
        EXPECT_EQ(r.status, 200);
        EXPECT_TRUE(parseAssetBatch(r.body, entries)) << r.body.size();
        return entries;
    };

    // Off: the generic icons stay missing in the batch too; the world map's
    // marker, which a single GET always gets, is there.
    std::vector<AssetBatchEntry> off = batch();
    ASSERT_EQ(off.size(), 4u);
    EXPECT_EQ(off[0].status, 404u);
    EXPECT_EQ(off[1].status, 404u);
    EXPECT_EQ(off[2].status, 200u);
    EXPECT_EQ(off[3].status, 404u);

    service.setValue("iconArt", "true");
    std::vector<AssetBatchEntry> on = batch();
    ASSERT_EQ(on.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(on[i].path, paths[i]);
        ASSERT_EQ(on[i].status, 200u) << paths[i];
        const HttpResponse single = httpGet(service.baseUrl(), paths[i], 10);
        ASSERT_EQ(single.status, 200) << paths[i];
        EXPECT_EQ(on[i].data, single.body) << paths[i] << ": the batch and a single GET disagree";
    }
    int w = 0, h = 0;
    EXPECT_EQ(middlePixel(on[2].data, w, h).r, 200) << "the monster marker, not a generic icon";
    EXPECT_EQ(on[3].status, 404u) << "only icon paths are filled";
}

// The client's own image cache against the service: icons asked for in the
// same frame travel in one batch, load, and draw in their colours.
class FakeServiceBatchedIconsTest : public GameTest {
protected:
    FakeService service;
};

TEST_F(FakeServiceBatchedIconsTest, IconsAskedForTogetherComeInOneBatchAndDraw) {
    ASSERT_TRUE(service.running()) << service.error();
    service.setValue("iconArt", "true");
    makeGame(service.baseUrl());
    // A batch forms when requests wait while the download workers are busy;
    // on a loaded machine an idle worker can take each icon alone as it
    // arrives. So three fresh icons are asked for together up to five times:
    // a loader that never batches fails every round, a loaded one batches in
    // one of them.
    std::vector<std::string> paths;
    int bestBatched = 0;
    std::string logs;
    for (int round = 0; round < 5 && bestBatched < 2; ++round) {
        paths = {iconPath("40300100001" + std::to_string(10 + 2 * round)),
                 iconPath("40300100001" + std::to_string(11 + 2 * round)),
                 iconPath("40702001800" + std::to_string(10 + round))};
        for (const std::string& p : paths) EXPECT_EQ(game->fetchImage(p, false), nullptr) << p;
        const auto allReady = [&] {
            for (const std::string& p : paths)
                if (!game->fetchImage(p, false)) return false;
            return true;
        };
        for (int i = 0; i < 3000 && !allReady(); ++i) {  // hang guard only
            frame();
            SDL_Delay(5);
        }
        ASSERT_TRUE(allReady()) << "an icon asked for in a batch never loaded";
        const json log = json::parse(service.control(R"({"op": "content-log"})"))["log"];
        // Every request the service saw: an icon that came in a batch was
        // never asked for again on its own (a batch entry it could not serve
        // would be retried so).
        const json requests = json::parse(service.stats())["requests"];
        const auto askedAlone = [&](const std::string& p) {
            for (const auto& r : requests)
                if (r.is_string() && r.get<std::string>() == "GET " + p) return true;
            return false;
        };
        int batched = 0;
        for (const std::string& p : paths)
            for (const auto& line : log)
                if (line.is_string() && line.get<std::string>().rfind("BATCH ", 0) == 0 &&
                    line.get<std::string>().find(p) != std::string::npos) {
                    ++batched;
                    EXPECT_FALSE(askedAlone(p)) << p << " came in a batch and was asked for again";
                    break;
                }
        bestBatched = std::max(bestBatched, batched);
        logs = log.dump();
    }
    EXPECT_GE(bestBatched, 2) << "icons asked for together travel together: " << logs;

    // The start screen's documents would cover the quads: drawn alone.
    Rml::Context* context = ui.context();
    for (int i = 0; i < context->GetNumDocuments(); ++i)
        if (Rml::ElementDocument* doc = context->GetDocument(i); doc && ui.isDocumentVisible(doc)) ui.hideDocument(doc);
    ui.update();
    ASSERT_TRUE(renderer.beginFrame());
    for (int i = 0; i < 3; ++i) {
        const Sprite* s = game->fetchImage(paths[i], false);
        renderer.drawQuad(*s, 10.0f + 40.0f * static_cast<float>(i), 10.0f, 32.0f, 32.0f, s->u0, s->v0, s->u1, s->v1,
                          0xffffffffu);
    }
    renderer.endFrame();
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
    ASSERT_GE(w, 150);
    for (int i = 0; i < 3; ++i) {
        int iw = 0, ih = 0;
        const Rgba want = middlePixel(httpGet(service.baseUrl(), paths[i], 10).body, iw, ih);
        const std::size_t at = (static_cast<std::size_t>(26) * static_cast<std::size_t>(w) +
                                static_cast<std::size_t>(26 + 40 * i)) * 4;
        EXPECT_NEAR(px[at], want.r, 4) << paths[i];
        EXPECT_NEAR(px[at + 1], want.g, 4) << paths[i];
        EXPECT_NEAR(px[at + 2], want.b, 4) << paths[i];
    }
}

class FakeServicePetsEndToEndTest : public LeanEndToEndTest<> {};

TEST_F(FakeServicePetsEndToEndTest, TheBagsPetRequestFillsTheClientsPetListFromTheSharedList) {
    const std::filesystem::path dump = cache / "pets.json";
    ASSERT_TRUE(start({"QZ_BAG_OPEN=1", "QZ_DUMP_PETS=" + dump.string()})) << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return std::filesystem::exists(dump); }, 180)) << log();
    json view;
    ASSERT_TRUE(client.waitUntil(
        [&] {
            view = json::parse(readFile(dump), nullptr, false);
            return view.is_object();
        },
        30));
    ASSERT_TRUE(view["list"].is_array()) << view.dump();
    ASSERT_GE(view["list"].size(), 2u) << view.dump();
    EXPECT_EQ(view["activePetId"], 7001);
    // The fighting pet of the service's battles heads the list.
    EXPECT_EQ(view["list"][0]["id"], 7001);
    EXPECT_EQ(view["list"][0]["name"], "Lobinho");
    EXPECT_EQ(view["list"][1]["name"], "Raposa");
}

}  // namespace shared_service
}  // namespace qz::test
