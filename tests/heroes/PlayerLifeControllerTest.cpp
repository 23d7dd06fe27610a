/*
 * Checks how a hero's life changes through hits, heals, new maximum health, death and revival, and
 * that the health bar and death events follow. Tests spawn heroes and enemies in EnemyWorld, send
 * damage or heals through the life controller's RPCs, and read the life back straight after. Only
 * the tests that wait for the active match or a heal area let time run. A test that needs the
 * spawned hero to be the local one assigns Local itself.
 */
#include "../ai/enemy/EnemyWorld.h"
#include "heroes/HealthBar.h"
#include "platform/physics/SphereCollider.h"

namespace enemytest {
namespace {

class PlayerLifeControllerTest : public EnemyWorld {
 public:
  void SetUp() override {
    EnemyWorld::SetUp();
    // The reader looks at Local on every call, so a test can set it after SetUp, once its hero
    // exists. While it is null there is no local hero.
    PlayerLifeController::LocalHeroReader = [this] { return Local; };
  }
  Player* Local = nullptr;
};

// Dodge, reflection, reduction, mode and the intro flag to the life left, the damage reflected and
// death. The hero has 100 life; the attacker is an enemy with 70 life; every hit is 10.
struct DamageRow {
  const char* Name;
  float Dodge, Reflection, Reduction;
  Enums::GameMode Mode;
  bool IntroDone;
  int Hits;
  // Life left after all the hits, not after each one.
  float Life;
  // Total life the attacker lost over all the hits.
  int Reflected;
  bool Dead;
};

class DamagePipeline : public PlayerLifeControllerTest, public ::testing::WithParamInterface<DamageRow> {};

// Mode and intro flag are set before the spawn and the stats before the first hit. The enemy is
// passed as the attacker, so reflected damage has somewhere to go.
TEST_P(DamagePipeline, HitsAreDodgedReflectedReducedAndMayKill) {
  const DamageRow& row = GetParam();
  Mode = row.Mode;
  SetPlayer(row.IntroDone, 5);
  Player* hero = SpawnHero({10, 0, 0}, 100);
  Local = hero;
  SetStat(hero, Enums::StatTypes::DodgeChance, row.Dodge);
  SetStat(hero, Enums::StatTypes::DamageReflection, row.Reflection);
  SetStat(hero, Enums::StatTypes::DamageReduction, row.Reduction);
  EnemyAI* enemy = SpawnEnemy("Enemy_Herco", {0, 0, 0});
  int deaths = 0;
  engine::Subscription s = PlayerLifeController::OnHeroDead.Subscribe([&](Player*) { ++deaths; });
  for (int i = 0; i < row.Hits; ++i) Life(hero)->RPC_PlayerDamaged(10, nullptr, enemy->Object());
  EXPECT_FLOAT_EQ(Life(hero)->CurrentLife(), row.Life) << row.Name;
  // Guards against a negative damage result lifting life above the maximum.
  EXPECT_LE(Life(hero)->CurrentLife(), Life(hero)->MaxLife()) << row.Name;
  EXPECT_EQ(70 - enemy->LifeController->EnemyCurrentLife(), row.Reflected) << row.Name;
  EXPECT_EQ(hero->IsDead(), row.Dead) << row.Name;
  // The death event must come once, even when hits go on after the death.
  EXPECT_EQ(deaths, row.Dead ? 1 : 0) << row.Name;
}

// Reflection uses the full hit: 10 * 0.5 = 5 goes back while the reduction leaves life at 95. Of
// 12 hits only the 10 before death count, so 50 is reflected and the enemy survives with 20. In
// AdvancedTry the tenth hit refills life to 100 and the eleventh leaves 90. A dodged hit reflects
// nothing either.
INSTANTIATE_TEST_SUITE_P(
    Rows, DamagePipeline,
    ::testing::Values(
        DamageRow{"a plain hit", 0, 0, 0, Enums::GameMode::Hunt, true, 1, 90, 0, false},
        DamageRow{"a dodged hit changes nothing", 1, 0.5f, 0, Enums::GameMode::Hunt, true, 3, 100, 0, false},
        DamageRow{"reflection takes the unreduced damage", 0, 0.5f, 0.5f, Enums::GameMode::Hunt, true, 1, 95, 5, false},
        // Literally a reduction above 1 heals by every hit; it only ever takes nothing.
        DamageRow{"a reduction above 1 never heals", 0, 0, 1.5f, Enums::GameMode::Hunt, true, 3, 100, 0, false},
        DamageRow{"a lethal hit kills", 0, 0, 0, Enums::GameMode::Hunt, true, 10, 0, 0, true},
        DamageRow{"hits on the dead are ignored", 0, 0.5f, 0, Enums::GameMode::Hunt, true, 12, 0, 50, true},
        DamageRow{"the try modes refill", 0, 0, 0, Enums::GameMode::Try, true, 10, 100, 0, false},
        DamageRow{"advanced try refills", 0, 0, 0, Enums::GameMode::AdvancedTry, true, 11, 90, 0, false},
        DamageRow{"before the intro is done life stays at 0", 0, 0, 0, Enums::GameMode::Hunt, false, 12, 0, 0, false}));

// Life goes 100, 70, 90, then stops at 100 instead of 110. The hit of 75 leaves a quarter, which
// both the slider and the fill rate must show.
TEST_F(PlayerLifeControllerTest, AHealStopsAtMaximumLifeAndTheBarFollows) {
  Player* hero = SpawnHero({10, 0, 0}, 100);
  Life(hero)->RPC_PlayerDamaged(30, nullptr, nullptr);
  Life(hero)->RPC_ChangePlayerLife(20, false);
  EXPECT_FLOAT_EQ(Life(hero)->CurrentLife(), 90);
  Life(hero)->RPC_ChangePlayerLife(20, false);
  EXPECT_FLOAT_EQ(Life(hero)->CurrentLife(), 100);
  HealthBar* bar = Life(hero)->Healthbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->HealthText->GetText(), "100");
  Life(hero)->RPC_PlayerDamaged(75, nullptr, nullptr);
  EXPECT_FLOAT_EQ(bar->CurrentLifeSlider->Width(), bar->FillMaxValue * 0.25f);
  EXPECT_FLOAT_EQ(Life(hero)->GetLifeFillRate(), 0.25f);
}

TEST_F(PlayerLifeControllerTest, AHealthChangeKeepsTheLifesShareOfTheBar) {
  struct Row {
    float Life, NewHealth, Expected;
  };
  // Half of 100 becomes half of 110, which is 55. Life 5 would scale to 2.5 of 50, but 12.5 is
  // expected, a quarter of the new maximum.
  for (Row row : {Row{50, 110, 55}, Row{5, 50, 12.5f}}) {
    Player* hero = SpawnHero({10, 0, 0}, 100);
    Life(hero)->RPC_PlayerDamaged(static_cast<int>(100 - row.Life), nullptr, nullptr);
    SetStat(hero, Enums::StatTypes::Health, row.NewHealth);
    // Raised by hand after the stat is written, so listeners already read the new maximum.
    hero->GetGameObject().GetComponent<SkillStatController>()->OnStatChanged.Raise(Enums::StatTypes::Health);
    EXPECT_FLOAT_EQ(Life(hero)->CurrentLife(), row.Expected) << row.NewHealth;
    EXPECT_FLOAT_EQ(Life(hero)->MaxLife(), row.NewHealth);
    Runner->Despawn(hero->Object());
  }
}

TEST_F(PlayerLifeControllerTest, ADeathDropsAShareOfTheXPOnlyAboveOnePerPickup) {
  struct Row {
    int TotalXP;
    float Share;
  };
  // The share is 5 percent and must be above 1 to drop: 20 XP gives exactly 1 and drops nothing,
  // 21 gives 1.05.
  for (Row row : {Row{20, 0}, Row{21, 1.05f}, Row{100, 5}})
    EXPECT_FLOAT_EQ(PlayerLifeController::DeathDropShare(row.TotalXP), row.Share);
}

TEST_F(PlayerLifeControllerTest, TheLocalHerosDeathOpensTheWarningWithTheLastEnemyAndHidesTheBar) {
  Player* hero = SpawnHero({10, 0, 0}, 20);
  Local = hero;
  EnemyAI* enemy = SpawnEnemy("Enemy_Herco", {0, 0, 0});
  const SingleEnemyData* warnedWith = nullptr;
  engine::Subscription s = PlayerLifeController::OnLocalHeroDied.Subscribe(
      [&](Player*, const SingleEnemyData* hitter) { warnedWith = hitter; });
  Run(0.05);  // the match is active: the bar shows
  ASSERT_TRUE(Life(hero)->Healthbar()->GetGameObject().ActiveSelf());
  // 25 damage on 20 life, so the hit kills with some left over. The enemy passed here is the one
  // whose data the event must report.
  Life(hero)->RPC_PlayerDamaged(25, nullptr, enemy->Object());
  EXPECT_TRUE(hero->IsDead());
  EXPECT_EQ(warnedWith, Data->GetEnemyData(Enums::EnemyName::Herco));
  EXPECT_FALSE(Life(hero)->Healthbar()->GetGameObject().ActiveSelf());
}

// Revival must refill life and show the bar again at once, as no frame runs before the checks.
TEST_F(PlayerLifeControllerTest, TheCoopReviveHealsToFull) {
  Player* hero = SpawnHero({10, 0, 0}, 100);
  Local = hero;
  Life(hero)->RPC_PlayerDamaged(100, nullptr, nullptr);
  ASSERT_TRUE(hero->IsDead());
  hero->RPC_RevivePlayer();
  EXPECT_FLOAT_EQ(Life(hero)->CurrentLife(), 100);
  EXPECT_TRUE(Life(hero)->Healthbar()->GetGameObject().ActiveSelf());
}

// A tenth of 100 is 10 per second. Life 65 has had one tick after 1.05 s, making 75; three more
// would reach 105 and are held at 100.
TEST_F(PlayerLifeControllerTest, AHealAreaHealsATenthOfHealthEachSecondUpToFull) {
  engine::GameObject* area = engine::GameObject::Create("HealArea");
  area->SetLayer(physics::LayerMask::HealArea);
  area->GetTransform().SetPosition({10, 0, 0});
  auto* sphere = area->AddComponent<physics::SphereCollider>();
  sphere->SetRadius(1);
  sphere->SetIsTrigger(true);
  Player* hero = SpawnHero({10, 0, 0}, 100);
  Life(hero)->RPC_PlayerDamaged(35, nullptr, nullptr);
  Run(1.05);
  EXPECT_FLOAT_EQ(Life(hero)->CurrentLife(), 75);
  Run(3);
  EXPECT_FLOAT_EQ(Life(hero)->CurrentLife(), 100);
  // Moved out of the sphere before the hit, so the 3 s that follow would show any tick that still
  // came through.
  hero->PlayerTransform().SetPosition({20, 0, 0});
  Life(hero)->RPC_PlayerDamaged(35, nullptr, nullptr);
  Run(3);
  EXPECT_FLOAT_EQ(Life(hero)->CurrentLife(), 65) << "no heal away from the area";
}

}  // namespace
}  // namespace enemytest
