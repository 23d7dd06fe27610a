/*
 * Runs a light through a two-colour cycle in simulated time, checking that it waits for its first
 * step, holds the last colour and starts over on a key press.
 */
#include <gtest/gtest.h>

#include "match/SunLight.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"

namespace {

class SunLightTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(SunLightTest, EachStepBlendsToTheNextColourAndTheLastOneStays) {
  engine::GameObject* go = engine::GameObject::Create("Sun");
  auto* light = go->AddComponent<engine::Light>();
  light->SetColor(engine::Color::White());
  auto* sun = go->AddComponent<SunLight>();
  sun->StepTime = 2;
  sun->BlendTime = 1;
  const engine::Color a{1, 0, 0, 1}, b{0, 0, 1, 1};
  // Both lists hold the same colours, so the result does not depend on which one is used.
  sun->ColorHot = {a, b};
  sun->ColorNight = {a, b};
  engine::Engine::StepSeconds(1.5);
  EXPECT_EQ(light->GetColor(), engine::Color::White()) << "nothing before the first step";
  engine::Engine::StepSeconds(2);  // the step at 2 s, blended over 1 s
  EXPECT_EQ(light->GetColor(), a);
  // Now at 1.5 + 2 + 2.2 = 5.7 s: the second step came at 4 s and its blend ended at 5 s.
  engine::Engine::StepSeconds(2.2);
  EXPECT_EQ(light->GetColor(), b);
  engine::Engine::StepSeconds(6);
  EXPECT_EQ(light->GetColor(), b) << "after the last colour the light keeps it";
  EXPECT_EQ(sun->NextIndex(), 2);
  engine::Input::TapKey(engine::KeyCode::O);
  engine::Engine::Step();
  EXPECT_EQ(sun->NextIndex(), 0) << "O starts the cycle again";
}

}  // namespace
