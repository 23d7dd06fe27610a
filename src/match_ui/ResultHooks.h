#pragma once
// The calls the result panels make into the shop (offers, ads) and into the match's dollar hand-off,
// as slots the owners fill at start-up. While a slot is empty: no offer is visible (a raised offer is
// only logged), no ad is ready, and the hand-off is not made. Reset() empties them (tests).
#include <functional>
#include <string>

// The offer types the result panels raise, by their analytics index.
enum class ResultOfferType : int {
  GromWheelOfferEndGame = 11,
  AdSkipOffer = 13,
  HeroRewardedOffer = 17,
  MegaWheelOfferEndGame = 20,
};
const char* ResultOfferName(ResultOfferType type);

class ResultHooks {
 public:
  static inline std::function<bool(ResultOfferType)> IsVisibleOffer;
  static inline std::function<void(ResultOfferType)> OfferPanelView;
  // The ad controller's ready flags and its home-button step.
  static inline std::function<bool()> IsAdReadyAndParsed;
  static inline std::function<void()> DisplayAd;
  static inline std::function<bool()> IsRewardedVideoAvailable;
  static inline std::function<void()> ShowRewardedVideo;
  // Whether the post-match multiplier-wheel offer is to be shown.
  static inline std::function<bool()> GromWheelOfferEnabled;

  static bool OfferVisible(ResultOfferType type) { return IsVisibleOffer && IsVisibleOffer(type); }
  static void Reset() {
    IsVisibleOffer = nullptr;
    OfferPanelView = nullptr;
    IsAdReadyAndParsed = nullptr;
    DisplayAd = nullptr;
    IsRewardedVideoAvailable = nullptr;
    ShowRewardedVideo = nullptr;
    GromWheelOfferEnabled = nullptr;
  }
};
