// Bots in whole hunt matches: the lobby feed, the participant list's sender rule, restyling on
// deaths, the cash errand, every bot's first area, seeded matches to their end with the autopilot,
// the same state for the same seed, and a play-again chain through the hand-over.
#include <map>
#include <optional>
#include <vector>

#include "MatchFixture.h"
#include "ai/bots/AIStateMachine.h"
#include "ai/enemy/EnemyAI.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerXPController.h"
#include "match/AIOrganizer.h"
#include "match/Autopilot.h"
#include "match/SceneChangeController.h"
#include "match/SessionPlayersManager.h"
#include "platform/net/RpcSenderScope.h"
#include "progression/GromWheel.h"
#include "records/PlayerPrefsManager.h"
#include "services/RemoteConfigDataManager.h"

namespace matchtest {
namespace {

class BotsMatchTest : public MatchFixture {
 protected:
  // Returns once the match is running, so random seeds, the autopilot and subscriptions that must
  // see the start have to be in place before the call.
  void StartHunt() {
    SetPlayer(true, 5, 5);
    StartMatch(Enums::GameMode::Hunt);
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  }
  // Keeps the order of Heroes(). The tests rely on it when they expect a certain style or errand
  // at bots[0], bots[1] and bots[2].
  std::vector<Player*> Bots() const {
    std::vector<Player*> out;
    for (Player* hero : Heroes())
      if (!hero->IsRealPlayer()) out.push_back(hero);
    return out;
  }
  static AIStateMachine* Brain(Player* hero) { return hero->GetGameObject().GetComponent<AIStateMachine>(); }
  // Deals the damage by RPC. Tests run the match on for 0.1 s before they read what the death
  // changed in the manager and in the other bots.
  static void Kill(Player* hero) { hero->PlayerLifeController()->RPC_PlayerDamaged(100000, nullptr, nullptr); }
};

// The two handlers share localSpawned, which shows whether a count arrived before the local hero.
// Both are subscribed before the match starts, or early events would be missed. The count may be
// fed more than once, but each value must be the full 4, the local hero and three bots, with no 1,
// 2 or 3 on the way.
TEST_F(BotsMatchTest, TheLobbyCountGoesFromNothingToFullInOneStepOnceTheLocalHeroSpawns) {
  SetPlayer(true, 5, 5);
  std::vector<int> fed;
  bool localSpawned = false, fedEarly = false;
  engine::Subscriptions subs;
  subs += GameManager::OnHeroSpawned.Subscribe([&](Player* hero) {
    if (hero->IsRealPlayer()) localSpawned = true;
  });
  subs += SessionPlayersManager::OnJoinedCountUpdate.Subscribe([&](int n) {
    if (!localSpawned) fedEarly = true;
    fed.push_back(n);
  });
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  EXPECT_FALSE(fedEarly) << "nothing is fed before the local hero exists";
  ASSERT_FALSE(fed.empty());
  for (int n : fed) EXPECT_EQ(n, 4);
  EXPECT_EQ(JoinSessionPanel::Instance()->PlayerCount(), 4);
}

// The bots are not in this list, so it starts with one entry. Player 2 naming player 1 is refused
// with a log line and leaves the count at 1; player 2 naming itself is accepted and raises it to
// 2.
TEST_F(BotsMatchTest, AParticipantRegistersOnlyItselfInTheParticipantList) {
  StartHunt();
  InGamePlayersProgress* list = InGamePlayersProgress::Instance();
  ASSERT_EQ(list->PlayersProgressList.Count(), 1);
  const NetworkedPlayerProgressData& local = *list->PlayersProgressList.begin();
  EXPECT_EQ(local.PlayerRef, App()->NetworkRunner()->LocalPlayer());
  EXPECT_TRUE(local.IsRealPlayer);
  EXPECT_EQ(local.PlayerName.Value(), "Random Name");
  engine::LogCapture log;
  {
    // The scope makes the call below count as sent by player 2 and ends with the block, so the
    // check after it runs under the normal sender again.
    net::RpcSenderScope other(net::PlayerRef(2), false);
    list->RPC_SetPlayer(net::PlayerRef(1), "Impostor");
  }
  EXPECT_TRUE(log.Contains("RPC_SetPlayer refused"));
  EXPECT_EQ(list->PlayersProgressList.Count(), 1);
  {
    net::RpcSenderScope other(net::PlayerRef(2), false);
    list->RPC_SetPlayer(net::PlayerRef(2), "Second");
  }
  EXPECT_EQ(list->PlayersProgressList.Count(), 2);
}

// The styles at the start depend on the bot's position. The first death leaves two active bots and
// turns both to Normal; the second leaves one, which turns to Stupid. A dead bot's machine rests
// in the Dead state, inactive and no longer counted.
TEST_F(BotsMatchTest, SurvivorsPlayNormalAfterADeathAndTheLastOneStupid) {
  StartHunt();
  std::vector<Player*> bots = Bots();
  ASSERT_EQ(bots.size(), 3u);
  EXPECT_EQ(Brain(bots[0])->AIStyle->AIStyle, AIPlayStyles::PlayerChallenger);
  EXPECT_EQ(Brain(bots[1])->AIStyle->AIStyle, AIPlayStyles::Attack);
  EXPECT_EQ(Brain(bots[2])->AIStyle->AIStyle, AIPlayStyles::Defense);
  Kill(bots[0]);
  RunFor(0.1);
  EXPECT_EQ(AIManager::Instance()->ActiveAICount(), 2);
  EXPECT_EQ(Brain(bots[0])->GetCurrentState(), Enums::PlayerAIStates::Dead);
  EXPECT_FALSE(Brain(bots[0])->IsAIActive);
  EXPECT_EQ(Brain(bots[1])->AIStyle->AIStyle, AIPlayStyles::Normal);
  EXPECT_EQ(Brain(bots[2])->AIStyle->AIStyle, AIPlayStyles::Normal);
  Kill(bots[1]);
  RunFor(0.1);
  EXPECT_EQ(Brain(bots[2])->AIStyle->AIStyle, AIPlayStyles::Stupid);
  // The shared records are untouched: the Normal record is still Normal.
  EXPECT_EQ(GameDataManager::Instance()->GetAIStyleData(AIPlayStyles::Normal)->AIStyle, AIPlayStyles::Normal);
}

TEST_F(BotsMatchTest, TheCashErrandGoesToTheFirstLivingBotOnly) {
  StartHunt();
  std::vector<Player*> bots = Bots();
  engine::GameObject* cash = engine::GameObject::Create("Cash");
  AIManager::Instance()->SendAIToCollectCash(&cash->GetTransform());
  EXPECT_EQ(Brain(bots[0])->CustomTarget.Get(), &cash->GetTransform());
  EXPECT_FALSE(Brain(bots[1])->CustomTarget);
  // Cleared by hand, so that a target found on this bot after the second errand could not be a
  // leftover of the first.
  Brain(bots[0])->CustomTarget = nullptr;
  Kill(bots[0]);
  RunFor(0.1);
  AIManager::Instance()->SendAIToCollectCash(&cash->GetTransform());
  EXPECT_FALSE(Brain(bots[0])->CustomTarget);
  EXPECT_EQ(Brain(bots[1])->CustomTarget.Get(), &cash->GetTransform());
  Kill(bots[1]);
  Kill(bots[2]);
  RunFor(0.1);
  EXPECT_EQ(AIManager::Instance()->ActiveAICount(), 0);
  AIManager::Instance()->SendAIToCollectCash(&cash->GetTransform());  // nobody to send: nothing happens
}

// Bots arrive at different times and may walk on, so the test keeps the closest distance each bot
// has reached so far instead of asking for all of them to be in place at one moment.
TEST_F(BotsMatchTest, EveryBotReachesTheSpawnAreaOfItsParticipantPosition) {
  StartHunt();
  const std::vector<engine::Vector3> areas = AIManager::Instance()->SpawnAreaPositions();
  ASSERT_GE(areas.size(), 3u);
  std::vector<Player*> bots = Bots();
  std::map<Player*, float> closest;
  for (Player* bot : bots) closest[bot] = 1e9f;
  // The result is not checked here. If the time runs out, the loop below names each bot that
  // stayed too far away.
  RunUntil(
      [&] {
        bool all = true;
        for (Player* bot : bots) {
          // The participant position serves directly as the index into the list of area positions.
          const int index = AIManager::Instance()->ParticipantIndex(*bot);
          const float d = engine::Vector3::Distance(bot->PlayerTransform().GetPosition(), areas[index]);
          closest[bot] = std::min(closest[bot], d);
          // The minimum is stored before this line, so the distances of the remaining bots are
          // still updated when an earlier one is not there yet.
          all = all && closest[bot] < 10;
        }
        return all;
      },
      40);
  for (Player* bot : bots) EXPECT_LT(closest[bot], 10.0f) << bot->GetPlayerName();
  // The heal area the bots go back to is on the hunt map.
  EXPECT_NE(engine::FindObjectByName("HealArea"), nullptr);
}

// Seeds of whole matches with three bots and the autopilot.
class SeededHunt : public BotsMatchTest, public ::testing::WithParamInterface<int> {};

// The seed is set before the autopilot and the match exist, so it covers what they draw from the
// start on. Kills are counted from the death event and compared with each hero's own total; a hero
// without a kill gets 0 from the map, and a kill with a null killer lands under a key that is not
// compared.
TEST_P(SeededHunt, AHuntPlaysToItsEndWithTheAutopilotAndEveryKillCredited) {
  engine::Random::InitState(static_cast<uint64_t>(GetParam()));
  Autopilot::CreateDefault();
  std::map<Player*, int> credited;
  bool lastStanding = false;
  engine::Subscriptions subs;
  subs += EnemyAI::OnEnemyDead.Subscribe([&](engine::Transform*, Player* killer, bool) { ++credited[killer]; });
  subs += GameManager::OnLastHeroStanding.Subscribe([&] { lastStanding = true; });
  StartHunt();
  ASSERT_TRUE(RunUntil([&] { return Ended() || lastStanding; }, 200));
  // Time is up, or the local hero outlived every bot (the continue-or-victory choice).
  EXPECT_TRUE(TimeManager::Instance()->RemainingGameTime() == 0 || lastStanding);
  for (Player* hero : Heroes())
    EXPECT_EQ(hero->PlayerXPController()->TotalKilledEnemies(), credited[hero]) << hero->GetPlayerName();
  // Shows that the autopilot moved the hero, as a match could also run out with the hero standing
  // still.
  EXPECT_GT(Autopilot::Instance()->WalkedDistance(), 50.0f);
}

// The upper end of Range is excluded, so the seeds are 1 to 10.
INSTANTIATE_TEST_SUITE_P(Seeds, SeededHunt, ::testing::Range(1, 11));

TEST_F(BotsMatchTest, OneSeedGivesOneStateAfterAWholeHunt) {
  // Seeding, autopilot and match start follow the same order in both runs. The result is empty if
  // there is no runner or the tick is not reached, and the assertions below keep two empty results
  // from passing as equal.
  auto hashAfterMatch = [&]() -> std::optional<uint64_t> {
    engine::Random::InitState(42);
    Autopilot::CreateDefault();
    SetPlayer(true, 5, 5);
    StartMatch(Enums::GameMode::Hunt);
    net::NetworkRunner* runner = App()->NetworkRunner();
    if (!runner) return std::nullopt;
    std::optional<uint64_t> hash;
    // Takes the hash inside tick 180 * 60 = 10800 itself, so both runs are compared at the same
    // tick even if the polling loop notices it later.
    engine::Subscription s = runner->TickSimulated.Subscribe([&](int tick) {
      if (tick == 180 * 60) hash = runner->StateHash();
    });
    RunUntil([&] { return hash.has_value(); }, 200);
    return hash;
  };
  const std::optional<uint64_t> first = hashAfterMatch();
  ASSERT_TRUE(first);
  // Rebuilds the fixture by hand so that the second run starts afresh. GoogleTest's own TearDown
  // later pairs with this second SetUp.
  TearDown();
  SetUp();
  const std::optional<uint64_t> second = hashAfterMatch();
  ASSERT_TRUE(second);
  EXPECT_EQ(*first, *second);
}

// Waits for the first hunt to end, asks for another, and takes the second OnGameStarted event as
// the arrival in the next match. The hand-over must apply one rule, the wheel, and yield one wheel
// result.
TEST_F(BotsMatchTest, PlayAgainChainsTwoHuntsThroughTheGromWheel) {
  Autopilot::CreateDefault();
  // No hero offer is due in this chain (one would take the hand-over's turn before the wheel).
  RemoteConfigDataManager::Instance()->GameConfigData.HeroOfferDisabled = true;
  std::vector<SceneChangeController::TransitionRule> rules;
  std::vector<int> multipliers;
  engine::Subscriptions subs;
  subs += SceneChangeController::OnTransitionRule.Subscribe(
      [&](SceneChangeController::TransitionRule r) { rules.push_back(r); });
  subs += GromWheel::OnWheelResult.Subscribe([&](int, int m) { multipliers.push_back(m); });
  StartHunt();
  ASSERT_TRUE(RunUntil([&] { return Ended(); }, 200));
  RunFor(2);
  Controller()->PlayAgain();
  ASSERT_TRUE(RunUntil([&] { return CountEvents("OnGameStarted") == 2; }, 30));
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0], SceneChangeController::TransitionRule::GromWheel);
  ASSERT_EQ(multipliers.size(), 1u);
  // A wheel result below 2 counts as a multiplier of 1: 0 or 1 gives 1, while 3 gives 3.
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), multipliers[0] < 2 ? 1 : multipliers[0]);
  EXPECT_FALSE(GromWheel::Instance()->IsPanelActive());
  EXPECT_EQ(Bots().size(), 3u);
  // The autopilot outlives the first match and must now steer the local hero of the second one.
  EXPECT_EQ(Autopilot::Instance()->Hero(), App()->GetPlayer(net::PlayerRef::None()));
}

}  // namespace
}  // namespace matchtest
