#pragma once
// The lobby list of the match's participants: one row per child of the records parent, in child
// order, shown or hidden as a whole. Nothing in the match writes names into the rows yet.
#include <vector>

#include "match_ui/UISessionPlayerInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"

class UISessionPlayersPanel : public engine::Component, public engine::Singleton<UISessionPlayersPanel> {
 public:
  // The panel with `rows` rows and its force-play button under `parent`.
  static UISessionPlayersPanel* Create(engine::Transform& parent, int rows);

  void ChangePanelState(bool shown);
  void Debug_ForceRaidStart();
  const std::vector<engine::Ref<UISessionPlayerInfo>>& PlayerInfos() const { return _playerInfos; }
  bool IsShown() const { return _panelContent && _panelContent->ActiveSelf(); }

  engine::Ref<engine::GameObject> _panelContent;
  engine::Ref<engine::Transform> _sessionPlayerRecordsParent;
  engine::Ref<engine::GameObject> _forcePlayButton;

 protected:
  void Awake() override { ClaimInstance(this); }
  void Start() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  std::vector<engine::Ref<UISessionPlayerInfo>> _playerInfos;
};
