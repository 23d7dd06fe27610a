// The shared test main fails a test whose log holds an assertion failure. The planted failure is a
// disabled test that ctest runs on its own and expects to fail (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "tests/support/ExpectedAssertions.h"

namespace {

TEST(AssertionWatch, DISABLED_AnAssertionFailureInTheLogFailsTheTest) {
  // As Debug::Assert logs it where assertions do not abort, and as the navigation hooks log theirs.
  engine::Debug::LogError("Assertion failed: planted by the test");
  engine::Debug::LogError("Detour assertion failed: planted by the test");
}

TEST(AssertionWatch, AnExpectedAssertionFailureDoesNotFailTheTest) {
  testsupport::ExpectedAssertions expected;
  engine::LogCapture log;
  engine::Debug::LogError("Assertion failed: expected by the test");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Assertion failed: expected by the test"));
}

TEST(AssertionWatch, OtherErrorsDoNotFailTheTest) { engine::Debug::LogError("A plain error line"); }

}  // namespace
