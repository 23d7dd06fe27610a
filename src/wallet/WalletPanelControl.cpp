/*
 * Chooses which of two tabs the wallet page shows and keeps that choice current. The bottom bar's
 * change to the wallet sets IsActive and runs Initialize, which picks the tab by Google sign-in.
 * Later record loads and account verifications pick again through ActivatePanel, which does
 * nothing while the page is inactive. Both tabs are hidden before one is shown, so the two never
 * stay open together.
 */
#include "wallet/WalletPanelControl.h"

#include "records/CloudSaveController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/CloudAnalyticsController.h"
#include "services/CloudAuthManager.h"
#include "services/GromvarAnalyticsController.h"
#include "wallet/TransferErrorPanel.h"
#include "wallet/WalletFlow.h"
#include "wallet/WalletPanelGoogleSignInTab.h"
#include "wallet/WalletPanelRequests.h"
#include "wallet/WalletTransactionTab.h"

WalletPanelControl* WalletPanelControl::CreateDefault() {
  engine::GameObject* root = engine::GameObject::Create("WalletPanel");
  engine::DontDestroyOnLoad(root);
  auto* page = root->AddComponent<WalletPanelControl>();
  page->_googleTab = WalletPanelGoogleSignInTab::Create(&root->GetTransform());
  WalletFlow::Ensure();
  page->_transactionTab = WalletTransactionTab::Create(root->GetTransform());
  page->_greeting = engine::GameObject::Create("Greeting", &root->GetTransform())->AddComponent<engine::Text>();
  page->_exitButton = engine::GameObject::Create("ExitButton", &root->GetTransform())->AddComponent<engine::Button>();
  page->_exitButton->GetGameObject().SetActive(false);
  // Wired after it was enabled: follow the exit button now.
  page->OnDisable();
  page->OnEnable();
  return page;
}

void WalletPanelControl::Awake() { ClaimInstance(this, true); }

void WalletPanelControl::OnDestroy() { ReleaseInstance(this); }

void WalletPanelControl::OnEnable() {
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { RecordsLoaded(); });
  _subscriptions += WalletFlow::OnAccountVerified.Subscribe(this, [this] { ActivatePanel(1); });
  // The first OnEnable runs inside AddComponent, before the exit button exists, so this step is
  // skipped until CreateDefault enables the page again.
  if (_exitButton) _subscriptions += _exitButton->OnClick.Subscribe(this, [this] { ExitPanel(); });
}

// Dropping every subscription here lets OnEnable run again without a handler being called twice
// for one event.
void WalletPanelControl::OnDisable() { _subscriptions.Clear(); }

bool WalletPanelControl::HasGoogleSignIn() {
  CloudAuthManager* auth = CloudAuthManager::Instance();
  return auth && auth->IsGoogleAuthenticated(false);
}

// Leaving the wallet clears just the flag; the tabs keep their state until the next entry sets
// them up again. A repeated Wallet state returns early, so the click is counted and the page set
// up once per visit.
void WalletPanelControl::BottomPanelChanged(Enums::MenuState state) {
  if (state != Enums::MenuState::Wallet) {
    IsActive = false;
    return;
  }
  if (IsActive) return;
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product()) product->WalletClick();
  // Must be set before Initialize, because ActivatePanel ignores calls while the flag is false.
  IsActive = true;
  if (_exitButton) _exitButton->GetGameObject().SetActive(BottomBarUsable && !BottomBarUsable());
  Initialize();
}

void WalletPanelControl::Initialize() {
  if (TransferErrorPanel* errors = TransferErrorPanel::Instance()) errors->DeactivatePanel();
  if (_transactionTab) _transactionTab->Initialize();
  if (_greeting) _greeting->SetText("");
  if (HasGoogleSignIn()) {
    ActivatePanel(1);
  } else {
    if (_greeting) _greeting->GetGameObject().SetActive(false);
    ActivatePanel(0);
  }
}

void WalletPanelControl::RecordsLoaded() {
  // Done even when the page is inactive: the sign-in tab opens the overlay without a close button,
  // so a record load has to take it away.
  WalletPanelRequests::HideProcessing();
  ActivatePanel(HasGoogleSignIn() ? 1 : 0);
}

void WalletPanelControl::ActivatePanel(int panelIndex) {
  if (IsActive) ForceActivatePanel(panelIndex);
}

// Skips the IsActive check, so it changes the tabs even while another page is selected.
void WalletPanelControl::ForceActivatePanel(int panelIndex) {
  if (_googleTab) _googleTab->DeactivatePanel();
  if (_transactionTab) _transactionTab->DeactivatePanel();
  if (panelIndex == 1) {
    if (_transactionTab) _transactionTab->ActivatePanel();
  } else if (_googleTab) {
    _googleTab->ActivatePanel();
  }
}

void WalletPanelControl::ExitPanel() { WalletPanelRequests::OnBottomBarSelectRequested.Raise(2); }

void WalletPanelControl::SetCorvaniAccountVerified() {
  CloudSaveController* hub = CloudSaveController::Instance();
  WelcomeOfferCloudSaveDataController* offer = hub ? hub->WelcomeOfferDataController : nullptr;
  // A record already marked verified is neither changed nor saved again; without a hub or its
  // controller the call does nothing.
  if (!offer || offer->WelcomeOfferData.Data.IsAccountVerified) return;
  offer->SetQuestCompleteData(3);
  offer->SavePlayerWelcomeOfferData();
}
