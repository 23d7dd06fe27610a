// The main of every test binary: GoogleTest and GoogleMock, and a watch that fails the running test
// when its log holds an assertion failure (`Debug::Assert`, or a library's assertion hook), so a
// broken invariant fails the test even in builds where the assertion only logs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Debug.h"
#include "tests/support/ExpectedAssertions.h"

namespace testsupport {
namespace {

bool IsAssertionFailure(const std::string& text) {
  return text.find("Assertion failed") != std::string::npos || text.find("assertion failed") != std::string::npos;
}

class AssertionWatch : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    _sink = engine::Debug::AddSink([](const engine::LogEntry& entry) {
      if (entry.Level != engine::LogLevel::Error || !IsAssertionFailure(entry.Text)) return;
      if (ExpectedAssertions::Take()) return;
      ADD_FAILURE() << "the log holds an assertion failure: " << entry.Text;
    });
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    engine::Debug::RemoveSink(_sink);
    _sink = 0;
  }

 private:
  int _sink = 0;
};

}  // namespace
}  // namespace testsupport

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::AssertionWatch);
  return RUN_ALL_TESTS();
}
