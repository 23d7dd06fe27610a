#pragma once
// The multiplier wheel shown before a hunt match. Its won multiplier is kept as the local
// preference "USDMultiply" until the match that uses it; every other start sets it back.
#include "platform/engine/Component.h"
#include "platform/engine/Singleton.h"

class GromWheel : public engine::Component, public engine::Singleton<GromWheel> {
 public:
  // "USDMultiply" := 1.
  static void ResetUSDMultiplyData();

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }
};
