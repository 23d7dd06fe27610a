// The enemy test scene's camera: orthographic from its creation, easing toward the hero's position
// plus its offset by the frame time x speed (never past it), looking at the hero; in the scene
// itself it follows the spawned hero although the match's camera rig moves the main camera too.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../match/MatchFixture.h"
#include "devtools/TestSceneCameraController.h"
#include "match/CameraController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/TestNames.h"

namespace {

// Checks the camera at three levels. The static step function is run on its own through a table of
// frame times, with no scene at all. The component is then put on a hand-made camera and driven by
// engine steps, first without a hero and then with one. Last, a match started in AdvancedTry mode
// shows the same component following the spawned hero without the test handing it over.
struct StepCase {
  std::string Name;
  float Dt;
  float Fraction;  // of the way from the camera to its target
};

class CameraStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(CameraStep, MovesTheFrameTimesSpeedOfTheWayAtMostAllOfIt) {
  const StepCase& c = GetParam();
  // The way from start to target is (4, -4, 8). At speed 2 a frame of 0.25 s covers half of it and
  // lands on (3, 0, 7), while a frame of 3 s would give a fraction of 6 and is held to 1.
  const engine::Vector3 from{1, 2, 3}, target{5, -2, 11};
  const engine::Vector3 got = TestSceneCameraController::Step(from, target, c.Dt, 2);
  const engine::Vector3 want = from + (target - from) * c.Fraction;
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraStep,
                         ::testing::Values(StepCase{"NoTimeStays", 0, 0},
                                           StepCase{"QuarterSecondIsHalfway", 0.25f, 0.5f},
                                           StepCase{"HalfASecondArrives", 0.5f, 1},
                                           StepCase{"ALongFrameStopsAtTheTarget", 3, 1},
                                           StepCase{"ANegativeFrameStays", -1, 0}),
                         testsupport::RowName());

class TestSceneCameraTest : public testsupport::PanelTest {};

TEST_F(TestSceneCameraTest, FollowsTheHeroFromItsOffsetAndLooksAtIt) {
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
  // The camera is not orthographic before the component is added and no step runs in between, so
  // the change checked below can only come from adding it.
  ASSERT_FALSE(camera->IsOrthographic());
  auto* follow = cameraObject->AddComponent<TestSceneCameraController>();
  EXPECT_TRUE(camera->IsOrthographic());
  EXPECT_EQ(TestSceneCameraController::Instance(), follow);

  engine::GameObject* hero = engine::GameObject::Create("Hero");
  hero->GetTransform().SetPosition({4, 0, -2});
  // The hero already exists here but has not been given to the component, so this step must leave
  // the camera at the origin.
  engine::Engine::Step(0.1f);
  EXPECT_EQ(cameraObject->GetTransform().GetPosition(), (engine::Vector3{0, 0, 0})) << "no hero: it stays";

  follow->PlayerTransform = &hero->GetTransform();
  engine::Engine::Step(0.1f);
  // The target is (4 + 1.3, 7.4, -2 + 11); a frame of 0.1 s at speed 2 goes a fifth of the way.
  const engine::Vector3 at = cameraObject->GetTransform().GetPosition();
  EXPECT_NEAR(at.x, 5.3f * 0.2f, 1e-4f);
  EXPECT_NEAR(at.y, 7.4f * 0.2f, 1e-4f);
  EXPECT_NEAR(at.z, 9.0f * 0.2f, 1e-4f);
  // Each step leaves four fifths of the remaining way, so 100 more steps leave about 0.8^100 of
  // it, far below the tolerance.
  for (int i = 0; i < 100; ++i) engine::Engine::Step(0.1f);
  const engine::Vector3 settled = cameraObject->GetTransform().GetPosition();
  EXPECT_NEAR(settled.x, 5.3f, 1e-3f);
  EXPECT_NEAR(settled.y, 7.4f, 1e-3f);
  EXPECT_NEAR(settled.z, 9.0f, 1e-3f);
  // From the settled place the hero lies at (-1.3, -7.4, -11), the offset reversed. Only the
  // direction matters, so it is normalised before the comparison.
  const engine::Vector3 toHero = (engine::Vector3{4, 0, -2} - settled).Normalized();
  const engine::Vector3 forward = cameraObject->GetTransform().Forward();
  EXPECT_NEAR(forward.x, toHero.x, 1e-3f);
  EXPECT_NEAR(forward.y, toHero.y, 1e-3f);
  EXPECT_NEAR(forward.z, toHero.z, 1e-3f);
}

}  // namespace

namespace matchtest {
namespace {

TEST_F(MatchFixture, TheEnemyTestSceneCameraFollowsTheSpawnedHeroWhateverTheRigDoes) {
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::AdvancedTry);
  ASSERT_TRUE(RunUntil([&] { return Heroes().size() == 1; }, 5));
  TestSceneCameraController* follow = TestSceneCameraController::Instance();
  ASSERT_NE(follow, nullptr);
  ASSERT_NE(CameraController::Instance(), nullptr);
  // The component sits on the main camera's own object, so the position read below is that of the
  // camera the match draws with.
  EXPECT_EQ(&follow->GetGameObject(), &engine::Camera::Main()->GetGameObject());
  RunFor(5);
  ASSERT_TRUE(follow->PlayerTransform);
  EXPECT_EQ(follow->PlayerTransform.Get(), &Heroes().front()->PlayerTransform());
  const engine::Vector3 hero = Heroes().front()->PlayerTransform().GetPosition();
  const engine::Vector3 at = follow->GetTransform().GetPosition();
  EXPECT_NEAR(at.x, hero.x + 1.3f, 0.05f);
  EXPECT_NEAR(at.y, hero.y + 7.4f, 0.05f);
  EXPECT_NEAR(at.z, hero.z + 11, 0.05f);
  EXPECT_TRUE(engine::Camera::Main()->IsOrthographic());
}

}  // namespace
}  // namespace matchtest
