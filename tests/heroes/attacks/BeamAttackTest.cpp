// Yagami's beam.
#include <gtest/gtest.h>

#include "../../support/TestNames.h"
#include "AttackWorld.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/attacks/YagamiAttackController.h"
#include "platform/engine/Numbers.h"

namespace attacktest {
namespace {

using S = Enums::StatTypes;

// Stands one hero at the origin with its enemy 2 ahead, inside the range of 4, and drives the beam
// by hand. The tests call AttackStart, let time pass with Run, then compare the beam's state with
// the life that enemy and hero have left. The animation table at the end needs no world, since it
// asks a static function.
class Beam : public AttackWorld {
 protected:
  void Place() {
    enemy = Enemy({0, 0, 2});
    hero = Hero("Hero_Yagami", {0, 0, 0}, {{S::Damage, 15.5f}, {S::Range, 4}, {S::Health, 100}});
    attack = Attack<YagamiAttackController>(hero);
    ASSERT_NE(attack, nullptr);
    ASSERT_NE(attack->Beam(), nullptr);
  }
  // Sets only the direction the state machine reports; the hero's position is not touched here.
  void Move(float x, float z) { hero->StateMachine()->PlayerMoveDirection = {x, 0, z}; }
  float LifeNow() const { return hero->PlayerLifeController()->CurrentLife(); }
  EnemyAI* enemy = nullptr;
  Player* hero = nullptr;
  YagamiAttackController* attack = nullptr;
};

TEST_F(Beam, DrainsOncePerAttackAndHealsAsMuchUpToTheMaximum) {
  Place();
  hero->PlayerLifeController()->RPC_PlayerDamaged(40, nullptr, nullptr);
  const float before = LifeNow();
  ASSERT_LT(before, 100);
  attack->AttackStart();
  Run(0.1);
  EXPECT_TRUE(attack->IsBeamShown());
  // At 0.1 s the beam is visible but its drain is still to come; by 0.25 s it has landed, 15.5
  // counting as 15.
  EXPECT_EQ(Lost(enemy), 0);
  Run(0.15);
  EXPECT_EQ(Lost(enemy), 15);
  EXPECT_FLOAT_EQ(LifeNow(), before + 15);
  Run(1.0);
  EXPECT_EQ(Lost(enemy), 15) << "one drain per attack";
  EXPECT_TRUE(attack->IsBeamShown()) << "the beam stays between attacks";
  EXPECT_FLOAT_EQ(attack->Beam()->StartWidth, 0.3f);
  EXPECT_NEAR(attack->Beam()->GetPosition(1).z, 1.8, 1e-3) << "the end pulled 0.2 back from the enemy";
  // Each drain gives back 15, so four more offer 60, enough to pass 100 if the heal were not
  // capped.
  for (int i = 0; i < 4; ++i) {
    attack->AttackStart();
    Run(0.3);
  }
  EXPECT_FLOAT_EQ(LifeNow(), 100) << "the heal stops at the maximum";
}

struct MoveRow {
  std::string Name;
  float X, Z;
  bool KeepsBeam;
};

class BeamMove : public Beam, public ::testing::WithParamInterface<MoveRow> {};

// The move comes 0.05 s after the start, before the drain is due, so switching off must also drop
// the pending damage. Diagonal means both x and z are non-zero.
TEST_P(BeamMove, OnlyADiagonalMoveSwitchesItOff) {
  Place();
  attack->AttackStart();
  Run(0.05);
  Move(GetParam().X, GetParam().Z);
  Run(0.3);
  EXPECT_EQ(attack->IsBeamShown(), GetParam().KeepsBeam);
  EXPECT_EQ(Lost(enemy), GetParam().KeepsBeam ? 15 : 0) << "a cancelled beam deals nothing";
}

INSTANTIATE_TEST_SUITE_P(Table, BeamMove,
                         ::testing::Values(MoveRow{"standing", 0, 0, true}, MoveRow{"along_x", 1, 0, true},
                                           MoveRow{"along_z", 0, -1, true}, MoveRow{"diagonal", 0.7f, 0.7f, false}),
                         testsupport::RowName());

TEST_F(Beam, NoEnemyLeftSwitchesItOff) {
  Place();
  attack->AttackStart();
  Run(0.3);
  ASSERT_TRUE(attack->IsBeamShown());
  // The enemy stays alive but stands at 9, beyond the range of 4.
  enemy->GetTransform().SetPosition({0, 0, 9});
  physics::Physics::SyncTransform(enemy->GetGameObject());
  Run(0.1);
  EXPECT_FALSE(attack->IsBeamShown());
  EXPECT_FALSE(attack->CanAttackStart());
}

struct AnimRow {
  int AnimCount;
  float AttackSpeed;
  bool Plays;
};
std::string CaseName(const AnimRow& r) {
  return "attack_" + std::to_string(r.AnimCount) + "_speed_" + engine::ShortestText(r.AttackSpeed);
}
class BeamAnimation : public ::testing::TestWithParam<AnimRow> {};
// At speed 2, counts 0 and 2 play and 1 does not.
TEST_P(BeamAnimation, PlaysOnEveryNthAttack) {
  EXPECT_EQ(YagamiAttackController::PlaysAnimation(GetParam().AnimCount, GetParam().AttackSpeed), GetParam().Plays);
}
INSTANTIATE_TEST_SUITE_P(Table, BeamAnimation,
                         ::testing::Values(AnimRow{0, 2, true}, AnimRow{1, 2, false}, AnimRow{2, 2, true},
                                           AnimRow{0, 0.5f, true}, AnimRow{1, 0.5f, false}, AnimRow{3, 1, true}),
                         testsupport::RowName());

}  // namespace
}  // namespace attacktest
