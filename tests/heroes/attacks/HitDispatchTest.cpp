// Each weapon's own order of the damage contracts, on an enemy that is also hittable and on an
// object that is only hittable.
#include <gtest/gtest.h>

#include "../../support/TestNames.h"
#include "AttackWorld.h"
#include "ai/enemy/EnemyAIDebuffController.h"
#include "heroes/IHittable.h"
#include "heroes/attacks/AttackHitDispatch.h"

namespace attacktest {
namespace {

// Passes a hit of 5 damage to AttackHitDispatch and checks which contract of the target takes it.
// Each row picks the target's make-up and either Hit with an order or Pulse with a rule; the test
// builds the target, dispatches once and compares three records: the counter kept here, the life
// the enemy lost and the hits AttackWorld saw. CountingHittable stands in for the hittable side
// and only adds up damage, so a hit that reaches both sides or neither shows in the numbers.
class CountingHittable : public engine::Component, public IHittable {
 public:
  void Damaged(int damage) override { Taken += damage; }
  int Taken = 0;
};

using Order = AttackHitDispatch::Order;
using Rule = AttackHitDispatch::PulseRule;

// HittableEnemy is an enemy with a CountingHittable added, so both contracts compete for the hit.
// The other two values leave one contract out and show the fallback.
enum class Target { HittableEnemy, HittableOnly, PlainEnemy };
enum class Receiver { Hittable, Life, Nobody };

// Pulse decides which of the two settings counts: HitOrder is read when it is false, PulseRule
// when it is true. The rows leave the unread one as {}.
struct DispatchRow {
  std::string Name;
  bool Pulse;
  Order HitOrder;
  Rule PulseRule;
  Target On;
  Receiver Gets;
  bool Debuffed;
};

class Dispatch : public AttackWorld, public ::testing::WithParamInterface<DispatchRow> {};

TEST_P(Dispatch, TheWeaponsOrderDecidesWhoTakesTheDamage) {
  const DispatchRow& row = GetParam();
  EnemyAI* enemy = nullptr;
  engine::GameObject* target = nullptr;
  CountingHittable* hittable = nullptr;
  // This target gets no EnemyAI, so enemy stays null and the checks below must not ask for its
  // life or debuff.
  if (row.On == Target::HittableOnly) {
    target = engine::GameObject::Create("Minion");
  } else {
    enemy = Enemy({0, 0, 0});
    target = &enemy->GetGameObject();
  }
  if (row.On != Target::PlainEnemy) hittable = target->AddComponent<CountingHittable>();
  Player* hero = Hero("Hero_Robin", {5, 0, 5}, {{Enums::StatTypes::Damage, 5}});
  net::NetworkObject* attacker = hero->Object();
  if (row.Pulse)
    AttackHitDispatch::Pulse(target, 5, attacker, Enums::DebuffTypes::Slow, 3, row.PulseRule);
  else
    AttackHitDispatch::Hit(target, 5, attacker, row.HitOrder);
  // A missing receiver counts as 0 taken. Both sides are compared in each row, so damage dealt
  // twice fails as surely as damage that went to the wrong side.
  EXPECT_EQ(hittable ? hittable->Taken : 0, row.Gets == Receiver::Hittable ? 5 : 0);
  EXPECT_EQ(enemy ? Lost(enemy) : 0, row.Gets == Receiver::Life ? 5 : 0);
  EXPECT_EQ(Hits.size(), row.Gets == Receiver::Nobody ? 0u : 1u) << "each dealt hit is announced once";
  // The debuff is compared only where there is an enemy to hold one; in the HittableOnly rows the
  // Debuffed value is not read.
  if (enemy) EXPECT_EQ(enemy->DebuffController->HeldDebuff().has_value(), row.Debuffed);
}

// With both contracts present only HittableFirst reaches the counter. On a target without life
// LifeFirst and EnemyFirst fall back to the counter, while EnemyOnly deals nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, Dispatch,
    ::testing::Values(
        DispatchRow{"hittable_first_on_both",
                    false,
                    Order::HittableFirst,
                    {},
                    Target::HittableEnemy,
                    Receiver::Hittable,
                    false},
        DispatchRow{"life_first_on_both", false, Order::LifeFirst, {}, Target::HittableEnemy, Receiver::Life, false},
        DispatchRow{"enemy_first_on_both", false, Order::EnemyFirst, {}, Target::HittableEnemy, Receiver::Life, false},
        DispatchRow{"enemy_only_on_both", false, Order::EnemyOnly, {}, Target::HittableEnemy, Receiver::Life, false},
        DispatchRow{"hittable_first_on_minion",
                    false,
                    Order::HittableFirst,
                    {},
                    Target::HittableOnly,
                    Receiver::Hittable,
                    false},
        DispatchRow{
            "life_first_on_minion", false, Order::LifeFirst, {}, Target::HittableOnly, Receiver::Hittable, false},
        DispatchRow{
            "enemy_first_on_minion", false, Order::EnemyFirst, {}, Target::HittableOnly, Receiver::Hittable, false},
        DispatchRow{
            "enemy_only_ignores_a_minion", false, Order::EnemyOnly, {}, Target::HittableOnly, Receiver::Nobody, false},
        DispatchRow{
            "web_pulse_skips_a_minion", true, {}, Rule::SkipWithoutLife, Target::HittableOnly, Receiver::Nobody, false},
        DispatchRow{"shaman_pulse_hurts_a_minion",
                    true,
                    {},
                    Rule::KeepWithoutLife,
                    Target::HittableOnly,
                    Receiver::Hittable,
                    false},
        DispatchRow{"pulse_on_an_enemy_debuffs_then_damages",
                    true,
                    {},
                    Rule::SkipWithoutLife,
                    Target::PlainEnemy,
                    Receiver::Life,
                    true}),
    testsupport::RowName());

}  // namespace
}  // namespace attacktest
