/*
 * Gives each test a reset engine, a data directory under the system temp path and a clock set to
 * noon UTC on 27 December 2026. SetUp creates no services, so a test can prepare its state first
 * and then call CreateServices.
 */
#pragma once
// A fresh engine with the two remote-configuration singletons on one object.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "services/RemoteConfigController.h"
#include "services/RemoteConfigDataManager.h"

class RemoteConfigTestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The test's name keeps tests of one suite apart: seed 0 and test Foo give
    // "remote-config-test-0-Foo".
    _dataDir = std::filesystem::temp_directory_path() /
               ("remote-config-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(_dataDir);
    engine::Application::SetDataPath(_dataDir);
    engine::DateTime::SetUtcStart(engine::DateTime::FromParts(2026, 12, 27, 12, 0, 0));
  }
  void TearDown() override {
    engine::Engine::Reset();
    // With an error code, a failed delete does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }

  // Both singletons on one object, as the start-up scene holds them.
  void CreateServices() {
    auto* go = engine::GameObject::Create("RemoteConfig");
    Controller = go->AddComponent<RemoteConfigController>();
    Manager = go->AddComponent<RemoteConfigDataManager>();
  }

  // Both pointers stay null until CreateServices runs.
  RemoteConfigController* Controller = nullptr;
  RemoteConfigDataManager* Manager = nullptr;

 private:
  std::filesystem::path _dataDir;
};
