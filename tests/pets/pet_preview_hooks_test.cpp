// The pet window's animated preview of the selected pet (its idle frame by
// the clock, the facing the game server names, the box enlarged for large
// sprites) and the testers' click script of QZ_PET_DO, each run by the view
// against the fake service.
#include "tests/pets/PetWindowFixture.h"

#include <cmath>
#include <cstdio>

#include "app/render/Renderer.h"
#include "panels/pets/PetViews.h"
#include "rml/Rml.h"
#include "support/LogCapture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Three pets of the service: Bolt follows the character, Rex has free points,
// two skills and a body to show, Nuvem shares Rex's body. Sorted by id, Bolt
// is first.
const char* const kPets = R"([
    {"id": 8103, "name": "Nuvem", "level": 4, "resCode": "2060100000777", "attStrength": 5, "property": {"hp": 10}},
    {"id": 8101, "name": "Bolt", "level": 3, "state": 1, "attStrength": 10, "property": {"hp": 30}},
    {"id": 8102, "name": "Rex", "level": 9, "lastPoint": 5, "resCode": "2060100000777", "skills": [4101, 4102],
     "attStrength": 20, "property": {"hp": 50}}
])";

TEST(PetPreviewFrame, TheIdleLoopAdvancesEverySixHundredthsOrStandsOnTheFrozenFrame) {
    const struct {
        double clock;
        const char* frozen;
        int frame;
    } cases[] = {
        {0.0, nullptr, 0},    {0.059, nullptr, 0}, {0.061, nullptr, 1},  {10.0, nullptr, 10},  // 166 mod 26
        {1.57, nullptr, 0},   {-3.0, nullptr, 0},  {1e300, nullptr, 0},  {10.0, "3", 3},
        {10.0, "40", 40},     {10.0, "-2", -2},    {10.0, "x", 0},       {10.0, "99999999999", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(petPreviewFrame(c.clock, c.frozen), c.frame) << c.clock << " " << (c.frozen ? c.frozen : "-");
}

TEST(PetPreviewBox, ALargerSpriteGrowsTheBoxAboutItsCentre) {
    const struct {
        float scale, x, y, size;
    } cases[] = {{1.5f, -95.375f, -52.375f, 318.75f}, {1.0f, -42.25f, 0.75f, 212.5f}, {0.8f, -42.25f, 0.75f, 212.5f}};
    for (const auto& c : cases) {
        const PreviewBox box = petPreviewBox(c.scale);
        EXPECT_FLOAT_EQ(box.x, c.x) << c.scale;
        EXPECT_FLOAT_EQ(box.y, c.y) << c.scale;
        EXPECT_FLOAT_EQ(box.width, c.size) << c.scale;
        EXPECT_FLOAT_EQ(box.height, c.size) << c.scale;
        EXPECT_FLOAT_EQ(box.x + box.width / 2.0f, 64.0f) << "the centre stays";
        EXPECT_FLOAT_EQ(box.y + box.height / 2.0f, 107.0f) << "the centre stays";
    }
}

// Signed in as the bot with the service's pets replaced by kPets; the
// environment of the case is set before the game starts.
class PetHooksTest : public PetServiceTest {
protected:
    void startWith(const std::vector<std::pair<const char*, const char*>>& env) {
        for (const auto& [name, value] : env) setEnv(name, value);
        signIn();
        service.control(json{{"op", "pets-set"}, {"pets", json::parse(kPets)}}.dump());
    }
    void SetUp() override { GameTest::SetUp(); }  // each test starts the game itself

    std::string display() {
        Rml::Element* e = pets().petDoc ? pets().petDoc->GetElementById("pimg") : nullptr;
        return e ? e->GetProperty("display") : std::string("<no pimg>");
    }
    // The colour of a window pixel of the pet window's design space.
    std::array<int, 3> colourAt(float wx, float wy) {
        game->drawFrame();
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        const float d = std::max(ui.dpRatio(), 0.5f), s = pets().petScale;
        const int x = static_cast<int>(w / 2.0f + (wx - 263.0f) * s * d), y = static_cast<int>(h / 2.0f + (wy - 205.0f) * s * d);
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

// The fake service's idle frame f of facing 6 is filled with (190, 10 + 9 f, 60).
TEST_F(PetHooksTest, ThePreviewShowsTheSelectedPetsFrameFacingTheServersWay) {
    LogCapture logs;
    startWith({{"QZ_PET_OPEN", "1"}, {"QZ_PET_FRAME", "3"}, {"QZ_PET_DEBUG", "1"}, {"QZ_PET_DO", "act:Rex:mode:info"}});
    // The facing's answer comes late, as from a distant server, so that what
    // the preview shows meanwhile is seen whatever the connection costs.
    service.control(R"({"op": "script", "rules": [{"method": "GET", "prefix": "/npc-pet-facing/",
                     "json": {"enemyIdleDirection": 6}, "delayMs": 800}]})");
    const std::string facing6 = "image(/npc-motions/2060100000777/idle/6/3.png?v=npc-hd-v42 contain center)";
    // The window opens by the game clock; its list comes at the service's
    // pace, which a loaded machine stretches while the clock runs on, so the
    // clock barely moves while it is awaited (a list the game already held
    // before the window asked does not hold the script back).
    ASSERT_TRUE(pumpUntil([&] { return pets().petShown; }, 0.1)) << logs.all();
    ASSERT_TRUE(pumpUntil([&] { return game->findPet(8102) != nullptr; }, 0.001)) << logs.all();
    pumpUntil([&] { return false; }, 0.1, 2);  // the view has drawn the list
    ASSERT_LT(game->gameTime, pets().petScriptAt);
    EXPECT_EQ(pets().selectedPetId, 8101);
    EXPECT_EQ(display(), "none") << "Bolt has no body to show";

    // The script picks Rex; the preview asks for the facing once, shows
    // facing 1 meanwhile and then the server's 6, frame 3 as frozen.
    ASSERT_TRUE(pumpUntil([&] { return pets().petPreviewDecor == facing6; }, 0.1)) << pets().petPreviewDecor;
    EXPECT_EQ(pets().selectedPetId, 8102);
    EXPECT_NE(logs.all().find("pet quadro: image(/npc-motions/2060100000777/idle/1/3.png?v=npc-hd-v42 contain center)"),
              std::string::npos)
        << logs.all();
    EXPECT_NE(logs.all().find("pet quadro: " + facing6), std::string::npos);
    EXPECT_EQ(display(), "block");
    ASSERT_TRUE(pumpUntil([&] {
        const auto c = colourAt(64.0f, 107.0f);
        return std::abs(c[0] - 190) < 14 && std::abs(c[1] - 37) < 14 && std::abs(c[2] - 60) < 14;
    }, 0.1)) << colourAt(64.0f, 107.0f)[0] << "," << colourAt(64.0f, 107.0f)[1] << "," << colourAt(64.0f, 107.0f)[2];
    EXPECT_FLOAT_EQ(pets().petScale, 1.1f);

    // Nuvem shares Rex's body: the same frame, no second fetch; Bolt hides it.
    game->petAction("pick", "8103");
    pumpUntil([&] { return false; }, 0.1, 3);
    EXPECT_EQ(pets().petPreviewDecor, facing6);
    game->petAction("pick", "8101");
    pumpUntil([&] { return false; }, 0.1, 3);
    EXPECT_EQ(pets().petPreviewDecor, "");
    EXPECT_EQ(display(), "none");
    const auto hidden = colourAt(64.0f, 107.0f);
    EXPECT_FALSE(std::abs(hidden[0] - 190) < 14 && std::abs(hidden[1] - 37) < 14 && std::abs(hidden[2] - 60) < 14);
}

// With the first two hotbar slots taken, the logged drag hook (its phases
// handed to Game::handlePointer itself) takes row 0 to the third slot, the
// first empty one the player can see.
TEST_F(PetHooksTest, TheLoggedSkillDragFillsTheFirstEmptyVisibleSlot) {
    LogCapture logs;
    startWith({{"QZ_PET_OPEN", "1"}, {"QZ_PETSK_DRAG", "0,-1"}, {"QZ_PET_DO", "act:Rex:mode:info"}});
    game->setHotbarSlot(0, "skill", 7);
    game->setHotbarSlot(1, "item", 20001);
    ASSERT_TRUE(pumpUntil([&] { return logs.all().find("PETSK soltou:") != std::string::npos; }, 0.1)) << logs.all();
    const std::string text = logs.all();
    char state[96];
    std::snprintf(state, sizeof state, "PETSK modo=0 pag=0 linhas=4101,4102,0,0,0 travada=0 tela=800x600 dp=%.2f",
                  static_cast<double>(ui.dpRatio()));
    EXPECT_NE(text.find(state), std::string::npos) << text;
    EXPECT_NE(text.find("PETSK slot 2 visivel=1"), std::string::npos) << text;
    EXPECT_NE(text.find("PETSK soltou: slot 2 = petskill 4101"), std::string::npos) << text;
    EXPECT_EQ(pets().dragSkillId, 0);
    // It fires once.
    pumpUntil([&] { return false; }, 0.5, 12);
    EXPECT_EQ(logs.all().find("PETSK soltou:", text.find("PETSK soltou:") + 1), std::string::npos);
}

struct ScriptCase {
    const char* name;
    const char* script;
    const char* method;  // the call the script leads to; null: none at all
    const char* args;
    std::int64_t selected;  // the pet selected once the script ran
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.script; }

class PetScriptTest : public PetHooksTest, public ::testing::WithParamInterface<ScriptCase> {};

const ScriptCase kScripts[] = {
    {"AttributePointsStepByStep", "act:Rex:mode:attrs;pa-plus:0;pa-plus:0;pa-ok", "subPetConf",
     R"([8102, {"attr": "strength", "num": 2}])", 8102},
    {"ReleaseAnsweredInTheModal", "act:Rex:release;m:go", "delPetByClient", "[null, 8102]", 8102},
    {"StateOfTheFirstPet", "state", "cancelPetFollow", "[null, 8101]", 8101},
    {"UnknownNameKeepsTheFirstPet", "act:Ninguem:mapshow", "startPetShow", "[null, 8101]", 8101},
    {"WithoutActOnlySelects", "fav", nullptr, "", 8101},
};

TEST_P(PetScriptTest, TheScriptRunsInTheShownWindowOneStepAtATime) {
    const ScriptCase& c = GetParam();
    startWith({{"QZ_PET_OPEN", "1"}, {"QZ_PET_DO", c.script}});
    // Nothing before the window has its pets and 10.5 s have passed.
    ASSERT_TRUE(pumpUntil([&] { return pets().petShown && game->findPet(8102); }, 0.1));
    EXPECT_EQ(pets().petScript, c.script);
    const double dueAt = pets().petScriptAt;
    ASSERT_TRUE(pumpUntil([&] { return pets().petScript.empty(); }, 0.1));
    EXPECT_GT(game->gameTime, dueAt);
    if (c.method) {
        ASSERT_TRUE(pumpUntil([&] { return !callsOf(c.method).empty(); }, 0.1)) << c.method;
        EXPECT_EQ(callsOf(c.method)[0]["args"], json::parse(c.args));
    } else {
        pumpUntil([&] { return false; }, 0.1, 30);
        for (const char* m : {"setPetFavorite", "startPetFollow", "cancelPetFollow"})
            EXPECT_TRUE(callsOf(m).empty()) << m;
    }
    EXPECT_EQ(pets().selectedPetId, c.selected);
}

INSTANTIATE_TEST_SUITE_P(Scripts, PetScriptTest, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qz::test
