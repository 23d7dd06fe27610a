/*
 * Plays simulated matches to check a hero's life cycle: who it belongs to when spawned, how it
 * dies and revives, whose kills count, and when the match itself begins. Most tests go through
 * Start, which waits until the match is running, then act on the local hero or the first bot
 * through its RPC methods and let game time pass. The two tests about the wait panel call
 * StartMatch directly, because they have to observe the moments before the start.
 */
#include <algorithm>
#include "../match/MatchFixture.h"

#include "match/MapManager.h"
#include "records/PlayerPrefsManager.h"
#include "records/QuestsCloudSaveDataController.h"

namespace matchtest {
namespace {

class PlayerTest : public MatchFixture {
 protected:
  void Start(Enums::GameMode mode) {
    SetPlayer(true, 5, 5);
    StartMatch(mode);
    // A failed ASSERT returns from this helper alone. The test is marked as failed, but its body
    // still goes on after Start.
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  }
  // Returns the first hero that is not a real player, or nullptr when there is none.
  Player* Bot() const {
    for (Player* hero : Heroes())
      if (!hero->IsRealPlayer()) return hero;
    return nullptr;
  }
};

TEST_F(PlayerTest, ABotsHeroIsNeitherRealNorLocalAndCarriesTheEmptyReference) {
  Start(Enums::GameMode::Hunt);
  Player* bot = Bot();
  ASSERT_NE(bot, nullptr);
  EXPECT_FALSE(bot->IsRealPlayer());
  EXPECT_FALSE(bot->IsLocalPlayer());
  EXPECT_FALSE(App()->IsLocalPlayer(bot));
  EXPECT_TRUE(bot->PlayerNetworkRef().IsNone());
  const auto& names = RandomNameManager::Instance()->Names();
  EXPECT_NE(std::find(names.begin(), names.end(), bot->GetPlayerName()), names.end()) << "bots take names of the list";
  // The empty reference leads to the local hero here, although the bot carries that same
  // reference. It therefore cannot be used to look up a bot.
  Player* local = App()->GetPlayer(net::PlayerRef::None());
  EXPECT_TRUE(local->IsRealPlayer());
  EXPECT_TRUE(local->IsLocalPlayer());
  EXPECT_TRUE(local->AttackArea()->ActiveSelf()) << "the range indicator shows under the local hero only";
  EXPECT_FALSE(bot->AttackArea()->ActiveSelf());
  EXPECT_EQ(local->GetGO()->GetLayer(), physics::LayerMask::NameToLayer("Player"));
}

TEST_F(PlayerTest, ACoopBotRevivesFifteenSecondsAfterItsDeathAtTheNextSpawnPosition) {
  Start(Enums::GameMode::Coop);
  Player* bot = Bot();
  ASSERT_NE(bot, nullptr);
  int revived = 0;
  engine::Subscription s = bot->OnPlayerRevived().Subscribe([&] { ++revived; });
  Map* map = MapManager::Instance()->SpawnedMap();
  // Read before the death, because reviving may move the index on. Without a spawned map the
  // expected place is the origin.
  const engine::Vector3 next =
      map ? map->SpawnPositions()[map->CurrentSpawnPosIndex()]->GetPosition() : engine::Vector3{};
  bot->RPC_PlayerDead();
  EXPECT_TRUE(bot->IsDead());
  // The two runs bracket the 15 s limit: still dead at 14.9 s, alive at 15.1 s.
  RunFor(14.9);
  EXPECT_TRUE(bot->IsDead());
  RunFor(0.2);
  EXPECT_FALSE(bot->IsDead());
  EXPECT_EQ(revived, 1);
  EXPECT_LT(engine::Vector3::Distance(bot->PlayerTransform().GetPosition(), next), 0.001f);
}

TEST_F(PlayerTest, OutsideCoopADeadHeroStaysDeadAndBeginReviveChangesNothing) {
  Start(Enums::GameMode::Hunt);
  Player* local = App()->GetPlayer(net::PlayerRef::None());
  local->RPC_PlayerDead();
  local->RPC_BeginRevive();
  // Longer than the 15 s countdown of a coop match, so a revival that had been started by mistake
  // would show.
  RunFor(20);
  EXPECT_TRUE(local->IsDead());
  EXPECT_FALSE(local->WillRevive());
}

TEST_F(PlayerTest, BeginReviveRestartsTheCountdownAtFifteen) {
  Start(Enums::GameMode::Coop);
  Player* local = App()->GetPlayer(net::PlayerRef::None());
  local->RPC_PlayerDead();
  RunFor(2.2);  // the death warning closes
  local->RPC_BeginRevive();
  // This run ends 17.1 s after the death. A countdown still running from the death would have
  // revived the hero at 15 s, so being dead here proves the restart at 2.2 s; the next 0.2 s pass
  // the new limit.
  RunFor(14.9);
  EXPECT_TRUE(local->IsDead());
  RunFor(0.2);
  EXPECT_FALSE(local->IsDead());
}

TEST_F(PlayerTest, WhenTheMatchEndsADeadCoopHeroStaysDead) {
  Start(Enums::GameMode::Coop);
  Player* bot = Bot();
  bot->RPC_PlayerDead();
  RunFor(3);
  // The match ends 3 s into the countdown, and the following 20 s go well past the moment at which
  // the bot would have revived.
  Controller()->RPC_TimeEnded(GameEndType::TimeIsUp);
  RunFor(20);
  EXPECT_TRUE(bot->IsDead());
}

TEST_F(PlayerTest, OnlyTheOwnersKillsCountForQuests) {
  PlayerPrefsManager::SetSelectedPlayer(0);
  QuestsData list;
  list.QuestSaveType = Enums::QuestSaveType::SP_Daily;
  QuestInfo kill;
  kill.QuestType = Enums::QuestType::EnemyKill;
  kill.Conditionals = "Puffo";
  list.QuestInfos = {kill};
  QuestManager::Instance()->SetQuestsDatas({list});
  Start(Enums::GameMode::Hunt);
  Bot()->RPC_PlayerKilledEnemy(Enums::EnemyName::Puffo);
  // Held by reference, so the checks after the next two kills see the current list. It is empty
  // until a kill counts, and two kills of the same enemy then share one entry with an amount of 2.
  const auto& quests = CloudSaveController::Instance()->QuestsDataController->QuestsData.Data.QuestsDatas;
  EXPECT_TRUE(quests.empty());
  App()->GetPlayer(net::PlayerRef::None())->RPC_PlayerKilledEnemy(Enums::EnemyName::Puffo);
  App()->GetPlayer(net::PlayerRef::None())->RPC_PlayerKilledEnemy(Enums::EnemyName::Puffo);
  ASSERT_EQ(quests.size(), 1u);
  EXPECT_EQ(quests[0].CurrentAmount, 2);
  EXPECT_EQ(quests[0].Conditionals.value_or(""), "Puffo");
}

TEST_F(PlayerTest, BeforeTheIntroTutorialEveryHeroSpawnStartsTheMatchWithoutTheWaitPanel) {
  SetPlayer(false, 0, 0);
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(JoinSessionPanel::Instance()->IsPanelActive());
  // The panel check follows as soon as the first hero exists, which leaves no room for the
  // two-second wait that a returning player gets.
  ASSERT_TRUE(RunUntil([&] { return Heroes().size() == 1; }, 5));
  EXPECT_FALSE(JoinSessionPanel::Instance()->IsPanelActive()) << "the start closed the panel at once";
  EXPECT_TRUE(SimulatedLoadingBar::Instance()->IsCompleted());
}

TEST_F(PlayerTest, AReturningPlayersMatchStartsTwoSecondsAfterTheHeroesSpawn) {
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return Heroes().size() == 4; }, 5));
  // The delay is measured from the moment the fourth hero exists, not from StartMatch, so the time
  // spent on spawning does not count.
  const double spawned = engine::Time::GameTime();
  ASSERT_TRUE(RunUntil([&] { return !JoinSessionPanel::Instance()->IsPanelActive(); }, 5));
  EXPECT_NEAR(engine::Time::GameTime() - spawned, 2.0, 0.05);
  EXPECT_EQ(CountEvents("WaitPanelClosed"), 1);
}

TEST_F(PlayerTest, TheLocalHeroRegistersItsParticipantOnceWithTheFixedName) {
  Start(Enums::GameMode::Hunt);
  auto& list = InGamePlayersProgress::Instance()->PlayersProgressList;
  // A Hunt match also holds bots, yet the list has a single entry: they add none of their own.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0].PlayerRef, net::PlayerRef(1));
  EXPECT_TRUE(list[0].IsRealPlayer);
  EXPECT_EQ(list[0].PlayerName.Value(), "Random Name");
}

}  // namespace
}  // namespace matchtest
