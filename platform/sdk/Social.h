#pragma once
// Stand-in for the social SDK: initialisation (with its completion and hide callbacks) and the
// app-activation report. Tests play the SDK's hide notice with Hide.
#include <functional>

namespace sdk {

class Social {
 public:
  static void Initialize(std::function<void()> onInitialized, std::function<void(bool)> onHide);
  static bool IsInitialized();
  static void ActivateApp();
  static int Activations();
  // The SDK covering (true) or uncovering (false) the game.
  static void Hide(bool hidden);
  static void Reset();
};

}  // namespace sdk
