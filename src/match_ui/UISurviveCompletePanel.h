#pragma once
// The survive and bounty-hunt result: the earnings the mode manager collected, the match dollars,
// the earnings bundle granted through the reward path, the mode's statistics (won at the hero's
// maximum level), analytics, the server's match reward and the match counter.
#include <string>

#include "common/Enums.h"
#include "match_ui/ResultPanelBase.h"
#include "platform/engine/Singleton.h"

class UISurviveCompletePanel : public ResultPanelBase, public engine::Singleton<UISurviveCompletePanel> {
 public:
  static std::string GetStateInfo() { return "Survived!"; }
  // "Defeated" below match level 4, else "Victory".
  static const char* CompletionTypeForLevel(int level) { return level < 4 ? "Defeated" : "Victory"; }
  // Money to the wallet counter above a multiplier of 1, else to the piggy-bank amount.
  static MoneyTarget MoneyTargetFor(float multiplier) {
    return multiplier > 1 ? MoneyTarget::WalletCounter : MoneyTarget::PiggyBankAmount;
  }

  void ActivatePanel(bool isWinner);
  void InitPanel(const std::string& stateInfo);
  std::string GetPlayerCompletitionType() const;

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  Enums::GameMode Mode() const;
  void SetGainedRewardPanel(Player* hero);
  void SendAnalytics(Player* hero);
  void RewardPlayer(Player* hero);
};
