#pragma once
// The countdown shown to a co-op player whose hero waits to be revived.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class UIRevivePanel : public engine::Component, public engine::Singleton<UIRevivePanel> {
 public:
  static UIRevivePanel* Instance() { return engine::Singleton<UIRevivePanel>::Instance(); }

  void Wire(engine::GameObject* panelContent, engine::Text* remainingTimeText);
  // Refused once the match has ended; an initial time other than -1 is written first.
  void SetPanelActive(bool isActive, int initialRemainingTime);
  void UpdateRemainignTimeText(int remaininTime);
  void GameEnded();

  bool IsShown() const { return _panelContent && _panelContent->ActiveSelf(); }
  const engine::Text* RemainingTimeText() const { return _remainingTimeText.Get(); }

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Ref<engine::GameObject> _panelContent;
  engine::Ref<engine::Text> _remainingTimeText;
  bool _isGameEnded = false;
  engine::Subscriptions _subscriptions;
};
