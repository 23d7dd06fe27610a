/*
 * Tracks ad state in one shared State that is created on first use. Loading does nothing before
 * Initialize, showing an interstitial uses up its load, and showing a rewarded video raises the
 * completion event inside the call. The fill and offerwall switches decide what the availability
 * checks answer.
 */
#include "platform/sdk/Ads.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace sdk {
namespace {
struct State {
  bool Initialized = false;
  std::string AppKey;
  AdLoadState Rewarded = AdLoadState::NotLoaded;
  AdLoadState Interstitial = AdLoadState::NotLoaded;
  bool RewardedFill = true;
  bool Offerwall = false;
  bool BannerLoaded = false;
  bool BannerVisible = false;
  int RewardedShown = 0, InterstitialShown = 0, OfferwallShown = 0;
};

// The first call also registers the engine's reset hook, once. The object is never deleted, so it
// stays usable while other statics are destroyed at exit.
State& S() {
  static State* s = [] {
    engine::Engine::AddResetHook([] { Ads::Reset(); });
    return new State();
  }();
  return *s;
}
}  // namespace

void Ads::Initialize(const std::string& appKey) {
  auto& s = S();
  s.AppKey = appKey;
  s.Initialized = true;
  // Raised last, so a handler already finds the SDK initialized and can load ads.
  Initialized.Raise();
}
bool Ads::IsInitialized() { return S().Initialized; }
const std::string& Ads::AppKey() { return S().AppKey; }

void Ads::LoadRewardedVideo() {
  auto& s = S();
  if (s.Initialized && s.RewardedFill) s.Rewarded = AdLoadState::Loaded;
}
bool Ads::IsRewardedVideoAvailable() {
  auto& s = S();
  return s.Initialized && s.RewardedFill && s.Rewarded == AdLoadState::Loaded;
}
void Ads::ShowRewardedVideo(const std::string& placement) {
  // The loaded state is neither checked nor cleared, so one load can serve several shows.
  ++S().RewardedShown;
  RewardedVideoCompleted.Raise(placement);
}
AdLoadState Ads::RewardedVideoState() { return S().Rewarded; }

void Ads::LoadInterstitial() {
  auto& s = S();
  if (s.Initialized) s.Interstitial = AdLoadState::Loaded;
}
bool Ads::IsInterstitialReady() { return S().Interstitial == AdLoadState::Loaded; }
void Ads::ShowInterstitial(const std::string&) {
  auto& s = S();
  if (s.Interstitial != AdLoadState::Loaded) return;
  ++s.InterstitialShown;
  // Each show needs its own load; a second call without one returns early and is not counted.
  s.Interstitial = AdLoadState::NotLoaded;
}
AdLoadState Ads::InterstitialState() { return S().Interstitial; }

bool Ads::IsOfferwallAvailable() { return S().Initialized && S().Offerwall; }
void Ads::ShowOfferwall() {
  if (!IsOfferwallAvailable()) {
    engine::Debug::Log("Offerwall is not available");
    return;
  }
  ++S().OfferwallShown;
}

void Ads::LoadBanner() {
  auto& s = S();
  if (!s.Initialized) return;
  s.BannerLoaded = true;
  s.BannerVisible = true;
}
void Ads::HideBanner() { S().BannerVisible = false; }
// A banner that is not loaded stays hidden.
void Ads::ShowBanner() { S().BannerVisible = S().BannerLoaded; }
void Ads::DestroyBanner() {
  S().BannerLoaded = false;
  S().BannerVisible = false;
}
bool Ads::IsBannerLoaded() { return S().BannerLoaded; }
bool Ads::IsBannerVisible() { return S().BannerVisible; }

void Ads::SetRewardedVideoFill(bool available) {
  auto& s = S();
  s.RewardedFill = available;
  // Losing the fill also drops a loaded video, so restoring it needs another LoadRewardedVideo.
  if (!available) s.Rewarded = AdLoadState::NotLoaded;
}
void Ads::SetOfferwallAvailable(bool available) { S().Offerwall = available; }

int Ads::RewardedVideosShown() { return S().RewardedShown; }
int Ads::InterstitialsShown() { return S().InterstitialShown; }
int Ads::OfferwallsShown() { return S().OfferwallShown; }
void Ads::Reset() { S() = State(); }

}  // namespace sdk
