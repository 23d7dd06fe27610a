#pragma once
// The HUD counter of the dollars the local hero has gained in the match, with the match's dollar
// multiplier.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Text.h"

class UIGainedUSDPanel : public engine::Component {
 public:
  void Wire(engine::Text* multiplierText, engine::Text* totalUsdText);
  void UsdGained(float totalUSDAmount);
  void GameStarted();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  engine::Subscriptions _subscriptions;
  engine::Ref<engine::Text> _multiplierText;
  engine::Ref<engine::Text> _totalUsdText;
};
