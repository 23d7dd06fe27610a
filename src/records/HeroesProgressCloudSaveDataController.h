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
  // Adds tokens to every entry with the id and sets its level (-1 keeps it); a hero without an
  // entry is appended at level 0 whatever level is passed. Raises OnHeroesProgressCloudDataUpdated;
  // does not save.
  void SetPlayerCharacterData(const std::string& characterID, int token, int level);
  // Tokens the hero needs for its next level: 2 when not owned, the level-up table's entry at its
  // level, 10000 at or past the end of the table.
  int GetCharacterTokenReqValue(int characterId) const;
  // Replaces the list by the new player's record.
  void SetFirstHeroAtStart();
  // The new player's record: hero "0" at level 0 with 1 token (the service starts a player with it too).
  static HeroesProgressData NewPlayerRecord();
  // Resets the selected-hero preference to 0 when it names a hero the player does not own.
  void SetSelectedCharacter();
};
