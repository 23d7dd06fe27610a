// The result panels read the match they close: the co-op wave, the survive earnings and spawn
// area, the mini-boss spawner and its boss, as the match scene's own managers hold them after a
// short match played by the autopilot; leaving the match empties the readers.
#include <string>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "match/Autopilot.h"
#include "match/ResultMatchFacts.h"
#include "match/modes/CoopGameManager.h"
#include "match/modes/SurviveGameManager.h"
#include "match/spawning/MiniBossController.h"
#include "match/spawning/SurvivorEnemySpawnArea.h"
#include "match_ui/UICoopCompletePanel.h"
#include "match_ui/UILevelCompletedPanel.h"
#include "match_ui/UISurviveCompletePanel.h"
#include "platform/cloud/Analytics.h"
#include "platform/cloud/AnalyticsSink.h"
#include "progression/RewardManager.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudAnalyticsController.h"
#include "tests/match/MatchFixture.h"

namespace matchtest {
namespace {

// Unlike tests that install their own readers, these leave the readers to the running match and
// compare what they return with the managers directly. The Reset calls before and after keep a
// reader set by one test from answering in the next.
class ResultMatchFactsTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    ResultMatchFacts::Reset();
    ASSERT_TRUE(
        Pump([] { return CloudAnalyticsController::Instance() && CloudAnalyticsController::Instance()->IsInited(); }));
  }
  void TearDown() override {
    ResultMatchFacts::Reset();
    MatchFixture::TearDown();
  }
  // A returning player's match of the mode, played by the autopilot from its start.
  void Play(Enums::GameMode mode, int finished = 5, int heroLevel = 0) {
    // The player's counts and hero level are set before StartMatch, so the match begins with them.
    // The autopilot is created only if the match has not brought one.
    SetPlayer(true, finished, 5);
    PlayerPrefsManager::SetSelectedPlayerLevel(heroLevel);
    StartMatch(mode);
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
    if (!Autopilot::Instance()) Autopilot::CreateDefault();
  }
  // Lets pending events reach the file first, so that Named, given this offset, returns just what
  // the next step sends.
  uint64_t Mark() {
    EXPECT_TRUE(Pump([] { return !cloud::Analytics::IsSending(); }));
    return cloud::AnalyticsSink::SizeOf(DataDir / "analytics.jsonl");
  }
  std::vector<engine::Json> Named(const std::string& name, uint64_t from) {
    EXPECT_TRUE(Pump([] { return !cloud::Analytics::IsSending(); }));
    std::vector<engine::Json> out;
    for (const auto& l : cloud::AnalyticsSink::Read(DataDir / "analytics.jsonl", from).Lines)
      if (l["name"] == name) out.push_back(l["params"]);
    return out;
  }
};

TEST_F(ResultMatchFactsTest, TheCoopResultReportsTheWaveTheMatchReached) {
  int relayed = 0;
  // Subscribed before the match starts, so that the first wave change is counted too; the equality
  // below would miss by one otherwise.
  engine::Subscription nextWave = ResultMatchFacts::OnNextWave.Subscribe([&] { ++relayed; });
  Play(Enums::GameMode::Coop);
  CoopGameManager* coop = CoopGameManager::Instance();
  ASSERT_NE(coop, nullptr);
  // The wave is cleared for the heroes: with coins to spend they shop between fights, and the king's
  // death (which ends the match) must not come first.
  Player* local = App()->GetPlayer(net::PlayerRef::None());
  ASSERT_NE(local, nullptr);
  // The condition also does the work: each time it is polled it strikes the living enemies, then
  // asks whether the wave has moved on. This repeats because new enemies keep spawning while the
  // wave runs.
  ASSERT_TRUE(RunUntil(
      [&] {
        // Enemies not yet spawned or initialised, allies and those already killed are passed over.
        // The damage is far above a normal life total, so that one hit is meant to be enough.
        for (EnemyAI* e : engine::FindObjectsOfType<EnemyAI>())
          if (e->IsSpawned() && e->IsInited && !e->IsAlly && e->LifeController && !e->LifeController->IsKilled())
            e->LifeController->RPC_EnemyDamaged(local->Object(), 100000000, nullptr);
        return coop->GetCurrentWave() >= 1;
      },
      120))
      << "the heroes cleared no wave";
  EXPECT_EQ(relayed, coop->GetCurrentWave()) << "every next wave reaches the wave line";
  const uint64_t from = Mark();
  UICoopCompletePanel::Instance()->ActivatePanel(true);
  const std::vector<engine::Json> end = Named("coopmode_stage_end", from);
  ASSERT_EQ(end.size(), 1u);
  // The panel has no wave of its own to show: the reported number has to come through the reader,
  // so it must equal the manager's current wave.
  EXPECT_EQ(end[0]["coop_wave_achieved"], coop->GetCurrentWave());
}

TEST_F(ResultMatchFactsTest, TheSurviveResultShowsTheEarningsAndTheSpawnAreaWaveOfTheMatch) {
  Play(Enums::GameMode::SurvivorIO, 5, 10);
  SurviveGameManager* survive = SurviveGameManager::Instance();
  ASSERT_NE(survive, nullptr);
  ASSERT_TRUE(RunUntil([&] { return survive->GetCurrentRecord(Enums::RewardType::Trophy).amount > 0; }, 60))
      << "no survive wave paid a trophy";
  ASSERT_FALSE(App()->GetPlayer(net::PlayerRef::None())->IsDead()) << "the result opens on a match still running";
  SurvivorEnemySpawnArea* area = nullptr;
  // Keeps the first area of the survivor type. The cast gives null for other area types, and the
  // loop goes on looking until one fits.
  for (EnemySpawnAreaBase* a : EnemySpawnAreaBase::AllAreas())
    if (!area) area = dynamic_cast<SurvivorEnemySpawnArea*>(a);
  ASSERT_NE(area, nullptr);
  // Taken just before the panel opens, because the match is still running and the waits below let
  // it go on; a later reading could be higher than what the panel sent.
  const int trophies = survive->GetCurrentRecord(Enums::RewardType::Trophy).amount;
  const uint64_t from = Mark();
  UISurviveCompletePanel* panel = UISurviveCompletePanel::Instance();
  panel->ActivatePanel(true);
  // The trophies shown are the service's answer to the earnings the match sent.
  RewardManager* rewards = RewardManager::Instance();
  ASSERT_NE(rewards, nullptr);
  // Answers are looked up by match id and reason, so a match "abc" has its end-of-match answer
  // under "abc:ENDGAME". The answer arrives later, hence the wait before the summary is compared.
  const std::string key = panel->Summary().MatchId + ":ENDGAME";
  ASSERT_TRUE(RunUntil([&] { return rewards->AnswerFor(key) != nullptr; }, 10));
  // Two different amounts are checked: the panel shows what the service granted, which may be
  // lower than the earnings, while the events_end event below carries the full earnings of the
  // match.
  EXPECT_EQ(panel->Summary().Trophies, std::to_string(int(rewards->AnswerFor(key)->Amount(Enums::RewardType::Trophy))));
  EXPECT_LE(std::stoi(panel->Summary().Trophies), trophies) << "never more than the match earned";
  const std::vector<engine::Json> end = Named("events_end", from);
  ASSERT_EQ(end.size(), 1u) << "a scene with a survivor spawn area reports the match";
  EXPECT_EQ(end[0]["waves_completed"], area->CurrentWave());
  EXPECT_EQ(end[0]["earned_trophy"], trophies);
}

TEST_F(ResultMatchFactsTest, AnEarlyHuntMatchWithBossesStillToComeReadsAsEarly) {
  // One finished match keeps the player among the early ones; the default of five would not suit a
  // check of the early state.
  Play(Enums::GameMode::Hunt, 1);
  RunFor(5);
  const std::optional<MiniBossFacts> boss = ResultMatchFacts::MiniBossState();
  ASSERT_TRUE(boss.has_value()) << "the hunt scene has a mini-boss spawner";
  // The reader's index must follow the controller's spawn count, whatever number of bosses has
  // come in the first five seconds.
  EXPECT_EQ(boss->CurrentSpawnedBossIndex, MiniBossController::Instance()->TotalSpawnedBossCount());
  EXPECT_FALSE(ResultMatchFacts::Boss().has_value()) << "no boss in a hunt match";
  EXPECT_TRUE(UILevelCompletedPanel::Instance()->IsEarlyGameState());
}

TEST_F(ResultMatchFactsTest, TheBountyShareReadsTheBossOnTheMapAndLeavingEmptiesTheReaders) {
  Play(Enums::GameMode::BounterHunter, 5, 10);
  MiniBossController* bosses = MiniBossController::Instance();
  ASSERT_NE(bosses, nullptr);
  ASSERT_TRUE(RunUntil([&] { return bosses->BossInMap() != nullptr; }, 15)) << "the bounty boss came at the start";
  // Waits until the boss has lost life. At full life the current and maximum values are equal, and
  // a reader that mixed them up would still pass.
  ASSERT_TRUE(RunUntil(
      [&] {
        return bosses->BossInMap()->LifeController->EnemyCurrentLife() <
               bosses->BossInMap()->LifeController->EnemyMaxLife();
      },
      60))
      << "nobody hit the boss";
  // A snapshot of the values, compared at once with the controller; no frame runs in between, so
  // the autopilot cannot change the boss's life meanwhile.
  const std::optional<BossLifeFacts> boss = ResultMatchFacts::Boss();
  ASSERT_TRUE(boss.has_value());
  EXPECT_EQ(boss->CurrentLife, bosses->BossInMap()->LifeController->EnemyCurrentLife());
  EXPECT_EQ(boss->MaxLife, bosses->BossInMap()->LifeController->EnemyMaxLife());
  ASSERT_TRUE(ResultMatchFacts::MiniBossState().has_value());
  EXPECT_TRUE(ResultMatchFacts::MiniBossState()->IsActiveMiniBoss);

  Controller()->DisconnectPlayer();
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene().Name == "MainMenu"; }, 10));
  // The readers are callables, and an empty one converts to false. They are checked before
  // TearDown calls Reset, so it is leaving the match that has emptied them.
  EXPECT_FALSE(ResultMatchFacts::CoopCurrentWave);
  EXPECT_FALSE(ResultMatchFacts::SurviveEarnings);
  EXPECT_FALSE(ResultMatchFacts::MiniBoss);
  EXPECT_FALSE(ResultMatchFacts::BossInMap);
  EXPECT_FALSE(ResultMatchFacts::SurvivorSpawnAreaWave);
  EXPECT_FALSE(ResultMatchFacts::EnemySpawnAreaWave);
}

}  // namespace
}  // namespace matchtest
