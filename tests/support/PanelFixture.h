#pragma once
// What every panel test shares: a fresh engine and data directory per test, running the game clock
// to a time, and a timeline of rows (at a game time, do something, then the panel's View must be).
// A test class derives from PanelTest, or holds a PanelFixture when it has another base.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace testsupport {

class PanelFixture {
 public:
  // A fresh engine and an empty data directory of its own.
  void ResetPanels() {
    engine::Engine::Reset();
    static int counter = 0;
    _dataDir = std::filesystem::temp_directory_path() /
               ("panel_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(_dataDir);
    std::filesystem::create_directories(_dataDir);
    engine::Application::SetDataPath(_dataDir);
  }
  void ClearPanels() {
    engine::Engine::Reset();
    std::error_code ignored;
    if (!_dataDir.empty()) std::filesystem::remove_all(_dataDir, ignored);
  }
  const std::filesystem::path& DataDir() const { return _dataDir; }

  // Whole frames of the clock's frame step until the game time reaches `seconds` (since the reset).
  static void RunTo(double seconds) {
    while (engine::Time::GameTime() + 1e-6 < seconds) engine::Engine::Step(engine::Time::FrameStep());
  }

 private:
  std::filesystem::path _dataDir;
};

class PanelTest : public ::testing::Test, public PanelFixture {
 protected:
  void SetUp() override { ResetPanels(); }
  void TearDown() override { ClearPanels(); }
};

// One row of a panel's timeline: run the clock to At, do Act (may be empty), then the View is Expect.
template <class View>
struct TimelineRow {
  std::string Name;
  double At = 0;
  std::function<void()> Act;
  View Expect;
};

// Plays the rows in order against `state`, which reads the panel's View.
template <class View>
void PlayTimeline(const std::function<const View&()>& state, const std::vector<TimelineRow<View>>& rows) {
  for (const TimelineRow<View>& row : rows) {
    SCOPED_TRACE(row.Name + " at " + std::to_string(row.At) + " s");
    PanelFixture::RunTo(row.At);
    if (row.Act) row.Act();
    EXPECT_EQ(state(), row.Expect);
  }
}

}  // namespace testsupport
