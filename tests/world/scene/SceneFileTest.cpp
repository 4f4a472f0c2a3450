// The copy of each entered map's scene description in the cache directory:
// its content and text form, one file per map rewritten on every visit, and
// a missing directory or a file that cannot be replaced changing nothing
// else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/Game.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Enters maps through the qz:entered event and reads back the scene-<id>.json that the game writes
// into the cache directory. The game has to be made first, and several tests then alter the cache
// directory between two entries to see how the write copes. The parameterised fixture reuses the
// same two helpers to try different sceneObjects values.
class SceneFileTest : public GameTest {
protected:
    void enter(const json& scene) {
        game->handleEvent({"qz:entered", json{{"characterId", 101}, {"state", {{"posX", 10}, {"posY", 20}}},
                                              {"scene", scene}}});
    }
    std::filesystem::path file(int mapId) const { return cache / ("scene-" + std::to_string(mapId) + ".json"); }
};

TEST_F(SceneFileTest, HoldsWhatTheClientTookAndTheObjectsAsReceived) {
    makeGame();
    const json objects = json::array({json{{"url", "/scene-object/1.png"}, {"x", 5}, {"extra", {{"k", "v"}}}}});
    enter(json{{"mapId", 9}, {"name", "Cidadela Ávila"}, {"width", 2500}, {"sceneObjects", objects},
               {"collision", {{"url", ""}}}});
    const std::string text = readFile(file(9));
    ASSERT_FALSE(text.empty());
    const json doc = json::parse(text);
    // Height was not sent and takes its default of 1500, while collision was sent and is left out.
    // The objects keep even keys such as extra.
    EXPECT_EQ(doc, (json{{"height", 1500.0}, {"mapId", 9}, {"name", "Cidadela Ávila"}, {"sceneObjects", objects},
                         {"width", 2500.0}}));
    // The comparison above treats 1500 and 1500.0 as equal, so the number form has to be checked
    // in the text.
    EXPECT_NE(text.find("\"height\": 1500.0"), std::string::npos) << "sizes in floating-point form";
    EXPECT_NE(text.find("\"width\": 2500.0"), std::string::npos);
    EXPECT_NE(text.find("\n \"mapId\": 9"), std::string::npos) << "one space per level";
    EXPECT_NE(text.find("Ávila"), std::string::npos) << "UTF-8, not escaped";
    // Keys come out in alphabetical order.
    EXPECT_LT(text.find("\"height\""), text.find("\"width\""));
    // The client's own festive objects are not part of the file.
    EXPECT_GT(game->world->sceneObjects.size(), doc["sceneObjects"].size());
}

// One value for sceneObjects and what the file should hold for it; label becomes part of the
// test's name.
struct SceneFileCase {
    const char* label;
    json sceneObjects;  // null: key absent
    json expected;
};

class SceneFileObjectsTest : public SceneFileTest, public ::testing::WithParamInterface<SceneFileCase> {};

TEST_P(SceneFileObjectsTest, ObjectsValueIsCopiedUnchanged) {
    const SceneFileCase& c = GetParam();
    makeGame();
    json scene = {{"mapId", 4}, {"name", "Vale"}};
    // A null case leaves the key out altogether, and the file then holds an empty array.
    if (!c.sceneObjects.is_null()) scene["sceneObjects"] = c.sceneObjects;
    enter(scene);
    const json doc = json::parse(readFile(file(4)));
    EXPECT_EQ(doc["sceneObjects"], c.expected);
    EXPECT_EQ(doc["width"], 2000.0);
    // height, mapId, name, sceneObjects and width: the two sizes are written even though this
    // scene gives neither.
    EXPECT_EQ(doc.size(), 5u);
}

// The last argument names each test by its label. GoogleTest accepts only letters, digits and
// underscores there, so a new label must keep to them.
INSTANTIATE_TEST_SUITE_P(
    Values, SceneFileObjectsTest,
    ::testing::Values(SceneFileCase{"absent", json(), json::array()},
                      SceneFileCase{"object", json{{"a", 1}}, json{{"a", 1}}},
                      SceneFileCase{"text", json("x"), json("x")},
                      SceneFileCase{"nullValue", json::array({nullptr, 3}), json::array({nullptr, 3})}),
    [](const ::testing::TestParamInfo<SceneFileCase>& i) { return std::string(i.param.label); });

TEST_F(SceneFileTest, SecondVisitReplacesTheFileAndOtherMapsKeepTheirs) {
    makeGame();
    enter(json{{"mapId", 9}, {"name", "Primeira"}});
    enter(json{{"mapId", 7}, {"name", "Outra"}});
    enter(json{{"mapId", 9}, {"name", "Segunda"}, {"sceneObjects", json::array({json{{"url", "/o.png"}}})}});
    EXPECT_EQ(json::parse(readFile(file(9)))["name"], "Segunda");
    // The first visit had no objects, so one object here shows that the whole file was rewritten
    // and not only its name.
    EXPECT_EQ(json::parse(readFile(file(9)))["sceneObjects"].size(), 1u);
    EXPECT_EQ(json::parse(readFile(file(7)))["name"], "Outra");
    int files = 0;
    // Matching the prefix alone would also count a leftover such as scene-9.json.tmp.
    for (const auto& e : std::filesystem::directory_iterator(cache))
        if (e.path().filename().string().rfind("scene-", 0) == 0) ++files;
    EXPECT_EQ(files, 2) << "no temporary file left behind";
}

TEST_F(SceneFileTest, MissingDirectoryOrABlockedNameChangesNothingElse) {
    makeGame();
    // Removed only after makeGame, so the game starts normally and just the write finds no
    // directory.
    std::filesystem::remove_all(cache);
    enter(json{{"mapId", 9}, {"name", "Sem pasta"}});
    EXPECT_EQ(game->world->mapName, "Sem pasta") << "the map loads as usual";
    EXPECT_FALSE(std::filesystem::exists(file(9)));

    // This also brings back the cache directory removed above, which the link case further down
    // needs.
    std::filesystem::create_directories(file(5));  // a directory where the file goes
    enter(json{{"mapId", 5}, {"name", "Bloqueado"}});
    EXPECT_EQ(game->world->mapId, 5);
    EXPECT_TRUE(std::filesystem::is_directory(file(5)));
    EXPECT_FALSE(std::filesystem::exists(cache / "scene-5.json.tmp"));

    // A link in the file's place is replaced, its target left alone.
    const std::filesystem::path target = cache / "alvo.txt";
    { std::ofstream(target) << "intacto"; }
    // Writing through the link would overwrite alvo.txt. The checks below tell that apart from
    // putting a new regular file in the link's place.
    std::filesystem::create_symlink(target, file(6));
    enter(json{{"mapId", 6}, {"name", "Link"}});
    EXPECT_EQ(readFile(target), "intacto");
    EXPECT_FALSE(std::filesystem::is_symlink(file(6)));
    EXPECT_EQ(json::parse(readFile(file(6)))["name"], "Link");
}

TEST_F(SceneFileTest, TextThatIsNotUtf8IsWrittenWithReplacements) {
    makeGame();
    // The byte 0xff can never occur in UTF-8, and the JSON library's default is to throw when it
    // writes such text. The file must hold U+FFFD instead, which is the three bytes ef bf bd
    // expected below.
    enter(json{{"mapId", 3}, {"name", "ok"}, {"sceneObjects", json::array({json{{"url", std::string("/a\xff.png")}}})}});
    const json doc = json::parse(readFile(file(3)));
    EXPECT_EQ(doc["sceneObjects"][0]["url"], "/a\xef\xbf\xbd.png");
}

}  // namespace
}  // namespace qz::test
