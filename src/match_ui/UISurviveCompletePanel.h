#pragma once
// The survive and bounty-hunt result: the earnings the mode manager collected and the match dollars
// as the match settlement granted and recorded them (won at the hero's maximum level), and its
// analytics.
#include <string>

#include "common/Enums.h"
#include "match/MatchSettlement.h"
#include "match_ui/ResultPanelBase.h"
#include "platform/engine/Singleton.h"

class UISurviveCompletePanel : public ResultPanelBase, public engine::Singleton<UISurviveCompletePanel> {
 public:
  static std::string GetStateInfo() { return "Survived!"; }
  // "Defeated" below match level 4, else "Victory".
  static const char* CompletionTypeForLevel(int level) { return MatchSettlement::SurviveCompletionType(level); }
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
  void SetGainedRewardPanel(const MatchEarnings& e);
  void SendAnalytics(Player* hero, const MatchEarnings& e);
};
