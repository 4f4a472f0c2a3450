// The real client after a fight that raises the level from 12 to 13: the
// character window and the wedding journey, opened after the fight at
// 800x600, read the new level, as the head-up display does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class LevelEverywhereEndToEndTest : public LeanEndToEndTest<> {
protected:
    // The text runs the n-th "text:KEY" step logged (0 the first).
    std::vector<std::string> shownText(const std::string& key, int n) {
        std::vector<std::string> runs;
        const std::string text = log(), run = "OPEN-TEXT " + key + ": ", end = "OPEN-TEXT " + key + " fim";
        int seen = 0;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t next = text.find('\n', at);
            if (next == std::string::npos) next = text.size();
            const std::string line = text.substr(at, next - at);
            at = next + 1;
            if (const std::size_t r = line.find(run); r != std::string::npos) {
                if (seen == n) runs.push_back(line.substr(r + run.size()));
            } else if (line.find(end) != std::string::npos) {
                if (seen++ == n) return runs;
            }
        }
        return {};
    }
    static std::string joined(const std::vector<std::string>& runs) {
        std::string out;
        for (const std::string& r : runs) out += "[" + r + "]";
        return out;
    }
};

TEST_F(LevelEverywhereEndToEndTest, AfterALevelUpTheCharacterWindowAndTheWeddingJourneyReadTheNewLevel) {
    // 4000 of the level's 5000: the fight's 1500 raise the level to 13.
    service.control(R"({"op": "sheet-set", "cid": 101, "props": {"expWithin": 4000}})");
    service.control(R"({"op": "marriage-set", "stage": 3, "inJourney": true})");
    const std::string byHand =
        "ui:b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap";
    // Each window is read before the fight too, so a level the windows
    // always showed as 13 would not pass.
    ASSERT_TRUE(start({"QZ_BATTLE_LOG=1", "QZ_WINDOW=800x600", "QZ_BATTLE_DO=" + byHand,
                       "QZ_OPEN_SEQ=char,press:char:mode:3,nada,text:char,char,marriage,wait:marriage,text:marriage,key:Escape,nada,"
                       "wait:battle,wait:!battle,nada,char,press:char:mode:3,nada,text:char,char,marriage,wait:marriage,"
                       "text:marriage,nada"}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("OPEN-TEXT marriage fim") != std::string::npos; }, 240))
        << log();
    ASSERT_TRUE(client.waitUntil(
        [&] { return json::parse(service.control(R"({"op": "battle-start"})"))["started"] == 1; }, 120))
        << log();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("BATALHA fechada (resultado 1)") != std::string::npos; }, 240))
        << log();
    ASSERT_TRUE(client.waitUntil([&] { return !shownText("marriage", 1).empty(); }, 240)) << log();

    struct Read {
        const char* key;
        int step;
        const char* level;
    };
    const Read reads[] = {{"char", 0, "12"}, {"char", 1, "13"}};
    for (const Read& r : reads) {
        const std::vector<std::string> runs = shownText(r.key, r.step);
        // The level's value follows its label (the level-up button, also
        // "Nível", comes after it).
        std::string level;
        for (std::size_t i = 0; i + 1 < runs.size() && level.empty(); ++i)
            if (runs[i] == "Nível") level = runs[i + 1];
        EXPECT_EQ(level, r.level) << r.key << " " << r.step << ": " << joined(runs);
    }
    const Read journeys[] = {{"marriage", 0, "Nv 12  ·  você"}, {"marriage", 1, "Nv 13  ·  você"}};
    for (const Read& r : journeys) {
        const std::string runs = joined(shownText(r.key, r.step));
        EXPECT_NE(runs.find(std::string("[") + r.level + "]"), std::string::npos) << r.step << ": " << runs;
    }
}

}  // namespace
}  // namespace qz::test
