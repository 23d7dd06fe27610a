#pragma once
// The hub of the HUD's warnings: the seconds-left warning and the end-of-match banner, which the
// local hero's death warning holds back unless forced.
#include <string>

#include "match/GameEndType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"

class UITimeWarning;
class UILevelEndWarning;

class UIWarningPanel : public engine::Component, public engine::Singleton<UIWarningPanel> {
 public:
  void Wire(UITimeWarning* timeWarning, UILevelEndWarning* gameEndWarning);
  UITimeWarning* TimeWarningPanel() const { return _timeWarningPanel.Get(); }
  UILevelEndWarning* GameEndWarningPanel() const { return _gameEndWarningPanel.Get(); }

  bool isDeadPanelDisplayed = false;

  void DisplayTimeWarning(int remainingTime);
  void DisplayGameEndWarning(GameEndType gameEndType, const std::string& info, bool isForceOpen);

 protected:
  void Awake() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Subscriptions _subscriptions;
  engine::Ref<UITimeWarning> _timeWarningPanel;
  engine::Ref<UILevelEndWarning> _gameEndWarningPanel;
};
