#include "util/TestHooks.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using qz::test::ScopedEnv;

TEST(TestHooks, ReadsEachVariableAsSetEmptyOrUnset) {
    ScopedEnv keep("QZ_BOT_USER", nullptr);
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
    EXPECT_TRUE(qz::testHooks().banTest.fireOnce());
    EXPECT_FALSE(qz::testHooks().banTest.fireOnce());
    qz::reloadTestHooksForTest();
    EXPECT_TRUE(qz::testHooks().banTest.fireOnce()) << "a reload starts over";
}

}  // namespace
