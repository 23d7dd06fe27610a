/*
 * Checks how a runner gathers the local player's input for each tick and hands it to behaviours.
 * The fixture's InputSource builds the input and counts the polls, and Pilot reads it back in
 * FixedUpdateNetwork and notes one line per tick. Tests choose the frame time passed to Step, so
 * one frame can hold several ticks or none, which is where key edges could be repeated or lost.
 */
#include "NetTestSupport.h"
#include "platform/engine/Input.h"
#include "platform/net/NetworkInputData.h"

namespace nettest {
namespace {

enum class Key { Space = 32, O = 79 };

class Pilot : public net::NetworkBehaviour {
 public:
  std::vector<std::string> Seen;
  void FixedUpdateNetwork() override {
    net::NetworkInputData input;
    if (!GetInput(input)) {
      Seen.push_back("none");
      return;
    }
    Seen.push_back(
        fmt::format("{} {} {}", input.Horizontal, input.Vertical, input.IsPowerupButtonPressed ? "down" : "-"));
  }
};

class InputTest : public NetFixture {
 protected:
  // The template has to be registered before Spawn asks for it by name. The source captures the
  // fixture, so a test can change the axes after the runner has started.
  void SetUp() override {
    NetFixture::SetUp();
    engine::Templates::Register("NetPilot", [](engine::Transform* parent) {
      auto* go = engine::GameObject::Create("NetPilot", parent);
      go->AddComponent<net::NetworkObject>();
      go->AddComponent<Pilot>();
      return go;
    });
    // The match runner's shape: axes from the input handler, the power-up key from its edge.
    recorder.InputSource = [this](net::NetworkRunner* r) {
      ++polls;
      return net::NetworkInputData{axisX, axisY, r->KeyEdges().WentDown(Key::Space)};
    };
    runner = StartRunner();
    owned = Spawn(runner->LocalPlayer());
  }
  // The authority decides whose input the pilot reads; with PlayerRef::None() GetInput fails on
  // each tick.
  Pilot* Spawn(net::PlayerRef authority) {
    return runner->Spawn("NetPilot", {}, engine::Quaternion::Identity(), authority)
        ->GetGameObject()
        .GetComponent<Pilot>();
  }
  net::NetworkRunner* runner = nullptr;
  Pilot* owned = nullptr;
  float axisX = 0, axisY = 0;
  int polls = 0;
};

TEST_F(InputTest, InputIsPolledOncePerTickForTheLocalParticipant) {
  Pilot* bot = Spawn(net::PlayerRef::None());
  polls = 0;
  axisX = 0.5f;
  axisY = -1;
  // One frame of 3/60 s holds three ticks. Two pilots exist, yet three polls are expected, so
  // polling goes by tick and not by object.
  engine::Engine::Step(3.0f / 60);
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(owned->Seen, (std::vector<std::string>{"0.5 -1 -", "0.5 -1 -", "0.5 -1 -"}));
  EXPECT_EQ(bot->Seen, (std::vector<std::string>{"none", "none", "none"})) << "bots have no input";
}

TEST_F(InputTest, AKeyDownEdgeReachesTheFirstTickOfItsFrameOnly) {
  runner->KeyEdges().Feed(Key::Space);
  engine::Engine::Step(3.0f / 60);
  EXPECT_EQ(owned->Seen, (std::vector<std::string>{"0 0 down", "0 0 -", "0 0 -"}));
  owned->Seen.clear();
  engine::Engine::Step();
  EXPECT_EQ(owned->Seen, (std::vector<std::string>{"0 0 -"})) << "and is not seen again";
}

TEST_F(InputTest, TheEnginesKeyDownsReachOnlyTheFirstTickOfTheirFrame) {
  // The engine's own edge holds for the whole frame; the poll must still see it once.
  recorder.InputSource = [](net::NetworkRunner* r) {
    return net::NetworkInputData{0, 0, r->KeyEdges().WentDown(engine::KeyCode::Space)};
  };
  engine::Input::TapKey(engine::KeyCode::Space);
  engine::Engine::Step(3.0f / 60);
  // The engine still reports the key as down after all three ticks, so the single "down" is the
  // work of KeyEdges.
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Space));
  EXPECT_EQ(owned->Seen, (std::vector<std::string>{"0 0 down", "0 0 -", "0 0 -"}));
  owned->Seen.clear();
  engine::Engine::Step();
  EXPECT_EQ(owned->Seen, (std::vector<std::string>{"0 0 -"}));
}

TEST_F(InputTest, AnEdgeInAFrameWithoutTicksWaitsForTheNextTick) {
  engine::Engine::Step(0.004f);  // leave the accumulator well short of a tick
  owned->Seen.clear();
  runner->KeyEdges().Feed(Key::Space);
  runner->KeyEdges().Feed(Key::O);
  engine::Engine::Step(0.004f);
  EXPECT_TRUE(owned->Seen.empty());
  // The two short frames add up to 0.008 s, less than a tick of about 0.0167 s. With 2/60 s more
  // the sum is about 0.041 s, enough for two ticks.
  engine::Engine::Step(2.0f / 60);
  EXPECT_EQ(owned->Seen, (std::vector<std::string>{"0 0 down", "0 0 -"}));
  // The input source never asks about O, so this shows that unread edges are dropped as well.
  EXPECT_TRUE(runner->KeyEdges().Empty());
}

TEST_F(InputTest, WithoutProvideInputNothingIsPolled) {
  runner->ProvideInput = false;
  polls = 0;
  engine::Engine::Step();
  EXPECT_EQ(polls, 0);
  EXPECT_EQ(owned->Seen.back(), "none");
}

TEST_F(InputTest, ATickWhoseInputNobodySetIsReportedMissing) {
  class Missing : public net::INetworkRunnerCallbacks {
   public:
    void OnInputMissing(net::NetworkRunner*, net::PlayerRef player, net::NetworkInput&) override {
      Players.push_back(player);
    }
    std::vector<net::PlayerRef> Players;
  } missing;
  recorder.InputSource = nullptr;
  runner->AddCallbacks(&missing);
  engine::Engine::Step();
  // The runner outlives this test body, so the pointer to the local object must be taken out
  // before it goes out of scope.
  runner->RemoveCallbacks(&missing);
  EXPECT_EQ(missing.Players, (std::vector<net::PlayerRef>{net::PlayerRef(1)}));
}

}  // namespace
}  // namespace nettest
