#pragma once
// "Player_Bank_Data": the counted currencies. Changes are optimistic: applied locally at once, then
// sent to a server-side bank function whose reply re-reads the record or undoes the change. The
// client writes the record whole only when it is first created (and in the tutorial and developer
// paths).
#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/PlayerBankData.h"

class PlayerBankCloudSaveController : public CloudRecordController<PlayerBankData> {
 public:
  PlayerBankCloudSaveController();
  CloudPlayerBankData& BankData = _held;
  // Dollars added through the bank (the amount), raised before the server is asked for them.
  static inline engine::Event<float> OnUSDIncreaseRequested;

  // A new player's bank: every balance 0 except TokenBoost 200; saved.
  void Init(bool isExist) override;
  // Saves the whole record; after a successful write raises OnShopCloudDataUpdated.
  engine::Task<bool> SavePlayerBankData();
  // Re-read; raises OnPlayerBankCloudDataUpdated when the server's record was taken.
  engine::Task<RecordReadOutcome> UpdateData();

  // A credit or debit by reward type (see the .cpp for the rules); with updateCloud the server's
  // "updateBankData" is asked to apply the same change.
  void AddRewardBankData(Enums::RewardType rewardType, float amount, bool updateCloud);
  // The balance of a reward type: its field, the dollar balance for USD, 0 for types without a field.
  float GetBankData(Enums::RewardType rewardType) const;
  // Sets the battle tokens to the start value of the active season's free track.
  void ResetBattleToken();

  static PlayerBankData NewPlayerRecord();
  // The bank field of a reward type; null for types without one (USD among them).
  static int* FieldOf(PlayerBankData& bank, Enums::RewardType rewardType);

 private:
  void MirrorBattleTokens();
};
