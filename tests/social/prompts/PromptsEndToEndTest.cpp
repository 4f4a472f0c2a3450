// The real program against the fake service: the service asks its prompt
// once the character is in the map, the step script answers it in the shared
// dialog (or the chat input) as a player would, and the service hears the
// answer with its exact arguments. The screenshots of the steps are kept
// under "shots".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::prompts_e2e {
namespace {

using json = nlohmann::json;

struct PromptRun {
    const char* name;
    const char* kind;    // the prompt the service pushes
    const char* steps;   // QZ_OPEN_SEQ after the pause that waits for it
    const char* method;  // the answer the service must hear
    const char* args;
};

// Each answer is given twice: when the push came late the first try finds no
// dialog, and once answered the dialog is gone so the second does nothing.
const PromptRun kPromptRuns[] = {
    {"intimacy", "intimacy",
     "mset:m-in=Ana,mset:m-qty=3,press:modal:go,espera,espera,mset:m-in=Ana,mset:m-qty=3,press:modal:go,espera",
     "useIntimacyItem", R"([null, "Ana", 3, 30101])"},
    {"no_speaker", "nospeaker", "press:modal:go,espera,espera,press:modal:go,espera", "say",
     R"([null, 1, "Vendo espada rara!", {"buySpeaker": true, "bagCurrency": {"gold": "paper"}}])"},
    {"radar_search", "radar", "mset:m-in=guarda,press:modal:find,espera,espera,mset:m-in=guarda,press:modal:find,espera",
     "useItem", R"([null, {"instanceId": 7301, "query": "guarda"}])"},
};

void PrintTo(const PromptRun& r, std::ostream* os) { *os << r.name; }

class PromptsEndToEndTest : public EndToEndTest<::testing::TestWithParam<PromptRun>> {
protected:
    std::vector<json> answers(const std::string& method) {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "prompts-log"})"), nullptr, false);
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
    // The map has finished loading: the prompt can come.
    bool inMap() const { return log().find("CARREGAMENTO mapa 1001") != std::string::npos; }
    void ask(const std::string& kind) {
        service.control(json{{"op", "prompts-push"}, {"kind", kind}}.dump());
    }
};

TEST_P(PromptsEndToEndTest, TheServiceHearsTheAnswer) {
    const PromptRun& run = GetParam();
    ASSERT_TRUE(start({"QZ_WINDOW=800x600",
                       std::string("QZ_OPEN_SEQ=espera,espera,espera,") + run.steps, shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return inMap(); }, 180)) << log();
    ask(run.kind);
    ASSERT_TRUE(client.waitUntil([&] { return !answers(run.method).empty(); }, 180)) << log();
    const std::vector<json> heard = answers(run.method);
    ASSERT_EQ(heard.size(), 1u) << json(heard).dump();
    EXPECT_EQ(heard[0], json::parse(run.args));
    EXPECT_EQ(log().find("excecao ignorada"), std::string::npos);
    EXPECT_EQ(client.stop().code, 0);
}

INSTANTIATE_TEST_SUITE_P(Prompts, PromptsEndToEndTest, ::testing::ValuesIn(kPromptRuns),
                         [](const auto& info) { return std::string(info.param.name); });

class PromptsTravelEndToEndTest : public EndToEndTest<> {
protected:
    bool inMap() const { return log().find("CARREGAMENTO mapa 1001") != std::string::npos; }
};

// The radar finds the guard of this map and "Ir" walks the player to him; a
// super speaker's line comes back from the service pinned above the chat.
TEST_F(PromptsTravelEndToEndTest, TheRadarWalksToTheMatchAndTheSpeakerLineIsPinned) {
    ASSERT_TRUE(start({"QZ_WINDOW=800x600",
                       "QZ_OPEN_SEQ=espera,espera,espera,mset:m-in=guarda,press:modal:find,espera,espera,"
                       "press:modal:go:0,espera,espera,espera,type:Festa na praça,press:Return,espera,espera,espera",
                       shotsEnv()}))
        << client.error();
    auto calls = [&](const char* method) {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        if (log.is_object() && log["log"].is_array())
            for (const json& entry : log["log"])
                if (entry.value("path", "") == "/api/rpc" && entry["body"].is_object() &&
                    entry["body"].value("method", "") == method)
                    out.push_back(entry["body"]["args"]);
        return out;
    };
    ASSERT_TRUE(client.waitUntil([&] { return inMap(); }, 180)) << log();
    service.control(R"({"op": "prompts-push", "kind": "radar"})");
    ASSERT_TRUE(client.waitUntil([&] { return !calls("useItem").empty(); }, 180)) << log();
    const std::size_t movesBefore = calls("udcr").size();
    // The walk toward the guard (380, 560) goes out as moves.
    ASSERT_TRUE(client.waitUntil([&] { return calls("udcr").size() > movesBefore; }, 120)) << log();

    // Then the super speaker: armed by the service, the typed line goes out with the item.
    service.control(R"({"op": "prompts-push", "kind": "superspeaker"})");
    ASSERT_TRUE(client.waitUntil([&] {
        const json chat = json::parse(service.control(R"({"op": "chat-log"})"), nullptr, false);
        return chat.is_object() && chat["speaker"].is_array() && !chat["speaker"].empty();
    }, 180)) << log();
    const json chat = json::parse(service.control(R"({"op": "chat-log"})"));
    EXPECT_EQ(chat["speaker"][0]["instanceId"], 9001);
    EXPECT_EQ(chat["speaker"][0]["msg"], "Festa na praça");

    // The last step's shot shows the pinned line: the strip's red border, left of the middle.
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(15, px, w, h, 120)) << log();
    int border = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            if (std::abs(p[0] - 0xff) < 14 && std::abs(p[1] - 0x6a) < 14 && std::abs(p[2] - 0x5a) < 14) ++border;
        }
    EXPECT_GT(border, 200) << "the pinned strip";
    EXPECT_EQ(log().find("excecao ignorada"), std::string::npos);
    EXPECT_EQ(client.stop().code, 0);
}

}  // namespace
}  // namespace qz::test::prompts_e2e
