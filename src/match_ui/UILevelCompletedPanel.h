#pragma once
// The end of a hunt match as the local player sees it. Built so far: the continue-or-victory choice
// offered when the local hero is the last one standing.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class UILevelCompletedPanel : public engine::Component, public engine::Singleton<UILevelCompletedPanel> {
 public:
  void Wire(engine::GameObject* endOrContinuePanel, engine::GameObject* adIconOnContinueButton,
            engine::GameObject* continueButton, engine::Text* victoryOrContinueDesc, engine::Text* remTimeText);

  void ActivateEndOrContinuePanel();
  void VictoryButtonPressed();
  void ContinueGameAfterRewardedAd();
  bool IsEarlyGameState() const;

  bool IsEndOrContinuePanelShown() const { return _endOrContinuePanel && _endOrContinuePanel->ActiveSelf(); }
  int PlayerSelectedOption() const { return _playerSelectedOption; }
  const engine::Text* DescriptionText() const { return _victoryOrContinueDesc.Get(); }
  const engine::Text* RemainingTimeText() const { return _remTimeText.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Subscriptions _subscriptions;
  engine::Ref<engine::GameObject> _endOrContinuePanel;
  engine::Ref<engine::GameObject> _adIconOnContinueButton;
  engine::Ref<engine::GameObject> _continueButton;
  engine::Ref<engine::Text> _victoryOrContinueDesc;
  engine::Ref<engine::Text> _remTimeText;
  int _playerSelectedOption = -1;
};
