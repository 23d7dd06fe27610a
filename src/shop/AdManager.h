#pragma once
// The game's single point of contact with ads. The player plays without ads: no interstitial is
// ever shown (an attempt is only counted), and every rewarded step completes at once through
// SkipAdsSelection::OnSkipAd.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"

class AdManager : public engine::Component, public engine::Singleton<AdManager> {
 public:
  static inline engine::Event<> OnInterstitialReady;
  // Whether a play-again chain is running (the match fills it); default: none.
  static inline std::function<bool()> IsPlayAgainReader;

  static AdManager* CreateDefault();

  void ShowRewardedVideo();
  bool IsRewardedVideoAvailable() const { return true; }
  // An interstitial attempt: only after the ad-free period, with ads on; never shown.
  void DisplayAd();
  // Entering the main menu: an attempt when the interval has passed and no play-again chain runs.
  void OpenedMenuScene();
  bool GetIsAdReady() const { return _isAdReady; }
  bool GetIsAdFreeTimeParsed() const { return _isAdFreeTimeParsed; }
  void IsAdReadyActive() { _isAdReady = true; }
  void IsAdReadyDeActive() { _isAdReady = false; }
  // Menu entries seen and interstitial attempts made (none is ever shown).
  int MenuOpenedCount() const { return _menuOpenedCount; }
  int InterstitialAttempts() const { return _interstitialAttempts; }

  bool _showAds = false;

 protected:
  void Awake() override { ClaimInstance(this, true); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  bool _isAdReady = false;
  bool _isAdFreeTimeParsed = false;
  int _menuOpenedCount = 0;
  int _interstitialAttempts = 0;
};
