#pragma once
// Record of the remote key "CashRallyData": the cash-rally tasks, in display order.
#include <string>
#include <vector>

#include "platform/engine/Json.h"
#include "remote/CashRallyTaskMode.h"

enum class CashRallyTaskTypes { Unlock = 0, Play = 1, Win = 2, TotalTrophy = 3, MaxTrophy = 4, UnlockHero = 5 };

GAME_ENUM_NAMES(CashRallyTaskTypes, {CashRallyTaskTypes::Unlock, "Unlock"}, {CashRallyTaskTypes::Play, "Play"},
                {CashRallyTaskTypes::Win, "Win"}, {CashRallyTaskTypes::TotalTrophy, "TotalTrophy"},
                {CashRallyTaskTypes::MaxTrophy, "MaxTrophy"}, {CashRallyTaskTypes::UnlockHero, "UnlockHero"})

struct CashRallyTask {
  int TaskID = 0;
  CashRallyTaskTypes Type = CashRallyTaskTypes::Unlock;
  CashRally::CashRallyTaskMode Mode = CashRally::CashRallyTaskMode::Hunt;
  int Amount = 0;
  float Price = 0;
  std::string Text;
  std::string LocKey;

  GAME_JSON_RECORD(CashRallyTask, TaskID, Type, Mode, Amount, Price, Text, LocKey)
};

struct CashRallyData {
  std::vector<CashRallyTask> Tasks;

  // The task with that id; null when the list has none.
  const CashRallyTask* FindTask(int taskId) const {
    for (auto& t : Tasks)
      if (t.TaskID == taskId) return &t;
    return nullptr;
  }

  GAME_JSON_RECORD(CashRallyData, Tasks)
};
