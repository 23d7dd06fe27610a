/*
 * Feeds scripted keys, axes and touches to the input layer and checks what game code reads in the
 * frames that follow. Presses and moves are made between steps, and the next Engine::Step turns
 * them into the state of that frame. The tests therefore depend on how calls and steps alternate:
 * an extra step would use up an edge before it is read.
 */
#include "EngineTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

class InputTestF : public EngineTest {};

struct Seen {
  bool Down, Held, Up;
};

class KeyReader : public Component {
 public:
  std::vector<Seen> Frames;

 protected:
  void Update() override {
    // Reads the three states in one Update, so an entry shows how they combine within a single
    // frame.
    Frames.push_back(
        {Input::GetKeyDown(KeyCode::Space), Input::GetKey(KeyCode::Space), Input::GetKeyUp(KeyCode::Space)});
  }
};

TEST_F(InputTestF, KeyEdgesHoldForExactlyTheirFrame) {
  auto* r = GameObject::Create("Reader")->AddComponent<KeyReader>();
  Engine::Step();
  Input::PressKey(KeyCode::Space);
  Engine::Step();
  Engine::Step();
  Input::ReleaseKey(KeyCode::Space);
  Engine::Step();
  Engine::Step();
  // Press and release fall into the same frame, so the last expected row has both edges set but
  // the key not held.
  Input::TapKey(KeyCode::Space);
  Engine::Step();
  struct Row {
    bool Down, Held, Up;
  } expected[] = {{false, false, false}, {true, true, false},   {false, true, false},
                  {false, false, true},  {false, false, false}, {true, false, true}};
  // Six steps give six entries; stopping here on a mismatch keeps the loop from indexing past the
  // end.
  ASSERT_EQ(r->Frames.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(r->Frames[i].Down, expected[i].Down) << i;
    EXPECT_EQ(r->Frames[i].Held, expected[i].Held) << i;
    EXPECT_EQ(r->Frames[i].Up, expected[i].Up) << i;
  }
}

TEST_F(InputTestF, NetworkTicksOfTheFrameSeeTheEdgeAndItsFrame) {
  std::vector<std::pair<int64_t, bool>> ticks;
  // The hook captures a local by reference, so it is removed before the test ends.
  int hook = Engine::AddPhaseHook(Phase::NetworkTick, [&] {
    ticks.push_back({Input::KeyDownFrame(KeyCode::Space), Input::GetKeyDown(KeyCode::Space)});
  });
  Input::PressKey(KeyCode::Space);
  Engine::Step();
  Engine::Step();
  Engine::RemovePhaseHook(hook);
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[0].first, 1);
  EXPECT_TRUE(ticks[0].second);
  EXPECT_EQ(ticks[1].first, 1);  // the frame of the edge, so a tick can tell it was earlier
  EXPECT_FALSE(ticks[1].second);
  // A key that was never pressed reports -1, which cannot be mistaken for a frame number.
  EXPECT_EQ(Input::KeyDownFrame(KeyCode::O), -1);
}

TEST_F(InputTestF, AxesFromScriptAndKeysAreClamped) {
  Input::SetAxis("Horizontal", 0.5f);
  Engine::Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  Input::PressKey(KeyCode::D);
  Input::PressKey(KeyCode::S);
  Engine::Step();
  // The scripted 0.5 and the held D push the same way, and the result stops at 1.0. S alone drives
  // the vertical axis to -1.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
  Input::ClearAxes();
  Input::ReleaseKey(KeyCode::D);
  Engine::Step();
  // Both sources of the axis must go for it to read 0: the scripted value is cleared and D is
  // released.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Unknown"), 0.0f);
}

TEST_F(InputTestF, TouchPhasesAndPointerEvents) {
  std::vector<std::string> events;
  auto s1 =
      Input::OnPointerDown.Subscribe([&](const Touch& t) { events.push_back("down" + std::to_string(t.FingerId)); });
  auto s2 = Input::OnPointerUp.Subscribe([&](const Touch& t) { events.push_back("up" + std::to_string(t.FingerId)); });
  Input::PointerDown(0, {10, 20});
  Engine::Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
  // Finger 0 also answers as mouse button 0, and below it sets the mouse position too.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Engine::Step();
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Stationary);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  Input::PointerMove(0, {15, 20});
  Input::PointerDown(1, {100, 100});
  Engine::Step();
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
  // The finger went from x = 10 to x = 15, hence a delta of 5.
  EXPECT_EQ(Input::GetTouch(0).DeltaPosition, (Vector2{5, 0}));
  EXPECT_EQ(Input::MousePosition(), (Vector2{15, 20}));
  EXPECT_EQ(Input::TouchCount(), 2);
  Input::PointerUp(0, {15, 20});
  Engine::Step();
  // An ended touch stays listed for one frame so that its end can be read. After the next step it
  // is gone, and index 0 belongs to finger 1; code must go by FingerId, not by index.
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Engine::Step();
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).FingerId, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"down0", "down1", "up0"}));
}

TEST_F(InputTestF, SourcesArePolledEachInputPhase) {
  int frame = 0;
  int id = Input::AddSource([&] {
    if (++frame == 2) Input::PressKey(KeyCode::O);
  });
  Engine::Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::O));
  Engine::Step();
  // The source presses the key on its second poll, and the edge is readable in that same frame, so
  // polling comes before the key state is settled.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::O));
  Input::RemoveSource(id);
  Engine::Step();
  EXPECT_EQ(frame, 2);
}

}  // namespace
