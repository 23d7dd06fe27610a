#include "shop/AdManager.h"

#include "common/Utilities.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "services/RemoteConfigDataManager.h"
#include "shop/SkipAdsSelection.h"

AdManager* AdManager::CreateDefault() {
  engine::GameObject* go = engine::GameObject::Create("AdManager");
  go->AddComponent<SkipAdsSelection>();
  return go->AddComponent<AdManager>();
}

void AdManager::ShowRewardedVideo() { SkipAdsSelection::UseAdSkipToken(); }

void AdManager::DisplayAd() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  const int block = remote ? remote->GameConfigData.InitialFeaturesBlockDuration : 0;
  if (!Utilities::IsTimePassedAfterAccountCreation(block) || !_showAds || !_isAdFreeTimeParsed) return;
  ++_interstitialAttempts;
  engine::Debug::Log("Interstitial not shown: the player plays without ads");
}

void AdManager::OpenedMenuScene() {
  ++_menuOpenedCount;
  if (_isAdReady && !(IsPlayAgainReader && IsPlayAgainReader())) DisplayAd();
}
