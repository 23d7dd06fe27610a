#pragma once
// A heal item lying in the map; the booster areas around a hero collect it. No behaviour of its own.
#include <cstdint>

#include "platform/net/NetworkBehaviour.h"

enum class CollectableBoosterTypes : int32_t { Heal = 0 };

class CollectableBooster : public net::NetworkBehaviour {
 public:
  CollectableBoosterTypes CollectableBoosterType = CollectableBoosterTypes::Heal;
};
