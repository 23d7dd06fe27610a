#pragma once
// The co-op result: the trophies and battle tokens the local hero earned during the match and its
// dollars; hands the dollars on, records the co-op statistics (won above wave 20) and analytics and
// counts the match. It grants nothing itself: the incomes were credited during the match.
#include <string>

#include "match_ui/ResultPanelBase.h"
#include "platform/engine/Singleton.h"

class UICoopCompletePanel : public ResultPanelBase, public engine::Singleton<UICoopCompletePanel> {
 public:
  static constexpr int WonAboveWave = 20;
  static bool IsWon(int currentWave) { return currentWave > WonAboveWave; }
  static std::string GetStateInfo(bool isWinner) { return isWinner ? "Victory!" : "Defeated!"; }
  // Money to the piggy-bank amount below a multiplier of 2, else to the wallet counter.
  static MoneyTarget MoneyTargetFor(int multiplier) {
    return multiplier < 2 ? MoneyTarget::PiggyBankAmount : MoneyTarget::WalletCounter;
  }

  void ActivatePanel(bool isWinner);
  void InitPanel(const std::string& stateInfo);

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void SetGainedRewardPanel(Player* hero);
  void SendAnalytics(Player* hero, bool firstCoopMatch);
};
