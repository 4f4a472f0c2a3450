// The real program, headless, against the fake service: the settings window
// opens with the map, a click on one of its switches is written to
// "hud.json" and sent with "saveClientPrefs", and the next run starts with
// it; a session the service ends shows the connection-lost popup, whose
// button takes the player back to the login screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace settings_e2e {

using json = nlohmann::json;
namespace fs = std::filesystem;

// The bot's character on the fake service.
constexpr int kCharacterId = 101;

class SettingsEndToEndTest : public EndToEndTest<> {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        service.control(R"({"op": "prefs-reset"})");
    }

    // The bot signs in as "ana" and enters the map; `env` adds the hooks.
    void start(std::vector<std::string> env) {
        env.push_back("QZ_DUMP_EV=");
        env.push_back(shotsEnv());
        ASSERT_TRUE(EndToEndTest::start(env)) << client.error();
    }
    json storedPrefs() {
        return json::parse(service.control(json{{"op", "prefs-get"}, {"cid", kCharacterId}}.dump()))["prefs"];
    }
    json savedFile() { return json::parse(readFile(cache / "hud.json"), nullptr, false, true); }
    static bool hideNamesOn(const json& doc) {
        return doc.is_object() && doc.contains("opt") && doc["opt"].is_object() && doc["opt"].value("hideNames", false);
    }
    bool entered() {
        for (const auto& [n, name] : dumpedEvents(cache))
            if (name == "qz:entered") return true;
        return false;
    }
};

TEST_F(SettingsEndToEndTest, SwitchClickedInThePanelIsSavedSentAndKeptForTheNextRun) {
    // The window opens with the map on its "Exibição" tab; the scripted step
    // clicks the "Ocultar nomes e títulos" switch with the pointer.
    start({"QZ_CFG_OPEN=1", "QZ_CFG_TAB=2", "QZ_OPEN_SEQ=press:cfg:opt:hideNames,nada"});
    ASSERT_TRUE(client.waitUntil([&] { return hideNamesOn(savedFile()); }, 180)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return hideNamesOn(storedPrefs()); }, 60)) << log();
    EXPECT_EQ(log().find("nada para apertar"), std::string::npos) << log();

    // What the service received: the whole document after a null.
    const json calls = json::parse(service.control(R"({"op": "prefs-log"})"))["log"];
    int saves = 0;
    for (const json& call : calls) {
        if (call["method"] != "saveClientPrefs") continue;
        ++saves;
        ASSERT_EQ(call["args"].size(), 2u);
        EXPECT_TRUE(call["args"][0].is_null());
        EXPECT_TRUE(call["args"][1].contains("hudLayouts"));
        EXPECT_EQ(call["cid"], kCharacterId);
    }
    EXPECT_GE(saves, 1);
    const json file = savedFile();
    EXPECT_EQ(file["opt"].size(), 22u);

    // The first step's screenshot shows the window open over the map.
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(cache / "shots" / "passo0.bmp", pixels, w, h); }, 60));
    const ClientProcess::Exit end = client.stop();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);

    // The service forgets its copy; the next run starts from the file and
    // sends it up again, switch included.
    service.control(R"({"op": "prefs-reset"})");
    fs::remove(cache / "stderr.txt");
    start({});
    ASSERT_TRUE(client.waitUntil([&] { return storedPrefs().is_object(); }, 180)) << log();
    EXPECT_TRUE(hideNamesOn(storedPrefs())) << storedPrefs().dump();
    EXPECT_TRUE(hideNamesOn(savedFile()));
    EXPECT_EQ(client.stop().code, 0);
}

TEST_F(SettingsEndToEndTest, LostSessionShowsThePopupAndItsButtonReturnsToTheLogin) {
    // The scripted steps press the popup's button with the pointer, every
    // 2.5 s of game time, once it is on screen.
    std::string steps = "nada";
    for (int i = 0; i < 40; ++i) steps += ",press:modal:dc-ok";
    start({"QZ_OPEN_SEQ=" + steps});
    ASSERT_TRUE(client.waitUntil([&] { return entered(); }, 180)) << log();
    service.control(R"({"op": "game-expire"})");
    ASSERT_TRUE(client.waitUntil([&] { return log().find("aviso de desconexao na tela") != std::string::npos; }, 120))
        << log();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("de volta ao login depois da conexao perdida") != std::string::npos; }, 180))
        << log();
    // The steps before the popup found nothing to press; the one that went
    // back found the button visible and clicked it, and no step ran after
    // it (they run only in the map).
    const std::string text = log();
    const std::size_t back = text.find("de volta ao login depois da conexao perdida");
    EXPECT_EQ(text.find("OPEN press:modal:dc-ok", back), std::string::npos);
    const ClientProcess::Exit end = client.stop();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
}

}  // namespace settings_e2e
}  // namespace qz::test
