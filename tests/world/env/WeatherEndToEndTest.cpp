// The real program against the fake service: in the map it asks the weather
// of its map as [null, mapId], applies the answer (the trace hook logs it)
// without asking again before the change is due, and takes the festival
// fireworks push.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/faults/ClientRun.h"

namespace qz::test {
namespace {

TEST(WeatherEndToEndTest, AsksTheWeatherOfItsMapAndTakesFireworks) {
    if (!std::getenv("QZ_BINARY")) GTEST_SKIP() << "QZ_BINARY not set";
    setenv("QZ_BATTLE_LOG", "1", 1);  // the weather trace, passed on to the program
    ClientRun run("weather");
    run.control(R"({"op": "weather-set", "mapId": 1001, "weather": "rain", "dayPhase": 0.75, "dayLength": 600})");
    const bool started = run.startIntoMap();
    unsetenv("QZ_BATTLE_LOG");
    ASSERT_TRUE(started) << run.diagnosis();
    ASSERT_TRUE(run.waitUntil([&] { return run.errors().find("CLIMA mapa 1001: rain fase 0.750") != std::string::npos; }, 30))
        << run.diagnosis();
    auto calls = [&] { return nlohmann::json::parse(run.control(R"({"op": "weather-calls"})"))["calls"]; };
    const nlohmann::json first = calls();
    ASSERT_TRUE(first.contains("getWeather")) << first.dump();
    EXPECT_EQ(first["getWeather"][0], nlohmann::json::parse("[null, 1001]"));
    // An answer holds until its change is due: no asking again meanwhile.
    run.waitUntil([] { return false; }, 2.0);
    EXPECT_EQ(calls()["getWeather"].size(), first["getWeather"].size());

    const int entered = run.entered();
    run.control(R"({"op": "fireworks", "seed": 99})");
    EXPECT_TRUE(run.waitUntil([&] { return run.hasEventAfter("onFestivalFireworks", entered); }, 20)) << run.diagnosis();
    run.waitUntil([] { return false; }, 1.0);
    EXPECT_EQ(run.errors().find("UI: falha ao carregar fireworks.rml"), std::string::npos) << run.diagnosis();
    EXPECT_EQ(run.errors().find("excecao ignorada"), std::string::npos) << run.diagnosis();
    const ClientRun::Exit end = run.stop();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
}

}  // namespace
}  // namespace qz::test
