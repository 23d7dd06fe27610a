/*
 * Carries out the developer panel's options: values that are set beforehand, and actions that read
 * them from the single Current() object. The actions defined here ask DeveloperGate under their
 * own names before doing anything else, and give false when refused. Balances are changed by
 * grants from the cloud service, while statistics and tutorial flags are changed in the loaded
 * records and then saved. Those records hang on a hub that may be missing and may change while a
 * coroutine waits, so long actions look it up again. The panel registration and the run-by-name
 * entry share one action table, where plain functions are wrapped as tasks.
 */
#include "devtools/developer/DebugOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <type_traits>
#include <utility>

#include "common/AppConstants.h"
#include "common/ClipboardExtension.h"
#include "devtools/developer/AuthoringTools.h"
#include "devtools/developer/CallbackLinks.h"
#include "devtools/developer/DeveloperGate.h"
#include "devtools/developer/DeveloperMatch.h"
#include "devtools/developer/GameSavedDataController.h"
#include "frontend/JoinSessionPanel.h"
#include "frontend/ProcessingPanel.h"
#include "frontend/SimulatedLoadingBar.h"
#include "match/CameraController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/DebugOptionsPanel.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/USDCloudSaveController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/CloudCodeManager.h"
#include "services/GoogleSignInManager.h"
#include "services/RemoteConfigDataManager.h"
#include "shop/AdManager.h"

using CashRally::CashRallyTaskMode;

namespace {

// Null when there is no hub, and each caller checks for that. Look it up again after a co_await
// rather than keeping the old pointer, because other code can run while the coroutine is
// suspended.
CloudSaveController* Hub() { return CloudSaveController::Instance(); }

// One developer grant through the service; false when refused or not answered.
engine::Task<bool> Grant(Enums::RewardType type, double amount, int heroId = 0) {
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) {
    engine::Debug::LogWarning("Developer grant: the cloud-code client is not running");
    co_return false;
  }
  co_return co_await code->CloudCodeDeveloperGrant(type, amount, heroId);
}

// Reads the locally held balance. A missing hub or bank gives 0, which looks the same as an empty
// balance, so BringTo would then ask for the whole target.
float Bank(Enums::RewardType type) {
  CloudSaveController* hub = Hub();
  return hub && hub->BankDataController ? hub->BankDataController->GetBankData(type) : 0.0f;
}

// Each raise (or lowering) is the difference to the target, granted by the service.
engine::Task<bool> BringTo(Enums::RewardType type, double target) {
  // The fraction of the balance is dropped before subtracting. From 37.6 to a target of 100 the
  // grant is 63; from 40 to 0 it is -40; from 0.4 to 0 the difference is 0 and the service is not
  // called.
  double delta = target - std::trunc(Bank(type));
  if (delta == 0) co_return true;
  co_return co_await Grant(type, delta);
}

}  // namespace

// Created on first use and kept until the program ends. The panel's callbacks hold a reference to
// this object, so it must not become a shorter-lived one.
DebugOptions& DebugOptions::Current() {
  static DebugOptions current;
  return current;
}

// Tells the code's own listeners first, then the panel. The name must be the one under which
// RegisterWithPanel registers the value.
void DebugOptions::Changed(const char* name) {
  PropertyChanged.Raise(name);
  sdk::DebugOptionsPanel::NotifyChanged(name);
}

// This setter and those below store before they announce, so a listener that reads the value back
// gets the new one. Setting an equal value announces it again.
void DebugOptions::SetStat(CashRallyTaskTypes v) {
  _stat = v;
  Changed("Stat");
}
void DebugOptions::SetMode(CashRallyTaskMode v) {
  _mode = v;
  Changed("Mode");
}
void DebugOptions::SetAmount(int v) {
  _amount = v;
  Changed("Amount");
}
void DebugOptions::SetGiftType(Enums::RewardType v) {
  _giftType = v;
  Changed("GiftType");
}
void DebugOptions::SetGiftValue(float v) {
  _giftValue = v;
  Changed("GiftValue");
}
void DebugOptions::SetPiggyInvType(PiggyBankInventoryType v) {
  _piggyInvType = v;
  Changed("PiggyInvType");
}
void DebugOptions::SetPiggyInvAmount(int v) {
  _piggyInvAmount = v;
  Changed("PiggyInvAmount");
}

// Maps the panel's mode to the mode whose statistics are changed. All shares Hunt's entry, so
// ApplyStat must treat All separately where it means something else. For an unlisted value the
// result is false and out stays as it was.
bool DebugOptions::StatsGameMode(CashRallyTaskMode mode, Enums::GameMode& out) {
  switch (mode) {
    case CashRallyTaskMode::All:
    case CashRallyTaskMode::Hunt:
      out = Enums::GameMode::Hunt;
      return true;
    case CashRallyTaskMode::Coop:
      out = Enums::GameMode::Coop;
      return true;
    case CashRallyTaskMode::Survive:
      out = Enums::GameMode::SurvivorIO;
      return true;
    case CashRallyTaskMode::BountyHunt:
      out = Enums::GameMode::BounterHunter;
      return true;
  }
  return false;
}

// Changes one statistic in the loaded record, or grants trophies for it, and then saves the
// statistics record. Nothing is touched when the mode cannot be mapped or the record is not
// loaded.
engine::Task<bool> DebugOptions::ApplyStat() {
  if (!DeveloperGate::Allows("ApplyStat")) co_return false;
  const DebugOptions& o = Current();
  Enums::GameMode m = Enums::GameMode::Hunt;
  if (!StatsGameMode(o.Mode(), m)) co_return false;
  CloudSaveController* hub = Hub();
  if (!hub || !hub->PlayerStatsController) co_return false;
  PlayerStatsCloudDataController& stats = *hub->PlayerStatsController;
  // Needed beside m, because All has already been turned into Hunt there. Unlock and Play do not
  // look at it, so with All they work on Hunt.
  const bool all = o.Mode() == CashRallyTaskMode::All;
  bool ok = true;
  switch (o.Stat()) {
    case CashRallyTaskTypes::Unlock:
      // Passes a fixed 1 where Play passes the chosen amount, so the panel's amount has no effect
      // here.
      stats.GameCompleted(m, false, 1);
      break;
    case CashRallyTaskTypes::Play:
      stats.GameCompleted(m, false, o.Amount());
      break;
    case CashRallyTaskTypes::Win:
      if (all)
        PlayerPrefsManager::SetTotalPlayedMatchCount(PlayerPrefsManager::TotalPlayedMatchCount() + o.Amount());
      else
        stats.GameWon(m, o.Amount());
      break;
    case CashRallyTaskTypes::TotalTrophy:
      // For All the trophies are a balance and come from the service; for a single mode they are
      // entered in that mode's statistics. The stats reference is not used again after this wait.
      if (all)
        ok = co_await Grant(Enums::RewardType::Trophy, o.Amount());
      else
        stats.TrophyGained(m, o.Amount(), true);
      break;
    case CashRallyTaskTypes::MaxTrophy:
      // The maximum is assigned, not added: applying 500 twice leaves 500. It may also lower a
      // higher maximum.
      if (all) {
        for (int mode : {1, 0, 2, 3}) stats.GetModeData(mode).MaxTrophy = o.Amount();
      } else {
        stats.GetModeData(static_cast<int>(o.Mode())).MaxTrophy = o.Amount();
      }
      break;
    case CashRallyTaskTypes::UnlockHero:
      stats.HeroUnlocked();
      break;
  }
  hub = Hub();
  // The wait stands to the left of &&, so the save still runs after a refused grant. With the
  // operands swapped, a false ok would skip it.
  if (hub && hub->PlayerStatsController) ok = co_await hub->PlayerStatsController->SavePlayerStatsData() && ok;
  co_return ok;
}

engine::Task<bool> DebugOptions::GiftReward() {
  if (!DeveloperGate::Allows("GiftReward")) co_return false;
  // The check below rests on the numeric order of the reward types. Inserting a new type among
  // them would shift which ones count as gifts.
  const int type = static_cast<int>(Current().GiftType());
  // Gold .. MegaCashWheel; None, NoAdsPremium and PiggyWheel do nothing.
  if (type < 0 || type > 10) {
    engine::Debug::Log("GiftReward: type {0} is not a gift", type);
    co_return false;
  }
  // A negative value is passed on as it stands; the panel's range for it goes down to -100000.
  co_return co_await Grant(Current().GiftType(), Current().GiftValue());
}

engine::Task<bool> DebugOptions::OpenAllCharacters() {
  if (!DeveloperGate::Allows("OpenAllCharacters")) co_return false;
  bool ok = true;
  // Hero ids start at 0 and end one below the count. The grants run one after another, and a
  // refused one makes the result false without stopping the rest.
  for (int hero = 0; hero < GromvarConstants::AppConstants::CharacterCount; ++hero)
    ok = co_await Grant(Enums::RewardType::CharacterToken, 30, hero) && ok;
  co_return ok;
}

engine::Task<bool> DebugOptions::SkipAds() {
  if (!DeveloperGate::Allows("SkipAds")) co_return false;
  co_return co_await Grant(Enums::RewardType::AdSkip, 5);
}

bool DebugOptions::CompleteRewardLadder() {
  if (!DeveloperGate::Allows("CompleteRewardLadder")) return false;
  PlayerPrefsManager::SetCurrentLadderRewardIndex(10);
  return true;
}

bool DebugOptions::CopyPlayerID() {
  if (!DeveloperGate::Allows("CopyPlayerID")) return false;
  ClipboardExtension::CopyToClipboard(cloud::Authentication::PlayerId());
  return true;
}

bool DebugOptions::SignoutGoogle() {
  if (!DeveloperGate::Allows("SignoutGoogle")) return false;
  GoogleSignInManager* google = GoogleSignInManager::Instance();
  // False also when there is no sign-in manager to ask, not only when the gate refuses.
  if (!google) return false;
  google->SignOutGoogleSignInSDK();
  return true;
}

// A negative value resets the player to the start. Zero or more completes the tutorial up to that
// stage and tops up matches, balances and hero tokens to what the later stages are given. Both
// ways then save the records one by one and, from the main menu, load a scene.
engine::Task<bool> DebugOptions::SetPlayerTutorialProgress(int value) {
  if (!DeveloperGate::Allows(value < 0 ? "ResetTutorial" : "CompleteTutorial")) co_return false;
  CloudSaveController* hub = Hub();
  // Checked before the first change, so a player whose records are not loaded is left entirely as
  // is.
  if (!hub || !hub->PlayerBasicDataController || !hub->PlayerStatsController || !hub->BankDataController) {
    engine::Debug::LogWarning("SetPlayerTutorialProgress: the player records are not loaded");
    co_return false;
  }
  bool ok = true;
  const bool fresh = value < 0;
  MainApp* app = MainApp::Instance();
  if (fresh) {
    // Each balance is lowered by a negative grant: 250 gold asks for -250. A refused grant is
    // remembered in ok, and the next balance is still tried.
    for (auto type : {Enums::RewardType::Trophy, Enums::RewardType::BattleToken, Enums::RewardType::Gold,
                      Enums::RewardType::Diamond})
      ok = co_await BringTo(type, 0) && ok;
    hub = Hub();
    // Ending here leaves the balances already lowered but the records unchanged, since the hub
    // could not be found again after the grants.
    if (!hub || !hub->PlayerBasicDataController || !hub->PlayerStatsController) co_return false;
    // Changed in the loaded record only; the save of the basic data comes further down.
    hub->PlayerBasicDataController->BasicData.Data.TotalPlayedMatch = 0;
    hub->PlayerStatsController->ResetData();
    PlayerPrefsManager::SetOpenGameEndChestCount(0);
    PlayerPrefsManager::SetSpinGromWheelCount(0);
    PlayerPrefsManager::SetTotalGromWheelSpinCount(0);
    PlayerPrefsManager::SetActiveGameMode(0);
    if (app) app->SetCurrentGameModeQuietly(Enums::GameMode::IntroTutorial);
  }
  // basic, f and the stats reference below point into the hub's records. They are used only before
  // the next co_await; a use added after one would need a fresh lookup.
  PlayerBasicData& basic = hub->PlayerBasicDataController->BasicData.Data;
  // A player may have no tutorial record yet. It has to exist before f is bound to it, because an
  // empty holder must not be dereferenced.
  if (!basic.TutorialProgressData) basic.TutorialProgressData = PlayerTutorialProgressData{};
  PlayerTutorialProgressData& f = *basic.TutorialProgressData;
  // The first t + 1 of the ten flags become true and the others false. With 4, the flags from
  // IsGamePlayCompleted to IsTrophyCompleted are set and IsSeasonPassCompleted is cleared; 9 or
  // more sets all ten. Lower values therefore also clear stages that were complete, and a reset
  // clears everything.
  const int t = value;
  f.IsGamePlayCompleted = !fresh;
  f.IsPlayerNameCompleted = !fresh && t > 0;
  f.IsFirstMatchCompleted = !fresh && t > 1;
  f.IsBestiaryCompleted = !fresh && t > 2;
  f.IsTrophyCompleted = !fresh && t > 3;
  f.IsSeasonPassCompleted = !fresh && t > 4;
  f.IsWalletCompleted = !fresh && t > 5;
  f.IsSurviveStateCompleted = !fresh && t > 6;
  f.IsBountyHuntStateCompleted = !fresh && t > 7;
  f.IsCoopEventCompleted = !fresh && t > 8;
  if (!fresh) {
    // A least value, not a fixed one: 0, 1 or 2 matches become 3, while 8 stay 8.
    if (basic.TotalPlayedMatch <= 2) basic.TotalPlayedMatch = 3;
    PlayerStatsCloudDataController& stats = *hub->PlayerStatsController;
    if (stats.GetModeData(Enums::GameMode::Hunt).Play <= 2) stats.GameCompleted(Enums::GameMode::Hunt, false, 3);
    // Gives each other mode an entry only if it has never been played, so existing statistics are
    // kept.
    for (auto mode : {Enums::GameMode::SurvivorIO, Enums::GameMode::Coop, Enums::GameMode::BounterHunter})
      if (stats.GetModeData(mode).Play == 0) stats.GameCompleted(mode, false, 1);
    if (PlayerPrefsManager::OpenGameEndChestCount() < 1) PlayerPrefsManager::SetOpenGameEndChestCount(1);
    // A count of 0 or 1 becomes 2 and a higher one is kept; the total below follows the same rule.
    if (PlayerPrefsManager::SpinGromWheelCount() <= 1) PlayerPrefsManager::SetSpinGromWheelCount(2);
    if (PlayerPrefsManager::TotalGromWheelSpinCount() <= 1) PlayerPrefsManager::SetTotalGromWheelSpinCount(2);
    double dollars = hub->USDDataController ? hub->USDDataController->USDData.Data : 0.0;
    // With 0.2 dollars held this asks for 0.3. BringTo would not do here: it drops the cents of
    // the balance and would ask for 0.5. A missing dollar record counts as 0.
    if (dollars < 0.5) ok = co_await Grant(Enums::RewardType::USD, 0.5 - dollars) && ok;
    // The comparison is what keeps this from taking tokens away: 60 are raised by 40, but without
    // it BringTo would cut 250 down to 100. The gold and diamond lines below depend on the same
    // check.
    if (Bank(Enums::RewardType::BattleToken) < 100) ok = co_await BringTo(Enums::RewardType::BattleToken, 100) && ok;
    // Trophies below the co-op mode's least are "raised to 100", which may still be below it; never lowered.
    RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
    // Without remote configuration the least is 0, so a player with no trophies is not raised.
    int coopMin = remote ? remote->GetModeData(Enums::GameMode::Coop).MinTrophy : 0;
    float trophies = Bank(Enums::RewardType::Trophy);
    // With a least of 300, a player with 40 trophies is granted 60, and one with 150 gets nothing.
    if (trophies < static_cast<float>(coopMin) && trophies < 100)
      ok = co_await BringTo(Enums::RewardType::Trophy, 100) && ok;
    if (Bank(Enums::RewardType::Gold) < 500) ok = co_await BringTo(Enums::RewardType::Gold, 500) && ok;
    if (Bank(Enums::RewardType::Diamond) < 100) ok = co_await BringTo(Enums::RewardType::Diamond, 100) && ok;
    // The text is the key of the hero's record, and the same text as a number is the id for the
    // grant.
    for (const char* hero : {"1", "11"}) {
      // Looked up in every round, because the grant of the round before may have suspended.
      hub = Hub();
      if (!hub || !hub->HeroProgressDataController) co_return false;
      // Ten are added rather than filled up to ten: 9 tokens become 19, while 10 stay 10.
      if (hub->HeroProgressDataController->GetPlayerCharacterData(hero).Token <= 9)
        ok = co_await Grant(Enums::RewardType::CharacterToken, 10, std::atoi(hero)) && ok;
    }
    PlayerPrefsManager::SetActiveGameMode(0);
    app = MainApp::Instance();
    // The mode comes from the remote configuration, so without it the current mode is left alone.
    if (app && remote) app->SetCurrentGameModeQuietly(static_cast<Enums::GameMode>(remote->GetFirstMode()));
  }
  hub = Hub();
  if (!hub || !hub->PlayerBasicDataController) co_return false;
  // A reset and a completion both give the player a new default name. It is set before the save so
  // that the save can include it.
  hub->PlayerBasicDataController->SetPlayerBasicData(BasicCloudSaveDataController::NewDefaultName());
  // Each save below is likewise tried even when an earlier step failed; ok only gathers the
  // results.
  ok = co_await hub->PlayerBasicDataController->SavePlayerBasicData() && ok;
  hub = Hub();
  // This record and the ones after it are optional: a missing one is passed over and does not make
  // the result false.
  if (hub && hub->WelcomeOfferDataController) {
    // offer is a copy, so the flag reaches the record only through SetCloudData. It is set on a
    // reset as well.
    WelcomeOfferData offer = hub->WelcomeOfferDataController->GetRawCloudData();
    offer.IsFirstGamePlayed = true;
    hub->WelcomeOfferDataController->SetCloudData(offer);
    ok = co_await hub->WelcomeOfferDataController->SavePlayerWelcomeOfferData() && ok;
  }
  hub = Hub();
  if (hub && hub->PlayerProgressDataController) {
    // After a reset the saved selection is the intro tutorial, matching the mode given to the app
    // above.
    int mode = fresh ? static_cast<int>(Enums::GameMode::IntroTutorial) : 0;
    hub->PlayerProgressDataController->SetPlayerProgressData(Enums::PlayerSavedDataType::SelectedMode, mode);
    ok = co_await hub->PlayerProgressDataController->SavePlayerProgressData() && ok;
  }
  hub = Hub();
  if (hub && hub->HeroProgressDataController)
    ok = co_await hub->HeroProgressDataController->SaveHeroProgressData() && ok;
  hub = Hub();
  if (hub && hub->PlayerStatsController) ok = co_await hub->PlayerStatsController->SavePlayerStatsData() && ok;
  // Into the intro match (or the menu again) from the main menu; a running match is left.
  if (app && engine::SceneManager::GetActiveScene().Name == "MainMenu") {
    if (fresh)
      app->LoadTransitionScene();
    else
      engine::SceneManager::LoadScene("MainMenu");
  }
  co_return ok;
}

engine::Task<bool> DebugOptions::DeletePlayer() {
  if (!DeveloperGate::Allows("DeletePlayer")) co_return false;
  auto deleted = co_await cloud::Authentication::DeleteAccount();
  if (!deleted.Ok) engine::Debug::LogWarning("DeletePlayer: {0}", deleted.Message);
  // False when the service refuses; the reason goes to the log only.
  co_return deleted.Ok;
}

namespace {
// Clears one named part of the player's data on the service and then reloads the records, so that
// the local copies follow. The part is taken by value because the coroutine must still own the
// text after it has been suspended.
engine::Task<bool> ResetPart(const char* action, std::string part) {
  if (!DeveloperGate::Allows(action)) co_return false;
  CloudCodeManager* code = CloudCodeManager::Instance();
  // Without a client the right side is not evaluated, so no request is made.
  if (!code || !co_await code->CloudCodeResetPlayerData(part)) co_return false;
  CloudSaveController* hub = Hub();
  // The result of the reload is not looked at: true means that the service did the reset.
  if (hub) co_await hub->LoadAllRecords();
  co_return true;
}
}  // namespace

// This and the two actions below differ only in the gate's name and the part to clear.
engine::Task<bool> DebugOptions::ClearCorvaniID() { return ResetPart("ClearCorvaniID", "corvaniId"); }
engine::Task<bool> DebugOptions::DeleteKYCVerifiedData() { return ResetPart("DeleteKYCVerifiedData", "kycVerified"); }
engine::Task<bool> DebugOptions::DeleteFirstTradeVerifiedData() {
  return ResetPart("DeleteFirstTradeVerifiedData", "firstTradeVerified");
}

bool DebugOptions::SendKYCVerified() {
  if (!DeveloperGate::Allows("SendKYCVerified")) return false;
  // True says that the opener took the address, not that the backend accepted the callback.
  return CallbackLinks::Open(CallbackLinks::Kind::KycVerified, cloud::Authentication::PlayerId());
}

bool DebugOptions::SendFirstTradeVerified() {
  if (!DeveloperGate::Allows("SendFirstTradeVerified")) return false;
  return CallbackLinks::Open(CallbackLinks::Kind::FirstTrade, cloud::Authentication::PlayerId());
}

namespace {
// The piggy bank is the service's: each option asks the service to change it, then reads it back.
engine::Task<bool> ChangePiggy(const char* option, std::string action, double amount) {
  if (!DeveloperGate::Allows(option)) co_return false;
  CloudSaveController* hub = Hub();
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!hub || !hub->PiggyBankController || !code) co_return false;
  // Read before the request goes out, so choosing another item in the panel meanwhile does not
  // affect it.
  const int kind = static_cast<int>(DebugOptions::Current().PiggyInvType());
  auto change = code->CloudCodeDeveloperPiggy(std::move(action), kind, amount);
  if (!co_await change) co_return false;
  auto reread = hub->PiggyBankController->UpdateData();
  // False may also mean that the change was made but could not be read back fresh, so do not take
  // it as proof that nothing changed.
  co_return co_await reread == RecordReadOutcome::Fresh;
}
}  // namespace

engine::Task<bool> DebugOptions::PiggyBankAddInventory() {
  return ChangePiggy("PiggyBankAddInventory", "inventory", Current().PiggyInvAmount());
}

// Shares the service action with adding and differs only in the sign: an amount of 5 is sent as
// -5, and a panel amount of -5 would add 5.
engine::Task<bool> DebugOptions::PiggyBankSpendInventory() {
  // No lower bound: the count may go below 0.
  return ChangePiggy("PiggyBankSpendInventory", "inventory", -Current().PiggyInvAmount());
}

engine::Task<bool> DebugOptions::PiggyBankAddSaving() {
  return ChangePiggy("PiggyBankAddSaving", "saving", Current().PiggyInvAmount());
}

// The chosen item is sent along here too, since ChangePiggy reads it for every action.
engine::Task<bool> DebugOptions::ResetPiggyBank() { return ChangePiggy("ResetPiggyBank", "reset", 0); }

engine::Task<bool> DebugOptions::PiggyBankUseInventory() {
  if (!DeveloperGate::Allows("PiggyBankUseInventory")) co_return false;
  CloudSaveController* hub = Hub();
  if (!hub || !hub->PiggyBankController) co_return false;
  // Uses the record controller rather than the developer request, and always one item: the panel's
  // piggy amount is ignored.
  co_return co_await hub->PiggyBankController->InventoryUsed(Current().PiggyInvType(), 1);
}

bool DebugOptions::RefreshGame() {
  if (!DeveloperGate::Allows("RefreshGame")) return false;
  engine::SceneManager::LoadScene("MainMenu");
  return true;
}

bool DebugOptions::EnemyTest() {
  if (!DeveloperGate::Allows("EnemyTest")) return false;
  MainApp* app = MainApp::Instance();
  if (!app) return false;
  // Set before the transition scene is loaded, so the mode is in place when loading starts.
  app->SetCurrentGameMode(Enums::GameMode::AdvancedTry);
  // The waiting panel and the menu are optional; when either is missing the test still starts.
  if (JoinSessionPanel* wait = JoinSessionPanel::Instance()) wait->EnablePanel();
  if (engine::GameObject* menu = engine::FindObjectByName("MainMenu")) menu->SetActive(false);
  app->LoadTransitionScene();
  return true;
}

bool DebugOptions::MainMenu() {
  if (!DeveloperGate::Allows("MainMenu")) return false;
  if (SimulatedLoadingBar* bar = SimulatedLoadingBar::Instance()) bar->StartSimulatedProgress();
  GameManager* gm = GameManager::Instance();
  if (!gm) return false;
  gm->DisconnectPlayer();
  return true;
}

bool DebugOptions::CloseProcessingPanel() {
  if (!DeveloperGate::Allows("CloseProcessingPanel")) return false;
  ProcessingPanel* panel = ProcessingPanel::Instance();
  if (!panel) return false;
  panel->SetProcessingPanelState(false, true);
  return true;
}

bool DebugOptions::TestCameraPerspective() {
  if (!DeveloperGate::Allows("TestCameraPerspective")) return false;
  CameraController* camera = CameraController::Instance();
  if (!camera) return false;
  camera->TestCameraChange();
  return true;
}

bool DebugOptions::TestCameraDefault() {
  if (!DeveloperGate::Allows("TestCameraDefault")) return false;
  CameraController* camera = CameraController::Instance();
  if (!camera) return false;
  camera->TestCameraDefault();
  return true;
}

bool DebugOptions::ShowRewardedVideo() {
  if (!DeveloperGate::Allows("ShowRewardedVideo")) return false;
  AdManager* ads = AdManager::Instance();
  if (!ads) return false;
  ads->ShowRewardedVideo();
  // As in the other ad options below, true means that the request was made, not that an ad was
  // shown.
  return true;
}

bool DebugOptions::QMirrorq() {
  if (!DeveloperGate::Allows("QMirrorq")) return false;
  int flipped = 0;
  for (engine::Image* image : engine::FindObjectsOfType<engine::Image>(true)) {
    if (image->GetGameObject().GetName() != "BG") continue;
    // A toggle: a second run puts the masks back, provided the same images are still there.
    image->SetMaskable(!image->GetMaskable());
    ++flipped;
  }
  engine::Debug::Log("QMirrorq: {0} \"BG\" image masks flipped", flipped);
  // Without a mirror object the option still flips the masks and returns true.
  if (AuthoringTools::QMirror* mirror = AuthoringTools::QMirror::Instance()) mirror->Random();
  return true;
}

bool DebugOptions::KillAllAIPlayers() {
  if (!DeveloperGate::Allows("KillAllAIPlayers")) return false;
  GameManager* game = GameManager::Instance();
  if (!game) {
    engine::Debug::LogWarning("KillAllAIPlayers: no match is running");
    return false;
  }
  // Takes the match by reference, which is why the missing case has to be ruled out first.
  DeveloperMatch::SRKillAIPlayers(*game);
  return true;
}

bool DebugOptions::ShowInterstitial() {
  if (!DeveloperGate::Allows("ShowInterstitial")) return false;
  AdManager* ads = AdManager::Instance();
  if (!ads) return false;
  if (sdk::Ads::IsInterstitialReady())
    sdk::Ads::ShowInterstitial();
  else
    engine::Debug::Log("ShowInterstitial: the ad SDK has no interstitial ready");
  // Asked for whether or not an ad was shown, so that a later press can find one ready.
  ads->LoadInterstitial();
  return true;
}

bool DebugOptions::ResetAdsFirstTime() {
  if (!DeveloperGate::Allows("ResetAdsFirstTime")) return false;
  AdManager* ads = AdManager::Instance();
  if (!ads) return false;
  ads->ResetFirstTime();
  return true;
}

bool DebugOptions::InterstitialActive() {
  if (!DeveloperGate::Allows("InterstitialActive")) return false;
  AdManager* ads = AdManager::Instance();
  if (!ads) return false;
  ads->IsAdReadyActive();
  return true;
}

bool DebugOptions::InterstitialDeActive() {
  if (!DeveloperGate::Allows("InterstitialDeActive")) return false;
  AdManager* ads = AdManager::Instance();
  if (!ads) return false;
  ads->IsAdReadyDeActive();
  return true;
}

namespace {

// Describes an enum option to the panel, which exchanges values as text. The accessors are copied
// into the callbacks, because the panel uses them after this function has returned.
template <class E>
sdk::DebugValue EnumValue(const char* name, const char* display, int order, std::function<E()> get,
                          std::function<void(E)> set) {
  sdk::DebugValue v;
  v.Category = DebugOptions::Category;
  v.Name = name;
  v.DisplayName = display;
  v.Numeric = false;
  v.Order = order;
  v.Get = [get] { return engine::EnumToString(get()); };
  v.Set = [set](const std::string& text) {
    // Text that names no value of the enum is refused before the setter runs, so the old value
    // stays and no change is announced.
    auto e = engine::EnumFromString<E>(text);
    if (!e) return false;
    set(*e);
    return true;
  };
  return v;
}

// The numeric counterpart of EnumValue. The limits and the step are handed to the panel; the
// setter made here passes on the parsed number without applying them.
sdk::DebugValue NumberValue(const char* name, const char* display, int order, double min, double max, double increment,
                            std::function<double()> get, std::function<void(double)> set) {
  sdk::DebugValue v;
  v.Category = DebugOptions::Category;
  v.Name = name;
  v.DisplayName = display;
  v.Min = min;
  v.Max = max;
  v.Increment = increment;
  v.Order = order;
  v.Get = [get] { return engine::ShortestText(get()); };
  v.Set = [set](const std::string& text) {
    double d = 0;
    if (!engine::TryParseDouble(text, d)) return false;
    set(d);
    return true;
  };
  return v;
}

// Turns a result that is already known into a task, so that plain actions can be awaited like the
// others.
engine::Task<bool> Finished(bool result) { co_return result; }

using ActionRun = std::function<engine::Task<bool>()>;

// Gives every action the same call form. A plain function does its work during the call, before
// its result is wrapped; one that returns a task hands that task on.
template <class F>
ActionRun AsTask(F f) {
  // Has to be decided at compile time: only the chosen branch is instantiated, and the two lambdas
  // have different types.
  if constexpr (std::is_same_v<decltype(f()), bool>)
    return [f] { return Finished(f()); };
  else
    return [f] { return f(); };
}

// The single list behind the panel's buttons, ActionNames and Run, so a new action needs one row
// here. Names must be unique, because Run stops at the first match. The table is built on the
// first call and then reused.
const std::vector<std::pair<const char*, ActionRun>>& Actions() {
  static const std::vector<std::pair<const char*, ActionRun>> actions = {
      {"ApplyStat", AsTask(DebugOptions::ApplyStat)},
      {"GiftReward", AsTask(DebugOptions::GiftReward)},
      {"OpenAllCharacters", AsTask(DebugOptions::OpenAllCharacters)},
      {"SkipAds", AsTask(DebugOptions::SkipAds)},
      {"CompleteRewardLadder", AsTask(DebugOptions::CompleteRewardLadder)},
      {"QMirrorq", AsTask(DebugOptions::QMirrorq)},
      {"CopyPlayerID", AsTask(DebugOptions::CopyPlayerID)},
      {"SignoutGoogle", AsTask(DebugOptions::SignoutGoogle)},
      {"ResetTutorial", AsTask(DebugOptions::ResetTutorial)},
      {"CompleteTutorial", AsTask(DebugOptions::CompleteTutorial)},
      {"ClearPrefs", AsTask(GameSavedDataController::ResetPlayerPrefData)},
      {"ClearCloudData", AsTask(GameSavedDataController::ResetPlayerCloudData)},
      {"ResetGame", AsTask(GameSavedDataController::ResetGame)},
      {"DeletePlayer", AsTask(DebugOptions::DeletePlayer)},
      {"ClearCorvaniID", AsTask(DebugOptions::ClearCorvaniID)},
      {"SendKYCVerified", AsTask(DebugOptions::SendKYCVerified)},
      {"SendFirstTradeVerified", AsTask(DebugOptions::SendFirstTradeVerified)},
      {"DeleteKYCVerifiedData", AsTask(DebugOptions::DeleteKYCVerifiedData)},
      {"DeleteFirstTradeVerifiedData", AsTask(DebugOptions::DeleteFirstTradeVerifiedData)},
      {"PiggyBankAddInventory", AsTask(DebugOptions::PiggyBankAddInventory)},
      {"PiggyBankSpendInventory", AsTask(DebugOptions::PiggyBankSpendInventory)},
      {"PiggyBankAddSaving", AsTask(DebugOptions::PiggyBankAddSaving)},
      {"PiggyBankUseInventory", AsTask(DebugOptions::PiggyBankUseInventory)},
      {"ResetPiggyBank", AsTask(DebugOptions::ResetPiggyBank)},
      {"RefreshGame", AsTask(DebugOptions::RefreshGame)},
      {"EnemyTest", AsTask(DebugOptions::EnemyTest)},
      {"MainMenu", AsTask(DebugOptions::MainMenu)},
      {"KillAllAIPlayers", AsTask(DebugOptions::KillAllAIPlayers)},
      {"CloseProcessingPanel", AsTask(DebugOptions::CloseProcessingPanel)},
      {"TestCameraPerspective", AsTask(DebugOptions::TestCameraPerspective)},
      {"TestCameraDefault", AsTask(DebugOptions::TestCameraDefault)},
      {"ShowRewardedVideo", AsTask(DebugOptions::ShowRewardedVideo)},
      {"ShowInterstitial", AsTask(DebugOptions::ShowInterstitial)},
      {"ResetAdsFirstTime", AsTask(DebugOptions::ResetAdsFirstTime)},
      {"InterstitialActive", AsTask(DebugOptions::InterstitialActive)},
      {"InterstitialDeActive", AsTask(DebugOptions::InterstitialDeActive)},
  };
  return actions;
}

}  // namespace

// Registers the values, numbered 0 to 6 in their display order, and then the actions. Edits go
// through the setters, so a change made in the panel is announced like any other.
void DebugOptions::RegisterWithPanel() {
  DebugOptions& o = Current();
  using sdk::DebugOptionsPanel;
  DebugOptionsPanel::RegisterValue(EnumValue<CashRallyTaskTypes>(
      "Stat", "Statistic", 0, [&o] { return o.Stat(); }, [&o](CashRallyTaskTypes v) { o.SetStat(v); }));
  DebugOptionsPanel::RegisterValue(EnumValue<CashRallyTaskMode>(
      "Mode", "Statistic mode", 1, [&o] { return o.Mode(); }, [&o](CashRallyTaskMode v) { o.SetMode(v); }));
  // The panel delivers a double, and lround takes it to the nearest whole number with halves away
  // from zero: 2.6 becomes 3 and -2.5 becomes -3. The piggy amount is treated the same way.
  DebugOptionsPanel::RegisterValue(NumberValue(
      "Amount", "Statistic amount", 2, -100000, 100000, 1, [&o] { return o.Amount(); },
      [&o](double v) { o.SetAmount(static_cast<int>(std::lround(v))); }));
  DebugOptionsPanel::RegisterValue(EnumValue<Enums::RewardType>(
      "GiftType", "Gift type", 3, [&o] { return o.GiftType(); }, [&o](Enums::RewardType v) { o.SetGiftType(v); }));
  // Unlike the statistic amount, the fraction is kept; the value is only narrowed to float.
  DebugOptionsPanel::RegisterValue(NumberValue(
      "GiftValue", "Gift amount", 4, -100000, 100000, 10, [&o] { return o.GiftValue(); },
      [&o](double v) { o.SetGiftValue(static_cast<float>(v)); }));
  DebugOptionsPanel::RegisterValue(EnumValue<PiggyBankInventoryType>(
      "PiggyInvType", "Piggy item", 5, [&o] { return o.PiggyInvType(); },
      [&o](PiggyBankInventoryType v) { o.SetPiggyInvType(v); }));
  DebugOptionsPanel::RegisterValue(NumberValue(
      "PiggyInvAmount", "Piggy amount", 6, -1000, 1000, 1, [&o] { return o.PiggyInvAmount(); },
      [&o](double v) { o.SetPiggyInvAmount(static_cast<int>(std::lround(v))); }));

  // The callable is copied into the callback. The task it returns is dropped, so a button press
  // does not report the result; code that needs it calls Run.
  for (const auto& [name, run] : Actions()) DebugOptionsPanel::Register(Category, name, [run = run] { run(); });
}

// In the table's order, and each name can be given to Run as it is.
std::vector<std::string> DebugOptions::ActionNames() {
  std::vector<std::string> names;
  for (const auto& [name, run] : Actions()) names.emplace_back(name);
  return names;
}

// An empty optional means that no action has this name, which keeps it apart from an action that
// ran and gave false. The name must match exactly, including upper and lower case.
std::optional<engine::Task<bool>> DebugOptions::Run(const std::string& name) {
  for (const auto& [n, run] : Actions())
    if (name == n) return run();
  return std::nullopt;
}
