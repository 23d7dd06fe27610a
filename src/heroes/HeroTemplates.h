#pragma once
// The networked hero templates (content templates of kind "Hero"), one per hero kind: the hero with
// its kind, body, collider, range indicator and its stat, XP, text, sound, animation, life and state
// components; the older mover and fixed-rate attack driver where the template asks for them.
#include <string>

#include "common/Enums.h"
#include "common/TemplateData.h"

class HeroTemplates {
 public:
  // Registers every "Hero" template of the content pack; answers how many.
  static int RegisterAll();
  static void Register(const std::string& name, Enums::CharacterType characterType);
  static void Register(const TemplateData& data, Enums::CharacterType characterType);
};
