#pragma once
// "Player_PiggyBank_Data": dollars saved in the piggy bank, its capacity, multiplier, lifetime and
// items. A loaded bank is never reset at load: its saving and items stay until a reset is asked for.
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/PiggyBankData.h"

class PiggyBankCloudDataController : public CloudRecordController<::PiggyBankData> {
 public:
  PiggyBankCloudDataController();
  CloudPiggyBankData& PiggyBankData = _held;

  static inline engine::Event<> OnPiggyBankDataUpdated;

  // Present: loaded (empty times filled in, not saved). Absent: a new bank, reset and saved.
  // Raises OnPiggyBankDataUpdated either way.
  void Init(bool isExist) override;
  // A fresh record with the class defaults and an empty inventory.
  void CreateNewData();
  // Starts a new bank (saving 0, default size, multiplier 1, now to now + the Flash duration);
  // the inventory stays. Saves.
  void ResetPiggyBank();
  // Saves the whole record; after the write raises OnPiggyBankDataUpdated.
  engine::Task<bool> SavePiggyBankData();
  // Re-read; raises OnPiggyBankDataUpdated unless the read failed.
  engine::Task<RecordReadOutcome> UpdateData();

 private:
  void FillMissingTimes(::PiggyBankData& d) const;
};
