// Every hero kind of the content with one of these attacks: its template carries the controller,
// and its own auto-attack hurts an enemy standing in range. Then Captain Hook's battery and fan, and
// Noirsan's mark stacks.
#include <gtest/gtest.h>

#include <functional>

#include "../../support/TestNames.h"
#include "AttackWorld.h"
#include "heroes/EnemyAIHealhBar.h"
#include "heroes/attacks/BlitzAttackController.h"
#include "heroes/attacks/CaptainHookAttackController.h"
#include "heroes/attacks/CavemanAttackController.h"
#include "heroes/attacks/ChakramWeapon.h"
#include "heroes/attacks/GentlemanAttackController.h"
#include "heroes/attacks/HookShot.h"
#include "heroes/attacks/LifeStealerAttackController.h"
#include "heroes/attacks/MigmarAttackController.h"
#include "heroes/attacks/NecroAttackEnded.h"
#include "heroes/attacks/NoirsanAttackController.h"
#include "heroes/attacks/SkullMasterAttackController.h"

namespace attacktest {
namespace {

using S = Enums::StatTypes;

// Puts hero templates of the content before waiting enemies and judges them by lost life and by
// the counters of their controllers. The first table lets the hero attack by itself; the later
// volley and mark tests call AttackStart and step time, so that single attacks can be told apart.
// Battery and marks carry over from one attack to the next, so the order of attacks within a test
// is part of what it checks.
struct HeroRow {
  const char* Name;
  const char* Template;
  std::function<bool(Player*)> HasAttack;
};

// Hides the controller's type behind one function type, so that rows with different controllers
// fit in the same table.
template <class T>
std::function<bool(Player*)> Carries() {
  return [](Player* hero) { return hero->GetGameObject().GetComponent<T>() != nullptr; };
}

class EveryHero : public AttackWorld, public ::testing::WithParamInterface<HeroRow> {};

// One set of stats serves all rows, including the skull stats that the skull hero's row brings in.
// The test itself never calls AttackStart.
TEST_P(EveryHero, ItsOwnAutoAttackHurtsAnEnemyInRange) {
  const HeroRow& row = GetParam();
  EnemyAI* enemy = Enemy({0, 0, 2.5f});
  Player* hero = Hero(row.Template, {0, 0, 0},
                      {{S::Range, 3},
                       {S::Damage, 5},
                       {S::AttackSpeed, 1},
                       {S::Health, 1000},
                       {S::MoveSpeed, 4},
                       {S::MoreSkulls, 4},
                       {S::MoreSkullLayers, 2}});
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(row.HasAttack(hero));
  EXPECT_EQ(static_cast<bool>(hero->PlayerAttackController()), true);
  // Announces the skull stat by hand, so that listeners can act on the value set above before the
  // match starts.
  hero->SkillStatController()->OnStatChanged.Raise(S::MoreSkulls);
  // This starts the auto-attack loop, which Hero leaves off.
  hero->StateMachine()->SetIsGameStarted(true);
  Run(5);
  EXPECT_GT(Lost(enemy), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EveryHero,
    ::testing::Values(HeroRow{"skull_master_Tesla", "Hero_Tesla", Carries<SkullMasterAttackController>()},
                      HeroRow{"gentleman_Geisha", "Hero_Geisha", Carries<GentlemanAttackController>()},
                      HeroRow{"captain_hook_Sinbad", "Hero_Sinbad", Carries<CaptainHookAttackController>()},
                      HeroRow{"life_stealer_Dorian", "Hero_Dorian", Carries<LifeStealerAttackController>()},
                      HeroRow{"blitz_Vigilante", "Hero_Vigilante", Carries<BlitzAttackController>()},
                      HeroRow{"migmar_Migmar", "Hero_Migmar", Carries<MigmarAttackController>()},
                      HeroRow{"noirsan_Noirsan", "Hero_Noirsan", Carries<NoirsanAttackController>()},
                      HeroRow{"caveman_Caveman", "Hero_Caveman", Carries<CavemanAttackController>()}),
    testsupport::RowName());

TEST_F(AttackWorld, TheNecromancerTemplateCarriesItsKillHook) {
  Player* hero = Hero("Hero_Rasputin", {0, 0, 0}, {{S::Range, 3}, {S::Damage, 5}});
  ASSERT_NE(hero, nullptr);
  auto* hook = Attack<NecroAttackEnded>(hero);
  ASSERT_NE(hook, nullptr);
  // Calls the hook directly, with no enemy dying; one call must give exactly one summon.
  hook->AttackEnded({1, 0, 1}, 10);
  EXPECT_EQ(hook->SummonCount(), 1);
}

class HookBattery : public AttackWorld {
 protected:
  // Starts an attack and waits until its delay is over, so that on return the volley has been shot
  // and the battery has counted it.
  CaptainHookAttackController* Volley(CaptainHookAttackController* hook) {
    hook->AttackStart();
    Run(0.25);
    return hook;
  }
};

// The battery counts 1, 2, 3 with as many icons; the fourth volley spends it and both go back to
// 0. The fifth is an ordinary volley again and counts 1.
TEST_F(HookBattery, ThreeVolleysFillTheIconsAndTheFourthIsOneSpecialShot) {
  Enemy({0, 0, 2.5f});
  Player* hero = Hero("Hero_Sinbad", {0, 0, 0}, {{S::Range, 3}, {S::Damage, 5}, {S::AttackSpeed, 1}});
  ASSERT_NE(hero, nullptr);
  auto* hook = Attack<CaptainHookAttackController>(hero);
  // ExtraShot 0: a single hook, and the fan opens from the facing from then on.
  for (int volley = 1; volley <= 3; ++volley) {
    Volley(hook);
    EXPECT_EQ(hook->Battery(), volley);
    EXPECT_EQ(hook->IconsShown(), volley);
    EXPECT_EQ(hook->LastFan(), std::vector<int>{0});
  }
  // Raised before the special volley on purpose: that one must still be a single hook, and the
  // extra shots show only in the volley after it.
  SetStat(hero, S::ExtraShot, 2);
  Volley(hook);
  EXPECT_EQ(hook->SpecialVolleys(), 1);
  EXPECT_EQ(hook->WeaponCount(), 1);
  EXPECT_EQ(hook->Battery(), 0);
  EXPECT_EQ(hook->IconsShown(), 0);
  Volley(hook);
  // Three hooks 18 degrees apart, starting at the facing. A hero that begins with ExtraShot 2 gets
  // -18, 0, 18 instead, as the next test shows.
  EXPECT_EQ(hook->LastFan(), (std::vector<int>{0, 18, 36}));
  EXPECT_EQ(hook->Battery(), 1);
}

// Here ExtraShot is set before the first volley, and so the fan is centred on the facing instead
// of opening to one side.
TEST_F(HookBattery, AStartingFanOfThreeOpensAroundTheFacing) {
  Enemy({0, 0, 2.5f});
  Player* hero =
      Hero("Hero_Sinbad", {0, 0, 0}, {{S::Range, 3}, {S::Damage, 5}, {S::AttackSpeed, 1}, {S::ExtraShot, 2}});
  ASSERT_NE(hero, nullptr);
  auto* hook = Attack<CaptainHookAttackController>(hero);
  Volley(hook);
  EXPECT_EQ(hook->LastFan(), (std::vector<int>{-18, 0, 18}));
}

TEST_F(HookBattery, ADroppedVolleyLeavesTheBattery) {
  Enemy({0, 0, 2.5f});
  Player* hero = Hero("Hero_Sinbad", {0, 0, 0}, {{S::Range, 3}, {S::Damage, 5}, {S::AttackSpeed, 1}});
  ASSERT_NE(hero, nullptr);
  auto* hook = Attack<CaptainHookAttackController>(hero);
  hook->AttackStart();
  // Leaving the attack state during the delay drops the shot. The battery stays at 0 because it
  // counts volleys that were shot, not attacks that were started.
  hero->StateMachine()->ChangeState(hero->StateMachine()->IdleState());
  Run(0.25);
  EXPECT_EQ(hook->Battery(), 0);
  EXPECT_TRUE(Live<HookShot>().empty());
}

// Hits holds the life the enemy should lose in each attack, in order.
struct StackRow {
  const char* Name;
  float Damage;
  std::vector<int> Hits;
};

class NoirsanStacks : public AttackWorld, public ::testing::WithParamInterface<StackRow> {};

TEST_P(NoirsanStacks, EachStackAddsAFifthOfTheRunningDamageUpToThree) {
  const StackRow& row = GetParam();
  EnemyAI* enemy = Enemy({0, 0, 2.5f});
  engine::GameObject* bar = engine::GameObject::Create("HealthBar", &enemy->GetTransform());
  engine::GameObject* infected = engine::GameObject::Create("Enfected", &bar->GetTransform());
  // Hidden from the start, so that finding it active at the end could only mean the mark had
  // switched it on.
  infected->SetActive(false);
  bar->AddComponent<EnemyAIHealhBar>()->EnfectedObject = infected;
  Player* hero = Hero("Hero_Noirsan", {0, 0, 0}, {{S::Range, 3}, {S::Damage, row.Damage}, {S::AttackSpeed, 1}});
  ASSERT_NE(hero, nullptr);
  auto* noirsan = Attack<NoirsanAttackController>(hero);
  int before = 0;
  for (int expected : row.Hits) {
    noirsan->AttackStart();
    Run(0.2);
    // Waits until the chakram is gone, so that all of this attack's damage is in before the loss
    // is read and none spills into the next.
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return Live<ChakramWeapon>().empty(); }, 3));
    EXPECT_EQ(Lost(enemy) - before, expected);
    before = Lost(enemy);
  }
  EXPECT_EQ(noirsan->TargetEnemy(), enemy->Object());
  // A bot's mark shows no icon.
  EXPECT_FALSE(infected->ActiveSelf());
}

// The fifth is cut to a whole number at each step: 10 + 2 = 12, 12 + 2 = 14, 14 + 2 = 16, and
// after three stacks it stays at 16. For 4 the fifth is 0.8, cut to 0, so the damage never grows.
INSTANTIATE_TEST_SUITE_P(Table, NoirsanStacks,
                         ::testing::Values(StackRow{"damage_10", 10, {10, 12, 14, 16, 16}},
                                           StackRow{"damage_4", 4, {4, 4, 4, 4}}),
                         testsupport::RowName());

TEST_F(AttackWorld, TheMarkMovesBetweenEnemiesAndItsIconShowsForTheLocalOwnerOnly) {
  EnemyAI* a = Enemy({0, 0, 2.5f});
  // 20 away from the first, so with a range of 3 the hero can reach only one of them at a time.
  EnemyAI* b = Enemy({20, 0, 2.5f});
  // Health bars with their infection icons (the enemy templates bring none yet).
  for (EnemyAI* e : {a, b}) {
    engine::GameObject* bar = engine::GameObject::Create("HealthBar", &e->GetTransform());
    engine::GameObject* infected = engine::GameObject::Create("Enfected", &bar->GetTransform());
    infected->SetActive(false);
    bar->AddComponent<EnemyAIHealhBar>()->EnfectedObject = infected;
  }
  // The local player's hero.
  net::NetworkObject* obj = Runner->Spawn("Hero_Noirsan", {0, 0, 0}, engine::Quaternion::Identity(), net::PlayerRef(1));
  ASSERT_NE(obj, nullptr);
  Player* hero = obj->GetGameObject().GetComponent<Player>();
  for (auto [stat, value] : std::vector<std::pair<S, float>>{{S::Range, 3}, {S::Damage, 10}, {S::AttackSpeed, 1}})
    SetStat(hero, stat, value);
  hero->StateMachine()->ChangeState(hero->StateMachine()->AttackState());
  auto* noirsan = Attack<NoirsanAttackController>(hero);
  auto icon = [](EnemyAI* e) {
    EnemyAIHealhBar* bar = e->GetGameObject().GetComponentInChildren<EnemyAIHealhBar>(true);
    return bar && bar->EnfectedObject && bar->EnfectedObject->ActiveSelf();
  };
  noirsan->AttackStart();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Lost(a) > 0; }, 3));
  EXPECT_TRUE(icon(a));
  // Over to b: its first hit is the base damage, and a's icon goes out.
  hero->GetTransform().SetPosition({20, 0, 0});
  physics::Physics::SyncTransform(hero->GetGameObject());
  Run(3);
  hero->StateMachine()->ChangeState(hero->StateMachine()->AttackState());
  noirsan->AttackStart();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Lost(b) > 0; }, 3));
  // Had the stack from the first enemy carried over, this hit would be 12.
  EXPECT_EQ(Lost(b), 10);
  EXPECT_FALSE(icon(a));
  EXPECT_TRUE(icon(b));
  // A marked enemy that is gone: the next mark shows its own icon and touches nothing else.
  Runner->Despawn(b->Object());
  hero->GetTransform().SetPosition({0, 0, 0});
  physics::Physics::SyncTransform(hero->GetGameObject());
  Run(3);
  hero->StateMachine()->ChangeState(hero->StateMachine()->AttackState());
  noirsan->AttackStart();
  // Waits for the mark and not for lost life, since this enemy was already hurt in the first
  // attack and such a check would pass at once.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return noirsan->TargetEnemy() == a->Object(); }, 3));
  EXPECT_TRUE(icon(a));
}

}  // namespace
}  // namespace attacktest
