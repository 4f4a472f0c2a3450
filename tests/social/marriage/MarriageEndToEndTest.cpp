// The real program against the fake service's couple: the script opens the
// marriage window by its key, takes a journey step or divorces (the shared
// dialog answered by the automatic-answer hook), switches pages, and the
// service records every call with its arguments; an invitation pushed by
// the service is answered. Screenshots of each step are checked for the
// window over the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PanelEndToEnd.h"

namespace qz::test::marriage_e2e {
namespace {

using json = nlohmann::json;

struct CoupleRun {
    const char* name;
    const char* window;  // QZ_WINDOW
    json couple;         // "marriage-set" before the start
    const char* steps;   // QZ_OPEN_SEQ, one step every 2.5 s from the map on
    int lastStep;        // the screenshot before this step ends the run
    json expected;       // calls after the openings' "initMarriage", in order
    bool invite;         // the service invites once the steps are done
    bool shop;           // the steps open the matchmaker's NPC shop
};

void PrintTo(const CoupleRun& run, std::ostream* os) { *os << run.name; }

class MarriageEndToEndTest : public PanelEndToEndTest<::testing::TestWithParam<CoupleRun>> {
protected:
    json marriageCalls() { return serviceCalls("marriage-log"); }
    int count(const std::string& method) { return static_cast<int>(callArgs("marriage-log", method).size()); }
    // The marriage calls other than the document loads, as (method, args).
    json steps() {
        json out = json::array();
        for (const json& c : marriageCalls())
            if (c.value("method", "") != "initMarriage") out.push_back({c["method"], c["args"]});
        return out;
    }
};

TEST_P(MarriageEndToEndTest, OpensDrivesAndIsHeardByTheService) {
    const CoupleRun& run = GetParam();
    json set = run.couple;
    set["op"] = "marriage-set";
    service.control(set.dump());
    ASSERT_TRUE(startPanel(run.window, run.steps, {"QZ_MODAL_AUTO=1"})) << client.error();
    ASSERT_TRUE(readBareMap()) << log();
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(run.window, "%dx%d", &width, &height), 2);
    EXPECT_EQ(shotWidth(), width);
    EXPECT_EQ(shotHeight(), height);
    for (int step = 1; step <= run.lastStep; ++step) {
        const long changed = changedSinceBareMap(step);
        ASSERT_GE(changed, 0) << "step " << step << "\n" << log();
        // The window stands over the middle of the map in every step.
        EXPECT_GT(changed, panelArea() / 3) << "step " << step;
    }
    ASSERT_TRUE(client.waitUntil([&] { return steps().size() >= run.expected.size(); }, 180)) << steps().dump();
    EXPECT_EQ(steps(), run.expected);
    // Both openings load the document and the step's result reloads it.
    ASSERT_TRUE(client.waitUntil([&] { return count("initMarriage") >= 3; }, 180)) << marriageCalls().dump();

    if (run.invite) {
        const std::size_t before = steps().size();
        const json sent = json::parse(service.control(R"({"op": "marriage-invite", "fromName": "Lúcia"})"));
        EXPECT_EQ(sent.value("sessions", 0), 1) << sent.dump();
        ASSERT_TRUE(client.waitUntil([&] { return steps().size() > before; }, 180)) << log();
        EXPECT_EQ(steps().back(), json::array({"answerWeddingInvite", json::array({nullptr, true})}));
    }
    if (run.shop) {
        ASSERT_TRUE(client.waitUntil(
            [&] {
                const json log = json::parse(service.control(R"({"op": "marriage-log"})"), nullptr, false);
                return log.is_object() && log["shops"] == json::array({9310});
            },
            180))
            << log();
    }
    const std::string text = log();
    EXPECT_NE(text.find("OPEN marriage"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Couples, MarriageEndToEndTest,
    ::testing::Values(
        // Stage 6 at 800x600: deliver the cake, then the gift shop (reopened so
        // it shows) and its "Abrir loja", which asks for the matchmaker's shop.
        CoupleRun{"cakeAndShop", "800x600", {{"stage", 6}, {"inJourney", true}},
            "marriage,pact:marriage:jcake,pact:marriage:tab:1,marriage,pact:marriage:shop,nada", 4,
            json::array({json::array({"deliverCake", json::array({nullptr})})}), true, true},
        // Married at 1920x1080: the couple's page, then the divorce, confirmed by the hook.
        CoupleRun{"divorce", "1920x1080", {{"stage", 10}, {"married", true}, {"tier", "luxuoso"}},
            "marriage,pact:marriage:tab:2,marriage,pact:marriage:divorce,nada,nada", 5,
            json::array({json::array({"divorceMarriage", json::array({nullptr})})}), false, false}),
    [](const ::testing::TestParamInfo<CoupleRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qz::test::marriage_e2e
