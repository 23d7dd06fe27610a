#pragma once
// The main menu's wallet page (bottom-bar tab 4): the Google tab while the player has no Google
// sign-in, the transaction tab otherwise. IsActive follows the bottom bar, which tells the page of
// every change through BottomPanelChanged.
#include <functional>
#include <string>

#include "common/Enums.h"
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class WalletPanelGoogleSignInTab;
class WalletTransactionTab;

class WalletPanelControl : public engine::Component, public engine::Singleton<WalletPanelControl> {
 public:
  // The page with both tabs, the greeting text and the exit button.
  static WalletPanelControl* CreateDefault();

  bool IsActive = false;
  // Whether the bottom bar can be used (filled by the menu frame); usable when unset. When it
  // cannot, the page shows its own exit button.
  static inline std::function<bool()> BottomBarUsable;

  // The bottom bar's page changes.
  void BottomPanelChanged(Enums::MenuState state);
  // 1 the transaction tab, any other value the Google tab; only while the page is active.
  void ActivatePanel(int panelIndex);
  void ForceActivatePanel(int panelIndex);
  // Exit button: back to Home.
  void ExitPanel();
  // Marks the verify task done in the welcome-offer record and saves it, once.
  static void SetCorvaniAccountVerified();

  WalletTransactionTab* TransactionTab() const { return _transactionTab.Get(); }
  WalletPanelGoogleSignInTab* GoogleTab() const { return _googleTab.Get(); }
  bool IsExitButtonShown() const { return _exitButton && _exitButton->GetGameObject().ActiveSelf(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Initialize();
  void RecordsLoaded();
  static bool HasGoogleSignIn();

  engine::Ref<WalletPanelGoogleSignInTab> _googleTab;
  engine::Ref<WalletTransactionTab> _transactionTab;
  engine::Ref<engine::Text> _greeting;
  engine::Ref<engine::Button> _exitButton;
  engine::Subscriptions _subscriptions;
};
