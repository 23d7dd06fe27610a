/*
 * Holds the player's counters and applies a change to the held copy first, then sends it to the
 * server-side functions. FieldOf is the single map from reward type to counter, and single, batch
 * and reverted changes all reach it through AddToField. A battle-token change is also copied into
 * the season entry. Dollars have no counter here and are passed on to the dollar controller. A
 * batch that carries data indices must go through BatchUpdateDataFields before
 * AddMultipleRewardBankData, which takes Field as a reward type.
 */
#include "records/PlayerBankCloudSaveController.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "records/RecordServices.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/USDCloudSaveController.h"

using GromvarConstants::CloudDataConstants;

namespace {
// Balances are 32-bit: an addition past the range stops at its end instead of wrapping.
int SaturatingAdd(int a, int64_t b) {
  // The sum is made in 64 bits so that it can be compared before narrowing: 2147483600 plus 100 is
  // 2147483700, which is returned as 2147483647.
  int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// A non-finite amount is refused; a finite one beyond the 32-bit range is clamped to it.
std::optional<int> CheckedTruncate(float amount, const std::string& what) {
  if (!std::isfinite(amount)) {
    engine::Debug::LogError("Bank change of {0} refused: the amount is not a number", what);
    return std::nullopt;
  }
  // Fractions are cut toward zero, so 2.9 becomes 2 and -2.9 becomes -2. Double is used because
  // float can't hold the upper int limit exactly.
  double t = std::trunc(static_cast<double>(amount));
  if (t > std::numeric_limits<int>::max() || t < std::numeric_limits<int>::min())
    engine::Debug::LogWarning("Bank change of {0}: the amount {1} is clamped to the 32-bit range", what,
                              engine::ShortestText(amount));
  return engine::SaturatingToInt(t);
}

// The entries a refused batch lists: a JSON list of {"Field", "Amount"}; nothing when it does not read.
std::optional<std::vector<SingleBankDataUpdate>> ReadRefusedEntries(const std::string& text) {
  auto list = engine::json::Parse(text);
  if (!list || !list->is_array()) return std::nullopt;
  std::vector<SingleBankDataUpdate> entries;
  for (const engine::Json& item : *list) {
    std::optional<SingleBankDataUpdate> entry = RecordJson::FromJson<SingleBankDataUpdate>(item, "updateBankDataBatch");
    // One unreadable entry rejects the whole list, so the caller re-reads the bank instead of
    // undoing only part of the batch.
    if (!entry) return std::nullopt;
    entries.push_back(*entry);
  }
  return entries;
}
}  // namespace

PlayerBankCloudSaveController::PlayerBankCloudSaveController()
    : CloudRecordController(CloudDataConstants::CS_PlayerBankData, "PlayerBankData",
                            "Cloud save  Player Bank  data data fetch error: {0}") {
  // Gives the getters a new player's counters before Init has run; the load state is not touched
  // by this.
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
  // A new player's record replaces the held one before the save, which then stores the 200 token
  // boosts with it.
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

// The pointer leads into the bank passed in and lives as long as that bank. Null means the type
// has no counter, as with USD, and callers rely on this to tell such types apart.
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

// False means only that the type has no counter; a sum stopped at the range limit still counts as
// applied. The 64-bit amount lets a revert negate the lowest int without overflow.
bool PlayerBankCloudSaveController::AddToField(Enums::RewardType rewardType, int64_t n) {
  int* field = FieldOf(_held.Data, rewardType);
  if (!field) return false;
  *field = SaturatingAdd(*field, n);
  // Done here so that single, batch and reverted changes all keep the season entry in step.
  if (rewardType == Enums::RewardType::BattleToken) MirrorBattleTokens();
  return true;
}

void PlayerBankCloudSaveController::IncreaseUSD(float amount) {
  // Raised before the hub is looked up, so listeners hear of the amount even when there is no
  // dollar controller.
  OnPlayerUSDIncrease.Raise(amount);
  if (CloudSaveController* hub = Hub(); hub && hub->USDDataController) hub->USDDataController->IncreaseUSD(amount);
}

void PlayerBankCloudSaveController::AddRewardBankData(Enums::RewardType rewardType, float amount, bool updateCloud) {
  // Near-zero amounts are dropped without a log line. NaN fails this comparison and goes on to
  // CheckedTruncate, which refuses it.
  if (std::fabs(amount) < 0.0001f) return;
  std::optional<int> n = CheckedTruncate(amount, "reward type " + std::to_string(static_cast<int>(rewardType)));
  if (!n) return;
  ApplySingleChange(rewardType, *n, amount, updateCloud);
}

void PlayerBankCloudSaveController::ApplySingleChange(Enums::RewardType rewardType, int n, float amount,
                                                      bool updateCloud) {
  // Dollars take the untruncated amount because they are not kept as an int. A type with neither a
  // counter nor dollars changes nothing, yet the event below is still raised.
  if (!AddToField(rewardType, n) && rewardType == Enums::RewardType::USD) IncreaseUSD(amount);
  CloudSaveController::OnPlayerBankCloudDataUpdated.Raise();
  if (updateCloud)
    if (auto* code = RecordServices::ServerCalls) code->CloudCodeUpdateBankData(rewardType, n);
}

void PlayerBankCloudSaveController::AddRewardBankData(Enums::CostType rewardType, float amount, bool updateCloud) {
  // Dollars leave early: they are neither truncated nor sent from here, so updateCloud has no
  // effect on them.
  if (rewardType == Enums::CostType::USD) {
    if (!std::isfinite(amount)) {
      engine::Debug::LogError("Dollar change refused: the amount is not a number");
      return;
    }
    IncreaseUSD(amount);
    return;
  }
  if (rewardType != Enums::CostType::Gold && rewardType != Enums::CostType::Diamond) return;
  std::optional<int> n = CheckedTruncate(amount, "cost type " + std::to_string(static_cast<int>(rewardType)));
  if (!n) return;
  // Cost types 0 and 1 name the same fields as the reward types Gold and Diamond.
  auto asReward = static_cast<Enums::RewardType>(static_cast<int>(rewardType));
  AddToField(asReward, *n);
  if (updateCloud)
    if (auto* code = RecordServices::ServerCalls) code->CloudCodeUpdateBankData(asReward, *n);
}

void PlayerBankCloudSaveController::AddMultipleRewardBankData(BatchUpdateData batchedUpdateData) {
  // Field is cast straight to a reward type. Entries without a counter change nothing locally but
  // stay in the batch that is sent, and no update event is raised.
  for (const SingleBankDataUpdate& entry : batchedUpdateData.Data)
    AddToField(static_cast<Enums::RewardType>(entry.Field), entry.Amount);
  if (auto* code = RecordServices::ServerCalls) code->CloudCodeUpdateBankDataBatch(std::move(batchedUpdateData));
}

void PlayerBankCloudSaveController::RevertMultipleRewardBankDataOnLocal(
    const UpdateBatchDataResponse& updateBatchDataResponse) {
  std::optional<std::vector<SingleBankDataUpdate>> refused = ReadRefusedEntries(updateBatchDataResponse.message);
  if (!refused) {
    // Which entries the server refused is unknown: the stored counters are the truth.
    engine::Debug::LogError("The refused bank batch does not list its entries ({0}); re-reading the bank",
                            updateBatchDataResponse.message);
    UpdateData();
    return;
  }
  // Each refused entry is undone by adding its negative: a refused 50 takes 50 off again. Amount
  // is widened before the minus sign, since the lowest int has no positive counterpart in 32 bits.
  for (const SingleBankDataUpdate& entry : *refused)
    AddToField(static_cast<Enums::RewardType>(entry.Field), -static_cast<int64_t>(entry.Amount));
}

float PlayerBankCloudSaveController::GetBankData(Enums::RewardType rewardType) const {
  if (rewardType == Enums::RewardType::USD) {
    // Dollars are read from their own controller; without a hub or that controller the balance
    // reads as 0.
    CloudSaveController* hub = Hub();
    return hub && hub->USDDataController ? hub->USDDataController->USDData.Data : 0.0f;
  }
  // FieldOf needs a bank it may hand out a writable pointer to, so this const method gives it a
  // copy.
  PlayerBankData copy = _held.Data;
  int* field = FieldOf(copy, rewardType);
  return field ? static_cast<float>(*field) : 0.0f;
}

float PlayerBankCloudSaveController::GetBankData(Enums::CostType rewardType) const {
  switch (rewardType) {
    case Enums::CostType::Gold:
      return GetBankData(Enums::RewardType::Gold);
    case Enums::CostType::Diamond:
      return GetBankData(Enums::RewardType::Diamond);
    case Enums::CostType::USD:
      return GetBankData(Enums::RewardType::USD);
    default:
      return 0.0f;
  }
}

// Unlike GetBankData for cost types, this gives None for USD, so dollars need their own handling
// by the caller.
Enums::RewardType PlayerBankCloudSaveController::GetBankDataIndex(Enums::CostType rewardType) {
  switch (rewardType) {
    case Enums::CostType::Gold:
      return Enums::RewardType::Gold;
    case Enums::CostType::Diamond:
      return Enums::RewardType::Diamond;
    default:
      return Enums::RewardType::None;
  }
}

// Data indices are a numbering of their own: index 0 is BattleToken, while reward type 0 is Gold.
// Unlisted indices such as 7 and 8 give None.
Enums::RewardType PlayerBankCloudSaveController::GetBankDataType(int dataIndex) {
  switch (dataIndex) {
    case 0:
      return Enums::RewardType::BattleToken;
    case 1:
      return Enums::RewardType::Diamond;
    case 2:
      return Enums::RewardType::Gold;
    case 3:
      return Enums::RewardType::Key;
    case 4:
      return Enums::RewardType::Trophy;
    case 5:
      return Enums::RewardType::MegaCashWheel;
    case 6:
      return Enums::RewardType::TokenBoost;
    case 9:
      return Enums::RewardType::AdSkip;
    default:
      return Enums::RewardType::None;
  }
}

// Run this once per batch. The result already holds reward types, and a second pass would read
// those as indices and map them again.
BatchUpdateData PlayerBankCloudSaveController::BatchUpdateDataFields(BatchUpdateData batchedUpdateData) {
  for (SingleBankDataUpdate& entry : batchedUpdateData.Data)
    entry.Field = static_cast<int>(GetBankDataType(entry.Field));
  return batchedUpdateData;
}

// Copies the total, not the change, so repeating it does no harm to the value. Each call that
// finds a season entry also saves the season record.
void PlayerBankCloudSaveController::MirrorBattleTokens() {
  CloudSaveController* hub = Hub();
  if (!hub || !hub->SeasonPassProgressController) return;
  if (SingleSeasonData* season = hub->SeasonPassProgressController->GetPlayerProgressData(-1)) {
    season->MaxProgress = _held.Data.BattleTokens;
    hub->SeasonPassProgressController->SaveSeasonPassProgressData();
  }
}

// The lambda takes the controller as a parameter instead of capturing it: a coroutine keeps its
// parameters in its frame, while captures would vanish with the temporary lambda at the first
// suspension. The season entry is left alone unless the re-read was fresh.
void PlayerBankCloudSaveController::ResetBattleToken() {
  // The service resets the battle tokens once per season when it first sees the season start; the
  // client only re-reads what it set, and the season entry follows it.
  [](PlayerBankCloudSaveController* self) -> engine::Task<void> {
    if (co_await self->UpdateData().Guard(self) == RecordReadOutcome::Fresh) self->MirrorBattleTokens();
  }(this);
}
