#pragma once
// What the wallet's panels ask of others, which subscribe: the busy overlay of the menus (shown with
// or without its close button and a localisation key for its text, or hidden), the opening and
// closing of the micro-task panel, the Google sign-in prompt and the bottom bar's tabs, and the
// calls of the page, the micro-task panel and the cash rally, which WalletFlow makes. Tests and the `game wallet`
// command read them too.
#include <string>

#include "platform/engine/Event.h"

struct WalletPanelRequests {
  // show, with its close button, text key (empty when hiding).
  static inline engine::Event<bool, bool, const std::string&> OnProcessingPanelRequested;
  static inline engine::Event<> OnMicroTaskPanelCloseRequested;
  static inline engine::Event<> OnMicroTaskPanelOpenRequested;
  // The tutorial's Google sign-in prompt.
  static inline engine::Event<> OnGoogleSignInPromptRequested;
  // A bottom-bar tab to select (the wallet's exit button selects Home, 2).
  static inline engine::Event<int> OnBottomBarSelectRequested;

  // The page's buttons and rules; WalletFlow answers them.
  static inline engine::Event<> OnTransferRequested;
  // The pay-ID field's text as typed.
  static inline engine::Event<const std::string&> OnVerifyRequested;
  static inline engine::Event<> OnPriceQueryRequested;
  // The open rule showed the transfer panel.
  static inline engine::Event<> OnValidWalletOpened;
  static inline engine::Event<> OnFirstTradeCheckRequested;
  static inline engine::Event<> OnPayIdPopUpRequested;
  static inline engine::Event<> OnCopyIdLinkRequested;

  // The micro-task panel's, its countdown's, the pay-ID pop-up's and the cash rally's calls;
  // WalletFlow answers them through its events.
  // A micro-task claim, by task index (0 to 4).
  static inline engine::Event<int> OnMicroTaskClaimRequested;
  // A pay ID to check, trimmed (the caller shows its own overlay and sends its own analytics).
  static inline engine::Event<const std::string&> OnPayIdCheckRequested;
  // Records read again, not waited for.
  static inline engine::Event<> OnWelcomeOfferReadRequested;
  static inline engine::Event<> OnImpactReadRequested;
  // The welcome offer's remaining time (its period started first when the record has no end).
  static inline engine::Event<> OnWelcomeOfferTimeRequested;
  // The service's count for its current cash-rally task.
  static inline engine::Event<> OnCashRallyProgressRequested;
  // A cash-rally claim: the task and its price as configured (the service prices it itself).
  static inline engine::Event<int, float> OnCashRallyClaimRequested;
  // The first-match card's play: the flow marks the first-match tutorial step, the menu starts the
  // selected mode as its play button does.
  static inline engine::Event<> OnFirstMatchPlayRequested;
  // The Google card's sign-in: the interactive Google sign-in.
  static inline engine::Event<> OnGoogleSignInRequested;
  // The Google task is done on this device (signed in with Google and to the cloud): its done flag,
  // saved with the welcome-offer record. The service pays only from the identity it linked.
  static inline engine::Event<> OnGoogleTaskDone;

  static void ShowProcessing(bool withCloseButton, const std::string& textKey) {
    OnProcessingPanelRequested.Raise(true, withCloseButton, textKey);
  }
  static void HideProcessing() { OnProcessingPanelRequested.Raise(false, false, std::string()); }
};
