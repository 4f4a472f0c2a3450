// The local demo's fight and pets, as the fake service serves them with the
// demo's art folder given (a generated stand-in, never the real art): a
// click on a monster of the map starts a fight in which every fighter beside
// the player, the pet and the reserve pet that switches in after it falls
// included, carries a creature figure of the demo, so that none is drawn as
// the egg of a figure still loading; a pet's icon is its creature, and so is
// the picture of the mount the character wears; and no other player stands
// so near the start point that its name covers the player's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include <string>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "assets/ContentHelpers.h"
#include "battle/AutoBattle.h"
#include "game/GameHelpers.h"
#include "net/HttpClient.h"
#include "support/DemoService.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class DemoFightTest : public DemoServiceTest {
protected:
    static constexpr std::uint8_t kAnt[3] = {200, 40, 160};
    static constexpr std::uint8_t kWyvern[3] = {30, 170, 90};
    static constexpr std::uint8_t kRedWyvern[3] = {190, 60, 30};
    static constexpr std::uint8_t kMinotaur[3] = {120, 90, 200};
    static constexpr std::uint8_t kZombie[3] = {60, 200, 220};
    static constexpr std::uint8_t kHead[3] = {230, 210, 40};

    void writeArt(const std::filesystem::path& art) override {
        // The first pet's creature: one standing frame, an 8 x 8 square of one colour.
        std::filesystem::create_directories(art / "animations" / "enemies");
        std::filesystem::create_directories(art / "images" / "enemies");
        std::ofstream(art / "animations" / "enemies" / "fire_ant.txt")
            << "image=images/enemies/fire_ant.png\n[stance]\nframes=1\nframe=0,0,0,0,8,8,4,7\n";
        std::ofstream(art / "images" / "enemies" / "fire_ant.png", std::ios::binary)
            << solidPng(8, 8, kAnt[0], kAnt[1], kAnt[2], 255);
        std::ofstream(art / "animations" / "enemies" / "wyvern.txt")
            << "image=images/enemies/wyvern.png\n[stance]\nframes=1\nframe=0,6,0,0,8,8,4,7\n";
        std::ofstream(art / "images" / "enemies" / "wyvern.png", std::ios::binary)
            << solidPng(8, 8, kWyvern[0], kWyvern[1], kWyvern[2], 255);
        // The dragons' creature, standing in every direction.
        std::ofstream dragon(art / "animations" / "enemies" / "wyvern_fire.txt");
        dragon << "image=images/enemies/wyvern_fire.png\n[stance]\nframes=1\n";
        for (int direction = 0; direction < 8; ++direction) dragon << "frame=0," << direction << ",0,0,8,8,4,7\n";
        dragon.close();
        std::ofstream(art / "images" / "enemies" / "wyvern_fire.png", std::ios::binary)
            << solidPng(8, 8, kRedWyvern[0], kRedWyvern[1], kRedWyvern[2], 255);
        // Every head the classes' looks wear, for both folders: one colour.
        for (const char* folder : {"male", "female"}) {
            std::filesystem::create_directories(art / "animations" / "avatar" / folder);
            std::filesystem::create_directories(art / "images" / "avatar" / folder);
            for (const char* head : {"head_short", "mage_hood", "chain_coif"}) {
                const std::string stem = std::string(folder) + "/" + head;
                std::ofstream anim(art / "animations" / "avatar" / (stem + ".txt"));
                anim << "image=images/avatar/" << stem << ".png\n[stance]\nframes=1\n";
                for (int direction = 0; direction < 8; ++direction) anim << "frame=0," << direction << ",0,0,8,8,4,7\n";
                std::ofstream(art / "images" / "avatar" / (stem + ".png"), std::ios::binary)
                    << solidPng(8, 8, kHead[0], kHead[1], kHead[2], 255);
            }
        }
        // The titans' and the shadows' creatures, standing in every direction.
        for (const auto& [name, colour] : {std::pair{"minotaur", kMinotaur}, std::pair{"zombie", kZombie}}) {
            std::ofstream anim(art / "animations" / "enemies" / (std::string(name) + ".txt"));
            anim << "image=images/enemies/" << name << ".png\n[stance]\nframes=1\n";
            for (int direction = 0; direction < 8; ++direction) anim << "frame=0," << direction << ",0,0,8,8,4,7\n";
            std::ofstream(art / "images" / "enemies" / (std::string(name) + ".png"), std::ios::binary)
                << solidPng(8, 8, colour[0], colour[1], colour[2], 255);
        }
    }

    // The share of the picture at `path` drawn opaque in `colour`, from 0 to
    // 1, and the picture's size; -1 when the service gives no picture there.
    double shareOf(const std::string& path, const std::uint8_t (&colour)[3], int& w, int& h) {
        const HttpResponse r = http->get(path, kPaintedReplyMs);
        if (r.status != 200) return -1;
        int n = 0;
        unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(r.body.data()),
                                                  static_cast<int>(r.body.size()), &w, &h, &n, 4);
        if (!px) return -1;
        int same = 0;
        for (int i = 0; i < w * h; ++i)
            same += px[i * 4] == colour[0] && px[i * 4 + 1] == colour[1] && px[i * 4 + 2] == colour[2] && px[i * 4 + 3] == 255;
        stbi_image_free(px);
        return w * h > 0 ? static_cast<double>(same) / (w * h) : -1;
    }

    // Starts the fight as a click on the first monster does.
    void startFight() {
        const json click = rpc("clickNpc", json::array({nullptr, 5301}));
        bool started = false;
        for (const json& e : click["envelope"]["events"]) started |= e.value("name", "") == "onBattleStart";
        ASSERT_TRUE(started) << click.dump();
    }
    // Sends one round's commands; the reply's result says whether the service took them.
    bool send(const json& commands) {
        const json reply = rpc("battleUpdateCmd", json::array({nullptr, commands}));
        return reply["ok"] == true && reply["result"].value("ok", false);
    }
    // The play lists pushed since the last poll.
    std::vector<json> playLists() {
        std::vector<json> out;
        const json polled = post("/api/poll", json::object());
        for (const json& e : polled["envelope"]["events"])
            if (e.value("name", "") == "onBattlePlayList") out.push_back(e["args"][0]);
        return out;
    }
    // The automatic command as the client sends it with the default settings.
    static json automatic(int turn) {
        json c = defaultAutoBattleSettings();
        c.erase("pets");
        c.erase("petId");
        c.update({{"enabled", true}, {"autoBattle", true}, {"hpThreshold", 50}, {"mpThreshold", 35},
                  {"hpItemInstanceId", 0}, {"mpItemInstanceId", 0}, {"autoDefence", false}, {"turn", turn}});
        return c;
    }
    // The "result" of the round's end entry; 0 while the fight goes on.
    static int endOf(const json& groups) {
        int result = 0;
        for (const json& group : groups)
            for (const json& step : group)
                if (step.is_object() && step.value("end", 0) != 0) result = step.value("result", 0);
        return result;
    }
    // The positions struck in the round's hits.
    static std::set<int> struck(const json& groups) {
        std::set<int> out;
        for (const json& group : groups)
            for (const json& step : group)
                if (step.is_object() && step.value("bid", 0) == 5) out.insert(step.value("sid", -1));
        return out;
    }
};

TEST_F(DemoFightTest, EveryFighterBesideThePlayerHasAFigure) {
    const json click = rpc("clickNpc", json::array({nullptr, 5301}));
    json start;
    for (const json& e : click["envelope"]["events"])
        if (e.value("name", "") == "onBattleStart") start = e["args"][0];
    ASSERT_TRUE(start.is_object()) << click.dump();
    for (const auto& [position, fighter] : start["cList"].items()) {
        if (fighter.value("type", 0) == 2) continue;  // the player's own body
        EXPECT_FALSE(fighter.value("resCode", "").empty()) << position << ": " << fighter.dump();
    }

    // Round 1 and 2: the pet falls in the second and the reserve pet comes in.
    for (int turn = 1; turn <= 2; ++turn) {
        const json command = {{"action", -10}, {"tid", 0}, {"turn", turn}};
        ASSERT_EQ(rpc("battleUpdateCmd", json::array({nullptr, json::array({command, command})}))["ok"], true);
    }
    const json polled = post("/api/poll", json::object());
    json switched;
    for (const json& e : polled["envelope"]["events"])
        if (e.value("name", "") == "onBattlePlayList")
            for (const json& group : e["args"][0])
                for (const json& step : group)
                    if (step.is_object() && step.value("bid", 0) == 10110) switched = step["sSObj"];
    ASSERT_TRUE(switched.is_object()) << polled.dump();
    EXPECT_FALSE(switched.value("psInRes", "").empty()) << switched.dump();
}

// On "Auto" the client answers each prompt with one settings object and no
// action: the service picks the player's and the pet's strikes and plays
// every round, the opponents falling, to the fight's end.
TEST_F(DemoFightTest, AutomaticTurnsPlayTheFightToItsEnd) {
    startFight();
    std::set<int> hit;
    int result = 0, turn = 1;
    for (; turn <= 12 && result == 0; ++turn) {
        ASSERT_TRUE(send(json::array({automatic(turn)}))) << "turn " << turn;
        const std::vector<json> lists = playLists();
        ASSERT_EQ(lists.size(), 1u) << "turn " << turn;
        for (int p : struck(lists[0])) hit.insert(p);
        result = endOf(lists[0]);
    }
    EXPECT_EQ(result, 1) << "no end after " << turn - 1 << " turns";
    EXPECT_TRUE(hit.count(0) && hit.count(1)) << "both opponents were struck";
    // Over: the last word ends the fight on the map, and no command is taken now.
    EXPECT_FALSE(send(json::array({automatic(turn)})));
}

// A turn the player leaves to its deadline is defended (the client sends the
// defence itself), "Fugir" ends the fight at once as a flight, and a pet's
// automatic command beside the player's held one is played as the pet's.
TEST_F(DemoFightTest, ADefenceAFlightAndAHeldCommandEndAsTheyShould) {
    startFight();
    const json defence = {{"action", -20}, {"tid", 0}, {"id", 0}, {"level", 0}, {"turn", 1}};
    ASSERT_TRUE(send(json::array({defence, defence})));
    std::vector<json> lists = playLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(endOf(lists[0]), 0);
    EXPECT_EQ(struck(lists[0]), std::set<int>{10}) << lists[0].dump();  // only the opponents struck

    const json attack = {{"action", -10}, {"tid", 0}, {"id", 0}, {"level", 0}, {"turn", 2}};
    ASSERT_TRUE(send(json::array({attack, automatic(2)})));
    lists = playLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(struck(lists[0]).count(0)) << lists[0].dump();

    const json flight = {{"action", -30}, {"tid", 0}, {"id", 0}, {"level", 0}, {"turn", 3}};
    ASSERT_TRUE(send(json::array({flight})));
    lists = playLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(endOf(lists[0]), 3) << lists[0].dump();
    EXPECT_TRUE(struck(lists[0]).empty()) << lists[0].dump();
    ASSERT_EQ(rpc("battlePlayEnd", json::array({nullptr}))["ok"], true);
    bool onMap = false;
    const json polled = post("/api/poll", json::object());
    for (const json& e : polled["envelope"]["events"])
        onMap |= e.value("name", "") == "onSetCharState" && e["args"][0].value("state", 0) == 1;
    EXPECT_TRUE(onMap);
}

// The pet list's first pet ("iconCode" 5010100000039, the client's
// "/icon/CRE_000039.wav") has the stand-in creature as its icon, whole.
TEST_F(DemoFightTest, APetsIconIsItsCreature) {
    int w = 0, h = 0;
    const double creature = shareOf("/icon/CRE_000039.wav", kAnt, w, h);
    ASSERT_GE(creature, 0.0) << "not a picture";
    EXPECT_EQ(w, h);
    // The creature's square fills the icon.
    EXPECT_EQ(creature, 1.0) << w << " x " << h;
}

// A soul of the divination window ("almas/<code>.png") is one of the demo's
// creatures, whole, never a generated disc.
TEST_F(DemoFightTest, ADivinationSoulIsACreature) {
    for (const char* code : {"1001", "1002", "1003"}) {
        SCOPED_TRACE(code);
        const std::string path = std::string("/assets/ui/adivinhacao/almas/") + code + ".png";
        int w = 0, h = 0;
        double share = 0.0;
        for (const auto* colour : {&kAnt, &kWyvern, &kRedWyvern, &kMinotaur, &kZombie})
            share = std::max(share, shareOf(path, *colour, w, h));
        EXPECT_EQ(share, 1.0) << w << " x " << h;
    }
}

// The pet window's portrait shows a pet's idle frames in a box whose middle
// is the frames' middle: a pet of the list stands as its icon's creature,
// whole and about the middle of its frames, not on their foot line.
TEST_F(DemoFightTest, APetStandsAsItsCreatureInTheMiddleOfItsFrames) {
    ASSERT_EQ(rpc("initViewPetMngP", json::array({nullptr}))["ok"], true);
    const json polled = post("/api/poll", json::object());  // the list comes as a push
    json list;
    for (const json& e : polled["envelope"]["events"])
        if (e.value("name", "") == "onInitViewPetMngP") list = e["args"][0]["list"];
    ASSERT_TRUE(list.is_array() && !list.empty()) << polled.dump();
    const json& first = list[0];
    ASSERT_EQ(first.value("iconCode", ""), "5010100000039") << "the fire ant's pet leads the list";
    const std::string code = first.value("resCode", "");
    ASSERT_FALSE(code.empty()) << first.dump();
    for (const char* motion : {"idle/0/0", "idle/3/5"}) {
        const std::string path = "/npc-motions/" + code + "/" + motion + ".png?v=npc-hd-v42";
        const HttpResponse r = http->get(path, kPaintedReplyMs);
        ASSERT_EQ(r.status, 200) << path;
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(r.body.data()),
                                                  static_cast<int>(r.body.size()), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << path;
        int top = h, bottom = -1, left = w, right = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = px + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
                if (p[0] == kAnt[0] && p[1] == kAnt[1] && p[2] == kAnt[2] && p[3] == 255) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
            }
        stbi_image_free(px);
        ASSERT_GE(bottom, 0) << path << ": not the creature";
        EXPECT_LE(std::abs((top + bottom + 1) / 2 - h / 2), 1) << path << ": rows " << top << ".." << bottom;
        EXPECT_LE(std::abs((left + right + 1) / 2 - w / 2), 1) << path << ": columns " << left << ".." << right;
    }
}

// The character sheet's mount tab shows the worn skin's picture.
TEST_F(DemoFightTest, TheWornMountsPictureIsACreature) {
    const json reply = rpc("getMountList", json::array({nullptr}));
    const json& list = reply["result"];
    ASSERT_TRUE(list.is_object() && list["skins"].is_array()) << reply.dump();
    std::string code;
    for (const json& skin : list["skins"])
        if (skin.value("id", 0) == list.value("equip", -1)) code = skin.value("iconCode", "");
    ASSERT_FALSE(code.empty()) << reply.dump();
    int w = 0, h = 0;
    const double creature = shareOf(iconPath(code), kWyvern, w, h);
    ASSERT_GE(creature, 0.0) << "no picture at " << iconPath(code);
    EXPECT_EQ(creature, 1.0) << "the mount's picture is not the creature's: " << iconPath(code);
}

// A boss of the bestiary is the creature its name says, never a townsman:
// "Dragão Ancião" stands as the dragons' creature in the window's figure
// and shows it as its picture.
TEST_F(DemoFightTest, ABossIsTheCreatureOfItsName) {
    const json reply = rpc("bossDailyGetData", json::array({nullptr}));
    std::string code;
    for (const json& boss : reply["result"]["bossConfig"]["bosses"])
        if (boss.value("name", "") == "Dragão Ancião") code = boss.value("panelResCode", "");
    ASSERT_FALSE(code.empty()) << reply.dump();
    int w = 0, h = 0;
    EXPECT_GT(shareOf("/npc-motions/" + code + "/idle/1/0.png", kRedWyvern, w, h), 0.0) << "the figure is no dragon";
    EXPECT_EQ(shareOf(iconPath(code), kRedWyvern, w, h), 1.0) << "the picture is no dragon: " << iconPath(code);
}

// So do a boss the service gives a raw figure of its own ("Titã de Gelo")
// and one it gives no figure at all ("Sombra Errante"): each has the
// creature's figure, drawn as the bestiary draws its other bosses.
TEST_F(DemoFightTest, EveryBossOfTheBestiaryWhoseNameSaysACreatureStandsAsIt) {
    const json reply = rpc("bossDailyGetData", json::array({nullptr}));
    struct Case {
        const char* name;
        const std::uint8_t (&colour)[3];
    };
    for (const Case& c : {Case{"Titã de Gelo", kMinotaur}, Case{"Sombra Errante", kZombie}}) {
        SCOPED_TRACE(c.name);
        const json* found = nullptr;
        for (const json& boss : reply["result"]["bossConfig"]["bosses"])
            if (boss.value("name", "") == c.name) found = &boss;
        ASSERT_NE(found, nullptr) << reply.dump();
        EXPECT_FALSE(found->contains("panelRaw")) << found->dump();
        const std::string code = found->value("panelResCode", "");
        ASSERT_FALSE(code.empty()) << found->dump();
        int w = 0, h = 0;
        EXPECT_GT(shareOf("/npc-motions/" + code + "/idle/1/0.png", c.colour, w, h), 0.0) << code;
    }
}

// An outfit (the ranking's podium wears two) is one of the demo's
// characters, in its frames and its still picture, never a flat rectangle.
TEST_F(DemoFightTest, AnOutfitIsACharacterOfTheDemo) {
    for (const char* path : {"/fashion-motions/2060100002/idle/0/0.png", "/fashion-motions/2060100005/walk/3/4.png",
                             "/fashion-skins/2060100002.png"}) {
        int w = 0, h = 0;
        EXPECT_GT(shareOf(path, kHead, w, h), 0.0) << path;
    }
}

// A weapon's frames over a body of the demo are clear (its bodies hold their
// class's weapon themselves), never a flat rectangle over the figure, and so
// are wings (the art has none, DemoIconsTest.cpp); flying mounts keep theirs.
TEST_F(DemoFightTest, AWeaponOverADemoBodyIsClear) {
    const HttpResponse r = http->get(
        "/weapon-bundles/2070470/idle/2/3.png?weaponRenderer=4&weaponFrame=3&frameWidth=200&frameHeight=200&midX=100",
        kPaintedReplyMs);
    ASSERT_EQ(r.status, 200);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(r.body.data()),
                                              static_cast<int>(r.body.size()), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 200);
    int shown = 0;
    for (int i = 0; i < w * h; ++i) shown += px[i * 4 + 3] != 0;
    EXPECT_EQ(shown, 0);
    stbi_image_free(px);
    const HttpResponse mount = http->get(
        "/weapon-bundles/2070470/idle/2/3.png?flyer=1&av=1&frameWidth=200&frameHeight=200&midX=100", kPaintedReplyMs);
    EXPECT_EQ(mount.status, 200);
    EXPECT_NE(mount.body, r.body);
}

// A pet's skin of the wardrobe stands as the creature its name says.
TEST_F(DemoFightTest, APetSkinIsTheCreatureOfItsName) {
    const json reply = rpc("getVestiarioData", json::array({nullptr}));
    std::string code;
    std::function<void(const json&)> find = [&](const json& v) {
        if (v.is_object() && v.value("name", "") == "Dragão de Jade" && v.contains("resCode"))
            code = v["resCode"].is_string() ? v["resCode"].get<std::string>() : v["resCode"].dump();
        if (v.is_structured())
            for (const json& child : v) find(child);
    };
    find(reply);
    ASSERT_FALSE(code.empty()) << reply.dump();
    int w = 0, h = 0;
    EXPECT_GT(shareOf("/npc-motions/" + code + "/idle/1/0.png", kRedWyvern, w, h), 0.0) << "skin figure " << code;
}

// The awakening's stage picture is a creature (its sixth stage the wyvern).
TEST_F(DemoFightTest, AnAwakeningStageIsACreature) {
    int w = 0, h = 0;
    EXPECT_GT(shareOf("/flash-hud/awaken/sense6_3.png", kWyvern, w, h), 0.0);
}

TEST_F(DemoFightTest, NoOtherPlayerStandsOnThePlayersName) {
    const json reply = post("/api/presence", json::object());
    ASSERT_TRUE(reply["players"].is_array()) << reply.dump();
    EXPECT_FALSE(reply["players"].empty());
    for (const json& p : reply["players"]) {
        const double dx = p.value("posX", 0.0) - 500.0, dy = p.value("posY", 0.0) - 400.0;
        // A name label is about 120 units wide and 20 high at the map's scale.
        EXPECT_FALSE(std::abs(dx) < 120.0 && std::abs(dy) < 40.0) << p.dump();
    }
}

}  // namespace
}  // namespace qz::test
