#pragma once
// The networked hero templates (content templates of kind "Hero"), one per hero kind: the hero with
// its kind, body, collider, range indicator and its stat, XP, text, sound, animation, life and state
// components; the older mover and fixed-rate attack driver where the template asks for them.
#include <functional>
#include <string>

#include "common/Enums.h"
#include "common/TemplateData.h"

namespace engine {
class GameObject;
}

class HeroTemplates {
 public:
  // Registers every "Hero" template of the content pack; answers how many.
  static int RegisterAll();
  static void Register(const std::string& name, Enums::CharacterType characterType);
  static void Register(const TemplateData& data, Enums::CharacterType characterType);

  // Adds a hero kind's attack controller or kill hook, named by the template's "AttackController"
  // and "AttackEndedHook" members, to the hero object before the hero takes its components. The
  // attacks (a folder above) register one builder per name at start-up.
  using AttackBuilder = std::function<void(engine::GameObject& hero, const TemplateData& values)>;
  static void RegisterAttackComponent(const std::string& name, AttackBuilder build);
  static bool HasAttackComponent(const std::string& name);
};
