/*
 * Registers the newest instance on waking; an older one's later destruction leaves that reference
 * alone.
 */
#include "heroes/GameVFXController.h"

#include "common/GameDataManager.h"

void GameVFXController::Awake() {
  _instance = this;
  if (GameDataManager* data = GameDataManager::Instance()) Data = data->Content().VFXData;
}

void GameVFXController::OnDestroy() {
  if (_instance.Get() == this) _instance.Reset();
}
