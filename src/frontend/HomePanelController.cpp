/*
 * Keeps the home page's badges, bar and shortcuts in step with the records and managers they
 * reflect. Wire hands over the widgets and connects the presses; OnEnable subscribes to the events
 * that call the update methods, and Start runs some of them once for data that arrived before the
 * page did. The badge, bar and shortcut updates write _view first and then the widgets that are
 * present, so the view is right even with nothing wired. Button presses and event subscriptions
 * live in two separate sets because they end at different times.
 */
#include "frontend/HomePanelController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "frontend/BottomBarControl.h"
#include "frontend/GromButton.h"
#include "frontend/JoinSessionPanel.h"
#include "match/MainApp.h"
#include "progression/GromWheelProgress.h"
#include "progression/PiggyBankManager.h"
#include "records/CloudSaveController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerPrefsManager.h"
#include "shop/OfferManager.h"
#include "shop/OfferType.h"
#include "shop/ShopFlow.h"
#include "wallet/CashRallyManager.h"

// The test is written as a negation so that a NaN bank size also gives the full bar. A saving of
// 50 in a bank of 200 on a bar 100 wide gives 0.25 * 100 = 25; a saving of 300 gives 150, cut to
// 100.
float HomePanelController::BankLimitWidth(float totalSaving, float bankSize, float maxWidth) {
  if (!(bankSize > 0)) return maxWidth;
  const float share = totalSaving / bankSize * maxWidth;
  // A NaN saving would pass through clamp unchanged, since its comparisons are all false, and
  // reach the bar's size.
  if (std::isnan(share)) return 0;
  return std::clamp(share, 0.0f, maxWidth);
}

void HomePanelController::Wire(const Parts& parts) {
  _parts = parts;
  // Dropping the old presses first keeps a second Wire from making one press act twice.
  _controls.Clear();
  const std::pair<GromButton*, void (HomePanelController::*)()> presses[] = {
      {_parts.PiggyButton, &HomePanelController::DisplayPiggyPanel},
      {_parts.CashRallyButton, &HomePanelController::DisplayCashRallyPanel},
      {_parts.BountyButton, &HomePanelController::BountyHunterModeSelected},
      {_parts.NoAdsButton, &HomePanelController::OpenNoAdsOffer},
      {_parts.MegaWheelButton, &HomePanelController::OpenMegaWheelOffer},
  };
  for (const auto& entry : presses) {
    // Copied out of the entry because the table is local to Wire, while the handler runs long
    // after it returns.
    auto press = entry.second;
    if (entry.first) _controls += entry.first->OnClick.Subscribe(this, [this, press] { (this->*press)(); });
  }
  NoAdsButtonUpdate();
  MegaCashWheelButtonUpdate();
  UpdateCashRallyNotif();
}

void HomePanelController::Show(GromButton* button, bool shown) {
  if (button) button->GetGameObject().SetActive(shown);
}

void HomePanelController::OnEnable() {
  _subscriptions +=
      PiggyBankCloudDataController::OnPiggyBankDataUpdated.Subscribe(this, [this] { CheckPiggyBankSize(); });
  // The wheel's progress shows in the hunt only: it follows every change of the match mode.
  _subscriptions += MainApp::OnCurrentModeChanged.Subscribe(this, [] {
    if (GromWheelProgress* progress = GromWheelProgress::Instance()) progress->CurrentModeControl();
  });
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { CheckIfAlreadySigninUser(); });
  _subscriptions +=
      CashRally::CashRallyManager::OnCashRallyInitialized.Subscribe(this, [this] { UpdateCashRallyNotif(); });
  _subscriptions += CloudSaveController::OnPlayerStatsUpdated.Subscribe(this, [this] { UpdateCashRallyNotif(); });
  // The two offer shortcuts are set again on each return to the home page; changes to other pages
  // are ignored.
  _subscriptions += BottomBarControl::OnPanelChanged.Subscribe(this, [this](Enums::MenuState page) {
    if (page != Enums::MenuState::Home) return;
    NoAdsButtonUpdate();
    MegaCashWheelButtonUpdate();
  });
  _subscriptions += ShopFlow::OnItemPurchaseCompleted.Subscribe(this, [this](const std::string& key) {
    if (key == "mega_wheel") MegaCashWheelButtonUpdate();
  });
}

void HomePanelController::DisplayCashRallyPanel() {
  if (CashRally::CashRallyManager* rally = CashRally::CashRallyManager::Instance()) rally->DisplayPanel();
}

void HomePanelController::OpenNoAdsOffer() { OfferManager::OnOfferPanelView.Raise(OfferType::NoAdsMenuOffer); }

void HomePanelController::OpenMegaWheelOffer() { OfferManager::OnOfferPanelView.Raise(OfferType::MegaWheelOffer); }

void HomePanelController::BountyHunterModeSelected() {
  MainApp* app = MainApp::Instance();
  if (!app) return;
  // The mode must be set before the panel opens, because EnablePanel reads the current mode when
  // it works out how many players to wait for.
  app->SetCurrentGameModeQuietly(Enums::GameMode::BounterHunter);
  if (JoinSessionPanel* panel = JoinSessionPanel::Instance()) panel->EnablePanel();
  app->LoadTransitionScene();
}

void HomePanelController::UpdateCashRallyNotif() {
  CashRally::CashRallyManager* rally = CashRally::CashRallyManager::Instance();
  // A missing manager counts as nothing to claim, so the badge goes off rather than keeping its
  // last state.
  const bool claimable = rally && rally->IsThereAnyClaimable();
  _view.CashRallyBadgeShown = _view.CashRallyBadgeAnimating = claimable;
  if (_parts.CashRallyBadge) _parts.CashRallyBadge->SetActive(claimable);
  if (_parts.CashRallyAnim) _parts.CashRallyAnim->SetEnabled(claimable);
}

void HomePanelController::CheckIfAlreadySigninUser() {
  _view.WelcomeOfferShown = false;
  Show(_parts.WelcomeOfferButton, false);
}

void HomePanelController::NoAdsButtonUpdate() {
  _view.NoAdsShown = false;
  Show(_parts.NoAdsButton, false);
}

void HomePanelController::MegaCashWheelButtonUpdate() {
  _view.MegaWheelShown = false;
  Show(_parts.MegaWheelButton, false);
}

void HomePanelController::DisplayPiggyPanel() {
  if (PiggyBankManager* bank = PiggyBankManager::Instance()) bank->DisplayPanel();
}

// Only the event subscriptions end here. The presses in _controls stay connected until the next
// Wire, since OnEnable does not connect them again.
void HomePanelController::OnDisable() { _subscriptions.Clear(); }

void HomePanelController::Start() {
  CloudSaveController* hub = CloudSaveController::Instance();
  UpdateCashRallyNotif();
  // With the records still on their way, the rest is left to the events subscribed in OnEnable.
  if (!hub || !hub->IsLoadedData) return;
  CheckIfAlreadySigninUser();
  CheckPiggyBankSize();
  // A multiplier a wheel gave applies to the match it was spun for, not to the next ones.
  PlayerPrefsManager::SetUSDMultiply(1);
}

void HomePanelController::CheckPiggyBankSize() {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->PiggyBankController) return;
  const auto& bank = hub->PiggyBankController->PiggyBankData.Data;
  // Badge and bar agree at the edges: a size of 0 with a saving of 0 counts as full and fills the
  // bar. With 150 of 200 the difference is 50, so the badge stays off and the bar stands at three
  // quarters.
  _view.PiggyBadgeShown = IsBankFull(bank.TotalSaving, bank.BankSize);
  _view.PiggyFillWidth = BankLimitWidth(bank.TotalSaving, bank.BankSize, _parts.PiggyFillMaxWidth);
  if (_parts.PiggyBadge) _parts.PiggyBadge->SetActive(_view.PiggyBadgeShown);
  if (_parts.PiggyFill) {
    // The size is read back first so that only the width changes and the height is kept.
    engine::Vector2 size = _parts.PiggyFill->GetSizeDelta();
    size.x = _view.PiggyFillWidth;
    _parts.PiggyFill->SetSizeDelta(size);
  }
}
