#pragma once
// "Player_Bank_Data": the counted currencies. Changes are optimistic: applied locally at once, then
// sent to a server-side bank function whose reply re-reads the record or undoes the change. The
// counters are the server's: the client writes the record whole only when it is first created (and
// in the tutorial and developer paths), and a whole-record save never changes a stored counter.
#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "records/BankBatchData.h"
#include "records/CloudRecordController.h"
#include "records/PlayerBankData.h"

class PlayerBankCloudSaveController : public CloudRecordController<PlayerBankData> {
 public:
  PlayerBankCloudSaveController();
  CloudPlayerBankData& BankData = _held;
  // A dollar credit passed through the bank (the untruncated amount); the analytics layer sends its
  // "increase_usd_balance" event on it.
  static inline engine::Event<float> OnPlayerUSDIncrease;

  // A new player's bank: every balance 0 except TokenBoost 200; saved.
  void Init(bool isExist) override;
  // Saves the whole record; after a successful write raises OnShopCloudDataUpdated.
  engine::Task<bool> SavePlayerBankData();
  // Re-read; raises OnPlayerBankCloudDataUpdated when the server's record was taken.
  engine::Task<RecordReadOutcome> UpdateData();

  // A credit or debit by reward type: amounts below 0.0001 in size do nothing; the amount is
  // truncated toward zero; battle tokens are mirrored into the active season; USD goes to the dollar
  // balance. Raises OnPlayerBankCloudDataUpdated; with updateCloud "updateBankData" applies it too.
  void AddRewardBankData(Enums::RewardType rewardType, float amount, bool updateCloud);
  // By cost type: gold and diamonds (truncated, no event), dollars down the dollar path; others
  // change nothing.
  void AddRewardBankData(Enums::CostType rewardType, float amount, bool updateCloud);
  // Applies every entry locally, without an event, and hands the whole batch to the batch function.
  void AddMultipleRewardBankData(BatchUpdateData batchedUpdateData);
  // Undoes the entries a refused batch's reply lists; a list that does not read re-reads the bank.
  void RevertMultipleRewardBankDataOnLocal(const UpdateBatchDataResponse& updateBatchDataResponse);
  // Sets the battle tokens to the start value of the active season's free track.
  void ResetBattleToken();

  // The balance of a reward type: its field, the dollar balance for USD, 0 for types without a field.
  float GetBankData(Enums::RewardType rewardType) const;
  // Gold and Diamond their field, USD the dollar balance, any other cost type 0.
  float GetBankData(Enums::CostType rewardType) const;
  static Enums::RewardType GetBankDataIndex(Enums::CostType rewardType);
  static Enums::RewardType GetBankDataType(int dataIndex);
  static BatchUpdateData BatchUpdateDataFields(BatchUpdateData batchedUpdateData);

  static PlayerBankData NewPlayerRecord();
  // The bank field of a reward type; null for types without one (USD among them).
  static int* FieldOf(PlayerBankData& bank, Enums::RewardType rewardType);

 private:
  // A checked single change of n (already truncated); `amount` is what the caller passed.
  void ApplySingleChange(Enums::RewardType rewardType, int n, float amount, bool updateCloud);
  // Adds n to the field of a reward type (saturating); true when the type has a field.
  bool AddToField(Enums::RewardType rewardType, int64_t n);
  void IncreaseUSD(float amount);
  void MirrorBattleTokens();
};
