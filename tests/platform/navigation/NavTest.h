#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/navigation/MapGeometry.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/Navigation.h"

// A fresh engine and no navmesh for every test.
class NavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Random::InitState(1234);
    _dir = std::filesystem::temp_directory_path() / ("nav_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(_dir);
    engine::Application::SetDataPath(_dir);
  }
  void TearDown() override {
    engine::Engine::Reset();
    std::filesystem::remove_all(_dir);
  }

  // A square floor with walls given as (centre x, centre z, size x, size z), map-local, 2 m tall.
  static nav::MapGeometry Map(float floor, std::initializer_list<std::array<float, 4>> walls) {
    nav::MapGeometry m;
    m.MapName = "Test";
    m.FloorSize = {floor, floor};
    for (auto& w : walls) m.Walls.push_back({{w[0], 1, w[1]}, {w[2], 2, w[3]}, 0});
    return m;
  }

  static nav::NavAgent* Agent(const engine::Vector3& at, const std::string& name = "Agent") {
    auto* go = engine::GameObject::Create(name);
    go->GetTransform().SetPosition(at);
    return go->AddComponent<nav::NavAgent>();
  }

  std::filesystem::path _dir;
};
