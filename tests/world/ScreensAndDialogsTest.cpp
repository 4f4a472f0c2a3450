// The smaller services around the HUD: the cursor choice and chat fading,
// world buff records and their removal prompt, the world list, the login
// texts in both languages, the dialogs' default button, and the fallback
// screens drawn when no interface document could be loaded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "game/StartState.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "inventory/InventoryState.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// ---- cursor ----

TEST(CustomCursor, FrameFollowsTheClockAndTheHoveredThing) {
    std::array<bool, 16> all{};
    all.fill(true);
    std::array<bool, 16> wandsOnly{};
    for (int i = 0; i < 8; ++i) wandsOnly[static_cast<std::size_t>(i)] = true;
    std::array<bool, 16> none{};
    struct Case {
        double clock;
        bool overNpc;
        const std::array<bool, 16>* loaded;
        int slot;
    };
    const Case cases[] = {
        {0.0, false, &all, 0},      {0.15, false, &all, 1},     {0.79, false, &all, 7},
        {0.8, false, &all, 0},      {12.34, false, &all, 3},    {0.35, true, &all, 11},
        {0.35, true, &wandsOnly, 3},  // a missing sword frame shows the wand's
        {0.35, false, &none, -1},     // nothing loaded: the cursor stays as it is
    };
    for (const Case& c : cases)
        EXPECT_EQ(customCursorSlot(c.clock, c.overNpc, *c.loaded), c.slot) << c.clock << " " << c.overNpc;
}

class ScreensTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }
    void enterMap() {
        game->handleEvent({"qz:entered", json{{"characterId", 101}, {"state", {{"posX", 500}, {"posY", 400}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
        frame();
    }
};

TEST_F(ScreensTest, ChatFadesASecondAfterThePointerLeaves) {
    enterMap();
    Rml::Element* panel = game->hudDoc->GetElementById("chatpanel");
    ASSERT_NE(panel, nullptr);
    // The input keeps the chat awake while it has the focus.
    game->hudDoc->GetElementById("cinput")->Focus();
    for (int i = 0; i < 60; ++i) frame(0.05);
    EXPECT_FALSE(panel->IsClassSet("ghost"));
    game->hudDoc->GetElementById("cinput")->Blur();
    // A frame reads the clock before advancing it: the tenth frame of 0.1 s
    // sees 0.95 s without activity, the eleventh 1.05 s.
    for (int i = 0; i < 10; ++i) frame(0.1);
    EXPECT_FALSE(panel->IsClassSet("ghost"));
    frame(0.1);
    EXPECT_TRUE(panel->IsClassSet("ghost"));
    game->hudDoc->GetElementById("cinput")->Focus();
    frame(0.05);
    EXPECT_FALSE(panel->IsClassSet("ghost"));
}

// ---- world buffs ----

TEST_F(ScreensTest, BuffRecordsMergeAndMalformedOnesEndAlone) {
    game->gameTime = 100.0;
    const auto& buffs = game->battle->playerBuffs;
    LogCapture log;
    const json records[] = {
        {{"bid", 7}, {"name", "Sorte"}, {"timeLeft", 60}, {"iconCode", 1234}, {"removable", true}},
        "nao e objeto",
        {{"name", "sem id"}, {"timeLeft", 60}},
        {{"bid", "8"}, {"timeLeft", "30000000"}},
        {{"id", 9}, {"timeLeft", 30000000}, {"permanent", false}},
        {{"bid", 10}, {"battles", 3}, {"permanent", true}, {"debuff", true}},
        {{"bid", 11}, {"timeLeft", 5}},
        {{"bid", 11}, {"timeLeft", 0}},  // no time left: gone
        {{"bid", 7}, {"name", ""}, {"timeLeft", 50}, {"desc", "mais sorte"}, {"emblem", {{"bgColor", 255}}}},
        {{"bid", -3}, {"timeLeft", 9}},
    };
    for (const json& r : records) game->readBuffList(r);
    EXPECT_TRUE(log.contains("[buff] registro de buff invalido")) << log.all();
    EXPECT_TRUE(log.contains("[buff] registro de buff sem id valido")) << log.all();
    ASSERT_EQ(buffs.size(), 4u);
    const PlayerBuff& luck = buffs.at(7);
    EXPECT_EQ(luck.name, "Sorte");  // an empty name keeps the earlier one
    EXPECT_EQ(luck.iconCode, "1234");
    EXPECT_EQ(luck.description, "mais sorte");
    EXPECT_FALSE(luck.emblemRml.empty());
    EXPECT_FALSE(luck.removable);  // each record says it again
    EXPECT_TRUE(buffs.at(8).permanent);
    EXPECT_DOUBLE_EQ(buffs.at(8).endTime, 0.0);
    EXPECT_TRUE(buffs.at(9).permanent);
    const PlayerBuff& counted = buffs.at(10);
    EXPECT_FALSE(counted.permanent);
    EXPECT_EQ(counted.battles, 3);
    EXPECT_DOUBLE_EQ(counted.endTime, 0.0);
    EXPECT_TRUE(counted.negative);
    EXPECT_EQ(buffs.count(11), 0u);
}

TEST_F(ScreensTest, CatalogueTextsFillWhatTheRecordLacks) {
    // The catalogue entry comes the way the server sends it: a data package of kind 66.
    game->handleEvent({"onNewDataPackage",
                       json::array({{{"type", 66}, {"index", 21},
                                     {"inst", {{"iconCode", 555}, {"name", "Bencao"}, {"desc", "cura"}}}}})});
    ASSERT_EQ(game->battle->buffInfo.count(21), 1u);
    game->readBuffList({{"bid", 21}, {"timeLeft", 40}});
    const PlayerBuff& b = game->battle->playerBuffs.at(21);
    EXPECT_EQ(b.iconCode, "555");
    EXPECT_EQ(b.name, "Bencao");
    EXPECT_EQ(b.description, "cura");
    EXPECT_DOUBLE_EQ(b.endTime, game->gameTime + 40);
}

TEST_F(ScreensTest, RemovalPromptOpensOnlyForRemovableBuffs) {
    game->readBuffList({{"bid", 5}, {"timeLeft", 60}, {"removable", true}});
    game->readBuffList({{"bid", 6}, {"timeLeft", 60}, {"name", "Fixo"}});
    for (const char* id : {"0", "-5", "abc", "6", "99", ""}) {
        askRemoveWorldBuff(*game, id);
        EXPECT_FALSE(game->isModalOpen()) << id;
    }
    askRemoveWorldBuff(*game, "5");
    ASSERT_TRUE(game->isModalOpen());
    EXPECT_EQ(modalMessage(*game), "Remover o efeito &quot;Buff&quot;? O tempo restante será perdido.");
    // Cancel closes the box and sends nothing: no request leaves for the
    // network thread.
    ASSERT_NE(game->net, nullptr);
    const std::uint64_t sent = game->net->requestsPosted();
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(game->net->requestsPosted(), sent);
    // Confirming closes it too and sends the one removal; the buff stays
    // until the server's list drops it.
    askRemoveWorldBuff(*game, "5");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(game->net->requestsPosted(), sent + 1);
    EXPECT_EQ(game->battle->playerBuffs.count(5), 1u);
}

// ---- world list ----

TEST_F(ScreensTest, WorldListTakesDisplayNamesAndCapacities) {
    game->readWorldList(json::array({{{"id", 3}, {"name", "Orvel"}, {"displayName", "Mundo 3"}, {"clients", 7}},
                                     {{"id", 4.9}, {"name", "Karsa"}, {"max", 0}},
                                     "nao e objeto",
                                     {{"id", 5}, {"displayName", ""}, {"name", "Vale"}, {"max", 80}}}));
    const auto& worlds = game->start->worlds;
    ASSERT_EQ(worlds.size(), 3u);
    EXPECT_EQ(worlds[0].name, "Mundo 3");
    EXPECT_EQ(worlds[0].max, 50);
    EXPECT_EQ(worlds[0].clients, 7);
    EXPECT_EQ(worlds[1].id, 4);
    EXPECT_EQ(worlds[1].max, 1);
    EXPECT_EQ(worlds[2].name, "Vale");
    EXPECT_EQ(worlds[2].max, 80);
    game->readWorldList(json::object());
    EXPECT_TRUE(worlds.empty());
}

// ---- login texts ----

TEST_F(ScreensTest, LoginTextsFollowModeAndLanguage) {
    Rml::Element* doc = game->loginDoc;
    ASSERT_NE(doc, nullptr);
    auto textOf = [&](const char* id) { return doc->GetElementById(id)->GetInnerRML(); };
    EXPECT_EQ(textOf("lbl-user"), "USUARIO OU E-MAIL");
    EXPECT_EQ(textOf("enter"), "LOGIN");
    EXPECT_TRUE(doc->GetElementById("flag-br")->IsClassSet("on"));
    doc->GetElementById("flag-us")->Click();
    EXPECT_EQ(textOf("lbl-user"), "USERNAME OR E-MAIL");
    EXPECT_EQ(textOf("saved-title"), "SAVED ACCOUNTS");
    EXPECT_TRUE(doc->GetElementById("flag-us")->IsClassSet("on"));
    EXPECT_FALSE(doc->GetElementById("flag-br")->IsClassSet("on"));
    game->setRegisterMode(true);
    EXPECT_EQ(textOf("lbl-user"), "USERNAME");
    EXPECT_EQ(textOf("reg"), "BACK");
    EXPECT_EQ(textOf("enter"), "CREATE ACCOUNT");
    doc->GetElementById("flag-br")->Click();
    EXPECT_EQ(textOf("lbl-user"), "USUARIO");
    EXPECT_EQ(textOf("reg"), "VOLTAR");
    EXPECT_EQ(textOf("enter"), "CRIAR CONTA");
    EXPECT_EQ(textOf("lbl-conf"), "CONFIRMAR SENHA");
}

// ---- default dialog button ----

TEST_F(ScreensTest, EnterPressesTheDefaultButtonOfTheDialog) {
    enterMap();
    struct Case {
        const char* foot;
        std::string pressed;  // "act/id"; empty when nothing is pressed
    };
    const Case cases[] = {
        {R"(<button data-act="cancel">X</button><button data-act="ok" data-id="4">OK</button>)", "ok/4"},
        {R"(<button data-act="close">Fechar</button>)", "close/"},
        {R"(<button data-act="a">A</button><button data-act="b">B</button>)", ""},
        {R"(<button data-act="go" style="display: none;">G</button><button data-act="save">S</button>)", "save/"},
        {R"(<button data-act="yes">S</button><button data-act="go">G</button>)", "go/"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pressed;
        game->modalShow("t", "m", "", c.foot,
                        [&](const std::string& act, const std::string& id) { pressed.push_back(act + "/" + id); },
                        300.0f, 11.0f, false, "close");
        ui.update();
        EXPECT_TRUE(game->pressDefaultButton()) << c.foot;
        EXPECT_EQ(pressed, c.pressed.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.pressed})
            << c.foot;
        game->modalClose();
    }
    EXPECT_FALSE(game->pressDefaultButton());  // no dialog and no bag popup: Enter goes to the chat
    // Class 3's portraits carry the class table's image number, 2.
    EXPECT_EQ(classPortrait(*game, 3, 1), "img/class-f2.jpg");
    EXPECT_EQ(classPortrait(*game, 3, 0), "img/class-m2.jpg");
    EXPECT_EQ(classPortrait(*game, 8, 0), "img/class-f8.jpg");
}

// ---- fallback screens ----

// A game whose interface directory holds only the fonts: no document loads.
class FallbackScreensTest : public GameTest {
protected:
    void SetUp() override {
        const std::string real = sourceDir();
        bare = fs::temp_directory_path() / ("qz-bare-ui-" + std::to_string(getpid()));
        fs::remove_all(bare);
        fs::create_directories(bare / "ui");
        fs::create_directory_symlink(fs::path(real) / "ui" / "fonts", bare / "ui" / "fonts");
        setenv("QZ_SOURCE_DIR", bare.c_str(), 1);
        GameTest::SetUp();
        unsetenv("QZ_SOURCE_DIR");
        makeGame();
        ASSERT_EQ(game->loginDoc, nullptr);
    }
    void TearDown() override {
        GameTest::TearDown();
        std::error_code ec;
        fs::remove_all(bare, ec);
    }
    std::array<int, 3> pixelAt(float x, float y) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        if (ix < 0 || iy < 0 || ix >= w || iy >= h) return {-1, -1, -1};
        const std::size_t i = (static_cast<std::size_t>(iy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(ix)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    // One frame of a fallback screen through the renderer, as the frame drawing hands it over.
    void drawScreen(void (*draw)(Game&)) {
        game->update(1.0 / 30.0);
        ASSERT_TRUE(renderer.beginFrame());
        renderer.setScreenView();
        draw(*game);
        renderer.endFrame();
    }
    // With QZ_TEST_SHOTS set, the next frame is also written there as a picture to look at.
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
            renderer.requestScreenshot(std::string(dir) + "/" + name + ".png");
    }
    static bool near(const std::array<int, 3>& got, int r, int g, int b) {
        return std::abs(got[0] - r) <= 3 && std::abs(got[1] - g) <= 3 && std::abs(got[2] - b) <= 3;
    }
    fs::path bare;
};

TEST_F(FallbackScreensTest, LoginScreenIsDrawnWithoutItsDocument) {
    game->handleEvent({"qz:failed", json{{"text", "Servidor indisponivel, tente de novo em instantes."}}});
    shot("fallback-login");
    drawScreen(drawLoginFallback);
    const HudLayoutState& s = game->world->layout;
    const float u = kHeight / 18.0f;
    const float f = std::min(16.0f * u, 0.6f * kWidth);
    EXPECT_FLOAT_EQ(s.loginUserRect.x, (kWidth - f) / 2.0f);
    EXPECT_FLOAT_EQ(s.loginEnterRect.y, 7.7f * u);
    EXPECT_FLOAT_EQ(s.loginTestRect.w, 0.34f * f);
    EXPECT_TRUE(near(pixelAt(2, 2), 14, 18, 30));
    // The buttons' left edges, clear of their labels.
    EXPECT_TRUE(near(pixelAt(s.loginEnterRect.x + 2, s.loginEnterRect.y + 2), 200, 150, 50));
    EXPECT_TRUE(near(pixelAt(s.loginTestRect.x + 2, s.loginTestRect.y + 2), 50, 60, 90));
    // While connecting the sign-in button greys out.
    game->setScreenState(kScreenConnecting);
    drawScreen(drawLoginFallback);
    EXPECT_TRUE(near(pixelAt(s.loginEnterRect.x + 2, s.loginEnterRect.y + 2), 70, 70, 80));
}

TEST_F(FallbackScreensTest, CharacterRowsAndChatButton) {
    game->handleEvent({"qz:characters", json{{"list", {{{"cid", 1}, {"name", "Ana"}, {"level", 7}, {"className", "Maga"}},
                                                        {{"cid", 2}, {"name", "Bia"}, {"level", 3}}}}}});
    game->setScreenState(kScreenCharacters);
    shot("fallback-characters");
    drawScreen(drawCharacterSelectFallback);
    const HudLayoutState& s = game->world->layout;
    const float c = kHeight / 18.0f;
    ASSERT_EQ(s.characterRows.size(), 2u);
    EXPECT_FLOAT_EQ(s.characterRows[1].y, 3.4f * c + 3.6f * c);
    EXPECT_TRUE(near(pixelAt(s.characterRows[0].x + 1, s.characterRows[0].y + 1), 70, 90, 140));
    EXPECT_TRUE(near(pixelAt(s.characterRows[0].x + 4, s.characterRows[0].y + 4), 24, 30, 50));

    game->handleEvent({"qz:entered", json{{"characterId", 1}, {"state", {{"posX", 500}, {"posY", 400}}}}});
    ASSERT_EQ(game->screenState, kScreenMap);
    openChat(*game);
    shot("fallback-chat");
    drawScreen(drawFallbackChat);
    const float b = std::max(kHeight / 40.0f, 12.0f);
    EXPECT_FLOAT_EQ(s.chatButtonRect.x, b / 2.0f);
    EXPECT_FLOAT_EQ(s.chatButtonRect.h, 2.2f * b);
}

// The pointer drives the whole road on the hand-drawn screens: fields,
// sign-in, the character row, and the chat button in the map.
TEST_F(FallbackScreensTest, PointerSignsInPicksACharacterAndTogglesTheChat) {
    FakeService service;
    ASSERT_TRUE(service.running()) << service.error();
    game.reset();
    makeGame(service.baseUrl());
    ASSERT_EQ(game->loginDoc, nullptr);
    const HudLayoutState& s = game->world->layout;
    // As the shell routes a click: the handler chain first, then the game's own.
    auto clickAt = [&](float x, float y) {
        if (!game->handlePointer(0, x, y)) game->onMouseDown(x, y);
        if (!game->handlePointer(2, x, y)) game->onMouseUp(x, y);
    };
    auto click = [&](const FallbackRect& r) { clickAt(r.x + r.w / 2.0f, r.y + r.h / 2.0f); };
    // Frames until the screen state is reached (bounded; the service is local).
    auto frameUntil = [&](int screen) {
        for (int i = 0; i < 600 && game->screenState != screen; ++i) {
            frame();
            SDL_Delay(10);
        }
        return game->screenState == screen;
    };
    frame();
    ASSERT_GT(s.loginEnterRect.w, 0.0f);

    click(s.loginUserRect);
    EXPECT_EQ(game->loginFocus, 0);
    game->onTextInput("ana");
    click(s.loginEnterRect);  // no password yet
    EXPECT_EQ(game->screenState, kScreenLogin);
    EXPECT_EQ(game->statusText, "DIGITE USUARIO E SENHA");
    click(s.loginPassRect);
    EXPECT_EQ(game->loginFocus, 1);
    game->onTextInput("segredo1");
    clickAt(1, 1);  // off every field
    EXPECT_EQ(game->loginFocus, -1);
    click(s.loginEnterRect);
    EXPECT_EQ(game->screenState, kScreenConnecting);
    EXPECT_EQ(game->statusText, "CONECTANDO");

    ASSERT_TRUE(frameUntil(kScreenCharacters)) << "screen " << game->screenState << ": " << game->statusText;
    frame();
    ASSERT_FALSE(s.characterRows.empty());
    click(s.characterRows.front());
    EXPECT_EQ(game->statusText, "ENTRANDO NO MAPA");
    EXPECT_EQ(game->screenState, kScreenConnecting);
    ASSERT_TRUE(frameUntil(kScreenMap)) << game->statusText;

    // Without the HUD document the map draws its own chat button.
    frame();
    ASSERT_GT(s.chatButtonRect.w, 0.0f);
    const bool open = game->hud->chat.chatOpen;
    click(s.chatButtonRect);
    EXPECT_EQ(game->hud->chat.chatOpen, !open);
    click(s.chatButtonRect);
    EXPECT_EQ(game->hud->chat.chatOpen, open);
}

TEST(FallbackStatus, StatusLinesAreCutEvenly) {
    EXPECT_EQ(cutStatusLines("abcdefghijklmnopqrstuvwxy", 10),
              (std::vector<std::string>{"abcdefghij", "klmnopqrst", "uvwxy"}));
    EXPECT_TRUE(cutStatusLines("", 10).empty());
    EXPECT_EQ(cutStatusLines("ab", 0), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace qz::test
