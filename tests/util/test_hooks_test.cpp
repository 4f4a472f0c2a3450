/*
 * Checks the hooks that the program reads from QZ_ environment variables. Values are held from the
 * last read, so a bare setenv or unsetenv shows in testHooks() only after
 * reloadTestHooksForTest(), while building a ScopedEnv is expected to bring the hooks up to date
 * by itself. Each test holds such guards for the variables it changes.
 */
#include "util/TestHooks.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using qz::test::ScopedEnv;

TEST(TestHooks, ReadsEachVariableAsSetEmptyOrUnset) {
    ScopedEnv keep("QZ_BOT_USER", nullptr);
    // An empty variable is told apart from an unset one: for "" the hook is set and get() gives
    // "", yet nonEmpty() gives null, as it does when unset.
    const struct {
        const char* value;  // null: unset
        bool set;
        const char* get;
        const char* nonEmpty;
    } rows[] = {
        {nullptr, false, nullptr, nullptr},
        {"", true, "", nullptr},
        {"ana", true, "ana", "ana"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value ? row.value : "(unset)");
        // The overwrite flag must be 1: the "" row leaves the variable in place, and with 0 the
        // "ana" row would still read "".
        if (row.value) setenv("QZ_BOT_USER", row.value, 1);
        else unsetenv("QZ_BOT_USER");
        qz::reloadTestHooksForTest();
        const qz::EnvHook& hook = qz::testHooks().botUser;
        EXPECT_EQ(static_cast<bool>(hook), row.set);
        EXPECT_EQ(hook.set, row.set);
        if (row.get) EXPECT_STREQ(hook.get(), row.get);
        else EXPECT_EQ(hook.get(), nullptr);
        if (row.nonEmpty) EXPECT_STREQ(hook.nonEmpty(), row.nonEmpty);
        else EXPECT_EQ(hook.nonEmpty(), nullptr);
    }
}

TEST(TestHooks, ReadOnceUntilReloaded) {
    ScopedEnv keep("QZ_SAY_LOG", nullptr);
    setenv("QZ_SAY_LOG", "1", 1);
    EXPECT_FALSE(qz::testHooks().sayLog) << "a change after start-up is not seen";
    qz::reloadTestHooksForTest();
    EXPECT_TRUE(qz::testHooks().sayLog);
    EXPECT_EQ(qz::testHooks().sayLog.value, "1");
}

TEST(TestHooks, OneShotHooksFireOnceAndOnlyWhenSet) {
    ScopedEnv keep("QZ_BAN_TEST", nullptr);
    EXPECT_FALSE(qz::testHooks().banTest.fireOnce());
    setenv("QZ_BAN_TEST", "1", 1);
    qz::reloadTestHooksForTest();
    // The spent state lives in the hook, not in the environment: with QZ_BAN_TEST still "1" the
    // second call gives false, and reading the variables again arms it.
    EXPECT_TRUE(qz::testHooks().banTest.fireOnce());
    EXPECT_FALSE(qz::testHooks().banTest.fireOnce());
    qz::reloadTestHooksForTest();
    EXPECT_TRUE(qz::testHooks().banTest.fireOnce()) << "a reload starts over";
}

// Every variable set at once, each to its own name: a field that reads
// another variable shows that other name.
TEST(TestHooks, FeaturePanelSwitchesReachTheirOwnFields) {
    const struct {
        const char* name;
        qz::EnvHook qz::TestHooks::*field;
    } rows[] = {
        {"QZ_PET_FRAME", &qz::TestHooks::petFrame},
        {"QZ_PET_DEBUG", &qz::TestHooks::petDebug},
        {"QZ_PETSK_DRAG", &qz::TestHooks::petskDrag},
        {"QZ_ALCHEMY_FAKE", &qz::TestHooks::alchemyFake},
        {"QZ_ADVM_FAKE", &qz::TestHooks::advmFake},
        {"QZ_HORCRUX_FAKE", &qz::TestHooks::horcruxFake},
        {"QZ_FAKE_SCROLLS", &qz::TestHooks::fakeScrolls},
        {"QZ_BD_AUTOPAGE", &qz::TestHooks::bdAutopage},
        {"QZ_BD_FILTER", &qz::TestHooks::bdFilter},
        {"QZ_FAKE_BP", &qz::TestHooks::fakeBp},
        {"QZ_NATAL_SEL", &qz::TestHooks::natalSel},
        {"QZ_ENIGMA_LOG", &qz::TestHooks::enigmaLog},
        {"QZ_WAWA_MODE", &qz::TestHooks::wawaMode},
        {"QZ_WAWA_EXP", &qz::TestHooks::wawaExp},
        {"QZ_WAWA_TIP", &qz::TestHooks::wawaTip},
        {"QZ_FAKE_VIPSHOP", &qz::TestHooks::fakeVipshop},
        {"QZ_FAKE_VIPSHOP_TAB", &qz::TestHooks::fakeVipshopTab},
        {"QZ_TCARD_FAKE", &qz::TestHooks::tcardFake},
        {"QZ_ARQ_FAKE", &qz::TestHooks::arqFake},
        {"QZ_RANK_FAKE", &qz::TestHooks::rankFake},
    };
    // Held by pointer, so the guards live until the test ends and are not themselves moved when
    // the vector grows.
    std::vector<std::unique_ptr<ScopedEnv>> set;
    for (const auto& row : rows) set.push_back(std::make_unique<ScopedEnv>(row.name, row.name));
    for (const auto& row : rows) {
        // No reload is called after the guards are built, so these checks rely on ScopedEnv having
        // refreshed the hooks.
        const qz::EnvHook& hook = qz::testHooks().*row.field;
        EXPECT_TRUE(hook.set) << row.name;
        EXPECT_EQ(hook.value, row.name);
    }
}

}  // namespace
