/*
 * Ties one record controller to the hub that loads and saves, and decides whether a save may go
 * out. Load-state changes made here feed CanSave, which turns the state into a yes or no. SaveJson
 * does not consult CanSave itself, so that check has to come before it.
 */
#include "records/CloudSaveDataBaseController.h"

#include "platform/engine/Debug.h"
#include "records/CloudSaveController.h"

CloudSaveController* CloudSaveDataBaseController::Hub() const {
  if (auto* hub = GetComponent<CloudSaveController>()) return hub;
  return CloudSaveController::Instance();
}

bool CloudSaveDataBaseController::CanSave() const {
  switch (_loadState) {
    case RecordLoadState::Loaded:
      return true;
    case RecordLoadState::NotLoaded:
      engine::Debug::LogWarning("{0} not saved: the record has not been loaded for this player yet", _key);
      return false;
    case RecordLoadState::Unreadable:
      engine::Debug::LogWarning("{0} not saved: its stored record could not be read and would be replaced", _key);
      return false;
  }
  // Reached only by a value outside the enum, which counts as not savable.
  return false;
}

void CloudSaveDataBaseController::MarkUnreadable() {
  _loadState = RecordLoadState::Unreadable;
  if (auto* hub = Hub()) hub->ReportCorrupted(_key);
}

void CloudSaveDataBaseController::MarkStale(const std::string& errorKind) {
  _stale = true;
  engine::Debug::LogError(_fetchErrorLog, errorKind);
  engine::Debug::LogWarning("{0} could not be re-read; the local copy is kept and is not fresh", _key);
}

// The pointer leads into the hub's results map, so use it before that entry is removed; null means
// either no hub or no such key.
const std::string* CloudSaveDataBaseController::LoadedText() const {
  CloudSaveController* hub = Hub();
  if (!hub) return nullptr;
  auto it = hub->CloudDataResults.find(_key);
  return it == hub->CloudDataResults.end() ? nullptr : &it->second;
}

engine::Task<bool> CloudSaveDataBaseController::SaveJson(engine::Json value, bool ownForm) {
  CloudSaveController* hub = Hub();
  if (!hub) {
    engine::Debug::LogError("{0} not saved: there is no cloud-save hub", _key);
    return engine::Task<bool>::FromResult(false);
  }
  return hub->SaveObjectData(_key, std::move(value), ownForm);
}
