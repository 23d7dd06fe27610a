#pragma once
// The game's single point of contact with ads. It starts the ad SDK stand-in once the player
// records are loaded (with the remote ad-mediation key; an empty key leaves it unstarted, so
// rewarded steps report unavailable), keeps the ad-free period from the first start on this device
// ("AdsFirstTime") and the interstitial pacing, which raises OnInterstitialReady and shows nothing.
// The player plays without ads: no interstitial is ever shown (an attempt is only counted), and
// every rewarded step completes at once through SkipAdsSelection::OnSkipAd.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"

class AdManager : public engine::Component, public engine::Singleton<AdManager> {
 public:
  static inline engine::Event<> OnInterstitialReady;
  // Whether a play-again chain is running (the match fills it); default: none.
  static inline std::function<bool()> IsPlayAgainReader;
  // Local preference: the server time of the first start on this device, "yyyy-MM-dd HH:mm:ss".
  static constexpr const char* FirstTimeKey = "AdsFirstTime";

  static AdManager* CreateDefault();

  // Raises SkipAdsSelection::OnSkipAd before it returns; spends nothing.
  void ShowRewardedVideo();
  // The ad SDK has a rewarded video loaded (false while it is not started).
  bool IsRewardedVideoAvailable() const;
  void LoadRewardedVideo();
  // Asks the ad SDK to load an interstitial (shown by nobody in play: the player plays without ads).
  void LoadInterstitial();
  // An interstitial attempt: only after the ad-free period, with ads on; never shown.
  void DisplayAd();
  // Entering the main menu: an attempt when the interval has passed and no play-again chain runs.
  void OpenedMenuScene();
  void ShowOfferWall();
  void LoadBanner();
  void DestroyBanner();
  bool GetIsAdReady() const { return _isAdReady; }
  bool GetIsAdFreeTimeParsed() const { return _isAdFreeTimeParsed; }
  void IsAdReadyActive() { _isAdReady = true; }
  void IsAdReadyDeActive() { _isAdReady = false; }
  // Forgets "AdsFirstTime" and starts again (a debug option).
  void ResetFirstTime();
  // Starts the SDK with the remote key and, when it is ready, the initialisation (on records loaded).
  void StartSdk();
  // The SDK is ready: server time, "AdsFirstTime", the ad-free period, the pacing waits.
  engine::Task<void> Initialize();
  // Menu entries seen and interstitial attempts made (none is ever shown).
  int MenuOpenedCount() const { return _menuOpenedCount; }
  int InterstitialAttempts() const { return _interstitialAttempts; }
  int InterstitialReadyCount() const { return _readyCount; }
  // Inactivity waits that ran out (a touch restarts the running one).
  int InactivityElapsedCount() const { return _inactivityElapsed; }
  bool IsInitialized() const { return _initialized; }

  bool _showAds = false;

 protected:
  void Awake() override { ClaimInstance(this, true); }
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Task<void> IntervalWait(int generation);
  engine::Task<void> InactivityWait(int generation);
  void RestartWaits();

  bool _isAdReady = false;
  bool _isAdFreeTimeParsed = false;
  bool _initialized = false;
  float _freeAdCount = 0;
  float _adTresholdCount = 0;
  float _inactivityCount = 0;
  int _menuOpenedCount = 0;
  int _interstitialAttempts = 0;
  int _readyCount = 0;
  int _waitGeneration = 0;
  int _inactivityGeneration = 0;
  int _inactivityElapsed = 0;
  engine::DateTime _serverTime;
  engine::Subscriptions _subscriptions;
};
