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
  // The dollar reset rule's reset, by the service that holds the bank, read back: true once it holds
  // a bank with no saving. False (nothing changed) while the record is not loaded.
  engine::Task<bool> ResetPiggyBankThroughService();
  // Saves the whole record, then reads back what the service holds (it keeps its own bank); after
  // that raises OnPiggyBankDataUpdated.
  engine::Task<bool> SavePiggyBankData();
  // Re-read; raises OnPiggyBankDataUpdated unless the read failed.
  engine::Task<RecordReadOutcome> UpdateData();

  // Adds dollars to the saving (no cap at the bank's size) and saves.
  void SavingGained(float amount);
  // The entry of an item kind; a missing one is appended with Amount 0 (not saved). Callers change
  // the returned entry in place.
  PiggyBankInventoryItem& GetInventoryItemData(PiggyBankInventoryType type);
  void InventoryGained(PiggyBankInventoryType type, int amount);
  // Uses one item through the service, which holds the bank: it spends the item, applies its effect
  // once and the record is read back; false (logged) when none is held or the service refused. A
  // Hammer breaks the bank: the service pays its own saving times multiplier and resets it; on a
  // failure the saving and the Hammer stay and the result is false.
  engine::Task<bool> InventoryUsed(PiggyBankInventoryType type, int amount);
  // One item's effect on the held copy, without saving (the panel's count-up of a wheel result the
  // service applied already). The Hammer breaks the bank as InventoryUsed does.
  engine::Task<bool> ActivateUsedInventoryItem(PiggyBankInventoryType type);

 private:
  void FillMissingTimes(::PiggyBankData& d) const;
  void ResetHeldBank();
  engine::Task<bool> BreakWithHammer();

  bool _hammerInFlight = false;
};
