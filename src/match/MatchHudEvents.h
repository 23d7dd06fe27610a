#pragma once
// What the match code below the HUD tells it. The mini-boss and cash-pickup spawners (match/spawning),
// the co-op manager (match/modes) and the enemies' boss death raise these; the HUD (match_ui) listens.
// The "Display" events are host-side requests that UIRPCController sends to every peer as its remote
// calls, so the raiser never needs the relay itself.
#include <functional>

#include "heroes/PlayerXPController.h"
#include "platform/engine/Event.h"
#include "platform/engine/Transform.h"
#include "platform/net/NetworkObject.h"

class MatchHudEvents {
 public:
  // Every peer: a mini boss came onto the map (its transform) / it is gone.
  static inline engine::Event<engine::Transform*> OnMiniBossSpawned;
  static inline engine::Event<> OnMiniBossDead;
  // Every peer: the match's cash pickup came onto the map (its transform) / a hero took it
  // (collector's networked object, dollars). The hero's pickup scan raises the collection.
  static inline engine::Event<engine::Transform*> OnCashRewardSpawned;
  static inline engine::Event<net::NetworkObject*, float>& OnCashRewardCollected =
      PlayerXPController::OnCashRewardCollected;

  // Host: the relay's calls 4, 5, 7 and 8. Seconds until the next co-op wave (once a second while
  // the countdown runs, also the final 0); the cash countdown (threshold minus 1); the boss
  // countdown (the threshold); a mini boss that is not an ally died (killer's networked object or
  // null, its dollar reward). Call 6 follows OnCashRewardCollected by itself.
  static inline engine::Event<int> OnDisplayRemainingTimeForNextWave;
  static inline engine::Event<int> OnDisplayIncomingCashReward;
  static inline engine::Event<int> OnDisplayIncomingBoss;
  static inline engine::Event<net::NetworkObject*, float> OnDisplayMiniBossKilled;

  // Every peer, from the co-op manager: the between-waves countdown panel shown (true, at a wave's
  // end) or the wave announcement started (false, as the next wave spawns); and the countdown text
  // written outside the relay (the full time between waves at a wave's end).
  static inline engine::Event<bool> OnDisplayNextWavePanel;
  static inline engine::Event<int> OnNextWaveRemainingText;
  // The co-op manager's current wave (0-based, raised when a wave ends); unset: 0.
  static inline std::function<int()> CurrentWaveReader;
};
