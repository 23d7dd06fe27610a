/*
 * Adds a component to a game object, steps the engine a frame and reads what the SDKs report
 * through their static calls. Adding the component does not start its SDK; that happens in
 * Engine::Step(), so the step has to come before the checks. Because the engine is reached through
 * static calls as well, the fixture resets it on both sides of each test.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/sdk/SecondAnalytics.h"
#include "platform/sdk/Social.h"
#include "services/EventTrackingManager.h"
#include "services/FacebookManager.h"

namespace {

class FacebookManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(FacebookManagerTest, InitialisesOnItsFirstFrameThenReportsActivation) {
  auto* go = engine::GameObject::Create("Social");
  auto* manager = go->AddComponent<FacebookManager>();
  EXPECT_FALSE(sdk::Social::IsInitialized());
  engine::Engine::Step();
  EXPECT_TRUE(sdk::Social::IsInitialized());
  EXPECT_EQ(sdk::Social::Activations(), 1);
  manager->InitFacebook();  // already initialised: only the activation report
  EXPECT_EQ(sdk::Social::Activations(), 2);
}

TEST_F(FacebookManagerTest, GameTimeStopsWhileTheSdkHidesTheGame) {
  engine::GameObject::Create("Social")->AddComponent<FacebookManager>();
  engine::Engine::Step();
  sdk::Social::Hide(true);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
  sdk::Social::Hide(false);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(FacebookManagerTest, DuplicateDestroysItself) {
  auto* first = engine::GameObject::Create("A")->AddComponent<FacebookManager>();
  engine::GameObject::Create("B")->AddComponent<FacebookManager>();
  // Both components get their first frame in this one step. A single activation shows that the
  // second did not initialise the SDK again.
  engine::Engine::Step();
  EXPECT_EQ(FacebookManager::Instance(), first);
  EXPECT_EQ(sdk::Social::Activations(), 1);
}

TEST_F(FacebookManagerTest, SecondAnalyticsStartsOnItsFirstFrame) {
  engine::GameObject::Create("Tracking")->AddComponent<EventTrackingManager>();
  EXPECT_FALSE(sdk::SecondAnalytics::IsStarted());
  engine::Engine::Step();
  EXPECT_TRUE(sdk::SecondAnalytics::IsStarted());
  EXPECT_EQ(sdk::SecondAnalytics::StartCount(), 1);
}

}  // namespace
