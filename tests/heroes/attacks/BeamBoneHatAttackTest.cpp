// The Life Stealer's heal and beam, the Caveman's bone line and regeneration, the Gentleman's hats.
#include <gtest/gtest.h>

#include "../../support/TestNames.h"
#include "SignatureAttackWorld.h"
#include "heroes/attacks/CavemanAttackController.h"
#include "heroes/attacks/CavemanBone.h"
#include "heroes/attacks/CavemanWeapon.h"
#include "heroes/attacks/GentlemanAttackController.h"
#include "heroes/attacks/HatShot.h"
#include "heroes/attacks/LifeStealerAttackController.h"

namespace attacktest {
namespace {

using S = Enums::StatTypes;

// Tests three attacks with heroes registered here, each carrying one attack controller. Some tests
// go through the controller's AttackStart, which covers aiming, delay and launch; others spawn the
// bone line or hat themselves through LayBones and Throw, so its start and path are known exactly.
// Either way the test then steps the engine and reads positions, live objects or lost life. The
// heroes must be registered before a test asks for one by name, which SetUp takes care of.
class BeamBoneHatTest : public SignatureAttackWorld {
 public:
  // A fatal assertion in the base SetUp only leaves that function, so the check is needed to stop
  // here before heroes are registered in a half-built world.
  void SetUp() override {
    SignatureAttackWorld::SetUp();
    if (HasFatalFailure()) return;
    RegisterHero("StealerHero", [](engine::GameObject& go) { go.AddComponent<LifeStealerAttackController>(); });
    RegisterHero("CavemanHero", [](engine::GameObject& go) { go.AddComponent<CavemanAttackController>(); });
    RegisterHero("GentlemanHero", [](engine::GameObject& go) { go.AddComponent<GentlemanAttackController>(); });
  }
  // Lays a line from the given place towards +z, wherever the hero stands; the hero is passed as
  // its owner. Null when the spawn fails.
  CavemanWeapon* LayBones(Player* hero, const engine::Vector3& at) {
    net::NetworkObject* obj = Runner->Spawn("CavemanWeapon", at);
    if (!obj) return nullptr;
    auto* weapon = obj->GetGameObject().GetComponent<CavemanWeapon>();
    weapon->InitAttackWeapon(hero, engine::Vector3::Forward());
    return weapon;
  }
  // The last argument is a point in the world where the hat turns back, not a direction. Null when
  // the spawn fails.
  HatShot* Throw(Player* hero, const engine::Vector3& from, const engine::Vector3& turningPoint) {
    net::NetworkObject* obj = Runner->Spawn("HatShot", from);
    if (!obj) return nullptr;
    auto* hat = obj->GetGameObject().GetComponent<HatShot>();
    hat->InitAttackWeapon(hero, turningPoint);
    return hat;
  }
};

struct StealRow {
  const char* Name;
  float Damage;
  int Heal;
};

class LifeSteal : public BeamBoneHatTest, public ::testing::WithParamInterface<StealRow> {};

// The hero first loses 40 so that the heal has room below the maximum, and its life is read
// afterwards, so only the gain is compared.
TEST_P(LifeSteal, TheHitDamagesByDamageAndHealsAQuarterTruncated) {
  const StealRow& row = GetParam();
  Player* hero =
      Hero("StealerHero", {}, {{S::Range, 3}, {S::Damage, row.Damage}, {S::Health, 100}, {S::AttackSpeed, 1}});
  ASSERT_NE(hero, nullptr);
  Life(hero)->RPC_PlayerDamaged(40, nullptr, nullptr);
  const float before = Life(hero)->CurrentLife();
  EnemyAI* enemy = Enemy({0, 0, 2});
  Attack<LifeStealerAttackController>(hero)->AttackStart();
  engine::Engine::StepSeconds(0.3);
  EXPECT_EQ(Lost(enemy), static_cast<int>(row.Damage));
  EXPECT_FLOAT_EQ(Life(hero)->CurrentLife(), before + static_cast<float>(row.Heal));
}

// A quarter of 10 is 2.5 and heals 2; a quarter of 3 is 0.75 and heals nothing. With 12.9 the
// enemy loses 12 and the hero gains 3.
INSTANTIATE_TEST_SUITE_P(Table, LifeSteal,
                         ::testing::Values(StealRow{"damage_10_heals_2", 10, 2}, StealRow{"damage_3_heals_0", 3, 0},
                                           StealRow{"damage_12_9_heals_3", 12.9f, 3}),
                         testsupport::RowName());

TEST_F(BeamBoneHatTest, TheBeamStaysWhileWalkingAlongOneAxisAndGoesOutOnADiagonal) {
  Player* hero = Hero("StealerHero", {}, {{S::Range, 3}, {S::Damage, 4}, {S::Health, 100}, {S::AttackSpeed, 1}});
  ASSERT_NE(hero, nullptr);
  auto* stealer = Attack<LifeStealerAttackController>(hero);
  Enemy({0, 0, 2});
  stealer->AttackStart();
  engine::Engine::StepSeconds(0.3);
  EXPECT_TRUE(stealer->IsBeamShown());
  // The enemy stands at x 0, so the beam ends 0.3 to its side rather than on its centre line.
  EXPECT_NEAR(stealer->BeamEnd().x, 0.3f, 1e-4);
  hero->StateMachine()->PlayerMoveDirection = {1, 0, 0};
  Ticks(2);
  EXPECT_TRUE(stealer->IsBeamShown());
  // With x and z both set the move is diagonal: the beam goes out, and CanActiveLine turns false
  // with it.
  hero->StateMachine()->PlayerMoveDirection = {1, 0, 1};
  Ticks(2);
  EXPECT_FALSE(stealer->IsBeamShown());
  EXPECT_FALSE(stealer->CanActiveLine());
}

struct BoneRow {
  const char* Name;
  float Range;
  int Bones;
};

class BoneLine : public BeamBoneHatTest, public ::testing::WithParamInterface<BoneRow> {};

// The hero waits at z -10 while the line starts at the origin, so the bones must be placed from
// the weapon and not from the hero. Bone i lies at z 0.4 * i, still buried: the fifth (i = 4) is
// at 1.6 with scale 1.4.
TEST_P(BoneLine, CeilTwiceTheRangeBonesFourTenthsApartGrowingFromTheSecond) {
  const BoneRow& row = GetParam();
  Player* hero = Hero("CavemanHero", {0, 0, -10}, {{S::Range, row.Range}, {S::Damage, 5}});
  ASSERT_NE(hero, nullptr);
  CavemanWeapon* weapon = LayBones(hero, {0, 0, 0});
  ASSERT_NE(weapon, nullptr);
  ASSERT_EQ(weapon->Bones().size(), static_cast<size_t>(row.Bones));
  for (int i = 0; i < row.Bones; ++i) {
    engine::Transform* bone = weapon->Bones()[static_cast<size_t>(i)].Get();
    ASSERT_NE(bone, nullptr);
    EXPECT_NEAR(bone->GetPosition().z, 0.4f * static_cast<float>(i), 1e-4);
    EXPECT_FLOAT_EQ(bone->GetPosition().y, CavemanWeapon::BuriedHeight);
    // The growth formula is checked from the second bone on; the first one's scale is left open.
    if (i > 0) EXPECT_NEAR(bone->GetLocalScale().x, 1 + 0.1f * static_cast<float>(i), 1e-4);
  }
}

// The count is twice the range rounded up: 2.5 gives 5, and 0.1 gives 0.2, hence 1. Range 0 gives
// an empty line, and the loop over the bones does not run.
INSTANTIATE_TEST_SUITE_P(Table, BoneLine,
                         ::testing::Values(BoneRow{"range_2_5", 2.5f, 5}, BoneRow{"range_3", 3, 6},
                                           BoneRow{"range_0", 0, 0}, BoneRow{"range_0_1", 0.1f, 1}),
                         testsupport::RowName());

TEST_F(BeamBoneHatTest, TheFifthBoneRisesAtAQuarterSecondAndSinksAtNinetyFiveHundredths) {
  Player* hero = Hero("CavemanHero", {0, 0, -10}, {{S::Range, 2.5f}, {S::Damage, 5}});
  ASSERT_NE(hero, nullptr);
  CavemanWeapon* weapon = LayBones(hero, {0, 0, 0});
  ASSERT_NE(weapon, nullptr);
  ASSERT_EQ(weapon->Bones().size(), 5u);
  // A plain pointer, good only while the line is alive. After the last step the test no longer
  // reads it and asks Live instead.
  engine::Transform* fifth = weapon->Bones()[4].Get();
  engine::Engine::StepSeconds(0.23);
  EXPECT_FLOAT_EQ(fifth->GetPosition().y, CavemanWeapon::BuriedHeight);
  engine::Engine::StepSeconds(0.1);  // 0.33: risen
  EXPECT_NEAR(fifth->GetPosition().y, 0, 1e-4);
  engine::Engine::StepSeconds(0.6);  // 0.93: still up
  EXPECT_NEAR(fifth->GetPosition().y, 0, 1e-4);
  engine::Engine::StepSeconds(0.1);  // 1.03: sinking
  EXPECT_LT(fifth->GetPosition().y, -0.1f);
  EXPECT_GT(fifth->GetPosition().y, CavemanWeapon::BuriedHeight);
  engine::Engine::StepSeconds(0.4);  // the line is done and goes back with its bones
  // 1.43 s after the line was laid, both the weapon and its bones must have left the runner.
  EXPECT_TRUE(Live<CavemanWeapon>().empty());
  EXPECT_TRUE(Live<CavemanBone>().empty());
}

// Range 3 lays six bones from z 0 to 2. The enemy at 1.2 stands right on the fourth, with
// neighbours at 0.8 and 1.6, so a hit counted per bone could take 18 or more instead of 9. The
// second enemy, 3 to the side, shows that the line does not reach that far sideways.
TEST_F(BeamBoneHatTest, TheBoneLineHurtsAnEnemyOnceWhateverBonesReachIt) {
  Player* hero = Hero("CavemanHero", {0, 0, -10}, {{S::Range, 3}, {S::Damage, 9}});
  ASSERT_NE(hero, nullptr);
  EnemyAI* onLine = Enemy({0, 0, 1.2f});
  EnemyAI* aside = Enemy({3, 0, 1.2f});
  ASSERT_TRUE(LayBones(hero, {0, 0, 0}));
  engine::Engine::StepSeconds(1.5);
  EXPECT_EQ(Lost(onLine), 9);
  EXPECT_EQ(Lost(aside), 0);
}

TEST_F(BeamBoneHatTest, TheCavemanLaysItsLineAtTheNearestVisibleEnemyAfterTheDelay) {
  Player* hero = Hero("CavemanHero", {}, {{S::Range, 3}, {S::Damage, 9}, {S::AttackSpeed, 1}});
  ASSERT_NE(hero, nullptr);
  EnemyAI* enemy = Enemy({2, 0, 0});
  auto* caveman = Attack<CavemanAttackController>(hero);
  caveman->AttackStart();
  // AttackStart only begins the attack; the line is launched after a delay that has passed by 0.25
  // s.
  EXPECT_EQ(caveman->WeaponsLaunched(), 0);
  engine::Engine::StepSeconds(0.25);
  EXPECT_EQ(caveman->WeaponsLaunched(), 1);
  // The hero started out facing +z, so a yaw of 90 means it has turned to the enemy on +x.
  EXPECT_NEAR(hero->GetTransform().GetEulerAngles().y, 90, 0.1);
  engine::Engine::StepSeconds(1.5);
  EXPECT_EQ(Lost(enemy), 9);
}

// Picks are the values Regen takes one after another. PerSecond is twice the last pick, and it is
// expected even where the heal is not running.
struct RegenRow {
  const char* Name;
  std::vector<float> Picks;
  bool Running;
  float PerSecond;
};

class CavemanRegen : public BeamBoneHatTest, public ::testing::WithParamInterface<RegenRow> {};

TEST_P(CavemanRegen, OnlyAFirstPickBelowTwoStartsTheHealAndLaterPicksChangeItsAmount) {
  const RegenRow& row = GetParam();
  Player* hero = Hero("CavemanHero", {}, {{S::Range, 3}, {S::Health, 100}});
  ASSERT_NE(hero, nullptr);
  auto* caveman = Attack<CavemanAttackController>(hero);
  for (float pick : row.Picks) {
    SetStat(hero, S::Regen, pick);
    // Only the kind of stat is passed, so the new value has to be in place before the call.
    caveman->StatsChanged(S::Regen);
  }
  EXPECT_EQ(caveman->IsRegenerating(), row.Running);
  EXPECT_FLOAT_EQ(caveman->RegenValue(), row.PerSecond);
}

// 1 then 2 keeps the heal running and raises it from 2 to 4. A first pick of 2 sets the amount to
// 4 but starts nothing.
INSTANTIATE_TEST_SUITE_P(Table, CavemanRegen,
                         ::testing::Values(RegenRow{"regen_1", {1}, true, 2},
                                           RegenRow{"regen_1_then_2", {1, 2}, true, 4},
                                           RegenRow{"regen_2_first", {2}, false, 4}, RegenRow{"none", {}, false, 0}),
                         testsupport::RowName());

// The share is taken from the way still left, not from the whole way: from 4 away the hat comes to
// 3.8, then 3.61. That is why each tick is compared with the one before it.
TEST_F(BeamBoneHatTest, TheHatCoversFivePercentOfTheWayOutAndTenPercentBackPerTick) {
  Player* hero = Hero("GentlemanHero", {}, {{S::Range, 5}, {S::Damage, 5}});
  ASSERT_NE(hero, nullptr);
  const engine::Vector3 turn{0, 0.5f, 4};
  engine::Ref<HatShot> hat = Throw(hero, {0, 0.5f, 0}, turn);
  ASSERT_NE(hat, nullptr);
  float before = engine::Vector3::Distance(hat->GetTransform().GetPosition(), turn);
  for (int i = 0; i < 5; ++i) {
    Ticks(1);
    const float now = engine::Vector3::Distance(hat->GetTransform().GetPosition(), turn);
    EXPECT_NEAR(now / before, 0.95f, 1e-3);
    before = now;
  }
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return hat->IsReturning(); }, 3));
  // The way back aims 0.5 above the hero's position, the height the hat was thrown at.
  const engine::Vector3 home = hero->GetTransform().GetPosition() + engine::Vector3{0, 0.5f, 0};
  before = engine::Vector3::Distance(hat->GetTransform().GetPosition(), home);
  Ticks(1);
  EXPECT_NEAR(engine::Vector3::Distance(hat->GetTransform().GetPosition(), home) / before, 0.9f, 1e-3);
  // The hat may be gone altogether by then, so the Ref is tested before IsSpawned is asked.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !hat || !hat->IsSpawned(); }, 3));
}

struct TurnRow {
  const char* Name;
  float Range;
  float Distance;
};

class HatTurningPoint : public BeamBoneHatTest, public ::testing::WithParamInterface<TurnRow> {};

TEST_P(HatTurningPoint, TheTurningPointIsTheTruncatedRangeTimesOneAndAHalf) {
  const TurnRow& row = GetParam();
  // Half a unit inside the range, so the hero has a target and throws.
  Enemy({0, 0, row.Range - 0.5f});
  Player* hero = Hero("GentlemanHero", {}, {{S::Range, row.Range}, {S::Damage, 5}, {S::AttackSpeed, 1}});
  ASSERT_NE(hero, nullptr);
  auto* gentleman = Attack<GentlemanAttackController>(hero);
  gentleman->AttackStart();
  engine::Engine::StepSeconds(0.25);
  std::vector<HatShot*> hats = Live<HatShot>();
  ASSERT_EQ(hats.size(), 1u);
  EXPECT_NEAR(engine::Vector3::Distance(hats[0]->TurningPoint(), {0, 0.5f, 0}), row.Distance, 1e-3);
}

// 3.9 is cut to 3 before the multiplication, giving 4.5; without the cut it would be 5.85.
INSTANTIATE_TEST_SUITE_P(Table, HatTurningPoint,
                         ::testing::Values(TurnRow{"range_3_9", 3.9f, 4.5f}, TurnRow{"range_5", 5, 7.5f}),
                         testsupport::RowName());

TEST_F(BeamBoneHatTest, AHatHitsNothingInItsFirstFifthOfASecondThenAtMostEveryFifth) {
  Player* hero = Hero("GentlemanHero", {}, {{S::Range, 5}, {S::Damage, 6}});
  ASSERT_NE(hero, nullptr);
  // The hat reaches the enemy within its first 0.1 s and is still touching it at 0.2 s.
  EnemyAI* enemy = Enemy({0, 0, 2.3f});
  engine::Ref<HatShot> hat = Throw(hero, {0, 0.5f, 0}, {0, 0.5f, 5});
  ASSERT_NE(hat, nullptr);
  engine::Engine::StepSeconds(0.15);
  EXPECT_EQ(Lost(enemy), 0);
  engine::Engine::StepSeconds(0.1);
  EXPECT_EQ(Lost(enemy), 6);
  engine::Engine::StepSeconds(0.12);
  // Only an upper bound: a second hit may or may not have landed by 0.37 s, but a third must not.
  EXPECT_LE(Lost(enemy), 12);
}

// The turning point lies at 7.5, past the limit of 6, so the hat ends on its way out without
// turning back.
TEST_F(BeamBoneHatTest, AHatThatMeetsNoEnemyEndsOnceItIsSixFromTheHero) {
  Player* hero = Hero("GentlemanHero", {}, {{S::Range, 5}, {S::Damage, 6}});
  ASSERT_NE(hero, nullptr);
  engine::Ref<HatShot> hat = Throw(hero, {0, 0.5f, 0}, {0, 0.5f, 7.5f});
  ASSERT_NE(hat, nullptr);
  float farthest = 0;
  while (hat && hat->IsSpawned() && engine::Time::GameTime() < 5) {
    // Read before the tick, because the tick may end the hat; the last value kept is its last
    // place while spawned.
    farthest = std::max(farthest, hat->GetTransform().GetPosition().z);
    Ticks(1);
  }
  EXPECT_FALSE(hat && hat->IsSpawned());
  EXPECT_LT(farthest, 6.5f);
  EXPECT_GT(farthest, 5.9f);
}

}  // namespace
}  // namespace attacktest

namespace attacktest {
namespace {

// ExtraShot 4 adds four hats to the first. Five hats over 36 degrees leave four gaps of 9, from
// -18 to 18 with the middle one straight ahead.
TEST_F(BeamBoneHatTest, FiveHatsFanOverTheFanAngleInWholeDegrees) {
  Enemy({0, 0, 2.5f});
  Player* hero = Hero("GentlemanHero", {}, {{S::Range, 3}, {S::Damage, 5}, {S::AttackSpeed, 1}, {S::ExtraShot, 4}});
  ASSERT_NE(hero, nullptr);
  auto* gentleman = Attack<GentlemanAttackController>(hero);
  gentleman->AttackStart();
  engine::Engine::StepSeconds(0.25);
  EXPECT_EQ(gentleman->LastFan(), (std::vector<int>{-18, -9, 0, 9, 18}));
  EXPECT_EQ(Live<HatShot>().size(), 5u);
}

}  // namespace
}  // namespace attacktest
