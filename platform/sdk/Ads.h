#pragma once
// Stand-in for the ad-mediation SDK. Nothing is ever shown: a rewarded video completes at once,
// granted, inside ShowRewardedVideo; interstitials, the offerwall and the banner are recorded.
#include <string>

#include "platform/engine/Event.h"

namespace sdk {

enum class AdLoadState { NotLoaded, Loaded };

class Ads {
 public:
  static void Initialize(const std::string& appKey);
  static bool IsInitialized();
  static const std::string& AppKey();

  static void LoadRewardedVideo();
  static bool IsRewardedVideoAvailable();
  // Raises RewardedVideoCompleted(placement) before it returns, whatever IsRewardedVideoAvailable says.
  static void ShowRewardedVideo(const std::string& placement = "");
  static AdLoadState RewardedVideoState();

  static void LoadInterstitial();
  static bool IsInterstitialReady();
  static void ShowInterstitial(const std::string& placement = "");
  static AdLoadState InterstitialState();

  static bool IsOfferwallAvailable();
  static void ShowOfferwall();

  static void LoadBanner();
  static void HideBanner();
  static void ShowBanner();
  static void DestroyBanner();
  static bool IsBannerLoaded();
  static bool IsBannerVisible();

  // Tests: whether the SDK has rewarded videos (true by default) and an offerwall (false).
  static void SetRewardedVideoFill(bool available);
  static void SetOfferwallAvailable(bool available);

  static int RewardedVideosShown();
  static int InterstitialsShown();
  static int OfferwallsShown();
  static void Reset();

  static inline engine::Event<> Initialized;
  static inline engine::Event<std::string> RewardedVideoCompleted;
};

}  // namespace sdk
