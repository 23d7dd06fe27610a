#pragma once
// "Player_Bestiary_Data": kills counted and milestones claimed per enemy kind, lifetime, daily and
// weekly. Saved only through the server's bestiary function, which also keeps the lists' timers.
#include "common/Enums.h"
#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/PlayerBestiaryData.h"

class BestiaryCloudSaveDataController : public CloudRecordController<PlayerBestiaryData> {
 public:
  BestiaryCloudSaveDataController();
  CloudPlayerBestiaryData& BestiaryData = _held;

  void Init(bool isExist) override;
  // Sends the whole record to "SetBestiaryData"; re-reads it when a timer was set; then raises
  // OnBestiaryCloudDataUpdated. Queued behind any earlier save of the record.
  engine::Task<bool> SavePlayerBestiaryData(Enums::Recurrence recurrenceType, bool IsSetRefreshTime);
  // Re-read; raises no event.
  engine::Task<RecordReadOutcome> UpdateData();

  // Adds the kills of an enemy kind to the general, daily and weekly lists, appending an entry where
  // the kind has none. No save.
  void SetPlayerBestiaryHuntValue(int huntValue, Enums::EnemyName enemyType);
  // A claimed milestone: the enemy's entry in that period's list becomes {0, claimValue}; other
  // periods and enemies without an entry change nothing. No save.
  void SetPlayerBestiaryClaimValue(Enums::Recurrence recurrence, Enums::EnemyName enemyType, int claimValue);
  // The list of a period (General, Daily, Weekly); null for any other.
  const std::vector<CS_BestiaryData>* GetPlayerBestiaryData(Enums::Recurrence recurrence) const;
  // The enemy's entry in that list; an all-zero entry when there is none.
  CS_BestiaryData GetPlayerBestiaryData(Enums::Recurrence recurrence, Enums::EnemyName enemyType) const;
  // Index of the first entry of that enemy kind; -1 when none.
  static int FindBestiaryDataIndex(const std::vector<CS_BestiaryData>& list, Enums::EnemyName enemyType);
};
