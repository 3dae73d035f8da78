/*
 * Checks both outcomes of LL_ASSERT: a false condition ends the process with a message, a true one
 * lets the code go on.
 */
#include <gtest/gtest.h>

#include "platform/core/Assert.h"

namespace {

TEST(AssertDeathTest, AFailedCheckAbortsWithTheExpressionAndWhereItIs) {
  if (!LL_ASSERTS_ON) GTEST_SKIP() << "asserts are compiled out in this build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(LL_ASSERT(1 + 1 == 3), "assertion failed: 1 \\+ 1 == 3 at .*AssertTest\\.cpp:[0-9]+ in ");
}

TEST(Assert, APassingCheckGoesOnAndTheExpressionRunsOnlyWhereAssertsAreOn) {
  int evaluated = 0;
  // The increment shows that a build without asserts skips the expression, so it must carry no
  // needed side effect.
  LL_ASSERT(++evaluated > 0);
  EXPECT_EQ(evaluated, LL_ASSERTS_ON ? 1 : 0);
}

}  // namespace
