#pragma once
// For the few tests that break an invariant on purpose (in builds where assertions only log): while
// an ExpectedAssertions lives, its assertion failures are expected instead of failing the test.
#include <atomic>

namespace testsupport {

class ExpectedAssertions {
 public:
  ExpectedAssertions() { ++Active(); }
  ~ExpectedAssertions() { --Active(); }
  ExpectedAssertions(const ExpectedAssertions&) = delete;
  ExpectedAssertions& operator=(const ExpectedAssertions&) = delete;

  // True (and the failure is the caller's to check) while one is alive.
  static bool Take() { return Active() > 0; }

 private:
  static std::atomic<int>& Active() {
    static std::atomic<int> active{0};
    return active;
  }
};

}  // namespace testsupport
