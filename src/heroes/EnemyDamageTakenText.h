#pragma once
// The floating damage number over an enemy: a pooled networked text that rises, squashes and fades;
// its timed despawn removes it.
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"
#include "platform/net/NetworkBehaviour.h"

class EnemyDamageTakenText : public net::NetworkBehaviour {
 public:
  engine::Ref<engine::Text> DamageTakenText;

  void RPC_InitText(int damage);

 protected:
  void Awake() override;
};
