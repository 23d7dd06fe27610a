#pragma once
// The networked hero templates (content templates of kind "Hero"), one per hero kind: the hero with
// its kind, body, collider and range indicator.
#include <string>

#include "common/Enums.h"

class HeroTemplates {
 public:
  // Registers every "Hero" template of the content pack; answers how many.
  static int RegisterAll();
  static void Register(const std::string& name, Enums::CharacterType characterType);
};
