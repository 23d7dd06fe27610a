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
  // The same reset, awaited and read back: true once the service holds a bank with no saving.
  // False (nothing changed) while the record is not loaded.
  engine::Task<bool> ResetPiggyBankThroughService();
  // Saves the whole record; after the write raises OnPiggyBankDataUpdated.
  engine::Task<bool> SavePiggyBankData();
  // Re-read; raises OnPiggyBankDataUpdated unless the read failed.
  engine::Task<RecordReadOutcome> UpdateData();

  // Adds dollars to the saving (no cap at the bank's size) and saves.
  void SavingGained(float amount);
  // The entry of an item kind; a missing one is appended with Amount 0 (not saved). Callers change
  // the returned entry in place.
  PiggyBankInventoryItem& GetInventoryItemData(PiggyBankInventoryType type);
  void InventoryGained(PiggyBankInventoryType type, int amount);
  // Spends `amount` items and applies the item's effect once, then saves; false (logged) when fewer
  // are held. A Hammer is spent only once its dollar credit succeeded: otherwise the saving and the
  // item stay and the result is false.
  engine::Task<bool> InventoryUsed(PiggyBankInventoryType type, int amount);
  // One item's effect, without saving. The Hammer waits for the credit of the saving times the
  // multiplier and resets the bank only when it succeeded; false when it did not.
  engine::Task<bool> ActivateUsedInventoryItem(PiggyBankInventoryType type);

 private:
  void FillMissingTimes(::PiggyBankData& d) const;
  void ResetHeldBank();
  engine::Task<bool> BreakWithHammer();

  bool _hammerInFlight = false;
};
