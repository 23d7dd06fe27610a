#pragma once
// A hero's stats: every other component reads a stat only through GetStatValue (0 for a stat the
// hero lacks) and hears changes through OnStatChanged.
#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/net/NetworkBehaviour.h"

class SkillStatController : public net::NetworkBehaviour {
 public:
  engine::Event<Enums::StatTypes> OnStatChanged;

  float GetStatValue(Enums::StatTypes type) const;
};
