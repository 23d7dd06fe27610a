#pragma once
// Registers the networked templates of the content's enemies (Kind "Enemy") and enemy missiles
// (Kinds "BigCactusMissile", "HungryPlantMissile"), assembled from their template values.
#include <string>

struct TemplateData;

class EnemyTemplates {
 public:
  // Every enemy and missile template of the content pack; returns how many were registered.
  static int RegisterAll();
  static void RegisterEnemy(const TemplateData& t);
  static void RegisterMissile(const TemplateData& t);
};
