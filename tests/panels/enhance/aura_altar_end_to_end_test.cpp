// The real program against the fake service: the systems window's "Altar da
// Aura" tile opens the altar on the first eligible worn piece; a mouse click
// on "ENCANTAR" sends the attempt, the service raises the grade, the altar
// logs and toasts the outcome, asks for its document again with the worn
// pieces and the bag, and its ring fills the next gem. The service records
// every call and draws every picture the altar shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "EnhanceEndToEnd.h"

namespace qz::test::aura_altar_e2e {
namespace {

using json = nlohmann::json;

class AuraAltarEndToEndTest : public EnhanceEndToEndTest {
protected:
    long requestsTo(const std::string& path) {
        const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        long n = 0;
        if (log.is_object() && log["log"].is_array())
            for (const json& e : log["log"]) n += e.value("path", "") == path ? 1 : 0;
        return n;
    }
};

TEST_P(AuraAltarEndToEndTest, TheTileOpensTheAltarAndAnAttemptRaisesTheGrade) {
    writeLeanSettings();
    service.setValue("iconArt", "true");
    // The enchant button's centre, in panel dp.
    ASSERT_TRUE(start({std::string("QZ_WINDOW=") + GetParam(), "QZ_SAY_LOG=1", shotsEnv(),
                       "QZ_OPEN_SEQ=systems,sysact:sys:aura-altar,espera,espera,ptap:aura-altar:498:352,espera,espera,"
                       "espera"}))
        << client.error();

    ASSERT_TRUE(client.waitUntil([&] { return callsOf("auraGetData").size() >= 2; }, 240)) << log();
    EXPECT_EQ(callsOf("auraGetData")[0], json::array({nullptr}));
    EXPECT_EQ(callsOf("auraAttempt"), json::array({json::array({nullptr, 1, 0, false, false})}));

    std::vector<unsigned char> before, after;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(4, before, w, h)) << log();
    ASSERT_TRUE(shot(7, after, w1, h1)) << log();
    ASSERT_EQ(w, w1);
    // Gem III (jade) is only outlined at grade II and filled at grade III; its
    // inside is about 130 dp square, scaled by the panel's fit.
    const double fit = std::max(std::min((w - 48) / 760.0, (h - 48) / 486.0), double(Ui::kMinStageFit));
    const long inside = std::lround(130.0 * fit * fit);
    const long jadeBefore = pixelsOf(before, w, h, 0x3f, 0xe0, 0xa0);
    const long jadeAfter = pixelsOf(after, w, h, 0x3f, 0xe0, 0xa0);
    EXPECT_GT(jadeBefore, inside / 4) << "the next gem is outlined in jade";
    // The white outline the filled gem takes costs part of its jade ring.
    EXPECT_GT(jadeAfter - jadeBefore, inside / 4) << "the raised grade fills the jade gem";

    const std::string text = log();
    EXPECT_NE(text.find("[say] Aura elevada ao grau 3!"), std::string::npos) << text;
    EXPECT_GE(requestsTo("/api/bootstrap/equipment"), 2) << "the worn pieces are asked for again";
    EXPECT_GE(requestsTo("/api/bootstrap/inventory"), 2) << "the bag is asked for again";
    EXPECT_EQ(text.find("Este sistema ainda nao chegou"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    // Every picture of the altar arrives: the pieces' icons and the ring,
    // glass and sweep of their aura badges.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find("falhou (HTTP 404)") != std::string::npos &&
            (line.find("/img/aura_") != std::string::npos || line.find("/icon/") != std::string::npos))
            ADD_FAILURE() << line;
    keepShots("aura");
}

INSTANTIATE_TEST_SUITE_P(Windows, AuraAltarEndToEndTest, ::testing::Values("800x600", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace qz::test::aura_altar_e2e
