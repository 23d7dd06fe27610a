/*
 * Checks enemy attacks from aim to damage: the area blow's box, the straight shot's aim, the rule
 * that decides whom a hit hurts, and two missiles followed from firing to their end. Box, hit rule
 * and path are called directly as static functions, while shots and missiles run on objects
 * spawned in the test world. Missiles are fired by hand right after spawning, then time is
 * advanced in steps placed before and after each expected event.
 */
#include "EnemyWorld.h"
#include "ai/enemy/BigCactusMissile.h"
#include "ai/enemy/EnemyDefaultAreaAttack.h"
#include "ai/enemy/EnemyDefaultBulletProjectile.h"
#include "ai/enemy/EnemyHitOrder.h"
#include "ai/enemy/HungryPlantMissile.h"
#include "ai/enemy/IHittable.h"

namespace enemytest {
namespace {

class EnemyAttackTest : public EnemyWorld {};

// An enemy at the origin aims along the world's forward axis with attack range 4: the box is world
// aligned and half the range long, so what is within range straight ahead is not always inside.
TEST_F(EnemyAttackTest, TheAreaBlowsBoxStaysAlignedWithTheWorld) {
  struct Row {
    engine::Vector3 Hero;
    bool Inside;
  };
  engine::Vector3 centre, half;
  EnemyDefaultAreaAttack::BlowBox({0, 0, 0}, {0, 0, 5}, 4, centre, half);
  // The first hero is 2.5 units away and the last 3.5, both within the range of 4, yet one lies
  // too far to the side and the other beyond the box's far edge.
  for (Row row : {Row{{1.5f, 0, 2}, false}, Row{{0.9f, 0, 2}, true}, Row{{0, 0, 3.5f}, false}}) {
    Player* hero = SpawnHero(row.Hero);
    hero->GetGameObject().GetComponent<physics::BoxCollider>()->SetSize({0.1f, 2, 0.1f});  // about a point
    Run(0.02);  // the physics step seats its collider
    std::vector<net::LagCompensatedHit> hits;
    Runner->LagCompensation().OverlapBox(centre, half, engine::Quaternion::Identity(), net::PlayerRef::None(), hits,
                                         1 << physics::LayerMask::Player);
    bool found = false;
    for (auto& h : hits) found |= h.GameObject.Get() == &hero->GetGameObject();
    EXPECT_EQ(found, row.Inside) << row.Hero.x << ", " << row.Hero.z;
    Runner->Despawn(hero->Object());
  }
}

TEST_F(EnemyAttackTest, ShotsWithoutATargetFlyToThePointAheadAndTheStraightShotAimsAtHeightOne) {
  EnemyAI* owly = ActiveEnemy("Enemy_Owly", {0, 0.5f, 0});
  auto* gun = owly->GetGameObject().GetComponent<EnemyDefaultBulletProjectile>();
  ASSERT_NE(gun, nullptr);
  gun->Attack();
  // The gun stands at z = 0 and height 0.5 with no target set, so it aims two units ahead; the
  // height is fixed at 1 and not taken from the gun.
  EXPECT_NEAR(gun->TargetPosition().z, 2.0f, 0.001f);
  EXPECT_NEAR(gun->TargetPosition().y, 1.0f, 0.001f);
}

// Stands in for any hittable object and adds up the damage it is given, so a test can see both
// that it was hit and by how much.
class Probe : public engine::Component, public IHittable {
 public:
  void Damaged(int damage) override { Taken += damage; }
  int Taken = 0;
};

// Which rule resolves a hit object, and whom the ally rules let an attack hurt.
TEST_F(EnemyAttackTest, HitsResolveHittableThenHeroThenEnemyByTheAllyRule) {
  using R = EnemyHitOrder::Resolved;
  using Rule = EnemyHitOrder::AllyRule;
  Player* hero = SpawnHero({0, 0, 0}, 100);
  EnemyAI* hostile = ActiveEnemy("Enemy_Puffo", {5, 0, 0});
  EnemyAI* ally = ActiveEnemy("Enemy_Kangoo", {9, 0, 0});
  engine::GameObject* minion = engine::GameObject::Create("Minion");
  Probe* probe = minion->AddComponent<Probe>();
  hero->GetGameObject().AddComponent<Probe>();  // a hittable hero is resolved by rule 1
  struct Row {
    engine::GameObject* Target;
    Rule AllyRule;
    bool AttackerIsAlly;
    R Expected;
  };
  // Being hittable comes before the side rules, so the minion and the hero with a probe are hit
  // even under HitAlliesOnly. Among enemies, HitOtherSideOnly depends on the attacker: an ally
  // hurts the hostile one, but a hostile attacker doesn't.
  const Row rows[] = {
      {minion, Rule::HitAlliesOnly, false, R::Hittable},
      {&hero->GetGameObject(), Rule::HitAlliesOnly, false, R::Hittable},
      {&ally->GetGameObject(), Rule::HitAlliesOnly, false, R::Enemy},
      {&hostile->GetGameObject(), Rule::HitAlliesOnly, false, R::Nothing},
      {&hostile->GetGameObject(), Rule::HitOtherSideOnly, true, R::Enemy},
      {&ally->GetGameObject(), Rule::HitOtherSideOnly, true, R::Nothing},
      {&hostile->GetGameObject(), Rule::HitOtherSideOnly, false, R::Nothing},
  };
  for (const Row& row : rows)
    EXPECT_EQ(EnemyHitOrder::Resolve(row.Target, 3, nullptr, nullptr, row.AllyRule, row.AttackerIsAlly), row.Expected)
        << row.Target->GetName();
  EXPECT_EQ(probe->Taken, 3);
  EXPECT_EQ(Life(hero)->CurrentLife(), 100) << "rule 1 took the hero's hit";
  // The probe is switched off and destroyed, and a frame is stepped so that the removal takes
  // effect. The same hero then falls through to the hero rule and loses 3 of 100 life.
  hero->GetGameObject().GetComponent<Probe>()->SetEnabled(false);
  engine::Destroy(hero->GetGameObject().GetComponent<Probe>());
  engine::Engine::StepFrames(1);
  EXPECT_EQ(EnemyHitOrder::Resolve(&hero->GetGameObject(), 3, nullptr, nullptr, Rule::HitAlliesOnly, false), R::Hero);
  EXPECT_EQ(Life(hero)->CurrentLife(), 97);
}

TEST_F(EnemyAttackTest, TheCactusMissileFliesStraightHitsOnlyTheNearerHeroAndLivesOneSecond) {
  EnemyAI* owner = ActiveEnemy("Enemy_Cacto", {0, 0.5f, -10});
  Player* nearer = SpawnHero({3.0f, 0, 0}, 100);
  Player* farther = SpawnHero({3.2f, 0, 0.15f}, 100);
  net::NetworkObject* obj = Runner->Spawn("BigCactusMissile", {0, 1, 0});
  engine::Ref<net::NetworkObject> alive(obj);  // an unpooled missile is destroyed when despawned
  auto* missile = obj->GetGameObject().GetComponent<BigCactusMissile>();
  missile->Fire(owner->Object(), {10, 1, 0});
  // At 7.5 units a second the missile is at 1.5 after 0.2 seconds. By 0.5 seconds it would be at
  // 3.75, past both heroes.
  Run(0.2);
  EXPECT_NEAR(obj->GetTransform().GetPosition().x, 1.5f, 0.15f) << "7.5 units a second";
  Run(0.3);
  EXPECT_EQ(Life(nearer)->CurrentLife(), 90);
  EXPECT_EQ(Life(farther)->CurrentLife(), 100);
  // The reference is tested first, because IsValid must not be called on an object that has
  // already been destroyed.
  EXPECT_FALSE(alive && alive->IsValid()) << "a hit ends the missile";

  net::NetworkObject* lone = Runner->Spawn("BigCactusMissile", {0, 1, 5});
  engine::Ref<net::NetworkObject> loneAlive(lone);
  // Firing at its own position gives a direction of zero length, which must stay zero when
  // normalised, not turn into invalid numbers.
  lone->GetGameObject().GetComponent<BigCactusMissile>()->Fire(owner->Object(), {0, 1, 5});  // its own position
  // The two checks fall at 0.9 and 1.1 seconds, either side of the one-second life.
  Run(0.9);
  EXPECT_TRUE(lone->IsValid());
  EXPECT_NEAR(lone->GetTransform().GetPosition().z, 5.0f, 0.001f) << "the zero direction keeps it in place";
  Run(0.2);
  EXPECT_FALSE(loneAlive && loneAlive->IsValid()) << "gone after its second";
}

TEST_F(EnemyAttackTest, ThePlantMissileLandsInASecondAndExplodesEvenWhenItsOwnerIsGone) {
  Rules.Paused = true;  // everyone stands still: only the missile acts
  EnemyAI* owner = SpawnEnemy("Enemy_Mushy", {0, 0.5f, -10});
  Player* hero = SpawnHero({4, 0, 0}, 100);
  EnemyAI* ally = SpawnEnemy("Enemy_Kangoo", {4.2f, 0, 0});
  EnemyAI* hostile = SpawnEnemy("Enemy_Puffo", {3.8f, 0, 0});
  Run(0.05);
  net::NetworkObject* obj = Runner->Spawn("HungryPlantMissile", {0, 0.5f, 0});
  engine::Ref<net::NetworkObject> alive(obj);
  obj->GetGameObject().GetComponent<HungryPlantMissile>()->Fire(owner->Object(), {4, 0, 0});
  // The owner goes while the missile is in the air, so the blast must still know its damage and
  // whose side it is on without it.
  Runner->Despawn(owner->Object());
  Run(0.5);
  EXPECT_EQ(Life(hero)->CurrentLife(), 100);
  EXPECT_GT(obj->GetTransform().GetPosition().y, 0.5f) << "lobbed above its start";
  Run(0.6);
  EXPECT_EQ(Life(hero)->CurrentLife(), 90);
  // The ally and the hostile enemy stand 0.2 from the landing point on either side, so only the
  // side rule can explain why one loses 10 life and the other none.
  EXPECT_EQ(ally->LifeController->EnemyCurrentLife(), ally->LifeController->EnemyMaxLife() - 10);
  EXPECT_EQ(hostile->LifeController->EnemyCurrentLife(), hostile->LifeController->EnemyMaxLife());
  EXPECT_FALSE(alive && alive->IsValid());
}

TEST_F(EnemyAttackTest, ThePlantPathRisesByTheStartHeightPlusAHalfAtItsMiddle) {
  const auto points = HungryPlantMissile::PathPoints({0, 1, 0}, {4, 0, 2});
  EXPECT_NEAR(points[1].x, 2.0f, 1e-5f);
  // The middle of the heights 1 and 0 is 0.5; adding the start height 1 and another 0.5 gives 2.
  // The middle's x and z are plain midpoints.
  EXPECT_NEAR(points[1].y, 0.5f + 1.0f + 0.5f, 1e-5f);
  EXPECT_NEAR(points[1].z, 1.0f, 1e-5f);
  EXPECT_NEAR(points[2].x, 4.0f, 1e-5f);
}

}  // namespace
}  // namespace enemytest
