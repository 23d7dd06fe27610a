// The mini-boss schedule in a real match: the warning 7 s before a boss's second, the effect at it
// and the boss a second later, one boss at a time; a boss whose second passed while the previous
// one lived comes right after that death, unwarned. Hunt matches schedule nothing, and
// a remote list shorter than its count schedules only the bosses it has times for.
#include <cmath>

#include "MatchFixture.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "match/spawning/MiniBossController.h"
#include "match_ui/tutorial/GameplayTutorialStateMachine.h"
#include "match_ui/tutorial/TutorialScriptedPlayer.h"
#include "platform/engine/Debug.h"

namespace matchtest {
namespace {

class BossScheduleTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    _watch += MiniBossController::OnIncomingBoss.Subscribe([this](int) { Warnings.push_back(Elapsed()); });
    _watch += MiniBossController::OnBossSpawning.Subscribe([this](int) { Effects.push_back(Elapsed()); });
    _watch += MiniBossController::OnMiniBossSpawned.Subscribe([this](engine::Transform* t) {
      Bosses.push_back(Elapsed());
      Living = t ? t->GetGameObject().GetComponent<EnemyAI>() : nullptr;
    });
  }
  void TearDown() override {
    _watch.Clear();
    MatchFixture::TearDown();
  }
  static double Elapsed() {
    TimeManager* clock = TimeManager::Instance();
    return clock ? engine::Time::GameTime() - Start : 0;
  }
  // Every map gets the same schedule.
  static void Schedule(int total, std::vector<int> times) {
    auto& data = RemoteConfigDataManager::Instance()->MiniBossData;
    data.MiniBossData.clear();
    for (int map = 0; map < 8; ++map) {
      SingleMatchBossRemoteData d;
      d.MapId = map;
      d.TotalBoss = total;
      d.BossTime = times;
      d.BossHps = std::vector<int>(times.size(), 50000);
      d.BossRewards = std::vector<float>(times.size(), 0.02f);
      data.MiniBossData.push_back(d);
    }
  }
  void Play(Enums::GameMode mode, int modePlays) {
    HoldBackSpawnAreas();
    SetPlayer(true, 5, modePlays);
    StartMatch(mode);
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 60)) << "the match did not start";
    Start = engine::Time::GameTime();
  }
  void RunToElapsed(double e) { RunFor(e - Elapsed()); }
  void KillLivingBoss() {
    ASSERT_NE(Living.Get(), nullptr);
    Player* local = App()->GetPlayer(net::PlayerRef::None());
    Living->LifeController->RPC_EnemyDamaged(local->Object(), 1000000, nullptr);
  }
  // Whole match seconds of the recorded moments.
  static std::vector<int> Seconds(const std::vector<double>& times) {
    std::vector<int> out;
    for (double t : times) out.push_back(static_cast<int>(std::lround(t)));
    return out;
  }

  static inline double Start = 0;
  std::vector<double> Warnings, Effects, Bosses;
  engine::Ref<EnemyAI> Living;
  engine::Subscriptions _watch;
};

struct ScheduleCase {
  const char* Name;
  double FirstDeath;
  std::vector<int> Warnings, Effects, Bosses;
};

class BossScheduleTableTest : public BossScheduleTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(BossScheduleTableTest, OneBossAtATimeWarnedSevenSecondsAhead) {
  const ScheduleCase& c = GetParam();
  Schedule(2, {60, 120});
  Play(Enums::GameMode::Coop, 5);
  RunToElapsed(c.FirstDeath);
  KillLivingBoss();
  RunToElapsed(140);
  EXPECT_EQ(Seconds(Warnings), c.Warnings);
  EXPECT_EQ(Seconds(Effects), c.Effects);
  EXPECT_EQ(Seconds(Bosses), c.Bosses);
}

INSTANTIATE_TEST_SUITE_P(Deaths, BossScheduleTableTest,
                         ::testing::Values(ScheduleCase{"FirstBossDiesAt100", 100, {53, 113}, {60, 120}, {61, 121}},
                                           ScheduleCase{"FirstBossLivesTo130", 130.5, {53}, {60, 131}, {61, 132}}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct NoBossCase {
  const char* Name;
  Enums::GameMode Mode;
  int ModePlays;
};

class NoScheduledBossTest : public BossScheduleTest, public ::testing::WithParamInterface<NoBossCase> {};

TEST_P(NoScheduledBossTest, NothingIsScheduled) {
  Schedule(2, {20, 40});
  Play(GetParam().Mode, GetParam().ModePlays);
  RunToElapsed(50);
  EXPECT_TRUE(Warnings.empty());
  EXPECT_TRUE(Bosses.empty());
}

INSTANTIATE_TEST_SUITE_P(Matches, NoScheduledBossTest, ::testing::Values(NoBossCase{"Hunt", Enums::GameMode::Hunt, 5}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BossScheduleTest, ARemoteListShorterThanItsCountSchedulesOnlyTheBossesItHasTimesFor) {
  Schedule(3, {20});
  Play(Enums::GameMode::Coop, 5);
  RunToElapsed(22);
  KillLivingBoss();
  RunToElapsed(40);
  EXPECT_EQ(Seconds(Bosses), std::vector<int>{21});
  ASSERT_NE(MiniBossController::Instance(), nullptr);
  EXPECT_EQ(MiniBossController::Instance()->TotalSpawnedBossCount(), 1);
  EXPECT_FALSE(MiniBossController::Instance()->IsActiveMiniBoss());
}

TEST_F(BossScheduleTest, TheBountyBossComesOnceAtTheStartWithItsRemoteLife) {
  Play(Enums::GameMode::BounterHunter, 5);
  RunToElapsed(3);
  ASSERT_EQ(Seconds(Bosses), std::vector<int>{1});
  ASSERT_NE(Living.Get(), nullptr);
  EXPECT_EQ(Living->EnemyData().EnemyPrefab, "Enemy_Robby");
  // The aura sets the bounty's remote life half a second after the boss is set up.
  EXPECT_EQ(Living->LifeController->EnemyMaxLife(), 8000);
}

// A player's first bounty hunt opens with its introduction, which shows the boss before the match
// starts: the boss stands at one of the map's boss points then, not only once the match runs.
TEST_F(BossScheduleTest, TheBountyIntroductionPlacesItsBossBeforeTheMatchStarts) {
  engine::LogCapture log;
  HoldBackSpawnAreas();
  SetPlayer(true, 5, 0);
  StartMatch(Enums::GameMode::BounterHunter);
  TutorialScriptedPlayer* player = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        GameplayTutorialStateMachine* machine = GameplayTutorialStateMachine::Instance();
        if (!player && machine && machine->IsSpawned()) player = TutorialScriptedPlayer::CreateDefault();
        return Started();
      },
      60))
      << "the introduction did not hand over to the match";
  ASSERT_NE(MiniBossController::Instance(), nullptr);
  EXPECT_EQ(MiniBossController::Instance()->TotalSpawnedBossCount(), 1);
  EXPECT_EQ(Bosses.size(), 1u) << "the introduction's boss was not set up before the match started";
  for (const engine::LogEntry& e : log.Entries())
    EXPECT_EQ(e.Text.find("No boss can be placed"), std::string::npos) << e.Text;
}

}  // namespace
}  // namespace matchtest
