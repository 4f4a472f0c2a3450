// The local demo's faces, as the fake service serves them with the demo's
// art folder given (generated stand-in portraits and creatures, never the
// real art): every townsperson whose click opens a dialog carries an icon
// whose picture is one of the art's portraits, whole, and every fighter of
// the town's fight carries one for its target card: the opponents and the
// pets the creatures they are, the hero a portrait. The demo's interface
// folder, made as scripts/run makes it, shows a portrait of the art on the
// fantasy page too.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "assets/ContentHelpers.h"
#include "game/GameHelpers.h"
#include "hud/menus/Menus.h"
#include "support/DemoService.h"
#include "support/SourceDir.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
using Rgb = std::array<std::uint8_t, 3>;

std::string flatPng(int w, int h, Rgb c) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = c[0], px[i + 1] = c[1], px[i + 2] = c[2], px[i + 3] = 255;
    return encodePng(px, w, h);
}

// Portrait k of the art's men (k from 1) and of its women: a colour of its own.
Rgb portraitColour(bool woman, int k) {
    return {static_cast<std::uint8_t>(woman ? 200 : 40), static_cast<std::uint8_t>(6 * k), 150};
}
// The fight's creatures (their animation's name) and their colours.
const std::map<std::string, Rgb> kCreatures = {{"goblin", {200, 40, 30}},
                                               {"skeleton_mage", {220, 220, 200}},
                                               {"fire_ant", {240, 120, 20}},
                                               {"ice_ant", {60, 160, 240}}};

struct Picture {
    int status = 0, w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
};

Picture decode(int status, const std::string& bytes) {
    Picture out;
    out.status = status;
    int n = 0;
    out.px.reset(stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()), &out.w, &out.h, &n, 4));
    return out;
}

// What a picture shows: "portrait", "creature" (its solid pixels of one
// creature's colour and no other) or why it is neither.
std::string whatItShows(const Picture& p) {
    if (p.status != 200) return "HTTP " + std::to_string(p.status);
    if (!p.px) return "no picture";
    const unsigned char* px = p.px.get();
    const auto is = [&](int i, const Rgb& c) {
        return std::abs(px[i * 4] - c[0]) <= 2 && std::abs(px[i * 4 + 1] - c[1]) <= 2 && std::abs(px[i * 4 + 2] - c[2]) <= 2;
    };
    // A portrait is opaque and one portrait's colour throughout.
    for (const bool woman : {false, true})
        for (int k = 1; k <= 20; ++k) {
            int same = 0;
            for (int i = 0; i < p.w * p.h; ++i) same += px[i * 4 + 3] == 255 && is(i, portraitColour(woman, k));
            if (same == p.w * p.h) return "portrait";
        }
    for (const auto& [name, colour] : kCreatures) {
        int solid = 0, own = 0;
        for (int i = 0; i < p.w * p.h; ++i)
            if (px[i * 4 + 3] > 200) ++solid, own += is(i, colour);
        if (solid > p.w * p.h / 4 && own == solid) return "creature";
    }
    return "another picture (" + std::to_string(p.w) + "x" + std::to_string(p.h) + ")";
}

// The portrait colour most of a picture shows within the box (x0, y0)..(x1,
// y1), as "male<k>"/"female<k>", with its share of the box in `share`; empty
// when no portrait's.
std::string portraitIn(const Picture& p, int x0, int y0, int x1, int y1, double& share) {
    std::map<std::string, int> counts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* px = p.px.get() + (y * p.w + x) * 4;
            for (const bool woman : {false, true})
                for (int k = 1; k <= 20; ++k) {
                    const Rgb c = portraitColour(woman, k);
                    if (px[0] == c[0] && px[1] == c[1] && px[2] == c[2])
                        ++counts[(woman ? "female" : "male") + std::to_string(k)];
                }
        }
    std::string best;
    int most = 0;
    for (const auto& [name, n] : counts)
        if (n > most) best = name, most = n;
    share = static_cast<double>(most) / ((x1 - x0) * (y1 - y0));
    return best;
}

class DemoPortraitsTest : public DemoServiceTest {
protected:
    void writeArt(const std::filesystem::path& art) override {
        std::filesystem::create_directories(art / "images" / "portraits");
        for (const bool woman : {false, true})
            for (int k = 1; k <= (woman ? 15 : 20); ++k) {
                char name[32];
                std::snprintf(name, sizeof name, "%s%02d.png", woman ? "female" : "male", k);
                std::ofstream(art / "images" / "portraits" / name, std::ios::binary) << flatPng(64, 64, portraitColour(woman, k));
            }
        // An icon sheet of two cells (the interface folder's window icon is one).
        std::filesystem::create_directories(art / "images" / "icons");
        std::ofstream(art / "images" / "icons" / "icons.png", std::ios::binary) << flatPng(64, 32, {90, 90, 90});
        // The creatures: a 16 x 16 figure each, of its own colour.
        std::filesystem::create_directories(art / "animations" / "enemies");
        std::filesystem::create_directories(art / "images" / "enemies");
        for (const auto& [creature, colour] : kCreatures) {
            std::ofstream(art / "animations" / "enemies" / (creature + ".txt"))
                << "image=images/enemies/" << creature << ".png\n[stance]\nframes=1\nframe=0,0,0,0,16,16,8,15\n";
            std::ofstream(art / "images" / "enemies" / (creature + ".png"), std::ios::binary) << flatPng(16, 16, colour);
        }
    }

    // What the picture of an icon code shows, through the client's own path of it.
    std::string iconShows(const json& holder) {
        const std::string path = iconPath(holder.value("iconCode", ""));
        if (path.empty()) return "no icon";
        const HttpResponse r = http->get(path, kPaintedReplyMs);
        return whatItShows(decode(r.status, r.body)) + " at " + path;
    }

    // The demo's interface folder, made as scripts/run makes it.
    std::filesystem::path demoInterface() {
        const std::filesystem::path ui = root.parent_path() / (root.filename().string() + "-ui");
        const std::string convert = "python3 '" + sourceDir() + "/tests/service/demo_art.py' ui '" + root.string() +
                                    "' '" + sourceDir() + "/ui' '" + ui.string() + "'";
        EXPECT_EQ(std::system(convert.c_str()), 0) << convert;
        return ui;
    }
    static Picture readPicture(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return decode(in ? 200 : 404, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    void TearDown() override {
        std::filesystem::remove_all(root.parent_path() / (root.filename().string() + "-ui"));
        DemoServiceTest::TearDown();
    }

    static std::vector<json> eventArgs(const json& reply, const std::string& name) {
        std::vector<json> found;
        const json events = reply.is_object() && reply.contains("envelope") ? reply["envelope"].value("events", json())
                                                                            : json();
        if (!events.is_array()) return found;
        for (const json& e : events)
            if (e.value("name", "") == name && e["args"].is_array() && !e["args"].empty()) found.push_back(e["args"][0]);
        return found;
    }
};

TEST_F(DemoPortraitsTest, EveryTownspersonWithADialogShowsAPortraitOfTheArt) {
    std::vector<json> npcs;
    for (int i = 0; i < 5 && npcs.empty(); ++i)
        for (const json& list : eventArgs(post("/api/poll", json::object()), "onCreateNpcs"))
            for (const auto& [id, npc] : list.items()) npcs.push_back(npc);
    ASSERT_FALSE(npcs.empty()) << "no townsperson came after the entry";
    int dialogs = 0;
    for (const json& npc : npcs) {
        const json id = npc.value("nid", json());
        if (!id.is_number_integer()) continue;
        if (eventArgs(rpc("clickNpc", json::array({nullptr, id})), "npcFuncInit").empty()) continue;
        ++dialogs;
        EXPECT_EQ(iconShows(npc).rfind("portrait", 0), 0u) << npc.value("name", "") << ": " << iconShows(npc);
    }
    EXPECT_GE(dialogs, 3) << "the guard, the portal and the silver-pets man open dialogs";
}

TEST_F(DemoPortraitsTest, EveryFighterOfTheTownsFightHasACardPicture) {
    const json reply = rpc("clickNpc", json::array({nullptr, 5301}));
    std::vector<json> starts = eventArgs(reply, "onBattleStart");
    for (int i = 0; i < 5 && starts.empty(); ++i) starts = eventArgs(post("/api/poll", json::object()), "onBattleStart");
    ASSERT_EQ(starts.size(), 1u) << reply.dump();
    const json& fighters = starts[0]["cList"];
    ASSERT_TRUE(fighters.is_object()) << starts[0].dump();
    const std::map<std::string, std::string> expected = {
        {"0", "creature"}, {"1", "creature"}, {"10", "portrait"}, {"15", "creature"}};
    for (const auto& [position, shows] : expected) {
        ASSERT_TRUE(fighters.contains(position)) << position;
        const std::string found = iconShows(fighters[position]);
        EXPECT_EQ(found.rfind(shows, 0), 0u) << position << " " << fighters[position].value("name", "") << ": " << found;
    }
}

TEST_F(DemoPortraitsTest, TheFantasyPageOfTheDemosInterfaceShowsAPortraitOfTheArt) {
    const Picture picture = readPicture(demoInterface() / "web" / "fantasy-traje.png");
    ASSERT_NE(picture.px, nullptr);
    // The page's picture keeps its size; its lower half is one portrait.
    EXPECT_EQ(picture.w, 360);
    EXPECT_EQ(picture.h, 400);
    double share = 0;
    EXPECT_NE(portraitIn(picture, 0, picture.h / 2, picture.w, picture.h, share), "");
    EXPECT_GT(share, 0.9) << "the lower half is not one portrait of the art";
}

// The character select's stage shows a class's splash; in the demo it is
// the face the class's cards show, the same person.
TEST_F(DemoPortraitsTest, EachClassSplashIsTheFaceOfItsCards) {
    const std::filesystem::path ui = demoInterface();
    // Men and women of classes whose portrait numbers differ from their ids,
    // and the sorceress, a woman whatever the gender.
    const struct {
        int classId, gender;
    } cases[] = {{1, 0}, {2, 1}, {3, 0}, {6, 1}, {8, 0}};
    for (const auto& [classId, gender] : cases) {
        const std::string splashPath = classSplashPath(classId, gender);
        SCOPED_TRACE(splashPath);
        const Picture card = readPicture(ui / classPortraitPath(classId, gender));
        ASSERT_NE(card.px, nullptr) << classPortraitPath(classId, gender);
        double cardShare = 0;
        const std::string face = portraitIn(card, 0, 0, card.w, card.h, cardShare);
        ASSERT_GT(cardShare, 0.9) << classPortraitPath(classId, gender);
        const HttpResponse r = http->get("/" + splashPath, kPaintedReplyMs);
        const Picture splash = decode(r.status, r.body);
        ASSERT_NE(splash.px, nullptr) << r.status;
        // Its middle, as high as the picture: a square portrait.
        double share = 0;
        EXPECT_EQ(portraitIn(splash, splash.w / 2 - splash.h / 2 + 2, 0, splash.w / 2 + splash.h / 2 - 2, splash.h, share),
                  face);
        EXPECT_GT(share, 0.9);
    }
}

}  // namespace
}  // namespace qz::test
