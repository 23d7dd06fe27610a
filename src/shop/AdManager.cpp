/*
 * Paces interstitial attempts and passes ad requests on to the SDK. Once the records are loaded,
 * the remote timings are copied, the SDK is started and the server time is fetched; then an
 * interval wait and an inactivity wait run side by side, and either may lead to an attempt in the
 * main menu. A running wait is not cancelled: each carries a generation number and ends without
 * effect when a newer one has been started.
 */
#include "shop/AdManager.h"

#include "common/Utilities.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdk/Ads.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/RemoteConfigDataManager.h"
#include "shop/SkipAdsSelection.h"

AdManager* AdManager::CreateDefault() {
  engine::GameObject* go = engine::GameObject::Create("AdManager");
  go->AddComponent<SkipAdsSelection>();
  return go->AddComponent<AdManager>();
}

void AdManager::OnEnable() {
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { StartSdk(); });
  // Every touch that begins restarts the inactivity wait.
  _subscriptions += engine::Input::OnPointerDown.Subscribe(this, [this](const engine::Touch&) {
    // Touches before initialisation start no wait. Afterwards the raised number outdates the
    // running wait and the new one begins from zero.
    if (_initialized) InactivityWait(++_inactivityGeneration);
  });
}

void AdManager::ShowRewardedVideo() { SkipAdsSelection::UseAdSkipToken(); }

bool AdManager::IsRewardedVideoAvailable() const {
  return sdk::Ads::IsInitialized() && sdk::Ads::IsRewardedVideoAvailable();
}

void AdManager::LoadRewardedVideo() {
  if (sdk::Ads::RewardedVideoState() != sdk::AdLoadState::Loaded) sdk::Ads::LoadRewardedVideo();
}

// Needs the remote configuration; without it nothing starts. With an empty key the timings are
// still copied, but neither the SDK nor the waits are started from here.
void AdManager::StartSdk() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return;
  _freeAdCount = remote->AdvertisementTimeData.AddFreeDuration;
  _adTresholdCount = remote->AdvertisementTimeData.InterstitialAdInterval;
  _inactivityCount = remote->AdvertisementTimeData.InactivityInterstitialAdInterval;
  const std::string& key = remote->GameConfigData.AdMediationAndroidId;
  if (key.empty()) {
    engine::Debug::LogError("Ads: the remote configuration has no ad-mediation key; the ad SDK is not started");
    return;
  }
  // The records can load more than once; the SDK is initialised just once, while the steps after
  // it run again.
  if (!sdk::Ads::IsInitialized()) sdk::Ads::Initialize(key);
  LoadRewardedVideo();
  Initialize();
}

engine::Task<void> AdManager::Initialize() {
  auto time = Utilities::GetTime();
  _serverTime = co_await time.Guard(this);
  LoadRewardedVideo();
  std::string first = PlayerPrefsManager::GetStringPlayerData(FirstTimeKey);
  std::optional<engine::DateTime> parsed = first.empty() ? std::nullopt : engine::DateTime::Parse(first);
  if (!first.empty() && !parsed)
    engine::Debug::LogError("Ads: \"{0}\" holds no time; the server time is taken", FirstTimeKey);
  // A first start and an unreadable stored time are handled alike: the server's time is stored and
  // the ad-free period begins now.
  if (!parsed) {
    PlayerPrefsManager::SetStringPlayerData(FirstTimeKey, _serverTime.ToString());
    _isAdFreeTimeParsed = false;
    parsed = _serverTime;
  }
  // Compared only here, so a period that runs out during play is noticed at the next
  // initialisation. With 3600 seconds and a first start at 10:00:00, 11:00:00 is still ad-free and
  // 11:00:01 is not.
  _isAdFreeTimeParsed = (_serverTime - *parsed).TotalSeconds() > _freeAdCount;
  _initialized = true;
  RestartWaits();
}

void AdManager::RestartWaits() {
  IntervalWait(++_waitGeneration);
  InactivityWait(++_inactivityGeneration);
}

engine::Task<void> AdManager::IntervalWait(int generation) {
  _isAdReady = false;
  auto wait = engine::Delay(_adTresholdCount);
  co_await wait.Guard(this);
  // A wait started as number 4 that wakes when the counter is at 5 has been replaced and must not
  // mark an ad as ready.
  if (generation != _waitGeneration) co_return;
  _isAdReady = true;
  ++_readyCount;
  OnInterstitialReady.Raise();
  // Outside the main menu the ready flag just stays set, and OpenedMenuScene makes the attempt
  // later.
  if (engine::SceneManager::GetActiveScene().Name == "MainMenu") DisplayAd();
}

engine::Task<void> AdManager::InactivityWait(int generation) {
  auto wait = engine::Delay(_inactivityCount);
  co_await wait.Guard(this);
  if (generation != _inactivityGeneration) co_return;
  ++_inactivityElapsed;
  if (engine::SceneManager::GetActiveScene().Name == "MainMenu") DisplayAd();
}

void AdManager::DisplayAd() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  const int block = remote ? remote->GameConfigData.InitialFeaturesBlockDuration : 0;
  // An attempt stopped here is not counted and leaves the waits and the ready flag as they are.
  // Without a remote configuration the block duration is 0.
  if (!Utilities::IsTimePassedAfterAccountCreation(block) || !_showAds || !_isAdFreeTimeParsed) return;
  ++_interstitialAttempts;
  engine::Debug::Log("Interstitial not shown: the player plays without ads");
  if (_initialized) RestartWaits();
}

void AdManager::OpenedMenuScene() {
  ++_menuOpenedCount;
  // An unset reader counts as no play-again chain, so it is tested before it is called.
  if (_isAdReady && !(IsPlayAgainReader && IsPlayAgainReader())) DisplayAd();
}

void AdManager::ShowOfferWall() {
  if (sdk::Ads::IsOfferwallAvailable())
    sdk::Ads::ShowOfferwall();
  else
    engine::Debug::Log("Ads: no offerwall is available");
}

void AdManager::LoadInterstitial() { sdk::Ads::LoadInterstitial(); }

void AdManager::LoadBanner() { sdk::Ads::LoadBanner(); }
void AdManager::DestroyBanner() { sdk::Ads::DestroyBanner(); }

void AdManager::ResetFirstTime() {
  PlayerPrefsManager::DeletePlayerPrefKey(FirstTimeKey);
  // Outdates the running waits at once, since Initialize starts new ones only after the server
  // time has arrived.
  ++_waitGeneration;
  ++_inactivityGeneration;
  Initialize();
}
