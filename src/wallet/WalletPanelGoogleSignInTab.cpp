/*
 * Shows or hides the sign-in content and passes its two buttons on to the sign-in manager. The
 * component sits on the root while the content is a child, so hiding the content leaves the
 * component in place. After a sign-in attempt the wallet page chooses the next tab when the
 * records load.
 */
#include "wallet/WalletPanelGoogleSignInTab.h"

#include "services/CloudAnalyticsController.h"
#include "services/GoogleSignInManager.h"
#include "services/GromvarAnalyticsController.h"
#include "wallet/WalletPanelControl.h"
#include "wallet/WalletPanelRequests.h"

WalletPanelGoogleSignInTab* WalletPanelGoogleSignInTab::Create(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("WalletPanelGoogleSignInTab", parent);
  engine::GameObject* content = engine::GameObject::Create("Content", &root->GetTransform());
  content->SetActive(false);
  auto* tab = root->AddComponent<WalletPanelGoogleSignInTab>();
  tab->_content = content;
  return tab;
}

void WalletPanelGoogleSignInTab::ActivatePanel() {
  if (_content) _content->SetActive(true);
}

void WalletPanelGoogleSignInTab::DeactivatePanel() {
  if (_content) _content->SetActive(false);
}

void WalletPanelGoogleSignInTab::GoogleSignInButtonPressed() {
  // The records load again after every attempt, which hides the overlay.
  WalletPanelRequests::ShowProcessing(false, "PRC5");
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product()) product->GooglesignInClick(1);
  if (GoogleSignInManager* google = GoogleSignInManager::Instance()) google->SignInGoogle();
}

void WalletPanelGoogleSignInTab::GoogleSignOutButtonPressed() {
  if (GoogleSignInManager* google = GoogleSignInManager::Instance()) google->SignOutGoogleSignInSDK();
  // Has an effect while the wallet page is active; otherwise the page picks its tab on the next
  // entry.
  if (WalletPanelControl* page = WalletPanelControl::Instance()) page->ActivatePanel(0);
}
