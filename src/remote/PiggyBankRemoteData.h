#pragma once
// Record of the remote key "PiggyBankData": how each mode fills the piggy bank, its items and sizes.
#include <optional>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Json.h"
#include "remote/PiggyBankInventoryType.h"

enum class PiggyBankEarnRewardType { Survive = 0, Order = 1, Wave = 2, DamageBoss = 3 };

GAME_ENUM_NAMES(PiggyBankEarnRewardType, {PiggyBankEarnRewardType::Survive, "Survive"},
                {PiggyBankEarnRewardType::Order, "Order"}, {PiggyBankEarnRewardType::Wave, "Wave"},
                {PiggyBankEarnRewardType::DamageBoss, "DamageBoss"})

struct PiggyBankModeRewardingData {
  Enums::GameMode Id = Enums::GameMode::Hunt;
  PiggyBankEarnRewardType EarnType = PiggyBankEarnRewardType::Survive;
  int Step = 0;
  float Reward = 0;

  // Whole steps in `value` (waves, seconds): an integer division that truncates; no step, no share.
  int GetStepCount(int value) const { return Step > 0 ? value / Step : 0; }

  GAME_JSON_RECORD(PiggyBankModeRewardingData, Id, EarnType, Step, Reward)
};

struct PiggyBankItems {
  PiggyBankInventoryType InvType = PiggyBankInventoryType::Hammer;
  std::string Name;

  GAME_JSON_RECORD(PiggyBankItems, InvType, Name)
};

struct PiggyBankRemoteData {
  std::vector<PiggyBankModeRewardingData> RewardData;
  std::vector<PiggyBankItems> Items;
  bool IsExpiring = false;  // not read
  int ExpireDuration = 0;
  float DefaultSize = 0;
  float BeefyEffect = 0;
  float NerdyEffect = 0;
  float FlashEffect = 0;

  // The first earning rule of the mode (the caller passes the current game mode); nothing when none.
  std::optional<PiggyBankModeRewardingData> GetCurrentModeData(Enums::GameMode currentMode) const {
    for (auto& r : RewardData)
      if (r.Id == currentMode) return r;
    return std::nullopt;
  }

  GAME_JSON_RECORD(PiggyBankRemoteData, RewardData, Items, IsExpiring, ExpireDuration, DefaultSize, BeefyEffect,
                   NerdyEffect, FlashEffect)
};
