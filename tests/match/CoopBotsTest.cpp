// The co-op bot in a whole co-op match: it starts defending when the match starts, walks the map's
// route, fights beside the player, spends its wave coins at the booster points and goes back to
// its route from the first point, and never takes up the hunt states.
#include <algorithm>
#include <set>
#include <vector>

#include "MatchFixture.h"
#include "ai/bots/AIDefendState.h"
#include "ai/enemy/EnemyAI.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerSorroundingController.h"
#include "heroes/PlayerXPController.h"
#include "match/WaveHooks.h"

namespace matchtest {
namespace {

using S = Enums::PlayerAIStates;

class CoopBotsTest : public MatchFixture {
 protected:
  void TearDown() override {
    _watch.Clear();
    MatchFixture::TearDown();
  }
  engine::Subscriptions _watch;
};

TEST_F(CoopBotsTest, TheBotWalksItsRouteFightsAndBuysABoosterThenTakesItsRouteUpAgain) {
  std::vector<std::pair<S, S>> changes;
  std::vector<Enums::CoopBoosterTypes> bought;
  Player* bot = nullptr;
  AIStateMachine* machine = nullptr;
  int killsWhileDefending = 0;
  int furthestRoutePoint = -1;
  bool restartedAfterPurchase = false;
  // The bot's hero exists only once the match is being set up: its changes are told apart later.
  std::vector<std::pair<AIStateMachine*, std::pair<S, S>>> allChanges;
  _watch += AIStateMachine::OnStateChanged.Subscribe([&](AIStateMachine* m, S from, S to) {
    allChanges.push_back({m, {from, to}});
  });
  _watch += EnemyAI::OnEnemyDead.Subscribe([&](engine::Transform*, Player* killer, bool) {
    if (killer && killer == bot && machine->GetCurrentState() == S::Defend) ++killsWhileDefending;
  });
  _watch +=
      PlayerSorroundingController::OnBoosterPurchased.Subscribe([&](Player* hero, Enums::CoopBoosterTypes t, int) {
        if (hero == bot) bought.push_back(t);
      });
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::Coop);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  for (Player* hero : Heroes())
    if (!hero->IsRealPlayer()) bot = hero;
  ASSERT_NE(bot, nullptr) << "a co-op match has one bot";
  machine = bot->GetGameObject().GetComponent<AIStateMachine>();
  ASSERT_NE(machine, nullptr);
  auto* defend = static_cast<AIDefendState*>(machine->DefendState.get());
  // A minute in, the wave ends as when its areas are cleared (the player here stands idle, so the
  // areas would not be): the coins left on the map are shared out.
  bool waveEnded = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (!waveEnded && TimeManager::Instance()->ElapsedTime() >= 60) {
          waveEnded = true;
          WaveHooks::OnAllAreasCleared.Raise();
        }
        if (machine->GetCurrentState() == S::Defend) {
          furthestRoutePoint = std::max(furthestRoutePoint, defend->currentDefendCenterIndex);
          if (!bought.empty() && defend->_isMovingDefendCenter && defend->currentDefendCenterIndex == 0)
            restartedAfterPurchase = true;
        }
        return Ended();
      },
      200));

  for (const auto& [m, change] : allChanges)
    if (m == machine) changes.push_back(change);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.front(), (std::pair<S, S>{S::None, S::Defend}));
  const std::set<S> coop = {S::None, S::Defend, S::HealBooster, S::LevelUpBooster, S::Dead};
  for (const auto& [from, to] : changes) EXPECT_TRUE(coop.count(to)) << engine::EnumToString(to);
  // The map's route has four points: the bot got past the first.
  EXPECT_GE(furthestRoutePoint, 1);
  EXPECT_GT(killsWhileDefending, 0);
  ASSERT_FALSE(bought.empty()) << "the wave coins buy at least one booster";
  EXPECT_TRUE(restartedAfterPurchase);
  bool visited = false;
  for (const auto& [from, to] : changes)
    if (from == S::Defend && (to == S::LevelUpBooster || to == S::HealBooster)) visited = true;
  EXPECT_TRUE(visited);
}

TEST_F(CoopBotsTest, ARevivedBotDefendsAgain) {
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::Coop);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  Player* bot = nullptr;
  for (Player* hero : Heroes())
    if (!hero->IsRealPlayer()) bot = hero;
  ASSERT_NE(bot, nullptr);
  AIStateMachine* machine = bot->GetGameObject().GetComponent<AIStateMachine>();
  RunFor(1);
  EXPECT_EQ(machine->GetCurrentState(), S::Defend);
  bot->PlayerLifeController()->RPC_PlayerDead();
  RunFor(1);
  EXPECT_EQ(machine->GetCurrentState(), S::Dead);
  EXPECT_FALSE(machine->IsAIActive);
  ASSERT_TRUE(RunUntil([&] { return !bot->IsDead(); }, 16));
  RunFor(0.1);
  EXPECT_EQ(machine->GetCurrentState(), S::Defend);
  EXPECT_TRUE(machine->IsAIActive);
}

}  // namespace
}  // namespace matchtest
