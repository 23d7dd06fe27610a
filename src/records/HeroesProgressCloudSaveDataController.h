#pragma once
// "Player_Character_Data": the heroes the player owns, each with its level and hero tokens. A hero
// is owned exactly when the record holds an entry with its id.
#include <string>
#include <vector>

#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/HeroesProgressData.h"

class HeroesProgressCloudSaveDataController : public CloudRecordController<HeroesProgressData> {
 public:
  HeroesProgressCloudSaveDataController();
  CloudHeroProgressData& ProgressData = _held;

  // A new player owns hero "0"; either way the selected hero falls back to 0 when not owned.
  void Init(bool isExist) override;
  // Saves the whole record; raises no event.
  engine::Task<bool> SaveHeroProgressData();
  // Re-read; raises OnHeroesProgressCloudDataUpdated when the server's record was taken.
  engine::Task<RecordReadOutcome> UpdateData();

  bool IsHaveCharacter(int characterID) const;
  // The first entry with that id; an entry with ID "null" when the hero is not owned.
  HeroProgress GetPlayerCharacterData(const std::string& characterID) const;
  std::vector<HeroProgress>& GetPlayerCharacterDatas() { return _held.Data.CharacterProgressDatas; }
  // Replaces the list by the single new-player entry {"0", 0, 1}.
  void SetFirstHeroAtStart();
  // Resets the selected-hero preference to 0 when it names a hero the player does not own.
  void SetSelectedCharacter();
};
