#include "records/HeroesProgressCloudSaveDataController.h"

#include "records/CloudDataConstants.h"
#include "records/PlayerPrefsManager.h"

using GromvarConstants::CloudDataConstants;

HeroesProgressCloudSaveDataController::HeroesProgressCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerCharacterData, "HeroesProgressData",
                            "Cloud save Hero Progress data data fetch error: {0}") {}

void HeroesProgressCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    // Without a readable record nothing is known about ownership; the selection is left alone.
    if (!SetInitialData()) return;
  } else {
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

void HeroesProgressCloudSaveDataController::SetFirstHeroAtStart() {
  _held.Data.CharacterProgressDatas.clear();
  _held.Data.CharacterProgressDatas.push_back(HeroProgress{"0", 0, 1});
}

void HeroesProgressCloudSaveDataController::SetSelectedCharacter() {
  if (!IsHaveCharacter(PlayerPrefsManager::SelectedPlayer())) PlayerPrefsManager::SetSelectedPlayer(0);
}
