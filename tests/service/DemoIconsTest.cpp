// The local demo's skills, hotbar and buffs, as the fake service serves them
// with the demo's art folder given (a generated stand-in icon sheet, never
// the real art): every icon a new player meets there is a whole cell of the
// art's icon sheet, never a generated square nor a missing picture. The
// entering character's hotbar holds entries whose icons the client can
// resolve at once (the skill's record comes with the entry), the skills
// window's families and levels each show a cell, two different skills two
// different cells, the items the character wears and the systems window's
// tiles each show one, and so does the buff the fight's shaman casts. The
// enhancing and heraldry windows' own pictures are cut from the sheet too.
// The life gain's healing is the art's, as served and as the client draws it
// over the hero when the "+" beside HP fills his life.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "game/GameHelpers.h"
#include "net/HttpClient.h"
#include "panels/SystemsCatalogue.h"
#include "support/DemoService.h"
#include "assets/AssetBatch.h"
#include "assets/AssetLoader.h"
#include "assets/ContentHelpers.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "rml/Rml.h"
#include "support/DemoArtFolder.h"
#include "support/FakeService.h"
#include "support/ShellMouse.h"
#include "support/SignedInMap.h"
#include "tests/game/GameFixture.h"
#include "util/Json.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

constexpr int kCell = 32, kColumns = 8, kRows = 32;  // the size of the real sheet

// Cell k of the stand-in sheet is one colour no other cell has.
std::array<std::uint8_t, 3> cellColour(int k) {
    return {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(255 - k), 90};
}

std::string standInSheet() {
    const int w = kCell * kColumns, h = kCell * kRows;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto c = cellColour(y / kCell * kColumns + x / kCell);
            std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    return encodePng(px, w, h);
}

std::array<std::uint8_t, 3> effectColour(int k) { return {static_cast<std::uint8_t>(20 + 50 * k), 100, 210}; }
std::array<std::uint8_t, 3> healColour(int k) { return {30, static_cast<std::uint8_t>(120 + 20 * k), 40}; }
// The art's healing sheet: one column of frames of their own sizes and
// foot points (x, y, w, h, foot x, foot y), in the order they play.
constexpr int kHealSheet[2] = {57, 282};
constexpr int kHealCuts[6][6] = {{0, 210, 49, 38, 22, 38}, {0, 114, 57, 49, 28, 50}, {0, 0, 57, 61, 28, 61},
                                 {0, 61, 57, 53, 28, 59},  {0, 163, 57, 47, 28, 64}, {0, 248, 46, 34, 23, 63}};

// A healing of six frames stacked in one column, cut and footed the way the
// art's own sheet is (kHealCuts), each of its own colour (healColour), and
// its animation.
void writeHealing(const std::filesystem::path& art) {
    std::filesystem::create_directories(art / "images" / "powers");
    std::vector<std::uint8_t> heal(static_cast<std::size_t>(kHealSheet[0] * kHealSheet[1] * 4));
    for (int k = 0; k < 6; ++k) {
        const auto& cut = kHealCuts[k];
        const auto c = healColour(k);
        for (int y = cut[1]; y < cut[1] + cut[3]; ++y)
            for (int x = cut[0]; x < cut[0] + cut[2]; ++x) {
                std::uint8_t* p = &heal[static_cast<std::size_t>((y * kHealSheet[0] + x) * 4)];
                p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
            }
    }
    std::ofstream(art / "images" / "powers" / "heal.png", std::ios::binary)
        << encodePng(heal, kHealSheet[0], kHealSheet[1]);
    std::filesystem::create_directories(art / "animations" / "powers");
    std::ofstream healing(art / "animations" / "powers" / "heal.txt");
    healing << "\nimage=images/powers/heal.png\n\n[power]\nframes=6\nduration=600ms\ntype=play_once\n";
    for (int k = 0; k < 6; ++k) {
        healing << "frame=" << k << ",0";
        for (int v : kHealCuts[k]) healing << "," << v;
        healing << "\n";
    }
}

class DemoIconsTest : public DemoServiceTest {
protected:
    // A picture the service serves, decoded to RGBA (px null when the body
    // is no picture); the pixels are freed with it.
    struct ServedPicture {
        int status = 0, w = 0, h = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
    };
    ServedPicture served(const std::string& path) {
        const HttpResponse r = http->get(path, kPaintedReplyMs);
        ServedPicture out;
        out.status = r.status;
        int n = 0;
        out.px.reset(stbi_load_from_memory(reinterpret_cast<const unsigned char*>(r.body.data()),
                                           static_cast<int>(r.body.size()), &out.w, &out.h, &n, 4));
        return out;
    }
    void writeArt(const std::filesystem::path& art) override {
        std::filesystem::create_directories(art / "images" / "icons");
        std::ofstream(art / "images" / "icons" / "icons.png", std::ios::binary) << sheet();
        // A page backdrop's source: its left half red, its right half blue.
        std::filesystem::create_directories(art / "images" / "menus" / "backgrounds");
        std::vector<std::uint8_t> px;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x) px.insert(px.end(), {x < 50 ? std::uint8_t{200} : std::uint8_t{0}, 0,
                                                               x < 50 ? std::uint8_t{0} : std::uint8_t{200}, 255});
        std::ofstream(art / "images" / "menus" / "backgrounds" / "badlands.png", std::ios::binary)
            << encodePng(px, 100, 50);
        // A magic shield's sheet of four 128 x 128 frames, frame k of colour
        // effectColour(k).
        std::filesystem::create_directories(art / "images" / "powers");
        std::vector<std::uint8_t> shield;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 512; ++x) {
                const auto c = effectColour(x / 128);
                shield.insert(shield.end(), {c[0], c[1], c[2], 255});
            }
        std::ofstream(art / "images" / "powers" / "shield.png", std::ios::binary) << encodePng(shield, 512, 128);
        // The pets' creatures: a 16 x 16 figure each.
        std::filesystem::create_directories(art / "animations" / "enemies");
        std::filesystem::create_directories(art / "images" / "enemies");
        for (const char* creature : {"fire_ant", "ice_ant", "wyvern"}) {
            std::ofstream(art / "animations" / "enemies" / (std::string(creature) + ".txt"))
                << "image=images/enemies/" << creature << ".png\n[stance]\nframes=1\nframe=0,0,0,0,16,16,8,15\n";
            std::vector<std::uint8_t> figure;
            for (int i = 0; i < 16 * 16; ++i) figure.insert(figure.end(), {200, 120, 40, 255});
            std::ofstream(art / "images" / "enemies" / (std::string(creature) + ".png"), std::ios::binary)
                << encodePng(figure, 16, 16);
        }
        writeHealing(art);
        // A grassland tileset whose tiles 224, 219 and 252 are squares of the
        // icon sheet's cells 1, 2 and 3 (it lends its picture).
        std::filesystem::create_directories(art / "tilesetdefs");
        std::ofstream(art / "tilesetdefs" / "tileset_grassland.txt")
            << "img=images/icons/icons.png\ntile=224,32,0,32,32,16,16\ntile=219,64,0,32,32,16,16\n"
               "tile=252,96,0,32,32,16,16\ntile=296,128,0,32,64,16,60\n";
    }

    virtual std::string sheet() const { return standInSheet(); }

    // The sheet cell the picture at `path` shows whole, or -1 (not found, not
    // a picture, or not one cell's colour throughout).
    int cellAt(const std::string& path) {
        const ServedPicture picture = served(path);
        if (picture.status != 200 || !picture.px) return -1;
        const int w = picture.w, h = picture.h;
        const unsigned char* px = picture.px.get();
        int found = -1;
        for (int k = 0; k < kColumns * kRows && found < 0; ++k) {
            const auto c = cellColour(k);
            if (px[0] == c[0] && px[1] == c[1] && px[2] == c[2]) found = k;
        }
        if (found >= 0) {
            const auto c = cellColour(found);
            for (int i = 0; i < w * h && found >= 0; ++i)
                if (px[i * 4] != c[0] || px[i * 4 + 1] != c[1] || px[i * 4 + 2] != c[2] || px[i * 4 + 3] != 255) found = -1;
        }
        return found;
    }

    // The cell a skill's or buff's icon code shows, through the client's own
    // path of the code: the windows' (which also takes interface files) or
    // the hotbar's (resource codes only).
    int cellOfCode(const json& holder, std::string (*path)(const std::string&) = iconPath) {
        const std::string p = path(holder.value("iconCode", ""));
        return p.empty() ? -1 : cellAt(p);
    }
};

std::vector<json> eventArgs(const json& reply, const std::string& name) {
    std::vector<json> found;
    const json& events = reply.contains("envelope") ? reply["envelope"]["events"] : json();
    if (!events.is_array()) return found;
    for (const json& e : events)
        if (e.value("name", "") == name && e["args"].is_array() && !e["args"].empty()) found.push_back(e["args"][0]);
    return found;
}

TEST_F(DemoIconsTest, EveryHotbarEntryOfTheEnteringCharacterHasAPicture) {
    const json& slots = entered["chosen"]["interfaceData"]["hotbarSlots"];
    ASSERT_TRUE(slots.is_array() && !slots.empty()) << entered.dump();
    const std::vector<json> skillDocs = eventArgs(entered, "onShowSkill");
    const json inventory = post("/api/bootstrap/inventory", json::object());
    for (const json& slot : slots) {
        const std::int64_t id = slot.value("id", 0);
        int cell = -1;
        if (slot.value("t", "") == "item") {
            for (const json& item : inventory["inventory"]["items"])
                if (item.value("templateId", 0) == id || item.value("instanceId", 0) == id)
                    cell = cellAt(item.value("iconPath", ""));
        } else {
            for (const json& doc : skillDocs)
                for (const json& family : doc["families"])
                    for (const json& skill : family["skills"])
                        if (skill.value("skillId", 0) == id) cell = cellOfCode(skill, resCodePath);
        }
        EXPECT_GE(cell, 0) << "hotbar " << slot.dump() << " shows no picture of the sheet";
    }
}

TEST_F(DemoIconsTest, EverySkillOfTheSkillsWindowHasItsOwnPicture) {
    const std::vector<json> docs = eventArgs(rpc("showSkill", json::array({nullptr})), "onShowSkill");
    ASSERT_EQ(docs.size(), 1u);
    std::set<int> cells;
    std::size_t families = 0;
    for (const json& family : docs[0]["families"]) {
        ++families;
        const int cell = cellOfCode(family);
        EXPECT_GE(cell, 0) << family.value("name", "") << ": " << family.value("iconCode", "");
        cells.insert(cell);
        for (const json& skill : family["skills"])
            EXPECT_EQ(cellOfCode(skill), cell) << skill.dump();
    }
    ASSERT_GE(families, 2u);
    EXPECT_EQ(cells.size(), families) << "two skills share a picture";
}

TEST_F(DemoIconsTest, EveryItemTheCharacterWearsHasAPicture) {
    const json equipment = post("/api/bootstrap/equipment", json::object());
    const json& slots = equipment["equipment"]["slots"];
    ASSERT_TRUE(slots.is_array() && !slots.empty()) << equipment.dump();
    for (const json& item : slots) EXPECT_GE(cellAt(item.value("iconPath", "")), 0) << item.dump();
}

// The systems window's tiles whose pictures the service holds (the others
// are files of the interface folder).
TEST_F(DemoIconsTest, EveryTileOfTheSystemsWindowHasAPicture) {
    std::size_t served = 0;
    for (const SystemEntry& entry : systemCatalogue()) {
        const std::string icon = entry.icon;
        if (icon.empty() || icon[0] != '/') continue;
        ++served;
        EXPECT_GE(cellAt(icon), 0) << entry.key << ": " << icon;
    }
    EXPECT_GT(served, 0u);
}

// The fashion wardrobe's recipes and fragments (its bag's tiles) and the
// cards of a draw (its extraction's reveal) each show a whole cell of the
// art's sheet: an item's picture, never another window's page or stage
// shrunk into the tile. A fragment shows one of the gems "Fragmento" names.
TEST_F(DemoIconsTest, TheWardrobesRecipesFragmentsAndDrawnCardsHaveItemPictures) {
    const json wardrobe = rpc("getModasWardrobe", json::array({nullptr}));
    const json& recipes = wardrobe["result"]["recipes"];
    ASSERT_TRUE(recipes.is_array() && !recipes.empty()) << wardrobe.dump();
    std::size_t fragments = 0;
    for (const json& r : recipes) {
        const int cell = cellOfCode(r);
        EXPECT_GE(cell, 0) << r.dump();
        if (r.value("type", 0) == 2) {
            ++fragments;
            EXPECT_TRUE(cell == 70 || cell == 71) << r.dump() << " shows cell " << cell;
        }
    }
    EXPECT_GT(fragments, 0u);
    const json drawn = rpc("neoExtract", json::array({nullptr, "gold10"}));
    const json& cards = drawn["result"]["extract"]["items"];
    ASSERT_TRUE(cards.is_array() && cards.size() == 10) << drawn.dump();
    for (const json& card : cards) EXPECT_GE(cellOfCode(card), 0) << card.dump();
}

TEST_F(DemoIconsTest, TheFightsBuffHasAPicture) {
    ASSERT_EQ(rpc("clickNpc", json::array({nullptr, 5301}))["ok"], true);
    const json command = {{"action", -10}, {"tid", 0}, {"turn", 1}};
    std::vector<json> synced = eventArgs(rpc("battleUpdateCmd", json::array({nullptr, json::array({command, command})})),
                                         "onBattleBuffSync");
    for (const json& s : eventArgs(post("/api/poll", json::object()), "onBattleBuffSync")) synced.push_back(s);
    std::size_t buffs = 0;
    for (const json& sync : synced)
        for (const auto& [position, fighter] : sync["cList"].items())
            for (const json& buff : fighter["buffs"]) {
                ++buffs;
                EXPECT_GE(cellOfCode(buff), 0) << position << ": " << buff.dump();
            }
    EXPECT_GT(buffs, 0u) << "the fight's first round casts no buff";
}

// A resource code's picture that no reply named is still a whole cell of
// the sheet, of its folder's family, never a generated square; so is a
// gem or crystal of the enhancing windows.
TEST_F(DemoIconsTest, AnUnnamedCodesPictureIsACellOfTheSheet) {
    for (const char* path : {"/icon/item/ITEM_NORMAL_123456.png", "/icon/equip/EQUIP_NORMAL_123456.png",
                             "/icon/ui/UI_GLOBAL_000123.png", "/icon/state/ST_NORMAL_000042.png",
                             // and the enhancing windows' crystals, hearts and obsidian gems
                             "/flash-hud/magic-crystal/crystal_2.png", "/flash-hud/monster-heart/hearts/7.png",
                             "/flash-hud/monster-heart/badge_box1_lv2.png",
                             "/flash-hud/obsidian/gem.png", "/flash-hud/obsidian/thumb/lobo.png"})
        EXPECT_GE(cellAt(path), 0) << path;
}

// The heraldry window's crests are the sheet's shields, each its own, never
// a glyph picked by the code's folder: their names say nothing of a crest.
TEST_F(DemoIconsTest, EveryCrestOfTheHeraldryWindowIsAShield) {
    const json reply = rpc("getMedalInfo", json::array({nullptr}));
    const json& bag = reply["result"]["bag"];
    ASSERT_TRUE(bag.is_array() && bag.size() >= 2) << reply.dump();
    const std::set<int> shields = {4, 120, 121, 122};
    std::set<int> cells;
    for (const json& crest : bag) {
        const int cell = cellOfCode(crest);
        EXPECT_TRUE(shields.count(cell)) << crest.value("name", "") << " shows cell " << cell;
        cells.insert(cell);
    }
    EXPECT_EQ(cells.size(), std::min<std::size_t>(bag.size(), shields.size())) << "two crests look alike";
}

// Pictures a window draws at a size and in a shape of its own (the
// hard-stone seal's figure, holes and pairs, the obsidian figure's lines,
// areas, gems and button, the monster heart's locked hole, the adventure
// medal's ranks, the divination's orbs and bag) are cut from one
// cell of the sheet, lightened or darkened as a whole, never a generated
// flat square; a line or a triangle is clear around its shape.
TEST_F(DemoIconsTest, PicturesOfTheirOwnShapeAreCutFromTheSheet) {
    struct Point {
        float u, v;
    };
    struct Case {
        const char* path;
        int cell;
        std::vector<Point> clear, solid;
    };
    const std::vector<Case> cases = {
        {"/flash-hud/pedra-dura/piece-3.png", 40, {}, {{0.5f, 0.5f}}},
        {"/flash-hud/pedra-dura/lv-2.png", 42, {}, {{0.5f, 0.5f}}},
        {"/flash-hud/pedra-dura/ui-381.png", 15, {}, {{0.5f, 0.5f}}},
        {"/flash-hud/pedra-dura/combo-4.png", 75, {}, {{0.5f, 0.5f}}},
        {"/flash-hud/obsidian/104003.png", 68, {{0.02f, 0.02f}, {0.98f, 0.02f}}, {{0.5f, 0.9f}}},
        {"/flash-hud/obsidian/106004.png", 68, {{0.02f, 0.98f}, {0.98f, 0.98f}}, {{0.5f, 0.1f}}},
        {"/flash-hud/obsidian/103001.png", 71, {{0.95f, 0.05f}, {0.05f, 0.95f}}, {{0.5f, 0.5f}}},
        {"/flash-hud/obsidian/103002.png", 71, {{0.05f, 0.05f}, {0.95f, 0.95f}}, {{0.5f, 0.5f}}},
        {"/flash-hud/obsidian/allbtn_off.png", 20, {}, {{0.5f, 0.5f}}},
        {"/flash-hud/obsidian/point_red.png", 70, {}, {{0.5f, 0.5f}}},
        {"/flash-hud/monster-heart/cadeado.png", 226, {}, {{0.5f, 0.5f}}},
        // the adventure medal's ranks, reached or not, and the divination's orbs and bag
        {"/flash-hud/adventure-medal/medal_2_light.png", 198, {}, {{0.5f, 0.5f}}},
        {"/flash-hud/adventure-medal/medal_7_dark.png", 212, {}, {{0.5f, 0.5f}}},
        {"/assets/ui/adivinhacao/orb1.png", 68, {}, {{0.5f, 0.5f}}},
        {"/assets/ui/adivinhacao/orb3_off.png", 70, {}, {{0.5f, 0.5f}}},
        {"/assets/ui/adivinhacao/btn_mochila.png", 30, {}, {{0.5f, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ServedPicture picture = served(c.path);
        ASSERT_EQ(picture.status, 200);
        ASSERT_NE(picture.px, nullptr);
        const int w = picture.w, h = picture.h;
        const unsigned char* px = picture.px.get();
        const auto colour = cellColour(c.cell);
        int strays = 0, shown = 0;
        for (int i = 0; i < w * h; ++i) {
            const unsigned char* p = px + i * 4;
            if (p[3] == 0) continue;
            ++shown;
            const float light = p[2] / 90.0f;  // the cell's blue, lightened or darkened
            strays += std::abs(p[0] - colour[0] * light) > 2.5f || std::abs(p[1] - colour[1] * light) > 2.5f;
        }
        EXPECT_GT(shown, 0);
        EXPECT_EQ(strays, 0) << "pixels of another colour than cell " << c.cell;
        auto alpha = [&](Point q) {
            const int x = std::min(w - 1, static_cast<int>(q.u * w)), y = std::min(h - 1, static_cast<int>(q.v * h));
            return px[(y * w + x) * 4 + 3];
        };
        for (const Point& q : c.clear) EXPECT_EQ(alpha(q), 0) << q.u << "," << q.v;
        for (const Point& q : c.solid) EXPECT_EQ(alpha(q), 255) << q.u << "," << q.v;
    }
}

// A decoration's aura (the horcrux window's crown, light and mark) is a
// frame of the art's magic shield, frame by frame, never a generated ring.
TEST_F(DemoIconsTest, ADecorationsEffectIsAFrameOfTheMagicShield) {
    for (const int frame : {0, 1, 5}) {
        SCOPED_TRACE(frame);
        const ServedPicture picture = served("/deco-effects/7100003/" + std::to_string(frame) + ".png");
        ASSERT_EQ(picture.status, 200);
        ASSERT_NE(picture.px, nullptr);
        const int w = picture.w, h = picture.h;
        const unsigned char* px = picture.px.get();
        EXPECT_EQ(w, 120);
        EXPECT_EQ(h, 120);
        const auto c = effectColour(frame % 4);
        int wrong = 0;
        for (int i = 0; i < w * h; ++i)
            wrong += px[i * 4] != c[0] || px[i * 4 + 1] != c[1] || px[i * 4 + 2] != c[2] || px[i * 4 + 3] != 255;
        EXPECT_EQ(wrong, 0);
    }
}

// The pet talent board's page ground is a background of the art at the
// size the window draws it, whole (its two halves both there), never an
// icon stretched over the board.
// So are the soul tree window's pages, each at its own size; its tree's
// stages are a picture of the window's stage size too.
TEST_F(DemoIconsTest, ATalentPageGroundIsABackgroundOfTheArt) {
    struct Case {
        const char* code;
        int width, height;
        bool halves;  // the backdrop's two halves show
    };
    for (const Case& c : {Case{"4130220000334", 596, 352, true}, Case{"4130220000616", 612, 400, true},
                          Case{"4130220000611", 425, 385, false},
                          // the trial land's ground behind its levels
                          Case{"4130220000388", 593, 343, true}}) {
        SCOPED_TRACE(c.code);
        const ServedPicture picture = served(iconPath(c.code));
        ASSERT_EQ(picture.status, 200) << iconPath(c.code);
        ASSERT_NE(picture.px, nullptr);
        const int w = picture.w, h = picture.h;
        const unsigned char* px = picture.px.get();
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        auto at = [&](int x, int y) { return px + (y * w + x) * 4; };
        if (c.halves) {
            EXPECT_GT(at(10, h / 2)[0], 60);  // red on the left
            EXPECT_LT(at(10, h / 2)[2], 20);
            EXPECT_GT(at(w - 10, h / 2)[2], 60);  // blue on the right
            EXPECT_LT(at(w - 10, h / 2)[0], 20);
        }
        EXPECT_EQ(at(w / 2, h / 2)[3], 255);
    }
}

// The map's placed objects (the portal, the well, the tree) are tiles of
// the art, never generated squares.
TEST_F(DemoIconsTest, TheMapsObjectsAreTilesOfTheArt) {
    EXPECT_EQ(cellAt("/scene-object/2020040000005.png"), 1);
    EXPECT_EQ(cellAt("/scene-object/2020020000000.png"), 2);
    EXPECT_EQ(cellAt("/scene-object/2020010000007.png"), 3);
}

// The castle war's world is a grassland, its castles the art's stone keep
// (a tile twice as high as wide: cells 4 over 12 of the sheet), whole and
// upright in a clear square, never generated squares on a flat green.
TEST_F(DemoIconsTest, TheCastleWarsWorldIsOfTheArt) {
    {
        const ServedPicture picture = served(iconPath("4130220000300"));
        ASSERT_EQ(picture.status, 200);
        ASSERT_NE(picture.px, nullptr);
        const int w = picture.w, h = picture.h;
        const unsigned char* px = picture.px.get();
        EXPECT_EQ(w * 2, 1500);
        EXPECT_EQ(h * 2, 1000);
        int clear = 0;
        for (int i = 0; i < w * h; ++i) clear += px[i * 4 + 3] != 255;
        EXPECT_EQ(clear, 0);
    }
    for (const char* code : {"4130220000303", "4130220000306"}) {
        SCOPED_TRACE(code);
        const ServedPicture picture = served(iconPath(code));
        ASSERT_EQ(picture.status, 200);
        ASSERT_NE(picture.px, nullptr);
        const int w = picture.w, h = picture.h;
        const unsigned char* px = picture.px.get();
        ASSERT_EQ(w, h);
        auto at = [&](int x, int y) { return px + (y * w + x) * 4; };
        const auto top = cellColour(4), bottom = cellColour(12);
        EXPECT_EQ(at(w / 2, h / 4)[0], top[0]);
        EXPECT_EQ(at(w / 2, h * 3 / 4)[0], bottom[0]);
        EXPECT_EQ(at(w / 2, h / 2)[3], 255);
        EXPECT_EQ(at(w / 8, h / 2)[3], 0);  // the keep's sides stay clear
        EXPECT_EQ(at(w - 1 - w / 8, h / 2)[3], 0);
    }
}

// The fight's ground and the emblem on it are the demo's pictures, never a
// missing one: the ground five wide to three high, solid in its middle and
// clear at its corners, so that it lies round under the fighters; the emblem
// of the 440 x 180 the client draws it at, clear where it has no glyph.
TEST_F(DemoIconsTest, TheFightsGroundAndEmblemArePictures) {
    struct Case {
        const char* path;
        int width, height;
    };
    for (const Case& c : {Case{"/flash-hud/battle-ground.png", 600, 360}, Case{"/flash-hud/battle-logo.png", 440, 180}}) {
        SCOPED_TRACE(c.path);
        const ServedPicture picture = served(c.path);
        ASSERT_EQ(picture.status, 200);
        ASSERT_NE(picture.px, nullptr);
        const int w = picture.w, h = picture.h;
        const unsigned char* px = picture.px.get();
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        auto alpha = [&](int x, int y) { return px[(y * w + x) * 4 + 3]; };
        EXPECT_EQ(alpha(0, 0), 0);
        EXPECT_EQ(alpha(w - 1, h - 1), 0);
        if (std::string(c.path).find("ground") != std::string::npos) EXPECT_EQ(alpha(w / 2, h / 2), 255);
    }
}

// The HUD's life gain over the hero (effect 10013, 53 frames) is the art's
// healing, frame by frame from its first to its last, fetched alone or in
// the content batch the client loads its pictures through: every pixel shown
// is of that frame's colour, at twice its size, its foot point on the
// frame's, never a generated box.
TEST_F(DemoIconsTest, TheLifeGainIsTheArtsHealing) {
    struct Case {
        int frame, sourceFrame;
    };
    const auto batched = [&](const std::string& path) {
        ServedPicture out;
        const HttpResponse r =
            http->post("/api/assets/batch", json{{"paths", {path}}}.dump(), "application/json", 10000, bearer);
        std::vector<AssetBatchEntry> entries;
        if (r.status != 200 || !parseAssetBatch(r.body, entries) || entries.size() != 1) return out;
        out.status = static_cast<int>(entries[0].status);
        int n = 0;
        out.px.reset(stbi_load_from_memory(reinterpret_cast<const unsigned char*>(entries[0].data.data()),
                                           static_cast<int>(entries[0].data.size()), &out.w, &out.h, &n, 4));
        return out;
    };
    for (const bool inBatch : {false, true})
        for (const Case& c : {Case{1, 0}, Case{27, 2}, Case{53, 5}}) {
            SCOPED_TRACE(std::string(inBatch ? "batch, frame " : "single, frame ") + std::to_string(c.frame));
            const std::string path = "/skill-effect/10013_f" + std::to_string(c.frame) + ".png";
            const ServedPicture picture = inBatch ? batched(path) : served(path);
            ASSERT_EQ(picture.status, 200);
            ASSERT_NE(picture.px, nullptr);
            const int w = picture.w, h = picture.h;
            const unsigned char* px = picture.px.get();
            const auto colour = healColour(c.sourceFrame);
            int shown = 0, strays = 0, left = w, right = -1, top = h, lowest = -1;
            for (int i = 0; i < w * h; ++i) {
                const unsigned char* p = px + i * 4;
                if (p[3] == 0) continue;
                ++shown;
                strays += p[0] != colour[0] || p[1] != colour[1] || p[2] != colour[2];
                left = std::min(left, i % w), right = std::max(right, i % w);
                top = std::min(top, i / w), lowest = std::max(lowest, i / w);
            }
            const auto& cut = kHealCuts[c.sourceFrame];
            EXPECT_GT(shown, 0);
            EXPECT_EQ(strays, 0) << "pixels of another colour than the healing's frame " << c.sourceFrame;
            EXPECT_EQ(right - left + 1, cut[2] * 2) << "not the frame's width at twice its size";
            EXPECT_EQ(lowest - top + 1, cut[3] * 2) << "not the frame's height at twice its size";
            EXPECT_EQ(left, 120 - cut[4] * 2) << "not standing on the frame's foot point";
            EXPECT_EQ(lowest + 1, 180 - (cut[5] - cut[3]) * 2) << "not standing on the frame's foot point";
        }
}

// The same healing as the client draws it over the hero on the map: the
// program, in process, against the demo service; the "+" beside HP fills
// the life from the bag's potions ("fullHpRecoverByItem"), the service's
// push "onUPP" raises it, and the healing's first frame is added over the
// hero, of its colour and its shape, onto the map as drawn before.
struct DemoLifeGainArt : DemoArtFiles {
    DemoLifeGainArt() : DemoArtFiles("qz-demo-heal") { writeHealing(root); }
};

class DemoLifeGainDrawnTest : protected DemoLifeGainArt, public SignedInTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        writePlainImageSettings();  // the pictures keep the colours they arrive with
        signIn();
        ASSERT_TRUE(pumpUntil([&] { return inMap(); }));
        frame();
        awaitDownloads();
    }
    // The HUD's button with that action clicked (the side menu opened first
    // when it is folded away).
    bool clickHud(const char* act) {
        Rml::Element* button = game->hudDoc->QuerySelector(std::string("[data-act=\"") + act + "\"]");
        if (button && !button->IsVisible(true))
            shellClickElement(ui, *game, game->hudDoc->QuerySelector("[data-act=\"side-toggle\"]"));
        stepUndrawn();
        return shellClickElement(ui, *game, button);
    }
    // The map alone as drawn now, without the interface over it.
    std::vector<std::uint8_t> mapPixels() {
        renderer.setRenderHook(nullptr);
        game->drawFrame();
        renderer.setRenderHook([this] { ui.render(); });
        int w = 0, h = 0;
        std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        EXPECT_EQ(w * h * 4, static_cast<int>(px.size()));
        width = w, height = h;
        return px;
    }
    int width = 0, height = 0;
};

TEST_F(DemoLifeGainDrawnTest, ThePlusBesideHpDrawsTheArtsHealingOverTheHero) {
    // The bag the recovery names its potions from.
    ASSERT_TRUE(pumpUntil([&] { return game->inventory.contains("items"); }));
    // The life the hero entered with, short of his maximum, as his sheet at
    // the service has them.
    const std::int64_t hero = game->player.id;
    const json sheet = json::parse(service.control(json{{"op", "sheet-get"}, {"cid", hero}}.dump()), nullptr, false);
    const json props = sheet.is_object() ? sheet.value("props", json::object()) : json::object();
    const int sheetHp = jsonInt(props, "hp", -1), sheetHpMax = jsonInt(props, "hpMax", -1);
    ASSERT_GT(sheetHp, 0);
    ASSERT_LT(sheetHp, sheetHpMax);
    EXPECT_EQ(jsonInt(game->playerProps, "hp", 0), sheetHp);
    EXPECT_EQ(jsonInt(game->playerProps, "hpMax", 0), sheetHpMax);
    // The map before, once the hero's body stands on it: until its first
    // frame is drawn the loading egg (or its box) stands in for it, and the
    // body that replaces it by the picture after would count as unhealed
    // there. A drawn body frame leaves its pick record.
    std::vector<std::uint8_t> before = mapPixels();
    for (int i = 0; i < 3000 && game->player.pickW <= 0.0f; ++i) {  // hang guard only
        stepUndrawn(0.25);
        SDL_Delay(2);
        before = mapPixels();
    }
    ASSERT_GT(game->player.pickW, 0.0f) << "the hero's body never drawn";
    ASSERT_TRUE(clickHud("rec-hp"));
    // The push raises the life; the HUD's refresh sees it and starts the
    // healing over the hero.
    ASSERT_TRUE(pumpUntil([&] { return game->characterState->fx.actorFx.count(hero) == 1; }))
        << game->playerProps.dump();
    // The potions fill the life up to its maximum.
    EXPECT_EQ(jsonInt(game->playerProps, "hp", 0), sheetHpMax);
    // The clock stands while the frame's picture comes: a quarter second in
    // at most, the healing shows the frame its clock is at (its frame n of
    // 53 over 1.5 s), one of those cut from the art's first frame.
    const ActorFx started = game->characterState->fx.actorFx[hero].front();
    const double t = (game->gameTime - started.start) / 1.5;
    const int n = static_cast<int>(std::floor(53.0 * t)) + 1;
    ASSERT_LE(n, 9) << "past the art's first frame";
    // The picture of the effect that started, whichever it is: the pixels
    // tell whether it is the healing.
    const std::string key = "/skill-effect/" + std::to_string(started.effectId) + "_f" + std::to_string(n) + ".png";
    const auto arrived = [&] {
        const auto it = game->images.find(key);
        return it != game->images.end() && it->second.state == 2;
    };
    for (int i = 0; i < 3000 && !arrived(); ++i) {  // hang guard only
        mapPixels();
        game->update(0.0);
        ui.update();
        SDL_Delay(2);
    }
    ASSERT_TRUE(arrived()) << key;
    const std::vector<std::uint8_t> after = mapPixels();
    ASSERT_EQ(after.size(), before.size());

    // Where the healing stands, from the hero's foot up: the pixels that
    // hold the map's own colour with the first frame's colour added (the
    // effect draws additively). The townspeople beside him are left out:
    // their figures move on with the clock.
    const auto heal = healColour(0);
    const float scale = game->world->viewScale;
    const float heroX = (game->player.x - game->world->viewLeft) * scale;
    const float heroY = (game->player.y - game->world->viewTop) * scale;
    const auto healed = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        for (int c = 0; c < 3; ++c)
            if (std::abs(after[i + c] - std::min(255, before[i + c] + heal[c])) > 6) return false;
        return true;
    };
    const int x0 = std::max(0, static_cast<int>(heroX - 150.0f * scale));
    const int x1 = std::min(width - 1, static_cast<int>(heroX + 150.0f * scale));
    const int y0 = std::max(0, static_cast<int>(heroY - 200.0f * scale));
    const int y1 = std::min(height - 1, static_cast<int>(heroY + 10.0f * scale));
    // Its box: the rows and columns with more than a few such pixels (a
    // drifting speck may happen to match).
    std::vector<int> perColumn(static_cast<std::size_t>(width), 0), perRow(static_cast<std::size_t>(height), 0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (healed(x, y)) ++perColumn[static_cast<std::size_t>(x)], ++perRow[static_cast<std::size_t>(y)];
    int left = width, right = -1, top = height, lowest = -1;
    for (int x = x0; x <= x1; ++x)
        if (perColumn[static_cast<std::size_t>(x)] > 4) left = std::min(left, x), right = std::max(right, x);
    for (int y = y0; y <= y1; ++y)
        if (perRow[static_cast<std::size_t>(y)] > 4) top = std::min(top, y), lowest = std::max(lowest, y);
    ASSERT_GE(right - left, 20) << "no healing drawn over the hero";
    ASSERT_GE(lowest - top, 20) << "no healing drawn over the hero";
    SCOPED_TRACE("box " + std::to_string(left) + "," + std::to_string(top) + " - " + std::to_string(right) + "," +
                 std::to_string(lowest) + ", hero at " + std::to_string(heroX) + "," + std::to_string(heroY));
    // The frame is one plain block: all of its box is healed, its blended
    // rim aside.
    int inside = 0;
    for (int y = top; y <= lowest; ++y)
        for (int x = left; x <= right; ++x) inside += healed(x, y);
    const int area = (right - left + 1) * (lowest - top + 1);
    EXPECT_GE(inside, area * 9 / 10) << "pixels of another colour than the healing's first frame: " << inside << " of "
                                     << area;
    // The frame's cut (49 x 38), scaled alike both ways.
    const double shape = static_cast<double>(right - left + 1) / static_cast<double>(lowest - top + 1);
    EXPECT_NEAR(shape, 49.0 / 38.0, 0.1) << "not the first frame's shape: " << right - left + 1 << " x "
                                          << lowest - top + 1;
    // Over the hero: his middle within it, his foot below it.
    EXPECT_LE(static_cast<float>(left), heroX);
    EXPECT_GE(static_cast<float>(right), heroX);
    EXPECT_LE(static_cast<float>(lowest), heroY + 2.0f);
}

// The art has no wings: a figure wearing wings (the ranking's first place)
// gets clear wing frames, never a generated box.
TEST_F(DemoIconsTest, WingsAreClear) {
    const ServedPicture picture =
        served("/weapon-bundles/3210000001/idle/0/0.png?wingRenderer=legacy&frameWidth=360&frameHeight=380");
    ASSERT_EQ(picture.status, 200);
    ASSERT_NE(picture.px, nullptr);
    int shown = 0;
    for (int i = 0; i < picture.w * picture.h; ++i) shown += picture.px.get()[i * 4 + 3] != 0;
    EXPECT_EQ(shown, 0);
}

// The aura altar's armour pieces come with icon codes that make no picture
// path: each worn piece gets the sheet cell its name names (a helm, a
// breastplate, greaves, boots).
TEST_F(DemoIconsTest, TheAuraAltarsArmourShowsItsPieces) {
    const json reply = rpc("auraGetData", json::array());
    const json& doc = reply.contains("result") ? reply["result"] : reply;
    ASSERT_TRUE(doc.is_object() && doc["equipped"].is_array()) << reply.dump();
    int pieces = 0;
    for (const json& piece : doc["equipped"]) {
        if (!piece.contains("name")) continue;
        SCOPED_TRACE(piece.dump());
        ++pieces;
        EXPECT_GE(cellOfCode(piece), 96) << "not a piece of equipment of the sheet";
    }
    EXPECT_GE(pieces, 3);
}

// The expeditions' pets, destinations and running expeditions, sent without
// pictures, each get one of the demo's: a creature for a pet, a glyph of
// the sheet for a place.
TEST_F(DemoIconsTest, TheExpeditionsPetsAndPlacesHavePictures) {
    const json reply = rpc("expedicaoMascote", json::array({{{"act", "info"}}}));
    const json& doc = reply.contains("result") ? reply["result"] : reply;
    ASSERT_TRUE(doc.is_object() && doc["pets"].is_array() && doc["dests"].is_array()) << reply.dump();
    std::vector<json> pictured;
    for (const char* list : {"pets", "dests"})
        for (const json& o : doc[list]) pictured.push_back(o);
    for (const json& slot : doc["slots"])
        if (slot.is_object()) {
            pictured.push_back(slot);
            for (const json& pet : slot["pets"]) pictured.push_back(pet);
        }
    ASSERT_GE(pictured.size(), 5u);
    for (const json& o : pictured) {
        SCOPED_TRACE(o.dump());
        const std::string path = iconPath(o.value("icon", ""));
        ASSERT_FALSE(path.empty());
        const ServedPicture picture = served(path);
        EXPECT_EQ(picture.status, 200);
        EXPECT_NE(picture.px, nullptr);
    }
}

// Every node of the pet talent board's pages, learned or not, shows a
// picture: a whole cell of the sheet (the talent learned there, or the one
// it holds while nothing is), never an empty box.
TEST_F(DemoIconsTest, EveryNodeOfThePetTalentBoardHasAPicture) {
    const json reply = rpc("initTalentPanelData", json::array());
    const json& doc = reply.contains("result") ? reply["result"] : reply;
    ASSERT_TRUE(doc.is_object() && doc["info"].is_object()) << reply.dump();
    for (int page = 1; page <= 4; ++page)
        for (int node = 1; node <= 9; ++node) {
            const std::string key = std::to_string(page * 10000 + node);
            SCOPED_TRACE(key);
            std::string ref;
            for (const char* table : {"tal", "empty"})
                if (ref.empty() && doc[table].is_object() && doc[table].contains(key))
                    ref = std::to_string(doc[table][key].get<long long>());
            ASSERT_FALSE(ref.empty()) << "the node holds nothing";
            ASSERT_TRUE(doc["info"].contains(ref)) << ref;
            EXPECT_GE(cellOfCode({{"iconCode", doc["info"][ref].value("icon", "")}}), 0);
        }
}

// With a figure in the art (a chest of one colour), the hard-stone seal
// window's figure is that figure, piece by piece: the breast's piece shows
// it, lightened, and only it; never the sheet's blank stone.
class DemoSealFigureTest : public DemoIconsTest {
protected:
    static constexpr std::uint8_t kChest[3] = {90, 40, 20};
    void writeArt(const std::filesystem::path& art) override {
        DemoIconsTest::writeArt(art);
        std::filesystem::create_directories(art / "animations" / "avatar" / "male");
        std::filesystem::create_directories(art / "images" / "avatar" / "male");
        std::vector<std::uint8_t> px;
        for (int i = 0; i < 32 * 64; ++i) px.insert(px.end(), {kChest[0], kChest[1], kChest[2], 255});
        std::ofstream(art / "images" / "avatar" / "male" / "chest.png", std::ios::binary) << encodePng(px, 32, 64);
        std::ofstream(art / "animations" / "avatar" / "male" / "leather_chest.txt")
            << "image=images/avatar/male/chest.png\n[stance]\nframes=1\nframe=0,6,0,0,32,64,16,60\n";
    }
};

TEST_F(DemoSealFigureTest, TheHardStoneSealsFigureIsAFigureOfTheArt) {
    const ServedPicture picture = served("/flash-hud/pedra-dura/piece-1.png");
    ASSERT_EQ(picture.status, 200);
    ASSERT_NE(picture.px, nullptr);
    const int w = picture.w, h = picture.h;
    const unsigned char* px = picture.px.get();
    int shown = 0, strays = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = px + i * 4;
        if (p[3] == 0) continue;
        ++shown;
        for (int c = 0; c < 3; ++c) strays += std::abs(p[c] - std::min(255, static_cast<int>(kChest[c] * 1.7))) > 2;
    }
    EXPECT_GT(shown, w * h / 2) << "the breast's piece shows little of the figure";
    EXPECT_EQ(strays, 0) << "pixels of another colour than the figure's";
}

// A sheet of opaque gradients and noise, so that its encoder uses every kind
// of PNG row filter: the demo's icon of cell k is that cell, every pixel
// doubled.
class DemoSheetTest : public DemoIconsTest {
protected:
    static std::uint8_t noise(int x, int y, int c) {
        // Gradients with a little jitter in some bands, pure noise in others:
        // each kind of row filter wins somewhere.
        const std::uint32_t hash = static_cast<std::uint32_t>(x * 73 + y * 151 + c * 89 + (x * y) % 23 * 37) * 2654435761u;
        if (y / 16 % 3 == 0) return static_cast<std::uint8_t>(hash >> 24);
        return static_cast<std::uint8_t>(x * (1 + c) + y * (3 - c) + (y / 16 % 3 == 1 ? (hash >> 29) : 0));
    }
    std::string sheet() const override {
        const int w = kCell * kColumns, h = kCell * kRows;
        std::vector<std::uint8_t> px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px.insert(px.end(), {noise(x, y, 0), noise(x, y, 1), noise(x, y, 2), 255});
        return encodePng(px, w, h);
    }
};

TEST_F(DemoSheetTest, AnIconIsItsCellOfTheSheetPixelForPixel) {
    for (const int k : {0, 9, 100, 255}) {
        const ServedPicture picture = served("/demo/icone/" + std::to_string(k) + ".png");
        ASSERT_EQ(picture.status, 200) << k;
        ASSERT_NE(picture.px, nullptr) << k;
        const int w = picture.w, h = picture.h;
        const unsigned char* px = picture.px.get();
        EXPECT_EQ(w, 2 * kCell);
        EXPECT_EQ(h, 2 * kCell);
        int wrong = 0;
        for (int y = 0; y < h && y < 2 * kCell; ++y)
            for (int x = 0; x < w && x < 2 * kCell; ++x)
                for (int c = 0; c < 3; ++c)
                    wrong += px[(y * w + x) * 4 + c] != noise(k % kColumns * kCell + x / 2, k / kColumns * kCell + y / 2, c);
        EXPECT_EQ(wrong, 0) << "cell " << k;
    }
}

}  // namespace
}  // namespace qz::test
