#pragma once
// Removes a networked effect, area or text after its lifetime: the host despawns it (back to its
// pool) when a tick timer runs out; optionally it shrinks to nothing over that time. A pooled object
// spawned again starts a fresh timer.
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Math.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"
#include "platform/net/TickTimer.h"

class NetworkObjectSelfDestroy : public net::NetworkBehaviour {
 public:
  float selfDestroyTime = 1;
  bool isInited = false;
  bool isScalingToEnd = false;
  engine::AnimationCurve destroyCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

  void SetDestroyTimer(float seconds);
  void SetTimer();
  void Init(const engine::Vector3& position);
  void ScaleObject();

  void Spawned() override;
  void FixedUpdateNetwork() override;
  void ResetState() override { isInited = false; }

 private:
  net::Networked<net::TickTimer> _destroyTimer{this};
};
