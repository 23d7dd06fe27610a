#pragma once
// What hero attacks did, for what the match shows: raised on the host by the attack components,
// each with the attacking hero's networked object.
#include <string>

#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"

class HeroAttackEvents {
 public:
  // The hero's attack state called its attack controller.
  static inline engine::Event<net::NetworkObject*> OnAttackStarted;
  // A weapon, area or strike went out (the template or strike name).
  static inline engine::Event<net::NetworkObject*, const std::string&> OnShot;
  // An object took damage from the hero: (hero, object, damage).
  static inline engine::Event<net::NetworkObject*, engine::GameObject*, int> OnHit;
  static inline engine::Event<net::NetworkObject*, Enums::DebuffTypes> OnDebuffApplied;
  // Life the hero's attack gave back to it (what the heal really added).
  static inline engine::Event<net::NetworkObject*, int> OnLifeHealed;
  // A damage area of the hero opened or closed.
  static inline engine::Event<net::NetworkObject*> OnAreaOpened;
  static inline engine::Event<net::NetworkObject*> OnAreaClosed;
};
