// The defensive readers of battle steps: every key and type the server may
// send, and the facing of a screen vector.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/playback/PlaybackReaders.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Hands small JSON values straight to the battle step readers and compares what comes back, with
// no game or battle running. Table rows pair an input with the wanted result. Wrong types, missing
// keys and inputs that are no object must end in an empty word, an empty list or a fallback
// number.
TEST(PlaybackReaders, EffectWordsAreStringsOrNothing) {
    const struct {
        json obj;
        std::string tigre, coelha, jade, relutante;
    } rows[] = {
        {{{"tigreFx", "garra"}, {"coelhaFx", "batimento"}, {"jadeFx", "broto"}, {"relutanteFx", "dardo"}},
         "garra", "batimento", "broto", "dardo"},
        {{{"tigreFx", 5}, {"coelhaFx", nullptr}, {"jadeFx", json::array({"x"})}, {"relutanteFx", true}}, "", "", "", ""},
        {json(nullptr), "", "", "", ""},
        {json("tigreFx"), "", "", "", ""},
        {json::object(), "", "", "", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(stepTigreFx(r.obj), r.tigre) << r.obj.dump();
        EXPECT_EQ(stepCoelhaFx(r.obj), r.coelha) << r.obj.dump();
        EXPECT_EQ(stepJadeFx(r.obj), r.jade) << r.obj.dump();
        EXPECT_EQ(stepRelutanteFx(r.obj), r.relutante) << r.obj.dump();
    }
}

TEST(PlaybackReaders, TargetListsKeepValidIdsInOrder) {
    // Text is parsed and fractions are cut, so "3" and 7.9 give 3 and 7, while null and -2 are
    // dropped.
    EXPECT_EQ(stepJadeTargets({{"jadeAlvos", json::array({"3", 12, 7.9, nullptr, -2})}}), (std::vector<int>{3, 12, 7}));
    EXPECT_TRUE(stepJadeTargets({{"jadeAlvos", "3"}}).empty());
    EXPECT_TRUE(stepJadeTargets(json::array({1, 2})).empty());
    // Text without digits reads as 0, which counts as a valid id, but a boolean is dropped.
    EXPECT_EQ(stepJadeTargets({{"jadeAlvos", json::array({"abc", true, 4u})}}), (std::vector<int>{0, 4}));

    const struct {
        int caster, target;
        json obj;
        std::vector<int> want;
    } rows[] = {
        {2, 11, {{"relutanteAlvos", json::array({2, 2})}}, {11}},
        {2, -1, {{"relutanteAlvos", json::array({2, 2})}}, {}},
        {2, 2, json::object(), {}},
        {2, 11, {{"relutanteAlvos", json::array({"13", 2, 14.2})}}, {13, 14}},
        {2, 11, {{"relutanteAlvos", 9}}, {11}},
    };
    // The caster is removed from the list first. If nobody is left, as with {2, 2} for caster 2,
    // the target 11 stands in, unless it is -1 or the caster itself.
    for (const auto& r : rows)
        EXPECT_EQ(stepRelutanteTargets({r.caster, r.target}, r.obj), r.want) << r.obj.dump() << " " << r.target;
}

TEST(PlaybackReaders, NumbersReadTheWayStepsSendThem) {
    const struct {
        json obj;
        double want;
    } nums[] = {
        {{{"v", 3.5}}, 3.5}, {{{"v", true}}, 1.0}, {{{"v", false}}, 0.0}, {{{"v", "12.5"}}, 12.5},
        {{{"v", ""}}, -7.0}, {{{"v", nullptr}}, -7.0}, {{{"v", json::array()}}, -7.0}, {json::object(), -7.0},
        {json(4), -7.0},
    };
    for (const auto& r : nums) EXPECT_DOUBLE_EQ(battleNum(r.obj, "v", -7.0), r.want) << r.obj.dump();

    const struct {
        json obj;
        int want;
    } ints[] = {
        {{{"k", "1x"}}, 1}, {{{"k", true}}, -1}, {{{"k", 7.9}}, 7}, {{{"k", "x"}}, 0}, {json::object(), -1},
        {{{"k", -3}}, -3},
    };
    // Unlike battleNum, stepInt gives -1 for a boolean, and text without digits gives 0 instead of
    // -1.
    for (const auto& r : ints) EXPECT_EQ(stepInt(r.obj, "k"), r.want) << r.obj.dump();
}

TEST(PlaybackReaders, FacingOfAVector) {
    const struct {
        float dx, dy;
        int want;
    } rows[] = {{10, 1, 2}, {1, 10, 0}, {10, 5, 1}, {-13, -5, 6}, {-12, -5, 5}, {0, 0, 5},
                {1, -10, 4}, {10, -5, 3}, {-10, 1, 6}, {-1, 10, 0}, {-5, 5, 7}};
    // Even results are the axes: +y is 0, +x is 2, -y is 4, -x is 6. A ratio of 13 to 5 is still
    // an axis, 12 to 5 already a diagonal.
    for (const auto& r : rows) EXPECT_EQ(facingFromVector(r.dx, r.dy), r.want) << r.dx << "," << r.dy;
}

TEST(PlaybackReaders, FxTextIsOneEscapedBoxCentredOnX) {
    std::string markup = "<p/>";
    // The box starts 80 left of x, a top of -5 is raised to 2, and opacity stops at 1.
    appendBattleFxText(markup, "ct", 100.0f, -5.0f, 22.5f, 1.7f, "<CONTRA!>");
    EXPECT_EQ(markup, "<p/><div class=\"fx ct\" style=\"left:20.0dp; top:2.0dp; font-size:22.5dp; opacity:1.00;\">"
                      "&lt;CONTRA!&gt;</div>");
}

}  // namespace
}  // namespace qz::test
