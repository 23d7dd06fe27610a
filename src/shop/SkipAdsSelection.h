#pragma once
// The rewarded step without an ad: it completes at once by raising OnSkipAd, which every feature
// that asks for a rewarded ad treats as a finished ad. Nothing is spent for it.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"

class SkipAdsSelection : public engine::Component, public engine::Singleton<SkipAdsSelection> {
 public:
  static inline engine::Event<> OnSkipAd;

  // Raises OnSkipAd (synchronously, inside the request).
  static void UseAdSkipToken() { OnSkipAd.Raise(); }

 protected:
  void Awake() override { ClaimInstance(this, true); }
  void OnDestroy() override { ReleaseInstance(this); }
};
