#include <cmath>

#include "NavTest.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavMeshBuilder.h"

using engine::Engine;
using engine::Vector3;
using nav::MapPlacement;
using nav::Navigation;

namespace {

class NavAgentTest : public NavTest {
 protected:
  // A 20 m floor with a wall across it, open at the +x end (x from -10 to 6).
  void ScanWallMap() { ASSERT_TRUE(Navigation::Scan(Map(20, {{-2, 0, 16, 1}}), MapPlacement{})); }
};

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST_F(NavAgentTest, ReachesATargetAroundAWallWithoutCrossingIt) {
  ScanWallMap();
  auto* agent = Agent({-4, 0.5f, -5});
  agent->SetDestination({-4, 0.5f, 5});
  bool crossed = false;
  float lastZ = -5;
  bool reached = Engine::RunUntil(
      [&] {
        Vector3 p = agent->GetTransform().GetPosition();
        // Crossing z = 0 anywhere along the wall (x < 6) means walking through it.
        if ((lastZ < 0) != (p.z < 0) && p.x < 6) crossed = true;
        lastZ = p.z;
        return agent->ReachedDestination();
      },
      30);
  EXPECT_TRUE(reached);
  EXPECT_FALSE(crossed);
  Vector3 p = agent->GetTransform().GetPosition();
  EXPECT_LT(Flat(p, {-4, 0, 5}), agent->EndReachedDistance + 0.05f);
  EXPECT_FLOAT_EQ(p.y, 0.5f);  // the transform keeps its own height
  EXPECT_TRUE(agent->ReachedEndOfPath());
  EXPECT_LT(agent->RemainingDistance(), agent->EndReachedDistance + 0.01f);
  // Facing the way it last walked: north-west, back from the wall's end.
  float yaw = agent->GetTransform().GetYaw();
  EXPECT_GT(yaw, 180.0f);
}

TEST_F(NavAgentTest, RemainingDistanceFollowsThePath) {
  ScanWallMap();
  auto* agent = Agent({-4, 0, -5});
  agent->SetDestination({-4, 0, 5});
  Engine::StepFrames(3);
  // The path runs round the wall's end (x = 6): far longer than the straight 10 m.
  EXPECT_GT(agent->RemainingDistance(), 20.0f);
  EXPECT_FALSE(agent->ReachedEndOfPath());
  agent->ClearDestination();
  EXPECT_EQ(agent->RemainingDistance(), 0);
}

TEST_F(NavAgentTest, AvoidanceKeepsAgentsApart) {
  ASSERT_TRUE(Navigation::Scan(Map(30, {}), MapPlacement{}));
  // Two files of six walk through each other.
  std::vector<nav::NavAgent*> agents;
  for (int i = 0; i < 6; ++i) {
    float z = -3.0f + i * 1.2f;
    auto* a = Agent({-8, 0, z});
    a->SetDestination({8, 0, z});
    agents.push_back(a);
    auto* b = Agent({8, 0, z + 0.3f});
    b->SetDestination({-8, 0, z + 0.3f});
    agents.push_back(b);
  }
  float closest = 100;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    Engine::Step();
    for (size_t i = 0; i < agents.size(); ++i)
      for (size_t j = i + 1; j < agents.size(); ++j)
        closest = std::min(closest, Flat(agents[i]->Position(), agents[j]->Position()));
  }
  // Radii 0.5: touching is 1.0. Brief squeezes happen in the jam, overlapping does not.
  EXPECT_GT(closest, 0.9f);
  int arrived = 0;
  for (auto* a : agents) arrived += Flat(a->Position(), a->GetDestination()) < 1.0f;
  EXPECT_GE(arrived, 10);
}

TEST_F(NavAgentTest, HeadOnAgentsSidestepEachOther) {
  struct Case {
    bool Avoidance;
    bool KeepsClear;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.Avoidance ? "with avoidance" : "without avoidance");
    engine::Engine::Reset();
    ASSERT_TRUE(Navigation::Scan(Map(30, {}), MapPlacement{}));
    auto* a = Agent({-8, 0, 0});
    auto* b = Agent({8, 0, 0.05f});
    a->SetAvoidance(c.Avoidance);
    b->SetAvoidance(c.Avoidance);
    a->SetDestination({8, 0, 0});
    b->SetDestination({-8, 0, 0.05f});
    float closest = 100;
    for (int frame = 0; frame < 60 * 10; ++frame) {
      Engine::Step();
      closest = std::min(closest, Flat(a->Position(), b->Position()));
    }
    EXPECT_TRUE(a->ReachedDestination());
    EXPECT_TRUE(b->ReachedDestination());
    // Radii 0.5: at 1.0 they touch. Avoidance turns them aside before that; without it they bump
    // and slide past.
    if (c.KeepsClear) {
      EXPECT_GT(closest, 1.2f);
    } else {
      EXPECT_LT(closest, 1.01f);
    }
  }
}

TEST_F(NavAgentTest, TeleportReseatsTheAgentAndKeepsItsDestination) {
  ScanWallMap();
  auto* agent = Agent({-4, 0, -5});
  agent->SetDestination({-4, 0, -8});
  Engine::StepSeconds(0.5);
  // To the far side of the wall: from there the way to the destination goes round the wall's end.
  agent->Teleport({-4, 0, 5});
  EXPECT_LT(Flat(agent->Position(), {-4, 0, 5}), 0.05f);
  EXPECT_LT(Flat(agent->GetTransform().GetPosition(), {-4, 0, 5}), 0.01f);
  Engine::StepFrames(2);
  EXPECT_GT(agent->GetTransform().GetPosition().z, 4.5f);  // not dragged back through the wall
  EXPECT_GT(agent->RemainingDistance(), 20.0f);
  EXPECT_TRUE(Engine::RunUntil([&] { return agent->ReachedDestination(); }, 30));
}

TEST_F(NavAgentTest, TransformMovedByOtherCodeReseatsTheAgent) {
  ScanWallMap();
  auto* agent = Agent({-4, 0, -5});
  agent->SetDestination({-8, 0, -5});
  Engine::StepSeconds(0.3);
  // A push-back written straight to the transform.
  agent->GetTransform().SetPosition({-4, 0, 5});
  Engine::Step();
  EXPECT_GT(agent->Position().z, 4.0f);
  EXPECT_GT(agent->GetTransform().GetPosition().z, 4.0f);
}

TEST_F(NavAgentTest, CanMoveFalseStopsInPlaceAndResumes) {
  ASSERT_TRUE(Navigation::Scan(Map(30, {}), MapPlacement{}));
  auto* agent = Agent({-10, 0, 0});
  agent->SetDestination({10, 0, 0});
  Engine::StepSeconds(1);
  agent->SetCanMove(false);
  Vector3 stopped = agent->GetTransform().GetPosition();
  Engine::StepSeconds(1);
  EXPECT_EQ(agent->GetTransform().GetPosition(), stopped);
  EXPECT_EQ(agent->Velocity(), Vector3{});
  EXPECT_TRUE(agent->HasDestination());
  agent->SetCanMove(true);
  EXPECT_TRUE(Engine::RunUntil([&] { return agent->ReachedDestination(); }, 20));
}

TEST_F(NavAgentTest, AStoppedAgentMovedAndStartedInOneFrameWalksFromWhereItWasPut) {
  // A pooled object: seated where it was made, stopped, then placed and started before the crowd's
  // next update.
  ASSERT_TRUE(Navigation::Scan(Map(30, {}), MapPlacement{}));
  auto* agent = Agent({0, 0, 0});
  agent->SetCanMove(false);
  Engine::Step();
  agent->GetTransform().SetPosition({8, 0, 10});
  agent->SetDestination({8, 0, 12});
  agent->SetCanMove(true);
  Engine::Step();
  EXPECT_LT(Flat(agent->GetTransform().GetPosition(), {8, 0, 10}), 0.2f);
  EXPECT_TRUE(Engine::RunUntil([&] { return agent->ReachedDestination(); }, 10));
}

TEST_F(NavAgentTest, NoticeBeforeEachPathSearchCanMoveTheDestination) {
  ASSERT_TRUE(Navigation::Scan(Map(30, {}), MapPlacement{}));
  auto* agent = Agent({0, 0, 0});
  agent->RepathRate = 0.5f;
  int notices = 0;
  auto sub = agent->OnBeforePathSearch.Subscribe([&] {
    ++notices;
    // The owner follows a target that has moved on.
    if (notices == 2) agent->SetDestination({0, 0, -8});
  });
  agent->SetDestination({8, 0, 0});
  Engine::Step();
  EXPECT_EQ(notices, 1);  // the new destination's search
  Engine::StepSeconds(0.45);
  EXPECT_EQ(notices, 1);
  Engine::StepSeconds(0.1);
  EXPECT_EQ(notices, 2);  // the periodic repath
  EXPECT_TRUE(Engine::RunUntil([&] { return agent->ReachedDestination(); }, 20));
  EXPECT_LT(Flat(agent->Position(), {0, 0, -8}), 0.3f);
  EXPECT_GE(notices, 4);
  // No destination, no searches.
  agent->ClearDestination();
  int before = notices;
  Engine::StepSeconds(2);
  EXPECT_EQ(notices, before);
}

TEST_F(NavAgentTest, CostFiltersGiveAlternativePaths) {
  // A block in the middle: two equally long ways round it.
  ASSERT_TRUE(Navigation::Scan(Map(24, {{0, 0, 8, 8}}), MapPlacement{}));
  std::vector<int> sides;
  for (int f = 1; f < nav::NavCrowd::FilterCount; ++f) {
    auto* agent = Agent({0, 0, -9}, "A" + std::to_string(f));
    agent->SetCostFilter(f);
    agent->SetAvoidance(false);
    agent->SetDestination({0, 0, 9});
    Engine::StepSeconds(1.5);
    sides.push_back(agent->GetTransform().GetPosition().x > 0 ? 1 : -1);
    engine::World::DestroyImmediate(&agent->GetGameObject());
  }
  bool left = std::find(sides.begin(), sides.end(), -1) != sides.end();
  bool right = std::find(sides.begin(), sides.end(), 1) != sides.end();
  EXPECT_TRUE(left && right);
}

TEST_F(NavAgentTest, AgentsWaitForAMeshAndMoveToANewOne) {
  auto* agent = Agent({2, 0, 2});
  EXPECT_FALSE(agent->IsOnMesh());
  agent->SetDestination({-5, 0, 2});
  Engine::StepFrames(5);
  EXPECT_EQ(agent->GetTransform().GetPosition(), (Vector3{2, 0, 2}));
  ASSERT_TRUE(Navigation::Scan(Map(20, {}), MapPlacement::MatchSpawn()));
  EXPECT_TRUE(agent->IsOnMesh());
  EXPECT_TRUE(Engine::RunUntil([&] { return agent->ReachedDestination(); }, 10));
  // Disabled agents leave the crowd; enabled again they are seated where they stand.
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->IsOnMesh());
  EXPECT_EQ(Navigation::Crowd().RegisteredCount(), 0u);
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->IsOnMesh());
}

}  // namespace

namespace {

TEST_F(NavAgentTest, AFullCrowdSaysSoOnceAndSeatsTheAgentWhenThereIsRoom) {
  auto settings = Navigation::Crowd().GetSettings();
  settings.MaxAgents = 2;
  Navigation::Crowd().Configure(settings);
  ASSERT_TRUE(Navigation::Scan(Map(20, {}), MapPlacement{}));
  engine::LogCapture log;
  auto* a = Agent({1, 0, 0}, "a");
  Agent({2, 0, 0}, "b");
  auto* c = Agent({3, 0, 0}, "c");
  EXPECT_TRUE(a->IsOnMesh());
  EXPECT_FALSE(c->IsOnMesh());
  Engine::StepFrames(10);
  EXPECT_EQ(log.Count("the crowd is full (2 agents); 'c' does not move"), 1);
  a->SetEnabled(false);
  Engine::Step();
  EXPECT_TRUE(c->IsOnMesh());
}

}  // namespace
