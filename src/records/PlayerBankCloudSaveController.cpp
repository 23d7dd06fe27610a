#include "records/PlayerBankCloudSaveController.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/USDCloudSaveController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"

using GromvarConstants::CloudDataConstants;

namespace {
// Balances are 32-bit: an addition past the range stops at its end instead of wrapping.
int SaturatingAdd(int a, int b) {
  int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}
}  // namespace

PlayerBankCloudSaveController::PlayerBankCloudSaveController()
    : CloudRecordController(CloudDataConstants::CS_PlayerBankData, "PlayerBankData",
                            "Cloud save  Player Bank  data data fetch error: {0}") {
  _held.Data = NewPlayerRecord();
}

PlayerBankData PlayerBankCloudSaveController::NewPlayerRecord() {
  PlayerBankData d;
  d.TokenBoost = 200;
  return d;
}

void PlayerBankCloudSaveController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  SetNewRecord(NewPlayerRecord());
  SavePlayerBankData();
}

engine::Task<bool> PlayerBankCloudSaveController::SavePlayerBankData() {
  bool saved = co_await SaveRecord().Guard(this);
  if (saved) CloudSaveController::OnShopCloudDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> PlayerBankCloudSaveController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  if (outcome == RecordReadOutcome::Fresh) CloudSaveController::OnPlayerBankCloudDataUpdated.Raise();
  co_return outcome;
}

int* PlayerBankCloudSaveController::FieldOf(PlayerBankData& bank, Enums::RewardType rewardType) {
  switch (rewardType) {
    case Enums::RewardType::Gold:
      return &bank.PlayerGold;
    case Enums::RewardType::Diamond:
      return &bank.PlayerDiamond;
    case Enums::RewardType::Key:
      return &bank.PlayerKey;
    case Enums::RewardType::Trophy:
      return &bank.PlayerTrophies;
    case Enums::RewardType::BattleToken:
      return &bank.BattleTokens;
    case Enums::RewardType::TokenBoost:
      return &bank.TokenBoost;
    case Enums::RewardType::MegaCashWheel:
      return &bank.MegaCashWheel;
    case Enums::RewardType::AdSkip:
      return &bank.AdSkip;
    case Enums::RewardType::PiggyWheel:
      return &bank.PiggyWheel;
    default:
      return nullptr;
  }
}

// 1. Amounts below 0.0001 in size do nothing at all.
// 2. The amount is truncated toward zero; a field gets it added (battle tokens are mirrored into the
//    active season's entry, which is saved).
// 3. USD asks the server to add the untruncated amount to the dollar balance; the bank is unchanged.
// 4. The bank event is raised for every type that passed step 1; with updateCloud "updateBankData"
//    is called, not awaited.
void PlayerBankCloudSaveController::AddRewardBankData(Enums::RewardType rewardType, float amount, bool updateCloud) {
  if (std::fabs(amount) < 0.0001f) return;
  int n = engine::TruncToInt(amount);
  if (int* field = FieldOf(_held.Data, rewardType)) {
    *field = SaturatingAdd(*field, n);
    if (rewardType == Enums::RewardType::BattleToken) MirrorBattleTokens();
  } else if (rewardType == Enums::RewardType::USD) {
    OnUSDIncreaseRequested.Raise(amount);
    if (CloudSaveController* hub = Hub(); hub && hub->USDDataController) hub->USDDataController->IncreaseUSD(amount);
  }
  CloudSaveController::OnPlayerBankCloudDataUpdated.Raise();
  if (updateCloud)
    if (auto* code = CloudCodeManager::Instance()) code->CloudCodeUpdateBankData(rewardType, n);
}

float PlayerBankCloudSaveController::GetBankData(Enums::RewardType rewardType) const {
  if (rewardType == Enums::RewardType::USD) {
    CloudSaveController* hub = Hub();
    return hub && hub->USDDataController ? hub->USDDataController->USDData.Data : 0.0f;
  }
  PlayerBankData copy = _held.Data;
  int* field = FieldOf(copy, rewardType);
  return field ? static_cast<float>(*field) : 0.0f;
}

void PlayerBankCloudSaveController::MirrorBattleTokens() {
  CloudSaveController* hub = Hub();
  if (!hub || !hub->SeasonPassProgressController) return;
  if (SingleSeasonData* season = hub->SeasonPassProgressController->GetPlayerProgressData(-1)) {
    season->MaxProgress = _held.Data.BattleTokens;
    hub->SeasonPassProgressController->SaveSeasonPassProgressData();
  }
}

void PlayerBankCloudSaveController::ResetBattleToken() {
  CloudSaveController* hub = Hub();
  auto* remote = RemoteConfigDataManager::Instance();
  if (!hub || !remote || !hub->PlayerProgressDataController) return;
  int seasonId = hub->PlayerProgressDataController->ProgressData.Data.ActiveSeasonID;
  std::optional<int> target = remote->GetSeasonPassData(seasonId, 0).GetRoadValue(0);
  if (!target) {
    engine::Debug::LogWarning("Season {0} has no free-track path; battle tokens not reset", seasonId);
    return;
  }
  AddRewardBankData(Enums::RewardType::BattleToken,
                    static_cast<float>(static_cast<int64_t>(*target) - _held.Data.BattleTokens), true);
  MirrorBattleTokens();
}
