#pragma once
// The co-op result: the trophies and battle tokens the local hero earned during the match and its
// dollars, as the match settlement recorded them (won above wave 20), and its analytics. It grants
// nothing: the incomes were credited during the match, the dollars by the settlement.
#include <string>

#include "match/MatchSettlement.h"
#include "match_ui/ResultPanelBase.h"
#include "platform/engine/Singleton.h"

class UICoopCompletePanel : public ResultPanelBase, public engine::Singleton<UICoopCompletePanel> {
 public:
  static constexpr int WonAboveWave = MatchSettlement::CoopWonAboveWave;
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
  void SetGainedRewardPanel(const MatchEarnings& e);
  void SendAnalytics(Player* hero, const MatchEarnings& e);
};
