// The real program against the fake service and its second player: the
// messenger hook opens a chat with him and sends a greeting, he answers, and
// both lines reach the history file. A second run on the same cache
// directory shows them again before it adds its own. Another player's line
// is kept unread; malformed pushes on the way change nothing. The screenshots are kept under "shots".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"
#include "util/Json.h"

namespace qz::test::pm_e2e {
namespace {

using json = nlohmann::json;

const char* const kPmGreeting = "Olá! Mensagem de teste do mensageiro.";
// Idle steps from when the map has settled, one every 2.5 s, each after its
// screenshot: enough for a slow machine to get its answers in between.
std::string pmIdleSteps() {
    std::string steps = "QZ_OPEN_SEQ=espera";
    for (int i = 1; i < 48; ++i) steps += ",espera";
    return steps;
}

class MessengerEndToEndTest : public EndToEndTest<> {
protected:
    std::filesystem::path historyPath() const { return cache / "pm_101.json"; }
    json history() const { return jsonParse(readFile(historyPath())); }
    // The texts of the lines with the partner 555 in the history file.
    std::vector<std::string> savedLines() const {
        std::vector<std::string> out;
        const json file = history();
        if (!file.is_array()) return out;
        for (const json& c : file) {
            if (jsonInt64(c, "id") != 555) continue;
            for (const json& line : jsonMember(c, "lines")) out.push_back(jsonString(line, "t"));
        }
        return out;
    }
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "pm-log"})"), nullptr, false);
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
    std::filesystem::path shotPath(int step) const {
        return cache / "shots" / ("passo" + std::to_string(step) + ".bmp");
    }
    // Keeps only the newest step screenshot (a full one is megabytes) and
    // remembers its step.
    void pruneShots() {
        std::vector<int> steps;
        for (const auto& entry : std::filesystem::directory_iterator(cache / "shots")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("passo", 0) == 0) steps.push_back(std::atoi(name.c_str() + 5));
        }
        for (const int step : steps) newestShot_ = std::max(newestShot_, step);
        for (const int step : steps)
            if (step < newestShot_) std::filesystem::remove(shotPath(step));
    }
    // Waits for a screenshot taken after now and keeps it under `name`.
    void keepNextShot(const std::string& name) {
        pruneShots();
        const int step = newestShot_ + 1;
        std::vector<unsigned char> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(shotPath(step), pixels, width, height); }, 180))
            << log();
        std::filesystem::copy_file(shotPath(step), cache / "shots" / name, std::filesystem::copy_options::overwrite_existing);
    }
    // Between two runs: the step numbers start again.
    void forgetShots() {
        pruneShots();
        if (newestShot_ >= 0) std::filesystem::remove(shotPath(newestShot_));
        newestShot_ = -1;
    }
    // Waits for `ready`, dropping the screenshots that pile up meanwhile.
    template <class Ready>
    bool waitFor(Ready ready, double seconds) {
        return client.waitUntil([&] {
            pruneShots();
            return ready();
        }, seconds);
    }
    int newestShot_ = -1;
    bool logHas(const std::string& text) const { return log().find(text) != std::string::npos; }
};

TEST_F(MessengerEndToEndTest, AConversationSurvivesARestartOfTheClient) {
    writeSettings(R"({"quality": 0})");
    // First run: the hook greets the partner and he answers.
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_PM_TEST=555", pmIdleSteps(), shotsEnv()})) << client.error();
    ASSERT_TRUE(waitFor([&] { return savedLines().size() >= 2; }, 180)) << readFile(historyPath()) << log();
    const std::vector<std::string> first = savedLines();
    EXPECT_EQ(first, (std::vector<std::string>{kPmGreeting, std::string("Oi, Heroi! Recebi: ") + kPmGreeting}));
    EXPECT_TRUE(logHas("MENSAGEM teste: enviada para 555")) << log();
    EXPECT_EQ(calls("wisper"), (std::vector<json>{json{nullptr, 555, kPmGreeting}}));
    EXPECT_EQ(calls("createChatPanel"), (std::vector<json>{json{nullptr, 555}}));
    // The partner's details came back and fill the header.
    EXPECT_EQ(jsonString(history()[0], "name"), "Outro");

    // Malformed pushes, then a line from someone else.
    service.control(R"({"op": "pm-push", "name": "onP2pWisper", "args": ["sem remetente"]})");
    service.control(R"({"op": "pm-push", "name": "onCreateChatPanel", "args": [7]})");
    service.control(R"({"op": "pm-say", "from": 556, "name": "Bia", "text": "Oi! Vamos caçar juntos?"})");
    ASSERT_TRUE(waitFor([&] {
        const json file = history();
        if (!file.is_array()) return false;
        for (const json& c : file)
            if (jsonInt64(c, "id") == 556 && jsonInt(c, "unread") == 1) return true;
        return false;
    }, 120)) << readFile(historyPath()) << log();
    keepNextShot("janela-800x600.bmp");
    EXPECT_EQ(savedLines().size(), 2u);
    EXPECT_EQ(client.stop().code, 0);
    forgetShots();

    // Second run, larger window, same cache: the earlier lines are read back
    // before the new greeting is added to them.
    std::filesystem::remove(cache / "stderr.txt");
    ASSERT_TRUE(start({"QZ_WINDOW=1920x1080", "QZ_PM_TEST=555", pmIdleSteps(), shotsEnv()})) << client.error();
    ASSERT_TRUE(waitFor([&] { return savedLines().size() >= 4; }, 180)) << readFile(historyPath()) << log();
    const std::vector<std::string> second = savedLines();
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(second.begin(), second.begin() + 2), first);
    EXPECT_EQ(second[2], kPmGreeting);
    keepNextShot("janela-1920x1080.bmp");
    // The conversation with the other partner came back too, still unread.
    bool bia = false;
    for (const json& c : history()) bia = bia || (jsonInt64(c, "id") == 556 && jsonInt(c, "unread") == 1);
    EXPECT_TRUE(bia) << readFile(historyPath());
    EXPECT_EQ(client.stop().code, 0);
}

}  // namespace
}  // namespace qz::test::pm_e2e
