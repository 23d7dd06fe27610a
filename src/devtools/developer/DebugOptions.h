#pragma once
// The developer options the debug options panel shows: edited values and actions. Every action
// first asks DeveloperGate (testing environment and a testing cloud session) and changes nothing
// otherwise. Grants never come from the client: currencies, trophies, heroes and dollars go through
// the service's testing-only "developerGrant", keyed, capped and ledgered there.
#include <optional>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "remote/CashRallyData.h"
#include "remote/CashRallyTaskMode.h"
#include "remote/PiggyBankInventoryType.h"

class DebugOptions {
 public:
  static DebugOptions& Current();

  CashRallyTaskTypes Stat() const { return _stat; }
  CashRally::CashRallyTaskMode Mode() const { return _mode; }
  int Amount() const { return _amount; }
  Enums::RewardType GiftType() const { return _giftType; }
  float GiftValue() const { return _giftValue; }
  PiggyBankInventoryType PiggyInvType() const { return _piggyInvType; }
  int PiggyInvAmount() const { return _piggyInvAmount; }
  void SetStat(CashRallyTaskTypes v);
  void SetMode(CashRally::CashRallyTaskMode v);
  void SetAmount(int v);
  void SetGiftType(Enums::RewardType v);
  void SetGiftValue(float v);
  void SetPiggyInvType(PiggyBankInventoryType v);
  void SetPiggyInvAmount(int v);
  // Raised with the property's name after it changed.
  static inline engine::Event<const std::string&> PropertyChanged;

  // Puts the values and the actions into sdk::DebugOptionsPanel.
  static void RegisterWithPanel();
  // The actions by name, in the panel's order; Run starts one (nothing for an unknown name).
  static std::vector<std::string> ActionNames();
  static std::optional<engine::Task<bool>> Run(const std::string& name);
  // The panel's category of every entry.
  static constexpr const char* Category = "Debug";

  // The actions. Each completes with false when refused or when a call failed.
  static engine::Task<bool> ApplyStat();
  static engine::Task<bool> GiftReward();
  static engine::Task<bool> OpenAllCharacters();
  static engine::Task<bool> SkipAds();
  static bool CompleteRewardLadder();
  // Every UI image named "BG" has its mask setting flipped, then the mirror draws new values.
  static bool QMirrorq();
  static bool CopyPlayerID();
  static bool SignoutGoogle();
  static engine::Task<bool> ResetTutorial() { return SetPlayerTutorialProgress(-99); }
  static engine::Task<bool> CompleteTutorial() { return SetPlayerTutorialProgress(10); }
  static engine::Task<bool> SetPlayerTutorialProgress(int value);
  static engine::Task<bool> DeletePlayer();
  static engine::Task<bool> ClearCorvaniID();
  static engine::Task<bool> DeleteKYCVerifiedData();
  static engine::Task<bool> DeleteFirstTradeVerifiedData();
  static bool SendKYCVerified();
  static bool SendFirstTradeVerified();
  static engine::Task<bool> PiggyBankAddInventory();
  static engine::Task<bool> PiggyBankSpendInventory();
  static engine::Task<bool> PiggyBankAddSaving();
  static engine::Task<bool> ResetPiggyBank();
  static engine::Task<bool> PiggyBankUseInventory();
  static bool RefreshGame();
  static bool EnemyTest();
  static bool MainMenu();
  static bool CloseProcessingPanel();
  static bool TestCameraPerspective();
  static bool TestCameraDefault();
  static bool ShowRewardedVideo();
  static bool KillAllAIPlayers();
  static bool ShowInterstitial();
  static bool ResetAdsFirstTime();
  static bool InterstitialActive();
  static bool InterstitialDeActive();

  // The game mode ApplyStat records for a cash-rally mode; none for an unknown one.
  static bool StatsGameMode(CashRally::CashRallyTaskMode mode, Enums::GameMode& out);

 private:
  void Changed(const char* name);

  CashRallyTaskTypes _stat = CashRallyTaskTypes::Play;
  CashRally::CashRallyTaskMode _mode = CashRally::CashRallyTaskMode::All;
  int _amount = 1;
  Enums::RewardType _giftType = Enums::RewardType::Gold;
  float _giftValue = 100;
  PiggyBankInventoryType _piggyInvType = PiggyBankInventoryType::Hammer;
  int _piggyInvAmount = 1;
};
