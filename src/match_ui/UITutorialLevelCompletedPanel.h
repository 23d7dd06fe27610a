#pragma once
// The intro-tutorial match's result, opened by the gameplay tutorial: a configured place with its
// trophies and battle tokens and the match dollars with two decimals, as the match settlement
// granted and recorded them (a won hunt match, the server's match reward), and the menu's mode set
// to the first remote mode.
#include <string>

#include "match/MatchSettlement.h"
#include "match_ui/ResultPanelBase.h"
#include "platform/engine/Singleton.h"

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
  void SetGainedRewardPanel(const MatchEarnings& e);

  int _playerOrder = 0;
};
