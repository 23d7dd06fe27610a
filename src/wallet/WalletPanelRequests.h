#pragma once
// What the wallet's panels ask of panels above them, which subscribe: the busy overlay of the menus
// (shown with or without its close button and a localisation key for its text, or hidden) and the
// opening and closing of the micro-task panel, the Google sign-in prompt and the bottom bar's tabs. Tests and the `game
// wallet` command read them too.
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

  static void ShowProcessing(bool withCloseButton, const std::string& textKey) {
    OnProcessingPanelRequested.Raise(true, withCloseButton, textKey);
  }
  static void HideProcessing() { OnProcessingPanelRequested.Raise(false, false, std::string()); }
};
