// Construction, the per-frame update, the start-screen bindings and the
// scene description reader.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "app/render/TextureAtlas.h"
#include "quests/QuestsState.h"
#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "world/scene/WalkMask.h"
#include "assets/AssetResult.h"
#include "app/BenchScene.h"
#include "game/StartState.h"
#include "tests/game/GameFixture.h"
#include "world/scene/WorldFrame.h"
#include "world/WorldState.h"
#include "world/World.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

using ConstructionTest = GameTest;

// Pins what a fresh game holds before any event or frame. The numbers are exact, so adding a
// preference or changing an atlas limit has to be matched here.
TEST_F(ConstructionTest, DefaultsPreferencesAndDocuments) {
    makeGame();
    EXPECT_EQ(game->screenState, 0);
    EXPECT_EQ(game->prefs.size(), 22u);
    EXPECT_TRUE(game->prefEnabled("music"));
    EXPECT_FALSE(game->prefEnabled("noSkillFx"));
    // A name that is no preference reads as off instead of failing, so a mistyped key goes
    // unnoticed at the call.
    EXPECT_FALSE(game->prefEnabled("naoExiste"));
    EXPECT_EQ(game->fpsCap, 60);  // desktop platform word
    EXPECT_NE(game->loginDoc, nullptr);
    EXPECT_NE(game->worldsDoc, nullptr);
    EXPECT_NE(game->lobbyDoc, nullptr);
    EXPECT_NE(game->hudDoc, nullptr);
    EXPECT_NE(game->labelsDoc, nullptr);
    EXPECT_NE(game->configDoc, nullptr);
    EXPECT_TRUE(game->loginDoc->IsClassSet("pc"));
    EXPECT_TRUE(game->shadowTexture);
    // The atlases have separate page limits; QZ_ATLAS_PAGES, tested below, raises or lowers the
    // image atlas and leaves the dye atlas at 3.
    EXPECT_EQ(game->imageAtlas->pageLimit(), 6);
    EXPECT_EQ(game->skillAtlas->pageLimit(), 3);
    EXPECT_EQ(game->imageAtlas->pageSize(), 4096);
    EXPECT_FALSE(game->rememberLogin);
}

TEST_F(ConstructionTest, RememberedUserNameIsCutAt40BytesAndMovesTheFocus) {
    // Written before makeGame(), because the remembered name is read during construction.
    std::ofstream(cache / "usuario.txt") << std::string(100, 'u');
    makeGame();
    EXPECT_EQ(game->userName, std::string(40, 'u'));
    // With a name already filled in, the focus moves on from the user field (0) to the next one
    // (1).
    EXPECT_EQ(game->loginFocus, 1);
    // The field shows the cut name too, so the document and userName agree from the start.
    EXPECT_EQ(getValueById(game->loginDoc, "user"), std::string(40, 'u'));
}

// A file that exists but is empty counts as no name remembered.
TEST_F(ConstructionTest, EmptyRememberedNameKeepsTheFocusOnTheUserField) {
    std::ofstream(cache / "usuario.txt") << "";
    makeGame();
    EXPECT_EQ(game->userName, "");
    EXPECT_EQ(game->loginFocus, 0);
}

TEST_F(ConstructionTest, AtlasPageLimitSetting) {
    // Values below 1 are raised to 1, so the atlas keeps at least one page: -5 and 0 both give 1.
    // 20 is taken as it is.
    const std::pair<const char*, int> cases[] = {{"0", 1}, {"1", 1}, {"-5", 1}, {"20", 20}};
    for (const auto& [value, limit] : cases) {
        setEnv("QZ_ATLAS_PAGES", value);
        makeGame();
        EXPECT_EQ(game->imageAtlas->pageLimit(), limit) << value;
        EXPECT_EQ(game->dyeAtlas->pageLimit(), 3);
        // The old game goes before the next value is set, so each round builds its atlases anew.
        game.reset();
    }
}

// A user name alone must not start a sign-in: the game stays on the login screen (0).
TEST_F(ConstructionTest, BotWithoutPasswordDoesNotSignIn) {
    setEnv("QZ_BOT_USER", "ana");
    makeGame();
    EXPECT_EQ(game->screenState, 0);
}

using UpdateTest = GameTest;

// The rate is published once a full second has been counted. Three frames of 0.25 s make 0.75 s
// and fps is still 0; the fourth completes the second, fps becomes 4 and the frame counter starts
// over.
TEST_F(UpdateTest, ClockAndFrameRate) {
    makeGame();
    for (int i = 0; i < 3; ++i) game->update(0.25);
    EXPECT_EQ(game->start->fps, 0);
    EXPECT_DOUBLE_EQ(game->gameTime, 0.75);
    game->update(0.25);
    EXPECT_EQ(game->start->fps, 4);
    EXPECT_EQ(game->start->fpsFrames, 0);
    EXPECT_DOUBLE_EQ(game->gameTime, 1.0);
}

TEST_F(UpdateTest, ZoomEasesTowardItsTargetAndSnaps) {
    makeGame();
    game->world->zoom = 1.0f;
    game->world->zoomTarget = 2.0f;
    game->update(0.1);
    // The gap closes by a factor of exp(-14 * dt). For a gap of 1 and 0.1 s, exp(-1.4) is about
    // 0.247, so the zoom reaches about 1.753 in one frame whatever the frame rate before it.
    EXPECT_NEAR(game->world->zoom, 1.0f + (1.0f - std::exp(-1.4f)), 1e-4);
    for (int i = 0; i < 40; ++i) game->update(0.1);
    // Compared exactly: the easing has to end on the target itself and not just near it.
    EXPECT_EQ(game->world->zoom, 2.0f);
}

TEST_F(UpdateTest, StartScreenScaleIsWrittenWithFourDecimals) {
    makeGame();
    frame();
    // The stage of 932 by 430 is fitted into 78% of the width and 74% of the height, and the
    // tighter of the two decides. Dividing by the dp ratio, taken as at least 0.5, turns the
    // result into dp units. The tolerance matches the four decimals.
    const float expected = std::min(kHeight * 0.74f / 430.0f, kWidth * 0.78f / 932.0f) ;
    const float d = std::max(ui.dpRatio(), 0.5f);
    EXPECT_NEAR(game->start->loginStageScale, expected / d, 1e-4);
}

// Events change the state and the documents are looked at after the next frame, hence a frame()
// after each event. At each stage the document being left must be hidden as well as the new one
// shown.
TEST_F(UpdateTest, StartScreensFollowTheScreenState) {
    makeGame();
    frame();
    EXPECT_TRUE(ui.isDocumentVisible(game->loginDoc));
    EXPECT_FALSE(ui.isDocumentVisible(game->worldsDoc));
    game->handleEvent({"qz:worlds", json::array({json{{"id", 1}, {"clients", 3}, {"max", 10}}})});
    frame();
    EXPECT_FALSE(ui.isDocumentVisible(game->loginDoc));
    EXPECT_TRUE(ui.isDocumentVisible(game->worldsDoc));
    game->handleEvent({"qz:entered", json::object()});
    frame();
    EXPECT_FALSE(ui.isDocumentVisible(game->worldsDoc));
    EXPECT_TRUE(ui.isDocumentVisible(game->hudDoc));
}

using BindingTest = GameTest;

// The button carries the class "off" but still takes clicks, so the handler itself has to check
// the screen.
TEST_F(BindingTest, RegistrationIsClosedOnlyOnTheLoginScreen) {
    makeGame();
    Rml::Element* reg = game->loginDoc->GetElementById("reg");
    ASSERT_NE(reg, nullptr);
    EXPECT_TRUE(reg->IsClassSet("off"));
    // While connecting, the click must leave the status line alone, or it would cover the progress
    // text.
    game->screenState = kScreenConnecting;
    reg->Click();
    EXPECT_EQ(game->statusText, "");
    game->screenState = kScreenLogin;
    reg->Click();
    EXPECT_EQ(game->statusText, "CADASTRO DE CONTAS FECHADO NO MOMENTO");
    EXPECT_TRUE(game->statusIsError);
}

TEST_F(BindingTest, EnterWithoutCredentialsAsksForThem) {
    makeGame();
    game->loginDoc->GetElementById("enter")->Click();
    EXPECT_EQ(game->statusText, "DIGITE USUARIO E SENHA");
    // The refused click leaves the game on the login screen; only with both fields filled does the
    // second click move on to state 1.
    EXPECT_EQ(game->screenState, 0);
    // Filled through the document, as typing would, so the click also proves that the handler
    // reads the fields and copies the name into userName.
    setValueById(game->loginDoc, "user", "ana");
    setValueById(game->loginDoc, "pass", "segredo1");
    game->loginDoc->GetElementById("enter")->Click();
    EXPECT_EQ(game->screenState, 1);
    EXPECT_EQ(game->userName, "ana");
}

TEST_F(BindingTest, WorldRowAndRosterAndPlay) {
    makeGame();
    game->handleEvent({"qz:worlds", json::array({json{{"id", 7}, {"clients", 3}, {"max", 10}}})});
    std::vector<Rml::Element*> rows;
    game->worldsDoc->GetElementsByClassName(rows, "world");
    ASSERT_EQ(rows.size(), 1u);
    rows[0]->Click();
    // The row passes on the world's own id, 7, and not its place in the list, which would be 0.
    EXPECT_EQ(game->lineId, 7);
    EXPECT_EQ(game->statusText, "Carregando personagens...");

    // Clicked before any roster has arrived, so there is no character to enter with.
    game->lobbyDoc->GetElementById("play")->Click();
    EXPECT_EQ(game->statusText, "Crie um personagem para jogar.");
    game->handleEvent({"qz:characters", json::array({json{{"id", 1}, {"classId", 1}}, json{{"id", 2}, {"classId", 3}}})});
    std::vector<Rml::Element*> cards;
    game->lobbyDoc->GetElementsByClassName(cards, "pcard");
    ASSERT_EQ(cards.size(), 2u);
    cards[1]->Click();
    // selectedCharacter is the position in the roster, so the second card gives 1 although its id
    // is 2. selectedClass is the classId from the data, 3.
    EXPECT_EQ(game->selectedCharacter, 1);
    EXPECT_EQ(game->selectedClass, 3);
    game->lobbyDoc->GetElementById("play")->Click();
    EXPECT_EQ(game->screenState, 1);
    EXPECT_EQ(game->statusText, "Entrando no mapa...");
}

using SceneTest = GameTest;

// Every field of a scene is optional. A request id of 0 means nothing was asked for, which is
// right here, as the scene names neither a background nor a mask.
TEST_F(SceneTest, EmptySceneTakesTheDefaults) {
    makeGame();
    game->loadMapScene(json::object());
    EXPECT_EQ(game->world->mapId, 0);
    EXPECT_EQ(game->world->mapName, "");
    EXPECT_FLOAT_EQ(game->world->mapWidth, 2000.0f);
    EXPECT_FLOAT_EQ(game->world->mapHeight, 1500.0f);
    EXPECT_TRUE(game->world->sceneObjects.empty());
    EXPECT_EQ(game->world->backgroundRequestId, 0u);
    EXPECT_EQ(game->world->maskRequestId, 0u);
}

TEST_F(SceneTest, ObjectsLockAndRequests) {
    makeGame();
    // Opened by hand before each load to see whether the load closes it: arriving on map 5 does,
    // loading map 5 again does not.
    game->questsState->npcOpen = true;
    game->loadMapScene(json{{"mapId", 5}, {"mapLocked", 1}});
    // The number 1 does not lock the map; only a JSON true does, as the next load shows.
    EXPECT_FALSE(game->world->mapLocked);
    EXPECT_FALSE(game->questsState->npcOpen);
    game->questsState->npcOpen = true;
    game->loadMapScene(json{{"mapId", 5}, {"mapLocked", true}});
    EXPECT_TRUE(game->world->mapLocked);
    EXPECT_TRUE(game->questsState->npcOpen);  // same map: the dialog stays

    // Seven entries, each with one thing to sort out. Those with "/a.png", "/b.png", "/c.png" and
    // "/e.png" stay and keep their order, so the star is at index 3.
    game->loadMapScene(json{
        {"mapId", 9},
        {"sceneObjects",
         json::array({json{{"url", "/a.png"}, {"alpha", 1.7}, {"dir", 1}, {"resCode", "2020040000001"}},
                      json{{"url", "/b.png"}, {"alpha", -0.2}}, json{{"url", "/c.png"}, {"alpha", "0.5"}},
                      json{{"url", ""}}, json{{"url", "/d.png"}, {"resCode", "2020020090011"}}, json(3),
                      json{{"url", "/e.png"}, {"fx", {{"type", "natal-star"}, {"x", 10}, {"y", 50}}}}})},
        {"background", {{"url", ""}, {"assetPath", "/fundo.jpg"}}},
        {"collision", {{"url", "/m.bin"}, {"width", 0}, {"height", 10}}}});
    ASSERT_EQ(game->world->sceneObjects.size(), 4u);  // empty url, non-object and the dropped code skipped
    // The alpha is held between 0 and 1: 1.7 becomes 1 and -0.2 becomes 0. The text "0.5" is not
    // converted; it counts as absent and gives the default 0.8.
    EXPECT_FLOAT_EQ(game->world->sceneObjects[0].alpha, 1.0f);
    EXPECT_TRUE(game->world->sceneObjects[0].mirrored);
    EXPECT_TRUE(game->world->sceneObjects[0].ground);
    EXPECT_FLOAT_EQ(game->world->sceneObjects[1].alpha, 0.0f);
    EXPECT_FLOAT_EQ(game->world->sceneObjects[2].alpha, 0.8f);
    const SceneObject& star = game->world->sceneObjects[3];
    EXPECT_TRUE(star.starFx);
    // The fx object holds just type, x and y, so the glow, the nucleus height and its text are
    // filled in by the reader.
    EXPECT_FLOAT_EQ(star.fxGlow, 220.0f);
    EXPECT_FLOAT_EQ(star.nucleusY, 14.0f);
    EXPECT_EQ(star.nucleus, "AGI");
    // An empty url falls back to the assetPath, and the request goes out for that.
    EXPECT_EQ(game->world->backgroundPath, "/fundo.jpg");
    EXPECT_NE(game->world->backgroundRequestId, 0u);
    EXPECT_EQ(game->world->maskWidth, 0);
    EXPECT_EQ(game->world->maskHeight, 10);
    // The mask has a url, but a width of 0 makes it unusable: nothing is requested and the walk
    // mask stays empty.
    EXPECT_EQ(game->world->maskRequestId, 0u);
    EXPECT_TRUE(game->world->walkMask.empty());
}

// The tree is added after the scene's own objects, so their indices do not shift. The previous
// test loads the same map 9 with a star of its own, and there no tree is added.
TEST_F(SceneTest, CityGetsTheBuiltInTreeWhenNoObjectCarriesAStar) {
    makeGame();
    game->loadMapScene(json{{"mapId", 9}, {"sceneObjects", json::array({json{{"url", "/x.png"}}})}});
    ASSERT_EQ(game->world->sceneObjects.size(), 2u);
    EXPECT_EQ(game->world->sceneObjects[1].url, "/seasonal-object/natal_arvore.png?v=18e9978d9f246a00");
    EXPECT_TRUE(game->world->sceneObjects[1].starFx);
}

TEST_F(SceneTest, WorldViewOnLinux) {
    makeGame();
    game->world->mapWidth = 3000;
    game->world->mapHeight = 2000;
    game->world->cameraX = 0;
    game->world->cameraY = 0;
    game->world->zoom = 1.0f;
    frame();  // the renderer reads the window size at the start of a frame
    const auto [left, top, scale] = worldView(*game);
    const float d = std::max(ui.displayScale(), 0.25f);
    // The factor is raised to at least 1 before the 0.976 is applied. A window of 900 by 570 at
    // display scale 1 would give 0.72, lifted to 1, and so a scale of 0.976. The display scale is
    // divided out first and multiplied back at the end.
    const float base = std::max(std::min(kHeight / d / 570.0f, kWidth / d / 900.0f) * 0.72f, 1.0f) * 0.976f;
    EXPECT_NEAR(scale, base * d, 1e-5);
    EXPECT_FLOAT_EQ(left, 0.0f);  // the camera is clamped into the map
    EXPECT_FLOAT_EQ(top, 0.0f);
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// Checks the generated sprite pixel by pixel: 64 by 32, four bytes each, with the alpha last.
TEST(ShadowSprite, SoftEllipseWithAnOpaqueCentre) {
    const std::vector<std::uint8_t> px = shadowSpritePixels();
    ASSERT_EQ(px.size(), 64u * 32u * 4u);
    auto alpha = [&](int r, int c) { return px[(static_cast<std::size_t>(r) * 64 + c) * 4 + 3]; };
    // With even sides the middle falls between pixels, so four of them share it. Each is half a
    // pixel off the true centre, which leaves the alpha at 254, just short of 255.
    for (int r : {15, 16}) {
        for (int c : {31, 32}) EXPECT_EQ(alpha(r, c), 254) << r << "," << c;
    }
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 64; ++c) {
            // Measured from pixel centres with radii of 31 and 15, so the outermost rows and
            // columns fall outside the ellipse: in row 0, dy is -15.5 / 15, already beyond 1. A
            // clear border keeps the shadow from ending in a hard edge.
            const double dx = (c + 0.5 - 32.0) / 31.0, dy = (r + 0.5 - 16.0) / 15.0;
            if (dx * dx + dy * dy >= 1.0) {
                EXPECT_EQ(alpha(r, c), 0) << r << "," << c;
            }
            EXPECT_EQ(px[(static_cast<std::size_t>(r) * 64 + c) * 4], 0);
        }
    }
}

using CallbackTest = GameTest;

// The handled flag tells whether the game took the result. It depends on the tag and on the
// download having worked: a failed background is left unhandled, a good one is taken.
TEST_F(CallbackTest, AssetResultsArePreparedByTheirTag) {
    makeGame();
    AssetResult bgFailed;
    bgFailed.tag = "#bg";
    bgFailed.ok = false;
    game->onAssetResult(bgFailed);
    EXPECT_FALSE(bgFailed.handled);
    AssetResult bg;
    bg.tag = "#bg";
    bg.ok = bg.image = true;
    bg.width = bg.height = 2;
    // Two by two pixels of four bytes: the data has to match the stated size.
    bg.data.assign(16, 9);
    game->onAssetResult(bg);
    EXPECT_TRUE(bg.handled);
    // Successful results whose tags this callback leaves alone, including a seasonal object
    // further down the path.
    for (const char* tag : {"", "ui:img/x.png", "/scene-object/arvore.png", "/x/seasonal-object/y.png"}) {
        AssetResult r;
        r.tag = tag;
        r.ok = true;
        game->onAssetResult(r);
        EXPECT_FALSE(r.handled) << tag;
    }
    // The icon has no pixels set, yet it is taken: for this tag a successful result is enough.
    AssetResult icon;
    icon.tag = "/icon/item/ITEM_000001.png";
    icon.ok = true;
    game->onAssetResult(icon);
    EXPECT_TRUE(icon.handled);
}

using BenchmarkTest = GameTest;

// The second click comes while a benchmark is already running and has to build a new scene instead
// of keeping the old one.
TEST_F(BenchmarkTest, BenchButtonStartsAndReplacesTheBenchmark) {
    makeGame();
    game->loginDoc->GetElementById("bench")->Click();
    EXPECT_EQ(game->screenState, 5);
    ASSERT_NE(game->bench, nullptr);
    const BenchScene* first = game->bench;
    game->loginDoc->GetElementById("bench")->Click();
    EXPECT_NE(game->bench, first);
    const double before = game->gameTime;
    frame(0.25);
    EXPECT_DOUBLE_EQ(game->gameTime, before + 0.25);  // clocks still run in the benchmark
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

using MovementTest = GameTest;

// The NPC covers 27.5 in half a second, 55 per second. Another such step would carry it to 55,
// past its goal of 30, so it is put exactly on the goal and stops walking.
TEST_F(MovementTest, NpcGlidesAndCameraFollowsThePlayer) {
    makeGame();
    game->handleEvent({"qz:entered", nlohmann::json{{"state", {{"posX", 100}, {"posY", 100}}}}});
    Npc npc;
    npc.x = 0;
    npc.y = 0;
    npc.goalX = 30;
    npc.goalY = 0;
    npc.walking = true;
    game->world->sceneNpcs[1] = npc;
    // Moved directly, without a walk, so the camera is left behind at 100 with 200 to catch up.
    game->player.x = 300;
    game->update(0.5);
    const Npc& n = game->world->sceneNpcs[1];
    EXPECT_NEAR(n.x, 27.5f, 1e-4);
    EXPECT_TRUE(n.walking);
    EXPECT_DOUBLE_EQ(n.walkTime, 0.5);
    // The gap shrinks by exp(-8 * dt); after 0.5 s that is exp(-4), about 0.018, so the camera
    // stands near 296.3.
    EXPECT_NEAR(game->world->cameraX, 100.0f + 200.0f * (1.0f - std::exp(-4.0f)), 1e-3);
    game->update(0.5);
    EXPECT_FLOAT_EQ(game->world->sceneNpcs[1].x, 30.0f);
    EXPECT_FALSE(game->world->sceneNpcs[1].walking);
}

// In flight the route is a single point, the target itself, with no waypoints in between.
TEST_F(MovementTest, FlyingWalkIsAStraightSegment) {
    makeGame();
    game->player.x = 10;
    game->player.y = 10;
    game->player.isFlying = true;
    // A value other than 0, so that the reset by walkTo() can be seen.
    game->world->playerIdleTime = 7.0;
    walkTo(*game, 500, 20);
    ASSERT_EQ(game->player.path.size(), 1u);
    EXPECT_FLOAT_EQ(game->player.path[0].first, 500.0f);
    EXPECT_TRUE(game->player.moving);
    EXPECT_DOUBLE_EQ(game->world->playerIdleTime, 0.0);  // the route was sent
}

}  // namespace
}  // namespace qz::test
