#pragma once
// An older per-hero mover that some templates carry: it moves the hero straight by the tick's input
// record, without the state machine.
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"

class PlayerMovementController : public net::NetworkBehaviour {
 public:
  engine::Vector3 PlayerMoveDirection{};
  float MoveSpeed = 1;
  bool IsMoving = false;
  engine::Ref<engine::GameObject> CircleArea;

  void Spawned() override;
  void FixedUpdateNetwork() override;

 private:
  engine::Ref<engine::Animator> _animator;
};
