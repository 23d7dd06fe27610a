#pragma once
// The networked world objects that heroes and enemies spawn from content templates: pickups (kinds
// "XPStar" and "CollectableBooster"), effects (kind "Effect", removed after their lifetime) and
// floating texts (kind "Text": the hero texts and the enemy damage number).
#include <string>

struct TemplateData;

class WorldObjectTemplates {
 public:
  // Registers every such template of the content pack; answers how many.
  static int RegisterAll();
  static void RegisterPickup(const TemplateData& data);
  static void RegisterEffect(const TemplateData& data, bool isLevelUpEffect);
  static void RegisterText(const TemplateData& data);
};
