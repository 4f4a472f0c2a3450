// The privilege cards' countdowns in the fake service's answers: each is what
// remains of an end time on the service's own clock, so two answers apart in
// time count down, and what runs out ends (the boost back to x1, an hour of
// gold paper added). The cards' clock is moved by a control op, so nothing
// here waits on the wall clock.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/SignedInHttp.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class TimeCardCountdownTest : public SignedInHttpTest {
protected:
    // The info of a "timeCard…" call (its result).
    json card(const std::string& method, json args) {
        const json reply = post("/api/rpc", {{"method", method}, {"args", std::move(args)}});
        EXPECT_TRUE(reply.is_object() && reply.value("ok", false)) << reply.dump();
        return reply.is_object() && reply.contains("result") ? reply["result"] : json();
    }
    json info() { return card("timeCardInfo", json::array({nullptr})); }
    void advance(int seconds) {
        const json moved = json::parse(service.control(json{{"op", "tcard-clock"}, {"advance", seconds}}.dump()), nullptr, false);
        ASSERT_TRUE(moved.is_object() && moved.value("ok", false)) << moved.dump();
    }
    static long weeklyLeft(const json& doc) {
        for (const json& tier : doc["tiers"])
            if (tier.value("id", "") == "w") return tier.value("left", -1L);
        return -1;
    }
};

TEST_F(TimeCardCountdownTest, TwoAnswersApartInTimeCountDown) {
    const json bought = card("timeCardBuy", json::array({nullptr, "w"}));
    ASSERT_TRUE(bought.is_object() && bought.contains("tiers")) << bought.dump();
    const json first = info();
    ASSERT_TRUE(first.contains("xp") && first.contains("paper")) << first.dump();
    advance(600);
    const json later = info();
    struct Countdown {
        const char* name;
        long first, later;
    };
    for (const Countdown& c : {Countdown{"xp.left", first["xp"].value("left", -1L), later["xp"].value("left", -1L)},
                               Countdown{"paper.nextIn", first["paper"].value("nextIn", -1L),
                                         later["paper"].value("nextIn", -1L)},
                               Countdown{"weekly card left", weeklyLeft(first), weeklyLeft(later)}}) {
        EXPECT_GT(c.first, 600) << c.name;
        EXPECT_LE(c.later, c.first - 600) << c.name << ": " << first.dump() << " then " << later.dump();
        EXPECT_GT(c.later, 0) << c.name;
    }
    EXPECT_EQ(later["xp"].value("mult", 0), 5);
    EXPECT_EQ(later["paper"].value("hours", 0), 1) << "no hour came due yet";
}

TEST_F(TimeCardCountdownTest, WhatRunsOutEnds) {
    card("timeCardBuy", json::array({nullptr, "w"}));
    // Past the 20-minute boost and the next hour of gold paper (50 minutes).
    advance(3100);
    const json later = info();
    EXPECT_EQ(later["xp"].value("mult", 0), 1) << later.dump();
    EXPECT_EQ(later["xp"].value("left", -1), 0);
    EXPECT_EQ(later["paper"].value("hours", 0), 2) << later.dump();
    EXPECT_EQ(later["paper"].value("amount", 0), 100);
    const long next = later["paper"].value("nextIn", -1L);
    EXPECT_GT(next, 0) << "the card still runs, so another hour follows";
    EXPECT_LE(next, 3600 - 100);
    EXPECT_TRUE(later.value("anyActive", false));
    // A week later the card itself is over: no more hours come.
    advance(7 * 86400);
    const json over = info();
    EXPECT_FALSE(over.value("anyActive", true)) << over.dump();
    EXPECT_EQ(weeklyLeft(over), 0);
    EXPECT_EQ(over["paper"].value("nextIn", -1), 0);
}

}  // namespace
}  // namespace qz::test
