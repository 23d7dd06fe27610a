/*
 * Works out the extra dollars a match earns and hands them on in two ways: through a reader
 * function installed on GameManager, and as a deposit into the piggy-bank savings. Both first
 * recompute, which gathers the live match facts, fetches the remote rule for the mode and reads
 * the record's multiplier. The rule arithmetic sits in static functions that depend only on their
 * arguments.
 */
#include "match_ui/UIPiggyRewards.h"

#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/TimeManager.h"
#include "match_ui/ResultMatchFacts.h"
#include "match_ui/ResultPlacing.h"
#include "records/CloudSaveController.h"
#include "records/PiggyBankCloudDataController.h"
#include "services/RemoteConfigDataManager.h"

void UIPiggyRewards::Awake() {
  if (!ClaimInstance(this)) return;
  // The match manager adds the share to the dollars it credits.
  GameManager::PiggyRewardReader = [] {
    // The instance is looked up at each call instead of being captured, so the reader gives 0 when
    // none exists.
    UIPiggyRewards* piggy = Instance();
    return piggy ? piggy->GetGainedReward() : 0.0f;
  };
}

void UIPiggyRewards::OnDestroy() {
  // Tested before the release: a duplicate that never claimed the instance must not remove the
  // live one's reader.
  if (Instance() == this) GameManager::PiggyRewardReader = nullptr;
  ReleaseInstance(this);
}

float UIPiggyRewards::BountyReward(const PiggyBankModeRewardingData& rule, int currentLife, int maxLife) {
  if (maxLife <= 0 || rule.Step <= 0) return 0;
  // Negative life counts as 0. The wide type matters for the product below: 30,000,000 life taken
  // times 100 exceeds a 32-bit int.
  const long long taken = static_cast<long long>(maxLife) - (currentLife < 0 ? 0 : currentLife);
  if (taken <= 0) return 0;
  // Integer division drops the fraction. With 370 of 1000 life left, 630 is taken, which is 63 per
  // cent; a Step of 10 then pays Reward six times.
  const int percent = static_cast<int>(taken * 100 / maxLife);
  return rule.Reward * static_cast<float>(rule.GetStepCount(percent));
}

std::optional<float> UIPiggyRewards::ComputeReward(const std::optional<PiggyBankModeRewardingData>& rule,
                                                   const MatchFacts& facts) {
  switch (facts.Mode) {
    case Enums::GameMode::Hunt:
      if (!rule) return 0.0f;
      return facts.HuntPlace == 0 ? rule->Reward : 0.0f;
    case Enums::GameMode::Coop:
      if (!rule) return 0.0f;
      return rule->Reward * static_cast<float>(rule->GetStepCount(facts.CoopWave));
    case Enums::GameMode::SurvivorIO:
      if (!rule) return 0.0f;
      return rule->Reward * static_cast<float>(rule->GetStepCount(facts.ElapsedSeconds));
    case Enums::GameMode::BounterHunter:
      // Checked before the rule, so a missing boss keeps the last value even when there is no rule
      // either.
      if (!facts.BossCurrentLife) return std::nullopt;
      if (!rule) return 0.0f;
      return BountyReward(*rule, *facts.BossCurrentLife, facts.BossMaxLife);
    default:
      return std::nullopt;
  }
}

UIPiggyRewards::MatchFacts UIPiggyRewards::CurrentFacts() const {
  MatchFacts facts;
  if (MainApp* app = MainApp::Instance()) facts.Mode = app->CurrentGameMode();
  // Placing is worked out for hunt alone; elsewhere HuntPlace stays -1, which never matches first
  // place.
  if (facts.Mode == Enums::GameMode::Hunt) facts.HuntPlace = ResultPlacing::PlaceLocalPlayer().Place;
  facts.CoopWave = ResultMatchFacts::CoopWave();
  if (TimeManager* clock = TimeManager::Instance()) facts.ElapsedSeconds = clock->ElapsedTime();
  if (std::optional<BossLifeFacts> boss = ResultMatchFacts::Boss()) {
    facts.BossCurrentLife = boss->CurrentLife;
    facts.BossMaxLife = boss->MaxLife;
  }
  return facts;
}

void UIPiggyRewards::Recompute() {
  // Cleared first so that, without a remote config, the rule of an earlier call is not reused.
  _curretModeRewardData.reset();
  const MatchFacts facts = CurrentFacts();
  if (RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance())
    _curretModeRewardData = remote->PiggyBankData.GetCurrentModeData(facts.Mode);
  CloudSaveController* hub = CloudSaveController::Instance();
  _currentMultiplier =
      hub && hub->PiggyBankController ? hub->PiggyBankController->PiggyBankData.Data.RewardMultiplier : 1.0f;
  // An empty result leaves _currentReward as it was, for example once the boss has left the map.
  if (std::optional<float> reward = ComputeReward(_curretModeRewardData, facts)) _currentReward = *reward;
}

float UIPiggyRewards::GetGainedReward() {
  Recompute();
  const float share = _currentReward * _currentMultiplier;
  // A record or rule that does not read as a finite, non-negative amount earns nothing.
  return share > 0 && share < 1e9f ? share : 0.0f;
}

void UIPiggyRewards::RewardPiggyBank() {
  Recompute();
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->PiggyBankController) hub->PiggyBankController->SavingGained(_currentMultiplier * _currentReward);
}
