#pragma once
// The marker under an enemy while it engages a hero.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"

class EnemyStateDisplayer : public net::NetworkBehaviour {
 public:
  engine::Ref<engine::GameObject> _stateDisplayerGO;
  engine::Ref<engine::GameObject> _attackStateDisplayer;

  void PlayerInAttackState(bool isTrue);
  bool IsShowingAttack() const;

  void Spawned() override;

 private:
  bool _raised = false;
};
