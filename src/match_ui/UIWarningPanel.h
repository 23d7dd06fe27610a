#pragma once
// The hub of the HUD's warnings: the seconds-left warning and the end-of-match banner, which the
// local hero's death warning holds back unless forced.
#include <string>

#include "match/GameEndType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"

class Player;
class UITimeWarning;
class UILevelEndWarning;
class UIPlayerDeadWarning;
struct SingleEnemyData;

class UIWarningPanel : public engine::Component, public engine::Singleton<UIWarningPanel> {
 public:
  void Wire(UITimeWarning* timeWarning, UILevelEndWarning* gameEndWarning);
  void WireDeadWarning(UIPlayerDeadWarning* deadWarning);
  UITimeWarning* TimeWarningPanel() const { return _timeWarningPanel.Get(); }
  UILevelEndWarning* GameEndWarningPanel() const { return _gameEndWarningPanel.Get(); }
  UIPlayerDeadWarning* PlayerDeadWarningPanel() const { return _playerDeadWarningPanel.Get(); }

  bool isDeadPanelDisplayed = false;

  void DisplayTimeWarning(int remainingTime);
  // The local hero died; enemyData is the last enemy that hit it, or null.
  void DisplayDeadWarning(Player* deadPlayer, const SingleEnemyData* enemyData);
  void DisplayGameEndWarning(GameEndType gameEndType, const std::string& info, bool isForceOpen);

 protected:
  void Awake() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Subscriptions _subscriptions;
  engine::Ref<UITimeWarning> _timeWarningPanel;
  engine::Ref<UILevelEndWarning> _gameEndWarningPanel;
  engine::Ref<UIPlayerDeadWarning> _playerDeadWarningPanel;
};
