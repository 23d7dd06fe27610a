// The scrolling texture: the offset grows by direction x speed x time, unwrapped, only while enabled.
#include <gtest/gtest.h>

#include "frontend/TextureMove.h"
#include "platform/engine/GameObject.h"
#include "tests/support/PanelFixture.h"

namespace {

// The fixture adds nothing to the panel test base, whose RunTo moves the game clock in the test
// below.
class TextureMoveTest : public testsupport::PanelTest {};

TEST_F(TextureMoveTest, ATenthAtSpeedTwoTurnsTheTextureOnceInFiveSecondsAndKeepsGoing) {
  engine::GameObject* object = engine::GameObject::Create("Stripes");
  auto* image = object->AddComponent<engine::Image>();
  auto* move = object->AddComponent<TextureMove>();
  move->Direction = {0.1f, 0};
  move->Speed = 2;
  // This frame runs before the clock is sampled, so any offset it adds is missing from `moved`;
  // the tolerances below leave room for it.
  engine::Engine::StepFrames(1);  // it starts
  const double start = engine::Time::GameTime();
  RunTo(start + 5);
  // Direction 0.1 times speed 2 is 0.2 per second, so five seconds give about 1. The elapsed time
  // is read back from the clock because a run in whole frames need not end exactly on the
  // requested second.
  const float moved = static_cast<float>(engine::Time::GameTime() - start) * 0.2f;
  EXPECT_NEAR(image->GetTextureOffset(TextureMove::TextureProperty).x, moved, 0.01f);
  EXPECT_NEAR(moved, 1, 0.01f);
  EXPECT_FLOAT_EQ(image->GetTextureOffset(TextureMove::TextureProperty).y, 0);
  RunTo(start + 10);
  // An offset wrapped into the range 0 to 1 could not read 2 here.
  EXPECT_NEAR(image->GetTextureOffset(TextureMove::TextureProperty).x, 2, 0.02f) << "never wrapped";
  // Disabled, it stands still.
  move->SetEnabled(false);
  // The offset is sampled after disabling and compared exactly; two more seconds of movement would
  // add 0.4.
  const engine::Vector2 held = image->GetTextureOffset(TextureMove::TextureProperty);
  RunTo(start + 12);
  EXPECT_EQ(image->GetTextureOffset(TextureMove::TextureProperty), held);
}

}  // namespace
