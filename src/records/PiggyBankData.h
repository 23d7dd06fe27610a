/*
 * Plain value types for the stored piggy bank, converted to and from JSON; the controller holds
 * one inside CloudData and edits it in place.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Json.h"
#include "records/CloudData.h"
#include "remote/PiggyBankInventoryType.h"

struct PiggyBankInventoryItem {
  PiggyBankInventoryType Id = PiggyBankInventoryType::Hammer;
  int Amount = 0;
  GAME_JSON_RECORD(PiggyBankInventoryItem, Id, Amount)
};

// "Player_PiggyBank_Data"; times are UTC "yyyy-MM-dd HH:mm:ss".
struct PiggyBankData {
  float TotalSaving = 0;
  std::optional<std::string> BankStartTime;
  std::optional<std::string> BankExpireTime;
  float BankSize = 1;
  float RewardMultiplier = 1;
  // May have no value, which differs from an empty list; the controller puts an empty list there
  // before looking up an item.
  std::optional<std::vector<PiggyBankInventoryItem>> InventoryItems;
  GAME_JSON_RECORD(PiggyBankData, TotalSaving, BankStartTime, BankExpireTime, BankSize, RewardMultiplier,
                   InventoryItems)
};

using CloudPiggyBankData = CloudData<PiggyBankData>;
