/*
 * Runs matches through the shared fixture and checks how they are set up, started, decided and
 * ended. Most tests call StartReturningHunt, which returns once the start is seen, then drive the
 * controller directly and read back the recorded events, the heroes and the panels. What a match
 * reads while it is set up (saved hero and level, the remote bot table, quests) is therefore put
 * in place before the start call. The table-driven fixtures derive from the same class, with a
 * CaseName overload beside each case type to name its rows.
 */
#include "MatchFixture.h"
#include "match/MapManager.h"
#include "match_ui/UILevelCompletedPanel.h"
#include "match_ui/UILevelEndWarning.h"
#include "match_ui/UIWarningPanel.h"
#include "match_ui/tutorial/GameplayTutorialStateMachine.h"
#include "platform/engine/Debug.h"
#include "records/PlayerPrefsManager.h"
#include "records/QuestsCloudSaveDataController.h"
#include "services/RemoteConfigDataManager.h"

namespace matchtest {
namespace {

class GameManagerTest : public MatchFixture {
 protected:
  // The last argument of SetPlayer is the play count of the mode. Five plays keep this from being
  // a first match; with zero the tutorial would take over the start and Started() would stay false
  // until the wait of 10 ran out.
  void StartReturningHunt() {
    SetPlayer(true, 5, 5);
    StartMatch(Enums::GameMode::Hunt);
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  }
};

// The order is read from two places: the fixture's event list gives map before bots before start,
// and the hero list gives the three bots ahead of the local player at index 3.
TEST_F(GameManagerTest, TheHostSpawnsTheMapBeforeTheBotsAndTheBotsBeforeTheLocalPlayer) {
  StartReturningHunt();
  std::vector<Player*> heroes = Heroes();
  ASSERT_EQ(heroes.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(heroes[i]->IsRealPlayer());
    EXPECT_FALSE(heroes[i]->IsLocalPlayer());
  }
  EXPECT_TRUE(heroes[3]->IsLocalPlayer());
  const int map = IndexOf("MapSpawned " + MapManager::Instance()->SpawnedMap()->MapName);
  // Must hold before the comparisons below: a missing map event gives a negative index, which
  // would count as earlier than everything and let them pass.
  ASSERT_GE(map, 0);
  EXPECT_LT(map, IndexOf("OnGameStarted"));
  int bots = 0;
  for (size_t i = 0; i < Events.size(); ++i)
    if (Events[i].Text.rfind("BotSpawned ", 0) == 0) {
      EXPECT_GT(static_cast<int>(i), map);
      ++bots;
    }
  EXPECT_EQ(bots, 3);
  // Bots take the first spawn positions, the local player the next one.
  const Map* spawned = MapManager::Instance()->SpawnedMap();
  const auto& positions = spawned->SpawnPositions();
  for (size_t i = 0; i < heroes.size(); ++i) {
    // The index wraps when there are fewer positions than heroes: with three positions, hero 3
    // would be expected back at position 0.
    const engine::Vector3 expected = positions[i % positions.size()]->GetPosition();
    EXPECT_LT(engine::Vector3::Distance(heroes[i]->PlayerTransform().GetPosition(), expected), 0.001f) << i;
  }
}

TEST_F(GameManagerTest, EachParticipantGetsAHeroOfItsKindLevelAndName) {
  PlayerPrefsManager::SetSelectedPlayer(7);
  PlayerPrefsManager::SetSelectedPlayerLevel(4);
  StartReturningHunt();
  // PlayerRef::None() looks up the local participant here, although the bots carry None as their
  // own network ref, as checked in the loop below.
  Player* local = App()->GetPlayer(net::PlayerRef::None());
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->CharacterType(), Enums::CharacterType::Yagami);
  EXPECT_EQ(local->GetPlayerName(), "Tester");
  EXPECT_EQ(local->PlayerNetworkObjectData()->HeroLevel(), 4);
  EXPECT_EQ(local->PlayerNetworkObjectData()->SelectedHero(), 7);
  EXPECT_EQ(local->PlayerNetworkRef(), net::PlayerRef(1));
  for (Player* hero : Heroes()) {
    if (hero == local) continue;
    // Bots stay at level 0 even though the saved level is 4, so the saved level reaches the local
    // hero alone.
    EXPECT_EQ(hero->PlayerNetworkObjectData()->HeroLevel(), 0);
    EXPECT_EQ(hero->PlayerNetworkRef(), net::PlayerRef::None());
    EXPECT_EQ(hero->SelectedPlayerIndex(), 7) << "the saved index is the device's, bots included";
    EXPECT_EQ(hero->PlayerNetworkObjectData()->GetGameObject().GetName().rfind("AI_", 0), 0u);
    ASSERT_NE(hero->GetCharacterData(), nullptr);
    EXPECT_EQ(std::stoi(hero->GetCharacterData()->CharacterID), hero->PlayerNetworkObjectData()->SelectedHero());
  }
}

// The dictionary size is the evidence: a second avatar for ref 1 leaves it unchanged, while None,
// the ref bots share, adds one entry per call and so cannot be used to detect duplicates.
TEST_F(GameManagerTest, ASecondAvatarForARealParticipantIsRefusedButBotsAlwaysGetOne) {
  StartReturningHunt();
  const size_t before = Controller()->PlayerDictionary.size();
  Controller()->SpawnAvatar(net::PlayerRef(1));
  EXPECT_EQ(Controller()->PlayerDictionary.size(), before);
  Controller()->SpawnAvatar(net::PlayerRef::None());
  EXPECT_EQ(Controller()->PlayerDictionary.size(), before + 1);
}

// One row of the remote bot table. An empty Predefined list adds no hero row at all, which is a
// different input from a row that holds no heroes.
struct BotHeroCase {
  std::vector<int> Predefined;  // the remote heroes of the mode and play count
  std::vector<int> Banned;
};

std::string CaseName(const BotHeroCase& c) { return testsupport::JoinName("Remote", c.Predefined, "Banned", c.Banned); }

class BotHeroTest : public GameManagerTest, public ::testing::WithParamInterface<BotHeroCase> {};

// A bot's hero id that names no hero (every hero banned, or a remote id the catalogue lacks) is
// replaced by a hero of the catalogue instead of spawning nothing.
TEST_P(BotHeroTest, EveryBotPlaysAHeroOfTheCatalogue) {
  const BotHeroCase& c = GetParam();
  auto& table = RemoteConfigDataManager::Instance()->RemoteAISelectedCharacterData;
  GameModePredefinedAIData entry;
  entry.Id = Enums::GameMode::Hunt;
  entry.BannedHeroes = c.Banned;
  // The 5 is the play count the row applies to and matches the play count StartReturningHunt sets.
  // Changing one without the other would leave the predefined heroes unused.
  if (!c.Predefined.empty()) entry.HeroData.push_back({5, c.Predefined});
  // Replaces the whole mode list before the match starts, so the bots are chosen from this entry
  // and not from values left in the table.
  table.Modes = {entry};
  engine::LogCapture log;
  StartReturningHunt();
  std::vector<Player*> heroes = Heroes();
  ASSERT_EQ(heroes.size(), 4u);
  for (Player* hero : heroes) {
    ASSERT_NE(hero->GetCharacterData(), nullptr);
    EXPECT_GE(hero->PlayerNetworkObjectData()->SelectedHero(), 0);
  }
  // Proves that an invalid id really came up and was replaced. Without this check the test would
  // also pass if the bots had simply been given valid heroes.
  EXPECT_TRUE(log.Contains("is not a valid hero"));
}

// The first row bans ids 0 to 16 and predefines nothing. The second bans nothing but offers 3, 99
// and -4, so an id outside the catalogue gets picked.
INSTANTIATE_TEST_SUITE_P(Cases, BotHeroTest,
                         ::testing::Values(BotHeroCase{{}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
                                           BotHeroCase{{3, 99, -4}, {}}),
                         testsupport::RowName());

// The first end decides the result. The time-up and all-dead calls that follow would bring TIM2
// and DEF2, so a banner still at VIC1 shows they changed nothing; the king's death also maps to
// VIC1, and there the event count of 1 is what tells.
TEST_F(GameManagerTest, TheMatchEndsOnceAndLaterEndsAreIgnored) {
  StartReturningHunt();
  Controller()->RPC_TimeEnded(GameEndType::Win);
  Controller()->RPC_TimeEnded(GameEndType::TimeIsUp);
  Controller()->RPC_AllPlayersDead();
  Controller()->KingDead();
  EXPECT_EQ(CountEvents("OnGameEnded"), 1);
  EXPECT_FALSE(Controller()->IsGameActive);
  EXPECT_EQ(UIWarningPanel::Instance()->GameEndWarningPanel()->BannerKey(), "VIC1");
}

struct EndCase {
  // Also the index into kEnds in CaseName, so a new value needs a name there and a branch in the
  // test.
  int Which;  // 0 time up, 1 all dead, 2 king dead
  const char* Banner;
  bool ShownOverDeathWarning;
};

std::string CaseName(const EndCase& c) {
  static const char* const kEnds[] = {"TimeUp", "AllDead", "KingDead"};
  return kEnds[c.Which];
}

class EndPathTest : public GameManagerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndPathTest, EachEndShowsItsBannerAndOnlyForcedOnesShowOverTheDeathWarning) {
  const EndCase& c = GetParam();
  StartReturningHunt();
  // Set by hand to stand for a death warning on screen, so no hero has to die and the end under
  // test is the first one the match sees.
  UIWarningPanel::Instance()->isDeadPanelDisplayed = true;
  if (c.Which == 0) Controller()->RPC_TimeEnded(GameEndType::TimeIsUp);
  if (c.Which == 1) Controller()->RPC_AllPlayersDead();
  if (c.Which == 2) Controller()->KingDead();
  EXPECT_EQ(CountEvents("OnGameEnded"), 1);
  UILevelEndWarning* banner = UIWarningPanel::Instance()->GameEndWarningPanel();
  // The match ends in all three cases, but time-up does not play its banner over the death
  // warning. Its key is then not compared, so TIM2 in the table is there for the reader.
  EXPECT_EQ(banner->IsPlayEndWarning(), c.ShownOverDeathWarning);
  if (c.ShownOverDeathWarning) {
    EXPECT_EQ(banner->BannerKey(), c.Banner);
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, EndPathTest,
                         ::testing::Values(EndCase{0, "TIM2", false}, EndCase{1, "DEF2", true},
                                           EndCase{2, "VIC1", true}),
                         testsupport::RowName());

TEST_F(GameManagerTest, TheStartIsRaisedOnceAndCopiesTheSessionId) {
  StartReturningHunt();
  // Runs on after the start, so that a second raise would have time to show in the count.
  RunFor(3);
  EXPECT_EQ(CountEvents("OnGameStarted"), 1);
  EXPECT_TRUE(Controller()->IsGameActive);
  EXPECT_EQ(Controller()->CurrentSessionID, App()->SessionID());
  EXPECT_EQ(App()->SessionID().size(), 36u);
  EXPECT_FALSE(App()->NetworkRunner()->SessionInfo().IsOpen) << "the start closes the session to joiners";
  EXPECT_FALSE(JoinSessionPanel::Instance()->IsPanelActive());
}

// The conditionals are matched as hero, key and mode together: hero 0 finishing a Hunt match moves
// the amount from nothing to 1. The match ends by time-up, so finishing counts without a win.
TEST_F(GameManagerTest, TheGameFinishQuestNamesTheHeroTheKeyAndTheMode) {
  PlayerPrefsManager::SetSelectedPlayer(0);
  QuestsData list;
  list.QuestSaveType = Enums::QuestSaveType::SP_Hunt;
  QuestInfo finish;
  finish.QuestType = Enums::QuestType::PlayerEvents;
  finish.Conditionals = "Robin,GameFinish,Hunt";
  list.QuestInfos = {finish};
  QuestManager::Instance()->SetQuestsDatas({list});
  StartReturningHunt();
  Controller()->RPC_TimeEnded(GameEndType::TimeIsUp);
  const auto& quests = CloudSaveController::Instance()->QuestsDataController->QuestsData.Data.QuestsDatas;
  ASSERT_EQ(quests.size(), 1u);
  EXPECT_EQ(quests[0].Conditionals.value_or(""), "Robin,GameFinish,Hunt");
  EXPECT_EQ(quests[0].CurrentAmount, 1);
  EXPECT_EQ(quests[0].QuestSaveType, Enums::QuestSaveType::SP_Hunt);
}

struct TutorialCase {
  Enums::GameMode Mode;
  int ModePlays;
  bool Tutorial;
};

std::string CaseName(const TutorialCase& c) { return testsupport::JoinName(c.Mode, c.ModePlays, "plays"); }

class TutorialGameTest : public GameManagerTest, public ::testing::WithParamInterface<TutorialCase> {};

// Asks the controller directly, without starting a session: the mode and its play count are set,
// the scene is loaded, and one engine step brings the controller into being. The mode has to be
// set before the load.
TEST_P(TutorialGameTest, AMatchIsATutorialMatchInTheIntroAndInTheFirstMatchOfAMode) {
  const TutorialCase& c = GetParam();
  SetPlayer(true, 5, c.ModePlays);
  App()->SetCurrentGameMode(c.Mode);
  engine::SceneManager::LoadScene("GameScene");
  engine::Engine::Step();
  ASSERT_NE(Controller(), nullptr);
  EXPECT_EQ(Controller()->IsTutorialGame(true), c.Tutorial);
}

// IntroTutorial is a tutorial match even after 9 plays, whereas Try and HardcoreHunt are not even
// at 0. For the other modes here the play count decides: Hunt turns from true to false between 0
// and 1.
INSTANTIATE_TEST_SUITE_P(Table, TutorialGameTest,
                         ::testing::Values(TutorialCase{Enums::GameMode::IntroTutorial, 9, true},
                                           TutorialCase{Enums::GameMode::Hunt, 0, true},
                                           TutorialCase{Enums::GameMode::Hunt, 1, false},
                                           TutorialCase{Enums::GameMode::Coop, 0, true},
                                           TutorialCase{Enums::GameMode::SurvivorIO, 0, true},
                                           TutorialCase{Enums::GameMode::BounterHunter, 0, true},
                                           TutorialCase{Enums::GameMode::BounterHunter, 2, false},
                                           TutorialCase{Enums::GameMode::Try, 0, false},
                                           TutorialCase{Enums::GameMode::HardcoreHunt, 0, false}),
                         testsupport::RowName());

TEST_F(GameManagerTest, AFirstMatchOfAModeHandsTheStartToTheTutorialInsteadOfTheCamera) {
  SetPlayer(true, 5, 0);
  int ready = 0;
  // Subscribed before the start, since the signal is raised while the match is being set up.
  engine::Subscription s = GameplayTutorialStateMachine::OnSceneReadyForTutorial.Subscribe([&] { ++ready; });
  StartMatch(Enums::GameMode::Hunt);
  RunFor(5);
  EXPECT_EQ(ready, 1);
  EXPECT_FALSE(Started());
}

}  // namespace
}  // namespace matchtest

namespace matchtest {
namespace {

struct DeathCase {
  Enums::GameMode Mode;
  // Indices into Heroes(), looked up with at(), so an index beyond the mode's heroes throws. Hunt
  // has 0 to 3 with the local player at 3; Coop has 0 and 1 with the local player at 1.
  std::vector<int> Deaths;  // heroes in participant order (bots first, the local player last)
  bool ChoiceOpens;
  bool Ends;  // the co-op defeat
};

std::string CaseName(const DeathCase& c) { return testsupport::JoinName(c.Mode, "dead", c.Deaths); }

class DeathTest : public GameManagerTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathTest, DeathsDecideTheEndByModeAndTheLastHeroStanding) {
  const DeathCase& c = GetParam();
  SetPlayer(true, 5, 5);
  StartMatch(c.Mode);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  std::vector<Player*> heroes = Heroes();
  int botDeaths = 0;
  engine::Subscription s = AIManager::OnAIDead.Subscribe([&](Player*) { ++botDeaths; });
  int expectedBotDeaths = 0;
  for (int i : c.Deaths) {
    Player* hero = heroes.at(i);
    if (!hero->IsRealPlayer()) ++expectedBotDeaths;
    // A death is reported to the hero and then to the controller. The counts below show that the
    // pair still makes one bot death and one entry among the dead.
    hero->RPC_PlayerDead();
    Controller()->RPC_PlayerDead(hero->PlayerNetworkObjectData());
  }
  EXPECT_EQ(botDeaths, expectedBotDeaths) << "only bots raise the bot death";
  // The 1 taken off is the local player, who is not an AI. For Hunt with 3, 0 and 1 dead, two of
  // the deaths are bots, so 4 - 1 - 2 leaves one active.
  EXPECT_EQ(AIManager::Instance()->ActiveAICount(), static_cast<int>(heroes.size()) - 1 - expectedBotDeaths);
  EXPECT_EQ(UILevelCompletedPanel::Instance()->State().ChoiceShown, c.ChoiceOpens);
  EXPECT_EQ(Ended(), c.Ends);
  EXPECT_EQ(Controller()->GetDeadPlayers().size(), c.Deaths.size());
}

// In Hunt the choice opens when the local player is the last one standing; with 3, 0 and 1 dead
// the survivor is a bot and nothing opens. In Coop one death of either kind changes nothing, and
// both together end the match.
INSTANTIATE_TEST_SUITE_P(Cases, DeathTest,
                         ::testing::Values(DeathCase{Enums::GameMode::Hunt, {0, 1}, false, false},
                                           DeathCase{Enums::GameMode::Hunt, {0, 1, 2}, true, false},
                                           DeathCase{Enums::GameMode::Hunt, {3, 0, 1}, false, false},
                                           DeathCase{Enums::GameMode::Coop, {0}, false, false},
                                           DeathCase{Enums::GameMode::Coop, {1}, false, false},
                                           DeathCase{Enums::GameMode::Coop, {0, 1}, false, true}),
                         testsupport::RowName());

TEST_F(GameManagerTest, ClaimingTheVictoryEndsThePausedMatchWithAWin) {
  StartReturningHunt();
  std::vector<Player*> heroes = Heroes();
  // Kills the three bots and leaves the local player at index 3 alive, which is the situation that
  // opens the choice.
  for (int i = 0; i < 3; ++i) {
    heroes[i]->RPC_PlayerDead();
    Controller()->RPC_PlayerDead(heroes[i]->PlayerNetworkObjectData());
  }
  UILevelCompletedPanel* panel = UILevelCompletedPanel::Instance();
  ASSERT_TRUE(panel->State().ChoiceShown);
  EXPECT_TRUE(Controller()->IsGamePaused) << "the choice pauses the match";
  const int paused = TimeManager::Instance()->RemainingGameTime();
  // Time is run on while the choice is open: the remaining time must not move, so waiting cannot
  // turn the win into a time-up.
  RunFor(5);
  EXPECT_EQ(TimeManager::Instance()->RemainingGameTime(), paused);
  panel->VictoryButtonPressed();
  EXPECT_TRUE(Ended());
  EXPECT_FALSE(panel->State().ChoiceShown);
  EXPECT_EQ(UIWarningPanel::Instance()->GameEndWarningPanel()->BannerKey(), "VIC1");
}

}  // namespace
}  // namespace matchtest
