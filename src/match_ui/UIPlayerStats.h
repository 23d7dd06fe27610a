#pragma once
// The in-match list of the local hero's obtainable stats with their value and pick count, kept up
// to date on every stat change (also while the list is hidden); a HUD button shows and hides it.
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Transform.h"

class Player;
class SkillStatController;
class UIPlayerSingleStatData;

class UIPlayerStats : public engine::Component, public engine::Singleton<UIPlayerStats> {
 public:
  static UIPlayerStats* Instance() { return engine::Singleton<UIPlayerStats>::Instance(); }
  static UIPlayerStats* Create(engine::Transform& parent);

  void Wire(engine::Transform* statParent, engine::GameObject* panelContent, bool isPanelActive);
  void GameStarted();
  void StatChanged(Enums::StatTypes changedStat);
  void PanelButtonPressed();

  bool IsPanelActive() const { return _isPanelActive; }
  bool IsContentShown() const { return _panelContent && _panelContent->ActiveSelf(); }
  std::vector<UIPlayerSingleStatData*> Rows() const;
  int RefreshCount() const { return _refreshCount; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void BuildRows();
  UIPlayerSingleStatData* CreateRow();

  engine::Ref<Player> _player;
  engine::Ref<SkillStatController> _stats;
  std::vector<engine::Ref<UIPlayerSingleStatData>> _statDatas;
  engine::Ref<engine::Transform> _statParent;
  engine::Ref<engine::GameObject> _panelContent;
  bool _isPanelActive = false;
  bool _isInited = false;
  int _refreshCount = 0;
  engine::Subscriptions _subscriptions;
  engine::Subscriptions _statSubscription;
};
