#pragma once
// The end of a hunt match as the local player sees it: the continue-or-victory choice offered when
// the local hero is the last one standing, then the result: the placing, score, place, trophies,
// battle tokens and dollars, the hand-off of the match dollars, the place rewards, statistics,
// analytics, the match counter and the next steps.
#include <string>

#include "match_ui/ResultPanelBase.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"
#include "progression/RewardManager.h"

class PlayerNetworkObject;

class UILevelCompletedPanel : public ResultPanelBase, public engine::Singleton<UILevelCompletedPanel> {
 public:
  void Wire(engine::GameObject* endOrContinuePanel, engine::GameObject* adIconOnContinueButton,
            engine::GameObject* continueButton, engine::Text* victoryOrContinueDesc, engine::Text* remTimeText);

  void ActivateEndOrContinuePanel();
  void ContinueButtonPressed();
  void VictoryButtonPressed();
  void ContinueGameAfterRewardedAd();
  bool IsEarlyGameState() const;

  // Opens the due end-of-match chest first; otherwise builds the result.
  void ActivatePanel();
  void InitPanel();
  int GetPlayerOrderWithTheWorstAlgıorithm();
  std::string GetPlayerCompletitionType(int playerOrder) const;
  bool IsGainedUSD();
  bool IsFirstPlayer() const { return _playerOrder == 0; }

  // The place's label ("#1".."#4"); empty, with a log line, outside the list.
  static std::string RankName(int place);
  // The header of a place: "Victory" for first and second, "Lose" for third and fourth.
  static const char* HeaderFor(int place) { return place > 1 ? "Lose" : "Victory"; }

  bool IsEndOrContinuePanelShown() const { return _endOrContinuePanel && _endOrContinuePanel->ActiveSelf(); }
  bool IsContinueButtonShown() const { return _continueButton && _continueButton->ActiveSelf(); }
  bool IsAdIconShown() const { return _adIconOnContinueButton && _adIconOnContinueButton->ActiveSelf(); }
  int PlayerSelectedOption() const { return _playerSelectedOption; }
  int PlayerOrder() const { return _playerOrder; }
  bool WaitsForChest() const { return _waitingForChest; }
  const engine::Text* DescriptionText() const { return _victoryOrContinueDesc.Get(); }
  const engine::Text* RemainingTimeText() const { return _remTimeText.Get(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void SetGainedRewardPanel();
  void RewardPlayer(int place, int playCount);
  void SendAnalytics(int playCount);
  void SendLevelCompleteAnalytics(int playCount);
  void PlayAgainButtonState(int playCount);

  engine::Subscriptions _subscriptions;
  engine::Subscriptions _enabledSubscriptions;
  engine::Ref<engine::GameObject> _endOrContinuePanel;
  engine::Ref<engine::GameObject> _adIconOnContinueButton;
  engine::Ref<engine::GameObject> _continueButton;
  engine::Ref<engine::Text> _victoryOrContinueDesc;
  engine::Ref<engine::Text> _remTimeText;
  engine::Ref<PlayerNetworkObject> _localPlayer;
  int _playerSelectedOption = -1;
  int _playerOrder = -1;
  int _trophyRewards = 0;
  int _battleTokenReward = 0;
  RewardManager::EndGameRoll _roll;
  bool _waitingForChest = false;
};
