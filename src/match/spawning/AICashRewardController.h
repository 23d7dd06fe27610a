#pragma once
// Hunt only: the bots race the player for a dollar pickup. Every tick while a pickup lies on the
// map, the whole seconds since it was placed decide by a table (by how many Hunt matches the
// player has played) whether the first bot is sent after it (the bot manager hands it the pickup
// as its target); a roll is made anew each tick.
#include <functional>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"

class AICashRewardController : public net::NetworkBehaviour, public engine::Singleton<AICashRewardController> {
 public:
  // Host: a bot was sent after the pickup (its transform).
  static inline engine::Event<engine::Transform*> OnBotSentForCash;
  // The roll in [0, 1]; tests set their own. Unset: the engine's random source.
  static inline std::function<float()> DiceReader;

  // Whether a bot is sent this tick, d whole seconds after the pickup was placed; `roll` draws the
  // dice (in [0, 1]) where the table rolls.
  static bool Decide(int seconds, bool firstMatches, const std::function<float()>& roll);

  void CheckCashRewardState();
  bool WillAICollectCash() const { return _willAICollectCash; }
  float RandomDice() const { return _randomDice; }

  void FixedUpdateNetwork() override;

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }
  void Start() override;
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  engine::Ref<engine::Transform> _cashRewardInMap;
  double _cashRewardSpawnTime = 0;
  bool _willAICollectCash = false;
  float _randomDice = 0;
  bool _isGameActive = false;
  engine::Subscriptions _subscriptions;
};
