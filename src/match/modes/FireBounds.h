#pragma once
// A fire zone of the scene: after the first match start it hurts every hero inside its box by 5
// once a second (engine time), for as long as it exists.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Hit.h"

class Player;

class FireBounds : public engine::Component {
 public:
  // A hero took the zone's damage.
  static inline engine::Event<Player*> OnHeroBurnt;

  engine::Vector3 Size{1, 1, 1};
  int Damage = 5;

  void GameStarted();
  void DamagePlayersInside();
  bool IsActive() const { return _isActive; }

 protected:
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  engine::Routine Burn();

  bool _isActive = false;
  std::vector<physics::Hit> _hits;
  engine::Subscriptions _subscriptions;
};
