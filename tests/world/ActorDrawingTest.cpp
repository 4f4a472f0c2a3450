// Actor drawing through the real renderer: the layers of one character in
// their stacking order, mounts drawn from their direction sets (a missing
// facing as the mirror image of its partner), the rider on its mount, the
// pet's follow step, the choice of motion and direction, and the bubbles.
// Every image reaches the image cache the program's own way: the frames are
// put into the disk cache of the asset loader, or served by the fake service.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/render/Renderer.h"
#include "assets/AssetLoader.h"
#include "assets/ContentHelpers.h"
#include "assets/DiskCache.h"
#include "game/Game.h"
#include "hud/images/MotionFrames.h"
#include "game/GameShared.h"
#include "net/NetEvent.h"
#include "support/FakeService.h"
#include "support/ScreenText.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/ActorDrawing.h"
#include "world/scene/ActorLabels.h"
#include "world/scene/ActorRecord.h"
#include "app/ui/UiImages.h"
#include "game/SceneTypes.h"
#include "world/scene/Bundles.h"

namespace qz::test {
namespace actor_drawing_test {

using json = nlohmann::json;

struct Colour {
    std::uint8_t r, g, b;
};
constexpr Colour kBody{200, 40, 40};
constexpr Colour kWeapon{40, 40, 220};
constexpr Colour kWing{40, 200, 40};
constexpr Colour kTitle{230, 220, 40};
constexpr Colour kMountLeft{40, 220, 220};
constexpr Colour kMountRight{220, 40, 220};
constexpr Colour kGround{90, 90, 90};

struct Rect {
    int x0, y0, x1, y1;
    Colour c;
};

// A transparent picture with opaque rectangles.
std::string picture(int w, int h, const std::vector<Rect>& rects) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
    for (const Rect& r : rects)
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = r.c.r, p[1] = r.c.g, p[2] = r.c.b, p[3] = 255;
            }
    return encodePng(px, w, h);
}

constexpr const char* kWingCode = "2070390000001";
constexpr const char* kWeaponCode = "2070100000001";
constexpr const char* kMountCode = "2060100500001";
constexpr const char* kWingQuery =
    ".png?wingRenderer=legacy&av=25&pasteShiftX=80&pasteShiftY=124&frameWidth=360&frameHeight=380&midX=178"
    "&footY=275";

// A character of class 3 with a weapon, standing at x 148.
Actor armedActor(std::int64_t id, float y, int facing) {
    Actor a;
    a.id = id;
    a.classId = 3;
    a.x = 148.0f;
    a.y = y;
    a.facing = facing;
    a.weaponResCode = kWeaponCode;
    return a;
}

std::string bodyFrame(int facing) { return "/t/body/idle/" + std::to_string(facing) + "/0000.png"; }

class ActorDrawingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        writePlainImageSettings();
    }
    void TearDown() override {
        if (!savedUiDir_.empty()) setAssetUiDir(savedUiDir_);
        GameTest::TearDown();
    }

    // An image in the asset loader's disk cache, under the path the client asks for.
    void cacheImage(const std::string& path, const std::string& png) {
        DiskCache disk((cache / "assets").string() + "/");
        ASSERT_TRUE(disk.write(path, reinterpret_cast<const std::uint8_t*>(png.data()), png.size())) << path;
    }

    // The body motion set of class 3, male, as the catalog event brings it.
    void sendCatalog() {
        json idle = json::object();
        for (int f : {0, 2}) idle[std::to_string(f)] = json::array({bodyFrame(f)});
        json male = {{"geometry",
                      {{"frameWidth", 200}, {"frameHeight", 200}, {"midX", 100}, {"footY", 150}, {"realFootY", 164}}},
                     {"motions", {{"idle", {{"directions", idle}}}}}};
        game->handleEvent(NetEvent{"qz:catalog", json{{"classes", {{"3", {{"male", male}}}}}}});
        ASSERT_NE(game->motionSets.count("3:m"), 0u);
    }

    void cacheBodyAndWeapon() {
        MotionSet geometry;
        geometry.midX = 100, geometry.footY = 150;
        // Every frame of the wing is the same picture: encoded once, the
        // encoding being most of what setting the scene up costs.
        const std::string wing = picture(360, 380, {{60, 200, 300, 280, kWing}});
        for (int f : {0, 2}) {
            cacheImage(bodyFrame(f), picture(200, 200, {{70, 40, 130, 150, kBody}}));
            cacheImage(weaponBundleFrameUrl(geometry, kWeaponCode, "idle", f, bodyFrame(f)),
                       picture(200, 200, {{90, 60, 110, 100, kWeapon}}));
            // Every frame of the wing's idle cycle, so that whichever is due is ready.
            for (int n = 0; n < 88; n += 2)
                cacheImage("/weapon-bundles/" + std::string(kWingCode) + "/idle/" + std::to_string(f) + "/" +
                               std::to_string(n) + kWingQuery,
                           wing);
        }
    }

    // Draws frames of `draw` over a grey ground, handing asset results to
    // the game between them, until `ready` holds; then one more frame whose
    // pixels are kept.
    void drawUntil(const std::function<void()>& draw, const std::function<bool()>& ready, float left = 0.0f,
                   float top = 0.0f, float zoom = 1.0f) {
        // The scene with its label layer, as the map screen shows them; the
        // login window the game opens with would cover it.
        if (game->loginDoc) ui.hideDocument(game->loginDoc);
        if (game->labelsDoc) ui.showDocument(game->labelsDoc);
        auto one = [&] {
            ASSERT_TRUE(renderer.beginFrame());
            renderer.setScreenView();
            renderer.drawQuad(renderer.whiteTexture, 0, 0, kWidth, kHeight, 0, 0, 1, 1,
                              0xff000000u | kGround.r | (kGround.g << 8) | (kGround.b << 16));
            renderer.setCamera(left, top, zoom);
            game->world->labelsUsed = 0;  // a new frame of labels, as the world frame starts one
            draw();
            ui.update();
            renderer.endFrame();
        };
        const bool done = waitFor([&] {
            one();
            game->assetStep();
            return ready();
        });
        ASSERT_TRUE(done) << "images did not arrive";
        one();
        int w = 0, h = 0;
        pixels_ = renderer.readPixels(w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        if (const char* dump = std::getenv("QZ_DUMP_TEST_PNG")) {
            static int n = 0;
            const std::string png = encodePng(pixels_, w, h);
            std::FILE* f = std::fopen((std::string(dump) + std::to_string(n++) + ".png").c_str(), "wb");
            if (f) std::fwrite(png.data(), 1, png.size(), f), std::fclose(f);
        }
    }

    bool imageReady(const std::string& key) {
        auto it = game->images.find(key);
        return it != game->images.end() && it->second.state == 2;
    }

    Colour at(int x, int y) const {
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return Colour{p[0], p[1], p[2]};
    }

    // A window pixel inside the speech bubble's text box, beside its
    // centred text, where the label was laid out and placed this frame.
    SDL_Point bubbleBody() const {
        for (std::size_t i = 0; i < game->world->labelsUsed; ++i) {
            const LabelSlot& slot = game->world->labelSlots[i];
            if (!slot.element || slot.classes.find("bubble") == std::string::npos) continue;
            Rml::Element* box = slot.element->QuerySelector(".sbx");
            if (!box) break;
            const ScreenBox b = screenBox(box);
            const float inset = 5.0f * ui.dpRatio();  // inside the border, left of the text
            return {static_cast<int>(b.left + inset), static_cast<int>((b.top + b.bottom) * 0.5f)};
        }
        ADD_FAILURE() << "no speech bubble was placed";
        return {0, 0};
    }

    static bool near(Colour a, Colour b, int tol = 12) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }

    static std::string str(Colour c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    }

    std::string savedUiDir_;
    std::vector<std::uint8_t> pixels_;
};

#define EXPECT_COLOUR(x, y, want, what) \
    EXPECT_TRUE(near(at(x, y), want)) << what << " at (" << (x) << ", " << (y) << "): " << str(at(x, y))

TEST_F(ActorDrawingTest, LayersStackShadowWingBodyWeaponTitleAndBubbleByFacing) {
    cacheBodyAndWeapon();
    // The image title comes from the interface folder.
    const std::filesystem::path uiDir = cache / "ui-art";
    std::filesystem::create_directories(uiDir / "img" / "title-fx");
    {
        const std::string png = picture(220, 60, {{0, 0, 220, 60, kTitle}});
        std::FILE* f = std::fopen((uiDir / "img/title-fx/top-ranking-220.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
    makeGame();
    savedUiDir_ = assetUiDir();
    setAssetUiDir(uiDir.string());
    sendCatalog();
    for (const char* p : {"showWings", "showTitleImg"}) game->prefs[p] = true;

    struct Case {
        int facing;
        Colour overWeapon;  // where wing, body and weapon overlap
        Colour overBody;    // where wing and body overlap
    };
    // Facing the viewer the wing is behind the body; otherwise in front of it.
    const Case cases[] = {{0, kWeapon, kBody}, {2, kWing, kWing}};
    for (const Case& c : cases) {
        SCOPED_TRACE("facing " + std::to_string(c.facing));
        Actor actor = armedActor(77, 200.0f, c.facing);
        actor.visibleWingResCode = kWingCode;
        actor.activeTitleName = "Top Ranking da semana";
        actor.speechText = "Oi";
        actor.speechUntil = game->gameTime + 1000.0;
        const std::string wingKey = "/weapon-bundles/" + std::string(kWingCode) + "/idle/" +
                                    std::to_string(c.facing) + "/0" + kWingQuery;
        MotionSet geometry;
        geometry.midX = 100, geometry.footY = 150;
        const std::string weaponKey = weaponBundleFrameUrl(geometry, kWeaponCode, "idle", c.facing, bodyFrame(c.facing));
        drawUntil([&] { drawActor(*game, actor, false); },
                  [&] {
                      return imageReady(bodyFrame(c.facing)) && imageReady(wingKey) && imageReady(weaponKey) &&
                             imageReady("ui:img/title-fx/top-ranking-220.png") && game->world->labelsUsed > 0;
                  });
        EXPECT_COLOUR(160, 110, c.overWeapon, "weapon");
        EXPECT_COLOUR(135, 150, c.overBody, "body under the wing");
        EXPECT_COLOUR(135, 80, kBody, "body alone");
        EXPECT_COLOUR(60, 150, kWing, "wing alone");
        EXPECT_COLOUR(20, 150, kGround, "ground beside the wing");
        // The shadow darkens the ground at the feet.
        EXPECT_LT(at(160, 201).r, 70) << "shadow " << str(at(160, 201));
        EXPECT_COLOUR(160, 230, kGround, "ground below the shadow");
        // The image title floats above the head, the bubble above everything.
        EXPECT_COLOUR(100, 40, kTitle, "title");
        EXPECT_COLOUR(240, 40, kTitle, "title");
        const SDL_Point body = bubbleBody();
        ASSERT_TRUE(body.x > 0 && body.x < kWidth && body.y > 0 && body.y < kHeight) << body.x << ", " << body.y;
        // The bubble stands within the title's picture, so it is drawn over it.
        ASSERT_TRUE(body.x > 66 && body.x < 254 && body.y > 14 && body.y < 63) << body.x << ", " << body.y;
        const Colour bubble = at(body.x, body.y);
        EXPECT_GT(bubble.b, 140) << "bubble over the title " << str(bubble);
        EXPECT_GT(bubble.r, 200) << "bubble over the title " << str(bubble);
        // The pick record is the body frame's box.
        EXPECT_FLOAT_EQ(actor.pickX, 50.0f);
        EXPECT_NEAR(actor.pickY, 23.56f, 1e-3);
        EXPECT_FLOAT_EQ(actor.pickW, 220.0f);
        EXPECT_FLOAT_EQ(actor.pickLimitY, 1e9f);
    }
}

// A visible guild emblem is drawn at the end of the name, to its right,
// without moving the name: the two pictures differ only right of the
// actor's centre line, where the art's picture lies.
TEST_F(ActorDrawingTest, AVisibleGuildEmblemStandsRightOfTheName) {
    cacheBodyAndWeapon();
    makeGame();
    sendCatalog();
    Actor plain = armedActor(78, 200.0f, 0);
    plain.name = "Ana";
    drawUntil([&] { drawActor(*game, plain, false); },
              [&] { return imageReady(bodyFrame(0)) && game->world->labelsUsed > 0; });
    const std::vector<std::uint8_t> before = pixels_;
    const struct {
        json emblem;
        const char* image;
    } cases[] = {{json{{"symbol", "art-07"}}, "img/clan/art-07.png"},
                 {json{{"shape", "round"}, {"symbol", "sun"}, {"primaryColor", "#c02020"}},
                  "web/clan-emb-sym-sun-detail.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emblem.dump());
        Actor marked = plain;
        readGuildEmblemJson(*game, marked, json{{"visible", true}, {"emblem", c.emblem}});
        ASSERT_FALSE(marked.guildEmblemRml.empty());
        drawUntil([&] { drawActor(*game, marked, false); },
                  [&] {
                      // A picture counts as ready once its file is read; it is
                      // drawn once it is decoded too, which a loaded machine
                      // may take more than a frame to do.
                      return imageReady(bodyFrame(0)) && game->world->labelsUsed > 0 && isUiImageReady(c.image) &&
                             uiImagesLoading() == 0;
                  });
        int changed = 0, leftmost = kWidth;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
                int d = 0;
                for (int k = 0; k < 3; ++k) d += std::abs(int(before[i + k]) - int(pixels_[i + k]));
                if (d > 60) ++changed, leftmost = std::min(leftmost, x);
            }
        EXPECT_GT(changed, 40) << "the emblem was not drawn";
        EXPECT_GT(leftmost, 148) << "something left of the name's centre moved";
    }
}

// Players wearing the same wing: in every world frame each frame of the wing
// has its use time refreshed, and one the cache forgot since the last world
// frame, even with the clock standing still, is asked for again.
TEST_F(ActorDrawingTest, EveryWorldFrameAsksForEveryFrameOfAWornWing) {
    cacheBodyAndWeapon();
    makeGame();
    sendCatalog();
    game->prefs["showWings"] = true;
    game->setScreenState(kScreenMap);
    if (game->loginDoc) ui.hideDocument(game->loginDoc);
    json players = json::array();
    for (int i = 0; i < 3; ++i)
        players.push_back({{"id", 501 + i}, {"posX", game->player.x + 40.0f * static_cast<float>(i)},
                           {"posY", game->player.y + 10.0f}, {"classId", 3}, {"gender", 0},
                           {"wingResCode", kWingCode}});
    game->handleEvent(NetEvent{"qz:presence", players});
    ASSERT_EQ(game->world->scenePlayers.size(), 3u);
    const int facing = game->world->scenePlayers.begin()->second.facing & 7;
    auto wing = [&](int n) {
        return "/weapon-bundles/" + std::string(kWingCode) + "/idle/" + std::to_string(facing) + "/" +
               std::to_string(n) + kWingQuery;
    };
    auto states = [&](int want) {
        for (int n = 0; n < 88; n += 2) {
            auto it = game->images.find(wing(n));
            if (it == game->images.end() || it->second.state != want) return false;
        }
        return true;
    };
    // 88 images from the disk cache: a generous bound for a loaded machine
    // under sanitizers, left as soon as they are all in.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool arrived = false;
    while (!arrived && std::chrono::steady_clock::now() < deadline) {
        game->drawFrame();
        game->assetStep();
        arrived = states(2);
        if (!arrived) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(arrived) << "the wing's frames did not arrive";

    struct Step {
        double advance;  // seconds of game clock before the frame
        bool flush;      // the cache forgets its ready images before the frame
        int state;       // what every frame of the wing is after the frame
    };
    const Step steps[] = {{0.5, false, 2}, {0.0, true, 1}, {0.0, false, 1}};
    for (const Step& st : steps) {
        SCOPED_TRACE("advance " + std::to_string(st.advance) + " flush " + std::to_string(st.flush));
        if (st.advance > 0.0) game->update(st.advance);
        if (st.flush) flushImageAtlas(*game, "teste");
        game->drawFrame();
        EXPECT_TRUE(states(st.state));
        for (int n = 0; n < 88; n += 2) {
            auto it = game->images.find(wing(n));
            ASSERT_NE(it, game->images.end()) << n;
            EXPECT_DOUBLE_EQ(it->second.lastUsed, game->gameTime) << n;
        }
    }
}

TEST_F(ActorDrawingTest, MotionChoiceMirrorsAMissingFacing) {
    const MotionMasks walk024{0b10101, 0, 0};
    struct Case {
        MotionMasks masks;
        int facing;
        bool moving, run;
        int motion, direction;
        bool mirror;
    };
    const Case cases[] = {
        {walk024, 6, true, true, 0, 2, true},     // 6 is the mirror image of 2
        {walk024, 1, true, true, 0, 0, false},    // distance 1 both ways: the lower direction
        {walk024, 2, true, true, 0, 2, false},
        {walk024, 5, true, true, 0, 4, false},
        {walk024, 7, true, true, 0, 0, false},
        {walk024, 3, true, true, 0, 2, false},
        {{0, 0b11, 0b1}, 6, true, true, 1, 1, true},   // no walk: the run cycle, 1 mirrored is 7
        {{0, 0b11, 0b1}, 6, true, false, 2, 0, false}, // a pet does not run
        {{0, 0, 123}, 7, false, true, 2, 1, true},     // mount defaults: 7 from 1 mirrored
        {{0, 0, 153}, 2, false, false, 2, 3, false},   // pet defaults: 3 direct (distance 1) beats 7 mirrored
        {{0, 0, 0}, 5, true, true, 2, 0, false},       // nothing known: idle, 0
        {walk024, 4, false, true, 2, 0, false},        // standing with no idle images
    };
    for (const Case& c : cases) {
        const MotionChoice got = chooseMotion(c.masks, c.facing, c.moving, c.run);
        EXPECT_EQ(got.motion, c.motion) << "facing " << c.facing;
        EXPECT_EQ(got.direction, c.direction) << "facing " << c.facing;
        EXPECT_EQ(got.mirror, c.mirror) << "facing " << c.facing;
    }
}

TEST_F(ActorDrawingTest, DirectionSetsComeFromTheServiceAndFailuresAreForgotten) {
    FakeService svc;
    ASSERT_TRUE(svc.running()) << svc.error();
    auto shared = std::make_shared<ThreadShared>();
    struct Case {
        const char* code;
        bool kept;
        MotionFacingMasks masks;
    };
    const Case cases[] = {
        {"2060100500001", true, {0b10101, 0, 0b10101}},
        {"2060100500002", true, {0, 0b11111, 0b1}},
        {"2060100600009", false, {}},  // empty lists
        {"2060100699999", false, {}},  // unknown code: 404
    };
    for (const Case& c : cases) {
        shared->motionCounts[c.code] = MotionFacingMasks{-1, 0, 0};
        fetchNpcPetMotions(shared, svc.baseUrl(), c.code);
        auto it = shared->motionCounts.find(c.code);
        ASSERT_EQ(it != shared->motionCounts.end(), c.kept) << c.code;
        if (!c.kept) continue;
        EXPECT_EQ(it->second.walk, c.masks.walk) << c.code;
        EXPECT_EQ(it->second.run, c.masks.run) << c.code;
        EXPECT_EQ(it->second.idle, c.masks.idle) << c.code;
    }
    // Any number counts by its low three bits; other elements are ignored.
    svc.control(R"({"op": "motion-set", "code": "77", "walk": [10, "3", null, 1.9], "idle": [-1]})");
    fetchNpcPetMotions(shared, svc.baseUrl(), "77");
    ASSERT_EQ(shared->motionCounts.count("77"), 1u);
    EXPECT_EQ(shared->motionCounts["77"].walk, (1 << 2) | (1 << 1));
    EXPECT_EQ(shared->motionCounts["77"].idle, 1 << 7);
    EXPECT_NE(svc.control(R"({"op": "motion-log"})").find("2060100699999"), std::string::npos);
}

TEST_F(ActorDrawingTest, LookupMarksTheFetchAndUsesDefaultsUntilTheSetArrives) {
    FakeService svc;
    ASSERT_TRUE(svc.running()) << svc.error();
    makeGame(svc.baseUrl());
    const MotionMasks defaults{0, 0, 123};
    const MotionMasks first = lookupMotionDirections(*game, kMountCode, defaults);
    EXPECT_EQ(first.idle, 123);
    {
        std::lock_guard<std::mutex> lock(game->threadShared->motionMutex);
        ASSERT_EQ(game->threadShared->motionCounts.count(kMountCode), 1u);
    }
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(game->threadShared->motionMutex);
        return game->threadShared->motionCounts.at(kMountCode).walk != -1;
    }));
    const MotionMasks got = lookupMotionDirections(*game, kMountCode, defaults);
    EXPECT_EQ(got.walk, 0b10101);
    EXPECT_EQ(got.idle, 0b10101);
}

TEST_F(ActorDrawingTest, ACodeWithoutDirectionsIsAskedAgainOnlyAfterAWait) {
    FakeService svc;
    ASSERT_TRUE(svc.running()) << svc.error();
    makeGame(svc.baseUrl());
    const std::string missing = "2060100699999";  // the service has no set: 404
    const MotionMasks defaults{0, 0, 5};
    auto pending = [&] {
        std::lock_guard<std::mutex> lock(game->threadShared->motionMutex);
        return game->threadShared->motionCounts.count(missing) == 1;
    };
    auto asked = [&] {
        const json log = json::parse(svc.control(R"({"op": "motion-log"})"));
        return std::count(log["log"].begin(), log["log"].end(), missing);
    };
    // The fetch may fail and be forgotten before the next line runs (the
    // service answers at once): each fetch is awaited at the service, then
    // its failure.
    EXPECT_EQ(lookupMotionDirections(*game, missing, defaults).idle, 5);
    ASSERT_TRUE(waitFor([&] { return asked() == 1 && !pending(); }));  // the failed fetch forgets the code
    // Frame after frame within the wait: no new fetch.
    for (int i = 0; i < 10; ++i) {
        game->update(0.1);
        EXPECT_EQ(lookupMotionDirections(*game, missing, defaults).idle, 5);
        EXPECT_FALSE(pending());
    }
    EXPECT_EQ(asked(), 1);
    // Past the wait it is asked once more.
    for (int i = 0; i < 15; ++i) game->update(0.1);
    lookupMotionDirections(*game, missing, defaults);
    ASSERT_TRUE(waitFor([&] { return asked() == 2 && !pending(); }));
}

// A mount frame: its left half in one colour, its right half in another, an
// opaque box 100 wide and 200 high whose bottom is the frame's bottom.
std::string mountFrame() {
    return picture(220, 220, {{60, 20, 110, 220, kMountLeft}, {110, 20, 160, 220, kMountRight}});
}

TEST_F(ActorDrawingTest, MountIsMirroredForAFacingItHasNoImagesFor) {
    FakeService svc;
    ASSERT_TRUE(svc.running()) << svc.error();
    for (int i = 0; i < 15; ++i)
        cacheImage("/npc-motions/" + std::string(kMountCode) + "/walk/2/" + std::to_string(i) + ".png", mountFrame());
    makeGame(svc.baseUrl());
    struct Case {
        int facing;
        Colour left, right;
    };
    const Case cases[] = {{2, kMountLeft, kMountRight}, {6, kMountRight, kMountLeft}};
    for (const Case& c : cases) {
        SCOPED_TRACE("facing " + std::to_string(c.facing));
        Actor actor;
        actor.id = 5;
        actor.x = 148.0f;
        actor.y = 220.0f;
        actor.facing = c.facing;
        actor.moving = true;
        actor.mountResCode = kMountCode;
        drawUntil([&] { drawMount(*game, actor, false); }, [&] { return actor.mountSprite != nullptr; });
        // The opaque box's centre is 12 right of x, its bottom on y.
        EXPECT_COLOUR(130, 150, c.left, "left half");
        EXPECT_COLOUR(190, 150, c.right, "right half");
        EXPECT_COLOUR(100, 150, kGround, "left of the mount");
        EXPECT_COLOUR(220, 150, kGround, "right of the mount");
        EXPECT_COLOUR(160, 225, kGround, "below the mount");
        EXPECT_COLOUR(160, 24, c.left.r == kMountLeft.r ? kMountRight : kMountLeft, "top of the mount");
        // 200 opaque rows at scale 1: 200 x 0.62 - 46 x 1.1.
        EXPECT_NEAR(actor.mountLift, 73.4f, 1e-3);
    }
}

TEST_F(ActorDrawingTest, RiderSitsOnTheMountWithItsLegsHiddenBehindIt) {
    FakeService svc;
    ASSERT_TRUE(svc.running()) << svc.error();
    cacheBodyAndWeapon();
    for (int i = 0; i < 26; ++i)
        cacheImage("/npc-motions/" + std::string(kMountCode) + "/idle/2/" + std::to_string(i) + ".png", mountFrame());
    makeGame(svc.baseUrl());
    sendCatalog();
    Actor actor = armedActor(9, 220.0f, 2);
    actor.mountResCode = kMountCode;
    // The first frames measure the seat; the rider is then lifted by it, as
    // the record of a mounted player says.
    drawUntil([&] { drawActor(*game, actor, false); },
              [&] { return actor.mountSprite != nullptr && imageReady(bodyFrame(2)); });
    ASSERT_NEAR(actor.mountLift, 73.4f, 1e-3);
    actor.height = actor.mountLift;
    drawUntil([&] { drawActor(*game, actor, false); }, [] { return true; });
    const float b = actor.y - actor.height + 3.96f;
    EXPECT_NEAR(actor.pickLimitY, b - 50.6f, 1e-3) << "the pick box stops where the body is cut";
    // The mount keeps its feet on the ground (lift - seat = 0).
    EXPECT_COLOUR(190, 215, kMountRight, "mount at the ground");
    EXPECT_COLOUR(160, 60, kBody, "rider above the mount");
    EXPECT_COLOUR(175, 125, kMountRight, "rider's legs hidden below the cut");
    EXPECT_COLOUR(131, 125, kMountLeft, "rider's legs hidden below the cut");
    EXPECT_FALSE(near(at(160, 90), kWeapon)) << "a mounted rider carries no weapon";
}

TEST_F(ActorDrawingTest, PetFollowsItsOwner) {
    struct Step {
        float ownerX, ownerY;
        double clock;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        float petX, petY;  // after the last step (NaN: not checked)
        bool walking;
        float side;
        int facing;  // -1: not checked
    };
    const float kNan = std::nanf("");
    // 1 - 0.75^(0.2 x 24): the share of the gap closed in one capped step.
    const float capped = 1.0f - std::pow(0.75f, 4.8f);
    const Case cases[] = {
        // The side starts at 1 with its reference at x 0, so an owner right of
        // x 6 puts the pet on its left at the first draw.
        {"first draw puts the pet beside its owner", {{100, 100, 1.0}}, 46, 110, false, -1, -1},
        {"standing owner: the pet stays", {{100, 100, 1.0}, {100, 100, 1.1}, {100, 100, 5.0}}, 46, 110, false, -1, -1},
        {"owner walks right: the pet trails on the left",
         {{100, 100, 1.0}, {107, 100, 1.05}, {140, 100, 1.1}, {200, 100, 1.15}},
         kNan, kNan, true, -1, 2},
        {"owner walks left: the pet goes to the right side",
         {{300, 100, 1.0}, {290, 100, 1.05}, {250, 100, 1.1}, {200, 100, 1.15}},
         kNan, kNan, true, 1, 6},
        {"owner walks down: the pet faces down",
         {{100, 100, 1.0}, {100, 200, 1.05}},
         kNan, kNan, true, -1, 0},
        {"a hitch moves no farther than 0.2 s of easing",
         {{100, 100, 1.0}, {100, 200, 3.0}},
         46, 110 + 100 * capped, true, -1, 0},
        {"a teleport farther than 600 jumps", {{100, 100, 1.0}, {900, 100, 1.05}}, 846, 110, false, -1, -1},
        {"a gap of 10 or less never starts the walk", {{100, 100, 1.0}, {100, 110, 1.5}}, kNan, kNan, false, -1, -1},
        {"a walk stops within 4 units",
         {{100, 100, 1.0}, {100, 160, 1.04}, {100, 160, 1.5}, {100, 160, 2.0}, {100, 160, 3.0}},
         kNan, kNan, false, -1, 0},
    };
    for (const Case& c : cases) {
        Actor a;
        for (const Step& s : c.steps) {
            a.x = s.ownerX, a.y = s.ownerY;
            stepPetFollow(a, s.clock);
        }
        EXPECT_TRUE(a.petPlaced) << c.what;
        if (!std::isnan(c.petX)) {
            EXPECT_NEAR(a.petX, c.petX, 1e-3) << c.what;
        }
        if (!std::isnan(c.petY)) {
            EXPECT_NEAR(a.petY, c.petY, 1e-3) << c.what;
        }
        EXPECT_EQ(a.petWalking, c.walking) << c.what;
        EXPECT_EQ(a.petSide, c.side) << c.what;
        if (c.facing >= 0) {
            EXPECT_EQ(a.petFacing, c.facing) << c.what;
        }
    }
}

TEST_F(ActorDrawingTest, IdleBubbleAfterTenMinutesUnlessSpeechOrBattle) {
    makeGame();
    auto bubbleClasses = [&](const Actor& a) -> std::string {
        game->world->labelsUsed = 0;
        drawActorBubble(*game, a, 100.0f, 100.0f);
        if (game->world->labelsUsed == 0) return "none";
        return game->world->labelSlots[0].classes;
    };
    Actor a;
    a.id = 3;
    a.idleSince = 0.0;
    EXPECT_EQ(bubbleClasses(a), "none") << "just became idle";
    game->update(599.0);
    EXPECT_EQ(bubbleClasses(a), "none") << "not yet ten minutes";
    Actor unknown = a;
    unknown.idleSince = -1.0;
    game->update(2.3);  // 601.3 s: frame int(601.3 / 0.6) mod 3 = 0
    struct Case {
        const char* what;
        double advance;
        bool speech, dead, inBattle, unknownIdle;
        std::string classes;
    };
    const Case cases[] = {
        {"idle bubble, first frame", 0.0, false, false, false, false, "bubble zz z0"},
        {"0.6 s later the next frame", 0.6, false, false, false, false, "bubble zz z1"},
        {"and the third", 0.6, false, false, false, false, "bubble zz z2"},
        {"a speech bubble hides it", 0.0, true, false, false, false, "bubble"},
        {"none when dead", 0.0, false, true, false, false, "none"},
        {"none in battle", 0.0, false, false, true, false, "none"},
        {"none without an idle time", 0.0, false, false, false, true, "none"},
    };
    for (const Case& c : cases) {
        if (c.advance > 0.0) game->update(c.advance);
        Actor b = c.unknownIdle ? unknown : a;
        b.dead = c.dead;
        b.inBattle = c.inBattle;
        if (c.speech) {
            b.speechText = "ola";
            b.speechUntil = game->gameTime + 6.5;
        }
        EXPECT_EQ(bubbleClasses(b), c.classes) << c.what;
    }
    // The speech markup of a static theme; an animated theme gets its frame class.
    Actor talker = a;
    talker.speechText = "Bom <dia>";
    talker.speechUntil = game->gameTime + 6.5;
    bubbleClasses(talker);
    EXPECT_EQ(game->world->labelSlots[0].text,
              "<div class=\"sb t-wood\"><div class=\"sbt\"/><div class=\"sbb\"/><div class=\"sbo top\"/>"
              "<div class=\"sbo bot\"/><div class=\"sbx\">Bom &lt;dia&gt;</div></div>");
    talker.dialogBalloonTheme = "Rose";
    const std::string rose = bubbleClasses(talker);
    EXPECT_EQ(rose.rfind("bubble sb t-rose f", 0), 0u) << rose;
}

// The idle bubble is one small pill beside its actor's anchor, and none is
// left once the actor is active again: the label that carried it keeps its
// pool element and the bubble's classes, and those alone draw nothing.
TEST_F(ActorDrawingTest, IdleBubbleIsOnePillBesideItsActorAndLeavesNoneWhenItEnds) {
    makeGame();
    game->update(700.0);
    Actor a;
    a.id = 7;
    a.idleSince = 0.0;
    const float anchorX = 230.0f, anchorY = 150.0f;
    auto frame = [&] {
        drawActorBubble(*game, a, anchorX, anchorY);
        releaseUnusedLabels(*game);
    };
    // The pill's pixels: near white on the grey ground.
    struct Spread {
        long count = 0;
        int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
    };
    auto pill = [&] {
        Spread s;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Colour c = at(x, y);
                if (c.r < 200 || c.g < 200 || c.b < 200) continue;
                ++s.count;
                s.x0 = std::min(s.x0, x), s.y0 = std::min(s.y0, y), s.x1 = std::max(s.x1, x), s.y1 = std::max(s.y1, y);
            }
        return s;
    };
    drawUntil(frame, [] { return true; });
    const Spread idle = pill();
    const float dp = ui.dpRatio();
    EXPECT_GT(idle.count, 0) << "no idle bubble drawn";
    // At most the largest frame (26 x 16 dp), 20 dp right of the anchor.
    EXPECT_LE(idle.x1 - idle.x0, static_cast<int>(28 * dp)) << idle.x0 << ".." << idle.x1;
    EXPECT_LE(idle.y1 - idle.y0, static_cast<int>(18 * dp)) << idle.y0 << ".." << idle.y1;
    EXPECT_NEAR((idle.x0 + idle.x1) / 2.0, anchorX + 20.0 * std::max(dp, 0.5f), 16.0 * dp);
    // The actor moves: its idle time starts again, the bubble ends.
    a.idleSince = game->gameTime;
    drawUntil(frame, [] { return true; });
    const Spread after = pill();
    EXPECT_EQ(after.count, 0) << "a pill left at " << after.x0 << ", " << after.y0;
}

// A bubble always shows words: the idle bubble says its "zz" (dark letters
// on its pill), and a local line with nothing to read in it (blanks only)
// draws no bubble at all over the one who said it.
TEST_F(ActorDrawingTest, EveryBubbleShowsWords) {
    makeGame();
    game->update(700.0);
    Actor idle;
    idle.id = 7;
    idle.idleSince = 0.0;
    const float anchorX = 230.0f, anchorY = 150.0f;
    drawUntil([&] {
        drawActorBubble(*game, idle, anchorX, anchorY);
        releaseUnusedLabels(*game);
    }, [] { return true; });
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Colour c = at(x, y);
            if (c.r < 200 || c.g < 200 || c.b < 200) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    ASSERT_GE(x1, x0) << "no idle bubble drawn";
    long letters = 0;
    for (int y = y0 + 1; y < y1; ++y)
        for (int x = x0 + 1; x < x1; ++x) {
            const Colour c = at(x, y);
            letters += c.r < 150 && c.g < 150 && c.b < 170;
        }
    EXPECT_GT(letters, 6) << "an empty pill from " << x0 << ", " << y0 << " to " << x1 << ", " << y1;

    for (const char* said : {"   ", " \t "}) {
        SCOPED_TRACE(said);
        game->handleEvent(NetEvent{"onSay", json::array({{{"msg", said}, {"name", "Eu"}, {"channelId", 0},
                                                          {"id", game->player.id}}})});
        game->world->labelsUsed = 0;
        drawActorBubble(*game, game->player, anchorX, anchorY);
        EXPECT_EQ(game->world->labelsUsed, 0u) << "a bubble with nothing to read";
    }
}

TEST_F(ActorDrawingTest, TwoIdleActorsBobOutOfStep) {
    makeGame();
    game->update(700.0);
    std::vector<std::string> transforms;
    for (std::int64_t id : {1, 2}) {
        Actor a;
        a.id = id;
        a.idleSince = 0.0;
        game->world->labelsUsed = 0;
        drawActorBubble(*game, a, 100.0f, 100.0f);
        ASSERT_EQ(game->world->labelsUsed, 1u);
        ASSERT_NE(game->world->labelSlots[0].element, nullptr);
        transforms.push_back(game->world->labelSlots[0].element->GetProperty("transform"));
    }
    EXPECT_NE(transforms[0], transforms[1]);
}

constexpr Colour kLeftPart{240, 140, 30};
constexpr Colour kRightPart{130, 60, 200};

TEST_F(ActorDrawingTest, SpritesHonourTrimMirrorClipAndSheetCells) {
    // 100 x 20 source; opaque columns 10..35 and 35..60 in two colours.
    cacheImage("/t/strip.png", picture(100, 20, {{10, 0, 35, 20, kLeftPart}, {35, 0, 60, 20, kRightPart}}));
    makeGame();
    struct Sample {
        int x;
        Colour c;
    };
    struct Case {
        const char* what;
        std::function<void(const Sprite*)> draw;
        std::vector<Sample> row;  // along y 40
    };
    const Case cases[] = {
        {"plain: trim x 10 at scale 2 starts 20 in",
         [&](const Sprite* s) { drawSprite(*game, s, 20, 20, 200, 40, false, 0xffffffffu); },
         {{38, kGround}, {42, kLeftPart}, {88, kLeftPart}, {92, kRightPart}, {138, kRightPart}, {142, kGround}}},
        {"mirrored: the box starts (100 - 10 - 50) x 2 = 80 in, halves swapped",
         [&](const Sprite* s) { drawSprite(*game, s, 20, 20, 200, 40, true, 0xffffffffu); },
         {{98, kGround}, {102, kRightPart}, {148, kRightPart}, {152, kLeftPart}, {198, kLeftPart}, {202, kGround}}},
        {"clipped at x 65 keeps the left part of the picture",
         [&](const Sprite* s) {
             drawSpriteClipped(*game, *s, 20, 20, 200, 40, false, 0xffffffffu, 0, 65, 0, 240);
         },
         {{42, kLeftPart}, {63, kLeftPart}, {67, kGround}, {100, kGround}}},
        {"mirrored and clipped at x 130 keeps the same side of the picture",
         [&](const Sprite* s) {
             drawSpriteClipped(*game, *s, 20, 20, 200, 40, true, 0xffffffffu, 0, 130, 0, 240);
         },
         {{102, kRightPart}, {128, kRightPart}, {132, kGround}, {180, kGround}}},
        {"a clip outside the box draws nothing",
         [&](const Sprite* s) {
             drawSpriteClipped(*game, *s, 20, 20, 200, 40, false, 0xffffffffu, 250, 300, 0, 240);
         },
         {{42, kGround}, {100, kGround}, {260, kGround}}},
        {"sheet cell 1 of 25: source columns 25..50 at one unit a pixel",
         [&](const Sprite* s) { drawSheetFrame(*game, s, 25, 1, 100, 30); },
         {{98, kGround}, {102, kLeftPart}, {108, kLeftPart}, {112, kRightPart}, {123, kRightPart}, {127, kGround}}},
        {"sheet cell 3 lies in the transparent margin",
         [&](const Sprite* s) { drawSheetFrame(*game, s, 25, 3, 100, 30); },
         {{102, kGround}, {115, kGround}, {160, kGround}}},
    };
    for (const Case& c : cases) {
        drawUntil([&] { c.draw(game->fetchImage("/t/strip.png", false)); }, [&] { return imageReady("/t/strip.png"); });
        for (const Sample& p : c.row) EXPECT_COLOUR(p.x, 40, p.c, c.what);
    }
}

TEST_F(ActorDrawingTest, PetStandsBesideItsOwnerLiftedWithItAndDyed) {
    constexpr const char* kPet = "2060100600001";
    constexpr Colour kPetColour{240, 140, 30};
    // The pet's feet stand at 81 % of its 236-unit box.
    for (int i = 0; i < 26; ++i)
        cacheImage("/npc-motions/" + std::string(kPet) + "/idle/0/" + std::to_string(i) + ".png?v=npc-hd-v42",
                   picture(236, 236, {{98, 151, 138, 191, kPetColour}}));
    makeGame();
    struct Case {
        const char* what;
        float height;
        bool mounted;
        int hue;
        float lift;  // how high the pet is carried
    };
    const Case cases[] = {
        {"owner on the ground", 0, false, 0, 0},
        {"mounted owner at 35: the pet stays on the ground", 35, true, 0, 0},
        {"mounted owner at 60: 25 above the ground", 60, true, 0, 25},
        {"flying owner at 105 carries the pet with it", 105, false, 0, 105},
        {"a dyed pet asks for its filtered frames", 0, false, 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Actor owner;
        owner.id = 44;
        owner.x = 200.0f;
        owner.y = 150.0f;
        owner.height = c.height;
        if (c.mounted) owner.mountResCode = kMountCode;
        owner.petResCode = kPet;
        owner.petDyeHue = c.hue;
        const std::string suffix = c.hue > 0 ? "#cf=d" + std::to_string(c.hue) : "";
        const std::string key = "/npc-motions/" + std::string(kPet) + "/idle/0/0.png?v=npc-hd-v42" + suffix;
        drawUntil([&] { drawPet(*game, owner); }, [&] { return imageReady(key) && owner.petSprite != nullptr; });
        // Placed on the first draw 54 to the owner's left (the owner stands
        // right of the side switch point) and 10 lower.
        EXPECT_FLOAT_EQ(owner.petX, 146.0f);
        EXPECT_FLOAT_EQ(owner.petY, 160.0f);
        const int feet = static_cast<int>(160.0f - c.lift);
        // A dyed pet's frames are recoloured by the filter; its place is
        // checked on the undyed rows.
        if (c.hue > 0) continue;
        EXPECT_COLOUR(158, feet - 3, kPetColour, "pet's feet");
        EXPECT_COLOUR(158, feet - 37, kPetColour, "pet's head");
        EXPECT_COLOUR(158, feet - 45, kGround, "above the pet");
        EXPECT_COLOUR(134, feet - 20, kGround, "left of the pet");
        if (c.lift > 0.0f) {
            EXPECT_COLOUR(158, feet + 3, kGround, "below a carried pet");
        }
    }
}

TEST_F(ActorDrawingTest, SplitWingsMeetAtTheirSeamByFacingAndSize) {
    cacheImage("/t/wing-front.png", picture(360, 380, {{0, 0, 360, 380, kLeftPart}}));
    cacheImage("/t/wing-back.png", picture(360, 380, {{0, 0, 360, 380, kRightPart}}));
    makeGame();
    const Colour tinted{240 * 34 / 255, 140 * 30 / 255, 30 * 40 / 255};
    struct Sample {
        float x;  // world units, at y 200
        Colour c;
    };
    struct Case {
        const char* code;
        int facing;
        std::vector<Sample> row;
    };
    // Seam at column 175 of the 360-unit frame, blended over 12 units.
    const Case cases[] = {
        {"2070390099001", 0, {{150, kLeftPart}, {165, kLeftPart}, {185, kRightPart}, {300, kRightPart}, {400, kGround}}},
        {"2070390099001", 4, {{150, kRightPart}, {185, kLeftPart}, {400, kGround}}},
        {"2070390099001", 2, {{150, kRightPart}, {175, kRightPart}, {300, kRightPart}}},  // side view: one sheet
        {"2070390099002", 0, {{150, kLeftPart}, {300, kRightPart}, {400, kRightPart}}},   // 1.45 times larger
        {"2070390097001", 0, {{150, tinted}, {300, tinted}}},                            // tinted front alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " facing " + std::to_string(c.facing));
        const Sprite* front = nullptr;
        const Sprite* back = nullptr;
        drawUntil(
            [&] {
                front = game->fetchImage("/t/wing-front.png", false);
                back = game->fetchImage("/t/wing-back.png", false);
                drawWingSprite(*game, front, back, true, 0, 0, 360, 380, false, 0xffffffffu, c.facing, c.code);
            },
            [&] { return imageReady("/t/wing-front.png") && imageReady("/t/wing-back.png"); }, -100.0f, -150.0f,
            0.5f);
        for (const Sample& p : c.row)
            EXPECT_COLOUR(static_cast<int>((p.x + 100.0f) * 0.5f), 175, p.c, "world x " << p.x);
        if (c.facing == 0 && std::string(c.code) == "2070390099001") {
            // Inside the band the two sheets are blended: neither shows pure.
            const Colour mid = at(static_cast<int>((175.0f + 100.0f) * 0.5f), 175);
            EXPECT_FALSE(near(mid, kLeftPart)) << str(mid);
            EXPECT_FALSE(near(mid, kRightPart)) << str(mid);
            EXPECT_FALSE(near(mid, kGround)) << str(mid);
        }
    }
}

}  // namespace actor_drawing_test
}  // namespace qz::test
