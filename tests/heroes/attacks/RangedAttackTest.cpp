// The default ranged attack's fan and the arrows it launches.
#include <gtest/gtest.h>

#include <cmath>

#include "../../support/TestNames.h"
#include "AttackWorld.h"
#include "ai/enemy/EnemyAIDebuffController.h"
#include "heroes/attacks/AttackFan.h"
#include "heroes/attacks/DefaultRangeAttackContoller.h"
#include "heroes/attacks/PoisonAreaController.h"
#include "heroes/attacks/RichocetArrow.h"
#include "heroes/attacks/SniperArrow.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"

namespace attacktest {
namespace {

using S = Enums::StatTypes;

// Checks the ranged attack from the controller's delay, through the fan of missiles, to what each
// arrow does on its way. Angles are compared as whole degrees of yaw, measured from +z towards +x,
// so tiny float errors do not matter. Volley starts an attack and reads the new arrows before they
// leave the hero; the other tests run on and look at life lost, shots seen and objects still
// alive. Several controllers and arrows are also started directly, which keeps the hero's own loop
// out of the result.
int YawOf(const engine::Vector3& v) { return static_cast<int>(std::lround(std::atan2(v.x, v.z) * 180.0 / M_PI)); }

// Launches one volley of the hero's controller and answers the yaw of each new missile relative to
// the direction to the enemy.
std::vector<int> Volley(AttackWorld& w, Player* hero, const engine::Vector3& enemyAt) {
  auto* attack = AttackWorld::Attack<DefaultRangeAttackContoller>(hero);
  attack->AttackStart();
  // Goes on tick by tick and stops as soon as the delay is over, so the new arrows are still at
  // the hero's position. The limit of 60 ticks keeps a delay that never ends from hanging the
  // test.
  for (int i = 0; i < 60 && attack->IsDelayRunning(); ++i) AttackWorld::Ticks(1);
  const engine::Vector3 from = hero->GetTransform().GetPosition();
  const int base = YawOf(enemyAt - from);
  std::vector<int> yaws;
  // Only flying arrows that are still where the hero stands belong to this volley; ones launched
  // earlier have already moved away.
  for (RichocetArrow* arrow : w.Live<RichocetArrow>())
    if (arrow->IsFlying() && engine::Vector3::Distance(arrow->GetTransform().GetPosition(), from) < 1e-4f)
      yaws.push_back(YawOf(arrow->GetTransform().Forward()) - base);
  // Sorted so that the result does not depend on the order in which the arrows are listed.
  std::sort(yaws.begin(), yaws.end());
  return yaws;
}

// ExtraShot is rounded up and one added: 1.9 gives the same as 2 would only in the count before
// the cut, so read the rows as missiles fired.
struct FanRow {
  std::string Name;
  std::vector<float> ExtraShots;         // one volley per value, in order
  std::vector<std::vector<int>> Angles;  // each volley's offsets, sorted
};

class FanByHistory : public AttackWorld, public ::testing::WithParamInterface<FanRow> {};

// One hero fires all volleys of a row, because the fan's start is kept between them. It begins at
// -18, and a single shot sets it to 0 for good, so three missiles then go to 0, 18 and 36 instead
// of -18, 0 and 18.
TEST_P(FanByHistory, MissilesFanOverWholeDegrees) {
  const FanRow& row = GetParam();
  const engine::Vector3 enemyAt{3, 0, 3};
  Enemy(enemyAt);
  Player* hero = Hero("Hero_Robin", {0, 0, 0}, {{S::Range, 8}, {S::Damage, 1}, {S::AttackSpeed, 1}});
  ASSERT_NE(hero, nullptr);
  for (size_t i = 0; i < row.ExtraShots.size(); ++i) {
    SetStat(hero, S::ExtraShot, row.ExtraShots[i]);
    EXPECT_EQ(Volley(*this, hero, enemyAt), row.Angles[i]) << "volley " << i;
    Run(1.0);  // the volley's arrows are gone
  }
}

// The 36 degrees are shared between the gaps in whole degrees: six missiles have five gaps, 36 / 5
// is cut to 7, and the last one ends at 17 instead of 18. ExtraShot -1 leaves no missile to fire
// and does not touch the start.
INSTANTIATE_TEST_SUITE_P(
    Table, FanByHistory,
    ::testing::Values(FanRow{"single_then_three", {0, 2}, {{0}, {0, 18, 36}}},
                      FanRow{"three_from_the_start", {2}, {{-18, 0, 18}}},
                      FanRow{"fraction_counts_whole", {1.9f}, {{-18, 18}}},
                      FanRow{"six_in_steps_of_seven", {5}, {{-18, -11, -4, 3, 10, 17}}},
                      FanRow{"negative_fires_nothing_and_keeps_the_start", {-1, 2}, {{}, {-18, 0, 18}}},
                      FanRow{"start_stays_zero_after_one_single", {2, 0, 2}, {{-18, 0, 18}, {0}, {0, 18, 36}}}),
    testsupport::RowName());

TEST_F(AttackWorld, LaunchComesAfterTheDelayOverTheAnimationMultiplierAndOnlyInTheAttackState) {
  Enemy({0, 0, 3});
  Player* hero = Hero("Hero_Robin", {0, 0, 0}, {{S::Range, 8}, {S::Damage, 1}});
  auto* attack = Attack<DefaultRangeAttackContoller>(hero);
  attack->AttackStart();
  const double started = engine::Time::GameTime();
  while (attack->IsDelayRunning() && engine::Time::GameTime() - started < 1) Ticks(1);
  // The tolerance of 0.025 s allows for the delay being seen to end only at whole ticks.
  EXPECT_NEAR(engine::Time::GameTime() - started, 0.2, 1.5 / 60);
  EXPECT_EQ(Shots.size(), 1u);

  // Out of the attack state when the delay runs out: nothing is launched.
  Shots.clear();
  // The second attack starts normally; the hero leaves the attack state while the delay is still
  // running, and 0.4 s is twice the time the launch would need.
  attack->AttackStart();
  hero->StateMachine()->ChangeState(hero->StateMachine()->IdleState());
  Run(0.4);
  EXPECT_TRUE(Shots.empty());
}

// The enemy at 9 is beyond Range 4, so the attack ends before its delay begins, and the 0.5 s show
// that no late shot follows.
TEST_F(AttackWorld, NoEnemyInRangeNoAnimationNoLaunch) {
  Enemy({0, 0, 9});
  Player* hero = Hero("Hero_Robin", {0, 0, 0}, {{S::Range, 4}, {S::Damage, 1}});
  auto* attack = Attack<DefaultRangeAttackContoller>(hero);
  attack->AttackStart();
  EXPECT_FALSE(attack->IsDelayRunning());
  Run(0.5);
  EXPECT_TRUE(Shots.empty());
}

// Two attacks with ExtraShot 2 would be six missiles, yet the missing name may appear in the log
// only once. The hero also has to stay in the attack state.
TEST_F(AttackWorld, AMissingWeaponTemplateIsNamedOnceAndNothingIsSpawned) {
  Enemy({0, 0, 3});
  Player* hero = Hero("Hero_Robin", {0, 0, 0}, {{S::Range, 8}, {S::Damage, 1}, {S::ExtraShot, 2}});
  auto* attack = Attack<DefaultRangeAttackContoller>(hero);
  attack->AttackMissile = "NoSuchArrow";
  engine::LogCapture log;
  // Taken once the hero and the enemy exist, so that only objects made by the attacks could change
  // the count.
  const size_t before = Runner->SpawnedCount();
  for (int i = 0; i < 2; ++i) {
    attack->AttackStart();
    Run(0.3);
  }
  EXPECT_EQ(log.Count("NoSuchArrow"), 1);
  EXPECT_EQ(Runner->SpawnedCount(), before);
  EXPECT_TRUE(Shots.empty());
  EXPECT_EQ(hero->StateMachine()->CurrentState(), hero->StateMachine()->AttackState());
}

struct RoundRow {
  float Ricochet;
  int Jumps;
};
std::string CaseName(const RoundRow& r) { return "ricochet_" + engine::ShortestText(r.Ricochet); }

class RicochetRounding : public ::testing::TestWithParam<RoundRow> {};
// Exact halves go to the even number, so 1.5 and 2.5 both give 2 jumps and 0.5 gives none; other
// values such as 2.6 go to the nearest.
TEST_P(RicochetRounding, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RichocetArrow::AllowedJumps(GetParam().Ricochet), GetParam().Jumps);
}
INSTANTIATE_TEST_SUITE_P(Table, RicochetRounding,
                         ::testing::Values(RoundRow{0, 0}, RoundRow{0.5f, 0}, RoundRow{1.5f, 2}, RoundRow{2.5f, 2},
                                           RoundRow{3.5f, 4}, RoundRow{2.6f, 3}),
                         testsupport::RowName());

// ThirdGap stands last and has a default, so a row names it only when the third enemy is moved
// away.
struct ChainRow {
  std::string Name;
  std::string HeroTemplate;
  float Ricochet;
  float FirstZ;  // three enemies along +z from here: 1.5 apart, the third ThirdGap after the second
  int EnemiesHit;
  float ThirdGap = 1.5f;
};

class ArrowChain : public AttackWorld, public ::testing::WithParamInterface<ChainRow> {};

// With the first enemy at 3, the others stand at 4.5 and 6, or at 6.6 when the gap is 2.1. In that
// case an arrow at the second enemy has the first 1.5 away and the third 2.1 away: the poison
// arrow stops at the earlier victim with two hits, the other one passes it over and reaches the
// third.
TEST_P(ArrowChain, EachEnemyIsHitOnceUpToTheJumps) {
  const ChainRow& row = GetParam();
  std::vector<EnemyAI*> enemies;
  for (float z : {row.FirstZ, row.FirstZ + 1.5f, row.FirstZ + 1.5f + row.ThirdGap}) enemies.push_back(Enemy({0, 0, z}));
  // The cloud stats are kept at 0.1 so that a poison cloud is tiny and short-lived and its pulses
  // do not add to the 7 an arrow deals.
  Player* hero = Hero(
      row.HeroTemplate, {0, 0, 0},
      {{S::Range, 12}, {S::Damage, 7}, {S::Ricochet, row.Ricochet}, {S::BigToxicCloud, 0.1f}, {S::DiseaseCloud, 0.1f}});
  AttackWorld::Attack<DefaultRangeAttackContoller>(hero)->AttackStart();
  Run(2.0);
  int hit = 0;
  for (EnemyAI* e : enemies) {
    // Either untouched or hit exactly once: a second hit on the same enemy would show as 14.
    EXPECT_TRUE(Lost(e) == 0 || Lost(e) == 7) << "an enemy is hit at most once, lost " << Lost(e);
    hit += Lost(e) > 0 ? 1 : 0;
  }
  EXPECT_EQ(hit, row.EnemiesHit);
  EXPECT_GT(Lost(enemies[0]), 0) << "the nearest enemy is hit first";
}

// A Ricochet of 0.5 tells the two arrows apart: one rounds it to 0 jumps, the other compares 0
// jumps made with 0.5 and still makes one. In the leash row the first enemy, at 6.5, is hit at the
// end of the arrow's reach, so no jump follows although two are allowed.
INSTANTIATE_TEST_SUITE_P(
    Table, ArrowChain,
    ::testing::Values(ChainRow{"ricochet_0_hits_one", "Hero_Robin", 0, 3, 1},
                      ChainRow{"ricochet_2_hits_three", "Hero_Robin", 2, 3, 3},
                      ChainRow{"ricochet_half_rounds_to_no_jump", "Hero_Robin", 0.5f, 3, 1},
                      ChainRow{"poison_half_compares_the_float_and_jumps_once", "Hero_PlagueRat", 0.5f, 3, 2},
                      ChainRow{"beyond_the_leash_the_chain_ends", "Hero_Robin", 2, 6.5f, 1},
                      // After the second hit the first victim is nearer than the untouched third.
                      ChainRow{"poison_stops_at_an_earlier_victim", "Hero_PlagueRat", 2, 3, 2, 2.1f},
                      ChainRow{"ricochet_skips_earlier_victims", "Hero_Robin", 2, 3, 3, 2.1f}),
    testsupport::RowName());

// The damage is multiplied by the distance plus 1 and then cut: 10 * 5.5 = 55, 3 * 3 = 9, and 7 *
// 4.3 = 30.1 gives 30.
struct SniperRow {
  int Damage;
  float Distance;
  int Dealt;
};
std::string CaseName(const SniperRow& r) {
  return "damage_" + std::to_string(r.Damage) + "_at_" + engine::ShortestText(r.Distance);
}

class SniperDamage : public AttackWorld, public ::testing::WithParamInterface<SniperRow> {};

TEST_P(SniperDamage, GrowsWithTheOwnersDistance) {
  const SniperRow& row = GetParam();
  // The formula is checked alone first, then through a real shot, so a failure shows whether the
  // sum or the measured distance is wrong.
  EXPECT_EQ(SniperArrow::DistanceDamage(row.Damage, row.Distance), row.Dealt);
  EnemyAI* enemy = Enemy({0, 0, row.Distance});
  // At the enemies' height, so that the distance is the one on the ground.
  Player* hero = Hero("Hero_Sniper", {0, 0.5f, 0}, {{S::Range, 12}, {S::Damage, static_cast<float>(row.Damage)}});
  AttackWorld::Attack<DefaultRangeAttackContoller>(hero)->AttackStart();
  Run(1.0);
  EXPECT_EQ(Lost(enemy), row.Dealt);
  EXPECT_TRUE(Live<SniperArrow>().empty()) << "a sniper arrow ends with its hit";
}

INSTANTIATE_TEST_SUITE_P(Table, SniperDamage,
                         ::testing::Values(SniperRow{10, 4.5f, 55}, SniperRow{3, 2.0f, 9}, SniperRow{7, 3.3f, 30}),
                         testsupport::RowName());

// After 0.38 s the arrow has gone 5.7 units and still flies; after 0.48 s it would be at 7.2, past
// the 6 allowed.
TEST_F(AttackWorld, AnArrowThatMeetsNothingEndsAtTheLeash) {
  Player* hero = Hero("Hero_Robin", {0, 0, 0}, {{S::Range, 12}, {S::Damage, 1}});
  engine::Ref<net::NetworkObject> obj = Runner->Spawn("RichocetArrow", {0, 0, 0});
  auto* arrow = obj->GetGameObject().GetComponent<RichocetArrow>();
  arrow->InitAttackWeapon(hero, {0, 0, 10});
  // 15 units a second: beyond 6 units after 0.4 s, despawned at the first tick past it.
  Run(0.38);
  EXPECT_TRUE(arrow->IsFlying());
  Run(0.1);
  EXPECT_FALSE((obj && obj->IsValid()));
}

// BigToxicCloud 3 becomes the scale, and half of it, 1.5, the reach. The enemy at 1.2 is inside;
// the one at 2.3 is beyond 1.5 + 0.5 = 2.
TEST_F(AttackWorld, PoisonCloudIsSizedAndTimedByTheOwnersStatsAtItsStart) {
  Player* hero = Hero("Hero_PlagueRat", {-5, 0, -5}, {{S::Damage, 2}, {S::BigToxicCloud, 3}, {S::DiseaseCloud, 4}});
  EnemyAI* inside = Enemy({1.2f, 0, 0});
  EnemyAI* outside = Enemy({0, 0, 2.3f});  // beyond the reach plus its own body (0.5)
  engine::Ref<net::NetworkObject> obj = Runner->Spawn("PoisonCloud", {0, 0, 0});
  auto* cloud = obj->GetGameObject().GetComponent<PoisonAreaController>();
  // Init reads the owner's stats, so it has to come before the stat is changed below.
  cloud->Init(hero);
  SetStat(hero, S::BigToxicCloud, 6);  // later changes do not touch a cloud already made
  EXPECT_FLOAT_EQ(obj->GetTransform().GetLocalScale().x, 3);
  EXPECT_FLOAT_EQ(cloud->AttackRange(), 1.5f);
  Run(0.45);
  EXPECT_EQ(Lost(inside), 0) << "the first pulse waits for the template's delay";
  Run(0.1);
  EXPECT_EQ(Lost(inside), 2);
  ASSERT_TRUE(inside->DebuffController->HeldDebuff().has_value());
  EXPECT_EQ(inside->DebuffController->HeldDebuff()->DebuffType, Enums::DebuffTypes::Poison);
  // The cloud goes away on its own: its pulses are read while it is there.
  engine::Ref<PoisonAreaController> alive = cloud;
  // Holds the last count read, so the number outlives the cloud.
  int pulses = cloud->PulseCount();
  // The condition answers false on purpose: it is used as a hook that reads the count while the
  // world runs the full 3.6 s. With the 0.55 s before, that passes the 4 s the cloud lives.
  engine::Engine::RunUntil(
      [&] {
        if (alive) pulses = alive->PulseCount();
        return false;
      },
      3.6);
  EXPECT_FALSE((obj && obj->IsValid())) << "the cloud lives DiseaseCloud seconds";
  EXPECT_EQ(pulses, 4);
  EXPECT_EQ(Lost(outside), 0);
}

}  // namespace
}  // namespace attacktest
