#pragma once
// One bone of the Caveman's line: how far it reaches and how hard it hits (the hero's damage times
// the multiplier). The weapon moves it and runs its hit test.
#include "platform/net/NetworkBehaviour.h"

class CavemanBone : public net::NetworkBehaviour {
 public:
  float _boneHitRadius = 0.45f;
  float _boneDamageMultiplier = 1;
};
