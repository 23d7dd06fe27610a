#pragma once
// The intro-tutorial match's result, opened by the gameplay tutorial: a configured place with its
// trophies and battle tokens, the match dollars with two decimals, the match recorded as a won hunt
// match, the server's match reward, and the menu's mode set to the first remote mode. What it
// shows is granted once per match id.
#include <string>

#include "match_ui/ResultPanelBase.h"
#include "platform/engine/Singleton.h"
#include "progression/RewardManager.h"

class UITutorialLevelCompletedPanel : public ResultPanelBase, public engine::Singleton<UITutorialLevelCompletedPanel> {
 public:
  void ActivatePanel() { InitPanel(); }
  void InitPanel();
  bool IsGainedUSD() const;
  // The place shown and rewarded (scene content; first place unless set).
  void SetPlayerOrder(int place) { _playerOrder = place; }
  int PlayerOrder() const { return _playerOrder; }

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void SetGainedRewardPanel(Player* hero);
  void RewardPlayer(int place, Player* hero);

  int _playerOrder = 0;
};
