#pragma once
// The networked templates of the orbiting, melee-charge, bone, hat, summon and turret attacks: one
// per content template of kind SkullMasterMissileGroup, SkullMasterMissile, CavemanWeapon,
// CavemanBone, HatShot, NecromancerSummonController, BasicTurret and BasicTurretMissile, built
// with the template's values.
class SignatureAttackTemplates {
 public:
  // Registers the templates; answers how many.
  static int RegisterAll();
};
