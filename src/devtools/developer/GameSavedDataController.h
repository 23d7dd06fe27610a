#pragma once
// Wipes the current player's saved state for testing: the cloud records through the service's own
// reset (one transaction, server-owned members included), the local preferences (the protected
// store too; the cloud credentials stay, so the next start is the same player), and the Google
// sign-in. Only the debug options call it; every operation first asks DeveloperGate.
#include "platform/engine/Component.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"

class GameSavedDataController : public engine::Component, public engine::Singleton<GameSavedDataController> {
 public:
  // "resetPlayerData", then every record is loaded again. False when refused or not answered.
  static engine::Task<bool> ResetPlayerCloudData();
  static bool ResetPlayerPrefData();
  // The cloud reset, 2 s, the preferences, the Google sign-out.
  static engine::Task<bool> ResetGame();
  static constexpr float ResetGameWaitSeconds = 2.0f;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
