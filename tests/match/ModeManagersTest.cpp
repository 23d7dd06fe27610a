// The survive, bounty and co-op managers in real matches: the survive earnings by wave, the heal
// area's ring, the fire zone's hits, the treasure chicken's waves, the co-op king, wave end and
// countdown, and the booster points bought once per visit.
#include <cmath>

#include "MatchFixture.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAreaLifeLeechAttack.h"
#include "heroes/CoopSceneBoosterPoint.h"
#include "heroes/PlayerSorroundingController.h"
#include "heroes/PlayerXPController.h"
#include "match/WaveHooks.h"
#include "match/modes/CoopGameManager.h"
#include "match/modes/FireBounds.h"
#include "match/modes/SurviveGameManager.h"
#include "match/spawning/TreasureChickenController.h"

namespace matchtest {
namespace {

// The tests drive the mode managers through the static events and hooks of WaveHooks, and watch
// them through handlers kept in `_watch`. Handlers are added before Play where an event during the
// start of the match has to be seen too.
class ModeManagersTest : public MatchFixture {
 protected:
  void TearDown() override {
    // The handlers capture the test body's local variables by reference, and those are gone by the
    // time TearDown runs. They are dropped first, so that nothing raised while the fixture closes
    // the match can reach them.
    _watch.Clear();
    MatchFixture::TearDown();
  }
  // Spawn areas are held back before the match starts, so that the wave events come from the test.
  // A failed ASSERT in here marks the test as failed but returns from this helper alone.
  void Play(Enums::GameMode mode) {
    HoldBackSpawnAreas();
    SetPlayer(true, 5, 5);
    StartMatch(mode);
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  }
  Player* Local() const { return App()->GetPlayer(net::PlayerRef::None()); }
  engine::Subscriptions _watch;
};

// EarningForWave takes the number of waves already ended and reports through `earns` whether there
// is anything to add. The row index in `expected` is that number.
TEST(SurviveEarnings, EachWaveEndEarnsByTheWavesEndedBeforeIt) {
  // w: 0 -> 1 trophy; odd 1 to 5 -> nothing; even 2 to 4 -> 1 trophy; 6 to 13 -> 1 trophy; 14 on -> 2 tokens.
  const std::vector<std::pair<Enums::RewardType, int>> expected = {
      {Enums::RewardType::Trophy, 1},     {Enums::RewardType::Trophy, 0}, {Enums::RewardType::Trophy, 1},
      {Enums::RewardType::Trophy, 0},     {Enums::RewardType::Trophy, 1}, {Enums::RewardType::Trophy, 0},
      {Enums::RewardType::Trophy, 1},     {Enums::RewardType::Trophy, 1}, {Enums::RewardType::Trophy, 1},
      {Enums::RewardType::Trophy, 1},     {Enums::RewardType::Trophy, 1}, {Enums::RewardType::Trophy, 1},
      {Enums::RewardType::Trophy, 1},     {Enums::RewardType::Trophy, 1}, {Enums::RewardType::BattleToken, 2},
      {Enums::RewardType::BattleToken, 2}};
  for (int w = 0; w < static_cast<int>(expected.size()); ++w) {
    bool earns = false;
    const auto e = SurviveGameManager::EarningForWave(w, earns);
    // A wave that earns nothing counts as amount 0, whatever the returned record holds. The type
    // is compared just for waves that earn, so the Trophy in the rows with 0 is a filler.
    EXPECT_EQ(earns ? e.amount : 0, expected[w].second) << "wave " << w;
    if (earns) EXPECT_EQ(e.RewardType, expected[w].first) << "wave " << w;
  }
}

// The distance is taken on the ground plane. The lower bound of 3 is on that distance and the
// upper bound of 10 on each axis: around (2, 0, -3), x stays within -8 to 12 and z within -13 to
// 7. The fixed seed repeats the same draws on every run.
TEST(SurviveHealArea, EveryDrawLandsInTheRingThreeToTenAroundTheCentre) {
  engine::RandomSource random(99);
  const engine::Vector3 c{2, 0, -3};
  for (int i = 0; i < 5000; ++i) {
    const engine::Vector2 draw = random.InsideUnitCircle();
    const engine::Vector3 p = SurviveGameManager::HealAreaPoint(c, draw);
    const float d = std::hypot(p.x - c.x, p.z - c.z);
    // A draw of exactly (0, 0) has no direction to push outwards along, so no bound is asked of
    // it.
    if (draw.x == 0 && draw.y == 0) continue;
    EXPECT_GE(d, 3 - 1e-4f) << draw.x << "," << draw.y;
    EXPECT_LE(std::fabs(p.x - c.x), 10 + 1e-4f);
    EXPECT_LE(std::fabs(p.z - c.z), 10 + 1e-4f);
  }
}

TEST_F(ModeManagersTest, SurviveWaveEndsFillOneTrophyAndOneTokenRecordTheTrophyBossAddingToTheFirst) {
  Play(Enums::GameMode::SurvivorIO);
  SurviveGameManager* survive = SurviveGameManager::Instance();
  ASSERT_NE(survive, nullptr);
  EXPECT_EQ(survive->GetCurrentRecord(Enums::RewardType::BattleToken).amount, 0);
  EXPECT_TRUE(survive->Earnings().empty()) << "a missing record is read, never added";
  // Waves 0 to 15 earn 11 trophies (0, 2 and 4, then the eight from 6 to 13) and 4 tokens (2 each
  // for 14 and 15).
  for (int w = 0; w < 16; ++w) WaveHooks::OnSurviveWaveEnded.Raise(w);
  EnemyAreaLifeLeechAttack::OnTrophyStep.Raise(nullptr);
  EXPECT_EQ(survive->CurrentWave(), 16);
  EXPECT_EQ(survive->GetCurrentRecord(Enums::RewardType::Trophy).amount, 11 + 1);
  EXPECT_EQ(survive->GetCurrentRecord(Enums::RewardType::BattleToken).amount, 4);
  // Sixteen wave ends and the boss's trophy still leave one record per reward type, because
  // amounts are added to the record already there.
  EXPECT_EQ(survive->Earnings().size(), 2u);
}

TEST_F(ModeManagersTest, InTheBountyHuntWaveEndsCountButEarnNothing) {
  Play(Enums::GameMode::BounterHunter);
  SurviveGameManager* survive = SurviveGameManager::Instance();
  ASSERT_NE(survive, nullptr);
  // In survive the same five wave ends would earn 3 trophies, for waves 0, 2 and 4.
  for (int w = 0; w < 5; ++w) WaveHooks::OnSurviveWaveEnded.Raise(w);
  EXPECT_EQ(survive->CurrentWave(), 5);
  EXPECT_EQ(survive->GetCurrentRecord(Enums::RewardType::Trophy).amount, 0);
}

TEST_F(ModeManagersTest, AHealAreaComesEveryFifteenSecondsReplacingTheLast) {
  std::vector<double> times;
  _watch += SurviveGameManager::OnHealAreaSpawned.Subscribe([&](engine::Vector3 p) {
    times.push_back(engine::Time::GameTime());
    EXPECT_FLOAT_EQ(p.y, 0.35f);
  });
  Play(Enums::GameMode::SurvivorIO);
  const double start = engine::Time::GameTime();
  // 46 seconds take in the areas due at 15, 30 and 45 and stop well before the one at 60.
  RunFor(46);
  ASSERT_EQ(times.size(), 3u);
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i] - start, 15.0 * (i + 1), 0.1) << i;
  int areas = 0;
  for (auto* obj : engine::FindObjectsOfType<net::NetworkObject>())
    if (obj->GetGameObject().GetName() == "HealArea" && obj->IsValid()) ++areas;
  EXPECT_EQ(areas, 1);
}

TEST_F(ModeManagersTest, AHeroInAFireZoneLosesFiveLifeAtZeroOneTwoAndThreeSeconds) {
  Play(Enums::GameMode::SurvivorIO);
  Player* local = Local();
  ASSERT_NE(local, nullptr);
  std::vector<double> hits;
  _watch += FireBounds::OnHeroBurnt.Subscribe([&](Player* hero) {
    // Other heroes may burn as well, so their hits are left out of the count.
    if (hero == local) hits.push_back(engine::Time::GameTime());
  });
  engine::GameObject* zone = engine::GameObject::Create("TestFireZone");
  zone->GetTransform().SetPosition(local->GetTransform().GetPosition());
  auto* fire = zone->AddComponent<FireBounds>();
  fire->Size = {4, 4, 4};
  const double start = engine::Time::GameTime();
  // The zone is made after the match has started, so the test starts it by hand. The first hit is
  // due at once, at second 0.
  fire->GameStarted();
  // Stopping at 3.5 leaves half a second on either side of the hits at 3 and 4.
  RunFor(3.5);
  ASSERT_EQ(hits.size(), 4u);
  for (size_t i = 0; i < hits.size(); ++i) EXPECT_NEAR(hits[i] - start, static_cast<double>(i), 0.05) << i;
}

TEST_F(ModeManagersTest, TheChickenComesOnEvenWavesAboveZeroThreeTimesAMatch) {
  std::vector<int> placedOn;
  int wave = -1;
  _watch +=
      TreasureChickenController::OnChickenSpawned.Subscribe([&](engine::Transform*) { placedOn.push_back(wave); });
  Play(Enums::GameMode::SurvivorIO);
  // The loop runs on the outer `wave`, which the handler reads to note where a chicken came. A
  // chicken during the start would be noted as -1 and fail the comparison.
  for (wave = 0; wave <= 10; ++wave) {
    WaveHooks::OnSurviveNextWave.Raise(wave);
    RunFor(0.1);
  }
  // Waves 8 and 10 are even too, but the three chickens of the match are spent by then.
  EXPECT_EQ(placedOn, (std::vector<int>{2, 4, 6}));
}

TEST_F(ModeManagersTest, TheCoopWaveEndRewardsWithTheWaveBeforeTheRiseThenCountsDownTwoOneZero) {
  std::vector<std::pair<Player*, int>> rewarded;
  std::vector<int> countdown;
  int shared = 0;
  double spawnedAt = -1, endedAt = 0;
  _watch += CoopGameManager::OnWaveRewarded.Subscribe([&](Player* p, int w) { rewarded.emplace_back(p, w); });
  _watch += CoopGameManager::OnNextWaveCountdown.Subscribe([&](int s) { countdown.push_back(s); });
  Play(Enums::GameMode::Coop);
  // The areas' side, as the manager calls it.
  auto realShare = WaveHooks::ShareRemainingCoins;
  auto realNext = WaveHooks::SpawnNextWaves;
  // These hooks are shared by the whole program, so the real ones are kept and put back at the
  // end.
  WaveHooks::ShareRemainingCoins = [&] { ++shared; };
  WaveHooks::SpawnNextWaves = [&] { spawnedAt = engine::Time::GameTime() - endedAt; };
  CoopGameManager* coop = CoopGameManager::Instance();
  ASSERT_NE(coop, nullptr);
  ASSERT_NE(coop->King(), nullptr) << "the king is placed with the map";
  EXPECT_NEAR(coop->King()->GetTransform().GetRotation().EulerAngles().y, 135, 0.01);

  // Set just before the raise, because the spawn hook measures its delay from it.
  endedAt = engine::Time::GameTime();
  WaveHooks::OnAllAreasCleared.Raise();
  // No time is run between the raise and these checks: the rise, the coin sharing and the rewards
  // all have to happen inside the raise itself.
  EXPECT_EQ(coop->GetCurrentWave(), 1);
  EXPECT_EQ(shared, 1);
  ASSERT_EQ(rewarded.size(), Heroes().size());
  // The reward carries wave 0 although the manager already stands at 1.
  for (const auto& [hero, w] : rewarded) EXPECT_EQ(w, 0);
  auto* xp = Local()->GetGameObject().GetComponent<PlayerXPController>();
  EXPECT_EQ(xp->PlayerCurrentTrophyIncome(), 1);
  EXPECT_EQ(xp->PlayerCurrentBattleTokenIncome(), 1);
  for (Player* hero : Heroes())
    if (hero != Local())
      EXPECT_EQ(hero->GetGameObject().GetComponent<PlayerXPController>()->PlayerCurrentBattleTokenIncome(), 0);
  RunFor(4);
  EXPECT_EQ(countdown, (std::vector<int>{2, 1, 0}));
  EXPECT_NEAR(spawnedAt, 3, 0.1);
  WaveHooks::ShareRemainingCoins = realShare;
  WaveHooks::SpawnNextWaves = realNext;
}

class BoosterVisitTest : public ModeManagersTest {
 protected:
  CoopSceneBoosterPoint* Point(Enums::CoopBoosterTypes type) {
    for (auto* p : engine::FindObjectsOfType<CoopSceneBoosterPoint>())
      if (p->BoosterType == type) return p;
    return nullptr;
  }
  // The hero is placed directly, then half a second is run so that the points can notice the
  // arrival or the leaving.
  void StandAt(Player* hero, const engine::Vector3& p) {
    hero->GetTransform().SetPosition(p);
    RunFor(0.5);
  }
};

TEST_F(BoosterVisitTest, ABoosterIsBoughtOncePerVisitAndOnlyWithEnoughCoins) {
  Play(Enums::GameMode::Coop);
  Player* local = Local();
  auto* xp = local->GetGameObject().GetComponent<PlayerXPController>();
  auto* around = local->GetGameObject().GetComponent<PlayerSorroundingController>();
  CoopSceneBoosterPoint* level = Point(Enums::CoopBoosterTypes::Level);
  CoopSceneBoosterPoint* heal = Point(Enums::CoopBoosterTypes::Heal);
  ASSERT_NE(level, nullptr);
  ASSERT_NE(heal, nullptr);
  const engine::Vector3 away = local->GetTransform().GetPosition() + engine::Vector3{0, 0, 6};
  const int levelPrice = level->GetCurrentPrice(0);
  const int healPrice = heal->GetCurrentPrice(0);
  // The coins cover both prices less one. With prices of 10 and 5, that is 14: the level leaves 4,
  // one short of the heal, and the coin added later makes 5.
  xp->PlayerGainedCoin(levelPrice + healPrice - 1);
  const int startLevel = xp->GetPlayerLevel();

  StandAt(local, level->GetTransform().GetPosition());
  RunFor(2);
  EXPECT_EQ(xp->GetPlayerLevel(), startLevel + 1) << "many ticks on the point, one level";
  EXPECT_EQ(around->LevelUpPurcaseCount(), 1);
  // One coin short of the heal: nothing, and nothing while the hero stays.
  StandAt(local, heal->GetTransform().GetPosition());
  EXPECT_EQ(around->HealPurcaseCount(), 0);
  EXPECT_EQ(heal->ButtonSprite(), 1);
  xp->PlayerGainedCoin(1);
  // The hero can now pay the exact price, so it is the visit, not the coins, that holds the
  // purchase back.
  RunFor(1);
  EXPECT_EQ(around->HealPurcaseCount(), 0) << "the hero has to step off and on again";
  // Standing elsewhere for a while ends the visit, and the return counts as a new one.
  StandAt(local, away);
  StandAt(local, heal->GetTransform().GetPosition());
  EXPECT_EQ(around->HealPurcaseCount(), 1);
  // Nothing is left, which shows that each booster was charged exactly once.
  EXPECT_EQ(xp->GetPlayerCoin(), 0);
}

}  // namespace
}  // namespace matchtest
