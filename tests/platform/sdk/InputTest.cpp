/*
 * Feeds pointer positions into the on-screen joystick and the gesture recogniser and checks what
 * they report. The joystick is a component whose direction is read back after a call, while the
 * gestures are static and report through events, which the second test records in one list to
 * check their order. The fixture resets the engine around a test.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/Gestures.h"
#include "platform/sdk/Joystick.h"

namespace {

using engine::Vector2;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(InputTest, JoystickDirectionFollowsThePointer) {
  auto* go = engine::GameObject::Create("Joystick");
  auto* stick = go->AddComponent<sdk::Joystick>();
  // Deflection is the offset from the centre divided by the range: x = 250 gives 50 / 100 = 0.5. A
  // pointer 300 above the centre would give 3 and is cut to 1, and an offset of 5 gives 0.05,
  // below the dead zone of 0.1, so it reads as zero.
  stick->Center = {200, 200};
  stick->HandleRange = 100;
  stick->DeadZone = 0.1f;
  int downs = 0, ups = 0;
  auto d = stick->PointerDown.Subscribe([&] { ++downs; });
  auto u = stick->PointerUp.Subscribe([&] { ++ups; });

  stick->OnDrag({300, 200});
  EXPECT_EQ(stick->Direction(), Vector2{}) << "a drag without a press does nothing";
  stick->OnPointerDown({250, 200});
  EXPECT_TRUE(stick->IsPressed());
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
  stick->OnDrag({200, 500});
  EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f) << "clamped to full deflection";
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0.0f);
  stick->OnDrag({205, 200});
  EXPECT_EQ(stick->Direction(), Vector2{}) << "inside the dead zone";
  stick->OnPointerUp({205, 200});
  EXPECT_EQ(stick->Direction(), Vector2{});
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);

  // Hiding the joystick while held lets go.
  stick->OnPointerDown({300, 200});
  // Deactivating the object raises PointerUp as well, so a listener sees a release for the press.
  go->SetActive(false);
  EXPECT_FALSE(stick->IsPressed());
  EXPECT_EQ(stick->Direction(), Vector2{});
  EXPECT_EQ(ups, 2);
}

TEST_F(InputTest, TapsAndSwipes) {
  std::vector<std::string> seen;
  auto a = sdk::Gestures::FingerDown.Subscribe([&](const sdk::Finger&) { seen.push_back("down"); });
  auto b = sdk::Gestures::FingerUpdate.Subscribe([&](const sdk::Finger&) { seen.push_back("update"); });
  auto c = sdk::Gestures::FingerUp.Subscribe([&](const sdk::Finger&) { seen.push_back("up"); });
  auto t = sdk::Gestures::FingerTap.Subscribe([&](const sdk::Finger&) { seen.push_back("tap"); });
  sdk::Finger swipe;
  auto s = sdk::Gestures::FingerSwipe.Subscribe([&](const sdk::Finger& f) {
    seen.push_back("swipe");
    swipe = f;
  });

  sdk::Gestures::PointerDown(0, {10, 10});
  EXPECT_EQ(sdk::Gestures::TouchCount(), 1);
  sdk::Gestures::PointerUp(0, {12, 11});
  // The release lies (2, 1) away from the press and still counts as a tap, which is reported after
  // the finger goes up.
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "tap"}));
  EXPECT_EQ(sdk::Gestures::TouchCount(), 0);

  seen.clear();
  sdk::Gestures::PointerDown(1, {0, 0});
  sdk::Gestures::PointerMove(1, {100, 0});
  sdk::Gestures::PointerUp(1, {200, 0});
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "update", "up", "swipe"}));
  // The delta runs from the press to the release, 200 - 0, not just from the last move at 100.
  EXPECT_FLOAT_EQ(swipe.SwipeDelta().x, 200);

  // A long hold is neither a tap nor a swipe.
  seen.clear();
  sdk::Gestures::PointerDown(2, {0, 0});
  engine::Engine::StepSeconds(1);
  sdk::Gestures::PointerUp(2, {0, 0});
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}

}  // namespace
