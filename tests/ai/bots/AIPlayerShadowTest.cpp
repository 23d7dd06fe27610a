// The shadow follower: stands within 2.5 of the local hero, walks to it beyond, only while the match
// runs, and not while its own hero is dead.
#include <gtest/gtest.h>

#include "../../heroes/attacks/SignatureAttackWorld.h"
#include "../../support/TestNames.h"
#include "ai/bots/AIPlayerShadow.h"
#include "common/MatchEvents.h"
#include "platform/navigation/NavAgent.h"

namespace attacktest {
namespace {

using S = Enums::StatTypes;

// The local hero stands at the origin and the follower starts 2.4 away on x, inside the 2.5 limit,
// so a test that wants it to walk has to move one of them first.
class ShadowTest : public SignatureAttackWorld {
 public:
  void SetUp() override {
    SignatureAttackWorld::SetUp();
    // A fatal assertion in the base set-up returns from that function alone, so it is checked here
    // before heroes are spawned into a half-built world.
    if (HasFatalFailure()) return;
    RegisterHero("ShadowHero", [](engine::GameObject&) {});
    Local = Hero("ShadowHero", {0, 0, 0}, {{S::MoveSpeed, 4}}, net::PlayerRef(1));
    Follower = Hero("ShadowHero", {2.4f, 0, 0}, {{S::MoveSpeed, 4}});
    ASSERT_NE(Local, nullptr);
    ASSERT_NE(Follower, nullptr);
    PlayerLifeController::LocalHeroReader = [this] { return Local; };
    Shadow = Follower->GetGameObject().AddComponent<AIPlayerShadow>();
  }
  // Both parts must hold: a direction left over on a halted agent does not count as walking.
  bool Walking() const {
    return Shadow->PlayerStateMachine->PlayerMoveDirection != engine::Vector3::Zero() && Shadow->AI->CanMove();
  }
  Player* Local = nullptr;
  Player* Follower = nullptr;
  AIPlayerShadow* Shadow = nullptr;
};

struct DistanceRow {
  const char* Name;
  float Distance;
  bool Walks;
};

class ShadowDistance : public ShadowTest, public ::testing::WithParamInterface<DistanceRow> {};

// The local hero is at the origin, so the follower's x is the distance itself.
TEST_P(ShadowDistance, StandsCloserThanTwoAndAHalfElseWalksToThePlayer) {
  const DistanceRow& row = GetParam();
  Follower->GetTransform().SetPosition({row.Distance, 0, 0});
  MatchEvents::OnGameStarted.Raise();
  EXPECT_EQ(Shadow->TargetPlayer(), Local);
  Shadow->Step();
  EXPECT_EQ(Walking(), row.Walks);
  if (row.Walks) {
    EXPECT_FLOAT_EQ(Shadow->DestPosition.x, 0);
    EXPECT_FLOAT_EQ(Shadow->DestPosition.z, 0);
  }
  EXPECT_FLOAT_EQ(Shadow->AI->GetMaxSpeed(), 4);
}

// The 2.5 row walks, so the standing range excludes its own limit.
INSTANTIATE_TEST_SUITE_P(Table, ShadowDistance,
                         ::testing::Values(DistanceRow{"at_2_4", 2.4f, false}, DistanceRow{"at_2_5", 2.5f, true},
                                           DistanceRow{"at_8", 8, true}),
                         testsupport::RowName());

TEST_F(ShadowTest, ItMovesOnlyWhileTheMatchRunsAndNotWhenDead) {
  Follower->GetTransform().SetPosition({6, 0, 0});
  Shadow->Step();
  EXPECT_FALSE(Walking());
  MatchEvents::OnGameStarted.Raise();
  Shadow->Step();
  EXPECT_TRUE(Walking());
  // It closes the distance on its agent and then stands.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Shadow->DistanceToTarget() < 2.5f; }, 5));
  // The wait above ends as soon as the distance drops below 2.5; the extra ticks give the follower
  // time to act on it and stand.
  Ticks(2);
  EXPECT_FALSE(Walking());
  MatchEvents::OnGameEnded.Raise();
  // The hero is moved well beyond 2.5, so the ended match is what keeps the follower standing.
  Local->GetTransform().SetPosition({-10, 0, 0});
  Ticks(3);
  EXPECT_FALSE(Walking());
  MatchEvents::OnGameStarted.Raise();
  Follower->SetIsDead(true);
  // Cleared by hand, so a step that still steered the dead follower would show as a non-zero
  // direction.
  Shadow->PlayerStateMachine->PlayerMoveDirection = engine::Vector3::Zero();
  Ticks(3);
  EXPECT_EQ(Shadow->PlayerStateMachine->PlayerMoveDirection, engine::Vector3::Zero());
}

}  // namespace
}  // namespace attacktest
