/*
 * Follows a countdown label from its first number until it hides, in steps of 0.1 s, reading the
 * text, scale and active flag of its object. The pause event is static, so the last check makes
 * sure the hidden label no longer listens to it.
 */
#include "EngineTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/examples/CountdownLabel.h"

using namespace engine;
using engine::examples::CountdownLabel;

namespace {

class ExampleTestF : public EngineTest {};

TEST_F(ExampleTestF, CountdownShowsEachSecondHoldsWhilePausedThenHides) {
  auto* go = GameObject::Create("BossCountdown");
  auto* text = go->AddComponent<Text>();
  auto* label = go->AddComponent<CountdownLabel>();
  // Set before the first step, since Start begins the countdown from it.
  label->Seconds = 3;
  int finished = 0;
  auto sub = label->Finished.Subscribe([&] { ++finished; });
  Engine::Step(0.1f);  // Start runs the first pass
  EXPECT_EQ(text->GetText(), "3");
  EXPECT_GT(go->GetTransform().GetLocalScale().x, 1.0f);
  Run(0.5, 0.1f);
  EXPECT_EQ(go->GetTransform().GetLocalScale().x, 1.0f);  // the pop settled
  Run(0.5, 0.1f);
  EXPECT_EQ(text->GetText(), "2");
  CountdownLabel::OnGamePaused.Raise(true);
  // Three seconds would be enough to finish the countdown if the pause did not hold it.
  Run(3.0, 0.1f);
  EXPECT_EQ(text->GetText(), "2");  // the running second ended, then it held
  EXPECT_TRUE(go->ActiveSelf());
  CountdownLabel::OnGamePaused.Raise(false);
  Engine::Step(0.1f);
  EXPECT_EQ(text->GetText(), "1");
  Run(1.0, 0.1f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_EQ(CountdownLabel::OnGamePaused.ListenerCount(), 0u);  // unsubscribed when hidden
}

}  // namespace
