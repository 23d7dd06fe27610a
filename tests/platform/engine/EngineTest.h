#pragma once
// Shared fixture: a fresh engine and a temporary data directory per test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    auto base = std::filesystem::temp_directory_path() /
                ("engine_test_" + std::to_string(::getpid()) + "_" + std::to_string(_counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    _dataDir = base;
    engine::Application::SetDataPath(base);
  }
  void TearDown() override {
    engine::Engine::Reset();
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }
  // Frames of exactly `dt` seconds until `seconds` have passed.
  static void Run(double seconds, float dt = 1.0f / 60.0f) {
    int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) engine::Engine::Step(dt);
  }
  std::filesystem::path _dataDir;
  static inline int _counter = 0;
};
