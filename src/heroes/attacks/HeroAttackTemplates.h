#pragma once
// The hero attacks in the content: each attack controller and kill hook a hero template names (its
// "AttackController" / "AttackEndedHook") gets a builder on the hero templates, and each weapon,
// projectile and area kind a networked template per content template of that kind.
class HeroAttackTemplates {
 public:
  // Installs the builders and registers the weapon templates; answers how many weapon templates.
  static int RegisterAll();
};
