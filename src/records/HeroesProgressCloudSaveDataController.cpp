/*
 * Keeps the list of owned heroes and answers ownership, level and token questions from the held
 * copy. Init loads or creates the list and then repairs the selected hero against it, so the list
 * has to be in place first. Changes go into the held copy and raise the update event at once;
 * storing them takes a separate SaveHeroProgressData call.
 */
#include "records/HeroesProgressCloudSaveDataController.h"

#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerPrefsManager.h"
#include "records/RecordServices.h"

using GromvarConstants::CloudDataConstants;

HeroesProgressCloudSaveDataController::HeroesProgressCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerCharacterData, "HeroesProgressData",
                            "Cloud save Hero Progress data data fetch error: {0}") {}

void HeroesProgressCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    // Without a readable record nothing is known about ownership; the selection is left alone.
    if (!SetInitialData()) return;
  } else {
    // The empty record goes in first because SetFirstHeroAtStart then replaces its contents; the
    // save comes last so that hero "0" is part of what is stored.
    SetNewRecord(HeroesProgressData{});
    SetFirstHeroAtStart();
    SaveHeroProgressData();
  }
  SetSelectedCharacter();
}

engine::Task<bool> HeroesProgressCloudSaveDataController::SaveHeroProgressData() { return SaveRecord(); }

engine::Task<RecordReadOutcome> HeroesProgressCloudSaveDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  if (outcome == RecordReadOutcome::Fresh) CloudSaveController::OnHeroesProgressCloudDataUpdated.Raise();
  co_return outcome;
}

// Ids are stored as text, so 7 is looked up as "7"; an entry without an ID matches nothing.
bool HeroesProgressCloudSaveDataController::IsHaveCharacter(int characterID) const {
  std::string id = std::to_string(characterID);
  for (const HeroProgress& h : _held.Data.CharacterProgressDatas)
    if (h.ID == id) return true;
  return false;
}

HeroProgress HeroesProgressCloudSaveDataController::GetPlayerCharacterData(const std::string& characterID) const {
  for (const HeroProgress& h : _held.Data.CharacterProgressDatas)
    if (h.ID == characterID) return h;
  return HeroProgress{"null", 0, 0};
}

void HeroesProgressCloudSaveDataController::SetPlayerCharacterData(const std::string& characterID, int token,
                                                                   int level) {
  bool found = false;
  for (HeroProgress& h : _held.Data.CharacterProgressDatas) {
    // The walk goes on after a match, so duplicates of an id all change, while
    // GetPlayerCharacterData reads the first one only.
    if (h.ID != characterID) continue;
    found = true;
    // The sum is made in double, which holds it exactly: 2147483647 plus 1 is clamped instead of
    // overflowing an int.
    h.Token = engine::SaturatingToInt(static_cast<double>(h.Token) + token);
    if (level != -1) h.Level = level;
  }
  if (!found) _held.Data.CharacterProgressDatas.push_back(HeroProgress{characterID, 0, token});
  CloudSaveController::OnHeroesProgressCloudDataUpdated.Raise();
}

int HeroesProgressCloudSaveDataController::GetCharacterTokenReqValue(int characterId) const {
  HeroProgress hero = GetPlayerCharacterData(std::to_string(characterId));
  if (hero.ID == "null") return 2;
  const LevelUpRequirement* row = nullptr;
  // The row is looked up by the hero's current level. Without remote tables row stays null and
  // gives the same 10000 as a level with no row.
  if (auto* remote = RecordServices::RemoteTables) row = remote->GetLevelUpRequirementData().GetRequirement(hero.Level);
  return row ? row->CharacterToken : 10000;
}

void HeroesProgressCloudSaveDataController::SetFirstHeroAtStart() { _held.Data = NewPlayerRecord(); }

HeroesProgressData HeroesProgressCloudSaveDataController::NewPlayerRecord() {
  HeroesProgressData record;
  record.CharacterProgressDatas.push_back(HeroProgress{"0", 0, 1});
  return record;
}

void HeroesProgressCloudSaveDataController::SetSelectedCharacter() {
  if (!IsHaveCharacter(PlayerPrefsManager::SelectedPlayer())) PlayerPrefsManager::SetSelectedPlayer(0);
}
