#pragma once
// Stand-in for the second analytics SDK, which the game only starts.
namespace sdk {

class SecondAnalytics {
 public:
  static void Start();
  static bool IsStarted();
  static int StartCount();
  static void Reset();
};

}  // namespace sdk
